// The widths of the distribution tables' keys, shared by every declaration
// of their columns (distribution/core/ds_schema.h and the stock and
// account tables beside it).
#pragma once

namespace vdo {

constexpr int kDistr_Id_Width = 20;
constexpr int kPeriod_No_Width = 10;
constexpr int kICode_Levels = 200;
constexpr int kICode_Width = 5 * kICode_Levels;

}  // namespace vdo

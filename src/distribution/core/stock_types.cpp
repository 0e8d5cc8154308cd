// The stock transaction types and their movements.
#include "distribution/core/stock_types.h"

#include <array>

namespace vdo {
namespace {

// Turns a transaction code into a kind number, a movement and a voucher sign through one constant
// table. A linear search finds the code, its position plus one is the kind, and the kind indexes
// the same table for the movement, from which the sign follows. The order of the rows is therefore
// the numbering itself: inserting or moving a row renumbers the kinds after it.
struct Stock_Type {
  std::string_view code;  // empty for kind 14, which has none
  int move;
};

// Indexed by kind - 1.
constexpr std::array<Stock_Type, 20> kTypes = {{
    {"ST_RC_STI_I", kStock_Move_In},  {"ST_IS_STO_O", kStock_Move_Out}, {"SL_RC_SLI_I", kStock_Move_In},
    {"SL_IS_SLO_O", kStock_Move_Out}, {"PU_RC_PUI_I", kStock_Move_In},  {"PU_IS_PUO_O", kStock_Move_Out},
    {"ST_RS_RSO_O", kStock_Move_None}, {"ST_RS_DRI_I", kStock_Move_None}, {"ST_DA_DMG_O", kStock_Move_Out},
    {"ST_DA_RTD_I", kStock_Move_In},  {"ST_DA_RMD_O", kStock_Move_None}, {"ST_AD_INV_I", kStock_Move_In},
    {"ST_AD_ADJ_I", kStock_Move_In},  {"", kStock_Move_None},           {"ST_AS_ASM_I", kStock_Move_In},
    {"ST_AS_ASM_O", kStock_Move_Out}, {"ST_TR_TRI_I", kStock_Move_In},  {"ST_TR_TRO_O", kStock_Move_Out},
    {"ST_RECOST", kStock_Move_In},    {"NV", kStock_Move_Out},
}};

}  // namespace

int Stock_Trans_Kind_No(std::string_view code) {
  // Row 14 holds an empty code, so without this test an empty text would match it and answer 14
  // instead of 0.
  if (code.empty()) return 0;
  for (std::size_t i = 0; i < kTypes.size(); ++i)
    if (kTypes[i].code == code) return static_cast<int>(i) + 1;
  return 0;
}

int Stock_Kind_Move(int kind) {
  // Kind 0, the answer for an unknown code, also ends here, so such a code moves nothing and signs
  // 0.
  if (kind < 1 || kind > static_cast<int>(kTypes.size())) return kStock_Move_None;
  return kTypes[static_cast<std::size_t>(kind) - 1].move;
}

int Stock_Trans_Move(std::string_view code) { return Stock_Kind_Move(Stock_Trans_Kind_No(code)); }

int Stock_Trans_Vou_Sign(std::string_view code) {
  switch (Stock_Trans_Move(code)) {
    case kStock_Move_In: return 1;
    case kStock_Move_Out: return -1;
    default: return 0;
  }
}

}  // namespace vdo

// Stock transaction types: every stock voucher carries a transaction type
// code in TRANS_TYPE, and the code says which way the voucher moves goods.
// One table holds the twenty codes with their kind number (1 to 20), their
// movement (in, out or none) and the sign written on the voucher's item
// rows as VOU_SIGN (+1, -1 or 0), so that a store's quantity of an item is
// the sum of QTY x PACK_UNITS x VOU_SIGN over its rows.
//
// Codes are compared exactly, case counting. Any other text, the empty one
// included, is kind 0, moves nothing and signs 0. Kind 14 has no code.
// The reservation types (ST_RS_RSO_O, ST_RS_DRI_I) and ST_DA_RMD_O move
// nothing: their rows carry VOU_SIGN 0 and count in no balance.
#pragma once

#include <string_view>

namespace vdo {

// Movements as `Stock_Kind_Move` answers them.
inline constexpr int kStock_Move_None = 0;
inline constexpr int kStock_Move_In = 1;
inline constexpr int kStock_Move_Out = 2;

// The kind number of a code: 1 to 20, 0 for a text no row holds.
int Stock_Trans_Kind_No(std::string_view code);
// The movement of a kind: kStock_Move_None, kStock_Move_In or
// kStock_Move_Out; none for a kind outside 1 to 20 and for kind 14.
int Stock_Kind_Move(int kind);
// The movement of a code (`Stock_Kind_Move` of its kind).
int Stock_Trans_Move(std::string_view code);
// The VOU_SIGN of a code's item rows: +1 in, -1 out, 0 otherwise.
int Stock_Trans_Vou_Sign(std::string_view code);

}  // namespace vdo

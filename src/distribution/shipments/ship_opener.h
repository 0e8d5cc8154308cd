// How the invoice and document screens hand their documents to an open
// shipment screen without standing on the shipment screens: the screen ids
// they look the shipment screen up by ("T" + id is its class) and the grid
// columns of that screen that receive the numbers handed back.
#pragma once

namespace vdo {

// The shipment screen and the cash shipment screen.
inline constexpr const char* kShipment_Screen_Id = "T_DS_SHIPMENT";
inline constexpr const char* kCash_Shipment_Screen_Id = "T_DS_CASH_SHIP";

// Columns of the shipment screen's grids that receive handed-back numbers:
// a new credit invoice, a credit return, a sales issue voucher.
inline constexpr const char* kShip_Inv_Doc_Col = "INV_DOC_ID";
inline constexpr const char* kShip_Ret_Inv_Col = "RET_INV_ID";
inline constexpr const char* kShip_Stock_Doc_Col = "ST_DOC_ID";

}  // namespace vdo

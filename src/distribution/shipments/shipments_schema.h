// The columns and indexes the shipment record's routines read beside the
// shipment tables themselves (distribution/core/ship_schema.h): the
// shipment columns of the invoice headers and stock vouchers, the sales
// order's reserve lines, the item's bar code, and an index on DS_SHIPMENT
// wherever a table is read by shipment (invoice headers, stock vouchers,
// payments, bonus deductions, collection rows), on SHIPMENT_STATUS and on
// RECEIVER, and on DS_SHIPMENT + TRANS_TYPE of the shipment documents' rows.
#pragma once

namespace vdo {

// Declares them; a second call changes nothing. The program's start
// (`Declare_Suite_Schema`) calls it.
void Register_Shipment_Record_Schema();

}  // namespace vdo

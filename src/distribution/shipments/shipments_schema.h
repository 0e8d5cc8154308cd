// The columns and indexes the shipment record's routines read beside the
// shipment tables themselves (distribution/core/ship_schema.h): the
// shipment columns of the invoice headers and stock vouchers, the sales
// order's reserve lines, the item's bar code, and an index on DS_SHIPMENT
// wherever a table is read by shipment (invoice headers, stock vouchers,
// payments, bonus deductions, collection rows), on SHIPMENT_STATUS and on
// RECEIVER, and on DS_SHIPMENT + TRANS_TYPE of the shipment documents' rows;
// and the list of every column that holds a shipment's number.
#pragma once

#include <vector>

namespace vdo {

// Declares them; a second call changes nothing. The program's start
// (`Declare_Suite_Schema`) calls it.
void Register_Shipment_Record_Schema();

// A column that holds a shipment's number, in the rows of its table that
// `kind_column` = `kind` pick out (every row when `kind_column` is null),
// of the session's company only when `company` (COMP_NO of a system
// table). Renumbering a shipment rewrites each of them in one
// transaction; a table that comes to carry a shipment number joins the
// list here.
struct Shipment_Number_Column {
  const char* table;
  const char* column;
  const char* kind_column = nullptr;
  const char* kind = nullptr;
  bool company = false;
};

// Every such column: the shipment itself, its payments, bonus deductions,
// receivables documents and stock vouchers first, then its transaction
// rows, cartons, deduction links, collection rows, return-invoice links,
// its "PREPARE_STATUS_30" header (numbered by the shipment), its print
// marks in S_VALUES_TBL (DICT_VAL and FLD_VAL), the supplements naming it
// as their original, the distributor registered with it and the sales
// orders issued with it.
const std::vector<Shipment_Number_Column>& Shipment_Number_Columns();

}  // namespace vdo

// Columns and indexes of the shipment record's reads (see shipments_schema.h).
#include "distribution/shipments/shipments_schema.h"

#include <string>

#include "data/schema.h"
#include "distribution/core/ds_widths.h"

namespace vdo {

// Extends the schema declarations of tables that carry a shipment's number, and lists where that
// number is stored. The registering function adds typed columns first, then plain indexes on the
// columns used for lookup, and leaves the tables' other declarations to code elsewhere. The second
// function hands out one constant list of table and column pairs, some narrowed to certain rows,
// for code that must reach each stored copy of a number. The two share no state and can be called
// in either order.
void Register_Shipment_Record_Schema() {
  constexpr int kCode = 10;
  // Gives each id column below the same width, so a shipment number on an invoice header can hold
  // as much as one on a sales order.
  auto id = [](const char* name) { return Text_Col(name, kDistr_Id_Width); };
  Add_Table_Schema_Columns("AR_INV_TBL",
                           {Text_Col("FLAG_TYPE", kCode), id("DOC_ID"), Date_Col("DOC_DATE"), id("DISTR_ID"),
                            Logic_Col("VOID"), Logic_Col("VOID_PAY"), Num_Col("VOU_SIGN"),
                            Num_Col("INV_NET_AFTER_TAX"), id("DS_SHIPMENT"), Num_Col("INV_WEIGHT"),
                            Num_Col("INST_AMOUNT"), id("SM_ID"),
                            // What a document moved into a shipment takes from it.
                            id("DS_SHIPMENT_COMP"), id("DS_SHIPMENT_PLACE"), id("DISTR_REQUESTER"),
                            Num_Col("GUID_WEIGHT")},
                           {});
  Add_Table_Schema_Columns("ST_ITEM_TBL", {Text_Col("BAR_CODE_ID", 40)}, {});
  Add_Table_Schema_Columns("SA_SALES_ORDER_HEADER_TBL",
                           {id("DOC_ID"), Date_Col("DOC_DATE"), Text_Col("SO_INV_TYPE", kCode), id("STORE_ID"),
                            id("DS_SHIPMENT")},
                           {"DOC_ID"});
  Add_Table_Schema_Columns("SA_SALES_ORDER_TRANS_TBL",
                           {id("DOC_ID"), id("ITEM_ID"), Text_Col("GIFT_TYPE", kCode), Num_Col("QTY_REQ"),
                            id("UNIT")},
                           {"DOC_ID"});
  for (const char* table : {"AR_INV_TBL", "ST_TRANS_HEADERS_TBL", "DS_PAY_FOR_DISTR_TBL", "DS_DISTR_BONUS_DEDUCT_TBL",
                            "DS_SHIPMENT_PAYMENT_TBL"})
    Add_Table_Schema_Index(table, {"DS_SHIPMENT"}, false);
  Add_Table_Schema_Index("DS_SHIPMENT_TBL", {"SHIPMENT_STATUS"}, false);
  Add_Table_Schema_Index("DS_SHIPMENT_TBL", {"RECEIVER"}, false);
  // The documents' business object marks the rows it writes.
  for (const char* table : {"DS_SHIPMENT_TRANS_TBL", "DS_SHIPMENT_TRANS_DETAIL_TBL"})
    Add_Table_Schema_Columns(table, {Text_Col("REC_OWNER", 1)}, {});
  // The documents of a shipment, by step.
  Add_Table_Schema_Index("DS_SHIPMENT_TRANS_DETAIL_TBL", {"DS_SHIPMENT", "TRANS_TYPE"}, false);
}

const std::vector<Shipment_Number_Column>& Shipment_Number_Columns() {
  // Built on the first call and kept for the program's life, so the returned reference stays
  // valid. An entry with two names covers all rows of its table. A table recurs when two of its
  // columns hold a number: DS_SHIPMENT_TBL has its own DS_SHIPMENT and ORG_SHIPMENT, and
  // S_VALUES_TBL has DICT_VAL and FLD_VAL, both limited to DICT_ID = DS_SHIPMENT_PRINT in one
  // company.
  static const std::vector<Shipment_Number_Column> columns = {
      {"DS_SHIPMENT_TBL", "DS_SHIPMENT"},
      {"DS_PAY_FOR_DISTR_TBL", "DS_SHIPMENT"},
      {"DS_DISTR_BONUS_DEDUCT_TBL", "DS_SHIPMENT"},
      {"AR_INV_TBL", "DS_SHIPMENT"},
      {"ST_TRANS_HEADERS_TBL", "DS_SHIPMENT"},
      {"DS_SHIPMENT_TRANS_DETAIL_TBL", "DS_SHIPMENT"},
      {"DS_SHIPMENT_CARTON_TBL", "DS_SHIPMENT"},
      {"DS_SHIPMENT_DEDUCT_TBL", "DS_SHIPMENT"},
      {"DS_SHIPMENT_PAYMENT_TBL", "DS_SHIPMENT"},
      {"DS_SHIPMENT_RET_INV_TBL", "DS_SHIPMENT"},
      {"DS_SHIPMENT_TRANS_TBL", "DS_SHIPMENT_TRANS", "TRANS_TYPE", "PREPARE_STATUS_30"},
      {"S_VALUES_TBL", "DICT_VAL", "DICT_ID", "DS_SHIPMENT_PRINT", true},
      {"S_VALUES_TBL", "FLD_VAL", "DICT_ID", "DS_SHIPMENT_PRINT", true},
      {"DS_SHIPMENT_TBL", "ORG_SHIPMENT"},
      {"DS_DISTR_TBL", "DS_SHIPMENT"},
      {"SA_SALES_ORDER_HEADER_TBL", "DS_SHIPMENT"},
  };
  return columns;
}

}  // namespace vdo

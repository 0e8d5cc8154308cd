// The columns and indexes of the item and invoice queries.
#include "distribution/core/item_queries_schema.h"

#include <string>

#include "data/schema.h"
#include "distribution/core/ds_widths.h"

namespace vdo {
namespace {

constexpr int kType = 10;

Schema_Column Id_Col(const std::string& name) { return Text_Col(name, kDistr_Id_Width); }

}  // namespace

void Register_Item_Queries_Schema() {
  // One row per item and offer start: the offer an item carried before it
  // was changed.
  Add_Table_Schema_Columns(
      "DS_ITEM_OFFER_TBL",
      {Id_Col("ITEM_ID"), Date_Col("FROM_DATE"), Date_Col("TO_DATE"), Text_Col("PRIZE_TYPE", kType),
       Id_Col("PRIZE_ITEM_ID"), Id_Col("PRIZE_DS_ITEM_CATEGORY"), Num_Col("OFFER_ITEM_QTY"),
       Num_Col("PRIZE_ITEM_QTY"), Num_Col("OFFER_INV_BP"), Text_Col("PRIZE2_TYPE", kType),
       Id_Col("PRIZE2_ITEM_ID"), Id_Col("PRIZE2_DS_ITEM_CATEGORY"), Num_Col("OFFER2_ITEM_QTY"),
       Num_Col("PRIZE2_ITEM_QTY")},
      {});
  Add_Table_Schema_Index("DS_ITEM_OFFER_TBL", {"ITEM_ID", "FROM_DATE"}, false);

  // The reservations of an item: its reservation lines alone, not the
  // receipts and issues beside them, with the voucher and quantity, so that
  // the lines are read from the index alone; then each voucher's store and
  // distributor from the header index, again without the table's rows.
  Add_Table_Schema_Index("ST_TRANS_DETAILS_TBL", {"ITEM_ID", "TRANS_TYPE", "VOU_ID", "QTY"}, false);
  Add_Table_Schema_Index("ST_TRANS_HEADERS_TBL", {"TRANS_TYPE", "VOU_ID", "STORE_ID", "V_DISTR_ID"}, false);

  Add_Table_Schema_Columns("AR_INV_TBL",
                           {Text_Col("FLAG_TYPE", kType), Id_Col("DOC_ID"), Date_Col("DOC_DATE"),
                            Id_Col("DISTR_ID"), Id_Col("ORG_INV_ID"), Num_Col("TOTAL_BP"), Num_Col("TOTAL_VAL"),
                            Num_Col("VOU_SIGN"), Logic_Col("VOID"), Logic_Col("HAS_PACKAGE")},
                           {});
  Add_Table_Schema_Index("AR_INV_TBL", {"FLAG_TYPE", "ORG_INV_ID"}, false);

  Add_Table_Schema_Columns("SA_INVOICES_ITEMS_TBL",
                           {Text_Col("DOC_TYPE", kType), Id_Col("DOC_ID"), Id_Col("ITEM_ID"), Num_Col("QTY"),
                            Text_Col("GIFT_TYPE", kType), Num_Col("NET_TOTAL")},
                           {});
  Add_Table_Schema_Index("SA_INVOICES_ITEMS_TBL", {"DOC_TYPE", "DOC_ID"}, false);
}

}  // namespace vdo

// The columns and indexes of the BP offer tables.
#include "distribution/invoices/offer_schema.h"

#include <string>

#include "data/schema.h"
#include "distribution/core/ds_widths.h"

namespace vdo {
namespace {

constexpr int kName = 100;
constexpr int kType = 10;

Schema_Column Id_Col(const std::string& name) { return Text_Col(name, kDistr_Id_Width); }
// Who owns a row: every business object's save writes it.
Schema_Column Owner_Col() { return Text_Col("REC_OWNER", 1); }

}  // namespace

void Register_Offer_BP_Schema() {
  Add_Table_Schema_Columns(
      "DS_OFFER_BP_TBL",
      {Id_Col("DS_OFFER_BP"), Text_Col("ANAME", kName), Text_Col("LNAME", kName), Logic_Col("HELD"),
       Date_Col("FROM_DATE"), Date_Col("TO_DATE"), Num_Col("OFFER_BP"), Logic_Col("FOR_EXIST_QTY"),
       Text_Col("FOR_PROGRAMS", kType), Id_Col("PREV_MONTH_DS_OFFER_BP"), Logic_Col("FOR_ALL_INV"),
       Logic_Col("IS_CATEGORY"), Num_Col("MAX_BP"), Num_Col("SELECTED_ITEMS_MARK"), Text_Col("ID_LEVEL", kType),
       Logic_Col("DETAILED"), Owner_Col()},
      {});
  Add_Table_Schema_Index("DS_OFFER_BP_TBL", {"DS_OFFER_BP"}, true);
  // The lists of a date read the offers by their period.
  Add_Table_Schema_Index("DS_OFFER_BP_TBL", {"FROM_DATE", "TO_DATE"}, false);

  Add_Table_Schema_Columns("DS_OFFER_BP_PRIZE_TBL",
                           {Id_Col("DS_OFFER_BP"), Text_Col("COUNTER", kType), Id_Col("ITEM_ID"),
                            Id_Col("DS_ITEM_CATEGORY"), Num_Col("QTY"), Owner_Col()},
                           {});
  Add_Table_Schema_Index("DS_OFFER_BP_PRIZE_TBL", {"DS_OFFER_BP", "COUNTER"}, false);

  Add_Table_Schema_Columns("DS_OFFER_BP_ITEM_CLASSIFY_TBL",
                           {Id_Col("DS_OFFER_BP"), Text_Col("COUNTER", kType), Id_Col("DS_ITEM_CLASSIFY1"),
                            Id_Col("DS_ITEM_CLASSIFY2"), Id_Col("DS_ITEM_CLASSIFY3"), Id_Col("DS_ITEM_CLASSIFY4"),
                            Owner_Col()},
                           {});
  Add_Table_Schema_Index("DS_OFFER_BP_ITEM_CLASSIFY_TBL", {"DS_OFFER_BP", "COUNTER"}, false);
}

}  // namespace vdo

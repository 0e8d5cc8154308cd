// The columns and indexes of the BP offer tables.
#include "distribution/invoices/offer_schema.h"

#include <string>

#include "data/schema.h"
#include "distribution/core/ds_widths.h"

namespace vdo {
namespace {

// Builds the declared layout of the BP, item and slice offer tables by handing column lists and
// index keys to the schema functions. One registration function covers the BP offers, the other
// the item and slice offers, and small column helpers keep code and owner columns alike across the
// tables. Each offer kind has a header table, indexed by offer code and by period, and row tables
// that repeat the code to join back to it. Table and column names are plain strings, so they must
// agree with the SQL text and property names of the offer classes.
constexpr int kName = 100;
// Shared by the short text columns, COUNTER, ID_LEVEL and ITEM_TYPE among them, so a change here
// resizes them all.
constexpr int kType = 10;

// Gives offer codes and item ids one width, so that a code fits equally in a header, in its rows
// and in the columns that refer to it.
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
  // The true makes the key unique, one header per code; the period index below has false because
  // many offers may share the same dates.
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

void Register_Offer_Item_Slice_Schema() {
  Add_Table_Schema_Columns("DS_OFFER_FOR_ITEM_TBL",
                           {Id_Col("DS_OFFER_FOR_ITEM"), Text_Col("ANAME", kName), Text_Col("LNAME", kName),
                            Logic_Col("HELD"), Date_Col("FROM_DATE"), Date_Col("TO_DATE"),
                            Text_Col("ITEM_QTY_TYPE", 20), Logic_Col("CHOOSEN"), Num_Col("QTY_FOR_OFFER"),
                            Text_Col("ID_LEVEL", kType), Logic_Col("DETAILED"), Owner_Col()},
                           {});
  Add_Table_Schema_Index("DS_OFFER_FOR_ITEM_TBL", {"DS_OFFER_FOR_ITEM"}, true);
  Add_Table_Schema_Index("DS_OFFER_FOR_ITEM_TBL", {"FROM_DATE", "TO_DATE"}, false);
  Add_Table_Schema_Columns("DS_OFFER_FOR_ITEM_DETAIL_TBL",
                           {Id_Col("DS_OFFER_FOR_ITEM"), Text_Col("ITEM_TYPE", kType), Text_Col("COUNTER", kType),
                            Id_Col("ITEM_ID"), Num_Col("QTY"), Logic_Col("OPTIONAL"), Owner_Col()},
                           {});
  // ITEM_TYPE stands before COUNTER because counted and bonus items share the table: code and type
  // together pick one group, in COUNTER order.
  Add_Table_Schema_Index("DS_OFFER_FOR_ITEM_DETAIL_TBL", {"DS_OFFER_FOR_ITEM", "ITEM_TYPE", "COUNTER"}, false);

  Add_Table_Schema_Columns("DS_OFFER_SLICE_HEADER_TBL",
                           {Id_Col("DS_OFFER_SLICE"), Text_Col("ANAME", kName), Text_Col("LNAME", kName),
                            Logic_Col("HELD"), Date_Col("FROM_DATE"), Date_Col("TO_DATE"), Num_Col("MAX_TIMES"),
                            Logic_Col("FOR_PROGRAMS"), Owner_Col()},
                           {});
  Add_Table_Schema_Index("DS_OFFER_SLICE_HEADER_TBL", {"DS_OFFER_SLICE"}, true);
  Add_Table_Schema_Index("DS_OFFER_SLICE_HEADER_TBL", {"FROM_DATE", "TO_DATE"}, false);
  // STEP_BP has no column here; Calc_Step_BP derives it from OFFER_BP once the rows are in memory.
  Add_Table_Schema_Columns("DS_OFFER_SLICE_TBL",
                           {Id_Col("DS_OFFER_SLICE"), Text_Col("COUNTER", kType), Id_Col("ITEM_ID"), Num_Col("QTY"),
                            Num_Col("OFFER_BP"), Owner_Col()},
                           {});
  Add_Table_Schema_Index("DS_OFFER_SLICE_TBL", {"DS_OFFER_SLICE", "COUNTER"}, false);

  // Marks a shower item; the shower share limits read it.
  Add_Table_Schema_Columns("ST_ITEM_TBL", {Logic_Col("IS_FIXED")}, {});
}

}  // namespace vdo

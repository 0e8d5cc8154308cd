// The item searches over document lines (see item_line_search.h).
#include "distribution/screens/base_data/item_line_search.h"

#include "controls/base/custom_control.h"
#include "core/field_list.h"
#include "distribution/core/stock_qty.h"
#include "distribution/screens/base_data/search_columns.h"
#include "distribution/screens/search/item_type_text.h"
#include "grids/columns/column.h"
#include "grids/search/search_grid.h"

namespace vdo {
namespace {

// The query field of the document number.
constexpr const char* kLine_Doc_Fld = "LINE_DOC_ID";

}  // namespace

TStringList Item_Inv_Line_Search_Sql() {
  // The join on ITEM_ID gives one row per invoice line, so an item entered on two lines of a
  // document is listed twice, each with its own quantity.
  return {"Select A.ITEM_ID,A.ANAME,A.LNAME,A.ITEM_TYPE,A.S_SERIAL", "       ,B.QTY,B.ST_QTY,B.GIFT_TYPE",
          "From &ST_ITEM_TBL A", "     ,&SA_Invoices_Items_Tbl B", "Where A.ITEM_ID = B.ITEM_ID"};
}

TStringList Item_Vou_Line_Search_Sql() {
  // RATIO is renamed to GIFT_TYPE so that the grid's shared GIFT_TYPE column finds a field in this
  // statement too. No ST_QTY is selected, which has to agree with `Has_Stock_Qty` returning false
  // for this search.
  return {"Select A.ITEM_ID,A.ANAME,A.LNAME,A.ITEM_TYPE,A.S_SERIAL", "       ,B.QTY,B.RATIO as GIFT_TYPE",
          "From &ST_ITEM_TBL A", "     ,&ST_trans_details_Tbl B", "Where A.ITEM_ID = B.ITEM_ID"};
}

TStringList TS_ST_ITEM_INV::Statement() const { return Item_Inv_Line_Search_Sql(); }
TStringList TS_ST_ITEM_ST_VOU::Statement() const { return Item_Vou_Line_Search_Sql(); }

const O_Form_Handlers& O_Item_Line_Search_Form::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_IFFrmProp1StartForm", &O_Item_Line_Search_Form::O_IFFrmProp1StartForm);
    return t;
  }();
  return table;
}

void O_Item_Line_Search_Form::Build_Grid(O_Query_Search_Grid& grid) {
  Add_Search_Cols(grid, {
                            {"ITEM_ID", IS_EDIT, "ITEM_ID", "", "رقم الصنف", "Item No.", 110, "ST_ITEM"},
                            {"NAME_COL", IS_TEXT_EDIT, "ANAME", "LNAME", "اسم الصنف", "Item Name", 230},
                            {"ITEM_TYPE", IS_EDIT, "ITEM_TYPE", "", "نوع الصنف", "Item Type", 100},
                        });
  // Added between the item columns and QTY, so the stock quantity stands before the quantity where
  // the statement supplies it.
  if (Has_Stock_Qty())
    Add_Search_Cols(grid, {{"ST_QTY", IS_NUM_EDIT, "ST_QTY", "", "الكمية المنصرفة", "Stock QTY", 90, "ST_QTY"}});
  Add_Search_Cols(grid, {
                            {"QTY", IS_NUM_EDIT, "QTY", "", "الكمية", "QTY", 90, "ST_QTY"},
                            {"GIFT_TYPE", IS_EDIT, "GIFT_TYPE", "", "نوع الهدية", "Gift Type", 90},
                        });
  // The column is dereferenced without a test, which holds only because ITEM_TYPE was added above;
  // keep this after that call.
  Show_Item_Type_Text(*grid.get_column_by_id("ITEM_TYPE"), grid);
  grid.SetRow_Key_Col_Id("ITEM_ID");
  // The statement comes from the derived class, so the grid must not build one from its columns.
  grid.SetBuild_SQL(kLogicFalse);
  grid.SQL_Main() = Statement();
  // The letter is needed: both joined tables have an ITEM_ID, and the bare name would be
  // ambiguous.
  grid.SetSQL_Order("A.ITEM_ID");
}

void O_Item_Line_Search_Form::O_IFFrmProp1StartForm(QObject*) {
  O_Query_Search_Grid* grid = Search_grid();
  if (grid == nullptr) return;
  // A condition on ITEM_ID without a letter would be ambiguous for the same reason as the order,
  // so the item's columns are bound to A here.
  for (const char* id : {"ITEM_ID", "NAME_COL", "ITEM_TYPE"})
    if (O_Column* column = grid->get_column_by_id(id)) column->SetTable_Letter("A");
  // ST_QTY does not exist in the voucher search; the null test passes over it.
  for (const char* id : {"ST_QTY", "QTY", "GIFT_TYPE"})
    if (O_Column* column = grid->get_column_by_id(id)) column->SetTable_Letter("B");
}

std::string Item_Line_Search_Id(const std::string& row_type) {
  // Anything but exactly "CR", an empty type included, opens the voucher search.
  // `Restrict_Item_Line_Search` must make the same choice, since B.DOC_ID fits only the invoice
  // statement and B.VOU_ID only the voucher one.
  return row_type == "CR" ? "S_ST_ITEM_INV" : "S_ST_ITEM_ST_VOU";
}

void Restrict_Item_Line_Search(O_CustomControl& column, O_Flds& query_flds, const std::string& row_type,
                               const std::string& number) {
  // Gives "##LINE_DOC_ID", the mark in the condition that the query field of the same name fills;
  // both come from one constant so they cannot drift apart.
  const std::string token = std::string("##") + kLine_Doc_Fld;
  if (row_type == "CR") {
    column.SetSQL_Where("B.DOC_ID = " + token);
  } else {
    // The number is not enough here: lines of another transaction type carrying the same VOU_ID
    // would be listed as well.
    column.SetSQL_Where("B.VOU_ID = " + token + " and B.TRANS_TYPE=\"" + kST_Sales_Issue_Trans_Type + "\"");
  }
  query_flds.Add_Text_Fld(kLine_Doc_Fld, number);
}

}  // namespace vdo

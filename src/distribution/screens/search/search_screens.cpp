// The distribution search screens (see search_screens.h): their columns,
// statements, orders and start adjustments.
#include "distribution/screens/search/search_screens.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "controls/base/custom_control.h"
#include "core/codec.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"
#include "distribution/screens/search/item_type_text.h"
#include "grids/columns/column.h"
#include "grids/columns/combo_column.h"
#include "session/stored_params.h"

namespace vdo::embedded {
// Builds the grids of the distribution search screens and registers the screen classes with their
// embedded definitions. Create makes the grid and hands it to the class's Build_Grid, which adds
// columns from a list of Col entries, fills the combos and sets an order or a whole statement;
// Fit_Grid then sizes the result. Activate_Form settles the table to read before the base class
// activates. The start handlers, listed by name in Form_Handlers, change columns that Build_Grid
// has made, so they find them by the same ids.
extern const std::string_view distr_s_ds_distr_json;
// A const at namespace scope is private to its source file by default; extern makes these names
// refer to texts defined elsewhere.
extern const std::string_view distr_s_st_item_json;
extern const std::string_view distr_s_ds_gift_item_inv_json;
extern const std::string_view distr_s_gl_ac_json;
extern const std::string_view distr_s_gl_id_json;
extern const std::string_view distr_s_st_item_group_json;
extern const std::string_view distr_s_st_store_json;
extern const std::string_view distr_s_st_vouch_json;
extern const std::string_view distr_s_ar_inv_json;
extern const std::string_view distr_s_sa_ar_inv_json;
extern const std::string_view distr_s_ds_inv_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

// Room kept on each side of the grid.
constexpr int kSide_Room = 8;
constexpr int kCode_Width = 110;
constexpr int kName_Width = 230;
constexpr int kAmount_Width = 110;

// One column of a grid: its id and kind, its field (one for both languages
// unless a Latin field is given), captions (Arabic in UTF-8), width and
// dictionary; numbers with their decimals, summed or not.
struct Col {
  // Later lookups (fill_combo, set_letter, the row key) go by this id, not by the field. The two
  // may differ: INV_ID shows the field DOC_ID.
  const char* id;
  T_Control_Type kind;
  const char* afld;
  // Give "" when there is no Latin field, not null: add_column reads the first character.
  const char* lfld;
  const char* atext;
  const char* ltext;
  int width;
  // Entries are positional and may stop before this field. A new field belongs at the end with a
  // default, or the existing entries would shift.
  const char* dict = "";
  // A negative number leaves the column's decimals as they are, while 0 is a setting of its own,
  // as for TOTAL_BP.
  int decimals = -1;
  bool summed = false;
};

// Turns one Col into a grid column. The order of entries is the order in which columns are added,
// which matters to screens that set no order of their own.
O_Column* add_column(O_Query_Search_Grid& grid, const Col& c) {
  O_Column* column = grid.Add_column(c.id, c.kind);
  // An empty Latin field takes the Arabic one, so equal names below mean one field for both
  // languages: "DISTR_ID" with "" sets a single name, "ANAME" with "LNAME" sets two. The
  // comparison is of text, since one side is a std::string.
  const std::string latin = c.lfld[0] != '\0' ? c.lfld : c.afld;
  if (latin == c.afld) {
    column->SetFld_Name(c.afld);
  } else {
    column->SetFld_Name_Arab(c.afld);
    column->SetFld_Name_Latin(latin);
  }
  // Only the Arabic caption is converted from UTF-8 to code page 1256; the Latin one is passed as
  // written.
  column->Caption().Assign(Utf8_To_Cp1256(c.atext), c.ltext);
  column->SetCol_Width(c.width);
  if (c.dict[0] != '\0') column->SetDict_ID(c.dict);
  if (c.decimals >= 0) column->SetDecimals(c.decimals);
  if (c.summed) {
    // The sum of the rows shown, in the grid's footer.
    column->SetSummed(kLogicTrue);
    column->SetFooter_Draw(kLogicTrue);
    // One summed column is enough to turn the grid's footer on; a grid without any is left as it
    // was.
    grid.SetFooter_Draw(kLogicTrue);
  }
  return column;
}

void add_columns(O_Query_Search_Grid& grid, std::initializer_list<Col> columns) {
  for (const Col& c : columns) add_column(grid, c);
}

// A combo's items: stored key, Arabic text (UTF-8), Latin text.
struct Item {
  const char* key;
  const char* atext;
  const char* ltext;
};

// Gives a combo column its items. It must run after add_columns, since it looks the column up by
// id.
void fill_combo(O_Query_Search_Grid& grid, const char* id, std::initializer_list<Item> items) {
  auto* combo = dynamic_cast<O_Combo_Column*>(grid.get_column_by_id(id));
  // An unknown id, or a column added with a kind other than a combo, ends here silently and the
  // column gets no items.
  if (combo == nullptr) return;
  // One stored code for both languages: the combo holds one value.
  const std::string field = combo->GetFld_Name();
  combo->SetFld_Name_Arab(field);
  combo->SetFld_Name_Latin(field);
  combo->GetSingle_Value();
  for (const Item& item : items) combo->Add_Item(item.key, item.key, Utf8_To_Cp1256(item.atext), item.ltext);
}

// The statement the grid runs as it stands.
void use_statement(O_Query_Search_Grid& grid, TStringList lines, const char* order) {
  // The grid is told not to build a statement of its own. The order is handed over apart from the
  // text, which is why none of the statements below ends in an Order By.
  grid.SetBuild_SQL(kLogicFalse);
  grid.SQL_Main() = std::move(lines);
  grid.SetSQL_Order(order);
}

// Gives null while the screen has no grid, so callers test the result before using it.
O_Column* column_of(O_Query_Search_Form& form, const char* id) {
  O_Query_Search_Grid* grid = form.Search_grid();
  return grid != nullptr ? grid->get_column_by_id(id) : nullptr;
}

// Sets the table letter that qualifies a column's field; a column that is not found is skipped.
void set_letter(O_Query_Search_Form& form, const char* id, const char* letter) {
  if (O_Column* column = column_of(form, id)) column->SetTable_Letter(letter);
}

}  // namespace

// ---- Statements -----------------------------------------------------------------------------------

TStringList Gift_Item_Search_Sql() {
  // The join gives an item one row per alternative, so an item with three alternatives comes three
  // times and the grouping folds it into one row; an item without alternatives drops out. The
  // columns outside the GROUP BY need an aggregate, hence MAX. A new column needs one too.
  return {"Select A.ITEM_ID,MAX(A.ANAME) as ANAME,MAX(A.LNAME) as LNAME,MAX(A.S_SERIAL) as S_SERIAL",
          ",MAX(A.ITEM_TYPE) AS ITEM_TYPE",
          "From &ST_ITEM_TBL A",
          ",&ST_Alt_Item_Tbl ALT",
          "Where A.ITEM_ID = ALT.ITEM_ID",
          "GROUP BY A.ITEM_ID"};
}

// The outer join keeps vouchers that have no shipment. The Where compares a column with itself,
// which holds for every row except one whose TRANS_TYPE is null. Only the voucher's own columns
// are selected.
TStringList Stock_Voucher_Search_Sql() {
  return {"select A.*", "from &ST_TRANS_HEADERS_TBL A", "left outer join &DS_SHIPMENT_TBL DS_SHIPMENT",
          "on A.DS_SHIPMENT=DS_SHIPMENT.DS_SHIPMENT", "where A.TRANS_TYPE=A.TRANS_TYPE"};
}

// An invoice without a shipment stays, thanks to the outer join, but one whose distributor is not
// in the distributor table drops out, as that join is an inner one. The order used with this
// statement names FLAG_TYPE, which is not selected; that works only while the statement has no
// Distinct or Group By.
TStringList Invoice_Search_Sql() {
  return {"Select A.DOC_ID,A.DOC_DATE,A.DISTR_ID",
          ",A.NET_VAL,A.TOTAL_BP,A.TERM_ID,A.DS_SHIPMENT",
          ",A.TOTAL_BV,A.S_SERIAL,A.INV_NET_AFTER_TAX",
          ",B.ANAME As DISTR_ANAME,B.LNAME As DISTR_LNAME",
          "From &AR_INV_TBL A",
          "left outer join &DS_SHIPMENT_TBL DS_SHIPMENT",
          "on A.DS_SHIPMENT=DS_SHIPMENT.DS_SHIPMENT",
          ",&DS_DISTR_TBL B",
          "Where A.DISTR_ID = B.DISTR_ID"};
}

// Each invoice (type and number: each invoice type is numbered by its own
// dictionary, so a number alone may name two invoices) with a line not yet
// fully issued. The lines are asked per invoice (Exists) rather than joined
// and grouped: then the invoice order is an index order, and an engine
// reading the first page stops after it instead of grouping every line.
TStringList Invoice_To_Issue_Search_Sql() {
  // The Having without a Group By treats all lines of the invoice as one group, so totals are
  // compared, not single lines. Lines of 5 and 3 with 5 and 1 issued give 8 > 6 and the invoice is
  // listed; with 5 and 3 issued, 8 > 8 fails and it is not. An invoice without lines has null
  // sums, the comparison is not true, and it is left out.
  return {"Select A.DOC_ID,A.DOC_DATE,A.DISTR_ID,A.DS_SHIPMENT",
          ",A.NET_VAL,A.TOTAL_BP,A.TERM_ID,A.INV_NET_AFTER_TAX",
          ",A.TOTAL_BV,A.S_SERIAL",
          ",B.ANAME As DISTR_ANAME,B.LNAME As DISTR_LNAME",
          "From &AR_INV_TBL A",
          "left outer join &DS_SHIPMENT_TBL DS_SHIPMENT",
          "on A.DS_SHIPMENT=DS_SHIPMENT.DS_SHIPMENT",
          ",&DS_DISTR_TBL B",
          "Where A.DISTR_ID = B.DISTR_ID",
          "And Exists (Select SUM(C.QTY) From &SA_Invoices_Items_Tbl C",
          "Where C.DOC_TYPE = A.FLAG_TYPE And C.DOC_ID = A.DOC_ID",
          "Having SUM(C.QTY) > SUM(C.ST_QTY))"};
}

// ---- The common part ------------------------------------------------------------------------------

void O_Distr_Search_Form::Create(QWidget* owner) {
  // The base screen is created first, then the grid. The columns must be in place before Fit_Grid,
  // which adds up their widths.
  O_Query_Search_Form::Create(owner);
  O_Query_Search_Grid* grid = Make_Search_Grid();
  grid->SetName("QUERY_SEARCH_GRID");
  Build_Grid(*grid);
  Fit_Grid();
}

// The opening control's table when it names one (its dictionary's), else
// the definition's.
int O_Distr_Search_Form::Activate_Form() {
  // A table that is already set is kept, so activating again does not replace it.
  if (Master_Table_Info() == nullptr) {
    O_Table_Info* table = nullptr;
    if (O_CustomControl* parent = Parent_Control()) {
      // The control's master table goes before its own table.
      table = parent->GetMaster_Table_Info();
      if (table == nullptr) table = parent->GetTable_Info();
    }
    // Reached with no opening control, or with one that has neither table. When the control does
    // name a table, nothing is set here.
    if (table == nullptr) SetMaster_Table_Info(Find_Master_Table_Info());
  }
  return O_Query_Search_Form::Activate_Form();
}

// Runs at creation and again whenever the set of shown columns changes, as when the account search
// hides REF_NO.
void O_Distr_Search_Form::Fit_Grid() {
  O_Query_Search_Grid* grid = Search_grid();
  if (grid == nullptr) return;
  // The grid has to settle its columns before the widths below are read, or they would describe
  // the layout before the change.
  grid->Loaded();
  grid->Adjust_Grid();
  // The shown columns with the lines between them and the vertical bar; no
  // wider than the screen (the columns scroll then); centred.
  const int bars = grid->width() - grid->Actual_Width();
  // With a grid 600 wide and 580 of it for columns, bars is 20. Columns of 400 make 420 wanted,
  // and on a screen 700 wide the grid is placed at 140. Columns of 700 make 720 wanted, cut to 700
  // - 16 = 684 and placed at 8.
  const int wanted = grid->Grid_Geometry().Total_Columns_Width() + bars;
  grid->resize(std::min(wanted, width() - 2 * kSide_Room), grid->height());
  // Should the grid still be wider than the screen, the left edge stays at 0 instead of going
  // negative. The height and the top are kept.
  grid->move(std::max(0, (width() - grid->width()) / 2), grid->y());
  Fit_Rows();
}

// ---- Distributors ---------------------------------------------------------------------------------

void TS_DS_DISTR::Build_Grid(O_Query_Search_Grid& grid) {
  // Captions and fields are independent of the ids: ACCOUNT_NAME shows ANAME or LNAME, HOLDED_COL
  // shows HELD. No statement is set, so the rows come from the table settled in Activate_Form.
  add_columns(grid, {
                        {"DISTR_ID", IS_EDIT, "DISTR_ID", "", "رقم الموزع", "Distributor ID", kCode_Width},
                        {"ACCOUNT_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "الاسم", "NAME", kName_Width},
                        {"SPONSOR_ID", IS_EDIT, "SPONSOR_ID", "", "رقم الراعي", "Sponsor ID", kCode_Width, "AR_ACC"},
                        {"DISTR_IDENT", IS_EDIT, "DISTR_IDENT", "", "رقم الهوية", "Ident. ID", kCode_Width},
                        {"TELEPHONE", IS_EDIT, "TELEPHONE", "", "الهاتف", "Phone NO", kCode_Width},
                        {"BALANCE", IS_NUM_EDIT, "BALANCE", "", "الرصيد", "BALANCE", kAmount_Width, "", 2, true},
                        {"DISTR_LEVEL", IS_NUM_EDIT, "DISTR_LEVEL", "", "المستوى", "Level", 60, "", 0, true},
                        {"HOLDED_COL", IS_CHECK, "HELD", "", "موقوف", "Held", 50},
                    });
  grid.SetSQL_Order("DISTR_ID");
}

// ---- Items ----------------------------------------------------------------------------------------

void TS_ST_ITEM::Build_Grid(O_Query_Search_Grid& grid) {
  add_columns(grid, {
                        {"ID_COL", IS_EDIT, "ITEM_ID", "", "رقم الصنف", "Item No.", kCode_Width, "ST_ITEM"},
                        {"NAME_COL", IS_TEXT_EDIT, "ANAME", "LNAME", "اسم الصنف", "Item Name", kName_Width},
                        {"ITEM_TYPE_COMBO", IS_COMBO, "ITEM_TYPE", "", "النوع", "Type", 90},
                        {"P_P_NO", IS_EDIT, "P_P_NO", "", "رقم القطعة الأساسي", "Primary Part No.", 140},
                        {"COSTING_COMBO", IS_COMBO, "COSTING", "", "طريقة التكلفة", "Costing", 90},
                        {"VENDOR_PART_NO", IS_EDIT, "V_PART_NO", "", "رقم قطعة المورد", "Vendor Part No.", kCode_Width},
                        {"IT_GRP_ID", IS_EDIT, "IT_GRP_ID", "", "", "", 80, "ST_GROUP"},
                    });
  // These items cover the codes 0, 1 and 2 only. The gift search differs: there Item_Type_Text
  // shows any other code as "Stock".
  fill_combo(grid, "ITEM_TYPE_COMBO",
             {{"0", "مخزني", "Stock"}, {"1", "غير مخزني", "Non Stock"}, {"2", "مجموعة أصناف", "Item Set"}});
  fill_combo(grid, "COSTING_COMBO",
             {{"0", "متوسط", "Average"}, {"1", "دفعات", "Batches"}, {"2", "تكلفة ثابتة", "Fixed Cost"}});
  // Takes the column's id, not its field ITEM_ID.
  grid.SetRow_Key_Col_Id("ID_COL");
  grid.SetSQL_Order("ITEM_ID");
}

const O_Form_Handlers& TS_DS_GIFT_ITEM_INV::Form_Handlers() const {
  // Built once, on the first call, and shared by all instances of the class. The entries are
  // member pointers, so they hold for whichever screen runs them.
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_IFFrmProp1StartForm", &TS_DS_GIFT_ITEM_INV::O_IFFrmProp1StartForm);
    return t;
  }();
  return table;
}

void TS_DS_GIFT_ITEM_INV::Build_Grid(O_Query_Search_Grid& grid) {
  add_columns(grid, {
                        {"ITEM_ID", IS_EDIT, "ITEM_ID", "", "رقم الصنف", "Item No.", kCode_Width, "ST_ITEM"},
                        {"NAME_COL", IS_TEXT_EDIT, "ANAME", "LNAME", "اسم الصنف", "Item Name", kName_Width},
                        {"ITEM_TYPE", IS_EDIT, "ITEM_TYPE", "", "نوع الصنف", "Item Type", 100},
                        {"GIFT_TYPE", IS_EDIT, "GIFT_TYPE", "", "نوع الهدية", "Gift Type", 90},
                    });
  // The lookup result is dereferenced without a test, so the id must match the entry added just
  // above.
  Show_Item_Type_Text(*grid.get_column_by_id("ITEM_TYPE"), grid);
  // The statement holds no gift type: the column stays empty.
  grid.Set_Column_Not_Searched("GIFT_TYPE");
  grid.SetRow_Key_Col_Id("ITEM_ID");
  // ITEM_ID is the column the statement groups by, so it can be ordered by without an aggregate.
  use_statement(grid, Gift_Item_Search_Sql(), "A.ITEM_ID");
}

void TS_DS_GIFT_ITEM_INV::O_IFFrmProp1StartForm(QObject*) {
  // ITEM_ID exists in both joined tables; without the letter a filter on it would be ambiguous to
  // the database.
  for (const char* id : {"ITEM_ID", "NAME_COL", "ITEM_TYPE"}) set_letter(*this, id, "A");
  // The statement has no table B, so this letter depends on Build_Grid having taken GIFT_TYPE out
  // of the search.
  set_letter(*this, "GIFT_TYPE", "B");
}

// ---- General ledger -------------------------------------------------------------------------------

const O_Form_Handlers& TS_GL_AC::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_IFFrmProp1StartForm", &TS_GL_AC::O_IFFrmProp1StartForm);
    return t;
  }();
  return table;
}

// AC_GROUP and AC_TYPE are added as combos, which the fill_combo calls below require.
void TS_GL_AC::Build_Grid(O_Query_Search_Grid& grid) {
  add_columns(grid, {
                        {"AC_COL", IS_EDIT, "GL_AC_ID", "", "رقم الحساب", "Account id", kCode_Width, "ACC"},
                        {"NAME_COL", IS_TEXT_EDIT, "ANAME", "LNAME", "اسم الحساب", "Account Name", kName_Width},
                        {"AC_GROUP", IS_COMBO, "AC_GRP", "", "مجموعة الحساب", "Account Group", 100},
                        {"AC_TYPE", IS_COMBO, "DETAILED", "", "نوع الحساب", "Account Type", 90},
                        {"LNK2WHL_NO", IS_CHECK, "LNK2WHL_NO", "", "له رقم تحليلي", "Has Analytical No", 110},
                        {"CURR_ID", IS_EDIT, "CURR_ID", "", "العملة", "Curr. ID", 70, "CURR"},
                        {"REF_NO", IS_EDIT, "GL_AC_REF_NO", "", "الرقم المرجعي", "Ref. No", 90},
                    });
  // An empty group shows blank: no item has an empty key.
  fill_combo(grid, "AC_GROUP",
             {{"0", "أصول", "Assets"}, {"1", "خصوم", "Liabilities"}, {"2", "إيرادات", "Revenues"},
              {"3", "مصروفات", "Expenses"}});
  fill_combo(grid, "AC_TYPE", {{"0", "إجمالي", "Summary"}, {"1", "تفصيلي", "Detailed"}});
  grid.SetRow_Key_Col_Id("AC_COL");
  grid.SetSQL_Order("GL_AC_ID");
}

int TS_GL_AC::Activate_Form() {
  // Called directly, ahead of the base activation. The same method is also in the handler table;
  // running it twice does no more than hide the same column again.
  O_IFFrmProp1StartForm(this);
  return O_Distr_Search_Form::Activate_Form();
}

void TS_GL_AC::O_IFFrmProp1StartForm(QObject*) {
  // Only a true parameter keeps the column; any other value leads on to hiding it.
  if (Get_Param_Logic(Getsession_id(), "", "GL_USE_AC_REF_NO") == kLogicTrue) return;
  O_Column* reference = column_of(*this, "REF_NO");
  if (reference == nullptr) return;
  // Both the starting mode and the present one are set, so the column is hidden now and also
  // counts as hidden from the start.
  reference->SetStart_Mode(CONTROL_IS_HIDDEN);
  reference->SetCtrl_Mode(CONTROL_IS_HIDDEN);
  // The grid is not null here, because the column was found through it. The column is hidden
  // first, then the grid is refitted to the narrower total, and last the search boxes are matched
  // to it.
  Search_grid()->Adjust_Grid();
  Fit_Grid();
  adjust_Search_grid_ctrls();
}

// The name column reads the short names ASHORT and LSHORT, unlike the ANAME and LNAME of the
// neighbouring searches.
void TS_GL_ID::Build_Grid(O_Query_Search_Grid& grid) {
  add_columns(grid, {
                        {"ID_COL", IS_EDIT, "ID_ID", "", "الرقم التحليلى", "Analytical No.", kCode_Width, "ID"},
                        {"ID_NAME", IS_TEXT_EDIT, "ASHORT", "LSHORT", "الاسم", "NAME", kName_Width},
                        {"GL_AC_ID", IS_EDIT, "GL_AC_ID", "", "حساب الأستاذ", "GL Account", kCode_Width, "ACC"},
                    });
  grid.SetRow_Key_Col_Id("ID_COL");
  grid.SetSQL_Order("ID_ID");
}

// ---- Item groups, stores, stock vouchers ----------------------------------------------------------

void TS_ST_ITEM_GROUP::Build_Grid(O_Query_Search_Grid& grid) {
  add_columns(grid, {
                        {"ID_COL", IS_EDIT, "IT_GRP_ID", "", "رقم المجموعة", "Group Id", kCode_Width, "ST_GROUP"},
                        {"NAME_COL", IS_TEXT_EDIT, "ANAME", "LNAME", "اسم المجموعة", "Group Name", kName_Width},
                    });
  // Only the row key is set; the order is left to the grid.
  grid.SetRow_Key_Col_Id("ID_COL");
}

void TS_ST_STORE::Build_Grid(O_Query_Search_Grid& grid) {
  // Neither a row key nor an order is set here, so ID_COL has to stay the first entry for the rows
  // to be ordered by store number.
  add_columns(grid, {
                        {"ID_COL", IS_EDIT, "STORE_ID", "", "رقم المخزن", "Store Id", kCode_Width},
                        {"NAME_COL", IS_TEXT_EDIT, "ANAME", "LNAME", "اسم المخزن", "Store Name", kName_Width},
                    });
}

void TS_ST_VOUCH::Build_Grid(O_Query_Search_Grid& grid) {
  add_columns(grid, {
                        {"VOU_ID", IS_EDIT, "VOU_ID", "", "رقم المستند", "Voucher No", kCode_Width},
                        {"VOU_DATE", IS_DATE_EDIT, "VOU_DATE", "", "تاريخ المستند", "Voucher Date", 100},
                        {"VOU_DESC", IS_TEXT_EDIT, "ADESCR", "LDESCR", "البيان", "Voucher Description", kName_Width},
                        {"STORE_ID", IS_EDIT, "STORE_ID", "", "المخزن", "Store", 70, "ST_STORE"},
                        {"PRJ_COL", IS_EDIT, "PRJ_ID", "", "المشروع", "PRJ", 70, "PRJ"},
                        {"ORG_VOU", IS_EDIT, "ORG_VOU", "", "رقم الفاتورة", "Inv. No", 90},
                        {"REFERENCE_NO", IS_EDIT, "REFERENCE_NO", "", "الرقم المرجعي", "Reference No", 90},
                        {"POSTED", IS_CHECK, "POSTED", "", "مرحل", "Posted", 50},
                    });
  // The statement selects A.* alone, so showing a shipment field would need the statement extended
  // as well as a column added.
  use_statement(grid, Stock_Voucher_Search_Sql(), "VOU_ID");
}

// ---- Invoices -------------------------------------------------------------------------------------

const O_Form_Handlers& O_Inv_Search_Form::Form_Handlers() const {
  // One table serves the three invoice searches, as none of them overrides this method.
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_IFFrmProp1StartForm", &O_Inv_Search_Form::O_IFFrmProp1StartForm);
    return t;
  }();
  return table;
}

// The fields named here must be in whatever Statement() returns, since the subclasses share these
// columns. DISTR_ANAME and DISTR_LNAME are names the statements give to the distributor's ANAME
// and LNAME. The column NET_VAL shows INV_NET_AFTER_TAX, although the statements select a field
// NET_VAL too.
void O_Inv_Search_Form::Build_Grid(O_Query_Search_Grid& grid) {
  add_columns(grid, {
                        {"INV_ID", IS_EDIT, "DOC_ID", "", "رقم المستند", "Documents Id.", kCode_Width},
                        {"INV_DATE", IS_DATE_EDIT, "DOC_DATE", "", "تاريخ المستند", "Document Date", 100},
                        {"ACC_ID", IS_EDIT, "DISTR_ID", "", "رقم الموزع", "Distr ID", kCode_Width, "DS_DISTR"},
                        {"ACC_NAME", IS_TEXT_EDIT, "DISTR_ANAME", "DISTR_LNAME", "اسم الموزع", "Distr Name", 200},
                        {"DS_SHIPMENT", IS_EDIT, "DS_SHIPMENT", "", "رقم البوليصة", "Bill Of Leading", kCode_Width,
                         "DS_SHIPMENT"},
                        {"NET_VAL", IS_NUM_EDIT, "INV_NET_AFTER_TAX", "", "صافي المستند", "Doc. Net Amount",
                         kAmount_Width, "", 2, true},
                        {"TOTAL_BP", IS_NUM_EDIT, "TOTAL_BP", "", "إجمالي BP", "Total BP", 80, "", 0},
                        {"TOTAL_BV", IS_NUM_EDIT, "TOTAL_BV", "", "إجمالي BV", "Total BV", 80, "", 0},
                    });
  // By number, the types of one number in a fixed order: the unique index
  // of number and type gives the rows in that order, grouped or not.
  use_statement(grid, Statement(), "A.DOC_ID,A.FLAG_TYPE");
}

// A filter or an order names the invoice's own table for its columns (the
// shipment and line tables hold DOC_ID, DOC_DATE and DS_SHIPMENT too) and
// the distributor's table for the name, which the statement only renames.
void O_Inv_Search_Form::O_IFFrmProp1StartForm(QObject*) {
  if (O_Column* number = column_of(*this, "INV_ID")) {
    // Both languages get the same name, as the number has no separate Latin field.
    number->SetActual_AFld_Name("A.DOC_ID");
    number->SetActual_LFld_Name("A.DOC_ID");
  }
  // Here the letter is enough: the field keeps its name and only the table is added.
  for (const char* id : {"ACC_ID", "INV_DATE", "DS_SHIPMENT", "NET_VAL", "TOTAL_BP", "TOTAL_BV"})
    set_letter(*this, id, "A");
  if (O_Column* name = column_of(*this, "ACC_NAME")) {
    // A Where cannot use a name given in the Select list, so a filter on DISTR_ANAME would fail;
    // B.ANAME is the real column behind it.
    name->SetActual_AFld_Name("B.ANAME");
    name->SetActual_LFld_Name("B.LNAME");
  }
}

// This and the next class share one statement, so a change to it reaches both screens.
TStringList TS_AR_INV::Statement() const { return Invoice_Search_Sql(); }
TStringList TS_SA_AR_INV::Statement() const { return Invoice_Search_Sql(); }
// Differs from the other two in its rows only: it selects the same fields, so the shared columns
// and start handler fit it unchanged.
TStringList TS_DS_INV::Statement() const { return Invoice_To_Issue_Search_Sql(); }

// ---- Registration ---------------------------------------------------------------------------------

void Register_Search_Screens() {
  // The class, its name, the file name and the embedded text of each call belong together. The
  // last three are plain text to the compiler, so a mixed-up pair would build without complaint
  // and open a screen with another's definition.
  Register_Screen<TS_DS_DISTR>("TS_DS_DISTR", "s_ds_distr.json", embedded::distr_s_ds_distr_json);
  Register_Screen<TS_ST_ITEM>("TS_ST_ITEM", "s_st_item.json", embedded::distr_s_st_item_json);
  Register_Screen<TS_DS_GIFT_ITEM_INV>("TS_DS_GIFT_ITEM_INV", "s_ds_gift_item_inv.json",
                                       embedded::distr_s_ds_gift_item_inv_json);
  Register_Screen<TS_GL_AC>("TS_GL_AC", "s_gl_ac.json", embedded::distr_s_gl_ac_json);
  Register_Screen<TS_GL_ID>("TS_GL_ID", "s_gl_id.json", embedded::distr_s_gl_id_json);
  Register_Screen<TS_ST_ITEM_GROUP>("TS_ST_ITEM_GROUP", "s_st_item_group.json", embedded::distr_s_st_item_group_json);
  Register_Screen<TS_ST_STORE>("TS_ST_STORE", "s_st_store.json", embedded::distr_s_st_store_json);
  Register_Screen<TS_ST_VOUCH>("TS_ST_VOUCH", "s_st_vouch.json", embedded::distr_s_st_vouch_json);
  Register_Screen<TS_AR_INV>("TS_AR_INV", "s_ar_inv.json", embedded::distr_s_ar_inv_json);
  Register_Screen<TS_SA_AR_INV>("TS_SA_AR_INV", "s_sa_ar_inv.json", embedded::distr_s_sa_ar_inv_json);
  Register_Screen<TS_DS_INV>("TS_DS_INV", "s_ds_inv.json", embedded::distr_s_ds_inv_json);
}

}  // namespace vdo

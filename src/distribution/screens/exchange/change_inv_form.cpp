// The item exchange screen (see change_inv_form.h).
#include "distribution/screens/exchange/change_inv_form.h"

#include <string_view>
#include <utility>

#include "controls/base/control.h"
#include "controls/edits/combo_box.h"
#include "controls/panels/buttons.h"
#include "controls/panels/page_control.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/sql_text.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "distribution/core/ar_types.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/ship_lookups.h"
#include "distribution/core/shift_totals.h"
#include "distribution/documents/sales_issue.h"
#include "distribution/invoices/bound_query.h"
#include "distribution/invoices/inv_returns.h"
#include "distribution/invoices/inv_voucher.h"
#include "distribution/screens/grid_order.h"
#include "distribution/screens/invoices/cash_inv_form.h"
#include "distribution/screens/invoices/credit_inv_form.h"
#include "distribution/screens/invoices/ret_inv_form.h"
#include "distribution/screens/invoices/shower_grids.h"
#include "distribution/screens/linked_screens.h"
#include "distribution/screens/lookups/ship_fills.h"
#include "distribution/shipments/ship_opener.h"
#include "distribution/shipments/ship_record.h"
#include "forms/base/report_services.h"
#include "forms/definitions/form_classes.h"
#include "forms/editors/editor_kit.h"
#include "forms/engine/rec_in_use.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "session/message_boxes.h"
#include "session/perms.h"

namespace vdo::embedded {
// Exchanges items of one original invoice: some lines are returned and new ones issued. Choosing
// the original locks it and prepares two embedded invoice screens, one for the return and one for
// the new invoice. Each is shown modally from a button; when it is confirmed its lines are copied
// into this screen's invoice and stock grids, and when it is cancelled its earlier lines are put
// back. Saving checks the grids, writes the documents before the exchange's own header, and after
// the commit prints them and hands their numbers to the open shipment screen.
extern const std::string_view distr_t_ds_change_inv_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr const char* kClass = "TT_DS_CHANGE_INV";
constexpr const char* kItems_Table = "DS_CHANGE_INV_NEW_ITEMS_TBL";
constexpr const char* kRet_Items_Table = "DS_CHANGE_INV_RET_ITEMS_TBL";
// Shared by both stock grids; their rows are told apart by the FLAG_TYPE key set in Make_Grids.
constexpr const char* kStock_Table = "DS_CHANGE_INV_ST_NEW_ITEMS_TBL";

// Text that does not parse, such as an empty cell, gives a default Decimal, which callers here
// treat as zero.
Decimal dec_of(const std::string& text) {
  Decimal value;
  return Text2Dec(Trim_Text(text), value) == 0 ? value : Decimal();
}
Decimal cell_dec(O_Grid& grid, const char* column, int row) { return dec_of(grid.Get_astext(column, row)); }
int cell_int(O_Grid& grid, const char* column, int row) {
  // The fraction is cut off, not rounded: a cell of 2.75 gives 2.
  return static_cast<int>(Dec_Trunc(cell_dec(grid, column, row), 0).Millionths() / Decimal::kOne);
}
// A date counts as filled in when it holds at least one digit from 1 to 9, so an empty text and an
// all-zero date both fail. It does not check that the day or month exists.
bool real_date(const std::string& date) { return date.find_first_of("123456789") != std::string::npos; }

using Grid_Cells = TT_DS_CHANGE_INV::Grid_Cells;
// Every cell of every row of a grid, to be put back as it was.
Grid_Cells grid_cells(O_Grid& grid) {
  // Each row is kept as pairs of column id and text, so it can be put back by column name. Empty
  // rows are left out, and the remaining rows therefore close up when put_cells writes them again.
  Grid_Cells rows;
  for (int row = 1; row <= grid.Row_Count(); ++row) {
    if (grid.Empty_Row(row) == kLogicTrue) continue;
    std::vector<std::pair<std::string, std::string>> cells;
    for (int c = 0; c < grid.columncount(); ++c) {
      const std::string id = grid.get_column(c)->ID();
      cells.emplace_back(id, grid.Get_astext(id, row));
    }
    rows.push_back(std::move(cells));
  }
  return rows;
}
void put_cells(O_Grid& grid, const Grid_Cells& rows) {
  // The texts are written without Valid_Cell, so nothing is looked up or priced again and the
  // cells return exactly as saved. Totals outside the grid are not touched; the Restore methods
  // recalculate them afterwards.
  grid.Delete_Rows_data();
  for (const auto& cells : rows) {
    const int row = grid.Get_New_Row();
    for (const auto& [id, text] : cells) grid.Set_astext(id, row, text);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation

TT_DS_CHANGE_INV::TT_DS_CHANGE_INV() = default;

TT_DS_CHANGE_INV::~TT_DS_CHANGE_INV() {
  // The embedded screens go first: their grids name no part of this one.
  F_Ret_Inv = nullptr;
  F_New_Inv = nullptr;
  // F_Ret_Inv and F_New_Inv only point at forms owned by these four slots, so they are nulled
  // first and do not dangle while the forms are destroyed.
  F_Ret_Cash_Inv.reset();
  F_Ret_Credit_Inv.reset();
  F_New_Cash_Inv.reset();
  F_New_Credit_Inv.reset();
}

const O_Form_Handlers& TT_DS_CHANGE_INV::Form_Handlers() const {
  // The lambda runs once, for the first instance, and uses `this` only during that run. The table
  // then serves every instance, so nothing belonging to one object may be stored in it.
  static const O_Form_Handlers table = [this] {
    using F = TT_DS_CHANGE_INV;
    // Starts from the base class's table. The qualified name matters: Form_Handlers is virtual,
    // and a plain call would come back into this method while its static table is still being
    // built.
    O_Form_Handlers t(&this->O_DEForm::Form_Handlers());
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("O_DEFrmProp1Clear", &F::O_DEFrmProp1Clear);
    t.Add("O_DEFrmProp1CloseForm", &F::O_DEFrmProp1CloseForm);
    t.Add("Valid_Key", &F::Valid_Key);
    t.Add("DS_CHANGE_INVSearch_Query_Filter_Event", &F::DS_CHANGE_INVSearch_Query_Filter_Event);
    t.Add("DS_CHANGE_INVValid_Filter_Event", &F::DS_CHANGE_INVValid_Filter_Event);
    t.Add("ORG_INV_TYPEPreValidate", &F::ORG_INV_TYPEPreValidate);
    t.Add("ORG_INV_IDPreValidate", &F::ORG_INV_IDPreValidate);
    t.Add("ORG_INV_TYPEValidate", &F::ORG_INV_TYPEValidate);
    t.Add("ORG_INV_TYPEChangeValue", &F::ORG_INV_TYPEChangeValue);
    t.Add("ORG_INV_IDValidate", &F::ORG_INV_IDValidate);
    t.Add("ORG_INV_IDValid_Filter_Event", &F::ORG_INV_IDValid_Filter_Event);
    t.Add("ORG_INV_IDSearch_Query_Filter_Event", &F::ORG_INV_IDSearch_Query_Filter_Event);
    t.Add("DISTR_IDPreValidate", &F::DISTR_IDPreValidate);
    t.Add("DISTR_IDValidate", &F::DISTR_IDValidate);
    t.Add("DS_SHIPMENTPreValidate", &F::DS_SHIPMENTPreValidate);
    t.Add("DS_SHIPMENTValidate", &F::DS_SHIPMENTValidate);
    t.Add("STORE_IDInitData", &F::STORE_IDInitData);
    t.Add("LOC_IDInitData", &F::LOC_IDInitData);
    t.Add("DOC_DATEInitData", &F::DOC_DATEInitData);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("O_DEFrmProp1After_Save", &F::O_DEFrmProp1After_Save);
    t.Add("O_DEFrmProp1After_Commit", &F::O_DEFrmProp1After_Commit);
    t.Add("O_DEFrmProp1After_Rollback", &F::O_DEFrmProp1After_Rollback);
    t.Add("O_DEFrmProp1After_Delete", &F::O_DEFrmProp1After_Delete);
    return t;
  }();
  return table;
}

void TT_DS_CHANGE_INV::Setsession_id(const std::string& id) {
  O_DEForm::Setsession_id(id);
  // The original invoice's number is checked against the dictionary of its
  // type, before any entry.
  if (!id.empty()) Add_Invoice_Type_Dicts(id);
}

// The parameters and the shift date are set before the base builds the controls, because the
// InitData handlers take their first values from them. The grids and buttons come after, as
// children of the finished form.
void TT_DS_CHANGE_INV::Create(QWidget* owner) {
  const std::string session = Getsession_id();
  ds_Params = Create_SA_Params(session);
  if (ds_Params) ds_Params->Load_Parameters();
  // Without an open shift, or with a shift whose date is blank or all zeros, the shift id is left
  // empty and today's date is used. DOC_DATEInitData then shows that date.
  if (Get_Open_Shift(session, Get_Session_User_Id(session), F_Shift_Id, F_Shift_Date) != 0 ||
      !real_date(F_Shift_Date)) {
    F_Shift_Id.clear();
    F_Shift_Date = Main_Data().Today_Date;
  }
  O_DEForm::Create(owner);
  if (auto* type = dynamic_cast<O_PreComboBox*>(Get_Control("ORG_INV_TYPE"))) {
    // The stored codes CA and CR are compared as plain text throughout this class, so they must
    // stay the same whatever the captions say.
    type->Add_Item("CA", "CA", Utf8_To_Cp1256("فاتورة نقدية"), "Cash Invoice");
    type->Add_Item("CR", "CR", Utf8_To_Cp1256("فاتورة آجلة"), "Credit Invoice");
  }
  // Bound to the cash invoices until the type says otherwise.
  if (O_Control* id = ctrl("ORG_INV_ID")) {
    id->SetDict_ID("AR_CASH_INV");
    id->Load_From_Dict();
  }
  Make_Grids();
  Make_Buttons();
}

// Builds two pages with two grids each: the invoice items on the first, the stock items on the
// second. On each page the issued side sits at top 4 and the returned side at top 154; with a
// height of 146 the first ends at 150, which leaves 4 between them.
void TT_DS_CHANGE_INV::Make_Grids() {
  auto* pages = new O_Page_Form(this);
  pages->setObjectName("PAGES");
  pages->setGeometry(12, 248, 956, 332);
  auto* items_page = new QWidget(pages);
  auto* stock_page = new QWidget(pages);
  pages->addTab(items_page, QString());
  pages->addTab(stock_page, QString());
  items_page->resize(952, 304);
  stock_page->resize(952, 304);
  pages->SetCaptions_A({Utf8_To_Cp1256("أصناف الفاتورة"), Utf8_To_Cp1256("الأصناف الجديدة")});
  pages->SetCaptions_L({"New Inv. and ret. Inv. Items", "New st. and ret. st Items"});
  const T_Control_Mode D = CONTROL_IS_DISPLAYED, H = CONTROL_IS_HIDDEN;

  // Makes either invoice grid. `returned` decides the optional columns and the item check; the
  // other columns are the same on both sides, which lets Put_Rows and Grid_Item_Rows work on
  // either grid.
  const auto item_grid = [&](QWidget* page, const char* name, const char* table, const char* atitle,
                             const char* ltitle, bool returned, int top) {
    auto* grid = new O_Grid(page);
    grid->SetName(name);
    grid->SetTable_Info_Name(table);
    grid->SetRow_Key_Col_Id("ITEM_ID");
    std::vector<Editor_Column> columns = {
        {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", true, D, 34},
        {"ITEM_ID", IS_EDIT, "ITEM_ID", nullptr, "رقم الصنف", "Item Id", true, D, 90},
        {"ITEM_NAME", IS_TEXT_EDIT, "ASHORT", "LSHORT", "وصف الصنف", "Item Name", false, D, 200},
        {"QTY", IS_NUM_EDIT, "QTY", nullptr, "الكمية", "Qty.", true, D, 70},
        {"ST_QTY", IS_NUM_EDIT, "ST_QTY", nullptr, "كمية المخزن", "St. Qty.", true, D, 70},
        {"REST_QTY", IS_NUM_EDIT, "", nullptr, "الباقي", "Rest", false, D, 60},
        {"NET_VALUE", IS_NUM_EDIT, "NET_VALUE", nullptr, "سعر الوحدة", "Net Price", true, D, 80},
        {"NET_TOTAL", IS_NUM_EDIT, "NET_TOTAL", nullptr, "إجمالي السعر", "Total Price", true, D, 90},
        {"TOTAL_ITEM_BP", IS_NUM_EDIT, "", nullptr, "النقاط", "BP", false, D, 70},
        {"TOTAL_ITEM_BV", IS_NUM_EDIT, "", nullptr, "BV", "BV", false, D, 70},
        {"GIFT_TYPE", IS_NUM_EDIT, "GIFT_TYPE", nullptr, "النوع", "Kind", true, D, 45},
        {"PACK_UNITS", IS_NUM_EDIT, "PACK_UNITS", nullptr, "الوحدات", "Pack Units", true, H, 40},
        {"ITEM_BP", IS_NUM_EDIT, "ITEM_BP", nullptr, "BP", "Unit BP", true, H, 40},
        {"ITEM_BV", IS_NUM_EDIT, "ITEM_BV", nullptr, "BV", "Unit BV", true, H, 40},
        {"PRICE", IS_NUM_EDIT, "PRICE", nullptr, "السعر", "Price", true, H, 40},
        {"COST", IS_NUM_EDIT, "COST", nullptr, "التكلفة", "Cost", true, H, 40},
        {"DS_PRIZE_ROW_ID", IS_EDIT, "DS_PRIZE_ROW_ID", nullptr, "الجائزة", "Prize Row", true, H, 40},
    };
    // REL_ID is present in the returned grid, and in the issued one only with F_Gift_Columns. That
    // is why Put_Rows writes it for returns alone and Grid_Item_Rows first asks whether the column
    // exists.
    if (returned || F_Gift_Columns)
      columns.push_back({"REL_ID", IS_EDIT, "REL_ID", nullptr, "الصنف المركب", "Item Set", true, H, 40});
    if (!returned && F_Gift_Columns)
      columns.push_back({"PACKING_ID", IS_EDIT, "PACKING_ID", nullptr, "الهدية", "Gift Item", true, H, 40});
    const char* item_fields[][2] = {{"IT_GRP_ID", "IT_GRP_ID"},   {"DS_ITEM_CATEGORY", "DS_ITEM_CATEGORY"},
                                    {"SHELF_NO", "SHELF_NO"},     {"BIN_LOC", "BIN_LOC"},
                                    {"ITEM_WEIGHT", "ITEM_WEIGHT"}};
    // Item fields kept in hidden columns, with the field's id standing in as caption. ITEM_WEIGHT
    // is read back by Grid_Item_Rows for the weight totals.
    for (const auto& f : item_fields) columns.push_back({f[0], IS_EDIT, f[1], nullptr, f[0], f[0], false, H, 40});
    Add_Editor_Columns(grid, columns);
    for (const char* id : {"ITEM_NAME", "IT_GRP_ID", "DS_ITEM_CATEGORY", "SHELF_NO", "BIN_LOC", "ITEM_WEIGHT"}) {
      O_Column* column = grid->get_column_by_id(id);
      // These columns depend on the item number. Put_Rows does not write them; it sets ITEM_ID and
      // validates the cell, and they follow from the item.
      column->SetMaster_Col_Id("ITEM_ID");
      column->SetExternal_Ctrl(true);
    }
    // The unit values keep the decimals the invoice screens hold them with,
    // so the BP compared and the documents written lose no fraction.
    for (const char* id : {"NET_VALUE", "NET_TOTAL", "TOTAL_ITEM_BP", "TOTAL_ITEM_BV", "ITEM_BP", "ITEM_BV", "PRICE"})
      grid->get_column_by_id(id)->SetDecimals(2);
    // The cost keeps the full scale of Decimal, unlike the two decimals of the price columns
    // above.
    grid->get_column_by_id("COST")->SetDecimals(Decimal::kScale);
    for (const char* id : {"QTY", "ST_QTY", "NET_TOTAL", "TOTAL_ITEM_BP"}) {
      grid->get_column_by_id(id)->SetSummed(kLogicTrue);
      grid->get_column_by_id(id)->SetFooter_Draw(kLogicTrue);
    }
    grid->SetFooter_Draw(kLogicTrue);
    O_Column* item = grid->get_column_by_id("ITEM_ID");
    item->SetDict_ID("ST_ITEM");
    // The handler outlives this call, so `returned` is captured by value; a reference to the
    // parameter would dangle.
    item->SetOn_Valid([this, returned](O_Column* c, int r, T_Logic& ok) {
      if (returned) Inv_Ret_ITEM_ID_Valid(c, r, ok);
      else Inv_Issue_ITEM_ID_Valid(c, r, ok);
    });
    grid->Caption().Assign(Utf8_To_Cp1256(atitle), ltitle);
    grid->Setshow_title(kLogicTrue);
    Place_Editor_Grid(*this, grid, 4, top, 944, 146);
    return grid;
  };
  // Makes either stock grid. These hold a quantity and a cost per item, without prices, BP or a
  // gift type, so Remove_Bag_Rows has to find the bag here by its item number.
  const auto stock_grid = [&](QWidget* page, const char* name, const char* atitle, const char* ltitle, int top) {
    auto* grid = new O_Grid(page);
    grid->SetName(name);
    grid->SetTable_Info_Name(kStock_Table);
    grid->SetRow_Key_Col_Id("ITEM_ID");
    Add_Editor_Columns(grid, {
        {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", true, D, 34},
        {"ITEM_ID", IS_EDIT, "ITEM_ID", nullptr, "رقم الصنف", "Item Id", true, D, 110},
        {"ITEM_NAME", IS_TEXT_EDIT, "ASHORT", "LSHORT", "وصف الصنف", "Item Name", false, D, 360},
        {"QTY", IS_NUM_EDIT, "QTY", nullptr, "الكمية", "Qty.", true, D, 90},
        {"SHELF_NO", IS_EDIT, "SHELF_NO", nullptr, "الرف", "Shelf", false, D, 90},
        {"BIN_LOC", IS_EDIT, "BIN_LOC", nullptr, "الموقع", "Bin", false, D, 90},
        {"PACK_UNITS", IS_NUM_EDIT, "PACK_UNITS", nullptr, "الوحدات", "Pack Units", true, H, 40},
        {"ITEM_COST", IS_NUM_EDIT, "ITEM_COST", nullptr, "التكلفة", "Cost", true, H, 40},
    });
    for (const char* id : {"ITEM_NAME", "SHELF_NO", "BIN_LOC"}) {
      O_Column* column = grid->get_column_by_id(id);
      column->SetMaster_Col_Id("ITEM_ID");
      column->SetExternal_Ctrl(true);
    }
    grid->get_column_by_id("ITEM_COST")->SetDecimals(Decimal::kScale);
    grid->get_column_by_id("QTY")->SetSummed(kLogicTrue);
    grid->get_column_by_id("QTY")->SetFooter_Draw(kLogicTrue);
    grid->SetFooter_Draw(kLogicTrue);
    O_Column* item = grid->get_column_by_id("ITEM_ID");
    item->SetDict_ID("ST_ITEM");
    item->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { Inv_Issue_ITEM_ID_Valid(c, r, ok); });
    grid->Caption().Assign(Utf8_To_Cp1256(atitle), ltitle);
    grid->Setshow_title(kLogicTrue);
    Place_Editor_Grid(*this, grid, 4, top, 944, 146);
    return grid;
  };
  // The four members must be set before the loop below, which tells the returned side from the
  // issued one by comparing grid pointers.
  f_inv_issue = item_grid(items_page, "INV_ISSUE_ITEMS_GRID", kItems_Table, "أصناف الفاتورة المنصرفة",
                          "Inv. Issue Items", false, 4);
  f_inv_ret = item_grid(items_page, "INV_RET_ITEMS_GRID", kRet_Items_Table, "أصناف الفاتورة المرتجعة",
                        "Ret .Inv. Items", true, 154);
  f_st_issue = stock_grid(stock_page, "ST_ISSUE_ITEMS_GRID", "أصناف المخزن المنصرفة", "Stock. Issue Items", 4);
  f_st_ret = stock_grid(stock_page, "ST_RET_ITEMS_GRID", "أصناف المخزن المرتجعة", "Stock. Return Items", 154);
  // Only the program fills the grids: no row is deleted, cleared or loaded
  // from a file, and every row is keyed by its side's type.
  for (O_Grid* grid : {f_inv_issue, f_inv_ret, f_st_issue, f_st_ret}) {
    const bool returned = grid == f_inv_ret || grid == f_st_ret;
    // The key values are read when the event fires, not now, so rows get the invoice type and
    // exchange number that the screen holds at that moment.
    grid->SetKey_Flds_Event([this, returned](O_Flds* flds) {
      flds->Add_Text_Fld("FLAG_TYPE", returned ? Ret_Type() : Org_Type());
      flds->Add_Text_Fld("DS_CHANGE_INV", ctrl_text("DS_CHANGE_INV"));
    });
    // These handlers refuse the user's commands by answering false. The program's own changes use
    // Delete_Rows_data and Force_Delete_Row instead.
    grid->SetBefore_Delete_Row([](int, O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
    grid->SetBefore_Clear_Data([](O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
    grid->Setbefore_load_from_file([](T_Logic& ok) { ok = kLogicFalse; });
    grid->SetAppend(kLogicFalse);
    grid->Set_Delete_Row(kLogicFalse);
    grid->Set_Clear_Grid(kLogicFalse);
    // Done last, once the columns have their dictionary ids.
    for (int i = 0; i < grid->columncount(); ++i) grid->get_column(i)->Load_From_Dict();
  }
  pages->SetLanguage(GetLanguage());
}

// The button names are also used outside this method: Set_Item_Buttons and O_DEFrmProp1StartForm
// look the buttons up by them, so a renamed button has to be renamed there too.
void TT_DS_CHANGE_INV::Make_Buttons() {
  struct Button {
    const char* name;
    const char* arabic;
    const char* latin;
    int left;
    void (TT_DS_CHANGE_INV::*click)(QObject*);
  } const buttons[] = {
      {"Return_Btn", "&إرجاع", "Retur&n", 12, &TT_DS_CHANGE_INV::Return_BtnClick},
      {"New_Btn", "&جديد", "Ne&w", 174, &TT_DS_CHANGE_INV::New_BtnClick},
      {"Shipment_form_Btn", "&شاشة البوليصة", "Shipment Form", 336, &TT_DS_CHANGE_INV::Shipment_form_BtnClick},
  };
  for (const Button& b : buttons) {
    auto* button = new O_UserBtn(this);
    button->SetName(b.name);
    button->SetBtn_Id(b.name);
    button->Caption().Assign(Utf8_To_Cp1256(b.arabic), b.latin);
    button->setGeometry(b.left, 704, 150, 28);
    button->SetFlat(false);
    button->SetLanguage(GetLanguage());
    // Copied out of the table because the handler runs after `buttons` has gone out of scope.
    const auto click = b.click;
    button->SetOnClick([this, click](QObject* sender) { (this->*click)(sender); });
  }
}

// ---------------------------------------------------------------------------
// Small helpers

O_Control* TT_DS_CHANGE_INV::ctrl(const char* name) { return dynamic_cast<O_Control*>(Get_Control(name)); }

// A missing control, an empty one and one showing a null value all read as an empty text, so
// callers need a single empty() test.
std::string TT_DS_CHANGE_INV::ctrl_text(const char* name) {
  O_Control* c = ctrl(name);
  const std::string text = c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
  // An empty code shows as its format's zeros.
  return Is_Null_Value(text) ? std::string() : text;
}

void TT_DS_CHANGE_INV::set_num(const char* name, Decimal value) {
  if (O_Control* c = ctrl(name)) c->SetAsNum(Dec2Num(value));
}

std::string TT_DS_CHANGE_INV::param(const char* name) {
  return ds_Params ? Trim_Text(ds_Params->Param_Text(name)) : std::string();
}

// An empty type counts as cash, so the result is not empty and the cash rules apply until a type
// is chosen.
std::string TT_DS_CHANGE_INV::Org_Type() {
  const std::string type = ctrl_text("ORG_INV_TYPE");
  return type.empty() ? "CA" : type;
}

void TT_DS_CHANGE_INV::Set_Item_Buttons(bool on) {
  for (const char* name : {"Return_Btn", "New_Btn"})
    if (QWidget* button = findChild<QWidget*>(name)) button->setEnabled(on);
}

// Tells whether lines of the chosen invoice have already been taken into the grids. While they
// have, the type and the number may not change, since the rows would then belong to a different
// invoice. The null test covers calls made before Make_Grids.
bool TT_DS_CHANGE_INV::Item_Grids_Have_Rows() {
  for (O_Grid* grid : {f_inv_issue, f_inv_ret})
    for (int row = 1; grid != nullptr && row <= grid->Row_Count(); ++row)
      if (grid->Empty_Row(row) != kLogicTrue) return true;
  return false;
}

// A cash exchange belongs to the cash shipment screen and any other type to the ordinary shipment
// screen, so the answer changes with ORG_INV_TYPE.
std::string TT_DS_CHANGE_INV::Opener_Form_Id() {
  return Org_Type() == "CA" ? kCash_Shipment_Screen_Id : kShipment_Screen_Id;
}

// ---------------------------------------------------------------------------
// Start, clear, close

void TT_DS_CHANGE_INV::O_DEFrmProp1StartForm(QObject*) {
  // The button leads back to an open shipment screen, so it is shown only when that screen is open
  // as this one starts.
  if (QWidget* button = findChild<QWidget*>("Shipment_form_Btn"))
    button->setVisible(Find_Open_O_Form(Opener_Form_Id()) != nullptr);
  // With this parameter set to 1 the user's permissions are taken away and the data entry buttons
  // are switched off.
  if (param("DS_NO_OP_EXCHANGE") == "1") {
    Perm().Set_no_Permission();
    Set_Data_Entry_Buttons(kLogicFalse);
  }
  if (auto* status = dynamic_cast<O_PreComboBox*>(Get_Control("SHIPMENT_STATUS"))) Fill_Ship_Status_Combo(*status);
}

void TT_DS_CHANGE_INV::O_DEFrmProp1Clear(QObject*) {
  Clear_Inv_Forms();
  // Forgotten together with the lock. ORG_INV_IDValidate skips a number equal to f_last_org_id, so
  // without this line the same invoice could be entered again after a clear and be used without a
  // lock.
  f_last_org_id.clear();
  vdo::Unlock_Form_Recs(Getsession_id(), Rec_Lock_Name(*this));
}

// A screen closed without a save or a clear lets go of its invoice here, so that other screens can
// use it.
void TT_DS_CHANGE_INV::O_DEFrmProp1CloseForm(QObject*) { vdo::Unlock_Form_Recs(Getsession_id(), Rec_Lock_Name(*this)); }

void TT_DS_CHANGE_INV::STORE_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(param("DEF_ST"));
}

void TT_DS_CHANGE_INV::LOC_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(param("DEF_SL_LOC"));
}

void TT_DS_CHANGE_INV::DOC_DATEInitData(O_PreControl* Sender) {
  // The date offered is the open shift's, which can differ from today's.
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsDate(F_Shift_Date);
}

// ---------------------------------------------------------------------------
// The exchange's number

void TT_DS_CHANGE_INV::Valid_Key(O_PreControl* Sender, T_Logic& OK) {
  auto* key = dynamic_cast<O_Control*>(Sender);
  if (key == nullptr) return;
  // Switched on for every number and off again below when the exchange exists, so moving from a
  // stored exchange to a new number makes the buttons usable again.
  Set_Item_Buttons(true);
  OK = Execute_Error(Valid_Id(key));
  // A refused number stops here, and so does a new one; what follows applies to a stored exchange.
  if (OK != kLogicTrue || RecExist() != kLogicTrue) return;
  // A stored exchange is shown, never changed; deleted only before its
  // shipment's packages are counted.
  Set_Button_Status("SYS_BTN_MODIFY", kLogicFalse);
  Set_Item_Buttons(false);
  const std::string shipment = ctrl_text("DS_SHIPMENT");
  if (!shipment.empty() && !Shipment_Not_Counted(Getsession_id(), shipment))
    Set_Button_Status("SYS_BTN_DELETE", kLogicFalse);
  // REST_QTY and the BP and BV totals have no table field behind their columns, so a stored
  // exchange comes back without them and they are worked out again from the loaded rows.
  Sum_New_Grid_Totals();
  Sum_Ret_Grid_Totals();
}

void TT_DS_CHANGE_INV::DS_CHANGE_INVSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  // The name after ## must match the field added to Flds on the next line, which carries the
  // distributor's number.
  control->SetSQL_Where("A.DISTR_ID = ##CI_DISTR_ID");
  Flds.Add_Text_Fld("CI_DISTR_ID", ctrl_text("DISTR_ID"));
}

// ---------------------------------------------------------------------------
// Type, invoice, distributor and shipment

void TT_DS_CHANGE_INV::ORG_INV_TYPEPreValidate(O_PreControl*, T_Logic& OK) {
  // Refuses entry for a stored exchange, and for a new one once lines have been taken. Otherwise
  // OK is left alone.
  if (RecExist() == kLogicTrue || Item_Grids_Have_Rows()) OK = kLogicFalse;
}

void TT_DS_CHANGE_INV::ORG_INV_IDPreValidate(O_PreControl*, T_Logic& OK) {
  if (RecExist() == kLogicTrue || Item_Grids_Have_Rows()) OK = kLogicFalse;
}

void TT_DS_CHANGE_INV::ORG_INV_TYPEValidate(O_PreControl*, T_Logic& OK) {
  // A credit exchange needs its shipment first, so Preset_From_Opener puts the shipment in before
  // it checks the type.
  if (TD_E_ABS_INV::Is_credit_Invoice(Org_Type()) == kLogicTrue && ctrl_text("DS_SHIPMENT").empty())
    OK = Execute_Error(kDS_No_Shipment_No);
}

void TT_DS_CHANGE_INV::ORG_INV_TYPEChangeValue(O_PreControl*) {
  O_Control* id = ctrl("ORG_INV_ID");
  if (id == nullptr) return;
  // The entered number is kept aside while the control is bound to the other dictionary, and is
  // put back afterwards.
  const std::string text = id->GetAsText();
  id->SetDict_ID(Org_Type() == "CR" ? "AR_CREDIT_INV" : "AR_CASH_INV");
  id->Load_From_Dict();
  id->SetAsText(text);
  // A cash exchange may be saved without a shipment; for a credit one SetSave_Empty is turned off.
  if (O_Control* shipment = ctrl("DS_SHIPMENT")) shipment->SetSave_Empty(Org_Type() != "CR");
}

void TT_DS_CHANGE_INV::ORG_INV_IDValid_Filter_Event(O_PreControl* Sender) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  // SQL text: the distributor goes in as an escaped literal.
  std::string filter = "DISTR_ID = " + Sql_Literal(ctrl_text("DISTR_ID"));
  // The prefix condition is optional: when it is empty, the distributor alone limits the invoices.
  // The search handler below builds the same pair of conditions, so what the list offers is also
  // accepted when typed.
  if (const std::string prefix = ICode_Prefix_Filter("A.DOC_ID"); !prefix.empty()) filter += " And " + prefix;
  control->SetValid_Filter(filter);
}

void TT_DS_CHANGE_INV::ORG_INV_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  std::string where = "A.DISTR_ID = ##CI_DISTR_ID";
  Flds.Add_Text_Fld("CI_DISTR_ID", ctrl_text("DISTR_ID"));
  if (const std::string prefix = ICode_Prefix_Filter("A.DOC_ID"); !prefix.empty()) where += " And " + prefix;
  control->SetSQL_Where(where);
}

// Accepts the original invoice and prepares both embedded screens from it. The steps go from
// checks to the lock to the filling, so a refused number leaves this screen holding no lock and
// with no details filled in.
void TT_DS_CHANGE_INV::ORG_INV_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* id = dynamic_cast<O_Control*>(Sender);
  if (id == nullptr) return;
  // A credit invoice is exchanged only inside its shipment.
  if (TD_E_ABS_INV::Is_credit_Invoice(Org_Type()) == kLogicTrue && ctrl_text("DS_SHIPMENT").empty()) {
    OK = Execute_Error(kDS_No_Shipment_No);
    return;
  }
  const std::string org_id = ctrl_text("ORG_INV_ID");
  // Leaving the field with the same number changes nothing. Going on would clear the embedded
  // screens and lose lines the user has already confirmed.
  if (org_id == f_last_org_id) return;
  // The invoice held so far is let go before another is looked at.
  vdo::Unlock_Form_Recs(Getsession_id(), Rec_Lock_Name(*this));
  f_last_org_id.clear();
  // The distributor's invoice with the station's prefix (validity filter).
  O_Flds record;
  OK = Execute_Error(Valid_Foreign_Id(id, kLogicTrue, &record));
  if (OK != kLogicTrue) return;
  // An emptied number is allowed. The old lock is gone by now, and the embedded screens are
  // cleared because they still hold the previous invoice.
  if (org_id.empty()) {
    Clear_Inv_Forms();
    return;
  }
  // Tested before the lock is taken, so an invoice refused here is not held.
  if (const int rc = Check_Shipping_Amount_Inv(org_id); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  // Held by another screen: refused before anything is taken.
  const std::string dict = id->GetDict_ID();
  if (const int rc = vdo::Check_Rec_In_Use(Getsession_id(), dict, org_id, kLogicFalse); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  // Locked under Rec_Lock_Name, the same name the clear, close and number-change steps pass to
  // Unlock_Form_Recs; a different name would leave the lock behind.
  if (const int rc = vdo::Lock_Rec(Getsession_id(), GetOwner_Module_Id(), dict, Rec_Lock_Name(*this), org_id);
      rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  // Remembered only once the lock is held, so a refused number that is entered again goes through
  // all the checks again.
  f_last_org_id = org_id;
  Fill_Related_Controls(id, &record);
  if (O_Control* shipment = ctrl("INV_DS_SHIPMENT"); shipment != nullptr && !ctrl_text("INV_DS_SHIPMENT").empty()) {
    O_Flds ship_row;
    // This lookup only supplies details of the original's shipment. If it fails, the details are
    // left unfilled and the invoice is still accepted.
    if (Valid_Foreign_Id(shipment, kLogicFalse, &ship_row) == 0) Fill_Related_Controls(shipment, &ship_row);
  }
  // Offers are counted on the original's offer date, else on its date.
  if (O_Control* offer = ctrl("ORG_OFFER_CALC_DATE"); offer != nullptr && !real_date(offer->GetAsDate()))
    offer->SetAsDate(ctrl("ORG_DOC_DATE")->GetAsDate());
  if (ctrl_text("STORE_ID").empty())
    if (O_Control* store = ctrl("STORE_ID")) store->SetAsText(param("DEF_ST"));
  // The invoice's distributor first: the embedded screens take it from here.
  if (O_Control* distr = ctrl("DISTR_ID"); distr != nullptr && !Trim_Text(record.get_text("DISTR_ID")).empty()) {
    distr->SetAsText(Trim_Text(record.get_text("DISTR_ID")));
    O_Flds distr_row;
    if (Valid_Foreign_Id(distr, kLogicTrue, &distr_row) == 0) Fill_Related_Controls(distr, &distr_row);
  }
  // Has to come before the two Prepare calls: it also nulls F_Ret_Inv and F_New_Inv and drops the
  // saved lines, which those calls then set.
  Clear_Inv_Forms();
  Prepare_Ret_Inv_Form();
  Prepare_New_Inv_Form();
}

int TT_DS_CHANGE_INV::Check_Shipping_Amount_Inv(const std::string& inv_id) {
  // Cash invoices are not subject to this check.
  if (Org_Type() != "CR") return 0;
  return Check_Not_Expense_Invoice(Getsession_id(), inv_id);
}

void TT_DS_CHANGE_INV::DISTR_IDPreValidate(O_PreControl*, T_Logic& OK) {
  // The distributor is fixed while an original invoice is entered, because that invoice was looked
  // up for this distributor. Emptying the invoice number frees it again.
  if (!ctrl_text("ORG_INV_ID").empty()) OK = kLogicFalse;
}

void TT_DS_CHANGE_INV::DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* distr = dynamic_cast<O_Control*>(Sender);
  if (distr == nullptr) return;
  O_Flds row;
  OK = Execute_Error(Valid_Foreign_Id(distr, kLogicTrue, &row));
  if (OK == kLogicTrue) Fill_Related_Controls(distr, &row);
}

void TT_DS_CHANGE_INV::DS_SHIPMENTPreValidate(O_PreControl*, T_Logic& OK) {
  // Keeps the user from entering a shipment for a cash exchange. Preset_From_Opener goes around
  // this by setting the text and calling DS_SHIPMENTValidate itself.
  if (Org_Type() == "CA") OK = kLogicFalse;
}

void TT_DS_CHANGE_INV::DS_SHIPMENTValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* shipment = dynamic_cast<O_Control*>(Sender);
  if (shipment == nullptr) return;
  O_Flds row;
  OK = Execute_Error(Valid_Foreign_Id(shipment, kLogicTrue, &row));
  if (OK == kLogicTrue) Fill_Related_Controls(shipment, &row);
}

// Fills the header for a shipment screen that opens an exchange. Each value is validated before
// the next is set, and the first refusal ends the chain and is returned. The type comes last
// because its check needs the shipment: with CR and no shipment the answer is a refusal. An empty
// store, company, place or location is skipped and keeps its default.
T_Logic TT_DS_CHANGE_INV::Preset_From_Opener(const std::string& store, const std::string& distr,
                                             const std::string& shipment, const std::string& comp,
                                             const std::string& place, const std::string& loc,
                                             const std::string& org_type) {
  // Sets a control and validates it as if the user had entered it. A control missing from the form
  // counts as a refusal.
  const auto put = [this](const char* name, const std::string& value) {
    O_Control* c = ctrl(name);
    if (c == nullptr) return kLogicFalse;
    c->SetAsText(value);
    return c->DoValidate();
  };
  T_Logic ok = kLogicTrue;
  if (ok == kLogicTrue && !store.empty()) ok = put("STORE_ID", store);
  if (ok == kLogicTrue && ctrl_text("DISTR_ID").empty()) ok = put("DISTR_ID", distr);
  if (ok == kLogicTrue) {
    // The shipment is the opener's, whatever the type allows the user.
    O_Control* c = ctrl("DS_SHIPMENT");
    if (c != nullptr) {
      c->SetAsText(shipment);
      T_Logic shown = kLogicTrue;
      // An empty shipment is accepted here without a lookup; whether it is allowed is decided by
      // the type check at the end.
      if (!Trim_Text(shipment).empty()) DS_SHIPMENTValidate(c, shown);
      ok = shown;
    }
  }
  if (ok == kLogicTrue && !comp.empty()) ok = put("DS_SHIPMENT_COMP", comp);
  if (ok == kLogicTrue && !place.empty()) ok = put("DS_SHIPMENT_PLACE", place);
  if (ok == kLogicTrue && !loc.empty()) ok = put("LOC_ID", loc);
  if (ok != kLogicTrue) return ok;
  O_Control* type = ctrl("ORG_INV_TYPE");
  if (type == nullptr) return kLogicFalse;
  type->SetAsText(org_type);
  // Called directly so that the invoice number is bound to the dictionary of the type just set.
  // The type control is then disabled, as the type is the opener's choice.
  ORG_INV_TYPEChangeValue(type);
  type->Disable_Org_Ctrl();
  T_Logic valid = kLogicTrue;
  ORG_INV_TYPEValidate(type, valid);
  return valid;
}

void TT_DS_CHANGE_INV::Shipment_form_BtnClick(QObject*) {
  if (O_Form* opener = Find_Open_O_Form(Opener_Form_Id())) opener->Show_Form(kLogicFalse, kLogicFalse);
}

// ---------------------------------------------------------------------------
// The embedded screens

template <class Screen>
Screen* TT_DS_CHANGE_INV::Make_Inv_Form(std::unique_ptr<Screen>& slot, const char* class_name, const char* id) {
  // Each screen is created on first use and then kept. Clear_Inv_Forms empties it but does not
  // destroy it, so later invoices reuse the same form.
  if (slot) return slot.get();
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form(class_name, nullptr, Getsession_id());
  // `made` owns the form until the cast has succeeded. If the registered class is not a Screen,
  // null is returned and `made` destroys the form; otherwise ownership passes to the slot.
  auto* form = dynamic_cast<Screen*>(made.get());
  if (form == nullptr) return nullptr;
  made.release();
  slot.reset(form);
  // The exchange flag, the module and the permissions are in place before Start_Form, so the
  // screen already has them when it starts.
  form->IS_CHANGE_Inv = kLogicTrue;
  form->SetConfirm_Flag_Data_Changed(kLogicFalse);
  form->SetOwner_Module_Id(GetOwner_Module_Id());
  form->Perm().Set_Full_Permission();
  form->Start_Form(form);
  // The slot owns the form, so closing must not free it as well.
  form->F_release_On_Close = false;
  // Its id; the component name carries "_1" after it.
  form->SetName(id);
  form->setObjectName(form->objectName() + "_1");
  // Closing the shown screen ends its modal show; it stays alive.
  form->SetOnClose([form](QObject*, T_Close_Action& action) {
    action = caHide;
    // Ends the modal show and says nothing about the outcome; Show_Inv_Form reads CHANGE_Inv_Ok
    // for that.
    form->Set_Modal_Result(1);
  });
  form->Set_Lang(GetLanguage());
  return form;
}

// In this and the next three getters the class name must be registered for the type of the slot,
// or Make_Inv_Form returns null.
TD_E_RC_INV* TT_DS_CHANGE_INV::Get_Ret_Cash_Inv() {
  return Make_Inv_Form(F_Ret_Cash_Inv, "TD_E_RC_INV", "Ret_Cash_Inv");
}
TD_E_RT_INV* TT_DS_CHANGE_INV::Get_Ret_Credit_Inv() {
  return Make_Inv_Form(F_Ret_Credit_Inv, "TD_E_RT_INV", "Ret_Credit_Inv");
}
TD_E_CA_INV* TT_DS_CHANGE_INV::Get_New_Cash_Inv() {
  return Make_Inv_Form(F_New_Cash_Inv, "TD_E_CA_INV", "New_Cash_Inv");
}
TD_E_CR_INV* TT_DS_CHANGE_INV::Get_New_Credit_Inv() {
  return Make_Inv_Form(F_New_Credit_Inv, "TD_E_CR_INV", "New_Credit_Inv");
}

void TT_DS_CHANGE_INV::Clear_Inv_Forms() {
  // Slots not used yet are null and are skipped. The list's type is spelled out because the four
  // pointers have different classes and need their common base.
  for (TD_E_ABS_INV* form : std::initializer_list<TD_E_ABS_INV*>{F_Ret_Cash_Inv.get(), F_Ret_Credit_Inv.get(),
                                                                 F_New_Cash_Inv.get(), F_New_Credit_Inv.get()})
    if (form != nullptr) form->Do_Clear_Form(nullptr);
  F_Ret_Inv = nullptr;
  F_New_Inv = nullptr;
  // An empty record names no form, so a Restore call finds no match and leaves the lines alone.
  f_ret_saved = Saved_Lines();
  f_new_saved = Saved_Lines();
}

void TT_DS_CHANGE_INV::Prepare_Ret_Inv_Form() {
  // The casts give both branches one type; the two screens are different classes with this common
  // base.
  TD_E_Abs_Ret_Inv* form = Org_Type() == "CA" ? static_cast<TD_E_Abs_Ret_Inv*>(Get_Ret_Cash_Inv())
                                              : static_cast<TD_E_Abs_Ret_Inv*>(Get_Ret_Credit_Inv());
  F_Ret_Inv = form;
  if (form == nullptr) return;
  form->Set_Lang(GetLanguage());
  form->CHANGE_Inv_Ok = kLogicFalse;
  const auto put = [form](const char* name, const std::string& value, bool validate) {
    auto* c = dynamic_cast<O_Control*>(form->Get_Control(name));
    if (c == nullptr) return;
    c->SetAsText(value);
    if (validate) c->DoValidate();
  };
  // A stored exchange loads its return invoice by number. A new one builds the return from the
  // original invoice, which takes the steps below in their order.
  if (RecExist() == kLogicTrue) {
    put("DOC_ID", ctrl_text("INV_RET_INV_ID"), true);
  } else {
    const std::string date = ctrl("DOC_DATE")->GetAsDate();
    form->F_Change_Date = date;
    if (auto* c = dynamic_cast<O_Control*>(form->Get_Control("DOC_DATE"))) c->SetAsDate(date);
    if (auto* c = dynamic_cast<O_Control*>(form->Get_Control("OFFER_CALC_DATE")))
      c->SetAsDate(ctrl("ORG_OFFER_CALC_DATE")->GetAsDate());
    // Comes after the dates, since the offers depend on the offer date, and before the distributor
    // and the invoice are validated.
    form->Load_Offers();
    put("DISTR_ID", ctrl_text("DISTR_ID"), true);
    // Set before ORG_INV_ID is validated, so the screen knows whether the number is a cash or a
    // credit invoice's when it looks it up.
    form->F_Org_Inv_Type = Org_Type();
    put("ORG_INV_ID", ctrl_text("ORG_INV_ID"), true);
  }
  // The lines as the return screen offers them (every line marked): a
  // Cancel before the first confirmation comes back to them.
  if (O_Grid* grid = form->Voucher_Grid()) f_ret_saved = {form, grid_cells(*grid)};
}

// Prepares the new invoice on the original's dates, so its offers start from those the original
// was made under. Hand_New_Inv_Form later puts the exchange's date in both date controls, each
// time the screen is shown.
void TT_DS_CHANGE_INV::Prepare_New_Inv_Form() {
  TD_E_ABS_INV* form = Org_Type() == "CA" ? static_cast<TD_E_ABS_INV*>(Get_New_Cash_Inv())
                                          : static_cast<TD_E_ABS_INV*>(Get_New_Credit_Inv());
  F_New_Inv = form;
  if (form == nullptr) return;
  form->Do_Clear_Form(nullptr);
  form->Set_Lang(GetLanguage());
  if (const std::string new_id = ctrl_text("NEW_INV_ID"); !new_id.empty())
    if (auto* c = dynamic_cast<O_Control*>(form->Get_Control("DOC_ID"))) {
      c->SetAsText(new_id);
      c->DoValidate();
    }
  if (auto* c = dynamic_cast<O_Control*>(form->Get_Control("DOC_DATE"))) c->SetAsDate(ctrl("ORG_DOC_DATE")->GetAsDate());
  if (auto* c = dynamic_cast<O_Control*>(form->Get_Control("OFFER_CALC_DATE")))
    c->SetAsDate(ctrl("ORG_OFFER_CALC_DATE")->GetAsDate());
  form->Load_Offers();
  if (auto* c = dynamic_cast<O_Control*>(form->Get_Control("DISTR_ID"))) {
    c->SetAsText(ctrl_text("DISTR_ID"));
    c->DoValidate();
  }
  Load_Org_Inv_Disc_Ratio();
  // The starting lines are saved so that a Cancel before the first confirmation has something to
  // return to.
  if (O_Grid* grid = form->Voucher_Grid()) f_new_saved = {form, grid_cells(*grid)};
}

// Shows the highest discount ratio among the original's lines: lines with 0, 10 and 5 give 10. If
// the read fails or finds nothing, the default value is shown, so no ratio from a previous invoice
// stays behind.
void TT_DS_CHANGE_INV::Load_Org_Inv_Disc_Ratio() {
  O_Query query;
  Decimal ratio;
  if (Open_Bound(query, Getsession_id(),
                 {"SELECT MAX(A.DISC_RAT) As DISC_RATIO", "From &SA_Invoices_Items_Tbl A",
                  "Where A.DOC_TYPE = :DOC_TYPE", "And A.DOC_ID = :DOC_ID"},
                 {{"DOC_TYPE", Org_Type()}, {"DOC_ID", ctrl_text("ORG_INV_ID")}}) == 0 &&
      !query.Eof())
    ratio = dec_of(query.AsText("DISC_RATIO"));
  set_num("ORG_INV_DISC_RATIO", ratio);
}

// Copies the header into the return screen each time it is shown, since the date, the offer date
// or the shipment may have been changed here since the last time.
void TT_DS_CHANGE_INV::Hand_Ret_Inv_Form(TD_E_Abs_Ret_Inv& form) {
  form.Set_Lang(GetLanguage());
  const std::string date = ctrl("DOC_DATE")->GetAsDate();
  form.F_Change_Date = date;
  if (auto* c = dynamic_cast<O_Control*>(form.Get_Control("DOC_DATE"))) c->SetAsDate(date);
  if (auto* c = dynamic_cast<O_Control*>(form.Get_Control("OFFER_CALC_DATE")))
    c->SetAsDate(ctrl("ORG_OFFER_CALC_DATE")->GetAsDate());
  form.Load_Offers();
  if (auto* c = dynamic_cast<O_Control*>(form.Get_Control("DISTR_ID"))) {
    c->SetAsText(ctrl_text("DISTR_ID"));
    c->DoValidate();
  }
  form.F_Org_Inv_Type = Org_Type();
  // Set without DoValidate, unlike in Prepare_Ret_Inv_Form. The lines are already there with the
  // user's marks, and this is not the place to load them anew.
  if (auto* c = dynamic_cast<O_Control*>(form.Get_Control("ORG_INV_ID"))) c->SetAsText(ctrl_text("ORG_INV_ID"));
  for (const char* name : {"DS_SHIPMENT", "DS_SHIPMENT_PLACE", "DS_SHIPMENT_COMP"})
    if (auto* c = dynamic_cast<O_Control*>(form.Get_Control(name))) c->SetAsText(ctrl_text(name));
}

// Hands the current header to the new-invoice screen before it is shown. The lines entered earlier
// stay in it, so the user can go on from the last confirmation.
void TT_DS_CHANGE_INV::Hand_New_Inv_Form(TD_E_ABS_INV& form) {
  const std::string date = ctrl("DOC_DATE")->GetAsDate();
  for (const char* name : {"DOC_DATE", "OFFER_CALC_DATE"})
    if (auto* c = dynamic_cast<O_Control*>(form.Get_Control(name))) c->SetAsDate(date);
  if (auto* c = dynamic_cast<O_Control*>(form.Get_Control("DISTR_ID"))) {
    c->SetAsText(ctrl_text("DISTR_ID"));
    c->DoValidate();
  }
  for (const char* name : {"DS_SHIPMENT", "DS_SHIPMENT_PLACE", "DS_SHIPMENT_COMP"})
    if (auto* c = dynamic_cast<O_Control*>(form.Get_Control(name))) c->SetAsText(ctrl_text(name));
  form.Set_Lang(GetLanguage());
}

bool TT_DS_CHANGE_INV::Show_Inv_Form(TD_E_ABS_INV& form) {
  // Reset before each show. Otherwise the flag of an earlier confirmation would make a later
  // Cancel look like an OK.
  form.CHANGE_Inv_Ok = kLogicFalse;
  // While the screen is embedded it must not save or clear itself: its lines are only taken over
  // by this one. Both settings are put back after the show.
  form.Set_Data_Entry_Buttons(kLogicFalse);
  form.Hide_Button("SYS_BTN_CLEAR_FORM");
  // A modal show, so the lines below run after the user has closed the screen.
  form.Show_Form(kLogicFalse, kLogicTrue);
  form.hide();
  form.Set_Data_Entry_Buttons(kLogicTrue);
  form.Show_Button("SYS_BTN_CLEAR_FORM");
  return form.CHANGE_Inv_Ok == kLogicTrue;
}

void TT_DS_CHANGE_INV::Return_BtnClick(QObject*) {
  if (ctrl_text("ORG_INV_ID").empty() || F_Ret_Inv == nullptr) return;
  Hand_Ret_Inv_Form(*F_Ret_Inv);
  if (Show_Inv_Form(*F_Ret_Inv)) {
    Fill_Return_Grids();
    // The confirmed lines become the new restore point, so a later Cancel returns to this
    // confirmation and not to the first offer.
    f_ret_saved = {F_Ret_Inv, grid_cells(*F_Ret_Inv->Voucher_Grid())};
  } else {
    Restore_Ret_Inv_Form();
  }
}

void TT_DS_CHANGE_INV::New_BtnClick(QObject*) {
  if (ctrl_text("ORG_INV_ID").empty() || F_New_Inv == nullptr) return;
  Hand_New_Inv_Form(*F_New_Inv);
  if (Show_Inv_Form(*F_New_Inv)) {
    Fill_New_Grids();
    // The voucher may still hold the bag line of an earlier confirmation, which Fill_New_Grids has
    // just copied. It is removed and worked out again, or bags would pile up with each OK. The
    // lines are saved last so that they include the new bag line.
    Remove_Bag_Rows();
    Add_Bag_Items();
    f_new_saved = {F_New_Inv, grid_cells(*F_New_Inv->Voucher_Grid())};
  } else {
    Restore_New_Inv_Form();
  }
}

void TT_DS_CHANGE_INV::Restore_Ret_Inv_Form() {
  const Saved_Lines& saved = f_ret_saved;
  // The saved lines belong to one form. If the other kind of screen is now in use, or nothing was
  // saved, they are not written.
  if (F_Ret_Inv == nullptr || saved.form != F_Ret_Inv || F_Ret_Inv->Voucher_Grid() == nullptr) return;
  put_cells(*F_Ret_Inv->Voucher_Grid(), saved.rows);
  // put_cells writes plain texts and recalculates nothing, so the totals are brought back in line
  // with the restored rows here.
  F_Ret_Inv->Calc_BP_Totals();
  F_Ret_Inv->Calc_Items_Totals();
}

void TT_DS_CHANGE_INV::Restore_New_Inv_Form() {
  const Saved_Lines& saved = f_new_saved;
  if (F_New_Inv == nullptr || saved.form != F_New_Inv || F_New_Inv->Voucher_Grid() == nullptr) return;
  put_cells(*F_New_Inv->Voucher_Grid(), saved.rows);
  F_New_Inv->Calc_Items_Totals();
}

// ---------------------------------------------------------------------------
// Filling the grids

std::vector<Change_Inv_Line> TT_DS_CHANGE_INV::Inv_Lines(TD_E_ABS_INV& form, bool returns) {
  // Translates the voucher grid's columns into lines that do not depend on the screen. The names
  // differ between the two: NET_PRICE becomes net_value, TOTAL_PRICE becomes net_total and
  // ITEMSET_ROW_COL becomes rel_id. Empty rows are skipped, and a form without a voucher grid
  // gives no lines.
  std::vector<Change_Inv_Line> lines;
  O_Grid* grid = form.Voucher_Grid();
  for (int row = 1; grid != nullptr && row <= grid->Row_Count(); ++row) {
    if (grid->Empty_Row(row) == kLogicTrue) continue;
    Change_Inv_Line line;
    line.item_id = Trim_Text(grid->Get_astext("ITEM_ID", row));
    line.gift_type = cell_int(*grid, "GIFT_TYPE", row);
    line.gift = form.Is_Gift_Row(row) == kLogicTrue;
    // `returns` is tested first, so RETURN_ROW is not read from a new invoice's grid, and no line
    // of it is marked.
    line.marked = returns && Trim_Text(grid->Get_astext("RETURN_ROW", row)) == "1";
    line.qty = cell_dec(*grid, "QTY", row);
    line.st_qty = cell_dec(*grid, "ST_QTY", row);
    line.price = cell_dec(*grid, "UNIT_PRICE", row);
    line.net_value = cell_dec(*grid, "NET_PRICE", row);
    line.net_total = cell_dec(*grid, "TOTAL_PRICE", row);
    line.item_bp = cell_dec(*grid, "ITEM_BP", row);
    line.item_bv = cell_dec(*grid, "ITEM_BV", row);
    line.cost = cell_dec(*grid, "ITEM_COST", row);
    line.item_weight = cell_dec(*grid, "ITEM_WEIGHT", row);
    line.prize_row_id = Trim_Text(grid->Get_astext("DS_PRIZE_ROW_ID", row));
    line.rel_id = Trim_Text(grid->Get_astext("ITEMSET_ROW_COL", row));
    lines.push_back(line);
  }
  return lines;
}

// Replaces the contents of one side's two grids. Both are emptied first, so empty lists leave
// empty grids and nothing remains of an earlier confirmation.
void TT_DS_CHANGE_INV::Put_Rows(O_Grid& items, O_Grid& stock, const std::vector<Change_Item_Row>& rows,
                                const std::vector<Change_Stock_Row>& stock_rows) {
  items.Delete_Rows_data();
  stock.Delete_Rows_data();
  // The side is known from the grid's address; it decides whether REL_ID is written.
  const bool returned = &items == f_inv_ret;
  for (const Change_Item_Row& r : rows) {
    const int row = items.Get_New_Row();
    items.Set_astext("ITEM_ID", row, r.item_id);
    // Validated before the other cells are written, so that the values confirmed in the invoice
    // screen go in last and stand.
    items.Valid_Cell("ITEM_ID", row);
    items.Set_astext("QTY", row, Dec2Text(r.qty));
    items.Set_astext("ST_QTY", row, Dec2Text(r.st_qty));
    items.Set_astext("REST_QTY", row, Dec2Text(r.rest_qty));
    // The quantities are written with a pack of one unit, in both the invoice and the stock grid.
    items.Set_astext("PACK_UNITS", row, "1");
    items.Set_astext("PRICE", row, Dec2Text(r.price));
    items.Set_astext("NET_VALUE", row, Dec2Text(r.net_value));
    items.Set_astext("NET_TOTAL", row, Dec2Text(r.net_total));
    items.Set_astext("ITEM_BP", row, Dec2Text(r.item_bp));
    items.Set_astext("ITEM_BV", row, Dec2Text(r.item_bv));
    items.Set_astext("TOTAL_ITEM_BP", row, Dec2Text(r.total_bp));
    items.Set_astext("TOTAL_ITEM_BV", row, Dec2Text(r.total_bv));
    items.Set_astext("COST", row, Dec2Text(r.cost));
    items.Set_astext("GIFT_TYPE", row, std::to_string(r.gift_type));
    items.Set_astext("DS_PRIZE_ROW_ID", row, r.prize_row_id);
    if (returned) items.Set_astext("REL_ID", row, r.rel_id);
  }
  for (const Change_Stock_Row& s : stock_rows) {
    const int row = stock.Get_New_Row();
    stock.Set_astext("ITEM_ID", row, s.item_id);
    stock.Valid_Cell("ITEM_ID", row);
    stock.Set_astext("QTY", row, Dec2Text(s.qty));
    stock.Set_astext("PACK_UNITS", row, "1");
    stock.Set_astext("ITEM_COST", row, Dec2Text(s.item_cost));
  }
}

void TT_DS_CHANGE_INV::Fill_Return_Grids() {
  if (F_Ret_Inv == nullptr) return;
  std::vector<Change_Item_Row> rows;
  std::vector<Change_Stock_Row> stock;
  // Turns the return screen's lines, with their marks, into invoice rows and stock rows in a
  // single call, so both grids come from the same reading of the screen.
  Returned_Rows(Inv_Lines(*F_Ret_Inv, true), param("DS_SHIPMENT_FEES_ITEM"), rows, stock);
  Put_Rows(*f_inv_ret, *f_st_ret, rows, stock);
  Calc_Ret_Totals();
}

void TT_DS_CHANGE_INV::Fill_New_Grids() {
  if (F_New_Inv == nullptr) return;
  std::vector<Change_Item_Row> rows;
  std::vector<Change_Stock_Row> stock;
  // No marks are read for the new invoice, so `returns` is false here.
  New_Rows(Inv_Lines(*F_New_Inv, false), rows, stock);
  Put_Rows(*f_inv_issue, *f_st_issue, rows, stock);
  Calc_New_Totals();
}

// Takes the bag out of the new-invoice screen, the issued grid and the stock grid, so that
// Add_Bag_Items can start from lines without it.
void TT_DS_CHANGE_INV::Remove_Bag_Rows() {
  if (F_New_Inv != nullptr) F_New_Inv->Delete_Bag_Item();
  // Runs from the last row up because a deletion moves the later rows. Going down with bags in
  // rows 2 and 3, deleting row 2 would move the second bag into its place, and the loop would step
  // over it.
  for (int row = f_inv_issue->Row_Count(); row >= 1; --row)
    if (f_inv_issue->Empty_Row(row) != kLogicTrue && cell_int(*f_inv_issue, "GIFT_TYPE", row) == kChange_Bag_Gift_Type)
      f_inv_issue->Force_Delete_Row(row);
  if (const std::string bag = param("DS_BAG_ITEM"); !bag.empty())
    for (int row = f_st_issue->Row_Count(); row >= 1; --row)
      if (Trim_Text(f_st_issue->Get_astext("ITEM_ID", row)) == bag) f_st_issue->Force_Delete_Row(row);
}

// Works out how many bags the issued rows call for and adds one bag line in three places: the
// issued grid, the stock grid and the new-invoice screen. The three have to agree, because the
// documents are written from the grids while the shower check reads the invoice screen.
void TT_DS_CHANGE_INV::Add_Bag_Items() {
  const std::string bag = param("DS_BAG_ITEM");
  if (!Wants_Bag_Line(bag, Org_Type(), param("DS_NO_BAG_WITH_SHIPMENT"))) return;
  // Built from the issued grid after the old bag rows are gone, so earlier bags are not counted as
  // goods.
  std::vector<Issue_Row> rows;
  for (int row = 1; row <= f_inv_issue->Row_Count(); ++row)
    if (f_inv_issue->Empty_Row(row) != kLogicTrue)
      rows.push_back({Trim_Text(f_inv_issue->Get_astext("ITEM_ID", row)), cell_int(*f_inv_issue, "GIFT_TYPE", row),
                      cell_dec(*f_inv_issue, "ST_QTY", row), cell_dec(*f_inv_issue, "ITEM_BP", row)});
  const Decimal bags = Bag_Qty(rows, dec_of(param("DS_BAG_BP")), bag);
  // No bag line is added for a quantity of zero or less.
  if (bags <= Decimal()) return;
  const std::string qty = Dec2Text(bags);
  int row = f_inv_issue->Get_New_Row();
  f_inv_issue->Set_astext("ITEM_ID", row, bag);
  f_inv_issue->Valid_Cell("ITEM_ID", row);
  f_inv_issue->Set_astext("GIFT_TYPE", row, std::to_string(kChange_Bag_Gift_Type));
  f_inv_issue->Set_astext("QTY", row, qty);
  f_inv_issue->Set_astext("ST_QTY", row, qty);
  // The whole quantity leaves the store: QTY equals ST_QTY, so nothing remains to be delivered.
  f_inv_issue->Set_astext("REST_QTY", row, "0");
  f_inv_issue->Set_astext("PACK_UNITS", row, "1");
  row = f_st_issue->Get_New_Row();
  f_st_issue->Set_astext("ITEM_ID", row, bag);
  f_st_issue->Valid_Cell("ITEM_ID", row);
  f_st_issue->Set_astext("QTY", row, qty);
  f_st_issue->Set_astext("PACK_UNITS", row, "1");
  // The bag line in the new-invoice screen, priced by it.
  if (F_New_Inv == nullptr || F_New_Inv->Voucher_Grid() == nullptr) return;
  O_Grid& lines = *F_New_Inv->Voucher_Grid();
  const int line = lines.Get_New_Row();
  lines.Set_astext("ITEM_ID", line, bag);
  lines.Valid_Cell("ITEM_ID", line);
  // The gift type is set and validated before Recalc_prices, so the line is priced as a bag and
  // not as an ordinary sale of the item.
  lines.Set_astext("GIFT_TYPE", line, std::to_string(kChange_Bag_Gift_Type));
  lines.Valid_Cell("GIFT_TYPE", line);
  lines.Set_astext("ST_QTY", line, qty);
  lines.Set_astext("QTY", line, qty);
  F_New_Inv->Recalc_prices(line);
  F_New_Inv->Calc_Items_Totals();
}

// ---------------------------------------------------------------------------
// Totals

std::vector<Change_Item_Row> TT_DS_CHANGE_INV::Grid_Item_Rows(O_Grid& grid) {
  // Reads an invoice grid back into rows. The totals, the BP check and the saved documents all go
  // through here, so what is compared and written is what the grid shows.
  std::vector<Change_Item_Row> rows;
  for (int row = 1; row <= grid.Row_Count(); ++row) {
    if (grid.Empty_Row(row) == kLogicTrue) continue;
    Change_Item_Row r;
    r.item_id = Trim_Text(grid.Get_astext("ITEM_ID", row));
    r.gift_type = cell_int(grid, "GIFT_TYPE", row);
    r.qty = cell_dec(grid, "QTY", row);
    r.st_qty = cell_dec(grid, "ST_QTY", row);
    r.net_total = cell_dec(grid, "NET_TOTAL", row);
    r.item_bp = cell_dec(grid, "ITEM_BP", row);
    r.item_bv = cell_dec(grid, "ITEM_BV", row);
    r.item_weight = cell_dec(grid, "ITEM_WEIGHT", row);
    r.rest_qty = cell_dec(grid, "REST_QTY", row);
    r.price = cell_dec(grid, "PRICE", row);
    r.net_value = cell_dec(grid, "NET_VALUE", row);
    r.cost = cell_dec(grid, "COST", row);
    r.total_bp = cell_dec(grid, "TOTAL_ITEM_BP", row);
    r.total_bv = cell_dec(grid, "TOTAL_ITEM_BV", row);
    r.prize_row_id = Trim_Text(grid.Get_astext("DS_PRIZE_ROW_ID", row));
    // The issued grid may lack this column; rel_id then stays empty.
    if (grid.get_column_by_id("REL_ID") != nullptr) r.rel_id = Trim_Text(grid.Get_astext("REL_ID", row));
    rows.push_back(r);
  }
  return rows;
}

// The net figures are the new side minus the returned one. Returning 300 and issuing 450 shows
// 150; returning 450 and issuing 300 shows -150. If a subtraction fails, its control is not
// written.
void TT_DS_CHANGE_INV::Show_Totals(const Change_Totals& ret, const Change_Totals& added) {
  set_num("INV_RET_NET_VAL", ret.net_value);
  set_num("INV_RET_TOTAL_BP", ret.bp);
  set_num("INV_RET_TOTAL_BV", ret.bv);
  set_num("INV_RET_TOTAL_WEIGTH", ret.weight);
  set_num("INV_RET_ACTUAL_WEIGTH", ret.actual_weight);
  set_num("INV_ISSUE_NET_VAL", added.net_value);
  set_num("INV_ISSUE_TOTAL_BP", added.bp);
  set_num("INV_ISSUE_TOTAL_BV", added.bv);
  set_num("INV_ISSUE_TOTAL_WEIGHT", added.weight);
  set_num("INV_ISSUE_ACTUAL_WEIGHT", added.actual_weight);
  Decimal net, weight;
  if (Dec_Sub(added.net_value, ret.net_value, net) == 0) set_num("DOC_NET", net);
  if (Dec_Sub(added.weight, ret.weight, weight) == 0) set_num("DOC_NET_WEIGHT", weight);
}

// The net figures need both sides, so a change on either side recalculates them all.
void TT_DS_CHANGE_INV::Calc_Ret_Totals() { Calc_New_Totals(); }

// Totals for an exchange being entered, worked out by Calc_Change_Totals from the rows of both
// grids. Stored exchanges use Sum_New_Grid_Totals instead.
void TT_DS_CHANGE_INV::Calc_New_Totals() {
  Change_Totals ret, added;
  Calc_Change_Totals(Grid_Item_Rows(*f_inv_ret), ret);
  Calc_Change_Totals(Grid_Item_Rows(*f_inv_issue), added);
  Show_Totals(ret, added);
}

void TT_DS_CHANGE_INV::Sum_Ret_Grid_Totals() { Sum_New_Grid_Totals(); }

void TT_DS_CHANGE_INV::Sum_New_Grid_Totals() {
  // A stored exchange: every row counts, gift rows included.
  Change_Totals sides[2];
  // Same order as `sides`: the returned side is 0 and the issued side is 1, which is also the
  // order Show_Totals expects.
  O_Grid* grids[2] = {f_inv_ret, f_inv_issue};
  for (int side = 0; side < 2; ++side) {
    O_Grid& grid = *grids[side];
    Dec_Sum net, bp, bv, weight, actual;
    for (int row = 1; row <= grid.Row_Count(); ++row) {
      if (grid.Empty_Row(row) == kLogicTrue) continue;
      Decimal total_bp, total_bv;
      const Decimal qty = cell_dec(grid, "QTY", row);
      // The row's BP is the unit BP times the quantity: 2.5 for each of 4 units gives 10. BV is
      // worked out in the same way.
      Dec_Mul(cell_dec(grid, "ITEM_BP", row), qty, Decimal::kScale, total_bp);
      Dec_Mul(cell_dec(grid, "ITEM_BV", row), qty, Decimal::kScale, total_bv);
      grid.Set_astext("TOTAL_ITEM_BP", row, Dec2Text(total_bp));
      grid.Set_astext("TOTAL_ITEM_BV", row, Dec2Text(total_bv));
      Decimal rest;
      // What was invoiced but has not moved in the store: a quantity of 5 with 3 from stock leaves
      // 2.
      if (Dec_Sub(qty, cell_dec(grid, "ST_QTY", row), rest) == 0) grid.Set_astext("REST_QTY", row, Dec2Text(rest));
      net.Add(cell_dec(grid, "NET_TOTAL", row));
      bp.Add(total_bp);
      bv.Add(total_bv);
    }
    sides[side] = {net.Total(), bp.Total(), bv.Total(), Decimal(), Decimal()};
  }
  Show_Totals(sides[0], sides[1]);
}

// Refreshes the quantity still due in both invoice grids just before a save. A row whose
// subtraction fails keeps the value it had.
void TT_DS_CHANGE_INV::Calc_Rest_Qtys() {
  for (O_Grid* grid : {f_inv_ret, f_inv_issue})
    for (int row = 1; row <= grid->Row_Count(); ++row) {
      if (grid->Empty_Row(row) == kLogicTrue) continue;
      Decimal rest;
      if (Dec_Sub(cell_dec(*grid, "QTY", row), cell_dec(*grid, "ST_QTY", row), rest) == 0)
        grid->Set_astext("REST_QTY", row, Dec2Text(rest));
    }
}

void TT_DS_CHANGE_INV::Inv_Ret_ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  OK = Execute_Error(Valid_Cell_Id(Col, Row_No, kLogicFalse, nullptr));
}

void TT_DS_CHANGE_INV::Inv_Issue_ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  OK = Execute_Error(Valid_Cell_Id(Col, Row_No, kLogicFalse, nullptr));
}

// ---------------------------------------------------------------------------
// Save, delete, print and the hand-back

Change_Inv_Docs TT_DS_CHANGE_INV::Screen_Docs() {
  // Collects the header, the document numbers and both sides' rows from the screen as it stands at
  // the call. Before_Save, After_Save and After_Delete each collect anew, so After_Save sees the
  // numbers that Before_Save wrote into the controls.
  Change_Inv_Docs docs;
  docs.module_id = GetOwner_Module_Id().empty() ? "SA" : GetOwner_Module_Id();
  // A plain pointer to the parameters this screen owns, so the result must not be kept longer than
  // the screen.
  docs.params = ds_Params.get();
  docs.org_type = Org_Type();
  docs.org_inv_id = ctrl_text("ORG_INV_ID");
  docs.org_ve_date = ctrl("ORG_OFFER_CALC_DATE")->GetAsDate();
  docs.org_shipment = ctrl_text("INV_DS_SHIPMENT");
  docs.doc_date = ctrl("DOC_DATE")->GetAsDate();
  docs.distr_id = ctrl_text("DISTR_ID");
  docs.store_id = ctrl_text("STORE_ID");
  docs.loc_id = ctrl_text("LOC_ID");
  docs.ds_shipment = ctrl_text("DS_SHIPMENT");
  docs.ship_comp = ctrl_text("DS_SHIPMENT_COMP");
  docs.ship_place = ctrl_text("DS_SHIPMENT_PLACE");
  docs.requester = ctrl_text("DISTR_REQUESTER");
  docs.returned = Grid_Item_Rows(*f_inv_ret);
  docs.added = Grid_Item_Rows(*f_inv_issue);
  docs.ret_inv_id = ctrl_text("INV_RET_INV_ID");
  docs.ret_st_doc_id = ctrl_text("RET_ST_DOC_ID");
  docs.new_inv_id = ctrl_text("NEW_INV_ID");
  docs.new_st_doc_id = ctrl_text("NEW_ST_DOC_ID");
  return docs;
}

// Checks the exchange and then writes its documents, before the exchange's own row is saved. The
// checks on the screen's own data come first, then those that use the session, then the write.
// Each failure sets Result and returns, so the write is reached only when all of them pass.
void TT_DS_CHANGE_INV::O_DEFrmProp1Before_Save(T_Logic& Result) {
  const std::string session = Getsession_id();
  if (Is_Credit_Doc(Org_Type()) == kLogicTrue && ctrl_text("DS_SHIPMENT").empty()) {
    Result = Execute_Error(kDS_No_Shipment_No);
    return;
  }
  // Something must be returned. The issued side has no such test, so whether it may be empty is
  // left to the BP comparison.
  if (Grid_Item_Rows(*f_inv_ret).empty()) {
    Result = Execute_Error(kErr_Grid_Empty);
    return;
  }
  // The BP compared and the documents written come from the same rows:
  // the confirmed grids.
  Change_Totals ret, added;
  int rc = Calc_Change_Totals(Grid_Item_Rows(*f_inv_ret), ret);
  if (rc == 0) rc = Calc_Change_Totals(Grid_Item_Rows(*f_inv_issue), added);
  // Reached only when both totals were worked out, so an overflow is reported as itself and not as
  // a BP difference.
  if (rc == 0) rc = Check_Change_BP(ret, added);
  if (rc != 0) {
    Result = Execute_Error(rc);
    return;
  }
  // Filled in before Screen_Docs reads the header, so the documents get the default store too.
  if (ctrl_text("STORE_ID").empty())
    if (O_Control* store = ctrl("STORE_ID")) store->SetAsText(param("DEF_ST"));
  Change_Inv_Docs docs = Screen_Docs();
  std::string item_text;
  if (rc = Check_Return_Qty(session, docs, item_text); rc != 0) {
    // The text about the item is shown first, then the numbered error that stops the save.
    if (!item_text.empty()) Show_Message(GetLanguage(), item_text, std::string());
    Result = Execute_Error(rc);
    return;
  }
  // This check reads the lines of the embedded screens themselves, so it is made only when both
  // are there with a voucher grid.
  if (F_New_Inv != nullptr && F_Ret_Inv != nullptr && F_New_Inv->Voucher_Grid() != nullptr &&
      F_Ret_Inv->Voucher_Grid() != nullptr)
    if (rc = Check_Change_Shower_Share(session, docs.org_type, docs.org_inv_id, ctrl("ORG_DOC_DATE")->GetAsDate(),
                                       *F_New_Inv->Voucher_Grid(), *F_Ret_Inv->Voucher_Grid(), ds_Params.get());
        rc != 0) {
      Result = Execute_Error(rc);
      return;
    }
  Calc_Rest_Qtys();
  Calc_New_Totals();
  // Fills the numbers of the four documents into `docs`; they are copied to the controls below.
  rc = Save_Change_Docs(session, docs);
  // The numbers written go into the header saved next; a failed write
  // leaves no number of a document the rollback takes away.
  for (const auto& [name, id] : {std::pair<const char*, const std::string*>{"INV_RET_INV_ID", &docs.ret_inv_id},
                                 {"RET_ST_DOC_ID", &docs.ret_st_doc_id},
                                 {"NEW_INV_ID", &docs.new_inv_id},
                                 {"NEW_ST_DOC_ID", &docs.new_st_doc_id}})
    if (O_Control* c = ctrl(name)) c->SetAsText(rc == 0 ? *id : std::string());
  Result = Execute_Error(rc);
}

void TT_DS_CHANGE_INV::O_DEFrmProp1After_Save(T_Logic& Result) {
  // A number with the wrong prefix fails the save here, and the refresh is then not run.
  int rc = Check_ICode_Prefix(ctrl_text("DS_CHANGE_INV"));
  if (rc == 0) rc = Refresh_Change_Inv(Getsession_id(), Screen_Docs());
  Result = Execute_Error(rc);
}

void TT_DS_CHANGE_INV::O_DEFrmProp1After_Commit(QObject*) {
  // A stored exchange is never saved again; only a new one goes on.
  if (Running_State(foSave) != kLogicTrue || RecExist() == kLogicTrue) return;
  // Printed only when the session reports no error. The printing and the hand-back both read the
  // screen's controls, so the form is cleared last.
  if (Get_Session_Error_No(Getsession_id()) == 0) Print_Change_Doc();
  Return_To_Opener();
  if (!ctrl_text("DS_SHIPMENT").empty()) Clear_Open_Form_By_Id(Id());
}

void TT_DS_CHANGE_INV::O_DEFrmProp1After_Delete(T_Logic& Result) {
  // The numbers and rows are taken from the screen, which still holds the deleted exchange at this
  // point.
  Result = Execute_Error(Delete_Change_Docs(Getsession_id(), Screen_Docs()));
}

// Orders both stock grids by shelf and then by bin. Print_Change_Doc calls it just before the
// stock layouts, which print from these grids.
void TT_DS_CHANGE_INV::Sort_Stock_Grids() {
  for (O_Grid* grid : {f_st_ret, f_st_issue}) {
    Sort_Grid_By_Cols(*grid, "SHELF_NO", "BIN_LOC");
    grid->update();
  }
}

// Prints the invoice layouts and the stock layouts, each pair under its own parameter and on its
// own printer. A pair is skipped without a message when its parameter is not 1 or its printer is
// not installed.
void TT_DS_CHANGE_INV::Print_Change_Doc() {
  O_Output_Services& output = Output_Services();
  const std::string remembered = output.Current_Printer();
  const std::vector<std::string> printers = output.Printer_Names();
  // The installed printer of the name (case ignored); "" when none.
  const auto installed = [&printers](const std::string& name) {
    if (name.empty()) return std::string();
    // Gives back the installed spelling, not the parameter's: a parameter of "office" finds a
    // printer called "Office", and that name is the one selected.
    for (const std::string& printer : printers)
      if (Upper_Text(printer) == Upper_Text(name)) return printer;
    return std::string();
  };
  if (param("SA_PRINT_INV") == "1")
    if (const std::string printer = installed(param("SA_INV_PRINTER")); !printer.empty() && output.Select_Printer(printer))
      for (const char* layout : {"CHANGE_Inv_Ret_INV", "CHANGE_NEW_INV"}) output.Print_Preprint_Layout(*this, layout, 0);
  if (param("SA_PRINT_STK") == "1")
    if (const std::string printer = installed(param("SA_STK_PRINTER")); !printer.empty()) {
      Sort_Stock_Grids();
      if (output.Select_Printer(printer))
        for (const char* layout : {"CHANGE_Inv_Ret_STK", "CHANGE_NEW_STK"})
          output.Print_Preprint_Layout(*this, layout, 0);
    }
  // The choices above change the printer of the shared output services, so the one in use before
  // is selected again for whatever prints next.
  if (!remembered.empty()) output.Select_Printer(remembered);
}

void TT_DS_CHANGE_INV::Return_To_Opener() {
  // Only an exchange inside a shipment has a screen to go back to.
  if (ctrl_text("DS_SHIPMENT").empty()) return;
  O_Form* opener = Find_Open_O_Form(Opener_Form_Id());
  if (opener == nullptr || opener == this) return;
  // The number into the column: the row that holds it, else the last row
  // when empty, else a new row; its cell validated as if entered.
  const auto hand = [opener](const char* column, const std::string& number) {
    if (number.empty()) return;
    O_Custom_Grid* grid = nullptr;
    // The first grid that has the column is used, so the shipment screen's grids need not be known
    // here by name.
    for (O_CustomControl* control : std::vector<O_CustomControl*>(opener->Get_Controls()))
      if (auto* g = dynamic_cast<O_Custom_Grid*>(control); g != nullptr && g->get_column_by_id(column) != nullptr) {
        grid = g;
        break;
      }
    if (grid == nullptr) return;
    // Rows count from 1, so 0 stands for not found. With 101 and 102 in the column, 102 goes to
    // row 2 again and is not doubled, while 103 takes the last row if that is empty and otherwise
    // a new row 3.
    int row = 0;
    for (int r = 1; r <= grid->Row_Count() && row == 0; ++r)
      if (Trim_Text(grid->Get_astext(column, r)) == number) row = r;
    if (row == 0) {
      row = grid->Row_Count();
      if (row == 0 || grid->Empty_Row(row) != kLogicTrue) row = grid->Add_Empty_Row();
    }
    grid->Set_astext(column, row, number);
    grid->Valid_Cell(column, row);
    grid->update();
  };
  // The new invoice and the return go into different columns, which may lie in different grids. An
  // exchange without one of the two documents leaves that column alone.
  hand(kShip_Inv_Doc_Col, ctrl_text("NEW_INV_ID"));
  hand(kShip_Ret_Inv_Col, ctrl_text("INV_RET_INV_ID"));
  Save_And_Show_Opener();
}

void TT_DS_CHANGE_INV::Save_And_Show_Opener() {
  O_Form* opener = Find_Open_O_Form(Opener_Form_Id());
  if (opener == nullptr || opener == this) return;
  // The exchange is committed: the opener's own save reports nothing here.
  Silent_On();
  // Stores the opener with the numbers just handed to it. Messages are silenced around this call
  // alone, and Silent_Off must follow it, or later errors on this screen would go unseen.
  opener->do_Save_Form_Data();
  Silent_Off();
  // The opener is shown before this screen hides, unless this screen is running hidden, in which
  // case no window is brought up.
  if (!in_hidden_state()) opener->show();
  hide();
}

// ---------------------------------------------------------------------------

void Register_Change_Inv_Screen() {
  // The control classes are registered before the screen, whose definition needs them when it is
  // built.
  Register_Forms_Control_Classes();
  Register_Screen<TT_DS_CHANGE_INV>(kClass, "t_ds_change_inv.json", embedded::distr_t_ds_change_inv_json);
}

}  // namespace vdo

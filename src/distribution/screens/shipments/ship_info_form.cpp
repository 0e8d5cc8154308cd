// The shipment information screen and its print choice (see ship_info_form.h).
#include "distribution/screens/shipments/ship_info_form.h"

#include <QPalette>
#include <QTabBar>
#include <QWidget>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "controls/base/control.h"
#include "controls/base/custom_control.h"
#include "controls/edits/combo_box.h"
#include "controls/edits/db_combo.h"
#include "controls/panels/buttons.h"
#include "controls/panels/page_control.h"
#include "controls/paint/colors.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/query.h"
#include "distribution/screens/lookups/ship_fills.h"
#include "distribution/shipments/bound_lists.h"
#include "distribution/shipments/ship_items.h"
#include "distribution/shipments/ship_record.h"
#include "forms/base/report_services.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "forms/toolbars/tool_bars.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "grids/tools/grid_values.h"
#include "session/stored_params.h"

namespace vdo::embedded {
// The JSON texts of the two screens, defined elsewhere and only declared here;
// `Register_Ship_Info_Screens` at the end hands each one over with its screen id.
extern const std::string_view distr_p_ds_shipment_info_json;
extern const std::string_view distr_p_ds_shipment_choose_print_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

// One name in two roles: the combo box in the print choice and the session parameter that
// remembers its printer. Changing the text loses the control, the stored value, or both.
constexpr const char* kItems_Printer = "DS_ITEMS_PRINTER";
constexpr T_Color kInfo_Color = 15793151;

// Unreadable text counts as zero, so an empty control or a null field can go straight into the
// arithmetic below.
Decimal text_dec(const std::string& text) {
  Decimal d;
  return Text2Dec(Trim_Text(text), d) == 0 ? d : Decimal();
}
// A failed subtraction returns the first operand, so the running value is kept and not reset to
// zero.
Decimal sub(Decimal a, Decimal b) {
  Decimal out;
  return Dec_Sub(a, b, out) == 0 ? out : a;
}
// A failed multiplication gives zero, unlike `sub`, so a product that cannot be computed deducts
// nothing.
Decimal mul(Decimal a, Decimal b) {
  Decimal out;
  return Dec_Mul(a, b, 6, out) == 0 ? out : Decimal();
}

}  // namespace

// ---------------------------------------------------------------------------
// The information screen

void TP_DS_SHIPMENT_INFO::Create(QWidget* owner) {
  // The base builds its part first; the tabs are then laid over the area from 560 pixels down,
  // with a margin of 12. A form 800 high leaves them 800 - 560 - 12 = 228.
  O_PForm::Create(owner);
  auto* pages = new O_PageControl(this);
  pages->setObjectName("Info_Pages");
  const int top = 560;
  pages->setGeometry(12, top, width() - 24, height() - top - 12);
  const char* captions[3][2] = {{"المستندات المشحونة", "Shipped Documents"},
                                {"المرتجعات", "Ret. Invoices"},
                                {"الأصناف", "Items"}};
  std::vector<QWidget*> page;
  for (int i = 0; i < 3; ++i) {
    // The page is made without a parent because `addTab` takes it over; from then on the tab
    // widget owns it.
    page.push_back(new QWidget);
    // The tab starts without a label. Both captions are stored with the control, and `SetLanguage`
    // at the end of this method chooses the one to show.
    pages->addTab(page.back(), QString());
    pages->Set_Captions(i, ARABIC, Utf8_To_Cp1256(captions[i][0]));
    pages->Set_Captions(i, LATIN, captions[i][1]);
  }
  // The pages are sized by hand because the grids below are placed from `pw` and `ph` at once,
  // before the tab widget has laid out any page.
  const int tabs = pages->tabBar()->sizeHint().height();
  const int pw = pages->width() - 4, ph = pages->height() - tabs - 4;
  for (QWidget* p : page) p->resize(pw, ph);
  pages->setCurrentIndex(0);
  const T_Control_Mode D = CONTROL_IS_DISPLAYED, H = CONTROL_IS_ALWAYS_HIDDEN;
  // Builds one display grid on a page: columns, footer sums for the ids in `summed`, then its
  // place on the form. It captures by reference, so `ph` must be final before the first call. Each
  // id in `summed` must be one of the grid's columns, as the column pointer is used without a
  // test.
  const auto grid = [&](QWidget* parent, const char* name, const std::vector<Editor_Column>& columns, int left,
                        int width, std::initializer_list<const char*> summed) {
    auto* g = new O_Grid(parent);
    g->SetName(name);
    Add_Editor_Columns(g, columns);
    for (const char* id : summed) {
      g->get_column_by_id(id)->SetSummed(kLogicTrue);
      g->get_column_by_id(id)->SetFooter_Draw(kLogicTrue);
    }
    g->SetFooter_Draw(kLogicTrue);
    // Both row events answer false, so the user can neither add nor delete rows; the content comes
    // only from the loaders of this class.
    g->SetOn_Insert_Row([](int, O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
    g->SetBefore_Delete_Row([](int, O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
    Place_Editor_Grid(*this, g, left, 4, width, ph - 8);
    return g;
  };
  // The first page splits `w` at three fifths. With w = 1000 the invoices take 4 to 604 and the
  // stock documents start at 608 with a width of 1000 * 2 / 5 - 4 = 396, ending at 1004.
  const int w = pw - 12;
  grid(page[0], "INV_GRID",
       {{"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", false, D, 30},
        {"INV_DOC_ID", IS_EDIT, "DOC_ID", nullptr, "رقم الفاتورة", "Inv. Id", false, D, 90},
        {"INV_WEIGHT", IS_NUM_EDIT, "INV_WEIGHT", nullptr, "وزن الفاتورة", "Inv Weight", false, D, 70},
        {"INV_DISTR_ID", IS_EDIT, "DISTR_ID", nullptr, "رقم الموزع", "Distr Id", false, D, 70},
        {"TOTAL_INVOICE", IS_NUM_EDIT, "INV_NET_AFTER_TAX", nullptr, "قيمة الفاتورة", "Invoice Total", false, D, 85},
        {"INV_DISTR_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "إسم الموزع", "Distr Name", false, D, 100},
        {"INV_TOTAL_BP", IS_NUM_EDIT, "TOTAL_BP", nullptr, "النقاط", "BP", false, D, 55}},
       4, w * 3 / 5, {"INV_WEIGHT", "TOTAL_INVOICE", "INV_TOTAL_BP"});
  grid(page[0], "ST_DOC_GRID",
       {{"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", false, D, 30},
        {"ST_DOC_ID", IS_EDIT, "VOU_ID", nullptr, "رقم مستند المخزن", "ST. Doc. Id", false, D, 100},
        {"STOCK_WEIGHT", IS_NUM_EDIT, "LABOR", nullptr, "وزن السند المخزني", "Stock Doc. Weight", false, D, 90},
        {"ORG_VOU", IS_EDIT, "ORG_VOU", nullptr, "رقم الفاتورة", "Invoice No", false, D, 90},
        {"ST_DISTR_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "إسم الموزع", "Distr Name", false, D, 110},
        {"ST_MULTI_ISSUE_ID", IS_EDIT, "TO_PRJ_ID", nullptr, "فك الحجز", "Multi Issue", false, H, 80}},
       8 + w * 3 / 5, w * 2 / 5 - 4, {"STOCK_WEIGHT"});
  grid(page[1], "RET_INV_GRID",
       {{"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", false, D, 30},
        {"RET_INV_ID", IS_EDIT, "DOC_ID", nullptr, "رقم المرتجع", "Ret. Doc. Id", false, D, 110},
        {"RET_INV_NET_VAL", IS_NUM_EDIT, "INV_NET_AFTER_TAX", nullptr, "القيمة", "Amount", false, D, 95},
        {"RET_DISTR_ID", IS_EDIT, "DISTR_ID", nullptr, "رقم الموزع", "Distr Id", false, D, 90},
        {"RET_INV_WEIGHT", IS_NUM_EDIT, "INV_WEIGHT", nullptr, "الوزن", "Weight", false, D, 80},
        {"RET_DISTR_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "الأسم", "Name", false, D, 200}},
       4, w, {"RET_INV_NET_VAL", "RET_INV_WEIGHT"});
  O_Grid* items = grid(page[2], "ITEMS_GRID",
                       {{"COUNTER_COL", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "Ser.", false, D, 40},
                        {"ITEM_NAME", IS_TEXT_EDIT, "aname", "LNAME", "إسم الصنف", "Item Name", false, D, 260},
                        {"QTY_COL", IS_NUM_EDIT, "QTY", nullptr, "الكمية المسلمة", "Dlv. Qty", false, D, 90},
                        {"ITEM_ID", IS_EDIT, "ITEM_ID", nullptr, "رقم الصنف", "Item Id", false, D, 110},
                        {"SHELF_NO", IS_EDIT, "SHELF_NO", nullptr, "رقم الرف", "Shelf No", false, D, 90},
                        {"BIN_LOC", IS_EDIT, "BIN_LOC", nullptr, "الموقع", "Bin Loc", false, D, 90},
                        {"INV_QTY_COL", IS_NUM_EDIT, "INV_QTY", nullptr, "كمية الفواتير", "Inv.  Qty", false, D, 90}},
                       4, w, {"QTY_COL", "INV_QTY_COL"});
  // Ties the item number column to the `ST_ITEM` dictionary entry; the other columns of these
  // grids get none here.
  items->get_column_by_id("ITEM_ID")->SetDict_ID("ST_ITEM");
  for (const char* name : {"INV_GRID", "ST_DOC_GRID", "RET_INV_GRID"})
    if (O_Grid* g = Grid(name))
      for (int i = 0; i < g->columncount(); ++i) {
        // Decimals follow from the column id, and WEIGHT is tested first: `RET_INV_WEIGHT` gets 3,
        // while `TOTAL_INVOICE`, `INV_TOTAL_BP` and `RET_INV_NET_VAL` get 2. A new numeric column
        // in these three grids gets its decimals from its name; `ITEMS_GRID` is not in the list.
        O_Column* column = g->get_column(i);
        const std::string id = column->ID();
        if (id.find("WEIGHT") != std::string::npos) column->SetDecimals(3);
        else if (id.find("TOTAL") != std::string::npos || id.find("VAL") != std::string::npos) column->SetDecimals(2);
      }
  pages->SetLanguage(GetLanguage());
}

const O_Form_Handlers& TP_DS_SHIPMENT_INFO::Form_Handlers() const {
  // Built once, on the first call, and shared by all instances, so the entries hold member
  // pointers and no state of a particular form.
  static const O_Form_Handlers table = [] {
    using F = TP_DS_SHIPMENT_INFO;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    t.Add("DS_ShipmentValidate", &F::DS_ShipmentValidate);
    t.Add("DS_ShipmentSearch_Query_Filter_Event", &F::DS_ShipmentSearch_Query_Filter_Event);
    return t;
  }();
  return table;
}

// Null when the control is missing or is not a grid; the callers in this class test for it and
// skip the work.
O_Grid* TP_DS_SHIPMENT_INFO::Grid(const char* name) { return dynamic_cast<O_Grid*>(Get_Control(name)); }
// A missing control reads as empty text, so callers cannot tell it from a control that was left
// blank.
std::string TP_DS_SHIPMENT_INFO::ctrl_text(const char* name) {
  auto* c = dynamic_cast<O_Control*>(Get_Control(name));
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}

// Prepares the controls once the form has started: the short print button, the status and lookup
// lists, the browse buttons, the background and the packing weight that `Calc_Weight_Diff` needs
// later.
void TP_DS_SHIPMENT_INFO::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  Hide_Button("SYS_BTN_PROCESS");
  if (Panel() != nullptr)
    if (O_UserBtn* print = Panel()->Insert_Print_Btn(1)) {
      // The inserted button opens the print choice of this screen through `Short_Print_Click`; the
      // lambda holds `this`, so the button must not outlive the form.
      print->Hint().Assign(Utf8_To_Cp1256("طباعة مختصرة"), "Short Printing");
      print->SetOnClick([this](QObject* s) { Short_Print_Click(s); });
    }
  if (auto* search = dynamic_cast<O_PreComboBox*>(Get_Control("SEARCH_STATUS"))) {
    Fill_Ship_Status_Combo(*search);
    // The blank entry goes in front after the fill and is selected, so the search starts without a
    // status criterion. The shipment's own status list below gets no such entry.
    search->Insert_Item(0, "", "", "", "");
    search->SetAsText("");
  }
  if (auto* status = dynamic_cast<O_PreComboBox*>(Get_Control("SHIPMENT_STATUS"))) Fill_Ship_Status_Combo(*status);
  for (const char* name : {"DS_SHIPMENT_PLACE", "DS_SHIPMENT_COMP", "DS_SHIPMENT_ZONE", "DS_STATE", "DS_SHIPMENT_TYPE"})
    if (auto* combo = dynamic_cast<O_DB_ComboBox*>(Get_Control(name))) Fill_Shipment_Lookup_Combo(*combo);
  for (const char* id : {"SYS_BTN_FIRST", "SYS_BTN_NEXT", "SYS_BTN_PREV", "SYS_BTN_LAST"}) Show_Button(id);
  SetDefault_Events(kLogicTrue);
  // Cream white, as the information screens are coloured.
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, To_QColor(kInfo_Color));
  setPalette(palette);
  setAutoFillBackground(true);
  // A parameter that is missing, unreadable or zero falls back to 0.5 per packing, so a weight of
  // zero cannot be configured.
  f_packing_weight = text_dec(Get_Session_Param_Text(Getsession_id(), "DS_PACKING_WEIGHT"));
  if (f_packing_weight == Decimal()) Text2Dec("0.5", f_packing_weight);
}

void TP_DS_SHIPMENT_INFO::O_PFrmProp1After_Commit(QObject* Sender) {
  (void)Sender;
  // The form is emptied after a commit, ready for the next shipment number.
  Do_Clear_Form(this);
}

// Builds the condition of the shipment list from the search controls. The values travel as named
// fields in `Flds`, and the text holds only their ## names, so each name added to `where` needs
// its field. With a distributor and a status given, the VOID test is followed by `and A.DISTR_ID =
// ##INF_DISTR and A.SHIPMENT_STATUS = ##INF_STATUS`.
void TP_DS_SHIPMENT_INFO::DS_ShipmentSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  // VOID is compared as text: "0" and null pass, "1" does not. The outer parentheses are needed
  // because the criteria are appended with `and`, which would otherwise bind to the null test
  // alone.
  std::string where = "((A.VOID < ##INF_VOID) OR (A.VOID IS NULL))";
  Flds.Add_Text_Fld("INF_VOID", "1");
  bool any = false;
  if (const std::string distr = ctrl_text("SEARCH_DISTR_ID"); !distr.empty()) {
    where += " and A.DISTR_ID = ##INF_DISTR";
    Flds.Add_Text_Fld("INF_DISTR", distr);
    any = true;
  }
  auto* date = dynamic_cast<O_Control*>(Get_Control("SEARCH_DATE"));
  // A date counts as given only when it holds a digit from 1 to 9; a text of zeros and separators
  // is taken as an empty date.
  if (const std::string day = date != nullptr ? Trim_Text(date->GetAsDate()) : std::string();
      day.find_first_of("123456789") != std::string::npos) {
    where += " and A.DOC_DATE = ##INF_DATE";
    Flds.Add_Text_Fld("INF_DATE", day);
    any = true;
  }
  if (const std::string status = ctrl_text("SEARCH_STATUS"); !status.empty()) {
    where += " and A.SHIPMENT_STATUS = ##INF_STATUS";
    Flds.Add_Text_Fld("INF_STATUS", status);
    any = true;
  }
  // Without a criterion the list stays empty.
  if (!any) {
    where += " and A.DISTR_ID = ##INF_NONE";
    Flds.Add_Text_Fld("INF_NONE", "XXXXX");
  }
  control->SetSQL_Where(where);
}

// Loads everything shown for the number just entered. The header is read first, since the extra
// fields and the weight difference are taken from the controls it fills.
void TP_DS_SHIPMENT_INFO::DS_ShipmentValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* key = dynamic_cast<O_Control*>(Sender);
  if (key == nullptr) return;
  // The grids are emptied before the number is checked, so a refused or blank number does not
  // leave the previous shipment's rows on the screen.
  for (const char* name : {"INV_GRID", "ST_DOC_GRID", "RET_INV_GRID", "ITEMS_GRID"})
    if (O_Grid* g = Grid(name)) g->Delete_grid_data();
  OK = Execute_Error(Valid_Id(key));
  if (OK != kLogicTrue || Trim_Text(key->GetAsText()).empty()) return;
  // This screen only shows shipments, so a number without a record is refused instead of starting
  // a new one.
  if (RecExist() != kLogicTrue) {
    OK = Execute_Error(kErr_Code_Not_In_Master);
    return;
  }
  int rc = Load_Doc_Grids();
  // The items are filled even when the document grids failed, because the initializer runs before
  // the condition is tested. `rc` keeps the earlier failure, and takes the status of the items
  // only when it is still 0.
  if (const int items = Fill_Items_Grid(); rc == 0) rc = items;
  Load_Extra_Fields();
  Calc_Weight_Diff();
  // A loading failure is reported, but its answer is not put into `OK`: the shipment stays
  // accepted with whatever could be loaded.
  if (rc != 0) Execute_Error(rc);
}

// Fills the three document grids from one table of queries and column pairs. The grids are
// independent: a missing one is skipped, a failing query leaves the others to run, and the first
// failure's status is returned.
int TP_DS_SHIPMENT_INFO::Load_Doc_Grids() {
  struct Fill {
    const char* grid;
    TStringList sql;
    std::vector<std::pair<const char*, const char*>> columns;  // grid column, query column
    // The column that takes both names of the distributor, ANAME as its Arabic text and LNAME as
    // its Latin text, so it is kept apart from the plain column pairs.
    const char* name_col;
  };
  // Invoices and returns come from the same table and are told apart by FLAG_TYPE, 'CR' against
  // 'RD'. The left joins keep a document whose distributor is not found, with an empty name. Each
  // query column named in the pairs must also appear in its Select.
  const std::vector<Fill> fills = {
      {"INV_GRID",
       {"Select A.DOC_ID, A.INV_WEIGHT, A.DISTR_ID, A.INV_NET_AFTER_TAX, A.TOTAL_BP, D.ANAME, D.LNAME",
        "From &AR_INV_TBL A Left Join &DS_DISTR_TBL D On D.DISTR_ID = A.DISTR_ID",
        "Where A.FLAG_TYPE = 'CR' And A.DS_SHIPMENT = :SHIPMENT And (A.VOID < '1' Or A.VOID Is Null)",
        "Order By A.DOC_ID"},
       {{"INV_DOC_ID", "DOC_ID"}, {"INV_WEIGHT", "INV_WEIGHT"}, {"INV_DISTR_ID", "DISTR_ID"},
        {"TOTAL_INVOICE", "INV_NET_AFTER_TAX"}, {"INV_TOTAL_BP", "TOTAL_BP"}},
       "INV_DISTR_NAME"},
      {"ST_DOC_GRID",
       {"Select A.VOU_ID, A.LABOR, A.ORG_VOU, A.TO_PRJ_ID, D.ANAME, D.LNAME",
        "From &ST_TRANS_HEADERS_TBL A Left Join &DS_DISTR_TBL D On D.DISTR_ID = A.CUS_VEN_ID",
        "Where A.TRANS_TYPE = 'SL_IS_SLO_O' And A.DS_SHIPMENT = :SHIPMENT", "Order By A.VOU_ID"},
       {{"ST_DOC_ID", "VOU_ID"}, {"STOCK_WEIGHT", "LABOR"}, {"ORG_VOU", "ORG_VOU"}, {"ST_MULTI_ISSUE_ID", "TO_PRJ_ID"}},
       "ST_DISTR_NAME"},
      {"RET_INV_GRID",
       {"Select A.DOC_ID, A.INV_NET_AFTER_TAX, A.DISTR_ID, A.INV_WEIGHT, D.ANAME, D.LNAME",
        "From &AR_INV_TBL A Left Join &DS_DISTR_TBL D On D.DISTR_ID = A.DISTR_ID",
        "Where A.FLAG_TYPE = 'RD' And A.DS_SHIPMENT = :SHIPMENT And (A.VOID < '1' Or A.VOID Is Null)",
        "Order By A.DOC_ID"},
       {{"RET_INV_ID", "DOC_ID"}, {"RET_INV_NET_VAL", "INV_NET_AFTER_TAX"}, {"RET_DISTR_ID", "DISTR_ID"},
        {"RET_INV_WEIGHT", "INV_WEIGHT"}},
       "RET_DISTR_NAME"},
  };
  int first = 0;
  const std::string shipment = ctrl_text("DS_SHIPMENT");
  for (const Fill& fill : fills) {
    O_Grid* grid = Grid(fill.grid);
    if (grid == nullptr) continue;
    O_Query query;
    if (const int rc = Open_Bound_Lines(query, Getsession_id(), fill.sql, {{"SHIPMENT", shipment}}); rc != 0) {
      if (first == 0) first = rc;
      continue;
    }
    for (; !query.Eof(); query.Next()) {
      // The grid's waiting new row is used when there is one, and a row is added only otherwise,
      // so the data does not begin below a blank line.
      const int row = grid->Get_New_Row() > 0 ? grid->Get_New_Row() : grid->Add_Empty_Row();
      for (const auto& [col, field] : fill.columns) grid->Set_astext(col, row, Trim_Text(query.AsText(field)));
      grid->Set_atext(fill.name_col, row, query.AsText("ANAME"));
      grid->Set_ltext(fill.name_col, row, query.AsText("LNAME"));
      // Filling by code would otherwise count as editing; the row here and the whole grid after
      // the loop are marked as unchanged.
      grid->Set_Row_Changed(row, kLogicFalse);
    }
    grid->Set_Grid_Data_Not_Changed();
  }
  return first;
}

// Fills two values that do not come with the document grids: the payment date, and the net value
// of the invoice named in `SHIP_AMOUNT_INV_ID`. That control must already hold the loaded record's
// value.
void TP_DS_SHIPMENT_INFO::Load_Extra_Fields() {
  const std::string session = Getsession_id();
  if (auto* pay = dynamic_cast<O_Control*>(Get_Control("PAY_DATE")))
    pay->SetAsText(Get_Shipment_Pay_Date(session, ctrl_text("DS_SHIPMENT")));
  auto* amount = dynamic_cast<O_Control*>(Get_Control("WEIGHT_INV_AMOUNT"));
  const std::string invoice = ctrl_text("SHIP_AMOUNT_INV_ID");
  if (amount == nullptr) return;
  // Emptied before the lookup, so a shipment without such an invoice, a failed query or an invoice
  // not found does not show the former amount.
  amount->SetAsText("");
  if (invoice.empty()) return;
  O_Query query;
  if (Open_Bound_Lines(query, session, {"Select A.NET_VAL From &AR_INV_TBL A", "Where A.DOC_ID = :DOC And A.FLAG_TYPE = 'CR'"},
                       {{"DOC", invoice}}) == 0 &&
      !query.Eof())
    amount->SetAsText(Dec2Text(text_dec(query.AsText("NET_VAL"))));
}

// Returns 0 when there is no grid to fill, otherwise the status of reading the items; after a
// failure the grid stays empty.
int TP_DS_SHIPMENT_INFO::Fill_Items_Grid() {
  O_Grid* grid = Grid("ITEMS_GRID");
  if (grid == nullptr) return 0;
  grid->Delete_grid_data();
  O_Data_Table items;
  const int rc = Get_Shipment_Items_All(Getsession_id(), ctrl_text("DS_SHIPMENT"), kLogicFalse, kLogicTrue, items);
  if (rc != 0) return rc;
  Copy_Data_Table2Grid(items, grid);
  grid->Set_Grid_Data_Not_Changed();
  return 0;
}

// The difference is GUID_WEIGHT less ACTUAL_WEIGHT less the weight of the packings. With 12.5, 10
// and 3 packings at 0.5 each, it is 12.5 - 10 - 1.5 = 1. Blank or unreadable weights count as
// zero.
void TP_DS_SHIPMENT_INFO::Calc_Weight_Diff() {
  auto* diff = dynamic_cast<O_Control*>(Get_Control("WEIGHT_DIFF"));
  if (diff == nullptr) return;
  Decimal value;
  Decimal two;
  Text2Dec("2", two);
  // The status is compared as a number, so "10" is above 2, which it would not be as text. Below
  // 2, or with no status, the value shown stays zero.
  if (text_dec(ctrl_text("SHIPMENT_STATUS")) >= two) {
    const Decimal packing = mul(text_dec(ctrl_text("NO_OF_PACKING")), f_packing_weight);
    value = sub(sub(text_dec(ctrl_text("GUID_WEIGHT")), text_dec(ctrl_text("ACTUAL_WEIGHT"))), packing);
  }
  diff->SetAsText(Dec2Text(value));
}

// Asks what to print and then prints this information screen, not the dialog. `made` owns the
// dialog until the method ends, so its controls can still be read after `Show_Form` returns.
void TP_DS_SHIPMENT_INFO::Short_Print_Click(QObject* Sender) {
  (void)Sender;
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TP_DS_SHIPMENT_CHOOSE_PRINT", nullptr, Getsession_id());
  auto* dialog = dynamic_cast<TP_DS_SHIPMENT_CHOOSE_PRINT*>(made.get());
  // Null when no screen of that id is registered or it has another class; the button then does
  // nothing.
  if (dialog == nullptr) return;
  dialog->SetOwner_Module_Id("SA");
  dialog->Start_Form(dialog);
  dialog->Set_Lang(GetLanguage());
  dialog->Show_Form(kLogicFalse, kLogicTrue);
  // The close handler stores the printer too. When it has already succeeded, this call finds the
  // choice equal to the kept one and writes nothing.
  dialog->Store_Printer();
  const int copies = dialog->Printing_Times();
  O_Output_Services& output = Output_Services();
  if (dialog->Print_Short()) output.Print_Form_Preprint(*this, copies);
  if (dialog->Print_Items()) {
    // The items may go to a printer of their own. The current one is remembered first and selected
    // again afterwards, so later printing is not redirected; with no printer chosen, the items use
    // the current one.
    const std::string remembered = output.Current_Printer();
    if (const std::string printer = dialog->Items_Printer(); !printer.empty()) output.Select_Printer(printer);
    output.Print_Preprint_Layout(*this, "DS_SHIPMENT_INFO_ITEMS", copies);
    if (!remembered.empty()) output.Select_Printer(remembered);
  }
}

// ---------------------------------------------------------------------------
// The print choice

const O_Form_Handlers& TP_DS_SHIPMENT_CHOOSE_PRINT::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TP_DS_SHIPMENT_CHOOSE_PRINT;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1CloseForm", &F::O_PFrmProp1CloseForm);
    t.Add("PRINTING_TIMESInitData", &F::PRINTING_TIMESInitData);
    t.Add("PRINT_ITEMSInitData", &F::PRINT_ITEMSInitData);
    t.Add("PRINT_SHORTInitData", &F::PRINT_SHORTInitData);
    return t;
  }();
  return table;
}

std::string TP_DS_SHIPMENT_CHOOSE_PRINT::ctrl_text(const char* name) {
  auto* c = dynamic_cast<O_Control*>(Get_Control(name));
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}

// The printer list is filled at the start, and the process and clear buttons are hidden, as this
// dialog only collects choices.
void TP_DS_SHIPMENT_CHOOSE_PRINT::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  Fill_Printers();
  Hide_Button("SYS_BTN_PROCESS");
  Hide_Button("SYS_BTN_CLEAR_FORM");
}

void TP_DS_SHIPMENT_CHOOSE_PRINT::O_PFrmProp1CloseForm(QObject* Sender) {
  (void)Sender;
  Store_Printer();
}

// The three defaults are "1": a dialog left untouched prints both the short form and the items,
// once.
void TP_DS_SHIPMENT_CHOOSE_PRINT::PRINTING_TIMESInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("1");
}
void TP_DS_SHIPMENT_CHOOSE_PRINT::PRINT_ITEMSInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("1");
}
void TP_DS_SHIPMENT_CHOOSE_PRINT::PRINT_SHORTInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("1");
}

void TP_DS_SHIPMENT_CHOOSE_PRINT::Fill_Printers() {
  auto* combo = dynamic_cast<O_PreComboBox*>(Get_Control(kItems_Printer));
  if (combo == nullptr) return;
  // The old entries are dropped first, so a second fill would not list the printers twice. A
  // printer's name serves as its key and as its text in both languages.
  combo->SetItems_Count(0);
  for (const std::string& name : Output_Services().Printer_Names()) combo->Add_raw_Item(name, name, name, name);
  combo->Refresh_Lists();
  // A stored printer that is no longer installed leaves nothing chosen.
  combo->SetSelected_Item(-1);
  // The stored name is kept even when the combo cannot show it, because `Store_Printer` compares
  // the choice with it.
  f_kept_printer = Trim_Text(Get_Session_Param_Text(Getsession_id(), kItems_Printer));
  if (!f_kept_printer.empty()) combo->SetAsText(f_kept_printer);
}

// Writes the printer only when a different one was chosen; returns 0 when there is nothing to
// write, otherwise the status of the store.
int TP_DS_SHIPMENT_CHOOSE_PRINT::Store_Printer() {
  const std::string chosen = Items_Printer();
  // Nothing chosen (the stored printer is not installed here) keeps it.
  if (chosen.empty() || chosen == f_kept_printer) return 0;
  const int rc = Store_Param(Getsession_id(), "SA", Get_Session_Comp_Id(Getsession_id()), "NO", kItems_Printer, chosen);
  // The kept name moves only after a successful store, so after a failure the next call tries
  // again.
  if (rc == 0) f_kept_printer = chosen;
  return rc;
}

// A ticked box reads as "1"; anything else, a missing control included, counts as not chosen.
bool TP_DS_SHIPMENT_CHOOSE_PRINT::Print_Short() { return ctrl_text("PRINT_SHORT") == "1"; }
bool TP_DS_SHIPMENT_CHOOSE_PRINT::Print_Items() { return ctrl_text("PRINT_ITEMS") == "1"; }
int TP_DS_SHIPMENT_CHOOSE_PRINT::Printing_Times() { return Text2Int(ctrl_text("PRINTING_TIMES")); }
std::string TP_DS_SHIPMENT_CHOOSE_PRINT::Items_Printer() { return ctrl_text(kItems_Printer); }

// Must run before either screen is created by id. The id of the print choice has to stay the text
// that `Short_Print_Click` asks for, or its button opens nothing.
void Register_Ship_Info_Screens() {
  Register_Screen<TP_DS_SHIPMENT_INFO>("TP_DS_SHIPMENT_INFO", "p_ds_shipment_info.json",
                                       embedded::distr_p_ds_shipment_info_json);
  Register_Screen<TP_DS_SHIPMENT_CHOOSE_PRINT>("TP_DS_SHIPMENT_CHOOSE_PRINT", "p_ds_shipment_choose_print.json",
                                               embedded::distr_p_ds_shipment_choose_print_json);
}

}  // namespace vdo

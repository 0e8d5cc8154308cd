// The delivery of shipments to a receiver (see dlv_form.h).
#include "distribution/screens/shipments/dlv_form.h"

#include <algorithm>
#include <map>
#include <string_view>

#include <QTabBar>

#include "controls/base/control.h"
#include "controls/edits/db_combo.h"
#include "controls/panels/buttons.h"
#include "controls/panels/page_control.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/record_reads.h"
#include "distribution/core/sa_params.h"
#include "distribution/screens/grid_order.h"
#include "distribution/screens/lookups/ship_fills.h"
#include "distribution/screens/shipments/dlv_load_sheet.h"
#include "distribution/screens/shipments/ret_dlv_common.h"
#include "distribution/screens/shipments/ret_select_form.h"
#include "distribution/screens/shipments/shipment_search.h"
#include "distribution/shipments/ship_delivery.h"
#include "distribution/shipments/ship_items.h"
#include "distribution/shipments/ship_record.h"
#include "distribution/shipments/ship_returns.h"
#include "forms/base/report_services.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "session/message_boxes.h"

namespace vdo::embedded {
// Declarations only: the two screen definitions are defined elsewhere and linked in. Without
// extern, each line would define an empty string_view local to this source file, and the screens
// would be registered with no definition.
extern const std::string_view distr_t_ds_shipment_dlv_json;
extern const std::string_view distr_s_ds_shipment_dlv_json;
}  // namespace vdo::embedded

namespace vdo {

namespace {

// The header controls the "Load" page takes.
const char* const kLoad_Controls[] = {"FROM_DATE", "TO_DATE", "FROM_DS_SHIPMENT_ZONE", "TO_DS_SHIPMENT_ZONE"};

// The one source of the document type here: the header's TRANS_TYPE, the reads of stored rows and
// the delete before a save all take it from this call, so what is written and what is looked up
// later agree.
const char* dlv_type() { return Ship_Step_Of(Ship_Step::deliver).trans_type; }

// Blanks, tabs, CR and LF off both ends.
std::string trim_notes(const std::string& text) {
  // The search for the first kept character also settles the blank case, so the later search for
  // the last one is sure to find something. For "  ab\r\n" first is 2 and last is 3, so 3 - 2 + 1
  // = 2 characters are kept: "ab".
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Pads the column numbers used in the TEMP_ITEM ids: 7 gives "07", 12 gives "12". The grids, the
// sheet filling and the print layouts all build the same id through this function, so they must
// keep using it together.
std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

// Builds the screen in a fixed order: the inherited controls, then the pages that serve as
// parents, then the delivery grid, the "Load" page and the two bakery grids. The callbacks
// attached on the way use f_grid, which is set only once the grid is finished and placed.
void TT_DS_SHIPMENT_DLV::Create(QWidget* owner) {
  O_DEForm::Create(owner);
  make_pages();
  QWidget* shipments = f_pages->widget(0);
  constexpr T_Control_Mode shown = CONTROL_IS_DISPLAYED;
  constexpr T_Control_Mode hidden = CONTROL_IS_HIDDEN;
  auto* grid = new O_Grid(shipments);
  grid->SetName("GRID");
  grid->SetTable_Info_Name("DS_SHIPMENT_TRANS_DETAIL_TBL");
  // Hidden columns still do work: SHIPMENT_STATUS, SHIP_VOID and SHIP_HELD decide whether a row is
  // accepted, PHONE_NOTES and REQUESTER_PHONE feed SHIPMENT_PHONES, and DISTR_NAME is read for the
  // bakery sheets. SHIPMENT_PHONES and the PROGRAMS_COUNT columns name no field because code fills
  // them.
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "Level ID", true, shown, 50},
      {"DS_SHIPMENT", IS_EDIT, "DS_SHIPMENT", nullptr, "الشحنة", "Shipment", true, CONTROL_IS_EDITED, 110},
      {"SHIPMENT_DATE", IS_DATE_EDIT, "DOC_DATE", nullptr, "التاريخ", "Date", false, shown, 85},
      {"SHIPMENT_DLV_DATE", IS_DATE_EDIT, "DLV_DATE", nullptr, "تاريخ الاستلام", "Receive Date", false, shown, 85},
      {"DISTR_ID", IS_EDIT, "DISTR_ID", nullptr, "الموزع", "Distr ID", false, shown, 80},
      {"DISTR_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "اسم الموزع", "Distr Name", false, hidden, 150},
      {"TELEPHONE", IS_EDIT, "TELEPHONE", nullptr, "الهاتف", "Telephone", false, shown, 90},
      {"FAX", IS_EDIT, "FAX", nullptr, "الفاكس", "Fax", false, shown, 80},
      {"DISTR_ADDRESS", IS_TEXT_EDIT, "ADDRESS", nullptr, "العنوان", "Address", false, shown, 150},
      {"SHIPMENT_STATUS", IS_EDIT, "SHIPMENT_STATUS", nullptr, "الحالة", "Status", false, hidden, 40},
      {"SHIP_VOID", IS_EDIT, "VOID", nullptr, "ملغاة", "Void", false, hidden, 30},
      {"SHIP_HELD", IS_EDIT, "HELD", nullptr, "موقوفة", "Held", false, hidden, 30},
      {"SHIPMENT_AMOUNT", IS_NUM_EDIT, "SHIPMENT_AMOUNT", nullptr, "القيمة الأصلية", "ORG. BALANCE", false, shown, 90},
      {"NO_OF_PACKING", IS_NUM_EDIT, "NO_OF_PACKING", nullptr, "عدد الكراتين", "No Of Packing", false, shown, 70},
      {"DS_SHIPMENT_PLACE", IS_EDIT, "DS_SHIPMENT_PLACE", nullptr, "المكان", "Place", false, hidden, 60},
      {"DS_SHIPMENT_PLACE_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "اسم المكان", "Place Name", false, shown, 120},
      {"ADDRESS_NOTES", IS_TEXT_EDIT, "ADDRESS_NOTES", nullptr, "ملاحظات العنوان", "Address Notes", false, hidden, 120},
      {"AREA_NOTES", IS_TEXT_EDIT, "AREA_NOTES", nullptr, "ملاحظات المنطقة", "Area Notes", false, shown, 120},
      {"PHONE_NOTES", IS_TEXT_EDIT, "PHONE_NOTES", nullptr, "ملاحظات الهاتف", "Phone Notes", false, hidden, 100},
      {"SHIPMENT_NOTES", IS_TEXT_EDIT, "ANAME", "LNAME", "ملاحظات الشحنة", "Shipment Notes", false, shown, 120},
      {"DS_SHIPMENT_ZONE", IS_EDIT, "DS_SHIPMENT_ZONE", nullptr, "المنطقة", "Zone", false, hidden, 60},
      {"DS_SHIPMENT_ZONE_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "اسم المنطقة", "Zone Name", false, shown, 100},
      {"DS_STATE", IS_EDIT, "DS_STATE", nullptr, "المحافظة", "State", false, hidden, 60},
      {"DS_STATE_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "اسم المحافظة", "State Name", false, shown, 100},
      {"REQUESTER_PHONE", IS_EDIT, "REQUESTER_PHONE", nullptr, "هاتف الطالب", "Requester Phone", false, hidden, 90},
      {"DEDUCT_TOTAL", IS_NUM_EDIT, "DEDUCT_TOTAL", nullptr, "الخصومات", "Deductions", false, hidden, 80},
      {"SHIPMENT_PHONES", IS_TEXT_EDIT, "", nullptr, "الهواتف", "Phones", false, hidden, 150},
      {"PROGRAMS_COUNT", IS_NUM_EDIT, "", nullptr, "برنامج 1", "Prog  1", false, shown, 60},
      {"PROGRAMS_COUNT2", IS_NUM_EDIT, "", nullptr, "برنامج 2", "Prog. 2", false, shown, 60},
      {"PROGRAMS_COUNT3", IS_NUM_EDIT, "", nullptr, "برنامج 3", "Prog. 3", false, shown, 60},
      {"PROGRAMS_COUNT4", IS_NUM_EDIT, "", nullptr, "برنامج 4", "Prog. 4", false, shown, 60},
  });
  Setup_Shipment_Columns(*grid,
                         {"SHIPMENT_DATE", "SHIPMENT_DLV_DATE", "DISTR_ID", "SHIPMENT_STATUS", "SHIP_VOID",
                          "SHIP_HELD", "SHIPMENT_AMOUNT", "NO_OF_PACKING", "DS_SHIPMENT_PLACE", "ADDRESS_NOTES",
                          "AREA_NOTES", "PHONE_NOTES", "SHIPMENT_NOTES", "DS_SHIPMENT_ZONE", "DS_STATE",
                          "REQUESTER_PHONE", "DEDUCT_TOTAL"},
                         {"SHIPMENT_AMOUNT", "NO_OF_PACKING", "PROGRAMS_COUNT", "PROGRAMS_COUNT2",
                          "PROGRAMS_COUNT3", "PROGRAMS_COUNT4"});
  // Columns read from the records of the row's distributor, place, zone
  // and state.
  const struct {
    // The master is the column holding the code, dict the dictionary it is looked up in, and shown
    // the columns filled from the record found. Master and dictionary differ only for the
    // distributor: DISTR_ID is looked up as DS_DISTR.
    const char* master;
    const char* dict;
    std::vector<const char*> shown;
  } masters[] = {{"DISTR_ID", "DS_DISTR", {"DISTR_NAME", "TELEPHONE", "FAX", "DISTR_ADDRESS"}},
                 {"DS_SHIPMENT_PLACE", "DS_SHIPMENT_PLACE", {"DS_SHIPMENT_PLACE_NAME"}},
                 {"DS_SHIPMENT_ZONE", "DS_SHIPMENT_ZONE", {"DS_SHIPMENT_ZONE_NAME"}},
                 {"DS_STATE", "DS_STATE", {"DS_STATE_NAME"}}};
  for (const auto& m : masters) {
    O_Column* master = grid->get_column_by_id(m.master);
    master->SetDict_ID(m.dict);
    master->force_Load_From_Dict();
    for (const char* id : m.shown) grid->get_column_by_id(id)->SetMaster_Col_Id(m.master);
  }
  O_Column* code = grid->get_column_by_id("DS_SHIPMENT");
  // A pass through DS_SHIPMENT_Valid reads the shipment and recomputes its amount, so validation
  // is asked for only when the code has changed.
  code->SetValidate_On_Change_Only(kLogicTrue);
  code->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { DS_SHIPMENT_Valid(c, r, ok); });
  code->SetOn_PreValid([this](O_Column* c, int r, T_Logic& ok) { DS_SHIPMENT_PreValid(c, r, ok); });
  // The search offers what the row accepts, the values bound.
  code->SetSearch_Query_Filter_Event([](O_PreControl* s, O_Flds& binds) {
    auto* control = dynamic_cast<O_CustomControl*>(s);
    if (control == nullptr) return;
    // The same rule as in DS_SHIPMENT_Valid, written as SQL; change both together, or the search
    // will offer shipments the row then refuses. DLV_LIVE is an exclusive upper bound: a flag of 0
    // passes, 1 does not, and null is let through by its own test.
    binds.Add_Text_Fld("DLV_READY", "2");
    binds.Add_Text_Fld("DLV_BACK", "6");
    binds.Add_Text_Fld("DLV_LIVE", "1");
    control->SetSQL_Where(
        "(A.SHIPMENT_STATUS = ##DLV_READY Or A.SHIPMENT_STATUS = ##DLV_BACK)"
        " And (A.VOID < ##DLV_LIVE Or A.VOID Is Null) And (A.HELD < ##DLV_LIVE Or A.HELD Is Null)");
  });
  grid->SetBefore_Delete_Row([this](int r, O_Custom_Grid*, T_Logic& ok) { GridBefore_Delete_Row(r, ok); });
  // The grid has no TRANS_DATE column, so the header's date is added to the fields of a row as it
  // is saved.
  grid->SetSaved_Flds_Event([this](O_Flds* f) {
    if (auto* date = dynamic_cast<O_Control*>(Get_Control("TRANS_DATE"))) f->put_date("TRANS_DATE", date->GetAsText());
  });
  // A stored document's rows: its shipments, each row filled from the
  // shipment record (the shown columns are not columns of the rows' table).
  grid->SetOn_Retrieve([this](O_Custom_Grid*, T_Logic& ok) {
    // The list of shipment codes comes first and the rows are built from it. When that read fails,
    // ok turns false before any row is added.
    TStringList codes;
    if (Shipment_Trans_Shipments(Getsession_id(), dlv_type(), text_of("DS_SHIPMENT_DLV"), codes) != 0) {
      ok = kLogicFalse;
      return;
    }
    Add_Shipment_Rows(*this, *f_grid, codes);
    Fill_All_Contact_Notes();
  });
  Place_Editor_Grid(*this, grid, 4, 4, f_pages->width() - 12, f_pages->widget(0)->height() - 8);
  f_grid = grid;

  QWidget* load = f_pages->widget(1);
  for (const char* name : kLoad_Controls)
    if (auto* widget = dynamic_cast<QWidget*>(Get_Control(name))) {
      // The position is taken before setParent, which moves a widget to the corner of its new
      // parent and hides it. The move and the show afterwards put it back at the same coordinates,
      // now counted from the page, and make it visible.
      const QPoint at = widget->pos();
      widget->setParent(load);
      widget->move(at);
      widget->show();
    }
  // Buttons are kept in f_buttons so that Set_Lang can switch their captions. This one belongs to
  // the "Load" page; the two made below have the form as parent and stand at height 176, above the
  // pages, which begin at 240.
  f_buttons.push_back(Make_Form_Button(*this, load, "Fill_Btn", "&تحميل البيانات", "&Fill Data", 490, 38, 130,
                                       [this](QObject* s) { Fill_BtnClick(s); }));
  // The two bakery grids have the same structure and differ by the suffix on every id. The same
  // suffix picks the sheet when filling and finds the matching items in the print layouts.
  f_temp = make_temp_grid(load, "");
  f_temp_2 = make_temp_grid(f_pages->widget(2), "_2");

  f_buttons.push_back(Make_Form_Button(*this, this, "Fill_RET_Btn", "تحميل المرتجعات", "Fill Ret. Data", 330, 176,
                                       130, [this](QObject* s) { Fill_RET_BtnClick(s); }));
  f_buttons.push_back(Make_Form_Button(*this, this, "calc_programs_Btn", "تحميل البرامج", "Load Programs", 470,
                                       176, 130, [this](QObject* s) { calc_programs_BtnClick(s); }));
}

void TT_DS_SHIPMENT_DLV::make_pages() {
  f_pages = new O_PageControl(this);
  f_pages->setObjectName("DLV_PAGES");
  // Leaves the top 240 pixels to the header and a margin of 8 on the other sides: 16 off the width
  // is 8 left and 8 right, 248 off the height is 240 above and 8 below.
  f_pages->setGeometry(8, 240, width() - 16, height() - 248);
  const struct {
    const char* atext;
    const char* ltext;
  } pages[] = {{"الشحنات", "Shipments"}, {"التحميل", "Load"}, {"جدول المخبوزات 2", "Bakery Grid 2"}};
  std::vector<QWidget*> made;
  for (int i = 0; i < 3; ++i) {
    auto* page = new QWidget;
    f_pages->addTab(page, QString());
    // The Arabic literals are UTF-8 in the source while captions are held in code page 1256, so
    // they are converted; the Latin ones are plain ASCII and need no conversion.
    f_pages->Set_Captions(i, ARABIC, Utf8_To_Cp1256(pages[i].atext));
    f_pages->Set_Captions(i, LATIN, pages[i].ltext);
    made.push_back(page);
  }
  // The pages take their final size now: a control placed right to left
  // is mirrored within its page's width.
  const int tabs = f_pages->tabBar()->sizeHint().height();
  for (QWidget* page : made) page->resize(f_pages->width() - 4, f_pages->height() - tabs - 4);
  f_pages->setCurrentIndex(0);
}

// Makes one bakery grid: shipment, distributor, place, then kBakery_Sheet_Columns quantity columns
// with blank captions. fill_sheet writes the captions later, since the items differ from one
// delivery to the next.
O_Grid* TT_DS_SHIPMENT_DLV::make_temp_grid(QWidget* page, const char* suffix) {
  const std::string s = suffix;
  auto* grid = new O_Grid(page);
  grid->SetName("TEMP_GRID" + s);
  // These rows are worked out from the delivery's items each time the sheets are filled, so they
  // are not to be stored with the document.
  grid->SetSaved2Disk(false);
  const std::string id = "TEMP_DS_SHIPMENT" + s, distr = "TEMP_DISTR_NAME" + s, place = "TEMP_PLACE_NAME" + s;
  std::vector<std::string> items;
  // The ids are collected completely before the column list takes their c_str pointers: a growing
  // vector moves its strings and would leave those pointers dangling. For the same reason id,
  // distr, place and items must outlive the call to Add_Editor_Columns.
  for (int i = 1; i <= kBakery_Sheet_Columns; ++i) items.push_back("TEMP_ITEM_" + two_digits(i) + s);
  std::vector<Editor_Column> columns = {
      {id.c_str(), IS_EDIT, "", nullptr, "رقم الشحنة", "Shipment No.", false, CONTROL_IS_DISPLAYED, 110},
      {distr.c_str(), IS_TEXT_EDIT, "", nullptr, "اسم الموزع", "Distr Name", false, CONTROL_IS_DISPLAYED, 150},
      {place.c_str(), IS_TEXT_EDIT, "", nullptr, "المكان", "Place", false, CONTROL_IS_DISPLAYED, 120}};
  for (const std::string& item : items)
    columns.push_back({item.c_str(), IS_NUM_EDIT, "", nullptr, "", "", false, CONTROL_IS_DISPLAYED, 55});
  Add_Editor_Columns(grid, columns);
  O_Column* code = grid->get_column_by_id(id);
  code->SetDict_ID("DS_SHIPMENT");
  grid->SetRow_Key_Col_Id(id);
  // Each item column shows its total in the footer. Both switches are needed: the footer drawing
  // is turned on per column here and for the grid as a whole below.
  for (const std::string& item : items) {
    O_Column* column = grid->get_column_by_id(item);
    column->SetDict_ID("ST_QTY");
    column->SetSummed(kLogicTrue);
    column->SetFooter_Draw(kLogicTrue);
  }
  grid->SetFooter_Draw(kLogicTrue);
  // The unsuffixed grid shares its page with the zone and date controls and the fill button, which
  // starts at height 38, so it begins at 72. The second grid has its page to itself and begins at
  // 4.
  const int top = s.empty() ? 72 : 4;
  Place_Editor_Grid(*this, grid, 4, top, f_pages->width() - 12, page->height() - top - 4);
  return grid;
}

const O_Form_Handlers& TT_DS_SHIPMENT_DLV::Form_Handlers() const {
  // Built once, on the first call, and shared by all instances of the screen. Handlers are found
  // by the text key, so renaming a method does not change its key; a new handler must be added
  // here to be found by name.
  static const O_Form_Handlers table = [] {
    using F = TT_DS_SHIPMENT_DLV;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("O_DEFrmProp1After_Save", &F::O_DEFrmProp1After_Save);
    t.Add("O_DEFrmProp1Before_Delete", &F::O_DEFrmProp1Before_Delete);
    t.Add("O_DEFrmProp1After_Delete", &F::O_DEFrmProp1After_Delete);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    t.Add("O_DEFrmProp1Print", &F::O_DEFrmProp1Print);
    t.Add("O_DEFrmProp1PrePrint", &F::O_DEFrmProp1PrePrint);
    t.Add("DS_SHIPMENT_DLVValidate", &F::DS_SHIPMENT_DLVValidate);
    t.Add("RECEIVERValidate", &F::RECEIVERValidate);
    t.Add("DS_SMValidate", &F::DS_SMValidate);
    t.Add("TRANS_TYPEInitData", &F::TRANS_TYPEInitData);
    t.Add("PROGRAM_ITEMInitData", &F::PROGRAM_ITEMInitData);
    t.Add("PROGRAM_ITEM2InitData", &F::PROGRAM_ITEM2InitData);
    t.Add("PROGRAM_ITEM3InitData", &F::PROGRAM_ITEM3InitData);
    t.Add("PROGRAM_ITEM4InitData", &F::PROGRAM_ITEM4InitData);
    t.Add("DS_SHIPMENT_REQUESTValidate", &F::DS_SHIPMENT_REQUESTValidate);
    return t;
  }();
  return table;
}

void TT_DS_SHIPMENT_DLV::Set_Lang(T_Language ALang) {
  O_DEForm::Set_Lang(ALang);
  // The pages are made in Create, so the language can be set before they exist; the button list is
  // simply empty at that time.
  if (f_pages != nullptr) f_pages->SetLanguage(ALang);
  for (O_UserBtn* button : f_buttons) button->SetLanguage(ALang);
}

// A missing control and a blank one both give an empty string, so callers test only for empty and
// cannot tell the two apart.
std::string TT_DS_SHIPMENT_DLV::text_of(const char* name) {
  auto* c = dynamic_cast<O_Control*>(Get_Control(name));
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}

// Fills both language buffers of a display control and then shows the one for its current
// language. With both names held, the control has the other one ready without a second read of the
// record.
void TT_DS_SHIPMENT_DLV::show_name(const char* display, O_Flds& rec) {
  auto* c = dynamic_cast<O_Control*>(Get_Control(display));
  if (c == nullptr) return;
  c->GetAValue()->SetAsText(rec.AsText("ANAME"));
  c->GetLValue()->SetAsText(rec.AsText("LNAME"));
  c->Buffer2Screen(c->GetLanguage());
}

void TT_DS_SHIPMENT_DLV::O_DEFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  if (auto* number = dynamic_cast<O_Control*>(Get_Control("DS_SHIPMENT_DLV"))) number->SetTable_Letter("A");
  // A delivery names its receiver.
  if (auto* receiver = dynamic_cast<O_Control*>(Get_Control("RECEIVER"))) receiver->SetForce_Default(kLogicTrue);
  // These combos are on the "Load" page; the zones chosen in them bound the search made by
  // Fill_BtnClick.
  for (const char* zone : {"FROM_DS_SHIPMENT_ZONE", "TO_DS_SHIPMENT_ZONE"})
    if (auto* combo = dynamic_cast<O_DB_ComboBox*>(Get_Control(zone))) Fill_Shipment_Lookup_Combo(*combo);
  Name_Program_Columns(*this, *f_grid);
}

// The four handlers differ only in the program's position, counted from 0: PROGRAM_ITEM is 0 and
// PROGRAM_ITEM4 is 3.
void TT_DS_SHIPMENT_DLV::PROGRAM_ITEMInitData(O_PreControl* Sender) { Init_Program_Item(*this, Sender, 0); }
void TT_DS_SHIPMENT_DLV::PROGRAM_ITEM2InitData(O_PreControl* Sender) { Init_Program_Item(*this, Sender, 1); }
void TT_DS_SHIPMENT_DLV::PROGRAM_ITEM3InitData(O_PreControl* Sender) { Init_Program_Item(*this, Sender, 2); }
void TT_DS_SHIPMENT_DLV::PROGRAM_ITEM4InitData(O_PreControl* Sender) { Init_Program_Item(*this, Sender, 3); }

void TT_DS_SHIPMENT_DLV::TRANS_TYPEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(dlv_type());
}

void TT_DS_SHIPMENT_DLV::RECEIVERValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* c = dynamic_cast<O_CustomControl*>(Sender);
  if (c == nullptr || OK != kLogicTrue) return;
  O_Flds rec;
  // One call settles the outcome: the lookup's status goes through Execute_Error, which gives true
  // only for a clean result, and fills rec on the way. The name is shown only then, so a refused
  // code never brings up a name.
  OK = Execute_Error(Valid_Foreign_Id(c, kLogicTrue, &rec));
  if (OK == kLogicTrue) show_name("RECEIVER_NAME_DISPLAY", rec);
}

void TT_DS_SHIPMENT_DLV::DS_SMValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* c = dynamic_cast<O_CustomControl*>(Sender);
  // Unlike the receiver, the sales man may be left blank: an empty code is accepted without a
  // lookup.
  if (c == nullptr || OK != kLogicTrue || text_of("DS_SM").empty()) return;
  O_Flds rec;
  OK = Execute_Error(Valid_Foreign_Id(c, kLogicTrue, &rec));
  if (OK == kLogicTrue) show_name("DS_SM_NAME", rec);
}

// Runs when a document number has been validated. A number with no stored record leaves the screen
// alone; for an existing one everything derived is rebuilt: names, contact notes, shipment count,
// program counts and bakery grids.
void TT_DS_SHIPMENT_DLV::DS_SHIPMENT_DLVValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  if (OK != kLogicTrue || RecExist() != kLogicTrue) return;
  // The stored receiver's and sales man's names.
  for (const auto& [code, display] : {std::pair{"RECEIVER", "RECEIVER_NAME_DISPLAY"}, std::pair{"DS_SM", "DS_SM_NAME"}}) {
    auto* c = dynamic_cast<O_CustomControl*>(Get_Control(code));
    O_Flds rec;
    // The status is tested here and not sent through Execute_Error, so a stored receiver or sales
    // man that can no longer be looked up leaves the name unshown but does not keep the document
    // from opening.
    if (c != nullptr && !text_of(code).empty() && Valid_Foreign_Id(c, kLogicTrue, &rec) == 0) show_name(display, rec);
  }
  Fill_All_Contact_Notes();
  Update_Shipment_Count();
  Calc_Program_Counts();
  // Only the filled grids matter here; the item list is needed for printing and is dropped.
  TStringList items;
  Fill_Bakery_Grids(items);
}

void TT_DS_SHIPMENT_DLV::DS_SHIPMENT_PreValid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  // A row collected or beyond stays as it is.
  if (Text2Int(Trim_Text(f_grid->Get_astext("SHIPMENT_STATUS", Row_No))) > 3) OK = kLogicFalse;
}

void TT_DS_SHIPMENT_DLV::GridBefore_Delete_Row(int Row_No, T_Logic& OK) {
  if (Text2Int(Trim_Text(f_grid->Get_astext("SHIPMENT_STATUS", Row_No))) > 3) {
    OK = kLogicFalse;
    return;
  }
  Update_Shipment_Count();
}

// Checks a shipment code in stages: it exists, it is not in the grid already, its state allows
// delivery, its amount can be recomputed. A stage runs only while refusal is still 0, so the first
// reason found is the one reported.
void TT_DS_SHIPMENT_DLV::DS_SHIPMENT_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  if (f_filling) return;
  // Taken before anything touches the row, because a refusal clears the row and then needs the
  // earlier code to put back.
  const std::string old_code = Col->Get_Old_Value_astext(Row_No);
  int refusal = Valid_Cell_Id(Col, Row_No, kLogicTrue, nullptr);
  const std::string code = Grid_Shipment(*f_grid, Row_No);
  if (refusal == 0)
    for (int row = 1; row <= f_grid->Row_Count(); ++row)
      if (row != Row_No && Grid_Shipment(*f_grid, row) == code) refusal = -1130;
  if (refusal == 0) {
    // What the delivery accepts: "2" or "6", neither void nor held (a null
    // flag is live).
    const std::string status = Trim_Text(f_grid->Get_astext("SHIPMENT_STATUS", Row_No));
    const std::string void_flag = Trim_Text(f_grid->Get_astext("SHIP_VOID", Row_No));
    const std::string held = Trim_Text(f_grid->Get_astext("SHIP_HELD", Row_No));
    // The flags are compared as text: an empty string and "0" both sort before "1", so a null flag
    // counts as live. Void is tested before held and held before status, so a shipment that is
    // both void and held is reported as void.
    if (void_flag >= "1") refusal = kDS_Shipment_Void;
    else if (held >= "1") refusal = -1109;
    else if (status != "2" && status != "6") {
      // From status 3 upwards the shipment may have a message of its own; when there is none, or
      // the status is lower, the general -1225 is given. Status "1", for example, goes straight to
      // -1225.
      const int message = Text2Int(status) >= 3 ? Shipment_Status_Message(status) : 0;
      refusal = message != 0 ? message : -1225;
    }
  }
  if (refusal == 0) {
    // The amount is recomputed from the stored totals (an empty record
    // would store an amount of no invoices).
    O_Flds key, amounts;
    // The same record passes through both calls: the read fills amounts with the stored totals,
    // the recalculation works on it, and the two cells are then taken from it.
    key.Add_Text_Fld("DS_SHIPMENT", code);
    refusal = Get_Table_Rec(Getsession_id(), "DS_SHIPMENT_TBL", &key, &amounts, "");
    if (refusal == 0) refusal = Recalc_Shipment_Amount(Getsession_id(), code, &amounts);
    if (refusal == 0) {
      f_grid->Set_astext("SHIPMENT_AMOUNT", Row_No, amounts.AsText("SHIPMENT_AMOUNT"));
      f_grid->Set_astext("DEDUCT_TOTAL", Row_No, amounts.AsText("DEDUCT_TOTAL"));
    }
  }
  if (refusal == 0) {
    Fill_Row_Contact_Notes(Row_No);
  } else {
    // The order matters: Clear_Row wipes the code cell too, so the old code is written back after
    // it. On a new row the old code is blank and the row stays empty.
    OK = Execute_Error(refusal);
    f_grid->Clear_Row(Row_No);
    f_grid->Set_astext("DS_SHIPMENT", Row_No, old_code);
  }
  Update_Shipment_Count();
}

// Drops a blank entry row at the end before counting, so it is not taken for a shipment: five rows
// with the last one blank give 4. Only the last row is looked at; blank rows further up are
// removed by the callers that use Remove_Empty_Rows.
void TT_DS_SHIPMENT_DLV::Update_Shipment_Count() {
  const int last = f_grid->Row_Count();
  if (last > 0 && f_grid->Empty_Row(last) == kLogicTrue) f_grid->Force_Delete_Row(last);
  if (auto* count = dynamic_cast<O_Control*>(Get_Control("SHIPMENT_COUNT")))
    count->SetAsText(std::to_string(f_grid->Row_Count()));
}

// Can be run again on the same row without harm: the phones are rebuilt from their source columns,
// and the notes are replaced only where they are blank or too short. Loading, validating and
// committing a document each rely on this.
void TT_DS_SHIPMENT_DLV::Fill_Row_Contact_Notes(int Row_No) {
  O_Grid& g = *f_grid;
  g.Set_astext("SHIPMENT_PHONES", Row_No,
               trim_notes(g.Get_astext("PHONE_NOTES", Row_No)) + " " + trim_notes(g.Get_astext("TELEPHONE", Row_No)) +
                   " " + trim_notes(g.Get_astext("REQUESTER_PHONE", Row_No)));
  if (Grid_Shipment(g, Row_No).empty()) return;
  if (Trim_Text(g.Get_astext("AREA_NOTES", Row_No)).empty())
    g.Set_astext("AREA_NOTES", Row_No, g.Get_astext("DS_SHIPMENT_PLACE_NAME", Row_No));
  // Notes under 5 characters after trimming are taken as no address: "12" is replaced by the
  // distributor's address, "Flat 3" with its 6 characters is kept.
  if (trim_notes(g.Get_astext("ADDRESS_NOTES", Row_No)).size() < 5)
    g.Set_astext("ADDRESS_NOTES", Row_No, g.Get_astext("DISTR_ADDRESS", Row_No));
}

void TT_DS_SHIPMENT_DLV::Fill_All_Contact_Notes() {
  f_grid->Remove_Empty_Rows();
  for (int row = 1; row <= f_grid->Row_Count(); ++row) Fill_Row_Contact_Notes(row);
  f_grid->update();
}

// Prepares the save in an order that must hold: refuse an empty document, refresh the program
// counts, remember what the stored document held, and last delete its rows. The remembered
// shipments and receiver are used again in Update_Shipments_Delivery after the save.
void TT_DS_SHIPMENT_DLV::O_DEFrmProp1Before_Save(T_Logic& OK) {
  (void)OK;
  f_grid->Remove_Empty_Rows();
  if (Grid_Shipments(*f_grid).empty()) {
    // Refused through the session's error number, which the save shows.
    Set_Session_Error_No(Getsession_id(), -1188);
    return;
  }
  Calc_Program_Counts();
  // What the stored document held, read inside the save's transaction.
  f_stored.clear();
  f_stored_receiver.clear();
  // A new document stops here with both remembered values empty. They were cleared first so that
  // nothing from an earlier save on the same screen is taken for this document's former content.
  if (RecExist() != kLogicTrue) return;
  const std::string number = text_of("DS_SHIPMENT_DLV");
  if (const int rc = Shipment_Trans_Shipments(Getsession_id(), dlv_type(), number, f_stored); rc != 0) {
    Set_Session_Error_No(Getsession_id(), rc);
    return;
  }
  // Like the shipments, the receiver must be read before the old rows are deleted below. A failed
  // read returns at once, so the delete never runs without both values in hand.
  if (const int rc = Shipment_Trans_Receiver(Getsession_id(), dlv_type(), number, f_stored_receiver); rc != 0) {
    Set_Session_Error_No(Getsession_id(), rc);
    return;
  }
  // The grid's rows are read as new ones: the save writes them all again.
  if (const int rc = Delete_Shipment_Trans_Rows(Getsession_id(), dlv_type(), number); rc != 0)
    Set_Session_Error_No(Getsession_id(), rc);
}

// Remembers the document's shipments and receiver while they are still stored, for the update that
// follows the delete. If either read fails the delete is refused, since the shipments could not be
// brought back correctly afterwards.
void TT_DS_SHIPMENT_DLV::O_DEFrmProp1Before_Delete(T_Logic& OK) {
  f_stored.clear();
  f_stored_receiver.clear();
  const std::string number = text_of("DS_SHIPMENT_DLV");
  if (Shipment_Trans_Shipments(Getsession_id(), dlv_type(), number, f_stored) != 0 ||
      Shipment_Trans_Receiver(Getsession_id(), dlv_type(), number, f_stored_receiver) != 0)
    OK = kLogicFalse;
}

// Brings the shipments in line with the document after it is saved (delivered true) or deleted
// (false). It passes on the header, the shipments and receiver remembered beforehand and the rows
// now in the grid; together the two lists show which shipments were dropped.
int TT_DS_SHIPMENT_DLV::Update_Shipments_Delivery(T_Logic delivered) {
  f_grid->Remove_Empty_Rows();
  Dlv_Header header;
  header.receiver = text_of("RECEIVER");
  header.ds_sm = text_of("DS_SM");
  if (auto* date = dynamic_cast<O_Control*>(Get_Control("TRANS_DATE"))) header.date = date->AsDate();
  if (auto* remarks = dynamic_cast<O_Control*>(Get_Control("REMARKS"))) {
    // Moves text still being edited on the screen into the buffers, so the remarks read next, in
    // both languages, include the latest typing.
    remarks->DoScreen2Buffer();
    header.aremarks = remarks->GetAValue()->AsText();
    header.lremarks = remarks->GetLValue()->AsText();
  }
  Ship_Refusal refused;
  std::vector<Ship_Move_Item> rows;
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (std::string code = Grid_Shipment(*f_grid, row); !code.empty())
      rows.push_back({code, Trim_Text(f_grid->Get_astext("SHIPMENT_STATUS", row)), "", ""});
  // The vdo:: is needed: inside the class the plain name finds this method, which takes one
  // argument, and hides the namespace function that does the work.
  const int rc = vdo::Update_Shipments_Delivery(Getsession_id(), delivered == kLogicTrue, header, f_stored,
                                                f_stored_receiver, rows, &refused);
  return Show_Ship_Move_Result(*this, rc, refused);
}

void TT_DS_SHIPMENT_DLV::O_DEFrmProp1After_Save(T_Logic& OK) {
  if (Update_Shipments_Delivery(kLogicTrue) != 0) OK = kLogicFalse;
}

void TT_DS_SHIPMENT_DLV::O_DEFrmProp1After_Delete(T_Logic& OK) {
  if (Update_Shipments_Delivery(kLogicFalse) != 0) OK = kLogicFalse;
}

void TT_DS_SHIPMENT_DLV::O_PFrmProp1After_Commit(QObject* Sender) {
  (void)Sender;
  // After a delete there is no document left to tidy or print.
  if (Running_State(foDelete) == kLogicTrue) return;
  Fill_All_Contact_Notes();
  // Sorting comes after the contact notes are filled, because a blank area has by then been given
  // the place name; sorted earlier, such rows would be ordered as blanks.
  Sort_Grid_By_Cols(*f_grid, "AREA_NOTES", "");
  f_grid->Remove_Empty_Rows();
  if (const int last = f_grid->Row_Count(); last > 0 && Is_Null_Value(f_grid->Get_astext("DS_SHIPMENT", last)))
    f_grid->Force_Delete_Row(last);
  f_grid->update();
  if (Confirm_Message(GetLanguage(), Utf8_To_Cp1256("هل تريد الطباعة ؟"), "Do you want tot print ?") != kLogicTrue)
    return;
  Print_Bakery_Sheets();
  Output_Services().Print_Preprint_Layout(*this, "DS_SHIPMENT_DLV_SUMMARY", 0);
  Output_Services().Print_Form_Preprint(*this, 0);
}

// Printing on request asks nothing and sends the summary and the form first, then the bakery
// sheets. After a commit the user is asked first, and the bakery sheets go ahead of the other two.
void TT_DS_SHIPMENT_DLV::O_DEFrmProp1Print(QObject* Sender) {
  O_DEFrmProp1PrePrint(Sender);
  Print_Bakery_Sheets();
}

void TT_DS_SHIPMENT_DLV::O_DEFrmProp1PrePrint(QObject* Sender) {
  (void)Sender;
  Output_Services().Print_Preprint_Layout(*this, "DS_SHIPMENT_DLV_SUMMARY", 0);
  Output_Services().Print_Form_Preprint(*this, 0);
}

// The result of Execute_Error is not used, so a failed count does not stop the caller: loading and
// saving carry on with the program columns as they are.
void TT_DS_SHIPMENT_DLV::Calc_Program_Counts() { Execute_Error(Fill_Program_Counts(Getsession_id(), *f_grid)); }

void TT_DS_SHIPMENT_DLV::calc_programs_BtnClick(QObject* Sender) {
  (void)Sender;
  Calc_Program_Counts();
}

// Each code not yet in the grid gets a row validated as a typed one,
// silently; a refused code leaves no row.
void TT_DS_SHIPMENT_DLV::add_validated_rows(const TStringList& codes) {
  // Paired with Pop_Silent after the loop. Nothing in between returns early, and it should stay
  // so, or the screen would remain silent for later errors.
  Silent_On();
  for (const std::string& code : codes) {
    // Read again for each code, so a code that appears twice in the list is skipped the second
    // time, just like one that was in the grid beforehand.
    const TStringList there = Grid_Shipments(*f_grid);
    if (std::find(there.begin(), there.end(), code) != there.end()) continue;
    // A blank last row is used up before a new one is added, so filling after the user has opened
    // an entry row leaves no gap in the grid.
    int row = f_grid->Row_Count();
    if (row == 0 || !Grid_Shipment(*f_grid, row).empty()) row = f_grid->Add_Empty_Row();
    f_grid->Set_astext("DS_SHIPMENT", row, code);
    // The result alone is not relied on: a refusal writes the earlier code back into the cell, so
    // the row is kept only if it still holds the code just placed there.
    if (f_grid->Valid_Cell("DS_SHIPMENT", row) != kLogicTrue || Grid_Shipment(*f_grid, row) != code)
      f_grid->Force_Delete_Row(row);
  }
  Pop_Silent();
  f_grid->Remove_Empty_Rows();
  f_grid->update();
}

// Replaces the grid's content with the shipments that can be delivered within the chosen dates and
// zones. The rows go through the same validation as typed ones, and the counts are worked out once
// at the end.
void TT_DS_SHIPMENT_DLV::Fill_BtnClick(QObject* Sender) {
  (void)Sender;
  f_grid->Clear_grid_data(nullptr);
  f_grid->Remove_Empty_Rows();
  if (Grid_Shipments(*f_grid).size() > 0) return;  // the clear was vetoed
  auto date = [this](const char* name) {
    auto* c = dynamic_cast<O_Control*>(Get_Control(name));
    return c != nullptr ? c->AsDate() : std::string();
  };
  TStringList codes;
  if (Execute_Error(Deliverable_Shipments(Getsession_id(), date("FROM_DATE"), date("TO_DATE"),
                                          text_of("FROM_DS_SHIPMENT_ZONE"), text_of("TO_DS_SHIPMENT_ZONE"), codes)) !=
      kLogicTrue)
    return;
  add_validated_rows(codes);
  Calc_Program_Counts();
  Update_Shipment_Count();
}

void TT_DS_SHIPMENT_DLV::Add_Returned_Shipments() {
  TStringList codes;
  // When f_picker is set it supplies the codes for the receiver and no selection screen is made;
  // either way the codes go through the same validation below.
  if (f_picker) {
    codes = f_picker(text_of("RECEIVER"));
  } else {
    // The selection screen is owned by this block and destroyed at its end, so the chosen codes
    // are copied out before that. If the screen is not registered or is of another class, nothing
    // is added.
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TDS_SHIPMENT_RET_SELECT", nullptr, Getsession_id());
    auto* picker = dynamic_cast<TDS_SHIPMENT_RET_SELECT*>(made.get());
    if (picker == nullptr) return;
    picker->for_branch = false;
    picker->Start_Form(picker);
    picker->Set_Lang(GetLanguage());
    if (auto* receiver = dynamic_cast<O_Control*>(picker->Get_Control("RECEIVER")))
      receiver->SetAsText(text_of("RECEIVER"));
    // The list is filled after the receiver has been passed over and before the screen is shown,
    // so the user sees the shipments for that receiver.
    picker->fill_shipments();
    picker->Show_Form(kLogicFalse, kLogicTrue);
    codes = picker->selected_shipment_list;
  }
  add_validated_rows(codes);
  Update_Shipment_Count();
}

void TT_DS_SHIPMENT_DLV::Fill_RET_BtnClick(QObject* Sender) {
  (void)Sender;
  Add_Returned_Shipments();
  Fill_All_Contact_Notes();
  Calc_Program_Counts();
}

// Opens the delivery document that holds the requested shipment. Putting the number in the control
// and validating it loads the document as if the number had been typed; then the shipment's row is
// made current. Returns 0, the search's status, or -1225 when the number control is missing or
// refuses.
int TT_DS_SHIPMENT_DLV::Find_Delivery_Of_Shipment() {
  auto* number = dynamic_cast<O_Control*>(Get_Control("DS_SHIPMENT_DLV"));
  if (number == nullptr) return -1225;
  const std::string shipment = text_of("DS_SHIPMENT_REQUEST");
  std::string doc;
  if (const int rc = vdo::Find_Delivery_Of_Shipment(Getsession_id(), shipment, doc); rc != 0) return rc;
  number->SetAsText(doc);
  if (number->DoValidate() != kLogicTrue) return -1225;
  if (!shipment.empty())
    for (int row = 1; row <= f_grid->Row_Count(); ++row)
      if (Grid_Shipment(*f_grid, row) == shipment) f_grid->Set_Current_Row(row);
  return 0;
}

void TT_DS_SHIPMENT_DLV::DS_SHIPMENT_REQUESTValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  if (OK != kLogicTrue) return;
  // A shipment never delivered changes nothing.
  Find_Delivery_Of_Shipment();
}

// ---------------------------------------------------------------------------
// Bakery load sheet

void TT_DS_SHIPMENT_DLV::fill_sheet(O_Grid& grid, const Bakery_Sheet& sheet, const char* suffix) {
  const std::string s = suffix;
  grid.Clear_grid_data(nullptr);
  grid.Remove_Empty_Rows();
  // The captions are set anew on each fill, because the same column can stand for a different item
  // in the next delivery.
  for (int i = 0; i < kBakery_Sheet_Columns; ++i) {
    const Bakery_Item& item = sheet.columns[static_cast<std::size_t>(i)];
    grid.get_column_by_id("TEMP_ITEM_" + two_digits(i + 1) + s)->Caption().Assign(item.aname, item.lname);
  }
  for (const Bakery_Sheet_Row& source : sheet.rows) {
    const int row = grid.Add_Empty_Row();
    grid.Set_astext("TEMP_DS_SHIPMENT" + s, row, source.shipment);
    O_Column* distr = grid.get_column_by_id("TEMP_DISTR_NAME" + s);
    distr->Get_ACell_Val(row).SetAsText(source.names.distr_aname);
    distr->Get_LCell_Val(row).SetAsText(source.names.distr_lname);
    O_Column* place = grid.get_column_by_id("TEMP_PLACE_NAME" + s);
    place->Get_ACell_Val(row).SetAsText(source.names.place_aname);
    place->Get_LCell_Val(row).SetAsText(source.names.place_lname);
    // The has flag tells a missing item from a quantity of zero: without it the cell stays blank,
    // while a real zero is written as a number.
    for (int i = 0; i < kBakery_Sheet_Columns; ++i)
      if (source.has[static_cast<std::size_t>(i)])
        grid.Set_astext("TEMP_ITEM_" + two_digits(i + 1) + s, row, Dec2Text(source.qty[static_cast<std::size_t>(i)]));
  }
  grid.Remove_Empty_Rows();
  grid.update();
}

void TT_DS_SHIPMENT_DLV::Fill_Bakery_Grids(TStringList& item_list) {
  // Cleared before the read, so after a failure the list is empty. print_sheet stops on an empty
  // list, which keeps rows still standing in the bakery grids from being printed.
  item_list.clear();
  O_Data_Table lines;
  if (Execute_Error(Get_Dlv_Trans_Items(Getsession_id(), text_of("DS_SHIPMENT_DLV"), "ITEM.PR_PART_NO = \"R\"",
                                        lines)) != kLogicTrue)
    return;
  // The names each shipment shows in the delivery grid.
  std::map<std::string, Bakery_Names> names;
  // The names come from the delivery grid, so the sheets show the distributor and place seen
  // there. That grid must therefore be loaded before this runs.
  O_Column* distr = f_grid->get_column_by_id("DISTR_NAME");
  O_Column* place = f_grid->get_column_by_id("DS_SHIPMENT_PLACE_NAME");
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (const std::string code = Grid_Shipment(*f_grid, row); !code.empty())
      names[code] = {distr->Get_ACell_Val(row).AsText(), distr->Get_LCell_Val(row).AsText(),
                     place->Get_ACell_Val(row).AsText(), place->Get_LCell_Val(row).AsText()};
  const Bakery_Pivot pivot = Pivot_Bakery_Lines(Bakery_Lines(lines), names);
  // The list covers both sheets in column order: the first kBakery_Sheet_Columns items belong to
  // the first sheet and the rest to the second. print_sheet relies on this order to decide which
  // columns to keep.
  for (const Bakery_Item& item : pivot.items) item_list.push_back(item.code);
  fill_sheet(*f_temp, Bakery_Sheet_Of(pivot, 0), "");
  fill_sheet(*f_temp_2, Bakery_Sheet_Of(pivot, 1), "_2");
}

void TT_DS_SHIPMENT_DLV::print_sheet(const TStringList& item_list, int sheet) {
  if (item_list.empty()) return;
  const std::string s = sheet == 0 ? "" : "_2";
  O_Output_Services& output = Output_Services();
  // The current printer is remembered and selected again at the end, also when the layout could
  // not be loaded. The default printer is chosen only if one is set and it is among those
  // installed.
  const std::string printer = output.Current_Printer();
  const std::vector<std::string> installed = output.Printer_Names();
  if (!Default_Printer().empty() && std::find(installed.begin(), installed.end(), Default_Printer()) != installed.end())
    output.Select_Printer(Default_Printer());
  std::unique_ptr<O_Preprint_Layout> layout =
      output.Load_Preprint_Layout(*this, sheet == 0 ? "DS_SHIPMENT_DLV_BAKE" : "DS_SHIPMENT_DLV_BAKE_2");
  if (layout) {
    int grid_x = 0, grid_width = 0, place_x = 0, place_width = 0;
    layout->Item_Geometry("TEMP_GRID" + s, grid_x, grid_width);
    layout->Item_Geometry("TEMP_PLACE_NAME" + s, place_x, place_width);
    const int count = static_cast<int>(item_list.size());
    const int width = Bakery_Column_Width(grid_width, place_x, place_width, count);
    for (int i = 0; i < kBakery_Sheet_Columns; ++i) {
      const std::string name = "TEMP_ITEM_" + two_digits(i + 1) + s;
      int x = 0, w = 0;
      if (!layout->Item_Geometry(name, x, w)) continue;
      // The position within all items decides: column i of the second sheet is item i +
      // kBakery_Sheet_Columns. With three items in all, the first sheet keeps i = 0, 1 and 2 and
      // removes the others.
      if (i + sheet * kBakery_Sheet_Columns < count) layout->Show_Item(name, x, width);
      else layout->Remove_Item(name);
    }
    // The totals are dealt with after the data is set and the item columns have their final
    // places: each total takes the position and width of its column, and where the column was
    // removed the total is removed as well.
    layout->Set_Grids_data();
    for (int i = 1; i <= kBakery_Sheet_Columns; ++i) {
      const std::string item = "TEMP_ITEM_" + two_digits(i) + s, total = "TEMP_ITEM_SUM_" + two_digits(i) + s;
      int x = 0, w = 0, tx = 0, tw = 0;
      if (!layout->Item_Geometry(total, tx, tw)) continue;
      if (layout->Item_Geometry(item, x, w)) layout->Show_Item(total, x, w);
      else layout->Remove_Item(total);
    }
    layout->Print();
  }
  if (!printer.empty()) output.Select_Printer(printer);
}

void TT_DS_SHIPMENT_DLV::Print_Bakery_Sheet(const TStringList& item_list) { print_sheet(item_list, 0); }

void TT_DS_SHIPMENT_DLV::Print_Bakery_Sheet_2(const TStringList& item_list) { print_sheet(item_list, 1); }

// Refills both grids from the stored delivery before printing, so the sheets match what was saved.
// The second sheet is printed only if it received rows.
void TT_DS_SHIPMENT_DLV::Print_Bakery_Sheets() {
  TStringList items;
  Fill_Bakery_Grids(items);
  if (f_temp->Row_Count() > 0) Print_Bakery_Sheet(items);
  if (f_temp_2->Row_Count() > 0) Print_Bakery_Sheet_2(items);
}

// Must run before either screen is asked for by its registered name. Each one is registered with
// its definition's file name and the embedded text of that definition.
void Register_Dlv_Screen() {
  Register_Screen<TT_DS_SHIPMENT_DLV>("TT_DS_SHIPMENT_DLV", "t_ds_shipment_dlv.json",
                                      embedded::distr_t_ds_shipment_dlv_json);
  Register_Screen<TS_DS_SHIPMENT_DLV>("TS_DS_SHIPMENT_DLV", "s_ds_shipment_dlv.json",
                                      embedded::distr_s_ds_shipment_dlv_json);
}

}  // namespace vdo

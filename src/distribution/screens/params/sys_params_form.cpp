// The distribution system parameters screen (see sys_params_form.h).
#include "distribution/screens/params/sys_params_form.h"

#include <QTabBar>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "controls/base/control.h"
#include "controls/panels/buttons.h"
#include "controls/panels/page_control.h"
#include "controls/panels/panels.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/item_classify_seed.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/saved_values.h"
#include "distribution/core/ship_lookups.h"
#include "distribution/network/branch_data.h"
#include "forms/editors/editor_kit.h"
#include "forms/utilities/form_params.h"
#include "grids/columns/column.h"
#include "grids/columns/combo_column.h"
#include "grids/grid/table_grid.h"
#include "session/message_boxes.h"
#include "session/stored_params.h"

namespace vdo {
namespace {

// Builds, loads, checks and saves the distribution's parameters on a tabbed form with three grids.
// Create makes the tabs first and the grids after them; Load_Params then fills controls and grids
// in a fixed order, with the parameter file last so that its values win. The save handler stops at
// the first step that fails and passes its number to SetOp_error, while the file on disk is
// rewritten only after the commit. A grid pointer stays null when its page is missing, so the
// methods that use one directly test it first.
struct Page_Caption {
  const char* panel;
  const char* atext;
  const char* ltext;
};
// The order of the lines is the order of the tabs. The Arabic captions are UTF-8 here and are
// converted to code page 1256 when make_pages collects them.
constexpr Page_Caption kPages[] = {
    {"PAGE1", "المحددات  1", "Params 1"},
    {"PAGE2", "المحددات  2", "Params 2"},
    {"PAGE3", "المحددات  3", "Params 3"},
    {"PAGE4", "محددات الضرائب", "Tax Tab"},
    {"PAGE5", "محددات صرف العمولة", "Bonus payment"},
    {"PAGE6", "محددات البولص", "Shipments Param."},
    {"PAGE7", "محددات إستخدام الشاشات", "using Forms Permission"},
    {"PAGE8", "محددات البرامج و الشاور", "Programs Param. and Shower"},
    {"PAGE9", "محددات تبويب الأصناف", "Items Classification"},
};

// A control that can be entered only while its switch is "1".
struct Gate {
  const char* control;
  const char* switch_id;
};
// One switch may gate several controls, but each control stands here once. Gated_PreValidate runs
// through the whole list, so for a control listed twice only the later switch would decide.
constexpr Gate kGates[] = {
    {"DS_INV_TAX_PERCENT", "DS_SHOW_TAX_IN_INVOICE"},
    {"DS_INV_BONUS_PERCENT", "DS_SHOW_TAX_IN_INVOICE"},
    {"DS_SHIP_INV_TAX_PERCENT", "DS_SHOW_TAX_IN_INVOICE"},
    {"DS_MAX_QTY_FROM_DATE", "DS_MAX_QTY_IN_PERIOD"},
    {"DS_MAX_QTY_TO_DATE", "DS_MAX_QTY_IN_PERIOD"},
    {"DS_NEW_DISTR_FREE_BP", "DS_NEW_DISTR_FREE_USE"},
    {"DS_NEW_DISTR_FREE_FROM_DATE", "DS_NEW_DISTR_FREE_USE"},
    {"DS_NEW_DISTR_FREE_TO_DATE", "DS_NEW_DISTR_FREE_USE"},
};

// The parameters the user parameters screen sets per user or station: a
// save of this screen removes those rows of the company, so that the
// all-users values apply to everyone again.
constexpr const char* kPer_Desk_Ids[] = {"SA_DEF_SL_LOC", "DS_BRANCH_PREFIX", "SA_DEF_ST",
                                         "SA_FORCE_DEF_SC", "SA_FORCE_DEF_ST", "SA_PRINT_INV",
                                         "SA_PRINT_STK",  "SA_PRINT_ORDER",   "DS_PRN_DISTR_REG"};

// The lines of section MAIN of the parameter file.
const TStringList kFile_Fields = {"DS_BRANCH_PREFIX", "DS_FEES_TYPE", "SA_DEF_SL_LOC", "SA_DEF_ST"};

// Serves both as the condition of the item search and as the filter of the validation, so that the
// search offers the same items that a typed number may name.
constexpr const char* kNon_Stock_Items = "ITEM_TYPE=\"1\"";

// A shower row as the save sorts it.
struct Shower_Row {
  std::string ratio;
  std::string min_bp;
  // The save compares this as text, so newest first needs a form whose text order is its time
  // order, year first: "20240301" sorts above "20231201".
  std::string start_date;
};

// The session's shared parameter objects read again.
void reload_params(const std::string& session_id) {
  // Any of the three shared objects may not exist yet, so each is tested. The session id is set
  // before the load so that the load runs for this session, and each object has a loader of its
  // own.
  if (TC_SA_Params* params = Get_SA_Params()) {
    params->Setsession_id(session_id);
    params->Load_Parameters();
  }
  if (TC_SA_Params* params = Get_SA_User_Params()) {
    params->Setsession_id(session_id);
    params->Load_user_Parameters();
  }
  if (TC_SA_Params* params = Get_SA_Gen_Params()) {
    params->Setsession_id(session_id);
    params->Load_gen_Parameters();
  }
}

}  // namespace

// ---- Creation --------------------------------------------------------------------------------

void TDS_SYS_PARAMS::Create(QWidget* owner) {
  // The base creation comes first because the panels and controls looked up below exist only after
  // it. When the definition did not load, the method leaves at once and the page, grid and button
  // pointers keep their null.
  O_DEForm::Create(owner);
  if (Load_Status() != 0) return;
  make_pages();
  // Follows make_pages because a grid placed right to left is mirrored within its page's width,
  // which is final only by then.
  make_grids();
  for (const char* name : {"SA_DEF_SL_LOC", "SA_DEF_ST"})
    if (auto* c = dynamic_cast<O_Control*>(Get_Control(name))) c->Force_Mode(CONTROL_IS_EDITED);
  if (auto* item = dynamic_cast<O_Control*>(Get_Control("DS_SHIPMENT_FEES_ITEM")))
    item->SetSearch_Query_Filter_Event([](O_PreControl* s, O_Flds&) {
      if (auto* c = dynamic_cast<O_CustomControl*>(s)) c->SetSQL_Where(kNon_Stock_Items);
    });
  // The button is made in code as a child of its page, so the page owns it. Without PAGE9 the
  // pointer stays null, and Set_Lang and apply_switches pass over it.
  if (QWidget* page = findChild<QWidget*>("PAGE9")) {
    f_classify_btn = new O_UserBtn(page);
    f_classify_btn->SetName("ADD_CLASSIFY_BTN");
    f_classify_btn->SetBtn_Id("ADD_CLASSIFY_BTN");
    f_classify_btn->Caption().Assign(Utf8_To_Cp1256("اضافة تصنيف الأصناف"), "Add Items Classifications");
    f_classify_btn->setGeometry(8, 44, 356, 30);
    f_classify_btn->SetOnClick([this](QObject* sender) { ADD_CLASSIFY_BTNClick(sender); });
    // The button takes the form's present language here; later changes reach it through Set_Lang.
    f_classify_btn->SetLanguage(GetLanguage());
  }
}

void TDS_SYS_PARAMS::make_pages() {
  f_pages = new O_Page_Form(this);
  f_pages->setObjectName("SYS_PARAMS_PAGES");
  // Leaves 8 pixels at the left, right and bottom and 52 above: a form of 1000 by 700 gives the
  // pages 984 by 640.
  f_pages->setGeometry(8, 52, width() - 16, height() - 60);
  TStringList arabic;
  TStringList latin;
  std::vector<QWidget*> pages;
  for (const Page_Caption& page : kPages) {
    auto* panel = findChild<O_Custom_Panel*>(page.panel);
    // A missing panel is left out of the tabs and of both caption lists together, so that caption
    // n still belongs to tab n. Without PAGE4, for example, PAGE5 becomes the fourth tab and
    // "Bonus payment" the fourth caption.
    if (panel == nullptr) continue;
    panel->SetBevelOuter(bvNone);
    // The tab starts without text; SetLanguage below picks its caption from one of the two lists
    // once both are set.
    f_pages->addTab(panel, QString());
    pages.push_back(panel);
    arabic.push_back(Utf8_To_Cp1256(page.atext));
    latin.push_back(page.ltext);
  }
  f_pages->SetCaptions_A(arabic);
  f_pages->SetCaptions_L(latin);
  // The pages take their final size now: a control placed right to left
  // is mirrored within its page's width.
  const int tabs = f_pages->tabBar()->sizeHint().height();
  // Takes the tab bar and a 4 pixel frame off the size: 984 by 640 with a tab bar 30 high gives
  // each page 980 by 606.
  for (QWidget* page : pages) page->resize(f_pages->width() - 4, f_pages->height() - tabs - 4);
  f_pages->SetLanguage(GetLanguage());
  f_pages->setCurrentIndex(0);
}

// Builds each grid as a child of its page and stores the member pointer as the last step, so a
// pointer that is not null means a grid with its columns, events and place all set. A page that is
// missing costs only its own grid.
void TDS_SYS_PARAMS::make_grids() {
  // Default invoice items.
  if (QWidget* page = findChild<QWidget*>("PAGE1")) {
    auto* grid = new O_Grid(page);
    grid->SetName("DS_INV_ITEMS_GRID");
    grid->SetTable_Info_Name("DS_DEF_INV_ITEMS_TBL");
    Add_Editor_Columns(grid, {
        {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "#", true, CONTROL_IS_DISPLAYED, 40},
        {"ITEM_ID", IS_EDIT, "ID", nullptr, "رقم الصنف", "Item ID", true, CONTROL_IS_EDITED, 130},
        {"ITEM_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "اسم الصنف", "Item Name", false, CONTROL_IS_DISPLAYED, 230},
        {"QTY", IS_NUM_EDIT, "QTY", nullptr, "الكمية", "Qty", true, CONTROL_IS_EDITED, 80},
        {"DS_INV_ITEM_TYPE", IS_COMBO, "SENT", nullptr, "النوع", "Type", true, CONTROL_IS_EDITED, 110},
    });
    O_Column* item = grid->get_column_by_id("ITEM_ID");
    item->SetDict_ID("ST_ITEM");
    item->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { ITEM_ID_Valid(c, r, ok); });
    // The name is display only and names ITEM_ID as its master column, so it belongs to the item
    // of its row and is not typed.
    O_Column* name = grid->get_column_by_id("ITEM_NAME");
    name->SetMaster_Col_Id("ITEM_ID");
    name->SetExternal_Ctrl(true);
    grid->get_column_by_id("QTY")->SetDecimals(0);
    if (auto* type = dynamic_cast<O_Combo_Column*>(grid->get_column_by_id("DS_INV_ITEM_TYPE"))) {
      type->Add_Item("0", "0", Utf8_To_Cp1256("عادي"), "Regular");
      type->Add_Item("1", "1", Utf8_To_Cp1256("إداري"), "Admin");
    }
    // This key keeps the grid to its own rows. The shower grid lies in the same table, and if both
    // gave the same PARAM_ID, the delete in renew_shower_rows would take the invoice items too.
    grid->SetKey_Flds_Event([](O_Flds* flds) { flds->Add_Text_Fld("PARAM_ID", "DS_INV_ITEM"); });
    grid->Caption().Assign(Utf8_To_Cp1256("أصناف الفاتورة الافتراضية"), "Default Invoice Items");
    grid->Setshow_title(kLogicTrue);
    Place_Editor_Grid(*this, grid, 8, 322, 720, 210);
    // Runs after SetDict_ID above, since a column can load only from a dictionary it already
    // names.
    for (int i = 0; i < grid->columncount(); ++i) grid->get_column(i)->Load_From_Dict();
    f_items = grid;
  }
  // Shower ratios, read newest first.
  if (QWidget* page = findChild<QWidget*>("PAGE8")) {
    auto* grid = new O_Grid(page);
    grid->SetName("DS_SHOWER_RATIO_GRID");
    grid->SetTable_Info_Name("DS_DEF_INV_ITEMS_TBL");
    // The shower rows borrow columns of the invoice items table: the ratio lies in QTY, the least
    // points in LREMARKS and the start date in ID. That is why the retrieve order below, by A.ID
    // descending, is an order by date.
    Add_Editor_Columns(grid, {
        {"SHOWER_COUNTER", IS_COUNTER_COLUMN, "", nullptr, "م", "#", false, CONTROL_IS_DISPLAYED, 40},
        {"SHOWER_RATIO", IS_NUM_EDIT, "QTY", nullptr, "نسبة الشاور في الفاتورة", "Shower Precent in invoice", true,
         CONTROL_IS_EDITED, 180},
        {"SHOWER_MIN_BP", IS_NUM_EDIT, "LREMARKS", nullptr, "أقل نقاط للشاور", "Shower Param  Min BP", true,
         CONTROL_IS_EDITED, 160},
        {"SHOWER_START_DATE", IS_DATE_EDIT, "ID", nullptr, "تاريخ بداية النسبة", "% Start Date", true,
         CONTROL_IS_EDITED, 130},
    });
    grid->get_column_by_id("SHOWER_RATIO")->SetDecimals(2);
    grid->get_column_by_id("SHOWER_MIN_BP")->SetDecimals(0);
    grid->SetKey_Flds_Event([](O_Flds* flds) { flds->Add_Text_Fld("PARAM_ID", "DS_SHOWER_PARAM"); });
    // The counter column is bound to no stored field, so the row number is added at the save. Four
    // digits make text order equal to number order: row 2 gives "0002", which stands before
    // "0010", while "2" would stand after "10".
    grid->SetSaved_Row_Flds_Event([](O_Flds* flds, int row) { flds->Add_Text_Fld("COUNTER", Int2Text_Zero_Pad(row, 4)); });
    grid->SetBefore_Retrieve([](O_Custom_Grid* g, T_Logic&) { g->SetRetrieve_SQL_Order("A.ID Desc"); });
    // The ratio alone decides: a row with a date or least points but a ratio of 0 counts as empty.
    // renew_shower_rows uses this test to drop such rows.
    grid->Setempty_row_event([](int row, O_Custom_Grid* g, T_Logic& empty) {
      empty = g->Get_asnum("SHOWER_RATIO", row) == 0 ? kLogicTrue : kLogicFalse;
    });
    grid->Caption().Assign(Utf8_To_Cp1256("محددات نسبة الشاور"), "Shower Ratio Parameters");
    grid->Setshow_title(kLogicTrue);
    Place_Editor_Grid(*this, grid, 8, 140, 600, 240);
    f_shower = grid;
  }
  // The shipping-fee discount ladder, kept as saved values.
  if (QWidget* page = findChild<QWidget*>("PAGE6")) {
    auto* grid = new O_Grid(page);
    grid->SetName("SHIPMENT_FEES_DISC_GRID");
    grid->SetSaved2Disk(false);
    Add_Editor_Columns(grid, {
        {"LEVEL_ID", IS_COUNTER_COLUMN, "", nullptr, "#", "#", false, CONTROL_IS_DISPLAYED, 40},
        {"FROM_BP", IS_NUM_EDIT, "FROM_BP", nullptr, "من نقاط", "From BP", true, CONTROL_IS_DISPLAYED, 100},
        {"TO_BP", IS_NUM_EDIT, "TO_BP", nullptr, "إلى نقاط", "To BP", true, CONTROL_IS_EDITED, 100},
        {"DISC_RATIO", IS_NUM_EDIT, "DISC_RATIO", nullptr, "نسبة الخصم", "Disc Ratio", true, CONTROL_IS_EDITED,
         100},
    });
    grid->get_column_by_id("FROM_BP")->SetDecimals(0);
    grid->get_column_by_id("TO_BP")->SetDecimals(0);
    grid->get_column_by_id("DISC_RATIO")->SetDecimals(2);
    // FROM_BP is display only, so from the second row on this handler is what fills it, from the
    // row above.
    grid->get_column_by_id("TO_BP")->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { TO_BP_Valid(c, r, ok); });
    // The engine's grid save leaves the ladder alone: the save sequence
    // stores it as saved values.
    grid->SetBefore_Save([](O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
    grid->Caption().Assign(Utf8_To_Cp1256("خصم مصاريف الشحن"), "Shipping Fees Disc.");
    grid->Setshow_title(kLogicTrue);
    Place_Editor_Grid(*this, grid, 8, 8, 356, 320);
    f_disc = grid;
  }
}

// The pages and the button are null until Create has made them, so a language set earlier reaches
// the base form alone.
void TDS_SYS_PARAMS::Set_Lang(T_Language ALang) {
  O_DEForm::Set_Lang(ALang);
  if (f_pages != nullptr) f_pages->SetLanguage(ALang);
  if (f_classify_btn != nullptr) f_classify_btn->SetLanguage(ALang);
}

const O_Form_Handlers& TDS_SYS_PARAMS::Form_Handlers() const {
  // Built on the first call and shared by every instance, which works because the table holds
  // member pointers and no object. The button's click and the grid column checks are not listed,
  // as Create and make_grids connect them directly.
  static const O_Form_Handlers table = [] {
    using F = TDS_SYS_PARAMS;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("O_DEFrmProp1Clear", &F::O_DEFrmProp1Clear);
    t.Add("O_DEFrmProp1Save", &F::O_DEFrmProp1Save);
    t.Add("O_DEFrmProp1Delete", &F::O_DEFrmProp1Delete);
    t.Add("O_DEFrmProp1After_Commit", &F::O_DEFrmProp1After_Commit);
    t.Add("O_DEFrmProp1After_Rollback", &F::O_DEFrmProp1After_Rollback);
    t.Add("Valid_Param_Id", &F::Valid_Param_Id);
    t.Add("Gated_PreValidate", &F::Gated_PreValidate);
    t.Add("ForceInitData", &F::ForceInitData);
    t.Add("DS_COUNTRYInitData", &F::DS_COUNTRYInitData);
    t.Add("DS_USE_SELF_CONTRACTORChangeValue", &F::DS_USE_SELF_CONTRACTORChangeValue);
    t.Add("DS_USE_ITEM_CLASSIFYChangeValue", &F::DS_USE_ITEM_CLASSIFYChangeValue);
    t.Add("Non_Stock_Filter_Event", &F::Non_Stock_Filter_Event);
    return t;
  }();
  return table;
}

// ---- Small helpers ---------------------------------------------------------------------------

std::string TDS_SYS_PARAMS::text(const char* name) {
  // A control that is missing or of another class reads as empty text, so a switch the definition
  // does not have counts as off.
  auto* c = dynamic_cast<O_Control*>(Get_Control(name));
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}

void TDS_SYS_PARAMS::set_text(const char* name, const std::string& value) {
  // A missing control is passed over, and the caller gets no sign of it.
  if (auto* c = dynamic_cast<O_Control*>(Get_Control(name))) c->SetAsText(value);
}

// Works out the enabled states from what the controls show now and keeps no state of its own, so
// it may run any number of times. Code that changes one of the two switches calls it afterwards,
// as the load and the start do.
void TDS_SYS_PARAMS::apply_switches() {
  if (f_classify_btn != nullptr) f_classify_btn->setEnabled(text("DS_USE_ITEM_CLASSIFY") == "1");
  if (auto* tax = dynamic_cast<O_Control*>(Get_Control("DS_RET_TAX_PERCENT"))) {
    if (text("DS_USE_SELF_CONTRACTOR") == "1")
      tax->Enable_Ctrl();
    else
      tax->Disable_Ctrl();
  }
}

// ---- Loading ---------------------------------------------------------------------------------

void TDS_SYS_PARAMS::Load_Params() {
  // The steps below run from the general to the particular: a later source writes over an earlier
  // one, so their order decides which value is shown.
  const std::string session = Getsession_id();
  // 1-2. The stored parameters (initial data when the read fails) and the
  // two table grids.
  const T_Logic loaded = Load_Form_Params(this);
  Fill_Grids();
  // 3. The ladder.
  if (f_disc != nullptr) {
    // Empties the ladder before it is filled; otherwise a shorter saved ladder would leave rows of
    // the earlier load below it.
    f_disc->Init_Data();
    O_Data_Table ladder;
    if (Load_Ship_Fees_Disc(session, ladder) == 0) {
      // The saved table counts its rows from 0 and the grid from 1, so table row 0 goes to grid
      // row 1.
      for (int row = 0; row < ladder.Rows_Count(); ++row) {
        while (f_disc->Row_Count() < row + 1) f_disc->Add_Empty_Row();
        for (const char* column : {"FROM_BP", "TO_BP", "DISC_RATIO"})
          f_disc->Set_asnum(column, row + 1, ladder.Get_Cell_AsNum(column, row));
      }
      // Leaves one blank row under a filled ladder for the next step, when the grid lets rows be
      // added. save_ladder drops that row again if it stays blank.
      if (ladder.Rows_Count() > 0 && f_disc->Append() == kLogicTrue) f_disc->Add_Empty_Row();
    }
  }
  // 4. The parameter file overrides what is shown.
  const std::string path = DS_Params_File_Name(session);
  std::error_code ec;
  // With the error code given, the test returns false instead of throwing, so a path that cannot
  // be examined counts as no file and the stored values stay on view.
  if (std::filesystem::is_regular_file(path, ec)) Load_Form_Ini(this, path);
  // Follows every source of values, so that the enabled states match the switches as finally
  // shown.
  apply_switches();
  // The stored parameters are the screen's record: they can be deleted.
  SetRecExist(loaded);
  // Comes last, so that the values written by the load itself do not count as changes of the user.
  SetDataChanged(kLogicFalse);
}

void TDS_SYS_PARAMS::O_DEFrmProp1StartForm(QObject*) {
  SetConfirm_Flag_Data_Changed(kLogicFalse);
  Load_Params();
  if (auto* country = dynamic_cast<O_Control*>(Get_Control("DS_COUNTRY"))) country->Init_Data();
  // Set after the load, so the screen opens with this box on whatever was stored. The second
  // apply_switches then opens DS_RET_TAX_PERCENT, which the load closes when the stored value is
  // not "1".
  set_text("DS_USE_SELF_CONTRACTOR", "1");
  apply_switches();
}

// Clearing shows the stored values again, not a blank form. Unlike the start, it leaves
// DS_USE_SELF_CONTRACTOR as loaded.
void TDS_SYS_PARAMS::O_DEFrmProp1Clear(QObject*) { Load_Params(); }

// ---- Saving ----------------------------------------------------------------------------------

int TDS_SYS_PARAMS::renew_shower_rows() {
  if (f_shower == nullptr) return 0;
  // The rows are copied out before anything is deleted, because Init_Data below empties the grid
  // that holds them.
  std::vector<Shower_Row> rows;
  for (int row = 1; row <= f_shower->Row_Count(); ++row) {
    if (f_shower->Empty_Row(row) == kLogicTrue) continue;
    rows.push_back({f_shower->Get_astext("SHOWER_RATIO", row), f_shower->Get_astext("SHOWER_MIN_BP", row),
                    f_shower->Get_astext("SHOWER_START_DATE", row)});
  }
  // Newest first; rows of one date keep their order.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Shower_Row& a, const Shower_Row& b) { return a.start_date > b.start_date; });
  // The stored rows go first, since every kept row is stored again under a new counter and old
  // rows would otherwise remain beside them. A failure leaves before the grid is emptied, so the
  // user's rows are still on the screen.
  if (const int rc = f_shower->Delete_Normal(); rc != 0) return rc;
  // The rows come back as new rows, numbered in their new order.
  f_shower->Init_Data();
  // Rows typed with the dates 20230101, 20240601 and 20230901 come back as 20240601 in row 1,
  // 20230901 in row 2 and 20230101 in row 3, and the grid save then numbers them "0001" to "0003".
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    while (f_shower->Row_Count() < row) f_shower->Add_Empty_Row();
    f_shower->Set_astext("SHOWER_RATIO", row, rows[i].ratio);
    f_shower->Set_astext("SHOWER_MIN_BP", row, rows[i].min_bp);
    f_shower->Set_astext("SHOWER_START_DATE", row, rows[i].start_date);
  }
  return 0;
}

int TDS_SYS_PARAMS::save_ladder() {
  if (f_disc == nullptr) return 0;
  O_Data_Table ladder;
  for (const char* column : {"FROM_BP", "TO_BP", "DISC_RATIO"}) ladder.Add_Column(column, IS_NUMBER, column);
  for (int row = 1; row <= f_disc->Row_Count(); ++row) {
    // A row without an upper bound is no step of the ladder: with 100, blank and 500 in TO_BP, two
    // rows are saved. If no row passes, the table still goes to Save_Values_Table, without rows.
    if (f_disc->Get_asnum("TO_BP", row) <= 0) continue;
    O_Flds cells;
    for (const char* column : {"FROM_BP", "TO_BP", "DISC_RATIO"}) cells.Add_Num_Fld(column, f_disc->Get_asnum(column, row));
    ladder.Add_Row_From_Flds(cells);
  }
  O_Flds key;
  // The id is both the name and the value of the key, as the company's ladder has nothing further
  // to tell it apart by.
  key.Add_Text_Fld(kShip_Fees_Disc_Id, kShip_Fees_Disc_Id);
  return Save_Values_Table(Getsession_id(), kShip_Fees_Disc_Id, key, ladder, kLogicTrue);
}

void TDS_SYS_PARAMS::O_DEFrmProp1Save(QObject*) {
  const std::string session = Getsession_id();
  // The session's own error number goes before the step's result, as it names the cause more
  // closely; the result is used when the session holds none.
  const auto fail = [&](int rc) {
    const int err = Get_Session_Error_No(session);
    SetOp_error(err != 0 ? err : rc);
  };
  // The forced values are written into the controls before Save_Form_Params, because that call
  // stores what the controls hold. Set later, they would show on the screen but not reach the
  // rows.
  set_text("DS_GENERATE_TAX_INV", "0");
  const std::string comp = Get_Session_Comp_Id(session);
  for (const char* id : kPer_Desk_Ids)
    if (const int rc = Delete_Param_Own_Rows(session, comp, id); rc != 0) return fail(rc);
  if (text("DS_SHOW_TAX_IN_INVOICE") != "1") set_text("DS_INV_TAX_PERCENT", "0");
  set_text("DS_RET_DAYS_NEXT_MONTH", "0");
  // This call tells only success or failure, so the general database error stands in when the
  // session has no number of its own.
  if (Save_Form_Params(this) != kLogicTrue) return fail(kErr_Database);
  // Must come before Save_Grids_Data, which stores the sorted rows this leaves in the grid. In the
  // other order the delete inside it would remove the rows just stored.
  if (const int rc = renew_shower_rows(); rc != 0) return fail(rc);
  if (const int rc = Save_Grids_Data(); rc != 0) return fail(rc);
  if (const int rc = save_ladder(); rc != 0) return fail(rc);
  // The station's parameters and branch follow the new rows.
  Load_Session_Branch_Data(session);
}

int TDS_SYS_PARAMS::rewrite_params_file() {
  const std::string path = DS_Params_File_Name(Getsession_id());
  std::error_code ec;
  // The old file goes whether or not a new one is wanted. With the option switched off, a file
  // left behind would still override the stored parameters at the next load.
  if (std::filesystem::exists(path, ec)) {
    std::filesystem::remove(path, ec);
    if (ec) return kDS_Params_File_Not_Written;
  }
  if (text("DS_SAVE_PARAM2INI") != "1") return 0;
  return Save_Form_Ini(this, kFile_Fields, path) == 0 ? 0 : kDS_Params_File_Not_Written;
}

void TDS_SYS_PARAMS::O_DEFrmProp1After_Commit(QObject*) {
  const std::string session = Getsession_id();
  // Only a commit that ends a save rewrites the file; after any other operation it stays as it is.
  const int file = Running_State(foSave) == kLogicTrue ? rewrite_params_file() : 0;
  // Success is told first because the rows are already committed; a file that could not be written
  // follows as an error of its own and undoes nothing.
  Show_Message_No(GetLanguage(), kMsg_Data_Saved);
  if (file != 0) Execute_Error(file);
  reload_params(session);
  Note_SA_Params_Saved();
}

void TDS_SYS_PARAMS::O_DEFrmProp1After_Rollback(QObject*) { reload_params(Getsession_id()); }

void TDS_SYS_PARAMS::O_DEFrmProp1Delete(QObject*) {
  // The grid rows are deleted only when the parameters were, and the first failure is the one
  // reported.
  int rc = Delete_Form_Params(this);
  if (rc == 0) rc = Delete_Grids_Data();
  if (rc != 0) SetOp_error(rc);
}

// ---- Control events --------------------------------------------------------------------------

void TDS_SYS_PARAMS::Valid_Param_Id(O_PreControl* Sender, T_Logic& OK) {
  auto* c = dynamic_cast<O_Control*>(Sender);
  // Leaving here keeps OK as it came in, so a control without a dictionary is not refused.
  if (c == nullptr || c->GetDictionary() == nullptr) return;
  OK = Execute_Error(Valid_Foreign_Id(c, kLogicFalse, nullptr));
}

void TDS_SYS_PARAMS::Gated_PreValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* c = dynamic_cast<O_Control*>(Sender);
  if (c == nullptr) return;
  // The switch is read from the screen, so a change not yet saved counts at once: with
  // DS_SHOW_TAX_IN_INVOICE at "0", DS_INV_TAX_PERCENT cannot be entered. A control that is not in
  // the list keeps OK as it came in.
  for (const Gate& gate : kGates)
    if (c->Ctrl_Name() == gate.control) OK = text(gate.switch_id) == "1" ? kLogicTrue : kLogicFalse;
}

void TDS_SYS_PARAMS::ForceInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("1");
}

void TDS_SYS_PARAMS::DS_COUNTRYInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("MOR");
}

void TDS_SYS_PARAMS::DS_USE_SELF_CONTRACTORChangeValue(O_PreControl*) { apply_switches(); }

void TDS_SYS_PARAMS::DS_USE_ITEM_CLASSIFYChangeValue(O_PreControl*) { apply_switches(); }

void TDS_SYS_PARAMS::Non_Stock_Filter_Event(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_CustomControl*>(Sender)) c->SetValid_Filter(kNon_Stock_Items);
}

void TDS_SYS_PARAMS::ADD_CLASSIFY_BTNClick(QObject*) {
  // Runs at the click itself and does not wait for the form's save.
  const int rc = Seed_Item_Classifications(Getsession_id());
  if (rc != 0)
    Execute_Error(rc);
  else
    Show_Message_No(GetLanguage(), kMsg_Operation_Done);
}

// ---- Grid events -----------------------------------------------------------------------------

void TDS_SYS_PARAMS::ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  OK = Execute_Error(Valid_Cell_Id(Col, Row_No, kLogicFalse, nullptr));
}

void TDS_SYS_PARAMS::TO_BP_Valid(O_Column*, int Row_No, T_Logic& OK) {
  // The first row has no row above to be compared with, so its FROM_BP is left as it stands.
  if (f_disc == nullptr || Row_No <= 1) return;
  // A blank bound must leave before the comparison, which would refuse it as not above the row
  // before. It does no harm, as save_ladder skips such a row.
  if (Trim_Text(f_disc->Get_astext("TO_BP", Row_No)).empty()) return;
  const long double to = f_disc->Get_asnum("TO_BP", Row_No);
  const long double before = f_disc->Get_asnum("TO_BP", Row_No - 1);
  // With 100 in row 1, typing 250 in row 2 sets its FROM_BP to 101, so the steps neither overlap
  // nor leave a gap. Typing 100 is refused, as the bounds must rise strictly, and FROM_BP stays
  // unchanged.
  if (to <= before) {
    OK = Execute_Error(kErr_Invalid_Data);
    return;
  }
  f_disc->Set_asnum("FROM_BP", Row_No, before + 1);
}

}  // namespace vdo

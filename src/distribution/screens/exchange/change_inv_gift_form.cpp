// The gift exchange screen (see change_inv_gift_form.h).
#include "distribution/screens/exchange/change_inv_gift_form.h"

#include <string_view>
#include <utility>

#include "controls/base/control.h"
#include "controls/panels/buttons.h"
#include "controls/panels/page_control.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/sql_text.h"
#include "core/status.h"
#include "core/text.h"
#include "distribution/core/stock_qty.h"
#include "distribution/network/pay_voucher.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "session/message_boxes.h"

namespace vdo::embedded {
// Runs an exchange where gift items of an original invoice are swapped for alternatives, on one
// extra grid page added to the inherited exchange screen. Accepting the original invoice fills the
// header, the load button brings its gift lines into the grid, and the user marks rows and picks
// an alternative for each. Before the save the marked rows become a Gift_Exchange, whose documents
// are written first and whose rows are then copied into the inherited grids and header. The
// remembered exchange and invoice numbers, f_last_key and f_last_org_id, suppress repeated
// validation and are reset by a clear.
extern const std::string_view distr_t_ds_change_inv_gift_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr const char* kClass = "TT_DS_CHANGE_INV_GIFT";
constexpr const char* kItems_Table = "DS_CHANGE_INV_NEW_ITEMS_TBL";
// The mark of a gift exchange's header row.
constexpr const char* kGift_Mark = "G";

// Text that does not parse as a number counts as zero, so a blank or malformed cell raises no
// error here.
Decimal dec_of(const std::string& text) {
  Decimal value;
  return Text2Dec(Trim_Text(text), value) == 0 ? value : Decimal();
}
std::string cell(O_Grid& grid, const char* column, int row) { return Trim_Text(grid.Get_astext(column, row)); }
// The fraction is cut off, not rounded, before the scaled value is divided back to a whole number:
// a cell holding "2.9" gives 2.
int cell_int(O_Grid& grid, const char* column, int row) {
  return static_cast<int>(Dec_Trunc(dec_of(grid.Get_astext(column, row)), 0).Millionths() / Decimal::kOne);
}
void empty_grid(O_Grid& grid) {
  // Runs from the last row up, since deleting a row renumbers the ones below it; going upward, the
  // rows still to be visited keep their numbers.
  for (int row = grid.Row_Count(); row >= 1; --row) grid.Force_Delete_Row(row);
}

}  // namespace

// Set in the constructor so that it is in place before Create runs. Put_Gift_Docs relies on the
// two extra columns this flag gives the new-items grid.
TT_DS_CHANGE_INV_GIFT::TT_DS_CHANGE_INV_GIFT() { F_Gift_Columns = true; }

// The base declares these handlers without virtual, so redefining one here takes effect through
// this table and not by overriding. A new gift handler must be added below, or the definition's
// name still resolves to the base's method. The table is built once, on the first call, and shared
// by later instances.
const O_Form_Handlers& TT_DS_CHANGE_INV_GIFT::Form_Handlers() const {
  static const O_Form_Handlers table = [this] {
    using F = TT_DS_CHANGE_INV_GIFT;
    // The qualified call picks the base's table as the fallback for names not added here. A plain
    // virtual call would come back into this function while its static table is still being built.
    O_Form_Handlers t(&this->TT_DS_CHANGE_INV::Form_Handlers());
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("O_DEFrmProp1Clear", &F::O_DEFrmProp1Clear);
    t.Add("O_DEFrmProp1Saved_Flds_Event", &F::O_DEFrmProp1Saved_Flds_Event);
    t.Add("Valid_Key", &F::Valid_Key);
    t.Add("DS_CHANGE_INVSearch_Query_Filter_Event", &F::DS_CHANGE_INVSearch_Query_Filter_Event);
    t.Add("DS_CHANGE_INVValid_Filter_Event", &F::DS_CHANGE_INVValid_Filter_Event);
    t.Add("ORG_INV_IDValidate", &F::ORG_INV_IDValidate);
    t.Add("ORG_INV_IDValid_Filter_Event", &F::ORG_INV_IDValid_Filter_Event);
    t.Add("ORG_INV_IDSearch_Query_Filter_Event", &F::ORG_INV_IDSearch_Query_Filter_Event);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    return t;
  }();
  return table;
}

void TT_DS_CHANGE_INV_GIFT::Create(QWidget* owner) {
  // The base goes first: the buttons and the page control looked up by name below must already
  // exist.
  TT_DS_CHANGE_INV::Create(owner);
  // No embedded invoice screens: the Return and New buttons have nothing
  // to show.
  for (const char* name : {"Return_Btn", "New_Btn"})
    if (auto* button = findChild<O_UserBtn*>(name)) {
      button->SetOnClick([](QObject*) {});
      button->setVisible(false);
    }
  Make_Gift_Page();
}

// Builds the gift page in code, not from the definition: the tab and its two captions, the load
// button, then the grid with its columns, events and restrictions. f_gift_page and f_gift keep the
// tab index and the grid for the other methods.
void TT_DS_CHANGE_INV_GIFT::Make_Gift_Page() {
  auto* pages = findChild<O_Page_Form*>("PAGES");
  if (pages == nullptr) return;
  auto* page = new QWidget(pages);
  page->resize(952, 304);
  f_gift_page = pages->addTab(page, QString());
  TStringList arabic = pages->Captions_A(), latin = pages->Captions_L();
  // Both caption lists are stretched to the new page count so that the new tab's index is a valid
  // slot. If the tab is added as the third page, its index is 2 and the lists need 3 entries.
  arabic.resize(static_cast<std::size_t>(pages->count()));
  latin.resize(static_cast<std::size_t>(pages->count()));
  // The source text is UTF-8 while the captions are held in code page 1256, so the Arabic text is
  // converted; the plain Latin text needs no conversion.
  arabic[static_cast<std::size_t>(f_gift_page)] = Utf8_To_Cp1256("تبديل الهدايا");
  latin[static_cast<std::size_t>(f_gift_page)] = "Change Inv. Gifts";
  pages->SetCaptions_A(arabic);
  pages->SetCaptions_L(latin);

  auto* button = new O_UserBtn(page);
  button->SetName("Load_gifts_Btn");
  button->SetBtn_Id("Load_gifts_Btn");
  button->Caption().Assign(Utf8_To_Cp1256("تحميل هدايا الفاتورة"), "Load inv Gifts");
  button->setGeometry(4, 4, 180, 28);
  button->SetFlat(false);
  button->SetLanguage(GetLanguage());
  button->SetOnClick([this](QObject* sender) { Load_gifts_BtnClick(sender); });

  const T_Control_Mode D = CONTROL_IS_DISPLAYED, H = CONTROL_IS_HIDDEN, E = CONTROL_IS_EDITED;
  auto* grid = new O_Grid(page);
  grid->SetName("GIFT_INV_ITEM_GRID");
  grid->SetTable_Info_Name(kItems_Table);
  grid->SetRow_Key_Col_Id("GIFT_ITEM_ID");
  // On a stored row PACKING_ID holds the original gift and ITEM_ID the alternative that replaced
  // it, so the two item columns read those fields in that order. REL_ID is the alternatives group.
  // Put_Gift_Docs writes the same three fields, and the mapping must stay equal on both sides.
  Add_Editor_Columns(grid, {
      {"GIFT_COUNTER_COL", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م.", "Ser.", true, D, 34},
      {"GIFT_ITEM_ID", IS_EDIT, "PACKING_ID", nullptr, "رقم الصنف", "Item Id", true, D, 90},
      {"GIFT_ITEM_NAME", IS_TEXT_EDIT, "ASHORT", "LSHORT", "وصف الصنف", "Item Name", false, D, 190},
      {"GIFT_INV_QTY", IS_NUM_EDIT, "QTY", nullptr, "الكمية", "Qty.", true, D, 70},
      {"EDIT_ALT_ITEM", IS_CHECK, "", nullptr, "إختيار بديل", "Alt.", false, E, 70},
      {"GIFT_ALT_ITEM_ID", IS_EDIT, "ITEM_ID", nullptr, "الصنف البديل", "Alt Item Id", true, E, 90},
      {"GIFT_ALT_ITEM_NAME", IS_TEXT_EDIT, "ASHORT", "LSHORT", "وصف البديل", "Alt Item Name", false, D, 190},
      {"GIFT_ALT_ST_QTY", IS_NUM_EDIT, "ST_QTY", nullptr, "كمية المخزن", "St Qty", true, D, 80},
      {"GIFT_ITEM_GIFT_TYPE", IS_NUM_EDIT, "GIFT_TYPE", nullptr, "النوع", "Kind", true, H, 40},
      {"GIFT_ITEM_ALT_CODE", IS_EDIT, "REL_ID", nullptr, "المجموعة", "Alt Group", true, H, 40},
      {"GIFT_ITEM_TYPE", IS_EDIT, "ITEM_TYPE", nullptr, "نوع الصنف", "Item Type", false, H, 40},
      {"GIFT_ALT_ITEM_TYPE", IS_EDIT, "ITEM_TYPE", nullptr, "نوع البديل", "Alt Item Type", false, H, 40},
      {"GIFT_DS_PRIZE_ROW_ID", IS_EDIT, "DS_PRIZE_ROW_ID", nullptr, "الجائزة", "Prize Row", true, H, 40},
  });
  // The name and type columns of both items share the same field names, so each is tied to its own
  // item column; without the master column, nothing would tell the original's description from the
  // alternative's.
  for (const auto& [id, master] :
       {std::pair{"GIFT_ITEM_NAME", "GIFT_ITEM_ID"}, std::pair{"GIFT_ITEM_TYPE", "GIFT_ITEM_ID"},
        std::pair{"GIFT_ALT_ITEM_NAME", "GIFT_ALT_ITEM_ID"}, std::pair{"GIFT_ALT_ITEM_TYPE", "GIFT_ALT_ITEM_ID"}}) {
    O_Column* column = grid->get_column_by_id(id);
    column->SetMaster_Col_Id(master);
    column->SetExternal_Ctrl(true);
  }
  O_Column* gift_item = grid->get_column_by_id("GIFT_ITEM_ID");
  gift_item->SetDict_ID("ST_ITEM");
  gift_item->SetCtrl_Mode(D);
  gift_item->SetStart_Mode(D);
  // Both item columns use the same item dictionary, but the alternative alone is entered by the
  // user, so it gets the search, the check of the row's mark before entry and the validation after
  // it.
  O_Column* alt = grid->get_column_by_id("GIFT_ALT_ITEM_ID");
  alt->SetDict_ID("ST_ITEM");
  alt->SetSearch_ID("S_DS_Gift_Item_Inv");
  alt->SetOn_PreValid([this](O_Column* c, int r, T_Logic& ok) { GIFT_ALT_ITEM_ID_PreValid(c, r, ok); });
  alt->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { GIFT_ALT_ITEM_ID_Valid(c, r, ok); });
  alt->SetSearch_Query_Filter_Event(
      [this](O_PreControl* s, O_Flds& flds) { GIFT_ALT_ITEM_IDSearch_Query_Filter_Event(s, flds); });
  grid->get_column_by_id("GIFT_INV_QTY")->SetDecimals(2);
  grid->get_column_by_id("GIFT_ALT_ST_QTY")->SetDecimals(2);

  // A second view of the new-items rows: read with the exchange, never
  // stored or deleted through this grid; only the load adds rows.
  grid->SetKey_Flds_Event([this](O_Flds* flds) {
    flds->Add_Text_Fld("FLAG_TYPE", Org_Type());
    flds->Add_Text_Fld("DS_CHANGE_INV", ctrl_text("DS_CHANGE_INV"));
  });
  // The mark is not stored. A row that was saved must have been marked, because
  // O_DEFrmProp1Before_Save removes the others, so the mark is set again on reading.
  grid->SetAfter_Retrieve_Row([](int row, O_Custom_Grid* g, T_Logic&) { g->Set_astext("EDIT_ALT_ITEM", row, "1"); });
  // These rows reach the table through the inherited new-items grid that Put_Gift_Docs fills.
  // Letting this grid save as well would write them a second time.
  grid->SetBefore_Save([](O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
  grid->SetBefore_Delete([](O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
  grid->SetBefore_Clear_Data([](O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
  grid->Setbefore_load_from_file([](T_Logic& ok) { ok = kLogicFalse; });
  grid->SetAppend(kLogicFalse);
  grid->Set_Delete_Row(kLogicFalse);
  grid->Set_Clear_Grid(kLogicFalse);
  // Comes after the dictionary ids are set above, since the columns load their dictionary settings
  // from them.
  for (int i = 0; i < grid->columncount(); ++i) grid->get_column(i)->Load_From_Dict();
  grid->Caption().Assign(Utf8_To_Cp1256("هدايا الفاتورة"), "Invoice Gifts");
  grid->Setshow_title(kLogicTrue);
  Place_Editor_Grid(*this, grid, 4, 36, 944, 264);
  f_gift = grid;
  // Applied last, once the captions of the new tab are in place, so that the tab shows the one for
  // the current language.
  pages->SetLanguage(GetLanguage());
}

// ---------------------------------------------------------------------------
// Start, clear, the number

void TT_DS_CHANGE_INV_GIFT::O_DEFrmProp1StartForm(QObject* Sender) {
  TT_DS_CHANGE_INV::O_DEFrmProp1StartForm(Sender);
  if (auto* pages = findChild<O_Page_Form*>("PAGES")) {
    // Tab indexes start at 0, so this hides the second page; the gift page becomes the one shown
    // at the start.
    pages->setTabVisible(1, false);
    if (f_gift_page >= 0) pages->setCurrentIndex(f_gift_page);
  }
}

// Forgetting both numbers matters as much as emptying the screen: if the user enters the same
// number again after a clear, the early returns in Valid_Key and ORG_INV_IDValidate must not skip
// the validation. The base's f_last_org_id is private, so the field reset here is this class's
// own.
void TT_DS_CHANGE_INV_GIFT::O_DEFrmProp1Clear(QObject* Sender) {
  TT_DS_CHANGE_INV::O_DEFrmProp1Clear(Sender);
  f_last_key.clear();
  f_last_org_id.clear();
  if (auto* pages = findChild<O_Page_Form*>("PAGES"); pages != nullptr && f_gift_page >= 0)
    pages->setCurrentIndex(f_gift_page);
}

// Stores the gift mark with the header. The search and the validity filter of the exchange number
// both look for it, so an exchange saved without it could not be opened on this screen.
void TT_DS_CHANGE_INV_GIFT::O_DEFrmProp1Saved_Flds_Event(O_Flds& Flds) { Flds.Add_Text_Fld("SENT", kGift_Mark); }

// Validates the exchange number and, when it belongs to a stored exchange, checks its service
// centre, blocks modification and recomputes the new side's totals. A number without a record is a
// new exchange and ends after the validation.
void TT_DS_CHANGE_INV_GIFT::Valid_Key(O_PreControl* Sender, T_Logic& OK) {
  auto* key = dynamic_cast<O_Control*>(Sender);
  if (key == nullptr) return;
  const std::string value = ctrl_text("DS_CHANGE_INV");
  // Both conditions are needed: an unchanged number skips the work only while its record is
  // loaded, and a number without a record is validated again each time.
  if (value == f_last_key && RecExist() == kLogicTrue) return;
  OK = Execute_Error(Valid_Id(key));
  if (OK != kLogicTrue) return;
  f_last_key = value;
  if (RecExist() != kLogicTrue) return;
  // Another centre's exchange is not opened here.
  if (const std::string centre = param("DEF_SL_LOC"); !centre.empty() && ctrl_text("LOC_ID") != centre) {
    // Without this reset, entering the refused number a second time would match f_last_key and
    // return early with OK untouched, letting the other centre's exchange through.
    f_last_key.clear();
    OK = Execute_Error(kDS_Wrong_Service_Center);
    return;
  }
  // A stored gift exchange is shown, never changed; deleting it stays
  // allowed.
  Set_Button_Status("SYS_BTN_MODIFY", kLogicFalse);
  Sum_New_Grid_Totals();
}

// Lists the gift exchanges of the current distributor. The ## names in the condition are filled
// from the fields added to Flds, so the names must match exactly.
void TT_DS_CHANGE_INV_GIFT::DS_CHANGE_INVSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  control->SetSQL_Where("A.DISTR_ID = ##CI_DISTR_ID And A.SENT = ##CI_SENT");
  Flds.Add_Text_Fld("CI_DISTR_ID", ctrl_text("DISTR_ID"));
  Flds.Add_Text_Fld("CI_SENT", kGift_Mark);
}

void TT_DS_CHANGE_INV_GIFT::DS_CHANGE_INVValid_Filter_Event(O_PreControl* Sender) {
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender))
    control->SetValid_Filter("A.SENT = " + Sql_Literal(kGift_Mark));
}

// ---------------------------------------------------------------------------
// The original invoice

void TT_DS_CHANGE_INV_GIFT::ORG_INV_IDValid_Filter_Event(O_PreControl* Sender) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  // SQL text: the values go in as escaped literals.
  control->SetValid_Filter("DISTR_ID = " + Sql_Literal(ctrl_text("DISTR_ID")) +
                           " And SL_LOC_ID = " + Sql_Literal(ctrl_text("LOC_ID")));
}

// Applies the same distributor and centre conditions as the validity filter, so the list offers
// what the validation accepts; here the values are bound through Flds instead of written into the
// SQL.
void TT_DS_CHANGE_INV_GIFT::ORG_INV_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  control->SetSQL_Where("A.DISTR_ID = ##CI_DISTR_ID And A.SL_LOC_ID = ##CI_LOC_ID");
  Flds.Add_Text_Fld("CI_DISTR_ID", ctrl_text("DISTR_ID"));
  Flds.Add_Text_Fld("CI_LOC_ID", ctrl_text("LOC_ID"));
}

// Replaces the base's validation altogether and does not call it, since no embedded invoice
// screens have to be prepared. It checks the number against the filter, then fills the dates, the
// store and the distributor from the invoice read.
void TT_DS_CHANGE_INV_GIFT::ORG_INV_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* id = dynamic_cast<O_Control*>(Sender);
  if (id == nullptr) return;
  const std::string org_id = ctrl_text("ORG_INV_ID");
  if (org_id == f_last_org_id) return;
  // The distributor's invoice of the service centre (validity filter).
  O_Flds record;
  OK = Execute_Error(Valid_Foreign_Id(id, kLogicTrue, &record));
  if (OK != kLogicTrue) return;
  // Remembered after the acceptance, so a refused number is validated again when it is entered
  // again. An empty number is accepted and remembered too, but fills nothing.
  f_last_org_id = org_id;
  if (org_id.empty()) return;
  // Comes before the date test below, which must see the controls as the invoice has filled them.
  Fill_Related_Controls(id, &record);
  // Offers are counted on the original's offer date, else on its date.
  if (O_Control* offer = ctrl("ORG_OFFER_CALC_DATE"); offer != nullptr && Is_Null_Value(offer->GetAsDate()))
    offer->SetAsDate(ctrl("ORG_DOC_DATE")->GetAsDate());
  // A store already entered is kept. Otherwise the invoice's store is taken, and the DEF_ST
  // parameter when that leaves the control empty.
  if (ctrl_text("STORE_ID").empty())
    if (O_Control* store = ctrl("STORE_ID")) {
      store->SetAsText(Trim_Text(record.get_text("STORE_ID")));
      if (ctrl_text("STORE_ID").empty()) store->SetAsText(param("DEF_ST"));
    }
  if (O_Control* distr = ctrl("DISTR_ID"); distr != nullptr && !Trim_Text(record.get_text("DISTR_ID")).empty()) {
    distr->SetAsText(Trim_Text(record.get_text("DISTR_ID")));
    O_Flds distr_row;
    // Setting the text in code does not bring the distributor's details, so the code is validated
    // to read its row. A failure here leaves the related controls as they were and does not refuse
    // the invoice.
    if (Valid_Foreign_Id(distr, kLogicTrue, &distr_row) == 0) Fill_Related_Controls(distr, &distr_row);
  }
}

// ---------------------------------------------------------------------------
// The gift page

void TT_DS_CHANGE_INV_GIFT::Load_gifts_BtnClick(QObject*) {
  std::vector<Gift_Line> lines;
  if (Load_Gift_Lines(Getsession_id(), Org_Type(), ctrl_text("ORG_INV_ID"), ctrl_text("STORE_ID"), lines) != 0) {
    // The read failed: the grid keeps what it had.
    Set_Session_Error_No(Getsession_id(), 0);
    return;
  }
  O_Grid& grid = *f_gift;
  for (const Gift_Line& line : lines) {
    int row = 0;
    // Grid rows count from 1, so 0 stands for "not found", and the loop ends at the first match.
    // The match is by item code alone.
    for (int r = 1; r <= grid.Row_Count() && row == 0; ++r)
      if (grid.Empty_Row(r) != kLogicTrue && cell(grid, "GIFT_ITEM_ID", r) == line.item_id) row = r;
    if (row == 0) {
      row = grid.Get_New_Row();
      grid.Set_astext("GIFT_ITEM_ID", row, line.item_id);
      // Called for what the validation fills in, the item's name and type; its result is not used,
      // and the row stays either way.
      Valid_Cell_Id(grid.get_column_by_id("GIFT_ITEM_ID"), row, kLogicFalse, nullptr);
      grid.Set_astext("GIFT_ITEM_ALT_CODE", row, line.alt_id);
    }
    grid.Set_astext("GIFT_DS_PRIZE_ROW_ID", row, line.prize_row_id);
    grid.Set_astext("GIFT_ITEM_GIFT_TYPE", row, std::to_string(line.gift_type));
    grid.Set_astext("GIFT_INV_QTY", row, Dec2Text(line.qty));
  }
  grid.update();
}

// An alternative can be entered only on a marked row, so the mark has to be set first.
void TT_DS_CHANGE_INV_GIFT::GIFT_ALT_ITEM_ID_PreValid(O_Column*, int Row_No, T_Logic& OK) {
  if (cell(*f_gift, "EDIT_ALT_ITEM", Row_No) != "1") OK = kLogicFalse;
}

// Offers the items of the current row's alternatives group, leaving out the gift itself. The group
// comes from the hidden GIFT_ITEM_ALT_CODE column that the load fills.
void TT_DS_CHANGE_INV_GIFT::GIFT_ALT_ITEM_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  const int row = f_gift->Current_Row();
  control->SetSQL_Where("ALT.ALT_ID = ##GA_ALT_ID And A.ITEM_ID <> ##GA_ITEM_ID And ALT.SENT = ##GA_SENT");
  Flds.Add_Text_Fld("GA_ALT_ID", cell(*f_gift, "GIFT_ITEM_ALT_CODE", row));
  Flds.Add_Text_Fld("GA_ITEM_ID", cell(*f_gift, "GIFT_ITEM_ID", row));
  Flds.Add_Text_Fld("GA_SENT", "G");
}

// Checks a typed alternative in two steps: the item must exist, then it must be a permitted
// alternative for this gift and group. The second step is needed because a typed code bypasses the
// search's filter. The store quantity is written last, for display; this method refuses nothing
// because of it.
void TT_DS_CHANGE_INV_GIFT::GIFT_ALT_ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  O_Grid& grid = *f_gift;
  const std::string alt = cell(grid, "GIFT_ALT_ITEM_ID", Row_No);
  // Emptying the alternative is allowed and resets the shown stock, so that the previous item's
  // quantity does not remain. A marked row left this way is refused at the save.
  if (alt.empty()) {
    grid.Set_astext("GIFT_ALT_ST_QTY", Row_No, "0");
    return;
  }
  OK = Execute_Error(Valid_Cell_Id(Col, Row_No, kLogicFalse, nullptr));
  if (OK != kLogicTrue) return;
  OK = Execute_Error(Check_Gift_Alt_Item(Getsession_id(), cell(grid, "GIFT_ITEM_ID", Row_No),
                                         cell(grid, "GIFT_ITEM_ALT_CODE", Row_No), alt));
  if (OK != kLogicTrue) return;
  grid.Set_astext("GIFT_ALT_ST_QTY", Row_No, Dec2Text(Get_Item_Store_Qty(Getsession_id(), ctrl_text("STORE_ID"), alt)));
}

// Collects the marked rows as the save needs them. By the time O_DEFrmProp1Before_Save calls this,
// the unmarked rows are already deleted, but the test keeps the result right for a caller that has
// not done so.
std::vector<Gift_Row> TT_DS_CHANGE_INV_GIFT::Gift_Rows() {
  std::vector<Gift_Row> rows;
  O_Grid& grid = *f_gift;
  for (int row = 1; row <= grid.Row_Count(); ++row) {
    if (grid.Empty_Row(row) == kLogicTrue || cell(grid, "EDIT_ALT_ITEM", row) != "1") continue;
    Gift_Row g;
    g.item_id = cell(grid, "GIFT_ITEM_ID", row);
    g.gift_type = cell_int(grid, "GIFT_ITEM_GIFT_TYPE", row);
    g.qty = dec_of(grid.Get_astext("GIFT_INV_QTY", row));
    g.alt_id = cell(grid, "GIFT_ITEM_ALT_CODE", row);
    g.alt_item_id = cell(grid, "GIFT_ALT_ITEM_ID", row);
    g.prize_row_id = cell(grid, "GIFT_DS_PRIZE_ROW_ID", row);
    rows.push_back(g);
  }
  return rows;
}

// ---------------------------------------------------------------------------
// The save

void TT_DS_CHANGE_INV_GIFT::Empty_Generated_Grids() {
  for (O_Grid* grid : {Inv_Ret_Grid(), Inv_Issue_Grid(), St_Issue_Grid(), St_Ret_Grid()}) empty_grid(*grid);
}

// Copies a successfully saved exchange into the inherited grids and header, from where it is
// stored with the exchange. It appends rows, so the grids must have been emptied first. The
// returned stock grid gets no rows here.
void TT_DS_CHANGE_INV_GIFT::Put_Gift_Docs(const Gift_Exchange& exchange) {
  O_Grid& ret = *Inv_Ret_Grid();
  for (const Change_Item_Row& r : exchange.docs.returned) {
    const int row = ret.Get_New_Row();
    ret.Set_astext("ITEM_ID", row, r.item_id);
    // Validated before the other cells are set, so the figures written afterwards stand over
    // anything the validation fills in.
    ret.Valid_Cell("ITEM_ID", row);
    ret.Set_astext("QTY", row, Dec2Text(r.qty));
    ret.Set_astext("ST_QTY", row, Dec2Text(r.st_qty));
    ret.Set_astext("REST_QTY", row, Dec2Text(r.rest_qty));
    ret.Set_astext("PACK_UNITS", row, "1");
    ret.Set_astext("GIFT_TYPE", row, std::to_string(r.gift_type));
    ret.Set_astext("DS_PRIZE_ROW_ID", row, r.prize_row_id);
    // Gifts carry no price, points or cost, so these amounts are written as explicit zeros and not
    // left to the item's defaults.
    for (const char* zero : {"ITEM_BP", "ITEM_BV", "PRICE", "NET_VALUE", "NET_TOTAL", "COST"})
      ret.Set_astext(zero, row, "0");
  }
  O_Grid& added = *Inv_Issue_Grid();
  for (const Gift_New_Row& n : exchange.new_rows) {
    const int row = added.Get_New_Row();
    added.Set_astext("ITEM_ID", row, n.row.item_id);
    added.Valid_Cell("ITEM_ID", row);
    added.Set_astext("QTY", row, Dec2Text(n.row.qty));
    added.Set_astext("ST_QTY", row, Dec2Text(n.row.st_qty));
    added.Set_astext("REST_QTY", row, Dec2Text(n.row.rest_qty));
    added.Set_astext("PACK_UNITS", row, "1");
    added.Set_astext("GIFT_TYPE", row, std::to_string(n.row.gift_type));
    added.Set_astext("DS_PRIZE_ROW_ID", row, n.row.prize_row_id);
    // These two cells let the gift grid show the replaced item and its alternatives group when the
    // exchange is opened again.
    added.Set_astext("PACKING_ID", row, n.packing_id);
    added.Set_astext("REL_ID", row, n.alt_id);
    for (const char* zero : {"ITEM_BP", "ITEM_BV", "PRICE", "NET_VALUE", "NET_TOTAL", "COST"})
      added.Set_astext(zero, row, "0");
  }
  O_Grid& stock = *St_Issue_Grid();
  for (const Change_Stock_Row& s : exchange.stock) {
    const int row = stock.Get_New_Row();
    stock.Set_astext("ITEM_ID", row, s.item_id);
    stock.Valid_Cell("ITEM_ID", row);
    stock.Set_astext("QTY", row, Dec2Text(s.qty));
    stock.Set_astext("PACK_UNITS", row, "1");
    stock.Set_astext("ITEM_COST", row, "0");
  }
  Decimal ret_weight, ret_actual, new_weight, new_actual, net_weight;
  Calc_Gift_Ret_Weights(exchange.docs.returned, ret_weight, ret_actual);
  Calc_Gift_New_Weights(exchange.new_rows, new_weight, new_actual);
  set_num("INV_RET_TOTAL_WEIGTH", ret_weight);
  set_num("INV_RET_ACTUAL_WEIGTH", ret_actual);
  set_num("INV_ISSUE_TOTAL_WEIGHT", new_weight);
  set_num("INV_ISSUE_ACTUAL_WEIGHT", new_actual);
  // The net weight is the new side less the returned side: 2.5 new and 1.75 returned give 0.75,
  // and a lighter new side gives a negative figure. If the subtraction fails, the control keeps
  // its value.
  if (Dec_Sub(new_weight, ret_weight, net_weight) == 0) set_num("DOC_NET_WEIGHT", net_weight);
  for (const char* zero : {"INV_RET_NET_VAL", "INV_RET_TOTAL_BP", "INV_RET_TOTAL_BV", "INV_ISSUE_NET_VAL",
                           "INV_ISSUE_TOTAL_BP", "INV_ISSUE_TOTAL_BV", "DOC_NET"})
    set_num(zero, Decimal());
}

// Prepares and writes the exchange in a fixed order: drop the unmarked gifts, require
// alternatives, empty the generated grids, save the documents, then fill the grids and the header
// numbers. The header is stored after this, so all it needs must be in the controls on return. A
// false Result stops the save.
void TT_DS_CHANGE_INV_GIFT::O_DEFrmProp1Before_Save(T_Logic& Result) {
  // Rows not marked go; a marked row needs its alternative.
  O_Grid& grid = *f_gift;
  // Deletions made before a refusal remain. With row 3 unmarked, row 2 marked without an
  // alternative and row 1 unmarked, row 3 is deleted, row 2 refuses the save and row 1 stays.
  // Loading the gifts again brings deleted rows back.
  for (int row = grid.Row_Count(); row >= 1; --row) {
    if (grid.Empty_Row(row) == kLogicTrue) continue;
    if (cell(grid, "EDIT_ALT_ITEM", row) != "1") {
      grid.Force_Delete_Row(row);
      continue;
    }
    if (cell(grid, "GIFT_ALT_ITEM_ID", row).empty()) {
      const std::string item = cell(grid, "GIFT_ITEM_ID", row);
      Show_Message(GetLanguage(), Utf8_To_Cp1256("الصنف ") + item + Utf8_To_Cp1256(" لم يتم تحديد بديل له"),
                   "Item " + item + " has no alternative");
      Result = kLogicFalse;
      return;
    }
  }
  // Every attempt starts from empty generated grids: nothing of a refused
  // attempt is stored with the exchange.
  Empty_Generated_Grids();
  // The default store must be in the control before Screen_Docs reads the header for the
  // documents.
  if (ctrl_text("STORE_ID").empty())
    if (O_Control* store = ctrl("STORE_ID")) store->SetAsText(param("DEF_ST"));
  Gift_Exchange exchange;
  // Read after the item grids were emptied, so it brings the header without old rows; the returned
  // rows that Put_Gift_Docs uses later come from Save_Gift_Exchange.
  exchange.docs = Screen_Docs();
  exchange.gifts = Gift_Rows();
  std::string item_text;
  const int rc = Save_Gift_Exchange(Getsession_id(), exchange, item_text);
  // The text about a particular item is shown apart from the message for rc, which Execute_Error
  // handles at the end.
  if (!item_text.empty()) Show_Message(GetLanguage(), item_text, std::string());
  // Filled on success alone, so a refused attempt leaves the generated grids empty.
  if (rc == 0) Put_Gift_Docs(exchange);
  // The numbers written go into the header saved next; a failed save
  // leaves none of a document the rollback takes away.
  const Change_Inv_Docs& docs = exchange.docs;
  for (const auto& [name, id] : {std::pair<const char*, const std::string*>{"INV_RET_INV_ID", &docs.ret_inv_id},
                                 {"RET_ST_DOC_ID", &docs.ret_st_doc_id},
                                 {"NEW_INV_ID", &docs.new_inv_id},
                                 {"NEW_ST_DOC_ID", &docs.new_st_doc_id}})
    if (O_Control* c = ctrl(name)) c->SetAsText(rc == 0 ? *id : std::string());
  Result = Execute_Error(rc);
}

// ---------------------------------------------------------------------------

void Register_Change_Inv_Gift_Screen() {
  Register_Screen<TT_DS_CHANGE_INV_GIFT>(kClass, "t_ds_change_inv_gift.json",
                                         embedded::distr_t_ds_change_inv_gift_json);
}

}  // namespace vdo

// The return invoice screens (see ret_inv_form.h).
#include "distribution/screens/invoices/ret_inv_form.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "controls/base/control.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/date_text.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/sql_text.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/statements.h"
#include "distribution/core/ar_types.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/inv_item_qtys.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/sales_types.h"
#include "distribution/core/ship_lookups.h"
#include "distribution/core/period_points.h"
#include "distribution/core/stock_qty.h"
#include "distribution/invoices/offer_bp.h"
#include "distribution/invoices/offer_item.h"
#include "distribution/invoices/program_offer_list.h"
#include "distribution/invoices/bound_query.h"
#include "distribution/invoices/line_kinds.h"
#include "distribution/network/pay_rules.h"
#include "distribution/shipments/ship_record.h"
#include "distribution/shipments/shipment_moves.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/engine/rec_in_use.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "session/message_boxes.h"
#include "session/perms.h"
#include "session/periods.h"

namespace vdo::embedded {
// The three screen definitions as JSON text, one per class. Register_Ret_Inv_Screens at the end
// pairs each of them with its class name and file name, so a new return screen needs an entry
// here, a class name constant and two registration calls there.
extern const std::string_view distr_d_e_abs_ret_inv_json;
extern const std::string_view distr_d_e_rc_inv_json;
extern const std::string_view distr_d_e_rt_inv_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr const char* kAbs_Ret_Class = "TD_E_Abs_Ret_Inv";
constexpr const char* kCash_Ret_Class = "TD_E_RC_INV";
constexpr const char* kCredit_Ret_Class = "TD_E_RT_INV";

// A date counts as real as soon as it holds one non-zero digit. An empty text and one made up of
// zeros and separators, such as 0000/00/00, both answer false, while 2024/01/05 answers true.
// Callers use it to choose between a stored date and a fallback, not to check that the date exists
// in the calendar.
bool ret_real_date(const std::string& date) { return date.find_first_of("123456789") != std::string::npos; }

// The one id serves both as the widget's name and as its Btn_Id, because later code looks buttons
// up in two ways: findChild by name (FILL_BTN, Ret_INV_Btn) and the loop in Create by Btn_Id. The
// Arabic caption is written in UTF-8 here and has to be converted to code page 1256 before it is
// assigned.
O_UserBtn* make_button(QWidget* form, const char* id, const char* atext, const char* ltext, int left, int top,
                       T_Language language) {
  auto* button = new O_UserBtn(form);
  button->SetName(id);
  button->SetBtn_Id(id);
  button->Caption().Assign(Utf8_To_Cp1256(atext), ltext);
  button->setGeometry(left, top, 150, 28);
  button->SetFlat(false);
  button->SetLanguage(language);
  return button;
}

}  // namespace

// ---------------------------------------------------------------------------
// The abstract return

void TD_E_Abs_Ret_Inv::Create(QWidget* owner) {
  // The base builds the grid, its columns and the frame's buttons, and everything below rebinds
  // handlers on them. The column lookups are used without a null check, so the base call has to
  // stay first and the column ids have to exist in the grid.
  TD_E_ABS_INV::Create(owner);
  O_Grid* grid = Voucher_Grid();
  O_Column* item = grid->get_column_by_id("ITEM_ID");
  item->SetOn_PreValid([this](O_Column* c, int r, T_Logic& ok) { Ret_ITEM_ID_PreValid(c, r, ok); });
  item->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { Ret_ITEM_ID_Valid(c, r, ok); });
  grid->get_column_by_id("QTY")->SetOn_PreValid([this](O_Column* c, int r, T_Logic& ok) { Ret_Qty_PreValid(c, r, ok); });
  // The base rule runs first and the mark has the last word: a row without its return mark refuses
  // the edit whatever the base answered. QTY and ST_QTY follow the same pattern in
  // Ret_Qty_PreValid and Ret_ST_QTY_PreValid.
  grid->get_column_by_id("EDIT_INV_QTY")->SetOn_PreValid([this](O_Column* c, int r, T_Logic& ok) {
    Edit_INV_QTY_PreValid(c, r, ok);
    if (!Row_Marked(r)) ok = kLogicFalse;
  });
  O_Column* st_qty = grid->get_column_by_id("ST_QTY");
  st_qty->SetOn_PreValid([this](O_Column* c, int r, T_Logic& ok) { Ret_ST_QTY_PreValid(c, r, ok); });
  st_qty->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { Ret_ST_QTY_Valid(c, r, ok); });
  O_Column* mark = grid->get_column_by_id("RETURN_ROW");
  mark->SetOn_PreValid([this](O_Column* c, int r, T_Logic& ok) { Return_Row_PreValid(c, r, ok); });
  mark->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { Return_Row_Valid(c, r, ok); });
  mark->SetOnCellChange([this](O_Column* c, int r) { Return_RowCellChange(c, r); });
  // Lines are never deleted by hand, nor the grid cleared.
  grid->SetBefore_Delete_Row([](int, O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
  grid->SetOn_Delete_Row([](int, O_Custom_Grid*, T_Logic& ok) { ok = kLogicFalse; });
  // The frame's own step still runs for its effects, but its answer is then overwritten with a
  // refusal. The screen's own code takes rows out with Force_Delete_Row and Delete_Rows_data
  // instead.
  grid->SetBefore_Clear_Data([this](O_Custom_Grid* g, T_Logic& ok) {
    Voucher_GridBefore_Clear_Data(g, ok);
    ok = kLogicFalse;
  });
  make_button(this, "FILL_BTN", "تحميل من الفاتورة", "Load Table From Inv.", 12, 588, GetLanguage())
      ->SetOnClick([this](QObject* sender) { FILL_BTNClick(sender); });
  make_button(this, "Ret_INV_Btn", "إرجاع كل الفاتورة", "Ret. All Inv", 170, 588, GetLanguage())
      ->SetOnClick([this](QObject*) { Ret_INV_BtnClick(); });
  // The frame's offer buttons run the return's own steps here.
  for (QObject* child : findChildren<QObject*>()) {
    // The buttons made by the frame are found by Btn_Id among all the child buttons and given new
    // click handlers. This has to come after the base Create, which is what puts them on the form.
    auto* button = dynamic_cast<O_UserBtn*>(child);
    if (button == nullptr) continue;
    const std::string id = button->Btn_Id();
    if (id == "Offer_BP_Btn") button->SetOnClick([this](QObject*) { Offer_BP_BtnClick(); });
    if (id == "Offer_for_item_Btn") button->SetOnClick([this](QObject*) { Offer_for_item_BtnClick(); });
    if (id == "Change_OK_Btn") button->SetOnClick([this](QObject*) { Change_OK_BtnClick(); });
  }
}

// Puts the RETURN_ROW check column into the grid. Create looks this column up right after the base
// Create returns, so it has to be added while the base builds the grid. Its cell text is "1" for a
// line going back and "0" for one that stays, which is what Row_Marked reads.
void TD_E_Abs_Ret_Inv::Add_Leading_Columns(O_Grid* grid) {
  Add_Editor_Columns(grid, {{"RETURN_ROW", IS_CHECK, "", nullptr, "مرتجع", "Ret.", false, CONTROL_IS_EDITED, 45}});
}

const O_Form_Handlers& TD_E_Abs_Ret_Inv::Form_Handlers() const {
  // The table is built once, at the first call, and then shared by all instances. That works
  // because it holds member function pointers rather than bound objects; `this` serves only to
  // reach the base table that this one is chained to.
  static const O_Form_Handlers table = [this] {
    using F = TD_E_Abs_Ret_Inv;
    O_Form_Handlers t(&TD_E_ABS_INV::Form_Handlers());
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("O_DEFrmProp1Clear", &F::O_DEFrmProp1Clear);
    t.Add("FLAG_TYPEInitData", &F::FLAG_TYPEInitData);
    t.Add("VOU_SIGNInitData", &F::VOU_SIGNInitData);
    t.Add("Doc_DateInitData", &F::Doc_DateInitData);
    t.Add("Doc_DateValidate", &F::Doc_DateValidate);
    t.Add("Doc_IdValidate", &F::Doc_IdValidate);
    t.Add("ORG_INV_IDPreValidate", &F::ORG_INV_IDPreValidate);
    t.Add("ORG_INV_IDSearch_Query_Filter_Event", &F::ORG_INV_IDSearch_Query_Filter_Event);
    t.Add("ORG_INV_IDValid_Filter_Event", &F::ORG_INV_IDValid_Filter_Event);
    t.Add("ORG_INV_IDValidate", &F::ORG_INV_IDValidate);
    t.Add("DISTR_IDPreValidate", &F::DISTR_IDPreValidate);
    t.Add("Valid_AR_ACC_ID", &F::Valid_AR_ACC_ID);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("O_DEFrmProp1Save", &F::O_DEFrmProp1Save);
    t.Add("O_DEFrmProp1After_Save", &F::O_DEFrmProp1After_Save);
    t.Add("O_DEFrmProp1After_Delete", &F::O_DEFrmProp1After_Delete);
    return t;
  }();
  return table;
}

// Shows the message and gives back an answer that can be assigned straight to OK. A kLogicTrue
// coming from Execute_Error is turned into kLogicFalse, so `OK = Refuse(n)` can't let the value
// through by accident; other answers are passed on as they are.
T_Logic TD_E_Abs_Ret_Inv::Refuse(int number) {
  const T_Logic ok = Execute_Error(number);
  return ok == kLogicTrue ? kLogicFalse : ok;
}

bool TD_E_Abs_Ret_Inv::Row_Marked(int Row_No) {
  return Voucher_Grid() != nullptr && Cell_Text("RETURN_ROW", Row_No) == "1";
}

// Blank rows don't count, so a grid holding nothing but its empty entry row answers false.
// ORG_INV_IDPreValidate, ORG_INV_IDValidate and Fill_Grid_From_Invoice rely on this to tell a
// loaded return from a fresh one.
bool TD_E_Abs_Ret_Inv::Grid_Has_Data() {
  O_Grid* grid = Voucher_Grid();
  if (grid == nullptr) return false;
  for (int row = 1; row <= grid->Row_Count(); ++row)
    if (grid->Empty_Row(row) != kLogicTrue) return true;
  return false;
}

// The limit depends on the type of the source invoice, not on that of the return: a "CA" source
// reads DS_MAX_RET_DAYS and any other source reads DS_MAX_CR_RET_DAYS. F_Org_Inv_Type therefore
// has to be set before this is asked for.
int TD_E_Abs_Ret_Inv::Max_Return_Days() {
  return static_cast<int>(Text2Num(param(F_Org_Inv_Type == "CA" ? "DS_MAX_RET_DAYS" : "DS_MAX_CR_RET_DAYS")));
}

std::string TD_E_Abs_Ret_Inv::Get_Inv_Date() {
  O_Control* date = ctrl("ORG_INV_DATE");
  return date != nullptr ? date->GetAsDate() : std::string();
}

std::string TD_E_Abs_Ret_Inv::Get_Inv_Id() { return ctrl_text("ORG_INV_ID"); }

void TD_E_Abs_Ret_Inv::Calc_BP_Totals() { TD_E_ABS_INV::Calc_BP_Totals(); }

// Offers on a return are worked out as of the sale and not as of today. The source's own offer
// date is taken when it is a real date, otherwise the source invoice's date. For a source dated
// 2024/03/10 with a zero offer date, the result is 2024/03/10.
void TD_E_Abs_Ret_Inv::Set_OFFER_CALC_DATE() {
  O_Control* offer = ctrl("OFFER_CALC_DATE");
  if (offer == nullptr) return;
  O_Control* org_offer = ctrl("ORG_OFFER_CALC_DATE");
  const std::string date = org_offer != nullptr ? org_offer->GetAsDate() : std::string();
  offer->SetAsDate(ret_real_date(date) ? date : Get_Inv_Date());
}

// ---------------------------------------------------------------------------
// Start, clear and initial values

void TD_E_Abs_Ret_Inv::O_DEFrmProp1StartForm(QObject* Sender) {
  TD_E_ABS_INV::O_DEFrmProp1StartForm(Sender);
  // In an invoice change the source number is not the user's to choose here, and returning the
  // whole invoice with one click is not offered.
  if (IS_CHANGE_Inv == kLogicTrue) {
    if (O_Control* c = ctrl("ORG_INV_ID")) c->Disable_Org_Ctrl();
    if (QWidget* w = findChild<QWidget*>("Ret_INV_Btn")) w->hide();
  }
  // With REQ_ORG_VOU at "1" the source number may stay empty when the return is saved.
  // O_DEFrmProp1Before_Save goes by the same reading of the parameter, so the two have to change
  // together.
  if (O_Control* c = ctrl("ORG_INV_ID")) c->SetSave_Empty(param("REQ_ORG_VOU") == "1");
}

// Takes the screen back to a state with no source. Without clearing f_last_org_id, typing the same
// number again would be taken as already loaded, and without resetting F_Org_Inv the bonus of the
// former source would still decide in the cash return. The grid and the Offer_BP button are opened
// again because Offer_BP_BtnClick locks the one and Ret_INV_BtnClick switches off the other.
void TD_E_Abs_Ret_Inv::O_DEFrmProp1Clear(QObject* Sender) {
  TD_E_ABS_INV::O_DEFrmProp1Clear(Sender);
  F_Whole_Inv = false;
  f_last_org_id.clear();
  F_Org_Inv = Return_Source();
  Lock_Grid(false);
  Set_Button_Status("Offer_BP_Btn", kLogicTrue);
  if (O_Control* date = ctrl("DOC_DATE")) F_Saved_Ret_Date = date->GetAsDate();
}

// The cash type is the default; TD_E_RT_INV replaces this handler in its own table to give "RD".
void TD_E_Abs_Ret_Inv::FLAG_TYPEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("RC");
}

void TD_E_Abs_Ret_Inv::VOU_SIGNInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsNum(-1);
}

void TD_E_Abs_Ret_Inv::Doc_DateInitData(O_PreControl* Sender) {
  TD_E_ABS_INV::Doc_DateInitData(Sender);
  // Remembers the date the document starts with. O_DEFrmProp1Save stores the return under this
  // date, so each place that gives DOC_DATE a new starting point has to refresh it too.
  if (auto* c = dynamic_cast<O_Control*>(Sender)) F_Saved_Ret_Date = c->GetAsDate();
}

// The dates are compared as texts, which holds only while GetAsDate gives year, month and day in
// that order with fixed widths. A return on the very day of the sale passes, and without a source
// number there is nothing to compare with.
void TD_E_Abs_Ret_Inv::Doc_DateValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* date = dynamic_cast<O_Control*>(Sender);
  if (date == nullptr || ctrl_text("ORG_INV_ID").empty()) return;
  if (date->GetAsDate() < Get_Inv_Date()) OK = Refuse(kSA_Ret_Date_Before_Org);
}

void TD_E_Abs_Ret_Inv::Doc_IdValidate(O_PreControl* Sender, T_Logic& OK) {
  TD_E_ABS_INV::Doc_IdValidate(Sender, OK);
  if (OK != kLogicTrue) return;
  Set_Button_Status("Offer_BP_Btn", kLogicTrue);
  // A stored return holds no unmarked lines, since Remove_Unmarked_Rows took them out before it
  // was first saved, so every filled row is marked on reading. Setting f_last_org_id here keeps
  // ORG_INV_IDValidate from taking the stored source for a new one and loading its lines over the
  // stored ones.
  if (RecExist() == kLogicTrue) {
    f_last_org_id = ctrl_text("ORG_INV_ID");
    Read_Return_Source(Getsession_id(), F_Org_Inv_Type, f_last_org_id, F_Org_Inv);
    O_Grid* grid = Voucher_Grid();
    for (int row = 1; grid != nullptr && row <= grid->Row_Count(); ++row)
      if (grid->Empty_Row(row) != kLogicTrue) grid->Set_astext("RETURN_ROW", row, "1");
    Clear_Expired_Item_Offers();
  }
}

// ---------------------------------------------------------------------------
// The source invoice

void TD_E_Abs_Ret_Inv::ORG_INV_IDPreValidate(O_PreControl*, T_Logic& OK) {
  // Once lines are in the grid the source number is closed, as the lines, prices and limits all
  // belong to that source.
  if (Grid_Has_Data()) OK = kLogicFalse;
}

// Builds the condition for the search list. The ##names in the text are filled from the fields
// added to Flds, so each name needs its field. An invoice qualifies when HOLD_PAY is "0", empty or
// null. A chosen distributor narrows the list to his invoices, and a cash return lists only
// invoices dated the same day as the return.
void TD_E_Abs_Ret_Inv::ORG_INV_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  std::string where = "A.MODULE_ID = ##ORG_MODULE And ((A.HOLD_PAY = ##ORG_NOT_HELD) Or (A.HOLD_PAY = ##ORG_EMPTY) "
                      "Or (A.HOLD_PAY Is Null))";
  Flds.Add_Text_Fld("ORG_MODULE", "SA");
  Flds.Add_Text_Fld("ORG_NOT_HELD", "0");
  Flds.Add_Text_Fld("ORG_EMPTY", "");
  if (const std::string distr = ctrl_text("DISTR_ID"); !distr.empty()) {
    where += " And (A.DISTR_ID = ##ORG_DISTR_ID)";
    Flds.Add_Text_Fld("ORG_DISTR_ID", distr);
  }
  if (F_Org_Inv_Type == "CA") {
    where += " And (A.DOC_DATE = ##ORG_DOC_DATE)";
    Flds.Add_Text_Fld("ORG_DOC_DATE", ctrl("DOC_DATE")->GetAsDate());
  }
  control->SetSQL_Where(where);
}

// The same hold and same-day rules applied to a number typed by hand, this time with the values
// written into the text by Sql_Literal. In an invoice change the filter is emptied, so a cash
// source of an earlier day is accepted there.
void TD_E_Abs_Ret_Inv::ORG_INV_IDValid_Filter_Event(O_PreControl* Sender) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  if (IS_CHANGE_Inv == kLogicTrue) {
    control->SetValid_Filter("");
    return;
  }
  std::string where = " ((HOLD_PAY = " + Sql_Literal("0") + ") Or (HOLD_PAY = " + Sql_Literal("") +
                      ") Or (HOLD_PAY Is Null))";
  if (F_Org_Inv_Type == "CA") where += " And (DOC_DATE = " + Sql_Literal(ctrl("DOC_DATE")->GetAsDate()) + ")";
  control->SetValid_Filter(where);
}

// Takes a new source number and loads everything that hangs on it. The order matters: registry and
// day limit come before the source is read, the header comes before the lines, and the registry
// lock is taken once the lines are in. An empty number empties the grid, and an unchanged number
// leaves it alone.
void TD_E_Abs_Ret_Inv::ORG_INV_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* id = dynamic_cast<O_Control*>(Sender);
  O_Grid* grid = Voucher_Grid();
  if (id == nullptr || grid == nullptr) return;
  // A stored return with its lines keeps them: reloading would replace the saved quantities with
  // what the source still allows.
  if (RecExist() == kLogicTrue && Grid_Has_Data()) return;
  const std::string org_id = Trim_Text(id->GetAsText());
  // 1.
  if (org_id.empty()) {
    grid->Delete_Rows_data();
    f_last_org_id.clear();
    Calc_Items_Totals();
    return;
  }
  // Leaving the field without changing it must not reload the lines, since that would throw away
  // marks and quantities already entered.
  if (org_id == f_last_org_id) return;
  // Lets go of the source held for the previous number before the new one is examined. The new
  // lock is taken near the end, so a number refused on the way doesn't stay locked by this screen.
  vdo::Unlock_Form_Recs(Getsession_id(), Id());
  OK = Valid_Foreign_Control(id);
  if (OK != kLogicTrue) return;
  const std::string dict = id->GetDict_ID();
  // In an invoice change the exchange screen that embeds this one holds the
  // source invoice in the registry for both.
  const bool registry = IS_CHANGE_Inv != kLogicTrue;
  if (const int rc = registry ? vdo::Check_Rec_In_Use(Getsession_id(), dict, org_id, kLogicFalse) : 0; rc != 0) {
    OK = Refuse(rc);
    return;
  }
  grid->Delete_Rows_data();
  Lock_Grid(false);
  // 2.
  Set_OFFER_CALC_DATE();
  Set_Button_Status("Offer_BP_Btn", kLogicTrue);
  const std::string doc_date = ctrl("DOC_DATE")->GetAsDate();
  // 3.
  if (IS_CHANGE_Inv != kLogicTrue)
    if (const int rc = Check_Return_Days(Get_Inv_Date(), doc_date, Max_Return_Days()); rc != 0) {
      OK = Refuse(rc);
      return;
    }
  // 4.
  if (const int rc = Read_Return_Source(Getsession_id(), F_Org_Inv_Type, org_id, F_Org_Inv); rc != 0) {
    OK = Refuse(rc);
    return;
  }
  // 5.
  if (F_Org_Inv.doc_date > doc_date) {
    OK = Refuse(kSA_Org_Inv_After_Ret);
    return;
  }
  Load_Offers();
  Fill_INV_Header_Data();
  // 6.
  if (O_Control* distr = ctrl("DISTR_ID")) Valid_Foreign_Control(distr);
  f_last_org_id = org_id;
  if (const int rc = Fill_Grid_From_Invoice(); rc != 0) {
    OK = Refuse(rc);
    return;
  }
  // 7.
  for (int row = grid->Row_Count(); row >= 1; --row) Set_Row_State(row);
  Calc_BP_Totals();
  // Taken after all the refusals above, so the source is held only by a screen that really loaded
  // it.
  if (registry) vdo::Lock_Rec(Getsession_id(), GetOwner_Module_Id(), dict, Id(), org_id);
  // 8.
  if (IS_CHANGE_Inv != kLogicTrue)
    for (int row = 1; row <= grid->Row_Count(); ++row)
      if (Cell_Kind(row) == 11 || Cell_Kind(row) == 8) {
        Execute_Error(kDS_Ret_Program_Lines);
        for (const char* button : {"SYS_BTN_SAVE", "SYS_BTN_MODIFY", "SYS_BTN_DELETE"})
          Set_Button_Status(button, kLogicFalse);
        break;
      }
  // 9.
  F_Whole_Inv = false;
  F_Saved_Ret_Date = doc_date;
}

// With a source chosen the distributor is the source's own. O_DEFrmProp1Before_Save later compares
// DISTR_ID with INV_DISTR_ID and refuses a difference.
void TD_E_Abs_Ret_Inv::DISTR_IDPreValidate(O_PreControl* Sender, T_Logic& OK) {
  TD_E_ABS_INV::DISTR_IDPreValidate(Sender, OK);
  if (!ctrl_text("ORG_INV_ID").empty()) OK = kLogicFalse;
}

void TD_E_Abs_Ret_Inv::Valid_AR_ACC_ID(O_PreControl* Sender, T_Logic& OK) {
  TD_E_ABS_INV::Valid_AR_ACC_ID(Sender, OK);
  if (OK == kLogicTrue && ctrl_text("CAN_NOT_RETURN") == "1") OK = Refuse(kDS_Distr_Can_Not_Return);
}

// Copies the account, discounts and distributor of the source into the header. A source that can't
// be read leaves the header as it stands. When called from ORG_INV_IDValidate the grid has just
// been emptied, so the repricing at the end does nothing there; with lines present, row 0 means
// all of them.
void TD_E_Abs_Ret_Inv::Fill_INV_Header_Data() {
  O_Flds bind, row;
  bind.Add_Text_Fld("FLAG_TYPE", F_Org_Inv_Type);
  bind.Add_Text_Fld("DOC_ID", ctrl_text("ORG_INV_ID"));
  if (Get_Sql_First_Rec(Getsession_id(),
                        {"Select AR_AC_ID, DISC_RATIO, DISC_VAL, DISTR_ID From &AR_INV_TBL",
                         "Where FLAG_TYPE = :FLAG_TYPE And DOC_ID = :DOC_ID"},
                        &bind, &row) != 0)
    return;
  if (O_Control* c = ctrl("AR_AC_ID")) {
    c->SetAsText(Trim_Text(row.Name_AsText("AR_AC_ID")));
    Fill_Related_Controls(c, nullptr);
  }
  if (O_Control* c = ctrl("GROSS_DISC_RATIO")) c->SetAsNum(row.Name_AsNum("DISC_RATIO"));
  if (O_Control* c = ctrl("DISC_VAL")) c->SetAsNum(row.Name_AsNum("DISC_VAL"));
  if (O_Control* c = ctrl("DISTR_ID")) c->SetAsText(Trim_Text(row.Name_AsText("DISTR_ID")));
  if (Grid_Has_Data()) Reprice_From_Org(0);
}

// ---------------------------------------------------------------------------
// Loading the lines

int TD_E_Abs_Ret_Inv::Fill_Grid_From_Invoice() {
  O_Grid* grid = Voucher_Grid();
  // The answer is 0 both for a finished load and for a user who declines to have the present lines
  // erased, so a caller can't tell the two apart by the result.
  if (grid == nullptr) return 0;
  // 1.
  if (Grid_Has_Data() &&
      Confirm_Message(GetLanguage(),
                      Utf8_To_Cp1256("هذا الأختيار سيقوم بمسح البيانات الموجود بالجدول وتحميل الأصناف من الفاتورة ... "
                                     "هل تريد الأستمرار"),
                      "Warning ... This Option Will Erase The Data Exist In Grid And Load Items From Original Invoice "
                      ".... Continue ?") != kLogicTrue)
    return 0;
  // 2.
  grid->Delete_Rows_data();
  O_Query query;
  // The lines come in the order of the source invoice. That order counts later on:
  // Mark_Related_Rows looks for the components of a set only below the set's own line.
  if (const int rc = Open_Bound(query, Getsession_id(),
                                {"Select S_SERIAL, ITEM_ID, GIFT_TYPE, QTY, ST_QTY, PRICE, DISC_RAT, DISC_VAL,",
                                 "       NET_VALUE, COST, ITEM_BP, ITEM_BV, BATCH_ID, REL_ID, DS_PRIZE_ROW_ID,",
                                 "       OFFER_ITEM_ID, OFFER2_ITEM_ID, CC_ID, IT_GRP_ID",
                                 "From &SA_INVOICES_ITEMS_TBL", "Where DOC_TYPE = :DOC_TYPE And DOC_ID = :DOC_ID",
                                 "Order By COUNTER, S_SERIAL"},
                                {{"DOC_TYPE", F_Org_Inv_Type}, {"DOC_ID", ctrl_text("ORG_INV_ID")}});
      rc != 0)
    return rc;
  // While this flag is up, the validity handlers of item, quantity, store quantity and mark return
  // early. The values written below are thus taken as they are, without limits or prices being
  // worked out from half-filled rows.
  F_Sort_Items = kLogicTrue;
  O_Column* item_col = grid->get_column_by_id("ITEM_ID");
  for (; !query.Eof(); query.Next()) {
    const std::string item = Trim_Text(query.AsText("ITEM_ID"));
    if (item.empty()) continue;
    Ensure_Empty_Last_Row();
    const int row = grid->Row_Count();
    grid->Set_astext("ITEM_ID", row, item);
    // The item's own columns from its record.
    O_Flds record;
    // Fills the item's present data first; the loops below then write the source invoice's prices,
    // costs and BP over it. Turned round, a return would carry today's prices instead of those of
    // the sale.
    Valid_Cell_Id(item_col, row, kLogicFalse, &record);
    const std::string kind = Trim_Text(query.AsText("GIFT_TYPE"));
    grid->Set_astext("GIFT_TYPE", row, kind.empty() ? "0" : kind);
    // QTY and ST_QTY are each written twice. The OLD_ copies are the ceiling for what the user may
    // type and the values Restore_Loaded_Qtys brings back when a mark is taken off.
    const std::pair<const char*, const char*> numbers[] = {
        {"QTY", "QTY"},         {"ST_QTY", "ST_QTY"},       {"OLD_QTY", "QTY"},         {"OLD_ST_QTY", "ST_QTY"},
        {"UNIT_PRICE", "PRICE"}, {"DISC_RATIO", "DISC_RAT"}, {"DISC_VALUE", "DISC_VAL"}, {"NET_PRICE", "NET_VALUE"},
        {"ITEM_COST", "COST"},   {"ITEM_BP", "ITEM_BP"},     {"ITEM_BV", "ITEM_BV"}};
    for (const auto& [column, field] : numbers) grid->Set_asnum(column, row, query.AsNum(field));
    // RET_S_SERIAL keeps the serial of the source line. Grid_Return_Lines hands it on at save
    // time, so that the returned quantity can be related to the very line it came from.
    const std::pair<const char*, const char*> texts[] = {
        {"BATCH_COL", "BATCH_ID"},         {"ITEMSET_ROW_COL", "REL_ID"},       {"DS_PRIZE_ROW_ID", "DS_PRIZE_ROW_ID"},
        {"OFFER_ITEM_ID", "OFFER_ITEM_ID"}, {"OFFER_ITEM_ID2", "OFFER2_ITEM_ID"}, {"COST_CENTER", "CC_ID"},
        {"ITEM_GROUP_ID", "IT_GRP_ID"},     {"RET_S_SERIAL", "S_SERIAL"}};
    for (const auto& [column, field] : texts) grid->Set_astext(column, row, Trim_Text(query.AsText(field)));
    grid->Set_asnum("P_UNITS_COL", row, 1);
    grid->Set_astext("RET_QTY", row, "");
    grid->Set_astext("DLV_QTY", row, "");
    // Each line starts as going back; the user takes the mark off what stays with the customer.
    grid->Set_astext("RETURN_ROW", row, "1");
  }
  F_Sort_Items = kLogicFalse;
  // 3.
  Check_Issued_Qtys(true);
  // 4.
  if (Has_Other_Return()) Deduct_Prev_Returns();
  // 5.
  Keep_Returnable_Rows();
  Clear_Expired_Item_Offers();
  Calc_Items_Totals();
  Set_Button_Status("Ret_INV_Btn", kLogicTrue);
  return 0;
}

// Shares out the issued quantity of an item over its rows, from the last row up. With 5 issued,
// row 1 sold 4 and row 2 sold 3: row 2 gets 3, then row 1 gets 5 - 3 = 2. With `fill` the result
// is written to ST_QTY and OLD_ST_QTY; without it the marked rows are only compared with it, and a
// larger ST_QTY is refused.
int TD_E_Abs_Ret_Inv::Check_Issued_Qtys(bool fill) {
  O_Grid* grid = Voucher_Grid();
  if (grid == nullptr) return 0;
  for (int row = grid->Row_Count(); row >= 1; --row) {
    // Only items of ITEM_TYPE "0" are looked at. A set, type "2", has its store quantities worked
    // out by Fill_Set_ST_Qtys instead.
    if (grid->Empty_Row(row) == kLogicTrue || Cell_Text("ITEM_TYPE", row) != "0") continue;
    if (!fill && !Row_Marked(row)) continue;
    const std::string item = Cell_Text("ITEM_ID", row);
    const int kind = Cell_Kind(row);
    // 1.
    Decimal issued = Get_Item_Issued_Qty(Getsession_id(), F_Org_Inv_Type, ctrl_text("ORG_INV_ID"), item, kind);
    // 2. The rows below of the same item and kind took their part first.
    for (int below = row + 1; below <= grid->Row_Count(); ++below)
      if (Cell_Text("ITEM_ID", below) == item && Cell_Kind(below) == kind)
        Dec_Sub(issued, Cell_Dec("ST_QTY", below), issued);
    // A row can't take more than it sold; what is left over goes to the rows above it.
    if (issued > Cell_Dec("QTY", row)) issued = Cell_Dec("QTY", row);
    // 3.
    if (fill && issued > Decimal()) {
      grid->Set_asnum("OLD_ST_QTY", row, Dec2Num(issued));
      grid->Set_asnum("ST_QTY", row, Dec2Num(issued));
    }
    // 4.
    if (!fill && issued < Cell_Dec("ST_QTY", row)) return kSA_Ret_Qty_Above_Sold;
  }
  return 0;
}

// Answers whether the same source already has another return of this type. A stored return leaves
// itself out by its own number, so that its own quantities don't count as an earlier return.
bool TD_E_Abs_Ret_Inv::Has_Other_Return() {
  O_Flds bind;
  bind.Add_Text_Fld("FLAG_TYPE", Inv_Type());
  bind.Add_Text_Fld("ORG_INV_ID", ctrl_text("ORG_INV_ID"));
  bind.Add_Text_Fld("OWN_ID", RecExist() == kLogicTrue ? ctrl_text("DOC_ID") : std::string());
  return Get_Sql_First_Rec(Getsession_id(),
                           {"Select DOC_ID From &AR_INV_TBL", "Where FLAG_TYPE = :FLAG_TYPE",
                            "And ORG_INV_ID = :ORG_INV_ID", "And DOC_ID <> :OWN_ID"},
                           &bind, nullptr) == 0;
}

// Takes earlier returns off each line. A line sold 10 and issued 6, with 4 returned of which 3
// from the store, becomes 6 and 3. The OLD_ columns are lowered as well, so the ceiling for typing
// falls with them. Results below zero become zero, and a line with nothing left is removed.
void TD_E_Abs_Ret_Inv::Deduct_Prev_Returns() {
  O_Grid* grid = Voucher_Grid();
  if (grid == nullptr) return;
  bool any = false;
  // From the bottom up, because Force_Delete_Row moves the rows under the deleted one; rows not
  // yet visited keep their numbers.
  for (int row = grid->Row_Count(); row >= 1; --row) {
    if (grid->Empty_Row(row) == kLogicTrue) continue;
    T_Sa_Sales_Inv_Qty_Rec returned;
    Get_Item_Ret_Qtys(Getsession_id(), F_Org_Inv_Type, ctrl_text("ORG_INV_ID"), Cell_Text("ITEM_ID", row), "",
                      Cell_Kind(row), returned);
    Decimal st = Cell_Dec("ST_QTY", row), qty = Cell_Dec("QTY", row);
    Dec_Sub(st, returned.St_Qty, st);
    Dec_Sub(qty, returned.Inv_Qty, qty);
    if (st < Decimal()) st = Decimal();
    if (qty < Decimal()) qty = Decimal();
    if (qty.Is_Zero() && st.Is_Zero()) {
      grid->Force_Delete_Row(row);
      continue;
    }
    for (const char* column : {"ST_QTY", "OLD_ST_QTY"}) grid->Set_asnum(column, row, Dec2Num(st));
    for (const char* column : {"QTY", "OLD_QTY"}) grid->Set_asnum(column, row, Dec2Num(qty));
    any = true;
  }
  if (any) Calc_BP_Totals();
}

// The kinds of the filled rows are judged together by Returnable_Rows, as one row's right to stay
// can depend on the others. keep[i] belongs to rows[i] and not to row i, since blank rows are
// skipped, and deleting from the end keeps the collected row numbers right.
void TD_E_Abs_Ret_Inv::Keep_Returnable_Rows() {
  O_Grid* grid = Voucher_Grid();
  if (grid == nullptr) return;
  std::vector<int> rows, kinds;
  for (int row = 1; row <= grid->Row_Count(); ++row)
    if (grid->Empty_Row(row) != kLogicTrue) {
      rows.push_back(row);
      kinds.push_back(Cell_Kind(row));
    }
  const std::vector<bool> keep = Returnable_Rows(kinds);
  for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i)
    if (!keep[i]) grid->Force_Delete_Row(rows[i]);
}

// A line whose item offer doesn't cover the offer date gets its offer cells loaded anew. Both ends
// count as inside: an offer running 2024/03/01 to 2024/03/31 still holds for a sale on 2024/03/31.
// Gift rows are left alone.
void TD_E_Abs_Ret_Inv::Clear_Expired_Item_Offers() {
  O_Grid* grid = Voucher_Grid();
  if (grid == nullptr) return;
  Set_OFFER_CALC_DATE();
  const std::string date = Offer_Date();
  for (int row = 1; row <= grid->Row_Count(); ++row) {
    if (grid->Empty_Row(row) == kLogicTrue || Is_Gift_Row(row) == kLogicTrue) continue;
    const std::string from = grid->Get_asdate("ITEM_OFFER_FROM_DATE", row);
    const std::string to = grid->Get_asdate("ITEM_OFFER_TO_DATE", row);
    if (!(from <= date && date <= to)) Load_Item_Offer_Cells(row);
  }
  Calc_Items_Totals();
  Set_Button_Status("Ret_INV_Btn", kLogicTrue);
}

// Gives the line the prices of the source invoice in place of the item's present ones and
// recalculates it. The answer is 0 when the return may stand without a source, and otherwise the
// error of the lookup, which Ret_ITEM_ID_Valid shows as a refusal.
int TD_E_Abs_Ret_Inv::Load_Org_Item_Prices(int Row_No) {
  if (param("REQ_ORG_VOU") == "1" && ctrl_text("ORG_INV_ID").empty()) return 0;
  O_Flds line;
  if (const int rc = Get_Inv_Item_Line(Getsession_id(), F_Org_Inv_Type, ctrl_text("ORG_INV_ID"),
                                       Cell_Text("ITEM_ID", Row_No), "", line);
      rc != 0)
    return rc;
  O_Grid& grid = *Voucher_Grid();
  const std::pair<const char*, const char*> copied[] = {{"ITEM_BP", "ITEM_BP"},   {"ITEM_BV", "ITEM_BV"},
                                                        {"UNIT_PRICE", "PRICE"},  {"DISC_RATIO", "DISC_RAT"},
                                                        {"NET_PRICE", "NET_VALUE"}, {"ITEM_COST", "COST"}};
  for (const auto& [column, field] : copied) grid.Set_asnum(column, Row_No, line.Name_AsNum(field));
  Recalc_prices(Row_No);
  return 0;
}

// A positive Row_No reprices that row, anything else the whole grid. An item not found on the
// source keeps its prices and turns the answer to kLogicFalse, but the remaining rows are still
// handled.
T_Logic TD_E_Abs_Ret_Inv::Reprice_From_Org(int Row_No) {
  O_Grid* grid = Voucher_Grid();
  if (grid == nullptr) return kLogicTrue;
  T_Logic result = kLogicTrue;
  const int first = Row_No > 0 ? Row_No : 1;
  const int last = Row_No > 0 ? Row_No : grid->Row_Count();
  for (int row = first; row <= last; ++row) {
    const std::string item = Cell_Text("ITEM_ID", row);
    if (item.empty()) continue;
    O_Flds line;
    if (Get_Inv_Item_Line(Getsession_id(), F_Org_Inv_Type, ctrl_text("ORG_INV_ID"), item, "", line) != 0) {
      result = kLogicFalse;
      continue;
    }
    grid->Set_asnum("UNIT_PRICE", row, line.Name_AsNum("PRICE"));
    grid->Set_asnum("DISC_RATIO", row, line.Name_AsNum("DISC_RAT"));
    grid->Set_asnum("DISC_VALUE", row, line.Name_AsNum("DISC_VAL"));
    Recalc_prices(row);
  }
  return result;
}

// ---------------------------------------------------------------------------
// Lines

void TD_E_Abs_Ret_Inv::Ret_ITEM_ID_PreValid(O_Column*, int, T_Logic& OK) { OK = kLogicFalse; }

void TD_E_Abs_Ret_Inv::Ret_ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  if (Running_State(foSave) == kLogicTrue || F_Sort_Items == kLogicTrue) return;
  const std::string item = Cell_Text("ITEM_ID", Row_No);
  if (item.empty() || Col->Is_Value_Changed(Row_No) != kLogicTrue) return;
  OK = Execute_Error(Valid_Cell_Id(Col, Row_No, kLogicFalse, nullptr));
  if (OK != kLogicTrue) return;
  // The handling fees item is not expected on the source invoice, so it keeps its own price
  // instead of being refused as not sold there.
  if (!ctrl_text("ORG_INV_ID").empty() && item != Trim_Text(param("DS_HANDEL_FEES_ITEM")))
    if (const int rc = Load_Org_Item_Prices(Row_No); rc != 0) {
      OK = Refuse(rc);
      return;
    }
  T_Sa_Sales_Qty_Rec rec;
  Init_Item_Qty_Rec(rec);
  if (Calc_Inv_Item_Qtys(Getsession_id(), F_Org_Inv_Type, ctrl_text("ORG_INV_ID"), item, Cell_Text("BATCH_COL", Row_No),
                         Cell_Kind(Row_No), rec) != 0 ||
      !(rec.Net_Inv_Qty > Decimal()))
    return;
  // Offers as the starting quantity what the source still has open for this item, then lets the
  // QTY column's own validation take over. When nothing is open or the lookup fails, the
  // quantities are left untouched.
  Voucher_Grid()->Set_asnum("QTY", Row_No, Dec2Num(rec.Net_Inv_Qty));
  Voucher_Grid()->Set_asnum("ST_QTY", Row_No, Dec2Num(rec.Net_St_Qty));
  OK = Voucher_Grid()->Valid_Cell("QTY", Row_No);
}

void TD_E_Abs_Ret_Inv::Ret_Qty_PreValid(O_Column* Col, int Row_No, T_Logic& OK) {
  Qty_PreValid(Col, Row_No, OK);
  if (!Row_Marked(Row_No)) OK = kLogicFalse;
}

void TD_E_Abs_Ret_Inv::Ret_ST_QTY_PreValid(O_Column* Col, int Row_No, T_Logic& OK) {
  ST_QTY_PreValid(Col, Row_No, OK);
  if (!Row_Marked(Row_No)) OK = kLogicFalse;
}

// Applies the limits of the source before the frame's own quantity rules. The quantity can't be
// below the store part, above the loaded quantity or above what the source has left. With no
// source, or with an unchanged value, the frame's rules alone decide.
void TD_E_Abs_Ret_Inv::Qty_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  O_Grid* grid = Voucher_Grid();
  if (grid == nullptr || Running_State(foSave) == kLogicTrue) return;
  grid->Set_asnum("P_UNITS_COL", Row_No, 1);
  if (F_Sort_Items == kLogicTrue) return;
  if (!ctrl_text("ORG_INV_ID").empty() && Col->Is_Value_Changed(Row_No) == kLogicTrue) {
    const Decimal qty = Cell_Dec("QTY", Row_No), st = Cell_Dec("ST_QTY", Row_No);
    if (qty < st) {
      OK = Refuse(kSA_Qty_Below_St_Qty);
      return;
    }
    if (qty > Cell_Dec("OLD_QTY", Row_No)) {
      OK = Refuse(kSA_Ret_Qty_Above_Sold);
      return;
    }
    T_Sa_Sales_Qty_Rec rec;
    Init_Item_Qty_Rec(rec);
    if (Calc_Inv_Item_Qtys(Getsession_id(), F_Org_Inv_Type, ctrl_text("ORG_INV_ID"), Cell_Text("ITEM_ID", Row_No),
                           Cell_Text("BATCH_COL", Row_No), Cell_Kind(Row_No), rec) != 0) {
      OK = Refuse(kSA_Inv_Item_Line_Not_Found);
      return;
    }
    // The part not yet issued has a limit of its own. With 10 left on the source, 6 of them
    // issued, at most 4 unissued can go back: asking for 8 with a store quantity of 3 means 5
    // unissued and is refused, although 8 is below 10.
    Decimal unissued_asked, unissued_left;
    Dec_Sub(qty, st, unissued_asked);
    Dec_Sub(rec.Net_Inv_Qty, rec.Net_St_Qty, unissued_left);
    if (qty > rec.Net_Inv_Qty || unissued_asked > unissued_left) {
      OK = Refuse(kSA_Ret_Qty_Above_Sold);
      return;
    }
  }
  TD_E_ABS_INV::Qty_Valid(Col, Row_No, OK);
}

// The store quantity leads here: once accepted, it is copied into QTY, so typing 3 returns 3 in
// all. The prize lines follow, then QTY is validated, and for a set the components' store
// quantities are filled last.
void TD_E_Abs_Ret_Inv::Ret_ST_QTY_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  O_Grid* grid = Voucher_Grid();
  if (grid == nullptr || Running_State(foSave) == kLogicTrue) return;
  grid->Set_asnum("P_UNITS_COL", Row_No, 1);
  if (F_Sort_Items == kLogicTrue || Col->Is_Value_Changed(Row_No) != kLogicTrue) return;
  const Decimal st = Cell_Dec("ST_QTY", Row_No);
  if (st < Decimal()) {
    OK = Refuse_Row(kErr_Negative_Value, Row_No);
    return;
  }
  // The loaded store quantity already has earlier returns taken off by Deduct_Prev_Returns, so it
  // is the first ceiling; the figures read anew from the source are the second.
  if (st > Cell_Dec("OLD_ST_QTY", Row_No)) {
    OK = Refuse(kSA_Ret_Qty_Above_Sold);
    return;
  }
  T_Sa_Sales_Qty_Rec rec;
  Init_Item_Qty_Rec(rec);
  Calc_Inv_Item_Qtys(Getsession_id(), F_Org_Inv_Type, ctrl_text("ORG_INV_ID"), Cell_Text("ITEM_ID", Row_No),
                     Cell_Text("BATCH_COL", Row_No), Cell_Kind(Row_No), rec);
  if (st > rec.Net_St_Qty) {
    OK = Refuse(kSA_Ret_Qty_Above_Sold);
    return;
  }
  grid->Set_astext("QTY", Row_No, grid->Get_astext("ST_QTY", Row_No));
  Fill_Prize1_Qtys(Row_No);
  Fill_Prize2_Qtys(Row_No);
  OK = grid->Valid_Cell("QTY", Row_No);
  if (OK == kLogicTrue && Cell_Text("ITEM_TYPE", Row_No) == "2") OK = Execute_Error(Fill_Set_ST_Qtys(Row_No, "I"));
  if (OK == kLogicTrue) F_Change_Flag = kLogicTrue;
}

// These rows can't be ticked by hand. Prizes and set components take their mark from their main
// line through Mark_Related_Rows, and ticking them alone would part a gift or a component from the
// item it belongs to.
void TD_E_Abs_Ret_Inv::Return_Row_PreValid(O_Column*, int Row_No, T_Logic& OK) {
  const int kind = Cell_Kind(Row_No);
  if (ctrl_text("ORG_INV_ID").empty() || Item_Has_R_Mark(Row_No) == kLogicTrue ||
      Is_Gift_Row(Row_No) == kLogicTrue || kind == 49 || kind == 50 || kind == 51 ||
      Is_Set_Component(Row_No) == kLogicTrue)
    OK = kLogicFalse;
}

// Takes the line back to the quantities it was loaded with, after earlier returns. Edits made
// while the row was marked are dropped on purpose when the mark goes.
void TD_E_Abs_Ret_Inv::Restore_Loaded_Qtys(int Row_No) {
  O_Grid& grid = *Voucher_Grid();
  grid.Set_astext("ST_QTY", Row_No, grid.Get_astext("OLD_ST_QTY", Row_No));
  grid.Set_astext("QTY", Row_No, grid.Get_astext("OLD_QTY", Row_No));
}

void TD_E_Abs_Ret_Inv::Return_Row_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  O_Grid* grid = Voucher_Grid();
  if (grid == nullptr || F_Sort_Items == kLogicTrue) return;
  const bool marked = Row_Marked(Row_No);
  // An unmarked ordinary line unmarks every R-marked line.
  if (!marked && Item_Has_R_Mark(Row_No) != kLogicTrue)
    for (int row = 1; row <= grid->Row_Count(); ++row)
      if (row != Row_No && Item_Has_R_Mark(row) == kLogicTrue && Row_Marked(row)) {
        // Validating the other row's mark runs this same handler for it. The recursion ends there,
        // because that row is R-marked itself and so skips this loop.
        grid->Set_astext("RETURN_ROW", row, "0");
        grid->Valid_Cell("RETURN_ROW", row);
      }
  if (Col->Is_Value_Changed(Row_No) != kLogicTrue) return;
  // In an invoice change a line may be barred from going back because of stock or elapsed days. It
  // has to be asked before the flag and the quantities below are touched.
  if (IS_CHANGE_Inv == kLogicTrue && (OK = Check_Change_Row(Row_No)) != kLogicTrue) return;
  // From here on the offers no longer match the marked lines. O_DEFrmProp1Before_Save refuses a
  // new return while this flag is up, unless the whole invoice is returned; Offer_BP_BtnClick
  // takes it down.
  F_Change_Flag = kLogicTrue;
  if (!marked) Restore_Loaded_Qtys(Row_No);
  Mark_Related_Rows(Row_No);
  Calc_BP_Totals();
  OK = Recalc_prices(Row_No);
}

void TD_E_Abs_Ret_Inv::Return_RowCellChange(O_Column*, int Row_No) {
  if (F_Sort_Items == kLogicTrue) return;
  Mark_Related_Rows(Row_No);
  Recalc_prices(Row_No);
}

// Carries a line's mark to what hangs on it: its first and second prize, and the rows below whose
// ITEMSET_ROW_COL names its item. Unmarked followers also get their loaded quantities back. A gift
// row passes nothing on, so ticking one can't spread back to other lines.
void TD_E_Abs_Ret_Inv::Mark_Related_Rows(int Row_No) {
  O_Grid* grid = Voucher_Grid();
  if (grid == nullptr || Is_Gift_Row(Row_No) == kLogicTrue) return;
  const std::string item = Cell_Text("ITEM_ID", Row_No);
  const std::string mark = Row_Marked(Row_No) ? "1" : "0";
  std::vector<int> related;
  if (const int first = Find_Prize1_Row(item); first > 0) related.push_back(first);
  if (const int second = Find_Prize2_Row(item); second > 0) related.push_back(second);
  for (int row = Row_No + 1; row <= grid->Row_Count(); ++row)
    if (!item.empty() && Cell_Text("ITEMSET_ROW_COL", row) == item && Cell_Text("ITEM_ID", row) != item)
      related.push_back(row);
  for (int row : related) {
    grid->Set_astext("RETURN_ROW", row, mark);
    if (mark == "0") Restore_Loaded_Qtys(row);
    Recalc_prices(row);
  }
}

// Leaves only what goes back, walking upwards so that deletions don't shift rows still to be
// visited. With lines gone the grid no longer shows the whole invoice, so the button that returns
// all of it is switched off.
void TD_E_Abs_Ret_Inv::Remove_Unmarked_Rows() {
  O_Grid* grid = Voucher_Grid();
  if (grid == nullptr) return;
  for (int row = grid->Row_Count(); row >= 1; --row)
    if (!Cell_Text("ITEM_ID", row).empty() && !Row_Marked(row)) grid->Force_Delete_Row(row);
  Set_Button_Status("Ret_INV_Btn", kLogicFalse);
  Calc_Items_Totals();
}

// The grid as plain lines for the quantity updates of the source. Marks aren't looked at, so
// unmarked rows have to be removed beforehand, as O_DEFrmProp1Before_Save does for a new return.
std::vector<Return_Line> TD_E_Abs_Ret_Inv::Grid_Return_Lines() {
  std::vector<Return_Line> lines;
  O_Grid* grid = Voucher_Grid();
  for (int row = 1; grid != nullptr && row <= grid->Row_Count(); ++row) {
    if (grid->Empty_Row(row) == kLogicTrue || Cell_Text("ITEM_ID", row).empty()) continue;
    lines.push_back({Cell_Text("ITEM_ID", row), Cell_Kind(row), Cell_Text("RET_S_SERIAL", row), Cell_Dec("QTY", row),
                     Cell_Dec("ST_QTY", row)});
  }
  return lines;
}

// ---------------------------------------------------------------------------
// Save and delete

void TD_E_Abs_Ret_Inv::O_DEFrmProp1Before_Save(T_Logic& OK) {
  OK = kLogicTrue;
  // A refusal sets both OK and F_No_error_Flag, and notes that its message has been shown. The
  // steps below use it as `return refuse(n)`, so the first failing rule ends the check.
  const auto refuse = [&](int number) {
    OK = F_No_error_Flag = Refuse(number);
    Save_Refusal_Shown();
  };
  // These rules concern a return saved for the first time; a stored one had its unmarked lines
  // removed back then and goes straight to the common checks.
  if (RecExist() != kLogicTrue) {
    // 1.
    if (IS_CHANGE_Inv != kLogicTrue) {
      bool program_lines = false, unmarked = false;
      O_Grid& grid = *Voucher_Grid();
      for (int row = 1; row <= grid.Row_Count(); ++row) {
        if (grid.Empty_Row(row) == kLogicTrue) continue;
        program_lines = program_lines || Cell_Kind(row) == 11 || Cell_Kind(row) == 8;
        // A row of kind 9 without a mark doesn't count as a line left behind.
        unmarked = unmarked || (Cell_Kind(row) != 9 && !Row_Marked(row));
      }
      if (F_Change_Flag == kLogicTrue && !F_Whole_Inv) return refuse(kDS_Offers_Not_Recalculated);
      if (program_lines) return refuse(kDS_Ret_Program_Lines);
      if (CHANGE_Inv_Ok == kLogicFalse && unmarked) return refuse(kDS_Change_Cancelled);
    }
    // 2.
    Remove_Unmarked_Rows();
    // 3.
    if (const int rc = Check_Issued_Qtys(false); rc != 0) return refuse(rc);
  }
  // 4.
  if (CHANGE_Inv_Ok == kLogicTrue) return;
  TD_E_ABS_INV::O_DEFrmProp1Before_Save(OK);
  if (OK != kLogicTrue) return;
  const std::string org_id = ctrl_text("ORG_INV_ID");
  if (param("REQ_ORG_VOU") != "1" && org_id.empty()) return refuse(kSA_Org_Inv_Required);
  if (ctrl_text("CAN_NOT_RETURN") == "1") return refuse(kDS_Distr_Can_Not_Return);
  if (ctrl_text("DISTR_ID") != ctrl_text("INV_DISTR_ID")) return refuse(kDS_Invalid_Distr_Id);
  const std::pair<const char*, const char*> copied[] = {{"TOTAL_PROGRAMS_BP", "ORG_INV_PROGRAMS_BP"},
                                                        {"TOTAL_ACTIVATION_AMOUNT", "Org_inv_actvation_amount"},
                                                        {"TOTAL_ACTIVATION_BP", "ORG_INV_ACTIVATION_BP"}};
  for (const auto& [to, from] : copied)
    if (O_Control* target = ctrl(to); target != nullptr && ctrl(from) != nullptr)
      target->SetAsNum(ctrl(from)->GetAsNum());
  // The source invoice's row is this save's before any of its rows are
  // written: a second station returning the same invoice waits here.
  if (!org_id.empty())
    if (const int rc = Lock_Return_Source(Getsession_id(), F_Org_Inv_Type, org_id); rc != 0) return refuse(rc);
}

// The document is stored under F_Saved_Ret_Date, with the period number taken from that date, and
// the date shown to the user is put back afterwards. The period is padded to three digits: period
// 3 becomes "003", and "000" is written when the session has no periods for the module.
void TD_E_Abs_Ret_Inv::O_DEFrmProp1Save(QObject* Sender) {
  O_Control* date = ctrl("DOC_DATE");
  const std::string shown = date != nullptr ? date->GetAsDate() : std::string();
  if (date != nullptr && ret_real_date(F_Saved_Ret_Date)) date->SetAsDate(F_Saved_Ret_Date);
  if (O_Control* period = ctrl("PERIOD_NO")) {
    const TO_Periods* periods = Get_Session_Periods(Getsession_id(), "SA");
    period->SetAsText(Int2Text_Zero_Pad(
        periods != nullptr && date != nullptr ? periods->Period_Num(date->GetAsDate()) : 0, 3));
  }
  TD_E_ABS_INV::O_DEFrmProp1Save(Sender);
  if (date != nullptr) date->SetAsDate(shown);
}

// Adds this return's TAXED_NET to the source's returned value or takes it off, by `sign`. It reads
// the control, so whatever value the form holds at that moment is what gets posted;
// O_DEFrmProp1After_Save makes use of that.
int TD_E_Abs_Ret_Inv::Update_Org_Return_Value(char sign) {
  const std::string org_id = ctrl_text("ORG_INV_ID");
  if (org_id.empty()) return 0;
  return vdo::Update_Org_Return_Value(Getsession_id(), F_Org_Inv_Type, org_id, Ctrl_Dec("TAXED_NET"), sign);
}

// Passes the grid's lines on to the source invoice: 'S' when a new return is saved, 'D' when one
// is deleted. Without a source there is nothing to update and the answer is 0.
int TD_E_Abs_Ret_Inv::Update_Org_Ret_Qtys(char mode) {
  const std::string org_id = ctrl_text("ORG_INV_ID");
  if (org_id.empty()) return 0;
  return vdo::Update_Org_Ret_Qtys(Getsession_id(), F_Org_Inv_Type, org_id, Grid_Return_Lines(), mode);
}

void TD_E_Abs_Ret_Inv::O_DEFrmProp1After_Save(T_Logic& OK) {
  // The frame's steps write the receipt voucher the source's delivered
  // quantities count; the first failure ends the save.
  const bool stored_before = RecExist() == kLogicTrue;
  TD_E_ABS_INV::O_DEFrmProp1After_Save(OK);
  if (OK != kLogicTrue) return;
  const std::string org_id = ctrl_text("ORG_INV_ID");
  int rc = 0;
  // 1.
  if (stored_before) {
    // For the length of this call the form holds the values stored before, so the old amount is
    // taken off, and the old VOID_CHECK decides whether it had ever been added. The second swap
    // brings the new values back. A return changed from 100 to 80 thus posts -100 here and +80
    // below.
    Swap_Data();
    if (ctrl_text("VOID_CHECK") != "1") rc = Update_Org_Return_Value('-');
    Swap_Data();
  } else {
    // Quantities are posted to the source only when the return is new; saving a stored one again
    // corrects the value alone.
    rc = Update_Org_Ret_Qtys('S');
  }
  // 2.
  if (rc == 0 && ctrl_text("VOID_CHECK") != "1") rc = Update_Org_Return_Value('+');
  // 3. The source as it now stands, this return counted.
  std::string item;
  // The check runs after the updates above, so this return is already counted when the totals are
  // held against the source. On failure `item` may name the line at fault, which then goes into
  // the message.
  if (rc == 0 && !org_id.empty())
    rc = Check_Return_Within_Source(Getsession_id(), F_Org_Inv_Type, org_id, Grid_Return_Lines(), &item);
  if (rc == 0 && !org_id.empty()) rc = Refresh_Source_Qtys(Getsession_id(), F_Org_Inv_Type, org_id);
  if (rc != 0) {
    if (!item.empty())
      execute_text_Error(rc, item, item);
    else
      Execute_Error(rc);
    // OK and F_No_error_Flag both have to go down, and the session's error number has to be set,
    // for a failure at this late point to count as a failed save.
    OK = F_No_error_Flag = kLogicFalse;
    Set_Session_Error_No(Getsession_id(), rc);
    Save_Refusal_Shown();
  }
}

// Undoes what saving did to the source: quantities first, then the value unless the return was
// void, and last the source's quantities are refreshed. The first error stops the remaining steps
// and turns the answer to kLogicFalse.
void TD_E_Abs_Ret_Inv::O_DEFrmProp1After_Delete(T_Logic& OK) {
  TD_E_ABS_INV::O_DEFrmProp1After_Delete(OK);
  if (OK == kLogicFalse) return;
  const std::string org_id = ctrl_text("ORG_INV_ID");
  int rc = Update_Org_Ret_Qtys('D');
  // A live return gave its value to the source: it goes with it.
  if (rc == 0 && ctrl_text("VOID_CHECK") != "1") rc = Update_Org_Return_Value('-');
  if (rc == 0 && !org_id.empty()) rc = Refresh_Source_Qtys(Getsession_id(), F_Org_Inv_Type, org_id);
  if (rc != 0) {
    Execute_Error(rc);
    OK = kLogicFalse;
    Set_Session_Error_No(Getsession_id(), rc);
  }
}

void TD_E_Abs_Ret_Inv::FILL_BTNClick(QObject*) {
  // Opens the grid again in case Offer_BP_BtnClick had locked it, as freshly loaded lines have to
  // be markable.
  Lock_Grid(false);
  Execute_Error(Fill_Grid_From_Invoice());
  for (int row = Voucher_Grid()->Row_Count(); row >= 1; --row) Set_Row_State(row);
}

// ---------------------------------------------------------------------------
// Offers, programs and BP

void TD_E_Abs_Ret_Inv::Set_Save_Buttons(T_Logic on) {
  for (const char* button : {"SYS_BTN_SAVE", "SYS_BTN_MODIFY", "SYS_BTN_DELETE"}) Set_Button_Status(button, on);
}

// Locked after the offers are settled, so that lines can't change under an outcome already worked
// out. Loading from a source or clearing the form opens the grid again.
void TD_E_Abs_Ret_Inv::Lock_Grid(bool locked) {
  if (O_Grid* grid = Voucher_Grid()) {
    grid->setEnabled(!locked);
    grid->update();
  }
}

// The BP checks are passed over when the return carries no BP and for distributors that
// is_trellan_distr picks out. With no distributor entered, or no parameters to ask, they do apply.
bool TD_E_Abs_Ret_Inv::BP_Checks_Apply() {
  if (Ctrl_Dec("TOTAL_BP").Is_Zero()) return false;
  const std::string distr = ctrl_text("DISTR_ID");
  TC_SA_Params* params = Get_Ds_Params();
  return distr.empty() || params == nullptr || !params->is_trellan_distr(distr);
}

// Message number 0 means there is no objection; any other number is shown with its two details and
// refuses.
T_Logic TD_E_Abs_Ret_Inv::Refuse_BP(const Ret_BP_Refusal& refusal) {
  if (refusal.message == 0) return kLogicTrue;
  Show_Error_No_Extra(GetLanguage(), refusal.message, refusal.first_detail, refusal.second_detail);
  return kLogicFalse;
}

// Gives one entry per grid row, blank rows included, so that entry i belongs to row i + 1.
// Apply_Marks, Has_Program_Items and Check_Item_Min_BP count on this, so a blank row must not be
// left out here.
std::vector<Ret_Offer_Line> TD_E_Abs_Ret_Inv::Offer_Lines() {
  std::vector<Ret_Offer_Line> lines;
  O_Grid* grid = Voucher_Grid();
  if (grid == nullptr) return lines;
  O_Column* qty = grid->get_column_by_id("QTY");
  for (int row = 1; row <= grid->Row_Count(); ++row) {
    Ret_Offer_Line line;
    if (grid->Empty_Row(row) != kLogicTrue) {
      line.item_id = Cell_Text("ITEM_ID", row);
      line.gift_type = Cell_Kind(row);
      line.marked = Row_Marked(row);
      line.qty = Cell_Dec("QTY", row);
      line.old_qty = Cell_Dec("OLD_QTY", row);
      if (qty != nullptr) Num2Dec(qty->Get_Swap_Cell_num(row), line.stored_qty);
      line.item_bp = Cell_Dec("ITEM_BP", row);
      line.unit_min_bp = Cell_Dec("UNIT_MIN_BP", row);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// Writes back the marks that the offer rules decided on, touching only rows whose mark differs. It
// needs the list from Offer_Lines with the grid's rows unchanged in between; after a deletion the
// entries would point at the wrong rows.
void TD_E_Abs_Ret_Inv::Apply_Marks(const std::vector<Ret_Offer_Line>& lines) {
  O_Grid* grid = Voucher_Grid();
  if (grid == nullptr) return;
  for (int row = 1; row <= grid->Row_Count() && row <= static_cast<int>(lines.size()); ++row) {
    if (lines[row - 1].item_id.empty()) continue;
    const bool marked = lines[row - 1].marked;
    if (marked == Row_Marked(row)) continue;
    grid->Set_astext("RETURN_ROW", row, marked ? "1" : "0");
    if (!marked) Restore_Loaded_Qtys(row);
    Recalc_prices(row);
  }
  Calc_BP_Totals();
}

// Does more than ask: the rows that Scan_Program_Lines lists in `dropped` are deleted from the
// grid. Each deletion moves the rows under it, so the indexes have to come highest first, and an
// Offer_Lines list taken earlier is no longer valid afterwards.
T_Logic TD_E_Abs_Ret_Inv::Has_Program_Items() {
  O_Grid* grid = Voucher_Grid();
  if (grid == nullptr) return kLogicFalse;
  std::vector<Ret_Offer_Line> lines = Offer_Lines();
  std::vector<int> dropped;
  const bool found = Scan_Program_Lines(lines, &dropped);
  for (int index : dropped) grid->Force_Delete_Row(index + 1);
  if (!dropped.empty()) Calc_Items_Totals();
  return found ? kLogicTrue : kLogicFalse;
}

void TD_E_Abs_Ret_Inv::Mark_All_Rows() {
  std::vector<Ret_Offer_Line> lines = Offer_Lines();
  Mark_All_Lines(lines);
  Apply_Marks(lines);
  // Apply_Marks may have changed marks, but with the whole invoice going back there is no partial
  // choice left whose offers would need working out again.
  F_Change_Flag = kLogicFalse;
}

void TD_E_Abs_Ret_Inv::Mark_Item_Offer_Rows() {
  if (!F_DS_Offer_for_item_list) return;
  std::vector<Ret_Offer_Line> lines = Offer_Lines();
  Mark_Item_Offer_Lines(*F_DS_Offer_for_item_list, lines);
  Apply_Marks(lines);
}

// Settles how much of each prize goes back for offers with FOR_ALL_INV "1". Ret_BP_Gift weighs the
// source's BP against the BP of this return and of earlier ones, where a stored return leaves
// itself out so as not to be counted twice.
void TD_E_Abs_Ret_Inv::Adjust_BP_Offer_Prizes() {
  O_Grid* grid = Voucher_Grid();
  if (grid == nullptr || !F_DS_Offer_BP_List) return;
  const std::string org_id = ctrl_text("ORG_INV_ID");
  if (org_id.empty()) return;
  Ret_Gift_Input in;
  in.org_bp = F_Org_Inv.total_bp;
  in.ret_bp = Ctrl_Dec("TOTAL_BP");
  in.earlier_ret_bp = Get_Org_Inv_Returned_BP(Getsession_id(), Inv_Type(), org_id,
                                              RecExist() == kLogicTrue ? ctrl_text("DOC_ID") : std::string());
  for (int i = 0; i < F_DS_Offer_BP_List->Count(); ++i) {
    const TC_DS_OFFER_BP& offer = *F_DS_Offer_BP_List->Get_Item(i);
    if (offer.get_prop_astext("FOR_ALL_INV") != "1") continue;
    in.offer_bp = offer.Offer_BP();
    const std::unique_ptr<C_DS_Items_Offer> prizes = offer.Get_Offer_Items();
    for (int p = 0; p < prizes->Count(); ++p) {
      const C_DS_Item_Offer& prize = *prizes->Get_Item(p);
      for (int row = 1; row <= grid->Row_Count(); ++row) {
        if (Cell_Kind(row) != 7 || Cell_Text("ITEM_ID", row) != prize.Item_Id) continue;
        in.prize_qty = prize.Qty;
        in.old_qty = Cell_Dec("OLD_QTY", row);
        in.old_st_qty = Cell_Dec("OLD_ST_QTY", row);
        const Ret_Gift_Result back = Ret_BP_Gift(in);
        grid->Set_astext("RETURN_ROW", row, back.marked ? "1" : "0");
        grid->Set_asnum("ST_QTY", row, Dec2Num(back.st_qty));
        grid->Set_asnum("QTY", row, Dec2Num(back.qty));
        Recalc_prices(row);
        // One row per prize: the first kind 7 row with the prize's item takes the result, and the
        // search for this prize ends.
        break;
      }
    }
  }
  Calc_BP_Totals();
}

T_Logic TD_E_Abs_Ret_Inv::Check_Ret_Programs_BP() {
  if (IS_CHANGE_Inv != kLogicTrue && Has_Program_Items() == kLogicTrue) return Refuse(kDS_Ret_Program_Lines);
  if (!BP_Checks_Apply()) return kLogicTrue;
  // Verdicts work in whole BP and the fraction is cut off, so 12.75 counts as 12.
  const int bp = static_cast<int>(Ctrl_Dec("TOTAL_BP").Millionths() / Decimal::kOne);
  int stored = 0;
  if (RecExist() == kLogicTrue)
    if (O_Control* total = ctrl("TOTAL_BP"); total != nullptr && total->GetSwap_Val() != nullptr)
      stored = static_cast<int>(total->GetSwap_Val()->AsNum());
  const std::string doc_date = ctrl("DOC_DATE")->GetAsDate();
  std::string from, to;
  Ret_Programs_Period(doc_date, Get_Inv_Date(), from, to);
  if (!F_DS_program_Offer_List) F_DS_program_Offer_List = std::make_unique<C_DS_Program_Offer_List>();
  const std::string session = Getsession_id();
  if (const int rc = Load_Program_Offers(session, doc_date, *F_DS_program_Offer_List); rc != 0) return Refuse(rc);
  const std::string distr = ctrl_text("DISTR_ID");
  const Decimal programs = F_DS_program_Offer_List->get_distr_prev_programs_bp(session, distr, doc_date);
  // With no BP gained from programs, the return can't endanger any, and the verdict is skipped.
  if (programs.Is_Zero()) return kLogicTrue;
  return Refuse_BP(Ret_Programs_Verdict(Get_Distr_Net_BP(session, distr, from, to, {}), programs, bp, stored));
}

// Asks whether the BP left after this return still carries the offers already used. The
// distributor's net BP of the month at this centre, less this return, is held against times used
// multiplied by the offer's BP. With a net of 500 and 120 going back, 380 are kept, while an offer
// of 200 used twice needs 400.
T_Logic TD_E_Abs_Ret_Inv::Check_Ret_Inv_Offers_BP() {
  if (!BP_Checks_Apply() || !F_DS_Offer_BP_List) return kLogicTrue;
  const std::string session = Getsession_id(), distr = ctrl_text("DISTR_ID");
  const std::string doc_date = ctrl("DOC_DATE")->GetAsDate();
  Sql_Lines at_centre;
  at_centre.lines.push_back("A.SL_LOC_ID = :RET_LOC_ID");
  at_centre.params.push_back({"RET_LOC_ID", ctrl_text("LOC_ID"), IS_TEXT, false});
  const int net = Get_Distr_Net_BP(session, distr, Month_First_Date(doc_date), Month_Last_Date(doc_date), at_centre);
  const int kept = net - static_cast<int>(Ctrl_Dec("TOTAL_BP").Millionths() / Decimal::kOne);
  for (int i = 0; i < F_DS_Offer_BP_List->Count(); ++i) {
    const TC_DS_OFFER_BP& offer = *F_DS_Offer_BP_List->Get_Item(i);
    if (offer.get_prop_astext("FOR_ALL_INV") != "0") continue;
    int times = offer.Get_Distr_Program_Times(distr, offer.From_Date(), offer.To_Date());
    // The gift going back with this return is no longer kept.
    if (const int row = Find_Prize_Row_By_Tag(offer.Code()); row > 0 && Row_Marked(row))
      times -= offer.Program_Offer_Times(Cell_Text("ITEM_ID", row), Cell_Dec("QTY", row));
    Decimal needed;
    if (Dec_Mul(Decimal::Of_Int(times), offer.Offer_BP(), Decimal::kScale, needed) != 0) continue;
    if (const Ret_BP_Refusal refusal = Ret_Inv_Offers_Verdict(kept, needed); refusal.message != 0)
      return Refuse_BP(refusal);
  }
  return kLogicTrue;
}

// Looks at offers of kind 3 whose gift is on this return. The BP of the marked ordinary lines
// (kind 0) among the offer's selected items is added up and held against the BP the gift stands
// for, which is its number of uses times the offer's BP.
T_Logic TD_E_Abs_Ret_Inv::Check_Ret_Item_Offers_BP() {
  if (!BP_Checks_Apply()) return kLogicTrue;
  for (const C_DS_Offer_BP_List* list : {F_DS_Offer_BP_List.get(), F_DS_Offer_Program_List.get()}) {
    for (int i = 0; list != nullptr && i < list->Count(); ++i) {
      const TC_DS_OFFER_BP& offer = *list->Get_Item(i);
      if (offer.Kind() != 3) continue;
      const int gift = Find_Prize_Row_By_Tag(offer.Code());
      if (gift <= 0) continue;
      const int times = offer.Program_Offer_Times(Cell_Text("ITEM_ID", gift), Cell_Dec("QTY", gift));
      if (times <= 0) continue;
      // The BP of the offer's items returned.
      int returned = 0;
      for (int row = 1; row <= Voucher_Grid()->Row_Count(); ++row) {
        if (!Row_Marked(row) || Cell_Kind(row) != 0) continue;
        const std::string item = Upper_Text(Cell_Text("ITEM_ID", row));
        const bool selected = std::any_of(offer.f_selected_item_list.begin(), offer.f_selected_item_list.end(),
                                          [&](const std::string& line) { return Upper_Text(line).find(item) != std::string::npos; });
        Decimal bp;
        if (!item.empty() && selected && Dec_Mul(Cell_Dec("QTY", row), Cell_Dec("ITEM_BP", row), 0, bp) == 0 &&
            bp.Sign() > 0)
          returned += static_cast<int>(bp.Millionths() / Decimal::kOne);
      }
      Decimal gift_bp;
      if (Dec_Mul(Decimal::Of_Int(times), offer.Offer_BP(), Decimal::kScale, gift_bp) != 0) continue;
      if (const Ret_BP_Refusal refusal = Ret_Item_Offers_Verdict(returned, gift_bp); refusal.message != 0)
        return Refuse_BP(refusal);
    }
  }
  return kLogicTrue;
}

// Settles a partial return: prizes and BP checks first, then the unmarked rows go and the grid is
// locked. Any refusal on the way leaves the rows in place and F_Change_Flag as it was, so the user
// can correct the marks and try again.
void TD_E_Abs_Ret_Inv::Offer_BP_BtnClick() {
  O_Grid* grid = Voucher_Grid();
  if (grid == nullptr || Valid_current_Control() != kLogicTrue) return;
  // 1.
  if (Run_Shower_Check() != 0 || Check_Min_BP_Items() != 0) return;
  if (Has_Set_Offer_Rows()) {
    Refuse(kDS_Ret_Set_Offer_Lines);
    return;
  }
  // 2.
  if (IS_CHANGE_Inv != kLogicTrue) {
    if (const int rc = Load_Offers(); rc != 0) {
      Refuse(rc);
      return;
    }
    // Prize rows get their marks and quantities before the checks, because those read both from
    // the grid.
    Adjust_BP_Offer_Prizes();
    T_Logic ok = Check_Ret_Programs_BP();
    if (ok == kLogicTrue) ok = Check_Ret_Inv_Offers_BP();
    if (ok == kLogicTrue) ok = Check_Ret_Item_Offers_BP();
    if (ok != kLogicTrue) {
      Set_Save_Buttons(kLogicFalse);
      return;
    }
    Set_Save_Buttons(kLogicTrue);
    Mark_Item_Offer_Rows();
    Calc_Inv_Weights();
  }
  // 3.
  Remove_Unmarked_Rows();
  Set_Rest_Qtys();
  // Taking this flag down is what lets O_DEFrmProp1Before_Save accept a partial return; the lock
  // after it keeps the marks from changing again before the save.
  F_Change_Flag = kLogicFalse;
  Lock_Grid(true);
}

void TD_E_Abs_Ret_Inv::Ret_INV_BtnClick() {
  if (Voucher_Grid() == nullptr) return;
  // 1.
  if (IS_CHANGE_Inv != kLogicTrue && F_Change_Flag != kLogicTrue && Has_Program_Items() == kLogicTrue) {
    Refuse(kDS_Ret_Program_Lines);
    Set_Save_Buttons(kLogicFalse);
    return;
  }
  // 2.
  if (const int rc = Load_Offers(); rc != 0) {
    Refuse(rc);
    return;
  }
  Mark_All_Rows();
  Set_Rest_Qtys();
  // 3.
  T_Logic ok = IS_CHANGE_Inv == kLogicTrue ? kLogicTrue : Check_Ret_Programs_BP();
  if (ok == kLogicTrue) ok = Check_Ret_Inv_Offers_BP();
  // 4.
  if (ok != kLogicTrue) {
    Set_Save_Buttons(kLogicFalse);
    return;
  }
  Set_Button_Status("Offer_BP_Btn", kLogicFalse);
  Voucher_Grid()->update();
  Set_Save_Buttons(kLogicTrue);
  // Tells O_DEFrmProp1Before_Save that no partial offers have to be recalculated.
  // ORG_INV_IDValidate and the form's clearing reset it, so it holds for the loaded source only.
  F_Whole_Inv = true;
}

// Loads the item offers valid on Offer_Date into a list that is made at first use and kept, then
// marks the lines they tie together.
void TD_E_Abs_Ret_Inv::Offer_for_item_BtnClick() {
  if (!F_DS_Offer_for_item_list) F_DS_Offer_for_item_list = std::make_unique<C_DS_Offer_for_item_List>();
  if (const int rc = Load_Offer_For_Item_List(Getsession_id(), Offer_Date(), *F_DS_Offer_for_item_list); rc != 0) {
    Refuse(rc);
    return;
  }
  Mark_Item_Offer_Rows();
}

// A credit return has to name its shipment before the change is accepted. Item offers are marked
// first, so that the frame's step works with the final marks.
void TD_E_Abs_Ret_Inv::Change_OK_BtnClick() {
  if (Inv_Type() == "RD" && Trim_Text(ctrl_text("DS_SHIPMENT")).empty()) {
    Refuse(kDS_No_Shipment_No);
    return;
  }
  Offer_for_item_BtnClick();
  TD_E_ABS_INV::Change_OK_BtnClick();
}

int TD_E_Abs_Ret_Inv::Check_Item_Min_BP(int Row_No) {
  // Grid rows count from 1, the list from 0.
  return Ret_Item_Min_BP(Offer_Lines(), Row_No - 1);
}

// Decides whether a line may go back in an invoice change. With neither parameter set, everything
// may. A line with a part not yet issued is judged by stock alone: with 3 unissued and 5 in the
// store it is refused, with 2 in the store it is allowed. A fully issued line is judged by the
// days since the sale.
T_Logic TD_E_Abs_Ret_Inv::Check_Change_Row(int Row_No) {
  const bool no_inv_if_reserved = param("DS_NO_INV_IF_RSRV") == "1";
  const int max_days = static_cast<int>(Text2Num(param("DS_MAX_DAYS_FOR_CHANGE")));
  if (!no_inv_if_reserved && max_days == 0) return kLogicTrue;
  const std::string item = Cell_Text("ITEM_ID", Row_No);
  T_Sa_Sales_Qty_Rec rec;
  Init_Item_Qty_Rec(rec);
  if (Calc_Inv_Item_Qtys(Getsession_id(), F_Org_Inv_Type, ctrl_text("ORG_INV_ID"), item, "", Cell_Kind(Row_No), rec) !=
      0)
    return kLogicTrue;
  Decimal unissued;
  Dec_Sub(rec.Net_Inv_Qty, rec.Net_St_Qty, unissued);
  if (unissued.Sign() > 0) {
    if (no_inv_if_reserved && !(Get_Item_Store_Qty(Getsession_id(), ctrl_text("STORE_ID"), item) < unissued))
      return Refuse(kDS_Change_Item_In_Store);
    return kLogicTrue;
  }
  const std::string change_date = ret_real_date(F_Change_Date) ? F_Change_Date : ctrl("DOC_DATE")->GetAsDate();
  // A limit of 14 days allows day 14 and refuses day 15. Zero switches the limit off.
  if (max_days > 0 && Days_Between(Get_Inv_Date(), change_date) > max_days) return Refuse(kDS_Change_Days_Passed);
  return kLogicTrue;
}

// ---------------------------------------------------------------------------
// Cash return

void TD_E_RC_INV::Create(QWidget* owner) {
  TD_E_Abs_Ret_Inv::Create(owner);
  // The types are set after the base Create and before the screen is used, as the source lookups,
  // the day limit and the search filters all go by F_Org_Inv_Type.
  F_Org_Inv_Type = "CA";
  Set_Inv_Type("RC");
  // Bound again so that a click reaches this class's FILL_BTNClick with its bonus rule.
  if (auto* fill = findChild<O_UserBtn*>("FILL_BTN"))
    fill->SetOnClick([this](QObject* sender) { FILL_BTNClick(sender); });
}

const O_Form_Handlers& TD_E_RC_INV::Form_Handlers() const {
  static const O_Form_Handlers table = [this] {
    using F = TD_E_RC_INV;
    O_Form_Handlers t(&TD_E_Abs_Ret_Inv::Form_Handlers());
    t.Add("ORG_INV_IDValidate", &F::ORG_INV_IDValidate);
    return t;
  }();
  return table;
}

void TD_E_RC_INV::FILL_BTNClick(QObject* Sender) {
  if (F_Org_Inv.bonus > Decimal()) {
    Refuse(kDS_Org_Paid_By_Bonus);
    return;
  }
  TD_E_Abs_Ret_Inv::FILL_BTNClick(Sender);
}

// The bonus is known only once the base has read the source, so the refusal comes after the lines
// were loaded and has to take them out again. Clearing f_last_org_id makes the same number be
// examined anew instead of passing as already loaded. A return with a shipment number is exempt.
void TD_E_RC_INV::ORG_INV_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  TD_E_Abs_Ret_Inv::ORG_INV_IDValidate(Sender, OK);
  if (OK != kLogicTrue || !ctrl_text("DS_SHIPMENT").empty() || ctrl_text("ORG_INV_ID").empty()) return;
  if (F_Org_Inv.bonus > Decimal()) {
    OK = Refuse(kDS_Org_Paid_By_Bonus);
    Voucher_Grid()->Delete_Rows_data();
    f_last_org_id.clear();
    Calc_Items_Totals();
  }
}

// ---------------------------------------------------------------------------
// Credit return

void TD_E_RT_INV::Create(QWidget* owner) {
  TD_E_Abs_Ret_Inv::Create(owner);
  F_Org_Inv_Type = "CR";
  Set_Inv_Type("RD");
  make_button(this, "Shipment_form_Btn", "شاشة البوليصة", "Shipment Form", 648, 588, GetLanguage())
      ->SetOnClick([this](QObject* sender) { Shipment_form_BtnClick(sender); });
}

const O_Form_Handlers& TD_E_RT_INV::Form_Handlers() const {
  static const O_Form_Handlers table = [this] {
    using F = TD_E_RT_INV;
    O_Form_Handlers t(&TD_E_Abs_Ret_Inv::Form_Handlers());
    t.Add("FLAG_TYPEInitData", &F::FLAG_TYPEInitData);
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("ORG_INV_IDValidate", &F::ORG_INV_IDValidate);
    t.Add("DS_SHIPMENTSearch_Query_Filter_Event", &F::DS_SHIPMENTSearch_Query_Filter_Event);
    t.Add("DS_SHIPMENTValid_Filter_Event", &F::DS_SHIPMENTValid_Filter_Event);
    t.Add("DS_SHIPMENTValidate", &F::DS_SHIPMENTValidate);
    t.Add("O_DEFrmProp1After_Save", &F::O_DEFrmProp1After_Save);
    t.Add("O_DEFrmProp1After_Delete", &F::O_DEFrmProp1After_Delete);
    return t;
  }();
  return table;
}

void TD_E_RT_INV::FLAG_TYPEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("RD");
}

void TD_E_RT_INV::O_DEFrmProp1StartForm(QObject* Sender) {
  TD_E_Abs_Ret_Inv::O_DEFrmProp1StartForm(Sender);
  // This parameter closes credit returns for the session's user: the permissions are taken away
  // and the three buttons go off with them.
  if (param("DS_NO_OP_CR_INV") == "1") {
    Perm().Set_no_Permission();
    for (const char* button : {"SYS_BTN_SAVE", "SYS_BTN_MODIFY", "SYS_BTN_DELETE"}) Set_Button_Status(button, kLogicFalse);
  }
}

// Puts two rules around the base's loading: an expense invoice is refused before any line is read,
// and a shipment too far on refuses afterwards. An empty or unchanged number goes straight to the
// base, which needs no further checks for it.
void TD_E_RT_INV::ORG_INV_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* id = dynamic_cast<O_Control*>(Sender);
  if (id == nullptr) return;
  const std::string org_id = Trim_Text(id->GetAsText());
  if (org_id.empty() || org_id == f_last_org_id) {
    TD_E_Abs_Ret_Inv::ORG_INV_IDValidate(Sender, OK);
    return;
  }
  const bool was_new = RecExist() != kLogicTrue;
  int rc = Check_Not_Expense_Invoice(Getsession_id(), org_id);
  if (rc != 0) {
    OK = Refuse(rc);
  } else {
    TD_E_Abs_Ret_Inv::ORG_INV_IDValidate(Sender, OK);
    if (OK == kLogicTrue) {
      O_Flds shipment;
      if (Get_Credit_Inv_Shipment(Getsession_id(), org_id, &shipment) == 0) {
        const std::string status = Trim_Text(shipment.Name_AsText("SHIPMENT_STATUS"));
        // Statuses are compared as texts, so "3" and above are looked at. Shipment_Status_Message
        // has the final say: 0 lets the return through.
        if (status > "2")
          if (const int message = Shipment_Status_Message(status); message != 0) OK = Refuse(message);
      }
    }
  }
  // was_new was read before the base call. Only a new return loses its lines on refusal; a stored
  // one keeps what it was saved with.
  if (OK != kLogicTrue && was_new) {
    Voucher_Grid()->Delete_Rows_data();
    f_last_org_id.clear();
    Calc_Items_Totals();
  }
}

void TD_E_RT_INV::DS_SHIPMENTSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds&) {
  if (auto* c = dynamic_cast<O_CustomControl*>(Sender)) c->SetSQL_Where(Ship_Changeable_Filter("A."));
}

void TD_E_RT_INV::DS_SHIPMENTValid_Filter_Event(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_CustomControl*>(Sender)) c->SetValid_Filter(Ship_Changeable_Filter(""));
}

// A shipment can take a return only while nothing has been paid on it and it has no delivery date;
// a DLV_DATE of zeros counts as none. The foreign key check comes last, once the shipment's own
// state allows it.
void TD_E_RT_INV::DS_SHIPMENTValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* shipment = dynamic_cast<O_Control*>(Sender);
  if (shipment == nullptr || OK != kLogicTrue) return;
  const std::string id = Trim_Text(shipment->GetAsText());
  if (id.empty()) return;
  O_Flds bind, row;
  bind.Add_Text_Fld("DS_SHIPMENT", id);
  if (Get_Sql_First_Rec(Getsession_id(),
                        {"Select PAID_AMOUNT, DLV_DATE From &DS_SHIPMENT_TBL", "Where DS_SHIPMENT = :DS_SHIPMENT"},
                        &bind, &row) != 0) {
    OK = Refuse(kErr_Code_Not_In_Master);
    return;
  }
  if (row.Name_AsNum("PAID_AMOUNT") > 0) {
    OK = Refuse(kDS_Shipment_Paid);
    return;
  }
  if (ret_real_date(Trim_Text(row.Name_AsText("DLV_DATE")))) {
    OK = Refuse(kDS_Shipment_Delivered);
    return;
  }
  OK = Valid_Foreign_Control(shipment);
}

void TD_E_RT_INV::O_DEFrmProp1After_Save(T_Logic& OK) {
  TD_E_Abs_Ret_Inv::O_DEFrmProp1After_Save(OK);
  if (OK != kLogicTrue) return;
  // The shipment's totals are brought up to date after the source was posted without error, and a
  // failure here fails the save as well.
  if (Update_Totals_Of_Shipment() != 0) OK = F_No_error_Flag = kLogicFalse;
}

void TD_E_RT_INV::O_DEFrmProp1After_Delete(T_Logic& OK) {
  TD_E_Abs_Ret_Inv::O_DEFrmProp1After_Delete(OK);
  if (OK == kLogicFalse) return;
  if (Update_Totals_Of_Shipment() != 0) OK = kLogicFalse;
}

void TD_E_RT_INV::Shipment_form_BtnClick(QObject*) {
  if (O_Form* shipment = Shipment_Form()) Save_Shipment_Form(*shipment);
}

// Each class name gets its definition and its class under the same key. The abstract return is
// registered like the other two, so it can be opened by name as well.
void Register_Ret_Inv_Screens() {
  Register_Screen_Definition(kAbs_Ret_Class, "d_e_abs_ret_inv.json", embedded::distr_d_e_abs_ret_inv_json);
  Register_Screen_Class<TD_E_Abs_Ret_Inv>(kAbs_Ret_Class);
  Register_Screen_Definition(kCash_Ret_Class, "d_e_rc_inv.json", embedded::distr_d_e_rc_inv_json);
  Register_Screen_Class<TD_E_RC_INV>(kCash_Ret_Class);
  Register_Screen_Definition(kCredit_Ret_Class, "d_e_rt_inv.json", embedded::distr_d_e_rt_inv_json);
  Register_Screen_Class<TD_E_RT_INV>(kCredit_Ret_Class);
}

}  // namespace vdo

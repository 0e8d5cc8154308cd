// The month-calculation document and its search screen (see month_calc.h).
#include "distribution/screens/bonus/month_calc.h"

#include <algorithm>
#include <string_view>

#include "controls/base/control.h"
#include "controls/edits/date_edit.h"
#include "controls/edits/db_combo.h"
#include "controls/edits/list_box.h"
#include "core/codec.h"
#include "core/session_info.h"
#include "core/text.h"
#include "core/value.h"
#include "distribution/core/period_points.h"
#include "distribution/network/network_progress.h"
#include "forms/base/form_prop.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "session/message_boxes.h"
#include "session/messages.h"

namespace vdo::embedded {
// Definitions of the document and its search screen, passed on by Register_Month_Calc_Screens.
extern const std::string_view distr_p_ds_month_calc_json;
extern const std::string_view distr_s_ds_month_calc_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

// The run's progress captions as lines of the screen's progress list, for
// the length of one run; the panel registered before is put back after.
class List_Progress : public O_Network_Progress {
 public:
  // Registering returns the panel that was active before, and it is kept for the destructor.
  // Objects of this class must therefore end in the reverse order of their creation, which a local
  // scope ensures.
  explicit List_Progress(TP_DS_MONTH_CALC& form) : f_form(form), f_previous(Register_Network_Progress(this)) {}
  ~List_Progress() override { Register_Network_Progress(f_previous); }
  // A copy would put the previous panel back when it ends, while the original is still meant to
  // receive the captions.
  List_Progress(const List_Progress&) = delete;
  List_Progress& operator=(const List_Progress&) = delete;

  void Show_Process_Caption(const std::string& atext, const std::string& ltext) override {
    f_form.Add_Progress_Line(atext, ltext);
  }
  void Show_Process_Caption2(const std::string& atext, const std::string& ltext) override {
    // Three leading spaces set the second-level caption off under the main one, as both go into
    // the same list.
    f_form.Add_Progress_Line("   " + atext, "   " + ltext);
  }
  // Nothing to close: the lines stay in the list for reading after the run.
  void End_Process() override {}

 private:
  TP_DS_MONTH_CALC& f_form;
  O_Network_Progress* f_previous;
};

// The run's message past the number's own text, which the error display
// shows already ("Object ID is used by another user: user U..." gives
// ": user U...").
std::string extra_text(const std::string& message, const std::string& own) {
  // `own` is the standard text of the error number, trimmed so that trailing blanks do not spoil
  // the comparison with the start of the message.
  const std::string own_text = Trim_Text(own);
  if (!own_text.empty() && message.compare(0, own_text.size(), own_text) == 0)
    return message.substr(own_text.size());
  // A message that does not begin with the standard text is kept whole, with two spaces to part it
  // from the text shown before it. An empty message stays empty, so no stray blanks are displayed.
  return message.empty() ? message : "  " + message;
}

}  // namespace

// ---- The document --------------------------------------------------------------------------

void TP_DS_MONTH_CALC::Create(QWidget* owner) {
  O_PForm::Create(owner);
  // The save step is bound to the month's run here, which is why it has no entry in Form_Handlers.
  OnSave = [this](QObject* sender) { O_PFrmProp1Save(sender); };
  // The returned status is not needed by the button, because Calc_Month leaves no failure unshown.
  Set_Btn_Event("SYS_BTN_PROCESS", [this](QObject*) { Calc_Month(); });
}

const O_Form_Handlers& TP_DS_MONTH_CALC::Form_Handlers() const {
  // One table for all instances, filled on the first call; the strings must match the control
  // names and events they stand for.
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &TP_DS_MONTH_CALC::O_PFrmProp1StartForm);
    t.Add("PERIOD_NOInitData", &TP_DS_MONTH_CALC::PERIOD_NOInitData);
    t.Add("VOU_DATEInitData", &TP_DS_MONTH_CALC::VOU_DATEInitData);
    t.Add("PERIOD_NOChange", &TP_DS_MONTH_CALC::PERIOD_NOChange);
    return t;
  }();
  return table;
}

// Null when the definition has no such control or it is of another class; the callers test for
// that. The const_cast is needed because Get_Control is not a const method.
O_Period_Combo* TP_DS_MONTH_CALC::Period_Combo() const {
  return dynamic_cast<O_Period_Combo*>(const_cast<TP_DS_MONTH_CALC*>(this)->Get_Control("PERIOD_NO"));
}

O_PreListBox* TP_DS_MONTH_CALC::Progress_List() const {
  return dynamic_cast<O_PreListBox*>(const_cast<TP_DS_MONTH_CALC*>(this)->Get_Control("show_size_ListBox"));
}

// Items count from 0, so with 12 periods number 11 is selected. The selection is then copied from
// the screen into the buffer, where the other methods read the value.
void TP_DS_MONTH_CALC::select_last_period() {
  O_Period_Combo* period = Period_Combo();
  if (period == nullptr || period->Items_Count() < 1) return;
  period->SetSelected_Item(period->Items_Count() - 1);
  period->DoScreen2Buffer();
}

void TP_DS_MONTH_CALC::show_period_end_date() {
  O_Period_Combo* period = Period_Combo();
  auto* date = dynamic_cast<O_Control*>(Get_Control("VOU_DATE"));
  if (period == nullptr || date == nullptr) return;
  // An empty list or no selection leaves the date as it is.
  if (period->Items_Count() < 1 || period->GetSelected_Item() < 0) return;
  // The buffer must be brought up to date before the end date is asked for, or the date could
  // belong to the previously chosen period.
  period->DoScreen2Buffer();
  date->SetAsDate(period->Period_End_Date());
}

void TP_DS_MONTH_CALC::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  // The period has to be selected before its end date can be shown.
  select_last_period();
  show_period_end_date();
}

void TP_DS_MONTH_CALC::PERIOD_NOInitData(O_PreControl* Sender) {
  (void)Sender;
  // When the field is initialised again, the last period is selected again instead of leaving the
  // combo empty.
  select_last_period();
}

void TP_DS_MONTH_CALC::VOU_DATEInitData(O_PreControl* Sender) {
  (void)Sender;
  show_period_end_date();
}

void TP_DS_MONTH_CALC::PERIOD_NOChange(O_PreControl* Sender) {
  (void)Sender;
  show_period_end_date();
}

// Copies the selection into the buffer first, then brings it to the run's form. The claim in
// Calc_Month and the run in O_PFrmProp1Save both use this method, so they name the period
// identically.
std::string TP_DS_MONTH_CALC::chosen_period() {
  O_Period_Combo* period = Period_Combo();
  if (period == nullptr || period->Items_Count() <= 0 || period->GetSelected_Item() < 0) return "";
  period->DoScreen2Buffer();
  return Period_No_Text(period->GetAsText());
}

// Claims the period, then starts the save, which calls O_PFrmProp1Save. The claim is a local
// object and so is held until the save has ended, on every way out.
int TP_DS_MONTH_CALC::Calc_Month() {
  // The previous run's message is forgotten first; otherwise Execute_Error could attach it to an
  // equal number of this run.
  f_run = T_Month_Run_Outcome{};
  // The period is claimed before the save begins its transaction, which
  // on the embedded database waits for any other station's writes: a run
  // of another station is refused at once.
  O_Month_Screen_Claim claim;
  if (const int claimed = claim.Take(Getsession_id(), chosen_period(), f_run); claimed != 0) {
    // Take has filled f_run with this same status, so Execute_Error adds the message that names
    // the holder.
    Execute_Error(claimed);
    return claimed;
  }
  const int rc = do_Save_Form_Data();
  // The status is already in `rc`; the operation error is cleared so that the failed save is not
  // reported a second time.
  SetOp_error(0);
  return rc;
}

void TP_DS_MONTH_CALC::O_PFrmProp1Save(QObject* Sender) {
  (void)Sender;
  const std::string period_no = chosen_period();
  // The run gets a copy of the lines on the screen, and the copy is not written back. What appears
  // while it works comes through List_Progress.
  TStringList lines = Progress_Lines();
  int rc = 0;
  {
    // The inner block ends the registration as soon as the run returns, before its status is
    // handled.
    const List_Progress progress(*this);
    rc = Run_Month_For_Screen(Getsession_id(), period_no, &lines, f_run);
  }
  // The run's own status, whatever the session's error number says, so that
  // the save rolls back and shows it.
  if (rc != 0) {
    f_run.status = rc;
    SetOp_error(rc);
    // An error number the session already has is kept, since it may tell the cause more exactly;
    // the run's status fills in only when there is none.
    if (Get_Session_Error_No(Getsession_id()) == 0) Set_Session_Error_No(Getsession_id(), rc);
  }
}

T_Logic TP_DS_MONTH_CALC::Execute_Error(int Error_No) {
  // The run's message is added only when the number is that of the last run and there is a text in
  // at least one language. Everything else, 0 included, gets the ordinary display.
  if (Error_No == 0 || Error_No != f_run.status || (f_run.amessage.empty() && f_run.lmessage.empty()))
    return O_PForm::Execute_Error(Error_No);
  // A hidden screen shows no box; the answer is still a refusal.
  if (in_hidden_state()) return kLogicFalse;
  // The number's standard text is cut from the front of each message. If the message is that text
  // followed by ": user U", only ": user U" is passed as the extra part.
  return Show_Error_No_Extra(GetLanguage(), Error_No, extra_text(f_run.amessage, Get_Message_No_AText(Error_No)),
                             extra_text(f_run.lmessage, Get_Message_No_LText(Error_No)));
}

TStringList TP_DS_MONTH_CALC::Progress_Lines() const {
  O_PreListBox* list = Progress_List();
  if (list == nullptr) return {};
  // Both language lists are kept in the list box; the one of the current screen language is
  // returned.
  return const_cast<TP_DS_MONTH_CALC*>(this)->GetLanguage() == ARABIC ? list->GetItems_Arabic() : list->GetItems_Latin();
}

// Makes room before adding: at 300 lines the first is deleted, leaving 299, and the new one brings
// the list back to 300.
void TP_DS_MONTH_CALC::Add_Progress_Line(const std::string& atext, const std::string& ltext) {
  O_PreListBox* list = Progress_List();
  if (list == nullptr) return;
  while (list->Items_Count() >= kProgress_Lines) list->Delete_Item(0);
  // A running number as the key, so that a caption shown twice is still a
  // line of its own.
  const std::string key = std::to_string(++f_lines_added);
  // The counter is not lowered when old lines are dropped, so a key is not used again while the
  // screen lives.
  list->Add_raw_element(key, key, atext, ltext);
  list->Refresh_Lists();
}

// ---- The search screen ---------------------------------------------------------------------

void TS_DS_MONTH_CALC::Create(QWidget* owner) {
  O_Query_Search_Form::Create(owner);
  O_Query_Search_Grid* grid = Make_Search_Grid();
  // Shortens the calls below; each returned column is then bound to its field.
  const auto add = [this](const char* id, T_Control_Type type, const char* atext, const char* ltext, int width) {
    return Add_Search_Column(id, type, atext, ltext, width);
  };
  O_Column* id = add("VOU_ID", IS_EDIT, "رقم المستند", "Documents Id.", 130);
  id->SetFld_Name("VOU_ID");
  id->SetDict_ID("DS_MONTH_CALC");
  O_Column* date = add("VOU_DATE", IS_DATE_EDIT, "تاريخ المستند", "Document Date", 130);
  date->SetFld_Name("VOU_DATE");
  // Rows past the last document stay blank rather than show an empty date.
  date->SetOn_Display([grid](O_Column*, int row, O_Value& value) {
    // The handler keeps the grid pointer, so it must not be called once the grid is gone.
    if (row > grid->Last_Visible_Record()) value.Clear();
  });
  O_Column* descr = add("DESCR", IS_TEXT_EDIT, "البيان", "Descr.", 280);
  // One column with two fields: the description comes from ADESCR in Arabic and from LDESCR in
  // Latin.
  descr->SetFld_Name_Arab("ADESCR");
  descr->SetFld_Name_Latin("LDESCR");
  grid->SetRow_Key_Col_Id("VOU_ID");
  // The width is fitted last, when all columns exist.
  Fit_Search_Grid();
}

int TS_DS_MONTH_CALC::Activate_Form() {
  // The table must be taken from the definition before the base class activates the search.
  Take_Definition_Table();
  return O_Query_Search_Form::Activate_Form();
}

void Register_Month_Calc_Screens() {
  // The control classes are registered ahead of the screens, the period combo among them.
  // Period_Combo finds PERIOD_NO only if it was created as an O_Period_Combo.
  Register_Forms_Control_Classes();
  Register_Control_Class("O_Period_Combo", [](QWidget* parent) { return new O_Period_Combo(parent); });
  Register_Screen_Definition("TP_DS_MONTH_CALC", "p_ds_month_calc.json", embedded::distr_p_ds_month_calc_json);
  Register_Screen_Definition("TS_DS_MONTH_CALC", "s_ds_month_calc.json", embedded::distr_s_ds_month_calc_json);
  Register_Screen_Class<TP_DS_MONTH_CALC>("TP_DS_MONTH_CALC");
  Register_Screen_Class<TS_DS_MONTH_CALC>("TS_DS_MONTH_CALC");
}

}  // namespace vdo

// The clean-up of a service centre's old invoices (see remove_invoices_form.h).
#include "distribution/screens/documents/remove_invoices_form.h"

#include <QCoreApplication>
#include <string_view>

#include "controls/base/control.h"
#include "controls/base/custom_control.h"
#include "controls/panels/progress.h"
#include "core/date_text.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "distribution/core/sa_params.h"
#include "distribution/documents/branch_clean_up.h"
#include "forms/screens/screen_class.h"
#include "session/message_boxes.h"
#include "session/messages.h"

namespace vdo {

namespace embedded {
extern const std::string_view distr_p_ds_remove_invoices_json;
}  // namespace embedded

namespace {

constexpr int kDefault_Divided_Days = 60;

// A centre id that names no centre.
bool no_centre(const std::string& id) {
  // The trim comes first, so " 0 " is refused just like "0". The match is on the whole text: "0"
  // names no centre, while "01" or "A/1" passes.
  const std::string t = Trim_Text(id);
  return t.empty() || t == "0" || t == "-" || t == "." || t == "/" || t == "\\";
}

}  // namespace

// The constructor and destructor are defaulted here, not in the header, because the header merely
// forward-declares the types behind the two unique_ptr members, and destroying those needs the
// complete types included above.
TP_DS_REMOVE_INVOICES::TP_DS_REMOVE_INVOICES() = default;
TP_DS_REMOVE_INVOICES::~TP_DS_REMOVE_INVOICES() = default;

void TP_DS_REMOVE_INVOICES::Create(QWidget* owner) {
  O_PForm::Create(owner);
  // Made after the base screen. LOC_IDInitData tests f_sa_params, so a call that comes before this
  // line leaves the centre as it was; O_PFrmProp1StartForm repeats it later.
  f_sa_params = Create_SA_Params(Getsession_id());
  if (f_sa_params) f_sa_params->Load_Parameters();
}

const O_Form_Handlers& TP_DS_REMOVE_INVOICES::Form_Handlers() const {
  // Built on the first call and then shared by each instance of the screen. The handlers are found
  // by these texts, which the compiler cannot check, so renaming a method does not rename its
  // event.
  static const O_Form_Handlers table = [] {
    using F = TP_DS_REMOVE_INVOICES;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("TO_DATEInitData", &F::TO_DATEInitData);
    t.Add("Remove_other_branches_invInitData", &F::Remove_other_branches_invInitData);
    t.Add("LOC_IDInitData", &F::LOC_IDInitData);
    t.Add("DIVIDED_DAYSInitData", &F::DIVIDED_DAYSInitData);
    return t;
  }();
  return table;
}

std::string TP_DS_REMOVE_INVOICES::ctrl_text(const char* name) {
  // The cast gives null for a missing control and for one of another class, so both cases read as
  // empty text, which the checks in O_PFrmProp1DoIt then refuse.
  auto* c = dynamic_cast<O_Control*>(Get_Control(name));
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}

void TP_DS_REMOVE_INVOICES::set_ctrl_text(const char* name, const std::string& text) {
  if (auto* c = dynamic_cast<O_Control*>(Get_Control(name))) c->SetAsText(text);
}

void TP_DS_REMOVE_INVOICES::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  // The parameters were read with the screen; the centre is taken again
  // from them and its name shown.
  auto* loc = dynamic_cast<O_Control*>(Get_Control("LOC_ID"));
  if (loc != nullptr) {
    LOC_IDInitData(loc);
    if (!no_centre(loc->GetAsText())) Valid_Foreign_Id(loc, kLogicFalse, nullptr);
  }
  // The id is read again because the fill above may have changed it. O_PFrmProp1DoIt switches the
  // button back on after a run, and a run needs a centre, so that cannot undo this.
  if (loc == nullptr || no_centre(loc->GetAsText())) Set_Button_Status("SYS_BTN_PROCESS", kLogicFalse);
}

void TP_DS_REMOVE_INVOICES::TO_DATEInitData(O_PreControl* Sender) {
  // The date held in Main_Data() wins; the computed one is used when it is empty. Both are
  // Gregorian, so the conversion below applies to either.
  std::string today = Is_Null_Value(Main_Data().Today_Date) ? Today_Gregorian_Text() : Main_Data().Today_Date;
  // Today is kept Gregorian; the cut-off is counted in the company's calendar.
  if (Main_Data().Date_Type == HEJRY) today = Greg2Hijri_Text(today);
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsDate(Default_To_Date(today));
}

void TP_DS_REMOVE_INVOICES::Remove_other_branches_invInitData(O_PreControl* Sender) {
  // "1" is the exact text O_PFrmProp1DoIt compares with, so the option starts switched on.
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("1");
}

void TP_DS_REMOVE_INVOICES::LOC_IDInitData(O_PreControl* Sender) {
  auto* c = dynamic_cast<O_Control*>(Sender);
  if (c != nullptr && f_sa_params) c->SetAsText(Trim_Text(f_sa_params->Param_Text("DEF_SL_LOC")));
}

void TP_DS_REMOVE_INVOICES::DIVIDED_DAYSInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(std::to_string(kDefault_Divided_Days));
}

void TP_DS_REMOVE_INVOICES::Show_Process_Text(const std::string& first, const std::string& second) {
  auto* c = dynamic_cast<O_Control*>(Get_Control("PROCESS_TEXT"));
  if (c == nullptr) return;
  c->SetAText(first);
  c->SetLText(second);
  // Paint now, but take no click or key: a second run, or closing the
  // screen, must wait for this one to end.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TP_DS_REMOVE_INVOICES::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  // Run() works through the event loop each time Show_Process_Text is called, so this handler
  // could be entered again before the first run has returned. The flag makes such a call do
  // nothing.
  if (f_running) return;
  T_DS_Branch_Clean_Up::Options options;
  options.loc_id = ctrl_text("LOC_ID");
  options.to_date = ctrl_text("TO_DATE");
  options.divided_days = static_cast<int>(Text2Num(ctrl_text("DIVIDED_DAYS")));
  options.remove_other_branches = ctrl_text("REMOVE_OTHER_BRANCHES_INV") == "1";
  // The three refusals come before the flag and the buttons are touched, so an early return has
  // nothing to restore.
  if (no_centre(options.loc_id)) {
    SetOp_error(kErr_Code_Not_In_Master);
    return;
  }
  if (Is_Null_Value(options.to_date)) {
    SetOp_error(kErr_Invalid_Date);
    return;
  }
  if (options.divided_days < 1) {
    SetOp_error(kErr_Invalid_Number);
    return;
  }

  T_DS_Branch_Clean_Up run(Getsession_id(), options);
  // The callbacks hold `this` and belong to `run`, a local object of this method, so the screen is
  // still there whenever Run() calls them.
  run.On_Process_Text = [this](const std::string& first, const std::string& second) {
    Show_Process_Text(first, second);
  };
  run.On_Caption = [](const std::string& first, const std::string& second) { Show_Process_Caption(first, second); };
  run.On_Window = [this](int count, const std::string& from, const std::string& to) {
    set_ctrl_text("COUNT_TIMES", std::to_string(count));
    if (auto* c = dynamic_cast<O_Control*>(Get_Control("RUN_FROM_DATE"))) c->SetAsDate(from);
    if (auto* c = dynamic_cast<O_Control*>(Get_Control("RUN_TO_DATE"))) c->SetAsDate(to);
  };

  // Flag and buttons change before Start_Process and are put back after End_Process. The closing
  // message comes last, when the screen is already usable again and Last_Run() has the new result.
  f_running = true;
  Set_Button_Status("SYS_BTN_PROCESS", kLogicFalse);
  Set_Button_Status("SYS_BTN_CLEAR", kLogicFalse);
  Set_Process_Language(GetLanguage());
  Start_Process();
  const T_Clean_Up_Result result = run.Run();
  End_Process();
  Set_Button_Status("SYS_BTN_CLEAR", kLogicTrue);
  Set_Button_Status("SYS_BTN_PROCESS", kLogicTrue);
  f_running = false;
  // The earlier result is destroyed here, so a pointer taken from Last_Run() before this run is no
  // longer valid.
  f_last_run = std::make_unique<T_Clean_Up_Result>(result);
  show_result(result);
}

void TP_DS_REMOVE_INVOICES::show_result(const T_Clean_Up_Result& result) {
  // With `ran` unset neither message appears, though the result is already kept for Last_Run().
  if (!result.ran) return;
  if (result.first_failure == 0) {
    Show_Message_No(GetLanguage(), kMsg_Operation_Done);
    return;
  }
  // One window text is added to both the Arabic and the Latin message, so the dates read the same
  // in either language.
  const std::string window = " (" + result.failed_from + " - " + result.failed_to + ")";
  Show_Message(GetLanguage(), Get_Message_No_AText(kMsg_Operation_Not_Done) + window,
               Get_Message_No_LText(kMsg_Operation_Not_Done) + window);
}

void Register_Remove_Invoices_Screen() {
  Register_Screen<TP_DS_REMOVE_INVOICES>("TP_DS_REMOVE_INVOICES", "p_ds_remove_invoices.json",
                                         embedded::distr_p_ds_remove_invoices_json);
}

}  // namespace vdo

// The cheque-title screens (see chique_title_forms.h).
#include "distribution/screens/plan/chique_title_forms.h"

#include <string>
#include <string_view>

#include "controls/base/control.h"
#include "controls/edits/date_edit.h"
#include "core/date_text.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/predicates.h"
#include "core/status.h"
#include "core/text.h"
#include "distribution/core/period_points.h"
#include "distribution/network/chique_titles.h"
#include "distribution/screens/network/progress_captions.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"
#include "session/message_boxes.h"
#include "session/periods.h"

namespace vdo::embedded {
// The explicit extern matters: a const at namespace scope otherwise has internal linkage, and
// these names could not refer to texts defined in another source file. Each text is handed to
// Register_Screen at the end, beside the file name of the same definition.
extern const std::string_view distr_b_ds_chique_title_json;
extern const std::string_view distr_p_ds_calc_chique_title_json;
extern const std::string_view distr_p_ds_calc_chique_title_suggest_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

// The cast gives null both for a name the form lacks and for an object that is not an O_Control,
// so the helpers below test the result before using it.
O_Control* chq_control(U_Abs_form& form, const char* name) {
  return dynamic_cast<O_Control*>(form.Get_Control(name));
}
// A missing control reads as empty text, so callers cannot tell it from a blank one.
std::string chq_text(U_Abs_form& form, const char* name) {
  O_Control* c = chq_control(form, name);
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}
void chq_set_text(U_Abs_form& form, const char* name, const std::string& text) {
  if (O_Control* c = chq_control(form, name)) c->SetAsText(text);
}
// A month's date; "" when the month is empty.
std::string chq_month(U_Abs_form& form, const char* name) {
  O_Control* c = chq_control(form, name);
  const std::string date = c != nullptr ? Trim_Text(c->GetAsDate()) : std::string();
  // The zero date counts as empty here, which lets callers test for a missing month with empty()
  // alone.
  return date.empty() || date == "0000-00-00" ? std::string() : date;
}
void chq_set_date(U_Abs_form& form, const char* name, const std::string& date) {
  O_Control* c = chq_control(form, name);
  if (c == nullptr) return;
  // An empty date is cleared through the text setter, so SetAsDate is never given an empty string.
  if (date.empty()) c->SetAsText("");
  else c->SetAsDate(date);
}
// The three-digit "SA" period of the date; "" when the periods cannot date it.
std::string chq_period(const std::string& session_id, const std::string& date) {
  if (date.empty()) return "";
  const TO_Periods* periods = Get_Session_Periods(session_id, "SA");
  if (periods->Initialized() != kLogicTrue) return "";
  const int period = periods->Period_Num(date);
  return period > 0 ? Period_No_Text(std::to_string(period)) : "";
}

}  // namespace

// ---- The definition ------------------------------------------------------------------------

const O_Form_Handlers& TB_DS_CHIQUE_TITLE::Form_Handlers() const {
  // Built once, on the first call, and shared by every instance; it may hold member pointers but
  // nothing that belongs to one form.
  static const O_Form_Handlers table = [] {
    using F = TB_DS_CHIQUE_TITLE;
    O_Form_Handlers t;
    t.Add("DS_CHIQUE_TITLEValidate", &F::DS_CHIQUE_TITLEValidate);
    t.Add("O_DEFrmProp1Saved_Flds_Event", &F::O_DEFrmProp1Saved_Flds_Event);
    return t;
  }();
  return table;
}

// Bound by name but does nothing, so OK keeps the value the caller gave it.
void TB_DS_CHIQUE_TITLE::DS_CHIQUE_TITLEValidate(O_PreControl* Sender, T_Logic& OK) { (void)Sender, (void)OK; }

void TB_DS_CHIQUE_TITLE::O_DEFrmProp1Saved_Flds_Event(O_Flds& Flds) { Flds.Add_Text_Fld("ID_LEVEL", "1"); }

// ---- The runs ------------------------------------------------------------------------------

const O_Form_Handlers& TP_DS_CALC_CHIQUE_TITLE::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TP_DS_CALC_CHIQUE_TITLE;
    O_Form_Handlers t;
    t.Add("MONTH_DATEChangeValue", &F::MONTH_DATEChangeValue);
    t.Add("LOAD_PREV_TITLE_DATAInitData", &F::LOAD_PREV_TITLE_DATAInitData);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    t.Add("O_PFrmProp1After_Rollback", &F::O_PFrmProp1After_Rollback);
    return t;
  }();
  return table;
}

// Widens the two chosen months to whole months: 2024-02-10 and 2024-03-05 give 2024-02-01 and
// 2024-03-31. An empty month clears its own date and period and leaves the other end alone.
void TP_DS_CALC_CHIQUE_TITLE::Show_Range() {
  const std::string from = chq_month(*this, "FROM_MONTH_DATE");
  const std::string to = chq_month(*this, "TO_MONTH_DATE");
  const std::string first = from.empty() ? "" : Month_First_Date(from);
  const std::string last = to.empty() ? "" : Month_Last_Date(to);
  chq_set_date(*this, "FROM_DATE", first);
  chq_set_date(*this, "TO_DATE", last);
  // The periods are looked up from the widened dates, not from the days picked in the month
  // controls.
  chq_set_text(*this, "FROM_PERIOD_NO", chq_period(Getsession_id(), first));
  chq_set_text(*this, "TO_PERIOD_NO", chq_period(Getsession_id(), last));
}

void TP_DS_CALC_CHIQUE_TITLE::MONTH_DATEChangeValue(O_PreControl* Sender) {
  (void)Sender;
  Show_Range();
}

void TP_DS_CALC_CHIQUE_TITLE::LOAD_PREV_TITLE_DATAInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("1");
}

// Shared body of both runs; they differ only in the two limits passed on. The range is refreshed
// first because the calculation reads FROM_DATE and TO_DATE, which Show_Range fills.
void TP_DS_CALC_CHIQUE_TITLE::run(int from_times, int to_times) {
  Show_Range();
  chq_set_text(*this, "START_OP_TIME_CTRL", Now_Time_Text());
  // Clears the end time of an earlier run, so it does not stand beside the new start time while
  // this one works.
  chq_set_text(*this, "END_OP_TIME_CTRL", "");
  O_Control* prev = chq_control(*this, "LOAD_PREV_TITLE_DATA");
  // A missing control, or any value other than kLogicTrue, counts as false.
  const T_Logic load_prev = prev != nullptr && prev->GetAsLogic() == kLogicTrue ? kLogicTrue : kLogicFalse;
  int rc = 0;
  {
    // The inner block destroys the progress object before the end time and the error are set.
    O_Caption_Progress progress(*this);
    rc = Calc_Chique_Titles(Getsession_id(), chq_month(*this, "FROM_DATE"), chq_month(*this, "TO_DATE"), load_prev,
                            from_times, to_times);
    progress.End_Process();
  }
  chq_set_text(*this, "END_OP_TIME_CTRL", Now_Time_Text());
  // The end time is written on failure too; only a nonzero result is recorded as the form's error.
  if (rc != 0) SetOp_error(rc);
}

void TP_DS_CALC_CHIQUE_TITLE::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  // The 0, 0 pair belongs to this plain run: the suggest run stops before passing an upper limit
  // of 0 or less.
  run(0, 0);
}

void TP_DS_CALC_CHIQUE_TITLE::O_PFrmProp1After_Commit(QObject* Sender) {
  (void)Sender;
  Show_Message_No(GetLanguage(), kMsg_Operation_Done);
}

void TP_DS_CALC_CHIQUE_TITLE::O_PFrmProp1After_Rollback(QObject* Sender) {
  (void)Sender;
  Show_Message_No(GetLanguage(), kMsg_Operation_Not_Done);
}

const O_Form_Handlers& TP_DS_CALC_CHIQUE_TITLE_SUGGEST::Form_Handlers() const {
  // The static table needs this only while it is being built, to call the parent's non-static
  // method. The parent table does not depend on the instance, so whichever form comes first may
  // build it.
  static const O_Form_Handlers table = [this] {
    using F = TP_DS_CALC_CHIQUE_TITLE_SUGGEST;
    // The class qualifier turns off virtual dispatch; without it the call would re-enter this
    // function while its static is still being initialised. The pointer stays valid because the
    // parent table is itself a static.
    O_Form_Handlers t(&TP_DS_CALC_CHIQUE_TITLE::Form_Handlers());
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    return t;
  }();
  return table;
}

void TP_DS_CALC_CHIQUE_TITLE_SUGGEST::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  const int to_times = Text2Int(chq_text(*this, "TO_TIMES"));
  // An upper limit of 0 or less ends here with kErr_Data_Empty, before run changes the range or
  // the times or starts the calculation.
  if (to_times <= 0) {
    SetOp_error(kErr_Data_Empty);
    return;
  }
  run(Text2Int(chq_text(*this, "FROM_TIMES")), to_times);
}

void Register_Chique_Title_Screens() {
  // The month control may already be registered by other code; the check keeps that registration
  // and makes this step harmless to repeat.
  if (!Control_Class_Exists("O_Month_EDIT"))
    Register_Control_Class("O_Month_EDIT", [](QWidget* parent) { return new O_Month_EDIT(parent); });
  Register_Screen<TB_DS_CHIQUE_TITLE>("TB_DS_CHIQUE_TITLE", "b_ds_chique_title.json",
                                      embedded::distr_b_ds_chique_title_json);
  Register_Screen<TP_DS_CALC_CHIQUE_TITLE>("TP_DS_CALC_CHIQUE_TITLE", "p_ds_calc_chique_title.json",
                                           embedded::distr_p_ds_calc_chique_title_json);
  Register_Screen<TP_DS_CALC_CHIQUE_TITLE_SUGGEST>("TP_DS_CALC_CHIQUE_TITLE_SUGGEST",
                                                   "p_ds_calc_chique_title_suggest.json",
                                                   embedded::distr_p_ds_calc_chique_title_suggest_json);
}

}  // namespace vdo

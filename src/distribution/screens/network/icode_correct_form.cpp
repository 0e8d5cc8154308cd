// The code correction screen (see icode_correct_form.h).
#include "distribution/screens/network/icode_correct_form.h"

#include <string>
#include <string_view>

#include "controls/base/control.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/predicates.h"
#include "core/status.h"
#include "distribution/network/network_progress.h"
#include "distribution/screens/network/progress_captions.h"
#include "forms/screens/screen_class.h"
#include "forms/utilities/dialog_buttons.h"
#include "session/message_boxes.h"

namespace vdo {

namespace embedded {
// Analyses the network's codes, shows the counts and times, and, as a process, saves the
// corrections found. Both the button and the process action go through analyse(), which fills
// f_distr_list; the process action alone goes on to Save_ICode_Corrections with that same list,
// and only when the analysis gave 0. The counters are kept outside the screen, so show_counters()
// has to follow each step that changes them.
extern const std::string_view distr_p_ds_remove_icode_duplicate_json;
}  // namespace embedded

TP_DS_Remove_Icode_Duplicate::TP_DS_Remove_Icode_Duplicate() = default;
TP_DS_Remove_Icode_Duplicate::~TP_DS_Remove_Icode_Duplicate() = default;

const O_Form_Handlers& TP_DS_Remove_Icode_Duplicate::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TP_DS_Remove_Icode_Duplicate;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    return t;
  }();
  return table;
}

void TP_DS_Remove_Icode_Duplicate::set_text(const char* name, const std::string& value) {
  // A name with no control, or with one that is not an O_Control, is passed over, so a display can
  // be absent without stopping the run.
  if (auto* c = dynamic_cast<O_Control*>(Get_Control(name))) c->SetAsText(value);
}

void TP_DS_Remove_Icode_Duplicate::show_counters() {
  const T_ICode_Correct_Counters& n = ICode_Correct_Counters();
  set_text("LOADED_COUNT", std::to_string(n.running));
  set_text("WRONG_FATHER_ICODE", std::to_string(n.wrong_father_icode));
  set_text("WRONG_DUPLICATE_ICODE", std::to_string(n.wrong_duplicate));
  set_text("WRONG_LEVEL", std::to_string(n.wrong_level));
  set_text("WRONG_ORDER", std::to_string(n.wrong_order));
  set_text("WRONG_COUNT", std::to_string(n.wrong));
  set_text("SAVED_COUNT", std::to_string(n.saved));
}

void TP_DS_Remove_Icode_Duplicate::O_PFrmProp1StartForm(QObject*) {
  Add_Dialog_Button(this, "O_UserBtn1", Utf8_To_Cp1256("تحميل"), "Fill", 12, 48, [this] { O_UserBtn1Click(); });
}

int TP_DS_Remove_Icode_Duplicate::analyse() {
  // The save times are cleared too, so a Fill after an earlier save does not leave that save's
  // times beside the new counts.
  for (const char* name : {"LOADED_COUNT", "WRONG_FATHER_ICODE", "WRONG_DUPLICATE_ICODE", "WRONG_LEVEL", "WRONG_ORDER",
                           "WRONG_COUNT", "SAVED_COUNT", "LOAD_START_TIME", "LOAD_END_TIME", "SAVE_START_TIME",
                           "SAVE_END_TIME"})
    set_text(name, "");
  set_text("LOAD_START_TIME", Now_Time_Text());
  int rc = 0;
  {
    O_Caption_Progress progress(*this);
    rc = Analyse_ICode_Corrections(Getsession_id(), f_distr_list);
    // The counts and the end time are shown whatever rc is, so a failed analysis still shows how
    // far its counters got.
    show_counters();
    set_text("LOAD_END_TIME", Now_Time_Text());
    progress.End_Process();
  }
  return rc;
}

void TP_DS_Remove_Icode_Duplicate::O_UserBtn1Click() {
  if (const int rc = analyse(); rc != 0) Execute_Error(rc);
}

void TP_DS_Remove_Icode_Duplicate::O_PFrmProp1DoIt(QObject*) {
  int rc = analyse();
  if (rc == 0) {
    set_text("SAVE_START_TIME", Now_Time_Text());
    O_Caption_Progress progress(*this);
    rc = Save_ICode_Corrections(Getsession_id(), f_distr_list);
    set_text("SAVE_END_TIME", Now_Time_Text());
    show_counters();
    progress.End_Process();
  }
  // Freed on every path, also after a failed analysis or save, so the nodes do not stay in memory
  // while the screen is open.
  f_distr_list.free_data();
  // The status goes to the process action through SetOp_error, while the Fill button, which has no
  // process around it, shows its own with Execute_Error.
  if (rc != 0) SetOp_error(rc);
}

void TP_DS_Remove_Icode_Duplicate::O_PFrmProp1After_Commit(QObject*) {
  Show_Message_No(GetLanguage(), kMsg_Operation_Done);
}

void Register_ICode_Correct_Screen() {
  Register_Screen<TP_DS_Remove_Icode_Duplicate>("TP_DS_Remove_Icode_Duplicate", "p_ds_remove_icode_duplicate.json",
                                                embedded::distr_p_ds_remove_icode_duplicate_json);
}

}  // namespace vdo

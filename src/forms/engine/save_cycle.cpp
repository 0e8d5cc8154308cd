// The save cycle of the data-entry engine: one routine opens and ends the
// session transaction and calls the steps in order (before save, required
// fields, open period, date serial, header, extra tables, grid rows, after
// save, log row); then the commit's outcome decides between the
// after-commit work (print, event, saved key) and the after-rollback work.
//
// States of one save (`do_Save_Form_Data`):
//   refused before anything runs: the same screen saving (silent -3),
//     another save of the program inside its transaction (-1190), a date on
//     the module's close date (-1185), an invalid focused control (-2);
//   inside: foSave in the form state, DB_On_Progress "1", the timers
//     stopped, current_form_op foSave; scope guards put each back on every
//     path, an exception included (-1057);
//   ended: the session error number holds any failure, so the transaction
//     ends in a rollback; a commit that fails is a failure like any other.
// The result is the outcome: 0 only when the transaction committed. The
// failure's message is shown once: by `do_Save_Form_Data`, or by the
// handler that vetoed the save and said so (`O_Form::Save_Refusal_Shown`); a
// failed save keeps the screen's contents and its changed flag, and its
// grid rows are again as stored or unstored as they were before it, so
// that the next save writes them anew.
#include <exception>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/date_edit.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/row_state.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/auto_number.h"
#include "data/dict.h"
#include "data/transactions.h"
#include "forms/base/form_prop.h"
#include "forms/base/form_state_scope.h"
#include "forms/engine/data_form.h"
#include "forms/engine/timers_pause.h"
#include "grids/columns/column.h"
#include "grids/grid/custom_grid.h"
#include "session/captions.h"
#include "session/companies.h"
#include "session/message_boxes.h"
#include "session/message_service.h"

namespace vdo {

namespace {

// The edit colour of an empty required control.
constexpr T_Color kEmpty_Required_Color = 3779316;

// The program's save flag "1" for its lifetime.
class Progress_Scope {
 public:
  Progress_Scope() { Main_Data().DB_On_Progress = kLogicTrue; }
  ~Progress_Scope() { Main_Data().DB_On_Progress = kLogicFalse; }
  Progress_Scope(const Progress_Scope&) = delete;
  Progress_Scope& operator=(const Progress_Scope&) = delete;
};

// The form's current operation for its lifetime, foNone after.
class Operation_Scope {
 public:
  Operation_Scope(O_MedForm& form, T_Form_Operation op) : form_(form) { form_.Setcurrent_form_op(op); }
  ~Operation_Scope() { form_.Setcurrent_form_op(foNone); }
  Operation_Scope(const Operation_Scope&) = delete;
  Operation_Scope& operator=(const Operation_Scope&) = delete;

 private:
  O_MedForm& form_;
};

// The caption's text of the language (nothing registered, so that one id
// keeps the default of each place that names it).
std::string Lang_Caption(T_Language language, const std::string& id, const char* arabic_utf8, const char* latin) {
  std::string first;
  std::string second;
  Get_Caption_Texts(id, first, second, Utf8_To_Cp1256(arabic_utf8), latin);
  return language == ARABIC ? first : second;
}

// The control's caption in the language, else its id, else its name.
std::string Control_Title(O_CustomControl* control, T_Language language) {
  std::string text = language == ARABIC ? control->Caption().AText() : control->Caption().LText();
  if (Trim_Text(text).empty()) text = control->ID();
  if (Trim_Text(text).empty()) text = control->Ctrl_Name();
  return text;
}

// What the grid rows' states said of the stored rows before a save. A
// rollback undoes the rows' writes, so the states the save changed are put
// back and a second save writes those rows again instead of updating rows
// that are not there.
struct Row_Written {
  O_Row_Info* info;
  T_Logic exist, changed, deleted;
  std::string key;
};

std::vector<Row_Written> Rows_Written(O_Form& form) {
  std::vector<Row_Written> rows;
  for (O_CustomControl* control : std::vector<O_CustomControl*>(form.Get_Controls()))
    if (auto* grid = dynamic_cast<O_Custom_Grid*>(control))
      for (int row = 1; row <= grid->Row_Count(); ++row)
        if (O_Row_Info* info = grid->Get_Row_Info(row))
          rows.push_back({info, info->Exist(), info->Changed(), info->Deleted(), info->Row_Key()});
  return rows;
}

void Restore_Rows_Written(O_Form& form, const std::vector<Row_Written>& before) {
  for (O_CustomControl* control : std::vector<O_CustomControl*>(form.Get_Controls()))
    if (auto* grid = dynamic_cast<O_Custom_Grid*>(control))
      for (int row = 1; row <= grid->Row_Count(); ++row) {
        O_Row_Info* info = grid->Get_Row_Info(row);
        if (info == nullptr) continue;
        for (const Row_Written& was : before)
          if (was.info == info) {
            info->SetExist(was.exist);
            info->SetRow_Key(was.key);
            info->SetChanged(was.changed);
            info->SetDeleted(was.deleted);
            break;
          }
      }
}

}  // namespace

void O_Form::Take_Cycle_Events(const O_IFFrmProp& prop) {
  F_Default_Events = prop.F_Default_Events;
  before_db_trans = prop.F_before_db_trans;
  After_db_trans = prop.F_after_db_trans;
  After_Commit = prop.F_After_Commit;
  After_Rollback = prop.F_After_Rollback;
  OnSave = prop.F_Sv_Ev;
  OnDelete = prop.F_Del_Ev;
  Before_Save = prop.F_BSv_Ev;
  After_Save = prop.F_ASv_Ev;
  Before_Delete = prop.F_BDel_Ev;
  After_Delete = prop.F_ADel_Ev;
}

// ---------------------------------------------------------------------------
// The save and its transaction

void O_Form::Do_Save(QObject* Sender) {
  (void)Sender;
  const int r = do_Save_Form_Data();
  F_Op_Error = r;
  f_last_action_error = r;
  if (r != 0) return;
  if (Fire_Mode() == ffmSlave) Form_Close(this);
  else Do_Clear_Form(this);
}

int O_Form::do_Save_Form_Data() {
  if (Running_State(foSave) == kLogicTrue) return kSave_Already_Running;
  const T_Language language = GetLanguage();
  if (Main_Data().DB_On_Progress == kLogicTrue) {
    if (!in_hidden_state()) Show_Message_No(language, kErr_Db_In_Progress);
    return kErr_Db_In_Progress;
  }
  int r = Check_Module_Close_Date();
  if (r != 0) {
    Execute_Error(r);
    return r;
  }
  F_Op_Error = 0;
  f_failure_shown = false;
  const Form_State_Scope saving(*this, foSave);
  if (Valid_current_Control() == kLogicFalse) return kSave_Invalid_Control;
  const std::string session = Getsession_id();
  Dobefore_db_trans();
  const std::vector<Row_Written> rows_before = Rows_Written(*this);
  {
    const Progress_Scope progress;
    r = Start_Session_Trans(session);
    if (r == 0) {
      const Timers_Pause timers;
      try {
        r = Save_Data();
      } catch (const std::exception&) {
        r = kErr_Database;
      } catch (...) {
        r = kErr_Database;
      }
    }
    if (r == 0) r = F_Op_Error;
    else F_Op_Error = r;
    if (r != 0) Set_Session_Error_No(session, r);
    // The commit's own failure is the save's failure.
    const int e = End_Session_Trans(session);
    if (r == 0 && e != 0) r = F_Op_Error = e;
  }
  // The list of empty fields, or the handler that vetoed, already told the
  // user why.
  if (r != 0 && !(f_failure_shown && (r == kErr_Important_Empty || r == kErr_Rollback))) Execute_Error(r);
  if (f_save_astext == kLogicTrue) Save_Form_As_Text();
  if (r != 0) {
    Restore_Rows_Written(*this, rows_before);
    DoAfter_Rollback(r);
    if (F_RecExist != kLogicTrue)
      if (O_Control* key = Key_Control(); key != nullptr && key->Auto_Number() == kLogicTrue) Clear_Key_Control();
  } else {
    SetDataChanged(kLogicFalse);
    DoAfter_Commit(r);
  }
  DoAfter_db_trans();
  return r;
}

int O_Form::Save_Data() {
  const Operation_Scope operation(*this, foSave);
  F_Op_Error = 0;
  int r = Do_Before_Save();
  if (r == 0) r = Before_Save_process();
  // One attempt: once a write failed the session's error number stops every
  // later statement of the transaction, so a second attempt inside it could
  // never succeed.
  if (r == 0) r = Do_Save_master_rec(kLogicTrue);
  if (r == 0) r = Do_After_Save();
  if (r == 0 && F_Op_Error != 0) r = F_Op_Error;
  if (r == 0) {
    try {
      r = Write_Trans_Log(F_RecExist == kLogicTrue ? foSaveModify : foSaveAdd);
    } catch (...) {
      // A log row that could not be made does not fail the save, unless
      // its failure already marked the transaction.
      r = Get_Session_Error_No(Getsession_id());
    }
  }
  return r;
}

int O_Form::Do_Before_Save() {
  int r = Pre_Save_Hook();
  if (Before_Save) {
    T_Logic ok = kLogicTrue;
    Before_Save(ok);
    if (ok == kLogicFalse) r = kErr_Rollback;
  }
  if (r == 0) r = Get_Session_Error_No(Getsession_id());
  return r;
}

int O_Form::Before_Save_process() {
  if (in_hidden_state()) return 0;
  int r = Saved_Data_Empty();
  if (r == 0) r = Check_Open_Period();
  if (r == 0) r = Check_Date_Serial();
  return r;
}

int O_Form::Saved_Data_Empty() {
  if (in_hidden_state()) return 0;
  const T_Language language = GetLanguage();
  std::vector<std::string> lines;
  bool column_lines = false;
  for (O_CustomControl* custom : std::vector<O_CustomControl*>(Get_Controls())) {
    if (auto* grid = dynamic_cast<O_Custom_Grid*>(custom)) {
      bool empty = true;
      for (int row = 1; row <= grid->Row_Count() && empty; ++row) empty = grid->Empty_Row(row) == kLogicTrue;
      if (grid->Force_Default() == kLogicTrue && empty) {
        lines.push_back(grid->Ctrl_Name() + Lang_Caption(language, "S_EMPTY_NOT_ALLOWED", " لا يمكن ترك الجدول خاليا",
                                                         " Grid Cant not be empty"));
        continue;
      }
      for (int c = 0; c < grid->columncount(); ++c) {
        O_Column* column = grid->get_column(c);
        if (column == nullptr || (column->Force_Default() != kLogicTrue && column->GetSave_Empty())) continue;
        for (int row = 1; row <= grid->Row_Count(); ++row) {
          if (grid->Empty_Row(row) == kLogicTrue || column->Empty_Cell(row) != kLogicTrue) continue;
          lines.push_back(Control_Title(column, language) + " (" + std::to_string(row) + ")" +
                          Lang_Caption(language, "S_EMPTY_NOT_ALLOWED", " لا يمكن ترك العمود خاليا",
                                       " Column Cant not be empty"));
          column_lines = true;
        }
      }
      continue;
    }
    auto* control = dynamic_cast<O_Control*>(custom);
    if (control == nullptr || dynamic_cast<O_Column*>(custom) != nullptr) continue;
    bool required = false;
    if (Is_Control_Key(control) == kLogicTrue) {
      required = control->Auto_Number() != kLogicTrue;
    } else {
      required = control->Force_Default() == kLogicTrue ||
                 (!control->GetSave_Empty() && control->GetCtrl_Mode() != CONTROL_IS_HIDDEN &&
                  (control->F_Saved2Disk || control->Is_tab_Stop() == kLogicTrue));
    }
    if (!required || control->Empty_Data() != kLogicTrue) continue;
    control->SetEdit_Color(kEmpty_Required_Color);
    lines.push_back(Control_Title(control, language) +
                    Lang_Caption(language, "S_EMPTY_NOT_ALLOWED", " لا يمكن ترك خاليا", " Cant not be empty"));
  }
  if (lines.empty()) return 0;
  std::string text = Lang_Caption(language, "S_ERR_IN_CNTRL",
                                  column_lines ? "خطأ في الأعمدة التالية  " : "خطأ في الحقول التالية  ",
                                  column_lines ? "Error(s) in the following Column(s) :"
                                               : "Error(s) in the following field(s) :");
  for (const std::string& line : lines) text += "\n" + line;
  f_failure_shown = true;
  if (Is_Silent() != kLogicTrue)
    Message_Service().Show_Message_Form(
        language, text, Lang_Caption(language, "S_MSG_FROM_SYS", "رسالة من النظام", "Module Message"), kButtons_OK);
  return kErr_Important_Empty;
}

int O_Form::Check_Open_Period() {
  if (in_hidden_state()) return 0;
  auto* date = dynamic_cast<O_Date_EDIT*>(Get_Date_Ctrl());
  if (date == nullptr || !date->Validate_Period()) return 0;
  date->DoScreen2Buffer();
  return Check_Date_Is_Open(Getsession_id(), GetOwner_Module_Id(), date->AsDate());
}

int O_Form::Check_Date_Serial() {
  if (in_hidden_state() || F_RecExist != kLogicTrue) return 0;
  O_Control* date = Get_Date_Ctrl();
  O_Control* key = Key_Control();
  if (date == nullptr || key == nullptr || key->Empty_Data() == kLogicTrue) return 0;
  date->DoScreen2Buffer();
  if (date->Is_Value_Changed() != kLogicTrue) return 0;
  O_Dict* dict = key->GetDictionary();
  if (dict == nullptr || dict->Auto_Number() != kLogicTrue) return 0;
  if (dict->Auto_Type != atYearly && dict->Auto_Type != atPeriodically && dict->Auto_Type != atDaily) return 0;
  const std::string prefix = Upper_Text(Auto_Number_Prefix(Getsession_id(), GetOwner_Module_Id(), dict,
                                                           date->AsDate(), Number_Lead_Prefix(dict)));
  return Upper_Text(key->AsText()).find(prefix) != std::string::npos ? 0 : kErr_Serial_Not_Date;
}

int O_Form::Check_Module_Close_Date() {
  O_Control* date = Get_Date_Ctrl();
  if (date == nullptr) return 0;
  date->DoScreen2Buffer();
  return Check_Close_Date(Getsession_id(), GetOwner_Module_Id(), date->AsDate());
}

int O_Form::Do_Save_master_rec(T_Logic Msg_On_Off) {
  (void)Msg_On_Off;
  const std::string session = Getsession_id();
  std::string first;
  std::string second;
  Get_Caption_Texts("S_SAVE_PROCESS", first, second, Utf8_To_Cp1256("جاري عملية الحفظ"), "Saving.......");
  set_footer_panel_label_text(first, second);
  int r = 0;
  if (OnSave) {
    OnSave(this);
    r = F_Op_Error;
  } else if (F_Default_Events) {
    r = Save_Master_Rec();
  }
  if (const int err = Get_Session_Error_No(session); err != 0) {
    r = err;
  } else {
    if (F_Op_Error != 0) r = F_Op_Error;
    if (r != 0) Set_Session_Error_No(session, r);
  }
  F_Op_Error = r;
  return r;
}

int O_Form::Do_After_Save() {
  int r = 0;
  if (After_Save) {
    T_Logic ok = kLogicTrue;
    After_Save(ok);
    if (ok == kLogicFalse) r = kErr_Rollback;
    else if (F_Op_Error != 0) r = F_Op_Error;
  }
  if (r == 0 && F_RecExist != kLogicTrue) r = Send_Approval_Bareed();
  if (r == 0) r = Get_Session_Error_No(Getsession_id());
  return r;
}

// ---------------------------------------------------------------------------
// Transaction hooks

int O_Form::Dobefore_db_trans() {
  if (before_db_trans) before_db_trans(this);
  return 0;
}

int O_Form::DoAfter_db_trans() {
  if (After_db_trans) After_db_trans(this);
  return 0;
}

int O_Form::DoAfter_Rollback(int Err) {
  (void)Err;
  if (After_Rollback) After_Rollback(this);
  return 0;
}

int O_Form::DoAfter_Commit(int Err) {
  if (Err != 0) return Err;
  if (Running_State(foDelete) != kLogicTrue) {
    const bool is_new = F_RecExist != kLogicTrue;
    if ((is_new && Prn_Add() == kLogicTrue) || (!is_new && Prn_Mod() == kLogicTrue)) Do_Print_Form(this);
  }
  if (After_Commit) After_Commit(this);
  if (F_Op_Error == 0 && Running_State(foSave) == kLogicTrue && F_RecExist != kLogicTrue) Show_Key_Value();
  return 0;
}

void O_Form::Show_Key_Value() {
  if (F_Disp_Key_On_Save == kLogicFalse) return;
  O_Control* key = Key_Control();
  if (key == nullptr || key->Empty_Data() == kLogicTrue) return;
  if (key->Auto_Number() != kLogicTrue) {
    bool serial_segment = false;
    O_Segments& segments = key->GetFormat().Segments();
    for (int i = 0; i < segments.Count(); ++i)
      if (O_Segment* segment = segments.Get_Segment(i); segment != nullptr && segment->Auto_Serial() == kLogicTrue)
        serial_segment = true;
    if (!serial_segment) return;
  }
  const std::string text = key->AsText();
  std::string first;
  std::string second;
  Get_Caption_Texts("S_SAVE_WITH_NO", first, second, Utf8_To_Cp1256("تم الحفظ برقم :"), "Saved With No :");
  Show_Message(GetLanguage(), first + text, second + text);
}

void O_Form::Clear_Key_Control() {
  O_Control* key = Key_Control();
  if (key != nullptr && key->Auto_Number() == kLogicTrue) key->Init_Data();
}

}  // namespace vdo

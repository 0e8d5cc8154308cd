// The value buffers of a control: buffer choice, transfer to and from the
// screen, the reaction to a change of a buffer, change tests, swap copies,
// and the filling from a field list. Focus entry and exit are in
// validation.cpp.
#include "controls/base/med_control.h"

#include <QApplication>
#include <QVariant>

#include "controls/base/focus_tracker.h"
#include "controls/base/form_base.h"
#include "controls/base/published.h"
#include "controls/services/entry_checks.h"
#include "controls/services/process.h"
#include "controls/services/screen.h"
#include "core/globals.h"
#include "core/status.h"
#include "core/text.h"
#include "data/access_filter.h"
#include "data/dict.h"
#include "data/dict_codes.h"
#include "session/sys_params.h"

namespace vdo {

namespace {

constexpr const char* kS_Param = "S_PARAM";
// The dynamic property that marks a live value-buffer control.
constexpr const char* kLive_Marker = "vdo_med_control";

// The last name of a ";"-separated list of more than one name.
std::string last_name(const std::string& names) {
  // "A; B" gives "B" and "A;" gives an empty text. A single name comes back as it is, untrimmed.
  const std::size_t at = names.rfind(';');
  return at == std::string::npos ? names : Trim_Text(names.substr(at + 1));
}

// The texts of the named fields (a ";"-separated list) the list holds,
// joined by " ; ".
std::string name_flds_text(const O_Flds& flds, const std::string& names) {
  std::string joined;
  std::size_t from = 0;
  // The last name has no ";" after it, so "to" becomes the size and "from" the size plus one,
  // which ends the loop. An empty list makes one pass that adds nothing.
  while (from <= names.size()) {
    std::size_t to = names.find(';', from);
    if (to == std::string::npos) to = names.size();
    const std::string name = Trim_Text(names.substr(from, to - from));
    // Names the list lacks are skipped without a separator: for "NAME;X;CITY" with X absent, texts
    // "Ali" and "Cairo" give "Ali ; Cairo".
    if (!name.empty() && flds.Fld_Is_Exist(name) != nullptr) {
      if (!joined.empty()) joined += " ; ";
      joined += flds.AsText(name);
    }
    from = to + 1;
  }
  return joined;
}

}  // namespace

O_MedControl::O_MedControl(QWidget* parent)
    : O_CustomControl(parent),
      F_Swap_AValue(std::make_unique<O_Value>(IS_TEXT)),
      F_Swap_LValue(std::make_unique<O_Value>(IS_TEXT)),
      F_AValue(std::make_unique<O_Value>(IS_TEXT)),
      F_LValue(std::make_unique<O_Value>(IS_TEXT)) {
  // Each buffer reports its own language, so Buffer_Changed can tell which of the two was written.
  // Code that writes a buffer under Events_Detached silences this reaction.
  F_AValue->OnChange = [this](O_Persistent*) {
    if (Events_Attached()) Buffer_Changed(Get_First_Language());
  };
  F_LValue->OnChange = [this](O_Persistent*) {
    if (Events_Attached()) Buffer_Changed(Get_Second_Language());
  };
  setProperty(kLive_Marker, true);
  // The lambdas capture nothing because the steps are plain function pointers. The static casts
  // are valid only for widgets that is_control has accepted, so the tracker must ask it first.
  O_Focus_Tracker::Install(
      {[](const QWidget* widget) { return Is_Live_Med_Control(widget); },
       [](QWidget* control) { return static_cast<O_MedControl*>(control)->Focus_Exit(); },
       [](QWidget* control) { static_cast<O_MedControl*>(control)->Focus_Entry(); }});
}

O_MedControl::~O_MedControl() {
  // The QWidget part outlives this destructor body and could still be met in a focus walk.
  // Clearing the marker first keeps the tracker from casting it to a control whose members are
  // gone.
  setProperty(kLive_Marker, false);
  // The handlers capture this, so they are dropped before the buffers are destroyed.
  F_AValue->OnChange = nullptr;
  F_LValue->OnChange = nullptr;
}

// Reads a dynamic property instead of casting, so it works on any QObject. An object without the
// property yields an invalid QVariant, which converts to false.
bool O_MedControl::Is_Live_Med_Control(const QObject* object) {
  return object != nullptr && object->property(kLive_Marker).toBool();
}

const O_Published& O_MedControl::Class_Published() {
  static const O_Published table = [] {
    using C = O_MedControl;
    // Chained to the base class's table; built once, on the first call.
    O_Published t(&O_CustomControl::Class_Published());
    t.Logic("Saved2Table", &C::SetSaved2Table);
    t.Text("Key_Group_Id", &C::SetKey_Group_Id);
    t.Text("Master_Key_Group_Id", &C::SetMaster_Key_Group_Id);
    t.Event("OnPreValidate", &C::SetOnPreValidate);
    t.Event("OnValidate", &C::SetOnValidate);
    t.Event("OnChangeBuffer", &C::SetOnChangeBuffer);
    return t;
  }();
  return table;
}

// ---- Buffers

O_Value* O_MedControl::Get_Buffer(T_Language L) {
  // A single-valued control keeps its value in F_LValue whatever language is asked for. With two
  // values, the first language maps to F_AValue and any other language to F_LValue.
  return !Single() && L == Get_First_Language() ? F_AValue.get() : F_LValue.get();
}

// For a single-valued control this is F_LValue, not F_AValue, because the choice is left to
// Get_Buffer.
O_Value* O_MedControl::GetAValue() { return Get_Buffer(Get_First_Language()); }

O_Value* O_MedControl::Get_Swap_Value(T_Language L) {
  return !Single() && L == Get_First_Language() ? F_Swap_AValue.get() : F_Swap_LValue.get();
}

O_Value* O_MedControl::Own_Buffer() { return Single() ? F_LValue.get() : GetasValue(); }

// ---- Transfer

void O_MedControl::DoBuffer2Screen(T_Language L) {
  // Events are detached so that a buffer write caused by updating the screen does not come back
  // through Buffer_Changed. Any answer but "0" from Do_Put_Data means the transfer was handled
  // there, and the standard one is skipped.
  Events_Detached detached(*this);
  if (Do_Put_Data() == kLogicFalse) Buffer2Screen(L);
}

void O_MedControl::DoScreen2Buffer() {
  // A hidden control keeps its buffer as it is; neither Do_Get_Data nor Screen2Buffer runs.
  if (Is_Hidden() == kLogicTrue) return;
  Events_Detached detached(*this);
  if (Do_Get_Data() == kLogicFalse) Screen2Buffer();
}

// ---- Change of a buffer

void O_MedControl::Buffer_Changed(T_Language L) {
  // Reacts to a write in three steps: apply a default, refresh the screen, send the notice. A
  // default text on the control takes precedence, and the dictionary's default is considered only
  // when there is none.
  const bool first = L == Get_First_Language();
  O_Value* written = first ? F_AValue.get() : F_LValue.get();
  if (not_empty_text(F_Default_Value)) {
    // Writing the default would otherwise raise OnChange and enter this method again.
    Events_Detached detached(*this);
    O_Value* own = GetasValue();
    // A forced default replaces whatever was just written, on every change. An unforced one only
    // fills an empty value, and after a write to the second buffer only for an IS_EDIT control.
    if (F_Force_Default == kLogicTrue) {
      own->SetAsText(F_Default_Value);
    } else if (Empty_text(own->AsText()) && (first || Ctrl_Type() == IS_EDIT)) {
      own->SetAsText(F_Default_Value);
    }
  } else if (F_Dict != nullptr && F_Force_Dict_Default == kLogicTrue && F_Dict->Has_Default_Value() == kLogicTrue &&
             F_Dict->Force_Default == kLogicTrue && Get_Parent_O_Form(this) != nullptr) {
    O_Screen_Services* screen = Get_Parent_preForm(this);
    O_Table_Info* form_table = screen != nullptr ? screen->GetMaster_Table_Info() : nullptr;
    // The dictionary default applies only where the screen's master table is a different object
    // from the control's own. Without screen services the form's table counts as null.
    if (form_table != GetMaster_Table_Info()) {
      Events_Detached detached(*this);
      written->Assign_Value(&F_Dict->Dict_Default_Value());
    }
  }
  // Runs after the defaults, which were written with events detached, so that the screen shows the
  // final value.
  DoBuffer2Screen(L);
  // A single-valued control does not use F_AValue, so a write to that buffer sends no notice.
  if (!first || !Single()) Buffer_Changed_Notice();
}

void O_MedControl::Buffer_Changed_Notice() {
  if (F_On_Change_Buffer) F_On_Change_Buffer(this);
  // Emptiness is tested after the callback, so a callback that refills the key keeps its locks.
  // Only a control with a concurrency object and a positive key order goes on to release them, and
  // only on a non-system screen.
  if (F_Ctrl_Concurency == nullptr || F_Key_Order <= 0 || Empty_Data() != kLogicTrue) return;
  o_Abs_form* form = Get_Owner_Abs_Form(this);
  if (form == nullptr || form->F_System_Form == kLogicTrue) return;
  Process_Services().Release_Dict_Locks(session_id(), GetDict_ID(), form->Form_Name());
}

void O_MedControl::Do_Change() {
  if (Is_Loading()) return;
  if (F_On_Change) F_On_Change(this);
}

// ---- Change tests and edits

void O_MedControl::assign_Old_Value() { Old_Value().Assign_Value(Own_Buffer()); }

T_Logic O_MedControl::Is_Value_Changed() {
  // Compared through the format, so two texts it treats as equal count as no change. Text_Changed
  // below compares the exact characters with f_last_value instead.
  return GetFormat().is_not_equal(GetasValue()->AsText(), Old_Value().AsText()) ? kLogicTrue : kLogicFalse;
}

T_Logic O_MedControl::Text_Changed() { return GetasValue()->AsText() != f_last_value ? kLogicTrue : kLogicFalse; }

void O_MedControl::UnDo() {
  O_Value* own = Own_Buffer();
  // Returning early on an equal value avoids a needless write and the change reaction it could
  // start.
  if (!GetFormat().is_not_equal(own->AsText(), Old_Value().AsText())) return;
  own->Assign(&Old_Value());
}

void O_MedControl::Adjust_Value() {
  if (!Single() || F_Data_Type != IS_TEXT || GetDont_Adjust_Ctrl_Value() != kLogicFalse) return;
  O_Value* buffer = GetasValue();
  std::string text = buffer->AsText();
  // Keeps the text as entered, before the dictionary and the format adjust it.
  F_Entry_Text = text;
  if (F_Dict != nullptr) Adjust_Dict_Code(F_Dict, text);
  text = GetFormat().Adjust_Format_Text(text);
  // Written only when the adjusted text differs, so a value already in shape causes no change
  // event.
  if (text != buffer->AsText()) buffer->SetAsText(text);
}

void O_MedControl::Assign_Levels_Text() {
  if (GetFormat().Max_levels() > 1) GetFormat().Assign_Level_Text(GetasValue()->AsText());
}

void O_MedControl::Clear2Empty_String() {
  if (Is_Editable() != kLogicTrue || F_Data_Type != IS_TEXT) return;
  // A non-empty code whose dictionary uses a system prefix is left whole.
  if (F_Dict != nullptr && F_Dict->Use_System_Prefix == kLogicTrue && Empty_Data() != kLogicTrue) return;
  O_Format& format = GetFormat();
  const std::string mask = format.Get_Edit_Format();
  // Only a mask made of nines alone qualifies, such as "999"; an empty mask or one with any other
  // character leaves the value untouched.
  if (mask.empty() || mask.find_first_not_of('9') != std::string::npos) return;
  if (format.Pad_Zero() != kLogicTrue || format.Max_levels() > 1 || format.Segments().Count() > 1) return;
  const std::string trimmed = Trim_Text(F_LValue->AsText());
  // "007" becomes "7". For "000" no other digit is found, and the result is an empty text.
  const std::size_t first_digit = trimmed.find_first_not_of('0');
  const std::string stripped = first_digit == std::string::npos ? std::string() : trimmed.substr(first_digit);
  F_LValue->SetAsText(stripped);
  // Both buffers receive the text stripped from F_LValue; the previous content of F_AValue is not
  // consulted.
  if (!Single()) F_AValue->SetAsText(stripped);
}

T_Logic O_MedControl::Empty_Data() {
  O_Value* buffer = GetasValue();
  const std::string text = Remove_Non_Printable(buffer->AsText());
  // Empty depends on the data type: a number 0 and a logic "0" count as empty, and so does an
  // all-zero text when the value is a code, for example "000".
  switch (F_Data_Type) {
    case IS_NUMBER:
      return buffer->AsNum() == 0 ? kLogicTrue : kLogicFalse;
    case IS_MEMO:
      return Trim_Text(text).empty() ? kLogicTrue : kLogicFalse;
    case IS_DATE:
      return Is_Zero_Num_Logic(text);
    case IS_TIME:
      return Is_Zero_Text(text) ? kLogicTrue : kLogicFalse;
    case IS_LOGIC:
      return buffer->AsLogic() == kLogicFalse ? kLogicTrue : kLogicFalse;
    default:
      if (value_is_code()) return Is_Zero_Text(text) ? kLogicTrue : kLogicFalse;
      return Empty_str(text);
  }
}

void O_MedControl::Clear_Data() {
  f_ctrl_flds.clear_data();
  const O_Value& empty = Make_Init_Value();
  F_LValue->Assign_Value(&empty);
  if (!Single()) F_AValue->Assign_Value(&empty);
  // A control cleared while it holds the focus is not entered again (the
  // focus does not move), so it shows its empty code as an entry shows it:
  // a zero-padded key stands empty, not "000", on the new record.
  if (const QWidget* focused = QApplication::focusWidget(); focused != nullptr && isAncestorOf(focused))
    Clear2Empty_String();
  // Taken after all the clearing steps, so Is_Value_Changed compares the new record with what they
  // really left in the buffer and starts from unchanged.
  assign_Old_Value();
  f_last_value.clear();
  F_Exit_Flag = cmsNone;
}

void O_MedControl::SetData_Type(T_Data_Type type) {
  O_CustomControl::SetData_Type(type);
  // Retyping the buffers is not an edit, so it must not trigger defaults, a screen refresh or
  // notices.
  Events_Detached detached(*this);
  for (O_Value* value : {F_AValue.get(), F_LValue.get(), F_Swap_AValue.get(), F_Swap_LValue.get()})
    value->SetData_Type(type);
}

// ---- Swap copies

void O_MedControl::Init_Swap_Value() {
  // A single-valued control saves only F_LValue, the one buffer it uses; Swap and
  // Swap_Value_Changed follow the same rule.
  F_Swap_LValue->Assign(F_LValue.get());
  if (!Single()) F_Swap_AValue->Assign(F_AValue.get());
}

void O_MedControl::Swap() {
  // With events detached the screen does not follow the exchange, so a caller that wants it shown
  // must refresh it. A second Swap with no edits between puts the values back.
  Events_Detached detached(*this);
  const auto exchange = [](O_Value& a, O_Value& b) {
    // The temporary is created with the data type of the value it holds during the exchange.
    O_Value kept(a.Data_Type());
    kept.Assign(&a);
    a.Assign(&b);
    b.Assign(&kept);
  };
  exchange(*F_LValue, *F_Swap_LValue);
  if (!Single()) exchange(*F_AValue, *F_Swap_AValue);
}

T_Logic O_MedControl::Swap_Value_Changed() {
  O_Format& format = GetFormat();
  if (format.is_not_equal(F_Swap_LValue->AsText(), F_LValue->AsText())) return kLogicTrue;
  if (!Single() && format.is_not_equal(F_Swap_AValue->AsText(), F_AValue->AsText())) return kLogicTrue;
  return kLogicFalse;
}

void O_MedControl::SetEdit_Format(const std::string& mask) {
  // A format with more than one level keeps its mask, and the call is silently ignored.
  if (GetFormat().Max_levels() <= 1) GetFormat().SetEdit_Format(mask);
}

// ---- Filling from a field list

int O_MedControl::Check_Secured_data(const std::string& code) {
  if (F_Dict == nullptr) return 0;
  // The dictionary as a whole is tested first, so the check of the single code is made only for
  // secured dictionaries.
  if (Main_Data().Dict_is_Secured(GetDict_ID(), GetDict_Id_Master()) != kLogicTrue) return 0;
  return Is_Dict_Code_Secured(session_id(), GetDict_ID(), GetDict_Id_Master(), code) == kLogicTrue
             ? kErr_Code_Secured
             : 0;
}

int O_MedControl::Fill_From_Flds(const O_Flds* flds, int which) {
  (void)which;
  if (flds == nullptr) {
    Init_Data();
    return 0;
  }
  const std::string master_first = F_Master_FldName_Arab;
  const std::string master_second = F_Master_FldName_Latin;
  // For a control bound to S_PARAM, the master names serve as parameter names inside that field,
  // so the usual field search is bypassed.
  if (GetFld_Name() == kS_Param && (!master_first.empty() || !master_second.empty())) {
    if (Single()) {
      // One value has room for one parameter: the first-language name is preferred, and the second
      // is used only when the first is empty.
      GetasValue()->SetAsText(flds->get_text_param(kS_Param, master_first.empty() ? master_second : master_first));
    } else {
      if (!master_first.empty()) F_AValue->SetAsText(flds->get_text_param(kS_Param, master_first));
      if (!master_second.empty()) F_LValue->SetAsText(flds->get_text_param(kS_Param, master_second));
    }
    return 0;
  }
  const T_Language first = Get_First_Language();
  // When no field is found the buffer keeps its present value; it is not cleared.
  if (O_Fld* fld = Get_value_From_Flds(flds, first)) assign_value2ctrl(first, *fld->Value());
  if (!Single()) {
    const T_Language second = Get_Second_Language();
    if (O_Fld* fld = Get_value_From_Flds(flds, second)) assign_value2ctrl(second, *fld->Value());
  }
  {
    // Setting the control's own data type on both buffers is not a user change, so the change
    // handlers stay silent.
    Events_Detached detached(*this);
    F_AValue->SetData_Type(F_Data_Type);
    F_LValue->SetData_Type(F_Data_Type);
  }
  const int result = Check_Secured_data(GetasValue()->AsText());
  // The retyping above ran with events detached, so the screen is refreshed explicitly here.
  DoBuffer2Screen(GetLanguage());
  return result;
}

int O_MedControl::assign_value2ctrl(T_Language L, const O_Value& value) {
  Get_Buffer(L)->Assign_Value(&value);
  return 0;
}

T_Fld_Name_Rec O_MedControl::Get_Fld_Name_Rec() {
  T_Fld_Name_Rec rec;
  rec.AFld_name = Ctrl_Fld_Name_Arab(0);
  rec.LFld_name = Ctrl_Fld_Name_Latin(0);
  o_Abs_form* form = Get_Owner_Abs_Form(this);
  const bool entry_form = form != nullptr && form->GetForm_Type() == ftDE_Form;
  // On a ftDE_Form screen a master name is offered only beside a field name of the control's own.
  // On other screens, or with no screen at all, it is always offered.
  if (!rec.AFld_name.empty() || !entry_form) rec.Master_AFld_name = GetMaster_FldName_Arab();
  if (!rec.LFld_name.empty() || !entry_form) rec.Master_LFld_name = GetMaster_FldName_Latin();
  // Reduces each list to its last name before the table letter is added, so "ID; CODE" with letter
  // "T" ends as "T_CODE".
  for (std::string* name : {&rec.AFld_name, &rec.Master_AFld_name, &rec.LFld_name, &rec.Master_LFld_name})
    *name = last_name(*name);
  if (!F_Table_Letter.empty() && !rec.AFld_name.empty()) {
    rec.Table_Letter_AFld_name = F_Table_Letter + "_" + rec.AFld_name;
    rec.Table_Letter_LFld_name = F_Table_Letter + "_" + rec.LFld_name;
  }
  // Dictionary names stand in only when the control has no first-language field name and is saved
  // to disk. Coming after the table letter step, they carry no prefix.
  if (rec.AFld_name.empty() && F_Saved2Disk && F_Dict != nullptr) {
    rec.AFld_name = F_Dict->AFld_Name();
    rec.LFld_name = F_Dict->LFld_Name();
  }
  return rec;
}

O_Fld* O_MedControl::Get_value_From_Flds(const O_Flds* flds, T_Language L) {
  const T_Fld_Name_Rec rec = Get_Fld_Name_Rec();
  // The table-letter names need no test, since they are built only when AFld_name is filled.
  if (rec.AFld_name.empty() && rec.Master_AFld_name.empty() && rec.LFld_name.empty() &&
      rec.Master_LFld_name.empty())
    return nullptr;
  return Get_Fld_From_Flds(rec, flds, L);
}

O_Fld* O_MedControl::Get_Fld_From_Flds(const T_Fld_Name_Rec& rec, const O_Flds* flds, T_Language L) {
  if (flds == nullptr || flds->count() == 0) return nullptr;
  // A single-valued control searches by the first-language names even when asked for the second
  // language, although its value lives in F_LValue.
  const bool second = !Single() && L != Get_First_Language();
  const std::string* names[3];
  if (second) {
    names[0] = &rec.Table_Letter_LFld_name;
    names[1] = &rec.LFld_name;
    names[2] = &rec.Master_LFld_name;
  } else {
    names[0] = &rec.Table_Letter_AFld_name;
    names[1] = &rec.AFld_name;
    names[2] = &rec.Master_AFld_name;
  }
  // Tried from most to least specific, and the first field present wins: with "T_CODE", "CODE" and
  // master "CUST_CODE", a list holding the last two gives "CODE".
  for (const std::string* name : names)
    if (!name->empty())
      if (O_Fld* fld = flds->Fld_Is_Exist(*name)) return fld;
  return nullptr;
}

void O_MedControl::Assign_Hint_from_Flds(const O_Flds* flds) {
  // No data clears both hint texts, so the hint of an earlier record does not linger.
  if (flds == nullptr || flds->count() == 0) {
    Hint().Assign("", "");
    return;
  }
  if (F_Dict == nullptr) return;
  // Each language is set on its own: where the dictionary names no field for one, that hint text
  // stays as it was.
  if (!F_Dict->Name_AFld_Name.empty()) Hint().SetAText(name_flds_text(*flds, F_Dict->Name_AFld_Name));
  if (!F_Dict->Name_LFld_Name.empty()) Hint().SetLText(name_flds_text(*flds, F_Dict->Name_LFld_Name));
}

}  // namespace vdo

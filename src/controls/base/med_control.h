// `O_MedControl`: the control's value apart from what the screen shows.
// It holds one value buffer per language, a swap copy of each and the old
// value (the value when the control was entered or last validated), moves
// values between the buffers and the screen, reacts to a change of a
// buffer, fills itself from a field list, and runs the control's part of
// focus entry and exit for the focus tracker (controls/base/focus_tracker.h).
//
// Buffers. `Get_Buffer(L)` is the first-language buffer only for a
// two-value control (Single_Value "0") asked for the system's first
// language; in every other case the second-language buffer. A single-value
// control therefore keeps its one value in the second-language buffer and
// answers it for both languages.
//
// Change of a buffer (every write that is not the control's own):
//   1. a non-empty Default_Value: with Force_Default the buffer of the
//      control's language takes it whatever was written; otherwise it fills
//      that buffer when empty (a second-language write: only on a plain
//      edit control);
//   2. else a dictionary that forces its default, on a data-entry screen
//      of another master table: the written buffer takes that default;
//   3. the buffer is shown (`DoBuffer2Screen`);
//   4. the buffer-changed notice (first-language writes: only for a
//      two-value control): OnChangeBuffer; a key control whose value is now
//      empty on a screen that is not a system screen releases the screen's
//      locks on its dictionary.
// The control's own writes (both transfers, `Swap`, the steps above, the
// screen's put-data and get-data events) run with both change events
// detached, so they raise no change; detaching nests.
//
// Focus state (`Enter_Flag`, `Exit_Flag`) and the function behind each
// transition; `Focus_Entry` and `Focus_Exit` are called by the focus
// tracker only:
//
//   enter: cmsNone/... --Focus_Entry--> cmsTryEnter
//            cmsTryEnter --pre-validation "1", or the screen's not-entered
//                          control coming back--> cmsEnter
//            cmsTryEnter --pre-validation "0"--> cmsFailEnter (the focus
//                          moves on in the direction of travel)
//            (a hidden screen leaves cmsTryEnter)
//   exit:  any --Focus_Exit, text changed or last exit failed--> cmsTryExit
//            --screen clearing, closing, hidden or moving the focus-->
//                 cmsExit (nothing validated)
//            --entered and `DoValidate` "1"--> cmsExit (OnExit runs)
//            --entered and `DoValidate` "0"--> cmsFailExit (the tracker
//                 gives the focus back)
//          `Clear_Data` --> cmsNone.
// While the exit flag is cmsFailExit a focus entry changes nothing: the
// control keeps the focus until its value validates.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "controls/base/custom_control.h"
#include "core/field_list.h"
#include "core/types.h"
#include "core/value.h"

namespace vdo {

// The screen's record-lock helper for a control (the forms engine's).
class O_Ctrl_Concurency;

// The focus state of a control.
enum T_Control_Move_Status : std::uint8_t {
  cmsNone,
  cmsTryEnter,
  cmsFailEnter,
  cmsEnter,
  cmsTryExit,
  cmsFailExit,
  cmsExit
};

// The screen's validation hooks: the handler may turn ok to "0".
using TValidateEvent = std::function<void(O_PreControl* sender, T_Logic& ok)>;
// Turns a buffer into the value to display.
using T_Display_Event = std::function<void(O_PreControl* sender, O_Value& buffer, O_Value& result)>;

// The names under which a control's value is found in a field list: the
// plain field names, the master field names, and the table-letter forms.
struct T_Fld_Name_Rec {
  std::string AFld_name;
  std::string Master_AFld_name;
  std::string LFld_name;
  std::string Master_LFld_name;
  std::string Table_Letter_AFld_name;
  std::string Table_Letter_LFld_name;
};

class O_MedControl : public O_CustomControl {
 public:
  // Four empty text values, the exit flag cmsNone, Saved2Table "0", the
  // change events bound.
  explicit O_MedControl(QWidget* parent = nullptr);
  ~O_MedControl() override;

  // "Saved2Table", "Key_Group_Id", "Master_Key_Group_Id" and the events
  // "OnPreValidate", "OnValidate", "OnChangeBuffer" after the base's.
  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  // ---- Buffers
  O_Value* Get_Buffer(T_Language L);
  // The buffer of the control's language.
  O_Value* GetasValue() override { return Get_Buffer(GetLanguage()); }
  // The buffer of the first language (by the rule above) and the
  // second-language buffer.
  O_Value* GetAValue();
  O_Value* GetLValue() { return F_LValue.get(); }
  virtual O_Value* Get_Swap_Value(T_Language L);
  virtual O_Value* GetSwap_Val() { return Get_Swap_Value(GetLanguage()); }
  // The buffer `assign_Old_Value` reads: the second-language buffer of a
  // single-value control, else the buffer of the control's language.
  O_Value* Own_Buffer();
  bool Single() const { return F_Single_Value != kLogicFalse; }

  // ---- Transfer between buffer and screen (events detached)
  // `Do_Put_Data`; when it answers "0", `Buffer2Screen(L)`.
  void DoBuffer2Screen(T_Language L);
  // Nothing for a hidden control; else `Do_Get_Data`; when it answers "0",
  // `Screen2Buffer`.
  void DoScreen2Buffer();
  // The inner edit's own conversions; nothing here.
  virtual void Buffer2Screen(T_Language L) { (void)L; }
  virtual void Screen2Buffer() {}
  // The screen's override hooks; "1" here (the default transfer never runs).
  virtual T_Logic Do_Put_Data() { return kLogicTrue; }
  virtual T_Logic Do_Get_Data() { return kLogicTrue; }
  virtual void SetEdit_Color(T_Color color) { (void)color; }
  virtual T_Color GetEdit_Color() { return kNoColor; }
  virtual void Fire_Click_Button() {}

  // ---- Change tests and edits of the value
  // Fires OnChangeValue unless the control is reading its definition.
  virtual void Do_Change();
  // Old_Value takes `Own_Buffer` (converted to its type).
  void assign_Old_Value();
  void Clear_Old_Value() { Old_Value().Clear(); }
  // "1" when the buffer of the control's language differs from Old_Value
  // by the format's comparison.
  virtual T_Logic Is_Value_Changed();
  // "1" when the buffer of the control's language differs, as plain text,
  // from the text recorded at the last validation.
  virtual T_Logic Text_Changed();
  // `Own_Buffer` takes Old_Value back when they differ by the format.
  virtual void UnDo();
  // A single-value text control normalises its typed text (dictionary, then
  // format) unless adjusting is off; `Entry_Text` keeps what was typed.
  virtual void Adjust_Value();
  virtual void Assign_Levels_Text();
  // On entry: a zero-padded numeric code (a mask of nines only, one level,
  // at most one segment) loses its leading zeros, "000" becoming empty.
  void Clear2Empty_String();
  const std::string& Entry_Text() const { return F_Entry_Text; }
  // Empty by the data type, control characters removed.
  T_Logic Empty_Data() override;
  // Record fields emptied; the empty value into the buffers (a control that
  // holds the focus as its entry shows it, `Clear2Empty_String`); the old
  // value and the last validated text follow; the exit flag cmsNone.
  void Clear_Data() override;
  void SetData_Type(T_Data_Type type) override;

  // ---- Swap copies
  virtual void Init_Swap_Value();
  virtual void Swap();
  T_Logic Swap_Value_Changed();

  // ---- Format
  std::string GetEdit_Format() { return GetFormat().Get_Edit_Format(); }
  // Sets the mask of a one-level format.
  void SetEdit_Format(const std::string& mask);
  T_Logic Has_Validation() const { return F_Validate ? kLogicTrue : kLogicFalse; }

  // ---- Filling from a field list
  // kErr_Code_Secured when the control's dictionary is secured for the user
  // and the code is one the user may not see; else 0.
  int Check_Secured_data(const std::string& code);
  // No list: `Init_Data`, 0. An "S_PARAM" control with a master field
  // name takes the sub-parameters of that name (a two-value control the
  // first-language one into its first-language buffer and the Latin one
  // into its second-language buffer); 0. Otherwise each language's field
  // into the control (`assign_value2ctrl`), the result
  // `Check_Secured_data`, and the value shown.
  virtual int Fill_From_Flds(const O_Flds* flds, int which = 0);
  // The buffer of L takes the value converted to the buffer's type; 0.
  virtual int assign_value2ctrl(T_Language L, const O_Value& value);
  // The names under which the control's value is looked up.
  T_Fld_Name_Rec Get_Fld_Name_Rec();
  // The field of language L in the list; null when the control names no
  // field or the list has none of its names.
  O_Fld* Get_value_From_Flds(const O_Flds* flds, T_Language L);
  // The first present field of the record's names: for a two-value control
  // and a language other than the first the table-letter, plain and master
  // Latin names; otherwise the first-language names. Null.
  O_Fld* Get_Fld_From_Flds(const T_Fld_Name_Rec& rec, const O_Flds* flds, T_Language L);
  // No list or an empty one clears the hint; else, with a dictionary, each
  // language's hint becomes the texts of the dictionary's name fields the
  // list holds, joined by " ; ".
  virtual void Assign_Hint_from_Flds(const O_Flds* flds);

  // ---- Focus (called by the focus tracker)
  // The steps of focus entry; the focus may move on from here.
  virtual void Focus_Entry();
  // The steps of focus exit; false when the validation failed and the
  // control must take the focus back.
  virtual bool Focus_Exit();
  T_Control_Move_Status Enter_Flag() const { return F_Enter_Flag; }
  T_Control_Move_Status Exit_Flag() const { return F_Exit_Flag; }

  // ---- Events and plain properties
  void SetOnPreValidate(TValidateEvent handler) { F_PreValidate = std::move(handler); }
  void SetOnValidate(TValidateEvent handler) { F_Validate = std::move(handler); }
  void SetOnDisplayData(T_Display_Event handler) { F_OnDisplay = std::move(handler); }
  void SetOnChangeValue(T_Control_Event handler) { F_On_Change = std::move(handler); }
  const T_Control_Event& GetOnChangeValue() const { return F_On_Change; }
  void SetOnChangeBuffer(T_Control_Event handler) { F_On_Change_Buffer = std::move(handler); }
  // The screen's own enter and exit handling.
  void SetOnEnter(T_Control_Event handler) { F_On_Enter = std::move(handler); }
  void SetOnExit(T_Control_Event handler) { F_On_Exit = std::move(handler); }
  T_Logic Saved2Table() const { return F_Saved2Table; }
  void SetSaved2Table(T_Logic v) { F_Saved2Table = v; }
  void SetKey_Group_Id(const std::string& v) { F_Key_Group_Id = v; }
  void SetMaster_Key_Group_Id(const std::string& v) { F_Master_Key_Group_Id = v; }
  const std::string& Key_Group_Id() const { return F_Key_Group_Id; }
  const std::string& Master_Key_Group_Id() const { return F_Master_Key_Group_Id; }
  O_Ctrl_Concurency* Ctrl_Concurency() const { return F_Ctrl_Concurency; }
  void SetCtrl_Concurency(O_Ctrl_Concurency* helper) { F_Ctrl_Concurency = helper; }

  // True for a live control; false once its destructor ran (the focus
  // tracker reads it on widgets going away).
  static bool Is_Live_Med_Control(const QObject* object);

 protected:
  // Detaches both change events while it lives; nests.
  class Events_Detached {
   public:
    explicit Events_Detached(O_MedControl& control) : f_control(control) { ++f_control.f_detached; }
    ~Events_Detached() { --f_control.f_detached; }
    Events_Detached(const Events_Detached&) = delete;
    Events_Detached& operator=(const Events_Detached&) = delete;

   private:
    O_MedControl& f_control;
  };
  bool Events_Attached() const { return f_detached == 0; }

  // The change of the buffer of language L (the header's steps).
  void Buffer_Changed(T_Language L);
  // OnChangeBuffer and the release of the dictionary locks.
  void Buffer_Changed_Notice();

  TValidateEvent F_PreValidate;
  TValidateEvent F_Validate;
  T_Display_Event F_OnDisplay;
  T_Control_Event F_On_Change;
  T_Control_Event F_On_Change_Buffer;
  T_Control_Event F_On_Enter;
  T_Control_Event F_On_Exit;
  T_Control_Move_Status F_Exit_Flag = cmsNone;
  T_Control_Move_Status F_Enter_Flag = cmsNone;

 private:
  std::unique_ptr<O_Value> F_Swap_AValue;
  std::unique_ptr<O_Value> F_Swap_LValue;
  std::unique_ptr<O_Value> F_AValue;
  std::unique_ptr<O_Value> F_LValue;
  T_Logic F_Saved2Table = kLogicFalse;
  std::string F_Key_Group_Id;
  std::string F_Master_Key_Group_Id;
  std::string F_Entry_Text;
  O_Ctrl_Concurency* F_Ctrl_Concurency = nullptr;
  int f_detached = 0;
};

}  // namespace vdo

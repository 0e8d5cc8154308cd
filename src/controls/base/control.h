// `O_Control`: the control the screens and the business code talk to. It
// reads and writes its value as text, number, integer, logic, date or memo
// in either language, fires the screen's data events, gives the value to
// display, reads the dictionary record of its code, runs the validation
// chain (controls/base/validation.cpp), and shows its mode.
//
// Typed access. The value buffer is the second-language buffer of a
// single-value control, else the buffer of the control's language; the A
// buffer is the second-language buffer of a single-value control, else the
// first-language buffer; the L buffer is always the second-language buffer.
//   AsText   reads the value buffer's text normalised by the format (unless
//            adjusting is off) and writes a normalised text back to the
//            buffer; writing stores the text converted by the data type.
//   AText    the A buffer; a write then normalises the value buffer.
//   LText    the L buffer.
//   AsNum, ANum, LNum   rounded to `Decimals` both ways.
//   AsInt    AsNum rounded half to even; writing is AsNum of the integer.
//   AsLogic, ALogic, LLogic, Asboolean, AsDate.
//
// Modes shown: displayed without a tab stop is visible and disabled;
// hidden and always hidden are invisible; every other known mode is
// visible and enabled.
//
// Dragging a value to another control: controls/base/drag.h.
//
// `DoPreValidate` (the base's answer first; then the dictionary's
// pre-validation unless the mode is forced; then OnPreValidate) and
// `DoValidate`: see validation.cpp for the thirteen steps. `Init_Data`
// puts the defaults in when a screen starts a new record (ten steps, same
// file).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "controls/base/med_control.h"
#include "core/field_list.h"
#include "core/lines.h"
#include "core/types.h"
#include "core/value.h"

namespace vdo {

// The screen's data hooks: the handler takes the control.
using T_Init_Data_Event = T_Control_Event;
// After an accepted drop: the receiving widget and the drag's source.
using T_Control_drag_Event = std::function<void(O_PreControl* sender, QObject* source)>;
// Before a drop: a non-zero err refuses it.
using T_control_drag_valid_Event = std::function<void(O_PreControl* sender, QObject* source, int& err)>;

class O_Control : public O_MedControl {
 public:
  // The forced edit colour none; no inner edit.
  explicit O_Control(QWidget* parent = nullptr);
  ~O_Control() override;

  // "OnInitData", "OnGetData", "OnPutData", "After_Select_Search" and
  // "OnChangeValue" after the base's.
  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  // ---- The inner edit control, set by the concrete controls
  QWidget* Edit_Ctrl() const { return f_edit_ctrl; }
  void SetEdit_Ctrl(QWidget* edit) { f_edit_ctrl = edit; }

  // ---- Typed access (see the header comment)
  virtual std::string GetAsText();
  virtual void SetAsText(const std::string& text);
  virtual std::string GetAText();
  virtual void SetAText(const std::string& text);
  virtual std::string GetLText();
  virtual void SetLText(const std::string& text);
  void SetAsMemo(const TStringList& lines);
  virtual long double GetAsNum();
  virtual void SetAsNum(long double value);
  virtual long double GetANum();
  virtual void SetANum(long double value);
  virtual long double GetLNum();
  virtual void SetLNum(long double value);
  virtual int GetAsInt();
  virtual void SetAsInt(int value);
  virtual T_Logic GetAsLogic();
  virtual void SetAsLogic(T_Logic value);
  virtual T_Logic GetALogic();
  virtual void SetALogic(T_Logic value);
  virtual T_Logic GetLLogic();
  virtual void SetLLogic(T_Logic value);
  virtual bool GetAsboolean();
  virtual void SetAsboolean(bool value);
  virtual std::string GetAsDate();
  virtual void SetAsDate(const std::string& date);
  std::string GetADate() { return GetAValue()->AsDate(); }
  std::string GetLDate() { return GetLValue()->AsDate(); }
  // Short forms of the readers.
  std::string AsText() { return GetAsText(); }
  long double AsNum() { return GetAsNum(); }
  int AsInt() { return GetAsInt(); }
  T_Logic AsLogic() { return GetAsLogic(); }
  bool Asboolean() { return GetAsboolean(); }
  std::string AsDate() { return GetAsDate(); }

  // A new value of the control's type: OnDisplayData fills it from the
  // buffer of L when assigned, else a copy of that buffer.
  virtual std::unique_ptr<O_Value> Get_Displayed_Data(T_Language L);
  // The dictionary record of the control's code into the list: 0 without a
  // dictionary or master company; the kept record fields when the text has
  // not changed since they were read or the control is part of the key;
  // else the read's status (the record fields keep a found record).
  virtual int get_ctrl_flds(O_Flds& flds);
  // A date of the kind (`get_init_date`) into the control when the format
  // finds it non-empty.
  virtual void init_date(t_init_date_type kind);
  // "" here; the date edits answer.
  virtual std::string get_init_date(t_init_date_type kind) { return (void)kind, std::string(); }

  // ---- The value buffers' hooks
  // The screen's OnPutData (OnGetData) with events detached, "1"; "0"
  // without a handler (the default transfer runs).
  T_Logic Do_Put_Data() override;
  T_Logic Do_Get_Data() override;
  // A number by SetAsNum; text, memo, date, time and logic by SetAText
  // (first language) or SetLText; image, field-list, table and object
  // values by the plain buffer assignment; 0.
  int assign_value2ctrl(T_Language L, const O_Value& value) override;

  // ---- Validation chain (validation.cpp)
  T_Logic DoPreValidate() override;
  T_Logic DoValidate() override;
  void Init_Data() override;
  bool last_validate_text_changed() override;

  // ---- Dragging a value between controls (controls/base/drag.h)
  T_Logic drag_over_accept() const { return f_drag_over_accept; }
  void Setdrag_over_accept(T_Logic v) { f_drag_over_accept = v; }
  T_Logic drag_begin_accept() const { return f_drag_begin_accept; }
  void Setdrag_begin_accept(T_Logic v) { f_drag_begin_accept = v; }
  // Names or ids of the controls whose values may be dropped here.
  const TStringList& drag_from_ctrls() const { return f_drag_from_ctrls; }
  void Setdrag_from_ctrls(const TStringList& names) { f_drag_from_ctrls = names; }
  void Setdrag_after_event(T_Control_drag_Event handler) { f_drag_after_event = std::move(handler); }
  void Setdrag_before_event(T_control_drag_valid_Event handler) { f_drag_before_event = std::move(handler); }
  // A mouse press on the inner edit: with the left button and drag starts
  // accepted, the session's drag mode goes on, its text becomes `AsText`
  // and the platform drag starts.
  virtual void Drag_Begin(Qt::MouseButton button, T_Shift_State shift, int x, int y);
  // Decides accept unless drops are not accepted: true only when the
  // source or its nearest enclosing control has a name or id in
  // `drag_from_ctrls` (case ignored).
  virtual void Drag_Over(QObject* sender, QObject* source, int x, int y, bool& accept);
  // With drops accepted and the drag mode on: from another widget,
  // `drag_before_event` may refuse (the mode stays on); else the drag text
  // is validated into the control (the old text back when it fails,
  // `drag_after_event` when it passes). The drag mode then goes off.
  virtual void Drag_Drop(QObject* sender, QObject* source, int x, int y);
  // The base activation; then the inner edit's mouse press, drag-over and
  // drop reach `Drag_Begin`, `Drag_Over` and `Drag_Drop`.
  void on_activate_form() override;

  // ---- Modes and loading
  // The data-bound control's steps, then the mode shown (header comment).
  void SetCtrl_Mode(T_Control_Mode mode) override;
  void Loaded() override;
  // Visibility and enabled state of the current mode.
  void Show_Mode();

  // ---- Double-click and search picks (controls/base/search.cpp)
  // OnDblClick, then the drill-down `Fire_Form`.
  virtual void DblClick();
  void SetOnDblClick(T_Control_Event handler) { F_OnDblClick = std::move(handler); }
  // After_Select_Search when assigned.
  void DoAfter_Select_Search();

  // ---- Events
  void SetOnInitData(T_Init_Data_Event handler) { F_OnInitData = std::move(handler); }
  const T_Init_Data_Event& OnInitData() const { return F_OnInitData; }
  void SetOnGetData(T_Init_Data_Event handler) { F_OnGetData = std::move(handler); }
  void SetOnPutData(T_Init_Data_Event handler) { F_OnPutData = std::move(handler); }
  void SetAfter_Select_Search(T_Init_Data_Event handler) { F_After_Select_Search = std::move(handler); }
  const T_Init_Data_Event& After_Select_Search() const { return F_After_Select_Search; }

 protected:
  // The value buffer of the header comment.
  O_Value* Value_Buffer() { return Single() ? GetLValue() : GetasValue(); }
  // The buffer's text normalised by the format, unless adjusting is off.
  void Normalise(O_Value& buffer);

  T_Init_Data_Event F_OnInitData;
  T_Init_Data_Event F_OnGetData;
  T_Init_Data_Event F_OnPutData;
  T_Init_Data_Event F_After_Select_Search;
  T_Control_Event F_OnDblClick;
  QWidget* f_edit_ctrl = nullptr;
  T_Logic f_drag_over_accept = kLogicFalse;
  T_Logic f_drag_begin_accept = kLogicFalse;
  T_Control_drag_Event f_drag_after_event;
  T_control_drag_valid_Event f_drag_before_event;
  TStringList f_drag_from_ctrls;
};

}  // namespace vdo

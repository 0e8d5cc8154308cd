// Speed buttons: the flat tool buttons of the framework (the search button
// beside an edit, the buttons of the speed bar and of the icon menus, the
// group buttons of the menu panels). They never take the focus, carry an
// id and a keyboard short cut, and wrap the click in two logical events
// that can veto it.
//
// Short cuts are the platform's numbers: the key's virtual-key code in the
// low 13 bits, 0x2000 for Shift, 0x4000 for Ctrl, 0x8000 for Alt
// (Ctrl+Shift+F is 0x6046); the button also answers the Qt key sequence of
// the same keys (services/key_table.h).
//
// A click (the mouse, the short cut or `Click_Button`) runs `Click`:
//   ok := "1"; Before_Click(ok) when set; when ok is still "1" the click
//   event (OnClick) runs, then After_Click(ok) when set and ok is still "1".
#pragma once

#include <QKeySequence>
#include <QToolButton>
#include <functional>

#include "core/enums.h"
#include "core/globals.h"
#include "core/types.h"

namespace vdo {

// An event with one logical argument the handler may change.
using t_logic_event = std::function<void(T_Logic& ok)>;
// A platform short cut: virtual key and the shift flags.
using TShortCut = int;

inline constexpr TShortCut kShortCut_Shift = 0x2000;
inline constexpr TShortCut kShortCut_Ctrl = 0x4000;
inline constexpr TShortCut kShortCut_Alt = 0x8000;

class O_PRESpeedBtn : public QToolButton {
 public:
  // A flat tool button that takes no focus.
  explicit O_PRESpeedBtn(QWidget* parent = nullptr);

  // The click event; it gets the button as sender.
  virtual T_Normal_Event GetOnClick() const { return F_OnClick; }
  virtual void SetOnClick(T_Normal_Event event) { F_OnClick = std::move(event); }
  bool GetEnabled() const { return isEnabled(); }
  void SetEnabled(bool enabled) { setEnabled(enabled); }

  // The platform's click: the click event.
  virtual void Click();

 private:
  T_Normal_Event F_OnClick;
};

class O_CustomSpeedBtn : public O_PRESpeedBtn {
 public:
  explicit O_CustomSpeedBtn(QWidget* parent = nullptr);

  int Id() const { return F_Id; }
  void SetId(int id) { F_Id = id; }
  int Key() const { return F_Key; }
  T_Shift_State Shift() const { return F_Shift; }

  TShortCut GetShortCut() const;
  // Key and shift from the number; the button's Qt short cut follows.
  void SetShortCut(TShortCut value);
  // The Qt key sequence of the short cut (empty without a key).
  QKeySequence Short_Cut_Sequence() const;

  const t_logic_event& Before_Click() const { return F_Before_Click; }
  void SetBefore_Click(t_logic_event event) { F_Before_Click = std::move(event); }
  const t_logic_event& After_Click() const { return F_After_Click; }
  void SetAfter_Click(t_logic_event event) { F_After_Click = std::move(event); }

  // The click with its two logical events (see above).
  void Click() override;
  // Performs a click from code.
  void Click_Button() { Click(); }
  // The platform's properties (text, icon, enabled, flat look, tool tip)
  // and the id; from another speed button also its key and shift.
  void Assign(const O_PRESpeedBtn& source);

 private:
  int F_Key = 0;
  T_Shift_State F_Shift = kShiftNone;
  int F_Id = 0;
  t_logic_event F_Before_Click;
  t_logic_event F_After_Click;
};

}  // namespace vdo

// The root of every windowed control: `O_abs_Control`, a plain QWidget
// panel that holds the concrete Qt widgets of a control as children. It
// gives each control an upper-case id, a control type, transparency, a
// language object with a text direction, the scaling and reading-order
// position queries, and ties the control to its screen (session id, module
// ids, clicks).
//
// Direction: `F_Direction` is 0 for right to left, anything else left to
// right. A language switch that changes the direction mirrors the control
// once inside its parent (Left := parent width - Left - Width) and sets the
// Qt layout direction, which turns text direction and scroll bars; a
// control without a parent is not mirrored and keeps its layout direction.
//
// Controls live on the user-interface thread only.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "core/enums.h"
#include "core/language.h"
#include "core/types.h"

namespace vdo {

class O_Published;
class o_Abs_form;
class o_form_data;

class O_abs_Control : public QWidget {
 public:
  // Control type IS_EDIT (through Init_Ctrl_Type), opaque, left to right,
  // a BILENGUAL language object in LANG_NONE. A C++ constructor reaches
  // only its own class's hooks, so a derived control calls
  // `Init_Ctrl_Type` again in its constructor to set its own type.
  explicit O_abs_Control(QWidget* parent = nullptr);
  ~O_abs_Control() override = default;

  // Sets the control's own type; the base IS_EDIT.
  virtual void Init_Ctrl_Type() { F_Control_Type = IS_EDIT; }
  T_Control_Type Ctrl_Type() const { return F_Control_Type; }

  // ---- Names
  // The object name becomes the upper-cased name.
  void SetName(const std::string& name);
  // The id becomes the upper-cased text; the control repaints.
  virtual void SetID(const std::string& id);
  const std::string& ID() const { return F_ID; }
  // The upper-cased object name; the id when the name is blank.
  std::string Ctrl_Name() const;

  // ---- Transparency: an opaque control paints its background.
  bool GetTransparent() const { return F_Transparent; }
  virtual void SetTransparent(bool value);

  // ---- Language and direction
  // LANG_NONE until the screen applies a language.
  T_Language GetLanguage() const { return F_Lang ? F_Lang->Lang() : LATIN; }
  O_Language* Lang() const { return F_Lang.get(); }
  // The base language switch: refreshes the direction from the current
  // language; a different language on a BILENGUAL object is taken, the
  // control is mirrored when the direction changes, and the layout
  // direction follows.
  virtual void SetLanguage(T_Language language);
  // Mirrors the control in its parent when it has one and the direction
  // differs; nothing while it is loading.
  virtual void Change_Direction(int direction);
  bool right2left() const;
  // "1" when the direction differs from the one before the last switch.
  T_Logic Direction_Changed() const { return F_Direction != F_Old_Direction ? kLogicTrue : kLogicFalse; }
  int Direction() const { return F_Direction; }
  int Old_Direction() const { return F_Old_Direction; }

  // ---- The screen
  // The form data of the screen the control sits on; null without one.
  o_form_data* Getform_data() const;
  // The screen's owner module id; "" without a screen.
  std::string Owner_Module_Id() const;
  // The module id of the screen's form data; "" without a screen.
  virtual std::string Module_Id() const;
  // The external session id when it is not blank, else the screen's; the
  // default session id without a screen.
  virtual std::string session_id() const;
  const std::string& session_id_external() const { return f_session_id_external; }
  void Setsession_id_external(const std::string& id) { f_session_id_external = id; }

  // ---- Loading: no mirroring while the control reads its definition.
  bool Is_Loading() const { return F_Loading; }
  void Set_Loading(bool loading) { F_Loading = loading; }
  // What the class publishes to definitions (controls/base/published.h):
  // here "Name", "ID", "Left", "Top", "Width", "Height", "Transparent".
  virtual const O_Published& Published() const { return Class_Published(); }
  // This class's own table, the base of its derived classes' tables.
  static const O_Published& Class_Published();
  // Runs once the definition's properties are all applied; nothing here.
  virtual void Loaded() {}

  // ---- Bounds one at a time, as definitions give them
  void SetLeft(int left) { move(left, y()); }
  void SetTop(int top) { move(x(), top); }
  void SetWidth(int width) { resize(width, height()); }
  void SetHeight(int height) { resize(width(), height); }

  // ---- Scaling, each value rounded halves to even
  // Left, Top, Width and Height times the ratio.
  virtual void ScaleToRatio(double ratio);
  // Nothing when m equals d; else the font and the bounds times m / d.
  virtual void ChangeScale(int m, int d);

  // ---- Position in reading order, summed over the parents up to the
  // window. A parent that is a page of a tab widget counts (page index + 1)
  // times the tab widget's Top, so controls on later pages come later.
  // Left counts the right edge in a right-to-left control.
  int GetClientTop() const;
  int GetClientLeft() const;

  // The control was clicked: the screen's Click runs as well.
  virtual void Click();

  // Kept for the dictionary binding of the control chain.
  std::string F_DictID;
  // A companion control attached by the forms engine.
  QObject* buffer_obj = nullptr;

 protected:
  // Dispatches the event; an exception a handler lets escape is reported
  // (controls/base/event_guard.h) and the event counts as handled.
  bool event(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

  T_Control_Type F_Control_Type = IS_EDIT;
  int F_Direction = 1;
  int F_Old_Direction = 1;

 private:
  std::string F_ID;
  bool F_Transparent = false;
  bool F_Loading = false;
  std::unique_ptr<O_Language> F_Lang;
  std::string f_session_id_external;
};

}  // namespace vdo

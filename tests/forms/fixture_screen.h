// The forms tests' screens and control: `Test_Edit`, a data control that
// shows its caption and a line edit and keeps its value as text; the
// fixture screen TFIXTURE with its handlers; TDERIVED, its derived class,
// whose definition inherits the fixture's and rebinds a handler.
#pragma once

#include <QLabel>
#include <algorithm>
#include <QLineEdit>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/custom_control.h"
#include "controls/base/qt_text.h"
#include "controls/services/entry_checks.h"
#include "forms/base/abs_form.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"

namespace vdo::embedded {
// Declared here only, so a program that calls Register_Fixture_Screens() must link the definitions
// of both texts.
extern const std::string_view fixture_screen_json;
extern const std::string_view derived_screen_json;
}  // namespace vdo::embedded

namespace vdo {

// Text travels one way in this class: typing or set_text() changes the line edit, textChanged then
// writes f_value, and callers read it through GetasValue(). Caption and edit are placed by
// arrange(), which must run again whenever size, language or caption width changes.
class Test_Edit : public O_CustomControl {
 public:
  explicit Test_Edit(QWidget* parent = nullptr)
      : O_CustomControl(parent), f_caption(new QLabel(this)), f_edit(new QLineEdit(this)) {
    // Focus given to the control lands in the line edit, so the application's focus widget is the
    // inner edit and not this control.
    setFocusProxy(f_edit);
    resize(280, 24);
    SetCaption_Width(100);
    // f_edit is also the context object, so the connection ends with the edit, which this control
    // owns as its parent.
    QObject::connect(f_edit, &QLineEdit::textChanged, f_edit,
                     [this](const QString& text) { f_value.SetAsText(From_QString(text)); });
  }

  // The value stays a member of the control; callers must neither delete it nor keep it past the
  // control's life.
  O_Value* GetasValue() override { return &f_value; }
  // Accepts whatever was typed and counts the call, so a test can tell how often validation ran.
  T_Logic DoValidate() override {
    ++validations;
    return kLogicTrue;
  }
  void Show_Caption(const std::string& text) override { f_caption->setText(To_QString(text)); }
  // The base call comes first because arrange() asks right2left(), which has to answer for the new
  // language.
  void SetLanguage(T_Language language) override {
    O_CustomControl::SetLanguage(language);
    Refresh_Caption();
    arrange();
  }
  // Lays out again because the caption width may by now differ from the 100 set in the
  // constructor.
  void Loaded() override {
    O_CustomControl::Loaded();
    Refresh_Caption();
    arrange();
  }
  void set_text(const std::string& text) { f_edit->setText(To_QString(text)); }
  QLineEdit* edit() const { return f_edit; }

  int validations = 0;

 protected:
  void resizeEvent(QResizeEvent* event) override {
    O_CustomControl::resizeEvent(event);
    arrange();
  }

 private:
  // Caption then edit, reading order of the control's direction.
  void arrange() {
    // Capped at the control's width, so a wide caption setting cannot run past a narrow control.
    const int caption = std::min(Caption_Width(), width());
    const int edit = width() - caption - 4;
    // With width 260 and caption 100 the edit gets 260 - 100 - 4 = 156. Left to right, the caption
    // starts at 0 and the edit at 104; right to left, the edit starts at 0 and the caption at 160.
    // The gap is 4 pixels both ways.
    if (right2left()) {
      f_caption->setGeometry(width() - caption, 0, caption, height());
      f_edit->setGeometry(0, 0, edit, height());
    } else {
      f_caption->setGeometry(0, 0, caption, height());
      f_edit->setGeometry(caption + 4, 0, edit, height());
    }
  }

  QLabel* f_caption;
  QLineEdit* f_edit;
  O_Value f_value{IS_TEXT};
};

// Handlers are found by the names in the table, which need not match the method names, and each
// one appends to `calls`, so a test can check which ran and in what order.
class Fixture_Screen : public O_Init_Form, public O_Entry_Services {
 public:
  // The virtual call gives the table of the object's real class, while the static one lets a
  // derived class build on this table without an object.
  const O_Form_Handlers& Form_Handlers() const override { return Class_Handlers(); }
  static const O_Form_Handlers& Class_Handlers() {
    // Built once on the first call; the returned reference stays good until static objects are
    // destroyed.
    static const O_Form_Handlers table = [] {
      O_Form_Handlers t;
      t.Add("O_DEFrmProp1StartForm", &Fixture_Screen::Start_Handler);
      t.Add("O_DEFrmProp1Before_Save", &Fixture_Screen::Before_Save);
      t.Add("Save_Check", &Fixture_Screen::Save_Check);
      t.Add("Language_Changed", &Fixture_Screen::Language_Changed);
      return t;
    }();
    return table;
  }

  // Counts without calling the base method. Start_Handler is bound by name and writes to `calls`,
  // so the two ways of starting are told apart.
  void Start_Form(QObject*) override { ++starts; }
  void Start_Handler(QObject*) { calls.push_back("start"); }
  void Before_Save(T_Logic& ok) { calls.push_back("fixture before save"), ok = kLogicTrue; }
  void Save_Check(T_Logic& ok) { calls.push_back("fixture check"), ok = kLogicTrue; }
  void Language_Changed(O_PreControl* sender) { calls.push_back("language " + sender->Ctrl_Name()); }

  int starts = 0;
  std::vector<std::string> calls;
};

class Derived_Screen : public Fixture_Screen {
 public:
  const O_Form_Handlers& Form_Handlers() const override { return Class_Handlers(); }
  static const O_Form_Handlers& Class_Handlers() {
    static const O_Form_Handlers table = [] {
      // This call finishes the base table before the derived one is complete, so the base table is
      // destroyed after it.
      O_Form_Handlers t(&Fixture_Screen::Class_Handlers());
      t.Add("Derived_Before_Save", &Derived_Screen::Derived_Before_Save);
      // Uses the name the fixture already bound, so for this class "Save_Check" leads to
      // Derived_Check. The line above adds a new name and leaves the fixture's own before-save
      // entry in place.
      t.Add("Save_Check", &Derived_Screen::Derived_Check);
      return t;
    }();
    return table;
  }
  // Answers kLogicFalse where the fixture's handler answers kLogicTrue, so the result also shows
  // which of them ran.
  void Derived_Before_Save(T_Logic& ok) { calls.push_back("derived before save"), ok = kLogicFalse; }
  void Derived_Check(T_Logic& ok) { calls.push_back("derived check"), ok = kLogicTrue; }
};

// Registers the test control class, the two screen classes and their
// definitions (registering again changes nothing).
inline void Register_Fixture_Screens() {
  Register_Forms_Control_Classes();
  Register_Control_Class("Test_Edit", [](QWidget* parent) { return new Test_Edit(parent); });
  Register_Screen_Definition("TFIXTURE", "fixture_screen.json", embedded::fixture_screen_json);
  Register_Screen_Definition("TDERIVED", "derived_screen.json", embedded::derived_screen_json);
  Register_Form_Class("TFIXTURE", fkData_Entry, [] { return std::make_unique<Fixture_Screen>(); });
  Register_Form_Class("TDERIVED", fkData_Entry, [] { return std::make_unique<Derived_Screen>(); });
}

}  // namespace vdo

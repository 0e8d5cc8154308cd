// What the dictionary types tests share on each engine: the shell's
// database session (shell_db_fixture.h) with the types, codes, dictionary
// and menu tables made, the two screens registered, a running main menu
// holding the system tools menu, and a person's hands on a screen: typing
// into a control and leaving it with Tab, picking a combo item, pressing a
// key. The screens' titles carry the test's prefix, so that their log rows
// are the test's own on the shared MariaDB server.
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <string>

#include "controls/base/control.h"
#include "data/dict_load.h"
#include "forms/definitions/form_classes.h"
#include "modules/main_menu.h"
#include "modules/menu_store.h"
#include "shell/dictionaries/dict_screens.h"
#include "shell/dictionaries/dict_type_form.h"
#include "shell/dictionaries/dict_val_form.h"
#include "shell/shell_db_fixture.h"
#include "shell/startup/system_dict.h"
#include "shell/startup/system_menu.h"

namespace vdo {

class Dict_Db_Test : public Shell_Db_Test {
 protected:
  void SetUp() override {
    Register_Menu_Store_Schema();
    Shell_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    std::string error;
    ASSERT_EQ(Register_System_Dict(error), 0) << error;
    Register_Dict_Type_Screens();
    Forget_Disk_Dict_Ids();
    types_ = sys_table("S_DICT_TYPE_TBL", "COMP_ID");
    codes_ = sys_table("S_DICT_VAL_TBL", "COMP_ID");
    dicts_ = sys_table("S_DICT_TBL", "COMP_ID");
    menus_ = sys_table("S_MENU_TBL", "COMP_ID");
    sys_table("S_TRANS_LOG_TBL", "FORM_ANAME");
    // A shown record asks the record-in-use registry.
    sys_table("S_CONCURENCY_TBL", "COMP_ID");
    menu_.Setsession_id(id_);
    Build_System_Menu(menu_);
    // The items of an administrator's menu.
    menu_.for_each([](O_Menu_Item& item) { item.Perm().Set_Full_Permission(); });
    Set_Active_Main_Menu(&menu_);
  }
  void TearDown() override {
    Set_Active_Main_Menu(nullptr);
    Forget_Disk_Dict_Ids();
    Shell_Db_Test::TearDown();
  }

  template <class Screen>
  std::unique_ptr<Screen> open(const char* class_name, const std::string& form_param = "") {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form(class_name, nullptr, id_);
    std::unique_ptr<Screen> form(dynamic_cast<Screen*>(made.get()));
    if (!form) return nullptr;
    made.release();
    form->set_full_permission();
    if (!form_param.empty()) form->SetForm_Param(form_param);
    form->Start_Form(form.get());
    form->Title().Assign(prefix_, prefix_);
    form->show();
    if (!QTest::qWaitForWindowActive(form.get())) return nullptr;
    return form;
  }
  std::unique_ptr<TO_DICT_TYPE_FORM> type_screen() { return open<TO_DICT_TYPE_FORM>("TO_DICT_TYPE_FORM"); }
  std::unique_ptr<TO_DICT_Val_Form> codes_screen(const std::string& type_id) {
    return open<TO_DICT_Val_Form>("TO_DICT_Val_Form", "DICT_TYPE_ID;" + type_id);
  }

  static O_Control* control(O_DEForm& form, const char* id) { return dynamic_cast<O_Control*>(form.Get_Control(id)); }
  static QLineEdit* line(O_DEForm& form, const char* id) { return form.Get_Control(id)->findChild<QLineEdit*>(); }
  static std::string text(O_DEForm& form, const char* id) { return line(form, id)->text().toStdString(); }
  // The screen becomes the active window, as a click on it makes it.
  static void activate(O_DEForm& form) {
    if (QApplication::activeWindow() == &form) return;
    form.activateWindow();
    QTest::qWaitForWindowActive(&form);
  }
  // Types into the control and leaves it with Tab (which validates it).
  static void type(O_DEForm& form, const char* id, const std::string& value) {
    activate(form);
    QLineEdit* edit = line(form, id);
    edit->setFocus();
    edit->selectAll();
    keys(edit, QString::fromStdString(value));
    QTest::keyClick(edit, Qt::Key_Tab);
  }
  // Key presses of the text; characters outside ASCII (Arabic) arrive as
  // the input method commits them.
  static void keys(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
      if (c.unicode() < 128) {
        QTest::keyClicks(widget, QString(c));
      } else {
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QApplication::sendEvent(widget, &commit);
      }
    }
  }
  // Picks the combo's item by its position, as the arrow keys do.
  static void pick(O_DEForm& form, const char* id, int index) {
    activate(form);
    QComboBox* combo = form.Get_Control(id)->findChild<QComboBox*>();
    combo->setFocus();
    combo->setCurrentIndex(index);
  }
  static void key(O_DEForm& form, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &form;
    QTest::keyClick(target, k, mods);
  }
  // A new type through the screen: key, Latin name, data type item, F2.
  void save_type(TO_DICT_TYPE_FORM& form, const std::string& id, const std::string& name, int data_type) {
    type(form, "DICT_TYPE_ID", id);
    type(form, "DICT_NAME", name);
    pick(form, "DATA_TYPE", data_type);
    key(form, Qt::Key_F2);
  }

  // Raw reads of the test's company.
  std::string type_row(const std::string& id) {
    return cell("SELECT DATA_TYPE || ' ' || LNAME FROM " + types_ + " WHERE COMP_ID = :C AND DICT_TYPE_ID = :T",
                {{"C", prefix_}, {"T", id}});
  }
  std::string dict_cell(const std::string& dict_id, const std::string& column) {
    return cell("SELECT " + column + " FROM " + dicts_ + " WHERE COMP_ID = :C AND DICT_ID = :D",
                {{"C", prefix_}, {"D", dict_id}});
  }
  double dict_num(const std::string& dict_id, const std::string& column) {
    return std::atof(dict_cell(dict_id, column).c_str());
  }
  std::string menu_row(const std::string& menu_id) {
    return cell("SELECT FATHER_ID || ' ' || DICT_ID || ' ' || FORM_PARAM || ' ' || MODULE_ID FROM " + menus_ +
                    " WHERE COMP_ID = :C AND MENU_ID = :M",
                {{"C", prefix_}, {"M", menu_id}});
  }
  void add_code(const std::string& type_id, const std::string& code) {
    run("INSERT INTO " + codes_ + " (S_SERIAL, COMP_ID, DICT_TYPE_ID, DICT_VAL_ID, ANAME, LNAME) " +
            "VALUES (:S, :C, :T, :V, :V, :V)",
        {{"S", prefix_ + type_id + code}, {"C", prefix_}, {"T", type_id}, {"V", code}});
  }
  int logs(const char* op_type) {
    return std::atoi(cell("SELECT COUNT(*) FROM " + log_ + " WHERE FORM_ANAME = :F AND OP_TYPE = :T",
                          {{"F", prefix_}, {"T", op_type}})
                         .c_str());
  }

  std::string types_;
  std::string codes_;
  std::string dicts_;
  std::string menus_;
  o_main_menu menu_;
};

}  // namespace vdo

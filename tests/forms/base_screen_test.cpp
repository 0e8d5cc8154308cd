// A base-data screen built on the data-entry base from its definition
// (TBASE_ITEM: a key code and two names): its look in both languages, with
// the key control, the save button and the footer text on the mirrored side
// in Arabic, and the keys of the base and the engine.
#include "forms/screens/de_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/paint/screen_metrics.h"
#include "controls/panels/labels.h"
#include "controls/panels/panels.h"
#include "core/codec.h"
#include "forms/base/form_prop.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/forms_test_kit.h"
#include "forms/item_db_fixture.h"

namespace vdo::embedded {
extern const std::string_view base_item_screen_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

// The base-data screen of the fixture: its handlers and what they saw.
class Base_Item_Screen : public O_DEForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override { return Class_Handlers(); }
  static const O_Form_Handlers& Class_Handlers() {
    static const O_Form_Handlers table = [] {
      O_Form_Handlers t;
      t.Add("Item_Before_Delete", &Base_Item_Screen::Item_Before_Delete);
      return t;
    }();
    return table;
  }
  void Item_Before_Delete(T_Logic& ok) { ok = refuse_delete ? kLogicFalse : kLogicTrue; }
  void Do_Clear_Form(QObject* sender) override {
    ++clears;
    O_DEForm::Do_Clear_Form(sender);
  }
  void Show_Rec_Data_Form() override { ++audits; }
  int Check_Rec_In_Use(const std::string& dict_id, const std::string& code) override {
    in_use_asked = dict_id + ":" + code;
    return in_use;
  }

  bool refuse_delete = false;
  int in_use = 0;
  std::string in_use_asked;
  int clears = 0;
  int audits = 0;
};

void Register_Base_Item_Screen() {
  Register_Forms_Control_Classes();
  Register_Screen_Definition("TBASE_ITEM", "base_item_screen.json", embedded::base_item_screen_json);
  Register_Form_Class("TBASE_ITEM", fkData_Entry, [] { return std::make_unique<Base_Item_Screen>(); });
}

std::unique_ptr<Base_Item_Screen> Make_Base_Item_Screen(const std::string& session_id) {
  std::unique_ptr<U_Abs_form> form = Create_Registered_Form("TBASE_ITEM", nullptr, session_id);
  return std::unique_ptr<Base_Item_Screen>(dynamic_cast<Base_Item_Screen*>(form.release()));
}

class BaseScreenTest : public ::testing::Test {
 protected:
  BaseScreenTest() {
    Register_Base_Item_Screen();
    ppi_x_ = static_cast<int>(std::lround(Screen_Ratio_X() * kDesign_Pixels_Per_Inch));
    ppi_y_ = static_cast<int>(std::lround(Screen_Ratio_Y() * kDesign_Pixels_Per_Inch));
    Set_Stored_Screen_PPI(96, 96);
  }
  ~BaseScreenTest() override {
    Set_Stored_Screen_PPI(ppi_x_, ppi_y_);
    Unregister_Form_Class("TBASE_ITEM");
  }

  std::unique_ptr<Base_Item_Screen> screen() {
    auto form = Make_Base_Item_Screen(Default_Session_Id());
    if (form) form->set_full_permission();
    return form;
  }

  Forms_Session session;
  Message_Recorder messages;
  int ppi_x_ = 96;
  int ppi_y_ = 96;
};

TEST_F(BaseScreenTest, DefinitionGivesTheBaseItsSettingsAndClicks) {
  auto form = screen();
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->Load_Status(), 0) << form->Load_Error();
  EXPECT_EQ(form->GetForm_Type(), ftDE_Form);
  EXPECT_TRUE(form->Default_Events());
  EXPECT_EQ(form->Dict_ID(), "BITEM");
  EXPECT_EQ(form->Key_Control(), form->Get_Control("CODE"));
  O_Basic_ToolBar* bar = form->Panel();
  for (const char* id : {"SYS_BTN_DELETE", "SYS_BTN_CLEAR_FORM", "SYS_BTN_FIRST", "SYS_BTN_PREV", "SYS_BTN_NEXT",
                         "SYS_BTN_LAST"})
    EXPECT_TRUE(bar->get_btn_event(id)) << id;
  T_Logic ok = kLogicTrue;
  form->refuse_delete = true;
  ASSERT_TRUE(form->Before_Delete);
  form->Before_Delete(ok);
  EXPECT_EQ(ok, kLogicFalse) << "the named handler is bound";
}

TEST_F(BaseScreenTest, KeysClearAndOpenTheAuditDataOfALoadedRecordOnly) {
  auto form = screen();
  ASSERT_NE(form, nullptr);
  form->show();
  QWidget* code = form->Get_Control("CODE")->findChild<QLineEdit*>();
  ASSERT_NE(code, nullptr);
  code->setFocus();
  const int clears = form->clears;
  EXPECT_TRUE(form->Form_KeyDown(code, T_Virtual_Key{key::kF2, kShiftCtrl}));
  EXPECT_EQ(form->clears, clears + 1);

  const T_Virtual_Key audit{key::kF11, kShiftCtrl | kShiftShift};
  form->Form_KeyDown(code, audit);
  EXPECT_EQ(form->audits, 0) << "a cleared screen has no record fields";
  form->Current_Flds().Add_Text_Fld("CODE", "A1");
  form->Form_KeyDown(code, audit);
  EXPECT_EQ(form->audits, 1);
}

TEST_F(BaseScreenTest, ArabicMirrorsTheKeyTheSaveButtonAndTheFooter) {
  QDir().mkpath(VDO_FORMS_GRAB_DIR);
  struct Look {
    QRect code, code_caption, code_edit, save, footer_label;
    int width;
  };
  Look looks[2];
  for (const T_Language language : {LATIN, ARABIC}) {
    auto form = screen();
    ASSERT_NE(form, nullptr);
    form->Set_Lang(language);
    form->show();
    form->Activate_Form();
    form->SetRecExist(kLogicFalse);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    O_CustomControl* code = form->Get_Control("CODE");
    Look& look = looks[language == LATIN ? 0 : 1];
    look.width = form->width();
    look.code = code->geometry();
    look.code_caption = code->findChild<QLabel*>()->geometry();
    look.code_edit = code->findChild<QLineEdit*>()->geometry();
    look.save = form->Panel()->Button("SYS_BTN_SAVE")->geometry();
    look.footer_label = form->footer_panel_label()->geometry();
    EXPECT_EQ(form->footer_panel_label_ltext(), "New Record ");
    form->grab().toImage().save(QString(VDO_FORMS_GRAB_DIR) + "/base_item_screen" +
                                (language == LATIN ? "_en.png" : "_ar.png"));
    if (language == ARABIC) {
      EXPECT_EQ(form->windowTitle().toStdString(), "الأصناف");
      EXPECT_EQ(code->findChild<QLabel*>()->text().toStdString(), "الرمز");
    }
  }
  const Look& en = looks[0];
  const Look& ar = looks[1];
  ASSERT_EQ(en.width, ar.width);
  const auto mirrored = [&](const QRect& r, int width) {
    return QStyle::visualRect(Qt::RightToLeft, QRect(0, 0, width, r.bottom() + 1), r);
  };
  EXPECT_EQ(ar.code, mirrored(en.code, en.width)) << "the key control";
  EXPECT_EQ(ar.save, mirrored(en.save, en.width)) << "the save button";
  EXPECT_GT(ar.footer_label.x(), en.footer_label.x()) << "the footer text";
  EXPECT_EQ(ar.footer_label.x() + ar.footer_label.width(), en.width - 4) << "4 pixels off the footer's end";
  // Arabic reads from the right: the caption stands right of the edit.
  EXPECT_LT(en.code_caption.x(), en.code_edit.x());
  EXPECT_GT(ar.code_caption.x(), ar.code_edit.x());
}

// ---------------------------------------------------------------------------
// The walk-through on both engines: the screen is used as a person would,
// through its keys and tool bar, and every step is read back with plain
// SQL through the test's own connection.

class BaseScreenWalkTest : public Item_Db_Test {
 protected:
  void SetUp() override {
    Item_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    Register_Base_Item_Screen();
  }
  void TearDown() override {
    Unregister_Form_Class("TBASE_ITEM");
    Item_Db_Test::TearDown();
  }

  static QLineEdit* line(O_DEForm& form, const char* id) { return form.Get_Control(id)->findChild<QLineEdit*>(); }
  static std::string text(O_DEForm& form, const char* id) { return line(form, id)->text().toStdString(); }
  // Types into the control and leaves it with Tab (which validates it).
  static void type(O_DEForm& form, const char* id, const char* value) {
    QLineEdit* edit = line(form, id);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, value);
    QTest::keyClick(edit, Qt::Key_Tab);
  }
  static void key(O_DEForm& form, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &form;
    QTest::keyClick(target, k, mods);
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, BaseScreenWalkTest,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(BaseScreenWalkTest, EnteredSavedNavigatedModifiedAndDeletedThroughKeysAndBar) {
  auto form = Make_Base_Item_Screen(id_);
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->Load_Status(), 0) << form->Load_Error();
  form->SetOwner_Module_Id("DS");
  form->set_full_permission();
  form->Start_Form(form.get());
  form->Title().Assign(prefix_, prefix_);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  ASSERT_EQ(form->Master_Table_Info(), items_);

  // Two new items, each saved with F2; the screen clears after each save.
  for (const auto& [code, name] : {std::pair{"I1", "Item one"}, std::pair{"I2", "Item two"}}) {
    SCOPED_TRACE(code);
    type(*form, "CODE", code);
    EXPECT_EQ(form->RecExist(), kLogicFalse);
    type(*form, "ANAME", name);
    type(*form, "LNAME", name);
    EXPECT_TRUE(form->Panel()->btn_enable("SYS_BTN_SAVE"));
    key(*form, Qt::Key_F2);
    EXPECT_EQ(name_of(code), name);
    EXPECT_EQ(text(*form, "CODE"), "");
  }
  EXPECT_EQ(items(), 2);
  EXPECT_EQ(logs("10"), 2);

  // Navigation: Ctrl+F7 first, F6 next, past the end -1103 with the
  // record kept, F7 previous, Ctrl+F6 last.
  key(*form, Qt::Key_F7, Qt::ControlModifier);
  EXPECT_EQ(text(*form, "CODE"), "I1");
  EXPECT_EQ(text(*form, "ANAME"), "Item one");
  EXPECT_EQ(form->RecExist(), kLogicTrue);
  key(*form, Qt::Key_F6);
  EXPECT_EQ(text(*form, "CODE"), "I2");
  messages_.clear();
  key(*form, Qt::Key_F6);
  EXPECT_EQ(text(*form, "CODE"), "I2");
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_NE(messages_.boxes[0].text.find("1103"), std::string::npos);
  key(*form, Qt::Key_F7);
  EXPECT_EQ(text(*form, "CODE"), "I1");
  key(*form, Qt::Key_F6, Qt::ControlModifier);
  EXPECT_EQ(text(*form, "CODE"), "I2");
  EXPECT_FALSE(form->Panel()->btn_enable("SYS_BTN_SAVE"));
  EXPECT_TRUE(form->Panel()->btn_enable("SYS_BTN_MODIFY"));

  // Modify the shown item with F2: its row is updated, not added.
  type(*form, "ANAME", "Item two changed");
  key(*form, Qt::Key_F2);
  EXPECT_EQ(name_of("I2"), "Item two changed");
  EXPECT_EQ(items(), 2);
  EXPECT_EQ(logs("11"), 1);

  // Delete the first item with F3, answering the question yes; then with
  // the tool bar's button the second, answering no.
  key(*form, Qt::Key_F7, Qt::ControlModifier);
  ASSERT_EQ(text(*form, "CODE"), "I1");
  messages_.clear();
  messages_.answer(kLogicTrue);
  key(*form, Qt::Key_F3);
  EXPECT_EQ(name_of("I1"), "<none>");
  EXPECT_EQ(items(), 1);
  EXPECT_EQ(logs("15"), 1);
  EXPECT_EQ(text(*form, "CODE"), "");
  key(*form, Qt::Key_F7, Qt::ControlModifier);
  ASSERT_EQ(text(*form, "CODE"), "I2");
  messages_.answer(kLogicFalse);
  form->Panel()->click_btn("SYS_BTN_DELETE");
  EXPECT_EQ(name_of("I2"), "Item two changed");
  EXPECT_EQ(text(*form, "CODE"), "I2");

  // Ctrl+F2 clears the screen (the changed data question answered yes).
  type(*form, "ANAME", "typed, not saved");
  messages_.answer(kLogicTrue);
  key(*form, Qt::Key_F2, Qt::ControlModifier);
  EXPECT_EQ(text(*form, "CODE"), "");
  EXPECT_EQ(text(*form, "ANAME"), "");
  EXPECT_EQ(name_of("I2"), "Item two changed");
  EXPECT_EQ(form->RecExist(), kLogicFalse);
}

TEST_P(BaseScreenWalkTest, ARecordInUseRefusesANewKeyAndLocksAnExistingRecord) {
  add_item("I5", "Five");
  auto form = Make_Base_Item_Screen(id_);
  ASSERT_NE(form, nullptr);
  form->SetOwner_Module_Id("DS");
  form->set_full_permission();
  form->Start_Form(form.get());
  auto* code = dynamic_cast<O_Control*>(form->Get_Control("CODE"));
  ASSERT_NE(code, nullptr);
  // Free: the existing record loads, the key exists on disk.
  code->SetAsText("I5");
  EXPECT_EQ(form->Valid_Form_Id(code, ""), 0);
  EXPECT_EQ(form->in_use_asked, "BITEM:I5");
  EXPECT_EQ(form->RecExist(), kLogicTrue);
  EXPECT_EQ(form->Check_Form_Key_Is_Exist(), 0);
  EXPECT_TRUE(form->Panel()->btn_enable("SYS_BTN_MODIFY"));
  // In use: shown, and the existing record can be neither changed nor deleted.
  form->in_use = -1160;
  messages_.clear();
  EXPECT_EQ(form->Valid_Form_Id(code, ""), 0);
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_NE(messages_.boxes[0].text.find("1160"), std::string::npos);
  for (const char* id : {"SYS_BTN_DELETE", "SYS_BTN_SAVE", "SYS_BTN_MODIFY"})
    EXPECT_FALSE(form->Panel()->btn_enable(id)) << id;
  // A new key in use is refused silently after the message.
  code->SetAsText("I6");
  EXPECT_EQ(form->Valid_Form_Id(code, ""), -2);
  EXPECT_EQ(form->RecExist(), kLogicFalse);
  EXPECT_EQ(form->Check_Form_Key_Is_Exist(), -1225);
}

}  // namespace
}  // namespace vdo

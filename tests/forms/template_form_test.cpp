// The template dialog of a data-entry screen on both engines: the choice
// it opens with, the flag that only the next save writes, a load refused
// for a key that is not a template, a general load that leaves a new
// record, and the checks of existing records back in force afterwards.
#include "forms/additional/template_form.h"

#include <gtest/gtest.h>

#include <QDir>
#include <memory>
#include <string>

#include "controls/edits/code_edit.h"
#include "controls/edits/radio_group.h"
#include "core/status.h"
#include "forms/additional_db_fixture.h"

namespace vdo {
namespace {

// Each test runs once per engine through the suite instantiation below. SetUp fills a fresh table
// and opens the screen on it, so a test starts with four known rows: T1 flagged as a template, N1
// plain, P1 posted and void, and X1 plain until a test secures it.
class TemplateFormTest : public Additional_Db_Test {
 protected:
  void SetUp() override {
    Additional_Db_Test::SetUp();
    // A fatal failure or a skip in the base set-up only returns from that function, so it has to
    // be checked again here before the table and the screen are built on it.
    if (HasFatalFailure() || IsSkipped()) return;
    table_ = entity_table({});
    items_ = physical(table_);
    add_row("T1", "Template one", "1", "0");
    add_row("N1", "Plain one", "0", "0");
    add_row("P1", "Posted one", "0", "1");
    add_row("X1", "Secured", "0", "0");
    dict_ = Get_Dict_By_Id(id_, entity_);
    form_ = screen();
    ASSERT_NE(form_, nullptr);
    form_->Start_Form(form_.get());
    // A plain pointer into the screen; it is valid only as long as form_ lives.
    code_ = dynamic_cast<O_Control*>(form_->Get_Control("CODE"));
  }
  void TearDown() override {
    // The screen is destroyed before the base tears down. Left to the member's destructor, it
    // would go only after TearDown had finished.
    form_.reset();
    Additional_Db_Test::TearDown();
  }

  // A row; `flags` goes to POSTED and VOID.
  void add_row(const std::string& code, const std::string& name, const std::string& is_template,
               const std::string& flags) {
    insert(items_, {{"S_SERIAL", prefix_ + code}, {"COMP_ID", comp_}, {"CODE", code}, {"ANAME", name},
                    {"LNAME", name}, {"POSTED", flags}, {"HELD", "0"}, {"VOID", flags}, {"IS_TEMPLATE", is_template}});
  }
  // Reads the stored value straight from the table, past the screen, so a test can tell what was
  // saved from what is merely shown. Only the code is bound as a parameter; the column name is put
  // into the statement as text.
  std::string column(const std::string& name, const std::string& code) {
    return value_of("SELECT " + name + " FROM " + items_ + " WHERE CODE = :P", code);
  }
  // Setting the text and validating it are two steps; the validation is what brings the record in.
  // A failed ASSERT leaves only this helper, and the calling test goes on.
  void load(const std::string& code) {
    code_->SetAsText(code);
    ASSERT_EQ(code_->Force_DoValidate(), kLogicTrue);
  }
  std::string text(const char* id) { return dynamic_cast<O_Control*>(form_->Get_Control(id))->GetAsText(); }
  // The dialog made and started for the screen, with the choice made.
  std::unique_ptr<TO_Template_Form> dialog(int choice = -1) {
    // A choice of -1 keeps the one the dialog opened with. A null dialog is handed back as it is,
    // for the caller to check.
    std::unique_ptr<TO_Template_Form> made = form_->Make_Template_Form();
    if (made && choice >= 0) made->Template_Type()->SetRadioChecked(choice);
    return made;
  }

  O_Table_Info* table_ = nullptr;
  std::string items_;
  O_Dict* dict_ = nullptr;
  std::unique_ptr<O_DEForm> form_;
  O_Control* code_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Engines, TemplateFormTest,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(TemplateFormTest, OpensOnTheRecordsStateAndOffersTheKeyOnlyForLoading) {
  struct Case {
    const char* code;
    int choice;
  };
  // T1 has the flag and opens on choice 0; N1 and a cleared screen open on choice 1.
  for (const Case& c : {Case{"T1", 0}, Case{"N1", 1}, Case{"", 1}}) {
    SCOPED_TRACE(c.code);
    if (*c.code != '\0') load(c.code);
    else form_->Do_Clear_Form(nullptr);
    auto made = dialog();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Choice(), c.choice);
    EXPECT_EQ(made->Parent_Key_Control(), code_);
    EXPECT_EQ(made->ID()->GetDict_ID(), entity_);
    EXPECT_EQ(made->ID()->Caption().LText(), "Code");
    for (const int choice : {0, 1, 2, 3}) {
      made->Template_Type()->SetRadioChecked(choice);
      // The key can be edited from choice 2 upwards: choices 0 and 1 expect false, 2 and 3 expect
      // true.
      EXPECT_EQ(made->ID()->Is_Editable() == kLogicTrue, choice >= 2) << choice;
    }
  }
  if (GetParam() == test_engines::Engine::sqlite) {
    QDir().mkpath(VDO_FORMS_GRAB_DIR);
    for (const T_Language language : {LATIN, ARABIC}) {
      form_->Set_Lang(language);
      auto made = dialog(2);
      made->show();
      made->grab().toImage().save(QString(VDO_FORMS_GRAB_DIR) + "/template_form" +
                                  (language == LATIN ? "_en.png" : "_ar.png"));
    }
  }
}

TEST_P(TemplateFormTest, SavingOrUnsavingOnlySetsTheFlagTheNextSaveWritesIt) {
  load("N1");
  // The dialog is a temporary that is gone at the end of this statement, so the flag checked next
  // is held by the screen.
  dialog(0)->OK_BtnClick(nullptr);
  EXPECT_EQ(form_->Is_Template(), kLogicTrue);
  EXPECT_EQ(column("IS_TEMPLATE", "N1"), "0") << "not before the save";
  form_->Panel()->click_btn("SYS_BTN_MODIFY");
  EXPECT_EQ(column("IS_TEMPLATE", "N1"), "1");

  load("T1");
  dialog(1)->OK_BtnClick(nullptr);
  EXPECT_EQ(form_->Is_Template(), kLogicFalse);
  EXPECT_EQ(column("IS_TEMPLATE", "T1"), "1");
  form_->Panel()->click_btn("SYS_BTN_MODIFY");
  EXPECT_EQ(column("IS_TEMPLATE", "T1"), "0");
  EXPECT_EQ(form_->Is_Template(), kLogicFalse) << "a cleared screen holds no template";
}

TEST_P(TemplateFormTest, LoadingFromATemplateRefusesAPlainRecord) {
  auto made = dialog(2);
  made->ID()->SetAsText("N1");
  // Drops earlier boxes, so that the count below covers this click alone.
  messages_.clear();
  made->OK_BtnClick(nullptr);
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_NE(messages_.boxes[0].text.find("1106"), std::string::npos) << messages_.boxes[0].text;
  EXPECT_EQ(text("ANAME"), "") << "nothing loaded";
  EXPECT_EQ(form_->Load_From_Template(), kLogicFalse);

  // The same dialog is used again, which shows that a refusal leaves it ready for another key.
  made->ID()->SetAsText("T1");
  messages_.clear();
  made->OK_BtnClick(nullptr);
  EXPECT_TRUE(messages_.boxes.empty());
  EXPECT_EQ(text("ANAME"), "Template one");
  EXPECT_EQ(text("CODE"), "") << "a new record without key";
}

TEST_P(TemplateFormTest, LoadingGeneralLeavesANewRecordAndTheKeyChecksBackInForce) {
  auto made = dialog(3);
  made->ID()->SetAsText("P1");
  made->OK_BtnClick(nullptr);
  EXPECT_EQ(text("ANAME"), "Posted one");
  EXPECT_EQ(text("CODE"), "");
  EXPECT_EQ(form_->RecExist(), kLogicFalse);
  // P1 is stored with POSTED and VOID at 1, so their zeros show that the load resets them. HELD
  // was 0 already.
  for (const char* flag : {"POSTED", "HELD", "VOID"}) EXPECT_EQ(text(flag), "0") << flag;
  EXPECT_EQ(form_->Is_Template(), kLogicFalse);
  EXPECT_EQ(form_->Load_From_Template(), kLogicFalse);

  // A secured code typed in the key afterwards is refused.
  dict_->User_Secured_Access_Type = 0;
  // X1 is an ordinary row up to here; this list in the dictionary entry is what makes its code
  // secured.
  dict_->User_Secured_Codes() = {"X1"};
  code_->SetAsText("X1");
  messages_.clear();
  EXPECT_EQ(form_->Valid_Id(code_), kErr_Code_Secured);
  EXPECT_EQ(text("ANAME"), "Posted one") << "the secured record is not shown";
}

}  // namespace
}  // namespace vdo

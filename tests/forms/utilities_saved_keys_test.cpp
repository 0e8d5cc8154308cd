// Choosing and removing a screen's saved contents on both engines: the
// dialog lists each key once, a lone key is chosen without the dialog while
// a removal still asks, no key shows -1235, and a key holding quotes removes
// only its own control rows (read back with the test's own SQL). The dialog
// is grabbed in both languages.
#include <gtest/gtest.h>

#include <QDir>
#include <QDialog>
#include <string>
#include <vector>

#include "controls/edits/list_box.h"
#include "controls/panels/buttons.h"
#include "controls/services/process.h"
#include "forms/item_db_fixture.h"
#include "forms/utilities/saved_keys.h"
#include "forms/utilities/utility_screens.h"
#include "kit/modal_driver.h"

namespace vdo {
namespace {

class Saved_Keys_Test : public Item_Db_Test {
 protected:
  void SetUp() override {
    Item_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    Register_Form_Utilities();
    values_ = sys_table("S_FORM_VALUES_TBL", "FORM_NAME");
    comp_ = Get_Session_Comp_Id(id_);
  }
  void TearDown() override {
    Register_Process_Services(nullptr);
    Item_Db_Test::TearDown();
  }

  std::string form(const char* name) { return prefix_ + name; }
  // A saved row: company, screen, key, owner mark ("" for a grid row).
  void add_row(const std::string& form_name, const std::string& key, const std::string& owner,
               const std::string& comp = "") {
    Sql_Statement insert("INSERT INTO " + values_ +
                         " (S_SERIAL, COMP_NO, FORM_NAME, KEY_VAL, REC_OWNER) VALUES (:S, :C, :F, :K, :O)");
    insert.bind_text("S", prefix_ + std::to_string(++serial_));
    insert.bind_text("C", comp.empty() ? comp_ : comp);
    insert.bind_text("F", form_name);
    insert.bind_text("K", key);
    insert.bind_text("O", owner);
    ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
  }
  int rows_of(const std::string& form_name, const std::string& key) {
    Sql_Statement statement("SELECT COUNT(*) FROM " + values_ + " WHERE FORM_NAME = :F AND KEY_VAL = :K");
    statement.bind_text("F", form_name);
    statement.bind_text("K", key);
    Db_Result result;
    EXPECT_TRUE(setup_->select(statement, result)) << setup_->last_error().message;
    return result.is_empty() ? -1 : std::atoi(result.value(0).text.c_str());
  }
  // A step choosing the key in the dialog and pressing the button.
  static Modal_Driver::Step choose(const std::string& key, const char* button, const std::string& grab = "") {
    return [key, button, grab](QDialog& dialog) {
      auto* chooser = dialog.findChild<TChoose_Save_ID*>();
      ASSERT_NE(chooser, nullptr);
      O_ListBox* list = chooser->Items_List();
      for (int i = 0; i < list->Items_Count(); ++i)
        if (list->Get_Buffer_Item(i) == key) list->SetSelected_Item(i);
      if (!grab.empty()) {
        QDir().mkpath(VDO_FORMS_GRAB_DIR);
        EXPECT_TRUE(chooser->grab().save(QString::fromStdString(std::string(VDO_FORMS_GRAB_DIR) + "/" + grab)));
      }
      auto* pressed = dynamic_cast<O_UserBtn*>(Find_Form_Button(chooser, button));
      ASSERT_NE(pressed, nullptr);
      pressed->Click_Button();
    };
  }
  bool shown(int number) const {
    for (const auto& box : messages_.boxes)
      if (box.text.find(std::to_string(-number)) != std::string::npos) return true;
    return false;
  }

  std::string values_;
  std::string comp_;
  int serial_ = 0;
};

INSTANTIATE_TEST_SUITE_P(Engines, Saved_Keys_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Saved_Keys_Test, ChoosingListsEachKeyOnceAndTakesALoneKeyWithoutTheDialog) {
  const std::string three = form("THREE");
  for (const char* key : {"April", "April", "April", "Q\"2", "Q'3"}) add_row(three, key, "C");
  add_row(three, "Other company", "C", prefix_ + "X");
  add_row(three, "Grid only", "");
  Modal_Driver driver;
  for (T_Language language : {LATIN, ARABIC}) {
    const std::string grab = std::string("choose_save_id_") + (language == ARABIC ? "arabic" : "latin") + ".png";
    driver.then([&, grab](QDialog& dialog) {
      O_ListBox* list = dialog.findChild<TChoose_Save_ID*>()->Items_List();
      ASSERT_EQ(list->Items_Count(), 3) << "each key once, this company's control rows only";
      choose("Q'3", "OK_Btn", grab)(dialog);
    });
    EXPECT_EQ(Choose_Saved_Form_Key(id_, three, language), "Q'3");
  }
  EXPECT_EQ(driver.runs, 2);

  // Cancel chooses nothing.
  driver.then(choose("April", "O_UserBtn1"));
  EXPECT_EQ(Choose_Saved_Form_Key(id_, three, LATIN), "");

  // A lone key (of several rows) is chosen without the dialog.
  const std::string one = form("ONE");
  add_row(one, "Only", "C");
  add_row(one, "Only", "C");
  const int runs = driver.runs;
  EXPECT_EQ(Choose_Saved_Form_Key(id_, one, LATIN), "Only");
  EXPECT_EQ(driver.runs, runs);

  // Nothing saved: -1235, no dialog.
  messages_.clear();
  EXPECT_EQ(Choose_Saved_Form_Key(id_, form("NONE"), LATIN), "");
  EXPECT_TRUE(shown(kErr_Data_Empty));
  EXPECT_EQ(driver.runs, runs);
}

TEST_P(Saved_Keys_Test, RemovingAsksAndDeletesOnlyTheChosenKeysControlRows) {
  const std::string name = form("REMOVE");
  for (const char* key : {"Q", "Q\"2", "Q'3", "Q'3"}) add_row(name, key, "C");
  add_row(name, "Q'3", "");  // a grid row of that key is not a control row
  Modal_Driver driver;

  driver.then(choose("Q'3", "O_UserBtn1"));
  EXPECT_EQ(Remove_Saved_Form_Values(id_, name, LATIN), 0);
  EXPECT_EQ(rows_of(name, "Q'3"), 3) << "cancelled: nothing removed";

  driver.then(choose("Q'3", "OK_Btn"));
  EXPECT_EQ(Remove_Saved_Form_Values(id_, name, LATIN), 0);
  EXPECT_EQ(rows_of(name, "Q'3"), 1) << "the grid row stays";
  EXPECT_EQ(rows_of(name, "Q\"2"), 1);
  EXPECT_EQ(rows_of(name, "Q"), 1);

  driver.then(choose("Q\"2", "OK_Btn"));
  EXPECT_EQ(Remove_Saved_Form_Values(id_, name, ARABIC), 0);
  EXPECT_EQ(rows_of(name, "Q\"2"), 0);
  EXPECT_EQ(rows_of(name, "Q"), 1);

  // One key left: the removal asks all the same.
  const int runs = driver.runs;
  driver.then(choose("Q", "OK_Btn"));
  EXPECT_EQ(Remove_Saved_Form_Values(id_, name, LATIN), 0);
  EXPECT_EQ(driver.runs, runs + 1);
  EXPECT_EQ(rows_of(name, "Q"), 0);

  messages_.clear();
  EXPECT_EQ(Remove_Saved_Form_Values(id_, name, LATIN), 0);
  EXPECT_TRUE(shown(kErr_Data_Empty));
}

}  // namespace
}  // namespace vdo

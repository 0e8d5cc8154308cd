// The data-entry engine's pop-up menu, its field-catalogue key and its
// small operations, on the fixture base-data screen (TBASE_ITEM, key CODE
// of dictionary BITEM) on both engines: the items and their order for an
// administrator and for everyone else, pictures of the menu in both
// languages, the catalogue rows Ctrl+Shift+F9 writes (read back with plain
// SQL), the list-box filter run as a condition, controls set by name and
// the related-screens list.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/edit.h"
#include "controls/edits/list_box.h"
#include "controls/services/key_table.h"
#include "core/codec.h"
#include "data/db/faults.h"
#include "data/record_reads.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/engine/dict_list_boxes.h"
#include "forms/item_db_fixture.h"
#include "forms/item_screen.h"
#include "forms/screens/de_form.h"
#include "modules/popup_menu.h"
#include "session/users.h"

namespace vdo {
namespace {

// The share of the picture's text ink (dark pixels) that lies in its left
// half, margins left out: near 1 for items that read from the left, near 0
// for items that read from the right.
double left_ink_share(const QImage& picture) {
  long left = 0, right = 0;
  const int margin = picture.width() / 20;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = margin; x < picture.width() - margin; ++x)
      if (picture.pixelColor(x, y).lightness() < 96) ++(x < picture.width() / 2 ? left : right);
  return left + right == 0 ? 0.5 : static_cast<double>(left) / static_cast<double>(left + right);
}

class Form_Popup_Test : public Item_Db_Test {
 protected:
  void SetUp() override {
    Item_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    item_class_ = std::make_unique<Item_Form_Class>();
    type_before_ = Current_User().Local_User_Type();
  }
  void TearDown() override {
    Current_User().SetLocal_User_Type(type_before_);
    item_class_.reset();
    Item_Db_Test::TearDown();
  }

  std::unique_ptr<O_DEForm> screen() { return Item_Form_Class::Make(id_); }
  static std::vector<std::string> ids(O_Form& form) {
    std::vector<std::string> list;
    for (int i = 0; i < form.APopupMenu()->Count(); ++i) list.push_back(form.APopupMenu()->get_item(i)->Name());
    return list;
  }

  T_User_Type type_before_ = utNORMAL_USER;
  std::unique_ptr<Item_Form_Class> item_class_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Form_Popup_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Form_Popup_Test, SecurityItemsOnlyForAnAdministratorInTheirPlace) {
  // The engine's own list and the data-entry base's, for both kinds of user.
  const std::vector<std::string> admin_items = {"S_SEC_SEP_1", "FORM_SECURITY", "FORM_MENU_SECURITY", "S_SEC_SEP_2"};
  for (const T_User_Type type : {utNORMAL_USER, utADMIN_USER}) {
    Current_User().SetLocal_User_Type(type);
    const bool admin = type == utADMIN_USER;
    SCOPED_TRACE(admin ? "administrator" : "user");

    auto engine = Create_Form<O_Form>(nullptr);
    engine->Setsession_id(id_);
    engine->Build_Popup_Menu();
    std::vector<std::string> expected = {"SEPARATOR_O_02", "PROPERTY", "CTRL_ATTRIBUTES"};
    if (admin) expected.insert(expected.end(), admin_items.begin(), admin_items.end());
    std::vector<std::string> got = ids(*engine);
    // The screen-level items come first; the engine's follow in this order.
    ASSERT_GE(got.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(got.end() - static_cast<long>(expected.size()), got.end()), expected);

    auto form = screen();
    ASSERT_NE(form, nullptr);
    form->Activate_Form();
    got = ids(*form);
    const auto at = [&](const std::string& id) {
      const auto found = std::find(got.begin(), got.end(), id);
      return found == got.end() ? -1 : static_cast<int>(found - got.begin());
    };
    for (const std::string& id : admin_items) EXPECT_EQ(at(id) >= 0, admin) << id;
    EXPECT_LT(at("SYS_BTN_DELETE"), at("PROPERTY"));
    EXPECT_LT(at("PROPERTY"), at("CTRL_ATTRIBUTES"));
    EXPECT_LT(at("CTRL_ATTRIBUTES"), at("USER_DATA_SEC"));
    EXPECT_LT(at("USER_DATA_SEC"), at("OBJ_DATA_SEC"));
    EXPECT_LT(at("OBJ_DATA_SEC"), at("SEPARATOR_DE_04"));
    if (admin) {
      EXPECT_LT(at("CTRL_ATTRIBUTES"), at("S_SEC_SEP_1"));
      EXPECT_LT(at("S_SEC_SEP_2"), at("USER_DATA_SEC"));
    }
    // The administrators' items are usable by an administrator only.
    EXPECT_EQ(form->APopupMenu()->Get_Menu_By_Name("PROPERTY")->menu_enable(), admin);
  }
}

TEST_P(Form_Popup_Test, AdministratorsMenuLooksRightInBothLanguages) {
  Current_User().SetLocal_User_Type(utADMIN_USER);
  QDir().mkpath(VDO_FORMS_GRAB_DIR);
  for (const T_Language language : {LATIN, ARABIC}) {
    auto form = screen();
    ASSERT_NE(form, nullptr);
    form->Activate_Form();
    form->Set_Lang(language);
    auto* view = dynamic_cast<QMenu*>(form->Popup_Menu());
    ASSERT_NE(view, nullptr);
    form->Popup_Opening();
    // Shown once, as the user sees it, so that it is laid out in the
    // language's direction.
    view->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    ASSERT_GT(view->actions().size(), 10);
    const QImage picture = view->grab().toImage();
    view->hide();
    EXPECT_GT(picture.height(), 200);
    picture.save(QString(VDO_FORMS_GRAB_DIR) + "/de_popup_admin" + (language == LATIN ? "_en.png" : "_ar.png"));
    EXPECT_EQ(view->layoutDirection(), language == ARABIC ? Qt::RightToLeft : Qt::LeftToRight);
    const double left = left_ink_share(picture);
    if (language == ARABIC)
      EXPECT_LT(left, 0.35) << "the Arabic items stand at the right";
    else
      EXPECT_GT(left, 0.65) << "the English items stand at the left";
  }
}

TEST_P(Form_Popup_Test, CtrlShiftF9WritesTheFieldCatalogueOfTheDictionary) {
  const std::string catalogue = sys_table("S_DICT_TABLE_FIELDS_TBL", "FORM_NAME");
  auto form = screen();
  ASSERT_NE(form, nullptr);
  form->Title().Assign(prefix_, prefix_);
  ASSERT_EQ(form->Master_Table_Info(), items_);
  // A stale row of the dictionary goes; the form name of the rows carries
  // the test's prefix for the clean-up.
  Sql_Statement stale("INSERT INTO " + catalogue + " (S_SERIAL, DICT_ID, CTRL_NAME, FORM_NAME) VALUES "
                      "(:S, 'BITEM', 'OLD', :F)");
  stale.bind_text("S", prefix_ + "OLD");
  stale.bind_text("F", prefix_);
  ASSERT_TRUE(setup_->execute(stale)) << setup_->last_error().message;
  form->setObjectName(QString::fromStdString(prefix_));
  T_Virtual_Key f9{key::kF1 + 8, kShiftCtrl | kShiftShift};
  form->KeysHandling(form.get(), f9);

  Sql_Statement select("SELECT CTRL_NAME, AFLD_NAME, GRID_ALIAS, TABLE_NAME, S_APPROVED, LNAME FROM " + catalogue +
                       " WHERE DICT_ID = 'BITEM' AND FORM_NAME = :F ORDER BY S_APPROVED");
  select.bind_text("F", prefix_);
  Db_Result result;
  ASSERT_TRUE(setup_->select(select, result)) << setup_->last_error().message;
  struct Row {
    const char* ctrl;
    const char* field;
    const char* caption;
  };
  const Row rows[] = {{"CODE", "CODE", "Code"}, {"ANAME", "ANAME", "Arabic name"}, {"LNAME", "LNAME", "Latin name"}};
  ASSERT_EQ(result.record_count(), 3);
  result.first();
  for (const Row& row : rows) {
    EXPECT_EQ(result.value(0).text, row.ctrl);
    EXPECT_EQ(result.value(1).text, row.field);
    EXPECT_EQ(result.value(2).text, "NO");
    EXPECT_EQ(result.value(3).text, items_->Name());
    EXPECT_EQ(result.value(5).text, row.caption);
    result.next();
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM " + catalogue + " WHERE CTRL_NAME = :P", "OLD"), 0);

  // A screen without master table writes nothing and asks nothing.
  auto bare = Create_Form<O_Form>(nullptr);
  bare->Setsession_id(id_);
  const Db_Statement_Trace traced;
  bare->KeysHandling(bare.get(), f9);
  EXPECT_TRUE(traced.statements().empty());
}

TEST_P(Form_Popup_Test, ListBoxFilterBindsNothingAndMatchesEachValueExactly) {
  add_item("A", "first");
  add_item("O\"B'--", "second");
  add_item("C", "third");
  auto form = Create_Form<O_Form>(nullptr);
  auto* list = new O_ListBox(form.get());
  EXPECT_EQ(ListBox_Or_Filter(*list, "T.", "CODE"), "");
  list->Add_Item("a", "a", "A", "A");
  list->Add_Item("b", "b", "B", "B");
  EXPECT_EQ(ListBox_Or_Filter(*list, "T.", "CODE"), R"(((T.CODE= "A") OR (T.CODE= "B")))");
  list->Clear_list();
  list->Add_Item("x", "x", "A", "A");
  list->Add_Item("y", "y", "O\"B'--", "O\"B'--");
  const std::string condition = ListBox_Or_Filter(*list, "", "CODE");
  EXPECT_EQ(Count_Table_Info_Recs(id_, items_, condition), 2) << condition;
}

TEST_P(Form_Popup_Test, ControlsByNameAndTheRelatedScreensList) {
  auto form = screen();
  ASSERT_NE(form, nullptr);
  auto* name = dynamic_cast<O_Control*>(form->Get_Control("ANAME"));
  int validations = 0;
  name->SetOnValidate([&](O_PreControl*, T_Logic& ok) {
    ++validations;
    ok = name->GetAsText() == "bad" ? kLogicFalse : kLogicTrue;
  });
  struct Case {
    const char* name;
    const char* control;
    const char* value;
    bool if_empty;
    int result;
    const char* text;
    int validations;
  };
  const Case cases[] = {
      {"an unknown name does nothing", "NONE", "x", false, 0, "", 0},
      {"an empty control takes the value", "aname", "one", true, 0, "one", 1},
      {"a filled one keeps its text, still validated", "ANAME", "two", true, 0, "one", 1},
      {"a refused value", "ANAME", "bad", false, -1, "bad", 1},
  };
  for (const Case& c : cases) {
    validations = 0;
    EXPECT_EQ(form->set_ctrl_value(c.control, c.value, c.if_empty), c.result) << c.name;
    EXPECT_EQ(name->GetAsText(), c.text) << c.name;
    EXPECT_EQ(validations, c.validations) << c.name;
  }
  validations = 0;
  form->clear_ctrl_by_name("aname");
  EXPECT_EQ(name->GetAsText(), "");
  EXPECT_EQ(form->set_form_ctrl_value("ANAME", form->Get_Control("LNAME"), false), 0) << "an empty source: nothing";
  EXPECT_EQ(validations, 0);
  EXPECT_EQ(form->valid_ctrl_by_name("ANAME"), 0);

  form->Add_Form2Forms_List("T_ONE", "", "One");
  form->Add_Form2Forms_List("T_TWO", "two-a", "");
  EXPECT_EQ(form->Forms_List(), (TStringList{"T_ONE;One", "T_TWO;two-a"}));
  form->Clear_Forms_List();
  EXPECT_TRUE(form->Forms_List().empty());
}

}  // namespace
}  // namespace vdo

// The additional-data sub-form of a data-entry screen on both engines: the
// controls it makes from the extra-data configuration and the user-added
// display fields, their layout in both languages, where they are shown
// (a last page or the sub-form), their saving, loading and validation with
// the record, and a rebuild when the dictionary id changes.
#include "forms/additional/additional_data.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPointer>
#include <QTabWidget>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "controls/edits/code_edit.h"
#include "controls/edits/combo_box.h"
#include "controls/panels/page_control.h"
#include "core/enums.h"
#include "core/text.h"
#include "forms/additional_db_fixture.h"

namespace vdo {
namespace {

// Drives a real data-entry screen over the fixture's own tables. A test first declares the entity
// table, then writes configuration or display-field rows, and only then makes and starts the
// screen, because the extra controls are made from those rows when the form starts. Every test
// runs once per engine.
class AdditionalDataTest : public Additional_Db_Test {
 protected:
  // A panel without the button counts as not visible, so the tests need no null check of their
  // own.
  static bool button_visible(O_DEForm& form) {
    O_UserBtn* button = form.Panel()->Button("SYS_BTN_EXTRA_DATA");
    return button != nullptr && button->Visible();
  }
  static bool button_enabled(O_DEForm& form) { return form.Panel()->btn_enable("SYS_BTN_EXTRA_DATA"); }
  // Gives null both when the screen has no such control and when the object found is not an
  // O_Control, so callers assert on it before use.
  static O_Control* control(O_DEForm& form, const std::string& name) {
    return dynamic_cast<O_Control*>(form.Get_Control(name));
  }
  // A user-added field of a screen control: the saved-values row and its
  // catalogue row.
  void add_display_field(const std::string& form_name, const std::string& ctrl, const std::string& order,
                         const std::string& dict, const std::string& field, const std::string& catalogue_form) {
    // The row is keyed by the form name with "__ADD" appended. CTRL_LVAL holds the order as text,
    // CTRL_AVAL the dictionary and KEY_VAL the field, and the last two must match DICT_ID and
    // AFLD_NAME of the catalogue row below.
    insert(values_, {{"COMP_ID", comp_}, {"FORM_NAME", form_name + "__ADD"}, {"COMP_NO", comp_}, {"CTRL_NAME", ctrl},
                     {"CTRL_LVAL", order}, {"CTRL_AVAL", dict}, {"KEY_VAL", field}});
    insert(fields_, {{"MODULE_ID", "DS"}, {"FORM_NAME", catalogue_form}, {"DICT_ID", dict}, {"AFLD_NAME", field},
                     {"LFLD_NAME", field}, {"DATA_TYPE", Data_Type2Letter(IS_TEXT)}, {"GRID_ALIAS", "NO"},
                     {"ANAME", Utf8_To_Cp1256("حقل ") + field}, {"LNAME", "Field " + field},
                     {"MASTER_DICT_ID", entity_}});
    // Registers the suffixed form name, not the entity, since the saved-values row stands under
    // that name. It has to happen before the screen starts.
    Add_Extra_Data_Obj(form_name + "__ADD");
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, AdditionalDataTest,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

// Covers two ways to end up with nothing to show: no configuration row at all, and a row whose
// related dictionary was never added.
TEST_P(AdditionalDataTest, NothingDefinedOrAnUnknownDictionaryMakesNoControlsAndHidesTheButton) {
  entity_table({});
  // The order matters: the row written in the second pass stays in the table, so the pass without
  // rows has to run first.
  for (const bool unknown_row : {false, true}) {
    SCOPED_TRACE(unknown_row ? "a row of an unknown dictionary" : "no rows");
    if (unknown_row) configure("NOWHERE" + prefix_, "", 1);
    auto form = screen();
    ASSERT_NE(form, nullptr);
    form->Start_Form(form.get());
    ASSERT_NE(form->Additional_Data_Form(), nullptr);
    EXPECT_EQ(form->Additional_Data_Form()->Extra_ControlCount(), 0);
    EXPECT_FALSE(button_visible(*form));
    EXPECT_TRUE(form->Sub_Forms_List().empty()) << "nothing to embed";
  }
}

// The ids run from F101 to F119, all of one length, so sorting them as text or by counter gives
// the same sequence and the index alone predicts each name.
TEST_P(AdditionalDataTest, NineteenFieldsFillTheFirstColumnThenStartASecondMirroredInArabic) {
  entity_table({});
  for (int i = 1; i <= 19; ++i) {
    const std::string id = prefix_ + "F" + std::to_string(100 + i);
    add_dict(id, nullptr, "")->Caption().Assign(Utf8_To_Cp1256("حقل ") + std::to_string(i), "Field " + std::to_string(i));
    configure(id, "", i);
  }
  auto form = screen();
  ASSERT_NE(form, nullptr);
  form->Start_Form(form.get());
  TAdditional_Data* sub = form->Additional_Data_Form();
  ASSERT_EQ(sub->Extra_ControlCount(), 19);
  EXPECT_EQ(sub->Ctrl_Order(), 19);
  EXPECT_EQ(sub->Client()->height(), 471);
  EXPECT_TRUE(button_visible(*form)) << "no page: the button shows the sub-form";
  EXPECT_TRUE(button_enabled(*form));
  const std::vector<O_Control*> made = sub->Extra_Controls();
  for (int i = 0; i < 19; ++i) {
    SCOPED_TRACE(i + 1);
    O_Control* c = made[static_cast<std::size_t>(i)];
    EXPECT_EQ(c->Ctrl_Name(), "DA_" + prefix_ + "F" + std::to_string(101 + i));
    EXPECT_EQ(c->parentWidget(), sub->Client());
    EXPECT_EQ(form->Get_Control(c->Ctrl_Name()), c) << "embedded in the screen's list";
    // Rows are 25 apart from 15 down. Index 17 lands at y = 15 + 425 = 440 and is the eighteenth
    // and last of the first column; index 18 starts again at y = 15 with x = 310.
    const QPoint expected = i < 18 ? QPoint(10, 15 + 25 * i) : QPoint(310, 15);
    EXPECT_EQ(c->pos(), expected);
    EXPECT_EQ(c->height(), 20);
  }
  EXPECT_EQ(sub->Client()->width(), 310 + 380) << "widened for the second column";

  // Arabic mirrors both columns inside the sub-form.
  const int width = sub->Client()->width();
  // Taken before the language changes, because the mirrored position is worked out from the Latin
  // one and the control itself moves.
  const QRect latin_last = made[18]->geometry();
  // The pictures do not depend on the engine, so one engine writes them and the other run does not
  // overwrite them.
  if (GetParam() == test_engines::Engine::sqlite) {
    QDir().mkpath(VDO_FORMS_GRAB_DIR);
    sub->show();
    sub->grab().toImage().save(QString(VDO_FORMS_GRAB_DIR) + "/additional_data_en.png");
  }
  form->Set_Lang(ARABIC);
  EXPECT_EQ(sub->GetLanguage(), ARABIC);
  // Mirroring keeps the distance to the opposite edge: new x = client width - old x - control
  // width. With a client 690 wide and x = 310, that is 380 less the control's own width.
  EXPECT_EQ(made[18]->x(), width - latin_last.x() - latin_last.width());
  EXPECT_EQ(made[0]->x(), width - 10 - made[0]->width());
  if (GetParam() == test_engines::Engine::sqlite)
    sub->grab().toImage().save(QString(VDO_FORMS_GRAB_DIR) + "/additional_data_ar.png");
}

// Combines three sources of controls on one screen: the entity's alternate id, a configured field
// shown as a list, and display fields attached to existing screen controls.
TEST_P(AdditionalDataTest, AlternateIdTextListAndOneDisplayFieldPerScreenControl) {
  entity_table({});
  // The flag is set on the dictionary that entity_table has just added, so this line must follow
  // that call and come before the screen starts.
  Get_Dict_By_Id(id_, entity_)->Has_Alternate = kLogicTrue;
  O_Table_Info* colours =
      make_table("AR", {Text_Col("CODE", 10), Text_Col("ANAME", 40), Text_Col("LNAME", 40)}, {"COMP_ID", "CODE"});
  const std::string colour = prefix_ + "R";
  add_dict(colour, colours, "CODE", IS_TEXT, "ANAME", "LNAME");
  // The codes are inserted out of order and one belongs to another company, so the list check
  // below fails if the sorting or the company filter is lost.
  for (const auto& [comp, code, name] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {comp_, "B2", "Blue"}, {comp_, "A1", "Amber"}, {"OTHER", "Z9", "Other company's"}})
    insert(physical(colours), {{"S_SERIAL", comp + code}, {"COMP_ID", comp}, {"CODE", code}, {"ANAME", name},
                               {"LNAME", name}});
  configure(colour, "TEXT", 1);
  // CODE2 comes first: CODE, whose name is part of it, is a control of its
  // own; the second row of CODE is not.
  const std::string form_name = Upper_Text(class_);
  add_display_field(form_name, "CODE2", "1", prefix_ + "D", "COLOR", "F1");
  add_display_field(form_name, "CODE", "2", prefix_ + "D", "COLOR", "F1");
  add_display_field(form_name, "CODE", "3", prefix_ + "D2", "SIZE", "F2");

  auto form = screen();
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->Form_Name(), form_name);
  form->Start_Form(form.get());

  O_Control* alternate = control(*form, "S_ALTERNATE_ID");
  ASSERT_NE(alternate, nullptr);
  EXPECT_EQ(alternate->GetDict_ID(), entity_);
  EXPECT_TRUE(alternate->Saved2Disk());
  EXPECT_EQ(alternate->Caption().LText(), "Alternate ID");
  // The two display fields are on the screen as well but do not advance this counter.
  EXPECT_EQ(form->Additional_Data_Form()->Ctrl_Order(), 2) << "the alternate id and one configured field";
  auto* list = dynamic_cast<O_ComboBox*>(form->Get_Control("DA_" + colour));
  ASSERT_NE(list, nullptr) << "SHOW_TYPE TEXT makes a list";
  EXPECT_EQ(alternate->pos(), QPoint(10, 15));
  EXPECT_EQ(list->pos(), QPoint(10, 40));
  // The expected items are read from the table with the company filter and code order, giving
  // "A1=Amber" then "B2=Blue"; "Z9" is left out.
  Sql_Statement plain("SELECT CODE, ANAME FROM " + physical(colours) + " WHERE COMP_ID = :C ORDER BY CODE");
  plain.bind_text("C", comp_);
  Db_Result rows;
  ASSERT_TRUE(setup_->select(plain, rows));
  std::vector<std::string> expected, items;
  for (rows.first(); !rows.eof(); rows.next()) expected.push_back(rows.value(0).text + "=" + rows.value(1).text);
  for (int i = 0; i < list->Items_Count(); ++i)
    items.push_back(list->Lang_Key(LATIN, i) + "=" + list->items_ltext(i));
  EXPECT_EQ(items, expected);

  for (const char* name : {"CODE2_COLOR", "CODE_COLOR"}) {
    SCOPED_TRACE(name);
    O_Control* display = control(*form, name);
    ASSERT_NE(display, nullptr);
    EXPECT_FALSE(display->Saved2Disk());
    // The master is the part of the name before the underscore: "CODE2_COLOR" belongs to CODE2 and
    // "CODE_COLOR" to CODE.
    EXPECT_EQ(display->Master_Ctrl_ID(), std::string(name).substr(0, std::string(name).find('_')));
    EXPECT_EQ(display->GetFld_Name_Arab(), "COLOR");
  }
  EXPECT_EQ(form->Get_Control("CODE_SIZE"), nullptr) << "a second row of one control";
  // The caption joins the master control's caption "Code" and the catalogue's Latin name "Field
  // COLOR" with a slash.
  EXPECT_EQ(control(*form, "CODE_COLOR")->Caption().LText(), "Code/Field COLOR");
}

// One configuration row serves both passes; each pass makes a fresh screen, and only the presence
// of a page control differs.
TEST_P(AdditionalDataTest, APageControlTakesTheControlsOnALastPageElseTheyStayOnTheSubForm) {
  entity_table({});
  const std::string field = prefix_ + "F1";
  add_dict(field, nullptr, "");
  configure(field, "", 1);
  for (const bool with_pages : {true, false}) {
    SCOPED_TRACE(with_pages ? "a page control" : "no page control");
    auto form = screen();
    ASSERT_NE(form, nullptr);
    O_Page_Form* pages = nullptr;
    if (with_pages) {
      // The page control must be a child of the form before Start_Form runs, since that is when
      // the place of the extra controls is settled.
      pages = new O_Page_Form(form.get());
      pages->setGeometry(10, 210, 480, 80);
      pages->addTab(new QWidget, "Main");
    }
    form->Start_Form(form.get());
    O_Control* extra = control(*form, "DA_" + field);
    ASSERT_NE(extra, nullptr);
    TAdditional_Data* sub = form->Additional_Data_Form();
    if (with_pages) {
      ASSERT_EQ(pages->count(), 2);
      EXPECT_EQ(pages->Get_Captions(1, LATIN), "Additional Data");
      EXPECT_EQ(pages->Get_Captions(1, ARABIC), Utf8_To_Cp1256("البيانات الإضافية"));
      EXPECT_EQ(extra->parentWidget(), pages->widget(1));
      EXPECT_EQ(sub->Additional_tab(), pages->widget(1));
      // With the controls on a page of the screen itself, the button has no sub-form to open and
      // is disabled.
      EXPECT_FALSE(button_enabled(*form));
      // Activating again rebuilds: still one extra page.
      form->Activate_Form();
      EXPECT_EQ(pages->count(), 2);
    } else {
      EXPECT_EQ(extra->parentWidget(), sub->Client());
      EXPECT_TRUE(button_visible(*form));
      EXPECT_TRUE(button_enabled(*form));
    }
  }
}

// Follows one record through entry, a rejected code, saving and reloading. The colour code is
// stored in the entity table, while its name is looked up for display.
TEST_P(AdditionalDataTest, AConfiguredFieldIsSavedLoadedAndCheckedAsAForeignKeyADisplayFieldNeverWritten) {
  O_Table_Info* colours =
      make_table("AR", {Text_Col("CODE", 10), Text_Col("ANAME", 40), Text_Col("LNAME", 40)}, {"COMP_ID", "CODE"});
  const std::string colour = prefix_ + "R";
  add_dict(colour, colours, "CODE", IS_TEXT, "ANAME", "LNAME");
  insert(physical(colours), {{"S_SERIAL", "R1"}, {"COMP_ID", comp_}, {"CODE", "A1"}, {"ANAME", "Amber"},
                             {"LNAME", "Amber"}});
  const std::string field = "DA_" + colour;
  // The entity table gets a column named exactly like the extra control, "DA_" and the dictionary
  // id, which is where the save puts its value. It has no column for the display field, so the
  // save must leave that one out.
  O_Table_Info* table = entity_table({field});
  configure(colour, "", 1);
  add_display_field(Upper_Text(class_), "CODE", "1", prefix_ + "D", "COLOR", "F1");

  auto form = screen();
  ASSERT_NE(form, nullptr);
  form->Start_Form(form.get());
  O_Control* code = control(*form, "CODE");
  O_Control* extra = control(*form, field);
  O_Control* name = control(*form, field + "_NAME");
  ASSERT_NE(extra, nullptr);
  ASSERT_NE(name, nullptr) << "the related dictionary has a name field";
  EXPECT_EQ(name->property("Tag").toInt(), kName_Display_Tag);
  EXPECT_EQ(name->Caption().LText(), extra->Caption().LText() + " Descr.");
  ASSERT_NE(control(*form, "CODE_COLOR"), nullptr);

  // The table is still empty, so validating this code starts a new record.
  code->SetAsText("I1");
  ASSERT_EQ(code->Force_DoValidate(), kLogicTrue);
  control(*form, "ANAME")->SetAsText("First");
  extra->SetAsText("ZZ");
  // Cleared so that the count after the bad code covers that one validation only; it is cleared
  // again before the save for the same reason.
  messages_.clear();
  EXPECT_EQ(extra->Force_DoValidate(), kLogicFalse) << "not a code of its dictionary";
  EXPECT_EQ(messages_.boxes.size(), 1u);
  extra->SetAsText("A1");
  EXPECT_EQ(extra->Force_DoValidate(), kLogicTrue);
  EXPECT_EQ(name->GetLText(), "Amber") << "the name display follows its code";

  messages_.clear();
  form->Panel()->click_btn("SYS_BTN_SAVE");
  EXPECT_TRUE(messages_.boxes.empty()) << (messages_.boxes.empty() ? "" : messages_.boxes[0].text);
  // Reads the stored value through the fixture's own connection rather than the screen, so the
  // check does not depend on the form's loading.
  EXPECT_EQ(value_of("SELECT " + field + " FROM " + physical(table) + " WHERE CODE = :P", "I1"), "A1");
  EXPECT_EQ(extra->GetAsText(), "") << "cleared after the save";

  // Entering the same key again now finds the saved record, and validating the key is what loads
  // the other controls.
  code->SetAsText("I1");
  ASSERT_EQ(code->Force_DoValidate(), kLogicTrue);
  EXPECT_EQ(form->RecExist(), kLogicTrue);
  EXPECT_EQ(extra->GetAsText(), "A1") << "loaded with the record";
}

// Two extra controls exist under the entity's id and one under the other id, so both leftovers and
// missing new controls show up in the count.
TEST_P(AdditionalDataTest, ANewDictionaryIdFreesTheOldControlsBeforeMakingTheNewOnes) {
  entity_table({});
  for (const char* stem : {"F1", "F2"}) {
    add_dict(prefix_ + stem, nullptr, "");
    // The counter comes from the digit in the stem: "F1" gives 1 and "F2" gives 2.
    configure(prefix_ + stem, "", stem[1] - '0');
  }
  const std::string other = prefix_ + "O";
  add_dict(other, nullptr, "");
  add_dict(prefix_ + "F3", nullptr, "");
  // Written by hand because configure() files its rows under the entity, whereas this one belongs
  // to the other dictionary; the registration that configure() would do follows separately.
  insert(config_, {{"MODULE_ID", "DS"}, {"COMP_ID", comp_}, {"DICT_ID", other}, {"RELATED_DICT", prefix_ + "F3"},
                   {"OBJ_ADD", "1"}, {"COUNTER", "1"}});
  Add_Extra_Data_Obj(other);

  auto form = screen();
  ASSERT_NE(form, nullptr);
  auto* pages = new O_Page_Form(form.get());
  pages->addTab(new QWidget, "Main");
  form->Start_Form(form.get());
  // QPointer turns null when its object is destroyed, so the old controls can be tested after the
  // rebuild without touching freed memory.
  std::vector<QPointer<O_Control>> old;
  for (O_Control* c : form->Additional_Data_Form()->Extra_Controls()) old.emplace_back(c);
  ASSERT_EQ(old.size(), 2u);

  // Setting the id is enough to rebuild; the form is not started or activated again.
  form->SetDict_ID(other);
  for (const QPointer<O_Control>& c : old) EXPECT_TRUE(c.isNull()) << "freed";
  // The form's own lookup must drop the freed controls too, or it would hand out dangling
  // pointers.
  EXPECT_EQ(form->Get_Control("DA_" + prefix_ + "F1"), nullptr);
  ASSERT_NE(form->Get_Control("DA_" + prefix_ + "F3"), nullptr);
  EXPECT_EQ(form->Additional_Data_Form()->Extra_ControlCount(), 1);
  EXPECT_EQ(pages->count(), 2) << "one extra page, made again";
  // Closing the screen frees the page and its controls once.
  form.reset();
}

}  // namespace
}  // namespace vdo

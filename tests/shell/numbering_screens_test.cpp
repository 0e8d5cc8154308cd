// The code-format and voucher numbering screens on both engines, in a started
// session: a definition entered and saved through the process button, read
// back by raw SQL and then used by the numbering code; the refusals (codes
// already stored, a width above the maximum) and a refused commit that must
// leave the session's dictionary as it was; the entry rules as one table; the
// prefix list read from a voucher's entry screen; both screens grabbed in
// both languages.
#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/code_edit.h"
#include "controls/edits/combo_box.h"
#include "controls/panels/buttons.h"
#include "data/auto_number.h"
#include "data/db/faults.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "forms/definitions/form_classes.h"
#include "forms/engine/data_form.h"
#include "grids/columns/combo_column.h"
#include "grids/columns/edit_columns.h"
#include "grids/columns/small_column_kinds.h"
#include "grids/grid/table_grid.h"
#include "session/companies.h"
#include "shell/numbering/code_width.h"
#include "shell/numbering/dict_definition.h"
#include "shell/numbering/id_def_form.h"
#include "shell/numbering/id_vouchers_form.h"
#include "shell/numbering/numbering_screens.h"
#include "dict_screens_fixture.h"

namespace vdo {
namespace {

// A voucher's entry screen: its own dictionary as key, a text-coded and a
// number-coded dictionary.
class Voucher_Entry_Screen : public O_Form {
 public:
  // The form class is registered with a factory that takes no arguments, so the dictionary ids
  // reach the screen through these statics. They have to be set before the screen is created.
  static std::string own, text_dict, number_dict;
  void Create(QWidget* owner) override {
    O_Form::Create(owner);
    int order = 0;
    // The controls are named from C0 but registered from 1, so C0 has order 1 and C2 order 3. The
    // key is found by comparing addresses and not texts, which makes exactly the first control the
    // key even if two ids were equal.
    for (const std::string* id : {&own, &text_dict, &number_dict}) {
      auto* edit = new O_EDIT(this);
      edit->SetName("C" + std::to_string(order));
      edit->SetDict_ID(*id);
      if (id == &own) edit->SetTbl_Key_Order(1);
      Register_Control(edit, ++order);
    }
  }
};
std::string Voucher_Entry_Screen::own, Voucher_Entry_Screen::text_dict, Voucher_Entry_Screen::number_dict;

// The tests share one course: dictionary() gives the session a dictionary, a screen is opened on
// it, fields are put and their handlers called by hand, and process() saves. The result is then
// looked for in three places: the messages, the stored row read with plain SQL and the session's
// own O_Dict, which must change after a committed save and must not after a refused one.
class Numbering_Screens_Test : public Dict_Screens_Test {
 protected:
  void SetUp() override {
    Register_Numbering_Screens();
    Dict_Screens_Test::SetUp();
    // A failed or skipped base SetUp returns only from itself, so it has to be checked here as
    // well.
    if (HasFatalFailure() || IsSkipped()) return;
    segments_ = sys_table("S_EXTRA_DATA_CONFIG_TBL", "COMP_ID");
  }
  void TearDown() override {
    // The forms are destroyed first, while their class is still registered and before the base
    // takes its part down. The class name is unregistered after each test, though only the prefix
    // list test registers it.
    forms_.clear();
    Unregister_Form_Class("TNUMV" + prefix_);
    Dict_Screens_Test::TearDown();
  }

  TAbs_ID_DEF_FORM& id_screen() { return open<TAbs_ID_DEF_FORM>("TAbs_ID_DEF_FORM"); }
  TAbs_ID_Vouchers& voucher_screen() { return open<TAbs_ID_Vouchers>("TAbs_ID_Vouchers"); }

  std::string dict_cell(const std::string& column, const std::string& dict_id) {
    return cell("SELECT A." + column + " FROM " + dicts_ + " A WHERE A.COMP_ID = :C AND A.DICT_ID = :D",
                {{"C", prefix_}, {"D", dict_id}});
  }
  // Compares as a number, so it does not matter whether an engine returns "6" or "6.00". A missing
  // row reads as 0; to prove that nothing was written, use dict_cell.
  double dict_num(const std::string& column, const std::string& dict_id) {
    return std::atof(dict_cell(column, dict_id).c_str());
  }
  // OBJ_SEGMENT tells the two kinds of rows in this table apart: "1" for the segments of the code
  // format and "0" for additional data.
  int segment_rows(const std::string& dict_id, const char* obj_segment) {
    return std::atoi(cell("SELECT COUNT(*) FROM " + segments_ + " WHERE COMP_ID = :C AND DICT_ID = :D AND OBJ_SEGMENT = :S",
                          {{"C", prefix_}, {"D", dict_id}, {"S", obj_segment}})
                         .c_str());
  }
  // Asks the numbering code for the next code on a fixed date. Asking does not use the code up:
  // the number moves on only when a row with it is stored, as the voucher test shows.
  std::string next_code(O_Dict* dict) {
    std::string code;
    EXPECT_EQ(Get_Dict_Next_Auto_Number(id_, kModule, dict, "2026-12-13", code), 0);
    return code;
  }

  std::string segments_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Numbering_Screens_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Numbering_Screens_Test, LevelsSavedAreReadBackAndFormatTheNextCodes) {
  O_Table_Info* table = code_table("NL");
  O_Dict* dict = dictionary("LV", dtBasic, table);
  // Set before the screen opens, since a second level and a separator may be entered only for a
  // dictionary with a father.
  dict->Must_Has_Father = kLogicTrue;
  TAbs_ID_DEF_FORM& form = id_screen();
  ASSERT_EQ(form.F_Dict, dict) << "the module's one basic dictionary is loaded";
  EXPECT_EQ(form.Text("MAX_WIDTH"), "20") << "a maximum below 20 shows as 20";

  form.Put("LEVEL1", "2");
  form.Put("LEVEL2", "3");
  ASSERT_TRUE(form.Select_Value("DICT_SEPARATOR", "-"));
  T_Logic ok = kLogicTrue;
  // The level check is called by hand and works out the width: 2 + 3 and one separator make 6.
  form.valid_Level(nullptr, ok);
  EXPECT_EQ(ok, kLogicTrue);
  EXPECT_EQ(form.Int("WIDTH"), 6);
  process(form);
  EXPECT_TRUE(saved_shown());
  EXPECT_EQ(dict_num("WIDTH", dict->Id()), 6);
  EXPECT_EQ(dict_num("LEVEL1", dict->Id()), 2);
  EXPECT_EQ(dict_num("LEVEL2", dict->Id()), 3);
  EXPECT_EQ(dict_cell("SEPARATOR", dict->Id()), "-");
  // The session's dictionary took the definition over.
  EXPECT_EQ(dict->Format().Length(), 6);
  EXPECT_EQ(dict->Format().Separator(), "-");
  // The text of level 1 keeps "12-" and fills the rest with blanks up to the whole length of six.
  EXPECT_EQ(dict->Format().Level_Text("12-345", 1), "12-   ");

  // Automatic numbering: one padded level, no separator, no segments; the
  // numbering code then pads to the new width.
  form.Put_Logic("AUTO_SERIAL", true);
  // Switching automatic numbering on clears the second level and the separator, so only the 2 of
  // LEVEL1 is left as the width.
  form.Auto_SerialChangeValue(nullptr);
  EXPECT_TRUE(form.On("PAD_ZERO"));
  EXPECT_EQ(form.Combo_Value("DICT_SEPARATOR"), "");
  EXPECT_FALSE(form.On("SEGMENTED"));
  EXPECT_EQ(form.Int("LEVEL2"), 0);
  EXPECT_EQ(form.Int("WIDTH"), 2);
  form.Put("LEVEL1", "7");
  form.valid_Level(nullptr, ok);
  messages_.clear();
  process(form);
  EXPECT_TRUE(saved_shown());
  EXPECT_EQ(dict_cell("AUTO_TYPE", dict->Id()), "C");
  EXPECT_EQ(dict_num("WIDTH", dict->Id()), 7);
  // No code is stored yet, so the first number is 1, padded to the seven places just saved.
  EXPECT_EQ(next_code(dict), "0000001");
}

TEST_P(Numbering_Screens_Test, ADictionaryWithCodesOrTooWideIsNotSaved) {
  O_Table_Info* table = code_table("NC");
  O_Dict* dict = dictionary("HC", dtBasic, table);
  TAbs_ID_DEF_FORM& form = id_screen();
  ASSERT_EQ(form.F_Dict, dict);

  // Wider than the maximum: -1150, nothing written.
  form.Put("LEVEL1", "21");
  process(form);
  EXPECT_TRUE(shown(kErr_Width_Above_Max));
  EXPECT_FALSE(saved_shown());
  EXPECT_EQ(dict_cell("WIDTH", dict->Id()), "<none>");

  // Codes stored: -1124 whatever changed.
  run("INSERT INTO " + physical(table) + " (CODE, S_SERIAL) VALUES (:K, :S)", {{"K", "0001"}, {"S", prefix_ + "1"}});
  // Five is within the maximum, so only the stored code can be the reason for this refusal.
  form.Put("LEVEL1", "5");
  messages_.clear();
  process(form);
  EXPECT_TRUE(shown(kErr_Dict_Has_Codes));
  EXPECT_FALSE(saved_shown());
  EXPECT_EQ(dict_cell("WIDTH", dict->Id()), "<none>");
  // Four is the length the dictionary had before the screen was opened; neither refused save has
  // reached it.
  EXPECT_EQ(dict->Format().Length(), 4);
}

TEST_P(Numbering_Screens_Test, ARefusedCommitLeavesTheSessionsDictionaryAsItWas) {
  O_Table_Info* table = code_table("NR");
  O_Dict* dict = dictionary("RF", dtBasic, table);
  // Padding and continuous numbering are set on the session's dictionary itself, so that the code
  // asked for at the end shows its width.
  dict->Format().SetPad_Zero(kLogicTrue);
  dict->Auto_Type = atContinous;
  TAbs_ID_DEF_FORM& form = id_screen();
  ASSERT_EQ(form.F_Dict, dict);
  form.Put("LEVEL1", "9");
  T_Logic ok = kLogicTrue;
  form.valid_Level(nullptr, ok);
  {
    // The first commit is refused, after the save has done its writing. The plan ends with the
    // block, before the checks read the database.
    Db_Fault_Plan refuse(Db_Fault_Point::commit, 1);
    process(form);
    EXPECT_TRUE(refuse.hit());
  }
  EXPECT_FALSE(saved_shown());
  EXPECT_FALSE(messages_.boxes.empty()) << "the failure is told";
  EXPECT_EQ(dict_cell("WIDTH", dict->Id()), "<none>");
  EXPECT_EQ(dict->Format().Length(), 4);
  // With the refused width of nine in the session, this would be "000000001".
  EXPECT_EQ(next_code(dict), "0001") << "numbered by the definition the database holds";
}

TEST_P(Numbering_Screens_Test, SegmentRowsAreSavedFromTheGridAndRemovedWhenNotSegmented) {
  O_Dict* part = dictionary("PT", dtBasic);
  // Both related dictionaries have one level of three, which is where the segment sizes in the
  // grid come from.
  part->Format().Levels().Put(1, 3);
  O_Dict* other = dictionary("PO", dtBasic);
  other->Format().Levels().Put(1, 3);
  O_Dict* dict = dictionary("SG", dtBasic);
  // An additional-data row of the dictionary, which no format change touches.
  run("INSERT INTO " + segments_ +
          " (MODULE_ID, COMP_ID, DICT_ID, RELATED_DICT, OBJ_SEGMENT, S_SERIAL) VALUES ('DS', :C, :D, 'X', '0', :S)",
      {{"C", prefix_}, {"D", dict->Id()}, {"S", prefix_ + "X"}});
  TAbs_ID_DEF_FORM& form = open<TAbs_ID_DEF_FORM>("TAbs_ID_DEF_FORM");
  // The module has three basic dictionaries now, so the one to edit is chosen by hand and its
  // change handler called.
  ASSERT_TRUE(form.Select_Value("DICT_NAME", dict->Id()));
  form.Dict_Name_Change_Value(nullptr);
  ASSERT_EQ(form.F_Dict, dict);

  form.Put_Logic("SEGMENTED", true);
  form.SegmentedChangeValue(nullptr);
  // The form is not shown in this test, so isVisible() would be false for both tabs. isVisibleTo()
  // tells whether a tab would show together with the form.
  EXPECT_TRUE(form.Segments_Tab()->isVisibleTo(&form));
  EXPECT_FALSE(form.Levels_Tab()->isVisibleTo(&form));
  O_Grid* grid = form.Segment_Grid();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->Row_Count(), 1);
  // A chosen item writes its keys in both languages.
  grid->Set_atext("DICT_COMBO", 1, part->Id());
  grid->Set_ltext("DICT_COMBO", 1, part->Id());
  // Grid rows count from 1. The handler takes over the size of the dictionary chosen in that row,
  // here the 3 of its first level.
  form.Dict_Combo_Change_Value(1);
  EXPECT_EQ(grid->Get_asint("COL_SIZE", 1), 3);
  grid->Add_Empty_Row();
  grid->Set_atext("DICT_COMBO", 2, other->Id());
  grid->Set_ltext("DICT_COMBO", 2, other->Id());
  grid->Set_astext("SHOW_DATA", 2, "CODE");
  form.Dict_Combo_Change_Value(2);
  ASSERT_TRUE(form.Select_Value("DICT_SEPARATOR", "/"));
  // The padding handler is called once the separator is chosen, and the width checked next
  // includes it.
  form.PAD_ZEROChangeValue(nullptr);
  EXPECT_EQ(form.Int("WIDTH"), 7) << "3 + 3 and one separator";
  process(form);
  EXPECT_TRUE(saved_shown()) << (messages_.boxes.empty() ? "" : messages_.boxes.back().text);
  EXPECT_EQ(segment_rows(dict->Id(), "1"), 2);
  // The session's dictionary holds the two segments as well, so the save has to bring them there
  // and not only into the table.
  EXPECT_EQ(dict->Format().Segments().Count(), 2) << "read back from the committed rows";
  EXPECT_EQ(dict_cell("AUTO_TYPE", dict->Id()), "S");
  EXPECT_EQ(dict->Format_Type, ftSegmented);
  EXPECT_EQ(segment_rows(dict->Id(), "0"), 1);

  // Not segmented any more: its segment rows go, its additional data stays.
  form.Put_Logic("SEGMENTED", false);
  form.SegmentedChangeValue(nullptr);
  form.Put("LEVEL1", "4");
  messages_.clear();
  process(form);
  EXPECT_TRUE(saved_shown());
  EXPECT_EQ(segment_rows(dict->Id(), "1"), 0);
  EXPECT_EQ(segment_rows(dict->Id(), "0"), 1);
  // One level of four without segments is no special format, so the type goes back to ftNone and
  // the segments in the session are emptied.
  EXPECT_EQ(dict->Format_Type, ftNone);
  EXPECT_EQ(dict->Format().Segments().Count(), 0);
  EXPECT_TRUE(form.Levels_Tab()->isVisibleTo(&form));
}

TEST_P(Numbering_Screens_Test, EntryRulesFollowTheDictionaryAndAutomaticNumbering) {
  O_Dict* dict = dictionary("ER", dtBasic);
  TAbs_ID_DEF_FORM& form = id_screen();
  ASSERT_EQ(form.F_Dict, dict);
  // Four conditions, the control asked about and the answer expected for it.
  struct Case {
    bool numeric, father, auto_serial, pad_zero;
    const char* control;
    bool may;
  };
  // The rows come in pairs where one condition turns the answer. START_NUM opens with automatic
  // numbering but stays closed for a numeric dictionary, and LEVEL2 opens only with a father.
  // LEVEL9 with a father is closed again by automatic numbering.
  const Case cases[] = {
      // numeric, father, auto, pad: control -> may enter
      {false, false, false, false, "LEVEL1", true},
      {false, false, false, false, "AUTO_SERIAL", true},
      {true, false, false, false, "AUTO_SERIAL", false},
      {true, false, false, false, "USE_SYSTEM_PREFIX", false},
      {false, false, false, false, "PAD_ZERO", true},
      {false, false, true, false, "PAD_ZERO", false},
      {false, false, true, false, "SEGMENTED", false},
      {false, true, false, false, "DICT_SEPARATOR", true},
      {false, false, false, false, "DICT_SEPARATOR", false},
      {false, true, true, false, "DATA_SEC_TYPE", false},
      {false, true, false, false, "LEVEL2", true},
      {false, false, false, false, "LEVEL2", false},
      {false, true, true, false, "LEVEL9", false},
      {false, false, true, false, "START_NUM", true},
      {true, false, true, false, "START_NUM", false},
      {false, false, false, false, "START_NUM", false},
      {false, false, true, false, "DICT_SELECTED", true},
      {false, false, false, false, "DICT_SELECTED", false},
      {true, false, false, false, "DECIMALS", true},
      {false, false, false, false, "DECIMALS", false},
      {false, false, false, false, "EDIT_FORMAT", true},
      {false, false, false, true, "EDIT_FORMAT", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.control) + (c.numeric ? " numeric" : "") + (c.father ? " father" : "") +
                 (c.auto_serial ? " auto" : "") + (c.pad_zero ? " pad" : ""));
    dict->SetData_Type(c.numeric ? IS_NUMBER : IS_TEXT);
    dict->Must_Has_Father = c.father ? kLogicTrue : kLogicFalse;
    form.Put_Logic("AUTO_SERIAL", c.auto_serial);
    form.Put_Logic("PAD_ZERO", c.pad_zero);
    // The separator and the second level are emptied for each case because they take part in the
    // answers too, as the check of EDIT_FORMAT after the loop shows. Left filled, they would spoil
    // the cases that follow.
    form.Select_Value("DICT_SEPARATOR", "");
    form.Put("LEVEL2", "");
    EXPECT_EQ(form.May_Enter(c.control), c.may);
    // The control's own pre-validation answers the same.
    if (auto* control = dynamic_cast<O_Control*>(form.Get_Control(c.control)); control != nullptr && !c.may) {
      EXPECT_EQ(control->DoPreValidate(), kLogicFalse);
    }
  }
  // A separator or a second level closes the mask too.
  dict->SetData_Type(IS_TEXT);
  form.Put_Logic("PAD_ZERO", false);
  form.Put("LEVEL2", "3");
  EXPECT_FALSE(form.May_Enter("EDIT_FORMAT"));
  // A mask longer than the width is refused when left.
  form.Put("LEVEL2", "");
  form.Put("WIDTH", "4");
  form.Put("EDIT_FORMAT", "99999");
  T_Logic ok = kLogicTrue;
  // The mask has five characters and the width is 4.
  form.EDIT_FORMATValidate(nullptr, ok);
  EXPECT_EQ(ok, kLogicFalse);
}

TEST_P(Numbering_Screens_Test, VoucherNumberingSavedNumbersTheNextVoucher) {
  O_Table_Info* table = code_table("NV");
  O_Dict* voucher = dictionary("VO", dtVoucher, table);
  TAbs_ID_Vouchers& form = voucher_screen();
  ASSERT_EQ(form.F_Dict, voucher);

  // The numbering types switch the automatic number and the padding.
  form.Put_Logic("PAD_ZERO", false);
  ASSERT_TRUE(form.Select_Value("AUTO_TYPE", "Y"));
  form.AUTO_TYPE_Change_Value(nullptr);
  EXPECT_TRUE(form.On("AUTO_NUMBER"));
  EXPECT_TRUE(form.On("PAD_ZERO"));
  EXPECT_FALSE(form.May_Enter("PAD_ZERO"));
  EXPECT_TRUE(form.May_Enter("START_NUM"));
  // Padding is taken off by hand while type Y is chosen, to see that choosing no type switches the
  // automatic number off without putting the padding back.
  form.Put_Logic("PAD_ZERO", false);
  ASSERT_TRUE(form.Select_Value("AUTO_TYPE", ""));
  form.AUTO_TYPE_Change_Value(nullptr);
  EXPECT_FALSE(form.On("AUTO_NUMBER"));
  EXPECT_FALSE(form.On("PAD_ZERO")) << "left as it was";
  EXPECT_FALSE(form.May_Enter("START_NUM"));
  EXPECT_FALSE(form.May_Enter("USER_WIDTH"));

  // Continuous, eight wide, from 5; the user's id not in front whatever the
  // width shows.
  ASSERT_TRUE(form.Select_Value("AUTO_TYPE", "C"));
  form.AUTO_TYPE_Change_Value(nullptr);
  form.Put("WIDTH", "8");
  form.Put("START_NUM", "5");
  form.Put_Logic("USE_USER_AS_PREFIX", false);
  // A width of 3 is put in although the user prefix is off. The save must not take it: the prefix
  // width in the session's dictionary is 0 afterwards.
  form.Put("USER_WIDTH", "3");
  process(form);
  EXPECT_TRUE(saved_shown());
  EXPECT_EQ(dict_cell("AUTO_TYPE", voucher->Id()), "C");
  EXPECT_EQ(dict_num("WIDTH", voucher->Id()), 8);
  EXPECT_NE(dict_cell("S_PARAM", voucher->Id()).find("USER=0"), std::string::npos);
  EXPECT_EQ(voucher->user_prefix, dupNone);
  EXPECT_EQ(voucher->user_prefix_width, 0);
  EXPECT_EQ(next_code(voucher), "00000005");
  // Storing the voucher is what moves the numbering on: 5 is now the highest code, so 6 comes
  // next, still eight wide.
  run("INSERT INTO " + physical(table) + " (CODE, S_SERIAL) VALUES (:K, :S)", {{"K", "00000005"}, {"S", prefix_ + "5"}});
  EXPECT_EQ(next_code(voucher), "00000006");

  // Vouchers stored: -1124.
  form.Put("WIDTH", "10");
  messages_.clear();
  process(form);
  EXPECT_TRUE(shown(kErr_Dict_Has_Codes));
  // The stored row keeps the 8 of the first save.
  EXPECT_EQ(dict_num("WIDTH", voucher->Id()), 8);
}

TEST_P(Numbering_Screens_Test, AModuleWithoutVouchersLeavesNothingToSave) {
  dictionary("BB", dtBasic);
  TAbs_ID_Vouchers& form = voucher_screen();
  EXPECT_EQ(form.F_Dict, nullptr);
  EXPECT_EQ(form.Combo("DICT_NAME")->Items_Count(), 0);
  // Without a dictionary the save ends silently: no success message, no error and no row. The
  // count of 0 also shows that dictionary() makes its dictionary in the session only.
  process(form);
  EXPECT_FALSE(saved_shown());
  EXPECT_TRUE(messages_.boxes.empty());
  EXPECT_EQ(cell("SELECT COUNT(*) FROM " + dicts_ + " WHERE COMP_ID = :C", {{"C", prefix_}}), "0");
}

TEST_P(Numbering_Screens_Test, ThePrefixListOffersTextCodedDictionariesOfTheEntryScreen) {
  O_Dict* voucher = dictionary("PV", dtVoucher);
  O_Dict* branch = dictionary("BR", dtBasic);
  O_Dict* counter = dictionary("NU", dtBasic);
  counter->SetData_Type(IS_NUMBER);
  // The form id is the class name without its leading T; the class registered below is "T" and
  // this id.
  voucher->Form_id = "NUMV" + prefix_;
  Voucher_Entry_Screen::own = voucher->Id();
  // The statics are filled before the list is read, because reading it creates the entry screen,
  // whose controls take their dictionaries from them.
  Voucher_Entry_Screen::text_dict = branch->Id();
  Voucher_Entry_Screen::number_dict = counter->Id();
  Register_Form_Class("TNUMV" + prefix_, fkData_Entry, [] { return std::make_unique<Voucher_Entry_Screen>(); });
  TAbs_ID_Vouchers& form = voucher_screen();
  ASSERT_EQ(form.F_Dict, voucher);
  form.Put_Logic("AUTO_NUMBER", false);
  form.Load_Form_Dict_BtnClick();
  EXPECT_EQ(form.Combo("DICT_SELECTED")->Items_Count(), 0) << "nothing without automatic numbers";
  ASSERT_TRUE(form.Select_Value("AUTO_TYPE", "C"));
  form.AUTO_TYPE_Change_Value(nullptr);
  form.Load_Form_Dict_BtnClick();
  O_ComboBox* selected = form.Combo("DICT_SELECTED");
  // An empty choice and the text-coded dictionary. The number-coded one is left out, and so is the
  // voucher's own, which is the key of the screen.
  ASSERT_EQ(selected->Items_Count(), 2);
  EXPECT_EQ(selected->buffer_atext(0), "");
  EXPECT_EQ(selected->buffer_atext(1), branch->Id());
  // Item 1 is the branch dictionary, item 0 the empty choice. The save stores its id in TRANS_TBLS
  // and hands it to the session's dictionary as the prefix.
  selected->SetSelected_Item(1);
  process(form);
  EXPECT_EQ(dict_cell("TRANS_TBLS", voucher->Id()), branch->Id());
  EXPECT_EQ(voucher->Prefix_Dict_Id, branch->Id());
}

TEST_P(Numbering_Screens_Test, TheCopyWritesTheSameRowAsTheDictionary) {
  O_Table_Info* table = code_table("NP");
  O_Dict* dict = dictionary("CP", dtVoucher, table);
  // The fields are given values of their own so that one missed by Copy_Dict_For_Save shows up as
  // a different cell. A field added to the copy should be set here too, or its loss may go unseen.
  dict->Force_Text = kLogicTrue;
  dict->user_prefix = dupUser;
  dict->user_prefix_width = 3;
  dict->Has_Alternate = kLogicTrue;
  dict->mobile_Fld_Name = "MOBILE";
  dict->Format().SetSeparator("/");
  dict->Format().SetPrefix("V");
  dict->Prefix_Dict_Id = "BRANCH";
  dict->Start_Number = "100";
  dict->Auto_Type = atDaily;
  dict->Init_Value().SetAsText("A;B");
  const std::unique_ptr<O_Flds> original = copy_dict2disk_Flds(*dict, kModule, prefix_);
  const std::shared_ptr<O_Dict> copy = Copy_Dict_For_Save(*dict);
  const std::unique_ptr<O_Flds> copied = copy_dict2disk_Flds(*copy, kModule, prefix_);
  // The counts are asserted first because the loop reads both lists by the same index.
  ASSERT_EQ(copied->count(), original->count());
  for (int i = 0; i < original->count(); ++i)
    EXPECT_EQ(copied->Get(i)->AsText(), original->Get(i)->AsText()) << original->Get(i)->Name();
}

TEST_P(Numbering_Screens_Test, BothScreensAreMirroredInArabic) {
  dictionary("GR", dtBasic);
  dictionary("GV", dtVoucher);
  QDir().mkpath(VDO_SHELL_GRAB_DIR);
  for (const char* name : {"TAbs_ID_DEF_FORM", "TAbs_ID_Vouchers"}) {
    // Keeps the place of the control from the Latin round for the Arabic one, so LATIN has to come
    // first in the inner loop.
    int latin_left = 0;
    for (T_Language language : {LATIN, ARABIC}) {
      O_Numbering_Form& form = open<O_Numbering_Form>(name, language);
      form.show();
      const std::string engine = GetParam() == testing_session::Engine::sqlite ? "sqlite" : "mariadb";
      const std::string file = std::string(VDO_SHELL_GRAB_DIR) + "/" + name + "_" + engine +
                               (language == ARABIC ? "_arabic.png" : "_latin.png");
      EXPECT_TRUE(form.grab().save(QString::fromStdString(file)));
      QWidget* modules = form.Get_Control("MODULES");
      ASSERT_NE(modules, nullptr);
      if (language == LATIN) {
        latin_left = modules->x();
        EXPECT_FALSE(form.isRightToLeft());
      } else {
        // The left distance in Latin becomes the right distance in Arabic. On a form 600 wide, a
        // control 100 wide at x 20 moves to 600 - 20 - 100 = 480.
        EXPECT_EQ(modules->x(), form.width() - latin_left - modules->width()) << name;
        EXPECT_TRUE(form.isRightToLeft());
      }
      form.hide();
    }
  }
}

}  // namespace
}  // namespace vdo

// The form utilities without a database: dictionaries as items, colours as
// text, the caption prompt and keyboard layout services, drill-down
// refusals, the extra-query screen's lines and closing rules (grabbed in
// both languages), and the image viewer.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "controls/edits/combo_box.h"
#include "controls/edits/code_edit.h"
#include "controls/edits/image.h"
#include "controls/edits/list_box.h"
#include "controls/paint/pictures.h"
#include "controls/services/process.h"
#include "core/codec.h"
#include "forms/base/abs_form.h"
#include "forms/base/open_forms.h"
#include "forms/definitions/form_classes.h"
#include "forms/forms_test_kit.h"
#include "forms/utilities/colour_text.h"
#include "forms/utilities/dict_items.h"
#include "forms/utilities/drill_down.h"
#include "forms/utilities/extra_query.h"
#include "forms/utilities/image_viewer.h"
#include "forms/utilities/report_config_caption.h"
#include "forms/utilities/utility_screens.h"
#include "kit/dict_builders.h"
#include "kit/modal_driver.h"
#include "modules/main_menu.h"
#include "session/perms.h"
#include "session/platform.h"

namespace vdo {
namespace {

// Fixture shared by the tests here. Its members are built before the constructor body, so the form
// session, the dictionaries and the message recorder already stand when the form utilities are
// registered. The destructor body in turn runs before those members go, so the process services
// are dropped while the sessions they may work on still exist.
class Utilities_Test : public ::testing::Test {
 protected:
  Utilities_Test() { Register_Form_Utilities(); }
  ~Utilities_Test() override { Register_Process_Services(nullptr); }

  // Both names are derived from the id, so a test can tell which language it got: "DIT" becomes
  // "aDIT" in Arabic and "lDIT" in Latin.
  O_Dict* add_dict(const std::string& id, T_Control_Mode mode = CONTROL_IS_UNKNOWN) {
    Dict_Spec spec;
    spec.id = id;
    spec.mode = mode;
    O_Dict* dict = dicts.Add(spec);
    dict->Obj_Name().Assign("a" + id, "l" + id);
    return dict;
  }
  // The folder is made first because saving a picture does not create missing folders, and the
  // save would then return false. mkpath also succeeds when the folder is already there.
  static std::string grab_path(const std::string& name) {
    QDir().mkpath(VDO_FORMS_GRAB_DIR);
    return std::string(VDO_FORMS_GRAB_DIR) + "/" + name;
  }

  Forms_Session forms;
  Dict_Session dicts;
  Message_Recorder messages;
};

TEST_F(Utilities_Test, DictionaryItemsByFieldKind) {
  add_dict("DIT");
  // Columns: field kind, table prefix; the second-language key.
  struct Case {
    int kind;
    const char* prefix;
    const char* lkey;
  };
  // Kinds 0 and 7 give CODE, while 1 and 2 give DA_ followed by the id. A prefix goes in front
  // with a dot that the function adds itself: kind 1 with "B" gives "B.DA_DIT".
  const Case cases[] = {{0, "", "CODE"},     {1, "", "DA_DIT"},    {2, "", "DA_DIT"},
                        {7, "", "CODE"},     {0, "A", "A.CODE"},   {1, "B", "B.DA_DIT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + c.prefix);
    O_ComboBox combo;
    O_ListBox list;
    // The return value is the index of the added item, and the controls are new in each pass, so 0
    // is expected every time.
    EXPECT_EQ(Add_Dict_Combo_Item("DIT", &combo, c.kind, c.prefix), 0);
    EXPECT_EQ(Add_Dict_ListBox_Item("DIT", &list, c.kind, c.prefix), 0);
    // The first-language key is the dictionary id whatever the kind and prefix; the kind shows in
    // the second-language key alone.
    EXPECT_EQ(combo.buffer_atext(0), "DIT");
    EXPECT_EQ(combo.buffer_ltext(0), c.lkey);
    EXPECT_EQ(combo.items_atext(0), "aDIT");
    EXPECT_EQ(combo.items_ltext(0), "lDIT");
    EXPECT_EQ(list.Get_Buffer_Latin_Item(0), c.lkey);
    EXPECT_EQ(list.Get_LItem(0), "lDIT");
  }
  // A missing dictionary adds an empty item, also twice to a list box.
  O_ComboBox combo;
  O_ListBox list;
  EXPECT_EQ(Add_Dict_Combo_Item("NO_SUCH", &combo, 0), 0);
  EXPECT_EQ(Add_Dict_ListBox_Item("NO_SUCH", &list, 0), 0);
  EXPECT_EQ(Add_Dict_ListBox_Item("NO_SUCH", &list, 0), 1);
  EXPECT_EQ(combo.buffer_atext(0), "");
  EXPECT_EQ(list.Items_Count(), 2);
}

TEST_F(Utilities_Test, DictionaryListSkipsTheExcludedIdAndTablelessOnes) {
  O_module_Dict_List offered;
  for (const char* id : {"DA", "DB", "DC"}) {
    Dict_Spec spec;
    spec.id = id;
    offered.Add(Make_Dict(spec));
  }
  // DB is the one dictionary given a master table here, which is what the second fill below
  // selects on.
  offered.Get_By_Id("DB")->Setmaster_Table_Info_Name("B_TBL");
  O_ComboBox combo;
  // The excluded id is matched without regard to case: "da" removes DA. With the last argument
  // false, DC stays although it is given no table.
  Fill_Combo_From_Dict_List(&combo, offered, "da", kLogicFalse);
  EXPECT_EQ(combo.GetItems_Buffer_Arabic(), (TStringList{"DB", "DC"}));
  EXPECT_EQ(combo.GetSelected_Item(), 0);
  // An empty id excludes nothing, so DA is now dropped for its missing table. The result is DB
  // alone, not DB after the earlier two, which shows that a fill replaces the items already in the
  // combo.
  Fill_Combo_From_Dict_List(&combo, offered, "", kLogicTrue);
  EXPECT_EQ(combo.GetItems_Buffer_Latin(), (TStringList{"DB"}));
}

TEST_F(Utilities_Test, ColoursAsHexOfTheirRedGreenBlueBytes) {
  // Stored colours keep red in the lowest byte.
  const std::vector<std::pair<T_Color, std::string>> rows = {
      {0x0000FF, "ff0000"}, {0xFF0000, "0000ff"}, {0x00FF00, "00ff00"}, {0x123456, "563412"}, {0, "000000"}};
  // The bytes come out lowest first. For 0x123456 red is 56, green 34 and blue 12, so the text is
  // "563412", the reverse of the number's own digits.
  for (const auto& [color, hex] : rows) EXPECT_EQ(Color_To_Hex(color), hex) << color;
}

TEST_F(Utilities_Test, CaptionPromptAndKeyboardLayoutGoThroughTheirHooks) {
  EXPECT_EQ(Ask_Rep_Config_Caption("S", LATIN), "") << "no dialog registered: an empty caption";
  Register_Rep_Config_Caption_Dialog([](const std::string& session, T_Language language) {
    return session + (language == ARABIC ? ":ar" : ":en");
  });
  EXPECT_EQ(Ask_Rep_Config_Caption("S", ARABIC), "S:ar");
  // Taking the dialog away must bring back the empty answer, and it also keeps the lambda from
  // answering in later tests.
  Register_Rep_Config_Caption_Dialog(nullptr);
  EXPECT_EQ(Ask_Rep_Config_Caption("S", ARABIC), "");

  std::vector<std::string> layouts;
  // The handler holds a reference to the local vector, so it has to be removed again before this
  // test returns.
  Set_Keyboard_Layout_Handler([&layouts](const std::string& name) { layouts.push_back(name); });
  Process_Services().Set_Keyboard_Layout(ARABIC);
  Process_Services().Set_Keyboard_Layout(LATIN);
  Set_Keyboard_Layout_Handler(nullptr);
  // The names arrive in call order, Arabic first, as eight-character texts with their leading
  // zeros kept.
  EXPECT_EQ(layouts, (std::vector<std::string>{"00000401", "00000409"}));
}

TEST_F(Utilities_Test, DrillDownRefusesWithoutIdPermissionOrClassAndOpensNothing) {
  Modal_Driver driver;  // a screen opened by mistake is rejected at once
  // Counted before the refusals, so the check compares with the screens already live and does not
  // assume there are none.
  const std::size_t live = Live_Screens().size();
  std::string key = "K1";
  // Columns: form id, whether the main menu grants it.
  struct Case {
    const char* what;
    const char* form_id;
    bool on_menu;
  };
  // Each row spoils one condition and leaves the others met, so a refusal can be put down to that
  // condition. The blank form id is two spaces, which must count the same as no id.
  const Case cases[] = {
      {"no form id", "  ", true},
      {"no permission: not on the menu and none stored", "Q_EXTRA_QUERY_DATA", false},
      {"an unknown class", "NO_SUCH_SCREEN", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    o_main_menu menu;
    O_Menu_Item* item = menu.Add_Menu_Item("M1", "", "a", "l", c.form_id, "", 0);
    // The item carries its permissions in every row, so the first and third rows are not refused
    // for lack of them.
    item->Perm().Setastext("IUDV");
    // Without an active menu the item above is out of reach, which makes the second row a
    // permission refusal although its form id is a real screen.
    Set_Active_Main_Menu(c.on_menu ? &menu : nullptr);
    EXPECT_EQ(Show_Drill_Down_Form(Dict_Session::kSession, LATIN, "DS", "DS", "01", c.form_id, "", "", key),
              kErr_No_Drill_Down_Form);
    // The same request through the service hook, which takes one argument fewer, must end in the
    // same refusal.
    EXPECT_EQ(Process_Services().Show_Drill_Down_Form(Dict_Session::kSession, LATIN, "DS", "DS", "01", c.form_id,
                                                      "", key),
              kErr_No_Drill_Down_Form);
    // The menu is local to this pass, so the active pointer is cleared before the menu is
    // destroyed.
    Set_Active_Main_Menu(nullptr);
    EXPECT_EQ(Live_Screens().size(), live);
    // A refusal must also leave the caller's key as it was.
    EXPECT_EQ(key, "K1");
  }
  EXPECT_EQ(driver.runs, 0);
}

// ---------------------------------------------------------------------------
// The extra-query screen

class Extra_Query_Test : public Utilities_Test {
 protected:
  // Prepares a loaded screen for each test: the dictionaries exist before their ids are offered,
  // and the ids are offered before Start_Form and Load_Obj_Data build the choices from them. A
  // failed ASSERT here makes gtest skip the test body, so the tests can use the screen without
  // checking it again.
  void SetUp() override {
    add_dict("DQ1");
    add_dict("DHID", CONTROL_IS_HIDDEN);
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TQ_EXTRA_QUERY_DATA", nullptr, Dict_Session::kSession);
    // Ownership passes from the general form pointer to the typed one. The cast gives null when
    // the registered class is another one, which the next check catches.
    screen.reset(dynamic_cast<TQ_Extra_Query_Data*>(made.release()));
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Load_Status(), 0) << screen->Load_Error();
    screen->Set_Lang(LATIN);
    screen->Add_Selected_Dict_Id("DQ1", "A.", "T_TBL");
    screen->Add_Selected_Dict_Id("dq1", "A.", "t_tbl");  // the same entry, case ignored
    // This dictionary was added as hidden, so it must not turn up among the choices.
    screen->Add_Selected_Dict_Id("DHID", "H.", "H_TBL");
    screen->Start_Form(screen.get());
    screen->Load_Obj_Data();
  }

  // Plays the steps: "c" a condition (values v1, v2...), "a" AND, "o" OR,
  // "(" and ")".
  void play(const std::string& steps) {
    // Numbers the conditions so that no two are alike, because the screen refuses a repeated
    // condition. The steps "cac" write v1 and v2, and the count starts again with each call.
    int value = 0;
    for (char step : steps) {
      if (step == 'c') {
        value_text("v" + std::to_string(++value));
        screen->Add_BtnClick();
        continue;
      }
      // Maps a step to its place in the AND_OR list: 0 AND, 1 OR, 2 "(" and 3 ")". Any character
      // not named here also ends up as 3.
      const int index = step == 'a' ? 0 : step == 'o' ? 1 : step == '(' ? 2 : 3;
      screen->AND_OR()->SetSelected_Item(index);
      screen->And_Or_BtnClick();
    }
  }
  // Sets the value and then brings it to the screen side in the control's current language, in
  // place of typing, so that a following Add_BtnClick finds it.
  void value_text(const std::string& text) {
    O_EDIT* from = screen->From_Obj();
    from->SetAsText(text);
    from->DoBuffer2Screen(from->GetLanguage());
  }
  // The close answer: 0 when it closes, else the number shown.
  int close_answer() {
    // Boxes from earlier steps are dropped, so a number found below belongs to this close query.
    messages.clear();
    // Starts as true, so the form has to refuse by setting it to false.
    bool can = true;
    screen->Form_Close_Query(screen.get(), can);
    if (can) return 0;
    // The number is searched without its sign: for -1231 the box text must contain "1231".
    for (int number : {-1231, -1232})
      for (const auto& box : messages.boxes)
        if (box.text.find(std::to_string(-number)) != std::string::npos) return number;
    // Refused, but without either number. No row expects -1, so such an answer fails the test.
    return -1;
  }
  std::vector<std::string> sql_lines() {
    std::vector<std::string> out;
    O_ListBox* list = screen->Condition_List();
    // Reads the buffer side of the list, which holds the SQL of each line.
    for (int i = 0; i < list->Items_Count(); ++i) out.push_back(list->Get_Buffer_Item(i));
    return out;
  }

  // A member of the derived fixture, so the screen is destroyed before the base destructor drops
  // the services and before the dictionaries and sessions go.
  std::unique_ptr<TQ_Extra_Query_Data> screen;
};

TEST_F(Extra_Query_Test, OffersVisibleDictionariesAndTheirOwnCodeOnly) {
  EXPECT_EQ(screen->Dict_ID_List(), (TStringList{"DQ1;A.;T_TBL"})) << "once, and the hidden one not at all";
  EXPECT_EQ(screen->DICT()->Items_Count(), 1);
  ASSERT_EQ(screen->OBJ_ID()->Items_Count(), 1) << "no extra data: only the dictionary's own code";
  EXPECT_EQ(screen->OBJ_ID()->buffer_atext(0), "DQ1");
  EXPECT_EQ(screen->Current_From(), screen->From_Obj());
}

TEST_F(Extra_Query_Test, LinesFollowConditionsConnectorsAndParentheses) {
  // Columns: steps; the lines kept and the close answer.
  struct Case {
    const char* steps;
    int lines;
    int close;
  };
  const Case cases[] = {
      {"cac", 3, 0},          // condition AND condition
      {"coc", 3, 0},          // condition OR condition
      {"a", 0, 0},            // AND first is not added
      {"cc", 1, 0},           // a condition right after a condition is not
      {"(c)", 3, 0},          // "(" first is
      {"(c", 2, -1231},       // an open parenthesis
      {"ca", 2, -1232},       // ends with AND
      {"c)", 2, -1231},       // a ")" without its "("
      {"(ca(coc))", 9, 0},    // nested
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    // One screen serves all rows, so lines and the open-parenthesis count must both go back to
    // nothing. After "(c" a count left at 1 would make the next row, "ca", answer -1231 and not
    // -1232.
    screen->Clear_BtnClick();
    play(c.steps);
    EXPECT_EQ(screen->Condition_List()->Items_Count(), c.lines);
    EXPECT_EQ(close_answer(), c.close);
  }
}

TEST_F(Extra_Query_Test, ConditionsWriteTheirValueAsOneLiteral) {
  // Columns: operator index, value; the line's SQL.
  struct Case {
    int op;
    const char* value;
    const char* sql;
  };
  // A double quote inside the value is doubled, so the value stays one literal: say "hi" is
  // written as "say ""hi""" between its outer quotes. A single quote needs no change, and the Like
  // operator puts % on both sides of the value.
  const Case cases[] = {
      {6, "ab", " ( A.CODE Like \"%ab%\") "},
      {0, "O'Neil", " ( A.CODE = \"O'Neil\") "},
      {5, "say \"hi\"", " ( A.CODE <> \"say \"\"hi\"\"\") "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    screen->Clear_BtnClick();
    // Chosen after the clearing and before the add, so the line is built with this row's operator.
    screen->Operator_ctrl()->SetSelected_Item(c.op);
    value_text(c.value);
    screen->Add_BtnClick();
    EXPECT_EQ(sql_lines(), (std::vector<std::string>{c.sql}));
  }
  // The same condition again (after a connector) is refused with a message.
  screen->AND_OR()->SetSelected_Item(0);
  screen->And_Or_BtnClick();
  messages.clear();
  // The SQL is the one written by the last row, while the "x" texts are new, so the duplicate is
  // recognised by its SQL. The connector added before makes a condition allowed here, which leaves
  // the repetition as the reason for the refusal.
  screen->Add_Condition("x", "x", " ( A.CODE <> \"say \"\"hi\"\"\") ", "", "");
  // Still the condition and its AND; the refused line was not added.
  EXPECT_EQ(screen->Condition_List()->Items_Count(), 2);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].text, "Condition is already exist");
}

TEST_F(Extra_Query_Test, RemovingParenthesesBringsTheOpenCountBack) {
  // The count goes to 1 and back to 0, so the removals below start from a balanced list.
  play("(c)");
  O_ListBox* list = screen->Condition_List();
  list->SetSelected_Item(0);
  screen->Remove_BtnClick();  // the "("
  EXPECT_EQ(screen->Qaws_Count(), -1);
  // With the "(" gone, the condition is at 0 and the ")" at 1.
  list->SetSelected_Item(1);
  screen->Remove_BtnClick();  // the ")"
  // Removing a ")" adds one to the count, as removing a "(" took one off: 0, -1, 0. A balanced
  // count lets the screen close again.
  EXPECT_EQ(screen->Qaws_Count(), 0);
  EXPECT_EQ(list->Items_Count(), 1);
  EXPECT_EQ(close_answer(), 0);
}

TEST_F(Extra_Query_Test, GrabbedInBothLanguages) {
  screen->resize(620, 432);
  play("(cac)");
  for (T_Language language : {LATIN, ARABIC}) {
    screen->Set_Lang(language);
    screen->show();
    const std::string file = grab_path(std::string("extra_query_") + (language == ARABIC ? "arabic" : "latin") + ".png");
    EXPECT_TRUE(screen->grab().save(QString::fromStdString(file)));
  }
  // Taken while the screen is still Arabic from the last pass, to be compared with the Latin
  // position below.
  const int dict_x = screen->DICT()->x();
  screen->Set_Lang(LATIN);
  EXPECT_NE(screen->DICT()->x(), dict_x) << "the layout is mirrored";
  screen->hide();
}

// ---------------------------------------------------------------------------
// The image viewer

TEST_F(Utilities_Test, ImageViewerShowsThePictureUntilClicked) {
  // The sides differ from each other and from the viewer's width of 300, so the size check shows
  // that the control holds the original picture and not a scaled one.
  QImage image(120, 80, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  T_Picture picture;
  picture.SetGraphic(image);
  picture.SetImage_Type(stjpg);  // as a record picture is read
  Modal_Driver driver;
  bool seen = false;
  // The steps run while Show_Image is inside its modal dialog. An ASSERT that fails in the lambda
  // leaves just the lambda, and then "seen" stays false and the test still fails at the end.
  driver.then([&](QDialog& dialog) {
    auto* viewer = dialog.findChild<To_Show_image*>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->width(), 300);
    EXPECT_EQ(viewer->Image_ctrl()->GetPicture().Graphic().size(), image.size());
    viewer->Image_ctrl()->Click();
    // Read right after the click, so the dialog must already be closed by the click itself and not
    // by the driver afterwards.
    seen = !dialog.isVisible();
  });
  Process_Services().Show_Image(Dict_Session::kSession, picture, 300, 0);
  EXPECT_EQ(driver.runs, 1);
  EXPECT_TRUE(seen) << "a click closes the viewer";

  // A second viewer, made by its registered class name and without the modal dialog, so it can be
  // grabbed in both languages.
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TTO_SHOW_IMAGE", nullptr, Dict_Session::kSession);
  auto* viewer = dynamic_cast<To_Show_image*>(made.get());
  ASSERT_NE(viewer, nullptr);
  viewer->Image_ctrl()->SetPicture(picture);
  for (T_Language language : {LATIN, ARABIC}) {
    viewer->Set_Lang(language);
    viewer->show();
    // The picture control fills the whole viewer in either language.
    EXPECT_EQ(viewer->Image_ctrl()->geometry(), viewer->rect());
    const std::string file = grab_path(std::string("show_image_") + (language == ARABIC ? "arabic" : "latin") + ".png");
    EXPECT_TRUE(viewer->grab().save(QString::fromStdString(file)));
  }
  viewer->hide();
}

}  // namespace
}  // namespace vdo

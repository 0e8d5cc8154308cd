// Screen layout files on a data-entry screen: adjusting declared controls,
// making and placing new ones, combos, fonts, grids and columns, repeated
// activations, the report sections' roles, and a look at the result in
// both languages.
#include "forms/layout/form_layout.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "controls/edits/code_edit.h"
#include "controls/edits/combo_box.h"
#include "controls/edits/number_edit.h"
#include "core/codec.h"
#include "forms/engine/data_form.h"
#include "forms/forms_test_kit.h"
#include "forms/grid_dialogs_kit.h"
#include "forms/layout/report_layout.h"
#include "grids/columns/column.h"
#include "grids/columns/combo_column.h"
#include "grids/columns/column_factory.h"
#include "grids/grid/custom_grid.h"
#include "kit/temp_dir.h"
#include "session/ini_file.h"

namespace vdo {
namespace {

// The session's data path and company for the screens of a test.
struct Path_Session : Param_Session {
  std::string Get_Session_Path(const std::string&) override { return path; }
  // The company becomes the end of the layout file's name: layout_fix_07.frm.
  std::string Get_Session_Comp_Id(const std::string&) override { return "07"; }
  std::string path;
};

// An engine screen that notes which controls exist when the control
// attributes are applied.
class Layout_Form : public O_Form {
 public:
  void Load_Ctrls_Attr() override {
    // Clearing first means the list shows the latest application alone, not a sum of several.
    attributes_saw.clear();
    for (O_CustomControl* control : Get_Controls()) attributes_saw.push_back(control->Ctrl_Name());
  }
  std::vector<std::string> attributes_saw;
};

// Loading a layout asks the registered session for its data path and company, so the fixture puts
// its own session over a temporary folder in place, writes the layout file there and gives each
// test a screen with two declared controls. The registered session and the combo column maker are
// shared by the whole program; both are replaced in the constructor and put back in the
// destructor.
class FormLayoutTest : public ::testing::Test {
 protected:
  FormLayoutTest() {
    session_.path = dir_.folder();
    previous_ = Register_Session_Info(&session_);
    combo_before_ = Register_Column_Kind(IS_COMBO, nullptr);
    Register_Combo_Column_Kind();
  }
  ~FormLayoutTest() override {
    // The destructor's body runs before the members are destroyed, so session_ is taken out of use
    // while it still exists.
    Register_Column_Kind(IS_COMBO, combo_before_);
    Register_Session_Info(previous_);
  }

  // The screen TLAYOUT_FIX: CODE at 10,10 and NAME at 10,40 (180 x 24).
  std::unique_ptr<Layout_Form> screen() {
    auto form = Create_Form<Layout_Form>(nullptr);
    form->SetName("LAYOUT_FIX");
    form->resize(400, 200);
    form->form_data().Setlanguage(LATIN);
    for (const char* name : {"CODE", "NAME"}) {
      auto* edit = new O_EDIT(form.get());
      edit->SetName(name);
      edit->SetFld_Name(name);
      edit->setGeometry(10, std::string(name) == "CODE" ? 10 : 40, 180, 24);
      // Orders start at 1 and follow the number of controls registered so far: CODE gets 1, NAME
      // 2.
      form->Register_Control(edit, static_cast<int>(form->Get_Controls().size()) + 1);
    }
    return form;
  }
  // Writes the screen's layout file (the name in lower case: it is found
  // without regard to case).
  void write_layout(const std::string& text) {
    std::filesystem::create_directories(dir_.file("ini"));
    std::ofstream(dir_.file("ini/layout_fix_07.frm")) << text;
  }
  // A missing control gives an empty rectangle, so a failed lookup shows as a mismatch and not as
  // a crash.
  static QRect place(O_CustomControl* control) { return control == nullptr ? QRect() : control->geometry(); }

  Forms_Session forms_;
  Message_Recorder messages_;
  Temp_Dir dir_;
  Path_Session session_;
  O_Session_Info* previous_ = nullptr;
  // The column kinds for the test's life, the makers before put back.
  Grid_Dialog_Edit_Kinds edit_kinds_;
  T_Column_Maker combo_before_;
};

TEST_F(FormLayoutTest, WithoutAFileOrWithoutSectionsNothingIsApplied) {
  auto form = screen();
  EXPECT_EQ(Load_Form_Layout(*form), kLayout_None);
  EXPECT_EQ(form->Get_Controls().size(), 2u);
  // Lines ahead of the first section header belong to no section, so such a file counts as no
  // layout.
  write_layout("CTRL_TYPE=NUM\nno section holds this line\n");
  EXPECT_EQ(Load_Form_Layout(*form), kLayout_None);
  EXPECT_EQ(form->Get_Controls().size(), 2u);
  EXPECT_EQ(Load_Sub_Form_Layout(*form), kLayout_None);
}

TEST_F(FormLayoutTest, AnExistingControlIsOnlyAdjustedAndStaysInPlace) {
  auto form = screen();
  // Section and keys are found in lower case too, and the spaces around the Latin caption are
  // trimmed. Of the bounds only the width is given, so left 10, top 40 and height 24 stay as
  // declared; the single field name serves both languages.
  write_layout("[name]\nacaption=Arabic name\nlcaption= Latin name \nwidth=220\nfld_name=CUST_NAME\n");
  ASSERT_EQ(Load_Form_Layout(*form), 0);
  ASSERT_EQ(form->Get_Controls().size(), 2u);
  O_CustomControl* name = form->Get_Control("NAME");
  EXPECT_EQ(place(name), QRect(10, 40, 220, 24));
  EXPECT_EQ(name->Caption().LText(), "Latin name");
  EXPECT_EQ(name->GetFld_Name_Arab(), "CUST_NAME");
  EXPECT_EQ(name->GetFld_Name_Latin(), "CUST_NAME");
  EXPECT_EQ(place(form->Get_Control("CODE")), QRect(10, 10, 180, 24));
  // LEFT and TOP move it, and stay recorded as fixed.
  write_layout("[NAME]\nLEFT=200\nTOP=12\n");
  ASSERT_EQ(Load_Form_Layout(*form), 0);
  EXPECT_EQ(place(name).topLeft(), QPoint(200, 12));
  EXPECT_EQ(name->get_param_int("PARAM_FIXED_LEFT"), 200);
  EXPECT_EQ(name->get_param_int("PARAM_FIXED_TOP"), 12);
}

TEST_F(FormLayoutTest, NewControlsStandInRowsBelowTheDeclaredOnesAndSlavesBesideTheirMaster) {
  // The lowest declared control ends at 64: the rows start at 74.
  write_layout(
      "[AMOUNT]\nCTRL_TYPE=NUM\nSAVED=1\nFLD_NAME=AMOUNT\n"
      "[REGION]\nCTRL_TYPE=ID\n"
      "[REGION_NAME]\nCTRL_TYPE=TEXT\nMASTER_CTRL=REGION\nWIDTH=150\n"
      "[DUE]\nCTRL_TYPE=DATE\n"
      "[ODD]\nCTRL_TYPE=SLIDER\n");
  auto form = screen();
  ASSERT_EQ(Load_Form_Layout(*form), 0);
  ASSERT_EQ(form->Get_Controls().size(), 6u) << "SLIDER names no control kind";
  // A row takes 25 pixels: AMOUNT at 74, REGION at 99, DUE at 124. REGION_NAME takes no row of its
  // own; it stands on its master's, 5 pixels after the 180 wide REGION, at left 190. The height is
  // read back from the control because the file does not set it.
  EXPECT_EQ(place(form->Get_Control("AMOUNT")), QRect(5, 74, 180, place(form->Get_Control("AMOUNT")).height()));
  EXPECT_EQ(place(form->Get_Control("REGION")).topLeft(), QPoint(5, 99));
  EXPECT_EQ(place(form->Get_Control("REGION_NAME")).topLeft(), QPoint(5 + 180 + 5, 99));
  EXPECT_EQ(place(form->Get_Control("DUE")).topLeft(), QPoint(5, 124));
  O_CustomControl* due = form->Get_Control("DUE");
  // The form must reach at least 5 pixels below the last control.
  EXPECT_GE(form->height(), due->y() + due->height() + 5);
  // New controls take the section name as caption, 80 pixels for it, and
  // two decimals for numbers.
  EXPECT_EQ(form->Get_Control("AMOUNT")->Caption().AText(), "AMOUNT");
  EXPECT_EQ(form->Get_Control("AMOUNT")->Caption_Width(), 80);
  EXPECT_EQ(form->Get_Control("AMOUNT")->GetDecimals(), 2);

  // A second activation finds them by name: nothing is made twice and
  // nothing creeps down.
  const QRect region = place(form->Get_Control("REGION_NAME"));
  ASSERT_EQ(Load_Form_Layout(*form), 0);
  EXPECT_EQ(form->Get_Controls().size(), 6u);
  EXPECT_EQ(place(form->Get_Control("REGION_NAME")), region);
}

TEST_F(FormLayoutTest, ComboListsFontsAndKeysInAnyCase) {
  write_layout(
      "[kind]\nctrl_type=COMBO\nid_list1=A\nid_list2=B\narabic_list1=Alpha\narabic_list2=Beta\n"
      "[code]\nfont_name=Courier New\nfont_bold=0\n"
      "[NAME]\nFONT_BOLD=1\nFONT_SIZE=11\n"
      "[EXTRA]\nCTRL_TYPE=TEXT\nUSE_DEF=0\nFONT_BOLD=1\nFONT_SIZE=11\n");
  auto form = screen();
  // CODE is designed bold, in a look of its own.
  form->Get_Control("CODE")->SetUseDefaults(false);
  t_font bold = form->Get_Control("CODE")->Font();
  bold.setBold(true);
  form->Get_Control("CODE")->SetFont(bold);
  ASSERT_EQ(Load_Form_Layout(*form), 0);

  auto* kind = dynamic_cast<O_ComboBox*>(form->Get_Control("KIND"));
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->Items_Count(), 2);
  // The ids given once serve both languages, while the arabic_list keys fill the Arabic texts.
  EXPECT_EQ(kind->GetItems_Buffer_Arabic(), (TStringList{"A", "B"}));
  EXPECT_EQ(kind->GetItems_Buffer_Latin(), (TStringList{"A", "B"}));
  EXPECT_EQ(kind->GetItems_Arabic(), (TStringList{"Alpha", "Beta"}));

  O_CustomControl* code = form->Get_Control("CODE");
  EXPECT_FALSE(code->UseDefaults());
  EXPECT_EQ(code->Font().Getname(), "Courier New");
  EXPECT_TRUE(code->Font().bold()) << "FONT_BOLD 0 takes nothing away";
  // A size or bold alone keeps the default look, which decides the font.
  EXPECT_TRUE(form->Get_Control("NAME")->UseDefaults());
  // EXTRA has the same two font keys as NAME, but its USE_DEF=0 turns the default look off, so
  // here they take effect.
  O_CustomControl* extra = form->Get_Control("EXTRA");
  EXPECT_TRUE(extra->Font().bold());
  EXPECT_EQ(extra->Font().pointSize(), 11);
}

TEST_F(FormLayoutTest, GridsTakeTheWidthOfTheirVisibleColumnsAndColumnsBeforeTheirGridWaitForTheNextActivation) {
  write_layout(
      "[EARLY]\nPARENT_NAME=LINES\nCTRL_TYPE=T\nWIDTH=40\n"
      "[LINES]\nCTRL_TYPE=GRID\nHEIGHT_IN_ROWS=4\n"
      "[QTY]\nPARENT_NAME=LINES\nCTRL_TYPE=N\nWIDTH=70\n"
      "[NOTE]\nPARENT_NAME=LINES\nCTRL_TYPE=T\nWIDTH=120\n"
      "[SECRET]\nPARENT_NAME=LINES\nCTRL_TYPE=T\nWIDTH=300\nCTRL_MODE=H\n"
      "[PAIR]\nPARENT_NAME=LINES\nCTRL_TYPE=C\nCOMBO_ITEM0=1;1;One;One\nCOMBO_ITEM1=2;2;Two\n"
      "COMBO_ITEM2=3;3;Three;Three\n");
  auto form = screen();
  ASSERT_EQ(Load_Form_Layout(*form), 0);
  auto* grid = dynamic_cast<O_Custom_Grid*>(form->Get_Control("LINES"));
  ASSERT_NE(grid, nullptr);
  // Sections are applied in file order. EARLY is read before LINES exists, so the first activation
  // leaves it out.
  EXPECT_EQ(grid->get_column_by_id("EARLY"), nullptr);
  ASSERT_NE(grid->get_column_by_id("QTY"), nullptr);
  EXPECT_EQ(grid->get_column_by_id("QTY")->Data_Type(), IS_NUMBER);
  // QTY, NOTE, SECRET and PAIR: a hidden column is counted although it adds no width.
  EXPECT_EQ(grid->columncount(), 4);
  // The file gives PAIR no width, so its actual one is used in the sum.
  const int pair = grid->get_column_by_id("PAIR")->Col_Width();
  EXPECT_EQ(grid->width(), 10 + 70 + 120 + pair) << "the hidden column takes no width";
  EXPECT_EQ(grid->pos(), QPoint(5, 74));
  EXPECT_GE(form->height(), grid->y() + grid->height() + 30);

  ASSERT_EQ(Load_Form_Layout(*form), 0);
  EXPECT_EQ(grid->pos(), QPoint(5, 74)) << "the grid keeps its place";
  EXPECT_NE(grid->get_column_by_id("EARLY"), nullptr) << "the grid exists on the second activation";
  EXPECT_EQ(grid->columncount(), 5);
  // CODE, NAME and LINES: columns are not among the form's controls. The late EARLY column widens
  // the grid by its 40.
  EXPECT_EQ(form->Get_Controls().size(), 3u) << "one grid";
  EXPECT_EQ(grid->width(), 10 + 40 + 70 + 120 + pair);
}

TEST_F(FormLayoutTest, ControlAttributesAreAppliedAgainAfterTheFileAndReachWhatItMade) {
  write_layout("[EXTRA]\nCTRL_TYPE=TEXT\n");
  auto form = screen();
  // EXTRA exists only once the file has been read, so its name in the last recorded list shows
  // that the attributes were applied after that.
  form->Activate_Form();
  EXPECT_EQ(form->attributes_saw, (std::vector<std::string>{"CODE", "NAME", "EXTRA"}));
}

// Report sections get their roles in a fixed order of tests.
TEST(ReportLayoutRoles, SectionsAreTestedInOrder) {
  struct Case {
    const char* text;
    T_Rep_Section_Role role;
  } const cases[] = {
      {"[MAIN]\nSEC_TYPE=REP_TABLE", rsMain},
      {"[REP_HEADER]", rsPage_Header},
      {"[TOP_BAND]\nSEC_TYPE=REP_HEADER", rsPage_Header},
      {"[REP_FOOTER]\nSEC_TYPE=REP_TABLE", rsPage_Footer},
      {"[LINES]\nSEC_TYPE=REP_TABLE", rsTable},
      {"[BY_REGION]\nSEC_TYPE=TABLE_GRP\nITEM_PARENT=LINES", rsGroup},
      {"[TITLE]\nITEM_PARENT=REP_HEADER", rsHeader_Item},
      {"[TOTAL]\nITEM_PARENT=REP_FOOTER", rsFooter_Item},
      {"[QTY]\nITEM_PARENT=REP_TABLE", rsColumn},
      {"[QTY]\nITEM_PARENT=LINES", rsOther_Item},
      {"[LOOSE]", rsOther_Item},
  };
  // The cases that satisfy two tests show the order: REP_FOOTER as a name wins over
  // SEC_TYPE=REP_TABLE, and so does MAIN. A child is a column when its parent is written
  // REP_TABLE; with the table's own name LINES it is another item.
  for (const Case& c : cases) {
    O_Ini_File ini;
    TStringList lines = Split_Delimited(c.text, '\n');
    ini.fill_Ini_File_form_string_list(lines);
    ASSERT_EQ(ini.Sections.count(), 1) << c.text;
    EXPECT_EQ(Report_Section_Role(*ini.Sections.Get_Item(0)), c.role) << c.text;
  }
  O_Ini_File ini;
  TStringList lines = {"[QTY]", "ITEM_PARENT=REP_TABLE", "[AMT]", "ITEM_PARENT=REP_TABLE", "TABLE_NAME=LINES"};
  ini.fill_Ini_File_form_string_list(lines);
  // Without TABLE_NAME the column belongs to the table named by ITEM_PARENT; AMT has both keys and
  // TABLE_NAME decides.
  EXPECT_EQ(Report_Column_Table_Id(*ini.Sections.Get_Item(0)), "REP_TABLE");
  EXPECT_EQ(Report_Column_Table_Id(*ini.Sections.Get_Item(1)), "LINES");
}

// An output screen hands its file, section by section, to the report
// library's builder; no control is made.
TEST_F(FormLayoutTest, AnOutputScreenHandsItsSectionsToTheReportBuilder) {
  // The builder notes each section's name with its role as a number, so both the order and the
  // role can be checked: MAIN:0 is rsMain and EXTRA:5 is rsHeader_Item.
  struct Recording_Builder : O_Report_Layout_Builder {
    void Apply_Section(o_preForm&, const O_Ini_Section& section, T_Rep_Section_Role role) override {
      seen.push_back(section.Name + ":" + std::to_string(role));
    }
    std::vector<std::string> seen;
  } builder;
  O_Report_Layout_Builder* previous = Register_Report_Layout_Builder(&builder);
  write_layout("[MAIN]\nWIDTH=900\nSQL1=select 1\n[EXTRA]\nCTRL_TYPE=TEXT\nITEM_PARENT=REP_HEADER\n");
  auto form = screen();
  // This form type sends the layout to the builder; EXTRA's CTRL_TYPE then makes no control and
  // the screen keeps its two.
  form->form_data().Form_Type = ftRO_Form;
  EXPECT_EQ(Load_Form_Layout(*form), 0);
  // Put back before the checks, as builder is a local object and must not stay registered after
  // the test.
  Register_Report_Layout_Builder(previous);
  EXPECT_EQ(builder.seen, (std::vector<std::string>{"MAIN:0", "EXTRA:5"}));
  EXPECT_EQ(form->Get_Controls().size(), 2u);
}

TEST_F(FormLayoutTest, ThreeAddedControlsInBothLanguages) {
  QDir().mkpath(VDO_FORMS_GRAB_DIR);
  write_layout(
      "[REGION]\nCTRL_TYPE=ID\nACAPTION=" + Utf8_To_Cp1256("المنطقة") + "\nLCAPTION=Region\n"
      "[REGION_NAME]\nCTRL_TYPE=TEXT\nMASTER_CTRL=REGION\nCAPTION_WIDTH=0\nWIDTH=150\n"
      "[LIMIT]\nCTRL_TYPE=NUM\nACAPTION=" + Utf8_To_Cp1256("الحد") + "\nLCAPTION=Limit\n");
  QRect latin[3];
  // LATIN has to come first: its places are stored and the Arabic pass is measured against them.
  for (const T_Language language : {LATIN, ARABIC}) {
    auto form = screen();
    form->Set_Lang(language);
    ASSERT_EQ(Load_Form_Layout(*form), 0);
    form->show();
    const char* names[] = {"REGION", "REGION_NAME", "LIMIT"};
    for (int i = 0; i < 3; ++i) {
      const QRect at = place(form->Get_Control(names[i]));
      if (language == LATIN) {
        latin[i] = at;
      } else {
        // In a form 400 wide a control at left 5 and 180 wide has right() 184, since Qt counts the
        // last pixel, and its mirror image starts at 400 - 184 - 1 = 215.
        EXPECT_EQ(at.left(), form->width() - latin[i].right() - 1) << names[i] << " is mirrored";
        EXPECT_EQ(at.top(), latin[i].top()) << names[i];
      }
    }
    form->grab().toImage().save(QString(VDO_FORMS_GRAB_DIR) + "/layout_file" +
                                (language == LATIN ? "_en.png" : "_ar.png"));
  }
  // REGION_NAME shares the row at 74 with its master, so LIMIT takes the very next row at 99.
  EXPECT_EQ(latin[0].topLeft(), QPoint(5, 74));
  EXPECT_EQ(latin[1].topLeft(), QPoint(5 + latin[0].width() + 5, 74));
  EXPECT_EQ(latin[2].topLeft(), QPoint(5, 99));
}

}  // namespace
}  // namespace vdo

// What an output screen does with its configuration, on both engines: a new
// configuration asks its caption (cancelled: nothing saved), a saved one
// asks none; the chooser lists the screen's and module's saved
// configurations that are no default and loads the chosen one; a
// configuration applied hides and shows items and columns by their rows
// (an item hidden once is shown again when its row no longer says "H", an
// always-hidden one never); a deleted default leaves no default; the page
// setup opens on the request's paper and writes margins, heights, lines,
// orientation and page size back. The caption dialog, the chooser and the
// page setup are grabbed in both languages.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/code_edit.h"
#include "controls/edits/list_box.h"
#include "controls/panels/buttons.h"
#include "controls/paint/screen_metrics.h"
#include "core/text.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/definition_check.h"
#include "kit/modal_driver.h"
#include "modules/detail_class.h"
#include "rep_config_fixture.h"
#include "reports/engine/model/rep_items.h"
#include "reports/output/screens/rep_config_actions.h"
#include "reports/output/screens/page_setup.h"
#include "reports/output/screens/rep_config_dialogs.h"

namespace vdo {
namespace {

// An output screen of the test: two labels and a column, its own
// configuration.
class Test_Screen : public O_Rep_Config_Screen {
 public:
  // The items are put in the order TITLE, NOTE, SECRET, which is the index order that item()
  // takes. Init_Org_Data runs after SetBounds, so the width of 100 is part of the design that a
  // loaded configuration returns to.
  Test_Screen(std::string sid, std::string name, std::unique_ptr<TRep_Config> config)
      : sid_(std::move(sid)), name_(std::move(name)), config_(std::move(config)) {
    for (const char* id : {"TITLE", "NOTE", "SECRET"}) {
      auto item = std::make_unique<O_Rep_Label_Item>();
      item->SetName(id);
      item->SetId(id);
      item->SetBounds(10, 10, 100, 20);
      item->Init_Org_Data();
      items_.push_back(std::move(item));
    }
    // SECRET is the item that a row must not bring back; the other two keep the mode they were
    // made with.
    items_[2]->Set_Designed_Mode(imAlwaysHidden);
    T_Rep_Config_Column qty;
    qty.Name = "QTY_COL";
    qty.Width = 60;
    columns.push_back(qty);
  }
  std::string session_id() override { return sid_; }
  T_Language Language() override { return language; }
  std::string Screen_Name() override { return name_; }
  std::string Owner_Module_Id() override { return "DS"; }
  TRep_Config& Rep_Config_Class() override { return *config_; }
  // The pointers stay owned by items_, so they are good while the screen lives.
  std::vector<O_Rep_Custom_Item*> Report_Items() override {
    std::vector<O_Rep_Custom_Item*> out;
    for (auto& item : items_) out.push_back(item.get());
    return out;
  }
  std::vector<T_Rep_Config_Column> Config_Columns() override { return columns; }
  // Replaces the whole column, mode and width included, wherever the name matches. A name the
  // screen doesn't have changes nothing.
  void Set_Config_Column(const T_Rep_Config_Column& column) override {
    for (T_Rep_Config_Column& c : columns)
      if (c.Name == column.Name) c = column;
  }
  // Counts the calls instead of painting, so a test can tell that applying a configuration asked
  // for a repaint.
  void Rebuild_And_Repaint() override { ++repaints; }

  O_Rep_Custom_Item& item(int i) { return *items_[static_cast<std::size_t>(i)]; }
  std::vector<T_Rep_Config_Column> columns;
  T_Language language = LATIN;
  int repaints = 0;

 private:
  std::string sid_, name_;
  // The screen owns its configuration. References taken from Rep_Config_Class() end with the
  // screen.
  std::unique_ptr<TRep_Config> config_;
  std::vector<std::unique_ptr<O_Rep_Label_Item>> items_;
};

class Rep_Config_Screens_Test : public Rep_Config_Db_Test {
 protected:
  // Each call makes a configuration of its own, so two screens of the same name have in common
  // just what is stored in the database.
  std::unique_ptr<Test_Screen> screen_of(const std::string& name) {
    return std::make_unique<Test_Screen>(id_, name, config());
  }
  // The picture's name holds no engine, so the run on the second engine overwrites the picture of
  // the first.
  static void grab(QWidget& widget, const std::string& name) {
    QDir().mkpath(VDO_OUTPUT_GRAB_DIR);
    EXPECT_TRUE(widget.grab().save(QString::fromStdString(std::string(VDO_OUTPUT_GRAB_DIR) + "/" + name + ".png")));
  }
  // The cast gives null both for a missing button and for one of another class. The assertion then
  // leaves this helper, but not the step that called it.
  static void press(QWidget* form, const char* button) {
    auto* pressed = dynamic_cast<O_UserBtn*>(Find_Form_Button(form, button));
    ASSERT_NE(pressed, nullptr) << button;
    pressed->Click_Button();
  }
  // COUNT(*) yields one row with one column even when nothing matches, so the first entry is the
  // number. The name is compared with "=", which is why callers pass it in upper case.
  int stored(const std::string& form) {
    return std::atoi(rows("SELECT COUNT(*) FROM " + header_ + " WHERE REP_FORM_NAME = :P0", {form})[0].c_str());
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Rep_Config_Screens_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

// Every screen the library registers is made and names only what exists.
TEST_P(Rep_Config_Screens_Test, TheScreensLoadAndNameWhatExists) {
  for (const char* name : {"TREP_CONFIG_CAPTION", "TREP_CONFIG_CHOOSER", "TPAGESETUP", "TREPORT_CUSTOMIZE_FORM"}) {
    std::unique_ptr<U_Abs_form> form = Create_Registered_Form(name, nullptr, id_);
    ASSERT_NE(form, nullptr) << name;
    // Comparing with an empty list, instead of asking whether it is empty, makes a failure print
    // the names that were reported.
    EXPECT_EQ(Check_Screen_Names(*form), std::vector<std::string>{}) << name;
  }
}

TEST_P(Rep_Config_Screens_Test, ANewConfigurationAsksItsCaptionAndASavedOneDoesNot) {
  auto screen = screen_of(form_name("Caption"));
  const std::string form = Upper_Text(form_name("Caption"));
  Modal_Driver driver;
  for (T_Language language : {LATIN, ARABIC}) {
    screen->language = language;
    // The step is queued before the save, because the save doesn't return until its dialog has
    // closed.
    driver.then([language](QDialog& dialog) {
      auto* caption = dialog.findChild<TRep_Config_Caption*>();
      ASSERT_NE(caption, nullptr);
      caption->Rep_Config_Caption_Ctrl()->SetAsText("Typed");
      grab(*caption, std::string("rep_config_caption_") + (language == ARABIC ? "arabic" : "latin"));
      press(caption, "Cancel_Btn");
    });
    // A cancelled save returns 0 just as a completed one does, so the count of stored rows is what
    // tells them apart.
    EXPECT_EQ(Save_Rep_Config(*screen), 0);
    EXPECT_EQ(stored(form), 0) << "cancelled: nothing saved";
  }
  driver.then([](QDialog& dialog) {
    auto* caption = dialog.findChild<TRep_Config_Caption*>();
    // Both kinds of quote are in the caption: it has to reach the table unchanged, which it would
    // not if it were pasted into the SQL text.
    caption->Rep_Config_Caption_Ctrl()->SetAsText("Q'A \"b\"");
    press(caption, "Accept_Btn");
  });
  // One item is put, so the configuration has one detail row, the one whose width is read at the
  // end.
  screen->Rep_Config_Class().Put_Item(screen->item(0));
  ASSERT_EQ(Save_Rep_Config(*screen), 0);
  // The one typed caption is expected in both caption columns, followed by "0" for no default and
  // the owner module "DS".
  EXPECT_EQ(rows("SELECT REP_ACAPTION, REP_LCAPTION, DEFAULT_REP, MODULE_ID FROM " + header_ +
                     " WHERE REP_FORM_NAME = :P0",
                 {form}),
            std::vector<std::string>{"Q'A \"b\"|Q'A \"b\"|0|DS"});
  // No step is queued for the next save; an unchanged count of runs shows that no dialog came up.
  const int runs = driver.runs;
  screen->item(0).SetWidth(222);
  screen->Rep_Config_Class().Put_Item(screen->item(0));
  ASSERT_EQ(Save_Rep_Config(*screen), 0);
  EXPECT_EQ(driver.runs, runs) << "a saved configuration asks no caption";
  EXPECT_EQ(stored(form), 1);
  // A single "222" also shows that putting the same item twice updates its row and doesn't add a
  // second one.
  EXPECT_EQ(rows("SELECT ITEM_WIDTH FROM " + detail_ + " WHERE REP_ID = :P0", {screen->Rep_Config_Class().Rep_Id()}),
            std::vector<std::string>{"222"});
}

TEST_P(Rep_Config_Screens_Test, TheChooserListsSavedConfigurationsAndLoadsTheChosenOne) {
  const std::string form = Upper_Text(form_name("Chooser"));
  auto screen = screen_of(form_name("Chooser"));
  std::string chosen;
  Modal_Driver driver;
  EXPECT_EQ(Choose_Rep_Config(*screen, chosen), kLogicFalse) << "nothing saved: no chooser";
  EXPECT_EQ(driver.runs, 0);

  // A company that is sure to differ from the session's: "02" becomes "03", anything else gives
  // "02". Its configuration B is still expected in the list, so the chooser doesn't filter by
  // company.
  const std::string other_comp = comp_ == "02" ? "03" : "02";
  // Of the five headers, A and B qualify. C is a default, D belongs to module "GL" and E to
  // another screen.
  add_header(prefix_ + "A", form, comp_, "0", "DS", "First");
  add_header(prefix_ + "B", form, other_comp, "0", "DS", "Second");
  add_header(prefix_ + "C", form, comp_, "1", "DS", "The default");
  add_header(prefix_ + "D", form, comp_, "0", "GL", "Another module");
  add_header(prefix_ + "E", Upper_Text(form_name("Other")), comp_, "0", "DS", "Another screen");
  // Pick the second one in each language; cancel once.
  for (T_Language language : {LATIN, ARABIC}) {
    driver.then([language](QDialog& dialog) {
      auto* chooser = dialog.findChild<TChoose_Rep_Config*>();
      ASSERT_NE(chooser, nullptr);
      O_ListBox* list = chooser->Items_List();
      ASSERT_EQ(list->Items_Count(), 2) << "the module's and screen's configurations that are no default";
      // Positions count from 0, so 1 is B, "Second". A comes before B both by id and by caption.
      list->SetSelected_Item(1);
      grab(*chooser, std::string("rep_config_chooser_") + (language == ARABIC ? "arabic" : "latin"));
      press(chooser, "OK_Btn");
    });
    screen->language = language;
    // Cleared so that the id chosen in the Latin pass can't satisfy the check of the Arabic one.
    chosen.clear();
    EXPECT_EQ(Choose_Rep_Config(*screen, chosen), kLogicTrue);
    EXPECT_EQ(chosen, "-" + prefix_ + "B");
  }
  // This button leaves the chooser without a choice: the result is false and the id stays empty.
  driver.then([](QDialog& dialog) { press(dialog.findChild<TChoose_Rep_Config*>(), "O_UserBtn1"); });
  chosen.clear();
  EXPECT_EQ(Choose_Rep_Config(*screen, chosen), kLogicFalse);
  EXPECT_EQ(chosen, "");

  // Loading the chosen one: the items go back as designed.
  screen->item(0).SetWidth(5);
  driver.then([](QDialog& dialog) { press(dialog.findChild<TChoose_Rep_Config*>(), "OK_Btn"); });
  EXPECT_EQ(Load_Rep_Config(*screen), kLogicTrue);
  EXPECT_EQ(screen->Rep_Config_Class().Rep_Id(), "-" + prefix_ + "A") << "none selected: the first";
  EXPECT_EQ(screen->Rep_Config_Class().Text("REP_LCAPTION"), "First");
  // A has a header but no detail rows, so nothing overrides the design and the width of 5 set
  // above gives way to 100.
  EXPECT_EQ(screen->item(0).Width(), 100);
}

TEST_P(Rep_Config_Screens_Test, AppliedRowsHideAndShowItemsAndTheDefaultGoesWithItsDelete) {
  auto screen = screen_of(form_name("Apply"));
  TRep_Config& config = screen->Rep_Config_Class();
  // Mode and width are set before Put_Item, which takes the item as it stands at that moment.
  screen->item(0).SetItem_Mode(imHidden);
  screen->item(0).SetWidth(140);
  config.Put_Item(screen->item(0));
  config.Put_Item(screen->item(1));
  // This is a copy. The screen's own column stays visible and 60 wide, while the configuration
  // receives the hidden one of 90.
  T_Rep_Config_Column qty = screen->columns[0];
  qty.Mode = imHidden;
  qty.Width = 90;
  config.Put_Column(qty);
  // A row for the always-hidden item, as an older layout may hold.
  const int secret = config.Rows().Add_Empty_Row() - 1;
  // The row holds a name and no mode. For an ordinary item an empty mode means shown, so this row
  // would reveal SECRET if the designed mode didn't win.
  config.Rows().Col_By_Fld_Name("ITEM_NAME")->Set_AsText(secret, "SECRET");
  ASSERT_EQ(Save_Default_Rep_Config(*screen), 0);

  // A second screen with a fresh configuration: whatever it shows after loading must have come
  // from the stored rows.
  auto other = screen_of(form_name("Apply"));
  EXPECT_EQ(Load_Rep_Defaults(*other), kLogicTrue);
  EXPECT_EQ(other->Rep_Config_Class().Rep_Id(), config.Rep_Id());
  EXPECT_EQ(other->item(0).Item_Mode(), imHidden);
  EXPECT_EQ(other->item(0).Width(), 140);
  EXPECT_EQ(other->item(1).Item_Mode(), imVisible);
  EXPECT_EQ(other->item(2).Item_Mode(), imAlwaysHidden) << "never shown by a row";
  EXPECT_EQ(other->columns[0].Mode, imHidden);
  EXPECT_EQ(other->columns[0].Width, 90);
  EXPECT_GT(other->repaints, 0);

  // The rows no longer say "H": the next run shows them again.
  TRep_Config& loaded = other->Rep_Config_Class();
  // Items and columns share these rows, so the loop clears the mode of QTY_COL as well. The change
  // is made in memory and isn't saved; Copy_Rep_Config2Report works from the loaded rows.
  for (int row = 0; row < loaded.Row_Count(); ++row) loaded.Rows().Col_By_Fld_Name("ITEM_MODE")->Set_AsText(row, "");
  Copy_Rep_Config2Report(*other);
  EXPECT_EQ(other->item(0).Item_Mode(), imVisible);
  EXPECT_EQ(other->columns[0].Mode, imVisible);
  EXPECT_EQ(other->item(2).Item_Mode(), imAlwaysHidden);

  // Deleted, the default is gone and the screen has none.
  ASSERT_EQ(Delete_Rep_Config(*other), 0);
  EXPECT_EQ(stored(Upper_Text(form_name("Apply"))), 0);
  // The first screen's configuration object still holds the id of the deleted one, which lets the
  // test look for detail rows left behind.
  EXPECT_EQ(rows("SELECT COUNT(*) FROM " + detail_ + " WHERE REP_ID = :P0", {config.Rep_Id()}),
            std::vector<std::string>{"0"});
  EXPECT_FALSE(other->Rep_Config_Class().Has_Rep_Id());
  EXPECT_EQ(Load_Rep_Defaults(*other), kLogicFalse);
}

// A request screen of the test for the page setup.
class Test_Request : public O_Page_Setup_Owner {
 public:
  // Keeps a reference, so the configuration must outlive the request.
  explicit Test_Request(TRep_Config& config) : config_(config) {}
  TRep_Config& Rep_Config_Class() override { return config_; }
  std::pair<int, int> PageSize() override { return size; }
  void SetPageSize(int width, int height) override { size = {width, height}; }
  T_Logic Count_Rep_Rows() override { return count_rows; }
  void SetCount_Rep_Rows(T_Logic value) override { count_rows = value; }
  T_Logic Print_Grp_Rows() override { return group_rows; }
  void SetPrint_Grp_Rows(T_Logic value) override { group_rows = value; }
  std::pair<int, int> size;
  // The two switches start opposite to what the test later enters, so each final value proves a
  // write.
  T_Logic count_rows = kLogicFalse, group_rows = kLogicTrue;

 private:
  TRep_Config& config_;
};

// The name has to be that of an O_Control on the form.
std::string control_text(U_Abs_form& form, const char* name) {
  return dynamic_cast<O_Control*>(form.Get_Control(name))->GetAsText();
}
void set_control(U_Abs_form& form, const char* name, const std::string& text) {
  dynamic_cast<O_Control*>(form.Get_Control(name))->SetAsText(text);
}

TEST_P(Rep_Config_Screens_Test, PageSetupOpensOnTheRequestsPaperAndWritesItBack) {
  // The numbers below rest on this: 24 units are an inch and an inch is 96 pixels, so one unit is
  // 4 pixels.
  ASSERT_EQ(Screen_PPI_X(), 96);
  ASSERT_EQ(Screen_PPI_Y(), 96);
  auto config_ptr = config();
  TRep_Config& config = *config_ptr;
  Test_Request request(config);
  // Page in pixels at 96 per inch, orientation -> paper, width, height.
  struct Case {
    int w, h;
    const char* direction;
    const char* paper;
    const char* width;
    const char* height;
  };
  // Expected sizes are the pixels divided by 4: 816 by 1056 gives 204 by 264. With "L" the sides
  // are matched the other way round, so 1056 by 816 is still paper "0". A size that fits none
  // gives "4".
  const Case cases[] = {
      {816, 1056, "P", "0", "204", "264"},   // Letter
      {816, 1344, "P", "1", "204", "336"},   // Legal
      {696, 1008, "P", "2", "174", "252"},   // Executive
      {840, 1188, "P", "3", "210", "297"},   // A4
      {1056, 816, "L", "0", "264", "204"},   // Letter on its side
      {800, 600, "P", "4", "200", "150"},    // no listed size
  };
  Modal_Driver driver;
  for (const Case& c : cases) {
    // The dialog takes the size from the request and the direction from the configuration, so both
    // are set before it opens.
    request.size = {c.w, c.h};
    config.SetText("PRN_DIRECTION", c.direction);
    driver.then([&](QDialog& dialog) {
      auto* page = dialog.findChild<TPAGESETUP*>();
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(control_text(*page, "PAPERSIZE"), c.paper) << c.w << "x" << c.h;
      EXPECT_EQ(control_text(*page, "PAGEWIDTH"), c.width) << c.w << "x" << c.h;
      EXPECT_EQ(control_text(*page, "PAGEHEIGHT"), c.height) << c.w << "x" << c.h;
      EXPECT_EQ(control_text(*page, "PRINT_ORIENTATION_GRP"), std::string(c.direction) == "L" ? "1" : "0");
    });
    Show_Page_Setup(request, id_, LATIN);
  }

  // Landscape A4, margins of an inch, heights and switches; then OK.
  request.size = {840, 1188};
  config.SetText("PRN_DIRECTION", "P");
  for (T_Language language : {LATIN, ARABIC}) {
    driver.then([language](QDialog& dialog) {
      auto* page = dialog.findChild<TPAGESETUP*>();
      set_control(*page, "PRINT_ORIENTATION_GRP", "1");
      // The test calls the change handler itself after setting the group. It turns the page: 840
      // by 1188 pixels is 210 by 297 units, and the width becomes 297.
      page->PRINT_ORIENTATION_GRPChangeValue(nullptr);
      EXPECT_EQ(control_text(*page, "PAGEWIDTH"), "297");
      for (const char* margin : {"LEFT_MARGIN", "RIGHT_MARGIN", "TOP_MARGIN", "BOTTOM_MARGIN"})
        set_control(*page, margin, "24");
      // The dialog's control names differ from the configuration's fields: this one is stored as
      // COL_HEAD_HEIGHT, and ROWS_HEIGHT as ROW_HEIGHT.
      set_control(*page, "COL_HEADR_HEIGHT", "30");
      set_control(*page, "ROWS_HEIGHT", "18");
      set_control(*page, "HOR_LINES", "1");
      set_control(*page, "COUNT_REP_ROWS", "1");
      set_control(*page, "PRINT_GRP_ROWS", "0");
      grab(*page, std::string("page_setup_") + (language == ARABIC ? "arabic" : "latin"));
      // The Latin pass just fills in the form for its picture; the values checked below are
      // accepted here, in the Arabic pass.
      if (language == ARABIC) page->O_PFrmProp1DoIt(nullptr);
    });
    Show_Page_Setup(request, id_, language);
  }
  // Six paper cases and two languages.
  EXPECT_EQ(driver.runs, 8);
  EXPECT_EQ(config.Page_Orientation(), poLandscape);
  // The turned page back in pixels: 297 times 4 is 1188 and 210 times 4 is 840.
  EXPECT_EQ(request.size, std::make_pair(1188, 840));
  EXPECT_EQ(config.pxLeft_Margin(), 96) << "24 units are one inch";
  EXPECT_EQ(config.pxBottom_Margin(), 96);
  EXPECT_EQ(config.Number("COL_HEAD_HEIGHT"), 30);
  EXPECT_EQ(config.Number("ROW_HEIGHT"), 18);
  EXPECT_EQ(config.Text("HOR_LINES"), "1");
  // The test doesn't touch this switch, so it shows that setting HOR_LINES leaves the vertical
  // lines off.
  EXPECT_EQ(config.Text("VER_LINES"), "0");
  EXPECT_EQ(request.count_rows, kLogicTrue);
  EXPECT_EQ(request.group_rows, kLogicFalse);
}

}  // namespace
}  // namespace vdo

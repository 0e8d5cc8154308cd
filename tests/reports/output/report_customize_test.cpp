// The report customisation dialog over an output screen of the test (a
// report with page header and footer items and two table columns): what it
// lists, rows of always-visible items that cannot be edited, "Apply"
// changing modes, widths and captions and recording them in the
// configuration (a cleared caption keeps the old one), closing without it
// changing nothing, and an empty footer grid closing up the window.
// Grabbed in both languages.
#include "reports/output/screens/report_customize.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <memory>
#include <string>
#include <vector>

#include "core/row_state.h"
#include "grids/grid/table_grid.h"
#include "kit/modal_driver.h"
#include "rep_config_fixture.h"
#include "reports/engine/model/rep_items.h"
#include "reports/engine/model/report.h"
#include "reports/output/screens/rep_config_actions.h"

namespace vdo {
namespace {

// A report on the screen: header items TITLE, LOGO (always visible), SECRET
// (always hidden) and FROM_DATE (the value of the request's control
// FROM_CTRL), footer item PAGE_NO (unless left out), columns QTY and PRICE
// (always visible).
class Band_Screen : public O_Rep_Config_Screen {
 public:
  // PAGE_NO differs from TITLE only in its id and its band, and that band is what sends it to the
  // footer grid. Leaving it out gives a screen whose footer has nothing to list.
  Band_Screen(std::string sid, std::unique_ptr<TRep_Config> config, bool footer_items)
      : sid_(std::move(sid)), config_(std::move(config)) {
    add(header_, "TITLE", imVisible);
    add(header_, "LOGO", imAlwaysVisible);
    add(header_, "SECRET", imAlwaysHidden);
    // FROM_DATE gets a control id but no caption of its own, so the text shown for it has to come
    // through Query_Control_Caption. The dialog test expects "From" in its row.
    auto from = std::make_unique<O_Rep_Value_Item>(&header_);
    from->SetName("FROM_DATE");
    from->SetId("FROM_DATE");
    from->Control_Id = "FROM_CTRL";
    items_.push_back(std::move(from));
    if (footer_items) add(footer_, "PAGE_NO", imVisible);
    T_Rep_Config_Column qty;
    qty.Name = qty.Id = "QTY";
    qty.Width = 60;
    qty.ACaption = "Kammiya";
    qty.LCaption = "Qty";
    // The copy carries over the width of 60 and the Arabic caption, which is why both columns are
    // later expected in the configuration with a width of 60.
    T_Rep_Config_Column price = qty;
    price.Name = price.Id = "PRICE";
    price.LCaption = "Price";
    price.Mode = imAlwaysVisible;
    columns = {qty, price};
  }
  std::string session_id() override { return sid_; }
  T_Language Language() override { return LATIN; }
  std::string Screen_Name() override { return "TCUSTOM"; }
  std::string Owner_Module_Id() override { return "DS"; }
  TRep_Config& Rep_Config_Class() override { return *config_; }
  // The pointers are borrowed: items_ keeps ownership, so they hold as long as the screen does,
  // and a change made through one is seen at once by item().
  std::vector<O_Rep_Custom_Item*> Report_Items() override {
    std::vector<O_Rep_Custom_Item*> out;
    for (auto& item : items_) out.push_back(item.get());
    return out;
  }
  // Columns go out by value, unlike the items, so an edit reaches the screen only when it is
  // handed back through Set_Config_Column.
  std::vector<T_Rep_Config_Column> Config_Columns() override { return columns; }
  // The request's control FROM_CTRL.
  bool Query_Control_Caption(const std::string& control_id, O_Text& caption) override {
    // Any other control id is answered with false and leaves caption as it came in.
    if (control_id != "FROM_CTRL") return false;
    caption.Assign("a-From", "From");
    return true;
  }
  // Matches by Name and replaces the whole column, so the caller must pass back the fields it did
  // not change as well. A name without a match is ignored.
  void Set_Config_Column(const T_Rep_Config_Column& column) override {
    for (T_Rep_Config_Column& c : columns)
      if (c.Name == column.Name) c = column;
  }
  // Throws for an unknown id instead of returning a null, so a mistyped id in a test ends that
  // test with the id in the message.
  O_Rep_Custom_Item& item(const std::string& id) {
    for (auto& i : items_)
      if (i->Id() == id) return *i;
    throw std::out_of_range(id);
  }

  std::vector<T_Rep_Config_Column> columns;

 private:
  // Each label gets the same bounds. The width of 100 set here is the value the dialog test reads
  // from the header grid and expects in the recorded rows of TITLE and LOGO.
  void add(O_Page_Block& band, const char* id, T_Rep_Item_Mode mode) {
    auto item = std::make_unique<O_Rep_Label_Item>(&band);
    item->SetName(id);
    item->SetId(id);
    item->Caption.Assign(std::string("a-") + id, std::string("l-") + id);
    item->SetBounds(10, 10, 100, 20);
    item->Set_Designed_Mode(mode);
    items_.push_back(std::move(item));
  }
  std::string sid_;
  std::unique_ptr<TRep_Config> config_;
  // The order of these members matters. The two bands take the report's panel in their
  // initialisers, so report_ must come first; items_ comes last so that the items are destroyed
  // before the bands they were given.
  O_Report report_;
  O_PageHeader header_{&report_.Panel()};
  O_PageFooter footer_{&report_.Panel()};
  std::vector<std::unique_ptr<O_Rep_Custom_Item>> items_;
};

class Report_Customize_Test : public Rep_Config_Db_Test {};

INSTANTIATE_TEST_SUITE_P(Engines, Report_Customize_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

// The ids of a grid's rows, "!" before an inactive one.
std::vector<std::string> listed(O_Grid& grid, const std::string& id_col) {
  // Grid rows count from 1. With LOGO inactive, the header grid gives "TITLE", "!LOGO",
  // "FROM_DATE".
  std::vector<std::string> ids;
  for (int row = 1; row <= grid.Row_Count(); ++row)
    ids.push_back((grid.Get_Row_Info(row)->Active() == kLogicTrue ? "" : "!") + grid.Get_astext(id_col, row));
  return ids;
}

// Returns 0 when no row has the id, which cannot be mistaken for a row because they start at 1.
int row_of(O_Grid& grid, const std::string& id_col, const std::string& id) {
  for (int row = 1; row <= grid.Row_Count(); ++row)
    if (grid.Get_astext(id_col, row) == id) return row;
  return 0;
}

TEST_P(Report_Customize_Test, ApplyChangesAndRecordsWhatTheUserChangedAndClosingChangesNothing) {
  Band_Screen screen(id_, config(), true);
  Modal_Driver driver;
  // Looked at and closed without "Apply", in each language.
  for (T_Language language : {LATIN, ARABIC}) {
    // The handler is queued before Customize_Report opens the dialog, and the checks after that
    // call rely on it having run. An ASSERT in here leaves just the handler, not the whole test.
    driver.then([language](QDialog& dialog) {
      auto* form = dialog.findChild<TReport_Customize_Form*>();
      ASSERT_NE(form, nullptr);
      // SECRET has no row at all, while LOGO is listed but inactive: the two fixed modes are
      // treated differently.
      EXPECT_EQ(listed(*form->Grid("HEADER_GRID"), "HEADER_ID_COL"),
                (std::vector<std::string>{"TITLE", "!LOGO", "FROM_DATE"}));
      EXPECT_EQ(form->Grid("HEADER_GRID")->Get_ltext("HEADER_TEXT_COL", 3), "From") << "named as its control";
      EXPECT_EQ(listed(*form->Grid("FOOTER_GRID"), "FOOTER_ID_COL"), std::vector<std::string>{"PAGE_NO"});
      EXPECT_EQ(listed(*form->Grid("COLUMNS_GRID"), "COLUMNS_ID_COL"), (std::vector<std::string>{"QTY", "!PRICE"}));
      O_Grid& header = *form->Grid("HEADER_GRID");
      EXPECT_EQ(header.Get_astext("HEADER_VISIBLE_COL", 1), "1");
      EXPECT_EQ(header.Get_asint("HEADER_WIDTH_COL", 1), 100);
      // This edit is left unapplied on purpose. Without it, the later check that TITLE is still
      // visible would prove nothing about closing the dialog.
      header.Set_astext("HEADER_VISIBLE_COL", 1, "0");
      // QPixmap::save does not create folders, so the directory has to exist before the grab is
      // written.
      QDir().mkpath(VDO_OUTPUT_GRAB_DIR);
      EXPECT_TRUE(form->grab().save(QString::fromStdString(std::string(VDO_OUTPUT_GRAB_DIR) + "/report_customize_" +
                                                           (language == ARABIC ? "arabic" : "latin") + ".png")));
    });
    EXPECT_FALSE(Customize_Report(screen, id_, language));
  }
  EXPECT_EQ(screen.item("TITLE").Item_Mode(), imVisible) << "no Apply, no change";
  EXPECT_EQ(screen.Rep_Config_Class().Row_Count(), 0);

  // Applied: TITLE hidden, PAGE_NO wider, QTY's Latin caption changed,
  // PRICE's captions cleared.
  driver.then([](QDialog& dialog) {
    auto* form = dialog.findChild<TReport_Customize_Form*>();
    O_Grid& header = *form->Grid("HEADER_GRID");
    header.Set_astext("HEADER_VISIBLE_COL", row_of(header, "HEADER_ID_COL", "TITLE"), "0");
    O_Grid& footer = *form->Grid("FOOTER_GRID");
    // The footer grid holds PAGE_NO alone, so row 1 can be used without a lookup.
    footer.Set_asint("FOOTER_WIDTH_COL", 1, 150);
    O_Grid& columns = *form->Grid("COLUMNS_GRID");
    const int qty = row_of(columns, "COLUMNS_ID_COL", "QTY");
    const int price = row_of(columns, "COLUMNS_ID_COL", "PRICE");
    columns.Set_ltext("COL_ITEM_CAPTION", qty, "Quantity");
    // Both languages are cleared, so the old caption cannot survive merely because the other
    // language still has text.
    columns.Set_atext("COL_ITEM_CAPTION", price, "");
    columns.Set_ltext("COL_ITEM_CAPTION", price, "");
    // Called directly, this takes the place of pressing "Apply"; the edits above must be in the
    // grids before it runs.
    form->Save_Report_Props(nullptr);
  });
  EXPECT_TRUE(Customize_Report(screen, id_, LATIN));

  EXPECT_EQ(screen.item("TITLE").Item_Mode(), imHidden);
  EXPECT_EQ(screen.item("PAGE_NO").Width(), 150);
  EXPECT_EQ(screen.item("LOGO").Item_Mode(), imAlwaysVisible);
  EXPECT_EQ(screen.item("SECRET").Item_Mode(), imAlwaysHidden);
  EXPECT_EQ(screen.columns[0].LCaption, "Quantity");
  EXPECT_EQ(screen.columns[0].ACaption, "Kammiya");
  EXPECT_EQ(screen.columns[1].LCaption, "Price") << "a cleared caption keeps the old one";
  // Recorded: what changed, and the always-visible rows written back as
  // visible; never the always-hidden item.
  TRep_Config& config = screen.Rep_Config_Class();
  // Expected values are text because Row_Text returns the stored fields as text, so a width of 150
  // is compared as "150".
  struct Recorded {
    const char* name;
    const char* mode;
    const char* width;
  };
  const Recorded recorded[] = {
      {"TITLE", "H", "100"}, {"LOGO", "", "100"}, {"PAGE_NO", "", "150"}, {"QTY", "", "60"}, {"PRICE", "", "60"}};
  // Five rows, though the grids listed six: FROM_DATE was shown but not edited, and gets no row.
  EXPECT_EQ(config.Row_Count(), 5);
  for (const Recorded& r : recorded) {
    const int row = config.Get_Item_Row(r.name);
    // Configuration rows count from 0 and a missing item gives -1, unlike the grid rows and
    // row_of, where 0 means not found.
    ASSERT_GE(row, 0) << r.name;
    EXPECT_EQ(config.Row_Text(row, "ITEM_MODE"), r.mode) << r.name;
    EXPECT_EQ(config.Row_Text(row, "ITEM_WIDTH"), r.width) << r.name;
  }
  EXPECT_EQ(config.Row_Text(config.Get_Item_Row("QTY"), "ITEM_LCAPTION"), "Quantity");
  EXPECT_EQ(config.Row_Text(config.Get_Item_Row("QTY"), "ITEM_FONT"), "") << "no font in a column's row";
  EXPECT_EQ(config.Get_Item_Row("SECRET"), -1);
}

TEST_P(Report_Customize_Test, AnEmptyFooterGridClosesUpTheWindow) {
  Band_Screen with(id_, config(), true);
  Band_Screen without(id_, config(), false);
  // The measurements are copied out while each dialog is up, so that the two can be compared after
  // both have closed.
  struct Seen {
    int height = 0;
    int columns_top = 0;
    int footer_top = 0;
    bool footer_shown = false;
  };
  // The returned handler writes through the captured reference, so full and closed must outlive
  // the Customize_Report calls that run it.
  auto look = [](Seen& seen) {
    return [&seen](QDialog& dialog) {
      auto* form = dialog.findChild<TReport_Customize_Form*>();
      QWidget* footer = form->Frame("Footer_Frame");
      QWidget* columns = form->Frame("Columns_Frame");
      ASSERT_NE(footer, nullptr);
      ASSERT_NE(columns, nullptr);
      // isHidden reports whether the frame itself was hidden, while isVisible would also depend on
      // its parents being shown.
      seen = {form->height(), columns->y(), footer->y(), !footer->isHidden()};
    };
  };
  Seen full, closed;
  Modal_Driver driver;
  driver.then(look(full));
  Customize_Report(with, id_, LATIN);
  driver.then(look(closed));
  Customize_Report(without, id_, LATIN);
  EXPECT_TRUE(full.footer_shown);
  EXPECT_FALSE(closed.footer_shown);
  EXPECT_EQ(closed.columns_top, full.footer_top) << "the columns frame moves up to the footer's place";
  EXPECT_LT(closed.height, full.height);
}

}  // namespace
}  // namespace vdo

// Report configurations on both engines, read back with the test's own SQL:
// items and columns written and applied again after a save and a load
// (hidden, width, both captions, three alignments), a column's font never
// stored, an always-hidden item never written; a default saved for a screen
// and company clears only that screen's and company's other defaults; and a
// save refused at any statement, or at its commit, leaves the stored
// defaults as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/paint/fonts.h"
#include "core/status.h"
#include "data/db/faults.h"
#include "modules/detail_class.h"
#include "reports/engine/model/rep_items.h"
#include "rep_config_fixture.h"

namespace vdo {
namespace {

class Rep_Config_Test : public Rep_Config_Db_Test {};

INSTANTIATE_TEST_SUITE_P(Engines, Rep_Config_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

// A label item of the name at (10, 20), 100 by 20.
std::unique_ptr<O_Rep_Label_Item> label(const std::string& name) {
  auto item = std::make_unique<O_Rep_Label_Item>();
  item->SetName(name);
  item->SetId(name);
  item->Caption.Assign("a-" + name, "l-" + name);
  item->SetBounds(10, 20, 100, 20);
  return item;
}

TEST_P(Rep_Config_Test, ItemsAndColumnsComeBackAsWrittenAfterASaveAndALoad) {
  auto written = config();
  written->SetText("REP_FORM_NAME", form_name("S"));
  written->SetText("REP_ACAPTION", "Q'1");
  written->SetText("REP_LCAPTION", "Q\"1");

  auto hidden = label("hidden_item");
  hidden->SetItem_Mode(imHidden);
  hidden->SetBounds(30, 40, 150, 25);
  hidden->SetAlignment(taRightJustify);
  hidden->SetUser_Color(255);
  t_font bold;
  Text_To_Font(bold, "DejaVu Sans,0,11,1000");
  hidden->SetFont(bold);
  written->Put_Item(*hidden);
  auto shown = label("SHOWN");
  shown->SetAlignment(taLeftJustify);
  written->Put_Item(*shown);
  written->Put_Item(*shown);  // one row per item
  auto never = label("NEVER");
  never->Set_Designed_Mode(imAlwaysHidden);
  written->Put_Item(*never);
  T_Rep_Config_Column col;
  col.Name = "Col_Qty";
  col.Width = 77;
  col.order = 3;
  col.Alignment = taRightJustify;
  col.Header_Alignment = taCenter;
  col.Footer_Alignment = taLeftJustify;
  col.ACaption = "Kammiya";
  col.LCaption = "Qty";
  written->Put_Column(col);
  T_Rep_Config_Column always = col;
  always.Name = "ALWAYS_HIDDEN_COL";
  always.Mode = imAlwaysHidden;
  written->Put_Column(always);
  ASSERT_EQ(written->Row_Count(), 3);

  ASSERT_EQ(written->Save2Disk(), 0);
  const std::string id = written->Rep_Id();
  ASSERT_FALSE(id.empty()) << "numbered through the dictionary";

  // Rows as stored: name, mode, width, left, order, the three alignments,
  // font, colour, captions.
  const std::vector<std::string> stored =
      rows("SELECT ITEM_NAME, ITEM_MODE, ITEM_WIDTH, ITEM_LEFT, ITEM_ORDER, ITEM_ALIGN, HEADER_ALIGN, FOOTER_ALIGN,"
           " ITEM_FONT, ITEM_COLOR, ITEM_ACAPTION, ITEM_LCAPTION FROM " +
               detail_ + " WHERE REP_ID = :P0 ORDER BY ITEM_NAME",
           {id});
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0], "COL_QTY||77|0|3|RIGHT|CENTER|LEFT||" + std::string("|Kammiya|Qty"))
      << "a column: no font in its row";
  EXPECT_EQ(stored[1], "HIDDEN_ITEM|H|150|30|0|RIGHT|||DejaVu Sans,0,11,1000|255|a-hidden_item|l-hidden_item");
  EXPECT_EQ(stored[2].substr(0, 17), "SHOWN||100|10|0|L");
  EXPECT_EQ(rows("SELECT REP_FORM_NAME, REP_ACAPTION, REP_LCAPTION, PRN_DIRECTION, DEFAULT_REP FROM " + header_ +
                     " WHERE REP_ID = :P0",
                 {id}),
            std::vector<std::string>{form_name("S") + "|Q'1|Q\"1|P|0"});

  // Loaded by key into a new configuration and applied to fresh items.
  auto loaded = config();
  loaded->SetRep_Id(id);
  ASSERT_EQ(loaded->Disk2Class_By_Key(), kLogicTrue);
  ASSERT_EQ(loaded->Row_Count(), 3);
  auto fresh = label("HIDDEN_ITEM");
  fresh->Caption.Clear();
  EXPECT_EQ(loaded->Set_Item(*fresh, epPageHeader), kLogicTrue);
  EXPECT_EQ(fresh->Item_Mode(), imHidden);
  EXPECT_EQ(fresh->Width(), 150);
  EXPECT_EQ(fresh->Left(), 30);
  EXPECT_EQ(fresh->Height(), 25);
  EXPECT_EQ(fresh->Alignment(), taRightJustify);
  EXPECT_EQ(fresh->User_Color(), 255);
  EXPECT_EQ(fresh->Caption.AText(), "a-hidden_item");
  EXPECT_EQ(fresh->Caption.LText(), "l-hidden_item");
  EXPECT_EQ(Font_To_Text(fresh->Font()), "DejaVu Sans,0,11,1000");
  auto stranger = label("STRANGER");
  EXPECT_EQ(loaded->Set_Item(*stranger, epItem), kLogicFalse);
  EXPECT_EQ(stranger->Width(), 100);

  T_Rep_Config_Column back;
  back.Name = "COL_QTY";
  back.Mode = imVisible;
  EXPECT_EQ(loaded->Set_Column(back), kLogicTrue);
  EXPECT_EQ(back.Width, 77);
  EXPECT_EQ(back.order, 3);
  EXPECT_EQ(back.Alignment, taRightJustify);
  EXPECT_EQ(back.Header_Alignment, taCenter);
  EXPECT_EQ(back.Footer_Alignment, taLeftJustify);
  EXPECT_EQ(back.LCaption, "Qty");
  EXPECT_EQ(back.Mode, imVisible);

  // Column fonts come from the table fonts; an item's own font wins over
  // the report font.
  loaded->SetText("TBL_DATA_FONT", "DejaVu Serif,0,9,0000");
  loaded->SetText("REP_FONT", "DejaVu Sans Mono,0,7,0000");
  EXPECT_EQ(loaded->Get_Item_Font("COL_QTY", epColumnData)->Getname(), "DejaVu Serif");
  EXPECT_EQ(loaded->Get_Item_Font("HIDDEN_ITEM", epItem)->Getname(), "DejaVu Sans");
  EXPECT_EQ(loaded->Get_Item_Font("NO_ROW", epPageFooter)->pointSize(), 7);
  EXPECT_EQ(loaded->Get_Item_Font("HIDDEN_ITEM", epColumnHeader)->pointSize(), 8) << "the table header font";
}

TEST_P(Rep_Config_Test, SavingADefaultClearsOnlyThatScreensAndCompanysOtherDefaults) {
  const std::string s = form_name("S"), t = form_name("T"), other = comp_ == "02" ? "03" : "02";
  add_header(prefix_ + "1", s, comp_, "1");
  add_header(prefix_ + "2", s, other, "1");
  add_header(prefix_ + "3", t, comp_, "1");
  auto made = config();
  made->SetText("REP_FORM_NAME", s);
  made->SetText("DEFAULT_REP", "1");
  ASSERT_EQ(made->Save2Disk(), 0);
  const std::string id = made->Rep_Id();
  std::vector<std::string> mine = {"-" + prefix_ + "1:0", id + ":1"};
  std::sort(mine.begin(), mine.end());
  EXPECT_EQ(defaults_of(s, comp_), mine);
  EXPECT_EQ(defaults_of(s, other), std::vector<std::string>{"-" + prefix_ + "2:1"});
  EXPECT_EQ(defaults_of(t, comp_), std::vector<std::string>{"-" + prefix_ + "3:1"});

  // The default is the one found for the screen and company.
  auto found = config();
  found->SetText("REP_FORM_NAME", s);
  EXPECT_EQ(found->Load_Default_Config(), kLogicTrue);
  EXPECT_EQ(found->Rep_Id(), id);
  auto none = config();
  none->SetText("REP_FORM_NAME", form_name("NONE"));
  EXPECT_EQ(none->Load_Default_Config(), kLogicFalse);
  EXPECT_EQ(none->Text("REP_FONT"), "MS Sans Serif,0,8,0000") << "the system fonts without user report fonts";
}

// Every statement of a default's save refused in turn, then its commit:
// each refused save fails and leaves the defaults and rows as they were.
TEST_P(Rep_Config_Test, ARefusedSaveLeavesTheDefaultsAsTheyWere) {
  const std::string s = form_name("S");
  add_header(prefix_ + "1", s, comp_, "1");
  const std::vector<std::string> before = defaults_of(s, comp_);
  std::unique_ptr<TRep_Config> made;
  auto attempt = [&](Db_Fault_Point point, int nth, bool& hit) {
    made = config();
    made->SetText("REP_FORM_NAME", s);
    made->SetText("DEFAULT_REP", "1");
    made->Put_Item(*label("ITEM"));
    Db_Fault_Plan plan(point, nth);
    const int rc = made->Save2Disk();
    hit = plan.hit();
    return rc;
  };
  // A refused statement the save can do without (the server's numbering
  // turn, the read after the commit) lets it succeed: it then stands as the
  // one default.
  std::vector<std::string> before_attempt = before;
  int refused = 0, saved = 0;
  for (int nth = 1; nth < 60; ++nth) {
    bool hit = false;
    const int rc = attempt(Db_Fault_Point::prepare, nth, hit);
    const std::vector<std::string> now = defaults_of(s, comp_);
    if (rc == 0) {
      ++saved;
      int defaults = 0;
      for (const std::string& row : now) defaults += row.back() == '1';
      EXPECT_EQ(defaults, 1) << "statement " << nth << " refused, the save stood";
      EXPECT_EQ(now.size(), before_attempt.size() + 1);
      before_attempt = now;
      if (!hit) break;
      continue;
    }
    ++refused;
    EXPECT_EQ(now, before_attempt) << "statement " << nth << " refused";
    EXPECT_EQ(rows("SELECT COUNT(*) FROM " + detail_ + " WHERE ITEM_NAME = 'ITEM' AND REP_ID IN (SELECT REP_ID FROM " +
                       header_ + " WHERE REP_FORM_NAME = :P0)",
                   {s}),
              std::vector<std::string>{std::to_string(saved)});
  }
  EXPECT_GE(refused, 4) << "numbering, header, row and clearing statements";
  const std::vector<std::string> after = defaults_of(s, comp_);
  bool hit = false;
  const int rc = attempt(Db_Fault_Point::commit, 1, hit);
  EXPECT_NE(rc, 0);
  EXPECT_TRUE(hit) << rc;
  EXPECT_EQ(defaults_of(s, comp_), after);
  EXPECT_NE(after, before);
  // The same configuration saved again is stored whole, the one default.
  ASSERT_EQ(made->Save2Disk(), 0);
  const std::vector<std::string> last = defaults_of(s, comp_);
  EXPECT_EQ(last.size(), after.size() + 1);
  EXPECT_EQ(std::count_if(last.begin(), last.end(), [](const std::string& r) { return r.back() == '1'; }), 1);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM " + detail_ + " WHERE REP_ID = :P0", {made->Rep_Id()}),
            std::vector<std::string>{"1"});
}

}  // namespace
}  // namespace vdo

// A configuration applied to a real report run (page header and footer
// items on the engine's report, the configuration answering the report as
// its host), on both engines for the stored configuration: margins of 24
// units move every element one inch (96 pixels) right; an item hidden by
// its row is left out of the run and is in the next run once its row no
// longer says "H".
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/paint/screen_metrics.h"
#include "modules/detail_class.h"
#include "rep_config_fixture.h"
#include "reports/engine/model/rep_items.h"
#include "reports/engine/model/report.h"
#include "reports/engine/pages/elements.h"
#include "reports/output/config/rep_config_host.h"
#include "reports/output/screens/rep_config_actions.h"

namespace vdo {
namespace {

// An output screen of the test over a one-record report with two header
// labels and a footer label, the configuration as the report's host.
class Run_Screen : public O_Rep_Config_Screen {
 public:
  Run_Screen(std::string sid, std::unique_ptr<TRep_Config> config) : sid_(std::move(sid)), config_(std::move(config)) {
    report.SetReportWidth(600);
    for (T_Logic* flag : {&report.Print_Date, &report.Print_Time, &report.Print_User, &report.Print_PageNo,
                          &report.Print_System, &report.Print_Customer})
      *flag = kLogicFalse;
    report.OnScope = [this](O_Query*, T_Logic& ok) { ok = left_ > 0 ? kLogicTrue : kLogicFalse; };
    report.OnSkip = [this](O_Query*) { --left_; };
    header.SetBounds(0, 0, 600, 60);
    add(header, "TITLE", 10, 5);
    add(header, "DATE_FROM", 300, 30);
    add(footer, "PAGE_NOTE", 20, 10);
    host.Set_Rep_Config(config_.get());
  }
  std::string session_id() override { return sid_; }
  T_Language Language() override { return LATIN; }
  std::string Screen_Name() override { return "TRUN"; }
  std::string Owner_Module_Id() override { return "DS"; }
  TRep_Config& Rep_Config_Class() override { return *config_; }
  std::vector<O_Rep_Custom_Item*> Report_Items() override {
    std::vector<O_Rep_Custom_Item*> out;
    for (auto& item : items_) out.push_back(item.get());
    return out;
  }

  // Runs the report (the configuration applied first, as every run does);
  // each element's item id with its left and top.
  std::map<std::string, std::pair<int, int>> run(bool with_host) {
    Copy_Rep_Config2Report(*this);
    report.SetHost(with_host ? &host : nullptr);
    left_ = 1;
    report.ReleaseReport();
    report.FireReport(pdScreen);
    std::map<std::string, std::pair<int, int>> placed;
    for (int p = 0; p < report.PageCount(); ++p) {
      O_Rep_Page* page = report.Pages().Get_Item(p);
      for (int e = 0; e < page->Element_Count(); ++e) {
        O_Element* element = page->Get_Element(e);
        if (auto* item = dynamic_cast<O_Rep_Custom_Item*>(element->Parent_Item()))
          placed[item->Id()] = {element->ARect().Left, element->ARect().Top};
      }
    }
    report.SetHost(nullptr);
    return placed;
  }

  O_Report report;
  O_PageHeader header{&report.Panel()};
  O_PageFooter footer{&report.Panel()};
  O_Rep_Config_Host host;

 private:
  void add(O_Page_Block& band, const char* id, int left, int top) {
    auto item = std::make_unique<O_Rep_Label_Item>(&band);
    item->SetName(id);
    item->SetId(id);
    item->Caption.Assign(id, id);
    item->SetBounds(left, top, 120, 20);
    item->Init_Org_Data();
    items_.push_back(std::move(item));
  }
  std::string sid_;
  std::unique_ptr<TRep_Config> config_;
  std::vector<std::unique_ptr<O_Rep_Label_Item>> items_;
  int left_ = 0;
};

class Rep_Config_Report_Test : public Rep_Config_Db_Test {};

INSTANTIATE_TEST_SUITE_P(Engines, Rep_Config_Report_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Rep_Config_Report_Test, MarginsOfAnInchMoveEveryElementAndAHiddenItemComesBack) {
  ASSERT_EQ(Screen_PPI_X(), 96);
  Run_Screen screen(id_, config());
  const auto plain = screen.run(false);
  ASSERT_EQ(plain.size(), 3u) << "every item printed";

  // Saved with margins of 24 units and TITLE hidden, then loaded again.
  TRep_Config& config = screen.Rep_Config_Class();
  config.SetNumber("LEFT_MARGIN", 24);
  config.SetNumber("BOTTOM_MARGIN", 0);
  config.SetText("REP_FORM_NAME", form_name("RUN"));
  screen.Report_Items()[0]->Hide_Item();
  config.Put_Item(*screen.Report_Items()[0]);
  screen.Report_Items()[0]->Show_Item();
  ASSERT_EQ(config.Save2Disk(), 0);
  const std::string id = config.Rep_Id();
  config.Init_Data();
  config.SetRep_Id(id);
  ASSERT_EQ(config.Disk2Class_By_Key(), kLogicTrue);
  EXPECT_EQ(config.pxLeft_Margin(), 96);

  const auto moved = screen.run(true);
  EXPECT_EQ(moved.count("TITLE"), 0u) << "hidden by its row";
  ASSERT_EQ(moved.size(), 2u);
  for (const auto& [item, at] : moved) {
    EXPECT_EQ(at.first, plain.at(item).first + 96) << item;
    EXPECT_EQ(at.second, plain.at(item).second) << item;
  }

  // The row no longer says "H": the next run prints the item again.
  config.Rows().Col_By_Fld_Name("ITEM_MODE")->Set_AsText(config.Get_Item_Row("TITLE"), "");
  const auto again = screen.run(true);
  ASSERT_EQ(again.count("TITLE"), 1u);
  EXPECT_EQ(again.at("TITLE").first, plain.at("TITLE").first + 96);
}

}  // namespace
}  // namespace vdo

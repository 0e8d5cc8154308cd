// The item classification seeding on each engine: an empty company gets
// every list numbered from "001" with its level, detail and held flags; a
// level holding a row is left alone; a second run inserts nothing; codes and
// names are stored trimmed and Arabic round-trips; an insert refused in the
// middle of a list leaves none of that list, and a later run seeds it whole.
#include "distribution/core/item_classify_seed.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/codec.h"
#include "data/db/faults.h"
#include "data/session_trans.h"
#include "data/statements.h"
#include "distr_db_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Distr_Trans_Db_Test;

class Item_Classify_Seed_Test : public Distr_Trans_Db_Test {
 protected:
  void make_company(const std::string& comp) {
    use_company(comp);
    ASSERT_EQ(make_schema(), 0) << setup_->last_error().message;
  }
  // TYPE|CODE|ANAME|LNAME|ID_LEVEL|DETAILED|HELD of the type's rows, by code.
  std::vector<std::string> stored(const std::string& type) {
    std::vector<std::string> out;
    Sql_Statement select("SELECT DS_ITEM_CLASSIFY, ANAME, LNAME, ID_LEVEL, DETAILED, HELD FROM " +
                         physical("DS_ITEM_CLASSIFY_TBL") + " WHERE ITEM_CLASSIFY_TYPE = :T ORDER BY DS_ITEM_CLASSIFY");
    select.bind_text("T", type);
    Db_Result r;
    EXPECT_TRUE(setup_->select(select, r)) << setup_->last_error().message;
    for (r.first(); !r.eof(); r.next()) {
      std::string line = type;
      for (int i = 0; i < 6; ++i) line += "|" + r.value(i).text;
      out.push_back(line);
    }
    return out;
  }

};

INSTANTIATE_TEST_SUITE_P(Engines, Item_Classify_Seed_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Item_Classify_Seed_Test, AnEmptyCompanyGetsEveryListAndASecondRunNothing) {
  make_company("806");
  ASSERT_EQ(Seed_Item_Classifications(kSession), 0);
  for (const char* type : {"1", "2", "3", "4"}) {
    const std::vector<T_Item_Classify_Entry> list = Item_Classify_List(type);
    ASSERT_FALSE(list.empty()) << type;
    const std::vector<std::string> rows = stored(type);
    ASSERT_EQ(rows.size(), list.size()) << type;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string code = (i + 1 < 10 ? "00" : "0") + std::to_string(i + 1);
      const std::string aname = Cp1256_To_Utf8(list[i].aname);
      EXPECT_EQ(rows[i], std::string(type) + "|" + code + "|" + Utf8_To_Cp1256(aname) + "|" + list[i].lname + "|1|1|0");
    }
  }
  EXPECT_EQ(stored("1").front(), "1|001|" + Utf8_To_Cp1256("تغذية") + "|Nutrition|1|1|0");
  EXPECT_TRUE(Item_Classify_List("5").empty());

  // A second run inserts nothing.
  ASSERT_EQ(Seed_Item_Classifications(kSession), 0);
  EXPECT_EQ(stored("2").size(), Item_Classify_List("2").size());
}

TEST_P(Item_Classify_Seed_Test, ALevelWithARowIsLeftAloneAndNamesAreTrimmed) {
  make_company("807");
  O_Flds own;
  own.Add_Text_Fld("ITEM_CLASSIFY_TYPE", "2");
  own.Add_Text_Fld("DS_ITEM_CLASSIFY", "900");
  own.Add_Text_Fld("LNAME", "Our Own");
  ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_ITEM_CLASSIFY_TBL", own), 0);
  ASSERT_EQ(Seed_Item_Classifications(kSession), 0);
  EXPECT_EQ(stored("2"), std::vector<std::string>{"2|900||Our Own|||"});
  EXPECT_EQ(stored("1").size(), Item_Classify_List("1").size());
  EXPECT_EQ(stored("4").size(), Item_Classify_List("4").size());

  // Trimmed codes and names; quotes, "%" and Arabic kept.
  run_setup("DELETE FROM " + physical("DS_ITEM_CLASSIFY_TBL"));
  ASSERT_EQ(Seed_Item_Classify_List(kSession, "3",
                                    {{" 001 ", Utf8_To_Cp1256("  عناية 'خاصة' "), " 50% \"off\"  "}}),
            0);
  EXPECT_EQ(stored("3"), std::vector<std::string>{"3|001|" + Utf8_To_Cp1256("عناية 'خاصة'") + "|50% \"off\"|1|1|0"});
}

TEST_P(Item_Classify_Seed_Test, ARefusedInsertLeavesNoneOfTheListAndALaterRunSeedsItWhole) {
  make_company("808");
  const std::vector<T_Item_Classify_Entry> list = {{"001", "", "One"}, {"002", "", "Two"}, {"003", "", "Three"}};
  {
    // The read of the level, the first insert, then the second is refused.
    Db_Fault_Plan plan(Db_Fault_Point::prepare, 3);
    EXPECT_NE(Seed_Item_Classify_List(kSession, "4", list), 0);
    EXPECT_TRUE(plan.hit());
  }
  EXPECT_EQ(trans_.depth, 0);
  EXPECT_TRUE(stored("4").empty());
  ASSERT_EQ(Seed_Item_Classify_List(kSession, "4", list), 0);
  EXPECT_EQ(stored("4").size(), 3u);
}

}  // namespace
}  // namespace vdo

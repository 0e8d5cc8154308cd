// The bonus report's recalculation of a downline, on each engine: after a
// run of July, `Recalc_Distr_Month` from a mid-level distributor and from a
// root gives every buffer of the downline the run's stored month figures
// (activation, deserving and, without saving, the separated level aside),
// also with a stale stored level and sponsor ids with trailing blanks, on
// the hand-worked fixture and on a generated network; the save flag "0"
// writes nothing, "1" replaces the downline's month rows; bad input is
// refused with its number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bonus_network.h"
#include "core/status.h"
#include "distribution/core/ds_globals.h"
#include "distribution/network/distr_utils.h"
#include "distribution/network/month_bonus.h"
#include "month_trans_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;

class Month_Recalc_Test : public testing_distr::Month_Trans_Db_Test {
 protected:
  // The buffer of each id (the downline) holds its month row of July; the
  // number of buffers compared.
  int expect_run_figures(const c_distr_buffer_list& list, const std::vector<std::string>& ids, bool separated_level) {
    Db_Result months = select("SELECT * FROM " + physical("DS_MONTH_CALC_DISTR_TBL") + " WHERE PERIOD_NO = '007'");
    int compared = 0;
    for (months.first(); !months.eof(); months.next()) {
      const std::string id = months.value("DISTR_ID").text;
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) continue;
      const C_Distr_Buffer* b = Find_Distr_Buffer(id, &list);
      EXPECT_NE(b, nullptr) << id;
      if (b == nullptr) continue;
      ++compared;
      EXPECT_EQ(b->deserve_bouns, kLogicFalse) << id;
      EXPECT_EQ(b->inv_activation_amount, 0) << id;
      if (!separated_level) EXPECT_EQ(b->Sponsor_Separted_Level, 0) << id;
      O_Flds flds;
      Distr_Month_Flds("007", *b, false, flds);
      for (int i = 0; i < flds.count(); ++i) {
        const O_Fld* f = flds.Get(i);
        const std::string name = f->Name();
        if (name == "ACTIVATION_DEDUCTION" || name == "BONUS_STATUS" ||
            (!separated_level && name == "SEPARATED_LEVEL"))
          continue;
        const auto stored = months.value(name);
        if (f->Data_Type() == IS_NUMBER) {
          const long double s = stored.is_null ? 0 : std::strtold(stored.text.c_str(), nullptr);
          EXPECT_NEAR(static_cast<double>(f->AsNum()), static_cast<double>(s),
                      1e-7 * std::max(1.0, std::fabs(static_cast<double>(s))))
              << id << " " << name;
        } else {
          EXPECT_EQ(f->AsText_trim(), stored.is_null ? "" : stored.text) << id << " " << name;
        }
      }
    }
    return compared;
  }
  // Row counts of every table the run or the recalculation could write.
  std::vector<int> counts() {
    std::vector<int> all;
    for (const char* table : {"DS_DISTR_TBL", "DS_MONTH_CALC_DISTR_TBL", "DS_MONTH_DISTR_BONUS_TBL",
                              "DS_MONTH_CALC_ACTIVATION_DEDUCTION_TBL", "DS_MONTH_DISTR_NET_BONUS_TBL",
                              "DS_DISTR_PERIOD_TBL"})
      all.push_back(count_rows(table));
    return all;
  }
  std::string month_rows_text() {
    std::string text;
    Db_Result r = select("SELECT DISTR_ID,PERIOD_NO,PD_BONUS,GRP_BV,SEPARATED_LEVEL,TAX_AMOUNT,MAX_TYPE_LEVEL FROM " +
                         physical("DS_MONTH_CALC_DISTR_TBL") + " ORDER BY PERIOD_NO,DISTR_ID");
    for (r.first(); !r.eof(); r.next())
      for (int i = 0; i < static_cast<int>(r.columns().size()); ++i) text += r.value(i).text + "|";
    return text;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Month_Recalc_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Month_Recalc_Test, EveryDownlineBufferHoldsTheRunsFiguresAndNothingIsWritten) {
  make_saved_fixture("631");
  T_Month_Bonus_Result run;
  ASSERT_EQ(Run_Month_Bonus(kSession, "", "7", nullptr, &run), 0) << run.lmessage;
  const std::vector<int> before = counts();
  const std::string rows_before = month_rows_text();
  const std::vector<std::string> d03 = {"D03", "D06", "D07", "D09"};
  const std::vector<std::string> d01 = {"D01", "D03", "D04", "D05", "D06", "D07", "D08", "D09", "D10", "D15"};
  std::vector<std::string> all = d01;
  for (const char* id : {"D02", "D11", "D13", "D14", "D16"}) all.push_back(id);

  // Stale stored levels (D10 is stored at 2 already; D09 under its sponsor's
  // level now too) and sponsor ids with trailing blanks on two sons of one
  // sponsor change nothing of the figures.
  struct Variant {
    const char* name;
    const char* change;
  };
  const Variant variants[] = {
      {"as stored", nullptr},
      {"stale levels", "UPDATE {T} SET DISTR_LEVEL = 1 WHERE DISTR_ID IN ('D09','D06')"},
      {"trailing blanks", "UPDATE {T} SET SPONSOR_ID = 'D03  ' WHERE DISTR_ID IN ('D06','D07')"},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    if (v.change != nullptr) {
      std::string sql = v.change;
      sql.replace(sql.find("{T}"), 3, physical("DS_DISTR_TBL"));
      exec(sql);
    }
    // From the mid-level D03: its downline D03, D06, D07, D09.
    c_distr_buffer_list list;
    list.add(std::make_unique<C_Distr_Buffer>());
    list.get_item(0)->Distr_Id = "EARLIER";
    ASSERT_EQ(Recalc_Distr_Month(kSession, "D03", "7", kLogicFalse, &list), 0);
    EXPECT_EQ(Find_Distr_Buffer("EARLIER", &list), nullptr);
    EXPECT_EQ(expect_run_figures(list, d03, false), 4);
    // The start is not rolled into its sponsor: D01 is an empty placeholder.
    const C_Distr_Buffer* sponsor = Find_Distr_Buffer("D01", &list);
    ASSERT_NE(sponsor, nullptr);
    EXPECT_EQ(sponsor->Total_BP, 0);
    EXPECT_EQ(sponsor->Grp_BV, 0);
    EXPECT_EQ(sponsor->Sons_PD_Bonus, 0);
    ASSERT_EQ(sponsor->Sons.size(), 1u);
    EXPECT_EQ(sponsor->Sons[0], Find_Distr_Buffer("D03", &list));
    EXPECT_EQ(Find_Distr_Buffer("D03", &list)->Sons.size(), 2u);

    // From the root D01 and from the whole network.
    ASSERT_EQ(Recalc_Distr_Month(kSession, "D01", "7", kLogicFalse, &list), 0);
    EXPECT_EQ(expect_run_figures(list, d01, false), 10);
    ASSERT_EQ(Recalc_Distr_Month(kSession, "", "7", kLogicFalse, &list), 0);
    EXPECT_EQ(expect_run_figures(list, all, false), 15);
  }
  EXPECT_EQ(counts(), before);
  EXPECT_EQ(month_rows_text(), rows_before);

  // No list: the process-wide one.
  ASSERT_EQ(Recalc_Distr_Month(kSession, "D03", "7", kLogicFalse, nullptr), 0);
  ASSERT_TRUE(DS_Globals().Distr_Buffer_List);
  EXPECT_EQ(expect_run_figures(*DS_Globals().Distr_Buffer_List, d03, false), 4);
  // The report reads a buffer through the master's and the month's fields.
  O_Flds flds;
  Distr_Report_Flds("7", *Find_Distr_Buffer("D06", DS_Globals().Distr_Buffer_List.get()), flds);
  EXPECT_EQ(flds.Fld_By_Name("DISTR_ID")->AsText(), "D06");
  EXPECT_NE(flds.Fld_By_Name("SPONSOR_ID"), nullptr);
  EXPECT_NE(flds.Fld_By_Name("PD_BONUS_ACTUAL"), nullptr);
}

TEST_P(Month_Recalc_Test, SavingReplacesTheDownlinesMonthRows) {
  make_saved_fixture("632");
  T_Month_Bonus_Result run;
  ASSERT_EQ(Run_Month_Bonus(kSession, "", "7", nullptr, &run), 0) << run.lmessage;
  const int others_before = count_rows("DS_MONTH_CALC_DISTR_TBL", "DISTR_ID NOT IN ('D03','D06','D07','D09')");
  const int separated_before =
      count_rows("DS_MONTH_CALC_DISTR_TBL", "PERIOD_NO = '007' AND SEPARATED_LEVEL > 0 AND DISTR_ID = 'D09'");
  exec("UPDATE " + physical("DS_MONTH_CALC_DISTR_TBL") + " SET PD_BONUS = 12345 WHERE DISTR_ID IN ('D06','D11')");

  c_distr_buffer_list list;
  ASSERT_EQ(Recalc_Distr_Month(kSession, "D03", "7", kLogicTrue, &list), 0);
  EXPECT_EQ(expect_run_figures(list, {"D03", "D06", "D07", "D09"}, true), 4);
  EXPECT_EQ(count_rows("DS_MONTH_CALC_DISTR_TBL", "PERIOD_NO = '007' AND DISTR_ID IN ('D03','D06','D07','D09')"), 4);
  EXPECT_EQ(count_rows("DS_MONTH_CALC_DISTR_TBL", "PD_BONUS = 12345"), 1) << "D06 replaced, D11 left";
  EXPECT_EQ(count_rows("DS_MONTH_CALC_DISTR_TBL", "PERIOD_NO = '007' AND SEPARATED_LEVEL > 0 AND DISTR_ID = 'D09'"),
            separated_before);
  EXPECT_EQ(count_rows("DS_MONTH_CALC_DISTR_TBL", "DISTR_ID NOT IN ('D03','D06','D07','D09')"), others_before);
}

TEST_P(Month_Recalc_Test, BadInputIsRefusedWithItsNumber) {
  make_saved_fixture("633");
  const std::vector<int> before = counts();
  c_distr_buffer_list list;
  EXPECT_EQ(Recalc_Distr_Month(kSession, "D03", "13", kLogicFalse, &list), kErr_Date_Out_Of_Periods);
  EXPECT_EQ(Recalc_Distr_Month(kSession, "D03", "x", kLogicTrue, &list), kErr_Date_Out_Of_Periods);
  EXPECT_EQ(Recalc_Distr_Month(kSession, "NOBODY", "7", kLogicFalse, &list), kErr_Code_Not_In_Master);
  EXPECT_EQ(Recalc_Distr_Month(kSession, "NOBODY", "7", kLogicTrue, &list), kErr_Code_Not_In_Master);
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(counts(), before);
}

TEST_P(Month_Recalc_Test, OnAGeneratedNetworkTheDownlinesOfAMidLevelDistributorAndOfTheRoot) {
  make_month_company("634");
  bonus_network::T_Made made;
  std::string error;
  ASSERT_TRUE(bonus_network::Write_Bonus_Network(*setup_, kSession, 3000, 7, &made, &error)) << error;
  T_Month_Bonus_Result run;
  ASSERT_EQ(Run_Month_Bonus(kSession, "", "7", nullptr, &run), 0) << run.lmessage;

  // The level-3 distributor with the largest downline (by internal code).
  struct Coded {
    std::string icode, id;
    int level;
  };
  std::vector<Coded> all;
  Db_Result r = select("SELECT ICODE,DISTR_ID,DISTR_LEVEL FROM " + physical("DS_DISTR_TBL"));
  for (r.first(); !r.eof(); r.next())
    all.push_back({r.value(0).text, r.value(1).text, std::atoi(r.value(2).text.c_str())});
  std::sort(all.begin(), all.end(), [](const Coded& a, const Coded& b) { return a.icode < b.icode; });
  std::string mid, root;
  std::vector<std::string> downline, everyone;
  long widest = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].level == 1 && root.empty()) root = all[i].id;
    if (all[i].level != 3) continue;
    std::size_t end = i + 1;
    while (end < all.size() && all[end].icode.compare(0, all[i].icode.size(), all[i].icode) == 0) ++end;
    if (static_cast<long>(end - i) > widest) {
      widest = static_cast<long>(end - i);
      mid = all[i].id;
      downline.clear();
      for (std::size_t k = i; k < end; ++k) downline.push_back(all[k].id);
    }
  }
  for (const Coded& c : all) everyone.push_back(c.id);
  ASSERT_FALSE(mid.empty());
  ASSERT_GE(widest, 20) << "a downline worth comparing";

  const std::vector<int> before = counts();
  c_distr_buffer_list list;
  ASSERT_EQ(Recalc_Distr_Month(kSession, mid, "7", kLogicFalse, &list), 0);
  EXPECT_EQ(expect_run_figures(list, downline, false), widest);
  ASSERT_EQ(Recalc_Distr_Month(kSession, root, "7", kLogicFalse, &list), 0);
  EXPECT_EQ(expect_run_figures(list, everyone, false), 3000);
  EXPECT_EQ(counts(), before);
}

}  // namespace
}  // namespace vdo

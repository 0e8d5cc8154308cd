// The small lookups of the network: the sales location in the cache, the
// station's branch, the padding of a typed distributor id, and the gate of
// the progress captions.
#include "distribution/network/branch_data.h"

#include <gtest/gtest.h>

#include <string>

#include "core/data_table.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/status.h"
#include "distribution/network/network_progress.h"
#include "distribution/network/network_queries.h"

namespace vdo {
namespace {

std::unique_ptr<O_Data_Table> locations() {
  auto table = std::make_unique<O_Data_Table>();
  for (const char* column : {"SL_LOC_ID", "ANAME", "BRANCH_ID", "FROM_DISTR_ID"})
    table->Add_Column(column, IS_TEXT, column);
  const char* rows[][4] = {{"01", "North", "B1", "01000000"}, {"02", "South", "B2", "02000000"}};
  for (const auto& row : rows) {
    const int r = table->Add_Empty_Row() - 1;  // the new count
    table->Set_Cell_AsText("SL_LOC_ID", r, row[0]);
    table->Set_Cell_AsText("ANAME", r, row[1]);
    table->Set_Cell_AsText("BRANCH_ID", r, row[2]);
    table->Set_Cell_AsText("FROM_DISTR_ID", r, row[3]);
  }
  return table;
}

TEST(Branch_Data, SalesLocationFromTheCache) {
  const auto cache = locations();
  O_Flds flds;
  EXPECT_EQ(Find_Sales_Location(cache.get(), "02", flds), 0);
  EXPECT_EQ(flds.AsText("ANAME"), "South");
  EXPECT_EQ(flds.AsText("BRANCH_ID"), "B2");
  O_Flds untouched;
  untouched.Add_Text_Fld("ANAME", "kept");
  EXPECT_EQ(Find_Sales_Location(cache.get(), "2", untouched), kErr_No_Data);
  EXPECT_EQ(untouched.AsText("ANAME"), "kept");
  EXPECT_EQ(Find_Sales_Location(nullptr, "01", untouched), kErr_No_Data);
}

class Target : public O_Branch_Data_Target {
 public:
  int Load_Parameters(const std::string&) override {
    ++loads;
    location = loaded_location;
    return status;
  }
  std::string Sales_Location_Id() override { return location; }
  const O_Data_Table* Sales_Locations_Cache() override { return cache.get(); }
  void Set_Branch_Id(const std::string& id) override { branch = id; }

  std::unique_ptr<O_Data_Table> cache = locations();
  std::string loaded_location, location, branch = "unset";
  int status = 0, loads = 0;
};

TEST(Branch_Data, TheBranchOfTheLoadedLocation) {
  struct Case {
    const char* location;  // what the parameters' load sets
    const char* branch;    // the branch afterwards
  };
  const Case cases[] = {{"01", "B1"}, {"02", "B2"}, {"09", "unset"}, {"0", "unset"}, {" ", "unset"}, {"-", "unset"}};
  for (const Case& c : cases) {
    Target target;
    target.loaded_location = c.location;
    EXPECT_EQ(Load_Branch_Data("S1", target), 0);
    EXPECT_EQ(target.loads, 1);
    EXPECT_EQ(target.branch, c.branch) << c.location;
  }
  Target failing;
  failing.status = -1059;
  failing.loaded_location = "01";
  EXPECT_EQ(Load_Branch_Data("S1", failing), -1059);
  EXPECT_EQ(failing.branch, "B1");
}

TEST(Branch_Data, PaddingATypedDistributorId) {
  struct Case {
    const char* typed;
    int location, id;
    const char* padded;
  };
  const Case cases[] = {
      {"0117", 2, 8, "01000017"},
      {"01123456789", 2, 8, "01123456789"},  // a longer rest is not cut
      {"01", 2, 8, "01000000"},
      {"7", 0, 4, "0007"},
      {"0117", 0, 0, "0117"},  // unknown dictionaries
  };
  for (const Case& c : cases) EXPECT_EQ(Pad_Distr_Id_Text(c.typed, c.location, c.id), c.padded) << c.typed;
}

TEST(Network_Progress, RowCaptionsAtMostFourASecond) {
  int ms = 0;
  const T_Clock_Source previous = Set_Clock_Source([&] {
    T_Clock_Time t{2024, 1, 31, 23, 59, 59, 0};
    t.Second += ms / 1000;
    t.Millisecond = ms % 1000;
    return t;
  });
  O_Progress_Gate gate;
  std::string due;
  for (ms = 0; ms < 1000; ms += 100) due += gate.Due() ? "1" : "0";
  EXPECT_EQ(due, "1001001001");
  // Rows 50 ms apart. Reading the clock at every third row only, a caption
  // is due at the first reading 250 ms or more after the last one.
  O_Progress_Gate every_row, every_third(3);
  std::string due_every, due_third;
  for (ms = 0; ms < 700; ms += 50) {
    due_every += every_row.Due() ? "1" : "0";
    due_third += every_third.Due() ? "1" : "0";
  }
  EXPECT_EQ(due_every, "10000100001000");
  EXPECT_EQ(due_third, "10000010000010");
  Set_Clock_Source(previous);
}

}  // namespace
}  // namespace vdo

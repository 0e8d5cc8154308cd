// Buffers found by id whatever order the ids are asked in: in id order,
// backwards, jumping, absent ids before, between and after the buffers,
// and a repeated id, whose every buffer is found.
#include "distribution/network/id_walk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vdo {
namespace {

// Buffers of the ids, in that order, and a walk over them.
class Walk_Fixture {
 public:
  explicit Walk_Fixture(const std::vector<std::string>& ids)
      : f_walk(make(ids), [this](std::size_t i) { return f_owned[i].get(); }) {}
  // How many buffers the walk finds for the id (each checked to be of it).
  int found(const std::string& id) {
    int count = 0;
    f_walk.Each(id, [&](C_Distr_Buffer& d) {
      EXPECT_EQ(d.Distr_Id.view(), id);
      ++count;
    });
    return count;
  }
  void restart() { f_walk.Restart(); }

 private:
  std::size_t make(const std::vector<std::string>& ids) {
    for (const std::string& id : ids) {
      f_owned.push_back(std::make_unique<C_Distr_Buffer>());
      f_owned.back()->Distr_Id = id;
    }
    return f_owned.size();
  }
  std::vector<std::unique_ptr<C_Distr_Buffer>> f_owned;
  O_Distr_Id_Walk f_walk;
};

TEST(Distr_Id_Walk, FindsEveryBufferOfAnIdInAnyOrder) {
  Walk_Fixture walk({"D07", "D01", "D03", "D05", "D03", "D11", "D09", "D13", "D15", "D02"});
  const std::vector<std::vector<std::string>> orders = {
      {"D01", "D02", "D03", "D05", "D07", "D09", "D11", "D13", "D15"},  // as grouping gives them
      {"D15", "D13", "D11", "D09", "D07", "D05", "D03", "D02", "D01"},  // backwards
      {"D05", "D15", "D01", "D13", "D03", "D11", "D02", "D09", "D07"},  // jumping
  };
  for (const auto& order : orders) {
    walk.restart();
    for (const std::string& id : order) EXPECT_EQ(walk.found(id), id == "D03" ? 2 : 1) << id;
  }
  walk.restart();
  for (const std::string id : {"A", "D04", "D10", "D99", "D01", "D00", "D15", "Z"})
    EXPECT_EQ(walk.found(id), id == "D01" || id == "D15" ? 1 : 0) << id;
}

// Ids longer than the eight bytes kept beside each buffer, sharing them, and
// ids with bytes above 127 (Arabic letters in cp1256) that sort after Latin.
TEST(Distr_Id_Walk, IdsSharingTheirFirstEightBytesAreToldApart) {
  Walk_Fixture walk(
      {"DISTR0000010", "DISTR0000002", "\xC7\xE1\xD3", "DISTR000001", "DISTR0000", "ZZ", "DISTR0000010", "DISTR00"});
  // In byte order, as the engines group them, with absent ids between.
  const std::vector<std::pair<std::string, int>> asked = {
      {"DISTR00", 1},     {"DISTR000", 0},     {"DISTR0000", 1},    {"DISTR00000", 0}, {"DISTR0000002", 1},
      {"DISTR000001", 1}, {"DISTR0000010", 2}, {"DISTR0000011", 0}, {"ZZ", 1},         {"\xC7\xE1\xD3", 1}};
  for (const auto& [id, count] : asked) EXPECT_EQ(walk.found(id), count) << id;
  walk.restart();
  for (auto it = asked.rbegin(); it != asked.rend(); ++it) EXPECT_EQ(walk.found(it->first), it->second) << it->first;
}

}  // namespace
}  // namespace vdo

// Record locations and row states.
#include "core/row_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace vdo {
namespace {

// The static count rises with each default construction and falls with each destruction, so a test
// can read from one number whether a buffer held elsewhere is still alive.
struct counted {
  static int live;
  counted() { ++live; }
  ~counted() { --live; }
};
int counted::live = 0;

// A new row state and one that went through init() differ: Changed starts as '1' but is '0' after
// init(). The setters move the other values away from their starting ones first, so the checks can
// tell a reset value from a kept one.
TEST(RowState, NewAndInit) {
  O_Row_Info info;
  EXPECT_EQ(info.Active(), '1');
  EXPECT_EQ(info.Changed(), '1');
  EXPECT_EQ(info.Exist(), '0');
  EXPECT_EQ(info.Deleted(), '0');
  EXPECT_EQ(info.Printed(), '1');
  EXPECT_EQ(info.marked(), '0');
  EXPECT_EQ(info.row_no(), 0);
  EXPECT_EQ(info.Color(), 0x1FFFFFFF);
  EXPECT_EQ(info.Row_Mode(), CONTROL_IS_UNKNOWN);
  EXPECT_EQ(info.Row_Key(), "");
  EXPECT_EQ(info.Location().row_no(), -1);

  info.SetBuffer(std::make_unique<counted>());
  info.SetPrinted('0');
  info.Setrow_no(4);
  info.Location().Setrow_no(7);
  info.Location().bookmark = {1, 2};
  info.Location().Flds().Add_Text_Fld("K", "v");
  info.SetExist('1');
  info.SetRow_Key("K1");
  EXPECT_EQ(counted::live, 1);
  info.init();
  EXPECT_EQ(counted::live, 0);  // the buffer is freed
  EXPECT_EQ(info.Buffer(), nullptr);
  EXPECT_EQ(info.Changed(), '0');
  EXPECT_EQ(info.Exist(), '0');
  EXPECT_EQ(info.Row_Key(), "");
  EXPECT_EQ(info.Printed(), '0');  // kept
  EXPECT_EQ(info.row_no(), 4);
  EXPECT_EQ(info.Location().row_no(), -1);
  EXPECT_TRUE(info.Location().bookmark.empty());
  EXPECT_EQ(info.Location().Flds().get_text("K"), "v");  // key fields stay
}

// The key is dropped on the step of Exist from '1' to '0', not by the value '0' itself, so a key
// set while Exist is already '0' survives another SetExist('0').
TEST(RowState, LeavingTheDatabaseDropsTheKey) {
  O_Row_Info info;
  info.SetExist('1');
  info.SetRow_Key("K");
  info.SetExist('1');
  EXPECT_EQ(info.Row_Key(), "K");
  info.SetExist('0');
  EXPECT_EQ(info.Row_Key(), "");
  info.SetRow_Key("K2");
  info.SetExist('0');  // already "0": nothing changes
  EXPECT_EQ(info.Row_Key(), "K2");

  O_Row_Info stored;
  stored.SetExist('1');
  stored.SetRow_Key("K");
  stored.SetColor(5);
  O_Row_Info fresh;
  fresh.SetDeleted('1');
  // Assign brings Exist '0' over a stored '1', so the key goes just as it does with SetExist('0').
  stored.Assign(fresh);
  EXPECT_EQ(stored.Exist(), '0');
  EXPECT_EQ(stored.Row_Key(), "");
  EXPECT_EQ(stored.Deleted(), '1');
  EXPECT_EQ(stored.Color(), 5);  // not copied
}

TEST(RowState, Lists) {
  {
    O_Rows_Info rows;
    for (int i = 0; i < 3; ++i) {
      auto info = std::make_unique<O_Row_Info>();
      info->SetBuffer(std::make_unique<counted>());
      rows.add(std::move(info));
    }
    // Delete hands ownership to the caller: the count falls to 2, but three buffers live until
    // taken leaves the block.
    std::unique_ptr<O_Row_Info> taken = rows.Delete(1);
    EXPECT_EQ(rows.count(), 2);
    EXPECT_EQ(counted::live, 3);  // the removed row state is alive
    EXPECT_THROW(rows.Delete(5), std::out_of_range);
    rows.Get_Row_Info(0)->SetExist('1');
    O_Rows_Info copy;
    copy.add(std::make_unique<O_Row_Info>());
    // Assign appends: copy already holds one row state, so 1 + 2 gives 3, and row 0 of the source
    // lands at index 1. The buffer is not copied with it.
    copy.Assign(rows);
    ASSERT_EQ(copy.count(), 3);
    EXPECT_EQ(copy.Get_Row_Info(1)->Exist(), '1');
    EXPECT_EQ(copy.Get_Row_Info(1)->Buffer(), nullptr);
  }
  EXPECT_EQ(counted::live, 0);  // the list freed its row states and they their buffers

  o_rec_location_list locations;
  locations.add(std::make_unique<O_Rec_Location>());
  locations.add(std::make_unique<O_Rec_Location>());
  // With two items the valid indexes are 0 and 1. Delete_free ignores others, where
  // O_Rows_Info::Delete throws.
  locations.Delete_free(-1);
  locations.Delete_free(2);
  EXPECT_EQ(locations.count(), 2);
  // The pointer stays valid while the item moves from index 1 to 0, because only the first item is
  // freed.
  O_Rec_Location* second = locations.get_item(1);
  locations.Delete_free(0);
  EXPECT_EQ(locations.count(), 1);
  EXPECT_EQ(locations.get_item(0), second);
}

}  // namespace
}  // namespace vdo

// Design-time menus: tree editing, the radio rule, reading nested items and
// finding a data module's menu by id and sub-menu id.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "modules/dll_module.h"
#include "modules/menus.h"

namespace vdo {
namespace {

// A tree of menu entries is edited by hand, then a module is created from JSON text and its menus
// are looked up. An entry owns its sons, and Add hands back a plain pointer through which the
// tests go on working with the son. The thrown helper turns a list error into its message for
// comparison. The module of the last test is freed by its fixture, so this happens even when an
// assertion ends the test early.
std::string thrown(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::logic_error& e) {
    return e.what();
  }
  // Empty text means that nothing was thrown. An exception that is not a logic_error is not caught
  // here and leaves the helper.
  return "";
}

TEST(Menu_Item, ListErrorsAndSwap) {
  O_OrvaneMenuItem item;
  EXPECT_EQ(item.Count(), 0);
  EXPECT_EQ(item.IndexOf(&item), -1);
  EXPECT_EQ(thrown([&] { item.GetItem(0); }), "Index Error");
  EXPECT_EQ(thrown([&] { item.Delete(0); }), "Index Error");
  O_OrvaneMenuItem stranger;
  EXPECT_EQ(thrown([&] { item.Remove(&stranger); }), "Menu ITem Not Found");

  // With 400 entries index 300 exists, so the swap refused below is due to the limit of 255 and
  // not to a missing entry.
  for (int i = 0; i < 400; ++i) item.Add(std::make_unique<O_OrvaneMenuItem>())->Id = std::to_string(i);
  EXPECT_FALSE(item.Swap(300, 1)) << "above 255";
  EXPECT_FALSE(item.Swap(3, 3));
  EXPECT_FALSE(item.Swap(-1, 3));
  EXPECT_TRUE(item.Swap(1, 255));
  EXPECT_EQ(item.GetItem(1)->Id, "255");
  EXPECT_EQ(item.GetItem(255)->Id, "1");

  // Delete takes the entry out of the tree without destroying it: the caller becomes its owner and
  // its parent is cleared.
  std::unique_ptr<O_OrvaneMenuItem> taken = item.Delete(0);
  EXPECT_EQ(taken->Parent(), nullptr);
  EXPECT_EQ(item.Count(), 399);
}

TEST(Menu_Item, CheckingARadioEntryUnchecksItsGroupUnderTheSameFather) {
  O_OrvaneMenu menu;
  O_OrvaneMenuItem& root = menu.Items();
  EXPECT_EQ(root.Menu(), &menu);
  const auto radio = [](O_OrvaneMenuItem& father, int group) {
    O_OrvaneMenuItem* item = father.Add(std::make_unique<O_OrvaneMenuItem>());
    // Group and radio flag are set before the check mark, so it is SetChecked that has to uncheck
    // the rest of the group.
    item->SetGroupIndex(static_cast<std::uint8_t>(group));
    item->SetRadioItem(true);
    item->SetChecked(true);
    return item;
  };
  O_OrvaneMenuItem* a = radio(root, 1);
  O_OrvaneMenuItem* other_group = radio(root, 2);
  O_OrvaneMenuItem* sub = root.Add(std::make_unique<O_OrvaneMenuItem>());
  O_OrvaneMenuItem* other_father = radio(*sub, 1);
  // Of the earlier entries only a shares both the father and group 1 with b. The others differ in
  // the group or in the father and keep their marks.
  O_OrvaneMenuItem* b = radio(root, 1);
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(b->Checked());
  EXPECT_TRUE(other_group->Checked());
  EXPECT_TRUE(other_father->Checked());

  O_OrvaneMenuItem* plain = root.Add(std::make_unique<O_OrvaneMenuItem>());
  plain->SetGroupIndex(1);
  plain->SetChecked(true);
  EXPECT_TRUE(b->Checked()) << "a checked entry that is no radio entry leaves the group alone";
  plain->SetRadioItem(true);
  EXPECT_FALSE(b->Checked()) << "making a checked entry a radio entry does not";
}

class Menu_Lookup : public ::testing::Test {
 protected:
  void TearDown() override { Free_DLL_Module(module_); }
  TDLLModule* module_ = nullptr;
};

TEST_F(Menu_Lookup, SubMenuIdSkipsOtherSubMenusAndBlankModuleIdsAreStamped) {
  std::string error;
  // Main and Ship share the id 1 and differ in sub-menu id. Neither names a module, so they take
  // SA from the module, while Foreign keeps GL.
  module_ = Create_DLL_Module("menus.json", R"({"Module_Id": "SA", "Components": [
      {"Class": "O_OrvaneMenu", "Name": "Main", "Id": "1", "Items": [
        {"Name": "File", "ACaption": "ملف", "LCaption": "File", "ShortCut": 16467, "Items": [
          {"Name": "Open", "Form_id": "F_OPEN", "Access_Type": "READ_WRITE_ACCESS", "InBar": "1"},
          {"Name": "Sep", "LCaption": "-"}]},
        {"Name": "Help", "Visible": false}]},
      {"Class": "O_OrvaneMenu", "Name": "Ship", "Id": "1", "sub_menu_id": "DS_SHIP"},
      {"Class": "O_OrvaneMenu", "Name": "Foreign", "Id": "2", "module_id": "GL"}]})",
                              error);
  ASSERT_NE(module_, nullptr) << error;

  O_OrvaneMenu* main = module_->Get_Menu_By_id("1", "");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->Name(), "Main") << "no sub-menu id: the first menu of the id";
  EXPECT_EQ(main->module_id, "SA") << "stamped";
  O_OrvaneMenu* ship = module_->Get_Menu_By_id("1", "DS_SHIP");
  ASSERT_NE(ship, nullptr);
  EXPECT_EQ(ship->Name(), "Ship") << "the main menu of another sub-menu id is skipped";
  // A sub-menu id that no menu has gives null; the search does not fall back to the first menu
  // with that id.
  EXPECT_EQ(module_->Get_Menu_By_id("1", "NONE"), nullptr);
  // The module id is SA, so the lower-case "sa" shows that case does not count in this lookup.
  EXPECT_EQ(module_->Get_Menu_By_id("sa", ""), main) << "the module id answers too";
  EXPECT_EQ(module_->Get_Menu_By_id("2", ""), nullptr) << "a menu of another module is skipped";

  O_OrvaneMenu* with_items = main;
  const O_OrvaneMenuItem& root = with_items->Items();
  ASSERT_EQ(root.Count(), 2);
  const O_OrvaneMenuItem* file = root.GetItem(0);
  EXPECT_EQ(file->ShortCut, 16467);
  ASSERT_EQ(file->Count(), 2);
  EXPECT_EQ(file->GetItem(0)->Form_id, "F_OPEN");
  EXPECT_EQ(file->GetItem(0)->Access_Type, READ_WRITE_ACCESS);
  EXPECT_EQ(file->GetItem(0)->InBar, '1');
  EXPECT_EQ(file->GetItem(0)->Parent(), file);
  EXPECT_EQ(file->GetItem(1)->Name, "Sep");
  EXPECT_FALSE(root.GetItem(1)->Visible);
}

}  // namespace
}  // namespace vdo

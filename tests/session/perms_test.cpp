// Permission sets: the text forms per access type, the change event, and
// the per-menu and per-module lists with their union merge.
#include "session/perms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vdo {
namespace {

// The text goes through Setastext, so callers may pass letters or a text of digits such as
// "110001", which is then read by the layout of the access type.
std::unique_ptr<O_Perms> set_of(T_Access_Type access_type, const std::string& letters) {
  auto perms = O_Perms::CreateNormal(access_type);
  perms->Setastext(letters);
  return perms;
}

TEST(Perms_Test, TextWritesPerAccessType) {
  struct Row {
    const char* name;
    T_Access_Type access_type;
    const char* before;  // letters the set holds first
    const char* text;    // written to astext
    const char* after;   // astext read back
    bool old_format;
  };
  // Texts with a 0 or 1 are read by position, and characters above '0' set the permission. The
  // report layout is V, P, C, A, so "1101" sets V, P and A and clears C. Kinds without a position
  // keep their value, such as V in the read-write layout. The literal "\xC7" "0" is split because
  // the hex escape would otherwise take in the 0; the byte must be compared as unsigned to come
  // after '0'.
  const std::vector<Row> rows = {
      {"letters in any case", READ_WRITE_ACCESS, "", "iuV", "IUV", false},
      {"letters replace the set", ALL_ACCESS, "DPC", "a", "A", false},
      {"unknown letters clear", READ_WRITE_ACCESS, "IU", "xyz", "", false},
      {"report layout keeps add update delete", REPORT_ACCESS, "IUDC", "1101", "IUDVPA", true},
      {"all layout, short text clears the rest", ALL_ACCESS, "IUDVPAC", "11", "IUV", true},
      {"read-write layout", READ_WRITE_ACCESS, "V", "10011", "IVPA", true},
      {"security layout is read-write's", SECURITY_ACCESS, "", "01101", "UDA", true},
      {"process layout: access only", PROCESS_ACCESS, "IV", "1", "IVA", true},
      {"no access changes nothing", NO_ACCESS, "IV", "111111", "IV", true},
      {"letters with a 1 read positionally", READ_WRITE_ACCESS, "", "I1", "IU", true},
      {"blank and characters before 0 clear", REPORT_ACCESS, "VPCA", "1 /1", "VA", true},
      {"a byte above 0x7F sorts after 0", PROCESS_ACCESS, "", "\xC7" "0", "A", true},
  };
  for (const Row& r : rows) {
    auto perms = set_of(r.access_type, r.before);
    perms->Setastext(r.text);
    // The letters come back in the fixed order I, U, D, V, P, A, C and in capitals, whatever was
    // written.
    EXPECT_EQ(perms->astext(), r.after) << r.name;
    EXPECT_EQ(perms->old_format(), r.old_format) << r.name;
    EXPECT_EQ(perms->Access_Type(), r.access_type) << r.name;
  }
}

TEST(Perms_Test, MadeSetsAndSingleKinds) {
  EXPECT_EQ(O_Perms::CreateInput()->astext(), "IUDP");
  EXPECT_EQ(O_Perms::CreateInput()->Access_Type(), READ_WRITE_ACCESS);
  EXPECT_EQ(O_Perms::CreateOutput()->astext(), "VPAC");
  // The access type passed in does not survive: a super set has all seven letters and ALL_ACCESS.
  auto super = O_Perms::CreateSuper(REPORT_ACCESS);
  EXPECT_EQ(super->astext(), "IUDVPAC");
  EXPECT_EQ(super->Access_Type(), ALL_ACCESS);

  O_Perms perms;
  EXPECT_EQ(perms.Has_One_True(), kLogicFalse);
  perms.Put(ptVOID_PERM, kLogicTrue);
  EXPECT_EQ(perms.Get_Logic(ptVOID_PERM), kLogicTrue);
  EXPECT_EQ(perms.Has_One_True(), kLogicFalse) << "the void kind has no letter";
  EXPECT_EQ(perms.astext(), "");
  // 9 is outside the known kinds: putting it must change nothing, and reading it gives false.
  perms.Put(static_cast<T_Perm_Type>(9), kLogicTrue);
  EXPECT_EQ(perms.Get_Logic(static_cast<T_Perm_Type>(9)), kLogicFalse);
  perms.Put(ptPRN_PERM, kLogicTrue);
  EXPECT_EQ(perms.Has_One_True(), kLogicTrue);
  perms.Put(ptPRN_PERM, 'x');
  EXPECT_EQ(perms.Get_Logic(ptPRN_PERM), kLogicFalse);
}

TEST(Perms_Test, AssignDropsTheVoidKindAndChangesNotify) {
  auto source = set_of(ALL_ACCESS, "110001");
  source->Put(ptVOID_PERM, kLogicTrue);
  O_Perms target;
  int changes = 0;
  // The handler gets the set that changed. Assign replaces the type, the letters and the format
  // but notifies once, after which the count is 1.
  target.Setchange_event([&](O_Perms* sender) {
    EXPECT_EQ(sender, &target);
    ++changes;
  });
  target.Assign(*source);
  EXPECT_EQ(target.Access_Type(), ALL_ACCESS);
  EXPECT_EQ(target.astext(), "IUA");
  EXPECT_EQ(target.Get_Logic(ptVOID_PERM), kLogicFalse);
  EXPECT_TRUE(target.old_format());
  EXPECT_EQ(changes, 1);

  target.SetAccess_Type(ALL_ACCESS);  // the same: no change
  EXPECT_EQ(changes, 1);
  // A real change of type notifies and also drops the old-format mark, since the text that was
  // read by position belonged to the former type.
  target.SetAccess_Type(REPORT_ACCESS);
  EXPECT_FALSE(target.old_format());
  target.Clear();
  EXPECT_EQ(changes, 2) << "Clear does not notify";
  // The union takes only the letters: C arrives, but the type stays REPORT_ACCESS although the
  // source has NO_ACCESS.
  target.Add_Or(*set_of(NO_ACCESS, "C"));
  EXPECT_EQ(target.astext(), "C");
  EXPECT_EQ(target.Access_Type(), REPORT_ACCESS);
  EXPECT_EQ(changes, 3);

  O_Flds flds;
  flds.Add_Text_Fld("ACCESSTYPE", "QUERYREPORT");
  flds.Add_Text_Fld("PERMISSION", "1101");
  // Despite the name the row replaces the set: the C held before is gone, and "1101" in the report
  // layout gives V, P and A.
  target.Add_perm_from_flds(flds);
  EXPECT_EQ(target.astext(), "VPA") << "read on a fresh set of that access type";
  EXPECT_EQ(target.Access_Type(), REPORT_ACCESS);
}

TEST(Perms_Test, MenuListsReplaceByIdAndMergeByUnion) {
  O_main_Menu_Perm mine;
  O_Flds row;
  row.Add_Text_Fld("ACCESSTYPE", "READWRITE");
  row.Add_Text_Fld("MENU_ID", "Sales");
  row.Add_Text_Fld("PERMISSION", "IV");
  mine.Add_perm_from_flds(row);
  auto other = std::make_unique<O_Menu_Item_Perm>(REPORT_ACCESS);
  other->Setmenu_Id(" M2 ");
  other->Perm().Setastext("P");
  // Add takes over the entry, so the local pointer is empty from here on.
  mine.Add(std::move(other));
  ASSERT_EQ(mine.count(), 2);

  // An id differing only in case and blanks replaces the entry.
  auto replacing = std::make_unique<O_Menu_Item_Perm>(READ_WRITE_ACCESS);
  replacing->Setmenu_Id("m2");
  replacing->Perm().Setastext("D");
  // Add with a known id swaps the whole entry, so M2 ends with D alone and not with P and D.
  // Joining letters is left to merge_perm_from.
  mine.Add(std::move(replacing));
  ASSERT_EQ(mine.count(), 2);
  EXPECT_EQ(mine.Get(" M2")->Perm().astext(), "D");

  O_main_Menu_Perm group;
  auto sales = std::make_unique<O_Menu_Item_Perm>(ALL_ACCESS);
  sales->Setmenu_Id("SALES");
  sales->Perm().Setastext("UP");
  group.Add(std::move(sales));
  auto only_group = std::make_unique<O_Menu_Item_Perm>(PROCESS_ACCESS);
  only_group->Setmenu_Id("M3");
  only_group->Perm().Setastext("A");
  group.Add(std::move(only_group));

  // Sales joins IV with UP to IUVP, matched in spite of the different case. M3 is new to the list
  // and comes in with its own type, which raises the count from 2 to 3.
  mine.merge_perm_from(group);
  ASSERT_EQ(mine.count(), 3);
  EXPECT_EQ(mine.Get("sales")->Perm().astext(), "IUVP");
  EXPECT_EQ(mine.Get("sales")->Perm().Access_Type(), READ_WRITE_ACCESS) << "an existing entry keeps its type";
  EXPECT_EQ(mine.Get("M3")->Perm().astext(), "A");
  EXPECT_EQ(mine.Get("M3")->Perm().Access_Type(), PROCESS_ACCESS);
  EXPECT_EQ(mine.Get("M4"), nullptr);

  O_Main_Menu_Perm_list modules;
  auto ds = std::make_unique<O_main_Menu_Perm>();
  ds->SetModule_Id("DS");
  // The address is taken before the move empties the unique pointer, so that the lookup can be
  // compared with the very same object.
  O_main_Menu_Perm* ds_list = ds.get();
  modules.add(std::move(ds));
  EXPECT_EQ(modules.Get_by_module_id(" ds "), ds_list);
  EXPECT_EQ(modules.Get_by_module_id("GL"), nullptr);
}

}  // namespace
}  // namespace vdo

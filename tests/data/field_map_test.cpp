// The field map and the screen-attribute registries: lookups by dictionary
// and table ignoring case, registration of a data module's pairs, and the
// screen, extra-data and close-level registries.
#include "data/field_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/table_info.h"

namespace vdo {
namespace {

// Takes the items registered by a test out of the global list again.
class Field_Map_Test : public ::testing::Test {
 protected:
  // The list is global and may already hold items, so the count taken here marks where this test's
  // own items begin.
  void SetUp() override { before_ = Map_Fld_Items().count(); }
  // Runs after the test body, when its local collections are already gone. Deleting from the last
  // index down to before_ relies on registration appending, and leaves earlier items in place.
  void TearDown() override {
    while (Map_Fld_Items().count() > before_) Map_Fld_Items().delete_free(Map_Fld_Items().count() - 1);
  }
  // Sets the table by name only, with no O_Table_Info behind it, so the lookups below have just
  // the three texts to go by.
  static void pair(O_Map_Fld_Collection& collection, const std::string& dict, const std::string& table,
                   const std::string& column) {
    O_Map_fld_Item* item = collection.Map_Fld_List().Add();
    item->SetDict_Id(dict);
    item->SetTable_Info_Name(table);
    item->SetFld_Name(column);
  }
  int before_ = 0;
};

TEST_F(Field_Map_Test, ColumnOfADictionaryInATable) {
  O_Map_Fld_Collection cash;
  pair(cash, "FM_DOCTYPE", "FM_TRANS_TBL", "doc_type");
  pair(cash, "FM_DOCTYPE", "FM_BANK_TRANS_TBL", "DOC_TYPE");
  Register_Map_Fld_Collection(cash);
  // Registered twice: every pair twice, the first still answers.
  O_Map_Fld_Collection again;
  // Same dictionary and table as the first pair of cash but another column; since it is registered
  // last, OTHER_COL must never be the answer.
  pair(again, "FM_DOCTYPE", "FM_TRANS_TBL", "OTHER_COL");
  Register_Map_Fld_Collection(cash);
  Register_Map_Fld_Collection(again);
  // Duplicates are kept, not merged: cash adds 2, cash again 2, and again 1, which makes 5.
  EXPECT_EQ(Map_Fld_Items().count(), before_ + 5);

  struct Row {
    const char* name;
    std::string dict, table, default_name, expected;
  };
  const std::vector<Row> rows = {
      {"mapped pair, table in lower case", "FM_DOCTYPE", "fm_trans_tbl", "CODE", "DOC_TYPE"},
      {"second table", "fm_doctype", "FM_BANK_TRANS_TBL", "CODE", "DOC_TYPE"},
      {"other table: the default", "FM_DOCTYPE", "FM_OTHER_TBL", "code", "CODE"},
      {"no pair and no default", "FM_NONE", "FM_TRANS_TBL", "", ""},
  };
  // The answer comes back in upper case whether it was mapped or defaulted: the stored "doc_type"
  // gives DOC_TYPE, the default "code" gives CODE.
  for (const Row& r : rows) EXPECT_EQ(Get_Map_Fld_Name(r.dict, r.table, r.default_name), r.expected) << r.name;
}

TEST_F(Field_Map_Test, ItemsAndTheirCopies) {
  O_Map_Fld_Collection collection;
  EXPECT_EQ(collection.Map_Fld_List().GetOwner(), &collection);
  O_Map_fld_Item* item = collection.Map_Fld_List().Add();
  EXPECT_EQ(item->Table_Info(), nullptr);
  EXPECT_EQ(item->Fld_Name(), "");
  item->SetDict_Id("CC");
  item->SetFld_Name("C_C_ID");
  O_Table_Info* info = Create_Table_Info("FM_DETAILS_TBL");
  item->SetTable_Info(info);
  // Setting the table info also fills in the name, which was never set by hand here.
  EXPECT_EQ(item->Table_Info_Name(), "FM_DETAILS_TBL");
  item->SetTable_Info(nullptr);  // changes nothing
  EXPECT_EQ(item->Table_Info(), info);
  EXPECT_EQ(item->GetDisplayName(), "CC C_C_ID");
  std::unique_ptr<O_Map_fld_Item> copy = item->Copy_Class();
  EXPECT_EQ(copy->Dict_Id(), "CC");
  EXPECT_EQ(copy->Fld_Name(), "C_C_ID");
  // The copy points to the same O_Table_Info, not to a duplicate of it.
  EXPECT_EQ(copy->Table_Info(), info);
  EXPECT_EQ(copy->Table_Info_Name(), "FM_DETAILS_TBL");
  // The test frees the info itself, once; item and copy still hold the pointer, so neither may be
  // asked for it from here on.
  Free_Table_Info(info);
}

TEST(Screen_Registries_Test, NamesAreKeptOnceIgnoringCase) {
  Add_Ctrl_Attr_Form("FM_B_ITEM");
  Add_Ctrl_Attr_Form("fm_b_item");
  // std::count compares exactly, so this also shows that the name is stored in upper case.
  EXPECT_EQ(std::count(Ctrl_Attr_Forms().begin(), Ctrl_Attr_Forms().end(), "FM_B_ITEM"), 1);
  EXPECT_EQ(Is_Ctrl_Attr_Form("fm_b_item"), kLogicTrue);
  EXPECT_EQ(Is_Ctrl_Attr_Form("FM_B_ITEM"), kLogicTrue);
  // Each registry answers for itself: a name added to the control attributes is unknown to the
  // form attributes.
  EXPECT_EQ(Is_Form_Attr_Form("FM_B_ITEM"), kLogicFalse);
  Add_Form_Attr_Form("fm_t_inv");
  // Looking at back() works only if the name is new to the list and is appended.
  EXPECT_EQ(Form_Attr_Forms().back(), "FM_T_INV");
  Add_Ctrl_Security_Form("FM_S_X");
  EXPECT_EQ(Is_Ctrl_Security_Form("fm_s_x"), kLogicTrue);
  Add_Extra_Data_Obj("fm_dict");
  EXPECT_EQ(Has_Extra_Data("FM_DICT"), kLogicTrue);
  EXPECT_EQ(Has_Extra_Data("FM_OTHER"), kLogicFalse);
}

// No fixture undoes these additions, so the levels stay for the rest of the process; another test
// reusing a name would meet the level set here.
TEST(Screen_Registries_Test, FirstCloseLevelStays) {
  Add_Close_Level_Dict("fm_gl_voucher", 3);
  Add_Close_Level_Dict("FM_GL_VOUCHER", 5);
  EXPECT_EQ(Get_Close_Level("FM_GL_VOUCHER"), 3);
  EXPECT_EQ(Is_Close_Level_Dict("fm_gl_voucher"), kLogicTrue);
  EXPECT_EQ(Get_Close_Level("FM_NO_LEVEL"), 0);
  EXPECT_EQ(Is_Close_Level_Dict("FM_NO_LEVEL"), kLogicFalse);
  Add_Close_Level_Dict("FM_NEGATIVE", -2);
  // A level of -2 reads back as 0, the same answer as for a dictionary that was never added.
  EXPECT_EQ(Get_Close_Level("FM_NEGATIVE"), 0);
}

}  // namespace
}  // namespace vdo

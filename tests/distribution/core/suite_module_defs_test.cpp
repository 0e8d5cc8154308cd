// The suite's other module definitions as the program makes them: a module
// without borrowed entries has its message set alone; the stock module's
// dictionaries and messages, registered, read back as the screens use them.
#include "distribution/core/suite_module_defs.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/codec.h"
#include "data/dict.h"
#include "data/dict_list.h"
#include "session/messages.h"
#include "stock_db_fixture.h"

namespace vdo {
namespace {

TEST(Suite_Module_Defs, AModuleWithoutEntriesHasItsMessageSetAlone) {
  const nlohmann::json gl = nlohmann::json::parse(Suite_Module_Definition("GL", "GL_Messages", 0));
  EXPECT_EQ(gl["Module_Id"], "GL");
  ASSERT_EQ(gl["Components"].size(), 1u);
  EXPECT_EQ(gl["Components"][0]["Name"], "GL_Messages");
  EXPECT_EQ(gl["Components"][0]["Offset"], 0);
  EXPECT_TRUE(gl["Components"][0]["Strings"].empty());
}

TEST(Suite_Module_Defs, TheStockDictionariesAndMessages) {
  testing_distr::Register_Stock_Module();
  struct Case {
    const char* id;
    const char* keys;
    const char* master;
    const char* search;
  };
  const Case cases[] = {
      {"ST_ITEM", "ITEM_ID", "ST_ITEM_TBL", "S_ST_ITEM"},
      {"ST_GROUP", "IT_GRP_ID", "ST_GROUP_TBL", "S_ST_ITEM_GROUP"},
      {"ST_STORE", "STORE_ID", "ST_STORES_TBL", "S_ST_STORE"},
      {"ST_OUT_SAL_VOU_ID", "TRANS_TYPE;VOU_ID", "ST_TRANS_HEADERS_TBL", "S_ST_VOUCH"},
      {"ST_IN_SAL_VOU_ID", "TRANS_TYPE;VOU_ID", "ST_TRANS_HEADERS_TBL", "S_ST_VOUCH"},
  };
  for (const Case& c : cases) {
    O_Dict* dict = Get_Module_Dict_List().Get_By_Id(c.id);
    ASSERT_NE(dict, nullptr) << c.id;
    EXPECT_EQ(dict->Module_Id, "ST") << c.id;
    EXPECT_EQ(dict->Fld_Names_Arab(), c.keys) << c.id;
    EXPECT_EQ(dict->master_Table_Info_Name(), c.master) << c.id;
    EXPECT_EQ(dict->Search_id, c.search) << c.id;
  }
  for (const char* id : {"ST_BATCH", "ST_PACKING", "ST_LOC", "ST_QTY", "ST_QTY2", "ST_COST", "ST_BAR_CODE",
                         "ST_GL_DISTR_GRP", "ST_TRANS_DETAIL"})
    EXPECT_NE(Get_Module_Dict_List().Get_By_Id(id), nullptr) << id;
  EXPECT_EQ(Get_Module_Dict_List().Get_By_Id("ST_ITEM")->Form_id, "B_SA_ST_ITEM");
  O_Dict* sales = Get_Module_Dict_List().Get_By_Id("ST_OUT_SAL_VOU_ID");
  EXPECT_EQ(sales->Init_Value().AsText(), "SL_IS_SLO_O");
  EXPECT_EQ(sales->Format().Length(), 8);
  EXPECT_EQ(sales->Auto_Number(), kLogicTrue);
  EXPECT_EQ(Get_Module_Dict_List().Get_By_Id("ST_IN_SAL_VOU_ID")->Init_Value().AsText(), "SL_RC_SLI_I");
  EXPECT_EQ(Get_Module_Dict_List().Get_By_Id("ST_COST")->Format().Dec(), 3);

  struct Message {
    int number;
    const char* first;  // UTF-8
    const char* second;
  };
  const Message messages[] = {
      {1003, "هذا الصنف ليس من الأصناف المركبة", "This is not an Item Set"},
      {1004, "يجب أن لا يكون الصنف من الأصناف المركبة", "Item should not be an Item Set"},
      {1033, "يجب إدخال كميات الاصناف ... برجاء المراجعة", "Item Qty Must Not Equal Zero .. Please Check."},
      {1035, "رقم العبوة ليست لهذا الصنف", "Item Packing No. Not For This Item"},
  };
  for (const Message& m : messages) {
    EXPECT_EQ(Get_Message_AText(m.number), Utf8_To_Cp1256(m.first)) << m.number;
    EXPECT_EQ(Get_Message_LText(m.number), m.second) << m.number;
  }
}

}  // namespace
}  // namespace vdo

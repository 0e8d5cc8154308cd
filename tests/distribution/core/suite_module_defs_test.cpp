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
#include "gl_chart.h"
#include "stock_db_fixture.h"

namespace vdo {
namespace {

// Checks module definitions in two forms: as the JSON text that Suite_Module_Definition returns,
// and as the dictionaries and messages that can be looked up once a module is registered. The
// registering tests first call their Register function, because the dictionary list and the
// message texts are shared, program-wide state that the lookups read. Each then walks a table of
// expected values and checks by hand the few properties that only some dictionaries have.
TEST(Suite_Module_Defs, AModuleWithoutEntriesHasItsMessageSetAlone) {
  const nlohmann::json fa = nlohmann::json::parse(Suite_Module_Definition("FA", "FA_Messages", 100));
  EXPECT_EQ(fa["Module_Id"], "FA");
  // The size is asserted before element 0 is read, so a definition without components stops the
  // test here.
  ASSERT_EQ(fa["Components"].size(), 1u);
  EXPECT_EQ(fa["Components"][0]["Name"], "FA_Messages");
  // The number passed as the third argument comes back unchanged as the message set's offset.
  EXPECT_EQ(fa["Components"][0]["Offset"], 100);
  EXPECT_TRUE(fa["Components"][0]["Strings"].empty());
}

TEST(Suite_Module_Defs, TheStockDictionariesAndMessages) {
  testing_distr::Register_Stock_Module();
  struct Case {
    const char* id;
    const char* keys;
    const char* master;
    const char* search;
  };
  // A key of several columns is one text joined by semicolons. Both sales dictionaries share
  // table, key and search, so TRANS_TYPE is what keeps their vouchers apart.
  const Case cases[] = {
      {"ST_ITEM", "ITEM_ID", "ST_ITEM_TBL", "S_ST_ITEM"},
      {"ST_GROUP", "IT_GRP_ID", "ST_GROUP_TBL", "S_ST_ITEM_GROUP"},
      {"ST_STORE", "STORE_ID", "ST_STORES_TBL", "S_ST_STORE"},
      {"ST_OUT_SAL_VOU_ID", "TRANS_TYPE;VOU_ID", "ST_TRANS_HEADERS_TBL", "S_ST_VOUCH"},
      {"ST_IN_SAL_VOU_ID", "TRANS_TYPE;VOU_ID", "ST_TRANS_HEADERS_TBL", "S_ST_VOUCH"},
  };
  for (const Case& c : cases) {
    // The pointer is null for an unknown id, so it is asserted before the properties are read.
    O_Dict* dict = Get_Module_Dict_List().Get_By_Id(c.id);
    ASSERT_NE(dict, nullptr) << c.id;
    EXPECT_EQ(dict->Module_Id, "ST") << c.id;
    EXPECT_EQ(dict->Fld_Names_Arab(), c.keys) << c.id;
    EXPECT_EQ(dict->master_Table_Info_Name(), c.master) << c.id;
    EXPECT_EQ(dict->Search_id, c.search) << c.id;
  }
  // For these ids only the presence in the list is checked, not their keys or tables.
  for (const char* id : {"ST_BATCH", "ST_PACKING", "ST_LOC", "ST_QTY", "ST_QTY2", "ST_COST", "ST_BAR_CODE",
                         "ST_GL_DISTR_GRP", "ST_TRANS_DETAIL"})
    EXPECT_NE(Get_Module_Dict_List().Get_By_Id(id), nullptr) << id;
  EXPECT_EQ(Get_Module_Dict_List().Get_By_Id("ST_ITEM")->Form_id, "B_SA_ST_ITEM");
  O_Dict* sales = Get_Module_Dict_List().Get_By_Id("ST_OUT_SAL_VOU_ID");
  // The initial value is the transaction type that a voucher takes on when it is given this
  // dictionary: SL_IS_SLO_O for sales out, and SL_RC_SLI_I for the one coming in.
  EXPECT_EQ(sales->Init_Value().AsText(), "SL_IS_SLO_O");
  // Length 8 together with automatic numbering gives voucher numbers such as 00000001.
  EXPECT_EQ(sales->Format().Length(), 8);
  EXPECT_EQ(sales->Auto_Number(), kLogicTrue);
  EXPECT_EQ(Get_Module_Dict_List().Get_By_Id("ST_IN_SAL_VOU_ID")->Init_Value().AsText(), "SL_RC_SLI_I");
  // Three decimals is the precision to which a voucher row's new cost is rounded, for example
  // 1.2345 to 1.235; changing it here changes stored costs.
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
    // The first text is kept in code page 1256, so the UTF-8 literal is converted before
    // comparing; without that the bytes would differ even for equal wording. The second text is
    // compared as it stands.
    EXPECT_EQ(Get_Message_AText(m.number), Utf8_To_Cp1256(m.first)) << m.number;
    EXPECT_EQ(Get_Message_LText(m.number), m.second) << m.number;
  }
}

TEST(Suite_Module_Defs, TheLedgerReceivablesAndPayablesDictionariesAndMessages) {
  testing_distr::Register_Ledger_Modules();
  struct Case {
    const char* id;
    const char* module;
    const char* key;
    const char* master;
    const char* search;
    int levels;
  };
  // An empty search means that the dictionary names no search of its own. Only ACC and
  // AR_SALESAREA have more than one level, so the level count here separates tree-shaped codes
  // from flat ones.
  const Case cases[] = {
      {"ACC", "GL", "GL_AC_ID", "ACC_TABLE", "S_GL_AC", 4},
      {"ID", "GL", "ID_ID", "WHEEL_NO_TBL", "S_GL_ID", 1},
      {"CURR", "GL", "CURR_ID", "CURR_TBL", "", 1},
      {"CC", "GL", "CC_ID", "CC_TABLE", "", 1},
      {"PRJ", "GL", "PRJ_ID", "PRJ_TABLE", "", 1},
      {"BRANCH", "GL", "BRANCH_ID", "BRANCH_TBL", "", 1},
      {"AR_ACC", "AR", "AR_AC_ID", "AR_AC_TBL", "", 1},
      {"AR_GROUP", "AR", "GROUP_ID", "AR_GROUP_TBL", "", 1},
      {"AR_SALESAREA", "AR", "AREA_ID", "SALES_AREA_TBL", "S_AR_SALESAREA", 2},
      {"AR_SALESMAN", "AR", "SM_ID", "SALESMEN_TBL", "", 1},
      {"AP_ACC", "AP", "AP_AC_ID", "AP_AC_TBL", "", 1},
  };
  for (const Case& c : cases) {
    // The dictionaries of all three modules sit in one list and are found by id alone, so an id
    // has to be unique across modules; Module_Id tells which one it came from.
    O_Dict* dict = Get_Module_Dict_List().Get_By_Id(c.id);
    ASSERT_NE(dict, nullptr) << c.id;
    EXPECT_EQ(dict->Module_Id, c.module) << c.id;
    EXPECT_EQ(dict->Fld_Names_Arab(), c.key) << c.id;
    EXPECT_EQ(dict->master_Table_Info_Name(), c.master) << c.id;
    EXPECT_EQ(dict->Search_id, c.search) << c.id;
    EXPECT_EQ(dict->Format().Max_levels(), c.levels) << c.id;
  }
  EXPECT_EQ(Get_Module_Dict_List().Get_By_Id("AR_SALESAREA")->Form_id, "B_AR_SALESAREA");
  // Sub-accounts begin with their account's code.
  O_Format& accounts = Get_Module_Dict_List().Get_By_Id("ACC")->Format();
  // 1101 starts with 11, which makes 11 its father; the father is the first argument and the
  // sub-account the second.
  EXPECT_EQ(accounts.Is_Father("11", "1101"), kLogicTrue);
  // The seven digits of 1101001 reach level 4, the deepest that the ACC format allows.
  EXPECT_EQ(accounts.Get_Level("1101001"), 4);
  // A code that already fits the format comes back unchanged, with no padding to the full length.
  EXPECT_EQ(accounts.Adjust_Format_Text("1101"), "1101");

  // The wording is matched exactly, dots and spacing included, so any edit to a message must be
  // made here as well.
  EXPECT_EQ(Get_Message_AText(66), Utf8_To_Cp1256("رقم حساب الأسـتاذ العام لايطابق الحساب المعرف بالرقم التحليلى"));
  EXPECT_EQ(Get_Message_LText(66),
            "Error .... GL Account Dose Not Matching The Pre-Defined Account With Analytical No. definition");
  EXPECT_EQ(Get_Message_AText(67), Utf8_To_Cp1256("لايمكن ترك الرقم التحليلى فـارغـاً ... أعد محاولة الأدخال"));
  EXPECT_EQ(Get_Message_LText(67), "Error .... Can not Leave Analytical No Empty ....");
}

}  // namespace
}  // namespace vdo

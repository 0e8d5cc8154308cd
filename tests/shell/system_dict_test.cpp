// The system module's dictionaries: registered once under module "00" with
// their screens, numbering, captions in both languages and no system
// prefix; amounts with two decimals.
#include "shell/startup/system_dict.h"

#include <gtest/gtest.h>

#include <string>

#include "core/codec.h"
#include "data/dict.h"
#include "data/dict_list.h"

namespace vdo {
namespace {

TEST(System_Dict, RegistersTheSystemDictionariesOnceUnderModule00) {
  std::string error;
  ASSERT_EQ(Register_System_Dict(error), 0) << error;
  ASSERT_EQ(Register_System_Dict(error), 0) << "a second call registers nothing again";

  struct Case {
    const char* id;
    const char* keys;
    const char* form;
    T_Dict_Status status;
    T_Auto_Number_Type numbering;
    const char* master_dict;
    const char* latin_caption;
  };
  const Case cases[] = {
      {"S_USER", "OBJ_TYPE;USER_ID", "", dtBasic, atNoAuto, "", "User ID"},
      {"S_Rep_Config", "REP_ID", "", dtVoucher, atContinous, "", ""},
      {"S_DICT_VAL", "DICT_TYPE_ID;DICT_VAL_ID", "O_DICT_VAL_FORM", dtBasic, atNoAuto, "S_DICT_TYPE", "Dict. Val Id"},
      {"S_MOBILE_DATA", "DICT_TYPE_ID;DICT_VAL_ID", "", dtBasic, atNoAuto, "S_DICT_TYPE", "Mobile Number"},
      {"S_BACKGROUND_PROCESS", "S_BACKGROUND_PROCESS", "O_BACKGROUND_PROCESS", dtVoucher, atPeriodically, "",
       "Timing Process"},
      {"S_NOTES", "", "", dtNoStatus, atNoAuto, "", "Notes"},
  };
  const O_module_Dict_List& list = Get_Module_Dict_List();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const O_Dict* dict = list.Get_By_Id(c.id);
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->Module_Id, "00");
    EXPECT_EQ(dict->Use_System_Prefix, kLogicFalse);
    EXPECT_EQ(dict->Fld_Names_Latin(), c.keys);
    EXPECT_EQ(dict->Form_id, c.form);
    EXPECT_EQ(dict->Status, c.status);
    EXPECT_EQ(dict->Auto_Type, c.numbering);
    EXPECT_EQ(dict->Master_Dict_Id, c.master_dict);
    EXPECT_EQ(dict->Caption().LText(), c.latin_caption);
  }
  // Money is kept to the cent: an amount typed as 15.50 is not rounded to
  // a whole unit by the controls that show it.
  for (const char* id : {"S_LOCAL_AMOUNT", "S_CURR_AMOUNT"}) EXPECT_EQ(list.Get_By_Id(id)->Format().Dec(), 2) << id;
  int system = 0;
  for (int i = 0; i < list.count(); ++i)
    if (const auto dict = list.Get_Shared(i); dict && dict->Module_Id == "00") ++system;
  EXPECT_EQ(system, 38);
  EXPECT_EQ(Cp1256_To_Utf8(list.Get_By_Id("S_USER")->Obj_Name().AText()), "المستخدم");
  Free_System_Dict();
  EXPECT_EQ(System_Dict(), nullptr);
}

}  // namespace
}  // namespace vdo

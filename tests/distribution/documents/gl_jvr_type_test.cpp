// Journal voucher types and the GL parameters on both engines: short names
// and names filling each other; a type's numbering dictionary and menu row
// written, rewritten and removed with it; a failed menu write rolling the
// type back; the parameter instance following its session.
#include "distribution/documents/gl_jvr_type.h"

#include <gtest/gtest.h>

#include "data/db/faults.h"
#include "gl_db_fixture.h"

namespace vdo {
namespace {

using testing_gl::Engine;
using testing_gl::Type_Def;

class GL_Type_Test : public testing_gl::GL_Db_Test {
 protected:
  std::string type_row(const std::string& id, const std::string& columns) {
    return value_of("SELECT " + columns + " FROM " + physical("JVR_TYPE_TBL") + " WHERE JVR_TYPE = '" + id + "'");
  }
  std::string dict_row(const std::string& dict_id, const std::string& columns) {
    return value_of("SELECT " + columns + " FROM " + dicts_ + " WHERE COMP_ID = '" + prefix_ + "' AND DICT_ID = '" +
                    dict_id + "'");
  }
  std::string menu_row(const std::string& menu_id, const std::string& columns) {
    return value_of("SELECT " + columns + " FROM " + menus_ + " WHERE COMP_ID = '" + prefix_ + "' AND MENU_ID = '" +
                    menu_id + "'");
  }
  int count_in(const std::string& table) { return count_of("SELECT COUNT(*) FROM " + table); }
};

INSTANTIATE_TEST_SUITE_P(Engines, GL_Type_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(GL_Type_Test, ShortNamesAndNamesFillEachOther) {
  struct Case {
    Type_Def def;
    const char* aname;  // the stored ANAME and LNAME
    const char* lname;
  };
  const Case cases[] = {
      {{"02", "Cash", "", "", "CashL"}, "Cash", "CashL"},  // only ANAME / only LSHORT
      {{"03", "", "Bank", "BankA", ""}, "BankA", "Bank"},  // only ASHORT / only LNAME
  };
  for (const Case& c : cases) {
    ASSERT_EQ(save_type(c.def), 0) << c.def.id;
    EXPECT_EQ(type_row(c.def.id, "ANAME"), c.aname) << c.def.id;
    EXPECT_EQ(type_row(c.def.id, "LNAME"), c.lname) << c.def.id;
    std::string error;
    auto back = Create_GL_JVR_Type(kSession, error);
    ASSERT_NE(back, nullptr) << error;
    back->set_prop_astext("JVR_TYPE_ID", c.def.id);
    ASSERT_EQ(back->Disk2Class_By_Key(), kLogicTrue);
    EXPECT_EQ(back->get_prop_astext("ASHORT"), c.aname);
    EXPECT_EQ(back->get_prop_astext("ANAME"), c.aname);
    EXPECT_EQ(back->get_prop_astext("LSHORT"), c.lname);
    EXPECT_EQ(back->get_prop_astext("LNAME"), c.lname);
  }
}

TEST_P(GL_Type_Test, ATypeKeepsItsDictionaryAndMenuRowAndDeletesThem) {
  ASSERT_EQ(save_type({"05", "Cash JV", "Cash JV"}), 0);
  EXPECT_EQ(dict_row("JVR_05", "MAIN_DICT || ' ' || AFLD_NAME || ' ' || MASTER_TBL"),
            "JVR JVR_TYPE;TRANS_NO JVR_HEADER_TBL");
  EXPECT_EQ(dict_row("JVR_05", "OBJ_LNAME"), "Cash JV");
  EXPECT_EQ(menu_row("JVR_05", "FATHER_ID || ' ' || MODULE_ID || ' ' || MAIN_MENU || ' ' || FORM_PARAM || ' ' || "
                               "DICT_ID || ' ' || ACCESSTYPE"),
            "JVR GL GL JVR_TYPE;05 JVR_05 READWRITE");
  // The session knows the numbering at once.
  ASSERT_NE(Get_Dict_By_Id(kSession, "JVR_05"), nullptr);
  EXPECT_EQ(Get_Dict_By_Id(kSession, "JVR_05")->Init_Value().AsText(), "05");

  const int dicts = count_in(dicts_), menus = count_in(menus_);
  ASSERT_EQ(save_type({"05", "Cash Vouchers", "Cash Vouchers"}), 0);
  EXPECT_EQ(count_in(dicts_), dicts) << "a second save updates the dictionary row";
  EXPECT_EQ(count_in(menus_), menus) << "and the menu row";
  EXPECT_EQ(dict_row("JVR_05", "OBJ_LNAME"), "Cash Vouchers");

  std::string error;
  auto type = Create_GL_JVR_Type(kSession, error);
  ASSERT_NE(type, nullptr) << error;
  type->set_prop_astext("JVR_TYPE_ID", "05");
  ASSERT_EQ(type->Disk2Class_By_Key(), kLogicTrue);
  in_transaction([&] { EXPECT_EQ(type->Del_From_Disk(), 0); });
  EXPECT_EQ(type_row("05", "COUNT(*)"), "0");
  EXPECT_EQ(dict_row("JVR_05", "COUNT(*)"), "0");
  EXPECT_EQ(menu_row("JVR_05", "COUNT(*)"), "0");
  EXPECT_EQ(dict_row("JVR_01", "COUNT(*)"), "1") << "other types keep theirs";
}

// The menu row's write fails: the save answers -1054 and the caller's
// transaction leaves neither the type nor its dictionary row.
TEST_P(GL_Type_Test, AFailedMenuWriteRollsTheTypeBack) {
  ASSERT_EQ(save_type({"06", "Warm", "Warm"}), 0);
  // Which statement of a type's save writes its menu row, in the steady
  // state the fault run has too (every lookup of the first save done).
  int menu_statement = -1;
  {
    Db_Statement_Trace trace;
    ASSERT_EQ(save_type({"07", "Seen", "Seen"}), 0);
    for (std::size_t i = 0; i < trace.statements().size() && menu_statement < 0; ++i)
      if (trace.statements()[i].find(menus_) != std::string::npos) menu_statement = static_cast<int>(i);
  }
  ASSERT_GE(menu_statement, 0);
  const int types = rows_of("JVR_TYPE_TBL"), dicts = count_in(dicts_), menus = count_in(menus_);
  {
    Db_Fault_Plan plan(Db_Fault_Point::prepare, menu_statement + 1);
    EXPECT_EQ(save_type({"08", "Fails", "Fails"}), kErr_Rollback);
    EXPECT_TRUE(plan.hit());
  }
  EXPECT_EQ(rows_of("JVR_TYPE_TBL"), types);
  EXPECT_EQ(count_in(dicts_), dicts);
  EXPECT_EQ(count_in(menus_), menus);
}

TEST_P(GL_Type_Test, ParametersFollowTheLastSessionAskedFor) {
  run("INSERT INTO " + params_ +
      " (S_SERIAL, COMP_NO, USER_NO, PARAM_ID, PARAM_VAL, MODULE_ID) VALUES ('P1', :C, 'NO', 'GL_DECIMALS', '3', 'GL')",
      {{"C", prefix_}});
  TC_GL_Params* params = Get_GL_Params(kSession);
  ASSERT_NE(params, nullptr);
  EXPECT_EQ(params->GL_Decimals(), 3);
  // The same session: nothing is read again.
  params->Set_Param_Text("GL_DECIMALS", "4");
  EXPECT_EQ(Get_GL_Params(kSession), params);
  EXPECT_EQ(params->GL_Decimals(), 4);
  // Another session: its values are loaded (it reads no rows: the default).
  EXPECT_EQ(Get_GL_Params("OTHER")->GL_Decimals(), 2);
  EXPECT_EQ(Get_GL_Params(kSession)->GL_Decimals(), 3) << "back on the first session: loaded again";
}

}  // namespace
}  // namespace vdo

// A screen class registers with the kind of its base, whatever its id's
// letters say.
#include <gtest/gtest.h>

#include "forms/screens/screen_class.h"

namespace vdo {
namespace {

class Base_Data_On_Process : public O_PForm {};
class Process_On_Data_Entry : public O_DEForm {};
class Plain_Screen : public o_preForm {};

TEST(Screen_Class, KindComesFromTheBase) {
  EXPECT_TRUE(Register_Screen_Class<Base_Data_On_Process>("TB_KIND_TEST"));
  EXPECT_TRUE(Register_Screen_Class<Process_On_Data_Entry>("TP_KIND_TEST"));
  EXPECT_TRUE(Register_Screen_Class<Plain_Screen>("TT_KIND_TEST"));
  EXPECT_FALSE(Register_Screen_Class<Plain_Screen>("tb_kind_test")) << "a second registration changes nothing";
  EXPECT_EQ(Form_Class_Kind("TB_KIND_TEST"), fkProcess);
  EXPECT_EQ(Form_Class_Kind("TP_KIND_TEST"), fkData_Entry);
  EXPECT_EQ(Form_Class_Kind("TT_KIND_TEST"), fkOther);
  for (const char* name : {"TB_KIND_TEST", "TP_KIND_TEST", "TT_KIND_TEST"}) Unregister_Form_Class(name);
}

}  // namespace
}  // namespace vdo

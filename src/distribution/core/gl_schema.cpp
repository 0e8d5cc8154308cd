// The columns and indexes of the general-ledger tables the distribution
// program reads.
#include "distribution/core/gl_schema.h"

#include "data/schema.h"
#include "distribution/core/ds_widths.h"

namespace vdo {

// Declares the columns of ACC_TABLE and WHEEL_NO_TBL and gives each table a unique index on its
// code column. Codes and the columns that refer to them share the width kDistr_Id_Width, so the
// GL_AC_ID kept with an analytical number has room for whatever account code ACC_TABLE can hold;
// changing one of them alone would break that match. Names take a width of 100 and the short type
// columns 10.
void Register_GL_Schema() {
  constexpr int kName = 100;
  constexpr int kType = 10;
  Add_Table_Schema_Columns(
      "ACC_TABLE",
      {Text_Col("GL_AC_ID", kDistr_Id_Width), Text_Col("ANAME", kName), Text_Col("LNAME", kName),
       Logic_Col("SECURED"), Text_Col("CURR_ID", kType), Text_Col("CC_ID", kDistr_Id_Width),
       Text_Col("PRJ_ID", kDistr_Id_Width), Text_Col("AC_GRP", kType), Logic_Col("DETAILED"),
       Text_Col("AC_RSLT", kType), Logic_Col("LNK2WHL_NO"), Logic_Col("HAS_BUDGET"), Text_Col("B_S_AC_TYPE", kType),
       Logic_Col("HAS_SUB"), Text_Col("GL_AC_REF_NO", kDistr_Id_Width), Logic_Col("HELD"), Text_Col("ID_LEVEL", kType),
       Text_Col("REC_OWNER", 1)},
      {"GL_AC_ID"});
  Add_Table_Schema_Index("ACC_TABLE", {"GL_AC_ID"}, true);
  Add_Table_Schema_Columns(
      "WHEEL_NO_TBL",
      {Text_Col("ID_ID", kDistr_Id_Width), Text_Col("ASHORT", kName), Text_Col("LSHORT", kName),
       Text_Col("ANAME", kName), Text_Col("LNAME", kName), Logic_Col("DETAILED"), Logic_Col("HELD"),
       Text_Col("GL_AC_ID", kDistr_Id_Width), Text_Col("ID_LEVEL", kType), Text_Col("REC_OWNER", 1)},
      {"ID_ID"});
  Add_Table_Schema_Index("WHEEL_NO_TBL", {"ID_ID"}, true);
}

}  // namespace vdo

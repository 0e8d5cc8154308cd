// The modules layer declares every table it keeps rows in with one call.
#include "modules/modules_schema.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/schema.h"

namespace vdo {
namespace {

TEST(Modules_Schema, OneCallDeclaresEveryTableTheLayerWrites) {
  const char* const tables[] = {"S_CONFIG_TBL",   "S_DICT_MODULE_TBL", "S_USER_GRP_TBL",  "S_MODULE_COMP_USER_TBL",
                                "S_MENU_TBL",     "S_USER_PERM_TBL",   "S_DICT_TRANS_TBL"};
  Register_Modules_Schema();
  std::vector<std::size_t> widths;
  for (const char* table : tables) {
    const Table_Schema* schema = Find_Table_Schema(table);
    ASSERT_NE(schema, nullptr) << table;
    EXPECT_FALSE(schema->columns.empty()) << table;
    widths.push_back(schema->columns.size());
  }
  Register_Modules_Schema();  // a second call changes nothing
  for (std::size_t i = 0; i < widths.size(); ++i)
    EXPECT_EQ(Find_Table_Schema(tables[i])->columns.size(), widths[i]) << tables[i];
}

}  // namespace
}  // namespace vdo

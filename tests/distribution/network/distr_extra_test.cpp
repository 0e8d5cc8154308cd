// The distributor's extra data on each engine: a new row starts "REG" with
// an empty tax status, a later save updates only what it carries, marking
// a distributor active makes the row when there is none; without the table
// every operation answers 0 and writes nothing; ids holding quotes and
// Arabic are bound and touch only their own row.
#include "distribution/network/distr_extra.h"

#include <gtest/gtest.h>

#include <string>

#include "core/codec.h"
#include "core/field_list.h"
#include "core/status.h"
#include "network_db_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Network_Db_Test;

class Distr_Extra_Test : public Network_Db_Test {
 protected:
  void SetUp() override {
    Network_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(make_network(company()));
    Forget_Distr_Extra_Table(kSession);
  }
  void TearDown() override {
    Forget_Distr_Extra_Table(kSession);
    Network_Db_Test::TearDown();
  }
  std::string company() const { return GetParam() == Engine::sqlite ? "761" : "762"; }

  // A column of the distributor's extra-data row; "<none>" without it.
  std::string extra(const std::string& id, const std::string& column) {
    Db_Result r = select_bound("SELECT " + column + " FROM " + physical(kDistr_Extra_Table) + " WHERE DISTR_ID = :V", id);
    if (r.is_empty()) return "<none>";
    return r.value(0).is_null ? "" : r.value(0).text;
  }
  int rows_of(const std::string& id) {
    return count_bound("SELECT COUNT(*) FROM " + physical(kDistr_Extra_Table) + " WHERE DISTR_ID = :V", id);
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Distr_Extra_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Distr_Extra_Test, ANewRowStartsNewAndALaterSaveUpdatesWhatItCarries) {
  O_Flds bank;
  bank.Add_Text_Fld("BANK_AC", "12-34");
  bank.Add_Text_Fld("BANK_AC_LNAME", "Omar");
  ASSERT_EQ(Save_Distr_Extra_Flds(kSession, "D1", &bank), 0);
  EXPECT_EQ(extra("D1", "DISTR_EXTRA_STATUS"), "REG");
  EXPECT_EQ(extra("D1", "TAX_STATUS"), "");
  EXPECT_EQ(extra("D1", "BANK_AC"), "12-34");

  O_Flds tax;
  tax.Add_Text_Fld("TAX_STATUS", "FREE");
  tax.Add_Text_Fld("UNIQUE_IDENT", "U9");
  ASSERT_EQ(Save_Distr_Extra_Flds(kSession, "D1", &tax), 0);
  EXPECT_EQ(rows_of("D1"), 1);
  EXPECT_EQ(extra("D1", "TAX_STATUS"), "FREE");
  EXPECT_EQ(extra("D1", "BANK_AC"), "12-34") << "a save changes only the fields it carries";
  EXPECT_EQ(extra("D1", "DISTR_EXTRA_STATUS"), "REG");

  // No fields for an existing row: nothing changes.
  ASSERT_EQ(Save_Distr_Extra_Flds(kSession, "D1", nullptr), 0);
  EXPECT_EQ(extra("D1", "UNIQUE_IDENT"), "U9");

  O_Flds read;
  ASSERT_EQ(Get_Distr_Extra_Flds(kSession, "D1", &read), 0);
  EXPECT_EQ(read.get_text("BANK_AC_LNAME"), "Omar");
  O_Flds none;
  EXPECT_EQ(Get_Distr_Extra_Flds(kSession, "D2", &none), kErr_No_Data);

  ASSERT_EQ(Delete_Distr_Extra(kSession, "D1"), 0);
  EXPECT_EQ(rows_of("D1"), 0);
}

TEST_P(Distr_Extra_Test, MarkingActiveMakesTheRowOrUpdatesIt) {
  ASSERT_EQ(Set_Distr_Extra_Active(kSession, "D5"), 0);
  EXPECT_EQ(extra("D5", "DISTR_EXTRA_STATUS"), "ACTIVE");
  EXPECT_EQ(extra("D5", "TAX_STATUS"), "");

  O_Flds merchant;
  merchant.Add_Text_Fld("TAX_STATUS", "MERCHANT");
  ASSERT_EQ(Save_Distr_Extra_Flds(kSession, "D6", &merchant), 0);
  ASSERT_EQ(Set_Distr_Extra_Active(kSession, "D6"), 0);
  ASSERT_EQ(Set_Distr_Extra_Active(kSession, "D6"), 0);
  EXPECT_EQ(rows_of("D6"), 1);
  EXPECT_EQ(extra("D6", "DISTR_EXTRA_STATUS"), "ACTIVE");
  EXPECT_EQ(extra("D6", "TAX_STATUS"), "MERCHANT");
}

TEST_P(Distr_Extra_Test, WithoutTheTableEveryOperationDoesNothing) {
  ASSERT_TRUE(setup_->execute(Sql_Statement("DROP TABLE " + physical(kDistr_Extra_Table))));
  db_->force_Read_Db_Tables();
  Forget_Distr_Extra_Table(kSession);
  EXPECT_FALSE(Distr_Extra_Table_Exists(kSession));
  O_Flds fields;
  fields.Add_Text_Fld("BANK_AC", "1");
  EXPECT_EQ(Save_Distr_Extra_Flds(kSession, "D1", &fields), 0);
  EXPECT_EQ(Set_Distr_Extra_Active(kSession, "D1"), 0);
  EXPECT_EQ(Delete_Distr_Extra(kSession, "D1"), 0);
  O_Flds read;
  EXPECT_EQ(Get_Distr_Extra_Flds(kSession, "D1", &read), 0);
  EXPECT_EQ(read.count(), 0);
  // The answer is kept: a table made again is seen once the session asks
  // again.
  ASSERT_EQ(make_schema(), 0);
  EXPECT_FALSE(Distr_Extra_Table_Exists(kSession));
  // A new session reads the database's tables afresh.
  db_->force_Read_Db_Tables();
  Forget_Distr_Extra_Table(kSession);
  EXPECT_TRUE(Distr_Extra_Table_Exists(kSession));
  EXPECT_EQ(rows_of("D1"), 0);
}

TEST_P(Distr_Extra_Test, HostileAndArabicIdsAreBound) {
  const std::string ids[] = {"Q\"1", "Q'2", "Q\" OR \"1\"=\"1", Utf8_To_Cp1256("عضو-٣")};
  for (const std::string& id : ids) {
    O_Flds fields;
    fields.Add_Text_Fld("BANK_AC", "AC-" + id);
    fields.Add_Text_Fld("BANK_AC_ANAME", Utf8_To_Cp1256("صاحب الحساب"));
    ASSERT_EQ(Save_Distr_Extra_Flds(kSession, id, &fields), 0) << id;
  }
  for (const std::string& id : ids) {
    EXPECT_EQ(rows_of(id), 1) << id;
    EXPECT_EQ(extra(id, "BANK_AC"), "AC-" + id);
    EXPECT_EQ(extra(id, "BANK_AC_ANAME"), Utf8_To_Cp1256("صاحب الحساب"));
  }
  // Updating and deleting the hostile id touch its own row only.
  ASSERT_EQ(Set_Distr_Extra_Active(kSession, ids[2]), 0);
  EXPECT_EQ(extra(ids[2], "DISTR_EXTRA_STATUS"), "ACTIVE");
  EXPECT_EQ(extra(ids[0], "DISTR_EXTRA_STATUS"), "REG");
  ASSERT_EQ(Delete_Distr_Extra(kSession, ids[2]), 0);
  EXPECT_EQ(rows_of(ids[2]), 0);
  for (const std::string& id : {ids[0], ids[1], ids[3]}) EXPECT_EQ(rows_of(id), 1) << id;
}

}  // namespace
}  // namespace vdo

// Saved field values on each engine: a ladder of twelve rows read back in
// row order with its own cells, keys that begin one another kept apart,
// an empty table, hostile cells and keys, and a missing values table.
#include "distribution/core/saved_values.h"

#include <gtest/gtest.h>

#include "core/codec.h"
#include "distr_db_fixture.h"

namespace vdo {
namespace {

using testing_distr::Distr_Db_Test;
using testing_distr::Engine;

// Each test works under a company number of its own. The values table is shared, so that number is
// what keeps the rows of one test out of the counts of another.
class Saved_Values_Test : public Distr_Db_Test {
 protected:
  // The company's own rows of the shared values table, made when missing.
  void use_values_table(const std::string& comp) {
    use_company(comp);
    const Table_Schema* schema = Find_Table_Schema("S_VALUES_TBL");
    ASSERT_NE(schema, nullptr);
    values_ = physical("S_VALUES_TBL");
    ASSERT_EQ(Apply_Table_Schema(*setup_, values_, Table_Schema_Columns(*schema), schema->key), 0)
        << setup_->last_error().message;
    // The table outlives a test, so rows left by a run that broke off before its TearDown are
    // removed first.
    run_setup("DELETE FROM " + values_ + " WHERE COMP_NO = '" + comp + "'");
    // The session looks again for the table made from outside.
    Find_Table_Info_By_Name("S_VALUES_TBL")->SetTable_Is_Exist(ltNon);
    // The table info's flag and the connection's list of tables are reset together, because the
    // table was made through another connection. The last test depends on this: it has already
    // looked for the table before it exists.
    db_->force_Read_Db_Tables();
  }
  void TearDown() override {
    // An empty values_ means the test never prepared the table, so there is nothing to delete. The
    // delete comes before the base TearDown because it still needs the set-up connection.
    if (!values_.empty()) run_setup("DELETE FROM " + values_ + " WHERE COMP_NO = '" + session_.comp + "'");
    Distr_Db_Test::TearDown();
  }

  // Saving adds a COUNTER field to the key list it is given, so the tests build a fresh list for
  // each save or load.
  static std::unique_ptr<O_Flds> key_of(const std::string& text) {
    auto key = std::make_unique<O_Flds>();
    key->Add_Text_Fld("DS_SHIP_FEES_DISC", text);
    return key;
  }
  // A ladder of n rows: LEVEL_ID i, FROM_BP 100 i, NOTE "n<i>".
  static void ladder(O_Data_Table& table, int n) {
    for (int i = 1; i <= n; ++i) {
      O_Flds row;
      row.Add_Num_Fld("LEVEL_ID", i);
      row.Add_Num_Fld("FROM_BP", 100 * i);
      row.Add_Text_Fld("NOTE", "n" + std::to_string(i));
      // The columns are taken from the first row only; later rows have the same fields and are
      // just appended.
      if (table.Columns_Count() == 0) table.Create_Struct_From_Flds(row);
      table.Add_Row_From_Flds(row);
    }
  }

  std::string values_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Saved_Values_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Saved_Values_Test, ALadderOfTwelveRowsReadsBackInRowOrder) {
  use_values_table("601");
  O_Data_Table stored;
  // Twelve rows are needed to tell number order from text order, in which 10, 11 and 12 would come
  // before 2.
  ladder(stored, 12);
  auto key = key_of("DS_SHIP_FEES_DISC");
  ASSERT_EQ(Save_Values_Table(kSession, "DS_SHIP_FEES_DISC", *key, stored, kLogicTrue), 0);
  EXPECT_NE(key->Fld_Is_Exist("COUNTER"), nullptr) << "the caller's key list gets the counter";
  // Each cell is stored as a record of its own: 12 rows of 3 columns make 36.
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + values_ + " WHERE COMP_NO = '601'"), 36);
  // The stored key is the key text, a semicolon and the row's counter from 1, so the twelfth row
  // ends in ";12" and has three cells.
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + values_ + " WHERE DICT_VAL = 'DS_SHIP_FEES_DISC;12'"), 3);
  EXPECT_EQ(value_of("SELECT MODULE_ID FROM " + values_ + " WHERE DICT_VAL = 'DS_SHIP_FEES_DISC;1' AND FLD_NAME = "
                     "'NOTE'"),
            "C");

  O_Data_Table read;
  auto read_key = key_of("DS_SHIP_FEES_DISC");
  ASSERT_EQ(Load_Values_Table(kSession, "DS_SHIP_FEES_DISC", read_key.get(), read), 0);
  ASSERT_EQ(read.Rows_Count(), 12);
  ASSERT_EQ(read.Columns_Count(), 3);
  for (int row = 0; row < 12; ++row) {
    EXPECT_EQ(read.Get_Cell_AsText("LEVEL_ID", row), std::to_string(row + 1)) << row;
    EXPECT_EQ(read.Get_Cell_AsText("FROM_BP", row), std::to_string(100 * (row + 1))) << row;
    EXPECT_EQ(read.Get_Cell_AsText("NOTE", row), "n" + std::to_string(row + 1)) << row;
  }
}

TEST_P(Saved_Values_Test, KeysThatBeginOneAnotherAreKeptApart) {
  use_values_table("602");
  O_Data_Table two, one;
  ladder(two, 2);
  ladder(one, 1);
  auto k = key_of("K"), k2 = key_of("K2"), k_again = key_of("K");
  // K2 is saved before K, and K twice. The second save of K must replace its two rows with one and
  // still leave K2 alone, which a delete of all that begins with "K" would not.
  ASSERT_EQ(Save_Values_Table(kSession, "OWNER", *k2, two, kLogicTrue), 0);
  ASSERT_EQ(Save_Values_Table(kSession, "OWNER", *k, two, kLogicTrue), 0);
  ASSERT_EQ(Save_Values_Table(kSession, "OWNER", *k_again, one, kLogicTrue), 0);

  struct Case {
    const char* key;
    int rows;
  };
  for (const Case& c : {Case{"K", 1}, Case{"K2", 2}}) {
    O_Data_Table read;
    auto key = key_of(c.key);
    ASSERT_EQ(Load_Values_Table(kSession, "OWNER", key.get(), read), 0);
    EXPECT_EQ(read.Rows_Count(), c.rows) << c.key;
  }

  // The rows of one stored table, or of every record of the owner.
  EXPECT_EQ(Values_Like_Pattern("K_1%"), "K!_1!%;%");
  O_Data_Table rows, every;
  // Records are counted here, not rows: K has one row of 3 cells, and the whole owner has those
  // plus the two rows of K2, so 3 + 6 = 9.
  ASSERT_EQ(Select_Values(kSession, "OWNER", "K", rows), 0);
  EXPECT_EQ(rows.Rows_Count(), 3);
  ASSERT_EQ(Select_Values(kSession, "OWNER", "", every), 0);
  EXPECT_EQ(every.Rows_Count(), 9);
  // An empty key widens the choice to the whole owner, but an empty owner is refused.
  EXPECT_EQ(Select_Values(kSession, "", "K", every), kErr_Data_Empty);

  // An empty table deletes the stored records and writes nothing.
  O_Data_Table empty;
  auto k_empty = key_of("K2");
  EXPECT_EQ(Save_Values_Table(kSession, "OWNER", *k_empty, empty, kLogicTrue), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + values_ + " WHERE COMP_NO = '602' AND DICT_VAL LIKE 'K2;%'"), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + values_ + " WHERE COMP_NO = '602' AND DICT_VAL = 'K;1'"), 3);
}

TEST_P(Saved_Values_Test, HostileCellsAndKeysRoundTrip) {
  use_values_table("603");
  const std::string arabic = Utf8_To_Cp1256("خصم الشحن");
  // The cells hold quotes, LIKE wildcards, the semicolon used in stored keys, the "!" used to
  // escape patterns, a backslash and text in code page 1256. Each must come back unchanged.
  const std::vector<std::string> cells = {"it's", "say \"hi\"", "100%", "a_b", "x;y", arabic, "!", "\\"};
  O_Data_Table stored;
  for (const std::string& cell : cells) {
    O_Flds row;
    row.Add_Text_Fld("CELL", cell);
    if (stored.Columns_Count() == 0) stored.Create_Struct_From_Flds(row);
    stored.Add_Row_From_Flds(row);
  }
  // These keys contain wildcards, quotes or the separator itself. Unescaped, "K_" would also match
  // the key "KA", which is saved below for that purpose.
  for (const std::string key_text : {"K%", "K_", "K'\"", "K;1"}) {
    auto key = key_of(key_text);
    ASSERT_EQ(Save_Values_Table(kSession, "HOSTILE", *key, stored, kLogicTrue), 0) << key_text;
  }
  auto plain = key_of("KA");
  O_Data_Table other;
  ladder(other, 1);
  ASSERT_EQ(Save_Values_Table(kSession, "HOSTILE", *plain, other, kLogicTrue), 0);

  for (const std::string key_text : {"K%", "K_", "K'\"", "K;1"}) {
    O_Data_Table read;
    auto key = key_of(key_text);
    ASSERT_EQ(Load_Values_Table(kSession, "HOSTILE", key.get(), read), 0) << key_text;
    ASSERT_EQ(read.Rows_Count(), static_cast<int>(cells.size())) << key_text << ": no other key read";
    for (std::size_t i = 0; i < cells.size(); ++i)
      EXPECT_EQ(read.Get_Cell_AsText("CELL", static_cast<int>(i)), cells[i]) << key_text;
  }
  // Saving "K%" again deletes its own records only.
  auto again = key_of("K%");
  // Taken as a wildcard, the percent sign would make this save delete the records of "KA" and "K_"
  // too. The counts below expect 3 cells of the one and all 8 of the other.
  ASSERT_EQ(Save_Values_Table(kSession, "HOSTILE", *again, other, kLogicTrue), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + values_ + " WHERE COMP_NO = '603' AND DICT_VAL LIKE 'KA;%'"), 3);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + values_ + " WHERE COMP_NO = '603' AND DICT_VAL LIKE 'K\\_;%' ESCAPE '\\'"),
            static_cast<int>(cells.size()));
}

TEST_P(Saved_Values_Test, StandardFieldsAndAMissingTable) {
  use_company("604");
  if (!mariadb()) {
    // The test's own SQLite file has no values table yet (the server's is
    // shared with other tests).
    O_Data_Table read;
    // Without the table a load reports kErr_Data_Empty, while a save returns 0 and stores nothing.
    // A null key list is accepted by both.
    EXPECT_EQ(Load_Values_Table(kSession, "ANY", nullptr, read), kErr_Data_Empty);
    O_Flds values;
    values.Add_Text_Fld("A", "1");
    EXPECT_EQ(Save_Value_Rec(kSession, "", "ANY", nullptr, values, kLogicTrue), 0) << "a silent no-op";
  }

  use_values_table("604");
  auto key = key_of("REC");
  O_Flds rec;
  rec.Add_Text_Fld("A", "1");
  // With kLogicFalse as the last argument the standard fields are stored beside the caller's own.
  // The ladder test passes kLogicTrue and finds only its three columns for each row.
  ASSERT_EQ(Save_Value_Rec(kSession, "DS", "STD", key.get(), rec, kLogicFalse), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + values_ + " WHERE DICT_ID = 'STD' AND COMP_NO = '604' AND FLD_NAME = "
                     "'S_SERIAL'"),
            1)
      << "the standard fields are stored as rows";
  EXPECT_EQ(value_of("SELECT FLD_VAL FROM " + values_ + " WHERE DICT_ID = 'STD' AND COMP_NO = '604' AND FLD_NAME = "
                     "'MODULE_ID'"),
            "DS");
  EXPECT_EQ(Save_Value_Rec(kSession, "DS", "", key.get(), rec, kLogicFalse), 0) << "no owner: nothing";
}

}  // namespace
}  // namespace vdo

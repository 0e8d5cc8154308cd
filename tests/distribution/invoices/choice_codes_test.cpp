// Program choice codes and prize-row tags: the texts as one table of cases,
// and the LIKE condition of a program's lines run on both engines.
#include "distribution/invoices/choice_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codec.h"
#include "data/query.h"
#include "distribution/invoices/invoice_db_fixture.h"

namespace vdo {
namespace {

// id | what was asked | answer | expected
struct Text_Case {
  // Printed with the question when a row fails, so the wrong answer can be found in the table;
  // neither field takes part in the comparison.
  const char* id;
  std::string asked;
  std::string answer;
  std::string expected;
};

// Turns a bool into text so that yes/no answers fit the string column beside codes and names; row
// 31 joins two of them into "truefalse".
std::string yes_no(bool b) { return b ? "true" : "false"; }

TEST(Choice_Codes, Texts) {
  // A code is the mark followed by its digits, and the level is added only in some cases: C2 with
  // 331 and level 2 gives C23312, while C1 with 333 and level 2 stays C1333. A tag is split at its
  // first dash, so A-1-C111 gives A and 1-C111, and a tag with no dash gives two empty texts.
  // Letter case counts for Is_Mark_C1 but not for Is_C2_Code. The Arabic name is converted from
  // code page 1256 before it is compared.
  const std::vector<Text_Case> cases = {
      {"1", "Mark_Kind_Code C2 222", Mark_Kind_Code("C2", kChoice_222), "C2222"},
      {"2", "Mark_Kind_Code C1 331", Mark_Kind_Code("C1", kChoice_331), "C1331"},
      {"3", "Mark_Level_Code C2 331 level 2", Mark_Level_Code("C2", kChoice_331, 2), "C23312"},
      {"4", "Mark_Level_Code C1 333 level 2", Mark_Level_Code("C1", kChoice_333, 2), "C1333"},
      {"5", "Choice_Covers_Month C2222 1", yes_no(Choice_Covers_Month("C2222", 1)), "true"},
      {"6", "Choice_Covers_Month C2221 1", yes_no(Choice_Covers_Month("C2221", 1)), "false"},
      {"7", "Choice_Covers_Month C111 2", yes_no(Choice_Covers_Month("C111", 2)), "false"},
      {"8", "Choice_Covers_Month C1333 2", yes_no(Choice_Covers_Month("C1333", 2)), "true"},
      {"9", "Choice_Covers_Month C1332 1", yes_no(Choice_Covers_Month("C1332", 1)), "false"},
      {"10", "Choice_Covers_Month C1333 1", yes_no(Choice_Covers_Month("C1333", 1)), "true"},
      {"11", "Choice_Covers_Month C1331 2", yes_no(Choice_Covers_Month("C1331", 2)), "false"},
      {"12", "Choice_Covers_Month C1 3 (too short)", yes_no(Choice_Covers_Month("C1", 3)), "false"},
      {"13", "Strip_Choice_Level C23312", Strip_Choice_Level("C23312"), "C2331"},
      {"14", "Strip_Choice_Level C1331", Strip_Choice_Level("C1331"), "C1331"},
      {"15", "Strip_Choice_Level C111", Strip_Choice_Level("C111"), "C111"},
      {"16", "Prize_Row_Prog_Id 0012-C1222", Prize_Row_Prog_Id("0012-C1222"), "0012"},
      {"17", "Prize_Row_Choice 0012-C1222", Prize_Row_Choice("0012-C1222"), "C1222"},
      {"18", "Prize_Row_Choice_Mark 0012-C1222", Prize_Row_Choice_Mark("0012-C1222"), "C12"},
      {"19", "Prize_Row_Prog_Id 0007 (offer tag)", Prize_Row_Prog_Id("0007"), ""},
      {"20", "Prize_Row_Choice 0007 (offer tag)", Prize_Row_Choice("0007"), ""},
      {"21", "Prize_Row_Prog_Id A-1-C111", Prize_Row_Prog_Id("A-1-C111"), "A"},
      {"22", "Prize_Row_Choice A-1-C111", Prize_Row_Choice("A-1-C111"), "1-C111"},
      {"23", "Prize_Row_Tag 0012 C23311", Prize_Row_Tag("0012", "C23311"), "0012-C23311"},
      {"24", "Is_C2_Code C23311", yes_no(Is_C2_Code("C23311")), "true"},
      {"25", "Is_C2_Code C1222", yes_no(Is_C2_Code("C1222")), "false"},
      {"26", "Is_C2_Code c2111 (case)", yes_no(Is_C2_Code("c2111")), "true"},
      {"27", "Is_Month3_Code C1 C1133", yes_no(Is_Month3_Code("C1", "C1133")), "false"},
      {"28", "Is_Month1_Code C1 C1133", yes_no(Is_Month1_Code("C1", "C1133")), "true"},
      {"29", "Is_Month2_Code C1 C1222", yes_no(Is_Month2_Code("C1", "C1222")), "true"},
      {"30", "Code_Mark C23312", Code_Mark("C23312"), "C2"},
      {"31", "Is_Mark_C1 C1 / c1", yes_no(Is_Mark_C1("C1")) + yes_no(Is_Mark_C1("c1")), "truefalse"},
      {"32", "Is_Mark_C2 C2", yes_no(Is_Mark_C2("C2")), "true"},
      {"33", "Mark_LName C1 C2 P1", Mark_LName("C1") + "|" + Mark_LName("C2") + "|" + Mark_LName("P1"),
       "Normal and Super Programs|New Distr Programs|"},
      {"34", "Mark_AName C2 (UTF-8)", Cp1256_To_Utf8(Mark_AName("C2")), "برامج عضوية جديدة"},
      {"35", "Mark_AName P1", Mark_AName("P1"), ""},
  };
  for (const Text_Case& c : cases) EXPECT_EQ(c.answer, c.expected) << c.id << ": " << c.asked;
}

TEST(Choice_Codes, Like_Filter_Text) {
  // The id holds both LIKE wildcards and the alias is padded with blanks, so this one call shows
  // the escaping and the trimming.
  const Sql_Lines filter = Prize_Row_Like_Filter("0_1%", "C1", " B. ");
  ASSERT_EQ(filter.lines.size(), 1u);
  EXPECT_EQ(filter.lines[0], "(B.DS_PRIZE_ROW_ID Like :PRIZE_ROW_LIKE ESCAPE \"!\")");
  ASSERT_EQ(filter.params.size(), 1u);
  // Each wildcard of the id gets a "!" before it, then come the dash, the mark and one bare "%"
  // that lets any choice digits follow: 0_1% with C1 becomes 0!_1!%-C1%.
  EXPECT_EQ(filter.params[0].value, "0!_1!%-C1%");
  // A blank alias leaves the column name with no prefix.
  EXPECT_EQ(Prize_Row_Like_Filter("0012", "C1", "  ").lines[0],
            "(DS_PRIZE_ROW_ID Like :PRIZE_ROW_LIKE ESCAPE \"!\")");
}

using testing_invoices::Engine;
using testing_invoices::Invoice_Db_Test;

class Prize_Row_Filter_Db : public Invoice_Db_Test {
 protected:
  // The tags of the lines the filter selects, in tag order.
  std::vector<std::string> selected(const std::string& prog_id, const std::string& mark) {
    // The alias passed here has to be the one given to the table in the From line below, or the
    // condition names an unknown table.
    const Sql_Lines filter = Prize_Row_Like_Filter(prog_id, mark, "B.");
    O_Query query;
    query.SQL() = {"Select B.DS_PRIZE_ROW_ID", "From &SA_Invoices_Items_Tbl B", "Where " + filter.lines[0],
                   "Order By B.DS_PRIZE_ROW_ID"};
    Sql_Params params = filter.params;
    query.Params().Set_All(std::move(params));
    // ASSERT can't be used in a function that returns a value, so a failed open is recorded and
    // the code goes on to the loop.
    EXPECT_EQ(query.Open_Query(kSession), 0);
    std::vector<std::string> tags;
    for (; !query.Eof(); query.Next()) tags.push_back(query.Stored_Text("DS_PRIZE_ROW_ID"));
    return tags;
  }
};

TEST_P(Prize_Row_Filter_Db, Selects_The_Program_Lines_Of_The_Mark) {
  // Near misses are stored with the real lines: 00123-C111 begins with the same four digits, 0012
  // has no choice, 0012C1 has no dash, and 0x1y-C111 would match 0_1% with C1 if the wildcards
  // were left unescaped.
  for (const char* tag : {"0012-C1222", "0012-C111", "0012-C23311", "00123-C111", "0_1%-C13331", "0x1y-C111",
                          "0012", "0012C1"}) {
    O_Flds rec;
    rec.Add_Text_Fld("DOC_TYPE", "CA");
    rec.Add_Text_Fld("DOC_ID", "1");
    rec.Add_Text_Fld("DS_PRIZE_ROW_ID", tag);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "SA_INVOICES_ITEMS_TBL", rec), 0) << tag;
  }

  // C1222 was stored before C111, so the expected order comes from the query's Order By.
  EXPECT_EQ(selected("0012", "C1"), (std::vector<std::string>{"0012-C111", "0012-C1222"}));
  EXPECT_EQ(selected("0012", "C2"), (std::vector<std::string>{"0012-C23311"}));
  // "_" and "%" of an id match only themselves.
  EXPECT_EQ(selected("0_1%", "C1"), (std::vector<std::string>{"0_1%-C13331"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, Prize_Row_Filter_Db, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

}  // namespace
}  // namespace vdo

// Field values put into SQL text lines.
#include "session/query_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/field_list.h"

namespace vdo {
namespace {

// The ~ tokens are replaced first and the ## tokens in the result of that, so ~PART turns into
// CODE = ##CODE and then into CODE = "A1". A value is not searched again for tokens of its own
// kind; SELF and TILDE, which name themselves, would otherwise never settle.
TEST(Query_Values, TokensBecomeValuesLiteralsAndPiecesOfSql) {
  O_Flds fields;
  // The blanks around A1 show that a text value is trimmed before it is quoted.
  fields.Add_Text_Fld("CODE", " A1 ");
  fields.Add_Num_Fld("X", 5);
  // By ## a text value is put in double quotes with its own double quotes doubled, so this one
  // stays a single literal instead of ending it early.
  fields.Add_Text_Fld("QUOTE", "Z\" Or \"1\"=\"1");
  fields.Add_Text_Fld("NAME", "O'Neil");
  fields.Add_Text_Fld("SELF", "##SELF");
  fields.Add_Text_Fld("TILDE", "~TILDE");
  fields.Add_Text_Fld("ORDER", "CODE Desc");
  fields.Add_Text_Fld("PART", "CODE = ##CODE");
  struct Row {
    const char* name;
    std::string line, expected;
  };
  const std::vector<Row> rows = {
      {"a text field and a number field", "Where CODE = ##CODE And QTY = ~X", "Where CODE = \"A1\" And QTY = 5"},
      {"a number field by ##", "QTY > ##X", "QTY > 5"},
      {"a name closed by a bracket", "(CODE = ##CODE)", "(CODE = \"A1\")"},
      {"names ignore case", "c = ##code", "c = \"A1\""},
      {"a double quote stays inside the literal", "N = ##QUOTE", "N = \"Z\"\" Or \"\"1\"\"=\"\"1\""},
      {"~ inside a literal doubles its quote", "N = 'x~NAME'", "N = 'xO''Neil'"},
      {"## inside a literal is text", "N = '##CODE'", "N = '##CODE'"},
      {"a value holding its own ## token", "N = ##SELF", "N = \"##SELF\""},
      {"a value holding its own ~ token", "N = ~TILDE", "N = ~TILDE"},
      {"~ first: its piece of SQL gets its ## values", "Where ~PART", "Where CODE = \"A1\""},
      {"a piece of SQL", "Order By ~ORDER", "Order By CODE Desc"},
      {"a marker without a name", "A ~ B ## C", "A ~ B ## C"},
  };
  for (const Row& row : rows) {
    TStringList lines = {row.line};
    EXPECT_EQ(Replace_Query_Fld_Values(lines, fields), 0) << row.name;
    EXPECT_EQ(lines[0], row.expected) << row.name;
  }
}

TEST(Query_Values, AMissingFieldIsReportedAndTheOtherTokensStillReplaced) {
  O_Flds fields;
  fields.Add_Text_Fld("CODE", "A1");
  fields.Add_Num_Fld("X", 5);
  TStringList lines = {"Select * From T", "Where A = ##NOPE And CODE = ##CODE", "And (B = ~GONE) And C = ~X"};
  EXPECT_EQ(Replace_Query_Fld_Values(lines, fields), kErr_Database);
  // A missing field leaves nothing in place of its token, so the blanks on both sides of ##NOPE
  // remain and the bracket after ~GONE is kept. The error does not stop the work: tokens after the
  // missing ones, on the same line and the next, still get their values.
  EXPECT_EQ(lines, (TStringList{"Select * From T", "Where A =  And CODE = \"A1\"", "And (B = ) And C = 5"}));
}

}  // namespace
}  // namespace vdo

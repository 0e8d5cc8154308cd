// SQL texts from field lists: type words, column definitions, SET, INSERT,
// WHERE and select lines with their parameters, audit columns, the site
// filter; and the generated statements run on a real SQLite file, where
// hostile values must come back byte for byte.
#include "core/sql_text.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/codec.h"
#include "core/globals.h"
#include "core/join.h"
#include "core/number.h"
#include "core/stream.h"
#include "kit/core_test_services.h"
#include "pinned_clock.h"

namespace vdo {
namespace {

using Lines = TStringList;

// ---- Session services and application data of the tests

class Test_Services : public Core_Test_Services {
 public:
  // Answers the "_ADD_SITE_FLD" parameter. With "0" no SITE_ID column is added and the site filter
  // stays empty; tests of either set it to "1" first.
  std::string add_site = "0";
  // Flds2Where_Lines takes no driver argument and quotes its columns for this one, while the SET
  // and INSERT builders are told their driver by the caller.
  std::string native_driver = "MSSQL";
  // These answers ignore the session id. The audit column tests expect the same values literally,
  // so changing one here means changing them there.
  std::string Get_Session_Comp_Id(const std::string&) override { return "01"; }
  std::string Get_Session_User_Id(const std::string&) override { return "ALI"; }
  std::string Get_Session_Site_Id_Prefix(const std::string&) override { return "S7"; }
  std::string Get_Default_Account_Id(const std::string&) override { return "ACC9"; }
  std::string Get_Session_Native_Driver(const std::string&) override { return native_driver; }
  std::string Get_Main_Param_Text(const std::string& session_id, const std::string& param_id) override {
    // Just this parameter is answered here. The qualified call below goes straight to
    // O_Session_Info, without virtual dispatch, so it cannot come back to this override.
    if (param_id == "_ADD_SITE_FLD") return add_site;
    return O_Session_Info::Get_Main_Param_Text(session_id, param_id);
  }
};

// Registers test services and keeps the application data the tests change;
// both come back as they were.
class Session_Scope {
 public:
  // The address of `services` is registered while the members are being initialised. That works
  // because `services` is declared before `previous_` and is therefore already constructed.
  Session_Scope()
      : previous_(Register_Core_Test_Services(&services)),
        sites_(Main_Data().User_Site_Show),
        module_(Main_Data().main_module_id),
        multi_account_(Main_Data().is_multi_account) {}
  // The destructor body runs before the members are destroyed, so the earlier services are back in
  // place while `services` still exists and nothing is left pointing at a dead object.
  ~Session_Scope() {
    Restore_Core_Test_Services(previous_);
    Main_Data().User_Site_Show = sites_;
    Main_Data().main_module_id = module_;
    Main_Data().is_multi_account = multi_account_;
  }
  // A copy would restore the saved state a second time, and the registration would still point at
  // the services of the first object.
  Session_Scope(const Session_Scope&) = delete;
  Session_Scope& operator=(const Session_Scope&) = delete;

  // Must stay declared ahead of `previous_`, because members are initialised in declaration order
  // and `previous_` is made from this object's address.
  Test_Services services;

 private:
  Saved_Core_Services previous_;
  TStringList sites_;
  std::string module_;
  bool multi_account_;
};

// Joins the names with commas in binding order, so one comparison checks the count, the order and
// the spelling of the parameters.
std::string param_names(const Sql_Params& params) {
  std::string names;
  for (const Sql_Param& p : params) names += (names.empty() ? "" : ",") + p.name;
  return names;
}

// ---- Type words and column definitions

TEST(SqlText, DriverNames) {
  EXPECT_EQ(Norm_Driver_Text("ora"), "ORACLE");
  EXPECT_EQ(Norm_Driver_Text("mysql"), "MYSQL");
  EXPECT_EQ(Norm_Driver_Text("oracle"), "ORACLE");
  for (const char* file_kind : {"DBASE", "PARADOX", "CLIPPER", "FOXBASE", "BTRIEVE"})
    EXPECT_EQ(Is_Sql_Driver(file_kind), kLogicFalse) << file_kind;
  // The file kinds are matched exactly as written: "DBASE" is no SQL driver, but "dbase" and an
  // empty text count as SQL drivers.
  for (const char* sql : {"dbase", "SQLITE", "MYSQL", "MSSQL", ""})
    EXPECT_EQ(Is_Sql_Driver(sql), kLogicTrue) << sql;
}

TEST(SqlText, TypeWordsPerDriver) {
  const std::vector<std::string> drivers = {"MSACCESS", "MSSQL", "MYSQL",   "ORACLE", "INTRBASE",
                                            "SQLITE",   "DBASE", "PARADOX", "ODBC"};
  struct Row {
    T_Data_Type type;
    // Read by index next to `drivers` with no bounds check, so a row needs exactly one word per
    // driver. A new driver means a new word in every row.
    std::vector<std::string> words;  // in the order of `drivers`
  };
  // Dates, logic values and unknown types share the words of plain text on each driver, because
  // they are stored as text, such as "2024-03-15" or "1".
  const std::vector<Row> rows = {
      {IS_TEXT, {"TEXT", "VARCHAR", "VARCHAR", "VARCHAR2", "CHAR", "TEXT", "C", "A", "NVARCHAR2"}},
      {IS_DATE, {"TEXT", "VARCHAR", "VARCHAR", "VARCHAR2", "CHAR", "TEXT", "C", "A", "NVARCHAR2"}},
      {IS_LOGIC, {"TEXT", "VARCHAR", "VARCHAR", "VARCHAR2", "CHAR", "TEXT", "C", "A", "NVARCHAR2"}},
      {IS_UNKNOWN, {"TEXT", "VARCHAR", "VARCHAR", "VARCHAR2", "CHAR", "TEXT", "C", "A", "NVARCHAR2"}},
      // Amounts need double precision: MYSQL numbers are DOUBLE, not FLOAT.
      {IS_NUMBER, {"NUMBER", "FLOAT", "DOUBLE", "FLOAT(49)", "NUMBER", "REAL", "NUMBER", "NUMBER", "FLOAT"}},
      {IS_MEMO, {"MEMO", "TEXT", "LONGTEXT", "CLOB", "BINARY", "TEXT", "MEMO", "MEMO", "BINARY"}},
      {IS_IMAGE,
       {"OLE Object", "IMAGE", "LONGBLOB", "LONG RAW", "BLOB", "BLOB", "BINARY", "BINARY", "BINARY"}},
      {IS_TIME,
       {"NVARCHAR", "NVARCHAR", "TEXT", "NVARCHAR", "NVARCHAR", "TEXT", "NVARCHAR", "NVARCHAR", "NVARCHAR"}},
      {IS_OBJECT,
       {"NVARCHAR", "NVARCHAR", "TEXT", "NVARCHAR", "NVARCHAR", "TEXT", "NVARCHAR", "NVARCHAR", "NVARCHAR"}},
  };
  for (const Row& r : rows)
    for (std::size_t d = 0; d < drivers.size(); ++d)
      EXPECT_EQ(Get_DB_Type_Name(r.type, drivers[d]), r.words[d])
          << Data_Type2Letter(r.type) << " " << drivers[d];
  // The type lookup normalises the driver itself, so "mysql" and "ora" find the MYSQL and ORACLE
  // words. Is_Sql_Driver and Quote_MySQL_Name do not do this.
  EXPECT_EQ(Get_DB_Type_Name(IS_NUMBER, "mysql"), "DOUBLE");
  EXPECT_EQ(Get_DB_Type_Name(IS_DATE, "ora"), "VARCHAR2");
}

TEST(SqlText, ColumnTypeText) {
  struct Row {
    T_Data_Type type;
    std::string driver, size, expected;
  };
  // The blanks and the " NULL" after the size belong to the expected text. Dates get the fixed
  // length 10, enough for "2024-03-15", and logic values length 1, while numbers and memos ignore
  // the size. A size that is not wholly a number falls back to 1: the digits in front of "10);
  // DROP ..." are not kept.
  const std::vector<Row> rows = {
      {IS_TEXT, "MSSQL", "20", "VARCHAR(20)  NULL"},
      {IS_UNKNOWN, "MYSQL", "5", "VARCHAR(5) "},
      {IS_DATE, "ORACLE", "", "VARCHAR2(10)"},
      {IS_LOGIC, "MSSQL", "", "VARCHAR(1) NULL"},
      {IS_NUMBER, "MSSQL", "20", "FLOAT"},
      {IS_MEMO, "MYSQL", "", "LONGTEXT"},
      {IS_TEXT, "SQLITE", "30", "TEXT(30) "},
      {IS_NUMBER, "SQLITE", "", "REAL"},
      // A size is a number: anything else in it never reaches the statement.
      {IS_TEXT, "MYSQL", "10); DROP TABLE X; --", "VARCHAR(1) "},
  };
  for (const Row& r : rows)
    EXPECT_EQ(Get_DB_Col_Type_Text(r.type, r.driver, r.size), r.expected) << r.driver << " " << r.size;
}

TEST(SqlText, CreateTableColumnLines) {
  struct Row {
    const char* name;
    std::string driver;
    Lines defs;
    Lines expected;
  };
  // A definition reads name;type letter;size;default. Each comma is a line of its own, put only
  // between columns that survive, so a skipped definition leaves no stray comma: seven MYSQL
  // entries give two columns and one comma. A definition is skipped when its name is not plain,
  // its type is missing, or a text has no size. In an MSSQL default both kinds of quote become two
  // single quotes, so X'Y"Z is written "X''Y''Z", and 12.50 is written as the number 12.5.
  const std::vector<Row> rows = {
      {"MSSQL defaults",
       "MSSQL",
       {"CODE;C;10;X'Y\"Z", "QTY;N", "NOTE;M", "DAY;D", "RATE;N;1;12.50"},
       {"CODE VARCHAR(10)  NULL Default \"X''Y''Z\"", ",", "QTY FLOAT Default 0", ",", "NOTE TEXT", ",",
        "DAY VARCHAR(10) NULL Default \"\"", ",", "RATE FLOAT Default 12.5"}},
      {"MYSQL names quoted, bad definitions skipped",
       "MYSQL",
       {"CODE;C;10", "", "ORDER;N", "BAD NAME;C;5", "X`Y;N", "NOSIZE;C", "NOTYPE"},
       {"`CODE` VARCHAR(10) ", ",", "`ORDER` DOUBLE"}},
      {"SQLITE",
       "SQLITE",
       {"CODE;C;10", "QTY;N", "PHOTO;I"},
       {"`CODE` TEXT(10) ", ",", "`QTY` REAL", ",", "`PHOTO` BLOB"}},
  };
  for (const Row& r : rows) EXPECT_EQ(Get_Create_Table_Col_Lines(r.defs, r.driver), r.expected) << r.name;
}

// A name is left as it is only if it is already one complete quoted name, with each inner back
// quote doubled. "`A` = 1 OR `B`" begins and ends with a back quote, but its inner ones are
// single, so it is treated as raw text: all four are doubled and a new pair goes around the whole.
// A lone back quote becomes four for the same reason.
TEST(SqlText, QuoteMySqlName) {
  EXPECT_EQ(Quote_MySQL_Name("MYSQL", "ORDER"), "`ORDER`");
  EXPECT_EQ(Quote_MySQL_Name("SQLITE", "ORDER"), "`ORDER`");
  EXPECT_EQ(Quote_MySQL_Name("MYSQL", "`ORDER`"), "`ORDER`");
  // A backquote cannot end the quoted name early.
  EXPECT_EQ(Quote_MySQL_Name("MYSQL", "A` = 1 OR `B"), "`A`` = 1 OR ``B`");
  EXPECT_EQ(Quote_MySQL_Name("MYSQL", "`A` = 1 OR `B`"), "```A`` = 1 OR ``B```");
  EXPECT_EQ(Quote_MySQL_Name("SQLITE", "`A``B`"), "`A``B`");
  EXPECT_EQ(Quote_MySQL_Name("SQLITE", "`"), "````");
  EXPECT_EQ(Quote_MySQL_Name("MYSQL", ""), "");
  // The driver is compared as written, so a lower-case "mysql" gets no quoting. Callers have to
  // normalise the driver before they ask.
  EXPECT_EQ(Quote_MySQL_Name("mysql", "ORDER"), "ORDER");
  EXPECT_EQ(Quote_MySQL_Name("MSSQL", "ORDER"), "ORDER");
}

// ---- Statement lines

TEST(SqlText, SetLinesPerUpdateOperation) {
  struct Row {
    T_Update_State op;
    Lines expected;
  };
  // An operation on a number makes the database compute from the stored value, so the column
  // stands on both sides. usNone and usEqual leave the field out altogether: neither a line nor a
  // parameter may appear, since a parameter without its place in the text would break the binding.
  const std::vector<Row> rows = {
      {usAdd, {"QTY = QTY + :S_QTY"}},
      {usSubtract, {"QTY = QTY - :S_QTY"}},
      {usMultiply, {"QTY = QTY * :S_QTY"}},
      {usDivid, {"QTY = QTY / :S_QTY"}},
      {usReplace, {"QTY = :S_QTY"}},
      {usNone, {}},
      {usEqual, {}},
  };
  for (const Row& r : rows) {
    O_Flds flds;
    // The name goes in as "qty" and comes out as QTY and S_QTY: column and parameter names are
    // both built from the upper-cased name.
    flds.Add_Num_Fld_Op("qty", 5, r.op);
    const Sql_Lines set = Flds2Update_Set_Lines("MSSQL", flds);
    EXPECT_EQ(set.lines, r.expected) << enum_name(r.op);
    if (r.expected.empty()) {
      EXPECT_TRUE(set.params.empty()) << enum_name(r.op);
      continue;
    }
    // The size is asserted because the lines below index the first parameter.
    ASSERT_EQ(set.params.size(), 1u) << enum_name(r.op);
    EXPECT_EQ(set.params[0].name, "S_QTY");
    EXPECT_EQ(set.params[0].value, "5");
    EXPECT_EQ(set.params[0].data_type, IS_NUMBER);
    EXPECT_FALSE(set.params[0].is_null);
  }
}

TEST(SqlText, SetLinesOfTextsAndOtherTypes) {
  O_Flds flds;
  flds.Add_Text_Fld("NAME", "O'Neil");
  flds.Add_Text_Fld("REF", ":P1");
  flds.Add_Text_Fld("BLANK", "  \t");
  flds.Add_Memo_text_Fld("NOTE", "a\r\nb");
  flds.Add_Date_Fld("DAY", "2024-03-15");
  flds.Add_Logic_Fld("POSTED", kLogicTrue);
  // Zero is a value like any other and is bound as "0". Were it dropped as if unset, an update
  // could never bring a quantity back to zero.
  flds.Add_Num_Fld("QTY", 0);
  const Sql_Lines set = Flds2Update_Set_Lines("MYSQL", flds);
  // The separator stands at the start of every line after the first, so the lines can be joined as
  // they are, with no trailing comma to remove before the WHERE part.
  EXPECT_EQ(set.lines,
            (Lines{"`NAME` = :S_NAME", " , `REF` = :S_REF", " , `BLANK` = :S_BLANK", " , `NOTE` = :S_NOTE",
                   " , `DAY` = :S_DAY", " , `POSTED` = :S_POSTED", " , `QTY` = :S_QTY"}));
  ASSERT_EQ(set.params.size(), 7u);
  // Values travel as they are, a leading ":" included; blanks only are empty.
  const std::vector<std::string> values = {"O'Neil", ":P1", "", "a\r\nb", "2024-03-15", "1", "0"};
  for (std::size_t i = 0; i < values.size(); ++i)
    EXPECT_EQ(set.params[i].value, values[i]) << set.params[i].name;
  // The type travels with each parameter because the value is always a text; the code that binds
  // it needs the type to tell a blob from a text.
  EXPECT_EQ(set.params[3].data_type, IS_MEMO);
  EXPECT_EQ(set.params[4].data_type, IS_DATE);
  EXPECT_EQ(set.params[5].data_type, IS_LOGIC);
}

TEST(SqlText, OracleEmptyTextBecomesOneBlank) {
  O_Flds flds;
  flds.Add_Text_Fld("NAME", "");
  flds.Add_Text_Fld("CODE", "X");
  const Sql_Lines set = Flds2Update_Set_Lines("ora", flds);
  EXPECT_EQ(set.lines, (Lines{"NAME = :S_NAME", " , CODE = :S_CODE"}));
  EXPECT_EQ(set.params[0].value, " ");
  // Oracle stores an empty text as null, so one blank is sent instead. The builder also writes
  // that blank into the caller's field, which means the list passed in is changed and afterwards
  // matches the stored row.
  EXPECT_EQ(flds.get_text("NAME"), " ");

  O_Flds rec;
  rec.Add_Text_Fld("NAME", " ");
  const Sql_Lines insert = Flds2Insert_Lines("ORACLE", rec);
  // A text of blanks is first taken as empty, as on the other drivers, and then becomes the single
  // Oracle blank.
  EXPECT_EQ(insert.params[0].value, " ");
}

TEST(SqlText, InsertLines) {
  O_Flds flds;
  flds.Add_Text_Fld("A", "x");
  flds.Add_Num_Fld_Op("B", 2, usAdd);  // an insert ignores the update operation
  const Sql_Lines insert = Flds2Insert_Lines("MSSQL", flds);
  // Joined, the pieces read "( A,B) Values (:I_A,:I_B)"; the caller puts the "Insert into" line in
  // front. Columns and parameters are written in field order, so the two lists must skip the same
  // fields or values would land in the wrong columns.
  EXPECT_EQ(insert.lines, (Lines{"( A", ",B", ")", " Values ", "(", ":I_A", ",", ":I_B", ")"}));
  EXPECT_EQ(param_names(insert.params), "I_A,I_B");
  EXPECT_EQ(insert.params[0].value, "x");
  EXPECT_EQ(insert.params[1].value, "2");

  // A field marked as the caller's parameter is written as that parameter
  // and not bound; a text that merely begins with ":" stays data.
  O_Flds refs;
  refs.Add_Text_Fld("A", ":B");
  refs.Add_Text_Fld("C", "ignored");
  refs.Fld_Is_Exist("C")->SetParam_Ref("FROM_DATE");
  const Sql_Lines with_ref = Flds2Insert_Lines("SQLITE", refs);
  EXPECT_EQ(with_ref.lines, (Lines{"( `A`", ",`C`", ")", " Values ", "(", ":I_A", ",", ":FROM_DATE", ")"}));
  // Column C keeps its place in both lists, but its own text "ignored" is sent nowhere: whoever
  // runs the statement has to bind FROM_DATE.
  EXPECT_EQ(param_names(with_ref.params), "I_A");
  EXPECT_EQ(with_ref.params[0].value, ":B");

  O_Flds one;
  one.Add_Text_Fld("order", "1");
  EXPECT_EQ(Flds2Insert_Lines("MYSQL", one).lines,
            (Lines{"( `ORDER`", ")", " Values ", "(", ":I_ORDER", ")"}));
}

// A record shape seen before gives the same lines and names again, with the
// values of the record at hand; another driver, another order, another case
// of a name, a name repeated, or another parameter reference is another
// shape.
TEST(SqlText, InsertLinesOfARepeatedShape) {
  struct Row {
    const char* what;
    const char* driver;
    std::vector<std::pair<std::string, std::string>> fields;  // name, value ("&" + name: a reference)
    Lines lines;
    std::string names;
    std::string values;  // the bound values, joined by "|"
  };
  // The order of the rows matters, since later ones meet shapes that earlier ones have left
  // behind. The second row must not return the values of the first. The reference rows use I_A_2,
  // the very name that the row before them generates for a repeated A; here it has to stay out of
  // the bound names, which are I_A and I_C. The Oracle row comes twice so that a known shape is
  // also shown to put the blank into the field.
  const std::vector<Row> rows = {
      {"first", "MSSQL", {{"A", "1"}, {"B", "2"}},
       {"( A", ",B", ")", " Values ", "(", ":I_A", ",", ":I_B", ")"}, "I_A,I_B", "1|2"},
      {"same shape, new values", "MSSQL", {{"A", "x"}, {"B", "  "}},
       {"( A", ",B", ")", " Values ", "(", ":I_A", ",", ":I_B", ")"}, "I_A,I_B", "x|"},
      {"another driver", "SQLITE", {{"A", "3"}, {"B", "4"}},
       {"( `A`", ",`B`", ")", " Values ", "(", ":I_A", ",", ":I_B", ")"}, "I_A,I_B", "3|4"},
      {"another order", "MSSQL", {{"B", "5"}, {"A", "6"}},
       {"( B", ",A", ")", " Values ", "(", ":I_B", ",", ":I_A", ")"}, "I_B,I_A", "5|6"},
      {"a name in another case", "MSSQL", {{"a", "7"}, {"B", "8"}},
       {"( A", ",B", ")", " Values ", "(", ":I_A", ",", ":I_B", ")"}, "I_A,I_B", "7|8"},
      {"a name twice", "MSSQL", {{"A", "9"}, {"a", "10"}},
       {"( A", ",A", ")", " Values ", "(", ":I_A", ",", ":I_A_2", ")"}, "I_A,I_A_2", "9|10"},
      {"a reference", "MSSQL", {{"A", "11"}, {"B", "&I_A_2"}, {"C", "12"}},
       {"( A", ",B", ",C", ")", " Values ", "(", ":I_A", ",", ":I_A_2", ",", ":I_C", ")"}, "I_A,I_C", "11|12"},
      {"the reference again", "MSSQL", {{"A", "13"}, {"B", "&I_A_2"}, {"C", "14"}},
       {"( A", ",B", ",C", ")", " Values ", "(", ":I_A", ",", ":I_A_2", ",", ":I_C", ")"}, "I_A,I_C", "13|14"},
      {"the oracle blank", "ORACLE", {{"A", ""}}, {"( A", ")", " Values ", "(", ":I_A", ")"}, "I_A", " "},
      {"the oracle blank again", "ORACLE", {{"A", ""}}, {"( A", ")", " Values ", "(", ":I_A", ")"}, "I_A", " "},
  };
  for (const Row& r : rows) {
    O_Flds rec;
    rec.Add_Force(O_Fld::Create("", IS_TEXT));  // a field without a name is left out
    for (const auto& [name, value] : r.fields) {
      std::unique_ptr<O_Fld> fld = O_Fld::Create(name, IS_TEXT);
      // Searching backwards from position 0 can match only at the start, so this is a prefix test:
      // "&I_A_2" makes a reference to I_A_2, while any other value is stored as text.
      if (value.rfind("&", 0) == 0) fld->SetParam_Ref(value.substr(1));
      else fld->SetAsText(value);
      rec.Add_Force(std::move(fld));
    }
    const Sql_Lines insert = Flds2Insert_Lines(r.driver, rec);
    EXPECT_EQ(insert.lines, r.lines) << r.what;
    EXPECT_EQ(param_names(insert.params), r.names) << r.what;
    std::string values;
    for (const Sql_Param& p : insert.params) values += (values.empty() ? "" : "|") + p.value;
    EXPECT_EQ(values, r.values) << r.what;
    if (std::string(r.driver) == "ORACLE") {
      EXPECT_EQ(rec.get_text("A"), " ") << r.what << ": the field is set to one blank";
    }
  }
}

// A statement of a known shape is run again from its shape key and its
// values alone, so two lists of one key must give the same lines and names,
// and the values must come in the order the lines name them.
TEST(SqlText, ShapeKeysDecideTheLinesAndValuesFollowTheirOrder) {
  // The WHERE builder asks the session for its driver, so services must be registered before any
  // list is built, and they are changed for each driver below.
  Session_Scope scope;
  using Make = void (*)(O_Flds&);
  // Most lists use the same two names, so that their keys can coincide and the comparison at the
  // end has something to compare. The first five are addressed by index there, so new entries
  // belong at the end. None of the lambdas captures anything, which is what lets them convert to
  // the plain function pointer.
  const std::vector<std::pair<const char*, Make>> lists = {
      {"text and number", [](O_Flds& f) { f.Add_Text_Fld("A", "x"); f.Add_Num_Fld("B", 1.5); }},
      {"a null text", [](O_Flds& f) { f.Add_empty_Fld("A", IS_TEXT)->SetValue(nullptr); f.Add_Num_Fld("B", 2); }},
      {"a blob", [](O_Flds& f) {
         f.Add_empty_Fld("A", IS_IMAGE)->Value()->Asstream()->Write("\0b", 2);
         f.Add_Num_Fld("B", 3);
       }},
      {"a number added to", [](O_Flds& f) { f.Add_Text_Fld("A", "y"); f.Add_Num_Fld_Op("B", 4, usAdd); }},
      {"a number left alone", [](O_Flds& f) { f.Add_Text_Fld("A", "z"); f.Add_Num_Fld_Op("B", 5, usNone); }},
      {"a text with an operation", [](O_Flds& f) { f.Add_Text_Fld_op("A", "w", usNone); f.Add_Num_Fld("B", 6); }},
      {"a name in another case", [](O_Flds& f) { f.Add_Text_Fld("a", "x"); f.Add_Num_Fld("B", 7); }},
      {"a reference", [](O_Flds& f) { f.Add_Text_Fld("A", "x")->SetParam_Ref("P"); f.Add_Num_Fld("B", 8); }},
      {"a name twice", [](O_Flds& f) { f.Add_Text_Fld("A", "x"); f.Add_Force(O_Fld::Create_Text("A", "v")); }},
      {"a field without a name", [](O_Flds& f) {
         f.Add_Force(O_Fld::Create_Text("", "q"));
         f.Add_Text_Fld("A", "");
         f.Add_Num_Fld("B", 9);
       }},
      {"a blank text", [](O_Flds& f) { f.Add_Text_Fld("A", "   "); f.Add_Num_Fld("B", 0); }},
  };
  // One built statement: its shape key, and the lines and parameter names which that key has to
  // determine.
  struct Made {
    std::string what, key;
    Lines lines;
    std::string names;
  };
  // A failed ASSERT leaves only this lambda and the test goes on. The size check has to come first
  // because both lists are then read by the same index.
  auto same_values = [](const Sql_Params& made, const Sql_Params& expected, const std::string& what) {
    ASSERT_EQ(made.size(), expected.size()) << what;
    for (std::size_t i = 0; i < made.size(); ++i) {
      EXPECT_EQ(made[i].value, expected[i].value) << what << " #" << i;
      EXPECT_EQ(made[i].is_null, expected[i].is_null) << what << " #" << i;
      EXPECT_EQ(made[i].data_type, expected[i].data_type) << what << " #" << i;
    }
  };
  std::vector<Made> inserts, sets, wheres;
  for (const char* driver : {"MSSQL", "ORACLE", "SQLITE"}) {
    for (const auto& [name, make] : lists) {
      const std::string what = std::string(driver) + ": " + name;
      // Two equal lists are built because the Oracle path writes its blank into the list it is
      // given. With one shared list the values function would find the blank already there, and
      // the test could not tell whether it makes the blank itself.
      O_Flds for_lines, for_values;
      make(for_lines);
      make(for_values);
      Sql_Params values;
      const Sql_Lines insert = Flds2Insert_Lines(driver, for_lines);
      Flds2Insert_Values(driver, for_values, values);
      same_values(values, insert.params, "insert, " + what);
      // The insert and set keys begin with the driver, because the functions that append the shape
      // are given only the field list.
      inserts.push_back({what, driver, insert.lines, param_names(insert.params)});
      Append_Insert_Shape(inserts.back().key, for_lines);

      // Emptied before each use so that values of the previous statement cannot be counted with
      // the next.
      values.clear();
      const Sql_Lines set = Flds2Update_Set_Lines(driver, for_lines);
      Flds2Update_Set_Values(driver, for_values, values);
      same_values(values, set.params, "set, " + what);
      sets.push_back({what, driver, set.lines, param_names(set.params)});
      Append_Update_Set_Shape(sets.back().key, for_lines);

      scope.services.native_driver = driver;  // the condition quotes for the default driver
      values.clear();
      const Sql_Lines where = Flds2Where_Lines("", for_lines, 0);
      Flds2Where_Values(for_values, values);
      same_values(values, where.params, "where, " + what);
      // This key begins empty, although the lines depend on the session's driver: SQLITE quotes
      // the columns and MSSQL does not. Append_Where_Shape has to put that difference into the key
      // itself, or the comparison below would find one key with two sets of lines.
      wheres.push_back({what, "", where.lines, param_names(where.params)});
      Append_Where_Shape(wheres.back().key, for_lines);
    }
  }
  // With 11 lists and 3 drivers, each builder gives 33 entries, compared pair by pair and across
  // drivers. Only one direction is required: equal keys must mean equal lines and names. Two keys
  // for the same lines cost a repeated build, whereas one key for different lines would run the
  // wrong statement.
  for (const std::vector<Made>* made : {&inserts, &sets, &wheres}) {
    for (const Made& a : *made)
      for (const Made& b : *made)
        if (a.key == b.key) {
          EXPECT_EQ(a.lines, b.lines) << a.what << " / " << b.what;
          EXPECT_EQ(a.names, b.names) << a.what << " / " << b.what;
        }
  }
  // Values alone never make another shape; an operation on a number does.
  EXPECT_EQ(sets[0].key, sets[1].key);
  // Entry 2 holds a blob where entry 0 holds a text, and the keys still agree: the data type
  // belongs to the parameter, not to the SET line. These indexes fall within the MSSQL entries, as
  // that driver is run first.
  EXPECT_EQ(sets[0].key, sets[2].key);
  EXPECT_NE(sets[0].key, sets[3].key);
  EXPECT_NE(sets[0].key, sets[4].key);
}

TEST(SqlText, WhereLines) {
  Session_Scope scope;
  struct Row {
    const char* name;
    std::string alias;
    int mode;
    Lines expected;
    std::vector<std::string> values;
  };
  // The alias may come with or without its dot and gives the same lines. Mode 1 changes the last
  // field only, and a number there gets Like without an ESCAPE part, its value staying "3".
  const std::vector<Row> rows = {
      {"equalities",
       "T",
       0,
       {"T.CODE = :K_CODE", " And T.NAME = :K_NAME", " And T.QTY = :K_QTY"},
       {"12", "AB", "3"}},
      {"last field a literal prefix match",
       "T.",
       1,
       {"T.CODE = :K_CODE", " And T.NAME = :K_NAME", " And T.QTY Like :K_QTY"},
       {"12", "AB", "3"}},
      {"no alias", "", 0, {"CODE = :K_CODE", " And NAME = :K_NAME", " And QTY = :K_QTY"}, {"12", "AB", "3"}},
  };
  for (const Row& r : rows) {
    O_Flds flds;
    flds.Add_Text_Fld("code", "12");
    flds.Add_Text_Fld("NAME", "AB");
    flds.Add_Num_Fld("QTY", 3);
    const Sql_Lines where = Flds2Where_Lines(r.alias, flds, r.mode);
    EXPECT_EQ(where.lines, r.expected) << r.name;
    ASSERT_EQ(where.params.size(), r.values.size()) << r.name;
    for (std::size_t i = 0; i < r.values.size(); ++i) EXPECT_EQ(where.params[i].value, r.values[i]) << r.name;
  }

  O_Flds like;
  like.Add_Text_Fld("CODE", "12");
  like.Add_Text_Fld("NAME", "50%_off!");
  const Sql_Lines prefix = Flds2Where_Lines("T", like, 1);
  EXPECT_EQ(prefix.lines, (Lines{"T.CODE = :K_CODE", " And T.NAME Like :K_NAME ESCAPE \"!\""}));
  // The escape sign is put before "%", "_" and itself, then one bare "%" is added as the wildcard:
  // 50%_off! becomes 50!%!_off!! and then 50!%!_off!!%. Without doubling the "!", the final one
  // would escape that wildcard and turn it into a literal percent sign.
  EXPECT_EQ(prefix.params[1].value, "50!%!_off!!%");

  // Columns are quoted for the default native driver, the alias stays apart.
  scope.services.native_driver = "MYSQL";
  EXPECT_EQ(Flds2Where_Lines("T", like, 0).lines, (Lines{"T.`CODE` = :K_CODE", " And T.`NAME` = :K_NAME"}));

  // A name that is no plain name stays one back-quoted name on every
  // driver: the database refuses it instead of reading it as SQL.
  O_Flds hostile;
  hostile.Add_Text_Fld("K = K OR 1", "x");
  hostile.Add_Text_Fld("A`B", "y");
  for (const char* driver : {"MYSQL", "MSSQL"}) {
    scope.services.native_driver = driver;
    // Only the start of the line is compared, which leaves open how a parameter name is formed
    // from such a column name.
    EXPECT_EQ(Flds2Where_Lines("", hostile, 0).lines[0].rfind("`K = K OR 1` = :K_", 0), 0u) << driver;
    EXPECT_EQ(Flds2Where_Lines("", hostile, 0).lines[1].rfind(" And `A``B` = :K_", 0), 0u) << driver;
    EXPECT_EQ(Flds2Update_Set_Lines(driver, hostile).lines[0].rfind("`K = K OR 1` = :S_", 0), 0u) << driver;
    EXPECT_EQ(Flds2Insert_Lines(driver, hostile).lines[0], "( `K = K OR 1`") << driver;
  }
}

TEST(SqlText, ParameterNamesAreUnique) {
  O_Flds flds;
  flds.Insert_Fld_in_Order(O_Fld::Create_Text("A", "1"), 1);  // entry 0 stays empty
  flds.Add_Force(O_Fld::Create_Text("a ", "2"));
  flds.Add_Force(O_Fld::Create_Text("A_2", "3"));
  flds.Add_Force(O_Fld::Create_Text("NET-AMT", "4"));
  flds.Add_Force(O_Fld::Create_Text("\xC7\xE1", "5"));
  flds.Add_Force(O_Fld::Create_Text(" ", "6"));
  const Sql_Lines where = Flds2Where_Lines("", flds, 0);
  // Names are trimmed, upper-cased, and each byte that is no ASCII letter, digit or underscore
  // becomes "_". A taken name gets a number: "a " wants K_A and becomes K_A_2, so the real A_2 has
  // to move on to K_A_2_2. The two Arabic bytes give K_ plus two underscores. The empty entry and
  // the blank name produce nothing, which leaves five parameters.
  EXPECT_EQ(param_names(where.params), "K_A,K_A_2,K_A_2_2,K_NET_AMT,K___");
  EXPECT_EQ(where.lines.size(), 5u);
  EXPECT_EQ(where.lines[1], " And A = :K_A_2");
}

// S_SERIAL always leads and each further column brings its own comma, so an empty list still gives
// a valid select list. Values play no part, and the field without a name is left out.
TEST(SqlText, SerialSelectLines) {
  O_Flds flds;
  flds.Add_Text_Fld("code", "1");
  flds.Add_Force(O_Fld::Create_Text("", "x"));
  flds.Add_Num_Fld("Qty", 1);
  EXPECT_EQ(Flds2Serial_Select_Lines(flds), (Lines{"S_SERIAL", ",CODE", ",QTY"}));
  EXPECT_EQ(Flds2Serial_Select_Lines(O_Flds()), (Lines{"S_SERIAL"}));
}

// ---- Audit columns and the site filter

TEST(SqlText, AuditColumnsKeepTheCallersValues) {
  // Declared first so that the module id and account flag changed below are put back when the test
  // ends, even after a failed assertion.
  Session_Scope scope;
  const Pinned_Clock clock(T_Clock_Time{2024, 3, 15, 9, 5, 7, 0});
  Main_Data().main_module_id = "IC";

  O_Flds rec;
  // The session would answer "01" for this column; 77 shows that a value the caller has set wins.
  rec.Add_Text_Fld("COMP_ID", "77");
  Add_Std_Flds("S1", "", rec);
  // The caller's field keeps its place at the front and the missing columns follow in a fixed
  // order. MODULE_ID comes from the main module because the argument is empty, and SITE_ID is
  // absent while add_site is "0".
  EXPECT_EQ(Get_Flds_Names_Text(&rec),
            "COMP_ID,MODULE_ID,LAST_DATE,USER_ID,LAST_USER,SENT,ADD_TIME,ADD_DATE");
  EXPECT_EQ(rec.get_text("COMP_ID"), "77");
  EXPECT_EQ(rec.get_text("MODULE_ID"), "IC");
  EXPECT_EQ(rec.get_text("LAST_DATE"), "2024-03-15");
  EXPECT_EQ(rec.get_text("USER_ID"), "ALI");
  EXPECT_EQ(rec.get_text("LAST_USER"), "ALI");
  EXPECT_EQ(rec.Fld_Is_Exist("SENT")->Data_Type(), IS_LOGIC);
  EXPECT_EQ(rec.get_logic("SENT"), kLogicFalse);
  EXPECT_EQ(rec.get_text("ADD_TIME"), "09:05:07");
  EXPECT_EQ(rec.get_text("ADD_DATE"), "2024-03-15");

  scope.services.add_site = "1";
  Main_Data().is_multi_account = true;
  O_Flds full;
  full.Add_Text_Fld("SITE_ID", "MINE");
  Add_Std_Flds("S1", "PY", full);
  EXPECT_EQ(full.get_text("MODULE_ID"), "PY");
  EXPECT_EQ(full.get_text("COMP_ID"), "01");
  EXPECT_EQ(full.get_text("SITE_ID"), "MINE");
  EXPECT_EQ(full.get_text("S_ACC_ID"), "ACC9");
  // The eight columns of the first record plus SITE_ID and S_ACC_ID. An eleventh would mean that
  // the caller's SITE_ID had been added a second time.
  EXPECT_EQ(full.count(), 10);
}

// A caller's field answers to an audit name as the field list's lookup
// would: case and surrounding blanks aside; a longer name does not.
TEST(SqlText, AuditColumnsFoundByTheListsNameRule) {
  Session_Scope scope;
  const Pinned_Clock clock(T_Clock_Time{2024, 3, 15, 9, 5, 7, 0});
  O_Flds rec;
  rec.Add_Text_Fld(" last_user\t", "ME");
  rec.Add_Text_Fld("USER_ID_2", "X");
  Add_Std_Flds("S1", "PY", rec);
  // The stored name keeps its blank and tab and is only upper-cased. It still answers for
  // LAST_USER, so no second one is added, while USER_ID_2 does not stand in for USER_ID.
  EXPECT_EQ(Get_Flds_Names_Text(&rec),
            " LAST_USER\t,USER_ID_2,MODULE_ID,COMP_ID,LAST_DATE,USER_ID,SENT,ADD_TIME,ADD_DATE");
  EXPECT_EQ(rec.get_text("LAST_USER"), "ME");
  EXPECT_EQ(rec.get_text("USER_ID"), "ALI");
}

TEST(SqlText, SiteFilterLines) {
  Session_Scope scope;
  Sql_Lines filter;
  // The filter must be emptied even when there is nothing to filter; otherwise a caller reusing
  // the object would run with old conditions.
  filter.lines = {"stale"};
  Get_Site_Filter_Lines("S1", "T.", filter);
  EXPECT_TRUE(filter.lines.empty()) << "no sites";

  Main_Data().User_Site_Show = {"S1", "O'S"};
  scope.services.add_site = "0";
  Get_Site_Filter_Lines("S1", "T.", filter);
  EXPECT_TRUE(filter.lines.empty()) << "site field off";

  scope.services.add_site = "1";
  Get_Site_Filter_Lines("S1", "", filter);
  // Each site has its own parameter, the second numbered like any repeated name, so the quote in
  // O'S never enters the SQL. The last two conditions keep rows without a site visible to
  // everyone. The outer parentheses hold the OR chain together when it is combined with other
  // conditions by AND. An empty alias falls back to A.
  EXPECT_EQ(filter.lines, (Lines{" (", "A.SITE_ID=:F_SITE_ID OR", "A.SITE_ID=:F_SITE_ID_2 OR",
                                 "A.SITE_ID=\"\"", "OR", "A.SITE_ID IS NULL", ")"}));
  EXPECT_EQ(param_names(filter.params), "F_SITE_ID,F_SITE_ID_2");
  EXPECT_EQ(filter.params[1].value, "O'S");
  Get_Site_Filter_Lines("S1", "T", filter);
  EXPECT_EQ(filter.lines.at(1), "T.SITE_ID=:F_SITE_ID OR");
}

TEST(SqlText, DatabaseKindDigit) {
  const std::vector<std::pair<T_DB_TYPE, std::string>> rows = {
      {LOC_DB_TYPE, "0"},    {CONFIG_DB_TYPE, "0"},  {DATA_DB_TYPE, "1"}, {SDATA_DB_TYPE, "2"},
      {SYS_DB_TYPE, "3"},    {HISTORY_DB_TYPE, "4"}, {SEND_DB_TYPE, "5"}, {RECEIVE_DB_TYPE, "6"},
      {EXTRA1_DB_TYPE, "7"}, {EXTRA2_DB_TYPE, "8"},  {NO_DB_TYPE, ""},
  };
  // LOC_DB_TYPE and CONFIG_DB_TYPE share "0", so a digit cannot be turned back into one kind, and
  // NO_DB_TYPE gives an empty text.
  for (const auto& [type, digit] : rows) EXPECT_EQ(DB_Type2No_Text(type), digit) << enum_name(type);
}

// ---- The statements on a real SQLite file

// A temporary SQLite file. Statements come in the neutral form, turned into
// SQLite's the way the query layer does it for that product: table macros
// lose their "&", double quotes become single quotes, texts travel as UTF-8.
class Sqlite_File {
 public:
  Sqlite_File() {
    // The process id separates test programs running side by side, and the counter separates files
    // within one process. A process id can come round again, so a leftover file of the same name
    // is removed before opening.
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("vdo_sql_text_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + ".db");
    std::filesystem::remove(path_);
    if (sqlite3_open(path_.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << "cannot open " << path_;
  }
  ~Sqlite_File() {
    sqlite3_close(db_);
    std::filesystem::remove(path_);
  }
  // A copy would close the same connection twice and delete the file under the other object.
  Sqlite_File(const Sqlite_File&) = delete;
  Sqlite_File& operator=(const Sqlite_File&) = delete;

  // Runs the lines with every parameter bound; "" or the failure. `changes`
  // gets the rows the statement changed.
  std::string run(const Lines& lines, const Sql_Params& params = {}, int* changes = nullptr) {
    // The quotes are changed in place, so this works on a copy and leaves the caller's lines in
    // their neutral form.
    Lines dialect = lines;
    Double2Single_Quotes(dialect);
    std::string sql;
    // The line break keeps words at the end of one line and the start of the next from running
    // together.
    for (const std::string& line : dialect) sql += line + "\n";
    // This removes every "&" in the statement, not only those before table names. Values are bound
    // separately and keep theirs.
    std::erase(sql, '&');
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, Cp1256_To_Utf8(sql).c_str(), -1, &stmt, nullptr) != SQLITE_OK)
      return std::string(sqlite3_errmsg(db_)) + " in " + sql;
    std::string failure;
    // SQLite counts a name used several times once, so the count equals the list size when every
    // parameter has its place. Together with the lookup by name below, this finds both missing and
    // surplus parameters, and the statement is then not executed.
    if (sqlite3_bind_parameter_count(stmt) != static_cast<int>(params.size())) failure = "parameter count";
    for (const Sql_Param& p : params) {
      const int index = sqlite3_bind_parameter_index(stmt, (":" + p.name).c_str());
      if (index == 0) failure = "no parameter " + p.name;
      if (p.is_null) {
        sqlite3_bind_null(stmt, index);
      } else if (p.data_type == IS_IMAGE) {
        // The length is passed because a picture may hold zero bytes, where a text bound with -1
        // would stop. SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the converted text
        // below need not outlive its line.
        sqlite3_bind_blob(stmt, index, p.value.data(), static_cast<int>(p.value.size()), SQLITE_TRANSIENT);
      } else {
        sqlite3_bind_text(stmt, index, Cp1256_To_Utf8(p.value).c_str(), -1, SQLITE_TRANSIENT);
      }
    }
    // SQLITE_DONE is the only success, so a statement that returns rows counts as failed; selects
    // go through rows(). The message is copied before the statement is finalized.
    if (failure.empty() && sqlite3_step(stmt) != SQLITE_DONE) failure = sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    // SQLite keeps the count of the last completed insert, update or delete. After a failure it
    // still belongs to an earlier statement, so look at the returned text first.
    if (changes != nullptr) *changes = sqlite3_changes(db_);
    return failure;
  }

  // The rows of a plain select: texts in cp1256, blobs as bytes, "<null>".
  std::vector<Lines> rows(const std::string& sql) {
    std::vector<Lines> result;
    sqlite3_stmt* stmt = nullptr;
    // The text goes to SQLite unchanged, unlike in run(): it must already use single quotes, plain
    // table names and ASCII.
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sqlite3_errmsg(db_) << " in " << sql;
      return result;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      Lines row;
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        // The type is asked for first because reading a column as text can convert it, after which
        // its type is no longer reliable.
        const int type = sqlite3_column_type(stmt, c);
        if (type == SQLITE_NULL) {
          row.push_back("<null>");
        } else if (type == SQLITE_BLOB) {
          const char* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, c));
          // Built from a pointer range, since the test pictures start with a zero byte and a C
          // string would come out empty. Numbers take the text branch below, so a REAL of 12 reads
          // "12.0".
          row.emplace_back(bytes, bytes + sqlite3_column_bytes(stmt, c));
        } else {
          row.push_back(Utf8_To_Cp1256(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))));
        }
      }
      result.push_back(row);
    }
    sqlite3_finalize(stmt);
    return result;
  }

 private:
  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
};

// The head is taken by value and returned, which lets calls be nested. It is often a bare braced
// list, so the type of the tail is what selects between this overload and the one for parameters.
Lines joined(Lines head, const Lines& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

Sql_Params joined(Sql_Params head, const Sql_Params& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// Each entry carries a mark that could break a text-built statement: quotes, a trailing backslash,
// a semicolon, a parameter, a comment, wildcards, bytes beyond ASCII. The count of nine is written
// literally in the test below. Rows are matched to entries by sorting "R" plus the index as text,
// which holds for one digit only, since R10 would sort before R2.
const std::vector<std::string> kHostile = {
    "O'Neil",
    "12\" pipe",
    "C:\\ERP\\",
    "a;b",
    ":X",
    "--",
    "%_",
    "\xE3\xCD\xE3\xCF \xC7\xE1\xDA\xD1\xC8\xED",  // Arabic, code page 1256
    "x'); DROP TABLE T_ITEMS; --",
};

TEST(SqlText, StatementsRunOnSqliteAndValuesRoundTrip) {
  Session_Scope scope;
  const Pinned_Clock clock(T_Clock_Time{2024, 3, 15, 9, 5, 7, 0});
  // Makes Add_Std_Flds fill SITE_ID with "S7", which the site filter at the end of this test looks
  // for.
  scope.services.add_site = "1";
  Sqlite_File db;

  // The table, then one column per ALTER statement.
  const Lines columns = Get_Create_Table_Col_Lines(
      {"S_SERIAL;C;30", "NAME;C;60", "QTY;N", "NOTE;M", "DOC_DATE;D", "POSTED;L", "PHOTO;I"}, "SQLITE");
  ASSERT_EQ(db.run(joined(joined({"CREATE TABLE &T_ITEMS ("}, columns), {")"})), "");
  // Each definition is built alone because SQLite's ALTER TABLE adds one column at a time.
  for (const char* audit : {"MODULE_ID;C;10", "COMP_ID;C;10", "LAST_DATE;D", "USER_ID;C;20", "LAST_USER;C;20",
                            "SENT;L", "ADD_TIME;C;8", "ADD_DATE;D", "SITE_ID;C;10"})
    ASSERT_EQ(db.run(joined({"ALTER TABLE &T_ITEMS ADD "}, Get_Create_Table_Col_Lines({audit}, "SQLITE"))),
              "")
        << audit;

  // One row per hostile value, in every text column and in the picture.
  for (std::size_t i = 0; i < kHostile.size(); ++i) {
    const std::string& h = kHostile[i];
    O_Flds rec;
    rec.Add_Text_Fld("S_SERIAL", "R" + std::to_string(i));
    rec.Add_Text_Fld("NAME", h);
    rec.Add_Num_Fld("QTY", 10.25L + i);
    rec.Add_Memo_text_Fld("NOTE", h + "\r\n" + h);
    rec.Add_Date_Fld("DOC_DATE", "2024-03-15");
    rec.Add_Logic_Fld("POSTED", kLogicTrue);
    // The explicit length keeps the leading zero byte. The 0xFF after it can never occur in UTF-8,
    // so a picture sent through the text conversion would not come back the same.
    const std::string picture = std::string("\0\xFF", 2) + h;
    rec.Add_empty_Fld("PHOTO", IS_IMAGE)->Value()->Asstream()->Write(picture.data(), picture.size());
    Add_Std_Flds("S1", "IC", rec);
    const Sql_Lines insert = Flds2Insert_Lines("SQLITE", rec);
    // Checks the statement text itself: the value may appear only among the parameters.
    for (const std::string& line : insert.lines) EXPECT_EQ(line.find(h), std::string::npos) << line;
    ASSERT_EQ(db.run(joined({"Insert into &T_ITEMS"}, insert.lines), insert.params), "") << h;
  }

  const std::vector<Lines> stored = db.rows(
      "SELECT NAME, NOTE, PHOTO, typeof(QTY), DOC_DATE, POSTED, MODULE_ID, COMP_ID, USER_ID, LAST_USER, "
      "SENT, "
      "ADD_TIME, ADD_DATE, LAST_DATE, SITE_ID FROM T_ITEMS ORDER BY S_SERIAL");
  ASSERT_EQ(stored.size(), kHostile.size());
  for (std::size_t i = 0; i < kHostile.size(); ++i) {
    const std::string& h = kHostile[i];
    // The quantity was bound as text, and the REAL column turned it into a number, hence "real".
    // That matters for the arithmetic of the updates that follow.
    EXPECT_EQ(stored[i], (Lines{h, h + "\r\n" + h, std::string("\0\xFF", 2) + h, "real", "2024-03-15", "1",
                                "IC", "01", "ALI", "ALI", "0", "09:05:07", "2024-03-15", "2024-03-15", "S7"}))
        << h;
  }

  // Update each row found by its hostile name: a new name and its quantity
  // changed in place by each operation in turn.
  const std::vector<std::pair<T_Update_State, long double>> ops = {
      {usAdd, 5}, {usSubtract, 5}, {usMultiply, 2}, {usDivid, 4}};
  for (std::size_t i = 0; i < kHostile.size(); ++i) {
    // The remainder picks the operation, so rows 0, 4 and 8 are added to and row 3 is divided. The
    // list of expected results further down relies on the same order.
    const auto [op, operand] = ops[i % ops.size()];
    O_Flds set;
    set.Add_Text_Fld("NAME", "[" + kHostile[i] + "]");
    set.Add_Num_Fld_Op("QTY", operand, op);
    O_Flds key;
    key.Add_Text_Fld("NAME", kHostile[i]);
    // NAME is both set and searched for in one statement. The prefixes keep the two apart: S_NAME
    // carries the new text and K_NAME the old one.
    const Sql_Lines set_lines = Flds2Update_Set_Lines("SQLITE", set);
    const Sql_Lines key_lines = Flds2Where_Lines("", key, 0);
    int changes = 0;
    ASSERT_EQ(db.run(joined(joined(joined({"Update &T_ITEMS", "Set "}, set_lines.lines), {" Where "}),
                            key_lines.lines),
                     joined(set_lines.params, key_lines.params), &changes),
              "")
        << kHostile[i];
    EXPECT_EQ(changes, 1) << kHostile[i];
  }
  const std::vector<Lines> updated = db.rows("SELECT NAME, QTY FROM T_ITEMS ORDER BY S_SERIAL");
  ASSERT_EQ(updated.size(), kHostile.size());
  for (std::size_t i = 0; i < kHostile.size(); ++i) {
    const long double start = 10.25L + i;
    // Only the entry for this row's operation is used. Row 2 starts at 12.25 and is doubled to
    // 24.5; row 3 starts at 13.25 and is divided to 3.3125.
    const long double expected[] = {start + 5, start - 5, start * 2, start / 4};
    EXPECT_EQ(updated[i][0], "[" + kHostile[i] + "]");
    EXPECT_NEAR(static_cast<double>(Text2Num(updated[i][1])), static_cast<double>(expected[i % 4]), 1e-9)
        << kHostile[i];
  }

  // A prefix match takes "%" and "_" literally, and "\" is no escape.
  for (const std::string& prefix : {std::string("[%_"), std::string("[C:\\ERP"), std::string("[O'N")}) {
    // All names now begin with "[", so "[%_" read with wildcards would match all nine rows, while
    // taken literally it matches one.
    O_Flds like;
    like.Add_Text_Fld("NAME", prefix);
    const Sql_Lines where = Flds2Where_Lines("A", like, 1);
    EXPECT_EQ(db.rows("SELECT COUNT(*) FROM T_ITEMS").at(0).at(0), "9");
    int changes = 0;
    // run() returns no rows, so matches are counted as changed rows. The inner select is there to
    // provide the alias A that the condition uses.
    ASSERT_EQ(
        db.run(
            joined(joined({"UPDATE &T_ITEMS SET QTY = 0 WHERE S_SERIAL IN (SELECT A.S_SERIAL FROM &T_ITEMS A",
                           "WHERE "},
                          where.lines),
                   {")"}),
            where.params, &changes),
        "")
        << prefix;
    EXPECT_EQ(changes, 1) << prefix;
  }

  // The site filter passes the user's sites, empty and null sites.
  Main_Data().User_Site_Show = {"S7", "O'S"};
  Sql_Lines filter;
  Get_Site_Filter_Lines("S1", "A.", filter);
  int changes = 0;
  ASSERT_EQ(
      db.run(joined(joined({"UPDATE &T_ITEMS SET POSTED = '0' WHERE S_SERIAL IN (SELECT A.S_SERIAL FROM "
                            "&T_ITEMS A WHERE "},
                           filter.lines),
                    {")"}),
             filter.params, &changes),
      "");
  EXPECT_EQ(changes, 9);
  // The same filter with a foreign site has to match nothing. Without this half, a filter that
  // lets every row through would pass as well.
  Main_Data().User_Site_Show = {"ZZ"};
  Get_Site_Filter_Lines("S1", "A.", filter);
  ASSERT_EQ(
      db.run(joined(joined({"UPDATE &T_ITEMS SET POSTED = '1' WHERE S_SERIAL IN (SELECT A.S_SERIAL FROM "
                            "&T_ITEMS A WHERE "},
                           filter.lines),
                    {")"}),
             filter.params, &changes),
      "");
  EXPECT_EQ(changes, 0);
}

TEST(SqlText, JoinLinesRunOnSqlite) {
  Sqlite_File db;
  for (const char* sql :
       {"CREATE TABLE ITEMS (CODE TEXT, GRP TEXT)", "CREATE TABLE UNITS (ITEM_CODE TEXT, UNIT TEXT)",
        "CREATE TABLE PACKS (UNIT TEXT, N REAL)", "CREATE TABLE GROUPS (CODE TEXT, NAME TEXT)",
        "INSERT INTO ITEMS VALUES ('I1', 'G1'), ('I2', 'G9')", "INSERT INTO UNITS VALUES ('I1', 'BOX')",
        "INSERT INTO PACKS VALUES ('BOX', 12)", "INSERT INTO GROUPS VALUES ('G1', 'TOOLS')"})
    ASSERT_EQ(db.run({sql}), "") << sql;

  O_2Joined_Tables_List joins;
  // Each entry is table, alias and field, twice. The second pair names the new table PACKS first
  // and the already joined UNITS second, so the builder cannot assume that the left table is the
  // known one.
  const std::vector<std::vector<std::string>> pairs = {{"ITEMS", "A", "CODE", "UNITS", "B", "ITEM_CODE"},
                                                       {"PACKS", "C", "UNIT", "UNITS", "B", "UNIT"},
                                                       {"ITEMS", "A", "GRP", "GROUPS", "D", "CODE"}};
  for (const auto& p : pairs) {
    auto pair = std::make_unique<O_2Joined_Tables>();
    pair->Table1_Name = p[0];
    pair->Table1_Alias = p[1];
    pair->Flds1_Name = p[2];
    pair->Table2_Name = p[3];
    pair->Table2_Alias = p[4];
    pair->Flds2_Name = p[5];
    joins.Add(std::move(pair));
  }
  // run() rejects statements that return rows, so the select is stored as a view and then read
  // through rows().
  ASSERT_EQ(db.run(joined(joined({"CREATE VIEW V AS SELECT A.CODE, B.UNIT, C.N, D.NAME FROM"},
                                 joins.Get_Join_Sql_Lines()),
                          {"ORDER BY A.CODE"})),
            "");
  // I2 has no unit and its group G9 does not exist, yet its row must stay, with nulls. Inner joins
  // would drop it.
  EXPECT_EQ(db.rows("SELECT * FROM V"),
            (std::vector<Lines>{{"I1", "BOX", "12.0", "TOOLS"}, {"I2", "<null>", "<null>", "<null>"}}));
}

}  // namespace
}  // namespace vdo

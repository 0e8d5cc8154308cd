// SQL texts from field lists: the column type words of each database
// product, column definitions, the lines of an UPDATE's SET clause, of an
// INSERT's column and VALUES lists, of a WHERE condition and of a select
// list; the audit columns added to a record before it is inserted; the site
// filter; and the digit a database kind contributes to physical table names.
//
// The lines are in the system's neutral SQL form (tables as "&" + name,
// constant literals in double quotes, parameters as ":" + name); the query
// layer turns them into each product's dialect.
//
// Values never become part of the SQL text. Each value is written as a
// parameter whose name the routine makes, and comes back beside the lines
// in `Sql_Lines::params` for the caller to bind. Parameter names are a tag
// letter for the clause, "_", and the column name upper-cased with every
// character other than A-Z, 0-9 and "_" made "_":
//   S_  a value of an UPDATE's SET clause     (:S_QTY)
//   I_  a value of an INSERT's VALUES list    (:I_DOC_ID)
//   K_  a value of a WHERE condition          (:K_DOC_ID)
//   F_  a site of the site filter             (:F_SITE_ID, :F_SITE_ID_2)
// A name already made in the same result gets "_2", "_3"... until it is
// unique, so two fields of one name, or a field A and a field A_2, never
// share a parameter; the tags keep the clauses of one statement apart.
//
// The routines that take a driver are given the native driver of the
// statement's session; what each product needs comes from its description
// (core/dialect.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/dialect.h"
#include "core/enums.h"
#include "core/field_list.h"
#include "core/lines.h"
#include "core/types.h"

namespace vdo {

// One value to bind to a parameter of generated lines.
struct Sql_Param {
  std::string name;                 // as written after ":" in the lines
  std::string value;                // the value as text; an image's bytes
  T_Data_Type data_type = IS_TEXT;  // the field's type (IS_IMAGE: bind as bytes)
  bool is_null = false;             // the field holds no value at all
};
using Sql_Params = std::vector<Sql_Param>;

// SQL lines and the values of the parameters they name, in the order the
// parameters first occur.
struct Sql_Lines {
  TStringList lines;
  Sql_Params params;
};

// "0" for exactly "DBASE", "PARADOX", "CLIPPER", "FOXBASE" or "BTRIEVE" (the
// file databases); "1" for every other text.
T_Logic Is_Sql_Driver(const std::string& driver);

// The column type word of the data type for the driver (normalised first):
//   type             MSACCESS    MSSQL    MYSQL     ORACLE     INTRBASE SQLITE DBASE  PARADOX other
//   text,date,logic  TEXT        VARCHAR  VARCHAR   VARCHAR2   CHAR     TEXT   C      A       NVARCHAR2
//    and unknown
//   number           NUMBER      FLOAT    DOUBLE    FLOAT(49)  NUMBER   REAL   NUMBER NUMBER  FLOAT
//   memo             MEMO        TEXT     LONGTEXT  CLOB       BINARY   TEXT   MEMO   MEMO    BINARY
//   image            OLE Object  IMAGE    LONGBLOB  LONG RAW   BLOB     BLOB   BINARY BINARY  BINARY
//   time, field      NVARCHAR for every driver but MYSQL and SQLITE, which take TEXT
//    list, table, object
std::string Get_DB_Type_Name(T_Data_Type data_type, const std::string& driver);
// The type word with its size: text and unknown "(" + size + ") ", date
// "(10)", logic "(1)", and for these four types on MSSQL " NULL" after it;
// every other type the bare word. A size that is not a whole number above 0
// is written as 1.
std::string Get_DB_Col_Type_Text(T_Data_Type data_type, const std::string& driver, const std::string& size);
// Lines of column definitions for CREATE and ALTER statements, one line per
// definition with a line "," between two. Each definition is a ";"-text:
// name; data-type letter; size (required for text and unknown types);
// default value; two further items not used here. A definition whose name is
// missing or not an identifier, that has no type, or a text or unknown type
// without size, is skipped. On MSSQL a default clause follows the type
// (none for memo columns). An embedded SQLITE database adds one column per
// ALTER statement: its callers pass one definition per call.
TStringList Get_Create_Table_Col_Lines(const TStringList& col_defs, const std::string& driver);
// A LIKE pattern matching texts that begin with `text` literally: "!", "%"
// and "_" of the text escaped by "!", then "%". The condition using it ends
// ' ESCAPE "!"'; `escaped`, when given, tells whether anything was escaped.
std::string Like_Prefix_Pattern(const std::string& text, bool* escaped = nullptr);
// A text value as one literal of the neutral form, for the few routines
// that must hand back a condition as text: the value between double quotes
// with each double quote inside doubled. The query layer turns it into each
// product's literal (single quotes, with a single quote inside doubled), so
// quotes, "--", ";", ":" and "%" inside stay part of the value.
std::string Sql_Literal(const std::string& value);

// The name enclosed in backquotes for "MYSQL" and "SQLITE" (exactly), with
// any backquote inside it doubled, unless it is empty or already one
// well-formed back-quoted name; otherwise the name unchanged.
std::string Quote_MySQL_Name(const std::string& driver, const std::string& name);
// The same enclosing whatever the driver: the name written as one name.
std::string Backquote_Name(const std::string& name);

// Lines of an UPDATE's SET clause, one per field with a name, in list order:
// [" , "] + column + " = " + value part, the column being the name
// upper-cased and quoted for the driver. The value part is a parameter
// (":S_..."), except for numbers updated in place: usAdd, usSubtract,
// usMultiply and usDivid give column + " + ", " - ", " * " or " / " +
// parameter; usReplace the parameter alone; a number field with any other
// operation gives no line. A text of blanks only is written as the empty
// text. On ORACLE (which stores an empty text as null) an empty text field
// is first set to one blank, and that is its value.
Sql_Lines Flds2Update_Set_Lines(const std::string& driver, O_Flds& fields);
// Lines of an INSERT's column and VALUES lists: "( " + first column,
// "," + each further column, ")", " Values ", "(", the value parameters
// (":I_...") with a line "," between two, ")". Values as in the SET clause;
// numbers ignore their update operation.
Sql_Lines Flds2Insert_Lines(const std::string& driver, O_Flds& fields);
// Lines of a WHERE condition, one per field with a name: [" And "] + alias
// (with a "." added when it has none) + the upper-cased column, quoted for
// the default native driver, + " = " + a parameter (":K_..."). With mode 1
// the last entry of the list is a prefix match instead: " Like " + a
// parameter holding the text, with its "!", "%" and "_" escaped by "!",
// followed by "%", + ' ESCAPE "!"' (a number field keeps its plain value).
Sql_Lines Flds2Where_Lines(const std::string& alias, const O_Flds& fields, int mode);
// What decides the lines and parameter names the three routines above
// write for a field list (mode 0 for the WHERE condition; the driver and
// alias are the caller's to add), appended to `key`: two lists that append
// the same give the same lines and names. Values and null-ness never change
// them; they travel in the parameters.
void Append_Insert_Shape(std::string& key, const O_Flds& fields);
// One further part of such a key (a driver, a condition): its length, then
// the text, so that no text runs into the next part.
void Append_Shape_Part(std::string& key, std::string_view text);
void Append_Update_Set_Shape(std::string& key, const O_Flds& fields);
void Append_Where_Shape(std::string& key, const O_Flds& fields);
// The values those lines bind, appended to `out` in the order of their
// parameters, without the names: what a statement of a known shape needs.
void Flds2Insert_Values(const std::string& driver, O_Flds& fields, Sql_Params& out);
void Flds2Update_Set_Values(const std::string& driver, O_Flds& fields, Sql_Params& out);
void Flds2Where_Values(const O_Flds& fields, Sql_Params& out);
// "S_SERIAL", then "," + the upper-cased name of each field with a name.
TStringList Flds2Serial_Select_Lines(const O_Flds& fields);

// Adds the audit fields to a record, each only when the record has no field
// of that name (a value the caller set stays), in this order: MODULE_ID (the
// module id, else the main module id), COMP_ID (the session's company),
// LAST_DATE (today), USER_ID and LAST_USER (the session's user), SENT (logic
// "0"), ADD_TIME (now, "hh:mm:ss"), ADD_DATE (today); SITE_ID (the
// session's site prefix) when
// the session's "_ADD_SITE_FLD" is "1"; S_ACC_ID (the default account) in a
// multi-account application. Dates are Gregorian "YYYY-MM-DD".
void Add_Std_Flds(const std::string& session_id, const std::string& module_id, O_Flds& fields);

// Fills `filter` (emptied first) with the condition that passes a record
// whose site is one of the user's sites (`User_Site_Show`), empty or null:
// " (", alias + "SITE_ID=:F_SITE_ID OR" per site, alias + 'SITE_ID=""',
// "OR", alias + "SITE_ID IS NULL", ")". The alias gets a "." when it has
// none ("A." when empty). Nothing when the user has no sites or the
// session's "_ADD_SITE_FLD" is "0".
void Get_Site_Filter_Lines(const std::string& session_id, const std::string& alias, Sql_Lines& filter);

// The database-kind digit of physical table names: LOC and CONFIG "0", DATA
// "1", SDATA "2", SYS "3", HISTORY "4", SEND "5", RECEIVE "6", EXTRA1 "7",
// EXTRA2 "8"; NO_DB_TYPE "".
std::string DB_Type2No_Text(T_DB_TYPE db_type);

}  // namespace vdo

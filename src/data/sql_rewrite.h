// Dialect rewriting of the neutral SQL text: the per-line rules of the
// products the statements were first written for (MSSQL, ORACLE, MSACCESS),
// the statement rules of our two engines (SQLITE and MYSQL), and the turning
// of double-quoted literals into single-quoted ones. Pure text functions:
// nothing here knows a connection.
//
// Every rule is literal-aware: text inside a literal ('...' or "...", a
// doubled quote standing for one), a back-quoted name or a comment ("--" to
// the end of the line, "/* ... */") is never changed, except by the LIKE
// wild-card rule, whose purpose is to change patterns inside literals.
//
// Statement rules for SQLITE and MYSQL (callers write T-SQL forms):
//   SELECT [DISTINCT|ALL] TOP n / TOP (n)   -> the TOP removed and " LIMIT n"
//                                              put at the end of that select
//                                              (before the ")" that closes a
//                                              sub-select)
//   ISNULL(a, b)                            -> IFNULL(a, b)
//   LEN(x)                                  -> CHAR_LENGTH(x) on MYSQL,
//                                              LENGTH(x) on SQLITE
//   UPDATE TOP (n) t SET ... [WHERE c]      -> UPDATE t SET ... [WHERE c] LIMIT n;
//                                              on a SQLite build without
//                                              UPDATE ... LIMIT: UPDATE t SET ...
//                                              WHERE rowid IN (SELECT rowid
//                                              FROM t [WHERE c] LIMIT n)
//   UPDATE a SET ... FROM t a, u b [WHERE c] -> MYSQL: UPDATE t a, u b SET a.x = ...
//                                              [WHERE c]; SQLITE: UPDATE t AS a
//                                              SET x = ... FROM u b [WHERE c]
//   INSERT t (cols) ...                     -> INSERT INTO t (cols) ...
//   INSERT [INTO] t [(cols)] ( SELECT ... ) -> INSERT INTO t [(cols)] SELECT ...
//                                              (the parenthesised select, when
//                                              it is all that follows; SQLite
//                                              takes no INSERT without INTO and
//                                              no parenthesised select)
//   "||" concatenation                      -> unchanged (both engines concatenate
//                                              with it; MariaDB sessions run with
//                                              PIPES_AS_CONCAT)
//   "=*" / "*=" outer-join marks            -> refused
#pragma once

#include <string>
#include <string_view>

#include "core/sql_lexer.h"
#include "core/status.h"

namespace vdo {

// The per-line rules for a driver (upper-case product word; empty when the
// query has no dialect yet), every replacement of all occurrences ignoring
// case:
//   1. a line whose upper-cased text holds " LIKE ": "***" -> "%" (inside
//      literals too: that is where patterns are);
//   2. MSSQL: "||" -> "+" (`Sql_Concat_For_DB`);
//   3. ORACLE, in this order: VARCHAR2 -> VAR_CHAR_ORA, SUBSTRING( ->
//      SUBSTR(, =* -> (+)=, NUMERIC -> NUMBER, VARCHAR -> VARCHAR2,
//      VAR_CHAR_ORA -> VARCHAR2 (so a VARCHAR2 stays VARCHAR2);
//   4. MSACCESS: SUBSTRING( -> SUBSTR(.
// Rules 3 and 4 leave literals alone. Other drivers get rule 1 only.
std::string Adjust_Sql_Line(const std::string& line, const std::string& driver);

// The line with each double-quoted literal written as a single-quoted one:
// a doubled double quote inside becomes one double quote and each single
// quote inside is doubled, so the literal keeps its value. Single-quoted
// literals, back-quoted names and comments stay as they are.
std::string Double2Single_Literals(std::string_view line);

// Whether a statement's "***" wild cards turn into "%": the line holds
// " LIKE " once upper-cased.
bool Is_Like_Line(std::string_view line);
// Every "***" of a LIKE pattern value turned into "%".
std::string Like_Pattern_Value(std::string_view value);

struct Sql_Rewrite_Options {
  // The engine runs UPDATE ... LIMIT n (MariaDB does; SQLite only when built
  // with it). Without it, SQLITE gets the rowid form.
  bool update_limit = false;
};

// Applies the statement rules of SQLITE or MYSQL (exact upper-case words)
// to one whole statement in place; other drivers leave it unchanged.
// Returns 0, or kErr_Sql_Exec with the reason in `message` (the
// statement is then left as it was) for: an outer-join mark "=*" or "*=";
// a SELECT TOP in a part of a UNION, EXCEPT or INTERSECT; an UPDATE with
// both TOP and FROM; an UPDATE ... FROM whose target table is joined with
// JOIN on SQLITE.
int Rewrite_Sql_For_Engine(const std::string& driver, std::string& sql, std::string& message,
                           const Sql_Rewrite_Options& options = {});

}  // namespace vdo

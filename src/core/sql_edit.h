// SQL text editing: finding the clause lines of a statement kept as a list of
// lines and adding to it conditions, select columns, FROM tables and the same
// conditions to every part of a UNION.
//
// The lines are read as one text through the SQL lexer (core/sql_lexer.h):
// literals, quoted names and comments never hold a clause, and parentheses
// count only outside them. Only clauses of the statement itself count, never
// those of a nested query: a clause keyword (WHERE, GROUP BY, ORDER BY,
// HAVING, UNION) counts where it stands at depth 0. The edits work on lines:
// a clause keyword that follows other text on its line (a statement written
// on one line) is first put at the start of a line of its own, the line cut
// before it. A line "begins with" a keyword when its text, with comments
// blanked, trimmed of blanks, tabs, CR and LF and upper-cased, starts with
// the keyword and the keyword is not the start of a longer word (WHERE_CODE
// is no WHERE). Keywords are found ignoring case. So a filter added to a
// statement whose only WHERE belongs to a subquery gets a WHERE of its own
// instead of narrowing the subquery, and one added to a one-line statement
// with a WHERE joins that WHERE.
//
// Adding conditions to a WHERE clause that already holds one keeps both
// sides whole: the new conditions go between "(" and ")" lines, and the
// former condition is enclosed as " And (" ... ")", so that an OR on either
// side cannot widen the other (an access filter stays a filter). The former
// condition runs from its WHERE line to the line before the next GROUP BY,
// ORDER BY, HAVING or UNION line of the statement; in a text that closes a
// parenthesis it did not open the former condition is left as it is.
#pragma once

#include <string>

#include "core/lines.h"
#include "core/types.h"

namespace vdo {

// Looks for the first line holding the table macro "&" + the upper-cased
// name, as a whole name (&ITEMS does not match &ITEMS_X). Returns 1 with the
// line's index and the alias written after the macro, upper-cased (the word
// after an "As" keyword when the line writes one; "" when the name is
// followed by a comma or the end of the line); 0 when no line holds the
// macro, and the out values are then not set.
int Find_Sql_Table_Alias(const TStrings& lines, const std::string& table_name, int& line_index,
                         std::string& alias);

// Puts the non-blank column lines first in the select list of the
// statement's SELECT (the first SELECT keyword outside literals, comments
// and parentheses; else the first one inside parentheses): its line becomes
// the text before SELECT + " SELECT " (followed by a DISTINCT or ALL and a
// TOP clause written after SELECT on that line, and a blank), then one line
// per column ended by ",", then a line with the rest of the former line,
// its leading blanks dropped. Nothing changes without a SELECT.
void Add_Cols2Select_Sql(TStrings& lines, const TStrings& columns);

// Finds or makes the place of new WHERE conditions and gives the index of
// the line after which they go (clause lines of the statement itself, see
// above):
//   - a WHERE line exists (the last one): a line "Where " is inserted before
//     it and the former condition becomes " And (" ... ")"; "1";
//   - else a line "WHERE " is inserted before the earlier of the last
//     GROUP BY and the last ORDER BY line; "1";
//   - else a line "WHERE " is appended; "0".
T_Logic Find_Where_Line(TStrings& lines, int& line_index);
// Inserts the condition lines, in order, at the place `Find_Where_Line`
// gives; with a former condition they go between "(" and ")" lines. The
// condition lines carry their own connectors between each other. No
// condition lines: nothing changes (an empty WHERE would not run).
void Add_Conds2Where_Sql(TStrings& lines, const TStrings& conditions);

// Finds the FROM line of the statement itself from the last line up: a line
// beginning with FROM, or, when none is below it, a line ending with the
// word FROM or holding " FROM " at depth 0 (the last such FROM of the line). That line is split into the text up to and including FROM and,
// on a new line after it, the rest. Gives the index of the FROM part and
// "1"; "0" and nothing changes when no line qualifies.
T_Logic Find_From_Line(TStrings& lines, int& line_index);
// Puts the table text first in the FROM list: the FROM line found by
// `Find_From_Line` gets " " + table text + " ,". Nothing without a FROM line.
void Add_Table2From_Sql(TStrings& lines, const std::string& table_text);

// `Find_Where_Line` for one part of a UNION, over its first `count` lines
// (the whole part when count is out of range). Without a WHERE line, "WHERE "
// is inserted before the first line from the top beginning with ORDER BY,
// GROUP BY or HAVING, else appended; the result is "1" only when a WHERE
// line existed. `mode` is "0" for every caller; no other mode is defined.
T_Logic Find_Union_Where_Line(TStrings& part, int count, T_Logic mode, int& line_index);
// Adds the conditions to the WHERE of one part (as `Add_Conds2Where_Sql`
// does, through `Find_Union_Where_Line`); nothing for no conditions or an
// empty part.
void Add_Conds2Sql_Part(TStrings& part, const TStrings& conditions);

// Adds the conditions to the WHERE of every part of a UNION. The lines come
// back trimmed. A line of the statement itself beginning with UNION ends a
// part (a UNION inside a subquery does not); the text after
// UNION [ALL] on that line, when any, begins the next part. The parts are
// joined again by a line "UNION" or "UNION ALL", as each was written.
void Add_Conds2Union_Sql(TStrings& lines, const TStrings& conditions);

// `Add_Conds2Union_Sql` with the conditions joined by a line "AND" between
// each two; nothing for a missing (null) or empty condition list.
void Add_And_Conds2Sql(const TStrings* conditions, TStrings& lines);

}  // namespace vdo

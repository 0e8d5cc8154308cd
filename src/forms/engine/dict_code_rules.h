// Rules on a dictionary's codes that key validation and the has-transaction
// test use: the pattern of the codes below a code, the condition that
// selects a code and its sons, whether a hierarchical code has sons, and
// the automatic-number prefix rule.
//
// Conditions handed back as text carry the code as one neutral literal
// (`Sql_Literal`); a code's own "%", "_" and "!" are escaped in a LIKE
// pattern, so a code never widens the rows it selects. The database read of
// `Has_Sub_Codes` binds every value.
#pragma once

#include <string>

#include "core/types.h"

namespace vdo {

class O_Dict;

// The code itself without a dictionary, without a multi-level format, or
// for a code at the format's last level; otherwise the code's net text, the
// format's separator and the wild card ("*" on a database whose LIKE takes
// it, for a dictionary with a table; else "%").
std::string Dict_Children_Pattern(const std::string& code, O_Dict* dict);
// "(" field " like " pattern [ ESCAPE "!"] ")" selecting the code's sons
// when it has a sons pattern, else "(" field "=" code ")"; "(1 = 0)" when
// the field is not a column name.
std::string Dict_Code_Filter(const std::string& field, const std::string& code, O_Dict* dict);
// "1" when the dictionary has a table, its format does not have exactly one
// level, and a row within the dictionary's filter lies below the code other
// than the code itself; else "0" (also when the read fails).
T_Logic Has_Sub_Codes(const std::string& session_id, const std::string& code, O_Dict* dict);
// -1163 when the dictionary has an automatic-number prefix and a one-level
// format of at most one segment, and the code is the bare prefix or does
// not begin with it; else 0.
int Check_Code_Prefix(const std::string& code, O_Dict* dict);

}  // namespace vdo

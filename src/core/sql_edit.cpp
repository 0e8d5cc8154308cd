// SQL text editing on line lists: clause lines found by line-based rules,
// conditions, columns and tables added in place.
#include "core/sql_edit.h"

#include <algorithm>
#include <string_view>

#include "core/text.h"

namespace vdo {
namespace {

// True when the upper-cased, trimmed text starts with the keyword as a whole
// word (the keyword is not followed by an identifier character).
bool begins_with_keyword(std::string_view upper, std::string_view keyword) {
  if (upper.substr(0, keyword.size()) != keyword) return false;
  return upper.size() == keyword.size() || !Is_Identifier_Char(upper[keyword.size()]);
}

bool line_begins_with(const std::string& line, std::string_view keyword) {
  return begins_with_keyword(Trim_Upper(line), keyword);
}

// The change of parenthesis depth over one line: "(" and ")" outside string
// literals ('...', "...") and before a "--" comment.
int paren_delta(std::string_view line) {
  int delta = 0;
  char quote = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '-' && i + 1 < line.size() && line[i + 1] == '-') {
      break;
    } else if (c == '(') {
      ++delta;
    } else if (c == ')') {
      --delta;
    }
  }
  return delta;
}

bool begins_clause_after_where(const std::string& line) {
  const std::string upper = Trim_Upper(line);
  return begins_with_keyword(upper, "GROUP BY") || begins_with_keyword(upper, "ORDER BY") ||
         begins_with_keyword(upper, "HAVING") || begins_with_keyword(upper, "UNION");
}

// The index of the last line of the condition whose WHERE is on line
// `where_at`, looking at lines before `end`; -1 when the lines close a
// parenthesis they did not open (the WHERE belongs to a nested query).
int condition_end(const TStrings& lines, int where_at, int end) {
  int depth = 0;
  for (int j = where_at; j < end; ++j) {
    if (j > where_at && depth == 0 && begins_clause_after_where(lines[j])) return j - 1;
    depth += paren_delta(lines[j]);
    if (depth < 0) return -1;
  }
  return end - 1;
}

// Index of the last line before `end` that begins with the keyword; -1.
int last_line_with(const TStrings& lines, int end, std::string_view keyword) {
  for (int i = end - 1; i >= 0; --i)
    if (line_begins_with(lines[i], keyword)) return i;
  return -1;
}

// Rewrites the WHERE line at `where_at` into " And (" + its condition, closes
// the condition with a line ")" and inserts "Where " before it. The
// condition stays unenclosed when it belongs to a nested query.
void merge_former_condition(TStrings& lines, int where_at, int end) {
  const std::string condition = Trim_Text(lines[where_at]).substr(5);
  const int last = condition_end(lines, where_at, end);
  if (last >= 0) {
    lines[where_at] = " And (" + condition;
    lines.insert(lines.begin() + last + 1, ")");
  } else {
    lines[where_at] = " And " + condition;
  }
  lines.insert(lines.begin() + where_at, "Where ");
}

enum class Where_Place { former_condition, inserted, appended };

Where_Place find_where_place(TStrings& lines, int& line_index) {
  const int size = static_cast<int>(lines.size());
  const int where_at = last_line_with(lines, size, "WHERE");
  if (where_at >= 0) {
    merge_former_condition(lines, where_at, size);
    line_index = where_at;
    return Where_Place::former_condition;
  }
  const int group_at = last_line_with(lines, size, "GROUP BY");
  const int order_at = last_line_with(lines, size, "ORDER BY");
  if (group_at >= 0 || order_at >= 0) {
    const int at = group_at < 0 ? order_at : order_at < 0 ? group_at : std::min(group_at, order_at);
    lines.insert(lines.begin() + at, "WHERE ");
    line_index = at;
    return Where_Place::inserted;
  }
  lines.push_back("WHERE ");
  line_index = size;
  return Where_Place::appended;
}

Where_Place find_union_where_place(TStrings& part, int count, int& line_index) {
  const int size = static_cast<int>(part.size());
  const int end = count < 0 || count > size ? size : count;
  const int where_at = last_line_with(part, end, "WHERE");
  if (where_at >= 0) {
    merge_former_condition(part, where_at, end);
    line_index = where_at;
    return Where_Place::former_condition;
  }
  for (int i = 0; i < end; ++i) {
    const std::string upper = Trim_Upper(part[i]);
    if (begins_with_keyword(upper, "ORDER BY") || begins_with_keyword(upper, "GROUP BY") ||
        begins_with_keyword(upper, "HAVING")) {
      part.insert(part.begin() + i, "WHERE ");
      line_index = i;
      return Where_Place::inserted;
    }
  }
  part.insert(part.begin() + end, "WHERE ");
  line_index = end;
  return Where_Place::appended;
}

// Inserts the conditions after the line at `index`, enclosed in "(" and ")"
// lines when a former condition follows them.
void insert_conditions(TStrings& lines, int index, const TStrings& conditions, Where_Place place) {
  TStrings block;
  if (place == Where_Place::former_condition) block.push_back("(");
  block.insert(block.end(), conditions.begin(), conditions.end());
  if (place == Where_Place::former_condition) block.push_back(")");
  lines.insert(lines.begin() + index + 1, block.begin(), block.end());
}

}  // namespace

int Find_Sql_Table_Alias(const TStrings& lines, const std::string& table_name, int& line_index,
                         std::string& alias) {
  const std::string key = "&" + Upper_Text(table_name);
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const std::string upper = Trim_Upper(lines[i]);
    for (std::size_t at = upper.find(key); at != std::string::npos; at = upper.find(key, at + 1)) {
      const std::size_t after = at + key.size();
      if (after < upper.size() && Is_Identifier_Char(upper[after])) continue;
      std::string rest = Trim_Text(std::string_view(upper).substr(after));
      std::string word = rest.substr(0, Identifier_Prefix_Length(rest));
      if (word == "AS") {
        rest = Trim_Text(std::string_view(rest).substr(2));
        word = rest.substr(0, Identifier_Prefix_Length(rest));
      }
      line_index = i;
      alias = word;
      return 1;
    }
  }
  return 0;
}

void Add_Cols2Select_Sql(TStrings& lines, const TStrings& columns) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int pos = Pos_Text("SELECT ", lines[i]);
    if (pos == 0) continue;
    const std::string line = lines[i];
    TStrings block;
    block.push_back(line.substr(0, pos - 1) + " SELECT ");
    for (const std::string& column : columns)
      if (Not_Empty_Text(column)) block.push_back(column + ",");
    block.push_back(line.substr(pos - 1 + 7));
    lines.erase(lines.begin() + i);
    lines.insert(lines.begin() + i, block.begin(), block.end());
    return;
  }
}

T_Logic Find_Where_Line(TStrings& lines, int& line_index) {
  return find_where_place(lines, line_index) == Where_Place::appended ? kLogicFalse : kLogicTrue;
}

void Add_Conds2Where_Sql(TStrings& lines, const TStrings& conditions) {
  if (conditions.empty()) return;
  int index = -1;
  const Where_Place place = find_where_place(lines, index);
  insert_conditions(lines, index, conditions, place);
}

T_Logic Find_From_Line(TStrings& lines, int& line_index) {
  for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i) {
    const std::string& line = lines[i];
    const std::string upper = Upper_Text(line);
    std::size_t split = std::string::npos;
    if (begins_with_keyword(upper, "FROM")) {
      split = 4;
    } else {
      const std::string right = Trim_Right(upper);
      if (right.size() >= 4 && right.compare(right.size() - 4, 4, "FROM") == 0 &&
          (right.size() == 4 || !Is_Identifier_Char(right[right.size() - 5]))) {
        split = right.size();
      } else if (const std::size_t at = upper.rfind(" FROM "); at != std::string::npos) {
        split = at + 5;
      }
    }
    if (split == std::string::npos) continue;
    const std::string head = line.substr(0, split);
    const std::string rest = line.substr(split);
    lines[i] = head;
    lines.insert(lines.begin() + i + 1, rest);
    line_index = i;
    return kLogicTrue;
  }
  return kLogicFalse;
}

void Add_Table2From_Sql(TStrings& lines, const std::string& table_text) {
  int index = -1;
  if (Find_From_Line(lines, index) != kLogicTrue) return;
  lines[index] += " " + table_text + " ,";
}

T_Logic Find_Union_Where_Line(TStrings& part, int count, T_Logic mode, int& line_index) {
  static_cast<void>(mode);
  return find_union_where_place(part, count, line_index) == Where_Place::former_condition ? kLogicTrue
                                                                                          : kLogicFalse;
}

void Add_Conds2Sql_Part(TStrings& part, const TStrings& conditions) {
  if (conditions.empty() || part.empty()) return;
  int index = -1;
  const Where_Place place = find_union_where_place(part, static_cast<int>(part.size()), index);
  insert_conditions(part, index, conditions, place);
}

void Add_Conds2Union_Sql(TStrings& lines, const TStrings& conditions) {
  std::vector<TStrings> parts(1);
  std::vector<std::string> joints;
  for (const std::string& raw : lines) {
    const std::string line = Trim_Text(raw);
    const std::string upper = Upper_Text(line);
    if (!begins_with_keyword(upper, "UNION")) {
      parts.back().push_back(line);
      continue;
    }
    std::string rest = Trim_Text(std::string_view(line).substr(5));
    std::string joint = "UNION";
    if (begins_with_keyword(Upper_Text(rest), "ALL")) {
      joint = "UNION ALL";
      rest = Trim_Text(std::string_view(rest).substr(3));
    }
    joints.push_back(joint);
    parts.emplace_back();
    if (!rest.empty()) parts.back().push_back(rest);
  }
  lines.clear();
  for (std::size_t p = 0; p < parts.size(); ++p) {
    Add_Conds2Sql_Part(parts[p], conditions);
    if (p > 0) lines.push_back(joints[p - 1]);
    lines.insert(lines.end(), parts[p].begin(), parts[p].end());
  }
}

void Add_And_Conds2Sql(const TStrings* conditions, TStrings& lines) {
  if (conditions == nullptr || conditions->empty()) return;
  TStrings joined;
  for (const std::string& condition : *conditions) {
    if (!joined.empty()) joined.push_back("AND");
    joined.push_back(condition);
  }
  Add_Conds2Union_Sql(lines, joined);
}

}  // namespace vdo

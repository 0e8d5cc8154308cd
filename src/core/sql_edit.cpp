// SQL text editing on line lists: clause lines found by line-based rules at
// the top level of the statement, conditions, columns and tables added in
// place.
#include "core/sql_edit.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/sql_lexer.h"
#include "core/text.h"

namespace vdo {
namespace {

// True when the upper-cased, trimmed text starts with the keyword as a whole
// word (the keyword is not followed by an identifier character); the words
// of a keyword of two ("GROUP BY") may stand apart by several blanks.
bool begins_with_keyword(std::string_view upper, std::string_view keyword) {
  std::size_t at = 0;
  for (std::size_t from = 0; from <= keyword.size();) {
    const std::size_t space = std::min(keyword.find(' ', from), keyword.size());
    const std::string_view word = keyword.substr(from, space - from);
    if (from > 0) {
      const std::size_t blanks = at;
      while (at < upper.size() && (upper[at] == ' ' || upper[at] == '\t')) ++at;
      if (at == blanks) return false;
    }
    if (upper.substr(at, word.size()) != word) return false;
    at += word.size();
    from = space + 1;
  }
  return upper.size() == at || !Is_Identifier_Char(upper[at]);
}

// A byte that stands for text outside the top level in a line's top-level
// view: no keyword, blank or identifier character. Comments become blanks.
constexpr char kHidden = '\x01';

// One line as the statement's top level sees it.
struct sql_line {
  // The upper-cased line, of the same length, with every comment blanked
  // and every byte inside a literal or quoted name or inside parentheses
  // opened before it replaced by kHidden: keywords found in it are the
  // statement's own clauses.
  std::string top;
  // The parenthesis depth after the line.
  int depth_after = 0;
};

// The top-level views of the first `end` lines. The lines are read as one
// text joined by line breaks, through the SQL lexer, so that literals and
// block comments may run over several lines and a "--" comment ends with
// its line.
std::vector<sql_line> scan_lines(const TStrings& lines, int end) {
  std::string text;
  std::vector<std::size_t> starts;
  starts.reserve(static_cast<std::size_t>(end));
  for (int i = 0; i < end; ++i) {
    if (i > 0) text += '\n';
    starts.push_back(text.size());
    text += lines[i];
  }
  std::string top(text.size(), ' ');
  // depth_before[k]: the parenthesis depth before byte k.
  std::vector<int> depth_before(text.size() + 1, 0);
  int depth = 0;
  Sql_Lexer lexer(text);
  Sql_Token token;
  while (lexer.next(token)) {
    const bool code = !token.is_opaque();
    for (std::size_t k = token.pos; k < token.end(); ++k) {
      depth_before[k] = depth;
      const char c = text[k];
      if (token.is_comment()) continue;
      if (!code) {
        top[k] = kHidden;
        continue;
      }
      top[k] = depth == 0 && c != ')' ? (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) : kHidden;
      if (c == '(') ++depth;
      else if (c == ')') --depth;
    }
  }
  depth_before[text.size()] = depth;
  std::vector<sql_line> views;
  views.reserve(static_cast<std::size_t>(end));
  for (int i = 0; i < end; ++i) {
    const std::size_t line_end = starts[i] + lines[i].size();
    views.push_back(sql_line{top.substr(starts[i], lines[i].size()), depth_before[line_end]});
  }
  return views;
}

// True when the line, as its top-level view shows it, begins with the
// keyword: a clause of the statement itself, not of a nested query.
bool top_begins_with(const sql_line& line, std::string_view keyword) {
  return begins_with_keyword(Trim_Text(line.top), keyword);
}

bool begins_clause_after_where(const sql_line& line) {
  const std::string top = Trim_Text(line.top);
  return begins_with_keyword(top, "GROUP BY") || begins_with_keyword(top, "ORDER BY") ||
         begins_with_keyword(top, "HAVING") || begins_with_keyword(top, "UNION");
}

// The index of the last line of the condition whose WHERE is on line
// `where_at`: the line before the next top-level GROUP BY, ORDER BY, HAVING
// or UNION line, else the last line before `end`; -1 when the lines close a
// parenthesis they did not open (an unbalanced text).
int condition_end(const std::vector<sql_line>& views, int where_at, int end) {
  for (int j = where_at; j < end; ++j) {
    if (j > where_at && begins_clause_after_where(views[j])) return j - 1;
    if (views[j].depth_after < 0) return -1;
  }
  return end - 1;
}

// The length of the clause keyword of the statement at `pos` of a top-level
// view (WHERE, HAVING, UNION, or GROUP or ORDER followed by BY), as whole
// words; 0 when none begins there.
std::size_t clause_keyword_at(std::string_view top, std::size_t pos) {
  if (pos > 0 && (Is_Identifier_Char(top[pos - 1]) || top[pos - 1] == '.')) return 0;
  const auto whole = [&top](std::size_t at, std::string_view word) {
    return top.substr(at, word.size()) == word &&
           (at + word.size() == top.size() || !Is_Identifier_Char(top[at + word.size()]));
  };
  for (std::string_view word : {"WHERE", "HAVING", "UNION"})
    if (whole(pos, word)) return word.size();
  for (std::string_view word : {"GROUP", "ORDER"}) {
    if (!whole(pos, word)) continue;
    std::size_t by = pos + word.size();
    while (by < top.size() && (top[by] == ' ' || top[by] == '\t')) ++by;
    if (by > pos + word.size() && whole(by, "BY")) return by + 2 - pos;
  }
  return 0;
}

// Puts each clause keyword of the statement itself that follows other text
// on its line (a statement written on one line, say) at the start of a line
// of its own: the line is cut before the keyword and the part before it
// trimmed at its right end. Only the first `end` lines are looked at; `end`
// grows by the lines added.
void split_clause_lines(TStrings& lines, int& end) {
  const std::vector<sql_line> views = scan_lines(lines, end);
  TStrings out;
  out.reserve(lines.size() + 4);
  int added = 0;
  for (int i = 0; i < end; ++i) {
    const std::string& top = views[i].top;
    const std::size_t first = top.find_first_not_of(" \t\r\n");
    std::size_t from = 0;
    for (std::size_t p = first == std::string::npos ? top.size() : first + 1; p < top.size(); ++p) {
      const std::size_t length = clause_keyword_at(top, p);
      if (length == 0) continue;
      out.push_back(Trim_Right(std::string_view(lines[i]).substr(from, p - from)));
      ++added;
      from = p;
      p += length - 1;
    }
    out.push_back(lines[i].substr(from));
  }
  if (added == 0) return;
  out.insert(out.end(), lines.begin() + end, lines.end());
  lines = std::move(out);
  end += added;
}

// Index of the last line before `end` that begins with the keyword at the
// top level; -1.
int last_top_line_with(const std::vector<sql_line>& views, int end, std::string_view keyword) {
  for (int i = end - 1; i >= 0; --i)
    if (top_begins_with(views[i], keyword)) return i;
  return -1;
}

// Rewrites the WHERE line at `where_at` into " And (" + its condition, closes
// the condition with a line ")" and inserts "Where " before it. The
// condition stays unenclosed when the text is unbalanced.
void merge_former_condition(TStrings& lines, const std::vector<sql_line>& views, int where_at, int end) {
  const std::string condition = Trim_Text(lines[where_at]).substr(5);
  const int last = condition_end(views, where_at, end);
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
  int size = static_cast<int>(lines.size());
  split_clause_lines(lines, size);
  const std::vector<sql_line> views = scan_lines(lines, size);
  const int where_at = last_top_line_with(views, size, "WHERE");
  if (where_at >= 0) {
    merge_former_condition(lines, views, where_at, size);
    line_index = where_at;
    return Where_Place::former_condition;
  }
  const int group_at = last_top_line_with(views, size, "GROUP BY");
  const int order_at = last_top_line_with(views, size, "ORDER BY");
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
  int end = count < 0 || count > size ? size : count;
  split_clause_lines(part, end);
  const std::vector<sql_line> views = scan_lines(part, end);
  const int where_at = last_top_line_with(views, end, "WHERE");
  if (where_at >= 0) {
    merge_former_condition(part, views, where_at, end);
    line_index = where_at;
    return Where_Place::former_condition;
  }
  for (int i = 0; i < end; ++i) {
    if (top_begins_with(views[i], "ORDER BY") || top_begins_with(views[i], "GROUP BY") ||
        top_begins_with(views[i], "HAVING")) {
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
  // The statement's SELECT: the first one outside parentheses, else the
  // first one at all (a statement written between parentheses).
  const std::string text = Join_List_Text(lines, "\n");
  std::size_t select = std::string::npos;
  std::size_t nested = std::string::npos;
  int depth = 0;
  Sql_Lexer lexer(text);
  Sql_Token token;
  while (select == std::string::npos && lexer.next(token)) {
    if (token.kind == Sql_Token_Kind::symbol) {
      if (text[token.pos] == '(') ++depth;
      else if (text[token.pos] == ')') --depth;
    } else if (Sql_Word(text, token) == "SELECT") {
      if (depth == 0) select = token.pos;
      else if (nested == std::string::npos) nested = token.pos;
    }
  }
  if (select == std::string::npos) select = nested;
  if (select == std::string::npos) return;
  std::size_t index = 0;
  std::size_t start = 0;
  while (start + lines[index].size() < select) start += lines[index++].size() + 1;
  const std::string line = lines[index];
  const std::size_t at = select - start;

  // DISTINCT or ALL, and a TOP clause, on the same line stay before the
  // new columns.
  const std::string_view after(std::string_view(line).substr(at + 6));
  const std::vector<Sql_Token> tokens = Sql_Tokens(after);
  std::size_t k = 0;
  std::size_t kept = 0;  // bytes of `after` that stay with SELECT
  const auto skip_blank = [&]() {
    if (k < tokens.size() && tokens[k].kind == Sql_Token_Kind::blank) ++k;
  };
  skip_blank();
  if (k < tokens.size() && (Sql_Word(after, tokens[k]) == "DISTINCT" || Sql_Word(after, tokens[k]) == "ALL"))
    kept = tokens[k++].end();
  skip_blank();
  if (k < tokens.size() && Sql_Word(after, tokens[k]) == "TOP") {
    ++k;
    skip_blank();
    if (k < tokens.size() && (tokens[k].kind == Sql_Token_Kind::word || tokens[k].kind == Sql_Token_Kind::param)) {
      kept = tokens[k].end();
    } else if (k < tokens.size() && after[tokens[k].pos] == '(') {
      for (int open = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind != Sql_Token_Kind::symbol) continue;
        if (after[tokens[k].pos] == '(') ++open;
        else if (after[tokens[k].pos] == ')' && --open == 0) {
          kept = tokens[k].end();
          break;
        }
      }
    }
  }
  const std::string modifiers = Trim_Text(after.substr(0, kept));
  TStrings block;
  block.push_back(line.substr(0, at) + " SELECT " + (modifiers.empty() ? "" : modifiers + " "));
  for (const std::string& column : columns)
    if (Not_Empty_Text(column)) block.push_back(column + ",");
  const std::string_view rest = after.substr(kept);
  const std::size_t rest_from = rest.find_first_not_of(" \t");
  block.push_back(rest_from == std::string_view::npos ? std::string() : std::string(rest.substr(rest_from)));
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(index), block.begin(), block.end());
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
  const std::vector<sql_line> views = scan_lines(lines, static_cast<int>(lines.size()));
  for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i) {
    const std::string& line = lines[i];
    const std::string& top = views[i].top;
    std::size_t split = std::string::npos;
    if (begins_with_keyword(top, "FROM")) {
      split = 4;
    } else {
      const std::string right = Trim_Right(top);
      if (right.size() >= 4 && right.compare(right.size() - 4, 4, "FROM") == 0 &&
          (right.size() == 4 || !Is_Identifier_Char(right[right.size() - 5]))) {
        split = right.size();
      } else if (const std::size_t at = top.rfind(" FROM "); at != std::string::npos) {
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
  TStrings trimmed;
  trimmed.reserve(lines.size());
  for (const std::string& raw : lines) trimmed.push_back(Trim_Text(raw));
  int count = static_cast<int>(trimmed.size());
  split_clause_lines(trimmed, count);
  const std::vector<sql_line> views = scan_lines(trimmed, static_cast<int>(trimmed.size()));
  std::vector<TStrings> parts(1);
  std::vector<std::string> joints;
  for (std::size_t i = 0; i < trimmed.size(); ++i) {
    const std::string& line = trimmed[i];
    if (!top_begins_with(views[i], "UNION")) {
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

// Dialect rewriting of the neutral SQL text (see sql_rewrite.h).
//
// Every search runs on the code mask of the text, so keywords, parentheses
// and commas inside literals and comments are never seen; edits are made on
// the text at the positions found, and the mask is made again after each.
#include "data/sql_rewrite.h"

#include <algorithm>
#include <vector>

#include "core/dialect.h"
#include "core/predicates.h"
#include "core/text.h"

namespace vdo {
namespace {

constexpr std::size_t npos = std::string::npos;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Letters, digits, "_" and the bytes of Arabic letters make up names.
bool is_name_char(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' ||
         u >= 0x80;
}

std::size_t skip_blanks(const std::string& mask, std::size_t pos) {
  while (pos < mask.size() && is_blank(mask[pos])) ++pos;
  return pos;
}

// The mask holds the upper-case `word` at `pos` as a whole word: not
// preceded by a name character or "." and not followed by a name character.
bool word_at(const std::string& mask, std::size_t pos, std::string_view word) {
  if (pos > mask.size() || mask.compare(pos, word.size(), word) != 0) return false;
  if (pos > 0 && (is_name_char(mask[pos - 1]) || mask[pos - 1] == '.')) return false;
  const std::size_t after = pos + word.size();
  return after >= mask.size() || !is_name_char(mask[after]);
}

// First whole `word` at or after `from`; npos when none.
std::size_t find_word(const std::string& mask, std::string_view word, std::size_t from) {
  for (std::size_t p = mask.find(word, from); p != npos; p = mask.find(word, p + 1))
    if (word_at(mask, p, word)) return p;
  return npos;
}

// First whole `word` in [from, to) outside parentheses opened after `from`;
// npos when none, or when a ")" closes a parenthesis opened before `from`.
std::size_t find_word_outside(const std::string& mask, std::string_view word, std::size_t from,
                              std::size_t to) {
  int depth = 0;
  for (std::size_t i = from; i < to && i < mask.size(); ++i) {
    const char c = mask[i];
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (--depth < 0) return npos;
    } else if (depth == 0 && word_at(mask, i, word)) {
      return i;
    }
  }
  return npos;
}

// End of the statement: the first ";" outside parentheses, else the end of
// the text, moved back over blanks.
std::size_t statement_end(const std::string& text, const std::string& mask) {
  std::size_t end = text.size();
  int depth = 0;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] == '(') ++depth;
    else if (mask[i] == ')') --depth;
    else if (mask[i] == ';' && depth == 0) {
      end = i;
      break;
    }
  }
  while (end > 0 && is_blank(text[end - 1])) --end;
  return end;
}

// The parts of text[from, to) between separators outside parentheses,
// trimmed.
std::vector<std::string> split_outside(const std::string& text, const std::string& mask,
                                       std::size_t from, std::size_t to, char separator) {
  std::vector<std::string> parts;
  int depth = 0;
  std::size_t start = from;
  for (std::size_t i = from; i < to; ++i) {
    if (mask[i] == '(') ++depth;
    else if (mask[i] == ')') --depth;
    else if (mask[i] == separator && depth == 0) {
      parts.push_back(Trim_Text(std::string_view(text).substr(start, i - start)));
      start = i + 1;
    }
  }
  parts.push_back(Trim_Text(std::string_view(text).substr(start, to - start)));
  return parts;
}

// A TOP clause starting at `top` (the word TOP): its count (digits, a
// ":NAME" parameter, or anything between parentheses) and the position
// after it. False when what follows TOP is not a count.
bool parse_top(const std::string& text, const std::string& mask, std::size_t top, std::string& count,
               std::size_t& after) {
  std::size_t p = skip_blanks(mask, top + 3);
  if (p < mask.size() && mask[p] == '(') {
    int depth = 0;
    for (std::size_t i = p; i < mask.size(); ++i) {
      if (mask[i] == '(') ++depth;
      else if (mask[i] == ')' && --depth == 0) {
        count = Trim_Text(std::string_view(text).substr(p + 1, i - p - 1));
        after = i + 1;
        return !count.empty();
      }
    }
    return false;
  }
  std::size_t e = p;
  if (e < mask.size() && mask[e] == ':') {
    ++e;
    while (e < mask.size() && is_name_char(mask[e])) ++e;
    if (e == p + 1) return false;
  } else {
    while (e < mask.size() && mask[e] >= '0' && mask[e] <= '9') ++e;
    if (e == p || (e < mask.size() && is_name_char(mask[e]))) return false;
  }
  count = text.substr(p, e - p);
  after = e;
  return true;
}

// Each occurrence, outside literals, of the function name `name` (followed,
// after optional blanks, by "(") replaced by `replacement`.
void rename_function(std::string& text, std::string_view name, std::string_view replacement) {
  const std::string mask = Sql_Code_Mask(text);
  std::vector<std::size_t> found;
  for (std::size_t p = find_word(mask, name, 0); p != npos; p = find_word(mask, name, p + 1)) {
    const std::size_t q = skip_blanks(mask, p + name.size());
    if (q < mask.size() && mask[q] == '(') found.push_back(p);
  }
  for (auto it = found.rbegin(); it != found.rend(); ++it) text.replace(*it, name.size(), replacement);
}

// Every occurrence of `from` outside literals (ignoring case, not bound to
// word limits) replaced by `to`.
std::string replace_in_code(const std::string& text, std::string_view from, std::string_view to) {
  const std::string mask = Sql_Code_Mask(text);
  const std::string key = Upper_Text(from);
  std::string out;
  std::size_t last = 0;
  for (std::size_t p = mask.find(key); p != npos; p = mask.find(key, last)) {
    out.append(text, last, p - last);
    out.append(to);
    last = p + key.size();
  }
  out.append(text, last, npos);
  return out;
}

// SELECT [DISTINCT|ALL] TOP n: the clause removed and " LIMIT n" put at the
// end of that select. Returns 0 or the refusal status.
int rewrite_select_top(std::string& text, std::string& message) {
  std::size_t from = 0;
  for (;;) {
    const std::string mask = Sql_Code_Mask(text);
    const std::size_t select = find_word(mask, "SELECT", from);
    if (select == npos) return 0;
    from = select + 6;
    std::size_t q = skip_blanks(mask, select + 6);
    if (word_at(mask, q, "DISTINCT")) q = skip_blanks(mask, q + 8);
    else if (word_at(mask, q, "ALL")) q = skip_blanks(mask, q + 3);
    std::string count;
    std::size_t after = 0;
    if (!word_at(mask, q, "TOP") || !parse_top(text, mask, q, count, after)) continue;

    // The select ends at the ")" closing its sub-select, at ";", or at the
    // end of the text.
    std::size_t end = text.size();
    int depth = 0;
    for (std::size_t i = after; i < mask.size(); ++i) {
      const char c = mask[i];
      if (c == '(') {
        ++depth;
      } else if (c == ')') {
        if (depth-- == 0) {
          end = i;
          break;
        }
      } else if (depth == 0 && c == ';') {
        end = i;
        break;
      } else if (depth == 0 && (word_at(mask, i, "UNION") || word_at(mask, i, "EXCEPT") ||
                                word_at(mask, i, "INTERSECT"))) {
        message = "SELECT TOP in a part of a UNION, EXCEPT or INTERSECT has no LIMIT form";
        return kErr_Sql_Exec;
      }
    }
    while (end > after && is_blank(text[end - 1])) --end;
    const std::size_t erase_to = std::min(skip_blanks(mask, after), end);
    text.insert(end, " LIMIT " + count);
    text.erase(q, erase_to - q);
  }
}

// Target column of one assignment "col = value": the text before the first
// "=" outside parentheses.
std::size_t assignment_equals(const std::string& mask) {
  int depth = 0;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] == '(') ++depth;
    else if (mask[i] == ')') --depth;
    else if (mask[i] == '=' && depth == 0) return i;
  }
  return npos;
}

// The SET list with each target column qualified by `alias` (MYSQL) or
// stripped of it (SQLITE).
std::string rework_assignments(const std::string& sets, const std::string& alias, bool qualify) {
  const std::string mask = Sql_Code_Mask(sets);
  const std::vector<std::string> parts = split_outside(sets, mask, 0, sets.size(), ',');
  std::string out;
  const std::string prefix = Upper_Text(alias) + ".";
  for (const std::string& part : parts) {
    const std::size_t eq = assignment_equals(Sql_Code_Mask(part));
    std::string target = eq == npos ? part : Trim_Text(std::string_view(part).substr(0, eq));
    const std::string rest = eq == npos ? std::string() : part.substr(eq);
    const bool qualified = target.find('.') != npos;
    if (qualify && !qualified) target = alias + "." + target;
    if (!qualify && Upper_Text(target).rfind(prefix, 0) == 0) target = target.substr(prefix.size());
    if (!out.empty()) out += ", ";
    out += target + (rest.empty() ? "" : " " + rest);
  }
  return out;
}

// One FROM item "table [AS] [alias]": its table and alias; `joined` when
// the item joins tables (JOIN) or is not that simple.
struct From_Item {
  std::string table;
  std::string alias;
  bool joined = false;
};

From_Item parse_from_item(const std::string& item) {
  From_Item r;
  const std::string mask = Sql_Code_Mask(item);
  if (find_word(mask, "JOIN", 0) != npos) {
    r.joined = true;
    return r;
  }
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < item.size()) {
    i = skip_blanks(mask, i);
    if (i >= item.size()) break;
    std::size_t j = i;
    while (j < item.size() && !is_blank(mask[j])) ++j;
    words.push_back(item.substr(i, j - i));
    i = j;
  }
  if (words.empty()) return r;
  r.table = words[0];
  if (words.size() == 3 && Upper_Text(words[1]) == "AS") r.alias = words[2];
  else if (words.size() == 2) r.alias = words[1];
  else if (words.size() != 1) r.joined = true;
  return r;
}

// UPDATE statements: TOP and the FROM form. Returns 0 or the refusal status.
int rewrite_update(const std::string& driver, std::string& text, std::string& message,
                   const Sql_Rewrite_Options& options) {
  const std::string mask = Sql_Code_Mask(text);
  const std::size_t update = skip_blanks(mask, 0);
  if (!word_at(mask, update, "UPDATE")) return 0;
  const std::size_t end = statement_end(text, mask);
  std::size_t target_start = skip_blanks(mask, update + 6);
  std::string count;
  std::size_t top_after = 0;
  const bool has_top = word_at(mask, target_start, "TOP") &&
                       parse_top(text, mask, target_start, count, top_after);
  const std::size_t top = target_start;
  if (has_top) target_start = skip_blanks(mask, top_after);
  const std::size_t set = find_word_outside(mask, "SET", target_start, end);
  if (set == npos) return 0;
  const std::size_t from = find_word_outside(mask, "FROM", set + 3, end);
  const std::size_t where = find_word_outside(mask, "WHERE", from == npos ? set + 3 : from + 4, end);
  const std::size_t sets_end = from != npos ? from : (where != npos ? where : end);
  const std::string head = text.substr(0, update);
  const std::string tail = text.substr(end);
  const std::string target = Trim_Text(std::string_view(text).substr(target_start, set - target_start));
  const std::string sets = Trim_Text(std::string_view(text).substr(set + 3, sets_end - set - 3));
  const std::string where_part = where == npos ? std::string() : " " + text.substr(where, end - where);

  if (has_top && from != npos) {
    message = "UPDATE TOP with a FROM list has no form on " + driver;
    return kErr_Sql_Exec;
  }
  if (has_top) {
    if (Dialect_Named(driver).update_limit_clause || options.update_limit) {
      text.insert(end, " LIMIT " + count);
      text.erase(top, target_start - top);
    } else {
      const std::string condition =
          where == npos ? std::string() : Trim_Text(std::string_view(text).substr(where + 5, end - where - 5));
      text = head + "UPDATE " + target + " SET " + sets + " WHERE rowid IN (SELECT rowid FROM " + target +
             (condition.empty() ? "" : " WHERE " + condition) + " LIMIT " + count + ")" + tail;
    }
    return 0;
  }
  if (from == npos) return 0;

  const std::size_t list_end = where != npos ? where : end;
  std::vector<std::string> items = split_outside(text, mask, from + 4, list_end, ',');
  int target_item = -1;
  for (std::size_t k = 0; k < items.size() && target_item < 0; ++k) {
    const From_Item item = parse_from_item(items[k]);
    const std::string& name = item.alias.empty() ? item.table : item.alias;
    if (!item.joined && Upper_Text(name) == Upper_Text(target)) target_item = static_cast<int>(k);
    else if (item.joined && find_word(Sql_Code_Mask(items[k]), Upper_Text(target), 0) != npos)
      target_item = static_cast<int>(k);
  }
  std::string list;
  if (Dialect_Named(driver).update_limit_clause) {
    for (const std::string& item : items) list += (list.empty() ? "" : ", ") + item;
    if (target_item < 0) list = target + ", " + list;
    text = head + "UPDATE " + list + " SET " + rework_assignments(sets, target, true) + where_part + tail;
    return 0;
  }
  std::string updated = target;
  if (target_item >= 0) {
    const From_Item item = parse_from_item(items[target_item]);
    if (item.joined) {
      message = "UPDATE ... FROM with its target table inside a JOIN has no form on " + driver;
      return kErr_Sql_Exec;
    }
    updated = item.table + (item.alias.empty() ? "" : " AS " + item.alias);
  }
  for (std::size_t k = 0; k < items.size(); ++k)
    if (static_cast<int>(k) != target_item) list += (list.empty() ? "" : ", ") + items[k];
  text = head + "UPDATE " + updated + " SET " + rework_assignments(sets, target, false) +
         (list.empty() ? "" : " FROM " + list) + where_part + tail;
  return 0;
}

// The ")" that closes the "(" at `open`; npos when none does.
std::size_t closing_paren(const std::string& mask, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < mask.size(); ++i) {
    if (mask[i] == '(') ++depth;
    else if (mask[i] == ')' && --depth == 0) return i;
  }
  return npos;
}

// INSERT statements: INTO written where it is missing, and the parentheses
// around the select of "INSERT [INTO] t [(columns)] ( SELECT ... )" removed
// when that parenthesised select is all that follows. Statements with a
// modifier after INSERT (OR REPLACE, IGNORE, ...) stay as written.
void rewrite_insert(std::string& text) {
  // Most statements are no INSERT: they are told apart without a mask
  // unless a comment opens them.
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == npos) return;
  const std::string_view head = std::string_view(text).substr(first, 6);
  if (Upper_Text(head) != "INSERT" && head.substr(0, 2) != "--" && head.substr(0, 2) != "/*") return;
  const std::string mask = Sql_Code_Mask(text);
  // Comments before the statement are masked bytes.
  std::size_t insert = 0;
  while (insert < mask.size() && (is_blank(mask[insert]) || mask[insert] == '\x01')) ++insert;
  if (!word_at(mask, insert, "INSERT")) return;
  const std::size_t end = statement_end(text, mask);
  std::size_t target = skip_blanks(mask, insert + 6);
  const bool has_into = word_at(mask, target, "INTO");
  if (has_into) {
    target = skip_blanks(mask, target + 4);
  } else {
    for (const char* modifier : {"OR", "IGNORE", "LOW_PRIORITY", "DELAYED", "HIGH_PRIORITY"})
      if (word_at(mask, target, modifier)) return;
  }
  std::size_t after = target;
  while (after < end && !is_blank(mask[after]) && mask[after] != '(') ++after;
  if (after == target) return;

  // At most two groups follow the target: the column list and the select.
  std::size_t open = skip_blanks(mask, after);
  std::size_t select_open = npos;
  std::size_t select_close = npos;
  for (int group = 0; group < 2 && open < end && mask[open] == '('; ++group) {
    const std::size_t close = closing_paren(mask, open);
    if (close == npos || close >= end) break;
    const std::size_t first = skip_blanks(mask, open + 1);
    if (word_at(mask, first, "SELECT") || word_at(mask, first, "WITH")) {
      select_open = open;
      select_close = close;
      break;
    }
    open = skip_blanks(mask, close + 1);
  }
  if (select_open != npos && skip_blanks(mask, select_close + 1) >= end) {
    text.erase(select_close, 1);
    text.erase(select_open, 1);
  }
  if (!has_into) text.insert(insert + 6, " INTO");
}

}  // namespace

bool Is_Like_Line(std::string_view line) { return Upper_Text(line).find(" LIKE ") != npos; }

std::string Like_Pattern_Value(std::string_view value) {
  std::string out(value);
  for (std::size_t p = out.find("***"); p != npos; p = out.find("***", p + 1)) out.replace(p, 3, "%");
  return out;
}

std::string Adjust_Sql_Line(const std::string& line, const std::string& driver) {
  std::string out = Is_Like_Line(line) ? Like_Pattern_Value(line) : line;
  out = Sql_Concat_For_DB(driver, out);
  const Sql_Dialect& dialect = Dialect_Named(driver);
  // VARCHAR2 is set aside first, so that it does not become VARCHAR22.
  if (dialect.oracle_words) out = replace_in_code(out, "VARCHAR2", "VAR_CHAR_ORA");
  if (dialect.substr_function) out = replace_in_code(out, "SUBSTRING(", "SUBSTR(");
  if (dialect.oracle_words) {
    out = replace_in_code(out, "=*", "(+)=");
    out = replace_in_code(out, "NUMERIC", "NUMBER");
    out = replace_in_code(out, "VARCHAR", "VARCHAR2");
    out = replace_in_code(out, "VAR_CHAR_ORA", "VARCHAR2");
  }
  return out;
}

std::string Double2Single_Literals(std::string_view line) {
  std::string out;
  out.reserve(line.size() + 8);
  Sql_Lexer lexer(line);
  Sql_Token token;
  while (lexer.next(token)) {
    const std::string_view text = line.substr(token.pos, token.len);
    if (token.kind != Sql_Token_Kind::quoted) {
      out.append(text);
      continue;
    }
    // The value between the quotes: "" stands for ", and each ' is doubled.
    const std::size_t inner_end = token.unterminated ? text.size() : text.size() - 1;
    out += '\'';
    for (std::size_t j = 1; j < inner_end; ++j) {
      const char c = text[j];
      if (c == '"') ++j;  // the first of a doubled pair
      if (c == '\'') out += '\'';
      out += c;
    }
    if (!token.unterminated) out += '\'';
  }
  return out;
}

int Rewrite_Sql_For_Engine(const std::string& driver, std::string& sql, std::string& message,
                           const Sql_Rewrite_Options& options) {
  const Sql_Dialect& dialect = Dialect_Named(driver);
  if (!dialect.engine_rewrite) return 0;
  const std::string mask = Sql_Code_Mask(sql);
  if (mask.find("=*") != npos || mask.find("*=") != npos) {
    message = "the outer-join mark \"=*\" has no form on " + driver + "; write LEFT OUTER JOIN";
    return kErr_Sql_Exec;
  }
  std::string text = sql;
  rewrite_insert(text);
  if (int rc = rewrite_update(driver, text, message, options); rc != 0) return rc;
  if (int rc = rewrite_select_top(text, message); rc != 0) return rc;
  rename_function(text, "ISNULL", "IFNULL");
  rename_function(text, "LEN", dialect.length_function);
  sql = std::move(text);
  return 0;
}

}  // namespace vdo

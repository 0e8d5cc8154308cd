// Field tokens of SQL text lines replaced by field values.
#include "session/query_values.h"

#include <string>

#include "core/field.h"
#include "core/number.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/sql_rewrite.h"

namespace vdo {

namespace {

constexpr std::size_t npos = std::string::npos;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The field a token names, its name starting at `start`; `end` is set after
// the name. The whole word up to the next blank is tried first, then its
// leading run of identifier characters (`end` then after that run, also
// when no field has it; `end` == `start` when there is no such run).
const O_Fld* token_field(const std::string& line, std::size_t start, std::size_t& end, const O_Flds& fields) {
  end = start;
  while (end < line.size() && !is_blank(line[end])) ++end;
  if (const O_Fld* fld = fields.Fld_Is_Exist(line.substr(start, end - start))) return fld;
  end = start;
  while (end < line.size() && Is_Identifier_Char(line[end])) ++end;
  if (end == start) return nullptr;
  return fields.Fld_Is_Exist(line.substr(start, end - start));
}

std::string doubled_quotes(const std::string& text, char quote) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    out += c;
    if (c == quote) out += c;
  }
  return out;
}

}  // namespace

int Replace_Query_Fld_Values(TStringList& lines, const O_Flds& fields) {
  int result = 0;
  for (auto line_it = lines.rbegin(); line_it != lines.rend(); ++line_it) {
    std::string& line = *line_it;
    for (std::size_t p = line.find('~'); p != npos; p = line.find('~', p)) {
      std::size_t end = 0;
      const O_Fld* fld = token_field(line, p + 1, end, fields);
      std::string value;
      if (fld == nullptr && end == p + 1) {
        ++p;  // a "~" without a name is no token
        continue;
      }
      if (fld == nullptr) {
        result = kErr_Database;
      } else {
        value = fld->AsText_trim();
        if (const char quote = Sql_Literal_Quote_At(line, p); quote != 0) value = doubled_quotes(value, quote);
      }
      line.replace(p, end - p, value);
      p += value.size();
    }
    for (std::size_t from = 0;;) {
      const std::size_t p = Sql_Code_Mask(line).find("##", from);
      if (p == npos) break;
      std::size_t end = 0;
      const O_Fld* fld = token_field(line, p + 2, end, fields);
      if (fld == nullptr && end == p + 2) {
        from = p + 2;  // a "##" without a name is no token
        continue;
      }
      std::string value;
      if (fld == nullptr) result = kErr_Database;
      else if (fld->Data_Type() == IS_NUMBER) value = Num2Text(fld->AsNum());
      else value = dict_sql_literal(fld->AsText_trim());
      line.replace(p, end - p, value);
      from = p + value.size();
    }
  }
  return result;
}

}  // namespace vdo

// Named parameters of SQL texts: finding them and keeping their values.
#include "data/db/statement.h"

#include <cassert>

#include "core/text.h"

namespace vdo {
namespace {

bool is_name_start(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool is_name_char(char c) { return is_name_start(c) || (c >= '0' && c <= '9'); }

bool same_name(const std::string& a, const std::string& b) {
  return a.size() == b.size() && Upper_Text(a) == Upper_Text(b);
}

}  // namespace

Parsed_Sql parse_sql_params(const std::string& sql) {
  Parsed_Sql out;
  out.engine_text.reserve(sql.size());
  const std::size_t n = sql.size();
  std::size_t i = 0;
  while (i < n) {
    const char c = sql[i];
    if (c == '\'' || c == '"') {
      // A literal or quoted name; a doubled quote inside it closes and
      // reopens it, which copies the same bytes.
      std::size_t end = sql.find(c, i + 1);
      end = end == std::string::npos ? n : end + 1;
      out.engine_text.append(sql, i, end - i);
      i = end;
    } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      std::size_t end = sql.find('\n', i);
      end = end == std::string::npos ? n : end;
      out.engine_text.append(sql, i, end - i);
      i = end;
    } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      std::size_t end = sql.find("*/", i + 2);
      end = end == std::string::npos ? n : end + 2;
      out.engine_text.append(sql, i, end - i);
      i = end;
    } else if (c == ':' && i + 1 < n && is_name_start(sql[i + 1])) {
      std::size_t end = i + 1;
      while (end < n && is_name_char(sql[end])) ++end;
      const std::string name = sql.substr(i + 1, end - i - 1);
      int index = -1;
      for (std::size_t k = 0; k < out.names.size(); ++k)
        if (same_name(out.names[k], name)) index = static_cast<int>(k);
      if (index < 0) {
        index = static_cast<int>(out.names.size());
        out.names.push_back(name);
      }
      out.positions.push_back(index);
      out.engine_text += '?';
      i = end;
    } else if (c == ':' && i + 1 < n && sql[i + 1] == ':') {
      out.engine_text += "::";
      i += 2;
    } else {
      out.engine_text += c;
      ++i;
    }
  }
  return out;
}

void Sql_Statement::set_sql(const std::string& sql) {
  sql_ = sql;
  parsed_ = parse_sql_params(sql);
  values_.assign(parsed_.names.size(), std::nullopt);
}

int Sql_Statement::find(const std::string& name) const {
  for (std::size_t k = 0; k < parsed_.names.size(); ++k)
    if (same_name(parsed_.names[k], name)) return static_cast<int>(k);
  return -1;
}

bool Sql_Statement::bind(const std::string& name, Param_Value value) {
  const int k = find(name);
  if (k < 0) return false;
  values_[k] = std::move(value);
  return true;
}

bool Sql_Statement::bind_text(const std::string& name, const std::string& text) {
  return bind(name, Param_Value{Param_Value::Type::text, text});
}

bool Sql_Statement::bind_blob(const std::string& name, const std::string& bytes) {
  return bind(name, Param_Value{Param_Value::Type::blob, bytes});
}

bool Sql_Statement::bind_null(const std::string& name) { return bind(name, Param_Value{}); }

void Sql_Statement::clear_bindings() { values_.assign(parsed_.names.size(), std::nullopt); }

std::string Sql_Statement::first_unbound() const {
  for (std::size_t k = 0; k < values_.size(); ++k)
    if (!values_[k]) return parsed_.names[k];
  return {};
}

const Param_Value& Sql_Statement::value_at(int placeholder) const {
  assert(placeholder >= 0 && placeholder < placeholder_count());
  const auto& v = values_[parsed_.positions[placeholder]];
  assert(v.has_value());
  return *v;
}

}  // namespace vdo

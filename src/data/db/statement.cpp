// Named parameters of SQL texts: finding them and keeping their values.
#include "data/db/statement.h"

#include <cassert>

#include "core/field.h"
#include "core/obj_list.h"
#include "core/sql_lexer.h"

namespace vdo {
namespace {

// Names match ignoring the case of a to z; compared in place, without
// making upper-cased copies.
bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && compare_no_case(a, b) == 0;
}

// The index of the name among `names` whose case-blind hash `keys` holds
// at the same index; -1 when none.
int find_name(const std::vector<std::string>& names, const std::vector<std::uint64_t>& keys,
              std::string_view name) {
  const std::uint64_t key = name_key_hash(name);
  for (std::size_t k = 0; k < keys.size(); ++k)
    if (keys[k] == key && same_name(names[k], name)) return static_cast<int>(k);
  return -1;
}

}  // namespace

Parsed_Sql parse_sql_params(const std::string& sql) {
  Parsed_Sql out;
  std::vector<std::uint64_t> keys;
  out.engine_text.reserve(sql.size());
  Check_Sql_For_Engines(sql, out.refusal);
  Sql_Lexer lexer(sql);
  Sql_Token token;
  while (lexer.next(token)) {
    if (token.kind != Sql_Token_Kind::param) {
      out.engine_text.append(sql, token.pos, token.len);
      continue;
    }
    const std::string_view name(sql.data() + token.pos + 1, token.len - 1);
    int index = find_name(out.names, keys, name);
    if (index < 0) {
      index = static_cast<int>(out.names.size());
      out.names.emplace_back(name);
      keys.push_back(name_key_hash(name));
    }
    out.positions.push_back(index);
    out.engine_text += '?';
  }
  return out;
}

const std::shared_ptr<const Sql_Statement::Parse>& Sql_Statement::empty_parse() {
  static const std::shared_ptr<const Parse> empty = std::make_shared<const Parse>();
  return empty;
}

void Sql_Statement::set_sql(const std::string& sql) {
  auto parse = std::make_shared<Parse>();
  parse->sql = sql;
  parse->parsed = parse_sql_params(sql);
  parse->keys.reserve(parse->parsed.names.size());
  for (const std::string& name : parse->parsed.names) parse->keys.push_back(name_key_hash(name));
  values_.assign(parse->parsed.names.size(), std::nullopt);
  parse_ = std::move(parse);
}

int Sql_Statement::find(const std::string& name) const {
  return find_name(parse().parsed.names, parse().keys, name);
}

bool Sql_Statement::bind(const std::string& name, Param_Value value) { return bind_at(find(name), std::move(value)); }

bool Sql_Statement::bind_at(int index, Param_Value value) {
  if (index < 0 || index >= static_cast<int>(values_.size())) return false;
  values_[index] = std::move(value);
  return true;
}

bool Sql_Statement::bind_text(const std::string& name, const std::string& text) {
  return bind(name, Param_Value{Param_Value::Type::text, text});
}

bool Sql_Statement::bind_blob(const std::string& name, const std::string& bytes) {
  return bind(name, Param_Value{Param_Value::Type::blob, bytes});
}

bool Sql_Statement::bind_null(const std::string& name) { return bind(name, Param_Value{}); }

void Sql_Statement::clear_bindings() { values_.assign(parse().parsed.names.size(), std::nullopt); }

std::string Sql_Statement::first_unbound() const {
  for (std::size_t k = 0; k < values_.size(); ++k)
    if (!values_[k]) return parse().parsed.names[k];
  return {};
}

const Param_Value& Sql_Statement::value_at(int placeholder) const {
  assert(placeholder >= 0 && placeholder < placeholder_count());
  const auto& v = values_[parse().parsed.positions[placeholder]];
  assert(v.has_value());
  return *v;
}

}  // namespace vdo

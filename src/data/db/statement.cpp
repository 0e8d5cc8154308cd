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

// Up to this many names a scan of their hashes finds one fastest; past it
// (a statement writing many rows at once has thousands of names) a hash
// table of them does, so that binding every name stays linear.
constexpr std::size_t kScanned_Names = 16;

// Open addressing over the names' hashes: a slot holds a name's index + 1,
// 0 when free; the table is kept at most half full.
void put_slot(std::vector<int>& name_table, const std::vector<std::uint64_t>& keys, int index) {
  const std::size_t mask = name_table.size() - 1;
  for (std::size_t s = static_cast<std::size_t>(keys[static_cast<std::size_t>(index)]) & mask;; s = (s + 1) & mask)
    if (name_table[s] == 0) {
      name_table[s] = index + 1;
      return;
    }
}

void make_slots(std::vector<int>& name_table, const std::vector<std::uint64_t>& keys) {
  std::size_t size = 64;
  while (size < keys.size() * 2) size *= 2;
  name_table.assign(size, 0);
  for (std::size_t k = 0; k < keys.size(); ++k) put_slot(name_table, keys, static_cast<int>(k));
}

// The index of the name among `names` whose case-blind hash `keys` holds
// at the same index (`name_table` their table, empty for few names); -1 when
// none.
int find_name(const std::vector<std::string>& names, const std::vector<std::uint64_t>& keys,
              const std::vector<int>& name_table, std::string_view name) {
  const std::uint64_t key = name_key_hash(name);
  if (name_table.empty()) {
    for (std::size_t k = 0; k < keys.size(); ++k)
      if (keys[k] == key && same_name(names[k], name)) return static_cast<int>(k);
    return -1;
  }
  const std::size_t mask = name_table.size() - 1;
  for (std::size_t s = static_cast<std::size_t>(key) & mask; name_table[s] != 0; s = (s + 1) & mask) {
    const auto k = static_cast<std::size_t>(name_table[s] - 1);
    if (keys[k] == key && same_name(names[k], name)) return static_cast<int>(k);
  }
  return -1;
}

// Appends a name not yet among `names`; returns its index.
int add_name(std::vector<std::string>& names, std::vector<std::uint64_t>& keys, std::vector<int>& name_table,
             std::string_view name) {
  const int index = static_cast<int>(names.size());
  names.emplace_back(name);
  keys.push_back(name_key_hash(name));
  if (keys.size() * 2 > name_table.size()) {
    if (keys.size() > kScanned_Names) make_slots(name_table, keys);
  } else {
    put_slot(name_table, keys, index);
  }
  return index;
}

// `parse_sql_params`, giving also each name's hash (`keys`) and, for many
// names, their table (`name_table`), with which a name is found in constant time.
Parsed_Sql parse_with_keys(const std::string& sql, std::vector<std::uint64_t>& keys, std::vector<int>& name_table) {
  Parsed_Sql out;
  keys.clear();
  name_table.clear();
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
    int index = find_name(out.names, keys, name_table, name);
    if (index < 0) index = add_name(out.names, keys, name_table, name);
    out.positions.push_back(index);
    out.engine_text += '?';
  }
  return out;
}

}  // namespace

Parsed_Sql parse_sql_params(const std::string& sql) {
  std::vector<std::uint64_t> keys;
  std::vector<int> name_table;
  return parse_with_keys(sql, keys, name_table);
}

const std::shared_ptr<const Sql_Statement::Parse>& Sql_Statement::empty_parse() {
  static const std::shared_ptr<const Parse> empty = std::make_shared<const Parse>();
  return empty;
}

void Sql_Statement::set_sql(const std::string& sql) {
  auto parse = std::make_shared<Parse>();
  parse->sql = sql;
  parse->parsed = parse_with_keys(sql, parse->keys, parse->name_table);
  values_.assign(parse->parsed.names.size(), std::nullopt);
  parse_ = std::move(parse);
}

int Sql_Statement::find(const std::string& name) const {
  return find_name(parse().parsed.names, parse().keys, parse().name_table, name);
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

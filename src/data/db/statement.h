// One SQL statement with named parameters and the values bound to them.
//
// A parameter is written ":" followed by a name (a letter or "_", then
// letters, digits and "_") anywhere outside literals, quoted names and
// comments, as the SQL lexer reads them (core/sql_lexer.h). Names match without regard to letter case; one name
// may occur several times and takes one value. Values travel separately
// from the text: they are never pasted into it. Nothing here knows a
// database engine; the engines run `engine_text` with one "?" per
// occurrence and the value of `value_at` for it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vdo {

// A value bound to a parameter. Texts are cp1256 and converted by the engine
// as its text columns need; blobs are bytes passed untouched. Both keep every
// byte, NUL included.
struct Param_Value {
  enum class Type { null, text, blob };
  Type type = Type::null;
  std::string bytes;
};

// The parameters found in one SQL text.
struct Parsed_Sql {
  std::string engine_text;               // the text with "?" in place of each parameter
  std::vector<std::string> names;        // distinct names, in order of first occurrence, as written
  std::vector<int> positions;            // per "?" of engine_text: its index in names
  // Why no engine may run the text (`Check_Sql_For_Engines`: an
  // unterminated literal or comment, a text engines read differently);
  // empty when it may. Connections refuse to run such a text.
  std::string refusal;
};

// Finds the parameters of an SQL text, or the reason it is refused.
Parsed_Sql parse_sql_params(const std::string& sql);

class Sql_Statement {
 public:
  Sql_Statement() = default;
  explicit Sql_Statement(const std::string& sql) { set_sql(sql); }

  // Sets the text and finds its parameters; every earlier binding is dropped.
  void set_sql(const std::string& sql);
  const std::string& sql() const { return parse().sql; }
  // Why no engine may run the text; empty when it may (see Parsed_Sql).
  const std::string& refusal() const { return parse().parsed.refusal; }

  // The distinct parameter names in order of first occurrence.
  const std::vector<std::string>& param_names() const { return parse().parsed.names; }
  bool has_param(const std::string& name) const { return find(name) >= 0; }

  // Bind a value to every occurrence of a parameter. False, and nothing
  // bound, when the text has no parameter of that name.
  bool bind(const std::string& name, Param_Value value);
  bool bind_text(const std::string& name, const std::string& text);
  bool bind_blob(const std::string& name, const std::string& bytes);
  bool bind_null(const std::string& name);
  // Binds the value to the parameter param_names()[index]. False, and
  // nothing bound, when there is no such parameter.
  bool bind_at(int index, Param_Value value);
  void clear_bindings();

  // The first parameter without a value, or empty when all are bound.
  std::string first_unbound() const;

  // For the engines: the text to prepare, how many "?" it holds, and the
  // value of the n-th "?" (0-based). Only valid when first_unbound() is empty.
  const std::string& engine_text() const { return parse().parsed.engine_text; }
  int placeholder_count() const { return static_cast<int>(parse().parsed.positions.size()); }
  const Param_Value& value_at(int placeholder) const;

  // A select in a fixed order and without a LIMIT of its own, whose first
  // rows a window shows at once: an engine whose cursor reads every row
  // before it hands out the first (MariaDB's server-side cursor) reads
  // `rows` rows first, and the others only when a read reaches past them.
  // 0 (the default): one read. Only lazy reads (select_lazy) look at it.
  void set_first_page(int rows) { first_page_ = rows > 0 ? rows : 0; }
  int first_page() const { return first_page_; }

 private:
  // The text and its parameters; shared by the copies of a statement,
  // which differ in their values only.
  struct Parse {
    std::string sql;
    Parsed_Sql parsed;
    std::vector<std::uint64_t> keys;  // per name: its case-blind hash
    std::vector<int> name_table;           // the names' hash table (many names only)
  };
  static const std::shared_ptr<const Parse>& empty_parse();
  // The parse of the text (a moved-from statement has the empty one).
  const Parse& parse() const { return parse_ ? *parse_ : *empty_parse(); }

  int find(const std::string& name) const;

  std::shared_ptr<const Parse> parse_ = empty_parse();
  std::vector<std::optional<Param_Value>> values_;  // per name
  int first_page_ = 0;
};

}  // namespace vdo

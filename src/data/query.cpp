// The query object (see query.h): preparation of the neutral SQL, running,
// reading rows and row locations.
//
// Preparation of one run, in this order (`Prepare_Sql`):
//   0. the caller's condition lists checked (`Check_Caller_Conditions`);
//   1. the working lines from `SQL` (`Load_Process_Sql`);
//   2. the join model's FROM lines at "^JOIN_TABLES" (`Expand_Join_Tables`);
//   3. "~" and "##" tokens (`Replace_Query_Flds`);
//   4. report filter lines of `Obj_Where` (`Add_Obj_Where_Filters`);
//   5. the account and company filters (`Add_Account_Comp_Filters`);
//   6. table macros, which bind the connection (`Expand_Table_Macros`);
//   7. selects: access filters of the tables' dictionaries;
//   8. `Extra_Where`;
//   9. selects: the site filter and `Extra_Rep_Filter`;
//  10. the per-line dialect rules and quotes;
//  11. the statement: the engine's dialect rules on the whole text, then the
//      parameters bound (`Assign_Dataset_Sql`, `Bind_Params`).
#include "data/query.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/dialect.h"
#include "core/field.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/obj_list.h"
#include "core/predicates.h"
#include "core/session_info.h"
#include "core/err_log.h"
#include "data/session_trans.h"
#include "core/sql_edit.h"
#include "core/text.h"
#include "data/db/recent_cache.h"
#include "data/db/result.h"
#include "data/db_info.h"
#include "core/sql_lexer.h"
#include "data/sql_rewrite.h"
#include "data/table_info.h"
#include "data/table_names.h"

namespace vdo {
namespace {

constexpr std::size_t npos = std::string::npos;

bool is_name_char(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' ||
         u >= 0x80;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Names match ignoring the case of a to z; compared in place, without
// making upper-cased copies.
bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && compare_no_case(a, b) == 0;
}

// A whole word of the code mask at `pos` (not inside a longer name).
bool word_at(const std::string& mask, std::size_t pos, std::string_view word) {
  if (mask.compare(pos, word.size(), word) != 0) return false;
  if (pos > 0 && is_name_char(mask[pos - 1])) return false;
  const std::size_t after = pos + word.size();
  return after >= mask.size() || !is_name_char(mask[after]);
}

// The text between `start` and `end` marks (searched with case); the line
// keeps what follows the end mark. Without an end mark (or an empty one)
// everything after the start mark is taken. "" when the start mark is absent.
std::string Cut_Between_Marks(std::string& line, const std::string& start, const std::string& end) {
  const std::size_t s = line.find(start);
  if (s == npos) return "";
  const std::size_t from = s + start.size();
  const std::size_t e = end.empty() ? npos : line.find(end, from);
  if (e == npos) {
    std::string taken = line.substr(from);
    line.clear();
    return taken;
  }
  std::string taken = line.substr(from, e - from);
  line = line.substr(e + end.size());
  return taken;
}

// Bookmarks of the database result travel as bytes in the row locations.
std::vector<unsigned char> encode_bookmark(const Db_Bookmark& mark) {
  std::vector<unsigned char> bytes(sizeof mark.load_id + sizeof mark.row);
  std::memcpy(bytes.data(), &mark.load_id, sizeof mark.load_id);
  std::memcpy(bytes.data() + sizeof mark.load_id, &mark.row, sizeof mark.row);
  return bytes;
}

Db_Bookmark decode_bookmark(const std::vector<unsigned char>& bytes) {
  Db_Bookmark mark;
  if (bytes.size() != sizeof mark.load_id + sizeof mark.row) return mark;
  std::memcpy(&mark.load_id, bytes.data(), sizeof mark.load_id);
  std::memcpy(&mark.row, bytes.data() + sizeof mark.load_id, sizeof mark.row);
  return mark;
}

// The verb of the statement the lines make: its first word outside
// literals, comments and opening parentheses, upper-cased; for a statement
// beginning with WITH, the first SELECT, INSERT, UPDATE or DELETE outside
// parentheses. "" when there is none.
std::string statement_verb(const TStringList& lines) {
  const std::string text = Join_List_Text(lines, "\n");
  Sql_Lexer lexer(text);
  Sql_Token token;
  bool with = false;
  int depth = 0;
  while (lexer.next(token)) {
    if (token.kind == Sql_Token_Kind::symbol) {
      const char c = text[token.pos];
      if (c == '(') ++depth;
      else if (!with) return "";
      else if (c == ')') --depth;
      continue;
    }
    if (token.kind == Sql_Token_Kind::blank || token.is_opaque()) continue;
    const std::string word = Sql_Word(text, token);
    if (!with) {
      if (word != "WITH") return word;
      with = true;
      depth = 0;
    } else if (depth == 0 && (word == "SELECT" || word == "INSERT" || word == "UPDATE" || word == "DELETE")) {
      return word;
    }
  }
  return "";
}

O_Query_Dict_Services* g_dict_services = nullptr;

// The statement a prepared text becomes on an engine: the engine's dialect
// rules applied and its parameters found, or the status and reason of the
// rules' refusal.
struct Engine_Text {
  int status = 0;
  std::string message;
  Sql_Statement statement;
};

// Both steps are plain functions of the driver and the text, and the same
// statements run again and again (every insert into one table with the
// same columns, say): the results for the most recently used texts are
// kept, at most kEngine_Text_Memo_Size of them, in one process-wide memo.
constexpr std::size_t kEngine_Text_Memo_Size = 128;

const Engine_Text& engine_text_of(const std::string& driver, const std::string& text) {
  static Recent_Cache<Engine_Text> memo(kEngine_Text_Memo_Size);
  std::string key;
  key.reserve(driver.size() + 1 + text.size());
  key += driver;
  key += '\x01';
  key += text;
  if (const Engine_Text* known = memo.find(key)) return *known;
  Engine_Text engine;
  std::string rewritten = text;
  engine.status = Rewrite_Sql_For_Engine(driver, rewritten, engine.message);
  if (engine.status == 0) engine.statement.set_sql(rewritten);
  return memo.keep(std::move(key), std::move(engine));
}

}  // namespace

// ---------------------------------------------------------------------------
// The working parts

// Everything a query keeps between its calls: the caller's lines and
// settings, the working lines and the steps that prepare them, the
// statement with its bound values, and the database result or in-memory
// table with the cursor over it. Only the query's own source sees it.
struct query_impl {
  // Preparation steps.
  int Check_Caller_Conditions();
  void Expand_Join_Tables();
  void Replace_Query_Flds();
  void Add_Obj_Where_Filters();
  void Add_Account_Comp_Filters();
  int Expand_Table_Macros(bool select);
  void Add_Dict_Filters();
  void Add_Extra_Where();
  void Add_Site_Filter();
  void Add_Rep_Filter();
  void Adjust_Sql();
  void Adjust_Quotes();
  int Assign_Dataset_Sql();
  void Bind_Params();
  void Refresh_Connection();

  void Add_Table_Alias(const std::string& table_name, const std::string& dict_id, const std::string& rest,
                       bool left_join);
  // A parameter name of the query's own values, unique in this run.
  std::string own_param(const std::string& stem, Param_Value value);
  void add_own_params(const Sql_Params& params);
  // The driver that runs the statement ("" without a connection).
  std::string engine_driver() const;
  // One error-log entry: the text, then the lines (the statement's own
  // lines when none are given), the values of secret fields and
  // parameters written "***".
  void log_sql(const std::string& text) const;
  void log_sql(const std::string& text, const TStringList& lines) const;

  std::string f_session_id;
  TStringList F_SQL;
  std::string F_Id;
  O_Flds F_Query_Flds;
  TStringList F_process_sql;
  TStringList* F_Extra_Where = nullptr;
  TStringList* F_Extra_Rep_Filter = nullptr;
  TStringList F_Obj_Where;
  std::vector<O_Table_Alias> F_Tables_Alias;
  std::string F_DB_Drv_Name;
  O_2Joined_Tables_List F_Joined_Tables;
  O_DB_Info* F_DB_Info = nullptr;
  std::string F_Site_Alias;
  O_Query_Params F_Params;
  bool F_Constrained = false;
  int f_recordcount = 0;
  int f_current_row_no = -1;
  bool f_has_row_no = false;
  std::unique_ptr<O_Data_Table> f_data_table;
  T_Logic f_use_data_table = kLogicFalse;

  Sql_Statement f_statement;
  Db_Result f_result;
  bool f_read_on_demand = false;
  int f_first_page_rows = 0;
  mutable int f_read_status = 0;
  // Values of the query's own parameters for this run ("##" tokens,
  // filters), by name.
  std::vector<std::pair<std::string, Param_Value>> f_own_params;
  long long f_rows_affected = 0;
  // Why the dialect rules refused the last prepared statement.
  std::string f_prepare_message;
};

// ---------------------------------------------------------------------------
// Parameters and dictionary services

namespace {
// From this many values on, names are found through the hash index.
constexpr std::size_t kParams_Indexed_From = 32;
}  // namespace

int O_Query_Params::index_of(const std::string& name, std::uint64_t key) const {
  if (!f_by_key.empty()) {
    const auto [from, to] = f_by_key.equal_range(key);
    for (auto it = from; it != to; ++it)
      if (same_name(f_items[static_cast<std::size_t>(it->second)].first, name)) return it->second;
    return -1;
  }
  const std::uint64_t* const keys = f_keys.data();
  const std::size_t count = f_keys.size();
  for (std::size_t i = 0; i < count; ++i)
    if (keys[i] == key && same_name(f_items[i].first, name)) return static_cast<int>(i);
  return -1;
}

void O_Query_Params::append(std::string name, Param_Value value, std::uint64_t key) {
  f_items.emplace_back(std::move(name), std::move(value));
  f_keys.push_back(key);
  if (f_items.size() == kParams_Indexed_From) {
    f_by_key.reserve(2 * kParams_Indexed_From);
    for (std::size_t i = 0; i < f_keys.size(); ++i) f_by_key.emplace(f_keys[i], static_cast<int>(i));
  } else if (f_items.size() > kParams_Indexed_From) {
    f_by_key.emplace(key, static_cast<int>(f_items.size() - 1));
  }
}

void O_Query_Params::Set(const std::string& name, Param_Value value) {
  const std::uint64_t key = name_key_hash(name);
  if (const int i = index_of(name, key); i >= 0) {
    f_items[i].second = std::move(value);
    return;
  }
  append(name, std::move(value), key);
}

void O_Query_Params::Set_All(Sql_Params&& values) {
  f_items.reserve(f_items.size() + values.size());
  f_keys.reserve(f_keys.size() + values.size());
  for (Sql_Param& p : values) {
    Param_Value value;
    if (!p.is_null) {
      value.type = p.data_type == IS_IMAGE ? Param_Value::Type::blob : Param_Value::Type::text;
      value.bytes = std::move(p.value);
    }
    const std::uint64_t key = name_key_hash(p.name);
    if (const int i = index_of(p.name, key); i >= 0) {
      f_items[i].second = std::move(value);
      continue;
    }
    append(std::move(p.name), std::move(value), key);
  }
}

void O_Query_Params::Set_Text(const std::string& name, const std::string& text) {
  Set(name, Param_Value{Param_Value::Type::text, text});
}

void O_Query_Params::Set_Blob(const std::string& name, const std::string& bytes) {
  Set(name, Param_Value{Param_Value::Type::blob, bytes});
}

void O_Query_Params::Set_Null(const std::string& name) { Set(name, Param_Value{}); }

const Param_Value* O_Query_Params::Find(const std::string& name) const {
  const int i = index_of(name, name_key_hash(name));
  return i >= 0 ? &f_items[i].second : nullptr;
}

const Param_Value* O_Query_Params::find_hinted(const std::string& name, int& hint) const {
  int i = hint >= 0 && hint < Count() && same_name(f_items[hint].first, name) ? hint
                                                                               : index_of(name, name_key_hash(name));
  if (i < 0) return nullptr;
  hint = i + 1;
  return &f_items[i].second;
}

Sql_Lines O_Query_Dict_Services::Dict_Filter(const std::string&, const std::string&, const std::string&) {
  return {};
}

bool O_Query_Dict_Services::Comp_Dict_Table(const std::string&, const std::string&, Dict_Table&) {
  return false;
}

std::string O_Query_Dict_Services::Dict_Link_Fld(const std::string&, const std::string&, const std::string&) {
  return "";
}

O_Query_Dict_Services& Query_Dict_Services() {
  static O_Query_Dict_Services default_services;
  return g_dict_services != nullptr ? *g_dict_services : default_services;
}

O_Query_Dict_Services* Register_Query_Dict_Services(O_Query_Dict_Services* services) {
  O_Query_Dict_Services* previous = g_dict_services;
  g_dict_services = services;
  return previous;
}

// ---------------------------------------------------------------------------
// Object

O_Query::O_Query() : f_impl(std::make_unique<query_impl>()) { f_impl->f_session_id = Default_Session_Id(); }

O_Query::~O_Query() = default;

const std::string& O_Query::session_id() const { return f_impl->f_session_id; }
TStringList& O_Query::SQL() { return f_impl->F_SQL; }
void O_Query::SetSQL(const TStringList& lines) { f_impl->F_SQL = lines; }
const std::string& O_Query::Id() const { return f_impl->F_Id; }
void O_Query::SetId(const std::string& id) { f_impl->F_Id = id; }
O_Flds& O_Query::Query_Flds() { return f_impl->F_Query_Flds; }
TStringList* O_Query::Extra_Where() const { return f_impl->F_Extra_Where; }
void O_Query::SetExtra_Where(TStringList* lines) { f_impl->F_Extra_Where = lines; }
TStringList* O_Query::Extra_Rep_Filter() const { return f_impl->F_Extra_Rep_Filter; }
void O_Query::SetExtra_Rep_Filter(TStringList* lines) { f_impl->F_Extra_Rep_Filter = lines; }
TStringList& O_Query::Obj_Where() { return f_impl->F_Obj_Where; }
O_2Joined_Tables_List& O_Query::Joined_Tables() { return f_impl->F_Joined_Tables; }
void O_Query::SetJoined_Tables(const O_2Joined_Tables_List& list) { f_impl->F_Joined_Tables.Assign(list); }
O_DB_Info* O_Query::DB_Info() const { return f_impl->F_DB_Info; }
void O_Query::set_db_info(O_DB_Info* db_info) { f_impl->F_DB_Info = db_info; }
const std::string& O_Query::Site_Alias() const { return f_impl->F_Site_Alias; }
void O_Query::SetSite_Alias(const std::string& alias) { f_impl->F_Site_Alias = alias; }
O_Query_Params& O_Query::Params() { return f_impl->F_Params; }
void O_Query::SetParams(const O_Query_Params& params) { f_impl->F_Params = params; }
void O_Query::SetParams(O_Query_Params&& params) { f_impl->F_Params = std::move(params); }
bool O_Query::Constrained() const { return f_impl->F_Constrained; }
void O_Query::SetConstrained(bool v) { f_impl->F_Constrained = v; }
T_Logic O_Query::use_data_table() const { return f_impl->f_use_data_table; }
O_Data_Table* O_Query::Data_Table() const { return f_impl->f_data_table.get(); }
const std::vector<O_Table_Alias>& O_Query::Tables_Alias() const { return f_impl->F_Tables_Alias; }
const TStringList& O_Query::Process_Sql() const { return f_impl->F_process_sql; }
const Sql_Statement& O_Query::Statement() const { return f_impl->f_statement; }
long long O_Query::Rows_Affected() const { return f_impl->f_rows_affected; }
const std::vector<Column_Info>& O_Query::FieldDefs() const { return f_impl->f_result.columns(); }

void O_Query::SetQuery_Flds(const O_Flds& flds) { f_impl->F_Query_Flds.Assign(flds); }

void O_Query::Setuse_data_table(T_Logic v) {
  f_impl->f_use_data_table = v == kLogicTrue ? kLogicTrue : kLogicFalse;
  if (f_impl->f_use_data_table == kLogicTrue) f_impl->f_data_table = std::make_unique<O_Data_Table>();
  else f_impl->f_data_table.reset();
}

bool O_Query::is_ado() { return O_Table_Info::is_ado(); }
bool O_Query::is_bde() { return O_Table_Info::is_bde(); }
bool O_Query::is_fdac() { return O_Table_Info::is_fdac(); }
bool O_Query::is_express() { return O_Table_Info::is_express(); }
bool O_Query::is_sqlite() { return O_Table_Info::is_sqlite(); }

std::string query_impl::engine_driver() const {
  return F_DB_Info != nullptr ? Norm_Driver_Text(F_DB_Info->Driver_Name()) : std::string();
}

std::string query_impl::own_param(const std::string& stem, Param_Value value) {
  const std::string name = "QRY_" + stem + "_" + std::to_string(f_own_params.size() + 1);
  f_own_params.emplace_back(name, std::move(value));
  return name;
}

void query_impl::add_own_params(const Sql_Params& params) {
  for (const Sql_Param& p : params) {
    Param_Value value;
    if (!p.is_null) {
      value.type = p.data_type == IS_IMAGE ? Param_Value::Type::blob : Param_Value::Type::text;
      value.bytes = p.value;
    }
    f_own_params.emplace_back(p.name, std::move(value));
  }
}

void query_impl::log_sql(const std::string& text) const { log_sql(text, Lines_From_Text(f_statement.sql())); }

void query_impl::log_sql(const std::string& text, const TStringList& lines) const {
  std::vector<std::string> secrets;
  for (const auto& [name, value] : F_Params.Items())
    if (Is_Secret_Name(name)) secrets.push_back(value.bytes);
  for (int i = 0; i < F_Query_Flds.count(); ++i)
    if (const O_Fld* fld = F_Query_Flds.Get(i); fld != nullptr && Is_Secret_Name(fld->Name())) {
      secrets.push_back(fld->AsText());
      secrets.push_back(fld->AsText_trim());
    }
  Log_Sql_Error(f_session_id, text, lines, secrets);
}

// ---------------------------------------------------------------------------
// Preparation

void O_Query::Load_Process_Sql() {
  if (!f_impl->F_process_sql.empty()) return;
  f_impl->F_process_sql = f_impl->F_SQL;
  for (std::string& line : f_impl->F_process_sql)
    if (line.find(':') != npos && line.find('"') == npos && line.find('\'') == npos) line = Upper_Text(line);
}

int O_Query::Prepare_Sql(bool select) {
  f_impl->f_own_params.clear();
  f_impl->f_prepare_message.clear();
  if (int rc = f_impl->Check_Caller_Conditions(); rc != 0) return rc;
  f_impl->Expand_Join_Tables();
  f_impl->Replace_Query_Flds();
  f_impl->Add_Obj_Where_Filters();
  f_impl->Add_Account_Comp_Filters();
  if (int rc = f_impl->Expand_Table_Macros(select); rc != 0) return rc;
  if (select) f_impl->Add_Dict_Filters();
  f_impl->Add_Extra_Where();
  if (select) {
    f_impl->Add_Site_Filter();
    f_impl->Add_Rep_Filter();
  }
  f_impl->Adjust_Sql();
  f_impl->Adjust_Quotes();
  if (int rc = f_impl->Assign_Dataset_Sql(); rc != 0) return rc;
  f_impl->Bind_Params();
  f_impl->Refresh_Connection();
  return 0;
}

// Each caller's condition list goes between parentheses of its own; one
// whose parentheses do not balance would close them and widen the statement
// (an OR after a ")" passes every row), so it is refused.
int query_impl::Check_Caller_Conditions() {
  const auto balanced = [](const TStringList* lines) {
    return lines == nullptr || Sql_Parens_Balanced(Join_List_Text(*lines, "\n"));
  };
  bool ok = balanced(F_Extra_Where) && balanced(F_Extra_Rep_Filter);
  for (const std::string& entry : F_Obj_Where) ok = ok && Sql_Parens_Balanced(entry);
  if (ok) return 0;
  f_prepare_message = "a condition whose parentheses do not balance";
  return kErr_Sql_Exec;
}

void query_impl::Expand_Join_Tables() {
  f_result.clear();
  // The mark begins with "^": lines without one cannot hold it.
  if (std::none_of(F_process_sql.begin(), F_process_sql.end(),
                   [](const std::string& line) { return line.find('^') != npos; }))
    return;
  const int at = Find_Line_Containing("^JOIN_TABLES", F_process_sql);
  if (at < 0) return;
  std::string& line = F_process_sql[at];
  line.erase(static_cast<std::size_t>(Pos_Text("^JOIN_TABLES", line) - 1));
  Insert_Lines_At(F_process_sql, F_Joined_Tables.Get_Join_Sql_Lines(), at + 1);
}

// "~NAME" becomes the field's trimmed text (a piece of SQL; inside a
// quoted literal, the text with that literal's quote doubled); "##NAME" a
// parameter holding that text, with its "***" turned into "%" on a LIKE
// line. A token's name runs to the next blank; when no field has that name,
// its leading run of letters, digits and "_" is tried. A token naming no
// field stays as it is (the database then refuses the statement).
void query_impl::Replace_Query_Flds() {
  f_result.clear();
  // Without query fields no token names a field: every line stays.
  if (F_Query_Flds.count() == 0) return;
  auto field_of = [this](const std::string& line, std::size_t name_start, std::size_t& name_end) -> O_Fld* {
    name_end = name_start;
    while (name_end < line.size() && !is_blank(line[name_end])) ++name_end;
    if (O_Fld* fld = F_Query_Flds.Fld_Is_Exist(line.substr(name_start, name_end - name_start))) return fld;
    name_end = name_start;
    while (name_end < line.size() && is_name_char(line[name_end])) ++name_end;
    if (name_end == name_start) return nullptr;
    return F_Query_Flds.Fld_Is_Exist(line.substr(name_start, name_end - name_start));
  };
  for (std::string& line : F_process_sql) {
    if (line.find('~') == npos && line.find("##") == npos) continue;
    // "~" tokens are text: they are replaced wherever they stand.
    for (std::size_t p = line.find('~'); p != npos; p = line.find('~', p)) {
      std::size_t end = 0;
      O_Fld* fld = field_of(line, p + 1, end);
      if (fld == nullptr) {
        ++p;
        continue;
      }
      std::string text = fld->AsText_trim();
      // Inside a literal the text stays part of that literal: its own
      // quote character is doubled, so the text cannot close it.
      if (const char quote = Sql_Literal_Quote_At(line, p); quote != 0) {
        std::string doubled;
        doubled.reserve(text.size());
        for (const char c : text) {
          doubled += c;
          if (c == quote) doubled += c;
        }
        text = std::move(doubled);
      }
      line.replace(p, end - p, text);
      p += text.size();
    }
    // "##" tokens are values: only outside literals.
    const bool like = Is_Like_Line(line);
    std::size_t from = 0;
    for (;;) {
      const std::string mask = Sql_Code_Mask(line);
      const std::size_t p = mask.find("##", from);
      if (p == npos) break;
      std::size_t end = 0;
      O_Fld* fld = field_of(line, p + 2, end);
      if (fld == nullptr) {
        from = p + 2;
        continue;
      }
      const std::string text = like ? Like_Pattern_Value(fld->AsText_trim()) : fld->AsText_trim();
      const std::string param = ":" + own_param("V", Param_Value{Param_Value::Type::text, text});
      line.replace(p, end - p, param);
      from = p + param.size();
    }
  }
}

// Report filter lines: a plain condition, or "##" + dictionary id + "%%",
// optionally "^^" + table name + "@@", then "$$" + condition on the
// dictionary's table. A dictionary line gives, joined by " And ": the
// dictionary's access filter on its table, the link of a second table to the
// dictionary's code, and the condition. All lines together go between "("
// and ")" after the statement's WHERE.
void query_impl::Add_Obj_Where_Filters() {
  if (F_Obj_Where.empty()) return;
  O_Query_Dict_Services& dict = Query_Dict_Services();
  TStringList blocks;
  // The alias of a table in the working lines, or a new one made from its
  // id, with the table added to the FROM clause.
  auto alias_of = [this](const std::string& table_name, const std::string& table_id) {
    int index = -1;
    std::string alias;
    if (Find_Sql_Table_Alias(F_process_sql, table_name, index, alias) == 1) return alias;
    alias = Tbl_Name(table_id, "");
    Add_Table2From_Sql(F_process_sql, "&" + table_name + " " + alias);
    return alias;
  };
  for (const std::string& entry : F_Obj_Where) {
    if (entry.find("##") == npos) {
      blocks.push_back(entry);
      continue;
    }
    std::string rest = entry;
    const std::string dict_id = Cut_Between_Marks(rest, "##", "%%");
    O_Query_Dict_Services::Dict_Table table;
    if (!dict.Comp_Dict_Table(f_session_id, dict_id, table)) continue;
    const std::string second = rest.find("^^") != npos ? Cut_Between_Marks(rest, "^^", "@@") : "";
    const std::string condition = rest.find("$$") != npos ? Cut_Between_Marks(rest, "$$", "") : "";

    const std::string a = alias_of(table.table_name, table.table_id);
    std::string block;
    auto add_part = [&block](const std::string& part) { block += (block.empty() ? "" : " And ") + part; };
    const Sql_Lines filter = dict.Dict_Filter(f_session_id, dict_id, a);
    if (All_Lines_Empty(filter.lines) == kLogicFalse) {
      add_part("(" + Join_List_Text(filter.lines, " ") + ")");
      add_own_params(filter.params);
    }
    if (!Is_Empty_Text(second)) {
      const O_Table_Info* info = Get_Table_Info(f_session_id, second);
      if (info != nullptr) {
        const std::string b = alias_of(info->Name(), info->GetTable_Id());
        const std::string link = dict.Dict_Link_Fld(f_session_id, dict_id, info->Name());
        // Column names go into the text: anything but a plain name matches
        // no row rather than dropping the link (which would widen the report).
        if (!table.code_fld.empty() && !link.empty() && Is_Identifier_Text(table.code_fld) &&
            Is_Identifier_Text(link))
          add_part("(" + a + "." + table.code_fld + "=" + b + "." + link + ")");
        else
          add_part("(1 = 0)");
      }
    }
    if (!Is_Empty_Text(condition)) add_part("(" + (a.empty() ? condition : a + "." + condition) + ")");
    if (!block.empty()) blocks.push_back(block);
  }
  if (blocks.empty()) return;
  blocks.insert(blocks.begin(), "(");
  blocks.push_back(")");
  Add_Conds2Where_Sql(F_process_sql, blocks);
}

// Each table macro records its alias in the select that holds it (the
// statement itself or a sub-select, told apart by parentheses); the
// conditions of a select's aliases go right after that select's own WHERE
// (the former condition put between parentheses, so that an OR in it cannot
// pass rows of other companies), or, when it has no WHERE, as a WHERE before
// its ORDER, GROUP, HAVING or UNION, or before its closing ")" or at the end. The values are parameters; the rest of each
// line stays byte for byte as it was.
void query_impl::Add_Account_Comp_Filters() {
  const O_Main_Data& main = Main_Data();
  if (!main.is_multi_account && !main.is_multi_comp) return;
  // Only reads and changes of rows are filtered: an INSERT names its row's
  // company itself, and other statements (ALTER TABLE, CREATE ...) take no
  // WHERE at all. A statement beginning with WITH is the statement after its
  // common table expressions: the first SELECT, INSERT, UPDATE or DELETE
  // outside parentheses.
  if (const std::string verb = statement_verb(F_process_sql);
      verb != "SELECT" && verb != "UPDATE" && verb != "DELETE")
    return;

  std::string account_param;
  std::string company_param;
  std::vector<std::string> aliases;
  auto conditions = [&]() {
    std::string text;
    for (const std::string& alias : aliases) {
      const std::string prefix = alias.empty() ? "" : alias + ".";
      if (main.is_multi_account) {
        if (account_param.empty())
          account_param = own_param("ACC", Param_Value{Param_Value::Type::text,
                                                       Get_Default_Account_Id(f_session_id)});
        text = And_Condition(text, prefix + "S_ACC_ID = :" + account_param);
      }
      if (main.is_multi_comp) {
        if (company_param.empty())
          company_param = own_param("COMP", Param_Value{Param_Value::Type::text,
                                                        Get_Session_Comp_Id(f_session_id)});
        text = And_Condition(text, prefix + "COMP_ID = :" + company_param);
      }
    }
    aliases.clear();
    return text;
  };
  static const char* const kNo_Alias[] = {"ORDER", "GROUP", "WHERE", "UNION", "SELECT", "DELETE", "UPDATE",
                                          "SET",   "LEFT",  "RIGHT", "INNER", "OUTER",  "CROSS",  "JOIN",
                                          "ON",    "FROM",  "HAVING"};

  // The lines are scanned as one text (joined by line breaks, which no line
  // holds) so that a select spread over lines keeps its parentheses.
  std::string text;
  for (std::size_t i = 0; i < F_process_sql.size(); ++i) text += (i == 0 ? "" : "\n") + F_process_sql[i];
  const std::string mask = Sql_Code_Mask(text);
  // One select (or the statement itself) at one parenthesis depth: the
  // aliases of its table macros, its WHERE and its first GROUP, ORDER or
  // HAVING.
  struct Scope {
    std::vector<std::string> aliases;
    std::size_t where = npos;
    std::size_t clause = npos;
  };
  std::vector<std::pair<std::size_t, std::string>> edits;  // insertions, in the order made
  // Ends a scope at `end` (its closing ")", its UNION or the end of the text).
  auto close_scope = [&](Scope& scope, std::size_t end) {
    if (scope.aliases.empty()) return;
    aliases = std::move(scope.aliases);
    if (scope.where != npos) {
      // The former condition runs from WHERE to the clause or the end.
      std::size_t last = scope.clause != npos && scope.clause > scope.where ? scope.clause : end;
      while (last > scope.where + 5 && is_blank(text[last - 1])) --last;
      const std::string cond = conditions();
      if (scope.where + 5 < text.size() && is_blank(text[scope.where + 5]))
        edits.emplace_back(scope.where + 6, cond + " and (");
      else
        edits.emplace_back(scope.where + 5, " " + cond + " and (");
      edits.emplace_back(last, ")");
    } else if (scope.clause != npos) {
      edits.emplace_back(scope.clause, "where " + conditions() + " ");
    } else {
      edits.emplace_back(end, " where " + conditions());
    }
  };
  std::vector<Scope> scopes(1);
  for (std::size_t c = 0; c < mask.size(); ++c) {
    const char m = mask[c];
    if (m == '(') {
      scopes.emplace_back();
    } else if (m == ')') {
      if (scopes.size() > 1) {
        close_scope(scopes.back(), c);
        scopes.pop_back();
      }
    } else if (m == '&') {
      std::size_t p = c;
      while (p < mask.size() && !is_blank(mask[p]) && std::strchr("#(),:", mask[p]) == nullptr) ++p;
      auto next_word = [&mask](std::size_t& q) {
        while (q < mask.size() && is_blank(mask[q])) ++q;
        const std::size_t from = q;
        while (q < mask.size() && is_name_char(mask[q])) ++q;
        return mask.substr(from, q - from);
      };
      std::string alias = next_word(p);
      if (alias == "AS") alias = next_word(p);
      for (const char* word : kNo_Alias)
        if (alias == word) alias.clear();
      scopes.back().aliases.push_back(alias);
    } else if (word_at(mask, c, "WHERE")) {
      if (scopes.back().where == npos) scopes.back().where = c;
    } else if (word_at(mask, c, "GROUP") || word_at(mask, c, "ORDER") || word_at(mask, c, "HAVING")) {
      if (scopes.back().clause == npos) scopes.back().clause = c;
    } else if (word_at(mask, c, "UNION")) {
      Scope& scope = scopes.back();
      if (scope.clause == npos) scope.clause = c;
      close_scope(scope, c);
      scope = Scope{};
    }
  }
  while (!scopes.empty()) {
    close_scope(scopes.back(), text.size());
    scopes.pop_back();
  }
  if (edits.empty()) return;
  // The last insertion first; at one place the one made later goes in first.
  std::vector<std::size_t> order(edits.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return edits[a].first != edits[b].first ? edits[a].first > edits[b].first : a > b;
  });
  for (const std::size_t k : order) text.insert(edits[k].first, edits[k].second);
  F_process_sql.clear();
  std::size_t from = 0;
  for (std::size_t br = text.find('\n'); br != npos; br = text.find('\n', from)) {
    F_process_sql.push_back(text.substr(from, br - from));
    from = br + 1;
  }
  F_process_sql.push_back(text.substr(from));
}

void query_impl::Add_Table_Alias(const std::string& table_name, const std::string& dict_id,
                              const std::string& rest, bool left_join) {
  for (const O_Table_Alias& a : F_Tables_Alias)
    if (a.Table_Info_Name == table_name) return;
  const std::string trimmed = Trim_Text(rest);
  std::size_t n = 0;
  while (n < trimmed.size() && is_name_char(trimmed[n])) ++n;
  O_Table_Alias alias;
  alias.Alias = trimmed.substr(0, n);
  alias.Dict_Id = dict_id;
  alias.Table_Info_Name = table_name;
  alias.is_left_join = left_join ? kLogicTrue : kLogicFalse;
  F_Tables_Alias.push_back(std::move(alias));
}

int query_impl::Expand_Table_Macros(bool select) {
  f_result.clear();
  for (std::string& working : F_process_sql) {
    if (working.find('&') == npos) {
      if (!working.empty() && is_blank(working.back())) working = Trim_Right(working);
      continue;
    }
    std::string line = Trim_Right(working);
    for (std::size_t at = line.find('&'); at != npos; at = line.find('&')) {
      const std::string head = line.substr(0, at + 1);
      if (head.find('"') != npos || head.find('\'') != npos) break;
      const std::size_t blank = line.find(' ', at + 1);
      const std::size_t dot = line.find('.', at + 1);
      const std::size_t name_end = std::min(blank, dot) == npos ? line.size() : std::min(blank, dot);
      const std::string name = line.substr(at + 1, name_end - at - 1);

      O_Table_Info* info = Get_Table_Info(f_session_id, name);
      if (info == nullptr) return kErr_No_Table;
      if (int rc = Check_Table_Info_Exist(f_session_id, info); rc != 0) return rc;
      const std::string upper_line = Upper_Text(line);
      Add_Table_Alias(Upper_Text(name), info->Dict_Id(), line.substr(name_end),
                      upper_line.find("LEFT") != npos && upper_line.find("OUTER") != npos);

      O_DB_Info* db = F_DB_Info != nullptr ? F_DB_Info : Get_Table_Info_DB_Info(f_session_id, info);
      if (db == nullptr) return kErr_No_Connection;
      F_DB_Info = db;
      if (!db->Connected()) db->Open_DB();
      if (!db->Connected()) {
        Write_Err_Log(f_session_id, "Can not open database " + db->SQL_DB_Name());
        return kErr_No_Connection;
      }
      std::string full = Table_Full_Name(f_session_id, info);
      F_DB_Drv_Name = db->Native_Driver_Name();
      if (O_DB_Info* own = Get_Table_Info_DB_Info(f_session_id, info); own != nullptr && own->Is_Sql() == kLogicFalse)
        full = "\"" + Table_Owner_Name(f_session_id, info) + "\"";
      line.replace(at, name_end - at, " " + full + " ");
      if (select && Dialect_Of(db->Driver_Name()).nolock_hint)
        line = Add_NoLock_Hint(line, full, static_cast<int>(at));
      working = line;
    }
    working = line;
  }
  return 0;
}

void query_impl::Add_Dict_Filters() {
  TStringList lines;
  for (const O_Table_Alias& alias : F_Tables_Alias) {
    if (alias.Dict_Id.empty() || alias.is_left_join == kLogicTrue) continue;
    const Sql_Lines filter = Query_Dict_Services().Dict_Filter(f_session_id, alias.Dict_Id, alias.Alias);
    if (All_Lines_Empty(filter.lines) == kLogicTrue) continue;
    const std::string text = Join_List_Text(filter.lines, " ");
    lines.push_back(lines.empty() ? text : "And " + text);
    add_own_params(filter.params);
  }
  if (!lines.empty()) Add_Conds2Union_Sql(F_process_sql, lines);
}

void query_impl::Add_Extra_Where() {
  if (F_Extra_Where != nullptr && !F_Extra_Where->empty()) Add_And_Conds2Sql(F_Extra_Where, F_process_sql);
}

void query_impl::Add_Site_Filter() {
  if (GetAdd_Site_Field(f_session_id) == kLogicFalse || Is_Empty_Text(F_Site_Alias)) return;
  Sql_Lines filter;
  Get_Site_Filter_Lines(f_session_id, Add_Dot_If_None(F_Site_Alias), filter);
  if (filter.lines.empty()) return;
  Add_Conds2Union_Sql(F_process_sql, filter.lines);
  add_own_params(filter.params);
}

void query_impl::Add_Rep_Filter() {
  if (F_Extra_Rep_Filter != nullptr && !F_Extra_Rep_Filter->empty())
    Add_Conds2Union_Sql(F_process_sql, *F_Extra_Rep_Filter);
}

void query_impl::Adjust_Sql() {
  // For the other drivers the per-line rules only turn the "***" wild card
  // of a LIKE line into "%": a line without one stays as it is.
  const bool product_rules = Dialect_Named(F_DB_Drv_Name).product_line_rules;
  for (std::string& line : F_process_sql)
    if (product_rules || line.find("***") != npos) line = Adjust_Sql_Line(line, F_DB_Drv_Name);
}

// Double-quoted literals become single-quoted ones for every engine but
// MariaDB, which reads both. The engine of the query's connection decides;
// without one, the session's native driver.
void query_impl::Adjust_Quotes() {
  const std::string driver = F_DB_Info != nullptr ? engine_driver() : Get_Session_Native_Driver(f_session_id);
  if (Dialect_Named(driver).double_quoted_literals) return;
  for (std::string& line : F_process_sql)
    if (line.find('"') != npos) line = Double2Single_Literals(line);
}

int query_impl::Assign_Dataset_Sql() {
  f_result.clear();
  std::size_t size = 0;
  for (const std::string& line : F_process_sql) size += line.size() + 1;
  std::string text;
  text.reserve(size);
  for (std::size_t i = 0; i < F_process_sql.size(); ++i) {
    if (i > 0) text += '\n';
    text += F_process_sql[i];
  }
  const Engine_Text& engine = engine_text_of(engine_driver(), text);
  if (engine.status != 0) {
    f_prepare_message = engine.message;
    return engine.status;
  }
  f_statement = engine.statement;
  return 0;
}

void query_impl::Bind_Params() {
  const std::vector<std::string>& names = f_statement.param_names();
  int hint = 0;
  for (int k = 0; k < static_cast<int>(names.size()); ++k) {
    const std::string& name = names[k];
    // The last own value of that name wins.
    const Param_Value* own = nullptr;
    for (auto it = f_own_params.rbegin(); it != f_own_params.rend() && own == nullptr; ++it)
      if (same_name(it->first, name)) own = &it->second;
    if (own != nullptr) {
      f_statement.bind_at(k, *own);
      continue;
    }
    if (F_Query_Flds.count() > 0) {
      if (const O_Fld* fld = F_Query_Flds.Fld_Is_Exist(name); fld != nullptr) {
        if (fld->Data_Type() == IS_MEMO || fld->AsText_trim().rfind(':', 0) != 0) {
          f_statement.bind_at(k, Param_Value{Param_Value::Type::text, fld->AsText()});
          continue;
        }
      }
    }
    if (const Param_Value* value = F_Params.find_hinted(name, hint); value != nullptr) f_statement.bind_at(k, *value);
  }
}

void query_impl::Refresh_Connection() {
  if (F_DB_Info != nullptr && !F_DB_Info->Connected()) F_DB_Info->Open_DB();
}

// ---------------------------------------------------------------------------
// Running

int O_Query::Open_Query(const std::string& session_id) {
  f_impl->f_session_id = session_id;
  if (f_impl->f_use_data_table == kLogicTrue) {
    First();
    return 0;
  }
  f_impl->f_read_status = 0;
  int rc = 0;
  if (f_impl->f_read_on_demand) {
    rc = run_select(session_id, nullptr);
  } else {
    Db_Result::collector rows;
    rc = run_select(session_id, &rows);
    if (rc == 0) rows.load_into(f_impl->f_result);
  }
  f_impl->f_has_row_no = f_impl->f_result.column_index("S_ROW_NO") >= 0;
  if (rc == 0) First();
  return rc;
}

int O_Query::Open_Query_Rows(const std::string& session_id, Db_Row_Sink& sink) {
  f_impl->f_session_id = session_id;
  if (f_impl->f_use_data_table == kLogicTrue) return kErr_Cannot_Open;
  const int rc = run_select(session_id, &sink);
  f_impl->f_has_row_no = false;
  return rc;
}

int O_Query::run_select(const std::string& session_id, Db_Row_Sink* sink) {
  query_impl& q = *f_impl;
  q.f_session_id = session_id;
  q.f_result.clear();
  Load_Process_Sql();
  q.f_has_row_no = false;
  q.f_recordcount = 0;
  int rc = Prepare_Sql(true);
  if (rc != 0) {
    q.log_sql(q.f_prepare_message.empty() ? "Error in prepare query" : "Error in prepare query: " + q.f_prepare_message,
            q.F_process_sql);
    q.F_process_sql.clear();
    return rc;
  }
  q.f_statement.set_first_page(sink != nullptr ? 0 : q.f_first_page_rows);
  Db_Connection* connection = q.F_DB_Info != nullptr ? q.F_DB_Info->connection() : nullptr;
  if (connection == nullptr) {
    rc = kErr_Cannot_Open;
    q.log_sql("No connection to open the query on");
  } else if (sink != nullptr ? !connection->select_rows(q.f_statement, *sink)
                              : !connection->select_lazy(q.f_statement, q.f_result)) {
    const Db_Error& error = connection->last_error();
    const bool database = error.kind == Db_Error_Kind::refused || error.kind == Db_Error_Kind::connection;
    rc = database ? kErr_Sql_Exec : kErr_Cannot_Open;
    q.log_sql(error.message);
  }
  q.F_process_sql.clear();
  return rc;
}

namespace {
thread_local int g_duplicate_key_expected = 0;
}  // namespace

Duplicate_Key_Expected::Duplicate_Key_Expected() { ++g_duplicate_key_expected; }
Duplicate_Key_Expected::~Duplicate_Key_Expected() { --g_duplicate_key_expected; }
bool Duplicate_Key_Expected::active() { return g_duplicate_key_expected > 0; }

namespace {
thread_local int g_lock_loss_expected = 0;
}  // namespace

Lock_Loss_Expected::Lock_Loss_Expected() { ++g_lock_loss_expected; }
Lock_Loss_Expected::~Lock_Loss_Expected() { --g_lock_loss_expected; }
bool Lock_Loss_Expected::active() { return g_lock_loss_expected > 0; }

void mark_session_write_failed(const std::string& session_id, int error_no) {
  if (error_no == 0 || Session_In_Transaction(session_id) <= 0) return;
  if (Get_Session_Error_No(session_id) == 0) Set_Session_Error_No(session_id, error_no);
}

int O_Query::Exec_Query(const std::string& session_id) {
  if (GetRead_Only(session_id) == kLogicTrue) return 0;
  f_impl->f_session_id = session_id;
  f_impl->f_rows_affected = 0;
  if (f_impl->f_use_data_table == kLogicTrue) return 0;
  Load_Process_Sql();
  int rc = Prepare_Sql(false);
  if (rc != 0) {
    if (rc == kErr_Sql_Exec) f_impl->log_sql(f_impl->f_prepare_message, f_impl->F_process_sql);
    f_impl->F_process_sql.clear();
    mark_session_write_failed(f_impl->f_session_id, rc);
    return rc;
  }
  if (f_impl->F_DB_Info == nullptr || f_impl->F_DB_Info->connection() == nullptr) {
    rc = kErr_Db_Write;
    f_impl->log_sql("No connection to run the statement on");
    mark_session_write_failed(f_impl->f_session_id, rc);
  } else {
    rc = Run_Prepared_Write(
        f_impl->f_session_id, *f_impl->F_DB_Info, f_impl->f_statement,
        [this](const std::string& message) { f_impl->log_sql(message); }, f_impl->f_rows_affected);
  }
  f_impl->F_process_sql.clear();
  return rc;
}

int Run_Prepared_Write(const std::string& session_id, O_DB_Info& db, const Sql_Statement& statement,
                       const std::function<void(const std::string& message)>& log_failure,
                       long long& rows_affected) {
  Db_Connection& connection = *db.connection();
  rows_affected = 0;
  if (connection.execute(statement)) {
    rows_affected = connection.rows_affected();
    db.SetDirty_Write_Bit(1);
    return 0;
  }
  if (Duplicate_Key_Expected::active() && Is_Duplicate_Key_Refusal(connection)) return kErr_Code_Exists;
  if (Lock_Loss_Expected::active() && Is_Lock_Refusal(connection)) {
    log_failure(std::to_string(kErr_Rec_Changed) + " (another station holds the rows): " +
                connection.last_error().message);
    mark_session_write_failed(session_id, kErr_Rec_Changed);
    return kErr_Rec_Changed;
  }
  log_failure(connection.last_error().message);
  mark_session_write_failed(session_id, kErr_Sql_Exec);
  return kErr_Sql_Exec;
}

int O_Query::Close() {
  if (f_impl->f_use_data_table == kLogicTrue) {
    if (f_impl->f_data_table) f_impl->f_data_table->Clear();
  } else {
    f_impl->f_result.clear();
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Reading on demand

bool O_Query::read_on_demand() const { return f_impl->f_read_on_demand; }

void O_Query::set_read_on_demand(bool on) { f_impl->f_read_on_demand = on; }

void O_Query::set_first_page_rows(int rows) { f_impl->f_first_page_rows = rows; }

int O_Query::Read_Status() const { return f_impl->f_read_status; }

int O_Query::read_outcome(std::uint64_t failures) const {
  const Db_Result& result = f_impl->f_result;
  if (result.read_failures() == failures) return 0;
  f_impl->f_read_status = kErr_Sql_Exec;
  f_impl->log_sql("Error reading the rows of the query: " + result.read_error());
  return kErr_Sql_Exec;
}

// ---------------------------------------------------------------------------
// Navigation

int O_Query::First() {
  f_impl->f_current_row_no = 0;
  if (f_impl->f_data_table) f_impl->f_data_table->First();
  else if (f_impl->f_result.active()) f_impl->f_result.first();
  return 0;
}

int O_Query::Last() {
  if (f_impl->f_data_table) {
    f_impl->f_data_table->Last();
    return 0;
  }
  const std::uint64_t failures = f_impl->f_result.read_failures();
  if (f_impl->f_result.active()) f_impl->f_result.last();
  return read_outcome(failures);
}

int O_Query::Next() { return Next(1); }

int O_Query::Next(int count) {
  if (f_impl->f_data_table) {
    if (!Eof()) f_impl->f_current_row_no += count;
    f_impl->f_data_table->Next(count);
    return 0;
  }
  const std::uint64_t failures = f_impl->f_result.read_failures();
  const bool moves = !Eof();
  f_impl->f_result.next(count);
  const int rc = read_outcome(failures);
  if (moves && rc == 0) f_impl->f_current_row_no += count;
  return rc;
}

int O_Query::Prior() { return Prior(1); }

int O_Query::Prior(int count) {
  if (f_impl->f_data_table) {
    if (!Bof()) f_impl->f_current_row_no -= count;
    f_impl->f_data_table->Prior(count);
    return 0;
  }
  // Backwards goes over rows read already, except for a negative count.
  const std::uint64_t failures = f_impl->f_result.read_failures();
  const bool moves = !Bof();
  f_impl->f_result.prior(count);
  const int rc = read_outcome(failures);
  if (moves && rc == 0) f_impl->f_current_row_no -= count;
  return rc;
}

bool O_Query::Eof() const { return f_impl->f_data_table ? f_impl->f_data_table->Eof() == kLogicTrue : f_impl->f_result.eof(); }

bool O_Query::Bof() const { return f_impl->f_data_table ? f_impl->f_data_table->Bof() == kLogicTrue : f_impl->f_result.bof(); }

bool O_Query::Active() const { return f_impl->f_data_table ? f_impl->f_data_table->Rows_Count() > 0 : f_impl->f_result.active(); }

int O_Query::RecordCount() const {
  if (f_impl->f_data_table) return f_impl->f_data_table->Rows_Count();
  const std::uint64_t failures = f_impl->f_result.read_failures();
  const int count = f_impl->f_result.record_count();
  read_outcome(failures);
  return count;
}

bool O_Query::IsEmpty() const { return f_impl->f_data_table ? f_impl->f_data_table->Rows_Count() == 0 : f_impl->f_result.is_empty(); }

T_Logic O_Query::Empty_Query() const { return Eof() && Bof() ? kLogicTrue : kLogicFalse; }

bool O_Query::Locate(const std::string& key_fields, const std::string& key_values, T_Logic partial) {
  const bool prefix = partial == kLogicTrue;
  if (f_impl->f_data_table) {
    const int row = prefix ? f_impl->f_data_table->Search_Partially(key_fields, key_values)
                           : f_impl->f_data_table->Search(key_fields, key_values);
    if (row < 0) return false;
    f_impl->f_data_table->SetCurrent_Row(row);
    return true;
  }
  const TStringList fields = Split_By_Semicolon(key_fields);
  // One key column takes the whole value text, ";" included.
  const TStringList values = fields.size() == 1 ? TStringList{key_values} : Split_By_Semicolon(key_values);
  const std::uint64_t failures = f_impl->f_result.read_failures();
  const bool found = f_impl->f_result.locate(fields, values, prefix);
  read_outcome(failures);
  return found;
}

bool O_Query::search_fld(const std::string& field, const std::string& value, T_Logic partial) {
  return Locate(field, value, partial);
}

// ---------------------------------------------------------------------------
// The current row

std::unique_ptr<O_Fld> O_Query::Fld_is_Exist(const std::string& name) const {
  if (f_impl->f_data_table) return f_impl->f_data_table->Get_Fld(name);
  const int column = f_impl->f_result.column_index(Trim_Text(name));
  if (column < 0) return nullptr;
  return Field2Fld(f_impl->f_result.columns()[column], f_impl->f_result.value(column));
}

std::string O_Query::AsText(const std::string& name) const { return vdo::AsText(Fld_is_Exist(name).get()); }

std::string O_Query::AsText_trim(const std::string& name) const {
  return vdo::AsText_trim(Fld_is_Exist(name).get());
}

std::string O_Query::Stored_Text(const std::string& name) const {
  if (f_impl->f_data_table) return f_impl->f_data_table->Get_Cell_AsText(Trim_Text(name), f_impl->f_data_table->Current_Row());
  const int column = f_impl->f_result.column_index(Trim_Text(name));
  if (column < 0) return {};
  return f_impl->f_result.value(column).text;
}

std::string O_Query::AbsText(const std::string& name) const {
  const std::string text = AsText(name);
  return Is_Null_Value_Logic(text) == kLogicTrue ? std::string() : text;
}

long double O_Query::AsNum(const std::string& name) const { return vdo::AsNum(Fld_is_Exist(name).get()); }

int O_Query::AsInt(const std::string& name) const { return Num2Int(AsNum(name)); }

std::string O_Query::AsDate(const std::string& name) const {
  const std::unique_ptr<O_Fld> fld = Fld_is_Exist(name);
  return fld ? fld->AsDate() : std::string();
}

T_Logic O_Query::AsLogic(const std::string& name) const { return vdo::AsLogic(Fld_is_Exist(name).get()); }

void O_Query::Fill_Current_Flds(O_Flds& flds) const {
  if (f_impl->f_data_table) {
    O_Flds row;
    f_impl->f_data_table->copy_Row2Flds(f_impl->f_data_table->Current_Row(), row);
    flds.Add_Flds(row);
  } else {
    const std::vector<Column_Info>& columns = f_impl->f_result.columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
      flds.Add(Field2Fld(columns[i], f_impl->f_result.value(static_cast<int>(i))));
  }
  for (int i = 0; i < flds.count(); ++i)
    if (O_Fld* fld = flds.Get(i); fld != nullptr && fld->Data_Type() == IS_TEXT) fld->SetAsText(fld->AsText_trim());
}

std::unique_ptr<O_Flds> O_Query::Get_Current_Flds() const {
  auto flds = std::make_unique<O_Flds>();
  Fill_Current_Flds(*flds);
  return flds;
}

std::unique_ptr<O_Flds> O_Query::GetFlds() const {
  std::unique_ptr<O_Flds> flds = Get_Current_Flds();
  flds->SetTable_Name(f_impl->F_Id);
  return flds;
}

int O_Query::fill_Flds(O_Flds& flds) const {
  flds.clear_data();
  Fill_Current_Flds(flds);
  flds.SetTable_Name(f_impl->F_Id);
  return 0;
}

std::unique_ptr<O_Flds> O_Query::FieldDefs2flds() const {
  auto flds = std::make_unique<O_Flds>();
  for (const Column_Info& column : f_impl->f_result.columns())
    flds->Add_empty_Fld(column.name, Field_Type2Data_Type(column));
  return flds;
}

// ---------------------------------------------------------------------------
// Row locations

std::unique_ptr<O_Rec_Location> O_Query::GetBookmark() const {
  auto location = std::make_unique<O_Rec_Location>();
  if (Active() && !IsEmpty()) assign_Bookmark(*location, kLogicTrue);
  return location;
}

void O_Query::assign_Bookmark(O_Rec_Location& location, T_Logic with_fields) const {
  if (f_impl->f_data_table) {
    location.Setrow_no(f_impl->f_data_table->Current_Row());
  } else {
    location.bookmark = encode_bookmark(f_impl->f_result.bookmark());
    location.Setrow_no(f_impl->f_result.row());
  }
  if (with_fields == kLogicTrue) {
    location.Flds().clear_data();
    Fill_Current_Flds(location.Flds());
  }
}

bool O_Query::GoToBookMark(const O_Rec_Location& location) {
  if (!Active()) return true;
  if (f_impl->f_data_table) f_impl->f_data_table->SetCurrent_Row(location.row_no());
  else f_impl->f_result.go_to(decode_bookmark(location.bookmark));
  return true;
}

bool O_Query::Bookmarkvalid(const O_Rec_Location& location) const {
  if (f_impl->f_data_table) return location.row_no() >= 0 && location.row_no() < f_impl->f_data_table->Rows_Count();
  return f_impl->f_result.bookmark_valid(decode_bookmark(location.bookmark));
}

bool O_Query::compareBookmarks(const O_Rec_Location& a, const O_Rec_Location& b) const {
  if (f_impl->f_data_table) return a.row_no() == b.row_no();
  return Db_Result::same_row(decode_bookmark(a.bookmark), decode_bookmark(b.bookmark));
}

void O_Query::copy_Bookmark(const O_Rec_Location& from, O_Rec_Location& to) {
  if (Bookmarkvalid(from)) {
    if (f_impl->f_data_table) {
      to.Setrow_no(from.row_no());
    } else {
      const Db_Bookmark current = f_impl->f_result.bookmark();
      f_impl->f_result.go_to(decode_bookmark(from.bookmark));
      to.bookmark = encode_bookmark(f_impl->f_result.bookmark());
      to.Setrow_no(f_impl->f_result.row());
      f_impl->f_result.go_to(current);
    }
  }
  to.Flds().Assign(from.Flds());
}

void O_Query::freeBookmark(O_Rec_Location& location) const {
  if (Active()) location.bookmark.clear();
  location.Flds().clear_data();
}

}  // namespace vdo

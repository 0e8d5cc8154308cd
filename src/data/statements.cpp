// Statement builders: the lines of inserts, updates, deletes and selects
// built from field lists, and the runner that hands them to a query.
#include "data/statements.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/date_text.h"
#include "core/dialect.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/sql_lexer.h"
#include "core/text.h"
#include "data/db/recent_cache.h"
#include "data/prepared_writes.h"
#include "data/table_info.h"

namespace vdo {

namespace {

// Appends the lines and the parameters of `from` to `to`.
void append(Sql_Lines& to, Sql_Lines&& from) {
  // The strings are moved, not copied, so `from` must not be read afterwards. Lines and parameters
  // each go to the end, which keeps parameters in the order in which their lines were added.
  to.lines.insert(to.lines.end(), std::make_move_iterator(from.lines.begin()),
                  std::make_move_iterator(from.lines.end()));
  to.params.insert(to.params.end(), std::make_move_iterator(from.params.begin()),
                   std::make_move_iterator(from.params.end()));
}

// The caller's parameters, then the statement's own values (taken from
// `own`).
O_Query_Params merged_params(Sql_Params&& own, const O_Query_Params* caller) {
  // With a null `caller` the result starts empty and holds just the statement's own values. The
  // caller's set is copied, so it stays unchanged and can serve again.
  O_Query_Params out;
  if (caller != nullptr) out = *caller;
  out.Set_All(std::move(own));
  return out;
}

// How the query's preparation treats a line that none of its per-line
// rules changes but for upper-casing: a line holding ":" and no quote is
// upper-cased whole. "Plain" lines hold none of the characters the rules
// look for (table macros, tokens, wild cards, quotes, comments, the join
// mark), no unbalanced back-quote, and end in no blank (which the
// preparation trims off each line).
enum class Line_Case { none, upper, lower };  // upper-casing changes nothing; a ":" line; letters a-z, no ":"

// What a byte is to plain_line.
enum Byte_Kind : unsigned char { other_byte, special_byte, colon_byte, lower_byte, back_quote_byte };

// Built at compile time, so classifying a byte is one array read. Bytes not named below keep the
// zero value `other_byte`; this covers capitals, digits, commas, parentheses and every byte from
// 128 up. The casts to unsigned char matter because a plain char can be negative and would index
// outside the table.
constexpr std::array<Byte_Kind, 256> kByte_Kinds = [] {
  std::array<Byte_Kind, 256> kinds{};
  for (const char c : std::string_view("&~#^*\"'-/")) kinds[static_cast<unsigned char>(c)] = special_byte;
  for (char c = 'a'; c <= 'z'; ++c) kinds[static_cast<unsigned char>(c)] = lower_byte;
  kinds[':'] = colon_byte;
  kinds['`'] = back_quote_byte;
  return kinds;
}();

// Sets `kind` only when it returns true. For example "(" gives none, "values (" gives lower and
// "NAME=:V_1" gives upper, while "Set " is not plain because of its last blank. A colon outweighs
// small letters, since a line holding ":" is upper-cased whole whatever else it holds.
bool plain_line(const std::string& line, Line_Case& kind) {
  if (line.empty() || line.back() == ' ' || line.back() == '\t' || line.back() == '\r' || line.back() == '\n')
    return false;
  bool colon = false;
  bool lower = false;
  int back_quotes = 0;
  for (const char c : line) {
    switch (kByte_Kinds[static_cast<unsigned char>(c)]) {
      case other_byte: break;
      case special_byte: return false;
      case colon_byte: colon = true; break;
      case lower_byte: lower = true; break;
      case back_quote_byte: ++back_quotes; break;
    }
  }
  // With an odd count a name would still be open at the end of the line, and joining would let it
  // pair with a back-quote in the next line.
  if (back_quotes % 2 != 0) return false;
  kind = colon ? Line_Case::upper : lower ? Line_Case::lower : Line_Case::none;
  return true;
}

// Appends `lines` to `to`, joining runs of plain lines into one line with
// line breaks between them. The statement text the query prepares from the
// lines stays the same byte for byte (it joins lines with line breaks too),
// while it has far fewer lines to work through: a wide record's insert has
// two lines per column. Two plain lines join only when upper-casing the
// joined line changes each as upper-casing each alone would.
void join_plain_runs(TStringList& to, TStringList&& lines) {
  // The open run and the case its lines have settled on so far. `run_case` stays none until a line
  // arrives that upper-casing could affect, so lines of digits, capitals and punctuation can join
  // either kind of run.
  std::string run;
  Line_Case run_case = Line_Case::none;
  bool in_run = false;
  // Ends the open run, if there is one, and resets the state. The clear() is needed because a
  // moved-from string has no promised content, and the next run must start empty.
  auto flush = [&] {
    if (in_run) to.push_back(std::move(run));
    run.clear();
    run_case = Line_Case::none;
    in_run = false;
  };
  for (std::string& line : lines) {
    Line_Case kind = Line_Case::none;
    // A line that is not plain goes through alone, after the run before it has been written out,
    // so the order of the lines is kept.
    if (!plain_line(line, kind)) {
      flush();
      to.push_back(std::move(line));
      continue;
    }
    // Joining an upper line to a lower one would put a ":" into the lower line's text, and its
    // small letters would then be upper-cased too. For example "(", "NAME", ")", "values (",
    // ":V_1" becomes two lines: the first four joined, then ":V_1" by itself.
    if (in_run && kind != Line_Case::none && run_case != Line_Case::none && kind != run_case) flush();
    if (in_run) {
      run += '\n';
      run += line;
    } else {
      run = std::move(line);
      in_run = true;
    }
    // A line of kind none must not reset the run's case, or a later line of the opposite kind
    // would slip into the run.
    if (kind != Line_Case::none) run_case = kind;
  }
  // Writes out the last run, which no later line has ended.
  flush();
}

// The same, remembering the joined lines of the most recently seen line
// lists (the inserts of one record shape repeat theirs row after row), at
// most kJoined_Memo_Size of them.
constexpr std::size_t kJoined_Memo_Size = 64;

// Looks the list up by its full text and joins it only on a miss. The result is copied out of the
// memo in both cases, so the kept entry stays whole for the next record of the same shape.
void append_joined(TStringList& to, TStringList&& lines) {
  static Recent_Cache<TStringList> memo(kJoined_Memo_Size);
  std::size_t size = 0;
  // The extra byte per line is for the line break put after it in the key, so the key is built
  // with one allocation.
  for (const std::string& line : lines) size += line.size() + 1;
  std::string key;
  key.reserve(size);
  for (const std::string& line : lines) {
    key += line;
    key += '\n';
  }
  const TStringList* joined = memo.find(key);
  if (joined == nullptr) {
    TStringList made;
    join_plain_runs(made, std::move(lines));
    // keep() takes over the key and the joined lines and hands back the kept entry, so `joined`
    // points into the memo and not at the local `made`, which ends with this block.
    joined = &memo.keep(std::move(key), std::move(made));
  }
  to.insert(to.end(), joined->begin(), joined->end());
}

// Whether a table or column name a builder writes into the statement text
// is one name and nothing more: letters, digits and "_" (a table is a
// catalogue name, which the builder itself writes in its "&" form).
// Anything else (blanks, operators, quotes, comment marks) would be SQL of
// the caller's, so the builder refuses it.
bool is_statement_name(std::string_view name) { return !name.empty() && Is_Identifier_Text(name); }

// The status for a table argument: 0 when it is a name, else
// kErr_No_Table.
int check_table(const std::string& name) { return is_statement_name(name) ? 0 : kErr_No_Table; }

// A value-list term's parameter: "V_" + its 1-based number.
std::string value_param(std::size_t index) { return "V_" + std::to_string(index + 1); }

// The terms "(" + field + "=:V_n)" of the listed values, "OR" before each
// but the first (as a prefix of the term, or as a line of its own), with
// their values.
void add_value_terms(Sql_Lines& stmt, const std::string& fld_name, const TStringList& values,
                     bool or_lines) {
  // The values travel as parameters and never become part of the text, so a quote inside one
  // cannot change the statement. For field CODE with values 7 and 9 the lines are "(CODE=:V_1)"
  // and "OR(CODE=:V_2)", or with `or_lines` "(CODE=:V_1)", "OR" and "(CODE=:V_2)". An empty list
  // adds nothing, which would leave the caller's parentheses empty, so callers rule that out
  // first.
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string term = "(" + fld_name + "=:" + value_param(i) + ")";
    if (i > 0 && or_lines) stmt.lines.push_back("OR");
    stmt.lines.push_back((i > 0 && !or_lines ? "OR" : "") + term);
    Sql_Param param;
    param.name = value_param(i);
    param.value = values[i];
    stmt.params.push_back(std::move(param));
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared parts

std::string statement_driver(const std::string& session_id) {
  return Norm_Driver_Text(Get_Session_Native_Driver(session_id));
}

// Asked before "top" is written into an update or a select, so that a driver with another row
// limit form does not get it.
bool driver_takes_top(const std::string& driver) { return Dialect_Of(driver).row_limit == Row_Limit_Form::top; }

// Null keys give an empty result, so callers need just one test, whether `lines` is empty, to know
// if there is a key condition to write.
Sql_Lines statement_key_lines(const O_Flds* keys) {
  return keys != nullptr ? Flds2Where_Lines("", *keys, 0) : Sql_Lines{};
}

// The parentheses keep an OR inside the condition from escaping the rest of the Where. Without
// them "A=1 OR B=2" followed by " And C=3" would be read as A=1 OR (B=2 And C=3), and rows with
// A=1 would pass whatever their C is.
std::string enclosed_condition(const std::string& condition) { return "(" + condition + ")"; }

// A caller's condition goes between parentheses; one whose own parentheses
// do not balance outside literals and comments would close them and widen
// the statement ("1=1) OR (1=1" passes every row), so it is refused.
bool unbalanced_condition(const std::string& condition) { return !Sql_Parens_Balanced(condition); }

// Runs a built statement and consumes it. An execute uses a query of its own even when the caller
// passes one, so the caller's open rows are not disturbed. A select opens in the caller's query;
// without one it opens in a local query that ends on return, which leaves just the return code.
int run_statement(const std::string& session_id, Sql_Lines&& stmt, const O_Query_Params* params,
                  bool execute, O_Query* query, long long* rows_affected) {
  std::unique_ptr<O_Query> own;
  O_Query* q = query;
  if (q == nullptr || execute) {
    own = std::make_unique<O_Query>();
    q = own.get();
  } else {
    // The caller's query may still hold an earlier result, so it is closed before its parameters
    // and text are replaced.
    q->Close();
  }
  q->SetParams(merged_params(std::move(stmt.params), params));
  q->SQL() = std::move(stmt.lines);
  const int rc = execute ? q->Exec_Query(session_id) : q->Open_Query(session_id);
  // Filled in even when the statement failed, so callers must look at the return code before they
  // trust the count.
  if (rows_affected != nullptr) *rows_affected = q->Rows_Affected();
  return rc;
}

// ---------------------------------------------------------------------------
// The runner

int Run_Sql_Lines(const std::string& session_id, const TStringList& lines, const O_Flds* query_flds,
                  const O_Query_Params* params, bool execute, O_Query* query, O_DB_Info* db_info) {
  // Unlike `run_statement`, this adds the lines after those the query already holds and does not
  // close it first. Parameters are set just when the caller's set has some, so a null or empty set
  // leaves those already in the query alone.
  std::unique_ptr<O_Query> own;
  O_Query* q = query;
  if (q == nullptr || execute) {
    own = std::make_unique<O_Query>();
    q = own.get();
  }
  q->SQL().insert(q->SQL().end(), lines.begin(), lines.end());
  if (query_flds != nullptr) q->SetQuery_Flds(*query_flds);
  if (db_info != nullptr) q->set_db_info(db_info);
  if (params != nullptr && params->Count() > 0) q->SetParams(*params);
  return execute ? q->Exec_Query(session_id) : q->Open_Query(session_id);
}

int Open_Sql_Lines(const std::string& session_id, const TStringList& lines, const O_Flds* query_flds,
                   O_Query& query) {
  return Run_Sql_Lines(session_id, lines, query_flds, nullptr, false, &query, nullptr);
}

// Opens the select in a local query and copies the fields of its first record into `result`. A
// null `result` turns the call into a test of whether a row exists: 0 when there is one,
// kErr_No_Data when there is none.
int Get_Sql_First_Rec_DB(const std::string& session_id, const TStringList& lines,
                         const O_Flds* query_flds, O_Flds* result, O_DB_Info* db_info) {
  O_Query query;
  const int rc = Run_Sql_Lines(session_id, lines, query_flds, nullptr, false, &query, db_info);
  if (rc != 0) return rc;
  // Being at the beginning and at the end at the same time means the result has no rows.
  if (query.Bof() && query.Eof()) return kErr_No_Data;
  if (result != nullptr) result->Add_Flds(*query.GetFlds());
  return 0;
}

int Get_Sql_First_Rec(const std::string& session_id, const TStringList& lines, const O_Flds* query_flds,
                      O_Flds* result) {
  return Get_Sql_First_Rec_DB(session_id, lines, query_flds, result, nullptr);
}

int Exec_Sql_Lines(const std::string& session_id, const TStringList& lines, const O_Flds* query_flds) {
  return Run_Sql_Lines(session_id, lines, query_flds, nullptr, true, nullptr, nullptr);
}

int Exec_Sql_Lines_DB(const std::string& session_id, const TStringList& lines, const O_Flds* query_flds,
                      O_DB_Info* db_info) {
  return Run_Sql_Lines(session_id, lines, query_flds, nullptr, true, nullptr, db_info);
}

int Exec_Sql_Lines_Params(const std::string& session_id, const TStringList& lines,
                          const O_Flds* query_flds, const O_Query_Params* params) {
  return Run_Sql_Lines(session_id, lines, query_flds, params, true, nullptr, nullptr);
}

int Exec_Sql_Lines_Params_DB(const std::string& session_id, const TStringList& lines,
                             const O_Flds* query_flds, const O_Query_Params* params, O_DB_Info* db_info) {
  return Run_Sql_Lines(session_id, lines, query_flds, params, true, nullptr, db_info);
}

// ---------------------------------------------------------------------------
// Inserts

namespace {

// An insert of the fields as a kept write makes it.
struct Insert_Write final : Table_Write {
  // The table name and the record are kept as references, so both must outlive this object. The
  // driver word is the object's own copy, since it comes from a temporary.
  Insert_Write(const std::string& table, std::string statement_driver, O_Flds& fields)
      : name(table), driver(std::move(statement_driver)), rec(fields) {}
  // Gives the parameters without building any text. It must stay in step with `statement`, whose
  // parameters come from the same driver and record.
  void values(Sql_Params& out) override { Flds2Insert_Values(driver, rec, out); }
  Sql_Lines statement() override {
    Sql_Lines stmt;
    // This line is added outside the memo because it alone names the table. The remaining lines
    // depend on driver and record, so records of the same shape for different tables can share one
    // entry.
    stmt.lines.push_back("Insert into &" + name);
    Sql_Lines insert = Flds2Insert_Lines(driver, rec);
    append_joined(stmt.lines, std::move(insert.lines));
    stmt.params = std::move(insert.params);
    return stmt;
  }
  const std::string& name;
  const std::string driver;
  O_Flds& rec;
};

}  // namespace

// A bad table name or an error already standing in the session returns before anything is built. A
// null `params` takes the kept-write route, keyed by table and shape. A set of parameters, even an
// empty one, goes straight to `run_statement`, which is where the caller's values are merged with
// the record's.
int Insert_Table_Flds_Params(const std::string& session_id, const std::string& table, O_Flds& rec,
                             const O_Query_Params* params) {
  const std::string name = Trim_Text(table);
  if (const int rc = check_table(name); rc != 0) return rc;
  if (const int error_no = Get_Session_Error_No(session_id); error_no != 0) return error_no;
  Insert_Write write(name, statement_driver(session_id), rec);
  if (params == nullptr) {
    // The leading "I" keeps insert shapes apart from the "U" shapes of updates. The driver belongs
    // to the shape because the insert lines are made for it.
    std::string shape = "I";
    Append_Shape_Part(shape, write.driver);
    Append_Insert_Shape(shape, rec);
    return run_table_write(session_id, name, shape, write, nullptr);
  }
  return run_statement(session_id, write.statement(), params, true, nullptr);
}

int Insert_Table_Flds(const std::string& session_id, const std::string& table, O_Flds& rec) {
  return Insert_Table_Flds_Params(session_id, table, rec, nullptr);
}

namespace {

// The row id rule of Insert_Table_Rec_Serial.
void give_row_id(const std::string& session_id, O_Flds& rec) {
  // A row id the caller has already set is kept. A field that is there but blank is filled in
  // place, and a missing one is inserted as the first field, so after this step the record has
  // S_SERIAL.
  if (O_Fld* serial = rec.Fld_Is_Exist("S_SERIAL")) {
    if (Is_Empty_Text(serial->AsText())) serial->SetAsText(New_Unique_Id());
  } else {
    rec.Insert_text_Fld(0, "S_SERIAL", Get_Session_Unique_Id(session_id));
  }
}

}  // namespace

// A blank table name or a failed session returns before the row id is given, so the caller's
// record is unchanged in those cases. Otherwise `rec` keeps the id after the call, and the caller
// can read it there.
int Insert_Table_Rec_Serial(const std::string& session_id, const std::string& table, O_Flds& rec,
                            const O_Query_Params* params) {
  if (Is_Empty_Text(table)) return kErr_No_Table;
  if (const int error_no = Get_Session_Error_No(session_id); error_no != 0) return error_no;
  give_row_id(session_id, rec);
  return Insert_Table_Flds_Params(session_id, table, rec, params);
}

// The hold is a named local so that it lasts until the function returns and covers both calls
// below.
void Give_Std_Flds_And_Row_Id(const std::string& session_id, const std::string& module_id, O_Flds& rec) {
  // The audit columns and the row id come from one reading of the clock.
  const Clock_Reading_Hold clock;
  Add_Std_Flds(session_id, module_id, rec);
  give_row_id(session_id, rec);
}

// The audit columns and the row id are written into the caller's record, and the checks come first
// so that a blank table or a failed session leaves it as it was. No caller parameters are passed
// on, so the insert takes the kept-write route.
int Add_Table_Rec(const std::string& session_id, const std::string& module_id, const std::string& table,
                  O_Flds& rec) {
  if (Is_Empty_Text(table)) return kErr_No_Table;
  if (const int error_no = Get_Session_Error_No(session_id); error_no != 0) return error_no;
  Give_Std_Flds_And_Row_Id(session_id, module_id, rec);
  return Insert_Table_Flds_Params(session_id, table, rec, nullptr);
}

int Insert_Table_Rec(const std::string& session_id, const std::string& module_id,
                     const std::string& table, O_Flds& rec) {
  return Add_Table_Rec(session_id, module_id, table, rec);
}

int Add_Table_Info_Rec(const std::string& session_id, const std::string& module_id,
                       const O_Table_Info* entry, O_Flds& rec) {
  if (entry == nullptr) return kErr_No_Table;
  return Add_Table_Rec(session_id, module_id, entry->Name(), rec);
}

int Insert_Table_Info_Rec(const std::string& session_id, const std::string& module_id,
                          const O_Table_Info* entry, O_Flds& rec) {
  return Add_Table_Info_Rec(session_id, module_id, entry, rec);
}

// Gives the row id but no audit columns. The table must be found by `Get_Table_Info`, otherwise
// the call returns kErr_No_Table and the record is not touched.
int Add_Table_Rec_No_Std(const std::string& session_id, const std::string& table, O_Flds& rec) {
  const O_Table_Info* entry = Get_Table_Info(session_id, table);
  if (entry == nullptr) return kErr_No_Table;
  return Add_Table_Info_Rec_No_Std(session_id, entry, rec);
}

int Add_Table_Info_Rec_No_Std(const std::string& session_id, const O_Table_Info* entry, O_Flds& rec) {
  if (entry == nullptr) return kErr_No_Table;
  return Insert_Table_Rec_Serial(session_id, entry->Name(), rec, nullptr);
}

// ---------------------------------------------------------------------------
// Updates

namespace {

// Whether the list has a field with a name (a key condition to write).
bool has_named_field(const O_Flds* keys) {
  // Null lists, null entries and fields with a blank name all count as no key. The update uses
  // this to refuse a statement that would have nothing to narrow it.
  if (keys == nullptr) return false;
  for (int i = 0; i < keys->count(); ++i)
    if (const O_Fld* fld = keys->Get(i); fld != nullptr && Not_Empty_Text(fld->Name())) return true;
  return false;
}

// An update of the set fields where the condition and the keys hold, at
// most `n` rows when `n` > 0, as a kept write makes it.
struct Update_Write final : Table_Write {
  // Holds references to the table name, the condition and the set fields, and the bare pointer to
  // the keys. All of them must live until the write has run, so this object belongs in the
  // function that owns or received them.
  Update_Write(const std::string& table, std::string statement_driver, const O_Flds* key_flds,
               const std::string& where, O_Flds& set_flds, int limit)
      : name(table), driver(std::move(statement_driver)), keys(key_flds), condition(where), set(set_flds),
        n(limit) {}
  // The set values come first and the key values after them, the order in which `statement`
  // appends their parameters. A change of order in one needs the same change in the other.
  void values(Sql_Params& out) override {
    Flds2Update_Set_Values(driver, set, out);
    if (keys != nullptr) Flds2Where_Values(*keys, out);
  }
  // The limit has two written forms, and `n` of 0 writes neither. With n = 5 and the condition
  // "A=1 OR B=2", a TOP driver gets "Update top(5) &T ... Where (A=1 OR B=2)", and a ROWNUM driver
  // gets "Update &T ... Where (A=1 OR B=2) and ROWNUM <= 5". `where` records whether the Where has
  // been written, so the key lines know if they open it or continue with And.
  Sql_Lines statement() override {
    const std::string limit = std::to_string(n);
    const bool rownum = Dialect_Of(driver).row_limit == Row_Limit_Form::rownum;
    Sql_Lines stmt;
    stmt.lines.push_back(n > 0 && driver_takes_top(driver) ? "Update top(" + limit + ") &" + name
                                                           : "Update &" + name);
    stmt.lines.push_back("Set ");
    append(stmt, Flds2Update_Set_Lines(driver, set));
    bool where = false;
    if (!Is_Empty_Text(condition)) {
      stmt.lines.push_back(" Where ");
      stmt.lines.push_back(enclosed_condition(condition));
      if (n > 0 && rownum) stmt.lines.push_back(" and ROWNUM <= " + limit);
      where = true;
    } else if (n > 0 && rownum) {
      stmt.lines.push_back(" where ROWNUM <= " + limit);
      where = true;
    }
    if (Sql_Lines keyed = statement_key_lines(keys); !keyed.lines.empty()) {
      stmt.lines.push_back(where ? " And " : " Where ");
      append(stmt, std::move(keyed));
    }
    return stmt;
  }
  const std::string& name;
  const std::string driver;
  const O_Flds* keys;
  const std::string& condition;
  O_Flds& set;
  const int n;
};

// The update statement (see `Update_Table_Flds`); with `audit` the audit
// columns go into the set fields first. With `expect_row` a statement that
// matched no row returns kErr_No_Data: the row it was meant for is gone.
int update_statement(const std::string& session_id, const std::string& table, const O_Flds* keys,
                     const std::string& condition, O_Flds& set, const O_Query_Params* params, int n, bool audit,
                     bool expect_row) {
  const std::string name = Trim_Text(table);
  if (const int rc = check_table(name); rc != 0) return rc;
  if (const int error_no = Get_Session_Error_No(session_id); error_no != 0) return error_no;
  const bool has_condition = !Is_Empty_Text(condition);
  // Without a condition and without a named key the statement would change every row of the table,
  // so it is refused with kErr_Empty_Key.
  if (!has_condition && !has_named_field(keys)) return kErr_Empty_Key;
  // Tested before the condition is put between parentheses, since the added pair could make an
  // unbalanced text look balanced.
  if (unbalanced_condition(condition)) return kErr_Sql_Exec;
  if (audit) {
    // These go into the caller's own field list, ahead of the shape and the statement, so that
    // both include them. The caller sees the three fields after the call.
    set.Add_Text_Fld("LAST_DATE", Today_Gregorian_Text());
    set.Add_Text_Fld("LAST_USER", Get_Session_User_Id(session_id));
    set.Add_Logic_Fld("SENT", kLogicFalse);
  }
  Update_Write write(name, statement_driver(session_id), keys, condition, set, n);
  long long rows = 0;
  int rc = 0;
  if (params == nullptr) {
    std::string shape = "U";
    Append_Shape_Part(shape, write.driver);
    // The limit and the condition are written into the text itself, so they are part of the shape:
    // the same fields with another condition are another statement. Values that `values` supplies
    // can differ from call to call.
    Append_Shape_Part(shape, std::to_string(n));
    Append_Shape_Part(shape, condition);
    Append_Update_Set_Shape(shape, set);
    if (keys != nullptr) Append_Where_Shape(shape, *keys);
    rc = run_table_write(session_id, name, shape, write, &rows);
  } else {
    rc = run_statement(session_id, write.statement(), params, true, nullptr, &rows);
  }
  // No matched row is a success for the database, so it has to be turned into an error here.
  // Marking the session as well as returning the code makes the failure stand even if a caller
  // ignores the result.
  if (rc == 0 && expect_row && rows == 0) {
    // The row the save was meant for is gone: the save must not half succeed.
    mark_session_write_failed(session_id, kErr_No_Data);
    return kErr_No_Data;
  }
  return rc;
}

// Key S_SERIAL = serial.
std::unique_ptr<O_Flds> serial_key(const std::string& serial) {
  // The list is returned as an owning pointer because the update and delete builders take keys by
  // pointer, and a caller can build it within the call itself.
  auto keys = std::make_unique<O_Flds>();
  keys->Add_Text_Fld("S_SERIAL", serial);
  return keys;
}

}  // namespace

// Adds no audit columns, and an update that matches no row still returns 0. The callers that need
// the row to exist use the functions that pass `expect_row`.
int Update_Table_Flds(const std::string& session_id, const std::string& table, const O_Flds* keys,
                      const std::string& condition, O_Flds& set, const O_Query_Params* params, int n) {
  return update_statement(session_id, table, keys, condition, set, params, n, false, false);
}

int Update_Table_Flds_No_Std(const std::string& session_id, const std::string& table, const O_Flds* keys,
                             const std::string& condition, O_Flds& set, int n) {
  return Update_Table_Flds(session_id, table, keys, condition, set, nullptr, n);
}

int Update_Table_Flds_Std(const std::string& session_id, const std::string& table, const O_Flds* keys,
                          const std::string& condition, O_Flds& set, const O_Query_Params* params, int n) {
  return update_statement(session_id, table, keys, condition, set, params, n, true, false);
}

int Update_Table_Recs(const std::string& session_id, const std::string& table, const O_Flds* keys,
                      O_Flds& set, const std::string& condition) {
  return Update_Table_Flds_Std(session_id, table, keys, condition, set, nullptr, 0);
}

// With the condition empty, the keys alone pick the rows, so a null list or one without a named
// field gives kErr_Empty_Key.
int Update_Table_By_Key_Flds(const std::string& session_id, const std::string& table, const O_Flds* keys,
                             O_Flds& set) {
  return Update_Table_Flds_Std(session_id, table, keys, "", set, nullptr, 0);
}

// There are no keys here, so a blank condition is refused and cannot become an update of the whole
// table.
int Update_Table_Where(const std::string& session_id, const std::string& table, O_Flds& set,
                       const std::string& condition) {
  return Update_Table_Flds_Std(session_id, table, nullptr, condition, set, nullptr, 0);
}

int Update_Table_Where_Top(const std::string& session_id, const std::string& table, O_Flds& set,
                           const std::string& condition, int n) {
  return Update_Table_Flds_Std(session_id, table, nullptr, condition, set, nullptr, n);
}

int Update_Table_Rec_By_Serial(const std::string& session_id, const std::string& table, O_Flds& set,
                               const std::string& serial) {
  // The temporary key list lives until the end of this full expression, which is after the update
  // has returned, so the bare pointer stays valid for the whole call.
  return update_statement(session_id, table, serial_key(serial).get(), "", set, nullptr, 0, true, true);
}

int Update_Table_Rec_By_Serial_Top1(const std::string& session_id, const std::string& table, O_Flds& set,
                                    const std::string& serial) {
  // The limit of one row becomes part of the statement's shape, so this and the unlimited form
  // above are different kept writes.
  return update_statement(session_id, table, serial_key(serial).get(), "", set, nullptr, 1, true, true);
}

// Any keys or condition may pick the row. As with the updates by serial, matching none returns
// kErr_No_Data and marks the session's write as failed.
int update_found_row(const std::string& session_id, const std::string& table, const O_Flds* keys,
                     const std::string& condition, O_Flds& set) {
  return update_statement(session_id, table, keys, condition, set, nullptr, 0, true, true);
}

int Update_Table_Info_Recs(const std::string& session_id, const O_Table_Info* entry, const O_Flds* keys,
                           O_Flds& set) {
  if (entry == nullptr) return kErr_No_Table;
  return Update_Table_By_Key_Flds(session_id, entry->Name(), keys, set);
}

int Update_Table_Info_Where(const std::string& session_id, const O_Table_Info* entry, O_Flds& set,
                            const std::string& condition) {
  if (entry == nullptr) return kErr_No_Table;
  return Update_Table_Where(session_id, entry->Name(), set, condition);
}

int Update_Table_Info_Rec_By_Serial(const std::string& session_id, const O_Table_Info* entry, O_Flds& set,
                                    const std::string& serial) {
  if (entry == nullptr) return kErr_No_Table;
  return Update_Table_Rec_By_Serial_Top1(session_id, entry->Name(), set, serial);
}

// ---------------------------------------------------------------------------
// Deletes

int Delete_Table_Flds(const std::string& session_id, const std::string& table, const O_Flds* keys,
                      const std::string& condition) {
  // The key lines are built before the test below because it asks whether they came out empty, not
  // whether a list was passed. Keys are written first and the condition after them, as in "
  // Where", the key lines, " And (SENT=0)"; with no keys the condition follows Where directly. The
  // affected rows are not asked for, so deleting nothing also returns 0.
  const std::string name = Trim_Text(table);
  if (const int rc = check_table(name); rc != 0) return rc;
  if (const int error_no = Get_Session_Error_No(session_id); error_no != 0) return error_no;
  Sql_Lines keyed = statement_key_lines(keys);
  const bool has_condition = !Is_Empty_Text(condition);
  // A delete with nothing to narrow it would empty the table. That is left to
  // `Delete_All_Table_Recs`, where the caller asks for it by name.
  if (!has_condition && keyed.lines.empty()) return kErr_Empty_Key;
  if (unbalanced_condition(condition)) return kErr_Sql_Exec;

  Sql_Lines stmt;
  stmt.lines.push_back(" Delete From &" + name);
  if (!keyed.lines.empty()) {
    stmt.lines.push_back(" Where");
    append(stmt, std::move(keyed));
    if (has_condition) stmt.lines.push_back(" And " + enclosed_condition(condition));
  } else {
    stmt.lines.push_back(" Where");
    stmt.lines.push_back(enclosed_condition(condition));
  }
  return run_statement(session_id, std::move(stmt), nullptr, true, nullptr);
}

int Delete_Table_Recs(const std::string& session_id, const std::string& table, const O_Flds* keys,
                      const std::string& condition) {
  return Delete_Table_Flds(session_id, table, keys, condition);
}

int Delete_Table_Where(const std::string& session_id, const std::string& table,
                       const std::string& condition) {
  return Delete_Table_Flds(session_id, table, nullptr, condition);
}

// Writes no Where, so every row goes. The table name and the state of the session are the only
// things tested before it runs.
int Delete_All_Table_Recs(const std::string& session_id, const std::string& table) {
  const std::string name = Trim_Text(table);
  if (const int rc = check_table(name); rc != 0) return rc;
  if (const int error_no = Get_Session_Error_No(session_id); error_no != 0) return error_no;
  Sql_Lines stmt;
  stmt.lines.push_back(" Delete From &" + name);
  return run_statement(session_id, std::move(stmt), nullptr, true, nullptr);
}

int Delete_Table_Info_Flds(const std::string& session_id, const O_Table_Info* entry, const O_Flds* keys,
                           const std::string& condition) {
  if (entry == nullptr) return kErr_No_Table;
  return Delete_Table_Flds(session_id, entry->Name(), keys, condition);
}

int Delete_Table_Info_Recs(const std::string& session_id, const O_Table_Info* entry, const O_Flds* keys,
                           const std::string& condition) {
  return Delete_Table_Info_Flds(session_id, entry, keys, condition);
}

int Delete_Table_Info_Where(const std::string& session_id, const O_Table_Info* entry,
                            const std::string& condition) {
  return Delete_Table_Info_Flds(session_id, entry, nullptr, condition);
}

int Delete_Rec_By_Serial(const std::string& session_id, const O_Table_Info* entry,
                         const std::string& serial) {
  // A blank serial means a record that has no row to delete, so it counts as success, and this is
  // tested even before the table entry.
  if (Is_Empty_Text(serial)) return 0;
  if (entry == nullptr) return kErr_No_Table;
  return Delete_Table_Flds(session_id, entry->Name(), serial_key(serial).get(), "");
}

int Delete_Table_Info_Lines(const std::string& session_id, const O_Table_Info* entry,
                            const TStringList* lines) {
  if (entry == nullptr) return kErr_No_Table;
  // Having no lines, or just blank ones, deletes nothing and returns 0. The test must come before
  // the text is built, because " Where" with nothing after it is not valid SQL.
  if (lines == nullptr || All_Lines_Empty(*lines) == kLogicTrue) return 0;
  if (const int error_no = Get_Session_Error_No(session_id); error_no != 0) return error_no;
  Sql_Lines stmt;
  stmt.lines.push_back(" Delete From &" + entry->Name());
  stmt.lines.push_back(" Where");
  // The lines follow Where just as they are, without parentheses or parameters, so together they
  // must form one complete condition.
  stmt.lines.insert(stmt.lines.end(), lines->begin(), lines->end());
  return run_statement(session_id, std::move(stmt), nullptr, true, nullptr);
}

int Delete_Table_Where_Lines(const std::string& session_id, const std::string& table,
                             const TStringList* lines) {
  if (const int rc = check_table(Trim_Text(table)); rc != 0) return rc;
  const O_Table_Info* entry = Get_Table_Info(session_id, table);
  if (entry == nullptr) return kErr_No_Table;
  return Delete_Table_Info_Lines(session_id, entry, lines);
}

int Delete_By_Value_List(const std::string& session_id, const std::string& table,
                         const std::string& fld_name, TStringList* values, const std::string& condition) {
  const std::string name = Trim_Text(table);
  const std::string field = Trim_Text(fld_name);
  // Missing arguments mean there is nothing to delete and return 0; a name that is present but is
  // not an identifier is an error further down.
  if (name.empty() || field.empty() || values == nullptr) return 0;
  // This works on the caller's own list, so the caller sees the trimmed values afterwards. The
  // list is tested for being empty after the trim, as an empty one would leave "Where ( )".
  Trim_Lines(values);
  if (values->empty()) return 0;
  if (const int rc = check_table(name); rc != 0) return rc;
  if (!is_statement_name(field)) return kErr_Sql_Exec;
  if (unbalanced_condition(condition)) return kErr_Sql_Exec;
  Sql_Lines stmt;
  stmt.lines.push_back("Delete From &" + name);
  // The OR terms share one pair of parentheses so that the condition applies to all of them.
  // Values 7 and 9 for CODE with the condition "SENT=0" give "Where (", "(CODE=:V_1)",
  // "OR(CODE=:V_2)", ")", "and (SENT=0)".
  stmt.lines.push_back("Where (");
  add_value_terms(stmt, field, *values, false);
  stmt.lines.push_back(")");
  if (!Is_Empty_Text(condition)) stmt.lines.push_back("and " + enclosed_condition(condition));
  return run_statement(session_id, std::move(stmt), nullptr, true, nullptr);
}

// The extra narrowing comes from key fields, not from a condition text, and the values are used as
// they are, without trimming. An empty value list returns 0 before anything else is looked at, so
// keys alone never delete rows here.
int Delete_Table_By_Value_List(const std::string& session_id, const std::string& table, const O_Flds* keys,
                               const std::string& fld_name, const TStringList& values) {
  if (values.empty()) return 0;
  if (const int error_no = Get_Session_Error_No(session_id); error_no != 0) return error_no;
  const std::string name = Trim_Text(table);
  const std::string field = Trim_Text(fld_name);
  if (const int rc = check_table(name); rc != 0) return rc;
  if (!is_statement_name(field)) return kErr_Sql_Exec;
  Sql_Lines stmt;
  stmt.lines.push_back("Delete From &" + name);
  stmt.lines.push_back("Where (");
  add_value_terms(stmt, field, values, false);
  stmt.lines.push_back(")");
  Sql_Lines key_lines = statement_key_lines(keys);
  // Key lines are added inside their own parentheses and joined with and, so they can only reduce
  // the rows the value list picks.
  if (!key_lines.lines.empty()) {
    stmt.lines.push_back("and (");
    append(stmt, std::move(key_lines));
    stmt.lines.push_back(")");
  }
  return run_statement(session_id, std::move(stmt), nullptr, true, nullptr);
}

// ---------------------------------------------------------------------------
// Value lists

int Update_Table_By_Value_List(const std::string& session_id, const std::string& table,
                               const std::string& key_fld, const TStringList& values, O_Flds& set,
                               const std::string& condition) {
  // No values means no rows to change, so the call succeeds without reading the other arguments.
  if (values.empty()) return 0;
  const std::string name = Trim_Text(table);
  if (const int rc = check_table(name); rc != 0) return rc;
  if (!is_statement_name(Trim_Text(key_fld))) return kErr_Sql_Exec;
  if (unbalanced_condition(condition)) return kErr_Sql_Exec;
  Sql_Lines stmt;
  stmt.lines.push_back("update &" + name);
  stmt.lines.push_back("set");
  // The set lines bring their own parameters, which therefore stand before those of the value
  // terms. No audit columns are added here, so a caller who wants them must put them in `set`.
  append(stmt, Flds2Update_Set_Lines(statement_driver(session_id), set));
  stmt.lines.push_back("where ");
  stmt.lines.push_back("(");
  add_value_terms(stmt, Trim_Text(key_fld), values, true);
  stmt.lines.push_back(")");
  if (!Is_Empty_Text(condition)) stmt.lines.push_back(" and " + enclosed_condition(condition));
  return run_statement(session_id, std::move(stmt), nullptr, true, nullptr);
}

int Set_Fld_By_Value_List(const std::string& session_id, const std::string& table,
                          const std::string& key_fld, const TStringList& values,
                          const std::string& fld_name, const std::string& value,
                          const std::string& condition) {
  const bool has_condition = !Is_Empty_Text(condition);
  // Either the value list or the condition is enough to pick rows. With neither, the statement
  // would change the whole table, so nothing is done and 0 is returned.
  if (values.empty() && !has_condition) return 0;
  const std::string name = Trim_Text(table);
  if (const int rc = check_table(name); rc != 0) return rc;
  if (!is_statement_name(Trim_Text(fld_name))) return kErr_Sql_Exec;
  // The key field is written only together with values, so it is checked only then and may be
  // blank when the condition alone picks the rows.
  if (!values.empty() && !is_statement_name(Trim_Text(key_fld))) return kErr_Sql_Exec;
  if (unbalanced_condition(condition)) return kErr_Sql_Exec;
  Sql_Lines stmt;
  stmt.lines.push_back("update &" + name);
  // The new value is a parameter too. Its name V_SET cannot meet those of the value terms, which
  // have a number after "V_". With field STATE, key CODE, values 7 and 9 and no condition, the
  // text is "update &T", "set  STATE=:V_SET", "where ", "(", "(CODE=:V_1)", "OR", "(CODE=:V_2)",
  // ")".
  stmt.lines.push_back("set  " + Trim_Text(fld_name) + "=:V_SET");
  Sql_Param set_value;
  set_value.name = "V_SET";
  set_value.value = value;
  stmt.params.push_back(std::move(set_value));
  stmt.lines.push_back("where ");
  if (has_condition) stmt.lines.push_back(enclosed_condition(condition));
  if (has_condition && !values.empty()) stmt.lines.push_back("and");
  if (!values.empty()) {
    stmt.lines.push_back("(");
    add_value_terms(stmt, Trim_Text(key_fld), values, true);
    stmt.lines.push_back(")");
  }
  return run_statement(session_id, std::move(stmt), nullptr, true, nullptr);
}

// ---------------------------------------------------------------------------
// The select builder

int Open_Table_Select(const std::string& session_id, const std::string& table, const std::string& condition,
                      const Sql_Lines* cond_lines, const std::string& columns, const std::string& order,
                      T_Logic descending, T_Logic first_row_only, O_Query& query) {
  const std::string name = Trim_Text(table);
  if (const int rc = check_table(name); rc != 0) return rc;
  // The condition lines are joined with line breaks before the test, because a parenthesis may
  // open on one line and close on another. The break also ends a "--" comment where it ends in the
  // statement.
  if (unbalanced_condition(condition) ||
      (cond_lines != nullptr && unbalanced_condition(Join_List_Text(cond_lines->lines, "\n"))))
    return kErr_Sql_Exec;
  // The caller's wish for one row counts only when the program's setting allows it, and TOP is
  // written only for a driver that takes it. Otherwise the select returns all matching rows, so
  // callers must not rely on there being just one.
  const bool first_only = first_row_only == kLogicTrue && Main_Data().query_select_top_one;
  const std::string cols = Is_Empty_Text(columns) ? std::string("A.*") : columns;

  // The access filter of the table's dictionary is the query's: it adds it
  // for the alias A of every select it prepares.
  Sql_Lines stmt;
  stmt.lines.push_back(first_only && driver_takes_top(statement_driver(session_id)) ? " Select Top 1 " + cols
                                                                           : " Select " + cols);
  // The alias A is fixed: the default column list "A.*" uses it, and conditions and columns from
  // the caller can refer to it.
  stmt.lines.push_back(" From &" + name + " A");
  bool where = false;
  // The parameters of the condition lines are taken over only together with the lines, so blank
  // lines bring no values for names the text does not hold.
  if (cond_lines != nullptr && All_Lines_Empty(cond_lines->lines) == kLogicFalse) {
    stmt.lines.push_back("where");
    stmt.lines.push_back("(");
    stmt.lines.insert(stmt.lines.end(), cond_lines->lines.begin(), cond_lines->lines.end());
    stmt.lines.push_back(")");
    stmt.params.insert(stmt.params.end(), cond_lines->params.begin(), cond_lines->params.end());
    where = true;
  }
  // Continues the Where with and when the condition lines have opened it, and opens it otherwise.
  if (!Is_Empty_Text(condition)) stmt.lines.push_back((where ? "and " : "where ") + enclosed_condition(condition));
  if (!Is_Empty_Text(order))
    stmt.lines.push_back("ORDER By " + (descending == kLogicTrue ? Descending_Order_Text(order) : order));

  const int rc = run_statement(session_id, std::move(stmt), nullptr, false, &query);
  if (rc != 0) return rc;
  // An empty result is reported as kErr_No_Data, but the query is not closed here. A failure of
  // the select itself has already returned its own code above.
  if (!query.Active() || (query.Bof() && query.Eof())) return kErr_No_Data;
  return 0;
}

std::string Add_And_Cond(const std::string& first, const std::string& second) {
  // An unbalanced part is handed back alone so that the builder it goes to will refuse it. Joining
  // it would hide the fault: "1=1) OR (1=1" between parentheses becomes "(1=1) OR (1=1)", which
  // balances and passes every row.
  if (unbalanced_condition(first)) return first;
  if (unbalanced_condition(second)) return second;
  // With one side blank the other comes back without added parentheses. With both present, "A=1 OR
  // B=2" and "C=3" give "(A=1 OR B=2) And (C=3)".
  if (Is_Empty_Text(second)) return first;
  if (Is_Empty_Text(first)) return second;
  return enclosed_condition(first) + " And " + enclosed_condition(second);
}

// Each field of an order list needs its own direction, since one Desc at the end would apply to
// the last field only. "NAME,CODE desc" becomes "NAME Desc,CODE desc": an item that already holds
// " DESC" in any case is kept as it is, and empty items between commas are dropped.
std::string Descending_Order_Text(const std::string& order) {
  std::string out;
  for (const std::string& item : Split_Delimited(order, ',')) {
    if (item.empty()) continue;
    if (!out.empty()) out += ",";
    out += item;
    if (Upper_Text(item).find(" DESC") == std::string::npos) out += " Desc";
  }
  return out;
}

}  // namespace vdo

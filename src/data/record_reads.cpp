// Record reads, increments and column upgrades over the select builder and
// the runner of the statement builders.
#include "data/record_reads.h"

#include <memory>
#include <string>
#include <utility>

#include "core/dialect.h"
#include "core/enums.h"
#include "core/err_log.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "data/session_trans.h"
#include "core/text.h"
#include "data/db_info.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "data/table_names.h"

namespace vdo {

namespace {

// The key lines, then "and" (when there are key lines) and the condition.
Sql_Lines keys_and_condition(const O_Flds* keys, const std::string& condition, const char* joiner) {
  // The joiner is added when both parts are there: one key line and a condition give three lines,
  // key, joiner, condition. With neither, the result is empty and sets no restriction. The key
  // values stay in the parameters of the same object, so lines and parameters travel together.
  Sql_Lines lines = statement_key_lines(keys);
  if (!Is_Empty_Text(condition)) {
    if (!lines.lines.empty()) lines.lines.push_back(joiner);
    lines.lines.push_back(enclosed_condition(condition));
  }
  return lines;
}

// Lets functions that return a value instead of a status accept a null entry: they go on with an
// empty table name. The static string outlives the call, so the returned reference stays valid.
const std::string& entry_name(const O_Table_Info* entry) {
  static const std::string none;
  return entry != nullptr ? entry->Name() : none;
}

// `Open_Table_Select_Ordered` with the first-row flag given: a caller that
// only wants the first row (or to know whether one exists) fetches one.
int open_ordered(const std::string& session_id, const std::string& table, const Sql_Lines* cond_lines,
                 const TStringList* order_lines, T_Logic descending, const std::string& condition,
                 O_Query* query, T_Logic first_row_only) {
  if (Is_Empty_Text(table)) return kErr_No_Table;
  Sql_Lines lines;
  // Works on a copy, since the condition is appended below and the caller's lines must stay as
  // they are.
  if (cond_lines != nullptr) lines = *cond_lines;
  if (!Is_Empty_Text(condition)) {
    if (!lines.lines.empty()) lines.lines.push_back(" And ");
    lines.lines.push_back(enclosed_condition(condition));
  }
  // The order lines carry their own commas, so a blank is enough to join them: "NO" and ",DATE"
  // become "NO ,DATE".
  const std::string order = order_lines != nullptr ? Join_List_Text(*order_lines, " ") : std::string();
  std::unique_ptr<O_Query> temporary;
  // A caller without a query can receive nothing but the status, so one row is enough, whatever
  // flag was passed. The temporary is declared outside this block because it must live until the
  // select below has returned.
  if (query == nullptr) {
    temporary = std::make_unique<O_Query>();
    query = temporary.get();
    first_row_only = kLogicTrue;
  }
  return Open_Table_Select(session_id, table, "", &lines, "", order, descending, first_row_only, *query);
}

// The key lines with the first "=" of the last one replaced by the operator.
Sql_Lines compare_lines(const O_Flds& keys, const std::string& compare_op) {
  // The leading keys stay equalities and the last one becomes the comparison: for the keys COMP
  // and NO with ">", the line for NO changes from "NO = value" to "NO > value". The parameters are
  // not touched. A last line without "=" is left as it is, and an empty key list gives no lines.
  Sql_Lines lines = Flds2Where_Lines("", keys, 0);
  if (!lines.lines.empty()) {
    std::string& last = lines.lines.back();
    if (const std::size_t eq = last.find('='); eq != std::string::npos) last.replace(eq, 1, compare_op);
  }
  return lines;
}

// The probe that reads a table's columns: at most one row where the driver
// has a row limit and the application asks for it.
TStringList probe_lines(const std::string& table_text, const std::string& driver) {
  // The callers read the column definitions, which come with the result even when it has no rows,
  // so the limit merely saves fetching rows. A driver with neither of the two forms below gets the
  // plain select.
  if (Main_Data().query_select_top_one) {
    if (driver_takes_top(driver)) return {"Select Top 1 * From " + table_text + " A"};
    // This form of row limit is a condition and not a word after Select, so it needs a Where line
    // of its own.
    if (Dialect_Of(driver).row_limit == Row_Limit_Form::rownum)
      return {"Select  * From " + table_text + " A", " Where ROWNUM <= 1 "};
  }
  return {"Select * From " + table_text + " A"};
}

}  // namespace

// ---------------------------------------------------------------------------
// First row into a field list

int Get_Table_Rec_By_Lines(const std::string& session_id, const std::string& table,
                           const std::string& columns, const std::string& order, T_Logic descending,
                           const Sql_Lines* cond_lines, O_Flds* result) {
  // The base of the single-record reads. The query is local and closes on return, so the row has
  // to be copied into the caller's list before that. The list is not emptied first, which lets a
  // caller collect fields from several reads; on a failed read it is not touched.
  O_Query query;
  const int rc =
      Open_Table_Select(session_id, table, "", cond_lines, columns, order, descending, kLogicTrue, query);
  // A null result is allowed and leaves the caller with the status alone.
  if (rc == 0 && result != nullptr) result->Add_Flds(*query.GetFlds());
  return rc;
}

// Merges keys and condition into one set of condition lines with bound key values, then reads the
// first row in the given order. The record readers below differ in how they supply the keys,
// columns, order and direction, and they end here.
int Get_Table_Rec_Ordered(const std::string& session_id, const std::string& table,
                          const std::string& columns, const std::string& order, T_Logic descending,
                          const O_Flds* keys, const std::string& condition, O_Flds* result) {
  const Sql_Lines lines = keys_and_condition(keys, condition, "and");
  return Get_Table_Rec_By_Lines(session_id, table, columns, order, descending, &lines, result);
}

// Asks for no order, so when several records match, the database decides which one comes first.
// Callers that need a definite record must pass keys that identify it or use one of the ordered
// reads.
int Get_Table_Rec(const std::string& session_id, const std::string& table, const O_Flds* keys,
                  O_Flds* result, const std::string& condition) {
  return Get_Table_Rec_Ordered(session_id, table, "", "", kLogicFalse, keys, condition, result);
}

int Get_Table_Rec_Cols(const std::string& session_id, const std::string& table, const O_Flds* keys,
                       O_Flds* result, const std::string& condition, const std::string& columns) {
  return Get_Table_Rec_Ordered(session_id, table, columns, "", kLogicFalse, keys, condition, result);
}

// The entry serves for its name alone, so a null one has to be refused before it is read. The
// other variants that take an entry and return a status do the same.
int Get_Table_Info_Rec(const std::string& session_id, const O_Table_Info* entry, const O_Flds* keys,
                       O_Flds* result, const std::string& condition) {
  if (entry == nullptr) return kErr_No_Table;
  return Get_Table_Rec(session_id, entry->Name(), keys, result, condition);
}

// Reads by the S_SERIAL column alone, with no further condition; the serial is passed as a text
// key.
int Get_Rec_By_Serial(const std::string& session_id, const O_Table_Info* entry, const std::string& serial,
                      O_Flds* result) {
  O_Flds keys;
  keys.Add_Text_Fld("S_SERIAL", serial);
  return Get_Table_Info_Rec(session_id, entry, &keys, result, "");
}

// Builds a key list from the two texts and keeps it until the read returns, because the callee
// receives a plain pointer and does not own the list. The other variants with key texts work the
// same way.
int Get_Table_Rec_By_Values(const std::string& session_id, const std::string& table,
                            const std::string& key_names, const std::string& key_values, O_Flds* result,
                            const std::string& condition) {
  const std::unique_ptr<O_Flds> keys = Values_Text2Flds(key_names, key_values);
  return Get_Table_Rec(session_id, table, keys.get(), result, condition);
}

int Get_Table_Info_Rec_By_Values(const std::string& session_id, const O_Table_Info* entry,
                                 const std::string& key_names, const std::string& key_values,
                                 O_Flds* result, const std::string& condition) {
  if (entry == nullptr) return kErr_No_Table;
  return Get_Table_Rec_By_Values(session_id, entry->Name(), key_names, key_values, result, condition);
}

int Get_Table_Rec_Cols_By_Values(const std::string& session_id, const std::string& table,
                                 const std::string& key_names, const std::string& key_values,
                                 O_Flds* result, const std::string& condition, const std::string& columns) {
  const std::unique_ptr<O_Flds> keys = Values_Text2Flds(key_names, key_values);
  return Get_Table_Rec_Cols(session_id, table, keys.get(), result, condition, columns);
}

int Get_Table_Info_Rec_Cols_By_Values(const std::string& session_id, const O_Table_Info* entry,
                                      const std::string& key_names, const std::string& key_values,
                                      O_Flds* result, const std::string& condition,
                                      const std::string& columns) {
  if (entry == nullptr) return kErr_No_Table;
  return Get_Table_Rec_Cols_By_Values(session_id, entry->Name(), key_names, key_values, result, condition,
                                      columns);
}

// Takes the first row in ascending order. Its counterpart below passes the same arguments and
// differs in the direction flag alone.
int Get_First_Table_Rec(const std::string& session_id, const std::string& table, const std::string& columns,
                        const O_Flds* keys, O_Flds* result, const std::string& order,
                        const std::string& condition) {
  return Get_Table_Rec_Ordered(session_id, table, columns, order, kLogicFalse, keys, condition, result);
}

// The last record is the first row of the descending order, so one row is fetched here too: for
// the order NO and the values 1, 2 and 3 it returns 3. With a blank order there is no column to
// define what "last" means, so callers should name one.
int Get_Last_Table_Rec(const std::string& session_id, const std::string& table, const std::string& columns,
                       const O_Flds* keys, O_Flds* result, const std::string& order,
                       const std::string& condition) {
  return Get_Table_Rec_Ordered(session_id, table, columns, order, kLogicTrue, keys, condition, result);
}

int Get_First_Rec_Cols_By_Values(const std::string& session_id, const std::string& table,
                                 const std::string& columns, const std::string& key_names,
                                 const std::string& key_values, O_Flds* result, const std::string& order,
                                 const std::string& condition) {
  const std::unique_ptr<O_Flds> keys = Values_Text2Flds(key_names, key_values);
  return Get_First_Table_Rec(session_id, table, columns, keys.get(), result, order, condition);
}

int Get_Last_Rec_Cols_By_Values(const std::string& session_id, const std::string& table,
                                const std::string& columns, const std::string& key_names,
                                const std::string& key_values, O_Flds* result, const std::string& order,
                                const std::string& condition) {
  const std::unique_ptr<O_Flds> keys = Values_Text2Flds(key_names, key_values);
  return Get_Last_Table_Rec(session_id, table, columns, keys.get(), result, order, condition);
}

// Passes an empty column list, which leaves the choice of columns to the select builder.
int Get_First_Rec_By_Values(const std::string& session_id, const std::string& table,
                            const std::string& key_names, const std::string& key_values, O_Flds* result,
                            const std::string& order, const std::string& condition) {
  return Get_First_Rec_Cols_By_Values(session_id, table, "", key_names, key_values, result, order, condition);
}

int Get_Last_Rec_By_Values(const std::string& session_id, const std::string& table,
                           const std::string& key_names, const std::string& key_values, O_Flds* result,
                           const std::string& order, const std::string& condition) {
  return Get_Last_Rec_Cols_By_Values(session_id, table, "", key_names, key_values, result, order, condition);
}

int Get_Table_Info_Last_Rec_By_Values(const std::string& session_id, const O_Table_Info* entry,
                                      const std::string& key_names, const std::string& key_values,
                                      O_Flds* result, const std::string& order,
                                      const std::string& condition) {
  if (entry == nullptr) return kErr_No_Table;
  return Get_Last_Rec_By_Values(session_id, entry->Name(), key_names, key_values, result, order, condition);
}

// Finds the first record that equals the leading keys and compares with the last one. With keys
// COMP 1 and NO 5 and the operator ">", records with NO 5, 7 and 9 in that company give 7. The
// order of the keys matters: the last one is the compared one.
int Get_Rec_By_Key_Compare(const std::string& session_id, const O_Table_Info* entry, const O_Flds& keys,
                           O_Flds* result, const std::string& compare_op, const std::string& condition,
                           const std::string& /*unused*/) {
  if (entry == nullptr) return kErr_No_Table;
  const Sql_Lines lines = compare_lines(keys, compare_op);
  // The sort runs over the same key columns, ascending whatever the operator is, and this decides
  // which of the matching rows is the first.
  const TStringList order = Flds2Col_Lines(keys);
  O_Query query;
  const int rc =
      open_ordered(session_id, entry->Name(), &lines, &order, kLogicFalse, condition, &query, kLogicTrue);
  if (rc == 0 && result != nullptr) result->Add_Flds(*query.GetFlds());
  return rc;
}

// ---------------------------------------------------------------------------
// One column of the first matching row

std::unique_ptr<O_Fld> Get_Table_Fld_Value(const std::string& session_id, const std::string& table,
                                           const std::string& key_names, const std::string& key_values,
                                           const std::string& column, const std::string& condition) {
  // The empty text field is the answer for a blank column and for a read with a status other than
  // 0. The function does not return null, which the wrappers below rely on when they read the
  // value straight from the result.
  std::unique_ptr<O_Fld> fld = O_Fld::Create("", IS_TEXT);
  if (Is_Empty_Text(column)) return fld;
  const std::unique_ptr<O_Flds> keys = Values_Text2Flds(key_names, key_values);
  O_Flds row;
  if (Get_Table_Rec_Ordered(session_id, table, column, "", kLogicFalse, keys.get(), condition, &row) == 0)
    fld->Assign(row.Fld_Is_Exist(column));
  return fld;
}

// A failed read gives "" just as an empty value does. A caller that must tell the two apart needs
// one of the reads that return a status.
std::string Get_Table_Fld_AsText(const std::string& session_id, const std::string& table,
                                 const std::string& key_names, const std::string& key_values,
                                 const std::string& column) {
  return Get_Table_Fld_Value(session_id, table, key_names, key_values, column, "")->AsText();
}

std::string Get_Table_Info_Fld_AsText(const std::string& session_id, const O_Table_Info* entry,
                                      const std::string& key_names, const std::string& key_values,
                                      const std::string& column) {
  return Get_Table_Fld_AsText(session_id, entry_name(entry), key_names, key_values, column);
}

// The conversion is done on the field read from the column; when the read failed it is applied to
// the empty text field instead.
long double Get_Table_Info_Fld_AsNum(const std::string& session_id, const O_Table_Info* entry,
                                     const std::string& key_names, const std::string& key_values,
                                     const std::string& column) {
  return Get_Table_Fld_Value(session_id, entry_name(entry), key_names, key_values, column, "")->AsNum();
}

std::string Get_Table_Info_Fld_AsDate(const std::string& session_id, const O_Table_Info* entry,
                                      const std::string& key_names, const std::string& key_values,
                                      const std::string& column) {
  return Get_Table_Fld_Value(session_id, entry_name(entry), key_names, key_values, column, "")->AsDate();
}

T_Logic Get_Table_Fld_AsLogic(const std::string& session_id, const std::string& table,
                              const std::string& key_names, const std::string& key_values,
                              const std::string& column) {
  return Get_Table_Fld_Value(session_id, table, key_names, key_values, column, "")->AsLogic();
}

// ---------------------------------------------------------------------------
// Opened results

int Open_Table_Select_Cols(const std::string& session_id, const std::string& table,
                           const std::string& columns, const std::string& condition,
                           const std::string& order, O_Query& query) {
  // The condition goes in as text here, without prepared lines or parameters, and the first-row
  // flag is off, so the whole result is opened.
  return Open_Table_Select(session_id, table, condition, nullptr, columns, order, kLogicFalse, kLogicFalse,
                           query);
}

int Open_Table_Info_Select(const std::string& session_id, const O_Table_Info* entry,
                           const std::string& columns, const std::string& condition,
                           const std::string& order, O_Query& query) {
  if (entry == nullptr) return kErr_No_Table;
  return Open_Table_Select_Cols(session_id, entry->Name(), columns, condition, order, query);
}

// The status of the open is dropped and the query is returned in either case, so the pointer is
// not null. After a failure the query is inactive and reads as empty; callers that care about the
// reason test Active or use the variant that returns the status.
std::unique_ptr<O_Query> Open_Table_Query(const std::string& session_id, const std::string& table,
                                          const std::string& condition, const std::string& order) {
  auto query = std::make_unique<O_Query>();
  Open_Table_Select_Cols(session_id, table, "*", condition, order, *query);
  return query;
}

std::unique_ptr<O_Query> Open_Table_Info_Query(const std::string& session_id, const O_Table_Info* entry,
                                               const std::string& condition, const std::string& order) {
  // A query that was not opened reads as empty, so the callers can loop over it without a special
  // case.
  if (entry == nullptr) return std::make_unique<O_Query>();
  return Open_Table_Query(session_id, entry->Name(), condition, order);
}

std::unique_ptr<O_Query> Open_Named_Table_Info_Query(const std::string& session_id,
                                                     const std::string& table,
                                                     const std::string& condition,
                                                     const std::string& order) {
  // A name that is not found arrives as a null entry and ends in the unopened query above.
  return Open_Table_Info_Query(session_id, Get_Table_Info(session_id, table), condition, order);
}

// With a null query the select still runs, in a temporary one limited to the first row, and the
// caller gets the status alone.
int Open_Table_Select_Ordered(const std::string& session_id, const std::string& table,
                              const Sql_Lines* cond_lines, const TStringList* order_lines,
                              T_Logic descending, const std::string& condition, O_Query* query) {
  return open_ordered(session_id, table, cond_lines, order_lines, descending, condition, query, kLogicFalse);
}

int Open_Table_Info_Select_Ordered(const std::string& session_id, const O_Table_Info* entry,
                                   const Sql_Lines* cond_lines, const TStringList* order_lines,
                                   T_Logic descending, const std::string& condition, O_Query* query) {
  if (entry == nullptr) return kErr_No_Table;
  return Open_Table_Select_Ordered(session_id, entry->Name(), cond_lines, order_lines, descending, condition,
                                   query);
}

int Open_Table_Select_By_Key_Flds(const std::string& session_id, const std::string& table,
                                  const O_Flds* keys, const O_Flds* order_flds, T_Logic descending,
                                  const std::string& condition, O_Query* query) {
  // A null list of order fields becomes an empty list, which joins to an empty order text, so the
  // select is opened without a sort.
  const Sql_Lines lines = statement_key_lines(keys);
  const TStringList order = order_flds != nullptr ? Flds2Col_Lines(*order_flds) : TStringList{};
  return Open_Table_Select_Ordered(session_id, table, &lines, &order, descending, condition, query);
}

int Open_Select_By_Key_Flds(const std::string& session_id, const O_Table_Info* entry, const O_Flds* keys,
                            const O_Flds* order_flds, T_Logic descending, const std::string& condition,
                            O_Query* query) {
  if (entry == nullptr) return kErr_No_Table;
  return Open_Table_Select_By_Key_Flds(session_id, entry->Name(), keys, order_flds, descending, condition,
                                       query);
}

// The last key is the compared one, as in the single-record read, but the sort comes from the
// separate order fields and the direction is the caller's choice. Without order fields the rows
// come unsorted.
int Open_Select_By_Key_Compare(const std::string& session_id, const O_Table_Info* entry,
                               const O_Flds& keys, const O_Flds* order_flds, T_Logic descending,
                               const std::string& compare_op, const std::string& condition,
                               O_Query* query) {
  if (entry == nullptr) return kErr_No_Table;
  const Sql_Lines lines = compare_lines(keys, compare_op);
  const TStringList order = order_flds != nullptr ? Flds2Col_Lines(*order_flds) : TStringList{};
  return Open_Table_Info_Select_Ordered(session_id, entry, &lines, &order, descending, condition, query);
}

TStringList Flds2Col_Lines(const O_Flds& flds) {
  TStringList lines;
  for (int i = 0; i < flds.count(); ++i) {
    const O_Fld* fld = flds.Get(i);
    if (fld == nullptr || Is_Empty_Text(fld->Name())) continue;
    // The comma depends on whether a line was already added and not on the index, so a skipped
    // first field leaves no stray comma: fields "", "no " and "date" give "NO" and ",DATE".
    lines.push_back((lines.empty() ? "" : ",") + Upper_Text(Trim_Text(fld->Name())));
  }
  return lines;
}

// Selects one column and sorts by the same one, so the values arrive in ascending order; repeated
// values are kept. They are appended to what the list already holds. A refused select and a select
// without rows both answer -1, so 0 means that at least one value was added.
int Load_Column_Values(const std::string& session_id, const std::string& table, const std::string& column,
                       const std::string& condition, TStringList& list) {
  O_Query query;
  if (Open_Table_Select(session_id, table, condition, nullptr, column, column, kLogicFalse, kLogicFalse,
                        query) != 0)
    return -1;
  int read = 0;
  for (; !query.Eof(); query.Next(), ++read) list.push_back(query.AsText(column));
  return read > 0 ? 0 : -1;
}

// The answer is a status and not a flag: callers take 0 as "exists" and every other value as
// "missing".
int Check_Table_Exist(const std::string& session_id, const std::string& table) {
  return Table_Info_Exist(session_id, table);
}

int Count_Table_Info_Recs(const std::string& session_id, const O_Table_Info* entry,
                          const std::string& condition) {
  // A missing table counts as 0 records, and so does a failed count below, so a 0 does not prove
  // that the table is there and empty.
  if (entry == nullptr || Check_Table_Info_Exist(session_id, entry) != 0) return 0;
  // The access filter of the table's dictionary is added by the query for
  // the alias A.
  TStringList lines = {" Select Count(*) as RECORDCOUNT From &" + entry->Name() + " A"};
  if (!Is_Empty_Text(condition)) lines.push_back(" Where " + enclosed_condition(condition));
  O_Flds row;
  if (Get_Sql_First_Rec(session_id, lines, nullptr, &row) != 0) return 0;
  // The name must match the column alias given in the select above.
  return row.get_int("RECORDCOUNT");
}

// ---------------------------------------------------------------------------
// Increments and single-column updates

int Update_Table_Fld_Op(const std::string& session_id, T_Update_State op, const std::string& table,
                        const O_Flds* keys, const std::string& condition, const O_Fld& fld,
                        long long* rows_affected) {
  // Cleared before the first possible return, so that a refused call does not leave the count of
  // an earlier one.
  if (rows_affected != nullptr) *rows_affected = 0;
  const std::string name = Trim_Text(table);
  if (name.empty()) return kErr_No_Table;
  // Once a write of the session has failed, later ones answer with its error and run nothing, so
  // the rest of a save cannot be stored beside the failed part.
  if (const int error_no = Get_Session_Error_No(session_id); error_no != 0) return error_no;
  // A null sign stands for plain replacement; both the form of the value and the Set line below
  // depend on it.
  const char* sign = nullptr;
  switch (op) {
    case usAdd: sign = " + "; break;
    case usSubtract: sign = " - "; break;
    case usMultiply: sign = " * "; break;
    case usDivid: sign = " / "; break;
    case usReplace: break;
    // An operation not listed here is refused before a statement is built; without this it would
    // have no sign and act as a replacement.
    default: return kErr_Empty_Key;
  }
  const std::string column_name = Upper_Text(Trim_Text(fld.Name()));
  Sql_Lines keyed = statement_key_lines(keys);
  const bool has_condition = !Is_Empty_Text(condition);
  // With neither key lines nor a condition the update would change every row of the table, so the
  // call is refused. The Where branches below rely on this check.
  if (column_name.empty() || (!has_condition && keyed.lines.empty())) return kErr_Empty_Key;

  const std::string column = Quote_MySQL_Name(statement_driver(session_id), column_name);
  Sql_Param value;
  // The name must match the ":V_VALUE" in the Set line.
  value.name = "V_VALUE";
  value.data_type = fld.Data_Type();
  // A number travels in its one text form, which every engine reads as a
  // number; a null number counts as 0.
  value.value = fld.Data_Type() == IS_NUMBER || sign != nullptr ? Num2Text(fld.AsNum()) : fld.AsText();
  Sql_Lines stmt;
  stmt.lines.push_back("Update &" + name);
  stmt.lines.push_back("Set ");
  // The database computes the new value from the stored one within a single statement, so there is
  // no gap between reading and writing in which another station's increment could be lost. A null
  // column counts as 0: adding 5 to a null QTY stores 5, where plain SQL arithmetic would leave it
  // null.
  stmt.lines.push_back(sign != nullptr ? column + " = " + Sql_Null_Case(column, "0") + sign + ":V_VALUE"
                                       : column + " = :V_VALUE");
  stmt.params.push_back(std::move(value));
  if (!keyed.lines.empty()) {
    stmt.lines.push_back("Where ");
    stmt.lines.insert(stmt.lines.end(), keyed.lines.begin(), keyed.lines.end());
    // The key parameters follow the value, in the order in which their names appear in the text.
    stmt.params.insert(stmt.params.end(), keyed.params.begin(), keyed.params.end());
    if (has_condition) stmt.lines.push_back("and " + enclosed_condition(condition));
  } else {
    // Reached without key lines, so the check above guarantees that the condition is not blank.
    stmt.lines.push_back("where " + enclosed_condition(condition));
  }
  return run_statement(session_id, std::move(stmt), nullptr, true, nullptr, rows_affected);
}

int Update_Fld_Op(const std::string& session_id, T_Update_State op, const std::string& table,
                  const O_Flds* keys, const O_Fld& fld, long long* rows_affected) {
  return Update_Table_Fld_Op(session_id, op, table, keys, "", fld, rows_affected);
}

int Update_Table_Info_Fld_Op(const std::string& session_id, T_Update_State op, const O_Table_Info* entry,
                             const O_Flds* keys, const O_Fld& fld, long long* rows_affected) {
  // Repeated here because a null entry returns before the inner function gets to clear the count.
  if (rows_affected != nullptr) *rows_affected = 0;
  if (entry == nullptr) return kErr_No_Table;
  return Update_Fld_Op(session_id, op, entry->Name(), keys, fld, rows_affected);
}

int Update_Fld_Op_By_Values(const std::string& session_id, T_Update_State op, const std::string& table,
                            const std::string& key_names, const std::string& key_values,
                            const std::string& column, long double value) {
  const std::unique_ptr<O_Flds> keys = Values_Text2Flds(key_names, key_values);
  // Wraps the value in a numeric field, so it takes the number form of the update even for a
  // replacement.
  const std::unique_ptr<O_Fld> fld = O_Fld::Create_Num(column, value);
  return Update_Fld_Op(session_id, op, table, keys.get(), *fld);
}

int Update_Table_Info_Fld_Op_By_Values(const std::string& session_id, T_Update_State op,
                                       const O_Table_Info* entry, const std::string& key_names,
                                       const std::string& key_values, const std::string& column,
                                       long double value) {
  if (entry == nullptr) return kErr_No_Table;
  return Update_Fld_Op_By_Values(session_id, op, entry->Name(), key_names, key_values, column, value);
}

// Replaces one column with a text in all records that match the keys. No condition is passed on,
// so key texts that yield no key lines end in kErr_Empty_Key and change nothing.
int Set_Table_Fld_Value(const std::string& session_id, const std::string& table,
                        const std::string& key_names, const std::string& key_values,
                        const std::string& column, const std::string& text) {
  const std::unique_ptr<O_Flds> keys = Values_Text2Flds(key_names, key_values);
  const std::unique_ptr<O_Fld> fld = O_Fld::Create_Text(column, text);
  return Update_Fld_Op(session_id, usReplace, table, keys.get(), *fld);
}

int Set_Table_Info_Fld_Value(const std::string& session_id, const O_Table_Info* entry,
                             const std::string& key_names, const std::string& key_values,
                             const std::string& column, const std::string& text) {
  if (entry == nullptr) return kErr_No_Table;
  return Set_Table_Fld_Value(session_id, entry->Name(), key_names, key_values, column, text);
}

// ---------------------------------------------------------------------------
// Columns and values of system tables

T_Logic Get_Table_Def_Flds(const std::string& physical_name, O_DB_Info* db_info, O_Flds* result) {
  // Takes the physical name and a fixed connection, so it also works for tables that have no table
  // info. The answer tells whether the probe could be run, and a null result list turns the call
  // into a plain check.
  if (db_info == nullptr || Is_Empty_Text(physical_name)) return kLogicFalse;
  O_Query query;
  const TStringList lines = probe_lines(physical_name, Norm_Driver_Text(db_info->Native_Driver_Name()));
  // Passing the connection is needed because a physical name holds no table macro from which the
  // query could find one.
  if (Run_Sql_Lines(db_info->Getsession_id(), lines, nullptr, nullptr, false, &query, db_info) != 0)
    return kLogicFalse;
  if (result != nullptr) {
    for (const Column_Info& column : query.FieldDefs()) {
      std::unique_ptr<O_Disp_Fld> fld = O_Disp_Fld::Create(column.name, Field_Type2Data_Type(column));
      fld->SetRequired(column.required ? kLogicTrue : kLogicFalse);
      fld->SetSize(column.size);
      // The list takes over the field, which is why it is filled in completely before this line.
      result->Add_Force(std::move(fld));
    }
  }
  return kLogicTrue;
}

T_Logic Get_Table_Info_Def_Flds(const std::string& session_id, const O_Table_Info* entry, O_Flds* result) {
  if (entry == nullptr || Check_Table_Info_Exist(session_id, entry) != 0) return kLogicFalse;
  // The list is emptied after the existence check: for a missing table it keeps its old content,
  // while for a connection that is not SQL it comes back empty.
  if (result != nullptr) result->clear_data();
  O_DB_Info* db = Get_Table_Info_DB_Info(session_id, entry);
  if (db == nullptr || db->Is_Sql() != kLogicTrue) return kLogicFalse;
  return Get_Table_Def_Flds(Table_Full_Name(session_id, entry), db, result);
}

// The list is both input and output: names found in the table are removed, and what remains are
// the missing columns. For an unknown table or a connection that is not SQL the answer is "1" with
// the list unchanged, so callers should read the names as missing when the answer is "0".
T_Logic All_Columns_Exist(const std::string& session_id, const O_Table_Info* entry, TStringList& names) {
  if (entry == nullptr || Check_Table_Info_Exist(session_id, entry) != 0) return kLogicTrue;
  O_DB_Info* db = Get_Table_Info_DB_Info(session_id, entry);
  if (db == nullptr || db->Is_Sql() != kLogicTrue) return kLogicTrue;
  O_Query query;
  const TStringList lines = probe_lines("&" + entry->Name(), Norm_Driver_Text(db->Native_Driver_Name()));
  // After a failed probe nothing is known about the columns: the answer is "0" and all names stay
  // in the list, just as if each were missing.
  if (Run_Sql_Lines(session_id, lines, nullptr, nullptr, false, &query, nullptr) != 0) return kLogicFalse;
  // Runs backwards because entries are erased on the way. With A, B and C wanted and B present, C
  // is checked, B is erased, and A still has index 0.
  for (int i = static_cast<int>(names.size()) - 1; i >= 0; --i) {
    const std::string wanted = Upper_Text(Trim_Text(names[i]));
    for (const Column_Info& column : query.FieldDefs()) {
      if (Upper_Text(column.name) == wanted) {
        names.erase(names.begin() + i);
        // The entry at this index is gone, so the search through the columns must end here.
        break;
      }
    }
  }
  return names.empty() ? kLogicTrue : kLogicFalse;
}

// Adds the columns of the definitions that the table lacks. It filters the definitions, asks the
// table which names are missing, turns those into column lines and runs one ALTER for all of them.
// A call with nothing to add returns 0 before the transaction check, so it may be repeated at any
// time, even inside a transaction.
int Alter_Table_Add_Columns(const std::string& session_id, const O_Table_Info* entry,
                            const TStringList* col_defs) {
  if (GetReplication(session_id) == kLogicTrue) return 0;
  if (entry == nullptr || col_defs == nullptr || col_defs->empty()) return kErr_No_Table;
  if (Check_Table_Info_Exist(session_id, entry) != 0) return kErr_No_Table;

  // The names of the definitions, and for each the first definition that
  // names it.
  TStringList names;
  // Runs parallel to the names: the definition of a name has the same index, so the two lists must
  // grow together.
  TStringList defs_of_names;
  for (const std::string& def : *col_defs) {
    const TStringList items = Split_By_Semicolon(def);
    // A definition needs at least a name and a type letter; shorter ones are skipped without a log
    // entry.
    if (items.size() < 2) continue;
    // Names come from layout files and the like: a name that is not a plain
    // identifier never reaches the statement.
    if (!Is_Identifier_Text(Trim_Text(items[0]))) {
      Write_Err_Log(session_id, "ALTER TABLE &" + entry->Name() + ": column \"" + Trim_Text(items[0]) +
                                    "\" not added: not a plain column name");
      continue;
    }
    // The first definition of a name wins, ignoring case: after "Qty;N;10" a later "QTY;C;5" is
    // dropped. Naming a column twice in one ALTER would make the database refuse the whole
    // statement.
    if (Index_Of_No_Case(Trim_Text(items[0]), names) >= 0) continue;
    names.push_back(Trim_Text(items[0]));
    defs_of_names.push_back(def);
  }
  // The check erases the names it finds, so it gets a copy; the original must keep its match with
  // the definitions.
  TStringList missing = names;
  if (All_Columns_Exist(session_id, entry, missing) == kLogicTrue) return 0;

  // Goes back from each missing name to its definition through the shared index.
  TStringList defs;
  for (const std::string& name : missing)
    if (const int index = Index_Of_No_Case(name, names); index >= 0) defs.push_back(defs_of_names[index]);
  const std::string driver = statement_driver(session_id);
  const TStringList columns = Get_Create_Table_Col_Lines(defs, driver);
  if (columns.empty()) return 0;

  // No schema statement inside the session's transaction: on MariaDB it
  // would commit the transaction halfway, and a later rollback would not
  // undo what came before. The columns are added by a later call made
  // outside a transaction. On engines whose schema statements commit, a
  // connection inside a transaction of its own is refused too.
  O_DB_Info* db = Get_Table_Info_DB_Info(session_id, entry);
  const std::string db_driver = db != nullptr ? Norm_Driver_Text(db->Native_Driver_Name()) : driver;
  // The first part stops a session transaction on any engine. The second looks at the connection
  // itself and applies when either the session's driver or the table's own driver commits on
  // schema statements.
  if (Session_In_Transaction(session_id) > 0 ||
      ((Dialect_Of(driver).ddl_commits || Dialect_Of(db_driver).ddl_commits) && db != nullptr &&
       db->In_Transaction())) {
    Write_Err_Log(session_id, "ALTER TABLE &" + entry->Name() + ": columns " + Join_List_Text(missing, ", ") +
                                  " not added inside a transaction");
    return kErr_Db_In_Progress;
  }

  // The column lines follow the ADD line in one statement, so all missing columns are added
  // together or refused together where the engine treats the statement as a unit.
  TStringList lines = {"ALTER Table &" + entry->Name(), "ADD  "};
  lines.insert(lines.end(), columns.begin(), columns.end());
  const int rc = Exec_Sql_Lines(session_id, lines, nullptr);
  // Another station may have added the same columns a moment earlier.
  if (rc != 0 && All_Columns_Exist(session_id, entry, missing) == kLogicTrue) return 0;
  return rc;
}

// Chooses between one ALTER for all columns and one per column, as the dialect of the session's
// driver demands. A null or empty list goes straight to the single call, which has the status for
// it.
int Add_Missing_Columns(const std::string& session_id, const O_Table_Info* entry,
                        const TStringList* col_defs) {
  const std::string driver = statement_driver(session_id);
  const bool one_per_statement = Dialect_Of(driver).add_column_per_statement;
  if (!one_per_statement || col_defs == nullptr || col_defs->empty())
    return Alter_Table_Add_Columns(session_id, entry, col_defs);
  int result = 0;
  for (const std::string& def : *col_defs) {
    const TStringList one = {def};
    // Each call probes the table again, so a name that occurs twice in the list is found present
    // the second time.
    const int rc = Alter_Table_Add_Columns(session_id, entry, &one);
    // Keeps the first failure but goes on, so one refused column does not hold back the others:
    // the statuses 0, -5 and -7 give -5.
    if (result == 0) result = rc;
  }
  return result;
}

int Add_Missing_Columns_Named(const std::string& session_id, const std::string& table,
                              const TStringList* col_defs) {
  // The lookup is by name within the session, and an unknown table is refused here before a driver
  // is asked for.
  const O_Table_Info* entry = Get_Table_Info(session_id, table);
  if (entry == nullptr) return kErr_No_Table;
  return Add_Missing_Columns(session_id, entry, col_defs);
}

int Add_Table_Column(const std::string& session_id, const O_Table_Info* entry, const std::string& column,
                     T_Data_Type data_type, int size) {
  if (entry == nullptr) return kErr_No_Table;
  // Builds one definition in the form name;letter;size, the same text that the upgrade list below
  // uses. The column name is checked as an identifier further down, so a bad one is logged and not
  // added.
  const TStringList defs = {column + ";" + Data_Type2Letter(data_type) + ";" + Num2Text(size)};
  return Add_Missing_Columns_Named(session_id, entry->Name(), &defs);
}

// Brings older system tables up to the columns the program expects. Columns that exist are not
// added again, so it can run at each start. A column that could not be added, for example because
// a transaction was open, is tried again by the next call.
int Upgrade_System_Tables(const std::string& session_id) {
  // Each entry names a table and its column definitions. A table may be listed more than once, as
  // S_CTRL_ATTR_TBL is: its entries are probed and altered separately.
  static const std::pair<const char*, TStringList> kUpgrades[] = {
      {"S_CLOSE_USER_DICT_TBL", {"APPROVE_TYPE;C;20"}},
      {"S_Config_Tbl", {"S_SERIAL;C;50", "VALID_VERSION;C;30"}},
      {"S_BAREED_TBL",
       {"LAST_TIME;C;15", "LOAD_DATE;C;15", "LOAD_TIME;C;15", "SUBJECT_DICT_ID;C;100", "SUBJECT_DICT_VAL;C;100",
        "GRP_DICT_ID;C;100", "GRP_DICT_VAL;C;100"}},
      {"S_LOC_TBL", {"PATH_CODE;C;50", "PATH_ORDER;N;50"}},
      {"S_CTRL_ATTR_TBL", {"CTRL_PROP;M"}},
      {"S_DICT_TBL", {"S_PARAM;M"}},
      {"S_CAPTION_TEXT_TBL", {"TEXTS;M;100"}},
      {"S_FORM_ATTR_TBL", {"S_PARAM;M"}},
      {"S_CTRL_ATTR_TBL", {"S_PARAM;M"}},
  };
  // The statuses are dropped on purpose of the loop: a table that does not exist in this
  // installation answers kErr_No_Table and must not keep the remaining ones from being upgraded.
  for (const auto& [table, defs] : kUpgrades) Add_Missing_Columns_Named(session_id, table, &defs);
  return 0;
}

// Looks up the POSTED value of one dictionary record in S_VALUES_TBL. It answers -1 without a read
// when the session's replication flag is "0" or the table is missing. The result is written when
// the status is 0 and otherwise keeps the caller's value, so it should be set before the call.
int Get_Dict_Value_Posted(const std::string& session_id, const std::string& dict_id,
                          const std::string& rec_code, T_Logic& result) {
  if (GetReplication(session_id) == kLogicFalse) return -1;
  if (Check_Table_Exist(session_id, "S_VALUES_TBL") != 0) return -1;
  // The four keys together pick one value: company, dictionary, record code and field name.
  // Leaving one out could return the value of another record or field.
  O_Flds keys;
  keys.Add_Text_Fld("COMP_NO", Get_Session_Comp_Id(session_id));
  keys.Add_Text_Fld("DICT_ID", dict_id);
  keys.Add_Text_Fld("DICT_VAL", rec_code);
  keys.Add_Text_Fld("FLD_NAME", "POSTED");
  O_Flds row;
  const int rc = Get_Table_Rec(session_id, "S_VALUES_TBL", &keys, &row, "");
  if (rc == 0) result = row.Name_AsLogic("FLD_VAL");
  return rc;
}

}  // namespace vdo

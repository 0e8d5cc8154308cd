// The schema registry, the declarations of the system tables, and the
// statements that create and upgrade tables.
#include "data/schema.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>

#include "core/dialect.h"
#include "core/obj_list.h"
#include "core/text.h"
#include "data/db/connection.h"
#include "data/db_info.h"
#include "data/dict.h"
#include "data/table_info.h"
#include "data/table_names.h"

namespace vdo {
namespace {

// ---- Declarations of the system tables
//
// One entry per table, with the columns the framework reads and writes.
// Tables that share one physical table (S_USER_TBL and S_GRP_TBL,
// S_USER_PERM_TBL and S_GRP_PERM_TBL, ...) are declared under one of their
// names. Audit columns and S_SERIAL are added to every table.

constexpr int kId = 50;      // user, group, site and other record ids
constexpr int kName = 100;   // dictionary ids, screen and control names, display names
constexpr int kCode = 100;   // record codes

std::vector<Table_Schema> system_declarations() {
  std::vector<Table_Schema> d;

  // The catalogue's run-time entries.
  d.push_back({"S_SYS_TABLE_TBL",
               {Text_Col("TABLE_INFO_NAME", kName), Text_Col("DB_TYPE", 2), Text_Col("TABLE_ID", 20),
                Text_Col("DICT_ID", kName), Logic_Col("IS_VISIBLE"), Logic_Col("IS_CONSOLID"),
                Text_Col("ANAME", kName), Text_Col("LNAME", kName), Text_Col("DATA_SRVR", kName),
                Text_Col("DATA_DB", 255), Text_Col("DATA_DRVR", kName), Text_Col("DATA_USER", kId),
                Text_Col("DATA_PASS", kId)},
               {"TABLE_INFO_NAME"}});

  // Dictionary rows, per company and for the whole system.
  std::vector<Schema_Column> dict = {
      Text_Col("DICT_ID", kName),    Text_Col("OBJ_ANAME", kName),  Text_Col("OBJ_LNAME", kName),
      Text_Col("ACAPTION", kName),   Text_Col("LCAPTION", kName),   Text_Col("CTRL_TYPE", 2),
      Text_Col("MASTER_TBL", kName), Text_Col("MAIN_DICT", kName),  Text_Col("AUTO_TYPE", 2),
      Num_Col("AUTO_NUM"),           Text_Col("AUTO_PRE", 20),      Text_Col("AUTO_POST", 20),
      Num_Col("START_NUM"),          Logic_Col("PAD_ZERO"),         Text_Col("DB_TYPE", 2),
      Logic_Col("HAS_FATHER"),       Text_Col("SEPARATOR", 5),      Text_Col("AFLD_NAME", 255),
      Text_Col("LFLD_NAME", 255),    Text_Col("TRANS_TBLS", kName), Text_Col("DATA_TYPE", 1),
      Text_Col("CTRL_MODE", 2),      Text_Col("INIT_VALID", kName), Text_Col("SEARCH_ID", kName),
      Text_Col("FORM_ID", kName),    Logic_Col("VISIBLE"),          Num_Col("MAX_WIDTH"),
      Num_Col("WIDTH"),              Num_Col("DECIMALS"),           Text_Col("EDIT_MASK", 50),
      Text_Col("STATUS", 1),         Memo_Col("S_PARAM"),           Text_Col("SHOW_MASK", kName)};
  for (int n = 1; n <= 9; ++n) {
    dict.push_back(Text_Col("DICT_LEVEL" + std::to_string(n), kName));
    dict.push_back(Num_Col("LEVEL" + std::to_string(n)));
  }
  d.push_back({"S_DICT_TBL", dict, {"COMP_ID", "DICT_ID"}});
  std::vector<Schema_Column> sys_dict = dict;
  sys_dict.push_back(Text_Col("NAME_AFLD_NAME", kName));
  sys_dict.push_back(Text_Col("NAME_LFLD_NAME", kName));
  sys_dict.push_back(Logic_Col("IS_DISTRIBUTE"));
  d.push_back({"S_SYS_DICT_TBL", sys_dict, {"DICT_ID"}});

  // Segment rows of segmented dictionaries (shared with the extra-data set-up).
  d.push_back({"S_EXTRA_DATA_CONFIG_TBL",
               {Text_Col("DICT_ID", kName), Text_Col("RELATED_DICT", kName), Text_Col("SHOW_TYPE", 10),
                Logic_Col("AUTO_SERIAL"), Logic_Col("OBJ_ADD"), Logic_Col("OBJ_SEGMENT"), Num_Col("COUNTER"),
                Num_Col("CONT_SIZE")},
               {"MODULE_ID", "COMP_ID", "DICT_ID", "RELATED_DICT"}});

  // Users, access rows and permissions.
  d.push_back({"S_USER_TBL", {Text_Col("USER_ID", kId)}, {"USER_ID"}});
  d.push_back({"S_USER_GRP_TBL", {Text_Col("GROUP_ID", kId)}, {"COMP_ID", "USER_ID"}});
  d.push_back({"S_USER_ACCESS_TBL", {Text_Col("DICT_ID", kName), Text_Col("ID_CODE", kCode), Num_Col("ACCESS_TYPE")},
               {"COMP_ID", "USER_ID", "DICT_ID"}});
  d.push_back({"S_DICT_PERM_TBL", {Text_Col("DICT_ID", kName), Text_Col("ACCESSPERM", 20)},
               {"COMP_ID", "USER_ID", "DICT_ID"}});
  d.push_back({"S_USER_PERM_TBL", {Text_Col("OBJ_TYPE", 2)}, {"OBJ_TYPE", "USER_ID", "COMP_ID", "MODULE_ID"}});
  d.push_back({"S_USER_SITE_TBL", {Text_Col("OBJ_TYPE", 2), Num_Col("VIEW_TYPE")},
               {"USER_ID", "COMP_ID", "OBJ_TYPE"}});

  // Screens and controls. A control's overrides (captions, mode, default,
  // print order, width, saving flags) per company, screen and user ("NO":
  // all users); CHANGED "1" rows are in force.
  d.push_back({"S_CTRL_ATTR_TBL",
               {Text_Col("FORM_NAME", kName), Text_Col("CTRL_NAME", kName), Logic_Col("CHANGED"),
                Memo_Col("CTRL_PROP"), Memo_Col("S_PARAM"), Text_Col("CTRL_ACAPTION", kName),
                Text_Col("CTRL_LCAPTION", kName), Text_Col("CTRL_MODE", 2), Text_Col("DEFAULT_VALUE", 255),
                Logic_Col("FORCE_DEFAULT"), Num_Col("PRN_ORDER"), Num_Col("CTRL_WIDTH"), Logic_Col("SAVE2DICT_TRANS")},
               {"COMP_ID", "FORM_NAME", "USER_ID", "CTRL_NAME"}});
  // Printing after a save and the transaction log of a screen, per company,
  // screen and user ("NO": all users) or machine (REC_OWNER "1").
  d.push_back({"S_FORM_ATTR_TBL",
               {Text_Col("FORM_NAME", kName), Memo_Col("S_PARAM"), Text_Col("REC_OWNER", 1), Logic_Col("PRN_ADD"),
                Logic_Col("PRN_MOD"), Logic_Col("CONFIRM_PRINT"), Text_Col("DEFAULT_PRINTER", 255)},
               {"COMP_ID", "FORM_NAME"}});
  // Control security: one action choice of a control of a screen or grid
  // for a user ("U") or a group ("G").
  d.push_back({"S_FORM_CTRL_SECURITY_TBL",
               {Text_Col("FORM_NAME", kName), Text_Col("CTRL_NAME", kName), Text_Col("COMP_NO", 10),
                Text_Col("USER_NO", kId), Text_Col("OBJ_TYPE", 2), Text_Col("ACTION_ID", kName),
                Text_Col("ACTION_CHOICE", 2), Num_Col("CTRL_CLASS_TYPE"), Text_Col("MENU_ID", kName)},
               {"COMP_NO", "FORM_NAME", "USER_NO", "OBJ_TYPE"}});
  // One saved report run per row, numbered per company (the output window
  // writes them; the saved-report screens read them).
  d.push_back({"S_SAVED_REPORTS",
               {Text_Col("REPORT_ID", kId), Text_Col("REP_ANAME", kName), Text_Col("REP_LNAME", kName),
                Text_Col("USER_ID", kId), Date_Col("REP_DATE"), Text_Col("REP_TIME", 8), Text_Col("REP_FILE", 10)},
               {"COMP_ID", "REPORT_ID"}});
  // Codes in use by a screen of a running program instance.
  d.push_back({"S_CONCURENCY_TBL",
               {Text_Col("DICT_ID", kName), Text_Col("FORM_ID", kName), Text_Col("DICT_VALUE", kCode),
                Text_Col("INSTANCEID", kName)},
               {"COMP_ID", "DICT_ID", "DICT_VALUE"}});
  d.push_back({"S_FORM_VALUES_TBL",
               {Text_Col("FORM_NAME", kName), Text_Col("COMP_NO", 10), Text_Col("KEY_VAL", 255),
                Text_Col("GRID_NAME", kName), Text_Col("ROW_NO", 10), Text_Col("CTRL_NAME", kName),
                Memo_Col("CTRL_AVAL"), Memo_Col("CTRL_LVAL"), Text_Col("REC_OWNER", 1), Text_Col("REC_ORDER", 10)},
               {"COMP_ID", "FORM_NAME"},
               false,
               // Saves delete and read one save id's rows by these three: the
               // delete then locks only those rows, not every row it would
               // scan (rows other stations' saves hold until they commit).
               {{{"COMP_NO", "FORM_NAME", "KEY_VAL"}}}});
  // The field catalogue of a dictionary's screen: one row per field.
  d.push_back({"S_DICT_TABLE_FIELDS_TBL",
               {Text_Col("FORM_NAME", kName), Text_Col("DICT_ID", kName), Text_Col("CTRL_NAME", kName),
                Text_Col("AFLD_NAME", kName), Text_Col("LFLD_NAME", kName), Text_Col("GRID_ALIAS", kName),
                Text_Col("TABLE_NAME", kName), Text_Col("SRC_MODULE_ID", 10), Text_Col("S_APPROVED", kName),
                Text_Col("MASTER_DICT_ID", kName), Text_Col("DATA_TYPE", 2), Text_Col("CTRL_MODE", 40),
                Num_Col("WIDTH"), Text_Col("ANAME", kName), Text_Col("LNAME", kName)},
               {"MODULE_ID", "FORM_NAME", "DICT_ID"}});

  // Values, close levels, captions, mail.
  d.push_back({"S_VALUES_TBL",
               {Text_Col("COMP_NO", 10), Text_Col("DICT_ID", kName), Text_Col("DICT_VAL", kCode),
                Text_Col("FLD_NAME", kName), Text_Col("FLD_VAL", 255)},
               {"COMP_NO", "DICT_ID", "DICT_VAL", "FLD_NAME"}});
  d.push_back({"S_CLOSE_USER_DICT_TBL",
               {Text_Col("OWNER_MODULE_ID", 10), Text_Col("OWNER_COMP_ID", 10), Text_Col("OWNER_USER_ID", kId),
                Text_Col("DICT_ID", kName), Num_Col("CLOSE_LEVEL"), Text_Col("APPROVE_TYPE", 20)},
               {"DICT_ID"}});
  d.push_back({"S_CLOSE_GRP_DICT_TBL", {Text_Col("DICT_ID", kName), Num_Col("CLOSE_LEVEL")}, {"DICT_ID"}});
  d.push_back({"S_CAPTION_TEXT_TBL", {Memo_Col("TEXTS")}, {}});
  d.push_back({"S_BAREED_TBL",
               {Text_Col("LAST_TIME", 15), Text_Col("LOAD_DATE", 15), Text_Col("LOAD_TIME", 15),
                Text_Col("SUBJECT_DICT_ID", kName), Text_Col("SUBJECT_DICT_VAL", kName),
                Text_Col("GRP_DICT_ID", kName), Text_Col("GRP_DICT_VAL", kName)},
               {}});

  // Configuration of the system database and data locations of the local one.
  d.push_back({"S_CONFIG_TBL", {Text_Col("VALID_VERSION", 30)}, {"MODULE_ID"}});
  d.push_back({"S_LOC_TBL", {Text_Col("PATH_CODE", 50), Num_Col("PATH_ORDER"), Text_Col("PATH_PASS", kId)},
               {"PATH_CODE"}});
  // The icon menu groups of the main window, per module, company and user
  // ("NO": every user).
  d.push_back({"S_MENU_GROUP_TBL",
               {Text_Col("COMP_ID", 10), Text_Col("USER_NO", kId), Text_Col("GROUP_ID", kId),
                Text_Col("MENU_ID", kName), Text_Col("ANAME", kName), Text_Col("LNAME", kName)},
               {"MODULE_ID", "COMP_ID", "USER_NO", "GROUP_ID"}});
  // User-defined coded lists: the types, and the codes of every type in one
  // shared table.
  d.push_back({"S_DICT_TYPE_TBL",
               {Text_Col("COMP_ID", 10), Text_Col("DICT_TYPE_ID", 20), Text_Col("ANAME", kName),
                Text_Col("LNAME", kName), Logic_Col("IS_DICT"), Text_Col("DICT_ID", kName),
                Text_Col("DATA_TYPE", 1), Num_Col("DATA_SIZE"), Date_Col("ADD_DATE"), Text_Col("ADD_TIME", 12)},
               {"COMP_ID", "DICT_TYPE_ID"}});
  // The user's own columns of search screens (REP_TABLE_NAME "SEARCH_GRID")
  // and of reports.
  d.push_back({"S_REP_USER_COL_TBL",
               {Text_Col("FORM_NAME", kName), Text_Col("REP_TABLE_NAME", kName), Text_Col("FLD_NAMES", 255),
                Text_Col("CAPTION_ID", kName), Text_Col("ACAPTION", kName), Text_Col("LCAPTION", kName),
                Num_Col("COL_WIDTH"), Num_Col("COL_ORDER"), Num_Col("COL_DEC"), Text_Col("COL_DATA_TYPE", 2),
                Logic_Col("EXP_RESULT")},
               {"COMP_ID", "FORM_NAME"}});
  // Data-collection codes.
  d.push_back({"S_DATA_COLLECT_TBL",
               {Text_Col("S_DATA_COLLECT", kCode), Text_Col("ANAME", kName), Text_Col("LNAME", kName)},
               {"S_DATA_COLLECT"}});
  // Scheduled background runs: a saved screen run at a time of day by the
  // monitor of its module (MODULE_ID).
  d.push_back({"S_BACKGROUND_PROCESS_TBL",
               {Text_Col("S_BACKGROUND_PROCESS", kCode), Text_Col("ANAME", kName), Text_Col("LNAME", kName),
                Date_Col("PROCESS_DATE"), Text_Col("PROCESS_TIME", 8), Text_Col("FORM_NAME", kName),
                Text_Col("MACHINE_NAME", kName)},
               {"S_BACKGROUND_PROCESS"},
               true,
               // The monitor reads the rows of its module still ahead today.
               {{{"MODULE_ID", "PROCESS_DATE", "PROCESS_TIME"}}}});
  // Pictures of dictionary records, by company, dictionary, record key and
  // image number ("0001" for the first).
  d.push_back({"S_DICT_IMAGE_TBL",
               {Text_Col("COMP_ID", 10), Text_Col("DICT_ID", kName), Text_Col("DICT_VAL", kCode),
                Text_Col("COUNTER", 4), Blob_Col("DICT_IMAGE"), Text_Col("IMAGE_TYPE", 10)},
               {"COMP_ID", "DICT_ID", "DICT_VAL", "COUNTER"},
               true});
  d.push_back({"S_DICT_VAL_TBL",
               {Text_Col("COMP_ID", 10), Text_Col("DICT_TYPE_ID", 20), Text_Col("DICT_VAL_ID", kCode),
                Text_Col("ANAME", kName), Text_Col("LNAME", kName), Logic_Col("HELD"), Logic_Col("DETAILED"),
                Num_Col("ID_LEVEL")},
               {"COMP_ID", "DICT_TYPE_ID", "DICT_VAL_ID"}});
  return d;
}

// The columns every table carries after its declared ones.
const std::vector<Schema_Column>& audit_columns() {
  static const std::vector<Schema_Column> columns = {
      Text_Col("MODULE_ID", 10), Text_Col("COMP_ID", 10),  Date_Col("LAST_DATE"),
      Text_Col("USER_ID", kId),  Text_Col("LAST_USER", kId), Logic_Col("SENT"),
      Text_Col("ADD_TIME", 12),  Date_Col("ADD_DATE"),     Text_Col("SITE_ID", 20),
      Text_Col("S_ACC_ID", 20)};
  return columns;
}

const Schema_Column kSerial = Text_Col("S_SERIAL", 50);

std::vector<Table_Schema>& registry() {
  static std::vector<Table_Schema> schemas = system_declarations();
  return schemas;
}

bool same_name(const std::string& a, const std::string& b) { return compare_no_case(a, b) == 0; }

bool has_column(const std::vector<Schema_Column>& columns, const std::string& name) {
  return std::any_of(columns.begin(), columns.end(),
                     [&](const Schema_Column& c) { return same_name(c.name, name); });
}

std::string quoted(const std::string& name) { return "`" + name + "`"; }

// The engine a connection runs on; empty for one without schema support.
std::string schema_driver(const Db_Connection& db) {
  const std::string& driver = db.params().driver;
  return Dialect_Named(driver).backend != Db_Backend::none ? driver : std::string();
}

// Whether the driver runs on the MariaDB server, whose tables name their
// engine, character set and collation.
bool on_mariadb(const std::string& driver) { return Dialect_Named(driver).backend == Db_Backend::mariadb; }

// The collation of MariaDB tables and their text columns: bytes compared
// as they are, trailing blanks included (NO PAD), as SQLite compares texts,
// so that a keyed read, a duplicate check and MAX(code) answer alike on
// both engines.
constexpr const char* kMariadb_Collation = "cp1256_nopad_bin";

std::string column_definition(const Schema_Column& column, const std::string& driver) {
  std::string text = quoted(column.name) + " " + Schema_Column_Type(column, driver);
  const bool number = column.type == IS_NUMBER;
  if (on_mariadb(driver) && !number && column.type != IS_IMAGE)
    text += std::string(" CHARACTER SET cp1256 COLLATE ") + kMariadb_Collation;
  if (column.required) text += number ? " NOT NULL DEFAULT 0" : " NOT NULL DEFAULT ''";
  return text;
}

// Runs one schema statement and records it; false when refused.
bool run(Db_Connection& db, const std::string& sql, std::vector<std::string>* ran) {
  if (ran) ran->push_back(sql);
  return db.execute(Sql_Statement(sql));
}

// Whether the table exists (names compared ignoring case: a MariaDB server
// keeps them in lower case), in `listed` when given (the connection's list
// read once for a whole schema run), else in the list read now; `ok` false
// when that list cannot be read.
bool table_exists(Db_Connection& db, const std::string& physical_name, const std::vector<std::string>* listed,
                  bool& ok) {
  std::vector<std::string> read;
  ok = listed != nullptr || db.table_names(read);
  const std::vector<std::string>& names = listed != nullptr ? *listed : read;
  return ok && std::any_of(names.begin(), names.end(),
                           [&](const std::string& n) { return same_name(n, physical_name); });
}

// The names of the table's columns: those of an empty select. False when
// the select is refused.
bool column_names(Db_Connection& db, const std::string& quoted_table, std::vector<std::string>& names) {
  names.clear();
  Db_Result probe;
  if (!db.select(Sql_Statement("SELECT * FROM " + quoted_table + " WHERE 1 = 0"), probe)) return false;
  for (const Column_Info& c : probe.columns()) names.push_back(c.name);
  return true;
}

bool has_name(const std::vector<std::string>& names, const std::string& name) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return same_name(n, name); });
}

bool same_columns(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same_name);
}

// Whether every column is declared in the list.
bool declares_all(const std::vector<Schema_Column>& columns, const std::vector<std::string>& names) {
  return std::all_of(names.begin(), names.end(), [&](const std::string& n) { return has_column(columns, n); });
}

// Adds the index unless one of the same columns and kind is there.
void add_index(std::vector<Schema_Index>& indexes, const Schema_Index& index) {
  const bool present = std::any_of(indexes.begin(), indexes.end(), [&](const Schema_Index& i) {
    return i.unique == index.unique && same_columns(i.columns, index.columns);
  });
  if (!present) indexes.push_back(index);
}

// An index of a table by the name it is made under.
struct Named_Index {
  std::string name;
  std::vector<std::string> columns;
  bool unique = false;
};

std::string quoted_list(const std::vector<std::string>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) list += (i ? ", " : "") + quoted(names[i]);
  return list;
}

// The statement that makes an index apart; made to succeed when another
// station made it a moment earlier.
std::string index_statement(const std::string& physical_name, const Named_Index& index) {
  return std::string(index.unique ? "CREATE UNIQUE INDEX" : "CREATE INDEX") + " IF NOT EXISTS " + quoted(index.name) +
         " ON " + quoted(physical_name) + " (" + quoted_list(index.columns) + ")";
}

int apply_table_schema(Db_Connection& db, const std::string& physical_name,
                       const std::vector<Schema_Column>& columns, const std::vector<std::string>& key,
                       std::vector<std::string>* ran, bool unique_key, const std::vector<Schema_Index>& indexes,
                       std::vector<std::string>* tables);
int apply_table_statements(Db_Connection& db, const std::string& driver, const std::string& physical_name,
                           const std::vector<Schema_Column>& columns, const std::vector<std::string>& key,
                           std::vector<std::string>* ran, bool unique_key, const std::vector<Schema_Index>& indexes,
                           std::vector<std::string>* tables);

}  // namespace

Schema_Column Text_Col(const std::string& name, int size, bool required) {
  return {name, IS_TEXT, size, required};
}
Schema_Column Num_Col(const std::string& name, bool required) { return {name, IS_NUMBER, 0, required}; }
Schema_Column Date_Col(const std::string& name, bool required) { return {name, IS_DATE, 0, required}; }
Schema_Column Logic_Col(const std::string& name, bool required) { return {name, IS_LOGIC, 0, required}; }
Schema_Column Memo_Col(const std::string& name) { return {name, IS_MEMO, 0, false}; }
Schema_Column Blob_Col(const std::string& name) { return {name, IS_IMAGE, 0, false}; }

const std::vector<Table_Schema>& Table_Schemas() { return registry(); }

void Register_Table_Schema(Table_Schema schema) {
  std::vector<Table_Schema>& schemas = registry();
  for (Table_Schema& existing : schemas) {
    if (same_name(existing.table, schema.table)) {
      existing = std::move(schema);
      return;
    }
  }
  schemas.push_back(std::move(schema));
}

const Table_Schema* Find_Table_Schema(const std::string& table) {
  for (const Table_Schema& schema : registry())
    if (same_name(schema.table, table)) return &schema;
  return nullptr;
}

void Add_Table_Schema_Columns(const std::string& table, const std::vector<Schema_Column>& columns,
                              const std::vector<std::string>& key) {
  const Table_Schema* existing = Find_Table_Schema(table);
  Table_Schema schema = existing != nullptr ? *existing : Table_Schema{table, {}, key};
  for (const Schema_Column& column : columns) {
    const bool declared = std::any_of(schema.columns.begin(), schema.columns.end(), [&](const Schema_Column& c) {
      return compare_no_case(c.name, column.name) == 0;
    });
    if (!declared) schema.columns.push_back(column);
  }
  Register_Table_Schema(std::move(schema));
}

void Add_Table_Schema_Index(const std::string& table, const std::vector<std::string>& columns, bool unique) {
  const Table_Schema* existing = Find_Table_Schema(table);
  Table_Schema schema = existing != nullptr ? *existing : Table_Schema{table, {}, {}};
  Schema_Index index{{}, unique};
  for (const std::string& column : columns) index.columns.push_back(Upper_Text(column));
  auto same = std::find_if(schema.indexes.begin(), schema.indexes.end(),
                           [&](const Schema_Index& i) { return same_columns(i.columns, index.columns); });
  if (same != schema.indexes.end())
    same->unique = unique;
  else
    schema.indexes.push_back(std::move(index));
  Register_Table_Schema(std::move(schema));
}

void Add_Dict_Table_Schema(const O_Dict& entry, const std::vector<Schema_Column>& columns) {
  const std::string table = entry.master_Table_Info_Name();
  const std::unique_ptr<O_Flds> keys = entry.Key_Flds("");
  if (Is_Empty_Text(table) || keys->count() == 0) return;
  std::vector<std::string> key;
  for (int i = 0; i < keys->count(); ++i) key.push_back(Upper_Text(keys->Get(i)->Name()));
  Add_Table_Schema_Columns(table, columns, key);
  if (entry.Auto_Number() != kLogicTrue) return;
  Table_Schema schema = *Find_Table_Schema(table);
  schema.unique_key = true;
  Register_Table_Schema(std::move(schema));
}

std::vector<Schema_Column> Table_Schema_Columns(const Table_Schema& schema) {
  std::vector<Schema_Column> columns;
  if (!has_column(schema.columns, kSerial.name)) columns.push_back(kSerial);
  for (const Schema_Column& column : schema.columns)
    if (!has_column(columns, column.name)) columns.push_back(column);
  for (const Schema_Column& column : audit_columns())
    if (!has_column(columns, column.name)) columns.push_back(column);
  return columns;
}

std::string Schema_Index_Name(const std::string& physical_name, const Schema_Index& index) {
  constexpr std::size_t kMax_Name = 64;
  const std::string head = physical_name + (index.unique ? "_U" : "_X");
  std::string name = head;
  for (const std::string& column : index.columns) name += "_" + Upper_Text(column);
  if (name.size() <= kMax_Name) return name;
  // FNV-1a over the columns: the same columns always give the same name.
  std::uint32_t hash = 2166136261u;
  for (const std::string& column : index.columns)
    for (const char c : Upper_Text(column) + ",") hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(hash));
  return head + "_" + hex;
}

std::string Schema_Column_Type(const Schema_Column& column, const std::string& driver) {
  const bool server = on_mariadb(driver);
  switch (column.type) {
    case IS_NUMBER:
      return server ? "DOUBLE" : "REAL";
    case IS_DATE:
      return "VARCHAR(10)";
    case IS_LOGIC:
      return "VARCHAR(1)";
    case IS_MEMO:
      return server ? "LONGTEXT" : "TEXT";
    case IS_IMAGE:
      return server ? "LONGBLOB" : "BLOB";
    default:
      assert(column.type == IS_TEXT && "a declared column is text, number, date, logic, memo or image");
      return "VARCHAR(" + std::to_string(column.size > 0 ? column.size : 1) + ")";
  }
}

std::vector<Physical_Table_Schema> Group_Table_Schemas(const std::string& session_id,
                                                       const std::vector<Table_Schema>& schemas,
                                                       std::vector<std::string>* unresolved) {
  std::vector<Physical_Table_Schema> tables;
  for (const Table_Schema& schema : schemas) {
    const O_Table_Info* info = Find_Table_Info_By_Name(schema.table);
    const std::string name = Build_Absolute_Table_Name(session_id, info);
    if (name.empty()) {
      if (unresolved) unresolved->push_back(schema.table);
      continue;
    }
    auto same = std::find_if(tables.begin(), tables.end(),
                             [&](const Physical_Table_Schema& t) { return same_name(t.name, name); });
    if (same == tables.end()) {
      tables.push_back({name, {info}, Table_Schema_Columns(schema), schema.key, schema.unique_key, {}});
      for (const Schema_Index& index : schema.indexes) add_index(tables.back().indexes, index);
      continue;
    }
    same->infos.push_back(info);
    // A unique key or index stays unique only when this declaration fills
    // all its columns too: its rows would leave them empty.
    const std::vector<Schema_Column> declared = Table_Schema_Columns(schema);
    if (same->unique_key && !declares_all(declared, same->key)) same->unique_key = false;
    for (Schema_Index& index : same->indexes)
      if (index.unique && !declares_all(declared, index.columns)) index.unique = false;
    for (Schema_Index index : schema.indexes) {
      if (index.unique && !declares_all(same->columns, index.columns)) index.unique = false;
      add_index(same->indexes, index);
    }
    for (const Schema_Column& column : declared)
      if (!has_column(same->columns, column.name)) same->columns.push_back(column);
  }
  // A unique index turned plain may now stand beside a plain one of the
  // same columns: keep one.
  for (Physical_Table_Schema& table : tables) {
    std::vector<Schema_Index> kept;
    for (const Schema_Index& index : table.indexes) add_index(kept, index);
    table.indexes = std::move(kept);
  }
  return tables;
}

int Create_Or_Upgrade_Schema(const std::string& session_id, std::vector<std::string>* ran) {
  std::vector<std::string> unresolved;
  const std::vector<Physical_Table_Schema> tables = Group_Table_Schemas(session_id, Table_Schemas(), &unresolved);
  int status = unresolved.empty() ? 0 : kErr_Table_Not_Found;
  std::vector<O_DB_Info*> touched;
  // Each connection's table list is read once for the whole run.
  std::map<Db_Connection*, std::vector<std::string>> listed;
  for (const Physical_Table_Schema& table : tables) {
    O_DB_Info* db = Get_Table_Info_DB_Info(session_id, table.infos.front());
    if (db == nullptr) continue;
    Db_Connection* connection = db->connection();
    // A database the installation does not define (no local database, say)
    // serves nothing: its tables are left alone.
    if (connection == nullptr && db->Driver_Name().find_first_not_of(' ') == std::string::npos) continue;
    std::vector<std::string>* names = nullptr;
    if (connection != nullptr && connection->is_open()) {
      auto found = listed.find(connection);
      if (found == listed.end()) {
        std::vector<std::string> read;
        if (connection->table_names(read)) found = listed.emplace(connection, std::move(read)).first;
      }
      if (found != listed.end()) names = &found->second;
    }
    const int rc = connection != nullptr ? apply_table_schema(*connection, table.name, table.columns, table.key, ran,
                                                              table.unique_key, table.indexes, names)
                                         : kErr_No_Connection;
    if (rc != 0 && status == 0) status = rc;
    if (std::find(touched.begin(), touched.end(), db) == touched.end()) touched.push_back(db);
    const O_Tables_Info& catalogue = Tables_Info();
    for (int i = 0; i < catalogue.count(); ++i) {
      const O_Table_Info* info = catalogue.Get_table(i);
      if (info != nullptr && same_name(Build_Absolute_Table_Name(session_id, info), table.name))
        info->SetTable_Is_Exist(ltNon);
    }
  }
  for (O_DB_Info* db : touched) db->force_Read_Db_Tables();
  // A lookup made while the tables were being made (a company table's name
  // reads the company rows) may have cached an answer from the old table
  // lists: every entry on a table made here asks again.
  const O_Tables_Info& catalogue = Tables_Info();
  for (int i = 0; i < catalogue.count(); ++i) {
    const O_Table_Info* info = catalogue.Get_table(i);
    if (info == nullptr) continue;
    const std::string name = Build_Absolute_Table_Name(session_id, info);
    for (const Physical_Table_Schema& table : tables)
      if (same_name(name, table.name)) {
        info->SetTable_Is_Exist(ltNon);
        break;
      }
  }
  return status;
}

int Apply_Table_Schema(Db_Connection& db, const std::string& physical_name,
                       const std::vector<Schema_Column>& columns, const std::vector<std::string>& key,
                       std::vector<std::string>* ran, bool unique_key, const std::vector<Schema_Index>& indexes) {
  return apply_table_schema(db, physical_name, columns, key, ran, unique_key, indexes, nullptr);
}

namespace {

// `Apply_Table_Schema`, the table's existence looked up in `tables` when
// given (a table made here is added to it).
int apply_table_schema(Db_Connection& db, const std::string& physical_name,
                       const std::vector<Schema_Column>& columns, const std::vector<std::string>& key,
                       std::vector<std::string>* ran, bool unique_key, const std::vector<Schema_Index>& indexes,
                       std::vector<std::string>* tables) {
  const std::string driver = schema_driver(db);
  if (driver.empty() || !db.is_open()) return kErr_No_Connection;
  if (physical_name.empty() || !Is_Identifier_Text(physical_name)) return kErr_No_Table;
  if (db.in_transaction()) return kErr_Db_In_Progress;

  // On SQLite the table's statements run under the file's write lock, taken
  // (waiting its turn) before any of them is prepared. Stations making the
  // schema at once would otherwise keep changing it under each other's
  // prepared statements until one gives up: "database schema has changed".
  // MariaDB commits each definition statement by itself and needs no lock.
  const bool locked = !on_mariadb(driver);
  if (locked && !db.begin()) return kErr_Db_Write;
  const int status =
      apply_table_statements(db, driver, physical_name, columns, key, ran, unique_key, indexes, tables);
  if (locked && !db.commit()) {
    db.rollback();
    return kErr_Db_Write;
  }
  return status;
}

// `apply_table_schema`'s statements, in the transaction it opened on SQLite.
int apply_table_statements(Db_Connection& db, const std::string& driver, const std::string& physical_name,
                           const std::vector<Schema_Column>& columns, const std::vector<std::string>& key,
                           std::vector<std::string>* ran, bool unique_key, const std::vector<Schema_Index>& indexes,
                           std::vector<std::string>* tables) {
  bool listed = false;
  const bool exists = table_exists(db, physical_name, tables, listed);
  if (!listed) return kErr_Db_Write;
  const std::string table = quoted(physical_name);

  // The key's index and the row id's index (updates and deletes of a saved
  // row find it by its S_SERIAL), then the secondary indexes.
  std::vector<Named_Index> wanted;
  if (!key.empty()) wanted.push_back({physical_name + "_K", key, unique_key});
  if (has_column(columns, kSerial.name)) wanted.push_back({physical_name + "_S", {kSerial.name}, false});
  const std::size_t own_indexes = wanted.size();
  for (const Schema_Index& index : indexes)
    if (!index.columns.empty()) wanted.push_back({Schema_Index_Name(physical_name, index), index.columns, index.unique});

  // Another station may make the same table, index or column at the same
  // moment: every statement is written to succeed when the object exists.
  // MariaDB builds each index made apart as an ALTER of the table, several
  // times dearer than the table itself: a new table there carries its indexes
  // in its CREATE. SQLite makes them in the same transaction at no such cost.
  const bool inline_indexes = !exists && on_mariadb(driver);
  if (!exists) {
    std::string sql = "CREATE TABLE IF NOT EXISTS " + table + " (";
    for (std::size_t i = 0; i < columns.size(); ++i)
      sql += (i ? ", " : "") + column_definition(columns[i], driver);
    if (inline_indexes)
      for (const Named_Index& index : wanted)
        sql += std::string(index.unique ? ", UNIQUE KEY " : ", KEY ") + quoted(index.name) + " (" +
               quoted_list(index.columns) + ")";
    sql += ")";
    if (on_mariadb(driver)) sql += std::string(" ENGINE=InnoDB DEFAULT CHARSET=cp1256 COLLATE=") + kMariadb_Collation;
    if (!run(db, sql, ran)) return kErr_Db_Write;
    if (tables != nullptr) tables->push_back(physical_name);
    if (!inline_indexes)
      for (std::size_t i = 0; i < own_indexes; ++i)
        if (!run(db, index_statement(physical_name, wanted[i]), ran)) return kErr_Db_Write;
    // A table another station made first may lack columns of this
    // declaration (an older or newer program): carry on with the upgrade.
  }

  std::vector<std::string> present;
  if (!column_names(db, table, present)) return kErr_Db_Write;
  for (const Schema_Column& column : columns) {
    if (has_name(present, column.name)) continue;
    // SQLite has no ADD COLUMN IF NOT EXISTS: a column another station added
    // a moment earlier is found by looking again.
    const std::string add =
        Dialect_Named(driver).add_column_if_missing ? " ADD COLUMN IF NOT EXISTS " : " ADD COLUMN ";
    if (run(db, "ALTER TABLE " + table + add + column_definition(column, driver), ran)) continue;
    if (!column_names(db, table, present) || !has_name(present, column.name)) return kErr_Db_Write;
  }

  // Secondary indexes: a fresh table lacks them all; an older one may lack
  // some. One that cannot be made (a unique index over rows that repeat its
  // values) leaves the table as it was and the others are still tried. A
  // table whose CREATE carried its indexes is looked at too: when another
  // station made it first, its CREATE did nothing here.
  const std::size_t first = inline_indexes ? 0 : own_indexes;
  if (first == wanted.size()) return 0;
  std::vector<std::string> index_names;
  if ((exists || inline_indexes) && !Table_Index_Names(db, physical_name, index_names)) return kErr_Db_Write;
  int status = 0;
  for (std::size_t i = first; i < wanted.size(); ++i) {
    if (has_name(index_names, wanted[i].name)) continue;
    if (!run(db, index_statement(physical_name, wanted[i]), ran)) status = kErr_Db_Write;
  }
  return status;
}

}  // namespace

bool Table_Index_Names(Db_Connection& db, const std::string& physical_name, std::vector<std::string>& names) {
  names.clear();
  const std::string driver = schema_driver(db);
  if (driver.empty() || !db.is_open()) return false;
  // A MariaDB server may keep table names in lower case: compared without case.
  Sql_Statement statement(on_mariadb(driver)
                              ? "SELECT DISTINCT INDEX_NAME FROM information_schema.STATISTICS "
                                "WHERE TABLE_SCHEMA = DATABASE() AND LOWER(TABLE_NAME) = LOWER(:T)"
                              : "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = :T COLLATE NOCASE");
  statement.bind_text("T", physical_name);
  Db_Result result;
  if (!db.select(statement, result)) return false;
  for (result.first(); !result.eof(); result.next()) names.push_back(result.value(0).text);
  return true;
}

}  // namespace vdo

// SQL texts from field lists, with every value passed as a parameter.
#include "core/sql_text.h"

#include <array>
#include <set>
#include <string_view>

#include "core/date_text.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/predicates.h"
#include "core/services.h"
#include "core/stream.h"
#include "core/text.h"

namespace vdo {
namespace {

// ---- Type words

enum Driver_Column {
  col_msaccess,
  col_mssql,
  col_mysql,
  col_oracle,
  col_intrbase,
  col_sqlite,
  col_dbase,
  col_paradox,
  col_other,
  driver_columns
};

using Type_Row = std::array<const char*, driver_columns>;

constexpr Type_Row kTextWords = {"TEXT", "VARCHAR", "VARCHAR", "VARCHAR2", "CHAR",
                                 "TEXT", "C",       "A",       "NVARCHAR2"};
constexpr Type_Row kNumberWords = {"NUMBER", "FLOAT",  "DOUBLE", "FLOAT(49)", "NUMBER",
                                   "REAL",   "NUMBER", "NUMBER", "FLOAT"};
constexpr Type_Row kMemoWords = {"MEMO", "TEXT", "LONGTEXT", "CLOB",  "BINARY",
                                 "TEXT", "MEMO", "MEMO",     "BINARY"};
constexpr Type_Row kImageWords = {"OLE Object", "IMAGE",  "LONGBLOB", "LONG RAW", "BLOB",
                                  "BLOB",       "BINARY", "BINARY",   "BINARY"};
constexpr Type_Row kOtherWords = {"NVARCHAR", "NVARCHAR", "TEXT",     "NVARCHAR", "NVARCHAR",
                                  "TEXT",     "NVARCHAR", "NVARCHAR", "NVARCHAR"};

Driver_Column driver_column(const std::string& driver) {
  static constexpr std::array<std::string_view, col_other> kNames = {
      "MSACCESS", "MSSQL", "MYSQL", "ORACLE", "INTRBASE", "SQLITE", "DBASE", "PARADOX"};
  const std::string name = Norm_Driver_Text(driver);
  for (int i = 0; i < col_other; ++i)
    if (kNames[i] == name) return static_cast<Driver_Column>(i);
  return col_other;
}

bool is_sized_text_type(T_Data_Type type) { return type == IS_TEXT || type == IS_UNKNOWN; }

// A constant of a column definition as a neutral double-quoted literal. The
// query layer turns double quotes into single quotes for the products that
// need them, so a quote of either kind inside becomes two single quotes.
std::string neutral_text_literal(const std::string& text) {
  std::string out = "\"";
  for (char c : text) out += (c == '\'' || c == '"') ? std::string("''") : std::string(1, c);
  return out + "\"";
}

// ---- Parameters

// Makes the parameter names of one result unique (see the header comment).
class Param_Namer {
 public:
  std::string make(char tag, const std::string& column) {
    std::string base(1, tag);
    base += '_';
    for (char c : Trim_Upper(column)) {
      const bool plain = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
      base += plain ? c : '_';
    }
    std::string name = base;
    for (int n = 2; used_.count(name) > 0; ++n) name = base + "_" + std::to_string(n);
    used_.insert(name);
    return name;
  }
  void reserve(const std::string& name) { used_.insert(Upper_Text(name)); }

 private:
  std::set<std::string> used_;
};

// The parameter of the caller's that a field deliberately refers to, which
// the caller binds itself; "" when the field carries a value to bind.
std::string deliberate_param(const O_Fld& fld) { return Trim_Text(fld.Param_Ref()); }

bool has_name(const O_Fld* fld) { return fld != nullptr && Not_Empty_Text(fld->Name()); }

std::string column_name(const O_Fld& fld) { return Trim_Upper(fld.Name()); }

// The value a field gives its parameter. Texts of blanks only are written
// empty; on ORACLE an empty text is first set to one blank on the field.
Sql_Param field_value(O_Fld& fld, bool oracle) {
  Sql_Param param;
  param.data_type = fld.Data_Type();
  param.is_null = fld.Value() == nullptr;
  if (param.is_null) return param;
  switch (param.data_type) {
    case IS_IMAGE:
      if (T_Stream* stream = fld.Value()->Asstream()) param.value = stream->Bytes();
      break;
    case IS_TIME:
      param.value = fld.Value()->Text();
      break;
    case IS_TEXT:
    case IS_UNKNOWN:
      if (oracle && Is_Empty_Text(fld.AsText())) fld.SetAsText(" ");
      param.value = fld.AsText();
      if (!oracle && Is_Empty_Text(param.value)) param.value.clear();
      break;
    default:
      param.value = fld.AsText();
      break;
  }
  return param;
}

// Writes the field's parameter: records its value under a new name and
// returns ":" + name.
std::string bind_field(O_Fld& fld, bool oracle, char tag, Param_Namer& names, Sql_Lines& out) {
  if (const std::string reference = deliberate_param(fld); !reference.empty()) {
    names.reserve(reference);
    return ":" + reference;
  }
  Sql_Param param = field_value(fld, oracle);
  param.name = names.make(tag, column_name(fld));
  out.params.push_back(std::move(param));
  return ":" + out.params.back().name;
}

const char* update_operator(T_Update_State op) {
  switch (op) {
    case usAdd:
      return " + ";
    case usSubtract:
      return " - ";
    case usMultiply:
      return " * ";
    case usDivid:
      return " / ";
    default:
      return nullptr;
  }
}

// A prefix pattern matching the text literally: "!", "%" and "_" escaped
// by "!", then "%".
std::string prefix_pattern(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '!' || c == '%' || c == '_') out += '!';
    out += c;
  }
  return out + "%";
}

}  // namespace

std::string Norm_Driver_Text(const std::string& driver) {
  const std::string upper = Upper_Text(driver);
  return upper == "ORA" ? "ORACLE" : upper;
}

T_Logic Is_Sql_Driver(const std::string& driver) {
  for (const char* file_kind : {"DBASE", "PARADOX", "CLIPPER", "FOXBASE", "BTRIEVE"})
    if (driver == file_kind) return kLogicFalse;
  return kLogicTrue;
}

std::string Get_DB_Type_Name(T_Data_Type data_type, const std::string& driver) {
  const Driver_Column column = driver_column(driver);
  switch (data_type) {
    case IS_TEXT:
    case IS_DATE:
    case IS_LOGIC:
    case IS_UNKNOWN:
      return kTextWords[column];
    case IS_NUMBER:
      return kNumberWords[column];
    case IS_MEMO:
      return kMemoWords[column];
    case IS_IMAGE:
      return kImageWords[column];
    default:
      return kOtherWords[column];
  }
}

std::string Get_DB_Col_Type_Text(T_Data_Type data_type, const std::string& driver, const std::string& size) {
  std::string text = Get_DB_Type_Name(data_type, driver);
  if (is_sized_text_type(data_type)) {
    const int length = Text2Int(size);
    text += "(" + std::to_string(length > 0 ? length : 1) + ") ";
  } else if (data_type == IS_DATE) {
    text += "(10)";
  } else if (data_type == IS_LOGIC) {
    text += "(1)";
  } else {
    return text;
  }
  if (Norm_Driver_Text(driver) == "MSSQL") text += " NULL";
  return text;
}

TStringList Get_Create_Table_Col_Lines(const TStringList& col_defs, const std::string& driver) {
  const bool mssql = Norm_Driver_Text(driver) == "MSSQL";
  TStringList lines;
  for (const std::string& def : col_defs) {
    const TStringList items = Split_By_Semicolon(def);
    if (items.empty()) continue;
    const std::string raw_name = Trim_Text(items[0]);
    if (raw_name.empty() || !Is_Identifier_Text(raw_name) || items.size() < 2) continue;
    const T_Data_Type type = Letter2Data_Type(items[1]);
    if (is_sized_text_type(type) && items.size() < 3) continue;
    const std::string size = is_sized_text_type(type) ? items[2] : "1";
    const std::string default_value = items.size() > 3 ? items[3] : type == IS_NUMBER ? "0" : "";
    std::string line = Quote_MySQL_Name(driver, raw_name) + " " + Get_DB_Col_Type_Text(type, driver, size);
    if (mssql && type == IS_NUMBER) {
      line += " Default " + Num2Text(Text2Num(default_value));
    } else if (mssql && type != IS_MEMO) {
      line += " Default " + neutral_text_literal(default_value);
    }
    if (!lines.empty()) lines.push_back(",");
    lines.push_back(line);
  }
  return lines;
}

std::string Quote_MySQL_Name(const std::string& driver, const std::string& name) {
  if (name.empty() || name.front() == '`' || (driver != "MYSQL" && driver != "SQLITE")) return name;
  return "`" + name + "`";
}

Sql_Lines Flds2Update_Set_Lines(const std::string& driver, O_Flds& fields) {
  const bool oracle = Norm_Driver_Text(driver) == "ORACLE";
  Sql_Lines out;
  Param_Namer names;
  for (int i = 0; i < fields.count(); ++i) {
    O_Fld* fld = fields.Get(i);
    if (!has_name(fld)) continue;
    const std::string column = Quote_MySQL_Name(driver, column_name(*fld));
    std::string value;
    if (fld->Data_Type() == IS_NUMBER) {
      const char* op = update_operator(fld->Update_Op());
      if (op == nullptr && fld->Update_Op() != usReplace) continue;
      value = bind_field(*fld, oracle, 'S', names, out);
      if (op != nullptr) value = column + op + value;
    } else {
      value = bind_field(*fld, oracle, 'S', names, out);
    }
    out.lines.push_back((out.lines.empty() ? "" : " , ") + column + " = " + value);
  }
  return out;
}

Sql_Lines Flds2Insert_Lines(const std::string& driver, O_Flds& fields) {
  const bool oracle = Norm_Driver_Text(driver) == "ORACLE";
  Sql_Lines out;
  Param_Namer names;
  TStringList values;
  for (int i = 0; i < fields.count(); ++i) {
    O_Fld* fld = fields.Get(i);
    if (!has_name(fld)) continue;
    const std::string column = Quote_MySQL_Name(driver, column_name(*fld));
    out.lines.push_back((out.lines.empty() ? "( " : ",") + column);
    values.push_back(values.empty() ? "(" : ",");
    values.push_back(bind_field(*fld, oracle, 'I', names, out));
  }
  out.lines.push_back(")");
  out.lines.push_back(" Values ");
  out.lines.insert(out.lines.end(), values.begin(), values.end());
  out.lines.push_back(")");
  return out;
}

Sql_Lines Flds2Where_Lines(const std::string& alias, const O_Flds& fields, int mode) {
  const std::string prefix = Add_Dot_If_None(alias);
  const std::string driver = Get_Default_Native_Driver();
  Sql_Lines out;
  Param_Namer names;
  for (int i = 0; i < fields.count(); ++i) {
    O_Fld* fld = fields.Get(i);
    if (!has_name(fld)) continue;
    const bool like = mode == 1 && i == fields.count() - 1;
    std::string line = (out.lines.empty() ? "" : " And ") + prefix +
                       Quote_MySQL_Name(driver, column_name(*fld)) + (like ? " Like " : " = ");
    if (like && fld->Data_Type() != IS_NUMBER) {
      Sql_Param param = field_value(*fld, false);
      param.name = names.make('K', column_name(*fld));
      param.value = prefix_pattern(param.value);
      param.data_type = IS_TEXT;
      line += ":" + param.name + " ESCAPE \"!\"";
      out.params.push_back(std::move(param));
    } else {
      line += bind_field(*fld, false, 'K', names, out);
    }
    out.lines.push_back(line);
  }
  return out;
}

TStringList Flds2Serial_Select_Lines(const O_Flds& fields) {
  TStringList lines = {"S_SERIAL"};
  for (int i = 0; i < fields.count(); ++i)
    if (const O_Fld* fld = fields.Get(i); has_name(fld)) lines.push_back("," + Upper_Text(fld->Name()));
  return lines;
}

void Add_Std_Flds(const std::string& session_id, const std::string& module_id, O_Flds& fields) {
  const std::string today = Today_Text();
  const std::string user = Get_Session_User_Id(session_id);
  fields.Add_Text_Fld("MODULE_ID", module_id.empty() ? Main_Module_Id() : module_id);
  fields.Add_Text_Fld("COMP_ID", Get_Session_Comp_Id(session_id));
  fields.Add_Text_Fld("LAST_DATE", today);
  fields.Add_Text_Fld("USER_ID", user);
  fields.Add_Text_Fld("LAST_USER", user);
  fields.Add_Logic_Fld("SENT", kLogicFalse);
  fields.Add_Text_Fld("ADD_TIME", Now_Time_Text());
  fields.Add_Text_Fld("ADD_DATE", today);
  if (GetAdd_Site_Field(session_id) == kLogicTrue)
    fields.Add_Text_Fld("SITE_ID", Get_Session_Site_Id_Prefix(session_id));
  if (Main_Data().is_multi_account) fields.Add_Text_Fld("S_ACC_ID", Get_Default_Account_Id(session_id));
}

void Get_Site_Filter_Lines(const std::string& session_id, const std::string& alias, Sql_Lines& filter) {
  filter = Sql_Lines{};
  const TStringList& sites = Main_Data().User_Site_Show;
  if (sites.empty() || GetAdd_Site_Field(session_id) == kLogicFalse) return;
  const std::string prefix = alias.empty() ? "A." : Add_Dot_If_None(alias);
  Param_Namer names;
  filter.lines.push_back(" (");
  for (const std::string& site : sites) {
    Sql_Param param;
    param.name = names.make('F', "SITE_ID");
    param.value = site;
    filter.lines.push_back(prefix + "SITE_ID=:" + param.name + " OR");
    filter.params.push_back(std::move(param));
  }
  filter.lines.push_back(prefix + "SITE_ID=\"\"");
  filter.lines.push_back("OR");
  filter.lines.push_back(prefix + "SITE_ID IS NULL");
  filter.lines.push_back(")");
}

std::string DB_Type2No_Text(T_DB_TYPE db_type) {
  return db_type == NO_DB_TYPE ? std::string() : DB_Type2Text(db_type);
}

}  // namespace vdo

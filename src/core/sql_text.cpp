// SQL texts from field lists, with every value passed as a parameter.
#include "core/sql_text.h"

#include <cstdint>
#include <iterator>
#include <list>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/date_parts.h"
#include "core/date_text.h"
#include "core/dialect.h"
#include "core/field.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/predicates.h"
#include "core/session_info.h"
#include "core/sql_lexer.h"
#include "core/stream.h"
#include "core/text.h"

namespace vdo {
namespace {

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
// The names made and reserved are kept with their hashes; a list has few
// of them, so a scan of the hashes finds a name already made.
class Param_Namer {
 public:
  // Room for `count` names.
  explicit Param_Namer(int count = 0) {
    keys_.reserve(count);
    used_.reserve(count);
  }

  // `column` is the column name as the lines write it: trimmed and
  // upper-cased.
  std::string make(char tag, std::string_view column) {
    std::string base;
    base.reserve(column.size() + 2);
    base += tag;
    base += '_';
    for (char c : column) {
      const bool plain = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
      base += plain ? c : '_';
    }
    if (add(base)) return base;
    for (int n = 2;; ++n) {
      std::string name = base + "_" + std::to_string(n);
      if (add(name)) return name;
    }
  }
  void reserve(const std::string& name) { add(Upper_Text(name)); }

 private:
  // Records the name; false when it was made or reserved before.
  bool add(const std::string& name) {
    const std::uint64_t key = name_key_hash(name);
    for (std::size_t i = 0; i < keys_.size(); ++i)
      if (keys_[i] == key && used_[i] == name) return false;
    keys_.push_back(key);
    used_.push_back(name);
    return true;
  }

  std::vector<std::uint64_t> keys_;
  std::vector<std::string> used_;
};

// The parameter of the caller's that a field deliberately refers to, which
// the caller binds itself; "" when the field carries a value to bind.
std::string deliberate_param(const O_Fld& fld) {
  return fld.Param_Ref().empty() ? std::string() : Trim_Text(fld.Param_Ref());
}

bool has_name(const O_Fld* fld) { return fld != nullptr && Not_Empty_Text(fld->Name()); }

std::string column_name(const O_Fld& fld) { return Trim_Upper(fld.Name()); }

// The column as the statement writes it. A name that is not a plain name
// never goes into the text as it is: it is written back-quoted (its
// backquotes doubled), so it stays one name, which the database refuses as
// an unknown column (or a syntax error) and the caller fails with a status.
std::string column_text(const std::string& driver, const std::string& name) {
  return Is_Identifier_Text(name) ? Quote_MySQL_Name(driver, name) : Backquote_Name(name);
}

// The value a field gives its parameter. Texts of blanks only are written
// empty; on ORACLE an empty text is first set to one blank on the field.
Sql_Param field_value(O_Fld& fld, bool blank_empty) {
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
      if (blank_empty && Is_Empty_Text(fld.AsText())) fld.SetAsText(" ");
      param.value = fld.AsText();
      if (!blank_empty && Is_Empty_Text(param.value)) param.value.clear();
      break;
    default:
      param.value = fld.AsText();
      break;
  }
  return param;
}

// Writes the parameter of the field whose column is `column` (see
// column_name): records its value under a new name and returns ":" + name.
std::string bind_field(O_Fld& fld, const std::string& column, bool blank_empty, char tag, Param_Namer& names,
                       Sql_Lines& out) {
  if (const std::string reference = deliberate_param(fld); !reference.empty()) {
    names.reserve(reference);
    return ":" + reference;
  }
  Sql_Param param = field_value(fld, blank_empty);
  param.name = names.make(tag, column);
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

// The lines of an insert made field by field (see Flds2Insert_Lines).
Sql_Lines insert_lines(const std::string& driver, bool blank_empty, O_Flds& fields) {
  Sql_Lines out;
  Param_Namer names(fields.count());
  TStringList values;
  out.lines.reserve(2 * static_cast<std::size_t>(fields.count()) + 4);
  out.params.reserve(fields.count());
  values.reserve(2 * static_cast<std::size_t>(fields.count()));
  for (int i = 0; i < fields.count(); ++i) {
    O_Fld* fld = fields.Get(i);
    if (!has_name(fld)) continue;
    const std::string name = column_name(*fld);
    out.lines.push_back((out.lines.empty() ? "( " : ",") + column_text(driver, name));
    values.push_back(values.empty() ? "(" : ",");
    values.push_back(bind_field(*fld, name, blank_empty, 'I', names, out));
  }
  out.lines.push_back(")");
  out.lines.push_back(" Values ");
  out.lines.insert(out.lines.end(), std::make_move_iterator(values.begin()), std::make_move_iterator(values.end()));
  out.lines.push_back(")");
  return out;
}

// The lines of an insert and its parameter names depend only on the driver
// and on the names and parameter references of the fields; inserts of one
// record shape (every row of one table written by one routine) repeat
// them. The most recently used shapes are kept, kInsert_Shape_Memo_Size at
// most, so that a repeated insert only takes its values from the fields.
constexpr std::size_t kInsert_Shape_Memo_Size = 64;

struct Insert_Shape {
  TStringList lines;
  // Per field with a name, in list order: its parameter's name, or "" for
  // a field that refers to a parameter of the caller's.
  std::vector<std::string> param_names;
};

class Insert_Shape_Memo {
 public:
  // The shape kept for that key, now the most recently used; null when none.
  const Insert_Shape* find(const std::string& key) {
    const auto at = index_.find(key);
    if (at == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, at->second);
    return &at->second->second;
  }
  void keep(std::string key, Insert_Shape shape) {
    if (order_.size() >= kInsert_Shape_Memo_Size) {
      index_.erase(order_.back().first);
      order_.pop_back();
    }
    order_.emplace_front(std::move(key), std::move(shape));
    index_.emplace(order_.front().first, order_.begin());
  }

 private:
  using Entry = std::pair<std::string, Insert_Shape>;
  std::list<Entry> order_;
  std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;
};

Insert_Shape_Memo& insert_shapes() {
  static Insert_Shape_Memo memo;
  return memo;
}

// The key of a record shape: the driver, then each named field's name and
// parameter reference.
std::string insert_shape_key(const std::string& driver, const O_Flds& fields) {
  std::size_t size = driver.size() + 1;
  for (int i = 0; i < fields.count(); ++i)
    if (const O_Fld* fld = fields.Get(i)) size += fld->Name().size() + fld->Param_Ref().size() + 2;
  std::string key;
  key.reserve(size);
  key += driver;
  key += '\x02';
  for (int i = 0; i < fields.count(); ++i) {
    const O_Fld* fld = fields.Get(i);
    if (!has_name(fld)) continue;
    key += fld->Name();
    key += '\x01';
    key += fld->Param_Ref();
    key += '\x02';
  }
  return key;
}

}  // namespace

T_Logic Is_Sql_Driver(const std::string& driver) { return Dialect_Named(driver).is_sql ? kLogicTrue : kLogicFalse; }

std::string Get_DB_Type_Name(T_Data_Type data_type, const std::string& driver) {
  const Sql_Dialect& dialect = Dialect_Of(driver);
  switch (data_type) {
    case IS_TEXT:
    case IS_DATE:
    case IS_LOGIC:
    case IS_UNKNOWN:
      return dialect.text_type;
    case IS_NUMBER:
      return dialect.number_type;
    case IS_MEMO:
      return dialect.memo_type;
    case IS_IMAGE:
      return dialect.image_type;
    default:
      return dialect.other_type;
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
  if (Dialect_Of(driver).column_null_defaults) text += " NULL";
  return text;
}

TStringList Get_Create_Table_Col_Lines(const TStringList& col_defs, const std::string& driver) {
  const bool null_defaults = Dialect_Of(driver).column_null_defaults;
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
    if (null_defaults && type == IS_NUMBER) {
      line += " Default " + Num2Text(Text2Num(default_value));
    } else if (null_defaults && type != IS_MEMO) {
      line += " Default " + neutral_text_literal(default_value);
    }
    if (!lines.empty()) lines.push_back(",");
    lines.push_back(line);
  }
  return lines;
}

std::string Like_Prefix_Pattern(const std::string& text, bool* escaped) {
  std::string out;
  bool any = false;
  for (char c : text) {
    if (c == '!' || c == '%' || c == '_') {
      out += '!';
      any = true;
    }
    out += c;
  }
  if (escaped != nullptr) *escaped = any;
  return out + "%";
}

std::string Sql_Literal(const std::string& value) {
  std::string literal = "\"";
  for (char c : value) {
    if (c == '"') literal += '"';
    literal += c;
  }
  return literal + "\"";
}

std::string Quote_MySQL_Name(const std::string& driver, const std::string& name) {
  if (name.empty() || !Dialect_Named(driver).backquote_names) return name;
  return Backquote_Name(name);
}

std::string Backquote_Name(const std::string& name) {
  if (name.empty()) return name;
  // A name already quoted whole (one back-quoted name as the SQL lexer
  // reads it, every backquote inside doubled) stays.
  if (name.front() == '`') {
    Sql_Lexer lexer(name);
    Sql_Token token;
    if (lexer.next(token) && token.kind == Sql_Token_Kind::back_name && !token.unterminated &&
        token.len == name.size())
      return name;
  }
  // Otherwise every backquote is doubled, so the name stays one name.
  std::string quoted = "`";
  for (const char c : name) {
    quoted += c;
    if (c == '`') quoted += '`';
  }
  return quoted + "`";
}

Sql_Lines Flds2Update_Set_Lines(const std::string& driver, O_Flds& fields) {
  const bool blank_empty = Dialect_Of(driver).empty_text_as_blank;
  Sql_Lines out;
  Param_Namer names;
  for (int i = 0; i < fields.count(); ++i) {
    O_Fld* fld = fields.Get(i);
    if (!has_name(fld)) continue;
    const std::string name = column_name(*fld);
    const std::string column = column_text(driver, name);
    std::string value;
    if (fld->Data_Type() == IS_NUMBER) {
      const char* op = update_operator(fld->Update_Op());
      if (op == nullptr && fld->Update_Op() != usReplace) continue;
      value = bind_field(*fld, name, blank_empty, 'S', names, out);
      if (op != nullptr) value = column + op + value;
    } else {
      value = bind_field(*fld, name, blank_empty, 'S', names, out);
    }
    out.lines.push_back((out.lines.empty() ? "" : " , ") + column + " = " + value);
  }
  return out;
}

Sql_Lines Flds2Insert_Lines(const std::string& driver, O_Flds& fields) {
  const bool blank_empty = Dialect_Of(driver).empty_text_as_blank;
  std::string key = insert_shape_key(driver, fields);
  if (const Insert_Shape* shape = insert_shapes().find(key)) {
    Sql_Lines out;
    out.lines = shape->lines;
    out.params.reserve(shape->param_names.size());
    std::size_t named = 0;
    for (int i = 0; i < fields.count(); ++i) {
      O_Fld* fld = fields.Get(i);
      if (!has_name(fld)) continue;
      const std::string& name = shape->param_names[named++];
      if (name.empty()) continue;
      out.params.push_back(field_value(*fld, blank_empty));
      out.params.back().name = name;
    }
    return out;
  }
  Sql_Lines out = insert_lines(driver, blank_empty, fields);
  Insert_Shape shape;
  shape.lines = out.lines;
  std::size_t next = 0;
  for (int i = 0; i < fields.count(); ++i) {
    const O_Fld* fld = fields.Get(i);
    if (!has_name(fld)) continue;
    shape.param_names.push_back(deliberate_param(*fld).empty() ? out.params[next++].name : std::string());
  }
  insert_shapes().keep(std::move(key), std::move(shape));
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
    const std::string name = column_name(*fld);
    std::string line = (out.lines.empty() ? "" : " And ") + prefix + column_text(driver, name) +
                       (like ? " Like " : " = ");
    if (like && fld->Data_Type() != IS_NUMBER) {
      Sql_Param param = field_value(*fld, false);
      param.name = names.make('K', name);
      param.value = Like_Prefix_Pattern(param.value);
      param.data_type = IS_TEXT;
      line += ":" + param.name + " ESCAPE \"!\"";
      out.params.push_back(std::move(param));
    } else {
      line += bind_field(*fld, name, false, 'K', names, out);
    }
    out.lines.push_back(line);
  }
  return out;
}

namespace {

// Each named field's name and parameter reference, with `extra` (when given)
// adding what else of the field decides its line.
template <typename Extra>
void append_fields_shape(std::string& key, const O_Flds& fields, Extra extra) {
  Append_Shape_Part(key, std::to_string(fields.count()));
  for (int i = 0; i < fields.count(); ++i) {
    const O_Fld* fld = fields.Get(i);
    if (!has_name(fld)) continue;
    Append_Shape_Part(key, fld->Name());
    Append_Shape_Part(key, fld->Param_Ref());
    extra(*fld);
  }
}

// Whether a set field writes a line (see Flds2Update_Set_Lines).
bool sets_value(const O_Fld& fld) {
  return fld.Data_Type() != IS_NUMBER || update_operator(fld.Update_Op()) != nullptr ||
         fld.Update_Op() == usReplace;
}

}  // namespace

void Append_Shape_Part(std::string& key, std::string_view text) {
  const std::size_t size = text.size();
  key.append(reinterpret_cast<const char*>(&size), sizeof size);
  key += text;
}

void Append_Insert_Shape(std::string& key, const O_Flds& fields) {
  append_fields_shape(key, fields, [](const O_Fld&) {});
}

void Append_Update_Set_Shape(std::string& key, const O_Flds& fields) {
  append_fields_shape(key, fields, [&key](const O_Fld& fld) {
    key += fld.Data_Type() == IS_NUMBER ? static_cast<char>('0' + static_cast<int>(fld.Update_Op())) : '-';
  });
}

void Append_Where_Shape(std::string& key, const O_Flds& fields) {
  Append_Shape_Part(key, Get_Default_Native_Driver());
  append_fields_shape(key, fields, [](const O_Fld&) {});
}

void Flds2Insert_Values(const std::string& driver, O_Flds& fields, Sql_Params& out) {
  const bool blank_empty = Dialect_Of(driver).empty_text_as_blank;
  for (int i = 0; i < fields.count(); ++i) {
    O_Fld* fld = fields.Get(i);
    if (has_name(fld) && deliberate_param(*fld).empty()) out.push_back(field_value(*fld, blank_empty));
  }
}

void Flds2Update_Set_Values(const std::string& driver, O_Flds& fields, Sql_Params& out) {
  const bool blank_empty = Dialect_Of(driver).empty_text_as_blank;
  for (int i = 0; i < fields.count(); ++i) {
    O_Fld* fld = fields.Get(i);
    if (has_name(fld) && sets_value(*fld) && deliberate_param(*fld).empty())
      out.push_back(field_value(*fld, blank_empty));
  }
}

void Flds2Where_Values(const O_Flds& fields, Sql_Params& out) {
  for (int i = 0; i < fields.count(); ++i) {
    O_Fld* fld = fields.Get(i);
    if (has_name(fld) && deliberate_param(*fld).empty()) out.push_back(field_value(*fld, false));
  }
}

TStringList Flds2Serial_Select_Lines(const O_Flds& fields) {
  TStringList lines = {"S_SERIAL"};
  for (int i = 0; i < fields.count(); ++i)
    if (const O_Fld* fld = fields.Get(i); has_name(fld)) lines.push_back("," + Upper_Text(fld->Name()));
  return lines;
}

namespace {

// The date and time texts of the audit columns for one reading of the
// clock, kept for the last second seen: the rows one save writes within a
// second share them.
struct Audit_Clock_Texts {
  T_Clock_Time reading;
  std::string date;  // Today_Text: "YYYY-MM-DD"
  std::string time;  // Now_Time_Text: "hh:mm:ss"
};

const Audit_Clock_Texts& audit_clock_texts(const T_Clock_Time& now) {
  thread_local Audit_Clock_Texts kept;
  const T_Clock_Time& k = kept.reading;
  if (kept.date.empty() || k.Year != now.Year || k.Month != now.Month || k.Day != now.Day ||
      k.Hour != now.Hour || k.Minute != now.Minute || k.Second != now.Second) {
    kept.reading = now;
    kept.date = Date_Record2Text(T_Date_Record{now.Year, now.Month, now.Day});
    kept.time = Time2Text(now);
  }
  return kept;
}

}  // namespace

void Add_Std_Flds(const std::string& session_id, const std::string& module_id, O_Flds& fields) {
  const Audit_Clock_Texts& clock = audit_clock_texts(Clock_Now());
  const std::string& today = clock.date;
  const std::string user = Get_Session_User_Id(session_id);
  // Each audit field is added unless the list has a field of its name (as
  // Add_Text_Fld would): one pass over the list marks the names it has, in
  // place of a lookup per audit field.
  struct audit_fld {
    std::string_view name;
    std::string text;
    bool logic = false;
    bool present = false;
  };
  audit_fld audit[] = {
      {"MODULE_ID", module_id.empty() ? Main_Module_Id() : module_id},
      {"COMP_ID", Get_Session_Comp_Id(session_id)},
      {"LAST_DATE", today},
      {"USER_ID", user},
      {"LAST_USER", user},
      {"SENT", std::string(), true},
      {"ADD_TIME", clock.time},
      {"ADD_DATE", today},
      {"SITE_ID", std::string()},
      {"S_ACC_ID", std::string()},
  };
  std::size_t used = 8;
  if (GetAdd_Site_Field(session_id) == kLogicTrue) audit[used++] = {"SITE_ID", Get_Session_Site_Id_Prefix(session_id)};
  if (Main_Data().is_multi_account) audit[used++] = {"S_ACC_ID", Get_Default_Account_Id(session_id)};
  for (int i = 0; i < fields.count(); ++i) {
    const O_Fld* fld = fields.Get(i);
    if (fld == nullptr) continue;
    const std::string_view name = fld->trimmed_upper_name();
    for (std::size_t k = 0; k < used; ++k)
      if (audit[k].name == name) audit[k].present = true;
  }
  for (std::size_t k = 0; k < used; ++k) {
    if (audit[k].present) continue;
    const std::string name(audit[k].name);
    fields.Add_Force(audit[k].logic ? O_Fld::Create_Logic(name, kLogicFalse) : O_Fld::Create_Text(name, audit[k].text));
  }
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

// Fields: one named, typed field of a record, and the field made from a
// result column of the database layer.
//
// `O_Fld` holds a name (kept exactly as given), a declared size and number
// of decimals, a required flag, the update operation a statement builder
// applies to it, and its content in an owned `O_Value`; its accessors
// forward to that value. A field's text may also carry named sub-parameters,
// one "NAME=value" line each, ended by CR LF (the "S_PARAM" field of a
// record carries the record's extra settings this way). `O_Disp_Fld` adds a
// display name pair and a dictionary id.
//
// A missing field (a null pointer) reads as the empty text, 0, "0", false,
// "0000-00-00" as its date and IS_UNKNOWN as its type: the free accessors
// at the end take a possibly null field and give those results, and writers
// on a null field do nothing.
//
// For quick lookups by name, a field keeps its name upper-cased, the bounds
// of its trimmed part and a hash of both forms; they follow every change of
// the name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/block_pool.h"
#include "core/column.h"
#include "core/enums.h"
#include "core/types.h"
#include "core/value.h"

namespace vdo {

class O_Fld {
 public:
  // Fields and values are made and dropped by the thousand per record.
  VDO_POOLED_ALLOCATION(O_Fld)

  // A field of that name (kept as given) and type; IS_UNKNOWN is taken as
  // IS_TEXT. Not required, update operation usReplace, size and decimals 0.
  O_Fld(const std::string& fName, T_Data_Type FType);
  O_Fld(const O_Fld&) = delete;
  O_Fld& operator=(const O_Fld&) = delete;
  virtual ~O_Fld();

  static std::unique_ptr<O_Fld> Create(const std::string& fName, T_Data_Type FType);
  // A text, number, date or logic field written with Val through the
  // matching writer.
  static std::unique_ptr<O_Fld> Create_Text(const std::string& fName, const std::string& Val);
  static std::unique_ptr<O_Fld> Create_Num(const std::string& fName, long double Val);
  static std::unique_ptr<O_Fld> Create_Date(const std::string& fName, const std::string& Val);
  static std::unique_ptr<O_Fld> Create_Logic(const std::string& fName, T_Logic Val);

  // ---- Declared properties
  const std::string& Name() const { return f_Fld_Name; }
  void SetName(const std::string& name);
  const std::string& fld_Name() const { return f_Fld_Name; }
  void Setfld_Name(const std::string& name) { SetName(name); }
  int Size() const { return FSize; }
  void SetSize(int size) { FSize = size; }
  int Dec() const { return FDec; }
  void SetDec(int dec) { FDec = dec; }
  T_Logic Required() const { return FRequired; }
  void SetRequired(T_Logic required) { FRequired = required; }
  T_Update_State Update_Op() const { return FUpdate_Op; }
  void SetUpdate_Op(T_Update_State op) { FUpdate_Op = op; }
  // The name of a caller's statement parameter this field stands for; ""
  // when the field carries a value. The statement texts write ":" + this
  // name in the field's place and bind nothing for it, so the caller binds
  // it. A field's text is always data, even when it begins with ":".
  const std::string& Param_Ref() const { return FParam_Ref; }
  void SetParam_Ref(const std::string& name) { FParam_Ref = name; }

  // The value holding the content; null only after `SetValue(nullptr)`.
  O_Value* Value() const { return FBuffer.get(); }
  // Puts another value in place and hands the former one back.
  std::unique_ptr<O_Value> SetValue(std::unique_ptr<O_Value> value);

  // ---- Content, through the value (a field without a value reads as a
  // missing one)
  T_Data_Type Data_Type() const;
  // The value's type changes and its text is reset for it.
  void SetData_Type(T_Data_Type t);
  std::string AsText() const;
  void SetAsText(const std::string& v);
  // `AsText` trimmed of blanks, tabs, CR and LF; the writer stores the
  // trimmed text.
  std::string AsText_trim() const;
  void SetAsText_trim(const std::string& v);
  long double AsNum() const;
  void SetAsNum(long double v);
  int AsInt() const;
  void SetAsInt(int v);
  std::string AsDate() const;
  void SetAsDate(const std::string& v);
  T_Logic AsLogic() const;
  void SetAsLogic(T_Logic v);
  bool Asboolean() const;
  void SetAsboolean(bool v);
  // The value's object reference, read and written with no change signal.
  void* Asobject() const;
  void SetAsobject(void* v);

  // The value takes Fld's type and content; size and decimals are copied.
  // Name, required flag and update operation stay. A null Fld does nothing.
  void Assign(const O_Fld* Fld);

  // ---- Sub-parameters inside the field's text
  // The field's name upper-cased (not trimmed) is "S_PARAM".
  bool is_s_param_fld() const;
  // param_id occurs anywhere in `AsText`, case ignored (a substring test).
  bool has_param(const std::string& param_id) const;
  // The value of the first line that begins with param_id (case ignored);
  // "" unless `has_param`.
  std::string Get_AsText_from_param(const std::string& param_id) const;
  // Sets the line of param_id (upper-cased) to Val, replacing it or
  // appending one, and stores the lines back in the raw text (the field's
  // type is not changed; the change is announced).
  void Put_AsText2param(const std::string& param_id, const std::string& Val);
  long double Get_Asnum_from_param(const std::string& param_id) const;
  void Put_Asnum2param(const std::string& param_id, long double Val);
  int Get_Asint_from_param(const std::string& param_id) const;
  void Put_Asint2param(const std::string& param_id, int Val);
  T_Logic Get_Aslogic_from_param(const std::string& param_id) const;
  void Put_Aslogic2param(const std::string& param_id, T_Logic Val);
  bool Get_Asboolean_from_param(const std::string& param_id) const;
  void Put_Asboolean2param(const std::string& param_id, bool Val);
  std::string Get_Asdate_from_param(const std::string& param_id) const;
  void Put_Asdate2param(const std::string& param_id, const std::string& Val);

  // ---- Comparisons of this field's value against another's (this value's
  // type decides); "0" when Fld is null or either has no value.
  T_Logic Equal(const O_Fld* Fld) const;
  T_Logic Greater(const O_Fld* Fld) const;
  T_Logic Less(const O_Fld* Fld) const;
  T_Logic Equal_Greater(const O_Fld* Fld) const;
  T_Logic Equal_Less(const O_Fld* Fld) const;
  // Either trimmed, upper-cased text begins the other.
  T_Logic Equal_Nearest(const O_Fld* Fld) const;
  // Equal_Greater(First) and Equal_Less(Last): inclusive at both ends.
  T_Logic Is_Between(const O_Fld* First, const O_Fld* Last) const;

  // ---- Lookup keys (kept in step with the name)
  // The name upper-cased (a-z only).
  const std::string& upper_name() const { return f_has_upper_copy ? f_upper_name : f_Fld_Name; }
  // The upper-cased name trimmed of blanks, tabs, CR and LF.
  std::string_view trimmed_upper_name() const {
    return std::string_view(upper_name()).substr(f_trim_begin, f_trim_length);
  }
  std::uint64_t upper_name_hash() const { return f_upper_hash; }
  std::uint64_t trimmed_upper_name_hash() const { return f_trimmed_hash; }

 private:
  // A text field holding the text.
  O_Fld(const std::string& fName, const std::string& text);
  // The lookup keys of `f_Fld_Name`.
  void set_name_keys();

  std::string f_Fld_Name;
  int FSize = 0;
  int FDec = 0;
  std::unique_ptr<O_Value> FBuffer;
  T_Logic FRequired = kLogicFalse;
  T_Update_State FUpdate_Op = usReplace;
  std::string FParam_Ref;

  // The name upper-cased, kept only when it differs from the name.
  std::string f_upper_name;
  bool f_has_upper_copy = false;
  std::uint32_t f_trim_begin = 0;
  std::uint32_t f_trim_length = 0;
  std::uint64_t f_upper_hash = 0;
  std::uint64_t f_trimmed_hash = 0;
};

// A field with a display name pair and the dictionary entry it belongs to.
class O_Disp_Fld : public O_Fld {
 public:
  O_Disp_Fld(const std::string& Name, T_Data_Type FType) : O_Fld(Name, FType) {}

  static std::unique_ptr<O_Disp_Fld> Create(const std::string& Name, T_Data_Type FType);

  O_Text& Logical_Name() { return F_Logical_Name; }
  const O_Text& Logical_Name() const { return F_Logical_Name; }
  const std::string& Dict_Id() const { return F_Dict_Id; }
  void SetDict_Id(const std::string& id) { F_Dict_Id = id; }

 private:
  O_Text F_Logical_Name;
  std::string F_Dict_Id;
};

// ---- Lookup keys of names, as the fields keep them

// The hash the fields keep of their upper-cased names, computed over the
// text upper-cased on the fly (a-z only), so a caller can hash a name it
// has not upper-cased.
std::uint64_t name_key_hash(std::string_view text);
// True when `text`, upper-cased on the fly, equals `upper` (already
// upper-cased).
bool name_key_equal(std::string_view upper, std::string_view text);
// The text without its leading and trailing blanks, tabs, CR and LF.
std::string_view trim_name_view(std::string_view text);

// ---- Fields from result columns of the database layer

// The data type of a column: text and unknown columns IS_TEXT; integer,
// floating and date-time columns IS_NUMBER (a date-time is its serial day);
// boolean IS_LOGIC; date IS_DATE; time IS_TIME; blob IS_IMAGE; memo IS_MEMO.
T_Data_Type Field_Type2Data_Type(const Column_Info& column);

// A new field named after the column, of its data type, with its size and
// required flag, holding its value:
//   - text (and unknown) columns: the text, with bytes 0 to 31 removed unless
//     the application data keeps them; when the application-wide system
//     parameter "S_CODED_DATA" is "1", `Code_Data_Text` of the stored text;
//   - numbers: the number; booleans: "1" or "0";
//   - dates: the date; date-times: the serial day of their date (the time of
//     day dropped);
//   - memos: the text's lines, each ended by CR LF;
//   - time and blob columns: no content.
// A null column leaves the field as created (empty).
std::unique_ptr<O_Fld> Field2Fld(const Column_Info& column, const Column_Value& value);
// The text a text (or unknown) column's field holds, as above; `coded` is
// whether "S_CODED_DATA" is "1", for a caller that reads many rows to ask
// once. "" for a null value.
std::string Field_Text(const Column_Value& value, bool coded);

// ---- Accessors of a field that may be missing (null)

T_Data_Type Data_Type(const O_Fld* fld);      // IS_UNKNOWN when missing
std::string AsText(const O_Fld* fld);         // ""
std::string AsText_trim(const O_Fld* fld);    // ""
long double AsNum(const O_Fld* fld);          // 0
int AsInt(const O_Fld* fld);                  // 0
std::string AsDate(const O_Fld* fld);         // "0000-00-00"
T_Logic AsLogic(const O_Fld* fld);            // "0"
bool Asboolean(const O_Fld* fld);             // false
void* Asobject(const O_Fld* fld);             // null
// Writers: nothing on a missing field.
void SetAsText(O_Fld* fld, const std::string& v);
void SetAsNum(O_Fld* fld, long double v);
void SetAsInt(O_Fld* fld, int v);
void SetAsDate(O_Fld* fld, const std::string& v);
void SetAsLogic(O_Fld* fld, T_Logic v);
void SetAsboolean(O_Fld* fld, bool v);
void SetAsobject(O_Fld* fld, void* v);

}  // namespace vdo

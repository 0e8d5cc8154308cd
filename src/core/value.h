// Typed values and bilingual texts.
//
// `O_Value` is the one typed value of the framework: every field, grid cell
// and code-segment default keeps its content in one. A value is held as an
// 8-bit text together with its `T_Data_Type`, and every typed accessor
// converts between that text and the requested form by the value's type:
//   - a number value holds `Float2Text` of its number (a new one holds "",
//     which reads as 0); text written into it loses its "," first, so
//     "1,234" becomes 1234;
//   - a date value holds "YYYY-MM-DD", unchecked; as a number it reads as
//     its serial day (day 0 = 1899-12-30), and a number written into it is
//     taken as a serial day;
//   - a logic value holds "0" or "1";
//   - an image value owns a `T_Stream`; field-list and object values hold a
//     reference to an object owned elsewhere, never freed by the value;
//   - a time value is reachable only through the raw `Text`.
// Writers announce the change through `OnChange` (see each writer); a writer
// that delegates to another writer announces once more after it.
//
// `O_Text` is the first-language/second-language text pair behind every
// caption and name; `o_id_text` pairs an id with such a pair. `O_Values`
// is an owning list of values.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/block_pool.h"
#include "core/enums.h"
#include "core/lines.h"
#include "core/obj_list.h"
#include "core/persistent.h"
#include "core/types.h"

namespace vdo {

class T_Stream;

class O_Value : public O_Persistent {
 public:
  // Fields and values are made and dropped by the thousand per record.
  VDO_POOLED_ALLOCATION(O_Value)

  // A value of type DType with the empty text and no object; an image value
  // gets a new empty stream.
  explicit O_Value(T_Data_Type DType = IS_TEXT);
  ~O_Value() override;

  static std::unique_ptr<O_Value> Create(T_Data_Type DType);
  // An IS_TEXT value written through `SetAsText` (two names).
  static std::unique_ptr<O_Value> Create_Text(const std::string& Val);
  static std::unique_ptr<O_Value> Create_ID(const std::string& Val);
  // An IS_NUMBER value written through `SetAsNum` (0 leaves the raw text "").
  static std::unique_ptr<O_Value> Create_Num(long double Val);
  static std::unique_ptr<O_Value> Create_Logic(T_Logic Val);
  static std::unique_ptr<O_Value> Create_Date(const std::string& Val);
  // An IS_IMAGE value whose stream takes Val's extension and content.
  static std::unique_ptr<O_Value> Create_stream(T_Stream& Val);

  // ---- Type
  T_Data_Type Data_Type() const { return F_Data_Type; }
  // Changes the type: the text is reset for the new type (text and date:
  // ""; number and logic: "0"; others kept), a former image stream is freed
  // and a held reference forgotten; an image value gets a new empty stream.
  // Nothing happens for the current type. No change is announced.
  void SetData_Type(T_Data_Type t);

  // Decimals the owner wants for display; the conversions never read it.
  int Decimals() const { return F_Decimals; }
  void SetDecimals(int d) { F_Decimals = d; }

  // ---- Converting readers (see the header comment)
  std::string AsText() const;
  // A memo's text with every CR LF pair replaced by one blank; `AsText`
  // for other types.
  std::string AsMemoText() const;
  long double AsNum() const;
  // `AsNum` truncated toward zero (held to the 32-bit range).
  int AsInt() const;
  T_Logic AsLogic() const;
  bool Asboolean() const;
  std::string AsDate() const;

  // ---- Converting writers (each announces the change as stated)
  void SetAsText(const std::string& v);
  void SetAsNum(long double x);
  void SetAsInt(int n);
  void SetAsLogic(T_Logic l);
  void SetAsboolean(bool b);
  void SetAsDate(const std::string& d);
  // Stores the lines, each followed by CR LF, whatever the type; announces.
  void SetAsMemo(const TStringList& lines);

  // ---- Raw access
  const std::string& Text() const { return F_Text; }
  // Stores t as the raw text whatever the type; announces.
  void SetText(const std::string& t);
  const std::string& Value_Text() const { return F_Text; }
  void SetValue_Text(const std::string& t) { SetText(t); }
  const std::string& Value_Date() const { return F_Text; }
  void SetValue_Date(const std::string& t) { SetText(t); }
  // `Text2Float` of the raw text whatever the type.
  long double Value_Num() const;
  // Stores `Float2Text`(x) as the raw text whatever the type; announces.
  void SetValue_Num(long double x);
  T_Logic Value_Logic() const { return AsLogic(); }
  void SetValue_Logic(T_Logic l) { SetAsLogic(l); }

  // The held stream rewound to position 0; null for a value without one.
  T_Stream* Asstream() const;
  // For a value holding a stream: the stream takes s's extension and content
  // (s is left at its end) and the value announces. Any other value (or a
  // null s) is left as it is, without a signal.
  void SetAsstream(T_Stream* s);

  // The held object reference (the stream for an image value); no signal.
  void* Asobject() const;
  // Holds a reference to an object owned elsewhere; no signal. An image
  // value keeps its own stream and ignores the reference.
  void SetAsobject(void* obj);

  // ---- Comparisons: this value's type decides; results are T_Logic.
  T_Logic Is_Equal(const O_Value& Value) const;
  T_Logic Is_Greater(const O_Value& Value) const;
  T_Logic Is_Less(const O_Value& Value) const;
  T_Logic Is_Equal_Greater(const O_Value& Value) const;
  T_Logic Is_Equal_Less(const O_Value& Value) const;
  // "1" when this value's trimmed, upper-cased text begins the other's;
  // "0" for an empty text on this side.
  T_Logic Is_Equal_Nearest(const O_Value& Value) const;

  // ---- Emptiness
  // Number: 0; image: no stream or size 0; field-list and object: no
  // reference; others: the text without bytes 0 to 31 is blank. A logic "0"
  // and a date "0000-00-00" are not empty.
  bool value_is_empty() const;
  bool value_not_empty() const { return !value_is_empty(); }
  T_Logic Is_Empty() const;

  // ---- Copying
  // Takes Value's type, then `Assign_Value`. A null Value does nothing.
  void Assign(const O_Value* Value);
  // Copies Value's content converted to this value's type (memo: the raw
  // text, without a signal; image: the stream's extension and content; time,
  // field-list and object values: nothing).
  void Assign_Value(const O_Value* Value);
  // Empties the text; number and logic then hold "0", an image empties its
  // stream, other types forget their reference; announces.
  void Clear();

  // ---- Memo lines
  // Lines of the raw text split at CR LF, CR or LF (a final break adds none).
  int line_count() const;
  // Appends a line (the current lines stay only when the text is not blank
  // after removing bytes 0 to 31), stores through `SetText`, announces again.
  void add2memo(const std::string& v);
  void add2memo_lines(const TStringList& v);

 private:
  friend class O_Fld;
  // A value of a type kept as raw text (not an image) holding the text, no
  // change announced.
  O_Value(T_Data_Type DType, const std::string& text);

  T_Data_Type F_Data_Type;
  std::string F_Text;
  std::unique_ptr<T_Stream> f_stream;  // owned, image values only
  void* f_object = nullptr;            // reference of field-list and object values
  int F_Decimals = 0;
};

// An owning list of values. `Data_Type` is carried for the owner; the list's
// operations do not use it.
class O_Values : public O_List<O_Value> {
 public:
  O_Values() = default;
  ~O_Values() override { clear_data(); }

  T_Data_Type Data_Type = IS_TEXT;

  // The value at an index (out of range: the list's index error).
  O_Value* Get_Item(int Index) const { return get_obj(Index); }
  // Frees the value at the index and stores the new one there.
  void Set_Item(int Index, std::unique_ptr<O_Value> Value);
  void Add(std::unique_ptr<O_Value> Value) { add(std::move(Value)); }
  void Insert(int Order, std::unique_ptr<O_Value> Value) { insert(Order, std::move(Value)); }
  // Frees every value.
  void Clear() { clear_data(); }
  // Appends, without clearing, a copy (type and content) of each value of
  // the other list.
  void Assign(const O_Values& other);
};

// The first-language / second-language text pair.
class O_Text : public O_Persistent {
 public:
  O_Text() = default;

  const std::string& AText() const { return FAText; }
  const std::string& LText() const { return FLText; }
  // Store the text and announce.
  void SetAText(const std::string& v);
  void SetLText(const std::string& v);

  // AText for ARABIC, LText for every other language.
  const std::string& Get(T_Language Lang) const;
  void Put(T_Language Lang, const std::string& Text);
  // Stores both texts and announces once.
  void Assign(const std::string& Arabic_Text, const std::string& Latin_Text);
  // Empties both texts without announcing.
  void Clear();

 private:
  std::string FAText;
  std::string FLText;
};

// An id with its text pair.
class o_id_text {
 public:
  explicit o_id_text(int Id) : F_Id(Id) {}

  int Id() const { return F_Id; }
  void SetId(int Id) { F_Id = Id; }
  O_Text& Text() { return F_Text; }
  const O_Text& Text() const { return F_Text; }

 private:
  int F_Id;
  O_Text F_Text;
};

}  // namespace vdo

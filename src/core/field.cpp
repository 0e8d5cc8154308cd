// Fields: construction, the accessors forwarding to the value, the
// sub-parameters kept in a field's text, comparisons, the lookup keys of
// names, and fields made from result columns.
#include "core/field.h"

#include <bit>
#include <cstring>

#include "core/date_text.h"
#include "core/globals.h"
#include "core/lines.h"
#include "core/number.h"
#include "core/param_list.h"
#include "core/session_info.h"
#include "core/text_coding.h"
#include "core/text.h"

namespace vdo {

namespace {

// Both constants shape every name hash. A changed value changes every hash, so a key kept from
// before the change no longer matches one computed after it.
constexpr std::uint64_t kHashSeed = 14695981039346656037ull;
// The multiplier is odd, so the product modulo 2^64 is reversible: two words that differ before
// the multiplication still differ after it.
constexpr std::uint64_t kHashMultiplier = 0x9E3779B97F4A7C15ull;

// Eight bytes upper-cased at once: "a" to "z" lose their 0x20 bit, every
// other byte (blanks, digits, bytes from 0x80 up) stays as it is.
inline std::uint64_t upper_word(std::uint64_t w) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  // With the top bit of each byte cleared, the additions below cannot carry into the next byte:
  // the largest sum is 0x7F + 0x1F = 0x9E.
  const std::uint64_t low7 = w & ~kHigh;
  const std::uint64_t from_a = low7 + (0x80 - 'a') * kOnes;      // high bit set from 'a' up
  const std::uint64_t above_z = low7 + (0x80 - 'z' - 1) * kOnes;  // high bit set above 'z'
  // A byte counts as a small letter when it is at least "a", not above "z" and below 0x80. For "b"
  // (0x62), 0x62 + 0x1F = 0x81 sets the high bit and 0x62 + 5 = 0x67 does not. For "{" (0x7B), the
  // second sum reaches 0x80 and rules it out.
  const std::uint64_t lower = from_a & ~above_z & ~w & kHigh;
  // Moving the marker 0x80 down two places gives 0x20, the bit that separates small letters from
  // capitals, so "b" (0x62) becomes "B" (0x42). Unmarked bytes are XORed with 0.
  return w ^ (lower >> 2);
}

static_assert(std::endian::native == std::endian::little, "name_key_hash reads words little-endian");

// Multiplication carries differences only towards the higher bits; the shift by 29 folds them back
// into the lower ones. The previous hash goes in before the multiplication, so the order of the
// words matters.
inline std::uint64_t mix_word(std::uint64_t h, std::uint64_t w) {
  h = (h ^ w) * kHashMultiplier;
  return h ^ (h >> 29);
}

// Has to change exactly the bytes that upper_word changes. Names are hashed with one and compared
// with the other, so a disagreement would let equal names have different hashes.
inline unsigned char upper_byte(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
}

inline bool is_blank_byte(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

T_Logic logic_of(bool b) { return b ? kLogicTrue : kLogicFalse; }

}  // namespace

// ---------------------------------------------------------------------------
// Lookup keys

namespace {

// The hash of `name_key_hash`, and in the same pass whether upper-casing
// changes the text (it has a small letter).
inline std::uint64_t hash_upper(std::string_view text, bool& has_small) {
  // Word at a time: names are hashed on every field made and every lookup.
  std::uint64_t h = kHashSeed ^ text.size();
  // Gathers every bit that upper-casing flipped in any word; it stays 0 only when the text has no
  // small letter.
  std::uint64_t changed = 0;
  const char* p = text.data();
  std::size_t left = text.size();
  for (; left >= 8; p += 8, left -= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    const std::uint64_t u = upper_word(w);
    changed |= u ^ w;
    h = mix_word(h, u);
  }
  // One to seven bytes are left here. They are padded with zero bytes, and the length mixed into
  // the seed tells a short text from the same text followed by real zero bytes.
  if (left > 0) {
    // The last bytes as the low end of a word, read in one load when the
    // text is long enough (little-endian: the first byte is the lowest).
    std::uint64_t w = 0;
    if (text.size() >= 8) {
      // Loads the last eight bytes of the text, some of them already hashed, and shifts those out.
      // With 11 bytes, left is 3: the load covers bytes 3 to 10, and the shift by 40 bits leaves
      // bytes 8 to 10 at the low end.
      std::memcpy(&w, p + left - 8, 8);
      w >>= 8 * (8 - left);
    } else {
      // An eight-byte load would run outside so short a text. Going from the last byte to the
      // first puts the first one lowest: "AB" gives 0x42, then 0x4241.
      for (std::size_t i = left; i-- > 0;) w = (w << 8) | static_cast<unsigned char>(p[i]);
    }
    // The zero padding is not a letter, so it never marks the text as changed.
    const std::uint64_t u = upper_word(w);
    changed |= u ^ w;
    h = mix_word(h, u);
  }
  has_small = changed != 0;
  return h;
}

}  // namespace

// Gives a text and its upper-cased form the same hash, so a caller can look a name up without
// making an upper-cased copy. Blanks at the ends count; trim first where they should not.
std::uint64_t name_key_hash(std::string_view text) {
  bool has_small = false;
  return hash_upper(text, has_small);
}

// Only the second text is folded to capitals. The first must be upper-cased already, because a
// small letter in it can never match: "QTY" equals "qty", but "qty" as the first argument does not
// even equal itself.
bool name_key_equal(std::string_view upper, std::string_view text) {
  if (upper.size() != text.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (static_cast<unsigned char>(upper[i]) != upper_byte(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

// The result points into the given text and copies nothing, so it is valid only while that text
// lives unchanged. A text of blanks gives an empty view that still lies at the end of the text,
// which set_name_keys needs for its offset.
std::string_view trim_name_view(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && is_blank_byte(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && is_blank_byte(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

// ---------------------------------------------------------------------------
// Construction

O_Fld::O_Fld(const std::string& fName, T_Data_Type FType)
    : FBuffer(std::make_unique<O_Value>(FType == IS_UNKNOWN ? IS_TEXT : FType)) {
  SetName(fName);
}

// The text value made with its text: what SetAsText leaves in a new text
// value, nobody listening to it yet.
O_Fld::O_Fld(const std::string& fName, const std::string& text)
    : f_Fld_Name(fName), FBuffer(std::unique_ptr<O_Value>(new O_Value(IS_TEXT, text))) {
  // The initialiser list fills the name without going through SetName, so the keys have to be
  // derived here.
  set_name_keys();
}

O_Fld::~O_Fld() = default;

std::unique_ptr<O_Fld> O_Fld::Create(const std::string& fName, T_Data_Type FType) {
  return std::make_unique<O_Fld>(fName, FType);
}

std::unique_ptr<O_Fld> O_Fld::Create_Text(const std::string& fName, const std::string& Val) {
  return std::unique_ptr<O_Fld>(new O_Fld(fName, Val));
}

std::unique_ptr<O_Fld> O_Fld::Create_Num(const std::string& fName, long double Val) {
  auto fld = std::make_unique<O_Fld>(fName, IS_NUMBER);
  // What SetAsNum leaves in a new number value, written once: 0 stays "".
  if (Val != 0) fld->FBuffer->SetText(Num2Text(Val));
  return fld;
}

std::unique_ptr<O_Fld> O_Fld::Create_Date(const std::string& fName, const std::string& Val) {
  auto fld = std::make_unique<O_Fld>(fName, IS_DATE);
  fld->SetAsDate(Val);
  return fld;
}

std::unique_ptr<O_Fld> O_Fld::Create_Logic(const std::string& fName, T_Logic Val) {
  auto fld = std::make_unique<O_Fld>(fName, IS_LOGIC);
  fld->SetAsLogic(Val);
  return fld;
}

std::unique_ptr<O_Disp_Fld> O_Disp_Fld::Create(const std::string& Name, T_Data_Type FType) {
  return std::make_unique<O_Disp_Fld>(Name, FType);
}

// Renaming has to go through here: a name changed on its own would leave the hashes and the
// trimmed range describing the old one.
void O_Fld::SetName(const std::string& name) {
  f_Fld_Name = name;
  set_name_keys();
}

// Derives from the name everything a lookup compares. For " Qty " the upper-cased copy is " QTY ",
// the trimmed range begins at 1 with length 3, and the trimmed hash is that of "QTY".
void O_Fld::set_name_keys() {
  const std::string& name = f_Fld_Name;
  // Most names are written in capitals already: the upper-cased copy is made
  // only for a name that has a small letter, found by the hash's own pass.
  f_upper_hash = hash_upper(name, f_has_upper_copy);
  if (f_has_upper_copy) {
    f_upper_name.resize(name.size());
    std::size_t i = 0;
    for (; i + 8 <= name.size(); i += 8) {
      std::uint64_t w;
      std::memcpy(&w, name.data() + i, 8);
      w = upper_word(w);
      std::memcpy(f_upper_name.data() + i, &w, 8);
    }
    for (; i < name.size(); ++i)
      f_upper_name[i] = static_cast<char>(upper_byte(static_cast<unsigned char>(name[i])));
  } else {
    // Drops the copy that an earlier name with small letters may have left.
    f_upper_name.clear();
  }
  // Has to follow the branch above, since the trimmed range is measured within the upper-cased
  // name.
  const std::string& upper = upper_name();
  std::string_view trimmed = trim_name_view(upper);
  // An offset and a length are kept instead of a view, so no pointer into the string is stored.
  f_trim_begin = static_cast<std::uint32_t>(trimmed.data() - upper.data());
  f_trim_length = static_cast<std::uint32_t>(trimmed.size());
  // Trimming only shortens, so equal lengths mean nothing was cut and the first hash can be
  // reused.
  f_trimmed_hash = trimmed.size() == upper.size() ? f_upper_hash : name_key_hash(trimmed);
}

// Swaps the value object and hands the former one to the caller; ignoring the result destroys it.
// A null value is accepted and leaves the field without content, which the accessors below allow
// for.
std::unique_ptr<O_Value> O_Fld::SetValue(std::unique_ptr<O_Value> value) {
  std::unique_ptr<O_Value> former = std::move(FBuffer);
  FBuffer = std::move(value);
  return former;
}

// ---------------------------------------------------------------------------
// Content

T_Data_Type O_Fld::Data_Type() const { return FBuffer ? FBuffer->Data_Type() : IS_UNKNOWN; }
// In a field without a value object the setters drop what they are given, and the getters answer a
// neutral default such as empty text, 0 or false.
void O_Fld::SetData_Type(T_Data_Type t) {
  if (FBuffer) FBuffer->SetData_Type(t);
}
std::string O_Fld::AsText() const { return FBuffer ? FBuffer->AsText() : std::string(); }
void O_Fld::SetAsText(const std::string& v) {
  if (FBuffer) FBuffer->SetAsText(v);
}
// Trims only the returned text; the stored content keeps its blanks.
std::string O_Fld::AsText_trim() const { return Trim_Text(AsText()); }
void O_Fld::SetAsText_trim(const std::string& v) { SetAsText(Trim_Text(v)); }
long double O_Fld::AsNum() const { return FBuffer ? FBuffer->AsNum() : 0; }
void O_Fld::SetAsNum(long double v) {
  if (FBuffer) FBuffer->SetAsNum(v);
}
int O_Fld::AsInt() const { return FBuffer ? FBuffer->AsInt() : 0; }
void O_Fld::SetAsInt(int v) {
  if (FBuffer) FBuffer->SetAsInt(v);
}
std::string O_Fld::AsDate() const { return FBuffer ? FBuffer->AsDate() : std::string("0000-00-00"); }
void O_Fld::SetAsDate(const std::string& v) {
  if (FBuffer) FBuffer->SetAsDate(v);
}
T_Logic O_Fld::AsLogic() const { return FBuffer ? FBuffer->AsLogic() : kLogicFalse; }
void O_Fld::SetAsLogic(T_Logic v) {
  if (FBuffer) FBuffer->SetAsLogic(v);
}
bool O_Fld::Asboolean() const { return FBuffer && FBuffer->Asboolean(); }
void O_Fld::SetAsboolean(bool v) {
  if (FBuffer) FBuffer->SetAsboolean(v);
}
void* O_Fld::Asobject() const { return FBuffer ? FBuffer->Asobject() : nullptr; }
void O_Fld::SetAsobject(void* v) {
  if (FBuffer) FBuffer->SetAsobject(v);
}

// Takes over content, size and decimals, while this field keeps its own name and lookup keys. Size
// and decimals are copied even when this field has no value object.
void O_Fld::Assign(const O_Fld* Fld) {
  if (Fld == nullptr || Fld == this) return;
  if (FBuffer) FBuffer->Assign(Fld->FBuffer.get());
  FSize = Fld->FSize;
  FDec = Fld->FDec;
}

// ---------------------------------------------------------------------------
// Sub-parameters

bool O_Fld::is_s_param_fld() const { return upper_name() == "S_PARAM"; }

// Searches the whole content as plain text, without splitting it into parameters.
bool O_Fld::has_param(const std::string& param_id) const { return Pos_Text(param_id, AsText()) > 0; }

std::string O_Fld::Get_AsText_from_param(const std::string& param_id) const {
  if (!has_param(param_id)) return "";
  o_param_list params;
  params.set_Text(AsText());
  return params.get_param_text(param_id);
}

// Rebuilds the whole content: the text is parsed into a list, the one parameter is put in, and the
// list's text is written back. The typed Put methods end here, so they too do nothing without a
// value object.
void O_Fld::Put_AsText2param(const std::string& param_id, const std::string& Val) {
  if (!FBuffer) return;
  o_param_list params;
  params.set_Text(FBuffer->Text());
  params.add_param_text(param_id, Val);
  FBuffer->SetText(params.Text());
}

// In this and the other typed getters, a missing parameter reaches the conversion as empty text.
long double O_Fld::Get_Asnum_from_param(const std::string& param_id) const {
  return Text2Float(Get_AsText_from_param(param_id));
}
void O_Fld::Put_Asnum2param(const std::string& param_id, long double Val) {
  Put_AsText2param(param_id, Float2Text(Val));
}
int O_Fld::Get_Asint_from_param(const std::string& param_id) const {
  return Text2Int(Get_AsText_from_param(param_id));
}
void O_Fld::Put_Asint2param(const std::string& param_id, int Val) {
  Put_AsText2param(param_id, Float2Text(Val));
}
T_Logic O_Fld::Get_Aslogic_from_param(const std::string& param_id) const {
  return Text2Logic(Get_AsText_from_param(param_id));
}
void O_Fld::Put_Aslogic2param(const std::string& param_id, T_Logic Val) {
  // Any value other than kLogicTrue is written as "0".
  Put_AsText2param(param_id, Val == kLogicTrue ? "1" : "0");
}
bool O_Fld::Get_Asboolean_from_param(const std::string& param_id) const {
  return Text2Bool(Get_AsText_from_param(param_id));
}
void O_Fld::Put_Asboolean2param(const std::string& param_id, bool Val) {
  Put_AsText2param(param_id, Val ? "1" : "0");
}
std::string O_Fld::Get_Asdate_from_param(const std::string& param_id) const {
  return Get_AsText_from_param(param_id);
}
void O_Fld::Put_Asdate2param(const std::string& param_id, const std::string& Val) {
  // The date is stored as given, with no check or conversion.
  Put_AsText2param(param_id, Val);
}

// ---------------------------------------------------------------------------
// Comparisons

T_Logic O_Fld::Equal(const O_Fld* Fld) const {
  // A missing field or value makes the comparison false, even when both sides lack a value. False
  // from Equal therefore does not prove that the contents differ.
  if (Fld == nullptr || !FBuffer || !Fld->FBuffer) return kLogicFalse;
  return FBuffer->Is_Equal(*Fld->FBuffer);
}

T_Logic O_Fld::Greater(const O_Fld* Fld) const {
  if (Fld == nullptr || !FBuffer || !Fld->FBuffer) return kLogicFalse;
  return FBuffer->Is_Greater(*Fld->FBuffer);
}

T_Logic O_Fld::Less(const O_Fld* Fld) const {
  if (Fld == nullptr || !FBuffer || !Fld->FBuffer) return kLogicFalse;
  return FBuffer->Is_Less(*Fld->FBuffer);
}

T_Logic O_Fld::Equal_Greater(const O_Fld* Fld) const {
  // Not the same as negating Less: with a missing side every comparison is false, and the negation
  // would turn that into true.
  return logic_of(Greater(Fld) == kLogicTrue || Equal(Fld) == kLogicTrue);
}

T_Logic O_Fld::Equal_Less(const O_Fld* Fld) const {
  return logic_of(Less(Fld) == kLogicTrue || Equal(Fld) == kLogicTrue);
}

T_Logic O_Fld::Equal_Nearest(const O_Fld* Fld) const {
  if (Fld == nullptr || !FBuffer || !Fld->FBuffer) return kLogicFalse;
  // Asks in both directions, so the answer does not depend on which of the two fields is asked.
  if (FBuffer->Is_Equal_Nearest(*Fld->FBuffer) == kLogicTrue) return kLogicTrue;
  return Fld->FBuffer->Is_Equal_Nearest(*FBuffer);
}

T_Logic O_Fld::Is_Between(const O_Fld* First, const O_Fld* Last) const {
  // Both bounds belong to the range. A missing bound makes the result false; it does not leave
  // that side open.
  return logic_of(Equal_Greater(First) == kLogicTrue && Equal_Less(Last) == kLogicTrue);
}

// ---------------------------------------------------------------------------
// Fields from result columns

T_Data_Type Field_Type2Data_Type(const Column_Info& column) {
  // There is no default label, so compilers can warn about a kind that is not handled. A value
  // outside the cases ends as IS_UNKNOWN, which the O_Fld constructor turns into a text field.
  switch (column.kind) {
    case Column_Kind::text:
    case Column_Kind::unknown:
      return IS_TEXT;
    case Column_Kind::integer:
    case Column_Kind::floating:
    case Column_Kind::datetime:
      return IS_NUMBER;
    case Column_Kind::boolean:
      return IS_LOGIC;
    case Column_Kind::date:
      return IS_DATE;
    case Column_Kind::time:
      return IS_TIME;
    case Column_Kind::blob:
      return IS_IMAGE;
    case Column_Kind::memo:
      return IS_MEMO;
  }
  return IS_UNKNOWN;
}

std::string Field_Text(const Column_Value& value, bool coded) {
  // A null column and an empty text give the same result here; only is_null tells them apart.
  if (value.is_null) return {};
  return coded ? Text_Coding().Code_Data_Text(value.text) : Printable_Text(value.text);
}

std::unique_ptr<O_Fld> Field2Fld(const Column_Info& column, const Column_Value& value) {
  auto fld = O_Fld::Create(column.name, Field_Type2Data_Type(column));
  fld->SetSize(column.size);
  fld->SetRequired(column.required ? kLogicTrue : kLogicFalse);
  // Leaves after type, size and required flag are set, so a null column still gives a field that
  // describes its column.
  if (value.is_null) return fld;
  switch (column.kind) {
    case Column_Kind::text:
    case Column_Kind::unknown:
      fld->SetAsText(Field_Text(value, GetCoded_Data("") == kLogicTrue));
      break;
    case Column_Kind::integer:
    case Column_Kind::floating:
      fld->SetAsNum(Text2Num(value.text));
      break;
    case Column_Kind::boolean:
      fld->SetAsLogic(Num2Logic(Text2Num(value.text)));
      break;
    case Column_Kind::date:
    // A shorter text passes whole, since substr stops at its end; "2024-03-05 14:30:00" gives
    // "2024-03-05", without the time of day.
    case Column_Kind::datetime:
      // The date part "YYYY-MM-DD"; a date-time field keeps its serial day.
      fld->SetAsDate(value.text.substr(0, 10));
      break;
    case Column_Kind::memo:
      fld->SetData_Type(IS_MEMO);
      // The value needs no null test, because Create has just made the field with one.
      fld->Value()->SetAsMemo(Lines_From_Text(value.text));
      break;
    case Column_Kind::time:
    case Column_Kind::blob:
      break;  // no content
  }
  return fld;
}

// ---------------------------------------------------------------------------
// Accessors of a field that may be missing

T_Data_Type Data_Type(const O_Fld* fld) { return fld ? fld->Data_Type() : IS_UNKNOWN; }
// These functions add a second level to the methods of the same name: a null field gives the same
// default as a field without a value object, so the defaults in both places must stay alike.
std::string AsText(const O_Fld* fld) { return fld ? fld->AsText() : std::string(); }
std::string AsText_trim(const O_Fld* fld) { return fld ? fld->AsText_trim() : std::string(); }
long double AsNum(const O_Fld* fld) { return fld ? fld->AsNum() : 0; }
int AsInt(const O_Fld* fld) { return fld ? fld->AsInt() : 0; }
std::string AsDate(const O_Fld* fld) { return fld ? fld->AsDate() : std::string("0000-00-00"); }
T_Logic AsLogic(const O_Fld* fld) { return fld ? fld->AsLogic() : kLogicFalse; }
bool Asboolean(const O_Fld* fld) { return fld && fld->Asboolean(); }
void* Asobject(const O_Fld* fld) { return fld ? fld->Asobject() : nullptr; }

// Setting a missing field does nothing and reports nothing; a caller that must know has to test
// the pointer itself.
void SetAsText(O_Fld* fld, const std::string& v) {
  if (fld) fld->SetAsText(v);
}
void SetAsNum(O_Fld* fld, long double v) {
  if (fld) fld->SetAsNum(v);
}
void SetAsInt(O_Fld* fld, int v) {
  if (fld) fld->SetAsInt(v);
}
void SetAsDate(O_Fld* fld, const std::string& v) {
  if (fld) fld->SetAsDate(v);
}
void SetAsLogic(O_Fld* fld, T_Logic v) {
  if (fld) fld->SetAsLogic(v);
}
void SetAsboolean(O_Fld* fld, bool v) {
  if (fld) fld->SetAsboolean(v);
}
void SetAsobject(O_Fld* fld, void* v) {
  if (fld) fld->SetAsobject(v);
}

}  // namespace vdo

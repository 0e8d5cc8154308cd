// Typed values and bilingual texts: the conversions between a value's
// stored text and its typed forms, its writers with their change signals,
// comparisons, emptiness and memo lines.
#include "core/value.h"

#include <cmath>
#include <limits>

#include "core/date_text.h"
#include "core/number.h"
#include "core/stream.h"
#include "core/text.h"

namespace vdo {

namespace {

// The lines, each followed by CR LF.
std::string join_crlf(const TStringList& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

// The text holds nothing but bytes 0 to 31 and blanks.
bool is_blank_text(const std::string& text) {
  return Trim_Text(Remove_Non_Printable(text)).empty();
}

T_Logic logic_of(bool b) { return b ? kLogicTrue : kLogicFalse; }

// Truncates toward zero, held to the 32-bit range (NaN gives 0).
int truncate_to_int(long double x) {
  if (std::isnan(x)) return 0;
  long double t = std::trunc(x);
  // The bounds are tested before the cast because converting a floating value outside the int
  // range is undefined. 3,000,000,000 gives 2,147,483,647, and an infinity is caught here too.
  if (t >= static_cast<long double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (t <= static_cast<long double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(t);
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

O_Value::O_Value(T_Data_Type DType) : F_Data_Type(DType) {
  if (DType == IS_IMAGE) f_stream = std::make_unique<T_Stream>();
}

// Stores the text as it stands: no conversion to the type, no change signal, and no stream
// whatever the type.
O_Value::O_Value(T_Data_Type DType, const std::string& text) : F_Data_Type(DType), F_Text(text) {}

O_Value::~O_Value() = default;

std::unique_ptr<O_Value> O_Value::Create(T_Data_Type DType) { return std::make_unique<O_Value>(DType); }

std::unique_ptr<O_Value> O_Value::Create_Text(const std::string& Val) {
  auto v = std::make_unique<O_Value>(IS_TEXT);
  v->SetAsText(Val);
  return v;
}

std::unique_ptr<O_Value> O_Value::Create_ID(const std::string& Val) { return Create_Text(Val); }

std::unique_ptr<O_Value> O_Value::Create_Num(long double Val) {
  auto v = std::make_unique<O_Value>(IS_NUMBER);
  // What SetAsNum leaves in a new number value, written once: 0 stays "".
  if (Val != 0) v->F_Text = Num2Text(Val);
  return v;
}

std::unique_ptr<O_Value> O_Value::Create_Logic(T_Logic Val) {
  auto v = std::make_unique<O_Value>(IS_LOGIC);
  v->SetAsLogic(Val);
  return v;
}

std::unique_ptr<O_Value> O_Value::Create_Date(const std::string& Val) {
  auto v = std::make_unique<O_Value>(IS_DATE);
  v->SetAsDate(Val);
  return v;
}

std::unique_ptr<O_Value> O_Value::Create_stream(T_Stream& Val) {
  auto v = std::make_unique<O_Value>(IS_IMAGE);
  // The constructor has already made the stream for IS_IMAGE, so it is used without a check.
  v->f_stream->Assign(&Val);
  return v;
}

void O_Value::SetData_Type(T_Data_Type t) {
  // Keeping the same type leaves text, stream and object untouched. Assign relies on this: a
  // number assigned to an equal number still finds its old text and sends no signal.
  if (t == F_Data_Type) return;
  switch (t) {
    case IS_TEXT:
    case IS_DATE:
      F_Text.clear();
      break;
    case IS_NUMBER:
    case IS_LOGIC:
      F_Text.assign(1, kLogicFalse);
      break;
    // The other types keep the old text, so a text value turned into a memo still holds what it
    // held.
    default:
      break;
  }
  F_Data_Type = t;
  // The old stream is freed, which ends the life of pointers handed out by Asstream; the object is
  // only forgotten, since the value does not own it.
  f_stream.reset();
  f_object = nullptr;
  if (t == IS_IMAGE) f_stream = std::make_unique<T_Stream>();
}

// ---------------------------------------------------------------------------
// Readers

std::string O_Value::AsText() const {
  switch (F_Data_Type) {
    case IS_TEXT:
    case IS_TABLE:
    case IS_MEMO:
    case IS_UNKNOWN:
    case IS_DATE:
      return F_Text;
    case IS_NUMBER:
      return Num2Text_Of_Text(F_Text);  // Num2Text(AsNum())
    case IS_LOGIC:
      return std::string(1, AsLogic());
    default:
      return "";
  }
}

std::string O_Value::AsMemoText() const {
  return F_Data_Type == IS_MEMO ? Replace_CRLF_Space(F_Text) : AsText();
}

// The type decides how the stored text is read. A memo gives 0 even when its text is a number;
// Value_Num reads the stored text whatever the type.
long double O_Value::AsNum() const {
  switch (F_Data_Type) {
    case IS_TEXT:
    case IS_TABLE:
    case IS_NUMBER:
    case IS_UNKNOWN:
      return Text2Float(F_Text);
    case IS_DATE:
      return Date_Text2Serial(F_Text);
    case IS_LOGIC:
      return AsLogic() == kLogicFalse ? 0 : 1;
    default:
      return 0;
  }
}

int O_Value::AsInt() const { return truncate_to_int(AsNum()); }

T_Logic O_Value::AsLogic() const {
  switch (F_Data_Type) {
    case IS_TEXT:
    case IS_TABLE:
      // Only the first character counts; the rest of the text has no effect.
      return F_Text.empty() ? kLogicFalse : Text2Logic(F_Text.substr(0, 1));
    case IS_NUMBER:
      return AsNum() == 0 ? kLogicFalse : kLogicTrue;
    case IS_LOGIC:
    case IS_UNKNOWN:
      // This is a text comparison, not a numeric one: "1", "2" and "T" sort at or after "1" and
      // are true, while "", "0" and "-1" are false.
      return logic_of(Trim_Right(F_Text) >= std::string("1"));
    default:
      return kLogicFalse;
  }
}

bool O_Value::Asboolean() const { return AsLogic() == kLogicTrue; }

std::string O_Value::AsDate() const {
  switch (F_Data_Type) {
    case IS_TEXT:
    case IS_TABLE:
    case IS_DATE:
    case IS_UNKNOWN:
      return F_Text;
    case IS_NUMBER:
      return Serial2Greg_Text(AsNum());
    default:
      return "";
  }
}

long double O_Value::Value_Num() const { return Text2Float(F_Text); }

// ---------------------------------------------------------------------------
// Writers

void O_Value::SetAsText(const std::string& v) {
  switch (F_Data_Type) {
    case IS_TEXT:
    case IS_TABLE:
    case IS_MEMO:
    case IS_UNKNOWN:
      if (v != F_Text) F_Text = v;
      break;
    case IS_NUMBER:
      // Commas are removed first, so "1,250" is read as 1250.
      SetAsNum(Text2Num(Remove_Char(v, ',')));
      break;
    case IS_DATE:
      SetAsDate(v);
      break;
    case IS_LOGIC:
      SetAsLogic(v.empty() ? kLogicFalse : Text2Logic(v.substr(0, 1)));
      break;
    default:
      break;
  }
  Do_Change();
}

void O_Value::SetAsNum(long double x) {
  switch (F_Data_Type) {
    case IS_TEXT:
    case IS_TABLE:
    case IS_MEMO:
      SetAsText(Num2Text(x));
      break;
    case IS_NUMBER:
    case IS_UNKNOWN:
      // The numbers are compared, not their texts, so setting 0 in a new number value leaves its
      // text "" instead of writing a zero.
      if (x == Text2Float(F_Text)) return;  // unchanged: no signal
      F_Text = Float2Text(x);
      break;
    case IS_DATE:
      SetAsDate(Serial2Greg_Text(x));
      break;
    case IS_LOGIC:
      SetAsLogic(x == 0 ? kLogicFalse : kLogicTrue);
      break;
    default:
      break;
  }
  Do_Change();
}

void O_Value::SetAsInt(int n) { SetAsNum(n); }

void O_Value::SetAsLogic(T_Logic l) {
  switch (F_Data_Type) {
    case IS_TEXT:
    case IS_TABLE:
    case IS_UNKNOWN:
      // False becomes empty text, not "0"; every other character is stored as given. The cases
      // below differ: a number takes anything but '0' as 1, and a logical value takes anything but
      // '1' as false.
      SetAsText(l == kLogicFalse ? std::string() : std::string(1, l));
      break;
    case IS_NUMBER:
      SetAsNum(l == kLogicFalse ? 0 : 1);
      break;
    case IS_DATE:
      // A date has no logical form, so either truth value empties it.
      SetAsText("");
      break;
    case IS_LOGIC:
      F_Text.assign(1, l == kLogicTrue ? kLogicTrue : kLogicFalse);
      break;
    default:
      break;
  }
  Do_Change();
}

void O_Value::SetAsboolean(bool b) { SetAsLogic(logic_of(b)); }

void O_Value::SetAsDate(const std::string& d) {
  switch (F_Data_Type) {
    case IS_TEXT:
    case IS_TABLE:
      SetAsText(d);
      break;
    case IS_NUMBER:
      SetAsNum(Date_Text2Serial(d));
      break;
    case IS_DATE:
    case IS_UNKNOWN:
      if (d == F_Text) return;  // unchanged: no signal
      F_Text = d;
      break;
    default:
      break;
  }
  Do_Change();
}

// Writes the lines whatever the type. The last line gets its CR LF too, so two lines give two line
// ends and an empty list gives "".
void O_Value::SetAsMemo(const TStringList& lines) {
  F_Text = join_crlf(lines);
  Do_Change();
}

// The raw writer: no conversion to the type and no test for an unchanged text, so it signals on
// every call.
void O_Value::SetText(const std::string& t) {
  F_Text = t;
  Do_Change();
}

void O_Value::SetValue_Num(long double x) {
  F_Text = Float2Text(x);
  Do_Change();
}

// ---------------------------------------------------------------------------
// Stream and object

T_Stream* O_Value::Asstream() const {
  if (!f_stream) return nullptr;
  // Rewinds, so the caller reads from the start. The stream stays owned by the value and is
  // shared, so a second call also moves the position for whoever holds the first pointer.
  f_stream->SetPosition(0);
  return f_stream.get();
}

void O_Value::SetAsstream(T_Stream* s) {
  if (!f_stream || s == nullptr) return;
  f_stream->Assign(s);
  Do_Change();
}

void* O_Value::Asobject() const {
  // For an image the object is its own stream, returned without the rewind that Asstream does.
  if (F_Data_Type == IS_IMAGE) return f_stream.get();
  return f_object;
}

void O_Value::SetAsobject(void* obj) {
  // An image keeps its own stream as its object, so a pointer from outside is ignored. Storing an
  // object sends no signal for the other types either.
  if (F_Data_Type == IS_IMAGE) return;
  f_object = obj;
}

// ---------------------------------------------------------------------------
// Comparisons

T_Logic O_Value::Is_Equal(const O_Value& Value) const {
  // The type of this value, not of the other, picks the comparison, so swapping the two can change
  // the answer: text "a" equals memo "A" because case is ignored, but memo "A" does not equal text
  // "a".
  switch (F_Data_Type) {
    case IS_TEXT: {
      std::string a = AsText();
      std::string b = Value.AsText();
      if (Trim_Text(a).empty() && Trim_Text(b).empty()) return kLogicTrue;
      // Trailing blanks and case are ignored but leading blanks count: "ab " equals "AB", " ab"
      // does not.
      return logic_of(Upper_Text(Trim_Right(a)) == Upper_Text(Trim_Right(b)));
    }
    case IS_NUMBER:
      return logic_of(AsNum() == Value.AsNum());
    case IS_MEMO:
      return logic_of(AsText() == Value.AsText());
    case IS_DATE:
      return logic_of(AsDate() == Value.AsDate());
    case IS_LOGIC:
      return logic_of(AsLogic() == Value.AsLogic());
    default:
      // Types without a case here, such as tables and images, are never equal, not even to
      // themselves.
      return kLogicFalse;
  }
}

T_Logic O_Value::Is_Greater(const O_Value& Value) const {
  switch (F_Data_Type) {
    case IS_TEXT:
      // Order is by bytes, with case and blanks counting, unlike Is_Equal. "a" against "A" is
      // therefore both equal and greater.
      return logic_of(AsText() > Value.AsText());
    case IS_NUMBER:
      return logic_of(AsNum() > Value.AsNum());
    case IS_DATE:
      // Dates are compared as text, so the order follows the calendar only when both are written
      // year first with fixed widths.
      return logic_of(AsDate() > Value.AsDate());
    case IS_LOGIC:
      return logic_of(AsLogic() == kLogicTrue && Value.AsLogic() == kLogicFalse);
    default:
      return kLogicFalse;
  }
}

T_Logic O_Value::Is_Less(const O_Value& Value) const {
  switch (F_Data_Type) {
    case IS_TEXT:
      return logic_of(AsText() < Value.AsText());
    case IS_NUMBER:
      return logic_of(AsNum() < Value.AsNum());
    case IS_DATE:
      return logic_of(AsDate() < Value.AsDate());
    case IS_LOGIC:
      return logic_of(AsLogic() == kLogicFalse && Value.AsLogic() == kLogicTrue);
    default:
      return kLogicFalse;
  }
}

T_Logic O_Value::Is_Equal_Greater(const O_Value& Value) const {
  // A memo has no order, so for it this is true only when the two are equal.
  return logic_of(Is_Equal(Value) == kLogicTrue || Is_Greater(Value) == kLogicTrue);
}

T_Logic O_Value::Is_Equal_Less(const O_Value& Value) const {
  return logic_of(Is_Equal(Value) == kLogicTrue || Is_Less(Value) == kLogicTrue);
}

T_Logic O_Value::Is_Equal_Nearest(const O_Value& Value) const {
  std::string mine = Trim_Upper_Text(AsText());
  // An empty text is a prefix of everything, so without this test it would match every value.
  if (mine.empty()) return kLogicFalse;
  std::string other = Trim_Upper_Text(Value.AsText());
  // True when the other text begins with this one: "ab" matches "Abc", but "Abc" does not match
  // "ab", since the shorter text cannot supply all the characters.
  return logic_of(other.compare(0, mine.size(), mine) == 0);
}

// ---------------------------------------------------------------------------
// Emptiness, copying, clearing

bool O_Value::value_is_empty() const {
  switch (F_Data_Type) {
    case IS_NUMBER:
      return AsNum() == 0;
    case IS_IMAGE:
      return !f_stream || f_stream->Size() == 0;
    case IS_FLDS:
    case IS_OBJECT:
      return f_object == nullptr;
    default:
      // A logical value lands here too, so a stored "0" is not empty, whereas a number 0 is.
      return is_blank_text(F_Text);
  }
}

T_Logic O_Value::Is_Empty() const { return logic_of(value_is_empty()); }

void O_Value::Assign(const O_Value* Value) {
  if (Value == nullptr) return;
  // The type must change first, because Assign_Value converts to whatever type this value has at
  // that moment.
  SetData_Type(Value->F_Data_Type);
  Assign_Value(Value);
}

void O_Value::Assign_Value(const O_Value* Value) {
  if (Value == nullptr) return;
  switch (F_Data_Type) {
    case IS_TEXT:
    case IS_UNKNOWN:
    case IS_TABLE:
      SetAsText(Value->AsText());
      break;
    case IS_NUMBER:
      SetAsNum(Value->AsNum());
      break;
    case IS_MEMO:
      F_Text = Value->F_Text;  // raw copy, no signal
      break;
    case IS_DATE:
      SetAsDate(Value->AsDate());
      break;
    case IS_LOGIC:
      SetAsLogic(Value->AsLogic());
      break;
    case IS_IMAGE:
      // A source without a stream leaves the image as it was and sends no signal, and a value is
      // not copied onto itself.
      if (Value->f_stream && Value != this) {
        f_stream->Assign(Value->f_stream.get());
        Do_Change();
      }
      break;
    default:
      break;  // time, field-list and object values: nothing is copied
  }
}

void O_Value::Clear() {
  F_Text.clear();
  switch (F_Data_Type) {
    case IS_NUMBER:
    case IS_LOGIC:
      F_Text.assign(1, kLogicFalse);
      break;
    case IS_IMAGE:
      // The stream is emptied but kept, so pointers from Asstream stay valid.
      if (f_stream) f_stream->Clear();
      break;
    default:
      f_object = nullptr;
      break;
  }
  Do_Change();
}

// ---------------------------------------------------------------------------
// Memo lines

int O_Value::line_count() const { return static_cast<int>(Lines_From_Text(F_Text).size()); }

void O_Value::add2memo(const std::string& v) { add2memo_lines(TStringList{v}); }

void O_Value::add2memo_lines(const TStringList& v) {
  TStringList lines;
  // A blank memo starts from no lines, so the first line added becomes line one instead of
  // following an empty one.
  if (!is_blank_text(F_Text)) lines = Lines_From_Text(F_Text);
  lines.insert(lines.end(), v.begin(), v.end());
  // Rebuilding the whole text gives every line, old and new, a CR LF ending. SetText signals, and
  // the call below signals again.
  SetText(join_crlf(lines));
  Do_Change();
}

// ---------------------------------------------------------------------------
// O_Values

void O_Values::Set_Item(int Index, std::unique_ptr<O_Value> Value) {
  set_obj(Index, std::move(Value));  // the former value is freed here
}

void O_Values::Assign(const O_Values& other) {
  // Copy first, so that assigning a list to itself appends its own copies.
  std::vector<std::unique_ptr<O_Value>> copies;
  for (int i = 0; i < other.count(); ++i) {
    const O_Value* source = other.get_obj(i);
    // Empty slots are copied as empty slots, so the copies keep the order and spacing of the
    // source.
    if (source == nullptr) {
      copies.push_back(nullptr);
      continue;
    }
    auto copy = std::make_unique<O_Value>(source->Data_Type());
    copy->Assign(source);
    copies.push_back(std::move(copy));
  }
  // The copies are appended and the present items stay: a list of 2 assigned a list of 3 ends with
  // 5.
  for (auto& copy : copies) add(std::move(copy));
}

// ---------------------------------------------------------------------------
// O_Text

void O_Text::SetAText(const std::string& v) {
  FAText = v;
  Do_Change();
}

void O_Text::SetLText(const std::string& v) {
  FLText = v;
  Do_Change();
}

// Any language other than ARABIC gives the Latin text.
const std::string& O_Text::Get(T_Language Lang) const { return Lang == ARABIC ? FAText : FLText; }

void O_Text::Put(T_Language Lang, const std::string& Text) {
  if (Lang == ARABIC)
    SetAText(Text);
  else
    SetLText(Text);
}

void O_Text::Assign(const std::string& Arabic_Text, const std::string& Latin_Text) {
  FAText = Arabic_Text;
  FLText = Latin_Text;
  // One signal after both texts are stored, so a handler never sees the new Arabic text beside the
  // old Latin one, as it could with two calls of Put.
  Do_Change();
}

// Sends no signal, unlike Assign with two empty texts.
void O_Text::Clear() {
  FAText.clear();
  FLText.clear();
}

}  // namespace vdo

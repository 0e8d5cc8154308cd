// Code formats: level tables, segments, the code format's operations and its
// flat form.
#include "core/code_format.h"

#include <algorithm>
#include <utility>

#include "core/dialect.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/text.h"

namespace vdo {

namespace {

// Both level tables keep an entry 0 that is not a level, so a number has to pass this test before
// it may be used as an index.
bool valid_level(int level) { return level >= 1 && level <= kMaxLevels; }

// The size as a signed number: lengths are subtracted from one another here, and a difference such
// as Net_Length may fall below 0.
int text_length(const std::string& s) { return static_cast<int>(s.size()); }

// The successor of a code character: "9" is followed by "A", any other
// character by the next code. Code 255 has none (false).
bool next_code_char(char& c) {
  // Char may be signed, so the code is taken as unsigned first; otherwise a byte above 127 would
  // read as negative and the test for 255 would not match.
  const auto u = static_cast<unsigned char>(c);
  if (u == 255) return false;
  c = (c == '9') ? 'A' : static_cast<char>(u + 1);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// O_Levels

O_Levels::O_Levels() { Clear(); }

void O_Levels::Clear() {
  // Only records already made are visited. The write to level 1 that follows goes through the
  // growing operator[], so it also makes that record in a new, empty table.
  for (std::size_t i = 1; i < Rec_Levels.size(); ++i) Rec_Levels[i].width = 0;
  Rec_Levels[1].width = kDefaultLevelWidth;
}

int O_Levels::Get(int Level_Index) const {
  // The const operator[] is the one that must be used here: the other would make records up to the
  // level asked for, just by reading it.
  return valid_level(Level_Index) ? std::as_const(Rec_Levels)[static_cast<std::size_t>(Level_Index)].width : 0;
}

void O_Levels::Put(int Index, int Level) {
  if (!valid_level(Index)) return;
  // A level never written already reads 0.
  if (Level == 0 && static_cast<std::size_t>(Index) >= Rec_Levels.size()) return;
  Rec_Levels[static_cast<std::size_t>(Index)].width = Level;
}

int O_Levels::Count() const {
  // size() counts record 0, hence the minus 1; an empty table starts at -1 and falls through to 1.
  // The highest used level decides, so widths 2, 0, 3 give 3 although level 2 is unused.
  for (int i = std::min(kMaxLevels, static_cast<int>(Rec_Levels.size()) - 1); i >= 1; --i)
    if (Get(i) > 0) return i;
  return 1;
}

void O_Levels::SetCount(int v) {
  F_Count = v;
  for (int i = 1; i <= kMaxLevels; ++i) {
    // Levels above v that were never written stay unmade.
    if (i > v && static_cast<std::size_t>(i) >= Rec_Levels.size()) break;
    // The reference is taken anew in each pass because a write to a higher level may grow the
    // vector and move its records. With v = 3, widths 2, 0, 5, 4 become 2, 20, 5, 0.
    T_Level_Rec& rec = Rec_Levels[static_cast<std::size_t>(i)];
    if (i > v)
      rec.width = 0;
    else if (rec.width == 0)
      rec.width = kDefaultLevelWidth;
    rec.Text.clear();
    rec.Dict_Id.clear();
  }
}

void O_Levels::Assign(const O_Levels& other) {
  if (this != &other) Rec_Levels = other.Rec_Levels;
}

void O_Levels::Assign_DLL_Format_Level(const O_DLL_Format_Levels& other) {
  // The raw widths: Put may have written some above the flat table's count.
  for (int i = 1; i <= kMaxLevels; ++i) Put(i, other.F_Levels[static_cast<std::size_t>(i)]);
}

void O_Levels::Add(int width) {
  const int count = Count();
  if (count < kMaxLevels) Put(count + 1, width);
}

void O_Levels::Delete(int i) {
  // The count is taken once, before the first write, because Count() is computed from the widths
  // that the loop changes. Deleting level 1 of widths 2, 3, 4 moves 3 and 4 down and clears level
  // 3.
  const int count = Count();
  if (i < 1 || i > count) return;
  for (int k = i; k < count; ++k) Put(k, Get(k + 1));
  Put(count, 0);
}

// ---------------------------------------------------------------------------
// O_Segment, O_Segments

O_Segment::O_Segment()
    : F_Default_Value(std::make_unique<O_Value>(IS_TEXT)), F_Dict_Format(std::make_unique<O_Format>()) {}

O_Segment::~O_Segment() = default;

void O_Segment::SetDict_Format(const O_Format& v) { F_Dict_Format->Assign(v); }

int O_Segment::Size() const { return F_Dict_Format ? F_Dict_Format->Length() : 0; }

void O_Segment::Assign(const O_Segment& other) {
  F_Segment_Id = other.F_Segment_Id;
  F_Fld_Name = other.F_Fld_Name;
  F_Show_Type = other.F_Show_Type;
  F_Auto_Serial = other.F_Auto_Serial;
  F_Related_Dict = other.F_Related_Dict;
}

O_Segments::~O_Segments() { F_List.clear_data(); }

O_Segment* O_Segments::Get_Segment(int index) const {
  if (index < 0 || index >= F_List.count()) return nullptr;
  return F_List.get_obj(index);
}

void O_Segments::Add_Segment(std::unique_ptr<O_Segment> segment) { F_List.add(std::move(segment)); }

std::unique_ptr<O_Segment> O_Segments::Delete_Segment(int index) {
  if (index < 0 || index >= F_List.count()) return nullptr;
  return F_List.Delete(index);
}

void O_Segments::Assign(const O_Segments& other) {
  // Assigning a list to itself has to stop here, as clear_data would free the segments the loop is
  // about to read.
  if (&other == this) return;
  F_List.clear_data();
  for (int i = 0; i < other.Count(); ++i) {
    auto segment = std::make_unique<O_Segment>();
    segment->Assign(*other.Get_Segment(i));
    F_List.add(std::move(segment));
  }
}

// ---------------------------------------------------------------------------
// O_Format: settings and lengths

O_Format::O_Format() = default;

O_Format::~O_Format() = default;

void O_Format::SetSeparator(const std::string& v) {
  // With NUL stored as an empty text, FSeparator.empty() is the one test the other methods need
  // for "no separator".
  FSeparator = (v.size() == 1 && v[0] == '\0') ? std::string() : v;
}

T_Logic O_Format::Has_Separator() const { return Bool2Logic(!FSeparator.empty()); }

T_Logic O_Format::Has_Auto_Serial_Segment() const {
  for (int i = 0; i < FSegments.Count(); ++i)
    if (FSegments.Get_Segment(i)->Auto_Serial() == kLogicTrue) return kLogicTrue;
  return kLogicFalse;
}

// Widths 2, 2, 3 with the separator "-" give 2 for level 1, 5 for level 2 and 7 + 2 = 9 for level
// 3. The separator in front of the next level is not included.
int O_Format::Level_Length(int Level) const {
  if (Level < 1) return 0;
  Level = std::min(Level, kMaxLevels);
  int length = 0;
  for (int i = 1; i <= Level; ++i) length += FLevels.Get(i);
  if (!FSeparator.empty()) length += Level - 1;
  return length;
}

int O_Format::Get_Level_Start_Pos(int Level) const {
  if (Level < 2) return 1;
  // The end of the level before, plus one, plus one more to step over the separator. With widths
  // 2, 2, 3 and "-", level 3 starts at 5 + 1 + 1 = 7, as in 01-02-003.
  return Level_Length(Level - 1) + 1 + (FSeparator.empty() ? 0 : 1);
}

int O_Format::Segment_Length(int Seg_Order) const {
  // A k above the number of segments is cut to that number. Each size comes from the segment's own
  // format, so a segmented format inside a segment is measured by the same rules.
  const int k = std::min(Seg_Order, FSegments.Count());
  if (k < 1) return 0;
  int length = 0;
  for (int i = 0; i < k; ++i) length += FSegments.Get_Segment(i)->Size();
  if (!FSeparator.empty()) length += k - 1;
  return length;
}

int O_Format::Length() const {
  if (FSegments.Count() == 0) return Level_Length(Max_levels());
  return Segments_Length();
}

void O_Format::SetLength(int v) {
  // With several levels the length is the sum of their widths, and one number could not say which
  // level should change.
  if (Max_levels() <= 1) FLevels.Put(1, v);
}

int O_Format::Net_Length() const {
  const int own = FSegments.Count() > 0 ? Segments_Length() : Level_Length(Max_levels());
  // A prefix and postfix longer than the code make this negative; the comparison in
  // Adjust_Format_Text is then false and adds nothing.
  return std::min(Length(), own) - text_length(F_Prefix) - text_length(F_Postfix);
}

// ---------------------------------------------------------------------------
// O_Format: edit masks

void O_Format::SetEdit_Format(const std::string& v) {
  if (Max_levels() > 1) return;
  // The mask is cut to the length in force now, so a length larger than the default 20 has to be
  // set before the mask.
  FEdit_Format = Copy_Text(v, 1, Length());
  F_User_Format = Bool2Logic(!v.empty());
}

std::string O_Format::Levels_Format() const {
  const int count = Max_levels();
  if (count <= 1) return "";
  const int length = Length();
  // Level 1 is masked with "c" even in a padded format; Absolute_Edit_Format later turns those
  // positions into "9".
  const char fill = (F_Pad_Zero == kLogicTrue) ? '9' : 'c';
  int used = std::min(FLevels.Get(1), length);
  std::string mask = Repeat_Char('c', used);
  for (int level = 2; level <= count; ++level) {
    const int width = std::min(FLevels.Get(level), length - used);
    // A level without width adds neither positions nor a separator, so a gap in the table leaves
    // no doubled separator in the mask.
    if (width <= 0) continue;
    used += width;
    mask += FSeparator + Repeat_Char(fill, width);
  }
  return mask;
}

std::string O_Format::segments_edit_format() {
  std::string mask;
  bool first = true;
  for (int i = 0; i < FSegments.Count(); ++i) {
    O_Segment* segment = FSegments.Get_Segment(i);
    if (segment->Size() == 0) continue;
    std::string part = segment->Dict_Format().Get_Edit_Format();
    if (part.empty()) part = Repeat_Char('c', segment->Dict_Format().Length());
    // The flag, not the index, decides on the separator: when the first segments have size 0 and
    // are skipped, the mask must not begin with one.
    if (!first) mask += FSeparator;
    mask += part;
    first = false;
  }
  return mask;
}

std::string O_Format::Absolute_Edit_Format() {
  std::string mask;
  if (Max_levels() > 1) mask = Levels_Format();
  // Several segments override the levels' mask, and Edit_Format serves only when neither gave one.
  if (FSegments.Count() > 1) mask = segments_edit_format();
  if (mask.empty()) mask = FEdit_Format;
  // The length has to follow the mask before the net length is taken below. This write is also why
  // the methods that ask for a mask are not const.
  if (!mask.empty()) SetLength(text_length(mask));
  if (FSegments.Count() <= 1 && F_Pad_Zero == kLogicTrue) {
    const int net = Length() - text_length(F_Prefix) - text_length(F_Postfix);
    for (int i = 0; i < net && i < text_length(mask); ++i)
      if (mask[i] == 'c') mask[i] = '9';
    // A padded format of width 6 without a mask arrives here with an empty text and leaves with
    // six "9" positions, which is what makes Adjust_Format_Text fill its codes with zeros.
    mask = Pad_Right(mask, '9', net);
    // If the chain of prefix formats comes back to this one, the inner call skips only this step
    // and still returns its own mask.
    if (F_Prefix_Format != nullptr && !f_in_mask) {
      f_in_mask = true;
      mask = Copy_Text(F_Prefix_Format->Get_Edit_Format() + mask, 1, Length());
      f_in_mask = false;
    }
  }
  return mask;
}

std::string O_Format::Get_Edit_Format() {
  std::string mask = FSegments.Count() == 0 ? Absolute_Edit_Format() : segments_edit_format();
  if (mask.empty()) return mask;
  // The added positions make the mask line up with the stored code, prefix included;
  // Get_Format_Net_Text and Get_Search_Text compare the two position by position.
  return Repeat_Char('c', text_length(F_Prefix)) + mask + Repeat_Char('c', text_length(F_Postfix));
}

// ---------------------------------------------------------------------------
// O_Format: normalising and splitting

std::string O_Format::segments_empty_text() {
  std::string text;
  for (int i = 0; i < FSegments.Count(); ++i) {
    O_Format& format = FSegments.Get_Segment(i)->Dict_Format();
    std::string part = format.Adjust_Format_Text("");
    // A plain segment without a mask adjusts an empty text to an empty text, so its place is held
    // by blanks. A padded segment of width 2 and a plain one of width 3, joined by "-", give 00-
    // and three blanks.
    if (part.empty()) part = Repeat_Char(' ', format.Length());
    if (i > 0) text += FSeparator;
    text += part;
  }
  return text;
}

std::string O_Format::Adjust_Format_Text(const std::string& S) {
  const bool segmented = FSegments.Count() > 0;
  if (FSegments.Count() > 1) {
    const std::string empty_code = segments_empty_text();
    // The empty code of a segmented format is settled before the adjust flag is looked at, so it
    // is returned even when adjusting is off.
    if (Is_Empty_Text(S) || S == empty_code) return empty_code;
  }
  if (f_dont_adjust_text) return S;

  const bool padded = F_Pad_Zero == kLogicTrue;
  // Zeros may be added on the left, and leading blanks would then end up between the zeros and the
  // code.
  const std::string typed = padded ? Trim_Text(S) : S;
  const std::string mask = Absolute_Edit_Format();
  std::string t = Trim_Right(typed);
  if (!mask.empty() && Is_Null_Value(t)) t.clear();

  // A code longer than the mask skips the whole step. For the others, padding to the mask's length
  // is what keeps t[i] in range in the loop below.
  if (t.size() <= mask.size()) {
    // An empty mask also counts as all nines, but then t is empty too and padding to length 0
    // changes nothing.
    const bool all_nines = std::all_of(mask.begin(), mask.end(), [](char m) { return m == '9'; });
    if (all_nines) {
      // Level codes grow from the left, so unused levels are filled behind: 01 with widths 2, 2, 3
      // and no separator becomes 0100000. A single-level code is filled in front like a number: 12
      // in width 6 becomes 000012.
      t = Max_levels() > 1 ? Pad_Right(t, '0', text_length(mask)) : Pad_Left(t, '0', text_length(mask));
    } else {
      t = Pad_Right(t, ' ', text_length(mask));
      // With the mask 99-99-999, the code 01 is first widened with blanks, then blanks under "9"
      // become zeros and the literals are written in, giving 01-00-000. A literal replaces
      // whatever was typed at its position.
      for (std::size_t i = 0; i < mask.size(); ++i) {
        const char m = mask[i];
        if (m == '9') {
          if (t[i] == ' ') t[i] = '0';
        } else if (m != 'c') {
          t[i] = m;
        }
      }
    }
  }
  // Blanks added by the mask must not count in the length test that follows. A segmented code
  // keeps them, because its segments are found by position.
  if (!segmented) t = Trim_Right(t);
  if (text_length(t) < Net_Length()) t = F_Prefix + t + F_Postfix;
  if (!segmented) t = Trim_Right(t);
  return t;
}

void O_Format::Assign_Level_Text(const std::string& Text) {
  // Only levels in use are written; the Text of a level above Max_levels keeps its former value.
  // The code 01-02-003 gives 01, 02 and 003.
  for (int level = 1; level <= Max_levels(); ++level)
    FLevels.Rec_Levels[level].Text = Copy_Text(Text, Get_Level_Start_Pos(level), FLevels.Get(level));
}

void O_Format::Data2Segments(const std::string& Text) {
  std::string rest = Text;
  const int skip = FSeparator.empty() ? 0 : 1;
  for (int i = 0; i < FSegments.Count(); ++i) {
    O_Segment* segment = FSegments.Get_Segment(i);
    // Each segment is emptied first, so a code that ends early leaves no text from an earlier call
    // in the later segments.
    segment->SetSegment_Text("");
    if (rest.empty()) continue;
    const int size = segment->Size();
    segment->SetSegment_Text(Copy_Text(rest, 1, size));
    // Steps over the segment and one separator position: with sizes 2 and 4, the code 01-0007
    // gives 01, and the rest starts at position 2 + 1 + 1 = 4.
    rest = Copy_Text(rest, size + skip + 1, -1);
  }
}

std::string O_Format::Get_text_without_separator(const std::string& s) const {
  if (Max_levels() <= 1 || Is_Empty_Text(FSeparator)) return s;
  return Remove_Char(s, FSeparator[0]);
}

void O_Format::text_levels2stringlist(const std::string& s, TStringList& sl) const {
  const bool padded = F_Pad_Zero == kLogicTrue;
  if (Max_levels() <= 1) {
    sl.push_back(padded ? Pad_Left(s, '0', Length()) : s);
    return;
  }
  const std::string bare = Get_text_without_separator(s);
  int pos = 1;
  // One part is appended for each level, even where the code has already ended. In a padded format
  // with widths 2, 2, 3, the code 01-02-3 is stripped to 01023 and gives 01, 02 and 003.
  for (int level = 1; level <= Max_levels(); ++level) {
    const int width = FLevels.Get(level);
    const std::string part = Copy_Text(bare, pos, width);
    pos += width;
    sl.push_back(padded ? Pad_Left(part, '0', width) : part);
  }
}

std::string O_Format::set_separator_in_text(const std::string& s) const {
  if (Max_levels() <= 1 || FSeparator.empty()) return s;
  TStringList parts;
  // Separators already present are removed in this call when they are not blank, so 0102003 and
  // 01-02-003 both come out as 01-02-003.
  text_levels2stringlist(s, parts);
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += FSeparator;
    text += parts[i];
  }
  return text;
}

int O_Format::text2stringlist(const std::string& s, TStringList& sl) const {
  if (Max_levels() <= 1) {
    sl.push_back(s);
    return static_cast<int>(sl.size());
  }
  const bool check_separator = Not_Empty_Text(FSeparator);
  std::string rest = s;
  // Unlike text_levels2stringlist this stops where the code ends: 01-02 gives two parts of a
  // three-level format. In 01x02 the "x" stands where "-" is expected, which empties the list,
  // lines from before the call included.
  for (int level = 1; level <= Max_levels() && !rest.empty(); ++level) {
    const int width = FLevels.Get(level);
    const std::string part = Copy_Text(rest, 1, width);
    const std::string after = Copy_Text(rest, width + 1, text_length(FSeparator));
    // The last part has nothing after it; any other part must be followed
    // by the separator.
    if (check_separator && !after.empty() && after != FSeparator) {
      sl.clear();
      break;
    }
    sl.push_back(part);
    rest = Copy_Text(rest, width + text_length(FSeparator) + 1, -1);
  }
  return static_cast<int>(sl.size());
}

// ---------------------------------------------------------------------------
// O_Format: hierarchy

bool O_Format::level_has_significant_char(const std::string& text, int level) const {
  const bool padded = F_Pad_Zero == kLogicTrue;
  // Positions the code does not reach count as blank, so a shortened code has the level of its
  // last filled part.
  const int last = std::min(Level_Length(level), text_length(text));
  for (int pos = Get_Level_Start_Pos(level); pos <= last; ++pos) {
    const char c = text[pos - 1];
    if (c != ' ' && !(padded && c == '0')) return true;
  }
  return false;
}

int O_Format::Get_Level(const std::string& Text) const {
  // The search runs from the deepest level up, so the first hit is the answer even above an empty
  // part: 01-02-000 is level 2, 01-00-003 is level 3.
  for (int level = Max_levels(); level >= 2; --level)
    if (level_has_significant_char(Text, level)) return level;
  return 1;
}

std::string O_Format::Level_Text(const std::string& Text, int Level) const {
  if (Text.empty() || Max_levels() == 1) return Text;
  const bool padded = F_Pad_Zero == kLogicTrue;
  const int cut = Level_Length(Level);
  if (!FSeparator.empty()) {
    std::string text = Text;
    const int last = std::min(Length(), text_length(text));
    const bool one_char_separator = FSeparator.size() == 1;
    // The deeper parts are overwritten in place and the text keeps its length: 01-02-003 cut to
    // level 1 becomes 01-00-000.
    for (int pos = std::max(cut, 0) + 1; pos <= last; ++pos) {
      char& c = text[pos - 1];
      if (one_char_separator && c == FSeparator[0]) continue;
      c = padded ? '0' : ' ';
    }
    return text;
  }
  std::string text = Copy_Text(Text, 1, cut);
  // Without a separator the code is cut and refilled to full width, 0102003 at level 1 giving
  // 0100000. An unpadded code stays short, with no blanks behind it.
  if (padded) text = Pad_Right(text, '0', Level_Length(Max_levels()));
  return text;
}

T_Logic O_Format::Is_Father(const std::string& Father_Text, const std::string& Son_Text) const {
  const int level = Get_Level(Father_Text);
  // For 01-00-000 and 01-02-000 both tests hold. A grandchild such as 01-02-003 passes the first
  // and fails the second. The father has to be in stored form, since its fill characters are
  // compared too.
  return Bool2Logic(Level_Text(Son_Text, level) == Father_Text && Get_Level(Son_Text) == level + 1);
}

T_Logic O_Format::Is_Ancestor(const std::string& Father_Text, const std::string& Son_Text) {
  const int level = Get_Level(Father_Text);
  // Comparing net texts leaves the fill out, so 01 and 01-00-000 both count as ancestors of
  // 01-02-000.
  const bool same = Get_Net_Text(Level_Text(Father_Text, level)) == Get_Net_Text(Level_Text(Son_Text, level));
  return Bool2Logic(same && Get_Level(Son_Text) >= level);
}

std::string O_Format::increase_at(const std::string& text, int head_length) const {
  std::string result = text;
  const int head = std::min(head_length, text_length(text));
  const bool one_char_separator = FSeparator.size() == 1;
  for (int pos = head; pos >= 1; --pos) {
    char& c = result[pos - 1];
    // Separators passed during a carry are left alone, but the character at the end of the head is
    // increased whatever it is.
    if (one_char_separator && c == FSeparator[0] && pos != head) continue;
    if (next_code_char(c)) return result;
    c = '0';
  }
  return text;  // nothing but characters of code 255: no successor
}

std::string O_Format::Next_ID_At_Same_Level(const std::string& Text) const {
  if (Text.empty()) return Text;
  // The head ends with the code's own level, so deeper parts are untouched: 01-02-000 gives
  // 01-03-000.
  return increase_at(Text, Level_Length(Get_Level(Text)));
}

std::string O_Format::First_Son(const std::string& Text) const {
  if (Text.empty()) return Text;
  // For 01-00-000 the head reaches the end of level 2 and the result is 01-01-000. The code must
  // be at least that long, as the head is cut to the text. At the deepest level there is no child
  // level, and the result is the next sibling.
  const int level = std::min(Get_Level(Text) + 1, Max_levels());
  return increase_at(Text, Level_Length(level));
}

// ---------------------------------------------------------------------------
// O_Format: net and search texts

std::string O_Format::Get_Levels_Net_Text(const std::string& S) const {
  return Copy_Text(S, 1, Level_Length(Get_Level(S)));
}

std::string O_Format::Get_Segments_Net_Text(const std::string& S) const { return S; }

std::string O_Format::Get_Segments_Search_Net_Text(const std::string& S) const {
  std::size_t end = S.size();
  while (end > 0 && std::string_view("0 -\\/").find(S[end - 1]) != std::string_view::npos) --end;
  // 01-0000 is shortened to 01, while 00-00 would lose all its characters and is returned whole.
  return end == 0 ? S : S.substr(0, end);
}

std::string O_Format::Get_Format_Net_Text(const std::string& S) {
  if (FEdit_Format.empty()) {
    std::string text = Trim_Text(S);
    if (F_Pad_Zero != kLogicTrue) return text;
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == '0' || text[end - 1] == ' ')) --end;
    return text.substr(0, end);
  }
  // Trailing positions that carry nothing of the code are dropped: a "0"
  // under "9", a blank under "c", a literal under itself. A position past
  // the mask ends the scan.
  const std::string mask = Get_Edit_Format();
  std::size_t end = S.size();
  while (end > 0 && end <= mask.size()) {
    const char c = S[end - 1];
    const char m = mask[end - 1];
    // With the mask 99-cc, the code 12- followed by two blanks loses the blanks, then the "-" that
    // matches its literal, and stops at the 2, leaving 12.
    const bool insignificant = (m == '9') ? c == '0' : (m == 'c') ? c == ' ' : c == m;
    if (!insignificant) break;
    --end;
  }
  return S.substr(0, end);
}

std::string O_Format::Get_Net_Text(const std::string& S) {
  if (Max_levels() > 1) return Get_Levels_Net_Text(S);
  if (FSegments.Count() > 0) return Get_Segments_Net_Text(S);
  if (!FEdit_Format.empty()) return Get_Format_Net_Text(S);
  return S;
}

std::string O_Format::Get_Search_Net_Text(const std::string& S) {
  if (Max_levels() > 1) return Get_Levels_Net_Text(S);
  // Unlike Get_Net_Text, a format without a mask also goes through here, so its code is trimmed
  // and, when padded, loses its trailing zeros.
  if (FSegments.Count() == 0) return Get_Format_Net_Text(S);
  return Get_Segments_Search_Net_Text(S);
}

std::string O_Format::Get_Search_Text(const std::string& S) {
  // The mask comes before Length() because computing it may set the length. In a padded format of
  // width 4, 1004 becomes 1__4 and 10 becomes 1_%.
  const std::string mask = Get_Edit_Format();
  const int length = Length();
  // The loop indexes both the mask and the code, so it ends with the shorter one; without a mask
  // no character is replaced.
  const int n = std::min({length, text_length(mask), text_length(S)});
  std::string pattern = S;
  for (int i = 0; i < n; ++i) {
    const char c = pattern[i];
    if (c == ' ' || (c == '0' && mask[i] == '9')) pattern[i] = '_';
  }
  if (text_length(S) < length) pattern += '%';
  return pattern;
}

std::string O_Format::Get_Text_Prefix(const std::string& session_id, const std::string& vSys_Prefix,
                                      const std::string& Text) const {
  // Only the length of vSys_Prefix is used; the text is not checked to begin with it.
  return Copy_Text(Text, text_length(vSys_Prefix) + 1, Prefix_Length(session_id));
}

std::string Get_Format_Sons_Like_Text(O_Format* format, const std::string& code) {
  if (format == nullptr) return code;
  const std::string wildcard(1, Dialect_Named(Get_Default_Native_Driver()).like_wildcard);
  if (format->Get_Level(code) >= format->Max_levels()) return code;
  // With the "%" wildcard, 01-00-000 gives 01-%: the net text drops the deeper levels, so the
  // pattern covers children and deeper descendants.
  return format->Get_Net_Text(code) + format->Separator() + wildcard;
}

// ---------------------------------------------------------------------------
// O_Format: emptiness, equality, copying

T_Logic O_Format::empty_str(const std::string& text) const {
  if (Is_Empty_Text(text)) return kLogicTrue;
  switch (f_data_type) {
    case IS_TEXT:
      // In a plain single-level text format a code of nothing but zeros and blanks counts as
      // empty, 000 for example.
      if (Max_levels() <= 1 && F_Pad_Zero != kLogicTrue) return Bool2Logic(Is_Empty_Text(Remove_Char(text, '0')));
      return Bool2Logic(Is_Zero_Text(text));
    case IS_NUMBER:
      return Bool2Logic(Text2Num(text) == 0);
    case IS_DATE:
      return Bool2Logic(Is_Zero_Num(text));
    case IS_TIME:
      return Bool2Logic(Trim_Text(text) == "00:00:00");
    case IS_LOGIC:
      return Bool2Logic(Text2Logic(text) == kLogicFalse);
    default:
      return kLogicFalse;
  }
}

T_Logic O_Format::not_empty_str(const std::string& text) const { return Not_Logic(empty_str(text)); }

bool O_Format::empty_text(const std::string& text) const { return empty_str(text) == kLogicTrue; }

bool O_Format::not_empty_text(const std::string& text) const { return !empty_text(text); }

bool O_Format::is_equal(const std::string& text1, const std::string& text2) const {
  if (text1 == text2) return true;
  switch (f_data_type) {
    case IS_TEXT:
    case IS_UNKNOWN:
      // In a padded format an empty text and a code of zeros mean the same. Without padding, texts
      // that differ in any byte differ.
      return F_Pad_Zero == kLogicTrue && empty_text(text1) && empty_text(text2);
    case IS_NUMBER:
      return Text2Num(text1) == Text2Num(text2);
    case IS_LOGIC:
      return Text2Logic(text1) == Text2Logic(text2);
    default:
      return false;
  }
}

bool O_Format::is_not_equal(const std::string& text1, const std::string& text2) const {
  return !is_equal(text1, text2);
}

void O_Format::Assign(const O_Format& other) {
  if (&other == this) return;
  FId = other.FId;
  FSeparator = other.FSeparator;
  F_Mask_Char = other.F_Mask_Char;
  FLevels.Assign(other.FLevels);
  FDec = other.FDec;
  F_Pad_Zero = other.F_Pad_Zero;
  F_Prefix = other.F_Prefix;
  F_Postfix = other.F_Postfix;
  FEdit_Format = other.FEdit_Format;
  F_User_Format = other.F_User_Format;
}

void O_Format::Assign_DLL_Dict_Format(const O_DLL_Dict_Format& other) {
  FId = other.Id();
  FSeparator = other.Separator();
  F_Mask_Char = other.Mask_Char();
  FLevels.Assign_DLL_Format_Level(other.Levels());
  FDec = other.Dec();
  F_Pad_Zero = other.Pad_Zero();
  F_Prefix = other.Prefix();
  F_Postfix = other.Postfix();
  // The mask is stored directly, since SetEdit_Format would cut it to Length, ignore it for
  // several levels and work out the flag anew.
  FEdit_Format = other.Edit_Format();
  F_User_Format = other.User_Format();
}

// ---------------------------------------------------------------------------
// O_DLL_Format_Levels, O_DLL_Dict_Format

void O_DLL_Format_Levels::SetCount(int v) {
  if (!valid_level(v)) return;
  F_Count = v;
  // Unlike O_Levels::SetCount, unused widths up to v are left as they are and get no default.
  for (int i = v + 1; i <= kMaxLevels; ++i) F_Levels[i] = 0;
}

int O_DLL_Format_Levels::Get(int Level_Index) const {
  return (Level_Index >= 1 && Level_Index <= F_Count) ? F_Levels[Level_Index] : 0;
}

void O_DLL_Format_Levels::Put(int Index, int Level) {
  if (valid_level(Index)) F_Levels[Index] = Level;
}

void O_DLL_Format_Levels::set_counted(int level, int width) {
  if (level >= 1 && level <= F_Count) F_Levels[level] = width;
}

void O_DLL_Format_Levels::Add(int width) {
  if (F_Count < kMaxLevels) ++F_Count;
  // At 99 levels the count stays and the new width replaces that of level 99, where O_Levels::Add
  // does nothing.
  if (F_Count >= 1) F_Levels[F_Count] = width;
}

void O_DLL_Format_Levels::Delete(int i) {
  if (i < 1 || i > F_Count) return;
  for (int k = i; k < F_Count; ++k) F_Levels[k] = F_Levels[k + 1];
  F_Levels[F_Count] = 0;
  // The count is stored here, not computed, so it is lowered last, after the shift and the
  // clearing have used the old value.
  --F_Count;
}

void O_DLL_Format_Levels::Assign(const O_Levels& other) {
  for (int i = 1; i <= kMaxLevels; ++i) F_Levels[i] = other.Get(i);
  F_Count = other.Count();
}

O_DLL_Dict_Format::O_DLL_Dict_Format() {
  FLevels.SetCount(1);
  FLevels.Put(1, 100);
  // FLength is stored apart from the widths and has to be kept equal to them; a width changed
  // through Levels() does not reach it until SetLength is called.
  FLength = 100;
}

void O_DLL_Dict_Format::SetSeparator(const std::string& v) {
  FSeparator = (v.size() == 1 && v[0] == '\0') ? std::string() : v;
}

void O_DLL_Dict_Format::SetEdit_Format(const std::string& v) {
  if (Max_levels() > 1) return;
  FEdit_Format = Copy_Text(v, 1, FLength);
  F_User_Format = Bool2Logic(!v.empty());
}

int O_DLL_Dict_Format::Level_Length(int Level) const {
  if (Level < 1) return 0;
  Level = std::min(Level, kMaxLevels);
  int length = 0;
  for (int i = 1; i <= Level; ++i) length += FLevels.Get(i);
  if (!FSeparator.empty()) length += Level - 1;
  return length;
}

int O_DLL_Dict_Format::Length() const {
  const int count = FSegments.Count();
  if (count == 0) return FLength;
  int length = 0;
  for (int i = 0; i < count; ++i) length += FSegments.Get_Segment(i)->Size();
  if (!FSeparator.empty()) length += count - 1;
  return length;
}

void O_DLL_Dict_Format::SetLength(int v) {
  if (Max_levels() <= 1) {
    // With Count 0, Get would return 0 for level 1 whatever Put had written.
    if (FLevels.Count() < 1) FLevels.SetCount(1);
    FLevels.Put(1, v);
    FLength = v;
  } else {
    // The value passed in is not used here. The level widths have to be complete before the call,
    // because the length is summed from them.
    FLength = Level_Length(Max_levels());
  }
}

void O_DLL_Dict_Format::Assign(const O_Format& other) {
  FId = other.Id();
  FSeparator = other.Separator();
  F_Mask_Char = other.Mask_Char();
  FLevels.Assign(other.Levels());
  FDec = other.Dec();
  F_Pad_Zero = other.Pad_Zero();
  F_Prefix = other.Prefix();
  F_Postfix = other.Postfix();
  FEdit_Format = other.Edit_Format();
  F_User_Format = other.User_Format();
  // Segments are not copied, so for a segmented format this number is what carries its total
  // length over.
  FLength = other.Length();
}

}  // namespace vdo

// Code formats: the shape of the codes of every coded entity.
//
// A code is either hierarchical, made of levels whose widths add up (a
// parent's code is the left part of its children's codes, the unused levels
// filled with zeros or blanks), or segmented, made of segments each with a
// format of its own. A format may also carry one level separator, zero
// padding, a fixed prefix and postfix, and an edit mask. `O_Format` turns a
// typed code into its stored form (`Adjust_Format_Text`), finds a code's
// level, parent, first child and next sibling, splits codes into their parts,
// builds the LIKE patterns used to search codes, and decides when a code
// counts as empty or two codes as equal.
//
// Rules that every operation shares:
//   - texts are cp1256 byte strings; positions count bytes from 1;
//   - a separator counts as ONE position in every length, whatever its own
//     length (so a multi-character separator shifts the positions of later
//     levels; such formats are not used for hierarchical codes);
//   - edit masks hold "9" (a digit position), "c" (any character) and
//     literals (characters the code carries at that position);
//   - T_Logic results are '1' / '0'.
//
// `O_Levels` is the level table, `O_Segment` / `O_Segments` describe a
// segmented code, and `O_DLL_Format_Levels` / `O_DLL_Dict_Format` are the
// flat form of a format that a declared dictionary item carries and that
// `O_Format::Assign_DLL_Dict_Format` turns into a working format.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <string_view>

#include "core/enums.h"
#include "core/lines.h"
#include "core/obj_list.h"
#include "core/types.h"
#include "core/value.h"

namespace vdo {

// How typed characters of a code are restricted; carried with the format,
// not used by its operations.
enum T_Mask_Char : std::uint8_t { mcChar, mcNumber };
template <>
struct enum_info<T_Mask_Char> {
  static constexpr std::string_view joined_names = "mcChar, mcNumber";
};

// A level number, 1..99 (99 the highest).
using T_Level = std::uint8_t;

constexpr int kMaxLevels = 99;
constexpr int kDefaultLevelWidth = 20;

// One level of a level table.
struct T_Level_Rec {
  int width = 0;        // characters of the level; 0 = level not used
  std::string Text;     // the code's part at this level (Assign_Level_Text)
  std::string Dict_Id;  // dictionary attached to the level
};

// The level records of a table, made as far as the highest level written:
// a code has one to a few levels as a rule, and records for all 99 took
// 7 KB in every format (every property and control holds one). A level
// never written reads as an empty record.
class T_Level_Table {
 public:
  T_Level_Rec& operator[](std::size_t level) {
    if (level >= f_recs.size()) f_recs.resize(level + 1);
    return f_recs[level];
  }
  const T_Level_Rec& operator[](std::size_t level) const {
    static const T_Level_Rec none;
    return level < f_recs.size() ? f_recs[level] : none;
  }
  // Records made, level 0 included.
  std::size_t size() const { return f_recs.size(); }

 private:
  std::vector<T_Level_Rec> f_recs;
};

class O_DLL_Format_Levels;
class O_DLL_Dict_Format;
class O_Format;

// ---------------------------------------------------------------------------
// The level table of a hierarchical code.

class O_Levels : public O_Persistent {
 public:
  // A cleared table: one level of width 20.
  O_Levels();

  // Index = level number; entry 0 is not used.
  T_Level_Table Rec_Levels;

  // Every width 0, then level 1 width 20; texts and dictionary ids stay.
  void Clear();

  // The width of level 1..99; 0 for any other number.
  int Get(int Level_Index) const;
  // Stores the width of a level 1..99; any other level is ignored.
  void Put(int Index, int Level);

  // The highest level with a width above 0; 1 when there is none.
  int Count() const;
  // Keeps levels 1..v: widths above v become 0, unused widths up to v become
  // 20, and every level's text and dictionary id are emptied.
  void SetCount(int v);

  int Level1() const { return Get(1); }
  int Level2() const { return Get(2); }
  int Level3() const { return Get(3); }
  int Level4() const { return Get(4); }
  int Level5() const { return Get(5); }
  int Level6() const { return Get(6); }
  int Level7() const { return Get(7); }
  int Level8() const { return Get(8); }
  int Level9() const { return Get(9); }
  void SetLevel1(int v) { Put(1, v); }
  void SetLevel2(int v) { Put(2, v); }
  void SetLevel3(int v) { Put(3, v); }
  void SetLevel4(int v) { Put(4, v); }
  void SetLevel5(int v) { Put(5, v); }
  void SetLevel6(int v) { Put(6, v); }
  void SetLevel7(int v) { Put(7, v); }
  void SetLevel8(int v) { Put(8, v); }
  void SetLevel9(int v) { Put(9, v); }

  // Copies widths, texts and dictionary ids of levels 1..99.
  void Assign(const O_Levels& other);
  // Copies the 99 widths of a flat table.
  void Assign_DLL_Format_Level(const O_DLL_Format_Levels& other);
  // Puts the width on level Count + 1 while Count is below 99 (a table
  // without widths reads Count 1, so the width goes to level 2).
  void Add(int width);
  // For 1 <= i <= Count: the levels above i move down one place and the
  // former last level's width becomes 0. Other numbers do nothing.
  void Delete(int i);

 private:
  int F_Count = 0;  // written by SetCount only; Count() computes its answer
};

// ---------------------------------------------------------------------------
// One segment of a segmented code.

class O_Segment {
 public:
  // `Auto_Serial` and `Is_Additional` '0', an empty IS_TEXT default value and
  // a new format of its own.
  O_Segment();
  ~O_Segment();
  O_Segment(const O_Segment&) = delete;
  O_Segment& operator=(const O_Segment&) = delete;

  const std::string& Segment_Id() const { return F_Segment_Id; }
  void SetSegment_Id(const std::string& v) { F_Segment_Id = v; }
  const std::string& Fld_Name() const { return F_Fld_Name; }
  void SetFld_Name(const std::string& v) { F_Fld_Name = v; }
  const std::string& Show_Type() const { return F_Show_Type; }
  void SetShow_Type(const std::string& v) { F_Show_Type = v; }
  T_Logic Auto_Serial() const { return F_Auto_Serial; }
  void SetAuto_Serial(T_Logic v) { F_Auto_Serial = v; }
  const std::string& Related_Dict() const { return F_Related_Dict; }
  void SetRelated_Dict(const std::string& v) { F_Related_Dict = v; }
  const std::string& Segment_Text() const { return F_Segment_text; }
  void SetSegment_Text(const std::string& v) { F_Segment_text = v; }
  const std::string& Segment_Text_adescr() const { return F_Segment_text_Adescr; }
  void SetSegment_Text_adescr(const std::string& v) { F_Segment_text_Adescr = v; }
  const std::string& Segment_Text_ldescr() const { return F_Segment_text_ldescr; }
  void SetSegment_Text_ldescr(const std::string& v) { F_Segment_text_ldescr = v; }
  T_Logic Is_Additional() const { return F_Is_Additional; }
  void SetIs_Additional(T_Logic v) { F_Is_Additional = v; }
  T_Logic Is_Segment() const { return F_Is_Segment; }
  void SetIs_Segment(T_Logic v) { F_Is_Segment = v; }
  T_Logic Force_Default() const { return F_Force_Default; }
  void SetForce_Default(T_Logic v) { F_Force_Default = v; }
  O_Value& Default_Value() const { return *F_Default_Value; }

  // The segment's own code format.
  O_Format& Dict_Format() const { return *F_Dict_Format; }
  // Copies the format into the segment's own (O_Format::Assign).
  void SetDict_Format(const O_Format& v);

  // The length of the segment's own format.
  int Size() const;

  // Copies segment id, field name, show type, auto serial and related
  // dictionary.
  void Assign(const O_Segment& other);

 private:
  std::string F_Segment_Id;
  std::string F_Fld_Name;
  std::string F_Show_Type;
  T_Logic F_Auto_Serial = kLogicFalse;
  std::string F_Related_Dict;
  std::string F_Segment_text;
  std::string F_Segment_text_Adescr;
  std::string F_Segment_text_ldescr;
  T_Logic F_Is_Additional = kLogicFalse;
  T_Logic F_Is_Segment = kLogicFalse;
  std::unique_ptr<O_Value> F_Default_Value;
  T_Logic F_Force_Default = kLogicFalse;
  std::unique_ptr<O_Format> F_Dict_Format;
};

// The segments of a format, in code order; owns them.
class O_Segments {
 public:
  O_Segments() = default;
  ~O_Segments();
  O_Segments(const O_Segments&) = delete;
  O_Segments& operator=(const O_Segments&) = delete;

  int Count() const { return F_List.count(); }
  // The segment at index 0..Count-1; null for any other index.
  O_Segment* Get_Segment(int index) const;
  // Appends the segment (a segment already in the list is not added twice).
  void Add_Segment(std::unique_ptr<O_Segment> segment);
  // Takes the entry at the index out and hands the segment back; null for
  // an index outside the list.
  std::unique_ptr<O_Segment> Delete_Segment(int index);
  // Frees every segment.
  void Clear_data() { F_List.clear_data(); }
  // Frees its segments, then appends a copy (O_Segment::Assign) of each
  // segment of the other list.
  void Assign(const O_Segments& other);

 private:
  O_List<O_Segment> F_List;
};

// ---------------------------------------------------------------------------
// The code format.

class O_Format : public O_Persistent {
 public:
  // Empty id, no separator, IS_TEXT, no padding, no prefix or postfix, no
  // edit mask, mcChar, adjusting on, one level of width 20, no segments.
  O_Format();
  ~O_Format() override;

  static std::unique_ptr<O_Format> Create() { return std::make_unique<O_Format>(); }

  // ---- Settings
  const std::string& Id() const { return FId; }
  void SetId(const std::string& v) { FId = v; }
  T_Mask_Char Mask_Char() const { return F_Mask_Char; }
  void SetMask_Char(T_Mask_Char v) { F_Mask_Char = v; }
  const std::string& Separator() const { return FSeparator; }
  // Stores the separator; the one-character text NUL is stored as "".
  void SetSeparator(const std::string& v);
  T_Logic Has_Separator() const;
  T_Logic Pad_Zero() const { return F_Pad_Zero; }
  void SetPad_Zero(T_Logic v) { F_Pad_Zero = v; }
  const std::string& Prefix() const { return F_Prefix; }
  void SetPrefix(const std::string& v) { F_Prefix = v; }
  const std::string& Postfix() const { return F_Postfix; }
  void SetPostfix(const std::string& v) { F_Postfix = v; }
  T_Data_Type data_type() const { return f_data_type; }
  void Setdata_type(T_Data_Type v) { f_data_type = v; }
  int Dec() const { return FDec; }
  void SetDec(int v) { FDec = v; }
  // '1' when the edit mask was set explicitly.
  T_Logic User_Format() const { return F_User_Format; }
  O_Levels& Levels() { return FLevels; }
  const O_Levels& Levels() const { return FLevels; }
  O_Segments& Segments() { return FSegments; }
  const O_Segments& Segments() const { return FSegments; }
  // The format of the prefix part; not owned (null for none).
  O_Format* Prefix_Format() const { return F_Prefix_Format; }
  void SetPrefix_Format(O_Format* v) { F_Prefix_Format = v; }
  // When true, Adjust_Format_Text leaves codes as typed (segments aside).
  bool dont_adjust_text() const { return f_dont_adjust_text; }
  void Setdont_adjust_text(bool v) { f_dont_adjust_text = v; }
  // '1' when a segment is numbered automatically.
  T_Logic Has_Auto_Serial_Segment() const;

  // ---- Lengths
  // Without segments Level_Length(Max_levels); with segments the sum of
  // their sizes plus one position per separator between them.
  int Length() const;
  int GetLength() const { return Length(); }
  // For a format of at most one level, level 1 takes the width; otherwise
  // nothing changes.
  void SetLength(int v);
  // The length without the prefix and postfix.
  int Net_Length() const;
  int Max_levels() const { return FLevels.Count(); }
  // Widths of levels 1..L plus L-1 separator positions; 0 for L below 1.
  int Level_Length(int Level) const;
  // First position of a level's part: 1 for levels below 2.
  int Get_Level_Start_Pos(int Level) const;
  // Sizes of the first k segments plus k-1 separator positions.
  int Segment_Length(int Seg_Order) const;
  int Segments_Length() const { return Segment_Length(FSegments.Count()); }

  // ---- Edit masks. Computing a mask may set the length of a format of at
  // most one level to the mask's length (an explicit mask fixes it).
  const std::string& Edit_Format() const { return FEdit_Format; }
  // Only for a format of at most one level: stores the mask cut to Length
  // and marks it as set explicitly ('1' unless empty).
  void SetEdit_Format(const std::string& v);
  // The levels' mask ("cc-99-999"); empty for a single-level format.
  std::string Levels_Format() const;
  // The mask of the code proper: levels' mask, segments' mask or
  // Edit_Format; in a padded format "c" positions become "9" and the mask
  // covers the length without prefix and postfix (the prefix format's
  // mask, when set, in front).
  std::string Absolute_Edit_Format();
  // The mask of the whole code: Absolute_Edit_Format (or the segments' mask)
  // with a "c" for each prefix and postfix character; empty when there is no
  // mask at all.
  std::string Get_Edit_Format();

  // ---- Normalising and splitting
  // The stored form of a typed code: padded with zeros or blanks by the
  // mask, mask literals put in, prefix and postfix added to a code shorter
  // than Net_Length. A code longer than its mask is neither padded nor cut.
  std::string Adjust_Format_Text(const std::string& S);
  // Fills each level's Text with its part of the code.
  void Assign_Level_Text(const std::string& Text);
  // Fills each segment's Segment_Text with its part of the code.
  void Data2Segments(const std::string& Text);
  // Appends the code's level parts to sl, checking the separators: a code
  // whose separator is missing leaves sl empty. A format of at most one
  // level appends the code whole. Returns the number of lines of sl.
  int text2stringlist(const std::string& s, TStringList& sl) const;
  // Appends the code's level parts to sl, cut by width after removing the
  // separators (zero-padded on the left when padded). A format of at most
  // one level appends the code whole (zero-padded to Length when padded).
  void text_levels2stringlist(const std::string& s, TStringList& sl) const;
  // The code without its separator characters (formats of several levels
  // whose separator is not blank); otherwise the code unchanged.
  std::string Get_text_without_separator(const std::string& s) const;
  // The level parts joined by the separator (formats of several levels with
  // a separator); otherwise the code unchanged.
  std::string set_separator_in_text(const std::string& s) const;

  // ---- Hierarchy
  // The deepest level whose part holds a significant character (not blank;
  // in a padded format neither blank nor "0"); 1 for an empty code.
  int Get_Level(const std::string& Text) const;
  // The code cut to a level: the parts of deeper levels become "0" (padded)
  // or blanks, separators kept. An empty code or a single-level format
  // returns the code.
  std::string Level_Text(const std::string& Text, int Level) const;
  // '1' when Son is exactly one level below Father and cut to Father's level
  // equals Father byte for byte.
  T_Logic Is_Father(const std::string& Father_Text, const std::string& Son_Text) const;
  // '1' when Son is at least as deep as Father and both cut to Father's
  // level have the same net text (a code is its own ancestor).
  T_Logic Is_Ancestor(const std::string& Father_Text, const std::string& Son_Text);
  // The code of the first child: the character at the end of the next
  // level's part increased (see Next_ID_At_Same_Level).
  std::string First_Son(const std::string& Text) const;
  // The code that follows at the same level: the last character of the
  // code's level part increased ("9" gives "A", any other its next code; no
  // carry, so 19 gives 1A). A character of code 255 has no successor: it
  // becomes "0" and the increase carries to the character before it
  // (separators skipped); a part of nothing but such characters is returned
  // unchanged. An empty code is returned unchanged.
  std::string Next_ID_At_Same_Level(const std::string& Text) const;

  // ---- Net and search texts
  std::string Get_Net_Text(const std::string& S);
  // The code cut to its own level's length.
  std::string Get_Levels_Net_Text(const std::string& S) const;
  // The code without trailing insignificant positions ("0" under "9", blank
  // under "c", a literal under itself) when it has an edit mask; without one
  // the trimmed code, in a padded format also without trailing zeros.
  std::string Get_Format_Net_Text(const std::string& S);
  std::string Get_Segments_Net_Text(const std::string& S) const;
  std::string Get_Search_Net_Text(const std::string& S);
  // The code without trailing "0", blanks, "-", "/" and backslashes; the
  // code whole when nothing else remains.
  std::string Get_Segments_Search_Net_Text(const std::string& S) const;
  // The LIKE pattern of a typed code: "0" under "9" and every blank become
  // "_"; "%" appended when the code is shorter than Length.
  std::string Get_Search_Text(const std::string& S);
  // The date part after the system prefix in an automatic number: the
  // session's Prefix_Length characters after vSys_Prefix's length.
  std::string Get_Text_Prefix(const std::string& session_id, const std::string& vSys_Prefix,
                              const std::string& Text) const;

  // ---- Emptiness and equality, by data_type
  T_Logic empty_str(const std::string& text) const;
  T_Logic not_empty_str(const std::string& text) const;
  bool empty_text(const std::string& text) const;
  bool not_empty_text(const std::string& text) const;
  bool is_equal(const std::string& text1, const std::string& text2) const;
  bool is_not_equal(const std::string& text1, const std::string& text2) const;

  // ---- Copying
  // Copies id, separator, mask character, the level table, decimals, pad
  // zero, prefix, postfix, edit mask and its flag; not the data type, the
  // segments, the prefix format or the adjust flag.
  void Assign(const O_Format& other);
  // The same from the flat form (level widths only).
  void Assign_DLL_Dict_Format(const O_DLL_Dict_Format& other);

 private:
  // The segments' mask: each segment's Get_Edit_Format (or "c" over its
  // format's length), segments of size 0 skipped, joined by the separator.
  std::string segments_edit_format();
  // The segments' empty code: each segment's Adjust_Format_Text of "" (or
  // blanks over its format's length), joined by the separator.
  std::string segments_empty_text();
  bool level_has_significant_char(const std::string& text, int level) const;
  // Increases the character at the end of the first `head_length`
  // characters (see Next_ID_At_Same_Level).
  std::string increase_at(const std::string& text, int head_length) const;

  std::string FId;
  T_Mask_Char F_Mask_Char = mcChar;
  std::string FSeparator;
  T_Logic F_Pad_Zero = kLogicFalse;
  std::string F_Prefix;
  std::string F_Postfix;
  T_Data_Type f_data_type = IS_TEXT;
  int FDec = 0;
  std::string FEdit_Format;
  T_Logic F_User_Format = kLogicFalse;
  O_Levels FLevels;
  O_Segments FSegments;
  O_Format* F_Prefix_Format = nullptr;
  bool f_dont_adjust_text = false;
  // Set while this format computes its mask, so that a chain of prefix
  // formats leading back to it ends instead of recursing without end.
  bool f_in_mask = false;
};

// The LIKE pattern of the codes below a code: the code's net text, the
// separator when the format has one, and the wildcard ("*" when the default
// session's native driver is "MSACCESS", else "%"). A code at the deepest
// level, or a null format, gives the code itself.
std::string Get_Format_Sons_Like_Text(O_Format* format, const std::string& code);

// ---------------------------------------------------------------------------
// The flat, streamable form that declared dictionary items carry.

class O_DLL_Format_Levels : public O_Persistent {
 public:
  // Count 0, every width 0.
  O_DLL_Format_Levels() = default;

  // Count 1 (widths stay).
  void Clear() { F_Count = 1; }
  int Count() const { return F_Count; }
  // For v in 1..99: stores v and zeroes the widths above it; others ignored.
  void SetCount(int v);
  // The width of a level 1..Count; 0 otherwise.
  int Get(int Level_Index) const;
  // Writes the width of any level 1..99, even above Count.
  void Put(int Index, int Level);

  int Level1() const { return Get(1); }
  int Level2() const { return Get(2); }
  int Level3() const { return Get(3); }
  int Level4() const { return Get(4); }
  int Level5() const { return Get(5); }
  int Level6() const { return Get(6); }
  int Level7() const { return Get(7); }
  int Level8() const { return Get(8); }
  int Level9() const { return Get(9); }
  // Write only levels 1..Count.
  void SetLevel1(int v) { set_counted(1, v); }
  void SetLevel2(int v) { set_counted(2, v); }
  void SetLevel3(int v) { set_counted(3, v); }
  void SetLevel4(int v) { set_counted(4, v); }
  void SetLevel5(int v) { set_counted(5, v); }
  void SetLevel6(int v) { set_counted(6, v); }
  void SetLevel7(int v) { set_counted(7, v); }
  void SetLevel8(int v) { set_counted(8, v); }
  void SetLevel9(int v) { set_counted(9, v); }

  // Raises Count by one while below 99 and puts the width on the last level.
  void Add(int width);
  // For 1 <= i <= Count: the levels above i move down and Count drops by one.
  void Delete(int i);
  // Copies the 99 widths and takes the table's Count.
  void Assign(const O_Levels& other);

 private:
  friend class O_Levels;
  void set_counted(int level, int width);

  std::array<int, kMaxLevels + 1> F_Levels{};  // index = level; 0 unused
  int F_Count = 0;
};

class O_DLL_Dict_Format : public O_Persistent {
 public:
  // Length 100, one level of width 100.
  O_DLL_Dict_Format();

  const std::string& Id() const { return FId; }
  void SetId(const std::string& v) { FId = v; }
  T_Mask_Char Mask_Char() const { return F_Mask_Char; }
  void SetMask_Char(T_Mask_Char v) { F_Mask_Char = v; }
  const std::string& Separator() const { return FSeparator; }
  // As O_Format::SetSeparator.
  void SetSeparator(const std::string& v);
  T_Logic Pad_Zero() const { return F_Pad_Zero; }
  void SetPad_Zero(T_Logic v) { F_Pad_Zero = v; }
  const std::string& Prefix() const { return F_Prefix; }
  void SetPrefix(const std::string& v) { F_Prefix = v; }
  const std::string& Postfix() const { return F_Postfix; }
  void SetPostfix(const std::string& v) { F_Postfix = v; }
  int Dec() const { return FDec; }
  void SetDec(int v) { FDec = v; }
  const std::string& Edit_Format() const { return FEdit_Format; }
  // Only for a format of at most one level: the mask cut to the stored
  // length, marked as set explicitly unless empty.
  void SetEdit_Format(const std::string& v);
  T_Logic User_Format() const { return F_User_Format; }
  O_DLL_Format_Levels& Levels() { return FLevels; }
  const O_DLL_Format_Levels& Levels() const { return FLevels; }
  O_Segments& Segments() { return FSegments; }
  const O_Segments& Segments() const { return FSegments; }

  // The level table's count.
  int Max_levels() const { return FLevels.Count(); }
  int Level_Length(int Level) const;
  // The stored length without segments; with segments their sizes plus the
  // separator positions between them.
  int Length() const;
  // A format of at most one level: level 1 takes v (count made at least 1)
  // and v is stored; otherwise the stored length becomes
  // Level_Length(Max_levels).
  void SetLength(int v);

  // Copies what O_Format::Assign copies, the level widths with the count,
  // and stores the format's Length.
  void Assign(const O_Format& other);

 private:
  std::string FId;
  T_Mask_Char F_Mask_Char = mcChar;
  std::string FSeparator;
  T_Logic F_Pad_Zero = kLogicFalse;
  std::string F_Prefix;
  std::string F_Postfix;
  int FLength = 0;
  int FDec = 0;
  std::string FEdit_Format;
  T_Logic F_User_Format = kLogicFalse;
  O_DLL_Format_Levels FLevels;
  O_Segments FSegments;
};

}  // namespace vdo

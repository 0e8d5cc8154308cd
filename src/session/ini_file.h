// Ini files: the framework's sectioned text files of name=value lines, held
// in memory as sections of lines. The start-up configuration files, screen
// layout files, control-load rules, report column choices and pre-printed
// layouts are all read through this one model, so its parsing rules are
// fixed byte for byte:
//   1. every line is trimmed (blank, tab, CR, LF at both ends); lines left
//      empty are dropped;
//   2. a line beginning with "[" is a header: its name is the text up to the
//      first "]", trimmed and upper-cased. A header without "]" or with an
//      empty name is ignored, and the lines after it keep filling the
//      section before it. Every valid header appends a new section;
//   3. any other line holding "=" is a value line of the current section;
//      lines before the first header and lines without "=" are ignored.
//      There are no comments: ";a=1" and "#a=1" are value lines;
//   4. a value line splits at its first "=": the name loses its control
//      characters (codes 0 to 31) and is trimmed and upper-cased; the value
//      loses its control characters and is not trimmed (a blank after "="
//      stays);
//   5. a value whose trimmed text begins and ends with a quote mark (" or
//      ', not necessarily the same) becomes that trimmed text without its
//      first and last character; one quote mark alone becomes empty.
// Duplicates are kept in order: two sections of one name, two lines of one
// name. Every lookup answers the first match. Names are looked up after
// upper-casing the requested name (no trimming).
//
// Files are read with LF or CR LF line ends and written with CR LF. The
// writer quotes a value that would not read back as it stands (one that
// begins and ends with a quote mark, or ends with a blank) in one more pair
// of double quotes, which rule 5 strips again.
#pragma once

#include <memory>
#include <string>

#include "core/lines.h"
#include "core/obj_list.h"
#include "core/types.h"

namespace vdo {

// One name=value line.
class O_Ini_Line {
 public:
  O_Ini_Line() = default;
  // Stores the name trimmed and upper-cased and the value as given.
  O_Ini_Line(const std::string& name, const std::string& value);

  const std::string& Line_name() const { return F_Line_name; }
  // Stores the name trimmed and upper-cased.
  void SetLine_name(const std::string& name);
  std::string Line_Value;

  // Line_name + "=" + Line_Value.
  std::string line_astext() const;

 private:
  std::string F_Line_name;
};

// The lines of one section, in file order; owns them.
class O_Ini_Line_List : public O_List<O_Ini_Line> {
 public:
  O_Ini_Line* Get_Item(int Index) const { return get_obj(Index); }
};

// One section: its upper-case name and its lines.
class O_Ini_Section {
 public:
  explicit O_Ini_Section(const std::string& name = "") : Name(name) {}

  std::string Name;
  O_Ini_Line_List Section_Lines;

  int count() const { return Section_Lines.count(); }
  O_Ini_Line* Get_Item(int Index) const { return Section_Lines.Get_Item(Index); }
  // Appends the line.
  void add_line(std::unique_ptr<O_Ini_Line> ini_line);
  // Parses "name=value" by rules 4 and 5 and appends the line; null and
  // nothing added when the text holds no "=".
  O_Ini_Line* add_line_from_text(const std::string& text);
  // Index of the first line of that name; -1 when none.
  int line_index(const std::string& Line_name) const;
  O_Ini_Line* Get_Line_By_Name(const std::string& Line_name) const;
  T_Logic is_line_exist(const std::string& Line_name) const;

  // The first line's value, else the default.
  std::string ReadString(const std::string& Line_name, const std::string& Def_Value) const;
  // When the line exists and its value is a number text (`Is_Num_Text`):
  // its whole part (truncated toward zero) / the number; else the default.
  int ReadInteger(const std::string& Line_name, int Def_Value) const;
  long double ReadNumber(const std::string& Line_name, long double Def_Value) const;
  // When the line exists: true when its value, trimmed, is not empty and
  // the value is greater than "0" in byte order ("1", "Y", "00" true; "0"
  // and blanks false); else the default.
  bool Readboolean(const std::string& Line_name, bool Def_Value) const;
  T_Logic ReadLogic(const std::string& Line_name, T_Logic Def_Value) const;

  // Sets the value of the first line of that name, or appends a line named
  // Line_name (trimmed, upper-cased). Each returns 0.
  int WriteString(const std::string& Line_name, const std::string& Value);
  // The number as `Num2Text` writes it.
  int WriteNumber(const std::string& Line_name, long double Value);
  int WriteInteger(const std::string& Line_name, int Value);
  // The one character of the T_Logic.
  int WriteLogic(const std::string& Line_name, T_Logic Value);
  // "1" or "0".
  int Writeboolean(const std::string& Line_name, bool Value);

  // The values of every line whose name contains the tag (case ignored), in
  // line order.
  TStringList ReadStringList(const std::string& STR_TAG) const;
  // Every item that is not empty after trimming and holds "=" is parsed
  // (`add_line_from_text` of the trimmed item) and appended; existing lines
  // stay. The tag takes no part. Returns 0.
  int writeStringList(const std::string& STR_TAG, const TStringList& string_list);
  // Re-orders the lines by their whole text (`line_astext`), case ignored;
  // lines of equal text keep their order.
  void sort_by_line_name();
};

// The sections in file order; owns them.
class O_Ini_Section_List : public O_List<O_Ini_Section> {
 public:
  O_Ini_Section* Get_Item(int Index) const { return get_obj(Index); }
  // Index of the first section of that name (the name upper-cased); -1 when
  // none.
  int get_section_index(const std::string& sec_name) const;
  O_Ini_Section* get_section(const std::string& sec_name) const;
  // Frees and removes the first section of that name, when there is one.
  void delete_section(const std::string& sec_name);
};

enum T_Ini_File_Type { iftText = 0, iftFile = 1 };

// A whole ini file in memory. Nothing reaches the disk before
// `write_Ini_File`.
class O_Ini_File {
 public:
  // Remembers the name and, when it is not blank, loads the file (a missing
  // file gives an empty object).
  explicit O_Ini_File(const std::string& ini_File_Name = "");
  O_Ini_File(const O_Ini_File&) = delete;
  O_Ini_File& operator=(const O_Ini_File&) = delete;

  std::string File_Name;
  O_Ini_Section_List Sections;
  T_Ini_File_Type iniType = iftText;

  // Reads the lines of File_Name (found without regard to case; none when
  // it is missing) and appends their sections.
  void Load_Ini_File();
  // Trims the list in place (rule 1) and appends the sections its lines
  // make.
  void fill_Ini_File_form_string_list(TStringList& string_list);

  // Appends a new empty section named sec_name upper-cased (an existing one
  // of that name stays).
  O_Ini_Section* add_section(const std::string& sec_name);
  O_Ini_Section* Section_By_Name(const std::string& Sec_Name) const;
  void delete_section(const std::string& sec_name);
  // The section names in order (the list is cleared first).
  void ReadSections(TStringList& Str_Sections) const;

  // The section's read of the same name; the default when the section is
  // missing.
  std::string ReadString(const std::string& Sec_Name, const std::string& Line_name,
                         const std::string& Def_Value) const;
  int ReadInteger(const std::string& Sec_Name, const std::string& Line_name, int Def_Value) const;
  long double Readnumber(const std::string& Sec_Name, const std::string& Line_name, long double Def_Value) const;
  T_Logic ReadLogic(const std::string& Sec_Name, const std::string& Line_name, T_Logic Def_Value) const;
  bool Readboolean(const std::string& Sec_Name, const std::string& Line_name, bool Def_Value) const;

  // The section's write of the same name, in the section of that name
  // (appended when missing). Each returns 0.
  int WriteString(const std::string& Sec_Name, const std::string& Line_name, const std::string& Value);
  int WriteInteger(const std::string& Sec_Name, const std::string& Line_name, int Value);
  int Writenumber(const std::string& Sec_Name, const std::string& Line_name, long double Value);
  int WriteLogic(const std::string& Sec_Name, const std::string& Line_name, T_Logic Value);
  int writeboolean(const std::string& Sec_Name, const std::string& Line_name, bool Value);

  // The file's text: per section "[" + name + "]", its lines name=value (a
  // value quoted when it would not read back), then an empty line; every
  // line ended by CR LF.
  std::string Ini_Text() const;
  // Writes the object to the file (found without regard to case): the text
  // goes to a new file in the same folder (the folder is made when missing),
  // which then replaces the target in one step, keeping the target's
  // permissions. A failure leaves the old file whole. 0, or the failing
  // step's status (files.h).
  int write_Ini_File(const std::string& full_path_file_name) const;

 private:
  O_Ini_Section* section_for_write(const std::string& Sec_Name);
};

}  // namespace vdo

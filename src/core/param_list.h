// Parameter list: the name=value lines behind screen and form parameters,
// session data and a company's system parameters, with typed setters and
// getters and two exchange forms (a ";"-joined text and a plain line list).
//
// A line written here is the upper-cased name (not trimmed), one "=" and the
// value exactly as given; the value may itself hold "=" since the name ends
// at the first one. Lines that come in from outside (set_Text, text2param,
// ini2param, assign_from) keep their case and may lack "=".
//
// Two lookups, on purpose different:
//   - get_param_text (and every typed reader) takes the first line that
//     BEGINS with the id ignoring case: with DATE_FROM=... above DATE=...,
//     asking for DATE gives the DATE_FROM value. Pass "DATE=" to make it
//     exact.
//   - get_param_exact_text takes the first line whose name equals the id.
// A missing parameter is never an error: texts read "", numbers -1, and the
// assign_ readers their default. Comparisons ignore case (a-z only, byte by
// byte) except where a comment says otherwise.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/lines.h"
#include "core/types.h"

namespace vdo {

// The line for a parameter: upper-cased name, "=", value.
std::string Param_Line(std::string_view name, std::string_view value);
// The trimmed text before the first "="; "" when the line has no "=".
std::string Param_Line_Name(std::string_view line);
// The text after the first "="; "" when the line has no "=".
std::string Param_Line_Value(std::string_view line);

class o_param_list {
 public:
  o_param_list() = default;
  o_param_list(const o_param_list&) = default;
  o_param_list(o_param_list&&) = default;
  o_param_list& operator=(const o_param_list&) = default;
  o_param_list& operator=(o_param_list&&) = default;
  virtual ~o_param_list() = default;

  // ---- The lines as a list --------------------------------------------
  int Count() const { return static_cast<int>(f_lines.size()); }
  // The line at index (0 to Count - 1).
  const std::string& Strings(int index) const;
  // Appends a line as it is; returns its index.
  int Add(std::string line);
  void Clear() { f_lines.clear(); }
  // Every line followed by CR LF.
  std::string Text() const;
  // Replaces the lines by those of the text (broken at CR LF, LF or CR).
  void set_Text(std::string_view text);

  // When true, one name may stand on several lines with different values.
  bool accept_duplication() const { return f_accept_duplication; }
  void set_accept_duplication(bool value) { f_accept_duplication = value; }

  // ---- Lookups ---------------------------------------------------------
  // A line with "=" whose trimmed name equals the trimmed id.
  bool is_exist(std::string_view id) const;
  // A line whose name, as stored (case-sensitive), equals the upper-cased
  // id and whose value equals the value ignoring case.
  bool is_all_exist(std::string_view id, std::string_view value) const;
  // The value of the first line beginning with the id (see above); "".
  std::string get_param_text(std::string_view id) const;
  // get_value of the first line whose get_name equals the id (untrimmed); "".
  std::string get_param_exact_text(std::string_view id) const;
  // The text before the first "=" of the line, untrimmed; the whole line
  // when it has no "=". Index 0 to Count - 1.
  std::string get_name(int index) const;
  // The text after the first "="; the whole line when it has no "=".
  std::string get_value(int index) const;

  // ---- Writing ---------------------------------------------------------
  // The index of the parameter's line, appending Param_Line(id, value) when
  // there is none; an existing line keeps its value. With
  // accept_duplication, a line is appended unless that very id=value pair
  // exists.
  int add_param(std::string_view id, std::string_view default_value);
  // Sets the parameter: its line (found as add_param finds it) becomes
  // Param_Line(id, value), in place or appended.
  virtual void set_param(std::string_view id, std::string_view value);
  void add_param_text(std::string_view id, std::string_view text);
  // The number as Float2Text.
  void add_param_num(std::string_view id, long double value);
  void add_param_int(std::string_view id, int value);
  // The date text ("YYYY-MM-DD") as it is stored.
  void add_param_date(std::string_view id, std::string_view date);
  // The one character of the logical value.
  void add_param_logic(std::string_view id, T_Logic value);
  // "1" or "0".
  void add_param_boolean(std::string_view id, bool value);
  // Deletes the first line of the parameter (is_exist's match); nothing
  // when absent.
  void remove(std::string_view id);
  // Rewrites the line at index as get_name(index) + "=" + value.
  void set_value(int index, std::string_view value);

  // ---- Typed reading (all through get_param_text) ----------------------
  // Text2Float of the text; -1 when the text is blank (absent or empty).
  long double get_param_num(std::string_view id) const;
  // The number truncated; -1 when blank.
  int get_param_int(std::string_view id) const;
  // The default when is_exist is false, else get_param_num / get_param_int.
  long double assign_asnum(std::string_view id, long double default_value) const;
  int assign_asint(std::string_view id, int default_value) const;
  // The date text as stored.
  std::string get_param_date(std::string_view id) const;
  // Text2Logic / Text2Bool of the text.
  T_Logic get_param_logic(std::string_view id) const;
  bool get_param_boolean(std::string_view id) const;

  // ---- Comparing ---------------------------------------------------------
  // Both texts split at ";"; true when the counts agree and get_param_text
  // of each id equals the value at its position exactly (case-sensitive).
  // Two empty texts match.
  bool is_match(std::string_view ids, std::string_view values) const;

  // ---- Exchange forms ---------------------------------------------------
  // The non-empty lines joined with ";".
  std::string param2text() const;
  // Replaces the lines by the ";"-items of the text (none for "").
  void text2param(std::string_view text);
  // A copy of the lines, in order.
  TStringList param2ini() const;
  // Replaces the lines by the given ones.
  void ini2param(const TStringList& lines);
  // Replaces the lines by the other list's, through its CR LF text form.
  void assign_from(const o_param_list& other);

 private:
  int index_of_param(std::string_view id) const;
  int index_of_pair(std::string_view id, std::string_view value) const;
  std::size_t checked(int index) const;

  TStringList f_lines;
  bool f_accept_duplication = false;
};

}  // namespace vdo

// The compact texts of the distributor buffer. A national network holds
// hundreds of thousands of buffers at once, so a text field costs about
// what it holds, not a std::string's 32 bytes:
//   T_Short_Text  up to 15 characters inside its own 16 bytes (ids, the
//                 year status); a longer text goes to the heap;
//   T_Rare_Text   8 bytes and no allocation while empty, for the texts
//                 most buffers leave empty (names, codes, notes);
//   T_Date_Code   a "YYYY-MM-DD" date in 4 bytes, in either calendar (the
//                 digits are kept, not a day number). Empty reads
//                 "0000-00-00"; a text of any other shape is kept as empty.
// Each reads as its std::string, compares with texts (dates as their text
// compares) and joins with +.
#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

namespace vdo {

class T_Short_Text {
 public:
  T_Short_Text() noexcept { f_bytes[kTag] = 0; }
  T_Short_Text(std::string_view text) { set(text); }     // NOLINT: a text converts
  T_Short_Text(const std::string& text) { set(text); }   // NOLINT
  T_Short_Text(const char* text) { set(text != nullptr ? std::string_view(text) : std::string_view()); }  // NOLINT
  T_Short_Text(const T_Short_Text& other) { set(other.view()); }
  T_Short_Text& operator=(const T_Short_Text& other);
  ~T_Short_Text() { release(); }

  // Inline: it is read in every sort and search by id.
  std::string_view view() const {
    if (!on_heap()) return std::string_view(f_bytes, static_cast<unsigned char>(f_bytes[kTag]));
    return heap_view();
  }
  std::string str() const { return std::string(view()); }
  operator std::string() const { return str(); }  // NOLINT
  bool empty() const { return size() == 0; }
  std::size_t size() const { return view().size(); }
  char operator[](std::size_t i) const { return view()[i]; }
  void clear() { *this = T_Short_Text(); }

 private:
  static constexpr std::size_t kTag = 15;           // inline length, or kHeap
  static constexpr unsigned char kHeap = 0xFF;
  void set(std::string_view text);
  void release();
  std::string_view heap_view() const;
  bool on_heap() const { return static_cast<unsigned char>(f_bytes[kTag]) == kHeap; }
  // Inline: the characters and the length in the tag byte. On the heap: a
  // pointer to a block of its length (4 bytes) and its characters.
  char f_bytes[16];
};

class T_Rare_Text {
 public:
  T_Rare_Text() = default;
  T_Rare_Text(std::string_view text) { *this = text; }    // NOLINT
  T_Rare_Text(const std::string& text) { *this = std::string_view(text); }  // NOLINT
  T_Rare_Text(const char* text) { *this = std::string_view(text != nullptr ? text : ""); }  // NOLINT
  T_Rare_Text(const T_Rare_Text& other) { *this = std::string_view(other.str()); }
  T_Rare_Text(T_Rare_Text&&) noexcept = default;
  T_Rare_Text& operator=(const T_Rare_Text& other) { return *this = std::string_view(other.str()); }
  T_Rare_Text& operator=(T_Rare_Text&&) noexcept = default;
  T_Rare_Text& operator=(std::string_view text);
  T_Rare_Text& operator=(const std::string& text) { return *this = std::string_view(text); }
  T_Rare_Text& operator=(const char* text) { return *this = std::string_view(text != nullptr ? text : ""); }

  const std::string& str() const;
  operator const std::string&() const { return str(); }  // NOLINT
  std::string_view view() const { return str(); }
  bool empty() const { return !f_text; }
  std::size_t size() const { return str().size(); }
  void clear() { f_text.reset(); }

 private:
  std::unique_ptr<std::string> f_text;  // null while empty
};

class T_Date_Code {
 public:
  T_Date_Code() = default;
  T_Date_Code(std::string_view text) : f_code(code_of(text)) {}   // NOLINT
  T_Date_Code(const std::string& text) : f_code(code_of(text)) {}  // NOLINT
  T_Date_Code(const char* text) : f_code(code_of(text != nullptr ? text : "")) {}  // NOLINT

  std::string str() const;
  operator std::string() const { return str(); }  // NOLINT
  bool empty() const { return f_code == 0; }
  // YYYYMMDD as a number; 0 when empty.
  std::uint32_t code() const { return f_code; }
  // The number of a "YYYY-MM-DD" text; 0 for any other text.
  static std::uint32_t code_of(std::string_view text);

  // Two dates compare as numbers (templates: no text converts to a date
  // here); a date and a text as the two texts compare.
  template <class D>
    requires std::is_same_v<D, T_Date_Code>
  friend bool operator==(const D& a, const D& b) { return a.f_code == b.f_code; }
  template <class D>
    requires std::is_same_v<D, T_Date_Code>
  friend std::strong_ordering operator<=>(const D& a, const D& b) { return a.f_code <=> b.f_code; }
  friend bool operator==(const T_Date_Code& a, std::string_view b) { return a.str() == b; }
  friend std::strong_ordering operator<=>(const T_Date_Code& a, std::string_view b);
  friend std::ostream& operator<<(std::ostream& out, const T_Date_Code& d) { return out << d.str(); }

 private:
  std::uint32_t f_code = 0;
};

// Comparing and joining the two texts with any text.
template <class T>
concept Compact_Text = std::is_same_v<T, T_Short_Text> || std::is_same_v<T, T_Rare_Text>;

template <Compact_Text T>
bool operator==(const T& a, std::string_view b) { return a.view() == b; }
template <Compact_Text T>
std::strong_ordering operator<=>(const T& a, std::string_view b) { return a.view() <=> b; }
template <Compact_Text T>
bool operator==(const T& a, const T& b) { return a.view() == b.view(); }
template <Compact_Text T>
std::strong_ordering operator<=>(const T& a, const T& b) { return a.view() <=> b.view(); }
template <Compact_Text T>
std::string operator+(const T& a, std::string_view b) { return std::string(a.view()).append(b); }
template <Compact_Text T>
std::string operator+(std::string_view a, const T& b) { return std::string(a).append(b.view()); }
template <Compact_Text T>
std::ostream& operator<<(std::ostream& out, const T& text) { return out << text.view(); }

}  // namespace vdo

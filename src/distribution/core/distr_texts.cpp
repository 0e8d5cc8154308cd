// The compact texts of the distributor buffer.
#include "distribution/core/distr_texts.h"

#include <cstring>

namespace vdo {

// ---------------------------------------------------------------------------
// T_Short_Text

T_Short_Text& T_Short_Text::operator=(const T_Short_Text& other) {
  if (this != &other) {
    // The text is copied before anything is freed, so a failed copy leaves this object as it was.
    const std::string copy = other.str();
    // set() overwrites the bytes without freeing, so an old heap block must go first or it would
    // leak.
    release();
    set(copy);
  }
  return *this;
}

void T_Short_Text::set(std::string_view text) {
  // Byte 15 is the tag, so 14 characters stay inline and a text of 15 goes to the heap.
  if (text.size() < kTag) {
    std::memcpy(f_bytes, text.data(), text.size());
    f_bytes[kTag] = static_cast<char>(text.size());
    return;
  }
  const auto size = static_cast<std::uint32_t>(text.size());
  char* block = new char[sizeof size + size];
  std::memcpy(block, &size, sizeof size);
  std::memcpy(block + sizeof size, text.data(), size);
  // The pointer is copied bytewise because f_bytes is a plain char array; it fills the front and
  // leaves the tag byte free.
  std::memcpy(f_bytes, &block, sizeof block);
  f_bytes[kTag] = static_cast<char>(kHeap);
}

void T_Short_Text::release() {
  if (!on_heap()) return;
  char* block = nullptr;
  std::memcpy(&block, f_bytes, sizeof block);
  delete[] block;
  // Tag 0 makes this an empty inline text, so a second release() frees nothing.
  f_bytes[kTag] = 0;
}

// Call this only when on_heap() holds; the view ends with the block.
std::string_view T_Short_Text::heap_view() const {
  const char* block = nullptr;
  std::memcpy(&block, f_bytes, sizeof block);
  std::uint32_t size = 0;
  std::memcpy(&size, block, sizeof size);
  return std::string_view(block + sizeof size, size);
}

// ---------------------------------------------------------------------------
// T_Rare_Text

T_Rare_Text& T_Rare_Text::operator=(std::string_view text) {
  // An empty text must leave the pointer null, because empty() tests only the pointer.
  if (text.empty()) f_text.reset();
  else if (f_text) f_text->assign(text);
  else f_text = std::make_unique<std::string>(text);
  return *this;
}

const std::string& T_Rare_Text::str() const {
  static const std::string empty;
  return f_text ? *f_text : empty;
}

// ---------------------------------------------------------------------------
// T_Date_Code

std::uint32_t T_Date_Code::code_of(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return 0;
  std::uint32_t code = 0;
  // The dashes at 4 and 7 are skipped: "2024-03-15" gives 20240315. Month and day ranges are not
  // checked.
  for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return 0;
    code = code * 10 + static_cast<std::uint32_t>(text[i] - '0');
  }
  return code;
}

std::string T_Date_Code::str() const {
  std::string text = "0000-00-00";
  std::uint32_t code = f_code;
  for (const std::size_t i : {9, 8, 6, 5, 3, 2, 1, 0}) {
    text[i] = static_cast<char>('0' + code % 10);
    code /= 10;
  }
  return text;
}

std::strong_ordering operator<=>(const T_Date_Code& a, std::string_view b) {
  const std::uint32_t other = T_Date_Code::code_of(b);
  // Code 0 means either the empty date or a text that is no date. Only the latter compares as
  // text, so 2024-03-15 sorts after "2024-03".
  if (other != 0 || b == "0000-00-00") return a.f_code <=> other;
  return std::string_view(a.str()) <=> b;
}

}  // namespace vdo

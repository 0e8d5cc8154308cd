// Object lists: the key comparator and the out-of-range errors shared by
// every list kind.
#include "core/obj_list.h"

namespace vdo {

namespace {

// Working on the unsigned code keeps bytes from 0x80 up above ASCII, where a signed char would
// rank them below. "a" (97) less 32 gives "A" (65).
unsigned char upper_byte(char c) {
  unsigned char b = static_cast<unsigned char>(c);
  return (b >= 'a' && b <= 'z') ? static_cast<unsigned char>(b - ('a' - 'A')) : b;
}

}  // namespace

// Letters are compared in their upper-case codes, so "_" (95) sorts after them: "a_" against "AB"
// gives 1, since 95 is above 66.
int compare_no_case(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = upper_byte(a[i]);
    unsigned char y = upper_byte(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // Reached only when the common prefix is equal: "AB" against "abc" gives -1.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

void throw_argument_out_of_range() { throw std::out_of_range("Argument out of range"); }

void throw_list_index_out_of_bounds(long long index) {
  throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

void throw_sorted_list_operation() {
  throw std::logic_error("Operation not allowed on sorted list");
}

}  // namespace vdo

// Growth of the lists under adds: 10,000, 100,000 and 1,000,000 distinct
// items added to an object list and to a field list (distinct names), each
// line giving two sizes' times and their ratio. Linear growth gives a ratio near 10,
// quadratic near 100. A plain std::vector of the same items is the
// baseline of the same run: memory that no longer fits the caches makes
// even it grow by more than 10 on a busy machine. Each size is the best of
// several runs after one warm-up run of the large size, so that the
// allocator has its memory.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/field_list.h"
#include "core/obj_list.h"

namespace {

struct item {
  int id;
};

template <class F>
double milliseconds(F&& body) {
  auto start = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double vector_adds(int n) {
  return milliseconds([n] {
    std::vector<std::unique_ptr<item>> list;
    for (int i = 0; i < n; ++i) list.push_back(std::make_unique<item>(item{i}));
  });
}

double obj_list_adds(int n) {
  return milliseconds([n] {
    vdo::O_List<item> list;
    for (int i = 0; i < n; ++i) list.add(std::make_unique<item>(item{i}));
  });
}

double field_list_adds(int n) {
  std::vector<std::string> names;
  names.reserve(n);
  for (int i = 0; i < n; ++i) names.push_back("FIELD_" + std::to_string(i));
  return milliseconds([&] {
    vdo::O_Flds flds;
    for (const std::string& name : names) flds.Add_Text_Fld(name, "value");
  });
}

template <class F>
double best(F&& adds, int n, int runs) {
  double fastest = adds(n);
  for (int i = 1; i < runs; ++i) fastest = std::min(fastest, adds(n));
  return fastest;
}

template <class F>
void report(const char* kind, F&& adds) {
  adds(100000);
  const double small = best(adds, 10000, 9);
  const double large = best(adds, 100000, 5);
  std::printf("%s 10000 %.2f 100000 %.2f growth %.1f\n", kind, small, large, large / small);
  // Past the caches the memory costs alike at both sizes.
  const double huge = best(adds, 1000000, 2);
  std::printf("%s 100000 %.2f 1000000 %.2f growth %.1f\n", kind, large, huge, huge / large);
}

}  // namespace

int main() {
  report("vector", vector_adds);
  report("o_obj_list", obj_list_adds);
  report("O_Flds", field_list_adds);
  return 0;
}

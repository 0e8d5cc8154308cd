// Growth of the lists under adds: 10,000 and then 100,000 distinct items
// added to an object list and to a field list (distinct names), each line
// giving both times and their ratio. Linear growth gives a ratio near 10,
// quadratic near 100. A plain std::vector of the same items is the
// baseline of the same run.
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
void report(const char* kind, F&& adds) {
  const double small = adds(10000);
  const double large = adds(100000);
  std::printf("%s 10000 %.2f 100000 %.2f growth %.1f\n", kind, small, large, large / small);
}

}  // namespace

int main() {
  report("vector", vector_adds);
  report("o_obj_list", obj_list_adds);
  report("O_Flds", field_list_adds);
  return 0;
}

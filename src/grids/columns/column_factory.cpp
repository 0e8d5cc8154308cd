// The column factory's table of makers.
#include "grids/columns/column_factory.h"

#include <map>

#include "grids/columns/column.h"

namespace vdo {

namespace {
// The table is a function-local static, built on the first call, so a maker can register however
// early in the program's start its call comes.
std::map<T_Control_Type, T_Column_Maker>& makers() {
  static std::map<T_Control_Type, T_Column_Maker> table;
  return table;
}
}  // namespace

T_Control_Type Column_Kind_Of(T_Control_Type col_type) {
  switch (col_type) {
    case IS_TEXT_EDIT:
    case IS_DATE_EDIT:
    case IS_NUM_EDIT:
    case IS_CHECK:
    case IS_MEMO_CTRL:
    case IS_PICTURE:
    case IS_COMBO:
    case IS_BTN_COLUMN:
      return col_type;
    case IS_BUTTON:
      return IS_BTN_COLUMN;
    default:
      return IS_EDIT;
  }
}

T_Column_Maker Register_Column_Kind(T_Control_Type kind, T_Column_Maker maker) {
  // Indexing adds an empty maker for a kind not yet in the table, so the first registration hands
  // back an empty function.
  T_Column_Maker before = std::move(makers()[kind]);
  makers()[kind] = std::move(maker);
  return before;
}

O_Column* Make_Column(T_Control_Type col_type, QWidget* owner) {
  const auto found = makers().find(Column_Kind_Of(col_type));
  // An entry may hold an empty maker, and calling one would throw, so both tests are needed before
  // the plain column is ruled out.
  if (found != makers().end() && found->second) return found->second(owner);
  return new O_Column(owner);
}

}  // namespace vdo

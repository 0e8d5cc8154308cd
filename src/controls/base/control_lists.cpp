// Lists of a screen's controls and the owner lookups.
#include "controls/base/control_lists.h"

#include <QWidget>
#include <utility>

#include "controls/base/control.h"
#include "controls/base/qt_text.h"
#include "core/obj_list.h"
#include "core/text.h"

namespace vdo {

namespace {

// Trims blanks at both ends, then upper-cases: " ab1 " becomes "AB1". Text made up of blanks gives
// an empty key, which equals the key of a control without an id.
std::string id_key(const std::string& text) {
  std::size_t from = 0;
  std::size_t to = text.size();
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (from < to && blank(text[from])) ++from;
  while (to > from && blank(text[to - 1])) --to;
  return Upper_Text(std::string_view(text).substr(from, to - from));
}

template <class C>
C* find_control(const std::vector<C*>& items, const std::string& control_id) {
  // The ids of the whole list are tried before the object names, so an id match late in the list
  // beats a name match near its start. Among duplicates the first in list order wins. Entries are
  // dereferenced unchecked and must not be null.
  const std::string wanted = id_key(control_id);
  for (C* item : items)
    if (id_key(item->ID()) == wanted) return item;
  for (C* item : items)
    if (id_key(From_QString(item->objectName())) == wanted) return item;
  return nullptr;
}

template <class C>
std::size_t checked(const std::vector<C*>& items, int no) {
  // The sign is tested before the cast, which would turn -1 into a huge index. An empty list
  // refuses every index.
  if (no < 0 || no >= static_cast<int>(items.size())) throw_argument_out_of_range();
  return static_cast<std::size_t>(no);
}

// The widget's place in its parent's focus chain (Qt's tab order), taken
// at its focus proxy when it has one (a control's inner edit); 0 without a
// parent. Places compare among the children of one parent.
int tab_order(const QWidget* widget) {
  const QWidget* parent = widget != nullptr ? widget->parentWidget() : nullptr;
  if (parent == nullptr) return 0;
  const QWidget* place = widget->focusProxy() != nullptr ? widget->focusProxy() : widget;
  int order = 0;
  // The focus chain is a ring, so coming back to the parent ends the walk. With the chain parent,
  // a, b, parent, a is at 0 and b at 1; a place that was not met gets 2, after both.
  for (const QWidget* w = parent->nextInFocusChain(); w != nullptr && w != parent; w = w->nextInFocusChain(), ++order)
    if (w == place) return order;
  return order;
}

// The exchange sort of the control lists: for each position i, every
// position j from i on is compared with i and the two are exchanged when
// `before(j, i)`.
template <class C, class Before>
void exchange_sort(std::vector<C*>& items, Before before) {
  // `before` must be strict, since j starts at i and compares an item with itself. The sort is not
  // stable: with keys 2a, 2b, 1 the first exchange gives 1, 2b, 2a, and the equal items stay
  // reversed.
  for (std::size_t i = 0; i < items.size(); ++i)
    for (std::size_t j = i; j < items.size(); ++j)
      if (before(items[j], items[i])) std::swap(items[i], items[j]);
}

}  // namespace

// ---- O_CustomControl_List

void O_CustomControl_List::Set_Index(int no, O_CustomControl* control) { f_items[checked(f_items, no)] = control; }

O_CustomControl* O_CustomControl_List::Get_Index(int no) const { return f_items[checked(f_items, no)]; }

O_CustomControl* O_CustomControl_List::Get_Control(const std::string& control_id) const {
  return find_control(f_items, control_id);
}

// ---- O_Controls

void O_Controls::Set_Index(int no, O_Control* control) { f_items[checked(f_items, no)] = control; }

O_Control* O_Controls::Get_Index(int no) const { return f_items[checked(f_items, no)]; }

void O_Controls::Insert_By_Key_Order(O_Control* control) {
  // Expects a list already in key order. The strict comparison puts a control behind those with an
  // equal order: 2 added to 1, 2, 5 lands just before the 5. Inserting invalidates the iterator,
  // so the loop has to end there.
  for (auto it = f_items.begin(); it != f_items.end(); ++it)
    if ((*it)->F_Key_Order > control->F_Key_Order) {
      f_items.insert(it, control);
      return;
    }
  f_items.push_back(control);
}

O_Control* O_Controls::Get_Control(const std::string& control_id) const { return find_control(f_items, control_id); }

std::unique_ptr<O_Flds> O_Controls::Get_As_Flds(T_Language L) const {
  auto flds = std::make_unique<O_Flds>();
  for (O_Control* item : f_items) {
    // A single-value control gives its second-language buffer whatever L is; the others give the
    // buffer of L.
    const O_Value* value = item->Single() ? item->GetLValue() : item->Get_Buffer(L);
    flds->Add_Fld(item->ID(), value);
  }
  return flds;
}

void O_Controls::Sort_By_Order() {
  exchange_sort(f_items, [](O_Control* j, O_Control* i) {
    // Controls on different parents are ordered by the places of those parents, which keeps the
    // children of one panel together. These places compare properly when the parents are siblings.
    if (j->parentWidget() != i->parentWidget()) return tab_order(j->parentWidget()) < tab_order(i->parentWidget());
    return tab_order(j) < tab_order(i);
  });
}

void O_Controls::Sort_By_Position() {
  // front() needs a non-empty list. The first control's direction then decides the reading side
  // for the whole list.
  if (f_items.empty()) return;
  const bool left_to_right = f_items.front()->Direction() != 0;
  exchange_sort(f_items, [left_to_right](O_Control* j, O_Control* i) {
    const int top_j = j->GetClientTop();
    const int top_i = i->GetClientTop();
    // Rows are formed by exactly equal tops, so one pixel of difference outweighs the left
    // position. At equal tops, lefts of 130 and 300 sort as 130, 300 from left to right and as
    // 300, 130 from right to left.
    if (top_j != top_i) return top_j < top_i;
    return left_to_right ? j->GetClientLeft() < i->GetClientLeft() : j->GetClientLeft() > i->GetClientLeft();
  });
}

// ---- Owner lookups

O_CustomControl* Owner_Custom_Control(QWidget* control) {
  if (control == nullptr) return nullptr;
  // Starts at the parent, so a custom control passed in does not find itself.
  for (QWidget* w = control->parentWidget(); w != nullptr; w = w->parentWidget())
    if (auto* found = dynamic_cast<O_CustomControl*>(w)) return found;
  return nullptr;
}

O_Control* Owner_Data_Control(QWidget* control) {
  if (control == nullptr) return nullptr;
  for (QWidget* w = control->parentWidget(); w != nullptr; w = w->parentWidget())
    if (auto* found = dynamic_cast<O_Control*>(w)) {
      // Goes one step further out when the nearest control is itself a direct child of another:
      // for an edit inside B, with B placed directly in A, the answer is A. An O_Control higher up
      // or behind a plain panel is not considered.
      if (auto* outer = dynamic_cast<O_Control*>(found->parentWidget())) return outer;
      return found;
    }
  return nullptr;
}

O_Control* Self_Or_Owner_Control(QObject* object) {
  // The search starts with the object itself. An object that is not a widget casts to null, which
  // skips the loop and returns null.
  auto* widget = qobject_cast<QWidget*>(object);
  for (QWidget* w = widget; w != nullptr; w = w->parentWidget())
    if (auto* found = dynamic_cast<O_Control*>(w)) return found;
  return nullptr;
}

bool Is_Control_Named(QObject* object, const std::string& name) {
  // Just the nearest control is tested; an outer control bearing the name does not count.
  O_Control* control = Self_Or_Owner_Control(object);
  if (control == nullptr) return false;
  const std::string wanted = Upper_Text(name);
  return Upper_Text(From_QString(control->objectName())) == wanted || Upper_Text(control->ID()) == wanted;
}

}  // namespace vdo

// Lists of a screen's controls and the lookups that find the data control
// owning an inner widget.
//
// The lists refer to controls their screen owns (Qt parents own widgets);
// they free nothing and keep the order items were put in. Positions count
// from 0; a position outside the list is a programming error and throws
// std::out_of_range, as the object lists do.
//
// Ids compare trimmed of blanks, tabs, CR and LF and upper-cased.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/field_list.h"
#include "core/types.h"

class QObject;
class QWidget;

namespace vdo {

class O_Control;
class O_CustomControl;

// A list of data-bound controls (grid columns among them).
class O_CustomControl_List {
 public:
  int count() const { return static_cast<int>(f_items.size()); }
  void add(O_CustomControl* control) { f_items.push_back(control); }
  void Set_Index(int no, O_CustomControl* control);
  O_CustomControl* Get_Index(int no) const;
  // The first item whose id or, failing that, whose object name equals the
  // id; null.
  O_CustomControl* Get_Control(const std::string& control_id) const;

 private:
  std::vector<O_CustomControl*> f_items;
};

// A list of controls: a screen's controls, its key controls, a search's.
class O_Controls {
 public:
  int count() const { return static_cast<int>(f_items.size()); }
  void add(O_Control* control) { f_items.push_back(control); }
  void clear() { f_items.clear(); }
  void Set_Index(int no, O_Control* control);
  O_Control* Get_Index(int no) const;
  // Before the first item of a greater key order (`Tbl_Key_Order`); at the
  // end when there is none, so equal orders keep their insertion order.
  void Insert_By_Key_Order(O_Control* control);
  // The first item whose id or, failing that, whose object name equals the
  // id; null.
  O_Control* Get_Control(const std::string& control_id) const;
  // A new list: per item, in list order, a field named by its id with a
  // copy of its value (the second-language buffer of a single-value
  // control, else the buffer of L); a repeated id adds nothing.
  std::unique_ptr<O_Flds> Get_As_Flds(T_Language L) const;
  // By tab order: items of different parents by their parents' tab
  // order, items of one parent by their own.
  void Sort_By_Order();
  // As the items appear on the screen: by top, then by left in the first
  // item's direction (right to left: the right one first).
  void Sort_By_Position();

 private:
  std::vector<O_Control*> f_items;
};

// The nearest data-bound control above the widget (from its parent up);
// null for null.
O_CustomControl* Owner_Custom_Control(QWidget* control);
// Walking up from the widget's parent, the first `O_Control`; its parent
// instead when that is an `O_Control` too (an edit inside a grid); null.
O_Control* Owner_Data_Control(QWidget* control);
// The widget itself when it is an `O_Control`, else its nearest enclosing
// one; null for anything that is not a widget.
O_Control* Self_Or_Owner_Control(QObject* object);
// True when `Self_Or_Owner_Control` of the object has the object name or
// id `name`, case ignored.
bool Is_Control_Named(QObject* object, const std::string& name);

}  // namespace vdo

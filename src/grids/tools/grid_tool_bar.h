// The tool bars of the editable grid: a thin panel of small `O_UserBtn`
// buttons along the grid's top edge.
//
// `O_Custom_Grid_Bar` keeps its buttons in the order they were given the
// bar as parent (a button must be made first and then placed on the bar, as
// `New_Bar_Button` does) and lays the visible ones out side by side from
// the reading start: from client left + 2 left to right, from client
// right - 2 right to left; each button client height - 4 high and twice as
// wide, 2 pixels from the top. With AutoWidth the bar is 4 pixels wider
// than its visible children together.
//
// `O_Grid_General_ToolBar` adds the button vocabulary and the navigation
// buttons (first, previous, next, last); `O_Grid_ToolBar` the full set:
// clear, delete row, the navigation, add columns and extra data (both
// hidden until a screen shows them), search. The standard buttons take
// their hints from the caption table and their clicks act on the grid that
// owns the bar.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "controls/panels/buttons.h"
#include "controls/panels/panels.h"
#include "core/types.h"

namespace vdo {

class O_Custom_Grid;

class O_Custom_Grid_Bar : public O_Custom_Panel {
 public:
  // No buttons, AutoWidth off, 22 high, border edge on.
  explicit O_Custom_Grid_Bar(QWidget* parent = nullptr);

  // Suspends the layout while set.
  bool DisableArrange = false;

  bool AutoWidth() const { return F_AutoWidth; }
  // Turned on, the width becomes ExactWidth.
  void SetAutoWidth(bool value);
  // 4 + the widths of the visible child widgets.
  int ExactWidth() const;
  // The bounds; with AutoWidth the width is ExactWidth.
  void SetBounds(int left, int top, int width, int height);

  O_Custom_Grid* Parent_Grid() const { return F_Parent_Grid; }
  void SetParent_Grid(O_Custom_Grid* grid) { F_Parent_Grid = grid; }

  // The buttons in registration order (not owned through the list).
  const std::vector<O_UserBtn*>& Buttons() const { return F_Ctrls_List; }
  // The button's index; -1 when it is not on the bar.
  int GetIndexOf(const O_UserBtn* button) const;
  // Moves the button to the index and lays the bar out again; nothing for
  // an index outside 0..count - 1 or a button not on the bar.
  void SetIndexOf(O_UserBtn* button, int index);
  // The same, and nothing when the button already stands there.
  void SetControlIndex(O_UserBtn* button, int index);

  // The panel's switch, then every drawn child control takes the language.
  void SetLanguage(T_Language language) override;
  // The layout of the header comment.
  void Arrange_Buttons();

 protected:
  void childEvent(QChildEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::vector<O_UserBtn*> F_Ctrls_List;
  bool F_AutoWidth = false;
  O_Custom_Grid* F_Parent_Grid = nullptr;
};

class O_Grid_General_ToolBar : public O_Custom_Grid_Bar {
 public:
  // On the grid's top edge; the grid becomes Parent_Grid; the navigation
  // buttons are built.
  explicit O_Grid_General_ToolBar(O_Custom_Grid* grid);

  int Count() const { return static_cast<int>(Buttons().size()); }
  O_UserBtn* Get_Button(int index) const;
  // The child button whose Btn_Id is exactly `id`; null.
  O_UserBtn* Button(const std::string& id) const;
  // Hide or show that button when it exists: 0.
  int Hide_Button(const std::string& id);
  int Show_Button(const std::string& id);
  // Every child button whose Btn_Id occurs in `ids`, case ignored: 0.
  int Hide_Buttons(const std::string& ids);
  int Show_Buttons(const std::string& ids);
  // Every child button but the language toggle and cancel: 0.
  int Hide_All_Buttons();
  // "0" without the button; else its enabled state before the call, and
  // the button enabled for "1"; in a read-only session the save and delete
  // buttons stay disabled.
  T_Logic Status_Btn(const std::string& id, T_Logic on_off);
  void Set_Buttons_Status(T_Logic on_off);
  // The first visible button whose short cut is the key's clicks (its
  // guarded click): true; nested bars are asked in turn. False otherwise.
  bool HotKey(int key, T_Shift_State shift);

  // A new button (New_Bar_Button) moved to list index `order`.
  O_UserBtn* Insert_Btn(const std::string& btn_id, const std::string& a_hint, const std::string& l_hint,
                        const std::string& res_id, const std::string& short_key, int order,
                        T_Btn_Click_Event click);
  // A button owned by the bar, at the end of its list, in its language,
  // with the hints, glyph, short key and click given (each when given).
  O_UserBtn* New_Bar_Button(const std::string& btn_id, const std::string& a_hint, const std::string& l_hint,
                            const std::string& res_id, const std::string& short_key, T_Btn_Click_Event click);

  O_UserBtn* Add_Clear_Grid_Btn();
  O_UserBtn* Insert_Clear_Grid_Btn(int order);
  O_UserBtn* Add_Search_Grid_Btn();
  O_UserBtn* Add_Del_Row_Btn();
  O_UserBtn* Add_Add_Ctrls_Btn();
  O_UserBtn* Add_Extra_Data_Btn();
  void Add_Navigation_Buttons();
  void Hide_Navigation_Buttons();

 protected:
  // For a derived bar that builds its own set: nothing is built here.
  O_Grid_General_ToolBar(O_Custom_Grid* grid, bool build);
  // The navigation buttons.
  virtual void Build_Buttons();
  // A standard button of the table in the header.
  O_UserBtn* Standard_Button(int which);
};

class O_Grid_ToolBar : public O_Grid_General_ToolBar {
 public:
  explicit O_Grid_ToolBar(O_Custom_Grid* grid);

 protected:
  // Clear, delete row, navigation, add columns (hidden), extra data
  // (hidden), search.
  void Build_Buttons() override;
};

}  // namespace vdo

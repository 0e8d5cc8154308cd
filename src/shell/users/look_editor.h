// The look editor of the two configuration screens (a user's and a module's):
// font items, each a button and a sample label, and colour items, each a
// frame a double click edits, every item tied to one field of the display
// defaults. The editor keeps the values shown until they are copied back;
// the switches beside them (3-D and shaded edits, the two shadows, the two
// "User Defined" boxes) are the screen's check boxes of fixed names.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/enums.h"

class QWidget;

namespace vdo {

class O_Defaults;
class O_Security_PForm;
class O_UserBtn;

// The field of the display defaults an item edits.
enum class Look_Field {
  none,  // a colour the screen keeps itself, outside the defaults
  edit_font,
  edit_color,
  disabled_color,
  caption_font,
  title_font,
  report_caption_font,
  report_table_header_font,
  report_group_header_font,
  report_column_font,
  report_footer_font,
  grid_header_font,
  grid_footer_font,
  grid_cell_color,
  grid_second_color,
  grid_inactive_color,
  grid_hilight_color,
  grid_mark_hilight_color,
  grid_mark_color,
};

// An item: its component name, field, page panel, captions and place; a
// font's sample label or a colour's frame as wide as `width` (0: 460 and 300).
struct Look_Item {
  const char* name;
  Look_Field field;
  const char* page;
  const char* atext;
  const char* ltext;
  int left;
  int top;
  int width = 0;
};

class O_Look_Editor {
 public:
  // Makes a button on a page (the screen's own maker, so the screen finds it
  // among its buttons).
  using Button_Maker = std::function<O_UserBtn*(QWidget* page, const std::string& name, const char* atext,
                                                const char* ltext, int left, int top, int width)>;

  // Makes the widgets of `items` on their pages of `form`; an item whose page
  // is missing is left out.
  void Make(O_Security_PForm& form, const Look_Item* items, std::size_t count, const Button_Maker& make_button);

  // The font text or colour of an item; "" / kNoColor for an unknown name.
  std::string Font(const std::string& item) const;
  T_Color Color(const std::string& item) const;
  // The sample label or colour frame; null.
  QWidget* Widget(const std::string& item) const;
  void Set_Font(const std::string& item, const std::string& font);
  void Set_Color(const std::string& item, T_Color color);
  // The font or colour question on the item's value, taken when confirmed.
  // A disabled item asks nothing.
  void Click(const std::string& item);

  // Every item and the switches from the defaults; then the shaded box and
  // the user-defined groups follow their switches.
  void From_Defaults(const O_Defaults& defaults);
  // Every item and the switches into the defaults; the report and grid items
  // only while their "User Defined" box is ticked.
  void To_Defaults(O_Defaults& defaults) const;
  // The shaded box goes off and display-only while 3-D edits are ticked.
  void Apply_3D_Switch();
  // The report and grid items enabled by their "User Defined" boxes.
  void Apply_User_Defined_Switches();

 private:
  struct Value {
    std::string name;
    Look_Field field;
    std::string font;
    T_Color color = kNoColor;
    QWidget* widget = nullptr;   // the sample label or the colour frame
    O_UserBtn* button = nullptr;  // fonts only
  };
  Value* Find(const std::string& item);
  const Value* Find(const std::string& item) const;
  Value* Find(Look_Field field);
  const Value* Find(Look_Field field) const;
  void Show(Value& value);

  O_Security_PForm* f_form = nullptr;
  std::vector<Value> f_values;
};

}  // namespace vdo

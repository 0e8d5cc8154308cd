// Visual styles: the looks the user can give the whole program, shipped as
// style sheets in the program's "styles/" folder, and the colours the
// framework's own painted controls (tool bars, buttons, grid headers,
// footers and cells) take from the active style.
//
// A style is "<name>.qss" (a Qt style sheet, applied to the application
// when the style becomes active) with its colours in the [COLORS] section
// of "<name>.ini" beside it: each line names a colour of the style
// (scPanel, scButtonNormal, scButtonFocused, scGrid, sfButtonTextNormal,
// sfButtonTextHot, sfGridItemNormal, sfGridItemSelected) and gives it as
// "#RRGGBB" or a colour number; a colour not given answers kNoColor.
//
// The built-in style "Windows" (no style sheet) is always known and active
// at first. Styles count as loaded once more than the built-in one is
// known; the files are read once per run. While a style whose name is
// "WINDOWS" in any letter case is active, every colour query answers
// kNoColor, and callers keep the colours of the display defaults.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/enums.h"
#include "core/lines.h"

namespace vdo {

// The style's name that stands for the platform's own look.
inline constexpr const char* kBuilt_In_Style = "Windows";

class O_Style_Manager {
 public:
  // Knows only the built-in style, which is active.
  O_Style_Manager();

  // More than one style is known.
  bool Loaded() const { return styles_.size() > 1; }
  // Once, while not loaded: each "*.qss" of the folder (by name) that can be
  // read, is not empty and has a name not known yet becomes a style.
  void Load_Folder(const std::string& folder);
  // Every known name, the built-in one first, appended to the list.
  void Append_Names(TStringList& names) const;
  const std::string& Active_Name() const { return styles_[active_].name; }
  // The style sheet of the active style ("" for the built-in one).
  const std::string& Active_Style_Sheet() const { return styles_[active_].style_sheet; }
  // Makes the named style (exact name) active: true when it was known and
  // not active already.
  bool Set_Active(const std::string& name);
  // The active style's colour of that element name; kNoColor when it does
  // not give one or the built-in look is active.
  T_Color Color(const std::string& element) const;

 private:
  struct Style {
    std::string name;
    std::string style_sheet;
    std::map<std::string, T_Color> colors;  // by upper-cased element name
  };
  std::vector<Style> styles_;
  std::size_t active_ = 0;
};

// The program's style manager.
O_Style_Manager& Style_Manager();

// The program folder + "styles/".
std::string Style_Folder();
bool Styles_Loaded();
void Load_Styles();
// `Load_Styles`, then every style name appended to the list.
void Get_Style_Names(TStringList& names);
// When the styles are loaded and the named style is known and not active,
// it becomes active and its style sheet the application's. Always -1.
int Set_Active_Style(const std::string& name);
// A style other than the built-in look is active.
bool Style_Is_Active();

T_Color Style_Panel_Color();               // scPanel: tool bars
T_Color Style_Button_Text_Color();         // sfButtonTextNormal: buttons
T_Color Style_Button_Focused_Color();      // scButtonFocused: grid title and column headers
T_Color Style_Button_Color();              // scButtonNormal: grid, headers and footers
T_Color Style_Grid_Text_Color();           // sfGridItemNormal: grid, headers and footers
T_Color Style_Grid_Selected_Text_Color();  // sfGridItemSelected: column headers
T_Color Style_Button_Hot_Text_Color();     // sfButtonTextHot: grid cells
T_Color Style_Grid_Cell_Text_Color();      // sfGridItemNormal: grid cells
T_Color Style_Cell_Focused_Color();        // scButtonFocused: grid cells
T_Color Style_Grid_Color();                // scGrid: grid cells

}  // namespace vdo

// Style sheets and style colours.
#include "controls/services/styles.h"

#include <QApplication>

#include "controls/base/qt_text.h"
#include "core/globals.h"
#include "core/text.h"
#include "session/files.h"
#include "session/ini_file.h"

namespace vdo {

namespace {

// "#RRGGBB" or a colour number; kNoColor for anything else.
T_Color parse_color(const std::string& text) {
  const std::string t = Trim_Text(text);
  if (t.empty()) return kNoColor;
  bool ok = false;
  if (t[0] == '#') {
    const uint rgb = To_QString(t.substr(1)).toUInt(&ok, 16);
    // The length counts the "#", so "#FFF" is refused although it parses as hexadecimal.
    if (!ok || t.size() != 7) return kNoColor;
    // T_Color keeps red in the low byte, so red and blue change places: "#FF8000" becomes
    // 0x0080FF, which is 33023.
    return static_cast<T_Color>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
  }
  // A plain number is taken as already having red lowest, so it is not swapped: 255 is the same
  // colour as "#FF0000".
  const int number = To_QString(t).toInt(&ok);
  return ok ? number : kNoColor;
}

bool is_built_in(const std::string& name) { return Upper_Text(name) == "WINDOWS"; }

}  // namespace

// The built-in entry comes first, with an empty sheet and no colours, so styles_ has an entry even
// when no folder was read.
O_Style_Manager::O_Style_Manager() { styles_.push_back({kBuilt_In_Style, "", {}}); }

void O_Style_Manager::Load_Folder(const std::string& folder) {
  // Get_Style_Names calls this each time; the check keeps a loaded folder from being read again.
  if (Loaded()) return;
  for (const std::string& file : Get_Dir_Files(Folder_Path(folder), "*.qss")) {
    const std::string sheet = Load_File_Bytes(file);
    if (Trim_Text(sheet).empty()) continue;
    const std::size_t slash = file.find_last_of('/');
    // For a path without a slash, npos + 1 wraps to 0 and the whole name is kept.
    const std::string name = Remove_File_Ext(file.substr(slash + 1));
    bool known = false;
    // Names are compared exactly, and the first entry holding a name keeps it, the built-in one
    // included.
    for (const Style& style : styles_) known = known || style.name == name;
    if (known) continue;
    Style style{name, sheet, {}};
    const O_Ini_File ini(Remove_File_Ext(file) + ".ini");
    if (const O_Ini_Section* colors = ini.Section_By_Name("COLORS"); colors != nullptr) {
      for (const char* element : {"scPanel", "scButtonNormal", "scButtonFocused", "scGrid", "sfButtonTextNormal",
                                  "sfButtonTextHot", "sfGridItemNormal", "sfGridItemSelected"}) {
        // An element missing from the section reads as empty text, which parse_color turns into
        // kNoColor, so it is not stored and Color later reports kNoColor for it.
        const T_Color color = parse_color(ini.ReadString("COLORS", element, ""));
        if (color != kNoColor) style.colors[Upper_Text(element)] = color;
      }
    }
    styles_.push_back(std::move(style));
  }
}

void O_Style_Manager::Append_Names(TStringList& names) const {
  for (const Style& style : styles_) names.push_back(style.name);
}

// True only when the active entry changes; an unknown name and the one already active both give
// false, which spares Set_Active_Style from applying the same sheet again.
bool O_Style_Manager::Set_Active(const std::string& name) {
  for (std::size_t i = 0; i < styles_.size(); ++i) {
    if (styles_[i].name != name) continue;
    if (i == active_) return false;
    active_ = i;
    return true;
  }
  return false;
}

T_Color O_Style_Manager::Color(const std::string& element) const {
  const Style& style = styles_[active_];
  if (is_built_in(style.name)) return kNoColor;
  // Keys were stored in upper case by Load_Folder, so the element has to be raised the same way to
  // match.
  const auto found = style.colors.find(Upper_Text(element));
  return found == style.colors.end() ? kNoColor : found->second;
}

O_Style_Manager& Style_Manager() {
  static O_Style_Manager manager;
  return manager;
}

std::string Style_Folder() { return Exe_Folder() + "styles/"; }
bool Styles_Loaded() { return Style_Manager().Loaded(); }
void Load_Styles() { Style_Manager().Load_Folder(Style_Folder()); }

void Get_Style_Names(TStringList& names) {
  Load_Styles();
  Style_Manager().Append_Names(names);
}

int Set_Active_Style(const std::string& name) {
  if (!Styles_Loaded()) return -1;
  if (Style_Manager().Set_Active(name)) {
    // Style sheets belong to QApplication; with no application object, or only a core one, the
    // cast gives null and just the manager's active entry changes.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()); app != nullptr)
      app->setStyleSheet(To_QString(Style_Manager().Active_Style_Sheet()));
  }
  return -1;
}

bool Style_Is_Active() { return !is_built_in(Style_Manager().Active_Name()); }

T_Color Style_Panel_Color() { return Style_Manager().Color("scPanel"); }
T_Color Style_Button_Text_Color() { return Style_Manager().Color("sfButtonTextNormal"); }
T_Color Style_Button_Focused_Color() { return Style_Manager().Color("scButtonFocused"); }
T_Color Style_Button_Color() { return Style_Manager().Color("scButtonNormal"); }
T_Color Style_Grid_Text_Color() { return Style_Manager().Color("sfGridItemNormal"); }
T_Color Style_Grid_Selected_Text_Color() { return Style_Manager().Color("sfGridItemSelected"); }
T_Color Style_Button_Hot_Text_Color() { return Style_Manager().Color("sfButtonTextHot"); }
// Reads the same element as Style_Grid_Text_Color, so one entry in the ini file sets both; the
// focused cell and the focused button share scButtonFocused in the same way.
T_Color Style_Grid_Cell_Text_Color() { return Style_Manager().Color("sfGridItemNormal"); }
T_Color Style_Cell_Focused_Color() { return Style_Manager().Color("scButtonFocused"); }
T_Color Style_Grid_Color() { return Style_Manager().Color("scGrid"); }

}  // namespace vdo

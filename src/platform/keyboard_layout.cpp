// The keyboard's layout group under X11; see keyboard_layout.h.
#include "platform/keyboard_layout.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

namespace vdo {

namespace {

struct Display_Closer {
  void operator()(Display* display) const {
    if (display != nullptr) XCloseDisplay(display);
  }
};
using Display_Ptr = std::unique_ptr<Display, Display_Closer>;

// A null name makes Xlib take the display from the DISPLAY environment variable. The result is
// empty when the display cannot be opened, so callers test it first.
Display_Ptr open_display(const std::string& name) {
  return Display_Ptr(XOpenDisplay(name.empty() ? nullptr : name.c_str()));
}

// The layouts of the XKB rule names on the root window: the third of its
// NUL-separated strings (rules, model, layouts, variants, options), split at
// commas.
std::vector<std::string> layouts(Display* display) {
  std::vector<std::string> out;
  // True asks for an existing atom only: where no program has set the rule names, the result is
  // None and the list stays empty.
  const Atom names = XInternAtom(display, "_XKB_RULES_NAMES", True);
  if (names == None) return out;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // The length counts 32-bit units, so up to 4096 bytes are read.
  if (XGetWindowProperty(display, DefaultRootWindow(display), names, 0, 1024, False, XA_STRING, &type, &format,
                         &count, &after, &data) != Success ||
      data == nullptr)
    return out;
  std::vector<std::string> parts;
  std::string part;
  for (unsigned long i = 0; i < count; ++i) {
    if (data[i] == '\0') {
      parts.push_back(part);
      part.clear();
    } else {
      part += static_cast<char>(data[i]);
    }
  }
  // Keeps a last string that has no closing NUL; after a closing NUL this only adds an empty part.
  parts.push_back(part);
  XFree(data);
  if (parts.size() < 3) return out;
  std::stringstream list(parts[2]);
  // An empty name between commas is kept, so an index in the list stays the group number:
  // "us,,ara" puts "ara" at 2.
  for (std::string layout; std::getline(list, layout, ',');) out.push_back(layout);
  return out;
}

}  // namespace

// For {"us", "ara"} the Arabic name gives 1 and the Latin name 0; for {"us", "fr"} both give -1.
int Keyboard_Group_For(const std::vector<std::string>& layouts, const std::string& layout_name) {
  const bool arabic = layout_name == kArabic_Layout_Name;
  if (!arabic && layout_name != kLatin_Layout_Name) return -1;
  int arabic_group = -1;
  int latin_group = -1;
  // XKB has at most four groups, so layouts listed past the fourth cannot be locked and are not
  // considered.
  for (std::size_t i = 0; i < layouts.size() && i < XkbNumKbdGroups; ++i) {
    if (layouts[i] == "ara") {
      if (arabic_group < 0) arabic_group = static_cast<int>(i);
    } else if (latin_group < 0) {
      latin_group = static_cast<int>(i);
    }
  }
  // One layout, or no Arabic one: the keyboard stays as the user set it.
  if (arabic_group < 0 || latin_group < 0) return -1;
  return arabic ? arabic_group : latin_group;
}

Keyboard_Lock Lock_Keyboard_Layout(const std::string& display_name, const std::string& layout_name) {
  Display_Ptr display = open_display(display_name);
  if (!display) return Keyboard_Lock::no_display;
  const int group = Keyboard_Group_For(layouts(display.get()), layout_name);
  if (group < 0) return Keyboard_Lock::unchanged;
  XkbLockGroup(display.get(), XkbUseCoreKbd, static_cast<unsigned>(group));
  // Sends the buffered lock request and waits until the server has handled it, so the group is in
  // force when `locked` is returned.
  XSync(display.get(), False);
  return Keyboard_Lock::locked;
}

int Latin_Key_Of(const std::string& display_name, unsigned keycode) {
  // X keycodes run from 8 to 255; the check also keeps the cast to the 8-bit KeyCode below from
  // wrapping a larger number onto another key.
  if (keycode < 8 || keycode > 255) return 0;
  Display_Ptr display = open_display(display_name);
  if (!display) return 0;
  int group = Keyboard_Group_For(layouts(display.get()), kLatin_Layout_Name);
  if (group < 0) group = 0;
  // Level 0 is the unshifted one, so a letter key gives its lower-case keysym whatever Shift or
  // Caps Lock is doing.
  const KeySym sym = XkbKeycodeToKeysym(display.get(), static_cast<KeyCode>(keycode), group, 0);
  // The letter keysyms are consecutive, so the distance from XK_a carries over: XK_c is 2 further,
  // giving 'C'.
  if (sym >= XK_a && sym <= XK_z) return static_cast<int>('A' + (sym - XK_a));
  if (sym >= XK_0 && sym <= XK_9) return static_cast<int>('0' + (sym - XK_0));
  return 0;
}

int Keyboard_Group(const std::string& display_name) {
  Display_Ptr display = open_display(display_name);
  if (!display) return -1;
  XkbStateRec state;
  std::memset(&state, 0, sizeof state);
  if (XkbGetState(display.get(), XkbUseCoreKbd, &state) != Success) return -1;
  // The locked group, not the effective one: a group held only while a key is down does not show
  // here.
  return state.locked_group;
}

}  // namespace vdo

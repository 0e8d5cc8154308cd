// The keyboard's layout group under X11 (XKB). A user whose keyboard holds
// an Arabic layout ("ara") and a Latin one among its groups switches between
// them with a key; the program locks the group of a control's language when
// the control's language switches, so typing follows the language shown.
//
// The layouts are read from the root window's XKB rule names (the layouts
// setxkbmap or the desktop set, e.g. "us,ara"); the Arabic group is the
// first "ara" layout, the Latin group the first other one.
#pragma once

#include <string>
#include <vector>

namespace vdo {

// The layout names handed by the language switch: "00000401" asks for the
// right-to-left (Arabic) group, "00000409" for the left-to-right one.
inline constexpr const char* kArabic_Layout_Name = "00000401";
inline constexpr const char* kLatin_Layout_Name = "00000409";

enum class Keyboard_Lock { locked, unchanged, no_display };

// The group to lock among the keyboard's layouts (in group order, as in
// "us,ara"): the first "ara" one for the Arabic name, the first other one for
// the Latin name; -1 when the keyboard lacks either group or the name is
// neither of the two.
int Keyboard_Group_For(const std::vector<std::string>& layouts, const std::string& layout_name);

// Locks the group of the layout asked for on the X display (its name as in
// DISPLAY; "" the environment's). `unchanged` when the keyboard lacks an
// Arabic or a Latin group, or the name is neither of the two; `no_display`
// when the display cannot be opened.
Keyboard_Lock Lock_Keyboard_Layout(const std::string& display_name, const std::string& layout_name);

// The Latin letter ('A'..'Z') or digit the key with this X keycode types,
// unshifted, in the keyboard's Latin group (as `Keyboard_Group_For` picks
// it; the first group when there is no Arabic and Latin pair); 0 for another
// key or without a display. A hot key such as Alt+L names the key's place,
// whichever group is locked.
int Latin_Key_Of(const std::string& display_name, unsigned keycode);

// The locked group of the display's core keyboard (0 the first); -1 without
// a display.
int Keyboard_Group(const std::string& display_name);

}  // namespace vdo

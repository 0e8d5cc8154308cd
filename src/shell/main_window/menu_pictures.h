// Menu pictures: a 24 by 24 picture per menu item, read from the image file
// named after the item's menu id in the data folder's
// "IMAGES/MENU/<company>/" (folders and file found without regard to case),
// and the pictures the program draws itself where an item has none.
//
// Pictures are kept per company and menu id (the file they come from
// depends on nothing else), so they outlive the menu objects that were
// shown when they were read: a menu rebuilt for the same company shows them
// again. A missing or unreadable file leaves the item's picture as it was;
// nothing is reported.
#pragma once

#include <QImage>
#include <string>

namespace vdo {

class O_Menu_Item;
class o_main_menu;

inline constexpr int kMenu_Picture_Size = 24;

// The item's own picture; a null image when it has none.
QImage Menu_Item_Picture(const O_Menu_Item& item);
void Set_Menu_Item_Picture(const O_Menu_Item& item, const QImage& picture);
// The image drawn stretched into a menu picture (24 by 24, transparent
// around it), as read files are.
QImage Menu_Picture_From(const QImage& image);
// Forgets every picture read so far.
void Clear_Menu_Pictures();

// The picture file of the item (when it exists) drawn stretched into the
// item's 24 by 24 picture; then the same for every son, whatever the outcome
// for the item itself.
void Load_Menu_Item_Image(const std::string& session_id, O_Menu_Item* item);
// `Load_Menu_Item_Image` for every top-level item of the menu.
void Load_Main_Menu_Images(const std::string& session_id, o_main_menu* menu);

// The picture the program draws for an item without one: a rounded tile
// whose colour follows the id, with the id's first letter or digit.
QImage Default_Menu_Picture(const std::string& menu_id, int size = kMenu_Picture_Size);
// The item's own picture, else its default.
QImage Menu_Item_Picture_Or_Default(const O_Menu_Item& item);

}  // namespace vdo

// The menu pictures editor `TO_menu_images_form` ("O_MENU_IMAGES_FORM",
// `Show_Menu_Images`): every entry of the main menu, depth first, with its
// picture; "Process" of a row replaces the entry's picture for this run
// (the row marked changed, its counter red) and "Save" writes it as the PNG
// file the menu reads at its next start (the row unchanged, its counter
// silver). A write that fails is shown and the row stays changed.
//
// Rows point at their menu entries without owning them; the pointers are
// dropped when the screen closes.
#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "core/enums.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Grid;
class O_Menu_Item;
class o_main_menu;

class TO_menu_images_form : public O_PForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // The process and clear buttons hidden; the process action closes.
  void O_IFFrmProp1StartForm(QObject* Sender);
  // The rows forget their menu entries.
  void O_IFFrmProp1CloseForm(QObject* Sender);
  // A row per entry of the menu, top-level entries in order, each followed
  // by its sons (depth first); captions indented by (level - 1) x 5 times
  // two blanks.
  void Fill_Images_Grid(o_main_menu* menu);
  // "Process": the row's picture chosen again (`Choose_Bitmap_Image`); on a
  // pick it goes into the row and the menu entry, the row marked changed.
  // The chooser's answer.
  int IMAGE_BTNClick(int row);
  // "Save": the row's picture written as the entry's menu image file (its
  // folder made when missing); -2002 shown. kErr_Invalid_Data (shown) when
  // it could not be written; the row then stays changed.
  int SAVE_ICON_BTNClick(int row);

  O_Grid* Grid() const { return f_grid; }
  O_Menu_Item* Row_Item(int row) const;

 private:
  void add_rows(O_Menu_Item* item, int level);
  void show_picture(int row, const QImage& image);
  void set_row_changed(int row, bool changed);

  O_Grid* f_grid = nullptr;
  // The entry and the picture of each row (row n at n - 1).
  std::vector<O_Menu_Item*> f_items;
  std::vector<QImage> f_pictures;
};

// Creates the editor in the language, fills it from `menu`, shows it
// modally and frees it. 0.
int Show_Menu_Images(const std::string& session_id, T_Language language, o_main_menu* menu);

}  // namespace vdo

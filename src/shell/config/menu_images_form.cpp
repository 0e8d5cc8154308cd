// The menu pictures editor (see menu_images_form.h).
#include "shell/config/menu_images_form.h"

#include <QSaveFile>
#include <filesystem>
#include <memory>
#include <system_error>

#include "controls/base/qt_text.h"
#include "controls/paint/pictures.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/status.h"
#include "core/text.h"
#include "forms/definitions/form_classes.h"
#include "forms/editors/editor_kit.h"
#include "forms/toolbars/tool_bars.h"
#include "grids/columns/button_column.h"
#include "grids/columns/image_column.h"
#include "grids/grid/table_grid.h"
#include "modules/main_menu.h"
#include "session/basic_session.h"
#include "session/files.h"
#include "shell/config/image_choice_form.h"
#include "shell/main_window/menu_pictures.h"

namespace vdo {

namespace {

// Lists a menu tree in a grid with a picture per entry, lets the user replace a picture, and
// writes it to disk as PNG. Show_Menu_Images creates and fills the form; the fill walks the tree
// and keeps two parallel vectors, the entry and the picture of each row, which both row buttons
// read through the row number. Process changes the vector, the cell and the live menu entry
// together, while Save writes the vector's picture to the entry's file. The entries are borrowed
// from the menu, so they must stay alive while the form shows them.
constexpr T_Color kChanged_Color = 0x0000FF;  // red
// The low byte of a T_Color is red, so 0x0000FF is red and not blue; silver has three equal bytes
// and reads the same either way.
constexpr T_Color kSaved_Color = 0xC0C0C0;    // silver

// Writes the picture as a PNG file, replacing the file in one step only
// when the whole picture was written.
bool write_png(const QImage& picture, const std::string& file_name) {
  // The error is left unread on purpose of the flow: when the folder can't be made, the open below
  // fails and gives the false.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file_name).parent_path(), ec);
  QSaveFile file(To_QString(file_name));
  if (!file.open(QIODevice::WriteOnly)) return false;
  // Encoding goes to the temporary file QSaveFile keeps, so a failure half way leaves the old
  // picture on disk untouched.
  if (!picture.save(&file, "PNG")) {
    file.cancelWriting();
    return false;
  }
  // Only the commit renames the temporary file over the target; it also returns false when an
  // earlier write failed, so its result is the answer and not that of save alone.
  return file.commit();
}

}  // namespace

// Builds the grid and keeps it in f_grid, which the fill and both button handlers use without a
// null check; it must therefore run before any of them.
void TO_menu_images_form::Create(QWidget* owner) {
  O_PForm::Create(owner);
  const T_Control_Mode D = CONTROL_IS_DISPLAYED;
  const T_Control_Mode E = CONTROL_IS_EDITED;
  auto* grid = new O_Grid(this);
  grid->SetName("IMAGES_GRID");
  // Rows come only from add_rows. A row the user appended would have no entry in f_items and
  // Row_Item would answer null for it.
  grid->SetAppend(kLogicFalse);
  // The last two columns are never shown: MENU_ID is the row's key and IMAGE_TYPE carries the
  // constant "PNG". Only the two button columns are in edit mode, so the other cells can't be
  // typed into.
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "", nullptr, "م", "No", false, D, 40},
      {"MENU_DESCR", IS_TEXT_EDIT, "", nullptr, "وصف الصورة", "Image Descr.", false, D, 330},
      {"IMAGE_COL", IS_PICTURE, "", nullptr, "الصورة", "Image", false, D, 60},
      {"IMAGE_BTN", IS_BTN_COLUMN, "", nullptr, "تشغيل", "Process", false, E, 90},
      {"SAVE_ICON_BTN", IS_BTN_COLUMN, "", nullptr, "حفظ", "Save", false, E, 90},
      {"MENU_ID", IS_EDIT, "", nullptr, "Org File name", "Org File name", false, CONTROL_IS_ALWAYS_HIDDEN, 80},
      {"IMAGE_TYPE", IS_EDIT, "", nullptr, "File Type", "File Type", false, CONTROL_IS_ALWAYS_HIDDEN, 60},
  });
  // The key is the upper-cased menu id that add_rows writes into each row.
  grid->SetRow_Key_Col_Id("MENU_ID");
  grid->SetRow_Height(30);
  // Captions in both languages, keeping their indentation.
  grid->get_column_by_id("MENU_DESCR")->SetSingle_Value(kLogicFalse);
  grid->get_column_by_id("MENU_DESCR")->SetClear_Empty_Cell(kLogicFalse);
  // The button cells also hold an Arabic and a Latin text per row; add_rows fills both.
  for (const char* id : {"IMAGE_BTN", "SAVE_ICON_BTN"}) grid->get_column_by_id(id)->SetSingle_Value(kLogicFalse);
  // The column is looked up by its text id, so the cast guards against an id or kind that no
  // longer matches the list above; the setting is then skipped.
  if (auto* image = dynamic_cast<O_Image_Column*>(grid->get_column_by_id("IMAGE_COL"))) image->SetStretch(true);
  if (auto* process = dynamic_cast<O_Btn_Column*>(grid->get_column_by_id("IMAGE_BTN")))
    process->SetOnClick([this](O_Column*, int row) { IMAGE_BTNClick(row); });
  if (auto* save = dynamic_cast<O_Btn_Column*>(grid->get_column_by_id("SAVE_ICON_BTN")))
    save->SetOnClick([this](O_Column*, int row) { SAVE_ICON_BTNClick(row); });
  Place_Editor_Grid(*this, grid, 12, 48, 696, 500);
  f_grid = grid;
}

// The table is built once, at the first call, and shared by every instance; that works because it
// holds member pointers and no object. The names are plain text, so the compiler doesn't notice a
// misspelled one.
const O_Form_Handlers& TO_menu_images_form::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_IFFrmProp1StartForm", &TO_menu_images_form::O_IFFrmProp1StartForm);
    t.Add("O_IFFrmProp1CloseForm", &TO_menu_images_form::O_IFFrmProp1CloseForm);
    return t;
  }();
  return table;
}

void TO_menu_images_form::O_IFFrmProp1StartForm(QObject*) {
  // A form without a panel, or a panel without one of the buttons, is accepted and just has
  // nothing to hide.
  if (Panel() != nullptr)
    for (const char* id : {"SYS_BTN_PROCESS", "SYS_BTN_CLEAR_FORM"})
      if (O_UserBtn* button = Panel()->Button(id)) button->SetVisible(false);
  SetOnDoIt([this](QObject*) { close(); });
}

// Both vectors are emptied together to keep them the same length. Row_Item then answers null for
// every row, so a late click ends in kErr_Invalid_Data and not in a freed menu entry.
void TO_menu_images_form::O_IFFrmProp1CloseForm(QObject*) {
  f_items.clear();
  f_pictures.clear();
}

// Grid rows count from 1 and the vector from 0: with three entries, rows 1 to 3 give f_items[0] to
// f_items[2], and 0 or 4 gives null. Callers rely on this check before they index f_pictures with
// the same row.
O_Menu_Item* TO_menu_images_form::Row_Item(int row) const {
  return row >= 1 && row <= static_cast<int>(f_items.size()) ? f_items[row - 1] : nullptr;
}

// Grid and vectors start empty together, because add_rows takes the row number from the size of
// f_items. A null menu leaves an empty grid.
void TO_menu_images_form::Fill_Images_Grid(o_main_menu* menu) {
  f_grid->Init_Data();
  f_items.clear();
  f_pictures.clear();
  if (menu != nullptr)
    for (int i = 0; i < menu->Count(); ++i) add_rows(menu->Get_Item(i), 1);
  f_grid->update();
}

// Recursive, and each entry is added before its sons, which gives the depth-first order. A null
// entry takes no row, so the numbering has no gaps.
void TO_menu_images_form::add_rows(O_Menu_Item* item, int level) {
  if (item == nullptr) return;
  f_items.push_back(item);
  f_pictures.push_back(Menu_Item_Picture_Or_Default(*item));
  // The entry has just been pushed, so the new size is its 1-based row: the first entry gives 1.
  const int row = static_cast<int>(f_items.size());
  // Init_Data may leave blank rows in the grid; they are used up before new ones are added.
  if (row > f_grid->Row_Count()) f_grid->Add_Empty_Row();
  f_grid->Set_astext("MENU_ID", row, Upper_Text(item->Id()));
  f_grid->Set_astext("IMAGE_TYPE", row, "PNG");
  // Level 1 gives no blanks, level 2 gives 10 and level 3 gives 20. The level must not be below 1,
  // since a negative value would turn into a huge size_t.
  const std::string indent(static_cast<std::size_t>(level - 1) * 5 * 2, ' ');
  O_Column* descr = f_grid->get_column_by_id("MENU_DESCR");
  descr->Set_AText(row, indent + item->ACaption());
  descr->Set_LText(row, indent + item->LCaption());
  for (const char* id : {"IMAGE_BTN", "SAVE_ICON_BTN"}) {
    // The button's caption in the row's language.
    O_Column* button = f_grid->get_column_by_id(id);
    button->Set_AText(row, button->Caption().AText());
    button->Set_LText(row, button->Caption().LText());
  }
  // Called after the picture was pushed, so cell and vector start with the same image.
  show_picture(row, f_pictures.back());
  for (int i = 0; i < item->Count(); ++i) add_rows(item->Get_Item(i), level + 1);
}

void TO_menu_images_form::show_picture(int row, const QImage& image) {
  // Kept as PNG in the cell, so that transparency survives.
  T_Picture picture;
  picture.SetGraphic(image);
  picture.SetImage_Type(stPng);
  if (auto* column = dynamic_cast<O_Image_Column*>(f_grid->get_column_by_id("IMAGE_COL")))
    column->set_picture(row, picture);
}

// Flag and counter colour are changed only here and together, so that the red mark can't disagree
// with the row's changed state.
void TO_menu_images_form::set_row_changed(int row, bool changed) {
  f_grid->Set_Row_Changed(row, changed ? kLogicTrue : kLogicFalse);
  f_grid->Set_Cell_Color(f_grid->get_column_by_id("COUNTER"), row, changed ? kChanged_Color : kSaved_Color);
}

// Runs the chooser over the row's picture and, on a pick, updates vector, cell, menu entry and
// mark in that order. Nothing is written to disk here; that is left to SAVE_ICON_BTNClick.
int TO_menu_images_form::IMAGE_BTNClick(int row) {
  O_Menu_Item* item = Row_Item(row);
  if (item == nullptr) return kErr_Invalid_Data;
  T_Picture chosen;
  // The chooser starts with the picture the row shows now, and it hands the pick back in the same
  // object.
  chosen.SetGraphic(f_pictures[row - 1]);
  chosen.SetImage_Type(stBmp);
  const int rc = Choose_Bitmap_Image(Getsession_id(), GetLanguage(), chosen);
  // Any answer but 0 leaves before the first change, so a cancelled choice keeps the row, the menu
  // and an earlier red mark as they were.
  if (rc != 0) return rc;
  f_pictures[row - 1] = chosen.Graphic();
  show_picture(row, chosen.Graphic());
  // The menu shows it for the rest of the run.
  Set_Menu_Item_Picture(*item, Menu_Picture_From(chosen.Graphic()));
  // The menu is told after the entry has its new picture; an entry that belongs to no menu is
  // skipped.
  if (o_main_menu* menu = item->main_menu()) menu->Changed();
  set_row_changed(row, true);
  f_grid->update();
  return 0;
}

// Writes what f_pictures holds, so a row never processed can be saved too, and then its default or
// current picture goes to the file.
int TO_menu_images_form::SAVE_ICON_BTNClick(int row) {
  O_Menu_Item* item = Row_Item(row);
  if (item == nullptr) return kErr_Invalid_Data;
  // The id is upper-cased as in the row's key, and the path is then matched without regard to
  // case, so that an existing file spelled differently is replaced and not doubled.
  const std::string file = Find_Path_No_Case(Get_Menu_Image_File_Name(Getsession_id(), Upper_Text(item->Id())));
  if (!write_png(f_pictures[row - 1], file)) {
    // Shown, and the row keeps its red mark: the picture is not on disk.
    Execute_Error(kErr_Invalid_Data);
    return kErr_Invalid_Data;
  }
  // Reached only after the file was committed; silver therefore means that the picture is on disk.
  set_row_changed(row, false);
  f_grid->update();
  Execute_Error(kMsg_Operation_Done);
  return 0;
}

// The unique_ptr owns the form and the cast pointer only borrows it, so the form is freed on
// return. When no such form could be created nothing is shown and the answer is still 0.
int Show_Menu_Images(const std::string& session_id, T_Language language, o_main_menu* menu) {
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TO_menu_images_form", nullptr, session_id);
  auto* form = dynamic_cast<TO_menu_images_form*>(made.get());
  if (form == nullptr) return 0;
  // The language is set before the start; the rows are filled after it and before the form is
  // shown, since f_grid has to exist by then.
  form->Set_Lang(language);
  form->Start_Form(form);
  form->Fill_Images_Grid(menu);
  form->Show_Form(kLogicFalse, kLogicTrue);
  return 0;
}

}  // namespace vdo

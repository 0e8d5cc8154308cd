// The report customisation dialog.
#include "reports/output/screens/report_customize.h"

#include <QDialog>
#include <memory>
#include <string_view>
#include <vector>

#include "controls/panels/panels.h"
#include "core/number.h"
#include "core/row_state.h"
#include "forms/definitions/form_classes.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/edit_columns.h"
#include "grids/columns/small_column_kinds.h"
#include "grids/grid/table_grid.h"
#include "reports/engine/model/rep_controls.h"
#include "reports/engine/model/rep_items.h"
#include "reports/output/screens/rep_config_actions.h"

namespace vdo {
namespace embedded {
extern const std::string_view report_report_customize_json;
}  // namespace embedded

namespace {

constexpr const char* kCustomize_Class = "TREPORT_CUSTOMIZE_FORM";
constexpr int kGrid_Inset = 15;  // the grid's top below its frame's top

// The columns of a grid: id, name, visible, width, caption.
std::vector<Editor_Column> item_columns(const char* id, const char* text, const char* visible, const char* width,
                                        const char* caption, const char* caption_atext, const char* caption_ltext) {
  // Id and name are for display only; visible, width and caption can be edited. The cell names
  // come from the caller because each grid uses its own prefix.
  return {{id, IS_EDIT, "", nullptr, "الرقم", "ID", false, CONTROL_IS_DISPLAYED, 110},
          {text, IS_TEXT_EDIT, "", nullptr, "الإسم", "Name", false, CONTROL_IS_DISPLAYED, 160},
          {visible, IS_CHECK, "", nullptr, "مرئي", "Visible", false, CONTROL_IS_EDITED, 60},
          {width, IS_NUM_EDIT, "", nullptr, "العرض", "Width", false, CONTROL_IS_EDITED, 70},
          {caption, IS_TEXT_EDIT, "", nullptr, caption_atext, caption_ltext, false, CONTROL_IS_EDITED, 170}};
}

bool is_visible(T_Rep_Item_Mode mode) { return mode == imVisible || mode == imAlwaysVisible; }

}  // namespace

const O_Form_Handlers& TReport_Customize_Form::Form_Handlers() const {
  // Built once, on the first call, and shared by all forms of this class; the entries are member
  // pointers and hold no particular form.
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("Fill_Form", &TReport_Customize_Form::Fill_Form);
    t.Add("Save_Report_Props", &TReport_Customize_Form::Save_Report_Props);
    return t;
  }();
  return table;
}

// The three grids are built in code inside the frames of the screen definition. Their rows come
// later, in `Fill_Form`.
void TReport_Customize_Form::After_Create_Form() {
  O_PForm::After_Create_Form();
  struct Framed {
    const char* frame;
    const char* grid;
    std::vector<Editor_Column> columns;
  };
  std::vector<Framed> grids = {
      {"Header_Frame", "HEADER_GRID",
       item_columns("HEADER_ID_COL", "HEADER_TEXT_COL", "HEADER_VISIBLE_COL", "HEADER_WIDTH_COL",
                    "HEADER_ITEM_CAPTION", "العنوان", "Title")},
      {"Footer_Frame", "FOOTER_GRID",
       item_columns("FOOTER_ID_COL", "FOOTER_TEXT_COL", "FOOTER_VISIBLE_COL", "FOOTER_WIDTH_COL",
                    "FOOTER_ITEM_CAPTION", "العنوان", "Title")},
      {"Columns_Frame", "COLUMNS_GRID",
       item_columns("COLUMNS_ID_COL", "COLUMNS_TEXT_COL", "COLUMNS_VISIBLE_COL", "COLUMNS_WIDTH_COL",
                    "COL_ITEM_CAPTION", "العنوان", "Caption")},
  };
  // The hidden column keeps each caption as it was filled in, and `Save_Columns_Grid` compares
  // against it to see what the user typed.
  grids[2].columns.push_back(
      {"OLD_COL_ITEM_CAPTION", IS_TEXT_EDIT, "", nullptr, "", "", false, CONTROL_IS_HIDDEN, 100});
  for (const Framed& framed : grids) {
    QWidget* frame = Frame(framed.frame);
    // The Qt parent owns the grid and deletes it. When the frame is missing, the form itself
    // becomes the parent and the fixed size below is used.
    auto* grid = new O_Grid(frame != nullptr ? frame : this);
    grid->SetName(framed.grid);
    // The user cannot append rows: each row stands for an existing item or column.
    grid->SetAppend(kLogicFalse);
    Add_Editor_Columns(grid, framed.columns);
    // A frame of 500 x 200 gives a grid 500 - 16 = 484 wide and 200 - 15 - 24 = 161 high, placed
    // at 8, 31. That leaves 8 pixels free on the right and at the bottom.
    const int width = frame != nullptr ? frame->width() - 16 : 600;
    const int height = frame != nullptr ? frame->height() - kGrid_Inset - 24 : 140;
    Place_Editor_Grid(*this, grid, 8, kGrid_Inset + 16, width, height);
  }
}

O_Grid* TReport_Customize_Form::Grid(const char* name) { return dynamic_cast<O_Grid*>(Get_Control(name)); }

QWidget* TReport_Customize_Form::Frame(const char* name) {
  // Qt compares object names with case, so "Header_Frame" is looked up as "HEADER_FRAME".
  return findChild<QWidget*>(QString::fromLatin1(name).toUpper());
}

// Adds one row to the header or footer grid; `p` is the prefix of that grid's column names, so
// "HEADER_" leads to "HEADER_ID_COL".
void TReport_Customize_Form::add_item_row(O_Grid& grid, const std::string& p, O_Rep_Custom_Item& item) {
  const int row = grid.Get_New_Row();
  const std::string& a = item.Caption.AText();
  const std::string& l = item.Caption.LText();
  // The id is the key by which `Save_Items_Grid` finds the item again.
  grid.Set_astext(p + "ID_COL", row, item.Id());
  // The name cell falls back to the id, so that no row is left unnamed, while the caption cell
  // further down stays empty when the item has no caption.
  grid.Set_atext(p + "TEXT_COL", row, a.empty() ? item.Id() : a);
  grid.Set_ltext(p + "TEXT_COL", row, l.empty() ? item.Id() : l);
  grid.Set_astext(p + "VISIBLE_COL", row, is_visible(item.Item_Mode()) ? "1" : "0");
  grid.Set_asint(p + "WIDTH_COL", row, item.Width());
  if (!a.empty()) grid.Set_atext(p + "ITEM_CAPTION", row, a);
  if (!l.empty()) grid.Set_ltext(p + "ITEM_CAPTION", row, l);
  if (item.Item_Mode() == imAlwaysVisible) grid.Get_Row_Info(row)->SetActive(kLogicFalse);
}

void TReport_Customize_Form::Fill_Form(QObject*) {
  O_Grid* header = Grid("HEADER_GRID");
  O_Grid* footer = Grid("FOOTER_GRID");
  O_Grid* columns = Grid("COLUMNS_GRID");
  // All three grids and the screen are needed; if one is missing, nothing is filled and the frames
  // keep their places.
  if (F_Form == nullptr || header == nullptr || footer == nullptr || columns == nullptr) return;
  for (O_Rep_Custom_Item* item : F_Form->Report_Items()) {
    if (item->Item_Mode() == imAlwaysHidden) continue;
    if (dynamic_cast<O_Rep_Block_Item*>(item) == nullptr && dynamic_cast<O_Rep_Label_Item*>(item) == nullptr)
      continue;
    // A value of the request screen is named as that control is.
    if (auto* value = dynamic_cast<O_Rep_Value_Item*>(item); value != nullptr && !value->Control_Id.empty()) {
      O_Text caption;
      // The caption goes into the report item itself before the row is made from it, and it stays
      // there even when the dialog is not accepted.
      if (F_Form->Query_Control_Caption(value->Control_Id, caption))
        item->Caption.Assign(caption.AText(), caption.LText());
    }
    // The item's parent band picks the grid; an item in neither the page header nor the page
    // footer is not listed.
    O_Rep_Control* band = item->Parent();
    if (dynamic_cast<O_PageHeader*>(band) != nullptr) add_item_row(*header, "HEADER_", *item);
    else if (dynamic_cast<O_PageFooter*>(band) != nullptr) add_item_row(*footer, "FOOTER_", *item);
  }
  for (const T_Rep_Config_Column& column : F_Form->Config_Columns()) {
    if (column.Mode == imAlwaysHidden) continue;
    const int row = columns->Get_New_Row();
    // A column without an id goes by its name. `Save_Columns_Grid` builds the key in the same way,
    // and the two have to agree or edits would find no column.
    const std::string id = column.Id.empty() ? column.Name : column.Id;
    columns->Set_astext("COLUMNS_ID_COL", row, id);
    columns->Set_atext("COLUMNS_TEXT_COL", row, column.ACaption.empty() ? id : column.ACaption);
    columns->Set_ltext("COLUMNS_TEXT_COL", row, column.LCaption.empty() ? id : column.LCaption);
    // Always-hidden columns were skipped above, so every mode left except `imHidden` is a shown
    // one.
    columns->Set_astext("COLUMNS_VISIBLE_COL", row, column.Mode == imHidden ? "0" : "1");
    columns->Set_asint("COLUMNS_WIDTH_COL", row, column.Width);
    // The visible and the hidden caption cell start with the same text; a later difference means
    // that the user edited the caption.
    for (const char* caption : {"COL_ITEM_CAPTION", "OLD_COL_ITEM_CAPTION"}) {
      if (!column.ACaption.empty()) columns->Set_atext(caption, row, column.ACaption);
      if (!column.LCaption.empty()) columns->Set_ltext(caption, row, column.LCaption);
    }
    if (column.Mode == imAlwaysVisible) columns->Get_Row_Info(row)->SetActive(kLogicFalse);
  }
  // Runs after the rows are in, since it hides every frame whose grid is still empty.
  close_up();
}

void TReport_Customize_Form::close_up() {
  // The frames in their order on the window; a frame whose grid lists
  // nothing goes, and those below it move up.
  const struct {
    const char* frame;
    const char* grid;
    const char* id_col;
  } order[] = {{"Header_Frame", "HEADER_GRID", "HEADER_ID_COL"},
               {"Footer_Frame", "FOOTER_GRID", "FOOTER_ID_COL"},
               {"Columns_Frame", "COLUMNS_GRID", "COLUMNS_ID_COL"}};
  QWidget* first = Frame(order[0].frame);
  if (first == nullptr) return;
  // Starts at the first frame's top even if that frame goes, so the next one takes its place. With
  // frames 150 high at 40, 198 and 356 and an empty footer, the columns frame moves up to 40 + 150
  // + 8 = 198 and the window loses 158.
  int top = first->y();
  int removed = 0;
  for (const auto& entry : order) {
    QWidget* frame = Frame(entry.frame);
    O_Grid* grid = Grid(entry.grid);
    if (frame == nullptr || grid == nullptr) continue;
    const int gap = 8;
    bool listed = false;
    // Grid rows count from 1. A row without an id does not count as listed, so a grid holding only
    // blank rows is hidden too.
    for (int row = 1; row <= grid->Row_Count() && !listed; ++row)
      listed = !grid->Get_astext(std::string(entry.id_col), row).empty();
    if (!listed) {
      grid->SetCtrl_Mode(CONTROL_IS_HIDDEN);
      frame->hide();
      removed += frame->height() + gap;
      continue;
    }
    frame->move(frame->x(), top);
    frame->show();
    top += frame->height() + gap;
  }
  resize(width(), height() - removed);
}

// The id has to match exactly, case included, and the first item with it is returned. Null means
// no screen or no such item, and callers skip that row.
O_Rep_Custom_Item* TReport_Customize_Form::Find_Rep_Item(const std::string& Id) {
  if (F_Form == nullptr) return nullptr;
  for (O_Rep_Custom_Item* item : F_Form->Report_Items())
    if (item->Id() == Id) return item;
  return nullptr;
}

void TReport_Customize_Form::Save_Items_Grid(O_Grid& grid, const char* id_col, const char* visible_col,
                                             const char* width_col) {
  for (int row = 1; row <= grid.Row_Count(); ++row) {
    const std::string id = grid.Get_astext(id_col, row);
    if (id.empty()) continue;
    O_Rep_Custom_Item* item = Find_Rep_Item(id);
    if (item == nullptr) continue;
    const T_Rep_Item_Mode wanted = grid.Get_astext(visible_col, row) == "1" ? imVisible : imHidden;
    // Mode and width are compared before the setters run; afterwards the old values would be gone.
    bool changed = item->Item_Mode() != wanted;
    // An always-visible item keeps its mode (`SetItem_Mode`).
    item->SetItem_Mode(wanted);
    const int width = grid.Get_asint(width_col, row);
    if (width != item->Width()) changed = true;
    item->SetWidth(width);
    // Only changed items are put into the configuration, so the others keep whatever it already
    // held for them. Nothing is written to disk here.
    if (changed) F_Form->Rep_Config_Class().Put_Item(*item);
  }
}

void TReport_Customize_Form::Save_Columns_Grid() {
  O_Grid* grid = Grid("COLUMNS_GRID");
  if (grid == nullptr || F_Form == nullptr) return;
  // These are working copies; an edit reaches the report only through `Set_Config_Column` below.
  std::vector<T_Rep_Config_Column> columns = F_Form->Config_Columns();
  for (int row = 1; row <= grid->Row_Count(); ++row) {
    const std::string id = grid->Get_astext("COLUMNS_ID_COL", row);
    if (id.empty()) continue;
    T_Rep_Config_Column* column = nullptr;
    for (T_Rep_Config_Column& c : columns)
      if ((c.Id.empty() ? c.Name : c.Id) == id) {
        column = &c;
        break;
      }
    if (column == nullptr) continue;
    const T_Rep_Item_Mode wanted = grid->Get_astext("COLUMNS_VISIBLE_COL", row) == "1" ? imVisible : imHidden;
    bool changed = column->Mode != wanted;
    // A column is a plain record with no setter to protect its mode, so the two fixed modes are
    // guarded here.
    if (column->Mode != imAlwaysVisible && column->Mode != imAlwaysHidden) column->Mode = wanted;
    const int width = grid->Get_asint("COLUMNS_WIDTH_COL", row);
    if (width != column->Width) changed = true;
    column->Width = width;
    // A caption cleared in the grid keeps the old one.
    const std::string a = grid->Get_atext("COL_ITEM_CAPTION", row);
    const std::string l = grid->Get_ltext("COL_ITEM_CAPTION", row);
    // Each language is checked by itself: with "Total" as the old caption, typing "Sum" replaces
    // it, while an emptied cell or an unchanged "Total" leaves the column's caption alone.
    if (!a.empty() && a != grid->Get_atext("OLD_COL_ITEM_CAPTION", row)) {
      column->ACaption = a;
      changed = true;
    }
    if (!l.empty() && l != grid->Get_ltext("OLD_COL_ITEM_CAPTION", row)) {
      column->LCaption = l;
      changed = true;
    }
    if (!changed) continue;
    // The column goes to two places: to the screen for the report now open, and to the
    // configuration so that a later save includes it.
    F_Form->Set_Config_Column(*column);
    F_Form->Rep_Config_Class().Put_Column(*column);
  }
}

void TReport_Customize_Form::Save_Report_Props(QObject*) {
  if (O_Grid* header = Grid("HEADER_GRID"))
    Save_Items_Grid(*header, "HEADER_ID_COL", "HEADER_VISIBLE_COL", "HEADER_WIDTH_COL");
  if (O_Grid* footer = Grid("FOOTER_GRID"))
    Save_Items_Grid(*footer, "FOOTER_ID_COL", "FOOTER_VISIBLE_COL", "FOOTER_WIDTH_COL");
  Save_Columns_Grid();
  // `Customize_Report` returns true only for this result, so it is set after all three grids have
  // been taken over.
  Set_Modal_Result(QDialog::Accepted);
  hide();
}

bool Customize_Report(O_Rep_Config_Screen& screen, const std::string& session_id, T_Language language) {
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form(kCustomize_Class, nullptr, session_id);
  auto* form = dynamic_cast<TReport_Customize_Form*>(made.get());
  if (form == nullptr) return false;
  // Set before the form is shown, because `Fill_Form` lists nothing without it. The form does not
  // own the screen, which has to outlive the modal call.
  form->F_Form = &screen;
  form->Set_Lang(language);
  return form->Show_Form(kLogicTrue, kLogicTrue) == QDialog::Accepted;
}

// Has to run before the first `Customize_Report`, which creates the form by its class name and
// whose grids use these column kinds.
void Register_Report_Customize() {
  // The grids' column kinds (the program registers them too).
  Register_Edit_Columns();
  Register_Small_Column_Kinds();
  Register_Screen<TReport_Customize_Form>(kCustomize_Class, "report_customize.json",
                                          embedded::report_report_customize_json);
}

}  // namespace vdo

// The developer view and the report-table query viewer (see ctrl_view.h).
#include "forms/tools/ctrl_view.h"

#include <cxxabi.h>

#include <QLabel>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <typeinfo>
#include <vector>

#include "controls/base/control.h"
#include "controls/base/qt_text.h"
#include "controls/edits/memo.h"
#include "controls/services/file_dialogs.h"
#include "core/codec.h"
#include "core/enums.h"
#include "core/number.h"
#include "core/text.h"
#include "data/table_info_entry.h"
#include "forms/base/pre_form.h"
#include "forms/definitions/form_classes.h"
#include "forms/editors/editor_kit.h"
#include "grids/columns/button_column.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "session/message_boxes.h"

namespace vdo {

namespace {

// Takes a snapshot of another screen's data controls, grids and columns and shows it as rows of
// one grid. Show_Ctrl_View creates the view, points Frm at the inspected screen, sets the title,
// has Load_Ctrls fill the grid and only then shows the form. Rows are started by Add_Row and
// completed cell by cell through the column ids that view_columns defines. Save_Listing and
// Show_Row_Query read that grid and not the screen, so they work on the values as they were when
// the listing was loaded.
constexpr const char* kQuery_Viewer = "TSHOW_REP_TABLE_QUERY";
constexpr T_Control_Mode kShown = CONTROL_IS_DISPLAYED;

// The column set is built once, on first use, and shared by every view. The ids are the link to
// the rest of the code: Add_Row, Load_Ctrl_Listing, Save_Listing and Show_Row_Query address cells
// by them, so a renamed id has to change there too. The button column alone is CONTROL_IS_EDITED;
// the others are display only.
const std::vector<Editor_Column>& view_columns() {
  static const std::vector<Editor_Column> columns = {
      {"CTRL_NAME", IS_EDIT, "", nullptr, "الإسم", "Name", false, kShown, 120},
      {"CTRL_CAPTION", IS_TEXT_EDIT, "", "", "العنوان", "Caption", false, kShown, 170},
      {"Ctrl_Data_Type", IS_EDIT, "", nullptr, "نوع البيان", "Data Type", false, kShown, 80},
      {"CLASS_NAME", IS_EDIT, "", nullptr, "الصنف", "Class", false, kShown, 90},
      {"Query_Col", IS_MEMO_CTRL, "", nullptr, "الإستعلام", "Query", false, kShown, 90},
      {"Table_Query_Btn", IS_BTN_COLUMN, "", nullptr, "الإستعلام", "Query", false, CONTROL_IS_EDITED, 40},
      {"ORDER", IS_NUM_EDIT, "", nullptr, "الترتيب", "Order", false, kShown, 40},
      {"Ctrl_Data", IS_EDIT, "", nullptr, "البيان", "Data", false, kShown, 110},
      {"Ctrl_Mode_Col", IS_EDIT, "", nullptr, "الحالة", "Mode", false, kShown, 120},
      {"Ctrl_FLD_NAME", IS_EDIT, "", nullptr, "إسم الحقل", "Field Name", false, kShown, 90},
      {"DICT_ID_COL", IS_EDIT, "", nullptr, "العنصر", "Dict ID", false, kShown, 80},
  };
  return columns;
}

// The C++ class name of the object without namespace and without its first
// two letters ("O_EDIT" gives "EDIT").
std::string short_class_name(const QObject& object) {
  int status = 0;
  // The demangler returns a malloc'ed buffer that the caller must release with std::free. The text
  // is copied into name before that; after a failure the mangled name is used instead, and freeing
  // a null pointer does nothing.
  char* demangled = abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled != nullptr ? demangled : typeid(object).name();
  std::free(demangled);
  // For "vdo::O_EDIT" the last "::" is at 3, so substr(5) leaves "O_EDIT" and the next line cuts
  // that to "EDIT". A name of two letters or fewer is returned whole.
  if (const std::size_t colons = name.rfind("::"); colons != std::string::npos) name = name.substr(colons + 2);
  return name.size() > 2 ? name.substr(2) : name;
}

// "  " + the table's component name + "  " + its id; "" without a table.
std::string table_suffix(const O_Table_Info* table) {
  return table != nullptr ? "  " + table->Name() + "  " + table->Table_Id() : std::string();
}

}  // namespace

// ---------------------------------------------------------------------------
// Tfrm_Ctrl

void Tfrm_Ctrl::Create(QWidget* owner) {
  O_Form::Create(owner);
  f_grid = Make_Editor_Grid(*this, "", view_columns());
  f_grid->SetRow_Key_Col_Id("");
  if (auto* button = dynamic_cast<O_Btn_Column*>(f_grid->get_column_by_id("Table_Query_Btn")))
    button->SetOnClick([this](O_Column*, int row) { Show_Row_Query(row); });
  // The grid starts at 44 and ends at height() - 40, which leaves 8 pixels above the count label
  // at height() - 32. The label is 24 high, so 8 pixels remain below it as well.
  Place_Editor_Grid(*this, f_grid, 8, 44, width() - 16, height() - 84);
  f_count_label = new QLabel(this);
  f_count_label->setObjectName("COUNT_LABEL");
  f_count_label->setGeometry(8, height() - 32, 200, 24);
}

void Tfrm_Ctrl::Set_Lang(T_Language language) {
  O_Form::Set_Lang(language);
  const bool right = right2left();
  // 208 is the label's width of 200 plus the margin of 8: in a view 800 wide the label starts at
  // 592 for a right-to-left language and at 8 otherwise. The label is made in Create, which
  // therefore has to run first.
  f_count_label->setGeometry(right ? width() - 208 : 8, height() - 32, 200, 24);
  f_count_label->setAlignment(right ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
}

// Starts a row with the name and both captions and returns its number, which the callers need to
// fill the remaining cells.
int Tfrm_Ctrl::Add_Row(const std::string& name, const std::string& acaption, const std::string& lcaption) {
  // An emptied grid keeps one empty row: it takes the first line.
  const int row = f_grid->Row_Count() > 0 ? f_grid->Get_New_Row() : f_grid->Add_Empty_Row();
  f_grid->Set_astext("CTRL_NAME", row, name);
  f_grid->Set_atext("CTRL_CAPTION", row, acaption);
  f_grid->Set_ltext("CTRL_CAPTION", row, lcaption);
  return row;
}

void Tfrm_Ctrl::Load_Ctrls() {
  if (f_grid == nullptr) return;
  // Emptied first, so a second load replaces the listing instead of adding to it. The count set
  // below covers all rows: controls, grids and columns.
  f_grid->Delete_grid_data();
  if (Frm != nullptr) Load_Ctrl_Listing();
  f_count_label->setText(QString::number(f_grid->Row_Count()));
}

void Tfrm_Ctrl::Load_Ctrl_Listing() {
  // ORDER is hidden on the screen but still filled for the controls, because Save_Listing writes
  // it at the end of each line.
  for (const char* id : {"Table_Query_Btn", "ORDER"})
    if (O_Column* column = f_grid->get_column_by_id(id)) {
      column->SetCtrl_Mode(CONTROL_IS_HIDDEN);
      column->SetStart_Mode(CONTROL_IS_HIDDEN);
    }
  f_grid->Adjust_Grid();
  if (auto* entry = dynamic_cast<O_Form*>(Frm); entry != nullptr && entry->Master_Table_Info() != nullptr) {
    const std::string suffix = table_suffix(entry->Master_Table_Info());
    // The suffix is added to the title as it stands, so the title has to be assigned before the
    // listing is loaded, as Show_Ctrl_View does.
    Title().Assign(Title().AText() + suffix, Title().LText() + suffix);
  }

  // Grids are set aside during the first pass and listed after all other controls, so that each
  // grid row is followed directly by the rows of its own columns.
  std::vector<O_Custom_Grid*> grids;
  for (O_CustomControl* control : Frm->Get_Controls()) {
    if (auto* grid = dynamic_cast<O_Custom_Grid*>(control)) {
      grids.push_back(grid);
      continue;
    }
    // Columns that turn up among the screen's controls are skipped here; the second pass lists
    // them under their grid.
    if (dynamic_cast<O_Column*>(control) != nullptr) continue;
    const int row = Add_Row(control->Ctrl_Name(), control->Ctrl_Caption(ARABIC), control->Ctrl_Caption(LATIN));
    f_grid->Set_astext("Ctrl_Data_Type", row, enum_name(control->Data_Type()));
    f_grid->Set_astext("Ctrl_Mode_Col", row, enum_name(control->GetCtrl_Mode()));
    f_grid->Set_astext("CLASS_NAME", row, short_class_name(*control));
    f_grid->Set_astext("DICT_ID_COL", row, control->GetDict_ID());
    f_grid->Set_astext("Ctrl_FLD_NAME", row, control->GetFld_Name());
    f_grid->Set_asint("ORDER", row, Frm->Tab_Order_Of(control));
    // A password is never shown, not even to a developer.
    auto* data = dynamic_cast<O_Control*>(control);
    if (data != nullptr && control->GetCtrl_Mode() != CONTROL_IS_PASSWORD)
      f_grid->Set_astext("Ctrl_Data", row, data->GetAsText());
  }

  const std::string grid_a = Utf8_To_Cp1256("[جدول] ");
  const std::string col_a = Utf8_To_Cp1256("[عمود] ");
  for (O_Custom_Grid* grid : grids) {
    const std::string suffix = table_suffix(grid->GetTable_Info());
    const int grid_row = Add_Row(grid->Ctrl_Name(), grid_a + grid->Caption().AText() + suffix,
                                 "[Grid] " + grid->Caption().LText() + suffix);
    f_grid->Set_astext("DICT_ID_COL", grid_row, grid->GetDict_ID());
    f_grid->Set_astext("CLASS_NAME", grid_row, short_class_name(*grid));
    // Grid rows count from 1, so 0 stands for a grid without rows, and its columns then get no
    // value. Column indexes in the loop below count from 0.
    const int current = grid->Row_Count() > 0 ? grid->Current_Row() : 0;
    for (int i = 0; i < grid->columncount(); ++i) {
      O_Column* column = grid->get_column(i);
      const int row =
          Add_Row(column->Ctrl_Name(), col_a + column->Caption().AText(), "[COL] " + column->Caption().LText());
      f_grid->Set_astext("Ctrl_Data_Type", row, enum_name(column->Data_Type()));
      f_grid->Set_astext("Ctrl_Mode_Col", row, enum_name(column->GetCtrl_Mode()));
      f_grid->Set_astext("CLASS_NAME", row, short_class_name(*column));
      f_grid->Set_astext("DICT_ID_COL", row, column->GetDict_ID());
      f_grid->Set_astext("Ctrl_FLD_NAME", row, column->GetFld_Name());
      // The password rule of the controls holds for columns too: the cell stays unfilled.
      if (current > 0 && column->GetCtrl_Mode() != CONTROL_IS_PASSWORD)
        f_grid->Set_astext("Ctrl_Data", row, grid->Get_astext(column->ID(), current));
    }
  }
}

int Tfrm_Ctrl::Save_Listing(const std::string& file_name) {
  // Binary mode writes each "\n" as it is on every platform, and trunc discards what an existing
  // file held.
  std::ofstream out(file_name, std::ios::binary | std::ios::trunc);
  if (!out) return -1;
  out << "form = " << Title().LText() << "\n\n";
  // This order has to match the order of the values in the row loop below, or the headings no
  // longer fit their values.
  for (const char* id : {"CTRL_NAME", "Ctrl_FLD_NAME", "Ctrl_Mode_Col", "Ctrl_Data_Type", "DICT_ID_COL",
                         "CTRL_CAPTION", "Ctrl_Data"})
    if (O_Column* column = f_grid->get_column_by_id(id)) out << column->Caption().LText() << ",";
  out << "\n\n";
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    const std::string caption = f_grid->Get_ltext("CTRL_CAPTION", row);
    // Finds the grid rows by the marker Load_Ctrl_Listing puts into the second-language caption.
    // The search is case-sensitive, and "[COL]" rows do not match it.
    if (caption.find("[Grid]") != std::string::npos) out << "\n";
    out << f_grid->Get_astext("CTRL_NAME", row) << "," << f_grid->Get_astext("Ctrl_FLD_NAME", row) << ","
        << f_grid->Get_astext("Ctrl_Mode_Col", row) << "," << f_grid->Get_astext("Ctrl_Data_Type", row) << ","
        << f_grid->Get_astext("DICT_ID_COL", row) << "," << caption << "," << f_grid->Get_astext("Ctrl_Data", row)
        << "," << f_grid->Get_astext("ORDER", row) << ",\n";
  }
  return out.good() ? 0 : -1;
}

void Tfrm_Ctrl::KeysHandling(QObject* Sender, T_Virtual_Key& Key) {
  // 83 and 115 are the character codes of "S" and "s". The shift state has to equal kShiftShift;
  // any other key goes on to O_Form.
  if (Key.shift == kShiftShift && (Key.key == 83 || Key.key == 115)) {
    // Cleared before the file question, so the key counts as used even when the user cancels.
    Key.key = 0;
    const std::string file = File_Dialogs().Save_File_Name(this, GetLanguage(), Form_Name() + ".txt", "Text (*.txt)");
    if (!file.empty() && Save_Listing(file) != 0)
      Show_Message(GetLanguage(), Utf8_To_Cp1256("تعذرت كتابة الملف ") + file, "The file could not be written: " + file);
    return;
  }
  O_Form::KeysHandling(Sender, Key);
}

void Tfrm_Ctrl::Show_Row_Query(int row) {
  // Compares with the class name as short_class_name left it, without its first two letters. Rows
  // of any other class are ignored silently.
  if (Upper_Text(Trim_Text(f_grid->Get_astext("CLASS_NAME", row))) != "REP_TABLE") return;
  // The unique_ptr owns the form and viewer only points into it, so the form is freed on every way
  // out, including a failed cast.
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form(kQuery_Viewer, nullptr, Getsession_id());
  auto* viewer = dynamic_cast<TShow_Rep_Table_Query*>(made.get());
  if (viewer == nullptr) return;
  viewer->Set_Lang(GetLanguage());
  viewer->Set_Query_Text(f_grid->Get_astext("QUERY_COL", row));
  viewer->Show_Form(kLogicFalse, kLogicTrue);
}

// ---------------------------------------------------------------------------
// The query viewer

void TShow_Rep_Table_Query::Set_Query_Text(const std::string& text) {
  if (auto* memo = dynamic_cast<O_MEMO*>(Get_Control("QUERY_MEMO"))) memo->SetAsText(text);
}

// ---------------------------------------------------------------------------
// Opening

void Show_Ctrl_View(o_preForm& form) {
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TFRM_CTRL", nullptr, form.Getsession_id());
  auto* view = dynamic_cast<Tfrm_Ctrl*>(made.get());
  if (view == nullptr) return;
  // A plain pointer without ownership: the inspected screen has to outlive the view. It is set
  // before Load_Ctrls, which lists nothing while Frm is null.
  view->Frm = &form;
  const std::string name = Upper_Text(From_QString(form.objectName()));
  view->Title().Assign(name, name);
  view->Load_Ctrls();
  view->Set_Lang(form.GetLanguage());
  view->Show_Form(kLogicFalse, kLogicTrue);
}

void o_preForm::Show_Developer_View() { Show_Ctrl_View(*this); }

}  // namespace vdo

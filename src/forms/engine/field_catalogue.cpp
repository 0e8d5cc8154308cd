// The field catalogue of a screen's dictionary (S_DICT_TABLE_FIELDS_TBL),
// written by the developer key Ctrl+Shift+F9, and the list of the
// dictionaries a screen's controls use (rows of S_CTRL_ATTR_TBL).
#include <algorithm>
#include <cstdio>

#include "controls/base/control.h"
#include "controls/base/qt_text.h"
#include "core/enums.h"
#include "core/field_list.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/record_save.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "forms/engine/data_form.h"
#include "grids/columns/column.h"
#include "grids/columns/column_list.h"
#include "grids/grid/custom_grid.h"

namespace vdo {

namespace {

constexpr const char* kCatalogue = "S_DICT_TABLE_FIELDS_TBL";

// Pads to at least two digits, so that position texts sort in number order up to 99: 3 gives "03",
// while 120 stays "120".
std::string Two_Digits(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// The widget's place among its parent's child widgets (its tab order).
int Tab_Order(QWidget* widget) {
  QWidget* parent = widget->parentWidget();
  if (parent == nullptr) return 0;
  int order = 0;
  for (QObject* child : parent->children()) {
    if (child == widget) return order;
    // Only widgets are counted; layouts and other plain objects among the children take no place
    // in the order.
    if (child->isWidgetType()) ++order;
  }
  return order;
}

// Captions of a control, its name where one is empty.
void Add_Names(O_Flds& data, O_CustomControl& control, const std::string& name) {
  const std::string aname = control.Caption().AText();
  const std::string lname = control.Caption().LText();
  // Each language falls back on its own, so a control with only one caption keeps it and gets the
  // name for the other.
  data.Add_Text_Fld("ANAME", aname.empty() ? name : aname);
  data.Add_Text_Fld("LNAME", lname.empty() ? name : lname);
}

}  // namespace

std::string O_Form::Position_Path(QWidget* control) {
  // The path grows from the inside out, outermost place first: the third widget of a panel that is
  // itself the second widget of the form gives "02" and then "01_02", as places count from zero.
  std::string path = Two_Digits(Tab_Order(control));
  // The climb ends at this form, or at a widget without a parent, whose place is not added.
  for (QWidget* parent = control->parentWidget(); parent != nullptr && parent != this && parent->parentWidget() != nullptr;
       parent = parent->parentWidget())
    path = Two_Digits(Tab_Order(parent)) + "_" + path;
  return path;
}

int O_Form::Save_Dict_Table_Fields() {
  O_Table_Info* master = Master_Table_Info();
  const std::string session = Getsession_id();
  // Without a master table, or when the check of the catalogue table does not return 0, nothing is
  // written and the result is still 0.
  if (master == nullptr || Table_Info_Exist(session, kCatalogue) != 0) return 0;
  std::string dict_id = Upper_Text(Dict_ID());
  // A dictionary that names a master dictionary is catalogued under the master's id, so the delete
  // and the new rows below both go to that id.
  if (O_Dict* dict = get_dict(dict_id); dict != nullptr && !dict->Master_Dict_Id.empty())
    dict_id = Upper_Text(dict->Master_Dict_Id);
  O_Flds of_dict;
  of_dict.Add_Text_Fld("DICT_ID", dict_id);
  // The old rows go first, so that controls since removed from the screen leave none behind. The
  // delete selects by dictionary id alone, whichever form wrote the rows.
  if (const int rc = Delete_Table_Recs(session, kCatalogue, &of_dict, ""); rc != 0) return rc;

  // The controls in screen position order: top to bottom, then by edge.
  std::vector<O_CustomControl*> controls(Get_Controls());
  // Global coordinates make controls inside different panels and pages comparable.
  const auto at = [](O_CustomControl* c) { return c->mapToGlobal(QPoint(0, 0)); };
  // The sort is stable, so controls at the same point keep their order in the form's list. It
  // decides only the order of writing; the stored position comes from Position_Path.
  std::stable_sort(controls.begin(), controls.end(), [&](O_CustomControl* a, O_CustomControl* b) {
    const QPoint pa = at(a), pb = at(b);
    return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
  });
  const std::string module = GetModule_Id();
  const std::string form_name = Upper_Text(Form_Name());
  // Writes one row for a control or a column. The control name and the grid alias are among the
  // keys, so two controls on the same field are told apart.
  const auto write = [&](O_CustomControl& control, const std::string& name, const std::string& alias,
                         const std::string& table, const std::string& position, int width) {
    O_Flds keys;
    keys.Add_Text_Fld("DICT_ID", dict_id);
    keys.Add_Text_Fld("AFLD_NAME", control.GetFld_Name_Arab());
    keys.Add_Text_Fld("LFLD_NAME", control.GetFld_Name_Latin());
    keys.Add_Text_Fld("CTRL_NAME", name);
    keys.Add_Text_Fld("GRID_ALIAS", alias);
    O_Flds data;
    data.Add_Text_Fld("FORM_NAME", form_name);
    data.Add_Text_Fld("TABLE_NAME", table);
    data.Add_Text_Fld("SRC_MODULE_ID", module);
    data.Add_Text_Fld("S_APPROVED", position);
    data.Add_Text_Fld("MASTER_DICT_ID", control.GetDict_ID());
    data.Add_Text_Fld("DATA_TYPE", Data_Type2Letter(control.Data_Type()));
    data.Add_Text_Fld("CTRL_MODE", Ctrl_Mode2Text(control.GetCtrl_Mode()));
    data.Add_Num_Fld("WIDTH", width);
    Add_Names(data, control, name);
    return Save_Table_Rec(session, GetOwner_Module_Id(), kCatalogue, &keys, data);
  };
  for (O_CustomControl* control : controls) {
    // A grid gets no row of its own; its columns are written instead, and a grid without a table
    // is passed over.
    if (auto* grid = dynamic_cast<O_Custom_Grid*>(control)) {
      O_Table_Info* table = grid->GetTable_Info();
      if (table == nullptr) continue;
      const std::string path = Position_Path(grid);
      for (int i = 0; i < grid->Cols().Col_Count(); ++i) {
        O_Column* column = grid->Cols().Get_Item(i);
        // Columns that are external, have no field or belong to another table are left out, as the
        // row would name the grid's table for them.
        if (column->Is_External_Ctrl() || column->GetFld_Name_Arab().empty() || column->Other_Table() == kLogicTrue)
          continue;
        // The column index extends the grid's path: column 4 of a grid at "01_02" is stored at
        // "01_02_04". The index counts skipped columns too, so gaps can occur.
        if (const int rc = write(*column, Upper_Text(column->Ctrl_Name()), table->GetTable_Id(), table->Name(),
                                 path + "_" + Two_Digits(i), column->Col_Width());
            rc != 0)
          return rc;
      }
      continue;
    }
    if (control->Is_External_Ctrl() || control->GetFld_Name_Arab().empty()) continue;
    // "NO" in place of a grid alias marks a control that stands outside a grid.
    if (const int rc = write(*control, Upper_Text(control->Ctrl_Name()), "NO", master->Name(), Position_Path(control),
                             control->GetEdit_Width());
        rc != 0)
      return rc;
  }
  return 0;
}

int O_MedForm::Save_Form_Dict_Ctrls() {
  O_Control* key = Key_Control();
  if (key == nullptr || key->GetDict_ID().empty()) return 0;
  const std::string session = Getsession_id();
  const std::string dict_id = Upper_Text(key->GetDict_ID());
  O_Flds of_form;
  // FORM_NAME holds the id of the key control's dictionary here, not the name of the form; the
  // delete and the new rows must use the same value.
  of_form.Add_Text_Fld("FORM_NAME", dict_id);
  // The condition is FORM_NAME alone, so rows of this form with other COMP_ID or USER_ID values
  // are removed as well.
  if (const int rc = Delete_Table_Recs(session, "S_CTRL_ATTR_TBL", &of_form, ""); rc != 0) return rc;
  for (O_CustomControl* control : std::vector<O_CustomControl*>(Get_Controls())) {
    if (control->GetDict_ID().empty() || control->Is_External_Ctrl()) continue;
    O_Flds row;
    row.Add_Text_Fld("FORM_NAME", dict_id);
    row.Add_Text_Fld("COMP_ID", "NO");
    row.Add_Text_Fld("USER_ID", "NO");
    // CTRL_NAME carries the id of the dictionary the control uses, not the control's name, which
    // is what makes these rows a list of dictionaries.
    row.Add_Text_Fld("CTRL_NAME", Upper_Text(control->GetDict_ID()));
    if (const int rc = Add_Table_Rec(session, GetOwner_Module_Id(), "S_CTRL_ATTR_TBL", row); rc != 0) return rc;
  }
  return 0;
}

}  // namespace vdo

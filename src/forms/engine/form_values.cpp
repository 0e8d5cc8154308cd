// The saved-values loader and the form data dump (see form_values.h).
#include "forms/engine/form_values.h"

#include <memory>
#include <string>
#include <vector>

#include "controls/base/caption_control.h"
#include "controls/base/control.h"
#include "controls/base/qt_text.h"
#include "controls/edits/list_box.h"
#include "core/date_text.h"
#include "core/field.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/field_map.h"
#include "data/query.h"
#include "forms/engine/data_form.h"
#include "forms/engine/saved_contents.h"
#include "grids/columns/column.h"
#include "grids/grid/custom_grid.h"
#include "grids/tools/grid_values.h"
#include "session/files.h"
#include "session/ini_file.h"

namespace vdo {

namespace {

constexpr const char* kValues_Table = "S_FORM_VALUES_TBL";
// Rows of plain controls carry ROW_NO "0000", which sorts before this text;
// grid rows count from "0001" and sort after it.
constexpr const char* kPlain_Row_Limit = "00000000000000000000";

std::string component_name(const QObject* object) { return From_QString(object->objectName()); }

// The silent-mode stack for a scope.
class Silent_Scope {
 public:
  // Push and pop are tied to the object's life, so each early return of the loader restores the
  // earlier mode. Copying is ruled out because a copy would pop a second time.
  Silent_Scope() { Push_Silent(kLogicTrue); }
  ~Silent_Scope() { Pop_Silent(); }
  Silent_Scope(const Silent_Scope&) = delete;
  Silent_Scope& operator=(const Silent_Scope&) = delete;
};

// A number as its text; any other value inside double quotes.
std::string dump_value(T_Data_Type type, const std::string& text) {
  // The quotes keep the kind of value visible in the file: the number 12 is written as 12, the
  // text 12 as "12".
  return type == IS_NUMBER ? text : "\"" + text + "\"";
}

void add_line(O_Ini_Section& section, const std::string& name, const std::string& value) {
  section.add_line(std::make_unique<O_Ini_Line>(Upper_Text(name), value));
}

void add_flds(O_Ini_Section& section, const O_Flds& flds) {
  for (int i = 0; i < flds.count(); ++i)
    if (const O_Fld* fld = flds.Get(i)) add_line(section, fld->Name(), dump_value(fld->Data_Type(), fld->AsText()));
}

}  // namespace

// ---- Loader -------------------------------------------------------------------------

int Load_Form_Values(O_Form* Form, const std::string& Form_Name, const std::string& Key_Val) {
  if (Form == nullptr) return 0;
  // Clears before anything is looked up, so a screen without saved values, or one whose query
  // fails, does not go on showing the previous record.
  Form->Clear_Form();
  const std::string name = Form_Name.empty() ? Upper_Text(component_name(Form)) : Form_Name;
  // Leaves before the query for screens that are known to have no saved values; that counts as
  // success.
  if (Has_Extra_Data(name) == kLogicFalse) return 0;
  // Lasts until the function returns, so it covers the grid and list-box loaders at the end as
  // well as the plain controls.
  const Silent_Scope silent;
  const std::string session_id = Form->Getsession_id();
  O_Query query;
  query.Query_Flds().Add_Text_Fld("COMP_NO", Get_Session_Comp_Id(session_id));
  query.Query_Flds().Add_Text_Fld("FORM_NAME", name);
  query.Query_Flds().Add_Text_Fld("KEY_VAL", Key_Val);
  query.SetSQL({"Select A.*", std::string("From &") + kValues_Table + " A", "Where A.COMP_NO = ##COMP_NO",
                "And A.FORM_NAME = ##FORM_NAME", "And A.KEY_VAL = ##KEY_VAL", "Order By A.CTRL_NAME, A.ROW_NO"});
  if (const int rc = query.Open_Query(session_id); rc != 0) return rc;
  for (; !query.Eof(); query.Next()) {
    // Grid and list-box rows are put back by their own loaders below.
    if (!query.AsText_trim("GRID_NAME").empty()) continue;
    // This is a text comparison, not a numeric one: "0000" is a shorter run of the same zeros and
    // sorts before the limit, while "0001" is greater at its fourth character. Both sides must
    // stay text, since as numbers "0000" and the limit would be equal and plain rows would be
    // skipped.
    if (query.AsText_trim("ROW_NO") >= kPlain_Row_Limit) continue;
    O_CustomControl* control = Form->Get_Control(Upper_Text(query.AsText_trim("CTRL_NAME")));
    // Saved rows may name a control the screen no longer has; they are ignored. A grid is refused
    // here even if its row lacks a GRID_NAME, as it does not take a single pair of texts.
    if (control == nullptr || dynamic_cast<O_Custom_Grid*>(control) != nullptr) continue;
    Put_Saved_Texts(control, query.Stored_Text("CTRL_AVAL"), query.Stored_Text("CTRL_LVAL"));
  }
  // An error while stepping through the rows is reported here. The plain controls read up to then
  // keep their values, and the grids and list boxes are not loaded.
  if (const int rc = query.Read_Status(); rc != 0) return rc;
  const std::string lists_name = Form_Name.empty() ? Form->Form_Name() : Form_Name;
  // Runs after the query loop, with each loader fetching its own rows. The list is copied, so a
  // loader that changes the form's controls does not disturb the loop.
  for (O_CustomControl* control : std::vector<O_CustomControl*>(Form->Get_Controls())) {
    if (auto* grid = dynamic_cast<O_Custom_Grid*>(control)) Load_Grid_Values_If_Any(lists_name, Key_Val, grid);
    else if (auto* box = dynamic_cast<O_PreListBox*>(control)) Load_ListBox_Values(lists_name, Key_Val, box);
  }
  return 0;
}

// ---- Dump ---------------------------------------------------------------------------

std::string Form_Data_File_Name(O_Form* Form) {
  // Builds forms_data / dictionary / date / [key]-id.txt below the session's folder. The
  // dictionary level is left out when the key control has none, and without a key control the name
  // starts at the "-". The unique id keeps two dumps of the same record on one day apart. The form
  // must not be null; `Dump_Form_Data` tests that first.
  std::string folder = Join_Path(Get_Session_Path(Form->Getsession_id()), "forms_data");
  O_Control* key = Form->Key_Control();
  if (key != nullptr && !Trim_Text(key->GetDict_ID()).empty()) folder = Join_Path(folder, key->GetDict_ID());
  folder = Join_Path(folder, Today_Gregorian_Text());
  std::string name;
  if (key != nullptr) name = "[" + Make_Valid_Name(key->GetAsText()) + "]";
  return Join_Path(folder, name + "-" + New_Unique_Id() + ".txt");
}

int Dump_Form_Data(O_Form* Form) {
  if (Form == nullptr) return 0;
  return Write_Form_Data_Ini(Form, Form_Data_File_Name(Form));
}

int Write_Form_Data_Ini(O_Form* Form, const std::string& File_Name) {
  if (Form == nullptr) return 0;
  // The folder contains the date, so the first dump of a day needs it created before the file can
  // be written.
  Force_File_Dir(File_Name);
  O_Ini_File ini;
  Form_Data2Ini(Form, nullptr, ini);
  return ini.write_Ini_File(File_Name);
}

// Writes the sections in a fixed order: MAIN, FORM_DATA with the plain controls and added fields,
// then for each grid a GRID head followed by its rows. A reader can tell which head a row belongs
// to by the grid's name in the section name: grid ITEMS gives ITEMS_ROW.
void Form_Data2Ini(O_Form* Form, const O_Flds* Extra_Flds, O_Ini_File& Ini) {
  if (Form == nullptr) return;
  O_Ini_Section& main = *Ini.add_section("MAIN");
  add_line(main, "MODULE_ID", dump_value(IS_TEXT, Form->GetModule_Id()));
  add_line(main, "TABLE_INFO_NAME", dump_value(IS_TEXT, Form->Master_Table_Info_name()));
  if (O_Control* key = Form->Key_Control()) add_line(main, "KEY_VALUE", dump_value(IS_TEXT, key->GetAsText()));

  const std::vector<O_CustomControl*> controls = Form->Get_Controls();
  O_Ini_Section& data = *Ini.add_section("FORM_DATA");
  for (O_CustomControl* control : controls) {
    auto* basic = dynamic_cast<O_Basic_Control*>(control);
    if (basic == nullptr) continue;
    // Brings what is typed on the screen into the control's buffer first; without it the dump
    // could show the value from before the last edit.
    basic->DoScreen2Buffer();
    add_line(data, component_name(basic), dump_value(basic->Data_Type(), basic->GetAsText()));
  }
  O_Flds event_flds;
  // Lets the screen's own handler add fields that no control shows. They follow the controls, and
  // the caller's extra fields come last.
  Form->DoSaved_Flds_Event(event_flds);
  add_flds(data, event_flds);
  if (Extra_Flds != nullptr) add_flds(data, *Extra_Flds);

  for (O_CustomControl* control : controls) {
    auto* grid = dynamic_cast<O_Custom_Grid*>(control);
    if (grid == nullptr) continue;
    const std::string grid_name = Upper_Text(component_name(grid));
    O_Ini_Section& head = *Ini.add_section("GRID");
    add_line(head, "GRID_NAME", dump_value(IS_TEXT, grid_name));
    add_line(head, "TABLE_INFO_NAME", dump_value(IS_TEXT, grid->GetTable_Info_Name()));
    // Asked for once per grid and repeated in each of its row sections, so that a row can be read
    // by itself.
    const std::unique_ptr<O_Flds> saved = grid->Get_Saved_Flds();
    // Grid rows count from 1, so the last one is `Row_Count()` itself. Empty rows get no section
    // and no number is written: with rows 1 and 3 filled there are two sections, and the gap does
    // not show.
    for (int row = 1; row <= grid->Row_Count(); ++row) {
      if (grid->Empty_Row(row) == kLogicTrue) continue;
      O_Ini_Section& section = *Ini.add_section(grid_name + "_ROW");
      for (O_Column* column : grid->Cols())
        add_line(section, component_name(column), dump_value(column->Data_Type(), column->Get_AsText(row)));
      add_flds(section, *saved);
      // A fresh list for each row, so that fields the handler set for one row do not turn up in
      // the next.
      O_Flds row_flds;
      grid->do_Saved_Row_Flds_Event(row, row_flds);
      add_flds(section, row_flds);
    }
  }
}

void O_Form::Save_Form_As_Text() { Dump_Form_Data(this); }

}  // namespace vdo

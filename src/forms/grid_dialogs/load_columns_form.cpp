// The column chooser (see load_columns_form.h).
#include "forms/grid_dialogs/load_columns_form.h"

#include "controls/base/caption_control.h"
#include "controls/edits/list_box.h"
#include "controls/panels/labels.h"
#include "controls/panels/order_list.h"
#include "core/codec.h"
#include "core/text.h"
#include "forms/definitions/form_classes.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "session/files.h"
#include "session/message_boxes.h"

namespace vdo {

namespace {

// A list title at its left-to-right place; a right-to-left screen mirrors
// it with the other drawn controls.
void add_title(QWidget* form, const char* name, const std::string& atext, const std::string& ltext, int left) {
  // The form is passed as the label's parent, which is why nothing here deletes it.
  auto* label = new O_Label(form);
  label->Caption().Assign(atext, ltext);
  label->SetName(name);
  label->SetBounds(left, 52, 200, 20);
}

// The item texts: the caption of each language, the name where empty.
void add_offered(o_panel_order_list* list, const std::string& name, O_CustomControl* control, bool refresh) {
  // The upper-case key serves both languages and matches the ids in the load file, which are
  // upper-cased on writing.
  const std::string key = Upper_Text(name);
  const std::string atext = Text_Or_Default(control->Ctrl_Caption(ARABIC), name);
  const std::string ltext = Text_Or_Default(control->Ctrl_Caption(LATIN), name);
  if (refresh) list->Add_element(key, key, atext, ltext);
  else list->Add_raw_element(key, key, atext, ltext);
}

// A dictionary counts whether it is attached already or merely named by a non-blank id.
bool has_dict(O_CustomControl* control) {
  return control->GetDictionary() != nullptr || !Trim_Text(control->GetDict_ID()).empty();
}

}  // namespace

void TO_Grid_Load_Columns_Form::Create(QWidget* owner) {
  // These are reset before the base class builds the screen, so a grid has to be set after Create;
  // one set earlier would be lost.
  F_Grid = nullptr;
  F_Form = nullptr;
  f_ok = kLogicFalse;
  F_Op_Type = 0;
  O_PForm::Create(owner);
  // The first title spans 12 to 212 and the second starts at 268, so they do not overlap.
  add_title(this, "O_Label1", Utf8_To_Cp1256("الأعمدة المتاحة"), "Available Columns", 12);
  add_title(this, "O_Label2", Utf8_To_Cp1256("الأعمدة المختارة"), "Selected Columns", 268);
}

const O_Form_Handlers& TO_Grid_Load_Columns_Form::Form_Handlers() const {
  // Built once, on the first call, and shared by all instances. Handlers are found by these texts,
  // so they must stay equal to the names the screen definition uses.
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_RQFrmProp1StartForm", &TO_Grid_Load_Columns_Form::O_RQFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &TO_Grid_Load_Columns_Form::O_PFrmProp1DoIt);
    return t;
  }();
  return table;
}

o_panel_order_list* TO_Grid_Load_Columns_Form::LOAD_ORDER_LIST() {
  // Null when the component is absent or of another class, which the callers check for.
  return dynamic_cast<o_panel_order_list*>(get_component("LOAD_ORDER_LIST"));
}

void TO_Grid_Load_Columns_Form::Set_Lang(T_Language language) {
  O_PForm::Set_Lang(language);
  if (o_panel_order_list* list = LOAD_ORDER_LIST()) list->order_list()->setFocus();
}

// ---------------------------------------------------------------------------
// Start and confirmation

void TO_Grid_Load_Columns_Form::O_RQFrmProp1StartForm(QObject*) {
  Hide_Button("SYS_BTN_CLEAR_FORM");
  // A grid takes precedence when both sources are set; with neither, the lists are left unfilled.
  if (F_Grid != nullptr) Fill_From_Grid();
  else if (F_Form != nullptr) Fill_From_Form();
  // Has to follow the filling, because an id from the file can be selected only if it is already
  // among the offered items.
  if (F_Op_Type == 0) Select_From_Load_File();
  o_panel_order_list* list = LOAD_ORDER_LIST();
  if (list != nullptr && list->select_list()->Items_Count() > 0) list->select_list()->SetSelected_Item(0);
}

void TO_Grid_Load_Columns_Form::O_PFrmProp1DoIt(QObject*) {
  f_ok = kLogicTrue;
  if (F_Op_Type == 0) {
    if (const int rc = Write_Load_File(); rc != 0) {
      // The early return leaves the dialog open with the user's choice intact, and f_ok goes back
      // to false so that the choice does not count as confirmed.
      f_ok = kLogicFalse;
      Show_Message(GetLanguage(), Utf8_To_Cp1256("تعذر حفظ ملف تعريف التحميل ") + F_Ini_File,
                   "The load file could not be written " + F_Ini_File);
      return;
    }
  }
  Set_Modal_Result(1);
  hide();
}

// ---------------------------------------------------------------------------
// Filling

void TO_Grid_Load_Columns_Form::Fill_From_Grid() {
  o_panel_order_list* list = LOAD_ORDER_LIST();
  if (list == nullptr) return;
  SetOwner_Module_Id(F_Grid->Owner_Module_Id());
  const std::string grid_name = F_Grid->Ctrl_Name();
  for (int i = 0; i < F_Grid->columncount(); ++i) {
    O_Column* column = F_Grid->get_column(i);
    const std::string name = column->Ctrl_Name();
    const bool saved = column->Saved() == kLogicTrue;
    // A hidden column is offered only if it is saved and, when it has a dictionary, Pos_Text gives
    // a position above 0 for the grid's name and its own. Hidden and unsaved is skipped; hidden,
    // saved and without a dictionary is offered.
    if (column->Is_Hidden() == kLogicTrue) {
      if (!saved) continue;
      if (has_dict(column) && Pos_Text(grid_name, name) <= 0) continue;
    }
    // A visible column needs one of the two: an unsaved but editable one is offered, an unsaved
    // read-only one is not.
    if (!saved && column->Is_Editable() != kLogicTrue) continue;
    add_offered(list, name, column, false);
  }
  list->Refresh_Lists();
}

void TO_Grid_Load_Columns_Form::Fill_From_Form() {
  o_panel_order_list* list = LOAD_ORDER_LIST();
  if (list == nullptr) return;
  SetOwner_Module_Id(F_Form->GetOwner_Module_Id());
  list->clear_order_list();
  // The screen's registry holds its controls in tab order.
  for (O_CustomControl* control : F_Form->Get_Controls()) {
    // Visible basic controls are the starting set. Operation type 0 narrows it to those saved to
    // disk, type 2 to those with a dictionary, and other types take them all.
    if (dynamic_cast<O_Basic_Control*>(control) == nullptr || control->Is_Hidden() == kLogicTrue) continue;
    if (F_Op_Type == 0 && !control->Saved2Disk()) continue;
    if (F_Op_Type == 2 && !has_dict(control)) continue;
    add_offered(list, control->Ctrl_Name(), control, true);
  }
  list->Refresh_Lists();
}

// ---------------------------------------------------------------------------
// The load file

void TO_Grid_Load_Columns_Form::Select_From_Load_File() {
  // Set before the early returns below, because Write_Load_File needs the name even when no file
  // exists yet.
  F_Ini_File = F_Grid != nullptr ? F_Grid->Get_Load_Ini_File_Name()
               : F_Form != nullptr ? F_Form->Get_DE_Grid_Ini_File_Name()
                                   : std::string();
  o_panel_order_list* list = LOAD_ORDER_LIST();
  if (list == nullptr || F_Ini_File.empty()) return;
  const std::string found = Find_Path_No_Case(F_Ini_File);
  if (File_Is_Exist(found) != kLogicTrue) return;
  const std::unique_ptr<TStringList> ids = Read_Load_File_Ids(found, nullptr);
  for (const std::string& raw : *ids) {
    const std::string id = Trim_Text(raw);
    if (id.empty()) continue;
    const int index = list->order_list()->Get_Value_Index(GetLanguage(), id);
    // An id that is not on offer, such as a column since removed from the grid, is passed over.
    if (index < 0) continue;
    // The button's handler works on the selected item, so the selection must come first. Ids are
    // handled in file order.
    list->order_list()->SetSelected_Item(index);
    list->one_Btn_Click(list);
  }
}

int TO_Grid_Load_Columns_Form::Write_Load_File() {
  o_panel_order_list* list = LOAD_ORDER_LIST();
  // Takes the keys, not the shown captions, so the file does not depend on the screen's language.
  TStringList ids = list != nullptr ? list->select_list()->GetItems_Buffer_Arabic() : TStringList();
  Trim_Upper_Lines(&ids);
  std::string text;
  // Keys A and B give "A\r\nB\r\n"; with nothing selected the file is written empty.
  for (const std::string& id : ids) text += id + "\r\n";
  // A name already on disk under another letter case is the one replaced.
  return Replace_File_Text(F_Ini_File, text);
}

std::unique_ptr<TStringList> Read_Load_File_Ids(const std::string& file, TStringList* hints) {
  // Ids and hints are filled in step, so equal indexes belong together if the caller passes an
  // empty hint list. "Qty;abc" gives id "Qty" and hint "ABC"; "Qty" alone gives an empty hint.
  auto ids = std::make_unique<TStringList>();
  for (const std::string& raw : Load_Text_File(file)) {
    const std::string line = Trim_Text(raw);
    if (line.empty()) continue;
    if (line.find(';') == std::string::npos) {
      ids->push_back(line);
      if (hints != nullptr) hints->push_back("");
      continue;
    }
    const TStringList parts = Split_By_Semicolon(line);
    // An empty id is still added, to keep the two lists level; Select_From_Load_File skips it.
    ids->push_back(parts.empty() ? std::string() : parts[0]);
    if (hints != nullptr) hints->push_back(parts.size() > 1 ? Upper_Text(parts[1]) : std::string());
  }
  return ids;
}

void Show_Load_Columns_Dialog(O_Grid* grid) {
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TO_Grid_Load_Columns_Form", nullptr, grid->session_id());
  auto* dialog = dynamic_cast<TO_Grid_Load_Columns_Form*>(made.get());
  // Covers both a class that could not be created and one of another type.
  if (dialog == nullptr) return;
  // The grid must be in place before the start handler runs, since that handler fills the lists
  // from it.
  dialog->SetGrid(grid);
  dialog->Set_Lang(grid->GetLanguage());
  dialog->Show_Form(kLogicTrue, kLogicTrue);
}

}  // namespace vdo

// The column filter of a search screen; see col_filter.h.
#include "forms/utilities/col_filter.h"

#include <string_view>

#include "controls/edits/code_edit.h"
#include "controls/edits/combo_box.h"
#include "controls/edits/list_box.h"
#include "core/codec.h"
#include "core/sql_text.h"
#include "core/text.h"
#include "data/dict.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/search/search_grid.h"
#include "session/sys_params.h"

namespace vdo {

namespace embedded {
// Lets the user build search conditions from either a dictionary's extra data or the search grid's
// own columns. The mode in f_option steers the shared handlers: in mode 1 they work on columns,
// otherwise they pass to the base screen. In column mode, picking an entry of OBJ_ID prepares a
// matching value control, and adding a condition reads that control and writes both a display text
// and SQL for each language. The grid must be set before the screen starts, because the column
// list is filled from it at that point.
extern const std::string_view forms_extra_col_filter_json;
}  // namespace embedded

TQ_Extra_Col_Filter::TQ_Extra_Col_Filter() = default;
TQ_Extra_Col_Filter::~TQ_Extra_Col_Filter() = default;

const O_Form_Handlers& TQ_Extra_Col_Filter::Form_Handlers() const {
  // Built on the first call and shared by all instances. The qualified call fetches the base
  // table; an unqualified one would come back here while the table is still being built.
  static const O_Form_Handlers table = [this] {
    O_Form_Handlers t(&TQ_Extra_Query_Data::Form_Handlers());
    t.Add("O_IFFrmProp1StartForm", &TQ_Extra_Col_Filter::O_IFFrmProp1StartForm);
    return t;
  }();
  return table;
}

// The base start and the load come first, because the choice of mode depends on whether they left
// any items in OBJ_ID.
void TQ_Extra_Col_Filter::O_IFFrmProp1StartForm(QObject* Sender) {
  TQ_Extra_Query_Data::O_IFFrmProp1StartForm(Sender);
  Load_Obj_Data();
  O_ComboBox* objects = OBJ_ID();
  if (objects != nullptr && objects->Items_Count() > 0 && f_option == 0) return;
  // Without extra data only the columns are offered.
  f_option = -1;
  // The -1 matches neither mode, so SetOption does not return early even if the option was 1
  // already.
  SetOption(1);
}

// The field changes before the mode is shown, since Load_Obj_Data and the change handler read it
// while the lists are being filled. Any value other than 1 counts as the data mode.
void TQ_Extra_Col_Filter::SetOption(int option) {
  if (option == f_option) return;
  f_option = option;
  if (option == 1)
    Show_Column_Mode();
  else
    Show_Data_Mode();
}

// In column mode OBJ_ID lists columns, so the base load is held back from that list.
void TQ_Extra_Col_Filter::Load_Obj_Data() {
  if (f_option == 1) return;
  TQ_Extra_Query_Data::Load_Obj_Data();
}

// Switch through SetOption rather than calling this directly: while f_option is still 1 the load
// below does nothing.
void TQ_Extra_Col_Filter::Show_Data_Mode() {
  if (O_ComboBox* objects = OBJ_ID()) objects->Caption().Assign("", "");
  Load_Obj_Data();
}

void TQ_Extra_Col_Filter::Show_Column_Mode() {
  if (O_EDIT* from = From_Obj()) {
    from->Init_Data();
    // The button stays off until a chosen column proves to have a master table to search.
    from->SetButton_Visible(false);
  }
  if (O_ComboBox* objects = OBJ_ID()) {
    // The Arabic literal is UTF-8 in the source and is converted to code page 1256 for the
    // caption.
    objects->Caption().Assign(Utf8_To_Cp1256("الأعمدة"), "Columns");
    objects->SetLanguage(GetLanguage());
  }
  Fill_Column_List();
  if (O_ComboBox* objects = OBJ_ID()) objects->update();
}

void TQ_Extra_Col_Filter::Fill_Column_List() {
  O_Query_Search_Grid* grid = f_search_grid;
  O_ComboBox* objects = OBJ_ID();
  if (grid == nullptr || objects == nullptr) return;
  objects->clear_Lists();
  for (int i = 0; i < grid->columncount(); ++i) {
    O_Column* column = grid->get_column(i);
    // Hidden columns are left out, so a list position is not a grid position: with grid column 1
    // hidden, list item 1 is grid column 2. That is why each item carries its field names as keys
    // and the column is later looked up by them.
    if (column->GetCtrl_Mode() == CONTROL_IS_HIDDEN || column->GetCtrl_Mode() == CONTROL_IS_ALWAYS_HIDDEN) continue;
    objects->Add_raw_Item(column->GetFld_Name_Arab(), column->GetFld_Name_Latin(), column->Caption().AText(),
                          column->Caption().LText());
  }
  objects->Refresh_Lists();
  if (objects->Items_Count() > 0) objects->SetSelected_Item(0);
  Select_Filter_Column();
}

// Finds the grid column behind the chosen item, then turns one of the three value controls (text,
// number or date) into an input for it, with the column's caption, field names and dictionary.
// Add_Column_Condition later takes the field names and the value from that control.
void TQ_Extra_Col_Filter::Select_Filter_Column() {
  O_Query_Search_Grid* grid = f_search_grid;
  O_ComboBox* objects = OBJ_ID();
  if (grid == nullptr || objects == nullptr) return;
  const int chosen = objects->GetSelected_Item();
  if (chosen < 0) return;
  const std::string arabic = objects->Lang_Key(ARABIC, chosen);
  const std::string latin = objects->Lang_Key(LATIN, chosen);
  O_Column* found = nullptr;
  for (int i = 0; i < grid->columncount() && found == nullptr; ++i) {
    O_Column* column = grid->get_column(i);
    // A match in either language is enough. Empty keys are skipped, or an item without a name in
    // one language would match the first column that also lacks it. If two columns share a name,
    // the first in grid order is taken.
    if ((!arabic.empty() && column->GetFld_Name_Arab() == arabic) ||
        (!latin.empty() && column->GetFld_Name_Latin() == latin))
      found = column;
  }
  if (found == nullptr) return;
  F_Selected_Col = found;
  O_Control* previous = Current_From();
  // Hiding comes before showing, because both steps may hit the same control: two text columns in
  // a row use From_Obj, which must end up editable.
  if (previous != nullptr) previous->SetCtrl_Mode(CONTROL_IS_HIDDEN);
  O_Control* value = From_Obj();
  if (found->Data_Type() == IS_NUMBER) value = From_Num_Obj();
  else if (found->Data_Type() == IS_DATE) value = From_Date_Obj();
  if (value == nullptr) return;
  value->SetCtrl_Mode(CONTROL_IS_EDITED);
  value->Caption().Assign(found->Caption().AText(), found->Caption().LText());
  const std::string master_a = found->GetMaster_FldName_Arab();
  const std::string master_l = found->GetMaster_FldName_Latin();
  // The master field name is preferred and the column's own is the fallback, decided for each
  // language separately.
  value->SetFld_Name_Arab(master_a.empty() ? found->GetFld_Name_Arab() : master_a);
  value->SetFld_Name_Latin(master_l.empty() ? found->GetFld_Name_Latin() : master_l);
  // The old dictionary and search id are dropped before the forced load, so nothing of the
  // previously chosen column remains when the new id is read.
  value->SetDictionary(nullptr);
  value->SetDict_ID(found->GetDict_ID());
  value->SetSearch_ID("");
  value->force_Load_From_Dict();
  // Only the text control has this button to settle, and it appears only if the column's
  // dictionary has a master table.
  if (O_EDIT* from = From_Obj(); from == value && from->GetDictionary() != nullptr)
    from->SetButton_Visible(from->GetDictionary()->Master_Table_Info() != nullptr);
  value->Init_Data();
  Set_Current_From(value);
}

void TQ_Extra_Col_Filter::OBJ_IDChangeValue(O_PreControl* Sender) {
  if (f_option == 1)
    Select_Filter_Column();
  else
    TQ_Extra_Query_Data::OBJ_IDChangeValue(Sender);
}

void TQ_Extra_Col_Filter::Add_BtnClick() {
  if (f_option == 1)
    Add_Column_Condition();
  else
    TQ_Extra_Query_Data::Add_BtnClick();
}

// Turns the selected column, the operator and the entered value into one condition line, and does
// nothing if no column or value control is ready.
void TQ_Extra_Col_Filter::Add_Column_Condition() {
  // The flag is set below once a condition is accepted, so a second one is refused until the flag
  // has been reset.
  if (Must_And_Or() == kLogicTrue || F_Selected_Col == nullptr) return;
  O_Control* value_ctrl = Current_From();
  if (value_ctrl == nullptr) return;
  // Moves what is typed on the screen into the buffer first; otherwise the text read next could be
  // an older value.
  value_ctrl->DoScreen2Buffer();
  std::string value = value_ctrl->GetAsText();
  O_ComboBox* op = Operator_ctrl();
  if (op != nullptr) op->DoScreen2Buffer();
  const int op_index = op != nullptr ? op->GetSelected_Item() : -1;
  // The second-language key of the operator serves as its SQL form, while the Arabic display line
  // uses the item's own text. With no operator chosen, both fall back to an equals sign.
  const std::string op_value = op != nullptr && op_index >= 0 ? op->Lang_Key(LATIN, op_index) : "=";
  const std::string op_atext = op != nullptr && op_index >= 0 ? op->items_atext(op_index) : "=";
  Set_Must_And_Or(kLogicTrue);
  const O_Text& caption = F_Selected_Col->Caption();
  const std::string atext = "(  " + caption.AText() + "  " + op_atext + "  " + value + " ) ";
  const std::string ltext = "(  " + caption.LText() + "  " + op_value + "  " + value + " ) ";
  std::string literal;
  if (Upper_Text(Trim_Text(op_value)) == "LIKE") {
    // The value matches itself only: its wild cards are escaped.
    bool escaped = false;
    // The helper supplies the closing wild card and the one in front is added here. The value 5%
    // becomes %5!%%, where the marked percent sign is plain text and the outer two are wild cards.
    const std::string pattern = "%" + Like_Prefix_Pattern(value, &escaped);
    literal = Sql_Literal(pattern) + (escaped ? " ESCAPE \"!\"" : "");
  } else {
    literal = Sql_Literal(value);
  }
  // A table letter B gives the prefix B. and an empty one gives A. with the dot included.
  const std::string alias = F_Selected_Col->F_Table_Letter.empty() ? "A." : F_Selected_Col->F_Table_Letter + ".";
  // The field name comes from the value control, so it is the master field if the column has one.
  // Field NAME without a table letter, compared by =, starts as ( A.NAME = and is followed by the
  // literal.
  const std::string sql_a = "( " + alias + value_ctrl->GetFld_Name_Arab() + " " + op_value + " " + literal + ")  ";
  const std::string sql_l = "( " + alias + value_ctrl->GetFld_Name_Latin() + " " + op_value + " " + literal + ")  ";
  Add_Condition(atext, ltext, sql_a, sql_l, "");
}

TStringList TQ_Extra_Col_Filter::Condition_Sql(bool first_language) {
  TStringList lines;
  O_ListBox* list = Condition_List();
  if (list == nullptr) return lines;
  for (int i = 0; i < list->Items_Count(); ++i)
    lines.push_back(first_language ? list->Get_Buffer_Item(i) : list->Get_Buffer_Latin_Item(i));
  return lines;
}

std::unique_ptr<TQ_Extra_Col_Filter> Create_Col_Filter(const std::string& session_id) {
  // Ownership stays with made until the cast has succeeded, so a form of another class is
  // destroyed on the null return. After the release only the returned pointer owns the dialog.
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TQ_EXTRA_COL_FILTER", nullptr, session_id);
  auto* dialog = dynamic_cast<TQ_Extra_Col_Filter*>(made.get());
  if (dialog == nullptr) return nullptr;
  made.release();
  return std::unique_ptr<TQ_Extra_Col_Filter>(dialog);
}

// Must have run before Create_Col_Filter, which looks the screen up by this same name.
void Register_Col_Filter_Screen() {
  Register_Screen_Definition("TQ_EXTRA_COL_FILTER", "extra_col_filter.json", embedded::forms_extra_col_filter_json);
  Register_Screen_Class<TQ_Extra_Col_Filter>("TQ_EXTRA_COL_FILTER");
}

}  // namespace vdo

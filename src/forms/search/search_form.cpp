// The search screen (see search_form.h): its tool bar, activation, search
// edit and boxes, filters, choosing and keys; the handle the controls
// hold; the search services by id.
#include "forms/search/search_form.h"

#include <QApplication>
#include <QDialog>
#include <QResizeEvent>
#include <algorithm>

#include "controls/base/control.h"
#include "controls/base/control_lists.h"
#include "controls/edits/check_box.h"
#include "controls/edits/code_edit.h"
#include "controls/edits/combo_box.h"
#include "controls/edits/date_edit.h"
#include "controls/edits/number_edit.h"
#include "controls/services/key_table.h"
#include "core/codec.h"
#include "core/sql_text.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/table_info_entry.h"
#include "forms/base/form_prop.h"
#include "forms/definitions/form_classes.h"
#include "forms/engine/data_form.h"
#include "forms/search/level_data.h"
#include "forms/toolbars/tool_bars.h"
#include "forms/utilities/col_filter.h"
#include "grids/columns/column.h"
#include "session/message_boxes.h"
#include "session/sys_params.h"

namespace vdo {

namespace {
constexpr int kGrid_Top_Gap = 5;

// The first search grid on the screen (the grid class has no meta-object
// of its own, so Qt's typed look-up cannot tell it).
O_Query_Search_Grid* First_Search_Grid(QObject* form) {
  // findChildren goes through all descendants, so a grid inside a panel is found too; the first
  // one met is taken.
  for (QObject* child : form->findChildren<QObject*>())
    if (auto* grid = dynamic_cast<O_Query_Search_Grid*>(child)) return grid;
  return nullptr;
}
// The strip of 26 above the grid holds a box of 22 and the gap of 2 that adjust_Search_grid_ctrls
// leaves below it.
constexpr int kSearch_Boxes_Height = 26;
constexpr int kSearch_Box_Height = 22;
constexpr int kBottom_Room = 40;
}  // namespace

O_Query_Search_Form::O_Query_Search_Form() = default;
O_Query_Search_Form::~O_Query_Search_Form() = default;

// Prepares the bar before a grid need exist: a derived screen may add its grid after calling this.
// The button handlers therefore look the grid up when pressed instead of keeping a pointer.
void O_Query_Search_Form::Create(QWidget* owner) {
  O_MedForm::Create(owner);
  form_data().Form_Type = ftSearch_Form;
  auto* bar = new O_SForm_ToolBar(this);
  SetPanel(bar);
  F_Edit_Search = bar->Search_Edit();
  if (F_Edit_Search != nullptr) F_Edit_Search->SetOnChangeValue([this](O_PreControl*) { Search_Edit_Changed(); });
  bar->Set_Button_Event("SYS_BTN_FIRST", [this](QObject*) {
    if (Search_grid()) Search_grid()->Move_Top();
  });
  bar->Set_Button_Event("SYS_BTN_PREV", [this](QObject*) {
    if (Search_grid()) Search_grid()->Move_Up();
  });
  bar->Set_Button_Event("SYS_BTN_NEXT", [this](QObject*) {
    if (Search_grid()) Search_grid()->Move_Down();
  });
  bar->Set_Button_Event("SYS_BTN_LAST", [this](QObject*) {
    if (Search_grid()) Search_grid()->Move_Bottom();
  });
  bar->Set_Button_Event("SYS_BTN_FILTER", [this](QObject*) { Extra_Filter(); });
  bar->Set_Button_Event("SYS_BTN_CHOOSE", [this](QObject*) { Choose_Element(); });
  bar->Set_Button_Event("SYS_BTN_MARK", [this](QObject*) {
    // A single control takes one value, the first selected record, so marking several rows is left
    // out for it.
    if (F_Parent_Type != spControl && Search_grid()) Search_grid()->Mark_Current_Row();
  });
  bar->Set_Button_Event("SYS_BTN_CANCEL", [this](QObject*) { Close_Search(); });
  bar->Set_Button_Event("SYS_BTN_FILTER_SEARCH", [this](QObject*) { Filter_Search(); });
  if (O_UserBtn* filter = bar->Button("SYS_BTN_FILTER_SEARCH")) {
    filter->resize(130, filter->height());
    bar->adjust_panel();
  }
  // The first O_SFrmProp among the direct children decides whether search boxes are wanted. The
  // member is set directly, since the Fit_Rows below already accounts for the strip.
  for (QObject* child : children())
    if (auto* prop = dynamic_cast<O_SFrmProp*>(child)) {
      f_create_search_ctrls = prop->create_search_ctrls();
      break;
    }
  Fit_Rows();
}

// ---- The grid ------------------------------------------------------------------------------

O_Query_Search_Grid* O_Query_Search_Form::Make_Search_Grid() {
  // The grid is made once, with the screen as its parent. Later calls return the same one,
  // including a grid that Fit_Rows or Search_grid found on the screen.
  if (F_Search_grid == nullptr) {
    F_Search_grid = new O_Query_Search_Grid(this);
    Fit_Rows();
  }
  return F_Search_grid;
}

O_Column* O_Query_Search_Form::Add_Search_Column(const std::string& id, T_Control_Type type, const char* atext_utf8,
                                                 const char* ltext, int width) {
  O_Column* column = Make_Search_Grid()->Add_column(id, type);
  column->Caption().Assign(Utf8_To_Cp1256(atext_utf8), ltext);
  column->SetCol_Width(width);
  return column;
}

// Call this once the columns are added. Columns of 120 and 240 give a grid 384 wide, and in a
// screen 800 wide it starts at 208. A grid wider than the screen starts at 0, so its left edge
// stays in view.
void O_Query_Search_Form::Fit_Search_Grid() {
  O_Query_Search_Grid* grid = Make_Search_Grid();
  grid->Loaded();
  int wide = 0;
  for (int i = 0; i < grid->columncount(); ++i) wide += grid->get_column(i)->Col_Width();
  grid->resize(wide + 24, grid->height());
  grid->move(std::max(0, (width() - grid->width()) / 2), grid->y());
  Fit_Rows();
}

void O_Query_Search_Form::Take_Definition_Table() {
  // A table set earlier is kept; the definition's one only fills the gap.
  if (Master_Table_Info() == nullptr) SetMaster_Table_Info(Find_Master_Table_Info());
}

// Finds the grid once and remembers it. Without one a message is shown at each call and null comes
// back, so callers must test the result. Code that may run before the grid exists reads
// F_Search_grid instead and stays silent.
O_Query_Search_Grid* O_Query_Search_Form::Search_grid() {
  if (F_Search_grid != nullptr) return F_Search_grid;
  F_Search_grid = First_Search_Grid(this);
  if (F_Search_grid == nullptr) {
    Show_Message(GetLanguage(), "ERROR .... FORM MUST HAS SEARCH GRID....", "ERROR .... FORM MUST HAS SEARCH GRID....");
    return nullptr;
  }
  F_Search_grid->move(std::max(0, (width() - F_Search_grid->width()) / 2), F_Search_grid->y());
  return F_Search_grid;
}

// Collects the values of the form the search was opened from. The result is null without a parent
// control or when the parent is not a U_Abs_form; entries that are not an O_Control are left out.
std::unique_ptr<O_Flds> O_Query_Search_Form::Parent_Form_Flds(T_Language language) {
  auto* form = dynamic_cast<U_Abs_form*>(F_Parent_Form);
  if (form == nullptr || F_Parent_Control == nullptr) return nullptr;
  O_Controls controls;
  for (O_CustomControl* control : form->Get_Controls())
    if (auto* c = dynamic_cast<O_Control*>(control)) controls.add(c);
  return controls.Get_As_Flds(language);
}

// ---- Layout ----------------------------------------------------------------------------------

void O_Query_Search_Form::Fit_Rows() {
  // Looks for the grid without Search_grid, because Create calls this before a derived screen has
  // made its grid and no error message should appear then.
  O_Query_Search_Grid* grid = F_Search_grid != nullptr ? F_Search_grid : First_Search_Grid(this);
  if (grid == nullptr) return;
  F_Search_grid = grid;
  grid->SetLanguage(GetLanguage());
  // The top is the gap, the bar and, when wanted, the strip for the boxes: 5 + 40 + 26 = 71 for a
  // bar 40 high.
  int top = kGrid_Top_Gap;
  if (Panel() != nullptr) top += Panel()->height();
  if (f_create_search_ctrls == kLogicTrue) top += kSearch_Boxes_Height;
  const int per_row = (grid->Row_Height() + 1) * std::max(1, grid->Max_Lines());
  // In a screen 600 high with top 71, a header of 24, one line per row and rows of 20, this is
  // (600 - 71 - 24 - 40) / 21 = 22. The division drops the part of a row that would not fit.
  const int rows = (height() - top - grid->Header_Height() * std::max(1, grid->Max_Lines()) - kBottom_Room) / per_row;
  grid->move(grid->x(), top);
  // A screen too low for one row still gets the grid moved, but its row count and height stay as
  // they were.
  if (rows > 0) {
    grid->Extend_Grid_From_Bottom(rows);
    grid->Adjust_Height();
  }
}

void O_Query_Search_Form::resizeEvent(QResizeEvent* event) {
  O_MedForm::resizeEvent(event);
  // The number of rows depends on the height alone; a change of width only needs the boxes placed
  // again.
  if (event->oldSize().height() != height()) Fit_Rows();
  adjust_Search_grid_ctrls();
}

// Reserves or gives back the strip above the grid. The boxes themselves are not made or deleted
// here; After_Activate_Form makes them when the switch is on.
void O_Query_Search_Form::Setcreate_search_ctrls(T_Logic v) {
  if (v == f_create_search_ctrls) return;
  f_create_search_ctrls = v;
  Fit_Rows();
}

// Rebuilds the boxes from the grid's columns as they stand, so it belongs after the columns have
// been loaded and their modes set. Text typed into earlier boxes is lost.
void O_Query_Search_Form::Create_Search_Ctrls() {
  for (O_Control* box : f_search_ctrl_list) delete box;
  // The list must not keep the deleted boxes: adjust_Search_grid_ctrls and Filter_Search go
  // through it, and the return below may leave before new ones are added.
  f_search_ctrl_list.clear();
  O_Query_Search_Grid* grid = Search_grid();
  if (grid == nullptr) return;
  for (int i = 0; i < grid->columncount(); ++i) {
    O_Column* column = grid->get_column(i);
    if (column->GetCtrl_Mode() == CONTROL_IS_HIDDEN || column->GetCtrl_Mode() == CONTROL_IS_ALWAYS_HIDDEN) continue;
    O_Control* box = nullptr;
    // The kind of box follows the column's data type, so that Like_Condition can recognise an
    // empty date or number by the same type.
    switch (column->Data_Type()) {
      case IS_NUMBER: {
        auto* edit = new O_Num_EDIT(this);
        edit->SetDecimals(column->GetDecimals());
        box = edit;
        break;
      }
      case IS_DATE: box = new O_Date_EDIT(this); break;
      case IS_LOGIC: box = new O_CHECKBOX(this); break;
      default: box = new O_EDIT(this); break;
    }
    box->setObjectName(column->objectName());
    // The shared ID is the only link between box and column; placing and filtering both look the
    // column up by it.
    box->SetID(column->ID());
    box->Caption().Assign("", "");
    box->SetCaption_Width(0);
    if (auto* edit = dynamic_cast<O_PreEDIT*>(box)) {
      edit->SetButton_Visible(false);
      edit->SetUser_Button_Visible(false);
    }
    // A column that cannot be searched still gets its box, for display only, so the line of boxes
    // has no hole above it.
    box->SetCtrl_Mode(grid->Column_Not_Searched(column) ? CONTROL_IS_DISPLAYED : CONTROL_IS_EDITED);
    box->SetLanguage(GetLanguage());
    box->resize(column->width(), kSearch_Box_Height);
    box->show();
    f_search_ctrl_list.push_back(box);
  }
  adjust_Search_grid_ctrls();
}

void O_Query_Search_Form::adjust_Search_grid_ctrls() {
  O_Query_Search_Grid* grid = F_Search_grid;
  if (grid == nullptr) return;
  for (O_Control* box : f_search_ctrl_list) {
    O_Column* column = grid->get_column_by_id(box->ID());
    // A box is hidden together with its column, but its text stays. Filter_Search still reads it,
    // so a condition typed before scrolling away keeps counting.
    if (column == nullptr || column->Is_Hidden() == kLogicTrue ||
        grid->Col_Is_Shown(grid->Col_Index_By_Id(column->ID())) != kLogicTrue) {
      box->hide();
      continue;
    }
    // The column's place already follows the writing direction (the
    // scroll bar on the left included).
    const int left = grid->x() + column->x();
    // The box stands 2 above the grid: with the grid at 71 and a box of 22 its top is 47.
    box->setGeometry(left, grid->y() - box->height() - 2, column->width(), box->height());
    // The edit takes the box's whole width (the box has no caption): a made
    // edit keeps its own default width, wider than a narrow column, and
    // stood out of the box, cut at its edge.
    if (box->GetEdit_Width() != column->width()) {
      box->SetEdit_Width(column->width());
      box->Arrange();
    }
    box->show();
    box->raise();
  }
}

void O_Query_Search_Form::Set_Lang(T_Language language) {
  O_MedForm::Set_Lang(language);
  // The writing direction may change the columns' places, so the boxes have to follow them.
  adjust_Search_grid_ctrls();
}

// ---- Activation ------------------------------------------------------------------------------

int O_Query_Search_Form::Activate_Form() {
  // Prepares the grid in steps that build on each other: column settings from the dictionary, then
  // the table, the row count, the search column and last the data. The returned value is the base
  // activation's, also when no grid is found.
  if (O_Basic_ToolBar* bar = Panel()) bar->Status_Btn("SYS_BTN_MARK", F_Parent_Type == spControl ? kLogicFalse : kLogicTrue);
  const int result = O_MedForm::Activate_Form();
  // The screen only grows here, to the width of the bar's controls and 40 more; a wider screen
  // keeps its width.
  if (O_Basic_ToolBar* bar = Panel()) resize(std::max(width(), bar->ctrls_width() + 40), height());
  O_Query_Search_Grid* grid = Search_grid();
  if (grid == nullptr) return result;
  // The dictionary settings may change widths and modes, so the grid and the boxes are adjusted
  // after them.
  grid->Load_From_Dict();
  grid->Adjust_Grid();
  adjust_Search_grid_ctrls();
  O_Table_Info* table = Master_Table_Info();
  // The screen's own master table comes first, then the parent control's master table, then the
  // parent's table. With none of them the grid keeps what it has.
  if (table == nullptr && F_Parent_Control != nullptr) table = F_Parent_Control->GetMaster_Table_Info();
  if (table == nullptr && F_Parent_Control != nullptr) table = F_Parent_Control->GetTable_Info();
  if (table != nullptr) grid->SetMaster_Table_Info(table);
  grid->Set_Columns_Table_Info();
  // An ID given to the screen wins over the parent's. Chosen_Key_Fld later uses it to find the key
  // field.
  if (Dict_ID().empty() && F_Parent_Control != nullptr) SetDict_ID(F_Parent_Control->GetDict_ID());
  Fit_Rows();
  adjust_Search_grid_ctrls();
  // Searching starts in the first column, and the search edit takes that column's dictionary so
  // that typed text is formatted like its values.
  grid->SetSearch_Col(grid->get_column(0));
  set_search_edit_dict(grid->get_column(0) != nullptr ? grid->get_column(0)->GetDict_ID() : std::string());
  // Loading comes last, when table, columns and number of rows are settled.
  grid->Load_Data();
  return result;
}

void O_Query_Search_Form::After_Activate_Form() {
  O_MedForm::After_Activate_Form();
  // The boxes wait until activation has loaded the columns, since hidden columns get none and the
  // data type chooses the kind of box.
  if (f_create_search_ctrls == kLogicTrue) Create_Search_Ctrls();
}

// ---- Searching ---------------------------------------------------------------------------------

void O_Query_Search_Form::set_search_edit_dict(const std::string& dict_id) {
  if (F_Edit_Search == nullptr) return;
  // The change handler is taken off while the edit gets its new dictionary and is emptied, so that
  // this is not treated as typing and the grid does not move. It must be put back on the way out,
  // or incremental search would stop.
  const T_Control_Event handler = F_Edit_Search->GetOnChangeValue();
  F_Edit_Search->SetOnChangeValue(nullptr);
  F_Edit_Search->SetDict_ID(dict_id);
  F_Edit_Search->force_Load_From_Dict();
  F_Edit_Search->Init_Data();
  F_Edit_Search->SetOnChangeValue(handler);
}

// Moves the grid to the typed text while the user types; it sets no filter and does not reload the
// data itself.
void O_Query_Search_Form::Search_Edit_Changed() {
  O_Query_Search_Grid* grid = F_Search_grid;
  if (F_Edit_Search == nullptr || grid == nullptr) return;
  // A system parameter can turn the incremental search off; the edit then still serves
  // Filter_Search.
  if (Main_Sys_Params().Ignore_Incremental_Search() == kLogicTrue) return;
  // The value is read from the buffer, so the text on the screen has to be brought there first.
  F_Edit_Search->Screen2Buffer();
  O_Value* value = F_Edit_Search->GetasValue();
  std::string text = value != nullptr ? value->AsText() : std::string();
  // Clearing the edit leaves the grid at its present row.
  if (Is_Empty_Text(text)) return;
  if (F_Edit_Search->GetDictionary() != nullptr) text = F_Edit_Search->GetFormat().Get_Search_Net_Text(text);
  grid->Move2Search_Flds(grid->Search_Col(), text);
  F_Old_Search_Edit_Value = text;
  grid->update();
}

// Turns one box into a condition on its column and binds the text as a parameter of the grid. An
// empty text means no condition, and the caller leaves it out. A box "AB" on field NAME with table
// letter A gives "(A.NAME Like :SRCH_1)".
std::string O_Query_Search_Form::Like_Condition(O_Control* box, O_Column* column) {
  O_Query_Search_Grid* grid = F_Search_grid;
  if (box == nullptr || column == nullptr || grid == nullptr || grid->Column_Not_Searched(column)) return "";
  box->Screen2Buffer();
  // A box nobody typed into may show its format's empty value (a zero date,
  // 0, a code's padding zeros): no condition.
  if ((box->Data_Type() == IS_DATE || box->Data_Type() == IS_NUMBER) && box->Empty_Data() == kLogicTrue) return "";
  O_Value* value = box->GetasValue();
  const std::string text = value != nullptr ? Trim_Text(value->AsText()) : std::string();
  if (text.empty()) return "";
  // In a box with a dictionary, a code of zeros only, such as "000", is the padding of an empty
  // code; "010" is a real entry and goes on.
  if (!box->GetDict_ID().empty() && text.find_first_not_of('0') == std::string::npos) return "";
  // The field is that of the screen's language. The actual name is tried first, then the field
  // name, then the master field name; a column with none of them cannot be filtered.
  const bool first = GetLanguage() == Get_First_Language();
  std::string field = first ? column->Actual_AFld_Name() : column->Actual_LFld_Name();
  if (field.empty()) field = first ? column->GetFld_Name_Arab() : column->GetFld_Name_Latin();
  if (field.empty()) field = first ? column->GetMaster_FldName_Arab() : column->GetMaster_FldName_Latin();
  if (field.empty()) return "";
  std::string prefix = column->F_Table_Letter;
  // Without a table letter of its own the column gets "A" only if a line of the grid's SQL
  // mentions "USR_TBL.", in upper or lower case. This is looked at only when the grid builds its
  // SQL or has no main SQL.
  if (prefix.empty() && (grid->Build_SQL() == kLogicTrue || grid->SQL_Main().empty())) {
    for (const std::string& line : grid->Query().SQL())
      if (Upper_Text(line).find("USR_TBL.") != std::string::npos) prefix = "A";
  }
  // A name that already holds a dot keeps its own qualifier.
  if (!prefix.empty() && field.find('.') == std::string::npos) field = prefix + "." + field;
  // The typed text is a value: bound, its wild cards taken literally.
  bool escaped = false;
  // The leading "%" lets the text match after any beginning of the value. The flag tells whether
  // "!" was put before a wild card; the ESCAPE clause below must accompany the pattern just then.
  const std::string pattern = "%" + Like_Prefix_Pattern(text, &escaped);
  // The counter gives each condition its own parameter, SRCH_1, SRCH_2 and so on, so one box
  // cannot overwrite the value of another.
  const std::string name = "SRCH_" + std::to_string(++f_like_params);
  grid->Extra_Obj_Params().Set_Text(name, pattern);
  return "(" + field + " Like :" + name + (escaped ? " ESCAPE \"!\"" : "") + ")";
}

// Works as a switch: with a condition in place it is removed, otherwise one is built from the
// boxes and the search edit. The data are reloaded either way.
void O_Query_Search_Form::Filter_Search() {
  O_Query_Search_Grid* grid = Search_grid();
  if (grid == nullptr) return;
  // Extra_Filter stores its condition in the same place, so this button also removes a filter set
  // there.
  if (!grid->Extra_Obj_SQL().empty()) {
    grid->Extra_Obj_SQL().clear();
    grid->Extra_Obj_Params().Clear();
  } else {
    // Parameters of an earlier condition go before new ones are bound, and the counter starts
    // again at SRCH_1.
    grid->Extra_Obj_Params().Clear();
    f_like_params = 0;
    std::string condition;
    for (O_Control* box : f_search_ctrl_list) {
      const std::string one = Like_Condition(box, grid->get_column_by_id(box->ID()));
      if (!one.empty()) condition += (condition.empty() ? "" : " and ") + one;
    }
    // The text in the search edit counts as one more condition, on the current search column. All
    // parts are joined with "and", so a row must meet each of them.
    const std::string own = Like_Condition(F_Edit_Search, grid->Search_Col());
    if (!own.empty()) condition += (condition.empty() ? "" : " and ") + own;
    // With nothing typed no condition is stored, so the next press tries to build one again.
    if (!condition.empty()) grid->Extra_Obj_SQL() = {condition};
  }
  grid->Load_Data();
}

void O_Query_Search_Form::Extra_Filter() {
  O_Query_Search_Grid* grid = Search_grid();
  if (grid == nullptr) return;
  // The dialog is made at the first use and kept, so the same one opens the next time. If it
  // cannot be made, the present filter stays.
  if (F_Extra_Filter_Form == nullptr) {
    F_Extra_Filter_Form = Create_Col_Filter(Getsession_id());
    if (F_Extra_Filter_Form == nullptr) return;
  }
  TQ_Extra_Col_Filter& dialog = *F_Extra_Filter_Form;
  dialog.Setsession_id(Getsession_id());
  dialog.SetParent_Control(F_Parent_Control);
  dialog.SetSearch_Grid(grid);
  // The dictionary is added and the form started only once; repeating it would add the same
  // dictionary to the kept dialog again.
  if (F_Extra_Filter_form_fired != kLogicTrue) {
    if (!Dict_ID().empty()) dialog.Add_Selected_Dict_Id(Dict_ID(), "A", "");
    dialog.Start_Form(&dialog);
    F_Extra_Filter_form_fired = kLogicTrue;
  }
  dialog.Set_Lang(GetLanguage());
  // The first argument is the start, already done above; the second makes the call modal, so the
  // condition is read after the dialog has closed.
  dialog.Show_Form(kLogicFalse, kLogicTrue);
  // The dialog's condition replaces the one from Filter_Search, whose SRCH_ parameters would
  // otherwise be left without a use.
  grid->Extra_Obj_Params().Clear();
  grid->Extra_Obj_SQL() = dialog.Condition_Sql(GetLanguage() == Get_First_Language());
  grid->Load_Data();
}

// ---- Choosing ------------------------------------------------------------------------------------

std::string O_Query_Search_Form::Chosen_Key_Fld() {
  // Finds the field of F_Selected_Flds that holds the chosen key, so the record must be assigned
  // before the call. The grid's row key column is tried first, or else the column of the
  // dictionary's key field, or else the first column. If the record lacks that field, the parent's
  // dictionary key, the parent's own field and the first column follow. An empty text means none
  // was found.
  O_Query_Search_Grid* grid = F_Search_grid;
  if (grid == nullptr) return "";
  O_Column* key = grid->Row_Key_Col();
  if (key == nullptr)
    if (O_Dict* dict = Get_Dict_By_Id(Getsession_id(), Dict_ID())) key = grid->get_column_by_fld_name(dict->AFld_Name());
  if (key == nullptr) key = grid->get_column(0);
  auto has = [this](const std::string& name) {
    return !name.empty() && F_Selected_Flds.Fld_By_Name(name) != nullptr;
  };
  if (key != nullptr && has(key->GetFld_Name())) return key->GetFld_Name();
  if (F_Parent_Control != nullptr) {
    if (O_Dict* dict = F_Parent_Control->GetDictionary())
      if (has(dict->AFld_Name())) return dict->AFld_Name();
    if (has(F_Parent_Control->GetFld_Name())) return F_Parent_Control->GetFld_Name();
  }
  if (O_Column* first = grid->get_column(0); first != nullptr && has(first->GetFld_Name())) return first->GetFld_Name();
  return "";
}

void O_Query_Search_Form::Choose_Element() {
  O_Query_Search_Grid* grid = Search_grid();
  // An empty grid has nothing to choose, and the screen stays open.
  if (grid == nullptr || grid->Last_Visible_Record() == 0) return;
  // Without marks the current row is the choice, so the code below finds at least that record to
  // hand over.
  if (grid->Selected_Count() == 0) grid->Mark_Row(grid->Current_Row());
  grid->close_data();
  T_Logic answer = kLogicTrue;
  switch (F_Parent_Type) {
    // Without a parent the record is only kept in F_Selected_Flds for whoever opened the screen.
    case spNon:
      F_Selected_Flds.clear_data();
      if (O_Rec_Location* first = grid->Selected(0)) F_Selected_Flds.Assign(first->Flds());
      break;
    case spControl: answer = Return_To_Control(); break;
    case spColumn: answer = Return_To_Column(); break;
  }
  grid->Clear_Marks();
  // Only Return_To_Column can answer false, when it placed nothing. The data were closed above, so
  // they are loaded again for another choice; any other answer closes the screen.
  if (answer == kLogicFalse)
    grid->Load_Data();
  else
    Close_Search();
}

// Hands the first selected record to the parent control. The answer is true on all paths, also
// when the control refuses or no key field is found, so the screen closes in those cases too.
T_Logic O_Query_Search_Form::Return_To_Control() {
  O_Query_Search_Grid* grid = F_Search_grid;
  O_Rec_Location* first = grid != nullptr ? grid->Selected(0) : nullptr;
  if (first == nullptr) return kLogicTrue;
  F_Selected_Flds.clear_data();
  // The whole record is kept before the checks on the control, because Chosen_Key_Fld searches it
  // and the other fields may be wanted after the choice.
  F_Selected_Flds.Assign(first->Flds());
  auto* control = dynamic_cast<O_Control*>(F_Parent_Control);
  if (control == nullptr || dynamic_cast<O_Form*>(Get_Owner_Abs_Form(control)) == nullptr) return kLogicTrue;
  if (control->DoPreValidate() != kLogicTrue) return kLogicTrue;
  const std::string field = Chosen_Key_Fld();
  O_Fld* fld = field.empty() ? nullptr : F_Selected_Flds.Fld_By_Name(field);
  if (fld == nullptr || fld->Value() == nullptr) return kLogicTrue;
  // The value goes as text into the buffer and from there to the screen; the event after selection
  // comes last and so sees both updated.
  if (O_Value* buffer = control->GetasValue()) buffer->SetAsText(fld->Value()->AsText());
  control->DoBuffer2Screen(control->GetLanguage());
  control->DoAfter_Select_Search();
  control->SetDont_Adjust_Ctrl_Value(kLogicTrue);
  return kLogicTrue;
}

// Writes the selected records into the parent grid, downwards from its current row, one row for
// each accepted record. The answer is true when at least one was placed.
T_Logic O_Query_Search_Form::Return_To_Column() {
  O_Query_Search_Grid* search = F_Search_grid;
  auto* column = dynamic_cast<O_Column*>(F_Parent_Control);
  O_Custom_Grid* grid = column != nullptr ? column->Parent_Grid() : nullptr;
  if (search == nullptr || grid == nullptr) return kLogicFalse;
  const int r = grid->Current_Row();
  const T_Language language = grid->GetLanguage();
  // Source field ; target column pairs.
  const TStringList pairs = Split_By_Semicolon(search->Retrieve_Ctrls());
  int placed = 0;
  for (int m = 0; m < search->Selected_Count(); ++m) {
    F_Selected_Flds.clear_data();
    F_Selected_Flds.Assign(search->Selected(m)->Flds());
    const std::string field = Chosen_Key_Fld();
    O_Fld* fld = field.empty() ? nullptr : F_Selected_Flds.Fld_By_Name(field);
    if (fld == nullptr || fld->Value() == nullptr) continue;
    // Only placed records count, so a refused one leaves no gap: of three records starting at row
    // 4, with the second refused, the others go to rows 4 and 5.
    const int row = r + placed;
    // Rows count from 1, so the column needs at least `row` cells. The test on Add_Empty_Row ends
    // the loop when the grid will not grow, which would otherwise run forever.
    while (column->Cells_Count() < row) {
      const int before = grid->Row_Count();
      if (grid->Add_Empty_Row() <= before) break;
    }
    // No room for this record means none for the later ones; those already placed stay.
    if (column->Cells_Count() < row) break;
    for (std::size_t p = 0; p + 1 < pairs.size(); p += 2) {
      O_Fld* source = F_Selected_Flds.Fld_By_Name(Trim_Text(pairs[p]));
      O_Column* target = grid->get_column_by_id(Trim_Text(pairs[p + 1]));
      if (source != nullptr && source->Value() != nullptr && target != nullptr)
        target->Get_Cell_Value(language, row).SetAsText(source->Value()->AsText());
    }
    // The earlier text is kept for two uses: to restore the cell after a refusal and to record as
    // the old value after acceptance.
    const std::string previous = column->Get_Cell_Value(language, row).AsText();
    column->Get_Cell_Value(language, row).SetAsText(fld->Value()->AsText());
    // The checks look at the cell itself, so the new text is written before them. After a refusal
    // the next record tries the same row.
    if (column->PreValidate_Cell(row) != kLogicTrue || column->Validate_Cell(row) != kLogicTrue) {
      column->Get_Cell_Value(language, row).SetAsText(previous);
      continue;
    }
    column->set_Old_Value_astext(row, previous);
    grid->Set_Row_Changed(row, kLogicTrue);
    column->DoAfter_Select_Search(row);
    ++placed;
  }
  grid->update();
  return placed > 0 ? kLogicTrue : kLogicFalse;
}

void O_Query_Search_Form::Close_Search() {
  // The cancel button and a finished choice both end here, so the modal result is the same for
  // both and does not tell whether something was chosen.
  Set_Modal_Result(QDialog::Accepted);
  close();
}

// The order counts from 1 over all columns, hidden ones included: 1 is get_column(0).
void O_Query_Search_Form::Choose_Column(int order) {
  O_Query_Search_Grid* grid = Search_grid();
  if (grid == nullptr || order < 1 || order > grid->columncount()) return;
  grid->Choose_Column(grid->get_column(order - 1));
}

// ---- Keys ------------------------------------------------------------------------------------------

bool O_Query_Search_Form::Search_Key(T_Virtual_Key key) {
  // Carries out the key and tells whether it was used. It acts at once, so it must be called only
  // once for a key press.
  O_Query_Search_Grid* grid = F_Search_grid;
  if (grid == nullptr) return false;
  // Ctrl with a digit picks the column by its order: '3' - '0' is 3, the third column. Zero is not
  // taken, as the order starts at 1.
  if (key.shift == kShiftCtrl && key.key >= '1' && key.key <= '9') {
    Choose_Column(key.key - '0');
    return true;
  }
  if (key.shift != kShiftNone) return false;
  // While the focus is inside F_Choose_Index, Up and Down are left to it instead of moving the
  // grid.
  const bool index_focused = F_Choose_Index != nullptr && F_Choose_Index->isAncestorOf(QApplication::focusWidget());
  switch (key.key) {
    case key::kEnter:
      if (O_Column* col = grid->Search_Col(); col != nullptr && F_Edit_Search != nullptr) {
        const T_Control_Event handler = F_Edit_Search->GetOnChangeValue();
        // The edit shows the chosen row's value without its change handler, which would search for
        // that text and could move the current row before Choose_Element reads it.
        F_Edit_Search->SetOnChangeValue(nullptr);
        if (O_Value* value = F_Edit_Search->GetasValue()) value->SetAsText(grid->Get_astext(col->ID(), grid->Current_Row()));
        F_Edit_Search->DoBuffer2Screen(F_Edit_Search->GetLanguage());
        F_Edit_Search->SetOnChangeValue(handler);
      }
      Choose_Element();
      return true;
    case key::kPageUp: grid->Move_PgUp(); return true;
    case key::kPageDown: grid->Move_PgDn(); return true;
    case key::kEnd: grid->Move_Bottom(); return true;
    case key::kHome: grid->Move_Top(); return true;
    case key::kUp:
      if (index_focused) return false;
      grid->Move_Up();
      return true;
    case key::kDown:
      if (index_focused) return false;
      grid->Move_Down();
      return true;
    default: return false;
  }
}

bool O_Query_Search_Form::Control_Takes_Key(QWidget* control, T_Virtual_Key key) {
  // Asked for each widget up from the focused one: the screen answers once,
  // for the first.
  if (QApplication::focusWidget() != nullptr && control != QApplication::focusWidget() &&
      control->isAncestorOf(QApplication::focusWidget()))
    return false;
  // The screen's keys come before the base handling. Search_Key already performs the move, so
  // without the test above one press would move the grid again for a parent widget.
  if (Search_Key(key)) return true;
  return O_MedForm::Control_Takes_Key(control, key);
}

void O_Query_Search_Form::KeysHandling(QObject* Sender, T_Virtual_Key& Key) {
  if (Search_Key(Key)) {
    // The key is set to 0 to mark it as used for the code that gets it back by reference.
    Key.key = 0;
    return;
  }
  O_MedForm::KeysHandling(Sender, Key);
}

// ---- The handle ----------------------------------------------------------------------------------------

O_Search_Form_Handle::O_Search_Form_Handle(std::unique_ptr<O_Query_Search_Form> form) : f_form(std::move(form)) {}
O_Search_Form_Handle::~O_Search_Form_Handle() = default;

// The handle passes calls on to the form it owns and does not test it for null; the factories
// return null before making a handle without a form.
void O_Search_Form_Handle::Setsession_id(const std::string& session_id) {
  f_form->Setsession_id(session_id);
}
void O_Search_Form_Handle::SetLanguage(T_Language language) { f_form->Set_Lang(language); }
void O_Search_Form_Handle::SetMaster_Table_Info(O_Table_Info* info) { f_form->SetMaster_Table_Info(info); }
void O_Search_Form_Handle::SetParent_Type(T_Search_Parent_Type type) { f_form->SetParent_Type(type); }
void O_Search_Form_Handle::SetParent_Control(O_CustomControl* control) { f_form->SetParent_Control(control); }
void O_Search_Form_Handle::SetParent_Form(o_Abs_form* form) { f_form->SetParent_Form(form); }
void O_Search_Form_Handle::SetDict_ID(const std::string& dict_id) { f_form->SetDict_ID(dict_id); }

// Without a grid the caller still gets a valid reference, to a shared list that belongs to no
// grid, so what is put there has no effect on a search.
O_Flds& O_Search_Form_Handle::Ctrl_Filter_Flds() {
  static O_Flds none;
  O_Query_Search_Grid* grid = f_form->Search_grid();
  return grid != nullptr ? grid->Control_Filter_Flds() : none;
}
void O_Search_Form_Handle::SetCtrl_Filter_Event(T_Flds_Logic_Event handler) {
  if (O_Query_Search_Grid* grid = f_form->Search_grid()) grid->SetControl_Filter_Event(std::move(handler));
}
void O_Search_Form_Handle::SetCtrl_SQL_Event(T_Control_SQL_Event handler) {
  if (O_Query_Search_Grid* grid = f_form->Search_grid()) grid->SetControl_Sql_Event(std::move(handler));
}
TStringList& O_Search_Form_Handle::SQL_Where_Lines() {
  static TStringList none;
  O_Query_Search_Grid* grid = f_form->Search_grid();
  return grid != nullptr ? grid->SQL_Where() : none;
}
bool O_Search_Form_Handle::Has_Column(const std::string& name) {
  O_Query_Search_Grid* grid = f_form->Search_grid();
  return grid != nullptr && grid->get_column_by_id(name) != nullptr;
}
// Only the start mode changes here; Readjust lays the grid out again, so several columns can be
// set before one adjustment. An unknown name changes nothing.
void O_Search_Form_Handle::SetColumn_Start_Mode(const std::string& name, T_Control_Mode mode) {
  if (O_Query_Search_Grid* grid = f_form->Search_grid())
    if (O_Column* column = grid->get_column_by_id(name)) column->SetStart_Mode(mode);
}
void O_Search_Form_Handle::Readjust() {
  if (O_Query_Search_Grid* grid = f_form->Search_grid()) grid->Adjust_Grid();
}
// The key is the row key column, or the first column when none is named. The ID is set before the
// load, which takes the column's settings from that dictionary.
void O_Search_Form_Handle::Bind_Key_Column(const std::string& dict_id) {
  O_Query_Search_Grid* grid = f_form->Search_grid();
  if (grid == nullptr) return;
  O_Column* key = grid->Row_Key_Col();
  if (key == nullptr) key = grid->get_column(0);
  if (key == nullptr) return;
  key->SetDict_ID(dict_id);
  key->Load_From_Dict();
}
// The two arguments change places: the handle takes modal first, the form takes start first. Both
// are T_Logic, so the compiler would not notice a mix-up.
void O_Search_Form_Handle::Show_Form(T_Logic modal, T_Logic start) { f_form->Show_Form(start, modal); }

// ---- The services ---------------------------------------------------------------------------------------

std::unique_ptr<O_Query_Search_Form> Create_Query_Search_Form(const std::string& session_id,
                                                              const std::string& form_id) {
  // The ID is trimmed, put in upper case and given a "T" in front: " my_search " asks for the
  // class "TMY_SEARCH".
  const std::string id = Trim_Upper_Text(form_id);
  if (id.empty()) return nullptr;
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("T" + id, nullptr, session_id);
  // A registered form of another kind is no search screen; null is returned and `made` frees it.
  auto* screen = dynamic_cast<O_Query_Search_Form*>(made.get());
  if (screen == nullptr) return nullptr;
  // Ownership moves from the base pointer to the derived one. Without the release both would
  // delete the same form.
  made.release();
  return std::unique_ptr<O_Query_Search_Form>(screen);
}

namespace {

// Makes a screen by ID and wraps it in the handle that the controls work with. The default search
// form is not overridden here and stays with the base factory.
class Search_Services : public O_Search_Screen_Factory {
 public:
  std::unique_ptr<O_Search_Screen> Create_Query_Search_Form(const std::string& session_id,
                                                           const std::string& form_id) override {
    // The vdo:: is needed: inside this class the plain name finds the member function, which would
    // call itself.
    std::unique_ptr<O_Query_Search_Form> form = vdo::Create_Query_Search_Form(session_id, form_id);
    if (form == nullptr) return nullptr;
    return std::make_unique<O_Search_Form_Handle>(std::move(form));
  }
};

}  // namespace

// Register_Default_Search_Form passes requests by ID to the services registered before it, so this
// must run first for those screens to be found.
void Register_Search_Forms() {
  // Static, because its address is handed over and must stay valid after this function returns.
  static Search_Services services;
  Register_Search_Screens(&services);
  // The screens opened from a search or a code edit are registered along with it: Extra_Filter
  // makes the column filter, and the level dialog opens from the code edits.
  Register_Col_Filter_Screen();
  Register_Level_Data_Screen();
}

}  // namespace vdo

// The grid's fields and properties, its columns and cells by id, and the
// control-chain overrides.
#include "grids/grid/custom_grid.h"

#include "controls/base/published.h"
#include "controls/services/process.h"
#include "core/number.h"
#include "core/text.h"
#include "grids/columns/column_factory.h"
#include "modules/popup_menu.h"
#include "session/captions.h"
#include "session/users.h"

namespace vdo {

namespace {

// The one answer for an unknown column: a value of type IS_UNKNOWN that
// nobody frees. It is emptied before every answer, so what a caller wrote
// into it does not reach the next one.
O_Value& unknown_value() {
  static O_Value value(IS_UNKNOWN);
  // The handler goes first, so that the retyping and clearing below cannot call one that an
  // earlier caller attached.
  value.OnChange = nullptr;
  value.SetData_Type(IS_UNKNOWN);
  value.Clear();
  return value;
}

}  // namespace

// Init_Ctrl_Type is virtual, but during this constructor the grid's own version runs, even for a
// descendant. A descendant with another control type has to call its own version from its own
// constructor.
O_Custom_Grid::O_Custom_Grid(QWidget* parent) : O_Control(parent), FPopUpMenu(std::make_unique<O_PopupMenu>()) {
  Init_Ctrl_Type();
  SetTransparent(false);
  Make_Scroll_Bars();
  setGeometry(10, 10, 300, 200);
}

O_Custom_Grid::~O_Custom_Grid() {
  // The columns are the screen's; they forget the grid before its lists go.
  for (O_Column* column : FCols) column->Grid_Gone();
  FCols.Clear();
  FKey_Cols.Clear();
}

const O_Published& O_Custom_Grid::Class_Published() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid. The
  // strings are the property names that lookups use; renaming a setter does not rename its
  // property.
  static const O_Published table = [] {
    O_Published t(&O_Control::Class_Published());
    t.Logic("Horizontal_Center", &O_Custom_Grid::SetHorizontal_Center);
    t.Logic("Vertical_Center", &O_Custom_Grid::SetVertical_Center);
    t.Integer("Max_Lines", &O_Custom_Grid::SetMax_Lines);
    t.Integer("Height_In_Rows", &O_Custom_Grid::SetHeight_In_Rows);
    t.Integer("Row_Height", &O_Custom_Grid::SetRow_Height);
    t.Integer("Header_Height", &O_Custom_Grid::SetHeader_Height);
    t.Integer("Footer_Height", &O_Custom_Grid::SetFooter_Height);
    t.Logic("show_title", &O_Custom_Grid::Setshow_title);
    t.Event("after_add_Row", &O_Custom_Grid::Setafter_add_Row);
    t.Event("On_Row_DblClick", &O_Custom_Grid::SetOn_Row_DblClick);
    t.Event("On_Header_DblClick", &O_Custom_Grid::SetOn_Header_DblClick);
    t.Event("OnStart", &O_Custom_Grid::SetOnStart);
    t.Event("onclick_event", &O_Custom_Grid::Setonclick_event);
    t.Event("on_select_row_event", &O_Custom_Grid::Seton_select_row_event);
    t.Event("On_Change_Row", &O_Custom_Grid::SetOn_Change_Row);
    return t;
  }();
  return table;
}

// ---------------------------------------------------------------------------
// Columns

O_Column* O_Custom_Grid::get_column_by_fld_name(const std::string& name) const {
  // The first match in the current column order wins, under either language's field name, so a
  // re-sort can change the answer when two columns share a field.
  for (O_Column* column : FCols)
    if (column->GetFld_Name_Arab() == name || column->GetFld_Name_Latin() == name) return column;
  return nullptr;
}

// The index is a position in the current order. Sort_Columns can move the column, so hold on to
// the id rather than the index across a sort.
int O_Custom_Grid::Col_Index_By_Id(const std::string& id) const { return FCols.Get_Index(id); }

std::string O_Custom_Grid::Col_Id_By_Index(int index) const {
  O_Column* column = FCols.Get_Item(index);
  return column != nullptr ? column->ID() : "";
}

std::string O_Custom_Grid::Current_Col_Id() const { return FCurrent_Col < 0 ? "" : Col_Id_By_Index(FCurrent_Col); }

// The column is normally created under the grid's parent, beside the grid and not inside it. The
// factory must be able to make col_type, because the result is used straight away.
O_Column* O_Custom_Grid::Add_column(const std::string& col_id, T_Control_Type col_type) {
  QWidget* owner = parentWidget() != nullptr ? parentWidget() : this;
  O_Column* column = Make_Column(col_type, owner);
  column->SetName(col_id);
  column->SetID(col_id);
  column->SetParent(this);
  // Set again after SetParent, so the column ends up with col_id whatever joining the grid did to
  // it.
  column->SetID(col_id);
  return column;
}

void O_Custom_Grid::Sort_Columns() {
  // Sorting works on a copy, because the column list itself is emptied and refilled below.
  std::vector<O_Column*> sorted(FCols.begin(), FCols.end());
  std::stable_sort(sorted.begin(), sorted.end(), [](O_Column* a, O_Column* b) {
    if ((a->Counter() == kLogicTrue) != (b->Counter() == kLogicTrue)) return a->Counter() == kLogicTrue;
    if (a->Line_No() != b->Line_No()) return a->Line_No() < b->Line_No();
    return a->Order() < b->Order();
  });
  FCols.Clear();
  for (O_Column* column : sorted) FCols.Add(column);
}

// ---------------------------------------------------------------------------
// Cells by column id

std::string O_Custom_Grid::Get_astext(const std::string& id, int row) {
  // Only an unknown id is answered here. The row is passed on unchecked, so a bad row is left to
  // the column; the other typed getters work the same way.
  O_Column* c = get_column_by_id(id);
  return c != nullptr ? c->Get_AsText(row) : "";
}
std::string O_Custom_Grid::Get_atext(const std::string& id, int row) {
  O_Column* c = get_column_by_id(id);
  return c != nullptr ? c->Get_AText(row) : "";
}
std::string O_Custom_Grid::Get_ltext(const std::string& id, int row) {
  O_Column* c = get_column_by_id(id);
  return c != nullptr ? c->Get_LText(row) : "";
}
long double O_Custom_Grid::Get_asnum(const std::string& id, int row) {
  O_Column* c = get_column_by_id(id);
  return c != nullptr ? c->Get_AsNum(row) : 0;
}
int O_Custom_Grid::Get_asint(const std::string& id, int row) {
  O_Column* c = get_column_by_id(id);
  return c != nullptr ? c->Get_AsInt(row) : 0;
}
std::string O_Custom_Grid::Get_asdate(const std::string& id, int row) {
  O_Column* c = get_column_by_id(id);
  return c != nullptr ? c->Get_AsDate(row) : "0000-00-00";
}
T_Logic O_Custom_Grid::Get_aslogic(const std::string& id, int row) {
  O_Column* c = get_column_by_id(id);
  return c != nullptr ? c->Get_AsLogic(row) : kLogicFalse;
}
// A write to an unknown id is dropped without a signal to the caller, here and in the other typed
// setters.
void O_Custom_Grid::Set_astext(const std::string& id, int row, const std::string& v) {
  if (O_Column* c = get_column_by_id(id)) c->Set_AsText(row, v);
}
void O_Custom_Grid::Set_atext(const std::string& id, int row, const std::string& v) {
  if (O_Column* c = get_column_by_id(id)) c->Set_AText(row, v);
}
void O_Custom_Grid::Set_ltext(const std::string& id, int row, const std::string& v) {
  if (O_Column* c = get_column_by_id(id)) c->Set_LText(row, v);
}
void O_Custom_Grid::Set_asnum(const std::string& id, int row, long double v) {
  if (O_Column* c = get_column_by_id(id)) c->Set_AsNum(row, v);
}
void O_Custom_Grid::Set_asint(const std::string& id, int row, int v) {
  if (O_Column* c = get_column_by_id(id)) c->Set_AsInt(row, v);
}
void O_Custom_Grid::Set_asdate(const std::string& id, int row, const std::string& v) {
  if (O_Column* c = get_column_by_id(id)) c->Set_AsDate(row, v);
}
void O_Custom_Grid::Set_aslogic(const std::string& id, int row, T_Logic v) {
  if (O_Column* c = get_column_by_id(id)) c->Set_AsLogic(row, v);
}

// The reference is to the column's value for the grid's present language, so the same id and row
// can give another value after SetLanguage.
O_Value& O_Custom_Grid::Get_Cell_Value(const std::string& id, int row) {
  O_Column* c = get_column_by_id(id);
  return c != nullptr ? c->Get_Cell_Value(GetLanguage(), row) : unknown_value();
}

void O_Custom_Grid::Set_Cell_Value(const std::string& id, int row, const O_Value& value) {
  O_Column* c = get_column_by_id(id);
  // The row is tested before the value is fetched, so a bad row is dropped instead of being
  // written through whatever reference the column answers.
  if (c != nullptr && c->Valid_Row(row)) c->Get_Cell_Value(GetLanguage(), row).Assign_Value(&value);
}

O_Value& O_Custom_Grid::Get_Cell_Item(int index, int row) {
  O_Column* c = get_column(index);
  return c != nullptr ? c->Get_Cell_Value(GetLanguage(), row) : unknown_value();
}

void O_Custom_Grid::Set_Cell_Item(int index, int row, const O_Value& value) {
  O_Column* c = get_column(index);
  if (c != nullptr && c->Valid_Row(row)) c->Get_Cell_Value(GetLanguage(), row).Assign_Value(&value);
}

T_Logic O_Custom_Grid::Empty_Cell(const std::string& id, int row) {
  O_Column* c = get_column_by_id(id);
  // Stops a debug build on an unknown id. With NDEBUG defined the check is gone and the next line
  // answers kLogicTrue.
  assert(c != nullptr && "Empty_Cell needs an existing column id");
  return c != nullptr ? c->Empty_Cell(row) : kLogicTrue;
}

double O_Custom_Grid::Column_Total(const std::string& id) {
  O_Column* c = get_column_by_id(id);
  assert(c != nullptr && "Column_Total needs an existing column id");
  // As in Empty_Cell, the fallback is reached only where assertions are compiled out.
  return c != nullptr ? c->Summed_Value() : 0;
}

void O_Custom_Grid::Init_Cell(const std::string& id, int row) {
  if (O_Column* c = get_column_by_id(id)) c->Init_Cell(row);
}

void O_Custom_Grid::Clear_Row_From_Col(int index, int row) {
  // A negative index counts as 0 and one past the last column does nothing. With 5 columns, index
  // 2 resets the cells of columns 2, 3 and 4, and -1 resets all five. Only cells are touched here,
  // not the row's state.
  for (int i = std::max(index, 0); i < columncount(); ++i) get_column(i)->Init_Cell(row);
}

void O_Custom_Grid::Clear_Deleted_Buffer() {
  for (O_Column* column : FCols) column->Clear_Deleted_Buffer();
}

// ---------------------------------------------------------------------------
// Control-chain overrides

void O_Custom_Grid::SetLanguage(T_Language language) {
  // Lang() may still be null before a language is set, and then the change goes through. When the
  // language is the same, the columns are not visited either.
  if (Lang() != nullptr && Lang()->Lang() == language) return;
  O_Control::SetLanguage(language);
  if (FPopUpMenu) FPopUpMenu->SetLanguage(language);
  for (O_Column* column : FCols) column->SetLanguage(language);
  Apply_Scroll_Bar_Side();
  update();
}

void O_Custom_Grid::SetCtrl_Mode(T_Control_Mode mode) {
  // Password mode is ignored, so the grid keeps the mode it had.
  if (mode == GetCtrl_Mode() || mode == CONTROL_IS_PASSWORD) return;
  O_Control::SetCtrl_Mode(mode);
  // Reads the mode back instead of using the argument, so what the base control stored decides.
  switch (GetCtrl_Mode()) {
    case CONTROL_IS_EDITED:
    case CONTROL_IS_DISPLAYED:
    case CONTROL_IS_DISPLAYED_NON_STOP:
    case CONTROL_IS_ALWAYS_EDITED:
    case CONTROL_IS_ALWAYS_DISPLAYED:
      // The display modes enable the grid as well, since a disabled Qt widget receives no mouse or
      // key input.
      setEnabled(true);
      setVisible(true);
      break;
    default:
      break;
  }
}

void O_Custom_Grid::Init_Mode() {
  O_Control::Init_Mode();
  for (O_Column* column : FCols) column->Init_Mode();
}

void O_Custom_Grid::Load_From_Dict() {
  O_Control::Load_From_Dict();
  for (O_Column* column : FCols) column->Load_From_Dict();
  // Laid out last, so the layout works with what the columns have just loaded.
  Adjust_Grid();
}

void O_Custom_Grid::discard_ctrl() {
  O_Control::discard_ctrl();
  SetTable_Info(nullptr);
  // The name has to go too: GetTable_Info, finding no table at run time, looks one up in the
  // catalogue by this name.
  SetTable_Info_Name("");
}

void O_Custom_Grid::Init_Data() {
  // A grid marked for show keeps its rows, and its current cell stays where it is.
  if (f_for_show == kLogicTrue) return;
  FCurrent_Row = First_Row();
  FPaint_Data_Flag = kLogicTrue;
  FFirst_Visible_Row = FLast_Visible_Row = 1;
  FCurrent_Col = First_Tab_Col();
  for (O_Column* column : FCols) column->Init_Col_Data();
  Clear_Rows_Info();
  FSwap_Rows_Info.clear_data();
  FPaint_Grid_Flag = kLogicTrue;
  // Comes after both the cells and the row states are reset, so the new row gets its cells and its
  // state in step. It also fires after_add_Row, so the screen's handler runs during this reset.
  Add_Empty_Row();
  // The paint flags were raised above; painting waits until here, when the rows are complete
  // again.
  Flush_Paint();
}

T_Logic O_Custom_Grid::Is_Active_Control() {
  if (O_Control::Is_Active_Control() == kLogicTrue) return kLogicTrue;
  // The cell editor is a control of its own, so the grid also counts as active while its current
  // column does.
  O_Column* current = get_column(FCurrent_Col);
  return current != nullptr ? current->Is_Active_Control() : kLogicFalse;
}

std::vector<O_Table_Info*> O_Custom_Grid::Tables_Info_List() {
  std::vector<O_Table_Info*> list = O_Control::Tables_Info_List();
  for (O_Column* column : FCols)
    for (O_Table_Info* info : column->Tables_Info_List())
      if (std::find(list.begin(), list.end(), info) == list.end()) list.push_back(info);
  return list;
}

void O_Custom_Grid::Loaded() {
  O_Control::Loaded();
  // Taken before the layout, which can change the width; the original line count below is taken
  // after it, because the layout can recompute the maximum lines.
  F_Design_Width = width();
  Adjust_Grid();
  F_Org_Max_Lines = F_Max_Lines;
}

void O_Custom_Grid::Activate_Grid() {
  Take_Background_Bitmap();
  Adjust_Grid();
  // Fired last, so the handler finds the grid laid out. Calling an empty std::function would
  // throw, hence the test.
  if (F_OnStart) F_OnStart(this);
}

// ---------------------------------------------------------------------------
// Pop-up menu

T_Logic O_Custom_Grid::Popup_Item_Allowed(const std::string& name) const {
  // With no menu, or no item of that name, the action is allowed; only an existing item can refuse
  // it. A screen therefore need not define an item for every name asked about.
  if (!FPopUpMenu) return kLogicTrue;
  o_popup_menu_item* item = FPopUpMenu->Get_Menu_By_Name(name);
  return item != nullptr ? item->is_allowed() : kLogicTrue;
}

void O_Custom_Grid::Add_Grid_Security_Menu() {
  std::string arabic, latin;
  Get_Caption_Texts("S_FORM_SECURITY", arabic, latin, "\xD3\xD1\xED\xC9 \xC7\xE1\xCC\xCF\xE6\xE1 ", "Grid Secrity");
  // The action captures this, which works because the grid owns the menu and both go together.
  FPopUpMenu->Add_Menu_for_admin("GRID_SECURITY", arabic, latin,
                                 [this](void*) { Process_Services().Show_Grid_Ctrl_Security(this); });
}

// ---------------------------------------------------------------------------
// Properties

void O_Custom_Grid::SetFooter_Draw(T_Logic v) {
  // Refit runs a whole layout and asks for a repaint, so an unchanged value stops here. The size
  // setters below follow the same pattern.
  if (v == FFooter_Draw) return;
  FFooter_Draw = v;
  Refit();
}

// Leaves F_Org_Max_Lines alone; Loaded copies the value there once the first layout is done.
void O_Custom_Grid::SetMax_Lines(int v) {
  if (v == F_Max_Lines) return;
  F_Max_Lines = v;
  Refit();
}

// The window of shown rows follows from this value: with 5 rows and row 1 on top,
// Calc_Last_Visible_Row asks for the row 4 shown rows past row 1.
void O_Custom_Grid::SetHeight_In_Rows(int v) {
  if (v == FHeight_In_Rows) return;
  FHeight_In_Rows = v;
  Refit();
}

void O_Custom_Grid::SetHeader_Height(int v) {
  if (v == FHeader_Height) return;
  FHeader_Height = v;
  Refit();
}

void O_Custom_Grid::SetRow_Height(int v) {
  if (v == FRow_Height) return;
  FRow_Height = v;
  Refit();
}

void O_Custom_Grid::SetFooter_Height(int v) {
  if (v == FFooter_Height) return;
  FFooter_Height = v;
  Refit();
}

void O_Custom_Grid::SetLine_Width(int v) {
  if (v == FLine_Width) return;
  FLine_Width = v;
  Refit();
}

// Has no unchanged test, so setting it again centres the grid anew after a resize. Turning it off
// leaves the grid where it is.
void O_Custom_Grid::SetHorizontal_Center(T_Logic v) {
  F_Horizontal_Center = v;
  if (v == kLogicTrue && parentWidget() != nullptr)
    move((parentWidget()->contentsRect().width() - width()) / 2, y());
}

// Uses the height of this moment: 600 in the parent and 200 in the grid give a top of 200. A
// height set later is not centred again by this setter.
void O_Custom_Grid::SetVertical_Center(T_Logic v) {
  F_Vertical_Center = v;
  if (v == kLogicTrue && parentWidget() != nullptr)
    move(x(), (parentWidget()->contentsRect().height() - height()) / 2);
}

// Every call lays out the grid and re-sorts the columns, even with the same value. Both steps are
// virtual, so a descendant's versions run.
void O_Custom_Grid::SetHas_Panel(T_Logic v) {
  F_Has_Panel = v;
  Adjust_Grid();
  Sort_Columns();
}

}  // namespace vdo

// Combo columns: item lists, display of a cell's item, the editor and the
// record fields of the database combo column.
#include "grids/columns/combo_column.h"

#include <QComboBox>
#include <algorithm>

#include "controls/base/published.h"
#include "controls/edits/db_combo.h"
#include "core/codec.h"
#include "core/date_text.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/text.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "grids/columns/column_factory.h"
#include "session/sys_params.h"

namespace vdo {

// No editor is made here. Create_Edit_Control makes it later, for instance on the first call of
// Combo(), so the methods that use f_editor must allow for null.
O_Combo_Column::O_Combo_Column(QWidget* parent) : O_Column(parent) {
  F_Single_Value = kLogicFalse;
  F_Control_Type = IS_COMBO;
  Init_Ctrl_Type();
}

// Setup_Editor makes the editor a child of the column's parent widget, not of the column, so it
// has to be deleted here. Deleting null does nothing, which covers a column that never had an
// editor.
O_Combo_Column::~O_Combo_Column() { delete f_editor.data(); }

const O_Published& O_Combo_Column::Class_Published() {
  // The table is built once, on the first call, and is chained to the base column's table, so the
  // base properties stay known for combo columns.
  static const O_Published table = [] {
    using C = O_Combo_Column;
    O_Published t(&O_Column::Class_Published());
    t.Integer("Items_Count", &C::SetItems_Count);
    // Makes a property that reads a list of lines from the definition and passes it to the given
    // setter. The static cast is unchecked, so this table may only be applied to combo columns.
    auto list = [&t](const char* name, void (C::*set)(const TStringList&)) {
      t.Property(name, [set](O_abs_Control& c, Def_Object& o, std::string_view key) {
        TStringList lines;
        o.text_list(key, lines);
        (static_cast<C&>(c).*set)(lines);
      });
    };
    list("Items_Buffer_Arabic", &C::SetItems_Buffer_Arabic);
    list("Items_Buffer_Latin", &C::SetItems_Buffer_Latin);
    list("Items_Arabic", &C::SetItems_Arabic);
    list("Items_Latin", &C::SetItems_Latin);
    t.Integer("Selected_Item", &C::SetSelected_Item);
    t.Enumeration("Style", &C::SetStyle);
    t.Event("Load_Data_Event", &C::SetLoad_Data_Event);
    t.Event("On_Change_Value", &C::SetOn_Change_Value);
    return t;
  }();
  return table;
}

// ---- The editor ---------------------------------------------------------------

void O_Combo_Column::Setup_Editor(O_PreComboBox* editor) {
  // The style and language are copied from the column at this moment. A later SetStyle passes the
  // new style on to the editor itself.
  f_editor = editor;
  editor->setParent(parentWidget());
  editor->SetID(ID());
  editor->SetCtrl_Mode(CONTROL_IS_HIDDEN);
  editor->SetStyle(f_combo_style);
  editor->SetDisable_Selected_Keys(kLogicTrue);
  editor->SetLanguage(GetLanguage());
  editor->hide();
}

void O_Combo_Column::Create_Edit_Control() {
  // A second call keeps the existing editor, so its settings and the change handler are not lost.
  if (f_editor != nullptr) return;
  auto* editor = new O_ComboBox;
  Setup_Editor(editor);
  editor->SetOnChangeValue([this](O_PreControl* sender) { Edit_Control_Changed(sender); });
  Refresh_Lists();
}

O_PreComboBox* O_Combo_Column::Combo() {
  if (f_editor == nullptr) Create_Edit_Control();
  return f_editor;
}

// Pushes the column's whole item state to the editor. Without an editor nothing is lost: the lists
// stay in the column, and Create_Edit_Control calls this once the editor exists.
void O_Combo_Column::Refresh_Lists() {
  if (f_editor == nullptr) return;
  f_editor->SetItems_Count(0);
  f_editor->SetItems_Count(f_items_count);
  f_editor->SetItems_Buffer_Arabic(f_items_buffer_arabic);
  f_editor->SetItems_Arabic(f_items_arabic);
  f_editor->SetItems_Buffer_Latin(f_items_buffer_latin);
  f_editor->SetItems_Latin(f_items_latin);
  f_editor->Refresh_Lists();
}

void O_Combo_Column::Show_Edit_Control() {
  if (f_editor != nullptr) f_editor->assign_Combo_Items();
}

// Asking for the selection does not create the editor; without one the answer is -1, the same
// index that stands for no item in Get_Value_Index.
int O_Combo_Column::GetSelected_Item() const { return f_editor != nullptr ? f_editor->GetSelected_Item() : -1; }

void O_Combo_Column::SetSelected_Item(int index) {
  if (f_editor != nullptr) f_editor->SetSelected_Item(index);
}

// The style is also kept in the column, so that an editor made later starts with it.
void O_Combo_Column::SetStyle(T_ComboBox_Style style) {
  f_combo_style = style;
  if (f_editor != nullptr) f_editor->SetStyle(style);
}

bool O_Combo_Column::DroppedDown() const { return f_editor != nullptr && f_editor->DroppedDown(); }

// ---- Item lists -------------------------------------------------------------------

void O_Combo_Column::Fit_Lists() {
  // The four lists run in parallel: line i of each belongs to item i, and all are held at
  // f_items_count lines. The key and text lookups index them by that count, so a change to one
  // list must be matched in the others.
  for (TStringList* list : {&f_items_buffer_arabic, &f_items_buffer_latin, &f_items_arabic, &f_items_latin})
    Set_Lines_Count(*list, f_items_count);
}

void O_Combo_Column::SetItems_Count(int n) {
  // A negative count is taken as 0. The column's lists are fitted before the editor gets them.
  f_items_count = std::max(0, n);
  Fit_Lists();
  Refresh_Lists();
}

// The count must be set before the lists, because the column's copy is fitted to it: with a count
// of 0, three given lines leave none. The key setters do not refresh the editor but the text
// setters do, so giving keys before texts lets that refresh see both.
void O_Combo_Column::SetItems_Buffer_Arabic(const TStringList& lines) {
  f_items_buffer_arabic = lines;
  Set_Lines_Count(f_items_buffer_arabic, f_items_count);
  if (f_editor != nullptr) f_editor->SetItems_Buffer_Arabic(lines);
}

void O_Combo_Column::SetItems_Buffer_Latin(const TStringList& lines) {
  f_items_buffer_latin = lines;
  Set_Lines_Count(f_items_buffer_latin, f_items_count);
  if (f_editor != nullptr) f_editor->SetItems_Buffer_Latin(lines);
}

// Unlike the key setters, this one also refreshes the editor, since the captions it can show have
// changed.
void O_Combo_Column::SetItems_Arabic(const TStringList& lines) {
  f_items_arabic = lines;
  Set_Lines_Count(f_items_arabic, f_items_count);
  if (f_editor != nullptr) {
    f_editor->SetItems_Arabic(lines);
    f_editor->Refresh_Lists();
  }
}

void O_Combo_Column::SetItems_Latin(const TStringList& lines) {
  f_items_latin = lines;
  Set_Lines_Count(f_items_latin, f_items_count);
  if (f_editor != nullptr) {
    f_editor->SetItems_Latin(lines);
    f_editor->Refresh_Lists();
  }
}

// Appends to the column only; the editor does not see the item until Refresh_Lists. This suits
// long fills, which can add many items and refresh once at the end, as
// Fill_Combo_Column_From_Table_Info does.
void O_Combo_Column::Add_raw_Item(const std::string& akey, const std::string& lkey, const std::string& atext,
                                  const std::string& ltext) {
  f_items_buffer_arabic.push_back(akey);
  f_items_buffer_latin.push_back(lkey);
  f_items_arabic.push_back(atext);
  f_items_latin.push_back(ltext);
  ++f_items_count;
}

// Each call pushes all the lists to the editor again, so for many items Add_raw_Item followed by
// one Refresh_Lists is cheaper.
void O_Combo_Column::Add_Item(const std::string& akey, const std::string& lkey, const std::string& atext,
                              const std::string& ltext) {
  Add_raw_Item(akey, lkey, atext, ltext);
  Refresh_Lists();
}

// Both keys are empty, so a cell with empty text finds this item. The Arabic caption is converted
// from the source's UTF-8 to code page 1256; the Latin one is plain ASCII and needs no conversion.
void O_Combo_Column::Add_raw_empty_Item() { Add_raw_Item("", "", Utf8_To_Cp1256("بدون"), "None"); }

void O_Combo_Column::Insert_Item(int index, const std::string& akey, const std::string& lkey,
                                 const std::string& atext, const std::string& ltext) {
  // An index out of range is moved to the nearest end: with three items, 9 becomes 3 and the item
  // is appended.
  index = std::clamp(index, 0, f_items_count);
  f_items_buffer_arabic.insert(f_items_buffer_arabic.begin() + index, akey);
  f_items_buffer_latin.insert(f_items_buffer_latin.begin() + index, lkey);
  f_items_arabic.insert(f_items_arabic.begin() + index, atext);
  f_items_latin.insert(f_items_latin.begin() + index, ltext);
  // The count goes up only after all four lists have grown, so the fitting finds them at their new
  // length already.
  SetItems_Count(f_items_count + 1);
}

void O_Combo_Column::Delete_Item(int index) {
  if (index < 0 || index >= f_items_count) return;
  for (TStringList* list : {&f_items_buffer_arabic, &f_items_buffer_latin, &f_items_arabic, &f_items_latin})
    list->erase(list->begin() + index);
  // The lists are one line shorter by now, so the lower count matches them and the refresh passes
  // the shortened lists on.
  SetItems_Count(f_items_count - 1);
}

// Compares with the Arabic keys only, ignoring case, and removes just the first match. Returning
// at once also keeps the loop from going on over shifted indexes.
void O_Combo_Column::Delete_By_Refrence(const std::string& key) {
  for (int i = 0; i < f_items_count; ++i)
    if (compare_no_case(f_items_buffer_arabic[i], key) == 0) {
      Delete_Item(i);
      return;
    }
}

void O_Combo_Column::Load_Data() {
  if (F_Load_Data_Event) F_Load_Data_Event(this);
}

// ---- Keys and texts -------------------------------------------------------------

T_Logic O_Combo_Column::GetSingle_Value() {
  const std::string arabic = GetFld_Name_Arab();
  // Equal field names make the column hold one value.
  if (!arabic.empty() && arabic == GetFld_Name_Latin()) F_Single_Value = kLogicTrue;
  return F_Single_Value;
}

// Any language other than the first reads the Latin keys. An index outside the items gives an
// empty text, which looks the same as an item whose key is empty.
std::string O_Combo_Column::Item_Key(T_Language L, int index) const {
  if (index < 0 || index >= f_items_count) return "";
  return L == Get_First_Language() ? f_items_buffer_arabic[index] : f_items_buffer_latin[index];
}

// The match is exact, with case and blanks counting, and the first of several equal keys wins. For
// keys "1", "2", "2" the text "2" gives 1.
int O_Combo_Column::Get_Value_Index(T_Language L, const std::string& text) const {
  for (int i = 0; i < f_items_count; ++i)
    if (Item_Key(L, i) == text) return i;
  return -1;
}

// Checked against the length of the list itself rather than the item count, so it cannot read past
// the end of the list.
std::string O_Combo_Column::Item_Text(bool first_language, int index) const {
  const TStringList& items = first_language ? f_items_arabic : f_items_latin;
  return index >= 0 && index < static_cast<int>(items.size()) ? items[index] : std::string();
}

int O_Combo_Column::Cell_Item_Index(T_Language L, int row) {
  return Get_Value_Index(L, Get_Cell_Value(L, row).AsText());
}

std::string O_Combo_Column::Cell_caption_atext(int row) {
  const int index = Get_Selected_Cell_Selected_Item(row);
  return index >= 0 ? f_items_arabic[index] : "";
}

std::string O_Combo_Column::Cell_caption_ltext(int row) {
  const int index = Get_Selected_Cell_Selected_Item(row);
  return index >= 0 ? f_items_latin[index] : "";
}

// The caption follows the column's language: the first language takes the Arabic list, any other
// the Latin one.
std::string O_Combo_Column::Cell_caption_text(int row) {
  return GetLanguage() == Get_First_Language() ? Cell_caption_atext(row) : Cell_caption_ltext(row);
}

// Item 1 or later makes the cell filled without a further test. Item 0 and no item at all leave
// the decision to the base column.
T_Logic O_Combo_Column::Empty_Cell(int row) {
  if (Get_Selected_Cell_Selected_Item(row) >= 1) return kLogicFalse;
  return O_Column::Empty_Cell(row);
}

// ---- Cells and the editor ---------------------------------------------------------

void O_Combo_Column::Do_Display_Data(int row, O_Value& value) {
  // The cell holds a key, while the grid shows the caption. With keys "1", "2" and captions "Yes",
  // "No", the value "2" is shown as "No". A key without an item stays as it is.
  value.SetData_Type(IS_TEXT);
  const int index = Get_Value_Index(GetLanguage(), value.AsText());
  if (index >= 0)
    value.SetAsText(GetLanguage() == Get_First_Language() ? f_items_arabic[index] : f_items_latin[index]);
  // The display handler runs last, so it receives the caption and may still replace it.
  if (On_Display()) On_Display()(this, row, value);
}

void O_Combo_Column::Copy_Value_From_Control2Cell() {
  // Without an editor, or with no valid item selected, the cell keeps its old value instead of
  // being emptied.
  if (!Choice_Reaches_Cell() || f_editor == nullptr) return;
  const int index = f_editor->GetSelected_Item();
  if (index < 0 || index >= f_items_count) return;
  const int row = Current_Cell();
  // The guard lives until the method returns, so it covers both cell writes below.
  No_Cell_Events detached(*this);
  // A single-valued column has one value: the Arabic key, written last,
  // stays in it.
  GetSingle_Value();
  Get_LCell_Val(row).SetAsText(f_items_buffer_latin[index]);
  Get_ACell_Val(row).SetAsText(f_items_buffer_arabic[index]);
}

void O_Combo_Column::Copy_Value_From_Cell2Control(int row) {
  // The one editor serves the current cell, so a change in another row must not move its
  // selection. A value that matches no key passes -1 as the selection.
  if (f_editor == nullptr || row != Current_Cell()) return;
  f_editor->SetSelected_Item(Get_Value_Index(GetLanguage(), Get_Cell_Val(row).AsText()));
}

// The cell is written before the handler is called, so a handler that reads the cell finds the new
// choice.
void O_Combo_Column::Edit_Control_Changed(O_PreControl* sender) {
  Copy_Value_From_Control2Cell();
  if (F_On_Change_Value) F_On_Change_Value(sender);
}

// ---- O_DB_Combo_Column -------------------------------------------------------------

O_DB_Combo_Column::O_DB_Combo_Column(QWidget* parent) : O_Combo_Column(parent) { Create_Edit_Control(); }

const O_Published& O_DB_Combo_Column::Class_Published() {
  // Built once and chained to the combo column's table, which in turn leads to the base column's.
  // The entries added here end in setters that pass their values to the editor.
  static const O_Published table = [] {
    using C = O_DB_Combo_Column;
    O_Published t(&O_Combo_Column::Class_Published());
    t.Text("Load_Table_Info_Name", &C::SetLoad_Table_Info_Name);
    t.Text("Load_Fld_Name_Buffer", &C::SetLoad_Fld_Name_Buffer);
    t.Text("Load_Fld_Name_Arabic", &C::SetLoad_Fld_Name_Arabic);
    t.Text("Load_Fld_Name_Latin", &C::SetLoad_Fld_Name_Latin);
    t.Text("Load_Fld_Names", &C::SetLoad_Fld_Names);
    t.Logic("Load_Empty_Item", &C::SetLoad_Empty_Item);
    t.Logic("Load_Flds", &C::SetLoad_Flds);
    t.Text("Load_Filter", &C::SetLoad_Filter);
    t.Logic("Load_Disp_Key", &C::SetLoad_Disp_Key);
    t.Text("Load_order", &C::SetLoad_order);
    return t;
  }();
  return table;
}

// The constructor calls this at once instead of waiting for Combo(), because the Load_ settings
// live in the editor and would have nowhere to go without it. No list refresh is needed, as a new
// column has no items yet.
void O_DB_Combo_Column::Create_Edit_Control() {
  if (f_editor != nullptr) return;
  auto* editor = new O_DB_ComboBox;
  Setup_Editor(editor);
  editor->SetOn_Change_Value([this](O_PreControl* sender) { Edit_Control_Changed(sender); });
}

// The cast is unchecked and relies on Create_Edit_Control above, which gives this class an
// O_DB_ComboBox. Passing Setup_Editor another kind of editor would break it.
O_DB_ComboBox* O_DB_Combo_Column::DB_Combo() const { return static_cast<O_DB_ComboBox*>(f_editor.data()); }

// Makes a setter and getter pair that forwards to the editor. The column keeps no copy: without an
// editor the setter drops the value and the getter returns an empty text.
#define VDO_EDITOR_TEXT(Name)                                         \
  void O_DB_Combo_Column::Set##Name(const std::string& v) {           \
    if (DB_Combo() != nullptr) DB_Combo()->Set##Name(v);              \
  }                                                                   \
  std::string O_DB_Combo_Column::Name() const {                       \
    return DB_Combo() != nullptr ? DB_Combo()->Name() : std::string(); \
  }
// The same pair for logic settings, where a missing editor reads as kLogicFalse.
#define VDO_EDITOR_LOGIC(Name)                                       \
  void O_DB_Combo_Column::Set##Name(T_Logic v) {                     \
    if (DB_Combo() != nullptr) DB_Combo()->Set##Name(v);             \
  }                                                                  \
  T_Logic O_DB_Combo_Column::Name() const {                          \
    return DB_Combo() != nullptr ? DB_Combo()->Name() : kLogicFalse; \
  }
// Each name must exist on O_DB_ComboBox as both Name() and SetName(), since the macro pastes "Set"
// before it.
VDO_EDITOR_TEXT(Load_Table_Info_Name)
VDO_EDITOR_TEXT(Load_Fld_Name_Buffer)
VDO_EDITOR_TEXT(Load_Fld_Name_Arabic)
VDO_EDITOR_TEXT(Load_Fld_Name_Latin)
VDO_EDITOR_TEXT(Load_Fld_Names)
VDO_EDITOR_TEXT(Load_Filter)
VDO_EDITOR_TEXT(Load_order)
VDO_EDITOR_LOGIC(Load_Empty_Item)
VDO_EDITOR_LOGIC(Load_Flds)
VDO_EDITOR_LOGIC(Load_Disp_Key)
#undef VDO_EDITOR_TEXT
#undef VDO_EDITOR_LOGIC

int O_DB_Combo_Column::Load_Combo_Data() {
  O_DB_ComboBox* editor = DB_Combo();
  // With no editor nothing can be loaded, so the answer is the count of the items already held.
  if (editor == nullptr) return Items_Count();
  editor->Load_Combo_Data();
  const int count = editor->Items_Count();
  SetItems_Count(0);
  SetItems_Count(count);
  SetItems_Buffer_Arabic(editor->GetItems_Buffer_Arabic());
  SetItems_Buffer_Latin(editor->GetItems_Buffer_Latin());
  SetItems_Arabic(editor->GetItems_Arabic());
  SetItems_Latin(editor->GetItems_Latin());
  return count;
}

int O_DB_Combo_Column::Filter_Combo_Lists(const std::string& names, const std::string& values) {
  return DB_Combo() != nullptr ? DB_Combo()->Filter_Combo_Lists(names, values) : 0;
}

// The row's cell text serves as the key, looked up in the editor under the master field name. The
// number, logic and date readers below convert the text returned here, so without an editor they
// convert an empty text.
std::string O_DB_Combo_Column::get_fld_astext(const std::string& fld_name, int row) {
  if (DB_Combo() == nullptr) return "";
  return DB_Combo()->get_fld_by_key(Get_AsText(row), GetMaster_FldName(), fld_name);
}
long double O_DB_Combo_Column::get_fld_asnum(const std::string& fld_name, int row) {
  return Text2Num(get_fld_astext(fld_name, row));
}
T_Logic O_DB_Combo_Column::get_fld_aslogic(const std::string& fld_name, int row) {
  return Text2Logic(get_fld_astext(fld_name, row));
}
std::string O_DB_Combo_Column::get_fld_asdate(const std::string& fld_name, int row) {
  return Stored_Text2Date(get_fld_astext(fld_name, row));
}
// Finds the record by the same key as get_fld_astext, so the cell must already hold the key of the
// record to be changed.
void O_DB_Combo_Column::set_fld_astext(const std::string& fld_name, int row, const std::string& text) {
  if (DB_Combo() != nullptr) DB_Combo()->set_fld_by_key(Get_AsText(row), GetMaster_FldName(), fld_name, text);
}

// Until this has run, Make_Column gives a plain O_Column for IS_COMBO. The maker creates the
// simple combo column, not the database one, and a maker registered earlier is dropped.
void Register_Combo_Column_Kind() {
  Register_Column_Kind(IS_COMBO, [](QWidget* owner) -> O_Column* { return new O_Combo_Column(owner); });
}

int Fill_Combo_Column_From_Table_Info(O_Combo_Column& column, const O_Table_Info* table,
                                      const std::string& key_field, const std::string& arabic_fields,
                                      const std::string& latin_fields, const std::string& condition) {
  // The old items go first, so a null table or a failed query leaves the column empty rather than
  // with outdated items.
  column.SetItems_Count(0);
  if (table == nullptr) return 0;
  const std::unique_ptr<O_Flds> anames = Names_Text2Flds(arabic_fields);
  const std::unique_ptr<O_Flds> lnames = Names_Text2Flds(latin_fields);
  // Joins the named fields with two blanks after each, the last included: values "10" and "Main"
  // give "10  Main  ".
  auto texts = [](O_Query& query, const O_Flds& names) {
    std::string text;
    for (int i = 0; i < names.count(); ++i) text += query.AsText(names.Get(i)->Name()) + "  ";
    return text;
  };
  O_Query query;
  const int rc =
      Open_Select_By_Key_Flds(column.session_id(), table, nullptr, nullptr, kLogicFalse, condition, &query);
  if (rc == 0 && query.Active())
    for (query.First(); !query.Eof(); query.Next()) {
      // One key field serves both languages, so a cell finds the same item whichever language it
      // is looked up in.
      const std::string key = query.AsText(key_field);
      column.Add_raw_Item(key, key, texts(query, *anames), texts(query, *lnames));
    }
  // The items were added raw, so the editor is brought up to date once here. The result is the
  // query's code, 0 for success, and not the number of items.
  column.Refresh_Lists();
  return rc;
}

}  // namespace vdo

// The list box: six parallel item lists, the inner QListWidget, value
// exchange, loading and dragging.
#include "controls/edits/list_box.h"

#include <QListWidget>
#include <algorithm>
#include <cmath>

#include "controls/base/drag.h"
#include "controls/base/published.h"
#include "controls/base/qt_text.h"
#include "controls/paint/colors.h"
#include "controls/paint/fonts.h"
#include "controls/paint/screen_metrics.h"
#include "core/codec.h"
#include "core/column.h"
#include "core/field_list.h"
#include "core/obj_list.h"
#include "core/predicates.h"
#include "core/session_info.h"
#include "core/stream.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "session/captions.h"
#include "session/defaults.h"
#include "session/sys_params.h"
#include "session/ui_session.h"

namespace vdo {
namespace {

// Keeps a list of choices in six parallel lists (two display texts, two keys, a caption id and an
// object per item) and shows the texts of the current language in a QListWidget. `F_Num` is the
// count the lists must match: code that raises it sizes the lists before writing an item, and
// `Refresh_Lists` then brings the widget up to date. A newly chosen row passes through
// `List_Click`, which stores its keys in the value buffers and reports the change; `Buffer2Screen`
// goes the other way and looks up the row by key. Row changes made by code run under `Refreshing`,
// so the widget's signal does not count them as clicks.
bool same_no_case(const std::string& a, const std::string& b) { return compare_no_case(a, b) == 0; }

// Trimmed of blanks, tabs, CR and LF, upper-cased.
std::string key_form(const std::string& text) { return Upper_Text(Trim_Text(text)); }

}  // namespace

O_PreListBox::O_PreListBox(QWidget* parent) : O_Basic_caption_Control(parent), f_list(new QListWidget(this)) {
  Init_Ctrl_Type();
  F_Single_Value = kLogicFalse;
  SetCaption_Width(0);
  SetData_Type(IS_TEXT);
  // Qt may then measure one row and use its size for all, which holds because `Show_Lang_Items`
  // gives every row the same height.
  f_list->setUniformItemSizes(true);
  f_list->setSelectionMode(QAbstractItemView::SingleSelection);
  resize(150, 100);
  f_list->setGeometry(0, 0, 150, 100);
  SetEdit_Width(150);
  SetEdit_Ctrl(f_list);
  // Focus given to the control goes on to the inner list, so the keyboard works there at once.
  setFocusProxy(f_list);
  // Catches row changes made by the user with mouse or keys. Changes made by code are held back by
  // `f_refreshing`, and `SetSelected_Item` calls `List_Click` itself.
  QObject::connect(f_list, &QListWidget::currentRowChanged, f_list, [this] {
    if (!f_refreshing) List_Click();
  });
}

O_PreListBox::~O_PreListBox() = default;

const O_Published& O_PreListBox::Class_Published() {
  static const O_Published table = [] {
    using C = O_PreListBox;
    O_Published t(&O_Basic_caption_Control::Class_Published());
    // The count must stay ahead of the lists in this table, because each list setter fits its
    // lines to `F_Num`, which is 0 until the count is set.
    t.Integer("Items_Count", &C::SetItems_Count);
    // The lists arrive after the count, so they are sized already.
    auto list = [&t](const char* name, void (C::*set)(TStringList&)) {
      // Reads the lines into a local list, since the setters take a changeable reference and
      // resize what they get. `set` is captured by value because the stored handler outlives this
      // call.
      t.Property(name, [set](O_abs_Control& c, Def_Object& o, std::string_view key) {
        TStringList lines;
        o.text_list(key, lines);
        (static_cast<C&>(c).*set)(lines);
      });
    };
    list("Items_Arabic", &C::SetItems_Arabic);
    list("Items_Latin", &C::SetItems_Latin);
    list("Items_Buffer_Arabic", &C::SetItems_Buffer_Arabic);
    list("Items_Buffer_Latin", &C::SetItems_Buffer_Latin);
    list("Caption_Id_Items", &C::SetCaption_Id_Items);
    t.Boolean("multi_selection", &C::Setmulti_selection);
    t.Integer("max_lines", &C::Setmax_lines);
    return t;
  }();
  return table;
}

int O_PreListBox::ItemHeight() const { return f_list != nullptr ? f_item_height : 10; }

void O_PreListBox::SetItemHeight(int height) {
  f_item_height = height;
  // The height is a size hint on each row, so the rows must be gone through again for a new height
  // to show.
  Show_Lang_Items();
}

void O_PreListBox::SetList_Width(int width) {
  if (f_list == nullptr) return;
  f_list->resize(width, f_list->height());
  // In the non-zero direction the list sits at the right edge, one pixel in: a control 150 wide
  // with a list 100 wide puts it at x = 49.
  f_list->move(Direction() != 0 ? this->width() - width - 1 : 1, f_list->y());
}

// ---- Counts and selection ----------------------------------------------------

void O_PreListBox::SetItems_Count(int count) {
  if (count == F_Num || count < 0) return;
  F_Num = count;
  // The lists must have `F_Num` entries before the refresh, which reads them by index.
  Size_Lists();
  Refresh_Lists();
  if (f_list == nullptr) return;
  // When the old row is gone or there was none, the first row is selected, and that stores its
  // keys and fires the change. Going from 5 items with row 4 selected to 3 items ends on row 0; so
  // does growing an empty list.
  if (count == 0)
    SetSelected_Item(-1);
  else if (GetSelected_Item() < 0 || GetSelected_Item() >= count)
    SetSelected_Item(0);
}

int O_PreListBox::GetSelected_Item() const { return f_list != nullptr ? f_list->currentRow() : -1; }

void O_PreListBox::SetSelected_Item(int index) {
  // Choosing the current row again does nothing, so the change event does not fire twice for one
  // value.
  if (f_list == nullptr || index == GetSelected_Item()) return;
  {
    // The guard ends with this block, before `List_Click` is called. Without it the signal would
    // run `List_Click` too, and one selection would be reported twice.
    Refreshing hold(*this);
    f_list->setCurrentRow(index);
  }
  List_Click();
}

void O_PreListBox::List_Click() {
  // The value is stored first, so a change handler already reads the new one.
  DoScreen2Buffer();
  Do_Change();
}

void O_PreListBox::Setmulti_selection(bool on) {
  f_multi_selection = on;
  if (f_list != nullptr)
    f_list->setSelectionMode(on ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

bool O_PreListBox::get_selected(int index) const {
  // Answers only for multi-selection; in single selection the result is false even for the current
  // row, which `GetSelected_Item` gives.
  if (!f_multi_selection || f_list == nullptr || f_list->item(index) == nullptr) return false;
  return f_list->item(index)->isSelected();
}

void O_PreListBox::set_selected(int index, bool on) {
  if (!f_multi_selection || f_list == nullptr || f_list->item(index) == nullptr) return;
  // This marks the row without making it current, so `List_Click` does not run and the value stays
  // as it is.
  f_list->item(index)->setSelected(on);
}

std::string O_PreListBox::text_caption() const {
  // The "A" texts and keys belong to the first language, the "L" ones to any other.
  return GetLanguage() == Get_First_Language() ? atext_caption() : ltext_caption();
}
std::string O_PreListBox::atext_caption() const { return Get_AItem(GetSelected_Item()); }
std::string O_PreListBox::ltext_caption() const { return Get_LItem(GetSelected_Item()); }

// ---- Item access -------------------------------------------------------------

std::string O_PreListBox::Get_AItem(int index) const { return In_Range(index) ? F_Arabic_Items[index] : ""; }
// Like the other item setters below, this ignores an index out of range and changes only the
// stored list; the widget shows a new text after the next `Show_Lang_Items` or `Refresh_Lists`.
void O_PreListBox::Set_AItem(int index, const std::string& v) {
  if (In_Range(index)) F_Arabic_Items[index] = v;
}
std::string O_PreListBox::Get_LItem(int index) const { return In_Range(index) ? F_Latin_Items[index] : ""; }
void O_PreListBox::Set_LItem(int index, const std::string& v) {
  if (In_Range(index)) F_Latin_Items[index] = v;
}
std::string O_PreListBox::Get_Buffer_Item(int index) const { return In_Range(index) ? F_Buffer_Items[index] : ""; }
void O_PreListBox::Set_Buffer_Item(int index, const std::string& v) {
  if (In_Range(index)) F_Buffer_Items[index] = v;
}
std::string O_PreListBox::Get_Buffer_Latin_Item(int index) const {
  return In_Range(index) ? F_Buffer_Latin_Items[index] : "";
}
void O_PreListBox::Set_Buffer_Latin_Item(int index, const std::string& v) {
  if (In_Range(index)) F_Buffer_Latin_Items[index] = v;
}
T_Item_Object O_PreListBox::Get_Buffer(int index) const { return In_Range(index) ? F_Obj_Buffer[index] : nullptr; }
void O_PreListBox::Set_Buffer(int index, T_Item_Object obj) {
  if (In_Range(index)) F_Obj_Buffer[index] = std::move(obj);
}

std::string O_PreListBox::Get_Lang_Buffer_Item(T_Language language, int index) const {
  return language == Get_First_Language() ? Get_Buffer_Item(index) : Get_Buffer_Latin_Item(index);
}

// ---- Whole lists -------------------------------------------------------------

void O_PreListBox::SetItems_Arabic(TStringList& items) {
  // Fits the caller's own list to `F_Num` lines before copying it, so that an index valid for one
  // of the parallel lists is valid for all. The other whole-list setters do the same.
  Set_Lines_Count(items, F_Num);
  F_Arabic_Items = items;
  Setmulti_selection(f_multi_selection);
  if (GetLanguage() == Get_First_Language()) Show_Lang_Items();
}

void O_PreListBox::SetItems_Latin(TStringList& items) {
  Set_Lines_Count(items, F_Num);
  F_Latin_Items = items;
  // These texts are on screen only in a language other than the first, so otherwise the widget
  // needs no update.
  if (GetLanguage() != Get_First_Language()) Show_Lang_Items();
}

void O_PreListBox::SetItems_Buffer_Arabic(TStringList& items) {
  Set_Lines_Count(items, F_Num);
  F_Buffer_Items = items;
}

void O_PreListBox::SetItems_Buffer_Latin(TStringList& items) {
  Set_Lines_Count(items, F_Num);
  F_Buffer_Latin_Items = items;
}

void O_PreListBox::SetCaption_Id_Items(TStringList& items) {
  Set_Lines_Count(items, F_Num);
  // The ids take effect when `Set_Caption_Text` next runs, for instance inside `Refresh_Lists`.
  F_Caption_Id_Items = items;
}

void O_PreListBox::free_obj_list() {
  // Lets go of the objects but keeps the empty slots, so the list still matches `F_Num`.
  for (T_Item_Object& obj : F_Obj_Buffer) obj.reset();
}

// ---- Adding and removing -------------------------------------------------------

int O_PreListBox::Add_raw_element(const std::string& akey, const std::string& lkey, const std::string& atext,
                                  const std::string& ltext, T_Item_Object obj) {
  // A duplicate is an item that has all four texts.
  for (int i = 0; i < F_Num; ++i)
    if (same_no_case(F_Buffer_Items[i], akey) && same_no_case(F_Buffer_Latin_Items[i], lkey) &&
        same_no_case(F_Arabic_Items[i], atext) && same_no_case(F_Latin_Items[i], ltext))
      return F_Num;
  // A limit of 0 means none. A refused item, duplicate or over the limit, returns the unchanged
  // count, so a caller can tell only by comparing it with the count before.
  if (f_max_lines > 0 && F_Num >= f_max_lines) return F_Num;
  ++F_Num;
  // `Put_Item` writes by index without a check, so the lists must have grown first.
  Size_Lists();
  // `Item` takes the texts before the keys, the reverse of this method's parameters. The widget is
  // not touched; the caller runs `Refresh_Lists` when its last item is in.
  Put_Item(F_Num - 1, {atext, ltext, akey, lkey, "", std::move(obj)});
  return F_Num;
}

int O_PreListBox::Add_element(const std::string& akey, const std::string& lkey, const std::string& atext,
                              const std::string& ltext) {
  // Refreshes after the one item; for many items the raw form with a single refresh at the end
  // saves going through all rows each time.
  const int count = Add_raw_element(akey, lkey, atext, ltext);
  Refresh_Lists();
  return count;
}

int O_PreListBox::Add_raw_Item(const std::string& atext, const std::string& ltext, const std::string& akey,
                               const std::string& lkey, T_Item_Object obj) {
  return Add_raw_element(akey, lkey, atext, ltext, std::move(obj));
}

int O_PreListBox::Add_Item(const std::string& atext, const std::string& ltext, const std::string& akey,
                           const std::string& lkey) {
  const int count = Add_raw_element(akey, lkey, atext, ltext);
  Refresh_Lists();
  return count;
}

// Both keys are empty, so choosing this row stores an empty value. A second call finds the same
// four texts and adds nothing.
int O_PreListBox::Add_raw_empty_element() { return Add_raw_element("", "", Utf8_To_Cp1256("بدون"), "None"); }

void O_PreListBox::Add_elements(TStringList akeys, TStringList lkeys, TStringList atexts, TStringList ltexts) {
  // The first list sets how many items are added; the other three are fitted to it. The parameters
  // are copies, so the caller's lists keep their length.
  const int n = static_cast<int>(akeys.size());
  Set_Lines_Count(lkeys, n);
  Set_Lines_Count(atexts, n);
  Set_Lines_Count(ltexts, n);
  const int first = F_Num;
  F_Num += n;
  Size_Lists();
  for (int i = 0; i < n; ++i) Put_Item(first + i, {atexts[i], ltexts[i], akeys[i], lkeys[i], "", nullptr});
  Refresh_Lists();
}

int O_PreListBox::insert_Item(int index, const std::string& atext, const std::string& ltext, const std::string& akey,
                              const std::string& lkey) {
  // The position may differ from the one asked for, as it is clamped to the list, so `at` is used
  // and returned.
  const int at = Insert_Empty_Item(index);
  Put_Item(at, {atext, ltext, akey, lkey, "", nullptr});
  Refresh_Lists();
  return at;
}

int O_PreListBox::Insert_Empty_Item(int index) {
  // An index past the end appends: 9 in a list of 3 becomes 3, and a negative one becomes 0.
  index = std::clamp(index, 0, F_Num);
  SetItems_Count(F_Num + 1);
  // `F_Num` already counts the new slot. Inserting at 1 into 3 items makes it 4, and
  // `Shift_Down(1, 2, 1)` moves 2 to 3 and then 1 to 2.
  if (index < F_Num - 1) Shift_Down(index, F_Num - 2, 1);
  // After the shift the slot still holds a copy of the item that moved down, so it is blanked.
  Put_Item(index, {});
  return index;
}

void O_PreListBox::Delete_Item(int index) {
  if (!In_Range(index)) return;
  // Closes the gap by moving each later item up one place; lowering the count then drops the last,
  // now doubled, entry. Deleting 1 of 4 copies 2 to 1 and 3 to 2.
  for (int i = index; i < F_Num - 1; ++i) Put_Item(i, Get_Item(i + 1));
  SetItems_Count(F_Num - 1);
  Refresh_Lists();
}

bool O_PreListBox::Delete_Item_by_id(const std::string& key) {
  // All first-language keys are tried before the second-language ones. If the key is the Latin key
  // of item 0 and the Arabic key of item 3, item 3 is deleted.
  int found = -1;
  for (int i = 0; i < F_Num && found < 0; ++i)
    if (same_no_case(F_Buffer_Items[i], key)) found = i;
  for (int i = 0; i < F_Num && found < 0; ++i)
    if (same_no_case(F_Buffer_Latin_Items[i], key)) found = i;
  if (found < 0) return false;
  Delete_Item(found);
  return true;
}

int O_PreListBox::Get_Value_Index(T_Language language, const std::string& text) const {
  // Both sides are trimmed and upper-cased, so " ab " finds "AB"; the first match wins.
  const std::string wanted = key_form(text);
  for (int i = 0; i < F_Num; ++i)
    if (key_form(Get_Lang_Buffer_Item(language, i)) == wanted) return i;
  return -1;
}

bool O_PreListBox::remove_value(T_Language language, const std::string& text) {
  const int index = Get_Value_Index(language, text);
  if (index < 0) return false;
  Delete_Item(index);
  return true;
}

void O_PreListBox::Shift_Up(int first, int last, int step) {
  // The step is cut so that the block lands at the top at most: first 2 with step 5 moves by 2.
  if (first - step < 0) step = first;
  // Goes upwards through the list so that each item is read before another is written over it; the
  // reverse order would repeat one item.
  for (int i = first; i <= last; ++i)
    if (In_Range(i) && In_Range(i - step)) Put_Item(i - step, Get_Item(i));
  Refresh_Lists();
}

void O_PreListBox::Shift_Down(int first, int last, int step) {
  // The step is cut to the room left: with 5 items, last 3 and step 4, it becomes 5 - 3 - 1 = 1.
  // The count never grows here.
  if (F_Num - 1 < last + step) step = F_Num - last - 1;
  // Runs from the end so that no item is overwritten before it has moved. Slots left behind keep
  // their old content until the caller fills them.
  for (int i = last; i >= first; --i)
    if (In_Range(i) && In_Range(i + step)) Put_Item(i + step, Get_Item(i));
  Refresh_Lists();
}

void O_PreListBox::Exchange_Items(int a, int b) {
  if (!In_Range(a) || !In_Range(b)) return;
  // A full copy is needed, because the next line overwrites item `a`.
  const Item first = Get_Item(a);
  Put_Item(a, Get_Item(b));
  Put_Item(b, first);
  if (f_list == nullptr) return;
  const bool arabic = GetLanguage() == ARABIC;
  // Only the two row texts are rewritten, so the selected row number stays where it was.
  for (int i : {a, b})
    if (QListWidgetItem* item = f_list->item(i)) item->setText(To_QString(arabic ? Get_AItem(i) : Get_LItem(i)));
}

void O_PreListBox::Clear_list() {
  F_Num = 0;
  F_Obj_Buffer.clear();
  F_Caption_Id_Items.clear();
  F_Buffer_Items.clear();
  F_Buffer_Latin_Items.clear();
  F_Arabic_Items.clear();
  F_Latin_Items.clear();
  if (f_list != nullptr) {
    // Clearing the widget changes its current row; under the guard that is not taken as a click,
    // and the value buffers keep what they held.
    Refreshing hold(*this);
    f_list->clear();
  }
}

O_PreListBox::Item O_PreListBox::Get_Item(int index) const {
  // Does not check the index, and neither does `Put_Item`: callers make sure that it is below
  // `F_Num` and that the lists are sized. The field order here is the one the braced items
  // elsewhere rely on.
  return {F_Arabic_Items[index], F_Latin_Items[index],      F_Buffer_Items[index],
          F_Buffer_Latin_Items[index], F_Caption_Id_Items[index], F_Obj_Buffer[index]};
}

void O_PreListBox::Put_Item(int index, const Item& item) {
  F_Arabic_Items[index] = item.atext;
  F_Latin_Items[index] = item.ltext;
  F_Buffer_Items[index] = item.akey;
  F_Buffer_Latin_Items[index] = item.lkey;
  F_Caption_Id_Items[index] = item.caption_id;
  F_Obj_Buffer[index] = item.obj;
}

// ---- Refreshing ------------------------------------------------------------------

void O_PreListBox::Size_Lists() {
  // Brings all six lists to the same length; lowering `F_Num` first makes this drop the items at
  // the end.
  Set_Lines_Count(F_Arabic_Items, F_Num);
  Set_Lines_Count(F_Latin_Items, F_Num);
  Set_Lines_Count(F_Buffer_Items, F_Num);
  Set_Lines_Count(F_Buffer_Latin_Items, F_Num);
  Set_Lines_Count(F_Caption_Id_Items, F_Num);
  F_Obj_Buffer.resize(static_cast<std::size_t>(F_Num));
}

void O_PreListBox::Show_Lang_Items() {
  if (f_list == nullptr) return;
  const TStringList& texts = GetLanguage() == Get_First_Language() ? F_Arabic_Items : F_Latin_Items;
  // Removing rows and restoring the current one both emit the row signal, which must not store a
  // value during a mere redraw.
  Refreshing hold(*this);
  // Remembered before rows are removed, because the widget moves its current row by itself when
  // that row goes.
  const int selected = f_list->currentRow();
  // Bounded by both counts, so a text list not yet sized is never read past its end. Extra rows
  // are deleted after `takeItem`, which hands their ownership to the caller.
  const int count = std::min(F_Num, static_cast<int>(texts.size()));
  while (f_list->count() > count) delete f_list->takeItem(f_list->count() - 1);
  for (int i = 0; i < count; ++i) {
    QListWidgetItem* item = f_list->item(i);
    // Existing rows are reused and only missing ones created, so a refresh does not rebuild the
    // widget.
    if (item == nullptr) {
      item = new QListWidgetItem;
      f_list->addItem(item);
    }
    item->setText(To_QString(texts[i]));
    item->setSizeHint(QSize(-1, f_item_height));
  }
  // A row that no longer exists leaves no selection; picking another one is up to the caller, as
  // `SetItems_Count` does.
  f_list->setCurrentRow(selected < count ? selected : -1);
}

void O_PreListBox::Refresh_Lists() {
  if (f_list == nullptr) return;
  Setmulti_selection(f_multi_selection);
  // The order matters: the lists are sized before `Set_Caption_Text` goes through them by index,
  // and the captions are put in before `Show_Lang_Items` copies the texts to the widget.
  Size_Lists();
  Set_Caption_Text();
  Show_Lang_Items();
}

void O_PreListBox::Set_Caption_Text() {
  if (GetUse_Caption_Text(session_id()) == kLogicFalse) return;
  O_Basic_caption_Control::Set_Caption_Text();
  if (f_list == nullptr) return;
  for (int i = 0; i < F_Num; ++i) {
    // An item without a caption id keeps the texts it was given; for the others the result
    // replaces the stored texts.
    if (F_Caption_Id_Items[i].empty()) continue;
    F_Arabic_Items[i] = Get_Caption_AText(F_Caption_Id_Items[i], F_Arabic_Items[i]);
    F_Latin_Items[i] = Get_Caption_LText(F_Caption_Id_Items[i], F_Latin_Items[i]);
  }
}

// ---- Loading -------------------------------------------------------------------

void O_PreListBox::Load_From_Dict() {
  O_Dict* dict = nullptr;
  // Items that the list already has take precedence; the dictionary is asked only for an empty
  // list.
  if (!GetDict_ID().empty() && F_Num == 0)
    dict = Get_Comp_Dict_With_Table(session_id(), GetMaster_Comp_Id(), GetDict_ID());
  if (dict != nullptr && dict->Ctrl_Type == IS_LIST && !dict->Modules_Forms().empty()) {
    TStringList avalues, lvalues, atexts, ltexts;
    Split_Dict_Lang_Items(dict->Modules_Forms(), avalues, lvalues, atexts, ltexts);
    // The four lists may differ in length, and the shortest sets the number of items, so no index
    // runs past an end.
    const std::size_t n = std::min({avalues.size(), lvalues.size(), atexts.size(), ltexts.size()});
    SetItems_Count(0);
    for (std::size_t i = 0; i < n; ++i) Add_raw_Item(atexts[i], ltexts[i], avalues[i], lvalues[i]);
    Refresh_Lists();
  }
  O_Basic_caption_Control::Load_From_Dict();
}

void O_PreListBox::Load_Data(const std::string& filter, const std::string& arabic_fields,
                             const std::string& latin_fields) {
  // The handler runs before the table is looked up, so it is called even when the load then stops
  // for lack of a table.
  if (F_Load_Data_Event) F_Load_Data_Event(this);
  O_Table_Info* table = nullptr;
  std::string dict_filter;
  // A dictionary supplies both the table and a filter of its own; the master table is used only
  // without one.
  if (O_Dict* dict = GetDictionary()) {
    table = dict->Table_Info();
    dict_filter = dict->Dict_Filter("", F_Disable_Prefix);
  } else {
    table = GetMaster_Table_Info();
  }
  // Checked before the list is emptied, so the present items stay when there is no table.
  if (table == nullptr) {
    Debug_Message("Master_table_Info or Dictionary table is not exist to load data for combo  : " + Ctrl_Name());
    return;
  }
  SetItems_Count(0);
  // The "none" row carries the key that the control's format makes of an empty text, so both of
  // its keys have the form of a formatted value.
  const std::string empty_key = GetFormat().Adjust_Format_Text("");
  Add_raw_element(empty_key, empty_key, Utf8_To_Cp1256(" بدون "), " None ");

  std::string condition = filter;
  // A caller's filter F and a dictionary filter D give "F AND D". No parentheses are added, so a
  // filter with OR at its top level has to bring them.
  if (!dict_filter.empty()) condition = condition.empty() ? dict_filter : condition + " AND " + dict_filter;
  const std::unique_ptr<O_Flds> anames = Names_Text2Flds(arabic_fields);
  const std::unique_ptr<O_Flds> lnames = Names_Text2Flds(latin_fields);
  // The first named column of each language gives the item's key; all named columns together give
  // its text.
  const std::string first_arabic = anames->count() > 0 ? anames->Get(0)->Name() : "";
  const std::string first_latin = lnames->count() > 0 ? lnames->Get(0)->Name() : "";
  std::unique_ptr<O_Query> query = Open_Table_Info_Query(session_id(), table, condition, first_arabic);

  const std::vector<Column_Info>& columns = query->FieldDefs();
  // Returns -1 for a column that the query result does not have, and `joined` then leaves that
  // column out.
  auto size_of = [&columns](const std::string& name) {
    for (const Column_Info& column : columns)
      if (same_no_case(column.name, name)) return column.size;
    return -1;
  };
  // Each named column's text padded to (size - its length), then two blanks.
  auto joined = [&](const O_Flds& names) {
    std::string text;
    for (int i = 0; i < names.count(); ++i) {
      const std::string name = names.Get(i)->Name();
      const int size = size_of(name);
      if (size < 0) continue;
      std::string cell = query->AsText(name);
      // With size 10, "abc" gives width 7 and is padded to 7 characters, then gets the two blanks.
      // A cell of 6 gives width 4, so it gets no padding, only the blanks.
      const int width = size - static_cast<int>(cell.size());
      if (width > static_cast<int>(cell.size())) cell.append(static_cast<std::size_t>(width) - cell.size(), ' ');
      text += cell + "  ";
    }
    return text;
  };
  // `joined` reads the query's current record, so it has to be called inside the loop. Records
  // whose keys and texts all repeat an item are passed over by `Add_raw_element`.
  if (query->Active())
    for (query->First(); !query->Eof(); query->Next())
      Add_raw_element(query->AsText(first_arabic), query->AsText(first_latin), joined(*anames), joined(*lnames));
  Refresh_Lists();
  // Row 0 is the "none" row added above, so a fresh load stores its keys as the value and reports
  // a change.
  SetSelected_Item(0);
}

// ---- The control chain -----------------------------------------------------------

void O_PreListBox::Screen2Buffer() {
  const int index = GetSelected_Item();
  // Without a selected row the buffers keep their value; nothing is cleared.
  if (!In_Range(index)) return;
  GetLValue()->SetAsText(F_Buffer_Latin_Items[index]);
  // A single-valued control stores only the Latin key; otherwise each language gets its own key
  // from the same row.
  if (!Single()) GetAValue()->SetAsText(F_Buffer_Items[index]);
}

void O_PreListBox::Buffer2Screen(T_Language L) {
  // Mirrors `Screen2Buffer`: a single value is compared with the Latin keys, a double one with the
  // keys of language `L`.
  const std::string value = Single() ? GetLValue()->AsText() : Get_Buffer(L)->AsText();
  for (int i = 0; i < F_Num; ++i) {
    const std::string key = Single() ? F_Buffer_Latin_Items[i] : Get_Lang_Buffer_Item(L, i);
    // The match is exact, unlike in `Get_Value_Index`: "ab" does not find "AB". Without a match
    // the selection stays as it was.
    if (key == value) {
      // If the row changes, this also runs `List_Click`, so showing a value writes the row's keys
      // back and fires the change.
      SetSelected_Item(i);
      return;
    }
  }
}

void O_PreListBox::SetLanguage(T_Language language) {
  // The base comes first, because `Show_Lang_Items` picks the texts by the language now in force.
  O_Basic_caption_Control::SetLanguage(language);
  Show_Lang_Items();
}

void O_PreListBox::Apply_Defaults() {
  O_Basic_caption_Control::Apply_Defaults();
  if (f_list == nullptr) return;
  const O_Defaults& defaults = Get_Global_Defaults();
  t_font font = Font();
  if (UseDefaults()) Text_To_Font(font, defaults.Edit_Font_astext());
  const double ratio = Screen_Scale_Ratio();
  // A 10-point font at ratio 1.25 gives 12.5, rounded to 13. Qt reports -1 as the point size of a
  // font set in pixels, and such a font is not scaled.
  if (ratio != 1.0 && font.pointSize() > 0) font.setPointSize(static_cast<int>(std::lround(font.pointSize() * ratio)));
  f_list->setFont(font);
  if (!UseDefaults()) return;
  T_Color color = kNoColor;
  switch (GetCtrl_Mode()) {
    case CONTROL_IS_EDITED:
    case CONTROL_IS_PASSWORD:
    case CONTROL_IS_ALWAYS_EDITED:
      color = defaults.Edit_Color();
      break;
    case CONTROL_IS_DISPLAYED:
    case CONTROL_IS_DISPLAYED_NON_STOP:
    case CONTROL_IS_ALWAYS_DISPLAYED:
      color = defaults.Disable_Edit_Color();
      break;
    default:
      // In the remaining modes, hidden among them, the list keeps the colour it has.
      return;
  }
  QPalette palette = f_list->palette();
  palette.setColor(QPalette::Base, To_QColor(color));
  f_list->setPalette(palette);
}

void O_PreListBox::SetCtrl_Mode(T_Control_Mode mode) {
  O_Basic_caption_Control::SetCtrl_Mode(mode);
  if (f_list == nullptr) return;
  // Shown first, so that leaving the hidden mode brings the list back; the hidden case below hides
  // it again.
  f_list->setVisible(true);
  switch (GetCtrl_Mode()) {
    case CONTROL_IS_EDITED:
    case CONTROL_IS_PASSWORD:
      f_list->setEnabled(true);
      break;
    case CONTROL_IS_DISPLAYED:
    case CONTROL_IS_DISPLAYED_NON_STOP:
      f_list->setEnabled(false);
      break;
    case CONTROL_IS_HIDDEN:
      f_list->setVisible(false);
      break;
    default:
      break;
  }
}

void O_PreListBox::On_Defaults_Changed() { Apply_Defaults(); }

// ---- Dragging ------------------------------------------------------------------

int O_PreListBox::Item_At(int x, int y) const {
  if (f_list == nullptr) return -1;
  // `itemAt` takes viewport coordinates, so the first visible row is found correctly in a scrolled
  // list. Below the last row there is no item and the result is -1.
  QListWidgetItem* item = f_list->itemAt(x, y);
  return item != nullptr ? f_list->row(item) : -1;
}

void O_PreListBox::Drag_Begin(Qt::MouseButton button, T_Shift_State shift, int x, int y) {
  (void)shift;
  if (button != Qt::LeftButton || drag_begin_accept() == kLogicFalse || f_list == nullptr) return;
  const std::string session = session_id();
  const int selected = GetSelected_Item();
  // The mode, point and text are stored before the platform drag starts, because `Drag_Drop` reads
  // them: the point gives the start row within the same list, the text is the key to look for in
  // another.
  Set_Drag_Mode_On(session);
  Set_Drag_Drop_Point(session, {x, y});
  Set_Drag_Drop_Text(session, In_Range(selected) ? (GetLanguage() == ARABIC ? F_Buffer_Items[selected]
                                                                             : F_Buffer_Latin_Items[selected])
                                                 : "");
  Start_Platform_Drag(f_list, Get_Drag_Drop_Text(session));
}

void O_PreListBox::Drag_Drop(QObject* sender, QObject* source, int x, int y) {
  const std::string session = session_id();
  if (drag_over_accept() == kLogicFalse || !Is_Drag_Mode_On(session)) return;
  if (f_drag_before_event) {
    int err = 0;
    f_drag_before_event(this, source, err);
  }
  const int target = Item_At(x, y);
  const std::string text = Get_Drag_Drop_Text(session);
  if (source == sender) {
    const TPoint start_point = Get_Drag_Drop_Point(session);
    const int start = Item_At(start_point.X, start_point.Y);
    // Within one list the two rows swap places: dropping row 0 on row 3 leaves rows 1 and 2 where
    // they are. A drop on empty space or on the start row does nothing.
    if (start >= 0 && target >= 0 && start != target) {
      Exchange_Items(start, target);
      if (f_drag_after_event) f_drag_after_event(this, source);
    }
  } else if (auto* other = source != nullptr ? dynamic_cast<O_PreListBox*>(source->parent()) : nullptr;
             other != nullptr && source == other->ListBox()) {
    // The source is the inner widget of another list box, found through its parent. A key already
    // present here is not added again, and the after-event does not fire for it.
    if (Get_Value_Index(GetLanguage(), text) < 0) {
      // Looked up in the other box's own language, which may differ from this one's.
      const int from = other->Get_Value_Index(other->GetLanguage(), text);
      if (from >= 0) {
        // Dropped on a row, the item goes in before it; dropped on empty space, it is appended. It
        // is a copy of texts and keys, so the other list keeps its item.
        if (target >= 0)
          insert_Item(target, other->Get_AItem(from), other->Get_LItem(from), other->Get_Buffer_Item(from),
                      other->Get_Buffer_Latin_Item(from));
        else
          Add_element(other->Get_Buffer_Item(from), other->Get_Buffer_Latin_Item(from), other->Get_AItem(from),
                      other->Get_LItem(from));
      }
      if (f_drag_after_event) f_drag_after_event(this, source);
    }
  } else if (const int index = Get_Value_Index(GetLanguage(), text); index >= 0) {
    // A drop from any other kind of control adds nothing; it selects the item whose key equals the
    // dragged text.
    SetSelected_Item(index);
    if (f_drag_after_event) f_drag_after_event(this, source);
  }
  // Each branch above comes through here, so a drop that was let in ends the drag mode even when
  // it changed nothing.
  Set_Drag_Mode_Off(session);
}

}  // namespace vdo

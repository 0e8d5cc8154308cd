// The check list box: five parallel item lists, the inner QListWidget with
// its check marks, the field-list transfer, value exchange and loading.
#include "controls/edits/check_list_box.h"

#include <QListWidget>
#include <algorithm>
#include <cmath>

#include "controls/base/published.h"
#include "controls/base/qt_text.h"
#include "controls/paint/colors.h"
#include "controls/paint/fonts.h"
#include "controls/paint/screen_metrics.h"
#include "core/codec.h"
#include "core/column.h"
#include "core/field_list.h"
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

namespace vdo {
namespace {

// Trimmed of blanks, tabs, CR and LF, upper-cased.
std::string key_form(const std::string& text) { return Upper_Text(Trim_Text(text)); }

// Matches column names whatever their case.
bool same_no_case(const std::string& a, const std::string& b) { return compare_no_case(a, b) == 0; }

}  // namespace

O_check_ListBox::O_check_ListBox(QWidget* parent) : O_Basic_caption_Control(parent), f_list(new QListWidget(this)) {
  Init_Ctrl_Type();
  SetCaption_Width(0);
  SetData_Type(IS_TEXT);
  f_list->setUniformItemSizes(true);
  // The selected row and the check marks are separate: one row carries the control's value, while
  // several rows can be checked.
  f_list->setSelectionMode(QAbstractItemView::SingleSelection);
  resize(150, 100);
  f_list->setGeometry(0, 0, 150, 100);
  SetEdit_Width(150);
  SetEdit_Ctrl(f_list);
  setFocusProxy(f_list);
  // Row changes by mouse or keyboard arrive here. Code that moves the row itself holds
  // f_refreshing, so that rebuilding the list does not pass for a user's choice.
  QObject::connect(f_list, &QListWidget::currentRowChanged, f_list, [this] {
    if (!f_refreshing) List_Click();
  });
  // A screen's double-click handler belongs to the inner list.
  QObject::connect(f_list, &QListWidget::itemDoubleClicked, f_list, [this] {
    if (F_OnDblClick) F_OnDblClick(this);
  });
}

O_check_ListBox::~O_check_ListBox() = default;

const O_Published& O_check_ListBox::Class_Published() {
  static const O_Published table = [] {
    using C = O_check_ListBox;
    O_Published t(&O_Basic_caption_Control::Class_Published());
    t.Integer("List_Width", &C::SetList_Width);
    t.Integer("ItemHeight", &C::SetItemHeight);
    t.Integer("Items_Count", &C::SetItems_Count);
    // The lists arrive after the count, so they are sized already.
    auto list = [&t](const char* name, void (C::*set)(TStringList&)) {
      // The member pointer is captured by value because the stored function outlives this helper;
      // t is used by reference only while the table is being built.
      t.Property(name, [set](O_abs_Control& c, Def_Object& o, std::string_view key) {
        TStringList lines;
        o.text_list(key, lines);
        (static_cast<C&>(c).*set)(lines);
      });
    };
    list("Items_Arabic", &C::SetItems_Arabic);
    list("Items_Latin", &C::SetItems_Latin);
    list("Items_Buffer", &C::SetItems_Buffer);
    list("Caption_Id_Items", &C::SetCaption_Id_Items);
    // Comes after the lists, so that selecting a row finds its key already in place.
    t.Integer("Selected_Item", &C::SetSelected_Item);
    t.Event("OnDblClick", &C::SetOnDblClick);
    return t;
  }();
  return table;
}

int O_check_ListBox::ItemHeight() const { return f_list != nullptr ? f_item_height : 10; }

void O_check_ListBox::SetItemHeight(int height) {
  f_item_height = height;
  // The height is stored per row as a size hint, so existing rows have to be gone over again.
  Show_Lang_Items();
}

void O_check_ListBox::SetList_Width(int width) {
  if (f_list == nullptr) return;
  f_list->resize(width, f_list->height());
  // In a left-to-right control the list sits at the right edge with a one-pixel gap: a control 200
  // wide with a list of 150 puts it at 49. The parameter hides width(), hence this->.
  f_list->move(Direction() != 0 ? this->width() - width - 1 : 1, f_list->y());
}

// ---- Count and selection ------------------------------------------------------

void O_check_ListBox::SetItems_Count(int count) {
  // A negative or unchanged count is ignored, so it causes no refresh and no change event.
  if (count == F_Num || count < 0) return;
  F_Num = count;
  Size_Lists();
  Refresh_Lists();
  if (f_list == nullptr) return;
  if (count == 0)
    SetSelected_Item(-1);
  else if (GetSelected_Item() < 0 || GetSelected_Item() >= count)
    SetSelected_Item(0);
}

// -1 means no current row or no list.
int O_check_ListBox::GetSelected_Item() const { return f_list != nullptr ? f_list->currentRow() : -1; }

// Moves the current row and reports it exactly once. The hold silences the list's own signal, and
// List_Click is then called directly; choosing the row that is already current does nothing.
void O_check_ListBox::SetSelected_Item(int index) {
  if (f_list == nullptr || index == GetSelected_Item()) return;
  {
    Refreshing hold(*this);
    f_list->setCurrentRow(index);
  }
  List_Click();
}

void O_check_ListBox::List_Click() {
  // The key must be in the buffer before the change is reported, as handlers may read the value.
  DoScreen2Buffer();
  Do_Change();
}

// ---- Item access -----------------------------------------------------------------

std::string O_check_ListBox::Get_AItem(int index) const { return In_Range(index) ? F_Arabic_Items[index] : ""; }
// An index out of range reads as empty text.
std::string O_check_ListBox::Get_LItem(int index) const { return In_Range(index) ? F_Latin_Items[index] : ""; }
std::string O_check_ListBox::Get_Buffer_Item(int index) const {
  return In_Range(index) ? F_Buffer_Items[index] : "";
}
// Writing out of range is dropped silently; the list does not grow.
void O_check_ListBox::Set_Buffer_Item(int index, const std::string& v) {
  if (In_Range(index)) F_Buffer_Items[index] = v;
}
// Gives a null object when the index is out of range.
T_Item_Object O_check_ListBox::Get_Buffer(int index) const { return In_Range(index) ? F_Obj_Buffer[index] : nullptr; }
void O_check_ListBox::Set_Buffer(int index, T_Item_Object obj) {
  if (In_Range(index)) F_Obj_Buffer[index] = std::move(obj);
}

// ---- Whole lists -----------------------------------------------------------------

void O_check_ListBox::SetItems_Arabic(TStringList& items) {
  // The caller's own list is fitted to F_Num lines before it is copied, so F_Num must be set
  // beforehand. The rows are redrawn only when these are the texts on show.
  Set_Lines_Count(items, F_Num);
  F_Arabic_Items = items;
  if (GetLanguage() == Get_First_Language()) Show_Lang_Items();
}

void O_check_ListBox::SetItems_Latin(TStringList& items) {
  Set_Lines_Count(items, F_Num);
  F_Latin_Items = items;
  // The Latin texts serve every language other than the first.
  if (GetLanguage() != Get_First_Language()) Show_Lang_Items();
}

void O_check_ListBox::SetItems_Buffer(TStringList& items) {
  // Keys are not displayed, so no redraw follows.
  Set_Lines_Count(items, F_Num);
  F_Buffer_Items = items;
}

void O_check_ListBox::SetCaption_Id_Items(TStringList& items) {
  // The ids take effect at the next Set_Caption_Text, which Refresh_Lists runs.
  Set_Lines_Count(items, F_Num);
  F_Caption_Id_Items = items;
}

void O_check_ListBox::free_obj_list() {
  // Releases the objects but keeps the slots, so item indexes stay valid.
  for (T_Item_Object& obj : F_Obj_Buffer) obj.reset();
}

// ---- Adding and removing -----------------------------------------------------------

int O_check_ListBox::Add_raw_element(const std::string& key, const std::string& atext, const std::string& ltext,
                                     T_Item_Object obj) {
  // Appends to the five lists without touching the inner list, so many items can be added at the
  // cost of one Refresh_Lists at the end. Until that call the new items have no row and cannot
  // hold a check mark.
  ++F_Num;
  Size_Lists();
  F_Buffer_Items[F_Num - 1] = key;
  F_Arabic_Items[F_Num - 1] = atext;
  F_Latin_Items[F_Num - 1] = ltext;
  F_Obj_Buffer[F_Num - 1] = std::move(obj);
  // This is the new count; the index of the added item is one less.
  return F_Num;
}

// Takes the texts before the key, while Add_raw_element takes the key first. All three are
// strings, so the compiler does not catch a mix-up.
int O_check_ListBox::Add_raw_Item(const std::string& atext, const std::string& ltext, const std::string& key,
                                  T_Item_Object obj) {
  return Add_raw_element(key, atext, ltext, std::move(obj));
}

int O_check_ListBox::Add_Item(const std::string& atext, const std::string& ltext, const std::string& key) {
  const int count = Add_raw_element(key, atext, ltext);
  Refresh_Lists();
  return count;
}

// The same as Add_Item, with the key as the first argument.
int O_check_ListBox::Add_element(const std::string& key, const std::string& atext, const std::string& ltext) {
  const int count = Add_raw_element(key, atext, ltext);
  Refresh_Lists();
  return count;
}

// The source literal is UTF-8 while item texts are held in cp1256, hence the conversion.
int O_check_ListBox::Add_raw_empty_element() { return Add_raw_element("", Utf8_To_Cp1256("بدون"), "None"); }

int O_check_ListBox::Insert_Empty_Item(int index) {
  // An index past the end appends and a negative one inserts at the front; the clamped place is
  // returned.
  index = std::clamp(index, 0, F_Num);
  // Grows first, because Put_Item needs the last slot and its row to exist.
  SetItems_Count(F_Num + 1);
  // Copies from the end downwards so that no item is overwritten before it has moved. Inserting at
  // 1 among three items moves 2 to 3, then 1 to 2, and leaves 1 free.
  for (int i = F_Num - 1; i > index; --i) Put_Item(i, Get_Item(i - 1));
  // A new item has nothing of the one that was at its place.
  Put_Item(index, {});
  Refresh_Lists();
  return index;
}

int O_check_ListBox::insert_Item(int index, const std::string& atext, const std::string& ltext,
                                 const std::string& key) {
  // The returned place is used instead of index, which may have been clamped.
  const int at = Insert_Empty_Item(index);
  F_Buffer_Items[at] = key;
  F_Arabic_Items[at] = atext;
  F_Latin_Items[at] = ltext;
  // The texts were written after the refresh inside Insert_Empty_Item, so the rows need another
  // one to show them.
  Refresh_Lists();
  return at;
}

void O_check_ListBox::Delete_Item(int index) {
  if (!In_Range(index)) return;
  // Closes the gap upwards: deleting 1 of four items copies 2 to 1 and 3 to 2, and the smaller
  // count then drops the last slot. Check marks travel with their items. If the selected row
  // disappears, SetItems_Count selects row 0 and reports a change.
  for (int i = index; i < F_Num - 1; ++i) Put_Item(i, Get_Item(i + 1));
  SetItems_Count(F_Num - 1);
  Refresh_Lists();
}

int O_check_ListBox::Get_Value_Index(T_Language language, const std::string& text) const {
  (void)language;
  // Both sides are trimmed and upper-cased, so " ab " finds "AB". With duplicate keys the lowest
  // index wins.
  const std::string wanted = key_form(text);
  for (int i = 0; i < F_Num; ++i)
    if (key_form(F_Buffer_Items[i]) == wanted) return i;
  return -1;
}

bool O_check_ListBox::remove_value(T_Language language, const std::string& text) {
  const int index = Get_Value_Index(language, text);
  if (index < 0) return false;
  // Only the first matching item goes; duplicates of the key stay.
  Delete_Item(index);
  return true;
}

// Gathers one item from the five lists and its mark from the inner list. It does no range check,
// so callers must pass an index below F_Num.
O_check_ListBox::Item O_check_ListBox::Get_Item(int index) const {
  return {F_Arabic_Items[index], F_Latin_Items[index], F_Buffer_Items[index], F_Caption_Id_Items[index],
          F_Obj_Buffer[index], get_checked(index)};
}

void O_check_ListBox::Put_Item(int index, const Item& item) {
  F_Arabic_Items[index] = item.atext;
  F_Latin_Items[index] = item.ltext;
  F_Buffer_Items[index] = item.key;
  F_Caption_Id_Items[index] = item.caption_id;
  F_Obj_Buffer[index] = item.obj;
  // The mark lives only in the inner list's row; without a row it is lost.
  set_checked(index, item.checked);
}

// ---- Check marks -----------------------------------------------------------------

bool O_check_ListBox::get_checked(int index) const {
  if (f_list == nullptr) return false;
  // Null for an item that was added raw and not yet refreshed, which then counts as unchecked.
  const QListWidgetItem* item = f_list->item(index);
  return item != nullptr && item->checkState() == Qt::Checked;
}

void O_check_ListBox::set_checked(int index, bool checked) {
  if (f_list == nullptr) return;
  if (QListWidgetItem* item = f_list->item(index)) item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void O_check_ListBox::select_all() {
  // Goes by the item count, whereas check_all goes by the rows present; the two differ between a
  // raw add and the next refresh.
  for (int i = 0; i < F_Num; ++i) set_checked(i, true);
}

void O_check_ListBox::deselect_all() {
  for (int i = 0; i < F_Num; ++i) set_checked(i, false);
}

// The inner list's own marks, disabled or partly checked items included.
void O_check_ListBox::check_all() {
  if (f_list == nullptr) return;
  for (int i = 0; i < f_list->count(); ++i) f_list->item(i)->setCheckState(Qt::Checked);
}

void O_check_ListBox::clear_checked() {
  if (f_list == nullptr) return;
  for (int i = 0; i < f_list->count(); ++i) f_list->item(i)->setCheckState(Qt::Unchecked);
}

int O_check_ListBox::select_count() const {
  int count = 0;
  for (int i = 0; i < F_Num; ++i)
    if (get_checked(i)) ++count;
  return count;
}

void O_check_ListBox::fill_flds_from_check_list(O_Flds& flds) const {
  // Old fields go first, so the result holds one logic field per item, named by its key. With keys
  // A and B and only B checked, A is false and B is true.
  flds.clear_data();
  for (int i = 0; i < F_Num; ++i) flds.Add_Logic_Fld(F_Buffer_Items[i], get_checked(i) ? kLogicTrue : kLogicFalse);
}

void O_check_ListBox::fill_check_list_from_flds(const O_Flds& flds) {
  for (int i = 0; i < flds.count(); ++i) {
    const O_Fld* fld = flds.Get(i);
    const int index = Get_Value_Index(GetLanguage(), fld->Name());
    // Fields without a matching item are skipped, and items without a field keep the mark they
    // had, since nothing is cleared beforehand.
    if (index >= 0) set_checked(index, fld->Asboolean());
  }
}

// ---- Refreshing ------------------------------------------------------------------

void O_check_ListBox::Size_Lists() {
  // Brings all five parallel lists to F_Num entries, so that one index is valid in each. Shrinking
  // also releases the objects beyond the new end.
  Set_Lines_Count(F_Buffer_Items, F_Num);
  Set_Lines_Count(F_Latin_Items, F_Num);
  Set_Lines_Count(F_Arabic_Items, F_Num);
  Set_Lines_Count(F_Caption_Id_Items, F_Num);
  F_Obj_Buffer.resize(static_cast<std::size_t>(F_Num));
}

// Brings the rows of the inner list in line with the texts of the current language, reusing rows
// instead of rebuilding them.
void O_check_ListBox::Show_Lang_Items() {
  if (f_list == nullptr) return;
  const TStringList& texts = GetLanguage() == Get_First_Language() ? F_Arabic_Items : F_Latin_Items;
  // Removing rows can move the current row; the hold keeps those moves from being reported as
  // clicks.
  Refreshing hold(*this);
  // Remembered before any row is removed, because the inner list may pick another current row by
  // itself.
  const int selected = f_list->currentRow();
  // The smaller of the two bounds keeps texts[i] valid when the text list is shorter than F_Num.
  const int count = std::min(F_Num, static_cast<int>(texts.size()));
  // Rows stay in place, so each keeps its mark; rows beyond go, new rows
  // come unchecked.
  while (f_list->count() > count) delete f_list->takeItem(f_list->count() - 1);
  for (int i = 0; i < count; ++i) {
    QListWidgetItem* item = f_list->item(i);
    if (item == nullptr) {
      item = new QListWidgetItem;
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
      f_list->addItem(item);
    }
    item->setText(To_QString(texts[i]));
    item->setSizeHint(QSize(-1, f_item_height));
  }
  // Restores the selection, or clears it when its row is gone; choosing a new row is left to the
  // caller.
  f_list->setCurrentRow(selected < count ? selected : -1);
}

void O_check_ListBox::Refresh_Lists() {
  if (f_list == nullptr) return;
  // The order matters: captions are looked up by index and need lists of full length, and the rows
  // must be drawn after the captions have replaced the texts.
  Size_Lists();
  Set_Caption_Text();
  Show_Lang_Items();
}

void O_check_ListBox::Set_Caption_Text() {
  // When the session does not use caption texts, the items keep the texts they were given.
  if (GetUse_Caption_Text(session_id()) == kLogicFalse) return;
  O_Basic_caption_Control::Set_Caption_Text();
  if (f_list == nullptr) return;
  for (int i = 0; i < F_Num; ++i) {
    // The result is stored in the item list itself, so the looked-up caption replaces the earlier
    // text there and not just on screen.
    F_Arabic_Items[i] = Get_Caption_AText(F_Caption_Id_Items[i], F_Arabic_Items[i]);
    F_Latin_Items[i] = Get_Caption_LText(F_Caption_Id_Items[i], F_Latin_Items[i]);
  }
}

// ---- Loading ---------------------------------------------------------------------

void O_check_ListBox::Load_From_Dict() {
  O_Dict* dict = nullptr;
  // Items already present take precedence: the dictionary is looked up only for an empty list.
  if (!GetDict_ID().empty() && F_Num == 0)
    dict = Get_Comp_Dict_With_Table(session_id(), GetMaster_Comp_Id(), GetDict_ID());
  if (dict != nullptr && dict->Ctrl_Type == IS_LIST && !dict->Modules_Forms().empty()) {
    TStringList avalues, lvalues, atexts, ltexts;
    Split_Dict_Lang_Items(dict->Modules_Forms(), avalues, lvalues, atexts, ltexts);
    // The shortest of the three lists sets the count, so each item has a key and both texts.
    const std::size_t n = std::min({avalues.size(), atexts.size(), ltexts.size()});
    SetItems_Count(0);
    for (std::size_t i = 0; i < n; ++i) Add_raw_Item(atexts[i], ltexts[i], avalues[i]);
    Refresh_Lists();
  }
  O_Basic_caption_Control::Load_From_Dict();
}

void O_check_ListBox::Load_Data(const std::string& filter, const std::string& arabic_fields,
                                const std::string& latin_fields) {
  // The handler runs before the table is chosen, so what it changes on the control can still
  // affect the load.
  if (F_Load_Data_Event) F_Load_Data_Event(this);
  O_Table_Info* table = nullptr;
  std::string dict_filter;
  // A dictionary takes precedence over the master table and also contributes its own filter.
  if (O_Dict* dict = GetDictionary()) {
    table = dict->Table_Info();
    dict_filter = dict->Dict_Filter("", F_Disable_Prefix);
  } else {
    table = GetMaster_Table_Info();
  }
  // Without a table the method stops before clearing, so the present items stay.
  if (table == nullptr) {
    Debug_Message("Master_table_Info or Dictionary table is not exist to load data for combo  : " + Ctrl_Name());
    return;
  }
  SetItems_Count(0);
  // Row 0 is the "none" choice; its key is the empty text passed through the control's format.
  Add_raw_element(GetFormat().Adjust_Format_Text(""), Utf8_To_Cp1256(" بدون "), " None ");

  std::string condition = filter;
  if (!dict_filter.empty()) condition = condition.empty() ? dict_filter : condition + " AND " + dict_filter;
  const std::unique_ptr<O_Flds> anames = Names_Text2Flds(arabic_fields);
  const std::unique_ptr<O_Flds> lnames = Names_Text2Flds(latin_fields);
  // The first Arabic field also supplies each row's key. With no fields named it stays empty.
  const std::string first_arabic = anames->count() > 0 ? anames->Get(0)->Name() : "";
  std::unique_ptr<O_Query> query = Open_Table_Info_Query(session_id(), table, condition, first_arabic);

  const std::vector<Column_Info>& columns = query->FieldDefs();
  // Gives the column's size, or -1 for a name the query does not have, which the code below uses
  // as a test for existence.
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
      // Names that the query does not have add nothing to the text.
      if (size < 0) continue;
      std::string cell = query->AsText(name);
      // For a size of 20 and a text of 5, width is 15 and ten blanks are added, making 15. A text
      // of 12 leaves width at 8, which is not above 12, so it is not padded.
      const int width = size - static_cast<int>(cell.size());
      if (width > static_cast<int>(cell.size())) cell.append(static_cast<std::size_t>(width) - cell.size(), ' ');
      text += cell + "  ";
    }
    return text;
  };
  // Worked out once before the loop; without the column, each row gets an empty key.
  const bool has_key = size_of(first_arabic) >= 0;
  // If the query did not open, the list holds just the "none" row.
  if (query->Active())
    for (query->First(); !query->Eof(); query->Next())
      Add_raw_element(has_key ? query->AsText(first_arabic) : "", joined(*anames), joined(*lnames));
  Refresh_Lists();
  // Selects the "none" row once the rows exist; before the refresh there would be no row to
  // select.
  SetSelected_Item(0);
}

// ---- The control chain -----------------------------------------------------------

void O_check_ListBox::SetTransparent(bool value) {
  (void)value;
  // The argument is ignored: the control stays opaque whatever is asked for.
  O_Basic_caption_Control::SetTransparent(false);
}

void O_check_ListBox::Screen2Buffer() {
  const int index = GetSelected_Item();
  // With nothing selected the buffer keeps its old value. Check marks play no part in the value;
  // they are exchanged through the field-list methods.
  if (!In_Range(index)) return;
  GetAValue()->SetAsText(F_Buffer_Items[index]);
}

void O_check_ListBox::Buffer2Screen(T_Language L) {
  (void)L;
  // The comparison is exact, unlike Get_Value_Index, so case and blanks count. A value that
  // matches no key leaves the selection where it was.
  const std::string value = AsText();
  for (int i = 0; i < F_Num; ++i)
    if (F_Buffer_Items[i] == value) {
      // If the row changes, this also runs List_Click, so showing a value on screen can report a
      // change.
      SetSelected_Item(i);
      return;
    }
}

void O_check_ListBox::SetLanguage(T_Language language) {
  O_Basic_caption_Control::SetLanguage(language);
  if (f_list == nullptr) return;
  // Taken before the rows are rewritten and put back under a hold, so a language switch does not
  // count as a choice.
  const int selected = GetSelected_Item();
  Show_Lang_Items();
  Refreshing hold(*this);
  f_list->setCurrentRow(selected);
}

void O_check_ListBox::Init_Data() {
  O_Basic_caption_Control::Init_Data();
  // Skipped for an empty list, which has no row 0.
  if (F_Num > 0) SetSelected_Item(0);
  deselect_all();
}

void O_check_ListBox::Clear_Data() {
  O_Basic_caption_Control::Clear_Data();
  // Goes back to the first row but, unlike Init_Data, leaves the check marks alone.
  if (F_Num > 0) SetSelected_Item(0);
}

void O_check_ListBox::SetEdit_Color(T_Color color) {
  // Returns early on an unchanged colour, which spares a palette change and a repaint.
  if (f_list == nullptr || color == f_edit_color) return;
  f_edit_color = color;
  QPalette palette = f_list->palette();
  // Base is the palette role that item views paint their background with.
  palette.setColor(QPalette::Base, To_QColor(color));
  f_list->setPalette(palette);
  update();
}

void O_check_ListBox::Apply_Defaults() {
  O_Basic_caption_Control::Apply_Defaults();
  if (f_list == nullptr) return;
  const O_Defaults& defaults = Get_Global_Defaults();
  // The size is worked out afresh from the control's font or the default one, so calling this
  // again does not compound the scaling.
  t_font font = Font();
  if (UseDefaults()) Text_To_Font(font, defaults.Edit_Font_astext());
  const double ratio = Screen_Scale_Ratio();
  if (ratio != 1.0 && font.pointSize() > 0) font.setPointSize(static_cast<int>(std::lround(font.pointSize() * ratio)));
  f_list->setFont(font);
  // The font is applied in either case; the colours below belong to the defaults and must not
  // replace the control's own.
  if (!UseDefaults()) return;
  switch (GetCtrl_Mode()) {
    case CONTROL_IS_EDITED:
    case CONTROL_IS_PASSWORD:
    case CONTROL_IS_ALWAYS_EDITED:
      SetEdit_Color(defaults.Edit_Color());
      break;
    case CONTROL_IS_DISPLAYED:
    case CONTROL_IS_DISPLAYED_NON_STOP:
    case CONTROL_IS_ALWAYS_DISPLAYED:
      SetEdit_Color(defaults.Disable_Edit_Color());
      break;
    default:
      break;
  }
}

void O_check_ListBox::SetCtrl_Mode(T_Control_Mode mode) {
  O_Basic_caption_Control::SetCtrl_Mode(mode);
  if (f_list == nullptr) return;
  // Shown again first, so that leaving the hidden mode needs no case of its own.
  f_list->setVisible(true);
  const bool defaults = UseDefaults();
  // The mode is read back from the control after the base has handled it, not taken from the
  // argument.
  switch (GetCtrl_Mode()) {
    case CONTROL_IS_EDITED:
    case CONTROL_IS_PASSWORD:
      f_list->setEnabled(true);
      if (defaults) SetEdit_Color(Get_Global_Defaults().Edit_Color());
      break;
    case CONTROL_IS_DISPLAYED:
    case CONTROL_IS_DISPLAYED_NON_STOP:
      f_list->setEnabled(false);
      if (defaults) SetEdit_Color(Get_Global_Defaults().Disable_Edit_Color());
      break;
    case CONTROL_IS_HIDDEN:
      f_list->setVisible(false);
      break;
    default:
      break;
  }
}

void O_check_ListBox::On_Defaults_Changed() {
  // A control with its own settings does not follow a change of the defaults.
  if (f_list == nullptr || !UseDefaults()) return;
  const O_Defaults& defaults = Get_Global_Defaults();
  // Only the frame and the colours are renewed here; the font is set in Apply_Defaults.
  f_list->setFrameShadow(defaults.Edit_Ctrl3D() == kLogicTrue ? QFrame::Sunken : QFrame::Plain);
  switch (GetCtrl_Mode()) {
    case CONTROL_IS_EDITED:
    case CONTROL_IS_PASSWORD:
      SetEdit_Color(defaults.Edit_Color());
      break;
    case CONTROL_IS_DISPLAYED:
    case CONTROL_IS_DISPLAYED_NON_STOP:
      SetEdit_Color(defaults.Disable_Edit_Color());
      break;
    default:
      break;
  }
}

}  // namespace vdo

// The combo box: six parallel item lists, the inner QComboBox, value
// exchange, the item-list dictionary, defaults and modes, and loading from
// a table.
#include "controls/edits/combo_box.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

#include "controls/base/published.h"
#include "controls/base/qt_text.h"
#include "controls/paint/colors.h"
#include "controls/paint/fonts.h"
#include "controls/paint/screen_metrics.h"
#include "controls/services/key_table.h"
#include "core/codec.h"
#include "core/column.h"
#include "core/field_list.h"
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

namespace vdo {
namespace {

// Keeps the items in six lists of equal length and mirrors the texts of the current language in an
// inner QComboBox, which alone holds the selected index. A new selection runs `Select_Change`,
// which copies the item's keys to the value buffers and then reports the change; `Buffer2Screen`
// goes the other way and finds the item by its key. While `f_quiet` is above zero the inner
// combo's signals are ignored, so rebuilding the rows does not touch the buffers. Loaders append
// raw items and finish with `Refresh_Lists`, which shows them and selects item 0.
constexpr T_Color kClWindow = static_cast<T_Color>(0x80000005u);

bool same_no_case(const std::string& a, const std::string& b) { return compare_no_case(a, b) == 0; }

// Trimmed of blanks, tabs, CR and LF, upper-cased.
std::string key_form(const std::string& text) { return Upper_Text(Trim_Text(text)); }

// The joined texts of the named columns of the query's row: each value
// padded on the right to its column's size, then two blanks.
std::string joined_texts(O_Query& query, const O_Flds& names) {
  std::string text;
  for (int i = 0; i < names.count(); ++i) {
    const std::string name = names.Get(i)->Name();
    // The column is looked up for its size, and a name the query doesn't have adds nothing. Values
    // that fit columns of sizes 5 and 3 give 5 + 2 + 3 + 2 = 12 characters.
    for (const Column_Info& column : query.FieldDefs())
      if (same_no_case(column.name, name)) {
        text += Pad_Right(query.AsText(name), ' ', column.size) + "  ";
        break;
      }
  }
  return text;
}

std::string first_name(const O_Flds& names) { return names.count() > 0 ? names.Get(0)->Name() : ""; }

}  // namespace

O_PreComboBox::O_PreComboBox(QWidget* parent)
    : O_Basic_caption_Control(parent), f_combo(new QComboBox(this)), f_edit_color(kClWindow) {
  Init_Ctrl_Type();
  F_Single_Value = kLogicFalse;
  SetData_Type(IS_TEXT);
  f_combo->setEditable(false);
  f_combo->setFrame(false);
  f_combo->move(1, 1);
  SetEdit_Ctrl(f_combo);
  setFocusProxy(f_combo);
  // Qt sends `activated` for a user's pick, even when the picked row is already the current one,
  // but not when code sets the index.
  QObject::connect(f_combo, QOverload<int>::of(&QComboBox::activated), f_combo, [this](int) {
    if (f_quiet == 0) Select_Change();
  });
  QObject::connect(f_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), f_combo, [this](int) {
    // Keyboard moves in a closed list change the index without activation.
    if (f_quiet == 0 && !f_combo->view()->isVisible()) Select_Change();
  });
  // Lets `eventFilter` see key presses before the inner combo handles them.
  f_combo->installEventFilter(this);
  const QSize hint = f_combo->sizeHint();
  // The halving comes first and drops a remainder: hint widths of 80 and 81 both give 120. The 2
  // added to the height leaves one pixel above and below the combo, which sits at (1, 1).
  resize(hint.width() / 2 * 3, hint.height() + 2);
  Arrange();
}

O_PreComboBox::~O_PreComboBox() = default;

const O_Published& O_PreComboBox::Class_Published() {
  static const O_Published table = [] {
    using C = O_PreComboBox;
    O_Published t(&O_Basic_caption_Control::Class_Published());
    t.Integer("List_Width", &C::SetList_Width);
    t.Enumeration("Style", &C::SetStyle);
    t.Event("On_Change_Value", &C::SetOn_Change_Value);
    return t;
  }();
  return table;
}

// ---- Counts and selection ----------------------------------------------------

void O_PreComboBox::SetItems_Count(int n) {
  // Tested before the equality check, so a count of 0 clears the lists and the inner combo even
  // when the count is 0 already.
  if (n == 0) {
    clear_Lists();
    return;
  }
  if (n == F_Num || n < 0) return;
  F_Num = n;
  Size_Lists();
  assign_Combo_Items();
  // If the count drops from 5 to 3 while item 4 is selected, `assign_Combo_Items` leaves no
  // selection, and this picks item 0 and writes its keys to the buffers.
  if (f_combo != nullptr && (GetSelected_Item() < 0 || GetSelected_Item() >= n)) SetSelected_Item(0);
}

int O_PreComboBox::GetSelected_Item() const { return f_combo != nullptr ? f_combo->currentIndex() : -1; }

void O_PreComboBox::SetSelected_Item(int v) {
  // An index at or beyond the count is ignored, while a negative one clears the selection.
  if (f_combo == nullptr || v == GetSelected_Item() || v >= F_Num) return;
  // Set quietly because `Select_Change` follows; with the signal let through it would run twice
  // for one change.
  Set_Index_Quietly(v < 0 ? -1 : v);
  Select_Change();
}

void O_PreComboBox::Select_Change() {
  // The buffers are written before the change is reported, so a handler already finds the new
  // value.
  DoScreen2Buffer();
  Do_Change();
}

void O_PreComboBox::Buffer_Lists_Change() { assign_Combo_Items(); }

void O_PreComboBox::Set_Index_Quietly(int index) {
  if (f_combo == nullptr) return;
  // A counter and not a flag: where quiet stretches are nested, signals count again only when the
  // outermost one ends.
  ++f_quiet;
  f_combo->setCurrentIndex(index);
  --f_quiet;
}

bool O_PreComboBox::DroppedDown() const { return f_combo != nullptr && f_combo->view()->isVisible(); }

// ---- Whole lists -------------------------------------------------------------

void O_PreComboBox::SetItems_Arabic(const TStringList& lines) {
  F_Arabic_Items = lines;
  // Fitted to the current count, which a longer list does not raise: five lines with a count of 3
  // keep the first three. Set the count first. The caller's list stays as it was.
  Set_Lines_Count(F_Arabic_Items, F_Num);
  assign_Combo_Items();
}

void O_PreComboBox::SetItems_Latin(const TStringList& lines) {
  F_Latin_Items = lines;
  Set_Lines_Count(F_Latin_Items, F_Num);
  assign_Combo_Items();
}

void O_PreComboBox::SetItems_Buffer_Arabic(const TStringList& lines) {
  F_Buffer_Items = lines;
  Set_Lines_Count(F_Buffer_Items, F_Num);
  Buffer_Lists_Change();
}

void O_PreComboBox::SetItems_Buffer_Latin(const TStringList& lines) {
  F_Buffer_Latin_Items = lines;
  Set_Lines_Count(F_Buffer_Latin_Items, F_Num);
  Buffer_Lists_Change();
}

// Changes no shown text by itself; the ids take effect at the next `Set_Caption_Text`.
void O_PreComboBox::SetCaption_Id_Items(const TStringList& lines) {
  F_Caption_Id_Items = lines;
  Set_Lines_Count(F_Caption_Id_Items, F_Num);
}

std::string O_PreComboBox::buffer_atext(int index) const { return In_Range(index) ? F_Buffer_Items[index] : ""; }
std::string O_PreComboBox::buffer_ltext(int index) const {
  return In_Range(index) ? F_Buffer_Latin_Items[index] : "";
}
std::string O_PreComboBox::items_atext(int index) const { return In_Range(index) ? F_Arabic_Items[index] : ""; }
std::string O_PreComboBox::items_ltext(int index) const { return In_Range(index) ? F_Latin_Items[index] : ""; }
T_Item_Object O_PreComboBox::Obj_Buffer(int index) const { return In_Range(index) ? F_Obj_Buffer[index] : nullptr; }

std::string O_PreComboBox::Lang_Key(T_Language L, int index) const {
  return L == Get_First_Language() ? buffer_atext(index) : buffer_ltext(index);
}

// ---- Adding and removing -------------------------------------------------------

int O_PreComboBox::Add_raw_Item(const std::string& akey, const std::string& lkey, const std::string& atext,
                                const std::string& ltext, T_Item_Object obj) {
  // The count grows first and the lists after it, so the slot exists when `Put_Item` writes to it.
  // The result is the new item's index, 0 for the first. The inner combo is not updated, so a
  // series of raw adds has to end with `Refresh_Lists`.
  const int index = F_Num++;
  Size_Lists();
  Put_Item(index, {akey, lkey, atext, ltext, "", std::move(obj)});
  return index;
}

void O_PreComboBox::Add_Item(const std::string& akey, const std::string& lkey, const std::string& atext,
                             const std::string& ltext) {
  Add_raw_Item(akey, lkey, atext, ltext);
  // Rebuilds the rows and goes to item 0 for each item added; for many items, raw adds with one
  // refresh at the end do this work once.
  Refresh_Lists();
}

void O_PreComboBox::Add_item_row(const std::string& key, const std::string& atext, const std::string& ltext) {
  Add_Item(key, key, atext, ltext);
}

int O_PreComboBox::Add_raw_empty_Item() { return Add_raw_Item("", "", Utf8_To_Cp1256("بدون"), "None"); }

void O_PreComboBox::Insert_Item(int index, const std::string& akey, const std::string& lkey,
                                const std::string& atext, const std::string& ltext) {
  // An index below 0 inserts at the front, one beyond the count appends.
  index = std::clamp(index, 0, F_Num);
  const int selected = GetSelected_Item();
  ++F_Num;
  Size_Lists();
  // Runs from the end down, so no item is overwritten before it has been copied: inserting at 1
  // into three items copies 2 to 3, then 1 to 2.
  for (int i = F_Num - 1; i > index; --i) Put_Item(i, Get_Item(i - 1));
  Put_Item(index, {akey, lkey, atext, ltext, "", nullptr});
  Refresh_Lists();
  SetSelected_Item(selected < 0 ? 0 : selected);
}

void O_PreComboBox::Delete_Item(int index) {
  if (!In_Range(index)) return;
  // Runs upward for the same reason as the downward loop in `Insert_Item`. The last slot is then a
  // duplicate, which `Size_Lists` cuts off.
  for (int i = index; i < F_Num - 1; ++i) Put_Item(i, Get_Item(i + 1));
  --F_Num;
  Size_Lists();
  // Goes to item 0. If no item is left, nothing is selected and the buffers keep their values.
  Refresh_Lists();
}

void O_PreComboBox::Delete_By_Refrence(const std::string& ref) {
  // The first-language keys are searched to the end before the second-language ones, and one item
  // at most is deleted. Case is ignored but blanks count, unlike in `Get_Value_Index`.
  for (const TStringList* keys : {&F_Buffer_Items, &F_Buffer_Latin_Items})
    for (int i = 0; i < F_Num; ++i)
      if (same_no_case((*keys)[i], ref)) {
        Delete_Item(i);
        return;
      }
}

void O_PreComboBox::clear_Lists() {
  F_Num = 0;
  F_Obj_Buffer.clear();
  F_Buffer_Items.clear();
  F_Buffer_Latin_Items.clear();
  F_Arabic_Items.clear();
  F_Latin_Items.clear();
  F_Caption_Id_Items.clear();
  if (f_combo != nullptr) {
    // Without the quiet stretch, emptying the combo would run `Select_Change` and report a change.
    // The value buffers are left as they are.
    ++f_quiet;
    f_combo->clear();
    --f_quiet;
  }
}

void O_PreComboBox::free_obj_list() {
  // Drops the references but keeps the slots, so this list stays as long as the other five.
  for (T_Item_Object& obj : F_Obj_Buffer) obj.reset();
}

// The index is not checked here or in `Put_Item`; callers pass one below the length of the lists.
O_PreComboBox::Item O_PreComboBox::Get_Item(int index) const {
  return {F_Buffer_Items[index], F_Buffer_Latin_Items[index], F_Arabic_Items[index],
          F_Latin_Items[index],  F_Caption_Id_Items[index],   F_Obj_Buffer[index]};
}

void O_PreComboBox::Put_Item(int index, const Item& item) {
  F_Buffer_Items[index] = item.akey;
  F_Buffer_Latin_Items[index] = item.lkey;
  F_Arabic_Items[index] = item.atext;
  F_Latin_Items[index] = item.ltext;
  F_Caption_Id_Items[index] = item.caption_id;
  F_Obj_Buffer[index] = item.obj;
}

// Restores the rule that the six lists are `F_Num` long. It has to run after a change of `F_Num`
// and before the lists are indexed again; new slots come out empty.
void O_PreComboBox::Size_Lists() {
  Set_Lines_Count(F_Buffer_Items, F_Num);
  Set_Lines_Count(F_Buffer_Latin_Items, F_Num);
  Set_Lines_Count(F_Arabic_Items, F_Num);
  Set_Lines_Count(F_Latin_Items, F_Num);
  Set_Lines_Count(F_Caption_Id_Items, F_Num);
  F_Obj_Buffer.resize(static_cast<std::size_t>(F_Num));
}

// ---- Showing -------------------------------------------------------------------

void O_PreComboBox::assign_Combo_Items() {
  if (f_combo == nullptr) return;
  const TStringList& texts = GetLanguage() == Get_First_Language() ? F_Arabic_Items : F_Latin_Items;
  const int selected = f_combo->currentIndex();
  const int count = std::min(F_Num, static_cast<int>(texts.size()));
  ++f_quiet;
  while (f_combo->count() > count) f_combo->removeItem(f_combo->count() - 1);
  // Existing rows are rewritten in place and missing ones added, so the combo is not emptied
  // first.
  for (int i = 0; i < count; ++i) {
    // Shown without the blanks that pad a text to its column's width: in a
    // right-to-left text they stand before the words and push them out of
    // the box.
    const QString text = To_QString(Trim_Right(texts[i]));
    if (i < f_combo->count())
      f_combo->setItemText(i, text);
    else
      f_combo->addItem(text);
  }
  // Qt makes the first row added to an empty combo the current one. Putting -1 back matters:
  // otherwise `Clear_Data` would find item 0 already selected and would not write its keys to the
  // buffers.
  f_combo->setCurrentIndex(selected < count ? selected : -1);
  --f_quiet;
}

void O_PreComboBox::Refresh_Lists() {
  if (f_combo == nullptr) return;
  // The order counts: captions may change the stored texts, the rows are built from those texts,
  // and item 0 can be selected once the rows exist.
  Set_Caption_Text();
  assign_Combo_Items();
  Clear_Data();
}

void O_PreComboBox::Set_Caption_Text() {
  if (GetUse_Caption_Text(session_id()) == kLogicFalse) return;
  O_Basic_caption_Control::Set_Caption_Text();
  for (int i = 0; i < F_Num; ++i) {
    // An item without a caption id keeps its own text. For the others the stored text is
    // overwritten, but not shown until `assign_Combo_Items` runs.
    if (F_Caption_Id_Items[i].empty()) continue;
    F_Arabic_Items[i] = Get_Caption_AText(F_Caption_Id_Items[i], F_Arabic_Items[i]);
    F_Latin_Items[i] = Get_Caption_LText(F_Caption_Id_Items[i], F_Latin_Items[i]);
  }
}

// ---- Finding ---------------------------------------------------------------------

int O_PreComboBox::Get_Value_Index(T_Language L, const std::string& text) const {
  // Both sides are brought to the same form, so " a1 " finds the key "A1". A blank text finds the
  // first item with a blank key, and of equal keys the first one wins.
  const std::string wanted = key_form(text);
  for (int i = 0; i < F_Num; ++i)
    if (key_form(Lang_Key(L, i)) == wanted) return i;
  return -1;
}

std::string O_PreComboBox::text_caption() const {
  return GetLanguage() == Get_First_Language() ? atext_caption() : ltext_caption();
}
// With nothing selected the index is -1, which `items_atext` answers with an empty text.
std::string O_PreComboBox::atext_caption() const { return items_atext(GetSelected_Item()); }
std::string O_PreComboBox::ltext_caption() const { return items_ltext(GetSelected_Item()); }

// ---- Look ------------------------------------------------------------------------

int O_PreComboBox::List_Width() const { return f_combo != nullptr ? f_combo->width() : 80; }

void O_PreComboBox::SetList_Width(int width) {
  if (f_combo == nullptr) return;
  f_combo->resize(width, f_combo->height());
  // Left to right the combo stands at the right edge, one pixel in: a control 200 wide with a list
  // of 120 puts it at 79. Right to left it starts at 1.
  f_combo->move(Direction() != 0 ? this->width() - width - 1 : 1, f_combo->y());
}

void O_PreComboBox::SetStyle(T_ComboBox_Style style) {
  f_style = style;
  if (f_combo == nullptr) return;
  const bool typing = style == csDropDown || style == csSimple;
  // The remaining styles don't differ in the inner combo; the choice is just kept in `f_style`.
  if (f_combo->isEditable() == typing) return;
  ++f_quiet;
  f_combo->setEditable(typing);
  // Qt creates the line edit in `setEditable(true)`, so it can't be reached before that call.
  if (typing) f_combo->lineEdit()->setFrame(false);
  --f_quiet;
}

// ---- The control chain -------------------------------------------------------------

T_Logic O_PreComboBox::GetSingle_Value() {
  // Two languages bound to the same field can hold just one value, so a shared, non-empty field
  // name overrides `F_Single_Value`.
  const std::string arabic = GetFld_Name_Arab();
  if (!arabic.empty() && arabic == GetFld_Name_Latin()) return kLogicTrue;
  return F_Single_Value;
}

std::string O_PreComboBox::GetAsText() {
  return GetSingle_Value() != kLogicFalse ? GetLValue()->AsText() : O_Control::GetAsText();
}

void O_PreComboBox::SetAsText(const std::string& text) {
  if (GetSingle_Value() == kLogicFalse) return O_Control::SetAsText(text);
  GetLValue()->SetAsText(text);
}

void O_PreComboBox::Screen2Buffer() {
  const int index = GetSelected_Item();
  // With nothing selected the buffers keep what they hold.
  if (!In_Range(index)) return;
  if (GetSingle_Value() != kLogicFalse) {
    // A single value is the item's second-language key, written to both buffers so that they
    // agree; the first-language key is not used in this case.
    GetLValue()->SetAsText(F_Buffer_Latin_Items[index]);
    Get_Buffer(ARABIC)->SetAsText(F_Buffer_Latin_Items[index]);
  } else {
    GetLValue()->SetAsText(F_Buffer_Latin_Items[index]);
    Get_Buffer(Get_First_Language())->SetAsText(F_Buffer_Items[index]);
  }
}

void O_PreComboBox::Buffer2Screen(T_Language L) {
  const bool single = GetSingle_Value() != kLogicFalse;
  const std::string value = single ? GetLValue()->AsText() : Get_Buffer(L)->AsText();
  for (int i = 0; i < F_Num; ++i)
    if ((single ? F_Buffer_Latin_Items[i] : Lang_Key(L, i)) == value) {
      // When this moves the selection, `Select_Change` runs and fills both buffers from the item,
      // so the other language's key follows the one found here. The match is exact: case and
      // blanks count.
      SetSelected_Item(i);
      return;
    }
  // A value that is no key takes the selected item's key.
  Events_Detached detached(*this);
  // If nothing is selected either, `Screen2Buffer` returns early and the unknown value stays in
  // the buffer.
  Screen2Buffer();
}

void O_PreComboBox::Clear_Data() {
  // Does nothing when item 0 is selected already: no buffer is written and no change is reported.
  if (F_Num > 0) SetSelected_Item(0);
}

void O_PreComboBox::Init_Data() { O_Basic_caption_Control::Init_Data(); }

void O_PreComboBox::Load_From_Dict() {
  O_Dict* dict = nullptr;
  // The entry is looked up only while the list is empty, so items set before are not replaced.
  if (!GetDict_ID().empty() && F_Num == 0)
    dict = Get_Comp_Dict_With_Table(session_id(), GetMaster_Comp_Id(), GetDict_ID());
  if (dict != nullptr && dict->Ctrl_Type == IS_LIST && !dict->Modules_Forms().empty()) {
    TStringList akeys, lkeys, atexts, ltexts;
    Split_Dict_Lang_Items(dict->Modules_Forms(), akeys, lkeys, atexts, ltexts);
    // The shortest of the four lists sets the number of items, so none is read past its end:
    // lengths 4, 4, 3 and 4 give three items.
    const std::size_t n = std::min({akeys.size(), lkeys.size(), atexts.size(), ltexts.size()});
    SetItems_Count(0);
    for (std::size_t i = 0; i < n; ++i) Add_raw_Item(akeys[i], lkeys[i], atexts[i], ltexts[i]);
    Refresh_Lists();
  }
  O_Basic_caption_Control::Load_From_Dict();
}

void O_PreComboBox::SetLanguage(T_Language language) {
  O_Basic_caption_Control::SetLanguage(language);
  if (f_combo == nullptr) return;
  const int selected = f_combo->currentIndex();
  ++f_quiet;
  f_combo->clear();
  --f_quiet;
  assign_Combo_Items();
  // The same item stays selected under its text in the new language. Since the value has not
  // changed, the index is set quietly.
  Set_Index_Quietly(selected);
  Arrange();
}

T_Color O_PreComboBox::Mode_Color() const {
  const O_Defaults& defaults = Get_Global_Defaults();
  switch (GetCtrl_Mode()) {
    case CONTROL_IS_EDITED:
    case CONTROL_IS_PASSWORD:
    case CONTROL_IS_ALWAYS_EDITED:
      return defaults.Edit_Color();
    case CONTROL_IS_DISPLAYED:
    case CONTROL_IS_DISPLAYED_NON_STOP:
    case CONTROL_IS_ALWAYS_DISPLAYED:
      return defaults.Disable_Edit_Color();
    default:
      // Tells `Apply_Defaults` to leave the colour alone, as for the hidden modes.
      return kNoColor;
  }
}

void O_PreComboBox::Apply_Defaults() {
  O_Basic_caption_Control::Apply_Defaults();
  if (f_combo == nullptr) return;
  const O_Defaults& defaults = Get_Global_Defaults();
  t_font font = Font();
  if (UseDefaults()) Text_To_Font(font, defaults.Edit_Font_astext());
  const double ratio = Screen_Scale_Ratio();
  // The size is rounded to whole points: 10 at a ratio of 1.25 is 12.5 and becomes 13. A font set
  // in pixels reports a point size of -1 and is left unscaled.
  if (ratio != 1.0 && font.pointSize() > 0) font.setPointSize(static_cast<int>(std::lround(font.pointSize() * ratio)));
  f_combo->setFont(font);
  if (UseDefaults())
    if (const T_Color color = Mode_Color(); color != kNoColor) SetEdit_Color(color);
  update();
}

void O_PreComboBox::On_Defaults_Changed() {
  if (f_combo == nullptr) return;
  const O_Defaults& defaults = Get_Global_Defaults();
  // The frame follows the defaults only with `UseDefaults`; the colours below are set either way.
  if (UseDefaults()) f_combo->setFrame(defaults.Edit_Ctrl3D() == kLogicTrue);
  switch (GetCtrl_Mode()) {
    case CONTROL_IS_EDITED:
    case CONTROL_IS_PASSWORD:
      SetEdit_Color(defaults.Edit_Color());
      break;
    case CONTROL_IS_DISPLAYED:
    case CONTROL_IS_DISPLAYED_NON_STOP:
      SetEdit_Color(defaults.Disable_Edit_Color());
      break;
    // The always-edited, always-displayed and hidden modes keep their present colour here.
    default:
      break;
  }
}

void O_PreComboBox::SetCtrl_Mode(T_Control_Mode mode) {
  if (mode == GetCtrl_Mode()) return;
  O_Basic_caption_Control::SetCtrl_Mode(mode);
  if (f_combo == nullptr) return;
  const O_Defaults& defaults = Get_Global_Defaults();
  // Shown first, because the control may be coming out of a hidden mode; the hidden cases below
  // switch it off again.
  f_combo->setVisible(true);
  // Reads the mode back from the control after the base call, so the look follows what the base
  // has stored.
  switch (GetCtrl_Mode()) {
    case CONTROL_IS_DISPLAYED:
    case CONTROL_IS_DISPLAYED_NON_STOP:
    case CONTROL_IS_ALWAYS_DISPLAYED:
      f_combo->setEnabled(false);
      SetEdit_Color(defaults.Disable_Edit_Color());
      break;
    case CONTROL_IS_HIDDEN:
    case CONTROL_IS_ALWAYS_HIDDEN:
      f_combo->setVisible(false);
      SetEdit_Color(kClYellow);
      break;
    case CONTROL_IS_EDITED:
    case CONTROL_IS_PASSWORD:
    case CONTROL_IS_ALWAYS_EDITED:
      f_combo->setEnabled(true);
      SetEdit_Color(defaults.Edit_Color());
      break;
    default:
      break;
  }
}

void O_PreComboBox::SetEdit_Color(T_Color color) {
  // `f_edit_color` starts as `kClWindow`, so setting that same colour first leaves the combo's
  // palette as Qt made it.
  if (f_combo == nullptr || color == f_edit_color) return;
  f_edit_color = color;
  QPalette palette = f_combo->palette();
  palette.setColor(QPalette::Base, To_QColor(color));
  // Both roles are set, since a style may paint a closed, non-editable combo with the button
  // colour and not the base colour.
  palette.setColor(QPalette::Button, To_QColor(color));
  f_combo->setPalette(palette);
  update();
}

T_Color O_PreComboBox::GetEdit_Color() { return f_combo != nullptr ? f_edit_color : kNoColor; }

void O_PreComboBox::SetEdit_Width(int width) {
  O_Basic_caption_Control::SetEdit_Width(width);
  Arrange();
}

void O_PreComboBox::SetCaption_Width(int width) {
  O_Basic_caption_Control::SetCaption_Width(width);
  Arrange();
}

void O_PreComboBox::ChangeScale(int m, int d) {
  const int before = width();
  O_Basic_caption_Control::ChangeScale(m, d);
  // Scales here only if the base left the width unchanged, so the control is not scaled twice. The
  // test of `d` also keeps the division below from dividing by zero.
  if (m == d || d == 0 || width() != before) return;
  // With `m` 120 and `d` 96 a width of 100 becomes 125.
  auto scaled = [m, d](int v) { return static_cast<int>(std::lround(static_cast<double>(v) * m / d)); };
  setGeometry(scaled(x()), scaled(y()), scaled(width()), scaled(height()));
}

void O_PreComboBox::resizeEvent(QResizeEvent* event) {
  O_Basic_caption_Control::resizeEvent(event);
  Arrange();
}

bool O_PreComboBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == f_combo && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const int vk = Virtual_Key_Of(*key).key;
    const Qt::KeyboardModifiers mods = key->modifiers();
    const bool alt_or_ctrl = (mods & (Qt::AltModifier | Qt::ControlModifier)) != 0;
    // Up and Down leave a closed list alone when the keys are disabled.
    if (F_Disable_Selected_Keys == kLogicTrue && mods != Qt::AltModifier && !DroppedDown() &&
        (vk == 38 || vk == 40))
      return true;
    // The space bar or any key from "0" up opens the list.
    if (!alt_or_ctrl && (vk == 32 || vk >= 48) && !DroppedDown() && !f_combo->isEditable()) {
      // Returning true consumes the key, so it opens the list without also picking a row that
      // starts with that character.
      f_combo->showPopup();
      return true;
    }
  }
  return O_Basic_caption_Control::eventFilter(watched, event);
}

// ---- O_ComboBox ------------------------------------------------------------------

const O_Published& O_ComboBox::Class_Published() {
  static const O_Published table = [] {
    using C = O_ComboBox;
    O_Published t(&O_PreComboBox::Class_Published());
    t.Integer("Items_Count", &C::SetItems_Count);
    t.Integer("Selected_Item", &C::SetSelected_Item);
    // The setter pointer is copied into the stored function, which outlives this lambda; the table
    // itself is captured by reference, as it is needed only while being built.
    auto list = [&t](const char* name, void (C::*set)(const TStringList&)) {
      t.Property(name, [set](O_abs_Control& c, Def_Object& o, std::string_view key) {
        // Read into a local list, which the setter then cuts to the current count. `Items_Count`
        // therefore has to take effect before the lists, or they would be cut to nothing.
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
    t.Event("Load_Data_Event", &C::SetLoad_Data_Event);
    return t;
  }();
  return table;
}

void O_ComboBox::Load_Data(const std::string& filter, const std::string& arabic_fields,
                           const std::string& latin_fields) {
  // Fired before the dictionary and table are looked up, so it runs even when there is no table to
  // load from.
  if (F_Load_Data_Event) F_Load_Data_Event(this);
  O_Table_Info* table = nullptr;
  std::string dict_filter;
  if (O_Dict* dict = GetDictionary()) {
    table = dict->Table_Info();
    dict_filter = dict->Dict_Filter("", F_Disable_Prefix);
  } else {
    table = GetMaster_Table_Info();
  }
  // Leaves before the list is emptied, so without a table the present items stay.
  if (table == nullptr) return;
  SetItems_Count(0);
  // The empty key is put into the code format, so that it has the same form as an empty code
  // formatted by that format.
  const std::string empty_key = GetFormat().Adjust_Format_Text("");
  Add_raw_Item(empty_key, empty_key, Utf8_To_Cp1256(" بدون "), " None ");

  // Each part in parentheses: an OR in the filter cannot escape the
  // dictionary's filter.
  std::string condition = Is_Empty_Text(filter) ? "" : "(" + filter + ")";
  // "A=1 OR B=2" with a dictionary filter "C=3" gives "(A=1 OR B=2) AND (C=3)". If just one of the
  // two is there, it is used alone.
  if (!dict_filter.empty()) condition = condition.empty() ? dict_filter : condition + " AND (" + dict_filter + ")";
  const std::unique_ptr<O_Flds> anames = Names_Text2Flds(arabic_fields);
  const std::unique_ptr<O_Flds> lnames = Names_Text2Flds(latin_fields);
  std::unique_ptr<O_Query> query = Open_Table_Info_Query(session_id(), table, condition, first_name(*anames));
  // If the query did not open, the list ends up with the empty item alone.
  if (query->Active())
    for (query->First(); !query->Eof(); query->Next())
      Add_raw_Item(query->AsText(first_name(*anames)), query->AsText(first_name(*lnames)),
                   joined_texts(*query, *anames), joined_texts(*query, *lnames));
  // The combo was emptied above, so this moves the selection from none to item 0. That writes the
  // empty key to the buffers and reports a change; a value held before the load is replaced.
  Refresh_Lists();
  SetSelected_Item(0);
}

void O_ComboBox::Load_Data_Form_Master_table() {
  O_Table_Info* table = GetMaster_Table_Info();
  if (table == nullptr) return;
  std::string filter;
  if (auto* main = dynamic_cast<O_CustomControl*>(Main_Control())) {
    // The event runs before the filter is read, so a filter set by its handler is used for this
    // load.
    main->Do_Filter_Event();
    filter = main->Valid_Filter();
  } else {
    Do_Filter_Event();
    filter = Valid_Filter();
  }
  // With a levelled code only the rows marked as detailed are offered. The parentheses keep an OR
  // in the filter from bypassing that condition.
  if (GetFormat().Max_levels() > 1)
    filter = (Is_Empty_Text(filter) ? "" : "(" + filter + ") And ") + std::string(" DETAILED = \"1\" ");
  O_Dict* dict = GetDictionary();
  Fill_Combo_From_Table_Info(*this, table, GetMaster_FldName(), dict != nullptr ? dict->Name_AFld_Name : "",
                             dict != nullptr ? dict->Name_LFld_Name : "", filter);
  const std::string empty_key = GetFormat().Adjust_Format_Text("");
  // Inserted after the fill, because `Fill_Combo_From_Table_Info` starts by clearing the lists.
  Insert_Item(0, empty_key, empty_key, Utf8_To_Cp1256("بدون"), "None");
}

int Fill_Combo_From_Table_Info(O_PreComboBox& combo, const O_Table_Info* table, const std::string& key_field,
                               const std::string& arabic_fields, const std::string& latin_fields,
                               const std::string& condition) {
  // Cleared before the table is tested, so a null table gives an empty combo. The 0 returned then
  // means no error; it is not a number of items.
  combo.clear_Lists();
  if (table == nullptr) return 0;
  const std::unique_ptr<O_Flds> anames = Names_Text2Flds(arabic_fields);
  const std::unique_ptr<O_Flds> lnames = Names_Text2Flds(latin_fields);
  auto texts = [](O_Query& query, const O_Flds& names) {
    std::string text;
    // The values are not padded here, unlike in `joined_texts`: "A" and "B" give "A  B  ". The
    // blanks at the end are trimmed when the row is shown.
    for (int i = 0; i < names.count(); ++i) text += query.AsText(names.Get(i)->Name()) + "  ";
    return text;
  };
  O_Query query;
  const int rc = Open_Select_By_Key_Flds(combo.session_id(), table, nullptr, nullptr, kLogicFalse, condition, &query);
  if (rc == 0 && query.Active())
    for (query.First(); !query.Eof(); query.Next()) {
      const std::string key = query.AsText(key_field);
      // A row has one key field, so its value serves as the key of both languages.
      combo.Add_raw_Item(key, key, texts(query, *anames), texts(query, *lnames));
    }
  // Runs after a failed query as well; the combo is then empty and the caller learns of the
  // failure from the result code.
  combo.Refresh_Lists();
  return rc;
}

}  // namespace vdo

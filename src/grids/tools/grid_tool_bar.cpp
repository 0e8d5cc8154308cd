/*
 * Lays out a grid's tool bar and fills it with standard buttons, built from a table of ids,
 * captions, glyphs and short keys. The base bar keeps an ordered button list that follows Qt's
 * child events, and positions are computed from that list. A new button therefore joins the list
 * by getting the bar as its parent, and is moved afterwards if it needs another place. Changes of
 * visibility, order, language or size lead to a new arrangement. Navigation and search clicks go
 * straight to the grid; the other standard buttons start without a click action.
 */
#include "grids/tools/grid_tool_bar.h"

#include <QChildEvent>
#include <algorithm>

#include "core/codec.h"
#include "core/session_info.h"
#include "core/text.h"
#include "grids/grid/custom_grid.h"
#include "session/captions.h"

namespace vdo {

namespace {

// The standard buttons: id, caption id, the two default hints (UTF-8 here,
// cp1256 in the program), glyph and short key.
struct Standard {
  const char* id;
  const char* caption_id;
  const char* first_hint;
  const char* second_hint;
  const char* res_id;
  const char* short_key;
};

// The values index kStandard, so both must keep the same order.
enum Standard_Index { kClear, kDelRow, kFirst, kPrev, kNext, kLast, kAddCtrls, kExtraData, kSearch };

constexpr Standard kStandard[] = {
    {"SYS_BTN_CLEAR_FORM", "S_CLEAR_FORM_BTN", "مسح بيانات الجدول ", "Clear Grid", "CLEAR_BUTTON", "ALT+C"},
    {"SYS_BTN_DEL_GRID_ROW", "S_GRID_DEL_ROW_BTN", "مسح سطر", "Del. Row", "BTN_DEL_ROW", ""},
    {"SYS_BTN_FIRST", "S_FIRST_BTN", "صفحة لأعلى", "PageUp", "FIRST_BUTTON", "Ctrl+F7"},
    {"SYS_BTN_PREV", "S_PREV_BTN", "سطر لأعلى", "Up Line", "PREV_BUTTON", "F7"},
    {"SYS_BTN_NEXT", "S_NEXT_BTN", "سطر لأسفل", "Down Line", "NEXT_BUTTON", "F6"},
    {"SYS_BTN_LAST", "S_LAST_BTN", "صفحة لأسفل", "PageDown", "LAST_BUTTON", "Ctrl+F6"},
    {"SYS_BTN_ADD_CTRLS", "S_REP_ADD_COL_BTN", "إضافة حقول", "Add Col", "BTN_ADD_CTRL", ""},
    {"SYS_BTN_EXTRA_DATA", "S_EXTRA_DATA_BTN", "البيانات الإضافية", "Additional Data", "ADD_DATA_EDIT", ""},
    {"SYS_BTN_SEARCH", "S_SEARCH_GRID_BTN", "بحث", "Search", "SEARCH", ""},
};

}  // namespace

// ---------------------------------------------------------------------------
// O_Custom_Grid_Bar

O_Custom_Grid_Bar::O_Custom_Grid_Bar(QWidget* parent) : O_Custom_Panel(parent) {
  resize(width(), 22);
  SetBorderEdge(true);
}

// Starts from 4 for the 2 pixels Arrange_Buttons leaves at one end and as many at the other: three
// shown buttons of 36 give 112. isHidden is asked rather than isVisible, so children also count
// while the bar itself is not on screen yet.
int O_Custom_Grid_Bar::ExactWidth() const {
  int w = 4;
  for (QObject* child : children())
    if (auto* widget = qobject_cast<QWidget*>(child); widget != nullptr && !widget->isHidden()) w += widget->width();
  return w;
}

void O_Custom_Grid_Bar::SetAutoWidth(bool value) {
  if (value == F_AutoWidth) return;
  F_AutoWidth = value;
  // Switching the mode off leaves the width as it is until the next SetBounds.
  if (value) resize(ExactWidth(), height());
}

void O_Custom_Grid_Bar::SetBounds(int left, int top, int width, int height) {
  // In automatic width the width passed in is ignored.
  setGeometry(left, top, F_AutoWidth ? ExactWidth() : width, height);
}

int O_Custom_Grid_Bar::GetIndexOf(const O_UserBtn* button) const {
  const auto found = std::find(F_Ctrls_List.begin(), F_Ctrls_List.end(), button);
  return found == F_Ctrls_List.end() ? -1 : static_cast<int>(found - F_Ctrls_List.begin());
}

// The index is the button's place in the finished list, because it is taken out first: moving A to
// 2 in A, B, C, D gives B, C, A, D. An unlisted button or an index outside the list changes
// nothing.
void O_Custom_Grid_Bar::SetIndexOf(O_UserBtn* button, int index) {
  const int at = GetIndexOf(button);
  if (at < 0 || index < 0 || index >= static_cast<int>(F_Ctrls_List.size())) return;
  F_Ctrls_List.erase(F_Ctrls_List.begin() + at);
  F_Ctrls_List.insert(F_Ctrls_List.begin() + index, button);
  Arrange_Buttons();
}

void O_Custom_Grid_Bar::SetControlIndex(O_UserBtn* button, int index) {
  if (GetIndexOf(button) == index) return;
  SetIndexOf(button, index);
}

void O_Custom_Grid_Bar::SetLanguage(T_Language language) {
  O_Custom_Panel::SetLanguage(language);
  for (QObject* child : children())
    if (auto* graphic = dynamic_cast<O_Graphics*>(child)) graphic->SetLanguage(language);
  Arrange_Buttons();
}

// Places the shown buttons one after another in list order, from the left or, for a right-to-left
// bar, from the right. Nothing happens while arranging is disabled or the bar is loading, has no
// parent or has no buttons.
void O_Custom_Grid_Bar::Arrange_Buttons() {
  if (DisableArrange || Is_Loading() || parentWidget() == nullptr || F_Ctrls_List.empty()) return;
  const QRect client = contentsRect();
  const bool ltr = Direction() != 0;
  // QRect's right() is the last pixel inside, so 1 is added to get the edge before the margin of 2
  // is taken off.
  int x = ltr ? client.left() + 2 : client.right() + 1 - 2;
  const int h = client.height() - 4;
  for (O_UserBtn* button : F_Ctrls_List) {
    if (button->isHidden()) continue;
    // Buttons are twice as wide as high: a client height of 22 leaves 18 for the button and makes
    // it 36 wide. Hidden buttons were skipped above and leave no gap.
    const int w = 2 * h;
    if (ltr) {
      button->setGeometry(x, client.top() + 2, w, h);
      x += w;
    } else {
      button->setGeometry(x - w, client.top() + 2, w, h);
      x -= w;
    }
  }
}

void O_Custom_Grid_Bar::childEvent(QChildEvent* event) {
  O_Custom_Panel::childEvent(event);
  if (event->added()) {
    // The cast finds a button only if it is fully built when it gets its parent; during
    // construction in the base class it would not be an O_UserBtn yet. The index test keeps a
    // button from being listed twice.
    if (auto* button = dynamic_cast<O_UserBtn*>(event->child()); button != nullptr && GetIndexOf(button) < 0)
      F_Ctrls_List.push_back(button);
  } else if (event->removed()) {
    // The child may be half destroyed: compare addresses only.
    std::erase_if(F_Ctrls_List, [event](O_UserBtn* b) { return static_cast<QObject*>(b) == event->child(); });
  }
}

void O_Custom_Grid_Bar::resizeEvent(QResizeEvent* event) {
  O_Custom_Panel::resizeEvent(event);
  Arrange_Buttons();
}

// ---------------------------------------------------------------------------
// O_Grid_General_ToolBar

O_Grid_General_ToolBar::O_Grid_General_ToolBar(O_Custom_Grid* grid) : O_Grid_General_ToolBar(grid, false) {
  Build_Buttons();
}

// The unnamed bool only sets this constructor apart from the one above. It adds no buttons, so
// O_Grid_ToolBar can build its own set without getting the navigation buttons twice.
O_Grid_General_ToolBar::O_Grid_General_ToolBar(O_Custom_Grid* grid, bool) : O_Custom_Grid_Bar(grid) {
  SetParent_Grid(grid);
  if (grid != nullptr) setGeometry(0, 0, grid->width(), height());
}

O_UserBtn* O_Grid_General_ToolBar::Get_Button(int index) const {
  return index >= 0 && index < Count() ? Buttons()[index] : nullptr;
}

// Searches the children, hidden ones included, and answers the first with this id.
O_UserBtn* O_Grid_General_ToolBar::Button(const std::string& id) const {
  for (QObject* child : children())
    if (auto* button = dynamic_cast<O_UserBtn*>(child); button != nullptr && button->Btn_Id() == id) return button;
  return nullptr;
}

// An unknown id is passed over, and the answer is 0 in that case too. The new arrangement closes
// the gap.
int O_Grid_General_ToolBar::Hide_Button(const std::string& id) {
  if (O_UserBtn* button = Button(id)) button->SetVisible(false);
  Arrange_Buttons();
  return 0;
}

int O_Grid_General_ToolBar::Show_Button(const std::string& id) {
  if (O_UserBtn* button = Button(id)) button->SetVisible(true);
  Arrange_Buttons();
  return 0;
}

// Each button's id is looked up inside the given text, so one text can name several buttons, such
// as "SYS_BTN_FIRST;SYS_BTN_LAST".
int O_Grid_General_ToolBar::Hide_Buttons(const std::string& ids) {
  for (QObject* child : children())
    if (auto* button = dynamic_cast<O_UserBtn*>(child); button != nullptr && Pos_Text(button->Btn_Id(), ids) > 0)
      button->SetVisible(false);
  Arrange_Buttons();
  return 0;
}

int O_Grid_General_ToolBar::Show_Buttons(const std::string& ids) {
  for (QObject* child : children())
    if (auto* button = dynamic_cast<O_UserBtn*>(child); button != nullptr && Pos_Text(button->Btn_Id(), ids) > 0)
      button->SetVisible(true);
  Arrange_Buttons();
  return 0;
}

int O_Grid_General_ToolBar::Hide_All_Buttons() {
  for (QObject* child : children()) {
    auto* button = dynamic_cast<O_UserBtn*>(child);
    // The language toggle and cancel buttons are left as they are; one that was already hidden is
    // not shown by this.
    if (button == nullptr || button->Btn_Id() == "SYS_BTN_LANGUAGE_TOGGLE" || button->Btn_Id() == "SYS_BTN_CANCEL")
      continue;
    button->SetVisible(false);
  }
  Arrange_Buttons();
  return 0;
}

// Answers the state before the change, so a caller can put it back later; an unknown id also
// answers kLogicFalse. In a read-only session save and delete end up disabled whatever was asked
// for.
T_Logic O_Grid_General_ToolBar::Status_Btn(const std::string& id, T_Logic on_off) {
  O_UserBtn* button = Button(id);
  if (button == nullptr) return kLogicFalse;
  const T_Logic before = button->Enabled() ? kLogicTrue : kLogicFalse;
  bool enable = on_off == kLogicTrue;
  if ((id == "SYS_BTN_SAVE" || id == "SYS_BTN_DELETE") && GetRead_Only(session_id()) == kLogicTrue) enable = false;
  button->SetEnabled(enable);
  return before;
}

void O_Grid_General_ToolBar::Set_Buttons_Status(T_Logic on_off) {
  for (QObject* child : children())
    if (auto* button = dynamic_cast<O_UserBtn*>(child)) button->SetEnabled(on_off == kLogicTrue);
}

// The key and its shift states are joined into one value that must match as a whole, so F7 runs
// the previous-line button and Ctrl+F7 the first one.
bool O_Grid_General_ToolBar::HotKey(int key, T_Shift_State shift) {
  TShortCut wanted = key & 0x1FFF;
  if (shift & kShiftShift) wanted |= kShortCut_Shift;
  if (shift & kShiftCtrl) wanted |= kShortCut_Ctrl;
  if (shift & kShiftAlt) wanted |= kShortCut_Alt;
  for (QObject* child : children()) {
    if (auto* button = dynamic_cast<O_UserBtn*>(child)) {
      // A button that is not visible does not answer to its key.
      if (button->Visible() && button->ShortCut() == wanted) {
        button->Click_Button();
        return true;
      }
    } else if (auto* bar = dynamic_cast<O_Grid_General_ToolBar*>(child)) {
      // A bar nested in this one is searched at its place among the children; the first match ends
      // the search.
      if (bar->HotKey(key, shift)) return true;
    }
  }
  return false;
}

O_UserBtn* O_Grid_General_ToolBar::New_Bar_Button(const std::string& btn_id, const std::string& a_hint,
                                                  const std::string& l_hint, const std::string& res_id,
                                                  const std::string& short_key, T_Btn_Click_Event click) {
  auto* button = new O_UserBtn();
  // The id is set and the button complete before it gets its parent, which is what childEvent
  // relies on. From then on the bar owns it as its Qt parent.
  button->SetBtn_Id(btn_id);
  button->setParent(this);  // registers it at the end of the list
  button->SetLanguage(GetLanguage());
  button->Hint().Assign(a_hint, l_hint);
  if (!res_id.empty()) button->SetResID(res_id);
  if (!short_key.empty()) button->SetShort_Key(short_key);
  if (click) button->SetOnClick(std::move(click));
  // Qt hides a widget when its parent is set, and Arrange_Buttons skips hidden buttons, so showing
  // has to come first.
  button->show();
  Arrange_Buttons();
  return button;
}

// The button is added at the end and then moved. An order outside the list leaves it there.
O_UserBtn* O_Grid_General_ToolBar::Insert_Btn(const std::string& btn_id, const std::string& a_hint,
                                              const std::string& l_hint, const std::string& res_id,
                                              const std::string& short_key, int order, T_Btn_Click_Event click) {
  O_UserBtn* button = New_Bar_Button(btn_id, a_hint, l_hint, res_id, short_key, std::move(click));
  SetControlIndex(button, order);
  return button;
}

O_UserBtn* O_Grid_General_ToolBar::Standard_Button(int which) {
  const Standard& s = kStandard[which];
  std::string first;
  std::string second;
  // The first hint is converted because it is Arabic in UTF-8; the second hints are plain ASCII
  // and read the same in both encodings.
  Get_Caption_Texts(s.caption_id, first, second, Utf8_To_Cp1256(s.first_hint), s.second_hint);
  O_UserBtn* button = New_Bar_Button(s.id, first, second, s.res_id, s.short_key, nullptr);
  O_Custom_Grid* grid = Parent_Grid();
  if (grid == nullptr) return button;
  switch (which) {
    case kFirst:
      // The click keeps a plain pointer to the grid. The bar is created as the grid's child, so Qt
      // destroys the button along with the grid.
      button->SetOnClick([grid](QObject*) { grid->Move_PgUp(); });
      break;
    case kPrev:
      button->SetOnClick([grid](QObject*) { grid->Move_Up(); });
      break;
    case kNext:
      button->SetOnClick([grid](QObject*) { grid->Move_Down(); });
      break;
    case kLast:
      button->SetOnClick([grid](QObject*) { grid->Move_PgDn(); });
      break;
    case kSearch:
      button->SetOnClick([grid](QObject*) { grid->Search_In_Grid(); });
      break;
    default:
      // Clear, delete row and extra data act on the grid's rows, which the
      // grid binds once it has them; add columns is the table-bound grid's.
      break;
  }
  return button;
}

O_UserBtn* O_Grid_General_ToolBar::Add_Clear_Grid_Btn() { return Standard_Button(kClear); }

O_UserBtn* O_Grid_General_ToolBar::Insert_Clear_Grid_Btn(int order) {
  O_UserBtn* button = Standard_Button(kClear);
  SetControlIndex(button, order);
  return button;
}

O_UserBtn* O_Grid_General_ToolBar::Add_Search_Grid_Btn() { return Standard_Button(kSearch); }
O_UserBtn* O_Grid_General_ToolBar::Add_Del_Row_Btn() { return Standard_Button(kDelRow); }
O_UserBtn* O_Grid_General_ToolBar::Add_Add_Ctrls_Btn() { return Standard_Button(kAddCtrls); }
O_UserBtn* O_Grid_General_ToolBar::Add_Extra_Data_Btn() { return Standard_Button(kExtraData); }

void O_Grid_General_ToolBar::Add_Navigation_Buttons() {
  // The order of this list is the order on the bar.
  for (const int which : {kFirst, kPrev, kNext, kLast}) Standard_Button(which);
}

void O_Grid_General_ToolBar::Hide_Navigation_Buttons() {
  for (const char* id : {"SYS_BTN_FIRST", "SYS_BTN_PREV", "SYS_BTN_NEXT", "SYS_BTN_LAST"}) Hide_Button(id);
}

void O_Grid_General_ToolBar::Build_Buttons() { Add_Navigation_Buttons(); }

// ---------------------------------------------------------------------------
// O_Grid_ToolBar

O_Grid_ToolBar::O_Grid_ToolBar(O_Custom_Grid* grid) : O_Grid_General_ToolBar(grid, false) { Build_Buttons(); }

// The order of the calls is the order on the bar.
void O_Grid_ToolBar::Build_Buttons() {
  Add_Clear_Grid_Btn();
  Add_Del_Row_Btn();
  Add_Navigation_Buttons();
  // This button and the next are hidden but keep their places in the list, so Show_Button brings
  // them up between the last navigation button and search.
  Add_Add_Ctrls_Btn()->SetVisible(false);
  Add_Extra_Data_Btn()->SetVisible(false);
  Add_Search_Grid_Btn();
  Arrange_Buttons();
}

}  // namespace vdo

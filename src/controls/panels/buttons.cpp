/*
 * Converts short cuts between text and key codes, and implements buttons that leave drawing and
 * pressing to an inner Qt button filling the control. At most one inner button exists, of the
 * plain or the shaped kind; it holds the shown text, glyph, click handler and enabled state, so
 * swapping kinds carries these over. The caption lives outside it, and the shown text is rebuilt
 * from it when language, width or wrapping changes. A click first passes a handler that can refuse
 * it; form buttons add an entry check and a global event. The closing functions find buttons by id
 * and apply security actions across a form.
 */
#include "controls/panels/buttons.h"

#include <QPainter>
#include <cctype>

#include "controls/base/qt_text.h"
#include "controls/paint/colors.h"
#include "controls/paint/image_convert.h"
#include "controls/paint/image_files.h"
#include "controls/services/entry_checks.h"
#include "controls/services/styles.h"
#include "core/events.h"
#include "core/text.h"
#include "session/defaults.h"

namespace vdo {

// ---------------------------------------------------------------------------
// Short cuts as text

namespace {

struct Named_Key {
  const char* name;
  int key;
};

// Names are upper case, as key_of_name compares them exactly. Where two names share a code the
// first is the one written back: 8 is read from BACK or BKSP but shown as "Back".
constexpr Named_Key kNamed_Keys[] = {
    {"ENTER", 13}, {"ESC", 27},   {"TAB", 9},   {"SPACE", 32}, {"BACK", 8},   {"BKSP", 8},    {"DEL", 46},
    {"INS", 45},   {"HOME", 36},  {"END", 35},  {"PGUP", 33},  {"PGDN", 34},  {"UP", 38},     {"DOWN", 40},
    {"LEFT", 37},  {"RIGHT", 39},
};

// Expects upper-case text and returns 0 for a name it does not know.
int key_of_name(const std::string& name) {
  // A single letter or digit is its own key code. "F" alone ends here as the letter, before the
  // function key test.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) return name[0];
  if (name.size() >= 2 && name[0] == 'F') {
    int n = 0;
    for (std::size_t i = 1; i < name.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
      n = n * 10 + (name[i] - '0');
    }
    // F5 gives 111 + 5 = 116; F0 and F25 are out of range and give 0.
    return n >= 1 && n <= 24 ? 111 + n : 0;
  }
  for (const Named_Key& k : kNamed_Keys)
    if (name == k.name) return k.key;
  return 0;
}

}  // namespace

// Swapping twice restores the text, provided nothing else changed it in between.
std::string Swap_Arrows(std::string text) {
  for (char& c : text) {
    if (c == '<') c = '>';
    else if (c == '>') c = '<';
  }
  return text;
}

TShortCut Text_To_ShortCut(const std::string& text) {
  std::string rest = Upper_Text(Trim_Text(text));
  TShortCut flags = 0;
  // Passes repeat until no prefix matches, so modifiers may come in any order. "Ctrl+Shift+A"
  // loses "CTRL+" in the first pass and "SHIFT+" in the second, leaving "A".
  for (;;) {
    bool found = false;
    for (const auto& [name, flag] : {std::pair{"SHIFT", kShortCut_Shift}, std::pair{"CTRL", kShortCut_Ctrl},
                                     std::pair{"ALT", kShortCut_Alt}}) {
      const std::size_t n = std::string_view(name).size();
      // At least one character must follow the separator, so "CTRL+" is not stripped; it then
      // fails as a key name and the result is 0.
      if (rest.size() > n + 1 && rest.compare(0, n, name) == 0 && (rest[n] == '+' || rest[n] == '-')) {
        flags |= flag;
        rest.erase(0, n + 1);
        found = true;
      }
    }
    if (!found) break;
  }
  const int key = key_of_name(rest);
  // An unknown key discards the modifiers too, so 0 means no short cut at all.
  return key == 0 ? 0 : flags | key;
}

std::string ShortCut_To_Text(TShortCut value) {
  // The low 13 bits are the key; the modifier flags are tested separately below.
  const int key = value & 0x1FFF;
  if (key == 0) return "";
  std::string text;
  if (value & kShortCut_Shift) text += "Shift+";
  if (value & kShortCut_Ctrl) text += "Ctrl+";
  if (value & kShortCut_Alt) text += "Alt+";
  // The reverse of key_of_name: 116 becomes "F5".
  if (key >= 112 && key <= 135) return text + "F" + std::to_string(key - 111);
  for (const Named_Key& k : kNamed_Keys) {
    if (k.key == key) {
      std::string name = k.name;
      // Only the first letter stays a capital, giving "Pgup". Text_To_ShortCut raises the case
      // again, so the result can be read back.
      for (std::size_t i = 1; i < name.size(); ++i) name[i] = static_cast<char>(std::tolower(name[i]));
      return text + name;
    }
  }
  return text + static_cast<char>(key);
}

// ---------------------------------------------------------------------------
// O_custom_btn

O_custom_btn::O_custom_btn(QWidget* parent) : O_Graphics(parent) {
  f_control_type = IS_BUTTON;
  // The size is set before the inner button is made, because adopt copies the control's width and
  // height.
  resize(40, 25);
  make_speed_button();
}

O_custom_btn::~O_custom_btn() = default;

// Null only while neither kind has been made; the make methods drop one kind before creating the
// other.
QAbstractButton* O_custom_btn::inner() const {
  if (f_btn != nullptr) return f_btn.get();
  return f_shape_btn.get();
}

// Brings a new inner button in line with the control. The explicit show matters when the control
// is already visible, since Qt does not show children added later by itself.
void O_custom_btn::adopt(QAbstractButton* button) {
  button->setGeometry(0, 0, width(), height());
  button->setFont(Font());
  button->setToolTip(toolTip());
  button->show();
}

void O_custom_btn::make_speed_button() {
  if (f_btn != nullptr) return;
  // Everything to be kept is read out before the reset below destroys the old button. On the first
  // call there is none, and the new one starts enabled with no text.
  const QAbstractButton* old = inner();
  const bool enabled = old == nullptr || old->isEnabled();
  const QString text = old != nullptr ? old->text() : QString();
  T_Btn_Click_Event click = f_shape_btn != nullptr ? f_shape_btn->OnClick : T_Btn_Click_Event();
  const QImage glyph = Glyph();
  f_shape_btn.reset();
  // The id is handed over as a function, so a name set later is still seen. The control is the Qt
  // parent, but the smart pointer owns the button and deletes it first, which takes it off the
  // parent's child list.
  f_btn = std::make_unique<o_speedbutton>(O_Inner_Btn_Owner{this, [this] { return Btn_Id(); }}, this);
  f_btn->OnClick = std::move(click);
  f_btn->setText(text);
  f_btn->SetGlyph(glyph);
  f_btn->setEnabled(enabled);
  adopt(f_btn.get());
}

// The counterpart of make_speed_button, with the same order: read the old state, destroy, create,
// restore.
void O_custom_btn::make_shape_button() {
  if (f_shape_btn != nullptr) return;
  const QAbstractButton* old = inner();
  const bool enabled = old == nullptr || old->isEnabled();
  const QString text = old != nullptr ? old->text() : QString();
  T_Btn_Click_Event click = f_btn != nullptr ? f_btn->OnClick : T_Btn_Click_Event();
  const QImage glyph = Glyph();
  f_btn.reset();
  f_shape_btn = std::make_unique<o_shape_button>(O_Inner_Btn_Owner{this, [this] { return Btn_Id(); }}, this);
  f_shape_btn->OnClick = std::move(click);
  f_shape_btn->setText(text);
  f_shape_btn->SetGlyph(glyph);
  f_shape_btn->setEnabled(enabled);
  adopt(f_shape_btn.get());
}

void O_custom_btn::Setbutton_type(t_button_type type) {
  // An unchanged type is skipped only if an inner button exists; otherwise one still has to be
  // made.
  if (type == f_button_type && inner() != nullptr) return;
  f_button_type = type;
  if (type == btnormal) {
    make_speed_button();
  } else {
    make_shape_button();
  }
}

void O_custom_btn::SetName(const std::string& name) {
  setObjectName(To_QString(name));
  F_Btn_Id = name;
}

// The control id takes precedence and the object name stands in when it is empty. This upper-case
// name is what o_button passes to the global event.
std::string O_custom_btn::btn_name() const {
  return Upper_Text(Is_Empty_Text(F_ControlID) ? From_QString(objectName()) : F_ControlID);
}

void O_custom_btn::SetResID(const std::string& name) {
  if (name == F_ResID) return;
  // The name is kept even if the bitmap cannot be loaded; the previous glyph then stays, as it
  // does for an empty name.
  F_ResID = name;
  if (!name.empty()) {
    QImage bitmap;
    if (Load_Bitmap_Resource(name, bitmap) == kLogicTrue) {
      // Set on the inner button directly, because the control's own SetGlyph would clear the
      // resource name just stored.
      if (f_btn != nullptr) f_btn->SetGlyph(bitmap);
      if (f_shape_btn != nullptr) f_shape_btn->SetGlyph(bitmap);
    }
  }
  update();
}

QImage O_custom_btn::Glyph() const {
  if (f_btn != nullptr) return f_btn->Glyph();
  if (f_shape_btn != nullptr) return f_shape_btn->Glyph();
  return QImage();
}

void O_custom_btn::SetGlyph(const QImage& glyph) {
  // An image given directly no longer belongs to a resource; clearing the name also lets SetResID
  // load the same resource again.
  F_ResID.clear();
  if (f_btn != nullptr) f_btn->SetGlyph(glyph);
  if (f_shape_btn != nullptr) f_shape_btn->SetGlyph(glyph);
}

TShortCut O_custom_btn::ShortCut() const {
  TShortCut value = F_Key;
  if (F_Shift & kShiftShift) value |= kShortCut_Shift;
  if (F_Shift & kShiftCtrl) value |= kShortCut_Ctrl;
  if (F_Shift & kShiftAlt) value |= kShortCut_Alt;
  return value;
}

// Splits the value into modifier set and bare key; ShortCut joins them again.
void O_custom_btn::SetShortCut(TShortCut value) {
  F_Shift = kShiftNone;
  if (value & kShortCut_Alt) F_Shift |= kShiftAlt;
  if (value & kShortCut_Ctrl) F_Shift |= kShiftCtrl;
  if (value & kShortCut_Shift) F_Shift |= kShiftShift;
  F_Key = value & 0x1FFF;
}

// The text is kept as given, while text that cannot be read sets the short cut to 0.
void O_custom_btn::SetShort_Key(const std::string& text) {
  F_Short_Key = text;
  SetShortCut(Text_To_ShortCut(text));
}

// The handler is stored in the inner button alone, which is why the make methods move it across.
void O_custom_btn::SetOnClick(T_Btn_Click_Event event) {
  if (f_btn != nullptr) f_btn->OnClick = std::move(event);
  else if (f_shape_btn != nullptr) f_shape_btn->OnClick = std::move(event);
}

T_Btn_Click_Event O_custom_btn::OnClick() const {
  if (f_btn != nullptr) return f_btn->OnClick;
  if (f_shape_btn != nullptr) return f_shape_btn->OnClick;
  return {};
}

void O_custom_btn::SetSecurity_Action(T_Security_Action action) {
  F_Security_Action = action;
  // Only saOff touches the enabled state; storing another action later does not enable the button
  // again.
  if (action == saOff) SetEnabled(false);
}

bool O_custom_btn::Enabled() const { return inner() != nullptr && inner()->isEnabled(); }

void O_custom_btn::SetEnabled(bool enabled) {
  if (inner() != nullptr) inner()->setEnabled(enabled);
}

// Tests the hidden flags instead of isVisible, so a button on a form not yet shown still counts as
// visible.
bool O_custom_btn::Visible() const { return inner() != nullptr && !inner()->isHidden() && !isHidden(); }

void O_custom_btn::SetVisible(bool visible) {
  if (inner() != nullptr) inner()->setVisible(visible);
  setVisible(visible);
}

bool O_custom_btn::Down() const { return inner() != nullptr && (inner()->isChecked() || inner()->isDown()); }

void O_custom_btn::SetDown(bool down) {
  if (inner() == nullptr) return;
  // Qt ignores setChecked on a button that is not checkable, so this comes first. Once made
  // checkable, the button stays so after release.
  inner()->setCheckable(down || inner()->isCheckable());
  inner()->setChecked(down);
}

bool O_custom_btn::Flat() const {
  if (f_btn != nullptr) return f_btn->autoRaise();
  return f_shape_btn != nullptr && f_shape_btn->flat;
}

void O_custom_btn::SetFlat(bool flat) {
  if (f_btn != nullptr) f_btn->setAutoRaise(flat);
  if (f_shape_btn != nullptr) f_shape_btn->flat = flat;
}

void O_custom_btn::Setwordwrap(bool value) {
  if (value == f_wordwrap) return;
  f_wordwrap = value;
  Refresh_Btn_Caption();
}

std::string O_custom_btn::btn_caption() const { return inner() != nullptr ? From_QString(inner()->text()) : ""; }

// Changes the shown text only, not Caption(); the next Refresh_Btn_Caption replaces it.
void O_custom_btn::Setbtn_caption(const std::string& text) {
  if (inner() != nullptr) inner()->setText(To_QString(text));
  if (f_btn != nullptr) f_btn->SetGlyph(f_btn->Glyph());
}

std::string O_custom_btn::Ctrl_Caption(T_Language) const { return Caption().Get(Language()); }

void O_custom_btn::Refresh_Btn_Caption() {
  QAbstractButton* button = inner();
  if (button == nullptr || button->parentWidget() == nullptr) return;
  std::string text = Ctrl_Caption(Language());
  if (f_wordwrap) {
    // A one-pixel image serves only to measure text. It takes the button's resolution, in dots per
    // metre, so that point-sized fonts measure as on the button: 96 / 0.0254 + 0.5 is cut to 3780.
    QImage scratch(1, 1, QImage::Format_RGB32);
    scratch.setDotsPerMeterX(static_cast<int>(button->logicalDpiX() / 0.0254 + 0.5));
    scratch.setDotsPerMeterY(static_cast<int>(button->logicalDpiY() / 0.0254 + 0.5));
    QPainter canvas(&scratch);
    canvas.setFont(button->font());
    text = Wrap_Text_To_Width(canvas, text, button->width());
  }
  // The text is taken afresh from the caption on each call, so repeated refreshes do not swap the
  // arrows back.
  if (Fliped()) text = Swap_Arrows(text);
  Setbtn_caption(text);
}

void O_custom_btn::SetLanguage(T_Language language) {
  O_Graphics::SetLanguage(language);
  // The font must be set first, as wrapping measures the caption with the inner button's font.
  After_Set_Language();
  Refresh_Btn_Caption();
}

void O_custom_btn::Caption_Changed() {
  O_Graphics::Caption_Changed();
  Refresh_Btn_Caption();
}

void O_custom_btn::Hint_Changed() {
  O_Graphics::Hint_Changed();
  if (inner() != nullptr) inner()->setToolTip(toolTip());
  update();
}

void O_custom_btn::Language_Changed() {
  O_Graphics::Language_Changed();
  Refresh_Btn_Caption();
}

void O_custom_btn::Mirror_Left() {
  O_Graphics::Mirror_Left();
  QAbstractButton* button = inner();
  if (button == nullptr || button->text().isEmpty()) return;
  // Works on the text now shown, so line breaks made by wrapping are kept.
  Setbtn_caption(Swap_Arrows(btn_caption()));
  button->update();
}

void O_custom_btn::After_Set_Language() {
  QAbstractButton* button = inner();
  if (button == nullptr) return;
  // Later sources win: the control's font, then the global caption font if defaults are used, then
  // the active style's text colour.
  t_font font = Font();
  if (UseDefaults()) Text_To_Font(font, Get_Global_Defaults().Caption_Attributes().Font_astext);
  if (Style_Is_Active()) font.Setcolor(Color_Or_Default(Style_Button_Text_Color(), font.Getcolor()));
  button->setFont(font);
  button->setLayoutDirection(Text_Direction() == 0 ? Qt::RightToLeft : Qt::LeftToRight);
  // A Qt font carries no colour, so the text colour has to go through the palette.
  QPalette palette = button->palette();
  palette.setColor(QPalette::ButtonText, To_QColor(font.Getcolor()));
  button->setPalette(palette);
}

void O_custom_btn::resizeEvent(QResizeEvent* event) {
  O_Graphics::resizeEvent(event);
  QAbstractButton* button = inner();
  if (button == nullptr) return;
  // Compared before the geometry is set, since afterwards the widths are equal. Height plays no
  // part in wrapping, so a change of height alone needs no new caption.
  const bool width_changed = button->width() != width();
  button->setGeometry(0, 0, width(), height());
  if (width_changed) Refresh_Btn_Caption();
}

// Runs an accepted click without asking again: the control's own click, the inner button's, then
// the after handler.
void O_custom_btn::Common_Click(T_Logic ok) {
  O_Graphics::Click();
  if (f_btn != nullptr) f_btn->Click();
  if (f_shape_btn != nullptr) f_shape_btn->Click();
  if (F_After_Click) F_After_Click(ok);
}

void O_custom_btn::Click_Button() {
  T_Logic ok = kLogicTrue;
  if (F_Before_Click) F_Before_Click(ok);
  // The before handler can refuse by changing ok; anything but "1" ends the click with nothing
  // run.
  if (ok != kLogicTrue) return;
  Common_Click(ok);
}

// ---------------------------------------------------------------------------
// o_button

void o_button::Click_Button() {
  // The before handler comes first, then the screen checks the control being edited; a "0" from
  // that check stops the click. Without a screen the check is skipped.
  T_Logic ok = kLogicTrue;
  if (Before_Click()) Before_Click()(ok);
  if (ok != kLogicTrue) return;
  if (O_Entry_Services* screen = Get_Parent_O_Form(this); screen != nullptr) {
    if (screen->Valid_current_Control() == kLogicFalse) return;
  }
  // Tested this late so that a button disabled by the before handler or the entry check does not
  // go on to click.
  if (!Enabled()) return;
  Common_Click(ok);
  int error = 0;
  // Comes last, after the after handler has run.
  Process_Global_Event(btn_name(), this, error);
}

// ---------------------------------------------------------------------------

o_button* Find_Button_By_Id(QObject* component, const std::string& id) {
  // Searches depth first, the component before its children, so the first match in child order
  // wins if ids repeat. Only the button's id is upper-cased here; the id searched for must be
  // already.
  if (component == nullptr) return nullptr;
  if (auto* button = dynamic_cast<o_button*>(component); button != nullptr && Upper_Text(button->Btn_Id()) == id)
    return button;
  for (QObject* child : component->children())
    if (o_button* found = Find_Button_By_Id(child, id)) return found;
  return nullptr;
}

o_button* Find_Form_Button(QWidget* form, const std::string& id) {
  if (form == nullptr) return nullptr;
  // Raised once here, as Find_Button_By_Id requires. The form itself is not tested, only what lies
  // below it.
  const std::string wanted = Upper_Text(id);
  for (QObject* child : form->children())
    if (o_button* found = Find_Button_By_Id(child, wanted)) return found;
  return nullptr;
}

void Apply_Buttons_Security(QWidget* form, const std::map<std::string, T_Security_Action>& actions) {
  if (form == nullptr) return;
  // Covers descendants at every depth, not just direct children.
  for (QObject* child : form->findChildren<QObject*>()) {
    auto* button = dynamic_cast<O_custom_btn*>(child);
    if (button == nullptr) continue;
    // The map's keys must be upper case to match.
    const auto found = actions.find(Upper_Text(button->Btn_Id()));
    if (found != actions.end()) button->SetSecurity_Action(found->second);
    // Runs after the map has been applied: a secured button left without an action, or given saNon
    // by the map, is switched off.
    if (button->Ctrl_Security() == csSecured && button->Security_Action() == saNon) button->SetSecurity_Action(saOff);
  }
}

}  // namespace vdo

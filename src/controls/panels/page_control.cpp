// The bilingual page control (see page_control.h).
#include "controls/panels/page_control.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "controls/base/control.h"
#include "controls/base/control_lists.h"
#include "controls/base/form_base.h"
#include "controls/base/qt_text.h"
#include "controls/paint/backgrounds.h"
#include "controls/paint/colors.h"
#include "controls/services/key_table.h"
#include "controls/services/screen.h"
#include "core/codec.h"
#include "session/defaults.h"
#include "session/sys_params.h"

namespace vdo {

namespace {

// Keeps a tab widget bilingual: two caption lists, one per language, and a hint list for the
// language not shown run parallel to the pages by index. Tab changes flow into the lists through
// `Sync_From_Tabs`, written lists flow back to the tabs through `Captions_Changed`, and
// `SetLanguage` exchanges what is shown; the flags they share block re-entry. Page changes by
// mouse, wheel or key are intercepted and first put to `CanChange`, which validates the focused
// control. Each change of the current page also refreshes the picture widgets lying behind the
// pages.
const char* const kTag_Property = "Tag";
constexpr int kPage_Up = 33;
constexpr int kPage_Down = 34;
// The colour is stored as a dynamic property on the page widget itself, so it stays with its page
// when inserting or removing others shifts the indexes.
const char* const kPage_Color_Property = "Page_Color";

// One hook serves all page controls of the program. As a local static it is built on first use, so
// it can be installed before any page control exists.
O_PageControl::T_Leave_Edit_Hook& Leave_Edit_Hook() {
  static O_PageControl::T_Leave_Edit_Hook hook;
  return hook;
}

const std::string& First_Caption_Prefix() {
  static const std::string text = Utf8_To_Cp1256("عنوان عربي");
  return text;
}

const std::string& Arabic_Hint_Prefix() {
  static const std::string text = Utf8_To_Cp1256("عون عربي");
  return text;
}

// Pads the list with prefix + (count + 1) lines up to `count` lines and
// trims it from its end down to them.
void Pad_Or_Trim(TStringList& list, int count, const std::string& prefix) {
  // A negative count is taken as 0 before the cast, which would otherwise turn it into a huge
  // size. For example, a list of 2 lines with count 4 and prefix "TabSheet" gains "TabSheet3" and
  // "TabSheet4"; with count 1 it keeps only its first line.
  const auto wanted = static_cast<std::size_t>(count < 0 ? 0 : count);
  while (list.size() < wanted) list.push_back(prefix + std::to_string(list.size() + 1));
  if (list.size() > wanted) list.resize(wanted);
}

// The picture behind a page: stretched over the page, following its size.
class O_Page_Picture : public QWidget {
 public:
  // The picture is a child of the page, so Qt deletes it with the page. The tag is how
  // `Page_Picture` finds it again, and mouse events pass through it to the page.
  O_Page_Picture(QWidget* page, const QImage& picture) : QWidget(page), f_picture(picture) {
    setProperty(kTag_Property, kPage_Picture_Tag);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(page->rect());
    page->installEventFilter(this);
  }
  void Set_Picture(const QImage& picture) {
    f_picture = picture;
    update();
  }
  const QImage& Picture() const { return f_picture; }

 protected:
  // Returns false so that the page still receives its own events; the filter only listens for the
  // resize.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    if (f_picture.isNull()) return;
    QPainter painter(this);
    painter.drawImage(rect(), f_picture);
  }

 private:
  QImage f_picture;
};

// Visits the data controls and page controls of a page, looking into plain
// containers (panels made by `create_panels`) but not into controls.
template <typename Visit>
void Visit_Page_Controls(QWidget* parent, Visit&& visit) {
  // Windows such as dialogs parented to the page are skipped, as they are not part of its surface.
  for (QObject* child : parent->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget == nullptr || widget->isWindow()) continue;
    // Page controls are tested first and not entered: the visitor gets them whole and decides what
    // to do with their pages.
    if (auto* pages = dynamic_cast<O_PageControl*>(widget)) {
      visit(widget, pages);
    } else if (dynamic_cast<O_CustomControl*>(widget) != nullptr) {
      // A null second argument tells the visitor that the widget is a data control.
      visit(widget, static_cast<O_PageControl*>(nullptr));
    } else if (dynamic_cast<O_abs_Control*>(widget) == nullptr) {
      // Only widgets outside the control classes are searched deeper, so the inner parts of a
      // compound control are not visited on their own.
      Visit_Page_Controls(widget, visit);
    }
  }
}

}  // namespace

O_PageControl::O_PageControl(QWidget* parent)
    : QTabWidget(parent), F_Lang(Get_First_Language()), F_Color(kClBtnFace) {
  Apply_Direction();
  tabBar()->setAttribute(Qt::WA_Hover);
  // The tab bar receives clicks, wheel turns and keys itself, so the guard has to filter them
  // there before Qt changes the page.
  tabBar()->installEventFilter(this);
  connect(this, &QTabWidget::currentChanged, this, [this](int) { Change(); });
}

O_PageControl::~O_PageControl() = default;

bool O_PageControl::Is_First(T_Language language) const { return language == Get_First_Language(); }

// ---- Language

void O_PageControl::Apply_Direction() {
  setLayoutDirection(Get_Language_Direction(F_Lang) == 0 ? Qt::RightToLeft : Qt::LeftToRight);
}

void O_PageControl::SetLanguage(T_Language language) {
  if (language == F_Lang) {
    // The tabs' order follows the language even when it stays.
    if (!F_Loading) Apply_Direction();
    return;
  }
  F_Lang = language;
  if (F_Loading) return;
  // Mirrors the place inside the parent: with a parent 800 wide, x 10 and width 300 the new x is
  // 490. A second mirroring gives 10 again, so this must run exactly once per switch.
  if (QWidget* parent = parentWidget()) move(parent->width() - x() - width(), y());
  Apply_Direction();
  LANGUAGEChanging = true;
  const TStringList& captions = Is_First(language) ? F_DualCaptions : F_LatinCaptions;
  for (int i = 0; i < count(); ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (at < captions.size()) setTabText(i, To_QString(captions[at]));
    // Hints are exchanged rather than copied, because the list holds only the language not shown.
    // The old tool tip is saved before it is overwritten; captions need no such step, since both
    // languages have full lists.
    if (at < F_DualHints.size()) {
      std::string shown = From_QString(tabToolTip(i));
      setTabToolTip(i, To_QString(F_DualHints[at]));
      F_DualHints[at] = std::move(shown);
    }
  }
  LANGUAGEChanging = false;
}

void O_PageControl::SetParent(QWidget* parent) {
  setParent(parent);
  if (parent == nullptr) return;
  if (o_Abs_form* form = Find_Owner_Abs_Form(this)) {
    const T_Language language = form->GetLanguage();
    if (language != LANG_NONE) SetLanguage(language);
  }
}

// ---- Lists

void O_PageControl::Sync_From_Tabs() {
  // Any update already under way, or loading, owns the lists and tabs for the moment, so nothing
  // is copied back halfway.
  if (F_Loading || CaptionsChanging || LANGUAGEChanging || TABSCHANGING) return;
  // Removing every page leaves the lists as they were.
  if (count() == 0) return;
  TABSCHANGING = true;
  Pad_Or_Trim(F_DualCaptions, count(), First_Caption_Prefix());
  Pad_Or_Trim(F_LatinCaptions, count(), "TabSheet");
  // Both lists get one line per page first, so indexing by tab below stays in range.
  TStringList& shown = Is_First(F_Lang) ? F_DualCaptions : F_LatinCaptions;
  for (int i = 0; i < count(); ++i) {
    // A tab without text does not wipe its caption.
    const std::string text = From_QString(tabText(i));
    if (!text.empty()) shown[static_cast<std::size_t>(i)] = text;
  }
  TABSCHANGING = false;
  Complete_Hints();
  if (QWidget* page = currentWidget()) page->update();
  update();
}

void O_PageControl::Captions_Changed(bool first_language) {
  // While loading, a written list is kept as given, neither padded nor shown.
  if (F_Loading || TABSCHANGING || CaptionsChanging || LANGUAGEChanging) return;
  CaptionsChanging = true;
  TStringList& list = first_language ? F_DualCaptions : F_LatinCaptions;
  Pad_Or_Trim(list, count(), first_language ? First_Caption_Prefix() : std::string("TabSheet"));
  // Writing the hidden language's list changes only the list; its texts reach the tabs at the next
  // language switch.
  const bool shown = first_language ? Is_First(F_Lang) : F_Lang == Get_Second_Language();
  if (shown) {
    for (int i = 0; i < count(); ++i) setTabText(i, To_QString(list[static_cast<std::size_t>(i)]));
  }
  CaptionsChanging = false;
}

void O_PageControl::Complete_Hints() {
  if (LANGUAGEChanging) return;
  // The prefix is in the language opposite to the shown one, because that is the language this
  // list holds.
  Pad_Or_Trim(F_DualHints, count(), Is_First(F_Lang) ? std::string("Hint") : Arabic_Hint_Prefix());
}

void O_PageControl::SetCaptions_A(const TStringList& lines) {
  F_DualCaptions = lines;
  Captions_Changed(true);
}

void O_PageControl::SetCaptions_L(const TStringList& lines) {
  F_LatinCaptions = lines;
  Captions_Changed(false);
}

void O_PageControl::SetDualHints(const TStringList& lines) {
  F_DualHints = lines;
  Complete_Hints();
}

std::string O_PageControl::Get_Captions(int index, T_Language language) const {
  if (index < 0 || index > count() - 1) return {};
  const TStringList& list = Is_First(language) ? F_DualCaptions : F_LatinCaptions;
  const auto at = static_cast<std::size_t>(index);
  return at < list.size() ? list[at] : std::string();
}

void O_PageControl::Set_Captions(int index, T_Language language, const std::string& value) {
  if (index < 0 || index > count() - 1) return;
  const bool first = Is_First(language);
  TStringList& list = first ? F_DualCaptions : F_LatinCaptions;
  const auto at = static_cast<std::size_t>(index);
  // A list can be shorter than the page count, for example when written during loading; such a
  // write is dropped.
  if (at >= list.size()) return;
  list[at] = value;
  Captions_Changed(first);
}

std::string O_PageControl::Get_Hints(int index, T_Language language) const {
  if (index < 0 || index > count() - 1) return {};
  if (language == F_Lang) return From_QString(tabToolTip(index));
  const auto at = static_cast<std::size_t>(index);
  return at < F_DualHints.size() ? F_DualHints[at] : std::string();
}

void O_PageControl::Set_Hints(int index, T_Language language, const std::string& value) {
  if (index < 0 || index > count() - 1) return;
  // The shown language's hint lives in the tab's tool tip, so the list is left alone here. Writing
  // it to the list would overwrite the other language's hint.
  if (language == F_Lang) {
    setTabToolTip(index, To_QString(value));
    return;
  }
  const auto at = static_cast<std::size_t>(index);
  if (at >= F_DualHints.size()) return;
  F_DualHints[at] = value;
  Complete_Hints();
}

void O_PageControl::Set_Tab_Caption(int index, const std::string& text) {
  if (index < 0 || index >= count()) return;
  setTabText(index, To_QString(text));
  Sync_From_Tabs();
}

void O_PageControl::tabInserted(int index) {
  QTabWidget::tabInserted(index);
  Sync_From_Tabs();
}

void O_PageControl::tabRemoved(int index) {
  QTabWidget::tabRemoved(index);
  Sync_From_Tabs();
}

// ---- Colours

void O_PageControl::Setcolor(T_Color color) {
  F_Color = color;
  // Colours set earlier on single pages are replaced too.
  for (int i = 0; i < count(); ++i) set_tabsheet_color(i, color);
  update();
}

T_Color O_PageControl::get_tabsheet_color(int index) const {
  if (index < 0 || index >= count()) return F_Color;
  const QVariant stored = widget(index)->property(kPage_Color_Property);
  return stored.isValid() ? static_cast<T_Color>(stored.toInt()) : F_Color;
}

void O_PageControl::set_tabsheet_color(int index, T_Color color) {
  if (index < 0 || index >= count()) return;
  QWidget* page = widget(index);
  page->setProperty(kPage_Color_Property, static_cast<int>(color));
  // Without this Qt does not fill a plain child widget with its palette's window colour.
  page->setAutoFillBackground(true);
  QPalette palette = page->palette();
  palette.setColor(QPalette::Window, To_QColor(color));
  page->setPalette(palette);
}

// ---- Pages

void O_PageControl::create_panels() {
  for (int i = 0; i < count(); ++i) {
    QWidget* page = widget(i);
    // The children are collected first because reparenting changes the page's child list, which
    // must not happen while it is being walked.
    QList<QWidget*> moved;
    for (QObject* child : page->children()) {
      if (auto* w = qobject_cast<QWidget*>(child); w != nullptr && !w->isWindow()) moved.append(w);
    }
    auto* panel = new QFrame(page);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, To_QColor(F_Color));
    panel->setPalette(palette);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    for (QWidget* w : moved) {
      // `setParent` hides a widget, so its state is put back afterwards. `isHidden` is asked
      // rather than `isVisible`, which is false for every child of a page that is not on screen.
      const bool shown = !w->isHidden();
      w->setParent(panel);
      w->setVisible(shown);
    }
  }
}

void O_PageControl::disable_pages() {
  for (int i = 0; i < count(); ++i) Disable_Page(widget(i));
}

void O_PageControl::Disable_Page(QWidget* page) {
  if (page == nullptr) return;
  Visit_Page_Controls(page, [](QWidget* w, O_PageControl* pages) {
    if (pages != nullptr) {
      pages->disable_pages();
    } else if (auto* control = dynamic_cast<O_Control*>(w); control != nullptr && control->Is_Editable() == kLogicTrue) {
      control->Disable_Org_Ctrl();
    }
  });
}

void O_PageControl::Hide_Page(QWidget* page) {
  const int index = indexOf(page);
  if (index < 0) return;
  // The tab is hidden, not removed: the page keeps its index and still counts, so the caption and
  // hint lists stay aligned.
  setTabVisible(index, false);
  Visit_Page_Controls(page, [](QWidget* w, O_PageControl* pages) {
    if (pages != nullptr) {
      pages->setVisible(false);
    } else if (auto* control = dynamic_cast<O_CustomControl*>(w)) {
      control->Always_Hide_Org_Ctrl();
    }
  });
}

// ---- Moving between pages

void O_PageControl::Set_Page_Leave_Edit_Hook(T_Leave_Edit_Hook hook) { Leave_Edit_Hook() = std::move(hook); }

bool O_PageControl::CanChange() {
  // The window's focus widget is used, so the control validated may lie outside this page control.
  QWidget* focused = window()->focusWidget();
  if (focused == nullptr) return true;
  // Focus is often on an inner editor, in which case the data control around it is the one to
  // validate.
  QWidget* data = dynamic_cast<O_CustomControl*>(focused) != nullptr ? focused : Owner_Data_Control(focused);
  O_Control* control = Self_Or_Owner_Control(data);
  if (control == nullptr) return true;
  // Only an explicit false refuses; any other answer lets the change go on.
  if (control->DoValidate() == kLogicFalse) return false;
  const T_Control_Type type = control->Ctrl_Type();
  // The test covers the enum values from `IS_Custom_GRID` to `IS_QUERY_GRID`, both included, so it
  // depends on their order. The hook runs only after validation has passed, and not at all when
  // none is installed.
  if (type >= IS_Custom_GRID && type <= IS_QUERY_GRID && Leave_Edit_Hook()) Leave_Edit_Hook()(control);
  return true;
}

int O_PageControl::FindNextPage(bool forward, bool check_tab_visible) const {
  const int n = count();
  if (n == 0) return -1;
  int i = currentIndex();
  // With no current page the start is chosen so that the first step lands on page 0 going forward
  // and on the last page going back.
  if (i < 0) i = forward ? n - 1 : 0;
  for (int step = 0; step < n; ++step) {
    // Adding n keeps the backward step from going negative: with 4 pages, from page 0, (0 - 1 + 4)
    // % 4 is 3. The nth step reaches the starting page again, so the current page itself is
    // returned when no other one qualifies.
    i = forward ? (i + 1) % n : (i - 1 + n) % n;
    if (!check_tab_visible || isTabVisible(i)) return i;
  }
  return -1;
}

void O_PageControl::Select_Page(int index) {
  // Tested before `CanChange`, so that nothing is validated when the page would not change anyway.
  if (index < 0 || index == currentIndex()) return;
  if (!CanChange()) return;
  setCurrentIndex(index);
}

void O_PageControl::SelectNextPage(bool forward, bool check_tab_visible) {
  Select_Page(FindNextPage(forward, check_tab_visible));
}

bool O_PageControl::Handle_This_Key(int& key, T_Shift_State shift) {
  if (shift != kShiftNone || (key != kPage_Up && key != kPage_Down)) return false;
  SelectNextPage(key == kPage_Down, true);
  // The key is consumed even when the guard refuses or no other page exists, so nothing further
  // acts on it.
  key = 0;
  return true;
}

bool O_PageControl::KeyDown(int& key, T_Shift_State shift) {
  if (Handle_This_Key(key, shift)) return true;
  if (shift != kShiftNone || (key != key::kLeft && key != key::kRight)) return false;
  SelectNextPage(key == key::kRight, true);
  key = 0;
  return true;
}

void O_PageControl::keyPressEvent(QKeyEvent* event) {
  const T_Virtual_Key pressed = Virtual_Key_Of(*event);
  int key = pressed.key;
  if (KeyDown(key, pressed.shift)) {
    event->accept();
    return;
  }
  // Qt's own page keys (Ctrl+Tab, Ctrl+Page Up/Down) change the page too:
  // through the guard.
  if (event->modifiers().testFlag(Qt::ControlModifier)) {
    const int qt_key = event->key();
    if (qt_key == Qt::Key_Tab || qt_key == Qt::Key_Backtab || qt_key == Qt::Key_PageUp || qt_key == Qt::Key_PageDown) {
      const bool back = qt_key == Qt::Key_Backtab || qt_key == Qt::Key_PageUp ||
                        event->modifiers().testFlag(Qt::ShiftModifier);
      SelectNextPage(!back, true);
      event->accept();
      return;
    }
  }
  QTabWidget::keyPressEvent(event);
}

bool O_PageControl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tabBar()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        const int index = tabBar()->tabAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // True swallows the click, so the tab bar does not select the tab. A click on the current
        // tab or beside the tabs asks for no validation.
        if (index >= 0 && index != currentIndex() && !CanChange()) return true;
        break;
      }
      case QEvent::Wheel:
        if (!CanChange()) return true;
        break;
      case QEvent::KeyPress: {
        auto* key_event = static_cast<QKeyEvent*>(event);
        const T_Virtual_Key pressed = Virtual_Key_Of(*key_event);
        int key = pressed.key;
        // The tab bar would otherwise act on the arrow keys itself, without asking the guard.
        if (KeyDown(key, pressed.shift)) return true;
        break;
      }
      default:
        break;
    }
  }
  return QTabWidget::eventFilter(watched, event);
}

void O_PageControl::Change() { Apply_Background(); }

// ---- Activation, background, scaling

void O_PageControl::Loaded() {
  // Cleared first, so that the steps below and later list changes are no longer suppressed.
  F_Loading = false;
  if (count() == 0) return;
  // A real change of page already applies the background through `Change`; the call below covers
  // the case where page 0 was current from the start.
  if (currentIndex() != 0) setCurrentIndex(0);
  Apply_Background();
}

void O_PageControl::after_activate_form() {
  Apply_Background();
  update();
}

const QImage* O_PageControl::Background_Picture() const {
  auto* self = const_cast<O_PageControl*>(this);
  // On a framework screen its own answer is final: when it has no picture, the shared one is not
  // tried.
  if (Get_Parent_preForm(self) != nullptr) return Get_Form_Background_Bitmap(self);
  const QImage& shared = Background_Bitmap(bgForm);
  return shared.isNull() ? nullptr : &shared;
}

QWidget* O_PageControl::Page_Picture(QWidget* page) {
  if (page == nullptr) return nullptr;
  for (QObject* child : page->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    // A child without the property reads as 0 and so never matches the tag.
    if (w != nullptr && w->property(kTag_Property).toInt() == kPage_Picture_Tag) return w;
  }
  return nullptr;
}

void O_PageControl::Apply_Background() {
  const QImage* picture = Background_Picture();
  // Without a picture the widgets made earlier are left in place.
  if (picture == nullptr || picture->isNull()) return;
  f_background_bitmap = picture;
  for (int i = 0; i < count(); ++i) {
    QWidget* page = widget(i);
    QWidget* shown = Page_Picture(page);
    if (shown == nullptr) {
      shown = new O_Page_Picture(page, *picture);
      // A child made after its page has been shown stays hidden until it is shown itself.
      shown->show();
    } else if (auto* own = dynamic_cast<O_Page_Picture*>(shown); own != nullptr && own->Picture().cacheKey() != picture->cacheKey()) {
      own->Set_Picture(*picture);
    }
    // Repeated each time so that the picture stays below the page's other children.
    shown->lower();
  }
}

// A zero divisor is refused along with the scale that changes nothing. For example, 120 / 96 is
// 1.25, so a width of 301 becomes 376.25 and is rounded to 376.
void O_PageControl::ChangeScale(int m, int d) {
  if (m == d || d == 0) return;
  const double r = static_cast<double>(m) / d;
  auto scaled = [r](int v) { return static_cast<int>(std::lround(v * r)); };
  setGeometry(scaled(x()), scaled(y()), scaled(width()), scaled(height()));
}

}  // namespace vdo

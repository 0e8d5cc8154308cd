// How a screen looks: the language switch of the whole screen with its
// mirroring, the footer labels, the title and the caption of its tab, the
// background picture, scaling to the display, the resize rule, the
// topmost flag and transparency.
//
// Language switch (`Set_Lang`):
//   1. foLanguage on; the focused widget of the screen is noted.
//   2. For a language other than the screen's: the language object takes
//      it; when it really changed, the footer takes it and is laid out
//      again, the window takes the language's Qt layout direction, the
//      window caption and the tab caption follow the title.
//   3. Always: every drawn graphic of the screen, then every framework
//      control, page control and tree (not those of embedded screens)
//      takes the language, then the registry controls of the sub-forms.
//   4. The noted widget gets the focus back; foLanguage off.
// A control mirrors itself inside its parent when its direction changes
// (controls/base/control_base.h), so positions are mirrored once.
//
// Scaling. Screens are designed at 96 pixels per inch; the resolution
// stored at start-up (controls/paint/screen_metrics.h) gives the ratios.
// After loading, a vertical resolution other than 96 scales fonts and
// controls (`ChangeScale`), and the client size becomes the design size
// times the ratios: the size is always computed from the design size, so a
// screen is never scaled twice.
//
// Resize rule (`CanResize`): without frtresize and frtallowmax a change of
// less than 8% of the reference size in both directions is refused.
#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <cmath>

#include "controls/base/pre_control.h"
#include "controls/base/qt_text.h"
#include "controls/paint/backgrounds.h"
#include "controls/paint/image_files.h"
#include "controls/paint/screen_metrics.h"
#include "controls/panels/graphics.h"
#include "controls/panels/labels.h"
#include "controls/panels/page_control.h"
#include "controls/panels/panels.h"
#include "controls/trees/tree_view.h"
#include "core/codec.h"
#include "core/session_info.h"
#include "forms/base/abs_form.h"
#include "forms/base/open_forms.h"
#include "session/captions.h"
#include "session/files.h"
#include "session/sys_params.h"
#include "session/version.h"

namespace vdo {

namespace {

// Every widget below the screen that belongs to it: embedded screens and
// windows of their own are left out with everything below them.
template <typename Visit>
void For_Own_Widgets(QWidget* form, Visit visit) {
  std::vector<QWidget*> stack{form};
  while (!stack.empty()) {
    QWidget* widget = stack.back();
    stack.pop_back();
    if (widget != form) visit(widget);
    const QObjectList& children = widget->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (!(*it)->isWidgetType()) continue;
      auto* child = static_cast<QWidget*>(*it);
      if (child->isWindow() || dynamic_cast<U_Abs_form*>(child) != nullptr) continue;
      stack.push_back(child);
    }
  }
}

constexpr int kFooter_Height = 22;
// The labels keep off the footer's ends: a letter may reach past its
// advance (an Arabic word's first letter at a right-to-left end).
constexpr int kFooter_Margin = 4;

int Scaled(int value, int m, int d) { return Round_Half_Even(static_cast<long double>(value) * m / d); }

}  // namespace

// ---------------------------------------------------------------------------
// Language

void U_Abs_form::Set_Lang(T_Language ALang) {
  Add_Form_State(foLanguage);
  o_Abs_form::Set_Lang(ALang);
  const T_Language before = GetLanguage();
  QPointer<QWidget> focused = QApplication::focusWidget();
  if (focused != nullptr && focused != this && !isAncestorOf(focused)) focused = nullptr;
  if (ALang != before) {
    form_data().Setlanguage(ALang);
    if (GetLanguage() != before) {
      if (f_footer_panel != nullptr) {
        f_footer_panel->SetLanguage(GetLanguage());
        f_footer_panel_label->SetLanguage(GetLanguage());
        f_footer_panel_label2->SetLanguage(GetLanguage());
        Arrange_Footer();
      }
      Title_Changed();
      AdjustSysMenu(GetLanguage(), kLogicFalse);
    }
    setLayoutDirection(right2left() ? Qt::RightToLeft : Qt::LeftToRight);
  }
  const T_Language language = GetLanguage();
  // Drawn graphics first: each mirrors itself inside its parent, and a
  // parent that lays its children out for the direction (a tool bar) then
  // places them once, instead of having its layout mirrored again.
  std::vector<O_Graphics*> graphics;
  For_Own_Widgets(this, [&](QWidget* widget) {
    if (auto* graphic = dynamic_cast<O_Graphics*>(widget)) graphics.push_back(graphic);
  });
  for (O_Graphics* graphic : graphics) graphic->SetLanguage(language);
  For_Own_Widgets(this, [&](QWidget* widget) {
    if (auto* control = dynamic_cast<O_PreControl*>(widget)) control->SetLanguage(language);
    else if (auto* pages = dynamic_cast<O_PageControl*>(widget)) pages->SetLanguage(language);
    else if (auto* tree = dynamic_cast<O_CustomTree*>(widget)) tree->SetLanguage(language);
  });
  Set_Menus_Language(language);
  for (O_CustomControl* control : std::vector<O_CustomControl*>(f_controls)) {
    bool own = isAncestorOf(control);
    for (QWidget* w = control->parentWidget(); own && w != nullptr && w != this; w = w->parentWidget())
      if (dynamic_cast<U_Abs_form*>(w) != nullptr) own = false;
    if (!own) control->SetLanguage(language);
  }
  if (focused != nullptr && focused->isEnabled() && focused->isVisible()) focused->setFocus();
  Remove_Form_State(foLanguage);
}

void U_Abs_form::SetLang_Mode(T_Language_Mode mode) {
  o_Abs_form::SetLang_Mode(mode);
  AdjustSysMenu(GetLanguage(), kLogicFalse);
}

// Set_Lang gives the focus back.
void U_Abs_form::Switch_Language() { Set_Lang(Get_Other_Language(GetLanguage())); }

// ---------------------------------------------------------------------------
// Title

void U_Abs_form::Title_Changed() {
  if (!F_Text) return;
  const bool first = GetLanguage() == Get_First_Language();
  const std::string title = first ? F_Text->AText() : F_Text->LText();
  setWindowTitle(To_QString(title));
  if (!Forms_To_Tabs(Getsession_id())) return;
  O_PageControl* pages = Master_Page_Control();
  int index = -1;
  if (QWidget* sheet = Tab_Sheet()) index = pages->indexOf(sheet);
  else if (F_Tag >= 1 && F_Tag <= pages->count()) index = F_Tag - 1;
  if (index < 0) return;
  std::string caption = title;
  if (GetForm_Type() == ftRO_Form) caption += first ? Utf8_To_Cp1256(" - تقرير") : std::string(" - report");
  pages->Set_Tab_Caption(index, caption);
}

void U_Abs_form::Apply_Caption_Texts() {
  if (Get_Main_Param_Text(Getsession_id(), "S_USE_CAPTION_TEXT") == "0") return;
  if (F_Caption_Id.empty() || !F_Text) return;
  std::string first;
  std::string second;
  Get_Caption_Texts(F_Caption_Id, first, second, F_Text->AText(), F_Text->LText());
  F_Text->Assign(first, second);
  Title_Changed();
}

QWidget* U_Abs_form::Tab_Sheet() const {
  O_PageControl* pages = Master_Page_Control();
  QWidget* parent = parentWidget();
  if (pages == nullptr || parent == nullptr || isWindow()) return nullptr;
  return pages->indexOf(parent) >= 0 ? parent : nullptr;
}

// ---------------------------------------------------------------------------
// Footer

void U_Abs_form::Create_Footer_Panel() {
  if (f_footer_panel != nullptr) return;
  f_footer_panel = new O_Panel(this);
  f_footer_panel->setObjectName("FOOTER_PANEL");
  f_footer_panel_label = new O_Label(f_footer_panel);
  f_footer_panel_label2 = new O_Label(f_footer_panel);
  f_footer_panel_label->SetIsAutoWidth(true);
  f_footer_panel_label2->SetIsAutoWidth(true);
  f_footer_panel->SetLanguage(GetLanguage());
  f_footer_panel_label->SetLanguage(GetLanguage());
  f_footer_panel_label2->SetLanguage(GetLanguage());
  f_footer_panel->show();
  Arrange_Footer();
}

void U_Abs_form::Arrange_Footer() {
  if (f_footer_panel == nullptr) return;
  f_footer_panel->setGeometry(0, height() - kFooter_Height, width(), kFooter_Height);
  f_footer_panel->raise();
  const bool rtl = right2left();
  for (O_Label* label : {f_footer_panel_label, f_footer_panel_label2}) {
    label->SetLanguage(GetLanguage());
    label->adjustSize();
    const int w = std::max(label->Auto_Width(), 1);
    const int h = std::min(std::max(label->Auto_Height(), 1), kFooter_Height);
    // The first label at the reading start, the second at its far side.
    const bool at_left = (label == f_footer_panel_label) != rtl;
    label->SetAlign_Horizontal(at_left ? haLeft : haRight);
    label->setGeometry(at_left ? kFooter_Margin : f_footer_panel->width() - w - kFooter_Margin,
                       (kFooter_Height - h) / 2, w, h);
    label->show();
  }
}

void U_Abs_form::set_footer_panel_label_text(const std::string& atext, const std::string& ltext) {
  if (f_footer_panel_label == nullptr) return;
  if (f_footer_panel_label->Caption().AText() != atext) f_footer_panel_label->Caption().SetAText(atext);
  f_footer_panel_label->Caption().SetLText(ltext);
  Arrange_Footer();
  if (GetLanguage() != Get_First_Language()) f_footer_panel->update();
}

void U_Abs_form::set_footer_panel_label2_text(const std::string& atext, const std::string& ltext) {
  if (f_footer_panel_label2 == nullptr) return;
  std::string suffix = " " + Get_Version_Text();
  if (const std::string prefix = Get_Session_Site_Id_Prefix(Getsession_id()); !prefix.empty())
    suffix += "-[(" + prefix + ")]";
  f_footer_panel_label2->Caption().Assign(atext + suffix, ltext + suffix);
  Arrange_Footer();
  if (GetLanguage() != Get_First_Language()) f_footer_panel->update();
}

void U_Abs_form::clear_footer_panel_labels() {
  if (f_footer_panel_label == nullptr) return;
  f_footer_panel_label->Caption().Assign("", "");
  f_footer_panel_label2->Caption().Assign("", "");
  Arrange_Footer();
}

std::string U_Abs_form::footer_panel_label_atext() const {
  return f_footer_panel_label != nullptr ? f_footer_panel_label->Caption().AText() : std::string();
}
std::string U_Abs_form::footer_panel_label_ltext() const {
  return f_footer_panel_label != nullptr ? f_footer_panel_label->Caption().LText() : std::string();
}
std::string U_Abs_form::footer_panel_label2_atext() const {
  return f_footer_panel_label2 != nullptr ? f_footer_panel_label2->Caption().AText() : std::string();
}
std::string U_Abs_form::footer_panel_label2_ltext() const {
  return f_footer_panel_label2 != nullptr ? f_footer_panel_label2->Caption().LText() : std::string();
}

// ---------------------------------------------------------------------------
// Background

void U_Abs_form::Activate_Background() {
  if (in_hidden_state()) return;
  const std::string name = From_QString(objectName());
  bool loaded = false;
  if (!name.empty()) {
    // Looked up without making folders: the chooser of the screen tools
    // makes them when a picture is saved.
    const std::string company = Join_Path(Background_Folder(Getsession_id()), Get_Session_Comp_Id(Getsession_id()));
    const std::string user = Join_Path(company, Get_Session_User_Id(Getsession_id()));
    for (const std::string& file : {Join_Path(user, name + ".jpg"), Join_Path(company, name + ".jpg")}) {
      QImage picture;
      if (QFile::exists(To_QString(file)) && picture.load(To_QString(file), "JPG")) {
        f_background = picture;
        loaded = true;
        break;
      }
    }
  }
  if (!loaded) f_background = vdo::Background_Bitmap(bgForm).copy();
  for (QObject* child : children())
    if (auto* pages = dynamic_cast<O_PageControl*>(child)) pages->after_activate_form();
  update();
}

void U_Abs_form::SetBgrnd_ResID(const std::string& value) {
  if (in_hidden_state() || value == F_Bgrnd_ResID) return;
  F_Bgrnd_ResID = value;
  Load_Bitmap_Resource(value, f_background);
  update();
}

void U_Abs_form::Paint_Background(QPainter& painter) {
  if (!f_background.isNull()) painter.drawImage(rect(), f_background);
}

void U_Abs_form::paintEvent(QPaintEvent* event) {
  o_Abs_form::paintEvent(event);
  QPainter painter(this);
  Paint_Background(painter);
}

void U_Abs_form::showEvent(QShowEvent* event) {
  FShowingFlag = true;
  // The drawn graphics are mirrored once, on the first showing.
  if (!F_Sons_Language_Adjusted && !in_hidden_state()) {
    F_Sons_Language_Adjusted = true;
    For_Own_Widgets(this, [](QWidget* widget) {
      if (auto* graphic = dynamic_cast<O_Graphics*>(widget)) graphic->Flip();
    });
  }
  o_Abs_form::showEvent(event);
  FShowingFlag = false;
}

// ---------------------------------------------------------------------------
// Scaling

void U_Abs_form::Scale_To_Display() {
  if (in_hidden_state()) return;
  const QSize design = size();
  const int ppi_y = static_cast<int>(std::lround(Screen_Ratio_Y() * kDesign_Pixels_Per_Inch));
  if (ppi_y != kDesign_Pixels_Per_Inch) ChangeScale(ppi_y, kDesign_Pixels_Per_Inch);
  resize(static_cast<int>(design.width() * Screen_Ratio_X()), static_cast<int>(design.height() * Screen_Ratio_Y()));
}

void U_Abs_form::ChangeScale(int M, int D) {
  if (in_hidden_state() || M == D || D == 0) return;
  // Every control of the screen scales its own font and bounds inside its
  // parent; the widgets a control holds follow its own layout.
  For_Own_Widgets(this, [&](QWidget* widget) {
    if (auto* control = dynamic_cast<O_abs_Control*>(widget)) control->ChangeScale(M, D);
    else if (auto* pages = dynamic_cast<O_PageControl*>(widget)) pages->ChangeScale(M, D);
    else if (auto* graphic = dynamic_cast<O_Graphics*>(widget)) graphic->ChangeScale(M, D);
  });
  QFont scaled_font = font();
  if (scaled_font.pixelSize() > 0) scaled_font.setPixelSize(Scaled(scaled_font.pixelSize(), M, D));
  else scaled_font.setPointSize(Scaled(scaled_font.pointSize(), M, D));
  setFont(scaled_font);
  setGeometry(Scaled(x(), M, D), Scaled(y(), M, D), Scaled(width(), M, D), Scaled(height(), M, D));
}

void U_Abs_form::Update_Controls_Locations(double Ratio, int Shift_Left) {
  if (Ratio == 1 && Shift_Left == 0) return;
  std::vector<O_Page_Form*> page_forms;
  For_Own_Widgets(this, [&](QWidget* widget) {
    const bool control = dynamic_cast<O_abs_Control*>(widget) != nullptr ||
                         dynamic_cast<O_PageControl*>(widget) != nullptr ||
                         dynamic_cast<O_Graphics*>(widget) != nullptr;
    if (!control) return;
    int left = Round_Half_Even(static_cast<long double>(widget->x()) * Ratio);
    if (widget->parentWidget() == this) left += Shift_Left;
    widget->setGeometry(left, widget->y(), Round_Half_Even(static_cast<long double>(widget->width()) * Ratio),
                        widget->height());
    if (auto* pages = dynamic_cast<O_Page_Form*>(widget)) page_forms.push_back(pages);
  });
  // Each page form lays its pages out again through a language round trip.
  for (O_Page_Form* pages : page_forms) {
    const T_Language own = pages->Language();
    pages->SetLanguage(Get_Other_Language(own));
    pages->SetLanguage(own);
  }
  update();
}

// ---------------------------------------------------------------------------
// Resizing

bool U_Abs_form::CanResize(int& NewWidth, int& NewHeight) {
  if (in_hidden_state()) return true;
  if (f_resize_prev_width == 0 || f_resize_prev_height == 0) {
    f_resize_prev_width = width();
    f_resize_prev_height = height();
  }
  auto ratio = [](double now, double reference) {
    const double r = reference == 0 ? 0 : (now - reference) / reference;
    return (r > -0.08 && r < 0.08) ? 0.0 : r;
  };
  f_resize_hor_ratio = ratio(NewWidth, f_resize_prev_width);
  f_resize_ver_ratio = ratio(NewHeight, f_resize_prev_height);
  if (Has_Resize_Type(frtresize) || Has_Resize_Type(frtallowmax)) return true;
  return !(f_resize_hor_ratio == 0 && f_resize_ver_ratio == 0);
}

bool U_Abs_form::Resize_Form(int NewWidth, int NewHeight) {
  if (!CanResize(NewWidth, NewHeight)) return false;
  resize(NewWidth, NewHeight);
  return true;
}

void U_Abs_form::resizeEvent(QResizeEvent* event) {
  o_Abs_form::resizeEvent(event);
  Arrange_Footer();
  if (Has_Resize_Type(frtresize)) {
    f_resize_prev_width = width();
    f_resize_prev_height = height();
    Resize_Controls(f_resize_hor_ratio, f_resize_ver_ratio);
  }
}

// ---------------------------------------------------------------------------
// Window

void U_Abs_form::Set_StayOnTop(T_Logic StayOnTop) {
  if (!testAttribute(Qt::WA_WState_Created)) return;
  F_On_Top = StayOnTop;
  const bool visible = isVisible();
  const bool quiet = testAttribute(Qt::WA_ShowWithoutActivating);
  setWindowFlag(Qt::WindowStaysOnTopHint, StayOnTop == kLogicTrue);
  // New flags remake the platform window: shown again without being
  // activated, or made again while hidden, so it still exists.
  if (visible) {
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, quiet);
  } else {
    create();
  }
}

void U_Abs_form::make_transparent() {
  if (in_hidden_state()) return;
  QRegion region;
  For_Own_Widgets(this, [&](QWidget* widget) {
    if (widget->parentWidget() == this && widget->isVisibleTo(this)) region += widget->geometry();
  });
  setMask(region);
  update();
}

void U_Abs_form::undo_transparent() {
  clearMask();
  update();
}

void U_Abs_form::Set_Form_Border_Icons(Qt::WindowFlags icons) {
  constexpr Qt::WindowFlags kIcons =
      Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint;
  setWindowFlags((windowFlags() & ~kIcons) | (icons & kIcons));
}

void U_Abs_form::Set_Form_Border_Style(Qt::WindowFlags style) {
  constexpr Qt::WindowFlags kStyle = Qt::FramelessWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::Tool;
  setWindowFlags((windowFlags() & ~kStyle) | (style & kStyle));
}

// The menus the screen owns take the language; o_preForm has one.
void U_Abs_form::Set_Menus_Language(T_Language language) { (void)language; }

}  // namespace vdo

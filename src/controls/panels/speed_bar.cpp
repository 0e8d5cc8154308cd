// The speed bar: the strip that places its buttons, and the bar with its
// scroll buttons.
#include "controls/panels/speed_bar.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <tuple>

#include "controls/base/qt_text.h"
#include "controls/base/speed_button.h"
#include "controls/paint/colors.h"
#include "controls/paint/image_files.h"
#include "controls/paint/painting.h"
#include "controls/paint/screen_metrics.h"
#include "core/codec.h"
#include "modules/main_menu.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

constexpr int kStrip_Inset = 15;
constexpr int kStrip_Top = 3;
constexpr int kStrip_Height = 17;
constexpr int kScroll_Width = 12;
constexpr int kScroll_Height = 17;
constexpr int kScroll_Top = 3;
constexpr int kScroll_Gap = 2;
constexpr int kBar_Top = 3;
constexpr int kBar_Height = 21;
constexpr int kBar_Left_LTR = 250;
constexpr int kBar_Left_RTL = 2;
constexpr int kBar_Width_Less = 252;
constexpr T_Color kBar_Color = 9795356;

// The glyph of the program's bitmap of that name; false without one.
bool set_glyph(O_CustomSpeedBtn& button, const std::string& name) {
  QImage glyph;
  if (Load_Bitmap_Resource(name, glyph) != kLogicTrue || glyph.isNull()) return false;
  button.setIcon(QPixmap::fromImage(glyph));
  button.setIconSize(glyph.size());
  return true;
}

}  // namespace

// ---- The strip -------------------------------------------------------------------

T_SpeedBar::T_SpeedBar(QWidget* owner, T_Language language) : QWidget(owner), F_Lang(language) {}

T_SpeedBar::~T_SpeedBar() {
  while (!F_Btns.empty()) {
    delete F_Btns.back();
    F_Btns.pop_back();
  }
}

O_CustomSpeedBtn* T_SpeedBar::AddBtn(O_Menu_Item* item) {
  auto* button = new O_CustomSpeedBtn(this);
  button->setGeometry(button->x(), 0, kButton_Width, height());
  button->setText("..");
  button->SetOnClick([item](void*) { item->Click(); });
  set_glyph(*button, item->Id());
  const bool first = F_Lang == Get_First_Language();
  const std::string& shown = first ? item->ACaption() : item->LCaption();
  F_DualStr.push_back(first ? item->LCaption() : item->ACaption());
  f_hints.push_back(shown);
  button->setToolTip(To_QString(shown));
  button->show();
  F_Btns.push_back(button);
  Place_Buttons();
  return button;
}

void T_SpeedBar::SetLanguage(T_Language language) {
  if (language == F_Lang) return;
  F_Lang = language;
  for (std::size_t i = 0; i < F_Btns.size(); ++i) {
    std::swap(f_hints[i], F_DualStr[i]);
    F_Btns[i]->setToolTip(To_QString(f_hints[i]));
  }
  Place_Buttons();
}

int T_SpeedBar::Fit() const {
  const int w = width();
  return w / kButton_Pitch + (w % kButton_Pitch > kButton_Width - 1 ? 1 : 0);
}

int T_SpeedBar::MaxScroll() const { return std::max(0, Count() - Fit()); }

void T_SpeedBar::IncScrolled() {
  if (Fit() < Count() - F_Scrolled) ++F_Scrolled;
  Place_Buttons();
}

void T_SpeedBar::DecScrolled() {
  if (F_Scrolled <= 0) return;
  --F_Scrolled;
  Place_Buttons();
}

void T_SpeedBar::SetBounds(int left, int top, int width, int height) {
  if (auto* bar = dynamic_cast<O_SpeedBar*>(parentWidget())) {
    const QRect client = bar->rect();
    left = client.left() + kStrip_Inset;
    top = client.top() + kStrip_Top;
    width = client.width() - 2 * kStrip_Inset;
    height = kStrip_Height;
  }
  setGeometry(left, top, width, height);
  Place_Buttons();
}

void T_SpeedBar::Place_Buttons() {
  if (F_Btns.empty()) return;
  const bool left_to_right = Get_Language_Direction(F_Lang) == 1;
  int left = left_to_right ? -F_Scrolled * kButton_Pitch : F_Scrolled * kButton_Pitch + width() - kButton_Width;
  const int step = left_to_right ? kButton_Pitch : -kButton_Pitch;
  for (O_CustomSpeedBtn* button : F_Btns) {
    button->setGeometry(left, 0, kButton_Width, height());
    left += step;
  }
}

void T_SpeedBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Place_Buttons();
}

// ---- The bar ---------------------------------------------------------------------

O_SpeedBar::O_SpeedBar(QWidget* parent)
    : O_PreControl(parent), F_LBtn(new O_CustomSpeedBtn(this)), F_RBtn(new O_CustomSpeedBtn(this)), F_SPDBAR(nullptr) {
  SetColor(kBar_Color);
  for (auto [button, glyph, scroll] : {std::tuple{F_LBtn, "LSCROLLBTN", &O_SpeedBar::Scroll_Left},
                                       std::tuple{F_RBtn, "RSCROLLBTN", &O_SpeedBar::Scroll_Right}}) {
    button->setGeometry(button->x(), kScroll_Top, kScroll_Width, kScroll_Height);
    button->SetOnClick([this, scroll = scroll](void*) { (this->*scroll)(); });
    set_glyph(*button, glyph);
    button->setEnabled(false);
  }
  Set_Scroll_Hints();
  F_SPDBAR = new T_SpeedBar(this, GetLanguage());
  SetBounds(0, 0, 0, 0);
  F_SPDBAR->SetBounds(0, 0, 0, 0);
}

O_SpeedBar::~O_SpeedBar() = default;

O_CustomSpeedBtn* O_SpeedBar::AddBtn(O_Menu_Item* item) {
  O_CustomSpeedBtn* button = F_SPDBAR->AddBtn(item);
  Update_Scroll_Buttons();
  return button;
}

void O_SpeedBar::SetBounds(int left, int top, int width, int height) {
  (void)left, (void)top, (void)width, (void)height;
  const int old_width = this->width();
  setGeometry(Direction() != 0 ? kBar_Left_LTR : kBar_Left_RTL, kBar_Top, Screen_Width() - kBar_Width_Less,
              kBar_Height);
  if (parentWidget() != nullptr) {
    F_LBtn->move(kScroll_Gap, kScroll_Top);
    F_RBtn->move(rect().right() + 1 - F_RBtn->width() - kScroll_Gap, kScroll_Top);
    if (this->width() != old_width && F_SPDBAR != nullptr) F_SPDBAR->SetBounds(0, 0, 0, 0);
  }
  Update_Scroll_Buttons();
}

void O_SpeedBar::SetLanguage(T_Language language) {
  const T_Language before = GetLanguage();
  O_PreControl::SetLanguage(language);
  if (F_SPDBAR == nullptr) return;
  F_SPDBAR->SetLanguage(GetLanguage());
  if (GetLanguage() != before) {
    Set_Scroll_Hints();
    Update_Scroll_Buttons();
  }
  // The inherited switch mirrors the bar; its place is fixed by direction.
  SetBounds(0, 0, 0, 0);
}

void O_SpeedBar::Update_Scroll_Buttons() {
  if (F_SPDBAR == nullptr) return;
  const bool left_to_right = Direction() != 0;
  const bool forward = F_SPDBAR->Scrolled() < F_SPDBAR->MaxScroll();
  const bool back = F_SPDBAR->Scrolled() > 0;
  F_LBtn->setEnabled(left_to_right ? back : forward);
  F_RBtn->setEnabled(left_to_right ? forward : back);
}

void O_SpeedBar::Scroll_Left() {
  if (Direction() != 0)
    F_SPDBAR->DecScrolled();
  else
    F_SPDBAR->IncScrolled();
  Update_Scroll_Buttons();
}

void O_SpeedBar::Scroll_Right() {
  if (Direction() != 0)
    F_SPDBAR->IncScrolled();
  else
    F_SPDBAR->DecScrolled();
  Update_Scroll_Buttons();
}

void O_SpeedBar::Set_Scroll_Hints() {
  const bool arabic = GetLanguage() == ARABIC;
  F_LBtn->setToolTip(arabic ? QString::fromUtf8("أنقر هنا للتزحلق لليسار") : QString("Click Here To Scroll Left"));
  F_RBtn->setToolTip(arabic ? QString::fromUtf8("أنقر هنا للتزحلق لليمين") : QString("Click Here To Scroll RIGHT"));
}

void O_SpeedBar::Paint(QPainter& canvas) {
  const int w = width();
  const int h = height();
  Canvas_Draw_Bevel(canvas, kClBtnHighlight, kClBtnShadow, TRect{0, 0, w - 1, h - 1}, 1);
  Canvas_Draw_Bevel(canvas, kClBtnShadow, kClBtnHighlight, TRect{1, 1, w - 2, h - 2}, 1);
  Canvas_Fill_Rect(canvas, TRect{2, 2, w - 2, h - 2}, GetColor());
}

void O_SpeedBar::paintEvent(QPaintEvent* event) {
  (void)event;
  QPainter canvas(this);
  Paint(canvas);
}

}  // namespace vdo

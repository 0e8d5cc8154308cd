// Fitting a screen to the display, scaling its controls, and the order of
// edge-aligned controls (see form_fit.h).
#include "forms/base/form_fit.h"

#include <QVariant>
#include <QWidget>
#include <vector>

#include "controls/base/control_base.h"
#include "controls/panels/graphics.h"
#include "controls/panels/page_control.h"
#include "forms/base/screen_parts.h"

namespace vdo {

namespace {

constexpr const char* kAlign_Property = "Align";
// What a fitted screen leaves of the display's size.
constexpr int kScreen_Margin = 50;

bool Is_Control(const QWidget* widget) {
  return dynamic_cast<const O_abs_Control*>(widget) != nullptr ||
         dynamic_cast<const O_PageControl*>(widget) != nullptr || dynamic_cast<const O_Graphics*>(widget) != nullptr;
}

// value + Trunc(ratio * value).
int Scaled(int value, double ratio) { return value + static_cast<int>(static_cast<long double>(ratio) * value); }

// The ratio that brings `size` down to the display less its margin; 0 when
// it fits.
double Fit_Ratio(int size, int display) {
  if (size <= 0 || display - kScreen_Margin >= size) return 0;
  return -static_cast<double>(size - display + kScreen_Margin) / size;
}

}  // namespace

bool Fit_To_Display(QWidget* Form, int Screen_Width, int Screen_Height) {
  if (Form == nullptr) return false;
  const double vr = Fit_Ratio(Form->height(), Screen_Height);
  const double hr = Fit_Ratio(Form->width(), Screen_Width);
  if (vr == 0 && hr == 0) return false;
  Scale_Controls(Form, hr, vr);
  Form->resize(hr != 0 ? Screen_Width - kScreen_Margin : Form->width(),
               vr != 0 ? Screen_Height - kScreen_Margin : Form->height());
  return true;
}

void Scale_Controls(QWidget* Container, double Hor_Ratio, double Ver_Ratio) {
  if (Container == nullptr || (Hor_Ratio == 0 && Ver_Ratio == 0)) return;
  std::vector<QWidget*> stack{Container};
  while (!stack.empty()) {
    QWidget* widget = stack.back();
    stack.pop_back();
    if (widget != Container && Is_Control(widget)) {
      const QRect r = widget->geometry();
      widget->setGeometry(Scaled(r.x(), Hor_Ratio), Scaled(r.y(), Ver_Ratio), Scaled(r.width(), Hor_Ratio),
                          Scaled(r.height(), Ver_Ratio));
      widget->update();
    }
    for (QObject* object : widget->children()) {
      auto* child = qobject_cast<QWidget*>(object);
      if (child == nullptr || child->isWindow() || dynamic_cast<O_Screen_Parts*>(child) != nullptr) continue;
      stack.push_back(child);
    }
  }
}

T_Align Get_Align(const QWidget* Control) {
  if (Control == nullptr) return alNone;
  const QVariant value = Control->property(kAlign_Property);
  return value.isValid() ? static_cast<T_Align>(value.toInt()) : alNone;
}

void Set_Align(QWidget* Control, T_Align Align) {
  if (Control != nullptr) Control->setProperty(kAlign_Property, static_cast<int>(Align));
}

void Insert_Aligned_Before(QWidget* Container, QWidget* Component, T_Align Align) {
  if (Container == nullptr || Component == nullptr) return;
  std::vector<QWidget*> aligned;
  for (QObject* object : Container->children())
    if (auto* child = qobject_cast<QWidget*>(object); child != nullptr && child != Component && Get_Align(child) == Align)
      aligned.push_back(child);
  if (Component->parentWidget() != Container) {
    Component->setParent(Container);
    Component->show();
  }
  Set_Align(Component, Align);
  // Raising moves a child to the end of its parent's children: the aligned
  // ones follow the component again, in their former order.
  Component->raise();
  for (QWidget* child : aligned) child->raise();
}

}  // namespace vdo

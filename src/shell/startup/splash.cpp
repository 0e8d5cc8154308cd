// The start-up window; see splash.h.
#include "shell/startup/splash.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "controls/paint/backgrounds.h"
#include "controls/panels/progress.h"
#include "core/codec.h"
#include "session/sys_params.h"

namespace vdo {

// The window is built in full but left hidden. The layout margin of 24 leaves a band around the
// raised frame where the start-up picture shows. The last step hands the process-wide progress
// panel to this window, which needs the frame to exist already so that the panel can be raised
// above it.
TSPLASH_FORM::TSPLASH_FORM(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("SPLASH_FORM");
  setWindowTitle("Splash Form");
  resize(480, 280);
  O_Frame1 = new QFrame(this);
  O_Frame1->setObjectName("O_Frame1");
  O_Frame1->setFrameShape(QFrame::Panel);
  O_Frame1->setFrameShadow(QFrame::Raised);
  O_Frame1->setLineWidth(2);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(24, 24, 24, 24);
  outer->addWidget(O_Frame1);
  auto* inner = new QVBoxLayout(O_Frame1);
  CUST_NAME_LABEL = new QLabel(O_Frame1);
  CUST_NAME_LABEL->setObjectName("CUST_NAME_LABEL");
  Module_Name_Label = new QLabel(O_Frame1);
  Module_Name_Label->setObjectName("Module_Name_Label");
  for (QLabel* label : {CUST_NAME_LABEL, Module_Name_Label}) {
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSize(label == Module_Name_Label ? 18 : 14);
    font.setBold(true);
    label->setFont(font);
    inner->addWidget(label);
  }
  // `move` takes the top-left corner, so half the window is taken off the screen's centre. An
  // available area of 1920 x 1040 at 0,0 has its centre at 959,519; the 480 x 280 window has its
  // own at 239,139, so it goes to 720,380.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  SetInner_Frame_Panel(Get_Gage_Process());
}

O_Gage_Process* TSPLASH_FORM::Inner_Frame_Panel() const {
  // Once the main window took the panel it is no longer this window's.
  return f_inner_frame_panel != nullptr && f_inner_frame_panel->parentWidget() == this ? f_inner_frame_panel.data()
                                                                                      : nullptr;
}

// The pointer and the parent are both set before placing, because `Place_Splash_Progress` asks
// `Inner_Frame_Panel`, which gives null until both fit. Qt hides a widget when its parent changes,
// hence the `show` at the end. Null only forgets the panel and leaves its parent alone.
void TSPLASH_FORM::SetInner_Frame_Panel(O_Gage_Process* panel) {
  f_inner_frame_panel = panel;
  if (panel == nullptr) return;
  panel->setParent(this);
  Place_Splash_Progress();
  panel->show();
}

void TSPLASH_FORM::Place_Splash_Progress() {
  O_Gage_Process* panel = Inner_Frame_Panel();
  if (panel == nullptr) return;
  panel->SetProgress_Align(paOver);
  panel->SetLanguage(f_language);
  panel->Adjust();
  panel->raise();
}

void TSPLASH_FORM::Set_Names(const O_Text& cust_name, const O_Text& module_name) {
  f_cust_name.Assign(cust_name.AText(), cust_name.LText());
  f_module_name.Assign(module_name.AText(), module_name.LText());
  show_texts();
}

void TSPLASH_FORM::SetLanguage(T_Language language) {
  f_language = language;
  const bool right_to_left = Get_Language_Direction(language) == 0;
  setLayoutDirection(right_to_left ? Qt::RightToLeft : Qt::LeftToRight);
  show_texts();
  Place_Splash_Progress();
  repaint();
}

// A name without a text in the window's language falls back to its Latin text. Names are held in
// code page 1256 and turned into UTF-8 for Qt.
void TSPLASH_FORM::show_texts() {
  const auto text = [this](const O_Text& t) {
    const std::string& chosen = t.Get(f_language).empty() ? t.LText() : t.Get(f_language);
    return QString::fromStdString(Cp1256_To_Utf8(chosen));
  };
  CUST_NAME_LABEL->setText(text(f_cust_name));
  Module_Name_Label->setText(text(f_module_name));
}

void TSPLASH_FORM::Finish() { hide(); }

void TSPLASH_FORM::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QImage& picture = Background_Bitmap(bgStartup);
  if (!picture.isNull())
    painter.drawImage(rect(), picture);
  else
    painter.fillRect(rect(), palette().window());
  QWidget::paintEvent(event);
}

}  // namespace vdo

// The message form, its layout and its registration as the message service.
#include "controls/dialogs/message_form.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "controls/base/qt_text.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/predicates.h"
#include "session/message_service.h"
#include "session/sys_params.h"

namespace vdo {

namespace {

// Builds a message box whose geometry is computed in full from font metrics and screen size before
// the box is shown. Create_Message_Form measures the text, makes the buttons and places the
// children; Show_Message_Form checks the environment, runs the form modally and turns its modal
// result into a T_Logic. The service class only forwards to that function and to the beep, and it
// comes into use once Register_Message_Form has run.
constexpr int kIcon_Size = 32;

// a * b / c rounded half away from zero.
int mul_div(int a, int b, int c) {
  // The product is widened first so that it cannot overflow int. With 50 * 7 / 4, n is 350 and
  // half is 2, so 352 / 4 gives 88 for 87.5; -350 gives -88. c must be positive.
  const long long n = static_cast<long long>(a) * b;
  const long long half = c / 2;
  return static_cast<int>(n >= 0 ? (n + half) / c : (n - half) / c);
}

// Without a primary screen a fixed 800 by 600 area stands in, so the layout arithmetic still has a
// width to work with.
QRect screen_rect() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->geometry() : QRect(0, 0, 800, 600);
}

// Button captions of the box's language.
QString ok_caption(bool first) { return first ? QString::fromUtf8("موافق") : QStringLiteral("OK"); }
QString cancel_caption(bool first) { return first ? QString::fromUtf8("إلغاء الأمر") : QStringLiteral("Cancel"); }

// The form is the button's parent and so deletes it; callers keep the pointer only for layout and
// focus. The click ends the modal loop with the captured result.
QPushButton* add_button(TMessageForm* form, const char* name, const QString& caption, int result) {
  auto* button = new QPushButton(caption, form);
  button->setObjectName(QString::fromLatin1(name));
  QObject::connect(button, &QPushButton::clicked, form, [form, result] { form->done(result); });
  return button;
}

class Message_Form_Service : public O_Message_Service {
 public:
  T_Logic Show_Message_Form(T_Language language, const std::string& text, const std::string& title,
                            int buttons) override {
    // The qualification is needed: inside the class the unqualified name finds this method, which
    // would then call itself without end.
    return vdo::Show_Message_Form(language, text, title, buttons);
  }
  // The core's beep: one path, whatever handler the program installed.
  void Message_Beep() override { Beep_Sound(); }
};

}  // namespace

TMessageForm::TMessageForm(QWidget* owner, T_Language language) : QDialog(owner), L(language) {
  // The style's message-box font when it names one, else the application's.
  setFont(QApplication::font("QMessageBox"));
  // Runs after the initializer list because it reads L.
  CreateParams();
}

void TMessageForm::CreateParams() {
  if (Get_Language_Direction(L) == 0) setLayoutDirection(Qt::RightToLeft);
}

std::unique_ptr<TMessageForm> Create_Message_Form(T_Language language, const std::string& text,
                                                  const std::string& title, int buttons) {
  // The form has no Qt parent, so the returned pointer is its sole owner; the children made below
  // go with it.
  auto form = std::make_unique<TMessageForm>(nullptr, language);
  form->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  const QFontMetrics metrics(form->font());

  // Average character size.
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // The string has 52 letters and the division truncates. With w = 6 and h = 13, the margins are
  // 12 and 13, the spacings 15 and 16, and a button is 75 by 23.
  const int w = metrics.horizontalAdvance(letters) / 52;
  const int h = metrics.height();
  const int horz_margin = mul_div(8, w, 4);
  const int vert_margin = mul_div(8, h, 8);
  const int horz_spacing = mul_div(10, w, 4);
  const int vert_spacing = mul_div(10, h, 8);
  const int button_width = mul_div(50, w, 4);
  const int button_height = mul_div(14, h, 8);
  const int button_spacing = mul_div(4, w, 4);

  // The text as the label shows it, word-wrapped in half the screen width.
  const QString message = To_QString(text);
  const QRect screen = screen_rect();
  const QRect text_rect = metrics.boundingRect(QRect(0, 0, screen.width() / 2, 0),
                                               Qt::TextWordWrap | Qt::TextExpandTabs, message);
  const int text_width = text_rect.width();
  const int text_height = std::max(text_rect.height(), kIcon_Size);

  // Buttons, OK left of Cancel; a question opens with the focus on Cancel.
  const bool first = language == Get_First_Language();
  std::vector<QPushButton*> row;
  if (buttons != kButtons_None) {
    QPushButton* ok = add_button(form.get(), "OK", ok_caption(first), kModal_OK);
    row.push_back(ok);
    if (buttons == kButtons_OK_Cancel) {
      QPushButton* cancel = add_button(form.get(), "Cancel", cancel_caption(first), kModal_Cancel);
      row.push_back(cancel);
      // OK was created first and would lead the tab order; this puts it after Cancel.
      QWidget::setTabOrder(cancel, ok);
      cancel->setFocus();
    } else {
      ok->setFocus();
    }
  }
  const int count = static_cast<int>(row.size());
  // The zero case is separate because (count - 1) would otherwise give a negative width. Two
  // buttons of 75 with a gap of 6 take 156.
  const int group_width = count == 0 ? 0 : count * button_width + (count - 1) * button_spacing;

  const int icon_text_width = horz_spacing + text_width + kIcon_Size;
  // The wider of the two rows decides. A text 200 wide gives 15 + 200 + 32 = 247, more than 156,
  // so the client width is 247 + 24 = 271.
  const int client_width = std::max(icon_text_width, group_width) + 2 * horz_margin;
  const int client_height = text_height + button_height + vert_spacing + 2 * vert_margin;
  form->setFixedSize(client_width, client_height);
  form->move(screen.x() + screen.width() / 2 - client_width / 2, screen.y() + screen.height() / 2 - client_height / 2);
  form->setWindowTitle(To_QString(title));

  auto* image = new QLabel(form.get());
  image->setObjectName(QStringLiteral("Image"));
  image->setGeometry(horz_margin, vert_margin, kIcon_Size, kIcon_Size);
  image->setPixmap(form->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(kIcon_Size, kIcon_Size));

  auto* label = new QLabel(form.get());
  label->setObjectName(QStringLiteral("Message"));
  // Plain text keeps markup characters in a message literal, which is also how the metrics
  // measured them.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // the leading side: right in a right-to-left box
  label->setText(message);
  label->setGeometry(horz_margin + kIcon_Size + horz_spacing, vert_margin, text_width, text_height);

  // Continuing the example, OK starts at (271 - 156) / 2 = 57 and Cancel at 57 + 75 + 6 = 138.
  int left = (client_width - group_width) / 2;
  const int top = text_height + vert_margin + vert_spacing;
  for (QPushButton* button : row) {
    button->setGeometry(left, top, button_width, button_height);
    left += button_width + button_spacing;
  }
  return form;
}

T_Logic Show_Message_Form(T_Language language, const std::string& text, const std::string& title, int buttons) {
  if (Main_Data().env_type != etdesktop) return kLogicFalse;
  if (Is_Silent() == kLogicTrue) return kLogicFalse;
  std::unique_ptr<TMessageForm> form = Create_Message_Form(language, text, title, buttons);
  // Set before exec, since changing window flags hides a window that is already shown.
  form->setWindowFlag(Qt::WindowStaysOnTopHint);
  const int result = form->exec();
  // Handles events still pending after the box closes, such as repaints, before the caller goes
  // on.
  QCoreApplication::processEvents();
  return result == kModal_OK ? kLogicTrue : kLogicFalse;
}

O_Message_Service* Register_Message_Form() {
  // Static, because the registered pointer must outlive this call; calling again registers the
  // same object.
  static Message_Form_Service service;
  return Register_Message_Service(&service);
}

}  // namespace vdo

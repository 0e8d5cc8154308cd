// The message-list dialog (header of error_dlg.h).
#include "controls/dialogs/error_dlg.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QTextOption>

#include "controls/base/qt_text.h"
#include "controls/services/file_dialogs.h"
#include "controls/services/modal_runner.h"
#include "core/codec.h"
#include "core/globals.h"
#include "session/files.h"
#include "session/messages.h"

namespace vdo {

namespace {

// Shows a batch of messages in one modal dialog and returns the user's answer as a number. The
// list functions at the end funnel into one routine that builds a dialog on the stack, sets its
// language, splits each entry into its two texts, sets the title and runs it. Each line is held
// twice, as raw text in `f_lines` for saving and as converted text in the memo for display, so
// adding and clearing must touch both. Language and buttons type both write the window caption, so
// the later call wins.
constexpr int kClient_Width = 805;
constexpr int kClient_Height = 598;

QPushButton* button(QWidget* parent, const char* name, const char* caption, int left, int top, int width) {
  auto* b = new QPushButton(QString::fromLatin1(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setGeometry(left, top, width, 25);
  // A push button in a QDialog is auto-default unless told otherwise, and Enter pressed in the
  // dialog could then trigger one. With this off, Enter answers nothing by accident.
  b->setAutoDefault(false);
  return b;
}

// For the UTF-8 literals of this source only; message texts are cp1256 and go through
// `To_QString`.
QString arabic(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

TERROR_DLG::TERROR_DLG(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("ERROR_DLG"));
  setFixedSize(kClient_Width, kClient_Height);
  ERROR_TEXT = new QPlainTextEdit(this);
  ERROR_TEXT->setObjectName(QStringLiteral("ERROR_TEXT"));
  ERROR_TEXT->setGeometry(12, 68, 781, 461);
  ERROR_TEXT->setReadOnly(true);
  ERROR_TEXT->setLineWrapMode(QPlainTextEdit::NoWrap);
  QPalette palette = ERROR_TEXT->palette();
  // The read-only memo takes the button face colour as its background, with black text set
  // explicitly to go with it.
  palette.setColor(QPalette::Base, palette.color(QPalette::Button));
  palette.setColor(QPalette::Text, Qt::black);
  ERROR_TEXT->setPalette(palette);
  ERROR_TITLE = new QLabel(QStringLiteral("System Message"), this);
  ERROR_TITLE->setObjectName(QStringLiteral("ERROR_TITLE"));
  ERROR_TITLE->move(12, 38);
  ERROR_TITLE->setMinimumWidth(781);
  Button_Yes = button(this, "Button_Yes", "Yes", 213, 554, 75);
  BUTTON_NO = button(this, "BUTTON_NO", "No", 468, 553, 75);
  Button_OK = button(this, "Button_OK", "OK", 344, 554, 75);
  Save_BTN = button(this, "Save_BTN", "Save", 616, 553, 89);
  Clear_BTN = button(this, "Clear_BTN", "Clear", 48, 553, 89);
  connect(Button_Yes, &QPushButton::clicked, this, [this] { done(1); });
  connect(Button_OK, &QPushButton::clicked, this, [this] { done(1); });
  // 2 keeps No apart from 1 (Yes, OK) and from 0, which QDialog gives on Escape or the close box.
  connect(BUTTON_NO, &QPushButton::clicked, this, [this] { done(2); });
  connect(Save_BTN, &QPushButton::clicked, this, [this] { Save_Lines(); });
  connect(Clear_BTN, &QPushButton::clicked, this, [this] { Clear(); });
  // The memo comes first in the tab order and holds the focus.
  setTabOrder(ERROR_TEXT, Button_Yes);
  ERROR_TEXT->setFocus();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // Centres within the area left free by task bars: a 1920 x 1040 area at 0, 0 gives 557, 221.
    move(area.x() + (area.width() - kClient_Width) / 2, area.y() + (area.height() - kClient_Height) / 2);
  }
  // Called directly because `SetButtons_Type(btYES)` would return early, the field already holding
  // btYES. It needs all the buttons to exist.
  Apply_Buttons_Type();
}

void TERROR_DLG::Add_Text(const std::string& Astr, const std::string& LSTR) {
  for (const std::string* text : {&Astr, &LSTR}) {
    if (text->empty()) continue;
    f_lines.push_back(*text);
    ERROR_TEXT->appendPlainText(To_QString(*text));
  }
}

void TERROR_DLG::Add_Error(int Err) { Add_Text(Get_Message_No_AText(Err), Get_Message_No_LText(Err)); }

void TERROR_DLG::Clear() {
  f_lines.clear();
  ERROR_TEXT->clear();
}

void TERROR_DLG::SetButtons_Type(T_Buttons_Type type) {
  // An unchanged type also leaves the caption given by `Setlanguage` in place.
  if (type == F_Buttons_Type) return;
  F_Buttons_Type = type;
  Apply_Buttons_Type();
}

void TERROR_DLG::Apply_Buttons_Type() {
  const bool yes_no = F_Buttons_Type == btYESNO;
  BUTTON_NO->setVisible(yes_no);
  Button_Yes->setVisible(yes_no);
  Button_OK->setVisible(!yes_no);
  if (f_lang == ARABIC)
    setWindowTitle(yes_no ? arabic("رسالة إستعلام") : arabic("رسالة تأكيد "));
  else
    setWindowTitle(yes_no ? QStringLiteral("Confirmation dialog") : QStringLiteral("Information dialog"));
}

void TERROR_DLG::Setlanguage(T_Language language) {
  f_lang = language;
  Apply_Buttons_Type();
  const bool is_arabic = language == ARABIC;
  setWindowTitle(is_arabic ? arabic("رسالة") : QStringLiteral("Message"));
  if (is_arabic) {
    Save_BTN->setText(arabic("حفظ"));
    Button_Yes->setText(arabic("موافق"));
    BUTTON_NO->setText(arabic("غير موافق"));
    Button_OK->setText(arabic("نعم"));
    Clear_BTN->setText(arabic("مسح"));
  }
  // Arabic lines read right to left, right-aligned; the places stay.
  const Qt::LayoutDirection direction = is_arabic ? Qt::RightToLeft : Qt::LeftToRight;
  // Without AlignAbsolute Qt mirrors left and right in a right-to-left layout, and AlignRight
  // would end up on the left.
  const Qt::Alignment side = (is_arabic ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
  ERROR_TEXT->setLayoutDirection(direction);
  QTextOption option = ERROR_TEXT->document()->defaultTextOption();
  option.setTextDirection(direction);
  option.setAlignment(side);
  // `defaultTextOption` returns a copy, so the changes count only once it is set back; starting
  // from the copy keeps the other options.
  ERROR_TEXT->document()->setDefaultTextOption(option);
  ERROR_TITLE->setLayoutDirection(direction);
  ERROR_TITLE->setAlignment(side | Qt::AlignVCenter);
}

void TERROR_DLG::Set_Title(const std::string& title) {
  ERROR_TITLE->setText(To_QString(title));
  // No layout manages the label, so its height is taken from the new text's size hint, after the
  // text is set.
  ERROR_TITLE->resize(781, ERROR_TITLE->sizeHint().height());
}

int TERROR_DLG::showmodal() {
  if (Is_Silent() == kLogicTrue) return 0;
  const int result = Run_Modal(*this);
  // Folds every result other than 1 into 2, so a dialog dismissed with Escape (0) counts as No and
  // 0 stays reserved for "not shown".
  return result == 1 ? 1 : 2;
}

int TERROR_DLG::Save_Lines() {
  const std::string path = File_Dialogs().Save_File_Name(this, f_lang, "", "Text (*.txt)");
  if (path.empty()) return 1;
  return Append_Lines_To_File(path, f_lines);
}

int Show_Error_List_Lang(T_Language L, const std::string& atitle, const std::string& ltitle,
                         const TStringList& list) {
  if (list.empty()) return 0;
  TERROR_DLG dialog;
  dialog.Setlanguage(L);
  for (const std::string& line : list) {
    // Only the first "@" splits: "A@B@C" gives "A" and "B@C". "@B" adds just "B", since `Add_Text`
    // skips empty texts.
    const size_t at = line.find('@');
    if (at == std::string::npos)
      dialog.Add_Text(line, "");
    else
      dialog.Add_Text(line.substr(0, at), line.substr(at + 1));
  }
  dialog.Set_Title(L != ARABIC ? ltitle : atitle);
  return dialog.Show(0, 0);
}

int Show_Error_List_Titled(const std::string& atitle, const std::string& ltitle, const TStringList& list) {
  return Show_Error_List_Lang(Main_Data().Current_Language, atitle, ltitle, list);
}

int Show_Error_List(const TStringList& list) { return Show_Error_List_Titled("", "", list); }

}  // namespace vdo

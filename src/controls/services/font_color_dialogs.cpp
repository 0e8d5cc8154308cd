#include "controls/services/font_color_dialogs.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QString>

#include "controls/paint/colors.h"
#include "controls/paint/fonts.h"

namespace vdo {

namespace {

O_Font_Color_Dialogs* g_registered = nullptr;

}  // namespace

bool O_Font_Color_Dialogs::Choose_Font(QWidget* parent, T_Language language, std::string& font_text) {
  std::unique_ptr<t_font> font = Text_To_New_Font(font_text);
  bool ok = false;
  const QString title = language == ARABIC ? QString::fromUtf8("الخط") : QStringLiteral("Font");
  const QFont chosen = QFontDialog::getFont(&ok, *font, parent, title);
  if (!ok) return false;
  t_font result;
  static_cast<QFont&>(result) = chosen;
  result.Setcolor(font->Getcolor());
  font_text = Font_To_Text(result);
  return true;
}

bool O_Font_Color_Dialogs::Choose_Color(QWidget* parent, T_Language language, T_Color& color) {
  const QString title = language == ARABIC ? QString::fromUtf8("اللون") : QStringLiteral("Color");
  const QColor chosen = QColorDialog::getColor(To_QColor(color), parent, title);
  if (!chosen.isValid()) return false;
  color = static_cast<T_Color>(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
  return true;
}

O_Font_Color_Dialogs& Font_Color_Dialogs() {
  static O_Font_Color_Dialogs defaults;
  return g_registered ? *g_registered : defaults;
}

O_Font_Color_Dialogs* Register_Font_Color_Dialogs(O_Font_Color_Dialogs* dialogs) {
  O_Font_Color_Dialogs* previous = g_registered;
  g_registered = dialogs;
  return previous;
}

}  // namespace vdo

// Fonts, their text form and the substitution of missing faces.
#include "controls/paint/fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <vector>

#include "controls/base/qt_text.h"
#include "core/number.h"
#include "core/text.h"

namespace vdo {

namespace {

// Blanks, tabs, carriage returns and line feeds at both ends removed.
std::string trim_layout(const std::string& text) {
  const char* space = " \t\r\n";
  const auto first = text.find_first_not_of(space);
  if (first == std::string::npos) return std::string();
  const auto last = text.find_last_not_of(space);
  return text.substr(first, last - first + 1);
}

// Empty fields are kept, so "Tahoma,,10" gives three and positions keep their meaning. There is at
// least one field even for an empty text, which lets Text_To_Font read fields[0] unchecked.
std::vector<std::string> split_commas(const std::string& text) {
  std::vector<std::string> fields;
  std::string::size_type start = 0;
  for (;;) {
    const auto comma = text.find(',', start);
    fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

bool blank(const std::string& text) { return trim_layout(text).empty(); }

}  // namespace

void Install_Font_Substitutions() {
  // The static's initializer does the work, so later calls find it done and register nothing
  // again.
  static const bool installed = [] {
    // Faces close in width to the ones the layouts were designed with.
    const QStringList replacements = {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                                      QStringLiteral("Noto Sans")};
    for (const char* face : {"MS Sans Serif", "Tahoma"}) {
      QFont::insertSubstitutions(QString::fromLatin1(face), replacements);
    }
    return true;
  }();
  (void)installed;
}

t_font::t_font() {
  Install_Font_Substitutions();
  setFamily(QStringLiteral("Tahoma"));
  setPointSize(8);
}

std::string t_font::Getname() const { return From_QString(family()); }

void t_font::Setname(const std::string& name) { setFamily(To_QString(name)); }

// Assigning to a plain QFont copies only the Qt part; the colour stays behind.
void t_font::assign2tfont(QFont& font) const { font = *this; }

void Text_To_Font(t_font& font, const std::string& text) {
  const std::string trimmed = trim_layout(text);
  if (trimmed.empty()) return;
  const std::vector<std::string> fields = split_commas(trimmed);
  // Compared in upper case, so "TAHOMA" leaves a font named "Tahoma" with its present spelling.
  if (!blank(fields[0]) && Upper_Text(fields[0]) != Upper_Text(font.Getname())) font.Setname(fields[0]);
  if (fields.size() > 1 && !blank(fields[1])) font.Setcolor(Text2Int(fields[1]));
  // Qt holds no font of size 0 or less; such a size leaves the size as it is.
  if (fields.size() > 2 && !blank(fields[2]) && Text2Int(fields[2]) > 0) font.setPointSize(Text2Int(fields[2]));
  if (fields.size() > 3 && !blank(fields[3])) {
    const std::string& style = fields[3];
    // Every style is assigned, and a missing character counts as off: the field "1" turns bold on
    // and the other three off.
    font.setBold(style.size() > 0 && style[0] == '1');
    font.setItalic(style.size() > 1 && style[1] == '1');
    font.setUnderline(style.size() > 2 && style[2] == '1');
    font.setStrikeOut(style.size() > 3 && style[3] == '1');
  }
}

std::unique_ptr<t_font> Text_To_New_Font(const std::string& text) {
  auto font = std::make_unique<t_font>();
  Text_To_Font(*font, text);
  return font;
}

std::string Font_To_Text(const t_font& font) {
  // Qt reports a point size of -1 for a font sized in pixels. Text_To_Font skips such a size when
  // the text is read back.
  std::string text = font.Getname() + "," + Num2Text(font.Getcolor()) + "," + std::to_string(font.pointSize()) + ",";
  // The order must match the character positions Text_To_Font reads; bold with underline gives
  // "1010".
  for (const bool on : {font.bold(), font.italic(), font.underline(), font.strikeOut()}) text += on ? '1' : '0';
  return text;
}

}  // namespace vdo

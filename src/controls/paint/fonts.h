// Fonts and their one-line text form.
//
// `t_font` is a Qt font with an 8-bit (cp1256) face name and a colour, the
// form in which controls, grids and reports carry fonts. Defaults,
// parameters and layout files keep a font as one text of four
// comma-separated fields: face name, colour (decimal; system colours as
// their negative number), size in points, and four characters "1"/"0" for
// bold, italic, underline and strike-out ("Tahoma,0,10,1000").
//
// Faces the stored texts name but Linux lacks ("MS Sans Serif", "Tahoma")
// are drawn with an installed face through Qt's font substitution; the
// font keeps the stored name, so a font written back to text is unchanged.
#pragma once

#include <QFont>
#include <memory>
#include <string>

#include "core/enums.h"

namespace vdo {

// The colour of window text, the colour of a new font.
inline constexpr T_Color kClWindowText = static_cast<T_Color>(0x80000008u);

// Makes "MS Sans Serif" and "Tahoma" draw with an installed face. Runs once;
// every t_font runs it, so fonts made through this header never miss it.
void Install_Font_Substitutions();

class t_font : public QFont {
 public:
  // "Tahoma", 8 points, no style, window-text colour.
  t_font();

  // The face name as cp1256.
  std::string Getname() const;
  void Setname(const std::string& name);
  T_Color Getcolor() const { return F_Color; }
  void Setcolor(T_Color color) { F_Color = color; }
  // Copies this font (face, size, styles) into a plain Qt font.
  void assign2tfont(QFont& font) const;

 private:
  T_Color F_Color = kClWindowText;
};

// Reads a font text into the font. An empty text (after trimming blanks,
// tabs and line breaks) changes nothing; a blank or missing field leaves its
// property as it is. The name changes only when it differs other than in
// letter case; a size below 1 is not taken (Qt holds no such font); a
// style field first clears all styles, then its characters set bold,
// italic, underline and strike-out in that order.
void Text_To_Font(t_font& font, const std::string& text);
// A new font, the defaults of a new t_font read over by `Text_To_Font`.
std::unique_ptr<t_font> Text_To_New_Font(const std::string& text);
// "name,colour,size,BIUS" with the colour by `Num2Text`.
std::string Font_To_Text(const t_font& font);

}  // namespace vdo

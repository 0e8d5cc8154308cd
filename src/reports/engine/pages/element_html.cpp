// The HTML table cell of an element:
//   <TD ALIGN="LEFT" BGCOLOR=rrggbb [COLSPAN=n ]HEIGHT=h NOWRAP [ROWSPAN=n ]VALIGN="MIDDLE" >
//   <B><I><U><STRIKE><FONT FACE="name" SIZE="code" COLOR=rrggbb >
//   text
//   </FONT></STRIKE></U></I></B>
//   </TD>
// each line ending in CR LF, style tags only for the font's styles. The
// text and the face name are escaped, so data never becomes markup.
#include "controls/paint/colors.h"
#include "controls/paint/fonts.h"
#include "reports/engine/pages/elements.h"

namespace vdo {
namespace {

constexpr const char* kLine_End = "\r\n";

std::string escape_html(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// The HTML font size of a point size, with its quotes.
const char* size_code(int points) {
  if (points < 0) return "\"+5\"";
  if (points <= 8) return "\"-2\"";
  if (points <= 10) return "\"-1\"";
  if (points <= 12) return "\"0\"";
  if (points <= 14) return "\"+1\"";
  if (points <= 18) return "\"+2\"";
  if (points <= 24) return "\"+3\"";
  if (points <= 36) return "\"+4\"";
  return "\"+5\"";
}

const char* align_word(T_Alignment alignment) {
  switch (alignment) {
    case taLeftJustify: return "LEFT";
    case taRightJustify: return "RIGHT";
    case taCenter: break;
  }
  return "CENTER";
}

}  // namespace

std::string O_Element::ExportReportToHTML(int Colspan, int RowSpan) const {
  const t_font& font = Font();
  std::string cell = "<TD ALIGN=\"";
  cell += align_word(Alignment());
  cell += "\" BGCOLOR=" + Color_To_Hex(GetColor()) + " ";
  if (Colspan > 1) cell += "COLSPAN=" + std::to_string(Colspan) + " ";
  cell += "HEIGHT=" + std::to_string(F_R.Bottom - F_R.Top) + " NOWRAP ";
  if (RowSpan > 1) cell += "ROWSPAN=" + std::to_string(RowSpan) + " ";
  cell += "VALIGN=\"MIDDLE\" >";
  cell += kLine_End;
  if (font.bold()) cell += "<B>";
  if (font.italic()) cell += "<I>";
  if (font.underline()) cell += "<U>";
  if (font.strikeOut()) cell += "<STRIKE>";
  cell += "<FONT FACE=\"" + escape_html(font.Getname()) + "\" SIZE=" + size_code(font.pointSize()) +
          " COLOR=" + Color_To_Hex(font.Getcolor()) + " >";
  cell += kLine_End;
  cell += escape_html(Get_Exported_Text());
  cell += kLine_End;
  cell += "</FONT>";
  if (font.strikeOut()) cell += "</STRIKE>";
  if (font.underline()) cell += "</U>";
  if (font.italic()) cell += "</I>";
  if (font.bold()) cell += "</B>";
  cell += kLine_End;
  cell += "</TD>";
  cell += kLine_End;
  return cell;
}

}  // namespace vdo

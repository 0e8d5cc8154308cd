// What the report tables' tests look at a run through: a page painted as
// the elements place themselves (a PNG to look at), the run written as a
// text PDF read back by poppler, and the elements of a column by part.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <string>
#include <vector>

#include "controls/paint/fonts.h"
#include "core/codec.h"
#include "reports/engine/model/report.h"
#include "reports/engine/pages/elements.h"
#include "reports/engine/pdf/pdf_text.h"

namespace vdo {

// The visible elements of a column on a page of that part, top first.
inline std::vector<O_Element*> column_cells(const O_CustomReport& report, int page, const O_Rep_Control* column,
                                            T_Element_Parent part) {
  std::vector<O_Element*> cells;
  if (page < 0 || page >= report.PageCount()) return cells;
  const O_Rep_Page* p = report.Pages().Get_Item(page);
  for (int i = 0; i < p->Element_Count(); ++i) {
    O_Element* e = p->Get_Element(i);
    if (e->Parent_Item() == column && e->Element_Parent() == part && e->Element_Type() != etLine) cells.push_back(e);
  }
  std::stable_sort(cells.begin(), cells.end(),
                   [](const O_Element* a, const O_Element* b) { return a->ARect().Top < b->ARect().Top; });
  return cells;
}

// The value texts of cells.
inline std::vector<std::string> cell_texts(const std::vector<O_Element*>& cells) {
  std::vector<std::string> texts;
  for (const O_Element* e : cells) texts.push_back(e->Get_Value_Text());
  return texts;
}

// A line element's stroke: down its left edge, or along its top.
template <class Draw>
void draw_line_element(const O_Line_Element& line, const T_Rect& r, Draw draw) {
  if (line.Line_Align() == ldVertical)
    draw(r.Left, r.Top, r.Left, r.Bottom);
  else
    draw(r.Left, r.Top, r.Right, r.Top);
}

// The page as the elements place themselves: lines, fills of real colours
// and texts in the elements' fonts and alignments, right to left for a
// right-to-left language.
inline QImage paint_report_page(const O_CustomReport& report, int page) {
  const int width = std::max(report.NetReportWidth(), 100);
  QImage image(width, std::max(report.ReportHeight(), 100), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  const O_Rep_Page* p = report.Pages().Get_Item(page);
  for (int i = 0; i < p->Element_Count(); ++i) {
    const O_Element* e = p->Get_Element(i);
    if (e->Is_Visible() != kLogicTrue) continue;
    const T_Rect r = e->AdjustedRect(0, 0);
    if (const auto* line = dynamic_cast<const O_Line_Element*>(e)) {
      painter.setPen(QColor(0, 0, 0));
      draw_line_element(*line, r, [&](int x1, int y1, int x2, int y2) { painter.drawLine(x1, y1, x2, y2); });
      continue;
    }
    const QRect box(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    const T_Color colour = e->GetColor();
    if (colour != kNoColor && colour != 0)
      painter.fillRect(box, QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                                   static_cast<int>((colour >> 16) & 0xFF)));
    painter.setPen(QColor(0, 0, 0));
    QFont font = e->Font();
    painter.setFont(font);
    int flags = Qt::AlignVCenter;
    const T_Alignment align = e->Alignment();
    flags |= align == taCenter ? Qt::AlignHCenter : align == taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
    const QString text = QString::fromStdString(Cp1256_To_Utf8(e->Get_Value_Text()));
    painter.setLayoutDirection(e->right2left() ? Qt::RightToLeft : Qt::LeftToRight);
    painter.drawText(box.adjusted(2, 0, -2, 0), flags, text);
  }
  painter.end();
  return image;
}

// Every page of the run as a text PDF: each visible text at its element's
// place, each line; 0 or the writer's failure.
inline int write_report_pdf(const O_CustomReport& report, const std::string& file) {
  TPrintPDF pdf;
  pdf.FileName = file;
  pdf.PageWidth = std::max(report.NetReportWidth(), 100);
  pdf.PageHeight = std::max(report.ReportHeight(), 100);
  pdf.BeginDoc();
  for (int page = 0; page < report.PageCount(); ++page) {
    if (page > 0) pdf.NewPage();
    pdf.Set_Font("Helvetica", false, false, 8);
    const O_Rep_Page* p = report.Pages().Get_Item(page);
    for (int i = 0; i < p->Element_Count(); ++i) {
      const O_Element* e = p->Get_Element(i);
      if (e->Is_Visible() != kLogicTrue) continue;
      const T_Rect r = e->AdjustedRect(0, 0);
      if (const auto* line = dynamic_cast<const O_Line_Element*>(e)) {
        draw_line_element(*line, r, [&](int x1, int y1, int x2, int y2) { pdf.DrawLine(x1, y1, x2, y2); });
        continue;
      }
      const std::string text = e->Get_Value_Text();
      if (!text.empty()) pdf.TextOut(r.Left + 2, r.Bottom - 3, text);
    }
  }
  return pdf.EndDoc();
}

}  // namespace vdo

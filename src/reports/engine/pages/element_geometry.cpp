// The rectangles of elements: stored, resolved from the item, column and
// table, scaled by the table's columns ratio, mirrored and shifted.
#include <cmath>

#include "reports/engine/model/rep_controls.h"
#include "reports/engine/model/rep_group.h"
#include "reports/engine/model/report.h"
#include "reports/engine/pages/elements.h"
#include "reports/engine/pages/rows.h"
#include "session/sys_params.h"

namespace vdo {

// Without a report item the stored rectangle stands. An item gives its width
// and height (a group: the element's own height + 1), a row with a height
// replaces the height; a column of a report table places data, header and
// footer parts on the column and the table's heights; a centred item of a
// page band keeps the element's own width; a group header spans the table.
T_Rect O_Element::Get_Element_Rect() const {
  const O_Rep_Custom_Item* item = Report_Item();
  if (!item) return F_R;
  int h = dynamic_cast<const O_Rep_Group*>(item) ? F_R.Bottom - F_R.Top + 1 : item->Height();
  if (F_Row_Info) {
    if (F_Row_Info->Height() > 0)
      h = F_Row_Info->Height();
    else if (F_Row_Info->Row_Height() > 0)
      h = F_Row_Info->Row_Height();
  }
  const int w0 = F_R.Right - F_R.Left + 1;
  T_Rect r{F_R.Left, F_R.Top, F_R.Left + item->Width(), F_R.Top + h};
  if (const auto* column = dynamic_cast<const O_Rep_Column*>(item)) {
    if (const auto* table = dynamic_cast<const o_rep_table*>(column->Parent())) {
      const int rh = F_Row_Info && F_Row_Info->Height() > 0 ? F_Row_Info->Height() : 0;
      switch (F_Element_Parent) {
        case epColumnData:
        case epColumnHeader:
        case epColumnFooter:
        case epGroupFooter:
          r = T_Rect{column->Left(), F_R.Top, column->Left() + column->Width() - 1, F_R.Top + rh};
          if (rh == 0) {
            if (F_Element_Parent == epColumnData)
              r.Bottom += table->Row_Height();
            else if (F_Element_Parent == epColumnHeader)
              r.Bottom += table->Header_Height();
            else
              r.Bottom += table->Footer_Height();
          }
          break;
        default:
          break;
      }
    }
    r = column->Get_Adjusted_Rect(r);
  } else if (dynamic_cast<const O_Page_Block*>(item->Parent()) && item->Align() == iaCenter) {
    r.Left = item->Left();
    r.Right = item->Left() + w0 - 1;
  }
  if (F_Element_Parent == epGroupHeader && F_Parent_Table) r.Right = F_Parent_Table->Table_Width() - r.Left;
  return r;
}

T_Rect O_Line_Element::Get_Element_Rect() const {
  const T_Rect& s = ARect();
  const O_Rep_Custom_Item* item = Report_Item();
  const o_rep_table_abs* table = Parent_Table();
  if (!item || !table) return s;
  const int tw = table->Table_Width();
  const int lm = table->Left_Margin();
  const int x = table->Report_Left_Margin() + table->Actual_Left();
  switch (F_Line_Type) {
    case ltTableLeft:
      return T_Rect{x + lm - 1, s.Top, x + lm, s.Bottom};
    case ltTableRight: {
      const int x2 = x + lm + tw;
      return T_Rect{x2, s.Top, x2 + 1, s.Bottom};
    }
    case ltHorizontalFullWidth:
      return T_Rect{x + lm, s.Top, x + lm + tw, s.Bottom};
    case ltNone:
      break;
  }
  const auto* column = dynamic_cast<const O_Rep_Column*>(item);
  if (!column) return s;
  if (F_Line_Align == ldVertical) {
    const int edge = column->Left() + column->Width();
    return T_Rect{edge + 1, s.Top, edge + 2, s.Bottom};
  }
  return column->Get_Adjusted_Rect(s);
}

T_Rect O_Element::Get_Ratio_Rect() const {
  T_Rect r = Get_Element_Rect();
  if (!F_Parent_Table) return r;
  const double ratio = F_Parent_Table->Get_Columns_Ratio();
  r.Left = static_cast<int>(std::lround(r.Left * ratio));
  r.Right = static_cast<int>(std::lround(r.Right * ratio));
  return r;
}

T_Rect O_Element::AdjustedRect(int xShift, int yShift) const {
  T_Rect r = Get_Ratio_Rect();
  if (F_Parent_Rep &&
      Get_Language_Direction(F_Parent_Rep->Create_Language()) != Get_Language_Direction(Language())) {
    const int w = F_Parent_Rep->NetReportWidth();
    const int left = r.Left;
    r.Left = w - r.Right;
    r.Right = w - left;
  }
  r.Left -= xShift;
  r.Right -= xShift;
  r.Top -= yShift;
  r.Bottom -= yShift;
  return r;
}

}  // namespace vdo

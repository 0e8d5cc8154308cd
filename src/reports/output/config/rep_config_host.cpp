// A report host's configuration answers from a report configuration.
#include "reports/output/config/rep_config_host.h"

#include "controls/paint/fonts.h"
#include "reports/engine/model/rep_controls.h"

namespace vdo {

bool O_Rep_Config_Host::Report_Margins(T_Report_Margins& margins) {
  // Without a configuration the base host fills the margins and its own result is returned, so a
  // false from there still reaches the caller.
  if (F_Config == nullptr) return O_Report_Host::Report_Margins(margins);
  margins.pxLeft_Margin = F_Config->pxLeft_Margin();
  margins.pxRight_Margin = F_Config->pxRight_Margin();
  margins.pxTop_Margin = F_Config->pxTop_Margin();
  margins.pxBottom_Margin = F_Config->pxBottom_Margin();
  return true;
}

int O_Rep_Config_Host::ROW_HEIGHT() {
  return F_Config == nullptr ? O_Report_Host::ROW_HEIGHT() : F_Config->Number("ROW_HEIGHT");
}

int O_Rep_Config_Host::COL_HEAD_HEIGHT() {
  return F_Config == nullptr ? O_Report_Host::COL_HEAD_HEIGHT() : F_Config->Number("COL_HEAD_HEIGHT");
}

T_Logic O_Rep_Config_Host::Hor_Lines() {
  // The conditionals nest to the right: no configuration asks the base host, otherwise the setting
  // is compared. Just the exact text "1" gives lines; an empty text, "0" or " 1" gives
  // kLogicFalse.
  return F_Config == nullptr ? O_Report_Host::Hor_Lines() : F_Config->Text("HOR_LINES") == "1" ? kLogicTrue : kLogicFalse;
}

T_Logic O_Rep_Config_Host::Ver_Lines() {
  return F_Config == nullptr ? O_Report_Host::Ver_Lines() : F_Config->Text("VER_LINES") == "1" ? kLogicTrue : kLogicFalse;
}

bool O_Rep_Config_Host::Set_Item(O_Rep_Custom_Item& item) {
  // The null test must stay first, because && then skips the call through F_Config.
  return F_Config != nullptr && F_Config->Set_Item(item, epItem) == kLogicTrue;
}

bool O_Rep_Config_Host::Get_Item_Font(const O_Rep_Custom_Item& item, t_font& font) {
  // Unlike the margins, the base host is not asked here: `font` keeps what the caller put in it.
  if (F_Config == nullptr) return false;
  font = *F_Config->Get_Item_Font(item.Name(), epItem);
  return true;
}

}  // namespace vdo

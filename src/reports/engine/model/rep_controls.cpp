// The report's controls as elements read them.
#include "reports/engine/model/rep_controls.h"

#include <algorithm>

#include "core/text.h"
#include "reports/engine/model/report.h"
#include "session/sys_params.h"

namespace vdo {

O_Rep_Control::O_Rep_Control(O_Rep_Control* parent) { SetParent(parent); }

O_Rep_Control::~O_Rep_Control() {
  SetParent(nullptr);
  for (O_Rep_Control* child : F_Children) child->F_Parent = nullptr;
}

void O_Rep_Control::SetParent(O_Rep_Control* parent) {
  if (F_Parent) {
    auto& siblings = F_Parent->F_Children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  F_Parent = parent;
  if (parent) parent->F_Children.push_back(this);
}

void O_Rep_Control::SetBounds(int left, int top, int width, int height) {
  F_Left = left;
  F_Top = top;
  F_Width = width;
  F_Height = height;
}

T_Language O_BLOCK::Language() const { return F_Language == LANG_NONE ? Get_First_Language() : F_Language; }

T_Logic O_Page_Block::Can_Print_in_Page(int page_no) const {
  return One_Time_Only == kLogicTrue && page_no > 0 ? kLogicFalse : kLogicTrue;
}

T_Logic O_Page_Block::Fire(O_CustomReport& report) {
  report.Current_Top += Height();
  return kLogicTrue;
}

int o_rep_table_abs::Print_Table(O_CustomReport&, int top) { return top; }

o_rep_table_data_list::o_rep_table_data_list(O_Rep_Control* parent) : o_rep_table_abs(parent) {
  SetWidth(500);
  SetHeight(500);
}

O_Rep_Custom_Item::O_Rep_Custom_Item(O_Rep_Control* parent) : O_Rep_Control(parent) { SetBounds(0, 0, 100, 20); }

void O_Rep_Custom_Item::SetId(const std::string& id) { F_Id = Upper_Text(id); }

void O_Rep_Custom_Item::Do_Double_Click(O_Element*) {}

O_Rep_Item::O_Rep_Item(O_Rep_Control* parent) : O_Rep_Custom_Item(parent) { SetAlignment(taLeftJustify); }

}  // namespace vdo

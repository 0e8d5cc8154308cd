// The report's controls as elements read them.
#include "reports/engine/model/rep_controls.h"

#include <algorithm>

#include "core/text.h"
#include "reports/engine/model/report.h"
#include "session/sys_params.h"

namespace vdo {

// While constructing, this virtual call runs the base version, so a derived class's parent check
// does not apply here.
O_Rep_Control::O_Rep_Control(O_Rep_Control* parent) { SetParent(parent); }

O_Rep_Control::~O_Rep_Control() {
  SetParent(nullptr);
  // Clears the field directly, since the child's SetParent would erase from F_Children while this
  // loop walks it.
  for (O_Rep_Control* child : F_Children) child->F_Parent = nullptr;
}

void O_Rep_Control::SetParent(O_Rep_Control* parent) {
  // Leaving the old list first keeps a control listed once: giving A its present parent again
  // turns A, B, C into B, C, A.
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

}  // namespace vdo

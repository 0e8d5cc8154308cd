// The process-wide concurrency list.
#include "modules/linked.h"

namespace vdo {

O_List<O_Ctrl_Concurency>& Ctrl_Concurencies() {
  static O_List<O_Ctrl_Concurency> list;
  return list;
}

}  // namespace vdo

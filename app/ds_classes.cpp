#include "ds_classes.h"

namespace vdo {

void Register_DS_Classes() {
  // No screen library of the distribution module exists yet: its base-data,
  // transaction, document, process, report and search screens register
  // here, in that order, as they are built.
}

void Register_Ship_Post_Classes() {}

}  // namespace vdo

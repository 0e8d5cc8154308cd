// The distributor-buffer list.
#include "distribution/core/distr_buffers.h"

namespace vdo {

// A linear scan that passes over null entries; with duplicate ids the buffer nearest the start
// wins.
C_Distr_Buffer* c_distr_buffer_list::get_distr(const std::string& distr_id) const {
  for (int i = 0; i < count(); ++i)
    if (C_Distr_Buffer* buffer = get_obj(i); buffer != nullptr && buffer->Distr_Id == distr_id) return buffer;
  return nullptr;
}

}  // namespace vdo

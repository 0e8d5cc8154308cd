// The distributor buffers of the bonus run: one record per distributor of
// the calculated network, owned by one list, with references to its sponsor
// and sons. This header holds what the distribution globals own (the list
// and the identity of a buffer); the run's month figures join the record
// with the run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/obj_list.h"

namespace vdo {

class C_Distr_Buffer {
 public:
  std::string Distr_Id;
  std::string ICode;
  std::string Sponsor_Id;
  C_Distr_Buffer* Sponsor = nullptr;   // none for a root
  std::vector<C_Distr_Buffer*> Sons;   // references only
};

// Owns its buffers; freeing the list frees them.
class c_distr_buffer_list : public O_List<C_Distr_Buffer> {
 public:
  C_Distr_Buffer* get_item(int index) const { return get_obj(index); }
  // The first buffer, from the start, whose id equals the id exactly; null
  // when none.
  C_Distr_Buffer* get_distr(const std::string& distr_id) const;
};

}  // namespace vdo

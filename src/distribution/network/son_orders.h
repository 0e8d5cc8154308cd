// The one rule by which the network runs (the code rebuild, the subtree
// move, the code correction) give the sons of one sponsor their orders
// (DISTR_ORDER), so that a run over a sound network changes nothing and two
// runs, or two engines, agree.
//
// The sons are taken by their stored order, then their id. A son keeps its
// stored order when it lies in 1..kMax_ICode_Order and no son before it
// writes the same two service-centre characters with the same order (the
// two would write one code). Every other son, in the same sequence, takes
// the lowest order that no son of the sponsor holds, whatever its centre.
// The tops of a network (roots, orphans, a member where a sponsor cycle is
// cut) are numbered as the sons of one invisible sponsor.
//
// Time linear in the number of sons after one sort.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vdo {

struct T_Son_Order {
  std::string_view id;  // DISTR_ID, breaks ties between equal stored orders
  int stored = 0;       // DISTR_ORDER as stored
  int center = 0;       // the centre's two code characters as a number (Son_Center_Key)
  int order = 0;        // set by Assign_Son_Orders
};

// The two code characters `ICode_Center_Part` writes for the service centre,
// as one number 0..1295 ("00" 0, "ZZ" 1295).
int Son_Center_Key(const std::string& service_center);
// The same number from the two characters themselves.
int Son_Center_Key_Of_Part(std::string_view center_part);

// Sets `order` of every son by the rule above.
void Assign_Son_Orders(std::span<T_Son_Order> sons);

}  // namespace vdo

// Screens that show data a saved document changes: the invoice, sales
// issue, multi-issue, change-invoice and gift-change screens clear an open
// screen of a linked id after they commit, so that it does not keep stale
// data.
#pragma once

#include <string>

namespace vdo {

// Clears every open data-entry screen whose id equals the given one (case
// ignored), when that id stands in a line of `Linked_Forms_List` (case
// ignored); screens of other ids, and every screen when the id is not
// listed, are left alone. 0.
int Clear_Open_Form_By_Id(const std::string& screen_id);

}  // namespace vdo

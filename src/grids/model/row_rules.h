// Plain rules of the grid's rows, apart from any widget: which row a walk
// stops on, which columns the emptiness test reads, and how a column id is
// found in the key-column text.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vdo {

// The first row from row + step on, in steps of step (a step of 0 counts as
// +1 after the first probe, which is row itself), inside 1 .. count, for
// which usable answers true; -1 when the walk leaves that range.
int Next_Usable_Row(int row, int step, int count, const std::function<bool(int)>& usable);

// The positions the emptiness test reads: 0 to 4 of the column list (or
// fewer columns), leaving out counter columns.
std::vector<int> Empty_Test_Positions(const std::vector<bool>& is_counter);

// True when col_id occurs anywhere in the key-column text, ignoring case (a
// part of an id matches too: the text is searched, not split).
bool Key_Text_Names(const std::string& key_col_ids, const std::string& col_id);

}  // namespace vdo

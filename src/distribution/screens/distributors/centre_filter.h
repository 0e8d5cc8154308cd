// Holding a distributor-code control to one service centre: the counter
// picks and types only distributors of its own centre. The search takes
// the centre as a value of its query ("##" token), the key check as an
// escaped literal (its filter is SQL text); a centre holding a quote works.
#pragma once

#include <string>

namespace vdo {

class O_CustomControl;
class O_Flds;

void Hold_Search_To_Centre(O_CustomControl& control, O_Flds& query_flds, const std::string& centre);
void Hold_Validation_To_Centre(O_CustomControl& control, const std::string& centre);

}  // namespace vdo

// Clearing linked screens (see linked_screens.h).
#include "distribution/screens/linked_screens.h"

#include <vector>

#include "core/lines.h"
#include "core/text.h"
#include "distribution/core/ds_globals.h"
#include "forms/base/form_prop.h"
#include "forms/base/screen_lists.h"
#include "forms/screens/de_form.h"

namespace vdo {

// Tests the trimmed, upper-cased id twice: loosely, as part of a listed line, then exactly,
// against the id of each live data-entry screen, and clears the screens that match; an empty id or
// a null list ends it at once.
int Clear_Open_Form_By_Id(const std::string& screen_id) {
  const std::string wanted = Upper_Text(Trim_Text(screen_id));
  const TStringList* linked = DS_Globals().Linked_Forms_List.get();
  if (wanted.empty() || linked == nullptr) return 0;
  bool listed = false;
  // A listed "B_X1" also admits "B_X"; the exact test below still decides.
  for (const std::string& line : *linked) listed = listed || Upper_Text(line).find(wanted) != std::string::npos;
  if (!listed) return 0;
  // Clearing may close or open screens: walk a copy.
  const std::vector<U_Abs_form*> screens = Live_Screens();
  for (U_Abs_form* screen : screens) {
    auto* form = dynamic_cast<O_DEForm*>(screen);
    if (form == nullptr || form->Form_Prop() == nullptr) continue;
    if (Upper_Text(form->Form_Prop()->Id()) == wanted) form->Clear_Form();
  }
  return 0;
}

}  // namespace vdo

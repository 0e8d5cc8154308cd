// The mark of a before- or after-save handler that refused the running
// save of its screen and has told the user why (or the user chose to stop
// it): the save then shows no second, generic message for the veto
// (kErr_Rollback, "Cancelling database operations .. Rollback is done").
// The mark lasts until the screen's save ends; the next save starts
// without it.
#pragma once

namespace vdo {

class O_Form;

void Save_Refusal_Shown(const O_Form& form);

}  // namespace vdo

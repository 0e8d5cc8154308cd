// The bonus-plan area of the distribution screens: the ladders, the plan's
// master records and their searches, the cheque titles' definition and
// their award and suggestion runs.
#pragma once

namespace vdo {

// Registers the plan screens; a second call changes nothing.
void Register_Plan_Screens();

}  // namespace vdo

// The log-in folder's screens (log-in, password change, data location): their definitions and classes, registered
// with the forms engine (and the control classes they name that the forms
// engine does not register itself). Registering again changes nothing.
#pragma once

namespace vdo {

void Register_Login_Screens();
// Declares the columns of the data locations (S_LOC_TBL) that the data
// location reads; before the schema is made.
void Register_Data_Location_Schema();

}  // namespace vdo

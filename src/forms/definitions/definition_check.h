// Checks that a loaded screen names only what exists: each control's
// master control, dictionary and table, and its form-property component's
// dictionary, master table and document-date control. Classes, properties
// and handlers are already checked by the loading itself.
#pragma once

#include <string>
#include <vector>

namespace vdo {

class U_Abs_form;

// One line per name that resolves to nothing: "<screen>: <component>:
// <what>"; empty when all exist.
std::vector<std::string> Check_Screen_Names(U_Abs_form& form);

// Makes every registered screen class in turn and checks it: a class that
// is not made gives the error-log reason, one that is gives its
// `Check_Screen_Names` lines.
std::vector<std::string> Check_Registered_Screens(const std::string& session_id);

}  // namespace vdo

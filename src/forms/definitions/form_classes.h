// The registry of screen classes: each class, "T" + screen id, with the
// factory that makes its screen object and the kind of screen it is.
// Names are compared without regard to case; registering a name a second
// time does nothing. Each library fills it with its own explicit
// registration function at start-up (static self-registration would be
// dropped by the linker from a static library).
//
// `Create_Registered_Form` makes the screen, reads its definition (the
// definition registered under the class name, when there is one) and runs
// its creation. When the definition does not load no screen is made: the
// answer is null and the error log holds the reason ("<file>: <key path>:
// <what is wrong>").
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace vdo {

class U_Abs_form;

// The kind of a screen, as the menu's permission check asks it.
enum T_Form_Kind : std::uint8_t { fkData_Entry, fkProcess, fkSearch, fkOther };

using T_Form_Factory = std::function<std::unique_ptr<U_Abs_form>()>;

// Registers the class; false (and nothing changes) when the name is there.
bool Register_Form_Class(const std::string& class_name, T_Form_Kind kind, T_Form_Factory factory);
bool Form_Class_Exists(const std::string& class_name);
// The kind of the class; fkOther for an unknown name.
T_Form_Kind Form_Class_Kind(const std::string& class_name);
// Every registered class name, as registered, in name order.
std::vector<std::string> Form_Class_Names();
// Removes the class (tests register their own screens for a while).
void Unregister_Form_Class(const std::string& class_name);

// The screen of the class, created and loaded in the session (what it
// makes while it is built belongs to that session too); null for an
// unknown class or a definition that does not load (logged).
std::unique_ptr<U_Abs_form> Create_Registered_Form(const std::string& class_name, QWidget* owner,
                                                   const std::string& session_id);

}  // namespace vdo

// The message service: what puts a message box on the screen and sounds
// the message beep. The session subsystem words every message; the boxes
// belong to the user-interface library above it, which registers its
// implementation at start-up.
//
// The default implementation, in use until then (and in every test that
// registers nothing), shows nothing and answers "0", as a box closed
// without OK would; its beep is the core's `Beep_Sound`. Tests register a
// recorder that keeps every box and beep and answers from a script, so no
// modal loop ever blocks a test.
//
// Only the user-interface thread calls the service.
#pragma once

#include <string>

#include "core/enums.h"
#include "core/types.h"

namespace vdo {

// Button sets of a box.
inline constexpr int kButtons_None = 0;
inline constexpr int kButtons_OK_Cancel = 1;
inline constexpr int kButtons_OK = 2;  // also any value other than 0 and 1

class O_Message_Service {
 public:
  O_Message_Service() = default;
  O_Message_Service(const O_Message_Service&) = delete;
  O_Message_Service& operator=(const O_Message_Service&) = delete;
  virtual ~O_Message_Service() = default;

  // Shows a modal box of the language (which decides button captions and
  // reading order) with the text, the title and the button set, and
  // returns when it closes: "1" only when it was closed with OK, "0"
  // otherwise. The default shows nothing and answers "0".
  virtual T_Logic Show_Message_Form(T_Language language, const std::string& text, const std::string& title,
                                    int buttons);
  // Sounds the system's default message beep. The default calls
  // `Beep_Sound`.
  virtual void Message_Beep();
};

// The registered implementation; the default one when none is. Never null.
O_Message_Service& Message_Service();
// Registers `service` (not owned; it must outlive its registration) and
// returns the one registered before (null when the default was in use).
// Passing null goes back to the default.
O_Message_Service* Register_Message_Service(O_Message_Service* service);

}  // namespace vdo

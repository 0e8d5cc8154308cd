// What the program needs from the operating system itself: the machine's
// name and the user running the program (machine parameters, the operation
// log), opening a file or starting a program through the desktop, and
// switching the keyboard layout to the language being typed.
//
// Names come back as 8-bit texts of the program's code page. Machine rows
// written by the Windows programs of the suite carry Windows computer names,
// which the host names here do not match.
#pragma once

#include <functional>
#include <string>

#include "core/enums.h"
#include "core/lines.h"

namespace vdo {

// The host name (`gethostname`) as cp1256; "" when it cannot be read.
std::string Get_Computer_Name();
// The login name of the user running the process (its effective user id,
// else the USER variable) as cp1256; "" when neither is known.
std::string Get_Windows_User_Name();

// Results of `Shell_Execute_File`: above 32 means started.
inline constexpr int kShell_Started = 33;
inline constexpr int kShell_File_Not_Found = 2;
inline constexpr int kShell_Not_Started = 31;

// Opens a file or starts a program, detached from this process (its own
// session, no shared standard streams; it is never waited for):
//   - a regular file the user may execute is started itself, with the
//     parameter text split into arguments (`Split_Shell_Params`);
//   - any other file, and a name holding "://" (a web address), is handed as
//     the one argument to the desktop's opener (`Shell_Open_Program`,
//     "xdg-open"); the parameters are not passed;
// No shell reads the file name or the parameters. Returns kShell_Started
// when the program was started, kShell_File_Not_Found when the file does not
// exist, kShell_Not_Started when the program could not be started.
int Shell_Execute_File(const std::string& file, const std::string& params);
// The arguments of a parameter text: blanks separate, a pair of double
// quotes keeps blanks inside one argument (the quotes themselves are
// dropped); no other character is special.
TStringList Split_Shell_Params(const std::string& params);
// The program that opens documents and addresses; "xdg-open" unless set.
// Setting "" puts "xdg-open" back. Returns the previous program.
std::string Shell_Open_Program();
std::string Set_Shell_Open_Program(const std::string& program);

// The byte as exactly two upper-case hexadecimal digits.
std::string Byte2Hex(unsigned char value);

// What activates a keyboard layout, given its name ("00000401" Arabic
// (Saudi Arabia), "00000409" English (United States)). The user interface
// installs one; until then nothing changes. Returns the previous handler;
// an empty handler puts the do-nothing one back.
using T_Keyboard_Layout_Handler = std::function<void(const std::string& layout_name)>;
T_Keyboard_Layout_Handler Set_Keyboard_Layout_Handler(T_Keyboard_Layout_Handler handler);

// Hands the layout of the language's text direction to the layout handler:
// "000004" + Byte2Hex(9) (00000409) for a left-to-right language, "000004" +
// Byte2Hex(1) (00000401) for a right-to-left one. The direction comes from
// the application-wide system parameters: "S_Lang1_Direction" when the
// language is "S_LANG1", "S_Lang2_Direction" when it is "S_LANG2", else left
// to right (0 is right to left, 1 left to right). A parameter the system
// parameters do not answer reads as its default (S_LANG1 0 = ARABIC,
// S_LANG2 1 = LATIN, directions 0 and 1).
void Set_Keyboard_Language(T_Language language);

}  // namespace vdo

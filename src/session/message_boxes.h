// Telling the user something and asking yes/no: information boxes with OK,
// question boxes with OK and Cancel, and numbered error boxes that show a
// message number with its text. Every box goes through the message service
// (session/message_service.h).
//
// Rules every routine keeps:
//   - each takes the language to speak in and both texts (or a caption id
//     or message number from which both come); when the language is the
//     system's first language (`Get_First_Language`) the first-language
//     text is shown, otherwise the second-language one;
//   - every box is titled by caption S_MSG_FROM_SYS of the chosen language
//     ("رسالة من النظام" / "Module Message" when the store has none);
//   - while silent mode is on (`Is_Silent`) no box is shown and questions
//     answer "1"; a program whose `env_type` is not `etdesktop` shows no
//     box either, and its questions answer "1" too;
//   - numbered boxes write "<S_MSG_NO> :<number> <text>", the number by
//     `Num2Text`; numbers -1 to -10 are silent failures that neither beep
//     nor show; any other number but 0 beeps first, even in silent mode or
//     outside the desktop;
//   - caption lookups register their default when the store lacks the
//     caption (the first default registered for a language is what every
//     later box shows). The routines pass S_MSG_NO defaults with and
//     without a trailing blank exactly as listed at each one.
//
// Results are T_Logic: information boxes "0", questions "1" only for OK.
// Texts are cp1256.
#pragma once

#include <string>

#include "core/enums.h"
#include "core/types.h"

namespace vdo {

// An information box when the program runs as a desktop program. Always "0".
T_Logic Show_Message(T_Language language, const std::string& first_text, const std::string& second_text);
// "1" at once in silent mode or outside the desktop; otherwise a question
// box: "1" for OK, "0" for Cancel or a box closed from its title bar.
T_Logic Confirm_Message(T_Language language, const std::string& first_text, const std::string& second_text);

// `Show_Message` / `Confirm_Message` of the caption's two texts
// (`Get_Caption_AText` and `Get_Caption_LText` with the defaults).
T_Logic Show_Caption_Message(T_Language language, const std::string& caption_id, const std::string& first_default,
                             const std::string& second_default);
T_Logic Confirm_Caption_Message(T_Language language, const std::string& caption_id,
                                const std::string& first_default, const std::string& second_default);

// The text of the number from the message table alone (no stored row is
// read), without the number and without a beep. Always "0".
T_Logic Show_Message_No(T_Language language, int number);

// "1" for number 0 and nothing else happens; "0" for any other number. A
// number outside -10..-1 beeps and shows its text (fetched, a stored row
// included, by `Get_Message_No_AText` / `Get_Message_No_LText`) in
// "<S_MSG_NO> :<number> <text>"; S_MSG_NO defaults "رسالة رقم " and
// "Message No".
T_Logic Show_Error_No(T_Language language, int number);
// As `Show_Error_No`, the extra text appended right after the message text
// of each line's own language; the first-language line writes ":" in place
// of " :". S_MSG_NO defaults "رسالة رقم " and "Message No".
T_Logic Show_Error_No_Extra(T_Language language, int number, const std::string& first_extra,
                            const std::string& second_extra);
// `Show_Error_No_Extra` with the caption's two texts as the extra texts.
T_Logic Show_Error_No_Caption(T_Language language, int number, const std::string& caption_id,
                              const std::string& first_default, const std::string& second_default);
// As `Show_Error_No` with an extra text beside the message text:
//   extra_first "0": "<S_MSG_NO> :<n> <text>  <extra>" in the first
//     language, "<S_MSG_NO>:<n> <text>  <extra>" in the second (S_MSG_NO
//     defaults "رسالة رقم" and "Message No ");
//   any other value: "<S_MSG_NO> :<n> <extra> <text>" in the first language,
//     "<S_MSG_NO> :<n>  <extra> <text>" in the second (defaults "رسالة رقم"
//     and "Message No").
T_Logic Show_Error_No_Text(T_Language language, int number, const std::string& first_extra,
                           const std::string& second_extra, T_Logic extra_first);
// "1" for number 0 or in silent mode, without beep or box; "0" for -10..-1;
// otherwise the beep and a question box of the numbered line (S_MSG_NO
// defaults "رسالة رقم" and "Message No"), answered as `Confirm_Message`.
T_Logic Confirm_Error_No(T_Language language, int number);

}  // namespace vdo

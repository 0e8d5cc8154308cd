// Information, question and numbered error boxes over the message service.
#include "session/message_boxes.h"

#include "core/codec.h"
#include "core/globals.h"
#include "core/number.h"
#include "session/captions.h"
#include "session/message_service.h"
#include "session/messages.h"
#include "session/sys_params.h"

namespace vdo {

namespace {

// Caption defaults whose text is Arabic, converted to cp1256 once.
struct Defaults {
  std::string from_sys_a = Utf8_To_Cp1256("رسالة من النظام");
  // Differs from msg_no_a only by its closing blank, which shows in the joined text: Show_Error_No
  // adds " :" and gets two blanks before the colon, while Show_Error_No_Extra adds ":" and gets
  // one.
  std::string msg_no_a_blank = Utf8_To_Cp1256("رسالة رقم ");
  std::string msg_no_a = Utf8_To_Cp1256("رسالة رقم");
};

// Built at the first call and kept until the program ends, so the conversion does not run during
// static initialisation and the references handed out stay valid.
const Defaults& defaults() {
  static const Defaults d;
  return d;
}

constexpr const char* kMsgFromSys = "S_MSG_FROM_SYS";
constexpr const char* kMsgNo = "S_MSG_NO";

bool is_first(T_Language language) { return language == Get_First_Language(); }

bool is_desktop() { return Main_Data().env_type == etdesktop; }

// Numbers -1 to -10 report a stop the user has already been told of.
bool is_silent_number(int number) { return number >= -10 && number <= -1; }

// The box behind every routine: nothing in silent mode, else the text and
// title of the language's side, answered by the message form.
T_Logic Show_Message_Box(T_Language language, const std::string& first_text, const std::string& second_text,
                         int buttons) {
  // Only Show_Message can reach this in silent mode, and it drops the answer; Confirm_Message
  // tests silent mode itself, because there the answer has to be true.
  if (Is_Silent() == kLogicTrue) return kLogicFalse;
  const bool first = is_first(language);
  // The text of the other side is never read, so a caller may pass an empty string for it, as
  // Show_Message_No does.
  const std::string& text = first ? first_text : second_text;
  const std::string title = first ? Get_Caption_AText(kMsgFromSys, defaults().from_sys_a)
                                  : Get_Caption_LText(kMsgFromSys, "Module Message");
  return Message_Service().Show_Message_Form(language, text, title, buttons);
}

// The message text of the box's language, a stored row included.
std::string message_text(T_Language language, int number) {
  return is_first(language) ? Get_Message_No_AText(number) : Get_Message_No_LText(number);
}

}  // namespace

T_Logic Show_Message(T_Language language, const std::string& first_text, const std::string& second_text) {
  // The form's answer is dropped: the result is false whether or not a box was shown, so it tells
  // the caller nothing about the user.
  if (is_desktop()) Show_Message_Box(language, first_text, second_text, kButtons_OK);
  return kLogicFalse;
}

T_Logic Confirm_Message(T_Language language, const std::string& first_text, const std::string& second_text) {
  // Without a user to ask, in silent mode or off the desktop, the question counts as accepted and
  // the caller goes on.
  if (Is_Silent() == kLogicTrue) return kLogicTrue;
  if (!is_desktop()) return kLogicTrue;
  return Show_Message_Box(language, first_text, second_text, kButtons_OK_Cancel);
}

T_Logic Show_Caption_Message(T_Language language, const std::string& caption_id, const std::string& first_default,
                             const std::string& second_default) {
  // Both sides are looked up although one is shown, since the choice by language is made later, in
  // Show_Message_Box.
  const std::string first = Get_Caption_AText(caption_id, first_default);
  const std::string second = Get_Caption_LText(caption_id, second_default);
  return Show_Message(language, first, second);
}

T_Logic Confirm_Caption_Message(T_Language language, const std::string& caption_id,
                                const std::string& first_default, const std::string& second_default) {
  const std::string first = Get_Caption_AText(caption_id, first_default);
  const std::string second = Get_Caption_LText(caption_id, second_default);
  return Confirm_Message(language, first, second);
}

T_Logic Show_Message_No(T_Language language, int number) {
  // Shows the bare text: no number in front, no beep, and neither 0 nor -1 to -10 is treated apart
  // as in the error routines.
  if (is_first(language)) return Show_Message(language, Get_Message_AText(number), "");
  return Show_Message(language, "", Get_Message_LText(number));
}

// The result works as a success test: 0 gives true, any other number false. Number -3 gives false
// without a box; 12 with the default second-language caption shows "Message No :12 " and the
// message text.
T_Logic Show_Error_No(T_Language language, int number) {
  if (number == 0) return kLogicTrue;
  if (is_silent_number(number)) return kLogicFalse;
  const std::string text = message_text(language, number);
  Message_Service().Message_Beep();
  const std::string n = Num2Text(number);
  // The text is already in the box's language, so it can stand in both arguments; only the
  // matching one is shown.
  Show_Message(language, Get_Caption_AText(kMsgNo, defaults().msg_no_a_blank) + " :" + n + " " + text,
               Get_Caption_LText(kMsgNo, "Message No") + " :" + n + " " + text);
  return kLogicFalse;
}

T_Logic Show_Error_No_Extra(T_Language language, int number, const std::string& first_extra,
                            const std::string& second_extra) {
  if (number == 0) return kLogicTrue;
  if (is_silent_number(number)) return kLogicFalse;
  const std::string first_text = Get_Message_No_AText(number);
  const std::string second_text = Get_Message_No_LText(number);
  Message_Service().Message_Beep();
  const std::string n = Num2Text(number);
  // The extra follows the message text with no blank between, so the caller brings its own
  // separator.
  Show_Message(language, Get_Caption_AText(kMsgNo, defaults().msg_no_a_blank) + ":" + n + " " + first_text + first_extra,
               Get_Caption_LText(kMsgNo, "Message No") + " :" + n + " " + second_text + second_extra);
  return kLogicFalse;
}

T_Logic Show_Error_No_Caption(T_Language language, int number, const std::string& caption_id,
                              const std::string& first_default, const std::string& second_default) {
  // The captions are resolved before the number is tested, so these lookups run even for 0.
  const std::string first_extra = Get_Caption_AText(caption_id, first_default);
  const std::string second_extra = Get_Caption_LText(caption_id, second_default);
  return Show_Error_No_Extra(language, number, first_extra, second_extra);
}

T_Logic Show_Error_No_Text(T_Language language, int number, const std::string& first_extra,
                           const std::string& second_extra, T_Logic extra_first) {
  if (number == 0) return kLogicTrue;
  if (is_silent_number(number)) return kLogicFalse;
  const std::string text = message_text(language, number);
  Message_Service().Message_Beep();
  const std::string n = Num2Text(number);
  const std::string first_caption = Get_Caption_AText(kMsgNo, defaults().msg_no_a);
  // Only kLogicFalse puts the message text first; any other value puts the extra first. With
  // number 12, text "Locked" and extra "A1", the second-language defaults give "Message No :12
  // Locked  A1" here and "Message No :12  A1 Locked" in the other branch.
  if (extra_first == kLogicFalse) {
    Show_Message(language, first_caption + " :" + n + " " + text + "  " + first_extra,
                 Get_Caption_LText(kMsgNo, "Message No ") + ":" + n + " " + text + "  " + second_extra);
  } else {
    Show_Message(language, first_caption + " :" + n + " " + first_extra + " " + text,
                 Get_Caption_LText(kMsgNo, "Message No") + " :" + n + "  " + second_extra + " " + text);
  }
  return kLogicFalse;
}

T_Logic Confirm_Error_No(T_Language language, int number) {
  // Silent mode is tested before the -1 to -10 range, so -5 answers true in silent mode and false
  // otherwise. It also comes before the beep, which is therefore not sounded in silent mode.
  if (number == 0 || Is_Silent() == kLogicTrue) return kLogicTrue;
  if (is_silent_number(number)) return kLogicFalse;
  const std::string text = message_text(language, number);
  Message_Service().Message_Beep();
  const std::string n = Num2Text(number);
  return Confirm_Message(language, Get_Caption_AText(kMsgNo, defaults().msg_no_a) + " :" + n + " " + text,
                         Get_Caption_LText(kMsgNo, "Message No") + " :" + n + " " + text);
}

}  // namespace vdo

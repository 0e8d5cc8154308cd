// Information, question and numbered error boxes, shown through a recorder
// of the message service.
//
// The caption store is process-wide and keeps the first default registered
// for S_MSG_NO, and the routines pass it with and without a trailing blank.
// Expected lines therefore use the caption the store holds before the call,
// or the routine's own default when it holds none (as in a test run alone);
// the line tests are parameterised so that each case runs in a process of
// its own under CTest and checks its default.
#include "session/message_boxes.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "core/codec.h"
#include "core/globals.h"
#include "kit/message_recorder.h"
#include "session/captions.h"
#include "session/messages.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// Default system parameters (ARABIC first, LATIN second), a desktop
// program, not silent, and a recorder in place of the boxes.
class Message_Boxes : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_params_ = Set_Main_Sys_Params(&params_);
    previous_env_ = Main_Data().env_type;
    Main_Data().env_type = etdesktop;
  }
  void TearDown() override {
    while (silent_pushes_ > 0) {
      Pop_Silent();
      --silent_pushes_;
    }
    Main_Data().env_type = previous_env_;
    Set_Main_Sys_Params(previous_params_);
  }

  void silent() {
    Silent_On();
    ++silent_pushes_;
  }

  o_main_sys_params params_;
  o_main_sys_params* previous_params_ = nullptr;
  t_env_type previous_env_ = etdesktop;
  int silent_pushes_ = 0;
  Message_Recorder recorder_;
};

// The S_MSG_NO caption a box of the language will show.
std::string msg_no(T_Language language, const std::string& default_text) {
  const std::string stored = Caption_Store().Get_Lang_Text(language, "S_MSG_NO");
  return stored.empty() ? default_text : stored;
}

std::string ar(const char* utf8) { return Utf8_To_Cp1256(utf8); }

TEST_F(Message_Boxes, ShowErrorNoAnswersBeepsAndShowsByNumber) {
  const std::string msg_no_l = msg_no(LATIN, "Message No");
  const std::string msg_no_a = msg_no(ARABIC, ar("رسالة رقم "));
  struct Case {
    const char* name;
    T_Language language;
    int number;
    bool silent;
    T_Logic result;
    int beeps;
    std::optional<std::string> shown;  // the one box's text; none: no box
  };
  const Case cases[] = {
      // name                language number silent result beeps shown
      {"zero is success", LATIN, 0, false, '1', 0, std::nullopt},
      {"-5 is silent", LATIN, -5, false, '0', 0, std::nullopt},
      {"-1 is silent", ARABIC, -1, false, '0', 0, std::nullopt},
      {"-10 is silent", LATIN, -10, false, '0', 0, std::nullopt},
      {"-11 has no text", LATIN, -11, false, '0', 1, msg_no_l + " :-11 "},
      {"silent mode beeps only", LATIN, -1054, true, '0', 1, std::nullopt},
      {"first language", ARABIC, -1054, false, '0', 1, msg_no_a + " :-1054 " + Get_Message_AText(-1054)},
      {"distribution number", LATIN, 20056, false, '0', 1,
       msg_no_l + " :20056 " + Get_Message_No_LText(20056)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.silent) silent();
    recorder_.answer('1');  // even OK does not make an error box succeed
    EXPECT_EQ(Show_Error_No(c.language, c.number), c.result);
    if (c.silent) {
      Pop_Silent();
      --silent_pushes_;
    }
    EXPECT_EQ(recorder_.beeps, c.beeps);
    if (c.shown) {
      ASSERT_EQ(recorder_.boxes.size(), 1u);
      EXPECT_EQ(recorder_.boxes[0].text, *c.shown);
      EXPECT_EQ(recorder_.boxes[0].language, c.language);
      EXPECT_EQ(recorder_.boxes[0].buttons, kButtons_OK);
    } else {
      EXPECT_TRUE(recorder_.boxes.empty());
    }
    recorder_.clear();
  }
}

// Questions answer "1" without asking in silent mode and outside the desktop;
// an error question still beeps outside the desktop, but not when silent.
TEST_F(Message_Boxes, QuestionsAnswerYesWithoutABoxWhenNoneMayShow) {
  struct Case {
    const char* name;
    bool silent;
    t_env_type env;
    std::function<T_Logic()> ask;
    int beeps;
  };
  const Case cases[] = {
      {"confirm, silent", true, etdesktop, [] { return Confirm_Message(LATIN, "a", "b"); }, 0},
      {"confirm, service", false, etservice, [] { return Confirm_Message(LATIN, "a", "b"); }, 0},
      {"error, silent", true, etdesktop, [] { return Confirm_Error_No(LATIN, -1054); }, 0},
      {"error, web", false, etweb2db, [] { return Confirm_Error_No(LATIN, -1054); }, 1},
      {"caption, mobile", false, etmobile,
       [] { return Confirm_Caption_Message(LATIN, "T_MSGBOX_ASK_MOBILE", "a", "b"); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.silent) silent();
    Main_Data().env_type = c.env;
    recorder_.answer('0');
    EXPECT_EQ(c.ask(), '1');
    EXPECT_TRUE(recorder_.boxes.empty());
    EXPECT_EQ(recorder_.beeps, c.beeps);
    Main_Data().env_type = etdesktop;
    if (c.silent) {
      Pop_Silent();
      --silent_pushes_;
    }
    recorder_.clear();
  }
  EXPECT_EQ(Confirm_Error_No(LATIN, 0), '1');
  EXPECT_EQ(Confirm_Error_No(LATIN, -3), '0');
  EXPECT_TRUE(recorder_.boxes.empty());
  EXPECT_EQ(recorder_.beeps, 0);
}

TEST_F(Message_Boxes, QuestionAnswersTheButtonAndInformationAlwaysZero) {
  recorder_.answer('1');
  recorder_.answer('0');
  recorder_.answer('1');
  EXPECT_EQ(Confirm_Message(LATIN, "first", "second"), '1');
  EXPECT_EQ(Confirm_Message(LATIN, "first", "second"), '0');
  EXPECT_EQ(Show_Message(LATIN, "first", "second"), '0') << "OK was pressed";
  ASSERT_EQ(recorder_.boxes.size(), 3u);
  EXPECT_EQ(recorder_.boxes[0].buttons, kButtons_OK_Cancel);
  EXPECT_EQ(recorder_.boxes[2].buttons, kButtons_OK);
  EXPECT_EQ(recorder_.boxes[2].text, "second");
  EXPECT_EQ(recorder_.boxes[2].title, "Module Message");

  EXPECT_EQ(Show_Message(ARABIC, "first", "second"), '0');
  ASSERT_EQ(recorder_.boxes.size(), 4u);
  EXPECT_EQ(recorder_.boxes[3].text, "first");
  EXPECT_EQ(recorder_.boxes[3].title, Get_Caption_AText("S_MSG_FROM_SYS", ar("رسالة من النظام")));

  Main_Data().env_type = etservice;
  EXPECT_EQ(Show_Message(LATIN, "first", "second"), '0');
  EXPECT_EQ(recorder_.boxes.size(), 4u) << "no box outside the desktop";
}

// The first language is whatever the system parameters say: with LATIN
// first, a LATIN box shows the first-language text.
TEST_F(Message_Boxes, LanguageChoiceFollowsTheConfiguredFirstLanguage) {
  params_.SetLang1(LATIN);
  params_.SetLang2(ARABIC);
  Show_Message(LATIN, "first", "second");
  Show_Message(ARABIC, "first", "second");
  ASSERT_EQ(recorder_.boxes.size(), 2u);
  EXPECT_EQ(recorder_.boxes[0].text, "first");
  EXPECT_EQ(recorder_.boxes[1].text, "second");
}

TEST_F(Message_Boxes, CaptionMessagesShowTheCaptionOfTheLanguage) {
  Add_Caption_Text("T_MSGBOX_STORED", "\xC3", "Stored caption");
  recorder_.answer('1');
  EXPECT_EQ(Confirm_Caption_Message(LATIN, "T_MSGBOX_STORED", "a", "default"), '1');
  EXPECT_EQ(Show_Caption_Message(ARABIC, "T_MSGBOX_NEW", "\xC8", "New"), '0');
  ASSERT_EQ(recorder_.boxes.size(), 2u);
  EXPECT_EQ(recorder_.boxes[0].text, "Stored caption");
  EXPECT_EQ(recorder_.boxes[1].text, "\xC8");
  EXPECT_EQ(Get_Caption_LText("T_MSGBOX_NEW", "later"), "New") << "the lookup registered both defaults";
}

TEST_F(Message_Boxes, ShowMessageNoShowsTheTextAloneWithoutBeep) {
  EXPECT_EQ(Show_Message_No(LATIN, -1054), '0');
  EXPECT_EQ(Show_Message_No(ARABIC, -1054), '0');
  ASSERT_EQ(recorder_.boxes.size(), 2u);
  EXPECT_EQ(recorder_.boxes[0].text, "Cancelling database operations .. Rollback is done");
  EXPECT_EQ(recorder_.boxes[1].text, Get_Message_AText(-1054));
  EXPECT_EQ(recorder_.beeps, 0);
}

// ---- The exact line of each numbered routine, one process per case.

struct Line_Case {
  const char* name;
  T_Language language;
  const char* msg_no_default;  // UTF-8
  std::function<T_Logic(T_Language)> show;
  // The line from the S_MSG_NO caption and the message text of the language.
  std::function<std::string(const std::string& caption, const std::string& text)> line;
};

void PrintTo(const Line_Case& c, std::ostream* out) { *out << c.name; }

const std::string kA = Utf8_To_Cp1256("زيادة");  // first-language extra text

const Line_Case kLineCases[] = {
    {"ErrorFirst", ARABIC, "رسالة رقم ", [](T_Language l) { return Show_Error_No(l, -1054); },
     [](const std::string& c, const std::string& t) { return c + " :-1054 " + t; }},
    {"ExtraFirst", ARABIC, "رسالة رقم ", [](T_Language l) { return Show_Error_No_Extra(l, -1054, kA, "+x"); },
     [](const std::string& c, const std::string& t) { return c + ":-1054 " + t + kA; }},
    {"ExtraSecond", LATIN, "Message No", [](T_Language l) { return Show_Error_No_Extra(l, -1054, kA, "+x"); },
     [](const std::string& c, const std::string& t) { return c + " :-1054 " + t + "+x"; }},
    {"CaptionSecond", LATIN, "Message No",
     [](T_Language l) { return Show_Error_No_Caption(l, -1054, "T_MSGBOX_EXTRA", kA, " (extra)"); },
     [](const std::string& c, const std::string& t) { return c + " :-1054 " + t + " (extra)"; }},
    {"TextAfterFirst", ARABIC, "رسالة رقم", [](T_Language l) { return Show_Error_No_Text(l, -1054, kA, "x", '0'); },
     [](const std::string& c, const std::string& t) { return c + " :-1054 " + t + "  " + kA; }},
    {"TextAfterSecond", LATIN, "Message No ",
     [](T_Language l) { return Show_Error_No_Text(l, -1054, kA, "x", '0'); },
     [](const std::string& c, const std::string& t) { return c + ":-1054 " + t + "  x"; }},
    {"TextBeforeFirst", ARABIC, "رسالة رقم", [](T_Language l) { return Show_Error_No_Text(l, -1054, kA, "x", '1'); },
     [](const std::string& c, const std::string& t) { return c + " :-1054 " + kA + " " + t; }},
    {"TextBeforeSecond", LATIN, "Message No",
     [](T_Language l) { return Show_Error_No_Text(l, -1054, kA, "x", '1'); },
     [](const std::string& c, const std::string& t) { return c + " :-1054  x " + t; }},
    {"ConfirmFirst", ARABIC, "رسالة رقم", [](T_Language l) { return Confirm_Error_No(l, -1054); },
     [](const std::string& c, const std::string& t) { return c + " :-1054 " + t; }},
};

class Numbered_Line : public Message_Boxes, public ::testing::WithParamInterface<Line_Case> {};

TEST_P(Numbered_Line, ShowsTheExactLineOnce) {
  const Line_Case& c = GetParam();
  const std::string caption = msg_no(c.language, Utf8_To_Cp1256(c.msg_no_default));
  const std::string text = c.language == ARABIC ? Get_Message_AText(-1054) : Get_Message_LText(-1054);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(c.show(c.language), '0');
  EXPECT_EQ(recorder_.beeps, 1);
  ASSERT_EQ(recorder_.boxes.size(), 1u);
  EXPECT_EQ(recorder_.boxes[0].text, c.line(caption, text));
}

INSTANTIATE_TEST_SUITE_P(Lines, Numbered_Line, ::testing::ValuesIn(kLineCases),
                         [](const ::testing::TestParamInfo<Line_Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vdo

// Machine and user names, opening files, keyboard layouts.
#include "session/platform.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "files_fixture.h"

namespace vdo {
namespace {

using testing_files::Files_Test;

class Platform_Test : public Files_Test {
 protected:
  // Both settings are made through free functions and outlive the test object, so they are put
  // back here, which also runs after a failed expectation. The keyboard test's handler refers to a
  // local vector and must not stay registered once that test has returned.
  void TearDown() override {
    Set_Shell_Open_Program("");
    Set_Keyboard_Layout_Handler(nullptr);
    Files_Test::TearDown();
  }
};

TEST_F(Platform_Test, NamesOfTheMachineAndTheUserAreKnown) {
  EXPECT_FALSE(Get_Computer_Name().empty());
  EXPECT_FALSE(Get_Windows_User_Name().empty());
}

TEST(Platform, Byte2HexWritesTwoUpperCaseDigits) {
  // 9 and 10 straddle the step from digits to letters, and 171 is 10 * 16 + 11, hence AB.
  const std::vector<std::pair<int, std::string>> rows = {{0, "00"}, {9, "09"}, {10, "0A"}, {171, "AB"}, {255, "FF"}};
  for (const auto& [value, hex] : rows) EXPECT_EQ(Byte2Hex(static_cast<unsigned char>(value)), hex) << value;
}

TEST(Platform, ParametersSplitAtBlanksOutsideDoubleQuotesAndNothingElse) {
  // Quotes group blanks without ending a word, so a"b c"d gives the one argument ab cd. A bare
  // pair of quotes gives one empty argument, where an empty text gives none. Shell signs such as ;
  // and | stay plain characters.
  const std::vector<std::pair<std::string, TStringList>> rows = {
      {"", {}},
      {"  a   b ", {"a", "b"}},
      {"\"a b\" c", {"a b", "c"}},
      {"a\"b c\"d", {"ab cd"}},
      {"\"\"", {""}},
      {"x;rm -rf y $(z) `w` | v", {"x;rm", "-rf", "y", "$(z)", "`w`", "|", "v"}},
  };
  for (const auto& [text, args] : rows) EXPECT_EQ(Split_Shell_Params(text), args) << text;
}

TEST_F(Platform_Test, OpeningAFileStartsTheOpenerOrTheProgramDetached) {
  const std::string document = put_file("docs/Report.TXT", "text");
  const std::string script = put_file("docs/run.sh", "#!/bin/sh\nexit 0\n");
  chmod(script.c_str(), 0755);
  // An executable file that is no program falls back to the opener.
  const std::string no_program = put_file("docs/data.bin", "no program");
  chmod(no_program.c_str(), 0755);

  Set_Shell_Open_Program("/bin/true");
  // A path that does not exist is reported as such even though the opener itself would start.
  EXPECT_EQ(Shell_Execute_File(dir_ + "docs/missing.txt", ""), kShell_File_Not_Found);
  EXPECT_EQ(Shell_Execute_File("", ""), kShell_File_Not_Found);
  EXPECT_EQ(Shell_Execute_File(document, ""), kShell_Started);
  EXPECT_EQ(Shell_Execute_File(dir_ + "DOCS/report.txt", ""), kShell_Started);  // found without regard to case
  EXPECT_EQ(Shell_Execute_File(script, "a \"b c\""), kShell_Started);
  EXPECT_EQ(Shell_Execute_File(no_program, ""), kShell_Started);
  // A web address goes to the opener without being looked up as a file, or it would read as not
  // found.
  EXPECT_EQ(Shell_Execute_File("https://example.invalid/x", ""), kShell_Started);

  // With an opener that cannot start, the script still does, which shows that it is run itself and
  // not through the opener.
  Set_Shell_Open_Program(dir_ + "no_such_opener");
  EXPECT_EQ(Shell_Execute_File(document, ""), kShell_Not_Started);
  EXPECT_EQ(Shell_Execute_File(no_program, ""), kShell_Not_Started);
  EXPECT_EQ(Shell_Execute_File(script, ""), kShell_Started);
}

TEST_F(Platform_Test, KeyboardFollowsTheDirectionOfEachLanguage) {
  std::vector<std::string> layouts;
  Set_Keyboard_Layout_Handler([&layouts](const std::string& name) { layouts.push_back(name); });

  // Parameters the system does not answer read as their defaults: Arabic
  // first, right to left; Latin second, left to right.
  for (T_Language language : {ARABIC, LATIN, ARABIC, LANG_02}) Set_Keyboard_Language(language);
  EXPECT_EQ(layouts, (std::vector<std::string>{"00000401", "00000409", "00000401", "00000409"}));

  // Latin first and right to left, Arabic second and left to right.
  layouts.clear();
  // Direction 0 means right to left here, so Latin now gets 00000401 and Arabic 00000409: the
  // layout follows the direction set for the language, not the language itself.
  services_.params = {{"S_LANG1", "1"}, {"S_LANG2", "0"}, {"S_Lang1_Direction", "0"}, {"S_Lang2_Direction", "1"}};
  for (T_Language language : {LATIN, ARABIC, LANG_03}) Set_Keyboard_Language(language);
  EXPECT_EQ(layouts, (std::vector<std::string>{"00000401", "00000409", "00000409"}));

  Set_Keyboard_Layout_Handler(nullptr);
  Set_Keyboard_Language(ARABIC);  // no handler: nothing happens
  EXPECT_EQ(layouts.size(), 3u);
}

}  // namespace
}  // namespace vdo

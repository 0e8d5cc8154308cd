// Ini files: parsing byte for byte, typed reads and writes, writing the
// file in one step.
#include "session/ini_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "files_fixture.h"

namespace vdo {
namespace {

using testing_files::Files_Test;

// The object as text: "[NAME]" per section, then "NAME=VALUE" per line,
// joined by "|".
std::string dump(const O_Ini_File& ini) {
  std::string text;
  for (int i = 0; i < ini.Sections.count(); ++i) {
    const O_Ini_Section* section = ini.Sections.Get_Item(i);
    // The inner parentheses make a std::string first. Without them two plain character pointers
    // would be added, which does not compile.
    text += (text.empty() ? "" : "|") + ("[" + section->Name + "]");
    for (int k = 0; k < section->count(); ++k) text += "|" + section->Get_Item(k)->line_astext();
  }
  return text;
}

// Fills the object from text in memory, so the parsing rules can be tested without a file.
std::unique_ptr<O_Ini_File> parsed(const std::string& text) {
  auto ini = std::make_unique<O_Ini_File>();
  TStringList lines = Lines_From_Text(text);
  ini->fill_Ini_File_form_string_list(lines);
  return ini;
}

TEST(Ini_File, LinesParseByteForByte) {
  struct Row {
    const char* name;
    std::string text, sections;
  };
  // Blanks around a value are dropped only when it is quoted. A header that is empty or lacks its
  // bracket is skipped without closing the section before it, so in "[S] A=1 [T B=2" the line B
  // still lands in S. The literal with \x01 is split because B is a hex digit and would be read as
  // part of the escape.
  const std::vector<Row> rows = {
      {"a blank after = is kept", "[S]\nA= x", "[S]|A= x"},
      {"names trimmed and upper-cased", "[ sec ]\n  na me  = v", "[SEC]|NA ME= v"},
      {"double quotes go with the blanks outside", "[S]\nA=  \"x y\"  ", "[S]|A=x y"},
      {"single quotes", "[S]\nA=' x '", "[S]|A= x "},
      {"a double and a single quote", "[S]\nA=\"x'", "[S]|A=x"},
      {"a lone quote reads empty", "[S]\nA=\"\nB='", "[S]|A=|B="},
      {"a quote inside stays", "[S]\nA=x\"y", "[S]|A=x\"y"},
      {"the first = splits", "[S]\nA=b=c", "[S]|A=b=c"},
      {"lines before the first header", "A=1\n[S]\nB=2", "[S]|B=2"},
      {"lines without =", "[S]\nnothing here\nB=2", "[S]|B=2"},
      {"an empty header", "[S]\nA=1\n[  ]\nB=2", "[S]|A=1|B=2"},
      {"a header without ]", "[S]\nA=1\n[T\nB=2", "[S]|A=1|B=2"},
      {"no comments", "[S]\n;a=1\n#b=2", "[S]|;A=1|#B=2"},
      {"text after ] is ignored", "[S] x\nA=1", "[S]|A=1"},
      {"duplicates kept", "[S]\nA=1\nA=2\n[s]\nA=3", "[S]|A=1|A=2|[S]|A=3"},
      {"control characters dropped", "[S]\nA\x01" "B=x\x02y\x1F", "[S]|AB=xy"},
      {"blank lines", "\n  \n[S]\n\n\tA=1\t\n", "[S]|A=1"},
      {"Arabic bytes", "[S]\nN=\xC7\xE1\xD3\xE1\xC7\xE3", "[S]|N=\xC7\xE1\xD3\xE1\xC7\xE3"},
  };
  for (const Row& row : rows) EXPECT_EQ(dump(*parsed(row.text)), row.sections) << row.name;

  // Lookups upper-case the requested name and answer the first match.
  const std::unique_ptr<O_Ini_File> parsed_ini = parsed("[S]\nA=1\nA=2\n[s]\nA=3");
  O_Ini_File& ini = *parsed_ini;
  ASSERT_NE(ini.Section_By_Name("s"), nullptr);
  // Both sections named S are kept, and the lookup gives the earlier one.
  EXPECT_EQ(ini.Section_By_Name("s"), ini.Sections.Get_Item(0));
  EXPECT_EQ(ini.ReadString("s", "a", "?"), "1");
  // A requested name is upper-cased but not trimmed, though names read from a header are.
  EXPECT_EQ(ini.Section_By_Name(" s"), nullptr);
  // Only the first S goes. The second then answers, which is why A reads "3".
  ini.delete_section("S");
  EXPECT_EQ(ini.ReadString("S", "A", "?"), "3");
  // The old entry shows that ReadSections replaces the list's content and does not add to it.
  TStringList names = {"old"};
  ini.ReadSections(names);
  EXPECT_EQ(names, TStringList{"S"});
}

TEST_F(Files_Test, CrLfAndLfFilesGiveTheSameObject) {
  const std::string lf = put_file("lf.ini", "[MAIN]\nSERVER=srv\nPATH= /x\n[Other]\nA='1'\n");
  const std::string crlf = put_file("CRLF.INI", "[MAIN]\r\nSERVER=srv\r\nPATH= /x\r\n[Other]\r\nA='1'\r\n");
  EXPECT_EQ(dump(O_Ini_File(lf)), "[MAIN]|SERVER=srv|PATH= /x|[OTHER]|A=1");
  // A carriage return left at a line's end would show up in unquoted values such as PATH, and the
  // two dumps would differ. The file is also asked for in another case.
  EXPECT_EQ(dump(O_Ini_File(dir_ + "crlf.ini")), dump(O_Ini_File(lf)));
  // A missing file or an empty name gives an object without sections, not an error.
  EXPECT_EQ(dump(O_Ini_File(dir_ + "missing.ini")), "");
  EXPECT_EQ(dump(O_Ini_File("")), "");
}

TEST(Ini_File, TypedReadsFollowTheNumberAndTruthRules) {
  const std::unique_ptr<O_Ini_File> parsed_ini =
      parsed("[S]\nLETTERS=abc\nFRACTION=12.9\nNEGATIVE=-3\nT1=1\nTY=Y\nT00=00\nF0=0\nBLANK=\"  \"");
  const O_Ini_File& ini = *parsed_ini;
  const O_Ini_Section& s = *ini.Section_By_Name("S");
  // Text that is no number gives the caller's default, just as a missing line does.
  EXPECT_EQ(s.ReadInteger("LETTERS", 7), 7);
  // The fraction is cut off, not rounded, so 12.9 gives 12.
  EXPECT_EQ(s.ReadInteger("FRACTION", 7), 12);
  EXPECT_EQ(s.ReadInteger("NEGATIVE", 7), -3);
  EXPECT_EQ(s.ReadInteger("MISSING", 7), 7);
  // The comparison is exact, so the value must be read in long double. Where that type is wider
  // than double, a detour through double would give another number.
  EXPECT_EQ(s.ReadNumber("FRACTION", 0), 12.9L);
  EXPECT_EQ(ini.ReadInteger("NO_SECTION", "FRACTION", 7), 7);
  // "00" is true although its number is zero, so truth is not decided by the numeric value. Only
  // "0" and a blank value are false here.
  const std::vector<std::pair<std::string, bool>> truths = {
      {"T1", true}, {"TY", true}, {"T00", true}, {"F0", false}, {"BLANK", false}};
  for (const auto& [name, value] : truths) {
    // The default is the opposite of the expected answer, so a read that wrongly fell back to it
    // would fail. The "?" below serves the same end.
    EXPECT_EQ(s.Readboolean(name, !value), value) << name;
    EXPECT_EQ(s.ReadLogic(name, '?'), value ? kLogicTrue : kLogicFalse) << name;
  }
  EXPECT_TRUE(s.Readboolean("MISSING", true));
  EXPECT_EQ(s.ReadLogic("MISSING", '?'), '?');
}

TEST(Ini_File, WritesFindOrAppendUpperCasedNames) {
  O_Ini_File ini;
  EXPECT_EQ(ini.WriteString("MySec", "LineA", "v1"), 0);
  // Differs from the line above only in case, so it must replace that value and not add a second
  // line.
  EXPECT_EQ(ini.WriteString("MySec", "linea", "v2"), 0);
  ini.WriteInteger("MySec", "Count", 5);
  ini.Writenumber("MySec", "Rate", 2.5L);
  ini.WriteLogic("Flags", "On", kLogicTrue);
  ini.writeboolean("Flags", "Off", false);
  // Sections and lines keep the order of their first writing, and logic values are stored as 1 and
  // 0.
  EXPECT_EQ(dump(ini), "[MYSEC]|LINEA=v2|COUNT=5|RATE=2.5|[FLAGS]|ON=1|OFF=0");

  // Refers to the section inside ini, so the changes below show in the later dump of the whole
  // object.
  O_Ini_Section& s = *ini.Section_By_Name("mysec");
  EXPECT_EQ(s.line_index("rate"), 2);
  EXPECT_EQ(s.is_line_exist("nothing"), kLogicFalse);
  // Text without an equals sign adds nothing and gives a null pointer.
  EXPECT_EQ(s.add_line_from_text("no equals sign"), nullptr);
  ASSERT_NE(s.add_line_from_text("col_b = ' b '"), nullptr);
  // The first argument has no effect on where the lines go: they join this section. Blank and
  // malformed entries are skipped without an error.
  EXPECT_EQ(s.writeStringList("ignored", {"COL_A=a", "  ", "junk", " col_c=c "}), 0);
  // Picks the lines whose names begin with the given text, in any case. The order is that of
  // adding, so COL_B comes first.
  EXPECT_EQ(s.ReadStringList("col_"), (TStringList{" b ", "a", "c"}));
  // Sorts this section alone. FLAGS keeps ON ahead of OFF, which sorting would have swapped.
  s.sort_by_line_name();
  EXPECT_EQ(dump(ini), "[MYSEC]|COL_A=a|COL_B= b |COL_C=c|COUNT=5|LINEA=v2|RATE=2.5|[FLAGS]|ON=1|OFF=0");
}

TEST_F(Files_Test, WrittenFilesReadBackAndReplaceTheOldOneInOneStep) {
  O_Ini_File ini;
  // Most of these values would change on reading if they were written as they are, since reading
  // strips outer quotes and the blanks around them. Together they check that writing and reading
  // undo each other.
  const std::vector<std::pair<std::string, std::string>> values = {
      {"PLAIN", "x"},          {"LEADING", "  x"},         {"TRAILING", "x  "},      {"QUOTED", "\"x\""},
      {"SINGLE", "'x'"},       {"MIXED", "\"x'"},          {"LONE", "\""},           {"SPACED", " \"x\" "},
      {"EQUALS", "a=b"},       {"EMPTY", ""},              {"ARABIC", "\xC7\xE1\xD3"}, {"INNER", "a\"b"},
  };
  for (const auto& [name, value] : values) ini.WriteString("Main", name, value);
  ini.WriteString("Second", "A", "1");
  const std::string file = dir_ + "cfg/Settings.ini";
  EXPECT_EQ(ini.write_Ini_File(file), 0);
  const std::string text = read_bytes(file);
  // The first 17 bytes are the header with 8 and the line PLAIN=x with 9, line ends included.
  EXPECT_EQ(text.substr(0, 17), "[MAIN]\r\nPLAIN=x\r\n");
  // A value that has quotes of its own gets a further pair, because reading takes one pair away.
  EXPECT_NE(text.find("QUOTED=\"\"x\"\"\r\n"), std::string::npos);
  // A blank line closes each section, the last one too. Reading skips it.
  EXPECT_NE(text.find("\r\n\r\n[SECOND]\r\nA=1\r\n\r\n"), std::string::npos);

  const O_Ini_File back(dir_ + "CFG/settings.INI");
  EXPECT_EQ(dump(back), dump(ini));
  for (const auto& [name, value] : values) EXPECT_EQ(back.ReadString("MAIN", name, "?"), value) << name;

  // The target keeps its permissions and no other file stays behind.
  chmod(file.c_str(), 0640);
  ini.WriteString("Second", "A", "2");
  EXPECT_EQ(ini.write_Ini_File(dir_ + "cfg/SETTINGS.ini"), 0);  // the file that exists is replaced
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  // The mask drops the file type and keeps the permission bits, which must survive the
  // replacement.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(O_Ini_File(file).ReadString("SECOND", "A", "?"), "2");

  // A write that fails before the rename leaves the old file whole.
  const std::string before = read_bytes(file);
  // The value alone is longer than the limit of 1024 bytes set below, so the write cannot
  // complete.
  ini.WriteString("Second", "Long", std::string(4096, 'z'));
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
  // without special rights.
  small.rlim_cur = 1024;
  // By default this signal ends the process when a file grows past the limit. Ignored, it lets the
  // write fail with an error code instead.
  const sighandler_t previous = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int status = ini.write_Ini_File(file);
  // The limit and the signal handling are put back before the status is checked, because both hold
  // for the whole process and would affect every later write.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_GT(status, 0);
  EXPECT_EQ(read_bytes(file), before);
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_ + "cfg")) {
    static_cast<void>(entry);
    ++entries;
  }
  // Just Settings.ini may remain: no temporary file from the failed write, and no second file from
  // the write under the upper-case name.
  EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace vdo

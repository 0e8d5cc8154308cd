// Streams, image recognition, component info, settings objects, folder
// listings and the language items of list dictionaries.
#include "core/stream.h"

#include "core/predicates.h"
#include "kit/core_test_services.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>


namespace vdo {
namespace {

// Clear comes first because Write only replaces the bytes it covers, so a shorter text would leave
// the tail of the old content behind. The extension set earlier survives this, which lets a test
// call Setfile_ext before fill.
void fill(T_Stream& stream, const std::string& bytes) {
  stream.Clear();
  stream.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

// A temporary folder removed with the test.
class StreamFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the generated name over the six X characters, so this has to be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/vdo_stream_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // The closing slash lets tests build a path as folder + name, and it is also the prefix
    // expected in folder listings.
    folder = std::string(pattern) + "/";
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  void write_file(const std::string& name, const std::string& content) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the test reads it.
    std::ofstream(folder + name, std::ios::binary) << content;
  }
  std::string folder;
};

TEST(StreamTest, ImageKindFromTheFirstBytes) {
  struct row {
    const char* name;
    std::string bytes;
    t_stream_Type type;
  };
  // Twelve bytes is the smallest size that is recognised. "BM" plus the ten bytes of pad.substr(2)
  // reaches it, while pad.substr(3) gives eleven bytes and the type stays stAny.
  const std::string pad(12, 'x');
  const std::vector<row> rows = {
      {"bitmap of 12 bytes", "BM" + pad.substr(2), stBmp},
      {"bitmap of 11 bytes", "BM" + pad.substr(3), stAny},
      {"jpeg", std::string("\xFF\xD8\xFF\xE0", 4) + pad, stjpg},
      {"gif", "GIF89a" + pad, stGif},
      {"png", std::string("\x89PNG\r\n\x1A\n", 8) + pad, stPng},
      {"other", "%PDF-1.4" + pad, stAny},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    T_Stream stream;
    fill(stream, r.bytes);
    // Starting away from 0 shows that recognition looks at the beginning of the content and not at
    // the current position.
    stream.SetPosition(5);
    EXPECT_EQ(Get_Image_Stream_Type(stream), r.type);
    // Recognition moves the position to 12, even for an unknown kind. Content shorter than 12
    // bytes leaves the position where it was.
    EXPECT_EQ(stream.Position(), r.bytes.size() < 12 ? 5 : 12);
  }
}

TEST(StreamTest, ExtensionSetsTheType) {
  T_Stream stream;
  // The longer spelling "jpeg" has no type of its own and gives stAny. "Pdf" below is matched
  // without regard to case, yet file_ext returns it as it was given.
  stream.Setfile_ext("jpeg");
  EXPECT_EQ(stream.stream_Type(), stAny);
  stream.Setfile_ext("Pdf");
  EXPECT_EQ(stream.stream_Type(), stPDF);
  EXPECT_EQ(stream.file_ext(), "Pdf");
  EXPECT_EQ(Stream_Type2Text(stText), "ANY");
  EXPECT_EQ(Stream_Type2Text(stWord), "DOC");
}

TEST(StreamTest, AssignCopiesContentAndExtension) {
  T_Stream source;
  source.Setfile_ext("png");
  fill(source, "abcdef");
  source.SetPosition(2);
  T_Stream copy;
  fill(copy, "old content");
  // Assign copies the whole source although its position is 2. Afterwards the source stands at its
  // end, 6, and the copy at 0, so a caller that goes on reading the source must set its position
  // again.
  copy.Assign(&source);
  EXPECT_EQ(copy.Bytes(), "abcdef");
  EXPECT_EQ(copy.stream_Type(), stPng);
  EXPECT_EQ(copy.Position(), 0);
  EXPECT_EQ(source.Position(), 6);
  // A null source is ignored and the earlier content stays.
  copy.Assign(nullptr);
  EXPECT_EQ(copy.Bytes(), "abcdef");
}

TEST(StreamTest, ReadWriteAndSize) {
  T_Stream stream;
  fill(stream, "hello");
  stream.SetPosition(3);
  // Writing at 3 replaces "lo" and then grows the stream: 3 kept bytes plus 7 written ones make
  // 10.
  stream.Write("LOWORLD", 7);
  EXPECT_EQ(stream.Bytes(), "helLOWORLD");
  char buffer[4] = {};
  // Only 10 - 8 = 2 bytes remain, so Read returns 2 and not the 4 asked for.
  stream.SetPosition(8);
  EXPECT_EQ(stream.Read(buffer, 4), 2);
  EXPECT_EQ(std::string(buffer, 2), "LD");
  // Shrinking also pulls the position back from 10 to the new end, 3.
  stream.SetSize(3);
  EXPECT_EQ(stream.Position(), 3);
  EXPECT_EQ(stream.Bytes(), "hel");
}

TEST(StreamTest, TextFormRoundTrips) {
  T_Stream stream;
  std::string bytes;
  // All 256 byte values, zero included, go through the text form to show that nothing is lost.
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  fill(stream, bytes);
  std::string text = stream.stream2text();
  EXPECT_EQ(text.rfind("ANY.", 0), 0u);

  T_Stream back;
  back.load_from_text(text);
  EXPECT_EQ(back.Bytes(), bytes);
  // The prefix written for a stream without an extension becomes the extension on loading, so ""
  // comes back as "ANY".
  EXPECT_EQ(back.file_ext(), "ANY");
  EXPECT_EQ(back.Position(), 0);

  stream.Setfile_ext("gif");
  T_Stream gif;
  gif.load_from_text(stream.stream2text());
  EXPECT_EQ(gif.stream_Type(), stGif);

  // Without a "." the whole text is content and the extension is empty.
  T_Stream no_dot;
  // The extension is set beforehand to show that loading text without a prefix clears it.
  no_dot.Setfile_ext("png");
  no_dot.load_from_text(Text_Coding().Bytes_To_Text(0, back.Bytes()));
  EXPECT_EQ(no_dot.file_ext(), "");
  EXPECT_EQ(no_dot.Bytes(), bytes);
}

TEST_F(StreamFilesTest, LoadsFilesAndWritesTheTextForm) {
  write_file("logo.Png", std::string("\x89PNG\r\n\x1A\n1234", 12));
  T_Stream stream;
  ASSERT_EQ(stream.loadfromfile(folder + "logo.Png"), 0);
  EXPECT_EQ(stream.file_ext(), "Png");
  EXPECT_EQ(stream.stream_Type(), stPng);
  EXPECT_EQ(stream.Size(), 12);
  // A failed load returns -1 and keeps the 12 bytes loaded before.
  EXPECT_EQ(stream.loadfromfile(folder + "missing.png"), -1);
  EXPECT_EQ(stream.Size(), 12);

  ASSERT_EQ(stream.save2text_file(folder + "logo.txt"), 0);
  std::ifstream saved(folder + "logo.txt", std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, stream.stream2text());
  EXPECT_EQ(text.find('\n'), std::string::npos);
}

TEST_F(StreamFilesTest, FolderFilesMatchTheMaskAndSkipFolders) {
  write_file("R01001.RPT", "x");
  write_file("r01002.rpt", "x");
  write_file("notes.txt", "x");
  // The folder name fits the mask, so only the check for plain files keeps it out of the result.
  std::filesystem::create_directory(folder + "SUB.RPT");
  EXPECT_EQ(Get_Folder_Files(folder, "*.rpt"),
            (TStringList{folder + "R01001.RPT", folder + "r01002.rpt"}));
  EXPECT_EQ(Get_Folder_Files(folder, "notes.*"), (TStringList{folder + "notes.txt"}));
  // A folder that does not exist gives an empty list and no exception.
  EXPECT_TRUE(Get_Folder_Files(folder + "none/", "*").empty());
}

TEST(StreamTest, CompanyIdFallsBackOnTheDefaultSession) {
  struct company_services : Core_Test_Services {
    std::string Get_Session_Comp_Id(const std::string& session_id) override {
      return session_id == "MAIN" ? "07" : "";
    }
  } services;
  // The registration points at a local object and must be undone before the test returns. The
  // checks below are EXPECT and not ASSERT, so a failed one still reaches the restoring lines.
  Saved_Core_Services previous = Register_Core_Test_Services(&services);
  std::string previous_id = Default_Session_Id();
  Set_Default_Session_Id("MAIN");

  O_Comp_Info info;
  EXPECT_EQ(info.Comp_Id(), "07");
  // The flag describes the object's own id, so it is '1' even though Comp_Id just answered "07"
  // from the session.
  EXPECT_EQ(info.Empty_Comp_Id(), '1');
  info.SetComp_Id("03");
  EXPECT_EQ(info.Comp_Id(), "03");
  // The event edits the text that Comp_Id is about to return, turning "03" into "03X".
  info.Get_Comp_Event = [](std::string& text) { text += "X"; };
  EXPECT_EQ(info.Comp_Id(), "03X");
  info.SetModule_Id("DS");
  O_Comp_Info copy;
  copy.Assign(&info);
  EXPECT_EQ(copy.Comp_Id(), "03X");
  EXPECT_EQ(copy.Module_Id(), "DS");
  EXPECT_EQ(copy.Empty_Module_Id(), '0');

  Set_Default_Session_Id(previous_id);
  Restore_Core_Test_Services(previous);
}

TEST(StreamTest, SettingsObjectsStartValues) {
  O_Added_Menu menu;
  EXPECT_FALSE(menu.Add2Menu);
  EXPECT_TRUE(menu.Menu_Active);
  EXPECT_TRUE(menu.Menu_Check);
  EXPECT_EQ(menu.Menu_Form_ID, "");
  O_Add2Dict dict;
  EXPECT_FALSE(dict.Add2Dict);
  EXPECT_EQ(dict.Ctrl_Num_Width, "");
  O_Object object;
  EXPECT_EQ(object.OOwner, nullptr);
}

TEST(StreamTest, LanguageItemsAreAppendedByLanguage) {
  TStringList arabic_values{"old"}, latin_values, arabic_texts, latin_texts;
  // An item reads language;value;text, with 0 for Arabic and 1 for Latin. "1;2" adds a value but
  // no text, so the value and text lists can differ in length and must not be paired by index.
  // Language 2 and the empty item are skipped.
  Split_Dict_Lang_Items({"0;1;\xE4\xDA\xE3", "1;1;Yes", "1;2", "2;3;Other", "", "0;0;\xE1\xC7"},
                        arabic_values, latin_values, arabic_texts, latin_texts);
  EXPECT_EQ(arabic_values, (TStringList{"old", "1", "0"}));
  EXPECT_EQ(latin_values, (TStringList{"1", "2"}));
  EXPECT_EQ(arabic_texts, (TStringList{"\xE4\xDA\xE3", "\xE1\xC7"}));
  EXPECT_EQ(latin_texts, (TStringList{"Yes"}));
}

}  // namespace
}  // namespace vdo

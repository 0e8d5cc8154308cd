// Scrambling schemes, password comparison, connection texts and stream
// texts. MD5 and Base64 are checked against Python's hashlib and base64
// (fixtures/scramble_digests.txt, written by fixtures/scramble_digests.py).
#include "session/scramble.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/stream.h"
#include "core/text_coding.h"
#include "files_fixture.h"

namespace vdo {
namespace {

using testing_files::Files_Test;

std::string bytes_of(std::initializer_list<int> codes) {
  std::string text;
  for (int c : codes) text += static_cast<char>(c);
  return text;
}

// 37 is odd, so the values run through all 256 bytes before they repeat: 11, 48, 85 and so on.
// Zero bytes, quotes and high bytes thus turn up in the longer patterns.
std::string pattern_bytes(std::size_t n) {
  std::string bytes;
  for (std::size_t i = 0; i < n; ++i) bytes += static_cast<char>((i * 37 + 11) % 256);
  return bytes;
}

// The fixture writes an empty text as -, because a row is split at blanks and an empty field would
// vanish. Other texts are read two digits at a time, and a single digit left at the end is
// ignored.
std::string from_hex(const std::string& hex) {
  std::string bytes;
  if (hex == "-") return bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

void fill(T_Stream& stream, const std::string& bytes) {
  stream.Clear();
  stream.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

class Scramble_Test : public Files_Test {};

TEST_F(Scramble_Test, SwapSchemeKeepsEveryByteButItsFourLossesAndNeverWritesAQuote) {
  // Codes up to 127 gain 127 and higher ones lose 127, so coding twice gives most bytes back: 65
  // becomes 192 and then 65 again. The ends do not return: 0 becomes 127 and then 254, and 255
  // becomes 128 and then 1. 161 becomes 34, is written as 35 and returns as 162.
  for (int b = 0; b < 256; ++b) {
    const std::string plain(1, static_cast<char>(b));
    const std::string coded = Swap_Code_Text(plain);
    EXPECT_NE(coded[0], '"') << "byte " << b;
    const int back = static_cast<unsigned char>(Swap_Code_Text(coded)[0]);
    // 34 codes to 161, which comes back through the quote rule as 35.
    const int expected = b == 0 ? 254 : b == 34 ? 35 : b == 161 ? 162 : b == 255 ? 1 : b;
    EXPECT_EQ(back, expected) << "byte " << b;
  }
  // The flag chooses the scheme of Code_Text.
  EXPECT_EQ(Code_Text("AB"), Swap_Code_Text("AB"));
  // With the flag set, Code_Text and Decode_Text both change to the positional scheme, so a text
  // must be decoded under the same flag it was coded with.
  Main_Data().Code_Page_127 = kLogicTrue;
  EXPECT_EQ(Code_Text("AB"), Code_Text_Positional("AB"));
  EXPECT_EQ(Decode_Text(Code_Text("AB")), "AB");
}

TEST_F(Scramble_Test, PositionalSchemeShiftsByPosition) {
  // "A" (65) at positions 1..3: 65 - p - 10.
  EXPECT_EQ(Code_Text_Positional("AAA"), bytes_of({54, 53, 52}));
  EXPECT_EQ(Decode_Text_Positional(bytes_of({54, 53, 52})), "AAA");
  // A result of 34 before the reduction is written 35: "-" (45) at 1.
  EXPECT_EQ(Code_Text_Positional("-"), "#");
  // High bytes are first lowered by 127: 200 reads back as 73.
  EXPECT_EQ(Decode_Text_Positional(Code_Text_Positional(bytes_of({200}))), bytes_of({73}));
  // A double quote appears only where the reduction modulo 256 makes it:
  // from position 212 on (a zero byte there).
  for (int p = 1; p <= 300; ++p)
    for (int b = 0; b < 256; ++b) {
      // The byte under test stands last in a text of length p, so index p - 1 is position p. For a
      // zero byte at 212, 0 - 212 - 10 is -222, and adding 256 gives 34, the double quote. The
      // rule that writes 35 looks at the value before that reduction and so does not catch it.
      std::string text(static_cast<std::size_t>(p), 'a');
      text[p - 1] = static_cast<char>(b);
      if (Code_Text_Positional(text)[p - 1] == '"') {
        EXPECT_GE(p, 212) << "byte " << b << " at " << p;
      }
    }
  EXPECT_EQ(Decode_Text_Positional(Code_Text_Positional("Server01##db")), "Server01##db");
}

TEST_F(Scramble_Test, PasswordsCarryTheirMarksUnlessOldOrEmpty) {
  const std::string coded = Code_Password("abcd");
  EXPECT_EQ(coded, "[]" + Swap_Code_Text("abcd") + "[]");
  EXPECT_EQ(coded.size(), 8u);
  EXPECT_EQ(Decode_Password(coded), "abcd");
  EXPECT_EQ(Code_Password(""), "");
  // Only the leading marks go when the text does not end with them.
  EXPECT_EQ(Decode_Password("[]" + Swap_Code_Text("xy")), "xy");
  // The marks are looked for in the coded text before it is decoded, so a password that itself
  // begins with [] keeps them.
  EXPECT_EQ(Decode_Password(Swap_Code_Text("[]xy")), "[]xy");
  Main_Data().old_password = true;
  EXPECT_EQ(Code_Password("abcd"), Swap_Code_Text("abcd"));
}

TEST_F(Scramble_Test, DataTextsLowerEachByteByFiveTimesItsPosition) {
  const std::string coded = Code_Data_Text("AB");
  EXPECT_EQ(coded, bytes_of({(65 + 127 - 5) % 256, (66 + 127 - 10) % 256}));
  EXPECT_EQ(Decode_Data_Text(coded), "AB");
  // This length makes the shift wrap several times: at position 300 it is 1500, and 120 + 127 -
  // 1500 is -1253, which reduces modulo 256 to 27.
  const std::string long_text(300, 'x');
  EXPECT_EQ(Decode_Data_Text(Code_Data_Text(long_text)), long_text);
}

TEST_F(Scramble_Test, PasswordDigestMatchesHashlibAndBase64MatchesPython) {
  std::ifstream in(std::string(VDO_SESSION_FIXTURES_DIR) + "/scramble_digests.txt");
  ASSERT_TRUE(in) << "fixture missing";
  std::string line;
  int md5_rows = 0, b64_rows = 0;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::string kind, first, second;
    row >> kind >> first >> second;
    if (kind == "md5") {
      const std::string text = from_hex(first);
      EXPECT_EQ(Password_Digest(text), second) << first;
      EXPECT_TRUE(Is_Password_Digest_Pair(text, second));
      EXPECT_TRUE(Is_Password_Digest_Pair(second, text));
      ++md5_rows;
    } else if (kind == "b64") {
      const std::size_t size = std::stoul(first);
      std::string expected = second == "-" ? "" : second;
      // A line break cannot stand inside a one-line row, so the fixture writes | for each CR LF.
      // The replacement holds no |, so searching on from the same place comes to an end.
      for (std::size_t p = expected.find('|'); p != std::string::npos; p = expected.find('|', p))
        expected.replace(p, 1, "\r\n");
      T_Stream stream;
      fill(stream, pattern_bytes(size));
      EXPECT_EQ(Stream_To_Base64(stream), expected) << "size " << size;
      T_Stream back;
      EXPECT_EQ(Base64_To_Stream(expected, back), 0);
      EXPECT_EQ(back.Bytes(), pattern_bytes(size)) << "size " << size;
      ++b64_rows;
    }
  }
  // Without these counts a fixture cut short would pass, since a row that is not there checks
  // nothing.
  EXPECT_EQ(md5_rows, 13);
  EXPECT_EQ(b64_rows, 201);
  T_Stream bad;
  EXPECT_EQ(Base64_To_Stream("QUJD$", bad), -1);
}

TEST_F(Scramble_Test, PasswordsMatchOnlyWhatTheStoredFormHolds) {
  const std::string plain = "Secret1";
  const std::string coded = Code_Password(plain);
  const std::string digest = Password_Digest(plain);
  struct Row {
    const char* name;
    std::string a, b;
    bool a_coded, b_coded, match;
  };
  // The two flags say which side is in coded form. A stored text is no password itself: typed as
  // plain text it is refused, and so is its digest. In the last row 161 and 162 both code to 35,
  // so these two passwords cannot be told apart.
  const std::vector<Row> rows = {
      {"plain and its coded form", plain, coded, false, true, true},
      {"coded form first", coded, plain, true, false, true},
      {"plain and its digest", plain, digest, false, false, true},
      {"digest and its plain", digest, plain, false, false, true},
      {"plain and a stored digest marked coded", plain, digest, false, true, true},
      {"two plain texts", plain, plain, false, false, true},
      {"two coded texts", coded, coded, true, true, true},
      {"another password", "Secret2", coded, false, true, false},
      {"letter case counts", "secret1", coded, false, true, false},
      {"the coded text typed as password", coded, coded, false, true, false},
      {"the digest of the stored text", Password_Digest(coded), coded, false, true, false},
      {"empty password, empty stored", "", "", false, true, true},
      {"empty typed, stored password", "", coded, false, true, false},
      {"password typed, empty stored", plain, "", false, true, false},
      {"the scheme's own loss: 161 and 162 code alike", "a\xA1", Code_Password("a\xA2"), false, true, true},
  };
  for (const Row& row : rows) EXPECT_EQ(Passwords_Match(row.a, row.b, row.a_coded, row.b_coded), row.match) << row.name;

  // Earlier passwords may be listed as plain text or as digests, so the list holds one of each.
  const TStringList earlier = {"old1", Password_Digest("old2")};
  EXPECT_EQ(Check_Password_History("old1", earlier), kErr_Password_Used_Before);
  EXPECT_EQ(Check_Password_History("old2", earlier), kErr_Password_Used_Before);
  EXPECT_EQ(Check_Password_History("new", earlier), 0);
  EXPECT_EQ(Check_Password_History("new", {}), 0);
}

TEST_F(Scramble_Test, NumberListsDecodeBySwapWithoutTheQuoteRule) {
  // "Pw1" stored as its swapped codes 207, 246, 176; items trimmed, the
  // whole part taken, empty items skipped.
  EXPECT_EQ(Decode_Number_List("207; 246 ;176.9;"), "Pw1");
  // 161 - 127 is 34, which Swap_Code_Text would write as 35; here it stays a double quote.
  EXPECT_EQ(Decode_Number_List("161"), "\"");
  EXPECT_EQ(Decode_Number_List("463"), bytes_of({80}));  // 463 reduces to 207
  EXPECT_EQ(Decode_Number_List(""), "");
}

TEST_F(Scramble_Test, ConnectionTextsNeedFiveParts) {
  struct Row {
    const char* name;
    std::string text;
    bool ok;
  };
  std::string positional;
  {
    // Code_Data_Text follows the flag, so this text is made while the flag is set and the others
    // after it is back. Text2DB_Data then meets it with the flag off, has to change the scheme for
    // its second attempt, and must leave the flag as it found it, which is checked for each row.
    Main_Data().Code_Page_127 = kLogicTrue;
    positional = Code_Data_Text("SRV##DB##MYSQL##user##pw");
    Main_Data().Code_Page_127 = kLogicFalse;
  }
  const std::vector<Row> rows = {
      {"five parts by ##, more ignored", Code_Data_Text("SRV##DB##MYSQL##user##pw##extra"), true},
      {"five parts by commas", Code_Data_Text("SRV,DB,MYSQL,user,pw"), true},
      {"a coded password text", Code_Password("SRV##DB##MYSQL##user##pw"), true},
      {"the positional scheme on the second attempt", positional, true},
      {"four parts by ##", Code_Data_Text("SRV##DB##MYSQL##user"), false},
      {"four parts by commas", Code_Data_Text("SRV,DB,MYSQL,user"), false},
      {"nothing", "", false},
  };
  for (const Row& row : rows) {
    T_DB_Data data;
    // Old values are filled in first to show what the call does with them: the path is emptied in
    // each case, the type is kept, and a text that fails leaves no part of a connection behind,
    // not even the old server name.
    data.Server_Name = "old";
    data.DB_Path = "/old/";
    data.DB_Type = DATA_DB_TYPE;
    EXPECT_EQ(Text2DB_Data(row.text, data), row.ok) << row.name;
    EXPECT_EQ(Main_Data().Code_Page_127, kLogicFalse) << row.name;
    EXPECT_EQ(data.DB_Path, "") << row.name;
    EXPECT_EQ(data.DB_Type, DATA_DB_TYPE) << row.name;
    if (row.ok) {
      EXPECT_EQ(data.Server_Name, "SRV") << row.name;
      EXPECT_EQ(data.Sql_DB_Name, "DB") << row.name;
      EXPECT_EQ(data.Driver_Name, "MYSQL") << row.name;
      EXPECT_EQ(data.User_Name, "user") << row.name;
      EXPECT_EQ(data.Password, "pw") << row.name;
    } else {
      EXPECT_EQ(data.Server_Name + data.Sql_DB_Name + data.Driver_Name + data.User_Name + data.Password, "")
          << row.name;
    }
  }
}

TEST_F(Scramble_Test, PackedTextsRoundTripEverySizeAndReadFullGroupsOfOldTexts) {
  EXPECT_EQ(Num2Digits64(0), "");
  EXPECT_EQ(Num2Digits64(63), "]");
  EXPECT_EQ(Num2Digits64(64), "10");
  EXPECT_EQ(Digits64_2Num("10"), 64u);
  EXPECT_EQ(Digits64_2Num("1$"), 64u);  // outside the alphabet: 0, keeping its place

  T_Stream stream;
  fill(stream, bytes_of({1, 0, 0}));
  // Three bytes form one number, the first byte being the lowest, written as four digits of base
  // 64 and filled up with 0 on the left. In the next case 255 is 3 * 64 + 63, hence 003].
  EXPECT_EQ(Stream_To_Packed_Text(stream), "0001");
  fill(stream, bytes_of({255, 0, 0}));
  EXPECT_EQ(Stream_To_Packed_Text(stream), "003]");

  // These sizes leave 0, 1 and 2 bytes over after the groups of three, so a short last group is
  // covered too; 1000 is 333 groups and one byte.
  std::vector<std::size_t> sizes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1000};
  for (std::size_t size : sizes) {
    fill(stream, pattern_bytes(size));
    const std::string text = Stream_To_Packed_Text(stream);
    EXPECT_EQ(stream.Position(), stream.Size());
    T_Stream back;
    // Bytes already in the target must go, and the stream must be left at its start, ready for
    // reading.
    back.Write("junk", 4);
    Packed_Text_To_Stream(text, back);
    EXPECT_EQ(back.Bytes(), pattern_bytes(size)) << "size " << size;
    EXPECT_EQ(back.Position(), 0);
  }
  // Full groups of a text written by the old writer.
  T_Stream old;
  Packed_Text_To_Stream("0001003]", old);
  EXPECT_EQ(old.Bytes(), bytes_of({1, 0, 0, 255, 0, 0}));
}

TEST_F(Scramble_Test, TheCoreCodesWithTheseSchemesOnceRegistered) {
  // The fixture registered them (Register_Scrambling_Services).
  EXPECT_EQ(Text_Coding().Code_Text("abc"), Swap_Code_Text("abc"));
  EXPECT_EQ(Text_Coding().Decode_Text(Text_Coding().Code_Text("abc")), "abc");
  EXPECT_EQ(Text_Coding().Code_Data_Text("abc"), Code_Data_Text("abc"));

  T_Stream picture;
  // The extension is set before fill clears the stream, so it has to outlive Clear to appear in
  // front of the text and to come back through file_ext.
  picture.Setfile_ext("PNG");
  fill(picture, pattern_bytes(100));
  const std::string text = picture.stream2text();
  EXPECT_EQ(text, "PNG." + Stream_To_Text(0, picture));
  T_Stream back;
  back.load_from_text(text);
  EXPECT_EQ(back.Bytes(), pattern_bytes(100));
  EXPECT_EQ(back.file_ext(), "PNG");

  std::string bytes;
  // The core's calls and the session's functions must agree on kind 1 in both directions: text
  // written by one side is read here by the other.
  EXPECT_EQ(Text_Coding().Text_To_Bytes(1, Stream_To_Text(1, picture), bytes), 0);
  EXPECT_EQ(bytes, pattern_bytes(100));
  T_Stream base64;
  EXPECT_EQ(Text_To_Stream(1, Text_Coding().Bytes_To_Text(1, bytes), base64), 0);
  EXPECT_EQ(base64.Bytes(), pattern_bytes(100));
  EXPECT_EQ(Text_To_Stream(1, "QUJD$", base64), -1);
}

}  // namespace
}  // namespace vdo

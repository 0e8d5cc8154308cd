// The message table: the built-in messages against their source file and
// the system's iconv, registration, the table-only readers and the number
// index under every change of the list. Stored messages: messages_db_test.cpp.
#include "session/messages.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/codec.h"

namespace vdo {
namespace {

// Converts with the C library's iconv; "<iconv failed>" when it cannot.
std::string iconv_convert(const std::string& text, const char* from, const char* to) {
  iconv_t cd = iconv_open(to, from);
  // iconv_open reports failure as (iconv_t)-1, not as null. The marker text keeps a failure apart
  // from the valid empty result of converting an empty text.
  if (cd == reinterpret_cast<iconv_t>(-1)) return "<iconv failed>";
  std::string in = text;
  // Room for the worst case: one cp1256 byte becomes at most three bytes of UTF-8, and the other
  // direction does not grow. The extra 4 keep the buffer non-empty for an empty text.
  std::string out(text.size() * 4 + 4, '\0');
  // iconv moves both pointers and counts both sizes down as it works, so it gets variables of its
  // own and a writable copy of the text.
  char* ip = in.data();
  char* op = out.data();
  size_t il = in.size();
  size_t ol = out.size();
  const size_t rc = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) return "<iconv failed>";
  // ol is now the unused room, so the difference is what was written: 3 ASCII letters get a buffer
  // of 16, leave 13 and keep 3.
  out.resize(out.size() - ol);
  return out;
}

// True when the UTF-8 text holds a letter of the Arabic alphabet
// (U+0621 to U+064A).
bool has_arabic_letter(const std::string& utf8) {
  // Written as i + 1 < size because size() - 1 would wrap around for an empty text.
  for (std::size_t i = 0; i + 1 < utf8.size(); ++i) {
    const unsigned char a = utf8[i];
    const unsigned char b = utf8[i + 1];
    // Only a two-byte sequence can hold the range: a lead byte 110xxxxx and then a continuation
    // byte 10xxxxxx. Stepping by single bytes is enough, since a continuation byte never looks
    // like a lead byte.
    if ((a & 0xE0) != 0xC0 || (b & 0xC0) != 0x80) continue;
    // Five bits of the lead byte and six of the next: D8 A7 gives 0x18 << 6 = 0x600, plus 0x27,
    // which is U+0627 and in range.
    const unsigned cp = ((a & 0x1Fu) << 6) | (b & 0x3Fu);
    if (cp >= 0x0621 && cp <= 0x064A) return true;
  }
  return false;
}

// Parsing is told not to throw, so a missing or malformed file comes back as a discarded value.
// The caller must test for that before it reads any member.
nlohmann::json builtin_source() {
  std::ifstream in(std::string(VDO_SESSION_SOURCE_DIR) + "/messages.json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str(), nullptr, false);
}

// The built-in numbers, in their order.
const std::vector<int> kBuiltin = {
    -1003, -1005, -1010, -1011, -1012, -1020, -1021, -1022, -1023, -1025, -1026, -1027, -1028, -1030,
    -1031, -1032, -1035, -1036, -1037, -1038, -1039, -1040, -1041, -1042, -1043, -1044, -1045, -1046,
    -1047, -1050, -1051, -1052, -1053, -1054, -1056, -1057, -1058, -1059, -1060, -1061, -1062, -1063,
    -1064, -1070, -1071, -1072, -1074, -1075, -1076, -1077, -1078, -1079, -1080, -1081, -1082, -1083,
    -1084, -1085, -1086, -1088, -1089, -1090, -1091, -1092, -1093, -1094, -1095, -1100, -1101, -1102,
    -1103, -1104, -1105, -1106, -1107, -1108, -1109, -1110, -1111, -1112, -1113, -1114, -1115, -1116,
    -1117, -1118, -1120, -1121, -1122, -1123, -1124, -1125, -1126, -1127, -1128, -1130, -1140, -1150,
    -1151, -1152, -1153, -1154, -1160, -1161, -1162, -1163, -1164, -1165, -1166, -1167, -1168, -1169,
    -1170, -1172, -1173, -1174, -1175, -1176, -1177, -1178, -1179, -1185, -1186, -1187, -1188, -1189,
    -1190,
    -1191, -1192, -1193, -1194, -1212, -1213, -1214, -1215, -1216, -1217, -1218, -1219, -1220, -1221,
    -1222, -1223, -1224, -1225, -1226, -1229, -1230, -1231, -1232, -1233, -1234, -1235, -1236, -1237,
    -1238, -1239, -1240, -1250, -1251, -1260, -1261, -1262, -1263, -1270, -1271, -1273, -1274, -1280, -1281, -1300, -1301, -1400, -1500, -1501, -1502, -2001, -2002,
    -2003, -2004, -2005};

// The entries whose first-language text is their second-language text.
const std::set<int> kBoth = {-1011, -1012, -1020, -1021, -1022, -1023, -1025, -1026,
                             -1027, -1036, -1037, -1040, -1041, -1042, -1044, -1045};

TEST(Builtin_Messages, EveryNumberHasItsTexts) {
  // The loop visits only the numbers listed above, so the size is pinned first; a number lost from
  // the list would otherwise just go unchecked.
  ASSERT_EQ(kBuiltin.size(), 181u);
  for (int number : kBuiltin) {
    SCOPED_TRACE(number);
    // The start value is not empty, so the empty second text expected of -1046 shows that the
    // reader really overwrote l.
    std::string a = "?", l = "?";
    ASSERT_EQ(Get_Message_Texts(number, a, l), 0);
    EXPECT_FALSE(a.empty());
    if (number == -1046) {
      EXPECT_EQ(a, "RELATION FIELDS ARE NOT EXIST");
      EXPECT_EQ(l, "") << "-1046 has no second-language text";
    } else {
      EXPECT_FALSE(l.empty());
    }
    // -1046 fits neither group: its texts differ, but only because the second is empty, so it is
    // left out of both comparisons.
    if (kBoth.count(number)) {
      EXPECT_EQ(a, l);
    } else if (number != -1046) {
      EXPECT_NE(a, l);
    }
  }
  // Entries that share texts.
  EXPECT_EQ(Get_Message_AText(-1193), Get_Message_AText(-1173));
  EXPECT_EQ(Get_Message_AText(-1221), Get_Message_AText(-1218));
  EXPECT_EQ(Get_Message_LText(-1221), Get_Message_LText(-1218));
  EXPECT_EQ(Get_Message_AText(-1500), Get_Message_AText(-1169));
  EXPECT_EQ(Get_Message_LText(-1054), "Cancelling database operations .. Rollback is done");
  // The table holds cp1256 bytes while this literal is UTF-8, so it has to be converted before the
  // two can be equal.
  EXPECT_EQ(Get_Message_AText(-1054), Utf8_To_Cp1256("خطأ فى كتابة البيانات تم إلغاء العملية كاملة"));
}

// The source file holds exactly the built-in numbers, each once, with the
// shape a module's message list has; every first-language text that is not
// the second-language text holds Arabic letters, is whole in cp1256, and is
// what the table holds (both checked with the system's iconv).
TEST(Builtin_Messages, SourceTextsRoundTripThroughCp1256) {
  const nlohmann::json doc = builtin_source();
  ASSERT_FALSE(doc.is_discarded());
  // With an offset of 0 each ID is the message number itself, which is why the loop uses it
  // without adding anything.
  ASSERT_EQ(doc.at("Offset"), 0);
  const nlohmann::json& items = doc.at("Strings");
  std::vector<int> numbers;
  for (const nlohmann::json& item : items) {
    const int number = item.at("ID").get<int>();
    const std::string a = item.at("AText").get<std::string>();
    const std::string l = item.at("LText").get<std::string>();
    SCOPED_TRACE(number);
    numbers.push_back(number);
    if (!kBoth.count(number) && number != -1046) {
      EXPECT_TRUE(has_arabic_letter(a)) << a;
    }
    // A character that cp1256 lacks makes the conversion fail. The marker then converts back to
    // itself and differs from the source text, so the next check catches the loss.
    const std::string a1256 = iconv_convert(a, "UTF-8", "CP1256");
    EXPECT_EQ(iconv_convert(a1256, "CP1256", "UTF-8"), a);
    EXPECT_EQ(Get_Message_AText(number), a1256);
    EXPECT_EQ(Get_Message_LText(number), iconv_convert(l, "UTF-8", "CP1256"));
  }
  // Comparing whole vectors catches a missing, extra, repeated or misplaced number in one step.
  EXPECT_EQ(numbers, kBuiltin);
}

// Registers new texts for a built-in number and expects the same position and count, with the
// texts replaced. The table outlives the test, so the old texts are copied first and registered
// again at the end.
TEST(Message_Table, RegisteringAPresentNumberKeepsItsPlace) {
  O_Message_Text_List& table = Message_Table();
  const std::string a = Get_Message_AText(-1054);
  const std::string l = Get_Message_LText(-1054);
  const O_Message_Text* entry = table.Get_Message_text(-1054);
  const int place = table.indexof(entry);
  const int count = table.count();

  Register_Message(-1054, "new first", "new second");
  EXPECT_EQ(table.count(), count);
  EXPECT_EQ(table.indexof(table.Get_Message_text(-1054)), place);
  EXPECT_EQ(Get_Message_AText(-1054), "new first");
  EXPECT_EQ(Get_Message_LText(-1054), "new second");
  int entries = 0;
  // Each comparison adds 0 or 1, so the sum is the number of entries with this id; a second one
  // hidden behind the first would give 2.
  for (int i = 0; i < table.count(); ++i) entries += table.Get_Item(i)->Id() == -1054;
  EXPECT_EQ(entries, 1);

  // Without this, other tests in the same process that read -1054 would find the replaced texts.
  Register_Message(-1054, a, l);
}

// The readers treat a miss differently. Get_Message_Texts and Find_Message_No_Texts return -1 and
// leave the caller's strings alone, while Get_Message_No_Texts returns kLogicFalse and empties
// them, so the order of the calls matters for what a and l hold.
TEST(Message_Table, ReadersOfAnAbsentNumber) {
  const int absent = -9;  // a silent number: no built-in entry, no stored table here
  std::string a = "kept a", l = "kept l";
  EXPECT_EQ(Get_Message_Texts(absent, a, l), -1);
  EXPECT_EQ(a, "kept a");
  EXPECT_EQ(l, "kept l");
  EXPECT_EQ(Find_Message_No_Texts(absent, a, l), -1);
  EXPECT_EQ(a, "kept a");
  EXPECT_EQ(Get_Message_No_Texts(absent, a, l), kLogicFalse);
  EXPECT_EQ(a, "");
  EXPECT_EQ(l, "");
  EXPECT_EQ(Get_Message_No_AText(absent), "");
  EXPECT_EQ(Get_Message_AText(absent), "");
  EXPECT_EQ(Load_Default_Sys_Message(absent), -1106) << "no session holds a stored table here";

  std::string found_a, found_l;
  EXPECT_EQ(Get_Message_No_Texts(-2002, found_a, found_l), kLogicTrue);
  EXPECT_EQ(found_l, "Operation Done Successfully");
  EXPECT_EQ(Get_Message_No_LText(-2002), "Operation Done Successfully");
}

// There is no fallback between the texts: -1046 gives an empty string in LATIN although its first
// text exists.
TEST(Message_Table, LanguageTextIsTheSecondForEveryLanguageButArabic) {
  const struct {
    T_Language language;
    int number;
    std::string expected;
  } cases[] = {
      {ARABIC, -2004, Utf8_To_Cp1256("هل أنت متأكد ؟")},
      {LATIN, -2004, "Are you sure ?"},
      {LANG_02, -2004, "Are you sure ?"},
      {LANG_NONE, -2004, "Are you sure ?"},
      {LATIN, -1046, ""},
      {ARABIC, -1046, "RELATION FIELDS ARE NOT EXIST"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Language2Text(c.language) + " " + std::to_string(c.number));
    EXPECT_EQ(Get_Message_Lang_Text(c.language, c.number), c.expected);
  }
}

// The number index answers as a scan for the first entry of each number
// would, whatever the list went through.
TEST(Message_Text_List, IndexFollowsEveryChangeOfTheList) {
  O_Message_Text_List list;
  for (int n = 1; n <= 6; ++n) list.Add_Message(n, "a" + std::to_string(n), "l" + std::to_string(n));
  auto dup = std::make_unique<O_Message_Text>(3);
  dup->Text().Assign("late 3", "");
  list.Add(std::move(dup));  // a second entry of 3, appended: never found

  // Compares entry pointers rather than texts, so an answer that picks the later of two entries
  // with one number fails even if their texts agree.
  const auto check = [&list](const char* step) {
    SCOPED_TRACE(step);
    // The range goes past the stored numbers at both ends, so numbers without an entry are covered
    // too; for them both sides must be null.
    for (int n = 0; n <= 8; ++n) {
      const O_Message_Text* first = nullptr;
      for (int i = 0; i < list.count() && first == nullptr; ++i)
        if (list.Get_Item(i) != nullptr && list.Get_Item(i)->Id() == n) first = list.Get_Item(i);
      EXPECT_EQ(list.Get_Message_text(n), first) << n;
    }
  };
  check("built");
  EXPECT_EQ(list.Get_AMessage(3), "a3");
  // The list is now 1, 2, 4, 5, 6 and the late 3, so the lookup must move on to the entry that was
  // hidden until now.
  list.delete_free(list.indexof(list.Get_Message_text(3)));
  check("first 3 freed");
  EXPECT_EQ(list.Get_AMessage(3), "late 3");
  // This 5 has no text and stands before the one with "a5", so it must take over the number
  // although it came later.
  list.insert(0, std::make_unique<O_Message_Text>(5));
  check("5 inserted first");
  EXPECT_EQ(list.Get_AMessage(5), "");
  // The empty 5 goes behind "a5" again, which makes the older entry the first match once more.
  list.move(0, list.count() - 1);
  check("moved last");
  EXPECT_EQ(list.Get_AMessage(5), "a5");
  // Takes the place of entry 1, so 1 must stop being found and 8 must start.
  list.set_obj(0, std::make_unique<O_Message_Text>(8));
  check("first replaced");
  // Leaves 8, 2 and 4; the entries of 3, 5 and 6 fell off the end and must not be answered from
  // the index.
  list.set_count(3);
  check("cut to three");
  // The null stands before 7, so closing the gap shifts 7 from index 4 to 3. Until then a scan has
  // to step over the null, as the check does.
  list.add(nullptr);
  list.Add_Message(7, "a7", "l7");
  list.pack();
  check("packed");
  // Ownership passes to the caller, so the entry is still alive during the check, yet the list
  // must no longer find it.
  std::unique_ptr<O_Message_Text> removed = list.Remove(list.Get_Message_text(7));
  check("7 removed");
  list.clear_data();
  check("cleared");
  // Number 2 was in the list before clearing, so a leftover index entry for it would show here.
  list.Add_Message(2, "again", "");
  check("added after clearing");
}

}  // namespace
}  // namespace vdo

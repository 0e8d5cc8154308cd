// Caption components and the global caption store. The store is
// process-wide and only grows, so every test uses caption ids of its own.
#include "session/captions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/codec.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// The global system parameters are the test's own, with their defaults.
class Caption_Store_Test : public ::testing::Test {
 protected:
  // Keeps the earlier pointer so TearDown can put it back. params_ goes away with the fixture, and
  // without that step the global pointer would be left pointing at it.
  void SetUp() override { previous_ = Set_Main_Sys_Params(&params_); }
  void TearDown() override { Set_Main_Sys_Params(previous_); }

  // Fresh defaults, then the given parameters.
  void set_params(const std::map<std::string, std::string>& values) {
    // Starting from defaults keeps the settings of one case from leaking into the next.
    params_.assign_from(o_main_sys_params());
    for (const auto& [id, value] : values) params_.add_param_text(id, value);
  }

  static int store_count() { return Caption_Store().Captions().count(); }

  o_main_sys_params params_;
  o_main_sys_params* previous_ = nullptr;
};

TEST_F(Caption_Store_Test, FirstDefaultWinsWhateverTheCaseOfTheId) {
  // The two texts differ only by the trailing space, so the checks also show that the stored text
  // comes back untrimmed.
  const std::string first = Utf8_To_Cp1256("رسالة رقم ");
  const std::string later = Utf8_To_Cp1256("رسالة رقم");
  EXPECT_EQ(Get_Caption_AText("S_CAPT_NO", first), first);
  // Counts are compared with an earlier count, not a fixed number, because other tests add to the
  // same store.
  const int count = store_count();
  EXPECT_EQ(Get_Caption_AText("S_CAPT_NO", later), first);
  EXPECT_EQ(Get_Caption_AText("s_capt_no", later), first);
  EXPECT_EQ(Get_Caption_Lang_Text(ARABIC, "s_Capt_No", later), first);
  EXPECT_EQ(store_count(), count) << "s_capt_no and S_CAPT_NO are one caption";
  ASSERT_NE(Caption_Store().Captions().Get_caption("s_capt_no"), nullptr);
  EXPECT_EQ(Caption_Store().Captions().Get_caption("s_capt_no")->caption_ID(), "S_CAPT_NO");

  // The second language of a caption registered in the first only.
  EXPECT_EQ(Get_Caption_LText("S_CAPT_NO", "Message No "), "Message No ");
  // The first Latin text was added to the existing caption, not registered as a new one: the count
  // stays, and from then on it wins over later defaults just as the Arabic text does.
  EXPECT_EQ(Get_Caption_LText("S_CAPT_NO", "Msg"), "Message No ");
  EXPECT_EQ(store_count(), count);
}

TEST_F(Caption_Store_Test, BlankIdGivesTheDefaultAndRegistersNothing) {
  const int count = store_count();
  // A tab counts as blank too, not just spaces.
  for (const char* id : {"", "   ", "\t"}) {
    SCOPED_TRACE(std::string("[") + id + "]");
    EXPECT_EQ(Get_Caption_Lang_Text(ARABIC, id, "default"), "default");
    EXPECT_EQ(Get_Caption_LText(id, "other"), "other");
  }
  EXPECT_EQ(store_count(), count);
}

TEST_F(Caption_Store_Test, LinesJoinWithSemicolonsSkippingEmptyOnes) {
  O_language_Caption_Item item;
  item.Setcaption_ID("t_two_lines");
  // The empty middle line leaves no trace: the result is "First;Second", not "First;;Second".
  item.caption().add_lang_list(LATIN, {"First", "", "Second"});
  item.caption().add_lang_list(ARABIC, {""});
  Add_Caption_From_Caption_Item(item);
  EXPECT_EQ(Get_Caption_Lang_Text(LATIN, "T_TWO_LINES", "x"), "First;Second");
  EXPECT_EQ(Get_Caption_Lang_Text(ARABIC, "T_TWO_LINES", "empty text gives the default"),
            "empty text gives the default");
  // The store itself still answers with an empty text, so the default came from the lookup
  // function and was not saved in its place.
  EXPECT_EQ(Caption_Store().Get_Lang_Text(ARABIC, "T_TWO_LINES"), "");
}

TEST_F(Caption_Store_Test, AddCaptionTextKeepsTheFirstRegistration) {
  EXPECT_EQ(Add_Caption_Text("t_add_once", "\xC3", "Once"), 0);
  // The id is already present in another case, so the call returns -1113 and changes neither
  // language.
  EXPECT_EQ(Add_Caption_Text("T_ADD_ONCE", "\xC8", "Twice"), -1113);
  EXPECT_EQ(Caption_Store().Get_Lang_Text(ARABIC, "T_ADD_ONCE"), "\xC3");
  EXPECT_EQ(Caption_Store().Get_Lang_Text(LATIN, "t_add_once"), "Once");
}

// Captions appended under an id already present are never found: the first
// one answers.
TEST_F(Caption_Store_Test, DuplicateIdsAppendedLaterAreNeverFound) {
  O_language_Texts texts;
  O_language_text_Item& text_item = texts.texts().Add();
  text_item.Settext_ID("t_dup");
  text_item.text().add_data(LATIN, "From texts");
  text_item.text().add_data(LATIN, "second line");
  Add_Caption_From_Text_Item(text_item);

  O_language_Caption_Item caption_item;
  caption_item.Setcaption_ID("T_DUP");
  caption_item.caption().add_language_text(LATIN, "From captions");
  // Unlike Add_Caption_Text, which refuses a present id with -1113, this call returns nothing here
  // to tell that the id was taken.
  Add_Caption_From_Caption_Item(caption_item);
  EXPECT_EQ(Add_Caption_Text("T_DUP", "", "From text"), -1113);

  EXPECT_EQ(Get_Caption_Lang_Text(LATIN, "t_dup", "x"), "From texts;second line");
}

TEST_F(Caption_Store_Test, CaptionTextsFollowTheParameters) {
  ASSERT_EQ(Add_Caption_Text("T_PARAMS", "\xE1", "Latin"), 0);
  // S_LANG1 and S_LANG2 choose the language of the first and second text. In these cases 0 gives
  // the Arabic text and 1 the Latin one, while 2 has no text under T_PARAMS and falls back to the
  // default.
  const struct {
    const char* name;
    std::map<std::string, std::string> params;
    const char* id;
    const char* first;
    const char* second;
  } cases[] = {
      {"defaults of the parameters", {}, "T_PARAMS", "\xE1", "Latin"},
      {"captions off", {{"S_USE_CAPTION_TEXT", "0"}}, "T_PARAMS", "d1", "d2"},
      {"languages swapped", {{"S_LANG1", "1"}, {"S_LANG2", "0"}}, "T_PARAMS", "Latin", "\xE1"},
      {"second language without text", {{"S_LANG2", "2"}}, "T_PARAMS", "\xE1", "d2"},
      {"unknown id", {}, "T_PARAMS_NONE", "d1", "d2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    set_params(c.params);
    const int count = store_count();
    // Starting from "?" makes an output that was left unwritten fail the comparison.
    std::string first = "?", second = "?";
    Get_Caption_Texts(c.id, first, second, "d1", "d2");
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
    // This holds for the unknown id as well: Get_Caption_Texts hands back the defaults without
    // storing them.
    EXPECT_EQ(store_count(), count) << "nothing registered";
  }

  set_params({{"S_USE_CAPTION_TEXT", "0"}});
  EXPECT_EQ(Get_Caption_AText("T_PARAMS", "d1"), "\xE1") << "lookups do not read the switch";
  set_params({{"S_LANG1", "1"}, {"S_LANG2", "0"}});
  // AText means the first language, not Arabic as such: with the languages swapped it returns the
  // Latin text, and LText the Arabic one.
  EXPECT_EQ(Get_Caption_AText("T_PARAMS", "d1"), "Latin");
  EXPECT_EQ(Get_Caption_LText("T_PARAMS", "d2"), "\xE1");
}

TEST(Language_Texts, TextsUnderUpperCasedIds) {
  O_language_Texts texts;
  O_language_text_Item& item = texts.texts().Add();
  item.Settext_ID("s_name");
  item.text().add_data(ARABIC, "\xC7\xE1\xC7\xD3\xE3");
  item.text().add_data(LATIN, "Name");
  EXPECT_EQ(item.text_ID(), "S_NAME");
  EXPECT_EQ(item.text().owner(), &texts);
  EXPECT_EQ(item.GetDisplayName(), "S_NAME \xC7\xE1\xC7\xD3\xE3");
  EXPECT_EQ(texts.Get_Lang_Text(LATIN, "S_name"), "Name");
  // Without a language the Latin text is returned, although the Arabic one was added first.
  EXPECT_EQ(texts.Get_Lang_Text(LANG_NONE, "S_NAME"), "Name");
  EXPECT_EQ(texts.Get_Lang_Text(LATIN, "S_NOTES"), "");

  // This item has no id of its own, so finding "Title" under S_NAME below shows that the id of the
  // replaced slot was kept.
  O_language_text_Item other;
  other.text().add_data(LATIN, "Title");
  texts.texts().SetItem(0, other);
  EXPECT_EQ(texts.Get_Lang_Text(LATIN, "S_NAME"), "Title") << "SetItem copies the texts, the id stays";
}

// The collection's index answers as a scan for the first item whose stored
// id is the asked id upper-cased, whatever happens to the items' ids.
TEST(Caption_Collection, IndexFollowsIdChanges) {
  O_language_Captions captions;
  O_language_Caption_Collection& items = captions.Captions();
  // The expected answer is worked out afresh by a scan at each step. Pointers are compared, so of
  // two items with the same id only the earlier one passes.
  const auto check = [&items](const char* step) {
    SCOPED_TRACE(step);
    // The empty id is asked too: it must reach the first item without an id, or give null when
    // there is none.
    for (const char* asked : {"A", "a", "B", "b", "C", ""}) {
      const O_language_Caption_Item* first = nullptr;
      for (int i = 0; i < items.count() && first == nullptr; ++i)
        if (items.GetItem(i)->caption_ID() == Upper_Text(asked)) first = items.GetItem(i);
      EXPECT_EQ(items.Get_caption(asked), first) << "[" << asked << "]";
    }
  };
  items.Add().Setcaption_ID("A");
  items.Add().Setcaption_ID("b");  // set directly in lower case: never found
  items.Add();
  check("added");
  // The item at index 1 holds "b", which never equals the upper-cased "B", so B is first found
  // here, at index 3.
  items.Add().Setcaption_ID("B");
  items.Add().Setcaption_ID("A");
  check("duplicates appended");
  // Index 0 leaves A, so A must now lead to the duplicate at index 4, and C to index 0.
  items.GetItem(0)->Setcaption_ID("C");
  check("first renamed");
  // An id can also change without Setcaption_ID being called. Index 2 now comes before index 4 for
  // A, and no item is left for the empty id.
  items.GetItem(2)->caption().Setid("A");
  check("third named through its line list");
  // The empty id is found again, now at index 4, while A stays with index 2.
  items.GetItem(4)->Setcaption_ID("");
  check("last emptied");
}

}  // namespace
}  // namespace vdo

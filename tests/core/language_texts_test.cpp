// Language texts, lines per language, outside servers and module
// connection data.
#include "core/language_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vdo {
namespace {

TEST(Language_Text_Data, ParsesCodeTextPairs) {
  const struct {
    const char* input;
    T_Language language;
    const char* text;
  } cases[] = {
      {"1;Name", LATIN, "Name"},
      {"7", ARABIC, ""},  // a code naming no language reads as ARABIC
      {"2", LANG_02, ""},
      {"Name", LANG_NONE, "Name"},
      {"1;a;b", LATIN, "a"},
      {"", ARABIC, ""},
      {"5;", LANG_NONE, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    // A leading number is the language code, and the text runs from the first semicolon to the
    // next one, so "1;a;b" gives "a". Input that does not start with a number is taken whole as
    // text with LANG_NONE. Code 5 is LANG_NONE too, which is why "5;" gives that language with an
    // empty text, while an empty input reads as ARABIC.
    const o_language_text_data data = o_language_text_data::From_Text(c.input);
    EXPECT_EQ(data.language, c.language);
    EXPECT_EQ(data.text, c.text);
  }
}

TEST(Language_Text_List, LookupsByLanguage) {
  o_language_text_list latin_only;
  latin_only.add_data(LATIN, "Name");
  // Asking with LANG_NONE finds the LATIN text although no such item is stored. The other
  // languages do not fall back on LATIN: they give an empty text or index -1.
  EXPECT_EQ(latin_only.get_language_text(LANG_NONE), "Name");
  EXPECT_EQ(latin_only.get_language_text(LANG_02), "");
  EXPECT_EQ(latin_only.get_language_text(ARABIC), "");
  EXPECT_EQ(latin_only.get_language_index(LANG_02), -1);
  EXPECT_EQ(latin_only.get_def_language_text(LANG_02), "");

  o_language_text_list both;
  both.add_data(LATIN, "Name");
  // ARABIC is added second on purpose for the index check: a fallback that simply took the first
  // item would answer 0 instead of 1.
  both.add_data(ARABIC, "\xC7\xD3\xE3");
  EXPECT_EQ(both.get_language_index(LANG_02), 1) << "falls back on the first ARABIC item";
  EXPECT_EQ(both.get_def_language_text(LANG_02), "\xC7\xD3\xE3");
  // The code written is that of the item found, not the one asked for: LANG_03 falls back on
  // ARABIC and comes out with 0, not 3. A caller that parses this text again gets ARABIC.
  EXPECT_EQ(both.get_language_astext(LANG_03), "0;\xC7\xD3\xE3");
  EXPECT_EQ(both.class2text(), "1;Name,0;\xC7\xD3\xE3");
  EXPECT_EQ(both.atext(), "\xC7\xD3\xE3");
  EXPECT_EQ(both.ltext(), "Name");

  o_language_text_list none;
  none.add_data(LANG_NONE, "Plain");
  EXPECT_EQ(none.get_def_language_text(LANG_04), "Plain") << "the LANG_NONE item is the last fallback";
}

TEST(Language_Text_List, SetLanguageTextChangesTheFirstItemOnly) {
  o_language_text_list list;
  list.add_data(LATIN, "first");
  // add_data does not look for an existing item, so a language can occur twice. Lookups and
  // changes then work on the first one, and the second keeps its text.
  list.add_data(LATIN, "second");
  list.set_language_text(LATIN, "changed");
  EXPECT_EQ(list.count(), 2);
  EXPECT_EQ(list.get_item(0)->text(), "changed");
  EXPECT_EQ(list.get_item(1)->text(), "second");

  // With no item for the language, setting a text appends one at the end. Reading by index is
  // strict, in contrast to the lookups by language: an index equal to the count throws.
  list.set_language_text(LANG_03, "appended");
  EXPECT_EQ(list.count(), 3);
  EXPECT_EQ(list.get_language_index_astext(2), "3;appended");
  EXPECT_THROW(list.get_item(3), std::out_of_range);
}

// A change signal reaches the list's handler with the list, then each item
// with itself; copying runs without the handler and signals once at the end.
TEST(Language_Text_List, ChangeSignalReachesListThenItems) {
  o_language_text_list list;
  std::vector<void*> senders;
  list.add_data(ARABIC, "a");
  list.add_data(LATIN, "l");
  // The handler is attached after the two adds, so the recorded senders start with the change
  // below.
  list.Setonchange([&senders](void* sender) { senders.push_back(sender); });

  // One change of text reaches the handler seven times: once for the item and three times for each
  // of the two list signals. A handler must therefore bear being called again for the same change.
  // The item pointers are used only to compare identities.
  list.Setltext("L");
  void* l_item = list.get_item(1);
  void* a_item = list.get_item(0);
  EXPECT_EQ(senders, (std::vector<void*>{l_item, &list, a_item, l_item, &list, a_item, l_item}))
      << "the item's own change, then two list signals (set_language_text and ltext)";

  o_language_text_list source;
  // A text of blanks counts as empty here, so this item is skipped. The target's former "a" and
  // "L" are replaced, leaving the ARABIC "x" alone, and the signal consists of the list and that
  // one item.
  source.add_data(LATIN, " ");
  source.add_data(ARABIC, "x");
  senders.clear();
  list.Assign_non_empty_data(source);
  EXPECT_EQ(list.class2text(), "0;x");
  EXPECT_EQ(senders, (std::vector<void*>{&list, list.get_item(0)}));
  // A copy that cleared the target first would lose its own source here, so the self-copy has to
  // leave the list as it is.
  list.assign_from(list);
  EXPECT_EQ(list.class2text(), "0;x") << "copying a list into itself changes nothing";

  senders.clear();
  list.get_item(0)->Settext("x");
  EXPECT_TRUE(senders.empty()) << "setting the same text is no change";
}

TEST(Language_Text_List, TextFormRoundTrips) {
  o_language_text_list list;
  // "Bare" has no code, so it is stored under LANG_NONE and written back as "5;Bare". The data
  // survives the round trip although the text form changes. All three adds return 0, so the result
  // is not the index of the new item.
  for (const char* pair : {"0;\xC7\xD3\xE3", "1;Name", "Bare"}) EXPECT_EQ(list.add_language_astext(pair), 0);
  EXPECT_EQ(list.class2text(), "0;\xC7\xD3\xE3,1;Name,5;Bare");
  o_language_text_list copy;
  copy.Assign(list);
  EXPECT_EQ(copy.class2text(), list.class2text());
}

TEST(List_Language_Text, LinesPerLanguage) {
  o_list_language_text_list list;
  list.add_text("1;one");
  // There is one entry per language, so this line joins the "one" added before as the second LATIN
  // line. That is why the count below is 2 after three adds.
  list.add_language_text(LATIN, "two");
  list.add_lang_list(ARABIC, {"a", "b", "c", "d", "e"});
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.get_text_from_list_language(LATIN, 1), "two");
  EXPECT_EQ(list.get_text_from_list_language(LATIN, 2), "");
  // An ARABIC entry with lines exists at this point, yet LANG_02 gets an empty text: this list has
  // no fallback between languages, unlike o_language_text_list.
  EXPECT_EQ(list.get_text_from_list_language(LANG_02, 0), "");
  EXPECT_EQ(list.get_item(0)->GetDisplayName(), "1-one");

  o_list_language_text* arabic = list.get_list_language(ARABIC);
  arabic->adjust_count(2);
  EXPECT_EQ(arabic->texts(), (TStringList{"a", "b"}));
  o_list_language_text* latin = list.get_list_language(LATIN);
  // Shrinking cuts lines off the end and growing adds empty ones. "two" is lost by the first call
  // and does not come back with the second.
  latin->adjust_count(1);
  latin->adjust_count(4);
  EXPECT_EQ(latin->texts(), (TStringList{"one", "", "", ""}));
  // With four lines the last index is 3. Writing at 4 is ignored; it neither appends a line nor
  // throws.
  latin->set_text(4, "beyond");
  EXPECT_EQ(latin->count(), 4);

  TStringList kept = {"kept"};
  // If the language has no entry, the caller's list keeps its content; if it has one, the content
  // is replaced and not added to. The two fills below show both cases with the same list.
  list.fill_text_list_language(LANG_03, kept);
  EXPECT_EQ(kept, TStringList{"kept"});
  list.fill_text_list_language(ARABIC, kept);
  EXPECT_EQ(kept, (TStringList{"a", "b"}));

  o_list_language_text_list copy;
  copy.Setid("CAP");
  copy.assign_from(list);
  EXPECT_EQ(copy.id(), "CAP") << "the id is not copied";
  EXPECT_EQ(copy.get_text_from_list_language(ARABIC, 1), "b");
}

TEST(Server_Data_List, AddAndRemoveServers) {
  o_server_data_list list;
  // The reference points at the entry stored in the list, so the second call with the same id is
  // seen through s1. It must not be used after S1 is removed further down.
  o_server_data& s1 = list.add_server("S1", "10.0.0.1", "80", "HTTP");
  list.add_server("S1", " ", "8080", "");
  EXPECT_EQ(list.count(), 1);
  EXPECT_EQ(s1.address, "10.0.0.1") << "a blank address leaves it";
  EXPECT_EQ(s1.port, "8080");
  EXPECT_EQ(s1.server_type, "HTTP");
  EXPECT_EQ(list.get_server("s1"), nullptr) << "ids match exactly";

  // Blank values protect an existing entry, but they do not stop a new id from getting its own
  // entry. Removing an unknown id returns -1 and leaves the count alone.
  list.add_server("S2", "", "", "");
  EXPECT_EQ(list.remove_server("S9"), -1);
  EXPECT_EQ(list.count(), 2);
  EXPECT_EQ(list.remove_server("S1"), 0);
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list.get_item(0)->server_id, "S2");
}

TEST(Module_DB_Data, LoadFromFiveLinesOnly) {
  const struct {
    const char* name;
    TStringList lines;
    bool force;
    bool loaded;
    const char* server;
    const char* user;
  } cases[] = {
      {"four lines", {"SRV", "MYSQL", "DB", "U"}, true, false, "OLD", "OLDU"},
      {"six lines", {"SRV", "MYSQL", "DB", "U", "P", "X"}, true, false, "OLD", "OLDU"},
      {"five lines forced", {"SRV", "MYSQL", "DB", "", "P"}, true, true, "SRV", ""},
      {"five lines not forced", {"SRV", "MYSQL", "DB", "", "P"}, false, true, "SRV", "OLDU"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    o_module_db_data data;
    // The old values are set first so that a field left alone can be told from one overwritten
    // with an empty text.
    data.db_data.Server_Name = "OLD";
    data.db_data.User_Name = "OLDU";
    // Exactly five lines are accepted; with four or six nothing is changed, even when forced. The
    // first line is the server and the fourth the user. An empty user line overwrites "OLDU" when
    // forced and leaves it otherwise.
    EXPECT_EQ(data.load_from_text_list(c.lines, c.force), c.loaded);
    EXPECT_EQ(data.db_data.Server_Name, c.server);
    EXPECT_EQ(data.db_data.User_Name, c.user);
  }
}

TEST(Module_DB_Data, AssignAndFindBySite) {
  o_module_db_data source;
  source.db_data.Server_Name = "SRV";
  source.site_account_id = "";
  o_module_db_data target;
  target.db_data.Password = "secret";
  target.site_account_id = "SITE";
  // With false, empty source values do not overwrite, so the target keeps its password while the
  // filled server name is copied.
  target.assign(source, false);
  EXPECT_EQ(target.db_data.Server_Name, "SRV");
  EXPECT_EQ(target.db_data.Password, "secret");
  EXPECT_EQ(target.site_account_id, "") << "the site account is always copied";

  o_module_db_data_list list;
  auto entry = std::make_unique<o_module_db_data>();
  entry->Setmodule_id("sa");
  entry->site_account_id = "A1";
  entry->comp_id = "001";
  o_module_db_data* stored = entry.get();
  list.add(std::move(entry));
  EXPECT_EQ(stored->module_id(), "SA");
  // The module id is stored in upper case and found in either case. The site and the company id
  // must match exactly, so "a1" and "01" find nothing, and the result is null.
  EXPECT_EQ(list.get_item_by_site("A1", "sa", "001"), stored);
  EXPECT_EQ(list.get_item_by_site("a1", "SA", "001"), nullptr);
  EXPECT_EQ(list.get_item_by_site("A1", "SA", "01"), nullptr);
}

}  // namespace
}  // namespace vdo

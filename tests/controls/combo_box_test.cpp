// The combo box: keys into the buffers, finding and deleting items, the
// count, item-list dictionaries, language and mode; the database combo on
// both engines (filters, the empty item, refiltering); the period combo's
// texts; grabs in English and Arabic.
#include "controls/edits/combo_box.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <string>
#include <vector>

#include "controls/edits/db_combo.h"
#include "core/codec.h"
#include "core/date_text.h"
#include "data/dict.h"
#include "data/query.h"
#include "kit/dict_builders.h"
#include "kit/test_screen.h"
#include "modules/db_fixture.h"
#include "session/periods.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// Columns of a filled combo: Arabic key, Latin key, Arabic text, Latin text.
void fill(O_PreComboBox& box, const std::vector<std::vector<std::string>>& items) {
  // Each inner list must have at least four entries, because the indexes are not checked.
  for (const auto& i : items) box.Add_Item(i[0], i[1], i[2], i[3]);
}

// Choosing an item writes both value buffers. When both languages share one field name there is a
// single stored value, so both buffers get the Latin key; with two names each buffer gets the key
// of its own language.
TEST(Combo_Box, KeysReachTheBuffersByTheSingleValueRule) {
  // Columns: Arabic field, Latin field, language shown, item chosen, the
  // Arabic and the Latin buffer after the choice.
  struct Case {
    const char* name;
    const char* afld;
    const char* lfld;
    T_Language language;
    int item;
    const char* abuffer;
    const char* lbuffer;
  };
  const Case cases[] = {
      {"one field name, Arabic shown: the Latin key", "TYPE", "TYPE", ARABIC, 1, "O", "O"},
      {"one field name, Latin shown: the Latin key", "TYPE", "TYPE", LATIN, 1, "O", "O"},
      {"two field names: each key in its buffer", "TYPE_A", "TYPE_L", LATIN, 1, "oa", "O"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_ComboBox box;
    box.SetFld_Name_Arab(c.afld);
    box.SetFld_Name_Latin(c.lfld);
    box.SetLanguage(c.language);
    // Every item has different Arabic and Latin keys, so a buffer's content shows which of the two
    // was taken: "oa" or "O" for the second item.
    fill(box, {{"ea", "E", "ta", "East"}, {"oa", "O", "to", "Other"}});
    box.SetSelected_Item(c.item);
    EXPECT_EQ(box.Get_Buffer(ARABIC)->AsText(), c.abuffer);
    EXPECT_EQ(box.GetLValue()->AsText(), c.lbuffer);
  }
}

// A screen sets a combo by its key text: the item of that key is chosen
// in either language, not the first one.
TEST(Combo_Box, SetAsTextChoosesTheItemOfTheKeyInBothLanguages) {
  struct Case {
    const char* name;
    const char* afld;
    const char* lfld;
    // Null means that the key depends on the language shown, and the loop below picks it.
    const char* key;  // as the screen sets it in its language
  };
  const Case cases[] = {
      {"one field name", "TYPE", "TYPE", "O"},
      {"two field names: the key of the shown language", "TYPE_A", "TYPE_L", nullptr},
      {"no field name: the key of the shown language", "", "", nullptr},
  };
  // Three field-name settings in two languages make six runs, each with its own box.
  for (T_Language language : {LATIN, ARABIC}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (language == ARABIC ? " (ar)" : " (en)"));
      O_ComboBox box;
      box.SetFld_Name_Arab(c.afld);
      box.SetFld_Name_Latin(c.lfld);
      box.SetLanguage(language);
      fill(box, {{"ea", "E", "ta", "East"}, {"oa", "O", "to", "Other"}, {"wa", "W", "tw", "West"}});
      // A key given in the case wins; otherwise the second item's Arabic key "oa" or Latin key "O"
      // is used. The second item is the target because a combo that found nothing and stayed on
      // the first would then fail.
      const std::string key = c.key != nullptr ? c.key : language == ARABIC ? "oa" : "O";
      box.SetAsText(key);
      EXPECT_EQ(box.GetSelected_Item(), 1);
      EXPECT_EQ(box.GetAsText(), key);
      // The Latin buffer holds "O" even when the combo was set by "oa" in Arabic, so the other
      // buffer is filled from the chosen item and not from the text that was set.
      EXPECT_EQ(box.GetLValue()->AsText(), "O");
    }
  }
}

TEST(Combo_Box, AValueThatIsNoKeyTakesTheSelectedKey) {
  O_ComboBox box;
  box.SetFld_Name("KIND");
  fill(box, {{"A", "A", "a", "a"}, {"B", "B", "b", "b"}, {"C", "C", "c", "c"}});
  // A value that is a key moves the selection: "C" selects item 2. The last item is used so that
  // the next step can tell a kept selection from a return to the first item.
  box.GetLValue()->SetAsText("C");
  EXPECT_EQ(box.GetSelected_Item(), 2);
  // No item has the key Z, so the selection stays on 2 and the buffer is written back from it. The
  // buffer therefore does not keep a value that the list cannot show.
  box.GetLValue()->SetAsText("Z");
  EXPECT_EQ(box.GetSelected_Item(), 2);
  EXPECT_EQ(box.GetLValue()->AsText(), "C") << "the buffer takes the selected item's key";
  // " B" differs from "B" by its blank, so it counts as an unknown key too and the buffer returns
  // to "C".
  box.GetLValue()->SetAsText(" B");
  EXPECT_EQ(box.GetLValue()->AsText(), "C") << "blanks count in the exact comparison";
}

TEST(Combo_Box, FindingDeletingInsertingAndTheCount) {
  O_ComboBox box;
  fill(box, {{"E", "E", "e", "East"}, {"W", "W", "w", "West"}, {"N", "N", "n", "North"}});
  // Unlike setting the value, this search trims the key and ignores case: " e " finds E at 0. A
  // key that is not found gives -1.
  EXPECT_EQ(box.Get_Value_Index(LATIN, " e "), 0);
  EXPECT_EQ(box.Get_Value_Index(LATIN, "x"), -1);
  box.Delete_By_Refrence("e");
  EXPECT_EQ(box.GetItems_Buffer_Latin(), (TStringList{"W", "N"})) << "the reference ignores case";
  // A reference that matches no item removes nothing, so W and N stay.
  box.Delete_By_Refrence("nothing");
  EXPECT_EQ(box.Items_Count(), 2);

  // N is chosen, at index 1 of W N. The append at the end leaves the numbers before it unchanged,
  // so the selection is still N after it.
  box.SetSelected_Item(1);
  box.Insert_Item(9, "S", "S", "s", "South");
  EXPECT_EQ(box.GetItems_Buffer_Latin(), (TStringList{"W", "N", "S"})) << "beyond the end appends";
  EXPECT_EQ(box.GetSelected_Item(), 1);
  // The list becomes X W N S. The selection keeps the number 1, which now means W instead of N, so
  // code that needs the same item must look its key up again after an insert ahead of it.
  box.Insert_Item(0, "X", "X", "x", "Xtra");
  EXPECT_EQ(box.GetSelected_Item(), 1) << "the same number, not the same item";
  EXPECT_EQ(box.ltext_caption(), "West");
  EXPECT_EQ(box.Combo()->count(), 4);

  int changes = 0;
  // The handler is attached only now, so the earlier inserts and deletes are not counted.
  box.SetOnChangeValue([&](O_PreControl*) { ++changes; });
  box.SetItems_Count(4);
  EXPECT_EQ(changes, 0) << "the same count changes nothing";
  EXPECT_EQ(box.Items_Count(), 4);
  // Growing from 4 to 6 lengthens the parallel lists as well; the Arabic texts and the caption ids
  // are checked as samples of them.
  box.SetItems_Count(6);
  EXPECT_EQ(box.GetItems_Arabic().size(), 6u);
  EXPECT_EQ(box.GetCaption_Id_Items().size(), 6u);
  box.SetItems_Count(0);
  EXPECT_EQ(box.Combo()->count(), 0);
  EXPECT_EQ(box.GetItems_Buffer_Latin().size(), 0u);
  // Reading a text from the emptied list gives an empty string.
  EXPECT_EQ(box.items_ltext(0), "");
}

TEST(Combo_Box, ItemListLinesOfTheDictionary) {
  // Columns: the entry's lines, the Latin keys made.
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    TStringList keys;
  };
  // Lines are language;key;text, with 0 for the first language and 1 for the second. In the second
  // case two 0 lines face a single 1 line, so only the pair for A becomes an item and B is
  // dropped.
  const Case cases[] = {
      {"language code 2 is skipped", {"0;A;" + Utf8_To_Cp1256("أ"), "1;A;Alpha", "2;Z;Zulu"}, {"A"}},
      {"two first-language lines and one second make one item", {"0;A;a", "0;B;b", "1;A;Alpha"}, {"A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The dictionary session is made anew for each case, so the same id CB_LIST can be registered
    // again with other lines.
    Dict_Session session;
    Dict_Spec spec;
    spec.id = "CB_LIST";
    O_Dict* dict = session.Add(spec);
    dict->Ctrl_Type = IS_LIST;
    dict->Modules_Forms() = c.lines;
    O_ComboBox box;
    box.SetDict_ID("CB_LIST");
    box.Load_From_Dict();
    EXPECT_EQ(box.GetItems_Buffer_Latin(), c.keys);
    // Loading also selects the first item, without a call from the screen.
    EXPECT_EQ(box.GetSelected_Item(), 0);
  }
}

TEST(Combo_Box, LanguageKeepsTheIndexAndAHiddenComboIsYellow) {
  O_ComboBox box;
  fill(box, {{"1", "1", Utf8_To_Cp1256("نقدا"), "Cash"}, {"2", "2", Utf8_To_Cp1256("آجل"), "Credit"}});
  box.SetLanguage(LATIN);
  // The second item is chosen so that a selection reset to 0 by the language change would show up.
  box.SetSelected_Item(1);
  box.SetLanguage(ARABIC);
  EXPECT_EQ(box.GetSelected_Item(), 1);
  EXPECT_EQ(box.Combo()->currentText(), QString::fromUtf8("آجل"));
  box.SetCtrl_Mode(CONTROL_IS_HIDDEN);
  // Read with red in the lowest byte, 0x0000FFFF is full red and full green without blue, which is
  // yellow.
  EXPECT_EQ(box.GetEdit_Color(), static_cast<T_Color>(0x0000FFFF));
  // The box itself is not shown here, so isVisible() would be false in any mode. isVisibleTo asks
  // whether the inner combo would appear if the box did.
  EXPECT_FALSE(box.Combo()->isVisibleTo(&box));
}

// ---- The database combo

using testing_modules::Engine;
using testing_modules::Modules_Db_Test;

// Runs the same loads on each engine against a small table. zones() creates the table and the
// dictionary entry over it, the tests load combos through that entry, and keys_where() asks the
// database directly for the keys to compare with.
class DB_Combo_Load : public Modules_Db_Test {
 protected:
  // ZONE rows: (CODE, NAME, LNAME, REGION, KIND); the dictionary's own
  // filter keeps KIND = "S".
  O_Table_Info* zones() {
    O_Table_Info* table =
        make_table("CB_ZONE", "CODE VARCHAR(10), NAME VARCHAR(12), LNAME VARCHAR(12), REGION VARCHAR(4), KIND VARCHAR(2)");
    // Z2 carries a quote inside its name, written doubled for SQL, and Z4 is the only row that the
    // dictionary's filter leaves out.
    for (const char* row : {"('Z1', 'N1', 'L1', 'R1', 'S')", "('Z2', 'O''Neil', 'L2', 'R2', 'S')",
                            "('Z3', 'N3', 'L3', 'R1', 'S')", "('Z4', 'N4', 'L4', 'R1', 'X')"})
      run("INSERT INTO " + physical(table) + " VALUES " + std::string(row));
    Dict_Spec spec;
    spec.id = "CB_ZONE";
    dict_ = Make_Dict(spec);
    dict_->Name_AFld_Name = "NAME";
    dict_->Name_LFld_Name = "LNAME";
    dict_->SetMaster_Table_Info(table);
    // Literals in dictionary and load filters stand in double quotes, while the statements given
    // straight to the database use single quotes.
    dict_->Extra_Filter = "KIND = \"S\"";
    return table;
  }
  // The keys the statement gives directly.
  std::vector<std::string> keys_where(O_Table_Info* table, const std::string& where) {
    std::vector<std::string> keys;
    O_Query query;
    // The table is written as "&" and its logical name here, while the raw INSERT above needs the
    // physical name. The order by CODE matches the load order set on the combos, so the two lists
    // can be compared item by item.
    query.SQL() = {"select CODE from &" + table->Name() + " where " + where + " order by CODE"};
    EXPECT_EQ(query.Open_Query(kSession), 0);
    for (query.First(); !query.Eof(); query.Next()) keys.push_back(query.AsText("CODE"));
    return keys;
  }
  // Owns the dictionary entry for the length of a test. The combos are given only the raw pointer,
  // so this must outlive them.
  std::shared_ptr<O_Dict> dict_;
};

INSTANTIATE_TEST_SUITE_P(Engines, DB_Combo_Load, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         test_engines::engine_name);

TEST_P(DB_Combo_Load, TheDictionarySettingsAndTheEmptyItem) {
  O_Table_Info* table = zones();
  O_DB_ComboBox box;
  box.SetDictionary(dict_.get());
  // A fixed order is needed because the expected lists and the item numbers below depend on it.
  box.SetLoad_order("CODE");
  box.SetLoad_Empty_Item(kLogicTrue);
  ASSERT_EQ(box.Load_Combo_Data(), 0);
  EXPECT_EQ(box.Load_Table_Info_Name(), table->Name());
  // Four items: the empty one at 0, then the three rows of kind S. Field lookups by item number
  // count the empty item too, so row Z1 is number 1.
  ASSERT_EQ(box.Items_Count(), 4);
  EXPECT_EQ(box.GetItems_Buffer_Latin(), (TStringList{"", "Z1", "Z2", "Z3"}));
  EXPECT_EQ(box.get_fld_astext("NAME", 0), "");
  EXPECT_EQ(box.get_fld_astext("NAME", 1), "N1");
  // NAME is 12 wide: padded, then two blanks.
  EXPECT_EQ(box.items_atext(1), "N1            ");

  box.SetSelected_Item(3);
  // Of the loaded rows Z1 and Z3 are in R1, and the empty item stays as well, which makes 3. Z3
  // moves from index 3 to 2, so the selection has to be restored by key and not by number.
  EXPECT_EQ(box.Filter_Combo_Lists("REGION", "R1"), 3);
  EXPECT_EQ(box.GetItems_Buffer_Latin(), (TStringList{"", "Z1", "Z3"}));
  EXPECT_EQ(box.GetAsText(), "Z3") << "refiltering keeps the chosen key";
  // Finds the row whose CODE is Z3 and returns its NAME.
  EXPECT_EQ(box.get_fld_by_key("Z3", "CODE", "NAME"), "N3");
  // Two field names against one value cannot be paired, so the filter is dropped and the full list
  // of 4 returns, Z2 included.
  EXPECT_EQ(box.Filter_Combo_Lists("REGION;NO_SUCH", "R1"), 4) << "lists of different lengths match every row";
}

TEST_P(DB_Combo_Load, ALoadFilterStaysInsideTheDictionaryFilter) {
  O_Table_Info* table = zones();
  // Columns: the load filter, the rows a direct query keeps.
  struct Case {
    const char* name;
    std::string filter;
    std::string direct;
  };
  // AND binds tighter than OR. Joined without brackets as CODE = Z4 OR REGION = R2 AND KIND = S,
  // the first part would stand alone and let Z4 in although its kind is X. With the load filter
  // bracketed only Z2 remains.
  const Case cases[] = {
      {"A OR B", "CODE = \"Z4\" OR REGION = \"R2\"", "KIND = 'S' AND (CODE = 'Z4' OR REGION = 'R2')"},
      {"a quote inside the literal", "NAME = \"O'Neil\"", "KIND = 'S' AND NAME = 'O''Neil'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    O_DB_ComboBox box;
    box.SetDictionary(dict_.get());
    box.SetLoad_order("CODE");
    box.SetLoad_Filter(c.filter);
    ASSERT_EQ(box.Load_Combo_Data(), 0);
    // The expected keys come from the database itself, so the case does not depend on a list typed
    // in by hand.
    EXPECT_EQ(box.GetItems_Buffer_Latin(), keys_where(table, c.direct));
    // The plain combo's table load joins its filter the same way.
    O_ComboBox plain;
    plain.SetDictionary(dict_.get());
    plain.Load_Data(c.filter, "CODE;NAME", "CODE;LNAME");
    TStringList keys = plain.GetItems_Buffer_Latin();
    // Stops the case on an empty list, since erasing the first element of an empty vector is
    // undefined behaviour.
    ASSERT_FALSE(keys.empty());
    // The plain combo's load puts one more item ahead of the table's rows, which the direct query
    // does not give, so it is taken off before comparing.
    keys.erase(keys.begin());
    EXPECT_EQ(keys, keys_where(table, c.direct));
  }
}

TEST_P(DB_Combo_Load, NoFieldsLoadedOrFilledByHandLeaveTheListAlone) {
  zones();
  O_DB_ComboBox box;
  box.SetDictionary(dict_.get());
  // Without loaded fields there are no REGION values to compare. The filter call therefore returns
  // all 3 items, where R1 would otherwise keep only Z1 and Z3.
  box.SetLoad_Flds(kLogicFalse);
  box.SetLoad_order("CODE");
  ASSERT_EQ(box.Load_Combo_Data(), 0);
  ASSERT_EQ(box.Items_Count(), 3);
  EXPECT_EQ(box.Filter_Combo_Lists("REGION", "R1"), 3);
  EXPECT_EQ(box.Items_Count(), 3);

  O_DB_ComboBox manual;
  manual.SetDictionary(dict_.get());
  // Marks the list as filled by hand, so the load that follows must neither replace the added item
  // nor read rows into the data table.
  manual.Setfill_manual(kLogicTrue);
  manual.Add_Item("k", "k", "kept", "kept");
  manual.Load_Combo_Data();
  EXPECT_EQ(manual.GetItems_Buffer_Latin(), (TStringList{"k"}));
  EXPECT_EQ(manual.Data_Table().Rows_Count(), 0);
}

// ---- The period combo

TEST(Period_Combo, TextsOfTheFiscalYear) {
  // Columns: year start, first and last open period, Open_Periods_Only,
  // the expected (key, Latin text) of the first and last items.
  struct Case {
    const char* name;
    const char* start;
    int first, last;
    T_Logic open_only;
    std::string first_text, last_text;
  };
  const std::string mar = Month_Latin_Name(3);
  const std::string apr = Month_Latin_Name(4);
  const std::string jan = Month_Latin_Name(1);
  const std::string feb = Month_Latin_Name(2);
  // Period n starts n - 1 months after the year start: from 1 March 2024, period 11 is month 13,
  // so January 2025. A start on the 15th makes each period touch two months: period 1 runs from 15
  // March into April, and period 12 from 15 February into March 2025. Without the open-only
  // setting the list begins at period 1, but it still ends at the last open one.
  const Case cases[] = {
      {"1 March", "2024-03-01", 1, 11, kLogicTrue, "001-2024 " + mar, "011-2025 " + jan},
      {"15 March: two months a period", "2024-03-15", 1, 12, kLogicTrue, "001-2024 " + mar + " / " + apr,
       "012-2025 " + feb + " / " + mar},
      {"open only from period 3", "2024-03-01", 3, 4, kLogicTrue, "003-2024 " + Month_Latin_Name(5),
       "004-2024 " + Month_Latin_Name(6)},
      {"from period 1", "2024-03-01", 3, 4, kLogicFalse, "001-2024 " + mar, "004-2024 " + Month_Latin_Name(6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dict_Session session;
    // The periods are kept per session, so they are freed before and after each case; otherwise
    // one case's year start and open range could reach the next.
    Free_Session_Periods(Dict_Session::kSession);
    O_Period_Combo box;
    // Fetched with the combo's own session and module ids, so the settings made here belong to the
    // periods that the combo reads. They must be in place before Load_Periods().
    TO_Periods* periods = Get_Session_Periods(box.session_id(), box.Owner_Module_Id());
    periods->SetYear_Start(c.start);
    periods->SetStart_Open(1);
    periods->SetFirst_Open(c.first);
    periods->SetLast_Open(c.last);
    box.SetOpen_Periods_Only(c.open_only);
    box.SetLanguage(LATIN);
    box.Load_Periods();
    // The last item is read at Items_Count() - 1, which would be -1 for an empty list.
    ASSERT_GT(box.Items_Count(), 0);
    EXPECT_EQ(box.items_ltext(0), c.first_text);
    EXPECT_EQ(box.items_ltext(box.Items_Count() - 1), c.last_text);
    box.Init_Data();
    EXPECT_EQ(box.GetSelected_Item(), box.Items_Count() - 1) << "the screen starts on the last period";
    // The item chosen by Init_Data() also determines the start date, which must be that of the
    // last open period.
    EXPECT_EQ(box.Period_Start_Date(), periods->Start_Date_Of_Period(c.last));
    Free_Session_Periods(Dict_Session::kSession);
  }
}

// ---- Grabs

TEST(Combo_Box, GrabsPutTheArrowAndTextOnTheReadingSides) {
  QDir().mkpath(VDO_CONTROLS_GRAB_DIR);
  // Columns: language, grab names, whether the arrow is at the left.
  struct Case {
    T_Language language;
    const char* file;
    const char* open_file;
    bool arrow_left;
  };
  const Case cases[] = {{LATIN, "combo_en.png", "combo_open_en.png", false},
                        {ARABIC, "combo_ar.png", "combo_open_ar.png", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Test_Screen screen;
    screen.resize(260, 120);
    O_ComboBox box(&screen);
    box.Caption().Assign(Utf8_To_Cp1256("الدفع"), "Payment");
    box.SetCaption_Width(70);
    box.setGeometry(10, 10, 240, 24);
    fill(box, {{"1", "1", Utf8_To_Cp1256("نقدا"), "Cash"}, {"2", "2", Utf8_To_Cp1256("آجل"), "Credit"}});
    box.SetLanguage(c.language);
    box.on_activate_form();
    box.SetSelected_Item(1);
    screen.show();
    // Only the inner combo is measured, so the caption beside it adds no ink; the saved picture
    // shows the whole control.
    const QImage image = box.Combo()->grab().toImage();
    ASSERT_TRUE(box.grab().save(QString(VDO_CONTROLS_GRAB_DIR "/") + c.file));
    // The arrow's ink: the darkest column in the outer fifths.
    auto ink = [&image](int from, int to) {
      int dark = 0;
      for (int x = from; x < to; ++x)
        for (int y = 0; y < image.height(); ++y)
          if (qGray(image.pixel(x, y)) < 100) ++dark;
      return dark;
    };
    const int w = image.width();
    // The outer sixth on each side is examined. For a combo 170 wide that is 28 columns: 0 to 27
    // at the left and 142 to 169 at the right.
    const int left_ink = ink(0, w / 6);
    const int right_ink = ink(w - w / 6, w);
    // Only the arrow's side is asserted, since the text may put ink on the opposite side.
    if (c.arrow_left) {
      EXPECT_GT(left_ink, 0);
    } else {
      EXPECT_GT(right_ink, 0);
    }
    box.Combo()->showPopup();
    // The list opens in a window of its own, outside the box, so it has to be grabbed through the
    // view's top-level window while it is shown.
    QWidget* popup = box.Combo()->view()->window();
    ASSERT_TRUE(popup->grab().save(QString(VDO_CONTROLS_GRAB_DIR "/") + c.open_file));
    box.Combo()->hidePopup();
  }
}

}  // namespace
}  // namespace vdo

// Search and drill-down screens from a control: the where lines, what the
// search screen is handed, when a search opens, the lookup's message, and
// when the drill-down opens.
#include <gtest/gtest.h>

#include "controls/edits/code_edit.h"
#include "controls/services/process.h"
#include "controls/services/search_screen.h"
#include "data/table_info_entry.h"
#include "kit/dict_builders.h"
#include "kit/fake_search.h"
#include "kit/message_recorder.h"
#include "kit/test_screen.h"

namespace vdo {
namespace {

// Every test writes its expectations out as literals and compares them with what a function
// returned or a fake recorded. Compose_Search_Where is tested first on its own, since its lines
// reappear in the search a control fires. The search tests share Search_Setup: they configure the
// edit, fire a search and read the resulting record from searches.last. The drill-down test builds
// its own session and screen for each case and puts a recorder in place of the registered process
// services, then double-clicks the edit and checks both the request and the value left behind.
TEST(Search_Where, LinesOfTheConditionSqlWhereAndFilter) {
  // Columns: the pieces, the lines made.
  struct Case {
    const char* name;
    T_Search_Where where;
    TStringList lines;
  };
  // The braces fill T_Search_Where by position: table letter, condition, detailed flag, not-held
  // flag, SQL_Where, filter lines. An empty letter comes out as A. Joining words appear only
  // between pieces: SQL_Where gets "And " on its own line of text, filter lines get a separate
  // "And" line before them, and filter lines alone get none.
  const Case cases[] = {
      {"nothing", {}, {}},
      {"not held on T",
       {"T", "(T.KIND = \"1\")", false, true, "", {}},
       {"((T.KIND = \"1\")) And (((T.HELD < \"1\")OR (T.HELD is NULL)))"}},
      {"detailed only on the default alias",
       {"", "", true, false, "", {}},
       {"((A.DETAILED = \"1\") OR (A.DETAILED IS NULL) OR (A.DETAILED = \"\"))"}},
      {"SQL_Where and two filter lines after the condition",
       {"A", "(A.KIND = \"1\")", false, false, "A.X > 0", {"A.Y = 1", "OR A.Z = 2"}},
       {"(A.KIND = \"1\")", "And A.X > 0", "And", "A.Y = 1", "OR A.Z = 2"}},
      {"filter lines alone", {"A", "", false, false, "", {"A.Y = 1"}}, {"A.Y = 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TStringList lines;
    Compose_Search_Where(c.where, lines);
    EXPECT_EQ(lines, c.lines);
  }
  // With a line already in the list, the new condition is appended and must bring its own joining
  // word; into an empty list the same condition goes bare.
  TStringList lines{"X.A = 1"};
  Compose_Search_Where({"A", "(A.KIND = \"1\")", false, false, "", {}}, lines);
  EXPECT_EQ(lines.back(), "AND (A.KIND = \"1\")") << "after existing lines";
}

// A code edit bound to an entry on a test screen, with its search screen.
struct Search_Setup {
  explicit Search_Setup(T_Format_Type type = ftNone) {
    Dict_Spec spec;
    spec.id = "ITEMS";
    // Two segments of 2 and 4 characters joined by "-", which is the shape of the pick 12-3456.
    spec.format.widths = {2, 4};
    spec.format.separator = "-";
    spec.format_type = type;
    session.Add(spec);
    searches.known = {"S_ITEMS"};
    searches.columns = {"NAME", "NOTE"};
    searches.pick = "12-3456";
    code = screen.add(new O_EDIT(&screen));
    code->SetDict_ID("ITEMS");
    // The entry has to be in the session by now, because this call loads ITEMS from it.
    code->Load_From_Dict();
    code->SetSearch_ID("S_ITEMS");
  }
  // Members are destroyed in reverse order, so the screen holding the edit goes before the fakes
  // and the session it was built on.
  Dict_Session session;
  Message_Recorder messages;
  Fake_Search_Screens searches;
  Test_Screen screen;
  O_EDIT* code;
};

TEST(Search_From_Control, TheScreenGetsFiltersWhereLinesAndColumns) {
  Search_Setup s;
  // The letter prefixes the conditions the control makes itself, T.DETAILED and T.HELD; the
  // handler below writes its T. into the text by hand.
  s.code->SetTable_Letter("T");
  s.code->Setsearch_not_held(kLogicTrue);
  s.code->SetSearch_Where_Detailed(kLogicTrue);
  // MISSING is not among the fake's columns NAME and NOTE, so it must leave no entry in
  // column_modes.
  s.code->SetSearch_Hidden_Ctrls("NAME;MISSING");
  s.code->SetSearch_Visible_Ctrls("NOTE");
  // The value filtered by travels as a field, never as SQL text.
  s.code->SetSearch_Filter_Event([](O_Flds& flds) { flds.Add_Text_Fld("OWNER", "O'Neil"); });
  s.code->SetSearch_Query_Filter_Event([](O_PreControl* sender, O_Flds&) {
    auto* control = static_cast<O_CustomControl*>(sender);
    control->SetSQL_Where("T.KIND = ##KIND");
    control->SQL_Where_Filter() = {"T.A = ##A", "OR T.B = ##B"};
  });
  // The query filter handler assigns both fields while the search is firing, so these earlier
  // values must not turn up in where_lines.
  s.code->SetSQL_Where("left over");
  s.code->SQL_Where_Filter() = {"left over"};
  int picked = 0;
  s.code->SetAfter_Select_Search([&](O_PreControl*) { ++picked; });
  s.code->Fire_Search_Form(spControl);
  // A fatal check, because the next line dereferences the pointer.
  ASSERT_NE(s.searches.last, nullptr);
  const Search_Record& r = *s.searches.last;
  EXPECT_TRUE(r.shown);
  EXPECT_EQ(r.parent, s.code);
  EXPECT_EQ(r.parent_form, &s.screen);
  EXPECT_EQ(r.parent_type, spControl);
  EXPECT_EQ(r.key_dict_id, "ITEMS");
  EXPECT_EQ(r.dict_id, "") << "only a column's search takes the id";
  EXPECT_EQ(r.filter_flds.AsText("OWNER"), "O'Neil");
  // The first two literals are adjacent and form one element, so five lines are expected: the
  // detailed and not-held conditions joined in one, SQL_Where, the lone "And", and the two filter
  // lines.
  const TStringList expected{
      "(((T.DETAILED = \"1\") OR (T.DETAILED IS NULL) OR (T.DETAILED = \"\"))) And (((T.HELD < \"1\")OR (T.HELD is "
      "NULL)))",
      "And T.KIND = ##KIND", "And", "T.A = ##A", "OR T.B = ##B"};
  EXPECT_EQ(r.where_lines, expected);
  for (const std::string& line : r.where_lines) EXPECT_EQ(line.find("Neil"), std::string::npos);
  const std::vector<std::pair<std::string, T_Control_Mode>> modes{{"NAME", CONTROL_IS_HIDDEN},
                                                                   {"NOTE", CONTROL_IS_EDITED}};
  EXPECT_EQ(r.column_modes, modes);
  EXPECT_EQ(s.code->AsText(), "12-3456") << "the pick lands in the control";
  EXPECT_EQ(picked, 1);
  EXPECT_TRUE(s.messages.boxes.empty());
}

TEST(Search_From_Control, WhenASearchOpens) {
  // Columns: mode, segmented entry, screen opened.
  struct Case {
    T_Control_Mode mode;
    T_Format_Type type;
    bool opened;
  };
  // A displayed control opens its search only with a segmented entry, and the non-stop display
  // mode does not open it even then.
  const Case cases[] = {{CONTROL_IS_EDITED, ftNone, true},
                        {CONTROL_IS_DISPLAYED, ftNone, false},
                        {CONTROL_IS_DISPLAYED, ftSegmented, true},
                        {CONTROL_IS_DISPLAYED_NON_STOP, ftSegmented, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << Ctrl_Mode2Text(c.mode) << " " << static_cast<int>(c.type));
    Search_Setup s(c.type);
    s.code->SetCtrl_Mode(c.mode);
    s.code->Fire_Search_Form(spControl);
    // A record is left even when nothing opens, so the refusal has to be read from shown and not
    // from a null pointer.
    ASSERT_NE(s.searches.last, nullptr);
    EXPECT_EQ(s.searches.last->shown, c.opened);
  }
}

TEST(Search_From_Control, TheLookupFallsBackThenSaysThereIsNone) {
  Search_Setup s;
  s.code->SetSearch_ID("");
  // The control has no search id of its own, so the lookup asks for the requested S_OTHER and then
  // the default. Neither is there, which leaves one message and no record.
  s.code->Fire_Edit_Search_Form("S_OTHER");
  EXPECT_EQ(s.searches.asked, (std::vector<std::string>{"S_OTHER", "<default>"}));
  ASSERT_EQ(s.messages.boxes.size(), 1u) << "message -1121";
  EXPECT_EQ(s.searches.last, nullptr);
  s.searches.with_default = true;
  // S_OTHER is still unknown, so this search lands on the default just enabled. Being a column's
  // search, it also carries the dictionary id.
  s.code->Fire_Column_Search_Form("S_OTHER");
  ASSERT_NE(s.searches.last, nullptr);
  EXPECT_EQ(s.searches.last->parent_type, spColumn);
  EXPECT_EQ(s.searches.last->dict_id, "ITEMS");
  // Clears the record of the column search; otherwise the null check after the next call would see
  // the old one.
  s.searches.last.reset();
  s.code->Fire_selected_Search_Form("S_NONE");
  EXPECT_EQ(s.searches.last, nullptr) << "no fallbacks for a selected screen";
  EXPECT_EQ(s.messages.boxes.size(), 1u) << "and no message";
}

// Records drill-down requests and answers with a key.
class Drill_Services : public O_Process_Services {
 public:
  // Registering returns the services that were in place. The destructor puts them back, so objects
  // of this kind must end in the reverse order of their creation.
  Drill_Services() : f_before(Register_Process_Services(this)) {}
  ~Drill_Services() override { Register_Process_Services(f_before); }
  int Show_Drill_Down_Form(const std::string&, T_Language, const std::string&, const std::string&,
                           const std::string& comp_id, const std::string& form_id, const std::string& dict_id,
                           std::string& key) override {
    // The key is noted before it is overwritten, so the record shows what the control sent and the
    // buffer shows what came back.
    asked.push_back(form_id + "/" + comp_id + "/" + dict_id + "/" + key);
    key = "99-0001";
    return 0;
  }
  std::vector<std::string> asked;

 private:
  O_Process_Services* f_before;
};

// A session whose consolidated company is another one.
class Consolid_Session : public Dict_Session {
 public:
  // Differs from the company 01 that the control passes along. It matters only once a consolidated
  // master table is attached, since the other cases run on this same session and still open.
  std::string Get_Session_Consolid_Comp_Id(const std::string&) override { return "99"; }
};

TEST(Drill_Down, OpensForOwnCodesOnOtherScreensOnly) {
  // Columns: the screen's name, the master table consolidated, edited,
  // Dont_Fire_Form, drill-down asked, buffer after.
  struct Case {
    const char* name;
    const char* screen_name;
    bool other_company;
    T_Control_Mode mode;
    T_Logic dont_fire;
    bool asked;
    const char* after;
  };
  // The form id is set below as f_items, yet the screen named F_ITEMS counts as its own, so letter
  // case must not matter in that comparison.
  const Case cases[] = {
      {"another screen", "ORDERS", false, CONTROL_IS_EDITED, kLogicFalse, true, "99-0001"},
      {"a displayed control keeps its code", "ORDERS", false, CONTROL_IS_DISPLAYED, kLogicFalse, true, "12-0001"},
      {"its own screen", "F_ITEMS", false, CONTROL_IS_EDITED, kLogicFalse, false, "12-0001"},
      {"another company", "ORDERS", true, CONTROL_IS_EDITED, kLogicFalse, false, "12-0001"},
      {"Dont_Fire_Form", "ORDERS", false, CONTROL_IS_EDITED, kLogicTrue, false, "12-0001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Consolid_Session session;
    Drill_Services drills;
    Dict_Spec spec;
    spec.id = "ITEMS";
    session.Add(spec);
    // Declared before the screen, so it outlives the control, which is handed only its address.
    O_Table_Info table;
    table.Is_Consolid = kLogicTrue;
    Test_Screen screen;
    screen.SetName(c.screen_name);
    auto* code = new O_EDIT(&screen);
    code->SetDict_ID("ITEMS");
    code->Load_From_Dict();
    if (c.other_company) code->SetMaster_Table_Info(&table);
    code->SetForm_ID("f_items");
    code->SetDont_Fire_Form(c.dont_fire);
    code->GetLValue()->SetAsText("12-0001");
    code->SetCtrl_Mode(c.mode);
    int clicks = 0;
    code->SetOnDblClick([&](O_PreControl*) { ++clicks; });
    code->DblClick();
    // The click handler runs in every case, including those where no drill-down is asked for.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(drills.asked.size(), c.asked ? 1u : 0u);
    // The size check above does not stop the test, so an empty list must be ruled out before
    // indexing.
    if (c.asked && !drills.asked.empty()) {
      EXPECT_EQ(drills.asked[0], "f_items/01/ITEMS/12-0001");
    }
    // An edited control takes the returned 99-0001, while a displayed one asks as well but keeps
    // 12-0001.
    EXPECT_EQ(code->GetLValue()->AsText(), c.after);
  }
}

}  // namespace
}  // namespace vdo

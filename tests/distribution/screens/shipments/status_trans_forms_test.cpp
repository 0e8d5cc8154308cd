// The shipment status screens and the hold and release screens on both
// engines, offscreen, every status read back with plain SQL: the branch
// road screen by screen and its documents deleted in reverse order; the
// refusals at entry and at the save, each leaving no document; two screens
// handing one shipment to two receivers; cancel and its fixed undo; hold
// and release with their searches, Remove ticks and a failed HELD
// statement; grabs in both languages.
#include "distribution/screens/shipments/held_forms.h"
#include "distribution/screens/shipments/status_trans_forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/db/faults.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/query.h"
#include "distribution/shipments/shipment_moves.h"
#include "grids/grid/table_grid.h"
#include "session/query_values.h"
#include "distribution/screens/ship_screens_fixture.h"

namespace vdo {
namespace {

constexpr const char* kR1 = "010001";
constexpr const char* kR2 = "010002";

class Status_Screens_Test : public testing_ship_screens::Ship_Screens_Fixture {
 protected:
  void SetUp() override {
    Ship_Screens_Fixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    // The local currency's two decimals.
    auto amount = std::make_shared<O_Dict>();
    amount->SetId("S_LOCAL_AMOUNT");
    amount->Format().SetLength(12);
    amount->Format().SetDec(2);
    ASSERT_NE(Add_Session_Dict(id_, amount), nullptr);
    for (const char* r : {kR1, kR2})
      row("DS_SHIPMENT_RECEIVER_TBL", {{"RECEIVER", r}, {"ANAME", Utf8_To_Cp1256("مستلم ") + r},
                                       {"LNAME", std::string("Receiver ") + r}, {"ID_LEVEL", "2"}, {"DETAILED", "1"}});
  }
  // A shipment; a null `br_receiver` leaves BR_RECEIVER null.
  void shipment(const std::string& id, const std::string& status, const char* br_receiver = nullptr,
                const char* void_flag = "0", const char* held = "0") {
    testing_ship_screens::Binds values = {{"DS_SHIPMENT", id},
                                          {"SHIPMENT_STATUS", status},
                                          {"DISTR_ID", "D" + id.substr(id.size() - 2)},
                                          {"DOC_DATE", "2024-03-15"},
                                          {"DLV_DATE", "2024-03-18"},
                                          {"NO_OF_PACKING", "2"},
                                          {"SHIPMENT_AMOUNT", "100.5"},
                                          {"VOID", void_flag},
                                          {"HELD", held}};
    if (br_receiver != nullptr) values.emplace_back("BR_RECEIVER", br_receiver);
    row("DS_SHIPMENT_TBL", values);
  }
  // SHIPMENT_STATUS|BR_RECEIVER|BR_DLV_AREMARKS|HELD of the shipment.
  std::string state(const std::string& id) {
    const auto found = rows("SELECT SHIPMENT_STATUS, BR_RECEIVER, BR_DLV_AREMARKS, HELD FROM " +
                                table("DS_SHIPMENT_TBL") + " WHERE DS_SHIPMENT = :S",
                            {{"S", id}});
    return found.empty() ? "<none>" : found[0];
  }
  std::string status(const std::string& id) { return state(id).substr(0, state(id).find('|')); }
  int documents() { return std::stoi(rows("SELECT COUNT(*) FROM " + table("DS_SHIPMENT_TRANS_TBL"))[0]); }
  // TRANS_TYPE|DS_SHIPMENT_TRANS|RECEIVER|ANAME of the headers.
  std::vector<std::string> headers() {
    return rows("SELECT TRANS_TYPE, DS_SHIPMENT_TRANS, RECEIVER, ANAME FROM " + table("DS_SHIPMENT_TRANS_TBL") +
                " ORDER BY TRANS_TYPE, DS_SHIPMENT_TRANS");
  }
  // COUNTER|DS_SHIPMENT|TRANS_DATE of the document's rows.
  std::vector<std::string> detail(const std::string& type, const std::string& number) {
    return rows("SELECT COUNTER, DS_SHIPMENT, TRANS_DATE FROM " + table("DS_SHIPMENT_TRANS_DETAIL_TBL") +
                    " WHERE TRANS_TYPE = :T AND DS_SHIPMENT_TRANS = :N ORDER BY COUNTER",
                {{"T", type}, {"N", number}});
  }
  // The number of the last document of the type.
  std::string last_number(const std::string& type) {
    const auto found = rows("SELECT MAX(DS_SHIPMENT_TRANS) FROM " + table("DS_SHIPMENT_TRANS_TBL") +
                                " WHERE TRANS_TYPE = :T",
                            {{"T", type}});
    return found.empty() ? "" : found[0];
  }
  TT_Ship_Status_Form& screen(const char* cls, T_Language language = LATIN) {
    return open<TT_Ship_Status_Form>(cls, language);
  }
  // A shipment typed into the next row; the row's validation.
  static T_Logic enter_row(TT_Ship_Status_Form& form, const std::string& code) {
    O_Grid& grid = *form.Grid();
    int row = grid.Row_Count();
    if (row == 0 || !Trim_Text(grid.Get_astext("DS_SHIPMENT", row)).empty()) row = grid.Add_Empty_Row();
    grid.Set_astext("DS_SHIPMENT", row, code);
    return grid.Valid_Cell("DS_SHIPMENT", row);
  }
  // The refusal number of the code in the next row (no message).
  static int check_row(TT_Ship_Status_Form& form, const std::string& code) {
    O_Grid& grid = *form.Grid();
    int row = grid.Row_Count();
    if (row == 0 || !Trim_Text(grid.Get_astext("DS_SHIPMENT", row)).empty()) row = grid.Add_Empty_Row();
    grid.Set_astext("DS_SHIPMENT", row, code);
    return form.Check_Row(grid.get_column_by_id("DS_SHIPMENT"), row);
  }
  static std::vector<std::string> codes(TT_Ship_Status_Form& form) {
    std::vector<std::string> out;
    O_Grid& grid = *form.Grid();
    for (int row = 1; row <= grid.Row_Count(); ++row)
      if (grid.Empty_Cell("DS_SHIPMENT", row) != kLogicTrue) out.push_back(Trim_Text(grid.Get_astext("DS_SHIPMENT", row)));
    return out;
  }
  static void remarks(TT_Ship_Status_Form& form, const std::string& text) {
    O_Control* c = control(form, "REMARKS");
    c->GetAValue()->SetAsText(text);
    c->GetLValue()->SetAsText(text);
    c->Buffer2Screen(c->GetLanguage());
  }
  T_Logic load(TT_Ship_Status_Form& form, const std::string& number) {
    form.Clear_Form();
    O_Control* key = control(form, form.Member().dict);
    key->SetAsText(number);
    return key->DoValidate();
  }
  T_Logic remove(TT_Ship_Status_Form& form, const std::string& number) {
    if (load(form, number) != kLogicTrue) return kLogicFalse;
    messages_.clear();
    messages_.answer(kLogicTrue);
    return form.Delete_Form_Data();
  }
  // What the row search of the screen offers (the last two digits).
  std::vector<std::string> offered(TT_Ship_Status_Form& form) {
    O_CustomControl& searched = *form.Grid()->get_column_by_id("DS_SHIPMENT");
    O_Flds binds;
    searched.DoSearch_Query_Filter_Event(binds);
    O_Query query;
    query.SQL() = {"Select A.DS_SHIPMENT From &DS_SHIPMENT_TBL A", "Where " + searched.SQL_Where(),
                   "Order By A.DS_SHIPMENT"};
    EXPECT_EQ(Replace_Query_Fld_Values(query.SQL(), binds), 0);
    std::vector<std::string> found;
    EXPECT_EQ(query.Open_Query(id_), 0);
    for (; !query.Eof(); query.Next()) found.push_back(Trim_Text(query.AsText("DS_SHIPMENT")).substr(10));
    return found;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Status_Screens_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

// "3" -> 701 -> 702 (R1) -> 704 -> 702 again (through Fill Ret. Data) ->
// 703; a second shipment 704 -> 705 -> "6"; then every document deleted
// from the last. The undo targets are fixed, so once the second hand-over
// is undone ("701") the return and the first hand-over find their shipment
// moved on and refuse their delete; the receipt's undo takes it back to "3".
TEST_P(Status_Screens_Test, TheBranchRoadAndItsUndoInReverse) {
  const std::string s1 = "000000000001", s2 = "000000000002";
  shipment(s1, "3");
  shipment(s2, "704", "");
  struct Step {
    const char* cls;
    const char* type;
    const char* receiver;  // null: none typed
    const char* shipment_id;
    const char* note;
    const char* after;  // state() after the save
  };
  const Step road[] = {
      {"TT_DS_SHIPMENT_BR_RCV", "DS_SHIPMENT_BR_RCV", nullptr, "1", "rcv", "701|<null>|rcv|0"},
      {"TT_DS_SHIPMENT_BR_DLV", "DS_SHIPMENT_BR_DLV", kR1, "1", "out 1", "702|010001|out 1|0"},
      {"TT_DS_SHIPMENT_BR_RET_DLV", "DS_SHIPMENT_BR_RET", kR1, "1", "back", "704|010001|out 1|0"},
      {"TT_DS_SHIPMENT_BR_DLV", "DS_SHIPMENT_BR_DLV", kR1, "1", "out 2", "702|010001|out 2|0"},
      {"TT_DS_SHIPMENT_BR_PAY", "DS_SHIPMENT_BR_PAY", kR1, "1", "paid", "703|010001|out 2|0"},
      {"TT_DS_SHIPMENT_BR_OUT", "DS_SHIPMENT_BR_OUT", kR1, "2", "to ho", "705||<null>|0"},
      {"TT_DS_SHIPMENT_BR_BACK", "DS_SHIPMENT_BR_BACK", nullptr, "2", "home", "6||<null>|0"},
  };
  std::vector<std::string> numbers;
  int saved = 0;
  for (const Step& step : road) {
    SCOPED_TRACE(step.cls);
    auto& form = screen(step.cls);
    const std::string id = std::string("00000000000") + step.shipment_id;
    if (step.receiver != nullptr) ASSERT_EQ(enter(form, "RECEIVER", step.receiver), kLogicTrue) << last_box();
    if (std::string(step.note) == "out 2") {
      // The returned shipment comes through the picker of the receiver's.
      std::string asked;
      form.f_picker = [&](const std::string& receiver) {
        asked = receiver;
        return TStringList{id};
      };
      form.Fill_RET_BtnClick(nullptr);
      EXPECT_EQ(asked, kR1);
      EXPECT_EQ(codes(form), std::vector<std::string>{id});
    } else {
      ASSERT_EQ(enter_row(form, id), kLogicTrue) << last_box();
    }
    if (form.Member().total_paid) control(form, "NET_VAL")->SetAsText("100.5");
    remarks(form, step.note);
    messages_.clear();
    ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
    EXPECT_EQ(state(id), step.after);
    EXPECT_EQ(documents(), ++saved);
    numbers.push_back(last_number(step.type));
    const auto rows = detail(step.type, numbers.back());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].substr(rows[0].find('|') + 1, id.size()), id);
  }
  // The headers: the receiver on the branch screens that have one shown;
  // the remarks kept but on the receipt.
  const auto stored = headers();
  EXPECT_NE(std::find(stored.begin(), stored.end(), "DS_SHIPMENT_BR_DLV|" + numbers[1] + "|010001|out 1"),
            stored.end());
  EXPECT_NE(std::find(stored.begin(), stored.end(), "DS_SHIPMENT_BR_RCV|" + numbers[0] + "|<null>|<null>"), stored.end())
      << stored[0];

  // Deleted from the last.
  struct Undo {
    int step;
    T_Logic deleted;
    const char* shipment_id;
    const char* after;
  };
  const Undo undos[] = {
      {6, kLogicTrue, "2", "705||<null>|0"},
      {5, kLogicTrue, "2", "704||<null>|0"},
      {4, kLogicTrue, "1", "702|010001|out 2|0"},
      {3, kLogicTrue, "1", "701|||0"},
      {2, kLogicFalse, "1", "701|||0"},
      {1, kLogicFalse, "1", "701|||0"},
      {0, kLogicTrue, "1", "3|||0"},
  };
  for (const Undo& undo : undos) {
    const Step& step = road[undo.step];
    SCOPED_TRACE(std::string(step.cls) + " " + numbers[static_cast<std::size_t>(undo.step)]);
    auto& form = screen(step.cls);
    EXPECT_EQ(remove(form, numbers[static_cast<std::size_t>(undo.step)]), undo.deleted) << last_box();
    EXPECT_EQ(state(std::string("00000000000") + undo.shipment_id), undo.after);
    EXPECT_EQ(detail(step.type, numbers[static_cast<std::size_t>(undo.step)]).empty(), undo.deleted == kLogicTrue);
  }
}

// Refusals at entry: the number, the row emptied, and a save of what is
// left refused with -1188: no document, the statuses as before.
TEST_P(Status_Screens_Test, RefusalsLeaveNoDocument) {
  shipment("000000000011", "4");
  shipment("000000000012", "9");
  shipment("000000000013", "1", nullptr, "1");
  shipment("000000000014", "702", kR2);
  shipment("000000000015", "701", nullptr, "0", "1");
  shipment("000000000016", "3");
  shipment("000000000017", "702", nullptr);
  struct Case {
    const char* cls;
    const char* receiver;
    std::vector<const char*> typed;  // the last is refused
    int number;
  } cases[] = {
      {"TT_DS_SHIPMENT_CANCEL", nullptr, {"000000000011"}, -1225},
      {"TT_DS_SHIPMENT_CANCEL", nullptr, {"000000000012"}, -1225},
      {"TT_DS_SHIPMENT_CANCEL", nullptr, {"000000000013"}, -1225},
      {"TT_DS_SHIPMENT_BR_RET_DLV", kR1, {"000000000014"}, kDS_Other_Ship_Receiver},
      // An empty receiver matches only an empty BR_RECEIVER, never a null one.
      {"TT_DS_SHIPMENT_BR_RET_DLV", "", {"000000000017"}, -1225},
      {"TT_DS_SHIPMENT_BR_DLV", kR1, {"000000000015"}, -1109},
      {"TT_DS_SHIPMENT_BR_RCV", nullptr, {"000000000016", "000000000016"}, -1130},
  };
  const std::string before = rows("SELECT COUNT(*) FROM " + table("DS_SHIPMENT_TBL"))[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + " " + c.typed.back());
    auto& form = screen(c.cls);
    if (c.receiver != nullptr) control(form, "RECEIVER")->SetAsText(c.receiver);
    for (std::size_t i = 0; i + 1 < c.typed.size(); ++i) ASSERT_EQ(enter_row(form, c.typed[i]), kLogicTrue);
    EXPECT_EQ(check_row(form, c.typed.back()), c.number);
    form.Grid()->Delete_Row(form.Grid()->Row_Count());
    messages_.clear();
    EXPECT_EQ(enter_row(form, c.typed.back()), kLogicFalse);
    EXPECT_FALSE(messages_.boxes.empty());
    if (c.typed.size() == 1) {
      EXPECT_EQ(form.do_Save_Form_Data(), -1188);
    } else {
      ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
      remove(form, last_number(form.Member().dict));
    }
    EXPECT_EQ(documents(), 0);
  }
  EXPECT_EQ(state("000000000011"), "4|<null>|<null>|0");
  EXPECT_EQ(state("000000000014"), "702|010002|<null>|0");
  EXPECT_EQ(state("000000000016"), "3|<null>||0");

  // At the save: a shipment held by another station after it was listed.
  auto& form = screen("TT_DS_SHIPMENT_CANCEL");
  ASSERT_EQ(enter_row(form, "000000000016"), kLogicTrue) << last_box();
  run("UPDATE " + table("DS_SHIPMENT_TBL") + " SET HELD = '1' WHERE DS_SHIPMENT = :S", {{"S", "000000000016"}});
  messages_.clear();
  EXPECT_NE(form.do_Save_Form_Data(), 0);
  // The refusal shows its number's message, naming the shipment.
  EXPECT_NE(std::find_if(messages_.boxes.begin(), messages_.boxes.end(),
                         [](const auto& box) { return box.text == Ship_Refusal_Text({-1109, "000000000016", "3"}); }),
            messages_.boxes.end())
      << last_box();
  EXPECT_EQ(documents(), 0);
  EXPECT_EQ(state("000000000016"), "3|<null>||1");
}

// BR_PAY's Total Paid against the rows' amounts, both in the local
// currency's decimals; a typed "704" is accepted though Fill loads "702".
TEST_P(Status_Screens_Test, BranchPayTotalPaid) {
  shipment("000000000021", "702", kR1);
  shipment("000000000022", "704", kR1);
  shipment("000000000023", "702", kR1, "1");
  auto& form = screen("TT_DS_SHIPMENT_BR_PAY");
  ASSERT_EQ(enter(form, "RECEIVER", kR1), kLogicTrue);
  form.Fill_BtnClick(nullptr);
  // The void one is loaded and stops the check with its message.
  EXPECT_EQ(codes(form), (std::vector<std::string>{"000000000021", "000000000023"}));
  form.Grid()->Delete_Row(2);
  ASSERT_EQ(enter_row(form, "000000000022"), kLogicTrue) << last_box();
  control(form, "NET_VAL")->SetAsText("200.99");
  EXPECT_EQ(form.do_Save_Form_Data(), 378);
  EXPECT_EQ(documents(), 0);
  EXPECT_EQ(status("000000000021"), "702");
  control(form, "NET_VAL")->SetAsText("201");
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(status("000000000021"), "703");
  EXPECT_EQ(status("000000000022"), "703");
  EXPECT_EQ(documents(), 1);
  // The screen clears itself after the commit.
  EXPECT_TRUE(codes(form).empty());
  // A stored document shows its total as Total Paid.
  ASSERT_EQ(load(form, last_number("DS_SHIPMENT_BR_PAY")), kLogicTrue) << last_box();
  EXPECT_EQ(Trim_Text(control(form, "NET_VAL")->GetAsText()), "201");
}

// Two screens list one "701" shipment for two receivers: the first save
// wins, the second is refused (-1176) and writes nothing.
TEST_P(Status_Screens_Test, TwoHandOversOfOneShipment) {
  shipment("000000000031", "701");
  auto& first = screen("TT_DS_SHIPMENT_BR_DLV");
  auto& second = screen("TT_DS_SHIPMENT_BR_DLV");
  ASSERT_EQ(enter(first, "RECEIVER", kR1), kLogicTrue);
  ASSERT_EQ(enter(second, "RECEIVER", kR2), kLogicTrue);
  ASSERT_EQ(enter_row(first, "000000000031"), kLogicTrue) << last_box();
  ASSERT_EQ(enter_row(second, "000000000031"), kLogicTrue) << last_box();
  ASSERT_EQ(first.do_Save_Form_Data(), 0) << last_box();
  messages_.clear();
  EXPECT_NE(second.do_Save_Form_Data(), 0);
  EXPECT_NE(std::find_if(messages_.boxes.begin(), messages_.boxes.end(),
                         [](const auto& box) {
                           return box.text == Ship_Refusal_Text({kErr_Rec_Changed, "000000000031", "702"});
                         }),
            messages_.boxes.end())
      << last_box();
  EXPECT_EQ(state("000000000031"), "702|010001||0");
  EXPECT_EQ(documents(), 1);
}

// Cancel of a returned delivery and its undo: "6" -> "9" -> "1".
TEST_P(Status_Screens_Test, CancelAndItsFixedUndo) {
  shipment("000000000041", "6");
  shipment("000000000042", "4");
  shipment("000000000043", "2", nullptr, "1");
  shipment("000000000044", "9");
  auto& form = screen("TT_DS_SHIPMENT_CANCEL");
  EXPECT_EQ(offered(form), std::vector<std::string>{"41"});
  ASSERT_EQ(enter_row(form, "000000000041"), kLogicTrue) << last_box();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(status("000000000041"), "9");
  EXPECT_EQ(remove(form, last_number("DS_SHIPMENT_CANCEL")), kLogicTrue) << last_box();
  EXPECT_EQ(status("000000000041"), "1");
  EXPECT_EQ(documents(), 0);
}

// A hand-over without a receiver: the shipment's BR_RECEIVER empty, and
// the document's delete (whose stored receiver is the empty code) undoes it.
TEST_P(Status_Screens_Test, HandOverWithoutReceiver) {
  shipment("000000000081", "701");
  auto& form = screen("TT_DS_SHIPMENT_BR_DLV");
  ASSERT_EQ(enter_row(form, "000000000081"), kLogicTrue) << last_box();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(state("000000000081"), "702|||0");
  EXPECT_EQ(remove(form, last_number("DS_SHIPMENT_BR_DLV")), kLogicTrue) << last_box();
  EXPECT_EQ(state("000000000081"), "701|||0");
  EXPECT_EQ(documents(), 0);
}

// Hold: "3" neither offered nor accepted, "4" and "701" are; release: a
// void held shipment typed is accepted, a shipment not held refused
// (-1108); Fill loads the live held ones; deleting each document turns the
// flag back; every row ticked Remove refuses the save.
TEST_P(Status_Screens_Test, HoldAndRelease) {
  shipment("000000000051", "3");
  shipment("000000000052", "4");
  shipment("000000000053", "701");
  shipment("000000000054", "2", nullptr, "0", "1");
  shipment("000000000055", "2", nullptr, "1", "1");
  auto& hold = screen("TT_DS_SHIPMENT_HELD");
  EXPECT_EQ(offered(hold), (std::vector<std::string>{"52", "53"}));
  EXPECT_EQ(check_row(hold, "000000000051"), -1225);
  hold.Grid()->Force_Delete_Row(hold.Grid()->Row_Count());
  ASSERT_EQ(enter_row(hold, "000000000052"), kLogicTrue) << last_box();
  ASSERT_EQ(enter_row(hold, "000000000053"), kLogicTrue) << last_box();
  grab(hold, "ship_held_en");
  hold.Set_Lang(ARABIC);
  grab(hold, "ship_held_ar");
  hold.Set_Lang(LATIN);
  ASSERT_EQ(hold.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(state("000000000052"), "4|<null>|<null>|1");
  EXPECT_EQ(state("000000000053"), "701|<null>|<null>|1");
  const std::string held = last_number("DS_SHIP_HELD");

  auto& release = open<TT_DS_SHIPMENT_UNHELD>("TT_DS_SHIPMENT_UNHELD", LATIN);
  EXPECT_EQ(offered(release), (std::vector<std::string>{"52", "53", "54"}));
  EXPECT_EQ(check_row(release, "000000000051"), kErr_Invalid_Data);
  release.Grid()->Force_Delete_Row(release.Grid()->Row_Count());
  ASSERT_EQ(enter_row(release, "000000000055"), kLogicTrue) << last_box();
  messages_.answer(kLogicTrue);
  release.Fill_btnClick(nullptr);
  EXPECT_EQ(codes(release), (std::vector<std::string>{"000000000052", "000000000053", "000000000054"}));
  // Every row ticked: refused, the rows gone.
  for (int row = 1; row <= release.Grid()->Row_Count(); ++row) release.Grid()->Set_astext("REMOVE_COL", row, "1");
  EXPECT_EQ(release.do_Save_Form_Data(), -1188);
  EXPECT_TRUE(codes(release).empty());
  messages_.answer(kLogicTrue);
  release.Fill_btnClick(nullptr);
  release.Grid()->Set_astext("REMOVE_COL", 3, "1");
  messages_.clear();
  ASSERT_EQ(release.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(state("000000000052"), "4|<null>|<null>|0");
  EXPECT_EQ(state("000000000053"), "701|<null>|<null>|0");
  EXPECT_EQ(state("000000000054"), "2|<null>|<null>|1");
  EXPECT_EQ(detail("DS_SHIP_UNHELD", last_number("DS_SHIP_UNHELD")).size(), 2u);
  // Deleting the release holds them again; deleting the hold releases.
  EXPECT_EQ(remove(release, last_number("DS_SHIP_UNHELD")), kLogicTrue) << last_box();
  EXPECT_EQ(state("000000000052"), "4|<null>|<null>|1");
  EXPECT_EQ(remove(hold, held), kLogicTrue) << last_box();
  EXPECT_EQ(state("000000000052"), "4|<null>|<null>|0");
  EXPECT_EQ(state("000000000053"), "701|<null>|<null>|0");
  EXPECT_EQ(documents(), 0);
}

// A HELD statement that fails rolls the document back with it.
TEST_P(Status_Screens_Test, FailedHeldStatementRollsTheDocumentBack) {
  shipment("000000000061", "4");
  shipment("000000000062", "4");
  auto& hold = screen("TT_DS_SHIPMENT_HELD");
  // Where the HELD update falls among the save's statements.
  int at = 0;
  {
    Db_Statement_Trace trace;
    ASSERT_EQ(enter_row(hold, "000000000061"), kLogicTrue) << last_box();
    trace.clear();
    ASSERT_EQ(hold.do_Save_Form_Data(), 0) << last_box();
    const auto& texts = trace.statements();
    for (std::size_t i = 0; i < texts.size() && at == 0; ++i)
      if (texts[i].find("HELD") != std::string::npos && texts[i].rfind("UPDATE", 0) == 0) at = static_cast<int>(i) + 1;
    if (at == 0)
      for (std::size_t i = 0; i < texts.size() && at == 0; ++i)
        if (texts[i].find("Update") != std::string::npos && texts[i].find("HELD") != std::string::npos)
          at = static_cast<int>(i) + 1;
  }
  ASSERT_GT(at, 0);
  hold.Clear_Form();
  ASSERT_EQ(enter_row(hold, "000000000062"), kLogicTrue) << last_box();
  {
    Db_Fault_Plan plan(Db_Fault_Point::prepare, at);
    messages_.clear();
    EXPECT_NE(hold.do_Save_Form_Data(), 0);
    EXPECT_TRUE(plan.hit());
  }
  EXPECT_EQ(state("000000000062"), "4|<null>|<null>|0");
  EXPECT_EQ(documents(), 1);
}

// BR_DLV in both languages with two rows; BR_BACK's receiver hidden and
// its program columns.
TEST_P(Status_Screens_Test, Grabs) {
  shipment("000000000071", "701");
  shipment("000000000072", "704", kR1);
  auto& form = screen("TT_DS_SHIPMENT_BR_DLV");
  ASSERT_EQ(enter(form, "RECEIVER", kR1), kLogicTrue);
  form.Fill_BtnClick(nullptr);
  ASSERT_EQ(enter_row(form, "000000000072"), kLogicTrue) << last_box();
  remarks(form, Utf8_To_Cp1256("تسليم الفرع"));
  EXPECT_EQ(codes(form), (std::vector<std::string>{"000000000071", "000000000072"}));
  grab(form, "ship_br_dlv_en");
  form.Set_Lang(ARABIC);
  grab(form, "ship_br_dlv_ar");
  auto& back = screen("TT_DS_SHIPMENT_BR_BACK");
  EXPECT_FALSE(control(back, "RECEIVER")->isVisible());
  grab(back, "ship_br_back_en");
}

}  // namespace
}  // namespace vdo

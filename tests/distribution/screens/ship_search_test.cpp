// The searches over shipments and their documents on both engines,
// offscreen, over a company of the test's own: the shipment search's
// partly-paid status, its delivery count and the conditions typed into the
// columns of the joined tables; the transaction documents' search; the
// old-items search listing only distributors with something left and
// filtering on its own names; the payment-document search listing only
// documents of a shipment receiver. The shipment search grabbed in English
// and Arabic.
#include "distribution/screens/shipments/shipment_search.h"

#include <gtest/gtest.h>

#include <array>

#include <algorithm>
#include <string>
#include <vector>

#include "ship_screens_fixture.h"

namespace vdo {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Tests seed their rows, open a search with open_search, narrow it with type_box and read it with
// rows_of or keys. The forms stay in the fixture until the test ends, so the references handed out
// remain valid while several searches are open.
class Ship_Search_Test : public testing_ship_screens::Ship_Screens_Fixture {
 protected:
  O_Query_Search_Form& open_search(const char* id, T_Language language) {
    std::unique_ptr<O_Query_Search_Form> made = Create_Query_Search_Form(id_, id);
    EXPECT_NE(made, nullptr) << id;
    O_Query_Search_Form& form = *made;
    // Moving the pointer into the list does not move the form itself, so the reference taken one
    // line earlier still holds, even when the list grows later.
    searches_.push_back(std::move(made));
    EXPECT_EQ(form.Load_Status(), 0) << form.Load_Error();
    form.Set_Lang(language);
    // The language is set before the start. After the start the grid already has its rows, and the
    // tests read them without running a filter first.
    form.Start_Form(&form);
    return form;
  }
  // The grid's rows, the named columns' shown texts (a combo's item text).
  static Rows rows_of(O_Query_Search_Grid& grid, std::initializer_list<const char*> ids) {
    Rows found;
    // Records are counted from 1 and the last one is included. An empty grid gives an empty list.
    for (int r = 1; r <= grid.Last_Visible_Record(); ++r) {
      std::vector<std::string> line;
      for (const char* id : ids) {
        // A combo cell holds a code and shows a text: the status cell holds 5 but shows Partaily
        // Paid. The tests compare what the user sees, so combos are asked for their caption and
        // the other columns for their trimmed value.
        if (auto* combo = dynamic_cast<O_Combo_Column*>(grid.get_column_by_id(id)))
          line.push_back(combo->Cell_caption_text(r));
        else
          line.push_back(Trim_Text(grid.Get_astext(id, r)));
      }
      found.push_back(line);
    }
    return found;
  }
  // The text typed into the column's search box, the filter run; the box
  // emptied again for the next filter.
  void type_box(O_Query_Search_Form& form, const char* column, const std::string& text) {
    O_Query_Search_Grid& grid = *form.Search_grid();
    // When the grid still carries a condition from an earlier filter, Filter_Search is run once
    // before the boxes are touched and again after the new text is in. The tests filter one form
    // many times and expect each result to follow from the newest text alone.
    if (!grid.Extra_Obj_SQL().empty()) form.Filter_Search();
    for (O_Control* box : form.Search_Ctrls()) {
      // Emptying comes before filling. If the same column is used twice in a row, both conditions
      // match the one box, and the other order would wipe the new text.
      if (box->ID() == typed_) box->SetAsText("");
      if (box->ID() == column) box->SetAsText(text);
    }
    typed_ = column;
    form.Filter_Search();
  }
  static std::vector<std::string> keys(O_Query_Search_Grid& grid, const char* id) {
    std::vector<std::string> found;
    for (const auto& line : rows_of(grid, {id})) found.push_back(line[0]);
    return found;
  }
  // Four shipments spread over two distributors, companies and places, so that a filter on a
  // joined name picks two of them. Quotes and a percent sign sit in the joined names themselves,
  // which takes them through the search conditions too.
  void shipments() {
    for (const auto& [id, aname, lname] : {std::tuple{"D1", "أونيل", "O'Neil"}, std::tuple{"D2", "سارة", "Sara"}})
      row("DS_DISTR_TBL", {{"DISTR_ID", id}, {"ANAME", Utf8_To_Cp1256(aname)}, {"LNAME", lname}});
    for (const auto& [id, lname] : {std::pair{"C1", "Fast Co"}, std::pair{"C2", "Slow a\"b"}})
      row("DS_SHIPMENT_COMP_TBL", {{"DS_SHIPMENT_COMP", id}, {"ANAME", Utf8_To_Cp1256("شركة")}, {"LNAME", lname},
                                   {"ID_LEVEL", "1"}, {"DETAILED", "1"}});
    // Only the second state is added here. Places with state 00000001 find Cairo, which is already
    // in the company.
    row("DS_STATE_TBL", {{"DS_STATE", "00000002"}, {"ANAME", Utf8_To_Cp1256("الجيزة")}, {"LNAME", "Giza State"},
                         {"ID_LEVEL", "1"}, {"DETAILED", "1"}});
    for (const auto& [id, lname, state] :
         {std::tuple{"P1", "Alexandria", "00000001"}, std::tuple{"P2", "Giza 50%", "00000002"}})
      row("DS_SHIPMENT_PLACE_TBL", {{"DS_SHIPMENT_PLACE", id}, {"ANAME", Utf8_To_Cp1256("مكان")}, {"LNAME", lname},
                                    {"ID_LEVEL", "1"}, {"DETAILED", "1"}, {"DS_STATE", state}});
    // shipment, distributor, company, place, status, amount, paid
    const char* const ships[][7] = {{"S1", "D1", "C1", "P1", "4", "100", "60"},
                                    {"S2", "D2", "C2", "P2", "4", "100", "100"},
                                    {"S3", "D1", "C2", "P1", "3", "50", "0"},
                                    {"S4", "D2", "C1", "P2", "4", "80", "90"}};
    // With status 4, S1 has paid 60 of 100 and is partly paid, S2 has paid exactly, and S4 has
    // paid 90 for 80, which counts as paid. S3 has paid nothing but has status 3, so the payment
    // rule leaves it alone.
    for (const auto& s : ships)
      row("DS_SHIPMENT_TBL", {{"DS_SHIPMENT", s[0]}, {"DOC_DATE", "2026-12-01"}, {"DISTR_ID", s[1]},
                              {"DS_SHIPMENT_COMP", s[2]}, {"DS_SHIPMENT_PLACE", s[3]}, {"SHIPMENT_STATUS", s[4]},
                              {"SHIPMENT_AMOUNT", s[5]}, {"PAID_AMOUNT", s[6]}, {"LNAME", "note"}});
    // S1 delivered twice and its delivery returned once; S3 delivered once.
    const char* const trans[][3] = {{"DLV", "0001", "S1"}, {"DLV", "0002", "S1"}, {"RET_DLV", "0001", "S1"},
                                    {"DLV", "0002", "S3"}};
    // Delivery 0002 carries both S1 and S3, and the return 0001 has the same number as a delivery.
    // S1 must therefore count 2 deliveries: 3 would mean that the return was counted, 1 that a
    // document was lost.
    for (const auto& t : trans)
      row("DS_SHIPMENT_TRANS_DETAIL_TBL",
          {{"TRANS_TYPE", t[0]}, {"DS_SHIPMENT_TRANS", t[1]}, {"DS_SHIPMENT", t[2]}, {"COUNTER", "0001"}});
  }

  std::vector<std::unique_ptr<O_Query_Search_Form>> searches_;
  // One name serves the whole fixture, not one per form, so type_box empties the remembered column
  // on whichever form it is given.
  std::string typed_;  // the box typed into last
};

INSTANTIATE_TEST_SUITE_P(Engines, Ship_Search_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

// A plain TEST, since the rule is a function of three values and needs no database. Only status 4
// is changed, and only when the paid sum is below the amount: 100 of 100.01 gives 5, 90 of 80
// stays 4, and 3 or 703 pass through with nothing paid.
TEST(Shipment_Status_Shown, APaidShipmentNotPaidInFullShowsFive) {
  // status, amount, paid -> shown
  const struct {
    int status;
    const char* amount;
    const char* paid;
    int shown;
  } cases[] = {{4, "100", "60", 5}, {4, "100", "100", 4}, {4, "80", "90", 4},
               {4, "100.01", "100", 5}, {3, "100", "0", 3}, {703, "100", "0", 703}};
  for (const auto& c : cases) {
    Decimal amount, paid;
    ASSERT_EQ(Text2Dec(c.amount, amount), 0);
    ASSERT_EQ(Text2Dec(c.paid, paid), 0);
    EXPECT_EQ(Shown_Shipment_Status(c.status, amount, paid), c.shown) << c.status << " " << c.amount << " " << c.paid;
  }
}

TEST_P(Ship_Search_Test, ShipmentsShowPartlyPaidTheirDeliveriesAndFilterOnTheJoinedTables) {
  shipments();
  O_Query_Search_Form& form = open_search("S_DS_SHIPMENT", LATIN);
  O_Query_Search_Grid& grid = *form.Search_grid();
  EXPECT_EQ(rows_of(grid, {"DS_SHIPMENT", "DISTR_NAME", "SHIPMENT_STATUS", "DLV_COUNT", "SHIPMENT_COMP_NAME",
                           "SHIPMENT_PLACE_NAME", "STATE_NAME"}),
            (Rows{{"S1", "O'Neil", "Partaily Paid", "2", "Fast Co", "Alexandria", "Cairo"},
                  {"S2", "Sara", "Paid", "0", "Slow a\"b", "Giza 50%", "Giza State"},
                  {"S3", "O'Neil", "Delievered", "1", "Slow a\"b", "Alexandria", "Cairo"},
                  {"S4", "Sara", "Paid", "0", "Fast Co", "Giza 50%", "Giza State"}}));
  // The grid replaces the stored 4 with the shown 5 in the visible column, so the hidden column is
  // the only place in the row where the stored status can still be read.
  EXPECT_EQ(Trim_Text(grid.Get_astext("SHIPMENT_STATUS", 1)), "5");
  EXPECT_EQ(Trim_Text(grid.Get_astext("HIDDEN_STATUS", 1)), "4") << "the stored status kept";

  // column, typed -> shipments
  const struct {
    const char* column;
    const char* typed;
    std::vector<std::string> found;
  } cases[] = {
      {"DISTR_NAME", "O'Neil", {"S1", "S3"}},     {"SHIPMENT_COMP_NAME", "a\"b", {"S2", "S3"}},
      {"SHIPMENT_PLACE_NAME", "50%", {"S2", "S4"}}, {"STATE_NAME", "Cairo", {"S1", "S3"}},
      {"DS_SHIPMENT", "S4", {"S4"}},             {"DISTR_ID", "D2", {"S2", "S4"}},
      {"REMARKS", "note", {"S1", "S2", "S3", "S4"}},
  };
  // The texts are matched inside the column, so 50% finds Giza 50%. The order matters at the end:
  // the filter on D2 puts S2, shown as Paid, into the first row, and the last filter brings all
  // four back. The check after the loop then sees whether S1 regains its own status in that row.
  for (const auto& c : cases) {
    messages_.clear();
    type_box(form, c.column, c.typed);
    EXPECT_EQ(keys(grid, "DS_SHIPMENT"), c.found) << c.column << " " << c.typed;
    EXPECT_TRUE(messages_.boxes.empty()) << last_box();
  }
  // The rows read again into the same places: the first shows its own
  // status again, not the one the row held before.
  EXPECT_EQ(rows_of(grid, {"SHIPMENT_STATUS"}), (Rows{{"Partaily Paid"}, {"Paid"}, {"Delievered"}, {"Paid"}}));
  // Arabic: the names of the first language.
  form.Set_Lang(ARABIC);
  // The language is changed on the open form, and the same column must now be searched by its
  // Arabic name. S2 comes first in the result, and its full payment gives the Arabic text checked
  // at the end.
  type_box(form, "DISTR_NAME", Utf8_To_Cp1256("سارة"));
  EXPECT_EQ(keys(grid, "DS_SHIPMENT"), (std::vector<std::string>{"S2", "S4"}));
  EXPECT_EQ(rows_of(grid, {"SHIPMENT_STATUS"})[0][0], Utf8_To_Cp1256("تم السداد"));
}

TEST_P(Ship_Search_Test, TheShipmentSearchInBothLanguages) {
  shipments();
  for (T_Language language : {LATIN, ARABIC}) {
    // A new form is opened for each language over the same rows, so the second one starts in
    // Arabic instead of being switched to it as in the test above.
    O_Query_Search_Form& form = open_search("S_DS_SHIPMENT", language);
    if (language == ARABIC)
      EXPECT_EQ(rows_of(*form.Search_grid(), {"SHIPMENT_STATUS"})[0][0], Utf8_To_Cp1256("مسددة جزئيا"));
    form.resize(1000, 480);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    grab(form, language == LATIN ? "shipment_search_en" : "shipment_search_ar");
  }
}

TEST_P(Ship_Search_Test, TransactionDocumentsAreListedByNumber) {
  // The documents are inserted out of order, 0002 before 0001, so the sorted list can only come
  // from the search itself.
  for (const auto& [type, number, date, lname] :
       {std::tuple{"DLV", "0002", "2026-12-02", "second"}, std::tuple{"DLV", "0001", "2026-12-01", "O'Neil"},
        std::tuple{"RET_DLV", "0003", "2026-12-03", "ret"}})
    row("DS_SHIPMENT_TRANS_TBL", {{"TRANS_TYPE", type}, {"DS_SHIPMENT_TRANS", number}, {"TRANS_DATE", date},
                                  {"ANAME", Utf8_To_Cp1256("ملاحظة")}, {"LNAME", lname}});
  O_Query_Search_Form& form = open_search("S_DS_SHIPMENT_TRANS", LATIN);
  O_Query_Search_Grid& grid = *form.Search_grid();
  EXPECT_EQ(rows_of(grid, {"DS_SHIPMENT_TRANS", "TRANS_NAME", "TRANS_TYPE"}),
            (Rows{{"0001", "O'Neil", "DLV"}, {"0002", "second", "DLV"}, {"0003", "ret", "RET_DLV"}}));
  // The type is kept from the user, yet its cell is filled and can be read, as the row check above
  // does.
  EXPECT_EQ(grid.get_column_by_id("TRANS_TYPE")->Start_Mode(), CONTROL_IS_HIDDEN);
  type_box(form, "DS_SHIPMENT_TRANS", "0002");
  EXPECT_EQ(keys(grid, "DS_SHIPMENT_TRANS"), std::vector<std::string>{"0002"});
  EXPECT_TRUE(messages_.boxes.empty()) << last_box();
}

TEST_P(Ship_Search_Test, OldItemsListOnlyDistributorsWithSomethingLeft) {
  for (const auto& [item, lname] : {std::pair{"I1", "Soap"}, std::pair{"I2", "O'Neil cream"}})
    row("ST_ITEM_TBL", {{"ITEM_ID", item}, {"ANAME", Utf8_To_Cp1256("صنف")}, {"LNAME", lname}});
  // distributor, name, item, owed, delivered
  const char* const owed[][5] = {{"D1", "Ali", "I1", "5", "2"},   {"D1", "Ali", "I2", "3", "3"},
                                 {"D2", "Sara", "I1", "4", "4"},  {"D3", "O'Neil", "I2", "2", "0"},
                                 {"D4", "Omar", "I1", "1", "3"}};
  // What is left is owed minus delivered, and it must be above zero: D1 has 5 - 2 = 3 of I1 but 0
  // of I2, D2 has 0, D3 has 2 and D4 has 1 - 3 = -2. The distributor's name stands in this table,
  // and the test adds none to the distributor master.
  for (const auto& o : owed)
    row("DS_PREV_DISTR_ITEM_TBL", {{"DISTR_ID", o[0]}, {"ANAME", Utf8_To_Cp1256("موزع")}, {"LNAME", o[1]},
                                   {"ITEM_ID", o[2]}, {"QTY", o[3]}, {"DLV_QTY", o[4]}});
  O_Query_Search_Form& form = open_search("S_DS_PREV_DISTR", LATIN);
  O_Query_Search_Grid& grid = *form.Search_grid();
  EXPECT_EQ(rows_of(grid, {"DISTR_ID", "DISTR_NAME", "ITEM_ID", "ITEM_NAME"}),
            (Rows{{"D1", "Ali", "I1", "Soap"}, {"D3", "O'Neil", "I2", "O'Neil cream"}}))
      << "D2 has all delivered, D4 more than owed";
  // column, typed -> distributors
  const struct {
    const char* column;
    const char* typed;
    std::vector<std::string> found;
  } cases[] = {{"DISTR_NAME", "O'Neil", {"D3"}}, {"ITEM_NAME", "Soap", {"D1"}}, {"DISTR_ID", "D1", {"D1"}},
               {"ITEM_NAME", "cream", {"D3"}}};
  // A typed text narrows the list without lifting its own condition. The word cream also fits D1's
  // second item, but nothing of that is left, so only D3 is found.
  for (const auto& c : cases) {
    messages_.clear();
    type_box(form, c.column, c.typed);
    EXPECT_EQ(keys(grid, "DISTR_ID"), c.found) << c.column << " " << c.typed;
    EXPECT_TRUE(messages_.boxes.empty()) << last_box();
  }
}

TEST_P(Ship_Search_Test, PaymentDocumentsAreThoseOfAShipmentReceiver) {
  row("DS_SHIPMENT_RECEIVER_TBL", {{"RECEIVER", "R1"}, {"ANAME", Utf8_To_Cp1256("سائق")}, {"LNAME", "O'Neil driver"},
                                   {"ID_LEVEL", "1"}, {"DETAILED", "1"}});
  // document, receiver, net after tax
  const char* const docs[][3] = {{"000002", "R1", "150"}, {"000001", "R1", "100.5"}, {"000003", "X9", "70"},
                                 {"000004", "", "10"}};
  // The receiver's code is kept in SM_ID. X9 has no receiver record and the last document names
  // nobody, so both must stay out. Document 000002 is inserted first to show that the list is put
  // in order.
  for (const auto& d : docs)
    row("AR_INV_TBL", {{"DOC_ID", d[0]}, {"DOC_DATE", "2026-12-01"}, {"SM_ID", d[1]}, {"INV_NET_AFTER_TAX", d[2]},
                       {"NET_VAL", d[2]}, {"FLAG_TYPE", "PR"}});
  O_Query_Search_Form& form = open_search("S_DS_SHIPMENT_PAYMENT", LATIN);
  O_Query_Search_Grid& grid = *form.Search_grid();
  Rows shown = rows_of(grid, {"INV_ID", "RECEIVER", "RECEIVER_NAME"});
  EXPECT_EQ(shown, (Rows{{"000001", "R1", "O'Neil driver"}, {"000002", "R1", "O'Neil driver"}}));
  EXPECT_EQ(Num2Text(grid.Get_asnum("NET_VAL", 1)), "100.5");
  // Part of a number is enough: 0002 occurs in 000002 and not in 000001.
  type_box(form, "INV_ID", "0002");
  EXPECT_EQ(keys(grid, "INV_ID"), std::vector<std::string>{"000002"});
  // Both documents must return, which shows that the number typed before no longer counts.
  type_box(form, "RECEIVER", "R1");
  EXPECT_EQ(keys(grid, "INV_ID"), (std::vector<std::string>{"000001", "000002"}));
  EXPECT_TRUE(messages_.boxes.empty()) << last_box();
}

TEST_P(Ship_Search_Test, DeliveryDocumentsWithTheirReceiver) {
  row("DS_SHIPMENT_RECEIVER_TBL", {{"RECEIVER", "R1"}, {"ANAME", "r"}, {"LNAME", "O'Neil driver"}});
  // R9 has no receiver record. Unlike the payment search, which drops such a document, this one
  // must list it with an empty name.
  for (const auto& d : {std::array<const char*, 3>{"00000001", "DLV", "R1"}, {"00000002", "DLV", "R9"},
                        {"00000003", "RET_DLV", "R1"}})
    row("DS_SHIPMENT_TRANS_TBL", {{"DS_SHIPMENT_TRANS", d[0]}, {"TRANS_TYPE", d[1]}, {"RECEIVER", d[2]},
                                  {"TRANS_DATE", "2026-12-01"}, {"LNAME", "run"}});
  O_Query_Search_Form& form = open_search("S_DS_SHIPMENT_DLV", LATIN);
  O_Query_Search_Grid& grid = *form.Search_grid();
  // Deliveries only; a receiver without its record keeps its document.
  EXPECT_EQ(rows_of(grid, {"DS_SHIPMENT_DLV", "RECEIVER", "RECEIVER_NAME"}),
            (Rows{{"00000001", "R1", "O'Neil driver"}, {"00000002", "R9", ""}}));
  // Document 00000003 also belongs to R1 but is a return, so finding 00000001 alone shows that the
  // filter is added to the limit on deliveries and does not replace it.
  type_box(form, "RECEIVER", "R1");
  EXPECT_EQ(keys(grid, "DS_SHIPMENT_DLV"), std::vector<std::string>{"00000001"});
  EXPECT_TRUE(messages_.boxes.empty()) << last_box();
  // The return documents' search: the same columns over "RET_DLV" only.
  O_Query_Search_Form& returns = open_search("S_DS_SHIPMENT_RET_DLV", LATIN);
  EXPECT_EQ(rows_of(*returns.Search_grid(), {"DS_SHIPMENT_DLV", "RECEIVER", "RECEIVER_NAME"}),
            (Rows{{"00000003", "R1", "O'Neil driver"}}));
  // Both searches use the same column id, so the dictionary id is what tells them apart: here it
  // must be the one for return documents.
  EXPECT_EQ(returns.Search_grid()->get_column_by_id("DS_SHIPMENT_DLV")->GetDict_ID(), "DS_SHIPMENT_RET_DLV");
}

}  // namespace
}  // namespace vdo

// The return of undelivered shipments on both engines, offscreen: the
// receiver's "3" shipments filled and saved as one "RET_DLV" document
// that sets them to "6"; rows refused at entry (another receiver, another
// status, twice); an empty grid refused; a receiver changed after entry
// refused at the save with nothing written; delete back to "3", and a
// delete refused after one shipment went out again; grabs in both
// languages.
#include "distribution/screens/shipments/ret_dlv_form.h"
#include "distribution/screens/shipments/bakery_items_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/edits/edit.h"
#include "distribution/core/sa_params.h"
#include "distribution/shipments/shipment_moves.h"
#include "session/query_values.h"
#include "grids/grid/table_grid.h"
#include "ship_screens_fixture.h"

namespace vdo {
namespace {

// Seeds shipments straight into the table, brings them into the return screen by the fill button
// or by typing codes, and checks status, documents and detail rows after each save or delete. A
// save moves its shipments from "3" to "6" under one document, and a delete moves them back if all
// of them still stand at "6". Direct UPDATE statements between the screen's steps play the part of
// another station. Two further tests cover the searches with the program captions, and the bakery
// dialog's totals.
class Ret_Dlv_Form_Test : public testing_ship_screens::Ship_Screens_Fixture {
 protected:
  void SetUp() override {
    Ship_Screens_Fixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    for (const char* r : {"010001", "010002"})
      row("DS_SHIPMENT_RECEIVER_TBL", {{"RECEIVER", r}, {"ANAME", Utf8_To_Cp1256("مستلم ") + r},
                                       {"LNAME", std::string("Receiver ") + r}, {"ID_LEVEL", "2"}, {"DETAILED", "1"}});
  }
  // The distributor comes from the last two digits of the code, so 000000000041 belongs to D41 and
  // codes() can show that a row brought the right one. The code needs at least two characters.
  void shipment(const std::string& id, const std::string& status, const std::string& receiver) {
    row("DS_SHIPMENT_TBL", {{"DS_SHIPMENT", id},
                            {"SHIPMENT_STATUS", status},
                            {"RECEIVER", receiver},
                            {"DISTR_ID", "D" + id.substr(id.size() - 2)},
                            {"DOC_DATE", "2024-03-15"},
                            {"DLV_DATE", "2024-03-18"},
                            {"NO_OF_PACKING", "2"},
                            {"SHIPMENT_AMOUNT", "100.5"},
                            {"VOID", "0"},
                            {"HELD", "0"}});
  }
  std::string status(const std::string& id) {
    const auto found = rows("SELECT SHIPMENT_STATUS FROM " + table("DS_SHIPMENT_TBL") + " WHERE DS_SHIPMENT = :S",
                            {{"S", id}});
    // A marker for a missing row, so that it cannot pass for a shipment with an empty status.
    return found.empty() ? "<none>" : found[0];
  }
  int documents() {
    // COUNT gives one row even for an empty table, so the first element is there.
    return std::stoi(rows("SELECT COUNT(*) FROM " + table("DS_SHIPMENT_TRANS_TBL") + " WHERE TRANS_TYPE = 'RET_DLV'")[0]);
  }
  // The document number comes first, where the test cuts it off, and the fixed order lets two
  // readings be compared as a whole.
  std::vector<std::string> detail_rows() {
    return rows("SELECT DS_SHIPMENT_TRANS, COUNTER, DS_SHIPMENT FROM " + table("DS_SHIPMENT_TRANS_DETAIL_TBL") +
                " WHERE TRANS_TYPE = 'RET_DLV' ORDER BY DS_SHIPMENT");
  }
  TT_DS_SHIPMENT_RET_DLV& screen(T_Language language = LATIN) {
    return open<TT_DS_SHIPMENT_RET_DLV>("TT_DS_SHIPMENT_RET_DLV", language);
  }
  // A shipment typed into the next row; the row's validation.
  static T_Logic enter_row(TT_DS_SHIPMENT_RET_DLV& form, const std::string& code) {
    O_Grid& grid = *form.Grid();
    int row = grid.Row_Count();
    if (row == 0 || !Trim_Text(grid.Get_astext("DS_SHIPMENT", row)).empty()) row = grid.Add_Empty_Row();
    grid.Set_astext("DS_SHIPMENT", row, code);
    return grid.Valid_Cell("DS_SHIPMENT", row);
  }
  // Gives "code|distributor" for the filled rows, sorted, so the order in which the fill button
  // brings them does not matter. Empty codes and codes of twelve zeros count as blank rows.
  static std::vector<std::string> codes(TT_DS_SHIPMENT_RET_DLV& form) {
    std::vector<std::string> out;
    O_Grid& grid = *form.Grid();
    for (int row = 1; row <= grid.Row_Count(); ++row)
      if (std::string c = Trim_Text(grid.Get_astext("DS_SHIPMENT", row)); !c.empty() && c != "000000000000")
        out.push_back(c + "|" + Trim_Text(grid.Get_astext("DISTR_ID", row)));
    std::sort(out.begin(), out.end());
    return out;
  }
  // Tables the shipment screens' fixture does not make.
  void make_tables(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      O_Table_Info* info = Find_Table_Info_By_Name(name);
      const Table_Schema* schema = Find_Table_Schema(name);
      // Checked before use, as the next lines read through both pointers; the failure names the
      // table.
      ASSERT_TRUE(info != nullptr && schema != nullptr) << name;
      const std::string physical = Build_Absolute_Table_Name(id_, info);
      setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical));
      ASSERT_EQ(Apply_Table_Schema(*setup_, physical, Table_Schema_Columns(*schema), schema->key), 0) << physical;
      info->SetTable_Is_Exist(ltNon);
      tables_.push_back(physical);
      made_.push_back(name);  // forgotten again when the test ends
    }
    // The tables were made through setup_, so a connected session has to read its table list
    // again.
    if (session_->sys_db_info()->Connected()) session_->sys_db_info()->force_Read_Db_Tables();
  }
  // Clears the form first so that no rows of the document shown before remain. Setting the key
  // does not load anything yet; its validation does, and that result is returned.
  T_Logic load(TT_DS_SHIPMENT_RET_DLV& form, const std::string& number) {
    form.Clear_Form();
    O_Control* key = control(form, "DS_SHIPMENT_RET_DLV");
    key->SetAsText(number);
    return key->DoValidate();
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Ret_Dlv_Form_Test,
                         ::testing::Values(testing_session::Engine::sqlite, testing_session::Engine::mariadb),
                         test_engines::engine_name);

// Of the four shipments the first two can be returned by receiver 010001; the third belongs to
// another receiver and the fourth has status "4". The fill button must leave both out, and typing
// them must be refused.
TEST_P(Ret_Dlv_Form_Test, SavedReturnSetsSixAndDeleteSetsThreeBack) {
  shipment("000000000001", "3", "010001");
  shipment("000000000002", "3", "010001");
  shipment("000000000003", "3", "010002");
  shipment("000000000004", "4", "010001");
  auto& form = screen();
  ASSERT_EQ(enter(form, "RECEIVER", "010001"), kLogicTrue) << last_box();
  form.Fill_BtnClick(nullptr);
  EXPECT_EQ(codes(form), (std::vector<std::string>{"000000000001|D01", "000000000002|D02"}));
  // Rows refused at entry: the message and no row.
  struct Case {
    const char* code;
    int message;
  } refused[] = {{"000000000003", kDS_Other_Ship_Receiver}, {"000000000004", kDS_Shipment_Paid},
                 {"000000000001", -1130}, {"000000000099", -1225}};
  // 000000000001 is refused because the fill button has already put it in the grid, and
  // 000000000099 because it was not seeded.
  for (const Case& c : refused) {
    messages_.clear();
    EXPECT_EQ(enter_row(form, c.code), kLogicFalse) << c.code;
    EXPECT_FALSE(messages_.boxes.empty()) << c.code;
    // A refused code stays in its row, so the row is deleted before the next case and before the
    // save, which must see the two filled rows alone.
    form.Grid()->Delete_Row(form.Grid()->Row_Count());
  }
  grab(form, "ret_dlv_en");
  form.Set_Lang(ARABIC);
  grab(form, "ret_dlv_ar");
  form.Set_Lang(LATIN);
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(status("000000000001"), "6");
  EXPECT_EQ(status("000000000002"), "6");
  EXPECT_EQ(status("000000000003"), "3");
  EXPECT_EQ(documents(), 1);
  const auto saved = detail_rows();
  ASSERT_EQ(saved.size(), 2u);
  // Both detail rows belong to the one document, so the number in front of the first bar of either
  // would do.
  const std::string number = saved[0].substr(0, saved[0].find('|'));

  // Delete after one went out again: refused, nothing written.
  run("UPDATE " + table("DS_SHIPMENT_TBL") + " SET SHIPMENT_STATUS = '3' WHERE DS_SHIPMENT = :S",
      {{"S", "000000000002"}});
  // The load itself still succeeds and shows both shipments; the changed status matters at the
  // delete.
  ASSERT_EQ(load(form, number), kLogicTrue) << last_box();
  EXPECT_EQ(codes(form), (std::vector<std::string>{"000000000001|D01", "000000000002|D02"}));
  messages_.clear();
  // The confirmation is answered with yes, so the kLogicFalse below is the screen's own refusal
  // and not the user's.
  messages_.answer(kLogicTrue);
  EXPECT_EQ(form.Delete_Form_Data(), kLogicFalse);
  // The refusal names the shipment that moved on, on the English screen too.
  bool named = false;
  // Looks through all boxes, because the one that names the shipment need not be the last.
  for (const auto& box : messages_.boxes) named = named || box.text.find("000000000002") != std::string::npos;
  EXPECT_TRUE(named) << last_box();
  // This shipment could have gone back to "3" by itself; it stays at "6" because a delete takes
  // all its shipments or none.
  EXPECT_EQ(status("000000000001"), "6");
  EXPECT_EQ(documents(), 1);
  EXPECT_EQ(detail_rows(), saved);

  run("UPDATE " + table("DS_SHIPMENT_TBL") + " SET SHIPMENT_STATUS = '6' WHERE DS_SHIPMENT = :S",
      {{"S", "000000000002"}});
  ASSERT_EQ(load(form, number), kLogicTrue) << last_box();
  messages_.clear();
  messages_.answer(kLogicTrue);
  ASSERT_EQ(form.Delete_Form_Data(), kLogicTrue) << last_box();
  EXPECT_EQ(status("000000000001"), "3");
  EXPECT_EQ(status("000000000002"), "3");
  EXPECT_EQ(documents(), 0);
}

TEST_P(Ret_Dlv_Form_Test, SaveRefusedForAnEmptyGridOrAMovedShipment) {
  shipment("000000000001", "3", "010001");
  shipment("000000000002", "3", "010001");
  auto& form = screen();
  ASSERT_EQ(enter(form, "RECEIVER", "010001"), kLogicTrue) << last_box();
  messages_.clear();
  // The receiver is filled in but no row has been entered, so the save stops with -1188 before
  // writing.
  EXPECT_EQ(form.do_Save_Form_Data(), -1188);
  EXPECT_EQ(documents(), 0);

  // Both rows pass their validation at this point, so the refusal further down can only come from
  // a new check during the save.
  ASSERT_EQ(enter_row(form, "000000000001"), kLogicTrue) << last_box();
  ASSERT_EQ(enter_row(form, "000000000002"), kLogicTrue) << last_box();
  // Another station hands 000000000002 to another receiver meanwhile.
  run("UPDATE " + table("DS_SHIPMENT_TBL") + " SET RECEIVER = '010002' WHERE DS_SHIPMENT = :S",
      {{"S", "000000000002"}});
  messages_.clear();
  EXPECT_NE(form.do_Save_Form_Data(), 0);
  // 000000000001 is still valid but is not moved either: one changed shipment stops the whole
  // document.
  EXPECT_EQ(status("000000000001"), "3");
  EXPECT_EQ(documents(), 0);
  EXPECT_TRUE(detail_rows().empty());
}

// The searches of the screen: a row offers the receiver's shipments out
// for delivery; "Request by shipment" those past "3" (as text: "4", "6",
// "704"), live and not held. The program displays name the count columns.
TEST_P(Ret_Dlv_Form_Test, SearchesAndProgramItems) {
  // For receiver 010001 the row search finds 41 alone, as 42 has another receiver. The request
  // search goes by status and not by receiver: it takes 43, 44 and 47. It leaves out 45, which is
  // void, and 46, which is held; a HELD of NULL, as on 47, counts as not held.
  shipment("000000000041", "3", "010001");
  shipment("000000000042", "3", "010002");
  shipment("000000000043", "6", "010001");
  shipment("000000000044", "4", "010002");
  shipment("000000000045", "9", "010001");
  shipment("000000000046", "704", "010001");
  shipment("000000000047", "704", "010002");
  run("UPDATE " + table("DS_SHIPMENT_TBL") + " SET VOID = '1' WHERE DS_SHIPMENT = :S", {{"S", "000000000045"}});
  run("UPDATE " + table("DS_SHIPMENT_TBL") + " SET HELD = '1' WHERE DS_SHIPMENT = :S", {{"S", "000000000046"}});
  run("UPDATE " + table("DS_SHIPMENT_TBL") + " SET HELD = NULL WHERE DS_SHIPMENT = :S", {{"S", "000000000047"}});
  row("ST_ITEM_TBL", {{"ITEM_ID", "P1"}, {"ANAME", Utf8_To_Cp1256("برنامج الخبز")}, {"LNAME", "Bread plan"}});
  TC_SA_Params* params = Get_SA_Params();
  ASSERT_NE(params, nullptr);
  const std::string kept = params->Param_Text("DS_PROGRAM_ITEM");
  params->Set_Param_Text("DS_PROGRAM_ITEM", "P1");
  auto& form = screen();
  // Put back as soon as the form is open. The captions checked later still show P1's name, so the
  // screen takes the parameter while it opens.
  params->Set_Param_Text("DS_PROGRAM_ITEM", kept);
  // What a search condition finds in the shipments.
  const auto found = [&](O_CustomControl& searched) {
    O_Flds binds;
    // The event runs before the query is built, as it supplies the values that
    // Replace_Query_Fld_Values then puts into the condition. The condition names its columns
    // through the alias A, so the query has to use the same alias.
    searched.DoSearch_Query_Filter_Event(binds);
    O_Query query;
    query.SQL() = {"Select A.DS_SHIPMENT From &DS_SHIPMENT_TBL A", "Where " + searched.SQL_Where(),
                   "Order By A.DS_SHIPMENT"};
    EXPECT_EQ(Replace_Query_Fld_Values(query.SQL(), binds), 0);
    std::vector<std::string> codes;
    EXPECT_EQ(query.Open_Query(id_), 0);
    // Drops the ten leading digits of a twelve-digit code: 000000000041 becomes 41.
    for (; !query.Eof(); query.Next()) codes.push_back(Trim_Text(query.AsText("DS_SHIPMENT")).substr(10));
    return codes;
  };
  control(form, "RECEIVER")->SetAsText("010001");
  // The row search depends on the receiver, so it is entered before the searches are tried.
  ASSERT_EQ(control(form, "RECEIVER")->DoValidate(), kLogicTrue) << last_box();
  O_Column* row_code = form.Grid()->get_column_by_id("DS_SHIPMENT");
  EXPECT_EQ(found(*row_code), std::vector<std::string>{"41"});
  EXPECT_EQ(found(*control(form, "DS_SHIPMENT_REQUEST")), (std::vector<std::string>{"43", "44", "47"}));

  EXPECT_EQ(control(form, "PROGRAM_ITEM")->GetAsText(), "P1");
  EXPECT_EQ(form.Grid()->get_column_by_id("PROGRAMS_COUNT")->Caption().LText(), "Bread plan");
  // The test sets an item for the first program alone; the second column keeps its general
  // caption.
  EXPECT_EQ(form.Grid()->get_column_by_id("PROGRAMS_COUNT2")->Caption().LText(), "Prog. 2");
  form.Fill_BtnClick(nullptr);
  EXPECT_EQ(codes(form), std::vector<std::string>{"000000000041|D41"});
  grab(form, "ret_dlv_programs_en");
  form.Set_Lang(ARABIC);
  // The receiver's name follows the screen's language.
  auto* name = dynamic_cast<O_PreEDIT*>(control(form, "RECEIVER_NAME_DISPLAY"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->EDIT()->Text(), Utf8_To_Cp1256("مستلم 010001"));
  EXPECT_EQ(form.Grid()->get_column_by_id("PROGRAMS_COUNT")->Caption().AText(), Utf8_To_Cp1256("برنامج الخبز"));
  grab(form, "ret_dlv_programs_ar");
}

TEST_P(Ret_Dlv_Form_Test, BakeryDialogShowsTheShipmentsTotals) {
  // The dialog adds up invoice lines and stock issues, which need these three tables besides those
  // of the fixture.
  make_tables({"SA_INVOICES_ITEMS_TBL", "ST_TRANS_HEADERS_TBL", "ST_TRANS_DETAILS_TBL"});
  row("ST_ITEM_TBL", {{"ITEM_ID", "B1"}, {"PR_PART_NO", "R"}, {"ANAME", Utf8_To_Cp1256("خبز")}, {"LNAME", "Bread"}});
  row("ST_ITEM_TBL", {{"ITEM_ID", "N1"}, {"PR_PART_NO", "A"}, {"ANAME", "n"}, {"LNAME", "Other"}});
  row("AR_INV_TBL", {{"FLAG_TYPE", "CA"}, {"DOC_ID", "I1"}, {"DS_SHIPMENT", "000000000001"}, {"VOU_SIGN", "1"},
                     {"VOID", "0"}});
  row("SA_INVOICES_ITEMS_TBL", {{"DOC_TYPE", "CA"}, {"DOC_ID", "I1"}, {"ITEM_ID", "B1"}, {"QTY", "6"}, {"ST_QTY", "5"}});
  row("SA_INVOICES_ITEMS_TBL", {{"DOC_TYPE", "CA"}, {"DOC_ID", "I1"}, {"ITEM_ID", "N1"}, {"QTY", "9"}, {"ST_QTY", "9"}});
  row("ST_TRANS_HEADERS_TBL", {{"TRANS_TYPE", "SL_IS_SLO_O"}, {"VOU_ID", "V1"}, {"DS_SHIPMENT", "000000000002"}});
  row("ST_TRANS_DETAILS_TBL", {{"TRANS_TYPE", "SL_IS_SLO_O"}, {"VOU_ID", "V1"}, {"ITEM_ID", "B1"}, {"QTY", "2"}});
  auto& dialog = open<TA_DS_Show_bakery_Items>("TA_DS_Show_bakery_Items", LATIN);
  ASSERT_EQ(dialog.Load_Items({"000000000001", "000000000002"}), 0) << last_box();
  O_Grid& grid = *dialog.Grid_Data();
  // One row for two shipments: B1 is summed over both, and N1, whose PR_PART_NO is A and not R, is
  // left out.
  ASSERT_EQ(grid.Row_Count(), 1);
  EXPECT_EQ(Trim_Text(grid.Get_astext("ITEM_ID", 1)), "B1");
  EXPECT_EQ(Trim_Text(grid.Get_ltext("ITEM_NAME", 1)), "Bread");
  // 5 from the invoice line's ST_QTY for the first shipment and 2 from the stock issue for the
  // second.
  EXPECT_EQ(Trim_Text(grid.Get_astext("QTY", 1)), "7");
  // 6 from the invoice line's QTY and the same 2 from the stock issue, which counts in both
  // columns.
  EXPECT_EQ(Trim_Text(grid.Get_astext("INV_QTY", 1)), "8");
  grab(dialog, "bakery_items_en");
  dialog.Set_Lang(ARABIC);
  grab(dialog, "bakery_items_ar");
}

}  // namespace
}  // namespace vdo

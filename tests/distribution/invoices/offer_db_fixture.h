// What the database tests of the offers share: the invoice session of
// invoice_db_fixture.h, and rows written straight into the offer, item,
// distributor and invoice tables (header and lines), so that a history is a
// few lines of a test; offers loaded by key with the test's parameters.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/field_list.h"
#include "core/number.h"
#include "core/session_info.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/statements.h"
#include "distribution/invoices/inv_voucher.h"
#include "distribution/invoices/invoice_db_fixture.h"
#include "distribution/invoices/offer_bp.h"

namespace vdo::testing_invoices {

// The header fields of an offer beyond code, period, points and kind.
struct Offer_Extra {
  // The default makes an offer that isn't held; the empty text leaves the column out of the insert
  // altogether.
  std::string held = "0";  // "" for a null HELD
  // Code of the offer whose granted times limit this one; empty means no such limit.
  std::string prev_month;
  // With "1" an activation offer looks at the asked invoice alone: 250 points at 100 each give 2
  // times, whatever was granted before.
  std::string for_all_inv = "0";
  std::string is_category = "0";
  // Upper limit on the points of an activation offer; "0" means no limit. With 300, and 200 points
  // already used, only 100 of 250 open points count, which gives 1 time.
  std::string max_bp = "0";
  std::string selected_items_mark = "0";
};

// Each helper inserts one row as given and doesn't check that related rows exist, which lets a
// test build lines tagged with a deleted offer. The helpers that assert return void, as ASSERT
// requires, and a failure ends only the helper, not the calling test.
class Offer_Db_Test : public Invoice_Db_Test {
 protected:
  void SetUp() override {
    Invoice_Db_Test::SetUp();
    // A fatal failure or a skip in the base ends only the base's SetUp, so it has to be asked for
    // here before the session and the parameters are used.
    if (HasFatalFailure() || IsSkipped()) return;
    params_->Set_Param_Text("DS_USE_ITEM_CLASSIFY", "0");
    // Starting value for every test: only invoices of the asked location count. A test that wants
    // all locations sets "1" itself.
    params_->Set_Param_Text("DS_ACTIVATION_FOR_COMP", "0");
    // The dictionaries the offer's properties name, known to the company as
    // the program's module definitions make them known: an offer made
    // thousands of times then never asks the database for them.
    const std::string comp = Get_Session_Comp_Id(kSession);
    for (const char* id : {"DS_OFFER_BP", "ST_ITEM", "DS_ITEM_CATEGORY", "ST_QTY", "DS_ITEM_CLASSIFY1",
                           "DS_ITEM_CLASSIFY2", "DS_ITEM_CLASSIFY3", "DS_ITEM_CLASSIFY4", "DS_OFFER_FOR_ITEM",
                           "DS_OFFER_SLICE"}) {
      // A new object for each id, since what is handed over is a shared pointer; one reused object
      // would end up carrying the last id.
      auto dict = std::make_shared<O_Dict>();
      dict->SetId(id);
      dict->session_id = kSession;
      dict->Comp_Id = comp;
      dict->Module_Id = "SA";
      Add_Comp_Dict(kSession, comp, dict);
    }
  }

  // Points and limits are passed as text and converted here, while dates go in as year-month-day
  // text. `kind` is stored in FOR_PROGRAMS, and the counts depend on it: kind "4", for instance,
  // is granted at most once.
  void offer(const std::string& code, const std::string& from, const std::string& to, const std::string& offer_bp,
             const std::string& kind, const Offer_Extra& extra = Offer_Extra()) {
    O_Flds rec;
    rec.Add_Text_Fld("DS_OFFER_BP", code);
    rec.Add_Text_Fld("ANAME", "a-" + code);
    rec.Add_Text_Fld("LNAME", "l-" + code);
    if (!extra.held.empty()) rec.Add_Text_Fld("HELD", extra.held);
    rec.Add_Date_Fld("FROM_DATE", from);
    rec.Add_Date_Fld("TO_DATE", to);
    rec.Add_Num_Fld("OFFER_BP", Text2Num(offer_bp));
    rec.Add_Text_Fld("FOR_PROGRAMS", kind);
    rec.Add_Text_Fld("PREV_MONTH_DS_OFFER_BP", extra.prev_month);
    rec.Add_Text_Fld("FOR_ALL_INV", extra.for_all_inv);
    rec.Add_Text_Fld("IS_CATEGORY", extra.is_category);
    rec.Add_Num_Fld("MAX_BP", Text2Num(extra.max_bp));
    rec.Add_Num_Fld("SELECTED_ITEMS_MARK", Text2Num(extra.selected_items_mark));
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_OFFER_BP_TBL", rec), 0) << code;
  }

  // A prize names either an item or, for an offer with IS_CATEGORY "1", a category, with the other
  // left empty. `qty` is what one grant gives: with "2", a net 5 of the item on gift lines counts
  // as 2 times.
  void prize(const std::string& code, const std::string& counter, const std::string& item,
             const std::string& category, const std::string& qty) {
    O_Flds rec;
    rec.Add_Text_Fld("DS_OFFER_BP", code);
    rec.Add_Text_Fld("COUNTER", counter);
    rec.Add_Text_Fld("ITEM_ID", item);
    rec.Add_Text_Fld("DS_ITEM_CATEGORY", category);
    rec.Add_Num_Fld("QTY", Text2Num(qty));
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_OFFER_BP_PRIZE_TBL", rec), 0) << code;
  }

  void classify(const std::string& code, const std::string& counter, const std::string& c1, const std::string& c2,
                const std::string& c3, const std::string& c4) {
    O_Flds rec;
    rec.Add_Text_Fld("DS_OFFER_BP", code);
    rec.Add_Text_Fld("COUNTER", counter);
    rec.Add_Text_Fld("DS_ITEM_CLASSIFY1", c1);
    rec.Add_Text_Fld("DS_ITEM_CLASSIFY2", c2);
    rec.Add_Text_Fld("DS_ITEM_CLASSIFY3", c3);
    rec.Add_Text_Fld("DS_ITEM_CLASSIFY4", c4);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_OFFER_BP_ITEM_CLASSIFY_TBL", rec), 0) << code;
  }

  // Needed for category offers, as the category of a gift line's item is found through this row.
  // Offers that name their items directly are counted without it.
  void master_item(const std::string& id, const std::string& category, const std::string& part_no = "") {
    O_Flds rec;
    rec.Add_Text_Fld("ITEM_ID", id);
    rec.Add_Text_Fld("DS_ITEM_CATEGORY", category);
    rec.Add_Text_Fld("V_PART_NO", part_no);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "ST_ITEM_TBL", rec), 0) << id;
  }

  void distributor(const std::string& id) {
    O_Flds rec;
    rec.Add_Text_Fld("DISTR_ID", id);
    rec.Add_Text_Fld("ICODE", "00001");
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_DISTR_TBL", rec), 0) << id;
  }

  // An invoice header: VOU_SIGN from the type, no discount; a return names
  // its source invoice in `org_inv`.
  void inv(const std::string& type, const std::string& id, const std::string& distr, const std::string& date,
           const std::string& total_bp, const std::string& void_flag = "0", const std::string& loc = "L1",
           const std::string& org_inv = "") {
    O_Flds rec;
    rec.Add_Text_Fld("FLAG_TYPE", type);
    rec.Add_Text_Fld("DOC_ID", id);
    rec.Add_Text_Fld("DISTR_ID", distr);
    rec.Add_Date_Fld("DOC_DATE", date);
    rec.Add_Num_Fld("TOTAL_BP", Text2Num(total_bp));
    rec.Add_Num_Fld("DISC_RATIO", 0);
    // The sign is what turns a return into a deduction, so tests pass points and quantities of
    // returns as positive numbers: 450 on a CA and 100 on an RC leave 350.
    rec.Add_Num_Fld("VOU_SIGN", Inv_Vou_Sign(type));
    rec.Add_Text_Fld("VOID", void_flag);
    rec.Add_Text_Fld("SL_LOC_ID", loc);
    rec.Add_Text_Fld("ORG_INV_ID", org_inv);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "AR_INV_TBL", rec), 0) << id;
  }

  // The line finds its header by type and id together, stored here as DOC_TYPE and DOC_ID but in
  // the header as FLAG_TYPE and DOC_ID. `gift_type` is "0" for a sold item; the count tests use
  // "7" for offers of kind 0, "11" for kind 2 and "13" for kind 4.
  void inv_line(const std::string& type, const std::string& id, const std::string& item, const std::string& qty,
                const std::string& gift_type, const std::string& tag, const std::string& item_bp = "0") {
    O_Flds rec;
    rec.Add_Num_Fld("ITEM_BP", Text2Num(item_bp));
    rec.Add_Text_Fld("DOC_TYPE", type);
    rec.Add_Text_Fld("DOC_ID", id);
    rec.Add_Text_Fld("ITEM_ID", item);
    rec.Add_Num_Fld("QTY", Text2Num(qty));
    rec.Add_Text_Fld("GIFT_TYPE", gift_type);
    // The tag is the code of the offer that granted the gift; empty on a sold line.
    rec.Add_Text_Fld("DS_PRIZE_ROW_ID", tag);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "SA_INVOICES_ITEMS_TBL", rec), 0) << id;
  }

  // An item offer's header and one of its detail rows (ITEM_TYPE "ITEM"
  // or "BONUS").
  void item_offer(const std::string& code, const std::string& from, const std::string& to,
                  const std::string& qty_for_offer, const std::string& held = "0", const std::string& choosen = "0") {
    // `qty_for_offer` is the summed quantity of matching lines that earns the bonus once: with 3,
    // lines of 2 and 2 give one time, and 0 earns nothing. `choosen` "1" gives the bonus rows gift
    // type 152 instead of 151.
    O_Flds rec;
    rec.Add_Text_Fld("DS_OFFER_FOR_ITEM", code);
    rec.Add_Text_Fld("ANAME", "a-" + code);
    rec.Add_Text_Fld("LNAME", "l-" + code);
    if (!held.empty()) rec.Add_Text_Fld("HELD", held);
    rec.Add_Date_Fld("FROM_DATE", from);
    rec.Add_Date_Fld("TO_DATE", to);
    rec.Add_Text_Fld("CHOOSEN", choosen);
    rec.Add_Num_Fld("QTY_FOR_OFFER", Text2Num(qty_for_offer));
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_OFFER_FOR_ITEM_TBL", rec), 0) << code;
  }
  // Counters run separately for each type, so an ITEM row and a BONUS row of one offer may both
  // have counter "1".
  void item_offer_row(const std::string& code, const std::string& type, const std::string& counter,
                      const std::string& item, const std::string& qty) {
    O_Flds rec;
    rec.Add_Text_Fld("DS_OFFER_FOR_ITEM", code);
    rec.Add_Text_Fld("ITEM_TYPE", type);
    rec.Add_Text_Fld("COUNTER", counter);
    rec.Add_Text_Fld("ITEM_ID", item);
    rec.Add_Num_Fld("QTY", Text2Num(qty));
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_OFFER_FOR_ITEM_DETAIL_TBL", rec), 0) << code;
  }

  // A slice offer's header and one slice row.
  void slice_offer(const std::string& code, const std::string& from, const std::string& to,
                   const std::string& max_times = "0", const std::string& held = "0") {
    // The header carries no points: each slice row has its own OFFER_BP beside its quantity.
    O_Flds rec;
    rec.Add_Text_Fld("DS_OFFER_SLICE", code);
    rec.Add_Text_Fld("ANAME", "a-" + code);
    rec.Add_Text_Fld("LNAME", "l-" + code);
    if (!held.empty()) rec.Add_Text_Fld("HELD", held);
    rec.Add_Date_Fld("FROM_DATE", from);
    rec.Add_Date_Fld("TO_DATE", to);
    rec.Add_Num_Fld("MAX_TIMES", Text2Num(max_times));
    rec.Add_Text_Fld("FOR_PROGRAMS", "0");
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_OFFER_SLICE_HEADER_TBL", rec), 0) << code;
  }
  void slice_row(const std::string& code, const std::string& counter, const std::string& item,
                 const std::string& qty, const std::string& offer_bp) {
    O_Flds rec;
    rec.Add_Text_Fld("DS_OFFER_SLICE", code);
    rec.Add_Text_Fld("COUNTER", counter);
    rec.Add_Text_Fld("ITEM_ID", item);
    rec.Add_Num_Fld("QTY", Text2Num(qty));
    rec.Add_Num_Fld("OFFER_BP", Text2Num(offer_bp));
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "DS_OFFER_SLICE_TBL", rec), 0) << code;
  }

  // An item of the master with its shower flag and its share limit.
  void shower_item(const std::string& id, const std::string& is_fixed, const std::string& min_profit) {
    // Goes to the same table as master_item, and both insert rather than update, so an item should
    // be made with one of the two, not both.
    O_Flds rec;
    rec.Add_Text_Fld("ITEM_ID", id);
    rec.Add_Text_Fld("IS_FIXED", is_fixed);
    rec.Add_Num_Fld("MIN_PROFIT", Text2Num(min_profit));
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "ST_ITEM_TBL", rec), 0) << id;
  }

  // A new offer with the test's parameters, its code set and loaded by key;
  // `found` gets the load's answer.
  std::unique_ptr<TC_DS_OFFER_BP> load(const std::string& code, T_Logic* found = nullptr) {
    // The offer gets a plain pointer to the parameters, which stay owned by the fixture.
    std::string error;
    std::unique_ptr<TC_DS_OFFER_BP> made = Create_DS_OFFER_BP(kSession, params_.get(), error);
    EXPECT_NE(made, nullptr) << error;
    // EXPECT lets the function go on, so the null must be returned here; `found` is then left as
    // the caller set it.
    if (!made) return nullptr;
    // The key has to be in place before the load, which looks the row up by it.
    made->set_prop_astext("DS_OFFER_BP", code);
    const T_Logic answer = made->Disk2Class_By_Key();
    // The offer is returned even when no row was found; a test that cares must pass `found`, as a
    // non-null result doesn't prove the code exists.
    if (found != nullptr) *found = answer;
    return made;
  }

  // The prize rows as "item/category/qty" joined by " ".
  static std::string prize_rows(const TC_DS_OFFER_BP& offer) {
    std::string out;
    const O_Abs_Detail_Class& rows = offer.items_Detailed();
    for (int row = 0; row < rows.Rows_Count(); ++row) {
      if (!out.empty()) out += " ";
      // Both slashes are written even when a part is empty, so an item prize reads "X//" and a
      // category prize "/K1/", each followed by its quantity.
      out += rows.Get_Col("ITEM_ID")->Get_AsText(row) + "/" + rows.Get_Col("DS_ITEM_CATEGORY")->Get_AsText(row) +
             "/" + Num2Text(rows.Get_Col("QTY")->Get_AsNum(row));
    }
    return out;
  }
};

}  // namespace vdo::testing_invoices

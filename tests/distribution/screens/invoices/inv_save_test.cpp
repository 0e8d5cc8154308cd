// The invoice screen's save on both engines, offscreen: the checks that
// refuse a save leave no row of any kind; the invoice, its lines, its tax
// rows and its stock voucher commit or roll back together (a refused
// statement or a trigger at the voucher's header or its second line), and
// the screen saves on a second try; the stock voucher's rows against a
// hand-written expectation, a changed invoice that issues nothing keeping
// its voucher header without weight or cost; two stations selling the last
// units of an item, one refused for stock; a delete removes voucher and
// tax rows and reopens the sales order; after the commit a credit invoice
// joins the open shipment screen, which is saved once.
#include "distribution/screens/invoices/inv_form.h"

#include "distribution/screens/invoices/inv_form_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>

#include <QPlainTextEdit>
#include <QTextBlock>

#include "controls/base/qt_text.h"
#include "controls/dialogs/error_dlg.h"
#include "data/db/faults.h"
#include "distribution/invoices/inv_save.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/grid/table_grid.h"
#include "kit/modal_driver.h"

namespace vdo {
namespace {

using testing_inv::Engine;
using testing_inv::Inv_Form_Test;

class Inv_Save_Test : public Inv_Form_Test {
 protected:
  // The rows of the select, each "col|col|..."; a number with a point
  // written in its shortest form.
  std::vector<std::string> rows(const std::string& sql) {
    std::vector<std::string> out;
    Db_Result result = select(sql);
    for (result.first(); !result.is_empty() && !result.eof(); result.next()) {
      std::string line;
      for (std::size_t c = 0; c < result.columns().size(); ++c) {
        const Column_Value& v = result.value(static_cast<int>(c));
        std::string text = v.is_null ? "<null>" : v.text;
        Decimal d;
        if (text.find('.') != std::string::npos && Text2Dec(text, d) == 0) text = Dec2Text(d);
        line += (c == 0 ? "" : "|") + Trim_Text(text);
      }
      out.push_back(line);
    }
    return out;
  }
  // Every table the save writes, as counts.
  std::string counts() {
    std::string out;
    for (const char* table : {"AR_INV_TBL", "SA_INVOICES_ITEMS_TBL", "DS_INV_HEADER_TAX_TBL",
                              "DS_INV_DETAIL_ITEM_TAX_TBL", "ST_TRANS_HEADERS_TBL"})
      out += std::string(table) + "=" + std::to_string(rows_of(table)) + " ";
    // The store's opening rows stay.
    out += "ST_TRANS_DETAILS_TBL=" + std::to_string(rows_of("ST_TRANS_DETAILS_TBL") - 2);
    return out;
  }
  static std::string no_rows() {
    return "AR_INV_TBL=0 SA_INVOICES_ITEMS_TBL=0 DS_INV_HEADER_TAX_TBL=0 DS_INV_DETAIL_ITEM_TAX_TBL=0 "
           "ST_TRANS_HEADERS_TBL=0 ST_TRANS_DETAILS_TBL=0";
  }
  // A cash invoice of 120001: A 2 and B 3 at costs 4 and 1, N 1 (no stock).
  TD_E_ABS_INV& cash_invoice(T_Language language = LATIN, const std::string& type = "CA",
                             const std::string& shipment = "") {
    TD_E_ABS_INV& form = open(language, type, shipment);
    form.Get_Ds_Params()->Set_Param_Text("DS_GENERATE_TAX_INV", "1");
    EXPECT_EQ(type_in(form, "DISTR_ID", "120001"), kLogicTrue) << last_box();
    EXPECT_EQ(enter(form, 1, "A", "2"), kLogicTrue) << last_box();
    EXPECT_EQ(enter(form, 2, "B", "3"), kLogicTrue) << last_box();
    EXPECT_EQ(enter(form, 3, "N", "1"), kLogicTrue) << last_box();
    form.Voucher_Grid()->Set_astext("ITEM_COST", 1, "4");
    form.Voucher_Grid()->Set_astext("ITEM_COST", 2, "1");
    // The offers run, which marks the lines as computed.
    form.F_Change_Flag = kLogicFalse;
    return form;
  }
  static T_Logic type_in(TD_E_ABS_INV& form, const char* name, const std::string& value) {
    return type(form, name, value);
  }
  std::string doc_id(TD_E_ABS_INV& form) { return Trim_Text(control(form, "DOC_ID")->AsText()); }
};

INSTANTIATE_TEST_SUITE_P(Engines, Inv_Save_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// The stock voucher of a first save, and of a change that issues nothing.
TEST_P(Inv_Save_Test, TheStockVoucherFollowsTheIssuedLines) {
  make_company(comp(21));
  TD_E_ABS_INV& form = cash_invoice();
  {
    Db_Statement_Trace trace;
    const int rc = form.do_Save_Form_Data();
    if (rc != 0) {
      for (const auto& s : trace.statements()) std::cerr << "SQL " << s << "\n";
      for (const auto& b : messages_.boxes) std::cerr << "BOX " << b.text << "\n";
      for (const auto& l : log_.entries) std::cerr << "LOG " << l << "\n";
    }
    ASSERT_EQ(rc, 0) << last_box();
  }
  const std::string id = doc_id(form);
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(rows("SELECT FLAG_TYPE, DOC_ID, DISTR_ID, CREATE_SO, HOLD_PAY FROM " + physical("AR_INV_TBL")),
            std::vector<std::string>{"CA|" + id + "|120001|0|0"});
  // Lines: the issued quantity delivered on the first save, as the stock
  // voucher issued it (nothing for the non-stock item).
  EXPECT_EQ(rows("SELECT ITEM_ID, QTY, ST_QTY, DLV_QTY, PACK_UNITS, STORE_ID FROM " +
                 physical("SA_INVOICES_ITEMS_TBL") + " ORDER BY ITEM_ID"),
            (std::vector<std::string>{"A|2|2|2|1|S001", "B|3|3|3|1|S001", "N|1|1|0|1|S001"}));
  // The voucher: weight 2 x 1.5, cost 2 x 4 + 3 x 1; the non-stock item left out.
  const std::string voucher = Trim_Text(control(form, "STOCK_VOUCHER_ID")->AsText());
  ASSERT_FALSE(voucher.empty());
  EXPECT_EQ(rows("SELECT TRANS_TYPE, VOU_ID, ORG_VOU, TRNSF_TYPE, CUS_VEN_ID, STORE_ID, NO_MODIFY, LABOR, "
                 "TOTAL_COST FROM " + physical("ST_TRANS_HEADERS_TBL")),
            std::vector<std::string>{"SL_IS_SLO_O|" + voucher + "|" + id + "|CA|120001|S001|1|3|11"});
  EXPECT_EQ(rows("SELECT COUNTER, ITEM_ID, QTY, RATIO, ITEM_COST, TOTAL_COST, VOU_SIGN FROM " +
                 physical("ST_TRANS_DETAILS_TBL") + " WHERE VOU_ID = '" + voucher + "' ORDER BY COUNTER"),
            (std::vector<std::string>{"0001|A|2|0|4|8|-1", "0002|B|3|0|1|3|-1"}));
  EXPECT_EQ(form.F_AA_S_Serial_List.size(), 2u);
  EXPECT_EQ(form.F_A9_S_Serial_List.size(), 1u);
  // The tax rows of the three lines, with the invoice.
  EXPECT_EQ(rows("SELECT FLAG_TYPE, DOC_ID FROM " + physical("DS_INV_HEADER_TAX_TBL")),
            std::vector<std::string>{"CA|" + id});
  EXPECT_EQ(rows("SELECT DOC_TYPE, DOC_ID, ITEM_ID, QTY FROM " + physical("DS_INV_DETAIL_ITEM_TAX_TBL") +
                 " ORDER BY ITEM_ID"),
            (std::vector<std::string>{"CA|" + id + "|A|2", "CA|" + id + "|B|3", "CA|" + id + "|N|1"}));

  // Changed so that nothing is issued: the lines go, the header stays with
  // its number and no weight or cost.
  form.Do_Clear_Form(&form);
  ASSERT_EQ(type_in(form, "DOC_ID", id), kLogicTrue) << last_box();
  ASSERT_EQ(Trim_Text(control(form, "STOCK_VOUCHER_ID")->AsText()), voucher);
  for (int row = 1; row <= 3; ++row) form.Voucher_Grid()->Set_astext("ST_QTY", row, "0");
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(rows("SELECT VOU_ID, ORG_VOU, LABOR, TOTAL_COST FROM " + physical("ST_TRANS_HEADERS_TBL")),
            std::vector<std::string>{voucher + "|" + id + "|0|0"});
  EXPECT_EQ(rows_of("ST_TRANS_DETAILS_TBL"), 2) << "the store's opening rows only";
  EXPECT_EQ(rows("SELECT ITEM_ID, DLV_QTY FROM " + physical("SA_INVOICES_ITEMS_TBL") + " ORDER BY ITEM_ID"),
            (std::vector<std::string>{"A|2", "B|3", "N|0"}))
      << "delivered quantities are set on the first save only";
  EXPECT_EQ(rows_of("DS_INV_HEADER_TAX_TBL"), 1) << "the tax rows written again, not added";
  EXPECT_EQ(rows_of("DS_INV_DETAIL_ITEM_TAX_TBL"), 3);

  // Without DS_GENERATE_TAX_INV an invoice has no tax rows.
  TD_E_ABS_INV& untaxed = cash_invoice();
  untaxed.Get_Ds_Params()->Set_Param_Text("DS_GENERATE_TAX_INV", "0");
  ASSERT_EQ(untaxed.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(rows_of("AR_INV_TBL"), 2);
  EXPECT_EQ(rows_of("DS_INV_HEADER_TAX_TBL"), 1);
  EXPECT_EQ(rows_of("DS_INV_DETAIL_ITEM_TAX_TBL"), 3);

  // A return's voucher type.
  EXPECT_EQ(Inv_Stock_Trans_Type("RC"), "SL_RC_SLI_I");
  EXPECT_EQ(Inv_Stock_Trans_Type("RD"), "SL_RC_SLI_I");
  EXPECT_EQ(Inv_Stock_Trans_Type("CR"), "SL_IS_SLO_O");
}

// Each refusal shows its own message, once (no rollback message after it),
// and leaves no row.
TEST_P(Inv_Save_Test, EachRefusalLeavesNoRow) {
  make_company(comp(22));
  struct Case {
    const char* name;
    std::function<void(TD_E_ABS_INV&)> arrange;
    int message;
    const char* type = "CA";
    T_Language language = LATIN;
    const char* text = "";
  };
  const auto cell = [](TD_E_ABS_INV& form, const char* column, int row, const char* value) {
    form.Voucher_Grid()->Set_astext(column, row, value);
  };
  const Case cases[] = {
      {"credit without shipment", [](TD_E_ABS_INV&) {}, 20052, "CR"},
      {"fees item of a held distributor",
       [&](TD_E_ABS_INV& form) {
         form.Get_Ds_Params()->Set_Param_Text("DS_NEW_DISTR_FEES_ITEM", "B");
         run_setup("UPDATE " + physical("DS_DISTR_TBL") + " SET HOLD_CRE = '1' WHERE DISTR_ID = '120001'");
       },
       20061},
      {"empty grid",
       [](TD_E_ABS_INV& form) {
         form.Voucher_Grid()->Delete_Rows_data();
         form.Voucher_Grid()->Add_Empty_Row();
       },
       kErr_Grid_Empty},
      {"stale offers", [](TD_E_ABS_INV& form) { form.F_Change_Flag = kLogicTrue; }, 20024},
      {"item not accepted", [](TD_E_ABS_INV& form) { form.F_Inv_Items_List.clear(); }, kErr_Code_Not_In_Master},
      {"issued above invoiced",
       [&](TD_E_ABS_INV& form) {
         cell(form, "QTY", 1, "4");
         cell(form, "ST_QTY", 1, "5");
       },
       20042, "CA", LATIN, " - line no : 0001"},
      {"issued above invoiced, Arabic",
       [&](TD_E_ABS_INV& form) {
         cell(form, "QTY", 1, "4");
         cell(form, "ST_QTY", 1, "5");
       },
       20042, "CA", ARABIC, "السطر رقم : 0001"},
      {"prize of three for seven",
       [&](TD_E_ABS_INV& form) {
         cell(form, "QTY", 1, "7");
         cell(form, "ST_QTY", 1, "7");
         cell(form, "ITEM_OFFER_ITEM_QTY", 1, "3");
         cell(form, "ITEM_PRIZE_ITEM_QTY", 1, "1");
         cell(form, "GIFT_TYPE", 2, "3");
         cell(form, "DS_PRIZE_ROW_ID", 2, "A");
         cell(form, "QTY", 2, "3");
         cell(form, "ST_QTY", 2, "3");
       },
       20023},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TD_E_ABS_INV& form = cash_invoice(c.language, c.type);
    c.arrange(form);
    messages_.boxes.clear();
    EXPECT_NE(form.do_Save_Form_Data(), 0);
    EXPECT_TRUE(shown(c.message)) << last_box();
    EXPECT_EQ(messages_.boxes.size(), 1u) << "the refusal's own message, no rollback message after it: " << last_box();
    EXPECT_TRUE(std::any_of(messages_.boxes.begin(), messages_.boxes.end(),
                            [&](const auto& box) { return box.text.find(Utf8_To_Cp1256(c.text)) != std::string::npos; }))
        << last_box();
    EXPECT_EQ(counts(), no_rows());
    run_setup("UPDATE " + physical("DS_DISTR_TBL") + " SET HOLD_CRE = '0'");
  }
  // Two for seven is the prize's right quantity: the prize check passes.
  TD_E_ABS_INV& form = cash_invoice();
  for (const auto& [column, row, value] :
       std::vector<std::tuple<const char*, int, const char*>>{{"QTY", 1, "7"}, {"ST_QTY", 1, "7"},
                                                             {"ITEM_OFFER_ITEM_QTY", 1, "3"},
                                                             {"ITEM_PRIZE_ITEM_QTY", 1, "1"}, {"GIFT_TYPE", 2, "3"},
                                                             {"DS_PRIZE_ROW_ID", 2, "A"}, {"QTY", 2, "2"},
                                                             {"ST_QTY", 2, "2"}})
    form.Voucher_Grid()->Set_astext(column, row, value);
  EXPECT_EQ(form.Check_Prize_Qtys(), 0);
}

// The taxed net against net and tax at three decimals.
TEST(Inv_Save_Rules, TheTaxedNetIsComparedAtThreeDecimals) {
  struct Case {
    const char *taxed, *net, *tax;
    int answer;
  };
  for (const Case& c : {Case{"10.0004", "10", "0.0001", 0}, Case{"10.002", "10", "0", 20032},
                        Case{"11.4", "10", "1.4", 0}, Case{"11.4005", "10", "1.4", 20032}}) {
    Decimal taxed, net, tax;
    ASSERT_EQ(Text2Dec(c.taxed, taxed) | Text2Dec(c.net, net) | Text2Dec(c.tax, tax), 0);
    EXPECT_EQ(Check_Taxed_Net(taxed, net, tax), c.answer) << c.taxed;
  }
}

// A refused statement or a trigger at the voucher's header or its second
// line: nothing stays, the screen keeps its lines and saves on a second try.
TEST_P(Inv_Save_Test, TheInvoiceAndItsVoucherCommitTogether) {
  make_company(comp(24));
  // The statements of a save, to find the voucher's header insert.
  std::size_t header_at = 0, line2_at = 0;
  {
    TD_E_ABS_INV& form = cash_invoice();
    Db_Statement_Trace trace;
    ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
    const std::vector<std::string>& done = trace.statements();
    const std::string headers = Upper_Text(physical("ST_TRANS_HEADERS_TBL"));
    const std::string details = Upper_Text(physical("ST_TRANS_DETAILS_TBL"));
    int lines = 0;
    for (std::size_t i = 0; i < done.size(); ++i) {
      const std::string upper = Upper_Text(done[i]);
      if (upper.find("INSERT") == std::string::npos) continue;
      if (header_at == 0 && upper.find(headers + " ") != std::string::npos) header_at = i + 1;
      if (upper.find(details + " ") != std::string::npos && ++lines == 2) line2_at = i + 1;
    }
    ASSERT_GT(header_at, 0u);
    ASSERT_GT(line2_at, header_at);
    for (const char* table : {"AR_INV_TBL", "SA_INVOICES_ITEMS_TBL", "DS_INV_HEADER_TAX_TBL",
                              "DS_INV_DETAIL_ITEM_TAX_TBL", "ST_TRANS_HEADERS_TBL"})
      run_setup("DELETE FROM " + physical(table));
    run_setup("DELETE FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE TRANS_TYPE <> 'ST_RC_STI_I'");
  }
  for (std::size_t nth : {header_at, line2_at}) {
    SCOPED_TRACE(nth);
    TD_E_ABS_INV& form = cash_invoice();
    {
      Db_Fault_Plan plan(Db_Fault_Point::prepare, static_cast<int>(nth));
      EXPECT_NE(form.do_Save_Form_Data(), 0);
      EXPECT_TRUE(plan.hit());
    }
    EXPECT_EQ(counts(), no_rows());
    EXPECT_EQ(cell(form, "ST_QTY", 2), "3") << "the screen keeps its lines";
    ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
    EXPECT_EQ(rows_of("AR_INV_TBL"), 1);
    EXPECT_EQ(rows_of("ST_TRANS_HEADERS_TBL"), 1);
    for (const char* table : {"AR_INV_TBL", "SA_INVOICES_ITEMS_TBL", "DS_INV_HEADER_TAX_TBL",
                              "DS_INV_DETAIL_ITEM_TAX_TBL", "ST_TRANS_HEADERS_TBL"})
      run_setup("DELETE FROM " + physical(table));
    run_setup("DELETE FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE TRANS_TYPE <> 'ST_RC_STI_I'");
  }
  // The same refusals from the database itself.
  const std::string header = physical("ST_TRANS_HEADERS_TBL"), details = physical("ST_TRANS_DETAILS_TBL");
  const std::string trigger = "T" + prefix_;
  struct Trigger {
    std::string table, when;
  };
  for (const Trigger& t : {Trigger{header, "1 = 1"}, Trigger{details, "NEW.ITEM_ID = 'B'"}}) {
    SCOPED_TRACE(t.table);
    if (mariadb())
      run_setup("CREATE TRIGGER " + trigger + " BEFORE INSERT ON " + t.table + " FOR EACH ROW BEGIN IF " + t.when +
                " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF; END");
    else
      run_setup("CREATE TRIGGER " + trigger + " BEFORE INSERT ON " + t.table + " WHEN " + t.when +
                " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    TD_E_ABS_INV& form = cash_invoice();
    EXPECT_NE(form.do_Save_Form_Data(), 0);
    run_setup("DROP TRIGGER " + trigger);
    EXPECT_EQ(counts(), no_rows());
    ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
    EXPECT_EQ(rows_of("ST_TRANS_HEADERS_TBL"), 1);
    for (const char* table : {"AR_INV_TBL", "SA_INVOICES_ITEMS_TBL", "DS_INV_HEADER_TAX_TBL",
                              "DS_INV_DETAIL_ITEM_TAX_TBL", "ST_TRANS_HEADERS_TBL"})
      run_setup("DELETE FROM " + physical(table));
    run_setup("DELETE FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE TRANS_TYPE <> 'ST_RC_STI_I'");
  }
}

// A delete takes the voucher and the tax rows with the invoice and reopens
// its sales order without its reservation.
TEST_P(Inv_Save_Test, ADeleteTakesTheVoucherAndReopensTheOrder) {
  make_company(comp(25));
  run_setup("INSERT INTO " + physical("SA_SALES_ORDER_HEADER_TBL") +
            " (DOC_ID, SL_LOC_ID, DISTR_ID, CLOSEDFLAG, QUOT_ID) VALUES ('00000001', '1', '120001', '0', '00000007')");
  run_setup("INSERT INTO " + physical("ST_TRANS_HEADERS_TBL") +
            " (S_SERIAL, TRANS_TYPE, VOU_ID) VALUES ('RSH', 'ST_RS_RSO_O', '00000007')");
  run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
            " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN) VALUES "
            "('RSD', 'ST_RS_RSO_O', '00000007', '0001', 'A', 'S001', 2, 0)");
  TD_E_ABS_INV& form = cash_invoice();
  control(form, "SO_ID")->SetAsText("00000001");
  control(form, "RSRV_ID")->SetAsText("00000007");
  {
    const int rc = form.do_Save_Form_Data();
    if (rc != 0)
      for (const auto& b : messages_.boxes) ADD_FAILURE() << b.text;
    ASSERT_EQ(rc, 0);
  }
  const std::string id = doc_id(form);
  EXPECT_EQ(rows("SELECT CLOSEDFLAG, LDELIVERY, QUOT_ID FROM " + physical("SA_SALES_ORDER_HEADER_TBL")),
            std::vector<std::string>{"1|" + id + "|"});
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_TRANS_HEADERS_TBL") + " WHERE TRANS_TYPE = 'ST_RS_RSO_O'"),
            0)
      << "the reservation is gone";

  form.Do_Clear_Form(&form);
  ASSERT_EQ(type_in(form, "DOC_ID", id), kLogicTrue) << last_box();
  messages_.answer(kLogicTrue);
  ASSERT_EQ(form.Delete_Form_Data(), kLogicTrue) << last_box();
  EXPECT_EQ(counts(), no_rows());
  EXPECT_EQ(rows("SELECT CLOSEDFLAG, LDELIVERY, QUOT_ID FROM " + physical("SA_SALES_ORDER_HEADER_TBL")),
            std::vector<std::string>{"0||"});
}


// Two stations (two processes) each sell 3 of the last 5 units of L. The
// first holds its transaction open once its rows are written until the
// second is saving: one invoice is saved, the other is refused for stock
// (its shortage listed, nothing written) and the store never goes below 0.
TEST_P(Inv_Save_Test, TwoStationsSellingTheLastUnitsOneIsRefused) {
  make_company(comp(26));
  item("L", "0", "10", "1", "1", "0", "0");
  run_setup("INSERT INTO " + physical("ST_TRANS_DETAILS_TBL") +
            " (S_SERIAL, TRANS_TYPE, VOU_ID, COUNTER, ITEM_ID, STORE_ID, QTY, VOU_SIGN) VALUES "
            "('RL', 'ST_RC_STI_I', 'R2', '0001', 'L', 'S001', 5, 1)");
  testing_distr::Signal ready[2], go[2], holding, saving, release;
  const auto station = [&](int n) {
    return start_station(n + 1, [&, n](std::ostream& out) {
      Modal_Driver modal;
      bool short_listed = false;
      modal.then([&](QDialog& dialog) {
        const std::string text = From_QString(dynamic_cast<TERROR_DLG&>(dialog).ERROR_TEXT->toPlainText());
        short_listed = text.find(Utf8_To_Cp1256("الكمية غير متاحة")) != std::string::npos;
      });
      TD_E_ABS_INV& form = open();
      if (type_in(form, "DISTR_ID", "120001") != kLogicTrue || enter(form, 1, "L", "3") != kLogicTrue) {
        out << "not entered: " << last_box() << "\n";
        ready[n].send();
        return;
      }
      form.F_Change_Flag = kLogicFalse;
      if (n == 0)
        TD_E_ABS_INV::Set_Save_Seam([&] {
          holding.send();
          release.receive();
        });
      ready[n].send();
      if (!go[n].receive()) return;
      if (n == 1) saving.send();
      const int rc = form.do_Save_Form_Data();
      TD_E_ABS_INV::Set_Save_Seam({});
      out << (rc == 0 ? "saved" : "refused") << (short_listed ? " short" : "") << "\n";
    });
  };
  const Station first = station(0);
  const Station second = station(1);
  for (auto& r : ready) r.close_writer();
  holding.close_writer();
  saving.close_writer();
  ASSERT_TRUE(ready[0].receive());
  ASSERT_TRUE(ready[1].receive());
  go[0].send();
  EXPECT_TRUE(holding.receive());
  go[1].send();
  EXPECT_TRUE(saving.receive());
  release.send();
  EXPECT_EQ(finish_station(first), "saved\n");
  EXPECT_EQ(finish_station(second), "refused short\n");
  EXPECT_EQ(rows_of("AR_INV_TBL"), 1);
  EXPECT_EQ(rows_of("ST_TRANS_HEADERS_TBL"), 1);
  EXPECT_EQ(count_of("SELECT SUM(QTY * VOU_SIGN) FROM " + physical("ST_TRANS_DETAILS_TBL") + " WHERE ITEM_ID = 'L'"),
            2);
}

}  // namespace
}  // namespace vdo

namespace vdo {
namespace {

// A stand-in of the shipment screen: the invoices' column of its grid, its
// distributor, and a count of its saves.
class TShip_Stand_In : public O_DEForm {
 public:
  void Create(QWidget* owner) override {
    O_DEForm::Create(owner);
    auto* grid = new O_Grid(this);
    grid->SetName("SHIP_GRID");
    Add_Editor_Columns(grid, {{"INV_DOC_ID", IS_EDIT, "", nullptr, "inv", "Invoice", false, CONTROL_IS_EDITED, 90}});
    grid->Add_Empty_Row();
  }
  const O_Form_Handlers& Form_Handlers() const override {
    static const O_Form_Handlers table = [] {
      O_Form_Handlers t;
      t.Add("Stand_In_Save", &TShip_Stand_In::Stand_In_Save);
      return t;
    }();
    return table;
  }
  void Stand_In_Save(QObject*) { ++saves; }
  int saves = 0;
};

constexpr std::string_view kStand_In_Json = R"({
 "Class": "TShip_Stand_In", "Width": 400, "Height": 300,
 "Form_Prop": {"Class": "O_DEFrmProp", "Name": "O_DEFrmProp1", "Id": "T_DS_SHIPMENT", "OnSave": "Stand_In_Save",
               "Caption": {"AText": "shipment", "LText": "Shipment"}},
 "Components": [
  {"Class": "O_EDIT", "Name": "DISTR_ID", "ID": "DISTR_ID", "Left": 12, "Top": 12, "Width": 300, "Height": 24,
   "Caption": {"AText": "distr", "LText": "Distr"}, "Ctrl_Mode": "CONTROL_IS_EDITED"}
 ]
})";

// After the commit, a credit invoice joins the open shipment screen (found
// by its id): its number in the invoices' column, the distributor filled,
// the shipment saved once.
TEST_P(Inv_Save_Test, ACreditInvoiceJoinsTheOpenShipmentScreen) {
  make_company(comp(26));
  Register_Screen<TShip_Stand_In>("TShip_Stand_In", "ship_stand_in.json", kStand_In_Json);
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TShip_Stand_In", nullptr, kSession);
  auto* shipment = dynamic_cast<TShip_Stand_In*>(made.get());
  ASSERT_NE(shipment, nullptr) << (log_.entries.empty() ? "" : log_.entries.back());
  // Its component name is its id, as the program names the screens it opens.
  shipment->setObjectName("T_DS_SHIPMENT");
  shipment->SetOwner_Module_Id("SA");
  shipment->Perm().Set_Full_Permission();
  shipment->Start_Form(shipment);
  TD_E_ABS_INV& form = cash_invoice(LATIN, "CR", "SH1");
  EXPECT_EQ(form.Shipment_Form(), shipment) << "found by its id";
  EXPECT_EQ(Trim_Text(control(form, "DS_SHIPMENT")->AsText()), "SH1");
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(form.F_No_error_Flag, kLogicTrue);
  const std::string id = doc_id(form);
  O_Grid* grid = nullptr;
  for (QWidget* child : shipment->findChildren<QWidget*>())
    if (auto* found = dynamic_cast<O_Grid*>(child)) grid = found;
  ASSERT_NE(grid, nullptr);
  std::vector<std::string> listed;
  for (int row = 1; row <= grid->Row_Count(); ++row)
    if (!Trim_Text(grid->Get_astext("INV_DOC_ID", row)).empty()) listed.push_back(Trim_Text(grid->Get_astext("INV_DOC_ID", row)));
  EXPECT_EQ(listed, std::vector<std::string>{id});
  EXPECT_EQ(Trim_Text(dynamic_cast<O_Control*>(shipment->Get_Control("DISTR_ID"))->AsText()), "120001");
  EXPECT_EQ(shipment->saves, 1);
}

}  // namespace
}  // namespace vdo

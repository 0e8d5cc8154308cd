// What the tests of the shipment posting share: the journal voucher's test
// session (voucher type "01", the small chart of accounts) with the
// shipment tables, the drivers, the documents and the posting records of
// the test's own company; the link parameters set on the program's
// instance; and reads of what a run wrote with the test's own SQL,
// amounts in cents.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "distribution/documents/ship_gl_post.h"
#include "distribution/documents/ship_params.h"
#include "gl_db_fixture.h"

namespace vdo::testing_gl {

// The worked examples compare the voucher date and the description with these two dates as text,
// so changing one means changing the expected vouchers too.
inline constexpr const char* kFrom = "2024-03-01";
inline constexpr const char* kTo = "2024-03-31";

// Seeds rows with plain SQL, runs the posting through post(), then reads the tables back as text
// that a test can compare in one line. A typical test calls driver(), shipment() and document(),
// then post(), then written() or lines(), and last expect_invariants(). The helpers are public
// because the seed functions of the worked examples call them from outside the class.
class Ship_Post_Test : public GL_Db_Test {
 protected:
  void SetUp() override {
    GL_Db_Test::SetUp();
    // A fatal failure or a skip in the base SetUp ends only that function, so it has to be asked
    // for here before the setup connection is used.
    if (HasFatalFailure() || IsSkipped()) return;
    for (const Physical_Table_Schema& t : distr_tables())
      for (const char* name : {"DS_SHIPMENT_TBL", "DS_SHIPMENT_TRANS_TBL", "DS_SHIPMENT_TRANS_DETAIL_TBL",
                               "DS_SHIPMENT_RECEIVER_TBL", "AR_INV_TBL", "DS_SHIPMENT_POST_TBL"})
        if (t.name == physical(name)) {
          ASSERT_EQ(Apply_Table_Schema(*setup_, t.name, t.columns, t.key, nullptr, t.unique_key, t.indexes), 0)
              << name << ": " << setup_->last_error().message;
          // The table has only just been made, so an existence answer kept from earlier must not
          // stand; the flag goes back to ltNon.
          Find_Table_Info_By_Name(name)->SetTable_Is_Exist(ltNon);
        }
    // The connection listed its tables before these were made.
    db_->force_Read_Db_Tables();
    // The parameters are one instance for the whole program, read once. Freeing it makes
    // set_params() start from a new one, and TearDown frees it again so that no test inherits
    // another's values.
    Free_DS_Ship_Params();
    set_params();
  }
  void TearDown() override {
    Free_DS_Ship_Params();
    GL_Db_Test::TearDown();
  }

 public:
  // The link parameters: cashbox 1101/C1, custody 1102/K1, voucher type
  // "01", extra cash 1102/X1 and extra revenue 2102 when `extras`.
  void set_params(bool extras = true) {
    TC_DS_Ship_Params* p = Get_DS_Ship_Params(kSession);
    ASSERT_NE(p, nullptr);
    p->Set_Param_Text("DS_SHIP_JVR_TYPE", "01");
    p->Set_Param_Text("DS_SHIP_CASHBOX_GL_AC", "1101");
    p->Set_Param_Text("DS_SHIP_CASHBOX_GL_ID", "C1");
    p->Set_Param_Text("DS_SHIP_CUSTODY_GL_AC", "1102");
    p->Set_Param_Text("DS_SHIP_CUSTODY_GL_ID", "K1");
    // Without extras the values are emptied rather than left alone, which also clears what an
    // earlier call set. With them, a receipt of 310 for 300 collected adds a debit of 10 on
    // 1102/X1 and a credit of 10 on 2102.
    p->Set_Param_Text("DS_SHIP_EXTRA_CASHBOX_GL_AC", extras ? "1102" : "");
    p->Set_Param_Text("DS_SHIP_EXTRA_CASHBOX_GL_ID", extras ? "X1" : "");
    p->Set_Param_Text("DS_SHIP_REVENUE_EXTRA_GL_AC", extras ? "2102" : "");
  }
  void set_param(const char* name, const std::string& value) {
    // The change lasts until the next set_params(), which is how a loop over bad parameters gets
    // back to a good set before each one.
    Get_DS_Ship_Params(kSession)->Set_Param_Text(name, value);
  }

  // ---- Rows
  std::string serial() { return "Z" + std::to_string(++serial_); }
  // A driver with account 2104 and analytical number "I" + id unless given.
  void driver(const std::string& id, const std::string& ac = "2104", const std::string& gl_id = "") {
    // An empty gl_id means the default, so a test that wants a driver without an analytical number
    // passes "-". driver("R1") gives account 2104, number IR1 and names A-R1 and L-R1.
    run("INSERT INTO " + physical("DS_SHIPMENT_RECEIVER_TBL") +
            " (S_SERIAL, RECEIVER, ANAME, LNAME, GL_AC_ID, GL_ID_ID) VALUES (:S, :R, :A, :L, :AC, :ID)",
        {{"S", serial()}, {"R", id}, {"A", "A-" + id}, {"L", "L-" + id}, {"AC", ac},
         {"ID", gl_id.empty() ? "I" + id : gl_id}});
  }
  void shipment(const std::string& id, const std::string& amount) {
    // Seed each id once: expect_invariants() joins on it, and a second row would count the amount
    // twice.
    run("INSERT INTO " + physical("DS_SHIPMENT_TBL") + " (S_SERIAL, DS_SHIPMENT, SHIPMENT_AMOUNT) VALUES (:S, :D, :A)",
        {{"S", serial()}, {"D", id}, {"A", amount}});
  }
  // A document of the kind with one row per shipment (GUID_WEIGHT the
  // amount collected on collections, else 0).
  void document(const std::string& kind, const std::string& no, const std::string& receiver, const std::string& date,
                const std::vector<std::pair<std::string, std::string>>& shipments) {
    // IS_TEMPLATE is left out, so the document starts unmarked and marks() does not count it.
    run("INSERT INTO " + physical("DS_SHIPMENT_TRANS_TBL") +
            " (S_SERIAL, TRANS_TYPE, DS_SHIPMENT_TRANS, TRANS_DATE, RECEIVER) VALUES (:S, :K, :N, :D, :R)",
        {{"S", serial()}, {"K", kind}, {"N", no}, {"D", date}, {"R", receiver}});
    int counter = 0;
    // In {"S1", "100"} the second part is the money collected. For deliveries and returns it stays
    // empty, and the amount comes from the shipment's own row.
    for (const auto& [ship, weight] : shipments)
      run("INSERT INTO " + physical("DS_SHIPMENT_TRANS_DETAIL_TBL") +
              " (S_SERIAL, TRANS_TYPE, DS_SHIPMENT_TRANS, COUNTER, DS_SHIPMENT, TRANS_DATE, GUID_WEIGHT)"
              " VALUES (:S, :K, :N, :C, :SH, :D, :W)",
          {{"S", serial()}, {"K", kind}, {"N", no}, {"C", std::to_string(++counter)}, {"SH", ship}, {"D", date},
           {"W", weight.empty() ? "0" : weight}});
  }
  void receipt(const std::string& no, const std::string& net) {
    run("INSERT INTO " + physical("AR_INV_TBL") + " (S_SERIAL, FLAG_TYPE, DOC_ID, NET_VAL) VALUES (:S, 'PR', :N, :V)",
        {{"S", serial()}, {"N", no}, {"V", net}});
  }

  // ---- The run
  int post(T_DS_Ship_Post_Run& run, const std::string& from = kFrom, const std::string& to = kTo,
           bool remove = false) {
    const int rc = run.Run(kSession, from, to, remove, LATIN);
    // Checked after refused and failed runs as well as good ones: whichever way a run ends, it may
    // not leave a transaction open.
    EXPECT_EQ(trans_.depth, 0);
    return rc;
  }
  int post(const std::string& from = kFrom, const std::string& to = kTo, bool remove = false) {
    T_DS_Ship_Post_Run run;
    return post(run, from, to, remove);
  }

  // ---- Reads
  static long long cents(const std::string& text) {
    // Rounded, not cut, because a product such as 2.3 * 100 can land just below the whole number.
    // "250.5" and "250.50" both give 25050, so the engines may print decimals differently.
    return text.empty() || text == "<null>" ? 0 : std::llround(std::stold(text) * 100);
  }
  // Rows of a select, each its columns joined by "|" (null as "").
  std::vector<std::string> rows(const std::string& sql) {
    std::vector<std::string> out;
    Db_Result r = select(sql);
    for (r.first(); !r.eof(); r.next()) {
      std::string row;
      for (int c = 0; c < static_cast<int>(r.columns().size()); ++c)
        row += (c > 0 ? "|" : "") + (r.value(c).is_null ? std::string() : r.value(c).text);
      out.push_back(row);
    }
    return out;
  }
  // The vouchers: "number|date|second-language description" by number.
  std::vector<std::string> vouchers() {
    // The order matters to callers: WorkedExamples takes the last entry as the voucher that
    // f_jv_no must name.
    return rows("SELECT TRANS_NO, TRANS_DATE, LNAME FROM " + physical("JVR_HEADER_TBL") + " ORDER BY TRANS_NO");
  }
  // The voucher's lines "account|number|debit|credit|doc type|doc no",
  // amounts in cents, sorted.
  std::vector<std::string> lines(const std::string& no) {
    std::vector<std::string> out;
    for (const std::string& row :
         rows("SELECT GL_AC_ID, ID_ID, DEBIT, CREDIT, DOC_TYPE, DOC_NO FROM " + physical("TRANSACTION_TBL") +
              " WHERE TRANS_NO = '" + no + "'")) {
      std::vector<std::string> cols;
      std::string::size_type at = 0;
      // The count is fixed at six so that empty columns at the end survive: a custody line ends in
      // "||" and still yields its two empty document columns.
      for (int i = 0; i < 6; ++i) {
        const std::string::size_type bar = row.find('|', at);
        cols.push_back(row.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
        // After the last column the position stops at the end of the row, where substr is still
        // valid and returns an empty text.
        at = bar == std::string::npos ? row.size() : bar + 1;
      }
      out.push_back(cols[0] + "|" + cols[1] + "|" + std::to_string(cents(cols[2])) + "|" +
                    std::to_string(cents(cols[3])) + "|" + cols[4] + "|" + cols[5]);
    }
    // The select has no ORDER BY, so the order is settled here.
    std::sort(out.begin(), out.end());
    return out;
  }
  int marks() {
    return count_of("SELECT COUNT(*) FROM " + physical("DS_SHIPMENT_TRANS_TBL") + " WHERE IS_TEMPLATE = 'X'");
  }
  // Rows of the voucher tables, the posting records and the marks.
  std::string written() {
    // For example "1/21/20/20" is one voucher for 20 deliveries: 20 driver lines and one custody
    // line, 20 posting records and 20 marked documents.
    return std::to_string(rows_of("JVR_HEADER_TBL")) + "/" + std::to_string(rows_of("TRANSACTION_TBL")) + "/" +
           std::to_string(rows_of("DS_SHIPMENT_POST_TBL")) + "/" + std::to_string(marks());
  }
  // Per driver account and number: debit - credit of the document lines.
  std::vector<std::string> driver_totals() {
    std::vector<std::string> out;
    // Only driver lines carry a document number, so cashbox and custody lines drop out. Grouping
    // ignores the voucher, which lets totals match after a repost that spreads the documents over
    // fewer vouchers.
    for (const std::string& row : rows("SELECT GL_AC_ID, ID_ID, SUM(DEBIT) - SUM(CREDIT) FROM " +
                                       physical("TRANSACTION_TBL") +
                                       " WHERE DOC_NO IS NOT NULL AND DOC_NO <> '' GROUP BY GL_AC_ID, ID_ID"
                                       " ORDER BY GL_AC_ID, ID_ID")) {
      const std::string::size_type bar = row.rfind('|');
      out.push_back(row.substr(0, bar) + "|" + std::to_string(cents(row.substr(bar + 1))));
    }
    return out;
  }

  // What holds after every run, checked with the test's own joins.
  void expect_invariants() {
    const std::string h = physical("DS_SHIPMENT_TRANS_TBL"), d = physical("DS_SHIPMENT_TRANS_DETAIL_TBL"),
                      s = physical("DS_SHIPMENT_TBL"), r = physical("DS_SHIPMENT_RECEIVER_TBL"),
                      p = physical("DS_SHIPMENT_POST_TBL"), jh = physical("JVR_HEADER_TBL"),
                      jl = physical("TRANSACTION_TBL");
    for (const std::string& row :
         rows("SELECT TRANS_NO, SUM(DEBIT), SUM(CREDIT) FROM " + jl + " GROUP BY TRANS_NO")) {
      const auto a = row.find('|'), b = row.rfind('|');
      EXPECT_EQ(cents(row.substr(a + 1, b - a - 1)), cents(row.substr(b + 1))) << "voucher balances: " << row;
    }
    // The text refers to the alias H, so each query that uses it must give the documents table
    // that name.
    const std::string has_record = "EXISTS (SELECT 1 FROM " + p +
                                   " P WHERE P.TRANS_TYPE = H.TRANS_TYPE AND P.DS_SHIPMENT_TRANS = H.DS_SHIPMENT_TRANS)";
    // One count for each direction; their sum is 0 only when both are. The null test is spelled
    // out because NULL <> 'X' is not true in SQL and would pass over unmarked documents.
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + h + " H WHERE H.IS_TEMPLATE = 'X' AND NOT " + has_record) +
                  count_of("SELECT COUNT(*) FROM " + h + " H WHERE (H.IS_TEMPLATE IS NULL OR H.IS_TEMPLATE <> 'X') AND " +
                           has_record),
              0)
        << "marked exactly when a posting record exists";
    // DEBIT + CREDIT gives a driver line's amount whichever side it is on, and half a cent is
    // allowed for rounding.
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + p + " P WHERE NOT EXISTS (SELECT 1 FROM " + jl +
                       " T WHERE T.JVR_TYPE = P.JVR_TYPE AND T.TRANS_NO = P.TRANS_NO AND T.DOC_TYPE = P.TRANS_TYPE"
                       " AND T.DOC_NO = P.DS_SHIPMENT_TRANS AND T.GL_AC_ID = P.GL_AC_ID"
                       " AND ABS(T.DEBIT + T.CREDIT - P.GL_AMOUNT) < 0.005)"),
              0)
        << "each record is a driver line of its voucher";
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + jl + " T WHERE NOT EXISTS (SELECT 1 FROM " + jh +
                       " J WHERE J.JVR_TYPE = T.JVR_TYPE AND J.TRANS_NO = T.TRANS_NO)"),
              0)
        << "no line without its header";
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + jh + " J WHERE NOT EXISTS (SELECT 1 FROM " + jl +
                       " T WHERE J.JVR_TYPE = T.JVR_TYPE AND J.TRANS_NO = T.TRANS_NO)"),
              0)
        << "no header without lines";
    for (const T_Ship_Post_Kind& kind : Ship_Post_Kinds()) {
      const std::string k = kind.kind;
      const long long on_lines = cents(value_of("SELECT COALESCE(SUM(DEBIT + CREDIT), 0) FROM " + jl +
                                                " WHERE DOC_TYPE = '" + k + "'"));
      // Only documents with a posting record count, so the check also holds after a partial run.
      // Collections sum the money collected, the other kinds the shipment amounts: deliveries of
      // 100 and 250 must give 35000 on the lines.
      const long long of_docs = cents(value_of(
          "SELECT COALESCE(SUM(" + std::string(kind.payment ? "D.GUID_WEIGHT" : "S.SHIPMENT_AMOUNT") + "), 0) FROM " +
          h + " H JOIN " + d + " D ON D.TRANS_TYPE = H.TRANS_TYPE AND D.DS_SHIPMENT_TRANS = H.DS_SHIPMENT_TRANS JOIN " +
          s + " S ON S.DS_SHIPMENT = D.DS_SHIPMENT JOIN " + r + " R ON R.RECEIVER = H.RECEIVER WHERE H.TRANS_TYPE = '" +
          k + "' AND " + has_record));
      EXPECT_EQ(on_lines, of_docs) << k;
    }
  }

  // Shared by all the seeded tables and not reset when a test empties them, so no serial comes
  // twice within a test.
  int serial_ = 0;
};

}  // namespace vdo::testing_gl

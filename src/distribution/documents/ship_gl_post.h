// Posting shipment documents to the general ledger: for a date range, one
// journal voucher for the deliveries ("DLV"), one for the returns
// ("RET_DLV") and one for the collections ("DS_SHIPMENT_PAYMENT"), each with
// one line per document on its driver's account and one balancing line,
// and one posting record per document in DS_SHIPMENT_POST_TBL.
//
//  kind                 driver lines  amount          balancing line
//  DLV                  debit         AMOUNT          credit, custody
//  RET_DLV              credit        AMOUNT          debit, custody
//  DS_SHIPMENT_PAYMENT  credit        PAYMENT_AMOUNT  debit, cashbox
//
// A run (`T_DS_Ship_Post_Run::Run`) is one session transaction (nested in
// the caller's when one is open) with every framework timer stopped for its
// length (resumed on every way out):
//   1. with removal: the earlier postings of the range go (below);
//   2. each kind in the order above, while all is well:
//      a. load: one row per document into `f_data_table` (kind, number,
//         driver, date, AMOUNT = Σ SHIPMENT_AMOUNT of its shipments,
//         PAYMENT_AMOUNT = Σ GUID_WEIGHT of its rows, the driver's account,
//         number and names, AR_AMOUNT = Σ NET_VAL of its "PR" receipts on
//         collections), over the documents of the kind dated in the range
//         that carry no posted mark and have no posting record at all: a
//         document posted once is never posted again, whatever the range.
//         Rows of unknown shipments and documents of unknown drivers take
//         no part. No row: the kind is done;
//      b. checks, the first failure ends the run: no voucher type 14; no
//         cashbox or custody account 4; no cashbox or custody number 25; a
//         driver without an account 4, else without a number 25 (the driver
//         is named in `Empty_Driver` and in an information box);
//      c. the run's turn, taken once before its first write (below);
//         claim: one UPDATE per group of numbers sets IS_TEMPLATE "X" on the
//         loaded documents still unmarked; the rows it touched must equal
//         the documents loaded, else another station posted some since the
//         load and the run is refused with -1176. A second station posting
//         the same documents waits here on the first one's row locks;
//      d. the voucher: dated To, of the parameters' type, driver lines in
//         load order (DOC_TYPE and DOC_NO name the document), the balancing
//         line, and for collections the excess (receipts above the amounts
//         collected) on the extra-cash and extra-revenue accounts when both
//         are set; amounts are decimals rounded to the GL decimals, so the
//         voucher balances by construction; its save still checks it (-1054);
//      e. one posting record per document: the voucher, the driver's line
//         account, number and amount, the run's To date.
//   Any failure sets the session's error number: the whole run rolls back,
//   the kinds posted before it included.
//
// The turn: every run's first write, removing or posting, locks the row of
// the parameters' voucher type (DS_SHIP_JVR_TYPE) in JVR_TYPE_TBL (a write
// that changes nothing) until the run's transaction ends. So the rows of
// documents, vouchers and posting records are always taken after that one
// row, and two stations' runs cannot hold each other's rows in crossed
// order: the second waits for the first to end, then its claim finds the
// documents the first took (-1176). On SQLite the transaction's write lock
// keeps the other station out already. A type that has no row locks
// nothing. A station that still loses a lock to another (a deadlock the
// engine broke, a lock wait it gave up) answers -1176 too, whatever the
// engine's code, writes nothing, and the error log holds the status
// beside the server's text (`Lock_Loss_Expected`).
//
// Removal of earlier postings (`Remove_Postings`) goes by posting record:
// the records dated in the range (a record carries its run's To date) name
// the vouchers and documents. A voucher already posted ("1") refuses the
// removal with -1125, named in `Posted_Voucher` and in an information box,
// before anything is removed. Otherwise, after the turn and in the order a
// posting writes the tables, the marks of exactly those documents, the
// vouchers' lines and headers and the records go, the records' count
// checked (-1176 when another station changed them meanwhile).
//
// Statuses: 0; 14, 4, 25 (GL messages); -1176 (a claim or a lock another
// station took); -1125; -1054 for a voucher its save refuses; a statement's
// status.
#pragma once

#include <string>
#include <vector>

#include "core/data_table.h"
#include "core/decimal.h"
#include "core/enums.h"

namespace vdo {

// GL messages (module message offset 0).
inline constexpr int kGL_Msg_Empty_Account = 4;      // "Account ID can not be left empty"
inline constexpr int kGL_Msg_Empty_JVR_Type = 14;    // "Empty JVR  Type "
inline constexpr int kGL_Msg_Empty_Analytical = 25;  // "Analytical Code is empty"

// An account of the run: only GL_Ac and GL_Id are used.
struct T_GL_ACC_Rec {
  std::string GL_Ac, GL_Id, Curr_id, CC_id, PRJ_id;
};

// A kind of document the run posts.
struct T_Ship_Post_Kind {
  const char* kind;          // TRANS_TYPE of its documents
  const char* aname_utf8;    // first-language name
  const char* lname;         // second-language name
  bool driver_debit;         // driver lines on the debit side
  bool payment;              // collections: PAYMENT_AMOUNT, cashbox, excess
};
// The three kinds in posting order.
const std::vector<T_Ship_Post_Kind>& Ship_Post_Kinds();

class T_DS_Ship_Post_Run {
 public:
  virtual ~T_DS_Ship_Post_Run() = default;

  // The whole run (see the header comment) for the session, From and To
  // ("YYYY-MM-DD", both included); boxes in `language`.
  int Run(const std::string& session_id, const std::string& from, const std::string& to, bool remove_existing,
          T_Language language);

  // ---- Steps, inside the run's transaction
  int Remove_Postings();
  int Post_Kind(const T_Ship_Post_Kind& kind);
  // Step a: the working table of the kind; the load's status.
  int Load_Kind(const T_Ship_Post_Kind& kind);

  // ---- Run fields
  O_Data_Table f_data_table;
  std::string f_jvr_type;
  T_GL_ACC_Rec f_cashbox_gl_data, f_custody_gl_data, f_revenue_gl_data, f_diff_gl_data;
  std::string f_jv_no;  // the last voucher saved

  // ---- What the last run did
  std::string Empty_Driver;               // the driver the checks refused
  std::string Posted_Voucher;             // "type - number" refusing a removal
  std::vector<std::string> Saved_Vouchers;  // "type - number", in order
  int Posted_Documents = 0;               // posting records written
  int Removed_Documents = 0;              // posting records removed

 protected:
  // Called between the load and the claim of a kind that loaded rows: a
  // seam for tests of two stations. Does nothing.
  virtual void After_Load(const T_Ship_Post_Kind& kind) { (void)kind; }

 private:
  int check_params();
  int check_drivers();
  int take_turn();
  int claim_marks(const T_Ship_Post_Kind& kind);
  int build_voucher(const T_Ship_Post_Kind& kind);
  int write_records(const T_Ship_Post_Kind& kind);
  void show_box(const std::string& arabic_utf8, const std::string& latin) const;

  std::string session_, from_, to_;
  T_Language language_ = ARABIC;
  int decimals_ = 2;
  bool turn_held_ = false;  // the run's turn is taken (`take_turn`)
};

}  // namespace vdo

// What an invoice's save writes besides the invoice rows, inside the
// save's own session transaction, and what it writes after the commit:
//
//   `Save_Inv_Stock_Voucher`  the stock voucher of the invoice's issued
//                             lines (type "SL_IS_SLO_O" for a sale,
//                             "SL_RC_SLI_I" for a return; ORG_VOU the
//                             invoice, TRNSF_TYPE its type, COUNTER
//                             "0001".., RATIO the line kind, LABOR the
//                             issued weight, TOTAL_COST the cost). A
//                             changed invoice's earlier lines go first;
//                             with nothing issued any more its header stays
//                             (its number is the invoice's) with LABOR and
//                             TOTAL_COST 0, so no weight or cost is counted
//                             twice.
//   `Recheck_Store_Balance`   after the voucher lines: the store's balance
//                             of each item must not be below 0; on MariaDB
//                             the items' rows are first taken with a
//                             locking read in item order, so two stations
//                             selling the last units check one after the
//                             other and the second sees the first's lines.
//   `Update_Sales_Order`      the order closed ("S", the invoice's number in
//                             LDELIVERY) or reopened ("D"), its reservation
//                             voucher removed and its reservation number
//                             cleared.
//   `Invoice_Log_Line`        the line of "DS_INVOICES.log".
//
// Every value is bound; every status change is one statement whose row
// count is checked. Each routine returns 0 or the first failing status.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/decimal.h"
#include "core/lines.h"

namespace vdo {

// Stock not available: the message of the stock checks.
inline constexpr int kStock_Not_Available = 1001;
// "Inv. is Less Min.": the handling-fees question of an invoice's or a
// sales order's save.
inline constexpr int kDS_Handling_Fees_Question = 20012;
// The file of the cash invoices' log, in the session's data path.
inline constexpr const char* kInvoice_Log_File = "DS_INVOICES.log";

struct Inv_Stock_Line {
  std::string item_id;
  std::string gift_type;  // the line kind, written into RATIO
  Decimal st_qty;         // issued quantity
  Decimal pack_units;     // 1 when 0
  Decimal item_cost;
  Decimal item_weight;
};

struct Inv_Stock_Source {
  std::string module_id = "SA";
  std::string inv_type;  // FLAG_TYPE
  std::string doc_id;
  std::string doc_date;
  std::string store_id;
  std::string distr_id;
  std::string voucher_id;  // the invoice's stored stock voucher, when any
  std::vector<Inv_Stock_Line> lines;  // the lines to issue, in grid order
};

struct Inv_Stock_Result {
  std::string voucher_id;    // the voucher written or kept; empty when none
  std::string header_key;    // its S_SERIAL
  TStringList line_keys;     // its lines' S_SERIAL
  Decimal weight, cost;      // LABOR and TOTAL_COST written
  bool lines_written = false;
};

// The voucher's transaction type and numbering dictionary for an invoice type.
std::string Inv_Stock_Trans_Type(const std::string& inv_type);
std::string Inv_Stock_Dict(const std::string& inv_type);

int Save_Inv_Stock_Voucher(const std::string& session_id, const Inv_Stock_Source& source, Inv_Stock_Result& out);

// The invoice's stock voucher deleted with its lines when it exists (0
// also when it does not).
int Delete_Inv_Stock_Voucher(const std::string& session_id, const std::string& inv_type,
                             const std::string& voucher_id);

// The items (any order, repeats allowed) whose store balance is below 0,
// each with its balance, into `shortages`; 1001 when there is one.
int Recheck_Store_Balance(const std::string& session_id, const std::string& store_id, const TStringList& items,
                          std::vector<std::pair<std::string, Decimal>>& shortages);

// The order's reservation voucher ("ST_RS_RSO_O", VOU_ID the reservation
// number): its lines, then, when that succeeded, its header.
int Delete_Order_Reservation(const std::string& session_id, const std::string& rsrv_id);
// op "S": CLOSEDFLAG "1", LDELIVERY the invoice; "D": CLOSEDFLAG "0",
// LDELIVERY empty; QUOT_ID emptied either way, after the reservation is
// deleted (a failed delete is the result). kErr_No_Data when no order row
// matched.
int Update_Sales_Order(const std::string& session_id, const std::string& so_id, const std::string& op,
                       const std::string& doc_id, const std::string& rsrv_id);

// The taxed net against the net plus the tax, both at 3 decimals (rounded
// half away from zero): 0, or 20032 when they differ. So is the net
// against the lines' total (`Check_Grid_Total`).
int Check_Taxed_Net(Decimal taxed_net, Decimal net, Decimal tax);
bool Equal_Num3(Decimal a, Decimal b);

// The stored invoice against the amount: SUM(NET_TOTAL) of its lines and
// the header's TOTAL_VAL must both equal it exactly; 20032 otherwise (and
// when the invoice has no line), else 0 or the read's status.
int Check_Inv_Stored_Total(const std::string& session_id, const std::string& inv_type, const std::string& doc_id,
                           Decimal amount);

// "is  printed -- " / "not printed -- ", "inv no ", the number, "- inv date
// ", the date, "- distr ", the distributor, " amount ", the amount, "- User
// Id : <", the user, ">  Date :<", the working date, ">  Time :<", the
// time, "> ".
std::string Invoice_Log_Line(bool printed, const std::string& doc_id, const std::string& doc_date,
                             const std::string& distr_id, const std::string& amount, const std::string& user_id,
                             const std::string& today, const std::string& time);

}  // namespace vdo

// The ledger's invariants after posting shipment documents, each computed by
// the test's own SQL over the stored rows: amounts are read one row at a
// time as decimal text and added in `Decimal`, never summed by the engine
// or in binary floating point. Each check answers the faults it found, one
// text each (empty: it holds).
//
//  - vouchers: per voucher and per voucher date Σ DEBIT = Σ CREDIT exactly;
//    no negative amount; no line both debit and credit; no header without
//    lines and no line without its header;
//  - postings: a document carries the posted mark exactly when it has a
//    posting record, and never more than one; every record names an
//    existing document and exactly one line of its voucher (the driver's
//    account and number, the amount on the kind's side); the amount is the
//    document's own by the test's join (Σ SHIPMENT_AMOUNT of its shipments
//    for deliveries and returns, Σ GUID_WEIGHT of its rows for
//    collections); every document line is traced to a posting record;
//  - stock: no store below 0; DLV_QTY of every invoice line is what the
//    issue vouchers issued for it less what came back by the receipts of
//    its returns, never below 0 and never above what was sold less
//    returned; ST_QTY (what left with the invoice) never above what was
//    issued; RET_QTY and RET_ST_QTY what its live returns returned, and
//    of that what had been handed over.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/decimal.h"

namespace vdo::testing_ledger {

// One select's rows, every column as its text ("" for null).
using Select_Rows = std::function<std::vector<std::vector<std::string>>(const std::string& sql)>;
// The physical name of a table of the test's company.
using Table_Name = std::function<std::string(const std::string& table)>;

// A stored number text as a decimal; a null or empty text is 0. `ok` is
// cleared when the text is not a number.
Decimal Oracle_Dec(const std::string& text, bool* ok = nullptr);
// "12.34"-style text of a decimal (trailing zeros kept to the cent).
std::string Cents_Text(Decimal value);

class Ledger_Oracle {
 public:
  Ledger_Oracle(Select_Rows rows, Table_Name physical) : rows_(std::move(rows)), physical_(std::move(physical)) {}

  std::vector<std::string> Voucher_Faults() const;
  std::vector<std::string> Posting_Faults() const;
  // Both, one list.
  std::vector<std::string> Faults() const;

  // Per driver ("account|number"): Σ DEBIT − Σ CREDIT of the document lines
  // (lines naming a document), as cents text.
  std::map<std::string, std::string> Driver_Totals() const;
  // Documents of the kinds posted ("TYPE|NUMBER|TRANS_DATE|marked").
  struct Doc {
    std::string type, no, date;
    bool marked = false;
  };
  std::vector<Doc> Documents() const;
  // Stock: per "store|item" Σ QTY × VOU_SIGN of the stock lines (a
  // reservation's sign 0 moves nothing), as decimal text.
  std::map<std::string, std::string> On_Hand() const;
  // Per item: Σ QTY × VOU_SIGN over every store (what a branch issue
  // and its receipt move between stores leaves it unchanged).
  std::map<std::string, std::string> Item_Totals() const;
  // A store below 0; a cash or credit invoice line (by invoice, item and
  // gift type) whose DLV_QTY is not what the sales issue vouchers issued
  // for it less what the receipts of its live returns brought back, or
  // whose issued less received back is below 0 or above what was sold
  // less what its live returns returned, or whose ST_QTY is above what was
  // issued, or whose RET_QTY or RET_ST_QTY is not the QTY or ST_QTY its
  // live returns' lines (of its prize row) took back; an issue, receipt or
  // return of no such line.
  std::vector<std::string> Stock_Faults() const;

  // Reservations: per "store|item" Σ QTY of the reservation lines equals
  // Σ QTY_REQ of the open orders' lines (by the order's store); a closed
  // order names no reservation; every reservation voucher is an open
  // order's.
  std::vector<std::string> Reservation_Faults() const;

  // Rows of the voucher headers, lines and posting records, "h/l/r".
  std::string Written() const;

 private:
  std::string t(const char* table) const { return physical_(table); }
  Select_Rows rows_;
  Table_Name physical_;
};

}  // namespace vdo::testing_ledger

// A month of shipment documents made from a seed, written only through the
// series' routines: drivers and shipments through the record inserts of
// the data layer (every value bound), every move through
// `write_shipment_step` (the document, its rows and the shipments' status
// in one transaction). Shipments ready for delivery are delivered to one
// of the drivers, some brought back, some of those delivered again (to any
// driver), and the rest collected in full or left out with the driver;
// documents group the shipments of one driver, day and step. The generator
// keeps its own account of what each driver owes once everything is
// posted, and `Seeded_Range` draws the posting runs' overlapping ranges.
// A failing case is replayed from its seed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>

namespace vdo {
class TC_SA_Params;
}

namespace vdo::testing_ledger {

struct Seed_Size {
  int shipments = 200;
  int drivers = 5;
};

struct Seeded_Month {
  // Per driver "account|number": delivered − returned − collected, cents
  // text, from the generator's own amounts.
  std::map<std::string, std::string> owed;
  // Documents written per kind (TRANS_TYPE).
  std::map<std::string, int> documents;
};

// 0, or the failing call's status with `what` naming it.
int Seed_Shipment_Month(const std::string& session_id, std::uint32_t seed, const Seed_Size& size, Seeded_Month& out,
                        std::string& what);

// A month of credit invoices issued from store S1 by multi-invoice issues:
// items with opening receipts, invoices of distinct items for a few
// distributors (the invoice rows through the data layer's bound inserts),
// then issues of a random distributor's open lines, each line for part or
// all of what it still owes, through the library's save steps (rest check,
// issued check, vouchers, DLV_QTY) in one session transaction. Items the
// store cannot give in full are left out as the fill leaves them out.
// `after_each` runs after every committed document.
struct Stock_Size {
  int items = 12;
  int distributors = 5;
  int invoices = 40;
  int lines = 4;  // at most, per invoice
  int issues = 60;
};

struct Seeded_Stock {
  // Item -> opening quantity less what the generator issued.
  std::map<std::string, std::string> on_hand;
  int documents = 0;  // issue documents saved
};

int Seed_Issue_Month(const std::string& session_id, std::uint32_t seed, const Stock_Size& size, Seeded_Stock& out,
                     std::string& what, const std::function<void()>& after_each = {});

// Sales orders of a few distributors in stores S1 and S2 reserving their
// items (`Rebuild_Reservation` in a session transaction), the order rows
// written through the data layer's bound inserts when the reservation
// took; some orders then closed by their invoice (`Update_Sales_Order`) or
// by hand (`Close_Order_Reservation`). The generator keeps its own account
// of what stays reserved and refuses: an order whose quantity of an item
// exceeds the store's receipts less what other distributors' open orders
// reserve there must be refused with 1001 and leave nothing; any other
// answer is a failure (named in `what`). `after_each` runs after every
// step.
struct Order_Size {
  int items = 6;
  int distributors = 5;
  int orders = 60;
};

struct Seeded_Orders {
  int reserved = 0, refused = 0, invoiced = 0, closed = 0;
};

int Seed_Orders(const std::string& session_id, std::uint32_t seed, const Order_Size& size, Seeded_Orders& out,
                std::string& what, const std::function<void()>& after_each = {});

// Goods moved between the stores of two branches, S1 and S2: items with
// opening receipts in both, then issues for the other branch (type
// "ST_IS_STO_O", sign -1) of one to three items from one
// store, each saved in one session transaction as the branch issue screen
// saves it: the items' rows locked, the voucher written through the data
// layer's bound inserts, the store balance checked after its lines. The
// generator keeps its own account of every store: an issue taking more of
// an item than its store holds must be refused with 1001 and leave
// nothing, any other answer is a failure (named in `what`). Each issue's
// receipt in the other store ("ST_RC_STI_I", sign +1) follows at once or
// some documents later; what was issued and not yet received is in
// transit. `after_each` runs after every committed or refused document,
// `out` then holding the account so far.
struct Transfer_Size {
  int items = 6;
  int transfers = 60;
};

struct Seeded_Transfers {
  std::map<std::string, std::string> on_hand;     // "store|item" -> quantity
  std::map<std::string, std::string> opening;     // item -> all stores' opening quantity
  std::map<std::string, std::string> in_transit;  // item -> issued, not yet received
  int issued = 0, received = 0, refused = 0;
};

int Seed_Branch_Transfers(const std::string& session_id, std::uint32_t seed, const Transfer_Size& size,
                          Seeded_Transfers& out, std::string& what, const std::function<void()>& after_each = {});

// The counter's cash (CA) and credit (CR) invoices of store S1 and what
// becomes of their goods, written through the series' routines: items with
// opening receipts (and the bag item "BAG"), invoices of sold lines, some
// with a gift line (gift type 1) and cash invoices with a bag line (gift
// type 9, as many bags as `Bag_Qty` gives), the invoice rows through the
// data layer's bound inserts. Then, at random:
//  - single-invoice issues (type "SL_IS_SLO_O") of part or all of what an
//    invoice still has open, saved as the sales issue screen saves them
//    (`Lock_Issue_Invoice`, the voucher, `Check_Issued_Qty_After_Save`,
//    `Set_Inv_Owner`, `Refresh_Invoice_Dlv_Qty`); a bagged cash invoice
//    is issued in full with its bags at once, as at the counter;
//  - returns (RC of a cash invoice, RD of a credit one) saved as the
//    return screens save them (`Lock_Return_Source`, the rows,
//    `Check_Return_Within_Source`, `Update_Org_Ret_Qtys`,
//    `Refresh_Source_Qtys`): either of goods handed over (ST_QTY = QTY),
//    their returned-sales receipt ("SL_RC_SLI_I") following at once as the
//    receipt screen saves it, or of goods never handed over (ST_QTY 0, no
//    receipt);
//  - compensations of a credit invoice packed in full when saved (its
//    lines' ST_QTY what left with it), saved as the compensation screen
//    saves them (`Compensate_Shipment_Items`): the item's issued quantity
//    and ST_QTY lowered, part short (back in the store) and part damaged
//    (booked out again on the damage voucher);
//  - with the invoices' parameters given, exchanges of goods a cash
//    invoice handed over for another item, saved as the exchange screen
//    saves them (`Check_Change_BP`, `Check_Return_Qty`,
//    `Save_Change_Docs`, `Refresh_Change_Inv` in one session
//    transaction): the return with its receipt, the new invoice handed
//    over in full with its issue (later exchanges may take it back);
//  - now and then an issue, a return, a compensation or an exchange of one
//    unit more than the invoice line allows, or an exchange whose new
//    items carry fewer BP than the returned ones, which must be refused
//    (1001, 1219, 1029, -1176, 20030) and leave nothing.
// The generator keeps its own account of every invoice line and of the
// store; the open quantities the routines read must match it. Any other
// answer is a failure named in `what`. `after_each` runs after every
// committed or refused document.
struct Counter_Size {
  int items = 6;
  int distributors = 4;
  int documents = 200;
  // The invoice class's parameters (its numbering and tax): with them the
  // walk also exchanges; without them it writes no invoice through the
  // class.
  const TC_SA_Params* params = nullptr;
};

struct Seeded_Counter {
  std::map<std::string, std::string> on_hand;  // item -> quantity in S1
  int invoices = 0, issues = 0, returns = 0, receipts = 0, refused = 0;
  int compensations = 0, damaged = 0;  // damaged: compensations with a damage voucher
  int exchanges = 0;
  // Exchanges refused for giving back more than is left, or handing back
  // more than is still out.
  int over_exchanged = 0;
  // Compensations asking more than is still out (a receipt brought some back):
  // the routine takes only what is out.
  int beyond_out = 0;
};

int Seed_Counter_Returns(const std::string& session_id, std::uint32_t seed, const Counter_Size& size,
                         Seeded_Counter& out, std::string& what, const std::function<void()>& after_each = {});

// A range of days of March 2024 ("YYYY-MM-DD" from, to), from ≤ to.
std::pair<std::string, std::string> Seeded_Range(std::mt19937& rng);

}  // namespace vdo::testing_ledger

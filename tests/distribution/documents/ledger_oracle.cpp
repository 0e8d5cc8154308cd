/*
 * Recomputes from the stored rows what the ledger, the stock and the reservations should come to,
 * and turns each difference into a fault text. A check runs its selects through rows_ with table
 * names from t(), reads amounts with Oracle_Dec, adds them up in maps whose keys are joined column
 * texts, and compares once the sums are complete. The methods are const and keep nothing between
 * calls, so they can run in any order and see the tables as they are at that moment.
 */
#include "ledger_oracle.h"

#include <cstdlib>
#include <set>
#include <utility>

namespace vdo::testing_ledger {

namespace {

// Only Documents() filters by these kinds; the posting checks read documents of whatever type is
// stored.
const char* const kKinds[] = {"DLV", "RET_DLV", "DS_SHIPMENT_PAYMENT"};

// The date part of a stored date text.
std::string day_of(const std::string& text) { return text.substr(0, 10); }

// A sum that does not fit is reported as a fault under the name in `what`, and the check goes on
// with the remaining rows.
void add(Decimal& total, Decimal value, std::vector<std::string>& faults, const std::string& what) {
  if (Dec_Add(total, value, total) != 0) faults.push_back(what + ": total out of range");
}

}  // namespace

// `ok` is only ever cleared, never set, so the caller must start it as true and can pass one flag
// through several reads, as Voucher_Faults does for debit and credit.
Decimal Oracle_Dec(const std::string& text, bool* ok) {
  Decimal value;
  if (text.empty()) return value;
  if (Text2Dec(text, value) != 0 && ok != nullptr) *ok = false;
  return value;
}

std::string Cents_Text(Decimal value) { return Dec2Text_Decimals(value, 2); }

// One pass over the lines fills both maps and judges each line by itself; the balances wait until
// all lines are in. The last two selects look for headers and lines that lack their counterpart.
std::vector<std::string> Ledger_Oracle::Voucher_Faults() const {
  std::vector<std::string> faults;
  const std::string lines = t("TRANSACTION_TBL"), headers = t("JVR_HEADER_TBL");
  std::map<std::string, std::pair<Decimal, Decimal>> per_voucher, per_date;
  for (const auto& row : rows_("SELECT JVR_TYPE, TRANS_NO, TRANS_DATE, DEBIT, CREDIT FROM " + lines)) {
    const std::string voucher = row[0] + "/" + row[1];
    bool ok = true;
    const Decimal debit = Oracle_Dec(row[3], &ok), credit = Oracle_Dec(row[4], &ok);
    if (!ok) faults.push_back(voucher + ": amount not a number: " + row[3] + " / " + row[4]);
    if (debit.Sign() < 0 || credit.Sign() < 0) faults.push_back(voucher + ": negative amount " + row[3] + " / " + row[4]);
    if (debit.Sign() != 0 && credit.Sign() != 0) faults.push_back(voucher + ": a line both debit and credit");
    // The list holds pointers so that the totals inside the maps are changed, not copies of them.
    // day_of cuts off a time part, so lines of one day share a total.
    for (auto* totals : {&per_voucher[voucher], &per_date[day_of(row[2])]}) {
      add(totals->first, debit, faults, voucher);
      add(totals->second, credit, faults, voucher);
    }
  }
  for (const auto& [voucher, sums] : per_voucher)
    if (sums.first != sums.second)
      faults.push_back("voucher " + voucher + " debit " + Dec2Text(sums.first) + " <> credit " + Dec2Text(sums.second));
  // A voucher can balance while its dates do not: a debit of 10 on one day and a credit of 10 on
  // the next give no voucher fault but two date faults.
  for (const auto& [date, sums] : per_date)
    if (sums.first != sums.second)
      faults.push_back("date " + date + " debit " + Dec2Text(sums.first) + " <> credit " + Dec2Text(sums.second));
  for (const auto& row : rows_("SELECT H.JVR_TYPE, H.TRANS_NO FROM " + headers + " H WHERE NOT EXISTS (SELECT 1 FROM " +
                               lines + " T WHERE T.JVR_TYPE = H.JVR_TYPE AND T.TRANS_NO = H.TRANS_NO)"))
    faults.push_back("header without lines: " + row[0] + "/" + row[1]);
  // DISTINCT gives one fault per voucher, however many lines it has.
  for (const auto& row : rows_("SELECT DISTINCT T.JVR_TYPE, T.TRANS_NO FROM " + lines + " T WHERE NOT EXISTS (SELECT 1 FROM " +
                               headers + " H WHERE H.JVR_TYPE = T.JVR_TYPE AND H.TRANS_NO = T.TRANS_NO)"))
    faults.push_back("lines without header: " + row[0] + "/" + row[1]);
  return faults;
}

// Follows the links both ways: from document to record and back, then from record to voucher line
// and back. A one-way check would miss rows that exist only on the far side.
std::vector<std::string> Ledger_Oracle::Posting_Faults() const {
  std::vector<std::string> faults;
  const std::string h = t("DS_SHIPMENT_TRANS_TBL"), d = t("DS_SHIPMENT_TRANS_DETAIL_TBL"), s = t("DS_SHIPMENT_TBL"),
                    p = t("DS_SHIPMENT_POST_TBL"), jl = t("TRANSACTION_TBL");
  // Marks against records.
  for (const auto& row : rows_("SELECT H.TRANS_TYPE, H.DS_SHIPMENT_TRANS, H.IS_TEMPLATE, (SELECT COUNT(*) FROM " + p +
                               " P WHERE P.TRANS_TYPE = H.TRANS_TYPE AND P.DS_SHIPMENT_TRANS = H.DS_SHIPMENT_TRANS)"
                               " FROM " + h + " H")) {
    const bool marked = row[2] == "X";
    const int records = std::stoi(row[3]);
    // The first test is needed for an unmarked document with two records: there `marked` and
    // `records == 1` are both false, so the second test alone would pass it.
    if (records > 1 || marked != (records == 1))
      faults.push_back(row[0] + " " + row[1] + ": mark \"" + row[2] + "\" with " + row[3] + " posting records");
  }
  for (const auto& row : rows_("SELECT P.TRANS_TYPE, P.DS_SHIPMENT_TRANS FROM " + p + " P WHERE NOT EXISTS (SELECT 1 FROM " +
                               h + " H WHERE H.TRANS_TYPE = P.TRANS_TYPE AND H.DS_SHIPMENT_TRANS = P.DS_SHIPMENT_TRANS)"))
    faults.push_back("posting record of no document: " + row[0] + " " + row[1]);

  // The documents' own amounts: Σ of their shipments' amounts (or of their
  // rows' collected amounts), row by row.
  std::map<std::string, Decimal> own;
  // One row comes back per shipment of a document, so deliveries of 10.00 and 5.50 add up to an
  // own amount of 15.50. Collections take GUID_WEIGHT from the document's row instead of the
  // shipment's amount.
  for (const auto& row : rows_("SELECT D.TRANS_TYPE, D.DS_SHIPMENT_TRANS, S.SHIPMENT_AMOUNT, D.GUID_WEIGHT FROM " + d +
                               " D JOIN " + s + " S ON S.DS_SHIPMENT = D.DS_SHIPMENT")) {
    const std::string key = row[0] + "|" + row[1];
    add(own[key], Oracle_Dec(row[0] == "DS_SHIPMENT_PAYMENT" ? row[3] : row[2]), faults, key);
  }

  // Each record: one line of its voucher on the kind's side, the record's
  // account, number and amount, which is the document's own.
  std::string previous;
  // The LEFT JOIN keeps a record whose voucher line is missing, so that it can be reported. The
  // ORDER BY puts the lines of one document next to each other, which the comparison with
  // `previous` relies on.
  for (const auto& row : rows_("SELECT P.TRANS_TYPE, P.DS_SHIPMENT_TRANS, P.GL_AC_ID, P.GL_ID_ID, P.GL_AMOUNT,"
                               " T.GL_AC_ID, T.ID_ID, T.DEBIT, T.CREDIT FROM " + p + " P LEFT JOIN " + jl +
                               " T ON T.JVR_TYPE = P.JVR_TYPE AND T.TRANS_NO = P.TRANS_NO AND T.DOC_TYPE = P.TRANS_TYPE"
                               " AND T.DOC_NO = P.DS_SHIPMENT_TRANS ORDER BY P.TRANS_TYPE, P.DS_SHIPMENT_TRANS")) {
    const std::string key = row[0] + "|" + row[1];
    // An empty account from the line's side of the join is taken as no matching line; there is
    // nothing left to compare then.
    if (row[5].empty()) {
      faults.push_back(key + ": no voucher line");
      continue;
    }
    if (key == previous) faults.push_back(key + ": more than one voucher line");
    previous = key;
    const Decimal amount = Oracle_Dec(row[4]);
    // Deliveries are expected on the debit side and the other kinds on the credit side. A delivery
    // of 15.50 must show debit 15.50 and credit 0; the same amount on the credit side fails.
    const bool debit_side = row[0] == "DLV";
    const Decimal on_side = Oracle_Dec(debit_side ? row[7] : row[8]), other = Oracle_Dec(debit_side ? row[8] : row[7]);
    if (row[2] != row[5] || row[3] != row[6])
      faults.push_back(key + ": record account " + row[2] + "/" + row[3] + ", line " + row[5] + "/" + row[6]);
    if (on_side != amount || other.Sign() != 0)
      faults.push_back(key + ": record amount " + row[4] + ", line " + row[7] + " / " + row[8]);
    // A document without joined shipments gets 0 here, so a record with an amount for it is
    // reported.
    if (own[key] != amount) faults.push_back(key + ": document's own amount " + Dec2Text(own[key]) + ", posted " + row[4]);
  }
  // The way back: a line naming a document must match a record in voucher type, voucher number,
  // document type and document number together.
  for (const auto& row : rows_("SELECT T.DOC_TYPE, T.DOC_NO FROM " + jl + " T WHERE T.DOC_NO IS NOT NULL AND T.DOC_NO <> ''"
                               " AND NOT EXISTS (SELECT 1 FROM " + p + " P WHERE P.JVR_TYPE = T.JVR_TYPE"
                               " AND P.TRANS_NO = T.TRANS_NO AND P.TRANS_TYPE = T.DOC_TYPE"
                               " AND P.DS_SHIPMENT_TRANS = T.DOC_NO)"))
    faults.push_back("document line without its record: " + row[0] + " " + row[1]);
  return faults;
}

std::vector<std::string> Ledger_Oracle::Faults() const {
  std::vector<std::string> all = Voucher_Faults();
  for (std::string& f : Posting_Faults()) all.push_back(std::move(f));
  return all;
}

std::map<std::string, std::string> Ledger_Oracle::Driver_Totals() const {
  std::map<std::string, Decimal> sums;
  std::vector<std::string> faults;
  for (const auto& row : rows_("SELECT GL_AC_ID, ID_ID, DEBIT, CREDIT FROM " + t("TRANSACTION_TBL") +
                               " WHERE DOC_NO IS NOT NULL AND DOC_NO <> ''")) {
    // The entry is made whatever the amounts are, so a driver whose lines cancel out is still
    // listed, with a zero total. A debit of 100 and a credit of 30 give "70.00".
    Decimal& total = sums[row[0] + "|" + row[1]];
    add(total, Oracle_Dec(row[2]), faults, row[0]);
    add(total, -Oracle_Dec(row[3]), faults, row[0]);
  }
  std::map<std::string, std::string> out;
  for (const auto& [driver, total] : sums) out[driver] = Cents_Text(total);
  return out;
}

std::vector<Ledger_Oracle::Doc> Ledger_Oracle::Documents() const {
  std::vector<Doc> out;
  std::set<std::string> kinds(std::begin(kKinds), std::end(kKinds));
  for (const auto& row : rows_("SELECT TRANS_TYPE, DS_SHIPMENT_TRANS, TRANS_DATE, IS_TEMPLATE FROM " +
                               t("DS_SHIPMENT_TRANS_TBL") + " ORDER BY TRANS_TYPE, DS_SHIPMENT_TRANS"))
    if (kinds.count(row[0]) != 0) out.push_back({row[0], row[1], day_of(row[2]), row[3] == "X"});
  return out;
}

// Only the sign of VOU_SIGN counts, not its size: 10 with a positive sign, 3 with a negative and 4
// with sign 0 leave 7. The entry is made before the sign is looked at, so a store and item with
// nothing but sign 0 lines still appears, at zero.
std::map<std::string, std::string> Ledger_Oracle::On_Hand() const {
  std::map<std::string, Decimal> sums;
  std::vector<std::string> faults;
  for (const auto& row : rows_("SELECT STORE_ID, ITEM_ID, QTY, VOU_SIGN FROM " + t("ST_TRANS_DETAILS_TBL"))) {
    Decimal& total = sums[row[0] + "|" + row[1]];
    const Decimal qty = Oracle_Dec(row[2]), sign = Oracle_Dec(row[3]);
    if (sign.Sign() > 0) add(total, qty, faults, row[1]);
    if (sign.Sign() < 0) add(total, -qty, faults, row[1]);
  }
  std::map<std::string, std::string> out;
  for (const auto& [key, total] : sums) out[key] = Dec2Text(total);
  return out;
}

// Reads the stock lines again with the key shortened to the item, rather than adding up the texts
// of On_Hand().
std::map<std::string, std::string> Ledger_Oracle::Item_Totals() const {
  std::map<std::string, Decimal> sums;
  std::vector<std::string> faults;
  for (const auto& row : rows_("SELECT ITEM_ID, QTY, VOU_SIGN FROM " + t("ST_TRANS_DETAILS_TBL"))) {
    Decimal& total = sums[row[0]];
    const Decimal qty = Oracle_Dec(row[1]), sign = Oracle_Dec(row[2]);
    if (sign.Sign() > 0) add(total, qty, faults, row[0]);
    if (sign.Sign() < 0) add(total, -qty, faults, row[0]);
  }
  std::map<std::string, std::string> out;
  for (const auto& [item, total] : sums) out[item] = Dec2Text(total);
  return out;
}

// Gathers issues, receipts and returns under one invoice line key, then adds up the invoice lines
// under the same key and compares. A last pass looks for movements that match no invoice line.
std::vector<std::string> Ledger_Oracle::Stock_Faults() const {
  std::vector<std::string> faults;
  for (const auto& [key, qty] : On_Hand())
    if (!qty.empty() && qty[0] == '-') faults.push_back("store below 0: " + key + " " + qty);
  // Per invoice line (type, number, item, gift type; a null or empty gift
  // type is 0): what the issue vouchers issued, what the receipts of its
  // live returns brought back, what its live returns returned.
  const auto gift = [](const std::string& text) { return std::to_string(std::atoi(text.c_str())); };
  // Gives the type of the invoice a return belongs to: RC goes back to CA and RD to CR. The
  // selects that use it admit only these two.
  const auto source_type = [](const std::string& ret) { return ret == "RC" ? std::string("CA") : std::string("CR"); };
  // The null test is needed because in SQL a null VOID <> '1' is not true, which would drop those
  // returns. The text names R, so it fits only selects that give the returns that alias.
  const std::string live = " AND (R.VOID IS NULL OR R.VOID <> '1')";
  std::map<std::string, Decimal> issued, back, returned;
  // What the live returns took back of a line, by its prize row too (a
  // line's RET_QTY counts the returns of its own prize row): QTY, ST_QTY.
  std::map<std::string, std::pair<Decimal, Decimal>> taken_back;
  for (const auto& row : rows_("SELECT H.TRNSF_TYPE, H.ORG_VOU, D.ITEM_ID, D.RATIO, D.QTY FROM " +
                               t("ST_TRANS_HEADERS_TBL") + " H JOIN " + t("ST_TRANS_DETAILS_TBL") +
                               " D ON D.TRANS_TYPE = H.TRANS_TYPE AND D.VOU_ID = H.VOU_ID"
                               " WHERE H.TRANS_TYPE = 'SL_IS_SLO_O'"))
    add(issued[row[0] + "|" + row[1] + "|" + row[2] + "|" + gift(row[3])], Oracle_Dec(row[4]), faults, row[1]);
  // A receipt names the return, not the invoice, so the path goes over the return's ORG_INV_ID to
  // put the quantity on the invoice first sold.
  for (const auto& row : rows_("SELECT R.FLAG_TYPE, R.ORG_INV_ID, D.ITEM_ID, D.RATIO, D.QTY FROM " +
                               t("ST_TRANS_HEADERS_TBL") + " H JOIN " + t("ST_TRANS_DETAILS_TBL") +
                               " D ON D.TRANS_TYPE = H.TRANS_TYPE AND D.VOU_ID = H.VOU_ID JOIN " + t("AR_INV_TBL") +
                               " R ON R.FLAG_TYPE = H.TRNSF_TYPE AND R.DOC_ID = H.ORG_VOU"
                               " WHERE H.TRANS_TYPE = 'SL_RC_SLI_I' AND R.FLAG_TYPE IN ('RC', 'RD')" + live))
    add(back[source_type(row[0]) + "|" + row[1] + "|" + row[2] + "|" + gift(row[3])], Oracle_Dec(row[4]), faults,
        row[1]);
  for (const auto& row : rows_("SELECT R.FLAG_TYPE, R.ORG_INV_ID, L.ITEM_ID, L.GIFT_TYPE, L.QTY, L.ST_QTY,"
                               " L.DS_PRIZE_ROW_ID FROM " +
                               t("AR_INV_TBL") + " R JOIN " + t("SA_INVOICES_ITEMS_TBL") +
                               " L ON L.DOC_TYPE = R.FLAG_TYPE AND L.DOC_ID = R.DOC_ID"
                               " WHERE R.FLAG_TYPE IN ('RC', 'RD')" + live)) {
    const std::string key = source_type(row[0]) + "|" + row[1] + "|" + row[2] + "|" + gift(row[3]);
    add(returned[key], Oracle_Dec(row[4]), faults, row[1]);
    // The key is one part finer than in `returned`: the prize row keeps apart lines of the same
    // item and gift type, which is how RET_QTY is compared below.
    auto& [qty, st_qty] = taken_back[key + "|" + row[6]];
    add(qty, Oracle_Dec(row[4]), faults, row[1]);
    add(st_qty, Oracle_Dec(row[5]), faults, row[1]);
  }
  // Lines that differ only in their prize row are added together, since the voucher selects bring
  // no prize row to split them by. Two such lines of 3 and 2 are held against what was issued as
  // 5.
  std::map<std::string, std::pair<Decimal, Decimal>> lines;  // sold, DLV_QTY
  std::map<std::string, Decimal> left;                        // ST_QTY
  for (const auto& row : rows_("SELECT DOC_TYPE, DOC_ID, ITEM_ID, GIFT_TYPE, QTY, DLV_QTY, ST_QTY, RET_QTY, RET_ST_QTY,"
                               " DS_PRIZE_ROW_ID FROM " +
                               t("SA_INVOICES_ITEMS_TBL") + " WHERE DOC_TYPE IN ('CA', 'CR')")) {
    const std::string key = row[0] + "|" + row[1] + "|" + row[2] + "|" + gift(row[3]);
    // RET_QTY and RET_ST_QTY: what its live returns took back, and of that
    // what was handed over.
    const auto found = taken_back.find(key + "|" + row[9]);
    // A line without live returns must carry 0 in both columns.
    const std::pair<Decimal, Decimal> back_of = found != taken_back.end() ? found->second : std::pair<Decimal, Decimal>{};
    if (Oracle_Dec(row[7]) != back_of.first || Oracle_Dec(row[8]) != back_of.second)
      faults.push_back(key + ": RET_QTY " + Dec2Text(Oracle_Dec(row[7])) + " RET_ST_QTY " + Dec2Text(Oracle_Dec(row[8])) +
                       ", returned " + Dec2Text(back_of.first) + " of which handed over " + Dec2Text(back_of.second));
    auto& [sold, dlv] = lines[key];
    add(sold, Oracle_Dec(row[4]), faults, row[1]);
    add(dlv, Oracle_Dec(row[5]), faults, row[1]);
    add(left[key], Oracle_Dec(row[6]), faults, row[1]);
  }
  // Reads a missing key as 0 without adding it to the map, unlike a plain `[]`.
  const auto of = [](std::map<std::string, Decimal>& sums, const std::string& key) {
    return sums.count(key) != 0 ? sums[key] : Decimal();
  };
  // With 10 sold, 3 returned, 8 issued and 2 received back, net is 6 and sold_net is 7: DLV_QTY
  // must be 6, and 6 is not above 7, so the line holds.
  for (const auto& [key, sums] : lines) {
    const Decimal out = of(issued, key), in = of(back, key);
    Decimal net, sold_net;
    // Without both differences the comparisons below would mean nothing, so the line gets this one
    // fault and is left.
    if (Dec_Sub(out, in, net) != 0 || Dec_Sub(sums.first, of(returned, key), sold_net) != 0) {
      faults.push_back(key + ": out of range");
      continue;
    }
    if (sums.second != net)
      faults.push_back(key + ": DLV_QTY " + Dec2Text(sums.second) + ", issued " + Dec2Text(out) + " less received back " +
                       Dec2Text(in));
    // What left with the invoice came off its issue vouchers, and a
    // compensation takes it back off both.
    if (left[key] > out)
      faults.push_back(key + ": ST_QTY " + Dec2Text(left[key]) + " above issued " + Dec2Text(out));
    // Goods cannot come back more often than they left.
    if (net.Sign() < 0)
      faults.push_back(key + ": issued " + Dec2Text(out) + " less received back " + Dec2Text(in) + " below 0");
    if (net > sold_net)
      faults.push_back(key + ": issued " + Dec2Text(out) + " less received back " + Dec2Text(in) + " above sold " +
                       Dec2Text(sums.first) + " less returned " + Dec2Text(of(returned, key)));
  }
  // The loop above starts from invoice lines, so a movement whose key has none would go unseen
  // without this pass. The map's address picks the wording.
  for (const auto* side : {&issued, &back, &returned})
    for (const auto& [key, qty] : *side)
      if (lines.count(key) == 0)
        faults.push_back(key + ": " + (side == &issued ? "issued " : side == &back ? "received back " : "returned ") +
                         Dec2Text(qty) + " for no invoice line");
  return faults;
}

// Compares quantities per store and item first, then the links between orders and reservation
// vouchers. Quantities alone are not enough: a reservation left by a closed order could stand in
// for one that an open order lacks, and the sums would still agree.
std::vector<std::string> Ledger_Oracle::Reservation_Faults() const {
  std::vector<std::string> faults;
  std::map<std::string, Decimal> reserved, ordered;
  for (const auto& row : rows_("SELECT STORE_ID, ITEM_ID, QTY FROM " + t("ST_TRANS_DETAILS_TBL") +
                               " WHERE TRANS_TYPE = 'ST_RS_RSO_O'"))
    add(reserved[row[0] + "|" + row[1]], Oracle_Dec(row[2]), faults, row[1]);
  // The store comes from the order's header and the quantity from its lines; CLOSEDFLAG '0' is
  // what counts as open throughout this check.
  for (const auto& row : rows_("SELECT H.STORE_ID, T.ITEM_ID, T.QTY_REQ FROM " + t("SA_SALES_ORDER_HEADER_TBL") + " H JOIN " +
                               t("SA_SALES_ORDER_TRANS_TBL") + " T ON T.DOC_ID = H.DOC_ID WHERE H.CLOSEDFLAG = '0'"))
    add(ordered[row[0] + "|" + row[1]], Oracle_Dec(row[2]), faults, row[1]);
  // Keys from both sides are joined so that one-sided entries are compared too: 5 reserved with no
  // open order is held against 0 and reported.
  std::set<std::string> keys;
  for (const auto* side : {&reserved, &ordered})
    for (const auto& entry : *side) keys.insert(entry.first);
  for (const std::string& key : keys)
    if (reserved[key] != ordered[key])
      faults.push_back(key + ": reserved " + Dec2Text(reserved[key]) + ", open orders " + Dec2Text(ordered[key]));
  for (const auto& row : rows_("SELECT DOC_ID, QUOT_ID FROM " + t("SA_SALES_ORDER_HEADER_TBL") +
                               " WHERE CLOSEDFLAG <> '0' AND QUOT_ID IS NOT NULL AND QUOT_ID <> ''"))
    faults.push_back("closed order " + row[0] + " names reservation " + row[1]);
  // An order and its reservation are tied by QUOT_ID holding the voucher's VOU_ID, and only an
  // open order counts as the owner.
  for (const auto& row : rows_("SELECT V.VOU_ID FROM " + t("ST_TRANS_HEADERS_TBL") +
                               " V WHERE V.TRANS_TYPE = 'ST_RS_RSO_O' AND NOT EXISTS (SELECT 1 FROM " +
                               t("SA_SALES_ORDER_HEADER_TBL") + " H WHERE H.CLOSEDFLAG = '0' AND H.QUOT_ID = V.VOU_ID)"))
    faults.push_back("reservation " + row[0] + " of no open order");
  return faults;
}

std::string Ledger_Oracle::Written() const {
  // COUNT(*) gives one row even for an empty table, so the first cell is there to read. Equal
  // texts before and after a step mean that these three row counts did not change, not that the
  // rows themselves are the same.
  auto count = [&](const char* table) { return rows_("SELECT COUNT(*) FROM " + t(table))[0][0]; };
  return count("JVR_HEADER_TBL") + "/" + count("TRANSACTION_TBL") + "/" + count("DS_SHIPMENT_POST_TBL");
}

}  // namespace vdo::testing_ledger

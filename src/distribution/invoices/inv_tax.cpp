// An invoice's tax rule and its tax record.
#include "distribution/invoices/inv_tax.h"

#include <string>

#include "core/lines.h"
#include "core/number.h"
#include "core/text.h"
#include "core/status.h"
#include "data/record_save.h"
#include "data/statements.h"
#include "distribution/core/sa_params.h"
#include "distribution/network/batch_insert.h"
#include "modules/detail_class.h"

namespace vdo {
namespace {

// Splits tax-inclusive line totals into a net amount and two taxes, and stores the result per line
// and per invoice. Single records and whole tables both pass through Split_Item_Tax and so follow
// one rule, but only the single record can carry a discount. Save_Inv_Tax runs the full path: old
// rows deleted, the caller's table recalculated in place, its columns summed into the header, then
// header and lines written. The table needs the columns of Init_Inv_Tax_Table, with the inclusive
// total, quantity and percentages filled in beforehand. The first failing status ends the work.
const Decimal kHundred = Decimal::Of_Int(100);

// The number column as a decimal; false when it cannot be held.
bool col_dec(const O_Data_Table& table, const char* col, int row, Decimal& out) {
  return Num2Dec(table.Column(col)->Get_asNum(row), out) == 0;
}

// A × 100 / (100 + percent) at six decimals.
int before_tax(Decimal amount, Decimal percent, Decimal& out) {
  Decimal scaled, divisor;
  // Multiplied before dividing, so the six-decimal rounding falls on the result and not on a ratio
  // that is scaled up afterwards. 114 at 14 percent gives 11400 / 114 = 100.
  if (int rc = Dec_Mul(amount, kHundred, 6, scaled); rc != 0) return rc;
  if (int rc = Dec_Add(kHundred, percent, divisor); rc != 0) return rc;
  if (divisor.Is_Zero()) {  // a percentage of -100 taxes nothing away
    out = Decimal();
    return 0;
  }
  return Dec_Div(scaled, divisor, 6, out);
}

}  // namespace

// Adds tax on top of a net amount: 250 at 14 percent is 3500 / 100 = 35. The result keeps six
// decimals; rounding to money is left to the caller. Split_Item_Tax also uses it to work out a
// discount.
int Calc_Inv_Add_Tax(Decimal taxable, Decimal percent, Decimal& tax) {
  Decimal product;
  if (int rc = Dec_Mul(taxable, percent, 6, product); rc != 0) return rc;
  return Dec_Div(product, kHundred, 6, tax);
}

int Split_Item_Tax(Decimal total_after, Decimal qty, Decimal percent_1, Decimal percent_2, Decimal disc_ratio,
                   T_Item_Tax& out) {
  // Worked on a local copy, so `out` is unchanged when a step fails.
  T_Item_Tax t;
  t.total_after = total_after;
  // A zero or negative ratio leaves the total as it is. 200 with a ratio of 10 becomes 180, and
  // the taxes are then taken out of the 180.
  if (disc_ratio > Decimal()) {
    Decimal off;
    if (int rc = Calc_Inv_Add_Tax(total_after, disc_ratio, off); rc != 0) return rc;
    if (int rc = Dec_Sub(total_after, off, t.total_after); rc != 0) return rc;
  }
  Decimal e, f, diff, rest;
  // The second tax is charged on the net plus the first tax, so it has to come off first. 125.40
  // with 10 and 14 percent: 125.40 without the 14 is 110, and 110 without the 10 is 100, leaving
  // taxes of 10 and 15.40.
  if (int rc = before_tax(t.total_after, percent_2, e); rc != 0) return rc;
  if (int rc = before_tax(e, percent_1, f); rc != 0) return rc;
  if (int rc = Dec_Sub(e, f, diff); rc != 0) return rc;
  t.tax_1 = Dec_Round(diff, 2);
  t.total_before = Dec_Round(f, 2);
  // The second tax is what remains after the rounded net and first tax, so the parts add up to a
  // two-decimal total. 100 with 5 and 14 percent gives 83.54 + 4.18 + 12.28 = 100.
  if (int rc = Dec_Sub(t.total_after, t.total_before, rest); rc != 0) return rc;
  if (int rc = Dec_Sub(rest, t.tax_1, rest); rc != 0) return rc;
  t.tax_2 = Dec_Round(rest, 2);
  // A zero quantity skips the division. The unit price is rounded by itself and need not multiply
  // back: 83.54 / 3 gives 27.85, and three times that is 83.55.
  if (!qty.Is_Zero())
    if (int rc = Dec_Div(t.total_before, qty, 2, t.unit_before); rc != 0) return rc;
  out = t;
  return 0;
}

int Calc_Item_Tax(long double disc_ratio, O_Flds& flds) {
  Decimal a, q, p1, p2, d;
  // All inputs are converted before any field is written, so a bad number leaves the record
  // unchanged.
  if (Num2Dec(flds.Name_AsNum("NET_TOTAL_AFTER_TAX"), a) != 0 || Num2Dec(flds.Name_AsNum("QTY"), q) != 0 ||
      Num2Dec(flds.Name_AsNum("TAX_1_PERCENT"), p1) != 0 || Num2Dec(flds.Name_AsNum("TAX_2_PERCENT"), p2) != 0 ||
      Num2Dec(disc_ratio, d) != 0)
    return kErr_Invalid_Data;
  T_Item_Tax t;
  if (int rc = Split_Item_Tax(a, q, p1, p2, d, t); rc != 0) return rc;
  flds.put_num("TAX_1_AMOUNT", Dec2Num(t.tax_1));
  flds.put_num("TAX_2_AMOUNT", Dec2Num(t.tax_2));
  flds.put_num("UNIT_PRICE_BEFORE_TAX", Dec2Num(t.unit_before));
  flds.put_num("NET_TOTAL_BEFORE_TAX", Dec2Num(t.total_before));
  // The discounted total replaces the one that was read. A second call with the same ratio would
  // discount again: 200, 180, then 162.
  flds.put_num("NET_TOTAL_AFTER_TAX", Dec2Num(t.total_after));
  return 0;
}

void Init_Inv_Tax_Table(O_Data_Table& table) {
  table.Clear();
  for (const char* col : {"DOC_TYPE", "DOC_ID", "ITEM_ID", "STORE_ID", "GIFT_TYPE", "SL_LOC_ID"})
    table.Add_text_Column(col);
  table.Add_date_Column("DOC_DATE");
  // UNIT_PRICE_AFTER_TAX is the caller's to fill; the calculations here neither read nor change
  // it.
  for (const char* col : {"TAX_1_PERCENT", "TAX_2_PERCENT", "TAX_1_AMOUNT", "TAX_2_AMOUNT", "QTY", "VOU_SIGN",
                          "UNIT_PRICE_BEFORE_TAX", "UNIT_PRICE_AFTER_TAX", "NET_TOTAL_BEFORE_TAX",
                          "NET_TOTAL_AFTER_TAX"})
    table.Add_num_Column(col);
}

int Calc_Inv_Tax_Rows(O_Data_Table& table) {
  for (int row = 0; row < table.Rows_Count(); ++row) {
    Decimal a, q, p1, p2;
    if (!col_dec(table, "NET_TOTAL_AFTER_TAX", row, a) || !col_dec(table, "QTY", row, q) ||
        !col_dec(table, "TAX_1_PERCENT", row, p1) || !col_dec(table, "TAX_2_PERCENT", row, p2))
      return kErr_Invalid_Data;
    T_Item_Tax t;
    // The discount is zero, so the rows must already hold discounted totals. It also means a
    // repeated calculation gives the same figures. A failure leaves the rows before it already
    // updated.
    if (int rc = Split_Item_Tax(a, q, p1, p2, Decimal(), t); rc != 0) return rc;
    table.Column("TAX_1_AMOUNT")->Set_asNum(row, Dec2Num(t.tax_1));
    table.Column("TAX_2_AMOUNT")->Set_asNum(row, Dec2Num(t.tax_2));
    table.Column("UNIT_PRICE_BEFORE_TAX")->Set_asNum(row, Dec2Num(t.unit_before));
    table.Column("NET_TOTAL_BEFORE_TAX")->Set_asNum(row, Dec2Num(t.total_before));
    table.Column("NET_TOTAL_AFTER_TAX")->Set_asNum(row, Dec2Num(t.total_after));
  }
  return 0;
}

int Save_Inv_Tax_Details(const std::string& session_id, const O_Data_Table& table) {
  // Many rows a statement: an invoice of a hundred lines is not a hundred
  // round trips to a database server.
  O_Batch_Insert rows(session_id, "SA", "DS_INV_DETAIL_ITEM_TAX_TBL");
  for (int row = 0; row < table.Rows_Count(); ++row) {
    O_Flds rec;
    rec.Add_Text_Fld("DOC_TYPE", table.Column("DOC_TYPE")->Get_asText(row));
    rec.Add_Text_Fld("DOC_ID", table.Column("DOC_ID")->Get_asText(row));
    // The counter is the row's position from 1, so the table's order decides how the stored lines
    // are numbered.
    rec.Add_Text_Fld("COUNTER", Int2Text4(row + 1));
    rec.Add_Text_Fld("ITEM_ID", table.Column("ITEM_ID")->Get_asText(row));
    rec.Add_Text_Fld("STORE_ID", table.Column("STORE_ID")->Get_asText(row));
    rec.Add_Text_Fld("GIFT_TYPE", table.Column("GIFT_TYPE")->Get_asText(row));
    rec.Add_Date_Fld("DOC_DATE", table.Column("DOC_DATE")->Get_asDate(row));
    // The table's SL_LOC_ID is stored under the name BRANCH_ID.
    rec.Add_Text_Fld("BRANCH_ID", table.Column("SL_LOC_ID")->Get_asText(row));
    for (const char* col : {"TAX_1_PERCENT", "TAX_2_PERCENT", "TAX_1_AMOUNT", "TAX_2_AMOUNT", "VOU_SIGN", "QTY",
                            "UNIT_PRICE_BEFORE_TAX", "UNIT_PRICE_AFTER_TAX", "NET_TOTAL_BEFORE_TAX",
                            "NET_TOTAL_AFTER_TAX"})
      rec.Add_Num_Fld(col, table.Column(col)->Get_asNum(row));
    if (int rc = rows.Add(rec); rc != 0) return rc;
  }
  // Sends the rows still held in the batch; without it the last ones would not be written.
  return rows.Flush();
}

int Delete_Inv_Tax(const std::string& session_id, const std::string& inv_type, const std::string& doc_id) {
  // The same invoice type is keyed as DOC_TYPE in the lines and as FLAG_TYPE in the header, hence
  // two key sets.
  O_Flds lines;
  lines.Add_Text_Fld("DOC_TYPE", inv_type);
  lines.Add_Text_Fld("DOC_ID", doc_id);
  if (int rc = Delete_Table_Recs(session_id, "DS_INV_DETAIL_ITEM_TAX_TBL", &lines, ""); rc != 0) return rc;
  O_Flds header;
  header.Add_Text_Fld("FLAG_TYPE", inv_type);
  header.Add_Text_Fld("DOC_ID", doc_id);
  return Delete_Table_Recs(session_id, "DS_INV_HEADER_TAX_TBL", &header, "");
}

int Save_Inv_Tax(const std::string& session_id, O_Flds& header, O_Data_Table& table) {
  const std::string inv_type = header.Name_AsText("FLAG_TYPE");
  const std::string doc_id = header.Name_AsText("DOC_ID");
  // The index on the tax lines is not unique, so saving an invoice again without this delete would
  // add a second set of lines.
  if (int rc = Delete_Inv_Tax(session_id, inv_type, doc_id); rc != 0) return rc;
  if (int rc = Calc_Inv_Tax_Rows(table); rc != 0) return rc;
  Dec_Sum tax_1, tax_2, before, after;
  for (int row = 0; row < table.Rows_Count(); ++row) {
    // The sums take the rounded line figures, so the header agrees with its lines: three lines of
    // 83.54 give 250.62, where splitting 300 at once would give 250.63.
    tax_1.Add_Num(table.Column("TAX_1_AMOUNT")->Get_asNum(row));
    tax_2.Add_Num(table.Column("TAX_2_AMOUNT")->Get_asNum(row));
    before.Add_Num(table.Column("NET_TOTAL_BEFORE_TAX")->Get_asNum(row));
    after.Add_Num(table.Column("NET_TOTAL_AFTER_TAX")->Get_asNum(row));
  }
  for (const Dec_Sum* sum : {&tax_1, &tax_2, &before, &after})
    if (sum->Status() != 0) return sum->Status();
  // The totals also go into the caller's header, which keeps them after the call.
  header.put_num("TAX_1_AMOUNT", Dec2Num(tax_1.Total()));
  header.put_num("TAX_2_AMOUNT", Dec2Num(tax_2.Total()));
  header.put_num("INV_NET_BEFORE_TAX", Dec2Num(before.Total()));
  header.put_num("INV_NET_AFTER_TAX", Dec2Num(after.Total()));
  O_Flds keys;
  keys.Add_Text_Fld("FLAG_TYPE", inv_type);
  keys.Add_Text_Fld("DOC_ID", doc_id);
  O_Flds data;
  data.Add_Flds(header);
  // The key fields are passed separately in `keys`, so they are taken out of the copy; the
  // caller's header keeps them.
  data.Delete_Fld_By_name("FLAG_TYPE");
  data.Delete_Fld_By_name("DOC_ID");
  if (int rc = Save_Table_Rec_Where(session_id, "SA", "DS_INV_HEADER_TAX_TBL", &keys, data, ""); rc != 0) return rc;
  return Save_Inv_Tax_Details(session_id, table);
}

}  // namespace vdo

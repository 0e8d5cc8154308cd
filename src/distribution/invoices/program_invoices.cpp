// Program reservation invoices (see program_invoices.h).
#include "distribution/invoices/program_invoices.h"

#include <memory>
#include <set>
#include <utility>

#include "core/codec.h"
#include "core/data_table.h"
#include "core/sql_text.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query_tables.h"
#include "distribution/invoices/inv_voucher.h"
#include "modules/detail_class.h"

namespace vdo {
namespace {

// The seam is a function-local static, built on first use, so it can be set at any time before a
// run. An empty function means no seam is installed.
std::function<int(int)>& save_seam() {
  static std::function<int(int)> seam;
  return seam;
}

}  // namespace

void Set_Program_Invoice_Save_Seam(std::function<int(int)> seam) { save_seam() = std::move(seam); }

int Load_Program_Item_List(const std::string& session_id, TStringList& items) {
  // The list is emptied before the read, so a failed read leaves it empty instead of holding the
  // items of an earlier call.
  items.clear();
  O_Data_Table table;
  const int rc = Load_Sql2Data_Table(session_id,
                                     {"Select B.ITEM_ID", "FROM &DS_PROGRAM_OFFER_TBL A", ",&DS_PROGRAM_OFFER_ITEM_TBL B",
                                      "where A.DS_PROGRAM_OFFER= B.DS_PROGRAM_OFFER", "And A.HELD =\"0\"",
                                      "Order By B.ITEM_ID"},
                                     table);
  if (rc != 0) return rc;
  for (int row = 0; row < table.Rows_Count(); ++row) items.push_back(table.Get_Cell_AsText("ITEM_ID", row));
  return 0;
}

std::string Program_Items_Filter(const TStringList& items, const std::string& field) {
  // The XXXX term comes first so that each item can simply append an OR term. The items "A1 ",
  // "A1" and "" with field ITEM_ID give ((ITEM_ID="XXXX")OR(ITEM_ID="A1")): codes are trimmed
  // before blanks and duplicates are dropped.
  std::string where = "(" + field + "=" + Sql_Literal("XXXX") + ")";
  std::set<std::string> seen;
  for (const std::string& item : items) {
    const std::string code = Trim_Text(item);
    if (code.empty() || !seen.insert(code).second) continue;
    where += "OR(" + field + "=" + Sql_Literal(code) + ")";
  }
  // The outer parentheses keep the OR terms together when the caller joins the condition to others
  // with AND.
  return "(" + where + ")";
}

int Make_Program_Invoices(const Program_Invoice_Run& run, std::vector<std::string>& doc_ids) {
  // Sized before any check, so entry d belongs to distributor d on every return, including the
  // refusals below.
  doc_ids.assign(run.distributors.size(), std::string());
  // These are pointers into run.items, valid because the run is not changed during the call; the
  // filtering is done once for all distributors.
  std::vector<const Program_Item_Qty*> lines;
  for (const Program_Item_Qty& item : run.items)
    if (!Trim_Text(item.item_id).empty() && item.qty > Decimal()) lines.push_back(&item);
  bool any_distr = false;
  for (const std::string& distr : run.distributors) any_distr = any_distr || !Trim_Text(distr).empty();
  // Nothing to reserve, or no one to reserve it for.
  if (run.items.empty() || !any_distr) return kErr_Grid_Empty;

  std::string error;
  std::unique_ptr<TC_DS_ABS_INV> invoice = Create_DS_ABS_INV(run.session_id, "SA", run.inv_type, error);
  if (!invoice) return kErr_Cannot_Open;
  invoice->Params = run.params;
  invoice->calc_tax_with_save = false;
  int number = 0;
  for (std::size_t d = 0; d < run.distributors.size(); ++d) {
    const std::string distr = Trim_Text(run.distributors[d]);
    if (distr.empty()) continue;
    // The voucher is shared by the whole run, so each pass resets it and sets the header again;
    // values of the previous distributor must not carry over.
    invoice->Init_Data();
    invoice->Set_Inv_Type(run.inv_type);
    invoice->set_prop_astext("DISTR_ID", distr);
    invoice->set_prop_astext("DISTR_REQUESTER", distr);
    invoice->set_prop_astext("LOC_ID", run.loc_id);
    invoice->Get_Prop("Doc_Date")->SetAsDate(run.doc_date);
    invoice->Get_Prop("OFFER_CALC_DATE")->SetAsDate(run.doc_date);
    invoice->set_prop_astext("STORE_ID", "");
    invoice->set_prop_astext("AREMARKS", Utf8_To_Cp1256("فاتورة حجز برامج"));
    invoice->set_prop_astext("LREMARKS", "Program Reserve inv.");
    invoice->set_prop_astext("SHIFT_ID", run.shift_id);
    invoice->set_prop_astext("BRANCH_ID", run.branch_id);
    O_Abs_Detail_Class& items = invoice->Items();
    items.Init_Data();
    for (const Program_Item_Qty* line : lines) {
      // Add_Empty_Row is used as returning the new row count, hence the minus one for the row's
      // index.
      const int row = items.Add_Empty_Row() - 1;
      items.Get_Col("ITEM_ID")->Set_AsText(row, Trim_Text(line->item_id));
      items.Get_Col("GIFT_TYPE")->Set_AsText(row, std::to_string(kProgram_Reserve_Gift_Type));
      items.Get_Col("Qty")->Set_AsNum(row, Dec2Num(line->qty));
      items.Get_Col("ST_QTY")->Set_AsNum(row, 0);
      items.Get_Col("P_UNITS_COL")->Set_AsNum(row, 1);
      for (const char* zero : {"Unit_Price", "ITEM_BP", "ITEM_BV", "Total_Price", "Net_Price"})
        items.Get_Col(zero)->Set_AsNum(row, 0);
    }
    for (const char* zero : {"NET_VAL", "TOTAL_VAL", "TOTAL_BP", "TOTAL_BV", "INV_ADD_TAX", "INV_NET_AFTER_TAX"})
      invoice->Get_Prop(zero)->SetAsNum(0);
    // Counts only the distributors not skipped: with D1, blank, D2 the seam sees D2 as number 2,
    // while its document id goes to entry 2, the third one.
    ++number;
    // A non-zero answer of the seam takes the place of the save, so Save2Disk is not called for
    // that invoice.
    int rc = save_seam() ? save_seam()(number) : 0;
    if (rc == 0) rc = invoice->Save2Disk();
    // Entries already filled keep their document ids; this distributor's entry and the later ones
    // stay empty.
    if (rc != 0) return rc;
    doc_ids[d] = invoice->get_prop_astext("Doc_Id");
  }
  return 0;
}

}  // namespace vdo

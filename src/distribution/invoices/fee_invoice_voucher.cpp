// The membership-fee invoice over the sales invoice voucher.
#include "distribution/invoices/fee_invoice_voucher.h"

#include <memory>
#include <string>

#include "core/codec.h"
#include "core/decimal.h"
#include "core/status.h"
#include "distribution/invoices/inv_voucher.h"
#include "distribution/invoices/offer_bp.h"
#include "distribution/invoices/offer_item.h"
#include "distribution/invoices/offer_slice.h"
#include "distribution/invoices/program_offer.h"
#include "modules/detail_class.h"

namespace vdo {

int Voucher_Fee_Invoice_Service::Save_Fee_Invoice(const T_Fee_Invoice_Request& request, std::string& inv_type,
                                                  std::string& doc_id) {
  // Both results are emptied first and filled only after the save has succeeded, so a caller never
  // finds a type or number left over from a failed attempt.
  inv_type.clear();
  doc_id.clear();
  Decimal after;
  // The sum is worked out before the invoice object exists, so amounts that cannot be added end
  // the call with nothing created.
  if (int rc = Dec_Add(request.reg_fees, request.reg_fees_tax, after); rc != 0) return rc;
  const std::string type = request.credit ? "CR" : "CA";
  std::string error;
  std::unique_ptr<TC_DS_ABS_INV> invoice = Create_DS_ABS_INV(request.session_id, request.module_id, type, error);
  if (!invoice) return kErr_Cannot_Open;
  invoice->Params = Params;
  invoice->calc_tax_with_save = false;  // the fee's tax is given
  if (request.credit) invoice->set_prop_astext("DS_SHIPMENT", request.ds_shipment);
  invoice->set_prop_astext("DISTR_ID", request.distr_id);
  invoice->set_prop_astext("DISTR_REQUESTER", request.distr_id);
  invoice->set_prop_astext("LOC_ID", request.service_center);
  invoice->Get_Prop("Doc_Date")->SetAsDate(request.join_date);
  invoice->Get_Prop("OFFER_CALC_DATE")->SetAsDate(request.join_date);
  invoice->set_prop_astext("AREMARKS", Utf8_To_Cp1256("فاتورة إشتراك موزع"));
  invoice->set_prop_astext("LREMARKS", "Distr. Fees Invoice");
  invoice->set_prop_astext("STORE_ID", request.store_id);

  // The grid and the properties take plain numbers, so the fee is converted once and the same
  // value goes to the line and the totals.
  const long double fees = Dec2Num(request.reg_fees);
  O_Abs_Detail_Class& items = invoice->Items();
  // The fee goes into the last row when the new invoice already has one, otherwise into a row
  // added here. Add_Empty_Row answers a 1-based number, so 1 is taken off to get the index: in an
  // empty grid the fee lands in row 0.
  const int row = items.Rows_Count() > 0 ? items.Rows_Count() - 1 : items.Add_Empty_Row() - 1;
  items.Get_Col("ITEM_ID")->Set_AsText(row, request.fee_item);
  items.Get_Col("Qty")->Set_AsNum(row, 1);
  items.Get_Col("ST_QTY")->Set_AsNum(row, 1);
  items.Get_Col("P_UNITS_COL")->Set_AsNum(row, 1);
  items.Get_Col("Unit_Price")->Set_AsNum(row, fees);
  items.Get_Col("Total_Price")->Set_AsNum(row, fees);
  items.Get_Col("Net_Price")->Set_AsNum(row, fees);
  items.Get_Col("ITEM_BP")->Set_AsNum(row, 0);
  items.Get_Col("ITEM_BV")->Set_AsNum(row, 0);

  // The totals are set by hand to agree with the single line above. A fee of 100 with a tax of 15
  // gives TOTAL_VAL and NET_VAL 100, INV_ADD_TAX 15 and INV_NET_AFTER_TAX 115.
  invoice->Get_Prop("TOTAL_VAL")->SetAsNum(fees);
  invoice->Get_Prop("NET_VAL")->SetAsNum(fees);
  invoice->Get_Prop("TOTAL_BP")->SetAsNum(0);
  invoice->Get_Prop("TOTAL_BV")->SetAsNum(0);
  invoice->Get_Prop("INV_ADD_TAX")->SetAsNum(Dec2Num(request.reg_fees_tax));
  invoice->Get_Prop("INV_NET_AFTER_TAX")->SetAsNum(Dec2Num(after));
  if (int rc = invoice->Save2Disk(); rc != 0) return rc;
  inv_type = type;
  // The document number is read back from the invoice only after the save, and the caller gets it
  // together with the type.
  doc_id = invoice->get_prop_astext("Doc_Id");
  return 0;
}

void Register_Invoice_Services() {
  Register_DS_ABS_INV_Class();
  Register_DS_OFFER_BP_Class();
  Register_DS_OFFER_FOR_ITEM_Class();
  Register_DS_OFFER_SLICE_Class();
  Register_DS_PROGRAM_OFFER_Class();
  // Static because the service is registered by its address, which must stay valid after this
  // function returns. A second call registers the same instance again.
  static Voucher_Fee_Invoice_Service service;
  Register_Fee_Invoice_Service(&service);
}

}  // namespace vdo

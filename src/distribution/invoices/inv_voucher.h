// The distributor sales invoice voucher `TC_DS_ABS_INV`: one cash invoice
// ("CA"), credit invoice ("CR"), or the return of either ("RC", "RD"),
// header in AR_INV_TBL, lines ("Invoice_Items_Details") in
// SA_INVOICES_ITEMS_TBL. Its layout is its definition, tc_ds_abs_inv.json
// (component `C_DS_ABS_INV`): every header and line property with its
// column and dictionary.
//
// Type | numbering dictionary | VOU_SIGN | credit (in a shipment) | return
//  CA  | AR_CASH_INV          |   +1     | no                     | no
//  CR  | AR_CREDIT_INV        |   +1     | yes                    | no
//  RC  | AR_RET_CASH          |   -1     | no                     | yes
//  RD  | AR_RET_CREDIT        |   -1     | yes                    | yes
//
// A save (modules/master_class.h: before save, header, lines, after save,
// all in the caller's transaction):
//   before save  `Doc_Id` identifies again; 20056 without a numbering
//                dictionary that uses the system prefix; 20054 without
//                distributor; module "SA", USER_ID, Period_No (three
//                digits); VOU_SIGN; `Normalize_Rows`; `Calc_Non_Stock_Total`;
//                OFFER_CALC_DATE defaults to Doc_Date; `Calc_Tax`.
//   header       numbered under the table's numbering turn when new: a
//                number another station stored first is refused by the
//                unique (FLAG_TYPE, DOC_ID) index and numbered again.
//   after save   `Check_Detail_Total` (the lines' NET_TOTAL against
//                TOTAL_VAL, exact on decimals: 20032); `Check_ICode_Prefix`
//                of the number (20056, 20057); the tax rows
//                (`Generate_Inv_Tax`), whose failure fails the save.
// A refused step shows its message in the voucher's language, keeps the
// number in `Last_Error` and makes the save answer -1054, so the caller's
// transaction rolls back: nothing of the invoice, its lines or its tax
// rows stays.
// A delete removes the header and lines, then the tax rows and the stock
// voucher made for the invoice; a failure of either fails the delete.
//
// Money is summed and compared in decimals (core/decimal.h); an amount the
// decimal cannot hold refuses the save with kErr_Invalid_Data.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/decimal.h"
#include "core/field_list.h"
#include "core/types.h"
#include "distribution/core/item_queries.h"
#include "modules/voucher_class.h"

namespace vdo {

class O_Abs_Detail_Class;
class TC_SA_Params;

enum T_SL_VOUCHER_STATUS { vsTOTAL_DELIVERY = 0, vsPARTIAL_DELIVERY = 1, vsNO_DELIVERY = 2 };

// Message numbers of the invoice checks.
inline constexpr int kErr_Inv_No_Distr = 20054;

class TC_DS_ABS_INV : public TVoucher_Class {
 public:
  const char* Class_Name() const override { return "TC_DS_ABS_INV"; }
  T_Definition_Source Stored_Definition() const override;
  const O_Class_Handlers& Handlers() const override;

  // The voucher's creation with the module; then `calc_tax_with_save` true
  // and `Doc_Id` the identifying property.
  int Create(const std::string& M_ID, std::string& error) override;
  using TVoucher_Class::Create;

  // "CR", "CA", "RC", "RD" give `Doc_Id` its numbering dictionary, reloaded
  // from the company's dictionaries (a company without one gets the
  // default entry, `Add_Invoice_Type_Dicts`); any other text leaves the
  // dictionary as it was. The type goes into FLAG_TYPE either way.
  void Set_Inv_Type(const std::string& Inv_Type);
  // Always total delivery.
  T_SL_VOUCHER_STATUS SL_VOUCHER_STATUS() const { return vsTOTAL_DELIVERY; }
  // Deletes the stock voucher made for the invoice (`Delete_Inv_Stock_Vouchers`):
  // 0 also when there is none, else the first failing status.
  int delete_stock_data();
  // The HELD property.
  O_Abs_Property* Hold() const;

  // ---- Handlers (bound by name from the definition)
  void C_ABS_INVBefore_Save(T_Logic& ok);
  void C_DS_ABS_INVAfter_Save(T_Logic& ok);
  void C_DS_ABS_INVAfter_Delete(T_Logic& ok);
  // DOC_TYPE (the type) and DOC_ID: the key of the lines.
  void Invoice_Items_DetailsKeyFldsEvent(O_Flds& Flds);

  // ---- Steps of the before-save, public for the screens that share them
  // DLV_QTY := ST_QTY while the invoice is new; PACK_UNITS 0 -> 1; a blank
  // GIFT_TYPE -> "0".
  void Normalize_Rows();
  // NON_STOCK_TOTAL := the sum of NET_TOTAL over the lines whose item has
  // ITEM_TYPE 1 in ST_ITEM_TBL. 0 or the read's status / kErr_Invalid_Data.
  int Calc_Non_Stock_Total();
  // With `calc_tax_with_save`, INV_ADD_TAX := `Calc_Inv_Add_Tax` (unrounded);
  // then INV_NET_AFTER_TAX := INV_ADD_TAX + NET_VAL. 0 or kErr_Invalid_Data.
  int Calc_Tax();
  // NET_VAL, or under DS_NON_STOCK_NO_TAX the lines whose ITEM_TYPE property
  // is not 1. 0 or kErr_Invalid_Data.
  int Taxable_Amount(Decimal& amount) const;
  // 0, the read's status, or 20032 when the stored lines' NET_TOTAL do not
  // add up to TOTAL_VAL exactly.
  int Check_Detail_Total();

  // The lines.
  O_Abs_Detail_Class& Items() const;
  // The parameters read: `Params`, or the process-wide `Get_SA_Params()`.
  const TC_SA_Params& SA_Params() const;

  bool calc_tax_with_save = true;
  const TC_SA_Params* Params = nullptr;  // not owned; null: the process-wide object
  int Last_Error = 0;                    // the message of the last refused step, 0 before
  std::string Inv_Dict_Id;               // the numbering dictionary of the type

 private:
  // Shows the message and keeps it; "0" into ok.
  void refuse(int number, T_Logic& ok);
};

// The tax record of a voucher when DS_GENERATE_TAX_INV is set (else 0 and
// nothing written): clears its calc_tax_with_save; one work row per line
// whose GIFT_TYPE is not 8, percentages from the item's PRFT_RATIO and
// ROUND_TO in ST_ITEM_TBL (0 without the item); `Save_Inv_Tax`.
int Generate_Inv_Tax(TC_DS_ABS_INV& voucher);
// The invoice's tax record from its header values and lines (the voucher's
// and the invoice screen's one way of writing it): lines of GIFT_TYPE 8 are
// left out; `Save_Inv_Tax`.
struct Inv_Tax_Line {
  std::string item_id, gift_type;
  long double qty = 0, net_price = 0, total_price = 0;
};
struct Inv_Tax_Source {
  std::string inv_type, doc_id, doc_date, distr_id, store_id, loc_id;
  long double net_val = 0, sign = 1;
  std::vector<Inv_Tax_Line> lines;
};
int Write_Inv_Tax(const std::string& session_id, const Inv_Tax_Source& source);

// Registers the class under "TC_DS_ABS_INV".
void Register_DS_ABS_INV_Class();
// A new voucher of the session and module, typed; null (with the reason)
// when the definition fails.
std::unique_ptr<TC_DS_ABS_INV> Create_DS_ABS_INV(const std::string& session_id, const std::string& module_id,
                                                 const std::string& inv_type, std::string& error);

// The numbering dictionary of a type ("" for an unknown type).
std::string Inv_Type_Dict(const std::string& inv_type);
// +1 for "CA", "CR" and any unknown type, -1 for "RC" and "RD".
int Inv_Vou_Sign(const std::string& inv_type);
// Adds to the session's company the numbering dictionaries of the four
// types that it does not have: continuous numbering on AR_INV_TBL keyed by
// FLAG_TYPE (the type as init value) and DOC_ID, ten zero-padded digits
// after the station's branch prefix as system prefix.
void Add_Invoice_Type_Dicts(const std::string& session_id);
// The same for one receivables document type and its dictionary (the
// payment receipt "PR" with "AR_PAYMENT_RECEIPT"); nothing when the
// company has the dictionary already or `dict_id` is empty.
void Add_AR_Doc_Dict(const std::string& session_id, const std::string& type, const std::string& dict_id);

}  // namespace vdo

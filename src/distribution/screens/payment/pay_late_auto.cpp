// The automatic payment of outstanding bonuses (see pay_late_auto.h).
#include "distribution/screens/payment/pay_late_auto.h"

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/decimal.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "distribution/core/ds_globals.h"
#include "distribution/network/pay_late_voucher.h"
#include "distribution/network/pay_reads.h"
#include "distribution/network/pay_voucher.h"
#include "distribution/network/row_stream.h"
#include "forms/engine/data_form.h"
#include "grids/grid/table_grid.h"

namespace vdo {
namespace {

// Silent for a scope, whatever way it is left.
class silent_run {
 public:
  // Construction and destruction pair the two calls, so an early return or an exception also ends
  // the silence. Copying is deleted because a copy would call Silent_Off a second time for one
  // Silent_On.
  silent_run() { Silent_On(); }
  ~silent_run() { Silent_Off(); }
  silent_run(const silent_run&) = delete;
  silent_run& operator=(const silent_run&) = delete;
};

}  // namespace

// Gathers one request from the arguments, the form's key control and the global payment settings,
// and lets Pay_Late_Bonuses fill the result. It returns 0 on every path, so callers learn whether
// something was paid from the number of result rows.
int Pay_Late_Bonuses_By_Form(O_Form& form, const std::string& shipment, const std::string& order_id,
                             const std::vector<std::string>& distrs, const std::string& ref_date,
                             const std::string& doc_date, const std::string& bonus_type, t_ds_from_what mode,
                             O_Data_Table& result) {
  // Shaped before the first return, so that a caller can count the rows even when no distributor
  // was given.
  Make_Late_Pay_Result(result);
  if (distrs.empty()) return 0;
  const silent_run silent;
  const std::string session = form.Getsession_id();
  // The calling screen's key: its dictionary's names and its value.
  std::string key_value, dict_aname, dict_lname;
  // Without a key control the key and both names stay empty, and the remarks then carry only their
  // fixed words.
  if (O_Control* key = form.Key_Control()) {
    key_value = Trim_Text(key->GetAsText());
    if (O_Dict* dict = Get_Dict_By_Id(session, key->GetDict_ID())) {
      dict_aname = dict->Obj_Name().AText();
      dict_lname = dict->Obj_Name().LText();
    }
  }
  T_Late_Pay_Request request;
  request.shipment = shipment;
  request.distr_ids = distrs;
  request.ref_date = ref_date;
  request.doc_date = doc_date;
  request.bonus_type = bonus_type;
  request.mode = mode;
  request.sl_loc_id = Pay_Voucher_Centre();
  // Order "1205" gives "ORDER 1205". Without an order, a dictionary named "Shipment" and key "77"
  // give "Shipment  77".
  request.id_card = !Is_Empty_Text(order_id) ? "ORDER " + Trim_Text(order_id) : dict_lname + "  " + key_value;
  request.remarks = Utf8_To_Cp1256("سداد من  ") + dict_aname + "  " + key_value;
  request.lremarks = "Payment from " + dict_lname + "  " + key_value;
  request.use_codes = Pay_Codes_Required();
  request.tax_returns = DS_Globals().Tax_Return_Switch == kLogicTrue;
  if (request.tax_returns) request.pay_type = "CASH";
  const std::string date = doc_date;
  // The voucher numbers are drawn through a callback because how many are needed comes out only
  // while the payment runs.
  Pay_Late_Bonuses(Current_Pay_Rules(), session, request,
                   [&](int count, std::vector<std::string>& numbers) {
                     return Next_Pay_Voucher_Numbers(session, date, count, numbers);
                   },
                   result);
  // A failure is not shown: it leaves no result row.
  return 0;
}

int Pay_Distr_Late_Bonus(O_Form& form, const std::string& shipment, const std::string& distr,
                         const std::string& ref_date, const std::string& doc_date, const std::string& bonus_type,
                         t_ds_from_what mode, O_Flds& fields) {
  O_Data_Table result;
  const int rc =
      Pay_Late_Bonuses_By_Form(form, shipment, "", {distr}, ref_date, doc_date, bonus_type, mode, result);
  // Without a result row the fields are left untouched, so the caller finds neither of the two
  // added.
  if (rc != 0 || result.Rows_Count() == 0) return rc;
  // The amounts are added as decimals and turned into a number once, at the end. A text that does
  // not parse adds nothing.
  Dec_Sum total;
  for (int row = 0; row < result.Rows_Count(); ++row) {
    Decimal amount;
    if (Text2Dec(result.Get_Cell_AsText("BONUS_AMOUNT", row), amount) == 0) total.Add(amount);
  }
  // This comes from the first row, while the amount covers all rows: 40 and 60 give 100.
  fields.Add_Text_Fld("DS_PAY_FOR_DISTR", result.Get_Cell_AsText("DS_PAY_FOR_DISTR", 0));
  fields.Add_Num_Fld("BONUS_AMOUNT", Dec2Num(total.Total()));
  return rc;
}

int Pay_Cash_Inv_Distr_Bonus(O_Form& form, const std::string& shipment, const std::string& distr,
                             const std::string& ref_date, const std::string& doc_date, O_Flds& fields) {
  return Pay_Distr_Late_Bonus(form, shipment, distr, ref_date, doc_date, "1", fw_from_inv, fields);
}

int Fill_Bonus_Deduct_Grid(O_Form& form, const std::string& shipment, const std::string& order_id,
                           const std::vector<std::string>& distrs, const std::string& ref_date,
                           const std::string& doc_date, const std::string& bonus_type, t_ds_from_what mode) {
  O_Data_Table result;
  const int rc = Pay_Late_Bonuses_By_Form(form, shipment, order_id, distrs, ref_date, doc_date, bonus_type, mode, result);
  if (rc != 0 || result.Rows_Count() == 0) return rc;
  auto* grid = dynamic_cast<O_Grid*>(form.Get_Control("DISTR_BONUS_DEDUCT_GRID"));
  if (grid == nullptr) grid = form.findChild<O_Grid*>("DISTR_BONUS_DEDUCT_GRID");
  // The payment has already run by now and the grid only shows it, so a form without the grid is
  // no error.
  if (grid == nullptr) return 0;
  // The silence inside Pay_Late_Bonuses_By_Form ended with its return, so the cell checks below
  // need a scope of their own.
  const silent_run silent;
  for (int t = 0; t < result.Rows_Count(); ++t) {
    const int row = grid->Add_Empty_Row();
    grid->Set_astext("DISTR_BONUS_DEDUCT_ID", row, result.Get_Cell_AsText("DISTR_ID", t));
    // A value set by code is checked by an explicit call: the distributor first, then the amount,
    // once the row also holds its DS_PAY_FOR_DISTR.
    grid->Valid_Cell("DISTR_BONUS_DEDUCT_ID", row);
    grid->Set_astext("DS_PAY_FOR_DISTR", row, result.Get_Cell_AsText("DS_PAY_FOR_DISTR", t));
    grid->Set_astext("DEDUCT_DESERV_COMM", row, result.Get_Cell_AsText("BONUS_AMOUNT", t));
    grid->Valid_Cell("DEDUCT_DESERV_COMM", row);
    grid->update();
  }
  return 0;
}

int Pay_Order_Distrs_Bonus(O_Form& form, const std::string& shipment, const std::string& order_id,
                           const std::string& ref_date, const std::string& doc_date) {
  std::vector<std::string> distrs;
  // The whole list is collected in S_SERIAL order before the payment starts, so one call covers
  // all distributors of the order.
  Pay_Each_Row(form.Getsession_id(),
               {"select A.DISTR_ID from &DS_ORDER_DISTR_TBL A", "where A.DOC_ID = :DOC_ID", "order by A.S_SERIAL"},
               {{"DOC_ID", Trim_Text(order_id)}},
               [&](const O_Stream_Row& q) { distrs.push_back(Trim_Text(q.Stored_Text("DISTR_ID"))); });
  // An order without distributor rows pays nothing and counts as success.
  if (distrs.empty()) return 0;
  return Fill_Bonus_Deduct_Grid(form, shipment, order_id, distrs, ref_date, doc_date, "", fw_from_shipment);
}

}  // namespace vdo

// The late bonus payment voucher `TT_DS_PAY_FOR_DISTR_BY_MONTH` (screen
// T_DS_PAY_FOR_DISTR_BY_MONTH, definition t_ds_pay_for_distr_by_month.json):
// one distributor's months still payable at the voucher's date, the
// current one and the late ones inside their windows, filled from the
// late-bonus table (distribution/network/pay_late.h); the user cannot add
// rows. Months paid earlier show grey and inactive with nothing to pay,
// held months (mode fw_for_show) red with their amount in HELD_AMOUNT.
//
// The save goes through the late voucher routine of the network library
// (pay_late_voucher.h), the same one the automatic payment uses:
//   Before_Save   the months paying 0 leave the grid; none left refuses
//                 the save without a message; with payment codes on, the
//                 first active month with an amount and a wrong code turns
//                 red (20083);
//   Save          the voucher numbered, the centre set, the rows written
//                 by the one writer, which refuses a month paid already
//                 (20046 naming the voucher; a loaded voucher saved again
//                 finds its own rows);
// and once the save's transaction commits the routine appends the block
// to "Pay_late2Distr.log" and checks the stored total in decimals (a
// mismatch: "Pay_late2distr_err.err" and the box).
//
// Callers (shipment and invoice screens) set `f_from_what` and the header
// (DOC_DATE, LOC_ID, BONUS_TYPE, DISTR_ID, ID_CARD, DS_SHIPMENT) and read
// DS_PAY_FOR_DISTR and the summed PAID_AMOUNT after a save; a cash invoice
// shows it in mode fw_for_show.
#pragma once

#include <string>

#include "core/types.h"
#include "distribution/network/pay_late_voucher.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_Column;
class O_Data_Table;
class O_Grid;
class O_PreControl;

class TT_DS_PAY_FOR_DISTR_BY_MONTH : public O_DEForm {
 public:
  static constexpr T_Color kHeld_Row_Color = 255;
  static constexpr T_Color kBad_Code_Color = 255;
  static constexpr int kAmount_Decimals = 3;

  // Where the payment comes from; set by a calling screen before it fills
  // the header.
  t_ds_from_what f_from_what = fw_from_none;
  // Driven by another screen, which keeps it (not released when closed):
  // its rows are marked REC_OWNER "O".
  bool f_driven = false;

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;
  T_Logic Execute_Error(int Error_No) override;

  // Fills the grid from a late-bonus table (see the header comment).
  void fill_bonus_grid_from_data_table(const O_Data_Table& table);
  // The voucher the grid and header describe now.
  T_Late_Voucher Voucher_Of_Screen();

  // ---- Form-property events
  void O_DEFrmProp1StartForm(QObject* Sender);
  void O_DEFrmProp1Before_Save(T_Logic& OK);
  void O_DEFrmProp1Save(QObject* Sender);
  void O_DEFrmProp1After_Save(T_Logic& OK);
  void O_DEFrmProp1After_Commit(QObject* Sender);
  void O_DEFrmProp1Before_Delete(T_Logic& OK);
  void O_DEFrmProp1Delete(QObject* Sender);

  // ---- Header controls
  void DS_PAY_FOR_DISTRValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_PAY_FOR_DISTRSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void DS_PAY_FOR_DISTRValid_Filter_Event(O_PreControl* Sender);
  void LOC_IDInitData(O_PreControl* Sender);
  void BONUS_TYPEInitData(O_PreControl* Sender);
  void BONUS_TYPEPreValidate(O_PreControl* Sender, T_Logic& OK);
  void BONUS_TYPEValidate(O_PreControl* Sender, T_Logic& OK);
  void DISTR_IDPreValidate(O_PreControl* Sender, T_Logic& OK);
  void DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void ID_CARDValidate(O_PreControl* Sender, T_Logic& OK);

  // ---- Grid columns
  void PERIOD_DATECellChange(O_Column* Col, int Row_No);
  void REMARKS_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void DS_OTP_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void DS_OTP_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void DISTR_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void DISTR_GridSaved_Flds_Event(O_Flds& Flds);

  O_Grid* Distr_Grid() const { return f_grid; }
  const std::string& Current_Bonus_Type() const { return f_current_type; }
  // The voucher and total of the last save (for calling screens).
  const std::string& Saved_Voucher() const { return f_saved_voucher; }
  Decimal Saved_Total() const { return f_saved_total; }

 private:
  std::string control_text(const char* name);
  std::string control_date(const char* name);
  void set_control_text(const char* name, const std::string& text);
  std::string def_sl_loc() const;
  bool use_otp() const;
  bool tax_returns() const;
  // Rows holding a month.
  std::vector<int> month_rows();
  // The header's distributor and type loaded into the grid: 0 or a status.
  int load_months();

  O_Grid* f_grid = nullptr;
  std::string f_current_type = "1";
  T_Pay_Refusal f_refusal;
  std::string f_saved_voucher;
  Decimal f_saved_total;
};

void Register_Pay_Late_Screen();

}  // namespace vdo

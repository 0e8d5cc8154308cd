// The monthly bonus payment voucher `TT_DS_PAY_FOR_DISTR` (screen
// T_DS_PAY_FOR_DISTR, definition t_ds_pay_for_distr.json): the cashier
// picks a bonus month and type and enters distributors, one per row of
// `DISTR_GRID`; each row proposes the month's unpaid balance. The voucher
// has no header record: its rows in DS_PAY_FOR_DISTR_TBL hold everything.
// The rules are the network library's (distribution/network/pay_voucher.h,
// pay_rules.h); the rows are written only by the one writer of payment
// rows (pay_once.h), which refuses a month another station paid first.
//
// The save, in the engine's transaction:
//   Before_Save   an empty grid -1235; with payment codes on, every row's
//                 code checked (the first wrong one turns red, 20083);
//   Save          the voucher numbered, the centre set, the rows written
//                 by the writer (a refusal, named, rolls everything back);
//   After_Save    the log block made ready (nothing is written yet);
// and after it:
//   After_Commit  the block appended to "PAY2DISTR.log"; the stored rows
//                 read back and compared in decimals; a mismatch appends
//                 the error line to "Pay2distr_err.err" and tells the user
//                 to delete and enter the voucher again.
// A save that rolls back writes neither file and keeps the screen.
//
// Deleting: only a voucher dated in the current calendar month (-1115
// otherwise); its rows go, so the month is payable again.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/lines.h"
#include "core/types.h"
#include "distribution/network/pay_once.h"
#include "distribution/network/pay_voucher.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_Column;
class O_Grid;
class O_PreControl;

class TT_DS_PAY_FOR_DISTR : public O_DEForm {
 public:
  // The colours of a row: paid in full before, and a wrong payment code.
  static constexpr T_Color kPaid_Row_Color = 65535;
  static constexpr T_Color kBad_Code_Color = 255;
  // The amounts' decimals.
  static constexpr int kAmount_Decimals = 3;

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;
  // A refused payment shows the writer's text (voucher, date and centre
  // that paid the month) beside the message of its number.
  T_Logic Execute_Error(int Error_No) override;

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
  void Month_DateInitData(O_PreControl* Sender);
  void Month_DatePreValidate(O_PreControl* Sender, T_Logic& OK);
  void Month_DateValidate(O_PreControl* Sender, T_Logic& OK);
  void Month_DateChangeValue(O_PreControl* Sender);
  void Month_DateChangeBuffer(O_PreControl* Sender);
  void FROM_DATEInitData(O_PreControl* Sender);
  void TO_DATEInitData(O_PreControl* Sender);
  void BONUS_TYPEInitData(O_PreControl* Sender);
  void BONUS_TYPEPreValidate(O_PreControl* Sender, T_Logic& OK);
  void BONUS_TYPEValidate(O_PreControl* Sender, T_Logic& OK);
  // The pay type starts as "CASH", the item the combo shows first.
  void PAY_TYPEInitData(O_PreControl* Sender);

  // ---- Grid columns
  void DISTR_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void PAID_AMOUNT_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void PAID_AMOUNT_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void REMARKS_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void ID_CARD_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void DS_OTP_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  // The fields every stored row gets beside its saved columns.
  void DISTR_GridSaved_Flds_Event(O_Flds& Flds);

  O_Grid* Distr_Grid() const { return f_grid; }
  // The blocks and lines the last save wrote to the two files.
  const TStringList& Last_Log_Block() const { return f_log_block; }

  // Test seam: run after the commit, before the stored rows are read back.
  static void Set_After_Commit_Seam(std::function<void()> seam);

 private:
  std::string control_text(const char* name);
  std::string control_date(const char* name);
  std::string def_sl_loc() const;
  bool use_otp() const;
  bool tax_returns() const;
  // Rows with a distributor.
  std::vector<int> filled_rows();
  // The month's first and last days into FROM_DATE and TO_DATE.
  void show_month_range();
  // The row's amounts (as read when the distributor was entered).
  bool row_amounts(int row, T_Pay_Voucher_Row& out);
  void clear_row(int row);
  // Appends the lines to the file in the session's data path.
  int append_file(const char* file, const TStringList& lines);

  O_Grid* f_grid = nullptr;
  std::string f_current_month;
  std::string f_current_type = "1";
  T_Pay_Refusal f_refusal;
  TStringList f_log_block;
  std::vector<std::pair<std::string, Decimal>> f_saved_rows;
  std::string f_saved_voucher;
};

void Register_Pay_Voucher_Screen();

}  // namespace vdo

// The payment order `TT_DS_PAYMENT_ORDER` (screen T_DS_PAYMENT_ORDER,
// definition t_ds_payment_order.json) and its search screen
// `TS_DS_PAYMENT_ORDER` (S_DS_PAYMENT_ORDER). An order instructs the
// payment of one distributor's unpaid bonuses of one bonus type by other
// means than the cash desk: its header goes to DS_PAYMENT_ORDER_TBL (the
// month as PERIOD_DATE, its first day), its months to
// DS_PAYMENT_ORDER_DETAIL_TBL. An order touches neither the payment rows
// nor the net-bonus rows: an ordered month counts as paid only once a
// payment voucher records it.
//
// The grid is built when the distributor, the bonus type or the month is
// validated: the order's own month (its BONUS_AMOUNT, before deductions)
// whenever nothing of it is paid and its total is not 0, held or not; then
// each unheld net-bonus month since the first day of the month
// DS_LATE_BONUS_MONTHS months before the order's date that is not paid at
// the cash desk and lies inside its late window at the order's date.
//
// One order per distributor, month and type: the check before the save
// (20046 "Bonus is paid", also for the loaded order itself), and the
// table's unique key, whose refusal of a second station's order is 20046
// too. With the tax-return switch on, only a distributor with a tax status
// gets an order (20059 "Normal Distr"); printing waits for a tax status.
#pragma once

#include <string>

#include "core/types.h"
#include "distribution/screens/search/search_screens.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_Column;
class O_Grid;
class O_PreControl;

// "Normal Distr": a distributor without tax status while tax returns are on.
inline constexpr int kDS_Normal_Distr = 20059;

class TT_DS_PAYMENT_ORDER : public O_DEForm {
 public:
  static constexpr int kAmount_Decimals = 3;

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;
  // The engine's write; a second order of the distributor, month and type
  // that the table's unique key refused becomes 20046.
  int Save_Master_Rec() override;

  // ---- Form-property events
  void O_DEFrmProp1StartForm(QObject* Sender) { (void)Sender; }
  void O_DEFrmProp1Clear(QObject* Sender) { (void)Sender; }
  void O_DEFrmProp1Before_Delete(T_Logic& OK) { (void)OK; }
  void O_DEFrmProp1After_Commit(QObject* Sender) { (void)Sender; }
  void O_DEFrmProp1Saved_Flds_Event(O_Flds& Flds);
  void O_DEFrmProp1Before_Save(T_Logic& OK);
  void O_DEFrmProp1before_Print_event(T_Logic& OK);

  // ---- Header controls
  void BONUS_TYPEInitData(O_PreControl* Sender);
  void BONUS_TYPEPreValidate(O_PreControl* Sender, T_Logic& OK);
  void BONUS_TYPEValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_PAYMENT_ORDERValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_PAYMENT_ORDERSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void DS_PAYMENT_ORDERValid_Filter_Event(O_PreControl* Sender);
  void LOC_IDInitData(O_PreControl* Sender);
  void Month_DateInitData(O_PreControl* Sender);
  void Month_DateValidate(O_PreControl* Sender, T_Logic& OK);
  void DISTR_IDPreValidate(O_PreControl* Sender, T_Logic& OK);
  void DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK);

  // ---- The grid
  void PERIOD_DATECellChange(O_Column* Col, int Row_No);
  void DISTR_GridSaved_Flds_Event(O_Flds* Flds);

  O_Grid* Distr_Grid() const { return f_grid; }

 private:
  std::string control_text(const char* name);
  std::string control_date(const char* name);
  void set_control_text(const char* name, const std::string& text);
  std::string def_sl_loc() const;
  bool tax_returns() const;
  std::vector<int> filled_rows();
  // The distributor's tax identity into the hidden controls while tax
  // returns are on: 0, or 20059.
  int read_tax_identity();
  // The distributor's name, notes and contacts into their controls.
  void show_distr();
  // 20046 when an order of the distributor, type and the month (or the
  // month of any grid row) is stored; 0; a failed read's status.
  int order_exists();
  // The grid built again (see the header comment): 0 or a read's status.
  int build_grid();
  int add_month_row(const std::string& first_day, const std::string& amount_text, const std::string& tax_text,
                    const std::string& paid_text);

  O_Grid* f_grid = nullptr;
  std::string f_current_month;
  std::string f_current_type = "1";
};

class TS_DS_PAYMENT_ORDER : public O_Distr_Search_Form {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  void O_IFFrmProp1StartForm(QObject* Sender);

 protected:
  void Build_Grid(O_Query_Search_Grid& grid) override;
};

void Register_Pay_Order_Screens();

}  // namespace vdo

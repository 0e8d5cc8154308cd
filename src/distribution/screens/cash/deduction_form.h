// The distributor deduction voucher `TT_DS_DISTR_DEDUCTION` (screen
// T_DS_DISTR_DEDUCTION, definition t_ds_distr_deduction.json): amounts to
// be deducted from distributors' bonuses of one bonus month, one
// distributor per row of `DISTR_GRID`. The voucher has no header record:
// its rows in DS_DISTR_BONUS_DEDUCT_TBL carry the header's fields, the
// bonus month (BONUS_DATE) as `Bonus_Month_Text`, the period numbers as
// `Period_No_Text`. After every save or delete each distributor's month
// total of deductions (DEDUCTIONS of his DS_MONTH_CALC_DISTR_TBL row of the
// month's period) is written again, which the bonus run takes.
//
// State fixed at creation: the screen's own parameter object (DEF_SL_LOC,
// BRANCH_ID) and the open cashier shift with its date; without an open
// shift the voucher carries an empty SHIFT_ID and the working date.
//
// The save, in the engine's transaction:
//   Before_Save   no month -1115, no row -1188; the month's first and last
//                 days and the two period numbers set;
//   Save          the voucher numbered, the centre set; the month rows of
//                 every distributor the save touches (the rows as stored
//                 before and as shown) locked in distributor order; the
//                 grid's rows written;
//   After_Save    each of those distributors' month total written again;
//                 the first failure (the sum's read included) rolls all back.
// The delete locks, deletes the rows and writes the totals the same way, so
// a refused save or delete leaves every total as it was.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/types.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_Column;
class O_Grid;
class O_PreControl;
class TC_SA_Params;

class TT_DS_DISTR_DEDUCTION : public O_DEForm {
 public:
  static constexpr int kAmount_Decimals = 3;

  TT_DS_DISTR_DEDUCTION();
  ~TT_DS_DISTR_DEDUCTION() override;

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // ---- Form-property events
  void O_DEFrmProp1Before_Save(T_Logic& OK);
  void O_DEFrmProp1Save(QObject* Sender);
  void O_DEFrmProp1After_Save(T_Logic& OK);
  void O_DEFrmProp1Delete(QObject* Sender);
  void O_DEFrmProp1After_Delete(T_Logic& OK);

  // ---- Header controls
  void DS_DISTR_DEDUCTIONValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_DISTR_DEDUCTIONSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void DS_DISTR_DEDUCTIONValid_Filter_Event(O_PreControl* Sender);
  void DOC_DATEInitData(O_PreControl* Sender);
  void BRANCH_IDInitData(O_PreControl* Sender);
  void VOIDInitData(O_PreControl* Sender);
  void SHIFT_IDInitData(O_PreControl* Sender);
  void LOC_IDInitData(O_PreControl* Sender);
  void Month_DateValidate(O_PreControl* Sender, T_Logic& OK);
  void Month_DateChangeValue(O_PreControl* Sender);

  // ---- The grid
  void DISTR_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  // DS_SHIPMENT and BONUS_DATE on every stored row; REC_OWNER "O" when
  // another screen drives this one.
  void DISTR_GridSaved_Flds_Event(O_Flds* Flds);

  O_Grid* Distr_Grid() const { return f_grid; }
  TC_SA_Params* Sa_Params() const { return f_params.get(); }
  const std::string& Shift_Id() const { return f_shift_id; }
  const std::string& Shift_Date() const { return f_shift_date; }
  // Set by a screen that opens this one for its own document and keeps it.
  void Set_Driven(bool driven) { f_driven = driven; }

  // Test seam: run after the rows are written, before the totals.
  static void Set_Before_Totals_Seam(std::function<void()> seam);

 private:
  std::string control_text(const char* name);
  std::string control_date(const char* name);
  void set_control_text(const char* name, const std::string& text);
  void set_control_date(const char* name, const std::string& date);
  std::string param(const char* name) const;
  std::string def_sl_loc() const { return param("DEF_SL_LOC"); }
  std::vector<int> filled_rows();
  // The month's first and last days into FROM_DATE and TO_DATE.
  void show_month_range();
  // PERSONAL_BP and PREV_DEDUCTION of the row's distributor.
  int fill_row(int row);
  // The period number of a date, three digits ("" without periods).
  std::string period_of(const std::string& date);
  // The distributors (with their period) of the voucher's stored rows.
  int read_stored_keys(std::vector<std::pair<std::string, std::string>>& keys);
  // Writes the month total of every distributor of f_touched; the first
  // failure's status.
  int write_totals();

  O_Grid* f_grid = nullptr;
  std::unique_ptr<TC_SA_Params> f_params;
  std::string f_shift_id;
  std::string f_shift_date;
  bool f_driven = false;
  // (distributor, period, from, to) of the rows a save or delete touches.
  struct Touched {
    std::string distr, period, from, to;
  };
  std::vector<Touched> f_touched;
};

void Register_Deduction_Screen();

}  // namespace vdo

// The cash desk's end of day: the denominations `TB_DS_MONEY_SETS`
// (B_DS_MONEY_SETS), the counting dialog `TP_DS_MONEY_SETS`
// (P_DS_MONEY_SETS) and the hand-over document `TT_DS_CASHIER_DLV`
// (T_DS_CASHIER_DLV). The figures, the decimals and the save's check are
// the network library's (distribution/network/cash_handover.h); the
// screens show them.
//
// The hand-over: a header (number, day, service centre, remarks), the page
// "Cashiers" with one row per cashier (DATA_GRID) and a second page, hidden
// until a cashier is counted, with the counted denominations of every
// cashier (MONEY_SETS_USER_GRID, no appending). "Fill Data" adds every
// cashier with invoices that day; "Process" on a cashier's row opens the
// counting dialog on his earlier counts; its OK writes them back and makes
// the row's AMOUNT their exact sum. The save:
//   Before_Save      a stored hand-over is not changed (-1108); the day is a
//                    date (-1115); a cashier at least (-1235); the
//                    numbering turn taken and kept to the
//                    end of the transaction; each cashier's earlier
//                    hand-overs read again, -1108 naming the first whose
//                    changed since the screen was filled;
//   (engine)         the header and the rows of both grids, each row with
//                    TRANS_DATE and SL_LOC_ID;
//   After_db_trans   the turn given back (after the commit or rollback).
// A refused save keeps every row on the screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/decimal.h"
#include "core/types.h"
#include "distribution/network/cash_handover.h"
#include "forms/screens/de_form.h"
#include "forms/screens/p_form.h"

namespace vdo {

class Auto_Number_Turn;
class O_Column;
class O_Custom_Grid;
class O_Grid;
class O_Page_Form;
class O_PreControl;
class O_UserBtn;

// ---- Denominations -------------------------------------------------------------------------

class TB_DS_MONEY_SETS : public O_PForm {
 public:
  // The engine's creation, the grid `MONEY_SETS_GRID` and the Up and Down
  // buttons.
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // The clear button hidden; every stored denomination into the grid.
  void O_PFrmProp1StartForm(QObject* Sender);
  // The current row with the one above / below; then numbered 1, 2, 3 ...
  void Up_BtnClick(QObject* Sender);
  void Down_BtnClick(QObject* Sender);
  // In the process transaction: the table rewritten in the grid's order.
  void O_PFrmProp1DoIt(QObject* Sender);
  // A value typed: a number not below 0 (-1108 otherwise).
  void SET_AMOUNT_Valid(O_Column* Col, int Row_No, T_Logic& OK);

  O_Grid* Grid() const { return f_grid; }
  // The grid's rows with a name or value, in order; false (message shown)
  // for a value that is no number.
  bool Grid_Sets(std::vector<T_Money_Set>& sets);

 private:
  void show_sets(const std::vector<T_Money_Set>& sets);
  void move(int step);
  O_Grid* f_grid = nullptr;
};

// ---- The counting dialog -------------------------------------------------------------------

class TP_DS_MONEY_SETS : public O_PForm {
 public:
  // One counted denomination, as the dialog gives it back.
  struct Count {
    int number = 0;
    std::string aname, lname;
    Decimal set_amount;
    Decimal set_count;
  };

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // The offered denominations (not held) into the grid, in number order.
  void fill_money_sets();
  // Nothing: the dialog is filled by `fill_money_sets`.
  void load_money_sets();
  // The earlier count of a denomination put on its row (when offered).
  void Put_Count(int number, Decimal set_amount, Decimal set_count);
  // The process button: every count checked (-1108 in its cell), then the
  // flag set and the dialog closed.
  void O_PFrmProp1DoIt(QObject* Sender);
  void SET_COUNT_Valid(O_Column* Col, int Row_No, T_Logic& OK);

  bool ok() const { return f_ok; }
  O_Grid* Grid() const { return f_grid; }
  // The rows and their exact total; false for a count that is no number.
  bool Counts(std::vector<Count>& counts, Decimal& total);

 private:
  void show_total(int row);
  O_Grid* f_grid = nullptr;
  bool f_ok = false;
};

// ---- The hand-over document ----------------------------------------------------------------

class TT_DS_CASHIER_DLV : public O_DEForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;
  // A refused save names the cashier whose earlier hand-overs changed.
  T_Logic Execute_Error(int Error_No) override;

  void O_DEFrmProp1StartForm(QObject* Sender);
  void O_DEFrmProp1Before_Save(T_Logic& OK);
  void O_DEFrmProp1After_db_trans(QObject* Sender);
  // A stored hand-over is shown, its derived columns made again, and not
  // saved again.
  void DS_TRANSValidate(O_PreControl* Sender, T_Logic& OK);
  void TRANS_TYPEInitData(O_PreControl* Sender);
  void SL_LOC_IDInitData(O_PreControl* Sender);
  // Every cashier with invoices that day not yet in the grid, in user
  // order, with what is left to hand over.
  void Fill_BtnClick(QObject* Sender);
  // A cashier typed: his name and the same figures as "Fill Data".
  void USER_NO_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  // The counting dialog for the row's cashier.
  void Process_btn_colClick(O_Column* Col, int Row_No);
  // A cashier's row deleted: his counted denominations go too.
  void data_Grid_Delete_Row(int Row_No, O_Custom_Grid* Grid, T_Logic& Ok);
  void data_GridSaved_Flds_Event(O_Flds* Flds);
  void Money_sets_user_GridSaved_Flds_Event(O_Flds* Flds);

  O_Grid* Data_Grid() const { return f_data; }
  O_Grid* Money_Sets_User_Grid() const { return f_money; }
  O_Page_Form* Pages() const { return f_pages; }
  // The dialog's counts put on the cashier of the row (what its OK does).
  void Apply_Counts(int row, const std::vector<TP_DS_MONEY_SETS::Count>& counts, Decimal total);

 private:
  std::string control_text(const char* name);
  std::string trans_date();
  std::string sl_loc();
  void show_day(int row, const T_Cashier_Day& day);
  void show_diff(int row);
  int user_row(const std::string& user);
  void show_money_page();

  O_Page_Form* f_pages = nullptr;
  O_Grid* f_data = nullptr;
  O_Grid* f_money = nullptr;
  O_UserBtn* f_fill = nullptr;
  bool f_filling = false;
  std::string f_changed_user;
  std::unique_ptr<Auto_Number_Turn> f_turn;
};

void Register_Cash_Dlv_Screens();

}  // namespace vdo

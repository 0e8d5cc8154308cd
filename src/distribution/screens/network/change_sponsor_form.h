// The change-sponsor run `TP_DS_CHANGE_SPONSOR` ("P_DS_CHANGE_SPONSOR"): the
// open sponsor-change requests ("10", not void) filled into the grid
// `DISTR_GRID` by "Fill From Request" (or rows typed by hand), each
// showing the distributor with his down-line's size, his current sponsor
// and the new one; the process moves every row's distributor with his
// down-line under the new sponsor and marks its request "20", all in the
// process transaction.
//
// A new sponsor in the distributor's own down-line is refused at its cell
// (20019). The run stops at the first row the move refuses or fails (a
// sponsor cycle two rows of one run would close, a request carried out
// meanwhile by another station), names the row and the distributor with
// the message, and rolls every move and mark of the run back. Rows without
// a distributor or a new sponsor, and rows whose new sponsor is the
// current one, are skipped and their requests stay "10".
#pragma once

#include <string>

#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Column;
class O_Flds;
class O_Grid;

class TP_DS_CHANGE_SPONSOR : public O_PForm {
 public:
  // The engine's creation and the grid.
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;
  T_Logic Execute_Error(int Error_No) override;

  // The "Fill From Request" button.
  void O_PFrmProp1StartForm(QObject* Sender);
  // The grid's rows to fill: the open requests.
  void distr_GridKey_Flds_Event(O_Flds* Flds);
  void Fill_BtnClick();
  // The distributor's down-line size into DISTR_COUNT_COL.
  void DISTR_ID_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void NEW_SPONSOR_ID_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);

  O_Grid* Grid() const { return f_grid; }

 private:
  // 20019 when the row's new sponsor is the distributor or in his
  // down-line by the stored codes; else 0.
  int Check_New_Sponsor_Row(int row);
  // The sponsor's name and level after DISTR_SPONSOR_ID_COL was filled.
  void show_sponsor(int row);
  void count_downline(int row);
  // Every filled row's down-line size, counted in one statement.
  void show_request_downlines();

  O_Grid* f_grid = nullptr;
  // The row the run stopped at, told with its message.
  struct {
    int status = 0;
    std::string atext;
    std::string ltext;
  } f_refusal;
};

// Registers the screen's class and definition.
void Register_Change_Sponsor_Screen();

}  // namespace vdo

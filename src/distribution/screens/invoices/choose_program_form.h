// The choose-program dialog `TP_DS_Choose_program` (P_DS_CHOOSE_PROGRAM,
// definition p_ds_choose_program.json): everything a distributor may take
// on top of an invoice, in three grids, the user entering how many times
// to take each.
//
//   DATA_GRID        the program choices, one row per program and code,
//                    TIMES checked against AVAILABLE_TIMES and MAX_TIMES
//                    (20073) and the BP chosen of each mark against the
//                    mark's allowed BP (20069); a new-distributor choice
//                    painted yellow.
//   OFFER_GRID       the whole-invoice BP offers, the first pre-set to the
//                    times the invoice pays for; the offers' BP together
//                    never above the invoice's (20069).
//   ACTIVATION_GRID  the activation offers, the first pre-set; the user
//                    picks an item whose ITEM_BP lies within the
//                    activation bounds of the parameters.
//
// The grids have no row key column: a grid with one reads its rows again
// from its table when the focus comes in, and these have no table.
//
// The dialog works in the session of the screen that opens it, so its
// searches and checks read that screen's company.
#pragma once

#include <string>

#include "core/data_table.h"
#include "core/decimal.h"
#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class C_DS_Offer_BP_List;
class C_DS_Program_Offer_List;
class O_Column;
class O_Flds;
class O_Grid;
class O_PreControl;
class TC_SA_Params;

class TP_DS_Choose_program : public O_PForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_PFrmProp1StartForm(QObject* Sender);
  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);
  void TIMES_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void TIMES_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void OFFER_TIMES_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void ACTIVATION_ITEM_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void ACTIVATION_ITEM_IDvalid_Filter_Event(O_PreControl* Sender);
  void ACTIVATION_ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);

  // 0, or the message number: 20073 when the row's times pass what is
  // available or the program's cap.
  int Check_Row_Times(int Row_No);
  // 0, or 20069 when the BP chosen under the mark passes the mark's
  // allowed BP; otherwise the mark's rest BP is set.
  int Check_Chosen_BP(const std::string& mark, int Row_No);
  // The grids emptied and filled from the candidate table (kept, not
  // owned); the activation panel shown only with activation rows.
  void Fill_Grids(const O_Data_Table& candidates);
  // The chosen table (its columns first) from the grids.
  void Get_Chosen(O_Data_Table& chosen);

  O_Grid* Data_Grid() const { return f_data_grid; }
  O_Grid* Offer_Grid() const { return f_offer_grid; }
  O_Grid* Activation_Grid() const { return f_activation_grid; }
  // The parameters of the activation item bounds; null: the process-wide.
  void Set_Params(const TC_SA_Params* params) { f_params = params; }

  T_Logic f_ok = kLogicFalse;
  const O_Data_Table* f_data_table = nullptr;
  bool f_has_data = false;

 private:
  std::string Activation_Bounds_Param(const char* name) const;
  O_Grid* f_data_grid = nullptr;
  O_Grid* f_offer_grid = nullptr;
  O_Grid* f_activation_grid = nullptr;
  const TC_SA_Params* f_params = nullptr;
};

// Creates the dialog in the session, fills it from the candidates with the
// invoice's BP and, when a grid got a row, shows it modally; when the user
// processed, the chosen table is filled (else it keeps its columns only).
// Always 0.
int Choose_Program_Dialog(const std::string& session_id, T_Language language, T_Logic internal_process,
                          Decimal invoice_bp, const O_Data_Table& candidates, O_Data_Table& chosen,
                          const TC_SA_Params* params = nullptr);

// The candidates of the invoice (program_gifts.h), the dialog run on them
// when there are any, and the gift item rows of what was chosen. Always 0.
int Get_Program_Gift_Items(const std::string& session_id, C_DS_Program_Offer_List& programs,
                           const C_DS_Offer_BP_List* offers, T_Language language, const std::string& LOC_ID,
                           const std::string& DISTR_ID, const std::string& join_date, const std::string& offer_date,
                           Decimal invoice_bp, T_Logic internal_process, O_Data_Table& gift_items,
                           const TC_SA_Params* params = nullptr);

void Register_Choose_Program_Screen();

}  // namespace vdo

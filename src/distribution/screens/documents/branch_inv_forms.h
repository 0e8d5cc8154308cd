// The daily branch invoices' three screens (the invoices themselves are
// built by distribution/documents/branch_inv.h):
//   - `TP_DS_GENERATE_BRANCH_INV` (p_ds_generate_branch_inv.json): rebuilds
//     the invoices of a date range in the process transaction and tells
//     how many it made and their first and last numbers;
//   - `TT_DS_BRANCH_INV` (t_ds_branch_inv.json): one invoice looked up by
//     number, viewed, printed or deleted, never saved (Save and Modify are
//     hidden); a number without an invoice is -1225;
//   - `TP_DS_BRANCH_INV_PRINT` (p_ds_branch_inv_print.json): prints every
//     invoice of a date and branch range, in number order, through a hidden
//     invoice screen, with message boxes off until it ends.
#pragma once

#include <memory>
#include <string>

#include "core/types.h"
#include "forms/screens/de_form.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Flds;
class O_Grid;
class O_PreControl;

class TP_DS_GENERATE_BRANCH_INV : public O_PForm {
 public:
  TP_DS_GENERATE_BRANCH_INV();
  ~TP_DS_GENERATE_BRANCH_INV() override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_PFrmProp1StartForm(QObject* Sender);
  void O_PFrmProp1CloseForm(QObject* Sender);
  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);

  // The last run's FIRST_INV_ID, INV_COUNT and LAST_INV_ID.
  const O_Flds* Result() const { return f_result_flds.get(); }

 private:
  std::unique_ptr<O_Flds> f_result_flds;
};

class TT_DS_BRANCH_INV : public O_DEForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_DEFrmProp1StartForm(QObject* Sender);
  void FLAG_TYPEInitData(O_PreControl* Sender);
  void Doc_IdValidate(O_PreControl* Sender, T_Logic& OK);

  O_Grid* Items_Grid() const { return f_grid; }

 private:
  O_Grid* f_grid = nullptr;
};

class TP_DS_BRANCH_INV_PRINT : public O_PForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;

  void FROM_SL_LOC_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void TO_SL_LOC_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void O_PFrmProp1DoIt(QObject* Sender);
};

void Register_Branch_Inv_Screens();

}  // namespace vdo

// The distributor's extra-data screen `TDS_DISTR_EXTRA_Data` (screen
// DS_DISTR_EXTRA_DATA, definition ds_distr_extra_data.json): the tax and
// bank data of the distributor in the owning screen's distributor-id
// control (`distr_ctrl`), read and written through the network library's
// extra-data operations (distribution/network/distr_extra.h). Its process
// button is never used: the owning screen saves it with its own save.
//
// Country layout at start (`O_PFrmProp1StartForm`), by `Country_Code`:
// every control's base mode hidden, then
//   "EGY"  shown: DS_BANK, BANK_AC, BANK_AC_NAME; the rest unbound;
//   "MOR"  shown: the same; DS_TAX_GROUP unbound; the rest hidden, bound;
//   "IND"  shown: the same and DS_TAX_GROUP; the rest unbound;
//   other  every control hidden, bound.
// An unbound control loses its field names, so it is neither loaded nor
// saved; a hidden bound one is loaded and saved unchanged.
#pragma once

#include <string>

#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Control;
class U_Abs_form;

class TDS_DISTR_EXTRA_Data : public O_PForm {
 public:
  // The engine's creation, then the two status lists.
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_PFrmProp1StartForm(QObject* Sender);

  // The row of the distributor in `distr_ctrl` copied into the controls
  // when there is one. 0 (also without a row or a table), else the read's
  // status.
  int fill_distr_extra_data_form();
  // The bound controls stored for the distributor in `distr_ctrl`; nothing
  // (0) when no control is bound. 0 or the store's status.
  int save_distr_extra();
  // The distributor's row deleted. 0 or the delete's status.
  int del_distr_extra();

  // Whether the extra-data table exists (asked at creation).
  bool f_table_is_exist = false;
  // The owning screen's distributor-id control (not owned).
  O_Control* distr_ctrl = nullptr;

 private:
  std::string distr_id() const;
};

// The tax status and extra status lists of the screen's DISTR_TAX_STATUS
// and DISTR_EXTRA_STATUS combos (those it has), with their texts in both
// languages; the extra-data screens share them.
void Fill_Distr_Extra_Status_Lists(U_Abs_form& form);

// Registers the screen's class and definition.
void Register_Distr_Extra_Screen();

}  // namespace vdo

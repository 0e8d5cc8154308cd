// The distribution system parameters screen `TDS_SYS_PARAMS` (DS_SYS_PARAMS,
// menu item DS_SYS_CFG): the company-wide parameters of the distribution
// module on nine pages. A data-entry screen with no master table: each saved
// control is one stored parameter of the company for all users (user key
// "NO") under its field name (forms/utilities/form_params.h). Two grids are
// rows of DS_DEF_INV_ITEMS_TBL told apart by PARAM_ID: the default invoice
// items (`DS_INV_ITEMS_GRID`, "DS_INV_ITEM") and the dated shower ratios
// (`DS_SHOWER_RATIO_GRID`, "DS_SHOWER_PARAM", stored newest first with
// COUNTER "0001", "0002"...); the shipping-fee discount ladder
// (`SHIPMENT_FEES_DISC_GRID`) is kept as saved values
// (distribution/core/ship_lookups.h).
//
// Loading (start and clear): the stored parameters, the two table grids,
// the ladder, then the parameter file "INI/DS_PARAMS.INI" of the data path
// when it exists, whose values override what was shown.
//
// Saving, in the screen's save transaction: tax-invoice generation "0";
// the user and station rows of the nine per-desk parameters of this company
// deleted; the invoice tax 0 unless tax is shown in the invoice; every
// parameter stored; then the grids and the ladder (only when the
// parameters were stored, else the save fails and rolls back); then the
// parameter object and the station's branch reloaded. After the commit
// the parameter file is removed and, when "Save Parameters to File" is
// checked, written anew with DS_BRANCH_PREFIX, DS_FEES_TYPE, SA_DEF_SL_LOC
// and SA_DEF_ST; a file that cannot be written is told by number (20089)
// and the stored parameters stay. A rolled-back save leaves the file alone.
// The process-wide parameter object is reloaded after either end.
//
// Deleting removes this company's "NO" rows of every parameter of the
// screen and the rows of both table grids.
#pragma once

#include <string>

#include "core/types.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_Column;
class O_Grid;
class O_PageControl;
class O_PreControl;
class O_UserBtn;

// The parameter file could not be written (the parameters are stored).
inline constexpr int kDS_Params_File_Not_Written = 20089;

class TDS_SYS_PARAMS : public O_DEForm {
 public:
  // The engine's creation, then the nine pages, the three grids and the
  // classification button.
  void Create(QWidget* owner) override;
  void Set_Lang(T_Language ALang) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // ---- Form events
  // No changed-data question; the load sequence; DS_COUNTRY and
  // DS_USE_SELF_CONTRACTOR take their data.
  void O_DEFrmProp1StartForm(QObject* Sender);
  void O_DEFrmProp1Clear(QObject* Sender);
  void O_DEFrmProp1Save(QObject* Sender);
  void O_DEFrmProp1Delete(QObject* Sender);
  // The parameter file, message -2001, the parameter object reloaded.
  void O_DEFrmProp1After_Commit(QObject* Sender);
  // The parameter object reloaded (it read the rolled-back rows).
  void O_DEFrmProp1After_Rollback(QObject* Sender);

  // ---- Control events
  // The value checked against the control's dictionary (an empty one
  // passes); a control without a dictionary takes any value.
  void Valid_Param_Id(O_PreControl* Sender, T_Logic& OK);
  // A gated control can be entered only while its switch is "1".
  void Gated_PreValidate(O_PreControl* Sender, T_Logic& OK);
  // SA_FORCE_DEF_SC and SA_FORCE_DEF_ST: "1".
  void ForceInitData(O_PreControl* Sender);
  void DS_COUNTRYInitData(O_PreControl* Sender);
  // The merchant return tax can be entered while the box is checked.
  void DS_USE_SELF_CONTRACTORChangeValue(O_PreControl* Sender);
  // The classification button is enabled while the box is checked.
  void DS_USE_ITEM_CLASSIFYChangeValue(O_PreControl* Sender);
  // The shipping-fees item is a non-stock item (ITEM_TYPE "1").
  void Non_Stock_Filter_Event(O_PreControl* Sender);
  // Seeds the company's item classifications; a failure is told by number.
  void ADD_CLASSIFY_BTNClick(QObject* Sender);

  // ---- Grid events
  void ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  // The ladder: from row 2 on, TO_BP must be above the row before (-1108)
  // and FROM_BP becomes that TO_BP + 1.
  void TO_BP_Valid(O_Column* Col, int Row_No, T_Logic& OK);

  // The load sequence of the header comment.
  void Load_Params();

  O_Grid* Inv_Items_Grid() const { return f_items; }
  O_Grid* Shower_Grid() const { return f_shower; }
  O_Grid* Disc_Grid() const { return f_disc; }
  O_PageControl* Pages() const { return f_pages; }
  O_UserBtn* Classify_Button() const { return f_classify_btn; }

 private:
  std::string text(const char* name);
  void set_text(const char* name, const std::string& value);
  void make_pages();
  void make_grids();
  void apply_switches();
  // Step 6.1: the shower rows without a ratio dropped, the rest newest
  // first, as new rows (their stored rows deleted first).
  int renew_shower_rows();
  // Step 6.3: the ladder's rows with TO_BP above 0 as saved values.
  int save_ladder();
  // The file after a commit: 0 or 20089.
  int rewrite_params_file();

  O_PageControl* f_pages = nullptr;
  O_Grid* f_items = nullptr;
  O_Grid* f_shower = nullptr;
  O_Grid* f_disc = nullptr;
  O_UserBtn* f_classify_btn = nullptr;
};

}  // namespace vdo

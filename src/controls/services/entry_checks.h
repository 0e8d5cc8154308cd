// The data-entry checks a data-entry screen runs for its controls: key and
// foreign-key validation, code ranges, grid cells, the focused control's
// validation, calculated controls and the screen's key fields.
//
// A data-entry screen of the forms engine implements this interface beside
// `O_Screen_Services` (services/screen.h); a control finds it up its parent
// widgets with `Get_Parent_O_Form`. Checks answer 0 or a message number;
// the defaults accept everything and calculate nothing, as a control on no
// data-entry screen does.
#pragma once

#include <memory>
#include <string>

#include "core/field_list.h"
#include "core/lines.h"
#include "core/types.h"

class QObject;

namespace vdo {

class O_CustomControl;

class O_Entry_Services {
 public:
  O_Entry_Services() = default;
  O_Entry_Services(const O_Entry_Services&) = delete;
  O_Entry_Services& operator=(const O_Entry_Services&) = delete;
  virtual ~O_Entry_Services() = default;

  // ---- The record
  // "1" for the screen's last key control.
  virtual T_Logic Is_Key_Control(const O_CustomControl* control) { return (void)control, kLogicFalse; }
  // "1" when the shown record exists.
  virtual T_Logic GetRecExist() { return kLogicFalse; }
  // The screen's has-transaction flag ("1": the shown key is in use).
  virtual T_Logic Has_Transaction() const { return kLogicFalse; }
  // The id of the screen's document-date control; "".
  virtual std::string Date_Ctrl_Id() const { return ""; }
  // A new list of the screen's key fields with their values, in key order.
  virtual std::unique_ptr<O_Flds> Form_Key_Flds() { return std::make_unique<O_Flds>(); }
  // Adds the controls saved with the table, with their values; 0.
  virtual int Flds_Saved_With_Table(O_Flds& flds) { return (void)flds, 0; }
  // Adds "S_APPROVED" and "CLOSE_LEVEL" when the screen's dictionary has an
  // approval rule.
  virtual void set_approve_flds(O_Flds& flds) { (void)flds; }
  // 0 or the number of the refusal of a required control left empty.
  virtual int Saved_Data_Empty() { return 0; }
  // "1": controls with a has-transaction mode take it; "0": back to base.
  virtual void Set_Controls_Has_Trans(T_Logic has_trans) { (void)has_trans; }

  // ---- Checks (0 or a message number)
  // The key against the screen's dictionary with the control's valid filter.
  virtual int Valid_Id(O_CustomControl* control) { return (void)control, 0; }
  // A foreign code against the control's dictionary ("0": it must exist);
  // fills `flds` with its record.
  virtual int Valid_Foreign_Id(O_CustomControl* control, T_Logic must_exist, O_Flds* flds) {
    return (void)control, (void)must_exist, (void)flds, 0;
  }
  // The from- and to-codes of a range.
  virtual int Valid_first_Id(O_CustomControl* control, T_Logic must_exist) {
    return (void)control, (void)must_exist, 0;
  }
  virtual int Valid_last_Id(O_CustomControl* control, T_Logic must_exist) { return (void)control, (void)must_exist, 0; }
  // A grid cell's code; rows count from 1.
  virtual int Valid_Cell_Id(O_CustomControl* column, int row, T_Logic must_exist, O_Flds* flds) {
    return (void)column, (void)row, (void)must_exist, (void)flds, 0;
  }
  // "0" when the focused control's validation fails.
  virtual T_Logic Valid_current_Control() { return kLogicTrue; }
  virtual T_Logic force_Valid_current_Control() { return kLogicTrue; }

  // ---- Calculated controls
  // Records the id as calculated and each operand as a control it depends
  // on (all upper-cased).
  virtual void Add_Calc_Operand_List(const std::string& control_id, const TStringList& operands) {
    (void)control_id, (void)operands;
  }
  // A numeric control parses its formula and records its operands.
  virtual void Set_Ctrl_Parse_Exp(O_CustomControl* control) { (void)control; }
  // The index in the calculated-controls list; -1 when the control feeds
  // none.
  virtual int Ctrl_Affect_Calc_Ctrls(const std::string& control_id) { return (void)control_id, -1; }
  // Recalculates what depends on the control (on the row; all rows for
  // row <= 0): 0, or -1 when an operand names nothing.
  virtual int Calc_Exp_Ctrl(O_CustomControl* control, int row) { return (void)control, (void)row, 0; }
};

// The first object up the parent chain (the object itself first) that is a
// data-entry screen; null.
O_Entry_Services* Get_Parent_O_Form(QObject* control);

}  // namespace vdo

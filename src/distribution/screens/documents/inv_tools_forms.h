// Three process screens over one cash or credit invoice, chosen by its type
// ("CA" or "CR", the number's dictionary AR_CASH_INV or AR_CREDIT_INV after
// it) and number; the rules are distribution/documents/inv_distr_move.h,
// program_removal.h and inv_info.h.
//
//   - `TP_DS_CHANGE_DISTR` ("P_DS_CHANGE_DISTR", p_ds_change_distr.json):
//     shows the invoice (its distributor, date, totals, shipment and issue
//     voucher), takes the new distributor and moves the invoice chain to
//     him. The run refuses an empty number, an empty or the same
//     distributor before anything is written; the screen clears after the
//     commit.
//   - `TP_DS_Remove_Programs` (p_ds_remove_programs.json, form id
//     "T_DS_SALES_ISSUE", dictionary ST_OUT_SAL_VOU_ID): lists the
//     invoice's program (PROGRAM_FOR 1 or empty) or activation (2) lines and
//     its stock vouchers, and removes those lines with their stock lines,
//     logged; the process button is off for a shipment from status "2" on.
//     The invoice's dictionary locks are released and taken through the
//     dictionary lock hooks. Neither grid is saved.
//   - `TP_DS_INV_INFO` (p_ds_inv_info.json): shows the invoice's lines, its
//     returns' lines, its issue vouchers' lines and its returns' receipt
//     lines on four pages, with the voucher quantities summed per invoice
//     line; changes nothing (no process button).
#pragma once

#include <string>

#include "core/types.h"
#include "distribution/documents/program_removal.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Column;
class O_Control;
class O_Flds;
class O_Grid;
class O_PageControl;
class O_PreControl;

// What the three share: controls by name, the invoice type's combo and the
// dictionary of its number.
class TP_DS_Inv_Tool : public O_PForm {
 public:
  O_Control* ctrl(const char* name);
  std::string ctrl_text(const char* name);
  void set_ctrl_text(const char* name, const std::string& text);

 protected:
  // The combo `type_name` filled with "CA" and "CR"; the number control
  // bound to AR_CASH_INV.
  void Make_Type_Combo(const char* type_name);
  // The number control bound to the type's dictionary ("CR" credit, any
  // other cash) and reloaded from it.
  void Bind_Doc_Dict(const std::string& inv_type);
  // A display grid on the parent (a page or the screen), not saved, no
  // appended row; the caller adds its columns and places it.
  O_Grid* Make_Grid(QWidget* parent, const char* name);
};

class TP_DS_CHANGE_DISTR : public TP_DS_Inv_Tool {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void INV_TYPEChangeValue(O_PreControl* Sender);
  void DOC_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void NEW_DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void O_PFrmProp1StartForm(QObject* Sender);
  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);

  // STOCK_VOUCHER_ID from the invoice's first issue voucher.
  void Load_Stock_Voucher_Id();
  // The move of the shown invoice: 0 or the run's status.
  int Run_Change_Distr();
};

class TP_DS_Remove_Programs : public TP_DS_Inv_Tool {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_PFrmProp1StartForm(QObject* Sender);
  void INV_TYPEChangeValue(O_PreControl* Sender);
  void DOC_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void PROGRAM_FORChangeValue(O_PreControl* Sender);
  void Items_GridKey_Flds_Event(O_Flds* Flds);
  void St_GRIDKey_Flds_Event(O_Flds* Flds);
  void ITEMS_GRIDbefore_load_from_file(T_Logic& OK);
  void St_GRIDBefore_Save(T_Logic& OK);
  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);

  // The screen's dictionary locks released (the hooks answer free).
  int Release_Dict_Locks();
  // Both grids filled from the shown invoice and kind: 0 or a read's status.
  int Load_Grids();
  // The run as the screen holds it.
  Program_Removal Removal();
  O_Grid* Items_Grid() const { return f_items; }
  O_Grid* St_Grid() const { return f_vouchers; }

 private:
  O_Grid* f_items = nullptr;
  O_Grid* f_vouchers = nullptr;
};

class TP_DS_INV_INFO : public TP_DS_Inv_Tool {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_PFrmProp1StartForm(QObject* Sender);
  void FLAG_TYPEValidate(O_PreControl* Sender, T_Logic& OK);
  void Doc_IdValidate(O_PreControl* Sender, T_Logic& OK);
  void Voucher_GridKey_Flds_Event(O_Flds* Flds);

  // The four pages filled in order and the sums written: 0 or the first
  // read's status.
  int Fill_Pages();
  O_Grid* Grid(int page) const { return f_grids[page]; }
  O_PageControl* Pages() const { return f_pages; }

 private:
  O_PageControl* f_pages = nullptr;
  O_Grid* f_grids[4] = {nullptr, nullptr, nullptr, nullptr};
};

void Register_Inv_Tools_Screens();

}  // namespace vdo

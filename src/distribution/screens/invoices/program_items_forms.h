// The three small dialogs the invoice screen opens over its items grid,
// each created without owner, run modally in the session of the screen
// that opens it (so its searches, checks and reads are that screen's
// company's) and freed by its opener:
//
//   TUPDATE_INV_ITEM            (update_inv_item.json) the quantity and the
//                               store quantity of one sold line changed; an
//                               accepted change marks the line's Return_Row,
//                               a refused one is undone when the dialog
//                               closes (1135 for a quantity below the store
//                               quantity, -1106 for an item not sold on the
//                               invoice).
//   TA_DS_Show_Program_Items    (a_ds_program_items.json) a distributor's
//                               program gift lines of the period of the
//                               programs around a date, newest first.
//   TA_DS_Change_Program_Items  (a_ds_change_program_items.json) the gift
//                               items program offers put on the invoice
//                               swapped for other items of their category.
//
// The program-items and change dialogs carry the form id
// A_DS_SHOW_PROGRAM_ITEMS, as the bakery items dialog does: classes and
// definitions are registered by class name, so the shared id opens none of
// them in place of another.
#pragma once

#include <string>

#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class C_DS_Offer_BP_List;
class O_Column;
class O_Flds;
class O_Grid;
class O_PreControl;
class O_UserBtn;
class U_Abs_form;

class TUPDATE_INV_ITEM : public O_Form {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void FormShow(QObject* Sender);
  // Closing by any way: a refused change undone, an accepted one marking
  // the row's Return_Row; runs once.
  void FormClose(QObject* Sender);
  void ITEM_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void ITEM_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void NEW_QTYPreValidate(O_PreControl* Sender, T_Logic& OK);
  void NEW_QTYValidate(O_PreControl* Sender, T_Logic& OK);
  void NEW_ST_QTYValidate(O_PreControl* Sender, T_Logic& OK);
  void O_UserBtn1Click(QObject* Sender);

  // Set by the opener before `Start_Form`.
  O_Grid* Voucher_Grid = nullptr;
  O_Column* Item_Col = nullptr;
  O_Column* Qty_Col = nullptr;
  O_Column* ST_QTY_Col = nullptr;
  O_Column* Can_Dlv_Col = nullptr;
  O_Column* Gift_Type_Col = nullptr;
  std::string Flag_Type;

  int Grid_Row_No = kNo_Row;
  T_Logic Valid_Data = kLogicFalse;
  T_Logic Return_Row_Value = kLogicFalse;
  static constexpr int kNo_Row = 9999;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  T_Logic Valid_Qty_Cell(O_Column* column, const std::string& value);
  bool f_closed = false;
};

class TA_DS_Show_Program_Items : public O_Form {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;
  void O_IFFrmProp1StartForm(QObject* Sender);

  // The grid emptied and filled with the distributor's program gift lines
  // of the programs' period around F_Doc_Date (empty when no program
  // period surrounds it or the read fails), then `Fill_Program_Names`.
  void Load_Program_Items();
  // Each line's program, its names and the month of its choice, from its
  // tag; slice lines (no "-" in the tag) keep them empty.
  void Fill_Program_Names();

  O_Grid* Balance_Grid() const { return f_grid; }
  std::string F_Distr_Id;
  std::string F_Doc_Date;

 private:
  O_Grid* f_grid = nullptr;
};

class TA_DS_Change_Program_Items : public O_PForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_PFrmProp1StartForm(QObject* Sender);
  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);
  void OTHER_ITEM_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void OTHER_ITEMSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void OTHER_ITEMvalid_Filter_Event(O_PreControl* Sender);

  // One row per program gift line (kind 8) of the invoice whose item a
  // program offer of the list gives with a category.
  void Fill_Offer_Items();
  // Each row whose OTHER_ITEM differs puts it on its invoice line; the
  // store quantity becomes the smaller of the line's quantity and what the
  // store holds of the new item.
  void Apply_Other_Items();

  O_Grid* Items_Offer_Grid() const { return f_grid; }
  O_Grid* Invoice_Grid = nullptr;
  std::string Store_Id;
  const C_DS_Offer_BP_List* Offer_Program_List = nullptr;

 private:
  O_Grid* f_grid = nullptr;
};

// The program-items dialog of the distributor around the date.
void Show_Program_Items(const std::string& session_id, const std::string& distr_id, const std::string& date,
                        T_Language language);
// The change dialog over the invoice grid with the program offers.
void Change_Program_Items(const std::string& session_id, const std::string& store_id, O_Grid* invoice_grid,
                          const C_DS_Offer_BP_List* program_offers, T_Language language);

// The dialog's controls and grid columns bound to the dialog's session and
// their dictionaries read again in it: a screen is made in the default
// session and given its own afterwards, and while it runs modally inside
// its dialog host its controls would otherwise answer the default session.
void Keep_Dialog_Session(U_Abs_form& dialog);

void Register_Program_Items_Screens();

}  // namespace vdo

// The definition screens of the three offers the invoice engines read
// (distribution/invoices offer_bp.h, offer_item.h, offer_slice.h), each a
// data-entry screen over its dictionary (definition <screen id>.json beside
// this file) whose grids are made here:
//
//   class                 screen id            header table / grids
//   TB_DS_OFFER_BP        B_DS_OFFER_BP        DS_OFFER_BP_TBL; DATA_GRID on
//                                              DS_OFFER_BP_PRIZE_TBL (page
//                                              "Items Prizes"),
//                                              ITEM_CLASSIFY_GRID on
//                                              DS_OFFER_BP_ITEM_CLASSIFY_TBL
//                                              (page "Item Classifications")
//   TB_DS_OFFER_FOR_ITEM  B_DS_OFFER_FOR_ITEM  DS_OFFER_FOR_ITEM_TBL; ITEMS_GRID
//                                              and BONUS_GRID on the one table
//                                              DS_OFFER_FOR_ITEM_DETAIL_TBL,
//                                              told apart by ITEM_TYPE
//   TB_DS_OFFER_SLICE     B_DS_OFFER_SLICE     DS_OFFER_SLICE_HEADER_TBL;
//                                              PROGRAM_ITEM_GRID on
//                                              DS_OFFER_SLICE_TBL
//
// Every code is validated against its dictionary when it changes; a valid
// code shows its level (ID_LEVEL) and its detailed flag follows the level.
//
// BP offers. The kind (FOR_PROGRAMS, kOffer_Kinds) decides what else may be
// entered: the previous month's offer only for a program (kind 1), which is
// also the only kind that may be a category offer (IS_CATEGORY); "all the
// invoice" for kinds 0 and 2; the maximum BP for activation (2); the mark
// for selected items (3). Kind 6, the classification offer, and its page
// exist only while DS_USE_ITEM_CLASSIFY is on; without it the classification
// grid saves nothing. A new offer starts as kind 0, the plain offer its list
// shows; a kind or category flag loaded or cleared lays the screen out as
// the user's change does. A category offer's prize rows name categories, an
// item offer's rows items: the save keeps only the column the offer uses,
// drops classification rows left wholly empty and stores a classification
// or a previous month's offer left out empty, never as the zeros its code
// control shows (the engine reads an empty classification as any and any
// stored previous month's code as a previous month).
//
// Item offers. The counted items and the bonus items are two grids over one
// detail table (ITEM_TYPE "ITEM" / "BONUS"). An offer that already has
// items cannot be deleted from here. The quantity type ITEM_QTY_TYPE
// (hidden) is "Total Qty" unless set otherwise: then QTY_FOR_OFFER is
// entered; with "Qty for each Item" the items' QTY column instead.
#pragma once

#include "core/types.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_Column;
class O_Flds;
class O_Grid;
class O_PageControl;
class O_PreControl;

// What the offer and program definition screens share: the code's check
// and its level.
class O_Offer_Def_Form : public O_DEForm {
 protected:
  // Only for a changed code: the dictionary's check (message shown); a
  // valid code sets ID_LEVEL and DETAILED. "1" valid.
  T_Logic Check_Code(O_PreControl* Sender);
  // ID_LEVEL := the key's level in its code format; DETAILED from it.
  void Set_Code_Level();
  // The item cell checked against its dictionary, its name filled.
  void Check_Cell(O_Column* Col, int Row_No, T_Logic& OK);
  // Switches a control between entry (CONTROL_IS_EDITED) and display.
  void Enable_Control(const char* name, bool enabled);
  // The named control's text ("" without it).
  std::string Ctrl_Text(const char* name);
  // A grid named `name` over `table` inside `parent` (the screen when
  // null); the caller adds its columns and places it.
  O_Grid* Make_Grid(QWidget* parent, const char* name, const char* table);
};

class TB_DS_OFFER_BP : public O_Offer_Def_Form {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_DEFrmProp1StartForm(QObject* Sender);
  void DS_OFFER_BPValidate(O_PreControl* Sender, T_Logic& OK);
  void DetailedInitData(O_PreControl* Sender);
  void ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void DS_ITEM_CATEGORY_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void DS_ITEM_CLASSIFY_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void PREV_MONTH_DS_OFFER_BPValidate(O_PreControl* Sender, T_Logic& OK);
  void data_GridPreValidate(O_PreControl* Sender, T_Logic& OK);
  void MAX_BPPreValidate(O_PreControl* Sender, T_Logic& OK);
  void SELECTED_ITEMS_MARKPreValidate(O_PreControl* Sender, T_Logic& OK);
  void FOR_ALL_INVPreValidate(O_PreControl* Sender, T_Logic& OK);
  // Enterable exactly for kind 1.
  void IS_CATEGORYPreValidate(O_PreControl* Sender, T_Logic& OK);
  void IS_CATEGORYChangeValue(O_PreControl* Sender);
  void FOR_PROGRAMSValidate(O_PreControl* Sender, T_Logic& OK);
  void FOR_PROGRAMSChangeValue(O_PreControl* Sender);
  void O_DEFrmProp1Before_Save(T_Logic& OK);
  // An empty previous month's offer is stored empty.
  void DoSaved_Flds_Event(O_Flds& Flds) override;

  O_Grid* Data_Grid() const { return f_prizes; }
  O_Grid* Item_Classify_Grid() const { return f_classify; }
  O_PageControl* Pages() const { return f_pages; }
  // Whether the "Item Classifications" page is shown.
  bool Classify_Page_Shown() const;

 private:
  int Kind();
  void Show_Classify_Page(bool shown);
  void Clear_Prev_Month();
  // The entry rules of the kind; `clear` also empties what the kind does
  // not use (a change of kind by the user).
  void Apply_Kind(bool clear);

  O_Grid* f_prizes = nullptr;
  O_Grid* f_classify = nullptr;
  O_PageControl* f_pages = nullptr;
};

class TB_DS_OFFER_FOR_ITEM : public O_Offer_Def_Form {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void DS_OFFER_FOR_ITEMValidate(O_PreControl* Sender, T_Logic& OK);
  void Items_GridKey_Flds_Event(O_Flds* Flds);
  void BONUS_GridKey_Flds_Event(O_Flds* Flds);
  void QTY_FOR_OFFERPreValidate(O_PreControl* Sender, T_Logic& OK);
  void QTY_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void O_DEFrmProp1Before_Save(T_Logic& OK);

  O_Grid* Items_Grid() const { return f_items; }
  O_Grid* Bonus_Grid() const { return f_bonus; }

 private:
  // Whether ITEM_QTY_TYPE is the total (its first choice; also when unset).
  bool Total_Qty();

  O_Grid* f_items = nullptr;
  O_Grid* f_bonus = nullptr;
};

class TB_DS_OFFER_SLICE : public O_Offer_Def_Form {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void DS_OFFER_SLICEValidate(O_PreControl* Sender, T_Logic& OK);
  void ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);

  O_Grid* Item_Grid() const { return f_grid; }

 private:
  O_Grid* f_grid = nullptr;
};

// Registers the three screens' classes and definitions.
void Register_Offer_Def_Screens();

}  // namespace vdo

// The gift exchange screen `TT_DS_CHANGE_INV_GIFT` (T_DS_CHANGE_INV_GIFT,
// dictionary DS_CHANGE_INV, definition t_ds_change_inv_gift.json): the
// item exchange's sister for gift lines the store cannot cover. It shares
// the item exchange's header, its four item grids, its after-save,
// after-commit, print, opener hand-back and delete; it embeds no invoice
// screen.
//
// The gift page holds `GIFT_INV_ITEM_GRID`: `Load_gifts_Btn` brings the
// original's gift lines the store cannot issue whose item defines an
// alternative group (distribution/documents/gift_exchange.h); the user
// marks a row (`EDIT_ALT_ITEM`) and picks an alternative of the same group
// (else -1225). The save turns the marked rows into the return and new
// invoices and the issue voucher, all of no value, and fills the item and
// stock grids it stores with the exchange; each attempt starts from empty
// generated grids, so a refused save leaves nothing behind for the next.
//
// The gift grid reads the new-items rows of a stored exchange (the gift in
// PACKING_ID, the alternative in ITEM_ID, the group in REL_ID) and is never
// stored itself. Every header row this screen writes carries SENT "G"; its
// document search and validity list only those rows (of the distributor).
// A stored exchange of another service centre than DEF_SL_LOC is refused
// (20020).
#pragma once

#include <string>

#include "distribution/documents/gift_exchange.h"
#include "distribution/screens/exchange/change_inv_form.h"

namespace vdo {

class TT_DS_CHANGE_INV_GIFT : public TT_DS_CHANGE_INV {
 public:
  TT_DS_CHANGE_INV_GIFT();

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // ---- Handlers of the definition (the rest are the item exchange's)
  void O_DEFrmProp1StartForm(QObject* Sender);
  void O_DEFrmProp1Clear(QObject* Sender);
  void O_DEFrmProp1Saved_Flds_Event(O_Flds& Flds);
  void Valid_Key(O_PreControl* Sender, T_Logic& OK);
  void DS_CHANGE_INVSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void DS_CHANGE_INVValid_Filter_Event(O_PreControl* Sender);
  void ORG_INV_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void ORG_INV_IDValid_Filter_Event(O_PreControl* Sender);
  void ORG_INV_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void O_DEFrmProp1Before_Save(T_Logic& Result);

  // ---- The gift page
  // Loads the gift lines into the grid: a row already there keeps its group
  // and its alternative and takes the fresh quantity; a failed read leaves
  // the grid as it was.
  void Load_gifts_BtnClick(QObject* Sender);
  // The alternative may be entered only on a marked row.
  void GIFT_ALT_ITEM_ID_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  // The alternatives of the row's group, the gift itself left out.
  void GIFT_ALT_ITEM_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  // The item known, an alternative of the row's group (-1225), then its
  // stock in the store into GIFT_ALT_ST_QTY.
  void GIFT_ALT_ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);

  O_Grid* Gift_Grid() const { return f_gift; }
  // The marked rows of the gift grid as the documents need them.
  std::vector<Gift_Row> Gift_Rows();

 private:
  void Make_Gift_Page();
  // The generated grids emptied (a new save attempt).
  void Empty_Generated_Grids();
  // The exchange's outputs into its grids and header.
  void Put_Gift_Docs(const Gift_Exchange& exchange);

  O_Grid* f_gift = nullptr;
  int f_gift_page = -1;
  std::string f_last_key;
  std::string f_last_org_id;
};

void Register_Change_Inv_Gift_Screen();

}  // namespace vdo

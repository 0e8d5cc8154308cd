// The compound items screen `TD_E_IT_SETS` (D_E_IT_SETS, dictionary
// ST_ITEM, table ST_ITEM_TBL): items of type 2 made of other items, with
// their offer settings on the page "Offers" and their components in `GRID`
// on the page "Item Components" (ST_ITEM_SET_TBL: REL_IT_ID, ITEM_QTY,
// PACKING_ID, PACK_UNITS).
//
// The screen reaches compound items only: its key's search and its
// navigation (first, last, next, previous) keep to ITEM_TYPE "2", and the
// code of an item of another type is refused with 1003 before the engine
// reads it (under the type filter alone the engine would take it for a new
// item and store a second row of that code). A new item starts with
// ITEM_TYPE 2 and ITEM_ACTV 0.
//
// Components are stock or non-stock items (types 0 and 1), one row each;
// a row with an item and no quantity refuses the save (1033), a wholly
// empty row is left out. The packing column (hidden here) may be entered
// only for an item that has packings (`HAS_PACKING`, set when the
// component is validated), searches that item's packings, and refuses a
// packing of another item (1035).
#pragma once

#include "core/types.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_Column;
class O_Flds;
class O_Grid;
class O_PageControl;
class O_PreControl;

// Messages of the stock message set.
// "This is not an Item Set"
inline constexpr int kST_Not_Item_Set = 1003;
// "Item Qty Must Not Equal Zero .. Please Check."
inline constexpr int kST_Item_Qty_Missing = 1033;
// "Item Packing No. Not For This Item"
inline constexpr int kST_Packing_Not_Of_Item = 1035;

class TD_E_IT_SETS : public O_DEForm {
 public:
  // The engine's creation, then the pages and the components' grid.
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // ---- The key
  void Valid_Key(O_PreControl* Sender, T_Logic& OK);
  void ITEM_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Query_Flds);
  void ITEM_IDValid_Filter_Event(O_PreControl* Sender);
  void ITEM_TYPEInitData(O_PreControl* Sender);
  void ITEM_ACTVInitData(O_PreControl* Sender);

  // ---- Navigation over compound items, each error shown
  void Go_To_First_Record(QObject* Sender);
  void Go_To_Last_Record(QObject* Sender);
  void Go_ToNext_Record(QObject* Sender);
  void Go_To_Prev_Record(QObject* Sender);

  // ---- Saving: 1033 at the first filled row without a quantity
  void O_DEFrmProp1Before_Save(T_Logic& OK);

  // ---- Components
  void REL_IT_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Query_Flds);
  void REL_IT_IDvalid_Filter_Event(O_PreControl* Sender);
  // Accepted component: HAS_PACKING from the item's packings.
  void REL_IT_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void REL_PACKING_DESCR_COL_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void REL_PACKING_DESCR_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  // The packings of the row's item, its code bound.
  void REL_PACKING_DESCR_COLSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Query_Flds);

  O_Grid* Components_Grid() const { return f_grid; }
  O_PageControl* Pages() const { return f_pages; }

 private:
  O_Grid* f_grid = nullptr;
  O_PageControl* f_pages = nullptr;
};

}  // namespace vdo

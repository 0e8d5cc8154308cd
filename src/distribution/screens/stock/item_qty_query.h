// The item balance screen `TP_ST_ITEM_Qty_Query` (screen P_ST_ITEM_QUERY,
// dictionary ST_ITEM, definition p_st_item_query.json): an item's
// quantity per store and batch. The key control ITEM_ID takes an item,
// ITEM_NAME shows its name, and BALANCE_GRID (display only, nothing saved)
// shows one row per store and batch: store id, store name in the screen's
// language, batch and the valid quantity, the sum of QTY x PACK_UNITS x
// VOU_SIGN of the item's voucher rows (reservations sign 0 and count
// nothing).
//
// Validating a changed ITEM_ID: the engine's id validation (its refusal
// shown); an item without a record: -1106 shown and the entry refused;
// otherwise the grid is filled from the balance query. The batch column is
// shown read-only when the item's costing method (its first row's) is not
// 0, else hidden; an item without movements shows an empty grid with the
// batch hidden.
#pragma once

#include <memory>
#include <string>

#include "core/enums.h"
#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Grid;
class O_PreControl;

class TP_ST_ITEM_Qty_Query : public O_PForm {
 public:
  // The engine's creation, then the balance grid.
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  O_Grid* Balance_Grid() const { return f_grid; }
  // Empties the grid and fills it for the item: 0, or the query's status
  // (the grid then stays empty).
  int Fill_Balance_Grid(const std::string& item_id);

  void ITEM_IDValidate(O_PreControl* Sender, T_Logic& OK);

 private:
  O_Grid* f_grid = nullptr;
};

// The screen made for the default session and started as
// `Show_Item_Qty_Form` starts it, not shown: owner module, language, the
// item put into ITEM_ID and validated. Null when the screen does not load.
std::unique_ptr<TP_ST_ITEM_Qty_Query> Open_Item_Qty_Form(const std::string& module_id, const std::string& item_id,
                                                          T_Language language);
// Opens the screen for the item, shows it modally and frees it when it
// closes.
void Show_Item_Qty_Form(const std::string& module_id, const std::string& item_id, T_Language language);

// Registers the screen's class and definition.
void Register_Item_Qty_Query();

}  // namespace vdo

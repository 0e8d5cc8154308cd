// The packing document of many shipments `TT_DS_Shipment_Add_Packing`
// (T_DS_SHIPMENT_ADD_PACKING): a shipment transaction of type "ADD_PACK"
// whose rows (SHIPMENT_GRID over DS_SHIPMENT_TRANS_DETAIL_TBL) name a
// shipment with its packages and scale weight.
//
//   Before_Save   an empty grid refuses (-1188)
//   After_Save    the add-packing step on every row (status "2" with the
//                 row's packages and weight; accepted from "1" "2" "6"),
//                 then its undo on the rows taken out in this edit
//   After_Delete  the undo on every row
//
// The undo returns only shipments still at "2" and live to "1" with no
// packages and weight 0; a shipment that moved on (delivered meanwhile)
// refuses the save or the delete, naming it, and nothing is written.
#pragma once

#include <string>
#include <vector>

#include "core/types.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_Column;
class O_Flds;
class O_Grid;
class O_PreControl;
class TC_SA_Params;

class TT_DS_Shipment_Add_Packing : public O_DEForm {
 public:
  TT_DS_Shipment_Add_Packing();
  ~TT_DS_Shipment_Add_Packing() override;

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void DS_SHIPMENT_TRANSValidate(O_PreControl* Sender, T_Logic& OK);
  void LOC_IDInitData(O_PreControl* Sender);
  void TRANS_TYPEInitData(O_PreControl* Sender);
  void DS_SHIPMENT_COLSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void DS_SHIPMENT_COLvalid_Filter_Event(O_PreControl* Sender);
  void DS_SHIPMENT_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void SHIPMENT_GridSaved_Flds_Event(O_Flds* Flds);
  void O_DEFrmProp1Before_Save(T_Logic& OK);
  void O_DEFrmProp1After_Save(T_Logic& OK);
  void O_DEFrmProp1After_Delete(T_Logic& OK);

  // The rows' shipments packed (the step) or unpacked (its undo); 0 or the
  // refusal's number, shown naming the shipment.
  int Set_Shipment_Packing(bool packed);
  // The undo on the shipments of the rows taken out in this edit.
  int Unpack_Deleted_Rows();

  O_Grid* Grid() const { return f_grid; }

 private:
  std::string param(const char* name) const;
  int show_refusal(int rc, const struct Ship_Refusal& refused);

  O_Grid* f_grid = nullptr;
  // The shipments of the rows deleted in this edit, taken before the grid's
  // save empties its deleted rows.
  std::vector<std::string> f_deleted;
};

void Register_Ship_Packing_Screen();

}  // namespace vdo

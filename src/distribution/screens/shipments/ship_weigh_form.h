// The packing station's weighing screen `TP_DS_Shipment_Weight`
// (P_DS_SHIPMENT_WEIGHT): the packer chooses a prepared shipment, counts
// its cartons per carton type (DETAIL_GRID over DS_SHIPMENT_CARTON_TBL,
// one row per live type of DS_CARTON_TBL) or types a plain packing count
// when no carton types are defined, reads the scale ("Read From Balance")
// or types the weight, may open the items review, and processes:
//
//   weigh step   NO_OF_PACKING, GUID_WEIGHT, status "2" (the machine
//                accepts "0" "1" "2" "6" while live)
//   cartons      the grid's rows saved under the shipment
//   document     a "DS_SHIP_WEIGHT" shipment transaction with the remarks,
//                the count and the weight
//
// all in the process transaction: any failure rolls the whole back, prints
// nothing and keeps the screen's data. After the commit one label per
// package is printed from the layout "DS_SHIPMENT_WEIGHT" and the screen
// clears. A count of 0 writes nothing and prints nothing.
//
// Choosing a shipment refreshes its actual weight and amounts at once,
// outside the process (which also resets its review mark SENT); the frame
// around the review controls is green while the loaded shipment had been
// reviewed.
#pragma once

#include <memory>
#include <string>

#include "core/decimal.h"
#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Column;
class O_Control;
class O_Data_Table;
class O_Grid;
class O_Panel;
class O_PreControl;

// The frame's colour of a reviewed shipment (blue-green-red).
inline constexpr T_Color kReviewed_Frame_Color = 0x008000;

class TP_DS_Shipment_Weight : public O_PForm {
 public:
  TP_DS_Shipment_Weight();
  ~TP_DS_Shipment_Weight() override;

  // The engine's creation, the carton grid and the two buttons.
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_PFrmProp1StartForm(QObject* Sender);
  void O_PFrmProp1Clear(QObject* Sender);
  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);
  void DS_ShipmentValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_ShipmentSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void DS_ShipmentValid_Filter_Event(O_PreControl* Sender);
  void PACKING_COUNTPreValidate(O_PreControl* Sender, T_Logic& OK);
  void PACKING_COUNTValidate(O_PreControl* Sender, T_Logic& OK);
  void PACKING_COUNTChangeValue(O_PreControl* Sender);
  void GUID_WEIGHTValidate(O_PreControl* Sender, T_Logic& OK);
  void CARTON_COUNT_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void Read_balance_BtnClick(QObject* Sender);
  void item_review_BtnClick(QObject* Sender);
  void review_ItemsChangeValue(O_PreControl* Sender) { (void)Sender; }
  void review_ItemsInitData(O_PreControl* Sender) { (void)Sender; }

  // The live carton types (HELD below "1" or null) into `f_carton_table`.
  void Load_Cartons();
  // A row per live carton type, after the rows already there, each with
  // its type's unit weight.
  void Fill_Carton_Rows();
  // With cartons counted: PACKING_COUNT := their count, PACKING_WEIGHT :=
  // their weight; else nothing changes. WEIGHT_DIFF follows.
  void Sum_Cartons();
  // CARTON_TOTAL_WEIGHT of the row := count x unit weight, then the sums.
  void Carton_Row_Total(int row);
  // PACKING_COUNT x the packing unit weight.
  Decimal Get_Packing_Weight();
  // The items review of this shipment, modal; ITEMS_REVIEWED takes its
  // answer.
  void Open_Items_Review();
  // The weigh step, the carton rows and the document; 0 or the first
  // failure.
  int Save_Weight();
  int Write_Weight_Trans();
  // One label per package on the printer (the layout prints only when its
  // file exists).
  void Print_Packing_Labels();

  O_Grid* Carton_Grid() const { return f_grid; }
  const Decimal& packing_unit_weight() const { return f_packing_unit_weight; }

 private:
  std::string text_of(const char* name);
  Decimal dec_of(const char* name);
  void set_dec(const char* name, const Decimal& value);
  void paint_frame(bool reviewed);
  void refresh_weight_diff();

  O_Grid* f_grid = nullptr;
  Decimal f_packing_unit_weight;
  std::unique_ptr<O_Data_Table> f_carton_table;
};

void Register_Ship_Weigh_Screen();

}  // namespace vdo

// The return of undelivered shipments `TT_DS_SHIPMENT_RET_DLV` (screen id
// T_DS_SHIPMENT_RET_DLV): a receiver brings back shipments he took out
// (status "3"); the return document (TRANS_TYPE "RET_DLV", header in
// DS_SHIPMENT_TRANS_TBL, one row per shipment in
// DS_SHIPMENT_TRANS_DETAIL_TBL) sets them to "6" in its save transaction,
// and deleting it sets them back to "3". A stored return is only viewed.
//
//   row entered   the shipment exists (its columns filled), is not in
//                 another row (-1130), is the document receiver's (20040)
//                 and in "3" (the status's message, else -1225)
//   Before_Save   an empty grid refuses (-1188); the program counts
//   After_Save    the return step on every row, checked again in the
//                 statement (another station, a changed receiver): a
//                 refusal names the shipment and rolls the document back
//   After_Delete  the undo on every row: only shipments still in "6";
//                 one that moved on refuses the delete
//
// "Fill Data" adds the receiver's "3" shipments (void and held included,
// in no particular order); "Calc Programs" counts the program items of the
// rows, whose captions are the program items the displays PROGRAM_ITEM ..
// PROGRAM_ITEM4 show; "Request by shipment" loads the last return that
// holds it, its search offering shipments past "3", live and not held.
#pragma once

#include <string>

#include "core/lines.h"
#include "core/types.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_Column;
class O_Grid;
class O_PreControl;
class O_UserBtn;

class TT_DS_SHIPMENT_RET_DLV : public O_DEForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_DEFrmProp1StartForm(QObject* Sender);
  void O_DEFrmProp1Before_Save(T_Logic& OK);
  void O_DEFrmProp1After_Save(T_Logic& OK);
  void O_DEFrmProp1After_Delete(T_Logic& OK);
  void DS_SHIPMENT_RET_DLVValidate(O_PreControl* Sender, T_Logic& OK);
  void RECEIVERValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SMValidate(O_PreControl* Sender, T_Logic& OK);
  void TRANS_TYPEInitData(O_PreControl* Sender);
  void PROGRAM_ITEMInitData(O_PreControl* Sender);
  void PROGRAM_ITEM2InitData(O_PreControl* Sender);
  void PROGRAM_ITEM3InitData(O_PreControl* Sender);
  void PROGRAM_ITEM4InitData(O_PreControl* Sender);
  void DS_SHIPMENT_REQUESTSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void DS_SHIPMENT_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void DS_SHIPMENT_REQUESTValidate(O_PreControl* Sender, T_Logic& OK);
  void Fill_BtnClick(QObject* Sender);
  void calc_programs_BtnClick(QObject* Sender);
  void bakery_data_BtnClick(QObject* Sender);
  // The bakery items dialog over the grid's shipments.
  void Show_Bakery_Data();

  // The status move of the rows: `returned` '1' the return, else its
  // undo. 0 or the refusal's number (shown, naming the shipment).
  int Update_Shipments_Return(T_Logic returned);
  // PROGRAMS_COUNT .. PROGRAMS_COUNT4 of every row from its program items.
  void Calc_Program_Counts();
  // The last return holding the requested shipment loaded, the grid on
  // its row; the search's status.
  int Find_Return_Of_Shipment();

  O_Grid* Grid() const { return f_grid; }

 private:
  std::string receiver();
  void show_name(const char* display, O_Flds& rec);
  O_Grid* f_grid = nullptr;
  bool f_filling = false;
};

void Register_Ret_Dlv_Screen();

}  // namespace vdo

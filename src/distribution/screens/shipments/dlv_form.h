// The delivery of shipments to a receiver `TT_DS_SHIPMENT_DLV` (screen id
// T_DS_SHIPMENT_DLV): a batch of counted and packed shipments ("2") or of
// shipments back from an earlier receiver ("6") handed to one receiver as
// one delivery document (TRANS_TYPE "DLV", header in DS_SHIPMENT_TRANS_TBL,
// one row per shipment in DS_SHIPMENT_TRANS_DETAIL_TBL).
//
//   row entered   the shipment exists (its columns filled), is not in
//                 another row (-1130), is "2" or "6" and live (void 20045,
//                 held -1109, delivered or paid: the status's message,
//                 else -1225); its amount recomputed and stored; its
//                 contact notes filled. A refused row is emptied.
//   Before_Save   an empty grid refuses (-1188); the program counts; the
//                 shipments the stored document held are read
//   After_Save    the delivery step on the rows (ship_delivery.h): a re-save
//                 undoes the stored rows first, so a row taken out ends in
//                 "2" and a collected one refuses the whole save
//   After_Delete  the undo of the stored rows ("3" by this receiver -> "2")
//   After_Commit  rows sorted by area; printing offered
//
// "Fill Data" (tab "Load") lists the "2" shipments with packages by date
// and zone; "Fill Ret. Data" adds the receiver's returned shipments through
// the picker; "Load Programs" counts the program items; "Request by
// shipment" loads the last delivery that holds it. The tabs "Load" and
// "Bakery Grid 2" show the bakery load sheet of a stored delivery.
#pragma once

#include <memory>
#include <string>

#include "core/lines.h"
#include "core/types.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_Column;
class O_Grid;
class O_PageControl;
class O_PreControl;
class O_UserBtn;
struct Bakery_Sheet;

class TT_DS_SHIPMENT_DLV : public O_DEForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;
  void Set_Lang(T_Language ALang) override;

  void O_DEFrmProp1StartForm(QObject* Sender);
  void O_DEFrmProp1Before_Save(T_Logic& OK);
  void O_DEFrmProp1After_Save(T_Logic& OK);
  void O_DEFrmProp1Before_Delete(T_Logic& OK);
  void O_DEFrmProp1After_Delete(T_Logic& OK);
  void O_PFrmProp1After_Commit(QObject* Sender);
  void O_DEFrmProp1Print(QObject* Sender);
  void O_DEFrmProp1PrePrint(QObject* Sender);
  void DS_SHIPMENT_DLVValidate(O_PreControl* Sender, T_Logic& OK);
  void RECEIVERValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SMValidate(O_PreControl* Sender, T_Logic& OK);
  void TRANS_TYPEInitData(O_PreControl* Sender);
  void PROGRAM_ITEMInitData(O_PreControl* Sender);
  void PROGRAM_ITEM2InitData(O_PreControl* Sender);
  void PROGRAM_ITEM3InitData(O_PreControl* Sender);
  void PROGRAM_ITEM4InitData(O_PreControl* Sender);
  void GridBefore_Delete_Row(int Row_No, T_Logic& OK);
  void DS_SHIPMENT_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void DS_SHIPMENT_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void DS_SHIPMENT_REQUESTValidate(O_PreControl* Sender, T_Logic& OK);
  void Fill_BtnClick(QObject* Sender);
  void Fill_RET_BtnClick(QObject* Sender);
  void calc_programs_BtnClick(QObject* Sender);

  // PROGRAMS_COUNT .. PROGRAMS_COUNT4 of the rows from their program items.
  void Calc_Program_Counts();
  // The last empty row removed; SHIPMENT_COUNT := the rows.
  void Update_Shipment_Count();
  // The delivery step (`delivered` '1') or its undo on the document's
  // shipments; 0 or the refusal's number (shown, naming the shipment).
  int Update_Shipments_Delivery(T_Logic delivered);
  void Fill_Row_Contact_Notes(int Row_No);
  void Fill_All_Contact_Notes();
  // The last delivery holding the requested shipment loaded, the grid on
  // its row; the search's status.
  int Find_Delivery_Of_Shipment();
  // The picker's shipments added as rows, each validated silently.
  void Add_Returned_Shipments();

  // The bakery load sheet (TEMP_GRID, TEMP_GRID_2) of the loaded delivery;
  // `item_list` (emptied first) takes its item codes.
  void Fill_Bakery_Grids(TStringList& item_list);
  void Print_Bakery_Sheet(const TStringList& item_list);
  void Print_Bakery_Sheet_2(const TStringList& item_list);
  void Print_Bakery_Sheets();

  O_Grid* Grid() const { return f_grid; }
  O_Grid* Temp_Grid(int sheet) const { return sheet == 0 ? f_temp : f_temp_2; }
  // The picker's choice without a window (tests): the codes it returns.
  void Set_Picker_Seam(std::function<TStringList(const std::string& receiver)> seam) { f_picker = std::move(seam); }

 private:
  std::string text_of(const char* name);
  void show_name(const char* display, O_Flds& rec);
  void add_validated_rows(const TStringList& codes);
  void fill_sheet(O_Grid& grid, const Bakery_Sheet& sheet, const char* suffix);
  void print_sheet(const TStringList& item_list, int sheet);
  void make_pages();
  O_Grid* make_temp_grid(QWidget* page, const char* suffix);

  O_Grid* f_grid = nullptr;
  O_Grid* f_temp = nullptr;
  O_Grid* f_temp_2 = nullptr;
  O_PageControl* f_pages = nullptr;
  std::vector<O_UserBtn*> f_buttons;
  bool f_filling = false;
  // The stored document's shipments and receiver, read at the save or the
  // delete inside its transaction.
  TStringList f_stored;
  std::string f_stored_receiver;
  std::function<TStringList(const std::string&)> f_picker;
};

void Register_Dlv_Screen();

}  // namespace vdo

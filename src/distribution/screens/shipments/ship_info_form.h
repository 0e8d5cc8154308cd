// The shipment information screen `TP_DS_SHIPMENT_INFO` (P_DS_SHIPMENT_INFO,
// dictionary DS_SHIPMENT, definition p_ds_shipment_info.json) and its print
// choice dialog `TP_DS_SHIPMENT_CHOOSE_PRINT` (P_DS_SHIPMENT_CHOOSE_PRINT,
// p_ds_shipment_choose_print.json).
//
// The information screen shows one shipment, read only: its header, its
// credit invoices (INV_GRID), sales issue vouchers (ST_DOC_GRID), returns
// (RET_INV_GRID), the delivered and invoiced quantity of each item
// (ITEMS_GRID) and WEIGHT_DIFF, the scale weight less the expected weight
// and the packing (0 while the status is below "2"). The shipment search
// lists live shipments of the distributor, date and status given; with no
// criterion it lists nothing. Every criterion is bound.
//
// Its print button ("Short Printing") asks the print choice dialog, then
// prints the screen's own layout and the layout "DS_SHIPMENT_INFO_ITEMS"
// (on the items printer when it is installed, the printer in use put back
// after) with the copies chosen.
//
// The dialog offers the two prints (both ticked), the copies (1) and the
// items printer among the installed printers, starting from the stored
// parameter DS_ITEMS_PRINTER (module "SA", the company, all users), which
// a different choice replaces when the dialog closes.
#pragma once

#include <string>

#include "core/decimal.h"
#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Control;
class O_Flds;
class O_Grid;
class O_PreControl;

class TP_DS_SHIPMENT_INFO : public O_PForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_PFrmProp1StartForm(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);
  void DS_ShipmentValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_ShipmentSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void Short_Print_Click(QObject* Sender);

  // ITEMS_GRID from the shipment's item list with zero lines kept; the
  // read's status.
  int Fill_Items_Grid();
  Decimal Packing_Weight() const { return f_packing_weight; }
  void Calc_Weight_Diff();

  O_Grid* Grid(const char* name);
  std::string ctrl_text(const char* name);

 private:
  // The documents' grids of the shown shipment, one read each; the first
  // failing read's status.
  int Load_Doc_Grids();
  // PAY_DATE and WEIGHT_INV_AMOUNT of the shown shipment.
  void Load_Extra_Fields();
  Decimal f_packing_weight;
};

class TP_DS_SHIPMENT_CHOOSE_PRINT : public O_PForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;

  void O_PFrmProp1StartForm(QObject* Sender);
  void O_PFrmProp1CloseForm(QObject* Sender);
  void PRINTING_TIMESInitData(O_PreControl* Sender);
  void PRINT_ITEMSInitData(O_PreControl* Sender);
  void PRINT_SHORTInitData(O_PreControl* Sender);

  // The installed printers into DS_ITEMS_PRINTER, the stored choice kept
  // and selected.
  void Fill_Printers();
  // A choice other than the kept one stored for all users; its status
  // (0 when nothing changed or nothing is chosen).
  int Store_Printer();

  bool Print_Short();
  bool Print_Items();
  int Printing_Times();
  std::string Items_Printer();

 private:
  std::string ctrl_text(const char* name);
  std::string f_kept_printer;
};

void Register_Ship_Info_Screens();

}  // namespace vdo

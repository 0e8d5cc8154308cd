// Batch printing of shipments `TP_DS_SHIPMENT_PRINT_MULTI`
// (P_DS_SHIPMENT_PRINT_MULTI, definition p_ds_shipment_print_multi.json).
//
// "Fill Data" lists in GRID the shipments of the chosen status that are
// prepared (PREPARE_STATUS "30"), not printed (DETAILED not "P"), not void
// and not held, within the dates (inclusive, as texts), the amounts (a
// limit of 0 is none), the shipping company and the zones chosen in
// SELECTED_CODES_LIST; every value is bound, the zones as a bound In list.
// A listed shipment that already has its print record in S_VALUES_TBL
// (DICT_ID "DS_SHIPMENT_PRINT", a non-empty FLD_NAME) is marked printed
// again and dropped from the list; the records are read in one statement
// per chunk of shipments, not one per row.
//
// "Print Shipments" prints rows 1 .. MAX_PRINT (the limit counts grid
// rows, empty ones too) through one shipment print screen
// (`TT_DS_Shipment_print`) this screen keeps for its lifetime: each row
// turns yellow, loads and prints; a printed row turns green; a row whose
// shipment would not load or print stays yellow and the run ends with
// "Not printing some shipments". MAX_PRINT 0 is refused with -1116.
#pragma once

#include <memory>
#include <string>

#include "core/lines.h"
#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Grid;
class O_PreControl;
class O_UserBtn;
class TT_DS_Shipment_print;

class TP_DS_SHIPMENT_PRINT_MULTI : public O_PForm {
 public:
  // The colours of a row being printed and of a printed one.
  static constexpr T_Color kPrinting_Color = 0x00FFFF;
  static constexpr T_Color kPrinted_Color = 0x008000;

  TP_DS_SHIPMENT_PRINT_MULTI();
  ~TP_DS_SHIPMENT_PRINT_MULTI() override;

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_PFrmProp1StartForm(QObject* Sender);
  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);
  void SHIPMENT_STATUSInitData(O_PreControl* Sender);
  void Select_codes_btnClick(QObject* Sender);
  void Fill_BtnClick(QObject* Sender);
  void Print_BtnClick(QObject* Sender);

  // The list read again (see the header comment); the first failing
  // step's status.
  int Fill_Shipment_Rows();
  // Rows whose shipment has its print record: marked again and deleted,
  // from the last row up; the first failing step's status.
  int Drop_Printed_Rows();
  // The run (see the header comment): the last print's printing_error, 0
  // when nothing printed, -1116 for MAX_PRINT 0.
  int Print_Shipment_Rows();
  // The zone condition on `column` over the list box's codes, its values
  // bound into `bind` under "ZONE_1", ...; "" for an empty list.
  std::string ListBox_Codes_Condition(const std::string& column, std::vector<std::pair<std::string, std::string>>& bind);

  O_Grid* Grid() const { return f_grid; }
  TT_DS_Shipment_print* f_shipment_form = nullptr;

 private:
  std::string ctrl_text(const char* name);
  // The shipments among `shipments` that have their print record, one
  // statement per chunk; the first failing read's status.
  int Read_Printed_Marks(const TStringList& shipments, TStringList& marked);

  O_Grid* f_grid = nullptr;
  O_UserBtn* f_print_btn = nullptr;
  std::unique_ptr<TT_DS_Shipment_print> f_owned_form;
};

void Register_Ship_Print_Multi_Screen();

}  // namespace vdo

// The review of delivered shipments `TT_DS_SHIPMENT_Review` (screen id
// T_DS_SHIPMENT_REVIEW): "Fill Data" lists the receiver's delivered
// shipments (status "3", not held, by place); each barcode scan ticks its
// shipment's row (EXIST_COL) and counts a carton (PACKING_COUNT), painting
// the row (distribution/shipments/ship_review.h). The review is saved as a
// shipment transaction of type DS_SHIPMENT_REVIEW (header and one row per
// shipment) only when every shipment was seen and, with "Packing Count
// Review", every carton counted; otherwise the error list names each. It
// changes no shipment. The reviewed delivery document (DS_SHIPMENT_DLV,
// kept on the header and every row) brings its receiver.
//
// The scan field takes the key strokes of a keyboard-wedge reader: the
// text is taken when it reaches the shipment code's length (plus two
// carton characters with "Use Paking Barcode"), then cleared, so a burst
// of scans is counted scan by scan. A refused scan beeps three times and
// asks until OK.
#pragma once

#include <string>
#include <vector>

#include "core/types.h"
#include "distribution/shipments/ship_review.h"
#include "forms/screens/de_form.h"

class QLineEdit;

namespace vdo {

class O_Grid;
class O_PreControl;

class TT_DS_SHIPMENT_Review : public O_DEForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // Refuses the save (error list shown) while `Check_Review` finds errors.
  void O_DEFrmProp1Before_Save(T_Logic& OK);
  void DS_SHIPMENT_REVIEWValidate(O_PreControl* Sender, T_Logic& OK);
  void RECEIVERValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENT_DLVValidate(O_PreControl* Sender, T_Logic& OK);
  void TRANS_TYPEInitData(O_PreControl* Sender);
  // The scan field changed: taken at its length (see the header comment).
  void DS_SHIPMENT_EDITChangeValue(const std::string& text);
  void Fill_BtnClick(QObject* Sender);

  // 0, -1225 (not listed) or -1116 (carton seen or one too many).
  int Scan_Shipment(const std::string& code, const std::string& carton);
  T_Logic Check_Review();
  // Three beeps and the numbered question until it is answered OK.
  void Beep_And_Confirm(int number);

  O_Grid* Grid() const { return f_grid; }
  QLineEdit* Scan_Edit() const { return f_scan; }
  const std::vector<Review_Row>& Rows() const { return f_rows; }

 private:
  bool ticked(const char* name);
  void sync_rows();
  O_Grid* f_grid = nullptr;
  QLineEdit* f_scan = nullptr;
  std::vector<Review_Row> f_rows;
};

void Register_Review_Screen();

}  // namespace vdo

// The packing station's items review: the packer scans every piece of a
// shipment's box and the screen counts per item.
//
// `TP_DS_SHIPMENT_Items_Review` (P_DS_SHIPMENT_ITEMS_REVIEW): the shipment
// (any existing one, typed once per clearing) lists its net stock items in
// ITEMS_GRID (COUNTER, ITEM_NAME, QTY_COL, ITEM_ID, QTY_COUNT_COL,
// EXIST_COL, ITEM_TYPE hidden, BAR_CODE_ID), the bag item DS_BAG_ITEM left
// out. A scan is the reader's key strokes into ITEM_BARCODE and Enter: the
// row of that barcode counts ITEM_COUNT more (1, or what F12's count dialog
// set for the next scan) and turns green when full, yellow while short.
// An unknown barcode (-1225) or a count beyond the quantity (-1116) beeps
// and asks until the packer answers OK (silent mode: at once).
//
// The process checks the counts: items short or never scanned go to the
// missing-quantity screen (`TDS_Shipment_items_Msg`), nothing written;
// otherwise the shipment's review count SENT rises by one in the statement
// itself (at most 9) and a "DS_SHIP_ITEM_REV" shipment transaction is
// written, then the screen clears for the next shipment. SENT is also the
// row's transfer mark: any later update of the shipment row resets it.
//
// `TDS_Fill_qty_form` (DS_Fill_qty_form): the count of the next scan;
// validating its field closes it. `TDS_REVIEW_SHIPMENT_ITEMS`
// (DS_REVIEW_SHIPMENT_ITEMS): four buttons, each opening one more review
// screen of its own, so that up to four reviews run side by side.
#pragma once

#include <memory>
#include <string>

#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Code_Balance_List;
class O_Control;
class O_Grid;
class O_PreControl;
class O_UserBtn;
class TDS_Shipment_items_Msg;

// Row colours (platform values, blue-green-red).
inline constexpr T_Color kReview_Full_Color = 0x008000;   // green
inline constexpr T_Color kReview_Short_Color = 0x00FFFF;  // yellow

class TP_DS_SHIPMENT_Items_Review : public O_PForm {
 public:
  TP_DS_SHIPMENT_Items_Review();
  ~TP_DS_SHIPMENT_Items_Review() override;

  // The engine's creation, the grid ITEMS_GRID, the buttons and the
  // screen's own missing-quantity screen.
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;
  // F12 without shift: "Fill Qty F12".
  void KeysHandling(QObject* Sender, T_Virtual_Key& Key) override;
  // Enter in the scan field takes the scan there (the field validated even
  // when the same code comes again) and keeps the focus for the next one.
  bool Control_Takes_Key(QWidget* control, T_Virtual_Key key) override;

  void O_PFrmProp1StartForm(QObject* Sender);
  // The shipment is typed only while the control is empty.
  void DS_SHIPMENTPreValidate(O_PreControl* Sender, T_Logic& OK);
  // An existing shipment (or none): its review count, names and store, the
  // count box when it was reviewed before, then the grid.
  void DS_SHIPMENTValidate(O_PreControl* Sender, T_Logic& OK);
  // One scan: `Scan_Barcode`, the field cleared, the count back to 1, the
  // focus back on the field. Always passes.
  void ITEM_BARCODEValidate(O_PreControl* Sender, T_Logic& OK);
  void ITEM_COUNTInitData(O_PreControl* Sender);
  void Fill_BtnClick(QObject* Sender);
  void Get_qty_BtnClick(QObject* Sender);
  void grid_next_pageClick(QObject* Sender);
  void grid_prev_pageClick(QObject* Sender);
  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);

  // The grid of the shown shipment's net items (counts start at 0).
  void fill_net_items_grid();
  // 0, or -1225 for a barcode no row has (nothing counted).
  int Scan_Barcode(const std::string& scanned);
  // Three beeps and the numbered question until the answer is OK; a box
  // not shown (silent mode) counts as OK.
  void Insist_Message(int number);
  // "1" when every item is counted in full; else "0" and the missing-
  // quantity screen shown with the list.
  T_Logic Review_Check();
  // The passed review written: SENT raised by one (not beyond 9) and the
  // review's shipment transaction. 0 or the first failure.
  int Save_Review();
  // After a compensation: the grid filled again from the reduced documents
  // and each item's counted quantity put back.
  void Reload_Review();

  O_Grid* Items_Grid() const { return f_grid; }
  TDS_Shipment_items_Msg* Msg_Form() const { return f_msg_form.get(); }
  T_Logic ok_review() const { return f_ok_review; }

 private:
  std::string text_of(const char* control);
  void update_page_buttons();
  long long cell_count(const char* column, int row);

  O_Grid* f_grid = nullptr;
  O_UserBtn* f_next_page = nullptr;
  O_UserBtn* f_prev_page = nullptr;
  std::unique_ptr<TDS_Shipment_items_Msg> f_msg_form;
  T_Logic f_ok_review = kLogicFalse;
};

class TDS_Fill_qty_form : public O_PForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  // The count typed: the dialog closes.
  void ITEM_COUNTValidate(O_PreControl* Sender, T_Logic& OK);
};

class TDS_REVIEW_SHIPMENT_ITEMS : public O_PForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;
  // The process and clear buttons hidden: the launcher only opens screens.
  void O_PFrmProp1StartForm(QObject* Sender);
  void form_btn1Click(QObject* Sender);
  void form_btn2Click(QObject* Sender);
  void form_btn3Click(QObject* Sender);
  void form_btn4Click(QObject* Sender);
  // A new review screen, modeless, captioned with the number; it frees
  // itself when closed. Null when it cannot be made.
  TP_DS_SHIPMENT_Items_Review* Open_Review(const std::string& number);
};

void Register_Items_Review_Screens();

}  // namespace vdo

// The missing-quantity screen `TDS_Shipment_items_Msg`
// (DS_SHIPMENT_ITEMS_MSG) of an items review: each item never scanned
// (silver row) or counted short (yellow row) with the missing quantity and
// the stock of the default store, printable (F4), and the button "Create
// Compensate Doc", which charges every missing quantity to the shipment's
// live invoices and its stock vouchers that issued the item, invoices
// first, the highest document number first, as far as they go. The
// document is filled, saved and printed by the compensation screen
// (TT_DS_COMPENSATE, made by its id: without it registered the button does
// nothing). After a compensation the button stays disabled until the list
// is shown again, and closing the screen reloads its review.
#pragma once

#include <functional>
#include <string>

#include "core/decimal.h"
#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Code_Balance_List;
class O_Data_Table;
class O_Grid;
class O_PreControl;
class O_UserBtn;

inline constexpr T_Color kMissing_Not_Scanned_Color = 0xC0C0C0;  // silver
inline constexpr T_Color kMissing_Short_Color = 0x00FFFF;        // yellow

class TDS_Shipment_items_Msg : public O_PForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // Process and clear hidden; the print button (F4) prints the screen.
  void O_PFrmProp1StartForm(QObject* Sender);
  // After a compensation: the review's reload.
  void O_PFrmProp1CloseForm(QObject* Sender);
  void DS_SHIPMENTInitData(O_PreControl* Sender);
  // The compensation; its failure shown.
  void Compensate_BtnClick(QObject* Sender);

  // The list (item, first-language name, balance: negative never scanned,
  // positive counted short) on the grid, then the screen shown modeless.
  void Show_Missing_Items(const O_Code_Balance_List& list);
  // The compensation document made, saved and printed through the
  // compensation screen; 0 when nothing was to be saved, else the save's
  // status.
  int Create_Compensation();

  std::string f_shipment_id;
  std::string f_store_id;
  std::function<void()> f_reload_review_event;
  bool f_compensate_is_created = false;

  O_Grid* Items_Grid() const { return f_grid; }
  O_UserBtn* Compensate_Btn() const { return f_compensate; }

 private:
  O_Grid* f_grid = nullptr;
  O_UserBtn* f_compensate = nullptr;
};

// The work table's columns: ITEM_ID, DOC_ID, ST_DOC_ID, GIFT_TYPE,
// ITEM_DOC_TYPE (texts), QTY, ST_QTY (numbers).
void Init_Missing_Work_Table(O_Data_Table& work);
// The item's missing quantity charged to the shipment's documents that
// issued it: live invoices first, then stock vouchers, each kind by
// document type and the highest number first; one work row per document
// charged (QTY only on invoice rows), `remaining` lowered by what was
// charged. 0 or the query's status.
int Allocate_Missing_Item(const std::string& session_id, const std::string& shipment, const std::string& item,
                          Decimal& remaining, O_Data_Table& work);

void Register_Missing_Items_Screen();

}  // namespace vdo

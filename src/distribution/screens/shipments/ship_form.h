// The shipment screen `TT_DS_Shipment` (T_DS_SHIPMENT, definition
// t_ds_shipment_form.json over the base's t_ds_shipment.json): the screen a
// user works a shipment in. On the base `TT_DS_Abs_Shipment` it adds
//   - Save New: a new header numbered and stored at once (PREPARE_STATUS
//     "10", SHIPMENT_STATUS, VOID and HELD "0"), then loaded by its number;
//   - the shipment kinds the type's ID_LEVEL carries (SHIPMENT_CATEGORY):
//     "E" a supplement of ORG_SHIPMENT, whose header fields it takes and
//     locks; "O" invoices of the sales orders of one order stamp, all of
//     them before the save; "F" at most DS_MAX_INV_IN_SHIPMENT invoices;
//   - the order stamp of an "O" shipment, claimed in the record-in-use
//     registry (dictionary "ORDER_STAMP") when the first order is taken and
//     released (this screen's registry rows) after every save, on clearing
//     and on closing;
//   - the buttons that open the credit invoice, credit return, exchange,
//     gift exchange and stock issue screens for the shipment (by screen id:
//     a screen not registered opens nothing);
//   - earlier delivery addresses, the user who readied the shipment;
//   - the deduction grids' handlers: a deserved-commission row is paid
//     through the late-bonus payment screen, a calculated deduction is
//     written through the deduction screen at the save, and the links of
//     a shipment's calculated deductions go with it.
//
// Status texts are compared as texts. Messages are shown in the screen's
// language; the -1 refusals are silent in `Execute_Error`.
#pragma once

#include <memory>
#include <string>

#include "core/types.h"
#include "distribution/core/sales_types.h"
#include "distribution/screens/shipments/ship_abs_form.h"

namespace vdo {

class O_Column;
class O_Custom_Grid;
class O_UserBtn;
class o_preForm;

class TT_DS_Shipment : public TT_DS_Abs_Shipment {
 public:
  // The edit colour of an empty SO_ID the invoice button asks for.
  static constexpr T_Color kSO_Missing_Color = 3779316;

  TT_DS_Shipment();
  ~TT_DS_Shipment() override;

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;
  // The inherited writer; then the five document buttons that are shown
  // are enabled only while the record exists, Save New only while not.
  void SetRecExist(T_Logic v) override;

  // ---- Form events
  void O_DEFrmProp1StartForm(QObject* Sender);
  void O_DEFrmProp1Before_Save(T_Logic& OK);
  void O_DEFrmProp1After_Save(T_Logic& OK);
  void O_DEFrmProp1After_Delete(T_Logic& OK);
  void O_DEFrmProp1Clear(QObject* Sender);

  // ---- Header handlers
  void DS_ShipmentValidate(O_PreControl* Sender, T_Logic& OK);
  void DISTR_IDPreValidate(O_PreControl* Sender, T_Logic& OK);
  void DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENT_PLACEPreValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENT_PLACE_2PreValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENT_COMPPreValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENT_COMP_2PreValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_STATEPreValidate(O_PreControl* Sender, T_Logic& OK);
  void OLD_DS_SHIPMENTPreValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENT_TYPEPreValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENT_COMPValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENT_PLACEValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENT_TYPEValidate(O_PreControl* Sender, T_Logic& OK);
  void ORG_SHIPMENTPreValidate(O_PreControl* Sender, T_Logic& OK);
  void ORG_SHIPMENTValidate(O_PreControl* Sender, T_Logic& OK);
  void ORG_SHIPMENTSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void ORG_SHIPMENTValid_Filter_Event(O_PreControl* Sender);
  void PREV_ADDRESSValidate(O_PreControl* Sender, T_Logic& OK);
  void SO_IDPreValidate(O_PreControl* Sender, T_Logic& OK);
  void SO_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void SO_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void SO_IDValid_Filter_Event(O_PreControl* Sender);
  void Fill_Ret_BtnClick();

  // ---- Buttons
  void Save_new_BtnClick();
  void Search_BtnClick();
  void Show_invoice_BtnClick();
  void Show_Ret_invoice_BtnClick();
  void Show_Change_inv_BtnClick();
  void Show_Change_gift_BtnClick();
  void stock_issue_BtnClick();
  void SO_BTNClick();

  // ---- Operations
  // Numbers and stores a new header (nothing when the record exists); the
  // session transaction's status.
  int Save_New_Shipment();
  // INV_GRID rows with an invoice and a sales order, duplicates removed.
  int Count_SO_Invoices();
  // The kind: SHIPMENT_CATEGORY as it stands.
  std::string Shipment_Kind();
  T_Logic Not_Supplement_Kind();
  // 0 or -1 (message shown).
  int Check_Shipment_Kind();
  int Check_Can_Add_Invoice();
  bool Check_Header_Complete();
  void Open_Invoice_Form();
  void Open_Ret_Invoice_Form();
  void Open_Change_Inv_Form();
  void Open_Change_Gift_Form();
  void Open_Stock_Issue_Form();
  // The target's control of that name takes the source's text (only into
  // an empty one when asked) and is validated by force; nothing for an
  // empty source or a target without the control.
  void Copy_Ctrl_To_Form(o_preForm* target, const std::string& name, O_Control* source, bool only_if_empty);
  void Set_Form_Perms(o_preForm* form, const std::string& menu_id);
  void Show_Btn_By_Perm(O_UserBtn* button, const std::string& menu_id);
  void Load_Prev_Addresses();
  void Clear_Prev_Addresses();
  void Load_Ready_User();
  int Save_Ready_User();
  int Get_Invoices_Order_Stamp(t_ds_order_stamp_rec& rec);
  // This screen's registry rows removed when it holds a stamp; the
  // registry's status.
  int Release_Order_Stamp();
  void Show_Sales_Orders();

  // ---- Deductions and bonus payments
  int Edit_Bonus_Payment(int Row_No);
  // The distributor's net bonus of the month before DOC_DATE's month less
  // what was paid of it.
  Decimal Get_Prev_Month_Unpaid_Bonus();
  // 0, or 20047 when that unpaid bonus is above the row's change.
  int Check_Deserve_Deduct(int Row_No);
  int Save_Calc_Deductions();
  int Save_Deduction_Voucher(int Row_No);
  int Delete_Deduct_Link(int Row_No);
  // The voucher's lines of DS_DISTR_BONUS_DEDUCT_TBL deleted and the month
  // totals of deductions (DEDUCTIONS) of their distributors written again,
  // their month rows locked first, as the deduction voucher's own delete
  // does; the first failure's status.
  int Delete_Deduction_Lines(const std::string& voucher);
  void fILL_DESERVE_BTNClick(int Row_No);
  void DEDUCT_DESERV_COMM_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void DISTR_BONUS_DEDUCT_GRID_Delete_Row(int Row_No, O_Custom_Grid* Grid, T_Logic& OK);
  void DEDUCT_CALC_COMM_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void DISTR_DEDUCT_ID_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void DISTR_DEDUCT_Grid_Delete_Row(int Row_No, O_Custom_Grid* Grid, T_Logic& OK);

  const t_ds_order_stamp_rec& Order_Stamp() const { return f_order_stamp_rec; }

 private:
  void open_exchange_form(const char* screen_id, const char* dict_id);
  O_Control* ctrl(const char* name);
  void set_text(const char* name, const std::string& text);
  // The document button's common road (Algorithms of the buttons): false
  // when the record is missing or the header incomplete (told).
  bool Doc_Button_Ready(bool check_header);
  // The screen of the id, open or created, given this screen's session,
  // module, the menu id's permissions and started; null when no screen of
  // that id is registered.
  o_preForm* Prepare_Doc_Form(const std::string& form_id, const std::string& menu_id, bool force_start);
  // A row delete of one of the deduction grids (see the handlers).
  void Delete_Deduct_Row(const char* grid, const char* voucher_col, const char* table, const char* key,
                         int Row_No, T_Logic& OK);
  void Release_On_Close();
  // INV_SO_ORDER_REF of the invoices' sales orders (their ADELIVERY), one
  // read; its status.
  int Load_SO_Order_Refs();

  t_ds_order_stamp_rec f_order_stamp_rec;
  std::string f_prev_shipment;
  std::string f_loaded_prepare;  // PREPARE_STATUS as loaded
};

void Register_Ship_Form_Screen();

}  // namespace vdo

// The invoice screen `TD_E_ABS_INV` (D_E_ABS_INV, definition
// d_e_abs_inv.json): the base of the cash, credit and return invoice
// screens, a data-entry screen over AR_INV_TBL with the items grid
// `VOUCHER_GRID` over SA_INVOICES_ITEMS_TBL.
//
// The arithmetic is the invoice line model below the screen
// (distribution/invoices/invoice_lines.h): the grid handlers turn a row's
// cells into the model's line, ask the model, and write back the figures
// of the lines it changed and the header totals. A row the model refuses
// (a negative figure, a discount outside 0..100, a value the decimal cannot
// hold) shows its numbered message naming the item; the cell keeps what
// was typed, the model keeps the row's last accepted figures, and a save
// is refused while such a row stands, so nothing of it is written.
//
// Header rules:
//   DOC_ID      entered only while DS_SHIPMENT is empty; a stored invoice
//               of another service centre 20020, made by another module
//               1220; posted: no data entry; with transactions: no modify
//               or delete; a non-return invoice that has a return 1226 and
//               no modify or delete; a credit invoice whose shipment is not
//               the screen's extra value "DS_SHIPMENT": no data entry.
//   DISTR_ID    changed only while no sales order is chosen and the grid
//               holds nothing but GIFT_TYPE 50 rows; a distributor owed
//               goods the store holds 20078.
//   LOC_ID      changed only while the grid is empty.
//   DOC_DATE    not changed while a saved invoice's items are changed; a
//               new date sets PERIOD_NO at once.
// A user who is not an administrator never gets modify or delete.
//
// Every value that reaches the database is bound.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/decimal.h"
#include "core/lines.h"
#include "core/types.h"
#include "distribution/invoices/inv_offers_run.h"
#include "distribution/invoices/invoice_lines.h"
#include "distribution/invoices/program_steps.h"
#include "forms/screens/de_form.h"

class QShowEvent;

namespace vdo {

class C_DS_Offer_BP_List;
class C_DS_Offer_Slice_List;
class C_DS_Offer_for_item_List;
class C_DS_Program_Offer_List;
class C_DS_Retail_Bonuses;
class O_Code_Balance_List;
class O_Column;
class O_Form;
class O_Custom_Grid;
class O_Grid;
class O_PreComboBox;
class O_PreControl;
class O_Data_Table;
class O_UserBtn;
class O_Value;
class TC_SA_Params;

// Messages of the sales message table (their texts are stored rows).
inline constexpr int kAR_Inv_Of_Other_Module = 1220;  // made by another module
inline constexpr int kAR_Inv_Has_Return = 1226;       // already returned
inline constexpr int kDS_Offers_Not_Recalculated = 20024;

class TD_E_ABS_INV : public O_DEForm {
 public:
  // The non-stock quantity answer and the line kinds the screen tells apart.
  static constexpr long double kNo_Stock_Limit = 99999999;
  static constexpr int kRequested_Item_Gift_Type = 50;
  static constexpr int kBag_Line_Kind = 9;

  TD_E_ABS_INV();
  ~TD_E_ABS_INV() override;

  void Create(QWidget* owner) override;
  // The numbering options of the distribution documents follow the session.
  void Setsession_id(const std::string& id) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // ---- Kinds of invoice
  static T_Logic Is_credit_Invoice(const std::string& Inv_Type);
  static T_Logic Is_Return_Invoice(const std::string& Inv_Type);
  std::string Inv_Type() const;
  // The screen's document type as the cash, credit and return screens set
  // it: FLAG_TYPE, VOU_SIGN and the numbering dictionary of DOC_ID.
  void Set_Inv_Type(const std::string& type);
  // The record's key is the type with the number: the types share AR_INV_TBL
  // and each numbers on its own, so a cash return may hold a cash invoice's
  // number; the existence check, load, update and delete name the type.
  std::unique_ptr<O_Flds> Form_Key_Flds() override;

  // ---- Virtual operations, in their order
  virtual void Qty_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  virtual std::string Get_Inv_Date();
  // The order's distributor (validated), remarks and shipping data.
  virtual int Fill_From_Order_Header(const O_Flds& order);
  // The chosen sales order closed ("S") or reopened ("D").
  virtual int Update_Sales_Order(const std::string& op);
  virtual void Calc_BP_Totals();
  virtual T_Logic Calc_Inv_Totals();
  virtual int Check_Item_Min_BP(int Row_No);
  virtual std::string Get_Inv_Id();
  virtual std::string Offer_Date();
  virtual void Set_OFFER_CALC_DATE();
  virtual void Adjust_Item_Prices(int Apply2Row_No);
  virtual T_Logic Check_Payments() { return kLogicTrue; }

  // ---- Screen services
  void disable_modify_delete();
  void set_shipment(QWidget* form) { f_shipment_form = form; }
  int Get_Row_In_Grid(const std::string& Item_No, const std::string& Batch_No, const std::string& Store_No);
  void Sort_Items();
  T_Logic Item_Has_R_Mark(int Row_No);
  void Refresh_Distr_BP();
  void Set_Period_No();
  void Fill_Stock_Voucher_Id();
  bool Can_Change_Distr();

  // ---- Prices and totals
  Decimal Get_Stock_Qty(const std::string& It_Id);
  Decimal Get_Item_Qty(int Row_No);
  Decimal Get_Discount_Ratio(Decimal pBP);
  void Set_Discount();
  T_Logic calc_row_prices(int Row_No);
  T_Logic Recalc_prices(int Row_No);
  void Calc_Items_Totals();
  void Calc_Inv_Tax();
  void Calc_Grid_Non_Stock_Total();
  void Calc_Credit_Weights();
  void Calc_Inv_Weights();
  void Calc_Activation_Amount();

  // ---- Form-property events
  void O_DEFrmProp1StartForm(QObject* Sender);
  void O_DEFrmProp1Clear(QObject* Sender);
  void O_DEFrmProp1Before_Save(T_Logic& OK);
  void O_DEFrmProp1Before_Delete(T_Logic& OK);

  // ---- Save, delete and commit (inv_save_form.cpp)
  void O_DEFrmProp1Save(QObject* Sender);
  void O_DEFrmProp1After_Save(T_Logic& OK);
  void O_DEFrmProp1After_Delete(T_Logic& OK);
  void O_DEFrmProp1After_Commit(QObject* Sender);
  void O_DEFrmProp1After_Rollback(QObject* Sender) { (void)Sender; }
  // Header fields added to the saved row: CREATE_SO, HOLD_PAY, REF_NO.
  void O_DEFrmProp1Saved_Flds_Event(O_Flds& Flds);
  // Each saved line: PERIOD_NO, DOC_DATE, STORE_ID and PACK_UNITS when it
  // lacks them; DLV_QTY := ST_QTY on a new invoice.
  void Voucher_GridSaved_Row_Flds(O_Flds& Flds, int Row_No);
  void Voucher_Grid_Insert_Row(int Row_No, O_Custom_Grid* Grid, T_Logic& Ok);
  void Voucher_GridBefore_Clear_Data(O_Custom_Grid* Grid, T_Logic& Ok);
  // The checks, each 0 or its message number.
  int Check_Fees_Hold_Credit();
  int Check_Allowed_Items();
  int Check_Issue_Qty(int& Row_No);
  int Check_Prize_Qtys();
  int Check_Grid_Total();
  int Check_Taxed_Net();
  int Check_Stock_Availability();
  // The stored lines' and header's totals against the grid's, exactly
  // (20032 when they differ or nothing is stored).
  int Check_Stored_Inv_Total();
  void Add_Handling_Fees_Item();
  int Update_New_Distr_Fees();
  // Order-driven invoicing ("SHIPMENT_CATEGORY" "O") without a sales
  // order: the cashier's answer whether to save anyway.
  bool Confirm_Without_Order();
  // The stock voucher written and the store balance checked again (1001).
  int Save_Inv_Stock_Voucher();
  // The tax rows when DS_GENERATE_TAX_INV is "1".
  int Save_Inv_Tax_Rows();
  void Release_Fees_Hold_Credit();
  int Activate_Distr_Extra();
  int Delete_Stock_Voucher_If_Stored();
  // A new cash invoice's line in "DS_INVOICES.log".
  void Write_Invoice_Log(bool printed);
  // The credit invoice added to its shipment screen: "1" when there is one.
  T_Logic Add_Inv_To_Shipment();
  // The linked shipment screen, else the open shipment screen of the type.
  O_Form* Shipment_Form();
  // The sales order's reserved stock issued into the shipment in its own
  // transaction: the issue vouchers listed in the shipment screen's column
  // "ST_DOC_ID", the order's distributors' bonus deductions added; 0 or
  // the failure (the rows added are taken off again).
  int Issue_Order_To_Shipment(O_Form& shipment);
  // The issue vouchers of the order into the shipment screen's grid.
  int Load_Order_Stock_Docs(O_Form& shipment);
  // Inside the multi cash-invoice screen: the saved number added to its
  // column; true when it was added there (nothing else follows).
  bool Add_To_Cash_Inv_Column();
  // Saved silently in its own transaction, then shown; this screen hidden.
  void Save_Shipment_Form(O_Form& shipment);
  // "1" when something was printed.
  virtual T_Logic Print_Invoice();
  void O_DEFrmProp1Print(QObject* Sender);
  // The stock-issue note's layout of a type.
  static std::string Stock_Note_Layout(const std::string& inv_type);
  bool Is_New_Inv();
  bool Grid_Has_Item(const std::string& item_id);
  bool Distr_Is_On_Hold();
  Decimal Grid_Total_Price();
  Decimal Ctrl_Dec(const char* name);

  // ---- Filling from a sales order (inv_order_form.cpp)
  void SO_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void SO_IDValid_Filter_Event(O_PreControl* Sender);
  void SO_IDValidate(O_PreControl* Sender, T_Logic& OK);
  // The order's lines into the grid: 0 or the read's status.
  int Fill_Grid_From_Order();
  // The validity condition of SO_ID (values as quoted literals).
  std::string SO_Valid_Filter();
  // Order-driven invoicing of a batch: "SHIPMENT_CATEGORY" "O" and
  // "MAX_ORDER" above 0.
  bool Order_Batch();

  // ---- Header controls
  void Doc_IdPreValidate(O_PreControl* Sender, T_Logic& OK);
  void Doc_IdValidate(O_PreControl* Sender, T_Logic& OK);
  void Doc_IdSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) { (void)Sender, (void)Flds; }
  void Doc_IdValid_Filter_Event(O_PreControl* Sender) { (void)Sender; }
  void Doc_DatePreValidate(O_PreControl* Sender, T_Logic& OK);
  void Doc_DateValidate(O_PreControl* Sender, T_Logic& OK) { (void)Sender, (void)OK; }
  void Doc_DateInitData(O_PreControl* Sender);
  void Doc_DateChangeValue(O_PreControl* Sender);
  void Void_CheckPreValidate(O_PreControl* Sender, T_Logic& OK) { (void)Sender, (void)OK; }
  void DISTR_IDPreValidate(O_PreControl* Sender, T_Logic& OK);
  void Valid_AR_ACC_ID(O_PreControl* Sender, T_Logic& OK);
  void DISTR_REQUESTERValidate(O_PreControl* Sender, T_Logic& OK);
  void DISTR_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void ITEM_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Query_Flds);
  void LOC_IDPreValidate(O_PreControl* Sender, T_Logic& OK);
  void LOC_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void LOC_IDInitData(O_PreControl* Sender);
  void STORE_IDInitData(O_PreControl* Sender);
  void STORE_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void FLAG_TYPEInitData(O_PreControl* Sender);
  void Branch_IdInitData(O_PreControl* Sender);
  void SHIFT_IDInitData(O_PreControl* Sender);
  void VOU_SIGNInitData(O_PreControl* Sender);
  void DS_SHIPMENTInitData(O_PreControl* Sender);
  void USER_IDInitData(O_PreControl* Sender);
  void BAG_BPInitData(O_PreControl* Sender);
  void NET_VALChangeValue(O_PreControl* Sender);

  // ---- Items grid (inv_grid.cpp): line kinds, item entry, quantities,
  // stock checks, row states and deletion. Rows count from 1; every
  // handler does nothing while F_Sort_Items is "1".
  //
  // Row predicates (distribution/invoices/line_kinds.h on the row's cells).
  T_Logic Is_Free_Row(int Row_No);
  T_Logic Is_Gift_Row(int Row_No);
  T_Logic Is_Set_Component(int Row_No);
  int Prize_Gift_Type(int Row_No);
  bool Is_Item_Offer_Gift(int Row_No);
  bool Is_Choice_Gift(int Row_No);
  bool Is_Order_Row(int Row_No);
  bool Row_Checks_Stock(int Row_No);
  bool Is_Set_Offer_Row(int Row_No);
  Decimal BP_Without_Set_Offers();
  // Operations.
  void Set_Row_State(int Row_No);
  void Set_Rest_Qty(int Row_No);
  void Set_Rest_Qtys();
  int Find_Duplicate_Row(int Row_No);
  int Find_Prize_Row_By_Tag(const std::string& tag);
  int Find_Prize_Source_Row(int Row_No);
  int Find_Prize1_Row(const std::string& sold_item);
  int Find_Prize2_Row(const std::string& sold_item);
  Decimal Item_Issued_Qty(const std::string& item_id);
  Decimal Item_Diff_Qty(int Row_No);
  int Check_ST_Qty(int Row_No, Decimal& out);
  int Check_Max_Qty(int Row_No);
  Decimal Distr_Item_Qty_In_Period(int Row_No);
  void Add_Inv_Item(const std::string& item_id);
  void Ensure_Empty_Last_Row();
  int Check_Row_Delete(int Row_No);
  void Remove_Zero_Rows();
  T_Logic Remove_Item_Dependents(const std::string& old_item, int Row_No);
  void Remove_Item_Prize_Rows(const std::string& sold_item);
  // With internal_process set and the focus in the items grid, the
  // update-item dialog over the grid (program_items_forms.cpp), in the
  // screen's session and language. Always 0.
  int Update_Items_Grid_Item_Data();
  // The lines the grid adds by itself while lines are entered: an item
  // set's components (inv_sets_form.cpp), an item's own offer prizes
  // (inv_item_offers_form.cpp) and the retail-gift packages
  // (inv_retail_form.cpp). The offers run removes its own lines.
  virtual T_Logic Fill_Set_Items(int Row_No);
  // 0, kErr_Code_Not_In_Master (no set definition) or kST_Not_Enough_Stock.
  virtual int Fill_Set_ST_Qtys(int Row_No, const std::string& op);
  virtual int Fill_Set_Qtys(int Row_No, const std::string& op);
  virtual void Delete_Item_Set_Items(int Row_No, const std::string& set_item);
  virtual void Apply_Retail_Bonus();
  virtual void Load_Item_Offer_Cells(int Row_No);
  virtual T_Logic Add_Prize1_Row(int Row_No);
  virtual T_Logic Add_Prize2_Row(int Row_No);
  virtual void Fill_Prize1_Qtys(int Row_No);
  virtual void Fill_Prize2_Qtys(int Row_No);
  virtual T_Logic Fill_Prize1_Qty(int Row_No);
  virtual T_Logic Fill_Prize2_Qty(int Row_No);
  virtual void Remove_Offer_Rows(const std::string& item_id);
  // Item offers (inv_item_offers_form.cpp).
  bool Item_Offer_Is_Current(int Row_No);
  void Clear_Item_Offer_Cells(int Row_No);
  T_Logic Distr_Has_Offer_Invoice(int Row_No);
  // The offers run's steps: the prizes of offers with an invoice-BP
  // condition, and the discount offers (ITEM_PRIZE_TYPE 3).
  void Apply_Item_Offers();
  void Apply_Row_Item_Offer(int Row_No);
  void Apply_Discount_Offers();
  Decimal BP_Without_Discount_Items();
  // Retail-gift packages (inv_retail_form.cpp).
  Decimal Retail_BP();
  void Remove_Retail_Rows();
  void Add_Package_Items(const std::string& package_id);
  // Default invoice items (inv_default_items_form.cpp): type 0 the Regular
  // items (kind 50), 1 the Admin item (kind 49).
  void Add_Default_Items(int type);
  void Remove_Default_Item_Rows();
  bool Admin_Item_Due();
  Decimal Admin_Item_Price();
  bool Has_Admin_Item_Today();
  // Handlers.
  void ITEM_ID_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void ITEM_IDvalid_Filter_Event(O_PreControl* Sender);
  void ITEM_IDDblClick(O_Column* Col, int Row_No);
  void ST_QTY_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void ST_QTY_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void Qty_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void QtyCellChange(O_Column* Col, int Row_No);
  void Edit_INV_QTY_PreValid(O_Column* Col, int Row_No, T_Logic& OK);
  void IS_Gift_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void GIFT_Type_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void GIFT_TypeCellChange(O_Column* Col, int Row_No);
  void GIFT_TypeInit_Event(O_Value& Value);
  void DS_PRIZE_ROW_IDCellChange(O_Column* Col, int Row_No) { (void)Col, (void)Row_No; }
  void PRIZE_ITEM_ID_PreValid(O_Column* Col, int Row_No, T_Logic& OK) { (void)Col, (void)Row_No, (void)OK; }
  void PRIZE_ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void DS_SALES_OFFER_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void DS_SALES_PACKAGE_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void DS_PRIZE_PACKAGE_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void DS_SALES_OFFER_ITEM_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void Delete_Set_Items(int Row_No, O_Custom_Grid* Grid, T_Logic& Ok);
  void Voucher_GridBefore_Delete_Row(int Row_No, O_Custom_Grid* Grid, T_Logic& Ok);
  // The initial values of two controls of the cash and credit layouts.
  void TABLE_FILLEDInitData(O_PreControl* Sender);
  void STOCK_INV_MODEInitData(O_PreControl* Sender);
  // The screen shown: no modify or delete for a clerk.
  void FormShow(QObject* Sender);

  // ---- The offers run (inv_offers_form.cpp): the button removes every
  // automatic gift line and recomputes them in one fixed sequence; the
  // decisions are distribution/invoices/inv_offers_run.h.
  // 0, or the status of the offer list that failed to load.
  int Load_Offers();
  void INV_OFFERLoad_Data_Event(O_PreComboBox* Sender);
  void Offer_BP_BtnClick();
  // 0, or the status of the step that failed (the run stops there).
  int Apply_All_Offers();
  void Apply_BP_Offers();
  void Apply_Slice_Offers();
  void Apply_Offers_For_Items();
  void Offer_for_item_BtnClick();
  // Deletes, from the second-last row up, every line whose GIFT_TYPE is
  // one of the kinds (a line without item but with a quantity stays).
  void Remove_Gift_Rows(const std::vector<int>& kinds);
  void Remove_Orphan_Rows();
  // Deletes the bag lines (kind 9); the invoice-change screen calls it on
  // the invoice it embeds.
  void Delete_Bag_Item();
  int Check_Set_Offer_BP();
  bool Has_Set_Offer_Rows();
  int Check_Min_BP_Items();
  int Run_Shower_Check();
  void Change_OK_BtnClick();
  void Change_Cancel_BtnClick();
  // The grid's lines as a shower table (QTY x ITEM_BP per line), and merged
  // by item into `into`.
  void Shower_Items_From_Grid(O_Data_Table& table);
  void Merge_Shower_Items_From_Grid(O_Data_Table& into);
  // The invoice as the run's decisions read it.
  Offer_Run_Input Offer_Run_Snapshot();
  // The snapshot with the month's history and the BP offers.
  Offer_Run_Input Month_Offer_Input();
  // Inside the save's transaction: the distributor's row locked, the BP
  // offers run again over the history as it now stands; 20024 when the
  // invoice's month-offer lines carry more than that run grants.
  int Recheck_Month_Offers();
  // Test seam: called once a save's writes are done, inside its
  // transaction (an empty function: none).
  static void Set_Save_Seam(std::function<void()> seam);
  // A gift line written at the end of the grid through its cells' checks.
  void Write_Gift_Line(const Offer_Gift_Line& line);

  // ---- Programs, activation, special offers and the bag
  // (inv_programs_form.cpp). The collect steps are the plain functions of
  // distribution/invoices/program_steps.h; each add step writes their nodes
  // through `Add_Gift_Nodes`. A brand distributor gets none of these lines
  // but the bag.
  // New-distributor offers of the kind (4): kind-13 lines, given only from
  // stock.
  virtual void Add_Program_Gifts(int kind);
  // The program choice (outside an internal process; it may ask the user):
  // lines of kinds 8, 7 and 11, and TOTAL_PROGRAMS_BP.
  virtual void Apply_Programs();
  // Activation offers (kind 11 lines), TOTAL_ACTIVATION_BP and the
  // activation amount; nothing when activation gifts are chosen in the
  // program choice.
  virtual void Add_Activation_Gifts();
  // Inactive-distributor offers: kind-14 lines, delivered later when short.
  virtual void Add_Reactivation_Gifts();
  // Selected-items offers: kind-12 lines.
  virtual void Add_Selected_Items_Gifts();
  // The bag line (kind 9) for the issued points, replacing the old one.
  virtual void Add_Bag_Item();
  // The selected items' BP of the grid's lines (program_steps.h).
  int Selected_Items_BP(const TStrings& items);
  // The invoice as the collect steps read it.
  Program_Step_Invoice Program_Step_Facts();
  bool Is_Brand_Distr();
  // How a code-written gift line meets a store that cannot cover it.
  enum class Gift_Delivery {
    as_grid_decides,    // the grid's own rule
    later_when_short,   // CAN_DLV "1" once the item is in: invoiced now, issued later
    from_stock_only,    // CAN_DLV "1", and a line left with no issued quantity goes
  };
  // One gift line written at the end of the grid through its cells' checks;
  // its row, or 0 when it went for want of stock.
  int Write_Program_Line(const Offer_Gift_Line& line, Gift_Delivery delivery);
  // The add pattern: each node whose item is a value becomes a line of the
  // kind tagged by the node's offer, duplicates allowed while it runs.
  void Add_Gift_Nodes(const O_Code_Balance_List& nodes, int kind, Gift_Delivery delivery);
  // The buttons; each removal asks first and does nothing unless answered
  // "1".
  void Remove_Program_Items_BtnClick();
  void Remove_ACtivation_Items_BtnClick();
  void SHOW_PROGRAM_BTNClick();
  void Change_Program_BtnClick();

  // ---- Grid cells
  void Unit_Price_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void Disc_Ratio_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void Disc_Value_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void Net_Price_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void Total_Price_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void ITEM_IDCellChange(O_Custom_Grid* Grid, std::string col_id, int Row_No);
  void Total_Price_Change_Total(long double Num);
  void Voucher_GridAfter_Delete_Row(O_Custom_Grid* Grid);
  void Rows_Fill_Extra(O_Custom_Grid* Grid);

  // ---- State
  O_Grid* Voucher_Grid() const { return f_grid; }
  const Invoice_Lines& Lines() const { return *f_lines; }
  TC_SA_Params* Get_Ds_Params();
  C_DS_Retail_Bonuses* Get_Retail_Bonuses();

  std::unique_ptr<C_DS_Retail_Bonuses> F_Retail_Bonuses;
  std::unique_ptr<C_DS_Offer_BP_List> F_DS_Offer_BP_List;
  std::unique_ptr<C_DS_Offer_Slice_List> F_DS_Offer_Slice_List;
  std::unique_ptr<C_DS_Offer_BP_List> F_DS_Offer_Program_List;
  std::unique_ptr<C_DS_Offer_for_item_List> F_DS_Offer_for_item_list;
  // The three-month programs offered on the invoice's date.
  std::unique_ptr<C_DS_Program_Offer_List> F_DS_program_Offer_List;
  TStringList F_A9_S_Serial_List;
  TStringList F_AA_S_Serial_List;
  TStringList F_Inv_Items_List;
  std::string F_Shift_Date;
  std::string F_Shift_Id;
  std::unique_ptr<TC_SA_Params> F_ds_Params;
  T_Logic F_Check_Duplicate = kLogicTrue;
  T_Logic F_Sort_Items = kLogicFalse;
  // The highest retail level whose package was given: 0 on a new screen,
  // -1 after a change of distributor; a clear keeps it.
  int F_Last_Retail_Level = 0;
  T_Logic F_Change_Flag = kLogicFalse;
  T_Logic F_In_Calc_Offer = kLogicFalse;
  int F_Dont_Chek_Duplication = 0;
  T_Logic F_No_error_Flag = '\0';
  T_Logic F_Save_Flag = '\0';
  std::string F_Last_Offer_Load_date;
  bool f_check_balance = true;
  QWidget* f_shipment_form = nullptr;
  bool f_new_distr_inv_is_updated = false;
  O_Column* f_cash_inv_id_col = nullptr;
  O_Column* cash_inv_id_col() const { return f_cash_inv_id_col; }
  void Setcash_inv_id_col(O_Column* column) { f_cash_inv_id_col = column; }
  T_Logic IS_CHANGE_Inv = kLogicFalse;
  T_Logic CHANGE_Inv_Ok = '\0';
  long double Org_Inv_Discount_Ratio = 0;
  bool force_print = false;
  // The running save's record was new.
  bool f_saving_new = false;

 protected:
  // The shipment's totals recomputed when the invoice has one (credit
  // invoices and returns): 0 or the failure, shown and kept as the
  // session's error.
  int Update_Totals_Of_Shipment();
  O_Control* ctrl(const char* name);
  std::string ctrl_text(const char* name);
  std::string param(const char* name);
  // The model's line of a grid row, read from its cells; 0, or the
  // refusal of a cell the decimal cannot read (kErr_Value_Out_Of_Range).
  int Row_Input(int Row_No, Invoice_Line_Input& in);
  // The model's figures of its changed lines into their rows, then the
  // header totals into their controls.
  void Show_Figures();
  // The model rebuilt from every row (a load, a sort, a type change); the
  // first refused row's status.
  int Rebuild_Lines();
  // The model's rules from the screen's type and header.
  Invoice_Rules Current_Rules();
  // A refused row: its message naming the item; "0".
  T_Logic Refuse_Row(int status, int Row_No);
  T_Logic Valid_Foreign_Control(O_Control* control);
  // The model made to follow the grid when rows were added, moved or
  // removed since, or the rules changed.
  void Sync_Lines();
  void ITEMIDCellChange_Row(int Row_No);
  void showEvent(QShowEvent* event) override;
  // A cell as a decimal (blank 0); false when it is no number the decimal holds.
  bool Cell_Dec(const char* column, int Row_No, Decimal& out);
  Decimal Cell_Dec(const char* column, int Row_No);
  int Cell_Kind(int Row_No);
  std::string Cell_Text(const char* column, int Row_No);
  bool On_Sale() { return Is_Return_Invoice(Inv_Type()) != kLogicTrue; }
  // Validation of a column's cell against its dictionary (Must_Exist "0").
  T_Logic Valid_Dict_Cell(O_Column* Col, int Row_No);
  // Whether the row counts in the invoice's totals: every row here.
  virtual bool Row_Counted(int Row_No) {
    (void)Row_No;
    return true;
  }
  // Columns a derived screen puts right after the line number.
  virtual void Add_Leading_Columns(O_Grid* grid) { (void)grid; }
  // Whether the last Recalc_prices refused its row.
  bool f_row_refused = false;

 private:
  void Make_Grid();
  // The items grid's column and row events (inv_grid.cpp).
  void Bind_Grid_Handlers(O_Grid* grid);
  void Make_Buttons();
  void Bind_Offer_Buttons();
  // The header's optional fields shown on the screen take rows under the
  // remarks; the items page gives those rows up.
  void Place_Header_Extras();
  std::unique_ptr<Invoice_Lines> f_lines;
  std::string f_inv_type = "CA";
  bool f_lines_stale = true;
  bool f_showing = false;
  // Rows (from 0) whose figures are still to be written into the grid.
  std::vector<int> f_changed_rows;
  O_Grid* f_grid = nullptr;
  // The sales order last validated into SO_ID and its date.
  std::string f_order_id;
  std::string f_order_date;
};

// Registers the screen class and its definition.
void Register_Inv_Form_Screen();

}  // namespace vdo

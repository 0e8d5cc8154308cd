// The sales stock issue screen (see sales_issue_form.h).
#include "distribution/screens/documents/sales_issue_form.h"

#include <string_view>
#include <utility>

#include "controls/base/control.h"
#include "controls/edits/combo_box.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/record_reads.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/stock_qty.h"
#include "distribution/documents/branch_stock.h"
#include "distribution/invoices/inv_rest.h"
#include "distribution/invoices/inv_voucher.h"
#include "distribution/screens/documents/form_printers_form.h"
#include "distribution/screens/linked_screens.h"
#include "distribution/screens/lookups/ship_fills.h"
#include "forms/base/form_prop.h"
#include "forms/base/open_forms.h"
#include "forms/definitions/form_classes.h"
#include "forms/engine/data_form.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo::embedded {
extern const std::string_view distr_t_ds_sales_issue_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr const char* kClass = "TT_DS_Sales_Issue";
constexpr const char* kShipment_Screen = "T_DS_SHIPMENT";

// One function object shared by each instance of the screen, made on first use. Returning a
// reference lets Set_Save_Seam replace it; while it is empty the save skips the calls.
std::function<void(const std::string&)>& save_seam() {
  static std::function<void(const std::string&)> seam;
  return seam;
}

// The error number of the session and of the operation.
void refuse(TT_DS_Stock_Voucher& form, int rc) {
  // The session's error is set only while it is 0, so a number recorded earlier, closer to the
  // cause, is not overwritten.
  form.SetOp_error(rc);
  if (Get_Session_Error_No(form.Getsession_id()) == 0) Set_Session_Error_No(form.Getsession_id(), rc);
}

// Text that is not a number counts as zero, so blank shipment amounts and a blank parameter can be
// used in the calculations as they are.
Decimal dec_of(const std::string& text) {
  Decimal value;
  return Text2Dec(text, value) == 0 ? value : Decimal();
}

}  // namespace

TT_DS_Sales_Issue::TT_DS_Sales_Issue() = default;
TT_DS_Sales_Issue::~TT_DS_Sales_Issue() = default;

// The function given here stays in place until another is set. Prepare_Stock_Save calls it with
// "checked" before it takes the lock and with "locked" after it; an empty function switches both
// calls off.
void TT_DS_Sales_Issue::Set_Save_Seam(std::function<void(const std::string&)> seam) {
  save_seam() = std::move(seam);
}

std::string TT_DS_Sales_Issue::Trans_Type() const { return kST_Sales_Issue_Trans_Type; }

std::string TT_DS_Sales_Issue::bag_item() const { return param("DS_BAG_ITEM"); }

const O_Form_Handlers& TT_DS_Sales_Issue::Form_Handlers() const {
  static const O_Form_Handlers table = [this] {
    using F = TT_DS_Sales_Issue;
    // Begins with the parent screen's table and adds this screen's handlers. The call has to name
    // the parent class, or it would enter this function again during the building of its own
    // static table.
    O_Form_Handlers t(&this->TT_DS_Stock_Voucher::Form_Handlers());
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("Valid_Key", &F::Valid_Key);
    t.Add("VOU_IDSearch_Query_Filter_Event", &F::VOU_IDSearch_Query_Filter_Event);
    t.Add("VOU_IDValid_Filter_Event", &F::VOU_IDValid_Filter_Event);
    t.Add("INV_TYPEPreValidate", &F::INV_TYPEPreValidate);
    t.Add("INV_TYPEChangeValue", &F::INV_TYPEChangeValue);
    t.Add("DOC_IDPreValidate", &F::DOC_IDPreValidate);
    t.Add("DOC_IDValidate", &F::DOC_IDValidate);
    t.Add("DOC_IDSearch_Query_Filter_Event", &F::DOC_IDSearch_Query_Filter_Event);
    t.Add("DISTR_IDPreValidate", &F::DISTR_IDPreValidate);
    t.Add("DS_SHIPMENTValidate", &F::DS_SHIPMENTValidate);
    t.Add("O_DEFrmProp1Saved_Flds_Event", &F::O_DEFrmProp1Saved_Flds_Event);
    t.Add("O_DEFrmProp1Before_Delete", &F::O_DEFrmProp1Before_Delete);
    t.Add("O_DEFrmProp1After_Delete", &F::O_DEFrmProp1After_Delete);
    t.Add("O_DEFrmProp1After_Commit", &F::O_DEFrmProp1After_Commit);
    t.Add("O_DEFrmProp1Clear", &F::O_DEFrmProp1Clear);
    return t;
  }();
  return table;
}

void TT_DS_Sales_Issue::Create(QWidget* owner) {
  TT_DS_Stock_Voucher::Create(owner);
  // The invoice numbers of DOC_ID are checked against the invoice types'
  // dictionaries.
  Add_Invoice_Type_Dicts(Getsession_id());
  if (auto* type = dynamic_cast<O_PreComboBox*>(Get_Control("INV_TYPE"))) {
    type->Add_Item("CA", "CA", Utf8_To_Cp1256("فاتورة نقدية"), "Cash Invoice");
    type->Add_Item("CR", "CR", Utf8_To_Cp1256("فاتورة آجلة"), "Credit Invoice");
  }
  if (auto* actual = dynamic_cast<O_PreComboBox*>(Get_Control("ACTUAL_STATUS"))) {
    // These codes are written by Refresh_Ship_Status from the result of Actual_Ship_Status. 0 has
    // an empty caption and shows as blank.
    actual->Add_Item("0", "0", "", "");
    actual->Add_Item("1", "1", Utf8_To_Cp1256("تم حساب الخصم"), "Calc Deduction");
    actual->Add_Item("2", "2", Utf8_To_Cp1256("تم عد الطرود"), "Count the packages");
    actual->Add_Item("3", "3", Utf8_To_Cp1256("تم التسليم"), "Deleived");
    actual->Add_Item("4", "4", Utf8_To_Cp1256("مسددة"), "Paid");
    actual->Add_Item("5", "5", Utf8_To_Cp1256("مسددة جزئيا"), "Partaily Paid");
  }
  if (auto* doc = dynamic_cast<O_Control*>(Get_Control("DOC_ID"))) {
    // The dictionary INV_TYPEChangeValue uses for "CA", set here so that DOC_ID has one before a
    // type has been chosen.
    doc->SetDict_ID("AR_CASH_INV");
    doc->Load_From_Dict();
  }
  struct Button {
    const char* name;
    const char* arabic;
    const char* latin;
    int left;
    void (TT_DS_Sales_Issue::*click)(QObject*);
  } const buttons[] = {
      {"O_UserBtn1", "ملئ الفاتورة", "&Get Invoice", 12, &TT_DS_Sales_Issue::O_UserBtn1Click},
      {"Fill_Voucher", "م&لئ المستند", "&Fill Doc.", 174, nullptr},
      {"Shipment_form_Btn", "&شاشة البوليصة", "Shipment Form", 336, &TT_DS_Sales_Issue::Shipment_form_BtnClick},
      {"Printer_Btn", "تعريف الطابعات", "Define Printers", 498, &TT_DS_Sales_Issue::Printer_BtnClick},
  };
  for (const Button& b : buttons) {
    // The form is the parent, so Qt deletes the buttons together with it.
    auto* button = new O_UserBtn(this);
    button->SetName(b.name);
    button->SetBtn_Id(b.name);
    button->Caption().Assign(Utf8_To_Cp1256(b.arabic), b.latin);
    // With a width of 150 and a gap of 12, each `left` in the table is 162 more than the one
    // before: 12, 174, 336, 498.
    button->setGeometry(b.left, 516, 150, 28);
    button->SetFlat(false);
    button->SetLanguage(GetLanguage());
    if (b.click != nullptr) {
      // The method pointer is copied so that the lambda can hold it by value; `b` and the table
      // are locals and are gone when a button is clicked.
      auto click = b.click;
      button->SetOnClick([this, click](QObject* sender) { (this->*click)(sender); });
    }
  }
}

void TT_DS_Sales_Issue::Add_Line_Columns(O_Grid* grid) {
  // Lines come from the invoice only: the item is shown, the quantity,
  // counter and gift type shown without stopping.
  for (const auto& [id, mode] : {std::pair<const char*, T_Control_Mode>{"ID_COL", CONTROL_IS_DISPLAYED},
                                 {"NAME_COL", CONTROL_IS_DISPLAYED_NON_STOP},
                                 {"QTY_COL", CONTROL_IS_DISPLAYED_NON_STOP},
                                 {"COUNTER_COL", CONTROL_IS_DISPLAYED_NON_STOP},
                                 {"GIFT_TYPE", CONTROL_IS_DISPLAYED_NON_STOP}}) {
    // The ids must be columns that the parent screen has already made, because the result is used
    // directly. Current and start mode are set to the same value so that the two agree.
    O_Column* column = grid->get_column_by_id(id);
    column->SetCtrl_Mode(mode);
    column->SetStart_Mode(mode);
  }
  grid->get_column_by_id("NAME_COL")->SetCol_Width(420);
  grid->get_column_by_id("GIFT_TYPE")->SetCol_Width(80);
  // Looks at quantities changed after the fill: QTY_COL_Valid lets a cell pass when its text
  // equals its old value.
  grid->get_column_by_id("QTY_COL")->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { QTY_COL_Valid(c, r, ok); });
  grid->Setbefore_load_from_file([this](T_Logic& ok) { ITEMS_GRIDbefore_load_from_file(ok); });
}

// ---------------------------------------------------------------------------
// Start and the shipment screen

void TT_DS_Sales_Issue::O_DEFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  if (auto* status = dynamic_cast<O_PreComboBox*>(Get_Control("SHIPMENT_STATUS"))) Fill_Ship_Status_Combo(*status);
  Setprint_on_change(false);
  Link_Shipment_Form();
  // This screen does not open a shipment screen itself, so with none open the button would have
  // nothing to raise.
  if (f_shipment_form.isNull())
    if (QWidget* button = findChild<QWidget*>("Shipment_form_Btn")) button->hide();
  if (param("DS_NO_OP_ST_ISSUE") == "1") set_no_permission();
}

O_Form* TT_DS_Sales_Issue::Get_Shipment_Form() {
  // The kept form is used while it is there; otherwise the open forms are searched again, so a
  // shipment screen opened later is still found.
  if (f_shipment_form.isNull()) f_shipment_form = Find_Open_O_Form(kShipment_Screen);
  return f_shipment_form.data();
}

void TT_DS_Sales_Issue::Link_Shipment_Form() {
  O_Form* shipment = Get_Shipment_Form();
  // The search may also come back with this very form, which must not be linked to itself.
  if (shipment == nullptr || shipment == this) {
    f_shipment_form = nullptr;
    return;
  }
  // The type goes first and its handler is called directly, so the credit dictionary and the rule
  // for an empty shipment are in force before the shipment number is filled in. The type is then
  // disabled, which keeps a linked voucher on credit invoices.
  set_ctrl_text("INV_TYPE", "CR");
  INV_TYPEChangeValue(Get_Control("INV_TYPE"));
  if (auto* type = dynamic_cast<O_CustomControl*>(Get_Control("INV_TYPE"))) type->Disable_Org_Ctrl();
  std::string number;
  // A control that counts as empty gives an empty number here, whatever its text may be.
  if (auto* c = dynamic_cast<O_Control*>(shipment->Get_Control("DS_SHIPMENT")))
    number = c->Empty_Data() == kLogicTrue ? "" : Trim_Text(c->GetAsText());
  set_ctrl_text("DS_SHIPMENT", number);
}

void TT_DS_Sales_Issue::Shipment_form_BtnClick(QObject* Sender) {
  (void)Sender;
  if (O_Form* shipment = Get_Shipment_Form()) {
    shipment->show();
    shipment->raise();
  }
}

void TT_DS_Sales_Issue::Printer_BtnClick(QObject* Sender) {
  (void)Sender;
  Show_Form_Printers(Getsession_id(), objectName().toStdString(), "SA_STK_PRINTER",
                     Utf8_To_Cp1256("طابعة سندات المخزن"));
}

// ---------------------------------------------------------------------------
// The voucher number

bool TT_DS_Sales_Issue::Reservation_Holds() {
  O_Flds keys, invoice;
  keys.Add_Text_Fld("FLAG_TYPE", ctrl_text("INV_TYPE"));
  keys.Add_Text_Fld("DOC_ID", ctrl_text("DOC_ID"));
  // The date comes from the stored invoice, found by type and number. If it cannot be read the
  // rule is asked with an empty date.
  const std::string inv_date =
      Get_Table_Rec(Getsession_id(), "AR_INV_TBL", &keys, &invoice, "") == 0 ? invoice.AsText("DOC_DATE") : "";
  TC_SA_Params* params = Sa_Params();
  // Without loaded parameters the distributor counts as not being of the brand.
  const bool brand = params != nullptr && params->is_trellan_distr(ctrl_text("DISTR_ID"));
  return Issue_Reservation_Holds(brand, param("DS_NO_INV_IF_RSRV"), param("DS_NO_INV_RSRV_TO_DATE"), inv_date);
}

void TT_DS_Sales_Issue::Valid_Key(O_PreControl* Sender, T_Logic& OK) {
  auto* key = dynamic_cast<O_Control*>(Sender);
  if (key == nullptr) return;
  // A number that is unchanged and not empty has been read already, so it is left alone. An empty
  // one goes on to Valid_Id even when unchanged.
  if (key->Is_Value_Changed() != kLogicTrue && !Trim_Text(key->GetAsText()).empty()) return;
  OK = Execute_Error(Valid_Id(key));
  if (OK != kLogicTrue) return;
  if (RecExist() == kLogicTrue) {
    // The cells are filled for the rows that hold an item, since the stored lines have just been
    // read.
    for (int row : Item_Rows()) Fill_Item_Cells(row);
    // Must come before the rules below, which take SHIPMENT_STATUS and ACTUAL_STATUS from the
    // controls this call writes.
    Refresh_Ship_Status();
    const Stored_Issue_Buttons buttons = Stored_Issue_Rules(Reservation_Holds(), ctrl_text("SHIPMENT_STATUS"),
                                                            ctrl_text("ACTUAL_STATUS"), ctrl_text("NO_MODIFY"));
    // A stored issue cannot be modified, whatever the rules say. The rules decide on delete and
    // save, and here they can only switch a button off.
    Set_Button_Status("SYS_BTN_MODIFY", kLogicFalse);
    if (!buttons.del) Set_Button_Status("SYS_BTN_DELETE", kLogicFalse);
    if (!buttons.save) Set_Button_Status("SYS_BTN_SAVE", kLogicFalse);
    // Shown only: the number stays accepted.
    if (buttons.message != 0) Execute_Error(buttons.message);
  } else if (ctrl_text("NO_MODIFY") == "1") {
    // The number is not stored yet, but the form carries the mark, so the three buttons that
    // change data go off.
    for (const char* button : {"SYS_BTN_SAVE", "SYS_BTN_MODIFY", "SYS_BTN_DELETE"})
      Set_Button_Status(button, kLogicFalse);
  }
}

// Limits the search list to vouchers of this screen's own type.
void TT_DS_Sales_Issue::VOU_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  (void)Sender;
  Flds.Add_Text_Fld("TRANS_TYPE", Trans_Type());
}

// The second half of the condition is needed: in SQL a NULL compared with "1" is not true, so
// vouchers that were never marked would be turned away.
void TT_DS_Sales_Issue::VOU_IDValid_Filter_Event(O_PreControl* Sender) {
  // A constant condition: the number itself is bound by the key's read.
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender))
    control->SetValid_Filter("((A.NO_MODIFY < \"1\") or (A.NO_MODIFY is NULL))");
}

// ---------------------------------------------------------------------------
// Invoice type, number and distributor

void TT_DS_Sales_Issue::INV_TYPEPreValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  // The lines belong to an invoice of the present type, so the type is fixed until the grid has no
  // items.
  if (!Item_Rows().empty()) OK = kLogicFalse;
}

void TT_DS_Sales_Issue::INV_TYPEChangeValue(O_PreControl* Sender) {
  (void)Sender;
  const std::string type = ctrl_text("INV_TYPE");
  if (auto* doc = dynamic_cast<O_Control*>(Get_Control("DOC_ID"))) {
    // For a type other than "CA" or "CR" the dictionary already set is kept.
    const char* dict = type == "CA" ? "AR_CASH_INV" : type == "CR" ? "AR_CREDIT_INV" : nullptr;
    if (dict != nullptr) doc->SetDict_ID(dict);
    doc->Load_From_Dict();
  }
  // A credit invoice must not be saved with an empty shipment number; for the other types an empty
  // one is allowed.
  if (auto* shipment = dynamic_cast<O_CustomControl*>(Get_Control("DS_SHIPMENT")))
    shipment->SetSave_Empty(type != "CR");
}

void TT_DS_Sales_Issue::DOC_IDPreValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  // As with the type, lines in the grid hold the invoice number they were filled from.
  if (!Item_Rows().empty()) OK = kLogicFalse;
}

void TT_DS_Sales_Issue::DISTR_IDPreValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  // The distributor is taken from the invoice, so it can be chosen only while there is neither a
  // number nor a line.
  if (!ctrl_text("DOC_ID").empty() || !Item_Rows().empty()) OK = kLogicFalse;
}

// With a distributor chosen the list shows that distributor's invoices; without one it is not
// narrowed.
void TT_DS_Sales_Issue::DOC_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  (void)Sender;
  // Bound by the search grid.
  if (const std::string distr = ctrl_text("DISTR_ID"); !distr.empty()) Flds.Add_Text_Fld("DISTR_ID", distr);
}

void TT_DS_Sales_Issue::DOC_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* doc = dynamic_cast<O_Control*>(Sender);
  // Leaving the field without a change must not fill the grid again, as that would discard the
  // lines now in it.
  if (doc == nullptr || doc->Is_Value_Changed() != kLogicTrue) return;
  O_Flds invoice;
  OK = Execute_Error(Valid_Foreign_Id(doc, kLogicFalse, &invoice));
  // An empty number is accepted, but there is no invoice to take values from, so the other
  // controls keep theirs.
  if (OK != kLogicTrue || ctrl_text("DOC_ID").empty()) return;
  // The record-lock hooks of the invoice number answer "free": two
  // stations may fill for one invoice; the save decides.
  if (auto* distr = dynamic_cast<O_Control*>(Get_Control("DISTR_ID"))) {
    distr->SetAsText(Trim_Text(invoice.AsText("DISTR_ID")));
    // Setting the text alone is not enough here; the distributor's own validation is started
    // explicitly.
    distr->DoValidate();
  }
  // The controls related to the invoice.
  if (auto* date = dynamic_cast<O_Control*>(Get_Control("INV_DATE"))) date->SetAsDate(invoice.AsText("DOC_DATE"));
  for (const char* name : {"INVOICE_NOTES", "REMARKS"})
    if (auto* notes = dynamic_cast<O_Control*>(Get_Control(name))) {
      notes->SetAText(invoice.AsText("AREMARKS"));
      notes->SetLText(invoice.AsText("LREMARKS"));
    }
  set_ctrl_text("LOC_ID", Trim_Text(invoice.AsText("SL_LOC_ID")));
  // An invoice without a shipment leaves the control as it is, so a number taken over from the
  // open shipment screen is not wiped out.
  if (const std::string shipment = Trim_Text(invoice.AsText("DS_SHIPMENT")); !shipment.empty())
    set_ctrl_text("DS_SHIPMENT", shipment);
  // Mode "0" fills the grid. A failure is shown, yet OK is unchanged and the number stays
  // accepted.
  if (const int rc = Fill_From_Invoice("0"); rc != 0) Execute_Error(rc);
  // Comes last because DS_SHIPMENT may have been replaced above, and the status is read by that
  // number.
  Refresh_Ship_Status();
}

void TT_DS_Sales_Issue::DS_SHIPMENTValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)OK;
  // An unknown shipment is reported without refusing the field. The refresh still runs, so no
  // status of the former shipment remains.
  if (auto* shipment = dynamic_cast<O_Control*>(Sender))
    if (const int rc = Valid_Foreign_Id(shipment, kLogicFalse, nullptr); rc != 0) Execute_Error(rc);
  Refresh_Ship_Status();
}

void TT_DS_Sales_Issue::Refresh_Ship_Status() {
  const std::string shipment = ctrl_text("DS_SHIPMENT");
  O_Flds keys, row, none;
  keys.Add_Text_Fld("DS_SHIPMENT", shipment);
  const bool read = !shipment.empty() && Get_Table_Rec(Getsession_id(), "DS_SHIPMENT_TBL", &keys, &row, "") == 0;
  // With no shipment, or a failed read, the empty `none` takes the place of the row, and the
  // controls below are cleared instead of keeping old values.
  const O_Flds& rec = read ? row : none;
  set_ctrl_text("SHIPMENT_STATUS", Trim_Text(rec.AsText("SHIPMENT_STATUS")));
  set_ctrl_text("SHIPMENT_AMOUNT", rec.AsText("SHIPMENT_AMOUNT"));
  set_ctrl_text("PAID_AMOUNT", rec.AsText("PAID_AMOUNT"));
  // Worked out from the row and not from the controls just written. Amounts that are blank or
  // unreadable go in as zero.
  set_ctrl_text("ACTUAL_STATUS", Actual_Ship_Status(Trim_Text(rec.AsText("SHIPMENT_STATUS")),
                                                    dec_of(rec.AsText("SHIPMENT_AMOUNT")),
                                                    dec_of(rec.AsText("PAID_AMOUNT"))));
}

// ---------------------------------------------------------------------------
// Lines

int TT_DS_Sales_Issue::Fill_From_Invoice(const std::string& mode) {
  // A stored voucher is left alone in both modes: its lines are neither compared nor replaced
  // here.
  if (RecExist() == kLogicTrue) return 0;
  std::vector<Inv_Issue_Line> lines;
  if (const int rc = Read_Invoice_Open_Lines(Getsession_id(), ctrl_text("INV_TYPE"), ctrl_text("DOC_ID"),
                                             ctrl_text("STORE_ID"), bag_item(), lines, mode != "1");
      rc != 0)
    return rc;
  if (mode == "1") return vdo::Check_Invoice_Qty(lines, Grid_Rows(), bag_item());
  O_Grid* grid = Items_Grid();
  grid->Clear_grid_data(nullptr);
  grid->Remove_Empty_Rows();
  // The free function of the same name turns the open lines into grid rows; the `vdo::` keeps the
  // call from meaning this method.
  for (const Issue_Row& r : vdo::Fill_From_Invoice(lines, bag_item())) {
    // The grid keeps one empty row when emptied: it takes the first line.
    if (grid->Row_Count() == 0 || !Trim_Text(grid->Get_astext("ID_COL", grid->Row_Count())).empty())
      grid->Add_Empty_Row();
    // The last row, which is either the kept empty one or the one just added.
    const int row = grid->Row_Count();
    grid->Set_astext("ID_COL", row, r.item_id);
    grid->Valid_Cell("ID_COL", row);
    grid->Set_astext("QTY_COL", row, Dec2Text(r.qty));
    // The old value is set to the new one so that QTY_COL_Valid sees no change and does not test a
    // filled quantity against the free stock.
    grid->get_column_by_id("QTY_COL")->set_Old_Value_astext(row, Dec2Text(r.qty));
    grid->Set_astext("GIFT_TYPE", row, std::to_string(r.gift_type));
  }
  // Called after the loop, when the grid already holds the invoice's lines.
  Add_Bag_Line();
  return 0;
}

void TT_DS_Sales_Issue::Add_Bag_Line() {
  const std::string bag = bag_item();
  // Whether a bag line is wanted depends on the item, the invoice type and the parameter; if not,
  // the grid stays as filled.
  if (!Wants_Bag_Line(bag, ctrl_text("INV_TYPE"), param("DS_NO_BAG_WITH_SHIPMENT"))) return;
  Replace_Bag_Line(bag, dec_of(param("DS_BAG_BP")));
}

Decimal TT_DS_Sales_Issue::Item_Total_Qty(const std::string& item_id) {
  // Counts the rows as they stand in the grid, so quantities not yet saved are included.
  return vdo::Item_Total_Qty(Grid_Rows(), item_id);
}

void TT_DS_Sales_Issue::Get_Item_Cost(int Row_No) { TT_DS_Stock_Voucher::Get_Item_Cost(Row_No); }

Decimal TT_DS_Sales_Issue::Get_Item_Qty(int Row_No) { return Free_Store_Qty(Row_No); }

void TT_DS_Sales_Issue::QTY_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  // A row without an item has no stock to compare with.
  if (Trim_Text(Items_Grid()->Get_astext("ID_COL", Row_No)).empty()) return;
  // An unchanged quantity passes even when the free stock has dropped below it; Check_Saved_Stock
  // looks at the stock again once the lines are written.
  if (Col != nullptr && Col->Get_Old_Value_astext(Row_No) == Items_Grid()->Get_astext("QTY_COL", Row_No)) return;
  // Refused without a message.
  if (Cell_Dec("QTY_COL", Row_No) > Get_Item_Qty(Row_No)) OK = kLogicFalse;
}

// The grid must not load lines from a file, because they are to come from the invoice through
// Fill_From_Invoice.
void TT_DS_Sales_Issue::ITEMS_GRIDbefore_load_from_file(T_Logic& OK) { OK = kLogicFalse; }

// ---------------------------------------------------------------------------
// The save

int TT_DS_Sales_Issue::Prepare_Stock_Save() {
  // Cleared at the start so that an item found short in an earlier attempt is not taken for a
  // result of this one.
  f_short_item.clear();
  // Made before the lock, so its answer can be out of date by the time the lock is held. It spares
  // a hopeless save the wait; Check_Issued_Qty_After_Save gives the binding answer.
  int rc = Check_Invoice_Qty();
  // Runs at the point where another station's save can still come between the check and the lock.
  if (rc == 0 && save_seam()) save_seam()("checked");
  // From here another station saving for this invoice or these items
  // waits until this save ends; the check after the lines are written
  // then counts what it wrote.
  if (rc == 0) rc = Lock_Issue_Invoice(Getsession_id(), ctrl_text("INV_TYPE"), ctrl_text("DOC_ID"), Line_Items());
  if (rc == 0 && save_seam()) save_seam()("locked");
  if (rc == 0)
    if (auto* sign = dynamic_cast<O_Control*>(Get_Control("VOU_SIGN"))) sign->SetAsNum(-1);
  return rc;
}

int TT_DS_Sales_Issue::Check_Issued_Qty_After_Save() {
  return vdo::Check_Issued_Qty_After_Save(Getsession_id(), ctrl_text("STORE_ID"), ctrl_text("INV_TYPE"),
                                          ctrl_text("DOC_ID"), Grid_Rows(), bag_item(), f_short_item);
}

int TT_DS_Sales_Issue::Set_Inv_Owner() {
  return vdo::Set_Inv_Owner(Getsession_id(), ctrl_text("INV_TYPE"), ctrl_text("DOC_ID"));
}

int TT_DS_Sales_Issue::Refresh_Invoice_Dlv_Qty() {
  return vdo::Refresh_Invoice_Dlv_Qty(Getsession_id(), ctrl_text("INV_TYPE"), ctrl_text("DOC_ID"));
}

int TT_DS_Sales_Issue::Check_Saved_Stock() {
  // The quantities are checked first, so an issue that takes too much stops before the invoice's
  // owner and delivered quantities are touched. The first status other than 0 ends the chain and
  // is returned.
  int rc = Check_Issued_Qty_After_Save();
  if (rc == 0) rc = Set_Inv_Owner();
  if (rc == 0) rc = Refresh_Invoice_Dlv_Qty();
  return rc;
}

// ---------------------------------------------------------------------------
// Delete, commit, clear

void TT_DS_Sales_Issue::O_DEFrmProp1Before_Delete(T_Logic& OK) {
  // The same reservation test that Valid_Key uses for the buttons, asked again at the moment of
  // the delete. If it holds, the message is shown and the delete is refused.
  if (!Reservation_Holds()) return;
  Execute_Error(kDS_Distr_Has_Reserved_Items);
  OK = kLogicFalse;
}

void TT_DS_Sales_Issue::O_DEFrmProp1After_Delete(T_Logic& OK) {
  (void)OK;
  // The rows are logged first, then the invoice's delivered quantities are refreshed. A failure in
  // either reaches the caller through the error numbers, as OK is not used.
  int rc = Log_Deleted_Rows();
  if (rc == 0) rc = Refresh_Invoice_Dlv_Qty();
  if (rc != 0) refuse(*this, rc);
}

void TT_DS_Sales_Issue::O_DEFrmProp1After_Commit(QObject* Sender) {
  (void)Sender;
  // Only a newly entered voucher goes on. After a re-save or a delete nothing is printed and the
  // form is not cleared from here.
  if (RecExist() == kLogicTrue || Running_State(foDelete) == kLogicTrue) return;
  // Printed before the clear, while the form still holds the voucher.
  Print_Stock_Voucher();
  Clear_Open_Form_By_Id(Form_Prop() != nullptr ? Form_Prop()->Id() : std::string("T_DS_SALES_ISSUE"));
}

void TT_DS_Sales_Issue::O_DEFrmProp1Clear(QObject* Sender) {
  (void)Sender;
  // Get_Next_Invoice hands this list to the choice of the next invoice, so after a clear that
  // choice starts without what was noted before.
  F_Doc_List.clear();
}

void TT_DS_Sales_Issue::O_UserBtn1Click(QObject* Sender) {
  (void)Sender;
  Get_Next_Invoice();
}

void TT_DS_Sales_Issue::Get_Next_Invoice() {
  std::vector<Next_Invoice_Row> rows;
  if (const int rc = Read_Next_Invoice_Rows(Getsession_id(), ctrl_text("DISTR_ID"), rows); rc != 0) {
    Execute_Error(rc);
    return;
  }
  std::string type, doc_id;
  // The free function chooses from the rows with the help of F_Doc_List and gives back type and
  // number; false means there is none to offer.
  if (vdo::Get_Next_Invoice(rows, F_Doc_List, type, doc_id)) {
    // The type must be in place before the number, because INV_TYPEChangeValue selects the
    // dictionary that DOC_ID is checked against.
    set_ctrl_text("INV_TYPE", type);
    INV_TYPEChangeValue(Get_Control("INV_TYPE"));
    set_ctrl_text("DOC_ID", doc_id);
    return;
  }
  // With no further invoice both controls return to their initial data, so the last one offered
  // does not stay on the screen.
  for (const char* name : {"DOC_ID", "INV_TYPE"})
    if (auto* c = dynamic_cast<O_Control*>(Get_Control(name))) c->Init_Data();
}

// ---------------------------------------------------------------------------

void Register_Sales_Issue_Screen() {
  Register_Forms_Control_Classes();
  Register_Screen<TT_DS_Sales_Issue>(kClass, "t_ds_sales_issue.json", embedded::distr_t_ds_sales_issue_json);
}

}  // namespace vdo

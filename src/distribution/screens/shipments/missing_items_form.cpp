// The missing-quantity screen of an items review and the allocation of
// missing quantities to the shipment's documents (see missing_items_form.h).
#include "distribution/screens/shipments/missing_items_form.h"

#include <QWidget>
#include <cmath>
#include <memory>
#include <string_view>

#include "controls/base/control.h"
#include "controls/panels/buttons.h"
#include "core/code_list.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/date_text.h"
#include "core/number.h"
#include "core/text.h"
#include "data/query.h"
#include "distribution/core/stock_qty.h"
#include "distribution/shipments/bound_lists.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/engine/data_form.h"
#include "forms/screens/screen_class.h"
#include "forms/toolbars/tool_bars.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo::embedded {
// Turns a list of signed balances into rows of missing quantities and, on request, turns those
// rows into one compensation document. The owner sets f_shipment_id and f_store_id, then calls
// Show_Missing_Items, which fills the grid built in Create. The button leads to
// Create_Compensation, which reads the quantities back from the grid, splits them over documents
// with Allocate_Missing_Item and saves them through a second form. f_compensate_is_created ties
// the steps together: a new list resets it, a successful save sets it, and the close handler reads
// it to decide on the reload.
extern const std::string_view distr_ds_shipment_items_msg_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr T_Control_Mode kShown = CONTROL_IS_DISPLAYED;
// The compensation screen, made by its id when it is registered.
constexpr const char* kCompensate_Screen = "TT_DS_COMPENSATE";
// Selected by the union as LINE_TYPE and compared again when the rows are read, so both places
// must keep using this one constant.
constexpr const char* kInvoice_Line = "INV";
constexpr const char* kCredit_Invoice = "CR";
// ITEM_ISSUE_TYPE of a compensated shortage.
constexpr const char* kShortage_Issue = "0";

std::string qty_text(Decimal value) { return Dec2Text(value); }

// The compensation screen's grid: the one with an INV_ID column.
O_Grid* compensation_grid(QWidget& form) {
  // findChildren searches nested widgets too, so the grid is found at whatever depth the form has
  // placed it; the first match wins.
  for (QWidget* child : form.findChildren<QWidget*>())
    if (auto* grid = dynamic_cast<O_Grid*>(child); grid != nullptr && grid->get_column_by_id("INV_ID") != nullptr)
      return grid;
  return nullptr;
}

void set_cell(O_Grid& grid, const char* column, int row, const std::string& text, bool validate) {
  // A column the target grid does not have is skipped, so a form definition without it still gets
  // its other cells.
  if (grid.get_column_by_id(column) == nullptr) return;
  grid.Set_astext(column, row, text);
  if (validate) grid.Valid_Cell(column, row);
}

}  // namespace

void TDS_Shipment_items_Msg::Create(QWidget* owner) {
  O_PForm::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("ITEMS_GRID");
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "", nullptr, "م.", "Ser.", false, kShown, 40},
      {"ITEM_NAME", IS_EDIT, "", nullptr, "الصنف", "Item Name", false, kShown, 240},
      {"QTY_COL", IS_NUM_EDIT, "", nullptr, "الكمية الناقصة", "Missed Qty", false, kShown, 100},
      {"ITEM_ID", IS_EDIT, "", nullptr, "الصنف", "Item", false, kShown, 110},
      {"NOTES", IS_EDIT, "", nullptr, "ملاحظات", "Notes", false, CONTROL_IS_HIDDEN, 260},
      {"STOCK_QTY_COL", IS_NUM_EDIT, "", nullptr, "الكمية المخزنية", "Stock Qty", false, kShown, 110},
  });
  // Both quantity columns carry a footer sum; the grid's own footer is switched on separately
  // below.
  for (const char* id : {"QTY_COL", "STOCK_QTY_COL"}) {
    O_Column* column = grid->get_column_by_id(id);
    column->SetSummed(kLogicTrue);
    column->SetFooter_Draw(kLogicTrue);
  }
  grid->SetFooter_Draw(kLogicTrue);
  grid->SetAppend(kLogicFalse);
  grid->get_column_by_id("ITEM_ID")->SetDict_ID("ST_ITEM");
  Place_Editor_Grid(*this, grid, 12, 84, 796, 340);
  // The methods that fill and read the list use this pointer without a test, so Create has to run
  // before them.
  f_grid = grid;

  auto* button = new O_UserBtn(this);
  button->SetName("Compensate_Btn");
  button->SetBtn_Id("Compensate_Btn");
  // The Arabic literal is UTF-8 in the source and is converted to code page 1256 before it becomes
  // the caption.
  button->Caption().Assign(Utf8_To_Cp1256("عمل مستند تعويض نواقص"), "Create Compensate Doc");
  button->setGeometry(330, 46, 220, 28);
  button->SetOnClick([this](QObject* s) { Compensate_BtnClick(s); });
  button->SetFlat(false);
  f_compensate = button;
}

const O_Form_Handlers& TDS_Shipment_items_Msg::Form_Handlers() const {
  // Built once, on the first call, and shared by all instances; it holds member pointers, so the
  // instance is supplied at the call. The compensation button is absent because Create connects it
  // directly.
  static const O_Form_Handlers table = [] {
    using F = TDS_Shipment_items_Msg;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1CloseForm", &F::O_PFrmProp1CloseForm);
    t.Add("DS_SHIPMENTInitData", &F::DS_SHIPMENTInitData);
    return t;
  }();
  return table;
}

void TDS_Shipment_items_Msg::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  Hide_Button("SYS_BTN_PROCESS");
  Hide_Button("SYS_BTN_CLEAR_FORM");
  if (Panel() == nullptr) return;
  O_UserBtn* print = Panel()->Button("SYS_BTN_PRINT");
  // Added only when the panel has no print button yet; one that is already there is reused and
  // just gets the click handler and the key.
  if (print == nullptr) print = Panel()->Add_Preprint_Btn(0);
  if (print == nullptr) return;
  print->SetOnClick([this](QObject* s) { Do_Print_Form(s); });
  print->SetShort_Key("F4");
}

void TDS_Shipment_items_Msg::O_PFrmProp1CloseForm(QObject* Sender) {
  (void)Sender;
  // The callback is optional and calling an empty std::function throws, hence the second test.
  // Without a compensation the documents are unchanged by this screen and no reload is asked for.
  if (f_compensate_is_created && f_reload_review_event) f_reload_review_event();
}

void TDS_Shipment_items_Msg::DS_SHIPMENTInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(f_shipment_id);
}

void TDS_Shipment_items_Msg::Show_Missing_Items(const O_Code_Balance_List& list) {
  Start_Form(this);
  // Written again after the start, so a screen reused for another shipment shows the current
  // f_shipment_id.
  if (auto* shipment = dynamic_cast<O_Control*>(Get_Control("DS_SHIPMENT"))) shipment->SetAsText(f_shipment_id);
  // Every list starts uncompensated: without this reset, the flag of an earlier list would block
  // the new compensation and cause a needless reload on closing.
  f_compensate_is_created = false;
  if (f_compensate != nullptr) f_compensate->setEnabled(true);
  f_grid->Init_Data();
  int row = 0;
  // List positions start at 0 and grid rows at 1, and `row` advances only for entries that are
  // shown. Balances 2, 0, -3 therefore fill rows 1 and 2 without a gap.
  for (int k = 0; k < list.count(); ++k) {
    const O_Code_Balance* node = list.Get_Item(k);
    const std::string item = Trim_Text(node->code);
    Decimal balance;
    // Entries without an item, with an unreadable balance or with nothing missing get no row.
    if (item.empty() || Num2Dec(node->Balance, balance) != 0 || balance.Is_Zero()) continue;
    // The sign tells the kind of shortage and the size tells the quantity: -3 is shown as 3 on a
    // silver row, 2 as 2 on a yellow one.
    const Decimal missing = balance.Sign() < 0 ? -balance : balance;
    ++row;
    while (f_grid->Row_Count() < row) f_grid->Add_Empty_Row();
    f_grid->Set_astext("ITEM_ID", row, item);
    f_grid->Set_astext("ITEM_NAME", row, node->Extra_Data);
    f_grid->Set_astext("QTY_COL", row, qty_text(missing));
    if (balance.Sign() < 0) {
      f_grid->Set_astext("NOTES", row, item + Utf8_To_Cp1256("   غير موجود") + Utf8_To_Cp1256(" - الكمية = ") +
                                           qty_text(missing));
      f_grid->Set_row_Color(row, kMissing_Not_Scanned_Color);
    } else {
      f_grid->Set_astext("NOTES", row, item + Utf8_To_Cp1256("  عدد الوحدات الناقصة =") + qty_text(missing));
      f_grid->Set_row_Color(row, kMissing_Short_Color);
    }
    // Read anew for each row, so f_store_id must be set before the list is shown.
    f_grid->Set_astext("STOCK_QTY_COL", row, qty_text(Get_Item_Store_Qty(Getsession_id(), f_store_id, item)));
  }
  // This trailing blank row is harmless to the compensation, which skips rows without an ITEM_ID.
  f_grid->Add_Empty_Row();
  f_grid->Force_Paint_Data();
  Show_Form(kLogicFalse, kLogicFalse);
}

void TDS_Shipment_items_Msg::Compensate_BtnClick(QObject* Sender) {
  (void)Sender;
  // Status 0 also covers the cases where no document was made, so such a click shows no message.
  if (const int rc = Create_Compensation(); rc != 0) Execute_Error(rc);
}

int TDS_Shipment_items_Msg::Create_Compensation() {
  // Guards direct calls as well as the button, so one list cannot be compensated twice.
  if (f_compensate_is_created) return 0;
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form(kCompensate_Screen, nullptr, Getsession_id());
  auto* form = dynamic_cast<O_Form*>(made.get());
  if (form == nullptr) return 0;
  // The unique_ptr owns the form and deletes it when this method ends; a form that also released
  // itself on closing would be deleted twice.
  form->F_release_On_Close = false;
  form->SetOwner_Module_Id(GetOwner_Module_Id());
  form->Start_Form(form);
  form->Set_Lang(GetLanguage());
  if (auto* date = dynamic_cast<O_Control*>(form->Get_Control("DOC_DATE"))) date->SetAsText(Today_Text());
  if (auto* shipment = dynamic_cast<O_Control*>(form->Get_Control("DS_SHIPMENT"))) {
    shipment->SetAsText(f_shipment_id);
    // Setting the text alone does not run the validation, so it is called here, before any row is
    // filled.
    shipment->DoValidate();
  }
  if (auto* descr = dynamic_cast<O_Control*>(form->Get_Control("DESCR"))) {
    // Both language values are stored, then the one for the form's language is brought to the
    // screen.
    descr->GetAValue()->SetAsText(Utf8_To_Cp1256("مستند من مراجعة أصناف الشحنة"));
    descr->GetLValue()->SetAsText("from Reveiw shipment items");
    descr->Buffer2Screen(descr->GetLanguage());
  }
  O_Grid* grid = compensation_grid(*form);
  if (grid == nullptr) return 0;
  O_Data_Table work;
  int filled = 0;
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    const std::string item = Trim_Text(f_grid->Get_astext("ITEM_ID", row));
    if (item.empty()) continue;
    Decimal remaining;
    if (Text2Dec(f_grid->Get_astext("QTY_COL", row), remaining) != 0) continue;
    // The work table is shared by all items and must be emptied for each one; otherwise the
    // previous item's rows would be copied again under the current item code.
    Init_Missing_Work_Table(work);
    // A failed query ends the method before anything is saved, and the partly filled form is
    // dropped with its owner pointer.
    if (const int rc = Allocate_Missing_Item(Getsession_id(), f_shipment_id, item, remaining, work); rc != 0)
      return rc;
    for (int w = 0; w < work.Rows_Count(); ++w) {
      // A new row already waiting in the grid is used first, so no blank line is left ahead of the
      // filled ones. Work rows count from 0, grid rows from 1.
      const int at = grid->Get_New_Row() > 0 ? grid->Get_New_Row() : grid->Add_Empty_Row();
      const std::string type = work.Get_Cell_AsText("ITEM_DOC_TYPE", w);
      const std::string doc = work.Get_Cell_AsText("DOC_ID", w);
      // The document type, not the kind of line, chooses the column: "CR" goes to INV_ID with its
      // invoice quantity, any other type to ST_DOC_ID with an invoice quantity of 0.
      if (type == kCredit_Invoice) {
        set_cell(*grid, "INV_ID", at, doc, true);
        set_cell(*grid, "INV_QTY", at, work.Get_Cell_AsText("QTY", w), false);
      } else {
        set_cell(*grid, "ST_DOC_ID", at, doc, true);
        set_cell(*grid, "INV_QTY", at, "0", false);
      }
      set_cell(*grid, "ITEM_DOC_TYPE", at, type, false);
      set_cell(*grid, "ITEM_ID", at, item, true);
      // Both quantities are written after the last validated cell, so they replace whatever that
      // validation may have put there.
      set_cell(*grid, "QTY", at, work.Get_Cell_AsText("ST_QTY", w), false);
      set_cell(*grid, "ST_QTY", at, work.Get_Cell_AsText("ST_QTY", w), false);
      set_cell(*grid, "ITEM_ISSUE_TYPE", at, kShortage_Issue, false);
      ++filled;
    }
  }
  // No document could be charged: nothing is saved, the flag stays false and the button stays
  // enabled.
  if (filled == 0) return 0;
  const int rc = form->do_Save_Form_Data();
  // A failed save leaves the flag unset, so the packer can press the button again.
  if (rc != 0) return rc;
  // Printing is looked up by handler name and skipped when the form has none; it comes after the
  // save, so an unsaved document is not printed.
  if (auto print = form->Form_Handlers().Find<QObject*>(*form, "print_separate_invoices")) print(form);
  f_compensate_is_created = true;
  // One compensation per list: the button waits for the next check.
  if (f_compensate != nullptr) f_compensate->setEnabled(false);
  return 0;
}

void Init_Missing_Work_Table(O_Data_Table& work) {
  // Columns are added again below, so a table that was already in use starts over without old rows
  // or doubled columns.
  work.Clear();
  for (const char* id : {"ITEM_ID", "DOC_ID", "ST_DOC_ID", "GIFT_TYPE", "ITEM_DOC_TYPE"}) work.Add_Column(id, IS_TEXT, id);
  for (const char* id : {"QTY", "ST_QTY"}) work.Add_Column(id, IS_NUMBER, id);
}

int Allocate_Missing_Item(const std::string& session_id, const std::string& shipment, const std::string& item,
                          Decimal& remaining, O_Data_Table& work) {
  // A table that already has its columns keeps its rows, and new ones are appended; only an
  // unprepared table is set up here.
  if (work.Get_Col_Index("ST_QTY") < 0) Init_Missing_Work_Table(work);
  // Invoices before vouchers ("INV" < "ST"), then by document type, the
  // highest number first; the union is ordered by its own column names.
  O_Query query;
  // Grouping gives one row per document even when the item stands on several of its lines. The
  // VOID condition belongs to the invoice half alone, and a null VOID counts as live. SHIPMENT and
  // ITEM are bound once and used by both halves.
  if (const int rc = Open_Bound_Lines(
          query, session_id,
          {"Select :INV_LINE As LINE_TYPE, A.DOC_TYPE As DOC_TYPE, A.DOC_ID As DOC_ID, SUM(A.ST_QTY) As ST_QTY",
           "From &SA_INVOICES_ITEMS_TBL A, &AR_INV_TBL INV, &ST_ITEM_TBL ST_ITEM",
           "Where A.DOC_TYPE = INV.FLAG_TYPE And A.DOC_ID = INV.DOC_ID And ST_ITEM.ITEM_ID = A.ITEM_ID",
           "And (INV.VOID < :VOID Or INV.VOID Is Null) And INV.DS_SHIPMENT = :SHIPMENT And A.ITEM_ID = :ITEM",
           "Group By A.DOC_TYPE, A.DOC_ID",
           "Union All",
           "Select :ST_LINE, A.TRANS_TYPE, A.VOU_ID, SUM(A.QTY)",
           "From &ST_TRANS_DETAILS_TBL A, &ST_TRANS_HEADERS_TBL INV, &ST_ITEM_TBL ST_ITEM",
           "Where A.TRANS_TYPE = INV.TRANS_TYPE And A.VOU_ID = INV.VOU_ID And ST_ITEM.ITEM_ID = A.ITEM_ID",
           "And INV.DS_SHIPMENT = :SHIPMENT And A.ITEM_ID = :ITEM",
           "Group By A.TRANS_TYPE, A.VOU_ID",
           "Order By LINE_TYPE, DOC_TYPE, DOC_ID Desc"},
          {{"INV_LINE", kInvoice_Line}, {"ST_LINE", "ST"}, {"VOID", "1"}, {"SHIPMENT", shipment}, {"ITEM", item}});
      rc != 0)
    return rc;
  // Stops as soon as the shortage is covered; a `remaining` of zero or less charges nothing.
  for (; !query.Eof() && remaining.Sign() > 0; query.Next()) {
    Decimal issued;
    // A document whose net quantity is zero, negative or unreadable has nothing to charge against.
    if (Text2Dec(query.Stored_Text("ST_QTY"), issued) != 0 || issued.Sign() <= 0) continue;
    // Never more than the document issued, nor more than is still missing. With 5 missing, an
    // invoice of 3 and a voucher of 4, the invoice is charged 3 and the voucher 2, leaving 0.
    const Decimal charged = issued < remaining ? issued : remaining;
    const bool invoice = Trim_Text(query.Stored_Text("LINE_TYPE")) == kInvoice_Line;
    // Rows count from 0, so the count taken before the append is the new row's index.
    const int at = work.Rows_Count();
    work.Add_Empty_Row();
    work.Set_Cell_AsText("ITEM_ID", at, item);
    work.Set_Cell_AsText("DOC_ID", at, Trim_Text(query.Stored_Text("DOC_ID")));
    work.Set_Cell_AsText("ITEM_DOC_TYPE", at, Trim_Text(query.Stored_Text("DOC_TYPE")));
    work.Set_Cell_AsNum("ST_QTY", at, Dec2Num(charged));
    if (invoice) work.Set_Cell_AsNum("QTY", at, Dec2Num(charged));
    // Since the charge is at most `remaining`, this cannot go below zero; what is left after the
    // last document goes back to the caller.
    Dec_Sub(remaining, charged, remaining);
  }
  return 0;
}

void Register_Missing_Items_Screen() {
  // Ties the class name to its embedded definition; the screen can be made by name only after this
  // has run.
  Register_Screen<TDS_Shipment_items_Msg>("TDS_Shipment_items_Msg", "ds_shipment_items_msg.json",
                                          embedded::distr_ds_shipment_items_msg_json);
}

}  // namespace vdo

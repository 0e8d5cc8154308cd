// The update-item, program-items and change-program-items dialogs (see
// program_items_forms.h).
#include "distribution/screens/invoices/program_items_forms.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <string_view>

#include "controls/base/control.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/sql_text.h"
#include "core/status.h"
#include "core/text.h"
#include "data/dict_codes.h"
#include "data/query.h"
#include "distribution/core/stock_qty.h"
#include "distribution/invoices/choice_codes.h"
#include "distribution/invoices/inv_returns.h"
#include "distribution/invoices/offer_bp.h"
#include "distribution/invoices/program_gifts.h"
#include "distribution/screens/invoices/inv_form.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "forms/toolbars/tool_bars.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo::embedded {
// Three dialogs opened from outside with their inputs set as public fields, two of them working
// directly on the caller's invoice grid. The update-item dialog writes new quantities into the
// grid while they are typed and puts the old ones back on closing unless the change was accepted.
// The program-items dialog lists a distributor's program gift lines, and the change dialog swaps
// gift items for others of the same category when its process runs. Each opener creates the form,
// sets its fields, calls Keep_Dialog_Session, then Start_Form and Set_Lang, and shows it; the two
// with a grid of their own fill it just before showing.
extern const std::string_view distr_update_inv_item_json;
extern const std::string_view distr_a_ds_program_items_json;
extern const std::string_view distr_a_ds_change_program_items_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr T_Control_Mode kShown = CONTROL_IS_DISPLAYED;
constexpr T_Control_Mode kEdited = CONTROL_IS_EDITED;
// The line kind of a program gift.
constexpr const char* kProgram_Gift_Kind = "8";

// Null when the form has no such control or it is not an O_Control; text_of and set_text rely on
// this to skip it quietly.
O_Control* control_of(U_Abs_form& form, const char* name) { return dynamic_cast<O_Control*>(form.Get_Control(name)); }

std::string text_of(U_Abs_form& form, const char* name) {
  O_Control* control = control_of(form, name);
  return control != nullptr ? Trim_Text(control->GetAsText()) : std::string();
}

// Text that is no number counts as zero, so the comparisons below need no error path.
Decimal dec_of(const std::string& text) {
  Decimal out;
  return Text2Dec(Trim_Text(text), out) == 0 ? out : Decimal();
}

void set_text(U_Abs_form& form, const char* name, const std::string& value) {
  if (O_Control* control = control_of(form, name)) control->SetAsText(value);
}

}  // namespace

// Hands the dialog's session to its child controls at any depth, then makes those with a
// dictionary read it again. The session has to be set before the reload, and the openers call this
// before Start_Form. Controls made later are not reached.
void Keep_Dialog_Session(U_Abs_form& dialog) {
  const std::string session = dialog.Getsession_id();
  for (QWidget* widget : dialog.findChildren<QWidget*>()) {
    auto* control = dynamic_cast<O_abs_Control*>(widget);
    if (control == nullptr) continue;
    control->Setsession_id_external(session);
    if (auto* custom = dynamic_cast<O_CustomControl*>(control); custom != nullptr && !custom->GetDict_ID().empty())
      custom->force_Load_From_Dict();
  }
}

// =============================================================================================
// Update-item dialog

void TUPDATE_INV_ITEM::Create(QWidget* owner) {
  // The base creation comes first; the button is then added in code. Its Arabic caption is
  // converted to code page 1256, the encoding Assign is given here, while the English one is plain
  // ASCII.
  O_Form::Create(owner);
  auto* button = new O_UserBtn(this);
  button->SetName("O_UserBtn1");
  button->SetBtn_Id("O_UserBtn1");
  button->Caption().Assign(Utf8_To_Cp1256("&غلق"), "Cl&ose");
  button->setGeometry(12, 212, 120, 28);
  button->SetFlat(false);
  button->SetLanguage(GetLanguage());
  button->SetOnClick([this](QObject* sender) { O_UserBtn1Click(sender); });
  // Closing the window by other means than the button must also settle the grid row, so the close
  // event runs FormClose as well.
  SetOnClose([this](QObject* sender, T_Close_Action&) { FormClose(sender); });
}

const O_Form_Handlers& TUPDATE_INV_ITEM::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TUPDATE_INV_ITEM;
    O_Form_Handlers t;
    t.Add("ITEM_IDSearch_Query_Filter_Event", &F::ITEM_IDSearch_Query_Filter_Event);
    t.Add("ITEM_IDValidate", &F::ITEM_IDValidate);
    t.Add("NEW_QTYPreValidate", &F::NEW_QTYPreValidate);
    t.Add("NEW_QTYValidate", &F::NEW_QTYValidate);
    t.Add("NEW_ST_QTYValidate", &F::NEW_ST_QTYValidate);
    return t;
  }();
  return table;
}

void TUPDATE_INV_ITEM::showEvent(QShowEvent* event) {
  O_Form::showEvent(event);
  FormShow(this);
}

void TUPDATE_INV_ITEM::FormShow(QObject* Sender) {
  (void)Sender;
  // Nothing is accepted yet when the dialog appears; ITEM_IDValidate and the quantity checks set
  // this later, and FormClose decides by it.
  Valid_Data = kLogicFalse;
}

// The sold items of the invoice, each bound; an invoice without one
// offers nothing.
void TUPDATE_INV_ITEM::ITEM_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  std::string where;
  int n = 0;
  if (Voucher_Grid != nullptr && Item_Col != nullptr && Gift_Type_Col != nullptr)
    for (int row = 1; row <= Voucher_Grid->Row_Count(); ++row) {
      // Blank rows and lines with a non-zero gift type are left out, so a gift line's item is not
      // offered unless it is also sold.
      if (Voucher_Grid->Empty_Row(row) == kLogicTrue || Text2Int(Trim_Text(Gift_Type_Col->Get_AsText(row))) != 0)
        continue;
      // Numbered names keep the bound values apart. Two sold lines give INV_ITEM_1 and INV_ITEM_2
      // and the text (A.ITEM_ID = ##INV_ITEM_1) OR (A.ITEM_ID = ##INV_ITEM_2).
      const std::string name = "INV_ITEM_" + std::to_string(++n);
      Flds.Add_Text_Fld(name, Trim_Text(Item_Col->Get_AsText(row)));
      where += std::string(n == 1 ? "" : " OR ") + "(A.ITEM_ID = ##" + name + ")";
    }
  // The clause still needs a condition when no line qualified, as the empty brackets built below
  // would not be valid SQL.
  if (n == 0) {
    Flds.Add_Text_Fld("INV_ITEM_1", "00000000000000000000");
    where = "(A.ITEM_ID = ##INV_ITEM_1)";
  }
  // The outer brackets hold the OR chain together, so that it stays one condition when combined
  // with others by AND.
  control->SetSQL_Where("(" + where + ")");
}

// Looks the code up first, then searches the invoice for the first sold line with that item and
// loads its quantities into the dialog. A code that exists but is on no sold line is refused with
// kErr_Code_Not_In_Master.
void TUPDATE_INV_ITEM::ITEM_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  O_Flds record;
  OK = Execute_Error(Valid_Foreign_Id(control, kLogicFalse, &record));
  if (OK != kLogicTrue) return;
  if (O_Control* name = control_of(*this, "ITEM_Name")) {
    name->SetAText(record.AsText("ANAME"));
    name->SetLText(record.AsText("LNAME"));
  }
  // Reset before the search, so that an item without a sold line leaves no earlier row for
  // Valid_Qty_Cell or FormClose to write to.
  Grid_Row_No = kNo_Row;
  const std::string item = text_of(*this, "ITEM_ID");
  if (Voucher_Grid != nullptr && Item_Col != nullptr && Gift_Type_Col != nullptr)
    for (int row = 1; row <= Voucher_Grid->Row_Count(); ++row)
      if (Trim_Text(Item_Col->Get_AsText(row)) == item && Text2Int(Trim_Text(Gift_Type_Col->Get_AsText(row))) == 0) {
        Grid_Row_No = row;
        break;
      }
  if (Grid_Row_No != kNo_Row) {
    const std::string qty = Qty_Col->Get_AsText(Grid_Row_No), st_qty = ST_QTY_Col->Get_AsText(Grid_Row_No);
    // The OLD fields are what FormClose restores from; the NEW fields start with the same values
    // and are the ones edited.
    set_text(*this, "OLD_QTY", qty);
    set_text(*this, "OLD_ST_QTY", st_qty);
    // Without a CAN_DLV column the field is empty, and NEW_QTYPreValidate then refuses entry to
    // NEW_QTY.
    set_text(*this, "CAN_DLV", Can_Dlv_Col != nullptr ? Trim_Text(Can_Dlv_Col->Get_AsText(Grid_Row_No)) : "");
    set_text(*this, "NEW_QTY", qty);
    set_text(*this, "NEW_ST_QTY", st_qty);
  } else {
    OK = Execute_Error(kErr_Code_Not_In_Master);
  }
  // Remembers the row's present mark, so that closing after a refused change can write the same
  // mark back.
  O_Column* mark = Voucher_Grid != nullptr ? Voucher_Grid->get_column_by_id("Return_Row") : nullptr;
  Return_Row_Value = mark != nullptr && Grid_Row_No != kNo_Row && Trim_Text(mark->Get_AsText(Grid_Row_No)) == "1"
                         ? kLogicTrue
                         : kLogicFalse;
  // A found line counts as accepted from here on; a quantity refused later turns this off again.
  Valid_Data = OK;
}

void TUPDATE_INV_ITEM::NEW_QTYPreValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  // Delivery mark "1" opens NEW_QTY; any other text, empty included, keeps it shut.
  OK = text_of(*this, "CAN_DLV") == "1" ? kLogicTrue : kLogicFalse;
}

// Writes the value into the invoice cell first and then runs the grid's own check on it. A refused
// value therefore stays in the cell until a better one is entered or FormClose puts the old one
// back. Without a column or a valid row nothing is written and the answer is false.
T_Logic TUPDATE_INV_ITEM::Valid_Qty_Cell(O_Column* column, const std::string& value) {
  if (Voucher_Grid == nullptr || column == nullptr || Voucher_Grid->Valid_row_Location(Grid_Row_No) != kLogicTrue)
    return kLogicFalse;
  column->Set_AsText(Grid_Row_No, value);
  return Voucher_Grid->Valid_Cell(column->ID(), Grid_Row_No);
}

// A refused quantity leaves the change unaccepted, so that closing puts
// the old quantities back.
void TUPDATE_INV_ITEM::NEW_QTYValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* control = dynamic_cast<O_Control*>(Sender);
  // An unchanged value returns early and leaves both OK and Valid_Data as they were.
  if (control == nullptr || control->Is_Value_Changed() != kLogicTrue) return;
  const std::string qty = text_of(*this, "NEW_QTY");
  // The total may not fall below the store quantity. With NEW_ST_QTY 5, an entry of 4 is refused
  // before the grid is touched, while 5 or 6 goes on to the grid's check.
  if (dec_of(qty) < dec_of(text_of(*this, "NEW_ST_QTY"))) {
    Valid_Data = kLogicFalse;
    OK = Execute_Error(kSA_Qty_Below_St_Qty);
    return;
  }
  OK = Valid_Qty_Cell(Qty_Col, qty);
  Valid_Data = OK;
}

void TUPDATE_INV_ITEM::NEW_ST_QTYValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* control = dynamic_cast<O_Control*>(Sender);
  if (control == nullptr || control->Is_Value_Changed() != kLogicTrue) return;
  const std::string st_qty = text_of(*this, "NEW_ST_QTY");
  // The total in the dialog follows the new store quantity, so the "not below" rule of
  // NEW_QTYValidate holds between the two fields again.
  set_text(*this, "NEW_QTY", st_qty);
  OK = Valid_Qty_Cell(ST_QTY_Col, st_qty);
  Valid_Data = OK;
}

void TUPDATE_INV_ITEM::O_UserBtn1Click(QObject* Sender) {
  // Settles the grid row before the window goes; the FormClose that close() may trigger then finds
  // f_closed set and does nothing.
  FormClose(Sender);
  close();
  Set_Modal_Result(0);
}

// Finishes the change exactly once, whether reached by the button, the close event or the opener
// after Show_Form. If no item was chosen there is no valid row and the grid is left alone.
void TUPDATE_INV_ITEM::FormClose(QObject* Sender) {
  (void)Sender;
  if (f_closed) return;
  f_closed = true;
  if (Voucher_Grid == nullptr || Voucher_Grid->Valid_row_Location(Grid_Row_No) != kLogicTrue) return;
  // Takes back what was typed. If a line had QTY 10 and ST_QTY 8 and an entry of 9 for ST_QTY was
  // refused by the grid, the cell still holds 9; here 8 and then 10 are written back, through the
  // same cell check as typed values.
  if (Valid_Data != kLogicTrue) {
    Valid_Qty_Cell(ST_QTY_Col, text_of(*this, "OLD_ST_QTY"));
    Valid_Qty_Cell(Qty_Col, text_of(*this, "OLD_QTY"));
  } else {
    Return_Row_Value = Valid_Data;
  }
  // An accepted change marks the row "1". After a refused one the mark read in ITEM_IDValidate is
  // written again, with anything that was not "1" becoming "0".
  if (O_Column* mark = Voucher_Grid->get_column_by_id("Return_Row")) {
    mark->Set_AsText(Grid_Row_No, Return_Row_Value == kLogicTrue ? "1" : "0");
    Voucher_Grid->Valid_Cell(mark->ID(), Grid_Row_No);
  }
}

// =============================================================================================
// Program-items dialog

void TA_DS_Show_Program_Items::Create(QWidget* owner) {
  O_Form::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("BALANCE_GRID");
  // DS_PROGRAM_OFFER is first filled from DS_PRIZE_ROW_ID, the whole tag; Fill_Program_Names
  // replaces it with the program code taken out of the tag. The program name and CHOICE_DESCR have
  // no source field and are also filled there.
  Add_Editor_Columns(grid, {
      {"QTY", IS_NUM_EDIT, "QTY", nullptr, "الكمية", "Qty", false, kShown, 60},
      {"INVOICE_ID", IS_EDIT, "DOC_ID", nullptr, "رقم الفاتورة", "Invoice id", false, kShown, 100},
      {"INVOICE_DATE", IS_DATE_EDIT, "DOC_DATE", nullptr, "التاريخ", "Date", false, kShown, 90},
      {"ST_QTY", IS_NUM_EDIT, "ST_QTY", nullptr, "كمية المخزن", "ST Qty", false, kShown, 70},
      {"ITEM_ID", IS_EDIT, "ITEM_ID", nullptr, "الصنف", "Item", false, kShown, 90},
      {"ITEM_NAME", IS_TEXT_EDIT, "ITEM_ANAME", "ITEM_LNAME", "الوصف", "Descr.", false, kShown, 120},
      {"DS_PROGRAM_OFFER", IS_EDIT, "DS_PRIZE_ROW_ID", nullptr, "البرنامج", "Program", false, kShown, 70},
      {"DS_PROGRAM_OFFER_NAME", IS_TEXT_EDIT, "", nullptr, "وصف العرض", "Program Descr.", false, kShown, 150},
      {"CHOICE_DESCR", IS_EDIT, "", nullptr, "وصف الإختيار", "Choice Descr", false, kShown, 80},
      {"DS_PRIZE_ROW_ID", IS_EDIT, "DS_PRIZE_ROW_ID", nullptr, "الرقم", "Code", false, kShown, 110},
  });
  grid->get_column_by_id("ITEM_ID")->SetDict_ID("ST_ITEM");
  grid->get_column_by_id("DS_PROGRAM_OFFER")->SetDict_ID("DS_PROGRAM_OFFER");
  Place_Editor_Grid(*this, grid, 12, 48, 724, 380);
  // Made after the screen's controls read their dictionaries.
  grid->Load_From_Dict();
  f_grid = grid;
}

const O_Form_Handlers& TA_DS_Show_Program_Items::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TA_DS_Show_Program_Items;
    O_Form_Handlers t;
    t.Add("O_IFFrmProp1StartForm", &F::O_IFFrmProp1StartForm);
    return t;
  }();
  return table;
}

// Nothing to do at the start: the rows are loaded by Show_Program_Items after Start_Form, when
// distributor and date are set.
void TA_DS_Show_Program_Items::O_IFFrmProp1StartForm(QObject* Sender) { (void)Sender; }

// Lists the program gift lines of F_Distr_Id between the earliest start and the latest end of the
// programs found for F_Doc_Date, so both fields must be set before. The old rows go first, which
// leaves an empty grid whenever one of the steps below gives up.
void TA_DS_Show_Program_Items::Load_Program_Items() {
  f_grid->Delete_grid_data();
  const std::string session = Getsession_id();
  const std::string from = Get_Programs_Min_From_Date(session, F_Doc_Date);
  const std::string to = Get_Programs_Max_To_Date(session, F_Doc_Date);
  // One missing end of the period is enough to stop, as the query needs both.
  if (from.empty() || to.empty()) return f_grid->update();
  O_Query query;
  if (Open_Distr_Program_Gift_Lines(query, session, F_Distr_Id, from, to) != 0) return f_grid->update();
  Fill_Grid_From_Query(f_grid, query, kLogicTrue);
  // Blank rows are removed before the names are filled in, so the loop there runs over real lines.
  f_grid->Remove_Empty_Rows();
  Fill_Program_Names();
  f_grid->update();
}

void TA_DS_Show_Program_Items::Fill_Program_Names() {
  const std::string session = Getsession_id();
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    // The tag is read from its own column, not from DS_PROGRAM_OFFER, which is overwritten below;
    // running this twice therefore gives the same result.
    const std::string tag = Trim_Text(f_grid->Get_astext("DS_PRIZE_ROW_ID", row));
    if (tag.empty()) continue;
    const std::string program = Prize_Row_Prog_Id(tag);
    f_grid->Set_astext("DS_PROGRAM_OFFER", row, program);
    std::string aname, lname;
    // A program whose names cannot be read still shows its code, just without a description.
    if (!program.empty() && Get_Dict_Code_Names(session, "DS_PROGRAM_OFFER", program, aname, lname) == 0) {
      f_grid->Set_atext("DS_PROGRAM_OFFER_NAME", row, aname);
      f_grid->Set_ltext("DS_PROGRAM_OFFER_NAME", row, lname);
    }
    f_grid->Set_astext("CHOICE_DESCR", row, Prize_Row_Choice_Mark(tag));
  }
}

void Show_Program_Items(const std::string& session_id, const std::string& distr_id, const std::string& date,
                        T_Language language) {
  // The smart pointer owns the dialog, which is destroyed when this function returns. The cast
  // gives null both for a form that could not be made and for one of another class, and then
  // nothing is shown.
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TA_DS_Show_Program_Items", nullptr, session_id);
  auto* dialog = dynamic_cast<TA_DS_Show_Program_Items*>(made.get());
  if (dialog == nullptr) return;
  dialog->F_Distr_Id = distr_id;
  dialog->F_Doc_Date = date;
  Keep_Dialog_Session(*dialog);
  dialog->Start_Form(dialog);
  dialog->Set_Lang(language);
  dialog->Load_Program_Items();
  dialog->Show_Form(kLogicFalse, kLogicTrue);
}

// =============================================================================================
// Change-program-items dialog

void TA_DS_Change_Program_Items::Create(QWidget* owner) {
  O_PForm::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("ITEMS_OFFER_GRID");
  // OTHER_ITEM is the one column that can be edited. No column but OTHER_ITEM_NAME has a source
  // field, because Fill_Offer_Items copies the rows from the invoice grid instead of a query.
  Add_Editor_Columns(grid, {
      {"ITEM_ID", IS_EDIT, "", nullptr, "الصنف", "Item", false, kShown, 90},
      {"ITEM_NAME", IS_TEXT_EDIT, "", nullptr, "الوصف", "Descr.", false, kShown, 180},
      {"OTHER_ITEM", IS_EDIT, "", nullptr, "الصنف البديل", "Other Item", false, kEdited, 100},
      {"OFFER_ID", IS_EDIT, "", nullptr, "العرض", "Offer", false, kShown, 70},
      {"OTHER_ITEM_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "الوصف", "Descr.", false, kShown, 180},
      {"DS_ITEM_CATEGORY", IS_EDIT, "", nullptr, "المجموعة", "Category", false, kShown, 80},
  });
  grid->get_column_by_id("ITEM_ID")->SetDict_ID("ST_ITEM");
  grid->get_column_by_id("OFFER_ID")->SetDict_ID("DS_OFFER_BP");
  grid->get_column_by_id("DS_ITEM_CATEGORY")->SetDict_ID("DS_ITEM_CATEGORY");
  O_Column* other = grid->get_column_by_id("OTHER_ITEM");
  other->SetDict_ID("ST_ITEM");
  // The search and the valid filter both hold OTHER_ITEM to the row's category, one for picked
  // codes and one for typed ones.
  other->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { OTHER_ITEM_Valid(c, r, ok); });
  other->SetSearch_Query_Filter_Event(
      [this](O_PreControl* s, O_Flds& flds) { OTHER_ITEMSearch_Query_Filter_Event(s, flds); });
  other->Setvalid_Filter_Event([this](O_PreControl* s) { OTHER_ITEMvalid_Filter_Event(s); });
  Place_Editor_Grid(*this, grid, 12, 48, 730, 300);
  // Made after the screen's controls read their dictionaries.
  grid->Load_From_Dict();
  f_grid = grid;
}

const O_Form_Handlers& TA_DS_Change_Program_Items::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TA_DS_Change_Program_Items;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    return t;
  }();
  return table;
}

void TA_DS_Change_Program_Items::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  // The rows are filled once by the opener, and no handler here would fill them again after a
  // clear.
  if (Panel() != nullptr) Panel()->Hide_Button("SYS_BTN_CLEAR_FORM");
}

void TA_DS_Change_Program_Items::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  Apply_Other_Items();
}

void TA_DS_Change_Program_Items::O_PFrmProp1After_Commit(QObject* Sender) {
  (void)Sender;
  // Closing waits for the commit, so the dialog is not closed from here while the process is still
  // running.
  close();
}

void TA_DS_Change_Program_Items::OTHER_ITEM_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  // Makes the checked row the current one first, because the filter events take the category from
  // Current_Row, not from Row_No. std::max turns a negative current column into column 0.
  f_grid->Go_To_Row(std::max(f_grid->Current_Col(), 0), Row_No);
  O_Flds record;
  OK = Execute_Error(Valid_Cell_Id(Col, Row_No, kLogicFalse, &record));
  if (OK != kLogicTrue) return;
  // With no record returned the names already in the row are kept.
  if (record.count() > 0) {
    f_grid->Set_atext("OTHER_ITEM_NAME", Row_No, record.AsText("ANAME"));
    f_grid->Set_ltext("OTHER_ITEM_NAME", Row_No, record.AsText("LNAME"));
  }
}

// Only items of the row's category, the category bound.
void TA_DS_Change_Program_Items::OTHER_ITEMSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  // The search event is given a field list, so the category travels as a bound value; the name
  // here must match the one after ## in the condition.
  Flds.Add_Text_Fld("OTHER_ITEM_CATEGORY", Trim_Text(f_grid->Get_astext("DS_ITEM_CATEGORY", f_grid->Current_Row())));
  control->SetSQL_Where("DS_ITEM_CATEGORY= ##OTHER_ITEM_CATEGORY");
}

void TA_DS_Change_Program_Items::OTHER_ITEMvalid_Filter_Event(O_PreControl* Sender) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  // This event has no field list to bind to, so the category goes into the text itself, quoted by
  // Sql_Literal.
  control->SetValid_Filter("DS_ITEM_CATEGORY= " +
                           Sql_Literal(Trim_Text(f_grid->Get_astext("DS_ITEM_CATEGORY", f_grid->Current_Row()))));
}

// Builds one row per program gift line of the invoice whose item belongs to an offer in
// Offer_Program_List and has a category there. Lines lacking either are skipped, since without a
// category there is nothing to choose alternatives by.
void TA_DS_Change_Program_Items::Fill_Offer_Items() {
  f_grid->Delete_grid_data();
  if (Invoice_Grid == nullptr || Offer_Program_List == nullptr) return f_grid->update();
  O_Grid& invoice = *Invoice_Grid;
  if (invoice.get_column_by_id("GIFT_Type") == nullptr || invoice.get_column_by_id("ITEM_ID") == nullptr) return;
  for (int row = 1; row <= invoice.Row_Count(); ++row) {
    if (Trim_Text(invoice.Get_astext("GIFT_Type", row)) != kProgram_Gift_Kind) continue;
    const std::string item = Trim_Text(invoice.Get_astext("ITEM_ID", row));
    const TC_DS_OFFER_BP* offer = Offer_Program_List->Get_Offer_Bp_By_Item(item);
    if (offer == nullptr) continue;
    const std::string category = offer->Get_Category_By_Item(item);
    if (Is_Null_Value_Logic(category) == kLogicTrue) continue;
    const int last = f_grid->Row_Count();
    // Fills a blank last row before adding another. If the grid holds a single blank row, the
    // first gift goes into row 1; for the second gift row 1 is no longer empty and a new row is
    // added.
    const int at = last > 0 && f_grid->Empty_Row(last) == kLogicTrue ? last : f_grid->Add_Empty_Row();
    f_grid->Set_astext("OFFER_ID", at, offer->Code());
    f_grid->Set_astext("ITEM_ID", at, item);
    // The alternative starts as the item itself, which Apply_Other_Items reads as "no change".
    f_grid->Set_astext("OTHER_ITEM", at, item);
    for (const char* name : {"ITEM_NAME", "OTHER_ITEM_NAME"}) {
      f_grid->Set_atext(name, at, invoice.Get_atext("ITEM_NAME", row));
      f_grid->Set_ltext(name, at, invoice.Get_ltext("ITEM_NAME", row));
    }
    f_grid->Set_astext("DS_ITEM_CATEGORY", at, category);
  }
  f_grid->update();
}

// The new item goes in as the line's own value (no edit, no validation),
// both its names with it; QTY, prices and the tag stay.
void TA_DS_Change_Program_Items::Apply_Other_Items() {
  if (Invoice_Grid == nullptr) return;
  O_Grid& invoice = *Invoice_Grid;
  O_Column* item_col = invoice.get_column_by_id("ITEM_ID");
  O_Column* st_qty_col = invoice.get_column_by_id("ST_QTY");
  // All columns needed are checked before the loop, so a grid lacking one is left wholly unchanged
  // rather than half replaced.
  if (item_col == nullptr || st_qty_col == nullptr || invoice.get_column_by_id("QTY") == nullptr) return;
  for (int r = 1; r <= f_grid->Row_Count(); ++r) {
    const std::string item = Trim_Text(f_grid->Get_astext("ITEM_ID", r));
    const std::string other = Trim_Text(f_grid->Get_astext("OTHER_ITEM", r));
    // An emptied alternative or one equal to the item leaves the invoice line as it is.
    if (other.empty() || other == item) continue;
    int row = 0;
    // The gift kind is compared as well as the item, so a sold line with the same item is passed
    // over; the search ends at the first match.
    for (int at = 1; at <= invoice.Row_Count() && row == 0; ++at)
      if (Trim_Text(invoice.Get_astext("ITEM_ID", at)) == item &&
          Trim_Text(invoice.Get_astext("GIFT_TYPE", at)) == kProgram_Gift_Kind)
        row = at;
    if (row == 0) continue;
    item_col->Set_AsText(row, other);
    // Makes the new code the cell's old value too, so that the replacement is not taken for a
    // pending edit.
    item_col->assign_Old_Value_Cell(row);
    invoice.Set_atext("ITEM_NAME", row, f_grid->Get_atext("OTHER_ITEM_NAME", r));
    invoice.Set_ltext("ITEM_NAME", row, f_grid->Get_ltext("OTHER_ITEM_NAME", r));
    // The stock is that of the new item in Store_Id, as the old item's store quantity says nothing
    // about it. With QTY 6 and 4 in store ST_QTY becomes 4; with 10 in store it becomes 6, so it
    // does not exceed the line's quantity.
    const Decimal in_store = Get_Item_Store_Qty(Getsession_id(), Store_Id, other);
    const Decimal qty = dec_of(invoice.Get_astext("QTY", row));
    st_qty_col->Set_AsText(row, Dec2Text(std::min(qty, in_store)));
    st_qty_col->assign_Old_Value_Cell(row);
  }
  invoice.update();
}

void Change_Program_Items(const std::string& session_id, const std::string& store_id, O_Grid* invoice_grid,
                          const C_DS_Offer_BP_List* program_offers, T_Language language) {
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TA_DS_Change_Program_Items", nullptr, session_id);
  auto* dialog = dynamic_cast<TA_DS_Change_Program_Items*>(made.get());
  if (dialog == nullptr) return;
  dialog->Store_Id = store_id;
  // The grid and the offer list are borrowed from the caller, not owned, and must stay alive until
  // this function returns.
  dialog->Invoice_Grid = invoice_grid;
  dialog->Offer_Program_List = program_offers;
  Keep_Dialog_Session(*dialog);
  dialog->Start_Form(dialog);
  dialog->Set_Lang(language);
  // Filled after Start_Form and before the dialog shows, once the invoice grid and the offer list
  // are set.
  dialog->Fill_Offer_Items();
  dialog->Show_Form(kLogicFalse, kLogicTrue);
}

// =============================================================================================
// The invoice screen's opening of the update-item dialog

int TD_E_ABS_INV::Update_Items_Grid_Item_Data() {
  if (internal_process() == kLogicFalse || f_grid == nullptr) return 0;
  QWidget* focus = QApplication::focusWidget();
  // Acts when the keyboard focus is in the grid. isAncestorOf is false for the widget itself, so
  // the grid is compared separately from the editors inside it.
  if (focus == nullptr || (focus != f_grid && !f_grid->isAncestorOf(focus))) return 0;
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TUPDATE_INV_ITEM", nullptr, Getsession_id());
  auto* dialog = dynamic_cast<TUPDATE_INV_ITEM*>(made.get());
  if (dialog == nullptr) return 0;
  dialog->Voucher_Grid = f_grid;
  // get_column_by_id can give null for a column the grid lacks; the dialog tests the item and gift
  // type columns before it searches, and reads a missing CAN_DLV as empty.
  dialog->Item_Col = f_grid->get_column_by_id("ITEM_ID");
  dialog->Qty_Col = f_grid->get_column_by_id("QTY");
  dialog->ST_QTY_Col = f_grid->get_column_by_id("ST_QTY");
  dialog->Can_Dlv_Col = f_grid->get_column_by_id("CAN_DLV");
  dialog->Gift_Type_Col = f_grid->get_column_by_id("GIFT_TYPE");
  dialog->Flag_Type = Inv_Type();
  Keep_Dialog_Session(*dialog);
  dialog->Start_Form(dialog);
  dialog->Set_Lang(GetLanguage());
  dialog->Show_Form(kLogicFalse, kLogicTrue);
  // A dialog left without its own close closes here.
  dialog->FormClose(dialog);
  return 0;
}

void Register_Program_Items_Screens() {
  // The class names registered here are the texts the openers pass to Create_Registered_Form, so a
  // name changed in one place must be changed in the other.
  Register_Screen<TUPDATE_INV_ITEM>("TUPDATE_INV_ITEM", "update_inv_item.json", embedded::distr_update_inv_item_json);
  Register_Screen<TA_DS_Show_Program_Items>("TA_DS_Show_Program_Items", "a_ds_program_items.json",
                                            embedded::distr_a_ds_program_items_json);
  Register_Screen<TA_DS_Change_Program_Items>("TA_DS_Change_Program_Items", "a_ds_change_program_items.json",
                                              embedded::distr_a_ds_change_program_items_json);
}

}  // namespace vdo

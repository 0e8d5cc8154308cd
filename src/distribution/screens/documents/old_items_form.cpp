// The old-items stock issue screen (see old_items_form.h).
#include "distribution/screens/documents/old_items_form.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "controls/base/control.h"
#include "controls/panels/buttons.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/record_reads.h"
#include "distribution/core/stock_qty.h"
#include "distribution/documents/branch_stock.h"
#include "distribution/documents/ret_receipt.h"
#include "forms/base/form_prop.h"
#include "forms/base/open_forms.h"
#include "forms/definitions/form_classes.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo::embedded {
// A namespace-scope const has internal linkage unless it is declared extern. Without the keyword
// this would be a separate, empty view instead of the form definition that registration needs.
extern const std::string_view distr_t_ds_st_issue_prev_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr const char* kClass = "TT_DS_ST_Issue_Prev";

// Keeps the first error: the form always receives `rc`, but the session's number is set only while
// it is still 0, so a more exact status recorded earlier is not overwritten.
void refuse(TT_DS_Stock_Voucher& form, int rc) {
  form.SetOp_error(rc);
  if (Get_Session_Error_No(form.Getsession_id()) == 0) Set_Session_Error_No(form.Getsession_id(), rc);
}

// Text that does not parse yields a default Decimal instead of an error, so a missing or malformed
// parameter does not stop the caller.
Decimal dec_of(const std::string& text) {
  Decimal value;
  return Text2Dec(text, value) == 0 ? value : Decimal();
}

}  // namespace

TT_DS_ST_Issue_Prev::TT_DS_ST_Issue_Prev() = default;
TT_DS_ST_Issue_Prev::~TT_DS_ST_Issue_Prev() = default;

std::string TT_DS_ST_Issue_Prev::Trans_Type() const { return kST_Sales_Issue_Trans_Type; }

std::string TT_DS_ST_Issue_Prev::bag_item() const { return param("DS_BAG_ITEM"); }

const O_Form_Handlers& TT_DS_ST_Issue_Prev::Form_Handlers() const {
  // Built once, on the first call, and shared by every instance of the screen, so entries must be
  // member pointers and never state of one form.
  static const O_Form_Handlers table = [this] {
    using F = TT_DS_ST_Issue_Prev;
    // The qualified call reaches the base class's table; an unqualified one would be virtual and
    // re-enter this function while its static is still being initialized.
    O_Form_Handlers t(&this->TT_DS_Stock_Voucher::Form_Handlers());
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("Valid_Key", &F::Valid_Key);
    t.Add("VOU_IDSearch_Query_Filter_Event", &F::VOU_IDSearch_Query_Filter_Event);
    t.Add("VOU_IDValid_Filter_Event", &F::VOU_IDValid_Filter_Event);
    t.Add("DISTR_IDValidate", &F::DISTR_IDValidate);
    t.Add("ID_CARDValidate", &F::ID_CARDValidate);
    t.Add("O_DEFrmProp1Saved_Flds_Event", &F::O_DEFrmProp1Saved_Flds_Event);
    t.Add("O_DEFrmProp1After_Commit", &F::O_DEFrmProp1After_Commit);
    t.Add("O_DEFrmProp1After_Delete", &F::O_DEFrmProp1After_Delete);
    return t;
  }();
  return table;
}

void TT_DS_ST_Issue_Prev::Create(QWidget* owner) {
  TT_DS_Stock_Voucher::Create(owner);
  struct Button {
    const char* name;
    const char* arabic;
    const char* latin;
    int left;
    bool secured;
  } const buttons[] = {
      {"fill_Btn", "ملئ الأصناف", "Fill Items", 12, true},
      {"Fill_Voucher", "م&لئ المستند", "&Fill Doc.", 174, false},
  };
  for (const Button& b : buttons) {
    auto* button = new O_UserBtn(this);
    button->SetName(b.name);
    button->SetBtn_Id(b.name);
    // The source literals are UTF-8 while the caption takes its Arabic text in code page 1256,
    // hence the conversion.
    button->Caption().Assign(Utf8_To_Cp1256(b.arabic), b.latin);
    button->setGeometry(b.left, 516, 150, 28);
    button->SetFlat(false);
    button->SetLanguage(GetLanguage());
    if (b.secured) button->SetCtrl_Security(csSecured);
    if (std::string_view(b.name) == "fill_Btn")
      button->SetOnClick([this](QObject* sender) { fill_BtnClick(sender); });
  }
}

void TT_DS_ST_Issue_Prev::Add_Line_Columns(O_Grid* grid) {
  // Lines come from the old items only.
  Show_Filled_Lines(grid);
  // Runs on each validation of a quantity cell and compares it with the old value that the fill
  // stores beside the quantity.
  grid->get_column_by_id("QTY_COL")->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { QTY_COL_Valid(c, r, ok); });
  grid->Setbefore_load_from_file([this](T_Logic& ok) { ITEMS_GRIDbefore_load_from_file(ok); });
}

// ---------------------------------------------------------------------------
// Start, number, distributor, identity card

void TT_DS_ST_Issue_Prev::O_DEFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  Setprint_on_change(false);
  if (param("DS_NO_OP_ST_ISSUE") == "1") set_no_permission();
}

// The base validation runs first because it decides `OK`; the modify button is switched off only
// for an accepted key whose record exists, so a new number leaves it alone.
void TT_DS_ST_Issue_Prev::Valid_Key(O_PreControl* Sender, T_Logic& OK) {
  TT_DS_Stock_Voucher::Valid_Key(Sender, OK);
  if (OK == kLogicTrue && RecExist() == kLogicTrue) Set_Button_Status("SYS_BTN_MODIFY", kLogicFalse);
}

void TT_DS_ST_Issue_Prev::VOU_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  (void)Sender;
  Flds.Add_Text_Fld("TRANS_TYPE", Trans_Type());
}

void TT_DS_ST_Issue_Prev::VOU_IDValid_Filter_Event(O_PreControl* Sender) {
  // A constant condition: the number itself is bound by the key's read.
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender))
    control->SetValid_Filter("((A.NO_MODIFY < \"1\") or (A.NO_MODIFY is NULL))");
}

void TT_DS_ST_Issue_Prev::DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* control = dynamic_cast<O_Control*>(Sender);
  if (control == nullptr) return;
  const std::string distr = control->Empty_Data() == kLogicTrue ? "" : Trim_Text(control->GetAsText());
  O_Flds keys, found;
  keys.Add_Text_Fld("DISTR_ID", distr);
  // An empty distributor skips the read and passes; any nonzero status of the read is reported as
  // kErr_No_Data.
  const int rc = distr.empty() ? 0 : Get_Table_Rec(Getsession_id(), "DS_PREV_DISTR_ITEM_TBL", &keys, &found, "");
  OK = Execute_Error(rc == 0 ? 0 : kErr_No_Data);
  // The names are rewritten on refusal too, so those of a previously accepted distributor do not
  // stay beside a rejected number.
  if (auto* name = dynamic_cast<O_Control*>(Get_Control("DISTR_NAME"))) {
    name->SetAText(OK == kLogicTrue ? found.AsText("ANAME") : "");
    name->SetLText(OK == kLogicTrue ? found.AsText("LNAME") : "");
  }
}

void TT_DS_ST_Issue_Prev::ID_CARDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* control = dynamic_cast<O_Control*>(Sender);
  if (control == nullptr) return;
  const std::string card = control->Empty_Data() == kLogicTrue ? "" : control->GetAsText();
  OK = Execute_Error(Valid_Id_Card(card) ? 0 : kErr_Invalid_Data);
}

// ---------------------------------------------------------------------------
// Lines

void TT_DS_ST_Issue_Prev::fill_BtnClick(QObject* Sender) {
  (void)Sender;
  if (const int rc = Fill_Old_Items("0"); rc != 0) Execute_Error(rc);
}

int TT_DS_ST_Issue_Prev::Fill_Old_Items(const std::string& mode) {
  // Applies to both modes: a stored voucher is neither refilled nor checked against the open old
  // items.
  if (RecExist() == kLogicTrue) return 0;
  std::vector<Old_Item_Line> lines;
  if (const int rc =
          Read_Old_Items(Getsession_id(), ctrl_text("DISTR_ID"), ctrl_text("STORE_ID"), bag_item(), lines);
      rc != 0)
    return rc;
  // Returns before the grid is touched, so checking leaves the user's lines as they are. The
  // `vdo::` prefix is required here and in the loop below, because the members of the same name
  // hide the free functions.
  if (mode == "1") return vdo::Check_Old_Items_Stock(lines, Grid_Rows(), bag_item());
  O_Grid* grid = Items_Grid();
  // Its initial data, without the user's clearing question.
  grid->Init_Data();
  for (const Issue_Row& r : vdo::Fill_Old_Items(lines)) {
    // The grid keeps one empty row when emptied: it takes the first line.
    if (grid->Row_Count() == 0 || !Trim_Text(grid->Get_astext("ID_COL", grid->Row_Count())).empty())
      grid->Add_Empty_Row();
    // Rows count from 1, so the count is also the last row's number. After emptying, the first
    // item goes into row 1; for the second, row 1 has an item, so row 2 is added and used.
    const int row = grid->Row_Count();
    grid->Set_astext("ID_COL", row, r.item_id);
    grid->Valid_Cell("ID_COL", row);
    grid->Set_astext("QTY_COL", row, Dec2Text(r.qty));
    // Makes the filled quantity count as unchanged, so QTY_COL_Valid returns early for it and
    // checks the store only after the user edits it.
    grid->get_column_by_id("QTY_COL")->set_Old_Value_astext(row, Dec2Text(r.qty));
    grid->Set_astext("GIFT_TYPE", row, "0");
  }
  Add_Bag_Line();
  return 0;
}

void TT_DS_ST_Issue_Prev::Add_Bag_Line() {
  const std::string bag = bag_item();
  if (bag.empty()) return;
  Replace_Bag_Line(bag, dec_of(param("DS_BAG_BP")));
}

Decimal TT_DS_ST_Issue_Prev::Item_Total_Qty(const std::string& item_id) {
  return vdo::Item_Total_Qty(Grid_Rows(), item_id);
}

Decimal TT_DS_ST_Issue_Prev::Get_Item_Qty(int Row_No) { return Free_Store_Qty(Row_No); }

void TT_DS_ST_Issue_Prev::QTY_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  if (Trim_Text(Items_Grid()->Get_astext("ID_COL", Row_No)).empty()) return;
  // With a filled quantity of 5, leaving 5 passes without a check. Changing it to 7 when 6 are
  // free is refused, while 6 passes, since only a larger quantity fails.
  if (Col != nullptr && Col->Get_Old_Value_astext(Row_No) == Items_Grid()->Get_astext("QTY_COL", Row_No)) return;
  // Refused without a message.
  if (Cell_Dec("QTY_COL", Row_No) > Get_Item_Qty(Row_No)) OK = kLogicFalse;
}

void TT_DS_ST_Issue_Prev::ITEMS_GRIDbefore_load_from_file(T_Logic& OK) { OK = kLogicFalse; }

// ---------------------------------------------------------------------------
// The save

int TT_DS_ST_Issue_Prev::Prepare_Stock_Save() {
  // Cleared first, so Short_Item never names an item from an earlier save.
  f_short_item.clear();
  int rc = Check_Old_Items_Stock();
  // From here another station saving these items waits until this save
  // ends; the balance check after the lines are written counts what it
  // wrote.
  if (rc == 0) rc = Lock_Stock_Items(Getsession_id(), Line_Items());
  // A stored voucher saved again first gives back what its stored lines
  // delivered, so that the lines are delivered once.
  if (rc == 0 && RecExist() == kLogicTrue) {
    // Uses the stored distributor and lines, not the screen's, since either may have been changed.
    // If 5 were stored and 3 are now saved, 5 are taken back here and Check_Saved_Stock marks 3,
    // leaving 3 delivered instead of 8.
    Stored_Voucher stored;
    rc = Read_Stored_Voucher(Getsession_id(), Trans_Type(), ctrl_text("VOU_ID"), stored);
    std::vector<Issue_Row> rows;
    for (const Receipt_Line& line : stored.lines) rows.push_back({line.item_id, line.gift_type, line.qty, {}});
    if (rc == 0)
      rc = vdo::Mark_Old_Items_Delivered(Getsession_id(), stored.distr_id, rows, bag_item(), 0, f_short_item);
  }
  return rc;
}

int TT_DS_ST_Issue_Prev::Check_Store_Qty_After_Save() {
  TStringList items;
  // The bag item is left out because its stock must not refuse the voucher.
  for (const std::string& item : Line_Items())
    if (item != bag_item()) items.push_back(item);
  return Check_Voucher_Stock(Getsession_id(), ctrl_text("STORE_ID"), items, f_short_item);
}

int TT_DS_ST_Issue_Prev::Mark_Old_Items_Delivered(int flag) {
  return vdo::Mark_Old_Items_Delivered(Getsession_id(), ctrl_text("DISTR_ID"), Grid_Rows(), bag_item(), flag,
                                       f_short_item);
}

int TT_DS_ST_Issue_Prev::Check_Saved_Stock() {
  // The balance comes first: when it fails, nothing is marked as delivered, and `f_short_item`
  // keeps the item that check reported.
  int rc = Check_Store_Qty_After_Save();
  if (rc == 0) rc = Mark_Old_Items_Delivered(1);
  return rc;
}

void TT_DS_ST_Issue_Prev::O_DEFrmProp1After_Delete(T_Logic& OK) {
  (void)OK;
  // The lines to take back are read from the grid, so it must still hold the deleted voucher's
  // rows at this point. A failure is reported through the form's and session's error numbers, not
  // through `OK`.
  if (const int rc = Mark_Old_Items_Delivered(0); rc != 0) refuse(*this, rc);
}

void TT_DS_ST_Issue_Prev::O_DEFrmProp1After_Commit(QObject* Sender) {
  (void)Sender;
  // Only the commit of a new voucher prints; saving a stored one again or deleting one does not.
  if (RecExist() == kLogicTrue || Running_State(foDelete) == kLogicTrue) return;
  Print_Stock_Voucher();
}

// ---------------------------------------------------------------------------

void Register_Old_Items_Issue_Screen() {
  Register_Forms_Control_Classes();
  Register_Screen<TT_DS_ST_Issue_Prev>(kClass, "t_ds_st_issue_prev.json", embedded::distr_t_ds_st_issue_prev_json);
}

}  // namespace vdo

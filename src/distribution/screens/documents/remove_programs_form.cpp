// Removing program or activation items from an invoice (see
// inv_tools_forms.h).
#include <QTabBar>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/combo_box.h"
#include "controls/panels/page_control.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "distribution/documents/program_removal.h"
#include "distribution/screens/documents/inv_tools_forms.h"
#include "distribution/screens/lookups/ship_fills.h"
#include "forms/base/form_prop.h"
#include "forms/editors/editor_kit.h"
#include "forms/engine/rec_in_use.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo {

// The base call must come first, since the combos filled below are looked up by name among the
// controls it has made. Tabs and grids are then built in code, and the grids get their rows later
// from Load_Grids.
void TP_DS_Remove_Programs::Create(QWidget* owner) {
  O_PForm::Create(owner);
  Make_Type_Combo("INV_TYPE");
  if (auto* kind = dynamic_cast<O_PreComboBox*>(Get_Control("PROGRAM_FOR"))) {
    // The value "1" or "2" is what Items_GridKey_Flds_Event hands to Program_Gift_Type, so it
    // decides which invoice lines are listed.
    kind->Add_Item("1", "1", Utf8_To_Cp1256("برامج"), "Program");
    kind->Add_Item("2", "2", Utf8_To_Cp1256("تنشيط"), "Activation");
  }
  if (auto* status = dynamic_cast<O_PreComboBox*>(Get_Control("SHIPMENT_STATUS"))) {
    // Status 0 has an empty caption and so shows as blank. DOC_IDValidate writes the stored status
    // into this combo as text, so the item values have to equal the stored codes.
    status->Add_Item("0", "0", "", "");
    status->Add_Item("1", "1", Utf8_To_Cp1256("تم حساب الخصم"), "Calc Deduction");
    status->Add_Item("2", "2", Utf8_To_Cp1256("تم عد الطرود"), "Count the packages");
    status->Add_Item("3", "3", Utf8_To_Cp1256("تم التسليم"), "Deleived");
    status->Add_Item("4", "4", Utf8_To_Cp1256("مسددة"), "Paid");
  }

  auto* pages = new O_PageControl(this);
  pages->setObjectName("Pages");
  // Leaves 12 pixels at the left, right and bottom. On a form of 900 by 600 the tabs are 876 wide
  // and 348 high, ending at 240 + 348 = 588.
  pages->setGeometry(12, 240, width() - 24, height() - 252);
  const char* captions[2][2] = {{"الأصناف", "Items"}, {"المستندات المخزنية", "St. Vouchers"}};
  std::vector<QWidget*> made;
  for (int i = 0; i < 2; ++i) {
    // Created without a parent: addTab hands the page over to the tab control, which then owns it.
    auto* page = new QWidget;
    pages->addTab(page, QString());
    pages->Set_Captions(i, ARABIC, Utf8_To_Cp1256(captions[i][0]));
    pages->Set_Captions(i, LATIN, captions[i][1]);
    made.push_back(page);
  }
  // Measured after the captions are set, because they count in the tab bar's size hint.
  const int tabs = pages->tabBar()->sizeHint().height();
  // The pages are sized by hand because the grids below take their size from them before the
  // window is laid out. Tabs 876 wide give pages of 872 and grids of 864.
  for (QWidget* page : made) page->resize(pages->width() - 4, pages->height() - tabs - 4);
  pages->setCurrentIndex(0);

  const T_Control_Mode shown = CONTROL_IS_DISPLAYED;
  f_items = Make_Grid(made[0], "Items_Grid");
  // The first text of a row is the column id. O_PFrmProp1DoIt reads the cells by "ITEM_ID" and
  // "QTY", so these two must stay as they are.
  Add_Editor_Columns(f_items, {
      {"COUNTER_COL", IS_EDIT, "COUNTER", nullptr, "م", "No", false, shown, 60},
      {"ITEM_ID", IS_EDIT, "ITEM_ID", nullptr, "الصنف", "Item", false, shown, 110},
      {"ITEM_NAME", IS_TEXT_EDIT, "ITEM_ANAME", "ITEM_LNAME", "إسم الصنف", "Item Name", false, shown, 300},
      {"QTY", IS_NUM_EDIT, "QTY", nullptr, "الكمية", "Qty", false, shown, 90},
      {"ST_QTY", IS_NUM_EDIT, "ST_QTY", nullptr, "الكمية المنصرفة", "St. Qty", false, CONTROL_IS_HIDDEN, 90},
      {"GIFT_Type", IS_EDIT, "GIFT_TYPE", nullptr, "نوع الهدية", "Gift Type", false, shown, 90},
  });
  f_items->Setbefore_load_from_file([this](T_Logic& ok) { ITEMS_GRIDbefore_load_from_file(ok); });
  f_items->SetKey_Flds_Event([this](O_Flds* flds) { Items_GridKey_Flds_Event(flds); });
  Place_Editor_Grid(*this, f_items, 4, 4, made[0]->width() - 8, made[0]->height() - 8);

  f_vouchers = Make_Grid(made[1], "St_GRID");
  // O_PFrmProp1DoIt collects TRANS_TYPE and VOU_ID from this grid by the same ids, one voucher for
  // each row.
  Add_Editor_Columns(f_vouchers, {
      {"TRANS_TYPE", IS_EDIT, "TRANS_TYPE", nullptr, "نوع الحركة", "Trans. Type", false, shown, 160},
      {"VOU_ID", IS_EDIT, "VOU_ID", nullptr, "رقم المستند", "Voucher No", false, shown, 160},
  });
  f_vouchers->SetKey_Flds_Event([this](O_Flds* flds) { St_GRIDKey_Flds_Event(flds); });
  f_vouchers->SetBefore_Save([this](O_Custom_Grid*, T_Logic& ok) { St_GRIDBefore_Save(ok); });
  Place_Editor_Grid(*this, f_vouchers, 4, 4, made[1]->width() - 8, made[1]->height() - 8);
}

const O_Form_Handlers& TP_DS_Remove_Programs::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TP_DS_Remove_Programs;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("INV_TYPEChangeValue", &F::INV_TYPEChangeValue);
    t.Add("DOC_IDValidate", &F::DOC_IDValidate);
    t.Add("PROGRAM_FORChangeValue", &F::PROGRAM_FORChangeValue);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    return t;
  }();
  return table;
}

void TP_DS_Remove_Programs::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  set_ctrl_text("INV_TYPE", "CA");
}

void TP_DS_Remove_Programs::INV_TYPEChangeValue(O_PreControl* Sender) {
  (void)Sender;
  Bind_Doc_Dict(ctrl_text("INV_TYPE"));
}

int TP_DS_Remove_Programs::Release_Dict_Locks() {
  O_Control* doc = ctrl("DOC_ID");
  // The `vdo::` is needed: inside the class the plain name means this method, which would hide the
  // free function. A missing DOC_ID control passes an empty dictionary id.
  return vdo::Release_Dict_Locks(Getsession_id(), doc != nullptr ? doc->GetDict_ID() : std::string());
}

void TP_DS_Remove_Programs::DOC_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* doc = dynamic_cast<O_Control*>(Sender);
  // An unchanged number returns with OK as it came, so leaving the field again neither reloads the
  // grids nor renews the lock.
  if (doc == nullptr || doc->Is_Value_Changed() != kLogicTrue) return;
  // The lock of the number entered before goes first; otherwise it would stay behind once the new
  // number is locked below. The process button also starts afresh, as the previous invoice may
  // have switched it off.
  Release_Dict_Locks();
  Set_Button_Status("SYS_BTN_PROCESS", kLogicTrue);
  OK = Execute_Error(Valid_Foreign_Id(doc, kLogicFalse, nullptr));
  if (OK != kLogicTrue) return;
  const std::string number = ctrl_text("DOC_ID");
  std::string vou_id, vou_type;
  // For an empty number the search is skipped and both texts stay empty, so the two voucher fields
  // below are cleared.
  if (!number.empty()) Find_Issue_Voucher(Getsession_id(), ctrl_text("INV_TYPE"), number, vou_id, vou_type);
  set_ctrl_text("ST_VOU_ID", vou_id);
  set_ctrl_text("ST_VOU_TYPE", vou_type);
  // The shipment's status, read by its bound key.
  const std::string shipment = ctrl_text("DS_SHIPMENT");
  O_Flds keys, row;
  keys.Add_Text_Fld("DS_SHIPMENT", shipment);
  // An empty shipment is not looked up at all, and a read that does not return 0 counts as no
  // shipment; both leave the status blank.
  const bool read = !shipment.empty() && Get_Table_Rec(Getsession_id(), "DS_SHIPMENT_TBL", &keys, &row, "") == 0;
  set_ctrl_text("SHIPMENT_STATUS", read ? Trim_Text(row.AsText("SHIPMENT_STATUS")) : "");
  // A failing load is reported, but OK keeps its value, so the number itself remains accepted.
  if (const int rc = Load_Grids(); rc != 0) Execute_Error(rc);
  if (number.empty()) return;
  // The record-lock hooks of the invoice number answer "free".
  const std::string dict = doc->GetDict_ID();
  if (Is_Dict_Val_Locked(Getsession_id(), dict) == 0)
    Lock_Dict_Val(Getsession_id(), "SA", dict, Form_Prop() != nullptr ? Form_Prop()->Id() : "", number);
  // This has to follow the refresh of SHIPMENT_STATUS above, since the decision is taken from the
  // control's new text and not from the shipment row.
  if (!Program_Removal_Allowed(shipment, ctrl_text("SHIPMENT_STATUS")))
    Set_Button_Status("SYS_BTN_PROCESS", kLogicFalse);
}

void TP_DS_Remove_Programs::PROGRAM_FORChangeValue(O_PreControl* Sender) {
  (void)Sender;
  // The listed lines are the ones the run logs: they follow the kind.
  if (const int rc = Load_Grids(); rc != 0) Execute_Error(rc);
}

// Serves two callers: the grid's key event and Load_Grids, which calls it directly and reads the
// values back by these field names. A renamed field must change in both places.
void TP_DS_Remove_Programs::Items_GridKey_Flds_Event(O_Flds* Flds) {
  Flds->Add_Text_Fld("DOC_TYPE", ctrl_text("INV_TYPE"));
  Flds->Add_Text_Fld("DOC_Id", ctrl_text("DOC_ID"));
  // The gift type travels as text here and is turned back into a number by Load_Grids.
  Flds->Add_Text_Fld("GIFT_TYPE", std::to_string(Program_Gift_Type(ctrl_text("PROGRAM_FOR"))));
}

void TP_DS_Remove_Programs::St_GRIDKey_Flds_Event(O_Flds* Flds) {
  Flds->Add_Text_Fld("TRNSF_TYPE", ctrl_text("INV_TYPE"));
  Flds->Add_Text_Fld("ORG_VOU", ctrl_text("DOC_ID"));
}

// Refuses the grid's own load, because the rows are put in by Load_Grids from its own query.
void TP_DS_Remove_Programs::ITEMS_GRIDbefore_load_from_file(T_Logic& OK) { OK = kLogicFalse; }

// Refuses the grid's own save: the vouchers are listed for the run and are not edited here.
void TP_DS_Remove_Programs::St_GRIDBefore_Save(T_Logic& OK) { OK = kLogicFalse; }

int TP_DS_Remove_Programs::Load_Grids() {
  if (f_items == nullptr || f_vouchers == nullptr) return 0;
  // Both grids are emptied before anything is read, so no early return below can leave rows of the
  // previous invoice. If the line query fails both stay empty; if the voucher query fails the new
  // lines remain.
  f_items->Delete_grid_data();
  f_vouchers->Delete_grid_data();
  O_Flds item_keys, voucher_keys;
  Items_GridKey_Flds_Event(&item_keys);
  St_GRIDKey_Flds_Event(&voucher_keys);
  const std::string number = Trim_Text(item_keys.AsText("DOC_Id"));
  // An empty number is no error: the grids are simply left empty.
  if (number.empty()) return 0;
  const std::string session = Getsession_id();
  O_Query lines;
  if (const int rc = Open_Program_Lines(session, item_keys.AsText("DOC_TYPE"), number,
                                        Text2Int(item_keys.AsText("GIFT_TYPE")), lines);
      rc != 0)
    return rc;
  Fill_Grid_From_Query(f_items, lines, kLogicTrue);
  O_Query vouchers;
  if (const int rc = Open_Program_Vouchers(session, voucher_keys.AsText("TRNSF_TYPE"),
                                           voucher_keys.AsText("ORG_VOU"), vouchers);
      rc != 0)
    return rc;
  Fill_Grid_From_Query(f_vouchers, vouchers, kLogicTrue);
  return 0;
}

Program_Removal TP_DS_Remove_Programs::Removal() {
  Program_Removal removal;
  removal.inv_type = ctrl_text("INV_TYPE");
  removal.inv_id = ctrl_text("DOC_ID");
  removal.program_for = ctrl_text("PROGRAM_FOR");
  removal.st_vou_id = ctrl_text("ST_VOU_ID");
  // Without the control the date keeps the default of Program_Removal; the other fields turn into
  // empty texts in the same case.
  if (O_Control* date = ctrl("VOU_DATE")) removal.vou_date = date->GetAsDate();
  removal.store_id = ctrl_text("STORE_ID");
  removal.distr_id = ctrl_text("DISTR_ID");
  return removal;
}

void TP_DS_Remove_Programs::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  std::vector<Program_Line> lines;
  // Grid rows count from 1 up to and including Row_Count(). The null test sits in the loop
  // condition, so a missing grid yields an empty list.
  for (int row = 1; f_items != nullptr && row <= f_items->Row_Count(); ++row) {
    Program_Line line;
    line.item_id = Trim_Text(f_items->Get_astext("ITEM_ID", row));
    // A quantity that cannot be converted is reset to zero, so nothing a failed conversion may
    // have left is passed on.
    if (Text2Dec(f_items->Get_astext("QTY", row), line.qty) != 0) line.qty = Decimal();
    lines.push_back(line);
  }
  std::vector<Program_Voucher> vouchers;
  for (int row = 1; f_vouchers != nullptr && row <= f_vouchers->Row_Count(); ++row)
    vouchers.push_back(
        {Trim_Text(f_vouchers->Get_astext("TRANS_TYPE", row)), Trim_Text(f_vouchers->Get_astext("VOU_ID", row))});
  // The run works from the rows now in the grids, not from a fresh read. A status other than 0
  // becomes the error of the operation; success sets nothing.
  if (const int rc = Remove_Program_Items(Getsession_id(), Removal(), lines, vouchers); rc != 0) SetOp_error(rc);
}

void TP_DS_Remove_Programs::O_PFrmProp1After_Commit(QObject* Sender) {
  (void)Sender;
  Do_Clear_Form(this);
  // Released after the commit, so the invoice number stays locked for the whole removal.
  Release_Dict_Locks();
}

}  // namespace vdo

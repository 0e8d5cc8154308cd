// The return of undelivered shipments (see ret_dlv_form.h).
#include "distribution/screens/shipments/ret_dlv_form.h"

#include <string_view>

#include "controls/base/control.h"
#include "core/data_table.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/text.h"
#include "distribution/screens/lookups/ship_fills.h"
#include "distribution/screens/shipments/bakery_items_form.h"
#include "distribution/screens/shipments/ret_dlv_common.h"
#include "distribution/screens/shipments/shipment_search.h"
#include "distribution/shipments/ship_items.h"
#include "distribution/shipments/ship_returns.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/columns/combo_column.h"
#include "grids/grid/table_grid.h"
#include "session/message_boxes.h"

namespace vdo::embedded {
// Records the return of a receiver's shipments that are out for delivery. Rows come from typing a
// code, from the fill button or from a stored document; a typed code is checked against the
// receiver on the form and against status "3". Saving first drops empty rows and refuses an empty
// document, then the after-save step marks the listed shipments as returned, and deleting the
// document reverses that. The receiver control and the grid are the state shared by these steps,
// and both are read afresh each time.
extern const std::string_view distr_t_ds_shipment_ret_dlv_json;
extern const std::string_view distr_s_ds_shipment_ret_dlv_json;
}  // namespace vdo::embedded

namespace vdo {

namespace {

// Used both as the initial TRANS_TYPE of a new document and to find the shipments of a stored one.
// The two must agree, or a saved return would come back without its rows.
constexpr const char* kRet_Dlv_Type = "RET_DLV";

}  // namespace

void TT_DS_SHIPMENT_RET_DLV::Create(QWidget* owner) {
  O_DEForm::Create(owner);
  constexpr T_Control_Mode shown = CONTROL_IS_DISPLAYED;
  auto* grid = new O_Grid(this);
  grid->SetName("GRID");
  grid->SetTable_Info_Name("DS_SHIPMENT_TRANS_DETAIL_TBL");
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "Level ID", true, shown, 50},
      {"DS_SHIPMENT", IS_EDIT, "DS_SHIPMENT", nullptr, "الشحنة", "Shipment", true, CONTROL_IS_EDITED, 120},
      {"SHIPMENT_DATE", IS_DATE_EDIT, "DOC_DATE", nullptr, "التاريخ", "Date", false, shown, 90},
      {"SHIPMENT_DLV_DATE", IS_DATE_EDIT, "DLV_DATE", nullptr, "تاريخ الاستلام", "Receive Date", false, shown, 90},
      {"DISTR_ID", IS_EDIT, "DISTR_ID", nullptr, "الموزع", "Distr ID", false, shown, 100},
      {"SHIPMENT_AMOUNT", IS_NUM_EDIT, "SHIPMENT_AMOUNT", nullptr, "القيمة الأصلية", "ORG. BALANCE", false, shown, 100},
      {"SHIPMENT_STATUS", IS_COMBO, "SHIPMENT_STATUS", nullptr, "الحالة", "Status", false, shown, 90},
      {"SHIP_RECEIVER", IS_EDIT, "RECEIVER", nullptr, "المستلم", "Receiver", false, CONTROL_IS_HIDDEN, 60},
      {"NO_OF_PACKING", IS_NUM_EDIT, "NO_OF_PACKING", nullptr, "عدد الكراتين", "No Of Packing", false, shown, 90},
      {"PROGRAMS_COUNT", IS_NUM_EDIT, "", nullptr, "برنامج 1", "Prog  1", false, shown, 60},
      {"PROGRAMS_COUNT2", IS_NUM_EDIT, "", nullptr, "برنامج 2", "Prog. 2", false, shown, 60},
      {"PROGRAMS_COUNT3", IS_NUM_EDIT, "", nullptr, "برنامج 3", "Prog. 3", false, shown, 60},
      {"PROGRAMS_COUNT4", IS_NUM_EDIT, "", nullptr, "برنامج 4", "Prog. 4", false, shown, 60},
  });
  // The program counts are summed but do not follow the shipment: they are not part of its record
  // and are filled separately by Fill_Program_Counts.
  Setup_Shipment_Columns(*grid,
                         {"SHIPMENT_DATE", "SHIPMENT_DLV_DATE", "DISTR_ID", "SHIPMENT_AMOUNT", "SHIPMENT_STATUS",
                          "SHIP_RECEIVER", "NO_OF_PACKING"},
                         {"SHIPMENT_AMOUNT", "NO_OF_PACKING", "PROGRAMS_COUNT", "PROGRAMS_COUNT2",
                          "PROGRAMS_COUNT3", "PROGRAMS_COUNT4"});
  O_Column* code = grid->get_column_by_id("DS_SHIPMENT");
  code->SetValidate_On_Change_Only(kLogicTrue);
  code->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { DS_SHIPMENT_Valid(c, r, ok); });
  // The search offers the receiver's shipments out for delivery.
  code->SetSearch_Query_Filter_Event([this](O_PreControl* s, O_Flds& binds) {
    auto* control = dynamic_cast<O_CustomControl*>(s);
    if (control == nullptr) return;
    // The field names must match the ## marks in the condition below. The receiver is read when
    // the search opens, so a receiver changed after the rows were entered is respected.
    binds.Add_Text_Fld("RET_OUT", "3");
    binds.Add_Text_Fld("RET_RECEIVER", receiver());
    control->SetSQL_Where("A.SHIPMENT_STATUS = ##RET_OUT And A.RECEIVER = ##RET_RECEIVER");
  });
  // The date is a field of the document, not a column of the grid, so it is added here to the
  // fields saved with each row.
  grid->SetSaved_Flds_Event([this](O_Flds* f) {
    if (auto* date = dynamic_cast<O_Control*>(Get_Control("TRANS_DATE"))) f->put_date("TRANS_DATE", date->GetAsText());
  });
  // A stored document's rows: its shipments, each row filled from the
  // shipment record (the shown columns are not columns of the rows' table).
  grid->SetOn_Retrieve([this](O_Custom_Grid*, T_Logic& ok) {
    // A missing number control or a failed read refuses the retrieval and leaves the grid as it
    // is.
    auto* number = dynamic_cast<O_Control*>(Get_Control("DS_SHIPMENT_RET_DLV"));
    TStringList codes;
    if (number == nullptr ||
        Shipment_Trans_Shipments(Getsession_id(), kRet_Dlv_Type, Trim_Text(number->GetAsText()), codes) != 0) {
      ok = kLogicFalse;
      return;
    }
    Add_Shipment_Rows(*this, *f_grid, codes);
  });
  Place_Editor_Grid(*this, grid, 12, 274, 866, 350);
  f_grid = grid;
  // The three buttons are created and connected here, which is why their click methods are not in
  // the Form_Handlers table.
  Make_Form_Button(*this, this, "Fill_Btn", "&تحميل البيانات", "&Fill Data", 300, 208, 130,
                   [this](QObject* s) { Fill_BtnClick(s); });
  Make_Form_Button(*this, this, "calc_programs_Btn", "حساب البرامج", "Calc Programs", 440, 208, 130,
                   [this](QObject* s) { calc_programs_BtnClick(s); });
  Make_Form_Button(*this, this, "bakery_data_Btn", "بيانات المخبوزات", "Bakery Data", 580, 208, 130,
                   [this](QObject* s) { bakery_data_BtnClick(s); });
}

const O_Form_Handlers& TT_DS_SHIPMENT_RET_DLV::Form_Handlers() const {
  // A static local, filled on the first call and then shared by all instances, since it holds
  // member pointers only.
  static const O_Form_Handlers table = [] {
    using F = TT_DS_SHIPMENT_RET_DLV;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("O_DEFrmProp1After_Save", &F::O_DEFrmProp1After_Save);
    t.Add("O_DEFrmProp1After_Delete", &F::O_DEFrmProp1After_Delete);
    t.Add("DS_SHIPMENT_RET_DLVValidate", &F::DS_SHIPMENT_RET_DLVValidate);
    t.Add("RECEIVERValidate", &F::RECEIVERValidate);
    t.Add("DS_SMValidate", &F::DS_SMValidate);
    t.Add("TRANS_TYPEInitData", &F::TRANS_TYPEInitData);
    t.Add("PROGRAM_ITEMInitData", &F::PROGRAM_ITEMInitData);
    t.Add("PROGRAM_ITEM2InitData", &F::PROGRAM_ITEM2InitData);
    t.Add("PROGRAM_ITEM3InitData", &F::PROGRAM_ITEM3InitData);
    t.Add("PROGRAM_ITEM4InitData", &F::PROGRAM_ITEM4InitData);
    t.Add("DS_SHIPMENT_REQUESTValidate", &F::DS_SHIPMENT_REQUESTValidate);
    t.Add("DS_SHIPMENT_REQUESTSearch_Query_Filter_Event", &F::DS_SHIPMENT_REQUESTSearch_Query_Filter_Event);
    return t;
  }();
  return table;
}

// Gives "" when the control is absent. The text is trimmed because DS_SHIPMENT_Valid compares it
// with a trimmed cell.
std::string TT_DS_SHIPMENT_RET_DLV::receiver() {
  auto* c = dynamic_cast<O_Control*>(Get_Control("RECEIVER"));
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}

void TT_DS_SHIPMENT_RET_DLV::show_name(const char* display, O_Flds& rec) {
  auto* c = dynamic_cast<O_Control*>(Get_Control(display));
  if (c == nullptr) return;
  // Both names go into the control's values first; Buffer2Screen then shows the one for the
  // control's language.
  c->GetAValue()->SetAsText(rec.AsText("ANAME"));
  c->GetLValue()->SetAsText(rec.AsText("LNAME"));
  c->Buffer2Screen(c->GetLanguage());
}

void TT_DS_SHIPMENT_RET_DLV::O_DEFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  auto* status = dynamic_cast<O_Combo_Column*>(f_grid->get_column_by_id("SHIPMENT_STATUS"));
  if (status != nullptr) Fill_Ship_Status_Column(*status);
  // Name_Program_Columns initialises a display that is still empty, so the captions come out right
  // whether or not the InitData handlers have already run.
  Name_Program_Columns(*this, *f_grid);
}

void TT_DS_SHIPMENT_RET_DLV::TRANS_TYPEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(kRet_Dlv_Type);
}

// The index passed is one less than the number in the name, and the first name has no number:
// PROGRAM_ITEM passes 0 and PROGRAM_ITEM4 passes 3.
void TT_DS_SHIPMENT_RET_DLV::PROGRAM_ITEMInitData(O_PreControl* Sender) { Init_Program_Item(*this, Sender, 0); }
void TT_DS_SHIPMENT_RET_DLV::PROGRAM_ITEM2InitData(O_PreControl* Sender) { Init_Program_Item(*this, Sender, 1); }
void TT_DS_SHIPMENT_RET_DLV::PROGRAM_ITEM3InitData(O_PreControl* Sender) { Init_Program_Item(*this, Sender, 2); }
void TT_DS_SHIPMENT_RET_DLV::PROGRAM_ITEM4InitData(O_PreControl* Sender) { Init_Program_Item(*this, Sender, 3); }

// Shipments past "3" (compared as text: "4", "6", "9" and "704" too), live
// and not held.
void TT_DS_SHIPMENT_RET_DLV::DS_SHIPMENT_REQUESTSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  Flds.Add_Text_Fld("REQ_OUT", "3");
  Flds.Add_Text_Fld("REQ_LIVE", "0");
  Flds.Add_Text_Fld("REQ_HELD", "1");
  // The test for Null is needed because in SQL a comparison with Null is not true: without it,
  // shipments whose HELD was never filled would be missing from the search.
  control->SetSQL_Where("(A.SHIPMENT_STATUS > ##REQ_OUT) And (A.VOID = ##REQ_LIVE)"
                        " And (A.HELD < ##REQ_HELD Or A.HELD Is Null)");
}

// Skips the lookup when an earlier check has already refused the value. An empty receiver is not
// let through here but goes to the lookup as well, unlike the empty DS_SM below.
void TT_DS_SHIPMENT_RET_DLV::RECEIVERValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* c = dynamic_cast<O_CustomControl*>(Sender);
  if (c == nullptr || OK != kLogicTrue) return;
  O_Flds rec;
  OK = Execute_Error(Valid_Foreign_Id(c, kLogicTrue, &rec));
  if (OK == kLogicTrue) show_name("RECEIVER_NAME_DISPLAY", rec);
}

void TT_DS_SHIPMENT_RET_DLV::DS_SMValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* c = dynamic_cast<O_CustomControl*>(Sender);
  // This field is optional: when empty it passes without a lookup, and OK stays true.
  if (c == nullptr || OK != kLogicTrue || Trim_Text(dynamic_cast<O_Control*>(c)->GetAsText()).empty()) return;
  O_Flds rec;
  OK = Execute_Error(Valid_Foreign_Id(c, kLogicTrue, &rec));
  if (OK == kLogicTrue) show_name("DS_SM_NAME", rec);
}

void TT_DS_SHIPMENT_RET_DLV::DS_SHIPMENT_RET_DLVValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  // A number without a stored record passes straight through, so the screen stays open for
  // entering a new return.
  if (OK != kLogicTrue || RecExist() != kLogicTrue) return;
  // A stored return is viewed only.
  Calc_Program_Counts();
  Set_Data_Entry_Buttons(kLogicFalse);
}

// The dictionary lookup must come first, because it fills the receiver and status cells that the
// later tests read. Then come duplicates, the receiver and the status, each ending the check with
// its own error, so at most one is reported.
void TT_DS_SHIPMENT_RET_DLV::DS_SHIPMENT_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  // While the fill button is adding rows the checks are skipped; Add_Shipment_Rows does its own
  // lookup and leaves out codes already present.
  if (f_filling) return;
  OK = Execute_Error(Valid_Cell_Id(Col, Row_No, kLogicTrue, nullptr));
  if (OK != kLogicTrue) return;
  const std::string code = Grid_Shipment(*f_grid, Row_No);
  // The row being entered is excluded, or each code would be found as a duplicate of itself.
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (row != Row_No && Grid_Shipment(*f_grid, row) == code) {
      OK = Execute_Error(-1130);
      return;
    }
  if (Trim_Text(f_grid->Get_astext("SHIP_RECEIVER", Row_No)) != receiver()) {
    OK = Execute_Error(kDS_Other_Ship_Receiver);
    return;
  }
  const std::string status = Trim_Text(f_grid->Get_astext("SHIPMENT_STATUS", Row_No));
  if (status != "3") {
    // A status that has a message of its own is refused with it. A result of 0 means there is
    // none, and the general -1225 is used, so a status other than "3" always ends in an error.
    const int message = Shipment_Status_Message(status);
    OK = Execute_Error(message != 0 ? message : -1225);
  }
}

void TT_DS_SHIPMENT_RET_DLV::O_DEFrmProp1Before_Save(T_Logic& OK) {
  // Empty rows go first, so that the test below sees only real shipments and no blank row is left
  // to be saved.
  f_grid->Remove_Empty_Rows();
  if (Grid_Shipments(*f_grid).empty()) {
    // Refused through the session's error number, which the save shows.
    (void)OK;
    Set_Session_Error_No(Getsession_id(), -1188);
    return;
  }
  Calc_Program_Counts();
}

// Serves both directions: kLogicTrue after a save marks the shipments as returned, kLogicFalse
// after a delete takes that back. If one is refused, Show_Ship_Move_Result names the cause from
// the refusal and hands back the status.
int TT_DS_SHIPMENT_RET_DLV::Update_Shipments_Return(T_Logic returned) {
  f_grid->Remove_Empty_Rows();
  Ship_Refusal refused;
  // The vdo:: prefix picks the namespace function; the member of the same name would otherwise
  // hide it.
  const int rc = vdo::Update_Shipments_Return(Getsession_id(), receiver(), Grid_Shipments(*f_grid), returned, &refused);
  return Show_Ship_Move_Result(*this, rc, refused);
}

void TT_DS_SHIPMENT_RET_DLV::O_DEFrmProp1After_Save(T_Logic& OK) {
  // The user has already been shown the reason at this point, so only OK is set.
  if (Update_Shipments_Return(kLogicTrue) != 0) OK = kLogicFalse;
}

void TT_DS_SHIPMENT_RET_DLV::O_DEFrmProp1After_Delete(T_Logic& OK) {
  // The shipments are still taken from the grid here, so its rows must not be cleared between the
  // delete and this handler.
  if (Update_Shipments_Return(kLogicFalse) != 0) OK = kLogicFalse;
}

// A failed query shows its error but does not stop the caller, since the counts are for
// information only.
void TT_DS_SHIPMENT_RET_DLV::Calc_Program_Counts() { Execute_Error(Fill_Program_Counts(Getsession_id(), *f_grid)); }

void TT_DS_SHIPMENT_RET_DLV::calc_programs_BtnClick(QObject* Sender) {
  (void)Sender;
  Calc_Program_Counts();
}

void TT_DS_SHIPMENT_RET_DLV::Fill_BtnClick(QObject* Sender) {
  (void)Sender;
  TStringList codes;
  // If the list cannot be read, the error is shown and the grid and its counts stay unchanged.
  if (Execute_Error(Receiver_Delivered_Shipments(Getsession_id(), receiver(), Delivered_List::for_return, codes)) !=
      kLogicTrue)
    return;
  // The flag covers only the adding of rows. It must be cleared again afterwards, or codes typed
  // later would pass without checks.
  f_filling = true;
  Add_Shipment_Rows(*this, *f_grid, codes);
  f_filling = false;
  // Counted once for the whole grid after all rows are in, which takes one query instead of one
  // per row.
  Calc_Program_Counts();
}

void TT_DS_SHIPMENT_RET_DLV::Show_Bakery_Data() {
  Show_Bakery_Items(GetLanguage(), Getsession_id(), Grid_Shipments(*f_grid));
}

void TT_DS_SHIPMENT_RET_DLV::bakery_data_BtnClick(QObject* Sender) {
  (void)Sender;
  Show_Bakery_Data();
}

// Finds the return that holds the requested shipment, opens it and moves to the shipment's row.
// Returns 0, the error of the search, or -1225 when a control is missing or the document number is
// refused.
int TT_DS_SHIPMENT_RET_DLV::Find_Return_Of_Shipment() {
  auto* request = dynamic_cast<O_Control*>(Get_Control("DS_SHIPMENT_REQUEST"));
  auto* number = dynamic_cast<O_Control*>(Get_Control("DS_SHIPMENT_RET_DLV"));
  if (request == nullptr || number == nullptr) return -1225;
  const std::string shipment = Trim_Text(request->GetAsText());
  std::string doc;
  if (const int rc = vdo::Find_Return_Of_Shipment(Getsession_id(), shipment, doc); rc != 0) return rc;
  number->SetAsText(doc);
  // The number is validated as if the user had entered it. This must come before the loop, which
  // looks for the shipment among the rows of the opened document.
  if (number->DoValidate() != kLogicTrue) return -1225;
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (Grid_Shipment(*f_grid, row) == shipment) f_grid->Set_Current_Row(row);
  return 0;
}

void TT_DS_SHIPMENT_RET_DLV::DS_SHIPMENT_REQUESTValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  if (OK != kLogicTrue) return;
  // A failed search is shown but OK is left true, so the value stays in the field and the user is
  // not held there.
  Execute_Error(Find_Return_Of_Shipment());
}

void Register_Ret_Dlv_Screen() {
  Register_Screen<TT_DS_SHIPMENT_RET_DLV>("TT_DS_SHIPMENT_RET_DLV", "t_ds_shipment_ret_dlv.json",
                                          embedded::distr_t_ds_shipment_ret_dlv_json);
  Register_Screen<TS_DS_SHIPMENT_RET_DLV>("TS_DS_SHIPMENT_RET_DLV", "s_ds_shipment_ret_dlv.json",
                                          embedded::distr_s_ds_shipment_ret_dlv_json);
}

}  // namespace vdo

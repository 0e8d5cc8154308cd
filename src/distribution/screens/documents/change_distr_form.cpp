// The invoice tools' shared part and the move of an invoice chain to another
// distributor (see inv_tools_forms.h).
#include <string_view>

#include "controls/base/control.h"
#include "controls/edits/combo_box.h"
#include "core/codec.h"
#include "core/text.h"
#include "distribution/documents/inv_distr_move.h"
#include "distribution/invoices/inv_voucher.h"
#include "distribution/screens/documents/inv_tools_forms.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo::embedded {
// Holds what the invoice tool screens share, namely control access, the invoice type list, the
// number's dictionary and an empty grid, together with the screen that moves an invoice chain to
// another distributor. The invoice type decides which dictionary checks the number, and an
// accepted number brings up its stock voucher. The run itself only passes type, number and new
// distributor to the document code and records its error.
extern const std::string_view distr_p_ds_change_distr_json;
extern const std::string_view distr_p_ds_remove_programs_json;
extern const std::string_view distr_p_ds_inv_info_json;
}  // namespace vdo::embedded

namespace vdo {

// ---------------------------------------------------------------------------
// What the three screens share

O_Control* TP_DS_Inv_Tool::ctrl(const char* name) { return dynamic_cast<O_Control*>(Get_Control(name)); }

// A missing control and an empty one both give an empty string; callers cannot tell them apart.
std::string TP_DS_Inv_Tool::ctrl_text(const char* name) {
  O_Control* c = ctrl(name);
  return c != nullptr && c->Empty_Data() != kLogicTrue ? Trim_Text(c->GetAsText()) : std::string();
}

void TP_DS_Inv_Tool::set_ctrl_text(const char* name, const std::string& text) {
  if (O_Control* c = ctrl(name)) c->SetAsText(text);
}

void TP_DS_Inv_Tool::Make_Type_Combo(const char* type_name) {
  // The numbers are checked against the invoice types' dictionaries.
  Add_Invoice_Type_Dicts(Getsession_id());
  if (auto* type = dynamic_cast<O_PreComboBox*>(Get_Control(type_name))) {
    type->Add_Item("CA", "CA", Utf8_To_Cp1256("فاتورة نقدية"), "Cash Invoice");
    type->Add_Item("CR", "CR", Utf8_To_Cp1256("فاتورة آجلة"), "Credit Invoice");
  }
  // The number is bound to the cash dictionary at once, so it has one before any type is chosen;
  // the start value of INV_TYPE has to agree with this.
  Bind_Doc_Dict("CA");
}

void TP_DS_Inv_Tool::Bind_Doc_Dict(const std::string& inv_type) {
  // The control's name is spelled in two ways; the first one found is bound and the search stops.
  for (const char* name : {"DOC_ID", "Doc_Id"})
    if (O_Control* doc = ctrl(name)) {
      // Only "CR" selects the credit dictionary; an empty or unknown type falls back to cash.
      doc->SetDict_ID(Trim_Text(inv_type) == "CR" ? "AR_CREDIT_INV" : "AR_CASH_INV");
      doc->Load_From_Dict();
      return;
    }
}

// The grid comes back without columns and not yet placed; both are left to the caller.
O_Grid* TP_DS_Inv_Tool::Make_Grid(QWidget* parent, const char* name) {
  auto* grid = new O_Grid(parent);
  grid->SetName(name);
  grid->SetSaved2Disk(false);
  grid->SetAppend(kLogicFalse);
  return grid;
}

// ---------------------------------------------------------------------------
// Moving an invoice chain to another distributor

void TP_DS_CHANGE_DISTR::Create(QWidget* owner) {
  O_PForm::Create(owner);
  // Needs the controls made by the base creation, because the type list is looked up by name.
  Make_Type_Combo("INV_TYPE");
}

const O_Form_Handlers& TP_DS_CHANGE_DISTR::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TP_DS_CHANGE_DISTR;
    O_Form_Handlers t;
    t.Add("INV_TYPEChangeValue", &F::INV_TYPEChangeValue);
    t.Add("DOC_IDValidate", &F::DOC_IDValidate);
    t.Add("NEW_DISTR_IDValidate", &F::NEW_DISTR_IDValidate);
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    return t;
  }();
  return table;
}

void TP_DS_CHANGE_DISTR::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  // The type starts as a cash invoice, as its number's dictionary does.
  set_ctrl_text("INV_TYPE", "CA");
}

void TP_DS_CHANGE_DISTR::INV_TYPEChangeValue(O_PreControl* Sender) {
  (void)Sender;
  // The dictionary is changed first. The old number belonged to the other type, so it is then
  // reset and validated against the new dictionary.
  Bind_Doc_Dict(ctrl_text("INV_TYPE"));
  if (O_Control* doc = ctrl("DOC_ID")) {
    doc->Init_Data();
    doc->DoValidate();
  }
}

void TP_DS_CHANGE_DISTR::DOC_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* doc = dynamic_cast<O_Control*>(Sender);
  // An unchanged number is not checked again, and the stock voucher on the screen stays as it is.
  if (doc == nullptr || doc->Is_Value_Changed() != kLogicTrue) return;
  OK = Execute_Error(Valid_Foreign_Id(doc, kLogicFalse, nullptr));
  if (OK != kLogicTrue) return;
  // Reached only with an accepted number, so a refused one does not replace the voucher shown.
  Load_Stock_Voucher_Id();
}

void TP_DS_CHANGE_DISTR::Load_Stock_Voucher_Id() {
  const std::string number = ctrl_text("DOC_ID");
  // An empty number clears the voucher without a lookup. The `vdo::` prefix is needed because the
  // member of the same name would otherwise hide the free function.
  set_ctrl_text("STOCK_VOUCHER_ID",
                number.empty() ? "" : vdo::Load_Stock_Voucher_Id(Getsession_id(), ctrl_text("INV_TYPE"), number));
}

void TP_DS_CHANGE_DISTR::NEW_DISTR_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* distr = dynamic_cast<O_Control*>(Sender);
  if (distr == nullptr || distr->Is_Value_Changed() != kLogicTrue) return;
  OK = Execute_Error(Valid_Foreign_Id(distr, kLogicTrue, nullptr));
}

int TP_DS_CHANGE_DISTR::Run_Change_Distr() {
  return vdo::Run_Change_Distr(Getsession_id(), ctrl_text("INV_TYPE"), ctrl_text("DOC_ID"),
                               ctrl_text("NEW_DISTR_ID"));
}

void TP_DS_CHANGE_DISTR::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  if (const int rc = Run_Change_Distr(); rc != 0) SetOp_error(rc);
}

void TP_DS_CHANGE_DISTR::O_PFrmProp1After_Commit(QObject* Sender) {
  (void)Sender;
  // Clears the screen only once the move is committed; after a failure the entries are not cleared
  // here.
  Do_Clear_Form(this);
}

void Register_Inv_Tools_Screens() {
  Register_Screen<TP_DS_CHANGE_DISTR>("TP_DS_CHANGE_DISTR", "p_ds_change_distr.json",
                                      embedded::distr_p_ds_change_distr_json);
  Register_Screen<TP_DS_Remove_Programs>("TP_DS_Remove_Programs", "p_ds_remove_programs.json",
                                         embedded::distr_p_ds_remove_programs_json);
  Register_Screen<TP_DS_INV_INFO>("TP_DS_INV_INFO", "p_ds_inv_info.json", embedded::distr_p_ds_inv_info_json);
}

}  // namespace vdo

// The distributor's extra-data screen (see distr_extra_form.h).
#include "distribution/screens/distributors/distr_extra_form.h"

#include <string_view>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/combo_box.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/status.h"
#include "core/text.h"
#include "distribution/core/ds_globals.h"
#include "distribution/network/distr_extra.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"

namespace vdo::embedded {
// Shows, loads, saves and deletes a distributor's extra data, with the controls chosen by country.
// At start all the listed controls are hidden, then layout_of says which to show again and which
// to detach from their fields. The distributor's number is read through distr_ctrl at each fill,
// save or delete, so these follow whatever that control holds at the time. Each of the three
// returns a status, 0 for success.
extern const std::string_view distr_ds_distr_extra_data_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr const char* kClass = "TDS_DISTR_EXTRA_Data";

// The full set the start hides: the six tax controls, the three bank ones and DS_TAX_GROUP. A
// control left out here would stay visible in every country. DS_TAX_GROUP is in neither list below
// because its place changes with the country.
const char* const kControls[] = {"JOIN_DATE",        "TAX_IDENT_END_DATE", "TAX_IDENT", "UNIQUE_IDENT",
                                 "DISTR_TAX_STATUS", "DISTR_EXTRA_STATUS", "DS_BANK",   "BANK_AC",
                                 "BANK_AC_NAME",     "DS_TAX_GROUP"};
const char* const kBank[] = {"DS_BANK", "BANK_AC", "BANK_AC_NAME"};
const char* const kTax[] = {"JOIN_DATE",        "TAX_IDENT_END_DATE", "TAX_IDENT", "UNIQUE_IDENT",
                            "DISTR_TAX_STATUS", "DISTR_EXTRA_STATUS"};

struct Country_Layout {
  std::vector<const char*> shown;
  std::vector<const char*> unbound;
};

// EGY shows the three bank controls and unbinds the other seven. MOR shows the same three but
// unbinds only DS_TAX_GROUP, so the six tax controls stay hidden with their fields. IND shows
// four, DS_TAX_GROUP among them, and unbinds the six. The codes are compared exactly, capitals
// included.
Country_Layout layout_of(const std::string& country) {
  std::vector<const char*> bank(std::begin(kBank), std::end(kBank));
  std::vector<const char*> tax(std::begin(kTax), std::end(kTax));
  if (country == "EGY") {
    tax.push_back("DS_TAX_GROUP");
    return {bank, tax};
  }
  if (country == "MOR") return {bank, {"DS_TAX_GROUP"}};
  if (country == "IND") {
    bank.push_back("DS_TAX_GROUP");
    return {bank, tax};
  }
  // For other countries nothing is shown again and nothing is unbound.
  return {};
}

}  // namespace

void Fill_Distr_Extra_Status_Lists(U_Abs_form& form) {
  if (auto* status = dynamic_cast<O_PreComboBox*>(form.Get_Control("DISTR_TAX_STATUS"))) {
    status->Add_Item("", "", Utf8_To_Cp1256("عادي"), "Normal ");
    status->Add_Item("FREE", "FREE", Utf8_To_Cp1256("مقاول ذاتي- معفي"), "Self Contractor");
    status->Add_Item("MERCHANT", "MERCHANT", Utf8_To_Cp1256("تاجر"), "Tax Free");
  }
  if (auto* status = dynamic_cast<O_PreComboBox*>(form.Get_Control("DISTR_EXTRA_STATUS"))) {
    status->Add_Item("", "", Utf8_To_Cp1256("بدون"), "None");
    status->Add_Item("REG", "REG", Utf8_To_Cp1256("جديد"), "New ");
    status->Add_Item("ACTIVE", "ACTIVE", Utf8_To_Cp1256("جديد عامل"), "Active");
  }
}

void TDS_DISTR_EXTRA_Data::Create(QWidget* owner) {
  O_PForm::Create(owner);
  f_table_is_exist = Distr_Extra_Table_Exists(Getsession_id());
  // Comes after the base creation because the lists are looked up by control name, and one that is
  // not found is skipped silently.
  Fill_Distr_Extra_Status_Lists(*this);
}

const O_Form_Handlers& TDS_DISTR_EXTRA_Data::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &TDS_DISTR_EXTRA_Data::O_PFrmProp1StartForm);
    return t;
  }();
  return table;
}

void TDS_DISTR_EXTRA_Data::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  if (O_UserBtn* process = Panel() != nullptr ? Panel()->Button("SYS_BTN_PROCESS") : nullptr) process->hide();
  // Hiding must come before the layout is applied; the other way round it would hide the controls
  // just enabled.
  for (const char* name : kControls)
    if (O_CustomControl* control = Get_Control(name)) control->Hide_Org_Ctrl();
  const Country_Layout layout = layout_of(Trim_Text(DS_Globals().Country_Code));
  for (const char* name : layout.shown)
    if (O_CustomControl* control = Get_Control(name)) control->Enable_Org_Ctrl();
  for (const char* name : layout.unbound)
    if (O_CustomControl* control = Get_Control(name)) {
      // Both names are cleared because a control may be bound to one field per language; clearing
      // one would leave the other bound.
      control->SetFld_Name_Arab("");
      control->SetFld_Name_Latin("");
    }
}

std::string TDS_DISTR_EXTRA_Data::distr_id() const {
  if (distr_ctrl == nullptr) return "";
  return distr_ctrl->GetAsText();
}

int TDS_DISTR_EXTRA_Data::fill_distr_extra_data_form() {
  O_Flds row;
  const int rc = Get_Distr_Extra_Flds(Getsession_id(), distr_id(), &row);
  // A distributor without extra data is a normal case: the form is left as it is and the fill
  // succeeds.
  if (rc == kErr_No_Data) return 0;
  if (rc != 0) return rc;
  if (row.count() > 0) Copy_Flds2Form(row);
  return 0;
}

int TDS_DISTR_EXTRA_Data::save_distr_extra() {
  O_Flds fields;
  Form2Flds(fields);
  // With no fields collected there is nothing to write, so the save succeeds without a call to the
  // database.
  if (fields.count() == 0) return 0;
  return Save_Distr_Extra_Flds(Getsession_id(), distr_id(), &fields);
}

int TDS_DISTR_EXTRA_Data::del_distr_extra() { return Delete_Distr_Extra(Getsession_id(), distr_id()); }

void Register_Distr_Extra_Screen() {
  Register_Forms_Control_Classes();
  Register_Screen_Definition(kClass, "ds_distr_extra_data.json", embedded::distr_ds_distr_extra_data_json);
  Register_Screen_Class<TDS_DISTR_EXTRA_Data>(kClass);
}

}  // namespace vdo

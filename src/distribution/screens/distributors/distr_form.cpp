// The distributor screen (see distr_form.h).
#include "distribution/screens/distributors/distr_form.h"

#include <QEvent>
#include <QTabBar>
#include <QWidget>
#include <string_view>
#include <utility>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/combo_box.h"
#include "controls/panels/buttons.h"
#include "controls/panels/page_control.h"
#include "controls/panels/panels.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/query.h"
#include "data/transactions.h"
#include "distribution/core/distr_status.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/period_points.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/shift_totals.h"
#include "distribution/invoices/inv_tax.h"
#include "distribution/network/bonus_ladders.h"
#include "distribution/network/distr_extra.h"
#include "distribution/network/distr_register.h"
#include "distribution/network/fee_invoice.h"
#include "distribution/network/network_queries.h"
#include "distribution/network/pay_voucher.h"
#include "distribution/network/starter_kit.h"
#include "distribution/screens/distributors/distr_extra_form.h"
#include "forms/base/open_forms.h"
#include "forms/base/report_services.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/custom_grid.h"
#include "session/message_boxes.h"
#include "session/periods.h"
#include "session/perms.h"
#include "session/users.h"

namespace vdo::embedded {
extern const std::string_view distr_b_ds_distr_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr const char* kClass = "TB_DS_DISTR";
// Looked up among the open forms twice: to take the shipment's number into this screen, and after
// the commit to add the fee invoice to its grid.
constexpr const char* kShipment_Form = "T_DS_SHIPMENT";
// The WhatsApp number's edit colour, so that the counter sees it at once.
constexpr T_Color kFax_Color = 0xFFFF;

// The hook sits in a function-local static, so it is shared by all instances of the screen and is
// empty until Set_Before_Save_Seam fills it. The before-save handler calls it as its last step,
// once nothing has been refused.
std::function<void()>& before_save_seam() {
  static std::function<void()> seam;
  return seam;
}

// The controls of the second page; every other placed control is on the
// first. Hidden controls stay on the screen itself.
const char* const kSecond_Page[] = {"AR_AC_ID",      "GROUP_ID",    "TAX_NO",   "AREA_ID", "CAN_NOT_RETURN",
                                    "DISTR_TYPE_ID", "DIRECTOR_ID", "LAST_INV_DATE", "TOTAL_BP", "TOTAL_BV",
                                    "PD_RATIO"};
// Create compares these names exactly and leaves the matching controls out of the move to the
// pages. They can still be read and set by name, which the save relies on for YEAR_STATUS,
// DISTR_ORDER and DISTR_ICODE.
const char* const kHidden[] = {"DISTR_ORDER", "DISTR_ICODE", "YEAR_STATUS", "LAST_RENEWAL_DATE", "SHIFT_ID", "LEVEL",
                               "DETAILED_CTRL", "HELD", "BANK_AC", "CREDIT_LIMIT", "CREDIT_AMOUNT"};

// The bonus run's status letters in the order of the list's texts.
struct Status_Name {
  const char* letter;
  const char* atext;
  const char* ltext;
};
const Status_Name kStatuses[] = {
    {"N", "عضو جديد", "New Recruit"},  {"C", "عضو جديد عامل", "New Recruit Active"},
    {"R", "جديد عامل", "New Active"},  {"A", "عامل", "Active"},
    {"I", "غير عامل", "Inactive"},     {"T", "منتهي", "Terminated"},
};

// A character of the cp1256 text whose code is 33 to 64: digits and the
// punctuation of that range (the blank and every letter pass).
bool has_bad_name_char(const std::string& text) {
  // Bytes are read unsigned, so Arabic letters count as 128 and above and pass. "Ali 2" is caught
  // by the digit (50) and "Al-Sayed" by the hyphen (45), while an underscore (95) passes.
  for (unsigned char c : text)
    if (c >= 33 && c <= 64) return true;
  return false;
}

// Text that Text2Dec refuses gives a default Decimal and no error, so a caller cannot tell an
// unreadable parameter from one that was never set.
Decimal dec_of(const std::string& text) {
  Decimal d;
  if (Text2Dec(Trim_Text(text), d) != 0) return Decimal();
  return d;
}

}  // namespace

TB_DS_DISTR::TB_DS_DISTR() = default;
TB_DS_DISTR::~TB_DS_DISTR() = default;

void TB_DS_DISTR::Set_Before_Save_Seam(std::function<void()> seam) { before_save_seam() = std::move(seam); }

// ---- Creation --------------------------------------------------------------------------------

void TB_DS_DISTR::Create(QWidget* owner) {
  // The engine's creation has to come first: the steps below look up controls by name and move
  // their widgets.
  O_DEForm::Create(owner);
  Setupdate_by_key(kLogicTrue);
  const std::string session = Getsession_id();
  Register_SA_Params_Class();
  f_Sa_Params = Create_SA_Params(session);
  // The save counter is noted before the parameters are loaded. A save that falls between the two
  // lines then still looks new to Refresh_Params and causes one more load, instead of being
  // missed.
  f_params_saves = SA_Params_Saves();
  if (f_Sa_Params) f_Sa_Params->Load_Parameters();
  // The parameters' load reports a missing parameter table on the session;
  // the screen works with the empty values then.
  Set_Session_Error_No(session, 0);
  // With no open shift for the user the shift id is emptied and the date becomes today's. The join
  // date, renewal date and shift id of a new distributor start from these two values.
  if (Get_Open_Shift(session, Get_Session_User_Id(session), F_Shift_Id, F_Shift_Date) != 0) {
    F_Shift_Id.clear();
    F_Shift_Date = Main_Data().Today_Date;
  }

  if (auto* status = dynamic_cast<O_PreComboBox*>(Get_Control("DISTR_STATUS")))
    for (const Status_Name& s : kStatuses) status->Add_Item(s.letter, s.letter, Utf8_To_Cp1256(s.atext), s.ltext);
  if (O_Control* name = ctrl("LONG_NAME")) name->SetForce_Default(kLogicTrue);

  // Two pages under the tool bar, ending above the status text at the
  // screen's foot; the controls the definition placed move onto them
  // keeping their positions.
  f_pages = new O_PageControl(this);
  f_pages->setObjectName("DISTR_PAGES");
  // Without a footer panel the form's own height is the limit. For a form 800 wide with the footer
  // at 600, the pages are 784 wide and 600 - 52 - 4 = 544 high, so they end at 596, four above the
  // footer.
  const int foot = footer_panel() != nullptr ? footer_panel()->y() : height();
  f_pages->setGeometry(8, 52, width() - 16, foot - 52 - 4);
  auto* basic = new QWidget;
  auto* accounts = new QWidget;
  f_pages->addTab(basic, QString());
  f_pages->addTab(accounts, QString());
  f_pages->Set_Captions(0, ARABIC, Utf8_To_Cp1256("البيانات الأساسية"));
  f_pages->Set_Captions(0, LATIN, "Basic Information");
  f_pages->Set_Captions(1, ARABIC, Utf8_To_Cp1256("بيانات العملاء والموردين"));
  f_pages->Set_Captions(1, LATIN, "A/R - A/P Information");
  // The pages take their final size now: a control placed right to left
  // is mirrored within its page's width.
  const int tabs = f_pages->tabBar()->sizeHint().height();
  for (QWidget* page : {basic, accounts}) page->resize(f_pages->width() - 4, f_pages->height() - tabs - 4);
  // The list is copied first, so that the loop does not depend on the form's own list while the
  // widgets change parent.
  for (O_CustomControl* custom : std::vector<O_CustomControl*>(Get_Controls())) {
    auto* widget = dynamic_cast<QWidget*>(custom);
    // Only direct children of the screen are moved; a control placed inside another container
    // stays with it.
    if (widget == nullptr || widget->parentWidget() != this) continue;
    const std::string name = custom->Ctrl_Name();
    bool hidden = false;
    for (const char* h : kHidden) hidden = hidden || name == h;
    if (hidden) continue;
    bool second = false;
    for (const char* s : kSecond_Page) second = second || name == s;
    // Qt's setParent moves a widget to the new parent's origin and hides it. The position is
    // therefore read before the change and put back after it, and show() is needed to make the
    // control visible again.
    const QPoint at = widget->pos();
    widget->setParent(second ? accounts : basic);
    widget->move(at);
    widget->show();
  }
  f_extra_btn = new O_UserBtn(basic);
  f_extra_btn->SetName("EXTRA_DATA_BTN");
  f_extra_btn->SetBtn_Id("EXTRA_DATA_BTN");
  f_extra_btn->Caption().Assign(Utf8_To_Cp1256("بيانات إضافية"), "Extra Data");
  f_extra_btn->setGeometry(12, 380, 160, 28);
  f_extra_btn->SetFlat(false);
  f_extra_btn->SetOnClick([this](QObject* sender) { EXTRA_DATA_BTNClick(sender); });

  // The form is created by its registered class name. Ownership passes to f_distr_extra_data only
  // when the object really is a TDS_DISTR_EXTRA_Data; otherwise the local pointer destroys it and
  // the member is not set, which extra_table() reports as no extra data.
  std::unique_ptr<U_Abs_form> extra = Create_Registered_Form("TDS_DISTR_EXTRA_Data", nullptr, session);
  if (auto* made = dynamic_cast<TDS_DISTR_EXTRA_Data*>(extra.get())) {
    extra.release();
    f_distr_extra_data.reset(made);
  }
}

// The pages and the extra-data button are made in Create, not placed by the definition, so the
// language is passed on to them here.
void TB_DS_DISTR::Set_Lang(T_Language ALang) {
  O_DEForm::Set_Lang(ALang);
  if (f_pages != nullptr) f_pages->SetLanguage(ALang);
  if (f_extra_btn != nullptr) f_extra_btn->SetLanguage(ALang);
}

// The table is built on the first call and shared by all instances. It holds member pointers under
// string names, so renaming a method here changes nothing for the engine, while changing a string
// does.
const O_Form_Handlers& TB_DS_DISTR::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TB_DS_DISTR;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("O_DEFrmProp1After_Save", &F::O_DEFrmProp1After_Save);
    t.Add("O_DEFrmProp1After_Commit", &F::O_DEFrmProp1After_Commit);
    t.Add("O_DEFrmProp1After_Rollback", &F::O_DEFrmProp1After_Rollback);
    t.Add("O_DEFrmProp1Before_Delete", &F::O_DEFrmProp1Before_Delete);
    t.Add("O_DEFrmProp1After_Delete", &F::O_DEFrmProp1After_Delete);
    t.Add("O_DEFrmProp1Clear", &F::O_DEFrmProp1Clear);
    t.Add("O_DEFrmProp1Saved_Flds_Event", &F::O_DEFrmProp1Saved_Flds_Event);
    t.Add("Distr_IdValidate", &F::Distr_IdValidate);
    t.Add("SPONSOR_IDValidate", &F::SPONSOR_IDValidate);
    t.Add("Valid_Foreign_Key", &F::Valid_Foreign_Key);
    t.Add("Long_NameValidate", &F::Long_NameValidate);
    t.Add("FAMILY_NAMEValidate", &F::FAMILY_NAMEValidate);
    t.Add("TELEPHONEValidate", &F::TELEPHONEValidate);
    t.Add("DISTR_IDENTValidate", &F::DISTR_IDENTValidate);
    t.Add("DS_SHIPMENTValidate", &F::DS_SHIPMENTValidate);
    t.Add("Credit_LimitChangeValue", &F::Credit_LimitChangeValue);
    t.Add("REG_FEESChangeValue", &F::REG_FEESChangeValue);
    t.Add("SERVICE_CENTERInitData", &F::SERVICE_CENTERInitData);
    t.Add("JOIN_DATEInitData", &F::JOIN_DATEInitData);
    t.Add("LAST_RENEWAL_DATEInitData", &F::LAST_RENEWAL_DATEInitData);
    t.Add("SHIFT_IDInitData", &F::SHIFT_IDInitData);
    t.Add("REG_FEESInitData", &F::REG_FEESInitData);
    t.Add("HELDInitData", &F::HELDInitData);
    t.Add("DETAILED_CTRLInitData", &F::DETAILED_CTRLInitData);
    t.Add("SPONSOR_IDInitData", &F::SPONSOR_IDInitData);
    t.Add("FEES_TYPEInitData", &F::FEES_TYPEInitData);
    t.Add("DISTR_STATUSInitData", &F::DISTR_STATUSInitData);
    return t;
  }();
  return table;
}

// ---- Small helpers ---------------------------------------------------------------------------

O_Control* TB_DS_DISTR::ctrl(const char* name) const {
  return dynamic_cast<O_Control*>(const_cast<TB_DS_DISTR*>(this)->Get_Control(name));
}

// A missing control reads as empty text, the same as a blank field. Checks such as "no service
// center" therefore hold in both cases.
std::string TB_DS_DISTR::text(const char* name) const {
  O_Control* c = ctrl(name);
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}

// Does nothing when the control is missing, so a value set this way is not certain to be read back
// by text().
void TB_DS_DISTR::set_text(const char* name, const std::string& value) {
  if (O_Control* c = ctrl(name)) c->SetAsText(value);
}

std::string TB_DS_DISTR::param(const char* name) const {
  return f_Sa_Params ? Trim_Text(f_Sa_Params->Param_Text(name)) : std::string();
}

// Tested before f_distr_extra_data is dereferenced anywhere in the screen: it covers both a form
// that could not be created and a database without the table.
bool TB_DS_DISTR::extra_table() const { return f_distr_extra_data && f_distr_extra_data->f_table_is_exist; }

// Used by the save handlers in place of their OK argument: the number is put on the session and on
// the form's operation. Callers write "return refuse(...)" so that no later step of the save runs.
void TB_DS_DISTR::refuse(int error_no) {
  Set_Session_Error_No(Getsession_id(), error_no);
  SetOp_error(error_no);
}

// The column name is joined into the statement, so it must be a constant from the code and never
// typed text; the value itself is bound. The current distributor is excluded, so checking his
// unchanged name or telephone does not find himself. A query that fails answers false, the same as
// no duplicate.
bool TB_DS_DISTR::other_has(const char* column, const std::string& value) {
  O_Query query;
  query.SQL() = {std::string("Select A.DISTR_ID From &DS_DISTR_TBL A Where A.") + column + " = :VALUE",
                 "and A.DISTR_ID <> :DISTR_ID"};
  query.Params().Set_Text("VALUE", value);
  query.Params().Set_Text("DISTR_ID", text("DISTR_ID"));
  return query.Open_Query(Getsession_id()) == 0 && !query.Eof();
}

// ---- Start and clear -------------------------------------------------------------------------

void TB_DS_DISTR::O_DEFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  if (!extra_table() && f_extra_btn != nullptr) f_extra_btn->hide();
  // Users who are not administrators can add distributors but lose update and delete here. The
  // buttons are refreshed after both permissions are changed, so that they follow the new values.
  if (Current_User().Is_Admin() != kLogicTrue) {
    Perm().Put(ptUPD_PERM, kLogicFalse);
    Perm().Put(ptDEL_PERM, kLogicFalse);
    Edit_Buttons_Status();
  }
  // A positive DS_Fees_Type means the parameter decides the fee type, so the field is closed;
  // FEES_TYPEInitData fills it from the same parameter.
  if (dec_of(param("DS_Fees_Type")) > Decimal())
    if (O_Control* c = ctrl("FEES_TYPE")) c->Disable_Org_Ctrl();
  if (O_Control* c = ctrl("BANK_AC")) c->Always_Hide_Org_Ctrl();
  if (param("DS_SHOW_TAX_IN_INVOICE") == "1")
    for (const char* name : {"REG_FEES_TAX", "REG_FEES_AFTER_TAX"})
      if (O_Control* c = ctrl(name)) c->Disable_Org_Ctrl();
  Link_Shipment_Screen();
  // A parameter of 14 gives an edit width of 14 * 8 = 112. Zero or unreadable text keeps the width
  // the control already has.
  const int width = static_cast<int>(Dec2Num(dec_of(param("DS_ID_CARD_WIDTH"))));
  if (width > 0)
    if (O_Control* c = ctrl("DISTR_IDENT")) c->SetEdit_Width(width * 8);
  // The id control and the session are handed over before Start_Form, because the extra-data form
  // takes its distributor from that control and has no id field value of its own to fall back on.
  if (extra_table()) {
    f_distr_extra_data->distr_ctrl = ctrl("DISTR_ID");
    f_distr_extra_data->Setsession_id(Getsession_id());
    f_distr_extra_data->Start_Form(f_distr_extra_data.get());
  }
  if (O_Control* c = ctrl("FAX")) c->SetEdit_Color(kFax_Color);
  Calc_Fee_Tax();
}

// Called on each activation of the window and before each save. Comparing the counter first keeps
// that cheap: the parameters are read again only after someone saved them through the parameters'
// class.
void TB_DS_DISTR::Refresh_Params() {
  if (!f_Sa_Params || f_params_saves == SA_Params_Saves()) return;
  f_params_saves = SA_Params_Saves();
  const std::string session = Getsession_id();
  f_Sa_Params->Load_Parameters();
  Set_Session_Error_No(session, 0);
  // Only a new distributor with an empty centre is filled, so neither a value already set nor a
  // stored distributor's centre is replaced by the new default.
  if (is_new() && text("SERVICE_CENTER").empty() && !param("DEF_SL_LOC").empty())
    set_text("SERVICE_CENTER", param("DEF_SL_LOC"));
  if (is_new()) Show_Prefix_Hint();
}

void TB_DS_DISTR::changeEvent(QEvent* event) {
  O_DEForm::changeEvent(event);
  // Qt sends ActivationChange when the window gains and when it loses activation; the second test
  // keeps the gain. Returning from the parameters screen thus picks up its changes without
  // reopening this one.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Refresh_Params();
}

// Tells the user in the footer how the next number will start, or where the prefix is set when
// there is none. It is repeated after a parameter reload, since the hint would otherwise show the
// earlier state.
void TB_DS_DISTR::Show_Prefix_Hint() {
  const std::string& prefix = DS_Globals().Branch_Prefix;
  if (prefix.empty()) {
    set_footer_panel_label2_text(Utf8_To_Cp1256("لا توجد بادئة للأكواد") + Prefix_Setting_AText(),
                                 "No codes start prefix" + Prefix_Setting_LText());
    return;
  }
  set_footer_panel_label2_text(
      Utf8_To_Cp1256("رقم الموزع الجديد يبدأ بـ ") + prefix + Utf8_To_Cp1256(" (الرقم الفارغ يأخذ التالي)"),
      "A new distributor's number starts with " + prefix + " (left empty: the next free one)");
}

// Adds to three errors the place where the setting is made. The service center text is given only
// for a new distributor with an empty centre; the same error number in another situation keeps the
// engine's plain message, since the hint would then mislead.
T_Logic TB_DS_DISTR::Execute_Error(int Error_No) {
  if (Error_No == kErr_Empty_System_Prefix || Error_No == kErr_Doc_Prefix_Wrong)
    return execute_extra_Error(Error_No, Prefix_Setting_AText(), Prefix_Setting_LText());
  if (Error_No == kDS_Wrong_Service_Center && is_new() && text("SERVICE_CENTER").empty())
    return execute_extra_Error(
        Error_No, Utf8_To_Cp1256(" - لا يوجد مركز خدمة: يضبط في شاشة الملفات > ثوابت النظام، حقل مركز الخدمة الافتراضي"),
        " - no service center: set on the screen Files > System Parameters, field Default Service Center");
  return O_DEForm::Execute_Error(Error_No);
}

void TB_DS_DISTR::O_DEFrmProp1Clear(QObject* Sender) {
  (void)Sender;
  // The clear returns the screen to the state for a new distributor: hint, colours, shipment link,
  // extra data, points and fee figures are each set again below.
  Show_Prefix_Hint();
  // The shown fields are painted as shown again: the clear leaves them in
  // the edit colour, so that they look open to typing.
  for (O_CustomControl* control : std::vector<O_CustomControl*>(Get_Controls())) {
    const T_Control_Mode mode = control->GetCtrl_Mode();
    if (mode == CONTROL_IS_DISPLAYED || mode == CONTROL_IS_DISPLAYED_NON_STOP || mode == CONTROL_IS_ALWAYS_DISPLAYED)
      control->Apply_Defaults();
  }
  // Comes after the loop above, which may have put the control's default colours back.
  if (O_Control* c = ctrl("FAX")) c->SetEdit_Color(kFax_Color);
  Link_Shipment_Screen();
  if (extra_table()) f_distr_extra_data->Clear_Form();
  // These figures are filled by Show_Period_Points for a loaded distributor and have to be emptied
  // here, or they would stand beside the next one. The sponsor field is opened again for the same
  // reason: loading an existing distributor closes it.
  for (const char* name : {"TOTAL_BP", "TOTAL_BV", "PD_RATIO"}) set_text(name, "");
  if (O_Control* sponsor = ctrl("SPONSOR_ID")) sponsor->Enable_Org_Ctrl();
  Calc_Fee_Tax();
}

// Copies the number from the shipment screen when that is open; otherwise DS_SHIPMENT keeps what
// it has.
void TB_DS_DISTR::Link_Shipment_Screen() {
  if (auto* shipment = dynamic_cast<U_Abs_form*>(Find_Open_Form(kShipment_Form)))
    if (auto* id = dynamic_cast<O_Control*>(shipment->Get_Control("DS_SHIPMENT")))
      set_text("DS_SHIPMENT", Trim_Text(id->GetAsText()));
  // Has to follow the copy above, because the initial fee type depends on whether DS_SHIPMENT is
  // filled.
  if (O_Control* fees = ctrl("FEES_TYPE")) FEES_TYPEInitData(fees);
}

// ---- Initial values --------------------------------------------------------------------------

void TB_DS_DISTR::SERVICE_CENTERInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(param("DEF_SL_LOC"));
}
// The date is that of the open shift, so a distributor entered after midnight in yesterday's shift
// still joins on the shift's day.
void TB_DS_DISTR::JOIN_DATEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsDate(F_Shift_Date);
}
void TB_DS_DISTR::LAST_RENEWAL_DATEInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsDate(F_Shift_Date);
}
void TB_DS_DISTR::SHIFT_IDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(F_Shift_Id);
}
void TB_DS_DISTR::REG_FEESInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(Dec2Text(dec_of(param("DS_REG_FEES"))));
}
void TB_DS_DISTR::HELDInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("0");
}
void TB_DS_DISTR::DETAILED_CTRLInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("1");
}
// Without the parameter set to "1" the field is left untouched, so a new distributor starts with
// no proposed sponsor.
void TB_DS_DISTR::SPONSOR_IDInitData(O_PreControl* Sender) {
  if (param("DS_TRELLAN_DEF_SPONSOR") != "1") return;
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(param("DS_TRELLAN_DISTR"));
}
// The parameter is one higher than the stored type, which leaves 0 free to mean "not fixed": 1
// gives "0" and 2 gives "1". A filled shipment number gives "1", the credit type, whichever
// positive value the parameter has. With 0 the field is not changed.
void TB_DS_DISTR::FEES_TYPEInitData(O_PreControl* Sender) {
  auto* c = dynamic_cast<O_Control*>(Sender);
  const int type = static_cast<int>(Dec2Num(dec_of(param("DS_Fees_Type"))));
  if (c == nullptr || type <= 0) return;
  c->SetAsText(!text("DS_SHIPMENT").empty() ? "1" : std::to_string(type - 1));
}
void TB_DS_DISTR::DISTR_STATUSInitData(O_PreControl* Sender) {
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText("N");
}

// ---- Validations -----------------------------------------------------------------------------

void TB_DS_DISTR::Distr_IdValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* id = dynamic_cast<O_Control*>(Sender);
  (void)OK;
  // The engine's key check ran first and loaded an existing distributor.
  if (id == nullptr || id->Is_Value_Changed() != kLogicTrue) return;
  // The level is taken from the id's own format in the DS_DISTR dictionary, for new and existing
  // ids alike; the rest of the method is for existing ones.
  if (O_Dict* dict = Get_Session_Dict(Getsession_id(), "DS_DISTR"))
    set_text("LEVEL", std::to_string(dict->Format().Get_Level(id->GetAsText())));
  if (is_new()) return;
  Calc_Fee_Tax();
  Show_Period_Points();
  // An existing distributor's sponsor is closed to typing; Save_Header_Data also leaves it out of
  // the update.
  if (O_Control* sponsor = ctrl("SPONSOR_ID")) sponsor->Disable_Org_Ctrl();
  // A distributor who sponsors others cannot be deleted from here. The button is only a
  // convenience: the before-delete handler makes its own check.
  if (Count_Sponsor_Sons(Getsession_id(), text("DISTR_ID")) > 0) Set_Button_Status("SYS_BTN_DELETE", kLogicFalse);
  if (extra_table()) {
    // A failed read is shown but does not refuse the id, so the distributor stays open for work.
    if (const int rc = f_distr_extra_data->fill_distr_extra_data_form(); rc != 0) Execute_Error(rc);
    // Done after the fill, so that a bank account held on the distributor himself replaces the one
    // read from the extra-data row. An empty one leaves the row's value.
    const std::string bank = text("BANK_AC");
    if (!bank.empty())
      if (auto* c = dynamic_cast<O_Control*>(f_distr_extra_data->Get_Control("BANK_AC"))) c->SetAsText(bank);
  }
}

void TB_DS_DISTR::SPONSOR_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* sponsor = dynamic_cast<O_Control*>(Sender);
  if (sponsor == nullptr) return;
  const std::string id = Trim_Text(sponsor->GetAsText());
  // An id that counts as "none" is accepted, because a distributor may have no sponsor; another id
  // has to exist.
  if (Is_No_Distr_Id(id) || Distr_Id_Exists(Getsession_id(), id)) return;
  OK = Execute_Error(kErr_Code_Not_In_Master);
}

// Shared by several fields. An empty value passes, so whether a field must be filled is not
// decided here.
void TB_DS_DISTR::Valid_Foreign_Key(O_PreControl* Sender, T_Logic& OK) {
  auto* c = dynamic_cast<O_Control*>(Sender);
  if (c == nullptr || Trim_Text(c->GetAsText()).empty()) return;
  if (const int rc = Valid_Foreign_Id(c, kLogicTrue, nullptr); rc != 0) OK = Execute_Error(rc);
}

// A forbidden character refuses the name, while a duplicate only brings a message and leaves OK
// alone, since two people may share a name. The duplicate is searched in the name column of the
// screen's current language.
void TB_DS_DISTR::Long_NameValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* c = dynamic_cast<O_Control*>(Sender);
  if (c == nullptr) return;
  const std::string name = c->GetAsText();
  if (has_bad_name_char(name)) {
    OK = Execute_Error(kErr_Invalid_Data);
    return;
  }
  if (Trim_Text(name).empty()) return;
  if (other_has(GetLanguage() == ARABIC ? "ANAME" : "LNAME", name))
    Show_Message(GetLanguage(), Utf8_To_Cp1256("الإسم مكرر"), "Name is exist");
}

// Same character rule as the long name, without the search for duplicates.
void TB_DS_DISTR::FAMILY_NAMEValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* c = dynamic_cast<O_Control*>(Sender);
  if (c != nullptr && has_bad_name_char(c->GetAsText())) OK = Execute_Error(kErr_Invalid_Data);
}

// A telephone may be shared, so a duplicate is reported and the value is still accepted.
void TB_DS_DISTR::TELEPHONEValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)OK;
  auto* c = dynamic_cast<O_Control*>(Sender);
  const std::string phone = c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
  if (!phone.empty() && other_has("TELEPHONE", phone))
    Show_Message(GetLanguage(), Utf8_To_Cp1256("التليفون مكرر"), "Telephone is exist");
}

// Unlike a repeated name or telephone, a repeated identity number is refused. OK is set directly
// because the message has already been shown.
void TB_DS_DISTR::DISTR_IDENTValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* c = dynamic_cast<O_Control*>(Sender);
  const std::string value = c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
  if (value.empty() || !other_has("DISTR_IDENT", value)) return;
  Show_Message(GetLanguage(), Utf8_To_Cp1256("رقم البطاقة مكرر"), "Ident. is exist");
  OK = kLogicFalse;
}

// A shipment number that is already stored brings a message only; the value is kept.
void TB_DS_DISTR::DS_SHIPMENTValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)OK;
  auto* c = dynamic_cast<O_Control*>(Sender);
  const std::string id = c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
  if (id.empty()) return;
  O_Query query;
  query.SQL() = {"Select A.DS_SHIPMENT From &DS_SHIPMENT_TBL A Where A.DS_SHIPMENT = :DS_SHIPMENT"};
  query.Params().Set_Text("DS_SHIPMENT", id);
  if (query.Open_Query(Getsession_id()) == 0 && !query.Eof()) Show_Message_No(GetLanguage(), kErr_Code_Exists);
}

// Only the limit type "2" takes an amount. For other values the amount is emptied before the field
// is closed, so that an amount typed earlier is not saved with a type that does not use it.
void TB_DS_DISTR::Credit_LimitChangeValue(O_PreControl* Sender) {
  auto* c = dynamic_cast<O_Control*>(Sender);
  O_Control* amount = ctrl("CREDIT_AMOUNT");
  if (c == nullptr || amount == nullptr) return;
  if (Trim_Text(c->GetAsText()) == "2") {
    amount->Enable_Org_Ctrl();
    return;
  }
  amount->SetAsText("");
  amount->Disable_Org_Ctrl();
}

void TB_DS_DISTR::REG_FEESChangeValue(O_PreControl* Sender) {
  (void)Sender;
  Calc_Fee_Tax();
}

// The bank account is on both forms, so it is carried over before the extra form is shown and back
// when Show_Form_Mode returns. The extra form's own value wins if it has one; the main screen's
// fills it only when it is empty. The language is set on each click, as it may have changed since
// the last.
void TB_DS_DISTR::EXTRA_DATA_BTNClick(QObject* Sender) {
  (void)Sender;
  if (!extra_table()) return;
  TDS_DISTR_EXTRA_Data& extra = *f_distr_extra_data;
  extra.Set_Lang(GetLanguage());
  auto* bank = dynamic_cast<O_Control*>(extra.Get_Control("BANK_AC"));
  if (bank != nullptr && Trim_Text(bank->GetAsText()).empty()) bank->SetAsText(text("BANK_AC"));
  extra.Show_Form_Mode(kLogicTrue, kLogicFalse);
  if (bank != nullptr) set_text("BANK_AC", Trim_Text(bank->GetAsText()));
}

// ---- Figures shown ---------------------------------------------------------------------------

void TB_DS_DISTR::Calc_Fee_Tax() {
  const Decimal fee = dec_of(text("REG_FEES"));
  Decimal tax;
  if (Calc_Inv_Add_Tax(fee, dec_of(param("DS_INV_TAX_PERCENT")), tax) != 0) tax = Decimal();
  Decimal total;
  if (Dec_Add(fee, tax, total) != 0) total = fee;
  set_text("REG_FEES_TAX", Dec2Text(tax));
  set_text("REG_FEES_AFTER_TAX", Dec2Text(total));
}

// Shows the points of the last open "SA" period. Without an internal code or an open period
// nothing is queried and the figures come from the untouched net structure. The ratio is derived
// from the same net points that are shown.
void TB_DS_DISTR::Show_Period_Points() {
  const std::string session = Getsession_id();
  const std::string icode = text("DISTR_ICODE");
  TO_Periods* periods = Get_Session_Periods(session, "SA");
  T_Net_BP_BV net;
  if (!icode.empty() && periods != nullptr && periods->Last_Open() > 0)
    Net_BP_BV_Of_Period(session, icode, std::to_string(periods->Last_Open()), {}, net);
  set_text("TOTAL_BP", Num2Text(net.BP));
  set_text("TOTAL_BV", Num2Text(net.BV));
  set_text("PD_RATIO", Num2Text(PD_Ratio_For_BP(session, net.BP)));
}

// ---- Save ------------------------------------------------------------------------------------

int TB_DS_DISTR::Save_Header_Data() {
  // The columns this save leaves to others: an existing distributor's place
  // in the tree (the maintenance runs own it), and the padded zeros of an
  // empty sponsor (the fields event stores an empty sponsor instead).
  std::vector<O_Control*> held;
  // Only controls that were being saved are noted, so that putting the flags back does not switch
  // on a field the definition keeps out of the save.
  const auto hold = [&](const char* name) {
    O_Control* c = ctrl(name);
    if (c == nullptr || !c->Saved2Disk()) return;
    c->SetSaved2Disk(false);
    held.push_back(c);
  };
  // For an existing distributor the four tree columns are left out of the update. For a new one
  // they are stored, as the before-save handler has just worked them out; only an empty sponsor is
  // held back.
  if (!is_new()) {
    for (const char* name : {"SPONSOR_ID", "DISTR_ICODE", "DISTR_LEVEL", "DISTR_ORDER"}) hold(name);
  } else if (Is_No_Distr_Id(text("SPONSOR_ID"))) {
    hold("SPONSOR_ID");
  }
  // The result is kept and returned after the loop, so the flags are put back after a failed save
  // too. Returning early here would leave the columns out of later saves.
  const int r = O_DEForm::Save_Header_Data();
  for (O_Control* c : held) c->SetSaved2Disk(true);
  return r;
}

// The counterpart of holding back SPONSOR_ID in Save_Header_Data: the column is added here as
// empty text. The condition is the same in both places and they have to change together.
void TB_DS_DISTR::O_DEFrmProp1Saved_Flds_Event(O_Flds& Flds) {
  if (is_new() && Is_No_Distr_Id(text("SPONSOR_ID"))) Flds.Add_Text_Fld("SPONSOR_ID", "");
}

void TB_DS_DISTR::O_DEFrmProp1Before_Save(T_Logic& OK) {
  (void)OK;
  const std::string session = Getsession_id();
  // Whether this is a new distributor is noted once, because the handlers after the save, the
  // commit and the rollback go by it and should not depend on the form's state by then. The
  // pending invoice keys are emptied, so that those of an earlier save cannot be taken for this
  // one's.
  f_saving_new = is_new();
  f_id_drawn = false;
  f_pending_type.clear();
  f_pending_id.clear();
  Refresh_Params();
  // A new distributor's centre comes from the parameters' default alone
  // (the field takes no typing): without one the save is refused, never
  // stored empty.
  if (f_saving_new && text("SERVICE_CENTER").empty()) set_text("SERVICE_CENTER", param("DEF_SL_LOC"));
  if (f_saving_new && text("SERVICE_CENTER").empty()) return refuse(kDS_Wrong_Service_Center);
  if (f_saving_new) {
    const std::string sponsor = Is_No_Distr_Id(text("SPONSOR_ID")) ? std::string() : text("SPONSOR_ID");
    // The sponsor's row is locked before the place under him is worked out; the other way round,
    // another station could take the same place in between.
    if (const int rc = Lock_Sponsor_Row(session, sponsor); rc != 0) return refuse(rc);
    T_New_Distr_Place place;
    // An order already in the field is passed on as the wanted one; the order, internal code and
    // level that come back are written to the screen so that the header save stores them.
    const int given = static_cast<int>(Dec2Num(dec_of(text("DISTR_ORDER"))));
    const int placed = Place_New_Distr(session, sponsor, text("SERVICE_CENTER"), given, place);
    // An unknown sponsor (deleted since it was typed) is refused first.
    if (!sponsor.empty() && !place.sponsor_found) return refuse(kErr_Code_Not_In_Master);
    if (placed != 0) return refuse(placed);
    set_text("DISTR_ORDER", std::to_string(place.order));
    set_text("DISTR_ICODE", place.icode);
    set_text("DISTR_LEVEL", std::to_string(place.level));
  }
  // Types other than "1" count as paid in full, so the paid amount follows the fee. For the credit
  // type PAID_FEES is left as it stands.
  if (text("FEES_TYPE") != "1") set_text("PAID_FEES", text("REG_FEES"));

  // The join month's status letter.
  O_Control* join = ctrl("JOIN_DATE");
  const std::string join_date = join != nullptr ? join->GetAsDate() : std::string();
  const std::string comp = Get_Session_Comp_Id(session);
  // The month is the period number less one: period 5 gives month 4. A result below 1, as from
  // period 1 or a failed lookup that returns 0, is raised to 1 so that it can serve as a position
  // in the year status.
  int month = Get_Period_No(session, "SA", comp, join_date) - 1;
  if (month < 1) month = 1;
  std::string year_status = Normalize_Year_Status(text("YEAR_STATUS"));
  // A new distributor gets 'N' in the join month, and his renewal date starts as the join date. An
  // existing one gets it only while the shift falls in that same month: with month 4, a shift in
  // period 5 writes the letter, one in period 6 leaves the status alone.
  if (f_saving_new) {
    year_status = Set_Year_Status_Month('N', month, year_status);
    if (O_Control* renewal = ctrl("LAST_RENEWAL_DATE")) renewal->SetAsDate(join_date);
  } else if (Get_Period_No(session, "SA", comp, F_Shift_Date) - 1 == month) {
    year_status = Set_Year_Status_Month('N', month, year_status);
  }
  set_text("YEAR_STATUS", year_status);

  if (f_saving_new) {
    std::string id = text("DISTR_ID");
    // Has to be noted before the next step puts a real number into id. The rollback handler uses
    // it to empty a drawn number but keep one the user typed.
    f_id_drawn = Is_No_Distr_Id(id);
    if (const int rc = Take_New_Distr_Id(session, DS_Globals().Branch_Prefix, id); rc != 0) return refuse(rc);
    set_text("DISTR_ID", id);
    if (text("DISTR_STATUS").empty()) set_text("DISTR_STATUS", "N");
    // Comes after the id is set, since the voucher request carries it. The voucher number is then
    // on the screen in time for the header save.
    if (param("DS_ALLOW_STARTER_KIT") == "1")
      if (const int rc = issue_starter_kit(); rc != 0) return refuse(rc);
  }
  // Copies the account to the extra-data form now, because the after-save handler stores that
  // form. An empty account does not wipe the one entered there.
  if (extra_table() && !text("BANK_AC").empty())
    if (auto* c = dynamic_cast<O_Control*>(f_distr_extra_data->Get_Control("BANK_AC"))) c->SetAsText(text("BANK_AC"));
  if (before_save_seam()) before_save_seam()();
}

// The number already in KIT_ST_VOU_ID goes along with the request, and the field is replaced only
// on success. A ST_Z_QTY other than zero lets the kit be issued without stock. A failure is
// returned to the before-save handler, which refuses the whole save.
int TB_DS_DISTR::issue_starter_kit() {
  T_Starter_Kit_Request request;
  request.session_id = Getsession_id();
  request.module_id = GetOwner_Module_Id();
  request.package_id = param("DS_STARTER_KIT_PACKAGE");
  request.store_id = param("DEF_ST");
  O_Control* join = ctrl("JOIN_DATE");
  request.date = join != nullptr ? join->GetAsDate() : std::string();
  request.doc_type = param("DS_STARTER_KIT_DOC_TYPE");
  request.issue_without_stock = !dec_of(param("ST_Z_QTY")).Is_Zero();
  request.distr_id = text("DISTR_ID");
  request.voucher_id = text("KIT_ST_VOU_ID");
  std::string voucher;
  const int rc = Starter_Kit_Service().Issue_Starter_Kit(request, voucher);
  if (rc == 0) set_text("KIT_ST_VOU_ID", voucher);
  return rc;
}

// The extra data is stored for new and existing distributors alike; the internal code check and
// the fee invoice follow for new ones only. Each step stops the rest by refusing, so the invoice
// is made last, when the others have passed.
void TB_DS_DISTR::O_DEFrmProp1After_Save(T_Logic& OK) {
  (void)OK;
  const std::string session = Getsession_id();
  const std::string id = text("DISTR_ID");
  if (id.empty()) return refuse(kErr_Empty_Key);
  if (extra_table())
    if (const int rc = f_distr_extra_data->save_distr_extra(); rc != 0) return refuse(rc);
  if (!f_saving_new) return;
  if (const int rc = Check_ICode_Prefix(id); rc != 0) return refuse(rc);
  if (const int rc = save_fee_invoice(); rc != 0) return refuse(rc);
}

int TB_DS_DISTR::save_fee_invoice() {
  // Brings the tax field in line with the fee, because the request below reads both from the
  // screen.
  Calc_Fee_Tax();
  T_Fee_Invoice_Request request;
  request.session_id = Getsession_id();
  request.module_id = GetOwner_Module_Id();
  request.distr_id = text("DISTR_ID");
  request.service_center = text("SERVICE_CENTER");
  O_Control* join = ctrl("JOIN_DATE");
  request.join_date = join != nullptr ? join->GetAsDate() : std::string();
  request.store_id = param("DEF_ST");
  request.fee_item = param("DS_NEW_DISTR_FEES_ITEM");
  request.credit = text("FEES_TYPE") == "1";
  // The shipment number is passed only for a credit invoice; a number left in the field is ignored
  // for the other types.
  if (request.credit) request.ds_shipment = text("DS_SHIPMENT");
  request.reg_fees = dec_of(text("REG_FEES"));
  request.reg_fees_tax = dec_of(text("REG_FEES_TAX"));
  // The invoice's type and number go to the pending fields, as the save may still be rolled back;
  // the after-commit handler takes them over.
  return Fee_Invoice_Service().Save_Fee_Invoice(request, f_pending_type, f_pending_id);
}

void TB_DS_DISTR::O_DEFrmProp1After_Commit(QObject* Sender) {
  (void)Sender;
  if (!f_saving_new) return;
  // From here the invoice is really stored, so its keys move from the pending fields to the
  // lasting ones. Saves of existing distributors have returned above and keep the last invoice's
  // keys.
  f_inv_type = f_pending_type;
  f_inv_id = f_pending_id;
  const std::string session = Getsession_id();
  // The invoice joins the open shipment screen's invoice grid once.
  if (auto* shipment = dynamic_cast<U_Abs_form*>(Find_Open_Form(kShipment_Form)); shipment != nullptr && !f_inv_id.empty())
    if (auto* grid = dynamic_cast<O_Custom_Grid*>(shipment->Get_Control("INV_Grid"))) {
      // Grid rows count from 1. The search for the number stops at the first match, and a row is
      // added only when there is none.
      bool listed = false;
      for (int row = 1; row <= grid->Row_Count() && !listed; ++row)
        listed = Trim_Text(grid->Get_astext("INV_DOC_ID", row)) == f_inv_id;
      if (!listed) {
        const int row = grid->Add_Empty_Row();
        grid->Set_astext("INV_DOC_ID", row, f_inv_id);
        // Setting the text alone is not enough: the cell is then validated, as an entry in that
        // column is.
        grid->Valid_Cell("INV_DOC_ID", row);
      }
    }
  // Without an invoice number nothing is printed here. The figures are read from the screen, so
  // its controls must still hold the saved distributor at this point.
  if (!f_inv_id.empty()) {
    O_Flds invoice;
    invoice.Add_Text_Fld("DOC_TYPE", f_inv_type);
    invoice.Add_Text_Fld("DOC_ID", f_inv_id);
    invoice.Add_Text_Fld("DISTR_ID", text("DISTR_ID"));
    invoice.Add_Text_Fld("ITEM_ID", param("DS_NEW_DISTR_FEES_ITEM"));
    invoice.Add_Text_Fld("TOTAL_VAL", text("REG_FEES"));
    invoice.Add_Text_Fld("INV_ADD_TAX", text("REG_FEES_TAX"));
    invoice.Add_Text_Fld("INV_NET_AFTER_TAX", text("REG_FEES_AFTER_TAX"));
    Output_Services().Print_Layout_PrePrinted(session, "DISTR_INVOICE", invoice, 2);
  }
  // Independent of the invoice: the registration form is printed when the parameter asks for it,
  // even if no invoice was made.
  if (param("DS_PRN_DISTR_REG") == "1") Output_Services().Print_Form_PrePrinted(*this);
}

void TB_DS_DISTR::O_DEFrmProp1After_Rollback(QObject* Sender) {
  (void)Sender;
  // An existing distributor had nothing drawn or placed, so his fields stay as they are for
  // another attempt.
  if (!f_saving_new) return;
  // What the refused save took for the new distributor is taken again by
  // the next one: another station may hold it by then.
  for (const char* name : {"DISTR_ORDER", "DISTR_ICODE", "DISTR_LEVEL", "KIT_ST_VOU_ID"}) set_text(name, "");
  // A drawn number is emptied so that the next save draws again; a typed one stays, as it is the
  // user's choice.
  if (f_id_drawn) set_text("DISTR_ID", "");
}

// ---- Delete ----------------------------------------------------------------------------------

void TB_DS_DISTR::O_DEFrmProp1Before_Delete(T_Logic& OK) {
  // Runs before anything is deleted, so a refusal leaves both the distributor and his extra data
  // in place.
  if (const int rc = Check_Distr_Deletable(Getsession_id(), text("DISTR_ID")); rc != 0) OK = Execute_Error(rc);
}

// The extra-data row goes after the distributor's own. An error is passed on through OK, so that
// the deletion is not taken as complete with the row left behind.
void TB_DS_DISTR::O_DEFrmProp1After_Delete(T_Logic& OK) {
  if (!extra_table()) return;
  if (const int rc = f_distr_extra_data->del_distr_extra(); rc != 0) OK = Execute_Error(rc);
}

// The definition and the class are registered under the same name, kClass, which ties them
// together. The extra-data form is not registered here: Create looks it up by name, so
// Register_Distr_Extra_Screen must have run before this screen is opened for the extra data to be
// available.
void Register_Distr_Screen() {
  Register_Forms_Control_Classes();
  Register_Screen_Definition(kClass, "b_ds_distr.json", embedded::distr_b_ds_distr_json);
  Register_Screen_Class<TB_DS_DISTR>(kClass);
}

}  // namespace vdo

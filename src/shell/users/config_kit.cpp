// What the configuration screens share; see config_kit.h.
#include "shell/users/config_kit.h"

#include <QRect>
#include <cstdlib>

#include "controls/edits/combo_box.h"
#include "controls/panels/buttons.h"
#include "controls/panels/page_control.h"
#include "controls/panels/panels.h"
#include "controls/services/styles.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/status.h"
#include "core/text.h"
#include "platform/smtp_mail.h"
#include "platform/whats_message.h"
#include "session/companies.h"
#include "session/message_boxes.h"
#include "shell/security/security_form.h"

namespace vdo {

namespace {

// Turns the panels of a screen definition into tabs, adds buttons made in code, fills the module
// and style lists and sends the two test messages. Everything is a free function that reaches the
// screen only through the form it is given, looking controls up by name at each call, so no state
// is kept here between calls. The definition's panels and combo boxes must therefore exist on the
// form before these functions run; a combo or panel that is missing is passed over. The test sends
// take what the controls show at that moment, so settings can be tried before they are saved.
constexpr const char* kTest_Subject = "Test Mail";
constexpr const char* kTest_Mail_Body = "This is a test mail of the mail settings.";
constexpr const char* kTest_Whats_Text = "This is a test message of the WhatsApp settings.";

// Both senders answer 0 for success. Any other value gives the same "not done" message, whatever
// the error or reply text holds.
void Show_Test_Result(O_Security_PForm& form, int answer) {
  form.Execute_Error(answer == 0 ? kMsg_Operation_Done : kMsg_Operation_Not_Done);
}

}  // namespace

O_Page_Form* Make_Config_Pages(O_Security_PForm& form, const Config_Page* pages, std::size_t count,
                               const QRect& area, const char* name) {
  auto* control = new O_Page_Form(&form);
  control->setObjectName(name);
  control->setGeometry(area);
  TStringList arabic;
  TStringList latin;
  for (std::size_t k = 0; k < count; ++k) {
    // The cast gives null for a missing component and for one that is not a panel. Skipping before
    // the captions are added keeps them in step with the tabs: if the second of three pages is
    // missing, tabs 0 and 1 carry the captions of pages 0 and 2.
    auto* panel = dynamic_cast<O_Custom_Panel*>(form.Component(pages[k].panel));
    if (panel == nullptr) continue;
    panel->SetBevelOuter(bvNone);
    control->addTab(panel, QString());
    arabic.push_back(Utf8_To_Cp1256(pages[k].atext));
    latin.push_back(pages[k].ltext);
  }
  control->SetCaptions_A(arabic);
  control->SetCaptions_L(latin);
  control->SetLanguage(form.GetLanguage());
  control->setCurrentIndex(0);
  return control;
}

O_UserBtn* Make_Config_Button(O_Security_PForm& form, QWidget* parent, const std::string& name, const char* atext,
                              const char* ltext, int left, int top, int width,
                              std::function<void(QObject*)> click) {
  auto* button = new O_UserBtn(parent != nullptr ? parent : &form);
  button->SetName(name);
  // The name doubles as the button id, which is what Find_Config_Button compares.
  button->SetBtn_Id(name);
  button->Caption().Assign(Utf8_To_Cp1256(atext), ltext);
  button->setGeometry(left, top, width, 28);
  if (click) button->SetOnClick(std::move(click));
  button->SetLanguage(form.GetLanguage());
  return button;
}

// Searches the whole widget tree under the form, so buttons on tab pages are found too. With
// duplicate ids the first one met is returned.
O_UserBtn* Find_Config_Button(QWidget& form, const std::string& name) {
  const std::string wanted = Upper_Text(name);
  // The buttons have no meta-object of their own: found among the widgets.
  for (QWidget* child : form.findChildren<QWidget*>())
    if (auto* button = dynamic_cast<O_UserBtn*>(child); button != nullptr && Upper_Text(button->Btn_Id()) == wanted)
      return button;
  return nullptr;
}

void Fill_Config_Modules(O_Security_PForm& form) {
  O_PreComboBox* combo = form.Combo("MODULES");
  if (combo == nullptr) return;
  // Emptied first, so that a second call does not double the entries.
  combo->SetItems_Count(0);
  for (const std::string& id : Registered_Module_Ids()) {
    if (Trim_Text(id) == "00") continue;
    const O_Module* module = Get_Module(form.Getsession_id(), id);
    if (module == nullptr || module->Consolid_Module() == kLogicTrue) continue;
    combo->Add_Item(module->Module_Id(), module->Module_Id(), module->Module_Name().AText(),
                    module->Module_Name().LText());
  }
  // The choice is made before the lock: one module is selected and then locked, two or more stay
  // open, and with none nothing is selected and Chosen_Config_Module falls back to the owner
  // module.
  if (combo->Items_Count() > 0) combo->SetSelected_Item(0);
  if (combo->Items_Count() < 2) combo->Disable_Ctrl();
}

std::string Chosen_Config_Module(O_Security_PForm& form) {
  const std::string module = form.Combo_Value("MODULES");
  return module.empty() ? form.GetOwner_Module_Id() : module;
}

void Fill_Config_Styles(O_Security_PForm& form) {
  O_PreComboBox* combo = form.Combo("USER_STYLE");
  if (combo == nullptr) return;
  combo->SetItems_Count(0);
  TStringList names;
  Get_Style_Names(names);
  for (const std::string& name : names) combo->Add_Item(name, name, name, name);
}

void Send_Test_Mail(O_Security_PForm& form) {
  const std::string address = form.Text("S_SMTP_TEST_MAIL");
  if (address.empty()) {
    Show_Message(form.GetLanguage(), Utf8_To_Cp1256("رقم ميل الإختبار خالي"), "Empty test Mail Name");
    return;
  }
  Smtp_Mail mail;
  mail.server = form.Text("S_SMTP_SERVER_NAME");
  // A port that is empty or not a number becomes 0 through atoi; "587" becomes 587. The mode below
  // is read the same way.
  mail.port = std::atoi(form.Text("S_SMTP_PORT_NO").c_str());
  mail.user = form.Text("S_SMTP_USER_NAME");
  mail.password = form.Text("S_SMTP_USER_PASSWORD");
  mail.mode = std::atoi(form.Combo_Value("S_SMTP_MODE").c_str());
  mail.sender = form.Text("S_SMTP_MAIL");
  mail.to = address;
  mail.subject = kTest_Subject;
  mail.body = kTest_Mail_Body;
  std::string error;
  Show_Test_Result(form, Send_SMTP_Mail(mail, error));
}

void Send_Test_Whats(O_Security_PForm& form) {
  const std::string number = form.Text("S_WHATS_TEST");
  if (number.empty()) {
    Show_Message(form.GetLanguage(), Utf8_To_Cp1256("رقم الإختبار خالي"), "Empty Test Number");
    return;
  }
  std::string reply;
  Show_Test_Result(form, Send_Whats_Message(form.Text("S_WHATS_PROVIDER_URL"), form.Text("S_WHATS_USER_ID"),
                                            form.Text("S_WHATS_TOKEN"), number, kTest_Whats_Text, "", nullptr,
                                            reply));
}

}  // namespace vdo

// The shell's dialogs (log-in, password change, data location) as people see them: grabbed in
// both languages into the tests' grabs folder, their fields on the mirrored
// side in Arabic.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QAbstractButton>
#include <memory>
#include <string>

#include "controls/base/custom_control.h"
#include "controls/panels/buttons.h"
#include "forms/definitions/form_classes.h"
#include "forms/forms_test_kit.h"
#include "shell/login/data_location.h"
#include "shell/login/login_form.h"
#include "shell/login/login_screens.h"
#include "shell/login/password_change.h"

namespace vdo {
namespace {

struct Look {
  const char* class_name;
  const char* first_field;
  const char* accept;
};

class Dialog_Look_Test : public ::testing::TestWithParam<Look> {
 protected:
  Dialog_Look_Test() { Register_Login_Screens(); }
  Forms_Session session_;
  Message_Recorder messages_;
};

// Whether a mnemonic "&" sits inside an Arabic word. The underlined letter
// is shaped apart from its neighbours, so inside a word it cuts the joined
// run in two ("إ&لغاء" drew an isolated lam); mnemonics go at a word's start.
bool Mnemonic_Inside_Arabic_Word(const QString& text) {
  const auto arabic_letter = [](QChar c) { return c.unicode() >= 0x0620 && c.unicode() <= 0x064A; };
  for (qsizetype i = 1; i + 1 < text.size(); ++i)
    if (text[i] == u'&' && arabic_letter(text[i - 1]) && arabic_letter(text[i + 1])) return true;
  return false;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, Dialog_Look_Test,
                         ::testing::Values(Look{"TPASSWORD_USER_FORM", "USER_ID", "OK_BTN"},
                                           Look{"TCHANGE_PASSWORD_FORM", "Old_Password", "OK_BTN"},
                                           Look{"TLOC_PASSWORD_FORM", "SYS_CUST_ID", "OK_BTN"},
                                           Look{"TCHANGE_LOC_PASSWORD_FORM", "Old_Password", "OK_BTN"},
                                           Look{"TCHOOSE_LOCATION_FORM", "Loc_List", "OK_Btn"}),
                         [](const ::testing::TestParamInfo<Look>& info) { return std::string(info.param.class_name); });

TEST_P(Dialog_Look_Test, MirroredInArabic) {
  const Look look = GetParam();
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form(look.class_name, nullptr, "");
  auto* form = dynamic_cast<O_Shell_Dialog*>(made.get());
  ASSERT_NE(form, nullptr);
  int latin_left = 0;
  int latin_button = 0;
  QDir().mkpath(VDO_SHELL_GRAB_DIR);
  for (T_Language language : {LATIN, ARABIC}) {
    form->Set_Lang(language);
    form->Start_Form(form);
    if (auto* chooser = dynamic_cast<TChoose_Location_Form*>(form)) {
      chooser->Main_Loc_Path = "/data/";
      chooser->Load_Loc_List();
    }
    form->show();
    const std::string file = std::string(VDO_SHELL_GRAB_DIR) + "/" + look.class_name +
                             (language == ARABIC ? "_arabic.png" : "_latin.png");
    EXPECT_TRUE(form->grab().save(QString::fromStdString(file)));
    // Every password field is masked as it comes from the definition.
    for (QWidget* child : form->findChildren<QWidget*>()) {
      auto* control = dynamic_cast<O_CustomControl*>(child);
      if (control == nullptr || control->GetCtrl_Mode() != CONTROL_IS_PASSWORD) continue;
      auto* edit = control->findChild<QLineEdit*>();
      ASSERT_NE(edit, nullptr);
      EXPECT_EQ(edit->echoMode(), QLineEdit::Password) << control->objectName().toStdString();
    }
    QWidget* field = form->Field(look.first_field);
    ASSERT_NE(field, nullptr);
    O_UserBtn* ok = form->Button(look.accept);
    ASSERT_NE(ok, nullptr);
    if (language == LATIN) {
      latin_left = field->x();
      latin_button = ok->x();
      continue;
    }
    // The field and the button take the other side of the dialog.
    EXPECT_EQ(field->x(), form->width() - latin_left - field->width());
    EXPECT_EQ(ok->x(), form->width() - latin_button - ok->width());
    EXPECT_TRUE(form->isRightToLeft());
    for (const QAbstractButton* button : form->findChildren<QAbstractButton*>())
      EXPECT_FALSE(Mnemonic_Inside_Arabic_Word(button->text())) << button->text().toStdString();
  }
  form->hide();
}

}  // namespace
}  // namespace vdo

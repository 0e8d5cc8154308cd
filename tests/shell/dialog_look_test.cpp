// The log-in and password change dialogs as people see them: grabbed in
// both languages into the tests' grabs folder, their fields on the mirrored
// side in Arabic.
#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>
#include <memory>
#include <string>

#include "controls/base/custom_control.h"
#include "controls/panels/buttons.h"
#include "forms/definitions/form_classes.h"
#include "forms/forms_test_kit.h"
#include "shell/login/login_form.h"
#include "shell/login/login_screens.h"
#include "shell/login/password_change.h"

namespace vdo {
namespace {

class Dialog_Look_Test : public ::testing::TestWithParam<const char*> {
 protected:
  Dialog_Look_Test() { Register_Login_Screens(); }
  Forms_Session session_;
  Message_Recorder messages_;
};

INSTANTIATE_TEST_SUITE_P(Dialogs, Dialog_Look_Test,
                         ::testing::Values("TPASSWORD_USER_FORM", "TCHANGE_PASSWORD_FORM"));

TEST_P(Dialog_Look_Test, MirroredInArabic) {
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form(GetParam(), nullptr, "");
  auto* form = dynamic_cast<O_Shell_Dialog*>(made.get());
  ASSERT_NE(form, nullptr);
  const std::string first_field = std::string(GetParam()) == "TPASSWORD_USER_FORM" ? "USER_ID" : "Old_Password";
  int latin_left = 0;
  int latin_button = 0;
  QDir().mkpath(VDO_SHELL_GRAB_DIR);
  for (T_Language language : {LATIN, ARABIC}) {
    form->Set_Lang(language);
    form->Start_Form(form);
    form->show();
    const std::string file = std::string(VDO_SHELL_GRAB_DIR) + "/" + GetParam() +
                             (language == ARABIC ? "_arabic.png" : "_latin.png");
    EXPECT_TRUE(form->grab().save(QString::fromStdString(file)));
    QWidget* field = form->Field(first_field);
    ASSERT_NE(field, nullptr);
    O_UserBtn* ok = form->Button("OK_BTN");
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
  }
  form->hide();
}

}  // namespace
}  // namespace vdo

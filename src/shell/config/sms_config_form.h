// The SMS gateway definition's editor `TO_SMS_Config_Form`
// ("O_SMS_CONFIG_FORM", `Show_SMS_Config`): the four fields and the fixed
// parameters of the process-wide definition (sms_definition.h), one grid
// row each plus an empty one; "S&ave" writes the definition file and
// closes, or shows the file error and keeps everything on the screen. The
// four texts are Latin: entering them on a right-to-left screen asks for
// the Latin keyboard.
#pragma once

#include <string>

#include "core/types.h"
#include "forms/engine/data_form.h"

namespace vdo {

class O_Grid;
class O_UserBtn;

class TO_SMS_Config_Form : public O_Form {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // The definition loaded and shown.
  void O_IFFrmProp1StartForm(QObject* Sender);
  // The definition taken from the screen and written; 0 or the file error
  // (shown).
  int SAVE_BTBClick();

  O_Grid* Grid() const { return f_grid; }

 private:
  void latin_keyboard();
  O_Grid* f_grid = nullptr;
};

void Show_SMS_Config(const std::string& session_id);

}  // namespace vdo

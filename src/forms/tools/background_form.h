// The background-picture chooser of a screen ("TO_BACKGROUND_IMAGE_FORM",
// the "BACKGROUND_IMAGE" pop-up item): the user loads a picture file and
// OK stores it as the screen's background, for the user or, with "For All
// Users" (administrators only), for the company.
//
// Start: the user's stored picture of the screen is shown ("For All Users"
// off), else the company's (on). Loading a file decodes it by its content
// (JPEG, GIF, BMP, PNG). OK: the target is the company's file with "For All
// Users", else the user's; a chosen file that exists replaces the target
// (a JPEG file copied as it is, any other picture written as JPEG, the form
// the screens read backgrounds in) and the chooser answers 0; without a
// chosen file (or when it is gone) the target is deleted and the chooser
// answers -1. Clear empties the shown picture only: a loaded file is still
// stored by OK.
#pragma once

#include <string>

#include "core/enums.h"
#include "core/types.h"
#include "forms/engine/data_form.h"

class QScrollArea;

namespace vdo {

class O_CHECKBOX;
class O_Image;
class O_UserBtn;

class TO_background_Image_Form : public O_Form {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  void Create(QWidget* owner) override;
  void Clear_Form() override;

  // The picture of the file into the image (emptied first; nothing more
  // for a missing file or one that does not decode).
  void Load_Image_File(const std::string& file_name);
  // The buttons' work.
  void Load_Btn_Click();
  void Clear_Btn_Click();
  void OK_Btn_Click();
  // Where OK stores the picture.
  std::string Target_File();

  void O_IFFrmProp1StartForm(QObject* sender);

  O_Image* FORM_IMAGE() const { return f_image; }
  // The scroll box holding the picture.
  QScrollArea* ScrollBox2() const { return f_scroll; }
  O_CHECKBOX* FOR_ALL() const { return f_for_all; }
  T_Logic F_Image_Cleared = kLogicFalse;
  T_Logic f_ok_save = kLogicFalse;
  std::string f_file_name;
  std::string f_form_name;

 private:
  // The file question of "Load": a picture file, "" when cancelled.
  std::string OpenDialog();
  O_Image* f_image = nullptr;
  O_CHECKBOX* f_for_all = nullptr;
  QScrollArea* f_scroll = nullptr;
};

// Shows the chooser of the screen's background modally and frees it: 0
// when a picture was stored, -1 otherwise.
int Show_Background_Chooser(const std::string& session_id, const std::string& form_name, T_Language language);

}  // namespace vdo

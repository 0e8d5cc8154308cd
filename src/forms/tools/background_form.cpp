// The background-picture chooser (see background_form.h).
#include "forms/tools/background_form.h"

#include <QFile>
#include <QScrollArea>
#include <memory>

#include "controls/base/qt_text.h"
#include "controls/edits/check_box.h"
#include "controls/edits/image.h"
#include "controls/paint/image_files.h"
#include "controls/paint/pictures.h"
#include "controls/panels/panels.h"
#include "controls/services/file_dialogs.h"
#include "core/codec.h"
#include "core/session_info.h"
#include "forms/definitions/form_classes.h"
#include "forms/utilities/dialog_buttons.h"
#include "session/users.h"

namespace vdo {

namespace {

// Lets the user pick the picture a screen shows as its background and keeps it as a file on disk.
// Show_Background_Chooser builds the form, hands it the session and the screen's name, and shows
// it; the start handler then displays the picture stored for that screen. Loading only remembers
// the chosen path in f_file_name and displays the picture, so nothing on disk changes until
// OK_Btn_Click copies, converts or deletes. f_ok_save carries the outcome back to
// Show_Background_Chooser.
constexpr const char* kClass = "TO_BACKGROUND_IMAGE_FORM";
constexpr const char* kFilter = "Pictures (*.bmp *.BMP *.jpg *.JPG *.jpeg *.JPEG *.gif *.GIF *.png *.PNG)";

// Judges the file by its first three bytes, FF D8 FF, and ignores its extension, so a PNG named
// .jpg is decoded and written anew by OK_Btn_Click. The casts matter where char is signed: the
// byte 0xFF would read as -1 and never equal 255. The size test comes first, so a shorter file
// answers false before any byte is indexed.
bool is_jpeg_file(const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = in.read(3);
  return head.size() == 3 && static_cast<unsigned char>(head[0]) == 0xFF &&
         static_cast<unsigned char>(head[1]) == 0xD8 && static_cast<unsigned char>(head[2]) == 0xFF;
}

}  // namespace

const O_Form_Handlers& TO_background_Image_Form::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_IFFrmProp1StartForm", &TO_background_Image_Form::O_IFFrmProp1StartForm);
    return t;
  }();
  return table;
}

void TO_background_Image_Form::Create(QWidget* owner) {
  O_Form::Create(owner);
  f_for_all = dynamic_cast<O_CHECKBOX*>(Get_Control("FOR_ALL"));
  auto* panel = dynamic_cast<QWidget*>(get_component("IMAGE_PANEL"));
  if (panel == nullptr) panel = this;
  f_scroll = new QScrollArea(panel);
  f_scroll->setObjectName("ScrollBox2");
  // Leaves a two-pixel border on each side: a panel of 300 by 200 gives a box of 296 by 196.
  f_scroll->setGeometry(panel->rect().adjusted(2, 2, -2, -2));
  f_image = new O_Image();
  f_image->setObjectName("FORM_IMAGE");
  f_image->resize(f_scroll->viewport()->size());
  // The scroll area takes ownership of the image, which was made without a parent. It does not
  // resize the widget by itself, so the image is sized by hand here and in Load_Image_File.
  f_scroll->setWidget(f_image);
  Add_Dialog_Button(this, "Load_Btn", Utf8_To_Cp1256("تحميل من القرص"), "Lo&ad From Disk", 8, 42,
                    [this] { Load_Btn_Click(); });
  Add_Dialog_Button(this, "CLEAR_BTN", Utf8_To_Cp1256("&مسح"), "Clear&", 126, 42, [this] { Clear_Btn_Click(); });
  Add_Dialog_Button(this, "OK_BTN", Utf8_To_Cp1256("م&وافق"), "&OK", 244, 42, [this] { OK_Btn_Click(); });
}

void TO_background_Image_Form::O_IFFrmProp1StartForm(QObject* sender) {
  (void)sender;
  if (f_for_all == nullptr) return;
  if (Current_User().Is_Admin() != kLogicTrue) f_for_all->SetCtrl_Mode(CONTROL_IS_HIDDEN);
  const std::string session = Getsession_id();
  const std::string user_file = User_Background_File(session, f_form_name);
  const std::string company_file = Company_Background_File(session, f_form_name);
  if (QFile::exists(To_QString(user_file))) {
    f_for_all->SetAsLogic(kLogicFalse);
    // Only the display is filled; f_file_name stays as it was, so a stored picture does not count
    // as a chosen file when OK is pressed.
    Load_Image_File(user_file);
  } else if (QFile::exists(To_QString(company_file))) {
    f_for_all->SetAsLogic(kLogicTrue);
    Load_Image_File(company_file);
  }
}

void TO_background_Image_Form::Clear_Form() {
  O_Form::Clear_Form();
  if (f_image != nullptr) f_image->Clear();
  f_ok_save = kLogicFalse;
  F_Image_Cleared = kLogicFalse;
}

void TO_background_Image_Form::Load_Image_File(const std::string& file_name) {
  f_image->Clear();
  if (!QFile::exists(To_QString(file_name))) return;
  T_Picture picture;
  // The image takes the larger of picture and viewport on each side: a picture of 800 by 100 in a
  // viewport of 300 by 200 gives 800 by 200.
  if (Load_Picture_File(file_name, picture) == 0) {
    f_image->SetPicture(picture);
    // The scroll ranges follow the picture.
    f_image->resize(picture.Graphic().size().expandedTo(f_scroll->viewport()->size()));
  }
  F_Image_Cleared = kLogicFalse;
}

std::string TO_background_Image_Form::OpenDialog() {
  return File_Dialogs().Open_File_Name(this, GetLanguage(), kFilter);
}

void TO_background_Image_Form::Load_Btn_Click() {
  const std::string file = OpenDialog();
  // A cancelled question keeps the shown picture and the file chosen before.
  if (file.empty()) return;
  f_file_name = file;
  Load_Image_File(file);
}

void TO_background_Image_Form::Clear_Btn_Click() {
  F_Image_Cleared = kLogicTrue;
  f_image->Clear();
}

std::string TO_background_Image_Form::Target_File() {
  const bool for_all = f_for_all != nullptr && f_for_all->GetAsLogic() == kLogicTrue;
  return for_all ? Company_Background_File(Getsession_id(), f_form_name)
                 : User_Background_File(Getsession_id(), f_form_name);
}

void TO_background_Image_Form::OK_Btn_Click() {
  const QString target = To_QString(Target_File());
  const QString source = To_QString(f_file_name);
  if (!f_file_name.empty() && QFile::exists(source)) {
    // QFile::copy does not overwrite an existing file, so the old target has to go first.
    if (QFile::exists(target)) QFile::remove(target);
    bool stored = false;
    if (is_jpeg_file(source)) {
      stored = QFile::copy(source, target);
    } else {
      T_Picture picture;
      stored = Load_Picture_File(f_file_name, picture) == 0 && picture.Graphic().save(target, "JPG");
    }
    if (stored) f_ok_save = kLogicTrue;
  } else if (QFile::exists(target)) {
    QFile::remove(target);
  }
  close();
}

int Show_Background_Chooser(const std::string& session_id, const std::string& form_name, T_Language language) {
  if (!Form_Class_Exists(kClass)) return -1;
  // Made here rather than by class: a system form without control
  // attributes, mail polling or control security from its creation on.
  auto chooser = std::make_unique<TO_background_Image_Form>();
  chooser->F_System_Form = kLogicTrue;
  chooser->Setno_ctrl_attr(true);
  chooser->Setno_bareed(true);
  chooser->Setno_form_security(true);
  chooser->Set_Definition_Name(kClass);
  chooser->Create(nullptr);
  chooser->Setsession_id(session_id);
  if (chooser->Load_Status() != 0) return -1;
  chooser->Set_Lang(language);
  // Set before Show_Form, because the start handler builds both stored paths from it.
  chooser->f_form_name = form_name;
  chooser->Show_Form(kLogicTrue, kLogicTrue);
  return chooser->f_ok_save == kLogicTrue ? 0 : -1;
}

void o_preForm::Choose_Background() {
  // The answer is ignored because -1 also covers a deleted background; Activate_Background has to
  // run either way.
  Show_Background_Chooser(Getsession_id(), From_QString(objectName()), GetLanguage());
  Activate_Background();
  update();
}

}  // namespace vdo

// The picture chooser (see image_choice_form.h).
#include "shell/config/image_choice_form.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <memory>
#include <utility>

#include "controls/base/control.h"
#include "controls/base/qt_text.h"
#include "controls/base/speed_button.h"
#include "controls/edits/edit.h"
#include "controls/edits/image.h"
#include "controls/paint/pictures.h"
#include "controls/panels/buttons.h"
#include "controls/services/file_dialogs.h"
#include "core/codec.h"
#include "core/predicates.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "forms/definitions/form_classes.h"
#include "forms/utilities/dialog_buttons.h"
#include "session/message_boxes.h"

namespace vdo {

namespace {

// The text after the file name's last ".", upper-cased ("" without one).
std::string extension_of(const std::string& file_name) {
  const std::size_t slash = file_name.find_last_of("/\\");
  const std::size_t dot = file_name.rfind('.');
  // A dot before the last slash belongs to a folder: in "a.b/pic" the dot is at 1 and the slash at
  // 3, so there is no extension. "pic.tar.gz" gives "GZ", and "pic." gives an empty text.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return Upper_Text(file_name.substr(dot + 1));
}

// The file decoded by what it holds, whatever its extension says.
QImage read_picture(const std::string& file_name) {
  QImageReader reader(To_QString(file_name));
  // A PNG file named with a .bmp ending still decodes. A file that cannot be decoded gives a null
  // image, which `Pick_File` tests.
  reader.setDecideFormatFromContent(true);
  return reader.read();
}

}  // namespace

void To_choose_image_Form::Create(QWidget* owner) {
  O_Form::Create(owner);
  f_image = new O_Image(this);
  f_image->SetName("ICON_IMAGE");
  f_image->setObjectName("ICON_IMAGE");
  f_image->SetPictureType(imNone);
  f_image->SetStretch(true);
  f_image->SetCenter(true);
  f_image->setGeometry(12, 104, 436, 260);
  f_clear = Add_Dialog_Button(this, "CLEAR_BTN", Utf8_To_Cp1256("&مسح"), "Clear&", 12, 376, [this] { Clear_BtnClick(); });
  f_ok = Add_Dialog_Button(this, "OK_BTN", Utf8_To_Cp1256("&موافق"), "&OK", 338, 376, [this] { OK_BtnClick(); });
  O_UserBtn* load = Add_Dialog_Button(this, "LOAD_BTN", Utf8_To_Cp1256("تحميل من القرص"), "Lo&ad From Disk", 130, 376,
                                      [this] { FULL_FILE_NAMEButtonClick(); });
  // Hidden, though it has the same action as the button inside the FULL_FILE_NAME field.
  load->SetVisible(false);
  // OK stays off until `Pick_File` has decoded a picture.
  f_ok->SetEnabled(false);
  auto* name = dynamic_cast<O_PreEDIT*>(Get_Control("FULL_FILE_NAME"));
  if (name != nullptr && name->Button() != nullptr)
    name->Button()->SetOnClick([this](void*) { FULL_FILE_NAMEButtonClick(); });
  // The default choice of kinds; `run_chooser` replaces it before the form starts.
  Set_Accepted({stico, stBmp, stGif, stjpg, stPng}, stBmp);
}

const O_Form_Handlers& To_choose_image_Form::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_IFFrmProp1StartForm", &To_choose_image_Form::O_IFFrmProp1StartForm);
    return t;
  }();
  return table;
}

void To_choose_image_Form::O_IFFrmProp1StartForm(QObject*) {
  // An icon is shown as a first picture only. `f_data_ok` is not touched, so it never counts as a
  // choice.
  const QIcon own = windowIcon().isNull() ? QApplication::windowIcon() : windowIcon();
  if (!own.isNull()) {
    T_Picture picture;
    picture.SetGraphic(own.pixmap(64, 64).toImage());
    picture.SetImage_Type(stBmp);
    f_image->SetPicture(picture);
  }
  FILE_EXT_CTRLChangeValue();
}

void To_choose_image_Form::Set_Accepted(std::set<t_stream_Type> accepted, t_stream_Type result_type) {
  f_accepted = std::move(accepted);
  f_result_type = result_type;
}

void To_choose_image_Form::FULL_FILE_NAMEButtonClick() {
  // An earlier pick stops counting as soon as the dialog opens. After a cancel, OK stays off until
  // another file is picked.
  f_data_ok = kLogicFalse;
  f_ok->SetEnabled(false);
  // The dialog lists every file; the kind is checked on the answer.
  const std::string file = File_Dialogs().Open_File_Name(this, GetLanguage(), "all (*.*)",
                                                         Get_Session_Path(Getsession_id()));
  if (!file.empty()) Pick_File(file);
}

int To_choose_image_Form::Pick_File(const std::string& file_name) {
  // Everything falls back to "no choice" first, so both failure returns below leave OK disabled
  // and the image empty.
  f_data_ok = kLogicFalse;
  f_ok->SetEnabled(false);
  f_image->Clear();
  const std::string ext = extension_of(file_name);
  // The name and extension are shown before the checks, so a refused file can still be seen in the
  // fields.
  if (auto* name = dynamic_cast<O_Control*>(Get_Control("FULL_FILE_NAME"))) name->SetAsText(file_name);
  if (auto* kind = dynamic_cast<O_Control*>(Get_Control("FILE_EXT_CTRL"))) kind->SetAsText(ext);
  FILE_EXT_CTRLChangeValue();
  // The extension is judged first, the content after it. A PNG named "a.txt" is refused here,
  // while a text file named "a.png" passes and fails at the decoding below.
  if (f_accepted.count(Text2Stream_Type(ext)) == 0) {
    Show_Message(GetLanguage(), Utf8_To_Cp1256("نوع الملف خطأ"), "Wrong file type");
    return kErr_Invalid_Data;
  }
  const QImage read = read_picture(file_name);
  if (read.isNull()) {
    Execute_Error(kErr_Invalid_Data);
    return kErr_Invalid_Data;
  }
  T_Picture picture;
  // One pixel layout, 32 bits with transparency, whatever format the file had.
  picture.SetGraphic(read.convertToFormat(QImage::Format_ARGB32));
  picture.SetImage_Type(stBmp);
  f_image->SetPicture(picture);
  f_image->update();
  f_data_ok = kLogicTrue;
  f_ok->SetEnabled(true);
  return 0;
}

void To_choose_image_Form::Clear_BtnClick() {
  if (auto* name = dynamic_cast<O_Control*>(Get_Control("FULL_FILE_NAME"))) name->SetAsText("");
  f_image->Clear();
}

void To_choose_image_Form::OK_BtnClick() {
  if (f_data_ok == kLogicTrue) close();
}

void To_choose_image_Form::FILE_EXT_CTRLChangeValue() {
  auto* kind = dynamic_cast<O_Control*>(Get_Control("FILE_EXT_CTRL"));
  const std::string ext = kind != nullptr ? Trim_Text(kind->GetAsText()) : std::string();
  // Clear is available with no extension or with that of an image kind; any other extension turns
  // it off.
  f_clear->SetEnabled(ext.empty() || Is_Image_Stream_Type(Text2Stream_Type(ext)));
}

namespace {

// Runs the chooser over `picture`; on a pick the picture takes the choice
// as `kind`.
int run_chooser(const std::string& session_id, T_Language language, T_Picture& picture,
                std::set<t_stream_Type> accepted, t_stream_Type kind) {
  // The form lives until this function returns, which lets the choice be read from it after it has
  // closed.
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("To_choose_image_Form", nullptr, session_id);
  auto* form = dynamic_cast<To_choose_image_Form*>(made.get());
  if (form == nullptr) return kErr_No_File;
  form->Set_Accepted(std::move(accepted), kind);
  form->Start_Form(form);
  form->Set_Lang(language);
  // Done after `Start_Form`, because the start handler puts the window's icon into the same image
  // and would replace the caller's picture. The caller's object is not changed here.
  if (picture.empty() != kLogicTrue) {
    T_Picture shown;
    shown.SetGraphic(picture.Graphic());
    shown.SetImage_Type(stBmp);
    form->Image()->SetPicture(shown);
  }
  form->Show_Form(kLogicFalse, kLogicTrue);
  // Without a pick the caller's picture stays as it was. The status is the same one as for a form
  // that could not be created.
  if (form->Data_Ok() != kLogicTrue) return kErr_No_File;
  picture.SetGraphic(form->Image()->GetPicture().Graphic());
  // The form holds its image as a bitmap, so the kind the caller asked for is set here.
  picture.SetImage_Type(kind);
  return 0;
}

}  // namespace

int Choose_Icon_Image(const std::string& session_id, T_Language language, T_Picture& icon) {
  // Accepts icon files only, and the result is marked as an icon.
  return run_chooser(session_id, language, icon, {stico}, stico);
}

int Choose_Bitmap_Image(const std::string& session_id, T_Language language, T_Picture& bitmap) {
  // Five kinds of file are accepted, but the result is marked as a bitmap whichever was picked.
  return run_chooser(session_id, language, bitmap, {stico, stBmp, stGif, stjpg, stPng}, stBmp);
}

}  // namespace vdo

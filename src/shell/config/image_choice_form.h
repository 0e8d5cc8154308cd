// The picture chooser `To_choose_image_Form` ("Image"): the user picks a
// picture file with the side button of `FULL_FILE_NAME`; a file whose
// extension is not among the accepted kinds is refused with "Wrong file
// type", any other is decoded by its content (ICO, BMP, GIF, JPEG, PNG:
// GIF is read as what it is, not through the JPEG reader) and shown in
// `ICON_IMAGE`. "&OK" closes only after a successful pick.
//
// `Choose_Icon_Image` (ICO files only) and `Choose_Bitmap_Image` (ICO, BMP,
// GIF, JPG, PNG) run it modally over the caller's picture and copy the
// pick back only when there was one: 0, or kErr_No_File (-1179) with the
// caller's picture untouched.
#pragma once

#include <set>
#include <string>

#include "core/enums.h"
#include "core/types.h"
#include "forms/engine/data_form.h"

namespace vdo {

class O_Image;
class O_UserBtn;
class T_Picture;

class To_choose_image_Form : public O_Form {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // The picture shows the screen's own icon until the caller puts one in.
  void O_IFFrmProp1StartForm(QObject* Sender);
  // The side button: the file dialog in the data path, then `Pick_File`.
  void FULL_FILE_NAMEButtonClick();
  // What picking `file_name` does (the dialog's answer): the data-ok flag
  // "0" and OK disabled; the picture cleared, the name and its upper-cased
  // extension shown; a kind not accepted says "Wrong file type" and stops;
  // else the file is read: "1" and OK enabled when it decoded. 0, or the
  // refusal (kErr_Invalid_Data).
  int Pick_File(const std::string& file_name);
  // "Clear&": the file name and the picture emptied.
  void Clear_BtnClick();
  // "&OK": closes when the data-ok flag is "1".
  void OK_BtnClick();
  // "Clear&" usable when the extension is empty or names a picture kind.
  void FILE_EXT_CTRLChangeValue();

  // The kinds a pick may have, and the kind the result takes.
  void Set_Accepted(std::set<t_stream_Type> accepted, t_stream_Type result_type);
  t_stream_Type Result_Type() const { return f_result_type; }
  T_Logic Data_Ok() const { return f_data_ok; }
  O_Image* Image() const { return f_image; }
  O_UserBtn* OK_Button() const { return f_ok; }
  O_UserBtn* Clear_Button() const { return f_clear; }

 private:
  T_Logic f_data_ok = kLogicFalse;
  std::set<t_stream_Type> f_accepted;
  t_stream_Type f_result_type = stBmp;
  O_Image* f_image = nullptr;
  O_UserBtn* f_ok = nullptr;
  O_UserBtn* f_clear = nullptr;
};

// The chooser over `icon` accepting ICO files; on a pick `icon` takes the
// picture (kind stico, with its transparency). 0 or kErr_No_File.
int Choose_Icon_Image(const std::string& session_id, T_Language language, T_Picture& icon);
// The chooser over `bitmap` accepting ICO, BMP, GIF, JPG and PNG files; on
// a pick `bitmap` takes the picture (kind stBmp). 0 or kErr_No_File.
int Choose_Bitmap_Image(const std::string& session_id, T_Language language, T_Picture& bitmap);

}  // namespace vdo

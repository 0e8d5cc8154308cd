// Background and record image files, picture resources, start-up backgrounds.
#include "controls/paint/image_files.h"

#include <QFile>
#include <QRegularExpression>

#include "controls/base/qt_text.h"
#include "controls/paint/backgrounds.h"
#include "controls/paint/image_convert.h"
#include "controls/paint/pictures.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/stream.h"
#include "core/text.h"
#include "session/basic_session.h"
#include "session/files.h"
#include "session/sys_params.h"

namespace vdo {

namespace {

// The folder with its closing "/", made when missing.
std::string forced_folder(const std::string& folder) {
  // Callers append a file name straight to this path, so the closing "/" has to stay. The path is
  // returned whether or not the folder could be made.
  const std::string path = Folder_Path(folder);
  Force_File_Dir(path);
  return path;
}

// The file's bytes decoded by their content: 0, kErr_No_File,
// kErr_Invalid_Data.
int load_any(const std::string& file_name, QImage& bitmap) {
  // No format is named, so Qt recognises the kind from the content and a PNG stored as ".jpg"
  // still decodes. A file that exists but cannot be opened counts as kErr_Invalid_Data. The bitmap
  // changes only on success.
  const std::string path = Find_Path_No_Case(file_name);
  if (File_Is_Exist(path) != kLogicTrue) return kErr_No_File;
  QFile file(To_QString(path));
  QImage image;
  if (!file.open(QIODevice::ReadOnly) || !image.loadFromData(file.readAll())) return kErr_Invalid_Data;
  bitmap = image;
  return 0;
}

}  // namespace

// ---- Folders and names

std::string Background_Folder(const std::string& session_id) {
  // The configured path is returned without adding a closing "/", so the callers here extend it
  // with `Join_Path` and not by plain concatenation.
  const std::string folder = Main_Sys_Params().background_Images_Path();
  if (!folder.empty()) return folder;
  return Folder_Path(Join_Path(Get_Session_Path(session_id), "BACKGROUND"));
}

std::string Company_Background_File(const std::string& session_id, const std::string& name) {
  // Asking for the name already creates the company's folder, but the file itself is not looked
  // for.
  const std::string folder =
      forced_folder(Join_Path(Background_Folder(session_id), Get_Session_Comp_Id(session_id)));
  return folder + name + ".jpg";
}

std::string User_Background_File(const std::string& session_id, const std::string& name) {
  const std::string folder = forced_folder(Join_Path(
      Join_Path(Background_Folder(session_id), Get_Session_Comp_Id(session_id)), Get_Session_User_Id(session_id)));
  return folder + name + ".jpg";
}

std::string Images_Folder(const std::string& session_id, const std::string& dict_id) {
  // Unlike the background names, this one creates no folder. The dictionary's folder is added to a
  // configured path as well as to the default one.
  std::string folder = Get_Session_Main_Params(session_id).Images_Path();
  if (folder.empty()) folder = Join_Path(Get_Session_Path(session_id), "IMAGES");
  return Folder_Path(Join_Path(folder, dict_id));
}

std::string Image_File_Name(const std::string& session_id, const std::string& dict_id, const std::string& key,
                            int number) {
  // Trimming only decides whether the key is blank; the key goes into the name untrimmed. Company
  // "01", dictionary "CUST", key "A-1" and number 2 give "IMG_01_CUST_A_1_0002".
  const std::string key_part = Trim_Text(key).empty() ? "EMPTY_KEY" : Make_Valid_Name(key);
  std::string name = "IMG_" + Get_Session_Comp_Id(session_id) + "_" + dict_id + "_" + key_part;
  if (number > 0) name += "_" + Int2Text4(number);
  return name;
}

// ---- Loading

int Load_Image_File(const std::string& session_id, const std::string& dict_id, const std::string& key, int number,
                    T_Picture& picture) {
  const std::string base = Image_File_Name(session_id, dict_id, key, number);
  // The name, for image 0 optionally a number, then one extension.
  const QRegularExpression own_file(
      "^" + QRegularExpression::escape(To_QString(base)) + (number == 0 ? "(_[0-9]{4})?" : "") + "\\.[^.]+$",
      QRegularExpression::CaseInsensitiveOption);
  // The mask alone is too wide: for key "A" it also lists the files of key "AB". The expression
  // keeps "IMG_01_CUST_A.jpg" and, for image 0, "IMG_01_CUST_A_0002.jpg", and rejects
  // "IMG_01_CUST_AB.jpg".
  for (const std::string& file : Get_Folder_Files(Images_Folder(session_id, dict_id), base + "*")) {
    // The expression is anchored at the start of the name, so any folder in front has to be cut
    // off first.
    const std::size_t slash = file.find_last_of('/');
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    // The first match ends the search even if it fails to decode; its status is returned and no
    // further file is tried.
    if (own_file.match(To_QString(name)).hasMatch()) return Load_Picture_File(file, picture);
  }
  return -1;
}

int Load_Picture_File(const std::string& file_name, T_Picture& picture) {
  // Decoding into a local keeps the picture as it was when the file is missing or unreadable. The
  // kind is set to stjpg whatever the file held, so `Save_To_Stream` later writes the picture as
  // JPEG.
  QImage bitmap;
  if (int rc = load_any(file_name, bitmap); rc != 0) return rc;
  picture.SetGraphic(bitmap);
  picture.SetImage_Type(stjpg);
  return 0;
}

T_Logic Load_Bitmap_Resource(const std::string& name, QImage& bitmap) {
  // The ":/" prefix names resources built into the program, not files on disk. A ".png" wins over
  // a ".bmp" of the same name.
  for (const char* ext : {".png", ".bmp"}) {
    QImage image(":/bitmaps/" + To_QString(name) + ext);
    if (!image.isNull()) {
      bitmap = image;
      return kLogicTrue;
    }
  }
  return kLogicFalse;
}

T_Logic Load_Picture_Resource(const std::string& name, T_Picture& picture) {
  // Starting from the present image means that a missing resource puts the same image back. The
  // picture's kind is not changed.
  QImage bitmap = picture.Graphic();
  const T_Logic found = Load_Bitmap_Resource(name, bitmap);
  picture.SetGraphic(bitmap);
  return found;
}

int Load_Jpg_Or_Bmp(QImage& bitmap, const std::string& name) {
  // Existence decides here, not decoding: a ".JPG" that is present but damaged returns its error,
  // and the ".BMP" is not tried.
  if (File_Is_Exist(Find_Path_No_Case(name + ".JPG")) == kLogicTrue) return load_any(name + ".JPG", bitmap);
  if (File_Is_Exist(Find_Path_No_Case(name + ".BMP")) == kLogicTrue) return load_any(name + ".BMP", bitmap);
  return kErr_No_File;
}

int Load_Background_Bitmap(QImage& bitmap, const std::string& program_folder, const std::string& data_path,
                           const std::string& name) {
  // Any failure in the data path, be it a missing or a damaged file, leads on to the program
  // folder. The status returned is then that of the second attempt alone.
  if (Load_Jpg_Or_Bmp(bitmap, Join_Path(data_path, name)) == 0) return 0;
  return Load_Jpg_Or_Bmp(bitmap, Join_Path(program_folder, name));
}

void Load_Startup_Backgrounds(const std::string& session_id) {
  const std::string data_path = Get_Session_Path(session_id);
  const std::string program_folder = Exe_Folder();
  for (int i = 0; i < kBackground_Count; ++i) {
    const auto which = static_cast<T_Background>(i);
    // Loads straight into the shared background bitmaps. The status is ignored, and a background
    // that fails to load keeps what it held before the call.
    Load_Background_Bitmap(Background_Bitmap(which), program_folder, data_path, Background_Name(which));
  }
  // The copies are made only after the whole first loop, so that a background with its own file is
  // never replaced by the main one.
  const QImage& main = Background_Bitmap(bgMain);
  if (main.isNull()) return;
  for (int i = bgMain + 1; i < kBackground_Count; ++i) {
    QImage& other = Background_Bitmap(static_cast<T_Background>(i));
    if (other.isNull()) other = main;
  }
}

}  // namespace vdo

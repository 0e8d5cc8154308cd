// Picture files and resources: the background folders and files of a
// company and a user, the record images of a dictionary with their naming
// scheme, loading pictures from files and the program's resources, and the
// six start-up backgrounds (controls/paint/backgrounds.h).
//
// Record images. Image n of a record is the file
//   images folder + "IMG_" + company + "_" + dictionary + "_" + key
//   [+ "_" + four digits, for n above 0] + "." + extension
// where the key is the record key with every character other than a
// letter, a digit or "_" made "_" ("EMPTY_KEY" for a blank key). The
// mapping is kept as existing files use it, although "A-1", "A.1" and
// "A_1" share one name. A file belongs to a record only when its name
// continues with "." (for image 0 also with "_" and four digits, then
// "."): key "A" never takes the file of key "AB", nor key "A_1" that of
// "A_10".
//
// Statuses: 0; -1 when a record has no image file; kErr_No_File when
// a background file is missing; kErr_Invalid_Data when a file does
// not decode.
#pragma once

#include <QImage>
#include <string>

#include "core/status.h"
#include "core/types.h"

namespace vdo {

class T_Picture;

// ---- Folders and names

// The global `_IMAGE_BACKGROUND_PATH` as it stands; when empty, the
// session's data path + "BACKGROUND/".
std::string Background_Folder(const std::string& session_id);
// Background folder + company + "/" + name + ".jpg"; the company's folder
// is made when missing.
std::string Company_Background_File(const std::string& session_id, const std::string& name);
// Background folder + company + "/" + user + "/" + name + ".jpg"; the
// folders are made when missing.
std::string User_Background_File(const std::string& session_id, const std::string& name);
// The session's `_IMAGE_PATH` (when empty, its data path + "IMAGES/"), then
// the dictionary + "/".
std::string Images_Folder(const std::string& session_id, const std::string& dict_id);
// The record image's name without folder and extension.
std::string Image_File_Name(const std::string& session_id, const std::string& dict_id, const std::string& key,
                            int number);

// ---- Loading

// The first file of the images folder (by name) that is image `number` of
// the record, loaded by `Load_Picture_File`: its status, or -1 without one.
int Load_Image_File(const std::string& session_id, const std::string& dict_id, const std::string& key, int number,
                    T_Picture& picture);
// The file decoded by its content (JPEG, GIF, BMP, PNG) into the picture,
// whose kind becomes stjpg: 0, kErr_No_File, kErr_Invalid_Data.
int Load_Picture_File(const std::string& file_name, T_Picture& picture);
// The program's bitmap resource of that name into the bitmap: "1", or "0"
// when the program holds none (the bitmap unchanged).
T_Logic Load_Bitmap_Resource(const std::string& name, QImage& bitmap);
T_Logic Load_Picture_Resource(const std::string& name, T_Picture& picture);
// name + ".JPG" when it exists, else name + ".BMP": 0, kErr_No_File
// when neither exists.
int Load_Jpg_Or_Bmp(QImage& bitmap, const std::string& name);
// `Load_Jpg_Or_Bmp` of data path + name, failing that of program folder +
// name.
int Load_Background_Bitmap(QImage& bitmap, const std::string& program_folder, const std::string& data_path,
                           const std::string& name);
// The six start-up backgrounds from the session's data path, else the
// program folder; when the main background was found, each of the others
// without a picture becomes a copy of it.
void Load_Startup_Backgrounds(const std::string& session_id);

}  // namespace vdo

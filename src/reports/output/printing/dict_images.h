// Pictures of dictionary records (items, distributors ...): each belongs to
// a company, a dictionary id, a record key and a running image number, and
// lies either in the system table S_DICT_IMAGE_TBL or, when the system
// parameter "_IMAGE2FILE" keeps pictures as files, in the images folder
// (controls/paint/image_files.h).
//
// S_DICT_IMAGE_TBL: COMP_ID (the session's company), DICT_ID, DICT_VAL (the
// record key), COUNTER (the image number as four digits, "0001" for the
// first), DICT_IMAGE (the picture's bytes, a blob) and IMAGE_TYPE ("BMP",
// "ICO", "PNG", "JPG", "GIF"; any other name is not a picture). Image
// number 0 is taken as 1. The pictures are read on every engine.
//
// A stored picture is decoded by its content, whatever IMAGE_TYPE says (a
// PNG stored as "BMP" loads); the picture remembers IMAGE_TYPE's kind.
//
// Statuses of the loads: 0 when a record was found (the picture then holds
// its image, or is empty when the bytes do not decode; a record whose
// IMAGE_TYPE is not a picture leaves the picture unchanged);
// kErr_Code_Not_In_Master when the table holds no such record; -1 when the
// images folder holds no such file; kErr_Cannot_Open when the file is
// there but cannot be read as a picture; the query layer's status when the
// table cannot be read.
#pragma once

#include <string>

namespace vdo {

class O_Flds;
class T_Picture;

// The picture of the record from the table, or from the images folder when
// the session's "_IMAGE2FILE" is "1".
int Load_Dict_Image(const std::string& session_id, const std::string& dict_id, const std::string& key, int index,
                    T_Picture& picture);
// The picture from the table.
int Load_Dict_Image_From_DB(const std::string& session_id, const std::string& dict_id, const std::string& key,
                            int index, T_Picture& picture);
// The table's row of the record and image number added to `result` (its
// blob column without content): 0, kErr_No_Data when there is none, or the
// query layer's status. `Check_Dict_Image` only tells whether it exists.
int Get_Dict_Image_Rec(const std::string& session_id, const std::string& dict_id, const std::string& key, int index,
                       O_Flds& result);
int Check_Dict_Image(const std::string& session_id, const std::string& dict_id, const std::string& key, int index);
// The picture's image decoded from the bytes by their content: 0; -1 when
// they are no picture (the image then emptied).
int Blob_To_Picture(T_Picture& picture, const std::string& bytes);

}  // namespace vdo

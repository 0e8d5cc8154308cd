// Pictures of dictionary records from S_DICT_IMAGE_TBL or the images folder.
#include "reports/output/printing/dict_images.h"

#include <QImage>
#include <limits>

#include "controls/paint/image_files.h"
#include "controls/paint/pictures.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/obj_list.h"
#include "core/predicates.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "session/basic_session.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// Fetches the picture of a dictionary record from a table row or an image file, and decodes stored
// bytes into a picture. The table functions build their row key through key_fields, so loading a
// picture, reading its record and testing that it exists address the same row. Load_Dict_Image
// picks the source from the session's parameters and hands on an image number already raised from
// 0 to 1.
constexpr const char* kTable = "S_DICT_IMAGE_TBL";

// Image number 0 is the first image.
int image_number(int index) { return index == 0 ? 1 : index; }

// The row key of the record's image: company, dictionary, key, counter.
void key_fields(const std::string& session_id, const std::string& dict_id, const std::string& key, int index,
                O_Flds& keys) {
  // The names must match the ## parameters of the query in Load_Dict_Image_From_DB. Index 0 and
  // index 1 both give the counter "0001".
  keys.Add_Text_Fld("COMP_ID", Get_Session_Comp_Id(session_id));
  keys.Add_Text_Fld("DICT_ID", dict_id);
  keys.Add_Text_Fld("DICT_VAL", key);
  keys.Add_Text_Fld("COUNTER", Int2Text4(image_number(index)));
}

}  // namespace

int Load_Dict_Image(const std::string& session_id, const std::string& dict_id, const std::string& key, int index,
                    T_Picture& picture) {
  const int number = image_number(index);
  // Only kLogicFalse selects the table; with another value the image file is read.
  if (Get_Session_Main_Params(session_id).Images_to_Files() == kLogicFalse)
    return Load_Dict_Image_From_DB(session_id, dict_id, key, number, picture);
  const int rc = Load_Image_File(session_id, dict_id, key, number, picture);
  // A file that is there but does not load is a failure, not a missing one.
  return rc == 0 || rc == -1 ? rc : kErr_Cannot_Open;
}

int Load_Dict_Image_From_DB(const std::string& session_id, const std::string& dict_id, const std::string& key,
                            int index, T_Picture& picture) {
  O_Query query;
  query.SQL() = {"select A.*", "from &S_DICT_IMAGE_TBL A",
                 "where A.COMP_ID = ##COMP_ID and A.DICT_ID = ##DICT_ID and A.DICT_VAL = ##DICT_VAL and "
                 "A.COUNTER = ##COUNTER"};
  key_fields(session_id, dict_id, key, index, query.Query_Flds());
  // Both early returns leave the picture as the caller passed it.
  if (int rc = query.Open_Query(session_id); rc != 0) return rc;
  if (query.Eof()) return kErr_Code_Not_In_Master;

  const t_stream_Type kind = Text2Stream_Type(Trim_Text(query.AsText("IMAGE_TYPE")));
  bool blob = false;
  // The column name is compared without case, and the bytes are decoded only if the query reports
  // the column as a blob.
  for (const Column_Info& column : query.FieldDefs())
    if (compare_no_case(column.name, "DICT_IMAGE") == 0) blob = column.kind == Column_Kind::blob;
  if (blob && Is_Image_Stream_Type(kind)) {
    picture.SetImage_Type(kind);
    // The decoding result is not passed on: the record was found, so the status stays 0 even when
    // the bytes give an empty image.
    Blob_To_Picture(picture, query.Stored_Text("DICT_IMAGE"));
  }
  return 0;
}

int Get_Dict_Image_Rec(const std::string& session_id, const std::string& dict_id, const std::string& key, int index,
                       O_Flds& result) {
  O_Flds keys;
  key_fields(session_id, dict_id, key, index, keys);
  return Get_Table_Rec(session_id, kTable, &keys, &result, "");
}

int Check_Dict_Image(const std::string& session_id, const std::string& dict_id, const std::string& key, int index) {
  O_Flds keys;
  key_fields(session_id, dict_id, key, index, keys);
  // The null result asks for the status alone, with no fields handed back.
  return Get_Table_Rec(session_id, kTable, &keys, nullptr, "");
}

int Blob_To_Picture(T_Picture& picture, const std::string& bytes) {
  QImage image;
  // loadFromData is given an int length, so the size is tested first; the || order keeps a larger
  // size from reaching the cast.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
      !image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()))) {
    // Clears the image so that a failed decode does not leave the previous record's picture
    // showing.
    picture.SetGraphic(QImage());
    return -1;
  }
  picture.SetGraphic(image);
  return 0;
}

}  // namespace vdo

// Pictures of dictionary records on both engines (a SQLite file of the
// test's own and the MariaDB test server): the rows of S_DICT_IMAGE_TBL by
// company, dictionary, key and image number, pictures decoded by their
// content, rows that are no picture, missing rows, a table that cannot be
// read, and the images folder when pictures are kept as files.
//
// Each test gives the catalogue entry S_DICT_IMAGE_TBL a table id of its
// own and makes that table from the entry's schema declaration.
#include "reports/output/printing/dict_images.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <filesystem>
#include <memory>

#include "controls/paint/pictures.h"
#include "core/field_list.h"
#include "core/status.h"
#include "data/db_info.h"
#include "data/schema.h"
#include "data/sys_tables.h"
#include "data/table_info_entry.h"
#include "data/table_names.h"
#include "forms/base/report_services.h"
#include "kit/engine_fixture.h"
#include "kit/python_oracle.h"
#include "kit/test_services.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

constexpr const char* kSession = "DI1";

class Image_Session : public Test_Services {
 public:
  std::string Get_Session_Native_Driver(const std::string& id) override {
    return id == kSession ? driver : O_Session_Info::Get_Session_Native_Driver(id);
  }
  O_DB_Info* Get_Session_DB_Info(const std::string& id, const std::string&, const std::string&, T_DB_TYPE) override {
    return id == kSession ? db : nullptr;
  }
  std::string Get_Session_Comp_Id(const std::string& id) override { return id == kSession ? "01" : ""; }
  std::string Get_Session_Path(const std::string& id) override { return id == kSession ? path : ""; }
  std::string driver;
  std::string path;
  O_DB_Info* db = nullptr;
};

// A picture `width` pixels wide, encoded in the format ("PNG", "JPG").
std::string encoded(int width, const char* format) {
  QImage image(width, 4, QImage::Format_RGB32);
  image.fill(Qt::blue);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format));
  return bytes.toStdString();
}

class Dict_Images_Test : public Engine_Fixture {
 protected:
  Dict_Images_Test() : Engine_Fixture("DI", "images.db", "vdo_dict_images") {}

  void SetUp() override {
    Engine_Fixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    db_ = std::make_unique<O_DB_Info>();
    db_->Setsession_id(kSession);
    db_->assign_from_db_data(record_);
    session_.driver = record_.Driver_Name;
    session_.db = db_.get();
    session_.path = dir_.string() + "/";
    saved_ = Register_Test_Services(&session_);
    registered_ = true;
    images_to_files_ = Main_Sys_Params().Images_to_Files();
    images_path_ = Main_Sys_Params().Images_Path();
    Main_Sys_Params().SetImages_to_Files(kLogicFalse);
    Main_Sys_Params().SetImages_Path("");

    info_ = System_Tables().Table("S_DICT_IMAGE_TBL");
    ASSERT_NE(info_, nullptr);
    table_id_ = info_->Table_Id();
    info_->SetTable_Id(prefix_);
    info_->SetTable_Is_Exist(ltNon);
    table_ = Build_Absolute_Table_Name(kSession, info_);
    ASSERT_FALSE(table_.empty());
    drop_later(table_);
    const Table_Schema* schema = Find_Table_Schema("S_DICT_IMAGE_TBL");
    ASSERT_NE(schema, nullptr);
    ASSERT_EQ(
        Apply_Table_Schema(*setup_, table_, Table_Schema_Columns(*schema), schema->key, nullptr, schema->unique_key), 0)
        << setup_->last_error().message;
  }

  void TearDown() override {
    if (info_ != nullptr) {
      info_->SetTable_Id(table_id_);
      info_->SetTable_Is_Exist(ltNon);
    }
    if (registered_) {
      Main_Sys_Params().SetImages_to_Files(images_to_files_);
      Main_Sys_Params().SetImages_Path(images_path_);
      Restore_Test_Services(saved_);
    }
    if (db_) db_->Close_DB();
    db_.reset();
    Engine_Fixture::TearDown();
  }

  void row(const std::string& comp, const std::string& key, const std::string& counter, const std::string& bytes,
           const std::string& type) {
    Sql_Statement insert("INSERT INTO " + table_ +
                         " (S_SERIAL, COMP_ID, DICT_ID, DICT_VAL, COUNTER, DICT_IMAGE, IMAGE_TYPE)"
                         " VALUES (:S, :C, :D, :K, :N, :I, :T)");
    insert.bind_text("S", comp + key + counter);
    insert.bind_text("C", comp);
    insert.bind_text("D", "ITEMS");
    insert.bind_text("K", key);
    insert.bind_text("N", counter);
    insert.bind_blob("I", bytes);
    insert.bind_text("T", type);
    ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
  }

  Image_Session session_;
  Saved_Services saved_;
  bool registered_ = false;
  std::unique_ptr<O_DB_Info> db_;
  O_Table_Info* info_ = nullptr;
  std::string table_id_;
  std::string table_;
  T_Logic images_to_files_ = kLogicFalse;
  std::string images_path_;
};

TEST_P(Dict_Images_Test, RowsOfTheTable) {
  row("01", "A1", "0001", encoded(11, "PNG"), "PNG");
  row("01", "A1", "0002", encoded(15, "JPG"), "JPG");
  row("02", "A1", "0003", encoded(19, "PNG"), "PNG");  // another company's
  row("01", "B2", "0001", encoded(12, "PNG"), "BMP");  // decoded by its content
  row("01", "C3", "0001", "%PDF-1.4 not a picture", "PDF");
  row("01", "D4", "0001", encoded(14, "JPG"), "bmp");
  row("01", "E5", "0001", "no picture at all", "JPG");
  row("01", "O'N;1", "0001", encoded(16, "PNG"), "PNG");  // a key with a quote and the key separator
  struct Case {
    const char* key;
    int index;
    int status;
    int width;  // of the picture afterwards: 7 unchanged, 0 emptied
    t_stream_Type kind;
  };
  // clang-format off
  const Case cases[] = {
    // key      index status                    width kind
    {"A1",      0,    0,                        11,   stPng},  // image 0 is image 1, "0001"
    {"A1",      1,    0,                        11,   stPng},
    {"A1",      2,    0,                        15,   stjpg},
    {"A1",      3,    kErr_Code_Not_In_Master,  7,    stAny},  // company 02's only
    {"B2",      1,    0,                        12,   stBmp},
    {"C3",      1,    0,                        7,    stAny},  // not a picture: unchanged
    {"D4",      1,    0,                        14,   stBmp},
    {"E5",      1,    0,                        0,    stjpg},  // does not decode: emptied
    {"O'N;1",   1,    0,                        16,   stPng},
    {"Z9",      1,    kErr_Code_Not_In_Master,  7,    stAny},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.index));
    T_Picture picture;
    picture.SetGraphic(QImage(7, 2, QImage::Format_RGB32));
    EXPECT_EQ(Load_Dict_Image(kSession, "ITEMS", c.key, c.index, picture), c.status);
    EXPECT_EQ(picture.Graphic().width(), c.width);
    EXPECT_EQ(picture.Image_Type(), c.kind);
  }

  // The row itself, and whether it exists.
  O_Flds rec;
  EXPECT_EQ(Get_Dict_Image_Rec(kSession, "ITEMS", "A1", 0, rec), 0);
  EXPECT_EQ(rec.get_text("IMAGE_TYPE"), "PNG");
  EXPECT_EQ(Check_Dict_Image(kSession, "ITEMS", "O'N;1", 1), 0);
  EXPECT_EQ(Check_Dict_Image(kSession, "ITEMS", "A1", 3), kErr_No_Data);

  // The forms engine asks through the output services this library
  // registers.
  QImage asked;
  EXPECT_EQ(Output_Services().Load_Dict_Image(kSession, "ITEMS", "A1", 2, asked), 0);
  EXPECT_EQ(asked.width(), 15);
}

TEST_P(Dict_Images_Test, TableThatCannotBeReadIsAFailure) {
  run_setup("DROP TABLE " + table_);
  T_Picture picture;
  const int rc = Load_Dict_Image(kSession, "ITEMS", "A1", 1, picture);
  EXPECT_NE(rc, 0);
  EXPECT_NE(rc, kErr_Code_Not_In_Master);
}

TEST_P(Dict_Images_Test, PicturesKeptAsFiles) {
  // The table is gone: with "_IMAGE2FILE" "1" only the images folder is read.
  run_setup("DROP TABLE " + table_);
  Main_Sys_Params().SetImages_to_Files(kLogicTrue);
  const std::filesystem::path folder = dir_ / "IMAGES" / "ITEMS";
  std::filesystem::create_directories(folder);
  Write_File_Bytes((folder / "IMG_01_ITEMS_A1_0001.png").string(), encoded(21, "PNG"));
  Write_File_Bytes((folder / "IMG_01_ITEMS_A1_0002.jpg").string(), encoded(22, "JPG"));
  Write_File_Bytes((folder / "IMG_01_ITEMS_K1_0001.jpg").string(), "not a picture");
  struct Case {
    const char* key;
    int index;
    int status;
    int width;
  };
  const Case cases[] = {
      {"A1", 0, 0, 21},
      {"A1", 2, 0, 22},
      {"Z9", 1, -1, 7},                // no such file
      {"K1", 1, kErr_Cannot_Open, 7},  // there, but no picture
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.index));
    T_Picture picture;
    picture.SetGraphic(QImage(7, 2, QImage::Format_RGB32));
    EXPECT_EQ(Load_Dict_Image(kSession, "ITEMS", c.key, c.index, picture), c.status);
    EXPECT_EQ(picture.Graphic().width(), c.width);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, Dict_Images_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

}  // namespace
}  // namespace vdo

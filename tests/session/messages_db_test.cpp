// Stored messages: rows of S_SYS_MESSAGE_TBL found through the default
// session, on a temporary SQLite file and on the MariaDB test server.
//
// Each test gives the catalogue entry S_SYS_MESSAGE_TBL a table id of its
// own (tests run in parallel against one server) and makes that table from
// the entry's schema declaration. The message table is process-wide and
// only grows, so every test, on each engine, asks for numbers of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/codec.h"
#include "core/session_info.h"
#include "data/db/connection.h"
#include "data/db_info.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "data/table_names.h"
#include "data/test_engines.h"
#include "kit/engine_fixture.h"
#include "kit/message_recorder.h"
#include "kit/test_services.h"
#include "session/message_boxes.h"
#include "session/messages.h"

namespace vdo {
namespace {

using test_engines::Engine;

// The default session "M1", served by one connection (or none).
class Message_Session : public Test_Services {
 public:
  std::string Get_Session_Native_Driver(const std::string& id) override {
    return id == "M1" ? driver : O_Session_Info::Get_Session_Native_Driver(id);
  }
  O_DB_Info* Get_Session_DB_Info(const std::string& id, const std::string&, const std::string&, T_DB_TYPE) override {
    return id == "M1" ? db : nullptr;
  }
  std::string driver;
  O_DB_Info* db = nullptr;
};

class Stored_Messages : public Engine_Fixture {
 protected:
  // The prefix ("SMS" and the test's hash) is also the message table's id.
  Stored_Messages() : Engine_Fixture("SMS", "messages.db", "vdo_messages") {}

  void SetUp() override {
    base_ = GetParam() == Engine::sqlite ? 5000 : 6000;
    Engine_Fixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;

    db_ = std::make_unique<O_DB_Info>();
    db_->Setsession_id("M1");
    db_->assign_from_db_data(record_);
    session_.driver = record_.Driver_Name;
    session_.db = db_.get();
    previous_services_ = Register_Test_Services(&session_);
    previous_default_ = Default_Session_Id();
    Set_Default_Session_Id("M1");
    registered_ = true;

    info_ = Find_Table_Info_By_Name("S_SYS_MESSAGE_TBL");
    ASSERT_NE(info_, nullptr);
    previous_table_id_ = info_->Table_Id();
    info_->SetTable_Id(prefix_);
    info_->SetTable_Is_Exist(ltNon);
    table_ = Build_Absolute_Table_Name("M1", info_);
    ASSERT_FALSE(table_.empty());
    drop_later(table_);
    Register_Messages_Schema();
    const Table_Schema* schema = Find_Table_Schema("S_SYS_MESSAGE_TBL");
    ASSERT_NE(schema, nullptr);
    ASSERT_EQ(Apply_Table_Schema(*setup_, table_, Table_Schema_Columns(*schema), schema->key), 0)
        << setup_->last_error().message;
  }

  void TearDown() override {
    if (registered_) {
      Restore_Test_Services(previous_services_);
      Set_Default_Session_Id(previous_default_);
    }
    if (info_ != nullptr) {
      info_->SetTable_Id(previous_table_id_);
      info_->SetTable_Is_Exist(ltNon);
    }
    if (db_) db_->Close_DB();
    db_.reset();
    Engine_Fixture::TearDown();
  }

  // A stored row, its texts in cp1256.
  void store(int message_id, int offset, int module_message_id, const std::string& atext, const std::string& ltext) {
    Sql_Statement insert("INSERT INTO " + table_ +
                         " (MESSAGE_ID, `OFFSET`, MODULE_MESSAGE_ID, ATEXT, LTEXT) VALUES (:M, :O, :N, :A, :L)");
    insert.bind_text("M", std::to_string(message_id));
    insert.bind_text("O", std::to_string(offset));
    insert.bind_text("N", std::to_string(module_message_id));
    insert.bind_text("A", atext);
    insert.bind_text("L", ltext);
    EXPECT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
  }

  int base_ = 0;  // numbers of this engine's cases
  Message_Session session_;
  Saved_Services previous_services_;
  std::string previous_default_;
  bool registered_ = false;
  O_Table_Info* info_ = nullptr;
  std::string previous_table_id_;
  std::string table_;
  std::unique_ptr<O_DB_Info> db_;
};

TEST_P(Stored_Messages, RowFoundUnderOffsetPlusItsNumber) {
  const int number = base_ + 1;  // 5001 = 5000 + 1 on SQLite
  const std::string arabic = Utf8_To_Cp1256("رسالة محفوظة");
  store(number, base_, 1, arabic, "Stored message");

  EXPECT_EQ(Get_Message_AText(number), "") << "the table-only reader never reaches the database";
  std::string a, l;
  ASSERT_EQ(Find_Message_No_Texts(number, a, l), 0);
  EXPECT_EQ(a, arabic);
  EXPECT_EQ(l, "Stored message");
  EXPECT_EQ(Get_Message_AText(number), arabic) << "registered on first use";
  EXPECT_EQ(Get_Message_No_LText(number), "Stored message");

  store(base_ + 2, base_, 2, "", "Loaded directly");
  EXPECT_EQ(Load_Sys_Message("M1", base_ + 2), 0);
  EXPECT_EQ(Get_Message_LText(base_ + 2), "Loaded directly");
  EXPECT_EQ(Load_Sys_Message("M1", base_ + 3), -1106) << "no row";
}

TEST_P(Stored_Messages, RowWhoseSumDiffersIsRegisteredUnderTheSum) {
  const int asked = base_ + 11;
  const int sum = base_ + 12;
  store(asked, base_, 12, "", "Filed under the sum");

  std::string a = "kept", l = "kept";
  EXPECT_EQ(Find_Message_No_Texts(asked, a, l), -1);
  EXPECT_EQ(a, "kept");
  EXPECT_EQ(Get_Message_LText(sum), "Filed under the sum");
  EXPECT_EQ(Get_Message_No_LText(asked), "");
}

// A number in neither place costs one query for the run: a row stored after
// the first miss is not seen; a registration still is.
TEST_P(Stored_Messages, MissingNumberIsAskedForOnce) {
  const int number = base_ + 21;
  std::string a, l;
  EXPECT_EQ(Find_Message_No_Texts(number, a, l), -1);
  store(number, base_, 21, "", "Stored after the miss");
  EXPECT_EQ(Find_Message_No_Texts(number, a, l), -1) << "the miss was remembered: no second query";
  EXPECT_EQ(Load_Sys_Message("M1", number), 0) << "the row itself is readable";
  EXPECT_EQ(Get_Message_No_LText(number), "Stored after the miss");

  const int registered = base_ + 22;
  EXPECT_EQ(Get_Message_No_AText(registered), "");
  Register_Message(registered, "r", "R");
  EXPECT_EQ(Get_Message_No_AText(registered), "r");
}

// A lookup that could not ask the database is no answer: the next one asks.
TEST_P(Stored_Messages, FailedLookupIsNotRemembered) {
  const int number = base_ + 31;
  store(number, base_, 31, "", "Found once connected");
  session_.db = nullptr;
  std::string a, l;
  EXPECT_EQ(Find_Message_No_Texts(number, a, l), -1);
  session_.db = db_.get();
  EXPECT_EQ(Find_Message_No_Texts(number, a, l), 0);
  EXPECT_EQ(l, "Found once connected");
}

// A box of a number's text alone reads the table only; a numbered error box
// loads the stored row first.
TEST_P(Stored_Messages, ErrorBoxLoadsTheStoredTextThatAPlainBoxDoesNot) {
  const int number = base_ + 41;
  store(number, base_, 41, "", "Stored for the box");
  Message_Recorder recorder;
  EXPECT_EQ(Show_Message_No(LATIN, number), '0');
  EXPECT_EQ(Show_Error_No(LATIN, number), '0');
  ASSERT_EQ(recorder.boxes.size(), 2u);
  EXPECT_EQ(recorder.boxes[0].text, "");
  EXPECT_NE(recorder.boxes[1].text.find(" :" + std::to_string(number) + " Stored for the box"), std::string::npos)
      << recorder.boxes[1].text;
  EXPECT_EQ(recorder.beeps, 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, Stored_Messages, ::testing::Values(Engine::sqlite, Engine::mariadb),
                         test_engines::engine_name);

}  // namespace
}  // namespace vdo

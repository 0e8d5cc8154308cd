// The session context and the session lists: start-up, lookup by id in
// both modes (default session, expiry, the one fallback session), session
// data, the connections a session hands out and the order its transaction
// covers them, copies of a session, and the light session context.
#include "session/session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/err_log.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/lines.h"
#include "core/session_info.h"
#include "core/text_coding.h"
#include "data/session_connections.h"
#include "data/session_trans.h"
#include "session/config_files.h"
#include "session/files.h"
#include "session/light_session.h"
#include "session_fixture.h"

namespace vdo {
namespace {

using testing_session::Session_Test;

// Only these three fields are set; user, password and the rest keep the defaults of T_DB_Data.
// Server and database are what tells one listed connection from another in the tests below.
T_DB_Data record_of(const std::string& driver, const std::string& server, const std::string& database) {
  T_DB_Data data;
  data.Driver_Name = driver;
  data.Server_Name = server;
  data.Sql_DB_Name = database;
  return data;
}

// The fixture starts in single-session mode, so both default sessions are expected to hold the
// same basic record, compared here by pointer and not only by id.
TEST_F(Session_Test, StartUpSharesTheDefaultRecordWithTheLightList) {
  o_session* session = Default_Session();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->session_id().rfind("S", 0), 0u);
  EXPECT_EQ(Default_Session_Id(), session->session_id()) << "unchanged by the light list";
  o_session_class* light = Session_Class_List()->default_session();
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->session_id(), session->session_id());
  EXPECT_EQ(light->basic_session(), session->basic_session());
  // One holder is the session context and the other the light session. In multi-session mode,
  // where each has its own record, the same count is 1.
  EXPECT_EQ(session->basic_session()->create_count, 2);
  EXPECT_EQ(session->path(), folder_);
  EXPECT_EQ(session->comp_id(), "001");
  EXPECT_EQ(session->sys_db_info()->module_id(), "00");
  EXPECT_EQ(session->sys_db_info()->comp_id(), "000");
  EXPECT_EQ(session->sys_db_info()->DB_Type(), SYS_DB_TYPE);

  // A refused second start must also leave the running session alone: a rebuilt list would hand
  // out another pointer on the next line.
  EXPECT_EQ(Start_Session_Subsystem(folder_), -1) << "already started";
  EXPECT_EQ(Default_Session(), session);
}

// Works through calls of the lower layers (error log, text coding, company lookup), which reach
// the session only through what the start registered.
TEST_F(Session_Test, StartUpRegistersWhatTheLowerLayersAskOfSessions) {
  Set_Session_User_Id("", "U5");
  EXPECT_EQ(Write_Err_Log("", "refused"), 0);
  const TStringList log = Load_Text_File(folder_ + "ERRLog.Log");
  // Asserted, not just expected, because the entries at index 1 and 2 are read next.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_NE(log[1].find("Comp Id : <001>  User Id : <U5>"), std::string::npos) << log[1];
  EXPECT_EQ(log[2], "refused");

  EXPECT_NE(Text_Coding().Code_Text("abc"), "abc") << "the scrambling is registered";

  ASSERT_EQ(Save_Lines_To_File(folder_ + "OrvanePROG.CFG", {"[MAIN]", "FORCED_COMP_ID=009"}), 0);
  // Listed before the settings are read, while the company is still 001. That way the later 009
  // proves that a company change reaches a connection already handed out, not just one made
  // afterwards.
  O_DB_Info* listed = Default_Session()->db_info_for(record_of("MYSQL", "H2", "D2"));
  Read_Prog_Settings("", "");
  EXPECT_EQ(Get_Session_Comp_Id(""), "009");
  EXPECT_EQ(listed->comp_id(), "009") << "through the session's company writer";

  // With the subsystem stopped the coder must return its input unchanged. The start that follows
  // gives TearDown a running subsystem to stop.
  Stop_Session_Subsystem();
  EXPECT_EQ(Text_Coding().Code_Text("abc"), "abc");
  ASSERT_EQ(Start_Session_Subsystem(folder_), 0);
}

TEST_F(Session_Test, InMultiSessionModeTheDefaultIdStaysTheSessionContexts) {
  // The fixture has already started in single-session mode, and whether the two default sessions
  // share a record is settled at start. So the mode is changed between a stop and a new start.
  Stop_Session_Subsystem();
  Main_Data().single_session = false;
  ASSERT_EQ(Start_Session_Subsystem(folder_), 0);
  o_session* session = Default_Session();
  o_session_class* light = Session_Class_List()->default_session();
  EXPECT_EQ(Default_Session_Id(), session->session_id());
  EXPECT_NE(light->basic_session(), session->basic_session()) << "a record of its own";
  EXPECT_EQ(Get_Basic_Session(""), session->basic_session());
  EXPECT_EQ(Get_Session(""), session);
  EXPECT_EQ(session->basic_session()->create_count, 1);
}

TEST_F(Session_Test, ShutdownPutsTheDefaultsBack) {
  Stop_Session_Subsystem();
  EXPECT_EQ(Session_List(), nullptr);
  EXPECT_EQ(Get_Session(""), nullptr);
  EXPECT_EQ(Get_Session_Comp_Id(""), "") << "the default services answer again";
  // No session is left to ask, so this is the fallback driver and not one taken from a connection.
  EXPECT_EQ(Get_Session_Native_Driver(""), "MSSQL");
  EXPECT_EQ(Default_Session_Id(), "");
  ASSERT_EQ(Start_Session_Subsystem(folder_), 0);
}

TEST_F(Session_Test, EveryIdReachesTheDefaultSessionInSingleSessionMode) {
  o_session* session = Default_Session();
  // Taken before the clock moves from 08:00:00 to 08:10:00, so a lookup that stamped the session
  // would show as a difference of ten minutes.
  const long long stamp = session->last_access_millis();
  advance(600);
  // Empty, blank, the real id and two unknown ones: in this mode the id is not used to choose a
  // session, and an unknown one neither adds a session nor records an error.
  for (const std::string& id : std::vector<std::string>{"", "  ", Default_Session_Id(), "XX", "S123"}) {
    SCOPED_TRACE("id \"" + id + "\"");
    EXPECT_EQ(Get_Session(id), session);
    EXPECT_EQ(Session_Class_List()->get_session(id), Session_Class_List()->default_session());
  }
  EXPECT_EQ(session->last_access_millis(), stamp);
  EXPECT_EQ(Session_List()->count(), 1);
  EXPECT_EQ(Session_List()->get_session_error("S123"), 0);
}

TEST_F(Session_Test, MultiSessionLookupExpiryAndOneFallbackSession) {
  // Switched while the subsystem runs: lookups go by the current mode, so no restart is needed for
  // ids to matter.
  Main_Data().single_session = false;
  o_session_list& list = *Session_List();
  o_session* a = list.add_session_with_data("S_A", "", folder_, "002");
  EXPECT_EQ(Get_Session("S_A"), a);
  EXPECT_EQ(Get_Session_Comp_Id("S_A"), "002");

  // Unknown ids: one fallback session "XX" serves them all.
  o_session* fallback = Get_Session("S_UNKNOWN_1");
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->session_id(), "XX");
  EXPECT_EQ(fallback->site_account_id(), "XX");
  EXPECT_EQ(fallback->comp_id(), "001");
  EXPECT_EQ(fallback->path(), folder_);
  EXPECT_EQ(Get_Session("S_UNKNOWN_2"), fallback);
  EXPECT_EQ(Get_Session("XX"), fallback);
  // The default session, S_A and XX. The two unknown ids together added only one.
  EXPECT_EQ(list.count(), 3);
  EXPECT_EQ(Get_Session(""), Default_Session());

  // Idle 1499 seconds survives the lookup of another id; 1500 does not.
  advance(1499);
  // At 08:24:59 XX has been idle for 1499 seconds and stays. One second later the next lookup
  // finds it at 1500 and drops it, while S_A, stamped here, has been idle for just one second.
  Get_Session("S_A");  // stamps S_A again
  advance(1);
  EXPECT_EQ(Get_Session("S_A"), a);
  EXPECT_EQ(list.index_of_session("XX"), -1) << "1500 seconds idle";
  advance(1499);
  // Asks for XX so that S_A is not stamped by its own lookup. S_A was last used at 08:25:00 and it
  // is now 08:49:59. The next hour takes its idle time to 5099 seconds, well past the limit.
  Get_Session("XX");
  EXPECT_NE(list.index_of_session("S_A"), -1) << "1499 seconds idle";
  advance(3600);
  Get_Session("XX");
  EXPECT_EQ(list.index_of_session("S_A"), -1);
  EXPECT_EQ(list.get_item(0), Default_Session()) << "the default session never expires";
  // S_A has already expired, so there is nothing to delete and the answer is -1. XX was looked up
  // last and is still listed, which gives 0.
  EXPECT_EQ(list.delete_session("S_A"), -1);
  EXPECT_EQ(list.delete_session("XX"), 0);
  EXPECT_EQ(list.count(), 1);
}

TEST_F(Session_Test, SessionDataKeepsWhatIsGivenBlank) {
  o_session* session = Default_Session();
  session->Setuser_id("U1");
  O_Flds flds;
  flds.Add_Text_Fld("USER_ID", "");
  flds.Add_Text_Fld("ACCOUNT_ID", "A1");
  flds.Add_Text_Fld("COMP_ID", "003");
  flds.Add_Text_Fld("SITE_ID_PREFIX", " ");
  session->set_session_data(flds);
  EXPECT_EQ(session->user_id(), "U1");
  EXPECT_EQ(session->site_account_id(), "A1");
  EXPECT_EQ(session->comp_id(), "003");

  O_Flds out;
  // A field that should not survive: get_session_data empties the list before filling it, or the
  // count below would be 7.
  out.Add_Text_Fld("STALE", "x");
  session->get_session_data(out);
  ASSERT_EQ(out.count(), 6);
  const std::vector<std::string> names = {"PATH", "ACCOUNT_ID", "USER_ID", "COMP_ID", "SITE_ID_PREFIX",
                                          "CONSOLID_COMP_ID"};
  for (int i = 0; i < out.count(); ++i) EXPECT_EQ(out.Get(i)->Name(), names[i]);
  EXPECT_EQ(out.AsText("USER_ID"), "U1");
  EXPECT_EQ(out.AsText("PATH"), folder_);
}

TEST_F(Session_Test, ANewPathClosesAndClearsTheSessionsConnections) {
  o_session* session = Default_Session();
  session->sys_db_info()->assign_from_db_data(record_of("MYSQL", "H1", "D1"));
  O_DB_Info* listed = session->db_info_for(record_of("MYSQL", "H2", "D2"));
  session->Setpath(folder_);  // the same path: nothing happens
  EXPECT_EQ(session->sys_db_info()->Driver_Name(), "MYSQL");

  // Here the path arrives as a field and not through Setpath, and must have the same effect. The
  // missing final slash is added.
  O_Flds flds;
  flds.Add_Text_Fld("PATH", dir_.string() + "/other");
  session->set_session_data(flds);
  EXPECT_EQ(session->path(), dir_.string() + "/other/");
  EXPECT_EQ(session->sys_db_info()->Driver_Name(), "");
  // The listed object is emptied in place, not destroyed, so a pointer obtained before the path
  // change can still be read.
  EXPECT_EQ(listed->Server_Name(), "");

  // The light session has no connections to reset.
  o_session_class light("S_LIGHT");
  light.Setpath(dir_.string() + "/light");
  EXPECT_EQ(light.path(), dir_.string() + "/light/");
  EXPECT_EQ(light.load_security(), 0);
}

TEST_F(Session_Test, CompanyWriterReachesTheListedConnections) {
  o_session* session = Default_Session();
  O_DB_Info* listed = session->db_info_for(record_of("MYSQL", "H2", "D2"));
  EXPECT_EQ(listed->comp_id(), "001");
  EXPECT_EQ(listed->Getsession_id(), session->session_id());
  session->Setcomp_id("004");
  EXPECT_EQ(Get_Session_Comp_Id(""), "004");
  EXPECT_EQ(listed->comp_id(), "004");
}

TEST_F(Session_Test, ConnectionsASessionHandsOut) {
  const std::string id = Default_Session_Id();
  o_session* session = Default_Session();
  O_Session_Connections& connections = Session_Connections();
  session->sys_db_info()->assign_from_db_data(record_of("MYSQL$$MYSQL", "H1", "D1"));
  session->sys_db_info()->SetNative_Driver_Name("MYSQL");

  O_DB_Info* sys = connections.Get_Session_DB_Info(id, "00", "000", SYS_DB_TYPE);
  EXPECT_EQ(sys, session->sys_db_info());
  EXPECT_EQ(Get_Session_Native_Driver(id), "MYSQL") << "set by the system connection";
  EXPECT_EQ(connections.Get_Session_DB_Info(id, "00", "000", CONFIG_DB_TYPE), sys);
  EXPECT_EQ(connections.Get_Session_DB_Info(id, "00", "000", LOC_DB_TYPE), &Session_List()->loc_db_info());
  EXPECT_EQ(connections.Loc_DB_Is_Defined(), kLogicFalse);

  // Until company rows are read, module tables live in the system database:
  // one listed connection with the system connection's data, for every
  // module and company.
  O_DB_Info* data = connections.Get_Session_DB_Info(id, "DS", "001", DATA_DB_TYPE);
  ASSERT_NE(data, nullptr);
  EXPECT_NE(data, sys);
  EXPECT_EQ(data->Server_Name(), "H1");
  EXPECT_EQ(data->SQL_DB_Name(), "D1");
  EXPECT_EQ(connections.Get_Session_DB_Info(id, "GL", "002", HISTORY_DB_TYPE), data);

  // A record's connection is listed once, found by server and database.
  O_DB_Info* own = connections.Get_DB_Info_By_DB_Data(id, record_of("MYSQL", "H9", "D9"));
  EXPECT_EQ(connections.Get_DB_Info_By_DB_Data(id, record_of("MYSQL", "H9", "D9")), own);
  // The shared module connection and H9/D9. The system connection is held apart and not counted.
  EXPECT_EQ(session->db_info_count(), 2);

  // A forced connection answers every request.
  O_DB_Info forced;
  // The id differs from the one used in the requests, but in single-session mode both mean the
  // default session.
  Set_Session_Force_DB_Info("S_ANY", &forced);
  for (T_DB_TYPE type : {LOC_DB_TYPE, SYS_DB_TYPE, DATA_DB_TYPE})
    EXPECT_EQ(connections.Get_Session_DB_Info(id, "DS", "001", type), &forced);
  // Even a record that already has its own listed connection gets the forced one.
  EXPECT_EQ(connections.Get_DB_Info_By_DB_Data(id, record_of("MYSQL", "H9", "D9")), &forced);
  // The session keeps a bare pointer to a local object, so it must be cleared before the test
  // returns.
  Clear_Session_Force_DB_Info("");
  EXPECT_EQ(session->force_db_info(), nullptr);
}

TEST_F(Session_Test, ATransactionCoversTheSystemConnectionFirstThenTheListedOnesInOrder) {
  const std::string id = Default_Session_Id();
  o_session* session = Default_Session();
  // HB is listed before HA on purpose: the expected order is that of listing, which sorting by
  // server name would reverse.
  O_DB_Info* b = session->db_info_for(record_of("MYSQL", "HB", "DB"));
  O_DB_Info* a = session->db_info_for(record_of("MYSQL", "HA", "DA"));
  EXPECT_EQ(Get_Session_Trans_DB_Infos(id), (std::vector<O_DB_Info*>{session->sys_db_info(), b, a}));
  EXPECT_FALSE(Session_Trans_Is_Forced(id));

  O_DB_Info forced;
  Set_Session_Force_DB_Info(id, &forced);
  // The forced connection replaces the whole set, system connection included.
  EXPECT_EQ(Get_Session_Trans_DB_Infos("S_ANY"), std::vector<O_DB_Info*>{&forced});
  EXPECT_TRUE(Session_Trans_Is_Forced(id));
  Clear_Session_Force_DB_Info(id);

  Set_Session_Trans_Depth("", 2);
  EXPECT_EQ(Session_In_Transaction(id), 2);
  EXPECT_EQ(session->in_transaction(), 2);
  // Back to zero, so the session is not left in a transaction when TearDown stops it.
  Set_Session_Trans_Depth("", 0);
}

TEST_F(Session_Test, CopyFromSession) {
  // In single-session mode every id would lead to the default session; here the source and the
  // target have to be separate sessions.
  Main_Data().single_session = false;
  o_session* from = Session_List()->add_session_with_data("S_FROM", "A7", folder_, "005");
  from->sys_db_info()->assign_from_db_data(record_of("MYSQL", "H1", "D1"));
  from->db_info_for(record_of("MYSQL", "H2", "D2"));
  from->put_logic_param("F_DONE", kLogicTrue);
  from->Setin_transaction(1);
  auto entry = std::make_shared<O_Dict>();
  entry->SetId("D_ITEM");
  from->dict_list().add_comp_dict("005", entry);

  o_session* to = Session_List()->add_new_session("S_TO");
  // Set on the target before the copy, so that an overwrite by the source's own number would be
  // noticed.
  to->basic_session()->error_no = -1054;
  to->copy_from_session(*from);
  EXPECT_EQ(to->session_id(), "S_TO");
  EXPECT_EQ(to->comp_id(), "005");
  EXPECT_EQ(to->site_account_id(), "A7");
  EXPECT_EQ(to->basic_session()->error_no, -1054) << "the error number is not copied";
  EXPECT_EQ(to->sys_db_info()->Server_Name(), "H1");
  ASSERT_EQ(to->db_info_count(), 1);
  // The target gets a connection object of its own with the same data, bound to its own session
  // id, so closing or changing one session's connection does not touch the other's.
  EXPECT_NE(to->get_db_info_item(0), from->get_db_info_item(0));
  EXPECT_EQ(to->get_db_info_item(0)->Server_Name(), "H2");
  EXPECT_EQ(to->get_db_info_item(0)->Getsession_id(), "S_TO");
  EXPECT_EQ(to->get_logic_param("F_DONE"), kLogicTrue);
  EXPECT_EQ(to->in_transaction(), 1);
  O_Dict* copied = to->dict_list().get_comp_dict("005", "D_ITEM");
  ASSERT_NE(copied, nullptr);
  // The dictionary entry is duplicated too: a shared one would let a change in one session show in
  // the other.
  EXPECT_NE(copied, entry.get());
  Main_Data().single_session = true;
}

}  // namespace
}  // namespace vdo

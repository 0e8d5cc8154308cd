// The distributor screen's save (TB_DS_DISTR, offscreen) registering new
// distributors under the brand root of a generated national network (its
// tens of thousands of sons: about 24,000 at the default size; the 500,000
// network's root holds about 48,800, past the 46,655 orders a code block
// can write, so every new son there is refused with 20101) and under a
// sponsor without sons, beside a
// bare insert of the same rows (the distributor, its extra data, the fee
// invoice's header and row) in one transaction each, on the same engine:
// SQLite (a file) or MariaDB (the test server of the VDO_TEST_MYSQL_*
// variables).
//
// Output, per engine:
//   save engine=E n=N sponsor=root|leaf sons=S count=C screen_s= per_ms=
//   bare engine=E count=C bare_s= per_ms=
//   summary engine=E screen_over_bare= root_over_leaf=
// Goals: a registration within 5x the bare insert, the two sponsors within
// 1.5x of each other (the free order is answered over the index of the
// sponsor's sons, not by reading them).
//
// With DISTR_SAVE_TRACE set, the statements of one save under each sponsor
// (after a first save) are listed on stderr before the timed saves.
//
// Usage: distr_save_bench [--n 250000] [--count 1000] [--engine sqlite|mariadb|both] [--seed 1]
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_db.h"
#include "controls/base/control.h"
#include "data/dict_list.h"
#include "data/schema.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/ds_module.h"
#include "distribution/core/ds_schema.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/stock_vouchers.h"
#include "distribution/invoices/fee_invoice_voucher.h"
#include "distribution/invoices/inv_schema.h"
#include "distribution/network/bonus_network.h"
#include "distribution/screens/distr_screens.h"
#include "distribution/screens/distributors/distr_form.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/search_form.h"
#include "grids/columns/edit_columns.h"
#include "kit/message_recorder.h"
#include "data/db/faults.h"
#include "session/periods.h"
#include "session/stored_params.h"

namespace {

using namespace vdo;
using namespace vdo::bench;

class Save_Services : public Bench_Services {
 public:
  std::string comp = "01";
  std::unique_ptr<o_comp_dict_lists> lists = std::make_unique<o_comp_dict_lists>(kSession);
  std::string Get_Session_Comp_Id(const std::string&) override { return comp; }
  o_comp_dict_lists* Get_Session_Dict_Lists(const std::string&) override { return lists.get(); }
};

struct Save_Session {
  Save_Session(const std::string& engine, int n, unsigned long seed) {
    T_DB_Data record;
    if (engine == "sqlite") {
      record.Driver_Name = "SQLITE";
      record.Sql_DB_Name = (std::filesystem::temp_directory_path() /
                            ("vdo_distr_save_" + std::to_string(n) + "_" + std::to_string(seed) + ".db"))
                               .string();
    } else {
      const Connect_Params params = mariadb_params();
      record.Driver_Name = "MYSQL";
      record.Server_Name = params.host + ":" + std::to_string(params.port);
      record.Sql_DB_Name = params.database;
      record.User_Name = params.user;
      record.Password = params.password;
      services.driver = "MYSQL";
      // A company of its own per size and seed, apart from the other benches'.
      services.comp = std::to_string(2 + (static_cast<unsigned long>(n) * 41 + seed + 11) % 1290);
    }
    set_up_db(db, record);
    services.db = &db;
    Register_Test_Services(&services);
    Set_Default_Session_Id(kSession);
    Register_Distr_Schema();
    Register_Invoice_Schema();
    Register_Params_Schema();
  }
  Db_Connection* connection() {
    if (!db.Connected() && db.Open_DB() != 0) return nullptr;
    return db.connection();
  }
  bool run(const std::string& sql) {
    Db_Connection* c = connection();
    return c != nullptr && c->execute(Sql_Statement(sql));
  }
  long count(const std::string& table, const std::string& where = "") {
    Db_Connection* c = connection();
    Db_Result result;
    if (c == nullptr || !c->select(Sql_Statement("SELECT COUNT(*) FROM " + physical(table) +
                                                 (where.empty() ? "" : " WHERE " + where)),
                                   result) ||
        result.is_empty())
      return -1;
    return std::atol(result.value(0).text.c_str());
  }

  Save_Services services;
  O_DB_Info db;
};

// The network (unless there) with every son's order, as its code writes it.
bool prepare(Save_Session& session, const std::string& engine, int n, unsigned long seed) {
  if (Create_Or_Upgrade_Schema(kSession) != 0) std::fprintf(stderr, "schema: not every table was made\n");
  for (const char* table : {"DS_DISTR_EXTRA_TBL", "SA_INVOICES_ITEMS_TBL", "DS_INV_HEADER_TAX_TBL",
                            "DS_INV_DETAIL_ITEM_TAX_TBL"})
    session.run("DELETE FROM " + physical(table));
  session.run("DELETE FROM " + physical("DS_DISTR_TBL") + " WHERE DISTR_ID LIKE '9%'");
  session.run("DELETE FROM " + physical("AR_INV_TBL") + " WHERE DISTR_ID LIKE '9%'");
  if (session.count("DS_DISTR_TBL") == n) return true;
  Db_Connection* db = session.connection();
  if (db == nullptr) return false;
  for (const char* table : {"DS_DISTR_TBL", "AR_INV_TBL", "DS_DISTR_BONUS_DEDUCT_TBL"})
    db->execute(Sql_Statement("DELETE FROM " + physical(table)));
  bonus_network::T_Made made;
  std::string error;
  const double made_in = seconds([&] {
    if (!bonus_network::Write_Bonus_Network(*db, kSession, n, seed, &made, &error)) made.distributors = 0;
  });
  if (made.distributors != n) {
    std::fprintf(stderr, "%s n=%d: the network was not written: %s\n", engine.c_str(), n, error.c_str());
    return false;
  }
  // The generator writes each son's order as the last five digits of its
  // code.
  session.run("UPDATE " + physical("DS_DISTR_TBL") + " SET DISTR_ORDER = SUBSTR(ICODE, -5) + 0");
  std::fprintf(stderr, "made engine=%s n=%d in %.1f s (root sons %d)\n", engine.c_str(), n, made_in, made.root_sons);
  return true;
}

void set(TB_DS_DISTR& form, const char* name, const std::string& value) {
  if (auto* c = dynamic_cast<O_Control*>(form.Get_Control(name))) c->SetAsText(value);
}

// `count` registrations under the sponsor through the screen's save; the
// seconds, or -1 when one failed.
double screen_saves(TB_DS_DISTR& form, const std::string& sponsor, int count, int& next_id) {
  return seconds([&] {
    for (int i = 0; i < count; ++i) {
      set(form, "DISTR_ID", std::to_string(9000000 + ++next_id));
      set(form, "SPONSOR_ID", sponsor);
      set(form, "LONG_NAME", "Bench Distributor");
      if (form.do_Save_Form_Data() != 0) {
        std::fprintf(stderr, "save %d under %s failed: %d\n", i, sponsor.c_str(), form.Op_error());
        std::exit(1);
      }
      form.Do_Clear_Form(&form);
    }
  });
}

// The same rows written bare, one transaction per registration.
double bare_inserts(Save_Session& session, int count, int& next_id) {
  Db_Connection& db = *session.connection();
  const std::string distrs = "INSERT INTO " + physical("DS_DISTR_TBL") +
                             " (S_SERIAL, DISTR_ID, SPONSOR_ID, SERVICE_CENTER, DISTR_LEVEL, DISTR_ORDER, ICODE, ANAME,"
                             " LNAME, JOIN_DATE, YEAR_STATUS, DISTR_STATUS, REG_FEES, PAID_FEES, FEES_TYPE)"
                             " VALUES (:S, :D, 'B0499999', '01', 2, 1, :C, :N, :N, '2024-07-10', '99999N999999', 'N',"
                             " 50, 50, '0')";
  const std::string extra = "INSERT INTO " + physical("DS_DISTR_EXTRA_TBL") +
                            " (S_SERIAL, DISTR_ID, DISTR_EXTRA_STATUS, TAX_STATUS) VALUES (:S, :D, 'REG', '')";
  const std::string header = "INSERT INTO " + physical("AR_INV_TBL") +
                             " (S_SERIAL, FLAG_TYPE, DOC_ID, DISTR_ID, DISTR_REQUESTER, SL_LOC_ID, DOC_DATE, STORE_ID,"
                             " TOTAL_VAL, NET_VAL, INV_ADD_TAX, INV_NET_AFTER_TAX, VOU_SIGN)"
                             " VALUES (:S, 'CA', :I, :D, :D, '01', '2024-07-10', 'S1', 50, 50, 7, 57, 1)";
  const std::string line = "INSERT INTO " + physical("SA_INVOICES_ITEMS_TBL") +
                           " (S_SERIAL, DOC_TYPE, DOC_ID, ITEM_ID, QTY, ST_QTY, PACK_UNITS, PRICE, NET_VALUE,"
                           " NET_TOTAL) VALUES (:S, 'CA', :I, 'FEE', 1, 1, 1, 50, 50, 50)";
  return seconds([&] {
    for (int i = 0; i < count; ++i) {
      const std::string id = std::to_string(9000000 + ++next_id);
      db.begin();
      int k = 0;
      for (const std::string& sql : {distrs, extra, header, line}) {
        Sql_Statement s(sql);
        s.bind_text("S", "X" + id + std::to_string(k++));
        s.bind_text("D", id);
        if (sql.find(":C") != std::string::npos) s.bind_text("C", "00001B" + id);
        if (sql.find(":N") != std::string::npos) s.bind_text("N", "Bench Distributor");
        if (sql.find(":I") != std::string::npos) s.bind_text("I", "F" + id);
        if (!db.execute(s)) {
          std::fprintf(stderr, "bare insert failed: %s\n", db.last_error().message.c_str());
          std::exit(1);
        }
      }
      db.commit();
    }
  });
}

int measure(const std::string& engine, int n, int count, unsigned long seed) {
  Save_Session session(engine, n, seed);
  if (!prepare(session, engine, n, seed)) return 1;
  DS_Module_Start();
  Get_Session_Periods(kSession, "SA")->SetYear_Start("2024-01-01");
  Register_Edit_Columns();
  Register_Search_Forms();
  Register_Distr_Screens();
  Register_Stock_Classes();
  Register_Invoice_Services();
  Voucher_Fee_Invoice_Service fee;
  Register_Fee_Invoice_Service(&fee);
  Message_Recorder messages;
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TB_DS_DISTR", nullptr, kSession);
  auto* form = dynamic_cast<TB_DS_DISTR*>(made.get());
  if (form == nullptr) return 1;
  for (const auto& [name, value] : {std::pair<const char*, const char*>{"DEF_SL_LOC", "01"},
                                    {"DEF_ST", "S1"},
                                    {"DS_REG_FEES", "50"},
                                    {"DS_INV_TAX_PERCENT", "14"},
                                    {"DS_NEW_DISTR_FEES_ITEM", "FEE"}})
    form->Sa_Params()->Set_Param_Text(name, value);
  fee.Params = form->Sa_Params();
  session.services.error_no = 0;
  DS_Globals().Branch_Prefix = "9";
  form->SetOwner_Module_Id("SA");
  form->Start_Form(form);

  const std::string root = bonus_network::distr_id(0);
  const std::string leaf = bonus_network::distr_id(n - 1);
  int next_id = 0;
  const long root_sons = session.count("DS_DISTR_TBL", "SPONSOR_ID = '" + root + "'");
  if (std::getenv("DISTR_SAVE_TRACE") != nullptr) {
    // One save first, so that what the screen loads once is left out.
    screen_saves(*form, root, 1, next_id);
    for (const std::string& sponsor : {root, leaf}) {
      Db_Statement_Trace trace;
      screen_saves(*form, sponsor, 1, next_id);
      std::fprintf(stderr, "trace sponsor=%s statements=%zu\n", sponsor.c_str(), trace.statements().size());
      for (std::string sql : trace.statements()) {
        for (char& c : sql)
          if (c == '\n') c = ' ';
        std::fprintf(stderr, "  %s\n", sql.c_str());
      }
    }
  }
  const double under_root = screen_saves(*form, root, count, next_id);
  const double under_leaf = screen_saves(*form, leaf, count, next_id);
  const double bare = bare_inserts(session, count, next_id);
  std::printf("save engine=%s n=%d sponsor=root sons=%ld count=%d screen_s=%.3f per_ms=%.3f\n", engine.c_str(), n,
              root_sons, count, under_root, 1000 * under_root / count);
  std::printf("save engine=%s n=%d sponsor=leaf sons=0 count=%d screen_s=%.3f per_ms=%.3f\n", engine.c_str(), n,
              count, under_leaf, 1000 * under_leaf / count);
  std::printf("bare engine=%s count=%d bare_s=%.3f per_ms=%.3f\n", engine.c_str(), count, bare, 1000 * bare / count);
  std::printf("summary engine=%s screen_over_bare=%.2f root_over_leaf=%.2f\n", engine.c_str(),
              (under_root + under_leaf) / 2 / bare, under_root / under_leaf);
  made.reset();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int n = 250000;
  int count = 1000;
  unsigned long seed = 1;
  std::string engine = "both";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--n") n = std::atoi(argv[i + 1]);
    else if (arg == "--count") count = std::atoi(argv[i + 1]);
    else if (arg == "--engine") engine = argv[i + 1];
    else if (arg == "--seed") seed = std::strtoul(argv[i + 1], nullptr, 10);
  }
  int rc = 0;
  if (engine == "sqlite" || engine == "both") rc |= measure("sqlite", n, count, seed);
  if ((engine == "mariadb" || engine == "both") && !mariadb_params().host.empty()) rc |= measure("mariadb", n, count, seed);
  return rc;
}

// The change-sponsor screen's "Fill From Request" over 5,000 open requests
// of a generated network (ten sons a sponsor), on
// SQLite (a file) and on MariaDB (the test server of the VDO_TEST_MYSQL_*
// variables), offscreen, against the plain reading of the same rows.
//
// The screen's fill reads the requests with the distributor, his sponsor
// and the new sponsor joined in one statement and counts every
// distributor's down-line in a second one. The baseline is the obvious
// reading without a grid: the same columns in one hand-written statement
// through the query layer, then each down-line counted with
// `Count_Downline`, a statement a row. Best of 3 each; both must count the
// same down-lines.
//
// Output, per engine:
//   fill engine=E n=N requests=R rows=G screen_s= plain_s= ratio=
// (goal: the screen under 2 s; the ratio tells what the grid adds.)
//
// Usage: change_sponsor_fill_bench [--n 100000] [--requests 5000] [--engine sqlite|mariadb|both]
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_db.h"
#include "core/text.h"
#include "data/dict_list.h"
#include "data/query.h"
#include "data/schema.h"
#include "distribution/core/ds_module.h"
#include "distribution/core/ds_schema.h"
#include "distribution/core/ds_system.h"
#include "distribution/network/network_queries.h"
#include "distribution/screens/distr_screens.h"
#include "distribution/screens/network/change_sponsor_form.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/search_form.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "session/stored_params.h"

namespace {

using namespace vdo;
using namespace vdo::bench;

// The session, on a company of its own per size on the test server.
struct Fill_Session : Engine_Bench_Session {
  Fill_Session(const std::string& engine, int n)
      : Engine_Bench_Session(engine, "vdo_change_sponsor_fill_" + std::to_string(n),
                             std::to_string(2 + (static_cast<unsigned long>(n) * 43 + 13) % 1290)) {
    Register_Distr_Schema();
    Register_Params_Schema();
  }
};

std::string padded(long n, int width) {
  char out[32];
  std::snprintf(out, sizeof out, "%0*ld", width, n);
  return out;
}

// The network: distributors "000001".."n" (the distributor dictionary's
// six digits), ten sons a sponsor, each code its sponsor's with the centre
// and the son's order; and `requests` open requests, every seventh
// distributor asking to move under the one a third of the network further
// on.
bool prepare(Fill_Session& session, const std::string& engine, int n, int requests) {
  if (Create_Or_Upgrade_Schema(kSession) != 0) std::fprintf(stderr, "schema: not every table was made\n");
  Db_Connection* db = session.connection();
  if (db == nullptr) return false;
  for (const char* table : {"DS_DISTR_TBL", "DS_CHANGE_SPONSOR_REQUEST_TBL"})
    db->execute(Sql_Statement("DELETE FROM " + physical(table)));
  std::vector<std::string> codes(static_cast<std::size_t>(n) + 1);
  std::vector<int> levels(static_cast<std::size_t>(n) + 1);
  const std::vector<std::string> distr_columns = {"S_SERIAL", "DISTR_ID",    "SPONSOR_ID", "SERVICE_CENTER", "DISTR_LEVEL",
                                                  "DISTR_ORDER", "ICODE",    "ANAME",      "LNAME"};
  if (!db->begin()) return false;
  for (int start = 1; start <= n; start += 500) {
    const int rows = std::min(500, n - start + 1);
    Sql_Statement insert = multi_insert("DS_DISTR_TBL", distr_columns, rows);
    int p = 0;
    for (int i = start; i < start + rows; ++i) {
      const int sponsor = i == 1 ? 0 : (i - 2) / 10 + 1;
      const int order = i == 1 ? 1 : (i - 2) % 10 + 1;
      codes[i] = (i == 1 ? std::string() : codes[sponsor]) + "01" + padded(order, 3);
      levels[i] = i == 1 ? 1 : levels[sponsor] + 1;
      insert.bind_at(p++, text("D" + padded(i, 7)));
      insert.bind_at(p++, text(padded(i, 6)));
      insert.bind_at(p++, text(i == 1 ? std::string() : padded(sponsor, 6)));
      insert.bind_at(p++, text("01"));
      insert.bind_at(p++, text(std::to_string(levels[i])));
      insert.bind_at(p++, text(std::to_string(order)));
      insert.bind_at(p++, text(codes[i]));
      insert.bind_at(p++, text("Distributor " + padded(i, 6)));
      insert.bind_at(p++, text("Distributor " + padded(i, 6)));
    }
    if (!db->execute(insert)) {
      std::fprintf(stderr, "%s distributors: %s\n", engine.c_str(), db->last_error().message.c_str());
      db->rollback();
      return false;
    }
  }
  const std::vector<std::string> columns = {"S_SERIAL", "DS_CHANGE_SPONSOR_REQUEST", "DISTR_ID", "NEW_SPONSOR_ID",
                                            "STATUS", "VOID"};
  for (int start = 0; start < requests; start += 500) {
    const int rows = std::min(500, requests - start);
    Sql_Statement insert = multi_insert("DS_CHANGE_SPONSOR_REQUEST_TBL", columns, rows);
    int p = 0;
    for (int r = start; r < start + rows; ++r) {
      const long at = 1 + static_cast<long>(r) * 7 % n;
      insert.bind_at(p++, text("Q" + std::to_string(r)));
      insert.bind_at(p++, text(std::to_string(100000000 + r)));
      insert.bind_at(p++, text(padded(at, 6)));
      insert.bind_at(p++, text(padded(1 + (at + n / 3) % n, 6)));
      insert.bind_at(p++, text("10"));
      insert.bind_at(p++, text("0"));
    }
    if (!db->execute(insert)) {
      std::fprintf(stderr, "%s requests: %s\n", engine.c_str(), db->last_error().message.c_str());
      db->rollback();
      return false;
    }
  }
  return db->commit();
}

// The same rows read bare: one statement, then each down-line counted.
long plain_fill(long& downline) {
  O_Query query;
  query.SQL() = {"Select R.DISTR_ID, R.NEW_SPONSOR_ID, R.DS_CHANGE_SPONSOR_REQUEST,",
                 " D.ANAME, D.LNAME, D.DISTR_LEVEL, D.ICODE As D_ICODE, D.SPONSOR_ID, S.ANAME, S.LNAME, S.DISTR_LEVEL,",
                 " N.ANAME, N.LNAME, N.DISTR_LEVEL, N.ICODE",
                 "From &DS_CHANGE_SPONSOR_REQUEST_TBL R",
                 " Left Outer Join &DS_DISTR_TBL D On D.DISTR_ID = R.DISTR_ID",
                 " Left Outer Join &DS_DISTR_TBL S On S.DISTR_ID = D.SPONSOR_ID",
                 " Left Outer Join &DS_DISTR_TBL N On N.DISTR_ID = R.NEW_SPONSOR_ID",
                 "Where R.STATUS = :STATUS And R.VOID = :VOID"};
  query.Params().Set_Text("STATUS", "10");
  query.Params().Set_Text("VOID", "0");
  if (query.Open_Query(kSession) != 0) return -1;
  long rows = 0;
  downline = 0;
  for (; !query.Eof(); query.Next()) {
    ++rows;
    downline += Count_Downline(kSession, query.AsText("D_ICODE"));
  }
  return rows;
}

int measure(const std::string& engine, int n, int requests) {
  Fill_Session session(engine, n);
  if (!prepare(session, engine, n, requests)) return 1;
  DS_Module_Start();
  std::string error;
  if (Register_DS_SYSTEM(false, error) != 0) {
    std::fprintf(stderr, "dictionaries: %s\n", error.c_str());
    return 1;
  }
  Register_Edit_Columns();
  Register_Search_Forms();
  Register_Distr_Screens();
  Message_Recorder messages;
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TP_DS_CHANGE_SPONSOR", nullptr, kSession);
  auto* form = dynamic_cast<TP_DS_CHANGE_SPONSOR*>(made.get());
  if (form == nullptr || form->Load_Status() != 0) {
    std::fprintf(stderr, "the screen did not open\n");
    return 1;
  }
  form->SetOwner_Module_Id("SA");
  form->Start_Form(form);
  form->Set_Lang(LATIN);
  form->resize(1000, 560);
  form->show();
  QApplication::processEvents();
  double screen = 1e9, plain = 1e9;
  long plain_rows = 0;
  long plain_counted = 0;
  for (int round = 0; round < 3; ++round) {
    const double s = seconds([&] {
      form->Fill_BtnClick();
      QApplication::processEvents();
    });
    const double p = seconds([&] { plain_rows = plain_fill(plain_counted); });
    std::fprintf(stderr, "round %d screen %.3f s plain %.3f s\n", round, s, p);
    screen = std::min(screen, s);
    plain = std::min(plain, p);
  }
  int rows = 0;
  long counted = 0;
  for (int row = 1; row <= form->Grid()->Row_Count(); ++row)
    if (form->Grid()->Empty_Cell("DISTR_ID_COL", row) != kLogicTrue) {
      ++rows;
      counted += std::atol(form->Grid()->Get_astext("DISTR_COUNT_COL", row).c_str());
    }
  std::fprintf(stderr, "down-lines counted: screen %ld, bare %ld\n", counted, plain_counted);
  if (rows != requests || plain_rows != requests || counted != plain_counted || !messages.boxes.empty()) {
    std::fprintf(stderr, "filled %d rows, plain %ld, of %d requests\n", rows, plain_rows, requests);
    return 1;
  }
  std::printf("fill engine=%s n=%d requests=%d rows=%d screen_s=%.3f plain_s=%.3f ratio=%.2f\n", engine.c_str(), n,
              requests, rows, screen, plain, screen / plain);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int n = 100000;
  int requests = 5000;
  std::string engine = "both";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--n") n = std::atoi(argv[i + 1]);
    else if (arg == "--requests") requests = std::atoi(argv[i + 1]);
    else if (arg == "--engine") engine = argv[i + 1];
  }
  int rc = 0;
  if (engine == "sqlite" || engine == "both") rc |= measure("sqlite", n, requests);
  if ((engine == "mariadb" || engine == "both") && !mariadb_params().host.empty()) rc |= measure("mariadb", n, requests);
  return rc;
}

// The refresh of the delivered quantities and an item's undelivered
// quantities over a generated year: SQLite (a file) and MariaDB (the test
// server of the VDO_TEST_MYSQL_* variables), in one run, at two sizes.
//
// A generator writes N invoices of 2024 (CA and CR, one in ten a return
// RC or RD of an earlier invoice), 1 to 5 lines each (gift types 0, null
// and 3) over 300 items (item IT0000 on every tenth invoice: the busy
// item), an issue voucher per sold invoice issuing part of each line, and a
// receipt voucher per return; one prepared multi-row insert, 500 rows a
// statement.
//
// It measures:
//   refresh   DLV_QTY of every sold invoice through Update_Invs_Dlv_Qty in
//             lists of 500, against the obvious per-row SQL (for each line,
//             select its issued and returned quantities, then update the
//             line by key), read back and compared; each inside one
//             transaction, as the saves run them;
//   single    one invoice of 20 lines refreshed (Update_Inv_Ret_Qty and
//             Update_Inv_Dlv_Qty) against a bare update of its 20 lines by
//             key, best of 20;
//   item      Calc_Item_Undelivered_Qtys of the busy item over the year
//             against a per-invoice Calc_Inv_Item_Qtys over the same list.
// With --per-row-sample N the per-row refresh does the first N invoices'
// lines and its time is scaled to all of them (the output says so).
//
// Usage: inv_item_qtys_bench [--invoices 50000,100000] [--engine sqlite|mariadb|both] [--per-row-sample N]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench_db.h"
#include "seed_rows.h"
#include "core/decimal.h"
#include "core/number.h"
#include "data/query.h"
#include "data/schema.h"
#include "distribution/core/ds_schema.h"
#include "distribution/core/inv_item_qtys.h"
#include "distribution/invoices/inv_schema.h"
#include "session/periods.h"

namespace {

using namespace vdo;
using namespace vdo::bench;

constexpr int kItems = 300;
const char* const kTables[] = {"AR_INV_TBL", "SA_INVOICES_ITEMS_TBL", "ST_TRANS_HEADERS_TBL", "ST_TRANS_DETAILS_TBL"};

bool is_return(long i) { return i > 10 && hash2(i, 1) % 10 == 0; }
std::string type_of(long i) {
  const bool credit = hash2(i, 2) % 2 == 0;
  return is_return(i) ? (credit ? "RD" : "RC") : (credit ? "CR" : "CA");
}
// A return's original invoice: the nearest earlier sold one of its kind.
long original_of(long i) {
  const std::string want = type_of(i) == "RC" ? "CA" : "CR";
  for (long j = i - 1; j >= 0; --j)
    if (type_of(j) == want) return j;
  return 0;
}
int lines_of(long i) { return i == 5 ? 20 : 1 + static_cast<int>(hash2(i, 3) % 5); }
std::string item_of(long i, int k) { return "IT" + pad(k == 0 && i % 10 == 0 ? 0 : 1 + hash2(i, 10 + k) % (kItems - 1), 4); }
const char* gift_of(long i, int k) {
  const std::uint32_t r = hash2(i, 30 + k) % 20;
  return r == 0 ? nullptr : r == 1 ? "3" : "0";
}

Param_Value null_value() { return Param_Value{Param_Value::Type::null, ""}; }

bool generate(Db_Connection& db, long invoices) {
  Inserter heads(db, "AR_INV_TBL", {"S_SERIAL", "FLAG_TYPE", "DOC_ID", "DOC_DATE", "VOID", "ORG_INV_ID"});
  Inserter lines(db, "SA_INVOICES_ITEMS_TBL",
                 {"S_SERIAL", "DOC_TYPE", "DOC_ID", "ITEM_ID", "QTY", "ST_QTY", "PACK_UNITS", "NET_VALUE", "GIFT_TYPE"});
  Inserter vouchers(db, "ST_TRANS_HEADERS_TBL", {"S_SERIAL", "TRANS_TYPE", "VOU_ID", "TRNSF_TYPE", "ORG_VOU"});
  Inserter stock(db, "ST_TRANS_DETAILS_TBL", {"S_SERIAL", "TRANS_TYPE", "VOU_ID", "ITEM_ID", "QTY", "RATIO"});
  if (!db.begin()) return false;
  long serial = 0;
  for (long i = 0; i < invoices; ++i) {
    const std::string type = type_of(i), id = pad(i, 9);
    const int day = static_cast<int>(hash2(i, 4) % 336);
    const std::string date = "2024-" + pad(1 + day / 28, 2) + "-" + pad(1 + day % 28, 2);
    bool ok = heads.add({text("H" + id), text(type), text(id), text(date), text("0"),
                         is_return(i) ? text(pad(original_of(i), 9)) : null_value()});
    const bool issued = !is_return(i) && hash2(i, 5) % 10 != 0;
    const std::string vou = "V" + id;
    if (issued || is_return(i))
      ok = ok && vouchers.add({text("T" + id), text(issued ? "SL_IS_SLO_O" : "SL_RC_SLI_I"), text(vou), text(type),
                               text(id)});
    for (int k = 0; k < lines_of(i); ++k) {
      const long qty = 1 + hash2(i, 50 + k) % 9;
      const long out = issued ? qty - hash2(i, 70 + k) % 2 : is_return(i) ? qty : 0;
      const char* gift = gift_of(i, k);
      ok = ok && lines.add({text("L" + std::to_string(serial)), text(type), text(id), text(item_of(i, k)),
                            text(std::to_string(qty)), text(std::to_string(out)), text("1"),
                            text(std::to_string(5 + k)), gift != nullptr ? text(gift) : null_value()});
      if (out > 0)
        ok = ok && stock.add({text("S" + std::to_string(serial)), text(issued ? "SL_IS_SLO_O" : "SL_RC_SLI_I"),
                              text(vou), text(item_of(i, k)), text(std::to_string(out)),
                              gift != nullptr ? text(gift) : null_value()});
      ++serial;
    }
    if (!ok) return false;
    if (i % 50000 == 49999 && !(db.commit() && db.begin())) return false;
  }
  return heads.flush() && lines.flush() && vouchers.flush() && stock.flush() && db.commit();
}

// The sold invoices of a type, by number.
std::vector<std::string> sold_ids(long invoices, const std::string& type) {
  std::vector<std::string> ids;
  for (long i = 0; i < invoices; ++i)
    if (type_of(i) == type) ids.push_back(pad(i, 9));
  return ids;
}

// Every line's DLV_QTY, keyed by serial.
std::map<std::string, std::string> delivered(Db_Connection& db) {
  std::map<std::string, std::string> out;
  Db_Result r;
  if (!db.select(Sql_Statement("SELECT S_SERIAL, DLV_QTY FROM " + physical("SA_INVOICES_ITEMS_TBL") +
                               " WHERE DOC_TYPE IN ('CA', 'CR')"),
                 r))
    return out;
  for (r.first(); !r.eof(); r.next()) out[r.value(0).text] = r.value(1).is_null ? "" : r.value(1).text;
  return out;
}

// The obvious way: per line, its issued and returned quantities, then an
// update of the line by key; `sample` invoices (all for 0).
double per_row_refresh(const std::vector<std::pair<std::string, std::string>>& invoices, long sample, long& done) {
  done = 0;
  return seconds([&] {
    for (const auto& [type, id] : invoices) {
      if (sample > 0 && done >= sample) break;
      ++done;
      O_Query lines;
      lines.SQL() = {"Select S_SERIAL, ITEM_ID, GIFT_TYPE From &SA_Invoices_Items_Tbl",
                     "Where DOC_TYPE = :DOC_TYPE And DOC_ID = :DOC_ID"};
      lines.Params().Set_Text("DOC_TYPE", type);
      lines.Params().Set_Text("DOC_ID", id);
      if (lines.Open_Query(kSession) != 0) return;
      for (; !lines.Eof(); lines.Next()) {
        std::string gift = lines.AsText("GIFT_TYPE");
        if (gift.empty()) gift = "0";
        const int g = std::atoi(gift.c_str());
        const Decimal issued = Get_Item_Issued_Qty(kSession, type, id, lines.AsText("ITEM_ID"), g);
        O_Query back;
        back.SQL() = {"Select SUM(D.QTY) As QTY From &ST_Trans_Details_Tbl D, &ST_Trans_Headers_Tbl H,",
                      "&AR_Inv_Tbl R Where H.VOU_ID = D.VOU_ID And H.TRANS_TYPE = D.TRANS_TYPE",
                      "And H.TRANS_TYPE = :RECEIPT And R.FLAG_TYPE = H.TRNSF_TYPE And R.DOC_ID = H.ORG_VOU",
                      "And R.ORG_INV_ID = :DOC_ID And R.FLAG_TYPE = :RET_TYPE And D.ITEM_ID = :ITEM_ID",
                      "And COALESCE(D.RATIO, 0) = (:GIFT + 0)"};
        back.Params().Set_Text("RECEIPT", "SL_RC_SLI_I");
        back.Params().Set_Text("DOC_ID", id);
        back.Params().Set_Text("RET_TYPE", type == "CA" ? "RC" : "RD");
        back.Params().Set_Text("ITEM_ID", lines.AsText("ITEM_ID"));
        back.Params().Set_Text("GIFT", std::to_string(g));
        Decimal returned;
        if (back.Open_Query(kSession) == 0 && !back.Eof()) Num2Dec(back.AsNum("QTY"), returned);
        Decimal dlv;
        Dec_Sub(issued, returned, dlv);
        O_Query update;
        update.SQL() = {"Update &SA_Invoices_Items_Tbl Set DLV_QTY = :DLV Where S_SERIAL = :S_SERIAL"};
        update.Params().Set_Text("DLV", Dec2Text(dlv));
        update.Params().Set_Text("S_SERIAL", lines.Stored_Text("S_SERIAL"));
        update.Exec_Query(kSession);
      }
    }
  });
}

int run_size(const std::string& engine, O_DB_Info& db, long invoices, long sample) {
  Db_Connection& c = *db.connection();
  if (count_rows(c, "AR_INV_TBL") != invoices) {
    for (const char* t : kTables) c.execute(Sql_Statement("DELETE FROM " + physical(t)));
    const double took = seconds([&] {
      if (!generate(c, invoices)) std::exit(1);
    });
    std::fprintf(stderr, "%s: %ld invoices written in %.1f s\n", engine.c_str(), invoices, took);
    if (engine == "sqlite") c.execute(Sql_Statement("ANALYZE"));
    else
      for (const char* t : kTables) c.execute(Sql_Statement("ANALYZE TABLE " + physical(t)));
  }
  // Refresh: lists of 500 against the per-row way.
  std::vector<std::pair<std::string, std::string>> all;
  double ours = 0;
  for (const char* type : {"CA", "CR"}) {
    const std::vector<std::string> ids = sold_ids(invoices, type);
    for (const std::string& id : ids) all.emplace_back(type, id);
    // Inside a transaction, as the saves that refresh run.
    ours += seconds([&] {
      c.begin();
      for (std::size_t at = 0; at < ids.size(); at += 500) {
        const TStringList list(ids.begin() + static_cast<long>(at),
                               ids.begin() + static_cast<long>(std::min(ids.size(), at + 500)));
        if (Update_Invs_Dlv_Qty(kSession, type, list) != 0) std::exit(1);
      }
      c.commit();
    });
  }
  const std::map<std::string, std::string> after_ours = delivered(c);
  c.execute(Sql_Statement("UPDATE " + physical("SA_INVOICES_ITEMS_TBL") + " SET DLV_QTY = NULL"));
  long done = 0;
  c.begin();
  double per_row = per_row_refresh(all, sample, done);
  c.commit();
  const bool sampled = done < static_cast<long>(all.size());
  if (sampled && done > 0) per_row *= static_cast<double>(all.size()) / done;
  bool same = true;
  if (!sampled) {
    const std::map<std::string, std::string> after_rows = delivered(c);
    for (const auto& [serial, value] : after_ours) {
      const auto it = after_rows.find(serial);
      if (it == after_rows.end() || Text2Num(it->second) != Text2Num(value)) same = false;
    }
  }
  std::printf("%s %ld invoices: refresh in lists of 500 %.3f s (%.2f us/invoice), per row %.3f s%s; "
              "per row / ours %.1f; same columns %s\n",
              engine.c_str(), invoices, ours, ours * 1e6 / all.size(), per_row,
              sampled ? (" (scaled from " + std::to_string(done) + " invoices)").c_str() : "", per_row / ours,
              sampled ? "not compared (sampled)" : same ? "yes" : "no");

  // One invoice of 20 lines (invoice 5) against a bare update of its lines.
  const std::string id5 = pad(5, 9), type5 = type_of(5);
  double single = 1e9, bare = 1e9;
  for (int run = 0; run < 20; ++run) {
    single = std::min(single, seconds([&] {
                        Update_Inv_Ret_Qty(kSession, type5, id5);
                        Update_Inv_Dlv_Qty(kSession, type5, id5);
                      }));
    bare = std::min(bare, seconds([&] {
                      O_Query q;
                      q.SQL() = {"Update &SA_Invoices_Items_Tbl Set DLV_QTY = DLV_QTY",
                                 "Where DOC_TYPE = :DOC_TYPE And DOC_ID = :DOC_ID"};
                      q.Params().Set_Text("DOC_TYPE", type5);
                      q.Params().Set_Text("DOC_ID", id5);
                      q.Exec_Query(kSession);
                    }));
  }
  std::printf("%s %ld invoices: one invoice of 20 lines refreshed %.3f ms, bare update of its lines %.3f ms, "
              "ratio %.2f\n",
              engine.c_str(), invoices, single * 1e3, bare * 1e3, single / bare);

  // The busy item's undelivered quantities.
  T_Sa_Sales_Qty_Rec set, calls;
  const double item = seconds([&] {
    Calc_Item_Undelivered_Qtys(kSession, "IT0000", "2024-01-01", "2024-12-31", "", set);
  });
  const double per_invoice = seconds([&] {
    O_Query list;
    list.SQL() = {"Select B.FLAG_TYPE, B.DOC_ID From &SA_Invoices_Items_Tbl A, &AR_Inv_Tbl B",
                  "Where B.FLAG_TYPE = A.DOC_TYPE And B.DOC_ID = A.DOC_ID And (B.VOID < :VOID Or B.VOID Is Null)",
                  "And A.ITEM_ID = :ITEM_ID And (B.FLAG_TYPE = :CA Or B.FLAG_TYPE = :CR)",
                  "Group By B.FLAG_TYPE, B.DOC_ID",
                  "Having Sum(A.PACK_UNITS*A.ST_QTY) <> Sum(A.PACK_UNITS*A.QTY)", "Order By B.FLAG_TYPE, B.DOC_ID"};
    list.Params().Set_Text("VOID", "1");
    list.Params().Set_Text("ITEM_ID", "IT0000");
    list.Params().Set_Text("CA", "CA");
    list.Params().Set_Text("CR", "CR");
    if (list.Open_Query(kSession) != 0) return;
    for (; !list.Eof(); list.Next())
      Calc_Inv_Item_Qtys(kSession, list.AsText("FLAG_TYPE"), list.Stored_Text("DOC_ID"), "IT0000", "", 200, calls);
  });
  std::printf("%s %ld invoices: undelivered quantities of the busy item %.3f s, per-invoice calls %.3f s, "
              "ratio %.1f; same record %s\n",
              engine.c_str(), invoices, item, per_invoice, per_invoice / item,
              std::memcmp(&set, &calls, sizeof set) == 0 ? "yes" : "no");
  std::fflush(stdout);
  return 0;
}

int run_engine(const std::string& engine, const std::vector<long>& sizes, long sample) {
  const std::string file = (std::filesystem::temp_directory_path() / "vdo_inv_item_qtys_bench.db").string();
  Bench_Session session(file);
  O_DB_Info mariadb;
  if (engine == "mariadb") {
    const Connect_Params p = mariadb_params();
    if (p.host.empty()) {
      std::fprintf(stderr, "mariadb: VDO_TEST_MYSQL_HOST is not set; skipped\n");
      return 0;
    }
    use_mariadb(session, mariadb, p);
  }
  O_DB_Info& db = *session.services.db;
  if (db.Open_DB() != 0 || db.connection() == nullptr) return 1;
  std::vector<Table_Schema> wanted;
  for (const Table_Schema& s : Table_Schemas())
    for (const char* name : kTables)
      if (s.table == name) wanted.push_back(s);
  for (const Physical_Table_Schema& t : Group_Table_Schemas(kSession, wanted))
    if (Apply_Table_Schema(*db.connection(), t.name, t.columns, t.key, nullptr, t.unique_key, t.indexes) != 0)
      return 1;
  db.Close_DB();
  if (db.Open_DB() != 0 || db.connection() == nullptr) return 1;
  for (const long size : sizes)
    if (run_size(engine, db, size, sample) != 0) return 1;
  for (const char* t : kTables) db.connection()->execute(Sql_Statement("DROP TABLE IF EXISTS " + physical(t)));
  db.Close_DB();
  if (engine == "sqlite") std::filesystem::remove(file);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long> sizes = {50000, 100000};
  std::string engine = "both";
  long sample = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--invoices") == 0) {
      sizes.clear();
      for (const char* p = argv[i + 1]; *p != 0;) {
        char* end = nullptr;
        sizes.push_back(std::strtol(p, &end, 10));
        p = *end == ',' ? end + 1 : end;
      }
    } else if (std::strcmp(argv[i], "--engine") == 0) {
      engine = argv[i + 1];
    } else if (std::strcmp(argv[i], "--per-row-sample") == 0) {
      sample = std::atol(argv[i + 1]);
    }
  }
  Stderr_Log log;
  Register_Err_Log_Writer(&log);
  Register_Distr_Schema();
  Register_Invoice_Schema();
  int rc = 0;
  if (engine == "sqlite" || engine == "both") rc |= run_engine("sqlite", sizes, sample);
  if (engine == "mariadb" || engine == "both") rc |= run_engine("mariadb", sizes, sample);
  return rc;
}

// The sponsor-tree reads (see sponsor_tree.h).
#include "distribution/network/sponsor_tree.h"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <utility>

#include "core/codec.h"
#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "data/db/result.h"
#include "data/index_hint.h"
#include "data/query.h"

namespace vdo {

namespace {

constexpr const char* kTree_Columns =
    "Select A.DISTR_ID, A.SPONSOR_ID, A.ICODE, A.DISTR_LEVEL, A.DISTR_ORDER, A.SERVICE_CENTER, A.ANAME, A.LNAME";

T_Tree_Distr tree_row(const O_Query& q) {
  T_Tree_Distr d;
  d.id = Trim_Text(q.Stored_Text("DISTR_ID"));
  d.sponsor_id = Trim_Text(q.Stored_Text("SPONSOR_ID"));
  d.icode = Trim_Text(q.Stored_Text("ICODE"));
  d.service_center = Trim_Text(q.Stored_Text("SERVICE_CENTER"));
  d.aname = q.Stored_Text("ANAME");
  d.lname = q.Stored_Text("LNAME");
  d.level = static_cast<long long>(q.AsNum("DISTR_LEVEL"));
  d.order = static_cast<long long>(q.AsNum("DISTR_ORDER"));
  return d;
}

void count(long long* rows_read, long long n) {
  if (rows_read != nullptr) *rows_read += n;
}

// A sponsor's direct sons as the engine hands them out: the shown columns
// only (the sponsor is the opened node), found by position once and read
// where the engine holds them, not copied into a kept result.
class Tree_Sons_Sink : public Db_Row_Sink {
 public:
  // Where a son stands among his brothers: stored level, then order (an
  // empty one first, as the engines order nulls), then id.
  struct Place {
    bool level_set = false;
    long double level = 0;
    bool order_set = false;
    long double order = 0;
  };

  Tree_Sons_Sink(const std::string& sponsor_id, std::vector<T_Tree_Distr>& sons)
      : f_sponsor_id(sponsor_id), f_sons(sons) {}

  void start(std::vector<Column_Info> columns) override {
    // A run that starts over forgets the rows it had.
    f_sons.clear();
    f_places.clear();
    f_at.fill(-1);
    for (std::size_t i = 0; i < columns.size(); ++i)
      for (std::size_t c = 0; c < kColumns.size(); ++c)
        if (Same_Upper_Text(columns[i].name, kColumns[c])) f_at[c] = static_cast<int>(i);
    f_complete = true;
    for (const int at : f_at) f_complete = f_complete && at >= 0;
  }

  bool reads_fields() const override { return true; }
  void fields(Db_Row_Fields& row) override {
    if (!f_complete) return;
    Place& place = f_places.emplace_back();
    place.level_set = !row.is_null(f_at[2]);
    place.level = number(row, f_at[2]);
    place.order_set = !row.is_null(f_at[3]);
    place.order = number(row, f_at[3]);
    T_Tree_Distr& son = f_sons.emplace_back();
    son.id = Trim_Text(row.text(f_at[0]));
    son.sponsor_id = f_sponsor_id;
    son.icode = Trim_Text(row.text(f_at[1]));
    son.level = static_cast<long long>(place.level);
    son.order = static_cast<long long>(place.order);
    son.aname = row.text(f_at[4]);
    son.lname = row.text(f_at[5]);
    son.has_sons = number(row, f_at[6]) != 0;
  }
  void row(Row& values) override {
    Db_Value_Fields held(values);
    fields(held);
  }

  // Every column the rows need was in the result.
  bool complete() const { return f_complete; }
  const std::vector<Place>& places() const { return f_places; }

 private:
  // A number column's value: the engine's whole number where it holds one,
  // else its text read as a number (an empty one as 0).
  static long double number(Db_Row_Fields& row, int column) {
    if (long long whole = 0; row.whole(column, whole)) return static_cast<long double>(whole);
    return Text2Num(row.text(column));
  }

  static constexpr std::array<const char*, 7> kColumns = {"DISTR_ID",    "ICODE", "DISTR_LEVEL", "DISTR_ORDER",
                                                          "ANAME",       "LNAME", "HAS_SONS"};
  const std::string& f_sponsor_id;
  std::vector<T_Tree_Distr>& f_sons;
  std::vector<Place> f_places;
  std::array<int, 7> f_at{};
  bool f_complete = false;
};

// Puts the sons in their shown order: stored level, order, then id (the
// columns' byte order, as both engines compare them).
void order_sons(std::vector<T_Tree_Distr>& sons, const std::vector<Tree_Sons_Sink::Place>& places) {
  std::vector<std::size_t> at(sons.size());
  for (std::size_t i = 0; i < at.size(); ++i) at[i] = i;
  std::sort(at.begin(), at.end(), [&](std::size_t a, std::size_t b) {
    const Tree_Sons_Sink::Place& x = places[a];
    const Tree_Sons_Sink::Place& y = places[b];
    if (x.level_set != y.level_set) return !x.level_set;
    if (x.level != y.level) return x.level < y.level;
    if (x.order_set != y.order_set) return !x.order_set;
    if (x.order != y.order) return x.order < y.order;
    return sons[a].id < sons[b].id;
  });
  // Each son moved once, along the permutation's cycles, in place: no
  // second list of thousands of sons to allocate and free.
  for (std::size_t start = 0; start < at.size(); ++start) {
    if (at[start] == start) continue;
    T_Tree_Distr held = std::move(sons[start]);
    std::size_t to = start;
    for (std::size_t from = at[to]; from != start; from = at[to]) {
      sons[to] = std::move(sons[from]);
      at[to] = to;
      to = from;
    }
    sons[to] = std::move(held);
    at[to] = to;
  }
}

}  // namespace

int Read_Tree_Distr(const std::string& session_id, const std::string& distr_id, T_Tree_Distr& distr,
                    long long* rows_read) {
  distr = T_Tree_Distr{};
  if (Trim_Text(distr_id).empty()) return kErr_Code_Not_In_Master;
  O_Query query;
  query.SQL() = {kTree_Columns, "From &DS_DISTR_TBL A", "Where A.DISTR_ID = :DISTR_ID"};
  query.Params().Set_Text("DISTR_ID", distr_id);
  if (const int rc = query.Open_Query(session_id); rc != 0) return rc;
  if (query.Eof()) return kErr_Code_Not_In_Master;
  distr = tree_row(query);
  count(rows_read, 1);
  return 0;
}

int Read_Tree_Sons(const std::string& session_id, const std::string& sponsor_id, std::vector<T_Tree_Distr>& sons,
                   long long* rows_read) {
  sons.clear();
  // Put in order here rather than by the engine, whose sort of every shown
  // column costs more than the read itself for a sponsor with thousands of
  // sons.
  O_Query query;
  query.SQL() = {"Select A.DISTR_ID, A.ICODE, A.DISTR_LEVEL, A.DISTR_ORDER, A.ANAME, A.LNAME,",
                 " Case When Exists (Select 1 From &DS_DISTR_TBL B Where B.SPONSOR_ID = A.DISTR_ID) Then 1 Else 0"
                 " End HAS_SONS",
                 // A sponsor with a tenth of the network's sons is still
                 // read through the index: MariaDB's estimate would scan
                 // every row.
                 "From &DS_DISTR_TBL A " + Force_Index_Hint(session_id, "DS_DISTR_TBL", {{"SPONSOR_ID"}, false}),
                 "Where A.SPONSOR_ID = :SPONSOR_ID"};
  query.Params().Set_Text("SPONSOR_ID", sponsor_id);
  Tree_Sons_Sink sink(sponsor_id, sons);
  int rc = query.Open_Query_Rows(session_id, sink);
  if (rc == 0 && !sink.complete()) rc = kErr_Sql_Exec;
  if (rc != 0) {
    sons.clear();
    return rc;
  }
  order_sons(sons, sink.places());
  count(rows_read, static_cast<long long>(sons.size()));
  return 0;
}

std::string Tree_Node_AText(const T_Tree_Distr& d) {
  // The captions converted once, not for every node.
  static const std::string level = Utf8_To_Cp1256(" - مستوى :<");
  static const std::string order = Utf8_To_Cp1256(" - الترتيب :<");
  static const std::string icode = Utf8_To_Cp1256(" - الرقم الداخلي :<");
  return d.id + " - " + d.aname + level + std::to_string(d.level) + ">" + order + std::to_string(d.order) + ">" +
         icode + d.icode + ">";
}

std::string Tree_Node_LText(const T_Tree_Distr& d) {
  return d.id + " -  :" + d.lname + " - Level :<" + std::to_string(d.level) + "> - Order :<" +
         std::to_string(d.order) + "> - ICode :<" + d.icode + ">";
}

}  // namespace vdo

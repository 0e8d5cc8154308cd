// The sponsor-tree reads (see sponsor_tree.h).
#include "distribution/network/sponsor_tree.h"

#include <unordered_set>

#include "core/codec.h"
#include "core/status.h"
#include "core/text.h"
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
  // The sons with a mark for those that are sponsors themselves: one probe
  // of the SPONSOR_ID index per son, in the same read.
  O_Query query;
  query.SQL() = {kTree_Columns + std::string(", Case When Exists (Select 1 From &DS_DISTR_TBL B Where B.SPONSOR_ID = "
                                              "A.DISTR_ID) Then 1 Else 0 End HAS_SONS"),
                 "From &DS_DISTR_TBL A", "Where A.SPONSOR_ID = :SPONSOR_ID",
                 "Order By A.DISTR_LEVEL, A.DISTR_ORDER, A.DISTR_ID"};
  query.Params().Set_Text("SPONSOR_ID", sponsor_id);
  if (const int rc = query.Open_Query(session_id); rc != 0) return rc;
  for (; !query.Eof(); query.Next()) {
    sons.push_back(tree_row(query));
    sons.back().has_sons = query.AsNum("HAS_SONS") != 0;
  }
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

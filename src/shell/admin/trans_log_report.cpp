// The transaction-log reports' filters and queries (see trans_log_report.h).
#include "shell/admin/trans_log_report.h"

#include "core/sql_text.h"
#include "core/text.h"

namespace vdo {

// Turns a report request's values into SQL fragments and supplies the query lines that paste them.
// The two Set functions write the fragments back into the request under the names the queries cite
// after "~", so they have to run before the query does; names after ":" are bound as values
// instead.
const T_Log_Include_Box kLog_Include_Boxes[8] = {
    {"INCLUDE_ADD", "10"},     {"INCLUDE_MODIFY", "11"}, {"INCLUDE_DELETE", "15"},
    {"INCLUDE_PRINT", "18"},   {"INCLUDE_PROCESS", "16"}, {"INCLUDE_LOGIN", "01"},
    {"INCLUDE_LOGOUT", "05"},  {"INCLUDE_ILLEGAL_LOGIN", "02"},
};

namespace {

// A box is ticked unless the request says "0".
bool ticked(const O_Flds& request, const char* box) {
  // Only "0" unticks a box; an empty or unexpected text leaves it ticked.
  return request.Fld_Is_Exist(box) == nullptr || Trim_Text(request.AsText(box)) != "0";
}

}  // namespace

void Set_Trans_Log_Filters(O_Flds& request, const std::string& owner_module) {
  // True for every row, with or without a dictionary id. It changes no result; each later piece
  // brings its own leading And.
  std::string op_filter = " AND ((A.DICT_ID IS NULL) OR (A.DICT_ID is NOT NULL))";
  const std::string dict = Trim_Text(request.AsText("DICT"));
  if (!dict.empty()) op_filter += " And A.DICT_ID = " + Sql_Literal(dict);
  if (!ticked(request, "ALL_MODULES")) op_filter += " And A.MODULE_ID = " + Sql_Literal(owner_module);
  // Boxes exclude rather than include: with INCLUDE_ADD and INCLUDE_PRINT at "0", types "10" and
  // "18" are ruled out, while a type that has no box stays listed.
  for (const T_Log_Include_Box& box : kLog_Include_Boxes)
    if (!ticked(request, box.box)) op_filter += " And A.OP_TYPE <> " + Sql_Literal(box.op_type);
  std::string value_filter;
  // The value ends count only with a dictionary chosen. Either end may be missing, which leaves
  // that side open.
  if (!dict.empty()) {
    const std::string from = Trim_Text(request.AsText("FROM_ID"));
    const std::string to = Trim_Text(request.AsText("TO_ID"));
    if (!from.empty()) value_filter += " And A.DICT_VAL >= " + Sql_Literal(from);
    if (!to.empty()) value_filter += " And A.DICT_VAL <= " + Sql_Literal(to);
  }
  request.put_text("OP_FILTER", op_filter);
  // Written even when empty, so a request used again does not keep its earlier filter.
  request.put_text("DICT_VAL_FILTER", value_filter);
}

void Set_Log_Summary_Filters(O_Flds& request, const std::string& main_module) {
  // Unlike the other boxes, a missing one counts as off here. The choice changes only the sort
  // order; the groups are the same either way.
  const bool by_user = Trim_Text(request.AsText("GROUP_BY_USER")) == "1";
  request.put_text("GROUP_BY", "A.MODULE_ID,A.USER_ID");
  request.put_text("ORDER_BY", by_user ? "A.USER_ID,A.MODULE_ID" : "A.MODULE_ID,A.USER_ID");
  request.put_text("MODULE_FILTER",
                   ticked(request, "ALL_MODULES") ? std::string() : "AND A.MODULE_ID = " + Sql_Literal(main_module));
}

TStringList Trans_Log_Query() {
  return {"select A.*",
          "from &S_TRANS_LOG_TBL A",
          "WHERE  A.USER_ID >= :FROM_USER",
          "AND A.USER_ID <= :TO_USER",
          "And A.ADD_DATE >= :FROM_DATE",
          "AND A.ADD_DATE <= :TO_DATE",
          "~OP_FILTER",
          "~DICT_VAL_FILTER",
          "Order By A.USER_ID,A.ADD_DATE,A.ADD_TIME"};
}

TStringList Reo_query() {
  // One pass over the rows in the range: each count is a sum of the rows of
  // its type, so it counts exactly the rows the date range selects.
  TStringList lines = {"select ~GROUP_BY", ",MAX(USR.ANAME) as USER_ANAME", ",MAX(USR.LNAME) as USER_LNAME"};
  // Each pair becomes one column: {"10", "ADD_COUNT"} gives a sum of 1 for each row of type "10"
  // and 0 for the rest, named ADD_COUNT. A user with rows of other types only still gets a line,
  // with zeros.
  const std::pair<const char*, const char*> counts[] = {
      {"01", "LOG_COUNT"}, {"10", "ADD_COUNT"}, {"11", "MODIFY_COUNT"}, {"15", "DELETE_COUNT"}, {"18", "PRINT_COUNT"}};
  for (const auto& [type, name] : counts)
    lines.push_back(std::string(",SUM(CASE WHEN A.OP_TYPE = \"") + type + "\" THEN 1 ELSE 0 END) as " + name);
  // The join drops log rows whose user has no "U" record in the user table.
  for (const char* line : {"from &S_TRANS_LOG_TBL A", ",&S_USER_TBL USR", "WHERE A.ADD_DATE >= :FROM_DATE",
                           "AND A.ADD_DATE <= :TO_DATE", "AND A.USER_ID = USR.USER_ID and USR.OBJ_TYPE=\"U\"",
                           "~MODULE_FILTER", "group By ~GROUP_BY", "Order By ~ORDER_BY"})
    lines.push_back(line);
  return lines;
}

}  // namespace vdo

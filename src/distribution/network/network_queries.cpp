// The network queries and runs over DS_DISTR_TBL.
#include "distribution/network/network_queries.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_set>

#include "core/codec.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/sql_text.h"
#include "core/text.h"
#include "data/dict_load.h"
#include "data/query.h"
#include "data/statements.h"
#include "distribution/network/icode.h"
#include "distribution/network/network_progress.h"
#include "session/periods.h"

namespace vdo {
namespace {

using Bind = std::vector<std::pair<std::string, std::string>>;

// Opens the lines with the bound texts and hands each row to `row`. The
// query's status.
int each_row(const std::string& session_id, const TStringList& lines, const Bind& bind,
             const std::function<void(const O_Query&)>& row) {
  O_Query query;
  query.SQL() = lines;
  for (const auto& [name, value] : bind) query.Params().Set_Text(name, value);
  if (const int rc = query.Open_Query(session_id); rc != 0) return rc;
  for (; !query.Eof(); query.Next()) row(query);
  return 0;
}

// The one column of the first row as text; "" without a row or on failure.
std::string first_text(const std::string& session_id, const TStringList& lines, const Bind& bind,
                       const std::string& column) {
  std::string text;
  bool first = true;
  each_row(session_id, lines, bind, [&](const O_Query& q) {
    if (first) text = q.Stored_Text(column);
    first = false;
  });
  return text;
}

// The one column of the first row as a number; 0 without a row or on
// failure.
long double first_num(const std::string& session_id, const TStringList& lines, const Bind& bind,
                      const std::string& column) {
  long double value = 0;
  bool first = true;
  each_row(session_id, lines, bind, [&](const O_Query& q) {
    if (first) value = q.AsNum(column);
    first = false;
  });
  return value;
}

// The ICODE Like line of the downline of a code, with its bound pattern.
std::string downline_line(const std::string& icode, Bind& bind) {
  bool escaped = false;
  bind.emplace_back("DOWNLINE", Like_Prefix_Pattern(icode, &escaped));
  return std::string("Where A.ICODE Like :DOWNLINE") + (escaped ? " ESCAPE \"!\"" : "");
}

std::string cp1256(const char* utf8) { return Utf8_To_Cp1256(utf8); }

std::unique_ptr<O_Flds> key_of(const std::string& name, const std::string& value) {
  auto keys = std::make_unique<O_Flds>();
  keys->Add_Text_Fld(name, value);
  return keys;
}

}  // namespace

// ---------------------------------------------------------------------------
// Counts and codes

int Count_Sponsor_Sons(const std::string& session_id, const std::string& sponsor_id) {
  return static_cast<int>(first_num(session_id,
                                    {"Select COUNT(DISTR_ID) As DISTR_COUNT ", "From &DS_DISTR_TBL A",
                                     "Where A.SPONSOR_ID = :SPONSOR_ID"},
                                    {{"SPONSOR_ID", sponsor_id}}, "DISTR_COUNT"));
}

int Count_Downline(const std::string& session_id, const std::string& icode) {
  if (Is_Empty_Text(icode)) return 0;
  Bind bind;
  const std::string like = downline_line(icode, bind);
  bind.emplace_back("ICODE", icode);
  return static_cast<int>(first_num(
      session_id, {"Select COUNT(DISTR_ID) As MAX_COUNT ", "From &DS_DISTR_TBL A", like, "and A.ICODE <> :ICODE"},
      bind, "MAX_COUNT"));
}

int Count_Open_Request_Downlines(const std::string& session_id, std::map<std::string, int>& counts) {
  counts.clear();
  return each_row(session_id,
                  {"Select R.DISTR_ID, COUNT(X.DISTR_ID) As DOWNLINE",
                   "From &DS_CHANGE_SPONSOR_REQUEST_TBL R",
                   "Inner Join &DS_DISTR_TBL D On D.DISTR_ID = R.DISTR_ID",
                   "Inner Join &DS_DISTR_TBL X On X.ICODE > D.ICODE And X.ICODE < D.ICODE || '~'",
                   "Where R.STATUS = :STATUS And R.VOID = :VOID And D.ICODE > ' '",
                   "Group By R.DISTR_ID"},
                  {{"STATUS", "10"}, {"VOID", "0"}}, [&](const O_Query& q) {
                    counts[Trim_Text(q.Stored_Text("DISTR_ID"))] = static_cast<int>(q.AsNum("DOWNLINE"));
                  });
}

int First_Free_Distr_Order(const std::string& session_id, const std::string& sponsor_id,
                           const std::string& service_center) {
  // The centres of the sponsor's sons that write the centre's characters
  // (as a rule the centre alone), then the orders of the sons there.
  const std::string part = ICode_Center_Part(service_center);
  Bind bind = {{"SPONSOR_ID", sponsor_id}};
  std::string in_list;
  const auto add_centre = [&](const std::string& centre) {
    const std::string name = "C" + std::to_string(bind.size());
    in_list += (in_list.empty() ? ":" : ", :") + name;
    bind.emplace_back(name, centre);
  };
  // A blank centre writes the characters of centre 0; listed, it matches
  // only sons with a blank centre, so listing it when none has one changes
  // nothing.
  if (ICode_Center_Part("") == part) add_centre("");
  // The other centres one at a time, each the next one along the index of
  // the sponsor's sons: a step per centre, however many sons each has.
  for (std::string last;;) {
    const std::string centre = first_text(session_id,
                                          {"Select MIN(A.SERVICE_CENTER) As CENTRE", "From &DS_DISTR_TBL A",
                                           "Where A.SPONSOR_ID = :SPONSOR_ID and A.SERVICE_CENTER > :LAST_CENTRE"},
                                          {{"SPONSOR_ID", sponsor_id}, {"LAST_CENTRE", last}}, "CENTRE");
    if (centre.empty() || centre <= last) break;
    if (ICode_Center_Part(centre) == part) add_centre(centre);
    last = centre;
  }
  if (in_list.empty()) return 1;
  const std::string sons = "A.SPONSOR_ID = :SPONSOR_ID and A.SERVICE_CENTER In (" + in_list + ")";
  const std::string next_sons = "B.SPONSOR_ID = :SPONSOR_ID and B.SERVICE_CENTER In (" + in_list + ")";
  // Orders are whole numbers: when the sons hold as many distinct orders
  // from 1 up as the highest one, they hold every order up to it, and the
  // next one is free. The highest is one step along the index; the count
  // runs over the index entries alone.
  const long double top =
      first_num(session_id, {"Select MAX(A.DISTR_ORDER) As TOP_ORDER", "From &DS_DISTR_TBL A", "Where " + sons}, bind,
                "TOP_ORDER");
  if (top < 1) return 1;
  if (first_num(session_id,
                {"Select COUNT(Distinct A.DISTR_ORDER) As HELD", "From &DS_DISTR_TBL A", "Where " + sons,
                 "and A.DISTR_ORDER >= 1"},
                bind, "HELD") == top)
    return static_cast<int>(top) + 1;
  if (first_num(session_id, {"Select COUNT(A.DISTR_ORDER) As HELD", "From &DS_DISTR_TBL A", "Where " + sons,
                             "and A.DISTR_ORDER = 1"},
                bind, "HELD") == 0)
    return 1;
  // A gap below the highest: the smallest order above 0 whose next one no
  // son holds. The server answers from the index of the sponsor's sons and
  // their orders; no son is read here.
  const long double gap = first_num(
      session_id,
      {"Select MIN(A.DISTR_ORDER) As GAP", "From &DS_DISTR_TBL A", "Where " + sons, "and A.DISTR_ORDER > 0",
       "and not exists (Select B.DISTR_ORDER From &DS_DISTR_TBL B Where " + next_sons,
       "  and B.DISTR_ORDER = A.DISTR_ORDER + 1)"},
      bind, "GAP");
  return static_cast<int>(gap) + 1;
}

std::string Get_Distr_ICode(const std::string& session_id, const std::string& distr_id) {
  return first_text(session_id, {"Select A.ICODE", "From &DS_DISTR_TBL A", "Where A.DISTR_ID = :DISTR_ID"},
                    {{"DISTR_ID", distr_id}}, "ICODE");
}

int New_Son_ICode(const std::string& session_id, const std::string& sponsor_id, int order,
                  const std::string& service_center, std::string& icode) {
  icode = Make_ICode(Get_Distr_ICode(session_id, sponsor_id), order, service_center);
  const int rc = Check_New_ICode(order, icode);
  if (rc != 0) icode.clear();
  return rc;
}

// ---------------------------------------------------------------------------
// The network over the stored codes

int Select_Downline(const std::string& session_id, const std::string& icode, bool with_self,
                    std::vector<std::string>& distr_ids) {
  distr_ids.clear();
  if (Is_Empty_Text(icode)) return 0;
  Bind bind;
  TStringList lines = {"Select A.DISTR_ID, A.ICODE", "From &DS_DISTR_TBL A", downline_line(icode, bind)};
  if (!with_self) {
    lines.push_back("and A.ICODE <> :ICODE");
    bind.emplace_back("ICODE", icode);
  }
  lines.push_back("Order By A.ICODE, A.DISTR_ID");
  return each_row(session_id, lines, bind, [&](const O_Query& q) { distr_ids.push_back(q.Stored_Text("DISTR_ID")); });
}

int Select_Upline(const std::string& session_id, const std::string& icode, std::vector<std::string>& distr_ids) {
  distr_ids.clear();
  const int levels = ICode_Level(icode);
  if (levels < 2) return 0;
  Bind bind;
  std::string in_list;
  for (int level = 1; level < levels; ++level) {
    const std::string name = "P" + std::to_string(level);
    in_list += (in_list.empty() ? ":" : ", :") + name;
    bind.emplace_back(name, ICode_Of_Level(icode, level));
  }
  std::vector<std::pair<std::string, std::string>> rows;  // code, id
  const int rc = each_row(
      session_id,
      {"Select A.DISTR_ID, A.ICODE", "From &DS_DISTR_TBL A", "Where A.ICODE In (" + in_list + ")", "Order By A.DISTR_ID"},
      bind, [&](const O_Query& q) { rows.emplace_back(q.Stored_Text("ICODE"), q.Stored_Text("DISTR_ID")); });
  // Root first: a shorter prefix is a higher level.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.first.size() < b.first.size(); });
  for (auto& row : rows) distr_ids.push_back(std::move(row.second));
  return rc;
}

std::string Get_Level_Ancestor(const std::string& session_id, const std::string& icode, int level) {
  if (level < 1 || Is_Empty_Text(icode)) return "";
  return first_text(session_id,
                    {"Select A.DISTR_ID", "From &DS_DISTR_TBL A", "Where A.ICODE = :ICODE", "Order By A.DISTR_ID"},
                    {{"ICODE", ICode_Of_Level(icode, level)}}, "DISTR_ID");
}

int Load_Sponsor_Links(const std::string& session_id, std::vector<std::pair<std::string, std::string>>& links) {
  links.clear();
  return each_row(session_id, {"Select A.DISTR_ID, A.SPONSOR_ID", "From &DS_DISTR_TBL A", "Order By A.DISTR_ID"}, {},
                  [&](const O_Query& q) {
                    links.emplace_back(q.Stored_Text("DISTR_ID"), q.Stored_Text("SPONSOR_ID"));
                  });
}

// ---------------------------------------------------------------------------
// Runs

T_Logic Remove_Inactive_Distrs(const std::string& session_id, const std::string& from_date, long double max_bp) {
  // Without periods (no year start, no open window) no date lies in one.
  const TO_Periods* periods = Get_Session_Periods(session_id, "SA");
  if (periods->Initialized() != kLogicTrue || periods->Period_Num(from_date) == 0) return kLogicFalse;
  O_Network_Progress& progress = Network_Progress();
  progress.Show_Process_Caption(cp1256("إلغاء الموزعيين الغير عاملين ............."),
                                " Removing Inactive Distr ......");
  // The amount is compared as a number on every engine: "0 +" turns the
  // bound text into one.
  std::vector<std::string> inactive;
  each_row(session_id,
           {" Select A.DISTR_ID, MAX(A.SPONSOR_ID) As SPONSOR_ID", " From &DS_DISTR_TBL A", "      ,&AR_INV_TBL B",
            " Where A.DISTR_ID = B.DISTR_ID", " And B.DOC_DATE >= :FROM_DATE", " Group By A.DISTR_ID",
            " Having Sum(B.TOTAL_BP) <= (0 + :MAX_BP)", " Order By A.DISTR_ID"},
           {{"FROM_DATE", from_date}, {"MAX_BP", Num2Text(max_bp)}},
           [&](const O_Query& q) { inactive.push_back(q.Stored_Text("DISTR_ID")); });

  T_Logic removed = kLogicFalse;
  O_Progress_Gate gate;
  int n = 0;
  for (const std::string& distr : inactive) {
    ++n;
    removed = kLogicTrue;
    if (gate.Due())
      progress.Show_Process_Caption2(cp1256("إلغاء الموزع رقم :") + distr + "   " + std::to_string(n),
                                     "Removing Distr : " + distr + "   " + std::to_string(n));
    const auto keys = key_of("DISTR_ID", distr);
    Delete_Table_Recs(session_id, "DS_MONTH_CALC_DISTR_TBL", keys.get(), "");
    const auto invoice = key_of("DISTR_ID", No_Distr_Id);
    Update_Table_Flds_Std(session_id, "AR_INV_TBL", keys.get(), "", *invoice, nullptr, 0);
    // The sponsor as stored now: an earlier removal may have moved him.
    const std::string sponsor = first_text(
        session_id, {"Select A.SPONSOR_ID", "From &DS_DISTR_TBL A", "Where A.DISTR_ID = :DISTR_ID"},
        {{"DISTR_ID", distr}}, "SPONSOR_ID");
    const auto sons = key_of("SPONSOR_ID", distr);
    const auto new_sponsor = key_of("SPONSOR_ID", sponsor);
    Update_Table_Flds_No_Std(session_id, "DS_DISTR_TBL", sons.get(), "", *new_sponsor, 0);
    Delete_Table_Recs(session_id, "DS_DISTR_TBL", keys.get(), "");
  }
  progress.End_Process();
  return removed;
}

int Build_Level_ICodes(const std::string& session_id, int level) {
  struct Leaf {
    std::string sponsor, id, centre, sponsor_code;
  };
  std::vector<Leaf> leaves;
  // "is not null": one root without sponsor id would otherwise make the
  // NOT IN list unknown for every row and the level would have no leaves.
  const int loaded = each_row(
      session_id,
      {"select A.SPONSOR_ID, A.DISTR_ID, A.SERVICE_CENTER, SPONSOR.ICODE as SPONSOR_ICODE", "from &DS_DISTR_TBL A",
       "     ,&DS_DISTR_TBL SPONSOR", "where A.DISTR_LEVEL = :DISTR_LEVEL", "and A.SPONSOR_ID = SPONSOR.DISTR_ID",
       "and A.DISTR_ID not In ", " ( select SON.SPONSOR_ID", "   from &DS_DISTR_TBL SON",
       "   where SON.SPONSOR_ID is not null", " )", "order By A.SPONSOR_ID, A.DISTR_ID"},
      {{"DISTR_LEVEL", std::to_string(level)}}, [&](const O_Query& q) {
        leaves.push_back({q.Stored_Text("SPONSOR_ID"), q.Stored_Text("DISTR_ID"), q.Stored_Text("SERVICE_CENTER"),
                          q.Stored_Text("SPONSOR_ICODE")});
      });
  if (loaded != 0) return loaded;

  O_Network_Progress& progress = Network_Progress();
  O_Progress_Gate gate;
  std::size_t row = 0;
  while (row < leaves.size()) {
    // One sponsor's leaves, and the orders his other sons hold.
    const std::string& sponsor = leaves[row].sponsor;
    std::size_t end = row;
    std::unordered_set<std::string> batch;
    for (; end < leaves.size() && leaves[end].sponsor == sponsor; ++end) batch.insert(leaves[end].id);
    std::set<int> taken;
    const int rc = each_row(session_id, {"Select A.DISTR_ID, A.DISTR_ORDER", "From &DS_DISTR_TBL A",
                                         "Where A.SPONSOR_ID = :SPONSOR_ID"},
                            {{"SPONSOR_ID", sponsor}}, [&](const O_Query& q) {
                              if (batch.count(q.Stored_Text("DISTR_ID")) == 0) taken.insert(q.AsInt("DISTR_ORDER"));
                            });
    if (rc != 0) return rc;
    int order = 0;
    for (; row < end; ++row) {
      const Leaf& leaf = leaves[row];
      do ++order;
      while (taken.count(order) != 0);
      const std::string code = Make_ICode(leaf.sponsor_code, order, leaf.centre);
      if (const int refused = Check_New_ICode(order, code); refused != 0) return refused;
      if (gate.Due()) {
        progress.Show_Process_Caption(cp1256("العضو رقم ") + leaf.id, "Distr. No" + leaf.id);
        progress.Show_Process_Caption2(std::to_string(row + 1), std::to_string(row + 1));
      }
      const auto keys = key_of("DISTR_ID", leaf.id);
      O_Flds set;
      set.Add_Text_Fld("ICODE", code);
      set.Add_Num_Fld("DISTR_ORDER", order);
      if (const int written = Update_Table_Flds_Std(session_id, "DS_DISTR_TBL", keys.get(), "", set, nullptr, 0);
          written != 0)
        return written;
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Small lookups

std::string Pad_Distr_Id_Text(const std::string& typed, int location_length, int id_length) {
  const std::size_t head = std::min(typed.size(), static_cast<std::size_t>(std::max(0, location_length)));
  std::string rest = typed.substr(head);
  const int width = id_length - location_length;
  if (width > 0 && rest.size() < static_cast<std::size_t>(width)) rest.insert(0, width - rest.size(), '0');
  return typed.substr(0, head) + rest;
}

std::string Pad_Distr_Id(const std::string& session_id, const std::string& typed) {
  const auto length_of = [&](const char* dict_id) {
    const O_Dict* dict = Get_Dict_By_Id(session_id, dict_id);
    return dict != nullptr ? dict->Format().Length() : 0;
  };
  return Pad_Distr_Id_Text(typed, length_of("SA_SA_LOC"), length_of("DS_DISTR"));
}

long double Period_Total_PD_Bonus(const std::string& session_id, const std::string& period_no) {
  return first_num(session_id,
                   {" Select SUM(A.PD_BONUS_ACTUAL) As TOTAL_BONUS", " From &DS_MONTH_CALC_DISTR_TBL A", " Where ",
                    " A.PERIOD_NO = :PERIOD_NO"},
                   {{"PERIOD_NO", period_no}}, "TOTAL_BONUS");
}

}  // namespace vdo

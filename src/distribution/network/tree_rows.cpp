// The tree columns read row by row (see tree_rows.h).
#include "distribution/network/tree_rows.h"

#include <array>

#include "core/column.h"
#include "core/number.h"
#include "core/text.h"
#include "data/db/result.h"
#include "data/query.h"

namespace vdo {
namespace {

// The column's number as the query's AsInt reads a number column (`Num2Int`
// of the number its text reads as); a whole number the engine holds is
// taken without its text; 0 when null.
int whole_of(Db_Row_Fields& fields, int column) {
  if (column < 0 || fields.is_null(column)) return 0;
  if (long long whole = 0; fields.whole(column, whole)) return Num2Int(static_cast<long double>(whole));
  return Num2Int(Text2Num(fields.text(column)));
}

// Hands each row over with its columns found by position once per result,
// read where the engine holds them.
class Tree_Row_Sink : public Db_Row_Sink {
 public:
  explicit Tree_Row_Sink(const std::function<void(const T_Tree_Row&)>& take) : f_take(take) {}

  void start(std::vector<Column_Info> columns) override {
    f_at.fill(-1);
    for (std::size_t i = 0; i < columns.size(); ++i)
      for (std::size_t c = 0; c < kColumns.size(); ++c)
        if (Same_Upper_Text(columns[i].name, kColumns[c])) f_at[c] = static_cast<int>(i);
  }

  bool reads_fields() const override { return true; }
  void fields(Db_Row_Fields& row) override {
    const auto text = [&row, this](std::size_t c) { return f_at[c] < 0 ? std::string_view() : row.text(f_at[c]); };
    f_row.id = text(0);
    f_row.sponsor = text(1);
    f_row.center = text(2);
    f_row.icode = text(3);
    f_row.level = whole_of(row, f_at[4]);
    f_row.order = whole_of(row, f_at[5]);
    f_take(f_row);
  }
  void row(Row& values) override {
    Db_Value_Fields held(values);
    fields(held);
  }

 private:
  static constexpr std::array<const char*, 6> kColumns = {"DISTR_ID", "SPONSOR_ID", "SERVICE_CENTER",
                                                          "ICODE",    "DISTR_LEVEL", "DISTR_ORDER"};
  const std::function<void(const T_Tree_Row&)>& f_take;
  std::array<int, 6> f_at{};
  T_Tree_Row f_row;
};

}  // namespace

int Read_Tree_Rows(const std::string& session_id, const TStringList& where,
                   const std::vector<std::pair<std::string, std::string>>& params,
                   const std::function<void(const T_Tree_Row&)>& take) {
  O_Query query;
  query.SQL() = {"Select A.DISTR_ID, A.SPONSOR_ID, A.SERVICE_CENTER, A.ICODE, A.DISTR_LEVEL, A.DISTR_ORDER",
                 "From &DS_DISTR_TBL A"};
  for (const std::string& line : where) query.SQL().push_back(line);
  query.SQL().push_back("Order By A.DISTR_ID");
  for (const auto& [name, value] : params) query.Params().Set_Text(name, value);
  Tree_Row_Sink sink(take);
  return query.Open_Query_Rows(session_id, sink);
}

}  // namespace vdo

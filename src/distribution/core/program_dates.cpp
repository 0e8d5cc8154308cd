// Programme dates (see program_dates.h).
#include "distribution/core/program_dates.h"

#include "core/text.h"
#include "data/query.h"
#include "data/schema.h"
#include "distribution/core/ds_widths.h"

namespace vdo {
namespace {

// The one value of an aggregate select; "" when none or the read fails.
std::string one_date(const std::string& session_id, const char* select, const char* condition,
                     const std::string& date) {
  O_Query query;
  // The select and condition texts are joined into the statement as they are, so they must be
  // fixed texts like those of the two callers below; the date itself is bound as a parameter. A
  // programme counts as not held when its HELD sorts below "1".
  query.SQL() = {std::string("select ") + select + " as A_DATE", "from &DS_PROGRAM_OFFER_TBL A",
                 std::string("where A.HELD < :HELD and ") + condition};
  query.Params().Set_Text("HELD", "1");
  // The parameter shares its name with the result column A_DATE; the conditions refer to it as
  // :A_DATE, so a new condition has to use that name too.
  query.Params().Set_Text("A_DATE", date);
  // An aggregate without Group By answers one row even when no programme matches, with a null in
  // it. That case therefore passes this test, and the result is the trimmed text of the null
  // value.
  if (query.Open_Query(session_id) != 0 || query.Eof()) return "";
  std::string found = Trim_Text(query.Stored_Text("A_DATE"));
  query.Close();
  return found;
}

}  // namespace

// Every business object's save writes REC_OWNER, who owns the row.
void Register_Program_Schema() {
  // The date queries above depend on HELD, PROGRAM_FROM_DATE and PROGRAM_TO_DATE by name, so
  // renaming one of them here means changing the queries as well.
  std::vector<Schema_Column> header = {Text_Col("DS_PROGRAM_OFFER", kDistr_Id_Width), Text_Col("ANAME", 100),
                                       Text_Col("LNAME", 100),  Logic_Col("HELD"),
                                       Text_Col("PROGRAM_KIND", 10), Date_Col("PROGRAM_FROM_DATE"),
                                       Date_Col("PROGRAM_TO_DATE"), Num_Col("NO_OF_MONTHS"),
                                       Date_Col("C1_MONTH1"), Date_Col("C1_MONTH1_FROM_DATE"),
                                       Date_Col("C1_MONTH1_TO_DATE"), Num_Col("C1_MONTH1_BP"),
                                       Date_Col("C1_MONTH2"), Date_Col("C1_MONTH2_FROM_DATE"),
                                       Date_Col("C1_MONTH2_TO_DATE"), Num_Col("C1_MONTH2_BP"),
                                       Date_Col("PROGRAM_MONTH"), Date_Col("PROGRAM_MONTH_FROM_DATE"),
                                       Date_Col("PROGRAM_MONTH_TO_DATE"), Num_Col("PROGRAM_BP"),
                                       Date_Col("NEW_DISTR_FROM_DATE"), Date_Col("NEW_DISTR_TO_DATE"),
                                       Num_Col("MONTH3_MAX_TIMES"), Text_Col("ID_LEVEL", 10),
                                       Logic_Col("DETAILED"), Text_Col("REC_OWNER", 1)};
  Add_Table_Schema_Columns("DS_PROGRAM_OFFER_TBL", header, {"DS_PROGRAM_OFFER"});
  // The gift rows carry the header's DS_PROGRAM_OFFER at the same width as the header itself. Both
  // must be widened together, or a long id would fit in one table and not in the other.
  Add_Table_Schema_Columns("DS_PROGRAM_OFFER_ITEM_TBL",
                           {Text_Col("DS_PROGRAM_OFFER", kDistr_Id_Width), Text_Col("PROGRAM_CHOICE", 10),
                            Text_Col("COUNTER", 10), Text_Col("ITEM_ID", kDistr_Id_Width), Num_Col("QTY"),
                            Num_Col("PROGRAM_ITEM_BP"), Text_Col("REC_OWNER", 1)},
                           {"DS_PROGRAM_OFFER", "PROGRAM_CHOICE"});

  // The bonus programs: the same layout with their own key and the P1
  // month columns; only their definition screen reads them.
  Add_Table_Schema_Columns(
      "DS_BONUS_PROG_OFFER_TBL",
      {Text_Col("DS_BONUS_PROG_OFFER", kDistr_Id_Width), Text_Col("ANAME", 100), Text_Col("LNAME", 100),
       Logic_Col("HELD"), Date_Col("PROGRAM_FROM_DATE"), Date_Col("PROGRAM_TO_DATE"), Num_Col("NO_OF_MONTHS"),
       Date_Col("P1_MONTH1"), Date_Col("P1_MONTH1_FROM_DATE"), Date_Col("P1_MONTH1_TO_DATE"), Num_Col("P1_MONTH1_BP"),
       Date_Col("P1_MONTH2"), Date_Col("P1_MONTH2_FROM_DATE"), Date_Col("P1_MONTH2_TO_DATE"), Num_Col("P1_MONTH2_BP"),
       Date_Col("PROGRAM_MONTH"), Date_Col("PROGRAM_MONTH_FROM_DATE"), Date_Col("PROGRAM_MONTH_TO_DATE"),
       Num_Col("PROGRAM_BP"), Num_Col("MONTH3_MAX_TIMES"), Text_Col("ID_LEVEL", 10), Logic_Col("DETAILED"),
       Text_Col("REC_OWNER", 1)},
      {"DS_BONUS_PROG_OFFER"});
  // Apart from the name of the owning key, the columns are those of DS_PROGRAM_OFFER_ITEM_TBL, so
  // the gift rows of both kinds have one layout.
  Add_Table_Schema_Columns("DS_BONUS_PROG_OFFER_ITEM_TBL",
                           {Text_Col("DS_BONUS_PROG_OFFER", kDistr_Id_Width), Text_Col("PROGRAM_CHOICE", 10),
                            Text_Col("COUNTER", 10), Text_Col("ITEM_ID", kDistr_Id_Width), Num_Col("QTY"),
                            Num_Col("PROGRAM_ITEM_BP"), Text_Col("REC_OWNER", 1)},
                           {"DS_BONUS_PROG_OFFER", "PROGRAM_CHOICE"});
}

// The end of a programme is not tested, so one that was over before the date still counts. With
// starts on days 10, 20 and 40 and a date on day 30, the answer is day 10.
std::string Programs_Min_Start(const std::string& session_id, const std::string& date) {
  return one_date(session_id, "MIN(A.PROGRAM_FROM_DATE)", "A.PROGRAM_FROM_DATE <= :A_DATE", date);
}

// The mirror case: the start is not tested, so a programme that begins after the date counts too.
// With ends on days 25, 50 and 60 and a date on day 30, the answer is day 60.
std::string Programs_Max_End(const std::string& session_id, const std::string& date) {
  return one_date(session_id, "MAX(A.PROGRAM_TO_DATE)", "A.PROGRAM_TO_DATE >= :A_DATE", date);
}

}  // namespace vdo

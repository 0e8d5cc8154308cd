// Page headers over the report's query on both engines: a header whose code
// the user may not see (a secured code, a code of another site) is not
// printed and its record's tables print nothing; texts of the query print
// byte for byte.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/codec.h"
#include "data/db_info.h"
#include "data/dict_list.h"
#include "data/query.h"
#include "kit/dict_builders.h"
#include "kit/engine_fixture.h"
#include "kit/test_scope.h"
#include "kit/test_services.h"
#include "reports/engine/model/rep_items.h"
#include "reports/engine/model/report.h"
#include "reports/engine/pages/elements.h"

namespace vdo {
namespace {

// Prints one page header per accepted query row through a full report run, then reads back which
// rows came out. SetUp registers a session that serves the fixture's database and its own
// dictionary lists, adds one dictionary with a refused code and one bound to a site prefix, and
// creates the rows table. A test inserts rows and calls run, which fires the report and hands back
// the codes, the notes and the table band's count. The session id ties the services, the database
// info and the dictionaries together, so the session is registered before the dictionaries are
// added and the report runs.
constexpr const char* kSec_Session = "RSEC1";
constexpr const char* kSec_Comp = "01";

Dict_Spec sec_dict_spec(const char* id, T_Control_Mode mode = CONTROL_IS_UNKNOWN) {
  Dict_Spec spec;
  spec.id = id;
  spec.mode = mode;
  return spec;
}

// Answers for kSec_Session alone: another id gets a null pointer or an empty string, and only the
// driver lookup falls back to the base class. db is borrowed, as the fixture's db_ owns the
// object.
class Secured_Session : public Test_Services {
 public:
  std::string Get_Session_Native_Driver(const std::string& id) override {
    return id == kSec_Session ? driver : O_Session_Info::Get_Session_Native_Driver(id);
  }
  O_DB_Info* Get_Session_DB_Info(const std::string& id, const std::string&, const std::string&, T_DB_TYPE) override {
    return id == kSec_Session ? db : nullptr;
  }
  std::string Get_Session_Comp_Id(const std::string& id) override { return id == kSec_Session ? kSec_Comp : ""; }
  o_comp_dict_lists* Get_Session_Dict_Lists(const std::string& id) override {
    return id == kSec_Session ? &lists : nullptr;
  }
  std::string driver;
  O_DB_Info* db = nullptr;
  o_comp_dict_lists lists{kSec_Session};
};

// A table band that counts the records it is asked to print.
class Counting_Table : public o_rep_table {
 public:
  using o_rep_table::o_rep_table;
  // Handing top back unchanged means the band takes no height, so counting is its only effect on
  // the run.
  int Print_Table(O_CustomReport&, int top) override {
    ++printed;
    return top;
  }
  int printed = 0;
};

class Report_Secured_Test : public Engine_Fixture {
 protected:
  Report_Secured_Test() : Engine_Fixture("S", "report_secured.db", "vdo_report_secured") {}

  void SetUp() override {
    Engine_Fixture::SetUp();
    // A fatal failure or a skip inside the base SetUp returns only from that function, so it is
    // tested again here before record_ is used.
    if (HasFatalFailure() || IsSkipped()) return;
    scope_ = std::make_unique<Test_Scope>();
    db_ = std::make_unique<O_DB_Info>();
    db_->Setsession_id(kSec_Session);
    db_->assign_from_db_data(record_);
    session_.driver = record_.Driver_Name;
    session_.db = db_.get();
    saved_ = Register_Test_Services(&session_);
    Set_Default_Session_Id(kSec_Session);
    O_Dict* secured = Add_Comp_Dict(kSec_Session, kSec_Comp, Make_Dict(sec_dict_spec("SEC_D")));
    // With access type 0 the listed codes are the refused ones: C1 and C3 print, C2 does not.
    secured->User_Secured_Access_Type = 0;
    secured->User_Secured_Codes() = {"C2"};
    O_Dict* site = Add_Comp_Dict(kSec_Session, kSec_Comp, Make_Dict(sec_dict_spec("SITE_D")));
    // With the prefix in use a code has to carry the site's own: S1-01 prints and X9-02 is
    // refused.
    site->Use_System_Prefix = kLogicTrue;
    site->System_Prefix = "S1";
    table_ = prefix_ + "ROWS";
    drop_later(table_);
    run_setup("CREATE TABLE " + table_ + " (NO INT, CODE VARCHAR(20), NOTE VARCHAR(40))");
  }
  void TearDown() override {
    // scope_ is set only past the early return of SetUp, so it tells whether saved_ holds
    // something to put back. The services point at session_, a member, and must let go of it
    // before the fixture object is destroyed.
    if (scope_) Restore_Test_Services(saved_);
    scope_.reset();
    Engine_Fixture::TearDown();
  }

  void insert(int no, const std::string& code, const std::string& note) {
    Sql_Statement insert("INSERT INTO " + table_ + " (NO, CODE, NOTE) VALUES (:N, :C, :T)");
    // The values are bound and not pasted into the SQL, so quotes and semicolons in a note cannot
    // change the statement.
    insert.bind_text("N", std::to_string(no));
    insert.bind_text("C", code);
    insert.bind_text("T", note);
    ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
  }

  // Runs the report over the rows with a header holding a code item of the
  // dictionary and a text item; the codes and notes printed, page by page.
  void run(const std::string& dict_id, std::vector<std::string>& codes, std::vector<std::string>& notes,
           int& tables) {
    // The query is declared before the report and the header that point to it, so it is destroyed
    // after them.
    O_Query query;
    query.set_db_info(db_.get());
    query.SetSQL({"SELECT CODE, NOTE FROM " + table_ + " ORDER BY NO"});
    O_Report report;
    report.SetReportWidth(600);
    report.Query = &query;
    O_PageHeader header(&report.Panel());
    header.SetBounds(0, 0, 600, 60);
    header.Query = &query;
    O_ID_Item code(&header);
    code.SetId("CODE");
    code.SetFld_Name("CODE");
    code.SetDict_Id(dict_id);
    O_Text_Item note(&header);
    note.SetId("NOTE");
    note.SetFld_Name("NOTE");
    note.SetBounds(0, 25, 300, 20);
    Counting_Table table(&report.Panel());
    report.FireReport(pdScreen);
    EXPECT_TRUE(report.Notes().empty()) << report.Notes().front().text;
    for (int page = 0; page < report.PageCount(); ++page) {
      const O_Element* c = report.Get_Item_Element(page, "CODE");
      const O_Element* n = report.Get_Item_Element(page, "NOTE");
      // A page without the element gives "-", so a refused record that still left a page behind
      // would show as an extra entry.
      codes.push_back(c ? c->Arabic_Value().AsText() : "-");
      notes.push_back(n ? n->Arabic_Value().AsText() : "-");
    }
    tables = table.printed;
  }

  std::unique_ptr<Test_Scope> scope_;
  std::unique_ptr<O_DB_Info> db_;
  Secured_Session session_;
  Saved_Services saved_;
  std::string table_;
};

TEST_P(Report_Secured_Test, A_Header_With_A_Code_The_User_May_Not_See_Is_Not_Printed) {
  struct Case {
    const char* dict;
    std::vector<std::string> rows;
    std::vector<std::string> printed;
  };
  const Case cases[] = {
      {"SEC_D", {"C1", "C2", "C3"}, {"C1", "C3"}},
      {"SITE_D", {"S1-01", "X9-02", "S1-03"}, {"S1-01", "S1-03"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dict);
    // Both cases use the same table, so the rows of the first must go before the second counts its
    // own.
    run_setup("DELETE FROM " + table_);
    for (std::size_t i = 0; i < c.rows.size(); ++i) insert(static_cast<int>(i), c.rows[i], "n");
    std::vector<std::string> codes, notes;
    int tables = 0;
    run(c.dict, codes, notes, tables);
    EXPECT_EQ(codes, c.printed);
    EXPECT_EQ(tables, static_cast<int>(c.printed.size())) << "the refused record's tables print nothing";
  }
}

TEST_P(Report_Secured_Test, Query_Texts_Print_Byte_For_Byte) {
  const std::vector<std::string> texts = {"O'Brien \"Q\"", "100% off", "a;b", Utf8_To_Cp1256("توزيع المنتجات")};
  for (std::size_t i = 0; i < texts.size(); ++i) insert(static_cast<int>(i), "K", texts[i]);
  std::vector<std::string> codes, notes;
  int tables = 0;
  run("", codes, notes, tables);
  EXPECT_EQ(notes, texts);
}

INSTANTIATE_TEST_SUITE_P(Engines, Report_Secured_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

}  // namespace
}  // namespace vdo

// The report's run: records, pages, header and footer, cancel, nesting, a
// header too tall for the page, and the stamps at the top of each page.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/codec.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/stream.h"
#include "data/dict_list.h"
#include "kit/temp_dir.h"
#include "reports/engine/model/rep_controls.h"
#include "reports/engine/model/report.h"
#include "session/files.h"

namespace vdo {
namespace {

// Pins the clock for the stamps' date and time.
class Pinned_Clock {
 public:
  // Set_Clock_Source returns the source it replaces, and the destructor puts that one back. Clocks
  // that overlap therefore have to end in the reverse order of their making, as locals do.
  Pinned_Clock() {
    before_ = Set_Clock_Source([] {
      T_Clock_Time t;
      t.Year = 2026, t.Month = 3, t.Day = 9, t.Hour = 10, t.Minute = 30, t.Second = 15;
      return t;
    });
  }
  ~Pinned_Clock() { Set_Clock_Source(before_); }

 private:
  T_Clock_Source before_;
};

// Its fields are the answers and a test may change them during a run. Left at their defaults they
// mean no cancel, no margin and a client width of 0.
class Run_Host : public O_Report_Host {
 public:
  bool IS_CANCEL_NOW() override { return cancel; }
  bool Report_Margins(T_Report_Margins& m) override {
    // Fills in the left margin and leaves the others as the caller had them; a margin of 0 counts
    // as having none.
    m.pxLeft_Margin = left_margin;
    return left_margin > 0;
  }
  int Client_Width() override { return client_width; }
  void End_Process() override { ++ended; }
  bool cancel = false;
  int left_margin = 0;
  int client_width = 0;
  int ended = 0;
};

// A report whose records are counted by its own events: `records` passes.
struct Counted_Report {
  explicit Counted_Report(int records) : left(records) {
    report.SetReportWidth(600);
    // Both events capture this, so a Counted_Report must stay where it was made; a copy would
    // still count in the original. The report asks OnScope whether a record is left and calls
    // OnSkip to go on to the next.
    report.OnScope = [this](O_Query*, T_Logic& ok) { ok = left > 0 ? kLogicTrue : kLogicFalse; };
    report.OnSkip = [this](O_Query*) { --left; ++skipped; };
  }
  O_Report report;
  int left;
  int skipped = 0;
};

// A footer that counts its firings.
class Counting_Footer : public O_PageFooter {
 public:
  using O_PageFooter::O_PageFooter;
  T_Logic Fire(O_CustomReport& report) override {
    // Counted before the base class runs, whatever its answer.
    ++fired;
    return O_PageFooter::Fire(report);
  }
  int fired = 0;
};

TEST(Report_Run, Records_Pages_And_Events) {
  struct Case {
    const char* name;
    int records;
    T_Logic separate;
    // Records are numbered from 0 here and in the next field, so 1 means the second.
    int filter_out;    // record number OnFilter refuses; -1 none
    int refuse_page;   // record number Before_New_Page refuses; -1 none
    T_Logic before;    // Before_Event's answer
    int pages;
    int footers;
  };
  const Case cases[] = {
      {"no query runs once", 0, kLogicTrue, -1, -1, kLogicTrue, 1, 1},
      {"three records, three pages", 3, kLogicTrue, -1, -1, kLogicTrue, 3, 3},
      {"filtered record adds nothing", 3, kLogicTrue, 1, -1, kLogicTrue, 2, 2},
      {"refused page goes to the next record", 3, kLogicTrue, -1, 1, kLogicTrue, 2, 2},
      {"one page for all records", 3, kLogicFalse, -1, -1, kLogicTrue, 1, 3},
      {"refused run", 3, kLogicTrue, -1, -1, kLogicFalse, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Counted_Report run(c.records);
    // Header and footer join the report through its panel. They are declared after `run`, so they
    // are destroyed before the report.
    O_PageHeader header(&run.report.Panel());
    header.SetBounds(0, 0, 600, 100);
    Counting_Footer footer(&run.report.Panel());
    footer.SetHeight(50);
    run.report.Separate_Pages = c.separate;
    int record = 0;
    run.report.OnFilter = [&](O_Query*, T_Logic& ok) {
      // The counter moves on at each call, refused or not. With filter_out 1 the second of three
      // records is turned down, leaving two pages and two footers. Otherwise `ok` is left alone,
      // and the record passes on the true the report handed in.
      if (record++ == c.filter_out) ok = kLogicFalse;
    };
    int pages_asked = 0;
    run.report.Before_New_Page = [&](T_Logic& result) {
      // A refused page costs its record, page and footer alike: refusing the second request out of
      // three leaves two of each.
      if (pages_asked++ == c.refuse_page) result = kLogicFalse;
    };
    run.report.Before_Event = [&](T_Logic& result) { result = c.before; };
    run.report.FireReport(pdScreen);
    EXPECT_EQ(run.report.PageCount(), c.pages);
    // Footers follow the records and not the pages: with one page for all three records the footer
    // still fires three times.
    EXPECT_EQ(footer.fired, c.footers);
    // Holds for the refused run too, so Processed does not mean that pages were made.
    EXPECT_EQ(run.report.Process_Status, Processed);
  }
}

TEST(Report_Run, Geometry_Of_The_Run) {
  Run_Host host;
  host.client_width = 800;
  host.left_margin = 30;
  // Zero records still give one page, which is enough to carry the stamps.
  Counted_Report run(0);
  run.report.SetHost(&host);
  // Narrower than the 800 of the client, so the run widens it to 800 - 10 = 790.
  run.report.SetReportWidth(300);
  run.report.FireReport(pdScreen);
  EXPECT_EQ(run.report.ReportWidth(), 790) << "widened to the client width - 10";
  EXPECT_EQ(run.report.ReportHeight(), 1056) << "11 inches at 96 dpi without a printer";
  EXPECT_EQ(run.report.Table_Top(), 50) << "no header";
  EXPECT_EQ(host.ended, 1);
  // Every stamp moved right by the left margin.
  const O_Rep_Page* page = run.report.Pages().Get_Item(0);
  // Without an element the loop below would check nothing and pass.
  ASSERT_GT(page->Element_Count(), 0);
  for (int i = 0; i < page->Element_Count(); ++i) EXPECT_GE(page->Get_Element(i)->ARect().Left, 30);
}

TEST(Report_Run, Cancel_Stops_After_The_Record_And_Prints_The_Line) {
  Run_Host host;
  Counted_Report run(5);
  run.report.SetHost(&host);
  // Replaces the event set by Counted_Report, so it has to do that one's counting as well. The
  // cancel comes at the end of the second of five records.
  run.report.OnSkip = [&](O_Query*) {
    --run.left;
    if (++run.skipped == 2) host.cancel = true;
  };
  run.report.FireReport(pdScreen);
  EXPECT_EQ(run.skipped, 2) << "no record after the cancel";
  const O_Rep_Page* last = run.report.Pages().Get_Item(run.report.PageCount() - 1);
  // The cancel line is filed last, on the last page.
  const O_Element* line = last->Get_Element(last->Element_Count() - 1);
  EXPECT_EQ(line->Latin_Value().AsText(), "Report canceled by user");
  // The report holds Arabic text in code page 1256 while this source is UTF-8, so the expected
  // text is converted.
  EXPECT_EQ(line->Arabic_Value().AsText(), Utf8_To_Cp1256("تم إلغاء التقرير بواسطة المستخدم"));
  EXPECT_EQ(line->ARect().Top, run.report.Current_Top + 20);
}

TEST(Report_Run, A_Release_Or_A_Run_Inside_A_Run_Changes_Nothing) {
  Counted_Report run(3);
  int nested = 0;
  run.report.OnFilter = [&](O_Query*, T_Logic&) {
    // The release and the inner run are tried once, from the first record's filter; the counter
    // keeps a later record from trying again.
    if (nested++ > 0) return;
    run.report.ReleaseReport();
    run.report.FireReport(pdScreen);
  };
  run.report.FireReport(pdScreen);
  // The release asked the run to stop after its first record.
  EXPECT_EQ(run.report.PageCount(), 1);
  EXPECT_EQ(run.report.Process_Status, Processed);
  // With no run going on, the same call does take effect and resets the status.
  run.report.ReleaseReport();
  EXPECT_EQ(run.report.Process_Status, NotProcessed);
}

TEST(Report_Run, A_Header_Taller_Than_Its_Room_Ends_With_Bounded_Pages) {
  struct Case {
    int header;
    int pages;
    bool note;
  };
  // The page is 1056 high at 96 dpi. A header of 900 fits by itself, but with the footer it needs
  // 1200; no note is made. A header of 1200 exceeds the page alone and is noted. Either way three
  // records give three pages, so a lack of room does not add pages without end.
  for (const Case c : {Case{900, 3, false}, Case{1200, 3, true}}) {
    SCOPED_TRACE(c.header);
    Counted_Report run(3);
    O_PageHeader header(&run.report.Panel());
    header.SetHeight(c.header);
    O_PageFooter footer(&run.report.Panel());
    footer.SetHeight(300);
    run.report.FireReport(pdScreen);
    EXPECT_EQ(run.report.PageCount(), c.pages);
    bool noted = false;
    // Looks through all the notes, since others may stand beside the one wanted.
    for (const T_Rep_Note& note : run.report.Notes()) noted |= note.code == kErr_Report_Page_Too_Small;
    EXPECT_EQ(noted, c.note);
  }
}

TEST(Report_Run, Page_Stamps) {
  Pinned_Clock clock;
  struct Case {
    const char* name;
    T_Printing_Device device;
    bool header;
    T_Logic flags;
    // Compared as a prefix, because date and time follow. The text gives the page count first,
    // then the page: "5/2" is page 2 of 5. A file keeps "2/2", the count when that page was made.
    const char* page2;  // the second page's stamp text
  };
  const Case cases[] = {
      {"screen rebuilds the count", pdScreen, true, kLogicTrue, "Page No : 5/2 - "},
      {"a file keeps the count of its time", pdFile, true, kLogicTrue, "Page No : 2/2 - "},
      {"every flag off", pdScreen, true, kLogicFalse, ""},
      {"no header", pdScreen, false, kLogicTrue, "Page No : 5/2 - "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Counted_Report run(5);
    std::unique_ptr<O_PageHeader> header;
    if (c.header) header = std::make_unique<O_PageHeader>(&run.report.Panel());
    run.report.Print_PageNo = run.report.Print_Date = run.report.Print_Time = run.report.Print_User = c.flags;
    run.report.FireReport(c.device);
    ASSERT_EQ(run.report.PageCount(), 5);
    // The second page, where the count at the time, 2, differs from the final 5; on the last page
    // the two would be equal.
    const O_Rep_Page* page = run.report.Pages().Get_Item(1);
    const O_Element* stamp = nullptr;
    bool customer = false;
    for (int i = 0; i < page->Element_Count(); ++i) {
      const O_Element* e = page->Get_Element(i);
      if (e->Element_Type() != etSystemText) continue;
      // Alignment tells the system texts apart: the page stamp is at the right, and the one at the
      // left edge's alignment with top 0 is expected only with a header.
      if (e->Own_Alignment() == taRightJustify) stamp = e;
      if (e->Own_Alignment() == taLeftJustify && e->ARect().Top == 0) customer = true;
    }
    ASSERT_NE(stamp, nullptr);
    EXPECT_EQ(stamp->Latin_Value().AsText().substr(0, std::string(c.page2).size()), c.page2);
    // An empty prefix matches any text, so with the flags off the whole stamp has to be compared.
    if (c.flags == kLogicFalse) {
      EXPECT_EQ(stamp->Latin_Value().AsText(), "");
    }
    EXPECT_EQ(customer, c.header);
  }
}

TEST(Report_Run, Arabic_Stamp_And_Date) {
  Pinned_Clock clock;
  O_Report report;
  report.SetReportWidth(600);
  report.Print_User = kLogicFalse;
  // The arguments are page and count, and the text turns them round: 3 and 12 give "12/3". The
  // Arabic text comes first in the pair. No run is needed.
  const auto [a, l] = report.Build_Stamp_Texts(3, 12);
  EXPECT_EQ(a.substr(0, Utf8_To_Cp1256("صفحة رقم :").size()), Utf8_To_Cp1256("صفحة رقم :"));
  // 17 is the length of the expected text, its last space included.
  EXPECT_EQ(l.substr(0, 17), "Page No : 12/3 - ");
  EXPECT_NE(l.find("10:30:15"), std::string::npos);
}

// A session whose data folder is the test's own.
class Path_Session : public O_Session_Info {
 public:
  // Registers itself when made and puts the earlier session back when destroyed, so it answers for
  // as long as it is in scope. The path is the same for any id.
  explicit Path_Session(std::string path) : path_(std::move(path)) { before_ = Register_Session_Info(this); }
  ~Path_Session() override { Register_Session_Info(before_); }
  std::string Get_Session_Path(const std::string&) override { return path_; }

 private:
  std::string path_;
  O_Session_Info* before_;
};

TEST(Report_Run, Company_Logo) {
  struct Case {
    const char* name;
    const char* file;  // the logo file written in the data folder; "" none
    bool header;
    // Left, top, width and height: {40, 300, 80, 60} gives the rectangle 40, 300, 120, 360. All
    // zeros ask for the default place and size.
    int coordinate[4];
    bool logo;
    T_Rect rect;  // Top -1: right under the system name
  };
  const Case cases[] = {
      {"defaults: 100 x 50 at the left under the system name", "COMP_LOGO.JPG", true, {0, 0, 0, 0}, true,
       {0, -1, 100, 50}},
      {"placed by the report", "COMP_LOGO.JPG", true, {40, 300, 80, 60}, true, {40, 300, 120, 360}},
      {"the file's name in another case", "comp_logo.jpg", true, {0, 0, 0, 0}, true, {0, -1, 100, 50}},
      {"no file: no logo", "", true, {0, 0, 0, 0}, false, {}},
      {"no page header: no logo", "COMP_LOGO.JPG", false, {0, 0, 0, 0}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Temp_Dir folder("vdo_rep_logo");
    ASSERT_TRUE(folder.ok());
    if (*c.file) {
      // The bytes need not be a picture: the run carries the file's content as it is, and the last
      // check compares it.
      ASSERT_EQ(Replace_File_Text(folder.file(c.file), "logo bytes"), 0);
    }
    // Declared after the folder, so the session is withdrawn before the folder object is
    // destroyed.
    Path_Session session(folder.folder());
    O_Report report;
    report.SetReportWidth(600);
    std::unique_ptr<O_PageHeader> header;
    if (c.header) header = std::make_unique<O_PageHeader>(&report.Panel());
    report.Print_comp_logo = kLogicTrue;
    for (int i = 0; i < 4; ++i) report.logo_coordinate[i] = c.coordinate[i];
    report.FireReport(pdScreen);
    ASSERT_EQ(report.PageCount(), 1);
    const O_Rep_Page* page = report.Pages().Get_Item(0);
    const O_Element* logo = nullptr;
    const O_Element* system_name = nullptr;
    for (int i = 0; i < page->Element_Count(); ++i) {
      const O_Element* e = page->Get_Element(i);
      // The logo is known by its type and the system name by its width of 300.
      if (dynamic_cast<const O_Picture_Element*>(e)) logo = e;
      else if (e->ARect().Right - e->ARect().Left == 300) system_name = e;
    }
    // A missing logo file is not worth a note; the logo is simply left out.
    EXPECT_TRUE(report.Notes().empty());
    ASSERT_NE(system_name, nullptr) << "the system name prints with or without a header";
    ASSERT_EQ(logo != nullptr, c.logo);
    if (!logo) continue;
    T_Rect want = c.rect;
    // With Top at -1, Bottom holds a height until the real top is known: 2 below the system name,
    // then 50 further down.
    if (want.Top < 0) {
      want.Top = system_name->ARect().Bottom + 2;
      want.Bottom += want.Top;
    }
    EXPECT_EQ(logo->ARect().Left, want.Left);
    EXPECT_EQ(logo->ARect().Top, want.Top);
    EXPECT_EQ(logo->ARect().Right, want.Right);
    EXPECT_EQ(logo->ARect().Bottom, want.Bottom);
    ASSERT_NE(logo->Arabic_Value().Asstream(), nullptr);
    EXPECT_EQ(logo->Arabic_Value().Asstream()->Bytes(), "logo bytes");
  }
}

// A host whose clock moves by `step` ms with every filed element and that
// counts its message processing; the user presses cancel during the
// processing numbered `cancel_at`.
class Stepping_Host : public Run_Host {
 public:
  Stepping_Host() {
    // The clock reads now_ms at each call, so it moves as elements are filed. It starts at 100000
    // ms, which is 10:01:40; the hour is fixed, and the few steps of these cases stay well within
    // it.
    before_ = Set_Clock_Source([this] {
      T_Clock_Time t;
      t.Year = 2026, t.Month = 3, t.Day = 9, t.Hour = 10;
      t.Minute = static_cast<int>(now_ms / 60000);
      t.Second = static_cast<int>(now_ms / 1000 % 60);
      t.Millisecond = static_cast<int>(now_ms % 1000);
      return t;
    });
  }
  ~Stepping_Host() override { Set_Clock_Source(before_); }
  void Process_Messages() override {
    // Counts from 1, so the default of -1 is never met.
    if (++processed == cancel_at) cancel = true;
  }
  void Element_Added(O_Element&) override { now_ms += step; }
  long long now_ms = 100000;
  int step = 0;
  int processed = 0;
  int cancel_at = -1;

 private:
  T_Clock_Source before_;
};

TEST(Report_Run, Messages_At_Most_Every_30_ms_And_Cancel_Read_At_Every_Element) {
  struct Case {
    const char* name;
    int step;
    int cancel_at;
    // At 10 ms an element the first is processed at 0 and the fourth at 30, which makes 2 for six
    // elements. A still clock never gets past the first.
    int processed;  // -1: once per element filed
    int records;    // records run
  };
  // Three records without a header: two stamps a page, six elements.
  const Case cases[] = {
      {"a still clock: once", 0, -1, 1, 3},
      {"10 ms an element: every third", 10, -1, 2, 3},
      {"30 ms an element: every element", 30, -1, -1, 3},
      {"a clock set back: every element", -40, -1, -1, 3},
      {"cancel pressed at the second record's first element", 30, 3, -1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stepping_Host host;
    host.step = c.step;
    // With two stamps a page, the third processing falls on the first element of the second page.
    // The record under way still counts, so two pages remain.
    host.cancel_at = c.cancel_at;
    Counted_Report run(3);
    run.report.SetHost(&host);
    run.report.FireReport(pdScreen);
    EXPECT_EQ(run.report.PageCount(), c.records);
    // Taken after the run, because a cancel adds its own line to the elements.
    const int elements = run.report.Element_Count();
    EXPECT_EQ(host.processed, c.processed < 0 ? elements : c.processed);
    if (c.cancel_at > 0) {
      const O_Rep_Page* last = run.report.Pages().Get_Item(run.report.PageCount() - 1);
      EXPECT_EQ(last->Get_Element(last->Element_Count() - 1)->Latin_Value().AsText(), "Report canceled by user");
    }
  }
}

TEST(Report_Run, Prefixed_Dictionaries_Of_The_Session) {
  // The two entries differ in id and prefix flag alone, so the flag decides which one is loaded.
  auto entry = [](const std::string& id, T_Logic prefixed) {
    auto d = std::make_shared<O_Dict>();
    d->SetId(id);
    d->Module_Id = "RQ";
    d->Use_System_Prefix = prefixed;
    return d;
  };
  auto prefixed = entry("RQ_BRANCH", kLogicTrue);
  auto plain = entry("RQ_COLOUR", kLogicFalse);
  ASSERT_TRUE(Get_Module_Dict_List().Add(prefixed));
  ASSERT_TRUE(Get_Module_Dict_List().Add(plain));
  Register_Loaded_Module_Id("RQ");
  O_Report report;
  EXPECT_EQ(report.Dict_List_has_prefix().count(), 0);
  // The 0 is a status and not a count: one dictionary has been loaded by then.
  EXPECT_EQ(report.load_dict_list_has_prefix(), 0);
  EXPECT_EQ(report.load_dict_list_has_prefix(), 0) << "a second load refills";
  EXPECT_EQ(report.Dict_List_has_prefix().count(), 1);
  // The list holds the very object that was registered, not a copy of it.
  EXPECT_EQ(report.Dict_List_has_prefix().Get_By_Id("RQ_BRANCH"), prefixed.get());
  // The module list is global, so both entries are taken out again before later tests can meet
  // them.
  Get_Module_Dict_List().Delete_Dict(prefixed.get());
  Get_Module_Dict_List().Delete_Dict(plain.get());
}

}  // namespace
}  // namespace vdo

// The report's run: its own query record by record, the page header, the
// tables and the page footer of each record, page breaks and cancel.
//
// A run never starts inside another: the status is `InProcessing` until
// the run ends, and a release asked for meanwhile (a handler, a refresh of
// the screen) only asks the run to stop. Whatever happens inside, the run
// ends `Processed` with the progress captions closed; a query that fails
// ends the run with its status in the notes.
#include <exception>
#include <memory>
#include <string>

#include "core/codec.h"
#include "core/date.h"
#include "core/err_log.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/status.h"
#include "data/query.h"
#include "reports/engine/model/rep_controls.h"
#include "reports/engine/model/rep_table.h"
#include "reports/engine/model/report.h"
#include "session/messages.h"

namespace vdo {
namespace {

// The host's message processing runs at most this often during a run.
constexpr long long kMessages_Interval_Ms = 30;

// The clock source's reading in milliseconds.
long long clock_ms() {
  // Folds date and time into one number so that readings can be subtracted across midnight: day 1
  // at 00:00:01.250 gives 86401250. A date that cannot be encoded counts as day 0.
  const T_Clock_Time t = Clock_Now();
  const long long day = Encode_Date_Clamped(t.Year, t.Month, t.Day).value_or(0);
  return (((day * 24 + t.Hour) * 60 + t.Minute) * 60 + t.Second) * 1000 + t.Millisecond;
}

const char* const kCancel_AText = "تم إلغاء التقرير بواسطة المستخدم";

}  // namespace

// ---- Bands ---------------------------------------------------------------

O_PageHeader* O_CustomReport::PagehCtrl() const {
  // Only direct children of the panel are looked at and the first header wins. Null is a normal
  // answer, which the callers below treat as "no header to print or wait for".
  for (O_Rep_Control* child : F_Panel.Children())
    if (auto* header = dynamic_cast<O_PageHeader*>(child)) return header;
  return nullptr;
}

O_PageFooter* O_CustomReport::PageFCtrl() const {
  for (O_Rep_Control* child : F_Panel.Children())
    if (auto* footer = dynamic_cast<O_PageFooter*>(child)) return footer;
  return nullptr;
}

o_rep_table_abs* O_CustomReport::first_rep_table() const {
  for (O_Rep_Control* child : F_Panel.Children())
    if (auto* table = dynamic_cast<o_rep_table_abs*>(child)) return table;
  return nullptr;
}

T_Logic O_CustomReport::has_active_group() const {
  for (O_Rep_Control* child : F_Panel.Children())
    if (auto* table = dynamic_cast<o_rep_table_abs*>(child))
      if (table->Has_Active_Group() == kLogicTrue) return kLogicTrue;
  return kLogicFalse;
}

void O_CustomReport::Sort_Columns() {
  for (O_Rep_Control* child : F_Panel.Children())
    if (auto* table = dynamic_cast<o_rep_table_abs*>(child)) table->Sort_Columns();
}

T_Logic O_CustomReport::allow_sort_columns() const { return F_Host ? F_Host->allow_sort_columns() : kLogicFalse; }
T_Logic O_CustomReport::Print_Grp_Rows() const { return F_Host ? F_Host->Print_Grp_Rows() : kLogicFalse; }
T_Logic O_CustomReport::Count_Rep_Rows() const { return F_Host ? F_Host->Count_Rep_Rows() : kLogicFalse; }

// The early return spares the bands a pass when nothing changes. Only children that are bands get
// the language here.
void O_CustomReport::SetLanguage(T_Language language) {
  if (language == F_Language) return;
  F_Language = language;
  for (O_Rep_Control* child : F_Panel.Children())
    if (auto* band = dynamic_cast<O_BLOCK*>(child)) band->SetLanguage(language);
}

void O_CustomReport::Set_Run_Height() {
  // The design flag is off while the height is set, so the setter acts as in a run, and the
  // earlier flag is put back afterwards.
  const bool designing = Designing;
  Designing = false;
  SetReportHeight(0);
  Designing = designing;
}

// ---- Notes -----------------------------------------------------------------

void O_CustomReport::Add_Note(int code, const std::string& text) {
  // The line uses the Latin message, or the bare code when there is none: code 7 without a message
  // and the text "report query" give "7: report query". The same code and line are kept and logged
  // once, so a header that is too tall on every page leaves one note per run.
  std::string a_text, l_text;
  Get_Message_Texts(code, a_text, l_text);
  const std::string line = (l_text.empty() ? std::to_string(code) : l_text) + (text.empty() ? "" : ": " + text);
  for (const T_Rep_Note& note : F_Notes)
    if (note.code == code && note.text == line) return;
  F_Notes.push_back({code, line});
  Write_Err_Log(session_id(), line);
}

// ---- Events ----------------------------------------------------------------

bool O_CustomReport::Cancel_Requested() { return F_Cancel_Request || (F_Host && F_Host->IS_CANCEL_NOW()); }

// Cancel is tested before the handler, so OnScope cannot keep a canceled run alive. A handler's
// answer starts as false: one that never sets it ends the run. Without a handler the run goes on
// while the query is open and not at its end.
T_Logic O_CustomReport::DoScope() {
  if (Cancel_Requested()) return kLogicFalse;
  if (OnScope) {
    T_Logic ok = kLogicFalse;
    OnScope(Query, ok);
    return ok;
  }
  return Query && Query->Active() && !Query->Eof() ? kLogicTrue : kLogicFalse;
}

// A handler replaces Query->Next(), so it must advance the query itself; otherwise the default
// DoScope keeps seeing the same record.
void O_CustomReport::DoSkip() {
  if (OnSkip) {
    OnSkip(Query);
  } else if (Query && Query->Active()) {
    Query->Next();
  }
}

// The answer starts as true here, unlike in DoScope: a handler that leaves it alone lets the
// record print.
T_Logic O_CustomReport::DoFilter() {
  T_Logic ok = kLogicTrue;
  if (OnFilter) OnFilter(Query, ok);
  return ok;
}

T_Logic O_CustomReport::Do_Before_Event() {
  T_Logic result = kLogicTrue;
  if (Before_Event) Before_Event(result);
  return result;
}

void O_CustomReport::Do_After_Event() {
  if (After_Event) After_Event(*this);
  Current_Page = 0;
}

T_Logic O_CustomReport::Do_Before_New_Page() {
  T_Logic result = kLogicTrue;
  if (Before_New_Page) Before_New_Page(result);
  return result;
}

// The column set the user chose comes with the run-time columns.
T_Logic O_CustomReport::Begin_Report() { return Do_Before_Event(); }

// ---- The query ---------------------------------------------------------------

void O_CustomReport::SetQuery_Flds(const O_Flds& flds) {
  F_Query_Flds->Assign(flds);
}

void O_CustomReport::DoAssign_Query_Flds() {
  // A handler starts from an empty list and its result is set on the query; the host is asked only
  // when there is no handler.
  if (!Query) return;
  if (OnAssign_Query_Flds) {
    O_Flds flds;
    OnAssign_Query_Flds(Query, flds);
    Query->SetQuery_Flds(flds);
  } else if (F_Host) {
    F_Host->Assign_Query_Flds(*Query, F_Language);
  }
}

int O_CustomReport::Open_Report_Query() {
  // No query counts as success (0), so a report driven by its handlers alone can run. The filters
  // and fields must be set before Open_Query. With ignore_extra_where on, the host's filters and
  // its SQL are skipped but the fields are still assigned.
  if (!Query) return 0;
  if (F_Host && ignore_extra_where != kLogicTrue) {
    Query->SetExtra_Where(F_Host->F_Extra_Where());
    Query->SetExtra_Rep_Filter(F_Host->F_Extra_Rep_Filter());
    F_Host->Pass_Obj_SQL(*Query);
  }
  DoAssign_Query_Flds();
  return Query->Open_Query(session_id());
}

void O_CustomReport::Close_Report_Query() {
  if (Query) Query->Close();
}

// ---- Pages -----------------------------------------------------------------

void O_CustomReport::AddPage() {
  // The printer is told to change sheets only between pages, so the first page does not push out
  // an empty sheet.
  if (Print_Device == pdPrinter && PageCount() > 0 && F_Host) F_Host->Printer_New_Page();
  Local_PageCount += 1;
  F_Pages.Add_New_Page();
  // Must be set before Print_Page_Top, whose stamps take their page number from Printed_Page + 1:
  // the third page has index 2 and is stamped 3.
  Printed_Page = PageCount() - 1;
  Current_Page = Printed_Page;
  Current_Top = 0;
  Print_Page_Top();
  // The top is reset again after the stamps, so the header starts at 0 whatever they did. The page
  // then counts as fresh, because stamps are not content.
  Current_Top = 0;
  F_Fresh_Page = true;
}

int O_CustomReport::Table_Top() {
  // A header at top 40 with height 60 puts the tables at 100; without a header that prints on this
  // page they start at 50.
  O_PageHeader* header = PagehCtrl();
  if (header && header->Can_Print_in_Page(Printed_Page) == kLogicTrue) return header->Top() + header->Height();
  return 50;
}

int O_CustomReport::Table_Bottom() {
  // The footer's height is kept free when it prints on this page, and also when Add_Height2Table
  // is false even if it does not print. With a report bottom of 1000 and a footer of 80 the limit
  // is 920: Check_New_Page accepts 920 and asks for a page at 921.
  int bottom = ReportBottom();
  O_PageFooter* footer = PageFCtrl();
  if (PageCount() > 0 && footer &&
      (footer->Can_Print_in_Page(Printed_Page) == kLogicTrue || footer->Add_Height2Table == kLogicFalse))
    bottom -= footer->Height();
  return bottom;
}

T_Logic O_CustomReport::Check_New_Page(int Top_Loc) { return Table_Bottom() < Top_Loc ? kLogicTrue : kLogicFalse; }

T_Logic O_CustomReport::Can_Fire_Page_Header() {
  // A missing header counts as permission, so reports without one still get their pages.
  O_PageHeader* header = PagehCtrl();
  return header ? header->Can_Print() : kLogicTrue;
}

T_Logic O_CustomReport::Start_Record_Page() {
  if (Do_Before_New_Page() == kLogicFalse) return kLogicFalse;
  if (Can_Fire_Page_Header() == kLogicFalse) return kLogicFalse;
  // A page is added only if the last header fired; otherwise the page begun before is used again.
  // FireReport sets the flag to true beforehand, so the first record of a report with separate
  // pages gets its page here.
  if (Prev_Page_Fired == kLogicTrue) AddPage();
  Current_Top = 0;
  Prev_Page_Fired = Fire_Page_Header();
  return Prev_Page_Fired;
}

// A header that does not fit below Current_Top begins a page. On a page
// that holds nothing yet it prints anyway: a new page would not give it
// more room. A header taller than the whole page prints once and is
// clipped at the page.
T_Logic O_CustomReport::Fire_Page_Header() {
  O_PageHeader* header = PagehCtrl();
  if (!header) return kLogicTrue;
  const int height = header->Height();
  if (height > ReportHeight()) {
    // The note does not stop the header. This branch also bypasses the page break below, since no
    // page could hold the header.
    Add_Note(kErr_Report_Page_Too_Small, "page header " + header->Name());
  } else if (!F_Fresh_Page && Check_New_Page(Current_Top + height) == kLogicTrue) {
    // The header is printed by the nested call. When that call adds a page, AddPage marks it
    // fresh, so the header prints there instead of asking for yet another page.
    Start_Record_Page();
    return kLogicTrue;
  }
  if (header->Can_Print_in_Page(Printed_Page) != kLogicTrue) return kLogicTrue;
  const T_Logic fired = header->Fire(*this);
  // Keeps the position on the page after an oversized header: 1200 on a page of 1000 becomes 1000.
  if (Current_Top > ReportHeight()) Current_Top = ReportHeight();
  F_Fresh_Page = false;
  return fired;
}

T_Logic O_CustomReport::Fire_Page_Footer() {
  // Without a page there is nothing to close, which counts as success. A footer that is absent or
  // not due on this page also leaves the result true, so the bottom page number is still printed.
  if (PageCount() == 0) return kLogicTrue;
  T_Logic result = kLogicTrue;
  O_PageFooter* footer = PageFCtrl();
  if (footer && footer->Can_Print_in_Page(Printed_Page) == kLogicTrue) result = footer->Fire(*this);
  if (result == kLogicTrue && Page_No_Position == pnpBottom)
    Add_Date_Time_PageNo_Element(ReportBottom() - 15, 0, Printed_Page + 1);
  return result;
}

T_Logic O_CustomReport::New_Page() {
  // The footer must come first: it belongs to the page being left, and AddPage moves Printed_Page
  // on. A refusal by the footer, the handler or the header returns before a page is added.
  if (Fire_Page_Footer() == kLogicFalse) return kLogicFalse;
  if (Do_Before_New_Page() == kLogicFalse) return kLogicFalse;
  if (Can_Fire_Page_Header() == kLogicFalse) return kLogicFalse;
  AddPage();
  return Fire_Page_Header();
}

void O_CustomReport::CreateCancelElement(int ATop) {
  // The text spans the net width and carries both languages; the Arabic literal is UTF-8 and has
  // to be converted to code page 1256 for the element.
  auto element = std::make_unique<O_Text_Element>(0, ATop, NetReportWidth(), 20);
  element->SetAlignment(taCenter);
  element->SetColor(Color);
  element->SetSingle_Value(kLogicFalse);
  element->SetCap_Width(0);
  element->Arabic_Value().SetAsText(Utf8_To_Cp1256(kCancel_AText));
  element->Latin_Value().SetAsText("Report canceled by user");
  Add_Element(std::move(element));
}

// ---- The run -------------------------------------------------------------------

void O_CustomReport::ReleaseReport() {
  // During a run the pages and status stay untouched, because the code further up the stack still
  // uses them. Outside a run the status returns to NotProcessed, without which FireReport refuses
  // to start again.
  if (Process_Status == InProcessing) {
    F_Cancel_Request = true;
    return;
  }
  Process_Status = InReleaseProcessing;
  Process_Status = NotProcessed;
  Local_PageCount = 0;
}

// One record: its page and header, its tables, its footer.
void O_CustomReport::Run_Records() {
  const bool separate = Separate_Pages != kLogicFalse;
  // The scope is tested after the body, so the first pass runs without asking DoScope: a query
  // without rows can still give a page with header and footer if the filter lets it through.
  do {
    T_Logic ok = kLogicTrue;
    if (DoFilter() == kLogicTrue) {
      if (!separate) {
        // Records share pages here: the header follows the previous record's output, and a new
        // page is begun only if the position left after it is already below the table limit.
        ok = Can_Fire_Page_Header();
        if (ok == kLogicTrue) ok = Fire_Page_Header();
        if (ok == kLogicTrue && Check_New_Page(Current_Top) == kLogicTrue) ok = Start_Record_Page();
      } else {
        ok = Start_Record_Page();
        // Tables start at the header's lower edge as laid out, or at 50, and not where printing
        // the header left Current_Top.
        if (ok == kLogicTrue) Current_Top = Table_Top();
      }
      if (ok == kLogicTrue) {
        // Walks a copy of the child list, so a change to the panel's list while a table prints
        // cannot invalidate the loop. Each table returns the position where the next one starts.
        for (O_Rep_Control* child : std::vector<O_Rep_Control*>(F_Panel.Children())) {
          auto* table = dynamic_cast<o_rep_table_abs*>(child);
          if (table && table->IS_Visible() == kLogicTrue) Current_Top = table->Print_Table(*this, Current_Top);
        }
        Last_Page = PageCount() - 1;
        if (!separate) ok = Fire_Page_Footer();
      }
      if (ok == kLogicTrue && separate) Fire_Page_Footer();
    }
    // Runs for filtered and refused records too; a false `ok` drops only this record, and without
    // the step it would be tested again.
    DoSkip();
  } while (DoScope() != kLogicFalse);
}

void O_CustomReport::FireReport(T_Printing_Device To_Device) {
  // A finished report has to be released before it can run again, and a run in progress is turned
  // away here as well.
  if (Process_Status != NotProcessed || To_Device == pdImage) return;
  set_report_device(To_Device);
  ++F_Run_Serial;
  F_Pages.Clear();
  F_Notes.clear();
  F_Cancel_Request = false;
  F_Messages_Started = false;
  Printed_Page = -1;
  Current_Page = -1;
  Last_Page = -1;
  Set_Run_Height();
  const int client = F_Host ? F_Host->Client_Width() : 0;
  // The report only grows to the window: a client width of 1000 widens 800 to 990 and leaves 1200
  // alone.
  if (F_ReportWidth < client - 10) SetReportWidth(client - 10);
  Process_Status = InProcessing;
  if (F_Host)
    F_Host->Show_Progress(Utf8_To_Cp1256("جاري تجهيز البيانات"), "Preparing Data On Progress", F_Language);
  try {
    const int status = Open_Report_Query();
    if (status != 0) {
      Add_Note(status, "report query");
    } else if (Begin_Report() == kLogicTrue) {
      Prev_Page_Fired = kLogicTrue;
      if (F_Host) F_Host->Get_Query_Flds(F_Language, *F_Query_Flds);
      Current_Top = 0;
      // With separate pages Start_Record_Page adds the first page itself; adding one here too
      // would leave a blank page in front.
      if (Separate_Pages == kLogicFalse) AddPage();
      Run_Records();
      if (Cancel_Requested()) CreateCancelElement(Current_Top + 20);
      Do_After_Event();
      // The page total is known only now. While the first of three pages was made its stamp read
      // "1/1"; this pass turns it into "3/1". Pages sent to other devices keep the total of the
      // moment they were stamped.
      if (Print_Device == pdScreen)
        for (int i = 0; i < PageCount(); ++i)
          if (O_Element* stamp = F_Pages.Get_Item(i)->Page_No_Element())
            Rebuild_Date_Time_PageNo_Element(*stamp, i + 1, PageCount());
    }
  } catch (const std::exception& error) {
    // Pages made before the exception are kept, and control goes on to the closing steps below.
    Add_Note(kErr_Sql_Exec, error.what());
  }
  Close_Report_Query();
  Process_Status = Processed;
  if (F_Host) {
    F_Host->End_Process();
    F_Host->Set_Pages_Buttons();
    F_Host->Update_Status_Bar();
  }
}

// The host's messages at most every 30 ms of the clock source (a clock
// set back counts as due), and the host's stop request read at every
// element: once seen, the run stops at its next check even if the screen
// clears its flag.
void O_CustomReport::Let_Messages_Through() {
  if (!F_Host) return;
  const long long now = clock_ms();
  // With the last call at 1000, 1020 waits, 1030 is due, and so is 900. The time is stored before
  // the messages are processed, so a nested call made meanwhile is held to the same interval.
  if (!F_Messages_Started || now - F_Last_Messages >= kMessages_Interval_Ms || now < F_Last_Messages) {
    F_Messages_Started = true;
    F_Last_Messages = now;
    F_Host->Process_Messages();
  }
  // Read after the messages, so a stop the user has just asked for is seen at once.
  if (Process_Status == InProcessing && F_Host->IS_CANCEL_NOW()) F_Cancel_Request = true;
}

}  // namespace vdo

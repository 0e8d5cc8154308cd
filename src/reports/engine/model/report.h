// The report: its pages, its page geometry and the state of its run.
//
// A report owns the pages of its last run (reports/engine/pages/pages.h)
// and files every element it is handed on the page being filled. It holds
// no widget: what it needs of the screen that shows it (the report
// configuration's margins, the session, the printer's page, drawing and
// drill-down) it asks its host, and without a host it answers as a report
// outside an output screen does: no margins, the default session, module
// "00", an 11-inch page.
//
// Geometry, in screen pixels of the page:
//   NetReportWidth  = ReportWidth + left margin + right margin
//   NetReportHeight = ReportHeight - top margin - bottom margin
//   ReportBottom    = ReportHeight - bottom margin
//   Margin_Width_Ratio  = (ReportWidth - left - right margin) / ReportWidth
//   Margin_Height_Ratio = (ReportHeight - top - bottom margin) / ReportHeight
// Pages are numbered from 0; `Current_Page` and `Printed_Page` are -1
// before a run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/enums.h"
#include "core/lines.h"
#include "core/types.h"
#include "reports/engine/model/rep_controls.h"
#include "reports/engine/model/rep_published.h"
#include "reports/engine/model/rep_table.h"
#include "reports/engine/pages/pages.h"

namespace vdo {

class O_Flds;
class O_Query;
class O_module_Dict_List;
class O_Rep_Custom_Item;
class O_abs_Control;
class o_Abs_form;
class t_font;

enum TProcessStatus : std::uint8_t { NotProcessed, InProcessing, InReleaseProcessing, Processed };

// Margins of a report configuration, in pixels.
struct T_Report_Margins {
  int pxLeft_Margin = 0;
  int pxRight_Margin = 0;
  int pxTop_Margin = 0;
  int pxBottom_Margin = 0;
};

// What the drill-down screen of an element is opened with.
struct T_Drill_Down_Request {
  std::string session_id;
  T_Language language = ARABIC;
  std::string module_id;
  std::string comp_id;
  std::string form_id;
  std::string dict_id;
  std::string form_param;
  std::string value_text;
};

// Something a run met that the screen should know of: a message number
// and the text it was written to the error log with.
struct T_Rep_Note {
  int code = 0;
  std::string text;
};

// The screen that holds a report, as the report sees it. Every answer here
// is that of a report on no output screen.
class O_Report_Host {
 public:
  O_Report_Host() = default;
  O_Report_Host(const O_Report_Host&) = delete;
  O_Report_Host& operator=(const O_Report_Host&) = delete;
  virtual ~O_Report_Host() = default;

  // ---- The screen
  // The screen's session; "" for none (the report then uses the default).
  virtual std::string Session_Id();
  // The screen's module id; "" for none (the report then answers "00").
  virtual std::string Module_Id();
  // The screen's language and its title in a language; the report's own
  // language and "" without a screen.
  virtual T_Language Screen_Language(T_Language report_language);
  virtual std::string Title_Text(T_Language language);
  // The screen's name and the column set the user chose; "" for none.
  virtual std::string Screen_Name();
  virtual std::string selected_columns_id();

  // ---- What the report's query is given
  // The request's extra conditions and report filter; null for none.
  virtual TStringList* F_Extra_Where();
  virtual TStringList* F_Extra_Rep_Filter();
  // The request's object conditions.
  virtual TStringList* Obj_Conditions();
  // Hands the object conditions to a query.
  virtual void Pass_Obj_SQL(O_Query& query);
  // The request's values as query fields in a language: none here.
  virtual void Get_Query_Flds(T_Language language, O_Flds& flds);
  virtual void Assign_Query_Flds(O_Query& query, T_Language language);
  // The request screen's selected dictionary fields and one of its controls
  // by name; none here.
  virtual void Selected_Dict_Flds(TStringList& fields);
  virtual O_abs_Control* Get_Control(const std::string& name);

  // ---- The run
  // The user asked to stop the run.
  virtual bool IS_CANCEL_NOW();
  // Lets pending window messages through while a run files elements.
  virtual void Process_Messages();
  // The progress window's captions; closed by End_Process.
  virtual void Show_Progress(const std::string& a_caption, const std::string& l_caption, T_Language language);
  virtual void End_Process();
  virtual void Set_Pages_Buttons();
  virtual void Update_Status_Bar();

  // ---- The configuration
  // The configuration's margins; false when the screen has no
  // configuration (every margin is then 0).
  virtual bool Report_Margins(T_Report_Margins& margins);
  // Row and column-header heights of tables; 0 leaves the table's own.
  virtual int ROW_HEIGHT();
  virtual int COL_HEAD_HEIGHT();
  // "1": lines between the rows and around the columns.
  virtual T_Logic Hor_Lines();
  virtual T_Logic Ver_Lines();
  // Sets an item's look from the configuration; false when it has none.
  virtual bool Set_Item(O_Rep_Custom_Item& item);
  // The configuration's font of an item; false when it has none.
  virtual bool Get_Item_Font(const O_Rep_Custom_Item& item, t_font& font);
  // "1" when the screen allows it; "0" here.
  virtual T_Logic allow_sort_columns();
  virtual T_Logic Print_Grp_Rows();
  virtual T_Logic Count_Rep_Rows();

  // ---- The printer and the panes
  // The printer page's printable height in inches; 11 without a printer.
  virtual double Printer_Page_Height_In_Inch();
  // The client width of the screen's report area; 0 for none.
  virtual int Client_Width();
  // Prints an element straight on the printer page (device `pdPrinter`).
  virtual void Print_Element(O_Element& element);
  // The printer starts a new sheet (device `pdPrinter`).
  virtual void Printer_New_Page();
  // A filed element, for panes that show the report while it is built.
  virtual void Element_Added(O_Element& element);
  // Opens the drill-down screen.
  virtual void Show_Drill_Down_Form(const T_Drill_Down_Request& request);
  // Repaints the element on the screen.
  virtual void Invalidate_Element(O_Element& element);
};

class O_CustomReport {
 public:
  O_CustomReport();
  O_CustomReport(const O_CustomReport&) = delete;
  O_CustomReport& operator=(const O_CustomReport&) = delete;
  virtual ~O_CustomReport();

  // The component name screens know the report by.
  const std::string& Name() const { return F_Name; }
  void SetName(const std::string& name) { F_Name = name; }

  // What the report publishes to its definition (rep_published.h): its
  // size, colour, page and stamp flags, its events and, last, its title
  // item by name among the items under its panel.
  virtual const O_Rep_Published<O_CustomReport>& Published() const { return Class_Published(); }
  static const O_Rep_Published<O_CustomReport>& Class_Published();

  // The screen that holds the report (not owned); null for none.
  O_Report_Host* Host() const { return F_Host; }
  void SetHost(O_Report_Host* host) { F_Host = host; }

  // ---- Languages
  // The current language; the first language of the system parameters at
  // creation.
  T_Language Language() const { return F_Language; }
  // Tells the bands of a new language.
  virtual void SetLanguage(T_Language language);
  // The language the pages were built in.
  T_Language Create_Language() const { return F_Create_Language; }
  void SetCreate_Language(T_Language language) { F_Create_Language = language; }
  std::string session_id() const;
  std::string Module_Id() const;

  // The dictionaries of every loaded module that number with the system
  // prefix, in the report's session (entries shared with the session's
  // lists); empty until `load_dict_list_has_prefix` fills it. Tables check
  // their rows' codes against them.
  const O_module_Dict_List& Dict_List_has_prefix() const { return *F_Dict_List_has_prefix; }
  // Refills the list; the status of the dictionaries' lookup (0).
  int load_dict_list_has_prefix();

  // ---- Geometry
  int ReportWidth() const { return F_ReportWidth; }
  // Items placed by alignment are placed again for the new width.
  void SetReportWidth(int width);
  // The host's printer page in screen pixels (11 inches without one).
  void Set_Run_Height();
  int ReportHeight() const { return F_ReportHeight; }
  // While designing the height is stored; at run time it is the printer
  // page's height (11 inches without a printer) in screen pixels, whatever
  // is given.
  void SetReportHeight(int height);
  // In inches of the screen, three decimals.
  double ReportWidthInInch() const;
  void SetReportWidthInInch(double inches);
  double ReportHeightInInch() const;
  void SetReportHeightInInch(double inches);
  // Whether the report is being designed (the height is then stored).
  bool Designing = false;

  int Left_Margin() const;
  int Top_Margin() const;
  int NetReportWidth() const;
  int NetReportHeight() const;
  int ReportBottom() const;
  double Margin_Width_Ratio() const;
  double Margin_Height_Ratio() const;
  // ReportWidth -= W.
  void Subtract_Width(int W) { F_ReportWidth -= W; }

  // ---- Pages and elements
  O_Rep_Page_List& Pages() { return F_Pages; }
  const O_Rep_Page_List& Pages() const { return F_Pages; }
  int PageCount() const { return F_Pages.count(); }
  T_Logic valid_page_no(int APageNo) const;
  // Elements over all pages.
  int Element_Count() const;
  // The largest right edge of a visible element's adjusted rectangle; 0
  // without elements.
  int Max_Element_Repot_Width() const;
  // On that page, the first column-data element on row Row_No whose
  // item's id is Col_Id; null otherwise or for an invalid page.
  O_Element* Get_Column_Element(int Page_No, const std::string& Col_Id, int Row_No) const;
  // On that page, the first band-item element whose item's id is Id.
  O_Element* Get_Item_Element(int Page_No, const std::string& Id) const;
  // The first element of the page whose stored left and top are the point.
  O_Element* GetElementFromPoint(int APage, int x, int y) const;
  // Takes the element: moves it right by the left margin, makes this its
  // report and `Printed_Page` its page, then prints it at once (device
  // `pdPrinter`, through the host; it is then freed) or files it on that
  // page. Returns the filed element; null when printed or refused.
  O_Element* Add_Element(std::unique_ptr<O_Element> Element);
  void Init_Local_PageCount() { Local_PageCount = 0; }
  // Copies width, height, title, languages, current page and the count of
  // pages begun from another report.
  void Assign_Report(const O_CustomReport& ARep);

  // ---- Bands
  // The report's panel: its direct children are the bands, in order.
  O_Rep_Control& Panel() { return F_Panel; }
  O_PageHeader* PagehCtrl() const;
  O_PageFooter* PageFCtrl() const;
  o_rep_table_abs* first_rep_table() const;
  T_Logic has_active_group() const;
  void Sort_Columns();
  T_Logic allow_sort_columns() const;
  // Adds a field per value item of the current page (named after the
  // item's component name, its first-language value); 0.
  int assign_Page_Items2Flds(O_Flds& flds) const;
  T_Logic Print_Grp_Rows() const;
  T_Logic Count_Rep_Rows() const;

  // ---- The run
  // Runs the report to the device: its own query record by record, page
  // header, tables and footer for each, the stamps on every page. Refused
  // while a run goes on, before a release and for `pdImage`.
  virtual void FireReport(T_Printing_Device To_Device);
  virtual void set_report_device(T_Printing_Device To_Device) { Print_Device = To_Device; }
  // Back to `NotProcessed`; during a run it only asks the run to stop.
  virtual void ReleaseReport();
  virtual T_Logic Begin_Report();
  virtual T_Logic DoScope();
  virtual void DoSkip();
  virtual T_Logic DoFilter();
  virtual T_Logic Do_Before_Event();
  virtual void Do_After_Event();
  virtual T_Logic Do_Before_New_Page();
  // A page break inside a table: footer, the next page and its header.
  virtual T_Logic New_Page();
  void AddPage();
  T_Logic Start_Record_Page();
  T_Logic Fire_Page_Header();
  T_Logic Fire_Page_Footer();
  T_Logic Can_Fire_Page_Header();
  int Table_Top();
  int Table_Bottom();
  T_Logic Check_New_Page(int Top_Loc);
  T_Logic Is_Page_Last(int Page_No) const { return Page_No == Last_Page ? kLogicTrue : kLogicFalse; }
  void CreateCancelElement(int ATop);
  // Whether the run was asked to stop (the host's flag or a release).
  bool Cancel_Requested();

  // The report's own query (not owned); null for none.
  O_Query* Query = nullptr;
  // The query fields of this run (owned copies).
  O_Flds& Query_Flds() { return *F_Query_Flds; }
  void SetQuery_Flds(const O_Flds& flds);
  int Open_Report_Query();
  void DoAssign_Query_Flds();
  void Close_Report_Query();

  // Events. A result starts as "0" for OnScope and "1" for the others.
  std::function<void(O_Query* query, T_Logic& ok)> OnScope;
  std::function<void(O_Query* query)> OnSkip;
  std::function<void(O_Query* query, T_Logic& ok)> OnFilter;
  std::function<void(T_Logic& result)> Before_Event;
  std::function<void(O_CustomReport& sender)> After_Event;
  std::function<void(T_Logic& result)> Before_New_Page;
  std::function<void(O_Query* query, O_Flds& flds)> OnAssign_Query_Flds;

  // The runs begun so far (1 in the first run); tables restart what they
  // count over a run when it changes.
  int Run_Serial() const { return F_Run_Serial; }

  // What the run met, each number with each text once (a table notes
  // every column it cannot fill); written to the error log.
  const std::vector<T_Rep_Note>& Notes() const { return F_Notes; }
  void Add_Note(int code, const std::string& text);

  // ---- Page stamps
  T_Logic Print_Date = kLogicTrue;
  T_Logic Print_Time = kLogicTrue;
  T_Logic Print_User = kLogicTrue;
  T_Logic Print_PageNo = kLogicTrue;
  T_Logic Print_System = kLogicTrue;
  T_Logic Print_Customer = kLogicTrue;
  T_Logic Print_comp_logo = kLogicFalse;
  T_Logic ignore_extra_where = kLogicFalse;
  // Left, top, width, height; a value below 1 is the default.
  int logo_coordinate[4] = {0, 0, 0, 0};
  const t_font& System_Font() const { return *F_System_Font; }
  const t_font& Customer_Font() const { return *F_Customer_Font; }
  void Print_Page_Top();
  int Add_Page_Top_Stamps();
  // (width, height); both 0 when nothing is added.
  std::pair<int, int> Add_Customer_Name_Element();
  int Add_Date_Time_PageNo_Element(int Top, int used_width, int page_no);
  std::pair<std::string, std::string> Build_Stamp_Texts(int page_no, int page_count) const;
  void Rebuild_Date_Time_PageNo_Element(O_Element& E, int Page_No, int Max_Pages);
  int Add_System_Name_Element(int top);
  void Add_Comp_logo(int top);
  void Add_Customer_Logo() {}

  // ---- Run state
  O_Rep_Custom_Item* Report_Title = nullptr;
  T_Color Color = 0xFFFFFF;
  T_Logic Separate_Pages = kLogicTrue;
  int Current_Page = -1;
  int Printed_Page = -1;
  int Local_PageCount = -1;
  int Last_Page = -1;
  int Current_Top = 0;
  T_Logic Prev_Page_Fired = kLogicTrue;
  TProcessStatus Process_Status = NotProcessed;
  T_Printing_Device Print_Device = pdNone;
  T_basic_Page_No_Position Page_No_Position = pnpTop;
  O_Element* Selected_Element = nullptr;
  O_basic_rep_Row_Info* Selected_Row_Info = nullptr;
  std::string Search_Value;

 private:
  T_Report_Margins Margins() const;
  T_Logic Begin_Record(bool separate);
  void Run_Records();
  int Measure_Width(const std::string& text, const t_font& font) const;
  // The host's message processing, at most every 30 ms of the clock
  // source; then the host's stop request is read.
  void Let_Messages_Through();

  O_Report_Panel F_Panel{this};
  std::unique_ptr<O_Flds> F_Query_Flds;
  std::unique_ptr<O_module_Dict_List> F_Dict_List_has_prefix;
  std::unique_ptr<t_font> F_System_Font;
  std::unique_ptr<t_font> F_Customer_Font;
  std::vector<T_Rep_Note> F_Notes;
  bool F_Cancel_Request = false;
  int F_Run_Serial = 0;
  bool F_Fresh_Page = false;
  int F_Header_Depth = 0;
  // The clock reading (milliseconds) of the last message processing; none
  // yet in this run while F_Messages_Started is false.
  long long F_Last_Messages = 0;
  bool F_Messages_Started = false;

  O_Report_Host* F_Host = nullptr;
  std::string F_Name;
  T_Language F_Language;
  T_Language F_Create_Language;
  int F_ReportWidth = 0;
  int F_ReportHeight = 0;
  O_Rep_Page_List F_Pages;
};

// The report placed on output screens.
class O_Report : public O_CustomReport {
 public:
  O_Report() = default;
};

// Reads the report's published properties and events from its object of a
// definition through its table (`Published`); `screen` holds the handlers
// its events name (null: none, and a handler name fails the read). Throws
// the definition's load error on the first fault, as `Read_Rep_Published`.
void Read_Report(O_CustomReport& report, Def_Object& object, o_Abs_form* screen);

// The report read from a definition text of one object: 0, or
// kDefinition_Load_Error with "<file>: <key>: <what>" in `error`.
int Load_Report_Definition(O_CustomReport& report, std::string_view file, std::string_view json_text,
                           o_Abs_form* screen, std::string& error);

}  // namespace vdo

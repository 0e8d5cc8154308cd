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
#include <memory>
#include <string>

#include "core/enums.h"
#include "core/types.h"
#include "reports/engine/pages/pages.h"

namespace vdo {

class O_Rep_Custom_Item;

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

// The screen that holds a report, as the report sees it. Every answer here
// is that of a report on no output screen.
class O_Report_Host {
 public:
  O_Report_Host() = default;
  O_Report_Host(const O_Report_Host&) = delete;
  O_Report_Host& operator=(const O_Report_Host&) = delete;
  virtual ~O_Report_Host() = default;

  // The configuration's margins; false when the screen has no
  // configuration (every margin is then 0).
  virtual bool Report_Margins(T_Report_Margins& margins);
  // The screen's session; "" for none (the report then uses the default).
  virtual std::string Session_Id();
  // The screen's module id; "" for none (the report then answers "00").
  virtual std::string Module_Id();
  // The printer page's printable height in inches; 11 without a printer.
  virtual double Printer_Page_Height_In_Inch();
  // Lets pending window messages through while a run files elements.
  virtual void Process_Messages();
  // Prints an element straight on the printer page (device `pdPrinter`).
  virtual void Print_Element(O_Element& element);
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

  // The screen that holds the report (not owned); null for none.
  O_Report_Host* Host() const { return F_Host; }
  void SetHost(O_Report_Host* host) { F_Host = host; }

  // ---- Languages
  // The current language; the first language of the system parameters at
  // creation.
  T_Language Language() const { return F_Language; }
  virtual void SetLanguage(T_Language language) { F_Language = language; }
  // The language the pages were built in.
  T_Language Create_Language() const { return F_Create_Language; }
  void SetCreate_Language(T_Language language) { F_Create_Language = language; }
  std::string session_id() const;
  std::string Module_Id() const;

  // ---- Geometry
  int ReportWidth() const { return F_ReportWidth; }
  void SetReportWidth(int width) { F_ReportWidth = width; }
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

  O_Report_Host* F_Host = nullptr;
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

}  // namespace vdo

// What the forms engine asks of the report engine and of report output,
// printing and messaging, which sit above it: two small interfaces, each
// with a registry. The libraries above register their implementations at
// start-up; until then the defaults answer the neutral case: no report,
// nothing printed but the print answered "1", no mail sent, no internal
// mail, no picture.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/types.h"

class QImage;

namespace vdo {

class O_Flds;
class U_Abs_form;

class O_Report_Services {
 public:
  O_Report_Services() = default;
  O_Report_Services(const O_Report_Services&) = delete;
  O_Report_Services& operator=(const O_Report_Services&) = delete;
  virtual ~O_Report_Services() = default;

  // The screen's report as PDF under the file name; the name used, "" when
  // the screen has no report (the default).
  virtual std::string Save_Report_To_PDF(U_Abs_form& form, const std::string& file_name) {
    return (void)form, (void)file_name, std::string();
  }
  // True when the screen has a report (a report-output screen); false.
  virtual bool Has_Report(U_Abs_form& form) { return (void)form, false; }
  // Exports the screen's report to HTML; nothing by default.
  virtual void Export_Report_To_HTML(U_Abs_form& form) { (void)form; }
};

// The devices of `Print_Preprint_From_Flds`.
inline constexpr int kPreprint_To_Printer = 1;

// A pre-printed layout loaded for one print: its items by name, each with
// a print x, a print width and a visibility.
class O_Preprint_Layout {
 public:
  O_Preprint_Layout() = default;
  O_Preprint_Layout(const O_Preprint_Layout&) = delete;
  O_Preprint_Layout& operator=(const O_Preprint_Layout&) = delete;
  virtual ~O_Preprint_Layout() = default;
  // The item's x and width; false (both kept) when the layout has no item
  // of that name.
  virtual bool Item_Geometry(const std::string& name, int& x, int& width) = 0;
  // The item made visible at x with the width.
  virtual void Show_Item(const std::string& name, int x, int width) = 0;
  // The item taken out of the layout.
  virtual void Remove_Item(const std::string& name) = 0;
  // The layout linked to the screen's grids: their columns' positions
  // spread over the layout's grid items.
  virtual void Set_Grids_data() = 0;
  // Prints with the layout's own number of copies; "1" when printed.
  virtual T_Logic Print() = 0;
};

class O_Output_Services {
 public:
  O_Output_Services() = default;
  O_Output_Services(const O_Output_Services&) = delete;
  O_Output_Services& operator=(const O_Output_Services&) = delete;
  virtual ~O_Output_Services() = default;

  // Prints the screen on its pre-printed stationery; "1".
  virtual T_Logic Print_Form_PrePrinted(U_Abs_form& form) { return (void)form, kLogicTrue; }
  // Prints a record's fields on the named pre-printed layout, with the
  // layout's argument (a document that is no screen: an invoice saved by
  // another screen); "1".
  virtual T_Logic Print_Layout_PrePrinted(const std::string& session_id, const std::string& layout,
                                          const O_Flds& fields, int argument) {
    return (void)session_id, (void)layout, (void)fields, (void)argument, kLogicTrue;
  }
  // Prints the screen's own pre-printed layout (by its form-property
  // component's name, else the screen's) on the selected printer; copies
  // above 0 replace the layout's own number. "1" when printed; the default
  // prints nothing ("0").
  virtual T_Logic Print_Form_Preprint(U_Abs_form& form, int copies) { return (void)form, (void)copies, kLogicFalse; }
  // Prints the named layout of the screen (the name as given, else with
  // "_A" or "_E" by the screen's language) on the selected printer; "1"
  // when printed, nothing when there is no such layout. The default prints
  // nothing ("0").
  virtual T_Logic Print_Preprint_Layout(U_Abs_form& form, const std::string& layout, int copies) {
    return (void)form, (void)layout, (void)copies, kLogicFalse;
  }
  // Prints the named pre-printed layout filled from the field list, with
  // no screen, on the device (kPreprint_To_Printer: the selected printer);
  // "1" when the layout file exists and was printed, "0" without printing
  // when it is missing. The default has no layouts ("0").
  virtual T_Logic Print_Preprint_From_Flds(const std::string& session_id, const O_Flds& fields,
                                           const std::string& layout, int device) {
    return (void)session_id, (void)fields, (void)layout, (void)device, kLogicFalse;
  }
  // The screen's named pre-printed layout loaded for printing on the
  // selected printer; null when it cannot be loaded (the default: no
  // layouts until the report engine is there).
  virtual std::unique_ptr<O_Preprint_Layout> Load_Preprint_Layout(U_Abs_form& form, const std::string& layout) {
    return (void)form, (void)layout, nullptr;
  }
  // The installed printers (QPrinterInfo's names), the selected one (the
  // system's default until one is selected), and selecting one by name:
  // false, the selection kept, for a name that is not installed (case
  // ignored).
  virtual std::vector<std::string> Printer_Names();
  virtual std::string Current_Printer();
  virtual bool Select_Printer(const std::string& name);
  // Opens the mail form with the files attached; nothing by default.
  virtual void Show_Send_Mail_Form(const std::string& session_id, int language, const std::vector<std::string>& files) {
    (void)session_id, (void)language, (void)files;
  }
  // Loads the user's internal mail when it is used; nothing by default.
  virtual void Load_Bareed_If_Used(const std::string& session_id) { (void)session_id; }
  // The unread internal messages; 0.
  virtual int Unread_Count() { return 0; }
  // The picture of a dictionary record: 0 when loaded; -1 (none) by default.
  virtual int Load_Dict_Image(const std::string& session_id, const std::string& dict_id, const std::string& key,
                              int index, QImage& picture) {
    return (void)session_id, (void)dict_id, (void)key, (void)index, (void)picture, -1;
  }
  // The module's table definitions counted by its table scan; 0.
  virtual int Module_RW_Table_Count(const std::string& session_id, const std::string& module_id,
                                    const std::string& company_id) {
    return (void)session_id, (void)module_id, (void)company_id, 0;
  }

 private:
  std::string f_printer;
  bool f_printer_chosen = false;
};

// The registered services (the defaults when none is).
O_Report_Services& Report_Services();
O_Output_Services& Output_Services();
// Register (null: the default) and return the one registered before.
O_Report_Services* Register_Report_Services(O_Report_Services* services);
O_Output_Services* Register_Output_Services(O_Output_Services* services);

}  // namespace vdo

// The program's one printer: every print, whatever prints it, begins, pages,
// ends or aborts its document on the object `GetPrinter` answers, and a
// printer a screen selects is the one the next print uses.
//
// Installed printers are the system's queues (QPrinterInfo, CUPS) and the
// file printers registered here: a file printer writes each document as a
// PDF to its file. A queue may also print to a file: its port "FILE:" asks
// the file's name (`Set_Printer_Device`).
//
// A document printed to a file is written under a temporary name beside the
// file and renamed when it ends, so an aborted or failed document leaves
// nothing at the target. A second document is refused while one is
// printing (the running one goes on).
#pragma once

#include <QPainter>
#include <QPrinter>
#include <memory>
#include <string>
#include <vector>

#include "core/enums.h"
#include "core/types.h"

namespace vdo {

// The port of a printer printing to a file.
inline constexpr const char* kPort_File = "FILE:";

class O_Printer {
 public:
  O_Printer();
  O_Printer(const O_Printer&) = delete;
  O_Printer& operator=(const O_Printer&) = delete;
  ~O_Printer();

  // The installed printers: the system's queues, then the file printers.
  std::vector<std::string> Names() const;
  // The selected printer: the system's default until one is selected (""
  // when nothing is installed).
  std::string Current() const;
  // Selects the installed printer of the name (case ignored); false, the
  // selection kept, for a name that is not installed or while printing.
  bool Select(const std::string& name);

  // A file printer named `name` writing its documents to `file` (PDF),
  // listed as installed; registering a name again changes its file.
  void Add_File_Printer(const std::string& name, const std::string& file);
  // Takes the file printer out of the list (selected: the default again).
  void Remove_File_Printer(const std::string& name);

  // The device of the selected printer: its name, its driver ("CUPS" for a
  // queue, "PDF" for a file printer), its port (kPort_File when printing to
  // a file, else the queue's name) and the file it prints to ("" for a
  // queue). False when nothing is installed.
  bool Get_Device(std::string& device, std::string& driver, std::string& port, std::string& file) const;
  // Selects the device (an empty device keeps the selected printer) with
  // the port: kPort_File asks the file's name through the file-dialog
  // service (the file printed to so far offered), any other port prints to
  // the queue itself. False, nothing changed, for a device not installed,
  // a cancelled question or while printing.
  bool Set_Device(const std::string& device, const std::string& driver, const std::string& port,
                  T_Language language);

  // The printer itself: page layout, resolution, orientation, copies and
  // document name are set here before a document begins.
  QPrinter& Device() { return *f_printer; }
  // The painter begun on the printer while a document prints.
  QPainter& Canvas() { return f_painter; }
  // The page in device pixels (the paper) and the printable area within it.
  QRect Page_Rect() const;
  QRect Paint_Rect() const;

  bool Printing() const { return f_printing; }
  // Begins a document: 0; kErr_Print_Running while one prints (it goes
  // on); kErr_Print_Not_Started when the printer cannot start it (nothing
  // written). -1 when nothing is installed.
  int Begin();
  // Starts the next page of the document; false when none prints.
  bool New_Page();
  // Ends the document: 0 (nothing when none prints); kErr_Print_Not_Started
  // when its file could not take the document's name (nothing left).
  int End();
  // Drops the document: a file printer leaves no file. A queue's document
  // cannot be taken back once its engine started it: it is ended.
  void Abort();

 private:
  struct File_Printer {
    std::string name;
    std::string file;
  };
  const File_Printer* file_printer(const std::string& name) const;
  // The printer's target file for the next document ("" for a queue).
  std::string target_file() const;
  void discard_temp();

  std::unique_ptr<QPrinter> f_printer;
  QPainter f_painter;
  std::vector<File_Printer> f_file_printers;
  std::string f_selected;       // "" the system's default
  std::string f_port_file;      // a queue's port "FILE:": its file
  std::string f_temp;           // the document's temporary file while printing
  std::string f_target;         // the name it takes when it ends
  bool f_printing = false;
};

// The program's printer, made at its first use.
O_Printer& GetPrinter();
// Drops it (a document still printing is aborted); the library's stop.
void Release_Printer();

// The printer functions over `GetPrinter`. Messages speak the language.
// True when at least one printer is installed.
bool Printers_Exist();
// True when printers exist and a document is printing.
bool Printer_Is_Printing();
// Begins a document when printers exist; false otherwise. A document
// already printing is not touched: message -1270 and false. A printer that
// cannot start the document: message -1271 and false, nothing written.
bool Begin_Print_Doc(T_Language language);
// Ends the printing document (nothing when none prints); a file that could
// not be written gives message -1271.
void End_Print_Doc(T_Language language);
// Drops the printing document; nothing when none prints.
void Abort_Printing();
// The selected printer's device (see `O_Printer::Get_Device`).
bool Get_Printer_Device(std::string& device, std::string& driver, std::string& port, std::string& file);
// Selects a printer device (see `O_Printer::Set_Device`).
bool Set_Printer_Device(const std::string& device, const std::string& driver, const std::string& port,
                        T_Language language);
// Shows the print dialog without owner, its page range offered for a
// document of `pages` pages (none below 2); "1" when the user confirmed.
T_Logic Show_Print_Dialog(T_Language language, int pages = 0);

}  // namespace vdo

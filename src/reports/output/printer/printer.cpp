/*
 * Holds the program's single printer and takes one document at a time from `Begin` through
 * `New_Page` to `End` or `Abort`. `f_printing` guards that order: while it is set, selecting,
 * changing the device and a second `Begin` are refused. `target_file` decides between a queue and
 * a PDF file; a non-empty `f_temp` marks the file case, which `End` finishes by renaming. The free
 * functions at the end pass their calls to `GetPrinter` and turn its error codes into messages.
 */
#include "reports/output/printer/printer.h"

#include <QPrinterInfo>
#include <QString>
#include <filesystem>
#include <system_error>

#include "controls/services/file_dialogs.h"
#include "core/status.h"
#include "reports/output/printer/print_dialog.h"
#include "session/message_boxes.h"

namespace vdo {
namespace {

// Compared as QString so that case is also ignored for letters beyond ASCII.
bool same_name(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// Returns the owning pointer by reference, so that `GetPrinter` can fill it and `Release_Printer`
// can empty it. A printer made after a release starts with no selection and no file printers.
std::unique_ptr<O_Printer>& the_printer() {
  static std::unique_ptr<O_Printer> printer;
  return printer;
}

}  // namespace

O_Printer::O_Printer() : f_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

// Runs while the members still exist: a painter still active has to end before its QPrinter is
// destroyed.
O_Printer::~O_Printer() { Abort(); }

std::vector<std::string> O_Printer::Names() const {
  std::vector<std::string> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(name.toStdString());
  for (const File_Printer& printer : f_file_printers) names.push_back(printer.name);
  return names;
}

std::string O_Printer::Current() const {
  const std::vector<std::string> names = Names();
  if (names.empty()) return "";
  // A selected printer that is no longer listed is passed over, but `f_selected` is kept, so it
  // counts again once it is back. The fallback is the system default, then the first name.
  if (!f_selected.empty())
    for (const std::string& name : names)
      if (name == f_selected) return name;
  const std::string system_default = QPrinterInfo::defaultPrinterName().toStdString();
  return system_default.empty() ? names.front() : system_default;
}

bool O_Printer::Select(const std::string& name) {
  if (f_printing) return false;
  for (const std::string& installed : Names())
    if (same_name(installed, name)) {
      // The installed spelling is stored, not the caller's, because `Current` and `file_printer`
      // compare exactly. Selecting "office" when "Office" is installed stores "Office".
      f_selected = installed;
      // A file chosen for the earlier port does not carry over, even when the same printer is
      // selected again.
      f_port_file.clear();
      return true;
    }
  return false;
}

const O_Printer::File_Printer* O_Printer::file_printer(const std::string& name) const {
  for (const File_Printer& printer : f_file_printers)
    if (printer.name == name) return &printer;
  return nullptr;
}

void O_Printer::Add_File_Printer(const std::string& name, const std::string& file) {
  for (File_Printer& printer : f_file_printers)
    if (printer.name == name) {
      printer.file = file;
      return;
    }
  f_file_printers.push_back({name, file});
}

void O_Printer::Remove_File_Printer(const std::string& name) {
  std::erase_if(f_file_printers, [&](const File_Printer& printer) { return printer.name == name; });
  // Removing a printer that is not the selected one leaves the selection and its port file alone.
  if (f_selected != name) return;
  f_selected.clear();
  f_port_file.clear();
}

bool O_Printer::Get_Device(std::string& device, std::string& driver, std::string& port, std::string& file) const {
  device = Current();
  if (device.empty()) return false;
  const File_Printer* printer = file_printer(device);
  driver = printer ? "PDF" : "CUPS";
  file = target_file();
  // A target file alone decides the port, so a file printer with a file set reports kPort_File
  // without `Set_Device` having asked for one.
  port = file.empty() ? device : kPort_File;
  return true;
}

bool O_Printer::Set_Device(const std::string& device, const std::string& driver, const std::string& port,
                           T_Language language) {
  (void)driver;  // the device's name decides its driver
  if (f_printing) return false;
  const std::string before = f_selected;
  if (!device.empty() && !Select(device)) return false;
  if (port != kPort_File) {
    f_port_file.clear();
    return true;
  }
  // `target_file` is read after `Select`, so the file offered belongs to the new device: a file
  // printer's registered file, or nothing for a newly selected queue.
  const std::string file = File_Dialogs().Save_File_Name(nullptr, language, target_file(), "PDF (*.pdf)");
  if (file.empty()) {
    f_selected = before;
    return false;
  }
  f_port_file = file;
  return true;
}

std::string O_Printer::target_file() const {
  // A file asked for through the port wins over the file registered with a file printer.
  if (!f_port_file.empty()) return f_port_file;
  const File_Printer* printer = file_printer(Current());
  return printer ? printer->file : "";
}

QRect O_Printer::Page_Rect() const { return f_printer->paperRect(QPrinter::DevicePixel).toRect(); }

QRect O_Printer::Paint_Rect() const { return f_printer->pageRect(QPrinter::DevicePixel).toRect(); }

int O_Printer::Begin() {
  const std::string device = Current();
  // -1 is kept apart from the error codes: `Begin_Print_Doc` returns false on it without a
  // message.
  if (device.empty()) return -1;
  if (f_printing) return kErr_Print_Running;
  const std::string target = target_file();
  if (target.empty()) {
    // The same QPrinter serves each document, so file output left from an earlier one has to be
    // switched off before the queue is named.
    f_printer->setOutputFileName(QString());
    f_printer->setOutputFormat(QPrinter::NativeFormat);
    f_printer->setPrinterName(QString::fromStdString(device));
    f_temp.clear();
  } else {
    // The document is written beside its file under a name of its own and
    // takes the file's name only when it ends whole.
    f_printer->setOutputFormat(QPrinter::PdfFormat);
    // For "a.pdf" this is "a.pdf.printing". Qt chooses PDF by itself only for names ending in
    // ".pdf", hence the explicit format above. Being in the target's folder lets `End` rename the
    // file instead of copying it.
    f_temp = target + ".printing";
    std::error_code ignored;
    std::filesystem::remove(f_temp, ignored);
    f_printer->setOutputFileName(QString::fromStdString(f_temp));
  }
  // On failure `f_printing` is still false, so a later `Begin` can try again.
  if (!f_painter.begin(f_printer.get())) {
    discard_temp();
    return kErr_Print_Not_Started;
  }
  // The target is fixed here; registering another file for the printer while it prints does not
  // redirect the running document.
  f_target = target;
  f_printing = true;
  return 0;
}

bool O_Printer::New_Page() { return f_printing && f_printer->newPage(); }

int O_Printer::End() {
  if (!f_printing) return 0;
  f_printing = false;
  // The painter ends first, as that completes the output; only then may the file take its final
  // name. The rename replaces an older file of that name.
  const bool ended = f_painter.end();
  if (f_temp.empty()) return ended ? 0 : kErr_Print_Not_Started;
  std::error_code error;
  if (ended) std::filesystem::rename(f_temp, f_target, error);
  // `error` stays clear when no rename was tried, so both causes are tested.
  if (!ended || error) {
    discard_temp();
    return kErr_Print_Not_Started;
  }
  f_temp.clear();
  return 0;
}

void O_Printer::Abort() {
  if (!f_printing) return;
  f_printing = false;
  // The abort comes before the painter ends, so that ending does not complete the job as a normal
  // one. The temporary file is removed last, once nothing writes to it.
  f_printer->abort();
  f_painter.end();
  discard_temp();
}

void O_Printer::discard_temp() {
  if (f_temp.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(f_temp, ignored);
  f_temp.clear();
}

O_Printer& GetPrinter() {
  std::unique_ptr<O_Printer>& printer = the_printer();
  if (!printer) printer = std::make_unique<O_Printer>();
  return *printer;
}

void Release_Printer() { the_printer().reset(); }

bool Printers_Exist() { return !GetPrinter().Names().empty(); }

bool Printer_Is_Printing() { return Printers_Exist() && GetPrinter().Printing(); }

bool Begin_Print_Doc(T_Language language) {
  const int rc = GetPrinter().Begin();
  if (rc == 0) return true;
  // Shows a message for each failure except -1, where no printer is installed.
  if (rc != -1) Show_Error_No(language, rc);
  return false;
}

void End_Print_Doc(T_Language language) {
  const int rc = GetPrinter().End();
  if (rc != 0) Show_Error_No(language, rc);
}

void Abort_Printing() { GetPrinter().Abort(); }

bool Get_Printer_Device(std::string& device, std::string& driver, std::string& port, std::string& file) {
  return GetPrinter().Get_Device(device, driver, port, file);
}

bool Set_Printer_Device(const std::string& device, const std::string& driver, const std::string& port,
                        T_Language language) {
  return GetPrinter().Set_Device(device, driver, port, language);
}

T_Logic Show_Print_Dialog(T_Language language, int pages) {
  TPRINT_DIALOG dialog(nullptr, language);
  // The default of 0 pages switches the page range off.
  dialog.Set_Page_Count(pages);
  return dialog.Execute() ? kLogicTrue : kLogicFalse;
}

}  // namespace vdo

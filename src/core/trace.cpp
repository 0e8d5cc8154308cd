// The trace list and the names of report folders and report files.
#include "core/trace.h"

#include <filesystem>
#include <system_error>

#include "core/number.h"
#include "core/predicates.h"
#include "core/text.h"

namespace vdo {

namespace {

// Keeps one list of trace lines for the whole process and builds the paths of report, image, PDF
// and temporary files. The trace routines all reach the list through one accessor, which creates
// it on first use, so a line can be added even during static initialization. The path builders
// share no state: folder names go through a directory scan that returns the spelling on disk, and
// a report file name goes through it twice, first for its folder and then for the file inside it.
// None of them creates a folder or a file.
TStringList& trace_lines() {
  static TStringList lines;
  return lines;
}

// `base_folder` + the sub-folder `name` as found on disk + "/".
std::string sub_folder(std::string_view base_folder, std::string_view name) {
  return Entry_Name_In(base_folder, name) + "/";
}

}  // namespace

// ---- Trace list ------------------------------------------------------------

void Start_Trace_Lines(std::string_view text) {
  Clear_Trace_Lines();
  Add_Trace_Line(text);
}

void Add_Trace_Line(std::string_view text) {
  std::string line = Now_Time_Text();
  line += "  --  ";
  line += text;
  trace_lines().push_back(std::move(line));
}

void Clear_Trace_Lines() { trace_lines().clear(); }

const TStringList& Get_Trace_Lines() { return trace_lines(); }

// ---- Folders and report file names ----------------------------------------------

std::string Entry_Name_In(std::string_view folder, std::string_view name) {
  const std::string wanted = Upper_Text(name);
  const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".")
                                                   : std::filesystem::path(folder);
  // The error code keeps the scan from throwing when the folder is missing or unreadable; the name
  // is then returned as it was asked for.
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec);
  if (!ec) {
    std::string exact_case;
    std::string other_case;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
      if (ec) break;
      const std::string entry = it->path().filename().string();
      // The scan goes on after a match in another case, because the exact name may come later and
      // wins. With "REP" and "Rep" both on disk, "Rep" is returned; with only "REP" and "rep", the
      // first one met, in no guaranteed order.
      if (entry == name) exact_case = entry;
      else if (other_case.empty() && Upper_Text(entry) == wanted) other_case = entry;
    }
    if (exact_case.empty() && !other_case.empty()) return std::string(folder) + other_case;
  }
  return std::string(folder) + std::string(name);
}

std::string Rep_Folder(std::string_view base_folder) { return sub_folder(base_folder, "Rep"); }

std::string RepImg_Folder(std::string_view base_folder) {
  return sub_folder(base_folder, "RepImg");
}

std::string Pdf_Folder(std::string_view base_folder) { return sub_folder(base_folder, "PDF"); }

std::string Temp_Folder(std::string_view base_folder) { return sub_folder(base_folder, "Temp"); }

std::string Report_Base_Name(std::string_view /*module_id*/, std::string_view module_no,
                             std::string_view report_no) {
  return "R" + Base36_Code2(std::string(module_no)) + Pad_Left(report_no, '0', 3);
}

std::string Report_File_Name(std::string_view base_folder, std::string_view module_id,
                             std::string_view module_no, std::string_view report_no) {
  return Entry_Name_In(Rep_Folder(base_folder),
                       Report_Base_Name(module_id, module_no, report_no) + ".RPT");
}

std::string Report_Image_Name(std::string_view base_folder, std::string_view module_id,
                              std::string_view module_no, std::string_view report_no) {
  return RepImg_Folder(base_folder) + Report_Base_Name(module_id, module_no, report_no);
}

}  // namespace vdo

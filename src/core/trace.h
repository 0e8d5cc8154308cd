// The in-memory trace of time-stamped lines a developer can show on any
// screen, and the names of the folders and files where reports, report
// images, PDF files and temporary files are kept.
//
// Folder names are the system's own ("Rep", "RepImg", "PDF", "Temp") put
// under a base folder that ends in "/". A folder or report file that already
// exists under another case ("REP", "r0c005.rpt") is found and named as it
// is on disk; a missing one gets the system's spelling. A report image name
// has no extension: only its folder is looked up.
#pragma once

#include <string>
#include <string_view>

#include "core/lines.h"

namespace vdo {

// ---------------------------------------------------------------------------
// The trace list: lines "hh:mm:ss  --  text", the time read from the clock
// of globals.h. Lives for the whole run; used on the main thread only.

// Empties the trace list, then Add_Trace_Line of the text.
void Start_Trace_Lines(std::string_view text);
// Appends the time-stamped line.
void Add_Trace_Line(std::string_view text);
// Empties the trace list.
void Clear_Trace_Lines();
// The trace list itself (not a copy).
const TStringList& Get_Trace_Lines();

// ---------------------------------------------------------------------------
// Folders and report file names

// `folder` + the entry of that folder whose name equals `name` ignoring
// case (a-z only), spelled as on disk; `folder` + `name` when there is none
// or the folder cannot be read. `folder` ends in "/" or is "".
std::string Entry_Name_In(std::string_view folder, std::string_view name);

// The base folder + "Rep/" (report definitions), "RepImg/" (report images),
// "PDF/" (PDF output), "Temp/" (temporary files).
std::string Rep_Folder(std::string_view base_folder);
std::string RepImg_Folder(std::string_view base_folder);
std::string Pdf_Folder(std::string_view base_folder);
std::string Temp_Folder(std::string_view base_folder);

// "R" + Base36_Code2 of the module number + the report number padded on the
// left with "0" to 3 characters (never cut): module 12, report 5 give
// "R0C005". The module id does not enter the name.
std::string Report_Base_Name(std::string_view module_id, std::string_view module_no,
                             std::string_view report_no);
// Rep_Folder of the base folder + Report_Base_Name + ".RPT".
std::string Report_File_Name(std::string_view base_folder, std::string_view module_id,
                             std::string_view module_no, std::string_view report_no);
// RepImg_Folder of the base folder + Report_Base_Name (no extension).
std::string Report_Image_Name(std::string_view base_folder, std::string_view module_id,
                              std::string_view module_no, std::string_view report_no);

}  // namespace vdo

// Files: file-name and folder routines, listing and deleting files, text
// files written line by line, whole-file reading, the session's error log
// "ERRLog.Log", and the names of the three configuration files.
//
// Rules every routine here keeps:
//   - paths use "/"; a folder given to be joined with a name ends in "/";
//   - an existing file or folder is found without regard to letter case
//     (a-z only): "orvaneini.cfg" answers for "OrvaneINI.CFG", in every
//     folder of the path (`Find_Path_No_Case`); a name that exists under
//     its own spelling is taken first;
//   - text files hold code page 1256 lines, each written with CR LF; they
//     read back with LF or CR LF (the core's `Load_Text_File` is the reader);
//   - every call opens and closes its own file: no handle is shared between
//     calls, so nothing here is left open after a failure;
//   - statuses are 0 for success, the system's error number (errno, above 0)
//     when a file operation fails, and -1031 when no file is named. The
//     T_Logic routines answer "1" or "0" and report nothing else.
#pragma once

#include <string>
#include <string_view>

#include "core/err_log.h"
#include "core/lines.h"
#include "core/status.h"
#include "core/types.h"

namespace vdo {

// The path with each folder and the file found without regard to case:
// every part that exists under another case is spelled as on disk. From the
// first part found under no spelling on, the rest stays as given.
std::string Find_Path_No_Case(const std::string& path);

// ---------------------------------------------------------------------------
// File names and folders. The name part of a path is what follows its last
// "/"; the extension rules look at the name part only, so a folder holding
// a dot ("/home/u/.cache/") does not count.

// `folder` and `name` joined by exactly one "/" (none added to an empty
// folder).
std::string Join_Path(std::string_view folder, std::string_view name);
// The folder with a trailing "/" (the empty text stays empty).
std::string Folder_Path(std::string_view folder);

// The text after the last "." of the name; "" when it has none.
std::string Get_File_Ext(const std::string& name);
// The path without everything from the first "." of its name on ("report"
// for "report.old.txt"); the path unchanged when the name holds no ".".
std::string Remove_File_Ext(const std::string& name);
// Remove_File_Ext(name) + "." + extension.
std::string Change_File_Ext(const std::string& name, const std::string& extension);
// The folder of the path without its trailing "/" ("" for a bare name, "/"
// for a name in the root folder).
std::string Get_File_Dir(const std::string& path);
// Creates the folder of the path with every missing parent folder. "1" when
// the folder exists afterwards or the path has no folder part; "0" when it
// could not be made.
T_Logic Force_File_Dir(const std::string& path);
// "1" when the folder of the path exists ("0" for a bare name).
T_Logic File_Dir_Is_Exist(const std::string& path);
// "1" when the path names an existing file (not a folder).
T_Logic File_Is_Exist(const std::string& path);
// "1" when the file was deleted.
T_Logic Delete_Disk_File(const std::string& path);
// Deletes every file in the folder of the path and, recursively, in its
// subfolders; the folders stay. Links are deleted, never followed.
void Delete_Dir_Files(const std::string& path);
// The files (not folders) of the folder of the path whose names match the
// mask ("*" and "?", letter case ignored), as folder + "/" + name, sorted by
// name; none when the folder does not exist.
TStringList Get_Dir_Files(const std::string& path, const std::string& mask);
// Copies the source to the target when the source exists and the target
// does not; the target's folder must exist. "1" when copied. A failed copy
// leaves no target behind.
T_Logic Copy_New_File(const std::string& source, const std::string& target);
// "1" when the session's data path + "PrePrn/" + name + ".ini" exists.
T_Logic PrePrn_Ini_Is_Exist(const std::string& session_id, const std::string& name);
// Every character other than a letter, a digit or "_" replaced by "_".
std::string Make_Valid_Name(const std::string& text);

// The configuration files: folder + "OrvaneINI.CFG" (the system database's
// connection, in a data folder), folder + "OrvaneLOC.CFG" (the local
// database's connection, in the program folder), and the program folder
// (`Get_Main_Path`) + "OrvanePROG.CFG" (start-up switches).
std::string Sys_Connection_File_Name(const std::string& folder);
std::string Local_Connection_File_Name(const std::string& folder);
std::string Prog_Settings_File_Name();

// ---------------------------------------------------------------------------
// Text files. Each writer creates the file's missing folders first and
// stops at the first line it cannot write, returning its status; a list
// without lines gives 0.

// Creates or empties the file and writes every line.
int Save_Lines_To_File(const std::string& path, const TStringList& lines);
// Appends every line, creating the file when it is missing.
int Append_Lines_To_File(const std::string& path, const TStringList& lines);
int Append_Line_To_File(const std::string& path, const std::string& line);
// The whole file as one text, byte for byte; "" when it is missing or
// cannot be read.
std::string Load_File_Bytes(const std::string& path);
// Replaces the file's content by the text in one step: the text goes to a
// new file in the same folder, flushed to the disk, which is then renamed
// over the file (the folder is made when missing; an existing file keeps its
// permissions). A failure at any step leaves the old file whole and no new
// file behind. 0 or the failing step's status.
int Replace_File_Text(const std::string& path, const std::string& text);

// ---------------------------------------------------------------------------
// The error log: the file "ERRLog.Log" in the session's data path (the
// program folder for a session without one), created with its folder when
// missing. It only grows. An entry is a line of 200 "*", the header line
//   "  Comp Id : <" company ">  User Id : <" user ">  Date :<" YYYY-MM-DD
//   ">  Time :<" hh:mm:ss ">" " - Version " version text
// (date and time of the clock of core/globals.h, version text of
// session/version.h), the entry's lines, and a line of 200 "=". An entry is
// written with one append, so entries of several programs sharing the data
// folder never interleave.

// The header line of an entry for the session.
std::string Err_Log_Header_Line(const std::string& session_id);
// Appends one whole entry holding the lines. 0 or the failing step's status.
int Write_Session_Err_Log_Entry(const std::string& session_id, const TStringList& lines);
// Appends one line to the session's error log, without header or closing
// line. 0 or the failing step's status.
int Append_Err_Log_Line(const std::string& session_id, const std::string& line);

// The core's error-log writer that writes these entries: the core's
// `Write_Err_Log`, `Begin_Err_Log` ... `End_Err_Log` end here once
// `Register_Session_Err_Log_Writer` has run (the program's start-up calls it
// once).
class O_Session_Err_Log_Writer : public O_Err_Log_Writer {
 public:
  int Write_Err_Log_Entry(const std::string& session_id, const TStringList& lines) override;
};
// Registers one process-wide `O_Session_Err_Log_Writer` and returns the
// writer registered before (null for the default).
O_Err_Log_Writer* Register_Session_Err_Log_Writer();

}  // namespace vdo

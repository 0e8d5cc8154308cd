// File names, folders, text files and the error log.
#include "session/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "core/date_text.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/predicates.h"
#include "core/session_info.h"
#include "core/stream.h"
#include "core/text.h"
#include "core/trace.h"
#include "session/version.h"

namespace vdo {

namespace {

// Finds, lists, copies, deletes and writes files through POSIX calls and std::filesystem, and
// appends to the session's error log. A caller's path goes through Find_Path_No_Case first, and
// the spelling it returns is what the system calls get. The line writers and the log share
// open_text_file, write_all and close_file, which pass one status along so that the first failure
// is the one reported. Replace_File_Text takes another route, a temporary file and a rename. The
// one object that outlives a call is the static log writer.
constexpr std::size_t npos = std::string::npos;
// Copy_New_File moves this many bytes at a time, so its memory use does not grow with the file.
constexpr std::size_t kCopy_Block = 1048576;

// Uses lstat, so a link counts as an entry even when its target is gone. Copy_New_File therefore
// refuses a target name taken by such a link.
bool entry_exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

bool is_folder(const std::string& path) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Follows links and accepts whatever is not a folder; a link whose target is gone does not count.
bool is_file(const std::string& path) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// Position of the first character of the name part (after the last "/").
std::size_t name_start(const std::string& path) {
  // For "/a.b/c" the last slash is at 4 and the name starts at 5; a path ending in "/" gives its
  // own length, an empty name.
  const std::size_t slash = path.rfind('/');
  return slash == npos ? 0 : slash + 1;
}

// Writes the whole text to the open file; 0 or errno.
int write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  // A write may take fewer bytes than offered, so the loop goes on from `done`. An empty text
  // makes no call and gives 0.
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      // A signal arrived before a byte was written, so the same rest is offered again.
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// Opens the file (found without regard to case, its folders made first)
// with the flags; the descriptor, or -1 with `status` set.
int open_text_file(const std::string& path, int flags, int& status) {
  status = 0;
  if (Is_Empty_Text(path)) {
    status = kErr_Cannot_Open;
    return -1;
  }
  // The answer is not needed here: if the folder could not be made, the open below fails and
  // supplies the errno.
  Force_File_Dir(path);
  const int fd = open(Find_Path_No_Case(path).c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) status = errno;
  return fd;
}

// Closes the file whatever happened before. A close error is reported only when the status was
// still 0, so it never hides an earlier write error.
int close_file(int fd, int status) {
  if (close(fd) != 0 && status == 0) status = errno;
  return status;
}

int write_lines(const std::string& path, const TStringList& lines, bool append) {
  int status = 0;
  const int fd = open_text_file(path, O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), status);
  if (fd < 0) return status;
  // Lines go out one by one, so after a failure those already written stay in the file. With no
  // lines the file has still been created, and emptied when not appending.
  for (const std::string& line : lines) {
    status = write_all(fd, line + "\r\n");
    if (status != 0) break;
  }
  return close_file(fd, status);
}

// Appends the text with one write; 0 or the failing step's status.
int append_text(const std::string& path, const std::string& text) {
  int status = 0;
  const int fd = open_text_file(path, O_WRONLY | O_CREAT | O_APPEND, status);
  if (fd < 0) return status;
  return close_file(fd, write_all(fd, text));
}

// The session's error log file; "" when no folder is known.
std::string err_log_file(const std::string& session_id) {
  std::string folder = Get_Session_Path(session_id);
  if (Is_Empty_Text(folder)) folder = Get_Main_Path();
  if (Is_Empty_Text(folder)) return "";
  if (folder.back() != '/') folder += '/';
  return folder + "ERRLog.Log";
}

}  // namespace

// Walks the path part by part, with `result` holding what is already spelled as on disk. With
// "/data/CFG" on disk and no x.ini in it, "/Data/cfg/x.ini" becomes "/data/CFG/x.ini".
std::string Find_Path_No_Case(const std::string& path) {
  if (path.empty() || entry_exists(path)) return path;
  std::string result;
  std::size_t pos = 0;
  if (path[0] == '/') {
    result = "/";
    pos = 1;
  }
  for (;;) {
    const std::size_t slash = path.find('/', pos);
    std::string part = path.substr(pos, slash == npos ? npos : slash - pos);
    // Empty parts (from a doubled or trailing "/"), "." and ".." are copied as they are, without a
    // lookup.
    if (!part.empty() && part != "." && part != ".." && !entry_exists(result + part)) {
      const std::string on_disk = Entry_Name_In(result, part);
      // `pos` still points at the start of this part, so the unmatched part and what follows keep
      // the caller's spelling, which a new file then gets.
      if (!entry_exists(on_disk)) return result + path.substr(pos);
      // Cuts the folder off again, which relies on Entry_Name_In answering with a text that begins
      // with `result`.
      part = on_disk.substr(result.size());
    }
    result += part;
    if (slash == npos) return result;
    result += '/';
    pos = slash + 1;
  }
}

// ---------------------------------------------------------------------------
// File names and folders

std::string Get_File_Ext(const std::string& name) {
  // Searches from the end, while Remove_File_Ext searches from the start of the name:
  // "report.old.txt" has the extension "txt" but shortens to "report". A dot before the name start
  // belongs to a folder.
  const std::size_t dot = name.rfind('.');
  if (dot == npos || dot < name_start(name)) return "";
  return name.substr(dot + 1);
}

std::string Remove_File_Ext(const std::string& name) {
  const std::size_t dot = name.find('.', name_start(name));
  return dot == npos ? name : name.substr(0, dot);
}

// Everything after the first dot of the name is replaced: "a.b.txt" with "ini" gives "a.ini".
std::string Change_File_Ext(const std::string& name, const std::string& extension) {
  return Remove_File_Ext(name) + "." + extension;
}

// A trailing "/" makes the path name the folder itself: "/a/b/" gives "/a/b", while "/a/b" gives
// "/a".
std::string Get_File_Dir(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

T_Logic Force_File_Dir(const std::string& path) {
  const std::string folder = Get_File_Dir(path);
  if (folder.empty()) return kLogicTrue;
  const std::string on_disk = Find_Path_No_Case(folder);
  std::error_code ec;
  // The error_code form does not throw on a file system error. The folder test below decides the
  // result, because create_directories also returns false when the folder was already there.
  std::filesystem::create_directories(on_disk, ec);
  return Bool2Logic(is_folder(on_disk));
}

T_Logic File_Dir_Is_Exist(const std::string& path) {
  const std::string folder = Get_File_Dir(path);
  return Bool2Logic(!folder.empty() && is_folder(Find_Path_No_Case(folder)));
}

T_Logic File_Is_Exist(const std::string& path) { return Bool2Logic(is_file(Find_Path_No_Case(path))); }

T_Logic Delete_Disk_File(const std::string& path) {
  const std::string on_disk = Find_Path_No_Case(path);
  struct stat info {};
  // lstat looks at the link itself, so a link to a folder passes this test and unlink removes just
  // the link.
  if (on_disk.empty() || lstat(on_disk.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return kLogicFalse;
  return Bool2Logic(unlink(on_disk.c_str()) == 0);
}

void Delete_Dir_Files(const std::string& path) {
  // No folder part: nothing is deleted (the current folder is never meant).
  const std::string folder = Get_File_Dir(path);
  if (folder.empty()) return;
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // The files are gathered first and deleted after the walk, so the folders do not change under
  // the iterator. An error ends the walk, and what was gathered by then is still deleted.
  for (std::filesystem::recursive_directory_iterator
           it(Find_Path_No_Case(folder), std::filesystem::directory_options::skip_permission_denied, ec),
       end;
       !ec && it != end; it.increment(ec)) {
    // is_directory follows links, so the second test is what puts a link to a folder on the list.
    if (!it->is_directory(ec) || it->is_symlink(ec)) files.push_back(it->path());
  }
  for (const std::filesystem::path& file : files) std::filesystem::remove(file, ec);
}

TStringList Get_Dir_Files(const std::string& path, const std::string& mask) {
  const std::string folder = Get_File_Dir(path);
  if (folder.empty()) return Get_Folder_Files("", mask);
  const std::string on_disk = Find_Path_No_Case(folder);
  if (!is_folder(on_disk)) return {};
  return Get_Folder_Files(on_disk.back() == '/' ? on_disk : on_disk + "/", mask);
}

T_Logic Copy_New_File(const std::string& source, const std::string& target) {
  const std::string from = Find_Path_No_Case(source);
  const std::string to = Find_Path_No_Case(target);
  // The target is looked up without regard to case, so copying "a.txt" to "A.TXT" finds the source
  // itself and is refused.
  if (!is_file(from) || Is_Empty_Text(target) || entry_exists(to)) return kLogicFalse;
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return kLogicFalse;
  // O_EXCL makes the open fail if the target appeared after the check above, so an existing file
  // is never overwritten.
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (out < 0) {
    close(in);
    return kLogicFalse;
  }
  std::string block(kCopy_Block, '\0');
  bool ok = true;
  for (;;) {
    const ssize_t n = read(in, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A read of 0 bytes is the end of the file; a negative count is an error.
      ok = n == 0;
      break;
    }
    if (write_all(out, block.substr(0, static_cast<std::size_t>(n))) != 0) {
      ok = false;
      break;
    }
  }
  close(in);
  // Closing can report a write error that came late, which makes the copy a failed one.
  if (close(out) != 0) ok = false;
  // The O_EXCL open succeeded, so the partial file removed here was created by this call.
  if (!ok) unlink(to.c_str());
  return Bool2Logic(ok);
}

T_Logic PrePrn_Ini_Is_Exist(const std::string& session_id, const std::string& name) {
  return File_Is_Exist(Get_Session_Path(session_id) + "PrePrn/" + name + ".ini");
}

std::string Make_Valid_Name(const std::string& text) { return Identifier_Text(text); }

std::string Join_Path(std::string_view folder, std::string_view name) {
  std::string joined(folder);
  if (!joined.empty() && joined.back() != '/') joined += '/';
  joined += name;
  return joined;
}

std::string Folder_Path(std::string_view folder) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

std::string Sys_Connection_File_Name(const std::string& folder) { return folder + "OrvaneINI.CFG"; }
std::string Local_Connection_File_Name(const std::string& folder) { return folder + "OrvaneLOC.CFG"; }
std::string Prog_Settings_File_Name() { return Get_Main_Path() + "OrvanePROG.CFG"; }

// ---------------------------------------------------------------------------
// Text files

int Save_Lines_To_File(const std::string& path, const TStringList& lines) { return write_lines(path, lines, false); }

int Append_Lines_To_File(const std::string& path, const TStringList& lines) {
  return write_lines(path, lines, true);
}

int Append_Line_To_File(const std::string& path, const std::string& line) {
  return write_lines(path, TStringList{line}, true);
}

std::string Load_File_Bytes(const std::string& path) {
  if (Is_Empty_Text(path)) return "";
  std::ifstream file(Find_Path_No_Case(path), std::ios::binary);
  if (!file) return "";
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

int Replace_File_Text(const std::string& path, const std::string& text) {
  if (Is_Empty_Text(path)) return kErr_Cannot_Open;
  Force_File_Dir(path);
  const std::string target = Find_Path_No_Case(path);
  const std::string folder = Get_File_Dir(target);
  // The temporary file lies beside the target because rename works only within one file system.
  // For "/data/a.cfg" the pattern is "/data/.vdo_XXXXXX"; mkostemp overwrites the six X in place,
  // so `temp` then holds the real name.
  std::string temp = (folder.empty() ? std::string() : folder == "/" ? folder : folder + "/") + ".vdo_XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat info {};
  mode_t mode = 0;
  // mkostemp creates the file readable and writable by its owner alone, so the mode has to be set:
  // the old file's bits, or 0666 less the umask for a new one (0644 under 022).
  if (stat(target.c_str(), &info) == 0) {
    mode = info.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  int status = write_all(fd, text);
  if (status == 0 && fchmod(fd, mode) != 0) status = errno;
  // The flush comes before the rename, so the name never moves to content that has not reached the
  // disk.
  if (status == 0 && fsync(fd) != 0) status = errno;
  status = close_file(fd, status);
  // The rename is the last step, and the target is untouched until it succeeds; a reader sees the
  // whole old or the whole new file.
  if (status == 0 && rename(temp.c_str(), target.c_str()) != 0) status = errno;
  if (status != 0) unlink(temp.c_str());
  return status;
}

// ---------------------------------------------------------------------------
// The error log

std::string Err_Log_Header_Line(const std::string& session_id) {
  // One clock reading serves both date and time, so they cannot fall on different sides of
  // midnight.
  const T_Clock_Time now = Clock_Now();
  return "  Comp Id : <" + Get_Session_Comp_Id(session_id) + ">  User Id : <" + Get_Session_User_Id(session_id) +
         ">  Date :<" + Make_Date_Text(now.Year, now.Month, now.Day) + ">  Time :<" + Time2Text(now) + ">" +
         " - Version " + Get_Version_Text();
}

// Builds the whole entry in memory first, so append_text can hand it over as one piece.
int Write_Session_Err_Log_Entry(const std::string& session_id, const TStringList& lines) {
  std::string text = std::string(200, '*') + "\r\n" + Err_Log_Header_Line(session_id) + "\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  text += std::string(200, '=') + "\r\n";
  const std::string file = err_log_file(session_id);
  return file.empty() ? kErr_Cannot_Open : append_text(file, text);
}

int Append_Err_Log_Line(const std::string& session_id, const std::string& line) {
  const std::string file = err_log_file(session_id);
  return file.empty() ? kErr_Cannot_Open : append_text(file, line + "\r\n");
}

int O_Session_Err_Log_Writer::Write_Err_Log_Entry(const std::string& session_id, const TStringList& lines) {
  return Write_Session_Err_Log_Entry(session_id, lines);
}

O_Err_Log_Writer* Register_Session_Err_Log_Writer() {
  // Static because the registry keeps using the pointer after this function returns.
  static O_Session_Err_Log_Writer writer;
  return Register_Err_Log_Writer(&writer);
}

}  // namespace vdo

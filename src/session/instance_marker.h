// Instance markers: empty files in a data path that tell the running
// processes of the program apart. A process holds its marker with an
// exclusive advisory lock (flock) for as long as it runs; the lock ends with
// the process however it ends, so a marker whose lock can be taken belongs
// to a process that has ended and may be reused, and a marker whose lock is
// held names a live process.
//
// The program's instance marker is "T$" + module id + "00".."99" (the first
// name not held by a live process, upper-cased); its name is the instance
// id that the record-in-use registry stores for the process. Taking and
// testing a marker is done here only, so the registry and the start-up agree
// on what "live" means.
//
// Files are created owner-only (0600). Nothing is thrown; failures come back
// as the errno of the failing call (a positive number), as an IO result.
#pragma once

#include <string>
#include <vector>

namespace vdo {

// A marker held by this process; the lock ends when the object is freed or
// released (the file stays, to be reused by the next start).
class O_Instance_Marker {
 public:
  O_Instance_Marker() = default;
  O_Instance_Marker(const O_Instance_Marker&) = delete;
  O_Instance_Marker& operator=(const O_Instance_Marker&) = delete;
  ~O_Instance_Marker() { Release(); }

  // Opens (creating, emptied) the file and takes its lock without waiting.
  // 0 when taken; EWOULDBLOCK when a live process holds it; else the errno
  // of the open or the lock. A marker held before is released first.
  int Take(const std::string& file_name);
  // Ends the lock and closes the file; nothing when none is held.
  void Release();
  bool Held() const { return f_fd >= 0; }
  const std::string& File_Name() const { return f_file; }

 private:
  int f_fd = -1;
  std::string f_file;
};

// True when a process holds the marker's lock (this process included, when
// it holds the file through another descriptor). A missing file is not live.
bool Marker_Is_Live(const std::string& file_name);

// The marker name of module and number: "T$" + module id + two digits,
// upper-cased.
std::string Instance_Marker_Name(const std::string& module_id, int number);

// Takes the first free marker "T$" + module + "00".."99" in the data path
// (ending in "/") into `marker` and gives its name in `name`. A file whose
// lock can be taken is reused; a live one is skipped. When all hundred are
// live, the name of "99" is given and nothing is held. 0, or the errno of a
// failing open.
int Take_Instance_Marker(const std::string& data_path, const std::string& module_id, O_Instance_Marker& marker,
                         std::string& name);

// The names of the live markers "T$*" in the data path, sorted.
std::vector<std::string> Live_Instance_Markers(const std::string& data_path);

}  // namespace vdo

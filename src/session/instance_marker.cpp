// Instance markers held with flock; see instance_marker.h.
#include "session/instance_marker.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "core/text.h"

namespace vdo {

int O_Instance_Marker::Take(const std::string& file_name) {
  Release();
  const int fd = ::open(file_name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? EWOULDBLOCK : error;
  }
  // The marker holds nothing: a reused one is emptied.
  if (::ftruncate(fd, 0) != 0) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  f_fd = fd;
  f_file = file_name;
  return 0;
}

void O_Instance_Marker::Release() {
  if (f_fd < 0) return;
  ::flock(f_fd, LOCK_UN);
  ::close(f_fd);
  f_fd = -1;
  f_file.clear();
}

bool Marker_Is_Live(const std::string& file_name) {
  const int fd = ::open(file_name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // A lock of our own on a new descriptor conflicts with every other
  // descriptor's lock, ours included.
  const bool live = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return live;
}

std::string Instance_Marker_Name(const std::string& module_id, int number) {
  std::string digits = std::to_string(number);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return Upper_Text("T$" + module_id + digits);
}

int Take_Instance_Marker(const std::string& data_path, const std::string& module_id, O_Instance_Marker& marker,
                         std::string& name) {
  marker.Release();
  for (int n = 0; n <= 99; ++n) {
    name = Instance_Marker_Name(module_id, n);
    const int rc = marker.Take(data_path + name);
    if (rc == 0) return 0;
    if (rc != EWOULDBLOCK) return rc;
  }
  // Every name is held by a live process: the last one is named, unheld.
  name = Instance_Marker_Name(module_id, 99);
  return 0;
}

std::vector<std::string> Live_Instance_Markers(const std::string& data_path) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(data_path, ec)) {
    const std::string file = entry.path().filename().string();
    if (file.size() < 2 || file.compare(0, 2, "T$") != 0) continue;
    if (Marker_Is_Live(entry.path().string())) names.push_back(file);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace vdo

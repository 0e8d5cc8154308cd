// A folder of a test's own under the system's temporary folder, made when
// the object is and removed with everything in it when the object goes.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace vdo {

class Temp_Dir {
 public:
  // Makes "<tmp>/<stem>_XXXXXX"; ok() is false when it cannot.
  explicit Temp_Dir(const std::string& stem = "vdo_test") {
    std::string dir = (std::filesystem::temp_directory_path() / (stem + "_XXXXXX")).string();
    if (mkdtemp(dir.data()) != nullptr) path_ = dir;
  }
  ~Temp_Dir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  Temp_Dir(const Temp_Dir&) = delete;
  Temp_Dir& operator=(const Temp_Dir&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }
  // The path of a file or folder inside.
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  // The folder's path with a closing "/", as data folders are named.
  std::string folder() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
};

}  // namespace vdo

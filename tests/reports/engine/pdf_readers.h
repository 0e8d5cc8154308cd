// What the report engine's PDF tests read files with: the independent
// readers (qpdf, poppler's tools) run as commands, and a recorder of the
// error log.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/err_log.h"

namespace vdo {

// The command's standard output; its exit status in `status`.
inline std::string run(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int rc = pclose(pipe);
  if (status != nullptr) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

inline std::string file_text(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// qpdf --check passes (0: no errors or warnings).
inline void expect_valid(const std::string& file) {
  int status = -1;
  const std::string out = run("qpdf --check '" + file + "'", &status);
  EXPECT_EQ(status, 0) << out;
}

struct Listed_Image {
  int page = 0;
  int width = 0;
  int height = 0;
  std::string type;
  std::string enc;
};

// pdfimages -list, one entry per image.
inline std::vector<Listed_Image> listed_images(const std::string& file) {
  std::vector<Listed_Image> images;
  std::istringstream lines(run("pdfimages -list '" + file + "'"));
  std::string line;
  std::getline(lines, line);  // the heading
  std::getline(lines, line);  // the rule
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    Listed_Image image;
    int num = 0;
    fields >> image.page >> num >> image.type >> image.width >> image.height;
    std::string color, comp, bpc;
    fields >> color >> comp >> bpc >> image.enc;
    if (!image.type.empty()) images.push_back(image);
  }
  return images;
}

inline std::string pdfinfo_value(const std::string& file, const std::string& key) {
  const std::string out = run("pdfinfo '" + file + "'");
  const std::regex pattern(key + ":\\s*([^\\n]*)");
  std::smatch match;
  return std::regex_search(out, match, pattern) ? match[1].str() : std::string();
}

class Err_Log_Recorder : public O_Err_Log_Writer {
 public:
  Err_Log_Recorder() : before_(Register_Err_Log_Writer(this)) {}
  ~Err_Log_Recorder() override { Register_Err_Log_Writer(before_); }
  int Write_Err_Log_Entry(const std::string&, const TStringList& lines) override {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    entries.push_back(text);
    return 0;
  }
  std::vector<std::string> entries;

 private:
  O_Err_Log_Writer* before_;
};

}  // namespace vdo

// Runs a Python script with the system's own interpreter (where the Debian
// packages openpyxl and xlwt live) and hands back what it printed. Tests
// use it to have independent writers and readers make and check workbooks.
#pragma once

#include <stdio.h>

#include <fstream>
#include <iterator>
#include <string>

namespace vdo {

// Writes the script into dir as name and runs it with the arguments (each
// quoted); false when it cannot start or does not end with status 0.
inline bool Run_Python(const std::string& dir, const std::string& name, const std::string& script,
                       const std::string& args, std::string& output) {
  const std::string path = dir + "/" + name;
  {
    std::ofstream out(path, std::ios::binary);
    out << script;
  }
  output.clear();
  const std::string command = "/usr/bin/python3 '" + path + "' " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
  return pclose(pipe) == 0;
}

inline std::string Read_File_Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void Write_File_Bytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace vdo

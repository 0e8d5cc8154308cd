// The SMS gateway definition (see sms_definition.h).
#include "shell/config/sms_definition.h"

#include <algorithm>
#include <cstdio>

#include "core/session_info.h"
#include "core/text.h"
#include "session/ini_file.h"

namespace vdo {

namespace {

// At least three digits, leading zeros.
std::string padded3(long long n) {
  // Large enough for any long long: 19 digits, a sign and the closing zero. Three digits are a
  // minimum, not a limit: 7 gives "007" and 1000 gives "1000".
  char text[32];
  std::snprintf(text, sizeof text, "%03lld", n);
  return text;
}

}  // namespace

O_SMS& SMS_Definition() {
  // Made at the first call and kept until the program ends, so all callers share one object.
  static O_SMS definition;
  return definition;
}

// Assigning a fresh object resets a field added later as well, without a change here.
void O_SMS::Clear() { *this = O_SMS{}; }

std::string O_SMS::File_Name(const std::string& session_id) {
  std::string path = Get_Session_Path(session_id);
  if (!path.empty() && path.back() != '/') path += '/';
  return path + "INI/OrvaneSMS.CFG";
}

int O_SMS::Load_From_Ini(const std::string& session_id) {
  // Params is filled by appending, so a second load without this would double the list.
  Clear();
  O_Ini_File ini(File_Name(session_id));
  std::vector<std::string> entries;
  for (int i = 0; i < ini.Sections.count(); ++i) {
    const O_Ini_Section* section = ini.Sections.Get_Item(i);
    const std::string name = Upper_Text(section->Name);
    if (name == "MAIN") {
      F_URL = section->ReadString("URL", "");
      F_Message_Param_Name = section->ReadString("MSG_PARAM_NAME", "");
      F_Message_Encoded = section->ReadLogic("MSG_ENCODED", kLogicFalse);
      F_To_Param_Name = section->ReadString("TO_PARAM_NAME", "");
    } else if (name.find("PARAM_") != std::string::npos) {
      const std::string data = section->ReadString("DATA", "");
      if (data.empty()) continue;
      // The sort key stands before the first ';': ORDER=2 in the fourth section (i = 3) gives
      // "002_003;" and the data.
      entries.push_back(padded3(section->ReadInteger("ORDER", 0)) + "_" + padded3(i) + ";" + data);
    }
  }
  // Ordered as text, case ignored: by ORDER, then by place in the file.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const std::string& a, const std::string& b) { return Upper_Text(a) < Upper_Text(b); });
  for (const std::string& entry : entries) {
    // The key holds no ';', so cutting at the first one keeps those inside the data.
    const std::string data = Trim_Text(entry.substr(entry.find(';') + 1));
    if (!data.empty()) Params.push_back(data);
  }
  return 0;
}

void O_SMS::Fill_Ini(O_Ini_File& ini) const {
  ini.WriteString("MAIN", "URL", F_URL);
  ini.WriteString("MAIN", "MSG_PARAM_NAME", F_Message_Param_Name);
  ini.WriteString("MAIN", "MSG_ENCODED", F_Message_Encoded == kLogicTrue ? "1" : "0");
  ini.WriteString("MAIN", "TO_PARAM_NAME", F_To_Param_Name);
  for (std::size_t i = 0; i < Params.size(); ++i) {
    // Section names count from 1 and ORDER from 0: the first parameter is PARAM_1 with ORDER=0.
    const std::string section = "PARAM_" + std::to_string(i + 1);
    ini.WriteString(section, "DATA", Params[i]);
    ini.WriteString(section, "ORDER", std::to_string(i));
  }
}

// Shares Fill_Ini with Save2Ini, so both start from the same sections.
std::string O_SMS::Ini_Text() const {
  O_Ini_File ini;
  Fill_Ini(ini);
  return ini.Ini_Text();
}

int O_SMS::Save2Ini(const std::string& session_id) const {
  O_Ini_File ini;
  Fill_Ini(ini);
  return ini.write_Ini_File(File_Name(session_id));
}

}  // namespace vdo

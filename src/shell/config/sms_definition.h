// The definition of an SMS gateway request, kept in "INI/OrvaneSMS.CFG" of
// the session's data path (found without regard to case; cp1256 text): the
// gateway's address, the names of the request parameters that carry the
// message and the recipient's number, whether the message goes encoded, and
// further fixed request parameters in their order. One process-wide object
// holds it; the editor `TO_SMS_Config_Form` loads, changes and writes it.
// The program sends nothing through it.
//
// The file, as written: "[MAIN]" with URL=, MSG_PARAM_NAME=, MSG_ENCODED=
// ("0"/"1"), TO_PARAM_NAME=, an empty line; then per fixed parameter i
// (from 0) "[PARAM_<i+1>]", "DATA=<text>", "ORDER=<i>", an empty line.
// As read: the last section named MAIN gives the four fields; every section
// whose name holds "PARAM_" with a DATA value gives a parameter, ordered by
// its ORDER written with at least three digits (so "1000" sorts before
// "200", as text) and then by its place in the file.
#pragma once

#include <string>

#include "core/lines.h"
#include "core/types.h"

namespace vdo {

class O_Ini_File;

class O_SMS {
 public:
  std::string F_URL;
  std::string F_Message_Param_Name;
  T_Logic F_Message_Encoded = kLogicFalse;
  std::string F_To_Param_Name;
  // The fixed parameters in sending order.
  TStringList Params;

  void Add(const std::string& text) { Params.push_back(text); }
  // Every field back to its start.
  void Clear();
  // 0 (a missing file reads as empty).
  int Load_From_Ini(const std::string& session_id);
  // Writes the definition beside the file and renames it over it: a write
  // that fails keeps the old definition. 0 or the file error.
  int Save2Ini(const std::string& session_id) const;
  // The file's text as written.
  std::string Ini_Text() const;
  // The path of the session's definition file.
  static std::string File_Name(const std::string& session_id);

 private:
  void Fill_Ini(O_Ini_File& ini) const;
};

// The process-wide definition.
O_SMS& SMS_Definition();

}  // namespace vdo

// What the dictionary layer asks of the records a session has loaded: its
// dictionary lists, caption texts, company records, fiscal periods and the
// user's security.
//
// These belong to the session subsystem, which registers its implementation;
// until then every session answers as an unknown one (no lists, the default
// captions, no prefix, no period, no super user). Callers ask through
// `Session_Records()`.
#pragma once

#include <memory>
#include <string>

#include "core/types.h"

namespace vdo {

class O_comp_Dict_List;
class o_comp_dict_lists;

class O_Session_Records {
 public:
  O_Session_Records() = default;
  O_Session_Records(const O_Session_Records&) = delete;
  O_Session_Records& operator=(const O_Session_Records&) = delete;
  virtual ~O_Session_Records() = default;

  // ---- Dictionaries
  // A new list sharing the dictionary entries loaded for the session's
  // company; null for an unknown session (the default).
  virtual std::shared_ptr<O_comp_Dict_List> Get_Session_Comp_Dict_List(const std::string& session_id);
  // The session's own company lists of loaded dictionary entries (the
  // session keeps them; the dictionary layer finds, adds and fills entries
  // in them); null for an unknown session (the default).
  virtual o_comp_dict_lists* Get_Session_Dict_Lists(const std::string& session_id);

  // ---- Captions
  // The first / second language text of a caption key; the default text
  // when the key is unknown (the default implementation knows no key).
  virtual std::string Get_Caption_AText(const std::string& key, const std::string& default_text);
  virtual std::string Get_Caption_LText(const std::string& key, const std::string& default_text);

  // ---- Companies and fiscal periods
  // The system prefix of the company record of the session, module and
  // company; "" when there is none (the default).
  virtual std::string Get_Company_System_Prefix(const std::string& session_id, const std::string& module_id,
                                                const std::string& comp_id);
  // The 1-based order of the fiscal year / the number of the fiscal period
  // holding the date, among the fiscal periods of the module and company;
  // 0 when no period holds it (the default).
  virtual int Get_Periods_Year_Order(const std::string& session_id, const std::string& module_id,
                                     const std::string& comp_id, const std::string& date);
  virtual int Get_Periods_Period_Num(const std::string& session_id, const std::string& module_id,
                                     const std::string& comp_id, const std::string& date);

  // ---- Security
  // "1" when the session's user is a super user for the module; "0" for an
  // unknown session (the default).
  virtual T_Logic Is_Super(const std::string& session_id, const std::string& module_id);
};

// The registered implementation; the default one when none is. Never null.
O_Session_Records& Session_Records();
// Registers `records` (not owned) and returns the one registered before
// (null for the default). Passing null goes back to the default.
O_Session_Records* Register_Session_Records(O_Session_Records* records);

}  // namespace vdo

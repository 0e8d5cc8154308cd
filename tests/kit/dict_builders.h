// Builders of code formats and dictionary entries for the controls' and
// grids' tests, and a session of one company that keeps the entries, so a
// control binds to them by id as it would in the program.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/code_format.h"
#include "core/enums.h"
#include "core/session_info.h"
#include "data/dict.h"
#include "data/dict_list.h"
#include "data/dict_load.h"
#include "kit/test_scope.h"
#include "kit/test_services.h"

namespace vdo {

// A code format: level widths (one level of 20 by default), separator,
// zero padding, decimals and data type.
struct Format_Spec {
  std::vector<int> widths{20};
  std::string separator;
  T_Logic pad = kLogicFalse;
  int decimals = 0;
  T_Data_Type type = IS_TEXT;
};

inline void Build_Code_Format(O_Format& format, const Format_Spec& spec) {
  format.Levels().Put(1, 0);
  for (std::size_t i = 0; i < spec.widths.size(); ++i) format.Levels().Put(static_cast<int>(i) + 1, spec.widths[i]);
  format.SetSeparator(spec.separator);
  format.SetPad_Zero(spec.pad);
  format.SetDec(spec.decimals);
  format.Setdata_type(spec.type);
}

inline std::unique_ptr<O_Format> Make_Code_Format(const Format_Spec& spec) {
  auto format = O_Format::Create();
  Build_Code_Format(*format, spec);
  return format;
}

// An entry: id, format, code fields (the last is the code column), and what
// the controls read of it.
struct Dict_Spec {
  std::string id;
  Format_Spec format;
  std::vector<std::string> code_fields{"CODE"};
  T_Format_Type format_type = ftNone;
  T_Control_Mode mode = CONTROL_IS_UNKNOWN;
  T_Dict_Status status = dtNoStatus;
  std::string caption_first;
  std::string caption_second;
  T_Logic force_text = kLogicFalse;
  // A default value the entry forces on every record.
  std::string forced_default;
};

inline std::shared_ptr<O_Dict> Make_Dict(const Dict_Spec& spec) {
  auto dict = std::make_shared<O_Dict>();
  dict->SetId(spec.id);
  Build_Code_Format(dict->Format(), spec.format);
  dict->SetData_Type(spec.format.type);
  dict->AFld_Name_List() = spec.code_fields;
  dict->LFld_Name_List() = spec.code_fields;
  dict->Format_Type = spec.format_type;
  dict->SetCtrl_Mode(spec.mode);
  dict->Status = spec.status;
  dict->Caption().Assign(spec.caption_first, spec.caption_second);
  dict->Force_Text = spec.force_text;
  if (!spec.forced_default.empty()) {
    dict->Dict_Default_Value().SetAsText(spec.forced_default);
    dict->Force_Default = kLogicTrue;
  }
  // Marked loaded, so a lookup uses it as it stands.
  dict->loaded = kLogicTrue;
  dict->segments_is_loaded = true;
  return dict;
}

// The default session of company "01" keeping the entries added to it. Made
// in a test, it is the session every control without a screen works in;
// everything it sets is put back when it goes.
class Dict_Session : public Test_Services {
 public:
  static constexpr const char* kSession = "KIT_S1";
  static constexpr const char* kComp = "01";

  Dict_Session() {
    Register_Test_Services(this);
    Set_Default_Session_Id(kSession);
  }
  ~Dict_Session() override = default;

  // Adds the entry for the company; the session keeps it.
  O_Dict* Add(const Dict_Spec& spec) { return Add_Comp_Dict(kSession, kComp, Make_Dict(spec)); }

  std::string Get_Session_Comp_Id(const std::string& id) override { return id == kSession ? kComp : ""; }
  o_comp_dict_lists* Get_Session_Dict_Lists(const std::string& id) override {
    return id == kSession ? &lists_ : nullptr;
  }

 private:
  Test_Scope scope_;  // made first, gone last: puts back what the session set
  o_comp_dict_lists lists_{kSession};
};

}  // namespace vdo

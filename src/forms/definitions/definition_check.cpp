// Checking the names a screen's definition gives.
#include "forms/definitions/definition_check.h"

#include "data/table_info.h"
#include "forms/base/abs_form.h"
#include "forms/base/form_prop.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "modules/definition.h"

namespace vdo {

// Looks up the component, dictionary and table names that a loaded screen carries and gathers a
// text line for those that lead nowhere, going on after the first. Check_Registered_Screens makes
// a screen for each registered class, hands it to Check_Screen_Names and joins the lines into one
// list. The screen must be loaded beforehand, since the check walks its control registry and
// form-property component. An empty name counts as not given and is passed over.
std::vector<std::string> Check_Screen_Names(U_Abs_form& form) {
  std::vector<std::string> problems;
  const std::string screen = form.Definition_Name().empty() ? form.Form_Name() : form.Definition_Name();
  auto problem = [&](const std::string& component, const std::string& what) {
    problems.push_back(screen + ": " + component + ": " + what);
  };
  for (O_CustomControl* control : form.Get_Controls()) {
    const std::string name = control->Ctrl_Name();
    const std::string& master = control->Master_Ctrl_ID();
    if (!master.empty() && form.Get_CustomControl(master) == nullptr)
      problem(name, "no master control \"" + master + "\"");
    const std::string& dict = control->GetDict_ID();
    if (!dict.empty() && form.get_dict(dict) == nullptr) problem(name, "no dictionary \"" + dict + "\"");
    if (!control->F_Table_Info_name.empty() && control->Find_Table_Info() == nullptr)
      problem(name, "no table \"" + control->F_Table_Info_name + "\"");
  }
  if (O_PREFrmProp* prop = form.Form_Prop()) {
    const std::string name = prop->Ctrl_Name();
    if (!prop->Dict_ID().empty() && form.get_dict(prop->Dict_ID()) == nullptr)
      problem(name, "no dictionary \"" + prop->Dict_ID() + "\"");
    const std::string& table = prop->Master_Table_Info_name();
    if (!table.empty() && Get_Table_Info(form.Getsession_id(), table) == nullptr)
      problem(name, "no table \"" + table + "\"");
    // The date control is a matter of O_DEFrmProp alone; for another class the cast gives null,
    // and the order of the && terms keeps it from being dereferenced.
    if (auto* de = dynamic_cast<O_DEFrmProp*>(prop); de != nullptr && !de->Date_ctrl_Id().empty() &&
                                                      form.Get_CustomControl(de->Date_ctrl_Id()) == nullptr)
      problem(name, "no date control \"" + de->Date_ctrl_Id() + "\"");
  }
  return problems;
}

std::vector<std::string> Check_Registered_Screens(const std::string& session_id) {
  std::vector<std::string> problems;
  for (const std::string& class_name : Form_Class_Names()) {
    // The screen is freed at the end of its pass, so the screens are not held together in memory.
    std::unique_ptr<U_Abs_form> form = Create_Registered_Form(class_name, nullptr, session_id);
    if (!form) {
      // Read once more to give the reason the error log was given.
      std::string error = class_name + ": not made";
      // The line "<class>: not made" stands when the class has no definition to read again.
      if (const O_Screen_Definition* def = Find_Screen_Definition(class_name)) {
        U_Abs_form probe;
        Load_Screen_Definition(probe, def->file, def->text, error);
      }
      problems.push_back(error);
      continue;
    }
    for (std::string& line : Check_Screen_Names(*form)) problems.push_back(std::move(line));
  }
  return problems;
}

}  // namespace vdo

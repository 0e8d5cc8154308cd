// The suite's other module definitions with what the distribution screens
// borrow of them.
#include "distribution/core/suite_module_defs.h"

#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "modules/dll_module.h"

namespace vdo::embedded {
// Composes a module definition as JSON text and makes a module from it. The borrowed entries are
// parsed once from the embedded data and kept; each call picks those of one module id, puts a
// message set in front of its components and dumps the result. Creation first looks for a listed
// module of that id and composes a text only when there is none.
extern const std::string_view k_suite_module_defs_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

// The data file, read once; comments allowed. Discarded when it does not
// read.
const nlohmann::json& borrowed() {
  static const nlohmann::json file =
      nlohmann::json::parse(embedded::k_suite_module_defs_json, nullptr, false, true);
  return file;
}

}  // namespace

std::string Suite_Module_Definition(const std::string& module_id, const std::string& messages, int offset) {
  const nlohmann::json& file = borrowed();
  if (file.is_discarded()) return "";
  const nlohmann::json none = nlohmann::json::object();
  // A module id the data lacks is no error: it gets an empty message set and no borrowed
  // components. `none` is a named local so that the reference stays valid.
  const nlohmann::json& entry = file.contains(module_id) ? file.at(module_id) : none;
  nlohmann::json strings = nlohmann::json::object();
  strings["Class"] = "O_Strings";
  strings["Name"] = messages;
  strings["Offset"] = offset;
  strings["Strings"] = entry.value("Strings", nlohmann::json::array());
  nlohmann::json components = nlohmann::json::array({strings});
  for (const nlohmann::json& component : entry.value("Components", nlohmann::json::array()))
    components.push_back(component);
  nlohmann::json definition = nlohmann::json::object();
  definition["Module_Id"] = module_id;
  definition["sub_Module_Id"] = "";
  definition["Components"] = std::move(components);
  return definition.dump();
}

TDLLModule* Create_Suite_Module(const std::string& class_name, const std::string& module_id,
                                const std::string& messages, int offset, std::string& error) {
  std::vector<TDLLModule*> found;
  // When a module is already listed, `messages` and `offset` have no effect, and `error` is left
  // as it was.
  if (Find_DLL_Modules(module_id, found) == 0 && !found.empty()) return found.front();
  const std::string text = Suite_Module_Definition(module_id, messages, offset);
  if (text.empty()) {
    error = "suite_module_defs.json: does not read";
    return nullptr;
  }
  return Create_DLL_Module(class_name + ".json", text, error);
}

}  // namespace vdo

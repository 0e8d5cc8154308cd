// The registered caption prompt of saved report configurations.
#include "forms/utilities/report_config_caption.h"

#include <utility>

namespace vdo {
namespace {

// Holds one dialog function for the whole program in a local static that starts empty;
// registration swaps it and the prompt calls it.
T_Rep_Config_Caption_Dialog& registered() {
  static T_Rep_Config_Caption_Dialog dialog;
  return dialog;
}

}  // namespace

T_Rep_Config_Caption_Dialog Register_Rep_Config_Caption_Dialog(T_Rep_Config_Caption_Dialog dialog) {
  // Handing back the old function lets a caller put it back later.
  return std::exchange(registered(), std::move(dialog));
}

std::string Ask_Rep_Config_Caption(const std::string& session_id, T_Language language) {
  const T_Rep_Config_Caption_Dialog& dialog = registered();
  return dialog ? dialog(session_id, language) : std::string();
}

}  // namespace vdo

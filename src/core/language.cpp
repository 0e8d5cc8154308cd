/*
 * Keeps an object's mode and language in step: the constructor, `SetMode` and `Switch` all end in
 * `SetLang`, where the mode has the last word, so `Switch` leaves an Arab or English object on the
 * language its mode fixes.
 */
#include "core/language.h"

#include <string>

#include "core/session_info.h"
#include "core/text.h"

namespace vdo {

namespace {

T_Language system_language(const char* key, T_Language fallback) {
  const std::string text = Trim_Text(Get_Main_Param_Text("", key));
  return text.empty() ? fallback : Text2Language(text);
}
T_Language first_language() { return system_language("S_LANG1", ARABIC); }
T_Language second_language() { return system_language("S_LANG2", LATIN); }

}  // namespace

O_Language::O_Language(T_Language_Mode mode, T_Language language) : FMode(mode), FLang(first_language()) {
  SetLang(language);
}

void O_Language::SetLang(T_Language language) {
  switch (FMode) {
    case Arab:
      FLang = first_language();
      break;
    case English:
      FLang = second_language();
      break;
    default:
      FLang = language;
      break;
  }
}

void O_Language::SetMode(T_Language_Mode mode) {
  FMode = mode;
  // Changing to BILENGUAL keeps the language the former mode had set.
  SetLang(FLang);
}

void O_Language::Switch() { SetLang(FLang == first_language() ? second_language() : first_language()); }

}  // namespace vdo

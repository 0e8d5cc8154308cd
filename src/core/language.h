// `O_Language`: the language mode of a company, screen or control and the
// language that follows from it. The system's first and second languages are
// the application-wide parameters S_LANG1 and S_LANG2 (ARABIC and LATIN when
// not set), asked through the session information service.
#pragma once

#include "core/enums.h"

namespace vdo {

// The language mode of a company or screen and the language that follows
// from it: mode Arab keeps the system's first language, mode English its
// second language, and only a BILENGUAL object follows what it is given.
class O_Language {
 public:
  // Stores the mode, then sets `Lang` to the language.
  O_Language(T_Language_Mode mode, T_Language language);

  T_Language Lang() const { return FLang; }
  // The first language in mode Arab, the second in mode English, the given
  // language in mode BILENGUAL.
  void SetLang(T_Language language);
  T_Language_Mode Mode() const { return FMode; }
  // Stores the mode and sets `Lang` again, so the language follows it.
  void SetMode(T_Language_Mode mode);
  // To the second language from the first, to the first from any other.
  void Switch();
  // Sets `Lang` to the language.
  void Force(T_Language language) { SetLang(language); }

 private:
  T_Language_Mode FMode;
  T_Language FLang;
};

}  // namespace vdo

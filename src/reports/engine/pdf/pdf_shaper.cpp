/*
 * Holds one process-wide pointer to the shaper in use and asks fontconfig for the file of an
 * installed font. The pointer is swapped without locking and never deleted here, so the registrant
 * keeps the object alive while it is registered. The font lookup does not depend on the pointer.
 */
#include "reports/engine/pdf/pdf_shaper.h"

#include <fontconfig/fontconfig.h>

#include <cstring>

namespace vdo {
namespace {

O_Pdf_Shaper* registered = nullptr;

}  // namespace

O_Pdf_Shaper* Pdf_Shaper() { return registered; }

O_Pdf_Shaper* Register_Pdf_Shaper(O_Pdf_Shaper* shaper) {
  O_Pdf_Shaper* before = registered;
  registered = shaper;
  return before;
}

std::string Find_Font_File(const std::string& family, bool bold) {
  if (family.empty() || FcInit() == FcFalse) return {};
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return {};
  std::string file;
  FcChar8* found_family = nullptr;
  FcChar8* found_file = nullptr;
  int weight = 0;
  // FcFontMatch gives its nearest font when the family is absent, so the match is checked: the
  // first family name byte for byte, case included.
  const bool same_family = FcPatternGetString(match, FC_FAMILY, 0, &found_family) == FcResultMatch &&
                           std::strcmp(reinterpret_cast<const char*>(found_family), family.c_str()) == 0;
  // A medium weight still passes as regular.
  const bool right_weight = FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                            (bold ? weight >= FC_WEIGHT_BOLD : weight < FC_WEIGHT_DEMIBOLD);
  if (same_family && right_weight && FcPatternGetString(match, FC_FILE, 0, &found_file) == FcResultMatch)
    file = reinterpret_cast<const char*>(found_file);
  FcPatternDestroy(match);
  return file;
}

}  // namespace vdo

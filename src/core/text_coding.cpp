// The text coding: the default (texts unchanged, streams as standard
// Base64) and the registry of the coding in use.
#include "core/text_coding.h"

#include "core/codec.h"

namespace vdo {

namespace {

O_Text_Coding& default_coding() {
  static O_Text_Coding coding;
  return coding;
}

O_Text_Coding* g_registered = nullptr;

}  // namespace

std::string O_Text_Coding::Code_Text(const std::string& text) { return text; }
std::string O_Text_Coding::Decode_Text(const std::string& text) { return text; }
std::string O_Text_Coding::Code_Data_Text(const std::string& text) { return text; }

std::string O_Text_Coding::Bytes_To_Text(int mode, const std::string& bytes) {
  return Base64_Encode(bytes, mode == 1 ? 76 : 0);
}

int O_Text_Coding::Text_To_Bytes(int, const std::string& text, std::string& bytes) {
  return Base64_Decode(text, bytes) ? 0 : -1;
}

O_Text_Coding& Text_Coding() { return g_registered != nullptr ? *g_registered : default_coding(); }

O_Text_Coding* Register_Text_Coding(O_Text_Coding* coding) {
  O_Text_Coding* previous = g_registered;
  g_registered = coding;
  return previous;
}

}  // namespace vdo

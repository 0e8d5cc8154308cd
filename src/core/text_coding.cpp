// The text coding: the default (texts unchanged, streams as standard
// Base64) and the registry of the coding in use.
#include "core/text_coding.h"

#include <cstddef>

namespace vdo {

namespace {

// ---- Base64, the default text form of streams

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Standard Base64 of the bytes; line_length > 0 breaks the text into lines
// of that many characters joined by CR LF.
std::string encode_base64(const std::string& bytes, int line_length) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4 + bytes.size() / 38 + 2);
  int on_line = 0;
  auto put = [&](char c) {
    if (line_length > 0 && on_line == line_length) {
      out += "\r\n";
      on_line = 0;
    }
    out += c;
    ++on_line;
  };
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                 (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                 static_cast<unsigned char>(bytes[i + 2]);
    put(kBase64Alphabet[(v >> 18) & 63]);
    put(kBase64Alphabet[(v >> 12) & 63]);
    put(kBase64Alphabet[(v >> 6) & 63]);
    put(kBase64Alphabet[v & 63]);
  }
  std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    put(kBase64Alphabet[(v >> 18) & 63]);
    put(kBase64Alphabet[(v >> 12) & 63]);
    put(rest == 2 ? kBase64Alphabet[(v >> 6) & 63] : '=');
    put('=');
  }
  return out;
}

int base64_digit(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Decodes Base64, skipping blanks, tabs, CR and LF. Returns false on any
// other character outside the alphabet or a malformed end; `bytes` then
// holds what was decoded before it.
bool decode_base64(const std::string& text, std::string& bytes) {
  bytes.clear();
  unsigned acc = 0;
  int bits = 0;
  bool padding = false;
  for (unsigned char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (c == '=') {
      padding = true;
      continue;
    }
    int d = base64_digit(c);
    if (d < 0 || padding) return false;
    acc = (acc << 6) | static_cast<unsigned>(d);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  return bits < 6;
}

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
  return encode_base64(bytes, mode == 1 ? 76 : 0);
}

int O_Text_Coding::Text_To_Bytes(int, const std::string& text, std::string& bytes) {
  return decode_base64(text, bytes) ? 0 : -1;
}

O_Text_Coding& Text_Coding() { return g_registered != nullptr ? *g_registered : default_coding(); }

O_Text_Coding* Register_Text_Coding(O_Text_Coding* coding) {
  O_Text_Coding* previous = g_registered;
  g_registered = coding;
  return previous;
}

}  // namespace vdo

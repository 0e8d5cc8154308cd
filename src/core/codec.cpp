// cp1256 <-> UTF-8 conversion tables and routines.
#include "core/codec.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace vdo {
namespace {

// Code points of bytes 0x80..0xFF; bytes below 0x80 are ASCII.
constexpr std::array<std::uint16_t, 128> kHigh = {
    0x20AC, 0x067E, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0679, 0x2039, 0x0152, 0x0686, 0x0698, 0x0688,
    0x06AF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x06A9, 0x2122, 0x0691, 0x203A, 0x0153, 0x200C, 0x200D, 0x06BA,
    0x00A0, 0x060C, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x06BE, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x061B, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x061F,
    0x06C1, 0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627,
    0x0628, 0x0629, 0x062A, 0x062B, 0x062C, 0x062D, 0x062E, 0x062F,
    0x0630, 0x0631, 0x0632, 0x0633, 0x0634, 0x0635, 0x0636, 0x00D7,
    0x0637, 0x0638, 0x0639, 0x063A, 0x0640, 0x0641, 0x0642, 0x0643,
    0x00E0, 0x0644, 0x00E2, 0x0645, 0x0646, 0x0647, 0x0648, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x0649, 0x064A, 0x00EE, 0x00EF,
    0x064B, 0x064C, 0x064D, 0x064E, 0x00F4, 0x064F, 0x0650, 0x00F7,
    0x0651, 0x00F9, 0x0652, 0x00FB, 0x00FC, 0x200E, 0x200F, 0x06D2,
};

// The lead byte takes the top bits and each following byte takes six: 0x067E gives 0xC0 | 0x19 =
// 0xD9, then 0x80 | 0x3E = 0xBE. Three bytes are the longest form needed, since the table's
// entries are 16-bit values.
void Append_Utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Built on the first call that meets a byte outside ASCII and shared by all later calls; the
// language makes the initialization of a local static run once even with several threads.
const std::unordered_map<std::uint32_t, char>& Reverse_Table() {
  static const auto table = [] {
    std::unordered_map<std::uint32_t, char> m;
    // The position gives the byte back: entry 1, 0x067E, becomes 0x81. ASCII is left out, so
    // callers must handle bytes below 0x80 themselves.
    for (std::size_t i = 0; i < kHigh.size(); ++i) m.emplace(kHigh[i], static_cast<char>(0x80 + i));
    return m;
  }();
  return table;
}

}  // namespace

std::string Cp1256_To_Utf8(const std::string& text) {
  std::string out;
  // Two bytes per character cover the Arabic letters; three-byte characters such as 0x20AC can
  // make the string grow beyond this.
  out.reserve(text.size() * 2);
  // The loop variable must be unsigned: with a signed char, high bytes would be negative, pass the
  // ASCII test and never reach the table.
  for (unsigned char c : text) {
    if (c < 0x80)
      out += static_cast<char>(c);
    else
      Append_Utf8(out, kHigh[c - 0x80]);
  }
  return out;
}

std::string Utf8_To_Cp1256(const std::string& text) {
  std::string out;
  Utf8_To_Cp1256_Into(text, out);
  return out;
}

// The ASCII run at the start, the whole text most of the time, is copied
// in one piece.
void Utf8_To_Cp1256_Into(std::string_view text, std::string& out) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  // Eight bytes at a time while none has its high bit set.
  for (std::uint64_t word; i + 8 <= n; i += 8) {
    // Copying into an integer avoids an unaligned read, and the test looks at all eight high bits
    // at once, so byte order does not matter.
    std::memcpy(&word, text.data() + i, sizeof word);
    // `i` stays at the start of this word; the byte loop below finds the exact end of the ASCII
    // run and also covers a tail shorter than eight bytes.
    if ((word & 0x8080808080808080ull) != 0) break;
  }
  while (i < n && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  // From here on `out` is written while `text` is still read, so `text` must not be a view of
  // `out`.
  out.assign(text.data(), i);
  if (i == n) return;
  // Each step below consumes at least one byte and writes exactly one, so the result never
  // outgrows the input.
  out.reserve(n);
  const auto& rev = Reverse_Table();
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // Length of the sequence from its lead byte; 0 marks a bad lead byte.
    std::size_t len = (c >= 0xF0 && c <= 0xF4) ? 4 : (c >= 0xE0) && c < 0xF0 ? 3 : (c >= 0xC2 && c < 0xE0) ? 2 : 0;
    // Keeps the payload bits of the lead byte. For 0xD9 0xBE this is 0x19, and the loop below
    // makes it (0x19 << 6) | 0x3E = 0x067E, byte 0x81.
    std::uint32_t cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    // The length check comes before the continuation bytes are read, so a sequence cut off by the
    // end of the text is not read past it.
    bool ok = len != 0 && i + len <= n;
    for (std::size_t k = 1; ok && k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out += '?';
      // Only the lead byte is skipped, so a good character right after it survives: 0xD9 followed
      // by "A" gives "?A".
      ++i;
      continue;
    }
    auto it = rev.find(cp);
    out += it != rev.end() ? it->second : '?';
    // The whole sequence is consumed even without a match, so a four-byte character leaves a
    // single "?".
    i += len;
  }
}

// ---------------------------------------------------------------------------
// Base64

namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64_digit(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string Base64_Encode(const std::string& bytes, int line_length) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4 + bytes.size() / 38 + 2);
  int on_line = 0;
  // The break is written before the character that would overflow the line, not after a full one,
  // which is why no line end follows the last line. Padding counts as characters too: 6 bytes with
  // a length of 4 give two lines of 4.
  auto put = [&](char c) {
    if (line_length > 0 && on_line == line_length) {
      out += "\r\n";
      on_line = 0;
    }
    out += c;
    ++on_line;
  };
  std::size_t i = 0;
  // Written as `i + 2 < size` because `size - 2` would wrap around for fewer than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
    put(kBase64Alphabet[(v >> 18) & 63]);
    put(kBase64Alphabet[(v >> 12) & 63]);
    put(kBase64Alphabet[(v >> 6) & 63]);
    put(kBase64Alphabet[v & 63]);
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // The missing bytes count as zero bits. One byte 0x4D gives digits 19 and 16, "TQ=="; two
    // bytes give three digits and one "=".
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    put(kBase64Alphabet[(v >> 18) & 63]);
    put(kBase64Alphabet[(v >> 12) & 63]);
    put(rest == 2 ? kBase64Alphabet[(v >> 6) & 63] : '=');
    put('=');
  }
  return out;
}

// `bytes` is cleared before `text` is read, so the two must be different strings.
bool Base64_Decode(const std::string& text, std::string& bytes) {
  bytes.clear();
  unsigned acc = 0;
  int bits = 0;
  bool padding = false;
  for (const unsigned char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (c == '=') {
      // The "=" signs are not counted, so "TQ" decodes just as "TQ==" does.
      padding = true;
      continue;
    }
    const int d = base64_digit(c);
    if (d < 0 || padding) return false;
    // At most 12 low bits are ever pending; the mask merely drops bits already written out.
    acc = ((acc << 6) | static_cast<unsigned>(d)) & 0xFFFFFF;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  // Whole input leaves 0, 2 or 4 bits over. Six left over mean a lone digit, too little for a
  // byte.
  return bits < 6;
}

}  // namespace vdo

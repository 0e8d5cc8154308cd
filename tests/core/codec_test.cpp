// The cp1256 codec checked against the C library's iconv, byte by byte.
#include "core/codec.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace vdo {
namespace {

// Checks the cp1256 and UTF-8 conversions against iconv as an independent reference. The helper
// converts a whole string, and the first test compares the result for each single byte, then
// requires the way back to restore that byte. The second test uses fixed inputs for text that
// cp1256 cannot hold or that is malformed.
std::string Iconv(const std::string& in, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  std::string src = in;
  // Four output bytes for each input byte leave ample room in both directions.
  std::string out(in.size() * 4 + 4, '\0');
  char* ip = src.data();
  char* op = out.data();
  size_t il = src.size(), ol = out.size();
  const size_t rc = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) return "<iconv failed>";
  // iconv counts ol down as it writes, so what remains is the unused tail.
  out.resize(out.size() - ol);
  return out;
}

TEST(Codec, EveryByteMatchesIconvBothWays) {
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const std::string utf8 = Cp1256_To_Utf8(byte);
    EXPECT_EQ(utf8, Iconv(byte, "UTF-8", "CP1256")) << "byte " << b;
    EXPECT_EQ(Utf8_To_Cp1256(utf8), byte) << "byte " << b;
  }
}

TEST(Codec, UnmappableAndMalformedBecomeQuestionMarks) {
  struct Case { const char* name; std::string utf8; std::string cp1256; };
  // An overlong pair gives one mark per byte, but a whole emoji gives just one.
  const Case cases[] = {
      {"cyrillic letter", "\xD0\x96", "?"},
      {"lone continuation", "a\x80z", "a?z"},
      {"truncated sequence", "\xD8", "?"},
      {"overlong lead", "\xC0\xAF", "??"},
      {"four-byte emoji", "\xF0\x9F\x98\x80!", "?!"},
      {"arabic word", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", "\xD3\xE1\xC7\xE3"},
      // Long ASCII runs are scanned eight bytes at a time.
      {"letter after sixteen ascii bytes", "0123456789abcdef\xD8\xB3z", "0123456789abcdef\xD3z"},
      {"letter as the eighth byte", "0123456\xD8\xB3", "0123456\xD3"},
      {"letter as the ninth byte", "01234567\xD8\xB3", "01234567\xD3"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8_To_Cp1256(c.utf8), c.cp1256) << c.name;
}

}  // namespace
}  // namespace vdo

// Text scrambling, password comparison and stream texts.
#include "session/scramble.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "core/codec.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/stream.h"
#include "core/text.h"

namespace vdo {

namespace {

// Scrambles and unscrambles 8-bit texts, compares passwords held plain, coded or as a digest,
// unpacks coded connection texts, and turns bytes into Base64 or packed text and back. Password
// and data column coding add marks or offsets on top of Code_Text, and their decoders take those
// layers off in reverse order. The scheme is read from the shared application data on every call,
// so a text has to be decoded under the setting it was coded with. O_Scrambling_Coding passes the
// core's calls to the same routines once it has been registered.
unsigned char byte_at(const std::string& text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

// Step 1 of the swap scheme.
unsigned char swap_byte(unsigned b) { return static_cast<unsigned char>(b >= 128 ? b - 127 : b + 127); }

// 35 for a value of exactly 34, then the value modulo 256.
char no_quote_byte(int value) {
  // The test sees the value before reduction: 34 becomes 35, while 290 or -222, which also reduce
  // to 34, are stored as 34.
  if (value == 34) value = 35;
  // The remainder of a negative number is negative in C++, so 256 is added before the second
  // reduction: -5 gives 251.
  return static_cast<char>(static_cast<unsigned char>(((value % 256) + 256) % 256));
}

// Read afresh on each call and never cached; Text2DB_Data relies on this when it changes the flag
// between two attempts.
bool positional_scheme() { return Main_Data().Code_Page_127 == kLogicTrue; }

// ---- MD5 (RFC 1321)

constexpr std::array<std::uint32_t, 64> kMd5Sines = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// One rotation per step, 16 to a round. All lie between 4 and 23, which keeps both shifts in
// rotate_left below the 32-bit width.
constexpr std::array<int, 64> kMd5Shifts = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

std::uint32_t rotate_left(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// The 16-byte MD5 digest of the bytes.
std::array<unsigned char, 16> md5(const std::string& bytes) {
  std::uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  std::string message = bytes;
  // Taken from the input and not from the padded copy, because the digest covers the length of the
  // original bytes.
  const std::uint64_t bit_length = static_cast<std::uint64_t>(bytes.size()) * 8;
  // The marker byte is added even when the length already fits. A 3-byte input grows to 4, is
  // filled with zeros to 56 and ends at 64 with the length; a 56-byte input needs a second block
  // and ends at 128.
  message += static_cast<char>(0x80);
  while (message.size() % 64 != 56) message += '\0';
  // The length goes in lowest byte first, the order in which the words are read below.
  for (int i = 0; i < 8; ++i) message += static_cast<char>((bit_length >> (8 * i)) & 0xFF);

  for (std::size_t block = 0; block < message.size(); block += 64) {
    std::uint32_t w[16];
    for (int i = 0; i < 16; ++i) {
      const std::size_t at = block + 4 * static_cast<std::size_t>(i);
      // Words are put together byte by byte, lowest first, so the digest does not depend on the
      // byte order of the machine.
      w[i] = static_cast<std::uint32_t>(byte_at(message, at)) |
             (static_cast<std::uint32_t>(byte_at(message, at + 1)) << 8) |
             (static_cast<std::uint32_t>(byte_at(message, at + 2)) << 16) |
             (static_cast<std::uint32_t>(byte_at(message, at + 3)) << 24);
    }
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
    // Four rounds of 16 steps, each with its own mixing function f and its own order g of visiting
    // the 16 message words. The sums rely on unsigned 32-bit wraparound.
    for (int i = 0; i < 64; ++i) {
      std::uint32_t f;
      int g;
      if (i < 16) {
        f = (b & c) | (~b & d);
        g = i;
      } else if (i < 32) {
        f = (d & b) | (~d & c);
        g = (5 * i + 1) % 16;
      } else if (i < 48) {
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
      } else {
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
      }
      // Computed before the registers move along, since it needs the old values of a and b.
      const std::uint32_t next = b + rotate_left(a + f + kMd5Sines[i] + w[g], kMd5Shifts[i]);
      a = d;
      d = c;
      c = b;
      b = next;
    }
    // Each block's result is added to the running state, which chains the blocks; their order
    // therefore matters.
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
  }
  std::array<unsigned char, 16> digest{};
  // i / 4 picks the state word and i % 4 its byte, lowest first: digest[5] is bits 8 to 15 of
  // h[1].
  for (int i = 0; i < 16; ++i) digest[i] = static_cast<unsigned char>((h[i / 4] >> (8 * (i % 4))) & 0xFF);
  return digest;
}

// True when the two texts are equal, looking at every byte of the longer
// one whatever the texts hold, so the time taken tells nothing of where
// they differ.
bool same_text_constant_time(const std::string& a, const std::string& b) {
  const std::size_t n = a.size() > b.size() ? a.size() : b.size();
  // Unequal lengths count as a difference from the start; otherwise the zeros standing in for
  // missing bytes would make a text equal to itself with zero bytes appended.
  unsigned diff = a.size() == b.size() ? 0u : 1u;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned x = i < a.size() ? byte_at(a, i) : 0u;
    const unsigned y = i < b.size() ? byte_at(b, i) : 0u;
    // Differences are gathered with OR instead of leaving the loop at the first one.
    diff |= x ^ y;
  }
  return diff == 0;
}

// A stored digest: 32 lower-case hexadecimal digits.
bool is_digest_text(const std::string& text) {
  // Upper-case digits are refused below, matching the lower-case form Password_Digest writes.
  if (text.size() != 32) return false;
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// The parts of the text between the occurrences of the separator, kept as
// they are (no trimming, no quoting rules).
TStringList split_at(const std::string& text, const std::string& separator) {
  // Gives one part more than there are separators, empty parts included: "a##b##" yields "a", "b"
  // and "", and an empty text yields one empty part. The separator must not be empty, or the
  // search would never advance.
  TStringList parts;
  std::size_t from = 0;
  for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
    parts.push_back(text.substr(from, at - from));
    from = at + separator.size();
  }
  parts.push_back(text.substr(from));
  return parts;
}

// The parts of a connection text: split at "##", at "," when that gives
// fewer than 4 parts.
TStringList connection_parts(const std::string& text) {
  TStringList parts = split_at(text, "##");
  // The comma split starts again from the whole text, so any "##" stays inside its part.
  if (parts.size() < 4) parts = split_at(text, ",");
  return parts;
}

bool text2db_data_once(const std::string& text, T_DB_Data& data) {
  // Clearing comes first, so a failed attempt leaves no values from an earlier connection in the
  // record.
  Clear_DB_Data(data);
  TStringList parts = connection_parts(Decode_Data_Text(text));
  if (parts.size() < 4) parts = connection_parts(Decode_Password(text));
  // Four parts are enough to skip the second decoding but not to fill the record. An empty last
  // part counts: "srv##db##drv##usr##" succeeds with an empty password.
  if (parts.size() < 5) return false;
  data.Server_Name = parts[0];
  data.Sql_DB_Name = parts[1];
  data.Driver_Name = parts[2];
  data.User_Name = parts[3];
  data.Password = parts[4];
  return true;
}

// A digit's position is its value, so this order must agree with digit64_value.
constexpr char kDigits64[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ[]";

int digit64_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 36;
  if (c == '[') return 62;
  if (c == ']') return 63;
  return 0;
}

// The value written as exactly `width` digits (left-padded with "0").
std::string digits64_of_width(unsigned long long value, int width) {
  // Zero has no digits of its own and comes out as padding alone, which keeps every group at its
  // fixed width.
  return Pad_Left(Num2Digits64(value), '0', width);
}

// The Base64 text of a stream's bytes: lines of 76 characters joined by
// CR LF, trimmed.
std::string base64_text(const std::string& bytes) { return Trim_Text(Base64_Encode(bytes, 76)); }

// The packed text of the bytes (see `Stream_To_Packed_Text`).
std::string packed_text(const std::string& bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Three bytes are 24 bits, exactly four base-64 digits. Bytes 1, 2, 3 make 1 + 512 + 196608 =
  // 197121, written "0M81".
  for (; i + 3 <= bytes.size(); i += 3)
    text += digits64_of_width(byte_at(bytes, i) | (byte_at(bytes, i + 1) << 8) | (byte_at(bytes, i + 2) << 16), 4);
  // The shorter last group tells the reader how many bytes remain: 255 becomes "3]", two digits
  // for one byte.
  if (bytes.size() - i == 1) text += digits64_of_width(byte_at(bytes, i), 2);
  if (bytes.size() - i == 2) text += digits64_of_width(byte_at(bytes, i) | (byte_at(bytes, i + 1) << 8), 3);
  return text;
}

// The bytes of a packed text (see `Packed_Text_To_Stream`).
std::string packed_bytes(const std::string& text) {
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3 + 2);
  for (std::size_t at = 0; at < text.size(); at += 4) {
    const std::string group = text.substr(at, 4);
    const unsigned long long value = Digits64_2Num(group);
    // The group's length alone decides the byte count, mirroring the widths packed_text writes.
    const std::size_t count = group.size() == 4 ? 3 : group.size() == 3 ? 2 : 1;
    // The first byte was packed lowest, so it is taken out first; bits above the counted bytes are
    // dropped.
    for (std::size_t k = 0; k < count; ++k) bytes += static_cast<char>((value >> (8 * k)) & 0xFF);
  }
  return bytes;
}

// Reads the whole stream from its beginning and leaves it at its end.
std::string stream_bytes(T_Stream& stream) {
  stream.SetPosition(0);
  std::string bytes = stream.Bytes();
  stream.SetPosition(stream.Size());
  return bytes;
}

// Replaces the whole content and rewinds, so the caller can read from the first byte.
void fill_stream(T_Stream& stream, const std::string& bytes) {
  stream.Clear();
  stream.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  stream.SetPosition(0);
}

}  // namespace

// ---------------------------------------------------------------------------
// Coding schemes

std::string Swap_Code_Text(const std::string& text) {
  std::string out(text.size(), '\0');
  // "A" (65) becomes 192 and comes back as 65. Byte 161 gives 34, is stored as 35 and comes back
  // as 162.
  for (std::size_t i = 0; i < text.size(); ++i) out[i] = no_quote_byte(swap_byte(byte_at(text, i)));
  return out;
}

std::string Code_Text_Positional(const std::string& text) {
  std::string out(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    int b = byte_at(text, i);
    // This folding is not undone when decoding: byte 200 at position 1 becomes 73, is stored as 62
    // and comes back as 73.
    if (b >= 128) b -= 127;
    out[i] = no_quote_byte(b - static_cast<int>(i + 1) - 10);
  }
  return out;
}

std::string Decode_Text_Positional(const std::string& text) {
  std::string out(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    out[i] = no_quote_byte(byte_at(text, i) + static_cast<int>(i + 1) + 10);
  return out;
}

std::string Code_Text(const std::string& text) {
  return positional_scheme() ? Code_Text_Positional(text) : Swap_Code_Text(text);
}

std::string Decode_Text(const std::string& text) {
  // The swap scheme is its own reverse, so the same routine serves both directions.
  return positional_scheme() ? Decode_Text_Positional(text) : Swap_Code_Text(text);
}

std::string Code_Password(const std::string& password) {
  const std::string coded = Code_Text(password);
  // An empty password stays an empty text and does not become a bare pair of marks.
  if (Main_Data().old_password || coded.empty()) return coded;
  return "[]" + coded + "[]";
}

std::string Decode_Password(const std::string& stored) {
  std::string text = stored;
  // The marks themselves decide, not old_password, so both stored forms can be read whatever that
  // flag says.
  if (text.rfind("[]", 0) == 0) {
    text.erase(0, 2);
    // The size test matters for a text of just "[]": nothing is left after the first removal, and
    // size() - 2 would wrap around.
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "[]") == 0) text.erase(text.size() - 2);
  }
  return Decode_Text(text);
}

std::string Code_Data_Text(const std::string& text) {
  // The offset goes on after the scheme. Under the swap scheme "A" at position 1 becomes 192, then
  // 187; at position 60 the offset of 300 acts as 44.
  std::string out = Code_Text(text);
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<char>(static_cast<unsigned char>(byte_at(out, i) - 5 * (i + 1)));
  return out;
}

std::string Decode_Data_Text(const std::string& text) {
  // The offsets must come off before Decode_Text, which expects the bytes exactly as Code_Text
  // left them.
  std::string raised(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    raised[i] = static_cast<char>(static_cast<unsigned char>(byte_at(text, i) + 5 * (i + 1)));
  return Decode_Text(raised);
}

// ---------------------------------------------------------------------------
// Passwords

std::string Password_Digest(const std::string& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(32);
  // The text is converted to UTF-8 first, so characters outside ASCII are hashed in that form and
  // not as their code page bytes.
  for (const unsigned char b : md5(Cp1256_To_Utf8(text))) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

bool Is_Password_Digest_Pair(const std::string& a, const std::string& b) {
  return Password_Digest(a) == b || Password_Digest(b) == a;
}

bool Passwords_Match(const std::string& a, const std::string& b, bool a_coded, bool b_coded) {
  bool match = false;
  // A stored digest of a plain side. Both orders are tried (with both sides
  // plain either may be the stored one); `|=` keeps the work the same.
  if (!a_coded && is_digest_text(b)) match |= same_text_constant_time(Password_Digest(a), b);
  if (!b_coded && is_digest_text(a)) match |= same_text_constant_time(Password_Digest(b), a);
  // A plain side makes the round trip too. Under the swap scheme a typed byte 161 turns into 162,
  // which is also what the stored coded form decodes to.
  const std::string plain_a = a_coded ? Decode_Password(a) : Decode_Password(Code_Password(a));
  const std::string plain_b = b_coded ? Decode_Password(b) : Decode_Password(Code_Password(b));
  match |= same_text_constant_time(plain_a, plain_b);
  return match;
}

int Check_Password_History(const std::string& new_password, const TStringList& earlier_passwords) {
  // With both sides taken as plain, an earlier entry may be a plain password or a digest. An empty
  // list gives 0.
  for (const std::string& earlier : earlier_passwords)
    if (Passwords_Match(new_password, earlier, false, false)) return kErr_Password_Used_Before;
  return 0;
}

std::string Decode_Number_List(const std::string& text) {
  std::string out;
  for (const std::string& item : split_at(text, ";")) {
    const std::string trimmed = Trim_Text(item);
    if (trimmed.empty()) continue;
    // The cast drops the fraction. Under the swap below, "192;193" gives "AB", and -1 is first
    // reduced to 255, then becomes 128.
    const long long whole = static_cast<long long>(Text2Num(trimmed));
    out += static_cast<char>(swap_byte(static_cast<unsigned>(((whole % 256) + 256) % 256)));
  }
  return out;
}

// ---------------------------------------------------------------------------
// Connection texts

bool Text2DB_Data(const std::string& text, T_DB_Data& data) {
  // When this attempt succeeds the scheme flag is not touched.
  if (text2db_data_once(text, data)) return true;
  // The decoders take no scheme argument, so the second attempt can only choose one through the
  // shared flag.
  Main_Data().Code_Page_127 = kLogicTrue;
  const bool ok = text2db_data_once(text, data);
  Main_Data().Code_Page_127 = kLogicFalse;
  return ok;
}

// ---------------------------------------------------------------------------
// Stream texts

std::string Stream_To_Text(int mode, T_Stream& stream) {
  return mode == 1 ? Stream_To_Base64(stream) : Stream_To_Packed_Text(stream);
}

int Text_To_Stream(int mode, const std::string& text, T_Stream& stream) {
  if (mode == 1) return Base64_To_Stream(text, stream);
  Packed_Text_To_Stream(text, stream);
  return 0;
}

std::string Stream_To_Base64(T_Stream& stream) { return base64_text(stream_bytes(stream)); }

int Base64_To_Stream(const std::string& text, T_Stream& stream) {
  std::string bytes;
  const bool ok = Base64_Decode(text, bytes);
  // The stream is filled before the outcome is reported, so its old content is gone even when -1
  // is returned.
  fill_stream(stream, bytes);
  return ok ? 0 : -1;
}

std::string Num2Digits64(unsigned long long value) {
  std::string digits;
  // Remainders come out lowest first, so each goes in at the front: 64 becomes "10".
  for (; value > 0; value /= 64) digits.insert(digits.begin(), kDigits64[value % 64]);
  return digits;
}

unsigned long long Digits64_2Num(const std::string& digits) {
  unsigned long long value = 0;
  // Up to 10 digits (60 bits) always fit; longer texts can wrap modulo 2 to the power 64. The
  // packed reader passes at most 4.
  for (const char c : digits) value = value * 64 + static_cast<unsigned long long>(digit64_value(c));
  return value;
}

std::string Stream_To_Packed_Text(T_Stream& stream) { return packed_text(stream_bytes(stream)); }

void Packed_Text_To_Stream(const std::string& text, T_Stream& stream) { fill_stream(stream, packed_bytes(text)); }

// ---------------------------------------------------------------------------
// The core's text coding

std::string O_Scrambling_Coding::Code_Text(const std::string& text) { return vdo::Code_Text(text); }
// The vdo:: prefix is needed: without it the name would find this member itself and call it
// without end.
std::string O_Scrambling_Coding::Decode_Text(const std::string& text) { return vdo::Decode_Text(text); }
std::string O_Scrambling_Coding::Code_Data_Text(const std::string& text) { return vdo::Code_Data_Text(text); }

std::string O_Scrambling_Coding::Bytes_To_Text(int mode, const std::string& bytes) {
  return mode == 1 ? base64_text(bytes) : packed_text(bytes);
}

int O_Scrambling_Coding::Text_To_Bytes(int mode, const std::string& text, std::string& bytes) {
  // Works on bytes directly, without a stream, but with the same modes and return values as
  // Text_To_Stream.
  if (mode == 1) return Base64_Decode(text, bytes) ? 0 : -1;
  bytes = packed_bytes(text);
  return 0;
}

O_Text_Coding* Register_Scrambling_Services() {
  // Being static, the object outlives this call, so the registered pointer stays valid. Later
  // calls register the same object again.
  static O_Scrambling_Coding coding;
  return Register_Text_Coding(&coding);
}

}  // namespace vdo

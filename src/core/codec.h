// Code page 1256 at the system's boundaries, and Base64, the text form of
// bytes (pictures, files) stored in text columns and files.
//
// Inside the program every text is an 8-bit std::string in code page 1256
// (Arabic letters are single bytes 128..255). Widgets, SQLite files and
// UTF-8 data files need UTF-8; these two routines are the only place where
// the two encodings meet. Every one of the 256 bytes maps to exactly one
// code point, so cp1256 -> UTF-8 -> cp1256 is lossless.
#pragma once

#include <string>
#include <string_view>

namespace vdo {

// Converts a cp1256 text to UTF-8. Never fails: every byte has a code point.
std::string Cp1256_To_Utf8(const std::string& text);

// Converts a UTF-8 text to cp1256. A code point cp1256 cannot hold, and a
// malformed UTF-8 sequence, each become one "?".
std::string Utf8_To_Cp1256(const std::string& text);
// The same into `out` (its former content replaced), which keeps its room:
// a caller converting text after text reuses one buffer.
void Utf8_To_Cp1256_Into(std::string_view text, std::string& out);

// Standard Base64 (RFC 4648 alphabet, "=" padding) of the bytes. A
// `line_length` above 0 breaks the text into lines of that many characters
// joined by CR LF (no line end after the last line); 0 writes one line.
std::string Base64_Encode(const std::string& bytes, int line_length);

// Decodes Base64 into `bytes`, skipping blanks, tabs, CR and LF. Returns
// false on any other character outside the alphabet, a digit after the
// padding, or a dangling final digit; `bytes` then holds what was decoded
// before it.
bool Base64_Decode(const std::string& text, std::string& bytes);

}  // namespace vdo

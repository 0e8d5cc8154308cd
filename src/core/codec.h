// Code page 1256 at the system's boundaries.
//
// Inside the program every text is an 8-bit std::string in code page 1256
// (Arabic letters are single bytes 128..255). Widgets, SQLite files and
// UTF-8 data files need UTF-8; these two routines are the only place where
// the two encodings meet. Every one of the 256 bytes maps to exactly one
// code point, so cp1256 -> UTF-8 -> cp1256 is lossless.
#pragma once

#include <string>

namespace vdo {

// Converts a cp1256 text to UTF-8. Never fails: every byte has a code point.
std::string Cp1256_To_Utf8(const std::string& text);

// Converts a UTF-8 text to cp1256. A code point cp1256 cannot hold, and a
// malformed UTF-8 sequence, each become one "?".
std::string Utf8_To_Cp1256(const std::string& text);

}  // namespace vdo

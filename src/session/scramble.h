// Text scrambling and stream texts: the reversible coding of stored
// passwords, connection texts and coded data columns, the comparison of
// passwords held in several forms, and the two text forms of a stream of
// bytes (Base64 and the packed base-64 text).
//
// Rules every routine here keeps:
//   - texts are 8-bit (code page 1256); positions count bytes from 1; all
//     byte arithmetic is modulo 256;
//   - two flags of the application data steer the coding: `Code_Page_127`
//     ("1": the positional scheme, "0": the swap scheme) and `old_password`
//     (coded passwords without their "[]" marks). Nothing here changes them,
//     except `Text2DB_Data`, which switches to the positional scheme for its
//     second attempt and back;
//   - no routine reports an error: an unusable text gives an empty or
//     cleared result.
//
// The schemes lose information and the stored forms are kept as they are,
// since the other programs of the suite read them: under the swap scheme the
// byte 161 comes back as 162, 34 (the double quote) as 35, 255 as 1 and 0 as
// 254; the positional scheme folds every byte above 127 into the low half.
//
// The core reaches these routines through its text coding
// (core/text_coding.h) once `Register_Scrambling_Services` has run: the
// program's start-up calls it once.
#pragma once

#include <string>

#include "core/lines.h"
#include "core/predicates.h"
#include "core/status.h"
#include "core/text_coding.h"

namespace vdo {

class T_Stream;

// ---------------------------------------------------------------------------
// Coding schemes

// The swap scheme, its own reverse: every byte b becomes b - 127 when it is
// 128 or more, else b + 127; a result of 34 (the double quote) is written
// as 35, so the coded text never holds a double quote.
std::string Swap_Code_Text(const std::string& text);
// The positional scheme: the byte b at position p (b first lowered by 127
// when it is 128 or more) becomes b - p - 10; a result equal to 34 before
// the reduction modulo 256 is written as 35.
std::string Code_Text_Positional(const std::string& text);
// Its reverse: the byte c at position p becomes c + p + 10, with the same
// rule for 34.
std::string Decode_Text_Positional(const std::string& text);
// The scheme `Code_Page_127` selects, and its reverse.
std::string Code_Text(const std::string& text);
std::string Decode_Text(const std::string& text);

// A stored password: `Code_Text`, then "[]" before and after unless
// `old_password` is set or the result is empty.
std::string Code_Password(const std::string& password);
// The password of a stored text: a leading "[]" is removed and then a
// trailing "[]" (a text without the leading marks is taken whole), the rest
// goes through `Decode_Text`.
std::string Decode_Password(const std::string& stored);

// A coded data column: `Code_Text`, then the byte at position p lowered by
// 5 * p.
std::string Code_Data_Text(const std::string& text);
// Its reverse: each byte raised by 5 * p, then `Decode_Text`.
std::string Decode_Data_Text(const std::string& text);

// ---------------------------------------------------------------------------
// Passwords

// The lower-case hexadecimal MD5 digest (32 characters) of the text's UTF-8
// bytes.
std::string Password_Digest(const std::string& text);
// True when the digest of a equals b or the digest of b equals a.
bool Is_Password_Digest_Pair(const std::string& a, const std::string& b);
// True when a typed password and a stored one are the same password. A side
// marked coded is a stored text (`Code_Password` form); a side marked plain
// is either a typed password or a stored plain one. They match when
//   - a plain side's `Password_Digest` equals the other side and that side
//     is a 32-character digest text, or
//   - both sides bring the same plain text: a coded side through
//     `Decode_Password`, a plain side through `Code_Password` then
//     `Decode_Password` (so both lose the same bytes under the scheme in
//     force).
// Equal texts do not match by themselves: typing a stored coded text, or the
// digest of a stored coded text, is refused. The comparisons take the same
// time whatever the texts hold.
bool Passwords_Match(const std::string& a, const std::string& b, bool a_coded, bool b_coded);
// kErr_Password_Used_Before when the new password matches one of the earlier
// ones (`Passwords_Match` with both sides plain); else 0.
int Check_Password_History(const std::string& new_password, const TStringList& earlier_passwords);

// The password of a connection ini file: a ";"-separated list of decimal
// character codes. Each item (trimmed; empty items skipped) is read as a
// number, its whole part reduced to a byte and swapped (b - 127 from 128
// up, else b + 127, without the rule for 34).
std::string Decode_Number_List(const std::string& text);

// ---------------------------------------------------------------------------
// Connection texts

// Fills the connection record from a coded connection text: server,
// database, driver, user and password separated by "##" (or by ","), further
// parts ignored. One attempt clears the record (`Clear_DB_Data`), splits
// `Decode_Data_Text` of the text at "##", at "," when that gives fewer than
// 4 parts, and when still fewer splits `Decode_Password` of the text the
// same way; with at least 5 parts the record takes parts 1 to 5. When the
// attempt under the current scheme fails a second runs under the
// positional scheme (`Code_Page_127` "1" for its length, "0" afterwards).
// True when an attempt succeeded; otherwise the record stays cleared.
bool Text2DB_Data(const std::string& text, T_DB_Data& data);

// ---------------------------------------------------------------------------
// Stream texts

// Mode 1: `Stream_To_Base64`; any other mode: `Stream_To_Packed_Text`.
std::string Stream_To_Text(int mode, T_Stream& stream);
// Mode 1: `Base64_To_Stream`; any other mode: `Packed_Text_To_Stream`
// (always 0).
int Text_To_Stream(int mode, const std::string& text, T_Stream& stream);

// Standard Base64 of the whole stream in lines of 76 characters joined by
// CR LF, without leading or trailing blanks and line breaks ("" for an empty
// stream). The stream is read from its beginning and left at its end.
std::string Stream_To_Base64(T_Stream& stream);
// Empties the stream and fills it with the bytes the Base64 text describes,
// then rewinds it. Returns 0, or -1 for a text that is not Base64 (the
// stream then holds what was decoded before the fault).
int Base64_To_Stream(const std::string& text, T_Stream& stream);

// The base-64 digits of the packed text: 0-9, a-z, A-Z, "[" and "]" for the
// values 0 to 63. `Num2Digits64` writes a non-negative number most
// significant digit first ("" for 0); `Digits64_2Num` reads one, a character
// outside the alphabet counting 0 but keeping its place.
std::string Num2Digits64(unsigned long long value);
unsigned long long Digits64_2Num(const std::string& digits);

// The packed text: every group of 3 bytes (first byte lowest) as exactly 4
// digits; a last group of 1 byte as 2 digits, of 2 bytes as 3 digits. The
// stream is read from its beginning and left at its end.
std::string Stream_To_Packed_Text(T_Stream& stream);
// Empties the stream and fills it from a packed text read in groups of 4
// characters: a group of 4 gives 3 bytes; a last group of 3 gives 2 bytes,
// of 1 or 2 characters one byte (the low byte of its value). The stream is
// left at position 0. Texts written before the last-group rule read the same
// in their whole groups.
void Packed_Text_To_Stream(const std::string& text, T_Stream& stream);

// ---------------------------------------------------------------------------
// The core's text coding

// Answers the core's coding calls with the routines above: `Code_Text`,
// `Decode_Text`, `Code_Data_Text`, and the stream texts of each mode.
class O_Scrambling_Coding : public O_Text_Coding {
 public:
  std::string Code_Text(const std::string& text) override;
  std::string Decode_Text(const std::string& text) override;
  std::string Code_Data_Text(const std::string& text) override;
  std::string Bytes_To_Text(int mode, const std::string& bytes) override;
  int Text_To_Bytes(int mode, const std::string& text, std::string& bytes) override;
};

// Registers one process-wide `O_Scrambling_Coding` as the core's text coding
// and returns the coding registered before (null for the default).
O_Text_Coding* Register_Scrambling_Services();

}  // namespace vdo

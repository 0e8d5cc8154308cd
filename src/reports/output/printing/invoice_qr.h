// E-invoice QR codes: the payload of a tax invoice's QR code built from its
// numbered fields, and any text drawn as a black-and-white QR picture.
//
// The payload is a run of tag-length-value records, one per field in list
// order, written as one line of standard Base64:
//   tag     1 byte   the field's name as a number, 1 to 255
//   length  1 byte   the number of bytes of the value
//   value   length   the field's text in UTF-8 (what invoice verifiers
//                    read), without terminator
// A field whose name is not such a number, or whose value takes more than
// 255 bytes in UTF-8, is left out; the other records are unchanged.
//
// The picture is one pixel per module, the quiet zone included on every
// side: black for a dark module, white otherwise.
#pragma once

#include <QImage>
#include <QString>
#include <string>

namespace vdo {

class O_Flds;

// The error text while the payload is built; emptied when it is done.
inline constexpr const char* kQR_Base64_Error = "Unknown Error During get BASE64";
// The text drawn for an empty (or blank) text.
inline constexpr const char* kQR_Empty_Text = "Empty Code";

// The Base64 payload of the fields into `text` (empty for no records). 0,
// with `error` empty.
int Build_Invoice_QR_Text(const O_Flds& fields, std::string& text, std::string& error);

// Draws the text's QR symbol (its UTF-8 bytes, the encoder's `mode`, a quiet
// zone of 0 to 100 modules) into `bitmap`. True when drawn; false, with the
// bitmap unchanged and `error` saying why ("Invalid Quiet Zone (101)", a
// text too long for a symbol), otherwise.
bool Text_To_QR_Bitmap(const QString& text, int mode, int quiet_zone, QImage& bitmap, std::string& error);

// `Text_To_QR_Bitmap` of the cp1256 text in mode 0. 0, or
// kErr_Invalid_QR_Code when it was not drawn.
int Draw_QR_Code(const std::string& text, int quiet_zone, QImage& bitmap);

}  // namespace vdo

// The QR-code encoder over libqrencode.
#include "platform/qr_symbol.h"

#include <qrencode.h>

#include <cerrno>
#include <memory>

namespace vdo {
namespace {

struct Free_Qrcode {
  void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

int Encode_QR_Symbol(std::string_view bytes, int mode, int quiet_zone, QR_Symbol& symbol, std::string& error) {
  symbol = QR_Symbol();
  error.clear();
  if (mode != 0) {
    error = "Invalid QR Encoding Mode (" + std::to_string(mode) + ")";
    return -1;
  }
  if (quiet_zone < 0) {
    error = "Invalid Quiet Zone (" + std::to_string(quiet_zone) + ")";
    return -1;
  }
  // The string call stops at a NUL byte, so a text holding one goes whole
  // as 8-bit data.
  errno = 0;
  std::unique_ptr<QRcode, Free_Qrcode> code;
  if (bytes.find('\0') == std::string_view::npos) {
    const std::string text(bytes);
    // Version 0 lets the library choose the smallest version that fits; the last argument, 1,
    // keeps lower-case letters as they are instead of folding them to capitals.
    code.reset(QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1));
  } else {
    code.reset(QRcode_encodeData(static_cast<int>(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.data()),
                                 0, QR_ECLEVEL_M));
  }
  if (!code) {
    // libqrencode sets ERANGE when the input exceeds the largest symbol; errno was zeroed before
    // the call, so an older error cannot be mistaken for it.
    error = errno == ERANGE ? "Text is too long for a QR Code" : "QR Code cannot be encoded";
    return -1;
  }
  const int width = code->width;
  // The zone counts on both sides: a width of 21 with a quiet zone of 4 gives 29.
  symbol.size_ = width + 2 * quiet_zone;
  const auto size = static_cast<std::size_t>(symbol.size_);
  // Everything starts light and only dark modules are written below, which leaves the quiet zone
  // light.
  symbol.dark_.assign(size * size, false);
  // Only the lowest bit of a library byte tells dark from light. With size 29 and zone 4, module
  // (0, 0) lands at 4 * 29 + 4 = 120.
  for (int row = 0; row < width; ++row)
    for (int column = 0; column < width; ++column)
      if ((code->data[row * width + column] & 1) != 0)
        symbol
            .dark_[static_cast<std::size_t>(row + quiet_zone) * size + static_cast<std::size_t>(column + quiet_zone)] =
            true;
  return 0;
}

}  // namespace vdo

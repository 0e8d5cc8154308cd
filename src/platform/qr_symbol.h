// The QR-code encoder: a text's bytes turned into the module matrix of a QR
// symbol (data encoding, error correction and masking by libqrencode), with
// a light quiet zone of the given width around it.
//
// The encoder picks the smallest symbol version that holds the text at
// error-correction level M (15 % of the symbol may be lost and still read),
// which suits printed invoices that get folded and stamped. Mode 0, the
// only one, lets it choose the segments itself: runs of digits numeric,
// runs of upper-case letters and digits alphanumeric, everything else as
// 8-bit bytes; the bytes are encoded as given, with no character set
// conversion (readers take them as UTF-8).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vdo {

// The modules of a symbol, its quiet zone included: row by row, true for a
// dark module.
class QR_Symbol {
 public:
  int Rows() const { return size_; }
  int Columns() const { return size_; }
  // False outside the matrix.
  bool Dark(int row, int column) const {
    return row >= 0 && column >= 0 && row < size_ && column < size_ &&
           dark_[static_cast<std::size_t>(row) * static_cast<std::size_t>(size_) + static_cast<std::size_t>(column)];
  }

 private:
  friend int Encode_QR_Symbol(std::string_view, int, int, QR_Symbol&, std::string&);
  int size_ = 0;
  std::vector<bool> dark_;
};

// Encodes the bytes in `mode` with `quiet_zone` light modules on every side.
// 0 with the symbol filled; -1, the symbol emptied and `error` saying why,
// for a mode other than 0, a negative quiet zone or a text longer than the
// largest symbol holds.
int Encode_QR_Symbol(std::string_view bytes, int mode, int quiet_zone, QR_Symbol& symbol, std::string& error);

}  // namespace vdo

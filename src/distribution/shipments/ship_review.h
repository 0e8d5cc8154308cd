// The review of a receiver's delivered shipments at the counter: each scan
// of a shipment's barcode (and, when cartons carry their own barcodes, of
// one carton) ticks the shipment and counts a carton; the review is saved
// only when every shipment was seen and, when asked, every carton counted.
//
// A scan arrives from a keyboard-wedge reader one character at a time:
// the text is taken when it reaches the shipment code's length, plus two
// carton characters when carton barcodes are used (`Take_Scan`).
//
// A row's colour after a counted carton:
//   carton barcodes   a new carton        count + 1; yellow below the
//                                         packing, green once reached (a
//                                         carton beyond is still counted)
//                     a carton seen       -1116, nothing painted
//   no carton codes   count below packing count + 1, green
//                     count reached       -1116, nothing painted
//   code not listed                       -1225
#pragma once

#include <string>
#include <vector>

#include "core/lines.h"

namespace vdo {

enum class Review_Colour { none, yellow, green };

// One shipment of the review, as the screen keeps it while open.
struct Review_Row {
  std::string shipment;
  int packing = 0;                    // NO_OF_PACKING
  bool exist = false;                 // EXIST_COL
  int count = 0;                      // PACKING_COUNT
  std::vector<std::string> cartons;   // carton suffixes already scanned
  Review_Colour colour = Review_Colour::none;
};

// The code and carton of a scan when `text` has reached its length
// (`code_length`, plus 2 when `cartons`): true; false while the reader is
// still typing (or the text is longer).
bool Take_Scan(const std::string& text, std::size_t code_length, bool cartons, std::string& code,
               std::string& carton);

// One scan against the rows (see the header comment). 0, -1225 or -1116;
// `row` is the index of the row painted, -1 when none was.
int Review_Scan(std::vector<Review_Row>& rows, const std::string& code, const std::string& carton, bool cartons,
                int& row);

// The error lines of the review (cp1256), empty when it may be saved: each
// unseen shipment, and each short of cartons when `count_review`, followed
// by a line of 35 "="; a heading and a line of "=" above them.
TStringList Check_Review_Lines(const std::vector<Review_Row>& rows, bool count_review);

}  // namespace vdo

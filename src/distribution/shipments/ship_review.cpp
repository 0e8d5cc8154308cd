// Scans and checks of the delivered-shipment review (see ship_review.h).
#include "distribution/shipments/ship_review.h"

#include <algorithm>

#include "core/codec.h"
#include "core/status.h"

namespace vdo {

// Runs the review of scanned shipments in memory, on rows the caller keeps between scans.
// Take_Scan cuts a text of exactly the expected length into code and carton, Review_Scan uses them
// to mark a row and raise its count, and Check_Review_Lines reports what is still unseen or short.
// With a code length of 8 and cartons on, ten characters are needed; until then both outputs stay
// untouched.
bool Take_Scan(const std::string& text, std::size_t code_length, bool cartons, std::string& code,
               std::string& carton) {
  const std::size_t expected = code_length + (cartons ? 2 : 0);
  if (code_length == 0 || text.size() != expected) return false;
  code = text.substr(0, code_length);
  carton = cartons ? text.substr(code_length, 2) : std::string();
  return true;
}

int Review_Scan(std::vector<Review_Row>& rows, const std::string& code, const std::string& carton, bool cartons,
                int& row) {
  row = -1;
  const auto at = std::find_if(rows.begin(), rows.end(), [&](const Review_Row& r) { return r.shipment == code; });
  if (at == rows.end()) return kErr_No_Data;
  Review_Row& r = *at;
  // Set before the carton tests, so a refused scan still marks the shipment as seen.
  r.exist = true;
  if (cartons) {
    if (std::find(r.cartons.begin(), r.cartons.end(), carton) != r.cartons.end()) return kErr_Invalid_Number;
    r.cartons.push_back(carton);
    ++r.count;
    r.colour = r.count < r.packing ? Review_Colour::yellow : Review_Colour::green;
  } else {
    if (r.count >= r.packing) return kErr_Invalid_Number;
    ++r.count;
    r.colour = Review_Colour::green;
  }
  row = static_cast<int>(at - rows.begin());
  return 0;
}

TStringList Check_Review_Lines(const std::vector<Review_Row>& rows, bool count_review) {
  const std::string rule(35, '=');
  TStringList lines;
  for (const Review_Row& r : rows) {
    if (!r.exist) {
      lines.push_back("     " + r.shipment + Utf8_To_Cp1256("   غير موجودة"));
      lines.push_back(rule);
    } else if (count_review && r.count < r.packing) {
      lines.push_back("          " + r.shipment + Utf8_To_Cp1256("  عدد الكراتين الناقصة =") +
                      std::to_string(r.packing - r.count));
      lines.push_back(rule);
    }
  }
  if (lines.empty()) return lines;
  // Both inserts go to the front, so the heading, inserted last, ends up above the rule.
  lines.insert(lines.begin(), rule);
  lines.insert(lines.begin(), Utf8_To_Cp1256("   بوالص بها أخطاء    "));
  return lines;
}

}  // namespace vdo

// The distributor internal code (ICODE): the materialised path of the
// sponsor tree that every downline selection and ancestor lookup reads.
//
// A code is one block per level, from the root down to the distributor,
// joined without separator. A block is five characters: two of service
// centre, three of order among the sponsor's sons, both in base 36 with the
// digits "0"-"9" then "A"-"Z":
//   - the centre is the SERVICE_CENTER text read as a decimal number (blanks
//     and leading zeros ignored, a text that is no number counts as 0), its
//     whole part and absolute value; more than two digits keep the two most
//     significant ones (1296 and 36 both give "10"), fewer are padded with
//     "0" on the left;
//   - the order is padded with "0" on the left to three digits and never cut.
// So the prefix of level L is the first 5 x L characters and is the code of
// the ancestor at that level, as long as no order on the path reached
// 46656: such an order writes a block of six characters or more.
// `Make_ICode` still writes it (old data holds such codes); a new code is
// checked with `Check_New_ICode`, which refuses it, and refuses a code the
// ICODE column (kICode_Width characters, distribution/core/ds_schema.h)
// cannot hold.
//
// Pure functions, no state.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vdo {

inline constexpr int kICode_Block_Width = 5;
// The largest order a five-character block holds: "ZZZ".
inline constexpr int kMax_ICode_Order = 46655;

// Statuses of a new code that cannot be stored as it is.
// The son's order needs more than three base-36 digits.
inline constexpr int kErr_ICode_Order_Too_Large = 20101;
// The code is longer than the ICODE column: the tree is deeper than the
// column's levels.
inline constexpr int kErr_ICode_Too_Long = 20102;

// The largest service centre a block's two characters hold: "ZZ".
inline constexpr int kMax_ICode_Center = 1295;
// "Service Center No is greater than allowed"
inline constexpr int kDS_Service_Center_Too_Big = 20022;

// Whether a new service centre may be stored: its code (blanks around it
// ignored) must be a whole number of decimal digits up to
// kMax_ICode_Center, so that no two centres write the same two characters
// into their distributors' codes; 0, else kDS_Service_Center_Too_Big.
int Check_New_Service_Center(const std::string& code);

// A non-negative whole number in base 36 ("0" for 0).
std::string Base36_Text(unsigned long long n);

// The sponsor's code followed by the block of the order and service centre;
// the block alone for an empty sponsor code. A negative order is written as
// its absolute value.
std::string Make_ICode(const std::string& sponsor_code, int order, const std::string& service_center);
// The same with the centre's two characters (`ICode_Center_Part`) given:
// a run building many codes works them out once per distributor.
std::string Make_ICode_With_Center(const std::string& sponsor_code, int order, std::string_view center_part);
// Appends the block of the order and the centre's two characters to the
// code: a run building many codes writes them into one store.
void Append_ICode_Block(std::string& code, int order, std::string_view center_part);

// The two characters a service centre gives a block.
std::string ICode_Center_Part(const std::string& service_center);

// `ICode_Center_Part` for the distributors of a whole network, each centre
// text worked out once: a network has few centres (past a few dozen texts,
// each is worked out every time).
class O_Center_Parts {
 public:
  std::array<char, 2> Of(std::string_view service_center);

 private:
  std::vector<std::pair<std::string, std::array<char, 2>>> f_known;
};

// 5 x level: the length of a level's prefix.
int ICode_Prefix_Length(int level);

// The first `ICode_Prefix_Length(level)` characters of the code (all of it
// when shorter); "" for a level below 1.
std::string ICode_Of_Level(const std::string& code, int level);

// The level a well-formed code stands at: its length over 5, rounded down.
int ICode_Level(const std::string& code);

// Whether a son's new code may be stored: kErr_ICode_Order_Too_Large for an
// order above kMax_ICode_Order, kErr_ICode_Too_Long for a code longer than
// the ICODE column, else 0.
int Check_New_ICode(int order, std::string_view code);

// The lowest free order among sons holding the given orders, read in
// ascending order: a counter from 1 goes up by one for each order equal to
// it, passes over an order repeated below it, and stops at the first order
// above it. So 1, 2, 4 give 3; 1, 2, 3 give 4; none gives 1; 1, 1, 2 give 3.
int Lowest_Free_Order(const std::vector<int>& ascending_orders);

}  // namespace vdo

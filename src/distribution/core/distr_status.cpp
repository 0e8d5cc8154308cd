// Month statuses and the yearly history texts.
#include "distribution/core/distr_status.h"

#include <deque>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/number.h"
#include "core/text.h"

namespace vdo {
namespace {

constexpr char kLetters[] = "NCRAIT";
constexpr int kMonths = 12;

}  // namespace

T_Distr_Status Letter_Status(std::string_view text) {
  const std::string_view trimmed = Trim_View(text);
  if (trimmed.empty()) return dsNewRecruit;
  for (int i = 0; i < 6; ++i)
    if (kLetters[i] == trimmed[0]) return static_cast<T_Distr_Status>(i);
  return dsNewRecruit;
}

char Status_Letter(T_Distr_Status status) {
  switch (status) {
    case dsNewRecruit: return 'N';
    case dsNewActiveRecruit: return 'C';
    case dsNewActive: return 'R';
    case dsInActive: return 'I';
    case dsTerminated: return 'T';
    default: return 'A';
  }
}

int Period_Month(int period_no) { return (period_no - 1) % kMonths + 1; }

std::string Normalize_Year_Status(std::string_view text) {
  std::string out(text.substr(0, std::min<std::size_t>(text.size(), kMonths)));
  out.resize(kMonths, '9');
  return out;
}

namespace {

// The month's letter of the text as normalised ("9" past its end or for no
// month), read in place.
char month_letter(int month, std::string_view year_status) {
  if (month < 1 || month > kMonths) return '9';
  const auto at = static_cast<std::size_t>(month) - 1;
  return at < year_status.size() ? year_status[at] : '9';
}

}  // namespace

char Year_Status_Letter(const std::string& period_no, const std::string& year_status) {
  return month_letter(Period_Month(Text2Int(period_no)), year_status);
}

T_Distr_Status Year_Status_Of_Period(const std::string& period_no, const std::string& year_status) {
  return Year_Status_Of_Month(Period_Month(Text2Int(period_no)), year_status);
}

T_Distr_Status Year_Status_Of_Month(int month, std::string_view year_status) {
  const char letter = month_letter(month, year_status);
  return Letter_Status(std::string_view(&letter, 1));
}

T_Distr_Status Prev_Period_Status(const std::string& period_no, const std::string& year_status) {
  return Year_Status_Of_Period(std::to_string(Text2Int(period_no) - 1), year_status);
}

std::string Set_Year_Status_Month(char letter, int period_no, const std::string& year_status) {
  std::string out = Normalize_Year_Status(year_status);
  const int month = Period_Month(period_no);
  out[month < 1 ? 0 : month - 1] = letter;
  return out;
}

namespace {

// The ids met so far: their texts (a deque keeps each text where it is) and
// their numbers; number 0 is "".
struct Type_Code_Table {
  std::deque<std::string> texts{std::string()};
  std::unordered_map<std::string, std::uint16_t> numbers;
};

Type_Code_Table& type_codes() {
  static Type_Code_Table table;
  return table;
}

std::uint16_t type_code_of(const std::string& id) {
  if (id.empty()) return 0;
  Type_Code_Table& table = type_codes();
  const auto it = table.numbers.find(id);
  if (it != table.numbers.end()) return it->second;
  // Ids are a plan's types: the table never nears its limit; past it the
  // last number is shared rather than wrapped.
  if (table.texts.size() > 0xFFFF) return 0xFFFF;
  const auto number = static_cast<std::uint16_t>(table.texts.size());
  table.texts.push_back(id);
  table.numbers.emplace(id, number);
  return number;
}

}  // namespace

T_Type_Code::T_Type_Code(const std::string& id) : f_index(type_code_of(id)) {}
T_Type_Code::T_Type_Code(const char* id) : f_index(type_code_of(id != nullptr ? std::string(id) : std::string())) {}
const std::string& T_Type_Code::text() const { return type_codes().texts[f_index]; }

T_Year_Distr_Types Split_Year_Distr_Type(std::string_view text) {
  // Item i counts only when a ";" follows it; read in place, item by item.
  // Each entry is one character: its code is looked up once per character.
  static std::array<T_Type_Code, 256> one_char;
  T_Year_Distr_Types types;
  std::string_view rest = text;
  for (T_Type_Code& type : types) {
    const std::size_t end = rest.find(';');
    const std::string_view item = end == std::string_view::npos ? std::string_view() : Trim_View(rest.substr(0, end));
    const char first = item.empty() ? ' ' : item.front();
    T_Type_Code& code = one_char[static_cast<unsigned char>(first)];
    if (code.empty()) code = T_Type_Code(std::string(1, first));
    type = code;
    if (end != std::string_view::npos) rest.remove_prefix(end + 1);
  }
  return types;
}

std::string Join_Year_Distr_Type(const T_Year_Distr_Types& types) {
  std::string out;
  for (const T_Type_Code& type : types) out += type.text() + ";";
  return out;
}

}  // namespace vdo

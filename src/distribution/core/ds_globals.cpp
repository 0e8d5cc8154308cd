// The distribution globals, the shipment vocabulary and the small checks.
#include "distribution/core/ds_globals.h"

#include <cassert>
#include <map>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/code_format.h"
#include "core/codec.h"
#include "core/session_info.h"
#include "core/sql_text.h"
#include "core/text.h"
#include "session/basic_session.h"
#include "session/kept_objects.h"
#include "session/files.h"

namespace vdo::embedded {
extern const std::string_view k_ship_names_json;
}

namespace vdo {
namespace {

// Both names of one code. Only aname is converted when the file is read; lname is kept as the file
// has it.
struct Names {
  std::string aname;  // cp1256
  std::string lname;
};

// One list of the names file: code -> names.
using Name_List = std::map<std::string, Names>;

struct Vocabulary {
  Name_List ship_status;
  Name_List ship_kind;
  Name_List tax_status;
};

// The names file, read once; a broken file is a programming mistake.
const Vocabulary& vocabulary() {
  // The lambda runs on the first call only, and the result is never changed afterwards, so
  // pointers into the lists stay valid until the program ends.
  static const Vocabulary words = [] {
    Vocabulary v;
    // The last argument turns parse exceptions off: a broken text yields a discarded value, which
    // the assert catches. Where asserts are compiled out, contains() is false for every key and
    // the lists stay empty.
    const nlohmann::json doc = nlohmann::json::parse(embedded::k_ship_names_json, nullptr, false);
    assert(doc.is_object() && "ship_names.json is a JSON object");
    for (auto [key, list] : {std::pair{"ship_status", &v.ship_status}, std::pair{"ship_kind", &v.ship_kind},
                             std::pair{"tax_status", &v.tax_status}}) {
      if (!doc.contains(key)) continue;
      // An item without a code is stored under "", the entry names_of falls back to. When a code
      // occurs twice, the later item replaces the earlier one.
      for (const nlohmann::json& item : doc[key])
        (*list)[item.value("code", "")] = {Utf8_To_Cp1256(item.value("aname", "")), item.value("lname", "")};
    }
    return v;
  }();
  return words;
}

// The names of a code; those of the default code "" when the code is
// unknown and `fallback` is set, else none.
const Names* names_of(const Name_List& list, const std::string& code, bool fallback) {
  if (auto it = list.find(code); it != list.end()) return &it->second;
  if (!fallback) return nullptr;
  // The default is itself an entry of the list, so a list without a "" code still gives null here
  // and the callers return an empty text.
  auto normal = list.find("");
  return normal != list.end() ? &normal->second : nullptr;
}

std::string aname_of(const Name_List& list, const std::string& code, bool fallback) {
  const Names* names = names_of(list, code, fallback);
  return names != nullptr ? names->aname : std::string();
}

std::string lname_of(const Name_List& list, const std::string& code, bool fallback) {
  const Names* names = names_of(list, code, fallback);
  return names != nullptr ? names->lname : std::string();
}

// Returned by reference so that Register_Shipment_Lookups_Loader can assign through it.
O_Shipment_Lookups_Loader*& lookups_loader() {
  static O_Shipment_Lookups_Loader* loader = nullptr;
  return loader;
}

std::string editable_filter(const std::string& p, const char* highest) {
  // The outer brackets keep the two status alternatives together under the And that follows. HELD
  // needs its own IS NULL test because NULL < "1" is not true in SQL, and a shipment with no HELD
  // value counts as not held.
  return "((" + p + "SHIPMENT_STATUS <= \"" + highest + "\") OR (" + p + "SHIPMENT_STATUS=\"6\")) And (" + p +
         "VOID =\"0\") and (" + p + "HELD<\"1\"   OR " + p + "HELD IS NULL)";
}

// The state as the default session's record keeps it.
struct Kept_Globals : O_Session_Object {
  // Wrapping the state in a session object lets the session own it.
  T_DS_Globals globals;
};

// Looking up and keeping must use the same name, or DS_Globals() would not find the state it
// stored.
constexpr const char* kKept_Globals_Name = "T_DS_Globals";

}  // namespace

T_DS_Globals& DS_Globals() {
  const std::string& session = Default_Session_Id();
  // Values written while there is no session stay in the static instance and are not carried over
  // when a session begins. Fetch the state afresh instead of holding the reference across a
  // session change.
  if (Get_Basic_Session(session) == nullptr) {
    static T_DS_Globals without_session;
    return without_session;
  }
  // The cast gives null when nothing is kept yet and also when the object under this name has
  // another type; either way a new state is made and kept.
  auto* kept = dynamic_cast<Kept_Globals*>(Get_Session_Object(session, kKept_Globals_Name));
  if (kept == nullptr)
    kept = static_cast<Kept_Globals*>(
        Keep_Session_Object(session, kKept_Globals_Name, std::make_unique<Kept_Globals>()));
  return kept->globals;
}

O_Shipment_Lookups_Loader* Register_Shipment_Lookups_Loader(O_Shipment_Lookups_Loader* loader) {
  O_Shipment_Lookups_Loader* before = lookups_loader();
  lookups_loader() = loader;
  // The caller can hand this pointer back later to restore the earlier loader.
  return before;
}

int Load_Shipment_Lookups(const std::string& session_id) {
  O_Shipment_Lookups_Loader* loader = lookups_loader();
  // A result of 0 does not prove that anything was loaded, since it is also the answer without a
  // loader.
  return loader != nullptr ? loader->Load_Shipment_Lookups(session_id, DS_Globals()) : 0;
}

const O_Data_Table* Get_Shipment_Lookup_Table(const std::string& dict_id) {
  const T_DS_Globals& g = DS_Globals();
  // The globals still own the table; the pointer is good only until that cache is replaced or
  // freed.
  if (dict_id == "DS_SHIPMENT_COMP") return g.Ship_Comp_Cache.get();
  if (dict_id == "DS_SHIPMENT_PLACE") return g.Ship_Place_Cache.get();
  if (dict_id == "DS_STATE") return g.State_Cache.get();
  if (dict_id == "DS_SHIPMENT_ZONE") return g.Ship_Zone_Cache.get();
  return nullptr;
}

// ---- Distributor buffers

void Create_Distr_Buffers() {
  // An existing list is kept together with its buffers, so calling this twice loses nothing.
  if (!DS_Globals().Distr_Buffer_List) DS_Globals().Distr_Buffer_List = std::make_unique<c_distr_buffer_list>();
}

void Clear_Distr_Buffers() {
  if (DS_Globals().Distr_Buffer_List) DS_Globals().Distr_Buffer_List->clear_data();
}

void Free_Distr_Buffers() {
  Clear_Distr_Buffers();
  DS_Globals().Distr_Buffer_List.reset();
}

// ---- Shipment status tests

bool Ship_Status_Open(const std::string& status) { return status == "6" || status == "704" || status < "3"; }
// An empty status is below every other text, so it counts as not delivered, and as not counted in
// the tests below.
bool Ship_Status_Not_Delivered(const std::string& status) { return status < "3"; }
bool Ship_Status_Not_Counted(const std::string& status) { return status < "2"; }
bool Shipment_Status_Not_Counted(const std::string& status) { return status < "2"; }
// This too is a text comparison: "4" is not below "30", because '4' comes after '3', but "100" is.
bool Ship_Not_Prepared(const std::string& prepare_status) { return prepare_status < "30"; }

// ---- Shipment SQL conditions

std::string Ship_Not_Counted_Filter(const std::string& p) { return "((" + p + "SHIPMENT_STATUS < \"2\"))"; }
std::string Ship_Packing_Status_Filter(const std::string& p) {
  return "(" + p + "SHIPMENT_STATUS in (\"1\",\"2\",\"6\"))";
}
std::string Ship_Voidable_Filter(const std::string& p) { return editable_filter(p, "2"); }
std::string Ship_Changeable_Filter(const std::string& p) { return editable_filter(p, "2"); }
// With "1" as the highest status, a shipment at "2" is left out here though the two filters above
// accept it; "6" passes in all four.
std::string Ship_Place_Change_Filter(const std::string& p) { return editable_filter(p, "1"); }
std::string Ship_Renumber_Filter(const std::string& p) { return editable_filter(p, "1"); }

// ---- Names

std::string Ship_Status_AName(const std::string& code) { return aname_of(vocabulary().ship_status, code, false); }
std::string Ship_Status_LName(const std::string& code) { return lname_of(vocabulary().ship_status, code, false); }
// The kind is upper-cased before the lookup, so a code in the names file is found only if it is
// written in capitals there.
std::string Ship_Kind_AName(const std::string& kind) { return aname_of(vocabulary().ship_kind, Upper_Text(kind), true); }
std::string Ship_Kind_LName(const std::string& kind) { return lname_of(vocabulary().ship_kind, Upper_Text(kind), true); }
std::string Tax_Status_AName(const std::string& code) { return aname_of(vocabulary().tax_status, code, true); }
std::string Tax_Status_LName(const std::string& code) { return lname_of(vocabulary().tax_status, code, true); }

int Offer_Gift_Type(int for_programs) {
  // The position in the table is the FOR_PROGRAMS value, so the order matters, and the bound 6
  // below must grow with the table.
  static constexpr int kGift_Types[] = {7, 8, 11, 12, 13, 14};
  return for_programs >= 0 && for_programs < 6 ? kGift_Types[for_programs] : 0;
}

// ---- Checks and small rules

int Check_ICode_Prefix(const std::string& code) {
  const std::string& prefix = DS_Globals().Branch_Prefix;
  if (prefix.empty()) return kErr_Empty_System_Prefix;
  // compare() looks at no more characters than the code has, so a code shorter than the prefix
  // counts as wrong: with prefix "05", "0512" gives 0 and "0" gives 20057.
  return code.compare(0, prefix.size(), prefix) == 0 ? 0 : kErr_Doc_Prefix_Wrong;
}

std::string Prefix_Setting_AText() {
  const std::string& prefix = DS_Globals().Branch_Prefix;
  const std::string where = Utf8_To_Cp1256(" - تضبط في شاشة الملفات > ثوابت النظام، حقل بادئة الأكواد");
  // Each Arabic part is converted on its own and the prefix is inserted unconverted, so it must
  // already be in cp1256.
  return prefix.empty() ? where : Utf8_To_Cp1256(" - يبدأ الرقم الجديد بـ ") + prefix + where;
}

std::string Prefix_Setting_LText() {
  const std::string& prefix = DS_Globals().Branch_Prefix;
  const std::string where = " - set on the screen Files > System Parameters, field Codes Start Prefix";
  return prefix.empty() ? where : " - a new number starts with " + prefix + where;
}

std::string ICode_Prefix_Filter(const std::string& field_name) {
  const std::string& prefix = DS_Globals().Branch_Prefix;
  // An empty result means no condition at all, so a caller joining it with And must test for it
  // first. Prefix_Like_Condition, by contrast, writes a condition even for an empty prefix.
  if (Is_Null_Value(prefix)) return "";
  return Prefix_Like_Condition(field_name, prefix);
}

std::string Prefix_Like_Condition(const std::string& field_name, const std::string& prefix) {
  bool escaped = false;
  std::string pattern;
  // Two escapes are applied in turn: Like_Prefix_Pattern handles the wildcards and reports whether
  // it had to, then this loop doubles the quotes for the SQL literal. The prefix A_" becomes
  // A!_""% and the ESCAPE clause is added.
  for (const char c : Like_Prefix_Pattern(prefix, &escaped)) pattern += c == '"' ? std::string("\"\"") : std::string(1, c);
  return field_name + " Like \"" + pattern + "\"" + (escaped ? " ESCAPE \"!\"" : "");
}

int Check_Mobile_No(const std::string& phone) {
  const std::string text = Trim_Text(phone);
  if (text.empty()) return 0;
  // Length is checked after trimming the ends only, so a space or a plus sign inside the number
  // makes it invalid.
  if (text.size() != 11) return kErr_Invalid_Mobile_No;
  for (const char c : text)
    if (c < '0' || c > '9') return kErr_Invalid_Mobile_No;
  return 0;
}

std::string DS_Params_File_Name(const std::string& session_id) {
  return Find_Path_No_Case(Join_Path(Get_Session_Path(session_id), "INI/DS_PARAMS.INI"));
}

T_Logic Has_No_Return_Flag(const std::string& flags) {
  return flags.find('R') != std::string::npos ? kLogicTrue : kLogicFalse;
}

std::string Set_No_Return_Flag(const std::string& flags, T_Logic wanted) {
  const bool has = Has_No_Return_Flag(flags) == kLogicTrue;
  // Nothing is added when an R is already there, so repeated calls do not pile up letters.
  if (!has && wanted == kLogicTrue) return flags + "R";
  if (has && wanted == kLogicFalse) {
    const std::size_t first = flags.find_first_not_of('R');
    // A text of nothing but R's has no other character to start from; substr would throw on npos,
    // so the empty text is returned directly.
    return first == std::string::npos ? std::string() : flags.substr(first);
  }
  return flags;
}

std::string Format_Id_Text(const std::string& code, O_Format& format) { return format.Adjust_Format_Text(code); }

}  // namespace vdo

// The message table, its built-in messages and the stored-message lookup.
#include "session/messages.h"

#include <cassert>
#include <string_view>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "core/codec.h"
#include "core/number.h"
#include "core/session_info.h"
#include "data/query.h"
#include "data/schema.h"
#include "data/table_names.h"

namespace vdo {

namespace embedded {
// messages.json, compiled in (see src/session/CMakeLists.txt).
extern const std::string_view k_builtin_messages_json;
}  // namespace embedded

namespace {

// Registers every item of a message list in the form module definitions
// use: {"Offset": n, "Strings": [{"ID": i, "AText": "...", "LText": "..."}]}
// with UTF-8 texts, under Offset + ID. Returns false, naming the key, when
// the text is not of that form (items before the faulty one are registered).
bool register_message_list(std::string_view json_text, O_Message_Text_List& table, std::string& error) {
  // With exceptions turned off by the last argument, malformed text comes back as a discarded
  // value, so bad input ends in `error` and not in a throw.
  const nlohmann::json doc = nlohmann::json::parse(json_text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "not a JSON object";
    return false;
  }
  const auto offset = doc.find("Offset");
  if (offset == doc.end() || !offset->is_number_integer()) {
    error = "Offset: an integer is required";
    return false;
  }
  const auto strings = doc.find("Strings");
  if (strings == doc.end() || !strings->is_array()) {
    error = "Strings: a list is required";
    return false;
  }
  for (std::size_t i = 0; i < strings->size(); ++i) {
    const nlohmann::json& item = (*strings)[i];
    const std::string where = "Strings[" + std::to_string(i) + "]";
    // An item that is not an object gets its own `end()` for all three lookups, so it fails the ID
    // check below: a bare number as third item reports "Strings[2].ID: an integer is required".
    const auto id = item.is_object() ? item.find("ID") : item.end();
    const auto atext = item.is_object() ? item.find("AText") : item.end();
    const auto ltext = item.is_object() ? item.find("LText") : item.end();
    if (id == item.end() || !id->is_number_integer()) {
      error = where + ".ID: an integer is required";
      return false;
    }
    if (atext == item.end() || !atext->is_string() || ltext == item.end() || !ltext->is_string()) {
      error = where + ": AText and LText texts are required";
      return false;
    }
    // Offset 20000 with ID 15 registers number 20015. The entry goes straight into `table`, not
    // through `Register_Message`: this runs while `Message_Table` is still initialising its
    // statics, and calling that function again from here would re-enter the initialisation.
    table.Add_Message(offset->get<int>() + id->get<int>(), Utf8_To_Cp1256(atext->get<std::string>()),
                      Utf8_To_Cp1256(ltext->get<std::string>()));
  }
  return true;
}

// Numbers that neither the table nor S_SYS_MESSAGE_TBL held when asked.
std::unordered_set<int>& unknown_numbers() {
  static std::unordered_set<int> numbers;
  return numbers;
}

// What the stored lookup found.
enum class Stored { registered, no_row, failed };

// Reads the stored row of the number for the session and registers it
// (see `Load_Sys_Message`). `no_row` only when the query ran and found none.
Stored load_stored_message(const std::string& session_id, int number) {
  // A session without the table counts as `failed`, not `no_row`, so `find_message` does not
  // remember the number as unknown and can ask again later.
  if (Table_Info_Exist(session_id, "S_SYS_MESSAGE_TBL") != 0) return Stored::failed;
  O_Query query;
  query.SQL() = {"Select * ", "From &S_SYS_MESSAGE_TBL A", "Where MESSAGE_ID = :MESSAGE_ID", "Order By MESSAGE_ID"};
  query.Params().Set_Text("MESSAGE_ID", Num2Text(number));
  if (query.Open_Query(session_id) != 0) return Stored::failed;
  if (query.Eof()) return Stored::no_row;
  // The sum, not the number asked for, is the key: OFFSET 20000 and MODULE_MESSAGE_ID 15 register
  // 20015. A number already in the table has its texts replaced.
  Register_Message(query.AsInt("OFFSET") + query.AsInt("MODULE_MESSAGE_ID"), query.AsText("ATEXT"),
                   query.AsText("LTEXT"));
  return Stored::registered;
}

}  // namespace

// ---------------------------------------------------------------------------
// O_Message_Text_List

void O_Message_Text_List::rebuild_index() const {
  // Walks the list in order and lets `try_emplace` ignore a number already seen, so the first of
  // several entries with one number is the one found. Null slots are skipped.
  f_index.clear();
  for (int i = 0; i < count(); ++i)
    if (O_Message_Text* entry = get_obj(i)) f_index.try_emplace(entry->Id(), entry);
  f_index_stale = false;
}

void O_Message_Text_List::add(item_ptr obj) {
  // Taken before the move, which leaves `obj` null.
  O_Message_Text* entry = obj.get();
  const int before = count();
  O_List<O_Message_Text>::add(std::move(obj));
  // An unchanged count means the base list did not append, so there is nothing to index. A stale
  // index is left alone because the next lookup rebuilds it whole. Otherwise the new entry is last
  // in the list, and `try_emplace` rightly keeps an earlier entry of the same number.
  if (count() == before || f_index_stale || entry == nullptr) return;
  f_index.try_emplace(entry->Id(), entry);
}

void O_Message_Text_List::insert(int index, item_ptr obj) {
  O_List<O_Message_Text>::insert(index, std::move(obj));
  // The new entry may now stand before another of the same number and become the first one, which
  // adding it to the index could not express.
  f_index_stale = true;
}

O_Message_Text_List::item_ptr O_Message_Text_List::Delete(int index) {
  item_ptr obj = O_List<O_Message_Text>::Delete(index);
  // The index may still point at the entry just handed to the caller, who can destroy it; it must
  // not be read again before a rebuild.
  f_index_stale = true;
  return obj;
}

O_Message_Text_List::item_ptr O_Message_Text_List::Remove(const O_Message_Text* obj) {
  item_ptr taken = O_List<O_Message_Text>::Remove(obj);
  // When nothing was taken, list and index still agree and no rebuild is needed.
  if (taken) f_index_stale = true;
  return taken;
}

std::vector<O_Message_Text_List::item_ptr> O_Message_Text_List::clear() {
  f_index.clear();
  // An empty index is exact for an empty list, so an earlier stale mark can be dropped too.
  f_index_stale = false;
  return O_List<O_Message_Text>::clear();
}

void O_Message_Text_List::move(int from, int to) {
  O_List<O_Message_Text>::move(from, to);
  // Reordering can change which of two entries with the same number comes first.
  f_index_stale = true;
}

O_Message_Text_List::item_ptr O_Message_Text_List::set_obj(int index, item_ptr obj) {
  item_ptr old = O_List<O_Message_Text>::set_obj(index, std::move(obj));
  f_index_stale = true;
  return old;
}

std::vector<O_Message_Text_List::item_ptr> O_Message_Text_List::set_count(int n) {
  std::vector<item_ptr> removed = O_List<O_Message_Text>::set_count(n);
  f_index_stale = true;
  return removed;
}

void O_Message_Text_List::pack() {
  O_List<O_Message_Text>::pack();
  f_index_stale = true;
}

O_Message_Text* O_Message_Text_List::Get_Message_text(int number) const {
  // Changes only mark the index, so a run of inserts or deletes costs one rebuild, here. Any new
  // method that alters the list must set the mark, or this lookup may return a pointer to an entry
  // that is gone.
  if (f_index_stale) rebuild_index();
  auto it = f_index.find(number);
  if (it == f_index.end()) return nullptr;
  assert(it->second->Id() == number && "a listed entry keeps its number");
  return it->second;
}

void O_Message_Text_List::Add_Message(int number, const std::string& first_text, const std::string& second_text) {
  // Changing the texts in place keeps the entry's address and position, so the index and any
  // pointer to the entry stay valid.
  if (O_Message_Text* entry = Get_Message_text(number)) {
    entry->Text().Assign(first_text, second_text);
    return;
  }
  auto entry = std::make_unique<O_Message_Text>(number);
  entry->Text().Assign(first_text, second_text);
  add(std::move(entry));
}

std::string O_Message_Text_List::Get_AMessage(int number) const {
  const O_Message_Text* entry = Get_Message_text(number);
  // An absent number and an entry with an empty text give the same result; callers that must tell
  // them apart need `Get_Message_text`.
  return entry == nullptr ? std::string() : entry->Text().AText();
}

std::string O_Message_Text_List::Get_LMessage(int number) const {
  const O_Message_Text* entry = Get_Message_text(number);
  return entry == nullptr ? std::string() : entry->Text().LText();
}

// ---------------------------------------------------------------------------
// The table

O_Message_Text_List& Message_Table() {
  static O_Message_Text_List table;
  // The initialiser of this second static fills the table exactly once, after `table` itself is
  // constructed. In a build without asserts a malformed list goes unreported, and the items before
  // the faulty one stay registered.
  static const bool filled = [] {
    std::string error;
    const bool read = register_message_list(embedded::k_builtin_messages_json, table, error);
    assert(read && "the built-in message list is well formed");
    return read;
  }();
  static_cast<void>(filled);
  return table;
}

void Register_Message(int number, const std::string& first_text, const std::string& second_text) {
  Message_Table().Add_Message(number, first_text, second_text);
}

int Get_Message_Texts(int number, std::string& first_text, std::string& second_text) {
  const O_Message_Text* entry = Message_Table().Get_Message_text(number);
  if (entry == nullptr) return kMessage_Absent;
  first_text = entry->Text().AText();
  second_text = entry->Text().LText();
  return 0;
}

std::string Get_Message_AText(int number) { return Message_Table().Get_AMessage(number); }
std::string Get_Message_LText(int number) { return Message_Table().Get_LMessage(number); }

std::string Get_Message_Lang_Text(T_Language language, int number) {
  return language == ARABIC ? Get_Message_AText(number) : Get_Message_LText(number);
}

int Load_Sys_Message(const std::string& session_id, int number) {
  // Folds `no_row` and `failed` into one status. Unlike `find_message`, this queries on every
  // call, even for a number already in the table, and neither reads nor fills the unknown set.
  return load_stored_message(session_id, number) == Stored::registered ? 0 : kErr_Code_Not_In_Master;
}

int Load_Default_Sys_Message(int number) { return Load_Sys_Message(Default_Session_Id(), number); }

namespace {

// The entry of the number from the table, else from its stored row; null
// when neither holds it.
const O_Message_Text* find_message(int number) {
  O_Message_Text_List& table = Message_Table();
  // The table is asked before the unknown set, so a number registered after it was marked unknown
  // is found without having to be unmarked.
  if (const O_Message_Text* entry = table.Get_Message_text(number)) return entry;
  std::unordered_set<int>& unknown = unknown_numbers();
  if (unknown.count(number) != 0) return nullptr;
  const Stored stored = load_stored_message(Default_Session_Id(), number);
  // Leaving before the insert below keeps a passing failure from hiding the number for the rest of
  // the run.
  if (stored == Stored::failed) return nullptr;
  // Looks the number up again because the row was registered under its own sum. If that differs
  // from `number`, the lookup misses and `number` is marked unknown.
  const O_Message_Text* entry = stored == Stored::registered ? table.Get_Message_text(number) : nullptr;
  if (entry == nullptr) unknown.insert(number);
  return entry;
}

}  // namespace

int Find_Message_No_Texts(int number, std::string& first_text, std::string& second_text) {
  const O_Message_Text* entry = find_message(number);
  if (entry == nullptr) return kMessage_Absent;
  first_text = entry->Text().AText();
  second_text = entry->Text().LText();
  return 0;
}

T_Logic Get_Message_No_Texts(int number, std::string& first_text, std::string& second_text) {
  // `Find_Message_No_Texts` leaves its outputs alone when the number is absent, so clearing them
  // here keeps old texts from passing as the answer.
  first_text.clear();
  second_text.clear();
  return Find_Message_No_Texts(number, first_text, second_text) == 0 ? kLogicTrue : kLogicFalse;
}

std::string Get_Message_No_AText(int number) {
  // May run a query. Asking for the other language afterwards normally does not, since the first
  // call has either registered the row or marked the number unknown; only a failed query is
  // repeated.
  const O_Message_Text* entry = find_message(number);
  return entry == nullptr ? std::string() : entry->Text().AText();
}

std::string Get_Message_No_LText(int number) {
  const O_Message_Text* entry = find_message(number);
  return entry == nullptr ? std::string() : entry->Text().LText();
}

// Must keep naming every column `load_stored_message` uses: it filters on MESSAGE_ID and reads the
// other four.
void Register_Messages_Schema() {
  // A row's number is OFFSET + MODULE_MESSAGE_ID, kept in MESSAGE_ID too
  // (the lookup key).
  Add_Table_Schema_Columns("S_SYS_MESSAGE_TBL",
                           {Num_Col("MESSAGE_ID"), Num_Col("OFFSET"), Num_Col("MODULE_MESSAGE_ID"),
                            Text_Col("ATEXT", 255), Text_Col("LTEXT", 255)},
                           {"MESSAGE_ID"});
}

}  // namespace vdo

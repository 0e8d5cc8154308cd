// Multilingual texts, outside servers and module connection data.
#include "core/language_texts.h"

#include <algorithm>

#include "core/text.h"

namespace vdo {
namespace {

// The empty text is refused first because `all_of` over no characters is true. Signs and blanks
// are not digits, so "-1" is a text and not a code.
bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// ---------------------------------------------------------------------------
// o_language_text_data

o_language_text_data o_language_text_data::From_Text(std::string_view text) {
  o_language_text_data data;
  if (text.empty()) return data;
  const std::size_t first = text.find(';');
  if (first == std::string_view::npos) {
    if (all_digits(text)) {
      data.language = Text2Language(text);
    } else {
      data.language = LANG_NONE;
      data.text = std::string(text);
    }
    return data;
  }
  data.language = Text2Language(text.substr(0, first));
  std::string_view rest = text.substr(first + 1);
  // Without a second ";" `find` gives npos and `substr` takes the whole rest. "1;Name;x" gives
  // LATIN with "Name", and "1;" gives LATIN with an empty text.
  data.text = std::string(rest.substr(0, rest.find(';')));
  return data;
}

// ---------------------------------------------------------------------------
// o_language_text

void o_language_text::Settext(const std::string& value) {
  // An equal text ends here without a signal, so a handler that sets the same text again does not
  // call itself endlessly.
  if (value == f_text) return;
  f_text = value;
  if (f_onchange) f_onchange(this);
}

void o_language_text::Assign(const o_language_text& source) {
  f_language = source.f_language;
  f_text = source.f_text;
}

std::string o_language_text::class2text() const { return language_astext() + ";" + f_text; }

// ---------------------------------------------------------------------------
// o_language_text_list

o_language_text& o_language_text_list::add() {
  f_items.push_back(std::make_unique<o_language_text>());
  // The handler goes to the older items too, so one set on a single item is replaced by the list's
  // at the next `add`. The returned reference outlives later additions, because the vector holds
  // pointers and not the items themselves.
  for (auto& item : f_items) item->Setonchange(f_onchange);
  return *f_items.back();
}

o_language_text* o_language_text_list::get_item(int index) const { return checked_at(f_items, index, index_error::list_index_out_of_bounds).get(); }

void o_language_text_list::add_data(T_Language language, const std::string& text) {
  o_language_text& item = add();
  // The fields are written directly, not through `Settext`, so the new item sends no signal of its
  // own before `Changed`.
  item.f_language = language;
  item.f_text = text;
  Changed();
}

int o_language_text_list::get_language_exact_index(T_Language language) const {
  for (std::size_t i = 0; i < f_items.size(); ++i)
    if (f_items[i]->language() == language) return static_cast<int>(i);
  return -1;
}

int o_language_text_list::get_language_index(T_Language language) const {
  const int exact = get_language_exact_index(language);
  return exact >= 0 ? exact : get_language_exact_index(ARABIC);
}

o_language_text* o_language_text_list::get_by_language(T_Language language) const {
  const int i = get_language_exact_index(language);
  return i < 0 ? nullptr : f_items[i].get();
}

// The only substitute here is LATIN for LANG_NONE; a missing ARABIC or LATIN text gives "".
// `get_def_language_text` is the lookup that falls back to ARABIC.
std::string o_language_text_list::get_language_text(T_Language language) const {
  if (const o_language_text* item = get_by_language(language)) return item->text();
  if (language == LANG_NONE)
    if (const o_language_text* latin = get_by_language(LATIN)) return latin->text();
  return "";
}

void o_language_text_list::set_language_text(T_Language language, const std::string& text) {
  if (o_language_text* item = get_by_language(language)) {
    // When the text differs, `Settext` already calls this item's handler, and `Changed` below
    // calls it again. With one item and a handler set, that makes three calls: item, list, item.
    item->Settext(text);
  } else {
    o_language_text& added = add();
    added.f_language = language;
    added.f_text = text;
  }
  Changed();
}

// Tries the language, then ARABIC, then LANG_NONE. A list holding just a LANG_NONE text answers
// with it for LATIN, but a list holding just a LATIN text gives "" for ARABIC.
std::string o_language_text_list::get_def_language_text(T_Language language) const {
  int i = get_language_index(language);
  if (i < 0) i = get_language_index(LANG_NONE);
  return i < 0 ? "" : f_items[i]->text();
}

void o_language_text_list::Setatext(const std::string& text) {
  set_language_text(ARABIC, text);
  Changed();
}

void o_language_text_list::Setltext(const std::string& text) {
  set_language_text(LATIN, text);
  Changed();
}

void o_language_text_list::Clear() {
  f_items.clear();
  // The items are already gone, so the list's own handler is the only one this signal reaches.
  Changed();
}

void o_language_text_list::copy_items(const o_language_text_list& other, bool non_empty_only) {
  // Without this test, clearing the items below would also empty the source.
  if (&other == this) return;
  // The handler is set aside because `add` would hand it to each copied item. It is nulled
  // explicitly so that nothing depends on what the move leaves behind, and it must be back in
  // place before `Changed`, or the copy would go unreported.
  T_Normal_Event handler = std::move(f_onchange);
  f_onchange = nullptr;
  f_items.clear();
  for (const auto& source : other.f_items) {
    if (non_empty_only && Is_Empty_Text(source->text())) continue;
    o_language_text& item = add();
    item.Assign(*source);
  }
  Setonchange(std::move(handler));
  Changed();
}

void o_language_text_list::assign_from(const o_language_text_list& other) { copy_items(other, false); }

void o_language_text_list::Assign_non_empty_data(const o_language_text_list& other) { copy_items(other, true); }

void o_language_text_list::Assign(const o_language_text_list& other) {
  if (&other == this) return;
  // `Clear` sends a signal of its own, so the list's handler runs twice: first with an empty list,
  // then with the copied items. `assign_from` alone signals just once, after the copy.
  Clear();
  assign_from(other);
}

std::string o_language_text_list::class2text() const {
  std::string text;
  for (std::size_t i = 0; i < f_items.size(); ++i) {
    if (i > 0) text += ",";
    text += f_items[i]->class2text();
  }
  return text;
}

int o_language_text_list::add_language_astext(const std::string& text) {
  const o_language_text_data data = o_language_text_data::From_Text(text);
  add_data(data.language, data.text);
  return 0;
}

std::string o_language_text_list::get_language_index_astext(int index) const {
  return get_item(index)->class2text();
}

// The code in the result is that of the item found, not of the language asked for: asking for
// LATIN in a list holding only "0;X" gives "0;X".
std::string o_language_text_list::get_language_astext(T_Language language) const {
  const int i = get_language_index(language);
  return i < 0 ? "" : f_items[i]->class2text();
}

void o_language_text_list::Setonchange(T_Normal_Event handler) {
  f_onchange = std::move(handler);
  for (auto& item : f_items) item->Setonchange(f_onchange);
}

// The handlers run while `f_items` is being walked, so a handler must not add or remove items of
// this list.
void o_language_text_list::Changed() {
  if (f_onchange) f_onchange(this);
  for (auto& item : f_items)
    if (item->onchange()) item->onchange()(item.get());
}

// ---------------------------------------------------------------------------
// o_list_language_text

void o_list_language_text::changed() {
  if (f_onchange) f_onchange(this);
}

// Signals even when the new lines equal the old ones, unlike `set_text`.
void o_list_language_text::Settexts(const TStringList& lines) {
  f_texts = lines;
  changed();
}

std::string o_list_language_text::get_text(int index) const {
  return index >= 0 && index < count() ? f_texts[index] : std::string();
}

void o_list_language_text::set_text(int index, const std::string& text) {
  if (index < 0 || index >= count() || f_texts[index] == text) return;
  f_texts[index] = text;
  changed();
}

void o_list_language_text::add_line(const std::string& text) {
  f_texts.push_back(text);
  changed();
}

void o_list_language_text::add_lines(const TStringList& lines) {
  f_texts.insert(f_texts.end(), lines.begin(), lines.end());
  changed();
}

void o_list_language_text::adjust_count(int count) {
  // The count is raised to 0 before the cast, since -1 as an unsigned size would ask for an
  // enormous list.
  const std::size_t wanted = static_cast<std::size_t>(std::max(count, 0));
  if (wanted == f_texts.size()) return;
  f_texts.resize(wanted);
  changed();
}

void o_list_language_text::Assign(const o_list_language_text& source) {
  if (&source == this) return;
  // The language is set first because `Settexts` signals, and the handler should see the new
  // language together with the new lines.
  f_language = source.f_language;
  Settexts(source.f_texts);
}

std::string o_list_language_text::GetDisplayName() const {
  std::string name = Language2Text(f_language);
  if (!f_texts.empty()) name += "-" + f_texts.front();
  return name;
}

// ---------------------------------------------------------------------------
// o_list_language_text_list

void o_list_language_text_list::Setid(const std::string& id) {
  // This test also covers an `id` that refers to `f_id` itself, which the move below would
  // otherwise empty before it is copied. The watch runs last, so it finds the new id in the object
  // and gets the former one as its argument.
  if (id == f_id) return;
  std::string old_id = std::move(f_id);
  f_id = id;
  if (f_id_watch) f_id_watch(old_id);
}

o_list_language_text& o_list_language_text_list::add() {
  f_items.push_back(std::make_unique<o_list_language_text>());
  f_items.back()->Setonchange(f_onchange);
  return *f_items.back();
}

o_list_language_text* o_list_language_text_list::get_item(int index) const { return checked_at(f_items, index, index_error::list_index_out_of_bounds).get(); }

o_list_language_text* o_list_language_text_list::get_list_language(T_Language language) const {
  for (const auto& item : f_items)
    if (item->language() == language) return item.get();
  return nullptr;
}

o_list_language_text& o_list_language_text_list::add_language_text(T_Language language, const std::string& text) {
  o_list_language_text* item = get_list_language(language);
  if (item == nullptr) {
    item = &add();
    // A new item starts as ARABIC, so its language must be set before `add_line` signals. That
    // signal carries the item as sender; the list's handler is not called with the list.
    item->Setlanguage(language);
  }
  item->add_line(text);
  return *item;
}

// A text without a code, such as "Name", is added under LANG_NONE, and the empty text adds an
// empty ARABIC line.
o_list_language_text& o_list_language_text_list::add_text(const std::string& text) {
  const o_language_text_data data = o_language_text_data::From_Text(text);
  return add_language_text(data.language, data.text);
}

o_list_language_text& o_list_language_text_list::add_lang_list(T_Language language, const TStringList& lines) {
  o_list_language_text* item = get_list_language(language);
  if (item == nullptr) {
    item = &add();
    item->Setlanguage(language);
  }
  item->add_lines(lines);
  return *item;
}

void o_list_language_text_list::fill_text_list_language(T_Language language, TStringList& lines) const {
  if (const o_list_language_text* item = get_list_language(language)) lines = item->texts();
}

std::string o_list_language_text_list::get_text_from_list_language(T_Language language, int index) const {
  const o_list_language_text* item = get_list_language(language);
  return item == nullptr ? std::string() : item->get_text(index);
}

void o_list_language_text_list::adjust_count(int count) {
  // Each item whose number of lines changes signals for itself; the list sends no signal of its
  // own.
  for (auto& item : f_items) item->adjust_count(count);
}

// Pops from the end because `clear` on a vector promises no order of destruction. No handler is
// called, so a caller that needs a signal sends it itself, as `assign_from` does.
void o_list_language_text_list::Clear_data() {
  while (!f_items.empty()) f_items.pop_back();
}

void o_list_language_text_list::assign_from(const o_list_language_text_list& other) {
  if (&other == this) return;
  Clear_data();
  // The handler stays in place during the copy, so each copied item signals as its lines are set:
  // two items give three calls, the last with the list as sender.
  for (const auto& source : other.f_items) add().Assign(*source);
  if (f_onchange) f_onchange(this);
}

void o_list_language_text_list::Setonchange(T_Normal_Event handler) {
  f_onchange = std::move(handler);
  for (auto& item : f_items) item->Setonchange(f_onchange);
}

// ---------------------------------------------------------------------------
// Outside servers

o_server_data* o_server_data_list::get_server(const std::string& server_id) const {
  for (int i = 0; i < count(); ++i)
    if (o_server_data* entry = get_obj(i); entry != nullptr && entry->server_id == server_id) return entry;
  return nullptr;
}

o_server_data& o_server_data_list::add_server(const std::string& server_id, const std::string& address,
                                              const std::string& port, const std::string& server_type) {
  o_server_data* entry = get_server(server_id);
  if (entry == nullptr) {
    auto created = std::make_unique<o_server_data>();
    created->server_id = server_id;
    // The pointer is taken before the move, which leaves `created` null.
    entry = created.get();
    add(std::move(created));
  }
  // Blank arguments leave the stored values alone, so a call for a known id with only a port
  // changes the port and keeps address and type.
  if (Not_Empty_Text(address)) entry->address = address;
  if (Not_Empty_Text(port)) entry->port = port;
  if (Not_Empty_Text(server_type)) entry->server_type = server_type;
  return *entry;
}

int o_server_data_list::remove_server(const std::string& server_id) {
  const o_server_data* entry = get_server(server_id);
  if (entry == nullptr) return -1;
  delete_free(indexof(entry));
  return 0;
}

// ---------------------------------------------------------------------------
// Connection data

void o_module_db_data::Setmodule_id(std::string_view id) { f_module_id = Upper_Text(id); }

void o_module_db_data::assign(const o_module_db_data& other, bool force_fill) {
  T_DB_Data& d = db_data;
  const T_DB_Data& o = other.db_data;
  d.Server_Name = Replace_Text_If(d.Server_Name, o.Server_Name, force_fill);
  d.Driver_Name = Replace_Text_If(d.Driver_Name, o.Driver_Name, force_fill);
  d.Sql_DB_Name = Replace_Text_If(d.Sql_DB_Name, o.Sql_DB_Name, force_fill);
  d.User_Name = Replace_Text_If(d.User_Name, o.User_Name, force_fill);
  d.Password = Replace_Text_If(d.Password, o.Password, force_fill);
  // Copied outside the `force_fill` rule, so even a filling of gaps moves the record to the
  // other's site, or empties the site when the other has none.
  site_account_id = other.site_account_id;
}

bool o_module_db_data::load_from_text_list(const TStringList& lines, bool force_fill) {
  // The number of lines is checked before anything is written, so a list of another length leaves
  // the record as it was. Unlike `assign`, loading does not touch `site_account_id`.
  if (lines.size() != 5) return false;
  T_DB_Data& d = db_data;
  d.Server_Name = Replace_Text_If(d.Server_Name, lines[0], force_fill);
  d.Driver_Name = Replace_Text_If(d.Driver_Name, lines[1], force_fill);
  d.Sql_DB_Name = Replace_Text_If(d.Sql_DB_Name, lines[2], force_fill);
  d.User_Name = Replace_Text_If(d.User_Name, lines[3], force_fill);
  d.Password = Replace_Text_If(d.Password, lines[4], force_fill);
  return true;
}

o_module_db_data* o_module_db_data_list::get_item_by_site(const std::string& site_account_id,
                                                          const std::string& module_id,
                                                          const std::string& comp_id) const {
  // `Setmodule_id` stores ids in upper case, so the module asked for is raised once to match:
  // "acc" finds "ACC". Site account and company are compared as given, and there case counts.
  const std::string module = Upper_Text(module_id);
  for (int i = 0; i < count(); ++i) {
    o_module_db_data* entry = get_obj(i);
    if (entry != nullptr && entry->site_account_id == site_account_id && entry->module_id() == module &&
        entry->comp_id == comp_id)
      return entry;
  }
  return nullptr;
}

}  // namespace vdo

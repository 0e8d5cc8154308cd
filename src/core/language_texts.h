// Multilingual texts and the small records several parts of the framework
// share:
//   - `o_language_text_list`: one text per language (names of dictionary
//     entries, menu and pop-up items, session data);
//   - `o_list_language_text_list`: a list of lines per language (captions);
//   - `o_module_db_data(_list)`: the connection data of a module on a site
//     for a company;
//   - `o_server_data(_list)`: descriptions of outside servers.
//
// Languages are `T_Language` values; their text form is the integer code
// (`Language2Text`: "0" ARABIC, "1" LATIN, ... "5" LANG_NONE). A language
// text list is written as its items in order, each as code ";" text,
// separated by ",": "0;<Arabic name>,1;Name".
//
// Change events are `T_Normal_Event`s called with the changed object as
// sender. A list hands its handler to its items; a change signal of a
// language text list calls the list's handler once with the list as sender,
// then each item's handler once with that item as sender.
//
// Collections own their items and free them with themselves. Indexes are
// 0-based; `get_item` of an index outside the collection throws the list
// index error of core/obj_list.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/enums.h"
#include "core/globals.h"
#include "core/lines.h"
#include "core/obj_list.h"
#include "core/predicates.h"

namespace vdo {

// ---------------------------------------------------------------------------
// One text per language

// One code;text pair as read from its text form.
struct o_language_text_data {
  T_Language language = ARABIC;
  std::string text;

  // Splits `text` at ";": one part made only of digits is the language code
  // with an empty text, one other part is the text under LANG_NONE; with two
  // or more parts the first is the code and the second the text (further
  // parts are ignored); the empty text gives ARABIC and "". A code is read
  // by `Text2Language`, so a number that names no language reads as ARABIC.
  static o_language_text_data From_Text(std::string_view text);
};

// The text of one language; an item of `o_language_text_list`.
class o_language_text {
 public:
  o_language_text() = default;
  o_language_text(const o_language_text&) = delete;
  o_language_text& operator=(const o_language_text&) = delete;

  T_Language language() const { return f_language; }
  void Setlanguage(T_Language value) { f_language = value; }
  // The language as its code text, read and written.
  std::string language_astext() const { return Language2Text(f_language); }
  void Setlanguage_astext(std::string_view code) { f_language = Text2Language(code); }

  const std::string& text() const { return f_text; }
  // Stores a different text and calls the change handler with this item.
  void Settext(const std::string& value);

  const T_Normal_Event& onchange() const { return f_onchange; }
  void Setonchange(T_Normal_Event handler) { f_onchange = std::move(handler); }

  // Copies language and text (the text without a change signal).
  void Assign(const o_language_text& source);
  void assign_from(const o_language_text& source) { Assign(source); }

  // Code ";" text; also the item's display name.
  std::string class2text() const;
  std::string GetDisplayName() const { return class2text(); }

 private:
  friend class o_language_text_list;  // fills new items without a signal

  T_Language f_language = LANG_NONE;
  std::string f_text;
  T_Normal_Event f_onchange;
};

// The texts of a name in several languages, in the order added. Lookups
// take the first item of a language.
class o_language_text_list {
 public:
  // An empty list recording `owner` (not owned; answered by `owner`).
  explicit o_language_text_list(void* owner = nullptr) : f_owner(owner) {}
  o_language_text_list(const o_language_text_list&) = delete;
  o_language_text_list& operator=(const o_language_text_list&) = delete;

  void* owner() const { return f_owner; }
  int count() const { return static_cast<int>(f_items.size()); }

  // Appends a new item (LANG_NONE, empty) and hands the list's change
  // handler to every item. No change signal.
  o_language_text& add();
  o_language_text* get_item(int index) const;
  // Appends an item of that language and text, then signals a change.
  void add_data(T_Language language, const std::string& text);

  // Index of the first item of exactly that language; -1 when none.
  int get_language_exact_index(T_Language language) const;
  // The exact index; else the index of the first ARABIC item; else -1.
  int get_language_index(T_Language language) const;
  // The first item of exactly that language; null when none.
  o_language_text* get_by_language(T_Language language) const;

  // The text of the exact item; for LANG_NONE without an item, the LATIN
  // text; otherwise "".
  std::string get_language_text(T_Language language) const;
  // Sets the text of the exact item, or appends an item when there is none;
  // then signals a change.
  void set_language_text(T_Language language, const std::string& text);
  // The text of the item at `get_language_index(language)`, else of the one
  // at `get_language_index(LANG_NONE)`; else "".
  std::string get_def_language_text(T_Language language) const;
  void set_def_language_text(T_Language language, const std::string& text) { set_language_text(language, text); }

  // The ARABIC / LATIN text; the writers set it as `set_language_text` and
  // then signal a change once more.
  std::string atext() const { return get_language_text(ARABIC); }
  std::string ltext() const { return get_language_text(LATIN); }
  void Setatext(const std::string& text);
  void Setltext(const std::string& text);

  // Remove every item, then signal a change.
  void Clear();
  void Clear_data() { Clear(); }

  // Nothing for the list itself. Otherwise, without change handlers: clears
  // and copies every item (language and text) of `other`; then puts the
  // handler back on the list and its items and signals a change.
  void assign_from(const o_language_text_list& other);
  // As `assign_from`, copying only the items whose text is not blank.
  void Assign_non_empty_data(const o_language_text_list& other);
  // Nothing for the list itself; else `Clear`, then `assign_from`.
  void Assign(const o_language_text_list& other);

  // The text form (see the header comment).
  std::string class2text() const;
  // Parses one code;text pair and appends it through `add_data`; 0.
  int add_language_astext(const std::string& text);
  // Code ";" text of the item at the index.
  std::string get_language_index_astext(int index) const;
  // Code ";" text of the item at `get_language_index(language)`; "" when none.
  std::string get_language_astext(T_Language language) const;

  const T_Normal_Event& onchange() const { return f_onchange; }
  // Stores the handler on the list and on every item.
  void Setonchange(T_Normal_Event handler);

  // The change signal: the list's handler with the list, then each item's
  // handler with that item.
  void Changed();

 private:
  void copy_items(const o_language_text_list& other, bool non_empty_only);

  void* f_owner;
  std::vector<std::unique_ptr<o_language_text>> f_items;
  T_Normal_Event f_onchange;
};

// ---------------------------------------------------------------------------
// Lines per language

// The lines of one language; an item of `o_list_language_text_list`. Every
// change of the lines calls the change handler once with this item.
class o_list_language_text {
 public:
  o_list_language_text() = default;
  o_list_language_text(const o_list_language_text&) = delete;
  o_list_language_text& operator=(const o_list_language_text&) = delete;

  T_Language language() const { return f_language; }
  void Setlanguage(T_Language value) { f_language = value; }

  const TStringList& texts() const { return f_texts; }
  // Copies the lines of `lines`.
  void Settexts(const TStringList& lines);
  int count() const { return static_cast<int>(f_texts.size()); }
  // The line at the index; "" outside 0 to count - 1.
  std::string get_text(int index) const;
  // Replaces the line at an index within 0 to count - 1 when it differs;
  // nothing otherwise.
  void set_text(int index, const std::string& text);
  // Appends one line.
  void add_line(const std::string& text);
  // Appends lines.
  void add_lines(const TStringList& lines);
  // Appends empty lines or removes lines from the end until there are
  // exactly `count` (a count below 0 counts as 0).
  void adjust_count(int count);

  // Copies the lines and the language.
  void Assign(const o_list_language_text& source);
  void assign_from(const o_list_language_text& source) { Assign(source); }

  // The code, then "-" and the first line when there is one.
  std::string GetDisplayName() const;

  const T_Normal_Event& onchange() const { return f_onchange; }
  void Setonchange(T_Normal_Event handler) { f_onchange = std::move(handler); }

 private:
  void changed();

  T_Language f_language = ARABIC;
  TStringList f_texts;
  T_Normal_Event f_onchange;
};

// Lines per language under an id (a caption's id). Lookups take the first
// item of a language.
class o_list_language_text_list {
 public:
  // Called after the id changed, with the former id.
  using T_Id_Watch = std::function<void(const std::string& old_id)>;

  explicit o_list_language_text_list(void* owner = nullptr) : f_owner(owner) {}
  o_list_language_text_list(const o_list_language_text_list&) = delete;
  o_list_language_text_list& operator=(const o_list_language_text_list&) = delete;

  void* owner() const { return f_owner; }
  const std::string& id() const { return f_id; }
  // Stores the id as given and tells the id watch.
  void Setid(const std::string& id);
  // The one watch of id changes (a caption collection keeps its index by
  // it); empty for none.
  void Setid_watch(T_Id_Watch watch) { f_id_watch = std::move(watch); }

  int count() const { return static_cast<int>(f_items.size()); }
  // Appends a new item (ARABIC, no line) with the list's change handler.
  o_list_language_text& add();
  o_list_language_text* get_item(int index) const;
  // The first item of that language; null when none.
  o_list_language_text* get_list_language(T_Language language) const;

  // The item of the language (appended when missing) with `text` appended
  // as a new line.
  o_list_language_text& add_language_text(T_Language language, const std::string& text);
  // Parses a code;text pair and continues as `add_language_text`.
  o_list_language_text& add_text(const std::string& text);
  // The item of the language (appended when missing) with all the lines
  // appended.
  o_list_language_text& add_lang_list(T_Language language, const TStringList& lines);
  // Replaces the content of `lines` by the lines of that language; leaves
  // it alone when there is no such item.
  void fill_text_list_language(T_Language language, TStringList& lines) const;
  // That line of that language; "" when either is missing.
  std::string get_text_from_list_language(T_Language language, int index) const;
  // Brings every item to `count` lines.
  void adjust_count(int count);

  // Frees every item, last to first.
  void Clear_data();
  // Clears, appends a copy of every item of `other` in order, then calls
  // the list's change handler with the list. Nothing for the list itself.
  // The id is not copied.
  void assign_from(const o_list_language_text_list& other);
  void Assign(const o_list_language_text_list& other) { assign_from(other); }

  const T_Normal_Event& onchange() const { return f_onchange; }
  // Stores the handler on the list and gives it to every item.
  void Setonchange(T_Normal_Event handler);

 private:
  void* f_owner;
  std::string f_id;
  std::vector<std::unique_ptr<o_list_language_text>> f_items;
  T_Normal_Event f_onchange;
  T_Id_Watch f_id_watch;
};

// ---------------------------------------------------------------------------
// Outside servers

// Thirteen texts describing an outside server.
class o_server_data {
 public:
  std::string server_id;
  std::string path;
  std::string port;
  std::string address;
  std::string server_type;
  std::string request_type;
  std::string secret_token;
  std::string default_port;
  std::string default_address;
  std::string server_session_id;
  std::string target_fld_name;
  std::string server_descr;
  std::string ui_style;
};

class o_server_data_list : public O_List<o_server_data> {
 public:
  o_server_data* get_item(int index) const { return get_obj(index); }
  // The first entry whose id is exactly `server_id`; null when none.
  o_server_data* get_server(const std::string& server_id) const;
  // The entry of the id (appended when missing); then address, port and
  // server type are each set when the given text is not blank.
  o_server_data& add_server(const std::string& server_id, const std::string& address, const std::string& port,
                            const std::string& server_type);
  // Removes and frees the entry of the id: 0, or -1 when there is none.
  int remove_server(const std::string& server_id);
};

// ---------------------------------------------------------------------------
// Connection data

// One connection record, emptied when created.
class o_DB_Data {
 public:
  virtual ~o_DB_Data() = default;
  T_DB_Data db_data;
};

// The connection data of a module on a site for a company.
class o_module_db_data : public o_DB_Data {
 public:
  const std::string& module_id() const { return f_module_id; }
  // Stored upper-cased.
  void Setmodule_id(std::string_view id);
  std::string site_account_id;
  std::string comp_id;

  // `Server_Name`, `Driver_Name`, `Sql_DB_Name`, `User_Name` and `Password`
  // each take the other's value when `force_fill` or when that value is not
  // empty; `site_account_id` is always copied; module and company stay.
  void assign(const o_module_db_data& other, bool force_fill = true);
  // Only for exactly five lines: `Server_Name`, `Driver_Name`,
  // `Sql_DB_Name`, `User_Name` and `Password` in that order, under the rule
  // of `assign`; true when there were five lines.
  bool load_from_text_list(const TStringList& lines, bool force_fill = true);

 private:
  std::string f_module_id;
};

class o_module_db_data_list : public O_List<o_module_db_data> {
 public:
  o_module_db_data* get_item(int index) const { return get_obj(index); }
  // The first entry with exactly that site account and company whose module
  // id equals the upper-cased `module_id`; null when none.
  o_module_db_data* get_item_by_site(const std::string& site_account_id, const std::string& module_id,
                                     const std::string& comp_id) const;
};

}  // namespace vdo

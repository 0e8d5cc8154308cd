// Captions: the short texts of screens, controls and menus that code asks
// for by a caption id (S_MSG_NO, S_ADD, ...) and a default text.
//
// Two components carry multilingual texts in screen and module
// definitions: `O_language_Texts` (items of one text per language, under an
// upper-cased `text_ID`) and `O_language_Captions` (items of lines per
// language, under a `caption_ID` kept as given). One global
// `O_language_Captions`, the caption store, answers every caption lookup of
// the system; it only grows (module registration at start-up, defaults
// registered by lookups at run time).
//
// Matching. A lookup upper-cases the asked id (a-z only) and compares it
// exactly with the stored ids: the registering routines store ids
// upper-cased, so s_msg_no and S_MSG_NO are one caption, while an item whose
// `caption_ID` was set directly in lower case is never found. The first
// caption of an id wins: one appended later under the same id is never
// found. The caption collection keeps a hash index from each stored id to
// its first item, updated as items are added and as their ids change, so a
// lookup costs the same for 10 captions as for 10,000.
//
// A caption text is the non-empty lines of the caption's entry for one
// language joined by ";".
//
// The first and second languages are those of the global system parameters
// (`Get_First_Language`, `Get_Second_Language`).
//
// Only the user-interface thread registers and looks up captions.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/enums.h"
#include "core/language_texts.h"
#include "core/status.h"

namespace vdo {

class O_language_Texts;
class O_language_Captions;

// ---------------------------------------------------------------------------
// Texts under an id

// One text per language under an upper-cased id.
class O_language_text_Item {
 public:
  // `owner`: the component the item's text list records as its owner.
  explicit O_language_text_Item(void* owner = nullptr) : F_text(owner) {}
  O_language_text_Item(const O_language_text_Item&) = delete;
  O_language_text_Item& operator=(const O_language_text_Item&) = delete;

  const std::string& text_ID() const { return F_text_ID; }
  // Stored upper-cased.
  void Settext_ID(std::string_view id);

  o_language_text_list& text() { return F_text; }
  const o_language_text_list& text() const { return F_text; }
  // Copies the given list (`assign_from`).
  void Settext(const o_language_text_list& list) { F_text.assign_from(list); }

  // Copies the source's text list; the id stays.
  void Assign(const O_language_text_Item& source) { F_text.assign_from(source.F_text); }
  // `text_ID`, then " " and the first text when there is one.
  std::string GetDisplayName() const;

 private:
  std::string F_text_ID;
  o_language_text_list F_text;
};

class O_language_text_Collection {
 public:
  explicit O_language_text_Collection(O_language_Texts* owner = nullptr) : F_texts(owner) {}
  O_language_text_Collection(const O_language_text_Collection&) = delete;
  O_language_text_Collection& operator=(const O_language_text_Collection&) = delete;

  O_language_Texts* owner() const { return F_texts; }
  int count() const { return static_cast<int>(f_items.size()); }
  // Appends a new empty item.
  O_language_text_Item& Add();
  O_language_text_Item* GetItem(int index) const;
  // The item at the index takes the texts of `item` (`Assign`).
  void SetItem(int index, const O_language_text_Item& item);

  // The first item whose `text_ID` equals the upper-cased id; null when none.
  O_language_text_Item* Get_text(std::string_view id) const;
  // That item's `get_language_text(language)`; "" when there is no item.
  std::string Get_Lang_Text(T_Language language, std::string_view id) const;

 private:
  O_language_Texts* F_texts;
  std::vector<std::unique_ptr<O_language_text_Item>> f_items;
};

class O_language_Texts {
 public:
  O_language_Texts() : F_texts(this) {}
  O_language_Texts(const O_language_Texts&) = delete;
  O_language_Texts& operator=(const O_language_Texts&) = delete;

  O_language_text_Collection& texts() { return F_texts; }
  const O_language_text_Collection& texts() const { return F_texts; }
  std::string Get_Lang_Text(T_Language language, std::string_view id) const {
    return F_texts.Get_Lang_Text(language, id);
  }

 private:
  O_language_text_Collection F_texts;
};

// ---------------------------------------------------------------------------
// Captions

// Lines per language under a caption id.
class O_language_Caption_Item {
 public:
  O_language_Caption_Item() = default;
  O_language_Caption_Item(const O_language_Caption_Item&) = delete;
  O_language_Caption_Item& operator=(const O_language_Caption_Item&) = delete;

  // Kept in the line list's id, as given.
  const std::string& caption_ID() const { return F_caption.id(); }
  void Setcaption_ID(const std::string& id) { F_caption.Setid(id); }

  o_list_language_text_list& caption() { return F_caption; }
  const o_list_language_text_list& caption() const { return F_caption; }
  // Copies the lines of the given list (`assign_from`); the id stays.
  void Setcaption(const o_list_language_text_list& list) { F_caption.assign_from(list); }

  // Copies the source's lines per language; the id stays.
  void Assign(const O_language_Caption_Item& source) { F_caption.assign_from(source.F_caption); }
  // `caption_ID`, then " " and the lines of the first language entry
  // (joined by ";") when there is one.
  std::string GetDisplayName() const;

 private:
  o_list_language_text_list F_caption;
};

class O_language_Caption_Collection {
 public:
  explicit O_language_Caption_Collection(O_language_Captions* owner = nullptr) : F_Captions(owner) {}
  O_language_Caption_Collection(const O_language_Caption_Collection&) = delete;
  O_language_Caption_Collection& operator=(const O_language_Caption_Collection&) = delete;

  O_language_Captions* owner() const { return F_Captions; }
  int count() const { return static_cast<int>(f_items.size()); }
  // Appends a new item with the empty id.
  O_language_Caption_Item& Add();
  O_language_Caption_Item* GetItem(int index) const;
  // The item at the index takes the lines of `item` (`Assign`).
  void SetItem(int index, const O_language_Caption_Item& item);

  // The first item whose `caption_ID` equals the upper-cased id; null when
  // none.
  O_language_Caption_Item* Get_caption(std::string_view id) const;
  // The caption text of that item for the language; "" when the item or
  // its entry for the language is missing.
  std::string Get_Lang_Text(T_Language language, std::string_view id) const;

 private:
  // Hashing of stored ids that also takes the asked id, upper-cased, as a
  // string_view.
  struct Id_Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
  };

  // The id of the item changed from `old_id`.
  void id_changed(const O_language_Caption_Item* item, const std::string& old_id);
  void rebuild_index() const;

  O_language_Captions* F_Captions;
  std::vector<std::unique_ptr<O_language_Caption_Item>> f_items;
  // Stored id -> the first item holding it.
  mutable std::unordered_map<std::string, O_language_Caption_Item*, Id_Hash, std::equal_to<>> f_index;
  mutable bool f_index_stale = false;
};

class O_language_Captions {
 public:
  O_language_Captions() : F_Captions(this) {}
  O_language_Captions(const O_language_Captions&) = delete;
  O_language_Captions& operator=(const O_language_Captions&) = delete;

  O_language_Caption_Collection& Captions() { return F_Captions; }
  const O_language_Caption_Collection& Captions() const { return F_Captions; }
  std::string Get_Lang_Text(T_Language language, std::string_view id) const {
    return F_Captions.Get_Lang_Text(language, id);
  }

 private:
  O_language_Caption_Collection F_Captions;
};

// ---------------------------------------------------------------------------
// The caption store

// The global store, created empty on first use.
O_language_Captions& Caption_Store();

// When the store has no caption of the id: appends one under the
// upper-cased id with one ARABIC line and one LATIN line (whatever the
// configured languages are) and returns 0. When it has one: -1113
// (`kErr_Code_Exists`), nothing changed.
int Add_Caption_Text(const std::string& id, const std::string& arabic_text, const std::string& latin_text);
// Appends a caption under the item's id upper-cased with one line per
// language text of the item, in the item's order. No check for an existing
// id (a duplicate is never found).
void Add_Caption_From_Text_Item(const O_language_text_Item& item);
// Appends a caption under the item's id upper-cased with a copy of all its
// lines per language. No check for an existing id.
void Add_Caption_From_Caption_Item(const O_language_Caption_Item& item);

// The caption text of the language for the id. A blank id gives the default
// and registers nothing. Otherwise a missing caption is appended under the
// upper-cased id, and a missing entry for the language added, each holding
// the default as its one line, so the first default given for an id and
// language is what every later lookup returns. An empty caption text gives
// the default.
std::string Get_Caption_Lang_Text(T_Language language, const std::string& id, const std::string& default_text);

// Both texts without registering anything: the defaults when the global
// system parameter S_USE_CAPTION_TEXT is "0"; otherwise the caption texts of
// the first and second language, each replaced by its default when empty.
void Get_Caption_Texts(const std::string& id, std::string& first_text, std::string& second_text,
                       const std::string& first_default, const std::string& second_default);

// `Get_Caption_Lang_Text` for the first / second language.
std::string Get_Caption_AText(const std::string& id, const std::string& default_text);
std::string Get_Caption_LText(const std::string& id, const std::string& default_text);

}  // namespace vdo

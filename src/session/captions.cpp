// Caption components, their collections and the global caption store.
#include "session/captions.h"

#include "core/lines.h"
#include "core/obj_list.h"
#include "core/text.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// Keeps captions in memory, finds them by id, and registers new ones from code, from text items or
// from other caption items. Each collection owns its items; the caption collection also keeps an
// index from id to item, and every appended item reports its id changes back to it. A lookup goes
// through Get_caption, which first rebuilds the index if a change has made it stale. The
// registering functions append an item and then set its id at once, the order that lets the index
// be updated in place. The Get_Caption functions build on this and fall back to the caller's
// default text.
char upper_byte(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The caption text of an entry: its non-empty lines joined by ";".
std::string caption_text(const o_list_language_text& entry) {
  // A single line is returned as it is, without a join, and may be empty. Callers test the result
  // for emptiness to choose a default.
  const TStringList& lines = entry.texts();
  if (lines.size() == 1) return lines.front();
  return Join_List_Text(lines, ";");
}

}  // namespace

// ---------------------------------------------------------------------------
// Texts under an id

void O_language_text_Item::Settext_ID(std::string_view id) { F_text_ID = Upper_Text(id); }

std::string O_language_text_Item::GetDisplayName() const {
  std::string name = F_text_ID;
  if (F_text.count() > 0) name += " " + F_text.get_item(0)->text();
  return name;
}

O_language_text_Item& O_language_text_Collection::Add() {
  f_items.push_back(std::make_unique<O_language_text_Item>(F_texts));
  return *f_items.back();
}

// checked_at tests the index before the pointer is taken. SetItem relies on that, as it uses the
// result without a check of its own.
O_language_text_Item* O_language_text_Collection::GetItem(int index) const { return checked_at(f_items, index, index_error::list_index_out_of_bounds).get(); }

void O_language_text_Collection::SetItem(int index, const O_language_text_Item& item) {
  GetItem(index)->Assign(item);
}

O_language_text_Item* O_language_text_Collection::Get_text(std::string_view id) const {
  const std::string key = Upper_Text(id);
  // A plain scan in the order of adding, so the first of several equal ids is returned and the
  // cost grows with the number of items. Stored ids need no conversion here because Settext_ID has
  // already upper-cased them.
  for (const auto& item : f_items)
    if (item->text_ID() == key) return item.get();
  return nullptr;
}

std::string O_language_text_Collection::Get_Lang_Text(T_Language language, std::string_view id) const {
  const O_language_text_Item* item = Get_text(id);
  return item == nullptr ? std::string() : item->text().get_language_text(language);
}

// ---------------------------------------------------------------------------
// Captions

std::string O_language_Caption_Item::GetDisplayName() const {
  std::string name = caption_ID();
  if (F_caption.count() > 0) name += " " + Join_List_Text(F_caption.get_item(0)->texts(), ";");
  return name;
}

O_language_Caption_Item& O_language_Caption_Collection::Add() {
  f_items.push_back(std::make_unique<O_language_Caption_Item>());
  O_language_Caption_Item* item = f_items.back().get();
  // The watch holds raw pointers to the collection and the item. They stay valid when f_items
  // grows, because the vector moves only its unique_ptrs and not the items, and the collection
  // cannot be copied.
  item->caption().Setid_watch([this, item](const std::string& old_id) { id_changed(item, old_id); });
  // The new item enters the index under its empty id, unless an earlier item already holds that
  // id. A stale index is left alone, since the rebuild will pick the item up.
  if (!f_index_stale) f_index.try_emplace(item->caption_ID(), item);
  return *item;
}

O_language_Caption_Item* O_language_Caption_Collection::GetItem(int index) const { return checked_at(f_items, index, index_error::list_index_out_of_bounds).get(); }

void O_language_Caption_Collection::SetItem(int index, const O_language_Caption_Item& item) {
  GetItem(index)->Assign(item);
}

// Keeps the index without a rebuild when the item is the last one (an item
// is given its id right after it is added); any other change of an id
// leaves the index to be rebuilt at the next lookup.
void O_language_Caption_Collection::id_changed(const O_language_Caption_Item* item, const std::string& old_id) {
  if (f_index_stale) return;
  // An item in the middle may give up an id that a later item also holds, or take one that a later
  // item is indexed under. Only a rebuild in list order settles who is first.
  if (f_items.empty() || f_items.back().get() != item) {
    f_index_stale = true;
    return;
  }
  // The old entry is erased only if it points to this item; otherwise it belongs to an earlier
  // item with the same id and must stay. For example, with two items still on the empty id, naming
  // the second S_ADD leaves the empty id with the first.
  if (auto it = f_index.find(old_id); it != f_index.end() && it->second == item) f_index.erase(it);
  f_index.try_emplace(item->caption_ID(), const_cast<O_language_Caption_Item*>(item));
}

void O_language_Caption_Collection::rebuild_index() const {
  f_index.clear();
  // try_emplace does not replace an existing key, so walking the items in order leaves each id
  // with its first holder.
  for (const auto& item : f_items) f_index.try_emplace(item->caption_ID(), item.get());
  f_index_stale = false;
}

O_language_Caption_Item* O_language_Caption_Collection::Get_caption(std::string_view id) const {
  if (f_index_stale) rebuild_index();
  // Ids are short: the upper-cased id goes on the stack.
  char buffer[128];
  // Declared outside the branch because key only views its characters and is still used by the
  // find below.
  std::string long_key;
  std::string_view key;
  if (id.size() <= sizeof buffer) {
    for (std::size_t i = 0; i < id.size(); ++i) buffer[i] = upper_byte(id[i]);
    key = std::string_view(buffer, id.size());
  } else {
    long_key = Upper_Text(id);
    key = long_key;
  }
  // The transparent hash and comparison let the view be looked up directly, without building a
  // std::string for each call.
  auto it = f_index.find(key);
  return it == f_index.end() ? nullptr : it->second;
}

std::string O_language_Caption_Collection::Get_Lang_Text(T_Language language, std::string_view id) const {
  const O_language_Caption_Item* item = Get_caption(id);
  if (item == nullptr) return "";
  const o_list_language_text* entry = item->caption().get_list_language(language);
  return entry == nullptr ? std::string() : caption_text(*entry);
}

// ---------------------------------------------------------------------------
// The caption store

O_language_Captions& Caption_Store() {
  static O_language_Captions store;
  return store;
}

int Add_Caption_Text(const std::string& id, const std::string& arabic_text, const std::string& latin_text) {
  O_language_Caption_Collection& captions = Caption_Store().Captions();
  // The check has to come before Add, which would otherwise leave a second item in the list.
  if (captions.Get_caption(id) != nullptr) return kErr_Code_Exists;
  O_language_Caption_Item& item = captions.Add();
  item.Setcaption_ID(Upper_Text(id));
  item.caption().add_language_text(ARABIC, arabic_text);
  item.caption().add_language_text(LATIN, latin_text);
  return 0;
}

void Add_Caption_From_Text_Item(const O_language_text_Item& item) {
  O_language_Caption_Item& caption = Caption_Store().Captions().Add();
  caption.Setcaption_ID(Upper_Text(item.text_ID()));
  const o_language_text_list& texts = item.text();
  for (int i = 0; i < texts.count(); ++i) {
    const o_language_text* text = texts.get_item(i);
    caption.caption().add_language_text(text->language(), text->text());
  }
}

void Add_Caption_From_Caption_Item(const O_language_Caption_Item& item) {
  O_language_Caption_Item& caption = Caption_Store().Captions().Add();
  caption.Setcaption_ID(Upper_Text(item.caption_ID()));
  // Assign copies lines only, so the upper-cased id set just before remains.
  caption.Assign(item);
}

std::string Get_Caption_Lang_Text(T_Language language, const std::string& id, const std::string& default_text) {
  if (Is_Empty_Text(id)) return default_text;
  O_language_Caption_Collection& captions = Caption_Store().Captions();
  O_language_Caption_Item* item = captions.Get_caption(id);
  if (item == nullptr) {
    item = &captions.Add();
    item->Setcaption_ID(Upper_Text(id));
  }
  const o_list_language_text* entry = item->caption().get_list_language(language);
  // Also reached for a caption just appended above, which has no entries yet, so one path stores
  // the default in both cases.
  if (entry == nullptr) entry = &item->caption().add_language_text(language, default_text);
  std::string text = caption_text(*entry);
  // When the stored entry is empty, the default of this call is returned but the entry is not
  // changed, so a later call with another default gets that one.
  return text.empty() ? default_text : text;
}

void Get_Caption_Texts(const std::string& id, std::string& first_text, std::string& second_text,
                       const std::string& first_default, const std::string& second_default) {
  if (Main_Sys_Params().Use_Caption_Text() == kLogicFalse) {
    first_text = first_default;
    second_text = second_default;
    return;
  }
  const O_language_Captions& store = Caption_Store();
  // The lookup goes through the const store, which cannot append. The two languages fall back
  // separately, so one stored text can be paired with the other's default.
  first_text = store.Get_Lang_Text(Get_First_Language(), id);
  if (first_text.empty()) first_text = first_default;
  second_text = store.Get_Lang_Text(Get_Second_Language(), id);
  if (second_text.empty()) second_text = second_default;
}

std::string Get_Caption_AText(const std::string& id, const std::string& default_text) {
  return Get_Caption_Lang_Text(Get_First_Language(), id, default_text);
}

std::string Get_Caption_LText(const std::string& id, const std::string& default_text) {
  return Get_Caption_Lang_Text(Get_Second_Language(), id, default_text);
}

}  // namespace vdo

// Object lists: the owning lists from which the framework's lists derive
// (field lists, value lists, table rows and columns, event and timer lists,
// catalogues...), the list of objects filed under text keys, and the one
// comparison of keys ignoring case.
//
// Ownership. A list owns its items through std::unique_ptr. Operations that
// take an item out of the list without freeing it (`Delete`, `Remove`,
// `clear`, `set_obj`, shrinking through `set_count`) hand the item back to the
// caller as a unique_ptr; a caller that drops the result frees the item.
// `delete_free` and `clear_data` free. Destroying a list frees what it still
// holds. A list that only refers to objects owned elsewhere is not one of
// these lists.
//
// Deriving. `o_obj_list<T>` and `O_List<T>` are templates over the item
// type, so a derived list is typed without casts:
//     class O_Flds : public O_List<O_Fld> { ... };
// `get_obj` then returns O_Fld*. A list of unrelated objects uses a common
// base class with a virtual destructor as T. The operations marked virtual
// are the list's overridable slots; `move_from_list` and `clear_data` go
// through them, so a derived list that overrides `add`, `Delete` or
// `delete_free` changes those two as well. The virtual destructor lets a
// derived list be freed through a base pointer.
//
// Indexes are 0-based. A nil entry is a null unique_ptr. An index outside the
// list is a programming error: the operation throws std::out_of_range with
// the message the list kind gives ("Argument out of range" for object lists,
// "List index out of bounds (N)" for keyed and text lists) and leaves the
// list unchanged.
//
// Keys of `o_sort_list` are upper-cased on entry (only a-z change) and
// compared byte by byte, never through the locale, so Arabic bytes compare
// by their code.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text.h"

namespace vdo {

// Orders two texts ignoring case: both sides upper-cased (a-z only, every
// other byte unchanged), then compared byte by byte as unsigned codes, the
// shorter text first on a common prefix. Returns <0, 0 or >0. Never uses the
// locale. The one comparator of sorted lists and key searches.
int compare_no_case(std::string_view a, std::string_view b);

// The errors of out-of-range list operations (see the header comment).
[[noreturn]] void throw_argument_out_of_range();
[[noreturn]] void throw_list_index_out_of_bounds(long long index);
[[noreturn]] void throw_sorted_list_operation();

// ---------------------------------------------------------------------------
// Checked element access: the one index check of every list kind, these
// lists and the others that keep their entries in a vector of their own.

// Which error an index outside a list throws: "Argument out of range"
// (object lists, rows, menus) or "List index out of bounds (N)" (keyed and
// text lists).
enum class index_error { argument_out_of_range, list_index_out_of_bounds };

[[noreturn]] inline void throw_index_error(index_error error, int index) {
  if (error == index_error::list_index_out_of_bounds) throw_list_index_out_of_bounds(index);
  throw_argument_out_of_range();
}

// The position of an entry: index when 0 <= index < count, else throws.
inline std::size_t checked_index(int index, int count, index_error error = index_error::argument_out_of_range) {
  if (index < 0 || index >= count) [[unlikely]]
    throw_index_error(error, index);
  return static_cast<std::size_t>(index);
}

// The position of an insertion: index when 0 <= index <= count, else throws.
inline std::size_t checked_insert_index(int index, int count,
                                        index_error error = index_error::argument_out_of_range) {
  if (index < 0 || index > count) [[unlikely]]
    throw_index_error(error, index);
  return static_cast<std::size_t>(index);
}

// The entry at index of a vector (or any container with size and []),
// checked as `checked_index` does.
template <class Items>
decltype(auto) checked_at(Items& items, int index, index_error error = index_error::argument_out_of_range) {
  return items[checked_index(index, static_cast<int>(items.size()), error)];
}

// ---------------------------------------------------------------------------
// o_obj_list: an ordered list of owned objects, at most once each.

template <class T>
class o_obj_list {
 public:
  using item_ptr = std::unique_ptr<T>;

  o_obj_list() = default;
  o_obj_list(const o_obj_list&) = delete;
  o_obj_list& operator=(const o_obj_list&) = delete;
  virtual ~o_obj_list() = default;

  // Number of entries, nil entries included.
  int count() const { return static_cast<int>(f_list.size()); }

  // Grows the list with nil entries up to n, or takes the entries from n to
  // the end out (handed back in their order). n below 0 is out of range.
  std::vector<item_ptr> set_count(int n) {
    if (n < 0) throw_argument_out_of_range();
    std::vector<item_ptr> removed;
    if (n < count()) {
      removed.reserve(f_list.size() - n);
      for (std::size_t i = n; i < f_list.size(); ++i) removed.push_back(std::move(f_list[i]));
    }
    f_list.resize(n);
    return removed;
  }

  // The entry at index (0 to count - 1); may be nil. The list keeps it.
  T* get_obj(int index) const { return f_list[checked(index)].get(); }

  // Puts obj at index and hands back the object that was there. No check
  // for a duplicate: the caller must not pass an object the list holds.
  item_ptr set_obj(int index, item_ptr obj) {
    std::size_t i = checked(index);
    item_ptr old = std::move(f_list[i]);
    f_list[i] = std::move(obj);
    return old;
  }

  T* first() const { return get_obj(0); }
  T* last() const { return get_obj(count() - 1); }

  // Appends obj when it is nil or not yet in the list. An object the list
  // already holds is not added again: the list keeps its one entry and the
  // passed pointer gives up its claim without freeing it.
  virtual void add(item_ptr obj) {
    if (refuse_duplicate(obj)) return;
    f_list.push_back(std::move(obj));
  }

  // Moves every entry of other, in order, to the end of this list through
  // `Delete` on other and `add` here; other ends empty. An entry this list
  // already holds is not added twice. Moving a list into itself does nothing.
  virtual void move_from_list(o_obj_list& other) {
    if (&other == this) return;
    while (other.count() > 0) add(other.Delete(0));
  }

  // Inserts obj at index (0 to count) under the rule of `add`.
  virtual void insert(int index, item_ptr obj) {
    if (refuse_duplicate(obj)) return;
    f_list.insert(f_list.begin() + checked_insert_index(index, count()), std::move(obj));
  }

  // Index of the first entry holding this very object; -1 when absent.
  virtual int indexof(const T* obj) const {
    for (std::size_t i = 0; i < f_list.size(); ++i)
      if (f_list[i].get() == obj) return static_cast<int>(i);
    return -1;
  }

  // Takes every entry out and hands them back in order.
  virtual std::vector<item_ptr> clear() {
    std::vector<item_ptr> removed = std::move(f_list);
    f_list.clear();
    return removed;
  }

  // Frees every item, from the last entry to the first, through `delete_free`.
  virtual void clear_data() {
    for (int i = count() - 1; i >= 0; --i) delete_free(i);
  }

  // Takes the entry at index out and hands it back.
  virtual item_ptr Delete(int index) {
    std::size_t i = checked(index);
    item_ptr obj = std::move(f_list[i]);
    f_list.erase(f_list.begin() + i);
    return obj;
  }

  // Takes the first entry holding obj out and hands it back; nil when absent.
  virtual item_ptr Remove(const T* obj) {
    int i = indexof(obj);
    if (i < 0) return nullptr;
    item_ptr taken = std::move(f_list[i]);
    f_list.erase(f_list.begin() + i);
    return taken;
  }

  // Takes the entry at from out and puts it back at to.
  virtual void move(int from, int to) {
    std::size_t f = checked(from);
    std::size_t t = checked(to);
    if (f == t) return;
    item_ptr obj = std::move(f_list[f]);
    f_list.erase(f_list.begin() + f);
    f_list.insert(f_list.begin() + t, std::move(obj));
  }

  // Takes the entry at index out through `Delete`, then frees its object.
  virtual void delete_free(int index) { item_ptr obj = Delete(index); }

  // Appends (inserts at index, 0 to count) an object the caller has just
  // made, which no list can hold yet: no duplicate scan, so filling a list
  // of n fresh items costs n, not n squared. Passing an object the list
  // holds is a programming error.
  void append_new(item_ptr obj) { f_list.push_back(std::move(obj)); }
  void insert_new(int index, item_ptr obj) {
    if (index < 0 || index > count()) throw_argument_out_of_range();
    f_list.insert(f_list.begin() + index, std::move(obj));
  }

  // Adds obj when the list does not hold it; returns count - 1 afterwards.
  int Add_not_exist(item_ptr obj) {
    if (refuse_duplicate(obj)) return count() - 1;
    add(std::move(obj));
    return count() - 1;
  }

  bool object_is_exist(const T* obj) const { return indexof(obj) >= 0; }

  // Removes every nil entry, keeping the order of the rest.
  void pack() {
    f_list.erase(std::remove(f_list.begin(), f_list.end(), nullptr), f_list.end());
  }

 private:
  std::size_t checked(int index) const { return checked_index(index, count()); }

  // True when obj is already an entry; its pointer then lets go without
  // freeing, since the list owns the object through that entry.
  bool refuse_duplicate(item_ptr& obj) const {
    if (!obj || indexof(obj.get()) < 0) return false;
    static_cast<void>(obj.release());
    return true;
  }

  std::vector<item_ptr> f_list;
};

// The list most framework lists derive from; the same operations as
// o_obj_list.
template <class T>
class O_List : public o_obj_list<T> {
 public:
  O_List() = default;
};

// ---------------------------------------------------------------------------
// o_sort_list: owned objects filed under upper-cased text keys, found by
// binary search once the list is sorted.
//
// The list starts unsorted. Any lookup (`get_index`, `get_by_key`,
// `add_node`) sorts it and leaves it flagged sorted; from then on `add_node`
// files each key at its sorted place, and `insert` and `move` are refused
// until `set_sorted(false)`. Keys are not trimmed: a leading blank is part of
// the key.

template <class T>
class o_sort_list {
 public:
  using item_ptr = std::unique_ptr<T>;

  o_sort_list() = default;
  o_sort_list(const o_sort_list&) = delete;
  o_sort_list& operator=(const o_sort_list&) = delete;
  virtual ~o_sort_list() = default;

  int count() const { return static_cast<int>(f_list.size()); }

  bool sorted() const { return f_sorted; }
  // Turning the flag on sorts the entries by key.
  void set_sorted(bool value) {
    if (value && !f_sorted) sort_entries();
    f_sorted = value;
  }

  virtual T* get_obj(int index) const { return f_list[checked(index)].obj.get(); }

  // Puts obj at index under the same key; hands back the object that was there.
  virtual item_ptr set_obj(int index, item_ptr obj) {
    std::size_t i = checked(index);
    item_ptr old = std::move(f_list[i].obj);
    f_list[i].obj = std::move(obj);
    return old;
  }

  // Files obj under key when the key is absent and returns true; obj is then
  // moved from. When the key is present nothing changes, false is returned
  // and obj stays with the caller.
  virtual bool add_node(const std::string& key, item_ptr&& obj) {
    if (get_index(key) >= 0) return false;
    std::string k = Upper_Text(key);
    auto at = std::lower_bound(f_list.begin(), f_list.end(), k, key_less);
    f_list.insert(at, entry{std::move(k), std::move(obj)});
    return true;
  }

  // Sorts the list (flag on), then binary-searches the upper-cased key;
  // index of the key or -1.
  virtual int get_index(const std::string& key) {
    set_sorted(true);
    std::string k = Upper_Text(key);
    auto at = std::lower_bound(f_list.begin(), f_list.end(), k, key_less);
    if (at == f_list.end() || compare_no_case(at->key, k) != 0) return -1;
    return static_cast<int>(at - f_list.begin());
  }

  // The object filed under key; nil when the key is absent.
  virtual T* get_by_key(const std::string& key) {
    int i = get_index(key);
    return i < 0 ? nullptr : f_list[i].obj.get();
  }

  // Index of the first entry holding this very object; -1 when absent.
  virtual int indexof(const T* obj) const {
    for (std::size_t i = 0; i < f_list.size(); ++i)
      if (f_list[i].obj.get() == obj) return static_cast<int>(i);
    return -1;
  }

  // Files obj under the upper-cased key at index (0 to count), with no
  // duplicate check; refused while the list is flagged sorted.
  virtual void insert(int index, const std::string& key, item_ptr obj) {
    if (f_sorted) throw_sorted_list_operation();
    const std::size_t at = checked_insert_index(index, count(), index_error::list_index_out_of_bounds);
    f_list.insert(f_list.begin() + at, entry{Upper_Text(key), std::move(obj)});
  }

  // Takes every entry out and hands the objects back in order.
  virtual std::vector<item_ptr> clear() {
    std::vector<item_ptr> removed;
    removed.reserve(f_list.size());
    for (entry& e : f_list) removed.push_back(std::move(e.obj));
    f_list.clear();
    return removed;
  }

  // Frees every item, from the last entry to the first, through `delete_free`.
  virtual void clear_data() {
    for (int i = count() - 1; i >= 0; --i) delete_free(i);
  }

  // Takes the entry at index out and hands its object back.
  virtual item_ptr Delete(int index) {
    std::size_t i = checked(index);
    item_ptr obj = std::move(f_list[i].obj);
    f_list.erase(f_list.begin() + i);
    return obj;
  }

  // Takes out the entry with the highest index holding obj (only that one)
  // and hands it back; nil when absent.
  virtual item_ptr Remove(const T* obj) {
    for (std::size_t i = f_list.size(); i-- > 0;) {
      if (f_list[i].obj.get() != obj) continue;
      item_ptr taken = std::move(f_list[i].obj);
      f_list.erase(f_list.begin() + i);
      return taken;
    }
    return nullptr;
  }

  // Moves an entry; refused while the list is flagged sorted.
  virtual void move(int from, int to) {
    if (f_sorted) throw_sorted_list_operation();
    std::size_t f = checked(from);
    std::size_t t = checked(to);
    if (f == t) return;
    entry e = std::move(f_list[f]);
    f_list.erase(f_list.begin() + f);
    f_list.insert(f_list.begin() + t, std::move(e));
  }

  // Takes the entry at index out through `Delete`, then frees its object.
  virtual void delete_free(int index) { item_ptr obj = Delete(index); }

  T* first() const { return get_obj(0); }
  T* last() const { return get_obj(count() - 1); }

  bool object_is_exist(const T* obj) const { return indexof(obj) >= 0; }

  // Removes every entry whose object is nil.
  void pack() {
    std::erase_if(f_list, [](const entry& e) { return e.obj == nullptr; });
  }

  // Sorts the entries by key when the list is not flagged sorted and has
  // more than one entry; the flag stays as it was.
  void sort() {
    if (!f_sorted && f_list.size() > 1) sort_entries();
  }

 private:
  struct entry {
    std::string key;  // upper-cased
    item_ptr obj;
  };

  static bool key_less(const entry& e, const std::string& key) {
    return compare_no_case(e.key, key) < 0;
  }

  void sort_entries() {
    std::stable_sort(f_list.begin(), f_list.end(), [](const entry& a, const entry& b) {
      return compare_no_case(a.key, b.key) < 0;
    });
  }

  std::size_t checked(int index) const { return checked_index(index, count(), index_error::list_index_out_of_bounds); }

  std::vector<entry> f_list;
  bool f_sorted = false;
};

// ---------------------------------------------------------------------------
// Free routines that go with the lists.

// Frees every item of the list; a nil list is ignored.
template <class L>
void Clear_List_Data(L* list) {
  if (list != nullptr) list->clear_data();
}
template <class L>
void Free_List_Items(L* list) {
  Clear_List_Data(list);
}

// Empties the reference, then frees the object it held (nothing when nil).
template <class T>
void Free_Obj_Ref(std::unique_ptr<T>& ref) {
  std::unique_ptr<T> held = std::move(ref);
}

}  // namespace vdo

// Objects that users attach to table rows, table columns and row states: a
// reference to an object of any class together with the way to free it.
//
// The reference itself never frees the object. Whoever holds it decides:
// a table frees its row and column buffers only on destruction and only
// when asked to (`free_row_buffer`, `free_col_buffer`); a row state frees
// its buffer, which it owns.
//
// An object is attached by a pointer to its own class, which says how to
// free it: a void* (such as one read back with `Get_Row_buffer`) says
// nothing, and is refused at compile time.
#pragma once

#include <type_traits>

namespace vdo {

// A class whose objects can be attached: an object type (not void, not a
// function).
template <class T>
concept attachable_buffer = std::is_object_v<T>;

class o_buffer_ref {
 public:
  o_buffer_ref() = default;

  // A reference to obj, freed later (if at all) with `delete` as a T.
  template <attachable_buffer T>
  static o_buffer_ref of(T* obj) {
    o_buffer_ref r;
    r.f_obj = obj;
    if (obj != nullptr) r.f_free = [](void* p) { delete static_cast<T*>(p); };
    return r;
  }

  void* get() const { return f_obj; }
  template <class T>
  T* as() const {
    return static_cast<T*>(f_obj);
  }
  explicit operator bool() const { return f_obj != nullptr; }

  // Frees the object (when there is one) and forgets it.
  void free_object() {
    if (f_obj != nullptr && f_free != nullptr) f_free(f_obj);
    forget();
  }

  // Forgets the object without freeing it.
  void forget() {
    f_obj = nullptr;
    f_free = nullptr;
  }

 private:
  void* f_obj = nullptr;
  void (*f_free)(void*) = nullptr;
};

}  // namespace vdo

// Published properties and events of the report's classes (the report, its
// bands and items), read from a definition (the definition form of
// modules/definition.h). The same shape as the controls' tables
// (controls/base/published.h), which are tied to widgets; these are tied to
// a plain root class of the report model instead.
//
// Each class keeps one table of what it publishes, with its base class's
// table behind it, as a function-local static:
//
//   const O_Rep_Published<O_Rep_Control>& O_Rep_Item::Class_Published() {
//     static const O_Rep_Published<O_Rep_Control> table = [] {
//       O_Rep_Published<O_Rep_Control> t(&O_Rep_Custom_Item::Class_Published());
//       t.Text("Form_ID", &O_Rep_Item::SetForm_ID);
//       t.Event("OnDouble_Click", &O_Rep_Item::OnDouble_Click);
//       return t;
//     }();
//     return table;
//   }
//
// An entry names its key and reaches the object either through a writer
// (`void C::SetX(V)`) or a public field (`V C::*`), C being the class that
// has it (the root or one derived from it). Reading an object of the
// definition with `Read_Rep_Published`:
//   1. the properties are applied in table order, the base class's first,
//      whatever the order of the keys in the definition: a property that
//      depends on another (a name of a child, read by an earlier entry) is
//      declared after it;
//   2. each event's handler name is looked up in the screen's handler table
//      (controls/base/form_handlers.h), most derived screen class first,
//      and of the event's kind (its argument types), and bound to the slot;
//      an empty name binds nothing;
//   3. a key no table holds, a handler name that resolves to nothing, or an
//      event named while no screen is given (null), fails the read naming
//      the file and the key.
// A read that fails throws the definition's load error, which
// `Read_Definition` catches and reports; what was applied before stays.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "controls/base/form_handlers.h"
#include "core/types.h"
#include "modules/definition.h"

namespace vdo {

class o_Abs_form;

template <class Root>
class O_Rep_Published {
 public:
  using T_Apply = std::function<void(Root& target, Def_Object& object, std::string_view key)>;
  // Binds the handler to the slot; false when the screen has no handler of
  // that name and kind.
  using T_Bind = std::function<bool(Root& target, const O_Form_Handlers& handlers, o_Abs_form& screen,
                                    const std::string& handler)>;

  struct Entry {
    std::string name;
    T_Apply apply;  // a property
    T_Bind bind;    // an event
  };

  explicit O_Rep_Published(const O_Rep_Published* base = nullptr) : f_base(base) {}

  // ---- Properties
  void Property(std::string name, T_Apply apply) { f_entries.push_back({std::move(name), std::move(apply), {}}); }

  template <class C, typename S>
  void Text(std::string name, void (C::*set)(S)) {
    Property(std::move(name), [set](Root& r, Def_Object& o, std::string_view key) {
      std::string v;
      o.text(key, v);
      (static_cast<C&>(r).*set)(v);
    });
  }
  template <class C>
  void Text(std::string name, std::string C::*field) {
    Property(std::move(name), [field](Root& r, Def_Object& o, std::string_view key) {
      o.text(key, static_cast<C&>(r).*field);
    });
  }
  template <class C>
  void Integer(std::string name, void (C::*set)(int)) {
    Property(std::move(name), [set](Root& r, Def_Object& o, std::string_view key) {
      int v = 0;
      o.integer(key, v);
      (static_cast<C&>(r).*set)(v);
    });
  }
  template <class C>
  void Integer(std::string name, int C::*field) {
    Property(std::move(name), [field](Root& r, Def_Object& o, std::string_view key) {
      o.integer(key, static_cast<C&>(r).*field);
    });
  }
  template <class C>
  void Boolean(std::string name, void (C::*set)(bool)) {
    Property(std::move(name), [set](Root& r, Def_Object& o, std::string_view key) {
      bool v = false;
      o.boolean(key, v);
      (static_cast<C&>(r).*set)(v);
    });
  }
  template <class C>
  void Boolean(std::string name, bool C::*field) {
    Property(std::move(name), [field](Root& r, Def_Object& o, std::string_view key) {
      o.boolean(key, static_cast<C&>(r).*field);
    });
  }
  template <class C>
  void Logic(std::string name, void (C::*set)(T_Logic)) {
    Property(std::move(name), [set](Root& r, Def_Object& o, std::string_view key) {
      T_Logic v = kLogicFalse;
      o.logic(key, v);
      (static_cast<C&>(r).*set)(v);
    });
  }
  template <class C>
  void Logic(std::string name, T_Logic C::*field) {
    Property(std::move(name), [field](Root& r, Def_Object& o, std::string_view key) {
      o.logic(key, static_cast<C&>(r).*field);
    });
  }
  template <class C, typename E>
  void Enumeration(std::string name, void (C::*set)(E)) {
    Property(std::move(name), [set](Root& r, Def_Object& o, std::string_view key) {
      E v{};
      o.enumeration(key, v);
      (static_cast<C&>(r).*set)(v);
    });
  }
  template <class C, typename E>
  void Enumeration(std::string name, E C::*field) {
    Property(std::move(name), [field](Root& r, Def_Object& o, std::string_view key) {
      o.enumeration(key, static_cast<C&>(r).*field);
    });
  }
  // A text pair read into the object's own text.
  template <class C>
  void Text_Pair(std::string name, O_Text& (C::*text)()) {
    Property(std::move(name), [text](Root& r, Def_Object& o, std::string_view key) {
      o.text_pair(key, (static_cast<C&>(r).*text)());
    });
  }

  // ---- Events: the screen's handler goes to the slot writer or the
  // public slot of class C.
  template <class C, typename... Args>
  void Event(std::string name, void (C::*set)(std::function<void(Args...)>)) {
    f_entries.push_back({std::move(name),
                         {},
                         [set](Root& r, const O_Form_Handlers& handlers, o_Abs_form& screen,
                               const std::string& handler) {
                           std::function<void(Args...)> found = handlers.template Find<Args...>(screen, handler);
                           if (!found) return false;
                           (static_cast<C&>(r).*set)(std::move(found));
                           return true;
                         }});
  }
  template <class C, typename... Args>
  void Event(std::string name, std::function<void(Args...)> C::*slot) {
    f_entries.push_back({std::move(name),
                         {},
                         [slot](Root& r, const O_Form_Handlers& handlers, o_Abs_form& screen,
                                const std::string& handler) {
                           std::function<void(Args...)> found = handlers.template Find<Args...>(screen, handler);
                           if (!found) return false;
                           static_cast<C&>(r).*slot = std::move(found);
                           return true;
                         }});
  }

  // Every entry, the base table's first.
  std::vector<const Entry*> Entries() const {
    std::vector<const Entry*> all = f_base != nullptr ? f_base->Entries() : std::vector<const Entry*>{};
    for (const Entry& entry : f_entries) all.push_back(&entry);
    return all;
  }

 private:
  const O_Rep_Published* f_base;
  std::vector<Entry> f_entries;
};

// The handler table of the screen (its most derived class's).
const O_Form_Handlers& Rep_Screen_Handlers(o_Abs_form& screen);

// Reads the object's properties and events from its object of a definition
// through `table` as the header says, then fails on any key left unread;
// `screen` holds the handlers (null: none). Throws the definition's load
// error on the first fault.
template <class Root>
void Read_Rep_Published(Root& target, const O_Rep_Published<Root>& table, Def_Object& object, o_Abs_form* screen) {
  for (const typename O_Rep_Published<Root>::Entry* entry : table.Entries()) {
    if (!object.has(entry->name)) continue;
    if (entry->apply) {
      entry->apply(target, object, entry->name);
      continue;
    }
    std::string handler;
    object.text(entry->name, handler);
    if (handler.empty()) continue;
    if (screen == nullptr) object.fail(entry->name, "no screen offers the handler \"" + handler + "\"");
    if (!entry->bind(target, Rep_Screen_Handlers(*screen), *screen, handler))
      object.fail(entry->name, "unknown handler \"" + handler + "\"");
  }
  object.finish();
}

// The object read from a definition text of one object through `table`: 0,
// or kDefinition_Load_Error with "<file>: <key>: <what>" in `error`.
template <class Root>
int Load_Rep_Definition(Root& target, const O_Rep_Published<Root>& table, std::string_view file,
                        std::string_view json_text, o_Abs_form* screen, std::string& error) {
  return Read_Definition(
      file, json_text, [&](Def_Object& object) { Read_Rep_Published(target, table, object, screen); }, error);
}

}  // namespace vdo

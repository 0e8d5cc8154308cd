// Published properties and events of the controls, read from a screen's
// definition (the definition form of modules/definition.h).
//
// Each control class keeps one table of what it publishes, with its base
// class's table behind it: properties (a key and how its value reaches the
// control) and events (a key naming a handler of the screen, and the
// control's typed slot that takes it). Reading a control's object of the
// definition:
//   1. the control is marked loading (no mirroring, no reaction to its own
//      settings);
//   2. the properties are applied in table order, the base class's first,
//      whatever the order of the keys in the definition: a property that
//      depends on another (a list after its count, an original date type
//      after the date type) is declared after it;
//   3. each event's handler name is looked up in the screen's handler
//      table (controls/base/form_handlers.h), most derived screen class
//      first, and bound to the slot;
//   4. a key no table holds, a handler name that resolves to nothing (or
//      an event on a control read without a screen) fails the read, naming
//      the file and the key;
//   5. the loading mark goes, then `Loaded` runs.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "controls/base/form_handlers.h"
#include "core/types.h"
#include "core/value.h"
#include "modules/definition.h"

namespace vdo {

class O_abs_Control;
class o_Abs_form;

class O_Published {
 public:
  using T_Apply = std::function<void(O_abs_Control& control, Def_Object& object, std::string_view key)>;
  // Binds the handler to the slot; false when the screen has no handler of
  // that name and kind.
  using T_Bind = std::function<bool(O_abs_Control& control, const O_Form_Handlers& handlers, o_Abs_form& screen,
                                    const std::string& handler)>;

  struct Entry {
    std::string name;
    T_Apply apply;  // a property
    T_Bind bind;    // an event
  };

  explicit O_Published(const O_Published* base = nullptr) : f_base(base) {}

  // ---- Properties, each by the writer of class C
  void Property(std::string name, T_Apply apply) { f_entries.push_back({std::move(name), std::move(apply), {}}); }
  template <class C, typename S>
  void Text(std::string name, void (C::*set)(S)) {
    Property(std::move(name), [set](O_abs_Control& c, Def_Object& o, std::string_view key) {
      std::string v;
      o.text(key, v);
      (static_cast<C&>(c).*set)(v);
    });
  }
  template <class C>
  void Integer(std::string name, void (C::*set)(int)) {
    Property(std::move(name), [set](O_abs_Control& c, Def_Object& o, std::string_view key) {
      int v = 0;
      o.integer(key, v);
      (static_cast<C&>(c).*set)(v);
    });
  }
  template <class C>
  void Boolean(std::string name, void (C::*set)(bool)) {
    Property(std::move(name), [set](O_abs_Control& c, Def_Object& o, std::string_view key) {
      bool v = false;
      o.boolean(key, v);
      (static_cast<C&>(c).*set)(v);
    });
  }
  template <class C>
  void Logic(std::string name, void (C::*set)(T_Logic)) {
    Property(std::move(name), [set](O_abs_Control& c, Def_Object& o, std::string_view key) {
      T_Logic v = kLogicFalse;
      o.logic(key, v);
      (static_cast<C&>(c).*set)(v);
    });
  }
  template <class C, typename E>
  void Enumeration(std::string name, void (C::*set)(E)) {
    Property(std::move(name), [set](O_abs_Control& c, Def_Object& o, std::string_view key) {
      E v{};
      o.enumeration(key, v);
      (static_cast<C&>(c).*set)(v);
    });
  }
  // A text pair read into the control's own text.
  template <class C>
  void Text_Pair(std::string name, O_Text& (C::*text)()) {
    Property(std::move(name), [text](O_abs_Control& c, Def_Object& o, std::string_view key) {
      o.text_pair(key, (static_cast<C&>(c).*text)());
    });
  }

  // ---- An event: the slot writer of class C takes the screen's handler.
  template <class C, typename... Args>
  void Event(std::string name, void (C::*set)(std::function<void(Args...)>)) {
    f_entries.push_back(
        {std::move(name),
         {},
         [set](O_abs_Control& c, const O_Form_Handlers& handlers, o_Abs_form& screen, const std::string& handler) {
           std::function<void(Args...)> found = handlers.template Find<Args...>(screen, handler);
           if (!found) return false;
           (static_cast<C&>(c).*set)(std::move(found));
           return true;
         }});
  }

  // Every entry, the base table's first.
  std::vector<const Entry*> Entries() const;

 private:
  const O_Published* f_base;
  std::vector<Entry> f_entries;
};

// Reads the control's properties and events from its object of a
// definition as the header says; `screen` holds the handlers (null: none).
// Throws the definition's load error (caught by `Read_Definition`, which
// reports it) on the first fault.
void Read_Published(O_abs_Control& control, Def_Object& object, o_Abs_form* screen);

// The control read from a definition text of one object: 0, or
// kDefinition_Load_Error with "<file>: <key>: <what>" in `error`.
int Load_Control_Definition(O_abs_Control& control, std::string_view file, std::string_view json_text,
                            o_Abs_form* screen, std::string& error);

}  // namespace vdo

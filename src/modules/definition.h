// The definition form: how the system's declarative definitions (module
// data modules, business-object classes, screens) are written and read.
//
// A definition is a UTF-8 JSON file compiled into the program
// (cmake/embed_file.cmake). Its top level is an object whose keys the kind
// of definition fixes; a module data module, for instance, holds
// "Module_Id", "sub_Module_Id" and "Components". A component is an object
// holding "Class" (a registered component class), "Name" (its component
// name) and its published properties under their own names:
//   - texts as JSON strings, converted to code page 1256 when read;
//   - integers, shortcuts and colours as numbers; Booleans as true / false;
//   - T_Logic values as the strings "0" / "1";
//   - enumerations by their member names ("atContinous", "CONTROL_IS_EDITED");
//   - a text pair as {"AText": ..., "LText": ...};
//   - collections as arrays of objects, nested components (menu items) as
//     arrays under their parent;
//   - a table info by its table name.
// The order of arrays is kept: it is the order of the components.
//
// One reader reads them all (`Read_Definition`), and every load error has
// one form: "<file>: <key path>: <what is wrong>", the key path written as
// Components[2].Items[0].Auto_Type. A load fails on a malformed file, a
// missing or ill-typed key, a key the reader does not know, an unknown
// component class or enumeration name, and a text without a code-page-1256
// form. Readers of component classes work on a `Def_Object`: each read
// names its key; what a reader did not read is an unknown key when the
// object is finished.
//
// Component classes are registered by name: the classes of this library on
// first use of the registry, those of higher libraries through their own
// explicit registration calls at start-up.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/enums.h"
#include "core/types.h"

namespace vdo {

class Def_Object;
class O_Component_Owner;
class O_Text;

// `Read_Definition` of a file that does not load.
inline constexpr int kDefinition_Load_Error = -1;

// ---------------------------------------------------------------------------
// Components and their owners

// A named component of a definition. Derived classes hold the published
// properties.
class O_Component {
 public:
  O_Component() = default;
  O_Component(const O_Component&) = delete;
  O_Component& operator=(const O_Component&) = delete;
  virtual ~O_Component() = default;

  const std::string& Name() const { return F_Name; }
  // Virtual so that a component can keep forms of its name beside it.
  virtual void SetName(const std::string& v) { F_Name = v; }
  // The registered class name ("O_Strings").
  virtual const char* Class_Name() const = 0;
  // Resolves the names the definition gave this component (handlers, other
  // components of its owner) once the owner's whole definition is read; a
  // name that resolves to nothing fails the read at `at` and its key.
  // Nothing by default.
  virtual void Bind_Names(O_Component_Owner& owner, Def_Object& top, const std::string& at) {
    (void)owner, (void)top, (void)at;
  }

 private:
  std::string F_Name;
};

// A container of components in definition order; owns them.
class O_Component_Owner {
 public:
  O_Component_Owner() = default;
  O_Component_Owner(const O_Component_Owner&) = delete;
  O_Component_Owner& operator=(const O_Component_Owner&) = delete;
  virtual ~O_Component_Owner() = default;

  int ComponentCount() const { return static_cast<int>(f_components.size()); }
  // The component at 0..ComponentCount-1.
  O_Component* Components(int index) const { return f_components.at(index).get(); }
  O_Component* Add_Component(std::unique_ptr<O_Component> component);
  // Takes the component out and hands it back; null when it is not held.
  std::unique_ptr<O_Component> Remove_Component(const O_Component* component);

 private:
  std::vector<std::unique_ptr<O_Component>> f_components;
};

// ---------------------------------------------------------------------------
// Reading

class Def_Object;

// Reads one component from its object ("Class" and "Name" already taken).
using T_Component_Reader = std::function<std::unique_ptr<O_Component>(Def_Object& object)>;

// Registers a component class; a later registration of a name replaces the
// earlier one.
void Register_Component_Class(const std::string& class_name, T_Component_Reader reader);
// True when the class is registered.
bool Component_Class_Exists(const std::string& class_name);

// One JSON object of a definition, with its key path. Every reader leaves
// its output as it is when the key is absent, and fails the load when the
// key holds the wrong kind of value.
class Def_Object {
 public:
  Def_Object(const nlohmann::json& node, std::string path, std::shared_ptr<const std::string> file);

  const std::string& path() const { return f_path; }
  bool has(std::string_view key) const;
  // The owner the component read from this object goes to; null outside
  // `Read_Components`.
  O_Component_Owner* owner() const { return f_owner; }
  void set_owner(O_Component_Owner* owner) { f_owner = owner; }

  void text(std::string_view key, std::string& out);
  void integer(std::string_view key, int& out);
  void boolean(std::string_view key, bool& out);
  void logic(std::string_view key, T_Logic& out);
  // {"AText": ..., "LText": ...}; either may be absent.
  void text_pair(std::string_view key, O_Text& out);
  // An array of texts.
  void text_list(std::string_view key, std::vector<std::string>& out);
  // An array of integers.
  void integer_list(std::string_view key, std::vector<int>& out);
  template <typename E>
  void enumeration(std::string_view key, E& out) {
    std::string name;
    if (!enum_name_at(key, name)) return;
    const int index = find_enum_name(enum_names<E>(), name);
    if (index < 0) fail(key, "unknown name \"" + name + "\"");
    out = static_cast<E>(index);
  }
  // The objects of an array; none when the key is absent.
  std::vector<Def_Object> objects(std::string_view key);
  // A nested object; check `has` first when it may be absent.
  Def_Object object(std::string_view key);
  // The key path of a key of this object.
  std::string key_path(std::string_view key) const;

  // Fails the load naming the key of this object ("" names the object).
  [[noreturn]] void fail(std::string_view key, const std::string& what) const;
  // Fails on the first key that no reader took.
  void finish() const;

 private:
  const nlohmann::json* take(std::string_view key);
  bool enum_name_at(std::string_view key, std::string& name);

  const nlohmann::json* f_node;
  std::string f_path;
  std::shared_ptr<const std::string> f_file;
  std::set<std::string, std::less<>> f_taken;
  O_Component_Owner* f_owner = nullptr;
};

// The components of the array under `key`, read by their registered
// classes and added to the owner in array order.
void Read_Components(Def_Object& parent, std::string_view key, O_Component_Owner& owner);

// Parses the text as the definition file `file` and hands its top-level
// object to `read`, then fails on any key `read` left. 0 when it loaded;
// kDefinition_Load_Error with the message in `error` otherwise (what `read`
// built before the error is the caller's to discard).
int Read_Definition(std::string_view file, std::string_view json_text, const std::function<void(Def_Object&)>& read,
                    std::string& error);

}  // namespace vdo

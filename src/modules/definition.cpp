// The definition reader: component owners, the component-class registry and
// the JSON reading with its one error form.
#include "modules/definition.h"

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/codec.h"
#include "core/value.h"

namespace vdo {

// Registers the component classes of this library (component_classes.cpp).
void Register_Own_Component_Classes();

namespace {

// Carries a load error from deep in a reader out to `Read_Definition`;
// never leaves this library.
class Def_Load_Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A static inside a function is built on its first call, so a registration made during another
// file's static initialisation still finds a constructed map.
std::map<std::string, T_Component_Reader, std::less<>>& class_map() {
  static std::map<std::string, T_Component_Reader, std::less<>> classes;
  return classes;
}

// The registry with this library's classes in it.
std::map<std::string, T_Component_Reader, std::less<>>& component_classes() {
  static bool own_registered = false;
  if (!own_registered) {
    // Set before the call because each registration comes back through this function. With the
    // flag still false, the first one would start the registration again without end.
    own_registered = true;
    Register_Own_Component_Classes();
  }
  return class_map();
}

// The words complete messages of the form "an integer is required, found a text". The default
// branch takes signed, unsigned and floating numbers alike.
const char* kind_of(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::string: return "a text";
    case nlohmann::json::value_t::boolean: return "a Boolean";
    default: return "a number";
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// O_Component_Owner

O_Component* O_Component_Owner::Add_Component(std::unique_ptr<O_Component> component) {
  // The owner keeps the component and the caller gets a plain pointer. It stays valid when the
  // vector grows, because only the owning pointers move.
  f_components.push_back(std::move(component));
  return f_components.back().get();
}

// Finds the component by address and hands its ownership to the caller. A pointer that is not in
// the list gives null and changes nothing.
std::unique_ptr<O_Component> O_Component_Owner::Remove_Component(const O_Component* component) {
  for (auto it = f_components.begin(); it != f_components.end(); ++it) {
    if (it->get() != component) continue;
    // Ownership is taken out first, as erasing the entry would otherwise destroy the component.
    // The loop must end here, because erasing invalidates the iterator.
    std::unique_ptr<O_Component> taken = std::move(*it);
    f_components.erase(it);
    return taken;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Registry

void Register_Component_Class(const std::string& class_name, T_Component_Reader reader) {
  // Going through `component_classes` puts the library's own classes in first, so a later
  // registration under the same name replaces the library's reader.
  component_classes()[class_name] = std::move(reader);
}

bool Component_Class_Exists(const std::string& class_name) {
  return component_classes().count(class_name) != 0;
}

// ---------------------------------------------------------------------------
// Def_Object

Def_Object::Def_Object(const nlohmann::json& node, std::string path, std::shared_ptr<const std::string> file)
    : f_node(&node), f_path(std::move(path)), f_file(std::move(file)) {
  // An empty key makes the message name the node itself: a number as the third entry of
  // "Components" is reported at "Components[2]". Only a pointer to the node is kept, so the tree
  // must outlive this object.
  if (!node.is_object()) fail("", std::string("an object is required, found ") + kind_of(node));
}

// Asking does not mark the key as taken. A key that is only tested here and never read still fails
// `finish` as unknown.
bool Def_Object::has(std::string_view key) const { return f_node->contains(key); }

// With the path "Components[2]" and the key "Name" the result is "Components[2].Name"; at the top
// level, where the path is empty, it is just "Name".
std::string Def_Object::key_path(std::string_view key) const {
  if (key.empty()) return f_path.empty() ? std::string("(top level)") : f_path;
  return f_path.empty() ? std::string(key) : f_path + "." + std::string(key);
}

// Never returns, so the readers use their value right after a failed check without a branch of
// their own.
void Def_Object::fail(std::string_view key, const std::string& what) const {
  throw Def_Load_Error(*f_file + ": " + key_path(key) + ": " + what);
}

// Null means that the key is absent, and most readers then keep the caller's default. An explicit
// JSON null is a value that was found, so it fails the reader's type check instead.
const nlohmann::json* Def_Object::take(std::string_view key) {
  const auto it = f_node->find(key);
  if (it == f_node->end()) return nullptr;
  f_taken.emplace(key);
  return &*it;
}

namespace {

// The cp1256 form of a UTF-8 text; false when a character has none (the
// round trip gives a different text).
bool to_cp1256(const std::string& utf8, std::string& out) {
  // The conversion itself reports no loss here, so converting back and comparing is what reveals a
  // character that has no form in the code page.
  out = Utf8_To_Cp1256(utf8);
  return Cp1256_To_Utf8(out) == utf8;
}

}  // namespace

void Def_Object::text(std::string_view key, std::string& out) {
  const nlohmann::json* value = take(key);
  if (value == nullptr) return;
  if (!value->is_string()) fail(key, std::string("a text is required, found ") + kind_of(*value));
  if (!to_cp1256(value->get_ref<const std::string&>(), out)) fail(key, "the text has no code page 1256 form");
}

void Def_Object::integer(std::string_view key, int& out) {
  const nlohmann::json* value = take(key);
  if (value == nullptr) return;
  // The test goes by how the number is written: 5 passes, while 5.0 is parsed as a floating number
  // and is refused.
  if (!value->is_number_integer()) fail(key, std::string("an integer is required, found ") + kind_of(*value));
  // Read into a wider type so that the range can be tested before narrowing: 2147483648 is refused
  // rather than wrapped to a negative number.
  const auto number = value->get<long long>();
  if (number < INT32_MIN || number > INT32_MAX) fail(key, "the integer is out of range");
  out = static_cast<int>(number);
}

void Def_Object::boolean(std::string_view key, bool& out) {
  const nlohmann::json* value = take(key);
  if (value == nullptr) return;
  if (!value->is_boolean()) fail(key, std::string("true or false is required, found ") + kind_of(*value));
  out = value->get<bool>();
}

void Def_Object::logic(std::string_view key, T_Logic& out) {
  const nlohmann::json* value = take(key);
  if (value == nullptr) return;
  // Only the texts count. A JSON true or the number 1 is refused too.
  if (!value->is_string() || (*value != "0" && *value != "1")) fail(key, "\"0\" or \"1\" is required");
  out = value->get_ref<const std::string&>()[0];
}

void Def_Object::text_pair(std::string_view key, O_Text& out) {
  // `object` fails on an absent key, so this test is what makes the pair optional.
  if (!has(key)) return;
  Def_Object pair = object(key);
  // Both halves start from their present values, so a pair that gives only "LText" leaves the
  // other half as it was.
  std::string atext = out.AText();
  std::string ltext = out.LText();
  pair.text("AText", atext);
  pair.text("LText", ltext);
  pair.finish();
  out.Assign(atext, ltext);
}

void Def_Object::text_list(std::string_view key, std::vector<std::string>& out) {
  const nlohmann::json* value = take(key);
  if (value == nullptr) return;
  if (!value->is_array()) fail(key, std::string("a list of texts is required, found ") + kind_of(*value));
  // Filled apart and moved over at the end, so a bad entry leaves the caller's list untouched. An
  // empty list in the file does empty it, while an absent key keeps it.
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < value->size(); ++i) {
    const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
    const nlohmann::json& item = (*value)[i];
    if (!item.is_string()) fail(where, std::string("a text is required, found ") + kind_of(item));
    std::string text;
    if (!to_cp1256(item.get_ref<const std::string&>(), text)) fail(where, "the text has no code page 1256 form");
    texts.push_back(std::move(text));
  }
  out = std::move(texts);
}

void Def_Object::integer_list(std::string_view key, std::vector<int>& out) {
  const nlohmann::json* value = take(key);
  if (value == nullptr) return;
  if (!value->is_array()) fail(key, std::string("a list of integers is required, found ") + kind_of(*value));
  std::vector<int> numbers;
  for (std::size_t i = 0; i < value->size(); ++i) {
    const nlohmann::json& item = (*value)[i];
    // The type test must come first: asking a text for a number throws the JSON library's own
    // exception, which `Read_Definition` does not turn into a load error.
    if (!item.is_number_integer() || item.get<long long>() < INT32_MIN || item.get<long long>() > INT32_MAX)
      fail(std::string(key) + "[" + std::to_string(i) + "]", "an integer is required");
    numbers.push_back(item.get<int>());
  }
  out = std::move(numbers);
}

// Gives only the name as written in the file, with no code page conversion; matching it to a
// member is left to the caller. False means that the key is absent.
bool Def_Object::enum_name_at(std::string_view key, std::string& name) {
  const nlohmann::json* value = take(key);
  if (value == nullptr) return false;
  if (!value->is_string()) fail(key, std::string("a member name is required, found ") + kind_of(*value));
  name = value->get<std::string>();
  return true;
}

std::vector<Def_Object> Def_Object::objects(std::string_view key) {
  // Marks only the list's key as taken. Each object returned keeps its own record of keys and
  // needs its own `finish`.
  std::vector<Def_Object> result;
  const nlohmann::json* value = take(key);
  if (value == nullptr) return result;
  if (!value->is_array()) fail(key, std::string("a list is required, found ") + kind_of(*value));
  result.reserve(value->size());
  for (std::size_t i = 0; i < value->size(); ++i)
    result.emplace_back((*value)[i], key_path(key) + "[" + std::to_string(i) + "]", f_file);
  return result;
}

Def_Object Def_Object::object(std::string_view key) {
  const nlohmann::json* value = take(key);
  if (value == nullptr) fail(key, "the key is required");
  return Def_Object(*value, key_path(key), f_file);
}

// Looks at this level only and must come after every read, because a key not yet taken counts as
// unknown.
void Def_Object::finish() const {
  for (auto it = f_node->begin(); it != f_node->end(); ++it)
    if (f_taken.count(it.key()) == 0) fail(it.key(), "unknown key");
}

// ---------------------------------------------------------------------------
// Components and files

void Read_Components(Def_Object& parent, std::string_view key, O_Component_Owner& owner) {
  for (Def_Object& object : parent.objects(key)) {
    std::string class_name;
    // Without this test a missing class would be reported as an unknown class with an empty name.
    if (!object.has("Class")) object.fail("Class", "the key is required");
    object.text("Class", class_name);
    const auto& classes = component_classes();
    const auto found = classes.find(class_name);
    if (found == classes.end()) object.fail("Class", "unknown class \"" + class_name + "\"");
    std::string name;
    object.text("Name", name);
    // Set before the reader runs, so that the reader can reach the owner. Of this list, the owner
    // then holds only the components that stand earlier in the file.
    object.set_owner(&owner);
    // The component joins the owner only after its reader and the key check succeed. A failure
    // drops it but leaves the earlier ones in the owner. "Name" is applied after the reader, so
    // steps inside it, such as a property's `Loaded`, run before that.
    std::unique_ptr<O_Component> component = found->second(object);
    object.finish();
    component->SetName(name);
    owner.Add_Component(std::move(component));
  }
}

namespace {

// The parsed tree of a definition text. A business object is made from its
// definition for every document it saves, and the text of a definition
// rarely changes: the tree of the last text read under each file name is
// kept and used again while the same text is read, so that only the first
// reading parses it. Null for a malformed text (never kept).
std::shared_ptr<const nlohmann::json> parsed_definition(std::string_view file, std::string_view json_text) {
  struct Parsed {
    std::string text;
    std::shared_ptr<const nlohmann::json> tree;
  };
  static std::mutex guard;
  static std::map<std::string, Parsed, std::less<>> kept;
  {
    // The lock covers the lookup but not the parsing. Two threads may therefore parse the same
    // text at once; the later one replaces the entry, and the earlier tree lives on while its
    // reader holds it.
    const std::lock_guard<std::mutex> lock(guard);
    if (const auto found = kept.find(file); found != kept.end() && found->second.text == json_text)
      return found->second.tree;
  }
  // The last argument turns exceptions off, so a malformed text comes back as a discarded value.
  auto tree = std::make_shared<const nlohmann::json>(nlohmann::json::parse(json_text, nullptr, false));
  if (tree->is_discarded()) return nullptr;
  const std::lock_guard<std::mutex> lock(guard);
  // One entry per file name: a changed text replaces the old one, so the store does not grow with
  // each edit.
  kept[std::string(file)] = Parsed{std::string(json_text), tree};
  return tree;
}

}  // namespace

int Read_Definition(std::string_view file, std::string_view json_text, const std::function<void(Def_Object&)>& read,
                    std::string& error) {
  const auto file_name = std::make_shared<const std::string>(file);
  // This shared pointer keeps the tree alive during the read, even if another thread replaces the
  // stored entry. Objects passed to `read` point into the tree and must not be kept after the
  // call.
  const std::shared_ptr<const nlohmann::json> tree = parsed_definition(file, json_text);
  if (!tree) {
    // Parsed again with exceptions only to word where the text breaks.
    try {
      [[maybe_unused]] const nlohmann::json again = nlohmann::json::parse(json_text);
      error = *file_name + ": (top level): malformed JSON";
    } catch (const nlohmann::json::parse_error& e) {
      error = *file_name + ": (top level): malformed JSON at byte " + std::to_string(e.byte);
    }
    return kDefinition_Load_Error;
  }
  const nlohmann::json& doc = *tree;
  try {
    Def_Object top(doc, "", file_name);
    read(top);
    top.finish();
  } catch (const Def_Load_Error& e) {
    // Only load errors become a status; other exceptions from `read` pass to the caller. Whatever
    // `read` had already stored stays as it is.
    error = e.what();
    return kDefinition_Load_Error;
  }
  return 0;
}

}  // namespace vdo

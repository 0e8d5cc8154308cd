// The screen-class registry and the creation of registered screens.
#include "forms/definitions/form_classes.h"

#include <map>
#include <utility>

#include "core/err_log.h"
#include "core/text.h"
#include "forms/base/abs_form.h"
#include "forms/definitions/screen_definition.h"

namespace vdo {

namespace {

// Maps class names to factories and kinds and builds screens from them. Registering, finding and
// removing trim and upper-case the name in the same way, so " to_x" and "TO_X" are one entry,
// while the spelling first registered is kept for Form_Class_Names. Create_Registered_Form looks
// up the entry, runs its factory, and sets the definition name and session before it calls Create.
struct form_class {
  std::string name;
  T_Form_Kind kind;
  T_Form_Factory factory;
};

std::map<std::string, form_class, std::less<>>& classes() {
  // Built on the first call, so registering works whatever the order in which static objects are
  // set up.
  static std::map<std::string, form_class, std::less<>> all;
  return all;
}

const form_class* find_class(const std::string& class_name) {
  const auto found = classes().find(Upper_Text(Trim_Text(class_name)));
  return found == classes().end() ? nullptr : &found->second;
}

}  // namespace

bool Register_Form_Class(const std::string& class_name, T_Form_Kind kind, T_Form_Factory factory) {
  return classes().emplace(Upper_Text(Trim_Text(class_name)), form_class{class_name, kind, std::move(factory)}).second;
}

bool Form_Class_Exists(const std::string& class_name) { return find_class(class_name) != nullptr; }

T_Form_Kind Form_Class_Kind(const std::string& class_name) {
  const form_class* found = find_class(class_name);
  return found != nullptr ? found->kind : fkOther;
}

std::vector<std::string> Form_Class_Names() {
  std::vector<std::string> names;
  for (const auto& [key, entry] : classes()) names.push_back(entry.name);
  return names;
}

void Unregister_Form_Class(const std::string& class_name) { classes().erase(Upper_Text(Trim_Text(class_name))); }

std::unique_ptr<U_Abs_form> Create_Registered_Form(const std::string& class_name, QWidget* owner,
                                                   const std::string& session_id) {
  const form_class* found = find_class(class_name);
  if (found == nullptr) return nullptr;
  std::unique_ptr<U_Abs_form> form = found->factory();
  // Set before Create, which builds the screen; a class without a definition is still made, from
  // its factory alone.
  if (Find_Screen_Definition(class_name) != nullptr) form->Set_Definition_Name(class_name);
  // Built in its session: `Create` keeps a session set before it, and what
  // the screen makes while it is built belongs to that session.
  form->form_data().session_id = session_id;
  form->Create(owner);
  form->Setsession_id(session_id);
  // Returning null frees the partly built screen, so its Load_Error has to be logged before that.
  if (form->Load_Status() != 0) {
    Write_Err_Log(session_id, "Screen " + class_name + " not made: " + form->Load_Error());
    return nullptr;
  }
  return form;
}

}  // namespace vdo

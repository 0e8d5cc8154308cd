// Registering a screen class with the kind its base gives. The menus ask the
// registry whether a class is a data-entry screen (to check the add, update
// and delete permissions first), so the kind must follow what the class is,
// not the letters of its id: some base-data screens are process screens and
// some processes are data-entry screens. Every screen library registers its
// classes through this.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/de_form.h"
#include "forms/screens/p_form.h"

namespace vdo {

template <class Screen>
constexpr T_Form_Kind Screen_Base_Kind() {
  if constexpr (std::is_base_of_v<O_DEForm, Screen>) return fkData_Entry;
  if constexpr (std::is_base_of_v<O_PForm, Screen>) return fkProcess;
  return fkOther;
}

// `Register_Form_Class` with the kind of Screen's base; false (nothing
// changes) when the name is there.
template <class Screen>
bool Register_Screen_Class(const std::string& class_name) {
  static_assert(std::is_base_of_v<U_Abs_form, Screen>, "a screen class");
  return Register_Form_Class(class_name, Screen_Base_Kind<Screen>(), [] { return std::make_unique<Screen>(); });
}

// A screen whose definition is compiled in: the definition (`file` names it
// in load errors) and the class, both under the class name.
template <class Screen>
void Register_Screen(const std::string& class_name, const std::string& file, std::string_view definition) {
  Register_Screen_Definition(class_name, file, definition);
  Register_Screen_Class<Screen>(class_name);
}

}  // namespace vdo

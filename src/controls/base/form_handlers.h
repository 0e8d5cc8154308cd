// The handlers a screen class offers to its controls' events, by name.
//
// A screen's definition names, for a control's event, a member function of
// the screen ("OnChange_Language": "Code_Changed"). Each screen class
// keeps a table of its handlers with its base class's table behind it; a
// name is looked up in the most derived class first, then up the bases,
// and must also be of the event's kind (its argument types) to be found.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace vdo {

class o_Abs_form;

class O_Form_Handlers {
 public:
  explicit O_Form_Handlers(const O_Form_Handlers* base = nullptr) : f_base(base) {}

  // A member function of the screen class F as the handler `name`.
  template <class F, typename... Args>
  void Add(const std::string& name, void (F::*method)(Args...)) {
    f_handlers[name] = std::function<void(o_Abs_form&, Args...)>(
        [method](o_Abs_form& form, Args... args) { (static_cast<F&>(form).*method)(args...); });
  }

  // The handler `name` of the kind (Args...) bound to the screen: this table
  // first, then its bases'; empty when none has it.
  template <typename... Args>
  std::function<void(Args...)> Find(o_Abs_form& form, std::string_view name) const {
    for (const O_Form_Handlers* table = this; table != nullptr; table = table->f_base) {
      const auto found = table->f_handlers.find(name);
      if (found == table->f_handlers.end()) continue;
      const auto* handler = std::any_cast<std::function<void(o_Abs_form&, Args...)>>(&found->second);
      if (handler == nullptr) continue;
      return [handler = *handler, &form](Args... args) { handler(form, args...); };
    }
    return {};
  }

 private:
  const O_Form_Handlers* f_base;
  std::map<std::string, std::any, std::less<>> f_handlers;
};

}  // namespace vdo

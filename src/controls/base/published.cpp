// Reading published properties and events of a control.
#include "controls/base/published.h"

#include "controls/base/control_base.h"
#include "controls/base/form_base.h"

namespace vdo {

// Recurses down the chain of base tables, so the root class's entries come first. The pointers aim
// into each table's own vector, so adding an entry to a table afterwards may leave them dangling.
std::vector<const O_Published::Entry*> O_Published::Entries() const {
  std::vector<const Entry*> all = f_base != nullptr ? f_base->Entries() : std::vector<const Entry*>{};
  for (const Entry& entry : f_entries) all.push_back(&entry);
  return all;
}

void Read_Published(O_abs_Control& control, Def_Object& object, o_Abs_form* screen) {
  // Clears the loading mark from its destructor, so a read that ends in a thrown load error does
  // not leave the control marked as loading; Loaded is then skipped.
  struct Loading {
    O_abs_Control& control;
    explicit Loading(O_abs_Control& c) : control(c) { control.Set_Loading(true); }
    ~Loading() { control.Set_Loading(false); }
  };
  {
    Loading loading(control);
    for (const O_Published::Entry* entry : control.Published().Entries()) {
      // A key absent from the definition leaves the control's present value untouched.
      if (!object.has(entry->name)) continue;
      if (entry->apply) {
        entry->apply(control, object, entry->name);
        continue;
      }
      std::string handler;
      object.text(entry->name, handler);
      if (handler.empty()) continue;
      // fail throws, so the dereference of screen below is reached only with a screen.
      if (screen == nullptr) object.fail(entry->name, "no screen offers the handler \"" + handler + "\"");
      if (!entry->bind(control, screen->Form_Handlers(), *screen, handler))
        object.fail(entry->name, "unknown handler \"" + handler + "\"");
    }
    object.finish();
  }
  control.Loaded();
}

int Load_Control_Definition(O_abs_Control& control, std::string_view file, std::string_view json_text,
                            o_Abs_form* screen, std::string& error) {
  return Read_Definition(
      file, json_text, [&](Def_Object& object) { Read_Published(control, object, screen); }, error);
}

}  // namespace vdo

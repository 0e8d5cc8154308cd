// Reading screen definitions into screens: the control-class and
// definition registries, the reading steps of the header, the automatic
// rows and columns of controls without positions.
#include "forms/definitions/screen_definition.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "controls/base/custom_control.h"
#include "controls/base/published.h"
#include "controls/edits/check_box.h"
#include "controls/edits/code_edit.h"
#include "controls/edits/combo_box.h"
#include "controls/edits/date_edit.h"
#include "controls/edits/image.h"
#include "controls/edits/list_box.h"
#include "controls/edits/memo.h"
#include "controls/edits/number_edit.h"
#include "controls/edits/radio_group.h"
#include "controls/panels/panels.h"
#include "core/text.h"
#include "forms/base/form_prop.h"
#include "forms/base/screen_parts.h"
#include "modules/definition.h"

namespace vdo {

namespace {

// Turns JSON definition text into controls on a screen. Load_Screen_Definition makes a
// Screen_Reader, whose Read goes through the text, parent definition first, making controls,
// applying properties and setting handler names aside; Finish then runs Loaded and binds the
// handlers. One reader serves the whole inheritance chain, which is how a derived definition finds
// the components of its parent. Two registries feed it, one of control factories and one of
// definitions. Apply_Published_Values uses the same published entries on a control that already
// exists.
std::map<std::string, T_Control_Factory, std::less<>>& control_classes() {
  static std::map<std::string, T_Control_Factory, std::less<>> classes;
  return classes;
}

std::map<std::string, O_Screen_Definition, std::less<>>& definitions() {
  static std::map<std::string, O_Screen_Definition, std::less<>> all;
  return all;
}

// Margin of a container and the gap between automatic rows and columns.
constexpr int kMargin = 8;
constexpr int kGap = 5;
// Deeper inheritance than this is taken for a cycle.
constexpr int kMax_Inherits = 16;

// Where the next control without a position goes in one container.
struct next_place {
  int left = kMargin;
  int top = kMargin;
  // The widest control placed so far in the current column; the next column starts this far to the
  // right, plus the gap.
  int column_width = 0;
};

// A handler name read from a definition, bound once everything is loaded.
struct binding {
  O_abs_Control* control;
  // Finish compares entries by address to recognise the same event, so the published entries must
  // stay where they are until then.
  const O_Published::Entry* entry;
  std::string handler;
  std::string where;  // "<file>: <key path>"
};

// Made for a single load: Read is called once from outside with depth 0 and calls itself for
// parents, then Finish runs if Read gave 0. The controls in its lists are not owned by it.
class Screen_Reader {
 public:
  explicit Screen_Reader(O_Screen_Parts& form) : f_form(form) {}

  // One definition (its parent first). Fails through the Def_Object.
  int Read(const std::string& file, std::string_view text, int depth, std::string& error) {
    return Read_Definition(
        file, text,
        [&](Def_Object& top) {
          std::string cls;
          top.text("Class", cls);
          if (Trim_Text(cls).empty()) top.fail("Class", "a screen class is required");
          if (top.has("inherits")) Read_Parent(top, depth);
          // Set after the parent is read, because the nested Read leaves the parent's file name
          // here and handler errors from this definition must name its own file.
          f_file = file;
          // Starting from the present size lets a definition that gives just "Width" keep the
          // height its parent set. The resize comes before the components, as Place measures
          // columns against the container's height.
          int width = f_form.width();
          int height = f_form.height();
          top.integer("Width", width);
          top.integer("Height", height);
          f_form.resize(width, height);
          if (top.has("Form_Prop")) {
            Def_Object prop = top.object("Form_Prop");
            Read_Form_Prop(prop);
          }
          for (Def_Object& component : top.objects("Components")) Read_Component(component);
        },
        error);
  }

  // Steps 4 and 5 once the whole chain is read.
  int Finish(std::string& error) {
    for (O_abs_Control* control : f_made) control->Loaded();
    // A derived definition's handler for the same event replaces the parent's.
    std::vector<binding> last;
    // A later binding overwrites the earlier one in its slot. If the parent gives "A" for an event
    // and the derived definition gives "", the slot ends up empty and is skipped below, so an
    // empty name switches the parent's handler off.
    for (const binding& b : f_bindings) {
      auto same = std::find_if(last.begin(), last.end(),
                               [&](const binding& x) { return x.control == b.control && x.entry == b.entry; });
      if (same != last.end()) *same = b;
      else last.push_back(b);
    }
    for (const binding& b : last) {
      if (b.handler.empty()) continue;
      // The first handler that cannot be bound ends the load; those bound before it stay bound.
      if (!b.entry->bind(*b.control, f_form.Form_Handlers(), f_form, b.handler)) {
        error = b.where + ": no handler \"" + b.handler + "\" of this event's kind on the screen";
        return kDefinition_Load_Error;
      }
    }
    return 0;
  }

 private:
  void Read_Parent(Def_Object& top, int depth) {
    std::string parent;
    top.text("inherits", parent);
    const O_Screen_Definition* def = Find_Screen_Definition(parent);
    // The code relies on fail not returning: def is dereferenced a few lines below.
    if (def == nullptr) top.fail("inherits", "unknown screen class \"" + parent + "\"");
    // The outermost definition has depth 0, so 16 ancestors are read and a 17th is refused.
    // Without the limit a class that inherits itself would recurse without end. Parents are read
    // before components, so a cycle is found before a control is made.
    if (depth >= kMax_Inherits) top.fail("inherits", "the classes inherit from each other in a cycle");
    std::string error;
    // The parent's message already carries its own file and key path and becomes the last part of
    // this one.
    if (Read(def->file, def->text, depth + 1, error) != 0) top.fail("inherits", error);
  }

  void Read_Form_Prop(Def_Object& object) {
    std::string cls;
    object.text("Class", cls);
    O_PREFrmProp* prop = f_form.Form_Prop();
    // Already there when a parent definition made it or the screen had one before loading; its
    // properties are then overridden in place, and a given class must match exactly, case
    // included.
    if (prop != nullptr) {
      if (!cls.empty() && cls != prop->Class_Name())
        object.fail("Class", "the parent's form-property component is of class " + std::string(prop->Class_Name()));
    } else {
      std::unique_ptr<O_PREFrmProp> made = Create_Form_Prop(cls);
      if (!made) object.fail("Class", "unknown form-property class \"" + cls + "\"");
      // From here on the reader holds a plain pointer and does not delete it; the component is
      // handed to the screen on the next line.
      prop = made.release();
      prop->Set_Parent(&f_form);
      f_made.push_back(prop);
    }
    std::string name;
    object.text("Name", name);
    if (!name.empty()) prop->SetName(name);
    Apply_Properties(*prop, object);
    object.finish();
  }

  void Read_Component(Def_Object& object) {
    std::string name;
    std::string cls;
    std::string parent_name;
    object.text("Name", name);
    object.text("Class", cls);
    object.text("Parent_Name", parent_name);
    if (Trim_Text(name).empty()) object.fail("Name", "a component name is required");
    // Looks through the whole chain and the present file, so a name repeated within one file also
    // overrides the first component instead of making a second.
    O_abs_Control* control = Made(name);
    const bool is_new = control == nullptr;
    if (!is_new) {
      if (!cls.empty() && cls != f_classes[control])
        object.fail("Class", "the parent's component \"" + name + "\" is of class " + f_classes[control]);
    } else {
      if (cls.empty()) object.fail("Class", "a control class is required");
      if (control_classes().count(cls) == 0) object.fail("Class", "unknown control class \"" + cls + "\"");
      QWidget* parent = &f_form;
      // "FORM", in upper or lower case, stands for the screen itself. Another parent must already
      // be in f_made, so containers have to come before their contents in the file.
      if (!parent_name.empty() && Upper_Text(parent_name) != "FORM") {
        parent = Made(parent_name);
        if (parent == nullptr)
          object.fail("Parent_Name", "no component \"" + parent_name + "\" is made before this one");
      }
      control = Create_Control_Of_Class(cls, parent);
      control->SetName(name);
      f_made.push_back(control);
      f_classes[control] = cls;
      // Data controls alone use up a number: two of them with another kind of control between get
      // 0 and 1. The counter runs on through the chain, so a derived definition's new controls
      // follow the parent's.
      if (auto* data_control = dynamic_cast<O_CustomControl*>(control))
        f_form.Register_Control(data_control, f_next_tab_order++);
    }
    Apply_Properties(*control, object);
    // Comes after the properties, since Place needs the final width and height. An overridden
    // component keeps its position, and giving either "Left" or "Top" is enough to be left out of
    // the automatic rows.
    if (is_new && !object.has("Left") && !object.has("Top")) Place(*control);
    object.finish();
  }

  void Apply_Properties(O_abs_Control& control, Def_Object& object) {
    // The destructor ends the loading mark however the function is left. It sets false and does
    // not restore an earlier value, so marks on the same control must not be nested.
    struct loading {
      O_abs_Control& c;
      explicit loading(O_abs_Control& control) : c(control) { c.Set_Loading(true); }
      ~loading() { c.Set_Loading(false); }
    } mark(control);
    for (const O_Published::Entry* entry : control.Published().Entries()) {
      if (!object.has(entry->name)) continue;
      // An entry with an apply function is a property and takes effect now; one without is an
      // event, whose handler name waits for Finish.
      if (entry->apply) {
        entry->apply(control, object, entry->name);
        continue;
      }
      std::string handler;
      object.text(entry->name, handler);
      // The place in the file is put into words now, because f_file and the object have moved on
      // by the time Finish reports an error.
      f_bindings.push_back({&control, entry, handler, f_file + ": " + object.key_path(entry->name)});
    }
  }

  // The next row of the control's container, or a new column when full.
  void Place(O_abs_Control& control) {
    QWidget* container = control.parentWidget();
    // Starts at the margins for a container not met before and is kept for the whole chain, so
    // controls of a derived definition go on below the parent's. Controls with their own position
    // do not move it.
    next_place& at = f_places[container];
    const int height = control.height();
    // In a container 100 high, controls 60 wide and 40 high go to (8, 8) and (8, 53); the third
    // would reach 98 + 40 = 138, so it starts a column at left 8 + 60 + 5 = 73. The first test
    // keeps a control taller than the container at the top of its column, where it would otherwise
    // leave an empty column behind.
    if (at.top > kMargin && at.top + height > container->height()) {
      at.left += at.column_width + kGap;
      at.top = kMargin;
      at.column_width = 0;
    }
    control.move(at.left, at.top);
    at.top += height + kGap;
    at.column_width = std::max(at.column_width, control.width());
  }

  O_abs_Control* Made(const std::string& name) const {
    // Only the wanted name is folded, so a match depends on Ctrl_Name giving the name in upper
    // case.
    const std::string wanted = Upper_Text(Trim_Text(name));
    for (O_abs_Control* control : f_made)
      if (control->Ctrl_Name() == wanted) return control;
    return nullptr;
  }

  O_Screen_Parts& f_form;
  std::string f_file;
  std::vector<O_abs_Control*> f_made;
  // The class name as the definition wrote it, kept to test a "Class" given again by an override.
  std::map<const O_abs_Control*, std::string> f_classes;
  std::vector<binding> f_bindings;
  std::map<QWidget*, next_place> f_places;
  int f_next_tab_order = 0;
};

}  // namespace

void Register_Control_Class(const std::string& class_name, T_Control_Factory factory) {
  // The name is stored as written, so control classes are matched with regard to case, unlike
  // screen definitions.
  control_classes()[class_name] = std::move(factory);
}

O_abs_Control* Create_Control_Of_Class(const std::string& class_name, QWidget* parent) {
  Register_Forms_Control_Classes();
  const auto factory = control_classes().find(class_name);
  return factory == control_classes().end() ? nullptr : factory->second(parent);
}

int Apply_Published_Values(O_abs_Control& control, const std::string& where, const nlohmann::json& values,
                           std::string& error) {
  const std::vector<const O_Published::Entry*> entries = control.Published().Entries();
  // Copies over just the property keys, so that event names and keys unknown to the class never
  // reach the reader and cannot fail it.
  nlohmann::json published = nlohmann::json::object();
  for (const O_Published::Entry* entry : entries)
    if (entry->apply && values.contains(entry->name)) published[entry->name] = values.at(entry->name);
  return Read_Definition(
      where, published.dump(),
      [&](Def_Object& object) {
        struct loading {
          O_abs_Control& c;
          explicit loading(O_abs_Control& control) : c(control) { c.Set_Loading(true); }
          ~loading() { c.Set_Loading(false); }
        } mark(control);
        for (const O_Published::Entry* entry : entries)
          if (entry->apply && object.has(entry->name)) entry->apply(control, object, entry->name);
      },
      error);
}

bool Control_Class_Exists(const std::string& class_name) {
  Register_Forms_Control_Classes();
  return control_classes().count(class_name) != 0;
}

void Register_Forms_Control_Classes() {
  // The initialiser runs once, on the first call. Registering replaces, so a substitute for one of
  // these names lasts only if it is registered after this has run. The lambda must not call
  // Create_Control_Of_Class or Control_Class_Exists, which would enter this same initialiser
  // again.
  static const bool registered = [] {
    Register_Control_Class("O_PreControl", [](QWidget* parent) { return new O_PreControl(parent); });
    Register_Control_Class("O_CustomControl", [](QWidget* parent) { return new O_CustomControl(parent); });
    Register_Control_Class("O_EDIT", [](QWidget* parent) { return new O_EDIT(parent); });
    Register_Control_Class("o_id_edit", [](QWidget* parent) { return new o_id_edit(parent); });
    Register_Control_Class("O_Text_EDIT", [](QWidget* parent) { return new O_Text_EDIT(parent); });
    Register_Control_Class("O_MEMO", [](QWidget* parent) { return new O_MEMO(parent); });
    Register_Control_Class("O_CHECKBOX", [](QWidget* parent) { return new O_CHECKBOX(parent); });
    Register_Control_Class("O_ComboBox", [](QWidget* parent) { return new O_ComboBox(parent); });
    Register_Control_Class("O_Num_EDIT", [](QWidget* parent) { return new O_Num_EDIT(parent); });
    Register_Control_Class("O_Date_EDIT", [](QWidget* parent) { return new O_Date_EDIT(parent); });
    Register_Control_Class("O_ListBox", [](QWidget* parent) { return new O_ListBox(parent); });
    Register_Control_Class("o_radiogroupbox", [](QWidget* parent) { return new o_radiogroupbox(parent); });
    Register_Control_Class("O_Image", [](QWidget* parent) { return new O_Image(parent); });
    Register_Control_Class("O_Panel", [](QWidget* parent) { return new O_Panel(parent); });
    Register_Control_Class("O_caption_Panel", [](QWidget* parent) { return new O_caption_Panel(parent); });
    return true;
  }();
  (void)registered;
}

void Register_Screen_Definition(const std::string& class_name, const std::string& file, std::string_view text) {
  // The text is held as a view and not copied, so the characters must outlive the registry entry.
  definitions()[Upper_Text(class_name)] = O_Screen_Definition{class_name, file, text};
}

const O_Screen_Definition* Find_Screen_Definition(const std::string& class_name) {
  const auto found = definitions().find(Upper_Text(Trim_Text(class_name)));
  // The pointer stays good while other classes are registered, as map entries do not move;
  // registering the same class again changes what it points to.
  return found == definitions().end() ? nullptr : &found->second;
}

std::vector<const O_Screen_Definition*> Screen_Definitions() {
  std::vector<const O_Screen_Definition*> all;
  for (const auto& [key, def] : definitions()) all.push_back(&def);
  return all;
}

int Load_Screen_Definition(O_Screen_Parts& form, const std::string& file, std::string_view json_text,
                           std::string& error) {
  Register_Forms_Control_Classes();
  Screen_Reader reader(form);
  // Finish is skipped after a failed read, so Loaded does not run and no handler is bound on a
  // partly read screen.
  if (int rc = reader.Read(file, json_text, 0, error); rc != 0) return rc;
  return reader.Finish(error);
}

int Load_Registered_Definition(O_Screen_Parts& form, const std::string& class_name, std::string& error) {
  const O_Screen_Definition* def = Find_Screen_Definition(class_name);
  if (def == nullptr) {
    error = class_name + ": no screen definition of this class is registered";
    return kDefinition_Load_Error;
  }
  return Load_Screen_Definition(form, def->file, def->text, error);
}

}  // namespace vdo

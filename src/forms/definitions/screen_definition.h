// Screen definitions: how a screen's definition file (the definition form
// of modules/definition.h, read by its one reader) becomes the screen's
// form-property component and controls.
//
// A definition's top level:
//   "Class"       the screen class, "T" + screen id;
//   "inherits"    optional: the class whose definition is applied first;
//   "Width", "Height"  optional: the screen's size;
//   "Form_Prop"   optional: the form-property component ("Class" one of
//                 the seven form-property classes, "Name", its properties);
//   "Components"  the controls in tab order: "Class" (a registered control
//                 class), "Name", "Parent_Name" (a component before it; the
//                 screen when absent or "FORM"), the properties and handler
//                 names of the class's published tables, and optionally
//                 "Left", "Top", "Width", "Height".
// A derived definition's component of a name the parent already made
// overrides that component's properties (a "Class" given must be the same);
// other components are added after the parent's. Its Form_Prop overrides
// the parent's.
//
// Reading, in order:
//   1. components are made in file order (parent definition first), each
//      placed on its parent and given its name; that order is the tab
//      order of the screen's data controls;
//   2. each one's properties are applied in the order of its class's
//      published table, whatever the order of the keys in the file;
//   3. a control without "Left" and "Top" takes the next row of its
//      container: it goes below the last one placed there (top + height +
//      5) or, when it would pass the container's bottom, to the top of a
//      new column beside the widest of the column; positions stay absolute
//      and mirror by the controls' rule;
//   4. `Loaded` runs for each component once all exist;
//   5. handlers are bound last, each looked up in the screen's handler
//      table, most derived class first, and of the event's kind.
// An unknown class, key, property value or handler, a handler of another
// kind, a parent that is not made before the component, or a text without
// a code-page-1256 form fails the load: kDefinition_Load_Error and
// "<file>: <key path>: <what is wrong>"; what was made stays with the
// screen, which the caller frees.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class QWidget;

namespace vdo {

class O_abs_Control;
class O_Screen_Parts;

// ---- Control classes a definition may name
using T_Control_Factory = std::function<O_abs_Control*(QWidget* parent)>;
// Registers a control class by name (a later registration replaces).
void Register_Control_Class(const std::string& class_name, T_Control_Factory factory);
bool Control_Class_Exists(const std::string& class_name);
// A new control of the registered class, placed on the parent; null for an
// unknown class. Definitions and layout files make their controls here.
O_abs_Control* Create_Control_Of_Class(const std::string& class_name, QWidget* parent);
// Property values given to a control the way a definition gives them: the
// keys of `values` (a JSON object in the definition form) that the control's
// class publishes as properties, in the order of its published table; other
// keys are left out. The control is marked loading meanwhile. 0, or
// kDefinition_Load_Error with "<where>: <key>: <what>" in `error` (an
// ill-typed value).
int Apply_Published_Values(O_abs_Control& control, const std::string& where, const nlohmann::json& values,
                           std::string& error);
// Registers the control classes of the controls library ("O_PreControl",
// "O_CustomControl", the edits, memo, check box, list box, radio group,
// image and panels). Called at start-up, and by the loader on first use.
void Register_Forms_Control_Classes();

// ---- The program's screen definitions, by class name (case ignored)
struct O_Screen_Definition {
  std::string class_name;
  std::string file;
  std::string_view text;  // UTF-8 JSON, compiled in
};
// Registers (or replaces) the definition of the class.
void Register_Screen_Definition(const std::string& class_name, const std::string& file, std::string_view text);
// The definition of the class; null.
const O_Screen_Definition* Find_Screen_Definition(const std::string& class_name);
// Every registered definition, in class-name order.
std::vector<const O_Screen_Definition*> Screen_Definitions();

// Reads the definition text into the screen as the header says: 0, or
// kDefinition_Load_Error with the message in `error`.
int Load_Screen_Definition(O_Screen_Parts& form, const std::string& file, std::string_view json_text,
                           std::string& error);
// The registered definition of the class into the screen; an unknown
// class fails the same way, naming it.
int Load_Registered_Definition(O_Screen_Parts& form, const std::string& class_name, std::string& error);

}  // namespace vdo

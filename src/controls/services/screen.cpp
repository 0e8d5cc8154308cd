// Finding the screen of a control up its parent widgets.
#include "controls/services/screen.h"

#include <QApplication>
#include <QWidget>

#include "controls/base/form_base.h"
#include "controls/services/entry_checks.h"
#include "core/globals.h"
#include "session/message_boxes.h"

namespace vdo {

namespace {

// Finds what holds a control by climbing the QObject parent chain, starting with the object
// itself, so the nearest match wins when screens are nested. The lookups differ in the type they
// ask for; the background picture is then read from the screen found.
template <typename T>
T* first_up(QObject* object) {
  // The cast goes sideways from QObject to interfaces such as O_Screen_Services, which do not
  // derive from it.
  for (; object != nullptr; object = object->parent())
    if (auto* hit = dynamic_cast<T*>(object)) return hit;
  return nullptr;
}

}  // namespace

T_Logic O_Screen_Services::Execute_Error(int number) { return Show_Error_No(Main_Data().Current_Language, number); }

QWidget* Get_Parent_Form(QObject* control) {
  if (QWidget* window = Find_Owner_Form(control)) return window;
  return QApplication::activeWindow();
}

O_Screen_Services* Get_Parent_preForm(QObject* control) { return first_up<O_Screen_Services>(control); }

const QImage* Get_Form_Background_Bitmap(QObject* control) {
  O_Screen_Services* screen = Get_Parent_preForm(control);
  return screen != nullptr ? screen->Background_Bitmap() : nullptr;
}

o_Abs_form* Get_Owner_Abs_Form(QObject* control) { return first_up<o_Abs_form>(control); }

O_Entry_Services* Get_Parent_O_Form(QObject* control) { return first_up<O_Entry_Services>(control); }

}  // namespace vdo

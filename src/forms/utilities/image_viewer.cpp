// The image viewer screen.
#include "forms/utilities/image_viewer.h"

#include <QResizeEvent>

#include "controls/edits/image.h"

namespace vdo {

// Closes the picture screen on a click on its image control and keeps that control stretched over
// the whole screen at each resize.
const O_Form_Handlers& To_Show_image::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("Image_ctrlclick", &To_Show_image::Image_ctrlclick);
    return t;
  }();
  return table;
}

O_Image* To_Show_image::Image_ctrl() { return dynamic_cast<O_Image*>(Get_Control("Image_ctrl")); }

void To_Show_image::Image_ctrlclick(O_PreControl*) {
  Set_Modal_Result(0);
  hide();
}

void To_Show_image::resizeEvent(QResizeEvent* event) {
  O_Form::resizeEvent(event);
  // Without a control of that name and type, only the base class's resize handling takes effect.
  if (O_Image* image = Image_ctrl()) image->setGeometry(rect());
}

}  // namespace vdo

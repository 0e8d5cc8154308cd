// The image viewer screen (`To_Show_image`, screen "TO_SHOW_IMAGE"): one
// image control over the whole screen showing a picture; a click on the
// picture closes it. `Show_Image` (forms/utilities/drill_down.h) runs it.
#pragma once

#include "forms/engine/data_form.h"

namespace vdo {

class O_Image;

class To_Show_image : public O_Form {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  O_Image* Image_ctrl();
  // Closes the viewer.
  void Image_ctrlclick(O_PreControl* Sender);

 protected:
  // The picture follows the screen's size.
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace vdo

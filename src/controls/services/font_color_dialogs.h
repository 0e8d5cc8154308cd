// Choosing a font or a colour: a small service that screens ask, so that
// tests can script the answer. The default shows Qt's font and colour
// dialogs. Fonts travel as font texts (controls/paint/fonts.h), colours
// as stored colour numbers (red in the lowest byte).
#pragma once

#include <string>

#include "core/enums.h"

class QWidget;

namespace vdo {

class O_Font_Color_Dialogs {
 public:
  O_Font_Color_Dialogs() = default;
  O_Font_Color_Dialogs(const O_Font_Color_Dialogs&) = delete;
  O_Font_Color_Dialogs& operator=(const O_Font_Color_Dialogs&) = delete;
  virtual ~O_Font_Color_Dialogs() = default;

  // The dialog opens on the font text; on OK the chosen font (its colour
  // kept) is written back and the answer is true; false when cancelled.
  virtual bool Choose_Font(QWidget* parent, T_Language language, std::string& font_text);
  // The dialog opens on the colour; on OK the chosen colour is written back
  // and the answer is true; false when cancelled.
  virtual bool Choose_Color(QWidget* parent, T_Language language, T_Color& color);
};

// The service in use (the default until one is registered).
O_Font_Color_Dialogs& Font_Color_Dialogs();
// Registers a service (null puts the default back); the previous one is
// handed back.
O_Font_Color_Dialogs* Register_Font_Color_Dialogs(O_Font_Color_Dialogs* dialogs);

}  // namespace vdo

// The speed bar: a one-line bar of small buttons, one per menu item, that
// scrolls sideways with a scroll button at each end. The main window shows
// it under its menu.
//
// `T_SpeedBar` is the strip that holds and places the buttons; `O_SpeedBar`
// is the framework control around it with the two scroll buttons.
//
// Geometry (pixels): a button is 25 wide on a pitch of 26; a partly shown
// button counts as fitting when more than 24 of its pixels remain, so a
// strip w wide holds fit = w div 26, plus 1 when w mod 26 > 24. The strip
// sits 15 inside the bar on each side, 3 from its top, 17 high; the scroll
// buttons are 12 x 17 at top 3, 2 from the bar's ends. The bar itself is
// 21 high at top 3, left 250 left to right and 2 right to left, as wide as
// the screen less 252, whatever bounds it is given.
//
// Placing: `Scrolled` buttons are scrolled out at the start of the reading
// direction. Left to right the first button's left is -Scrolled x 26 and
// each next one is 26 further right; right to left the first button's left
// is Scrolled x 26 + strip width - 25 and each next one is 26 further left.
//
// Scroll buttons: left to right the left button scrolls back and the right
// one forward; right to left the reverse. A button is enabled only while
// its way can still scroll (forward: `Scrolled` < `MaxScroll`; back:
// `Scrolled` > 0).
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "controls/base/pre_control.h"
#include "core/lines.h"

namespace vdo {

class O_CustomSpeedBtn;
class O_Menu_Item;

class T_SpeedBar : public QWidget {
 public:
  static constexpr int kButton_Width = 25;
  static constexpr int kButton_Pitch = 26;

  // No buttons, nothing scrolled, in the language given.
  T_SpeedBar(QWidget* owner, T_Language language);
  // Frees the buttons from the last to the first.
  ~T_SpeedBar() override;

  // A button for the menu item: caption "..", the glyph of the program's
  // bitmap named by the item's id when there is one, a click that clicks
  // the item, the item's caption of the strip's language as its hint (the
  // other one kept for a language switch). The buttons are placed again.
  O_CustomSpeedBtn* AddBtn(O_Menu_Item* item);
  int Count() const { return static_cast<int>(F_Btns.size()); }
  O_CustomSpeedBtn* Button(int index) const { return F_Btns.at(static_cast<std::size_t>(index)); }
  // The hint of each button in the language not shown.
  const TStringList& DualStr() const { return F_DualStr; }

  T_Language Language() const { return F_Lang; }
  // Nothing when unchanged; else each button's hint and kept hint change
  // places and the buttons are placed again.
  void SetLanguage(T_Language language);

  int Scrolled() const { return F_Scrolled; }
  // The number of buttons the strip's width holds (header comment).
  int Fit() const;
  // The button count less the buttons that fit, never below 0.
  int MaxScroll() const;
  // One more button scrolled out while some are still hidden at the end.
  void IncScrolled();
  // One button back while any is scrolled out.
  void DecScrolled();

  // Inside an `O_SpeedBar` the bounds come from the bar (header comment);
  // elsewhere as given. The buttons are placed again.
  void SetBounds(int left, int top, int width, int height);
  void Place_Buttons();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::vector<O_CustomSpeedBtn*> F_Btns;
  TStringList F_DualStr;
  TStringList f_hints;
  int F_Scrolled = 0;
  T_Language F_Lang;
};

class O_SpeedBar : public O_PreControl {
 public:
  // Colour 9795356, the two scroll buttons (disabled), the strip in the
  // bar's language, the fixed bounds.
  explicit O_SpeedBar(QWidget* parent = nullptr);
  ~O_SpeedBar() override;

  T_SpeedBar* Strip() const { return F_SPDBAR; }
  O_CustomSpeedBtn* Left_Button() const { return F_LBtn; }
  O_CustomSpeedBtn* Right_Button() const { return F_RBtn; }

  // The strip's button for the item, then the scroll buttons' states.
  O_CustomSpeedBtn* AddBtn(O_Menu_Item* item);
  // The fixed bounds (the arguments are not used); with a parent the
  // scroll buttons go to the ends and the strip follows a new width; the
  // scroll buttons' states.
  void SetBounds(int left, int top, int width, int height);
  // The inherited switch; the strip takes the language; when it changed,
  // the scroll hints of the language and the scroll buttons' states; the
  // fixed bounds again.
  void SetLanguage(T_Language language) override;
  // Enables each scroll button by whether its way can still scroll.
  void Update_Scroll_Buttons();
  // A raised one-pixel frame, a sunken one inside it, the rest filled with
  // the bar's colour.
  void Paint(QPainter& canvas);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Scroll_Left();
  void Scroll_Right();
  void Set_Scroll_Hints();

  O_CustomSpeedBtn* F_LBtn;
  O_CustomSpeedBtn* F_RBtn;
  T_SpeedBar* F_SPDBAR;
};

}  // namespace vdo

// The bilingual page control: `O_PageControl` on QTabWidget (it stands
// outside the control chain) and `O_Page_Form`, the class screens place.
//
// Texts. Each page has a caption in both languages and a hint in both
// languages. `Captions_A` holds the first-language captions and
// `Captions_L` the second-language ones, one line per page; the tab shows
// the line of the current language. The page's own hint (the tab's tool
// tip) is always the hint of the shown language and `DualHints` holds the
// other language's; a language switch exchanges them.
//
// Keeping the lists in step with the tabs (`Sync_From_Tabs`): when a tab is
// inserted or removed or a tab's text is set (`Set_Tab_Caption`), the
// caption lists are padded with "عنوان عربي" + n (first language) and
// "TabSheet" + n (second language), or trimmed from their end, to one line
// per page, the tabs' texts are copied into the current language's list,
// and the hint list is completed (below). Removing every page leaves the
// lists as they were. A caption list that is written (`SetCaptions_A`,
// `Set_Captions`...) is padded or trimmed the same way and, when it is the
// current language's, gives every tab its text. Hint list completion pads
// with "Hint" + n while the first language is shown (the list then holds
// second-language hints), else "عون عربي" + n, and trims extra lines. Three
// flags stop these steps from re-entering one another.
//
// Language switch (`SetLanguage`): for the current language only the Qt
// layout direction is set again (a control made in a right-to-left
// language starts right to left); else
// the control is mirrored once inside its parent (not while loading), the
// tab order follows the language's Qt layout direction (the first tab at
// the right edge for right to left), each page takes its caption from the
// new language's list and exchanges its hint with the hint list.
//
// Changing page. A change the user asks for (a click or wheel on the tabs,
// Page Up/Page Down, the arrows) asks `CanChange` first: the focused
// control of the window, or the data control around it, is validated and a
// refusal ("0") keeps the page; a grid that is validated leaves its edit
// state through the hook its library installs (`Set_Page_Leave_Edit_Hook`).
// Page Up/Page Down with no shift state move to the previous/next page with
// a visible tab, wrapping round; Left/Right with no shift state do the same
// for the tab-bar order. Programmatic `setCurrentIndex` is not guarded.
//
// Background: the picture of the screen holding the control, else the
// shared form background, is put behind every page as a child widget with
// `Tag` 2345 (the property "Tag"), made once per page, stretched over the
// page and kept at the back. Applied on a page change, on `Loaded` and in
// `after_activate_form`; nothing without a picture.
//
// Controls live on the user-interface thread only.
#pragma once

#include <QTabWidget>
#include <functional>
#include <string>

#include "core/enums.h"
#include "core/lines.h"
#include "core/types.h"

class QImage;

namespace vdo {

class O_Control;

// The value of the "Tag" property that marks a page's picture widget.
inline constexpr int kPage_Picture_Tag = 2345;

class O_PageControl : public QTabWidget {
 public:
  // Tabs follow the mouse; the first language and its direction; the lists
  // empty.
  explicit O_PageControl(QWidget* parent = nullptr);
  ~O_PageControl() override;

  // ---- Language
  T_Language Language() const { return F_Lang; }
  virtual void SetLanguage(T_Language language);
  // The parent becomes the widget; on a framework screen the control takes
  // the screen's language.
  void SetParent(QWidget* parent);

  // ---- Caption and hint lists (header comment)
  const TStringList& Captions_A() const { return F_DualCaptions; }
  const TStringList& Captions_L() const { return F_LatinCaptions; }
  const TStringList& DualHints() const { return F_DualHints; }
  void SetCaptions_A(const TStringList& lines);
  void SetCaptions_L(const TStringList& lines);
  void SetDualHints(const TStringList& lines);
  // Empty unless 0 <= index < page count: the first language's list for
  // the first language, the second's for any other, when the list reaches
  // that far.
  std::string Get_Captions(int index, T_Language language) const;
  void Set_Captions(int index, T_Language language, const std::string& value);
  // Empty out of range: the shown language gives the page's hint, any
  // other the hint list's line when it reaches that far.
  std::string Get_Hints(int index, T_Language language) const;
  void Set_Hints(int index, T_Language language, const std::string& value);
  // The tab's text becomes the text; the lists follow.
  void Set_Tab_Caption(int index, const std::string& text);

  // ---- Colours
  T_Color color() const { return F_Color; }
  // The control and every page take the colour.
  void Setcolor(T_Color color);
  // The page's colour; the control's for an index past the pages.
  T_Color get_tabsheet_color(int index) const;
  void set_tabsheet_color(int index, T_Color color);

  // ---- Pages
  // On every page a panel filling it, in the control's colour, takes the
  // page's other children (last to first).
  void create_panels();
  // Every page's editable data controls go to their displayed original
  // mode; page controls on the page disable their pages too.
  void disable_pages();
  void Disable_Page(QWidget* page);
  // The page's tab goes away; its data controls become always hidden and
  // page controls on it invisible.
  void Hide_Page(QWidget* page);

  // ---- Moving between pages
  // The page-change guard (header comment).
  virtual bool CanChange();
  // The next (previous) page after the current one, wrapping round, only
  // pages with visible tabs when asked; -1 when there is none other.
  int FindNextPage(bool forward, bool check_tab_visible) const;
  // That page becomes current when there is one and `CanChange` agrees.
  void SelectNextPage(bool forward, bool check_tab_visible = true);
  // Page Up (33) and Page Down (34) with no shift state: the previous or
  // next page, the key becomes 0, true. False for anything else.
  bool Handle_This_Key(int& key, T_Shift_State shift);
  // The platform's key handling after `Handle_This_Key`: Left (37) and
  // Right (39) with no shift state select the previous and next page and
  // consume the key; false when the key is left to the platform.
  bool KeyDown(int& key, T_Shift_State shift);

  // ---- Activation and loading
  // Page 0 current when there are pages, then the background.
  virtual void Loaded();
  // The background, then a repaint.
  void after_activate_form();
  // The picture behind the pages: the screen's, else the shared form
  // background when not empty; null.
  const QImage* Background_Picture() const;
  // The page's picture widget (`Tag` 2345); null.
  static QWidget* Page_Picture(QWidget* page);
  // Bounds times m / d (rounded) when m differs from d.
  void ChangeScale(int m, int d);
  bool Is_Loading() const { return F_Loading; }
  void Set_Loading(bool loading) { F_Loading = loading; }

  // The hook a grid library installs so that a grid validated by the page
  // guard leaves its edit state; none by default.
  using T_Leave_Edit_Hook = std::function<void(O_Control* control)>;
  static void Set_Page_Leave_Edit_Hook(T_Leave_Edit_Hook hook);

 protected:
  void tabInserted(int index) override;
  void tabRemoved(int index) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The current page changed: the background again.
  virtual void Change();

 private:
  // The Qt layout direction of the current language.
  void Apply_Direction();
  void Sync_From_Tabs();
  void Captions_Changed(bool first_language);
  void Complete_Hints();
  void Apply_Background();
  void Select_Page(int index);
  bool Is_First(T_Language language) const;

  T_Language F_Lang;
  TStringList F_DualCaptions;
  TStringList F_LatinCaptions;
  TStringList F_DualHints;
  bool TABSCHANGING = false;
  bool CaptionsChanging = false;
  bool LANGUAGEChanging = false;
  bool F_Loading = false;
  T_Color F_Color;
  const QImage* f_background_bitmap = nullptr;
};

// The page control screens place.
class O_Page_Form : public O_PageControl {
 public:
  using O_PageControl::O_PageControl;
};

}  // namespace vdo

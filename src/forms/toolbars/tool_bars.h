// The screens' tool bars: a row of picture buttons along a screen's top
// edge, each addressed by its text id (forms/toolbars/bar_buttons.h).
//
//   O_Custom_Bar          the row: its controls in component order, the
//                         layout and the automatic width
//   O_Basic_ToolBar       buttons by id, builders, switching, hot keys and
//                         the user's picture at the far end
//   O_Navigation_ToolBar  + first, previous, next, last
//   O_PrnPrevForm_ToolBar, O_SForm_ToolBar, O_ROForm_ToolBar,
//   O_DEForm_ToolBar      on the navigation bar
//   O_PForm_ToolBar, O_RQForm_ToolBar, O_MainForm_ToolBar   on the basic bar
// Every bar ends with "SYS_BTN_LANGUAGE_TOGGLE" (only when the session's
// active company is bilingual) and "SYS_BTN_CANCEL".
//
// Life: a bar is made for its owner screen, which becomes `ParentForm` when
// it is a form; the buttons are made in the class's order at once (height
// 32, buttons 28 wide; the main window's bar 25 high, buttons 21 wide).
// `Set_Parent` then places the bar on the top edge of its parent, widens
// the parent to the bar's content when needed and loads the user picture.
//
// Layout (`arrange_ctrls`): the visible controls side by side, without
// gaps, vertically centred, from 2 pixels inside the leading edge (left
// to right: the left edge; right to left: the right edge); the user
// picture stands 2 pixels inside the trailing edge. The bar is laid out
// again when a button is inserted, shown, hidden or removed, when its
// language changes, and at every activation of its screen.
//
// Look-ups compare ids exactly and never fail: a missing button answers
// null, false, "0" or kErr_No_Data (-1225), and setters do nothing.
#pragma once

#include <QColor>
#include <string>
#include <vector>

#include "controls/panels/buttons.h"
#include "controls/panels/panels.h"
#include "core/status.h"
#include "core/types.h"
#include "forms/toolbars/bar_buttons.h"
#include "forms/toolbars/bar_screen.h"

namespace vdo {

class O_EDIT;
class O_Image;

class O_Custom_Bar : public O_Custom_Panel {
 public:
  // Flat, top and bottom bevel edges, height 32, AutoWidth off.
  explicit O_Custom_Bar(QWidget* parent = nullptr);

  // The child controls in component order (rebuilt before every walk).
  const std::vector<QWidget*>& Ctrls_List() const { return F_Ctrls_List; }
  void refresh_ctrls_list();
  // 4 + the widths of the visible child controls.
  int ExactWidth() const;
  // 0 without a parent; else the sum over visible listed controls of
  // width + 2.
  int ctrls_width();
  // Widens a parent narrower than `ctrls_width`.
  void fit_parent_width();
  // Moves the control to that component position, then `adjust_panel`.
  void SetIndexOf(QWidget* control, int position);
  // `SetIndexOf` for an order of 0 or more.
  void Set_Btn_Order(QWidget* control, int order);

  bool AutoWidth() const { return F_AutoWidth; }
  void SetAutoWidth(bool value);
  // With AutoWidth the width is the parent's client width, or
  // `ctrls_width` without a parent.
  void SetBounds(int left, int top, int width, int height);

  // The layout of the header; the position reached (0 when nothing was
  // laid out).
  virtual int arrange_ctrls();
  // `refresh_ctrls_list`, `fit_parent_width`, `arrange_ctrls`.
  virtual void adjust_panel();
  void SetLanguage(T_Language language) override;
  QColor Style_Color() const { return f_style_color; }

 protected:
  void childEvent(QChildEvent* event) override;
  void Compute_Style_Color();

  std::vector<QWidget*> F_Ctrls_List;
  // Component order: children in the order they joined, as reordered.
  std::vector<QWidget*> f_components;
  QColor f_style_color;

 private:
  bool F_AutoWidth = false;
};

class O_Basic_ToolBar : public O_Custom_Bar {
 public:
  // The bar of the owner (see the header), with its buttons.
  explicit O_Basic_ToolBar(QWidget* owner);

  // The owner when it is a form; null.
  QWidget* ParentForm() const { return FParentForm; }
  // Parent on the top edge of `parent` (following its width), the parent
  // widened when needed, the user picture (re)loaded, the bar laid out.
  void Set_Parent(QWidget* parent);
  O_Image* User_Image() const { return f_user_image; }

  // ---- Buttons by id
  O_UserBtn* Button(const std::string& Btn_Id) const;
  // The buttons in bar order.
  std::vector<O_UserBtn*> Buttons() const;
  O_UserBtn* Insert_Btn(const std::string& Btn_Id, const std::string& AHint, const std::string& LHint,
                        const std::string& ResID, const std::string& ShortKey, int Order, T_Btn_Click_Event ClickEvent);
  O_UserBtn* Insert_Btn_Secured(const std::string& Btn_Id, const std::string& AHint, const std::string& LHint,
                                const std::string& ResID, const std::string& ShortKey, int Order,
                                T_Btn_Click_Event ClickEvent);
  O_UserBtn* Add_Btn(const std::string& Btn_Id, const std::string& AHint, const std::string& LHint,
                     const std::string& ResID, const std::string& ShortKey, T_Btn_Click_Event ClickEvent);
  O_UserBtn* Add_Btn_Secured(const std::string& Btn_Id, const std::string& AHint, const std::string& LHint,
                             const std::string& ResID, const std::string& ShortKey, T_Btn_Click_Event ClickEvent);
  // The vocabulary's button at the end of the bar, with its default click.
  O_UserBtn* Add_Vocabulary_Btn(T_Bar_Button which);

  // ---- Builders
  O_UserBtn* Add_form_menu_btn();
  O_UserBtn* Add_Toggle_language_Btn();
  O_UserBtn* Add_Close_Form_Btn();
  // The form-menu button, then the clear button unless the parent form is
  // a slave screen (null then).
  O_UserBtn* Add_Clear_Form_Btn();
  O_UserBtn* Add_Save_New_Btn();
  O_UserBtn* Add_Modify_Btn();
  // Save then modify; the modify button.
  O_UserBtn* Add_Save_Modify_Btn();
  O_UserBtn* Add_Delete_Btn();
  O_UserBtn* Insert_Clear_Form_Btn(int Order);
  O_UserBtn* Insert_Delete_Btn(int Order);
  O_UserBtn* Insert_Print_Btn(int Order);
  O_UserBtn* Add_Preprint_Btn(int Order);
  // Null when the owner screen's session has no internal mail.
  O_UserBtn* Insert_Bareed_Btn(int Order);
  void Add_Navigation_Buttons();
  void Hide_Navigation_Buttons();

  // ---- Showing and switching
  int Show_Button(const std::string& Btn_Id) { return set_Button_visible(Btn_Id, true); }
  int Hide_Button(const std::string& Btn_Id) { return set_Button_visible(Btn_Id, false); }
  // 0, or kErr_No_Data.
  int set_Button_visible(const std::string& Btn_Id, bool on_off);
  int set_Button_caption(const std::string& Btn_Id, const std::string& atext, const std::string& ltext);
  // Every button but the language toggle and cancel; 0.
  int Hide_All_Buttons();
  void Show_Data_Entry_Buttons_Only();
  // The button's enabled state before the call ("0" without it). A
  // read-only session keeps save, modify and delete off; save on turns
  // modify off and modify on turns save off.
  T_Logic Status_Btn(const std::string& Btn_Id, T_Logic OnOff);
  // Every button, without those rules.
  void Set_Buttons_Status(T_Logic OnOff);
  void Set_Button_Event(const std::string& Btn_Id, T_Btn_Click_Event handler);
  void assign_btn_event(const std::string& Btn_Id, T_Btn_Click_Event handler) { Set_Button_Event(Btn_Id, std::move(handler)); }
  T_Btn_Click_Event get_btn_event(const std::string& Btn_Id) const;
  // Runs the click of an existing, visible, enabled button with the bar
  // as sender; true when the button exists.
  bool click_btn(const std::string& btn_id);
  bool btn_visible(const std::string& btn_id) const;
  bool btn_enable(const std::string& btn_id) const;
  void remove_btn(const std::string& btn_id);
  void assign_btn_hint(T_Language language, const std::string& btn_id, const std::string& text);
  void assign_btn_ahint(const std::string& btn_id, const std::string& text);
  void assign_btn_lhint(const std::string& btn_id, const std::string& text);
  // The first visible button of that short key clicks (nested basic bars
  // asked in turn); false when nothing fired.
  bool HotKey(int Key, T_Shift_State Shift);
  void assign_user_image();

  int arrange_ctrls() override;
  void on_activate_form() override;
  void after_activate_form() override { adjust_panel(); }

 protected:
  // For a derived bar: owner kept, nothing built.
  O_Basic_ToolBar(QWidget* owner, bool build);
  // Creates the class's buttons; run once by the public constructor.
  virtual void Add_Buttons();
  void Paint(QPainter& canvas) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Default_Click(T_Bar_Default_Click click);

  QWidget* FParentForm = nullptr;
  O_Image* f_user_image = nullptr;
};

class O_Navigation_ToolBar : public O_Basic_ToolBar {
 public:
  explicit O_Navigation_ToolBar(QWidget* owner) : O_Navigation_ToolBar(owner, false) { Add_Buttons(); }

 protected:
  O_Navigation_ToolBar(QWidget* owner, bool build) : O_Basic_ToolBar(owner, build) {}
  void Add_Buttons() override;
};

class O_PrnPrevForm_ToolBar : public O_Navigation_ToolBar {
 public:
  explicit O_PrnPrevForm_ToolBar(QWidget* owner) : O_Navigation_ToolBar(owner, false) { Add_Buttons(); }

 protected:
  void Add_Buttons() override;
};

class O_SForm_ToolBar : public O_Navigation_ToolBar {
 public:
  explicit O_SForm_ToolBar(QWidget* owner) : O_Navigation_ToolBar(owner, false) { Add_Buttons(); }
  O_EDIT* Search_Edit() const { return F_Search_Edit; }

 protected:
  void Add_Buttons() override;

 private:
  O_EDIT* F_Search_Edit = nullptr;
};

class O_ROForm_ToolBar : public O_Navigation_ToolBar {
 public:
  explicit O_ROForm_ToolBar(QWidget* owner) : O_Navigation_ToolBar(owner, false) { Add_Buttons(); }
  O_EDIT* Search_Edit() const { return F_Search_Edit; }
  O_EDIT* go_page_Edit() const { return F_go_page_Edit; }
  // Mails the owner's report as a PDF attachment, then deletes the file.
  void SEND_Rep2EMAIL(QObject* Sender);

 protected:
  void Add_Buttons() override;

 private:
  O_EDIT* F_Search_Edit = nullptr;
  O_EDIT* F_go_page_Edit = nullptr;
};

class O_DEForm_ToolBar : public O_Navigation_ToolBar {
 public:
  explicit O_DEForm_ToolBar(QWidget* owner) : O_Navigation_ToolBar(owner, false) { Add_Buttons(); }
  O_UserBtn* Add_Ctrls_Btn() { return Add_Vocabulary_Btn(bbAdd_Ctrls); }

 protected:
  void Add_Buttons() override;
};

class O_PForm_ToolBar : public O_Basic_ToolBar {
 public:
  explicit O_PForm_ToolBar(QWidget* owner) : O_Basic_ToolBar(owner, false) { Add_Buttons(); }

 protected:
  void Add_Buttons() override;
};

class O_RQForm_ToolBar : public O_Basic_ToolBar {
 public:
  explicit O_RQForm_ToolBar(QWidget* owner) : O_Basic_ToolBar(owner, false) { Add_Buttons(); }

 protected:
  void Add_Buttons() override;
};

class O_MainForm_ToolBar : public O_Basic_ToolBar {
 public:
  // 25 high before its buttons are made.
  explicit O_MainForm_ToolBar(QWidget* owner);

 protected:
  void Add_Buttons() override;
};

}  // namespace vdo

// `TMaster_Form`: the one main window of a desktop run. It carries the
// active main menu as its menu bar, the main tool bar, the status panel,
// two side panels (the menu tree and the icon menu groups), the menu areas
// ("menu as buttons") and the work area in which screens are shown
// modeless (or, with "_ASSIGN_FORM2TAB" "1", a page control whose tabs
// hold them). It keeps the program's current language and lets the user
// move between the open screens.
//
// Geometry. The menu bar spans the top; below it the client panel holds
// everything else: the tool bar on its top edge, the status panel 20 high
// and 6 pixels inside its left, right and bottom edges, the side panels
// between the bar and the status panel. `Work_Area_Rect` (window
// coordinates): client left + 6 .. client right - 6, from the tool bar's
// bottom + 4 to the status panel's top - 2. A screen shown in the work area
// has its left edge at the area's left in a left-to-right language and its
// right edge at the area's right otherwise, and is no larger than the area.
//
// Sides. Left to right: the menu tree at the left edge, the groups panel at
// the right; right to left, the reverse. A side panel is resized with the
// mouse at its edge towards the work area.
//
// Closing: with "S_NOT_CLOSED_PROG" "1" the window never closes; otherwise
// the inherited query decides and then every open screen is closed, last
// first; one that stays open keeps the window open.
#pragma once

#include <QPointer>
#include <QRect>
#include <memory>
#include <string>

#include "controls/base/menu_bar.h"
#include "controls/panels/graphics.h"
#include "controls/panels/labels.h"
#include "controls/panels/page_control.h"
#include "controls/panels/progress.h"
#include "controls/panels/status_panel.h"
#include "forms/base/pre_form.h"
#include "shell/main_window/menu_groups.h"
#include "shell/main_window/menu_tree.h"

class QMenu;

namespace vdo {

class O_Menus_Areas;

class TMaster_Form : public o_preForm {
 public:
  TMaster_Form();
  ~TMaster_Form() override;

  // Builds the window: page control (screens on tabs), menu bar, open-forms
  // pop-up, tool bar with its nine actions, status panel, side panels,
  // menu areas; maximised to the screen.
  void Create(QWidget* owner) override;
  // The language switch of the window and of everything it shows (see the
  // source for the order).
  void Set_Lang(T_Language language) override;
  void Form_Close_Query(QObject* sender, bool& CanClose) override;
  int Activate_Form() override;
  std::string GetOwner_Module_Id() override;

  // ---- Parts
  O_Menu_Bar* Menu_Bar() const { return f_menu_bar; }
  QWidget* Client() const { return f_client; }
  O_Panel* Panel_Tree() const { return f_panel_tree; }
  O_Panel_MenuTree* Panel_MenuTree() const { return f_panel_menu_tree; }
  O_Groups_Menu_Panel* Groups_Menu_Panel() const { return F_Groups_Menu_Panel; }
  O_Menus_Areas* Menus_Area() const { return F_Menus_Area.get(); }
  Orvane_Status_Panel* Status_Bar() const { return F_VirtualStatusBar; }
  O_Panel* Logo_Panel() const { return O_Panel1; }
  O_PageControl* Pages() const { return f_pages; }
  QMenu* Open_Popup_Menu() const { return OpenPopupMenu; }
  void SetAfter_Start_Form(TNotifyEvent event) { F_After_Start_Form = std::move(event); }
  // The process-wide progress panel, in the tool bar's row once the window
  // started (null before). The writer parents it to the client area (the
  // bar is only as wide as its buttons) and places it.
  O_Gage_Process* Inner_Frame_Panel() const { return F_Inner_Frame_Panel.data(); }
  void SetInner_Frame_Panel(O_Gage_Process* panel);
  // A line over the tool bar's row in the window's language, two thirds of
  // the window's width, 50 pixels from the window's edge at the reading end
  // (its right edge at the width minus 50 left to right, its left edge at
  // 50 right to left).
  void Place_Progress_Panel();
  // The logo panel's two captions; an empty first one keeps its text.
  void Set_Logo_Captions(const std::string& first, const std::string& second);

  // ---- Geometry
  QRect Work_Area_Rect() const;
  void Place_Menu_Tree();
  void Place_Groups_Panel();
  // Puts the screen inside the work area (its side as the header says).
  void Place_In_Work_Area(QWidget* screen);
  void Resize_Menu_Tree(int x);
  void Resize_Menu_Group(int x);

  // ---- Tool-bar actions
  void Next_Open_Form();
  void Prev_Open_Form();
  void Show_Open_Forms_Menu();
  void Open_Form_Item_Click(int index);
  void Toggle_Menu_Tree();
  void Toggle_Menu_Buttons();
  void Toggle_Groups_Panel();
  void Show_Calendar_Btn(QObject* sender);
  void Show_Calculator_Btn(QObject* sender);
  void Open_Internal_Mail();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The window stays maximised: a restore is undone.
  void changeEvent(QEvent* event) override;
  // A click on the window refocuses the open screens.
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Start_Main(QObject* sender);
  void Attach_Main_Menu();
  void Adjust_Menu_Buttons();
  void Layout_Client();
  bool Right_To_Left();
  int Client_Top() const;

  QPointer<O_Menu_Bar> f_menu_bar;
  QPointer<QWidget> f_client;
  QPointer<O_PageControl> f_pages;
  QPointer<QWidget> f_main_tab;
  QPointer<O_Panel> O_Panel1;
  QPointer<O_GradLabel> O_GradLabel1;
  QPointer<O_GradLabel> Logo_Label_2;
  QPointer<Orvane_Status_Panel> F_VirtualStatusBar;
  QPointer<O_Panel> f_panel_tree;
  QPointer<O_Panel_MenuTree> f_panel_menu_tree;
  QPointer<O_Groups_Menu_Panel> F_Groups_Menu_Panel;
  QPointer<O_Separator> F_Seprator;
  QPointer<QMenu> OpenPopupMenu;
  QPointer<O_Gage_Process> F_Inner_Frame_Panel;
  std::unique_ptr<O_Menus_Areas> F_Menus_Area;
  TNotifyEvent F_After_Start_Form;
  bool F_Mouse_is_Menu_Group_Sizing = false;
  bool F_Mouse_is_Menu_Tree_Sizing = false;
};

// Makes, creates and publishes the main window of the default session
// (the application's main form, owned by the caller).
std::unique_ptr<TMaster_Form> Create_Master_Form();

}  // namespace vdo

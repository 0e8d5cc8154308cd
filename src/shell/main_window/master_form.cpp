/*
 * Builds and runs the program's main window: a menu bar above one client area that holds the tool
 * bar, the status bar, the menu tree, the groups panel, the menu buttons and, if a parameter asks
 * for it, a page control for screens on tabs. Create makes the widgets, and starting the form
 * leads to Start_Main, which fills them from the active main menu. Layout_Client places the parts
 * and runs again after a resize or a language change. Events of child widgets pass through
 * eventFilter, which sizes the side panels and puts open screens into the work area.
 */
#include "shell/main_window/master_form.h"
#include "shell/main_window/master_form_factory.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "controls/base/menu_bar.h"
#include "controls/base/qt_text.h"
#include "controls/dialogs/calculator.h"
#include "controls/dialogs/calendar.h"
#include "controls/panels/graphics.h"
#include "controls/panels/labels.h"
#include "controls/panels/page_control.h"
#include "controls/panels/panels.h"
#include "controls/panels/status_panel.h"
#include "controls/services/modal_runner.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "forms/base/open_forms.h"
#include "forms/base/report_services.h"
#include "controls/panels/progress.h"
#include "forms/toolbars/tool_bars.h"
#include "modules/main_menu.h"
#include "session/companies.h"
#include "session/sys_params.h"
#include "shell/main_window/menu_areas.h"
#include "shell/main_window/menu_groups.h"
#include "shell/main_window/menu_pictures.h"
#include "shell/main_window/menu_tree.h"
#include "shell/startup/o_main.h"

namespace vdo {
namespace {

constexpr int kStatus_Height = 20;
constexpr int kEdge = 6;
constexpr int kGroups_Width = 200;
constexpr int kSizing_Margin = 2;
// How far each further open screen lies from the one before it.
constexpr int kCascade_Step = 28;

bool param_on(const std::string& session_id, const char* id) {
  return Text2Logic(Get_Main_Param_Text(session_id, id)) == kLogicTrue;
}

// Needed because the tool bar and status bar are children of the client area while the work area
// is measured in the window: a tool bar at y 0 under a menu bar 24 high gives y 24. The second
// widget must be a real ancestor of the first, as mapTo requires.
QRect geometry_in(const QWidget* widget, const QWidget* ancestor) {
  return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

}  // namespace

TMaster_Form::TMaster_Form() = default;

TMaster_Form::~TMaster_Form() {
  F_Menus_Area.reset();
  // The program-wide pointers are cleared only while they still point at this window, so nothing
  // is left pointing at a destroyed object and a window registered later keeps its place.
  if (Application_Main_Form() == this) Set_Application_Main_Form(nullptr);
  if (f_pages != nullptr && Master_Page_Control() == f_pages) Set_Master_Page_Control(nullptr);
}

// Direction 0 stands for right-to-left. The placement and drag code asks here, so mirrored
// positions follow the window's language at the time of the call.
bool TMaster_Form::Right_To_Left() { return Get_Language_Direction(GetLanguage()) == 0; }

// Uses the size hint and not the bar's present height, so the answer holds before the bar has been
// laid out. Until Attach_Main_Menu has run there is no bar and the client starts at 0.
int TMaster_Form::Client_Top() const { return f_menu_bar != nullptr ? f_menu_bar->sizeHint().height() : 0; }

void TMaster_Form::Create(QWidget* owner) {
  o_preForm::Create(owner);
  form_data().Form_Type = ftMain_form;
  // Starting the form calls this handler, so the filling of the panels waits until Create has made
  // them all.
  SetOnStartForm([this](QObject* sender) { Start_Main(sender); });
  setWindowTitle(To_QString(Get_Main_Param_Text(Getsession_id(), "S_PROG_TITLE")));

  f_client = new QWidget(this);
  f_client->installEventFilter(this);
  // Without tracking, Qt sends mouse moves only while a button is held, and eventFilter could not
  // show the split cursor over a panel edge.
  f_client->setMouseTracking(true);
  QWidget* host = f_client;
  // Screens on tabs: a page control fills the client with its main tab.
  if (param_on(Getsession_id(), "_ASSIGN_FORM2TAB")) {
    f_pages = new O_PageControl(f_client);
    f_main_tab = new QWidget;
    f_pages->addTab(f_main_tab, QString());
    f_pages->Set_Captions(0, ARABIC, Utf8_To_Cp1256("الصفحة الرئيسية"));
    f_pages->Set_Captions(0, LATIN, "Main Data Sheet");
    f_pages->Setcolor(0xFF0000);
    Set_Master_Page_Control(f_pages);
    f_pages->SetLanguage(GetLanguage());
    // From here the menu tree and the groups panel become children of the main tab, while the tool
    // bar and status bar stay on the client and remain visible whichever tab is open.
    host = f_main_tab;
  }
  F_Is_Master_Form = kLogicTrue;
  F_Seprator = new O_Separator(f_client);
  F_Seprator->hide();

  // The logo panel, centred and shown until the window has started.
  O_Panel1 = new O_Panel(f_client);
  O_Panel1->resize(420, 90);
  O_GradLabel1 = new O_GradLabel(O_Panel1);
  O_GradLabel1->setGeometry(10, 10, 400, 40);
  O_GradLabel1->SetCaption("Quillon ");
  Logo_Label_2 = new O_GradLabel(O_Panel1);
  Logo_Label_2->setGeometry(10, 50, 400, 30);
  Logo_Label_2->SetCaption("Quillon ");

  Attach_Main_Menu();

  OpenPopupMenu = new QMenu(this);
  setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);

  SetPanel(new O_MainForm_ToolBar(this));
  Panel()->Set_Parent(f_client);
  Set_Btn_Event("BTN_BAREED", [this](QObject*) { Open_Internal_Mail(); });
  Set_Btn_Event("SYS_BTN_CALENDAR", [this](QObject* sender) { Show_Calendar_Btn(sender); });
  Set_Btn_Event("SYS_BTN_CALCULATOR", [this](QObject* sender) { Show_Calculator_Btn(sender); });
  Set_Btn_Event("SYS_BTN_NEXT_FORM", [this](QObject*) { Next_Open_Form(); });
  Set_Btn_Event("SYS_BTN_PREV_FORM", [this](QObject*) { Prev_Open_Form(); });
  Set_Btn_Event("SYS_BTN_COMBO_OPEN_FORMS", [this](QObject*) { Show_Open_Forms_Menu(); });
  Set_Btn_Event("SYS_BTN_TOGGEL_MEU_TREE", [this](QObject*) { Toggle_Menu_Tree(); });
  Set_Btn_Event("SYS_BTN_MENU_AS_BTN", [this](QObject*) { Toggle_Menu_Buttons(); });
  Set_Btn_Event("SYS_BTN_TOGGEL_OUTLOOK", [this](QObject*) { Toggle_Groups_Panel(); });

  F_VirtualStatusBar = new Orvane_Status_Panel(f_client);

  // Has to precede the Set_Lang call at the end of Create, which copies the language mode into the
  // application data. Without an active company the mode stays as it was.
  if (O_Company* company = Get_Active_Company(Getsession_id())) SetLang_Mode(company->OLanguage().Mode());
  Set_Open_Forms_Buttons(this);

  f_panel_tree = new O_Panel(host);
  f_panel_tree->SetFrame(true);
  f_panel_tree->SetBevelOuter(bvLowered);
  f_panel_tree->SetBevelInner(bvLowered);
  f_panel_tree->hide();
  f_panel_menu_tree = new O_Panel_MenuTree(f_panel_tree);
  f_panel_menu_tree->Setimage_shape(isMenu);

  F_Groups_Menu_Panel = new O_Groups_Menu_Panel(host);
  F_Groups_Menu_Panel->hide();
  F_Menus_Area = std::make_unique<O_Menus_Areas>();

  const QRect screen = QApplication::primaryScreen() != nullptr ? QApplication::primaryScreen()->availableGeometry()
                                                                 : QRect(0, 0, 1280, 1024);
  // The geometry is set before the maximized state, so the window has a sensible normal size
  // underneath; with no primary screen 1280 by 1024 is assumed.
  setGeometry(screen);
  setWindowState(windowState() | Qt::WindowMaximized);
  Layout_Client();
  Set_Application_Main_Form(this);
  // The window shows the program's current language (the log-in's).
  Set_Lang(Main_Data().Current_Language);
}

void TMaster_Form::Attach_Main_Menu() {
  o_main_menu* menu = Active_Main_Menu();
  Load_Main_Menu_Images(Getsession_id(), menu);
  // In the window's language before the bar is built from it: built once.
  if (menu != nullptr) menu->SetLanguage(GetLanguage());
  f_menu_bar = new O_Menu_Bar(menu, this);
}

void TMaster_Form::Start_Main(QObject*) {
  const std::string session = Getsession_id();
  o_main_menu* menu = Active_Main_Menu();
  // The report-writer item goes when the module has no report tables.
  if (menu != nullptr &&
      Output_Services().Module_RW_Table_Count(session, GetOwner_Module_Id(), Get_Session_Comp_Id(session)) == 0)
    menu->Hide_Menu("_RW_" + menu->Module_Id());

  f_panel_menu_tree->SetMain_Menu_Id(menu != nullptr ? menu->Id() : std::string());
  f_panel_menu_tree->SetFont_Size(6);
  f_panel_menu_tree->SetSelected_Node_Color(0xC08000);
  f_panel_menu_tree->Begin_Loading(menu);
  f_panel_menu_tree->SetLanguage(GetLanguage());
  // A quarter of the parent's width, and at least 1. It is set before the placement because the
  // right-to-left position depends on it: with a parent 1200 wide the tree gets 300 and stands at
  // x 900.
  f_panel_tree->resize(std::max(1, f_panel_tree->parentWidget()->width() / 4), f_panel_tree->height());
  Place_Menu_Tree();

  // The hook finds the menu tree loaded and placed, but the groups panel has not yet been given
  // its module, company, user and menu.
  if (F_After_Start_Form) F_After_Start_Form(this);

  F_Groups_Menu_Panel->SetPanel_Module_Id(GetOwner_Module_Id());
  F_Groups_Menu_Panel->SetComp_Id(Get_Session_Comp_Id(session));
  F_Groups_Menu_Panel->SetUser_No(Get_Session_User_Id(session));
  F_Groups_Menu_Panel->SetMain_Menu(menu);
  // The panel is hidden at this point, so it is placed at the standard width of 200.
  Place_Groups_Panel();
  F_Groups_Menu_Panel->hide();
  F_Groups_Menu_Panel->Fire_Panel();
  F_Groups_Menu_Panel->SetLanguage(GetLanguage());
  // With no active group the button would do nothing, as Toggle_Groups_Panel returns at once, so
  // it is taken off the bar.
  if (F_Groups_Menu_Panel->Active_Group_Index() < 0) Set_Btn_Visible("SYS_BTN_TOGGEL_OUTLOOK", false);

  // The tree opens by itself only when there is more than one module; otherwise it waits for its
  // tool-bar button.
  if (Modules_List().count() > 1) f_panel_tree->show();

  // The long runs' captions show on the tool bar from now on.
  SetInner_Frame_Panel(Get_Gage_Process());

  O_Panel1->hide();
  Adjust_Menu_Buttons();
  if (F_VirtualStatusBar != nullptr) F_VirtualStatusBar->fill_bar_text();
  Layout_Client();
}

void TMaster_Form::Adjust_Menu_Buttons() {
  // The parent is chosen on the first call and then kept: the main tab when screens go on tabs,
  // the client area when they do not.
  if (F_Menus_Area->parent_ctrl() == nullptr)
    F_Menus_Area->Setparent_ctrl(f_main_tab != nullptr ? f_main_tab.data() : f_client.data());
  F_Menus_Area->Setlanguage(GetLanguage());
  // The buttons (a captioned, pictured button per screen of the menu) are
  // made when they are first shown: most runs never show them.
  if (param_on(Getsession_id(), "_SHOW_MENU_BUTTONS")) {
    F_Menus_Area->Load_From_Menu(Active_Main_Menu());
    F_Menus_Area->SetVisible(true);
  }
}

int TMaster_Form::Activate_Form() {
  InitSpeedBar();
  const int result = o_preForm::Activate_Form();
  Add_Background_Popup_Item();
  End_Process();
  // Centres the logo panel with a shift of 5 down and to the right: in a client 1000 wide, (1000 -
  // 420 + 1) / 2 + 5 gives x 295.
  if (O_Panel1 != nullptr)
    O_Panel1->move((f_client->width() - O_Panel1->width() + 1) / 2 + 5, (f_client->height() - O_Panel1->height() + 1) / 2 + 5);
  return result;
}

std::string TMaster_Form::GetOwner_Module_Id() {
  std::string id = o_preForm::GetOwner_Module_Id();
  // The fallback is stored in the form data so that code reading the field directly finds the same
  // module id as callers of this method.
  if (id.empty()) {
    id = Main_Module_Id();
    form_data().owner_module_id = id;
  }
  return id;
}

// ---------------------------------------------------------------------------
// Geometry

void TMaster_Form::resizeEvent(QResizeEvent* event) {
  o_preForm::resizeEvent(event);
  Layout_Client();
}

// The order counts: the client takes its height from the menu bar, the status bar its place from
// the client, and the pages end 2 above the status bar. The null tests let it run while Create is
// still making the parts, since a resize can arrive at any time.
void TMaster_Form::Layout_Client() {
  if (f_client == nullptr) return;
  if (f_menu_bar != nullptr) f_menu_bar->setGeometry(0, 0, width(), Client_Top());
  f_client->setGeometry(0, Client_Top(), width(), std::max(0, height() - Client_Top()));
  const QRect client = f_client->rect();
  // QRect's bottom() is the last row inside, hence the + 1. In a client 700 high it is 699, so the
  // bar starts at 674, is 20 high and leaves an edge of 6 below it.
  if (F_VirtualStatusBar != nullptr)
    F_VirtualStatusBar->setGeometry(client.left() + kEdge, client.bottom() + 1 - kEdge - kStatus_Height,
                                    client.width() - 2 * kEdge, kStatus_Height);
  if (f_pages != nullptr) {
    const int top = Panel() != nullptr ? Panel()->y() + Panel()->height() : 0;
    const int bottom = F_VirtualStatusBar != nullptr ? F_VirtualStatusBar->y() - 2 : client.bottom();
    f_pages->setGeometry(0, top, client.width(), std::max(0, bottom - top));
  }
  Place_Menu_Tree();
  // Without an active group the panel has nothing to show and is left where it is.
  if (F_Groups_Menu_Panel != nullptr && F_Groups_Menu_Panel->Active_Group_Index() >= 0) Place_Groups_Panel();
  Place_Progress_Panel();
}

void TMaster_Form::SetInner_Frame_Panel(O_Gage_Process* panel) {
  // Stored before the early return, so passing null detaches the present panel.
  F_Inner_Frame_Panel = panel;
  if (panel == nullptr || f_client == nullptr) return;
  // On the client area over the tool bar's row: the bar itself is only as
  // wide as its buttons.
  panel->setParent(f_client);
  // Follows setParent because the placement ignores a panel that is not a child of the client. Qt
  // hides a widget when its parent changes, so show() is needed even for a panel that was visible,
  // and raise() lifts it above the tool bar.
  Place_Progress_Panel();
  panel->show();
  panel->raise();
}

void TMaster_Form::Place_Progress_Panel() {
  O_Gage_Process* panel = F_Inner_Frame_Panel.data();
  // A panel that has since been given another parent is left alone, as these coordinates are
  // meaningful on the client area only.
  if (panel == nullptr || f_client == nullptr || panel->parentWidget() != f_client) return;
  panel->SetLanguage(GetLanguage());
  panel->SetProgress_Align(paLine);
  const int row_top = Panel() != nullptr ? Panel()->y() : 0;
  const int row_height = Panel() != nullptr ? Panel()->height() : 25;
  // The division comes first and drops the remainder: a client 1000 wide gives 333 * 2 = 666. The
  // panel then starts at 1000 - 50 - 666 = 284, or at 50 in a right-to-left language.
  const int width = f_client->width() / 3 * 2;
  const int left = Right_To_Left() ? 50 : f_client->width() - 50 - width;
  panel->SetBounds(left, row_top + 1, width, std::max(0, row_height - 2));
}

// The result is in the window's own coordinates; Place_In_Work_Area maps it to the screen.
QRect TMaster_Form::Work_Area_Rect() const {
  const QRect client = f_client != nullptr ? geometry_in(f_client, this) : rect();
  QRect area;
  area.setLeft(client.left() + kEdge);
  area.setRight(client.right() - kEdge);
  // The + 1 steps from the tool bar's last row to the first one below it, and 4 is the gap. A tool
  // bar at y 24 with height 30 ends at row 53, so the area starts at 58.
  area.setTop(Panel() != nullptr ? geometry_in(Panel(), this).bottom() + 1 + 4 : client.top() + 4);
  area.setBottom(F_VirtualStatusBar != nullptr ? geometry_in(F_VirtualStatusBar, this).top() - 2
                                               : client.bottom() - kEdge);
  return area;
}

void TMaster_Form::Place_Menu_Tree() {
  if (f_panel_tree == nullptr) return;
  QWidget* parent = f_panel_tree->parentWidget();
  // On tabs the parent is the main tab, which already lies between the tool bar and the status
  // bar, so the tree takes its full height. On the client area the tree must leave both bars free
  // itself.
  if (f_pages != nullptr) {
    f_panel_tree->setGeometry(f_panel_tree->x(), 0, f_panel_tree->width(), parent->height());
  } else {
    const int top = Panel() != nullptr ? Panel()->y() + Panel()->height() : 0;
    const int bottom = F_VirtualStatusBar != nullptr ? F_VirtualStatusBar->y() : parent->height();
    f_panel_tree->setGeometry(f_panel_tree->x(), top, f_panel_tree->width(), std::max(0, bottom - top));
  }
  // The x position is worked out last from the width, which this method does not change, so a
  // width the user dragged survives a resize or a change of language.
  f_panel_tree->move(Right_To_Left() ? parent->width() - f_panel_tree->width() : 0, f_panel_tree->y());
  if (f_panel_menu_tree != nullptr) f_panel_menu_tree->setGeometry(f_panel_tree->rect());
}

void TMaster_Form::Place_Groups_Panel() {
  if (F_Groups_Menu_Panel == nullptr) return;
  QWidget* parent = F_Groups_Menu_Panel->parentWidget();
  const int top = f_pages == nullptr && Panel() != nullptr ? Panel()->y() + Panel()->height() : 0;
  const int bottom = F_VirtualStatusBar != nullptr && f_pages == nullptr ? F_VirtualStatusBar->y() - 50
                                                                         : parent->height() - 50;
  // A visible panel keeps the width the user gave it; placing it while hidden puts it back to 200.
  // It stands on the side opposite the menu tree and stops 50 short of the bottom.
  const int width = F_Groups_Menu_Panel->isVisible() ? F_Groups_Menu_Panel->width() : kGroups_Width;
  const int left = Right_To_Left() ? 5 : parent->width() - width;
  F_Groups_Menu_Panel->setGeometry(left, top, width, std::max(0, bottom - top));
}

void TMaster_Form::Place_In_Work_Area(QWidget* screen) {
  // A screen that is not a window of its own, such as one inside a tab, is laid out by its parent.
  if (screen == nullptr || !screen->isWindow()) return;
  const QRect area = Work_Area_Rect();
  const QPoint origin = mapToGlobal(area.topLeft());
  // The window system's frame (title bar, borders) goes inside the area
  // too. A screen knows its frame once it has been on the screen; until
  // then the main window's own frame stands in for it.
  QMargins frame = screen->windowHandle() != nullptr ? screen->windowHandle()->frameMargins() : QMargins();
  if (frame.isNull() && windowHandle() != nullptr) frame = windowHandle()->frameMargins();
  // Screens are shrunk to fit but not enlarged. In an area 1200 wide with frames of 8 on each
  // side, a screen of 1300 becomes 1184 and one of 600 stays as it is.
  const QSize size(std::min(screen->width(), area.width() - frame.left() - frame.right()),
                   std::min(screen->height(), area.height() - frame.top() - frame.bottom()));
  const int outer_width = size.width() + frame.left() + frame.right();
  const int outer_height = size.height() + frame.top() + frame.bottom();
  // Each further open screen steps down and inwards so that none hides the
  // one before; the steps start again at the corner when the area ends.
  const int room = std::min(area.width() - outer_width, area.height() - outer_height);
  // A screen that is not in the open list has a negative index and counts as the first. The step
  // wraps within the free room: index 5 gives 140, and with a room of 100 that is 140 % 101 = 39.
  // With no room left the screen goes to the corner.
  int step = std::max(0, Open_Form_Index(dynamic_cast<o_preForm*>(screen))) * kCascade_Step;
  step = room > 0 ? step % (room + 1) : 0;
  const int left = Right_To_Left() ? origin.x() + area.width() - outer_width - step : origin.x() + step;
  // setGeometry positions the inside of a window without its frame, so the left and top margins
  // are added to the outer position.
  screen->setGeometry(left + frame.left(), origin.y() + step + frame.top(), size.width(), size.height());
}

void TMaster_Form::Resize_Menu_Tree(int x) {
  QWidget* parent = f_panel_tree->parentWidget();
  // At least 20 stays on either side, so the edge can be caught again. std::clamp needs its lower
  // bound not above the upper one, which means a parent at least 40 wide.
  x = std::clamp(x, 20, parent->width() - 20);
  if (Right_To_Left())
    f_panel_tree->setGeometry(x, f_panel_tree->y(), parent->width() - x, f_panel_tree->height());
  else
    f_panel_tree->resize(x, f_panel_tree->height());
  f_panel_menu_tree->setGeometry(f_panel_tree->rect());
}

void TMaster_Form::Resize_Menu_Group(int x) {
  QWidget* parent = F_Groups_Menu_Panel->parentWidget();
  x = std::clamp(x, 20, parent->width() - 20);
  // The panel stands at the far side: its inner edge follows the pointer.
  if (Right_To_Left())
    F_Groups_Menu_Panel->setGeometry(F_Groups_Menu_Panel->x(), F_Groups_Menu_Panel->y(), x - F_Groups_Menu_Panel->x(),
                                     F_Groups_Menu_Panel->height());
  else
    F_Groups_Menu_Panel->setGeometry(x, F_Groups_Menu_Panel->y(), parent->width() - x, F_Groups_Menu_Panel->height());
}

bool TMaster_Form::eventFilter(QObject* watched, QEvent* event) {
  // Side panels are resized at their edge towards the work area.
  if (watched == f_client && f_pages == nullptr) {
    // These edges are compared with mouse positions on the client. That holds because, without
    // tabs, both panels are direct children of it and share its coordinates.
    auto tree_edge = [this] {
      return Right_To_Left() ? f_panel_tree->x() : f_panel_tree->x() + f_panel_tree->width();
    };
    auto group_edge = [this] {
      return Right_To_Left() ? F_Groups_Menu_Panel->x() + F_Groups_Menu_Panel->width() : F_Groups_Menu_Panel->x();
    };
    // An edge at 300 reacts from 298 to 302. The margin is needed because the part over the panel
    // itself belongs to the panel, and the client sees the pointer only beside it.
    auto near = [](int x, int edge) { return std::abs(x - edge) <= kSizing_Margin; };
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
        event->type() == QEvent::MouseButtonRelease) {
      const int x = static_cast<QMouseEvent*>(event)->position().toPoint().x();
      const bool tree = f_panel_tree->isVisible() && near(x, tree_edge());
      const bool group = F_Groups_Menu_Panel->isVisible() && near(x, group_edge());
      // The press notes which edge was caught and the release does the resizing, so the panel does
      // not move during the drag. Both flags are cleared on release, and the cursor changes only
      // while the left button is up.
      if (event->type() == QEvent::MouseButtonPress) {
        F_Mouse_is_Menu_Tree_Sizing = tree;
        F_Mouse_is_Menu_Group_Sizing = group;
      } else if (event->type() == QEvent::MouseButtonRelease) {
        if (F_Mouse_is_Menu_Tree_Sizing) Resize_Menu_Tree(x);
        if (F_Mouse_is_Menu_Group_Sizing) Resize_Menu_Group(x);
        F_Mouse_is_Menu_Tree_Sizing = F_Mouse_is_Menu_Group_Sizing = false;
      } else if (!(static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
        f_client->setCursor(tree || group ? Qt::SplitHCursor : Qt::ArrowCursor);
      }
    }
  }
  // A double click on the status bar opens the internal mail when unread
  // messages wait.
  if (watched == F_VirtualStatusBar && event->type() == QEvent::MouseButtonDblClick &&
      Output_Services().Unread_Count() > 0)
    Open_Internal_Mail();
  // A screen shown beside the main window goes into the work area.
  if (event->type() == QEvent::Show) {
    // The Show event arrives here because event() installs this filter on child widgets. The test
    // on the open list keeps other dialogs of the main window at the position they chose
    // themselves.
    auto* screen = dynamic_cast<o_preForm*>(watched);
    if (screen != nullptr && screen != this && screen->isWindow() && screen->parentWidget() == this &&
        Open_Form_Index(screen) >= 0)
      Place_In_Work_Area(screen);
  }
  // The event is passed on, so the handling above adds to the widget's normal behaviour and does
  // not replace it.
  return o_preForm::eventFilter(watched, event);
}

void TMaster_Form::changeEvent(QEvent* event) {
  o_preForm::changeEvent(event);
  // A window put back to its normal size is maximized again, while minimized and full-screen
  // states are accepted. The zero timer lets the present state change finish first; with this as
  // its context, the call is dropped if the window is gone by then.
  if (event->type() == QEvent::WindowStateChange && isVisible() &&
      (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) == 0)
    QTimer::singleShot(0, this, [this] { setWindowState(windowState() | Qt::WindowMaximized); });
}

void TMaster_Form::mousePressEvent(QMouseEvent* event) {
  o_preForm::mousePressEvent(event);
  Refocus_Area_Forms();
}

bool TMaster_Form::event(QEvent* event) {
  if (event->type() == QEvent::ChildAdded) {
    auto* child = static_cast<QChildEvent*>(event)->child();
    // Qt may send ChildAdded while the child is still being constructed, so only its widget flag
    // is tested here. The cast to a screen waits for the Show event in eventFilter.
    if (child->isWidgetType()) child->installEventFilter(this);
  }
  return o_preForm::event(event);
}

// ---------------------------------------------------------------------------
// Tool-bar actions

void TMaster_Form::Next_Open_Form() {
  const int i = Open_Form_Index(Get_Area_Form());
  const int count = static_cast<int>(Open_Forms().size());
  // Stops at the last screen without wrapping round: of three, index 2 fails the test 2 <= 1. An
  // area form that is not in the list gives a negative index and nothing happens.
  if (i >= 0 && i <= count - 2) Set_Area_Form(this, Open_Forms()[static_cast<std::size_t>(i + 1)]);
}

void TMaster_Form::Prev_Open_Form() {
  const int i = Open_Form_Index(Get_Area_Form());
  const int count = static_cast<int>(Open_Forms().size());
  // Index 0 has no predecessor, so the first screen stays.
  if (i >= 1 && i <= count - 1) Set_Area_Form(this, Open_Forms()[static_cast<std::size_t>(i - 1)]);
}

void TMaster_Form::Show_Open_Forms_Menu() {
  Refocus_Area_Forms();
  OpenPopupMenu->clear();
  const bool arabic = GetLanguage() == ARABIC;
  QAction* title = OpenPopupMenu->addAction(
      To_QString(arabic ? Utf8_To_Cp1256("الشاشات المفتوحة") : std::string("Opened Forms")));
  title->setObjectName("OPENED_FORMS");
  title->setEnabled(false);
  title->setData(-1);
  QAction* separator = OpenPopupMenu->addSeparator();
  separator->setObjectName("OPENED_FORMS_SEP1");
  separator->setData(-1);
  // A copy of the list, so the indexes given to the entries belong to one state of it.
  const std::vector<o_preForm*> forms = Open_Forms();
  for (std::size_t i = 0; i < forms.size(); ++i) {
    QAction* entry = OpenPopupMenu->addAction(forms[i]->windowTitle());
    entry->setObjectName(QString("OPENED_FORM_%1").arg(i));
    entry->setCheckable(true);
    entry->setChecked(forms[i] == Get_Area_Form());
    entry->setData(static_cast<int>(i));
    // The entry keeps an index and not a pointer, so a screen closed while the menu is open cannot
    // be reached through a stale address; Open_Form_Item_Click checks the range again.
    const int index = static_cast<int>(i);
    connect(entry, &QAction::triggered, this, [this, index] { Open_Form_Item_Click(index); });
  }
  OpenPopupMenu->setLayoutDirection(Right_To_Left() ? Qt::RightToLeft : Qt::LeftToRight);
  // Used when the tool bar or its button is absent: the middle of the window, just below the menu
  // bar.
  QPoint at = mapToGlobal(QPoint(width() / 2, Client_Top()));
  if (Panel() != nullptr)
    if (O_UserBtn* button = Panel()->Button("SYS_BTN_COMBO_OPEN_FORMS"))
      at = button->mapToGlobal(QPoint(button->width() / 2, button->height()));
  OpenPopupMenu->popup(at);
}

void TMaster_Form::Open_Form_Item_Click(int index) {
  Refocus_Area_Forms();
  if (index < 0 || index >= static_cast<int>(Open_Forms().size())) return;
  o_preForm* form = Open_Forms()[static_cast<std::size_t>(index)];
  // Both conditions are needed: a screen may be the area form while another window is active, and
  // then it still has to be brought forward.
  if (form == Get_Area_Form() && form->isActiveWindow()) return;
  Set_Area_Form(this, form);
}

void TMaster_Form::Toggle_Menu_Tree() {
  f_panel_tree->setVisible(!f_panel_tree->isVisible());
  // The tree and the menu buttons share the same space, so showing one hides the other. Hiding the
  // tree does not bring the buttons back.
  if (f_panel_tree->isVisible()) F_Menus_Area->SetVisible(false);
  update();
}

void TMaster_Form::Toggle_Menu_Buttons() {
  // The buttons are loaded on first showing and kept; later toggles find a count above 0 and only
  // change the visibility.
  if (!F_Menus_Area->Visible() && F_Menus_Area->count() == 0) F_Menus_Area->Load_From_Menu(Active_Main_Menu());
  F_Menus_Area->SetVisible(!F_Menus_Area->Visible());
  if (F_Menus_Area->Visible()) {
    f_panel_tree->hide();
    F_Groups_Menu_Panel->hide();
  }
  update();
}

void TMaster_Form::Toggle_Groups_Panel() {
  if (F_Groups_Menu_Panel->Active_Group() == nullptr) return;
  F_Groups_Menu_Panel->setVisible(!F_Groups_Menu_Panel->isVisible());
  if (F_Groups_Menu_Panel->isVisible()) {
    F_Groups_Menu_Panel->raise();
    // The menu buttons give way here too, but the tree may stay open, as it stands on the other
    // side.
    F_Menus_Area->SetVisible(false);
  }
  update();
}

void TMaster_Form::Show_Calendar_Btn(QObject* sender) {
  TCalendar_Form calendar(this);
  calendar.SetLanguage(GetLanguage());
  calendar.SetDType(Main_Data().Date_Type);
  if (auto* control = qobject_cast<QWidget*>(sender)) {
    const QPoint below = control->mapToGlobal(QPoint(Right_To_Left() ? 0 : control->width(), control->height()));
    // The calendar hangs under the button, aligned with its right edge, or with its left edge in a
    // right-to-left language. A button whose lower right corner is at (500, 40) and a calendar 200
    // wide give (300, 40).
    calendar.move(Right_To_Left() ? below : below - QPoint(calendar.width(), 0));
  } else {
    calendar.move(QCursor::pos());
  }
  Run_Modal(calendar);
}

void TMaster_Form::Show_Calculator_Btn(QObject*) {
  TCalculator_Form calculator(this);
  calculator.SetLanguage(GetLanguage());
  if (Panel() != nullptr) calculator.SetControl(Panel()->Button("SYS_BTN_CALCULATOR"));
  Run_Modal(calculator);
}

void TMaster_Form::Open_Internal_Mail() { Show_Form_By_Id("USER_BAREED_FORM", kLogicFalse, GetLanguage()); }

// ---------------------------------------------------------------------------
// Language and closing

void TMaster_Form::Set_Lang(T_Language language) {
  // The base goes first, so GetLanguage() and Right_To_Left() already give the new answers to
  // everything below.
  o_preForm::Set_Lang(language);
  Place_Menu_Tree();
  if (f_pages != nullptr) f_pages->SetLanguage(GetLanguage());
  // The menu changes language before the bar is synchronised, since the bar is built from it.
  if (o_main_menu* menu = Active_Main_Menu()) menu->SetLanguage(GetLanguage());
  if (f_menu_bar != nullptr) f_menu_bar->Sync();
  // The tests for null are needed because this method also serves windows whose parts are not all
  // made.
  if (F_Menus_Area != nullptr) F_Menus_Area->Setlanguage(GetLanguage());
  Main_Data().Current_Language = GetLanguage();
  Main_Data().Lang_Mode = GetLang_Mode();
  if (F_Groups_Menu_Panel != nullptr) {
    F_Groups_Menu_Panel->SetLanguage(GetLanguage());
    if (F_Groups_Menu_Panel->Active_Group_Index() >= 0) Place_Groups_Panel();
  }
  // Runs over a copy, so a change to the list of open screens during the loop does not invalidate
  // the iteration. Screens belonging to this window are placed again because the cascade starts
  // from the other side in the other direction.
  for (o_preForm* form : std::vector<o_preForm*>(Open_Forms())) {
    form->Set_Lang(GetLanguage());
    if (form->parentWidget() == this) Place_In_Work_Area(form);
  }
  if (f_pages != nullptr) {
    f_pages->setLayoutDirection(Right_To_Left() ? Qt::RightToLeft : Qt::LeftToRight);
    // Tab 0 is the main tab, whose panels were handled above. On each other page the first screen
    // found takes the language and the search ends there.
    for (int i = 1; i < f_pages->count(); ++i) {
      const QObjectList& children = f_pages->widget(i)->children();
      for (QObject* child : children)
        if (auto* screen = dynamic_cast<o_preForm*>(child)) {
          screen->Set_Lang(GetLanguage());
          break;
        }
    }
  }
  if (F_VirtualStatusBar != nullptr) F_VirtualStatusBar->fill_bar_text();
  Layout_Client();
}

void TMaster_Form::Form_Close_Query(QObject* sender, bool& CanClose) {
  // Checked before the base is asked, so a program set not to close refuses without showing a
  // question.
  if (Get_Main_Param_Text(Getsession_id(), "S_NOT_CLOSED_PROG") == "1") {
    CanClose = false;
    return;
  }
  o_preForm::Form_Close_Query(sender, CanClose);
  // A run with open screens ends only when the user says so; then each
  // screen is closed in turn, and one with unsaved changes asks again.
  if (CanClose && !Open_Forms().empty() && Confirm_Exit() != kLogicTrue) CanClose = false;
  // Last because it really closes screens: it runs only when the base and the user have agreed.
  // Any status other than 0 keeps the main window open.
  if (CanClose && Close_All_Open_Forms() != 0) CanClose = false;
}

void TMaster_Form::Set_Logo_Captions(const std::string& first, const std::string& second) {
  // An empty first caption keeps the built-in text, while an empty second one clears its label.
  if (!first.empty()) O_GradLabel1->SetCaption(first);
  Logo_Label_2->SetCaption(second);
}

std::unique_ptr<TMaster_Form> Create_Master_Form() {
  auto form = std::make_unique<TMaster_Form>();
  form->Create(nullptr);
  return form;
}

void Register_Master_Form_Factory() {
  Set_Main_Window_Factory([](O_Main& app) -> std::unique_ptr<QWidget> {
    std::unique_ptr<TMaster_Form> form = Create_Master_Form();
    // The captions and the hook must be set before Start_Form: Start_Main calls the hook and then
    // hides the logo panel, so later values would have no effect on the start.
    form->Set_Logo_Captions(app.Logo_Caption, app.Logo_Caption2);
    form->SetAfter_Start_Form(app.After_Start_Master_Form);
    form->Start_Form(form.get());
    return form;
  });
}

}  // namespace vdo

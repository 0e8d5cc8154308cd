// The main window offscreen: the side panels at start, the close query,
// screens opened from the menu landing in the work area and in the
// open-forms list, the tool-bar actions on the open-forms list, and the
// window grabbed in English and, after Alt+L, in Arabic (grabs written to
// VDO_SHELL_GRAB_DIR) with probes of the mirrored side.
#include "shell/main_window/master_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include "controls/base/menu_bar.h"
#include "controls/panels/panels.h"
#include "forms/base/open_forms.h"
#include "controls/panels/progress.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/toolbars/tool_bars.h"
#include "shell/main_window/menu_areas.h"
#include "shell/main_window/menu_groups.h"
#include "shell/main_window/menu_tree.h"
#include "shell/main_window_kit.h"

namespace vdo {
namespace {

// A screen whose answer to the close query a test controls. The flag is read at each query, so it
// can be changed while the screen is open.
class Shipment_Screen : public o_preForm {
 public:
  Shipment_Screen() {
    SetOnCloseQuery([this](QObject*, bool& can_close) { can_close = !refuse; });
  }
  bool refuse = false;
};

// "Class" joins this definition to the class registered under the same name, while "Id", with a
// single T, is what Show_Form_By_Id and Create_Form_By_Id are given.
constexpr std::string_view kShipment_Screen = R"({
  "Class": "TT_MW_SHIPMENT", "Width": 500, "Height": 300,
  "Form_Prop": {"Class": "O_PFrmProp", "Name": "P1", "Id": "T_MW_SHIPMENT",
                "Caption": {"AText": "شحنة", "LText": "Shipment"}},
  "Components": []
})";

class Master_Form_Test : public ::testing::Test {
 protected:
  Master_Form_Test() {
    // The definition and the class are registered under one name before any menu click, since
    // opening the screen by its id needs both.
    Register_Screen_Definition("TT_MW_SHIPMENT", "mw_shipment.json", kShipment_Screen);
    Register_Form_Class("TT_MW_SHIPMENT", fkProcess, [] { return std::make_unique<Shipment_Screen>(); });
    menu = Make_Menu({Screens_Menu("A", 4), Menu_Spec{"SHIP", "Shipments", {{"SHIP1", "New shipment"}}}});
    // The language is read when the item is clicked, so a screen opened after a switch comes up in
    // the new one.
    menu->Get_Menu_Item("SHIP1")->SetOnClick(
        [](O_Menu_Item*) { Show_Form_By_Id("T_MW_SHIPMENT", kLogicFalse, Main_Data().Current_Language); });
    // The active menu is a plain pointer; the fixture's `menu` keeps ownership and must outlive
    // its use by the window.
    Set_Active_Main_Menu(menu.get());
    Main_Data().Current_Language = LATIN;
  }
  ~Master_Form_Test() override {
    // The window goes first, while the menu, the modules and the screen class it works with still
    // exist. Modules are removed from the last to the first, so the indexes still to be visited
    // stay valid.
    window.reset();
    for (int i = Modules_List().count() - 1; i >= 0; --i) Modules_List().Remove(Modules_List().get_obj(i));
    Unregister_Form_Class("TT_MW_SHIPMENT");
  }

  // The window made, started and shown in English.
  TMaster_Form& start(int modules = 1) {
    // The modules come before the window because their number decides whether the tree panel
    // shows. They are added to what the list already holds, so a test that calls start() again
    // must empty the list in between.
    for (int i = 0; i < modules; ++i) Modules_List().Add(std::make_unique<O_Module>("", "M" + std::to_string(i)));
    window = Create_Master_Form();
    window->Set_Lang(LATIN);
    window->Show_Form(kLogicTrue, kLogicFalse);
    // Lets the pending show and layout events run, so that tests read settled geometry.
    QApplication::processEvents();
    return *window;
  }
  Shipment_Screen* open_shipment() {
    menu->Get_Menu_Item("SHIP1")->Click();
    // Gives null when the form now in the work area is not a Shipment_Screen, so callers check the
    // result before using it.
    return dynamic_cast<Shipment_Screen*>(Get_Area_Form());
  }
  QRect global_work_area() const {
    // Work_Area_Rect is in the window's own coordinates, while an open screen is a window of its
    // own with a position on the desktop. Moving the corner and keeping the size makes the two
    // comparable.
    const QRect area = window->Work_Area_Rect();
    return QRect(window->mapToGlobal(area.topLeft()), area.size());
  }

  // Declared first and so destroyed last: the session and its parameters outlast the menu and the
  // window.
  Window_Session session;
  Message_Recorder messages;
  std::unique_ptr<o_main_menu> menu;
  std::unique_ptr<TMaster_Form> window;
};

TEST_F(Master_Form_Test, OneModuleHidesTheTreeTwoShowIt) {
  for (const int modules : {1, 2}) {
    SCOPED_TRACE(modules);
    TMaster_Form& main = start(modules);
    EXPECT_EQ(main.Panel_Tree()->isVisible(), modules == 2);
    EXPECT_EQ(main.Panel_MenuTree()->Tree()->ItemCount(), 2);
    // The tolerance of 1 takes up the rounding of the integer division.
    EXPECT_NEAR(main.Panel_Tree()->width(), main.Client()->width() / 4, 1);
    // No menu groups: no toggle button, the groups panel hidden.
    EXPECT_EQ(main.Groups_Menu_Panel()->Active_Group_Index(), -1);
    EXPECT_FALSE(main.Panel()->Button("SYS_BTN_TOGGEL_OUTLOOK")->isVisible());
    EXPECT_FALSE(main.Logo_Panel()->isVisible());
    EXPECT_FALSE(main.Menus_Area()->Visible()) << "_SHOW_MENU_BUTTONS is off";
    EXPECT_EQ(main.Menus_Area()->count(), 0) << "the buttons are made when first shown";
    // The buttons and the tree share one place, so showing either hides the other. The tree comes
    // up here even with one module, where it was hidden at start.
    main.Toggle_Menu_Buttons();
    EXPECT_TRUE(main.Menus_Area()->Visible());
    EXPECT_EQ(main.Menus_Area()->count(), 5);
    EXPECT_FALSE(main.Panel_Tree()->isVisible());
    main.Toggle_Menu_Tree();
    EXPECT_TRUE(main.Panel_Tree()->isVisible());
    EXPECT_FALSE(main.Menus_Area()->Visible());
    // The same order as in the destructor. Without the clearing, the second pass would start with
    // three modules and not two.
    window.reset();
    for (int i = Modules_List().count() - 1; i >= 0; --i) Modules_List().Remove(Modules_List().get_obj(i));
  }
}

TEST_F(Master_Form_Test, AScreenFromTheMenuLandsInTheWorkAreaAndTheOpenFormsList) {
  TMaster_Form& main = start();
  Shipment_Screen* first = open_shipment();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Open_Forms(), (std::vector<o_preForm*>{first}));
  EXPECT_EQ(first->parentWidget(), &main);
  const QRect area = global_work_area();
  EXPECT_TRUE(area.contains(first->geometry())) << "area " << area.x() << "," << area.y() << " screen "
                                                << first->x() << "," << first->y();
  EXPECT_EQ(first->frameGeometry().left(), area.left()) << "the frame too lies in the area";
  // Both sides are desktop coordinates: the screen's top must lie below the tool bar's bottom
  // edge.
  EXPECT_GT(first->geometry().top(), main.mapToGlobal(main.Panel()->geometry().bottomLeft()).y());

  // A second instance; the arrows stop at the ends of the list.
  std::unique_ptr<o_preForm> second(Create_Form_By_Id("T_MW_SHIPMENT"));
  second->Show_Form_Mode(kLogicFalse, kLogicTrue);
  ASSERT_EQ(Open_Forms().size(), 2u);
  EXPECT_EQ(Get_Area_Form(), second.get());
  // Both are windows of the main window (they minimise with it); the second
  // lies down and inwards from the first, inside the area.
  EXPECT_EQ(first->windowType(), Qt::Dialog);
  EXPECT_EQ(second->parentWidget(), &main);
  EXPECT_GT(second->x(), first->x());
  EXPECT_GT(second->y(), first->y());
  EXPECT_TRUE(area.contains(second->geometry()));
  main.Next_Open_Form();
  EXPECT_EQ(Get_Area_Form(), second.get()) << "next on the last does nothing";
  main.Prev_Open_Form();
  EXPECT_EQ(Get_Area_Form(), first);
  main.Prev_Open_Form();
  EXPECT_EQ(Get_Area_Form(), first) << "previous on the first does nothing";

  main.Show_Open_Forms_Menu();
  const QList<QAction*> entries = main.Open_Popup_Menu()->actions();
  // The title, a separator and one entry for each of the two screens. The checked entry is the one
  // in the work area, here the first screen, and triggering the other brings it forward.
  ASSERT_EQ(entries.size(), 4);
  EXPECT_EQ(entries[0]->objectName(), "OPENED_FORMS");
  EXPECT_FALSE(entries[0]->isEnabled());
  EXPECT_TRUE(entries[1]->isSeparator());
  EXPECT_EQ(entries[2]->objectName(), "OPENED_FORM_0");
  EXPECT_TRUE(entries[2]->isChecked());
  EXPECT_FALSE(entries[3]->isChecked());
  entries[3]->trigger();
  EXPECT_EQ(Get_Area_Form(), second.get());
  main.Open_Popup_Menu()->hide();

  // In Arabic the screens hang from the area's right edge.
  main.Set_Lang(ARABIC);
  // The area is asked for again because the switch mirrors the side panels; `area` above still
  // holds the English layout.
  EXPECT_EQ(first->frameGeometry().right(), global_work_area().right());
  // Freed while the main window is alive. That window is its Qt parent and would delete it as a
  // child, leaving this pointer to delete it a second time.
  second.reset();
}

TEST_F(Master_Form_Test, TheOpenFormsMenuWithoutScreensHoldsItsTitle) {
  TMaster_Form& main = start();
  main.Show_Open_Forms_Menu();
  // The title and the separator; each open screen would add one more.
  EXPECT_EQ(main.Open_Popup_Menu()->actions().size(), 2);
  EXPECT_TRUE(main.Open_Popup_Menu()->isVisible());
  main.Open_Popup_Menu()->hide();
}

TEST_F(Master_Form_Test, RestoringTheWindowLeavesItMaximised) {
  TMaster_Form& main = start();
  main.setWindowState(Qt::WindowNoState);
  QApplication::processEvents();
  EXPECT_TRUE(main.windowState() & Qt::WindowMaximized);
}

TEST_F(Master_Form_Test, TheWindowStaysOpenWhileForbiddenOrRefusedOrWhileAScreenRefuses) {
  // Columns: S_NOT_CLOSED_PROG, the screen refuses, the user's answer to
  // "Are you sure that you want to exit ?", the window closes.
  struct Case {
    const char* name;
    const char* not_closed;
    bool refuse;
    T_Logic answer;
    bool closes;
  };
  // Each of the first three cases has a single reason to stay open. In the second the user answers
  // yes, so the screen's refusal alone keeps the window; in the last nothing objects, and the
  // window and its screen both close.
  for (const Case c : {Case{"forbidden", "1", false, kLogicTrue, false},
                       Case{"a screen refuses", "0", true, kLogicTrue, false},
                       Case{"the user stays", "0", false, kLogicFalse, false},
                       Case{"free", "0", false, kLogicTrue, true}}) {
    SCOPED_TRACE(c.name);
    session.Set_Param("S_NOT_CLOSED_PROG", c.not_closed);
    TMaster_Form& main = start();
    // A QPointer turns null when its object is deleted, so the check after the close is valid
    // whether or not the screen went with the window.
    QPointer<Shipment_Screen> screen = open_shipment();
    ASSERT_NE(screen, nullptr);
    screen->refuse = c.refuse;
    messages.clear();
    messages.answer(c.answer);
    // close() returns whether the window accepted the close, which must agree with what is visible
    // and with the list of open forms.
    EXPECT_EQ(main.close(), c.closes);
    EXPECT_EQ(main.isVisible(), !c.closes);
    EXPECT_EQ(Open_Forms().empty(), c.closes);
    const bool asked = !messages.boxes.empty() && messages.boxes.front().text.find("want to exit") != std::string::npos;
    EXPECT_EQ(asked, std::string(c.not_closed) == "0") << "a run with an open screen asks before it ends";
    // The flag is dropped before the window is freed, so a surviving screen no longer objects to
    // closing.
    if (screen != nullptr) screen->refuse = false;
    window.reset();
    for (int i = Modules_List().count() - 1; i >= 0; --i) Modules_List().Remove(Modules_List().get_obj(i));
  }
}

TEST_F(Master_Form_Test, AltLMirrorsTheMenuBarThePanelsAndTheBar) {
  // Two modules, so that the tree panel is visible and its side can be checked.
  TMaster_Form& main = start(2);
  QDir().mkpath(VDO_SHELL_GRAB_DIR);
  // Gives the horizontal centre of the first menu item, after pending events, so a change of
  // language has been laid out before it is measured.
  auto first_item_left = [&main] {
    QApplication::processEvents();
    return main.Menu_Bar()->actionGeometry(main.Menu_Bar()->actions().first()).center().x();
  };
  const int half = main.width() / 2;
  EXPECT_LT(first_item_left(), half);
  EXPECT_EQ(main.Panel_Tree()->x(), 0);
  const QWidget* first_button = main.Panel()->Button("SYS_BTN_CALCULATOR");
  EXPECT_LT(first_button->x(), half);
  EXPECT_TRUE(main.grab().save(QString(VDO_SHELL_GRAB_DIR) + "/main_window_en.png"));

  main.activateWindow();
  main.Panel_MenuTree()->SetFocus();
  // Offscreen there may be no focus widget even after SetFocus, so the key then goes to the tree,
  // a widget inside the main window.
  QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : main.Panel_MenuTree()->Tree();
  QTest::keyClick(target, Qt::Key_L, Qt::AltModifier);
  QApplication::processEvents();
  EXPECT_EQ(main.GetLanguage(), ARABIC);
  EXPECT_EQ(Main_Data().Current_Language, ARABIC);
  EXPECT_GT(first_item_left(), half);
  // QRect::right() is x + width - 1, hence the - 1. In a client 1000 wide, a panel of 250 flush
  // with the right edge has x 750 and right() 999.
  EXPECT_EQ(main.Panel_Tree()->geometry().right(), main.Client()->width() - 1);
  EXPECT_GT(first_button->x(), half);
  EXPECT_EQ(main.Panel_MenuTree()->Tree()->Language(), ARABIC);
  EXPECT_TRUE(main.grab().save(QString(VDO_SHELL_GRAB_DIR) + "/main_window_ar.png"));
}

TEST_F(Master_Form_Test, TheProgressPanelSitsOnTheToolBarByTheLanguage) {
  TMaster_Form& main = start();
  O_Gage_Process* panel = main.Inner_Frame_Panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel, Get_Gage_Process());
  EXPECT_EQ(panel->parentWidget(), main.Client());
  struct Case {
    const char* what;
    T_Language language;
    int width;  // 0: as it is
  };
  const Case cases[] = {{"left to right", LATIN, 0},
                        {"right to left", ARABIC, 0},
                        {"right to left, resized", ARABIC, 1000},
                        {"left to right again", LATIN, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    main.Set_Lang(c.language);
    if (c.width > 0) {
      // A maximised window would not take the new width, so that state is left first. The checks
      // below measure the client itself and do not count on 1000.
      main.setWindowState(Qt::WindowNoState);
      main.resize(c.width, main.height());
    }
    QApplication::processEvents();
    const QWidget* client = main.Client();
    // The division comes before the multiplication, and the rounding depends on it: a client of
    // 1001 gives 333 * 2 = 666, where 1001 * 2 / 3 would give 667.
    EXPECT_EQ(panel->width(), client->width() / 3 * 2);
    EXPECT_EQ(panel->y(), main.Panel()->y() + 1) << "in the tool bar's row";
    // A gap of 50 pixels is kept on the side where a line of text ends: right in English, left in
    // Arabic. With a client of 1001 the English panel runs from x 285 to 950.
    if (c.language == LATIN)
      EXPECT_EQ(panel->geometry().right() + 1, client->width() - 50);
    else
      EXPECT_EQ(panel->x(), 50);
    EXPECT_EQ(panel->Language(), c.language);
  }
  // A long run's caption shows on the window; grabbed in both languages.
  QDir().mkpath(VDO_SHELL_GRAB_DIR);
  for (const T_Language language : {LATIN, ARABIC}) {
    main.Set_Lang(language);
    // Both captions are passed at once and the panel shows the one for its language. The Arabic
    // text is converted to code page 1256, so the comparison below converts it too.
    Show_Process_Caption(Utf8_To_Cp1256("تحميل الجدول"), "Loading the grid");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->Caption_Text(), language == LATIN ? "Loading the grid" : Utf8_To_Cp1256("تحميل الجدول"));
    EXPECT_TRUE(main.grab().save(QString(VDO_SHELL_GRAB_DIR) + "/main_window_progress_" +
                                 (language == LATIN ? "en" : "ar") + ".png"));
  }
  main.Activate_Form();
  EXPECT_EQ(panel->Caption_Text(), "") << "the captions are cleared when the window activates";
}

TEST_F(Master_Form_Test, TheMenuAreasAreGrabbedInBothLanguages) {
  TMaster_Form& main = start();
  QDir().mkpath(VDO_SHELL_GRAB_DIR);
  // The buttons are made when first shown, so this must come before Get_Item(0).
  main.Toggle_Menu_Buttons();
  ASSERT_TRUE(main.Menus_Area()->Visible());
  // A copy of the rectangle, so it keeps the English position; the Arabic one is read again after
  // the switch.
  const QRect first = main.Menus_Area()->Get_Item(0)->F_Btn->geometry();
  EXPECT_LT(first.left(), main.width() / 2);
  EXPECT_GT(first.top(), main.Panel()->geometry().bottom()) << "below the tool bar";
  EXPECT_TRUE(main.grab().save(QString(VDO_SHELL_GRAB_DIR) + "/main_window_areas_en.png"));
  main.Set_Lang(ARABIC);
  EXPECT_GT(main.Menus_Area()->Get_Item(0)->F_Btn->geometry().left(), main.width() / 2);
  EXPECT_TRUE(main.grab().save(QString(VDO_SHELL_GRAB_DIR) + "/main_window_areas_ar.png"));
}

}  // namespace
}  // namespace vdo

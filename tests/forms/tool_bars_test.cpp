// Tool bars: the buttons each class makes in order, heights and button
// widths, switching by id in and out of read-only sessions, layout from
// the leading edge in both directions, hot keys, and grabs of the
// data-entry and main bars.
#include "forms/toolbars/tool_bars.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/edits/code_edit.h"
#include "controls/edits/image.h"
#include "forms/base/pre_form.h"
#include "forms/forms_test_kit.h"
#include "forms/base/report_services.h"
#include "modules/popup_menu.h"

namespace vdo {
namespace {

// Lists the button ids in the order the bar keeps them, hidden buttons included, so one comparison
// checks both the set and the order.
std::vector<std::string> Ids(const O_Basic_ToolBar& bar) {
  std::vector<std::string> ids;
  for (O_UserBtn* b : bar.Buttons()) ids.push_back(b->Btn_Id());
  return ids;
}

class ToolBarTest : public ::testing::Test {
 protected:
  // Makes a screen without a bar. A test then makes the bar with this screen as its owner and
  // hands it over with SetPanel, and uses the plain bar pointer only while the screen lives.
  std::unique_ptr<o_preForm> screen(T_Form_Fire_Mode mode = ffmMaster) {
    auto form = Create_Form<o_preForm>(nullptr);
    form->SetFire_Mode(mode);
    form->resize(200, 300);
    return form;
  }

  // The test framework makes a new fixture object for each test, so the session and the message
  // recorder are constructed anew each time.
  Forms_Session session;
  Message_Recorder messages;
};

TEST_F(ToolBarTest, EachClassMakesItsButtonsInOrder) {
  using Make = std::function<O_Basic_ToolBar*(QWidget*)>;
  const std::vector<std::string> nav = {"SYS_BTN_FIRST", "SYS_BTN_PREV", "SYS_BTN_NEXT", "SYS_BTN_LAST"};
  // The first list is taken by value and extended, so nav itself stays unchanged and can be
  // appended to several rows.
  auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // One bar to build and what it should hold. The fire mode belongs to the row because the same
  // class makes fewer buttons on a slave screen: the data-entry and process bars leave out
  // SYS_BTN_CLEAR_FORM there.
  struct Row {
    const char* name;
    Make make;
    T_Form_Fire_Mode mode;
    std::vector<std::string> ids;  // before the basic bar's buttons
  };
  const std::vector<Row> rows = {
      {"basic", [](QWidget* o) { return new O_Basic_ToolBar(o); }, ffmMaster, {}},
      {"navigation", [](QWidget* o) { return new O_Navigation_ToolBar(o); }, ffmMaster, nav},
      {"print preview", [](QWidget* o) { return new O_PrnPrevForm_ToolBar(o); }, ffmMaster,
       with({"SYS_BTN_ZOOM_IN", "SYS_BTN_ZOOM_OUT"}, nav)},
      {"search", [](QWidget* o) { return new O_SForm_ToolBar(o); }, ffmMaster,
       with({"SYS_BTN_MARK", "SYS_BTN_CHOOSE", "SYS_BTN_FILTER"}, nav)},
      {"report output", [](QWidget* o) { return new O_ROForm_ToolBar(o); }, ffmMaster,
       with({"SYS_BTN_REFRESH_REP", "SYS_BTN_SAVE", "SYS_BTN_PRINT", "SYS_BTN_PRINTPREVIEW", "SYS_BTN_CUSTOMIZE",
             "SYS_BTN_ZOOM_IN", "SYS_BTN_ZOOM_OUT", "SYS_BTN_CANCELREPORT", "SYS_BTN_EXPORT", "SYS_BTN_HTML",
             "SYS_BTN_SEND_EMAIL", "SYS_BTN_PDF"},
            nav)},
      {"data entry", [](QWidget* o) { return new O_DEForm_ToolBar(o); }, ffmMaster,
       with({"SYS_BTN_FORM_MENU", "SYS_BTN_CLEAR_FORM", "SYS_BTN_SAVE", "SYS_BTN_MODIFY", "SYS_BTN_DELETE",
             "SYS_BTN_PRINT"},
            nav)},
      {"data entry, slave screen", [](QWidget* o) { return new O_DEForm_ToolBar(o); }, ffmSlave,
       with({"SYS_BTN_FORM_MENU", "SYS_BTN_SAVE", "SYS_BTN_MODIFY", "SYS_BTN_DELETE", "SYS_BTN_PRINT"}, nav)},
      {"process", [](QWidget* o) { return new O_PForm_ToolBar(o); }, ffmMaster,
       {"SYS_BTN_FORM_MENU", "SYS_BTN_CLEAR_FORM", "SYS_BTN_PROCESS"}},
      {"process, slave screen", [](QWidget* o) { return new O_PForm_ToolBar(o); }, ffmSlave,
       {"SYS_BTN_FORM_MENU", "SYS_BTN_PROCESS"}},
      {"report request", [](QWidget* o) { return new O_RQForm_ToolBar(o); }, ffmMaster,
       {"SYS_BTN_FORM_MENU", "SYS_BTN_CLEAR_FORM", "SYS_BTN_PAGESETUP", "SYS_BTN_VALIDATE_FORM", "SYS_BTN_PRINT",
        "SYS_BTN_EXPORT", "SYS_BTN_DISPLAY", "SYS_BTN_ADD_COLUMNS", "SYS_BTN_EXTRA_OBJ_FILTER"}},
      {"main window (no internal mail)", [](QWidget* o) { return new O_MainForm_ToolBar(o); }, ffmMaster,
       {"SYS_BTN_CALCULATOR", "SYS_BTN_CALENDAR", "SYS_BTN_NEXT_FORM", "SYS_BTN_COMBO_OPEN_FORMS",
        "SYS_BTN_PREV_FORM", "SYS_BTN_TOGGEL_MEU_TREE", "SYS_BTN_MENU_AS_BTN", "SYS_BTN_TOGGEL_OUTLOOK"}},
  };
  // Only the bilingual mode adds the language toggle. Both single-language modes are run to show
  // that neither has it.
  for (const T_Language_Mode mode : {BILENGUAL, Arab, English}) {
    session.Set_Company_Mode(mode);
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (mode == BILENGUAL ? ", bilingual company" : ", one language"));
      // The fire mode is set on the screen before the bar is made for it, because the set of
      // buttons depends on that mode.
      auto form = screen(row.mode);
      O_Basic_ToolBar* bar = row.make(form.get());
      form->SetPanel(bar);
      // The expected list is built in bar order: the row's own buttons, then the toggle if there
      // is one, then cancel. For the basic bar this gives toggle and cancel in a bilingual company
      // and cancel alone otherwise.
      std::vector<std::string> expected = row.ids;
      if (mode == BILENGUAL) expected.push_back("SYS_BTN_LANGUAGE_TOGGLE");
      expected.push_back("SYS_BTN_CANCEL");
      // The search bar adds its search box and filter button after them.
      if (std::string(row.name) == "search") expected.push_back("SYS_BTN_FILTER_SEARCH");
      EXPECT_EQ(Ids(*bar), expected);
      // The main window's bar is recognised by the start of its row name, so renaming that row
      // changes the sizes checked below. In both sizes a button is 4 pixels narrower than the bar
      // is high: 21 against 25, and 28 against 32.
      const bool main = std::string(row.name).starts_with("main");
      EXPECT_EQ(bar->height(), main ? 25 : 32);
      for (O_UserBtn* b : bar->Buttons()) {
        if (b->Btn_Id() == "SYS_BTN_FILTER_SEARCH") continue;  // it shows a caption
        EXPECT_EQ(b->width(), main ? 21 : 28) << b->Btn_Id();
      }
    }
  }
}

TEST_F(ToolBarTest, HideAllLeavesCancelAndTheToggleOfABilingualCompany) {
  for (const T_Language_Mode mode : {BILENGUAL, English}) {
    session.Set_Company_Mode(mode);
    auto form = screen();
    auto* bar = new O_DEForm_ToolBar(form.get());
    form->SetPanel(bar);
    bar->Hide_All_Buttons();
    std::vector<std::string> shown;
    // Hidden buttons stay in the bar's list, so the visible ones have to be picked out. The screen
    // is not shown in this test, so btn_visible must answer for the button's own setting and not
    // for whether it is on the display.
    for (O_UserBtn* b : bar->Buttons())
      if (bar->btn_visible(b->Btn_Id())) shown.push_back(b->Btn_Id());
    const std::vector<std::string> expected =
        mode == BILENGUAL ? std::vector<std::string>{"SYS_BTN_LANGUAGE_TOGGLE", "SYS_BTN_CANCEL"}
                          : std::vector<std::string>{"SYS_BTN_CANCEL"};
    EXPECT_EQ(shown, expected);
  }
}

TEST_F(ToolBarTest, NextAndPreviousFormCarryTheHintsOfWhatTheyDo) {
  auto form = screen();
  auto* bar = new O_MainForm_ToolBar(form.get());
  form->SetPanel(bar);
  EXPECT_EQ(bar->Button("SYS_BTN_NEXT_FORM")->Hint().LText(), "Next Form");
  EXPECT_EQ(bar->Button("SYS_BTN_NEXT_FORM")->ResID(), "NEXT_FORM");
  EXPECT_EQ(bar->Button("SYS_BTN_PREV_FORM")->Hint().LText(), "Previous Form");
  EXPECT_EQ(bar->Button("SYS_BTN_PREV_FORM")->ResID(), "PREV_FORM");
  EXPECT_EQ(bar->Button("SYS_BTN_CANCEL")->ResID(), "EXIT_BUTTON");
  EXPECT_EQ(bar->Button("SYS_BTN_CANCEL")->Hint().LText(), "Close Form and Exit");
  // Every picture of the vocabulary is a resource of the program.
  for (int i = 0; i < bbCount; ++i) {
    QImage picture(QString(":/bitmaps/") + Bar_Button_Def(static_cast<T_Bar_Button>(i)).res_id + ".png");
    EXPECT_FALSE(picture.isNull()) << Bar_Button_Def(static_cast<T_Bar_Button>(i)).res_id;
  }
  EXPECT_TRUE(bar->Button("SYS_BTN_CALCULATOR")->Hint().AText() != "");
}

// Save and modify exclude each other: switching one on switches the other off, while switching one
// off leaves the other alone. The answer of Status_Btn is the state the button had before the
// call, not the one it has now.
TEST_F(ToolBarTest, StatusBtnTable) {
  // Columns: read-only session, save and modify before, the id switched
  // and to what; then the answer and save and modify after.
  struct Row {
    const char* name;
    bool read_only;
    bool save_before, modify_before;
    const char* id;
    T_Logic on_off;
    T_Logic answer;
    bool save_after, modify_after;
  };
  // In the first row a read-only session refuses save, and modify stays on, so a refused request
  // does not touch the other button. In the second row save was on: the call answers true for that
  // earlier state and still leaves save off.
  const Row rows[] = {
      {"read only: save on stays off", true, false, true, "SYS_BTN_SAVE", kLogicTrue, kLogicFalse, false, true},
      {"read only: answers the previous state", true, true, false, "SYS_BTN_SAVE", kLogicTrue, kLogicTrue, false,
       false},
      {"read only: modify on stays off", true, false, false, "SYS_BTN_MODIFY", kLogicTrue, kLogicFalse, false, false},
      {"save on turns modify off", false, false, true, "SYS_BTN_SAVE", kLogicTrue, kLogicFalse, true, false},
      {"modify on turns save off", false, true, false, "SYS_BTN_MODIFY", kLogicTrue, kLogicFalse, false, true},
      {"modify off leaves save", false, true, true, "SYS_BTN_MODIFY", kLogicFalse, kLogicTrue, true, false},
      {"an absent id answers 0", false, true, false, "SYS_BTN_NOTHING", kLogicTrue, kLogicFalse, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The session parameter is set before the screen and the bar are made, and both are made anew
    // for each row, so no button state carries over from the row before.
    session.Set_Param("S_READ_ONLY", row.read_only ? "1" : "0");
    auto form = screen();
    auto* bar = new O_DEForm_ToolBar(form.get());
    form->SetPanel(bar);
    // The starting states are set on the buttons themselves, because Status_Btn would apply the
    // exclusion. The row that begins with save and modify both on could not be set up through it.
    bar->Button("SYS_BTN_SAVE")->SetEnabled(row.save_before);
    bar->Button("SYS_BTN_MODIFY")->SetEnabled(row.modify_before);
    EXPECT_EQ(bar->Status_Btn(row.id, row.on_off), row.answer);
    EXPECT_EQ(bar->btn_enable("SYS_BTN_SAVE"), row.save_after);
    EXPECT_EQ(bar->btn_enable("SYS_BTN_MODIFY"), row.modify_after);
  }
  // The last row leaves the session writable already, but the checks below depend on it: in a
  // read-only session save could not be switched on at the end.
  session.Set_Param("S_READ_ONLY", "0");
  auto form = screen();
  auto* bar = new O_DEForm_ToolBar(form.get());
  form->SetPanel(bar);
  EXPECT_EQ(bar->set_Button_visible("SYS_BTN_NOTHING", false), kErr_No_Data);
  EXPECT_EQ(bar->set_Button_caption("SYS_BTN_NOTHING", "a", "b"), kErr_No_Data);
  // Displayed only: the screen switches save and its pop-up item off.
  form->Add_Popup_Menu("SYS_BTN_SAVE", "", "save", "save", kLogicFalse, kLogicFalse, nullptr);
  // The pop-up item has the same name as the button, and Set_Button_Status on the screen switches
  // the two together. While the screen is displayed only, a request for on leaves both of them
  // off.
  form->SetDisplayed_Only(kLogicTrue);
  form->Set_Button_Status("SYS_BTN_SAVE", kLogicTrue);
  EXPECT_FALSE(bar->btn_enable("SYS_BTN_SAVE"));
  EXPECT_FALSE(form->APopupMenu()->Get_Menu_By_Name("SYS_BTN_SAVE")->Enabled());
  // The same request is made again with the flag taken back, which shows that the refusal came
  // from the flag and does not last.
  form->SetDisplayed_Only(kLogicFalse);
  form->Set_Button_Status("SYS_BTN_SAVE", kLogicTrue);
  EXPECT_TRUE(bar->btn_enable("SYS_BTN_SAVE"));
  EXPECT_TRUE(form->APopupMenu()->Get_Menu_By_Name("SYS_BTN_SAVE")->Enabled());
}

// The answer of click_btn says whether the bar has a button with that id, not whether its event
// ran. A hidden or disabled button therefore answers true with the click count unchanged, and only
// the unknown id answers false.
TEST_F(ToolBarTest, ClickBtnRunsOnlyAVisibleEnabledButton) {
  auto form = screen();
  auto* bar = new O_DEForm_ToolBar(form.get());
  form->SetPanel(bar);
  int clicks = 0;
  QObject* sender = nullptr;
  // The handler captures the locals by reference, so it must not run after this test has ended.
  // The sender it receives is the bar, not the button, as checked below.
  bar->Set_Button_Event("SYS_BTN_DELETE", [&](QObject* s) { ++clicks, sender = s; });
  EXPECT_TRUE(bar->click_btn("SYS_BTN_DELETE"));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(sender, bar);
  bar->Hide_Button("SYS_BTN_DELETE");
  EXPECT_TRUE(bar->click_btn("SYS_BTN_DELETE"));
  // The button is shown again before it is disabled, so that the next click is stopped by the
  // disabled state alone.
  bar->Show_Button("SYS_BTN_DELETE");
  bar->Status_Btn("SYS_BTN_DELETE", kLogicFalse);
  EXPECT_TRUE(bar->click_btn("SYS_BTN_DELETE"));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(bar->click_btn("SYS_BTN_NOTHING"));
}

TEST_F(ToolBarTest, FirstButtonAndUserPictureStandTwoPixelsFromTheirEdges) {
  for (const T_Language language : {LATIN, ARABIC}) {
    SCOPED_TRACE(language == LATIN ? "left to right" : "right to left");
    auto form = screen();
    form->resize(640, 300);
    auto* bar = new O_DEForm_ToolBar(form.get());
    form->SetPanel(bar);
    // The language is set before any position is read, because it decides from which side the bar
    // is laid out.
    bar->SetLanguage(language);
    // A copy of the button pointers in bar order. Hiding a button further down changes its
    // visibility but not this list.
    const std::vector<O_UserBtn*> buttons = bar->Buttons();
    O_UserBtn* first = buttons.front();
    O_Image* picture = bar->User_Image();
    ASSERT_NE(picture, nullptr);
    if (language == LATIN) {
      EXPECT_EQ(first->x(), 2);
      EXPECT_EQ(picture->x() + picture->width(), bar->width() - 2);
    } else {
      EXPECT_EQ(first->x() + first->width(), bar->width() - 2);
      EXPECT_EQ(picture->x(), 2);
    }
    // The buttons touch, in bar order from the leading edge; a hidden one
    // takes no room.
    bar->Hide_Button("SYS_BTN_CLEAR_FORM");
    // The edge where the next visible button must begin. Left to right it starts at 2 and grows by
    // each width, so after a 28-pixel button the next one stands at 30. Right to left it starts 2
    // pixels inside the bar's width and shrinks, and a button's right side is compared with it.
    int edge = language == LATIN ? 2 : bar->width() - 2;
    for (O_UserBtn* b : buttons) {
      if (!bar->btn_visible(b->Btn_Id())) continue;
      if (language == LATIN) {
        EXPECT_EQ(b->x(), edge) << b->Btn_Id();
        edge += b->width();
      } else {
        EXPECT_EQ(b->x() + b->width(), edge) << b->Btn_Id();
        edge -= b->width();
      }
      EXPECT_EQ(b->y(), (bar->height() - b->height()) / 2);
    }
  }
}

TEST_F(ToolBarTest, InsertedButtonTakesItsOrderAndHotKeyFiresTheFirstVisible) {
  auto form = screen();
  auto* bar = new O_MainForm_ToolBar(form.get());
  form->SetPanel(bar);
  std::vector<std::string> clicked;
  bar->Set_Button_Event("SYS_BTN_NEXT_FORM", [&](QObject*) { clicked.push_back("next"); });
  bar->Set_Button_Event("SYS_BTN_PREV_FORM", [&](QObject*) { clicked.push_back("prev"); });
  // The next and previous buttons share this key combination. Next comes first in the bar and
  // takes it; once next is hidden, the same keys reach previous. With other modifiers no button
  // matches and the answer is false.
  EXPECT_TRUE(bar->HotKey(key::kF1 + 8, kShiftCtrl));
  bar->Hide_Button("SYS_BTN_NEXT_FORM");
  EXPECT_TRUE(bar->HotKey(key::kF1 + 8, kShiftCtrl));
  EXPECT_FALSE(bar->HotKey(key::kF1 + 8, kShiftAlt));
  // Exactly two entries in this order: the third call, with the wrong modifiers, must not have
  // added one.
  EXPECT_EQ(clicked, (std::vector<std::string>{"next", "prev"}));
  // The 1 is the position in the bar, counted from 0, so the new button becomes the second one.
  // The pointer returned is used only before the button is removed again.
  O_UserBtn* added = bar->Insert_Btn_Secured("SYS_BTN_TEMPLATE", "a", "b", "", "", 1, nullptr);
  EXPECT_EQ(Ids(*bar)[1], "SYS_BTN_TEMPLATE");
  EXPECT_EQ(added->Ctrl_Security(), csSecured);
  bar->remove_btn("SYS_BTN_TEMPLATE");
  EXPECT_EQ(bar->Button("SYS_BTN_TEMPLATE"), nullptr);
}

// A data-entry engine screen as the bars see it: it records the actions
// their default clicks ask for.
class Engine_Screen : public o_preForm, public O_Bar_Form_Actions {
 public:
  // The base creation runs first, then the form type is set to mark this as an engine screen,
  // before a test makes a bar for it.
  void Create(QWidget* owner) override {
    o_preForm::Create(owner);
    form_data().Form_Type = ftO_Form;
  }
  void Do_Clear_Form(QObject*) override { done.push_back("clear"); }
  void Do_Delete(QObject*) override { done.push_back("delete"); }
  void Do_Print_Form(QObject*) override { done.push_back("print"); }
  // Only notes the language asked for and does not switch to it, so the language in the form data
  // stays as the test set it.
  void Set_Lang(T_Language language) override {
    done.push_back(language == ARABIC ? "arabic" : "latin");
  }
  std::vector<std::string> done;
};

// Stands in for the report services: it claims a report for whatever screen is asked about and
// counts the HTML exports.
struct Html_Report : O_Report_Services {
  bool Has_Report(U_Abs_form&) override { return true; }
  void Export_Report_To_HTML(U_Abs_form&) override { ++exports; }
  int exports = 0;
};

TEST_F(ToolBarTest, DefaultClicksReachTheirScreen) {
  auto engine = Create_Form<Engine_Screen>(nullptr);
  // The toggle asks for the language that is not current. Starting from LATIN, its click must
  // therefore record "arabic".
  engine->form_data().Setlanguage(LATIN);
  auto* bar = new O_DEForm_ToolBar(engine.get());
  engine->SetPanel(bar);
  for (const char* id : {"SYS_BTN_CLEAR_FORM", "SYS_BTN_DELETE", "SYS_BTN_PRINT", "SYS_BTN_LANGUAGE_TOGGLE"})
    EXPECT_TRUE(bar->click_btn(id)) << id;
  EXPECT_EQ(engine->done, (std::vector<std::string>{"clear", "delete", "print", "arabic"}));
  // The screen has to be visible before cancel is clicked. A screen that was never shown is not
  // visible either, and the check would then pass without the click doing anything.
  engine->show();
  bar->click_btn("SYS_BTN_CANCEL");
  EXPECT_FALSE(engine->isVisible()) << "cancel closes the screen";

  // A plain screen has no record actions: the clear click does nothing.
  auto plain = screen();
  auto* plain_bar = new O_PForm_ToolBar(plain.get());
  plain->SetPanel(plain_bar);
  EXPECT_TRUE(plain_bar->click_btn("SYS_BTN_CLEAR_FORM"));

  // The report bar's HTML button exports the screen's report through the
  // report services.
  Html_Report report;
  // Registering hands back the services registered before, so that they can be restored after the
  // click.
  O_Report_Services* before = Register_Report_Services(&report);
  auto output = screen();
  auto* output_bar = new O_ROForm_ToolBar(output.get());
  output->SetPanel(output_bar);
  output_bar->click_btn("SYS_BTN_HTML");
  // The registration points to a local object, so the earlier services go back before the test
  // ends and that object is destroyed.
  Register_Report_Services(before);
  EXPECT_EQ(report.exports, 1);
  EXPECT_EQ(output_bar->Button("SYS_BTN_PDF")->Caption().LText(), "PDF");
}

// The leftmost (rightmost) column holding a pixel unlike the bar's own
// colour in the band of the buttons.
int Drawn_Edge(const QImage& image, int top, int bottom, bool from_left, QRgb background) {
  for (int i = 0; i < image.width(); ++i) {
    const int x = from_left ? i : image.width() - 1 - i;
    for (int y = top; y < bottom; ++y)
      if (image.pixel(x, y) != background) return x;
  }
  return -1;
}

TEST_F(ToolBarTest, GrabsOfTheDataEntryAndMainBars) {
  QDir().mkpath(VDO_FORMS_GRAB_DIR);
  struct Row {
    const char* name;
    std::function<O_Basic_ToolBar*(QWidget*)> make;
  };
  const Row rows[] = {{"data_entry_bar", [](QWidget* o) { return new O_DEForm_ToolBar(o); }},
                      {"main_bar", [](QWidget* o) { return new O_MainForm_ToolBar(o); }}};
  for (const Row& row : rows) {
    for (const T_Language language : {LATIN, ARABIC}) {
      SCOPED_TRACE(std::string(row.name) + (language == LATIN ? " en" : " ar"));
      auto form = screen();
      form->resize(560, 120);
      O_Basic_ToolBar* bar = row.make(form.get());
      form->SetPanel(bar);
      bar->SetLanguage(language);
      O_UserBtn* first = bar->Buttons().front();
      // A button with a picture: the last navigation or the calendar.
      O_UserBtn* probe = bar->Button(bar->Button("SYS_BTN_LAST") != nullptr ? "SYS_BTN_LAST" : "SYS_BTN_CALENDAR");
      // Grabbed before the button is switched off, so that the two looks can be compared. The grab
      // of the whole bar further down is made after it and shows this button disabled.
      const QImage enabled_look = probe->grab().toImage();
      bar->Status_Btn(probe->Btn_Id(), kLogicFalse);
      const QImage disabled_look = probe->grab().toImage();
      EXPECT_NE(enabled_look, disabled_look) << "a disabled button is drawn disabled";
      const QImage image = bar->grab().toImage();
      image.save(QString(VDO_FORMS_GRAB_DIR) + "/" + row.name + (language == LATIN ? "_en.png" : "_ar.png"));
      // The bar's own colour is taken halfway down, 40 pixels in from the trailing edge. That
      // point must be clear of the buttons and of the user picture, otherwise the search for the
      // first drawn pixel compares against the wrong colour.
      const QRgb background = image.pixel(language == LATIN ? bar->width() - 40 : 40, bar->height() / 2);
      // The band leaves out 2 rows at the top and at the bottom of the button, so whatever is
      // drawn there does not count as its picture.
      const int top = first->y() + 2;
      const int bottom = first->y() + first->height() - 2;
      // The first button's picture lies inside the button that stands 2
      // pixels from the leading edge.
      if (language == LATIN) {
        // Only the leading half is searched, so the user picture at the far end cannot be found by
        // mistake. With a 28-pixel button the edge must lie from 2 to 29; a result of -1, for
        // nothing drawn, fails the first limit.
        const int edge = Drawn_Edge(image.copy(0, 0, bar->width() / 2, bar->height()), top, bottom, true, background);
        EXPECT_EQ(first->x(), 2);
        EXPECT_GE(edge, 2);
        EXPECT_LT(edge, 2 + first->width());
      } else {
        // The copied half counts its columns from 0, so half the bar's width is added back to the
        // result. In a bar 560 wide, column 277 of the half is 557 in the bar, the last column of
        // a button that ends 2 pixels from the right.
        const QImage half = image.copy(bar->width() / 2, 0, bar->width() - bar->width() / 2, bar->height());
        const int edge = bar->width() / 2 + Drawn_Edge(half, top, bottom, false, background);
        EXPECT_EQ(first->x() + first->width(), bar->width() - 2);
        EXPECT_LE(edge, bar->width() - 3);
        // For that width and a 28-pixel button the lower limit is 530. An empty half gives 280 - 1
        // = 279, which fails here.
        EXPECT_GE(edge, bar->width() - 2 - first->width());
      }
    }
  }
}

}  // namespace
}  // namespace vdo

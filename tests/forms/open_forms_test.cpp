// Screens by id, the session a screen is built in and the name it locks
// codes under, the open-forms list beside a main window that is a screen,
// closing them all, screens on tabs and menu items applied to screens.
#include "forms/base/open_forms.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QStackedWidget>
#include <memory>
#include <string>

#include "controls/panels/page_control.h"
#include "controls/panels/shape_button.h"
#include "controls/services/modal_runner.h"
#include "controls/services/process.h"
#include "core/codec.h"
#include "forms/base/pre_form.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/engine/rec_in_use.h"
#include "forms/fixture_screen.h"
#include "forms/forms_test_kit.h"
#include "forms/toolbars/tool_bars.h"
#include "modules/main_menu.h"
#include "session/perms.h"
#include "session/users.h"

namespace vdo {
namespace {

// Records the session its creation runs in.
class Shipment_Screen : public o_preForm {
 public:
  // Reads the session before handing on to the base hook, so `built_in` holds the one in force
  // while the screen is being made, whatever Getsession_id() answers later.
  void Before_Create_Form() override {
    built_in = Getsession_id();
    o_preForm::Before_Create_Form();
  }
  std::string built_in;
};

// A screen that may refuse to close.
class Refusing_Screen : public o_preForm {
 public:
  // The handler reads `refuse` through the captured `this` at the moment of the close, so a test
  // can flip the flag between two closes of the same screen.
  Refusing_Screen() {
    SetOnCloseQuery([this](QObject*, bool& can_close) { can_close = !refuse; });
  }
  bool refuse = false;
};

// The Id is T_DS_SHIPMENT while the Class has one more T in front. Tests ask for the screen by the
// id in either case, and the tab test compares the tab's text with these two captions.
constexpr std::string_view kShipment_Screen = R"({
  "Class": "TT_DS_SHIPMENT", "Width": 500, "Height": 300,
  "Form_Prop": {"Class": "O_PFrmProp", "Name": "P1", "Id": "T_DS_SHIPMENT",
                "Caption": {"AText": "شحنة", "LText": "Shipment"}},
  "Components": []
})";

// The main window: a screen with the main bar.
class Main_Screen : public o_preForm {
 public:
  // The base creation runs first, then the bar goes on as the panel. enabled() reaches the bar's
  // buttons through Panel(), so a main window without this step would have none to ask.
  void Create(QWidget* owner) override {
    o_preForm::Create(owner);
    SetPanel(new O_MainForm_ToolBar(this));
  }
};

class OpenFormsTest : public ::testing::Test {
 protected:
  // Both classes are registered under the id with a T in front, which is how the tests get at
  // them: "t_ds_shipment" leads to TT_DS_SHIPMENT and "refusing" to TREFUSING.
  OpenFormsTest() {
    Register_Fixture_Screens();
    Register_Screen_Definition("TT_DS_SHIPMENT", "shipment.json", kShipment_Screen);
    Register_Form_Class("TT_DS_SHIPMENT", fkProcess, [] { return std::make_unique<Shipment_Screen>(); });
    Register_Form_Class("TREFUSING", fkOther, [] { return std::make_unique<Refusing_Screen>(); });
  }
  // A test body points the application's main form and master page control at objects of its own,
  // which are gone by the time this runs. Both are reset here so the next test starts with
  // neither. The session and message members still exist during this body.
  ~OpenFormsTest() override {
    Set_Application_Main_Form(nullptr);
    Set_Master_Page_Control(nullptr);
    Unregister_Form_Class("TT_DS_SHIPMENT");
    Unregister_Form_Class("TREFUSING");
  }

  // The application is given a raw pointer while the caller gets the ownership, so a test must
  // keep the result alive for as long as it works with screens.
  std::unique_ptr<Main_Screen> main_window() {
    auto main = Create_Form<Main_Screen>(nullptr);
    main->resize(900, 700);
    Set_Application_Main_Form(main.get());
    return main;
  }
  static bool enabled(o_preForm& main, const char* id) { return main.Panel()->Button(id)->Enabled(); }

  // Declared before the recorder and therefore set up first and torn down last; both are ready
  // before the fixture's constructor registers anything.
  Forms_Session session;
  Message_Recorder messages;
};

TEST_F(OpenFormsTest, GetFormByIdReusesTheOpenScreenOrMakesOneOfItsClass) {
  // Blanks around the id and its case don't matter: this and the plain upper-case spelling below
  // must lead to one and the same screen.
  o_preForm* made = Get_Form_By_Id(" t_ds_shipment ");
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<Shipment_Screen*>(made), nullptr);
  EXPECT_TRUE(made->Owned_By_Application());
  EXPECT_EQ(Get_Form_By_Id("T_DS_SHIPMENT"), made);
  // A second instance carries a suffix and is still found by its id.
  std::unique_ptr<o_preForm> second(Create_Form_By_Id("t_ds_shipment"));
  ASSERT_NE(second, nullptr);
  // The first screen is still alive, so the object name gets _2 while Form_Name() stays the bare
  // id. With the first one deleted, the search by id finds this screen, and the search by
  // component name needs the suffix.
  EXPECT_EQ(second->objectName().toStdString(), "T_DS_SHIPMENT_2");
  EXPECT_EQ(second->Form_Name(), "T_DS_SHIPMENT");
  delete made;
  EXPECT_EQ(Find_Open_Form("t_ds_shipment"), second.get());
  EXPECT_EQ(Find_Open_Forms("T_DS_SHIPMENT").size(), 1u);
  EXPECT_EQ(Find_preForm_By_Component_Name(" t_ds_shipment_2 "), second.get());
  // Nothing for an unknown or empty id, and nothing shown.
  EXPECT_EQ(Get_Form_By_Id("no_such_screen"), nullptr);
  EXPECT_EQ(Show_Form_By_Id("no_such_screen", kLogicFalse, LATIN), nullptr);
  EXPECT_EQ(Get_Form_By_Id("  "), nullptr);
  EXPECT_TRUE(messages.boxes.empty());
  // The controls' process services make screens by id too.
  Register_Screen_By_Id_Service();
  EXPECT_NE(Process_Services().Create_Form_By_Id("t_ds_shipment"), nullptr);
  EXPECT_EQ(Process_Services().Create_Form_By_Id("no_such_screen"), nullptr);
  // The fixture doesn't undo this registration, so the test takes it back itself.
  Register_Process_Services(nullptr);
}

// A screen made for a session is built in it, not in the default session;
// two screens of one id hold their codes under names of their own.
TEST_F(OpenFormsTest, AScreenIsBuiltInItsSessionAndLocksUnderItsOwnName) {
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TT_DS_SHIPMENT", nullptr, "S_OTHER");
  auto* screen = dynamic_cast<Shipment_Screen*>(made.get());
  ASSERT_NE(screen, nullptr);
  // Checked apart from Getsession_id(): a session assigned after creation would satisfy the next
  // line but not this one.
  EXPECT_EQ(screen->built_in, "S_OTHER");
  EXPECT_EQ(screen->Getsession_id(), "S_OTHER");
  // An empty session name falls back to the default session.
  std::unique_ptr<U_Abs_form> plain = Create_Registered_Form("TT_DS_SHIPMENT", nullptr, "");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(dynamic_cast<Shipment_Screen&>(*plain).built_in, Default_Session_Id());

  EXPECT_EQ(made->Id(), plain->Id());
  EXPECT_NE(Rec_Lock_Name(*made), Rec_Lock_Name(*plain));
  // rfind with position 0 can match only at the very start, so this is a "begins with" test: the
  // lock name is the screen's id, a '#', and something that tells the two screens apart.
  EXPECT_EQ(Rec_Lock_Name(*made).rfind(made->Id() + "#", 0), 0u) << Rec_Lock_Name(*made);
  EXPECT_EQ(Rec_Lock_Name(*made), Rec_Lock_Name(*made)) << "kept by the screen";
}

TEST_F(OpenFormsTest, ModelessShowsGoToTheWorkAreaAndTheButtonsFollowThePointer) {
  auto main = main_window();
  Set_Open_Forms_Buttons(main.get());
  EXPECT_FALSE(enabled(*main, "SYS_BTN_COMBO_OPEN_FORMS"));
  // A modal show stays off the list.
  struct Runner : O_Modal_Runner {
    // The comma makes this store whether the list had entries during the modal run and then return
    // 5, the value Show_Form_Mode must hand back. `listed` starts as true, so the test also fails
    // if Run is never called.
    int Run(QDialog&) override { return listed = !Open_Forms().empty(), 5; }
    bool listed = true;
  } runner;
  // The runner is a local object, so the one registered before is kept and put back as soon as the
  // modal show is over.
  O_Modal_Runner* before = Register_Modal_Runner(&runner);
  std::unique_ptr<o_preForm> modal(Create_Form_By_Id("t_ds_shipment"));
  EXPECT_EQ(modal->Show_Form_Mode(kLogicTrue, kLogicTrue), 5);
  Register_Modal_Runner(before);
  EXPECT_FALSE(runner.listed);
  EXPECT_TRUE(Open_Forms().empty());
  modal.reset();

  // Raw pointers, because a screen made by id is freed by its own close; the ones that are not
  // closed are deleted by hand below.
  o_preForm* forms[3];
  for (o_preForm*& form : forms) {
    form = Create_Form_By_Id("t_ds_shipment");
    form->Show_Form_Mode(kLogicFalse, kLogicTrue);
  }
  EXPECT_EQ(forms[0]->parentWidget(), main.get());
  EXPECT_EQ(forms[0]->Form_Active(), kLogicTrue);
  ASSERT_EQ(Open_Forms().size(), 3u);
  // With the pointer on the middle one of three screens there is a neighbour on both sides, so
  // both step buttons are on.
  Set_Area_Form(main.get(), forms[1]);
  EXPECT_TRUE(enabled(*main, "SYS_BTN_PREV_FORM"));
  EXPECT_TRUE(enabled(*main, "SYS_BTN_NEXT_FORM"));
  EXPECT_TRUE(enabled(*main, "SYS_BTN_COMBO_OPEN_FORMS"));
  // Closing the third leaves the pointer on the second; the next button
  // keeps its state until the next Set_Area_Form.
  QPointer<o_preForm> third = forms[2];
  third->close();
  // No event loop runs in the test, so the deferred delete posted by the close has to be delivered
  // by hand before the QPointer can turn null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(third, nullptr) << "a screen made by id is freed by its close";
  EXPECT_EQ(Get_Area_Form(), forms[1]);
  EXPECT_TRUE(enabled(*main, "SYS_BTN_NEXT_FORM"));
  // Going to the first screen and back makes the buttons be worked out again: two screens are
  // left, the second is now the last, and there is no next one.
  Set_Area_Form(main.get(), forms[0]);
  Set_Area_Form(main.get(), forms[1]);
  EXPECT_FALSE(enabled(*main, "SYS_BTN_NEXT_FORM"));
  // A screen freed by its owner leaves every list.
  delete forms[1];
  // Deleting the screen under the pointer moves the pointer to the one that remains; deleting that
  // one too leaves it null.
  EXPECT_EQ(Get_Area_Form(), forms[0]);
  EXPECT_EQ(Find_Open_Forms("t_ds_shipment").size(), 1u);
  delete forms[0];
  EXPECT_TRUE(Open_Forms().empty());
  EXPECT_EQ(Get_Area_Form(), nullptr);
  EXPECT_TRUE(Find_Open_Forms("t_ds_shipment").empty());
  Set_Open_Forms_Buttons(main.get());
  for (const char* id : {"SYS_BTN_PREV_FORM", "SYS_BTN_NEXT_FORM", "SYS_BTN_COMBO_OPEN_FORMS"})
    EXPECT_FALSE(enabled(*main, id)) << id;
}

TEST_F(OpenFormsTest, ShowsWithoutAMainWindowAndModalShowsStayOffTheList) {
  std::unique_ptr<o_preForm> form(Create_Form_By_Id("t_ds_shipment"));
  // With no main window there is no work area to go to: the screen is still shown and active, but
  // it isn't listed.
  form->Show_Form_Mode(kLogicFalse, kLogicTrue);
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(Open_Forms().empty());
  EXPECT_EQ(form->Form_Active(), kLogicTrue);
}

TEST_F(OpenFormsTest, CloseAllStopsAtAScreenThatRefusesAndRestoresItsReleaseFlag) {
  auto main = main_window();
  o_preForm* first = Create_Form_By_Id("refusing");
  o_preForm* second = Create_Form_By_Id("refusing");
  ASSERT_NE(second, nullptr);
  first->Show_Form_Mode(kLogicFalse, kLogicTrue);
  second->Show_Form_Mode(kLogicFalse, kLogicTrue);
  // The first screen refuses and yet the second must be gone after the call, so the closing has to
  // reach the later screen before it stops at the earlier one. The answer is -1 when a screen
  // stays open and 0 when all have closed.
  static_cast<Refusing_Screen*>(first)->refuse = true;
  first->F_release_On_Close = true;
  QPointer<o_preForm> gone = second;
  EXPECT_EQ(Close_All_Open_Forms(), -1);
  // No posted events are delivered here, unlike after a plain close(): the screen must already be
  // freed when Close_All_Open_Forms returns.
  EXPECT_EQ(gone, nullptr);
  ASSERT_EQ(Open_Forms().size(), 1u);
  EXPECT_EQ(Open_Forms()[0], first);
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(first->F_release_On_Close);
  static_cast<Refusing_Screen*>(first)->refuse = false;
  EXPECT_EQ(Close_All_Open_Forms(), 0);
  EXPECT_TRUE(Open_Forms().empty());
}

TEST_F(OpenFormsTest, CloseFormsByNameClosesTheOthersOfTheId) {
  o_preForm* a = Create_Form_By_Id("t_ds_shipment");
  QPointer<o_preForm> b = Create_Form_By_Id("t_ds_shipment");
  // Neither screen was ever shown, so the search goes by existing screens and not by the
  // open-forms list. The screen the call is made on is spared.
  EXPECT_EQ(a->Close_Forms_By_Name("T_DS_SHIPMENT"), 0);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(Find_Open_Forms("t_ds_shipment").size(), 1u);
  delete a;
}

TEST_F(OpenFormsTest, ScreensOnTabsFitThePageAndTheTabFollowsTheTitle) {
  auto main = main_window();
  auto* pages = new O_PageControl(main.get());
  pages->setGeometry(0, 30, 900, 640);
  Set_Master_Page_Control(pages);
  session.Set_Param("_ASSIGN_FORM2TAB", "1");
  // The menu page takes index 0, so the first screen lands on index 1 and its Tag is 2: Tag is the
  // tab's place counted from 1.
  pages->addTab(new QWidget, "menu");
  main->show();
  // The pages' client height: the control less its tab bar.
  const int client = pages->findChild<QStackedWidget*>()->contentsRect().height();
  ASSERT_GT(client, 400);
  struct Row {
    int height;
    int want_height;
    int want_top;
  };
  // A screen taller than the page is cut to the client height and starts at 0; a shorter one keeps
  // its height and is centred. With a client height of 600, a screen of 400 gets its top at (600 -
  // 400) / 2 = 100.
  for (const Row& row : {Row{client + 200, client, 0}, Row{client - 200, client - 200, 100}}) {
    SCOPED_TRACE(row.height);
    std::unique_ptr<o_preForm> form(Create_Form_By_Id("t_ds_shipment"));
    form->resize(400, row.height);
    form->Show_Form_Mode(kLogicFalse, kLogicTrue);
    ASSERT_EQ(form->Tag(), pages->count());
    EXPECT_EQ(pages->currentIndex(), form->Tag() - 1);
    EXPECT_EQ(form->height(), row.want_height);
    EXPECT_EQ(form->y(), row.want_top);
  }
  std::unique_ptr<o_preForm> form(Create_Form_By_Id("t_ds_shipment"));
  form->Set_Lang(LATIN);
  form->Show_Form_Mode(kLogicFalse, kLogicTrue);
  const int index = form->Tag() - 1;
  EXPECT_EQ(pages->tabText(index).toStdString(), "Shipment");
  // The language changes while the screen is already on its tab, so the tab's text has to be
  // renewed without another show.
  form->Set_Lang(ARABIC);
  EXPECT_EQ(pages->tabText(index).toStdString(), "شحنة");
  // A released screen leaves its tab.
  const int count = pages->count();
  form->Remove_Form_Tab();
  EXPECT_EQ(pages->count(), count - 1);
  // A Tag of 0 means the screen is on no tab.
  EXPECT_EQ(form->Tag(), 0);
}

TEST_F(OpenFormsTest, AMenuItemGivesItsPermissionsCaptionsAndAnEmptyFormParameter) {
  auto menu = std::make_unique<o_main_menu>();
  // Declared after the menu it is built with, so it is destroyed before it.
  O_Menu_Item item(menu.get());
  item.SetAccess_Type(REPORT_ACCESS);
  item.SetACaption(Utf8_To_Cp1256("الشحنات"));
  item.SetLCaption("Shipments");
  item.SetForm_Param("P=1");
  item.HelpContext = 7;
  O_User& user = Current_User();
  // `user` is the shared current user, not a copy, so its type is saved here and put back after
  // the loop.
  const T_User_Type type_before = user.Local_User_Type();
  struct Row {
    T_User_Type type;
    T_Logic can_add;
  };
  // The same report-only item withholds the add permission from a normal user and still grants it
  // to an administrator.
  for (const Row& row : {Row{utNORMAL_USER, kLogicFalse}, Row{utADMIN_USER, kLogicTrue}}) {
    user.SetLocal_User_Type(row.type);
    std::unique_ptr<o_preForm> form(Create_Form_By_Id("t_ds_shipment"));
    // A parameter the screen already has wins over the item's. The last block applies the item to
    // a screen without one, which then takes P=1.
    form->SetForm_Param("OWN=2");
    Apply_Menu_Item_To_Form(form.get(), &item);
    EXPECT_EQ(form->get_perm_item(ptADD_PERM), row.can_add);
    EXPECT_EQ(form->Form_Param(), "OWN=2");
    EXPECT_EQ(form->Help_Context(), 7);
    EXPECT_EQ(form->Title().LText(), "Shipments");
  }
  user.SetLocal_User_Type(type_before);
  std::unique_ptr<o_preForm> form(Create_Form_By_Id("t_ds_shipment"));
  Apply_Menu_Item_To_Form(form.get(), &item);
  EXPECT_EQ(form->Form_Param(), "P=1");
}

}  // namespace
}  // namespace vdo

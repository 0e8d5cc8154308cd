// The data-entry and process screen bases without a database: the button
// states of the record state, the permissions and a read-only session with
// their pop-up items, the template button, the process button's hint and
// its replaceable click.
#include "forms/screens/de_form.h"
#include "forms/screens/p_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/codec.h"
#include "forms/base/form_prop.h"
#include "forms/forms_test_kit.h"
#include "kit/dict_builders.h"
#include "modules/popup_menu.h"
#include "session/captions.h"
#include "session/perms.h"

namespace vdo {
namespace {

// A data-entry screen that shows the template button and counts its
// openings.
class Template_Screen : public O_DEForm {
 public:
  // Counts the call instead of opening anything, so a test can tell a click that reached the
  // screen from one the base held back.
  void Open_Template_Form() override { ++templates; }
  int templates = 0;

 protected:
  // Adds the button with no handler of its own. The test still finds a click event under this id,
  // so the wiring comes from the base and depends on the id being exactly this one.
  void Insert_Screen_Buttons() override {
    Panel()->Insert_Btn("SYS_BTN_TEMPLATE", "", "", "", "", -1, nullptr);
  }
};

class ScreenBasesTest : public ::testing::Test {
 protected:
  // Makes the screen without a form-property component. Tests that need one build the form by
  // hand, attach the component and call Create afterwards, because by the time this helper returns
  // the creation is already over.
  template <typename T>
  std::unique_ptr<T> screen() {
    auto form = Create_Form<T>(nullptr);
    form->form_data().Setlanguage(LATIN);
    return form;
  }

  Forms_Session session;
  Message_Recorder messages;
};

// Answers false both for an item that is missing and for one that is disabled, so a false result
// does not show that the item exists. The test of the popup's contents covers presence.
bool item_enabled(O_DEForm& form, const char* id) {
  o_popup_menu_item* item = form.APopupMenu()->Get_Menu_By_Name(id);
  return item != nullptr && item->menu_enable();
}

// Walks a table with a fresh screen for each row. In the second existing-record row the update
// permission is missing: save is off because the record exists, modify is off for want of the
// permission, and delete and print stay on.
TEST_F(ScreenBasesTest, ButtonsAndTheirPopupItemsFollowRecordPermissionsAndReadOnly) {
  struct Case {
    bool exists, add, upd, del, prn, read_only;
    bool save, modify, remove, print;  // buttons and the three items alike
  };
  const Case cases[] = {
      // new record: only save, and only with the add permission
      {false, true, true, true, true, false, true, false, false, false},
      {false, false, true, true, true, false, false, false, false, false},
      // existing record: modify, delete, print by their permissions
      {true, true, true, true, true, false, false, true, true, true},
      {true, true, false, true, true, false, false, false, true, true},
      {true, true, true, false, false, false, false, true, false, false},
      {true, false, false, false, true, false, false, false, false, true},
      // a read-only session keeps save, modify and delete off, not print
      {false, true, true, true, true, true, false, false, false, false},
      {true, true, true, true, true, true, false, false, false, true},
  };
  for (const Case& c : cases) {
    // Written for each row, also for the "0" rows, and before the screen is made, so that no row
    // runs under the value an earlier one left in the session.
    session.Set_Param("S_READ_ONLY", c.read_only ? "1" : "0");
    auto form = screen<O_DEForm>();
    form->set_perm_item(ptADD_PERM, c.add ? kLogicTrue : kLogicFalse);
    form->set_perm_item(ptUPD_PERM, c.upd ? kLogicTrue : kLogicFalse);
    form->set_perm_item(ptDEL_PERM, c.del ? kLogicTrue : kLogicFalse);
    form->set_perm_item(ptPRN_PERM, c.prn ? kLogicTrue : kLogicFalse);
    form->Activate_Form();
    // The record state comes last, after the permissions and the activation, so the button states
    // checked below must follow a change on a screen that is already running.
    form->SetRecExist(c.exists ? kLogicTrue : kLogicFalse);
    // Names the failing row in the output. The second existing-record row gives "exists add1 upd0
    // del1 prn1 ro0".
    const std::string label = std::string(c.exists ? "exists" : "new") + " add" + std::to_string(c.add) + " upd" +
                              std::to_string(c.upd) + " del" + std::to_string(c.del) + " prn" +
                              std::to_string(c.prn) + " ro" + std::to_string(c.read_only);
    O_Basic_ToolBar* bar = form->Panel();
    EXPECT_EQ(bar->btn_enable("SYS_BTN_SAVE"), c.save) << label;
    EXPECT_EQ(bar->btn_enable("SYS_BTN_MODIFY"), c.modify) << label;
    EXPECT_EQ(bar->btn_enable("SYS_BTN_DELETE"), c.remove) << label;
    EXPECT_EQ(bar->btn_enable("SYS_BTN_PRINT"), c.print) << label;
    // Called directly in place of a user opening the menu. The items are read after this call,
    // since their enabled state is expected to match the buttons from then on.
    form->Popup_Opening();
    EXPECT_EQ(item_enabled(*form, "SYS_BTN_SAVE"), c.save) << label;
    EXPECT_EQ(item_enabled(*form, "SYS_BTN_MODIFY"), c.modify) << label;
    EXPECT_EQ(item_enabled(*form, "SYS_BTN_DELETE"), c.remove) << label;
  }
}

TEST_F(ScreenBasesTest, PopupHoldsTheRecordAndNavigationItemsOnce) {
  auto form = screen<O_DEForm>();
  form->set_full_permission();
  form->Activate_Form();
  form->Build_Popup_Menu();
  O_PopupMenu* menu = form->APopupMenu();
  std::vector<std::string> ids;
  for (int i = 0; i < menu->Count(); ++i) ids.push_back(menu->get_item(i)->Name());
  // Gives -1 for an id that is absent and also for one that occurs twice, so a result of 0 or more
  // means exactly one item. An id found once as the second item gives 1.
  const auto position = [&](const std::string& id) {
    return std::count(ids.begin(), ids.end(), id) == 1 ? std::find(ids.begin(), ids.end(), id) - ids.begin() : -1;
  };
  for (const char* id : {"SYS_BTN_CLEAR_FORM", "SYS_BTN_SAVE", "SYS_BTN_MODIFY", "SYS_BTN_DELETE", "PROPERTY",
                         "SEPARATOR_DE_04", "SYS_BTN_FIRST", "SYS_BTN_PREV", "SYS_BTN_LAST", "SYS_BTN_NEXT"})
    EXPECT_GE(position(id), 0) << id;
  // These order checks rely on the loop above: a missing left-hand id would have position -1 and
  // pass as smaller than its neighbour.
  EXPECT_LT(position("SYS_BTN_CLEAR_FORM"), position("SYS_BTN_SAVE"));
  EXPECT_LT(position("SYS_BTN_DELETE"), position("PROPERTY"));
  EXPECT_LT(position("SEPARATOR_DE_04"), position("SYS_BTN_FIRST"));
  EXPECT_LT(position("SYS_BTN_LAST"), position("SYS_BTN_NEXT"));
  EXPECT_EQ(menu->Get_Menu_By_Name("SYS_BTN_NEXT")->lcaption(), "Nextt Record");

  // A hidden navigation button has no item.
  auto hidden = screen<O_DEForm>();
  // Hidden before the menu is built, because the build decides which navigation items are made.
  hidden->Panel()->Hide_Navigation_Buttons();
  hidden->Build_Popup_Menu();
  EXPECT_EQ(hidden->APopupMenu()->Get_Menu_By_Name("SYS_BTN_FIRST"), nullptr);
}

TEST_F(ScreenBasesTest, IgnoreTemplateHidesTheTemplateButtonAndItsClickOpensNothing) {
  for (const T_Logic ignore : {kLogicFalse, kLogicTrue}) {
    auto form = std::make_unique<Template_Screen>();
    // Attached before Create, as in the other tests that expect wired clicks. A screen created
    // without this component gets no record clicks, as a later test shows.
    new O_DEFrmProp(form.get());
    form->Create(nullptr);
    // Set after Create, when the button is already on the bar, so the setter has to change the
    // visibility of an existing button.
    form->SetIgnore_Template(ignore);
    O_Basic_ToolBar* bar = form->Panel();
    EXPECT_EQ(bar->Button("SYS_BTN_TEMPLATE")->Visible(), ignore == kLogicFalse);
    // The event is fetched and called directly, which also reaches the handler of a hidden button.
    // With the flag set the handler still exists and runs, but the count has to stay at 0.
    T_Btn_Click_Event click = bar->get_btn_event("SYS_BTN_TEMPLATE");
    ASSERT_TRUE(click) << "the base wires the template click";
    click(bar);
    EXPECT_EQ(form->templates, ignore == kLogicFalse ? 1 : 0);
  }
}

// The bar and the form type belong to the screen itself, while the record clicks need the
// form-property component. Without it the buttons' events are empty.
TEST_F(ScreenBasesTest, DataEntryScreenWithoutItsComponentHasTheBarButNoRecordClicks) {
  auto form = screen<O_DEForm>();
  ASSERT_NE(form->Panel(), nullptr);
  EXPECT_EQ(form->GetForm_Type(), ftDE_Form);
  for (const char* id : {"SYS_BTN_SAVE", "SYS_BTN_MODIFY", "SYS_BTN_FIRST", "SYS_BTN_NEXT"})
    EXPECT_FALSE(form->Panel()->get_btn_event(id)) << id;
}

TEST_F(ScreenBasesTest, NavigationButtonsRunTheScreensHandlersOrNothingWithoutDefaults) {
  auto form = std::make_unique<O_DEForm>();
  new O_DEFrmProp(form.get());
  form->Create(nullptr);
  std::vector<std::string> ran;
  // Handlers are given for next and last alone. With the default events switched off, first and
  // previous have nothing to fall back on, so the four clicks leave "next" and "last", in click
  // order.
  form->Action_Events().OnNext = [&](QObject*) { ran.push_back("next"); };
  form->Action_Events().OnLast = [&](QObject*) { ran.push_back("last"); };
  form->SetDefault_Events(false);
  for (const char* id : {"SYS_BTN_FIRST", "SYS_BTN_PREV", "SYS_BTN_NEXT", "SYS_BTN_LAST"})
    form->Panel()->click_btn(id);
  EXPECT_EQ(ran, (std::vector<std::string>{"next", "last"}));
  EXPECT_TRUE(messages.boxes.empty()) << "first and previous do nothing without default events";
}

TEST_F(ScreenBasesTest, ASystemScreenHasNoUserAccessButton) {
  struct Access_Screen : O_DEForm {
    void Insert_Screen_Buttons() override {
      Panel()->Insert_Btn("SYS_BTN_USER_ACCESS", "", "", "", "", -1, nullptr);
    }
  };
  for (const T_Logic system : {kLogicFalse, kLogicTrue}) {
    auto form = std::make_unique<Access_Screen>();
    // Set before Create, because the choice takes effect while the buttons are inserted: on a
    // system screen the button is absent from the bar, not merely hidden like the template button.
    form->SetSystem_Form(system);
    form->Create(nullptr);
    EXPECT_EQ(form->Panel()->Button("SYS_BTN_USER_ACCESS") != nullptr, system == kLogicFalse);
  }
}

class ScreenBasesDictTest : public ::testing::Test {
 protected:
  Forms_Session forms;
  Dict_Session dicts;
  Message_Recorder messages;
};

TEST_F(ScreenBasesDictTest, NavigationFilterAndApprovalToggleFollowTheDictionary) {
  Dict_Spec spec;
  spec.id = "NAVD";
  O_Dict* dict = dicts.Add(spec);
  // The dictionary is changed through the returned pointer after it was added. The screen sees
  // these values, so the pointer refers to the registered dictionary itself.
  dict->navigation_filter = "HELD = '0'";
  dict->approve_type = datTransOn;
  auto form = Create_Form<O_DEForm>(nullptr);
  form->form_data().Setlanguage(LATIN);
  EXPECT_EQ(form->navigation_filter(), "");
  form->SetDict_ID("NAVD");
  EXPECT_EQ(form->navigation_filter(), "HELD = '0'");
  // A filter set on the screen replaces the one taken over from the dictionary.
  form->Setnavigation_filter("KIND = 'A'");
  EXPECT_EQ(form->navigation_filter(), "KIND = 'A'");

  form->init_approve_data();
  ASSERT_EQ(form->trans_dict_approve_type(), datTransOn);
  form->set_trans_Approve_type(form.get());
  EXPECT_EQ(form->trans_dict_approve_type(), datTransOff);
  form->set_trans_Approve_type(form.get());
  EXPECT_EQ(form->trans_dict_approve_type(), datTransOn);
  // Under a dictionary that is not of a transfer type nothing toggles.
  dict->approve_type = datApprove;
  // Has to run again, because the screen keeps an approval type of its own, which the toggles
  // above changed. This call takes over the dictionary's new type.
  form->init_approve_data();
  form->set_trans_Approve_type(form.get());
  EXPECT_EQ(form->trans_dict_approve_type(), datApprove);
}

// The process screen with an O_PFrmProp made before its creation.
std::unique_ptr<O_PForm> process_screen(const std::string& caption_id) {
  auto form = std::make_unique<O_PForm>();
  auto* prop = new O_PFrmProp(form.get());
  // The first caption is converted because the expected hint is compared in cp1256 too. The second
  // is plain ASCII and needs no conversion.
  prop->Button_Caption().Assign(Utf8_To_Cp1256("تشغيل الحساب"), "Run the sums");
  prop->SetButton_Caption_Id(caption_id);
  // Does nothing, but makes the screen's OnDoIt non-empty, which the hint test checks against a
  // bare screen.
  prop->SetOnDoIt([](QObject*) {});
  form->Create(nullptr);
  return form;
}

TEST_F(ScreenBasesTest, ProcessButtonHintFromItsComponentAndTheCaptionTexts) {
  {
    auto bare = screen<O_PForm>();
    EXPECT_EQ(bare->GetForm_Type(), ftP_Form);
    O_UserBtn* button = bare->Panel()->Button("SYS_BTN_PROCESS");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Hint().AText(), "");
    EXPECT_EQ(button->Hint().LText(), "");
    EXPECT_FALSE(bare->OnDoIt());
  }
  // The first text is left empty on purpose. With caption texts on, the last case finds "" and
  // "Sum everything": the empty text leaves the declared caption in place, and the second text
  // replaces "Run the sums".
  ASSERT_EQ(Add_Caption_Text("S_TEST_RUN_SUMS", "", "Sum everything"), 0);
  struct Case {
    const char* use_captions;
    const char* caption_id;
    const char* first;   // UTF-8
    const char* second;
  };
  const Case cases[] = {
      {"0", "S_TEST_RUN_SUMS", "تشغيل الحساب", "Run the sums"},  // texts off: as declared
      {"1", "", "تشغيل الحساب", "Run the sums"},                 // no caption id
      {"1", "S_TEST_RUN_SUMS", "تشغيل الحساب", "Sum everything"}, // empty first text kept
  };
  for (const Case& c : cases) {
    // Set before the screen is made, since the hint is read right after creation with no further
    // refresh.
    session.Set_Param("S_USE_CAPTION_TEXT", c.use_captions);
    auto form = process_screen(c.caption_id);
    O_UserBtn* button = form->Panel()->Button("SYS_BTN_PROCESS");
    EXPECT_EQ(button->Hint().AText(), Utf8_To_Cp1256(c.first)) << c.use_captions << c.caption_id;
    EXPECT_EQ(button->Hint().LText(), c.second) << c.use_captions << c.caption_id;
    EXPECT_EQ(form->Button_Caption_Id(), c.caption_id);
    EXPECT_TRUE(form->OnDoIt());
  }
}

TEST_F(ScreenBasesTest, AHandlerWrittenToOnDoItReplacesTheProcessRun) {
  auto form = process_screen("");
  int engine_runs = 0;
  int written_runs = 0;
  // The helper already gave the component an empty handler, yet the first click reaches this
  // event. A handler set on the component before creation therefore leaves the process run in
  // place.
  form->Action_Events().OnDoIt = [&](QObject*) { ++engine_runs; };
  form->Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_EQ(engine_runs, 1);
  // Written to the screen itself after creation, this handler takes over the click. The engine
  // count stays at 1, and the current operation is foNone while it runs.
  form->SetOnDoIt([&](QObject*) {
    ++written_runs;
    EXPECT_EQ(form->current_form_op(), foNone) << "no process run around it";
  });
  form->Panel()->click_btn("SYS_BTN_PROCESS");
  EXPECT_EQ(written_runs, 1);
  EXPECT_EQ(engine_runs, 1);
}

}  // namespace
}  // namespace vdo

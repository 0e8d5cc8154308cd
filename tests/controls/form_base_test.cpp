// The screen base: construction steps, running operations, language mode,
// names, times, component search and the centred message.
#include "controls/base/form_base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/base/control_base.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "kit/message_recorder.h"

namespace vdo {
namespace {

// Records the hooks in the order they run and what they saw.
class Recording_Form : public o_Abs_form {
 public:
  std::vector<std::string> calls;
  std::vector<T_Language> set_langs;
  std::string start_time_before;
  std::string session_before;

  void Set_Start_Time() override {
    calls.push_back("Set_Start_Time");
    o_Abs_form::Set_Start_Time();
  }
  void Setsession_id(const std::string& id) override {
    calls.push_back("Setsession_id");
    o_Abs_form::Setsession_id(id);
  }
  // Only records: the base version is not called, so a language that GetLanguage reports on this
  // form was stored without its help.
  void Set_Lang(T_Language language) override { set_langs.push_back(language); }

 protected:
  void Before_Create_Form() override {
    calls.push_back("Before_Create_Form");
    // Written ahead of the base step to show that it does not last: the finished screen has an
    // empty caption id. F_System_Form is set after the base step and does last.
    F_Caption_Id = "KEPT?";
    o_Abs_form::Before_Create_Form();
    F_System_Form = kLogicTrue;  // a system screen says so before the window exists
  }
  void After_Create_Form() override {
    calls.push_back("After_Create_Form");
    o_Abs_form::After_Create_Form();
  }
};

class Form_Base : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_session_ = Default_Session_Id();
    Set_Default_Session_Id("S_FORM_BASE_TEST");
    // The default session and the clock are shared beyond this fixture, so both old values are
    // kept for TearDown. The new clock reads now_ through this, so a test moves the time by
    // assigning now_, and the source must be taken out again before the fixture is destroyed.
    saved_clock_ = Set_Clock_Source([this] { return now_; });
  }
  void TearDown() override {
    Set_Default_Session_Id(saved_session_);
    Set_Clock_Source(saved_clock_);
  }

  // What the clock answers until a test assigns another time; screens created before that start at
  // 10:30:15.
  T_Clock_Time now_{2024, 5, 6, 10, 30, 15, 0};

 private:
  std::string saved_session_;
  T_Clock_Source saved_clock_;
};

TEST_F(Form_Base, NewScreenRunsItsHooksInOrderAndStartsEmpty) {
  // The hooks recorded here are overrides, which a virtual call from the o_Abs_form constructor
  // could not reach. Create_Form therefore has to run them once the object is built.
  auto form = Create_Form<Recording_Form>(nullptr);
  const std::vector<std::string> order = {"Set_Start_Time", "Setsession_id", "Before_Create_Form",
                                          "After_Create_Form"};
  // Comparing the whole list also catches a hook that runs twice.
  EXPECT_EQ(form->calls, order);
  EXPECT_EQ(form->GetForm_Type(), ftAbs_Form);
  EXPECT_EQ(form->GetForm_State(), 0u);
  EXPECT_EQ(form->Getsession_id(), "S_FORM_BASE_TEST");
  EXPECT_EQ(form->GetLanguage(), LANG_NONE);
  EXPECT_EQ(form->GetLang_Mode(), BILENGUAL);
  EXPECT_EQ(form->Start_Time(), "10:30:15");
  EXPECT_EQ(form->F_Caption_Id, "");
  EXPECT_EQ(form->F_System_Form, kLogicTrue);
  EXPECT_EQ(form->F_Is_Master_Form, kLogicFalse);
  EXPECT_TRUE(form->F_release_On_Close);
  EXPECT_TRUE(form->set_langs.empty());

  // The base class alone leaves the flag off, so the value seen above came from the override in
  // Recording_Form.
  auto plain = Create_Form<o_Abs_form>(nullptr);
  EXPECT_EQ(plain->F_System_Form, kLogicFalse);
}

TEST_F(Form_Base, RunningOperationsAreASetOf32Bits) {
  auto form = Create_Form<o_Abs_form>(nullptr);
  // Added twice and removed once, the operation is gone: the state keeps one bit for each
  // operation and does not count.
  form->Add_Form_State(foSave);
  form->Add_Form_State(foSave);
  form->Remove_Form_State(foSave);
  EXPECT_EQ(form->Running_State(foSave), kLogicFalse);

  form->Remove_Form_State(foClear);  // absent: nothing changes
  form->Add_Unique_Form_State(foLanguage);
  form->Add_Unique_Form_State(foLanguage);
  form->Add_Form_State(foHidden);
  EXPECT_EQ(form->GetForm_State(), (1u << foLanguage) | (1u << foHidden));
  EXPECT_EQ(form->Running_State(foLanguage), kLogicTrue);
  EXPECT_TRUE(form->in_hidden_state());
  EXPECT_EQ(form->Running_State(foPrint), kLogicFalse);
  // 1u << 32 is undefined where unsigned has 32 bits, so the number has to be checked before it is
  // used as a shift, both when reading and when adding.
  EXPECT_EQ(form->Running_State(static_cast<T_Form_Operation>(32)), kLogicFalse);
  form->Add_Form_State(static_cast<T_Form_Operation>(32));  // outside the set: ignored
  EXPECT_EQ(form->GetForm_State(), (1u << foLanguage) | (1u << foHidden));

  form->Clear_Form_State();
  EXPECT_EQ(form->GetForm_State(), 0u);
  EXPECT_FALSE(form->in_hidden_state());
}

TEST_F(Form_Base, LanguageModeFixesTheLanguage) {
  // Each screen speaks the second language when its mode is set, then is
  // switched to `switch_to`.
  struct Case {
    T_Language_Mode mode;
    std::vector<T_Language> set_langs;  // calls of Set_Lang
    T_Language after_mode;
    T_Language switch_to;
    T_Language after_switch;
  };
  // In Arab mode a LATIN screen gets one Set_Lang(ARABIC), and the later switch to LATIN has no
  // effect. English calls Set_Lang even though the screen is LATIN already. BILENGUAL calls
  // nothing and lets the switch to ARABIC through.
  const Case cases[] = {
      {Arab, {ARABIC}, ARABIC, LATIN, ARABIC},
      {English, {LATIN}, LATIN, ARABIC, LATIN},
      {BILENGUAL, {}, LATIN, ARABIC, ARABIC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(enum_name(c.mode));
    auto form = Create_Form<Recording_Form>(nullptr);
    // This goes to the language object and not through the Set_Lang hook; otherwise the BILENGUAL
    // case would find a recorded call.
    form->GetLang().SetLang(LATIN);
    form->SetLang_Mode(c.mode);
    EXPECT_EQ(form->set_langs, c.set_langs);
    EXPECT_EQ(form->GetLang_Mode(), c.mode);
    EXPECT_EQ(form->GetLanguage(), c.after_mode);
    form->GetLang().SetLang(c.switch_to);
    EXPECT_EQ(form->GetLanguage(), c.after_switch);
    EXPECT_EQ(form->GetLang_Mode(), c.mode);
  }
}

TEST_F(Form_Base, DirectionFollowsTheLanguage) {
  auto form = Create_Form<o_Abs_form>(nullptr);
  form->GetLang().SetLang(ARABIC);
  // Both questions are asked after each change, because the two answers have to stay opposite.
  EXPECT_TRUE(form->right2left());
  EXPECT_FALSE(form->left2right());
  form->GetLang().SetLang(LATIN);
  EXPECT_FALSE(form->right2left());
  EXPECT_TRUE(form->left2right());
}

TEST_F(Form_Base, NamesAreUpperCaseAndSecondInstancesAnswerTheId) {
  auto form = Create_Form<o_Abs_form>(nullptr);
  form->SetName("t_ds_shipment");
  EXPECT_EQ(form->objectName(), QStringLiteral("T_DS_SHIPMENT"));
  EXPECT_EQ(form->Id(), "T_DS_SHIPMENT");
  EXPECT_EQ(form->Form_Name(), "T_DS_SHIPMENT");

  // Qt's own setter bypasses SetName, so the name keeps its small letters. Form_Name still
  // recognises the Id with a suffix and answers T_DS_SHIPMENT; a name unrelated to the Id, as
  // below, comes back itself in upper case.
  form->setObjectName(QStringLiteral("t_ds_shipment_1"));  // a second instance
  EXPECT_EQ(form->Form_Name(), "T_DS_SHIPMENT");
  form->setObjectName(QStringLiteral("Other_Name"));
  EXPECT_EQ(form->Form_Name(), "OTHER_NAME");
}

TEST_F(Form_Base, StartTimeIsWrittenOnceAndEndTimeEachTime) {
  auto form = Create_Form<o_Abs_form>(nullptr);
  // Creating the screen has already written 10:30:15, so the call of Set_Start_Time at 11:00:01
  // must leave it alone, while each Set_End_Time overwrites the last.
  now_ = {2024, 5, 6, 11, 0, 1, 0};
  form->Set_Start_Time();
  form->Set_End_Time();
  EXPECT_EQ(form->Start_Time(), "10:30:15");
  EXPECT_EQ(form->End_Time(), "11:00:01");
  now_ = {2024, 5, 6, 12, 2, 3, 0};
  form->Set_End_Time();
  EXPECT_EQ(form->End_Time(), "12:02:03");
}

TEST_F(Form_Base, FindComponentSearchesDepthFirstInChildOrder) {
  auto form = Create_Form<o_Abs_form>(nullptr);
  form->SetName("Q_FIND");
  auto* panel = new QWidget(form.get());
  panel->setObjectName(QStringLiteral("Panel"));
  auto* inner = new QWidget(panel);
  inner->setObjectName(QStringLiteral("edit_code"));
  // Same name as inner apart from the case, but a direct child of the screen. A search level by
  // level would meet this one first; depth first goes through panel and finds inner.
  auto* later = new QWidget(form.get());
  later->setObjectName(QStringLiteral("EDIT_CODE"));

  EXPECT_EQ(form->Find_Component("Edit_Code"), inner);
  EXPECT_EQ(form->Find_Component("panel"), panel);
  EXPECT_EQ(form->Find_Component("q_find"), nullptr);  // the screen itself is not compared
  EXPECT_EQ(form->Find_Component("missing"), nullptr);
}

TEST_F(Form_Base, ControlsFindTheirScreen) {
  auto form = Create_Form<o_Abs_form>(nullptr);
  auto* panel = new QWidget(form.get());
  auto* control = new O_abs_Control(panel);
  EXPECT_EQ(Find_Owner_Form(control), form.get());
  EXPECT_EQ(Find_Owner_Abs_Form(control), form.get());

  // A plain window is no o_Abs_form: Find_Owner_Form still answers it, while Find_Owner_Abs_Form
  // gives null, as it does for a null control.
  QWidget window;
  auto* stray = new O_abs_Control(&window);
  EXPECT_EQ(Find_Owner_Form(stray), &window);
  EXPECT_EQ(Find_Owner_Abs_Form(stray), nullptr);
  EXPECT_EQ(Find_Owner_Abs_Form(nullptr), nullptr);
}

TEST_F(Form_Base, CentredMessageGoesThroughTheMessageService) {
  Message_Recorder recorder;
  // Install_Message_Display replaces this handler in the shared main data, so the old one is kept
  // here.
  const T_Text_procedure saved = Main_Data().show_massage_event;
  Install_Message_Display();
  Main_Data().show_massage_event("Saved & done");
  // Put back before the first ASSERT, which leaves the test on failure and would otherwise keep
  // the handler installed for later tests.
  Main_Data().show_massage_event = saved;
  ASSERT_EQ(recorder.boxes.size(), 1u);
  // The ampersand has to arrive as written, neither dropped nor doubled.
  EXPECT_EQ(recorder.boxes[0].text, "Saved & done");
  EXPECT_EQ(recorder.boxes[0].buttons, kButtons_OK);
  EXPECT_EQ(recorder.boxes[0].language, Main_Data().Current_Language);
}

}  // namespace
}  // namespace vdo

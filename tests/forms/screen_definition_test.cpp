// Screens built from their definitions: creation order and tab order, the
// registry of screen classes, inheritance with a rebound handler, property
// order, malformed definitions (one table), the names check, and the
// fixture grabbed in both languages.
#include "forms/definitions/screen_definition.h"

#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <string>
#include <vector>

#include "controls/panels/panels.h"
#include "core/err_log.h"
#include "core/session_info.h"
#include "forms/base/form_prop.h"
#include "forms/definitions/definition_check.h"
#include "forms/definitions/form_classes.h"
#include "forms/fixture_screen.h"
#include "kit/message_recorder.h"
#include "kit/test_scope.h"
#include "modules/definition.h"

namespace vdo {
namespace {

// Keeps the error-log entries instead of writing files.
class Err_Log_Recorder : public O_Err_Log_Writer {
 public:
  // Registering returns the writer that was active before. It is kept and put back by the
  // destructor, so recorders must end in the reverse order of their making.
  Err_Log_Recorder() : previous_(Register_Err_Log_Writer(this)) {}
  ~Err_Log_Recorder() override { Register_Err_Log_Writer(previous_); }
  // Collects the lines in one text with a line break after each, so a test can search for a
  // message without knowing how the log splits it. The first argument is ignored.
  int Write_Err_Log_Entry(const std::string&, const TStringList& lines) override {
    for (const std::string& line : lines) text += line + "\n";
    return 0;
  }
  std::string text;

 private:
  // Borrowed, not owned; it is held just to be registered again.
  O_Err_Log_Writer* previous_;
};

class ScreenDefinitionTest : public ::testing::Test {
 protected:
  void SetUp() override { Register_Fixture_Screens(); }

  // Makes the screen through the registry, as the program would, and prints the collected error
  // log when that fails. The result is also null when the screen is not a T, so callers assert on
  // it before use.
  template <typename T = Fixture_Screen>
  std::unique_ptr<T> make(const std::string& class_name) {
    std::unique_ptr<U_Abs_form> form = Create_Registered_Form(class_name, nullptr, Default_Session_Id());
    EXPECT_NE(form, nullptr) << log.text;
    return std::unique_ptr<T>(dynamic_cast<T*>(form.release()));
  }

  static std::vector<std::string> names(const std::vector<O_CustomControl*>& controls) {
    std::vector<std::string> out;
    for (const O_CustomControl* control : controls) out.push_back(control->Ctrl_Name());
    return out;
  }

  // The members end in reverse order: the former log writer is back in place before the test scope
  // closes.
  Test_Scope scope;
  Message_Recorder messages;
  Err_Log_Recorder log;
};

TEST_F(ScreenDefinitionTest, ControlsAreMadeInFileOrderWhichIsTheTabOrder) {
  // Written in lower case although other tests use capitals: class names are found whatever their
  // case.
  auto form = make("tfixture");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(names(form->Get_Controls()),
            (std::vector<std::string>{"CUST_ID", "CUST_NAME", "DOC_DATE", "AMOUNT", "NOTE", "P1_CODE", "P2_CODE"}));
  // A control on a page sits on that page; the pages are no data controls.
  EXPECT_EQ(form->Get_Control("P1_CODE")->parentWidget(), form->get_component("PAGE1"));
  // Controls registered by code with an order of their own: equal orders
  // keep the order they came in.
  auto* late_first = new Test_Edit(form.get());
  late_first->SetName("LATE_FIRST");
  auto* late_third = new Test_Edit(form.get());
  late_third->SetName("LATE_THIRD");
  // The expected list fits file controls numbered from 0. LATE_FIRST with order 0 lands behind
  // CUST_ID, which has the same order but came earlier, and LATE_THIRD with order 2 lands behind
  // DOC_DATE. The third is registered before the first to show that differing orders outweigh the
  // order of arrival.
  form->Register_Control(late_third, 2);
  form->Register_Control(late_first, 0);
  form->Sort_Controls();
  EXPECT_EQ(names(form->Get_Controls()), (std::vector<std::string>{"CUST_ID", "LATE_FIRST", "CUST_NAME", "DOC_DATE",
                                                                   "LATE_THIRD", "AMOUNT", "NOTE", "P1_CODE",
                                                                   "P2_CODE"}));
  // A destroyed control leaves the registry at once.
  delete form->Get_Control("CUST_NAME");
  EXPECT_EQ(form->Get_Control("CUST_NAME"), nullptr);
  // Seven controls from the file plus two late ones, less the deleted one.
  EXPECT_EQ(form->Get_Controls().size(), 8u);
}

TEST_F(ScreenDefinitionTest, ControlsWithoutPositionsTakeTheNextRowOrANewColumn) {
  auto form = make("TFIXTURE");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Get_Control("CUST_ID")->pos(), QPoint(8, 8));
  // The second row starts below the first: 8 for the margin, 24 for the first control's height and
  // 5 for the gap, so 37.
  EXPECT_EQ(form->Get_Control("CUST_NAME")->pos(), QPoint(8, 8 + 24 + 5));
  EXPECT_EQ(form->Get_Control("P1_CODE")->pos(), QPoint(8, 8));  // the first row of its page
  // A container that is full starts a new column beside its widest control.
  U_Abs_form narrow;
  // Created as a plain form and loaded by hand, so the class in the text need not be registered.
  narrow.Create(nullptr);
  std::string error;
  const std::string text = R"({"Class": "TNARROW", "Height": 70, "Components": [
      {"Class": "Test_Edit", "Name": "A"}, {"Class": "Test_Edit", "Name": "B"}, {"Class": "Test_Edit", "Name": "C"}]})";
  ASSERT_EQ(Load_Screen_Definition(narrow, "narrow.json", text, error), 0) << error;
  EXPECT_EQ(narrow.Get_Control("B")->pos(), QPoint(8, 37));
  // A third row would start at 37 + 24 + 5 = 66 and end at 90, beyond the height of 70. The
  // control therefore goes to the top of a new column at 8 + 280 + 5 = 293.
  EXPECT_EQ(narrow.Get_Control("C")->pos(), QPoint(8 + 280 + 5, 8));
}

TEST_F(ScreenDefinitionTest, TheFormPropertyComponentHeadsTheScreen) {
  auto form = make("TFIXTURE");
  ASSERT_NE(form, nullptr);
  auto* prop = dynamic_cast<O_DEFrmProp*>(form->Form_Prop());
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(prop->Id(), "FIXTURE");
  EXPECT_EQ(prop->Date_ctrl_Id(), "DOC_DATE");
  EXPECT_EQ(form->Title().LText(), "Fixture screen");
  EXPECT_FALSE(prop->isVisible());
  EXPECT_EQ(prop->height(), 32);
  EXPECT_EQ(Form_Class_Kind("tFixture"), fkData_Entry);
  // An unknown class answers fkOther, the same as a class registered with that kind, so this
  // answer alone does not tell whether a class is registered.
  EXPECT_EQ(Form_Class_Kind("TNOTHING"), fkOther);
  // Registering a name again does nothing.
  EXPECT_FALSE(Register_Form_Class("TFIXTURE", fkProcess, [] { return std::make_unique<Fixture_Screen>(); }));
  // The second registration asked for fkProcess; the first kind must survive.
  EXPECT_EQ(Form_Class_Kind("TFIXTURE"), fkData_Entry);
  // Handlers are bound to the screen's members.
  ASSERT_TRUE(prop->F_OnStart);
  prop->F_OnStart(form.get());
  T_Logic ok = kLogicFalse;
  // The value passed in plays no part in the checks. The recorded calls show which members the
  // names in the definition were bound to.
  prop->F_BSv_Ev(ok);
  EXPECT_EQ(form->calls, (std::vector<std::string>{"start", "fixture before save"}));
}

TEST_F(ScreenDefinitionTest, ADerivedDefinitionAddsOverridesAndRebinds) {
  auto form = make<Derived_Screen>("TDERIVED");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(names(form->Get_Controls()).back(), "EXTRA");
  // The parent's seven controls and the one that the derived definition adds at the end.
  EXPECT_EQ(form->Get_Controls().size(), 8u);
  EXPECT_EQ(dynamic_cast<Test_Edit*>(form->Get_Control("NOTE"))->Caption().LText(), "Other note");
  EXPECT_EQ(form->Get_Control("CUST_ID")->Caption().LText(), "Customer");  // the parent's stays
  // Starts as true so that the false below must come from the handler. The call list then shows
  // that the rebound handler replaced the parent's instead of running beside it.
  T_Logic ok = kLogicTrue;
  dynamic_cast<O_IFFrmProp*>(form->Form_Prop())->F_BSv_Ev(ok);
  EXPECT_EQ(ok, kLogicFalse);
  EXPECT_EQ(form->calls, (std::vector<std::string>{"derived before save"}));
}

TEST_F(ScreenDefinitionTest, AHandlerNameResolvesInTheMostDerivedClassFirst) {
  // One text is loaded into a base and a derived screen. Both can resolve "Save_Check", so the
  // handler that runs shows which class was searched first.
  const std::string text = R"({"Class": "TCHECK", "Form_Prop": {"Class": "O_DEFrmProp", "After_Save": "Save_Check"}})";
  std::string error;
  Fixture_Screen base;
  base.Create(nullptr);
  Derived_Screen derived;
  derived.Create(nullptr);
  ASSERT_EQ(Load_Screen_Definition(base, "check.json", text, error), 0) << error;
  ASSERT_EQ(Load_Screen_Definition(derived, "check.json", text, error), 0) << error;
  T_Logic ok = kLogicTrue;
  dynamic_cast<O_IFFrmProp*>(base.Form_Prop())->F_ASv_Ev(ok);
  dynamic_cast<O_IFFrmProp*>(derived.Form_Prop())->F_ASv_Ev(ok);
  EXPECT_EQ(base.calls, (std::vector<std::string>{"fixture check"}));
  EXPECT_EQ(derived.calls, (std::vector<std::string>{"derived check"}));
}

TEST_F(ScreenDefinitionTest, PropertiesApplyInTheirTableOrderWhateverTheFileOrder) {
  auto form = make("TFIXTURE");
  ASSERT_NE(form, nullptr);
  // The file names the Latin field before the field name, which sets both
  // names of a single-value control; the table applies the field name first.
  O_CustomControl* name = form->Get_Control("CUST_NAME");
  // The field name is applied first and puts CUST_ANAME in both names, then the Latin field
  // overwrites its own with CUST_LNAME. Applied in file order, the Latin name would end as
  // CUST_ANAME.
  EXPECT_EQ(name->GetFld_Name_Arab(), "CUST_ANAME");
  EXPECT_EQ(name->GetFld_Name_Latin(), "CUST_LNAME");
}

TEST_F(ScreenDefinitionTest, MalformedDefinitionsFailNamingFileAndKeyAndNoScreenIsMade) {
  struct row {
    const char* name;
    const char* text;
    const char* error_start;  // the whole message begins so
  };
  const row rows[] = {
      {"unknown control class", R"({"Class": "TBAD", "Components": [{"Class": "O_Nothing", "Name": "A"}]})",
       "bad.json: Components[0].Class: unknown control class \"O_Nothing\""},
      {"unknown form-property class", R"({"Class": "TBAD", "Form_Prop": {"Class": "O_XFrmProp"}})",
       "bad.json: Form_Prop.Class: unknown form-property class \"O_XFrmProp\""},
      {"unknown property", R"({"Class": "TBAD", "Components": [{"Class": "Test_Edit", "Name": "A", "Colour": 3}]})",
       "bad.json: Components[0].Colour: unknown key"},
      {"unknown handler",
       R"({"Class": "TBAD", "Components": [{"Class": "Test_Edit", "Name": "A", "OnChange_Language": "Gone"}]})",
       "bad.json: Components[0].OnChange_Language: no handler \"Gone\""},
      {"handler of another kind",
       R"({"Class": "TBAD", "Components": [{"Class": "Test_Edit", "Name": "A", "OnChange_Language": "Save_Check"}]})",
       "bad.json: Components[0].OnChange_Language: no handler \"Save_Check\" of this event's kind"},
      {"unknown form handler", R"({"Class": "TBAD", "Form_Prop": {"Class": "O_DEFrmProp", "OnDelete": "Gone"}})",
       "bad.json: Form_Prop.OnDelete: no handler \"Gone\""},
      {"parent made later",
       R"({"Class": "TBAD", "Components": [{"Class": "Test_Edit", "Name": "A", "Parent_Name": "PAGE"},
                                          {"Class": "O_PreControl", "Name": "PAGE"}]})",
       "bad.json: Components[0].Parent_Name: no component \"PAGE\" is made before this one"},
      {"text without a cp1256 form",
       R"({"Class": "TBAD", "Components": [{"Class": "Test_Edit", "Name": "A", "Caption": {"LText": "日本"}}]})",
       "bad.json: Components[0].Caption.LText: "},
      {"wrong value type", R"({"Class": "TBAD", "Components": [{"Class": "Test_Edit", "Name": "A", "Width": "w"}]})",
       "bad.json: Components[0].Width: "},
      {"unknown parent class", R"({"Class": "TBAD", "inherits": "TNONE"})",
       "bad.json: inherits: unknown screen class \"TNONE\""},
  };
  // The class is registered once, while each row below registers its own text under the same name.
  // The log check holds only if the newest text takes the place of the one before.
  Register_Form_Class("TBAD", fkOther, [] { return std::make_unique<Fixture_Screen>(); });
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    Register_Screen_Definition("TBAD", "bad.json", r.text);
    Fixture_Screen form;
    std::string error;
    // Each bad text is tried twice: loaded directly, for the return code and the message, and then
    // through the registry, where the caller gets no screen and the message goes to the log.
    EXPECT_EQ(Load_Screen_Definition(form, "bad.json", r.text, error), kDefinition_Load_Error);
    // Searching backwards from position 0 can match only at the start, so this is a "begins with"
    // test. Rows whose text ends in a colon and a space leave the rest of the message open.
    EXPECT_EQ(error.rfind(r.error_start, 0), 0u) << error;
    // Emptied for each row, so that a message logged for an earlier row cannot satisfy the search
    // below.
    log.text.clear();
    EXPECT_EQ(Create_Registered_Form("TBAD", nullptr, Default_Session_Id()), nullptr);
    EXPECT_NE(log.text.find(r.error_start), std::string::npos) << log.text;
  }
  // Takes the broken class out of the registry, so that later tests, such as the one that checks
  // the registered screens, do not meet it.
  Unregister_Form_Class("TBAD");
}

TEST_F(ScreenDefinitionTest, EveryScreenOfTheProgramNamesOnlyWhatExists) {
  // Compared with an empty list instead of testing for emptiness, so a failure prints the names
  // that were not found.
  EXPECT_EQ(Check_Registered_Screens(Default_Session_Id()), std::vector<std::string>{});
  // The check itself sees a missing master control, date control and dictionary.
  Fixture_Screen form;
  form.Create(nullptr);
  std::string error;
  const std::string text = R"({"Class": "TNAMES",
      "Form_Prop": {"Class": "O_DEFrmProp", "Name": "Prop", "Date_ctrl_Id": "NO_DATE"},
      "Components": [{"Class": "Test_Edit", "Name": "A", "Master_Ctrl_ID": "NO_MASTER", "Dict_ID": "NO_DICT"},
                     {"Class": "Test_Edit", "Name": "B", "Master_Ctrl_ID": "A"}]})";
  // The load succeeds although three names lead nowhere: the loader does not look them up,
  // Check_Screen_Names does.
  ASSERT_EQ(Load_Screen_Definition(form, "names.json", text, error), 0) << error;
  // A form loaded by hand is given its definition name here; it heads each message. Control B
  // yields no message, because its master A exists.
  form.Set_Definition_Name("TNAMES");
  EXPECT_EQ(Check_Screen_Names(form), (std::vector<std::string>{"TNAMES: A: no master control \"NO_MASTER\"",
                                                               "TNAMES: A: no dictionary \"NO_DICT\"",
                                                               "TNAMES: PROP: no date control \"NO_DATE\""}));
}

TEST_F(ScreenDefinitionTest, TheFixtureGrabbedInBothLanguages) {
  auto form = make("TFIXTURE");
  ASSERT_NE(form, nullptr);
  // Makes the folder with its parents, since saving a picture does not create folders. It also
  // succeeds when the folder is already there.
  QDir().mkpath(VDO_FORMS_GRAB_DIR);
  O_CustomControl* first = form->Get_Control("CUST_ID");
  struct side {
    T_Language language;
    const char* file;
  };
  for (const side& s : {side{LATIN, "fixture_latin.png"}, side{ARABIC, "fixture_arabic.png"}}) {
    // The language, the layout direction and the title are all switched before the picture is
    // taken. One form serves both sides, so the second round also tests going from Latin to Arabic
    // on a live screen.
    form->Form_Prop()->SetForm_Language(s.language);
    form->setLayoutDirection(s.language == ARABIC ? Qt::RightToLeft : Qt::LeftToRight);
    form->Title_Changed();
    EXPECT_TRUE(form->grab().save(QString(VDO_FORMS_GRAB_DIR "/") + s.file));
    if (s.language == ARABIC) {
      // The layout is mirrored: the 8 pixels that separate the control from the left edge in Latin
      // now lie between its right edge and the form's.
      EXPECT_EQ(first->x() + first->width(), form->width() - 8);
    } else {
      EXPECT_EQ(first->x(), 8);
    }
  }
  // The control's language handler ran on the switch.
  EXPECT_NE(std::find(form->calls.begin(), form->calls.end(), "language CUST_ID"), form->calls.end());
}

}  // namespace
}  // namespace vdo

namespace vdo {
namespace {

// PANEL has to stand before CODE, because a parent must be made before the component that names
// it. The view points at a literal, which lives as long as the program.
constexpr std::string_view kEvery_Control_Screen = R"({
  "Class": "TEVERY_CONTROL",
  "Form_Prop": {"Class": "O_PREFrmProp", "Name": "P1", "Id": "every_control"},
  "Components": [
    {"Class": "O_Panel", "Name": "PANEL", "Left": 8, "Top": 8, "Width": 300, "Height": 200},
    {"Class": "O_EDIT", "Name": "CODE", "Parent_Name": "PANEL"},
    {"Class": "o_id_edit", "Name": "ID"},
    {"Class": "O_Text_EDIT", "Name": "TEXT"},
    {"Class": "O_MEMO", "Name": "MEMO"},
    {"Class": "O_CHECKBOX", "Name": "CHECK"},
    {"Class": "O_ListBox", "Name": "LIST"},
    {"Class": "o_radiogroupbox", "Name": "RADIO"},
    {"Class": "O_Image", "Name": "PICTURE"},
    {"Class": "O_caption_Panel", "Name": "BAND"}
  ]
})";

TEST_F(ScreenDefinitionTest, DefinitionsNameTheControlsLibrarysEditsAndPanels) {
  // The text and the class are both registered before the screen is asked for, since creating it
  // by name needs the factory and the definition together.
  Register_Screen_Definition("TEVERY_CONTROL", "every_control.json", kEvery_Control_Screen);
  Register_Form_Class("TEVERY_CONTROL", fkOther, [] { return std::make_unique<O_Init_Form>(); });
  std::unique_ptr<U_Abs_form> form = make<U_Abs_form>("TEVERY_CONTROL");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
  // The data controls join the registry in file order; the panels do not.
  EXPECT_EQ(names(form->Get_Controls()),
            (std::vector<std::string>{"CODE", "ID", "TEXT", "MEMO", "CHECK", "LIST", "RADIO", "PICTURE"}));
  // Of the ten components, eight are in the control list above. The two panels are reached by
  // component name instead.
  EXPECT_NE(dynamic_cast<O_Panel*>(form->get_component("PANEL")), nullptr);
  EXPECT_EQ(form->Get_Control("CODE")->parentWidget(), form->get_component("PANEL"));
  EXPECT_NE(dynamic_cast<O_caption_Panel*>(form->get_component("BAND")), nullptr);
}

}  // namespace
}  // namespace vdo

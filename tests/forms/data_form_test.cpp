// The data-entry engine: key controls, the activation order through its
// hooks, the edit buttons and footer status of the record state, the form
// parameter text, the approval state with replaced close-level answers,
// the system-prefix check, and on both engines the father-code check and
// the master table found from its name or from the dictionary.
#include "forms/engine/data_form.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/code_edit.h"
#include "core/codec.h"
#include "core/session_info.h"
#include "data/db_info.h"
#include "data/dict.h"
#include "data/dict_list.h"
#include "data/dict_load.h"
#include "data/table_info.h"
#include "data/table_info_entry.h"
#include "data/table_names.h"
#include "forms/engine/close_levels.h"
#include "forms/forms_test_kit.h"
#include "forms/toolbars/tool_bars.h"
#include "kit/dict_builders.h"
#include "kit/engine_fixture.h"
#include "kit/test_scope.h"
#include "kit/test_services.h"
#include "session/perms.h"

namespace vdo {
namespace {

// An engine screen that records the steps of its activation and whether
// foStart was in the form state at each.
class Recording_Form : public O_Form {
 public:
  // Like the other silent overrides here, this notes the step and leaves out the base call, so the
  // engine's own work for that step does not run during a recorded activation.
  void Do_Clear_Form(QObject*) override { note("Do_Clear_Form"); }
  void Reload_Ctrls_Attr() override { note("Reload_Ctrls_Attr"); }
  // The returned value comes from layout_answer, so a case decides how the layout step ends
  // without any layout file on disk.
  int Apply_Layout_File() override {
    note("Apply_Layout_File");
    return layout_answer;
  }
  void Load_Ctrls_Attr() override { note("Load_Ctrls_Attr"); }
  void Add_Ctrl_Attr_Menu() override { note("Add_Ctrl_Attr_Menu"); }
  void Adjust_Dict_By_Master() override { note("Adjust_Dict_By_Master"); }
  void Edit_Buttons_Status() override {
    if (recording) note("Edit_Buttons_Status");
    // The base call runs whether or not recording is on, because the button and footer tests use
    // this same class and need the real effect.
    O_Form::Edit_Buttons_Status();
  }
  void Create_Main_Controls() override { note("Create_Main_Controls"); }
  void Adjust_Main_Controls() override { note("Adjust_Main_Controls"); }
  void Apply_Form_Ctrl_Security() override { note("Apply_Form_Ctrl_Security"); }
  void Read_Load_Rules() override { note("Read_Load_Rules"); }

  // Steps noted while recording is off are dropped, so calls made during setup do not reach the
  // list.
  void note(const std::string& step) {
    if (!recording) return;
    steps.push_back(step);
    // The marker is an extra entry right after its step. One comparison with a plain list of names
    // therefore checks both the order and that foStart was set at every step.
    if (Running_State(foStart) != kLogicTrue) steps.push_back("(no foStart)");
  }

  int layout_answer = -1;
  bool recording = false;
  std::vector<std::string> steps;
};

// An edit on the screen bound to a dictionary, a field and a key order.
O_EDIT* Add_Edit(O_Form& form, const std::string& name, const std::string& field, int key_order,
                 const std::string& dict_id = "") {
  auto* edit = new O_EDIT(&form);
  edit->setObjectName(QString::fromStdString(name));
  edit->SetFld_Name(field);
  edit->SetTbl_Key_Order(key_order);
  // With an empty dict_id the edit keeps no dictionary of its own, which the key-order cases rely
  // on.
  if (!dict_id.empty()) edit->SetDict_ID(dict_id);
  // The number passed is the count of controls already registered plus one: the first edit gets 1,
  // the second 2. Registration order thus follows the order of the Add_Edit calls.
  form.Register_Control(edit, static_cast<int>(form.Get_Controls().size()) + 1);
  return edit;
}

// An entry of one 20-character level.
Dict_Spec Spec(const std::string& id, T_Dict_Status status = dtNoStatus) {
  Dict_Spec spec;
  spec.id = id;
  spec.status = status;
  return spec;
}

class DataFormTest : public ::testing::Test {
 protected:
  std::unique_ptr<Recording_Form> screen() {
    auto form = Create_Form<Recording_Form>(nullptr);
    form->resize(400, 300);
    form->form_data().Setlanguage(LATIN);
    return form;
  }

  // Members are built in this order and destroyed in reverse, after the test body has released its
  // own screens.
  Forms_Session forms;
  Dict_Session dicts;
  Message_Recorder messages;
};

// Two ways to find the keys are covered. If no edit has a key order above 0, the first edit bound
// to the screen's dictionary is the key; otherwise the edits with an order are the keys, sorted by
// it.
TEST_F(DataFormTest, KeyControlsByOrderOrByTheScreensDictionary) {
  dicts.Add(Spec("ITEM"));
  dicts.Add(Spec("OTHER"));
  {
    auto form = screen();
    // The lower-case id still matches edits bound to "ITEM", so the comparison ignores case.
    form->SetDict_ID("item");
    // E1 is registered first but bound to another dictionary, so it must be passed over in favour
    // of E2.
    Add_Edit(*form, "E1", "F1", 0, "OTHER");
    O_EDIT* first = Add_Edit(*form, "E2", "F2", 0, "ITEM");
    Add_Edit(*form, "E3", "F3", 0, "ITEM");
    const auto keys = form->Form_Key_Controls();
    // E3 is bound to ITEM as well, yet the count stays 1: without key orders only the first match
    // is taken.
    ASSERT_EQ(keys->count(), 1);
    EXPECT_EQ(keys->Get_Index(0), first);
    EXPECT_EQ(form->Key_Control(), first);
    EXPECT_EQ(form->Is_Key_Control(first), kLogicTrue);
  }
  {
    auto form = screen();
    form->SetDict_ID("ITEM");
    // B and C share order 2 and B is registered first, so B must stay ahead of C after sorting. A
    // has order 1 and moves to the front although it is registered second; D has order 0 and is
    // left out.
    O_EDIT* b = Add_Edit(*form, "B", "FB", 2, "ITEM");
    O_EDIT* a = Add_Edit(*form, "A", "FA", 1);
    O_EDIT* c = Add_Edit(*form, "C", "FC", 2);
    Add_Edit(*form, "D", "FD", 0);
    const auto keys = form->Form_Key_Controls();
    ASSERT_EQ(keys->count(), 3);
    EXPECT_EQ(keys->Get_Index(0), a);
    EXPECT_EQ(keys->Get_Index(1), b);
    EXPECT_EQ(keys->Get_Index(2), c);
    // With several keys, the key control is the last one in the sorted list.
    EXPECT_EQ(form->Key_Control(), c);
    // The argument is a key order, not a position: 2 gives B, the first edit of that order, and 3
    // gives null although the list holds three keys.
    EXPECT_EQ(form->Get_Key_Control(2), b);
    EXPECT_EQ(form->Get_Key_Control(3), nullptr);
    // The two similar names differ: Is_Key_Control accepts just the one control that Key_Control
    // returns, while Is_Control_Key accepts a member of the key list such as B.
    EXPECT_EQ(form->Is_Key_Control(b), kLogicFalse);
    EXPECT_EQ(form->Is_Control_Key(b), kLogicTrue);
  }
  auto empty = screen();
  EXPECT_EQ(empty->Key_Control(), nullptr);
}

TEST_F(DataFormTest, ActivationRunsItsStepsInOrderInsideFoStart) {
  O_Dict* dict = dicts.Add(Spec("ITEM"));
  // Arabic text is held in code page 1256, so the UTF-8 literal is converted here and again in the
  // expected title.
  dict->Obj_Name().Assign(Utf8_To_Cp1256("صنف"), "Item");
  struct Case {
    int layout_answer;
    bool no_security;
    bool no_ctrl_attr;
    std::vector<std::string> steps;
  };
  // The first row leaves everything on and expects ten steps. The second changes all three
  // settings at once and loses three of them: Load_Ctrls_Attr, Add_Ctrl_Attr_Menu and
  // Apply_Form_Ctrl_Security.
  const Case cases[] = {
      {0, false, false,
       {"Do_Clear_Form", "Adjust_Dict_By_Master", "Reload_Ctrls_Attr", "Apply_Layout_File", "Load_Ctrls_Attr",
        "Add_Ctrl_Attr_Menu", "Edit_Buttons_Status", "Create_Main_Controls", "Adjust_Main_Controls",
        "Apply_Form_Ctrl_Security"}},
      {-1, true, true,
       {"Do_Clear_Form", "Adjust_Dict_By_Master", "Reload_Ctrls_Attr", "Apply_Layout_File", "Edit_Buttons_Status",
        "Create_Main_Controls", "Adjust_Main_Controls"}},
  };
  for (const Case& c : cases) {
    auto form = screen();
    form->SetDict_ID("ITEM");
    form->layout_answer = c.layout_answer;
    form->Setno_form_security(c.no_security);
    form->Setno_ctrl_attr(c.no_ctrl_attr);
    // Recording covers the activation alone; the setters above and the checks below must not add
    // steps.
    form->recording = true;
    EXPECT_EQ(form->Activate_Form(), 0);
    form->recording = false;
    // The expected lists hold no "(no foStart)" entry, so equality also proves the state was set
    // throughout.
    EXPECT_EQ(form->steps, c.steps) << c.layout_answer;
    // Activation has to take foStart out of the form state again before it returns.
    EXPECT_EQ(form->Running_State(foStart), kLogicFalse);
    EXPECT_EQ(form->Title().LText(), "Item");
    EXPECT_EQ(form->Title().AText(), Utf8_To_Cp1256("صنف"));
  }
  // The start sequence reads the control-load rules after activation.
  auto form = screen();
  form->recording = true;
  form->Start_Form(form.get());
  ASSERT_FALSE(form->steps.empty());
  // note() pushes the step first and the marker second, so this last pair shows that
  // Read_Load_Rules ran once foStart had been cleared.
  EXPECT_EQ(form->steps.back(), "(no foStart)");
  EXPECT_EQ(form->steps[form->steps.size() - 2], "Read_Load_Rules");
}

TEST_F(DataFormTest, EditButtonsAndStatusFollowPermissionsAndRecordState) {
  struct Case {
    bool add, upd, del;
    T_Logic exists;
    bool save, modify, remove;
    const char* footer;
    const char* arabic_footer;
  };
  // Save needs the add permission and a new record; modify and delete need their own permission
  // and an existing record. In the fourth row the update permission is missing, so an existing
  // record leaves only delete enabled.
  const Case cases[] = {
      {true, true, true, kLogicFalse, true, false, false, "New Record ", "سجل جديد "},
      {false, true, true, kLogicFalse, false, false, false, "New Record ", "سجل جديد "},
      {true, true, true, kLogicTrue, false, true, true, "Exist Record ", "سجل موجود "},
      {true, false, true, kLogicTrue, false, false, true, "Exist Record ", "سجل موجود "},
      {true, true, false, kLogicTrue, false, true, false, "Exist Record ", "سجل موجود "},
  };
  for (const Case& c : cases) {
    auto form = screen();
    // The footer shows the record state on data-entry screens only, so the type has to be set
    // before the state changes.
    form->form_data().Form_Type = ftDE_Form;
    auto* bar = new O_DEForm_ToolBar(form.get());
    form->SetPanel(bar);
    form->set_perm_item(ptADD_PERM, c.add ? kLogicTrue : kLogicFalse);
    form->set_perm_item(ptUPD_PERM, c.upd ? kLogicTrue : kLogicFalse);
    form->set_perm_item(ptDEL_PERM, c.del ? kLogicTrue : kLogicFalse);
    // The key is set before the state on purpose: switching to a new record clears it, while an
    // existing record keeps "17".
    form->SetRecord_Key("17");
    // This comes after the bar, the permissions and the key, because the buttons and the footer
    // are checked as this call leaves them.
    form->SetRecExist(c.exists);
    // The label names the failing row: the three permissions as 1 or 0, followed by the record
    // state.
    const std::string label = std::to_string(c.add) + std::to_string(c.upd) + std::to_string(c.del) + c.exists;
    EXPECT_EQ(bar->Button("SYS_BTN_SAVE")->Enabled(), c.save) << label;
    EXPECT_EQ(bar->Button("SYS_BTN_MODIFY")->Enabled(), c.modify) << label;
    EXPECT_EQ(bar->Button("SYS_BTN_DELETE")->Enabled(), c.remove) << label;
    EXPECT_EQ(form->footer_panel_label_ltext(), c.footer) << label;
    EXPECT_EQ(form->footer_panel_label_atext(), Utf8_To_Cp1256(c.arabic_footer)) << label;
    EXPECT_EQ(form->Record_Key(), c.exists == kLogicTrue ? "17" : "") << label;
  }
  // This screen keeps its default form type, unlike those in the loop, so the same call must leave
  // the footer empty.
  auto form = screen();
  auto* bar = new O_DEForm_ToolBar(form.get());
  form->SetPanel(bar);
  form->SetRecExist(kLogicFalse);
  EXPECT_EQ(form->footer_panel_label_ltext(), "") << "only a data-entry screen shows the status";
  EXPECT_TRUE(bar->Button("SYS_BTN_CLEAR_FORM")->Visible());
  // In slave mode the clear button is hidden, not merely disabled.
  form->SetFire_Mode(ffmSlave);
  EXPECT_FALSE(bar->Button("SYS_BTN_CLEAR_FORM")->Visible());
}

TEST_F(DataFormTest, DataEntryScreenWithBarAndStatusInBothLanguages) {
  // mkpath creates missing parent folders and accepts an existing one; QImage::save does not
  // create folders itself.
  QDir().mkpath(VDO_FORMS_GRAB_DIR);
  for (T_Language language : {LATIN, ARABIC}) {
    auto form = screen();
    form->form_data().Form_Type = ftDE_Form;
    form->SetPanel(new O_DEForm_ToolBar(form.get()));
    O_EDIT* code = Add_Edit(*form, "CODE", "CODE", 1);
    code->Caption().Assign(Utf8_To_Cp1256("الرمز"), "Code");
    code->Refresh_Caption();
    code->move(20, 50);
    O_EDIT* name = Add_Edit(*form, "NAME", "NAME", 0);
    name->Caption().Assign(Utf8_To_Cp1256("الاسم"), "Name");
    name->Refresh_Caption();
    name->move(20, 80);
    // Without the permissions the modify button would stay disabled even for an existing record,
    // and the check below would fail.
    form->set_full_permission();
    form->Set_Lang(language);
    form->show();
    form->SetRecExist(kLogicTrue);
    EXPECT_EQ(form->Panel()->Button("SYS_BTN_MODIFY")->Enabled(), true);
    form->grab().toImage().save(QString(VDO_FORMS_GRAB_DIR) + "/data_entry_screen" +
                                (language == LATIN ? "_en.png" : "_ar.png"));
  }
}

TEST_F(DataFormTest, FormParametersSetAndValidateNamedControls) {
  auto form = screen();
  O_EDIT* a = Add_Edit(*form, "CA", "A", 0);
  O_EDIT* b = Add_Edit(*form, "CB", "B", 0);
  std::vector<std::string> validated;
  // Both edits share one handler that logs the sender's object name, so the list shows which
  // controls were validated and in what order.
  for (O_EDIT* edit : {a, b})
    edit->SetOnValidate([&](O_PreControl* sender, T_Logic&) {
      validated.push_back(static_cast<O_EDIT*>(sender)->objectName().toStdString());
    });
  // Names and values alternate, and a name is matched with the field, not the control: "A" reaches
  // the edit CA. B comes last without a value, so its edit stays empty and is not validated.
  form->SetForm_Param("A;1;B");
  form->Assign_Form_Params();
  EXPECT_EQ(a->AsText(), "1");
  EXPECT_EQ(b->AsText(), "");
  EXPECT_EQ(validated, std::vector<std::string>{"CA"});

  // Names are compared with case here: "a" and "A" are two parameters with their own values. A
  // trailing name without a value reads as empty text.
  form->SetForm_Param("a;low;A;high;B");
  EXPECT_EQ(form->Get_Value_From_Param("A"), "high");
  EXPECT_EQ(form->Get_Value_From_Param("a"), "low");
  EXPECT_EQ(form->Get_Value_From_Param("B"), "");

  // The whole text stays in a hidden control; a shown one takes its screen
  // text back (here through the screen's get-data handler).
  form->SetForm_Param("X;1;Y;2");
  int screen_reads = 0;
  // The handler fills the Latin buffer with a fixed text and counts its calls, which separates a
  // control that was refilled from one that kept the parameter text.
  for (O_EDIT* edit : {a, b})
    edit->SetOnGetData([&](O_PreControl* sender) {
      ++screen_reads;
      static_cast<O_EDIT*>(sender)->Get_Buffer(LATIN)->SetAsText("from screen");
    });
  a->SetCtrl_Mode(CONTROL_IS_HIDDEN);
  form->Assign_Form_Param("CA");
  EXPECT_EQ(a->Get_Buffer(LATIN)->AsText(), "X;1;Y;2");
  // No call so far means the hidden control's buffer was left as assigned.
  EXPECT_EQ(screen_reads, 0);
  form->Assign_Form_Param("CB");
  EXPECT_EQ(b->Get_Buffer(LATIN)->AsText(), "from screen");
  EXPECT_EQ(screen_reads, 1);

  // The names are control names separated by semicolons. One that matches no control still yields
  // a field, with empty text, so the count is 2 rather than 1.
  const auto flds = form->Get_Controls_as_Flds("CB;NONE");
  ASSERT_EQ(flds->count(), 2);
  EXPECT_EQ(flds->Fld_By_Name("CB")->AsText(), "from screen");
  EXPECT_EQ(flds->Fld_By_Name("NONE")->AsText(), "");
}

TEST_F(DataFormTest, RecordValuesReachParametersAndSavedFields) {
  auto form = screen();
  O_EDIT* date = Add_Edit(*form, "DOC_DATE", "DOC_DATE", 0);
  O_EDIT* branch = Add_Edit(*form, "BRANCH", "BRANCH_ID", 0);
  // Only this edit is marked to be saved with the table; DOC_DATE is not, which is why it must be
  // absent from the row below.
  branch->SetSaved2Table(kLogicTrue);
  branch->SetAsText("B7");
  EXPECT_EQ(form->Get_Date_Ctrl(), nullptr);
  // The id is matched without regard to case; until it is set, the screen has no date control.
  form->SetDate_Ctrl_Id("doc_date");
  EXPECT_EQ(form->Get_Date_Ctrl(), date);

  O_Flds record;
  record.Add_Text_Fld("S_SERIAL", "42");
  record.Add_Text_Fld("USER_ID", "U1");
  form->Record_Info2Params(record);
  EXPECT_EQ(form->form_param_list().get_param_text("S_SERIAL"), "42");
  EXPECT_EQ(form->form_param_list().get_param_text("USER_ID"), "U1");
  // The record above has no ADD_DATE field, yet the parameter must exist after the call.
  EXPECT_TRUE(form->form_param_list().is_exist("ADD_DATE"));
  form->Clear_Record_Info();
  EXPECT_EQ(form->form_param_list().Count(), 0);

  // Header values join a row without overwriting its own fields.
  O_Flds row;
  row.Add_Text_Fld("QTY", "3");
  EXPECT_EQ(form->Flds_Saved_With_Table(row), 0);
  // The value joins the row under the edit's field name, BRANCH_ID, not under its control name,
  // BRANCH.
  EXPECT_EQ(row.Fld_By_Name("BRANCH_ID")->AsText(), "B7");
  EXPECT_EQ(row.Fld_Is_Exist("DOC_DATE"), nullptr);
  // The handler offers a QTY that the row already has and a NOTE that it lacks. After the merge
  // QTY is still "3", the 99 is dropped, and NOTE is added.
  form->SetSaved_Flds_Event([](O_Flds& flds) {
    flds.Add_Text_Fld("QTY", "99");
    flds.Add_Text_Fld("NOTE", "n");
  });
  form->DoSaved_Flds_Event(row);
  EXPECT_EQ(row.Fld_By_Name("QTY")->AsText(), "3");
  EXPECT_EQ(row.Fld_By_Name("NOTE")->AsText(), "n");
}

// Close levels answered per test.
struct Three_Levels : O_Close_Level_Answers {
  // Every dictionary gets a highest level of 3, so a record is fully approved at 3 and still open
  // below it.
  int Get_Dict_Max_Close_Level(const std::string&, const std::string&) override { return 3; }
};

TEST_F(DataFormTest, ApprovalStatusFollowsTheCloseLevels) {
  O_Dict* dict = dicts.Add(Spec("VOUCH"));
  dict->approve_type = datApprove;
  {
    auto form = screen();
    form->SetDict_ID("VOUCH");
    // Starting from a status other than asnone shows that init_approve_data resets it when the
    // dictionary has no approve rule. Such a screen counts as approved.
    form->Setapprove_status(asnotapproved);
    form->init_approve_data();
    EXPECT_FALSE(form->has_approve_rule());
    EXPECT_EQ(form->approve_status(), asnone);
    EXPECT_TRUE(form->is_approved());
  }
  Three_Levels answers;
  // The setter hands back the answers used before, which are kept so that they can be put back at
  // the end.
  O_Close_Level_Answers* previous = Set_Close_Level_Answers(&answers);
  struct Case {
    t_dict_approve_type type;
    t_approve_status before;
    int record_level;
    t_approve_status after;
    bool approved;
  };
  // With a highest level of 3, an approve type at level 3 becomes asapproved, while level 1, or a
  // transfer-on type at level 2, stays asnotapproved. A rejected record, a transfer-off type and
  // no type at all end as asnone at level 3, which counts as approved.
  const Case cases[] = {
      {datApprove, asnone, 3, asapproved, true},       {datApprove, asnotapproved, 1, asnotapproved, false},
      {datTransOn, asnone, 2, asnotapproved, false},   {datApprove, asrejected, 3, asnone, true},
      {datTransOff, asnotapproved, 3, asnone, true},   {datNone, asnone, 3, asnone, true},
  };
  for (const Case& c : cases) {
    auto form = screen();
    form->SetDict_ID("VOUCH");
    form->init_approve_data();
    EXPECT_TRUE(form->has_approve_rule());
    EXPECT_EQ(form->org_dict_approve_type(), datApprove);
    form->Setrecord_Close_Level(c.record_level);
    form->Setapprove_status(c.before);
    // The type is set last, so the status read next reflects the level, the earlier status and the
    // type together.
    form->Settrans_dict_approve_type(c.type);
    EXPECT_EQ(form->approve_status(), c.after) << c.type << " " << c.before << " " << c.record_level;
    EXPECT_EQ(form->is_approved(), c.approved) << c.type << " " << c.before;
  }
  // A new record under a transfer type shows the prefix before the levels.
  auto form = screen();
  form->form_data().Form_Type = ftDE_Form;
  form->SetDict_ID("VOUCH");
  form->init_approve_data();
  form->Settrans_dict_approve_type(datTransOn);
  // "On-" comes from the transfer type, 0 is the level of the new record and 3 the highest level.
  // The text follows the trailing space of "New Record ".
  EXPECT_EQ(form->footer_panel_label_ltext(), "New Record On-0/3");
  // The answers object is local to this test, so the pointer to it must not stay registered after
  // the function returns.
  Set_Close_Level_Answers(previous);
}

TEST_F(DataFormTest, SystemPrefixOfNewBasicAndExistingVoucherCodes) {
  struct Case {
    T_Dict_Status status;
    T_Logic exists;
    const char* code;
    int expected;
  };
  // The prefix is demanded of new records for a basic entry and of existing ones for a voucher.
  // The prefix alone is not enough: "PX" fails while "PX12" passes.
  const Case cases[] = {
      {dtBasic, kLogicFalse, "PX", kErr_System_Prefix_Missing}, {dtBasic, kLogicFalse, "PX12", 0},
      {dtBasic, kLogicFalse, "AB12", kErr_System_Prefix_Missing}, {dtBasic, kLogicTrue, "AB12", 0},
      {dtVoucher, kLogicTrue, "AB12", kErr_System_Prefix_Missing}, {dtVoucher, kLogicTrue, "PX9", 0},
      {dtVoucher, kLogicFalse, "AB12", 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Entries added to the session outlast the loop pass, so each row gets its own id: PFX0, PFX1
    // and so on.
    const std::string id = "PFX" + std::to_string(n++);
    O_Dict* dict = dicts.Add(Spec(id, c.status));
    dict->Use_System_Prefix = kLogicTrue;
    dict->System_Prefix = "PX";
    auto form = screen();
    O_EDIT* key = Add_Edit(*form, "KEY", "CODE", 1, id);
    // The edit takes its settings from the dictionary before it receives the code; Add_Edit has
    // already set the dictionary id this depends on.
    key->Load_From_Dict();
    key->SetAsText(c.code);
    form->SetRecExist(c.exists);
    EXPECT_EQ(form->Check_System_Prefix(key), c.expected) << c.status << " " << c.exists << " " << c.code;
  }
}

// ---------------------------------------------------------------------------
// On both engines

constexpr const char* kSession = "DEF1";
constexpr const char* kComp = "01";

// Answers for the single session kSession. For another id the driver comes from the base class,
// and the rest is null or empty.
class Engine_Session : public Test_Services {
 public:
  std::string Get_Session_Native_Driver(const std::string& id) override {
    return id == kSession ? driver : O_Session_Info::Get_Session_Native_Driver(id);
  }
  O_DB_Info* Get_Session_DB_Info(const std::string& id, const std::string&, const std::string&, T_DB_TYPE) override {
    return id == kSession ? db : nullptr;
  }
  std::string Get_Session_Comp_Id(const std::string& id) override { return id == kSession ? kComp : ""; }
  o_comp_dict_lists* Get_Session_Dict_Lists(const std::string& id) override {
    return id == kSession ? &lists : nullptr;
  }
  std::string driver;
  // Not owned: the fixture's db_ holds the object, so this pointer is good only while db_ lives.
  O_DB_Info* db = nullptr;
  o_comp_dict_lists lists{kSession};
};

class DataFormEngineTest : public Engine_Fixture {
 protected:
  DataFormEngineTest() : Engine_Fixture("F", "data_form.db", "vdo_data_form") {}

  void SetUp() override {
    Engine_Fixture::SetUp();
    // A fatal failure or skip in the base SetUp returns only from that function, so it has to be
    // tested here. The members then stay null, which TearDown allows for.
    if (HasFatalFailure() || IsSkipped()) return;
    scope_ = std::make_unique<Test_Scope>();
    db_ = std::make_unique<O_DB_Info>();
    db_->Setsession_id(kSession);
    db_->assign_from_db_data(record_);
    session_.driver = record_.Driver_Name;
    session_.db = db_.get();
    // The driver and database are filled in first, so the services can already answer for the
    // session when the code below asks by its id.
    Register_Test_Services(&session_);
    Set_Default_Session_Id(kSession);

    info_ = Create_Table_Info(prefix_ + "ITEMS");
    info_->SetTable_Id(prefix_ + "ITEMS");
    table_ = Build_Absolute_Table_Name(kSession, info_);
    // Marked for dropping before it is created, so a failure in a later setup step still leaves
    // the table to be cleaned up.
    drop_later(table_);
    run_setup("CREATE TABLE " + table_ + " (ICODE VARCHAR(20), DETAILED VARCHAR(1), S_SERIAL VARCHAR(20))");
    // "1" a summary, "2" a detailed code, "33" a second-level code as a
    // father row; "4" is missing.
    for (const auto& [code, detailed] :
         std::vector<std::pair<std::string, std::string>>{{"1", "0"}, {"2", "1"}, {"33", "0"}}) {
      // Values are bound by name, so the order of the binds does not matter. The serial takes the
      // same text as the code, which makes rows easy to find by either.
      Sql_Statement insert("INSERT INTO " + table_ + " (ICODE, DETAILED, S_SERIAL) VALUES (:C, :D, :S)");
      insert.bind_text("C", code);
      insert.bind_text("S", code);
      insert.bind_text("D", detailed);
      ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
    }
    dict_id_ = prefix_ + "IT";
    Dict_Spec spec;
    spec.id = dict_id_;
    // Three levels of 1, 1 and 2 characters give codes of length 1, 2 or 4: "3301" splits into 3,
    // 3 and 01, and its father is "33".
    spec.format.widths = {1, 1, 2};
    spec.code_fields = {"ICODE"};
    O_Dict* dict = Add_Comp_Dict(kSession, kComp, Make_Dict(spec));
    dict->SetMaster_Table_Info(info_);
    dict->session_id = kSession;
    // The same table under a single four-character level, where no code has a father.
    Dict_Spec flat = spec;
    flat.id = prefix_ + "FLAT";
    flat.format.widths = {4};
    Add_Comp_Dict(kSession, kComp, Make_Dict(flat))->SetMaster_Table_Info(info_);
  }

  void TearDown() override {
    // TearDown also runs when SetUp stopped early, hence the null checks. The database is closed
    // before it is released, and both go before the base fixture cleans up.
    if (info_ != nullptr) Free_Table_Info(info_);
    if (db_) db_->Close_DB();
    db_.reset();
    scope_.reset();
    Engine_Fixture::TearDown();
  }

  // A plain engine form, not the recorder, so the real steps run against the database.
  std::unique_ptr<O_Form> screen() {
    auto form = Create_Form<O_Form>(nullptr);
    form->form_data().Setlanguage(LATIN);
    return form;
  }

  std::unique_ptr<Test_Scope> scope_;
  std::unique_ptr<O_DB_Info> db_;
  Engine_Session session_;
  O_Table_Info* info_ = nullptr;
  std::string table_;
  std::string dict_id_;
};

INSTANTIATE_TEST_SUITE_P(Engines, DataFormEngineTest,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(DataFormEngineTest, FatherCodeOfAHierarchicalCode) {
  struct Case {
    const char* dict;
    const char* code;
    int expected;
  };
  const std::string it = dict_id_;
  const std::string flat = prefix_ + "FLAT";
  const std::vector<std::pair<std::string, Case>> cases = {
      {it, {"", "11", 0}},                           // father "1" is a summary row
      {it, {"", "21", kErr_Father_Is_Detailed}},     // father "2" is detailed
      {it, {"", "41", kErr_Summary_Code_Missing}},   // father "4" missing
      {it, {"", "3301", 0}},                         // father "33" at level 2
      {it, {"", "1", 0}},                            // first level: nothing to check
      {it, {"", "1 01", kErr_Summary_Code_Missing}}, // father "1 " is not at level 2
      {flat, {"", "4101", 0}},                       // one-level format
  };
  // The father is the code cut back by one level and looked up in the table. A row with DETAILED
  // "0" passes, "1" gives the detailed error and no row gives the missing error. "4101" passes
  // under the flat format although "4" has no row.
  for (const auto& [dict_id, c] : cases) {
    auto form = screen();
    auto* edit = new O_EDIT(form.get());
    edit->setObjectName("CODE");
    edit->SetDict_ID(dict_id);
    form->Register_Control(edit, 1);
    edit->Load_From_Dict();
    edit->SetAsText(c.code);
    EXPECT_EQ(form->Check_Father_Code(edit), c.expected) << dict_id << " " << c.code;
  }
}

TEST_P(DataFormEngineTest, MasterTableFromItsNameOrFromTheDictionary) {
  auto named = screen();
  named->SetMaster_Table_Info_name(prefix_ + "ITEMS");
  EXPECT_EQ(named->Master_Table_Info(), info_);
  auto unknown = screen();
  // A blank name is no name: with no dictionary set either, the result is null.
  unknown->SetMaster_Table_Info_name("  ");
  EXPECT_EQ(unknown->Master_Table_Info(), nullptr);

  auto by_dict = screen();
  by_dict->SetDict_ID(dict_id_);
  // This must be read before Master_Table_Info is called, because that call finds the table
  // through the dictionary and stores its name on the screen.
  EXPECT_EQ(by_dict->Master_Table_Info_name(), "");
  EXPECT_EQ(by_dict->Master_Table_Info(), info_);
  EXPECT_EQ(by_dict->Master_Table_Info_name(), info_->Name());

  // A row found by its key fields is loaded by its serial.
  O_Flds keys;
  keys.Add_Text_Fld("ICODE", "2");
  // ICODE "2" leads to the row with serial "2", whose DETAILED value "1" shows that the whole row
  // was loaded and not just the key.
  EXPECT_EQ(by_dict->Disk2Form_By_Flds(keys), 0);
  EXPECT_EQ(by_dict->Current_Flds().Fld_By_Name("DETAILED")->AsText(), "1");
  O_Flds missing;
  missing.Add_Text_Fld("ICODE", "9");
  // The table holds no code "9", and the call must report that with a non-zero result.
  EXPECT_NE(by_dict->Disk2Form_By_Flds(missing), 0);
}

}  // namespace
}  // namespace vdo

// Linked controls of the data-entry engine: slaves listed under their
// masters, dictionaries chosen by a master control's value, client combos
// in front of coded controls, a form editing one grid row, the related-
// screens button, and the order screen with its combo grabbed in both
// languages after a recalculation.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/custom_control.h"
#include "controls/edits/combo_box.h"
#include "controls/edits/code_edit.h"
#include "core/codec.h"
#include "forms/forms_test_kit.h"
#include "forms/order_screen.h"
#include "forms/toolbars/tool_bars.h"
#include "kit/dict_builders.h"
#include "modules/popup_menu.h"

namespace vdo {
namespace {

// An edit of the screen with a name, an id and optionally a dictionary.
O_EDIT* Add_Edit(O_Form& form, const std::string& name, const std::string& id, const std::string& dict_id = "") {
  auto* edit = new O_EDIT(&form);
  edit->SetName(name);
  edit->SetID(id);
  // Without a dictionary id the edit stays a plain one, and nothing is loaded.
  if (!dict_id.empty()) {
    edit->SetDict_ID(dict_id);
    edit->Load_From_Dict();
  }
  // The order number is one past the controls already registered: 1 for the first edit of an empty
  // screen, 2 for the next.
  form.Register_Control(edit, static_cast<int>(form.Get_Controls().size()) + 1);
  return edit;
}

// Only the id is set here. A test that needs more changes the entry through what Add returns, such
// as its master dictionary or control type.
Dict_Spec Spec(const std::string& id) {
  Dict_Spec spec;
  spec.id = id;
  return spec;
}

// Members are built in the order they are declared and destroyed in reverse, so the dictionary
// session comes up after the forms session and goes before it.
class Linked_Test : public ::testing::Test {
 protected:
  std::unique_ptr<Order_Form> screen() {
    auto form = Create_Form<Order_Form>(nullptr);
    form->form_data().Setlanguage(LATIN);
    return form;
  }

  Forms_Session forms;
  Dict_Session dicts;
  Message_Recorder messages;
};

TEST_F(Linked_Test, SlavesAreListedOnceUnderBasicMastersOnly) {
  auto form = screen();
  O_EDIT* master = Add_Edit(*form, "M", "M");
  auto* plain = new O_CustomControl(form.get());
  plain->SetName("PLAIN");
  form->Register_Control(plain, 10);
  O_EDIT* slave = Add_Edit(*form, "S1", "S1_ID");
  // The master is named in lower case and must still be found as "M".
  slave->SetMaster_Ctrl_ID("m");
  O_EDIT* orphan = Add_Edit(*form, "S2", "S2_ID");
  orphan->SetMaster_Ctrl_ID("PLAIN");

  // The second call would list the slave twice if the method did not look for an existing entry.
  form->Adjust_Slave_Ctrls();
  form->Adjust_Slave_Ctrls();
  EXPECT_EQ(master->Slave_Ctrls(), (TStringList{"S1_ID"})) << "by id, once; PLAIN is no basic control";
  // This call lists slaves by component name, so "S1" joins "S1_ID" although both stand for the
  // same edit.
  form->Adjust_Slave_Ctrl(master);
  form->Adjust_Slave_Ctrl(master);
  EXPECT_EQ(master->Slave_Ctrls(), (TStringList{"S1_ID", "S1"})) << "by component name, once";
  form->Adjust_Slave_Ctrl(plain);
  // Takes out the entry made by component name and leaves the one made by id.
  form->Remove_Ctrl_From_Slave_Ctrl(master, slave);
  EXPECT_EQ(master->Slave_Ctrls(), (TStringList{"S1_ID"}));
}

TEST_F(Linked_Test, DictionaryFollowsTheMasterControlsValue) {
  struct Case {
    const char* base;
    bool form_knows_dash;
    const char* expected;
  };
  // Both cases share one dictionary session, so they use different base names. PRICE-A1 from the
  // first case cannot be found for COST in the second.
  for (const Case& c : {Case{"PRICE", true, "PRICE-A1"}, Case{"COST", false, "COST_A1"}}) {
    SCOPED_TRACE(c.expected);
    dicts.Add(Spec("AREA"));
    // This link makes the AREA control the master: its value picks the dictionary for controls
    // that use the base one.
    dicts.Add(Spec(c.base))->Master_Dict_Id = "AREA";
    if (c.form_knows_dash) dicts.Add(Spec(std::string(c.base) + "-A1"));
    auto form = screen();
    // The value is lower case, yet the dictionary name ends in A1. With "PRICE-A1" known the dash
    // form is chosen, and without "COST-A1" the name becomes COST_A1.
    Add_Edit(*form, "AREA_C", "AREA_C", "AREA")->SetAsText("a1");
    O_EDIT* dependent = Add_Edit(*form, "D", "D", c.base);
    form->Adjust_Dict_By_Master();
    EXPECT_EQ(dependent->GetDict_ID(), c.expected);
  }
}

TEST_F(Linked_Test, LoadDictFromMainDictKeepsOnlyAFilledText) {
  dicts.Add(Spec("PRICE"));
  dicts.Add(Spec("PRICE-A1"));
  auto form = screen();
  O_EDIT* filled = Add_Edit(*form, "FILLED", "FILLED", "PRICE");
  O_EDIT* empty = Add_Edit(*form, "EMPTY", "EMPTY", "PRICE");
  // Only this edit has a text before the dictionaries change, so the pair shows that a filled text
  // survives and an empty one stays empty.
  filled->SetAsText("P7");
  for (O_EDIT* edit : {filled, empty}) form->Load_Dict_From_Main_Dict("PRICE", edit, "A1");
  EXPECT_EQ(filled->GetDict_ID(), "PRICE-A1");
  EXPECT_EQ(filled->GetAsText(), "P7");
  EXPECT_EQ(empty->GetDict_ID(), "PRICE-A1");
  EXPECT_EQ(empty->GetAsText(), "");
  // The name is built from the base passed in, not from the PRICE-A1 the edit now has, so the
  // suffixes do not pile up.
  form->Load_Dict_From_Main_Dict("PRICE", filled, "B2");
  EXPECT_EQ(filled->GetDict_ID(), "PRICE_B2") << "no PRICE-B2 dictionary";
}

TEST_F(Linked_Test, ComboDictionaryControlGetsAClientComboUnlessItIsAKey) {
  // The control type of the dictionary is what asks for a combo. Both edits use this dictionary,
  // and only the key order tells them apart.
  dicts.Add(Spec("CUST"))->Ctrl_Type = IS_COMBO;
  auto form = screen();
  O_EDIT* key = Add_Edit(*form, "KEY_CUST", "KEY_CUST", "CUST");
  key->SetTbl_Key_Order(1);
  O_EDIT* coded = Add_Edit(*form, "CUST", "CUST", "CUST");
  coded->SetSaved2Disk(true);
  coded->SetFld_Name("CUST_ID");
  coded->setGeometry(20, 40, 260, 24);

  // Called twice to show that a coded control which already has its combo gets no second one.
  form->Create_Main_Controls();
  form->Create_Main_Controls();
  EXPECT_EQ(form->Get_Control("KEY_CUST_CLIENT"), nullptr) << "a key control keeps its own edit";
  auto* combo = dynamic_cast<O_ComboBox*>(form->Get_Control("CUST_CLIENT"));
  ASSERT_NE(combo, nullptr);
  // The three are the two edits and the single combo.
  EXPECT_EQ(form->Get_Controls().size(), 3u) << "made once";
  EXPECT_EQ(combo->Main_Control(), coded);
  EXPECT_EQ(coded->Client_Control(), combo);
  // The coded edit stays on the screen but hidden, while the combo takes over its place and its
  // saved flag.
  EXPECT_EQ(coded->Is_Hidden(), kLogicTrue);
  EXPECT_EQ(combo->geometry(), coded->geometry());
  EXPECT_TRUE(combo->Saved2Disk());
  EXPECT_FALSE(coded->Saved2Disk());

  // After this step the combo also bears the field name of the edit it stands for.
  form->Adjust_Main_Controls();
  EXPECT_EQ(combo->GetFld_Name_Arab(), "CUST_ID");
}

TEST_F(Linked_Test, GridRowFormRoundTripsARow) {
  auto grid_form = screen();
  auto* grid = new O_Grid(grid_form.get());
  grid->SetName("LINES");
  O_Column* name_col = grid->Add_column("NAME", IS_TEXT_EDIT);  // already there, one value
  grid->Loaded();
  // The row methods below work on row 1, so the grid must have one.
  if (grid->Row_Count() == 0) grid->Add_Empty_Row();

  auto form = screen();
  O_EDIT* code = Add_Edit(*form, "CODE", "CODE");
  code->SetCaption_Width(80);
  code->Caption().Assign(Utf8_To_Cp1256("الرمز"), "Code");
  code->SetSaved2Disk(true);
  code->SetFld_Name("CODE_F");
  O_EDIT* name = Add_Edit(*form, "NAME", "NAME");
  // The edit holds two values but the NAME column was made earlier with one. The column's own
  // setting decides what is copied.
  name->SetSingle_Value(kLogicFalse);
  O_EDIT* remark = Add_Edit(*form, "REMARK", "REMARK");
  remark->SetSingle_Value(kLogicFalse);
  O_EDIT* client = Add_Edit(*form, "CODE_SHOWN", "CODE_SHOWN");
  // The client has no value of its own to store: what is typed there belongs to CODE.
  client->SetMain_Control(code);

  form->Add_Form2Grid_Columns(grid);
  form->Add_Form2Grid_Columns(grid);
  ASSERT_EQ(grid->Cols().Col_Count(), 4) << "NAME kept; CODE, REMARK, CODE_SHOWN made once";
  EXPECT_EQ(grid->get_column_by_id("NAME"), name_col);
  O_Column* code_col = grid->get_column_by_id("CODE");
  ASSERT_NE(code_col, nullptr);
  EXPECT_EQ(code_col->Ctrl_Org_Mode(), CONTROL_IS_HIDDEN);
  EXPECT_EQ(code_col->Caption().LText(), "Code");
  EXPECT_TRUE(code_col->Saved2Disk());
  EXPECT_EQ(code_col->GetFld_Name_Arab(), "CODE_F");
  O_Column* remark_made = grid->get_column_by_id("REMARK");
  ASSERT_NE(remark_made, nullptr);
  EXPECT_EQ(remark_made->F_Single_Value, kLogicFalse);

  // Only the client is filled, not CODE itself, so K1 in the CODE column proves that the text was
  // passed on.
  client->SetAsText("K1");
  name->SetAText("arabic name");
  name->SetLText("latin name");
  remark->SetAText("arabic remark");
  remark->SetLText("latin remark");
  form->Form2Grid_Row(grid, 1);
  EXPECT_EQ(code_col->Get_LText(1), "K1") << "the client's text goes through the control";
  EXPECT_EQ(name_col->Get_LText(1), "latin name") << "one value: the second language";
  EXPECT_EQ(remark_made->Get_AText(1), "arabic remark");
  EXPECT_EQ(remark_made->Get_LText(1), "latin remark");

  // All texts are cleared first, so what is found afterwards can only have come from the grid row.
  for (O_EDIT* edit : {code, client, name, remark}) edit->SetAText(""), edit->SetLText("");
  // Planted to show that reading a one-value column back does not overwrite the first language.
  name->SetAText("kept");
  form->Grid_Row2Form(grid, 1);
  EXPECT_EQ(code->GetAsText(), "K1");
  EXPECT_EQ(client->GetAsText(), "K1");
  EXPECT_EQ(name->GetLText(), "latin name");
  EXPECT_EQ(name->GetAText(), "kept") << "a one-value column leaves the first language";
  EXPECT_EQ(remark->GetAText(), "arabic remark");
  EXPECT_EQ(remark->GetLText(), "latin remark");
}

// Records the popup and button it is handed instead of opening a menu, so the test can run without
// a user.
class Popup_Form : public Order_Form {
 public:
  void Show_Forms_Popup_Menu(O_PopupMenu& popup, QWidget* button) override { shown.emplace_back(&popup, button); }
  std::vector<std::pair<O_PopupMenu*, QWidget*>> shown;
};

TEST_F(Linked_Test, ScreensButtonMakesANewPopupInTheScreensLanguage) {
  auto form = Create_Form<Popup_Form>(nullptr);
  form->form_data().Setlanguage(ARABIC);
  // The click is tried in three states: without a tool bar, with a bar that lacks the button, and
  // with both. Only the last may reach the popup.
  form->Screens_Button_Click(form.get());
  EXPECT_TRUE(form->shown.empty()) << "no tool bar";
  form->SetPanel(new O_DEForm_ToolBar(form.get()));
  form->Screens_Button_Click(form.get());
  EXPECT_TRUE(form->shown.empty()) << "no screens button";
  // The screens button is found by this id, so the other arguments can stay empty.
  O_UserBtn* button = form->Panel()->Insert_Btn("SYS_BTN_FORM", "", "", "", "", -1, nullptr);
  form->Screens_Button_Click(form.get());
  form->Screens_Button_Click(form.get());
  ASSERT_EQ(form->shown.size(), 2u);
  EXPECT_EQ(form->shown[1].first, form->Forms_Popup());
  EXPECT_EQ(form->shown[1].second, button);
  EXPECT_EQ(form->Forms_Popup()->Language(), ARABIC);
}

TEST_F(Linked_Test, OrderScreenAfterARecalculationInBothLanguages) {
  dicts.Add(Spec("CUST"))->Ctrl_Type = IS_COMBO;
  // QImage does not create missing folders when it saves, so the folder has to exist first.
  QDir().mkpath(VDO_FORMS_GRAB_DIR);
  for (T_Language language : {LATIN, ARABIC}) {
    // A new screen for each language, so nothing calculated or translated in the first pass
    // carries over.
    Order_Screen s;
    O_EDIT* customer = Add_Edit(*s.form, "CUST", "CUST", "CUST");
    customer->Caption().Assign(Utf8_To_Cp1256("العميل"), "Customer");
    customer->Refresh_Caption();
    customer->setGeometry(290, 12, 260, 24);
    s.form->Create_Main_Controls();
    s.form->Adjust_Main_Controls();
    s.qty->SetAsNum(4);
    s.price->SetAsNum(12.5L);
    s.disc->SetAsNum(5);
    // The quantity is validated before the recalculation, and a refusal ends the test here.
    ASSERT_EQ(s.qty->DoValidate(), kLogicTrue);
    s.form->Refresh_Calc_Ctrls(0);
    // 4 times 12.5 is 50, and the discount of 5 is taken off as an amount, which leaves 45.
    EXPECT_EQ(s.net->AsNum(), 45);
    EXPECT_EQ(s.l_total->Get_AsNum(3), 90);
    s.form->Set_Lang(language);
    // Qt reports a child as visible only once its window is shown, so the visibility checks have
    // to follow this.
    s.form->show();
    ASSERT_NE(s.form->Get_Control("CUST_CLIENT"), nullptr);
    EXPECT_TRUE(s.form->Get_Control("CUST_CLIENT")->isVisible());
    EXPECT_FALSE(customer->isVisible());
    s.form->grab().toImage().save(QString(VDO_FORMS_GRAB_DIR) + "/order_screen_calculated" +
                                  (language == LATIN ? "_en.png" : "_ar.png"));
  }
}

}  // namespace
}  // namespace vdo

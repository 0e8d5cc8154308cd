// Reading records without a database: the key fields of a screen, which
// controls a clear from the key's position re-initialises on a two-page
// screen with a sub-form, the clear keeping the program-wide save flag,
// the empty-key tests, the code rules that build conditions as text, and
// the screen's image printed to a file.
#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <memory>
#include <string>
#include <vector>

#include "controls/edits/code_edit.h"
#include "controls/panels/page_control.h"
#include "core/globals.h"
#include "core/status.h"
#include "data/dict.h"
#include "forms/base/form_prop.h"
#include "forms/engine/data_form.h"
#include "forms/engine/dict_code_rules.h"
#include "forms/forms_test_kit.h"
#include "kit/dict_builders.h"
#include "kit/message_recorder.h"
#include "kit/temp_dir.h"

namespace vdo {
namespace {

// Builds small screens in memory and checks what the form engine does with their controls, with no
// query run by the tests. Add_Edit registers each control one place after those the form already
// has, so the order of the calls in a test is the control order that key collection and clearing
// depend on. A dictionary has to be added to the fixture's session before Add_Edit names it,
// because the edit loads from it at once.
O_EDIT* Add_Edit(O_Form& form, QWidget* parent, const std::string& name, int key_order,
                 const std::string& dict_id = "") {
  // The Qt parent owns the edit, so the returned pointer is good only while that parent lives.
  auto* edit = new O_EDIT(parent);
  edit->setObjectName(QString::fromStdString(name));
  edit->SetFld_Name(name);
  edit->SetTbl_Key_Order(key_order);
  if (!dict_id.empty()) {
    edit->SetDict_ID(dict_id);
    edit->Load_From_Dict();
  }
  form.Register_Control(edit, static_cast<int>(form.Get_Controls().size()) + 1);
  return edit;
}

class RecordFormTest : public ::testing::Test {
 protected:
  std::unique_ptr<O_Form> screen() {
    auto form = Create_Form<O_Form>(nullptr);
    form->form_data().Setlanguage(LATIN);
    form->resize(500, 400);
    return form;
  }

  // Members are destroyed in reverse order, so the forms session goes last; the screens are locals
  // of a test body and are gone before any of the three.
  Forms_Session forms;
  Dict_Session dicts;
  Message_Recorder messages;
};

TEST_F(RecordFormTest, KeyFieldsByOrderAndFromTheScreensDictionary) {
  {
    auto form = screen();
    O_EDIT* a = Add_Edit(*form, form.get(), "F1", 1);
    // Same name and same key order as the control above, to force a duplicate.
    O_EDIT* b = Add_Edit(*form, form.get(), "F1", 1);
    O_EDIT* c = Add_Edit(*form, form.get(), "F3", 3);
    a->SetAsText("first");
    b->SetAsText("second");
    c->SetAsText("third");
    const auto keys = form->Form_Key_Flds();
    ASSERT_EQ(keys->count(), 2) << "one field per order and name, the gap at order 2 closed";
    EXPECT_EQ(keys->Get(0)->Name(), "F1");
    EXPECT_EQ(keys->Get(0)->AsText(), "first") << "the first control in control order wins";
    EXPECT_EQ(keys->Get(1)->Name(), "F3");
  }
  // A user-defined dictionary is keyed by its company and the code.
  Dict_Spec spec;
  spec.id = "DICT_TYPES";
  spec.code_fields = {"TCODE"};
  O_Dict* dict = dicts.Add(spec);
  dict->Comp_Id = "01";
  auto form = screen();
  form->SetDict_ID("DICT_TYPES");
  O_EDIT* key = Add_Edit(*form, form.get(), "TCODE", 1, "DICT_TYPES");
  key->SetAsText("T9");
  const auto keys = form->Form_Key_Flds();
  // One key control gives two key fields: the dictionary's company comes first, then the code.
  ASSERT_EQ(keys->count(), 2);
  EXPECT_EQ(keys->Get(0)->Name(), "COMP_ID");
  EXPECT_EQ(keys->Get(0)->AsText(), "01");
  EXPECT_EQ(keys->Get(1)->Name(), "TCODE");
  EXPECT_EQ(keys->Get(1)->AsText(), "T9");
}

TEST_F(RecordFormTest, EmptyKeysCountAnAutoNumberedKeyAsFilled) {
  Dict_Spec spec;
  spec.id = "AUTO";
  O_Dict* dict = dicts.Add(spec);
  dict->Auto_Type = atContinous;
  auto form = screen();
  O_EDIT* first = Add_Edit(*form, form.get(), "DOC_NO", 1, "AUTO");
  O_EDIT* second = Add_Edit(*form, form.get(), "LINE", 2);
  // The rest of the test depends on this: DOC_NO stays blank throughout and may count as filled
  // only because it is auto-numbered.
  ASSERT_EQ(first->Auto_Number(), kLogicTrue);
  second->SetAsText("7");
  EXPECT_EQ(form->Form_Keys_Empty(), kLogicFalse);
  EXPECT_EQ(form->Empty_Key(), kLogicFalse);
  // LINE has no automatic number, so blanking it makes the whole key empty even though DOC_NO
  // still counts as filled.
  second->SetAsText("");
  EXPECT_EQ(form->Form_Keys_Empty(), kLogicTrue);
  EXPECT_EQ(form->Empty_Key(), kLogicTrue);
}

TEST_F(RecordFormTest, ClearFromTheKeysPositionOnTwoPagesAndASubForm) {
  auto form = screen();
  auto* pages = new O_Page_Form(form.get());
  auto* page0 = new QWidget;
  auto* page1 = new QWidget;
  pages->addTab(page0, "one");
  pages->addTab(page1, "two");
  O_EDIT* header = Add_Edit(*form, form.get(), "HEADER", 0);
  O_EDIT* before = Add_Edit(*form, page0, "BEFORE", 0);
  O_EDIT* key = Add_Edit(*form, page0, "KEY", 1);
  O_EDIT* after = Add_Edit(*form, page0, "AFTER", 0);
  O_EDIT* later_page = Add_Edit(*form, page1, "LATER", 0);
  O_EDIT* footer = Add_Edit(*form, form.get(), "FOOTER", 0);
  // Declared after the outer form, so it is destroyed first, while its parent still exists.
  auto sub = Create_Form<O_Form>(form.get());
  O_EDIT* sub_before = Add_Edit(*sub, sub.get(), "SUB", 0);
  // The control is now known to both forms. Position 0 here lies before any start position used
  // below, so its clearing cannot come from its place in the order.
  form->Register_Control(sub_before, 0);

  struct Row {
    O_EDIT* control;
    bool cleared;
  };
  const std::vector<Row> rows = {
      {header, false},     // not on a page while the key's parent is one
      {before, false},     // before the key on its page
      {key, false},        // the key itself
      {after, true},       // after the key on its page
      {later_page, true},  // a later page
      {footer, false},     // not on a page
      {sub_before, true},  // a sub-form's control, always
  };
  for (const Row& row : rows) row.control->SetAsText("x");
  // KEY is third in order, so adding 1 starts the clear at AFTER and spares KEY. FOOTER comes
  // later still but is kept, because the parent passed is a page and FOOTER is on none.
  form->Clear_From_Control(form->Tab_Order_Of(key) + 1, key->parentWidget());
  for (const Row& row : rows)
    EXPECT_EQ(row.control->GetAsText(), row.cleared ? "" : "x") << row.control->objectName().toStdString();

  // From a position off the pages every page is cleared, and what lies
  // before the position on the form is kept.
  for (const Row& row : rows) row.control->SetAsText("x");
  // No 1 is added this time, so FOOTER itself is cleared. BEFORE and KEY were registered ahead of
  // it and are emptied all the same, because they sit on a page.
  form->Clear_From_Control(form->Tab_Order_Of(footer), form.get());
  EXPECT_EQ(header->GetAsText(), "x");
  EXPECT_EQ(before->GetAsText(), "");
  EXPECT_EQ(key->GetAsText(), "");
  EXPECT_EQ(footer->GetAsText(), "");
}

TEST_F(RecordFormTest, AClearNeverResetsTheSaveFlag) {
  auto form = screen();
  auto* prop = new O_DEFrmProp(form.get());
  form->Set_Form_Prop(prop);
  O_EDIT* key = Add_Edit(*form, form.get(), "KEY", 1);
  bool refuse = true;
  int cleared_events = 0;
  // The handler captures refuse by reference, so changing the variable later turns the refusal off
  // without setting a new handler.
  prop->SetBefore_Clear_Form([&](T_Logic& ok) {
    if (refuse) ok = kLogicFalse;
  });
  prop->SetOnClear([&](QObject*) { ++cleared_events; });

  Main_Data().DB_On_Progress = kLogicTrue;  // another screen is saving
  key->SetAsText("K1");
  form->SetRecExist(kLogicTrue);
  form->Do_Clear_Form(form.get());
  EXPECT_EQ(key->GetAsText(), "K1") << "refused by the event";
  EXPECT_EQ(form->RecExist(), kLogicTrue);
  EXPECT_EQ(cleared_events, 0);
  EXPECT_EQ(Main_Data().DB_On_Progress, kLogicTrue);

  refuse = false;
  // Changed data makes the clear ask first, so the answer has to be queued before the call.
  form->SetDataChanged(kLogicTrue);
  messages.answer(kLogicFalse);  // keep the changed data
  form->Do_Clear_Form(form.get());
  EXPECT_EQ(key->GetAsText(), "K1") << "refused by the user";
  EXPECT_EQ(Main_Data().DB_On_Progress, kLogicTrue);

  form->SetDataChanged(kLogicFalse);
  form->Do_Clear_Form(form.get());
  EXPECT_EQ(key->GetAsText(), "");
  EXPECT_EQ(form->RecExist(), kLogicFalse);
  EXPECT_EQ(form->Running_State(foClear), kLogicFalse);
  // Three calls to clear leave a count of one: a refused clear does not raise the event.
  EXPECT_EQ(cleared_events, 1);
  EXPECT_EQ(Main_Data().DB_On_Progress, kLogicTrue) << "the save cycle owns the flag";
  // The flag outlives this test, so it is put back for the tests that follow.
  Main_Data().DB_On_Progress = kLogicFalse;
}

TEST_F(RecordFormTest, CodeConditionsQuoteAndEscapeTheCode) {
  Dict_Spec tree_spec;
  tree_spec.id = "TREE";
  // Levels of 1 and 2 characters end at lengths 1 and 3. "1" fills the first level and matches its
  // children as "1%"; "101" fills both and is compared exactly; "'1" has two characters, ends no
  // level and is also compared exactly.
  tree_spec.format.widths = {1, 2};
  tree_spec.code_fields = {"ACODE"};
  O_Dict* tree = dicts.Add(tree_spec);
  struct Row {
    const char* code;
    const char* pattern;
    const char* filter;
  };
  const Row rows[] = {
      {"1", "1%", "(ACODE like \"1%\")"},
      {"101", "101", "(ACODE=\"101\")"},
      {"%", "%%", "(ACODE like \"!%%\" ESCAPE \"!\")"},
      {"_", "_%", "(ACODE like \"!_%\" ESCAPE \"!\")"},
      {"\"", "\"%", "(ACODE like \"\"\"%\")"},
      {"'1", "'1", "(ACODE=\"'1\")"},
  };
  for (const Row& row : rows) {
    // The pattern is the raw text, while the filter is ready for a statement: for "%" the pattern
    // is "%%" but the filter escapes the first sign as "!%%", and a double quote in the code is
    // doubled.
    EXPECT_EQ(Dict_Children_Pattern(row.code, tree), row.pattern) << row.code;
    EXPECT_EQ(Dict_Code_Filter("ACODE", row.code, tree), row.filter) << row.code;
  }
  // Without a dictionary there are no levels, so the code stands for itself alone.
  EXPECT_EQ(Dict_Children_Pattern("1", nullptr), "1");
  EXPECT_EQ(Dict_Code_Filter("ACODE", "1", nullptr), "(ACODE=\"1\")");
  // The refused name gives a condition that is false for every row, so it selects nothing.
  EXPECT_EQ(Dict_Code_Filter("A;DROP", "1", tree), "(1 = 0)") << "a field that is no column name";

  Dict_Spec flat_spec;
  flat_spec.id = "FLAT";
  O_Dict* flat = dicts.Add(flat_spec);
  flat->System_Prefix = "PX";
  flat->Use_System_Prefix = kLogicTrue;
  // The prefix alone is not enough, something must follow it, and its case must match.
  const std::vector<std::pair<std::string, int>> prefixes = {
      {"PX1", 0}, {"PX", kErr_System_Prefix_Missing}, {"AB1", kErr_System_Prefix_Missing}, {"px1", kErr_System_Prefix_Missing}};
  for (const auto& [code, expected] : prefixes) EXPECT_EQ(Check_Code_Prefix(code, flat), expected) << code;
  // Has to run before the prefix is set on the tree below.
  EXPECT_EQ(Check_Code_Prefix("AB1", tree), 0) << "no prefix";
  tree->System_Prefix = "PX";
  tree->Use_System_Prefix = kLogicTrue;
  // The same code fails on the flat dictionary with the same prefix settings.
  EXPECT_EQ(Check_Code_Prefix("AB1", tree), 0) << "a format of two levels";
}

TEST_F(RecordFormTest, TheScreensImageGoesToThePrinter) {
  auto form = screen();
  Add_Edit(*form, form.get(), "KEY", 1)->SetAsText("printed");
  Temp_Dir dir("vdo_print");
  ASSERT_TRUE(dir.ok());
  const std::string file = dir.file("form.pdf");
  QPrinter printer;
  // Output to a PDF file means no real printer is needed.
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(file));
  EXPECT_EQ(form->Send_Form2Printer(&printer), 0);
  QFile pdf(QString::fromStdString(file));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
  EXPECT_GT(pdf.size(), 1000);
}

}  // namespace
}  // namespace vdo

// The report selection form on both engines: the offered entities from
// their selection texts (names, column and alias), the ranges and their
// conditions (one level, two levels through Next_Id), the duplicate
// message, confirming and closing through Get_Selection_SQL_Where with the
// caller's list box, and codes holding a quote or "%" selecting exactly
// their rows; the form grabbed in both languages.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/code_edit.h"
#include "controls/edits/combo_box.h"
#include "controls/edits/list_box.h"
#include "core/codec.h"
#include "data/query.h"
#include "forms/definitions/form_classes.h"
#include "forms/item_db_fixture.h"
#include "forms/utilities/sql_where_form.h"
#include "forms/utilities/utility_screens.h"
#include "kit/modal_driver.h"

namespace vdo {
namespace {

// Every test runs against a real database opened by the base fixture. The members below hold what
// a test adds to it, so that TearDown can undo exactly that much.
class Sql_Where_Form_Test : public Item_Db_Test {
 protected:
  void SetUp() override {
    Item_Db_Test::SetUp();
    // A failed ASSERT in the base SetUp returns from that function only, so the outcome is tested
    // here before dict_ is used.
    if (HasFatalFailure() || IsSkipped()) return;
    Register_Form_Utilities();
    // The Arabic half is held in code page 1256 and the Latin half is "Item", which is what the
    // selection texts without a name of their own must show.
    dict_->Obj_Name().Assign(Utf8_To_Cp1256("صنف"), "Item");
    dict_->Name_AFld_Name = "ANAME";
    dict_->Name_LFld_Name = "LNAME";
  }
  void TearDown() override {
    // The caller's screen goes first, while the base fixture is still up. The table is dropped
    // only when two_level_dict named one, and setup_ may be null after a skipped SetUp.
    caller_.reset();
    if (setup_ && !codes_table_.empty()) setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + codes_table_));
    if (codes_ != nullptr) Free_Table_Info(codes_);
    Item_Db_Test::TearDown();
  }

  // A two-level dictionary "BCC" (codes of two and four characters).
  void two_level_dict() {
    const std::string name = "BC" + prefix_;
    codes_ = Create_Table_Info(name);
    codes_->SetModule_Id("DS");
    codes_->SetTable_Id(name);
    codes_->SetDB_Type(DATA_DB_TYPE);
    codes_table_ = Build_Absolute_Table_Name(id_, codes_);
    // An interrupted run may have left the table behind with its old codes.
    setup_->execute(Sql_Statement("DROP TABLE IF EXISTS " + codes_table_));
    const Table_Schema schema{name, {Text_Col("CODE", 20), Text_Col("ANAME", 40), Text_Col("LNAME", 40)}, {"CODE"}};
    ASSERT_EQ(Apply_Table_Schema(*setup_, codes_table_, Table_Schema_Columns(schema), {"CODE"}, nullptr, true), 0);
    // "01" is a code of the first level; "0101" and "0102" are its two children on the second.
    for (const char* code : {"01", "0101", "0102"}) {
      // One bound value fills the code and both names, so the row "0101" is also called "0101" in
      // either language.
      Sql_Statement insert("INSERT INTO " + codes_table_ + " (S_SERIAL, CODE, ANAME, LNAME) VALUES (:S, :C, :C, :C)");
      insert.bind_text("S", "S-" + std::string(code));
      insert.bind_text("C", code);
      ASSERT_TRUE(setup_->execute(insert)) << setup_->last_error().message;
    }
    auto dict = std::make_shared<O_Dict>();
    dict->SetId("BCC");
    dict->session_id = id_;
    dict->Comp_Id = Get_Session_Comp_Id(id_);
    dict->SetFld_Names_Arab("CODE");
    dict->Obj_Name().Assign("cc", "CC");
    dict->SetMaster_Table_Info(codes_);
    dict->Format().Levels().SetCount(2);
    dict->Format().Levels().Put(1, 2);
    dict->Format().Levels().Put(2, 2);
    dict->loaded = kLogicTrue;
    ASSERT_NE(Add_Comp_Dict(id_, Get_Session_Comp_Id(id_), dict), nullptr);
  }

  // The form over the selection texts, started in the language.
  std::unique_ptr<TSQLWhere_Form> form(const TStringList& selections, T_Language language = LATIN) {
    // The registry returns the base type, so ownership is moved over to a pointer of the derived
    // type that the tests need.
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TQ_ABSSQL", nullptr, id_);
    std::unique_ptr<TSQLWhere_Form> f(dynamic_cast<TSQLWhere_Form*>(made.release()));
    EXPECT_NE(f, nullptr);
    // Selections and language are in place before Start_Form, which has to fill the combo from
    // them.
    f->Assign_Selection_List(selections);
    f->Set_Lang(language);
    f->Start_Form(f.get());
    return f;
  }
  // The range typed and validated as the user does, then added.
  static void add(TSQLWhere_Form& f, const std::string& from, const std::string& to) {
    // Both ends are typed before either is validated, so each validation already finds the whole
    // range.
    for (const auto& [edit, text] : {std::pair<O_EDIT*, std::string>{f.From_Id_Edit(), from}, {f.To_Id_Edit(), to}}) {
      edit->SetAsText(text);
      edit->DoBuffer2Screen(f.GetLanguage());
    }
    // The validators take the flag by reference. It is not checked here; the tests judge by the
    // condition list and the recorded messages.
    T_Logic ok = kLogicTrue;
    f.Valid_First_Key(f.From_Id_Edit(), ok);
    f.Valid_Last_Key(f.To_Id_Edit(), ok);
    f.Add_To_Condition_List();
  }
  // Reads the Latin buffer of each item, which holds the SQL condition and not the text shown to
  // the user.
  static std::vector<std::string> values(O_PreListBox& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Items_Count(); ++i) out.push_back(list.Get_Buffer_Latin_Item(i));
    return out;
  }
  // The caller's screen and list box.
  O_PreListBox& caller_list() {
    // The list box is made on the screen kept in caller_, so the returned reference holds until
    // TearDown or until a second call replaces that screen.
    caller_ = Create_Form<O_Form>(nullptr);
    caller_->form_data().Setlanguage(LATIN);
    auto* list = new O_ListBox(caller_.get());
    list->SetName("Selections");
    list->SetLanguage(LATIN);
    return *list;
  }
  // The codes the conditions select from the item table, in code order.
  std::vector<std::string> selected(const std::vector<std::string>& conditions) {
    O_Query query;
    // "Where 1 = 1" lets every condition be appended with "And". The alias A has to match the
    // alias in the caller's selection text, as the conditions read A.CODE.
    query.SQL() = {"Select A.CODE From &" + items_->Name() + " A", "Where 1 = 1"};
    for (const std::string& condition : conditions) query.SQL().push_back("And " + condition);
    query.SQL().push_back("Order By A.CODE");
    EXPECT_EQ(query.Open_Query(id_), 0);
    std::vector<std::string> codes;
    for (; !query.Eof(); query.Next()) codes.push_back(query.AsText("CODE"));
    return codes;
  }

  std::unique_ptr<O_Form> caller_;
  O_Table_Info* codes_ = nullptr;
  // Stays empty until two_level_dict runs; TearDown takes that as "nothing to drop".
  std::string codes_table_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Sql_Where_Form_Test,
                         ::testing::Values(test_engines::Engine::sqlite, test_engines::Engine::mariadb),
                         test_engines::engine_name);

TEST_P(Sql_Where_Form_Test, SelectionTextsGiveNamesColumnAndAlias) {
  two_level_dict();
  add_item("A", "an A");
  add_item("B", "a B");
  // Columns: the selection text; the combo's Latin text; the condition of
  // the range "A".."B".
  struct Case {
    const char* text;
    const char* latin_name;
    std::string condition;
  };
  // The parts of a text are dictionary, column, Arabic name, Latin name and alias. A bare "BITEM"
  // falls back to the column CODE, empty names fall back to the dictionary's, and " I " loses its
  // blanks to give "I.ITEM_ID".
  const std::vector<Case> cases = {
      {"BITEM;CODE", "Item", R"((CODE >= "A") AND (CODE <= "B"))"},
      {"BITEM", "Item", R"((CODE >= "A") AND (CODE <= "B"))"},
      {"BITEM;ITEM_ID;a item;The item; I ", "The item", R"((I.ITEM_ID >= "A") AND (I.ITEM_ID <= "B"))"},
      {"BITEM;CODE;;;", "Item", R"((CODE >= "A") AND (CODE <= "B"))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::unique_ptr<TSQLWhere_Form> f = form({c.text});
    ASSERT_EQ(f->F_Selections.count(), 1);
    EXPECT_EQ(f->Condition_Compo()->items_ltext(0), c.latin_name);
    EXPECT_EQ(f->Condition_Compo()->Lang_Key(LATIN, 0), "BITEM");
    add(*f, "A", "B");
    ASSERT_EQ(f->Condition_List()->Items_Count(), 1);
    // Both language buffers carry the same condition; only the displayed text differs by language,
    // as checked further down.
    EXPECT_EQ(f->Condition_List()->Get_Buffer_Item(0), c.condition);
    EXPECT_EQ(f->Condition_List()->Get_Buffer_Latin_Item(0), c.condition);
  }
  std::unique_ptr<TSQLWhere_Form> shown = form({"BITEM;CODE"});
  add(*shown, "A", "B");
  EXPECT_EQ(shown->Condition_List()->Get_LItem(0), "From Item ID >= A   To Item ID <= B");
  EXPECT_EQ(shown->Condition_List()->Get_AItem(0), Utf8_To_Cp1256("من رقم صنف >= A  إلى رقم صنف <= B"));

  // Skipped: no dictionary id, an unknown one, a hidden one; kept in order.
  dict_->SetCtrl_Mode(CONTROL_IS_HIDDEN);
  std::unique_ptr<TSQLWhere_Form> skipping = form({";CODE", "NO_SUCH_DICT;CODE", "BITEM;CODE", "BCC;CODE"});
  ASSERT_EQ(skipping->F_Selections.count(), 1);
  EXPECT_EQ(skipping->F_Selections.Get_Item(0)->Dict->Id(), "BCC");
}

// The end of a two-level range is taken from Next_Id. For "0102", a code of the last level, that
// is "0102" itself.
TEST_P(Sql_Where_Form_Test, TwoLevelCodesEndOnNextIdAndTheSameRangeTwiceIsRefused) {
  two_level_dict();
  std::unique_ptr<TSQLWhere_Form> f = form({"BCC;CODE;;;X"});
  add(*f, "0101", "0102");
  EXPECT_EQ(f->Next_Id()->GetAsText(), "0102");
  ASSERT_EQ(f->Condition_List()->Items_Count(), 1);
  // The text is compared exactly, including the doubled blanks around "<=" that the one-level
  // condition does not have.
  EXPECT_EQ(f->Condition_List()->Get_Buffer_Latin_Item(0), R"((X.CODE >= "0101") AND (X.CODE  <=  "0102"))");
  // Cleared so that the single box counted below can only come from the second add.
  messages_.boxes.clear();
  add(*f, "0101", "0102");
  EXPECT_EQ(f->Condition_List()->Items_Count(), 1);
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_EQ(messages_.boxes[0].text, "Condition is already exist");
  // Remove_Item works on the selected item, so the selection must come first.
  f->Condition_List()->SetSelected_Item(0);
  f->Remove_Item();
  EXPECT_EQ(f->Condition_List()->Items_Count(), 0);
}

TEST_P(Sql_Where_Form_Test, ConfirmingAndClosingThroughTheCallersListBox) {
  // The neighbours expose wrong escaping: a dropped or doubled quote would select "ONeil" or
  // "O''Neil", and "10%" read as a pattern would also select "10" and "100".
  for (const char* code : {"O'Neil", "ONeil", "O''Neil", "10%", "100", "10", "20%"}) add_item(code, code);
  O_PreListBox& list = caller_list();
  list.Add_Item("keep a", "keep l", "K", "K");
  Modal_Driver driver;
  // Columns: the ranges added in the dialog, confirmed or closed; the
  // conditions returned; the codes they select.
  struct Case {
    std::vector<std::pair<std::string, std::string>> ranges;
    bool confirm;
    std::vector<std::string> codes;
  };
  // The list box carries over from case to case. It starts with "K", the first case confirms no
  // range and empties it, the second is closed and leaves it empty, the third stores the O'Neil
  // range, and the fourth must see that range on opening.
  const std::vector<Case> cases = {
      {{}, true, {}},
      {{{"O'Neil", "O'Neil"}}, false, {}},
      {{{"O'Neil", "O'Neil"}}, true, {"O'Neil"}},
      {{{"10%", "10%"}}, true, {"10%"}},
  };
  std::vector<std::string> shown_on_open;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ranges.empty() ? "none" : c.ranges[0].first);
    const std::vector<std::string> before = values(list);
    // The handler is queued before the call below, which runs the dialog and returns only when it
    // is over. Its captures by reference therefore stay valid.
    driver.then([&](QDialog& dialog) {
      auto* f = dialog.findChild<TSQLWhere_Form*>();
      ASSERT_NE(f, nullptr);
      shown_on_open = values(*f->Condition_List());
      // Emptied so that the result holds the ranges of this case alone.
      f->Condition_List()->Clear_list();
      for (const auto& [from, to] : c.ranges) add(*f, from, to);
      if (c.confirm) f->OnDoIt()(f);
    });
    std::unique_ptr<TStringList> where = Get_Selection_SQL_Where({"BITEM;CODE;;;A"}, &list);
    // Closing is reported by an empty list, not by a null pointer.
    ASSERT_NE(where, nullptr);
    EXPECT_EQ(shown_on_open, before) << "the caller's ranges come back";
    if (!c.confirm) {
      EXPECT_TRUE(where->empty());
      EXPECT_EQ(values(list), before) << "closing leaves the caller's list as it was";
      continue;
    }
    EXPECT_EQ(where->size(), c.ranges.size());
    EXPECT_EQ(values(list), *where) << "the list box takes the ranges";
    // Without a condition the query would select all seven codes, so it is run only when there is
    // one.
    if (!where->empty()) EXPECT_EQ(selected(*where), c.codes);
  }
  // The checks inside the handler count only if each case really opened its dialog.
  EXPECT_EQ(driver.runs, static_cast<int>(cases.size()));
}

TEST_P(Sql_Where_Form_Test, TheFormIsGrabbedInBothLanguages) {
  two_level_dict();
  add_item("A", "an A");
  add_item("B", "a B");
  for (T_Language language : {LATIN, ARABIC}) {
    std::unique_ptr<TSQLWhere_Form> f = form({"BITEM;CODE", "BCC;CODE;;;X"}, language);
    add(*f, "A", "B");
    EXPECT_EQ(f->ID_NAME()->findChild<QLineEdit*>()->text().toStdString(), "an A");
    EXPECT_EQ(f->To_Id_Display()->findChild<QLineEdit*>()->text().toStdString(), "a B");
    f->resize(620, 440);
    // Saving a picture does not create its folder.
    QDir().mkpath(VDO_FORMS_GRAB_DIR);
    const std::string file =
        std::string(VDO_FORMS_GRAB_DIR) + "/sql_where_form_" + (language == LATIN ? "en" : "ar") + ".png";
    EXPECT_TRUE(f->grab().save(QString::fromStdString(file)));
  }
}

}  // namespace
}  // namespace vdo

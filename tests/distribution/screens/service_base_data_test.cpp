// The base-data screens on both engines, offscreen, over a company of the
// test's own: a new service centre must be a whole number up to 1295 while
// a centre stored before still opens and saves; one default store per
// centre, kept by the Default boxes and saved alike in DEF_ST_ID and the
// rows' IS_DEFAULT; customer groups open their sales area and salesman only
// when detailed; compound items reach items of type 2 only, start as type 2,
// refuse a component row without quantity and a packing of another item,
// and save their components; sales areas at the last level are detailed;
// hostile names round-trip; the item searches over document lines write
// each column's condition on its own table and keep the document's number
// bound. Everything read back with plain SQL; the centre and compound item
// screens grabbed in English and Arabic.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QTest>
#include <memory>
#include <algorithm>
#include <iostream>
#include <string>
#include <tuple>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/code_edit.h"
#include "controls/panels/page_control.h"
#include "core/codec.h"
#include "core/status.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/schema.h"
#include "distribution/core/ds_system.h"
#include "distribution/core/suite_module_defs.h"
#include "distribution/network/pay_db_fixture.h"
#include "distribution/screens/base_data/base_forms.h"
#include "distribution/screens/base_data/item_line_search.h"
#include "distribution/screens/base_data/item_sets_form.h"
#include "distribution/screens/base_data/service_center_form.h"
#include "distribution/screens/distr_screens.h"
#include "forms/definitions/definition_check.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/default_search.h"
#include "forms/search/search_form.h"
#include "grids/columns/column.h"
#include "grids/columns/combo_column.h"
#include "grids/columns/edit_columns.h"
#include "grids/columns/small_column_kinds.h"
#include "grids/grid/table_grid.h"
#include "grids/search/search_grid.h"
#include "kit/message_recorder.h"
#include "kit/modal_driver.h"
#include "modules/dll_module.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;
using Rows = std::vector<std::vector<std::string>>;

// Names that must come back byte for byte (the Arabic one in UTF-8).
const char* const kHostile[] = {"O'Neil", "a\"b", "50%_off", "ar:أونيل للتجارة"};

// Test data marks Arabic text with a leading "ar:". rfind with position 0 matches at the start
// only, so this is a starts-with test. The mark's three characters are dropped and the rest goes
// from the source's UTF-8 to code page 1256; any other text, such as O'Neil, comes back unchanged.
std::string text_of(const std::string& value) {
  return value.rfind("ar:", 0) == 0 ? Utf8_To_Cp1256(value.substr(3)) : value;
}

// Runs each test against the engine given by GetParam(). A test first calls make_company with a
// number of its own, fills tables through add, drives screens through open, enter, names and cell,
// and then reads the tables back with rows. The fixture keeps the opened forms until TearDown, so
// references from open stay usable for the whole test.
class Base_Data_Screens_Test : public Pay_Db_Test {
 protected:
  // The base goes first. If it failed fatally or skipped, nothing may be registered on top of it,
  // so this returns at once; googletest then leaves out the test body but still calls TearDown.
  void SetUp() override {
    Pay_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    // The initialiser of a function-local static runs once per process, so the three modules are
    // created and registered by the first test that gets here and not again for later tests or the
    // second engine. A failure inside it is therefore reported in that first test only.
    static const bool modules = [] {
      struct Module {
        const char* class_name;
        const char* id;
        const char* messages;
        int offset;
      };
      for (const Module& m : {Module{"TST_System", "ST", "St_Message", 1000}, Module{"TGL_System", "GL", "GL_Messages", 0},
                              Module{"TAR_SYSTEM", "AR", "AR_Messages", 300}}) {
        std::string error;
        EXPECT_NE(Create_Suite_Module(m.class_name, m.id, m.messages, m.offset, error), nullptr) << error;
        EXPECT_EQ(Register_Module_By_Id(m.id, false), 0) << m.id;
      }
      return true;
    }();
    (void)modules;
    Register_Edit_Columns();
    Register_Combo_Column_Kind();
    Register_Small_Column_Kinds();
    Register_Search_Forms();
    Register_Default_Search_Form();
    Register_Distr_Screens();
    std::string error;
    // A fatal failure here keeps the test body from running, so no test opens a screen without the
    // registered system.
    ASSERT_EQ(Register_DS_SYSTEM(false, error), 0) << error;
    ready_ = true;
  }
  // Forms and searches must go before the base tears down what they were opened on. Left to the
  // destructor they would outlive it, because googletest destroys the fixture after TearDown.
  void TearDown() override {
    forms_.clear();
    searches_.clear();
    Pay_Db_Test::TearDown();
  }
  // Gives each engine its own range of company numbers: test 1 uses 961 on SQLite and 976 on
  // MariaDB. The ranges stay apart while n is below 16, as 960 + 16 is already MariaDB's first
  // number.
  std::string comp(int n) const { return std::to_string(GetParam() == Engine::sqlite ? 960 + n : 975 + n); }

  // The company's tables, the record-in-use table the saves use, and rows.
  void make_company(int n) {
    // The company must exist before the record-in-use table is added to it, and the table list is
    // read again last so that it takes in the new table. The ASSERT lines leave this helper only;
    // the calling test goes on unless it checks for a fatal failure.
    make_pay_company(comp(n));
    const Table_Schema* schema = Find_Table_Schema("S_CONCURENCY_TBL");
    ASSERT_NE(schema, nullptr);
    ASSERT_EQ(Apply_Table_Schema(*setup_, physical("S_CONCURENCY_TBL"), Table_Schema_Columns(*schema), schema->key), 0);
    db_->force_Read_Db_Tables();
  }
  // Inserts one row under the table's plain name for module SA, while the checks read through
  // physical(). Each value passes through text_of, so "ar:" texts are stored in code page 1256.
  // Fields not listed are not set.
  void add(const char* table, const std::vector<std::pair<const char*, std::string>>& values) {
    O_Flds rec;
    for (const auto& [name, value] : values) rec.Add_Text_Fld(name, text_of(value));
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", table, rec), 0) << table;
  }
  // The rows of a plain select, every value as text ("" for null).
  Rows rows(const std::string& sql) {
    Rows out;
    Db_Result r = select(sql);
    for (r.first(); !r.eof(); r.next()) {
      std::vector<std::string> row;
      // Null and empty text become the same "" here, so an expected "" in a test accepts either of
      // them.
      for (std::size_t i = 0; i < r.columns().size(); ++i) row.push_back(r.value(static_cast<int>(i)).is_null ? "" : r.value(static_cast<int>(i)).text);
      out.push_back(row);
    }
    return out;
  }

  // Creates the screen by its registered class name, checks that its definition loaded and its
  // names are in order, then starts it and sets the language. Form must be the registered class or
  // a base of it, as with O_DEForm where one loop opens several screens. Several forms can be open
  // together, since the list holds pointers and its growth does not move them.
  template <class Form>
  Form& open(const char* cls, T_Language language) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form(cls, nullptr, kSession);
    auto* form = dynamic_cast<Form*>(made.get());
    EXPECT_NE(form, nullptr) << cls;
    // Ownership passes from made to forms_ through the cast pointer; without the release both
    // would delete the form.
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    EXPECT_EQ(Check_Screen_Names(*form), std::vector<std::string>{}) << cls;
    form->SetOwner_Module_Id("SA");
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  // The counterpart of open for a search screen found by its id. Here the language is set before
  // the form starts, so the first listing already runs in that language.
  O_Query_Search_Form& open_search(const std::string& id, T_Language language) {
    std::unique_ptr<O_Query_Search_Form> form = Create_Query_Search_Form(kSession, id);
    EXPECT_NE(form, nullptr) << id;
    form->Set_Lang(language);
    form->Start_Form(form.get());
    searches_.push_back(std::move(form));
    return *searches_.back();
  }
  static O_Control* control(U_Abs_form& form, const char* name) {
    auto* found = dynamic_cast<O_Control*>(form.Get_Control(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Puts text in a control and validates it, as leaving the field would. The result is the
  // control's verdict; loading a stored record or filling in a name happens as part of that
  // validation, so tests look at the form right after this call.
  static T_Logic enter(U_Abs_form& form, const char* name, const std::string& text) {
    O_Control* c = control(form, name);
    c->SetAsText(text);
    return c->DoValidate();
  }
  // Sets the Arabic and the Latin value directly, then redraws the control in its current
  // language. A plain SetAsText on the control would not address the two languages separately. No
  // validation runs here.
  static void names(U_Abs_form& form, const char* name, const std::string& aname, const std::string& lname) {
    O_Control* c = control(form, name);
    c->GetAValue()->SetAsText(text_of(aname));
    c->GetLValue()->SetAsText(text_of(lname));
    c->Buffer2Screen(c->GetLanguage());
  }
  // Rows count from 1. Missing rows are added first, so a call for row 4 of a three-row grid adds
  // one. The row stays even when the validation refuses the text, and the test must then correct
  // or empty the cell.
  static T_Logic cell(O_Grid& grid, const char* column, int row, const std::string& text) {
    while (grid.Row_Count() < row) grid.Add_Empty_Row();
    grid.Set_astext(column, row, text);
    return grid.get_column_by_id(column)->Validate_Cell(row);
  }
  // The last box's text; "<none>" without one.
  std::string last_box() { return messages_.boxes.empty() ? "<none>" : messages_.boxes.back().text; }
  bool shown(int number) { return last_box().find(std::to_string(number)) != std::string::npos; }
  // Whether any box since the last clear named the number.
  bool any_shown(int number) {
    // Needed where the wanted box may not be the last one, as with a refused save; shown() would
    // see only the final box.
    for (const auto& box : messages_.boxes)
      if (box.text.find(std::to_string(number)) != std::string::npos) return true;
    return false;
  }
  static void grab(QWidget& form, const std::string& name) {
    QDir().mkpath(VDO_DISTR_SCREENS_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_DISTR_SCREENS_GRAB_DIR) + "/" + name + ".png"));
  }
  // The layout is settled once the window is exposed. Tests that compare control positions or grab
  // a picture call this first.
  static void show(QWidget& form, int w, int h) {
    form.resize(w, h);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  }

  // Owns the forms made by open; tests hold plain references into it.
  std::vector<std::unique_ptr<U_Abs_form>> forms_;
  std::vector<std::unique_ptr<O_Query_Search_Form>> searches_;
  // Collects the message boxes as they come. Tests clear it just before the step they examine, so
  // that boxes from earlier steps do not count.
  Message_Recorder messages_;
  bool ready_ = false;
};

INSTANTIATE_TEST_SUITE_P(Engines, Base_Data_Screens_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// ---- Service centres --------------------------------------------------------------------------------

TEST_P(Base_Data_Screens_Test, ANewCentreIsAWholeNumberUpTo1295AndAnOldOneStillOpens) {
  make_company(1);
  // Inserted straight into the table, because the screen itself would refuse 1300 as a new code.
  add("SA_SALES_LOCATIONS_TBL", {{"SL_LOC_ID", "1300"}, {"ANAME", "ar:المركز القديم"}, {"LNAME", "Old Centre"}});
  auto& form = open<TB_DS_SERVICE_CENTER>("TB_DS_SERVICE_CENTER", LATIN);
  // code -> accepted, message shown (0 none), an existing record
  const struct {
    const char* code;
    T_Logic accepted;
    int message;
    bool exists;
  } cases[] = {{"1", kLogicTrue, 0, false},       {"1295", kLogicTrue, 0, false},
               {"1296", kLogicFalse, 20022, false}, {"19599", kLogicFalse, 20022, false},
               {"19600", kLogicFalse, 20022, false}, {"AB", kLogicFalse, 20022, false},
               {"-5", kLogicFalse, 20022, false},  {"1300", kLogicTrue, 0, true}};
  // 1295 is the last code accepted and 1296 the first refused. 1300 lies above the limit too, but
  // passes because its record exists. That case must stay last: the checks after the loop read and
  // save the record it loaded.
  for (const auto& c : cases) {
    // Clearing removes the record or text left by the previous case. The boxes are cleared after
    // it, so that only those raised by entering the code are counted.
    form.Clear_Form();
    messages_.clear();
    EXPECT_EQ(enter(form, "SRV_CENTER_ID", c.code), c.accepted) << c.code;
    if (c.message != 0) {
      EXPECT_TRUE(shown(c.message)) << c.code << ": " << last_box();
    } else {
      EXPECT_TRUE(messages_.boxes.empty()) << c.code << ": " << last_box();
    }
    if (c.accepted == kLogicTrue) EXPECT_EQ(form.GetRecExist(), c.exists ? kLogicTrue : kLogicFalse) << c.code;
  }
  // The old centre is shown and saves.
  EXPECT_EQ(control(form, "NAME")->GetAsText(), "Old Centre");
  names(form, "NAME", "ar:المركز القديم", "Old Centre Renamed");
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  // The select has no condition on purpose. A single row shows that the rename updated the old
  // record instead of adding one, and that codes merely typed in the loop, such as 1 and 1295,
  // were not stored.
  EXPECT_EQ(rows("SELECT SL_LOC_ID, LNAME FROM " + physical("SA_SALES_LOCATIONS_TBL") + " ORDER BY SL_LOC_ID"),
            (Rows{{"1300", "Old Centre Renamed"}}));
}

TEST_P(Base_Data_Screens_Test, OneDefaultStoreKeptByTheBoxesAndSavedAlike) {
  make_company(2);
  // Store codes are four digits, padded with zeros.
  for (const char* id : {"0001", "0002", "0003", "0004", "0005"})
    add("ST_STORES_TBL", {{"STORE_ID", id}, {"ANAME", std::string("ar:مخزن ") + id}, {"LNAME", std::string("Store ") + id}});
  add("BRANCH_TBL", {{"BRANCH_ID", "0001"}, {"ANAME", "ar:الفرع الرئيسي"}, {"LNAME", "Main Branch"}});
  auto& form = open<TB_DS_SERVICE_CENTER>("TB_DS_SERVICE_CENTER", LATIN);
  ASSERT_EQ(enter(form, "SRV_CENTER_ID", "12"), kLogicTrue) << last_box();
  ASSERT_EQ(enter(form, "BRANCH_ID", "0001"), kLogicTrue) << last_box();
  // Zero means that no row is the default yet; rows are numbered from 1.
  EXPECT_EQ(form.Last_Sel_Store_Row, 0);
  names(form, "NAME", "ar:مركز المعادي", "Maadi Centre");
  O_Grid& grid = *form.Stores_Grid();
  for (int row = 1; row <= 3; ++row) ASSERT_EQ(cell(grid, "STORE_ID_COL", row, std::to_string(row)), kLogicTrue) << last_box();
  // The typed "2" comes back as "0002", so the column pads the code before looking the store up.
  // The name next to it is the Latin one, as the form was opened in LATIN.
  EXPECT_EQ(grid.Get_astext("STORE_ID_COL", 2), "0002");
  EXPECT_EQ(grid.Get_astext("STORE_NAME_COL", 2), "Store 0002");
  // The same store twice: -1130.
  messages_.clear();
  // The typed "2" is compared after padding, so it clashes with "0002" in row 2. Row 4 then takes
  // store 4, which gives the steps below four different stores.
  EXPECT_EQ(cell(grid, "STORE_ID_COL", 4, "2"), kLogicFalse);
  EXPECT_TRUE(shown(kErr_Duplicated_Data)) << last_box();
  ASSERT_EQ(cell(grid, "STORE_ID_COL", 4, "4"), kLogicTrue) << last_box();

  // box -> Default boxes of rows 1..4, DEF_ST_ID
  const struct {
    int row;
    const char* box;
    const char* boxes;
    const char* def_store;
  } steps[] = {{1, "1", "1000", "0001"}, {3, "1", "0010", "0003"}, {3, "0", "0000", ""}, {3, "1", "0010", "0003"}};
  // The steps build on each other in the same grid. Checking row 1 gives 1000 and store 0001;
  // checking row 3 must clear row 1 by itself, giving 0010 and 0003; unchecking row 3 leaves no
  // default and an empty store.
  for (const auto& s : steps) {
    ASSERT_EQ(cell(grid, "DEF_STORE_COL", s.row, s.box), kLogicTrue);
    std::string boxes;
    // Writes the boxes as one string, row 1 first. Any text other than "1" counts as unchecked, an
    // empty cell included.
    for (int row = 1; row <= 4; ++row) boxes += grid.Get_astext("DEF_STORE_COL", row) == "1" ? "1" : "0";
    EXPECT_EQ(boxes, s.boxes) << s.row << " " << s.box;
    EXPECT_EQ(control(form, "DEF_STORE_ID")->GetAsText(), s.def_store) << s.row << " " << s.box;
  }
  // Another store typed into the default row clears its box, and the
  // default store with it; checked again, it is the default.
  ASSERT_EQ(cell(grid, "STORE_ID_COL", 3, "5"), kLogicTrue) << last_box();
  EXPECT_NE(grid.Get_astext("DEF_STORE_COL", 3), "1");
  EXPECT_EQ(control(form, "DEF_STORE_ID")->GetAsText(), "");
  // Store 3 goes back into the row so that the save below has the stores 0001 to 0004, with 0003
  // as the default.
  ASSERT_EQ(cell(grid, "STORE_ID_COL", 3, "3"), kLogicTrue) << last_box();
  ASSERT_EQ(cell(grid, "DEF_STORE_COL", 3, "1"), kLogicTrue);
  EXPECT_EQ(control(form, "DEF_STORE_ID")->GetAsText(), "0003");
  show(form, 560, 480);
  grab(form, "service_center_en");

  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(rows("SELECT DEF_ST_ID FROM " + physical("SA_SALES_LOCATIONS_TBL") + " WHERE SL_LOC_ID = '12'"),
            (Rows{{"0003"}}));
  // The test did not touch the boxes of rows 2 and 4, yet they must be saved as "0". A null would
  // show up here as "" and fail the comparison.
  EXPECT_EQ(rows("SELECT STORE_ID, IS_DEFAULT FROM " + physical("SA_SALES_LOCATIONS_LINKED_STORES_TBL") +
                 " WHERE SL_LOC_ID = '12' ORDER BY STORE_ID"),
            (Rows{{"0001", "0"}, {"0002", "0"}, {"0003", "1"}, {"0004", "0"}}));

  // Opened again in Arabic: the default row known, the grid mirrored.
  auto& arabic = open<TB_DS_SERVICE_CENTER>("TB_DS_SERVICE_CENTER", ARABIC);
  ASSERT_EQ(enter(arabic, "SRV_CENTER_ID", "12"), kLogicTrue) << last_box();
  // The row is found from the saved data: the stores load as 0001, 0002, 0003, 0004, and the one
  // marked as default is the third.
  EXPECT_EQ(arabic.Last_Sel_Store_Row, 3);
  EXPECT_EQ(arabic.Stores_Grid()->Get_astext("STORE_ID_COL", 3), "0003");
  EXPECT_EQ(arabic.Stores_Grid()->Get_astext("STORE_NAME_COL", 3), Utf8_To_Cp1256("مخزن 0003"));
  EXPECT_EQ(control(arabic, "BRANCH_NAME")->GetAsText(), Utf8_To_Cp1256("الفرع الرئيسي"));
  show(arabic, 560, 480);
  grab(arabic, "service_center_ar");
  // In the mirrored layout the key field must lie in the right half of the form, and the grid's
  // first column must have the larger x of the two compared.
  EXPECT_GT(arabic.Get_Control("SRV_CENTER_ID")->geometry().center().x(), arabic.width() / 2);
  O_Column* id_col = arabic.Stores_Grid()->get_column_by_id("STORE_ID_COL");
  EXPECT_GT(id_col->x(), arabic.Stores_Grid()->get_column_by_id("STORE_NAME_COL")->x()) << "the first column on the right";
}

// ---- Customer groups and sales areas ----------------------------------------------------------------

TEST_P(Base_Data_Screens_Test, AGroupTakesAreaAndSalesmanOnlyWhenDetailed) {
  make_company(3);
  // "01" is a summary area and "01001" a detailed one below it; the group further down is given
  // the detailed one.
  add("SALES_AREA_TBL", {{"AREA_ID", "01"}, {"ANAME", "ar:القاهرة"}, {"LNAME", "Cairo"}, {"DETAILED", "0"}});
  add("SALES_AREA_TBL", {{"AREA_ID", "01001"}, {"ANAME", "ar:المعادي"}, {"LNAME", "Maadi"}, {"DETAILED", "1"}});
  add("SALESMEN_TBL", {{"SM_ID", "M7"}, {"ANAME", "ar:سامي"}, {"LNAME", "Sami"}});
  // Groups coded in two levels (2 + 3) for this test.
  O_Dict* groups = Get_Dict_By_Id(kSession, "DS_GROUP");
  ASSERT_NE(groups, nullptr);
  // The first level's length is remembered because the dictionary entry does not belong to this
  // form, and the change must be undone after the save.
  const int one_level = groups->Format().Levels().Get(1);
  groups->Format().Levels().Put(1, 2);
  groups->Format().Levels().Put(2, 3);
  // Codes are padded with zeros to their full length: "07000" is the
  // summary group above "07001".
  add("DS_GRP_TBL", {{"GROUP_ID", "07000"}, {"LNAME", "Wholesale"}, {"DETAILED", "0"}, {"ID_LEVEL", "1"}});

  auto& form = open<TB_DS_GROUP>("TB_DS_GROUP", LATIN);
  // code -> level, detailed, area and salesman open
  const struct {
    const char* code;
    const char* level;
    T_Logic detailed;
    bool open;
  } cases[] = {{"08", "1", kLogicFalse, false}, {"07001", "2", kLogicTrue, true}};
  // A code emptied is refused without a message.
  ASSERT_EQ(enter(form, "GROUP_ID", "08"), kLogicTrue) << last_box();
  // "08" was entered first so that emptying the field is a real change. The boxes are cleared here
  // so that only a message from the emptying would be seen.
  messages_.clear();
  EXPECT_EQ(enter(form, "GROUP_ID", ""), kLogicFalse);
  EXPECT_TRUE(messages_.boxes.empty()) << "refused silently: " << last_box();
  // With levels of 2 and 3 characters, "08" fills only the first, so it is level 1, not detailed,
  // and both fields are display only. "07001" is "07" plus "001", reaches level 2 and opens them.
  // It must stay last, as the rest of the test fills in and saves that group.
  for (const auto& c : cases) {
    form.Clear_Form();
    messages_.clear();
    ASSERT_EQ(enter(form, "GROUP_ID", c.code), kLogicTrue) << c.code << ": " << last_box();
    EXPECT_EQ(control(form, "LEVEL")->GetAsText(), c.level) << c.code;
    EXPECT_EQ(control(form, "DETAILED")->GetAsLogic(), c.detailed) << c.code;
    for (const char* name : {"AREA_ID", "SM_ID"})
      EXPECT_EQ(control(form, name)->GetCtrl_Mode(), c.open ? CONTROL_IS_EDITED : CONTROL_IS_DISPLAYED_NON_STOP)
          << c.code << " " << name;
  }
  // Detailed: the area and salesman names are read from their tables.
  control(form, "AREA_NAME")->SetAsText("stale");
  // AREA_NAME held "stale" before this, so finding "Maadi" afterwards shows that the validation
  // replaced the old name and did not keep a filled field.
  ASSERT_EQ(enter(form, "AREA_ID", "01001"), kLogicTrue) << last_box();
  EXPECT_EQ(control(form, "AREA_NAME")->GetAsText(), "Maadi");
  ASSERT_EQ(enter(form, "SM_ID", "M7"), kLogicTrue) << last_box();
  EXPECT_EQ(control(form, "SM_NAME")->GetAsText(), "Sami");
  names(form, "GROUP_NAME", "ar:تجزئة المعادي", "Maadi Retail");
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  // Undone only after the save, because the screen works out LEVEL and DETAILED from these
  // lengths. Level 2 goes back to 0, that is unused, and level 1 to its remembered length.
  groups->Format().Levels().Put(2, 0);
  groups->Format().Levels().Put(1, one_level);
  EXPECT_EQ(rows("SELECT GROUP_ID, AREA_ID, SM_ID, DETAILED, ID_LEVEL, LNAME FROM " + physical("DS_GRP_TBL") +
                 " WHERE GROUP_ID = '07001'"),
            (Rows{{"07001", "01001", "M7", "1", "2", "Maadi Retail"}}));
}

TEST_P(Base_Data_Screens_Test, AnAreaAtTheLastLevelIsDetailed) {
  make_company(4);
  add("SALES_AREA_TBL", {{"AREA_ID", "02"}, {"LNAME", "Giza"}, {"DETAILED", "0"}});
  auto& form = open<TB_AR_SALESAREA>("TB_AR_SALESAREA", LATIN);
  // "02005" is a code below the summary area "02". The test does not set DETAILED; the screen
  // derives it from the code when the key is validated.
  ASSERT_EQ(enter(form, "AREA_ID", "02005"), kLogicTrue) << last_box();
  EXPECT_EQ(control(form, "DETAILED")->GetAsLogic(), kLogicTrue);
  // On this screen the area's own name is held by the control called SM_NAME; what is put there is
  // saved in the area's LNAME.
  names(form, "SM_NAME", "ar:الدقي", "Dokki");
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(rows("SELECT DETAILED, LNAME FROM " + physical("SALES_AREA_TBL") + " WHERE AREA_ID = '02005'"),
            (Rows{{"1", "Dokki"}}));
}

// Each screen saves new records with hostile names; they come back as typed.
TEST_P(Base_Data_Screens_Test, HostileNamesRoundTripOnBanksGroupsAndAreas) {
  make_company(5);
  // The summary area above the codes 03001 to 03004. Its name is what the select below uses to
  // leave this row out.
  add("SALES_AREA_TBL", {{"AREA_ID", "03"}, {"LNAME", "Alex"}, {"DETAILED", "0"}});
  const struct {
    const char* screen;
    const char* key;
    const char* name_control;
    const char* table;
    const char* key_field;
    std::vector<std::string> codes;
  } screens[] = {{"TB_DS_BANK", "DS_BANK", "BANK_NAME", "DS_BANK_TBL", "DS_BANK", {"1", "2", "3", "4"}},
                 {"TB_DS_GROUP", "GROUP_ID", "GROUP_NAME", "DS_GRP_TBL", "GROUP_ID", {"11", "12", "13", "14"}},
                 {"TB_AR_SALESAREA", "AREA_ID", "SM_NAME", "SALES_AREA_TBL", "AREA_ID", {"03001", "03002", "03003", "03004"}}};
  for (const auto& s : screens) {
    SCOPED_TRACE(s.screen);
    auto& form = open<O_DEForm>(s.screen, LATIN);
    // Code i is saved with name i of kHostile, so the two lists must be equally long. The codes
    // also rise, so that ordering by the key returns the rows in the order of kHostile.
    for (std::size_t i = 0; i < s.codes.size(); ++i) {
      form.Clear_Form();
      messages_.clear();
      ASSERT_EQ(enter(form, s.key, s.codes[i]), kLogicTrue) << s.codes[i] << ": " << last_box();
      names(form, s.name_control, kHostile[i], kHostile[i]);
      ASSERT_EQ(form.do_Save_Form_Data(), 0) << s.codes[i] << ": " << last_box();
    }
    Rows got = rows("SELECT ANAME, LNAME FROM " + physical(s.table) + " WHERE LNAME <> 'Alex' ORDER BY " + s.key_field);
    Rows want;
    // The stored bytes are compared, so the expected Arabic name is converted to code page 1256 as
    // well. The same name was put in both languages, hence the pair of equal values.
    for (const char* name : kHostile) want.push_back({text_of(name), text_of(name)});
    EXPECT_EQ(got, want);
  }
}

// ---- Compound items ---------------------------------------------------------------------------------

class Item_Sets : public Base_Data_Screens_Test {
 protected:
  // Items of the three types: I1 and I9 are type 0, I2 is type 1, K1 and K2 are type 2. Of the
  // items usable as components, I2 alone has no packing. P9 belongs to I9 and serves as the wrong
  // packing for I1. The company must exist before this is called.
  void fill() {
    struct Item {
      const char* id;
      const char* type;
      const char* lshort;
    };
    for (const Item& i : {Item{"I1", "0", "Soap"}, Item{"I2", "1", "Service"}, Item{"K1", "2", "Soap Kit"},
                          Item{"K2", "2", "Care Kit"}, Item{"I9", "0", "Shampoo"}})
      add("ST_ITEM_TBL", {{"ITEM_ID", i.id}, {"ITEM_TYPE", i.type}, {"ASHORT", std::string("ar:") + i.lshort},
                          {"LSHORT", i.lshort}, {"ANAME", i.lshort}, {"LNAME", i.lshort}, {"ITEM_ACTV", "0"}});
    add("ST_PACKING_TBL", {{"PACKING_ID", "P1"}, {"ITEM_ID", "I1"}, {"LNAME", "Carton"}, {"PACK_UNITS", "12"}});
    add("ST_PACKING_TBL", {{"PACKING_ID", "P9"}, {"ITEM_ID", "I9"}, {"LNAME", "Box"}, {"PACK_UNITS", "6"}});
  }
};

// A derived fixture is a suite of its own and needs its own instantiation. Only the tests written
// for Item_Sets run here; those of the base fixture are not repeated.
INSTANTIATE_TEST_SUITE_P(Engines, Item_Sets, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Item_Sets, OnlyCompoundItemsAreReachedAndTheirComponentsSaved) {
  make_company(6);
  fill();
  auto& form = open<TD_E_IT_SETS>("TD_E_IT_SETS", LATIN);
  // A stock item's code: 1003, nothing loaded.
  messages_.clear();
  EXPECT_EQ(enter(form, "ITEM_ID", "I1"), kLogicFalse);
  EXPECT_TRUE(shown(kST_Not_Item_Set)) << last_box();
  // Navigation reaches the compound items only.
  const struct {
    void (TD_E_IT_SETS::*move)(QObject*);
    const char* item;
  } moves[] = {{&TD_E_IT_SETS::Go_To_First_Record, "K1"}, {&TD_E_IT_SETS::Go_ToNext_Record, "K2"},
               {&TD_E_IT_SETS::Go_To_Last_Record, "K2"}, {&TD_E_IT_SETS::Go_To_Prev_Record, "K1"}};
  // The form is emptied so that the moves start without a record, and each later move goes on from
  // the one before. I1, I2 and I9 sort before K1, so a first record taken from all items would be
  // I1.
  form.Clear_Form();
  for (const auto& m : moves) {
    (form.*m.move)(&form);
    EXPECT_EQ(control(form, "ITEM_ID")->GetAsText(), m.item);
  }
  // A new compound item starts as type 2, activity 0.
  form.Clear_Form();
  messages_.clear();
  ASSERT_EQ(enter(form, "ITEM_ID", "K5"), kLogicTrue) << last_box();
  EXPECT_EQ(form.GetRecExist(), kLogicFalse);
  EXPECT_EQ(control(form, "ITEM_TYPE")->GetAsText(), "2");
  EXPECT_EQ(control(form, "ITEM_ACTV")->GetAsText(), "0");
  // O_Text_EDIT1 holds the item's short name; the save below stores it in LSHORT.
  names(form, "O_Text_EDIT1", "ar:طقم العناية", "Care Set");
  O_Grid& grid = *form.Components_Grid();
  // Components: stock and non-stock items only; whether each has packings.
  ASSERT_EQ(cell(grid, "REL_IT_ID", 1, "I1"), kLogicTrue) << last_box();
  EXPECT_EQ(grid.Get_astext("NAME_COL", 1), "Soap");
  EXPECT_EQ(grid.Get_astext("HAS_PACKING", 1), "1");
  ASSERT_EQ(cell(grid, "REL_IT_ID", 2, "I2"), kLogicTrue) << last_box();
  EXPECT_EQ(grid.Get_astext("HAS_PACKING", 2), "0");
  messages_.clear();
  // The call adds row 3 even though K1 is refused. Emptying the cell afterwards leaves a blank row
  // in the grid, which the later save has to pass over.
  EXPECT_EQ(cell(grid, "REL_IT_ID", 3, "K1"), kLogicFalse) << "a compound item is no component";
  EXPECT_FALSE(messages_.boxes.empty());
  grid.Set_astext("REL_IT_ID", 3, "");
  // A packing of another item: 1035; its own: accepted. The packing cell
  // opens only for an item with packings.
  O_Column* packing = grid.get_column_by_id("REL_PACKING_DESCR_COL");
  // Starts as true so that the false expected below can come only from the handler. It is called
  // directly for row 2, whose item I2 has no packing.
  T_Logic open = kLogicTrue;
  form.REL_PACKING_DESCR_COL_PreValid(packing, 2, open);
  EXPECT_EQ(open, kLogicFalse);
  messages_.clear();
  EXPECT_EQ(cell(grid, "REL_PACKING_DESCR_COL", 1, "P9"), kLogicFalse);
  EXPECT_TRUE(shown(kST_Packing_Not_Of_Item)) << last_box();
  EXPECT_EQ(cell(grid, "REL_PACKING_DESCR_COL", 1, "P1"), kLogicTrue) << last_box();

  // Quantities: row 2 without one refuses the save and writes nothing; a
  // wholly empty row 3 is left out.
  ASSERT_EQ(cell(grid, "QTY_COL", 1, "2"), kLogicTrue);
  messages_.clear();
  // Row 1 is complete and row 2 lacks its quantity. Neither the item nor row 1 may be in the
  // tables afterwards, so the rows have to be checked before anything is kept. The same form must
  // then save once the quantity is filled in.
  EXPECT_NE(form.do_Save_Form_Data(), 0);
  EXPECT_TRUE(any_shown(kST_Item_Qty_Missing)) << last_box();
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_ITEM_TBL") + " WHERE ITEM_ID = 'K5'"), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("ST_ITEM_SET_TBL")), 0);
  ASSERT_EQ(cell(grid, "QTY_COL", 2, "3"), kLogicTrue);
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(rows("SELECT ITEM_TYPE, ITEM_ACTV, LSHORT FROM " + physical("ST_ITEM_TBL") + " WHERE ITEM_ID = 'K5'"),
            (Rows{{"2", "0", "Care Set"}}));
  Rows components = rows("SELECT ITEM_ID, REL_IT_ID, ITEM_QTY, PACKING_ID FROM " + physical("ST_ITEM_SET_TBL") +
                         " ORDER BY REL_IT_ID");
  // Cuts the quantity to its first character, so that "2" and a text such as "2.000" compare
  // alike. This works for single digits only: 12 would become 1.
  for (auto& r : components) r[2] = Trim_Text(r[2]).substr(0, 1);
  EXPECT_EQ(components, (Rows{{"K5", "I1", "2", "P1"}, {"K5", "I2", "3", ""}}));
}

// The key's search lists compound items; the component's stock and
// non-stock items.
TEST_P(Item_Sets, TheSearchesListTheirTypesOnly) {
  make_company(7);
  fill();
  auto& form = open<TD_E_IT_SETS>("TD_E_IT_SETS", LATIN);
  // Returns the keys that a search lists when opened from the given control or column. The dialog
  // blocks inside Fire_Search_Form, so the reading is set up beforehand and runs while the dialog
  // is open; rejecting the dialog is what lets the call return.
  const auto keys_of_search = [&](O_CustomControl& from, T_Search_Parent_Type parent) {
    std::vector<std::string> keys;
    Modal_Driver modal;
    modal.then([&](QDialog& dialog) {
      for (QWidget* widget : dialog.findChildren<QWidget*>())
        if (auto* found = dynamic_cast<O_Query_Search_Form*>(widget)) {
          O_Query_Search_Grid& grid = *found->Search_grid();
          O_Column* key = grid.Row_Key_Col();
          for (int r = 1; r <= grid.Last_Visible_Record(); ++r) keys.push_back(grid.Get_astext(key->ID(), r));
        }
      dialog.reject();
    });
    from.Fire_Search_Form(parent);
    // Without this check, a search that did not open would look the same as one that lists
    // nothing.
    EXPECT_EQ(modal.runs, 1);
    return keys;
  };
  EXPECT_EQ(keys_of_search(*control(form, "ITEM_ID"), spControl), (std::vector<std::string>{"K1", "K2"}));
  O_Grid& grid = *form.Components_Grid();
  grid.Set_astext("REL_IT_ID", 1, "");
  EXPECT_EQ(keys_of_search(*grid.get_column_by_id("REL_IT_ID"), spColumn),
            (std::vector<std::string>{"I1", "I2", "I9"}));
  // The packings' search keeps to the row's item: a condition naming a
  // query field that carries the code (bound when the search runs).
  ASSERT_EQ(cell(grid, "REL_IT_ID", 1, "I9"), kLogicTrue) << last_box();
  O_Column* packing = grid.get_column_by_id("REL_PACKING_DESCR_COL");
  O_Flds query_flds;
  // The handler is called directly with an empty field list, so the item code found in query_flds
  // can come only from it. The condition's text holds just the field's name, which keeps it the
  // same for each item code.
  form.REL_PACKING_DESCR_COLSearch_Query_Filter_Event(packing, query_flds);
  EXPECT_EQ(packing->SQL_Where(), "ITEM_ID = ##REL_ITEM_ID");
  EXPECT_EQ(query_flds.AsText("REL_ITEM_ID"), "I9");
}

TEST_P(Item_Sets, TheScreenInBothLanguages) {
  make_company(8);
  fill();
  for (T_Language language : {LATIN, ARABIC}) {
    auto& form = open<TD_E_IT_SETS>("TD_E_IT_SETS", language);
    // K5 is not saved in this test, so it is a new item in the second language as well.
    ASSERT_EQ(enter(form, "ITEM_ID", "K5"), kLogicTrue) << last_box();
    names(form, "O_Text_EDIT1", "ar:طقم العناية", "Care Set");
    O_Grid& grid = *form.Components_Grid();
    ASSERT_EQ(cell(grid, "REL_IT_ID", 1, "I1"), kLogicTrue) << last_box();
    ASSERT_EQ(cell(grid, "QTY_COL", 1, "2"), kLogicTrue);
    ASSERT_EQ(cell(grid, "REL_IT_ID", 2, "I9"), kLogicTrue) << last_box();
    show(form, 740, 560);
    const bool arabic = language == ARABIC;
    // A picture shows the current page only, so the page is switched before each grab: page 1
    // holds the components, page 0 is grabbed after it.
    form.Pages()->setCurrentIndex(1);
    grab(form, arabic ? "item_sets_ar" : "item_sets_en");
    const int key_x = form.Get_Control("ITEM_ID")->geometry().center().x();
    // One comparison covers both languages: the key must lie in the right half in Arabic and must
    // not in English.
    EXPECT_EQ(key_x > form.width() / 2, arabic);
    // Qt hands the tab's text back as UTF-8, so the Arabic literal is compared without conversion
    // to code page 1256.
    EXPECT_EQ(form.Pages()->tabText(1).toStdString(), arabic ? "مكونات الصنف" : "Item Components");
    form.Pages()->setCurrentIndex(0);
    grab(form, arabic ? "item_sets_offers_ar" : "item_sets_offers_en");
  }
}

// ---- The item searches over document lines ----------------------------------------------------------

TEST_P(Base_Data_Screens_Test, ItemLineSearchesFilterEachColumnOnItsTableAndKeepTheDocumentBound) {
  make_company(9);
  for (const auto& [id, type, name] : {std::tuple{"I1", "0", "Soap"}, std::tuple{"I2", "", "Cream"},
                                       std::tuple{"I3", "1", "Service"}, std::tuple{"I4", "2", "Kit"}})
    add("ST_ITEM_TBL", {{"ITEM_ID", id}, {"ITEM_TYPE", type}, {"ANAME", std::string("ar:") + name}, {"LNAME", name}});
  // Invoice lines: two invoices, one of them numbered with a double quote.
  for (const auto& [doc, item, qty] : {std::tuple{"X\"1", "I1", "5"}, std::tuple{"X\"1", "I3", "2"},
                                       std::tuple{"X1", "I2", "5"}, std::tuple{"X1", "I4", "7"}})
    add("SA_INVOICES_ITEMS_TBL", {{"DOC_TYPE", "CR"}, {"DOC_ID", doc}, {"ITEM_ID", item}, {"QTY", qty},
                                  {"ST_QTY", "0"}, {"GIFT_TYPE", ""}});
  // The third line has the same voucher number V1 but another transaction type. The voucher search
  // without a document finds it, as its quantity is 4, while the search kept to the document must
  // leave I2 out.
  for (const auto& [vou, type, item, qty] : {std::tuple{"V1", "SL_IS_SLO_O", "I1", "4"},
                                             std::tuple{"V1", "SL_IS_SLO_O", "I4", "9"},
                                             std::tuple{"V1", "SL_RC_SLI_I", "I2", "4"}})
    add("ST_TRANS_DETAILS_TBL", {{"VOU_ID", vou}, {"TRANS_TYPE", type}, {"ITEM_ID", item}, {"QTY", qty}, {"RATIO", "0"}});

  const auto items_of = [](O_Query_Search_Grid& grid) {
    std::vector<std::string> items;
    for (int r = 1; r <= grid.Last_Visible_Record(); ++r) items.push_back(grid.Get_astext("ITEM_ID", r));
    return items;
  };
  // screen, column filtered, typed -> items listed
  const struct {
    const char* screen;
    const char* column;
    const char* typed;
    std::vector<std::string> items;
  } cases[] = {{"S_ST_ITEM_INV", "QTY", "5", {"I1", "I2"}},   {"S_ST_ITEM_INV", "NAME_COL", "Kit", {"I4"}},
               {"S_ST_ITEM_INV", "ST_QTY", "1", {}},         {"S_ST_ITEM_ST_VOU", "QTY", "4", {"I1", "I2"}},
               {"S_ST_ITEM_ST_VOU", "NAME_COL", "Soap", {"I1"}}};
  // These searches run without a document, so quantity 5 finds I1 in one invoice and I2 in the
  // other. All stored ST_QTY values are 0, so typing 1 must list nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " " + c.column);
    O_Query_Search_Form& form = open_search(c.screen, LATIN);
    O_Query_Search_Grid& grid = *form.Search_grid();
    // NAME_COL is read from the item table, letter A, and the other filtered columns from the
    // lines table, letter B. The condition has to carry the right letter for the typed text to
    // filter the right table.
    EXPECT_EQ(grid.get_column_by_id(c.column)->F_Table_Letter, std::string(c.column) == "NAME_COL" ? "A" : "B");
    if (!grid.Extra_Obj_SQL().empty()) form.Filter_Search();
    grid.SetSearch_Col(grid.get_column_by_id(c.column));
    form.Edit_Search()->SetAsText(c.typed);
    form.Filter_Search();
    std::vector<std::string> items = items_of(grid);
    // The order of the rows does not matter to these cases, so the list is sorted before it is
    // compared.
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, c.items);
    // The boxes are not cleared anywhere in this test, so a message from an earlier case is caught
    // here too.
    EXPECT_TRUE(messages_.boxes.empty()) << last_box();
  }

  // The types in words, both languages.
  for (T_Language language : {LATIN, ARABIC}) {
    O_Query_Search_Form& form = open_search("S_ST_ITEM_INV", language);
    O_Query_Search_Grid& grid = *form.Search_grid();
    std::vector<std::string> shown_types;
    for (int r = 1; r <= grid.Last_Visible_Record(); ++r) {
      // The cell keeps the stored type; Do_Display_Data turns a copy of it into the words shown.
      // I2's type is empty and must read as stock, just like type 0.
      O_Value value(IS_TEXT);
      value.SetAsText(grid.Get_astext("ITEM_TYPE", r));
      grid.get_column_by_id("ITEM_TYPE")->Do_Display_Data(r, value);
      shown_types.push_back(grid.Get_astext("ITEM_ID", r) + ":" + value.AsText());
    }
    if (language == LATIN) {
      EXPECT_EQ(shown_types, (std::vector<std::string>{"I1:Stock", "I2:Stock", "I3:NonStock", "I4:Item Set"}));
    } else {
      EXPECT_EQ(shown_types, (std::vector<std::string>{"I1:" + Utf8_To_Cp1256("مخزني"), "I2:" + Utf8_To_Cp1256("مخزني"),
                                                       "I3:" + Utf8_To_Cp1256("غير مخزني"),
                                                       "I4:" + Utf8_To_Cp1256("مجموعة أصناف")}));
    }
  }

  // A document's item column opens the search kept to its lines.
  const struct {
    const char* row_type;
    const char* number;
    std::vector<std::string> items;
  } documents[] = {{"CR", "X\"1", {"I1", "I3"}}, {"CR", "X1", {"I2", "I4"}}, {"CA", "V1", {"I1", "I4"}}};
  // The numbers X"1 and X1 differ by the quote alone. Losing it would mix the lines of the two
  // invoices, while the expected lists have no item in common. For V1 the transaction type matters
  // as well: I2's line is of another type and stays out.
  for (const auto& d : documents) {
    SCOPED_TRACE(d.number);
    // A bare form with one item field stands in for a document screen. The field is created with
    // the form as its parent and registered with it, and is not deleted here.
    auto host = Create_Form<O_Form>(nullptr);
    host->form_data().Setlanguage(LATIN);
    host->Setsession_id(kSession);
    auto* code = new O_EDIT(host.get());
    code->setObjectName("ITEM_COL");
    code->SetDict_ID("ST_ITEM");
    // The row's type picks the search: "CR" leads to the invoice lines and "CA" to the voucher
    // lines.
    code->F_Search_ID = Item_Line_Search_Id(d.row_type);
    // The filter is set when the search opens, through this event. The lambda refers to the loop's
    // d, which is sound because the search is fired within the same pass.
    code->SetSearch_Query_Filter_Event([&](O_PreControl* sender, O_Flds& flds) {
      Restrict_Item_Line_Search(*dynamic_cast<O_CustomControl*>(sender), flds, d.row_type, d.number);
    });
    host->Register_Control(code, 1);
    host->Set_Lang(LATIN);
    code->Load_From_Dict();
    std::vector<std::string> items;
    Modal_Driver modal;
    // As in the earlier search test, the rows are read while the dialog is open, and rejecting it
    // lets Fire_Search_Form return.
    modal.then([&](QDialog& dialog) {
      for (QWidget* widget : dialog.findChildren<QWidget*>())
        if (auto* found = dynamic_cast<O_Query_Search_Form*>(widget)) items = items_of(*found->Search_grid());
      dialog.reject();
    });
    code->Fire_Search_Form(spControl);
    EXPECT_EQ(modal.runs, 1);
    EXPECT_EQ(items, d.items);
    EXPECT_TRUE(messages_.boxes.empty()) << last_box();
  }
}

}  // namespace
}  // namespace vdo

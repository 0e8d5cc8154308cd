// The item definition screen on both engines, offscreen, over a company of
// the test's own: the prize-type rules as tables, the category's prize
// closing the item's own offers, the costing method and expiry switch from
// the stock parameters (read once per record), stock and non-stock items,
// compound items refused and skipped, an item in use keeping its group and
// type, the classifications left alone when they are switched off, the
// no-return mark, the offers grid, the balances, and the category counts
// after saves, a move and a delete. Everything read back with plain SQL;
// the Basics and Offers pages grabbed in English and Arabic.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTest>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/base/caption_control.h"
#include "controls/base/control.h"
#include "controls/edits/radio_group.h"
#include "controls/panels/page_control.h"
#include "core/codec.h"
#include "core/status.h"
#include "core/text.h"
#include "data/schema.h"
#include "distribution/core/ds_system.h"
#include "distribution/core/suite_module_defs.h"
#include "distribution/network/pay_db_fixture.h"
#include "distribution/screens/distr_screens.h"
#include "distribution/screens/items/item_form.h"
#include "forms/definitions/definition_check.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/default_search.h"
#include "forms/search/search_form.h"
#include "grids/columns/combo_column.h"
#include "grids/columns/edit_columns.h"
#include "grids/columns/small_column_kinds.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "modules/dll_module.h"
#include "pay_params.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;
using Item_Rows = std::vector<std::vector<std::string>>;

// The marker counts only at the very start of the text: "ar:صابون" loses its three characters and
// the rest goes from UTF-8 to the 1256 code page, while "Care" comes back unchanged. Anything
// Arabic meant for a table or a control has to pass through here first.
std::string text_of(const std::string& value) {
  return value.rfind("ar:", 0) == 0 ? Utf8_To_Cp1256(value.substr(3)) : value;
}

// Each case calls make_company with its own number, then open, then works through the static
// helpers, which set a control and run its validation as typing would. The forms live in forms_
// until TearDown, so a reference returned by open stays good for the whole case.
class Item_Form_Test : public Pay_Db_Test {
 protected:
  void SetUp() override {
    Pay_Db_Test::SetUp();
    // A fatal failure or a skip in the base SetUp returns only from that call, so it has to be
    // checked here before anything is built on top of it.
    if (HasFatalFailure() || IsSkipped()) return;
    // A function-local static runs its initialiser once per process, so the four modules are
    // created and registered by the first test and shared by the later ones on both engines. A
    // failure in here is therefore reported only against the first test that gets this far.
    static const bool modules = [] {
      struct Module {
        const char* class_name;
        const char* id;
        const char* messages;
        int offset;
      };
      for (const Module& m : {Module{"TST_System", "ST", "St_Message", 1000}, Module{"TGL_System", "GL", "GL_Messages", 0},
                              Module{"TAP_System", "AP", "AP_Messages", 500},
                              Module{"TAR_SYSTEM", "AR", "AR_Messages", 300}}) {
        std::string error;
        EXPECT_NE(Create_Suite_Module(m.class_name, m.id, m.messages, m.offset, error), nullptr) << error;
        EXPECT_EQ(Register_Module_By_Id(m.id, false), 0) << m.id;
      }
      return true;
    }();
    (void)modules;
    // Unlike the modules above, these registrations are outside the static and run again before
    // each test.
    Register_Edit_Columns();
    Register_Combo_Column_Kind();
    Register_Small_Column_Kinds();
    Register_Search_Forms();
    Register_Default_Search_Form();
    Register_Distr_Screens();
    std::string error;
    ASSERT_EQ(Register_DS_SYSTEM(false, error), 0) << error;
    // Classifications are on by default for these cases. The case that needs them off sets the
    // parameter to "0" itself, and does so before it opens its form.
    testing_distr::Set_Pay_Param("DS_USE_ITEM_CLASSIFY", "1");
  }
  void TearDown() override {
    // The forms go first, while the stock parameters, the table description and the base fixture
    // they were opened over are still in place.
    forms_.clear();
    testing_distr::Free_Pay_Params();
    // The pointer is null when a test ended before make_company found the description. Otherwise
    // the saved id is put back, because the description is looked up by name and not owned here,
    // so the change would outlast the test.
    if (params_info_ != nullptr) {
      params_info_->SetTable_Id(params_id_);
      params_info_->SetTable_Is_Exist(ltNon);
    }
    Pay_Db_Test::TearDown();
  }
  // The two engines get separate company numbers: case 1 is 931 on SQLite and 946 on MariaDB, case
  // 10 is 940 and 955. The ranges stay apart for cases 1 to 15; case 16 on SQLite would give 946,
  // which is case 1 on MariaDB.
  std::string comp(int n) const { return std::to_string(GetParam() == Engine::sqlite ? 930 + n : 945 + n); }

  // The company's tables, the record-in-use table, the parameter table of
  // the test's own, and the rows every case uses: a group, two stores,
  // categories A (no prize), B (no prize), P (a category prize), a vendor,
  // items I1 (stock), K1 (compound), G1 (a prize item).
  void make_company(int n) {
    make_pay_company(comp(n));
    const Table_Schema* schema = Find_Table_Schema("S_CONCURENCY_TBL");
    ASSERT_NE(schema, nullptr);
    ASSERT_EQ(Apply_Table_Schema(*setup_, physical("S_CONCURENCY_TBL"), Table_Schema_Columns(*schema), schema->key), 0);
    Register_Params_Schema();
    params_info_ = Find_Table_Info_By_Name("S_PARAM_TBL");
    ASSERT_NE(params_info_, nullptr);
    // The original id has to be saved before the next line replaces it, since TearDown restores
    // from this copy.
    params_id_ = params_info_->Table_Id();
    params_info_->SetTable_Id(prefix_);
    params_info_->SetTable_Is_Exist(ltNon);
    // Built only after the id has been swapped for the test's prefix, so the name comes from the
    // changed description. The param helper and the costing case write to this name directly.
    params_table_ = Build_Absolute_Table_Name(kSession, params_info_);
    // Handed over before the table is created, so an assertion that ends this function early
    // cannot skip it.
    drop_later(params_table_);
    const Table_Schema* params = Find_Table_Schema("S_PARAM_TBL");
    ASSERT_NE(params, nullptr);
    ASSERT_EQ(Apply_Table_Schema(*setup_, params_table_, Table_Schema_Columns(*params), params->key), 0);
    db_->force_Read_Db_Tables();
    add("ST_GROUP_TBL", {{"IT_GRP_ID", "01010001"}, {"ANAME", "ar:عناية"}, {"LNAME", "Care"}, {"DETAILED", "1"}});
    add("ST_STORES_TBL", {{"STORE_ID", "0001"}, {"ANAME", "ar:الرئيسي"}, {"LNAME", "Main"}});
    add("ST_STORES_TBL", {{"STORE_ID", "0002"}, {"ANAME", "ar:الفرع"}, {"LNAME", "Branch"}});
    // Only 00000009 has a prize type other than 0. The counts start at "0", so the category count
    // case can tell a recount from a leftover value.
    for (const auto& [code, name, prize] : {std::tuple{"00000001", "Skin", "0"}, std::tuple{"00000002", "Hair", "0"},
                                            std::tuple{"00000009", "Gifted", "2"}})
      add("DS_ITEM_CATEGORY_TBL", {{"DS_ITEM_CATEGORY", code}, {"ANAME", std::string("ar:") + name},
                                   {"LNAME", name}, {"PRIZE_TYPE", prize}, {"ITEMS_COUNT", "0"}});
    add("AP_AC_TBL", {{"AP_AC_ID", "V1"}, {"ANAME", "ar:مورد"}, {"LNAME", "Vendor One"}});
    // ITEM_TYPE is 0 for stock, 1 for non-stock and 2 for compound. The codes matter as well: K1
    // sorts after I2, so moving to the last item has to step back over a compound one.
    for (const auto& [id, type, name] : {std::tuple{"I1", "0", "Soap"}, std::tuple{"K1", "2", "Kit"},
                                         std::tuple{"G1", "0", "Gift"}, std::tuple{"I2", "1", "Service"}})
      add("ST_ITEM_TBL", {{"ITEM_ID", id}, {"ITEM_TYPE", type}, {"ASHORT", std::string("ar:") + name},
                          {"LSHORT", name}, {"ANAME", name}, {"LNAME", name}, {"ITEM_ACTV", "0"}, {"COSTING", "0"}});
  }
  // The parameter's id doubles as the row's serial. This is a plain insert, so a case that wants
  // another value for the same id deletes the old row first, and the row must be there before the
  // form reads its parameters.
  void param(const std::string& id, const std::string& value) {
    run_setup("INSERT INTO " + params_table_ + " (S_SERIAL, COMP_NO, USER_NO, PARAM_ID, PARAM_VAL, MODULE_ID) VALUES ('" +
              id + "', '" + session_.comp + "', 'NO', '" + id + "', '" + value + "', 'ST')");
  }
  // Rows go in through the program's own insert routine instead of hand-written SQL, with each
  // value passed through text_of. The function returns void because the ASSERT macros need that.
  void add(const char* table, const std::vector<std::pair<const char*, std::string>>& values) {
    O_Flds rec;
    for (const auto& [name, value] : values) rec.Add_Text_Fld(name, text_of(value));
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", table, rec), 0) << table;
  }
  // A null becomes an empty string and other values are trimmed, so null, blank and padded columns
  // compare alike on both engines. The columns keep the order of the SELECT.
  Item_Rows rows(const std::string& sql) {
    Item_Rows out;
    Db_Result r = select(sql);
    for (r.first(); !r.eof(); r.next()) {
      std::vector<std::string> row;
      for (std::size_t i = 0; i < r.columns().size(); ++i)
        row.push_back(r.value(static_cast<int>(i)).is_null ? "" : Trim_Text(r.value(static_cast<int>(i)).text));
      out.push_back(row);
    }
    return out;
  }
  std::string item_value(const std::string& item, const std::string& column) {
    Item_Rows r = rows("SELECT " + column + " FROM " + physical("ST_ITEM_TBL") + " WHERE ITEM_ID = '" + item + "'");
    return r.empty() ? "<none>" : r[0][0];
  }
  // The count is cut at the decimal point, so "1.00" and "1" both read as "1". When there is no
  // point, find returns npos and substr keeps the whole text.
  std::string category_count(const std::string& code) {
    Item_Rows r = rows("SELECT ITEMS_COUNT FROM " + physical("DS_ITEM_CATEGORY_TBL") + " WHERE DS_ITEM_CATEGORY = '" + code +
                  "'");
    return r.empty() ? "<none>" : r[0][0].substr(0, r[0][0].find('.'));
  }

  // The form is made by its registered class name, as the program would make it, and must load
  // without error and pass the screen name check. It returns a reference, so it can only use
  // EXPECT. The owner module is set before Start_Form and the language after it.
  TB_SA_ST_ITEM& open(T_Language language = LATIN) {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TB_SA_ST_ITEM", nullptr, kSession);
    auto* form = dynamic_cast<TB_SA_ST_ITEM*>(made.get());
    EXPECT_NE(form, nullptr);
    // Ownership moves from the base-class pointer to forms_. The form itself stays at the same
    // address when that vector grows, which matters to the cases that open two forms.
    made.release();
    forms_.emplace_back(form);
    EXPECT_EQ(form->Load_Status(), 0) << form->Load_Error();
    EXPECT_EQ(Check_Screen_Names(*form), std::vector<std::string>{});
    form->SetOwner_Module_Id("SA");
    form->Start_Form(form);
    form->Set_Lang(language);
    return *form;
  }
  // Looks the control up by its screen name and reports that name if it is absent or of another
  // kind, so a failure points to the field and not just to this helper.
  static O_Control* control(U_Abs_form& form, const char* name) {
    auto* found = dynamic_cast<O_Control*>(form.Get_Control(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  static o_radiogroupbox* radio(U_Abs_form& form, const char* name) {
    auto* found = dynamic_cast<o_radiogroupbox*>(form.Get_Control(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Sets the text and then runs the validation explicitly, returning its answer so that a case can
  // expect a refusal. Cases that call SetAsText alone do so to fill a field without asking for its
  // validation.
  static T_Logic enter(U_Abs_form& form, const char* name, const std::string& text) {
    O_Control* c = control(form, name);
    c->SetAsText(text);
    return c->DoValidate();
  }
  // The counterpart of enter for radio groups. Some cases call SetRadioChecked without it, to see
  // what the change alone brings about.
  static T_Logic choose(U_Abs_form& form, const char* name, int index) {
    o_radiogroupbox* r = radio(form, name);
    r->SetRadioChecked(index);
    return r->DoValidate();
  }
  // Fills both language values of a bilingual field, then refreshes the screen from the buffer in
  // the language on show. It does not validate, so a case that wants the description filled from
  // the short name calls DoValidate itself.
  static void names(U_Abs_form& form, const char* name, const std::string& aname, const std::string& lname) {
    O_Control* c = control(form, name);
    c->GetAValue()->SetAsText(text_of(aname));
    c->GetLValue()->SetAsText(text_of(lname));
    c->Buffer2Screen(c->GetLanguage());
  }
  static bool page_shown(TB_SA_ST_ITEM& form, const char* page) {
    return form.Item_Data()->isTabVisible(form.Page_Index(page));
  }
  std::string last_box() { return messages_.boxes.empty() ? "<none>" : messages_.boxes.back().text; }
  // Looks for the message number's digits anywhere in the latest box. Cases clear the recorder
  // beforehand, so that a box from an earlier step cannot satisfy the check.
  bool shown(int number) { return last_box().find(std::to_string(number)) != std::string::npos; }
  // Only writes the picture, creating the folder when needed; nothing is compared with a stored
  // image.
  static void grab(QWidget& form, const std::string& name) {
    QDir().mkpath(VDO_DISTR_SCREENS_GRAB_DIR);
    form.grab().toImage().save(QString::fromStdString(std::string(VDO_DISTR_SCREENS_GRAB_DIR) + "/" + name + ".png"));
  }

  // Owns each form a case opens. Members are destroyed in reverse order, so without the explicit
  // clear in TearDown the recorder below would go before the forms.
  std::vector<std::unique_ptr<U_Abs_form>> forms_;
  Message_Recorder messages_;
  // Not owned. It stays null until make_company finds the description, and TearDown tests for
  // that.
  O_Table_Info* params_info_ = nullptr;
  std::string params_id_;
  std::string params_table_;
};

// Runs each case once per engine, with the engine's name in the test name.
INSTANTIATE_TEST_SUITE_P(Engines, Item_Form_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// ---- The prize types ----------------------------------------------------------------------------------

TEST_P(Item_Form_Test, PrizeTypesOpenRequireAndClearTheirFields) {
  make_company(1);
  auto& form = open();
  // No row has this code, so accepting it starts a new item. The other cases that enter an N code
  // for the first time rely on the same thing.
  ASSERT_EQ(enter(form, "ITEM_ID", "N1"), kLogicTrue) << last_box();
  // Only the edited mode counts as open; a hidden control and one shown but locked both count as
  // closed.
  const auto edited = [&](const char* name) { return control(form, name)->GetCtrl_Mode() == CONTROL_IS_EDITED; };
  // A field is required when it may not be saved empty. The helper also checks that the caption
  // ends in " *" exactly then, so a required control without a caption fails here too.
  const auto required = [&](const char* name) {
    O_Control* c = control(form, name);
    auto* captioned = dynamic_cast<O_Basic_caption_Control*>(c);
    const bool starred = captioned != nullptr && captioned->Label() != nullptr &&
                         captioned->Label()->text().endsWith(" *");
    EXPECT_EQ(starred, !c->GetSave_Empty()) << name << ": the caption's mark follows";
    return !c->GetSave_Empty();
  };
  // type -> fields open, closed, required, optional
  struct Case {
    const char* radio;
    int type;
    std::vector<const char*> open, closed, must, may;
  };
  const Case cases[] = {
      {"PRIZE_TYPE", 1, {"PRIZE_ITEM_ID", "PRIZE_TYPE2", "OFFER_ITEM_QTY", "PRIZE_ITEM_QTY", "OFFER_INV_BP"},
       {"PRIZE_DS_ITEM_CATEGORY", "MAX_DISC"}, {"PRIZE_ITEM_ID", "OFFER_FROM_DATE", "OFFER_TO_DATE"},
       {"PRIZE_DS_ITEM_CATEGORY"}},
      {"PRIZE_TYPE", 2, {"PRIZE_DS_ITEM_CATEGORY", "PRIZE_TYPE2", "OFFER_ITEM_QTY", "PRIZE_ITEM_QTY", "OFFER_INV_BP"},
       {"PRIZE_ITEM_ID", "MAX_DISC"}, {"PRIZE_DS_ITEM_CATEGORY", "OFFER_FROM_DATE", "OFFER_TO_DATE"},
       {"PRIZE_ITEM_ID"}},
      {"PRIZE_TYPE", 3, {"MAX_DISC", "OFFER_INV_BP"},
       {"PRIZE_ITEM_ID", "PRIZE_DS_ITEM_CATEGORY", "PRIZE_TYPE2", "OFFER_ITEM_QTY", "PRIZE_ITEM_QTY"}, {},
       {"PRIZE_ITEM_ID", "PRIZE_DS_ITEM_CATEGORY", "OFFER_FROM_DATE", "OFFER_TO_DATE"}},
      {"PRIZE_TYPE", 0, {},
       {"PRIZE_ITEM_ID", "PRIZE_DS_ITEM_CATEGORY", "PRIZE_TYPE2", "OFFER_ITEM_QTY", "PRIZE_ITEM_QTY", "OFFER_INV_BP",
        "MAX_DISC"},
       {}, {"PRIZE_ITEM_ID", "PRIZE_DS_ITEM_CATEGORY", "OFFER_FROM_DATE", "OFFER_TO_DATE"}},
      {"PRIZE_TYPE2", 1, {"PRIZE_ITEM_ID2", "OFFER_ITEM_QTY2", "PRIZE_ITEM_QTY2"}, {"PRIZE_DS_ITEM_CATEGORY2"},
       {"PRIZE_ITEM_ID2"}, {"PRIZE_DS_ITEM_CATEGORY2"}},
      {"PRIZE_TYPE2", 2, {"PRIZE_DS_ITEM_CATEGORY2", "OFFER_ITEM_QTY2", "PRIZE_ITEM_QTY2"}, {"PRIZE_ITEM_ID2"},
       {"PRIZE_DS_ITEM_CATEGORY2"}, {"PRIZE_ITEM_ID2"}},
      {"PRIZE_TYPE2", 0, {}, {"PRIZE_ITEM_ID2", "PRIZE_DS_ITEM_CATEGORY2", "OFFER_ITEM_QTY2", "PRIZE_ITEM_QTY2"}, {},
       {"PRIZE_ITEM_ID2", "PRIZE_DS_ITEM_CATEGORY2"}},
  };
  // All rows run on the same form, so each one also checks that the previous type was undone:
  // PRIZE_ITEM_ID is required under type 1 and must be optional again under type 2. The
  // PRIZE_TYPE2 rows run with PRIZE_TYPE still at 0 from the row before them.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.radio) + " " + std::to_string(c.type));
    ASSERT_EQ(choose(form, c.radio, c.type), kLogicTrue);
    for (const char* name : c.open) EXPECT_TRUE(edited(name)) << name;
    for (const char* name : c.closed) EXPECT_FALSE(edited(name)) << name;
    for (const char* name : c.must) EXPECT_TRUE(required(name)) << name;
    for (const char* name : c.may) EXPECT_FALSE(required(name)) << name;
  }
  // Entering the quantities and the discount follows the type.
  T_Logic qty = kLogicTrue, disc = kLogicTrue;
  choose(form, "PRIZE_TYPE", 3);
  form.OFFER_ITEM_QTYPreValidate(nullptr, qty);
  form.MAX_DISCPreValidate(nullptr, disc);
  EXPECT_EQ(std::pair(qty, disc), std::pair(kLogicFalse, kLogicTrue));
  choose(form, "PRIZE_TYPE", 1);
  // Here qty still holds the kLogicFalse from type 3 and disc the kLogicTrue, so the expected pair
  // appears only if both handlers write their answer and do not just leave the variable alone.
  form.PRIZE_ITEM_QTYPreValidate(nullptr, qty);
  form.MAX_DISCPreValidate(nullptr, disc);
  EXPECT_EQ(std::pair(qty, disc), std::pair(kLogicTrue, kLogicFalse));

  // Validation clears what the type does not use: type, second type ->
  // fields left filled
  const std::vector<const char*> offer = {"PRIZE_ITEM_ID", "PRIZE_DS_ITEM_CATEGORY", "OFFER_ITEM_QTY",
                                          "PRIZE_ITEM_QTY", "OFFER_INV_BP", "OFFER_FROM_DATE", "OFFER_TO_DATE",
                                          "PRIZE_ITEM_ID2", "PRIZE_DS_ITEM_CATEGORY2", "OFFER_ITEM_QTY2",
                                          "PRIZE_ITEM_QTY2"};
  struct Clear_Case {
    int type, type2;
    std::vector<const char*> kept;
  };
  // Under 1/1 both category fields are emptied and the item fields stay. Under 3/0 the whole first
  // offer survives, including fields the table above shows as closed, and only the second prize is
  // emptied. Under 0/1 everything goes, although the second type was still chosen.
  const Clear_Case clears[] = {
      {1, 1, {"PRIZE_ITEM_ID", "OFFER_ITEM_QTY", "PRIZE_ITEM_QTY", "OFFER_INV_BP", "OFFER_FROM_DATE", "OFFER_TO_DATE",
              "PRIZE_ITEM_ID2", "OFFER_ITEM_QTY2", "PRIZE_ITEM_QTY2"}},
      {2, 2, {"PRIZE_DS_ITEM_CATEGORY", "OFFER_ITEM_QTY", "PRIZE_ITEM_QTY", "OFFER_INV_BP", "OFFER_FROM_DATE",
              "OFFER_TO_DATE", "PRIZE_DS_ITEM_CATEGORY2", "OFFER_ITEM_QTY2", "PRIZE_ITEM_QTY2"}},
      {3, 0, {"PRIZE_ITEM_ID", "PRIZE_DS_ITEM_CATEGORY", "OFFER_ITEM_QTY", "PRIZE_ITEM_QTY", "OFFER_INV_BP",
              "OFFER_FROM_DATE", "OFFER_TO_DATE"}},
      {0, 1, {}},
  };
  for (const Clear_Case& c : clears) {
    SCOPED_TRACE("clearing " + std::to_string(c.type) + "/" + std::to_string(c.type2));
    // Every field gets some value first, a date where the name contains DATE and "7" elsewhere, so
    // an empty field afterwards must have been cleared. The fields' own validation is not called,
    // so "7" need not be an existing code.
    for (const char* name : offer) control(form, name)->SetAsText(std::string(name).find("DATE") != std::string::npos
                                                                        ? "2024-03-01"
                                                                        : "7");
    radio(form, "PRIZE_TYPE")->SetRadioChecked(c.type);
    radio(form, "PRIZE_TYPE2")->SetRadioChecked(c.type2);
    T_Logic ok = kLogicFalse;
    // The second type is validated before the first. In the 0/1 case it therefore finds its own
    // fields in use, and it is left to the first type's validation to empty them. The answer is
    // reset to false before each call, so true has to come from the handler.
    form.PRIZE_TYPE2Validate(radio(form, "PRIZE_TYPE2"), ok);
    EXPECT_EQ(ok, kLogicTrue);
    ok = kLogicFalse;
    form.PRIZE_TYPEValidate(radio(form, "PRIZE_TYPE"), ok);
    EXPECT_EQ(ok, kLogicTrue);
    for (const char* name : offer) {
      // The names are compared as std::string because comparing two const char pointers would
      // compare addresses, not text.
      const bool kept = std::find_if(c.kept.begin(), c.kept.end(), [&](const char* k) { return std::string(k) == name; }) !=
                        c.kept.end();
      // Checks both directions: a listed field must still be filled, and any other must be empty.
      EXPECT_EQ(control(form, name)->Empty_Data() != kLogicTrue, kept) << name;
    }
    if (c.type == 0) { EXPECT_EQ(radio(form, "PRIZE_TYPE2")->GetRadioChecked(), 0); }
  }
}

// A category carrying a prize takes the item's own away.
TEST_P(Item_Form_Test, ACategoryWithAPrizeClearsTheItemsOfferAndHidesTheOffersPage) {
  make_company(2);
  auto& form = open();
  ASSERT_EQ(enter(form, "ITEM_ID", "N2"), kLogicTrue) << last_box();
  ASSERT_EQ(choose(form, "PRIZE_TYPE", 1), kLogicTrue);
  ASSERT_EQ(enter(form, "PRIZE_ITEM_ID", "G1"), kLogicTrue) << last_box();
  EXPECT_EQ(control(form, "PRIZE_ITEM_NAME")->GetAsText(), "Gift");
  control(form, "OFFER_ITEM_QTY")->SetAsText("3");
  // The category without a prize comes first as the control step: the offer and its page must
  // survive it, so the clearing further down can only be due to the prize on 00000009.
  ASSERT_EQ(enter(form, "DS_ITEM_CATEGORY", "00000001"), kLogicTrue) << last_box();
  EXPECT_TRUE(page_shown(form, "Offers_Tab"));
  EXPECT_EQ(radio(form, "PRIZE_TYPE")->GetRadioChecked(), 1);
  ASSERT_EQ(enter(form, "DS_ITEM_CATEGORY", "00000009"), kLogicTrue) << last_box();
  EXPECT_EQ(radio(form, "CATEGORY_PRIZE_TYPE")->GetRadioChecked(), 2);
  // The category's own prize type shows as 2 in its separate radio group, while the item's falls
  // from 1 to 0 and takes the prize item and the quantity with it.
  EXPECT_EQ(radio(form, "PRIZE_TYPE")->GetRadioChecked(), 0);
  EXPECT_EQ(control(form, "PRIZE_ITEM_ID")->GetAsText(), "");
  EXPECT_EQ(control(form, "OFFER_ITEM_QTY")->Empty_Data(), kLogicTrue);
  EXPECT_FALSE(page_shown(form, "Offers_Tab"));
  // An unknown category is refused by the engine.
  messages_.clear();
  EXPECT_EQ(enter(form, "DS_ITEM_CATEGORY", "00000077"), kLogicFalse);
  EXPECT_FALSE(messages_.boxes.empty());
}

// ---- Parameters, costing and type ------------------------------------------------------------------

TEST_P(Item_Form_Test, CostingMethodAndExpirySwitchFromTheStockParametersReadOncePerRecord) {
  make_company(3);
  // stored costing method -> costing shown, expiry mode
  struct Case {
    const char* method;
    int costing;
    T_Control_Mode expiry;
  };
  for (const Case& c : {Case{"0", 0, CONTROL_IS_HIDDEN}, Case{"1", 1, CONTROL_IS_EDITED}}) {
    SCOPED_TRACE(c.method);
    // Both rows of the table share one parameter table, so the earlier value is removed before the
    // next is inserted.
    run_setup("DELETE FROM " + params_table_);
    param("ST_EVALUATION", c.method);
    auto& form = open();
    form.Clear_Form();
    EXPECT_EQ(radio(form, "COSTING_METHOD")->GetRadioChecked(), c.costing);
    EXPECT_EQ(control(form, "HAS_EX_DAT")->GetCtrl_Mode(), c.expiry);
    T_Logic may = kLogicFalse;
    // The answer starts as false, so under method 1 the handler itself has to turn it to true.
    form.HAS_EX_DATPreValidate(nullptr, may);
    EXPECT_EQ(may, c.costing != 0 ? kLogicTrue : kLogicFalse);
    // One read per cleared record serves the three radio groups.
    const int before = form.Params_Loads();
    form.Clear_Form();
    // The increase is compared, not the total, because opening the form and the first clear may
    // already have read the parameters.
    EXPECT_EQ(form.Params_Loads(), before + 1);
  }
}

TEST_P(Item_Form_Test, StockAndNonStockItems) {
  make_company(4);
  param("ST_EVALUATION", "1");
  auto& form = open();
  ASSERT_EQ(enter(form, "ITEM_ID", "N4"), kLogicTrue) << last_box();
  EXPECT_EQ(radio(form, "COSTING_METHOD")->GetRadioChecked(), 1);
  // Non-stock: costing back to "Average" and closed, the balances gone.
  form.Item_Data()->setCurrentIndex(form.Page_Index("Offers_Tab"));
  // The Offers page was made current just before, so landing on Basics below is a real move and
  // not the page the form happened to start on. Setting the radio is enough; no validation is
  // called.
  radio(form, "ITEM_TYPE")->SetRadioChecked(1);
  EXPECT_EQ(radio(form, "COSTING_METHOD")->GetRadioChecked(), 0);
  EXPECT_NE(control(form, "COSTING_METHOD")->GetCtrl_Mode(), CONTROL_IS_EDITED);
  EXPECT_FALSE(page_shown(form, "Balances"));
  EXPECT_EQ(form.Item_Data()->currentIndex(), form.Page_Index("Basics"));
  // Back to stock: open again, "Average" again.
  radio(form, "COSTING_METHOD")->SetRadioChecked(2);
  // The costing method was set to 2 just before, so the 0 expected next must come from this
  // switch. Note that it is 0 and not the 1 held in the parameter, which applied when the new item
  // was started.
  radio(form, "ITEM_TYPE")->SetRadioChecked(0);
  EXPECT_EQ(radio(form, "COSTING_METHOD")->GetRadioChecked(), 0);
  EXPECT_EQ(control(form, "COSTING_METHOD")->GetCtrl_Mode(), CONTROL_IS_EDITED);
  EXPECT_TRUE(page_shown(form, "Balances"));
  // "Batches Selected" opens the expiry switch.
  radio(form, "COSTING_METHOD")->SetRadioChecked(1);
  EXPECT_EQ(control(form, "HAS_EX_DAT")->GetCtrl_Mode(), CONTROL_IS_EDITED);
  // The short name fills an empty description, never a typed one.
  names(form, "SHORT", "ar:صابون", "Soap bar");
  EXPECT_EQ(control(form, "SHORT")->DoValidate(), kLogicTrue);
  EXPECT_EQ(control(form, "SPEC")->GetLValue()->AsText(), "Soap bar");
  names(form, "SHORT", "ar:صابونة", "Bar");
  control(form, "SHORT")->DoValidate();
  EXPECT_EQ(control(form, "SPEC")->GetLValue()->AsText(), "Soap bar");
}

TEST_P(Item_Form_Test, CompoundItemsAreRefusedAndSkippedAndAnItemInUseKeepsItsGroupAndType) {
  make_company(5);
  // One stock line naming G1 is enough to put that item in use; I1 gets none and serves as the
  // comparison at the end.
  add("ST_TRANS_DETAILS_TBL", {{"VOU_ID", "V1"}, {"TRANS_TYPE", "ST_RC_STI_I"}, {"ITEM_ID", "G1"}, {"QTY", "1"},
                               {"STORE_ID", "0001"}});
  auto& form = open();
  messages_.clear();
  EXPECT_EQ(enter(form, "ITEM_ID", "K1"), kLogicFalse);
  EXPECT_TRUE(shown(kST_Item_Is_Item_Set)) << last_box();
  // The refused item must not be left behind as the loaded record.
  EXPECT_EQ(form.GetRecExist(), kLogicFalse);
  // Navigation in code order: G1, I1, I2 (K1 skipped).
  form.Clear_Form();
  // Each move starts from where the one before it ended. Last gives I2 although K1 has the highest
  // code, and Prev then gives I1.
  const struct {
    void (TB_SA_ST_ITEM::*move)(QObject*);
    const char* item;
  } moves[] = {{&TB_SA_ST_ITEM::O_DEFrmProp1First, "G1"}, {&TB_SA_ST_ITEM::O_DEFrmProp1Next, "I1"},
               {&TB_SA_ST_ITEM::O_DEFrmProp1Next, "I2"}, {&TB_SA_ST_ITEM::O_DEFrmProp1Last, "I2"},
               {&TB_SA_ST_ITEM::O_DEFrmProp1Prev, "I1"}};
  for (const auto& m : moves) {
    (form.*m.move)(&form);
    EXPECT_EQ(control(form, "ITEM_ID")->GetAsText(), m.item);
  }
  // An item a stock voucher names keeps group and type; one no voucher
  // names may change them.
  form.Clear_Form();
  ASSERT_EQ(enter(form, "ITEM_ID", "G1"), kLogicTrue) << last_box();
  EXPECT_NE(control(form, "GROUP_ID")->GetCtrl_Mode(), CONTROL_IS_EDITED);
  EXPECT_NE(control(form, "ITEM_TYPE")->GetCtrl_Mode(), CONTROL_IS_EDITED);
  form.Clear_Form();
  ASSERT_EQ(enter(form, "ITEM_ID", "I1"), kLogicTrue) << last_box();
  EXPECT_EQ(control(form, "GROUP_ID")->GetCtrl_Mode(), CONTROL_IS_EDITED);
  EXPECT_EQ(control(form, "ITEM_TYPE")->GetCtrl_Mode(), CONTROL_IS_EDITED);
}

// ---- Saving ---------------------------------------------------------------------------------------

TEST_P(Item_Form_Test, ClassificationsOffLeaveTheRowsFieldsAndTheNoReturnMarkTravelsInTheFlags) {
  make_company(6);
  // The two classification values are written with SQL, so the comparison at the end can show that
  // saving with classifications off does not blank columns the form never read.
  run_setup("UPDATE " + physical("ST_ITEM_TBL") +
            " SET DS_ITEM_CLASSIFY1 = '001', DS_ITEM_CLASSIFY4 = '004', PR_PART_NO = '' WHERE ITEM_ID = 'I1'");
  testing_distr::Set_Pay_Param("DS_USE_ITEM_CLASSIFY", "0");
  auto& form = open();
  EXPECT_FALSE(page_shown(form, "item_classify_Tab"));
  ASSERT_EQ(enter(form, "ITEM_ID", "I1"), kLogicTrue) << last_box();
  EXPECT_EQ(control(form, "DS_ITEM_CLASSIFY1")->Empty_Data(), kLogicTrue) << "not read";
  EXPECT_EQ(control(form, "NO_RETURN")->GetAsText(), "0");
  // flag text before, box -> stored
  struct Case {
    const char* before;
    const char* box;
    const char* stored;
  };
  // The mark is the letter R inside a longer flag text. Ticking the box appends it, so "X" becomes
  // "XR"; unticking removes each R and keeps the rest, so "RRX" becomes "X".
  for (const Case& c : {Case{"", "1", "R"}, Case{"R", "0", ""}, Case{"X", "1", "XR"}, Case{"RRX", "0", "X"}}) {
    SCOPED_TRACE(std::string("[") + c.before + "] " + c.box);
    run_setup("UPDATE " + physical("ST_ITEM_TBL") + " SET PR_PART_NO = '" + c.before + "' WHERE ITEM_ID = 'I1'");
    // The flag text was changed in the table behind the form's back, so the form is cleared and
    // the code entered again to make it read the row afresh.
    form.Clear_Form();
    ASSERT_EQ(enter(form, "ITEM_ID", "I1"), kLogicTrue) << last_box();
    EXPECT_EQ(control(form, "NO_RETURN")->GetAsText(), std::string(c.before).find('R') != std::string::npos ? "1" : "0");
    control(form, "NO_RETURN")->SetAsText(c.box);
    messages_.clear();
    ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
    EXPECT_EQ(item_value("I1", "PR_PART_NO"), c.stored);
  }
  // By now the item has been saved four times through the form, and both values must still be as
  // they were set at the start.
  EXPECT_EQ(rows("SELECT DS_ITEM_CLASSIFY1, DS_ITEM_CLASSIFY4 FROM " + physical("ST_ITEM_TBL") + " WHERE ITEM_ID = 'I1'"),
            (Item_Rows{{"001", "004"}}));
}

TEST_P(Item_Form_Test, OffersAreAddedOnceNewestFirstAndReadBackInThatOrder) {
  make_company(7);
  auto& form = open();
  ASSERT_EQ(enter(form, "ITEM_ID", "N7"), kLogicTrue) << last_box();
  names(form, "SHORT", "ar:كريم", "Cream");
  O_Grid& grid = *form.Offer_Grid();
  // Only the type and the prize item are validated; the dates are set directly. A repeated
  // from-date therefore gets as far as Add_Offer_Row, which has to turn it away itself. The lambda
  // returns nothing because it uses ASSERT.
  const auto offer = [&](const char* from, const char* to, const char* qty) {
    ASSERT_EQ(choose(form, "PRIZE_TYPE", 1), kLogicTrue);
    ASSERT_EQ(enter(form, "PRIZE_ITEM_ID", "G1"), kLogicTrue) << last_box();
    control(form, "OFFER_FROM_DATE")->SetAsText(from);
    control(form, "OFFER_TO_DATE")->SetAsText(to);
    control(form, "OFFER_ITEM_QTY")->SetAsText(qty);
    control(form, "PRIZE_ITEM_QTY")->SetAsText("1");
    form.Add_Offer_Row();
  };
  // Lists the from-dates from top to bottom, skipping rows without one. Grid rows count from 1.
  const auto filled = [&] {
    std::vector<std::string> dates;
    for (int r = 1; r <= grid.Row_Count(); ++r)
      if (!Trim_Text(grid.Get_astext("FROM_DATE", r)).empty()) dates.push_back(grid.Get_asdate("FROM_DATE", r));
    return dates;
  };
  offer("2024-01-01", "2024-01-31", "2");
  // Same from-date as the first offer but quantity 5. The stored rows below still show 2 for that
  // date, so the first offer stays and is not overwritten.
  offer("2024-01-01", "2024-02-28", "5");
  EXPECT_EQ(filled(), (std::vector<std::string>{"2024-01-01"})) << "one row per from-date";
  offer("2024-03-01", "2024-03-31", "4");
  EXPECT_EQ(filled(), (std::vector<std::string>{"2024-03-01", "2024-01-01"})) << "newest first";
  EXPECT_EQ(grid.Get_astext("OFFER_PRIZE_ITEM_NAME_COL", 1), "Gift");
  // A from-date already in the grid is refused when typed.
  messages_.clear();
  EXPECT_EQ(enter(form, "OFFER_FROM_DATE", "2024-01-01"), kLogicFalse);
  EXPECT_TRUE(shown(kErr_Duplicated_Data)) << last_box();
  // This date is accepted in the field but never added to the grid, which is why the save below
  // stores two offers and not three.
  EXPECT_EQ(enter(form, "OFFER_FROM_DATE", "2024-05-01"), kLogicTrue) << last_box();
  messages_.clear();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  Item_Rows stored = rows("SELECT FROM_DATE, PRIZE_TYPE, PRIZE_ITEM_ID, OFFER_ITEM_QTY FROM " + physical("DS_ITEM_OFFER_TBL") +
                     " WHERE ITEM_ID = 'N7' ORDER BY FROM_DATE");
  // Cuts the quantity to its first character and the date to ten, so "2.00" reads as "2" and a
  // time part is dropped. This works only while the quantities here have a single digit.
  for (auto& r : stored) r[3] = r[3].substr(0, 1), r[0] = r[0].substr(0, 10);
  EXPECT_EQ(stored, (Item_Rows{{"2024-01-01", "1", "G1", "2"}, {"2024-03-01", "1", "G1", "4"}}));
  // Read back newest first, with the item.
  form.Clear_Form();
  ASSERT_EQ(enter(form, "ITEM_ID", "N7"), kLogicTrue) << last_box();
  EXPECT_EQ(filled(), (std::vector<std::string>{"2024-03-01", "2024-01-01"}));
}

TEST_P(Item_Form_Test, BalancesOneRowPerStoreAndBatch) {
  make_company(8);
  struct Line {
    const char* vou;
    const char* store;
    const char* batch;
    const char* qty;
    const char* sign;
    const char* exp;
    const char* cost;
  };
  // Batch B1 receives 10 and gives out 3, so 10 x 1 - 3 x 1 leaves 7. Its expiry and cost are
  // expected from V2, which has both the later date and the higher cost. Batch B2 has a single
  // line of 7.
  for (const Line& l : {Line{"V1", "0001", "B1", "10", "1", "2025-01-31", "4"},
                        Line{"V2", "0001", "B1", "3", "-1", "2025-06-30", "5"},
                        Line{"V3", "0001", "B2", "7", "1", "2026-01-31", "6"}})
    add("ST_TRANS_DETAILS_TBL", {{"VOU_ID", l.vou}, {"TRANS_TYPE", "ST_RC_STI_I"}, {"ITEM_ID", "I1"},
                                 {"STORE_ID", l.store}, {"BATCH_ID", l.batch}, {"QTY", l.qty}, {"PACK_UNITS", "1"},
                                 {"VOU_SIGN", l.sign}, {"EXP_DATE", l.exp}, {"ITEM_COST", l.cost}});
  auto& form = open();
  ASSERT_EQ(enter(form, "ITEM_ID", "I1"), kLogicTrue) << last_box();
  // The balances are filled by a direct call, without turning to their page.
  form.Fill_Item_Balances();
  O_Grid& grid = *form.Balance_Grid();
  Item_Rows got;
  for (int r = 1; r <= grid.Row_Count(); ++r)
    if (!Trim_Text(grid.Get_astext("Batch_Col", r)).empty())
      got.push_back({grid.Get_astext("Store_Id_Col", r), grid.Get_astext("Store_Col", r), grid.Get_astext("Batch_Col", r),
                     std::to_string(static_cast<int>(grid.Get_asnum("Valid_Qty_Col", r))),
                     grid.Get_asdate("Exp_Date", r), std::to_string(static_cast<int>(grid.Get_asnum("Cost_col", r))),
                     std::string(grid.Empty_Cell("Dam_Qty_Col", r) == kLogicTrue && grid.Empty_Cell("Rsrvd_Qty_Col", r) == kLogicTrue
                                 ? "empty"
                                 : "filled")});
  EXPECT_EQ(got, (Item_Rows{{"0001", "Main", "B1", "7", "2025-06-30", "5", "empty"}, {"0001", "Main", "B2", "7", "2026-01-31", "6", "empty"}}));
  // Cleared, the page change empties the balances.
  form.Clear_Form();
  // With no item on the form, asking for the balances must leave the grid empty instead of keeping
  // the rows of I1.
  form.Get_Balance_Data(1);
  EXPECT_TRUE(Trim_Text(grid.Get_astext("Batch_Col", 1)).empty());
}

TEST_P(Item_Form_Test, CategoryCountsFollowSavesMovesAndDeletes) {
  make_company(9);
  auto& form = open();
  ASSERT_EQ(enter(form, "ITEM_ID", "N9"), kLogicTrue) << last_box();
  names(form, "SHORT", "ar:شامبو", "Shampoo");
  ASSERT_EQ(enter(form, "DS_ITEM_CATEGORY", "00000001"), kLogicTrue) << last_box();
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(std::pair(category_count("00000001"), category_count("00000002")), std::pair(std::string("1"), std::string("0")));
  // Moved from A to B: both recounted.
  form.Clear_Form();
  ASSERT_EQ(enter(form, "ITEM_ID", "N9"), kLogicTrue) << last_box();
  ASSERT_EQ(enter(form, "DS_ITEM_CATEGORY", "00000002"), kLogicTrue) << last_box();
  // The form was cleared and the item read back before its category changed, so this save updates
  // a stored row. The old category must fall to 0 as well as the new one rise to 1.
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(std::pair(category_count("00000001"), category_count("00000002")), std::pair(std::string("0"), std::string("1")));
  // Deleted: B back to 0.
  form.Clear_Form();
  ASSERT_EQ(enter(form, "ITEM_ID", "N9"), kLogicTrue) << last_box();
  messages_.clear();
  // The reply is set up before the delete, so that a confirmation question gets a yes.
  messages_.answer(kLogicTrue);
  EXPECT_EQ(form.Delete_Form_Data(), kLogicTrue) << last_box();
  EXPECT_EQ(item_value("N9", "ITEM_ID"), "<none>");
  EXPECT_EQ(category_count("00000002"), "0");
}

// ---- The screen in both languages -------------------------------------------------------------------

TEST_P(Item_Form_Test, TheScreenInBothLanguages) {
  make_company(10);
  param("ST_EVALUATION", "1");
  // The same code 001 exists under each of the four types, so the name "Class 4" checked below
  // proves that the fourth field looked in its own type.
  for (const char* type : {"1", "2", "3", "4"})
    add("DS_ITEM_CLASSIFY_TBL", {{"ITEM_CLASSIFY_TYPE", type}, {"DS_ITEM_CLASSIFY", "001"},
                                 {"ANAME", std::string("ar:تبويب ") + type}, {"LNAME", std::string("Class ") + type},
                                 {"ID_LEVEL", "1"}, {"DETAILED", "1"}, {"HELD", "0"}});
  for (T_Language language : {LATIN, ARABIC}) {
    const bool arabic = language == ARABIC;
    auto& form = open(language);
    // Nothing is saved in this case, so the code is still new when the second language enters it.
    ASSERT_EQ(enter(form, "ITEM_ID", "000001"), kLogicTrue) << last_box();
    names(form, "SHORT", "ar:صابون الزيتون", "Olive Soap");
    control(form, "SHORT")->DoValidate();
    ASSERT_EQ(enter(form, "GROUP_ID", "01010001"), kLogicTrue) << last_box();
    ASSERT_EQ(enter(form, "VENDOR_ID", "V1"), kLogicTrue) << last_box();
    ASSERT_EQ(enter(form, "DS_ITEM_CATEGORY", "00000001"), kLogicTrue) << last_box();
    control(form, "SALES_PRICE")->SetAsText("120");
    control(form, "BP")->SetAsText("15");
    control(form, "NO_RETURN")->SetAsText("1");
    ASSERT_EQ(choose(form, "PRIZE_TYPE", 1), kLogicTrue);
    ASSERT_EQ(enter(form, "PRIZE_ITEM_ID", "G1"), kLogicTrue) << last_box();
    control(form, "OFFER_FROM_DATE")->SetAsText("2024-03-01");
    control(form, "OFFER_TO_DATE")->SetAsText("2024-03-31");
    control(form, "OFFER_ITEM_QTY")->SetAsText("3");
    control(form, "PRIZE_ITEM_QTY")->SetAsText("1");
    form.Add_Offer_Row();
    for (const char* classify : {"DS_ITEM_CLASSIFY1", "DS_ITEM_CLASSIFY2", "DS_ITEM_CLASSIFY3", "DS_ITEM_CLASSIFY4"}) {
      ASSERT_EQ(enter(form, classify, "1"), kLogicTrue) << classify << ": " << last_box();
      // The typed "1" is expected back as "001", filled up with zeros to the stored code.
      EXPECT_EQ(control(form, classify)->GetAsText(), "001");
    }
    EXPECT_EQ(control(form, "DS_ITEM_CLASSIFY4_NAME")->GetLValue()->AsText(), "Class 4");
    form.resize(900, 640);
    form.show();
    // The window must be on screen before its pages are grabbed and the position of a control is
    // measured.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Item_Data()->setCurrentIndex(form.Page_Index("Basics"));
    grab(form, arabic ? "item_basics_ar" : "item_basics_en");
    // Takes a point 100 pixels into the key field, measured from the form's left edge. At a width
    // of 900 the middle is 450, so the point must lie beyond that in Arabic, where the layout is
    // mirrored, and not beyond it in English.
    const int key_x = form.Get_Control("ITEM_ID")->mapTo(&form, QPoint(0, 0)).x() + 100;
    EXPECT_EQ(key_x > form.width() / 2, arabic);
    form.Item_Data()->setCurrentIndex(form.Page_Index("Offers_Tab"));
    grab(form, arabic ? "item_offers_ar" : "item_offers_en");
    EXPECT_EQ(form.Item_Data()->tabText(form.Page_Index("Offers_Tab")).toStdString(), arabic ? "العروض" : "Offers Tab");
    // The form stays in forms_ until TearDown, so it is hidden here before the next language shows
    // its own.
    form.hide();
  }
}

}  // namespace
}  // namespace vdo

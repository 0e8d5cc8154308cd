// What the tests of the offer and program definition screens share: the
// shipment screens' company (items, classifications, both engines) with the
// offer and program tables made afresh, a few items and categories, keys
// typed into controls and grid cells through QTest, and the engines'
// records loaded back by key.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>
#include <string>
#include <vector>

#include "controls/edits/combo_box.h"
#include "controls/edits/edit.h"
#include "distribution/invoices/inv_schema.h"
#include "grids/grid/table_grid.h"
#include "distribution/screens/ship_screens_fixture.h"

namespace vdo::testing_offer_defs {

using testing_ship_screens::Binds;

inline const char* const kOffer_Tables[] = {
    "DS_OFFER_BP_TBL",          "DS_OFFER_BP_PRIZE_TBL",        "DS_OFFER_BP_ITEM_CLASSIFY_TBL",
    "DS_OFFER_FOR_ITEM_TBL",    "DS_OFFER_FOR_ITEM_DETAIL_TBL", "DS_OFFER_SLICE_HEADER_TBL",
    "DS_OFFER_SLICE_TBL",       "DS_PROGRAM_OFFER_TBL",         "DS_PROGRAM_OFFER_ITEM_TBL",
    "DS_BONUS_PROG_OFFER_TBL",  "DS_BONUS_PROG_OFFER_ITEM_TBL", "DS_ITEM_CATEGORY_TBL"};

// An item code hostile to SQL text.
inline const char* const kOdd_Item = "I'5%";

class Offer_Def_Fixture : public testing_ship_screens::Ship_Screens_Fixture {
 protected:
  void SetUp() override {
    Register_Invoice_Schema();
    Ship_Screens_Fixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    for (const char* name : kOffer_Tables) {
      make_table(name);
      if (HasFatalFailure()) return;
    }
    if (session_->sys_db_info()->Connected()) session_->sys_db_info()->force_Read_Db_Tables();
    for (const auto& [id, name] : std::vector<std::pair<std::string, std::string>>{
             {"I1", "Soap"}, {"I2", "Cream"}, {"I3", "Oil"}, {kOdd_Item, "O'Neil 50%_off"}})
      row("ST_ITEM_TBL", {{"ITEM_ID", id}, {"ITEM_TYPE", "0"}, {"ASHORT", Utf8_To_Cp1256("صنف")}, {"LSHORT", name},
                          {"ANAME", Utf8_To_Cp1256("صنف")}, {"LNAME", name}});
    for (const char* category : {"00000001", "00000002"})
      row("DS_ITEM_CATEGORY_TBL", {{"DS_ITEM_CATEGORY", category}, {"ANAME", Utf8_To_Cp1256("فئة")},
                                   {"LNAME", std::string("Category ") + category}});
    for (const char* type : {"1", "3"})
      row("DS_ITEM_CLASSIFY_TBL", {{"ITEM_CLASSIFY_TYPE", type}, {"DS_ITEM_CLASSIFY", "001"},
                                   {"ANAME", Utf8_To_Cp1256("تبويب")}, {"LNAME", "Classify"}, {"ID_LEVEL", "1"},
                                   {"DETAILED", "1"}});
  }

  // The classification parameter for the screens opened next.
  void use_classify(const char* value) {
    testing_distr::Set_Pay_Param("DS_USE_ITEM_CLASSIFY", value);
    Set_Session_Error_No(id_, 0);
  }

  // Keys typed into the control's edit as a user types them, then its check.
  static T_Logic type(U_Abs_form& form, const char* name, const std::string& keys) {
    O_Control* c = control(form, name);
    auto* edit = dynamic_cast<O_PreEDIT*>(c);
    EXPECT_NE(edit, nullptr) << name;
    if (edit == nullptr) return kLogicFalse;
    edit->EDIT()->selectAll();
    QTest::keyClick(edit->EDIT(), Qt::Key_Delete);
    QTest::keyClicks(edit->EDIT(), QString::fromStdString(keys));
    return c->DoValidate();
  }
  // Keys typed into a grid cell, then the cell's check.
  static T_Logic type_cell(O_Grid& grid, const char* column_id, int row, const std::string& keys) {
    while (grid.Row_Count() < row) grid.Add_Empty_Row();
    grid.Go_To(column_id, row);
    O_Column* column = grid.get_column_by_id(column_id);
    column->Set_Col_Focused();
    auto* edit = dynamic_cast<O_PreEDIT*>(column->Edit_Control());
    EXPECT_NE(edit, nullptr) << column_id;
    if (edit == nullptr) return kLogicFalse;
    edit->EDIT()->selectAll();
    QTest::keyClick(edit->EDIT(), Qt::Key_Delete);
    QTest::keyClicks(edit->EDIT(), QString::fromStdString(keys));
    column->Copy_Value_From_Control2Cell();
    return grid.Valid_Cell(column_id, row);
  }
  // The list's entry at the index chosen as a keyboard move chooses it.
  static void choose(U_Abs_form& form, const char* name, int index) {
    auto* combo = dynamic_cast<O_PreComboBox*>(control(form, name));
    ASSERT_NE(combo, nullptr) << name;
    combo->Combo()->setCurrentIndex(index);
  }
  // The check box clicked.
  static void click(U_Abs_form& form, const char* name) {
    auto* box = control(form, name)->findChild<QCheckBox*>();
    ASSERT_NE(box, nullptr) << name;
    box->click();
  }
  static void names_of(U_Abs_form& form, const char* ctrl, const std::string& aname, const std::string& lname) {
    O_Control* c = control(form, ctrl);
    c->GetAValue()->SetAsText(aname);
    c->GetLValue()->SetAsText(lname);
    c->Buffer2Screen(c->GetLanguage());
  }
  static T_Logic pre_validate(U_Abs_form& form, const char* name) { return control(form, name)->DoPreValidate(); }
  // The rows of a grid column, "|"-joined.
  static std::string column_rows(O_Grid& grid, const char* id) {
    std::string out;
    for (int row = 1; row <= grid.Row_Count(); ++row) {
      if (grid.Empty_Row(row) == kLogicTrue) continue;
      out += (out.empty() ? "" : "|") + Trim_Text(grid.Get_astext(id, row));
    }
    return out;
  }
  // Numbers as the table gave them, shortened to their value ("2.000000" -> "2").
  static std::string num(const std::string& text) { return Trim_Text(text).empty() ? "" : Num2Text(Text2Num(text)); }
};

}  // namespace vdo::testing_offer_defs

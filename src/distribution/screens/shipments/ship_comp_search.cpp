// The shipping companies' search screen (see ship_comp_search.h).
#include "distribution/screens/shipments/ship_comp_search.h"

#include "core/codec.h"
#include "core/predicates.h"
#include "core/value.h"
#include "grids/columns/column.h"
#include "grids/search/search_grid.h"

namespace vdo {

// Gives the company search grid its statement, its columns and one value worked out while a row is
// drawn. Grouping by company keeps a company with several price rows to a single row, and the left
// join keeps one that has no price row, with empty charges. Build_Grid hands this text to the grid
// whole, and the weight column then divides the two charges of the drawn row, so the statement has
// to go on selecting MIN_CHARGE and SHIPMENT_VALUE under those names.
TStringList Shipment_Comp_Search_Sql() {
  return {"Select A.DS_SHIPMENT_COMP,MAX(A.ANAME) As ANAME,MAX(A.LNAME) As LNAME,MAX(A.S_SERIAL) As S_SERIAL",
          ",MAX(B.MIN_CHARGE) As MIN_CHARGE,MAX(B.SHIPMENT_VALUE) As SHIPMENT_VALUE",
          "From &DS_SHIPMENT_COMP_TBL A",
          "left outer join &DS_SHIPMENT_PRICES_TBL B",
          "on A.DS_SHIPMENT_COMP = B.DS_SHIPMENT_COMP",
          "Where A.DS_SHIPMENT_COMP = A.DS_SHIPMENT_COMP",
          "Group By A.DS_SHIPMENT_COMP"};
}

// A fixed charge of 30 and 6 per kilogram give 30 / 6 = 5: below 5 kilograms the fixed charge is
// the larger of the two.
long double Min_Weight_Display(long double fixed_charge, long double kg_charge) {
  return Safe_Div(fixed_charge, kg_charge);
}

void TS_DS_SHIPMENT_COMP::Build_Grid(O_Query_Search_Grid& grid) {
  struct Col {
    const char* id;
    T_Control_Type kind;
    const char* afld;
    const char* lfld;
    const char* letter;
    const char* atext;  // UTF-8
    const char* ltext;
    int width;
  };
  // The name, which the statement only renames, is filtered and ordered on
  // the company table's own columns; the charges are the price table's.
  const Col columns[] = {
      {"DS_SHIPMENT_COMP", IS_EDIT, "DS_SHIPMENT_COMP", "DS_SHIPMENT_COMP", "A", "رقم الشركة", "Group Id.", 110},
      {"COMP_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "A", "الإسم", "Name", 200},
      {"FIX_CHARGE_COL", IS_NUM_EDIT, "MIN_CHARGE", "MIN_CHARGE", "B", "قيمة ثابتة", "Fixed Charge", 90},
      {"KG_CHARGE_COL", IS_NUM_EDIT, "SHIPMENT_VALUE", "SHIPMENT_VALUE", "B", "قيمة ال كج", "KG Charge", 90},
      {"MIN_WEIGHT", IS_NUM_EDIT, "", "", "", "أقل وزن", "Min Weight", 90},
  };
  for (const Col& c : columns) {
    O_Column* column = grid.Add_column(c.id, c.kind);
    // The computed weight column has empty field names and is left unbound, as the statement
    // selects nothing for it.
    if (c.afld[0] != '\0') {
      column->SetFld_Name_Arab(c.afld);
      column->SetFld_Name_Latin(c.lfld);
      column->SetTable_Letter(c.letter);
    }
    column->Caption().Assign(Utf8_To_Cp1256(c.atext), c.ltext);
    column->SetCol_Width(c.width);
    if (c.kind == IS_NUM_EDIT) column->SetDecimals(2);
  }
  grid.get_column_by_id("DS_SHIPMENT_COMP")->SetDict_ID("DS_SHIPMENT_COMP");
  // Computed for display only: no table holds it.
  grid.Set_Column_Not_Searched("MIN_WEIGHT");
  O_Query_Search_Grid* shown = &grid;
  grid.get_column_by_id("MIN_WEIGHT")->SetOn_Display([shown](O_Column*, int row, O_Value& value) {
    // Past the last visible record the value is left untouched, so those rows do not show a
    // quotient of empty charges.
    if (row > shown->Last_Visible_Record()) return;
    value.SetAsNum(Min_Weight_Display(shown->Get_asnum("FIX_CHARGE_COL", row), shown->Get_asnum("KG_CHARGE_COL", row)));
  });
  grid.SetRow_Key_Col_Id("DS_SHIPMENT_COMP");
  // Building is off because the columns alone could not express the grouping and the MAX values.
  grid.SetBuild_SQL(kLogicFalse);
  grid.SQL_Main() = Shipment_Comp_Search_Sql();
  grid.SetSQL_Order("A.DS_SHIPMENT_COMP");
}

}  // namespace vdo

// The calculation tests' fixture: an order screen of the data-entry engine
// with number edits QTY, PRICE, DISC, TOTAL (QTY*PRICE) and NET
// (TOTAL-DISC), and a grid LINES of number columns L_QTY, L_PRICE and
// L_TOTAL (L_QTY*L_PRICE; L_QTY and L_TOTAL summed), laid out to be
// looked at. The screen records every calculated control it computes, in
// order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/base/qt_text.h"
#include "controls/edits/number_edit.h"
#include "core/codec.h"
#include "core/text.h"
#include "forms/engine/data_form.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/table_grid.h"

namespace vdo {

class Order_Form : public O_Form {
 public:
  int Calculate_Ctrl(O_CustomControl* Main_Ctrl, int Row_No) override {
    computed.push_back(Upper_Text(Main_Ctrl->ID()) + (Row_No > 0 ? "@" + std::to_string(Row_No) : ""));
    return O_Form::Calculate_Ctrl(Main_Ctrl, Row_No);
  }
  std::vector<std::string> computed;
};

// A number edit with its id, captions and formula (calculated when one is
// given), registered on the screen at the next place.
inline O_Num_EDIT* Add_Num_Edit(O_Form& form, const std::string& id, const std::string& arabic,
                                const std::string& latin, const std::string& formula = "") {
  auto* edit = new O_Num_EDIT(&form);
  edit->SetName(id);
  edit->SetID(id);
  edit->SetDecimals(2);
  edit->Caption().Assign(Utf8_To_Cp1256(arabic), latin);
  edit->Refresh_Caption();
  if (!formula.empty()) {
    edit->SetCalculated(kLogicTrue);
    edit->SetCalc_Exp(formula);
  }
  form.Register_Control(edit, static_cast<int>(form.Get_Controls().size()) + 1);
  return edit;
}

// A number column of the grid.
inline O_Num_Column* Add_Num_Column(O_Custom_Grid& grid, const std::string& id, const std::string& arabic,
                                    const std::string& latin, const std::string& formula = "") {
  auto* column = new O_Num_Column(grid.parentWidget());
  column->SetName(id);
  column->SetParent(&grid);
  column->SetID(id);
  column->SetDecimals(2);
  column->SetCol_Width(110);
  column->Caption().Assign(Utf8_To_Cp1256(arabic), latin);
  if (!formula.empty()) {
    column->SetCalculated(kLogicTrue);
    column->SetCalc_Exp(formula);
  }
  return column;
}

struct Order_Screen {
  std::unique_ptr<Order_Form> form = Create_Form<Order_Form>(nullptr);
  O_Num_EDIT* qty = nullptr;
  O_Num_EDIT* price = nullptr;
  O_Num_EDIT* disc = nullptr;
  O_Num_EDIT* total = nullptr;
  O_Num_EDIT* net = nullptr;
  O_Grid* grid = nullptr;
  O_Num_Column* l_qty = nullptr;
  O_Num_Column* l_price = nullptr;
  O_Num_Column* l_total = nullptr;

  // The screen with `rows` grid rows; formulas registered as activation
  // registers them.
  explicit Order_Screen(int rows = 3) {
    form->resize(560, 330);
    form->form_data().Setlanguage(LATIN);
    qty = Add_Num_Edit(*form, "QTY", "الكمية", "Quantity");
    price = Add_Num_Edit(*form, "PRICE", "السعر", "Price");
    disc = Add_Num_Edit(*form, "DISC", "الخصم", "Discount");
    total = Add_Num_Edit(*form, "TOTAL", "الإجمالي", "Total", "QTY*PRICE");
    net = Add_Num_Edit(*form, "NET", "الصافي", "Net", "TOTAL-DISC");
    int top = 12;
    for (O_Num_EDIT* edit : {qty, price, disc, total, net}) {
      edit->setGeometry(12, top, 260, 24);
      top += 30;
    }
    grid = new O_Grid(form.get());
    grid->SetName("LINES");
    grid->SetID("LINES");
    grid->SetCtrl_Mode(CONTROL_IS_EDITED);
    grid->setGeometry(12, 170, 400, 140);
    l_qty = Add_Num_Column(*grid, "L_QTY", "الكمية", "Qty");
    l_price = Add_Num_Column(*grid, "L_PRICE", "السعر", "Price");
    l_total = Add_Num_Column(*grid, "L_TOTAL", "القيمة", "Amount", "L_QTY*L_PRICE");
    l_qty->SetSummed(kLogicTrue);
    l_total->SetSummed(kLogicTrue);
    grid->Loaded();
    form->Register_Control(grid, static_cast<int>(form->Get_Controls().size()) + 1);
    for (int row = 1; row <= rows; ++row) {
      if (row > grid->Row_Count()) grid->Add_Empty_Row();
      l_qty->Set_AsNum(row, row);
      l_price->Set_AsNum(row, 10 * row);
    }
    form->Adjust_Main_Controls();
  }
};

}  // namespace vdo

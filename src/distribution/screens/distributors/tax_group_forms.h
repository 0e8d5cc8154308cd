// The bonus tax groups and their brackets, `TB_DS_TAX_GROUP` (opened as
// "B_DS_TAX_GROUP"): a group's code and names, and the grid DATA_GRID of
// its brackets in DS_TAX_GROUP_DETAIL_TBL (counter, tax percent with two
// decimals, the amount up to which it applies, remarks in both languages);
// a row without a percent is empty and not stored. The bonus tax reads the
// brackets.
//
// `TP_DS_PARAMS_Extra_I` ("P_DS_PARAMS_EXTRA_I"): the one parameter
// DS_TAX_GROUP, the default tax group, kept for the company and all users;
// the tool bar shows only save, modify, delete, language and cancel, and
// the screen closes after the commit.
#pragma once

#include "core/types.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_Grid;

class TB_DS_TAX_GROUP : public O_DEForm {
 public:
  // The engine's creation, then the brackets' grid.
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void DS_TAX_GROUPValidate(O_PreControl* Sender, T_Logic& OK);

  O_Grid* Data_Grid() const { return f_grid; }

 private:
  O_Grid* f_grid = nullptr;
};

class TP_DS_PARAMS_Extra_I : public O_DEForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;

  void O_DEFrmProp1StartForm(QObject* Sender);
  void O_DEFrmProp1Save(QObject* Sender);
  void O_DEFrmProp1Delete(QObject* Sender);
  void O_DEFrmProp1After_Commit(QObject* Sender);
  void Valid_Param_Id(O_PreControl* Sender, T_Logic& OK);
};

// Registers both screens' classes and definitions.
void Register_Tax_Group_Screens();

}  // namespace vdo

// The master screens of the bonus plan, data-entry screens on the engine's
// key check and save, each writing the columns the bonus run's loaders read
// (distribution/network/plan_records.h):
//   TB_DS_DISTR_TYPE  (B_DS_DISTR_TYPE) a distributor type with its
//                     month-history rows (DETAIL_GRID, DS_DISTR_TYPE_DETAIL_TBL);
//                     the unsaved OR_COL shows "OR" in every row;
//   TB_DS_BONUS_UNIT  (B_DS_BONUS_UNIT) a bonus unit, with its entry rules;
//   TB_DS_BONUS_Grp   (B_DS_BONUS_GRP) a bonus group (its "And"/"OR" stored
//                     in BNS_CAT) with its units (DETAIL_GRID,
//                     DS_BONUS_GRP_UNITS_TBL);
//   TB_DS_Qual_Unit   (B_DS_Qual_Unit) a qualification unit;
//   TB_DS_Qual_Grp    (B_DS_Qual_Grp) a qualification group with its units
//                     (DETAIL_GRID, DS_QUAL_GRP_UNITS_TBL).
// Foreign codes (groups, units, the gift) are checked against their
// dictionaries by the engine's bound read: an unknown code -1106, an empty
// one accepted. The unit columns of the group grids show the unit's name.
//
// The five search screens TS_DS_DISTR_TYPE, TS_DS_BONUS_UNIT,
// TS_DS_BONUS_GRP, TS_DS_QUAL_UNIT and TS_DS_QUAL_GRP are the default search
// screen bound to the dictionary their definition names: key and name.
//
// Entry rules of a bonus unit (a control that fails its rule cannot be
// entered), category Bonus_Cat 0 "Ratio", 1 "Amount", 2 "Gift":
//   AMOUNT           not for a "Gift" whose gift is filled;
//   MERSH_UNIT_ID    only for a "Gift" whose amount is empty (0);
//   Bonus_From       only for a "Ratio";
//   Bonus_Scope,
//   DISTRIBUTE_TYPE  only for a "Ratio" of FOR_LEVEL 0;
//   FOR_LEVEL        not while Bonus_Scope is 0 "No Level".
// A FOR_LEVEL other than 0 makes DISTRIBUTE_TYPE 1 "Group"
// (`Bonus_ScopeChangeValue`, run when the scope or the level changes).
#pragma once

#include <string>

#include "core/types.h"
#include "forms/screens/de_form.h"
#include "forms/search/default_search.h"

namespace vdo {

class O_Column;
class O_Grid;
class O_PreControl;
class O_Value;

// Which controls of a bonus unit can be entered (the rules above).
struct T_Bonus_Unit_Entry {
  bool amount = true;
  bool gift = true;
  bool bonus_from = true;
  bool scope = true;
  bool distribute = true;
  bool for_level = true;
};
// The rules for the category ("0", "1", "2"), whether an amount (not 0) and
// a gift are filled, the level and the scope (blank reads as "0").
T_Bonus_Unit_Entry Bonus_Unit_Entry(const std::string& category, bool amount_filled, bool gift_filled,
                                    const std::string& for_level, const std::string& scope);

class TB_DS_DISTR_TYPE : public O_DEForm {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;
  // The engine validates the key and loads an existing type.
  void DISTR_TYPE_IDValidate(O_PreControl* Sender, T_Logic& OK);
  // QUAL_GRP_ID and BONUS_GRP_ID: a known group of the control's
  // dictionary; empty accepted.
  void Qual_Grp_IDValidate(O_PreControl* Sender, T_Logic& OK);
  // "OR" in every new row.
  void OR_COLInit_Event(O_Value& Value);
  O_Grid* Detail_Grid() const { return f_grid; }

 private:
  O_Grid* f_grid = nullptr;
};

class TB_DS_BONUS_UNIT : public O_DEForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  void BONUS_UNIT_IDValidate(O_PreControl* Sender, T_Logic& OK);
  // A known gift; empty accepted.
  void MERSH_UNIT_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void AMOUNTPreValidate(O_PreControl* Sender, T_Logic& OK);
  void MERSH_UNIT_IDPreValidate(O_PreControl* Sender, T_Logic& OK);
  void Bonus_FromPreValidate(O_PreControl* Sender, T_Logic& OK);
  void Bonus_ScopePreValidate(O_PreControl* Sender, T_Logic& OK);
  void DISTRIBUTE_TYPEPreValidate(O_PreControl* Sender, T_Logic& OK);
  void FOR_LEVELPreValidate(O_PreControl* Sender, T_Logic& OK);
  void Bonus_ScopeChangeValue(O_PreControl* Sender);
  // The rules for the screen's present values.
  T_Bonus_Unit_Entry Entry();
};

// What the two group screens share: a key check and the units' grid with
// its name column.
class T_DS_Plan_Group_Form : public O_DEForm {
 public:
  O_Grid* Detail_Grid() const { return f_grid; }

 protected:
  // DETAIL_GRID over the table: COUNTER, the unit column (field, dictionary)
  // checked by `check`, and the unit's name joined from its table.
  void Make_Units_Grid(const char* table, const char* unit_column, const char* unit_field, const char* dict,
                       void (T_DS_Plan_Group_Form::*check)(O_Column*, int, T_Logic&));
  // A unit cell: a known unit, its name shown; empty accepted.
  void Check_Unit_Cell(O_Column* Col, int Row_No, T_Logic& OK);

  O_Grid* f_grid = nullptr;
};

class TB_DS_BONUS_Grp : public T_DS_Plan_Group_Form {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;
  void BONUS_Grp_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void BONUS_Unit_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
};

class TB_DS_Qual_Unit : public O_DEForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  void Qual_Unit_IDValidate(O_PreControl* Sender, T_Logic& OK);
};

class TB_DS_Qual_Grp : public T_DS_Plan_Group_Form {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;
  void Qual_Grp_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void Qual_Unit_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
};

// The plan's search screens: the default search screen bound, when first
// activated, to the dictionary of its definition.
class TS_DS_Plan_Search : public TO_Default_Search {
 public:
  int Activate_Form() override;

 private:
  bool f_bound = false;
};

void Register_Plan_Master_Screens();

}  // namespace vdo

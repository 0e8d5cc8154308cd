// The definition screens of the programs (distribution/invoices
// program_offer.h) and of the bonus programs, each a data-entry screen over
// its dictionary (definition <screen id>.json beside this file):
//
//   class                   screen id              header / item table
//   TB_DS_Program_OFFER     B_DS_PROGRAM_OFFER     DS_PROGRAM_OFFER_TBL /
//                                                  DS_PROGRAM_OFFER_ITEM_TBL
//   TB_DS_BONUS_PROG_OFFER  B_DS_BONUS_PROG_OFFER  DS_BONUS_PROG_OFFER_TBL /
//                                                  DS_BONUS_PROG_OFFER_ITEM_TBL
//
// Three item grids, month 1, month 2 and the program month, save into the
// one item table; each row carries the program code and PROGRAM_CHOICE, the
// screen's mark followed by "1", "2" or "3" (choice_codes.h), and each grid
// reloads its own rows by it. The mark is the program kind (C1 normal and
// super, C2 new distributors; an empty kind counts as C1) on the program
// screen, always P1 on the bonus screen.
//
// Entering the program month lays out the whole program: its first and last
// day, the program's first day NO_OF_MONTHS - 1 months before (3 months by
// default), month 2 the month before and month 1 the one before that; each
// month control then fills its own first and last day. The third month's
// BP (C1_REST_BP / P1_REST_BP, shown only) is PROGRAM_BP less both months'
// BP; on the program screen only for the kind C1, else 0.
//
// Saving a program: a C1 program has one BP for month 3 (PROGRAM_BP) and
// no item BP; any other kind has BP per program item and no PROGRAM_BP. A
// program whose kind was never chosen is saved as the C1 it counts as.
#pragma once

#include <string>

#include "core/decimal.h"
#include "core/types.h"
#include "distribution/screens/invoices/offer_def_forms.h"

namespace vdo {

class O_Column;
class O_Flds;
class O_Grid;
class O_PreControl;

// What both screens share; `Mark` and the month prefix tell them apart.
class O_Program_Def_Form : public O_Offer_Def_Form {
 public:
  void Create(QWidget* owner) override;
  static const O_Form_Handlers& Class_Handlers();
  const O_Form_Handlers& Form_Handlers() const override { return Class_Handlers(); }

  // ---- Handlers (the month ones act on the screen's C1 / P1 controls)
  void Code_Validate(O_PreControl* Sender, T_Logic& OK);
  void DetailedInitData(O_PreControl* Sender);
  void NO_OF_MONTHSInitData(O_PreControl* Sender);
  void C1_MONTH1ChangeValue(O_PreControl* Sender);
  void C1_MONTH1ChangeBuffer(O_PreControl* Sender);
  void C1_MONTH2ChangeValue(O_PreControl* Sender);
  void C1_MONTH2ChangeBuffer(O_PreControl* Sender);
  void PROGRAM_MONTHChangeValue(O_PreControl* Sender);
  void PROGRAM_MONTHChangeBuffer(O_PreControl* Sender);
  void C1_MONTH1_BPValidate(O_PreControl* Sender, T_Logic& OK);
  void C1_MONTH2_BPValidate(O_PreControl* Sender, T_Logic& OK);
  void PROGRAM_BPValidate(O_PreControl* Sender, T_Logic& OK);
  void data_GridPreValidate(O_PreControl* Sender, T_Logic& OK);
  void ITEM_ID_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void C1_MONTH1_ITEM_GRIDKey_Flds_Event(O_Flds* Flds);
  void C1_MONTH2_ITEM_GRIDKey_Flds_Event(O_Flds* Flds);
  void PROGRAM_ITEM_GRIDKey_Flds_Event(O_Flds* Flds);
  // The third month's BP into C1_REST_BP / P1_REST_BP.
  void Calc_Rest_BP();

  // The mark of the grid rows' PROGRAM_CHOICE.
  virtual std::string Mark() = 0;
  O_Grid* Month1_Grid() const { return f_month1; }
  O_Grid* Month2_Grid() const { return f_month2; }
  O_Grid* Program_Grid() const { return f_program; }

 protected:
  // "C1" or "P1": the prefix of the month controls.
  virtual const char* Prefix() const = 0;
  // The code's control and field: DS_PROGRAM_OFFER / DS_BONUS_PROG_OFFER.
  virtual const char* Code_Name() const = 0;
  // Whether the month grids carry an item BP column.
  virtual bool Month_Item_BP() const = 0;
  // The item table: the code's name + "_ITEM_TBL".
  std::string Item_Table() const;
  // PROGRAM_BP - month 1 - month 2.
  Decimal Rest_BP();
  std::string Name_Of(const char* suffix) const { return std::string(Prefix()) + suffix; }

 private:
  // The month control's first and last day into its FROM / TO controls.
  void Fill_Month_Days(const std::string& month);
  void Lay_Out_Program();
  void Grid_Keys(O_Flds* Flds, const char* suffix);
  O_Grid* Item_Grid(const char* panel, const std::string& prefix, bool item_bp, int top, int height);

  O_Grid* f_month1 = nullptr;
  O_Grid* f_month2 = nullptr;
  O_Grid* f_program = nullptr;
};

class TB_DS_Program_OFFER : public O_Program_Def_Form {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;
  // The PROGRAM_KIND value, "C1" when empty.
  std::string Program_Kind_Mark();
  std::string Mark() override { return Program_Kind_Mark(); }

  // PROGRAM_BP is entered for a C1 program (also one whose kind is empty).
  void PROGRAM_BPPreValidate(O_PreControl* Sender, T_Logic& OK);
  // The join window's entry: always allowed.
  void NEW_DISTR_DATEPreValidate(O_PreControl* Sender, T_Logic& OK);
  // A C1 program keeps PROGRAM_BP and no item BP; any other kind the
  // opposite.
  void O_DEFrmProp1Before_Save(T_Logic& OK);

 protected:
  const char* Prefix() const override { return "C1"; }
  const char* Code_Name() const override { return "DS_PROGRAM_OFFER"; }
  bool Month_Item_BP() const override { return false; }
};

class TB_DS_BONUS_PROG_OFFER : public O_Program_Def_Form {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  std::string Bonus_Program_Mark() const;
  std::string Mark() override { return Bonus_Program_Mark(); }

 protected:
  const char* Prefix() const override { return "P1"; }
  const char* Code_Name() const override { return "DS_BONUS_PROG_OFFER"; }
  bool Month_Item_BP() const override { return true; }
};

// Registers both screens' classes and definitions.
void Register_Program_Def_Screens();

}  // namespace vdo

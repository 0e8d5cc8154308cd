// The small base-data screens: banks, customer groups and sales areas, each
// a data-entry screen on its dictionary, and the searches of groups and
// areas.
//
// Every key handler runs the engine's key validation (`Valid_Id`: new or
// existing record, an existing one loaded) and shows its refusal; the keys
// validate only when their text changed.
//
// Customer groups: a group code at the last level of DS_GROUP's format is
// detailed (the box set and locked by the engine's `Set_Detailed`); only a
// detailed group takes a sales area (AR_SALESAREA) and a salesman
// (AR_SALESMAN), whose names are read again from their tables when the
// code is validated. A group that is not detailed shows them only.
//
// Sales areas: a code at the last level of AR_SALESAREA's format is marked
// detailed (the hidden DETAILED field).
#pragma once

#include "core/types.h"
#include "distribution/screens/search/search_screens.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_PreControl;

class TB_DS_BANK : public O_DEForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  void DS_BANKValidate(O_PreControl* Sender, T_Logic& OK);
};

class TB_DS_GROUP : public O_DEForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  // An empty code is refused without a message; the engine's key
  // validation; then LEVEL, DETAILED and the modes of area and salesman.
  void VALID_GRP_ID(O_PreControl* Sender, T_Logic& OK);
  // The name cleared, then the engine's foreign-key check fills it again.
  void VALID_AREA_ID(O_PreControl* Sender, T_Logic& OK);
  void VALID_SM_ID(O_PreControl* Sender, T_Logic& OK);
  // AREA_ID and SM_ID edited while DETAILED is checked, else displayed
  // only (CONTROL_IS_DISPLAYED_NON_STOP).
  void Set_Controls_Mode(O_PreControl* Sender);
};

class TS_DS_GROUP : public O_Distr_Search_Form {
 protected:
  void Build_Grid(O_Query_Search_Grid& grid) override;
};

class TB_AR_SALESAREA : public O_DEForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  // The engine's key validation; accepted, DETAILED by `Set_Detailed`.
  void VALID_AREA_ID(O_PreControl* Sender, T_Logic& OK);
};

class TS_AR_SALESAREA : public O_Distr_Search_Form {
 protected:
  void Build_Grid(O_Query_Search_Grid& grid) override;
};

}  // namespace vdo

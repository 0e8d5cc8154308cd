// The distribution parameter object `TC_SA_Params`: a master-class business
// object whose 138 single-value properties (switches, defaults, item ids,
// percentages, limits) and two grids (default invoice items and dated
// shower ratios, rows of DS_DEF_INV_ITEMS_TBL told apart by PARAM_ID) are
// filled from stored parameter rows, not from a record. Its layout is its
// definition, sa_params.json (root `C_SA_Params`): every property with its
// stored parameter id, type and dictionary; defaults are the empty value of
// the type.
//
// `Load_Parameters` loads all three levels (distribution/core/param_loader.h)
// and then forces three values: country "MOR", zone per shipping company
// "0" and tax invoices "0" (the system parameters screen stores that switch
// as "0" on every save as well). The session's parameter list keeps the stored
// ones, since publishing comes before the forcing. It also sets the
// distribution globals (sales location, tax-return switch, country, code
// prefix) and, on every call, deletes the SA_DEF_ST rows of every company,
// user and machine whose value sorts below twenty zeros.
//
// Three shared instances (all levels, user and machine levels, all users)
// belong to the default session and its present company: kept for it
// (session/kept_objects.h), made and loaded on first use, freed with the
// session, when its company changes, and by `Free_SA_Params` (the module's
// end). Screens and the bonus run make and load private ones.
#pragma once

#include <memory>
#include <string>

#include "core/field_list.h"
#include "core/types.h"
#include "modules/master_class.h"

namespace vdo {

class TC_SA_Params : public TMaster_Class {
 public:
  const char* Class_Name() const override { return "TC_SA_Params"; }
  T_Definition_Source Stored_Definition() const override;
  const O_Class_Handlers& Handlers() const override;

  // The ten steps: see the header comment. "1" when the parameter query ran.
  T_Logic Load_Parameters();
  // Machine and user rows only; nothing forced, no grid, nothing published.
  // The loader's status.
  int Load_user_Parameters();
  // All-users rows only; otherwise as `Load_user_Parameters`.
  int Load_gen_Parameters();
  // The ratio and minimum BP of the first shower row, in row order, whose
  // start date is not after the invoice date (a row without date always
  // qualifies); both 0 when none. Always 0.
  int get_shower_data(const std::string& inv_date, long double& ratio, long double& min_bp) const;
  // Whether the id (a real value) is the brand's distributor or its mobile
  // distributor, compared exactly.
  bool is_trellan_distr(const std::string& distr_id) const;

  // The key-field events of the two grids: PARAM_ID "DS_INV_ITEM" and
  // "DS_SHOWER_PARAM".
  void DS_DEF_INV_ITEM_DETAILKeyFldsEvent(O_Flds& flds);
  void DS_SHOWER_RATIO_GRIDKeyFldsEvent(O_Flds& flds);

  // Four properties read ids that no screen of the program writes: each
  // of them that holds no real value after loading takes the first real
  // value of the id the system parameters screen writes instead
  // (SA_MIN_RECRUIT_BP from DS_MIN_RECRUIT_BP, SA_INACTIVE_MONTHES from
  // DS_INACTIVE_MONTHES, SA_FORCE_DEF_SL from SA_FORCE_DEF_SC,
  // DS_CB_CASH_TYPE from DS_CB_CASHTYPE), at the same three levels.
  void Take_Screen_Ids();

  // The text of a property ("" for a name the object lacks).
  std::string Param_Text(const std::string& name) const;
  void Set_Param_Text(const std::string& name, const std::string& text);
};

// Registers the class under "TC_SA_Params" (the accessors do it too).
void Register_SA_Params_Class();
// A new object of the session, not loaded; null when the definition fails.
std::unique_ptr<TC_SA_Params> Create_SA_Params(const std::string& session_id);

// The default session's shared instances, each made and loaded once on
// first use (for the session's present company).
TC_SA_Params* Get_SA_Params();
TC_SA_Params* Get_SA_User_Params();
TC_SA_Params* Get_SA_Gen_Params();
// Frees the default session's three instances.
void Free_SA_Params();

// The mark of the default session's last save of the system parameters
// (0 before any). The parameters screen notes each save once it has
// reloaded the instances above; a screen that holds a parameter object of
// its own reloads it when the mark has moved, so what was saved takes
// effect in the same run.
int SA_Params_Saves();
void Note_SA_Params_Saved();

}  // namespace vdo

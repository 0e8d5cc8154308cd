// The stock parameter object `TC_ST_Param` (definition tc_st_param.json,
// key USER_ID): the stock module's settings read from the parameter rows
// (distribution/core/param_loader.h), sixty stored properties. Twelve are
// stored under another id (Default_Store as ST_DEF_ST, Stock_evaluation_Method
// as ST_EVALUATION, ...); the rest under their own names.
//
// `Load_ST_Parameters` is the load the screens use. Besides the values it
// shapes the session's stock dictionaries, so that every later screen of
// the session formats and defaults its stock fields alike:
//   ST_STORE     default value (and forced) from the default store;
//   ST_BAR_CODE  code length from ST_BAR_CODE_WIDTH (when above 0);
//   ST_COST      decimals from ST_COST_DECIMALS, always hidden when
//                ST_HIDE_COST is "1";
//   ST_QTY       decimals from ST_QTY_DECIMALS;
//   ST_QTY2      shown (mode 0) when ST_USE_QTY2 is "1", else hidden, and
//                then saved for the company, only when the mode changed.
// A failed read changes no dictionary; the fixed values (ST_GENERATE_JV
// "0", ST_CHECK_PACKAGE_QTY "0" without packages) apply whatever the read.
#pragma once

#include <memory>
#include <string>

#include "core/types.h"
#include "modules/master_class.h"

namespace vdo {

class TC_ST_Param : public TMaster_Class {
 public:
  TC_ST_Param();
  const char* Class_Name() const override { return "TC_ST_Param"; }
  T_Definition_Source Stored_Definition() const override;

  // The full load; "1" when the parameter rows were read.
  T_Logic Load_ST_Parameters();
  // The values, the default store and the dimension switch only; "1" when
  // the rows were read.
  T_Logic Load_Gen_Parameters();
  // A real `Default_Store` becomes ST_STORE's default value, forced when
  // `Force_Default_Store` is "1". A missing dictionary changes nothing.
  void Apply_Default_Store();

  // The text of a property ("" for a name the object lacks).
  std::string Param_Text(const std::string& name) const;
  void Set_Param_Text(const std::string& name, const std::string& text);

 private:
  void set_saved(T_Logic saved);
  void apply_dim_switch();
  void apply_dicts();
};

void Register_ST_Param_Class();
// A new object of the session (null when its definition does not load).
std::unique_ptr<TC_ST_Param> Create_ST_Param(const std::string& session_id);

}  // namespace vdo

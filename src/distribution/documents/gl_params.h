// The general-ledger parameter object `TC_GL_Params`: a master-class
// business object whose properties (definition tc_gl_params.json) are GL
// parameters stored in S_PARAM_TBL, each under its own name. The
// distribution program reads GL_ANALYSIS_FOR_INCOME (the journal voucher's
// income-analysis rule) and GL_DECIMALS (the decimals the voucher balances
// to, 2 when unset); the others are kept for the GL module, which edits
// them.
//
// One instance per process (`Get_GL_Params`), made and loaded on first use,
// freed by `Free_GL_Params`. It follows the last session it was asked for:
// asked for another session it takes that session and loads its values
// again; asked for the same session it answers as it is.
#pragma once

#include <memory>
#include <string>

#include "modules/master_class.h"

namespace vdo {

class TC_GL_Params : public TMaster_Class {
 public:
  const char* Class_Name() const override { return "TC_GL_Params"; }
  T_Definition_Source Stored_Definition() const override;

  // Each property from its parameter rows, machine over user over all
  // users (distribution/core/param_loader.h); "1" when the rows were read.
  T_Logic Load_Params();

  // The text of a property ("" for a name the object lacks).
  std::string Param_Text(const std::string& name) const;
  void Set_Param_Text(const std::string& name, const std::string& text);
  // GL_DECIMALS between 0 and 6; 2 when it is not set (0 or empty).
  int GL_Decimals() const;
};

// The process's instance for the session (see the header comment); null
// only when its definition does not load.
TC_GL_Params* Get_GL_Params(const std::string& session_id);
// Frees the instance; the next `Get_GL_Params` makes and loads a new one.
void Free_GL_Params();

}  // namespace vdo

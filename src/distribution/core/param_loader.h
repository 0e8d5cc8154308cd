// Parameter properties from parameter rows: a business object whose
// properties each name a stored parameter id (their field name) is filled
// from the rows of S_PARAM_TBL through the session's parameter reader
// (session/stored_params.h), at up to three levels: this machine (rows keyed
// by `Get_Computer_Name`), the session's user, and all users ("NO"), for the
// session's company and all companies. With several levels the reader takes
// the machine value before the user's before all users'.
//
// A property takes the first real value of its id (not empty, not only
// blanks, "0", "-", ".", "/" or "\"); a stored "0" therefore never
// overrides a property, which keeps its default or an earlier load's value.
// A property without a stored id is neither read nor changed. When the
// reader fails nothing changes.
//
// Publishing puts every property's text in the session's parameter list
// under the upper-cased property name, so that code without the object can
// read it.
#pragma once

#include "core/data_table.h"
#include "core/lines.h"
#include "core/types.h"

namespace vdo {

class O_Abs_Class;

// `Load_And_Publish_Params`; "1" when it answered 0, else "0".
T_Logic Load_Param_Values(O_Abs_Class& object);
// All three levels, then every property published whatever the read gave.
// The reader's status.
int Load_And_Publish_Params(O_Abs_Class& object);
// Machine and user levels only; publishes nothing.
int Load_User_Param_Values(O_Abs_Class& object);
// The all-users level only; publishes nothing.
int Load_Gen_Param_Values(O_Abs_Class& object);
// Reads the levels switched on (the machine name only with the machine
// level) and applies the rows when the read answered 0. The reader's
// status.
int Load_Param_Rows(O_Abs_Class& object, bool machine, bool user, bool all_users);
// Appends each non-blank stored id of the properties, once, in property
// order.
void Get_Param_Fld_Names(const O_Abs_Class& object, TStringList& ids);
// Sorts the rows on PARAM_ID and gives each property with a stored id the
// first real PARAM_VAL of that id (compared upper-cased).
void Apply_Param_Rows(O_Abs_Class& object, O_Data_Table& rows);

}  // namespace vdo

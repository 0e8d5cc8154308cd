// The columns of the general ledger's tables that the distribution program
// reads: the chart of accounts (ACC_TABLE) and the analytical numbers
// (WHEEL_NO_TBL), under their catalogue names (distribution/core/
// suite_tables.h). The general ledger itself is not part of this program.
//
// Accounts: the code GL_AC_ID (dictionary ACC: sub-accounts begin with
// their account's code), names, the logic flags SECURED, DETAILED,
// LNK2WHL_NO (analytical numbers go with the account), HAS_BUDGET, HAS_SUB
// and HELD, the default currency, cost centre and project, the account
// group AC_GRP, the result type AC_RSLT, B_S_AC_TYPE and a reference
// number. One row per code: GL_AC_ID is a unique index.
//
// Analytical numbers: the code ID_ID (dictionary ID), short and full names,
// DETAILED, HELD, ID_LEVEL and GL_AC_ID, the account the number belongs to
// (empty for a number free for any unlinked account). One row per code.
#pragma once

namespace vdo {

// Declares the two tables; a second call changes nothing.
// `Register_Distr_Schema` calls it.
void Register_GL_Schema();

}  // namespace vdo

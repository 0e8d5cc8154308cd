// The schema of the distribution tables: the columns and indexes of the
// tables the sponsor network, the bonus plan, the parameters and the
// monthly bonus run read and write, declared in the schema registry
// (data/schema.h) under the names of the distribution schema
// (distribution/core/ds_tables.h), together with the receivables invoice
// and sales-location columns those lookups read, and the stock tables
// (distribution/core/stock_schema.h) and the general-ledger account tables
// (distribution/core/gl_schema.h). Later subsystems add their own
// columns to the same tables (`Add_Table_Schema_Columns`).
//
// Conventions of these tables:
//   - ids (distributor, sponsor, types, groups) are texts of `kDistr_Id_Width`;
//   - period numbers are three-digit texts ("007"), `kPeriod_No_Width` wide;
//   - dates are date columns ("YYYY-MM-DD"), amounts and points numbers;
//   - ICODE, the materialised path of the sponsor tree (five characters a
//     level), is `kICode_Width` characters wide: `kICode_Levels` levels.
//     It is indexed so that the downline selection "ICODE Like code%" reads
//     the index on both engines, and it is not unique: the correction run
//     loads and repairs codes that older data holds twice.
//
// Keys that the data must never hold twice are unique indexes: one
// distributor row per id, one period-points row and one month row per
// distributor and period. Tables two definitions share carry no unique key.
// DS_DISTR_EXTRA_TBL is always declared, since the bonus run joins it.
#pragma once

#include "distribution/core/ds_widths.h"

namespace vdo {

// Declares the tables, their columns and their indexes; a second call
// changes nothing. Call before `Create_Or_Upgrade_Schema`.
void Register_Distr_Schema();

}  // namespace vdo

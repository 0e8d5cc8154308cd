// A distributor's extra data: the tax and bank data some installations keep
// in `DS_DISTR_EXTRA_TBL`, one row per distributor (key DISTR_ID).
//
// The feature is switched on by the table itself: without it every
// operation here does nothing and answers 0. Whether it exists is asked of
// the database once per session and company (`Distr_Extra_Table_Exists`),
// not before every operation; a table dropped later is seen by the next
// session (`Forget_Distr_Extra_Table` lets a caller ask again).
//
// Rows: a new row starts with DISTR_EXTRA_STATUS "REG" and an empty
// TAX_STATUS unless the saved fields carry them; `Set_Distr_Extra_Active`
// marks a distributor "ACTIVE" (after a sales invoice is saved), making the
// row when there is none. The status never goes back by itself.
//
// The distributor id is always bound, never pasted into a condition. Each
// operation returns 0 or the statement layer's error number, which the
// caller shows and which rolls its transaction back.
#pragma once

#include <string>

namespace vdo {

class O_Flds;

inline constexpr const char* kDistr_Extra_Table = "DS_DISTR_EXTRA_TBL";
inline constexpr const char* kDistr_Extra_New = "REG";
inline constexpr const char* kDistr_Extra_Active = "ACTIVE";

// Whether the session's company has the extra-data table (asked once per
// session and company, then kept).
bool Distr_Extra_Table_Exists(const std::string& session_id);
// Drops what was kept for the session, so that the next call asks again.
void Forget_Distr_Extra_Table(const std::string& session_id);

// Reads the distributor's row into `fields` (its fields added or
// overwritten). 0 when the row was read; kErr_No_Data without a row; 0
// without reading when the table does not exist; else the read's status.
int Get_Distr_Extra_Flds(const std::string& session_id, const std::string& distr_id, O_Flds* fields);

// Inserts the distributor's row when it has none (the given fields,
// DISTR_ID, DISTR_EXTRA_STATUS "REG" and TAX_STATUS "" where the fields do
// not carry them), else updates the row with the given fields (none given:
// nothing). 0, or the failing statement's status.
int Save_Distr_Extra_Flds(const std::string& session_id, const std::string& distr_id, const O_Flds* fields);

// `Save_Distr_Extra_Flds` with DISTR_EXTRA_STATUS "ACTIVE".
int Set_Distr_Extra_Active(const std::string& session_id, const std::string& distr_id);

// Deletes the distributor's row (none: 0). 0, or the delete's status.
int Delete_Distr_Extra(const std::string& session_id, const std::string& distr_id);

}  // namespace vdo

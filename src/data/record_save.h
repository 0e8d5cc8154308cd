// Saving a record: update the row the key fields find, or insert it when
// there is none. The save first reads the row (data/record_reads.h), then
// runs the statement builders (data/statements.h) under their rules: values
// are bound, the session's error number stops the write, and an update that
// finds its row gone fails instead of half succeeding.
#pragma once

#include <string>

#include "core/field_list.h"

namespace vdo {

class O_Table_Info;

// Looks the row up by the key fields: found, `Update_Table_By_Key_Flds`
// with the data fields (kErr_No_Data when the row is gone by the time
// it is updated); not found (kErr_No_Data), `Add_Table_Rec` of a
// new list holding copies of the key fields and then of the data fields not
// yet named. Any other outcome of the lookup (a missing table, a refused
// select) is returned and nothing is written.
int Save_Table_Rec(const std::string& session_id, const std::string& module_id, const std::string& table,
                   const O_Flds* keys, O_Flds& data);
// The same for a catalogue entry (kErr_No_Table for a null entry). Two
// names.
int Save_Table_Info_Rec(const std::string& session_id, const std::string& module_id,
                        const O_Table_Info* entry, const O_Flds* keys, O_Flds& data);
int Store_Table_Info_Rec(const std::string& session_id, const std::string& module_id,
                         const O_Table_Info* entry, const O_Flds* keys, O_Flds& data);
// Lookup by key fields (may be none) and condition; found:
// `Update_Table_Flds_Std` of every matching row (LAST_DATE, LAST_USER, SENT
// added); not found: `Add_Table_Rec` of keys and data (audit columns and a
// new S_SERIAL unless the fields carry one). With neither keys nor
// condition the update is refused (kErr_Empty_Key) as the builders refuse it.
int Save_Table_Rec_Where(const std::string& session_id, const std::string& module_id, const std::string& table,
                         const O_Flds* keys, O_Flds& data, const std::string& condition);
// Lookup by key fields and condition; found: `Update_Table_Flds_Std` (key
// fields, condition, data fields, no limit); not found:
// `Insert_Table_Rec_Serial` of keys and data, without audit columns. The
// second argument is not used.
int Save_Table_Rec_No_Std(const std::string& session_id, const std::string& unused,
                          const std::string& table, const O_Flds* keys, O_Flds& data,
                          const std::string& condition);

}  // namespace vdo

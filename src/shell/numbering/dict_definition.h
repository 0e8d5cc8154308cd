// Saving a dictionary's code format or numbering from the definition screens
// without touching the definition the running program uses until the save
// has committed.
//
// A screen fills a copy (`Copy_Dict_For_Save`) and writes the copy; only
// after the session transaction committed does the session's entry take the
// saved definition over (`Take_Saved_Definition`). A refused write or commit
// leaves the session's entry as it was, so new codes are still formatted and
// numbered by the definition the database holds.
#pragma once

#include <memory>
#include <string>

namespace vdo {

class O_Dict;

// A new entry holding everything the entry's dictionary row is written from
// (names, captions, key columns, master table, screens, format, numbering,
// general properties, segments), bound to the same session and company.
std::shared_ptr<O_Dict> Copy_Dict_For_Save(const O_Dict& live);

// What the definition screens write, from the saved copy into the session's
// entry: caption, caption forcing, the format (length, padding, separator,
// mask, decimals, levels), system prefix, numbering type and start number,
// format type, data-security type, prefix dictionary (looked up again) and
// user prefix with its width. The entry's segments are read again from the
// committed rows when it is segmented, else emptied.
void Take_Saved_Definition(O_Dict& live, const O_Dict& saved);

// The module the entry's row is written under: its master table's module,
// else its own.
std::string Dict_Save_Module(const O_Dict& entry);

// Deletes the entry's segment rows of S_EXTRA_DATA_CONFIG_TBL (the company,
// the id, OBJ_SEGMENT "1"), values bound; additional-data rows (OBJ_SEGMENT
// "0") stay. 0 or the delete's status.
int Delete_Dict_Segment_Rows(const std::string& session_id, const std::string& comp_id, const std::string& dict_id);

}  // namespace vdo

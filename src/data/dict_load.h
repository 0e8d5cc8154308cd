// Dictionary loading and saving: how an entry is obtained by id, and how it
// travels to and from the dictionary tables.
//
// An entry is declared by a module (the module list), stored per company in
// S_DICT_TBL (key COMP_ID + DICT_ID), stored for the whole system in
// S_SYS_DICT_TBL (COMP_ID "NO"), and completed by its segment rows in
// S_EXTRA_DATA_CONFIG_TBL. A session keeps the company copies it has loaded
// (its `o_comp_dict_lists`, reached through the session services); every
// part of the system obtains an entry with `Get_Dict_By_Id`, which finds the
// company copy or makes and fills one.
//
// The order in which an entry is completed is fixed: the module declaration
// (`O_Dict::Assign`), then the dictionary-table row (which leaves the key
// names, name columns, screens and master table of a module entry alone),
// then the segment rows, then the catalogue entry, then the main entry it
// follows (`Assign_From_main_Dict`), then, on first use through
// `Get_Dict_By_Id`, the prefix entry.
//
// Rows are read and written through the record reads and statement builders
// (data/record_reads.h, data/statements.h): every value is bound. An id
// found nowhere yields null from every lookup and is recorded once per
// session. A row read or write error is returned as its status and the
// entry keeps what it had.
#pragma once

#include <memory>
#include <string>

#include "core/code_format.h"
#include "core/enums.h"
#include "core/field_list.h"
#include "core/lines.h"
#include "core/types.h"
#include "data/dict.h"

namespace vdo {

class O_Table_Info;

// ---------------------------------------------------------------------------
// Texts of the row

// "B" dtBasic, "V" dtVoucher, "" otherwise.
std::string Dict_Status2Text(T_Dict_Status status);
// Exactly "B" dtBasic, "V" dtVoucher, anything else dtNoStatus.
T_Dict_Status Text2Dict_Status(const std::string& text);

// The general properties as name=value lines (the S_PARAM memo): PREFIX,
// FORCE_TEXT, DISTR, COLUMN, ALTER and TRANS "1" only for the flags that
// are "1"; MOBILE and EMAIL when not empty; DATA_SEC_TYPE when above 0;
// APPROVE_TYPE always; USER always (the width with a user prefix, else 0).
TStringList Gen_Prop2params(const O_Dict& entry);
// Reads those lines back: the six flags ("0" when absent; TRANS also sets
// max_close_Level when present), the mobile and e-mail columns, the
// approval type; DATA_SEC_TYPE and USER only when present (a width above 0
// makes user_prefix dupUser). False, and nothing read, without lines.
bool params2Gen_Prop(O_Dict& entry, const TStringList& lines);
// The ";"-joined form: the flags that are "1", USER (always) and
// DATA_SEC_TYPE (above 0), e.g. "PREFIX=1;USER=0".
std::string Gen_Prop2param_text(const O_Dict& entry);
std::string Gen_Prop2Text(const O_Dict& entry);
// Reads the ";"-joined form when the text holds "=" (the six flags, USER
// and DATA_SEC_TYPE; user_prefix dupUser when the width is above 0, else
// dupNone); false, nothing read, otherwise.
bool params_text2Gen_Prop(O_Dict& entry, const std::string& text);
// `params_text2Gen_Prop`, else the positional form: characters 1 to 6 the
// six flags (any character but "0" sets one; a missing one leaves it),
// character 7 "1" makes user_prefix dupUser, character 8 is the width.
void Text2Gen_Prop(O_Dict& entry, const std::string& text);

// ---------------------------------------------------------------------------
// Rows of the dictionary tables

// Appends the columns of a dictionary row (DICT_ID, MODULE_ID, COMP_ID, the
// names and captions, control type, master table, main dictionary,
// numbering, format, key names, data type, control mode, init value,
// screens, visibility, widths, status, general properties, and DICT_LEVELn
// / LEVELn for n = 1 to 9) to the list.
void copy_dict2common_Flds(const O_Dict& entry, const std::string& module_id, const std::string& comp_id,
                           O_Flds& flds);
// A new list with the S_DICT_TBL layout.
std::unique_ptr<O_Flds> copy_dict2disk_Flds(const O_Dict& entry, const std::string& module_id,
                                            const std::string& comp_id);
// A new list with the S_SYS_DICT_TBL layout (company "NO", and the name
// columns and IS_DISTRIBUTE).
std::unique_ptr<O_Flds> copy_dict2sys_disk_Flds(const O_Dict& entry, const std::string& module_id);
// Fills the entry from a row of either table; key names, name columns,
// screens and master table only when the entry was not filled from a module
// entry. Sets the loaded-from-table flag and ends with Set_Dict_Captions.
void copy_disk_flds2dict(O_Dict& entry, const O_Flds& row);

// The exchange form for other clients: the row's columns plus the name,
// detailed, level, date, e-mail and mobile columns, CLASS_ID,
// MASTER_TABLE_INFO_NAME and IS_DISTRIBUTE.
std::unique_ptr<O_Flds> copy_dict2Flds(const O_Dict& entry);
// Reads the common columns of the exchange form: DICT_ID trimmed and
// upper-cased, STATUS by its first letter in either case (an empty column
// dtNoStatus, any other letter dtBasic), Search_id, Form_id and
// Master_Table_Id only where the entry has none.
void copy_flds2dict(O_Dict& entry, const O_Flds& flds);
// `copy_flds2dict`, then the name columns, the detailed, level, date,
// e-mail and mobile columns, IS_DISTRIBUTE into is_distr, and the language
// lists filled from the texts where empty.
void copy_flds2client_dict(O_Dict& entry, const O_Flds& flds);

// ---------------------------------------------------------------------------
// A session's loaded entries (the session keeps the lists; an unknown
// session has none, and every lookup gives null)

// The entry already loaded for the company in the session, found by its id
// or by the id's identifier form ("ITEM-X" finds "ITEM_X"); null otherwise.
O_Dict* Find_Comp_Dict(const std::string& session_id, const std::string& Comp_Id, const std::string& Dict_Id);
// The company's loaded entry (first filled from the module entry and re-read
// from S_DICT_TBL when it was not filled from a module entry before and one
// exists now); otherwise a new entry (id, company, session) added to the
// company's list and filled: from the module entry and, when the id is a
// dictionary-table id, from its S_DICT_TBL row; an id without module entry
// from S_SYS_DICT_TBL (by id, else by raw id) and then from S_DICT_TBL
// (user-defined "DICT_" ids from S_DICT_TBL only). An entry nothing filled
// is taken out again: null. An id whose identifier form is loaded gives that
// entry as it stands. The new entry is listed before it is filled, so a
// lookup of its id during the filling finds it; a kept entry whose
// Master_Dict_Id names another entry then takes that entry's extra field
// names (`Assign_extra_data_from`, the master looked up for the same
// company).
O_Dict* Get_Comp_Dict(const std::string& session_id, const std::string& Comp_Id, const std::string& Dict_Id);
// Adds the entry to the company's list of the session and returns the entry
// the list holds under its id; null for an unknown session.
O_Dict* Add_Comp_Dict(const std::string& session_id, const std::string& Comp_Id, std::shared_ptr<O_Dict> entry);
// The same with the session's company.
O_Dict* Add_Session_Dict(const std::string& session_id, std::shared_ptr<O_Dict> entry);
O_Dict* Get_Session_Dict(const std::string& session_id, const std::string& Dict_Id);

// ---------------------------------------------------------------------------
// Lookup

// The entry of the session's company (`Get_Comp_Dict_With_Table`); on first
// use its prefix entry is looked up the same way. A prefix chain leading
// back to an entry is not followed. Null when the id is found nowhere. The
// entry stays owned by the session's company list.
O_Dict* Get_Dict_By_Id(const std::string& session_id, const std::string& Dict_Id);
// Null for a blank id; else `Get_Comp_Dict`, with the catalogue entry of
// its master table resolved when it has none; an id found nowhere is
// recorded (`Record_Unknown_Dict`).
O_Dict* Get_Comp_Dict_With_Table(const std::string& session_id, const std::string& Comp_Id,
                                 const std::string& Dict_Id);
// The same over the loaded entries only, without recording.
O_Dict* Find_Comp_Dict_With_Table(const std::string& session_id, const std::string& Comp_Id,
                                  const std::string& Dict_Id);
// Records session id + ";" + upper-cased id once in Unknown_Dict_Ids; the
// first time, and unless silent mode is on, a diagnostic names the id.
void Record_Unknown_Dict(const std::string& session_id, const std::string& Dict_Id);
bool Is_Unknown_Dict_Recorded(const std::string& session_id, const std::string& Dict_Id);

// Appends the DICT_ID values of the S_DICT_TBL rows of the session's
// company to the list. 0 (also without rows), or the read's status.
int Load_Disk_Dict_Ids(const std::string& session_id, TStringList& list);
// True when the id (ignoring case) is a DICT_ID of S_DICT_TBL for the
// session's company. The global list Disk_Dict_Ids is filled on first need,
// and filled again when a session of another company needs it.
bool Is_Disk_Dict_Id(const std::string& session_id, const std::string& Dict_Id);
// Empties Disk_Dict_Ids; the next need fills it again.
void Forget_Disk_Dict_Ids();

// ---------------------------------------------------------------------------
// Reading rows

// The first S_DICT_TBL row of the company ("NO" or empty: the session's
// company) whose DICT_ID is the entry's id or its raw id, through
// `Disk_Flds2Dict`. 0 when found, else the read's status.
int Load_Dict_From_Disk(const std::string& session_id, const std::string& Comp_Id, O_Dict& entry);
// `copy_disk_flds2dict`, the segments, the catalogue entry (when none is
// held and a master table is named) and the main entry (Master_Dict_Id
// other than the id), looked up in the entry's session.
void Disk_Flds2Dict(O_Dict& entry, const O_Flds& row);
// Every S_DICT_TBL row of the module and company goes to
// `Load_Comp_Dict_Row`. 0, or the read's status.
int Load_Module_Comp_Dicts(const std::string& session_id, const std::string& module_id,
                           const std::string& Comp_Id);
// The company's loaded entry of the row's DICT_ID, or a new one added to
// the company's list and filled from the module entry of that id (or of the
// row's MAIN_DICT); then `Disk_Flds2Dict`, and the company set again.
// Nothing for an unknown session.
void Load_Comp_Dict_Row(const std::string& session_id, const std::string& Comp_Id, const O_Flds& row);
// For a segmented entry whose segments are not loaded: empties its
// segments and, when the id has extra-data definitions (`Has_Extra_Data`),
// reads its segment rows (company, id, OBJ_SEGMENT "1", by COUNTER) and adds
// each through `Add_Dict_Segment_Row`. 0, or the read's status.
int Load_Dict_Segments(O_Dict& entry);
// A segment filled from the row (`Flds2Segment`) whose related entry is
// found: the related entry's own segments loaded first when it is segmented,
// its format copied into the segment, the column "DA_" + its id; the
// segment is added to the entry's format. A segment whose related
// dictionary is not found is dropped.
void Add_Dict_Segment_Row(O_Dict& entry, const O_Flds& row);
// RELATED_DICT into the segment id and related dictionary, SHOW_TYPE,
// AUTO_SERIAL, OBJ_ADD (additional) and OBJ_SEGMENT.
void Flds2Segment(const O_Flds& row, O_Segment& segment);

// ---------------------------------------------------------------------------
// Writing rows

// Saves the entry's S_DICT_TBL row (module, the company of the entry's
// session) under COMP_ID + DICT_ID, updated or inserted; on success its
// segments (`Save_Dict_Segments`). 0 or the first failure's status.
int Save_Dict2Disk(const std::string& session_id, const std::string& module_id, O_Dict& entry);
// One S_EXTRA_DATA_CONFIG_TBL row per segment under MODULE_ID (the entry's
// module), COMP_ID, DICT_ID and RELATED_DICT, marked OBJ_SEGMENT "1" with
// its order in COUNTER, so that the entry reads its segments back. The
// status of the last segment (0 without segments).
int Save_Dict_Segments(const std::string& module_id, O_Dict& entry);
// Saves the S_SYS_DICT_TBL row (company "NO", audit columns) under DICT_ID.
int Save_Sys_Dict2Disk(const std::string& session_id, const std::string& module_id, const O_Dict& entry);
// Every module entry of the module; 0, or the first refusal's status (the
// entries after it are not written).
int Save_Module_Sys_Dicts(const std::string& session_id, const std::string& module_id);
// Gives the entry the module and the session; the session's entry of that
// id takes its definition (`Assign`), or the entry itself is added to the
// session company's list. 0.
int Register_Session_Dict(const std::string& session_id, const std::string& module_id,
                          std::shared_ptr<O_Dict> entry);
// The entry of the record's DICT_ID (a new visible one of the module,
// registered, when none exists) takes the definition columns of the record
// and is saved (`Save_Dict2Disk`, whose status is returned).
int Save_Dict_Def_Flds(const std::string& session_id, const std::string& module_id, const O_Flds& record);

// ---------------------------------------------------------------------------
// Screens declared for entries before the entries exist

struct T_Dict_Module_Form_Rec {
  std::string Dict_Id;
  std::string Module_Id;
  std::string Form_Id;
};
// Splits "dictionary,module,screen"; false unless there are three parts.
bool Text2Dict_Module_Form_Rec(const std::string& text, T_Dict_Module_Form_Rec& rec);

struct T_Pending_Module_Forms {
  TStringList Forms;         // editing screens
  TStringList Search_Forms;  // search screens
};
T_Pending_Module_Forms& Pending_Module_Forms();
// Applies the screen lines (last to first) with Add_Module_Form and the
// search-screen lines (first to last) with Add_Module_Search_Form to the
// entries found by `Get_Dict_By_Id`.
void Apply_Module_Forms(const std::string& session_id);

// ---------------------------------------------------------------------------
// Key fields of catalogue tables

// Adds to the list the fields of the table's master-keys event that it
// lacks; when the event gives none, those of its dictionary's Key_Flds.
// "1" when key fields were found.
T_Logic Add_Table_Key_Flds(const std::string& session_id, const O_Table_Info* info, O_Flds& flds);
// The same, the dictionary's key fields added also after the event's.
T_Logic Add_All_Table_Key_Flds(const std::string& session_id, const O_Table_Info* info, O_Flds& flds);

}  // namespace vdo

// Saved field values: small tables kept in the system table S_VALUES_TBL,
// one row per field of each record, under an owner id (DICT_ID) and a record
// key (DICT_VAL), for the session's company (COMP_NO). FLD_NAME and FLD_VAL
// hold the field, MODULE_ID its data-type letter.
//
// Record keys: the texts of the key fields joined with ";" (`Values_Key_Text`).
// A stored table of n rows under the key fields K is n records whose key is
// K's text, ";" and the record counter 1 ... n; reading the table back
// finds exactly those records ("K;" and a counter), in counter order (1, 2,
// ..., 10, 11), each with its own fields only, so a key that begins
// another ("K" and "K2") or a record whose key begins another's (1 and 10)
// never mixes in. Deleting a table deletes exactly its records. The rows
// keep the stored form the other programs of the suite read; each row of a
// record carries an S_SERIAL of the record's id and the field's position, so
// the fields read back in the order they were written.
//
// Every value reaches the database bound. Statuses: 0, or the database
// layer's; a missing S_VALUES_TBL makes writing a silent no-op and reading
// -1235. Nothing here opens a transaction.
#pragma once

#include <string>

#include "core/data_table.h"
#include "core/field_list.h"
#include "core/status.h"
#include "core/types.h"

namespace vdo {

// The record key of the fields: their texts joined with ";"; a new unique id
// of the session when the list is null or its text is empty.
std::string Values_Key_Text(const std::string& session_id, const O_Flds* key_flds);

// Deletes the owner's records under the key, then stores each row of the
// table as a record with the number field COUNTER (row number from 1) added
// to the key fields (the caller's list keeps that field). Returns the last
// row's status (a failing row does not stop the later ones); 0 for an
// empty table, whose stored records are deleted all the same.
int Save_Values_Table(const std::string& session_id, const std::string& owner_id, O_Flds& key_flds,
                      const O_Data_Table& table, T_Logic no_std_flds);
// Stores one record: with `no_std_flds` "0" the standard insert fields of
// the module (the main module when empty) and a new S_SERIAL are first
// appended to the value fields and stored as rows like the others. One row
// per field, stopping at the first failure. 0 and nothing stored for an
// empty owner id.
int Save_Value_Rec(const std::string& session_id, const std::string& module_id, const std::string& owner_id,
                   const O_Flds* key_flds, O_Flds& value_flds, T_Logic no_std_flds);
// Inserts the row of one field without audit columns; 0 and nothing written
// when S_VALUES_TBL does not exist.
int Insert_Value_Row(const std::string& session_id, const std::string& owner_id, const std::string& key_text,
                     const O_Fld& field);
// Deletes the owner's records of a stored table under the key text (keys
// "key text;" followed by anything); 0 and nothing for an empty owner or
// key, or a missing table.
int Delete_Values_Like(const std::string& session_id, const std::string& owner_id, const std::string& key_text);

// The LIKE pattern of the records of a stored table under the key text:
// the key text and ";" with "!", "%" and "_" escaped by "!", then "%"; the
// condition using it ends ' ESCAPE "!"'.
std::string Values_Like_Pattern(const std::string& key_text);
// Loads into the table the owner's rows of the session's company (with a
// key text, only the records of that stored table), ordered by DICT_VAL and
// then as written. -1235 without reading for an empty owner or a missing
// S_VALUES_TBL; else the load's status.
int Select_Values(const std::string& session_id, const std::string& owner_id, const std::string& key_text,
                  O_Data_Table& table);
// Reads the owner's stored table under the key fields (every record of the
// owner when the list is null or empty) and appends one row per record to
// the target, in counter order; a target without rows first takes its
// columns from the first record's fields. The read's status (-1235 when
// S_VALUES_TBL does not exist or the owner is empty).
int Load_Values_Table(const std::string& session_id, const std::string& owner_id, const O_Flds* key_flds,
                      O_Data_Table& target);

}  // namespace vdo

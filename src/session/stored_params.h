// Stored parameters: the rows of the system table S_PARAM_TBL, written,
// deleted and read back with a fixed precedence, and the loading of the
// system parameters from them at log-in.
//
// A parameter id may have several rows, keyed by COMP_NO (a company id, or
// "NO" for all companies), USER_NO (a user id, a computer name, or "NO" for
// all users) and PARAM_ID (upper case). PARAM_VAL holds the value, or the
// marker "S_PARAM" when the value is in the memo column S_PARAM; MODULE_ID
// names the module that wrote the row.
//
// Reading merges up to three sources per id, in this precedence: the
// computer's rows (order 0), the user's rows (order 1), the all-users rows
// (order 2). The value taken is the first real value (not blank, not only
// "0", "-", ".", "/", "\": `Not_Null_Value`) among computer, user and all
// users; when none is real, the all-users value when it is not blank, else
// the last non-blank of computer and user. For one source an all-companies
// row wins over the company's own row.
//
// Rules every routine here keeps:
//   - every id, company, user, computer name and value reaches the database
//     as a bound parameter; ids are compared upper-cased;
//   - a parameter id holding a control character (a byte below 32, or 127)
//     is refused by the writers with kErr_Invalid_Data, and nothing is
//     written;
//   - a value is never written to a log: some parameters hold secrets (the
//     mail password, the messaging-gateway token), which are stored as
//     plain text because the other programs of the suite read them so;
//   - a value that PARAM_VAL cannot hold (longer than kParam_Val_Size bytes,
//     or the marker text itself) is stored in S_PARAM with the marker, as a
//     `dkparam` value is, so that it reads back unchanged on every engine;
//   - statuses are 0 for success, else the database layer's (data/query.h,
//     data/statements.h); nothing is thrown.
//
// Rows go through the session's connections, inside whatever transaction
// the caller opened. User-interface thread only; nothing is kept between
// calls but the global parameter list (session/param_data.h), from which
// every write and list delete removes the ids it touches.
#pragma once

#include <string>

#include "core/data_table.h"
#include "core/lines.h"
#include "core/status.h"
#include "core/types.h"
#include "session/param_data.h"
#include "session/sys_params.h"

namespace vdo {

// Characters PARAM_VAL holds.
inline constexpr int kParam_Val_Size = 255;
// The marker in PARAM_VAL of a value held in S_PARAM.
inline constexpr const char* kParam_Memo_Marker = "S_PARAM";

// Declares the columns of S_PARAM_TBL in the schema registry. The session
// start-up calls it before the schema is made.
void Register_Params_Schema();

// ---------------------------------------------------------------------------
// Writing and deleting

// Writes one row (`dkdata`) through `Save_Param_Kind`. Two names.
int Save_Param(const std::string& session_id, const std::string& module_id, const std::string& comp_no,
               const std::string& user_no, const std::string& param_id, const std::string& value);
int Store_Param(const std::string& session_id, const std::string& module_id, const std::string& comp_no,
                const std::string& user_no, const std::string& param_id, const std::string& value);
// A list of the session holding the one entry (`Add_Param`) of that kind,
// written by `Save_Param_List`.
int Save_Param_Kind(const std::string& session_id, const std::string& module_id, const std::string& comp_no,
                    const std::string& user_no, const std::string& param_id, const std::string& value,
                    t_data_kind kind);
// Drops the list's ids from the global list, then writes every entry with
// an id, in list order: the row of its company, user and id is updated, or
// inserted with the audit columns. Returns kErr_Invalid_Data (nothing
// written) when an id holds a control character; otherwise the status of
// the first entry that failed, the later entries still written; 0.
int Save_Param_List(const std::string& module_id, O_Param_Data_List& list);

// Deletes every row of the id; when the condition (neutral SQL of the
// caller, without WHERE) is not blank, only the rows that also meet it.
int Delete_Param(const std::string& session_id, const std::string& param_id, const std::string& condition);
// Deletes the rows of the id of one company that belong to a user or a
// station (user key other than "NO"); kErr_Empty_Key and nothing deleted
// for a blank company or id.
int Delete_Param_Own_Rows(const std::string& session_id, const std::string& comp_no, const std::string& param_id);
// Deletes the rows of the list's ids (its names) that meet the condition;
// the ids are first dropped from the global list. 0 when the list names no
// id. A blank condition deletes every row of those ids.
int Delete_Param_List_Where(const std::string& condition, O_Param_Data_List& list);
// Deletes the rows of the list's ids for one company and one user. A blank
// company stands for the list's company, "NO" and blank companies; a blank
// user for the list's user, "NO", blank users and this computer's name.
int Delete_Param_List(const std::string& comp_no, const std::string& user_no, O_Param_Data_List& list);

// ---------------------------------------------------------------------------
// Reading

// Reads the ids for the session's company and all companies into `result`,
// from up to three blocks: the computer's rows (when wanted and the name is
// not "NO"), the user's rows (when wanted), the all-users rows (when
// wanted and the user is not "NO"). Values held in S_PARAM are expanded.
// With one block `result` is a copy of the rows read (USER_ORDER, PARAM,
// COMP and every column of the table, in the database's order); with more
// it holds one merged row per id: PARAM_ID, MACHINE_VAL, USER_VAL,
// NO_USER_VAL, PARAM_VAL (the value taken) and PARAM_TYPE ("MACHINE",
// "USER" or "NO"), an id without any non-blank value left out. The extra
// condition (neutral SQL of the caller, alias A) narrows every block. With
// no block wanted, `result` is emptied and nothing is read.
// Returns -1 for an empty list of ids and the read's failure, leaving
// `result` as it was in both cases; 0.
int Query_Params(const std::string& session_id, const std::string& computer_name, const std::string& user_no,
                 const TStringList& ids, O_Data_Table& result, bool want_computer, bool want_user,
                 bool want_all_users, const std::string& extra_condition);
// The steps of `Query_Params` after the read. In every row whose PARAM_VAL
// is the marker, PARAM_VAL takes the row's S_PARAM.
void Expand_Memo_Params(O_Data_Table& rows);
// Clears `result` and fills it with the merged rows of the rows read (their
// PARAM_ID, USER_ORDER and PARAM_VAL, sorted by id, source and company) as
// `Query_Params` describes; an order whose source is not wanted is
// ignored.
void Merge_Param_Rows(const O_Data_Table& rows, O_Data_Table& result, bool want_computer, bool want_user,
                      bool want_all_users);
// `Query_Params` without an extra condition.
int Read_Params_Table(const std::string& session_id, const std::string& computer_name, const std::string& user_no,
                      const TStringList& ids, O_Data_Table& result, bool want_computer, bool want_user,
                      bool want_all_users);
// Reads the ids and makes one entry per result row (its PARAM_ID and
// PARAM_VAL, found "1", the id added to the names). The list and its names
// are cleared first, so a failed read leaves them empty; an empty list of
// ids returns -1 and leaves the list as it was.
int Load_Params_List(const std::string& session_id, const std::string& computer_name, const std::string& user_no,
                     const TStringList& ids, O_Param_Data_List& list, bool want_computer, bool want_user,
                     bool want_all_users);
// Reloads the list's ids (entries and names) for `who` (a user id, a
// computer name, or "NO"): `who` as computer and user, the computer wanted,
// the user wanted when `who` is a real value, all users when it is not. The
// second argument takes no part.
int Load_User_Params(const std::string& session_id, const std::string& reserved, const std::string& who,
                     O_Param_Data_List& list);

// The value of one id for a user: `user_no` as computer and user; a real
// user reads its own rows only, a blank one the blank-user rows before the
// all-users rows. "" when there is none. Two names.
std::string Get_Param_Text(const std::string& session_id, const std::string& user_no, const std::string& param_id);
std::string Read_Param_Text(const std::string& session_id, const std::string& user_no, const std::string& param_id);
// The text as an integer, as T_Logic.
int Get_User_Param_Int(const std::string& session_id, const std::string& user_no, const std::string& param_id);
T_Logic Get_Param_Logic(const std::string& session_id, const std::string& user_no, const std::string& param_id);
// The same with a blank user.
std::string Get_Param_Text_Without_User(const std::string& session_id, const std::string& param_id);
int Get_Param_Int(const std::string& session_id, const std::string& param_id);
bool Get_Param_Bool(const std::string& session_id, const std::string& param_id);

// The value with a blank user, also set under the id in the session's
// parameter list (`Set_Session_Data_Text` / `Set_Session_Data_Logic`).
std::string Get_Session_Param_Text(const std::string& session_id, const std::string& param_id);
T_Logic Get_Session_Param_Logic(const std::string& session_id, const std::string& param_id);

// Loads system parameters (the global ones at log-in, a session record's
// own in multi-session mode): every key name of `params`, in its order,
// read for this computer (`Get_Computer_Name`), the session's user and all
// users; each key found takes the value read, the others keep theirs (a
// key the object lacks is never added). Returns the read's status (-1 when
// `params` has no key).
int Load_Main_Params(const std::string& session_id, o_main_sys_params& params);

}  // namespace vdo

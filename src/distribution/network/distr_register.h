// What the distributor screen asks of the stored tree while it saves a
// distributor: its place under the sponsor (order, code, level), its id,
// and whether it may be deleted. Every routine runs inside the caller's
// transaction and binds its values.
//
// Two stations registering under one sponsor are serialised by the
// sponsor's row: `Lock_Sponsor_Row` writes it without changing it, so the
// second station waits there until the first one's transaction ends, and
// only then reads the sons' orders. On an engine whose write lock covers
// the whole file that write takes that lock before anything is read.
// Ids are not serialised by the sponsor (two sponsors, one branch prefix):
// `Take_New_Distr_Id` checks the id against the stored rows (uncommitted
// rows of other stations included) and draws the next one once more.
#pragma once

#include <string>

namespace vdo {

// A distributor who sponsors anyone cannot be deleted.
inline constexpr int kErr_Distr_Has_Sons = 20087;
// The id is held by another distributor (saved by another station since).
inline constexpr int kErr_Distr_Id_Taken = 20088;

// Whether the id names no distributor: a null value (empty, blanks, "0",
// "-", ".", "/", "\") or only zeros, which is how the zero-padded
// distributor dictionary shows an empty code.
bool Is_No_Distr_Id(const std::string& distr_id);

struct T_New_Distr_Place {
  int order = 0;       // among the sponsor's sons at the service centre
  int level = 1;       // the sponsor's level + 1; 1 without a sponsor row
  std::string icode;   // the sponsor's stored code + the distributor's block
  bool sponsor_found = false;  // a sponsor was named and its row read
};

// A write on the sponsor's row that changes nothing; an empty sponsor
// writes no row (the statement still takes a file-wide write lock where
// the engine has one). 0 or the statement's status.
int Lock_Sponsor_Row(const std::string& session_id, const std::string& sponsor_id);

// The place of a new son: the given order when above 0, else the lowest
// free one (`First_Free_Distr_Order`); the code as `New_Son_ICode` makes
// it; the level; whether the sponsor's row exists (read once for level and
// code). Call it after `Lock_Sponsor_Row`. 0, or `New_Son_ICode`'s
// refusal (kErr_ICode_Order_Too_Large, kErr_ICode_Too_Long).
int Place_New_Distr(const std::string& session_id, const std::string& sponsor_id, const std::string& service_center,
                    int given_order, T_New_Distr_Place& place);

// Whether DS_DISTR_TBL holds the id.
bool Distr_Id_Exists(const std::string& session_id, const std::string& distr_id);

// The id of a new distributor. A typed id (not `Is_No_Distr_Id`) is kept
// when no row holds it,
// else kErr_Distr_Id_Taken. Any other takes `Next_Distr_Id` of the
// prefix; when a row holds that id already, the next id is drawn once
// more; still held, or no id can be drawn (empty prefix, the prefix's
// range full): kErr_Distr_Id_Taken with `id` as typed.
int Take_New_Distr_Id(const std::string& session_id, const std::string& prefix, std::string& id);

// 0 when no distributor has this one as sponsor, else kErr_Distr_Has_Sons.
// Read inside the delete's transaction, so a son saved by another station
// after the screen loaded the record is seen.
int Check_Distr_Deletable(const std::string& session_id, const std::string& distr_id);

}  // namespace vdo

// Password dates and password history, kept as stored parameters
// (session/stored_params.h).
//
// A user's password date is the parameter "S_PASSWORD_DATE" of company "NO"
// and that user: the Gregorian date ("YYYY-MM-DD") from which the password's
// period counts. The system parameter "S_PASSWORD_DAYS" gives the days a
// password stays valid (0 or less: no expiry).
//
// A user's earlier passwords are the parameters "S_OLD_PASSWORD1" to
// "S_OLD_PASSWORDn" of the session's company and that user, oldest first,
// each in the suite's coded form (`Code_Password`). Deleting a user's
// history touches only rows whose USER_NO is that user.
//
// Today comes from the clock of core/globals.h. Statuses as in
// stored_params.h; nothing is thrown, nothing is logged.
#pragma once

#include <string>

#include "core/lines.h"
#include "core/status.h"
#include "core/types.h"

namespace vdo {

// The user's password date; "" when none is stored.
std::string Get_Password_Date(const std::string& session_id, const std::string& user);
// Stores the date as the user's password date (module "NO", company "NO").
int Save_Password_Date(const std::string& session_id, const std::string& user, const std::string& date);
// Restarts the password period when due: with days above 0, a stored date
// that is not set (holds no digit 1 to 9) or two texts that differ make
// today (the day of the change, which `Check_Password_Age` counts from) the
// new date, stored when it differs from the stored one (the status of that
// write). 0 otherwise.
int Set_Password_Date(const std::string& session_id, const std::string& user, const std::string& first,
                      const std::string& second, int days);
// kErr_Password_Expired when "S_PASSWORD_DAYS" is above 0 and the user's
// password date plus those days lies before today (the last day itself is
// still valid); else 0. `date` receives the stored date. When no date is
// set and `flag` is "1", today becomes the password date and `date`; a
// failure of that write is returned.
int Check_Password_Age(const std::string& session_id, const std::string& user, T_Logic flag, std::string& date);

// Clears `list` and fills it with the user's earlier passwords 1 to count
// that are stored, decoded, in number order. 0, or the read's failure (the
// list then empty).
int Get_Old_Passwords(const std::string& session_id, const std::string& user, int count, TStringList& list);
// Deletes every "S_OLD_PASSWORD..." row of the user (all companies).
int Delete_Old_Passwords(const std::string& session_id, const std::string& user);
// Replaces the user's history by the list: the old rows deleted (a failed
// delete is returned and nothing is written), the list brought to count
// lines (cut from the end), blank lines dropped, and the rest stored as
// 1, 2, ... in coded form with module "00". The first failed write stops
// and is returned; 0.
int Save_Old_Passwords(const std::string& session_id, const std::string& user, int count,
                       const TStringList& list);
// Adds a password to the user's history of count entries: appended while
// fewer are stored, else the oldest dropped. 0 and nothing stored when
// count is 0 or less; the failure of the read or of the save otherwise.
int Add_Old_Password(const std::string& session_id, const std::string& user, int count,
                     const std::string& password);

}  // namespace vdo

// The questions the distributor screens, the network tools and the bonus
// run ask of the stored sponsor tree (DS_DISTR_TBL), and the two runs that
// change it: removing inactive distributors and renumbering the leaves of a
// level.
//
// Every routine takes the session id first and runs its statements on the
// session's connections inside whatever transaction the caller opened; none
// opens one of its own. Ids, codes, dates, amounts and LIKE patterns are
// bound values, never SQL text; a pattern escapes "%", "_" and "!" of the
// code it is made from.
//
// A downline is selected by `ICODE Like code%` (with or without the
// distributor himself); an empty code selects nothing, never the whole
// network. The up-line is read by the code's prefixes, one per level.
// Counts and single reads answer 0 or "" when nothing matches and when the
// query fails (the query layer logs the failure).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/types.h"

namespace vdo {

class O_Flds;
class O_Data_Table;

// The empty distributor id: invoices of a removed distributor move to it.
inline constexpr char No_Distr_Id[] = "00000000";

// ---- Counts and codes

// The distributors whose sponsor id equals the id.
int Count_Sponsor_Sons(const std::string& session_id, const std::string& sponsor_id);
// The downline of the code without the distributor himself; 0 for a blank
// code.
int Count_Downline(const std::string& session_id, const std::string& icode);
// The down-line size (as `Count_Downline`) of the distributor of every open
// sponsor-change request ("10", not void), by distributor id, in one
// statement: the change-sponsor screen's fill of thousands of requests
// costs one round trip, not one a row. Codes are written in digits and
// capital letters, so "the code and anything longer" is the range between
// the code and the code followed by "~" (byte order), which the code index
// answers for each request. 0 or the query's status.
int Count_Open_Request_Downlines(const std::string& session_id, std::map<std::string, int>& counts);
// The lowest free order among the sponsor's sons at the service centre
// (their orders above 0, as `Lowest_Free_Order` of
// distribution/network/icode.h counts), answered by the database over the
// index of the sponsor's sons and their orders without reading the sons.
// Sons at another centre that writes the same two code characters (36 and
// 1296 both write "10") count as sons of this centre: their codes differ by
// the order alone, so an order one of them holds is taken.
int First_Free_Distr_Order(const std::string& session_id, const std::string& sponsor_id,
                           const std::string& service_center);
// The stored ICODE of the distributor; "" when there is none.
std::string Get_Distr_ICode(const std::string& session_id, const std::string& distr_id);
// The code of a new son: `Make_ICode` over the sponsor's stored code (an
// unknown sponsor or an empty stored code gives the block alone). Returns
// 0 with the code, or `Check_New_ICode`'s refusal (an order above 46655, a
// code longer than the ICODE column) with `icode` emptied. Writes nothing.
int New_Son_ICode(const std::string& session_id, const std::string& sponsor_id, int order,
                  const std::string& service_center, std::string& icode);

// ---- The network over the stored codes

// The ids of the downline of the code (with the distributor himself or
// without), in ICODE order; none for a blank code. 0, or the query's
// status.
int Select_Downline(const std::string& session_id, const std::string& icode, bool with_self,
                    std::vector<std::string>& distr_ids);
// The ids of the sponsors of the code's distributor, from the root down to
// the direct sponsor: the rows whose code is the code's prefix of levels 1
// to level - 1. 0, or the query's status.
int Select_Upline(const std::string& session_id, const std::string& icode, std::vector<std::string>& distr_ids);
// The id of the ancestor at the level: the first row, by id, whose code is
// `ICode_Of_Level(icode, level)`; "" when none or for a level below 1.
std::string Get_Level_Ancestor(const std::string& session_id, const std::string& icode, int level);
// Every (DISTR_ID, SPONSOR_ID) pair, by id: the input of the sponsor index
// (distribution/network/sponsor_index.h). 0, or the query's status.
int Load_Sponsor_Links(const std::string& session_id, std::vector<std::pair<std::string, std::string>>& links);

// ---- Runs

// Removes the distributors with at least one invoice dated `from_date` or
// later whose invoices of that time total at most `max_bp` points. Nothing
// happens ("0") when the date lies in no "SA" period of the session's
// company (also when the company has no periods set up). For each one, in id
// order: its month rows are deleted, its invoices move to No_Distr_Id
// (audit columns set), its sons move to its sponsor as stored at that
// moment (so the sons of a removed distributor whose own sponsor was
// removed before reach a living sponsor), and its row is deleted. A failing
// statement does not stop the run: inside a session transaction it marks
// the session failed, so the transaction rolls back. "1" when anyone was
// removed. The caller rebuilds the moved sons' codes.
T_Logic Remove_Inactive_Distrs(const std::string& session_id, const std::string& from_date, long double max_bp);

// New codes for the leaves of a level (distributors of that DISTR_LEVEL
// who sponsor nobody): under each sponsor, in id order, the leaves take the
// lowest orders no other son of the sponsor holds (whatever its service
// centre), and the code `Make_ICode`(sponsor's code, order, centre); ICODE
// and DISTR_ORDER are written with the audit columns. A distributor who
// sponsors anyone keeps his code. Returns 0; the load's status; or the
// status of the first refused code (`Check_New_ICode`) or failed update,
// where it stops (rows written before stay unless the caller's
// transaction rolls back).
int Build_Level_ICodes(const std::string& session_id, int level);

// ---- Small lookups

// The first `location_length` characters of the typed id, then the rest
// padded on the left with "0" to `id_length - location_length` characters
// (a longer rest is not cut).
std::string Pad_Distr_Id_Text(const std::string& typed, int location_length, int id_length);
// `Pad_Distr_Id_Text` with the code lengths of the sales-location dictionary
// "SA_SA_LOC" and the distributor dictionary "DS_DISTR" (0 for a dictionary
// the session does not know).
std::string Pad_Distr_Id(const std::string& session_id, const std::string& typed);

// Sum of PD_BONUS_ACTUAL of the period's month rows; 0 when none.
long double Period_Total_PD_Bonus(const std::string& session_id, const std::string& period_no);

}  // namespace vdo

// Access filters and secured codes: what keeps a user within the codes,
// sites and rights given to him in a company.
//
// A user may be barred from some codes of a dictionary (certain
// warehouses, cash boxes, cost centres) or limited to a list of allowed ones
// (S_USER_ACCESS_TBL, rows of the user and of his groups); may see only some
// sites (S_USER_SITE_TBL); and has per-dictionary rights (S_DICT_PERM_TBL).
// The loaders here put those rows into the dictionary entries and the
// application data; the secured-code test is what data-bound controls,
// search screens and business objects ask before they accept a typed code.
// Super users are never restricted.
//
// The filters keep queries within the user's prefix and the entity's own
// rows. Where a routine's purpose is to return condition text, values are
// written as neutral-SQL literals with their double quotes doubled; where a
// routine runs a statement, or hands a condition to the query object, the
// values are bound parameters.
#pragma once

#include <string>

#include "core/lines.h"
#include "core/sql_text.h"
#include "core/types.h"
#include "data/query.h"

namespace vdo {

class O_Dict;
class O_Table_Info;

// ---------------------------------------------------------------------------
// Secured codes

// "1" when the entry bars the code for its user. Access type 0 (the secured
// codes are barred): the code is listed, or, in a format of several levels,
// lies under a listed code. Access type 1 (the secured codes are the only
// ones allowed): the code is neither listed nor, in a format of several
// levels, under a listed code (an empty list bars every code). Any other
// access type bars nothing. The list is searched ignoring case.
T_Logic Code_Is_Secured(O_Dict& entry, const std::string& Code_Id);
// The dictionary `Dict_Id`, or `Dict_Id_Master` when that is empty: "0"
// when neither is given or the dictionary is not found, "0" for a super user
// of its module, else `Code_Is_Secured`.
T_Logic Is_Dict_Code_Secured(const std::string& session_id, const std::string& Dict_Id,
                             const std::string& Dict_Id_Master, const std::string& Code);
// "1" when the user may use the code (the negation of Is_Dict_Code_Secured).
T_Logic Check_Dict_Code_Access(const std::string& session_id, const std::string& Code, const std::string& Dict_Id);

// ---------------------------------------------------------------------------
// Loaders

// The secured codes of the session's user in the session's company (his own
// rows and those of every group he belongs to, stored under "G_" + group):
// of the entry, or of every dictionary when the entry is null. Each
// dictionary read has its list emptied once and its id added to the
// application's User_Dict_Security; each code goes to the entry (once) and
// to the global user-data list. Rows of dictionaries that are not found
// are skipped. 0, or the read's status.
int Load_User_Secured_Codes(O_Dict* entry, const std::string& session_id);
int Load_All_User_Secured_Codes(const std::string& session_id);
// The permission rows of the company and user: each row's letters replace
// all 20 permission items of the company's entry of its dictionary.
// Nothing (0) when S_DICT_PERM_TBL does not exist; else 0 or the read's
// status. Entries without a row keep their permissions.
int Load_Dict_Perms(const std::string& session_id, const std::string& Comp_Id, const std::string& User_Id);
// Fills the application's User_Site_Show and User_Site_Hide (emptied
// first) with the user's sites in the company (VIEW_TYPE 0 shown, any other
// hidden), when the session's _ADD_SITE_FLD is not "0". Nothing (0) when
// S_USER_SITE_TBL does not exist; else 0 or the read's status.
int Load_User_Sites(const std::string& session_id);

// ---------------------------------------------------------------------------
// Records and filters

// Sets REC_OWNER of the code's master row(s) (the entry's key fields for
// the code) through the audited keyed update. 0 without doing anything for a
// zero code, a dictionary not found or one without master table; else the
// update's status.
int Set_Dict_Rec_Owner(const std::string& session_id, const std::string& Dict_Id, const std::string& Code,
                       const std::string& Owner);
// alias + code column + ' Like "prefix%"' when the entry uses the system
// prefix, its prefix (the company's when it has none of its own) is not
// empty and the session's _ADD_SITE_FLD is "0"; "" otherwise and for a
// null entry. A non-empty alias without "." gets one; "%", "_" and "!" in
// the prefix are escaped by "!" and the condition then ends ' ESCAPE "!"'.
// kDict_No_Row_Condition when the code column is not a name.
std::string Get_System_Prefix_Filter(const O_Dict* entry, const std::string& alias);
// The same condition with the pattern bound (parameter `param`).
Sql_Lines System_Prefix_Filter_Lines(const O_Dict* entry, const std::string& alias, const std::string& param);
// The rows of the entry's master table within the entity
// (`Dict_Filter_Lines`, prefix filter on); 0 without master table, when the
// table is missing or the count fails.
int Count_Dict_Recs(const std::string& session_id, const O_Dict* entry);
// Appends the dictionary's filter (Dict_Filter with the alias, prefix
// filter on) to the lines when it is not empty, preceded by "And " when the
// lines hold something. Nothing for an empty id or one not found. 0.
int Add_Dict_Filter_Line(const std::string& session_id, const std::string& Dict_Id, const std::string& alias,
                         TStringList& lines);
// The filter (Dict_Filter) of the table's dictionary; "" when the table has
// no dictionary id or the dictionary is not found.
std::string Table_Dict_Filter(const std::string& session_id, const O_Table_Info* info, const std::string& alias,
                              T_Logic Disable_Prefix);

// The entry's `Dict_Filter` with its values bound: one line (empty lines
// when no filter applies) and the parameters, named from `param_stem` so
// that the filters of several entries and aliases in one statement never
// share a name. As `Dict_Filter`, the entry's Extra_Filter is always part
// of it, and a column that is not a name gives "(" +
// kDict_No_Row_Condition + ")" without parameters.
Sql_Lines Dict_Filter_Lines(const O_Dict& entry, const std::string& alias, T_Logic Disable_Prefix,
                            const std::string& param_stem);

}  // namespace vdo

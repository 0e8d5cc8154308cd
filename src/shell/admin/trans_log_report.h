// What the transaction-log reports compute before the report engine runs
// them: the request's filters, built from the request's values as a field
// list named by the request's controls, and the reports' queries as lines
// of neutral SQL (data/query.h).
//
// Detailed log (request `TQ_SYS_TRANS_LOG`): the boxes INCLUDE_ADD,
// INCLUDE_MODIFY, INCLUDE_DELETE, INCLUDE_PRINT, INCLUDE_PROCESS,
// INCLUDE_LOGIN, INCLUDE_LOGOUT, INCLUDE_ILLEGAL_LOGIN and ALL_MODULES
// ("1" ticked, a missing box counts as ticked), DICT (a dictionary id, empty
// for "All"), FROM_ID and TO_ID. `Trans_Log_Query` binds FROM_USER, TO_USER,
// FROM_DATE and TO_DATE and pastes OP_FILTER and DICT_VAL_FILTER.
//
// Summary (request `TQ_TRANS_Log_SUMMARY`): ALL_MODULES, GROUP_BY_USER (one
// of the two grouping boxes; grouped by module otherwise). `Reo_query` binds
// FROM_DATE and TO_DATE and pastes GROUP_BY, ORDER_BY and MODULE_FILTER; its
// counts take only the rows dated within the range, the same rows the
// report lists.
//
// Pasted filters hold values only as `Sql_Literal` literals, so a value with
// quotes stays one value.
#pragma once

#include <string>

#include "core/field_list.h"
#include "core/lines.h"

namespace vdo {

// The include boxes in the order their exclusions are written, with the
// operation type each one stands for.
struct T_Log_Include_Box {
  const char* box;
  const char* op_type;
};
extern const T_Log_Include_Box kLog_Include_Boxes[8];

// Sets OP_FILTER and DICT_VAL_FILTER of the detailed request; `owner_module`
// is the request screen's module, listed alone when ALL_MODULES is off.
void Set_Trans_Log_Filters(O_Flds& request, const std::string& owner_module);
// Sets GROUP_BY, ORDER_BY and MODULE_FILTER of the summary request;
// `main_module` is the application's main module.
void Set_Log_Summary_Filters(O_Flds& request, const std::string& main_module);

// The detailed report's rows, ordered by user, date and time.
TStringList Trans_Log_Query();
// The summary's rows: per module and user with rows in the date range, the
// user's names and the counts of types "01", "10", "11", "15" and "18"
// (LOG_COUNT, ADD_COUNT, MODIFY_COUNT, DELETE_COUNT, PRINT_COUNT).
TStringList Reo_query();

}  // namespace vdo

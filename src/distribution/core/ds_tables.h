// The distribution module's table catalogues: its schema `TDS_TABLES` (every
// table of the module, found by the name SQL writes after "&") and its
// report-table catalogue `TDS_Tables_Rep` (copies of six tables kept in a
// database of their own).
//
// Every table belongs to the company component `RUN_COMP` (module "SA"),
// so its physical name is that of the session's company with the suite's
// common prefix: DS_DISTR_TBL (id AZ1) is ACC011AZ1 for company "001". Seven
// ids serve two definitions each, which therefore name one physical table
// holding the rows of both:
//   AZ7     DS_MERSH_GRP_TBL, DS_QUAL_UNIT_TBL
//   AZ71    DS_MERSH_GRP_DETAIL_TBL, DS_QUAL_GRP_TBL
//   AZB1    DS_RETAIL_BONUS_ISSUE_DETAIL_TBL, DS_MONTH_CALC_DOC_TBL
//   DS8702  DS_CHANGE_INV_NEW_ITEMS_TBL, DS_CHANGE_INV_RET_ITEMS_TBL
//   DS8703  DS_CHANGE_INV_ST_NEW_ITEMS_TBL, DS_CHANGE_INV_ST_RET_ITEMS_TBL
//   DS06    DS_PRIZE_PACKAGE_TBL_NOT_USED, DS_OFFER_SLICE_HEADER_TBL
//   DS061   DS_PRIZE_PACKAGE_DETAIL_TBL_NOT_USED, DS_OFFER_SLICE_TBL
// The ids are part of the names of stored data and never change. Names
// ending in "_NOT_USED" are declared only.
#pragma once

#include <string>

#include "distribution/core/tables_module.h"

namespace vdo {

// The distribution schema (component name "DS_TABLES"): 126 definitions.
class TDS_TABLES : public O_Tables_Data_Module {
 public:
  TDS_TABLES();
  O_Comp_Info& RUN_COMP() const { return *Comp("RUN_COMP"); }
};

// The company event of the schema's unbound component COMP_0: answers the
// company "000".
void COMP_0Get_Comp_Event(std::string& Text);

// The report-table catalogue: six tables, each in a database of its own.
class TDS_Tables_Rep : public O_Tables_Data_Module {
 public:
  TDS_Tables_Rep();
};

// The global instances, made on first use with their entries put into the
// table catalogue then; they live to program end.
TDS_TABLES& DS_Tables();
TDS_Tables_Rep& DS_Tables_Rep();

// Every table catalogue of the distribution program, in the order the
// program makes them: the suite's catalogues, the schema, the report
// tables. Calling it again does nothing.
void Create_Distr_Table_Catalogues();

}  // namespace vdo

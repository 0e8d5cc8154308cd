// The start-up both programs run, the desktop program (main.cpp) and the
// monthly bonus run from the command line (month_calc.cpp), so that they
// name every table alike: the distribution tables declared in the schema
// registry, the suite's table catalogues and module definitions, the
// distribution catalogues and definition, and module "SA" registered from
// that definition. Plain C++: the command-line program has no windows.
#pragma once

#include <string>

namespace vdo {

// Declares the distribution, invoice and journal voucher tables in the
// schema registry, registers the "SA" parameters and the plan, stock
// voucher, account and journal voucher classes, the invoice voucher with its
// fee-invoice service, and the shipment record's indexes and lookup loader.
// Once per run, before the database is prepared.
void Declare_Suite_Schema();
// The suite's table catalogues and module definitions, the distribution
// catalogues (`TDS_TABLES`, `TDS_Tables_Rep`) and `TDS_SYSTEM`: 0, or the
// failing step's status with its text in `error`.
int Create_Suite_Definitions(std::string& error);
// Registers module "SA" from its definition: 0, or the registration's
// status with its text in `error` when there is one.
int Register_Suite_Modules(std::string& error);

}  // namespace vdo

// The definitions of the suite's other modules as the distribution program
// makes them: each carries its module id and its message set, and, for the
// modules whose dictionaries and messages the distribution screens borrow,
// those entries from suite_module_defs.json (compiled in; its header
// comment gives the code formats). The stock module's dictionaries (items,
// groups, stores, batches, packings, locations, quantities, costs, bar
// codes, voucher lines and the sales voucher numbering) and its messages
// 1003, 1004, 1033 and 1035 come from there; so do the general ledger's
// dictionaries (accounts ACC, analytical numbers ID, currencies, cost
// centres, projects, branches, journal voucher types JVR_TYPE, journal
// vouchers JVR and their lines GL_JVR_DETAIL) with its messages 4, 14, 25, 66
// and 67,
// and the
// receivables' and payables' dictionaries (customers, customer groups,
// sales areas, salesmen, vendors, the two voucher sub-types) with the
// receivables' messages 323 and 365 of the payment receipt, and the cash
// module's document types, cash boxes and cash types.
//
// The program makes these definitions at start-up (app/suite_modules.cpp);
// tests make them through the same call and register the module.
#pragma once

#include <string>

namespace vdo {

class TDLLModule;

// The definition text (UTF-8 JSON, the form of modules/dll_module.h) of the
// module: module id, its message set `messages` at `offset` holding the
// module's borrowed messages, and its borrowed components. Empty when the
// data file does not read.
std::string Suite_Module_Definition(const std::string& module_id, const std::string& messages, int offset);

// Makes the module's definition, read from `class_name` + ".json" as load
// errors name it, unless a data module of its id is listed (that one is
// answered). Null, with the load error in `error`, when it does not load.
TDLLModule* Create_Suite_Module(const std::string& class_name, const std::string& module_id,
                                const std::string& messages, int offset, std::string& error);

}  // namespace vdo

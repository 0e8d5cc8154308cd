// The definitions of the suite's other modules that the distribution
// program makes beside its own: the table catalogues of the finance,
// distribution, personnel and manufacturing families, and the module
// definitions of general ledger, receivables, payables, cash, fixed assets,
// notes, manufacturing (MC, MB, MP, MR, MO), stock, purchasing, letters of
// credit and tax.
//
// Those modules are built elsewhere: here each definition carries its module
// id and its message set's name and offset, so that registering the
// distribution module finds every module it links to, and the dictionaries
// and messages the distribution screens borrow of it
// (distribution/core/suite_module_defs.h).
#pragma once

#include <string>
#include <vector>

namespace vdo {

// One module definition as made here.
struct T_Suite_Module {
  const char* class_name;
  const char* module_id;
  const char* messages;  // the message set's name
  int offset;            // added to a message's id to make its number
};

// The definitions `Create_Suite_Data_Modules` makes (GL ... MO) and those of
// `Create_Module_Systems` (ST, PU, LC, TX), in the order they are made.
const std::vector<T_Suite_Module>& Suite_Module_Definitions();
const std::vector<T_Suite_Module>& Module_System_Definitions();

// The suite's table catalogues, then the module definitions of the finance
// and manufacturing families. Each is made once per run. 0, or the load
// error of a definition (its text in `error`).
int Create_Suite_Data_Modules(std::string& error);
// The definitions of stock, purchasing, letters of credit and tax, in that
// order, each made once per run; as above.
int Create_Module_Systems(std::string& error);

}  // namespace vdo

// The framework's own tables (users, groups, permissions, menus,
// dictionaries, numbering, parameters, logs, reports, messages,
// synchronisation and the others): one catalogue entry each, declared once
// on the system-tables data module, which lives from first use to program
// end.
//
// Every system table belongs to the company "000" and the module "00" and,
// except the three configuration tables, lives in the session's system
// database (`SYS_DB_TYPE`); its physical name is A00003 followed by its id
// (A00000 for the configuration tables). Several names share one id and so
// one physical table: users, groups and security rows are rows of one
// table. S_LOC_TBL is read through the local connection; S_DICT_IMAGE_TBL
// lives in the database of its own connection record.
#pragma once

#include <string>
#include <vector>

#include "core/enums.h"
#include "core/stream.h"

namespace vdo {

class O_Table_Info;

// One system table as declared.
struct System_Table_Def {
  const char* name;   // catalogue name
  const char* id;     // table id
  T_DB_TYPE db_type;  // SYS_DB_TYPE, or CONFIG_DB_TYPE for the configuration tables
};

// The declared system tables, in declaration order.
const std::vector<System_Table_Def>& System_Table_Defs();

// The system-tables data module.
class TSystem_Tables {
 public:
  // Puts every system table into the catalogue (see System_Tables()).
  TSystem_Tables();
  TSystem_Tables(const TSystem_Tables&) = delete;
  TSystem_Tables& operator=(const TSystem_Tables&) = delete;

  // Company and module of every system table: module "00"; the company
  // event always answers "000".
  O_Comp_Info System_Comp;
  // A company and module source without settings.
  O_Comp_Info Run_Comp;

  // The table of a name on this data module (ignoring case); null when the
  // module declares none. The catalogue owns the entries.
  O_Table_Info* Table(const std::string& name) const;
  const std::vector<O_Table_Info*>& Tables() const { return f_tables; }

 private:
  std::vector<O_Table_Info*> f_tables;
};

// The company event of `System_Comp`: sets the text to "000".
void System_CompGet_Comp_Event(std::string& Text);

// The global instance, created (with its entries joining the catalogue) on
// first use.
TSystem_Tables& System_Tables();

}  // namespace vdo

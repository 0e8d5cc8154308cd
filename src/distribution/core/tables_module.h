// Table data modules: a catalogue of one module's tables, declared as data
// and put into the table catalogue (data/table_info.h) when the module is
// made. The distribution schema, its report tables and the catalogues of
// the suite's other modules (distribution/core/ds_tables.h,
// distribution/core/suite_tables.h) are such modules.
//
// A module holds its company components (`O_Comp_Info`: the module id whose
// company and table prefix a table takes, and an optional company event)
// and one catalogue entry per declared table. Entries join the catalogue's
// store, which owns them; the module keeps pointers and never frees them,
// as the system tables' module does. Names sharing one table id name one
// physical table.
//
// Every entry is a DATA_DB_TYPE table, visible, of an empty field list,
// unless its marks say otherwise. Nothing here is locked: modules are made
// at start-up on the one user-interface thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/stream.h"

namespace vdo {

class O_Table_Info;

// Marks of a declared table.
enum Table_Mark : unsigned {
  kConsolidated = 1u,   // a table of the consolidated company (`Is_Consolid` "1")
  kNot_Visible = 2u,    // left out of table lists (`Visible` "0")
  kView = 4u,           // a view (`Table_Type` ttView)
  kSeparate_DB = 8u,    // lives in a database of its own (`Has_Separate_DB` "1")
  kSystem_DB = 16u,     // lives in the system database (SYS_DB_TYPE)
};

// A company component as declared: its name, module and company event.
struct Module_Comp_Def {
  const char* name;
  const char* module_id;
  void (*event)(std::string& Text) = nullptr;
};

// A table as declared: catalogue name, table id, company component (null:
// the module's default), marks, dictionary whose master table it is (null:
// none), and its display names in UTF-8 (null: none; kept in cp1256).
struct Module_Table_Def {
  const char* name;
  const char* id;
  const char* comp = nullptr;
  unsigned marks = 0;
  const char* dict = nullptr;
  const char* arabic = nullptr;
  const char* latin = nullptr;
};

// One table data module.
class O_Tables_Data_Module {
 public:
  // Keeps the declarations; nothing joins the catalogue before
  // `DataModuleCreate`. `default_comp` names one of `comps`.
  O_Tables_Data_Module(std::string name, std::vector<Module_Comp_Def> comps, std::string default_comp,
                       std::vector<Module_Table_Def> tables);
  O_Tables_Data_Module(const O_Tables_Data_Module&) = delete;
  O_Tables_Data_Module& operator=(const O_Tables_Data_Module&) = delete;
  virtual ~O_Tables_Data_Module() = default;

  // The module's component name ("DS_TABLES").
  const std::string& Name() const { return f_name; }

  // The creation event: puts one entry per declared table into the
  // catalogue, in declaration order, bound to its company component. A
  // second call does nothing.
  void DataModuleCreate();

  // The company component of a name (ignoring case); null when none.
  O_Comp_Info* Comp(const std::string& name) const;
  // The module's entry of a name (ignoring case); null before
  // `DataModuleCreate` or when the module declares none.
  O_Table_Info* Table(const std::string& name) const;
  // The entries, in declaration order (empty before `DataModuleCreate`).
  const std::vector<O_Table_Info*>& Tables() const { return f_tables; }
  const std::vector<Module_Table_Def>& Table_Defs() const { return f_defs; }

 private:
  struct Named_Comp {
    std::string name;
    std::unique_ptr<O_Comp_Info> comp;
  };

  std::string f_name;
  std::vector<Named_Comp> f_comps;
  std::string f_default_comp;
  std::vector<Module_Table_Def> f_defs;
  std::vector<O_Table_Info*> f_tables;
};

}  // namespace vdo

// Linked modules, running modules and concurrency definitions of a data
// module. Linked modules are the modules whose definitions a module needs
// registered with its own; running modules are the modules that run inside
// the main module; concurrency entries name a screen and a control whose
// value is locked while a user edits it. Registration turns each entry of
// a concurrency component into an `O_Ctrl_Concurency` of the process-wide
// list `Ctrl_Concurencies`, kept until the program ends.
//
// Definition keys:
//   O_Linked_Modules, O_Running_Modules  "Linked_Modules": [{Module_Id}]
//   O_Concurency                         "Concurencies": [{ID, Form_Id, Ctrl_Id}]
#pragma once

#include <memory>
#include <string>

#include "core/obj_list.h"
#include "modules/collection.h"
#include "modules/definition.h"

namespace vdo {

class O_Linked_Modules;
class O_Concurency;

class O_Linked_Module_Item {
 public:
  std::string Module_Id;
  // The module id; the class name when it is empty.
  std::string GetDisplayName() const { return Module_Id.empty() ? "O_Linked_Module_Item" : Module_Id; }
  void Assign(const O_Linked_Module_Item& other) { Module_Id = other.Module_Id; }
};

using O_Modules_Collection = O_Collection<O_Linked_Module_Item, O_Linked_Modules>;

class O_Linked_Modules : public O_Component {
 public:
  O_Linked_Modules() : Linked_Modules(this) {}
  const char* Class_Name() const override { return "O_Linked_Modules"; }
  O_Modules_Collection Linked_Modules;
};

class O_Running_Modules : public O_Linked_Modules {
 public:
  const char* Class_Name() const override { return "O_Running_Modules"; }
};

class O_Concurency_Item {
 public:
  std::string ID;
  std::string Form_Id;
  std::string Ctrl_Id;
  // The id; the class name when it is empty.
  std::string GetDisplayName() const { return ID.empty() ? "O_Concurency_Item" : ID; }
  void Assign(const O_Concurency_Item& other) {
    ID = other.ID;
    Form_Id = other.Form_Id;
    Ctrl_Id = other.Ctrl_Id;
  }
};

using O_Concurency_Collection = O_Collection<O_Concurency_Item, O_Concurency>;

class O_Concurency : public O_Component {
 public:
  O_Concurency() : Concurencies(this) {}
  const char* Class_Name() const override { return "O_Concurency"; }
  O_Concurency_Collection Concurencies;
};

class O_Ctrl_Concurency {
 public:
  std::string ID;
  std::string Form_Id;
  std::string Ctrl_Id;
  void Assign_From_Collection(const O_Concurency_Item& item) {
    ID = item.ID;
    Form_Id = item.Form_Id;
    Ctrl_Id = item.Ctrl_Id;
  }
};

// The process-wide concurrency list; owns its entries.
O_List<O_Ctrl_Concurency>& Ctrl_Concurencies();

}  // namespace vdo

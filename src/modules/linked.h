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
  const std::string& Module_Id() const { return F_Module_Id; }
  void SetModule_Id(const std::string& id) { F_Module_Id = id; }
  // The module id; the class name when it is empty.
  std::string GetDisplayName() const { return F_Module_Id.empty() ? "O_Linked_Module_Item" : F_Module_Id; }
  void Assign(const O_Linked_Module_Item& other) { F_Module_Id = other.F_Module_Id; }

 private:
  std::string F_Module_Id;
};

using O_Modules_Collection = O_Collection<O_Linked_Module_Item, O_Linked_Modules>;

class O_Linked_Modules : public O_Component {
 public:
  O_Linked_Modules() : F_Linked_Modules(this) {}
  const char* Class_Name() const override { return "O_Linked_Modules"; }
  O_Modules_Collection& Linked_Modules() { return F_Linked_Modules; }
  const O_Modules_Collection& Linked_Modules() const { return F_Linked_Modules; }

 private:
  O_Modules_Collection F_Linked_Modules;
};

class O_Running_Modules : public O_Linked_Modules {
 public:
  const char* Class_Name() const override { return "O_Running_Modules"; }
};

class O_Concurency_Item {
 public:
  const std::string& ID() const { return F_ID; }
  void SetID(const std::string& id) { F_ID = id; }
  const std::string& Form_Id() const { return F_Form_Id; }
  void SetForm_Id(const std::string& id) { F_Form_Id = id; }
  const std::string& Ctrl_Id() const { return F_Ctrl_Id; }
  void SetCtrl_Id(const std::string& id) { F_Ctrl_Id = id; }
  // The id; the class name when it is empty.
  std::string GetDisplayName() const { return F_ID.empty() ? "O_Concurency_Item" : F_ID; }
  void Assign(const O_Concurency_Item& other) {
    F_ID = other.F_ID;
    F_Form_Id = other.F_Form_Id;
    F_Ctrl_Id = other.F_Ctrl_Id;
  }

 private:
  std::string F_ID;
  std::string F_Form_Id;
  std::string F_Ctrl_Id;
};

using O_Concurency_Collection = O_Collection<O_Concurency_Item, O_Concurency>;

class O_Concurency : public O_Component {
 public:
  O_Concurency() : F_Collection(this) {}
  const char* Class_Name() const override { return "O_Concurency"; }
  O_Concurency_Collection& Concurencies() { return F_Collection; }
  const O_Concurency_Collection& Concurencies() const { return F_Collection; }

 private:
  O_Concurency_Collection F_Collection;
};

class O_Ctrl_Concurency {
 public:
  std::string ID;
  std::string Form_Id;
  std::string Ctrl_Id;
  void Assign_From_Collection(const O_Concurency_Item& item) {
    ID = item.ID();
    Form_Id = item.Form_Id();
    Ctrl_Id = item.Ctrl_Id();
  }
};

// The process-wide concurrency list; owns its entries.
O_List<O_Ctrl_Concurency>& Ctrl_Concurencies();

}  // namespace vdo

// Suites of modules and the suite list of the process.
#include "modules/suites.h"

#include "core/globals.h"
#include "core/text.h"
#include "session/companies.h"

namespace vdo {

namespace {

// The first position whose id (read by `id_of`) equals the id exactly.
template <class List, class Id_Of>
int index_by_id(const List& list, const std::string& id, Id_Of id_of) {
  // A null entry is skipped rather than read. Case counts in the comparison: with "GL" stored at
  // position 0, "GL" gives 0 and "gl" gives -1.
  for (int i = 0; i < list.count(); ++i)
    if (const auto* entry = list.get_obj(i); entry != nullptr && id_of(*entry) == id) return i;
  return -1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Sub-modules

int O_Suite_sub_module_List::Get_Suite_sub_module_Index(const std::string& sub_module_id) const {
  return index_by_id(*this, sub_module_id, [](const o_suite_sub_module& e) -> const std::string& { return e.sub_module_id; });
}

o_suite_sub_module* O_Suite_sub_module_List::Get_Suite_sub_module(const std::string& sub_module_id) const {
  const int i = Get_Suite_sub_module_Index(sub_module_id);
  return i < 0 ? nullptr : get_obj(i);
}

o_suite_sub_module* O_Suite_sub_module_List::Add_Suite_sub_module(const std::string& sub_module_Id,
                                                                  const std::string& AName,
                                                                  const std::string& LName) {
  o_suite_sub_module* entry = Get_Suite_sub_module(sub_module_Id);
  if (entry == nullptr) {
    auto made = std::make_unique<o_suite_sub_module>();
    // Stored upper-cased, so later lookups, which count case, must pass the upper-case id.
    made->sub_module_id = Upper_Text(sub_module_Id);
    entry = made.get();
    add(std::move(made));
  }
  // Each name is replaced only by a non-blank one, separately for the two, so a repeated add can
  // supply a missing name without losing the other.
  if (Not_Empty_Text(AName)) entry->AName = AName;
  if (Not_Empty_Text(LName)) entry->lname = LName;
  return entry;
}

// ---------------------------------------------------------------------------
// Modules of a suite

int O_Suite_module_List::Get_Suite_module_Index(const std::string& module_id) const {
  return index_by_id(*this, module_id, [](const o_suite_module& e) -> const std::string& { return e.module_id(); });
}

o_suite_module* O_Suite_module_List::Get_Suite_module(const std::string& module_id) const {
  const int i = Get_Suite_module_Index(module_id);
  return i < 0 ? nullptr : get_obj(i);
}

o_suite_module* O_Suite_module_List::Add_Suite_module(const std::string& module_Id, const std::string& AName,
                                                      const std::string& LName) {
  o_suite_module* entry = Get_Suite_module(module_Id);
  if (entry == nullptr) {
    auto made = std::make_unique<o_suite_module>();
    made->Setmodule_id(Upper_Text(module_Id));
    entry = made.get();
    add(std::move(made));
  }
  // Empty names change nothing, which lets Add_sub_Module and Add_Suite_Modules pass "" just to
  // have the module in the list.
  if (Not_Empty_Text(AName)) entry->AName = AName;
  if (Not_Empty_Text(LName)) entry->lname = LName;
  return entry;
}

void O_Suite_module_List::Add_sub_Module(const std::string& Module_id, const std::string& sub_module_id,
                                         const std::string& sub_aname, const std::string& sub_lname) {
  // Returns before the module is touched: a blank sub-module id does not create the module either.
  if (Is_Empty_Text(sub_module_id)) return;
  Add_Suite_module(Module_id, "", "")->sub_module_list().Add_Suite_sub_module(sub_module_id, sub_aname, sub_lname);
}

void O_Suite_module_List::fill_module_list(TStringList& v) const {
  for (int i = 0; i < count(); ++i) v.push_back(get_obj(i)->module_id());
}

// Fills only blank names, each of the two on its own, by module id. Names given when a module was
// added are kept, so this can run again after more modules come in.
void O_Suite_module_List::set_modules_names() {
  for (int i = 0; i < count(); ++i) {
    o_suite_module* entry = get_obj(i);
    if (Is_Empty_Text(entry->AName)) entry->AName = Get_Module_AName(entry->module_id());
    if (Is_Empty_Text(entry->lname)) entry->lname = Get_Module_LName(entry->module_id());
  }
}

// ---------------------------------------------------------------------------
// Suites

void O_Suite::Add_Suite_Modules(const std::string& Modules_text) {
  if (Is_Empty_Text(Modules_text)) return;
  std::string::size_type start = 0;
  // A trailing separator leaves start equal to the size, still a valid substr position that gives
  // an empty piece; past that the loop ends. "GL; AP;" splits into "GL", " AP" and "", of which GL
  // and AP are added.
  while (start <= Modules_text.size()) {
    std::string::size_type end = Modules_text.find(';', start);
    if (end == std::string::npos) end = Modules_text.size();
    const std::string id = Trim_Text(Modules_text.substr(start, end - start));
    // Empty pieces and ids found in the suite are skipped, so Register_Module_Id is called only
    // for those added here.
    if (!id.empty() && f_modules.Get_Suite_module_Index(id) < 0) {
      f_modules.Add_Suite_module(id, "", "");
      Register_Module_Id(id);
    }
    start = end + 1;
  }
}

// Takes a single id as it stands, without the trimming of Add_Suite_Modules, and does not call
// Register_Module_Id.
o_suite_module* O_Suite::Add_Suite_Module(const std::string& Module_id, const std::string& aname,
                                          const std::string& lname) {
  return f_modules.Add_Suite_module(Module_id, aname, lname);
}

int O_Suite_List::Get_Suite_Index(const std::string& Suite) const {
  return index_by_id(*this, Suite, [](const O_Suite& e) -> const std::string& { return e.Suite_Id; });
}

O_Suite* O_Suite_List::Get_Suite(const std::string& suite_id) const {
  const int i = Get_Suite_Index(suite_id);
  return i < 0 ? nullptr : get_obj(i);
}

O_Suite* O_Suite_List::Add_Suite_with_modules(const std::string& Suite_Id, const std::string& AName,
                                              const std::string& LName, const std::string& Suite_Modules) {
  O_Suite* suite = Get_Suite(Suite_Id);
  if (suite == nullptr) {
    auto made = std::make_unique<O_Suite>();
    // Suite ids are kept as given, not upper-cased like module ids, so a suite is found only by
    // the same spelling. The names are used only when the suite is made; a later call for it just
    // adds modules.
    made->Suite_Id = Suite_Id;
    made->Suite_AName = AName;
    made->Suite_LName = LName;
    suite = made.get();
    add(std::move(made));
  }
  if (!Suite_Modules.empty()) suite->Add_Suite_Modules(Suite_Modules);
  return suite;
}

void O_Suite_List::Add_Module(const std::string& Suite_Id, const std::string& Module_id,
                              const std::string& module_aname, const std::string& module_lname) {
  // An unknown suite id is ignored and no suite is made for it, so the suite has to be added
  // first.
  if (O_Suite* suite = Get_Suite(Suite_Id)) suite->Add_Suite_Module(Module_id, module_aname, module_lname);
}

// A module listed in several suites yields the first of them in list order; an empty string means
// that none holds it.
std::string O_Suite_List::Get_Suite_ID_By_Module(const std::string& Module_id) const {
  for (int i = 0; i < count(); ++i)
    if (get_obj(i)->Modules_List().Get_Suite_module_Index(Module_id) >= 0) return get_obj(i)->Suite_Id;
  return "";
}

void O_Suite_List::set_modules_names() {
  for (int i = 0; i < count(); ++i) get_obj(i)->set_modules_names();
}

O_Suite_List& Suite_List() {
  static O_Suite_List list;
  return list;
}

}  // namespace vdo

// Suites: modules grouped under one title in both languages. With two or
// more suites the shell's main menu holds one entry per suite ("SUITE_" +
// suite id) and places each module's entry under the suite that holds it
// (modules/module_menus.h). A module of a suite may list sub-modules with
// their own names.
//
// Module and sub-module ids are stored upper-cased; suite ids as given.
// Every lookup compares ids exactly, so a lower-case id is not found among
// the stored upper-case ones.
//
// `Suite_List` is the one list of the process; it owns its suites, and a
// suite is made only by the list that holds it, so it is listed once. The
// system itself defines no suite: modules fill the list.
#pragma once

#include <memory>
#include <string>

#include "core/lines.h"
#include "core/obj_list.h"
#include "core/persistent.h"

namespace vdo {

class o_suite_sub_module {
 public:
  std::string sub_module_id;
  std::string AName;
  std::string lname;
};

class O_Suite_sub_module_List : public O_List<o_suite_sub_module> {
 public:
  ~O_Suite_sub_module_List() override { clear_data(); }
  o_suite_sub_module* Get_Item(int Index) const { return get_obj(Index); }
  // The first position of that id; -1 when none.
  int Get_Suite_sub_module_Index(const std::string& sub_module_id) const;
  o_suite_sub_module* Get_Suite_sub_module(const std::string& sub_module_id) const;
  // The entry of the id, appended (id upper-cased) when missing; then the
  // names that are not blank replace the entry's.
  o_suite_sub_module* Add_Suite_sub_module(const std::string& sub_module_Id, const std::string& AName,
                                           const std::string& LName);
};

class o_suite_module {
 public:
  const std::string& module_id() const { return f_module_id; }
  void Setmodule_id(const std::string& v) { f_module_id = v; }
  O_Suite_sub_module_List& sub_module_list() { return f_sub_module_list; }
  const O_Suite_sub_module_List& sub_module_list() const { return f_sub_module_list; }
  std::string AName;
  std::string lname;

 private:
  std::string f_module_id;
  O_Suite_sub_module_List f_sub_module_list;
};

class O_Suite_module_List : public O_List<o_suite_module> {
 public:
  ~O_Suite_module_List() override { clear_data(); }
  o_suite_module* Get_Item(int Index) const { return get_obj(Index); }
  int Get_Suite_module_Index(const std::string& module_id) const;
  o_suite_module* Get_Suite_module(const std::string& module_id) const;
  // As `Add_Suite_sub_module`, for modules.
  o_suite_module* Add_Suite_module(const std::string& module_Id, const std::string& AName,
                                   const std::string& LName);
  // With a sub-module id that is not blank: the module found or added
  // (without names), then the sub-module with its names added to it.
  void Add_sub_Module(const std::string& Module_id, const std::string& sub_module_id,
                      const std::string& sub_aname, const std::string& sub_lname);
  // Appends every module id, in order.
  void fill_module_list(TStringList& v) const;
  // A blank name takes the module's name in that language.
  void set_modules_names();
};

class O_Suite : public O_Persistent {
 public:
  std::string Suite_Id;
  int Suite_order = 0;  // carried; nothing sorts by it
  std::string Suite_AName;
  std::string Suite_LName;
  O_Suite_module_List& Modules_List() { return f_modules; }
  const O_Suite_module_List& Modules_List() const { return f_modules; }

  // Splits the text at ";" (each part trimmed) and adds, without names,
  // every id the suite does not hold yet, registering it as a module of
  // the application. Nothing for a blank text.
  void Add_Suite_Modules(const std::string& Modules_text);
  o_suite_module* Add_Suite_Module(const std::string& Module_id, const std::string& aname,
                                   const std::string& lname);
  void set_modules_names() { f_modules.set_modules_names(); }

 private:
  O_Suite_module_List f_modules;
};

class O_Suite_List : public O_List<O_Suite> {
 public:
  ~O_Suite_List() override { clear_data(); }
  O_Suite* Get_Item(int Index) const { return get_obj(Index); }
  int Get_Suite_Index(const std::string& Suite) const;
  O_Suite* Get_Suite(const std::string& suite_id) const;
  // The suite of that id, else a new one with the id and both names
  // appended; then, with a module text, `Add_Suite_Modules`.
  O_Suite* Add_Suite_with_modules(const std::string& Suite_Id, const std::string& AName, const std::string& LName,
                                  const std::string& Suite_Modules);
  O_Suite* Add_Suite(const std::string& Suite_Id, const std::string& AName, const std::string& LName) {
    return Add_Suite_with_modules(Suite_Id, AName, LName, "");
  }
  // Adds the module to the suite of that id; nothing without one.
  void Add_Module(const std::string& Suite_Id, const std::string& Module_id, const std::string& module_aname,
                  const std::string& module_lname);
  // The id of the first suite holding the module; "" when none.
  std::string Get_Suite_ID_By_Module(const std::string& Module_id) const;
  void set_modules_names();
};

// The suites of the process.
O_Suite_List& Suite_List();

}  // namespace vdo

// Extra data of a coded entity: besides its own code, a dictionary may
// carry further coded values, each from another dictionary, defined per
// company in S_EXTRA_DATA_CONFIG_TBL (DICT_ID the entity's dictionary,
// RELATED_DICT the value's dictionary, SHOW_TYPE "CODE" or "TEXT").
// `O_Extra_Obj` describes one such value, or the entity's own code; report
// screens offer them for choice and for conditions.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/types.h"

namespace vdo {

class O_Dict;
class O_Flds;
class O_PreComboBox;

class O_Extra_Obj {
 public:
  // Both flags "0".
  O_Extra_Obj() = default;

  // The entity's own code: dictionary, related dictionary and offered id
  // all the id; the dictionary of the id; show type "ID" when it exists
  // and has a master table.
  void Load_From_Dict_Id(const std::string& session_id, const std::string& Dict_Id);
  // A configuration row: DICT_ID, RELATED_DICT (also the offered id) and
  // SHOW_TYPE; the dictionary of the related id.
  void Load_From_Flds(const std::string& session_id, const O_Flds& Flds);

  const std::string& Dict_Id() const { return F_Dict_Id; }
  O_Dict* Dict() const { return F_Dict; }
  const std::string& Obj_Id() const { return F_Obj_Id; }
  const std::string& Show_Type() const { return F_Show_Type; }
  const std::string& Related_Dict() const { return F_Related_Dict; }
  T_Logic Is_Distr() const { return F_Is_Distr; }
  void SetIs_Distr(T_Logic v) { F_Is_Distr = v; }
  T_Logic Is_Add() const { return F_Is_Add; }
  void SetIs_Add(T_Logic v) { F_Is_Add = v; }
  // The object names of the dictionary; "" without one.
  std::string ACaption() const;
  std::string LCaption() const;

 private:
  std::string F_Dict_Id;
  O_Dict* F_Dict = nullptr;  // not owned
  std::string F_Obj_Id;
  std::string F_Show_Type;
  std::string F_Related_Dict;
  T_Logic F_Is_Distr = kLogicFalse;
  T_Logic F_Is_Add = kLogicFalse;
};

using O_Extra_Obj_List = std::vector<std::unique_ptr<O_Extra_Obj>>;

// Nothing for an empty id or a null list. Otherwise the list is emptied,
// the entity's own object goes first, then, when the dictionary is
// registered as having extra data, one object per configuration row of the
// session's company and the dictionary (the company and the id bound) that
// meets the condition (neutral SQL), ordered by RELATED_DICT; a failing
// read leaves the own object alone. When the dictionary exists, the
// distributed objects are marked.
void Load_Extra_Objs(const std::string& session_id, const std::string& Dict_Id, const std::string& condition,
                     O_Extra_Obj_List* list);
// `Is_Distr` "1" on every object whose dictionary is a distribution one.
void Mark_Distr_Extra_Objs(O_Extra_Obj_List* list);
// `Load_Extra_Objs` in the combo's session, then the combo emptied and one
// item per object: texts its captions, both keys its offered id; the first
// item selected when there is one.
void Fill_Extra_Obj_Combo(const std::string& Dict_Id, O_PreComboBox* combo, const std::string& condition,
                          O_Extra_Obj_List* list);
// Does nothing (the distributed objects are offered by the module itself).
void Add_Distr_Extra_Objs(const std::string& module_id, O_PreComboBox* combo, O_Extra_Obj_List* list);

}  // namespace vdo

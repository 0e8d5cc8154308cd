// The control-load rules of a screen in memory (forms/layout/load_rules.h
// reads and applies them): per trigger control, its control rules and its
// grid rules, each kind with its query lines. The lists own their items.
#pragma once

#include <string>

#include "core/lines.h"
#include "core/obj_list.h"

namespace vdo {

// One rule: the target control or column takes the source field.
class o_load_data {
 public:
  std::string ctrl_name;
  std::string load_fld_name;
};

// The rules of one kind (controls or grid) with their query lines.
class o_load_data_list : public O_List<o_load_data> {
 public:
  TStringList f_sql;
  // A rule from "target;source"; null (nothing added) for any other form.
  o_load_data* add_load_data(const std::string& text);
  o_load_data* get_item(int index) const { return get_obj(index); }
};

// The rules of one trigger control.
class o_ctrl_load_data {
 public:
  explicit o_ctrl_load_data(const std::string& ctrl_name);
  std::string f_ctrl_name;  // upper case
  o_load_data_list f_ctrl_load_data_list;
  o_load_data_list f_grid_load_data_list;
};

class o_ctrl_load_list : public O_List<o_ctrl_load_data> {
 public:
  o_ctrl_load_data* get_item(int index) const { return get_obj(index); }
  // The rules of the trigger (name compared upper-cased); null.
  o_ctrl_load_data* get_ctrl_load(const std::string& ctrl_name) const;
};

}  // namespace vdo

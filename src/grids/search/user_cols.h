// The user's own columns of a search screen: rows of S_REP_USER_COL_TBL
// whose REP_TABLE_NAME is "SEARCH_GRID", kept per company and screen (the
// screen's component name). The search grid turns each into a column of
// its own before it builds its SQL; this list only reads the table.
//
// FLD_NAMES holds the first-language field, optionally behind an alias and
// ".", then optionally ";" and the second-language field (whose alias is
// dropped): "B.ANAME;B.LNAME" gives alias B and the names ANAME and LNAME,
// "QTY" no alias and QTY for both, "X.A.B" alias X and name A.B.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/enums.h"
#include "core/lines.h"
#include "core/types.h"

namespace vdo {

class O_Search_User_Col {
 public:
  // Sets the three names and the alias from a FLD_NAMES text (see the
  // header); the first-language name is cut to 100 characters.
  void Split_Fld_Names(const std::string& fld_names);

  const std::string& Fld_Names() const { return F_Fld_Names; }
  const std::string& fld_aname() const { return F_Fld_AName; }
  const std::string& fld_lname() const { return F_Fld_LName; }
  const std::string& Table_Alias() const { return F_Fld_Alias; }
  // The first-language name for the system's first language, else the
  // second-language name.
  std::string NO_Alias_Fld_Name(T_Language language) const;
  // The same behind alias + "." when there is an alias.
  std::string Alias_Fld_Name(T_Language language) const;

  std::string Form_Name;
  std::string Col_Name;  // "SEARCH_GRID_COL_" + Order
  std::string Caption_Id;
  std::string ACaption;
  std::string LCaption;
  std::string Col_Data_Type;  // the data-type letter as stored
  T_Data_Type Data_Type = IS_UNKNOWN;
  int Width = 0;
  int Order = 0;
  int Dec = 0;
  T_Logic Grouped = kLogicFalse;

 private:
  std::string F_Fld_Names;
  std::string F_Fld_AName;
  std::string F_Fld_LName;
  std::string F_Fld_Alias;
};

class O_Search_User_Col_List {
 public:
  // Reloads the rows of `Form_Name` and the company, in COL_ORDER order;
  // rows with an empty FLD_NAMES are skipped. The form name and company are
  // bound. When the table does not exist for the session the list keeps
  // its items; a failing read leaves it empty.
  void Load(const std::string& session_id, const std::string& comp_id);

  int Count() const { return static_cast<int>(f_items.size()); }
  O_Search_User_Col* Get_Index(int i) const;
  void Add(std::unique_ptr<O_Search_User_Col> item) { f_items.push_back(std::move(item)); }
  void Clear() { f_items.clear(); }
  // The first item whose Col_Name equals the name exactly; null.
  O_Search_User_Col* Get_User_Column(const std::string& col_name) const;
  // Orders the items by Order, ascending.
  void Sort_by_Order();
  // Per item its name of each language behind its alias: the first, and
  // the second as a line of its own when it differs; a grouped item as
  // "MAX(" + name + ") As " + name.
  TStringList Query_Flds_Text() const;

  std::string Form_Name;

 private:
  std::vector<std::unique_ptr<O_Search_User_Col>> f_items;
};

}  // namespace vdo

// The user's search columns: splitting FLD_NAMES and reading the rows.
#include "grids/search/user_cols.h"

#include <algorithm>

#include "core/number.h"
#include "core/text.h"
#include "data/query.h"
#include "data/table_names.h"
#include "session/sys_params.h"

namespace vdo {

namespace {
constexpr const char* kUser_Col_Table = "S_REP_USER_COL_TBL";
constexpr const char* kSearch_Grid_Rows = "SEARCH_GRID";
// The limit applies to the first-language name alone, counted after the alias has been taken off.
constexpr std::size_t kMax_Name = 100;
}  // namespace

// Works on the trimmed first two parts; a third part is ignored. The names and alias are emptied
// first, so an object split a second time keeps nothing of the earlier text. "T.QTY" gives alias T
// and QTY as both names.
void O_Search_User_Col::Split_Fld_Names(const std::string& fld_names) {
  F_Fld_Names = fld_names;
  F_Fld_AName.clear();
  F_Fld_LName.clear();
  F_Fld_Alias.clear();
  const TStringList parts = Split_By_Semicolon(fld_names);
  if (parts.empty()) return;
  const std::string first = Trim_Text(parts[0]);
  const std::size_t dot = first.find('.');
  if (dot == std::string::npos) {
    F_Fld_AName = first.substr(0, kMax_Name);
  } else {
    F_Fld_Alias = first.substr(0, dot);
    F_Fld_AName = first.substr(dot + 1, kMax_Name);
  }
  if (parts.size() < 2) {
    // Copying the name makes both languages read the same text, which is why Query_Flds_Text
    // writes a single line for such a column.
    F_Fld_LName = F_Fld_AName;
    return;
  }
  const std::string second = Trim_Text(parts[1]);
  const std::size_t second_dot = second.find('.');
  // Only the name is kept, since Alias_Fld_Name puts the first part's alias before either name:
  // "A.X;B.Y" yields A.X and A.Y.
  F_Fld_LName = second_dot == std::string::npos ? second : second.substr(second_dot + 1);
}

std::string O_Search_User_Col::NO_Alias_Fld_Name(T_Language language) const {
  return language == Get_First_Language() ? F_Fld_AName : F_Fld_LName;
}

std::string O_Search_User_Col::Alias_Fld_Name(T_Language language) const {
  const std::string name = NO_Alias_Fld_Name(language);
  return F_Fld_Alias.empty() ? name : F_Fld_Alias + "." + name;
}

// Counts from 0. The list keeps ownership, so the pointer is good only until the item is removed
// by Clear or a new Load.
O_Search_User_Col* O_Search_User_Col_List::Get_Index(int i) const {
  return i >= 0 && i < Count() ? f_items[static_cast<std::size_t>(i)].get() : nullptr;
}

O_Search_User_Col* O_Search_User_Col_List::Get_User_Column(const std::string& col_name) const {
  for (const auto& item : f_items)
    if (item->Col_Name == col_name) return item.get();
  return nullptr;
}

void O_Search_User_Col_List::Sort_by_Order() {
  // The stable sort leaves items with an equal Order in the sequence they already had.
  std::stable_sort(f_items.begin(), f_items.end(),
                   [](const auto& a, const auto& b) { return a->Order < b->Order; });
}

TStringList O_Search_User_Col_List::Query_Flds_Text() const {
  TStringList lines;
  for (const auto& item : f_items) {
    const std::string first = item->Alias_Fld_Name(Get_First_Language());
    const std::string second = item->Alias_Fld_Name(Get_Second_Language());
    auto line = [&item](const std::string& name) {
      return item->Grouped == kLogicTrue ? "MAX(" + name + ") As " + name : name;
    };
    lines.push_back(line(first));
    // The comparison covers alias and name together, so a field is not selected twice.
    if (second != first) lines.push_back(line(second));
  }
  return lines;
}

void O_Search_User_Col_List::Load(const std::string& session_id, const std::string& comp_id) {
  if (Table_Info_Exist(session_id, kUser_Col_Table) != 0) return;
  Clear();
  O_Query query;
  O_Flds& values = query.Query_Flds();
  // Each value's name must match a ## mark in the SQL text below.
  values.Add_Text_Fld("FORM_NAME", Form_Name);
  values.Add_Text_Fld("REP_TABLE_NAME", kSearch_Grid_Rows);
  values.Add_Text_Fld("COMP_ID", comp_id);
  query.SetSQL({"Select A.*", std::string("From &") + kUser_Col_Table + " A", "Where A.FORM_NAME = ##FORM_NAME",
                " And A.REP_TABLE_NAME = ##REP_TABLE_NAME", " And A.COMP_ID = ##COMP_ID", "Order By A.COL_ORDER"});
  if (query.Open_Query(session_id) != 0) return;
  for (; !query.Eof(); query.Next()) {
    const std::string fld_names = query.AsText_trim("FLD_NAMES");
    if (fld_names.empty()) continue;
    auto item = std::make_unique<O_Search_User_Col>();
    item->Form_Name = Form_Name;
    item->Caption_Id = query.AsText_trim("CAPTION_ID");
    item->ACaption = query.AsText_trim("ACAPTION");
    item->LCaption = query.AsText_trim("LCAPTION");
    item->Width = query.AsInt("COL_WIDTH");
    item->Order = query.AsInt("COL_ORDER");
    item->Dec = query.AsInt("COL_DEC");
    item->Split_Fld_Names(fld_names);
    item->Col_Data_Type = query.AsText_trim("COL_DATA_TYPE");
    item->Data_Type = Letter2Data_Type(item->Col_Data_Type);
    item->Grouped = query.AsLogic("EXP_RESULT");
    // The name follows the stored order, not the position in the list: COL_ORDER 3 gives
    // SEARCH_GRID_COL_3 even for the first row. Rows that share an order share the name, and
    // Get_User_Column then answers the first of them.
    item->Col_Name = "SEARCH_GRID_COL_" + std::to_string(item->Order);
    Add(std::move(item));
  }
}

}  // namespace vdo

// The ID tree: the coded items of one dictionary entry (a chart of
// accounts, a tree of distributors) shown as a tree. Every row of the
// entry's master table is a node whose `ID` is the item's code, under the
// node of its father code (the code cut one level up by the entry's
// format), with chosen columns as its texts in both languages.
//
// Loading (`Begin_Loading`) reads the rows up to `Max_Level` in one select
// ordered by level and code, so each father is in the tree before its sons;
// a row whose father is not in the tree becomes a top-level node. Without a
// level column nothing is read.
//
// States. A tree is unloaded until the first `Begin_Loading` that finds its
// dictionary; from then on every change of `Dictionary_Id`, `Key_fld_Name`,
// `Level_fld_Name`, `Max_Level` or `TableInfo` clears and reloads it.
// Loading is incremental (`Incremental_Loading` "1") until the first
// `FullExpand`, which turns it off for the rest of the tree's life and
// loads every level up to `Max_Level`. While it is incremental, a node that
// is not a detail shows as expandable, and expanding it reads its sons
// once: one select of the codes below its own at the next level. A detail
// node never reads sons.
//
// Statements. Values (the maximum level, the code pattern, the next level,
// the entry's filter values) are bound; the key and level column names
// stand in the SQL text only when they are plain names, otherwise nothing
// is read. A failed read adds no nodes and is not reported.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "controls/trees/tree_view.h"
#include "core/field_list.h"
#include "core/lines.h"

namespace vdo {

class O_Dict;
class O_Query;
class O_Table_Info;
class O_CustomIDTree;

// Fills the list with the columns shown as texts of one language.
using Get_Arabic_Fields = std::function<void(O_Flds& Aflds)>;
using Get_Latin_Fields = std::function<void(O_Flds& Aflds)>;

class O_IDTreeNode : public O_TreeNode {
 public:
  explicit O_IDTreeNode(O_Tree_Model* tree) : O_TreeNode(tree) {}

  // "1" once the node's sons were read from the table.
  T_Logic Loaded() const { return F_Loaded; }
  void Set_Loaded() { F_Loaded = kLogicTrue; }
  // "1" for a detail item, which has no sons.
  T_Logic Detailed() const { return F_Detailed; }
  void SetDetailed(T_Logic detailed) { F_Detailed = detailed; }
  // The item's level in its code format.
  int ID_Level() const { return F_ID_Level; }
  void SetID_Level(int level) { F_ID_Level = level; }

  // The node's own dictionary id, else its ID tree's `Dictionary_Id`.
  std::string Dict_Id() const override;
  // A node that is not a detail has sons to show while its ID tree loads
  // incrementally; otherwise when it has children.
  bool HasChildren() const override;

 private:
  T_Logic F_Loaded = kLogicFalse;
  T_Logic F_Detailed = kLogicFalse;
  int F_ID_Level = 0;
};

class O_CustomIDTree : public O_Tree {
 public:
  explicit O_CustomIDTree(QWidget* parent = nullptr);
  ~O_CustomIDTree() override;

  // ---- What is read
  // The table read: the dictionary's master table once the tree has a
  // dictionary (the reader replaces the stored one by it).
  O_Table_Info* TableInfo();
  void SetTableInfo(O_Table_Info* info);
  // A query a caller may keep with the tree (not owned, not used here).
  O_Query* Query() const { return F_Query; }
  void SetQuery(O_Query* query) { F_Query = query; }
  // Stores the id and takes the entry of the session's company.
  void SetDictionary_Id(const std::string& id) override;
  // The entry of `Dictionary_Id` for the session, looked up on first read;
  // null without one.
  O_Dict* Dict();
  const std::string& Key_fld_Name() const { return F_Key_fld_Name; }
  void SetKey_fld_Name(const std::string& name);
  // The level column; when empty and the dictionary's format has more than
  // one level, "ID_LEVEL" (then stored).
  std::string Level_fld_Name();
  void SetLevel_fld_Name(const std::string& name);
  // Deepest level a full load reads; 1 at creation; values <= 0 ignored.
  int Max_Level() const { return F_Max_Level; }
  void SetMax_Level(int level);
  T_Logic Incremental_Loading() const { return F_Incremental_Loading; }
  void SetIncremental_Loading(T_Logic value) { F_Incremental_Loading = value; }
  // "1" once a load has run.
  T_Logic Worked() const { return F_Worked; }
  Get_Arabic_Fields Get_Arabic_Fields_Event;
  Get_Latin_Fields Get_Latin_Fields_Event;
  // The names of the columns shown in each language.
  const TStringList& Aused_flds() const { return F_Aused_flds; }
  const TStringList& Lused_flds() const { return F_Lused_flds; }
  // The smaller of the two name lists' counts.
  int Used_Flds_Count() const;

  // ---- Loading
  // "0" without table and dictionary id, and (tree cleared) without
  // dictionary; otherwise loads as the header says and answers "1", also
  // when the read fails.
  T_Logic Begin_Loading();
  // The row's node under its father (the code cut to level - 1), or at the
  // top level when the father is not in the tree.
  O_IDTreeNode* Add_Child_Node_By_Flds(const O_Flds& row);
  O_IDTreeNode* Add_Current_Node_Child_By_Flds(const O_Flds& row);
  // A new node of this tree filled from the row, added under the father
  // (none: top level).
  O_IDTreeNode* Add_Node_By_Flds(O_TreeNode* father, const O_Flds& row);
  // The node's code, level, detail flag and texts from the row.
  void Load_Node_data_From_Flds(O_IDTreeNode* node, const O_Flds& row);
  // Reads the node's code record under the dictionary's search filter and
  // loads it; the read's status (0 without dictionary).
  int Load_Node_data(O_IDTreeNode* node);

  // ---- Expanding
  // Reads the node's sons first (see the header).
  void Expand_Node(O_TreeNode* node) override;
  // Turns incremental loading off and loads every level first.
  void FullExpand() override;

 private:
  void Collect_Used_Flds();
  void Load_Sons(O_IDTreeNode* node);
  // The father of a row's code: from the codes loaded by the running
  // `Begin_Loading`, else searched in the tree.
  O_TreeNode* Father_Of(const std::string& code, int level);
  // Clears the tree and, once a load has run, loads again.
  void Reload();

  O_Table_Info* F_TableInfo = nullptr;
  O_Query* F_Query = nullptr;
  T_Logic F_Worked = kLogicFalse;
  std::string F_Key_fld_Name;
  std::string F_Level_fld_Name;
  int F_Max_Level = 1;
  O_Dict* F_Dict = nullptr;
  TStringList F_Aused_flds;
  TStringList F_Lused_flds;
  T_Logic F_Incremental_Loading = kLogicTrue;
  // The codes added by the running load, so that a father is found by its
  // code without walking the tree; null outside a load.
  std::unordered_map<std::string, O_TreeNode*>* f_loading_ids = nullptr;
};

}  // namespace vdo

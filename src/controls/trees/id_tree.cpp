// The ID tree: loading by levels, sons read on expansion, the writers that
// reload (rules in id_tree.h).
#include "controls/trees/id_tree.h"

#include <algorithm>

#include "core/code_format.h"
#include "core/sql_text.h"
#include "core/text.h"
#include "data/access_filter.h"
#include "data/dict.h"
#include "data/dict_codes.h"
#include "data/dict_load.h"
#include "data/query.h"
#include "data/record_reads.h"

namespace vdo {

namespace {

// The stem of the parameters of the tree's selects.
constexpr const char* kParam_Stem = "IDT";

// The names of the fields the event put in a fresh list.
template <class Event>
TStringList Field_Names(const Event& event) {
  // An unset event gives an empty list, and a null entry in the filled list is skipped. An empty
  // list on either side makes Used_Flds_Count 0, so the nodes are then loaded without texts.
  TStringList names;
  if (!event) return names;
  O_Flds flds;
  event(flds);
  for (int i = 0; i < flds.count(); ++i)
    if (const O_Fld* fld = flds.Get(i)) names.push_back(fld->Name());
  return names;
}

}  // namespace

// ---------------------------------------------------------------------------
// O_IDTreeNode

std::string O_IDTreeNode::Dict_Id() const {
  const std::string own = O_TreeNode::Dict_Id();
  if (!own.empty()) return own;
  const auto* tree = dynamic_cast<const O_CustomIDTree*>(Tree());
  return tree != nullptr ? tree->Dictionary_Id() : own;
}

bool O_IDTreeNode::HasChildren() const {
  const auto* tree = dynamic_cast<const O_CustomIDTree*>(Tree());
  // Answers from the flags alone, without a select: a node not read yet has no sons in memory, and
  // without this test it would not show as expandable.
  if (F_Detailed == kLogicFalse && tree != nullptr && tree->Incremental_Loading() == kLogicTrue) return true;
  return O_TreeNode::HasChildren();
}

// ---------------------------------------------------------------------------
// O_CustomIDTree: properties

O_CustomIDTree::O_CustomIDTree(QWidget* parent) : O_Tree(parent) {}

O_CustomIDTree::~O_CustomIDTree() = default;

O_Table_Info* O_CustomIDTree::TableInfo() {
  if (O_Dict* dict = Dict()) F_TableInfo = dict->Table_Info();
  return F_TableInfo;
}

void O_CustomIDTree::SetTableInfo(O_Table_Info* info) {
  if (info == F_TableInfo) return;
  Clear();
  F_TableInfo = info;
  if (F_Worked == kLogicTrue) Begin_Loading();
}

void O_CustomIDTree::SetDictionary_Id(const std::string& id) {
  if (id == Dictionary_Id()) return;
  // The old nodes go before the id changes, because a node without its own id answers the tree's
  // Dictionary_Id and would otherwise pass to the new dictionary.
  Clear();
  O_Tree::SetDictionary_Id(id);
  F_Dict = id.empty() ? nullptr : Get_Dict_By_Id(session_id(), id);
  if (F_Worked == kLogicTrue) Begin_Loading();
}

O_Dict* O_CustomIDTree::Dict() {
  if (F_Dict == nullptr && !Dictionary_Id().empty()) F_Dict = Get_Dict_By_Id(session_id(), Dictionary_Id());
  return F_Dict;
}

void O_CustomIDTree::SetKey_fld_Name(const std::string& name) {
  if (name == F_Key_fld_Name) return;
  F_Key_fld_Name = name;
  Reload();
}

std::string O_CustomIDTree::Level_fld_Name() {
  if (F_Level_fld_Name.empty()) {
    if (O_Dict* dict = Dict(); dict != nullptr && dict->Format().Max_levels() > 1) F_Level_fld_Name = "ID_LEVEL";
  }
  return F_Level_fld_Name;
}

void O_CustomIDTree::SetLevel_fld_Name(const std::string& name) {
  if (name == F_Level_fld_Name) return;
  F_Level_fld_Name = name;
  Reload();
}

void O_CustomIDTree::SetMax_Level(int level) {
  if (level <= 0 || level == F_Max_Level) return;
  F_Max_Level = level;
  Reload();
}

void O_CustomIDTree::Reload() {
  Clear();
  if (F_Worked == kLogicTrue) Begin_Loading();
}

int O_CustomIDTree::Used_Flds_Count() const {
  // The smaller count keeps the index of the text loop within both lists: 3 Arabic and 2 Latin
  // names give 2, and the third Arabic column is not loaded.
  return static_cast<int>(std::min(F_Aused_flds.size(), F_Lused_flds.size()));
}

// ---------------------------------------------------------------------------
// Loading

void O_CustomIDTree::Collect_Used_Flds() {
  F_Aused_flds = Field_Names(Get_Arabic_Fields_Event);
  F_Lused_flds = Field_Names(Get_Latin_Fields_Event);
}

T_Logic O_CustomIDTree::Begin_Loading() {
  if (TableInfo() == nullptr && Dictionary_Id().empty()) return kLogicFalse;
  Clear();
  O_Dict* dict = Dict();
  if (dict == nullptr) return kLogicFalse;
  Collect_Used_Flds();
  // Set before the column check and the read, so a load that read nothing still counts: setting a
  // valid Key_fld_Name afterwards loads again through Reload.
  F_Worked = kLogicTrue;

  const std::string level_column = Level_fld_Name();
  // These two names go into the SQL text itself and cannot be bound, so a name that fails the
  // check ends the load with an empty tree.
  if (level_column.empty() || !Is_Dict_Column_Name(level_column) || !Is_Dict_Column_Name(F_Key_fld_Name))
    return kLogicTrue;
  Sql_Lines where = Dict_Filter_Lines(*dict, "", kLogicFalse, kParam_Stem);
  if (!where.lines.empty()) where.lines.push_back(" AND ");
  const std::string max_param = std::string(kParam_Stem) + "_MAX_LEVEL";
  where.lines.push_back(level_column + " <= :" + max_param);
  where.params.push_back({max_param, std::to_string(F_Max_Level), IS_NUMBER, false});
  // Level before key puts each father's row ahead of its sons' rows, which Father_Of needs, since
  // during the load it finds only codes already added. The second entry brings its own comma.
  const TStringList order = {level_column, "," + F_Key_fld_Name};

  O_Query query;
  if (Open_Table_Info_Select_Ordered(session_id(), TableInfo(), &where, &order, kLogicFalse, "", &query) == 0) {
    std::unordered_map<std::string, O_TreeNode*> ids;
    // The member points to a local map, so it must be null again however the loop ends, also when
    // a row throws. The EndUpdate beside it keeps the tree from staying blocked.
    f_loading_ids = &ids;
    BeginUpdate();
    try {
      for (; !query.Eof(); query.Next()) Add_Child_Node_By_Flds(*query.GetFlds());
    } catch (...) {
      f_loading_ids = nullptr;
      EndUpdate();
      throw;
    }
    f_loading_ids = nullptr;
    EndUpdate();
  }
  if (Has_Nodes()) {
    Set_Current_Quiet(Root()->GetNode(0));
    SetRow(0);
    Changed();
  }
  return kLogicTrue;
}

O_TreeNode* O_CustomIDTree::Father_Of(const std::string& code, int level) {
  if (level < 2) return nullptr;
  O_Dict* dict = Dict();
  // A level 3 row looks for its code cut at level 2. Levels below 2 have no father, and without a
  // dictionary the code is searched uncut.
  const std::string father = dict != nullptr ? dict->Format().Level_Text(code, level - 1) : code;
  if (f_loading_ids != nullptr) {
    // While a load runs the map alone decides: a miss means top level, and no walk of the tree
    // follows.
    const auto found = f_loading_ids->find(father);
    return found != f_loading_ids->end() ? found->second : nullptr;
  }
  return GetIDItem(father);
}

O_IDTreeNode* O_CustomIDTree::Add_Child_Node_By_Flds(const O_Flds& row) {
  const std::string level_column = Level_fld_Name();
  const int level = level_column.empty() ? 1 : row.AsInt(level_column);
  return Add_Node_By_Flds(Father_Of(row.AsText(F_Key_fld_Name), level), row);
}

O_IDTreeNode* O_CustomIDTree::Add_Current_Node_Child_By_Flds(const O_Flds& row) {
  return Add_Node_By_Flds(Current_Node(), row);
}

O_IDTreeNode* O_CustomIDTree::Add_Node_By_Flds(O_TreeNode* father, const O_Flds& row) {
  auto node = std::make_unique<O_IDTreeNode>(this);
  O_IDTreeNode* added = node.get();
  // Filled before it is added, so the node already has its code when Add links it and when the map
  // takes that code as a key. The raw pointer is kept because Add takes the ownership.
  Load_Node_data_From_Flds(added, row);
  Add(father, std::move(node));
  // The first node of a code is the one its sons go under.
  if (f_loading_ids != nullptr) f_loading_ids->emplace(added->ID(), added);
  return added;
}

void O_CustomIDTree::Load_Node_data_From_Flds(O_IDTreeNode* node, const O_Flds& row) {
  const std::string level_column = Level_fld_Name();
  node->SetID(row.AsText(F_Key_fld_Name));
  node->SetID_Level(level_column.empty() ? 1 : row.AsInt(level_column));
  O_Dict* dict = Dict();
  // With a format of fewer than two levels no item can have sons, so the row's DETAILED column is
  // not asked.
  if (dict == nullptr || dict->Format().Max_levels() < 2)
    node->SetDetailed(kLogicTrue);
  else
    node->SetDetailed(row.Name_AsLogic("DETAILED"));
  // Cleared first, because Load_Node_data can call this again for a node that already has texts.
  node->ATexts().clear();
  node->LTexts().clear();
  for (int i = 0; i < Used_Flds_Count(); ++i) {
    if (const O_Fld* fld = row.Fld_Is_Exist(F_Aused_flds[i])) node->ATexts().push_back(fld->AsText());
    if (const O_Fld* fld = row.Fld_Is_Exist(F_Lused_flds[i])) node->LTexts().push_back(fld->AsText());
  }
  Tree_Repaint();
}

int O_CustomIDTree::Load_Node_data(O_IDTreeNode* node) {
  O_Dict* dict = Dict();
  if (dict == nullptr) return 0;
  O_Flds row;
  const int rc = Get_Dict_Code_Rec_Filtered(dict, node->ID(), "", row, kLogicFalse);
  if (rc == 0) Load_Node_data_From_Flds(node, row);
  return rc;
}

// ---------------------------------------------------------------------------
// Expanding

void O_CustomIDTree::Load_Sons(O_IDTreeNode* node) {
  // Sons already in memory, from a full load or added by a caller, also stop the read; otherwise
  // they would appear twice.
  if (F_Worked != kLogicTrue || node->Count() > 0 || node->Detailed() == kLogicTrue ||
      node->Loaded() == kLogicTrue)
    return;
  O_Dict* dict = Dict();
  if (dict == nullptr) return;
  const std::string level_column = Level_fld_Name();
  // Read once, whatever the read gives.
  node->Set_Loaded();
  if (!Is_Dict_Column_Name(level_column) || !Is_Dict_Column_Name(F_Key_fld_Name)) return;
  // The entry's own filter keeps the sons within the entity, as the full
  // load does.
  Sql_Lines where = Dict_Filter_Lines(*dict, "", kLogicFalse, kParam_Stem);
  if (!where.lines.empty()) where.lines.push_back(" AND ");
  Sql_Lines sons = Key_Sons_Condition(F_Key_fld_Name, node->ID(), dict, std::string(kParam_Stem) + "_SONS");
  where.lines.insert(where.lines.end(), sons.lines.begin(), sons.lines.end());
  where.params.insert(where.params.end(), sons.params.begin(), sons.params.end());
  // Narrows the codes below the node to the next level: a node of level 2 gets rows of level 3,
  // and their own sons wait until those nodes are expanded.
  const std::string level_param = std::string(kParam_Stem) + "_LEVEL";
  where.lines.push_back(" And " + level_column + " = :" + level_param);
  where.params.push_back({level_param, std::to_string(node->ID_Level() + 1), IS_NUMBER, false});
  const TStringList order = {F_Key_fld_Name};

  O_Query query;
  if (Open_Table_Info_Select_Ordered(session_id(), TableInfo(), &where, &order, kLogicFalse, "", &query) != 0)
    return;
  BeginUpdate();
  try {
    for (; !query.Eof(); query.Next()) Add_Node_By_Flds(node, *query.GetFlds());
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void O_CustomIDTree::Expand_Node(O_TreeNode* node) {
  if (F_Incremental_Loading == kLogicTrue) {
    // The sons must be in the tree before the base expands the node, since opening counts the rows
    // of the sons present at that moment.
    if (auto* id_node = dynamic_cast<O_IDTreeNode*>(node)) Load_Sons(id_node);
  }
  O_Tree::Expand_Node(node);
}

void O_CustomIDTree::FullExpand() {
  if (F_Worked == kLogicTrue && F_Incremental_Loading == kLogicTrue) {
    // Turned off before the load, so HasChildren goes by the nodes really present and a second
    // FullExpand opens the tree without reading again.
    F_Incremental_Loading = kLogicFalse;
    Begin_Loading();
  }
  O_Tree::FullExpand();
}

}  // namespace vdo

// The tree's node model: numbering, counts, selection, building, moving and
// searches (rules in tree_model.h).
#include "controls/trees/tree_model.h"

#include <algorithm>

#include "core/obj_list.h"
#include "core/session_info.h"
#include "core/text.h"
#include "session/sys_params.h"

namespace vdo {

namespace {

// The miss of the search by `Index`; never leaves this file.
class TreeError {};

// Deepest level a node may have and still take children.
constexpr int kMax_Parent_Level = 255;

}  // namespace

// ---------------------------------------------------------------------------
// o_treenode_list

O_TreeNode* o_treenode_list::get_item(int i) const { return checked_at(f_items, i).get(); }

O_TreeNode* o_treenode_list::get_by_id(const std::string& id) const {
  for (const auto& node : f_items)
    if (node->ID() == id) return node.get();
  return nullptr;
}

O_TreeNode* o_treenode_list::get_by_code_id(const std::string& id) const {
  for (const auto& node : f_items)
    if (node->Code_ID() == id) return node.get();
  return nullptr;
}

// ---------------------------------------------------------------------------
// O_TreeNode

O_TreeNode::O_TreeNode(O_Tree_Model* tree) : FTree(tree) {}

O_TreeNode::~O_TreeNode() = default;

void O_TreeNode::SetExpanded(bool value) { FTree->Set_Expanded(this, value); }

TStringList& O_TreeNode::Texts() { return FTree->Shows_Second_Language() ? FLTexts : FATexts; }

int O_TreeNode::Index() { return FTree->Index_Of(this); }

int O_TreeNode::Level() const {
  int level = 0;
  for (const O_TreeNode* p = FParent; p != nullptr; p = p->FParent) ++level;
  return level;
}

void O_TreeNode::SetLevel(int level) { FTree->Set_Level(this, level); }

int O_TreeNode::TopItem() {
  if (FParent == nullptr) return 0;
  O_TreeNode* top = this;
  while (top->FParent->FParent != nullptr) top = top->FParent;
  return top->Index();
}

O_TreeNode* O_TreeNode::GetNode(int i) const { return i >= 0 && i < Count() ? f_sons.f_items[i].get() : nullptr; }

std::string O_TreeNode::GetAText(int i) const { return checked_at(FATexts, i, index_error::list_index_out_of_bounds); }
std::string O_TreeNode::GetLText(int i) const { return checked_at(FLTexts, i, index_error::list_index_out_of_bounds); }
std::string O_TreeNode::GetText(int i) { return checked_at(Texts(), i, index_error::list_index_out_of_bounds); }

void O_TreeNode::SetAText(int i, const std::string& text) {
  if (i < 0 || i >= static_cast<int>(FATexts.size())) return;
  FATexts[i] = text;
  if (FParent != nullptr && !FTree->Shows_Second_Language()) {
    if (FParent->FState) FTree->Repaint_Node(this);
    Change_Notify();
  }
}

void O_TreeNode::SetLText(int i, const std::string& text) {
  if (i < 0 || i >= static_cast<int>(FLTexts.size())) return;
  FLTexts[i] = text;
  if (FParent != nullptr && FTree->Language() != Get_First_Language()) {
    if (FParent->FState) FTree->Repaint_Node(this);
    Change_Notify();
  }
}

void O_TreeNode::SetText(int i, const std::string& text) {
  if (FTree->Shows_Second_Language())
    SetLText(i, text);
  else
    SetAText(i, text);
}

int O_TreeNode::GetFirstChild() { return Count() == 0 ? -1 : f_sons.f_items.front()->Index(); }
int O_TreeNode::GetLastChild() { return Count() == 0 ? -1 : f_sons.f_items.back()->Index(); }

// The value and the result are pre-order numbers, as Index gives them, not positions among the
// sons. A number that is no son's, or the last son's, gives -1.
int O_TreeNode::GetNextChild(int value) {
  for (int i = 0; i < Count(); ++i)
    if (f_sons.f_items[i]->Index() == value) return i + 1 < Count() ? f_sons.f_items[i + 1]->Index() : -1;
  return -1;
}

int O_TreeNode::GetPrevChild(int value) {
  for (int i = 0; i < Count(); ++i)
    if (f_sons.f_items[i]->Index() == value) return i > 0 ? f_sons.f_items[i - 1]->Index() : -1;
  return -1;
}

void O_TreeNode::Expand_Parents() {
  for (O_TreeNode* p = FParent; p != nullptr; p = p->FParent) p->SetExpanded(true);
}

void O_TreeNode::FullExpand() {
  if (HasItems()) Expand();
  for (int i = 0; i < Count(); ++i) f_sons.f_items[i]->FullExpand();
}

void O_TreeNode::MoveTo(int destination, T_AttachMode mode) { FTree->Move_Node(destination, Index(), mode); }

int O_TreeNode::GetDisplayWidth() { return FTree->GetNodeDisplayWidth(this); }

T_Logic O_TreeNode::Search_text_In_Node(const std::string& text) {
  const TStringList& texts = FTree->Language() == Get_First_Language() ? FATexts : FLTexts;
  const std::string haystack = Trim_Upper(FID + " " + Join_List_Text(texts, " "));
  return Pos_Text(Trim_Upper(text), haystack) > 0 ? kLogicTrue : kLogicFalse;
}

void O_TreeNode::Free_Data() {
  delete FData;
  FData = nullptr;
}

void O_TreeNode::Change_Notify() {
  // Nothing shown changes for the root, for a node under a closed father or during a quiet
  // expansion, whose caller measures at the end.
  if (FParent == nullptr || !FParent->FState || FTree->f_quiet) return;
  // Within a bulk update the extent is measured once at its end.
  if (FTree->In_Bulk())
    FTree->f_bulk_other_change = true;
  else
    FTree->Update_Extent();
}

// ---------------------------------------------------------------------------
// O_Tree_Model: numbering

O_Tree_Model::O_Tree_Model() : f_session_id(Default_Session_Id()) { Reset(); }

bool O_Tree_Model::Shows_Second_Language() const { return FLang == Get_Second_Language(); }

O_Tree_Model::~O_Tree_Model() = default;

void O_Tree_Model::Reset() {
  // The root is created on first use and after Clear, and stays open, so top-level nodes are
  // shown. Zeroing UpdateCount also ends a running bulk update; BeginUpdate therefore has to come
  // after a Clear.
  if (!FRootNode) FRootNode = std::make_unique<O_TreeNode>(this);
  FRootNode->FState = true;
  FRootNode->FIndex = 0;
  FSelectedItem = FRootNode.get();
  FGoodNode = FRootNode.get();
  FPrevItem = nullptr;
  FBlockInsert = false;
  UpdateCount = 0;
  Sync_Rows();
}

// Tells where a stands against b in pre-order. The deeper node climbs to the other's level, then
// both climb until they share a father and their positions decide. Equal positions mean one is an
// ancestor of the other, and the deeper one comes after. A comparison with the root, or between
// two trees, gives invalid.
O_Tree_Model::Order O_Tree_Model::Compare(const O_TreeNode* a, const O_TreeNode* b) const {
  if (a == b) return Order::same;
  int la = a->Level();
  int lb = b->Level();
  const bool a_deeper = la > lb;
  const O_TreeNode* x = a;
  const O_TreeNode* y = b;
  for (; la > lb; --la) x = x->FParent;
  for (; lb > la; --lb) y = y->FParent;
  while (x->FParent != y->FParent) {
    x = x->FParent;
    y = y->FParent;
  }
  if (x->FParent == nullptr) return Order::invalid;
  if (x->f_pos > y->f_pos) return Order::after;
  if (x->f_pos == y->f_pos) return a_deeper ? Order::after : Order::before;
  return Order::before;
}

// FGoodNode marks how far in pre-order the stored numbers are right. When it lies after the node,
// it goes back to the previous sibling or, for a first son, to the father; a mark at or before the
// node stays. Comparing with the root gives invalid, which puts the mark on the root.
void O_Tree_Model::Move_Back(O_TreeNode* node) {
  switch (Compare(FGoodNode, node)) {
    case Order::same:
    case Order::before:
      return;
    case Order::after:
      FGoodNode = node->f_pos > 0 ? node->FParent->f_sons.f_items[node->f_pos - 1].get() : node->FParent;
      return;
    case Order::invalid:
      FGoodNode = FRootNode.get();
      return;
  }
}

// The next node in pre-order, collapsed branches included; none at the end.
static O_TreeNode* Next_In_Pre_Order(O_TreeNode* node) {
  if (node->Count() > 0) return node->GetNode(0);
  for (; node->Parent() != nullptr; node = node->Parent()) {
    O_TreeNode* next = node->Parent()->GetNode(node->GetNodeOrder() + 1);
    if (next != nullptr) return next;
  }
  return nullptr;
}

// Walks on from FGoodNode and gives each node the next number: with the mark on number 3, asking
// for the node at 7 numbers 4 to 7. The mark moves forward only when the node was reached, so what
// lies up to it can be relied on.
void O_Tree_Model::Number_Up_To(O_TreeNode* node) {
  Move_Back(node);
  O_TreeNode* at = FGoodNode;
  int number = at == FRootNode.get() ? 0 : at->FIndex;
  while (at != node) {
    at = Next_In_Pre_Order(at);
    if (at == nullptr) return;  // not a node of this tree
    at->FIndex = ++number;
  }
  FGoodNode = node;
}

int O_Tree_Model::Index_Of(O_TreeNode* node) {
  if (node == FRootNode.get()) return 0;
  // Numbers are given on demand: a node at or before the mark answers its stored number, a later
  // one is numbered first. With the mark on the root no stored number can be relied on.
  if (FGoodNode == FRootNode.get() || Compare(node, FGoodNode) == Order::after) Number_Up_To(node);
  return node->FIndex;
}

// Pre-order numbers grow from sibling to sibling, so the branch holding the index starts at the
// last son whose number is not above it. With sons numbered 1, 5 and 9, index 7 leads into son 5.
// A node with no such son ends the search with TreeError, which Node_Of_Index turns into
// ETreeError.
O_TreeNode* O_Tree_Model::Find_Index_Below(O_TreeNode* node, int index) {
  for (;;) {
    if (node->Index() == index) return node;
    auto& items = node->f_sons.f_items;
    int lo = 0;
    int hi = static_cast<int>(items.size()) - 1;
    int found = -1;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      if (items[mid]->Index() <= index) {
        found = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    if (found < 0) throw TreeError();
    node = items[found].get();
  }
}

O_TreeNode* O_Tree_Model::Node_Of_Index(int index) {
  if (FSelectedItem != nullptr && FSelectedItem != FRootNode.get() && FSelectedItem->Index() == index)
    return FSelectedItem;
  try {
    return Find_Index_Below(FRootNode.get(), index);
  } catch (const TreeError&) {
    throw ETreeError(kTree_Err_Not_Found);
  }
}

// ---------------------------------------------------------------------------
// Rows

void O_Tree_Model::Change_Count(O_TreeNode* node, int delta) {
  // FExpandCount is the number of rows shown below a node. The change goes up through open nodes
  // and stops at the first closed one, whose count stays 0 and whose ancestors show none of these
  // rows.
  for (; node != nullptr && node->FState; node = node->FParent) node->FExpandCount += delta;
}

O_TreeNode* O_Tree_Model::GetVisibleNode(int row) {
  // Here p counts from 1 among the rows below the node, and each son takes one row plus its own
  // FExpandCount. With A open over two sons, then B, row 3 starts as p 4, becomes 3 after A and 1
  // after A's two rows, which is B.
  int p = row + 1;
  O_TreeNode* node = FRootNode.get();
  if (p < 1 || p > node->FExpandCount) return nullptr;
  for (;;) {
    auto& items = node->f_sons.f_items;
    if (node->FExpandCount == static_cast<int>(items.size())) return items[p - 1].get();
    O_TreeNode* next = nullptr;
    for (auto& child : items) {
      if (p == 1) return child.get();
      --p;
      if (p <= child->FExpandCount) {
        next = child.get();
        break;
      }
      p -= child->FExpandCount;
    }
    if (next == nullptr) throw ETreeError(kTree_Err_Not_Found);
    node = next;
  }
}

// The reverse of GetVisibleNode: adds the rows of the siblings before the node at each level, and
// one for each father passed. With A open over A1 and A2, A2 gets 1 for A1 plus 1 for A, so row 2.
// The root gives -1, and the result holds only for a visible node.
int O_Tree_Model::Row_Of(const O_TreeNode* node) const {
  int row = 0;
  const O_TreeNode* at = node;
  while (at->FParent != nullptr) {
    const auto& items = at->FParent->f_sons.f_items;
    for (int i = 0; i < at->f_pos; ++i) row += 1 + items[i]->FExpandCount;
    at = at->FParent;
    if (at->FParent != nullptr) ++row;
  }
  return node->FParent == nullptr ? -1 : row;
}

bool O_Tree_Model::Sync_Rows() {
  if (FBlockInsert) return true;
  const int old_count = f_row_count;
  f_row_count = FRootNode->FExpandCount;
  if (FSelectedItem != FRootNode.get()) {
    // When the current node has become hidden, this call moves the selection to its nearest
    // visible ancestor and runs BeforeChange and OnChange.
    SetSelectedItem(FSelectedItem->Index());
    // The row follows the current node even when its number did not change
    // (nodes added or removed above it).
    if (FSelectedItem != FRootNode.get()) f_row = Row_Of(FSelectedItem);
  }
  if (f_row >= f_row_count) f_row = std::max(0, f_row_count - 1);
  Rows_Resized();
  return old_count != f_row_count;
}

// ---------------------------------------------------------------------------
// Selection

int O_Tree_Model::SelectedItem() {
  // A read that may change the state: with the root as current, the node at the current row takes
  // over, and a hidden node gives way to its nearest visible ancestor.
  if (FSelectedItem == FRootNode.get() && Has_Nodes()) {
    if (O_TreeNode* node = GetVisibleNode(f_row)) FSelectedItem = node;
  }
  while (FSelectedItem != FRootNode.get() && !FSelectedItem->IsVisible()) FSelectedItem = FSelectedItem->FParent;
  return FSelectedItem->Index();
}

void O_Tree_Model::SetSelectedItem(int value) {
  if (FBlockInsert || value == SelectedItem()) return;
  // 0 is the root's number; while nodes exist the first node is taken instead. In an empty tree 0
  // already equals the current number and has returned above, so it is negative numbers that reach
  // the error.
  if (value == 0 && Has_Nodes()) value = 1;
  if (value <= 0) throw ETreeError(kTree_Err_Selection);
  O_TreeNode* node = Node_Of_Index(value);
  while (node->FParent != FRootNode.get() && !node->IsVisible()) node = node->FParent;
  O_TreeNode* old = FSelectedItem;
  if (BeforeChange) {
    T_Logic ok = kLogicTrue;
    BeforeChange(old, node, ok);
  }
  FPrevItem = old;
  FSelectedItem = node;
  f_row = Row_Of(node);
  Changed();
}

bool O_Tree_Model::Belongs(const O_TreeNode* node) const {
  if (node == nullptr) return false;
  while (node->FParent != nullptr) node = node->FParent;
  return node == FRootNode.get();
}

void O_Tree_Model::SetCurrent_Node(O_TreeNode* node) {
  if (Belongs(node)) SetSelectedItem(node->Index());
}

void O_Tree_Model::Changed() {
  if (OnChange) OnChange(FSelectedItem);
}

void O_Tree_Model::Make_Current_Building(O_TreeNode* node) {
  if (node == nullptr) throw ETreeError(kTree_Err_Current);
  // During a bulk update Index would number nodes on each add, so the pointer is set directly.
  // Neither way runs BeforeChange or OnChange.
  if (FBlockInsert) {
    FSelectedItem = node;
    return;
  }
  if (node->Index() != FSelectedItem->Index()) FSelectedItem = node;
}

// ---------------------------------------------------------------------------
// Building

void O_Tree_Model::Attach(O_TreeNode* parent, int position, std::unique_ptr<O_TreeNode> value) {
  O_TreeNode* node = value.get();
  auto& items = parent->f_sons.f_items;
  items.insert(items.begin() + position, std::move(value));
  // f_pos must equal the place in the list, since Compare and Row_Of rely on it; the siblings
  // after the new node move up by one.
  for (int i = position; i < static_cast<int>(items.size()); ++i) items[i]->f_pos = i;
  node->FParent = parent;
  node->FTree = this;
  // A collapsed parent shows nothing below it.
  if (!parent->FState && node->FState) Collapse_Quiet(node);
  // An open node with 3 rows below it adds 4 to the parent and on up through the open ancestors.
  // Move_Back comes last because it compares by the new father and position.
  Change_Count(parent, 1 + node->FExpandCount);
  Move_Back(node);
}

std::unique_ptr<O_TreeNode> O_Tree_Model::Leave(O_TreeNode* node) {
  O_TreeNode* parent = node->FParent;
  const int position = node->f_pos;
  auto& items = parent->f_sons.f_items;
  // Both steps need the old links: the mark may lie inside the leaving branch, and the rows are
  // taken off through the father. The unlinked branch then belongs to the caller.
  Move_Back(position > 0 ? items[position - 1].get() : parent);
  Change_Count(parent, -(1 + node->FExpandCount));
  std::unique_ptr<O_TreeNode> taken = std::move(items[position]);
  items.erase(items.begin() + position);
  for (int i = position; i < static_cast<int>(items.size()); ++i) items[i]->f_pos = i;
  node->FParent = nullptr;
  // A father left without sons closes, so a son added later does not show until the father is
  // expanded again; the root stays open.
  if (items.empty() && parent != FRootNode.get()) parent->FState = false;
  parent->Change_Notify();
  return taken;
}

int O_Tree_Model::Link_Node(O_TreeNode* node, std::unique_ptr<O_TreeNode> value, T_AttachMode mode) {
  if (node == nullptr) throw ETreeError(kTree_Err_Invalid_Index);
  O_TreeNode* added = value.get();
  // taInsert puts the value before the node among its siblings; the other modes make it the node's
  // last son. When a check throws, the value is freed with the call, so a raw pointer the caller
  // kept is no longer valid.
  if (mode == taInsert) {
    if (node->FParent == nullptr) throw ETreeError(kTree_Err_Invalid_Index);
    Attach(node->FParent, node->f_pos, std::move(value));
  } else {
    if (node->Level() > kMax_Parent_Level) throw ETreeError(kTree_Err_Depth);
    Attach(node, node->Count(), std::move(value));
  }
  int result = -1;
  // Outside a bulk update the node is numbered and measured at once. Inside one the result is -1
  // and the parent is kept for EndUpdate.
  if (!FBlockInsert) {
    Number_Up_To(added);
    result = added->FIndex;
    if (added->FParent->FState && !f_quiet) Update_Extent_Below(added->FParent);
  } else {
    f_bulk_parents.push_back(added->FParent);
  }
  Sync_And_Repaint();
  return result;
}

int O_Tree_Model::Add(O_TreeNode* parent, std::unique_ptr<O_TreeNode> value) {
  // The top-level way passes through AddChild and so makes the root current; adding under a given
  // parent leaves the choice of the current node alone.
  if (parent == nullptr) return AddChild(FRootNode.get(), std::move(value));
  return Link_Node(parent, std::move(value), taAdd);
}

int O_Tree_Model::AddChild(O_TreeNode* parent, std::unique_ptr<O_TreeNode> value) {
  if (parent == nullptr) throw ETreeError(kTree_Err_Invalid_Index);
  const int result = Link_Node(parent, std::move(value), taAddChild);
  Make_Current_Building(parent);
  return result;
}

int O_Tree_Model::Insert(O_TreeNode* parent, std::unique_ptr<O_TreeNode> value) {
  if (parent == nullptr) {
    O_TreeNode* node = value.get();
    AddChild(FRootNode.get(), std::move(value));
    Make_Current_Building(node);
    return 0;
  }
  const int result = Link_Node(parent, std::move(value), taInsert);
  Make_Current_Building(parent);
  return result;
}

void O_Tree_Model::Delete(int index) {
  if (index <= 0) throw ETreeError(kTree_Err_Invalid_Index);
  O_TreeNode* node = Node_Of_Index(index);
  auto inside = [node](const O_TreeNode* n) {
    for (; n != nullptr; n = n->FParent)
      if (n == node) return true;
    return false;
  };
  // The current node must not point into what is freed.
  if (inside(FSelectedItem)) {
    // The father takes over, for a top-level node the sibling before it, and else the root, from
    // which SelectedItem moves to the node at the current row.
    O_TreeNode* parent = node->FParent;
    if (parent != FRootNode.get())
      FSelectedItem = parent;
    else if (node->f_pos > 0)
      FSelectedItem = parent->f_sons.f_items[node->f_pos - 1].get();
    else
      FSelectedItem = FRootNode.get();
  }
  if (inside(FPrevItem)) FPrevItem = nullptr;
  std::unique_ptr<O_TreeNode> taken = Leave(node);
  taken.reset();
  Sync_And_Repaint();
}

void O_Tree_Model::Clear() {
  // The pointers go first, so none of them refers to a freed node while the root takes the whole
  // tree with it.
  FSelectedItem = nullptr;
  FPrevItem = nullptr;
  FGoodNode = nullptr;
  FRootNode.reset();
  Reset();
  Tree_Repaint();
}

void O_Tree_Model::Destroy_Data() {
  std::function<void(O_TreeNode*)> walk = [&walk](O_TreeNode* node) {
    for (auto& child : node->f_sons.f_items) walk(child.get());
    node->Free_Data();
  };
  walk(FRootNode.get());
}

static bool Is_Below(const O_TreeNode* node, const O_TreeNode* ancestor) {
  for (const O_TreeNode* p = node; p != nullptr; p = p->Parent())
    if (p == ancestor) return true;
  return false;
}

void O_Tree_Model::Move_Node(int destination, int source, T_AttachMode mode) {
  if (mode != taAddChild && destination <= 0) throw ETreeError(kTree_Err_Invalid_Index);
  if (destination == source) return;
  // Both numbers become pointers before the branch leaves, because its leaving shifts the numbers
  // after it.
  O_TreeNode* dest = Node_Of_Index(destination);
  O_TreeNode* src = Node_Of_Index(source);
  // A branch cannot go under itself: Leave would cut the destination off together with the source.
  if (Is_Below(dest, src)) return;
  if (dest->Level() > kMax_Parent_Level) throw ETreeError(kTree_Err_Depth);
  if (!dest->FState && src->FState) Collapse_Quiet(src);
  std::unique_ptr<O_TreeNode> taken = Leave(src);
  switch (mode) {
    case taAddChild:
      Attach(dest, dest->Count(), std::move(taken));
      break;
    case taInsert:
      // The position is read after Leave has closed the gap. Moving A before C in A, B, C finds C
      // at 1, which gives B, A, C.
      Attach(dest->FParent, dest->f_pos, std::move(taken));
      break;
    case taAdd:
      Attach(dest->FParent, dest->FParent->Count(), std::move(taken));
      break;
  }
  src->Change_Notify();
  Sync_And_Repaint();
}

void O_Tree_Model::Set_Level(O_TreeNode* node, int level) {
  const int old = node->Level();
  if (level == old) return;
  if (level <= 0) throw ETreeError(kTree_Err_Level);
  if (level < old) {
    // The ancestor ends at the wanted level, and the node goes right behind it: from level 4 to 2
    // it climbs two steps, then the node goes before the ancestor's next sibling, or last when
    // there is none.
    O_TreeNode* ancestor = node;
    for (int d = old - level; d > 0; --d) ancestor = ancestor->FParent;
    if (O_TreeNode* next = ancestor->FParent->GetNode(ancestor->f_pos + 1))
      Move_Node(next->Index(), node->Index(), taInsert);
    else
      Move_Node(ancestor->FParent->Index(), node->Index(), taAddChild);
    return;
  }
  // Each step makes the node the last son of the sibling before it. A first son has no such
  // sibling and throws; steps already made remain.
  for (int d = level - old; d > 0; --d) {
    if (node->f_pos == 0) throw ETreeError(kTree_Err_Level);
    Move_Node(node->FParent->GetNode(node->f_pos - 1)->Index(), node->Index(), taAddChild);
  }
}

void O_Tree_Model::BeginUpdate() {
  // Calls nest: the outermost pair alone starts and ends the bulk update.
  if (UpdateCount++ != 0) return;
  FBlockInsert = true;
  f_bulk_parents.clear();
  f_bulk_other_change = false;
}

void O_Tree_Model::EndUpdate() {
  if (UpdateCount == 0) return;
  if (--UpdateCount > 0) return;
  FBlockInsert = false;
  Sync_And_Repaint();
  Number_Up_To(Has_Nodes() ? FRootNode->GetNode(0) : FRootNode.get());
  // Only added rows: they alone can widen the extent.
  if (f_bulk_other_change) {
    Update_Extent();
  } else {
    // Neighbouring entries are compared, so rows added under one parent in a run are measured
    // once, while parents A, A, B, A are measured as A, B, A.
    for (std::size_t i = 0; i < f_bulk_parents.size(); ++i)
      if (i == 0 || f_bulk_parents[i] != f_bulk_parents[i - 1]) Update_Extent_Below(f_bulk_parents[i]);
  }
  f_bulk_parents.clear();
}

void O_Tree_Model::Loaded() {
  FRootNode->FExpandCount = 0;
  for (auto& child : FRootNode->f_sons.f_items) FRootNode->FExpandCount += 1 + child->FExpandCount;
  f_row = 0;
  FSelectedItem = FRootNode.get();
  Sync_And_Repaint();
  if (Has_Nodes()) {
    Number_Up_To(FRootNode->GetNode(0));
    SetCurrent_Node(FRootNode->GetNode(0));
  }
  Update_Extent();
}

// ---------------------------------------------------------------------------
// Expanding

void O_Tree_Model::Collapse_Quiet(O_TreeNode* node) {
  if (!node->FState) return;
  // Sons first, so that their rows leave the ancestors' counts before the node's own. A node with
  // two sons, one open over 3 rows, goes from 5 to 2, then to 0. FState falls last because
  // Change_Count stops at a closed node.
  for (auto& child : node->f_sons.f_items) Collapse_Quiet(child.get());
  Change_Count(node, -node->FExpandCount);
  node->FState = false;
}

void O_Tree_Model::Set_Expanded(O_TreeNode* node, bool value) {
  if (value) {
    if (node->FState) return;
    // A node is not kept open under a closed father, so the father opens first.
    if (node->FParent != nullptr && !node->FParent->FState) Set_Expanded(node->FParent, true);
    int rows = 0;
    for (auto& child : node->f_sons.f_items) rows += 1 + child->FExpandCount;
    // Open before the count changes; otherwise Change_Count would stop at this node.
    node->FState = true;
    Change_Count(node, rows);
  } else {
    if (!node->FState || node == FRootNode.get()) return;
    Collapse_Quiet(node);
  }
  if (f_quiet) return;
  // Rows shown below the node can only widen the extent; hidden ones may
  // narrow it.
  if (value)
    Update_Extent_Below(node);
  else
    node->Change_Notify();
  Sync_And_Repaint();
}

void O_Tree_Model::Expand_All_Quiet(O_TreeNode* node) {
  node->FullExpand();
}

void O_Tree_Model::Expand_Node(O_TreeNode* node) {
  node->SetExpanded(true);
  if (OnExpand) OnExpand(node);
  if (F_Direction == 0) Scroll_To_Far_End();
}

void O_Tree_Model::Collapse_Node(O_TreeNode* node) {
  node->SetExpanded(false);
  if (OnCollapse) OnCollapse(node);
}

void O_Tree_Model::FullExpand() {
  // The flag keeps Set_Expanded from measuring and syncing for each node; both are done once after
  // the walk. It must fall on an exception too, or later changes would not be measured.
  f_quiet = true;
  try {
    Expand_All_Quiet(FRootNode.get());
  } catch (...) {
    f_quiet = false;
    throw;
  }
  f_quiet = false;
  Sync_And_Repaint();
  Tree_Repaint();
  Update_Extent();
  if (OnFullExpand) OnFullExpand();
}

void O_Tree_Model::FullCollapse() {
  for (auto& child : FRootNode->f_sons.f_items) Collapse_Quiet(child.get());
  Sync_And_Repaint();
  Tree_Repaint();
  Update_Extent();
  if (OnFullCollapse) OnFullCollapse();
}

std::string O_Tree_Model::Node_Level_Text(O_TreeNode* node) const { return std::to_string(node->Level()); }

// ---------------------------------------------------------------------------
// Searches

namespace {

template <class Match>
O_TreeNode* Find_Pre_Order(O_TreeNode* node, const Match& match) {
  if (match(node)) return node;
  for (int i = 0; i < node->Count(); ++i)
    if (O_TreeNode* found = Find_Pre_Order(node->GetNode(i), match)) return found;
  return nullptr;
}

}  // namespace

O_TreeNode* O_Tree_Model::Find_Node(const std::string& id) const {
  // Stops an empty id here, since the root takes part in the search and is not given an id.
  if (id.empty()) return nullptr;
  return Find_Pre_Order(FRootNode.get(), [&id](O_TreeNode* n) { return n->ID() == id; });
}

O_TreeNode* O_Tree_Model::Find_Node_by_code(const std::string& code) const {
  return Find_Pre_Order(FRootNode.get(), [&code](O_TreeNode* n) { return n->Code_ID() == code; });
}

O_TreeNode* O_Tree_Model::Find_Node_by_node_type(const std::string& type, const std::string& code) const {
  if (code.empty()) return nullptr;
  return Find_Pre_Order(FRootNode.get(),
                        [&](O_TreeNode* n) { return n->node_type() == type && n->Code_ID() == code; });
}

O_TreeNode* O_Tree_Model::Find_Nearst(const std::string& text) {
  for (int i = 0; i < ItemCount(); ++i)
    if (O_TreeNode* found = Find_Nearst_From_Node(FRootNode->GetNode(i), text)) return found;
  return nullptr;
}

O_TreeNode* O_Tree_Model::Find_Nearst_From_Node(O_TreeNode* node, const std::string& text) {
  for (int i = 0; i < node->Count(); ++i) {
    O_TreeNode* child = node->GetNode(i);
    if (child->Search_text_In_Node(text) == kLogicTrue) return child;
    if (O_TreeNode* found = Find_Nearst_From_Node(child, text)) return found;
  }
  return nullptr;
}

O_TreeNode* O_Tree_Model::Set_Current_Node_By_Id(const std::string& id) {
  O_TreeNode* node = Find_Node(id);
  if (node != nullptr) {
    // Opened first, because SetSelectedItem takes a visible ancestor in place of a hidden node.
    node->Expand_Parents();
    SetCurrent_Node(node);
  }
  return node;
}

}  // namespace vdo

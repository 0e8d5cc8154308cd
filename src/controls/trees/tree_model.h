// The tree's node model: bilingual nodes under an invisible root, shown as
// the rows of a one-column grid (each visible node one row), with the
// numbering, selection, expanding, moving and searches of the tree control.
// Plain C++: the tree control (tree_view.h) paints it and takes keys and the
// mouse; everything here is tested without a window.
//
// Numbers. A node's `Index` is its pre-order number in the whole tree,
// collapsed branches included: the root 0, the first top-level node 1. Each
// node caches it (`FIndex`); the watermark (`FGoodNode`) is the last node,
// in pre-order, whose cached number is known to be right:
//   - every node up to the watermark holds its right number; a node after
//     it holds a stale one; the root as watermark means no node is numbered;
//   - a structural change (add, insert, move, delete) first moves the
//     watermark back in front of the place it changes, so the rule keeps;
//   - reading the `Index` of a node after the watermark numbers the nodes
//     from the watermark on, in pre-order, up to that node, which becomes
//     the watermark; nothing further is numbered.
// The node of an `Index` is found by a binary search over each level's
// children by their numbers; the node of a grid row through the visible
// counts (`FExpandCount`: the visible rows below an expanded node; 0 for a
// collapsed one); the row of a node by summing the visible counts of the
// siblings before each node on its path. None walks the whole tree.
//
// States. A tree is normal or bulk: the first `BeginUpdate` enters the bulk
// state, the `EndUpdate` that brings the nesting back to 0 leaves it. In the
// bulk state added nodes are not numbered (`Add` and the others answer -1),
// `SelectedItem` writes are ignored and the rows are not re-synchronised;
// leaving it re-synchronises the rows, numbers up to the first top-level
// node and updates the horizontal extent. The root exists for the whole life
// of the tree and is always expanded; a collapsed node has no expanded
// descendant.
//
// Current node. `Current_Node` is the root until a node is selected; the
// grid `Row` (0-based) follows the current node at every re-synchronisation.
// Deleting the current node or one of its ancestors first makes the nearest
// remaining node current: the deleted node's parent, else its previous
// sibling, else the root.
//
// Errors. Programming errors throw `ETreeError` with one of six messages,
// as the core's lists throw (caught where events are dispatched):
// "Invalid outline index", "Outline index not found", "Invalid selection",
// "Maximum outline depth exceeded", "Incorrect level assignment", "Invalid
// value for current item". The search by `Index` signals a miss internally
// and every caller turns it into "Outline index not found".
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/enums.h"
#include "core/lines.h"
#include "core/types.h"

namespace vdo {

enum T_AttachMode { taAdd = 0, taAddChild = 1, taInsert = 2 };
using T_ChangeRange = int;  // -1 .. 1
enum T_Tree_Bmp_Type { tbtOpen = 0, tbtClose = 1, tbtLeaf = 2 };
enum t_node_image_shape { isMenu = 0, isFolder = 1 };

// A node's colour meaning "the tree's font colour".
inline constexpr T_Color kTree_No_Color = 0x1FFFFFFF;
inline constexpr T_Color kTree_Silver = 0xC0C0C0;

inline constexpr char kTree_Err_Invalid_Index[] = "Invalid outline index";
inline constexpr char kTree_Err_Not_Found[] = "Outline index not found";
inline constexpr char kTree_Err_Selection[] = "Invalid selection";
inline constexpr char kTree_Err_Depth[] = "Maximum outline depth exceeded";
inline constexpr char kTree_Err_Level[] = "Incorrect level assignment";
inline constexpr char kTree_Err_Current[] = "Invalid value for current item";

class ETreeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class O_TreeNode;
class O_Tree_Model;

using T_TreeChangeEvent = std::function<void(O_TreeNode* ANode)>;
using T_TreeBeforeChangeEvent = std::function<void(O_TreeNode* OldNode, O_TreeNode* NewNode, T_Logic& OK)>;
using T_TreeExpandEvent = std::function<void(O_TreeNode* ANode)>;
using T_TreeCollapseEvent = std::function<void(O_TreeNode* ANode)>;
using T_TreeFullExpandEvent = std::function<void()>;
using T_TreeFullCollapseEvent = std::function<void()>;

// A node's free payload; freed only by `Free_Data`.
class O_Tree_Data {
 public:
  virtual ~O_Tree_Data() = default;
};

// The children of a node, in order (the node owns them).
class o_treenode_list {
 public:
  int count() const { return static_cast<int>(f_items.size()); }
  // Child i; out of range throws as the core's lists do.
  O_TreeNode* get_item(int i) const;
  // The first child whose `ID` (or `Code_ID`) equals the text; none
  // otherwise.
  O_TreeNode* get_by_id(const std::string& id) const;
  O_TreeNode* get_by_code_id(const std::string& id) const;

 private:
  friend class O_TreeNode;
  friend class O_Tree_Model;
  std::vector<std::unique_ptr<O_TreeNode>> f_items;
};

class O_TreeNode {
 public:
  explicit O_TreeNode(O_Tree_Model* tree);
  O_TreeNode(const O_TreeNode&) = delete;
  O_TreeNode& operator=(const O_TreeNode&) = delete;
  virtual ~O_TreeNode();

  o_treenode_list& sons() { return f_sons; }
  const o_treenode_list& sons() const { return f_sons; }
  O_Tree_Model* Tree() const { return FTree; }
  int Count() const { return f_sons.count(); }
  O_TreeNode* Parent() const { return FParent; }
  bool Expanded() const { return FState; }
  void SetExpanded(bool value);
  TStringList& ATexts() { return FATexts; }
  TStringList& LTexts() { return FLTexts; }
  // The texts of the tree's language: `LTexts` when the tree shows the
  // session's second language, else `ATexts`.
  TStringList& Texts();
  const std::string& ID() const { return FID; }
  void SetID(const std::string& id) { FID = id; }
  // `F_Code_ID`, else the `ID`.
  const std::string& Code_ID() const { return F_Code_ID.empty() ? FID : F_Code_ID; }
  void SetCode_ID(const std::string& code) { F_Code_ID = code; }
  O_Tree_Data* Data() const { return FData; }
  void SetData(O_Tree_Data* data) { FData = data; }
  // The pre-order number, brought up to date first when stale.
  int Index();
  int Level() const;
  // Nothing when unchanged; 0 (or below) throws "Incorrect level
  // assignment", as does moving down a first child.
  void SetLevel(int level);
  bool HasItems() const { return HasChildren(); }
  bool IsVisible() const { return FParent != nullptr && FParent->FState; }
  // `Index` of the top-level ancestor; 0 for the root.
  int TopItem();
  T_Color Color() const { return F_Color; }
  void SetColor(T_Color color) { F_Color = color; }
  virtual std::string Dict_Id() const { return F_Dict_Id; }
  void SetDict_Id(const std::string& id) { F_Dict_Id = id; }
  const std::string& node_type() const { return f_node_type; }
  void Set_node_type(const std::string& type) { f_node_type = type; }
  int tag() const { return f_tag; }
  void Set_tag(int tag) { f_tag = tag; }
  virtual bool HasChildren() const { return Count() > 0; }

  // Child i; none outside 0 .. Count-1.
  O_TreeNode* GetNode(int i) const;
  std::string GetAText(int i) const;
  std::string GetLText(int i) const;
  std::string GetText(int i);
  // Nothing for i outside the list; the row is repainted and the change
  // notified when the list written is the one the tree shows.
  void SetAText(int i, const std::string& text);
  void SetLText(int i, const std::string& text);
  void SetText(int i, const std::string& text);
  // `Index` of the first or last child; -1 without children.
  int GetFirstChild();
  int GetLastChild();
  // Of the child whose `Index` is value: the `Index` of the next or
  // previous child; -1 at the ends or when no child has that `Index`.
  int GetNextChild(int value);
  int GetPrevChild(int value);
  // Position among the parent's children; -1 for the root.
  int GetNodeOrder() const { return FParent == nullptr ? -1 : f_pos; }
  void Expand() { SetExpanded(true); }
  void Collapse() { SetExpanded(false); }
  void Expand_Parents();
  void FullExpand();
  void ChangeLevelBy(T_ChangeRange value) { SetLevel(Level() + value); }
  void MoveTo(int destination, T_AttachMode mode);
  int GetDisplayWidth();
  // "1" when the trimmed, upper-cased text occurs in the ID and the node's
  // texts (Arabic when the tree shows the session's first language).
  T_Logic Search_text_In_Node(const std::string& text);
  void Free_Data();
  // The tree's horizontal extent is updated when the node is shown.
  void Change_Notify();
  // The width the view measured for the node's texts, kept with the key
  // (the texts' and the font's hash) it was measured for: measuring shapes
  // the texts, and the extent looks at every shown node after each change.
  // -1 when the key differs.
  int Cached_Text_Width(std::size_t key) const { return key == f_text_key ? f_text_width : -1; }
  void Cache_Text_Width(std::size_t key, int width) {
    f_text_key = key;
    f_text_width = width;
  }

 private:
  friend class O_Tree_Model;
  std::size_t f_text_key = 0;
  int f_text_width = -1;
  o_treenode_list f_sons;
  TStringList FATexts, FLTexts;
  O_Tree_Data* FData = nullptr;
  O_TreeNode* FParent = nullptr;
  int FIndex = 0;
  bool FState = false;
  O_Tree_Model* FTree;
  int FExpandCount = 0;
  int f_pos = 0;  // position among the parent's children
  std::string FID, F_Code_ID;
  T_Color F_Color = kTree_No_Color;
  std::string F_Dict_Id, f_node_type;
  int f_tag = -1;
};

// The tree without its window. The tree control derives from it and fills
// the hooks (repaint, rows changed, horizontal extent, scrolling).
class O_Tree_Model {
 public:
  O_Tree_Model();
  O_Tree_Model(const O_Tree_Model&) = delete;
  O_Tree_Model& operator=(const O_Tree_Model&) = delete;
  virtual ~O_Tree_Model();

  // ---- Properties
  const std::string& session_id() const { return f_session_id; }
  void Set_session_id(const std::string& id) { f_session_id = id; }
  T_Language Language() const { return FLang; }
  // The nodes' second-language texts are the ones shown.
  bool Shows_Second_Language() const;
  int Direction() const { return F_Direction; }
  const std::string& Dictionary_Id() const { return F_Dict_Id; }
  virtual void SetDictionary_Id(const std::string& id) { F_Dict_Id = id; }
  O_TreeNode* Root() const { return FRootNode.get(); }
  // Top-level nodes.
  int ItemCount() const { return FRootNode->Count(); }
  bool Has_Nodes() const { return FRootNode->Count() > 0; }
  O_TreeNode* Current_Node() { return GetCurrent_Node(); }
  virtual O_TreeNode* GetCurrent_Node() { return FSelectedItem; }
  // Only for a node of this tree: `SelectedItem` := its `Index`.
  void SetCurrent_Node(O_TreeNode* node);
  O_TreeNode* Prev_Node() const { return FPrevItem; }
  int SelectedItem();
  void SetSelectedItem(int value);
  // The grid's current row (0-based) and its row count.
  int Row() const { return f_row; }
  void SetRow(int row) { f_row = row; }
  int RowCount() const { return f_row_count; }
  bool In_Bulk() const { return FBlockInsert; }

  T_TreeChangeEvent OnChange;
  T_TreeBeforeChangeEvent BeforeChange;
  T_TreeExpandEvent OnExpand;
  T_TreeCollapseEvent OnCollapse;
  T_TreeFullExpandEvent OnFullExpand;
  T_TreeFullCollapseEvent OnFullCollapse;

  // ---- Building
  // No parent: `AddChild` (root, value); else value becomes the parent's
  // last child. The value's `Index` (-1 in the bulk state).
  int Add(O_TreeNode* parent, std::unique_ptr<O_TreeNode> value);
  // Value becomes the parent's last child and the parent the current node.
  int AddChild(O_TreeNode* parent, std::unique_ptr<O_TreeNode> value);
  // No parent: as `AddChild` (root), value current, 0; else value goes just
  // before the parent among its siblings and the parent becomes current.
  int Insert(O_TreeNode* parent, std::unique_ptr<O_TreeNode> value);
  virtual int Link_Node(O_TreeNode* node, std::unique_ptr<O_TreeNode> value, T_AttachMode mode);
  // Removes the node of that `Index` and frees it with its descendants.
  virtual void Delete(int index);
  virtual void Clear();
  void clear_nodes() { Clear(); }
  void Destroy_Data();
  virtual void Move_Node(int destination, int source, T_AttachMode mode);
  void BeginUpdate();
  void EndUpdate();
  // After nodes were added while loading: counts, rows, current node.
  virtual void Loaded();

  // ---- Finding
  // Top-level node i (checked).
  O_TreeNode* Get(int i) const { return FRootNode->sons().get_item(i); }
  // The node shown in grid row `row` (0-based); none out of range.
  O_TreeNode* GetVisibleNode(int row);
  O_TreeNode* Get_Focused_Node() { return GetVisibleNode(f_row); }
  // The node with that `Index`; "Outline index not found" otherwise.
  O_TreeNode* Node_Of_Index(int index);
  // The grid row of a visible node; -1 for the root.
  int Row_Of(const O_TreeNode* node) const;
  O_TreeNode* GetIDItem(const std::string& id) const { return Find_Node(id); }
  O_TreeNode* Find_Node(const std::string& id) const;
  O_TreeNode* Find_Node_by_code(const std::string& code) const;
  O_TreeNode* Find_Node_by_node_type(const std::string& type, const std::string& code) const;
  O_TreeNode* Find_Nearst(const std::string& text);
  O_TreeNode* Find_Nearst_From_Node(O_TreeNode* node, const std::string& text);
  O_TreeNode* Set_Current_Node_By_Id(const std::string& id);

  // ---- Expanding
  virtual void Expand_Node(O_TreeNode* node);
  virtual void Collapse_Node(O_TreeNode* node);
  virtual void FullExpand();
  virtual void FullCollapse();
  virtual std::string Node_Level_Text(O_TreeNode* node) const;
  virtual void Changed();

  // ---- Hooks of the control (nothing here)
  virtual void Tree_Repaint() {}
  virtual void Repaint_Node(O_TreeNode* node) { (void)node; }
  virtual void Rows_Resized() {}
  virtual void Update_Extent() {}
  // The extent after rows were added below the node (its sons shown, or
  // sons added to it): only those rows can widen it.
  virtual void Update_Extent_Below(O_TreeNode* node) { (void)node, Update_Extent(); }
  virtual void Scroll_To_Far_End() {}
  virtual int GetNodeDisplayWidth(O_TreeNode* node) { (void)node; return 0; }

 protected:
  void Set_Language_Field(T_Language language) { FLang = language; }
  void Set_Direction_Field(int direction) { F_Direction = direction; }
  // Re-synchronises the rows; true when the row count changed (always in
  // the bulk state).
  bool Sync_Rows();
  void Sync_And_Repaint() {
    if (Sync_Rows()) Tree_Repaint();
  }
  // Makes the node current without events or moving the row (the root and
  // building operations use it).
  void Set_Current_Quiet(O_TreeNode* node) { FSelectedItem = node; }
  void Reset();

 private:
  friend class O_TreeNode;
  enum class Order { same, before, after, invalid };
  Order Compare(const O_TreeNode* a, const O_TreeNode* b) const;
  void Move_Back(O_TreeNode* node);
  void Number_Up_To(O_TreeNode* node);
  int Index_Of(O_TreeNode* node);
  O_TreeNode* Find_Index_Below(O_TreeNode* node, int index);
  void Change_Count(O_TreeNode* node, int delta);
  void Set_Expanded(O_TreeNode* node, bool value);
  void Collapse_Quiet(O_TreeNode* node);
  void Expand_All_Quiet(O_TreeNode* node);
  void Attach(O_TreeNode* parent, int position, std::unique_ptr<O_TreeNode> value);
  std::unique_ptr<O_TreeNode> Leave(O_TreeNode* node);
  void Make_Current_Building(O_TreeNode* node);
  bool Belongs(const O_TreeNode* node) const;
  void Set_Level(O_TreeNode* node, int level);

  T_Language FLang = LANG_NONE;
  int F_Direction = 1;
  bool FBlockInsert = false;
  std::unique_ptr<O_TreeNode> FRootNode;
  O_TreeNode* FGoodNode = nullptr;
  int UpdateCount = 0;
  O_TreeNode* FSelectedItem = nullptr;
  O_TreeNode* FPrevItem = nullptr;
  std::string F_Dict_Id;
  std::string f_session_id;
  int f_row = 0;
  int f_row_count = 0;
  bool f_quiet = false;  // inside a full expand or collapse
  // Within a bulk update: the parents that got sons, and whether anything
  // else changed (then the whole extent is measured again at its end).
  std::vector<O_TreeNode*> f_bulk_parents;
  bool f_bulk_other_change = false;
};

}  // namespace vdo

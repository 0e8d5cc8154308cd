// The tree's node model without a window: numbers and rows checked after
// each operation against a plain pre-order walk, selection, the bulk state,
// the depth limit, moves and deletes.
#include "controls/trees/tree_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vdo {
namespace {

// Appends a node and returns a plain pointer to it. The pointer is taken before the move because
// the tree owns the node afterwards; it is good until that node is deleted. A null parent puts the
// node on the top level.
O_TreeNode* add(O_Tree_Model& tree, O_TreeNode* parent, const std::string& id) {
  auto node = std::make_unique<O_TreeNode>(&tree);
  O_TreeNode* raw = node.get();
  raw->SetID(id);
  tree.Add(parent, std::move(node));
  return raw;
}

// The oracle: every node in pre-order (collapsed included) and the visible
// ones (below expanded parents), by a plain walk.
void walk(O_TreeNode* node, bool visible, std::vector<O_TreeNode*>& all, std::vector<O_TreeNode*>& rows) {
  // The node passed in is not listed itself, so a walk from the root yields its descendants only
  // and all[0] is the first top-level node.
  for (int i = 0; i < node->Count(); ++i) {
    O_TreeNode* child = node->GetNode(i);
    all.push_back(child);
    if (visible) rows.push_back(child);
    // Both conditions count: a child of an expanded node still has no row when an ancestor further
    // up is collapsed.
    walk(child, visible && child->Expanded(), all, rows);
  }
}

// Checks every node's Index, the node of every row and the row count.
void expect_consistent(O_Tree_Model& tree, const std::string& step) {
  std::vector<O_TreeNode*> all, rows;
  walk(tree.Root(), true, all, rows);
  // Numbers start at 1 and run in pre-order whether or not a node shows. In the small tree A is 1,
  // A1 2, A11 3, A12 4, A2 5, B 6, B1 7 and C 8.
  for (int i = 0; i < static_cast<int>(all.size()); ++i) {
    EXPECT_EQ(all[i]->Index(), i + 1) << step << ": node " << all[i]->ID();
    EXPECT_EQ(tree.Node_Of_Index(i + 1), all[i]) << step << ": index " << i + 1;
  }
  // An ASSERT, because the loop below compares row by row. It leaves only this helper, so the
  // calling test goes on with its next step.
  ASSERT_EQ(tree.RowCount(), static_cast<int>(rows.size())) << step;
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    EXPECT_EQ(tree.GetVisibleNode(r), rows[r]) << step << ": row " << r;
    EXPECT_EQ(tree.Row_Of(rows[r]), r) << step << ": row of " << rows[r]->ID();
  }
  EXPECT_EQ(tree.GetVisibleNode(static_cast<int>(rows.size())), nullptr) << step;
  O_TreeNode* current = tree.Current_Node();
  // The root as current node means that nothing is selected; it has no row. Any other current node
  // must be visible, or the selected row would point at something else.
  if (current != tree.Root()) {
    EXPECT_TRUE(current->IsVisible()) << step;
    EXPECT_EQ(tree.Row(), tree.Row_Of(current)) << step;
  }
}

// A small tree:  A (A1 (A11, A12), A2), B (B1), C
struct Small_Tree {
  // The tree owns the nodes. The pointers below are plain shortcuts, and one whose node has been
  // deleted must not be used again.
  O_Tree_Model tree;
  O_TreeNode *A, *A1, *A11, *A12, *A2, *B, *B1, *C;
  Small_Tree() {
    A = add(tree, nullptr, "A");
    A1 = add(tree, A, "A1");
    A11 = add(tree, A1, "A11");
    A12 = add(tree, A1, "A12");
    A2 = add(tree, A, "A2");
    B = add(tree, nullptr, "B");
    B1 = add(tree, B, "B1");
    C = add(tree, nullptr, "C");
  }
};

TEST(Tree_Model, Operations_Keep_Numbers_And_Rows_Right) {
  struct Step {
    const char* name;
    std::function<void(Small_Tree&)> run;
  };
  // Each step runs on the tree left by the ones before it.
  const std::vector<Step> steps = {
      {"built", [](Small_Tree&) {}},
      {"expand A1 (A too)", [](Small_Tree& t) { t.A1->Expand(); }},
      {"select A12", [](Small_Tree& t) { t.tree.SetCurrent_Node(t.A12); }},
      {"expand B", [](Small_Tree& t) { t.B->Expand(); }},
      {"add under B1 (collapsed)", [](Small_Tree& t) { add(t.tree, t.B1, "B11"); }},
      {"insert before A (current moves down a row)",
       [](Small_Tree& t) {
         auto node = std::make_unique<O_TreeNode>(&t.tree);
         node->SetID("Z");
         // With taInsert the new node goes in before the target, as its sibling. Every number from
         // the target onward shifts by one.
         t.tree.Link_Node(t.A, std::move(node), taInsert);
       }},
      {"insert before A11", [](Small_Tree& t) {
         auto node = std::make_unique<O_TreeNode>(&t.tree);
         node->SetID("A10");
         t.tree.Link_Node(t.A11, std::move(node), taInsert);
       }},
      {"move C before A1", [](Small_Tree& t) { t.tree.Move_Node(t.A1->Index(), t.C->Index(), taInsert); }},
      {"move A2 under B1 (collapsed)",
       [](Small_Tree& t) { t.tree.Move_Node(t.B1->Index(), t.A2->Index(), taAddChild); }},
      {"move B to the end of the top level", [](Small_Tree& t) {
         // Numbers are looked up at the moment of the call, since each earlier step may have
         // renumbered the nodes. The first argument is the target, the second the node to move.
         t.tree.Move_Node(t.tree.Get(0)->Index(), t.B->Index(), taAdd);
       }},
      {"level of A12 to 2", [](Small_Tree& t) { t.A12->SetLevel(2); }},
      {"level of A12 back to 3", [](Small_Tree& t) { t.A12->SetLevel(3); }},
      {"collapse A", [](Small_Tree& t) { t.A->Collapse(); }},
      {"expand A (only its children show)", [](Small_Tree& t) { t.A->Expand(); }},
      {"full expand", [](Small_Tree& t) { t.tree.FullExpand(); }},
      {"delete A1 (ancestor of the current node)", [](Small_Tree& t) { t.tree.Delete(t.A1->Index()); }},
      {"delete the first top-level node", [](Small_Tree& t) { t.tree.Delete(1); }},
      {"full collapse", [](Small_Tree& t) { t.tree.FullCollapse(); }},
  };
  // One tree serves all the steps, so their order matters and a step can fail because of damage
  // done by an earlier one.
  Small_Tree t;
  for (const Step& step : steps) {
    step.run(t);
    expect_consistent(t.tree, step.name);
  }
}

TEST(Tree_Model, Collapse_Collapses_Descendants) {
  Small_Tree t;
  // Opens A and A1, the ancestors of A11, which brings all five nodes of that branch into view.
  t.A11->Expand_Parents();
  EXPECT_TRUE(t.A->Expanded());
  EXPECT_TRUE(t.A1->Expanded());
  t.A->Collapse();
  EXPECT_FALSE(t.A1->Expanded());
  t.A->Expand();
  // Three top-level rows plus A1 and A2. A11 and A12 stay hidden because A1 was collapsed together
  // with A; had A1 kept its state there would be 7 rows.
  EXPECT_EQ(t.tree.RowCount(), 5);  // A, A1, A2, B, C
}

TEST(Tree_Model, Selected_Item) {
  O_Tree_Model empty;
  // On an empty tree 0 is accepted and leaves the root current, while a negative number is
  // refused.
  empty.SetSelectedItem(0);
  EXPECT_EQ(empty.Current_Node(), empty.Root());
  EXPECT_THROW(
      try { empty.SetSelectedItem(-1); } catch (const ETreeError& e) {
        // The text is checked inside the statement and the exception is thrown on, so that
        // EXPECT_THROW can still check its type.
        EXPECT_STREQ(e.what(), "Invalid selection");
        throw;
      },
      ETreeError);

  Small_Tree t;
  t.tree.SetSelectedItem(0);
  // On a filled tree 0 selects the first node, which then reports its own number, 1.
  EXPECT_EQ(t.tree.Current_Node(), t.A);
  EXPECT_EQ(t.tree.SelectedItem(), 1);

  // A12 lies in collapsed A and A1: its nearest visible ancestor is taken.
  std::vector<std::string> changes;
  // Installed while A is already current. The log still starts with "A", so OnChange runs for a
  // selection that ends on the same node.
  t.tree.OnChange = [&](O_TreeNode* node) { changes.push_back(node->ID()); };
  t.tree.SetSelectedItem(t.A12->Index());
  EXPECT_EQ(t.tree.Current_Node(), t.A);
  t.tree.SetCurrent_Node(t.B);
  EXPECT_EQ(t.tree.Current_Node(), t.B);
  EXPECT_EQ(t.tree.Prev_Node(), t.A);
  EXPECT_EQ(t.tree.Row(), 1);
  EXPECT_EQ(changes, (std::vector<std::string>{"A", "B"}));

  // Collapsing the current node's parent moves the selection to the parent.
  t.tree.Set_Current_Node_By_Id("A11");
  // Set_Current_Node_By_Id takes the hidden node itself, where SetSelectedItem above settled for a
  // visible ancestor.
  EXPECT_EQ(t.tree.Current_Node(), t.A11);
  t.A->Collapse();
  EXPECT_EQ(t.tree.Current_Node(), t.A);
  EXPECT_THROW(t.tree.SetSelectedItem(99), ETreeError);
}

TEST(Tree_Model, Bulk_State_Numbers_When_Left) {
  O_Tree_Model tree;
  tree.BeginUpdate();
  // The bulk state nests: two calls to BeginUpdate need two to EndUpdate, and rows and numbers
  // appear only after the last one.
  tree.BeginUpdate();
  std::vector<O_TreeNode*> nodes;
  for (int i = 0; i < 10; ++i) nodes.push_back(add(tree, nullptr, "N" + std::to_string(i)));
  tree.SetSelectedItem(3);  // ignored in the bulk state
  tree.EndUpdate();
  EXPECT_EQ(tree.RowCount(), 0);  // still bulk: one level left
  tree.EndUpdate();
  EXPECT_EQ(tree.RowCount(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(nodes[i]->Index(), i + 1);
  expect_consistent(tree, "after the bulk state");
}

TEST(Tree_Model, Depth_Limit_And_Level_Errors) {
  O_Tree_Model tree;
  tree.BeginUpdate();
  O_TreeNode* node = nullptr;
  // Builds one chain in which each node is the parent of the next. In the bulk state the numbers
  // are made once at the end instead of after each of the 255 additions.
  for (int level = 1; level <= 255; ++level) node = add(tree, node, "L" + std::to_string(level));
  tree.EndUpdate();
  ASSERT_EQ(node->Level(), 255);
  // The limit is tested on the parent's level: 255 may still take a child, which lands on 256, and
  // 256 may not.
  O_TreeNode* deepest = add(tree, node, "L256");  // a node at 255 takes a child
  EXPECT_EQ(deepest->Level(), 256);
  auto child = std::make_unique<O_TreeNode>(&tree);
  try {
    tree.Add(deepest, std::move(child));
    FAIL() << "a node at level 256 took a child";
  } catch (const ETreeError& e) {
    EXPECT_STREQ(e.what(), "Maximum outline depth exceeded");
  }
  // The refused child must not stay linked to the node.
  EXPECT_EQ(deepest->Count(), 0);

  Small_Tree t;
  struct Case {
    const char* name;
    std::function<void()> run;
    const char* message;
  };
  // Each call must be refused with exactly this text. A11 cannot go from level 3 to 4 because, as
  // a first child, it has no sibling before it to become its parent. Number 0 is no valid target,
  // and 42 lies beyond the eight nodes.
  const std::vector<Case> cases = {
      {"level 0", [&] { t.A1->SetLevel(0); }, "Incorrect level assignment"},
      {"first child moved down", [&] { t.A11->SetLevel(4); }, "Incorrect level assignment"},
      {"delete index 0", [&] { t.tree.Delete(0); }, "Invalid outline index"},
      {"delete a missing index", [&] { t.tree.Delete(42); }, "Outline index not found"},
      {"move to index 0", [&] { t.tree.Move_Node(0, 2, taInsert); }, "Invalid outline index"},
      {"child of no parent", [&] { t.tree.AddChild(nullptr, std::make_unique<O_TreeNode>(&t.tree)); },
       "Invalid outline index"},
  };
  for (const Case& c : cases) {
    try {
      c.run();
      // ADD_FAILURE records the miss and goes on, so the remaining cases still run.
      ADD_FAILURE() << c.name << ": nothing thrown";
    } catch (const ETreeError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.name;
    }
  }
  // A refused operation must leave numbers and rows as they were.
  expect_consistent(t.tree, "after the errors");
}

TEST(Tree_Model, Moves_Collapse_As_The_Tree_Shows_Them) {
  Small_Tree t;
  t.tree.FullExpand();
  // B1 is B's last child: moving it away leaves B collapsed.
  t.tree.Move_Node(t.C->Index(), t.B1->Index(), taAddChild);
  EXPECT_FALSE(t.B->Expanded());
  // C is collapsed: A1 (expanded) moved into it is collapsed.
  ASSERT_TRUE(t.A1->Expanded());
  // A1 goes in before B1 and so becomes a child of C, whose collapsed state it takes on.
  t.tree.Move_Node(t.B1->Index(), t.A1->Index(), taInsert);
  EXPECT_FALSE(t.A1->Expanded());
  EXPECT_EQ(t.A1->Parent(), t.C);
  expect_consistent(t.tree, "after the moves");
  // A node moved below itself stays.
  t.tree.Move_Node(t.A11->Index(), t.A1->Index(), taAddChild);
  // A11 is a child of A1, so this move would close a circle. The call returns without an exception
  // and changes nothing.
  EXPECT_EQ(t.A1->Parent(), t.C);
}

TEST(Tree_Model, Delete_Leaves_A_Valid_Current_Node) {
  struct Case {
    const char* name;
    const char* current;
    const char* deleted;
    const char* expected;  // "" for the root
  };
  // The selection goes to the parent of the deleted node, or for a top-level node to the top-level
  // node before it. Deleting B with B1 current therefore selects A, and deleting A leaves the root
  // current although B and C remain.
  const std::vector<Case> cases = {
      {"the current node, has a parent", "A12", "A12", "A1"},
      {"an ancestor of the current node", "A12", "A1", "A"},
      {"a top-level node after another", "B1", "B", "A"},
      {"the first top-level node", "A11", "A", ""},
      {"elsewhere: stays", "B1", "A", "B1"},
  };
  for (const Case& c : cases) {
    Small_Tree t;
    t.tree.Set_Current_Node_By_Id(c.current);
    t.tree.Delete(t.tree.Find_Node(c.deleted)->Index());
    O_TreeNode* current = t.tree.Current_Node();
    // The root is turned into an empty text here, so the comparison does not depend on what ID the
    // root carries.
    EXPECT_EQ(current == t.tree.Root() ? std::string() : current->ID(), c.expected) << c.name;
    EXPECT_EQ(t.tree.Find_Node(c.deleted), nullptr) << c.name;
    expect_consistent(t.tree, c.name);
    // If the deleted node were still held as the current one, this would read freed memory.
    t.tree.SelectedItem();  // reads the current node again
  }
}

TEST(Tree_Model, Searches) {
  Small_Tree t;
  t.A12->SetCode_ID("X12");
  t.A12->Set_node_type("T");
  t.B1->LTexts() = {"Blue", "Sky"};
  t.B1->ATexts() = {"Blue"};
  EXPECT_EQ(t.tree.GetIDItem("A2"), t.A2);
  EXPECT_EQ(t.tree.Find_Node(""), nullptr);
  EXPECT_EQ(t.tree.Find_Node_by_code("X12"), t.A12);
  // A11 was given no code, so its ID answers in place of one.
  EXPECT_EQ(t.tree.Find_Node_by_code("A11"), t.A11);
  EXPECT_EQ(t.tree.Find_Node_by_node_type("T", "X12"), t.A12);
  EXPECT_EQ(t.tree.Find_Node_by_node_type("T", ""), nullptr);
  // Case and outer blanks are ignored, and the second text of a node is searched as well as the
  // first.
  EXPECT_EQ(t.tree.Find_Nearst(" sky "), t.B1);
  EXPECT_EQ(t.tree.Find_Nearst("A"), t.A1);  // top-level nodes are never matched
  EXPECT_EQ(t.tree.Find_Nearst("nothing"), nullptr);
  EXPECT_EQ(t.A->GetFirstChild(), t.A1->Index());
  // Takes and returns node numbers, not positions among the children; -1 means there is no further
  // child.
  EXPECT_EQ(t.A->GetNextChild(t.A1->Index()), t.A2->Index());
  EXPECT_EQ(t.A->GetNextChild(t.A2->Index()), -1);
  // The number of the top-level ancestor, here A.
  EXPECT_EQ(t.A12->TopItem(), 1);
  EXPECT_EQ(t.A1->sons().get_by_id("A12"), t.A12);
  EXPECT_EQ(t.A1->sons().get_by_code_id("X12"), t.A12);
}

}  // namespace
}  // namespace vdo

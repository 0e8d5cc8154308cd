// The tree's two frequent questions, the node shown in a grid row and the
// current node by its number, on a sponsor tree of 200,000 nodes five levels
// deep built in the bulk state, against the same lookups in a plain vector
// of the nodes in pre-order (the baseline). Prints both times and the
// ratios.
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "controls/trees/tree_model.h"

using namespace vdo;

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  constexpr int kFanOut[] = {10, 12, 12, 12, 12};  // 10 + 120 + ... = 228,250 nodes
  constexpr int kTarget = 200000;
  constexpr int kLookups = 100000;
  O_Tree_Model tree;
  std::vector<O_TreeNode*> pre_order;  // the baseline's vector
  pre_order.reserve(kTarget);
  int made = 0;
  const auto build_start = std::chrono::steady_clock::now();
  tree.BeginUpdate();
  // Depth first, so the baseline vector is the pre-order.
  auto build = [&](auto&& self, O_TreeNode* parent, int level) -> void {
    for (int i = 0; i < kFanOut[level] && made < kTarget; ++i) {
      auto node = std::make_unique<O_TreeNode>(&tree);
      O_TreeNode* raw = node.get();
      tree.Add(parent, std::move(node));
      pre_order.push_back(raw);
      ++made;
      if (level + 1 < 5) self(self, raw, level + 1);
    }
  };
  build(build, nullptr, 0);
  tree.EndUpdate();
  tree.FullExpand();
  const double build_time = seconds_since(build_start);
  std::printf("nodes %d, rows %d, built and expanded in %.3f s\n", made, tree.RowCount(), build_time);

  std::mt19937 random(12345);
  std::uniform_int_distribution<int> pick(0, made - 1);
  std::vector<int> rows(kLookups);
  for (int& r : rows) r = pick(random);

  long long check = 0;
  auto start = std::chrono::steady_clock::now();
  for (int r : rows) check += tree.GetVisibleNode(r) == pre_order[r];
  const double tree_rows = seconds_since(start);
  start = std::chrono::steady_clock::now();
  for (int r : rows) check += pre_order[r] != nullptr;
  const double plain_rows = seconds_since(start);

  start = std::chrono::steady_clock::now();
  for (int r : rows) {
    tree.SetSelectedItem(r + 1);
    check += tree.SelectedItem();
  }
  const double tree_select = seconds_since(start);
  O_TreeNode* current = nullptr;
  int current_index = 0;
  start = std::chrono::steady_clock::now();
  for (int r : rows) {
    current = pre_order[r];
    current_index = r + 1;
    check += current_index + (current != nullptr);
  }
  const double plain_select = seconds_since(start);

  std::printf("GetVisibleNode x %d: tree %.4f s, vector %.6f s, ratio %.1f\n", kLookups, tree_rows, plain_rows,
              tree_rows / plain_rows);
  std::printf("SelectedItem write+read x %d: tree %.4f s, vector %.6f s, ratio %.1f\n", kLookups, tree_select,
              plain_select, tree_select / plain_select);
  std::printf("per lookup: row %.2f us, selection %.2f us (check %lld)\n", tree_rows / kLookups * 1e6,
              tree_select / kLookups * 1e6, check);
  return 0;
}

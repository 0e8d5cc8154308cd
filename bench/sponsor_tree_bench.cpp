// The sponsor-tree view on a national network (the bonus bench's generator,
// tests/distribution/network/bonus_network.h), offscreen, on SQLite (a
// file) and on MariaDB (the test server of the VDO_TEST_MYSQL_* variables):
//   - open: the brand root shown with its direct sons (n / 20 and more);
//   - expand: the root's first son opened (his sons read then);
//   - whole: the down-line of the same root loaded at once, as a view that
//     loads everything would: one statement over the code, every row made
//     a node and linked under its sponsor, every linked node added to a
//     tree control of the same kind in one batch.
// Rows are those the statements returned. Best of 3 each.
//
// Output, per engine and size:
//   tree engine=E n=N sons=S open_rows=R open_s= expand_rows= expand_s= whole_rows= whole_s= open_ratio=
// (goals: open_rows at most sons + 1 plus the flags rows; open under 1 s at
// 500,000 on SQLite and at most 0.05 of the whole load; expand under 50 ms.)
//
// Usage: sponsor_tree_bench [--sizes 50000,200000,500000] [--engine sqlite|mariadb|both]
#include <sys/resource.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bench_db.h"
#include "controls/base/control.h"
#include "controls/trees/id_tree_control.h"
#include "data/dict_list.h"
#include "data/query.h"
#include "data/schema.h"
#include "distribution/core/distr_records.h"
#include "distribution/core/ds_module.h"
#include "distribution/core/ds_schema.h"
#include "distribution/core/ds_system.h"
#include "distribution/network/bonus_network.h"
#include "distribution/screens/distr_screens.h"
#include "distribution/screens/network/distr_tree_form.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/search_form.h"
#include "grids/columns/edit_columns.h"
#include "kit/message_recorder.h"
#include "session/stored_params.h"

namespace {

using namespace vdo;
using namespace vdo::bench;

// The session, on a company of its own per size on the test server.
struct Tree_Session : Engine_Bench_Session {
  Tree_Session(const std::string& engine, int n)
      : Engine_Bench_Session(engine, "vdo_sponsor_tree_" + std::to_string(n),
                             std::to_string(2 + (static_cast<unsigned long>(n) * 47 + 17) % 1290)) {
    Register_Distr_Schema();
    Register_Params_Schema();
  }
};

bool prepare(Tree_Session& session, const std::string& engine, int n) {
  if (Create_Or_Upgrade_Schema(kSession) != 0) std::fprintf(stderr, "schema: not every table was made\n");
  Db_Connection* db = session.connection();
  if (db == nullptr) return false;
  for (const char* table : {"DS_DISTR_TBL", "AR_INV_TBL", "DS_DISTR_BONUS_DEDUCT_TBL", "DS_BP_BONUS_TBL",
                            "DS_QUAL_UNIT_TBL", "DS_QUAL_GRP_TBL", "DS_QUAL_GRP_UNITS_TBL", "DS_DISTR_TYPE_TBL",
                            "DS_DISTR_TYPE_DETAIL_TBL"})
    db->execute(Sql_Statement("DELETE FROM " + physical(table)));
  bonus_network::T_Made made;
  std::string error;
  if (!bonus_network::Write_Bonus_Network(*db, kSession, n, 1, &made, &error) || made.distributors != n) {
    std::fprintf(stderr, "%s n=%d: the network was not written: %s\n", engine.c_str(), n, error.c_str());
    return false;
  }
  return true;
}

// Adds the node's sons to the tree under `parent`, depth first.
void add_linked(O_CustomIDTree* tree, O_TreeNode* parent, const C_Distr_Node& node) {
  std::vector<std::pair<O_TreeNode*, const C_Distr_Node*>> pending{{parent, &node}};
  while (!pending.empty()) {
    const auto [under, distr] = pending.back();
    pending.pop_back();
    for (const auto& son : distr->Sons) {
      auto made = std::make_unique<O_IDTreeNode>(tree);
      made->SetID(son->Distr_Id);
      made->ATexts().push_back(son->Distr_Id + " - " + son->AName);
      made->LTexts().push_back(son->Distr_Id + " -  :" + son->LName);
      O_TreeNode* added = made.get();
      tree->Add(under, std::move(made));
      pending.emplace_back(added, son.get());
    }
  }
}

// The whole down-line of the root read at once, linked and put in the
// tree: the rows.
long whole_load(O_IDTree& control, const std::string& root_id, const std::string& root_code) {
  O_Query query;
  query.SQL() = {"Select A.DISTR_ID, A.SPONSOR_ID, A.ICODE, A.DISTR_LEVEL, A.DISTR_ORDER, A.SERVICE_CENTER, A.ANAME,"
                 " A.LNAME",
                 "From &DS_DISTR_TBL A", "Where A.ICODE Like :CODE And A.DISTR_ID <> :ROOT",
                 "Order By A.DISTR_LEVEL, A.DISTR_ORDER"};
  query.Params().Set_Text("CODE", root_code + "%");
  query.Params().Set_Text("ROOT", root_id);
  if (query.Open_Query(kSession) != 0) return -1;
  C_Distr_Node root;
  root.Distr_Id = root_id;
  std::unordered_map<std::string, C_Distr_Node*> by_id{{root_id, &root}};
  std::vector<std::unique_ptr<C_Distr_Node>> unlinked;
  long rows = 0;
  for (; !query.Eof(); query.Next()) {
    ++rows;
    auto node = std::make_unique<C_Distr_Node>();
    node->Distr_Id = query.Stored_Text("DISTR_ID");
    node->Sponsor_Id = query.Stored_Text("SPONSOR_ID");
    node->ICode = query.Stored_Text("ICODE");
    node->Level = static_cast<int>(query.AsNum("DISTR_LEVEL"));
    node->Order = static_cast<int>(query.AsNum("DISTR_ORDER"));
    node->AName = query.Stored_Text("ANAME");
    node->LName = query.Stored_Text("LNAME");
    C_Distr_Node* kept = node.get();
    by_id[kept->Distr_Id] = kept;
    if (auto found = by_id.find(kept->Sponsor_Id); found != by_id.end() && found->second != kept) {
      kept->Sponsor = found->second;
      found->second->Sons.push_back(std::move(node));
    } else {
      unlinked.push_back(std::move(node));
    }
  }
  O_CustomIDTree* tree = control.Tree();
  control.Clear_Data();
  tree->BeginUpdate();
  auto top = std::make_unique<O_IDTreeNode>(tree);
  top->SetID(root_id);
  O_TreeNode* shown = top.get();
  tree->Add(nullptr, std::move(top));
  add_linked(tree, shown, root);
  tree->EndUpdate();
  shown->Expand();
  QApplication::processEvents();
  return rows;
}

long max_rss_kb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

int measure(const std::string& engine, int n) {
  Tree_Session session(engine, n);
  if (!prepare(session, engine, n)) return 1;
  DS_Module_Start();
  std::string error;
  if (Register_DS_SYSTEM(false, error) != 0) {
    std::fprintf(stderr, "dictionaries: %s\n", error.c_str());
    return 1;
  }
  Register_Edit_Columns();
  Register_Search_Forms();
  Register_Distr_Screens();
  Message_Recorder messages;
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TDS_Distr_Tree", nullptr, kSession);
  auto* form = dynamic_cast<TDS_Distr_Tree*>(made.get());
  if (form == nullptr || form->Load_Status() != 0) {
    std::fprintf(stderr, "the screen did not open\n");
    return 1;
  }
  form->SetOwner_Module_Id("SA");
  form->Start_Form(form);
  form->Set_Lang(LATIN);
  form->resize(760, 560);
  form->show();
  QApplication::processEvents();
  const std::string root = bonus_network::distr_id(0);
  if (auto* id = dynamic_cast<O_Control*>(form->Get_Control("Distr_Id"))) id->SetAsText(root);

  const long rss_before = max_rss_kb();
  double open_s = 1e9, expand_s = 1e9, whole_s = 1e9;
  long long open_rows = 0, expand_rows = 0;
  long whole_rows = 0;
  int sons = 0;
  for (int round = 0; round < 3; ++round) {
    long long before = form->Rows_Read();
    open_s = std::min(open_s, seconds([&] {
                        form->Load_Distr_Tree();
                        QApplication::processEvents();
                      }));
    open_rows = form->Rows_Read() - before;
    O_CustomIDTree* tree = form->Tree()->Tree();
    if (tree->Root()->Count() == 0) {
      std::fprintf(stderr, "nothing shown: %s\n", messages.boxes.empty() ? "" : messages.boxes[0].text.c_str());
      return 1;
    }
    O_TreeNode* top = tree->Root()->sons().get_item(0);
    sons = top->Count();
    O_TreeNode* first = top->sons().get_item(0);
    before = form->Rows_Read();
    expand_s = std::min(expand_s, seconds([&] {
                          tree->Expand_Node(first);
                          QApplication::processEvents();
                        }));
    expand_rows = form->Rows_Read() - before;
  }
  const long rss_view = max_rss_kb();
  // The whole load's tree in its own control beside the view's.
  auto* whole_tree = new O_IDTree(form);
  whole_tree->setGeometry(12, 120, 736, 428);
  whole_tree->Loaded();
  for (int round = 0; round < 3; ++round)
    whole_s = std::min(whole_s, seconds([&] { whole_rows = whole_load(*whole_tree, root, "00001"); }));
  std::fprintf(stderr, "max rss: before %ld kB, after the view %ld kB, after the whole load %ld kB\n", rss_before,
               rss_view, max_rss_kb());
  std::printf("tree engine=%s n=%d sons=%d open_rows=%lld open_s=%.3f expand_rows=%lld expand_s=%.4f whole_rows=%ld "
              "whole_s=%.3f open_ratio=%.3f\n",
              engine.c_str(), n, sons, open_rows, open_s, expand_rows, expand_s, whole_rows, whole_s,
              open_s / whole_s);
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::string sizes = "50000,200000,500000";
  std::string engine = "both";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--sizes") sizes = argv[i + 1];
    else if (arg == "--engine") engine = argv[i + 1];
  }
  int rc = 0;
  std::stringstream list(sizes);
  for (std::string size; std::getline(list, size, ',');) {
    const int n = std::atoi(size.c_str());
    if (engine == "sqlite" || engine == "both") rc |= measure("sqlite", n);
    if ((engine == "mariadb" || engine == "both") && !mariadb_params().host.empty()) rc |= measure("mariadb", n);
  }
  return rc;
}

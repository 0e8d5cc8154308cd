// The sponsor-tree view on both engines, offscreen: the root's sons in
// their stored order with both languages' texts, a son's sons read only
// when he is opened (the rows the reads return counted), leaves without an
// expand mark, an unknown, empty or hostile id showing nothing, a sponsor
// cycle shown once and logged, "Show Details" opening the distributor
// read-only; grabs of an opened tree in both languages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "controls/trees/id_tree_control.h"
#include "core/codec.h"
#include "core/status.h"
#include "data/index_hint.h"
#include "distribution/network/bonus_network.h"
#include "distribution/network/sponsor_change.h"
#include "distribution/screens/network/distr_tree_form.h"
#include "distribution/screens/network_screens_fixture.h"
#include "forms/screens/de_form.h"
#include "kit/modal_driver.h"

namespace vdo {
namespace {

using testing_distr::Engine;

// Each case writes its rows first, opens the form with open_tree and then calls Load_Distr_Tree
// itself, so that the returned code can be checked. The static helpers look at the nodes the tree
// control holds at that moment, so they show what has been read so far and not what the table
// contains.
class Distr_Tree_Test : public testing_network::Network_Screens_Test {
 protected:
  // Sets the id and goes no further: the tree stays unread until the case calls Load_Distr_Tree.
  TDS_Distr_Tree& open_tree(const std::string& root, T_Language language = LATIN) {
    auto& form = open<TDS_Distr_Tree>("TDS_Distr_Tree", language);
    control(form, "Distr_Id")->SetAsText(root);
    return form;
  }
  // Root() is a holder above the shown nodes, so the distributor asked for is top(form, 0) and not
  // Root() itself.
  static O_TreeNode* top(TDS_Distr_Tree& form, int i) { return form.Tree()->Tree()->Root()->sons().get_item(i); }
  // Keeps the stored order, so comparing the list checks the places as well as the members. A node
  // not yet opened gives an empty list.
  static std::vector<std::string> son_ids(O_TreeNode* node) {
    std::vector<std::string> out;
    for (int i = 0; i < node->Count(); ++i) out.push_back(node->sons().get_item(i)->ID());
    return out;
  }
  static O_TreeNode* son(O_TreeNode* node, const std::string& id) { return node->sons().get_by_id(id); }
};

INSTANTIATE_TEST_SUITE_P(Engines, Distr_Tree_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Distr_Tree_Test, RootSonsInOrderAndEachSonReadWhenOpened) {
  make_sponsor_tree(comp(20));
  // A fourth son of R stored before B by its order, and one of level 1
  // (not deeper than R) that stands beside R at the top.
  add_distr("400008", "400001", "1", 2, 0, "0100101000");
  add_distr("400009", "400001", "1", 1, 9, "01002");
  auto& form = open_tree("400001");
  // Cleared once the form is open, so the check for no boxes at the end covers the load and the
  // expansions alone.
  messages_.clear();
  ASSERT_EQ(form.Load_Distr_Tree(), 0) << last_box();
  O_CustomIDTree* tree = form.Tree()->Tree();
  // An assertion that stops the case, since top(form, 1) below needs a second node.
  ASSERT_EQ(tree->Root()->Count(), 2);
  O_TreeNode* root = top(form, 0);
  EXPECT_EQ(root->ID(), "400001");
  EXPECT_EQ(top(form, 1)->ID(), "400009");
  // 400009 is missing here although R is his sponsor, because his level puts him at the top.
  // 400008 leads with order 0, ahead of 400002 with order 1.
  EXPECT_EQ(son_ids(root), (std::vector<std::string>{"400008", "400002", "400003", "400004"}));
  EXPECT_EQ(tree->Current_Node(), root);
  // One row for R and one for each of its five sons (each carrying its mark).
  EXPECT_EQ(form.Rows_Read(), 1 + 5);

  O_TreeNode* a = son(root, "400002");
  // The two texts do not share one pattern: the Latin one has two spaces and a colon before the
  // name, the Arabic one has neither.
  EXPECT_EQ(a->GetLText(0), "400002 -  :Adel - Level :<2> - Order :<1> - ICode :<0100101001>");
  // The literal is UTF-8 while the node keeps its Arabic text in code page 1256, so the expected
  // text is converted before the comparison.
  EXPECT_EQ(a->GetAText(0), Utf8_To_Cp1256("400002 - عادل - مستوى :<2> - الترتيب :<1> - الرقم الداخلي :<0100101001>"));
  // HasChildren is true while Count is still 0: the mark comes with the son's own row and does not
  // depend on nodes below him.
  EXPECT_TRUE(a->HasChildren()) << "an expand mark";
  EXPECT_EQ(a->Count(), 0) << "not read before it is opened";
  EXPECT_FALSE(son(root, "400004")->HasChildren()) << "a leaf";
  EXPECT_FALSE(son(root, "400008")->HasChildren());

  tree->Expand_Node(a);
  EXPECT_EQ(son_ids(a), (std::vector<std::string>{"400005"}));
  EXPECT_EQ(form.Rows_Read(), 6 + 1) << "A1 alone";
  O_TreeNode* a1 = son(a, "400005");
  tree->Expand_Node(a1);
  EXPECT_EQ(son_ids(a1), (std::vector<std::string>{"400006"}));
  EXPECT_FALSE(son(a1, "400006")->HasChildren());
  // Opened again: nothing read.
  const long long before = form.Rows_Read();
  // The total holds 6 rows from the load, one for 400005 and one for 400006. Collapsing keeps the
  // sons, so opening again must leave it as it is.
  a->Collapse();
  tree->Expand_Node(a);
  EXPECT_EQ(form.Rows_Read(), before);
  EXPECT_EQ(son_ids(a), (std::vector<std::string>{"400005"}));
  EXPECT_TRUE(messages_.boxes.empty()) << last_box();
}

TEST_P(Distr_Tree_Test, BrothersStandByLevelThenOrderThenId) {
  make_sponsor_tree(comp(26));
  // Orders compared as numbers (10 after 3), equal places by id whatever
  // the rows' written order, an empty order first, a deeper son last.
  add_distr("400010", "400001", "1", 2, 10, "0100101010");
  add_distr("400013", "400001", "1", 2, 3, "0100101013");
  add_distr("400012", "400001", "1", 2, 2, "0100101012");
  add_distr("400011", "400001", "1", 2, 3, "0100101011");
  add_distr("400014", "400001", "1", 2, 4, "0100101014");
  add_distr("400015", "400001", "1", 3, 0, "0100101015");
  // The order is emptied by SQL after the row is written with 4. Were the 4 kept, 400014 would
  // stand between 400013 and 400010 instead of first.
  run_setup("UPDATE " + physical("DS_DISTR_TBL") + " SET DISTR_ORDER = NULL WHERE DISTR_ID = '400014'");
  auto& form = open_tree("400001");
  ASSERT_EQ(form.Load_Distr_Tree(), 0) << last_box();
  // 400004, 400011 and 400013 share order 3 and fall by id, though 400013 was written before
  // 400011. 400010 follows with 10, which compared as text would come before 2. 400015 has order 0
  // but level 3, and the level is compared first.
  EXPECT_EQ(son_ids(top(form, 0)), (std::vector<std::string>{"400014", "400002", "400003", "400012", "400004",
                                                              "400011", "400013", "400010", "400015"}));
  const std::string text = son(top(form, 0), "400014")->GetLText(0);
  // The empty order is also written as 0 in the text, in agreement with its place.
  EXPECT_NE(text.find(" - Level :<2> - Order :<0> - ICode :<0100101014>"), std::string::npos) << text;

  // MariaDB rates a whole scan better than the index for a sponsor with a
  // tenth of the network's sons: the sons' read names the index, which must
  // be the one the server has.
  const Schema_Index by_sponsor{{"SPONSOR_ID"}, false};
  const std::string hint = Force_Index_Hint(kSession, "DS_DISTR_TBL", by_sponsor);
  // Force Index is MariaDB syntax, so SQLite must get an empty hint and has nothing further to
  // check.
  if (GetParam() == Engine::sqlite) {
    EXPECT_EQ(hint, "");
    return;
  }
  EXPECT_EQ(hint, "Force Index (" + Schema_Index_Name(physical("DS_DISTR_TBL"), by_sponsor) + ")");
  // Running the statement proves the name, since MariaDB refuses to force an index the table
  // lacks. The 9 are the three sons from make_sponsor_tree and the six added above.
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical("DS_DISTR_TBL") + " A " + hint +
                     " WHERE A.SPONSOR_ID = '400001'"),
            9);
}

TEST_P(Distr_Tree_Test, AGeneratedNetworkIsReadALevelAtATime) {
  make_pay_company(comp(25));
  bonus_network::T_Made made;
  std::string error;
  ASSERT_TRUE(bonus_network::Write_Bonus_Network(*setup_, kSession, 4000, 3, &made, &error)) << error;
  const std::string root = bonus_network::distr_id(0);
  // Counts straight from the table, so the tree is compared with a figure that does not come from
  // the form's own reads.
  const auto sons_of = [&](const std::string& id) {
    return count_bound("SELECT COUNT(*) FROM " + physical("DS_DISTR_TBL") + " WHERE SPONSOR_ID = :V", id);
  };
  // Counts each sponsor once however many sons he has, which gives the number of R's sons who need
  // an expand mark.
  const auto sponsors_among_sons_of = [&](const std::string& id) {
    const std::string t = physical("DS_DISTR_TBL");
    return count_bound("SELECT COUNT(DISTINCT B.SPONSOR_ID) FROM " + t + " B WHERE B.SPONSOR_ID IN (SELECT A.DISTR_ID FROM " +
                           t + " A WHERE A.SPONSOR_ID = :V)",
                       id);
  };
  auto& form = open_tree(root);
  ASSERT_EQ(form.Load_Distr_Tree(), 0) << last_box();
  O_TreeNode* top_node = top(form, 0);
  ASSERT_EQ(top_node->Count(), sons_of(root));
  EXPECT_GE(top_node->Count(), made.root_sons);
  // A separate read for each son's mark would push the total above this sum.
  EXPECT_EQ(form.Rows_Read(), 1 + sons_of(root)) << "the root and its sons, no more";
  int marked = 0;
  for (int i = 0; i < top_node->Count(); ++i) marked += top_node->sons().get_item(i)->HasChildren() ? 1 : 0;
  EXPECT_EQ(marked, sponsors_among_sons_of(root)) << "an expand mark on every son who is a sponsor";
  // The son with the most sons, opened: only his sons are read.
  const std::string t = physical("DS_DISTR_TBL");
  // Equal counts are settled by the lowest id, so the same son is chosen on every run. No row
  // comes back if none of the sons is a sponsor, hence the assertion that follows.
  Db_Result widest_row = select_bound("SELECT B.SPONSOR_ID, COUNT(*) FROM " + t + " B WHERE B.SPONSOR_ID IN (SELECT A.DISTR_ID FROM " +
                                          t + " A WHERE A.SPONSOR_ID = :V) GROUP BY B.SPONSOR_ID ORDER BY 2 DESC, 1 LIMIT 1",
                                      root);
  ASSERT_FALSE(widest_row.is_empty());
  O_TreeNode* widest = son(top_node, widest_row.value(0).text);
  ASSERT_NE(widest, nullptr);
  const int most = std::atoi(widest_row.value(1).text.c_str());
  ASSERT_GT(most, 0);
  // Rows_Read is a running total, so the cost of one expansion is the difference.
  const long long before = form.Rows_Read();
  form.Tree()->Tree()->Expand_Node(widest);
  EXPECT_EQ(widest->Count(), most);
  EXPECT_EQ(form.Rows_Read() - before, most);
  for (int i = 0; i < widest->Count(); ++i) {
    O_TreeNode* grandson = widest->sons().get_item(i);
    EXPECT_EQ(grandson->HasChildren(), sons_of(grandson->ID()) > 0) << grandson->ID();
  }
}

TEST_P(Distr_Tree_Test, UnknownEmptyOrHostileIdsShowNothing) {
  make_sponsor_tree(comp(21));
  struct Case {
    const char* id;
    int told;
  };
  // The quoted id would make a condition true if pasted into SQL, and 4000% and 40000_ would both
  // fit 400001 if used as LIKE patterns. The empty id differs from the unknown ones: it returns 0
  // and no message is required.
  for (const Case& c : {Case{"499999", kErr_Code_Not_In_Master}, Case{"4' OR 'a'='a", kErr_Code_Not_In_Master},
                        Case{"4000%", kErr_Code_Not_In_Master}, Case{"40000_", kErr_Code_Not_In_Master},
                        Case{"", 0}}) {
    auto& form = open_tree(c.id);
    // Four of the ids expect the same message, so a box left from the turn before would satisfy
    // the check.
    messages_.clear();
    EXPECT_EQ(form.Load_Distr_Tree(), c.told) << c.id;
    EXPECT_EQ(form.Tree()->Tree()->Root()->Count(), 0) << c.id;
    if (c.told != 0) { EXPECT_TRUE(told(c.told)) << c.id << ": " << last_box(); }
    EXPECT_EQ(form.Rows_Read(), 0) << c.id;
  }
}

TEST_P(Distr_Tree_Test, ASponsorCycleIsShownOnceAndLogged) {
  make_sponsor_tree(comp(22));
  // R's own sponsor is B1, below R: R, B, B1, R.
  run_setup("UPDATE " + physical("DS_DISTR_TBL") + " SET SPONSOR_ID = '400007' WHERE DISTR_ID = '400001'");
  auto& form = open_tree("400001");
  ASSERT_EQ(form.Load_Distr_Tree(), 0) << last_box();
  O_CustomIDTree* tree = form.Tree()->Tree();
  O_TreeNode* b = son(top(form, 0), "400003");
  tree->Expand_Node(b);
  O_TreeNode* b1 = son(b, "400007");
  ASSERT_NE(b1, nullptr);
  // B1 has a mark because R now names him as sponsor. The loop only closes when B1 is opened.
  ASSERT_TRUE(b1->HasChildren());
  // Emptied just before the expansion that closes the loop, so the single entry counted below
  // belongs to it.
  log_.entries.clear();
  tree->Expand_Node(b1);
  ASSERT_EQ(son_ids(b1), (std::vector<std::string>{"400001"}));
  O_TreeNode* again = son(b1, "400001");
  EXPECT_FALSE(again->HasChildren()) << "not followed";
  // R has sons in the table, yet a direct request to open his second node must add none and log
  // nothing more.
  tree->Expand_Node(again);
  EXPECT_EQ(again->Count(), 0);
  ASSERT_EQ(log_.entries.size(), 1u);
  EXPECT_NE(log_.entries[0].find("400007,400001"), std::string::npos) << log_.entries[0];
}

TEST_P(Distr_Tree_Test, ShowDetailsOpensTheDistributorReadOnly) {
  make_sponsor_tree(comp(23));
  const auto before = rows();
  auto& form = open_tree("400001");
  ASSERT_EQ(form.Load_Distr_Tree(), 0) << last_box();
  O_CustomIDTree* tree = form.Tree()->Tree();
  // After a load the current node is the root, so another one is chosen to show that the button
  // follows the current node and not the id typed in the form.
  tree->SetCurrent_Node(son(top(form, 0), "400003"));
  std::string shown_id, shown_name;
  // Both start as true, so the checks below fail if the handler never runs or the save button is
  // not found.
  bool save_shown = true, save_enabled = true;
  Modal_Driver modal;
  // Set up before the click, because a modal dialog holds the click until it closes. The values
  // are copied to locals for checking afterwards.
  modal.then([&](QDialog& dialog) {
    auto* screen = dynamic_cast<O_DEForm*>(&dialog);
    if (screen == nullptr) screen = dialog.findChild<O_DEForm*>();
    // A failed assertion here leaves only the lambda; the case itself goes on to the checks after
    // the click.
    ASSERT_NE(screen, nullptr);
    shown_id = text(*screen, "DISTR_ID");
    if (O_UserBtn* save = screen->Panel()->Button("SYS_BTN_SAVE")) {
      save_shown = save->isVisible();
      save_enabled = save->isEnabled();
    }
  });
  messages_.clear();
  o_button* button = Find_Form_Button(&form, "Show_Distr_Btn");
  ASSERT_NE(button, nullptr);
  button->Click_Button();
  EXPECT_EQ(modal.runs, 1);
  EXPECT_EQ(shown_id, "400003");
  EXPECT_FALSE(save_shown);
  EXPECT_FALSE(save_enabled);
  EXPECT_EQ(rows(), before) << "the view writes nothing";
}

TEST_P(Distr_Tree_Test, OpenedTreeInBothLanguages) {
  if (GetParam() != Engine::sqlite) GTEST_SKIP() << "one set of pictures";
  make_sponsor_tree(comp(24));
  for (const T_Language language : {LATIN, ARABIC}) {
    auto& form = open_tree("400001", language);
    ASSERT_TRUE(control(form, "Distr_Id")->DoValidate() == kLogicTrue) << last_box();
    ASSERT_EQ(form.Load_Distr_Tree(), 0) << last_box();
    O_CustomIDTree* tree = form.Tree()->Tree();
    O_TreeNode* a = son(top(form, 0), "400002");
    tree->Expand_Node(a);
    // 400005 becomes a node only once 400002 is open, so the two expansions cannot change places.
    tree->Expand_Node(son(a, "400005"));
    // The suffix keeps the second language's picture apart from the first.
    grab(form, std::string("distr_tree") + (language == ARABIC ? "_ar" : "_en"));
  }
}

}  // namespace
}  // namespace vdo

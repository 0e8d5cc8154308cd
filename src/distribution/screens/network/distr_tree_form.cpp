// The sponsor-tree view (see distr_tree_form.h).
#include "distribution/screens/network/distr_tree_form.h"

#include <string_view>
#include <vector>

#include "controls/base/control.h"
#include "controls/panels/buttons.h"
#include "controls/trees/id_tree_control.h"
#include "core/codec.h"
#include "core/status.h"
#include "core/text.h"
#include "distribution/core/distr_records.h"
#include "distribution/network/network_run.h"
#include "distribution/network/sponsor_tree.h"
#include "forms/definitions/form_classes.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/de_form.h"
#include "forms/screens/screen_class.h"
#include "forms/toolbars/tool_bars.h"
#include "forms/utilities/dialog_buttons.h"

namespace vdo {

namespace embedded {
// Shows the sponsor tree below one distributor, reading it level by level. Loading clears the
// tree, records the root in F_Distr_Node and adds its node and direct sons; deeper sons are read
// when their parent is first expanded. Both paths use add_sons, and a node's Loaded mark keeps its
// sons from being added twice. The root's level in F_Distr_Node decides where the direct sons
// stand. The current node can be opened in the distributor screen for viewing.
extern const std::string_view distr_ds_distr_tree_json;
}  // namespace embedded

namespace {

constexpr const char* kRead_Only_Buttons[] = {"SYS_BTN_SAVE", "SYS_BTN_MODIFY", "SYS_BTN_DELETE"};

// The distributor's tree node: its id and texts; an expand mark only when
// it has sons to read.
std::unique_ptr<O_IDTreeNode> tree_node(O_CustomIDTree* tree, const T_Tree_Distr& distr, bool expandable) {
  auto node = std::make_unique<O_IDTreeNode>(tree);
  node->SetID(distr.id);
  node->ATexts().push_back(Tree_Node_AText(distr));
  node->LTexts().push_back(Tree_Node_LText(distr));
  // Detailed marks a leaf: it takes the expand mark away, and Expand_Distr_Node returns at once
  // for such a node.
  node->SetDetailed(expandable ? kLogicFalse : kLogicTrue);
  return node;
}

// The ids on the node's path, itself to the top.
bool on_path(const O_TreeNode* node, const std::string& id) {
  for (; node != nullptr; node = node->Parent())
    if (node->ID() == id) return true;
  return false;
}

}  // namespace

TDS_Distr_Tree::TDS_Distr_Tree() = default;
TDS_Distr_Tree::~TDS_Distr_Tree() = default;

void TDS_Distr_Tree::Create(QWidget* owner) {
  O_PForm::Create(owner);
  f_tree = new O_IDTree(this);
  f_tree->setObjectName("Distr_TREE");
  f_tree->SetName("Distr_TREE");
  f_tree->setGeometry(12, 120, 736, 428);
  f_tree->SetOnExpand([this](O_TreeNode* node) { Expand_Distr_Node(node); });
  f_tree->Loaded();
}

const O_Form_Handlers& TDS_Distr_Tree::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    using F = TDS_Distr_Tree;
    O_Form_Handlers t;
    t.Add("O_IFFrmProp1StartForm", &F::O_IFFrmProp1StartForm);
    t.Add("O_IFFrmProp1CloseForm", &F::O_IFFrmProp1CloseForm);
    t.Add("Distr_IdValidate", &F::Distr_IdValidate);
    return t;
  }();
  return table;
}

void TDS_Distr_Tree::O_IFFrmProp1StartForm(QObject*) {
  F_Distr_Node = std::make_unique<C_Distr_Node>();
  Add_Dialog_Button(this, "ReLoad", Utf8_To_Cp1256("تحميل"), "Load", 12, 84, [this] { ReLoadClick(); });
  Add_Dialog_Button(this, "Show_Distr_Btn", Utf8_To_Cp1256("عرض البيانات"), "Show Details", 132, 84,
                    [this] { Show_Distr_BtnClick(); });
  f_tree->SetLanguage(GetLanguage());
  // This screen registers no process handler, so the button is hidden where a panel exists.
  if (Panel() != nullptr)
    if (O_UserBtn* process = Panel()->Button("SYS_BTN_PROCESS")) process->SetVisible(false);
}

void TDS_Distr_Tree::O_IFFrmProp1CloseForm(QObject*) { F_Distr_Node.reset(); }

void TDS_Distr_Tree::Distr_IdValidate(O_PreControl* Sender, T_Logic& OK) {
  O_Flds row;
  OK = Validate_Obj_Code(*this, dynamic_cast<O_Control*>(Sender), dynamic_cast<O_Control*>(Get_Control("Long_Name")),
                         row);
}

void TDS_Distr_Tree::ReLoadClick() { Load_Distr_Tree(); }

int TDS_Distr_Tree::Load_Distr_Tree() {
  f_tree->Clear_Data();
  // Closing the form drops the node and starting it makes one; made here when absent, so that the
  // code below can use it.
  if (!F_Distr_Node) F_Distr_Node = std::make_unique<C_Distr_Node>();
  F_Distr_Node->free_Sons();
  auto* id_control = dynamic_cast<O_Control*>(Get_Control("Distr_Id"));
  const bool empty = id_control == nullptr || id_control->Empty_Data() == kLogicTrue;
  const std::string id = empty ? std::string() : Control_Text(id_control);
  F_Distr_Node->Distr_Id = id;
  // Stays false until the root's record has been read. An empty id or a failed read leaves the
  // tree empty and the node not valid.
  F_Distr_Node->valid = false;
  if (empty) return 0;
  T_Tree_Distr root;
  if (const int rc = Read_Tree_Distr(Getsession_id(), id, root, &f_rows_read); rc != 0) {
    Execute_Error(rc);
    return rc;
  }
  C_Distr_Node& node = *F_Distr_Node;
  node.Sponsor_Id = root.sponsor_id;
  node.ICode = root.icode;
  node.Service_Center = root.service_center;
  node.Level = static_cast<int>(root.level);
  node.Order = static_cast<int>(root.order);
  node.AName = root.aname;
  node.LName = root.lname;
  node.valid = true;

  O_CustomIDTree* tree = f_tree->Tree();
  tree->BeginUpdate();
  // The root gets an expand mark before its sons are known. The mark is taken back below when none
  // ends up under it, which also happens when they all stand beside it.
  auto made = tree_node(tree, root, true);
  O_IDTreeNode* top = made.get();
  tree->Add(nullptr, std::move(made));
  tree->EndUpdate();
  add_sons(top, root.id, true);
  // Must precede Expand, whose handler would otherwise read and add the same sons again.
  top->Set_Loaded();
  if (top->Count() == 0) top->SetDetailed(kLogicTrue);
  top->Expand();
  tree->SetCurrent_Node(top);
  tree->viewport()->update();
  return 0;
}

void TDS_Distr_Tree::add_sons(O_TreeNode* parent, const std::string& sponsor_id, bool root_rule) {
  std::vector<T_Tree_Distr> sons;
  // Read before BeginUpdate, so that the return on an error leaves no batch open.
  if (const int rc = Read_Tree_Sons(Getsession_id(), sponsor_id, sons, &f_rows_read); rc != 0) {
    Execute_Error(rc);
    return;
  }
  O_CustomIDTree* tree = f_tree->Tree();
  const long long root_level = F_Distr_Node ? F_Distr_Node->Level : 0;
  // One batch: the tree numbers and repaints once, at the end.
  tree->BeginUpdate();
  for (const T_Tree_Distr& son : sons) {
    // Only the parent's own path is searched. On a path A, B, C, a son A of C is added under C as
    // a leaf, so expanding can't go round the cycle again.
    if (on_path(parent, son.id)) {
      // A sponsor cycle: shown where it closes, not followed.
      Write_Cycle_Error(Getsession_id(), {sponsor_id, son.id});
      tree->Add(parent, tree_node(tree, son, false));
      continue;
    }
    // The root's sons not deeper than the root stand beside it at the top.
    O_TreeNode* under = root_rule && son.level <= root_level ? nullptr : parent;
    // With a root of level 3, a direct son of level 4 goes under it and one of level 3 goes to the
    // top. Sons added by expanding pass root_rule false and stay under their parent.
    tree->Add(under, tree_node(tree, son, son.has_sons));
  }
  tree->EndUpdate();
}

void TDS_Distr_Tree::Expand_Distr_Node(O_TreeNode* node) {
  auto* distr = dynamic_cast<O_IDTreeNode*>(node);
  if (distr == nullptr || distr->Loaded() == kLogicTrue || distr->Detailed() == kLogicTrue) return;
  // Marked before the read, so that expanding the node again does not add its sons a second time.
  distr->Set_Loaded();
  add_sons(distr, distr->ID(), false);
  // The expand mark came from has_sons when the node was added; if no son was added now, the mark
  // goes.
  if (distr->Count() == 0) distr->SetDetailed(kLogicTrue);
  f_tree->Tree()->viewport()->update();
}

void TDS_Distr_Tree::Show_Distr_BtnClick() {
  O_TreeNode* current = f_tree->Tree()->Current_Node();
  if (current == nullptr || current->ID().empty()) return;
  // The screen belongs to this unique_ptr and is destroyed when the function ends, so it lives
  // only until Show_Form has returned.
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TB_DS_DISTR", this, Getsession_id());
  auto* screen = dynamic_cast<O_DEForm*>(made.get());
  if (screen == nullptr || screen->Load_Status() != 0) return;
  screen->SetOwner_Module_Id(GetOwner_Module_Id());
  screen->Start_Form(screen);
  screen->Set_Lang(GetLanguage());
  for (const char* button : kRead_Only_Buttons) screen->Hide_Button(button);
  if (auto* id = dynamic_cast<O_Control*>(screen->Get_Control("DISTR_ID"))) {
    id->SetAsText(current->ID());
    // Validated from code, as the id was set and not typed.
    id->DoValidate();
  }
  // Done after DoValidate, so that disabling is the last setting these buttons get before the
  // screen is shown.
  if (O_Basic_ToolBar* bar = screen->Panel())
    for (const char* button : kRead_Only_Buttons)
      if (O_UserBtn* b = bar->Button(button)) b->setEnabled(false);
  screen->Show_Form(kLogicFalse, kLogicTrue);
}

void Register_Distr_Tree_Screen() {
  Register_Screen<TDS_Distr_Tree>("TDS_Distr_Tree", "ds_distr_tree.json", embedded::distr_ds_distr_tree_json);
}

}  // namespace vdo

// The sponsor-tree view `TDS_Distr_Tree` ("DS_Distr_Tree", the menus'
// "DS_DISTR_TREE"): a distributor's down-line as a tree, each node showing
// the distributor's id, name, level, order and code as stored, under its
// sponsor. "Load" shows the chosen distributor with his direct sons; a son
// with sons of his own carries an expand mark, and opening it reads his
// sons then, once (one read with their expand marks), so a national
// network costs what is shown. A distributor met again on his own path (a
// sponsor cycle) is shown once, without an expand mark, and written to the
// error log. "Show Details" opens the current node's distributor on the
// distributor screen, read-only and modal.
//
// An unknown distributor shows nothing and says -1106; an empty one shows
// nothing. The view writes nothing: it stands on the process base for its
// tool bar (closing, language) with the process action hidden.
#pragma once

#include <memory>
#include <string>

#include "core/types.h"
#include "forms/screens/p_form.h"

namespace vdo {

class C_Distr_Node;
class O_IDTree;
class O_TreeNode;
struct T_Tree_Distr;

class TDS_Distr_Tree : public O_PForm {
 public:
  TDS_Distr_Tree();
  ~TDS_Distr_Tree() override;

  // The engine's creation and the tree control `Distr_TREE`.
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_IFFrmProp1StartForm(QObject* Sender);
  void O_IFFrmProp1CloseForm(QObject* Sender);
  void Distr_IdValidate(O_PreControl* Sender, T_Logic& OK);
  void ReLoadClick();
  void Show_Distr_BtnClick();
  // The root and its direct sons; 0, -1106 (shown) for an unknown root, or
  // the read's status.
  int Load_Distr_Tree();
  // Reads the node's sons the first time it opens.
  void Expand_Distr_Node(O_TreeNode* node);

  O_IDTree* Tree() const { return f_tree; }
  // The rows the view's reads returned since the screen opened.
  long long Rows_Read() const { return f_rows_read; }
  // The root distributor of the last load.
  const C_Distr_Node* Distr_Node() const { return F_Distr_Node.get(); }

 private:
  void add_sons(O_TreeNode* parent, const std::string& sponsor_id, bool root_rule);

  std::unique_ptr<C_Distr_Node> F_Distr_Node;
  O_IDTree* f_tree = nullptr;
  long long f_rows_read = 0;
};

// Registers the screen's class and definition.
void Register_Distr_Tree_Screen();

}  // namespace vdo

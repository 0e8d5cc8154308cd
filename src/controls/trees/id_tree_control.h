// `O_IDTree`: the ID tree (id_tree.h) as a control of the framework. The
// control owns the tree, filling its whole client area, and publishes the
// tree's settings and events to screen definitions; every setting but
// `Ctl3d`, `Enabled`, `Color`, `TabOrder` and `Language` is the tree's own.
// The tree reads with the control's session.
#pragma once

#include <string>

#include "controls/base/pre_control.h"
#include "controls/trees/id_tree.h"

namespace vdo {

class O_IDTree : public O_PreControl {
 public:
  // The tree inside, taking the control's colour; 121 x 97 like the tree.
  explicit O_IDTree(QWidget* parent = nullptr);
  ~O_IDTree() override;

  // "TableInfo" (a table name), "Get_Arabic_Fields_Event",
  // "Get_Latin_Fields_Event", "Dictionary_Id", "Key_fld_Name",
  // "Level_fld_Name", "Max_Level", "OnChange", "BeforeChange", "OnExpand",
  // "OnCollapse", "OnFullExpand", "OnFullCollapse", "OnDblClick", "Ctl3d",
  // "Enabled", "Color", "TabOrder", "font" (the font text), "row_height",
  // "image_shape" ("isMenu", "isFolder") and "Language" after the base's.
  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  O_CustomIDTree* Tree() const { return F_Tree; }

  // ---- The tree's settings
  void SetTableInfo(O_Table_Info* info);
  // The catalogue entry of the name for the control's session.
  void SetTableInfo_Name(const std::string& name);
  void SetDictionary_Id(const std::string& id);
  void SetKey_fld_Name(const std::string& name) { F_Tree->SetKey_fld_Name(name); }
  void SetLevel_fld_Name(const std::string& name) { F_Tree->SetLevel_fld_Name(name); }
  void SetMax_Level(int level);
  void SetGet_Arabic_Fields_Event(Get_Arabic_Fields handler) { F_Tree->Get_Arabic_Fields_Event = std::move(handler); }
  void SetGet_Latin_Fields_Event(Get_Latin_Fields handler) { F_Tree->Get_Latin_Fields_Event = std::move(handler); }
  void SetOnChange(T_TreeChangeEvent handler) { F_Tree->OnChange = std::move(handler); }
  void SetBeforeChange(T_TreeBeforeChangeEvent handler) { F_Tree->BeforeChange = std::move(handler); }
  void SetOnExpand(T_TreeExpandEvent handler) { F_Tree->OnExpand = std::move(handler); }
  void SetOnCollapse(T_TreeCollapseEvent handler) { F_Tree->OnCollapse = std::move(handler); }
  void SetOnFullExpand(T_TreeFullExpandEvent handler) { F_Tree->OnFullExpand = std::move(handler); }
  void SetOnFullCollapse(T_TreeFullCollapseEvent handler) { F_Tree->OnFullCollapse = std::move(handler); }
  void SetOnDblClick(T_Normal_Event handler) { F_Tree->OnDblClick = std::move(handler); }
  void Setfont(const t_font& font) { F_Tree->Setfont(font); }
  void Setrow_height(int height) { F_Tree->Setrow_height(height); }
  void Setimage_shape(t_node_image_shape shape) { F_Tree->Setimage_shape(shape); }
  int TabOrder() const { return F_TabOrder; }
  void SetTabOrder(int order) { F_TabOrder = order; }
  // The control's colour, which the tree takes.
  void SetColor(T_Color color) override;

  // ---- Loading and nodes
  T_Logic Begin_Loading();
  // A new node under the parent (none: top level) with the id and one text
  // in each language.
  O_IDTreeNode* Add_Text_Node2Father(O_TreeNode* parent, const std::string& id, const std::string& atext,
                                     const std::string& ltext);
  // The same under the node of the parent id (top level when none has it).
  O_IDTreeNode* Add_Text_Node(const std::string& parent_id, const std::string& id, const std::string& atext,
                              const std::string& ltext);
  // Empties the tree.
  void Clear_Data() override;

  // ---- The control chain
  // The tree takes the control's language.
  void Loaded() override;
  void SetLanguage(T_Language language) override;
  // Focuses the tree when it can take the focus.
  void SetFocus();

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The tree reads with the control's session.
  void Sync_Session();

  O_CustomIDTree* F_Tree;  // a child widget: freed with the control
  int F_TabOrder = 0;
};

}  // namespace vdo

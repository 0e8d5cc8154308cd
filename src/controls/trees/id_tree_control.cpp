// The ID tree control: the tree inside, its published settings and events
// (rules in id_tree_control.h).
#include "controls/trees/id_tree_control.h"

#include <QEvent>
#include <QResizeEvent>

#include "controls/base/published.h"
#include "data/table_info.h"

namespace vdo {

O_IDTree::O_IDTree(QWidget* parent) : O_PreControl(parent), F_Tree(new O_CustomIDTree(this)) {
  F_Tree->SetColor(GetColor());
  // The control first takes the tree's own starting size, then the tree is fitted to the control;
  // the other way round the tree would lose its size to that of the new control.
  resize(F_Tree->width(), F_Tree->height());
  F_Tree->setGeometry(rect());
  Sync_Session();
}

O_IDTree::~O_IDTree() = default;

const O_Published& O_IDTree::Class_Published() {
  // Built once, on first use, starting from the base's table, and shared by all controls of the
  // class.
  static const O_Published table = [] {
    using C = O_IDTree;
    O_Published t(&O_PreControl::Class_Published());
    t.Text("TableInfo", &C::SetTableInfo_Name);
    t.Event("Get_Arabic_Fields_Event", &C::SetGet_Arabic_Fields_Event);
    t.Event("Get_Latin_Fields_Event", &C::SetGet_Latin_Fields_Event);
    t.Text("Dictionary_Id", &C::SetDictionary_Id);
    t.Text("Key_fld_Name", &C::SetKey_fld_Name);
    t.Text("Level_fld_Name", &C::SetLevel_fld_Name);
    t.Integer("Max_Level", &C::SetMax_Level);
    t.Event("OnChange", &C::SetOnChange);
    t.Event("BeforeChange", &C::SetBeforeChange);
    t.Event("OnExpand", &C::SetOnExpand);
    t.Event("OnCollapse", &C::SetOnCollapse);
    t.Event("OnFullExpand", &C::SetOnFullExpand);
    t.Event("OnFullCollapse", &C::SetOnFullCollapse);
    t.Event("OnDblClick", &C::SetOnDblClick);
    t.Boolean("Ctl3d", &C::SetCtl3D);
    t.Property("Enabled", [](O_abs_Control& c, Def_Object& o, std::string_view key) {
      bool enabled = true;
      o.boolean(key, enabled);
      c.setEnabled(enabled);
    });
    // The handler receives the control as its base type; the cast holds because this table
    // describes O_IDTree and what derives from it.
    t.Property("Color", [](O_abs_Control& c, Def_Object& o, std::string_view key) {
      int color = 0;
      o.integer(key, color);
      static_cast<C&>(c).SetColor(color);
    });
    t.Integer("TabOrder", &C::SetTabOrder);
    t.Property("font", [](O_abs_Control& c, Def_Object& o, std::string_view key) {
      std::string text;
      o.text(key, text);
      t_font font;
      Text_To_Font(font, text);
      static_cast<C&>(c).Setfont(font);
    });
    t.Integer("row_height", &C::Setrow_height);
    t.Property("image_shape", [](O_abs_Control& c, Def_Object& o, std::string_view key) {
      std::string name;
      o.text(key, name);
      // An unknown name is reported through fail and leaves the shape as it was.
      if (name == "isMenu")
        static_cast<C&>(c).Setimage_shape(isMenu);
      else if (name == "isFolder")
        static_cast<C&>(c).Setimage_shape(isFolder);
      else
        o.fail(key, "unknown name \"" + name + "\"");
    });
    t.Enumeration("Language", &C::SetLanguage);
    return t;
  }();
  return table;
}

void O_IDTree::Sync_Session() { F_Tree->Set_session_id(session_id()); }

void O_IDTree::SetTableInfo(O_Table_Info* info) {
  // The session goes to the tree first, because a tree that has loaded once reads again inside the
  // setter and looks up its dictionary with that session.
  Sync_Session();
  F_Tree->SetTableInfo(info);
}

void O_IDTree::SetTableInfo_Name(const std::string& name) {
  SetTableInfo(name.empty() ? nullptr : Get_Table_Info(session_id(), name));
}

void O_IDTree::SetDictionary_Id(const std::string& id) {
  Sync_Session();
  F_Tree->SetDictionary_Id(id);
}

void O_IDTree::SetMax_Level(int level) {
  Sync_Session();
  F_Tree->SetMax_Level(level);
}

void O_IDTree::SetColor(T_Color color) {
  O_PreControl::SetColor(color);
  F_Tree->SetColor(color);
}

T_Logic O_IDTree::Begin_Loading() {
  Sync_Session();
  return F_Tree->Begin_Loading();
}

O_IDTreeNode* O_IDTree::Add_Text_Node2Father(O_TreeNode* parent, const std::string& id, const std::string& atext,
                                             const std::string& ltext) {
  auto node = std::make_unique<O_IDTreeNode>(F_Tree);
  O_IDTreeNode* added = node.get();
  F_Tree->Add(parent, std::move(node));
  // Id and texts arrive after Add, which linked the node while it was still empty, so
  // Change_Notify is needed to have the extent measured again.
  added->SetID(id);
  added->ATexts().push_back(atext);
  added->LTexts().push_back(ltext);
  added->Change_Notify();
  F_Tree->viewport()->update();
  return added;
}

O_IDTreeNode* O_IDTree::Add_Text_Node(const std::string& parent_id, const std::string& id, const std::string& atext,
                                      const std::string& ltext) {
  return Add_Text_Node2Father(F_Tree->GetIDItem(parent_id), id, atext, ltext);
}

void O_IDTree::Clear_Data() {
  F_Tree->Clear();
  F_Tree->viewport()->update();
}

void O_IDTree::Loaded() {
  O_PreControl::Loaded();
  // The session may have changed since the constructor passed it on, so the tree gets it again
  // here.
  Sync_Session();
  F_Tree->SetLanguage(GetLanguage());
}

void O_IDTree::SetLanguage(T_Language language) {
  O_PreControl::SetLanguage(language);
  // Read back from the base rather than passed on, so the tree gets the language the base has
  // settled on.
  F_Tree->SetLanguage(GetLanguage());
}

void O_IDTree::SetFocus() {
  // A tree that is hidden, disabled or takes no focus is left alone, and the call then does
  // nothing.
  if (F_Tree->isEnabled() && F_Tree->isVisible() && F_Tree->focusPolicy() != Qt::NoFocus) F_Tree->setFocus();
}

void O_IDTree::changeEvent(QEvent* event) {
  O_PreControl::changeEvent(event);
  // The event also comes when a parent widget is disabled; isEnabled gives the effective state,
  // and the tree follows it.
  if (event->type() == QEvent::EnabledChange) F_Tree->setEnabled(isEnabled());
}

void O_IDTree::resizeEvent(QResizeEvent* event) {
  O_PreControl::resizeEvent(event);
  // Keeps the tree over the whole client area, since no layout does it.
  F_Tree->setGeometry(rect());
}

}  // namespace vdo

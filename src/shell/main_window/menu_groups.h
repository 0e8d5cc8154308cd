// The icon menu groups panel: each user's groups of menu shortcuts, rows of
// S_MENU_GROUP_TBL per module, company and user (with "NO" rows for all
// users), shown as large icons in a side panel of the main window.
//
// The panel stacks the groups' title buttons: the active group opens
// between the titles above it (at the top) and those below it (at the
// bottom) and shows its icons, scrolled with two small buttons. Clicking an
// icon is clicking the menu item it stands for.
//
// Group places. Each group has an up top (the sum of the title heights of
// the groups before it) and a down top (the client height minus the title
// heights of it and the groups after it); it is at one of them (glUp or
// glDown). Activating group k moves the glDown groups between the active
// one and k up, or the glUp groups between k and the active one down; the
// active group then reaches from its up top to its down top plus its title.
//
// Reading (`Load_Groups_From_Table`, only when the table exists): the rows
// of the module, company and user or "NO", ordered by USER_NO and
// GROUP_ID, every value bound. The first row of a GROUP_ID makes its group
// (captions ANAME / LNAME); each row whose MENU_ID is an item of the main
// menu adds its icon, other rows add nothing.
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/speed_button.h"
#include "controls/panels/labels.h"
#include "controls/panels/panels.h"
#include "core/enums.h"

namespace vdo {

class O_Groups_Menu_Panel;
class O_Menu_Item;
class O_UserBtn;
class o_main_menu;

// One icon: a flat 35 x 35 button with the item's picture and a centred,
// word-wrapped white label below it.
class O_Icon_Menu_Item {
 public:
  O_Icon_Menu_Item(O_Groups_Menu_Panel* panel, O_Menu_Item* item);
  O_Icon_Menu_Item(const O_Icon_Menu_Item&) = delete;
  O_Icon_Menu_Item& operator=(const O_Icon_Menu_Item&) = delete;
  ~O_Icon_Menu_Item();

  const std::string& Id() const { return FId; }
  O_Menu_Item* Menu_Item() const { return FMenu_Item; }
  O_Label* label_Caption() const { return F_label_Caption; }
  O_CustomSpeedBtn* Item_Button() const { return FBtn; }
  int Item_Height() const;
  int Item_Top() const { return FItem_Top; }
  // The button at the top, the label right below it.
  void SetItem_Top(int top);
  void SetLanguage(T_Language language);

 private:
  std::string FId;
  O_Menu_Item* FMenu_Item;
  QPointer<O_Label> F_label_Caption;
  QPointer<O_CustomSpeedBtn> FBtn;
  int FItem_Top = 0;
};

// One group: a panel with its title button and its icons.
class O_Icons_Menu_Group : public QWidget {
 public:
  O_Icons_Menu_Group(O_Groups_Menu_Panel* panel, const std::string& id);
  ~O_Icons_Menu_Group() override;

  const std::string& Id() const { return FId; }
  O_UserBtn* Grp_Button() const { return FGroup_Btn; }
  T_Icon_Menu_Group_Location Group_Location() const { return FGroup_Location; }
  int Up_Top() const { return FUp_Top; }
  int Down_Top() const { return FDown_Top; }
  int Order() const { return FOrder; }

  void Add_Item(std::unique_ptr<O_Icon_Menu_Item> item);
  O_Icon_Menu_Item* Get_Item(int index) const { return FItems.at(static_cast<std::size_t>(index)).get(); }
  O_Icon_Menu_Item* Get_Item_Id(const std::string& id) const;
  int Item_Index(const std::string& id) const;
  int Items_Count() const { return static_cast<int>(FItems.size()); }
  void Move_Up();
  void Move_Down();
  int Grp_Top() const { return y(); }
  // The group above ends 1 pixel above the new top; this group reaches the
  // next group's top, or the panel's bottom when it is the last.
  void SetGrp_Top(int top);
  int First_Visible_Item() const { return FFirst_Visible_Item; }
  // Icons before it leave the sight (top -500); the rest stack from below
  // the title.
  void SetFirst_Visible_Item(int index);
  void SetLanguage(T_Language language);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  friend class O_Groups_Menu_Panel;
  std::string FId;
  std::vector<std::unique_ptr<O_Icon_Menu_Item>> FItems;
  O_UserBtn* FGroup_Btn;
  int FFirst_Visible_Item = 0;
  T_Language FLang = LATIN;
  int FOrder = 0;
  int FUp_Top = 0;
  int FDown_Top = 0;
  int FNext_Item_Top = 0;
  T_Icon_Menu_Group_Location FGroup_Location = glUp;
  O_Groups_Menu_Panel* FGroups_Panel;
};

// The ordered list of groups.
class O_Icons_Menu_Groups {
 public:
  void Add_Group(O_Icons_Menu_Group* group) { FGroups.push_back(group); }
  O_Icons_Menu_Group* Get_Group(int index) const { return FGroups.at(static_cast<std::size_t>(index)); }
  void Set_Group(int index, O_Icons_Menu_Group* group) { FGroups.at(static_cast<std::size_t>(index)) = group; }
  int Groups_Count() const { return static_cast<int>(FGroups.size()); }
  int Group_Index(const std::string& id) const;
  O_Icons_Menu_Group* Get_Group_Id(const std::string& id) const;
  void SetLanguage(T_Language language);

 private:
  std::vector<O_Icons_Menu_Group*> FGroups;  // children of the panel
};

class O_Groups_Menu_Panel : public O_Panel {
 public:
  // Single border, lowered outer bevel, 180 x 450, no groups.
  explicit O_Groups_Menu_Panel(QWidget* parent = nullptr);
  ~O_Groups_Menu_Panel() override;

  // ---- Whose groups
  const std::string& User_No() const { return F_User_Id; }
  void SetUser_No(const std::string& id) { F_User_Id = id; }
  const std::string& Panel_Module_Id() const { return F_Module_Id; }
  void SetPanel_Module_Id(const std::string& id) { F_Module_Id = id; }
  const std::string& Comp_Id() const { return F_Comp_Id; }
  void SetComp_Id(const std::string& id) { F_Comp_Id = id; }
  const std::string& sub_menu_Id() const { return f_sub_menu_Id; }
  void Setsub_menu_Id(const std::string& id) { f_sub_menu_Id = id; }
  o_main_menu* Main_Menu() const { return FMain_Menu; }
  void SetMain_Menu(o_main_menu* menu) { FMain_Menu = menu; }
  const std::string& Main_Menu_Id() const { return FMain_Menu_Id; }
  void SetMain_Menu_Id(const std::string& id) { FMain_Menu_Id = id; }

  // Fills and opens the panel: the groups are read; with more than one the
  // last is made active, the panel laid out, then group 0 activated.
  void Fire_Panel();
  // Clears and reads the groups when there is a main menu (the active main
  // menu when none was set); 0.
  virtual int Load_Groups();
  // 0; the captions of the main menu's item of that id, when there is one.
  virtual int Get_Group_Caption(const std::string& group_id, std::string& acaption, std::string& lcaption);
  virtual void Layout_Groups();
  void Load_Groups_From_Table();
  void Add_Item2Group(O_Icons_Menu_Group* group, O_Menu_Item* item);
  void Clear_Groups();

  // ---- Groups
  O_Icons_Menu_Groups& Groups() { return FGroups; }
  int Groups_Count() const { return FGroups.Groups_Count(); }
  O_Icons_Menu_Group* Active_Group() const;
  int Active_Group_Index() const { return FActive_Group_Index; }
  void SetActive_Group_Index(int index);
  std::string Active_Group_Id() const;
  void SetActive_Group_Id(const std::string& id);
  void Move_Groups_From(int index);
  O_CustomSpeedBtn* Up_Button() const { return FUp_Btn; }
  O_CustomSpeedBtn* Down_Button() const { return FDown_Btn; }
  void Scroll_Up();
  void Scroll_Down();
  void Update_Scroll_Buttons();
  const QImage& BackGround() const { return FBackGround; }
  void SetBackGround(const QImage& picture);
  int Offset() const { return FOffset; }

  void SetLanguage(T_Language language) override;

  // The picture of an icon: the bitmap resource of the item's id, the
  // item's own picture, the resource of its father's id, "QUILLON_LOGO",
  // and the program's drawn picture last.
  static QImage Icon_Picture(const O_Menu_Item& item);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Layout_Group_Tops();

  O_Icons_Menu_Groups FGroups;
  int FActive_Group_Index = -1;
  o_main_menu* FMain_Menu = nullptr;
  std::string FMain_Menu_Id;
  QPointer<O_CustomSpeedBtn> FUp_Btn;
  QPointer<O_CustomSpeedBtn> FDown_Btn;
  int FOffset = 0;
  QImage FBackGround;
  std::string F_User_Id;
  std::string F_Module_Id;
  std::string F_Comp_Id;
  std::string f_sub_menu_Id;
};

}  // namespace vdo

/*
 * Shows the icon menu as a stack of titled groups of which one is open, the titles before it lying
 * at the top of the panel and those after it at the bottom. The groups come from a table and their
 * icons from the main menu; a click on an icon clicks the menu item. Each group knows a top for
 * either end, and opening another one moves the groups between the two across. The panel's two
 * scroll buttons travel into the open group, so they must be taken back before groups are deleted.
 */
#include "shell/main_window/menu_groups.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QStyle>
#include <algorithm>

#include "controls/base/qt_text.h"
#include "controls/base/speed_button.h"
#include "controls/paint/image_files.h"
#include "controls/panels/buttons.h"
#include "controls/panels/labels.h"
#include "core/text.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "modules/main_menu.h"
#include "shell/main_window/menu_pictures.h"

namespace vdo {
namespace {

constexpr int kTitle_Height = 20;
constexpr int kIcon_Size = 35;
constexpr int kLabel_Height = 40;
constexpr int kIcon_Gap = 15;
// Far enough above the group's top edge that an icon parked there, 75 high with its label, is
// clipped away completely.
constexpr int kHidden_Top = -500;

}  // namespace

// ---------------------------------------------------------------------------
// An icon

O_Icon_Menu_Item::O_Icon_Menu_Item(O_Groups_Menu_Panel* panel, O_Menu_Item* item)
    : FId(item->Id()), FMenu_Item(item) {
  // Button and label start as children of the panel; Add_Item moves them into their group.
  auto* button = new O_CustomSpeedBtn(panel);
  button->setAutoRaise(true);
  button->resize(kIcon_Size, kIcon_Size);
  button->setIconSize(QSize(kMenu_Picture_Size, kMenu_Picture_Size));
  button->setIcon(QPixmap::fromImage(O_Groups_Menu_Panel::Icon_Picture(*item)));
  // The bare item pointer is kept in the click, so the menu item must outlive the icon.
  button->SetOnClick([item](void*) { item->Click(); });
  button->setEnabled(item->Enabled());
  FBtn = button;
  auto* label = new O_Label(panel);
  label->resize(panel->width(), kLabel_Height);
  label->SetAlign_Horizontal(haCenter);
  label->SetWordWrap(true);
  t_font font = label->Font();
  font.Setcolor(0xFFFFFF);
  label->SetFont(font);
  label->SetUseDefaults(false);
  label->Caption().Assign(item->GetACaption(), item->GetLCaption());
  F_label_Caption = label;
}

O_Icon_Menu_Item::~O_Icon_Menu_Item() {
  delete FBtn.data();
  delete F_label_Caption.data();
}

int O_Icon_Menu_Item::Item_Height() const { return FBtn->height() + F_label_Caption->height(); }

void O_Icon_Menu_Item::SetItem_Top(int top) {
  FItem_Top = top;
  FBtn->move(FBtn->x(), top);
  F_label_Caption->move(F_label_Caption->x(), top + FBtn->height());
}

void O_Icon_Menu_Item::SetLanguage(T_Language language) {
  F_label_Caption->SetLanguage(language);
  F_label_Caption->update();
}

// ---------------------------------------------------------------------------
// A group

O_Icons_Menu_Group::O_Icons_Menu_Group(O_Groups_Menu_Panel* panel, const std::string& id)
    : QWidget(panel), FId(id), FGroup_Btn(new O_UserBtn(this)), FGroups_Panel(panel) {
  resize(panel->width(), kTitle_Height);
  FGroup_Btn->setGeometry(0, 0, width(), kTitle_Height);
  FGroup_Btn->SetBtn_Id(id);
  // The index is looked up at click time from the id, as the group does not store its place in the
  // list. A click on the open group's title does nothing.
  FGroup_Btn->SetOnClick([this](QObject*) {
    const int index = FGroups_Panel->Groups().Group_Index(FId);
    if (index != FGroups_Panel->Active_Group_Index()) FGroups_Panel->SetActive_Group_Index(index);
  });
  FNext_Item_Top = FGroup_Btn->height() + 5;
}

// Clearing here lets the icons delete their widgets while the group still exists; otherwise Qt
// would delete these children later, in the base destructor.
O_Icons_Menu_Group::~O_Icons_Menu_Group() { FItems.clear(); }

void O_Icons_Menu_Group::Add_Item(std::unique_ptr<O_Icon_Menu_Item> item) {
  FFirst_Visible_Item = 0;
  // Qt hides a widget when its parent changes, hence the two show calls further down.
  item->label_Caption()->setParent(this);
  item->Item_Button()->setParent(this);
  item->label_Caption()->resize(FGroups_Panel->width(), item->label_Caption()->height());
  item->SetItem_Top(FNext_Item_Top);
  // The first icon starts at 25, 5 below the 20 high title. Each one takes 35 for the button, 40
  // for the label and 15 for the gap, so the next ones start at 115 and 205.
  FNext_Item_Top += item->Item_Height() + kIcon_Gap;
  item->label_Caption()->show();
  item->Item_Button()->show();
  FItems.push_back(std::move(item));
}

O_Icon_Menu_Item* O_Icons_Menu_Group::Get_Item_Id(const std::string& id) const {
  const int index = Item_Index(id);
  return index < 0 ? nullptr : Get_Item(index);
}

int O_Icons_Menu_Group::Item_Index(const std::string& id) const {
  // The wanted id is trimmed and put in upper case, the stored one is compared as it is.
  // Group_Index, in contrast, compares ids exactly.
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->Id() == Trim_Upper(id)) return static_cast<int>(i);
  return -1;
}

void O_Icons_Menu_Group::Move_Up() {
  FGroup_Location = glUp;
  SetGrp_Top(FUp_Top);
}

void O_Icons_Menu_Group::Move_Down() {
  FGroup_Location = glDown;
  SetGrp_Top(FDown_Top);
}

void O_Icons_Menu_Group::SetGrp_Top(int top) {
  O_Icons_Menu_Groups& groups = FGroups_Panel->Groups();
  const int index = groups.Group_Index(FId);
  // The group above is cut to end one pixel short of the new top, and never gets a negative
  // height.
  if (index > 0) {
    O_Icons_Menu_Group* above = groups.Get_Group(index - 1);
    above->resize(above->width(), std::max(0, top - 1 - above->y()));
  }
  move(x(), top);
  // A group reaches down to the next one's present top, so the result depends on the order in
  // which neighbours are moved. The last group ends at the client's edge; the + 1 is there because
  // QRect's bottom is the last row inside.
  const int bottom = index + 1 < groups.Groups_Count() ? groups.Get_Group(index + 1)->y()
                                                        : FGroups_Panel->contentsRect().bottom() + 1;
  resize(width(), std::max(FGroup_Btn->height(), bottom - top));
  update();
}

void O_Icons_Menu_Group::SetFirst_Visible_Item(int index) {
  // Icons before `index` are parked out of sight and the rest stacked again from the title down.
  // With index 1, icon 0 goes to -500, icon 1 to 25 and icon 2 to 115.
  FFirst_Visible_Item = index;
  int top = FGroup_Btn->height() + 5;
  for (int i = 0; i < Items_Count(); ++i) {
    if (i < index) {
      Get_Item(i)->SetItem_Top(kHidden_Top);
      continue;
    }
    Get_Item(i)->SetItem_Top(top);
    top += Get_Item(i)->Item_Height() + kIcon_Gap;
  }
  FGroups_Panel->Update_Scroll_Buttons();
}

void O_Icons_Menu_Group::SetLanguage(T_Language language) {
  FLang = language;
  FGroup_Btn->SetLanguage(language);
  for (auto& item : FItems) item->SetLanguage(language);
}

void O_Icons_Menu_Group::paintEvent(QPaintEvent*) {
  QPainter canvas(this);
  // The dark ground is what shows when there is no tile, or through the transparent parts of one.
  canvas.fillRect(rect(), palette().color(QPalette::Dark));
  const QImage& tile = FGroups_Panel->BackGround();
  if (!tile.isNull()) canvas.drawTiledPixmap(rect(), QPixmap::fromImage(tile));
}

// ---------------------------------------------------------------------------
// The list of groups

int O_Icons_Menu_Groups::Group_Index(const std::string& id) const {
  for (std::size_t i = 0; i < FGroups.size(); ++i)
    if (FGroups[i]->Id() == id) return static_cast<int>(i);
  return -1;
}

O_Icons_Menu_Group* O_Icons_Menu_Groups::Get_Group_Id(const std::string& id) const {
  const int index = Group_Index(id);
  return index < 0 ? nullptr : FGroups[static_cast<std::size_t>(index)];
}

void O_Icons_Menu_Groups::SetLanguage(T_Language language) {
  for (O_Icons_Menu_Group* group : FGroups) group->SetLanguage(language);
}

// ---------------------------------------------------------------------------
// The panel

O_Groups_Menu_Panel::O_Groups_Menu_Panel(QWidget* parent) : O_Panel(parent) {
  SetFrame(true);
  SetBevelOuter(bvLowered);
  resize(180, 450);
  // Makes a hidden 20 by 20 button with the named picture, or the style's arrow when it cannot be
  // loaded, whose click calls the given member of this panel.
  auto make_scroll = [this](const char* resource, QStyle::StandardPixmap fallback, auto action) {
    auto* button = new O_CustomSpeedBtn(this);
    button->resize(20, 20);
    QImage picture;
    if (Load_Bitmap_Resource(resource, picture) == kLogicTrue)
      button->setIcon(QPixmap::fromImage(picture));
    else
      button->setIcon(style()->standardIcon(fallback));
    button->SetOnClick([this, action](void*) { (this->*action)(); });
    button->hide();
    return button;
  };
  FUp_Btn = make_scroll("PREV_ITEM", QStyle::SP_ArrowUp, &O_Groups_Menu_Panel::Scroll_Up);
  FDown_Btn = make_scroll("NEXT_ITEM", QStyle::SP_ArrowDown, &O_Groups_Menu_Panel::Scroll_Down);
}

O_Groups_Menu_Panel::~O_Groups_Menu_Panel() = default;

QImage O_Groups_Menu_Panel::Icon_Picture(const O_Menu_Item& item) {
  QImage picture;
  // First match wins: the picture under the item's own id, the item's menu picture, the one under
  // its father's id, the logo, and last the default picture.
  if (Load_Bitmap_Resource(item.Id(), picture) == kLogicTrue) return picture;
  picture = Menu_Item_Picture(item);
  if (!picture.isNull()) return picture;
  if (const O_Menu_Item* father = item.Father_Menu();
      father != nullptr && Load_Bitmap_Resource(father->Id(), picture) == kLogicTrue)
    return picture;
  if (Load_Bitmap_Resource("QUILLON_LOGO", picture) == kLogicTrue) return picture;
  return Default_Menu_Picture(item.Id());
}

void O_Groups_Menu_Panel::Fire_Panel() {
  // The scroll buttons may still be children of a group. Load_Groups deletes the old groups, and
  // Qt would delete the buttons along with them.
  FUp_Btn->setParent(this);
  FDown_Btn->setParent(this);
  Load_Groups();
  if (Groups_Count() == 0) return;
  // Opening the last group first brings every group to the upper end; the layout then computes the
  // tops, and opening group 0 sends the others down. With a single group the last call alone is
  // enough.
  if (Groups_Count() > 1) SetActive_Group_Index(Groups_Count() - 1);
  Layout_Groups();
  SetActive_Group_Index(0);
}

int O_Groups_Menu_Panel::Load_Groups() {
  if (FMain_Menu == nullptr) FMain_Menu = Active_Main_Menu();
  // Without a menu the old groups stay as they are. Past this point FMain_Menu is not null, which
  // reading the table relies on.
  if (FMain_Menu == nullptr) return 0;
  Clear_Groups();
  Load_Groups_From_Table();
  return 0;
}

int O_Groups_Menu_Panel::Get_Group_Caption(const std::string& group_id, std::string& acaption,
                                           std::string& lcaption) {
  // When the menu or the item is not found both strings keep what the caller put in, and the
  // result is 0 all the same.
  if (FMain_Menu != nullptr)
    if (O_Menu_Item* item = FMain_Menu->Get_Menu_Item(group_id)) {
      acaption = item->GetACaption();
      lcaption = item->GetLCaption();
    }
  return 0;
}

void O_Groups_Menu_Panel::Load_Groups_From_Table() {
  const std::string session = session_id();
  if (Check_Table_Exist(session, "S_MENU_GROUP_TBL") != 0) return;
  O_Query query;
  query.SQL() = {"Select *", "From &S_MENU_GROUP_TBL A", "Where A.MODULE_ID = :MG_MODULE",
                 "And A.COMP_ID = :MG_COMP", "And ((A.USER_NO = :MG_USER)", "    OR (A.USER_NO = :MG_ALL))",
                 "Order By A.USER_NO, A.GROUP_ID"};
  query.Params().Set_Text("MG_MODULE", F_Module_Id);
  query.Params().Set_Text("MG_COMP", F_Comp_Id);
  query.Params().Set_Text("MG_USER", F_User_Id);
  query.Params().Set_Text("MG_ALL", "NO");
  if (query.Open_Query(session) != 0) return;
  for (; !query.Eof(); query.Next()) {
    std::unique_ptr<O_Flds> row = query.GetFlds();
    const std::string group_id = row->get_text("GROUP_ID");
    // Groups are keyed by GROUP_ID alone, so a group listed both for the user and under "NO"
    // becomes one group with the icons of both. Its captions come from the first row read.
    O_Icons_Menu_Group* group = FGroups.Get_Group_Id(group_id);
    if (group == nullptr) {
      group = new O_Icons_Menu_Group(this, group_id);
      group->Grp_Button()->Caption().Assign(row->get_text("ANAME"), row->get_text("LNAME"));
      group->Grp_Button()->Refresh_Btn_Caption();
      group->FOrder = FGroups.Groups_Count();
      FGroups.Add_Group(group);
      group->setGeometry(0, 0, width(), kTitle_Height);
      group->Grp_Button()->setGeometry(0, 0, width(), kTitle_Height);
      group->SetLanguage(GetLanguage());
      group->show();
    }
    // A row whose menu item is unknown adds no icon, but its group has been made by then and may
    // stay empty.
    if (O_Menu_Item* item = FMain_Menu->Get_Menu_Item(row->get_text("MENU_ID"))) Add_Item2Group(group, item);
  }
}

void O_Groups_Menu_Panel::Add_Item2Group(O_Icons_Menu_Group* group, O_Menu_Item* item) {
  auto icon = std::make_unique<O_Icon_Menu_Item>(this, item);
  icon->SetLanguage(GetLanguage());
  group->Add_Item(std::move(icon));
}

void O_Groups_Menu_Panel::Clear_Groups() {
  for (int i = 0; i < FGroups.Groups_Count(); ++i) delete FGroups.Get_Group(i);
  // The list holds plain pointers to the groups just deleted, so it is replaced at once. The index
  // -1 makes Active_Group return null and lets group 0 be opened again.
  FGroups = O_Icons_Menu_Groups();
  FActive_Group_Index = -1;
}

O_Icons_Menu_Group* O_Groups_Menu_Panel::Active_Group() const {
  if (FActive_Group_Index < 0 || FActive_Group_Index >= Groups_Count()) return nullptr;
  return FGroups.Get_Group(FActive_Group_Index);
}

std::string O_Groups_Menu_Panel::Active_Group_Id() const {
  O_Icons_Menu_Group* group = Active_Group();
  return group != nullptr ? group->Id() : std::string();
}

void O_Groups_Menu_Panel::SetActive_Group_Id(const std::string& id) {
  const int index = FGroups.Group_Index(id);
  if (index >= 0) SetActive_Group_Index(index);
}

// Gives each group its two resting tops, stacking titles from the top edge down and then from the
// bottom edge up, and moves it to the one for its present end. Three groups with 20 high titles in
// a client from 0 to 450 get upper tops 0, 20, 40 and lower tops 390, 410, 430.
void O_Groups_Menu_Panel::Layout_Group_Tops() {
  const QRect client = contentsRect();
  int up = client.top();
  for (int i = 0; i < Groups_Count(); ++i) {
    O_Icons_Menu_Group* group = FGroups.Get_Group(i);
    group->FUp_Top = up;
    up += group->Grp_Button()->height();
    if (group->FGroup_Location == glUp) group->SetGrp_Top(group->FUp_Top);
  }
  int down = client.top() + client.height();
  for (int i = Groups_Count() - 1; i >= 0; --i) {
    O_Icons_Menu_Group* group = FGroups.Get_Group(i);
    down -= group->Grp_Button()->height();
    group->FDown_Top = down;
    if (group->FGroup_Location == glDown) group->SetGrp_Top(group->FDown_Top);
  }
  if (Groups_Count() > 0) FOffset = FGroups.Get_Group(0)->FDown_Top - FGroups.Get_Group(0)->FUp_Top;
}

void O_Groups_Menu_Panel::Layout_Groups() {
  Layout_Group_Tops();
  const QRect client = contentsRect();
  for (int i = 0; i < Groups_Count(); ++i) {
    O_Icons_Menu_Group* group = FGroups.Get_Group(i);
    group->setGeometry(client.left(), group->y(), client.width(), group->height());
    group->Grp_Button()->setGeometry(0, 0, group->width(), group->Grp_Button()->height());
    for (auto& item : group->FItems) {
      item->label_Caption()->setGeometry(0, item->label_Caption()->y(), width(), item->label_Caption()->height());
      // Centres the icon: in a client 180 wide a 35 wide button gets x 72.
      item->Item_Button()->move((client.width() - item->Item_Button()->width()) / 2, item->Item_Button()->y());
    }
  }
  // Set after all the moves, which size a group by its neighbours' tops at that moment. The scroll
  // buttons below need this final height.
  if (O_Icons_Menu_Group* active = Active_Group())
    active->resize(active->width(), active->FDown_Top + active->Grp_Button()->height() - active->FUp_Top);
  Update_Scroll_Buttons();
}

// Opening a later group sends the groups after the old one, up to and including the new one, to
// the top; opening an earlier group sends those after the new one, the old one included, to the
// bottom, last first. From group 2 to group 0, groups 2 and 1 go down in that order.
void O_Groups_Menu_Panel::Move_Groups_From(int index) {
  if (index > FActive_Group_Index) {
    for (int j = FActive_Group_Index + 1; j <= index; ++j)
      if (FGroups.Get_Group(j)->FGroup_Location == glDown) FGroups.Get_Group(j)->Move_Up();
  } else if (index < FActive_Group_Index) {
    for (int j = FActive_Group_Index; j > index; --j)
      if (FGroups.Get_Group(j)->FGroup_Location == glUp) FGroups.Get_Group(j)->Move_Down();
  }
}

void O_Groups_Menu_Panel::SetActive_Group_Index(int index) {
  if (index == FActive_Group_Index || index < 0 || index >= Groups_Count()) return;
  // Has to run before the index is stored, since it compares the new index with the old one; the
  // other way round no group would move.
  Move_Groups_From(index);
  FActive_Group_Index = index;
  O_Icons_Menu_Group* group = FGroups.Get_Group(index);
  // With the tops 0 and 390 of group 0 and a 20 high title this gives 410, which ends exactly at
  // the lower top of group 1.
  group->resize(group->width(), group->FDown_Top + group->Grp_Button()->height() - group->FUp_Top);
  Update_Scroll_Buttons();
}

void O_Groups_Menu_Panel::Update_Scroll_Buttons() {
  O_Icons_Menu_Group* group = Active_Group();
  // With no open group, or an empty one, the buttons stay in the parent they had.
  if (group == nullptr || group->Items_Count() == 0) return;
  FUp_Btn->setParent(group);
  FDown_Btn->setParent(group);
  const int right = group->width() - FUp_Btn->width() - 2;
  FUp_Btn->move(right, 25);
  FUp_Btn->setVisible(group->FFirst_Visible_Item > 0);
  FDown_Btn->move(right, group->height() - FDown_Btn->height() - 5);
  const O_Icon_Menu_Item* last = group->Get_Item(group->Items_Count() - 1);
  // Shown while the last icon ends below the group's edge. In a group 410 high, the fifth icon
  // starts at 385 and ends at 460, so the button shows; one scroll step moves it to 295, ending at
  // 370, and the button goes.
  FDown_Btn->setVisible(last->Item_Top() + last->Item_Height() > group->height());
  // Icons and labels are siblings of the scroll buttons in the group and could otherwise cover
  // them.
  FUp_Btn->raise();
  FDown_Btn->raise();
}

void O_Groups_Menu_Panel::Scroll_Up() {
  O_Icons_Menu_Group* group = Active_Group();
  if (group != nullptr && group->FFirst_Visible_Item > 0) group->SetFirst_Visible_Item(group->FFirst_Visible_Item - 1);
}

void O_Groups_Menu_Panel::Scroll_Down() {
  O_Icons_Menu_Group* group = Active_Group();
  // Stops at the last icon, so at least one stays in view.
  if (group != nullptr && group->FFirst_Visible_Item + 1 < group->Items_Count())
    group->SetFirst_Visible_Item(group->FFirst_Visible_Item + 1);
}

void O_Groups_Menu_Panel::SetBackGround(const QImage& picture) {
  FBackGround = picture;
  update();
  // The groups keep no copy of the picture; each reads it from the panel when it paints.
  for (int i = 0; i < Groups_Count(); ++i) FGroups.Get_Group(i)->update();
}

void O_Groups_Menu_Panel::SetLanguage(T_Language language) {
  O_Panel::SetLanguage(language);
  FGroups.SetLanguage(language);
}

void O_Groups_Menu_Panel::resizeEvent(QResizeEvent* event) {
  O_Panel::resizeEvent(event);
  // Both sets of tops, the widths and the open group's height depend on the panel's size, so all
  // are computed again.
  Layout_Groups();
}

}  // namespace vdo

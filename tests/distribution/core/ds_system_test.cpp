// The distribution module's definition: what the file holds (counts, order,
// the shipping-station menu against the main menu), the load errors of a
// damaged copy, and what registration of module "SA" leaves in the message
// table, the module dictionary list and the field transactions.
#include "distribution/core/ds_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/codec.h"
#include "core/globals.h"
#include "data/dict_list.h"
#include "data/table_info.h"
#include "distribution/core/ds_tables.h"
#include "kit/message_recorder.h"
#include "modules/dict_items.h"
#include "modules/dll_module.h"
#include "modules/fld_trans.h"
#include "modules/linked.h"
#include "modules/menus.h"
#include "session/message_boxes.h"
#include "session/messages.h"

namespace vdo {
namespace {

// Expected Arabic text is written in these tests as UTF-8, while the loaded definition holds code
// page 1256, so each Arabic literal passes through here before it is compared. Plain ASCII
// captions have the same bytes in both encodings and are compared directly.
std::string cp(const std::string& utf8) { return Utf8_To_Cp1256(utf8); }

// A copy of the definition of the test's own: read, never registered, freed
// with the test.
class Definition_Copy {
 public:
  // With no argument this reads the real definition; the damage test passes an altered text
  // instead. A failed load leaves module() null and the reason in error, so a test has to check
  // the module, or a component fetched from it, before going further.
  explicit Definition_Copy(std::string_view text = DS_System_Definition())
      : module_(Create_DLL_Module(kDS_System_File, text, error)) {}
  // This runs after a failed load too, and Free_DLL_Module is then handed null.
  ~Definition_Copy() { Free_DLL_Module(module_); }
  // The copy owns its module, so a second object holding the same pointer would free it twice.
  Definition_Copy(const Definition_Copy&) = delete;
  Definition_Copy& operator=(const Definition_Copy&) = delete;

  // The pointer stays owned by this object and ends with it, as do the components, menus and items
  // reached through it.
  TDLLModule* module() const { return module_; }

  // The components of the class, in definition order.
  template <typename C>
  std::vector<C*> all() const {
    std::vector<C*> found;
    // dynamic_cast alone would also accept classes derived from C; the typeid comparison keeps
    // exact matches, so the counts below are per class. The null test has to come first, because
    // typeid on a dereferenced null pointer throws.
    for (int i = 0; i < module_->ComponentCount(); ++i)
      if (auto* c = dynamic_cast<C*>(module_->Components(i)); c != nullptr && typeid(*c) == typeid(C))
        found.push_back(c);
    return found;
  }
  template <typename C>
  C* named(const std::string& name) const {
    // The first match in definition order wins and the comparison is case-sensitive:
    // "ds_menu_ship" is found only in that spelling. A name carried by a component of another
    // class does not match and gives null. The module must have loaded, since all() reads it
    // without a check.
    for (C* c : all<C>())
      if (c->Name() == name) return c;
    return nullptr;
  }

  // Members are initialised in declaration order, and the constructor passes this string to the
  // loader while it initialises module_. It must therefore stay declared above module_, or the
  // loader would write into a string that does not exist yet.
  std::string error;

 private:
  TDLLModule* module_;
};

// Every item under the root, pre-order.
void walk(const O_OrvaneMenuItem& root, const std::function<void(const O_OrvaneMenuItem&, int)>& f, int depth = 0) {
  // The root itself is not visited. Its direct sons are reported at depth 0, and each item is
  // reported before its own sons, so the sequence of depths and ids is enough to rebuild the tree.
  for (int i = 0; i < root.Count(); ++i) {
    f(*root.GetItem(i), depth);
    walk(*root.GetItem(i), f, depth + 1);
  }
}
int item_count(const O_OrvaneMenu& menu) {
  // Items of every level count, submenus and separators included, but not the root. This is the
  // figure held in the items column of the menu table below.
  int n = 0;
  walk(menu.Items(), [&](const O_OrvaneMenuItem&, int) { ++n; });
  return n;
}
const O_OrvaneMenuItem* find(const O_OrvaneMenuItem& root, const std::string& id) {
  const O_OrvaneMenuItem* found = nullptr;
  // walk cannot be stopped early, so the test for null keeps the first match in pre-order; without
  // it a later item with the same id would replace it. The result is null when no item has the id,
  // and it points into the menu, so it is valid as long as the copy is.
  walk(root, [&](const O_OrvaneMenuItem& item, int) {
    if (found == nullptr && item.Id == id) found = &item;
  });
  return found;
}
// The tree as "ID(SON SON(...)) ID".
std::string outline(const O_OrvaneMenuItem& item, bool with_self = true) {
  // An item A with sons B and C, where C has a son D, gives "A(B C(D))". The flag leaves out the
  // outermost id alone: the recursive call uses the default, so ids further down are written in
  // either case.
  std::string text = with_self ? item.Id : "";
  if (item.Count() == 0) return text;
  std::string sons;
  for (int i = 0; i < item.Count(); ++i) sons += (i ? " " : "") + outline(*item.GetItem(i));
  return with_self ? text + "(" + sons + ")" : sons;
}
// The top-level items alone.
std::string top_items(const O_OrvaneMenu& menu) {
  std::string text;
  for (int i = 0; i < menu.Items().Count(); ++i) text += (i ? " " : "") + menu.Items().GetItem(i)->Id;
  return text;
}

TEST(DS_System_Definition, HoldsItsComponentsInOrder) {
  Definition_Copy copy;
  ASSERT_NE(copy.module(), nullptr) << copy.error;
  EXPECT_EQ(copy.module()->Module_Id, "SA");

  O_Strings* ds = copy.named<O_Strings>("DS_Messages");
  O_Strings* sa = copy.named<O_Strings>("SA_Messages");
  ASSERT_NE(ds, nullptr);
  ASSERT_NE(sa, nullptr);
  // A message's number is its set's offset plus its ID. DS_Messages with 92 strings thus covers
  // 20001 to 20092, and SA_Messages with 52 covers 1201 to 1252, which the registration tests
  // further down rely on.
  EXPECT_EQ(ds->Offset, 20000);
  EXPECT_EQ(ds->Strings.Count(), 92);
  EXPECT_EQ(sa->Offset, 1200);
  EXPECT_EQ(sa->Strings.Count(), 52);
  // IDs run from 1 without a gap or a repeat, so position and number stay in step: the string at
  // index 45 of DS_Messages has ID 46 and is read as message 20046.
  for (O_Strings* set : {ds, sa})
    for (int k = 0; k < set->Strings.Count(); ++k) EXPECT_EQ(set->Strings.GetItem(k)->ID(), k + 1) << set->Name();

  // Positions here count dictionaries alone. DS_DISTR is number 12 in this list but Components[14]
  // in the error texts of the damage test, because two components of other classes stand before
  // it.
  const std::vector<O_Dict_Component*> dicts = copy.all<O_Dict_Component>();
  ASSERT_EQ(dicts.size(), 80u);
  EXPECT_EQ(dicts.front()->Dict->Id(), "DS_CHANGE_INV");
  EXPECT_EQ(dicts[12]->Dict->Id(), "DS_DISTR");
  EXPECT_EQ(dicts[57]->Dict->Id(), "DS_CASH_SHIP");
  EXPECT_EQ(dicts.back()->Dict->Id(), "DS_CHIQUE_TITLE");
  // A set drops repeats, so its size reaches 80 only when no two dictionaries share an id.
  std::set<std::string> ids;
  for (const O_Dict_Component* d : dicts) ids.insert(d->Dict->Id());
  EXPECT_EQ(ids.size(), 80u) << "every id once";

  O_Flds_Trans* trans = copy.named<O_Flds_Trans>("DS_Flds_Trans");
  ASSERT_NE(trans, nullptr);
  ASSERT_EQ(trans->Trans.Count(), 2);
  EXPECT_EQ(trans->Trans.GetItem(1)->ID, "DS_ITEM_CATEGORY_ITEMS");

  O_Linked_Modules* linked = copy.named<O_Linked_Modules>("DS_Linked_Modules");
  ASSERT_NE(linked, nullptr);
  // Each id is followed by a space, the last one too, which is why the expected text ends in one.
  // The order of the links is compared as well as their presence.
  std::string linked_ids;
  for (int k = 0; k < linked->Linked_Modules().Count(); ++k)
    linked_ids += linked->Linked_Modules().GetItem(k)->Module_Id() + " ";
  EXPECT_EQ(linked_ids, "GL AR ST TX AP PU CB LC MB ");
  ASSERT_EQ(copy.all<O_Captions>().size(), 1u);
  EXPECT_EQ(copy.all<O_Captions>()[0]->Captions.Count(), 0);

  struct Menu_Case {
    const char* name;
    const char* id;
    int items;
    const char* top;
  };
  // The rows stand in definition order, because they are matched by position with what all()
  // returns. A menu added to the definition needs its row at the same place here.
  const std::vector<Menu_Case> menus = {
      {"DS_Main_Menu", "1", 268, "DS_FILES TRANSACTIONS REPORTS"},
      {"ds_menu_ship", "1", 236, "DS_FILES TRANSACTIONS REPORTS"},
      {"DS_SC_Main_Menu", "2", 50, "BASIC TRANSACTIONS REPORTS"},
      {"DS_MENU_EXT_I", "1", 8, "DS_FILES TRANSACTIONS REPORTS"},
      {"DS_MENU_EXT_E", "1", 7, "DS_FILES TRANSACTIONS REPORTS"},
      {"DS_MENU_O", "1", 8, "DS_O_FILES DS_O_TRANSACTIONS DS_O_REPORTS"},
      {"DS_MENU_WEB", "1", 5, "DS_WEB_FILES DS_WEB_TRANSACTIONS DS_WEB_REPORTS"},
      {"DS_MENU_AUTO_OP", "1", 4, "DS_AUTO_OP_FILES DS_AUTO_OP_TRANSACTIONS"},
  };
  const std::vector<O_OrvaneMenu*> held = copy.all<O_OrvaneMenu>();
  // This has to be fatal: the loop indexes held by the size of menus and would read past its end
  // if a menu were gone.
  ASSERT_EQ(held.size(), menus.size());
  for (std::size_t i = 0; i < menus.size(); ++i) {
    EXPECT_EQ(held[i]->Name(), menus[i].name);
    EXPECT_EQ(held[i]->Id, menus[i].id) << menus[i].name;
    EXPECT_EQ(item_count(*held[i]), menus[i].items) << menus[i].name;
    EXPECT_EQ(top_items(*held[i]), menus[i].top) << menus[i].name;
  }
  // Seven of the eight menus carry the id "1", so the lookup has to give the first of them.
  // Placing another menu with that id ahead of DS_Main_Menu would change which one is found.
  EXPECT_EQ(copy.module()->Get_Menu_By_id("1", ""), held[0]) << "menu 1 is the main menu";
  EXPECT_EQ(copy.module()->Get_Menu_By_id("2", ""), held[2]);
}

TEST(DS_System_Definition, MainMenuBranchAndItems) {
  Definition_Copy copy;
  const O_OrvaneMenu* main = copy.named<O_OrvaneMenu>("DS_Main_Menu");
  ASSERT_NE(main, nullptr) << copy.error;
  const O_OrvaneMenuItem* branch = find(main->Items(), "DS_SHIPMENT_TRANS");
  ASSERT_NE(branch, nullptr);
  // One string covers the ids, the order and the nesting of the whole branch, so moving an item to
  // another submenu fails here even though the menu's item count stays the same.
  EXPECT_EQ(outline(*branch),
            "DS_SHIPMENT_TRANS(DS_SHIPMENT DS_SHIPMENT_INFO DS_SHIPMENT_ADD_REM "
            "DS_SHIPMENT_DATA_CHANGE(DS_SHIPMENT_CHANGE DS_SHIPMENT_REF_NO_CHANGE) P_DS_SHIPMENT_CHANGE_PLACE "
            "DS_SHIPMENT_HANDLING(T_DS_SHIPMENT_ADD_PACKING P_DS_SHIPMENT_WEIGHT DS_REVIEW_SHIPMENT_ITEMS "
            "T_DS_SHIPMENT_PRINT P_DS_SHIPMENT_PRINT_MULTI T_DS_SHIPMENT_DLV DS_SHIPMENT_REVIEW DS_SHIPMENT_RET_DLV "
            "DS_SHIPMENT_PAYMENT) "
            "DS_SHIPMENT_BRANCH_TRANS(DS_SHIPMENT_BR_RCV DS_SHIPMENT_BR_DLV DS_SHIPMENT_BR_RET DS_SHIPMENT_BR_PAY "
            "DS_SHIPMENT_BR_OUT DS_SHIPMENT_BR_BACK) "
            "DS_SHIPMENT_OP(DS_SHIPMENT_CANCEL DS_SHIPMENT_VOIDING DS_SHIP_HELD DS_SHIP_UNHELD DS_COMPENSATE "
            "P_DS_SHIP_DLV_POST2GL))");
  EXPECT_EQ(branch->Parent()->Id, "TRANSACTIONS");

  struct Item_Case {
    const char* id;
    const char* lcaption;
    const char* form;
    const char* dict;
    T_Access_Type access;
    const char* group;
    bool visible, enabled;
    T_Logic icon;
  };
  // The rows cover the different shapes an item takes: a submenu without form or dictionary, a
  // form alone, a dictionary alone, both together, hidden but enabled, hidden and disabled, and a
  // separator whose caption is "-". Spellings and trailing spaces, as in "Item Groups Sales
  // Summary ", are the stored text and must match to the letter.
  const std::vector<Item_Case> cases = {
      {"DS_FILES", "Files", "", "", SECURITY_ACCESS, "", true, true, '\0'},
      {"DS_DISTRIBUTERS", "Distributors Def.", "B_DS_DISTR", "", READ_WRITE_ACCESS, "BASIC", true, true, '\0'},
      {"P_DS_DISTR_EXTRA", "Distr. Extra Data", "P_DS_DISTR_EXTRA", "", PROCESS_ACCESS, "", true, true, '\0'},
      {"DS_CHANGE_SPONSOR_REQUEST", "", "", "DS_CHANGE_SPONSOR_REQUEST", READ_WRITE_ACCESS, "", true, true, '\0'},
      {"DS_BONUS_TYPE", "Bonus Type", "B_DS_BONUS_TYPE", "", READ_WRITE_ACCESS, "", false, true, '\0'},
      {"DS_BONUS_PROG_OFFER", "", "", "DS_BONUS_PROG_OFFER", READ_WRITE_ACCESS, "", false, false, '\0'},
      {"P_DS_CATALOGS_DISCOUNT", "Catalogs Discount SChedule", "P_DS_CATALOGS_DISCOUNT", "", ALL_ACCESS, "", true,
       true, '\0'},
      {"DS_SYS_CFG", "System Parameters", "DS_SYS_Params", "", READ_WRITE_ACCESS, "", true, true, '\0'},
      {"SEP_001", "-", "", "", ALL_ACCESS, "", true, true, '\0'},
      {"CASH_INV", "Cash Invoice", "D_E_CA_INV", "", READ_WRITE_ACCESS, "INV_TRANS", true, true, '\0'},
      {"T_DS_SHIPMENT_ADD_PACKING", "Add Packing to Shipment", "T_DS_SHIPMENT_ADD_PACKING",
       "DS_SHIPMENT_ADD_PACKING", READ_WRITE_ACCESS, "", true, true, '\0'},
      {"DS_PAY_FOR_DISTR_BY_MONTH", "Late Payment For Distributor", "T_DS_PAY_FOR_DISTR_BY_MONTH",
       "DS_PAY_FOR_DISTR", READ_WRITE_ACCESS, "", true, true, '\0'},
      {"REPORTS", "Reports", "", "", REPORT_ACCESS, "", true, true, '1'},
      {"LST_REP", "Lists Reports", "Q_CU_LIST", "", REPORT_ACCESS, "", false, false, '\0'},
      {"IT_GRP_SUM_REP", "Item Groups Sales Summary ", "Item_Grp_Sales_Summary", "", REPORT_ACCESS, "", true, true,
       '\0'},
      {"Q_DS_INV_TAX_PRINT", "Print Tax Invoices", "Q_DS_INV_TAX_PRINT", "", REPORT_ACCESS, "", true, true, '\0'},
  };
  for (const Item_Case& c : cases) {
    const O_OrvaneMenuItem* item = find(main->Items(), c.id);
    ASSERT_NE(item, nullptr) << c.id;
    // An item carries captions in both languages, or none when its
    // dictionary names it.
    EXPECT_EQ(item->ACaption.empty(), item->LCaption.empty()) << c.id;
    EXPECT_EQ(item->LCaption, c.lcaption) << c.id;
    EXPECT_EQ(item->Form_id, c.form) << c.id;
    EXPECT_EQ(item->Dict_Id, c.dict) << c.id;
    EXPECT_EQ(item->Access_Type, c.access) << c.id;
    EXPECT_EQ(item->Group_Id, c.group) << c.id;
    EXPECT_EQ(item->Visible, c.visible) << c.id;
    EXPECT_EQ(item->Enabled, c.enabled) << c.id;
    // The icon flag is a character, not a bool: REPORTS holds '1' and the other rows hold the zero
    // character, which is not the digit '0'.
    EXPECT_EQ(item->HasIcon, c.icon) << c.id;
  }
}

// The shipping-station menu is the main menu without 32 items, with whole
// branches hidden, and four changes.
TEST(DS_System_Definition, ShippingStationMenuFollowsTheMainMenu) {
  // The expected menu is computed from the main menu rather than written out, so an item added to
  // the main menu must also be added to the shipping menu or listed as removed. The two id sets
  // below are the whole difference in structure and visibility.
  Definition_Copy copy;
  const O_OrvaneMenu* main = copy.named<O_OrvaneMenu>("DS_Main_Menu");
  const O_OrvaneMenu* ship = copy.named<O_OrvaneMenu>("ds_menu_ship");
  ASSERT_NE(main, nullptr) << copy.error;
  ASSERT_NE(ship, nullptr);
  // The main menu has 268 items and this one 236, a difference of 32, the size of this set. Items
  // below a removed submenu are therefore listed by their own ids too, although leaving out the
  // submenu would already drop them.
  const std::set<std::string> removed = {
      "P_DS_NEW_DISTR_DEL", "P_DS_DISTR_CONTACT_UPDATE", "DS_CHIQUE_TITLE", "DS_BONUS_PROG_OFFER",
      "DS_OFFER_SLICE", "DS_CARTON", "P_ST_ALTERNATIVE_ITEM_GIFT", "DS_ITEM_CLASSIFY1", "DS_ITEM_CLASSIFY2",
      "DS_ITEM_CLASSIFY3", "DS_ITEM_CLASSIFY4", "DS_DISTR_OFFER", "DS_Cash_Inv_multi", "T_DS_CHANGE_INV_GIFT",
      "DS_ISSUE_BRANCH", "DS_ST_RCV_OTHER_BRANCH", "DS_ST_ISSUE_OTHER_BRANCH", "P_DS_OTP", "P_DS_CALC_CHIQUE_TITLE",
      "P_DS_CALC_CHQUE_TITLE_SUGGEST", "P_DS_DISTR_BONUSES", "P_DS_ITEMS_PRICES_LOAD", "P_DS_ITEMS_CAN_DLV_SET",
      "DS_DISTR_BONUS_OP", "P_DS_DISTR_BONUS_STOP", "P_DS_DISTR_BONUS_REMOVE", "P_DS_DISTR_BONUS_MODIFY",
      "P_DS_DISTR_BONUS_ADD", "Q_DS_ITEM_TRANS", "Q_DS_RCV_OTHER_BRANCH", "Q_DS_ISSUE_OTHER_BRANCH",
      "Q_DS_BAKERY_TRANS"};
  // These are the places where hiding starts. Items below them need no entry, because keep passes
  // the state down; DS_BONUS_UNIT, for example, is not listed and is still expected to be
  // invisible.
  const std::set<std::string> hidden = {
      "DISTR_GROUPS", "DS_DISTIR_TYPE", "DS_DISTR_TREE", "P_DS_DISTR_UPDATE", "DS_CHANGE_SPONSOR_REQUEST",
      "DS_BONUS", "DS_QUALIFICATION", "DS_OFFERS", "DS_PACKAGE", "SERVICE_CENTER", "DS_SHIFT", "AREA", "S_DB_OP",
      "P_DS_CATALOGS_DISCOUNT", "DS_MONEY_SET", "DS_BANK", "DS_ITEM_ASSIST", "CASH_INV", "RET_CASH_INV",
      "DS_SHIPMENT_CANCEL", "DS_CASH_SHIP_TRANS", "DS_INV_ORDER", "DS_RETAL_BONUS_ISSUE", "DS_CALC", "DS_DISTR_OP",
      "DS_SHIFT_TRANS", "DS_OTHER_OP", "LST_REP", "SL_REP", "IT_REP", "PROFT_REP", "VOUCH_REP",
      "DS_DISTR_ACTIVITY", "DS_DISTR_SUMMARY", "Q_DS_CHANGE_REQUEST", "Q_DS_DISTR_ACTIVITY",
      "DS_DISTR_BONUS_SUMMARY", "DS_SALES_SUMMARY", "DS_DAILY_SALES_SUMMARY", "Q_DS_DEL_SALES_ISSUE",
      "DS_SALES_ORDER_REP", "DS_TAX_REP"};
  // A set silently merges an id typed twice, so the size is checked before the set is used.
  ASSERT_EQ(removed.size(), 32u);

  // The main menu's items, the removed ones (and what is below them) left
  // out, as (depth, id); what is hidden below a listed item.
  std::vector<std::pair<int, std::string>> expected;
  std::set<std::string> under_hidden;
  // keep is a std::function and not a plain auto lambda because it calls itself by name. It fills
  // expected and under_hidden in one pass, visiting items in the same pre-order as walk so that
  // the two lists can be compared directly.
  std::function<void(const O_OrvaneMenuItem&, int, bool)> keep = [&](const O_OrvaneMenuItem& father, int depth,
                                                                     bool hiding) {
    for (int i = 0; i < father.Count(); ++i) {
      const O_OrvaneMenuItem& item = *father.GetItem(i);
      // Skipping before the recursive call drops everything below the item as well.
      if (removed.count(item.Id)) continue;
      expected.emplace_back(depth, item.Id);
      // Once set, the flag stays set for the whole branch. DS_BONUS lies under DS_FILES, so it is
      // recorded at depth 1 and starts the hiding; its sons are recorded at depth 2 and enter
      // under_hidden without being named in hidden.
      const bool hide = hiding || hidden.count(item.Id) > 0;
      if (hide) under_hidden.insert(item.Id);
      keep(item, depth + 1, hide);
    }
  };
  keep(main->Items(), 0, false);
  std::vector<std::pair<int, std::string>> got;
  walk(ship->Items(), [&](const O_OrvaneMenuItem& item, int depth) { got.emplace_back(depth, item.Id); });
  // Fathers are not compared by name, but in a pre-order list the depths settle them: an item
  // belongs to the nearest earlier item that is one level up.
  EXPECT_EQ(got, expected);
  EXPECT_EQ(got.size(), 236u);

  walk(ship->Items(), [&](const O_OrvaneMenuItem& item, int) {
    const O_OrvaneMenuItem* same = find(main->Items(), item.Id);
    // A fatal assertion returns from the function it stands in, which here is the lambda. The rest
    // of the checks for this item are skipped, and walk goes on with the next one.
    ASSERT_NE(same, nullptr) << item.Id;
    if (under_hidden.count(item.Id)) {
      EXPECT_FALSE(item.Visible) << item.Id;
      // Hidden items are disabled as well, apart from these two, which are invisible but keep
      // Enabled set.
      const bool stays_enabled = item.Id == "DS_RETAL_BONUS_ISSUE" || item.Id == "DS_DISTR_BONUS_SUMMARY";
      EXPECT_EQ(item.Enabled, stays_enabled) << item.Id;
    } else {
      // Outside the hidden branches the flags mirror the main menu, including items which the main
      // menu itself hides or disables.
      EXPECT_EQ(item.Visible, same->Visible) << item.Id;
      EXPECT_EQ(item.Enabled, same->Enabled) << item.Id;
    }
    EXPECT_EQ(item.Access_Type, same->Access_Type) << item.Id;
    EXPECT_EQ(item.Dict_Id, same->Dict_Id) << item.Id;
    EXPECT_EQ(item.Group_Id, same->Group_Id) << item.Id;
    EXPECT_EQ(item.HasIcon, same->HasIcon) << item.Id;
    // These four may differ from the main menu in captions and form id, so they are exempt from
    // that comparison alone; the other properties are still compared. Their expected values are
    // pinned after the walk, and an id added here needs its own check there.
    const std::set<std::string> changed = {"DS_BONUS", "DS_ORDERS_TRANS", "DS_OTHER_OP", "SL_TRANS_REP"};
    if (!changed.count(item.Id)) {
      EXPECT_EQ(item.LCaption, same->LCaption) << item.Id;
      EXPECT_EQ(item.ACaption, same->ACaption) << item.Id;
      EXPECT_EQ(item.Form_id, same->Form_id) << item.Id;
    }
  });
  // Equal sizes would mean that hiding never reached an item below a listed one, and the
  // visibility checks above would then have covered less than intended.
  EXPECT_GT(under_hidden.size(), hidden.size()) << "branches hide their items too";
  EXPECT_FALSE(find(ship->Items(), "DS_BONUS_UNIT")->Visible);

  EXPECT_EQ(find(ship->Items(), "DS_BONUS")->LCaption, "Bonus");
  EXPECT_EQ(find(ship->Items(), "DS_BONUS")->ACaption, cp("العمولات"));
  EXPECT_EQ(find(ship->Items(), "DS_ORDERS_TRANS")->LCaption, "Sales Order Trans");
  EXPECT_EQ(find(ship->Items(), "DS_OTHER_OP")->LCaption, "Other Op.");
  EXPECT_EQ(find(ship->Items(), "SL_TRANS_REP")->Form_id, "Q_SALES_TRANS");
  EXPECT_EQ(find(ship->Items(), "SL_TRANS_REP")->LCaption, "Sales Transactions");
  // The same id opens a different form in each menu, Q_SA_TRANS here and Q_SALES_TRANS in the
  // shipping menu, so the main menu's side is pinned too.
  EXPECT_EQ(find(main->Items(), "SL_TRANS_REP")->Form_id, "Q_SA_TRANS");
}

// A damaged copy fails through the one reader, naming the file and the key.
TEST(DS_System_Definition, DamagedCopiesFailNamingFileAndKey) {
  struct Case {
    const char* what;
    std::string from, to;
    const char* names;
  };
  // The paths count components from 0 over all classes: DS_DISTR is Components[14], and the field
  // transactions are Components[82], after the 80 dictionaries and the two components before them.
  // Adding or moving a component shifts these numbers. An unknown class is reported for the
  // component as a whole, the other faults down to the key.
  const std::vector<Case> cases = {
      {"unknown access type", R"("Access_Type": "SECURITY_ACCESS")", R"("Access_Type": "SECURE")",
       "Components[85].Items[0].Access_Type"},
      {"unknown key", R"("Name": "DS_DISTR", )", R"("Name": "DS_DISTR", "Colour": 1, )", "Components[14].Colour"},
      {"text without a code-page-1256 form", "Distr Id", "Distr \xe2\x9c\x93", "Components[14].Obj_Name.LText"},
      {"unknown class", R"("Class": "O_Flds_Trans")", R"("Class": "O_Fields")", "Components[82]"},
  };
  for (const Case& c : cases) {
    std::string text(DS_System_Definition());
    // Only the first occurrence is replaced, so the expected path is that of the first place in
    // the text where the pattern stands.
    const std::size_t at = text.find(c.from);
    // If the definition is reworded and the pattern disappears, the case stops here instead of
    // loading an undamaged text.
    ASSERT_NE(at, std::string::npos) << c.what;
    text.replace(at, c.from.size(), c.to);
    // Taken before the load so that the count afterwards shows whether a failed module stayed
    // behind in the global list.
    const int listed = DLL_Module_List().count();
    Definition_Copy copy(text);
    EXPECT_EQ(copy.module(), nullptr) << c.what;
    EXPECT_EQ(DLL_Module_List().count(), listed) << c.what << ": nothing listed";
    // rfind with position 0 tests for a prefix: the message has to begin with the file name, while
    // the key may stand anywhere after it.
    EXPECT_EQ(copy.error.rfind("ds_system.json: ", 0), 0u) << c.what << ": " << copy.error;
    EXPECT_NE(copy.error.find(c.names), std::string::npos) << c.what << ": " << copy.error;
  }
}

// ---------------------------------------------------------------------------
// Module "SA" registered, once for the test program, as the shell does it.

class DS_System_Registered : public ::testing::Test {
 protected:
  // googletest runs this once, before the first test of the suite. The table catalogues are made
  // first, and the tests below look up master tables in them. The second registration is
  // deliberate: the counts below show that it adds nothing. Nothing is undone afterwards, so the
  // registered module stays for the rest of the program.
  static void SetUpTestSuite() {
    Create_Distr_Table_Catalogues();
    first_rc_ = Register_DS_SYSTEM(false, error_);
    second_rc_ = Register_DS_SYSTEM(false, error_);
  }
  // The result is null for an unknown id. The pointer belongs to the global list, so tests read it
  // and never free it.
  static O_Dict* dict(const std::string& id) { return Get_Module_Dict_List().Get_By_Id(id); }

  // The codes start at -1, so a registration that did not run cannot be taken for success, which
  // is 0.
  static inline int first_rc_ = -1;
  static inline int second_rc_ = -1;
  static inline std::string error_;
};

TEST_F(DS_System_Registered, RegistersOnceAlsoWhenReachedTwice) {
  EXPECT_EQ(first_rc_, 0) << error_;
  EXPECT_EQ(second_rc_, 0);
  std::string error;
  // Asking for the module again has to give the registered object and not a new one; the count of
  // 1 below compares pointers, so a fresh module would give 0.
  TDLLModule* module = Create_DS_SYSTEM(error);
  ASSERT_NE(module, nullptr);
  const auto& registered = Registered_DLL_Modules();
  EXPECT_EQ(std::count(registered.begin(), registered.end(), module), 1);
  EXPECT_EQ(Register_Module_By_Id("sa", false), 0);

  for (const char* dict_id : {"DS_DISTR", "DS_ITEM_CATEGORY"}) {
    // Each dictionary gets a list of its own, so the count of 1 belongs to that id alone. Had the
    // second registration added its transactions again, it would be 2.
    O_Trans_Tables trans;
    ASSERT_EQ(Get_Dict_Transactions(dict_id, trans), 0) << dict_id;
    EXPECT_EQ(trans.count(), 1) << dict_id << ": registered once";
    EXPECT_EQ(trans.get_obj(0)->Module_Id, "SA");
  }
  // The sponsor of a distributor is itself a distributor: the table that uses DS_DISTR ids in
  // SPONSOR_ID is the distributor table.
  O_Trans_Tables sponsor;
  Get_Dict_Transactions("DS_DISTR", sponsor);
  EXPECT_EQ(sponsor.get_obj(0)->Getmaster_Table_Info_Name(), "DS_DISTR_TBL");
  EXPECT_EQ(sponsor.get_obj(0)->GetFld_Name(), "SPONSOR_ID");
  O_Trans_Tables items;
  Get_Dict_Transactions("DS_ITEM_CATEGORY", items);
  EXPECT_EQ(items.get_obj(0)->Getmaster_Table_Info_Name(), "ST_ITEM_TBL");

  // The linked modules have no definitions in this program: they are
  // recorded as loaded and registration goes on.
  for (const char* id : {"GL", "AR", "ST", "TX", "AP", "PU", "CB", "LC", "MB"})
    EXPECT_NE(std::find(Loaded_Module_Ids().begin(), Loaded_Module_Ids().end(), id), Loaded_Module_Ids().end())
        << id;

  // The global list can hold dictionaries of other modules, so those of "SA" are counted by their
  // module id. The result equals the 80 in the definition, which shows that registering twice did
  // not double them.
  int sa = 0;
  for (int i = 0; i < Get_Module_Dict_List().count(); ++i)
    if (Get_Module_Dict_List().Get_Item(i)->Module_Id == "SA") ++sa;
  EXPECT_EQ(sa, 80);
  // These are the numbers just past the end of each set, 20000 + 93 and 1200 + 53. A number
  // without a message gives an empty text.
  EXPECT_EQ(Get_Message_LText(20093), "");
  EXPECT_EQ(Get_Message_LText(1253), "");
}

// Messages typed from their table, read back by number.
TEST_F(DS_System_Registered, MessagesReadBackByNumber) {
  struct Case {
    int number;
    const char* first;  // UTF-8
    const char* second;
  };
  // The texts are compared as stored, with their spelling, punctuation and outer spaces, so
  // tidying a literal here breaks the match. Message 20075 exists with both texts empty.
  const std::vector<Case> cases = {
      {20001, "النقاط الشخصية غير كافية", "ERROR PERSONAL BP IS NOT ENOUGH"},
      {20003, "Active Recruits are not enough", "Active Recruits are not enough"},
      {20011, "لاتوجد وردية مفتوحة ", "No Opened shift"},
      {20014, "تم إستخدام هذا الطلب", "Order is used "},
      {20040, "المستلم مختلف عن مستلم الشحنة", "Receiever if Diff. from Ship. Receiver"},
      {20046, "تم سداد المكافأة", "Bonus is paid"},
      {20068, "خطأ في حساب المكافأة", "Error in bonus Calc."},
      {20071, "تم إقفال البوليصة (مسلمة-مسددة)", "Shipment is closed (dlv- paid)"},
      {20075, "", ""},
      {20078, "للعضو اصناف محجوزة لم تصرف", "Distr has reserved items "},
      {20083, "رقم الصرف خطأ", "Invalid OTP"},
      {20086, "نوع البوليصة غير مسموح به", "Invalid shipment type"},
      {20087, "لا يمكن حذف عضو له أعضاء تابعون", "Distributor has sons, can not be deleted"},
      {20088, "رقم العضو مستخدم لعضو آخر", "Distributor No. is used by another distributor"},
      {1201, "هذا الحساب ليس حساب عميل", "This Account Is Not A Customer"},
      {1226, " هذه الفاتورة بها قيمة مرتجعات .... غير مسموح بالتعديل أو الألغا'ء",
       "This Invoice Has Return Value ... Modification Is Not Allowed"},
      {1235, "لا يمكن إستخدام أمر البيع هذا", " Can not Use This Order"},
      {1249, "عفواً! هذا المندوب موقوف...!!!ّ", "Execuse me! this Sales Man Is Held...!!!."},
      {1252, "خطأ...يجب الا يزيد عدد المخازن عن 8", "Error...Stores count shouldn't exceed 8"},
  };
  for (const Case& c : cases) {
    // The start value tells a text that was read and is empty, as for 20075, from one that was
    // never written.
    std::string first = "unset", second = "unset";
    ASSERT_EQ(Get_Message_Texts(c.number, first, second), 0) << c.number;
    EXPECT_EQ(first, cp(c.first)) << c.number;
    EXPECT_EQ(second, c.second) << c.number;
  }
}

TEST_F(DS_System_Registered, MessageOfEachSetShownByNumber) {
  // The recorder has to exist before the messages are shown, since the boxes are read back from
  // it. The language picks the text: LATIN takes the second one, ARABIC the first, and the number
  // stands in front of either.
  Message_Recorder recorder;
  EXPECT_EQ(Show_Error_No(LATIN, 20046), kLogicFalse);
  EXPECT_EQ(Show_Error_No(ARABIC, 1244), kLogicFalse);
  ASSERT_EQ(recorder.boxes.size(), 2u);
  EXPECT_NE(recorder.boxes[0].text.find(":20046 Bonus is paid"), std::string::npos) << recorder.boxes[0].text;
  EXPECT_NE(recorder.boxes[1].text.find(":1244 " + cp("لا يمكن حفظ الفاتورة بدون أصناف")), std::string::npos);
}

TEST_F(DS_System_Registered, DictionariesAsDefined) {
  struct Case {
    const char* id;
    int length;
    T_Dict_Status status;
    T_Auto_Number_Type numbering;
    const char* keys;  // Fld_Names_Arab (the Latin list is the same)
    const char* init;
    const char* names;  // Name_AFld_Name/Name_LFld_Name
    const char* screens;  // search/entry
    const char* table;
    const char* flags;  // pad zero, visible, father, system prefix, prefix on automatic numbers
  };
  // Where keys holds two names split by a semicolon, init is the fixed value of the first.
  // DS_SHIPMENT_DLV and DS_SHIPMENT_RET_DLV thus share a table and key fields and differ in
  // TRANS_TYPE, "DLV" against "RET_DLV". In the flags, "11101" means padded with zeros, visible,
  // needing a father, without system prefix, and with the prefix on automatic numbers.
  const std::vector<Case> cases = {
      {"DS_DISTR", 6, dtBasic, atNoAuto, "DISTR_ID", "", "ANAME/LNAME", "S_DS_DISTR/B_DS_DISTR", "DS_DISTR_TBL",
       "11001"},
      {"DS_MONTH_CALC", 4, dtBasic, atNoAuto, "PERIOD_NO", "", "ADESCR/LDESCR", "P_DS_MONTH_CALC/P_DS_MONTH_CALC",
       "DS_MONTH_CALC_TBL", "00001"},
      {"DS_GROUP", 8, dtBasic, atNoAuto, "GROUP_ID", "", "ANAME/LNAME", "S_DS_GROUP/B_DS_GROUP", "DS_GRP_TBL",
       "11101"},
      {"DS_SHIPMENT_DLV", 8, dtVoucher, atContinous, "TRANS_TYPE;DS_SHIPMENT_TRANS", "DLV", "ANAME/LNAME",
       "S_DS_SHIPMENT_DLV/T_DS_SHIPMENT_DLV", "DS_SHIPMENT_TRANS_TBL", "11001"},
      {"DS_SHIPMENT_RET_DLV", 8, dtVoucher, atContinous, "TRANS_TYPE;DS_SHIPMENT_TRANS", "RET_DLV", "ANAME/LNAME",
       "S_DS_SHIPMENT_RET_DLV/T_DS_SHIPMENT_RET_DLV", "DS_SHIPMENT_TRANS_TBL", "11001"},
      {"DS_SHIP_WEIGHT", 12, dtVoucher, atContinous, "TRANS_TYPE;DS_SHIPMENT_TRANS", "DS_SHIP_WEIGHT",
       "ANAME/LNAME", "S_DS_SHIPMENT_TRANS/", "DS_SHIPMENT_TRANS_TBL", "10001"},
      {"DS_STOCK_ISSUE_MULTI", 8, dtVoucher, atContinous, "TRANS_TYPE;TO_PRJ_ID", "SL_IS_SLO_O", "ADESCR/LDESCR",
       "S_DS_STOCK_ISSUE_MULTI/T_DS_STOCK_ISSUE_MULTI", "ST_TRANS_HEADERS_TBL", "11001"},
      {"DS_CHANGE_SPONSOR_REQUEST", 12, dtVoucher, atContinous, "DS_CHANGE_SPONSOR_REQUEST", "", "ANAME/LNAME",
       "S_DS_CHANGE_SPONSOR_REQUEST/T_DS_CHANGE_SPONSOR_REQUEST", "DS_CHANGE_SPONSOR_REQUEST_TBL", "11011"},
      {"SA_SA_ORDER", 8, dtVoucher, atContinous, "DOC_ID", "", "DOC_DATE/DOC_DATE",
       "S_SA_SALES_ORDER/T_SA_SALES_ORDER", "SA_SALES_ORDER_HEADER_TBL", "11001"},
      {"DS_ITEM_CLASSIFY3", 3, dtBasic, atNoAuto, "ITEM_CLASSIFY_TYPE;DS_ITEM_CLASSIFY", "3", "ANAME/LNAME",
       "S_DS_ITEM_CLASSIFY3/B_DS_ITEM_CLASSIFY3", "DS_ITEM_CLASSIFY_TBL", "11101"},
      {"DS_OTP", 6, dtNoStatus, atNoAuto, "", "4", "/", "/", "", "11100"},
      {"SA_PRICE", 12, dtBasic, atNoAuto, "", "0", "/", "/", "", "01001"},  // a number
      {"DS_MERSH_VOU", 40, dtBasic, atContinous, "MERSH_VOU_ID", "", "ANAME/LNAME",
       "S_DS_MERSH_VOUCHER/B_DS_MERSH_VOUCHER", "", "00001"},
      {"DS_CHIQUE_TITLE", 3, dtBasic, atNoAuto, "DS_CHIQUE_TITLE", "", "ANAME/LNAME",
       "S_DS_CHIQUE_TITLE/B_DS_CHIQUE_TITLE", "DS_CHIQUE_TITLE_TBL", "11001"},
  };
  for (const Case& c : cases) {
    const O_Dict* d = dict(c.id);
    ASSERT_NE(d, nullptr) << c.id;
    EXPECT_EQ(d->Module_Id, "SA") << c.id;
    EXPECT_EQ(d->Format().Length(), c.length) << c.id;
    EXPECT_EQ(d->Format().Max_levels(), 1) << c.id;
    EXPECT_EQ(d->Status, c.status) << c.id;
    EXPECT_EQ(d->Auto_Type, c.numbering) << c.id;
    EXPECT_EQ(d->Fld_Names_Arab(), c.keys) << c.id;
    EXPECT_EQ(d->Fld_Names_Latin(), c.keys) << c.id;
    EXPECT_EQ(d->Init_Value().AsText(), c.init) << c.id;
    EXPECT_EQ(d->Name_AFld_Name + "/" + d->Name_LFld_Name, c.names) << c.id;
    EXPECT_EQ(d->Search_id + "/" + d->Form_id, c.screens) << c.id;
    EXPECT_EQ(d->master_Table_Info_Name(), c.table) << c.id;
    // The braces build the string from five single characters, one per flag, in the order given at
    // the flags member of Case. Changing the order here means changing it in each row.
    const std::string flags{d->Format().Pad_Zero(), d->Dict_Visible, d->Must_Has_Father, d->Use_System_Prefix,
                            d->prefix_for_auto_num};
    EXPECT_EQ(flags, c.flags) << c.id;
    EXPECT_EQ(d->Ctrl_Type, IS_EDIT) << c.id;
    EXPECT_EQ(d->Use_For_Distribute, kLogicFalse) << c.id;
  }
  EXPECT_EQ(dict("DS_DISTR")->Obj_Name().LText(), "Distr Id");
  EXPECT_EQ(dict("DS_MONTH_CALC")->Obj_Name().LText(), "");
  EXPECT_EQ(dict("SA_PRICE")->Data_Type(), IS_NUMBER);
  EXPECT_EQ(dict("SA_PRICE")->Format().Dec(), 2);
  EXPECT_EQ(dict("DS_STOCK_ISSUE_MULTI")->Date_Fld_Name, "VOU_DATE");
  EXPECT_EQ(dict("DS_BRANCH_INV")->user_prefix, dupUser);
  EXPECT_EQ(dict("DS_BRANCH_INV")->Date_Fld_Name, "DOC_DATE");

  // Two voucher kinds in one table, told apart by their fixed TRANS_TYPE.
  EXPECT_EQ(dict("DS_SHIPMENT_DLV")->Dict_Filter("A", kLogicTrue), "(A.TRANS_TYPE = \"DLV\")");
  EXPECT_EQ(dict("DS_SHIPMENT_RET_DLV")->Dict_Filter("A", kLogicTrue), "(A.TRANS_TYPE = \"RET_DLV\")");
  // A dictionary with two key fields takes just the variable part as its value: "00000007" becomes
  // DS_SHIPMENT_TRANS, and TRANS_TYPE is filled in from the dictionary's fixed value.
  const auto key = dict("DS_SHIPMENT_RET_DLV")->Key_Flds("00000007");
  ASSERT_EQ(key->count(), 2);
  EXPECT_EQ(key->get_text("TRANS_TYPE"), "RET_DLV");
  EXPECT_EQ(key->get_text("DS_SHIPMENT_TRANS"), "00000007");
  EXPECT_EQ(dict("DS_ITEM_CLASSIFY1")->Key_Flds("5")->get_text("ITEM_CLASSIFY_TYPE"), "1");

  // Shipments and cash shipments share their table; the cash ones carry
  // the user's prefix and their own filter.
  const O_Dict* shipment = dict("DS_SHIPMENT");
  const O_Dict* cash = dict("DS_CASH_SHIP");
  EXPECT_EQ(shipment->master_Table_Info_Name(), "DS_SHIPMENT_TBL");
  EXPECT_EQ(cash->master_Table_Info_Name(), "DS_SHIPMENT_TBL");
  EXPECT_EQ(shipment->Extra_Filter, "");
  EXPECT_EQ(shipment->user_prefix, dupNone);
  EXPECT_EQ(cash->Extra_Filter, "DETAILED=\"A\"");
  EXPECT_EQ(cash->user_prefix, dupUser);
  EXPECT_EQ(cash->user_prefix_width, 4);
  EXPECT_EQ(cash->Date_Fld_Name, "DOC_DATE");
}

TEST_F(DS_System_Registered, MasterTablesResolveInTheCatalogue) {
  int named = 0;
  for (int i = 0; i < Get_Module_Dict_List().count(); ++i) {
    const O_Dict* d = Get_Module_Dict_List().Get_Item(i);
    // Some dictionaries name no master table, DS_OTP and SA_PRICE among them, and have nothing to
    // resolve.
    if (d->Module_Id != "SA" || d->master_Table_Info_Name().empty()) continue;
    ++named;
    EXPECT_NE(Find_Table_Info_By_Name(d->master_Table_Info_Name()), nullptr) << d->Id();
  }
  // Of the 80 dictionaries, 73 name a table and 7 do not. Pinning the number keeps the loop from
  // passing merely because it skipped everything.
  EXPECT_EQ(named, 73);
}

}  // namespace
}  // namespace vdo

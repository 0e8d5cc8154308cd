// The program's screen registrations against the lists of screens by id:
// every class the program registers is listed, and every screen the
// distribution module's menus and dictionaries name is listed or a known
// exception.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <iostream>
#include <set>
#include <string>

#include "core/text.h"
#include "distribution/core/ds_system.h"
#include "ds_classes.h"
#include "forms/definitions/form_classes.h"
#include "shell/registry/screen_list.h"
#include "shell/registry/sys_forms.h"

namespace vdo {
namespace {

// Screen ids the module's definition names that no list holds, and why.
struct Exception {
  const char* reason;
  std::vector<const char*> ids;
};
const std::vector<Exception>& Known_Exceptions() {
  static const std::vector<Exception> list = {
      {"registered by the shipment-posting screens' own call", {"P_DS_SHIP_PARAMS", "P_DS_SHIP_DLV_POST2GL"}},
      {"searches of dictionaries without a search screen class of their own",
       {"S_DS_BANK", "S_DS_BONUS_PROG_OFFER", "S_DS_BONUS_TYPE", "S_DS_BRANCH_INV", "S_DS_CARTON",
        "S_DS_CASHIER_DLV", "S_DS_CHANGE_SPONSOR_REQUEST", "S_DS_CHIQUE_TITLE", "S_DS_COMPENSATE",
        "S_DS_DISTR_DEDUCTION", "S_DS_DISTR_OFFER", "S_DS_ITEM_CATEGORY", "S_DS_ITEM_CLASSIFY1",
        "S_DS_ITEM_CLASSIFY2", "S_DS_ITEM_CLASSIFY3", "S_DS_ITEM_CLASSIFY4", "S_DS_MERSH_GROUP",
        "S_DS_MERSH_VOUCHER", "S_DS_MONEY_SET", "S_DS_OFFER_BP", "S_DS_OFFER_FOR_ITEM", "S_DS_OFFER_PACKAGE",
        "S_DS_OFFER_SLICE", "S_DS_OFFER_UNIT", "S_DS_ORDER_BATCH", "S_DS_O_TITLE", "S_DS_O_TITLE_PAYMENT",
        "S_DS_O_TITLE_TRANS", "S_DS_PRIZE_PACKAGE", "S_DS_PRIZE_UNIT", "S_DS_PROGRAM_OFFER",
        "S_DS_RETAIL_BONUS_ISSUE", "S_DS_SALES_OFFER", "S_DS_SHIPMENT_PLACE", "S_DS_SHIPMENT_RECEIVER",
        "S_DS_SHIPMENT_TYPE", "S_DS_SHIPMENT_ZONE", "S_DS_SM", "S_DS_STATE", "S_DS_TAX_GROUP",
        "S_SA_PRICING_RULE", "S_SA_SALES_LOCATION"}},
      {"screens of features whose classes the module's list does not hold",
       {"B_DS_BONUS_TYPE", "B_DS_MERSH_GROUP", "B_DS_MERSH_ITEM", "B_DS_MERSH_VOUCHER", "B_DS_OFFER_PACKAGE",
        "B_DS_OFFER_UNIT", "B_DS_ORDER_BATCH", "B_DS_O_TITLE", "B_DS_PRIZE_PACKAGE", "B_DS_PRIZE_UNIT",
        "B_DS_PROGRAM_OFFER_NEW_DISTR", "B_DS_SALES_OFFER", "B_SA_PRICING_RULE", "B_SA_SALES_LOCATION",
        "P_DS_AUTO_OP_PARAMS", "P_DS_ORDER2SHIPMENT", "P_DS_O_CALC_TITLE", "T_DS_INV_ORDER",
        "T_DS_O_TITLE_PAYMENT", "T_DS_O_TITLE_TRANS", "T_DS_RETAIL_BONUS_ISSUE", "T_SA_SALES_ORDER"}},
      {"report queries of other modules' report libraries",
       {"Q_CU_LIST", "Q_DISTR_Period_Inv", "Q_DS_DISTR_BONUS_SUMMARY", "Q_DS_DISTR_SUMMARY",
        "Q_DS_O_TITLE_SUMMARY", "Q_DS_O_TITLE_TRANS", "Q_SALES_PROFIT_SUM", "Q_SL_ITEM_MOVMENT",
        "Q_SL_ORDERS_LIST", "Q_SL_ORDERS_PRINT", "Q_SL_TRANS_PROF"}},
      {"an id without its kind's prefix, a screen of no class list", {"DS_PAY_FOR_DISTR"}},
  };
  return list;
}

bool Is_Known_Exception(const std::string& id) {
  for (const Exception& e : Known_Exceptions())
    for (const char* known : e.ids)
      if (Upper_Text(known) == Upper_Text(id)) return true;
  return false;
}

// Every value of the keys naming a screen, anywhere in the definition.
void Collect_Screen_Ids(const QJsonValue& value, std::set<std::string>& ids) {
  if (value.isObject()) {
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
      const QString key = it.key().toUpper();
      if ((key == "FORM_ID" || key == "SEARCH_ID") && it.value().isString()) {
        const std::string id = it.value().toString().trimmed().toStdString();
        if (!id.empty()) ids.insert(id);
      }
      Collect_Screen_Ids(it.value(), ids);
    }
  } else if (value.isArray()) {
    for (const QJsonValue& item : value.toArray()) Collect_Screen_Ids(item, ids);
  }
}

TEST(Program_Classes, EveryRegisteredClassIsListed) {
  Register_Sys_Forms();
  Register_DS_Classes();
  Register_Ship_Post_Classes();
  // The log-in and data-location dialogs are shown by the start-up itself,
  // the item balance screen by the item screens (Show_Item_Qty_Form), the
  // distributor's extra data by the distributor screen that owns it, the
  // code selection list by its routine (Select_Codes_Into_ListBox), the
  // packing station's dialogs (items review, missing quantities, the count
  // to fill) by the weighing screen and the review launcher, the return
  // picker and the bakery dialog by the return screen, never by an id; the
  // shipment screen base and the return invoices' base are the classes the
  // working screens derive from, a screen's printer settings are opened
  // from that screen, the compensation's per-document sheet is printed by
  // the compensation screen; the report
  // selection form is shown by its routine (Get_Selection_SQL_Where), the
  // background schedule's entry screen by its dictionary's screen id, and
  // the invoice screen's choose-program, update-item, program-items and
  // change-program-items dialogs by their routines, the shipment print
  // choice by the shipment information screen.
  const std::set<std::string> shown_directly = {
      "TPASSWORD_USER_FORM",   "TCHOOSE_LOCATION_FORM",   "TLOC_PASSWORD_FORM",          "TP_ST_ITEM_QTY_QUERY",
      "TDS_DISTR_EXTRA_DATA",  "TO_SELECTED_CODES",       "TP_DS_SHIPMENT_ITEMS_REVIEW", "TDS_SHIPMENT_ITEMS_MSG",
      "TDS_FILL_QTY_FORM",     "TDS_SHIPMENT_RET_SELECT", "TA_DS_SHOW_BAKERY_ITEMS",     "TT_DS_ABS_SHIPMENT",
      "TP_DS_FORM_PRINTERS",   "TQ_ABSSQL",               "TO_BACKGROUND_PROCESS",       "TD_E_ABS_RET_INV",
      "TDS_COMPENSATE_INV_ITEMS", "TP_DS_CHOOSE_PROGRAM", "TUPDATE_INV_ITEM", "TA_DS_SHOW_PROGRAM_ITEMS",
      "TA_DS_CHANGE_PROGRAM_ITEMS", "TP_DS_SHIPMENT_CHOOSE_PRINT"};
  for (const std::string& name : Form_Class_Names()) {
    // The shipment-posting screens come from their own call and stand
    // among the known exceptions, listed nowhere.
    const bool own_call = name.size() > 1 && Is_Known_Exception(name.substr(1));
    if (shown_directly.count(Upper_Text(name)) == 0 && !own_call) {
      EXPECT_TRUE(Is_Listed_Screen_Class(name)) << name;
    }
  }
  // Planning aid: what the lists name that is not built yet.
  std::cout << Unbuilt_Screen_Classes().size() << " listed screen classes are not built yet\n";
}

TEST(Program_Classes, ModuleMenusAndDictionariesNameListedScreens) {
  const std::string_view text = DS_System_Definition();
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text.data(), static_cast<int>(text.size())));
  ASSERT_TRUE(doc.isObject());
  std::set<std::string> ids;
  Collect_Screen_Ids(doc.object(), ids);
  EXPECT_GT(ids.size(), 250u);
  for (const std::string& id : ids)
    EXPECT_TRUE(Is_Listed_Screen_Class("T" + id) || Is_Known_Exception(id)) << id;
  // The exceptions stay true: none is listed after all.
  for (const Exception& e : Known_Exceptions())
    for (const char* id : e.ids) EXPECT_FALSE(Is_Listed_Screen_Class(std::string("T") + id)) << id;
}

}  // namespace
}  // namespace vdo

/*
 * Keeps two fixed tables of screen class names and answers two questions about them: whether a
 * name is in either table, and which names have no class in the form registry. Both answers walk
 * the system table first and the distribution table second, and fold names to upper case, so two
 * spellings that differ in letter case count as one name. The tables and the lookup set are made
 * on first use and then stay unchanged, while the registry is asked anew on each call. Separately,
 * the kind of a screen id is read from its first two characters, without the tables.
 */
#include "shell/registry/screen_list.h"

#include <cctype>
#include <set>

#include "core/text.h"
#include "forms/definitions/form_classes.h"

namespace vdo {

// Expects an id without the leading T of its class name: "B_DS_GROUP" gives skBase_Data and
// "p_ds_otp" gives skProcess. The class name "TB_DS_GROUP" gives skOther, since its second
// character is B and not an underscore. An unlisted id with a known prefix still gets that kind.
T_Screen_Id_Kind Screen_Id_Kind(std::string_view screen_id) {
  // The length is tested first, so that an empty or one-letter id is not read past its end. Ids
  // such as "DS_SYS_PARAMS" and "TO_DB_OP" also leave here as skOther, although their first letter
  // is one of the cases below.
  if (screen_id.size() < 2 || screen_id[1] != '_') return skOther;
  // toupper is defined for unsigned char values and EOF, so without the cast a first byte that is
  // negative as a char would be undefined behaviour.
  switch (std::toupper(static_cast<unsigned char>(screen_id[0]))) {
    case 'B': return skBase_Data;
    case 'T': return skTransaction;
    case 'D': return skDocument;
    case 'P': return skProcess;
    case 'Q': return skReport_Query;
    case 'R': return skReport_Output;
    case 'S': return skSearch;
    default: return skOther;
  }
}

// Gives out a reference to one table that lives until the program ends, so callers may iterate it
// without a copy. The entries carry the leading T, and their order is the order in which
// Unbuilt_Screen_Classes reports them.
const std::vector<std::string_view>& System_Screen_Classes() {
  // The views point at string literals, so no text is copied. An entry added here must be a
  // literal too, or other text that lives as long as the table.
  static const std::vector<std::string_view> list = {
    "TSecurity_Form", "TO_user_simple", "TUser_Modules_Perm", "TGroup_Modules_Perm", "TDict_Data_Security_Form",
    "TDict_Data_User_Security_Form", "TGroup_Security_Form", "TCHANGE_Password_Form", "TCHANGE_Loc_Password_Form",
    "TConfig_form", "To_Background_Process_do_form", "TQ_SYS_USER_PERM", "TR_SYS_USER_PERM", "TExtra_Def_Form",
    "TO_DICT_TYPE_FORM", "TS_DICT_TYPE_FORM", "TO_DICT_Val_Form", "TS_DICT_VAL_FORM", "TS_S_DATA_COLLECT",
    "TSys_Config_form", "TABOUT_FORM", "TAbsPeriod_Form", "TAbs_ID_Vouchers", "TAbs_ID_DEF_FORM", "TO_DICT_Prop_Form",
    "TQ_SYS_TRANS_LOG", "TR_SYS_TRANS_LOG", "TP_SYS_TRANS_LOG_REMOVE", "TQ_TRANS_Log_SUMMARY", "TR_TRANS_Log_SUMMARY",
    "TSaved_Report_Form", "TSEARCH_USER", "T_S_COMP", "TSearch_Printed_Reports", "TO_Q_Prn_List", "TO_R_Prn_List",
    "TCHOOSE_REP_CONFIG", "TQ_EXTRA_QUERY_DATA", "TTO_SHOW_IMAGE",
    "TForm_Attrubutes", "TO_Grid_Load_Columns_Form", "TSearch_in_Grid", "TLEVEL_DATA", "TQ_EXTRA_COL_FILTER",
    "TCtrls_Attributes_Form", "To_ctrl_prop_form", "TForm_Ctrl_Security", "TForm_Menu_Security", "TPermission_Form",
    "TO_User_Data_sec", "TUser_Close_Level", "TAdditional_Data", "TO_Template_Form",
    "TO_Default_Search", "Tfrm_Ctrl", "TShow_Rep_Table_Query", "TO_background_Image_Form", "TO_Menu_Attribute",
    "TO_Rec_Data_Form", "TView_Run_DB_Form", "TO_SMS_Config_Form", "To_choose_image_Form", "TO_menu_images_form",
  };
  return list;
}

// Membership cannot be told from the name: besides the DS names the table holds such classes as
// "TB_AR_SALESAREA", "TQ_SALES_TRANS" and "TTO_DB_OP", so a class that belongs here has to be
// entered by hand. A name repeated within or across the tables does not change the answers below,
// because both drop repeats.
const std::vector<std::string_view>& DS_Screen_Classes() {
  static const std::vector<std::string_view> list = {
    "TB_DS_PACKAGE_UNIT", "TB_DS_GROUP", "TB_DS_DISTR", "TB_DS_SHIFT", "TB_DS_BONUS_UNIT", "TB_DS_BONUS_Grp",
    "TB_DS_BONUS_SCHEDULE", "TB_DS_BONUS_Gift", "TB_DS_DISTR_TYPE", "TB_AR_SALESAREA", "TB_DS_CARTON",
    "TB_DS_CHIQUE_TITLE", "TB_DS_Qual_Unit", "TB_DS_Qual_Grp", "TB_DS_ITEM_CATEGORY", "TB_DS_MONEY_SETS",
    "TB_DS_OFFER_BP", "TB_DS_OFFER_SLICE", "TB_DS_Program_OFFER", "TB_DS_BONUS_PROG_OFFER", "TB_DS_OFFER_FOR_ITEM",
    "TB_DS_SHIPMENT_PLACE", "TB_DS_SHIPMENT_COMP", "TB_DS_SHIPMENT_RECEIVER", "TB_DS_STATE", "TB_DS_SHIPMENT_ZONE",
    "TB_DS_SHIPMENT_TYPE", "TB_DS_SM", "TB_DS_ITEM_CLASSIFY1", "TB_DS_ITEM_CLASSIFY2", "TB_DS_ITEM_CLASSIFY3",
    "TB_DS_ITEM_CLASSIFY4", "TB_DS_BANK", "TB_DS_SERVICE_CENTER", "TB_SA_ST_ITEM", "TB_DS_TAX_GROUP",
    "TT_DS_CHANGE_SPONSOR_REQUEST", "TT_DS_CASHIER_DLV", "TT_DS_Cash_Inv_multi", "TT_DS_Shipment",
    "TT_DS_Shipment_print", "TT_DS_Cash_Ship", "TT_DS_SHIPMENT_DLV", "TT_DS_SHIPMENT_Review",
    "TT_DS_SHIPMENT_RET_DLV", "TT_DS_SHIPMENT_PAYMENT", "TT_DS_SHIPMENT_CANCEL", "TT_DS_SHIPMENT_BR_RCV",
    "TT_DS_SHIPMENT_BR_DLV", "TT_DS_SHIPMENT_BR_RET_DLV", "TT_DS_SHIPMENT_BR_PAY", "TT_DS_SHIPMENT_BR_OUT",
    "TT_DS_SHIPMENT_BR_BACK", "TT_DS_SHIPMENT_HELD", "TT_DS_SHIPMENT_UNHELD", "TT_DS_Shipment_Add_Packing",
    "TT_DS_PAYMENT_ORDER", "TT_DS_CHANGE_INV", "TT_DS_CHANGE_INV_GIFT", "TT_DS_COMPENSATE", "TT_DS_DISTR_DEDUCTION",
    "TT_DS_Sales_Order", "TT_DS_Distr_offer", "TT_DS_Sales_Issue", "TT_DS_Stock_issue_multi", "TT_DS_Sales_RECEIVE",
    "TT_DS_ST_Issue_Prev", "TT_DS_ST_Issue_Other_branch", "TT_DS_ST_Rcv_Other_branch", "TT_DS_PAY_FOR_DISTR",
    "TT_DS_PAY_FOR_DISTR_BY_MONTH", "TT_DS_BRANCH_INV", "TD_E_IT_SETS", "TD_E_ABS_INV", "TD_E_CA_INV", "TD_E_CR_INV", "TD_E_RC_INV",
    "TD_E_RT_INV", "TP_DS_DISTR_EXTRA", "TP_DS_NEW_DISTR_DEL", "TP_DS_OPEN_SHIFT", "TP_DS_CLOSE_SHIFT",
    "TP_DS_CALC_CHIQUE_TITLE", "TP_DS_CALC_CHIQUE_TITLE_SUGGEST", "TP_ICODE_UPDATE", "TP_DS_BUILD_LEVEL_ICODE",
    "TP_DS_MONTH_CALC", "TP_DS_DISTR_BONUSES", "TP_DS_CHANGE_SPONSOR", "TP_DS_REMOVE_TERMINATE_DISTR",
    "TP_DS_DISTR_UPDATE", "TP_DS_DISTR_CONTACT_UPDATE", "TP_DS_BP_DISCOUNT", "TP_DS_CATALOGS_DISCOUNT",
    "TP_DS_Remove_orders", "TP_DS_ITEM_TAX", "TP_DS_STORE_ITEM_MAX_QTY", "TP_ST_ALTERNATIVE_ITEM_GIFT",
    "TP_DS_ITEMS_PRICES_LOAD", "TP_DS_ITEMS_CAN_DLV", "TP_DS_DISTR_BONUS_REMOVE", "TP_DS_DISTR_BONUS_MODIFY",
    "TP_DS_DISTR_BONUS_ADD", "TP_DS_DISTR_BONUS_STOP", "Tp_ds_otp", "TP_DS_DB_OP", "TP_DS_CHANGE_ITEM_OFFER",
    "TP_DS_SHIPMENT_PLACE_ZONE", "TP_DS_SHIPMENT_PRICES", "TP_DS_SHIPMENT_INFO", "TP_DS_Shipment_Add_Remove",
    "TP_DS_Shipment_Voiding", "TP_DS_Shipment_Change", "TP_DS_Shipment_REF_NO_Change", "TP_DS_SHIPMENT_CHANGE_PLACE",
    "TP_DS_Shipment_Weight", "TP_DS_SHIPMENT_PRINT_MULTI", "TP_DS_DISTR_NET_BONUS", "TP_DS_Remove_Programs",
    "TP_DS_CHANGE_DISTR", "TP_DS_DISTR_MONTH_BONUS", "TP_DS_DISTR_BONUS_DATA", "TP_DS_PROGRAM_INV", "TP_DS_INV_INFO",
    "TP_DS_REMOVE_INVOICES", "TP_DS_Remove_Icode_Duplicate", "TP_DS_CALC_DOC", "TP_DS_CALC_DAY", "TP_DS_CALC_PERIOD",
    "TP_DS_DISTR_EXTRA_I", "TP_DS_PARAMS_Extra_I", "TP_DS_CALC_TAX", "TP_DS_GENERATE_BRANCH_INV",
    "TP_DS_BRANCH_INV_PRINT", "TQ_DS_Bakery_Trans", "TQ_DS_DISTR_ACTIVITY", "TQ_DS_SHIPMENT_PLACE_DATA",
    "TQ_DS_ITEM_TRANS", "TQ_DS_Sales_order_Trans", "TQ_DS_SALES_ORDER_ITEMS_SUMMARY", "TQ_DS_DISTR_PAID_TRANS",
    "TQ_DS_DISTR_NON_PAID", "TQ_DS_Money_sets_summary", "TQ_DS_SHIPMENT_RECEIVER_DLV",
    "TQ_DS_SHIPMENT_RECEIVE_SUMMARY", "TQ_DS_Shipment_Trans", "TQ_DS_Shipment_Summary", "TQ_DS_SHIPMENT_PRINT",
    "TQ_DS_Shipment_Pay_Trans", "TQ_DS_SHIPMENT_RET_INV", "TQ_DS_SHIPMENT_DEDUCT", "TQ_DS_INV_WITH_NO_SHIPMENT",
    "TQ_DS_ST_ISSUE_SHIPMENT", "TQ_DS_SHIPMENT_COMP_ITEMS", "TQ_DS_SHIPMENT_COMP_RSV_ITEMS",
    "TQ_DS_SHIPMENT_COMP_DLV_ITEMS", "TQ_DS_SHIPMENT_DISTR_DLV", "TQ_DS_NON_INV_SHIPMENTS",
    "TQ_DS_INV_NOT_IN_SHIPMENT_MONTH", "TQ_DS_SHIPMENT_RCV_TRANS", "TQ_DS_SHIPMENT_ZONE_SHIPMENTS",
    "TQ_DS_ZONE_SUMMARY", "TQ_DS_MULTI_DLV_SHIPMENT", "TQ_DS_CHANGE_REQUEST", "TQ_DS_SHIPMENT_ITEMS_REVIEW",
    "TQ_DS_ITEMS_Tax_trans", "TQ_DS_SHIPMENT_Money", "TQ_DS_Shipment_Payment", "TQ_DS_Shipment_BR_Payment",
    "TQ_DS_Compensate_Trans", "TQ_DS_Compensate_Summary", "TQ_DS_Shipment_Void", "TQ_DS_Shipment_Weight",
    "TQ_DS_INV_TAX_PRINT", "TQ_DS_DEL_SALES_ISSUE", "TQ_DS_DISTR_DEDUCTION", "TQ_DS_SALES_SUMMARY",
    "TQ_DS_DAILY_SALES_SUMMARY", "TQ_DS_SHIPMENT_DAILY_SALES", "TQ_DS_DAILY_SALES", "TQ_DS_Shipment_list",
    "TQ_DS_PAYMENT_ORDER_TRANS", "TQ_DS_RET_PREV_MONTH", "TQ_DS_Shipment_payment_prev_month", "TQ_SL_VOU_PRINT",
    "TQ_SA_TRANS", "TQ_SALES_TRANS", "TQ_SL_ITEMS_TRANS", "TQ_SALES_SUMMARY", "TQ_YEAR_SALES_SUMMARY",
    "TQ_SALES_ITEMS_SUM", "TQ_SL_VOU_LIST", "TQ_SA_Obj_Profit", "TQ_SA_Obj_Sales", "TQ_SA_Obj_Balance",
    "TQ_SA_Obj_ANALYSIS", "TQ_DS_DISTR_BONUS", "TQ_DS_USER_SUMMARY", "TQ_DS_NON_DLV_ITEMS", "TQ_DS_DLV_ITEMS",
    "TQ_DS_INV_TAX_TRANS", "TQ_DS_INV_TAX_SUMMARY", "TQ_DS_RCV_OTHER_BRANCH", "TQ_DS_ISSUE_OTHER_BRANCH",
    "TR_INV_PRINT", "TR_DS_Bakery_Trans", "TR_DS_DISTR_ACTIVITY", "TR_DS_SHIPMENT_PLACE_DATA", "TR_DS_ITEM_TRANS",
    "TR_DS_Sales_order_Trans", "TR_DS_SALES_ORDER_ITEMS_SUMMARY", "TR_DS_DISTR_PAID_TRANS", "TR_DS_DISTR_NON_PAID",
    "TR_DS_Money_sets_summary", "TR_DS_SHIPMENT_RECEIVER_DLV", "TR_DS_SHIPMENT_RECEIVE_SUMMARY",
    "TR_DS_Shipment_Trans", "TR_DS_Shipment_Summary", "TR_DS_SHIPMENT_PRINT", "TR_DS_Shipment_Pay_Trans",
    "TR_DS_SHIPMENT_RET_INV", "TR_DS_SHIPMENT_DEDUCT", "TR_DS_INV_WITH_NO_SHIPMENT", "TR_DS_ST_ISSUE_SHIPMENT",
    "TR_DS_SHIPMENT_COMP_ITEMS", "TR_DS_SHIPMENT_COMP_RSV_ITEMS", "TR_DS_SHIPMENT_COMP_DLV_ITEMS",
    "TR_DS_SHIPMENT_DISTR_DLV", "TR_DS_NON_INV_SHIPMENTS", "TR_DS_INV_NOT_IN_SHIPMENT_MONTH",
    "TR_DS_SHIPMENT_RCV_TRANS", "TR_DS_SHIPMENT_ZONE_SHIPMENTS", "TR_DS_ZONE_SUMMARY", "TR_DS_MULTI_DLV_SHIPMENT",
    "TR_DS_CHANGE_REQUEST", "TR_DS_SHIPMENT_ITEMS_REVIEW", "TR_DS_ITEMS_TAX_TRANS", "TR_DS_SHIPMENT_Money",
    "TR_DS_Shipment_Payment", "TR_DS_Shipment_BR_Payment", "TR_DS_Compensate_Trans", "TR_DS_Compensate_Summary",
    "TR_DS_Shipment_Void", "TR_DS_Shipment_Weight", "TR_DS_INV_TAX_PRINT", "TR_DS_DEL_SALES_ISSUE",
    "TR_DS_DISTR_DEDUCTION", "TR_DS_SALES_SUMMARY", "TR_DS_DAILY_SALES_SUMMARY", "TR_DS_SHIPMENT_DAILY_SALES",
    "TR_DS_DAILY_SALES", "TR_DS_SHIPMENT_LIST", "TR_DS_PAYMENT_ORDER_TRANS", "TR_DS_RET_PREV_MONTH",
    "TR_DS_Shipment_payment_prev_month", "TR_SA_TRANS", "TR_SL_TRANS", "TR_ITEM_SL_TRANS", "TR_SL_SUM",
    "TR_YEAR_SL_SUM", "TR_ITEM_SL_SUM", "TR_INV_LIST", "TR_Items_Grp_Sales_Sum", "TR_SA_Obj_Profit",
    "TR_SA_OBJ_SALES", "TR_SA_Obj_BALANCE", "TR_SA_Obj_ANALYSIS", "TR_DS_DISTR_BONUS", "TR_DS_USER_SUMMARY",
    "TR_DS_NON_DLV_ITEMS", "TR_DS_DLV_ITEMS", "TR_DS_INV_TAX_TRANS", "TR_DS_INV_TAX_SUMMARY",
    "TR_DS_RCV_OTHER_BRANCH", "TR_DS_ISSUE_OTHER_BRANCH", "TS_DS_PACKAGE_UNIT", "TS_DS_GROUP", "TS_DS_DISTR",
    "TS_DS_SHIFT", "TS_DS_Bonus_UNIT", "TS_DS_BONUS_GRP", "TS_DS_DISTR_TYPE", "TS_AR_SALESAREA", "TS_DS_MONTH_CALC",
    "TS_DS_QUAL_UNIT", "TS_DS_QUAL_GRP", "TS_DS_SHIPMENT_COMP", "TS_ST_ITEM_INV", "TS_DS_GIFT_ITEM_INV",
    "TS_ST_ITEM_ST_VOU", "TS_DS_SHIPMENT", "TS_DS_CASH_SHIP", "TS_DS_SHIPMENT_DLV", "TS_DS_SHIPMENT_RET_DLV",
    "TS_DS_Shipment_TRANS", "TS_DS_PAYMENT_ORDER", "TS_DS_DISTR_MONTH_BONUS", "TS_DS_CHANGE_INV",
    "TS_DS_SHIPMENT_PAYMENT", "TS_SA_SALES_ORDER", "TS_DS_STOCK_ISSUE_MULTI", "TS_DS_PREV_DISTR",
    "TS_DS_PAY_FOR_DISTR", "TS_GL_AC", "TS_GL_ID", "TS_ST_ITEM", "TS_ST_ITEM_GROUP", "TS_ST_STORE", "TS_ST_VOUCH",
    "TS_AR_INV", "TS_SA_AR_INV", "TS_DS_INV", "TTO_DB_OP", "TDS_REVIEW_SHIPMENT_ITEMS", "TDS_Distr_Tree",
    "TDS_PAYMENT_RECEIPT", "TDS_USER_PARAMS", "TDS_SYS_PARAMS", "TItem_Grp_Sales_Summary",
  };
  return list;
}

// Looks the name up in one set made from both tables: "tb_ds_group" becomes "TB_DS_GROUP" and is
// found, while the screen id "B_DS_GROUP" is not, because the leading T is part of every entry.
// True says that the name is listed, not that its class is registered.
bool Is_Listed_Screen_Class(std::string_view class_name) {
  // Filled once, which is enough because the tables do not change. The set holds strings of its
  // own, since the upper-cased text is a temporary that a string_view would outlive.
  static const std::set<std::string> names = [] {
    std::set<std::string> all;
    for (const auto* list : {&System_Screen_Classes(), &DS_Screen_Classes()})
      for (std::string_view name : *list) all.insert(Upper_Text(std::string(name)));
    return all;
  }();
  // The argument has to be folded in the same way as the entries, or "Tp_ds_otp" would miss its
  // entry "TP_DS_OTP".
  return names.count(Upper_Text(std::string(class_name))) > 0;
}

// Compares the tables with the registry as it stands at the moment of the call, so a call made
// before the screens are registered also reports names that are registered later. Names keep their
// spelling from the table, and the result is empty once each listed class is registered.
std::vector<std::string> Unbuilt_Screen_Classes() {
  std::vector<std::string> unbuilt;
  // Upper-cased names already reported, shared by both tables, so that a name found in each is
  // reported once.
  std::set<std::string> seen;
  for (const auto* list : {&System_Screen_Classes(), &DS_Screen_Classes()})
    for (std::string_view name : *list) {
      const std::string text(name);
      // The registry is asked first, so registered names do not enter the set. The second member
      // of insert's result is true for a new name: of two unregistered entries "TX_A" and "Tx_a",
      // the first is reported in its own spelling and the other is dropped.
      if (!Form_Class_Exists(text) && seen.insert(Upper_Text(text)).second) unbuilt.push_back(text);
    }
  return unbuilt;
}

}  // namespace vdo

// The table catalogues of the suite's other modules, as declared.
#include "distribution/core/suite_tables.h"

namespace vdo {

// Declares the table catalogues of the suite's modules and hands them out as one list. Each
// constructor passes its base class a catalogue name, a set of company entries (a name, a module
// id and sometimes a handler), the name of one of those entries, and the table rows. A row holds a
// table name and a code, then optionally a company entry of its own, flags and a dictionary id.
// The handlers here either answer a fixed "000" or leave the text alone. The catalogues are built
// and created together on the first call for the list.
void Get_Comp_Manager(std::string& Text) { Text = "000"; }
// Leaves the text as the caller passed it; TGL_Tables binds this to its Cnsld_Comp entry, so no
// consolidation company is supplied from here.
void Get_Cnsld_Comp(std::string& /*Text*/) {}
// Does nothing to the text, as the handler of the AR_Cnsld_Comp entry in TAR_Tables.
void AR_Cnsld_CompGet_Comp_Event(std::string& /*Text*/) {}

// The consolidated rows repeat the code of a plain table and differ by the kConsolidated flag:
// CC_TABLE and CC_CNSLD_TBL are both "70", JVR_HEADER_TBL and JVR_CNSLD_TBL both "7B". A code
// alone therefore does not identify a row. The company entry Cnsld_Comp is listed, but no row here
// names it. A dictionary id is the fifth value, so rows that have one must also fill the two
// places before it, with nullptr and 0 when they have nothing to say there.
TDM_Tables::TDM_Tables()
    : O_Tables_Data_Module(
          "DM_Tables", {{"Cnsld_Comp", "GL"}, {"Comp_Manager", "GL", Get_Comp_Manager}, {"Run_Comp", "GL"}}, "Run_Comp",
          {
       {"CC_TABLE", "70", nullptr, 0, "CC"},
       {"WHEEL_NO_TBL", "76", nullptr, 0, "ID"},
       {"ACC_TABLE", "74", nullptr, 0, "ACC"},
       {"JVR_TYPE_TBL", "7A", nullptr, 0, "JVR_TYPE"},
       {"PRJ_TABLE", "71", nullptr, 0, "PRJ"},
       {"TRANSACTION_TBL", "7C"},
       {"ACC_BUDGET_TBL", "7J"},
       {"CC_CNSLD_TBL", "70", nullptr, kConsolidated},
       {"ACC_CNSLD_TBL", "74", nullptr, kConsolidated},
       {"PRJ_CNSLD_TBL", "71", nullptr, kConsolidated, "PRJ"},
       {"WEEL_CNSLD_TBL", "76", nullptr, kConsolidated, "ID"},
       {"JVR_TYPE_CNSLD_TBL", "7A", nullptr, kConsolidated, "JVR_TYPE"},
       {"CURR_CNSLD_TBL", "72", nullptr, kConsolidated},
       {"CURR_TBL", "72", nullptr, 0, "CURR"},
       {"DOC_TBL", "7G"},
       {"PARAMETERS_TBL", "7H"},
       {"POSTING_TBL", "7F"},
       {"RECU_HEADER_TBL", "7R"},
       {"RECU_TRANS_TBL", "7R1"},
       {"JVR_HEADER_TBL", "7B"},
       {"JVR_CNSLD_TBL", "7B", nullptr, kConsolidated},
       {"JVR_CNSLD_TRANS_TBL", "7C", nullptr, kConsolidated},
       {"BRANCH_TBL", "60"},
       {"JVR_HEADER_PREVIEW_TBL", "7P"},
       {"TRANSACTION_PREVIEW_TBL", "7P1"},
       {"GL_SEC_TBL", "7S"},
       {"GL_SEC_DETAIL_TBL", "7S1", nullptr, kNot_Visible},
       {"GL_SEC_REP_TBL", "7SR", nullptr, kNot_Visible},
       {"GL_SEC_REP_DETAIL_TBL", "7SR1", nullptr, kNot_Visible},
       {"GL_FILTER_TBL", "7SI", nullptr, kNot_Visible},
       {"GL_DISTR_TBL", "7DS", nullptr, kNot_Visible},
       {"GL_CC_DISTR_TBL", "78", nullptr, kNot_Visible},
       {"GL_PRJ_DISTR_TBL", "79", nullptr, kNot_Visible},
       {"GL_DISTR_DETAIL_TBL", "7DS1", nullptr, kNot_Visible},
       {"GL_MODULE_JV_TBL", "7CM"},
       {"GL_TRANS_VIEW_TBL", "7CALL", nullptr, kView},
          }) {}

// Lists the same table names and codes as TDM_Tables, in the same order, so a table added to one
// usually concerns the other. The difference lies in the consolidated rows: here they name the
// company entry Cnsld_Comp, and only ACC_CNSLD_TBL carries the kConsolidated flag as well.
// Cnsld_Comp also has a handler here, which it lacks in TDM_Tables.
TGL_Tables::TGL_Tables()
    : O_Tables_Data_Module(
          "GL_Tables", {{"Cnsld_Comp", "GL", Get_Cnsld_Comp}, {"Comp_Manager", "GL", Get_Comp_Manager}, {"Run_Comp", "GL"}}, "Run_Comp",
          {
       {"CC_TABLE", "70", nullptr, 0, "CC"},
       {"WHEEL_NO_TBL", "76", nullptr, 0, "ID"},
       {"ACC_TABLE", "74", nullptr, 0, "ACC"},
       {"JVR_TYPE_TBL", "7A", nullptr, 0, "JVR_TYPE"},
       {"PRJ_TABLE", "71", nullptr, 0, "PRJ"},
       {"TRANSACTION_TBL", "7C"},
       {"ACC_BUDGET_TBL", "7J"},
       {"CC_CNSLD_TBL", "70", "Cnsld_Comp"},
       {"ACC_CNSLD_TBL", "74", "Cnsld_Comp", kConsolidated},
       {"PRJ_CNSLD_TBL", "71", "Cnsld_Comp", 0, "PRJ"},
       {"WEEL_CNSLD_TBL", "76", "Cnsld_Comp", 0, "ID"},
       {"JVR_TYPE_CNSLD_TBL", "7A", "Cnsld_Comp", 0, "JVR_TYPE"},
       {"CURR_CNSLD_TBL", "72", "Cnsld_Comp"},
       {"CURR_TBL", "72", nullptr, 0, "CURR"},
       {"DOC_TBL", "7G"},
       {"PARAMETERS_TBL", "7H"},
       {"POSTING_TBL", "7F"},
       {"RECU_HEADER_TBL", "7R"},
       {"RECU_TRANS_TBL", "7R1"},
       {"JVR_HEADER_TBL", "7B"},
       {"JVR_CNSLD_TBL", "7B", "Cnsld_Comp"},
       {"JVR_CNSLD_TRANS_TBL", "7C", "Cnsld_Comp"},
       {"BRANCH_TBL", "60"},
       {"JVR_HEADER_PREVIEW_TBL", "7P"},
       {"TRANSACTION_PREVIEW_TBL", "7P1"},
       {"GL_SEC_TBL", "7S"},
       {"GL_SEC_DETAIL_TBL", "7S1", nullptr, kNot_Visible},
       {"GL_SEC_REP_TBL", "7SR", nullptr, kNot_Visible},
       {"GL_SEC_REP_DETAIL_TBL", "7SR1", nullptr, kNot_Visible},
       {"GL_FILTER_TBL", "7SI", nullptr, kNot_Visible},
       {"GL_DISTR_TBL", "7DS", nullptr, kNot_Visible},
       {"GL_CC_DISTR_TBL", "78", nullptr, kNot_Visible},
       {"GL_PRJ_DISTR_TBL", "79", nullptr, kNot_Visible},
       {"GL_DISTR_DETAIL_TBL", "7DS1", nullptr, kNot_Visible},
       {"GL_MODULE_JV_TBL", "7CM"},
       {"GL_TRANS_VIEW_TBL", "7CALL", nullptr, kView},
          }) {}

// Rows that belong to another company entry name it. AP_EXP_TRANS_TBL and AP_EXP_TBL go through
// PU_Comp_Info and carry "BO" and "BU", the codes TPU_Tables gives its own expense tables.
// CONSALID_AC_TBL repeats the code "C4" of AP_AC_TBL and is told apart by AP_Cnsld_Comp.
TAP_Tables::TAP_Tables()
    : O_Tables_Data_Module(
          "AP_Tables", {{"AP_Cnsld_Comp", "AP"}, {"AP_RUN_COMP", "AP"}, {"PU_Comp_Info", "PU"}}, "AP_RUN_COMP",
          {
       {"AP_AC_TBL", "C4"},
       {"AP_JV_AC_TBL", "CD"},
       {"AP_PAID_INV_TBL", "C9"},
       {"AP_DEF_TBL", "C8", nullptr, kNot_Visible},
       {"AP_VOU_SUB_TYPE_TBL", "C6"},
       {"CONSALID_AC_TBL", "C4", "AP_Cnsld_Comp", kNot_Visible},
       {"AP_CHIQUE_TRANS_TBL", "CH0", nullptr, kNot_Visible},
       {"AP_CREDIT_CARD_TRANS_TBL", "CI", nullptr, kNot_Visible},
       {"AP_AGING_TBL", "CO", nullptr, kNot_Visible},
       {"AP_GROUP_TBL", "CM"},
       {"AP_INV_TBL", "C7"},
       {"AP_SYS_PARAMETERS", "CR", nullptr, kNot_Visible},
       {"AP_INSTALLMENTS_TBL", "CE", nullptr, kNot_Visible},
       {"AP_DOC_TYPE_TBL", "C3", nullptr, kNot_Visible},
       {"AP_INV_DETAIL_TBL", "BN", nullptr, kNot_Visible},
       {"AP_INV_DOC_DETAIL_TBL", "C70", nullptr, kNot_Visible},
       {"AP_RECU_TBL", "CB"},
       {"AP_EXP_TRANS_TBL", "BO", "PU_Comp_Info"},
       {"AP_EXP_TBL", "BU", "PU_Comp_Info"},
          }) {}

// Some codes are listed under two names: "8J" as SALESMEN_TBL and AR_SALESMAN_TBL, "8K" as
// SALES_AREA_TBL and AR_SALES_AREA_TBL. A change to one of such a pair has to be made to the
// other. No row names a company entry of its own, so AR_Cnsld_Comp and GL_COMP_INFO are declared
// without a table that uses them.
TAR_Tables::TAR_Tables()
    : O_Tables_Data_Module(
          "AR_Tables", {{"AR_Run_Comp", "AR"}, {"AR_Cnsld_Comp", "AR", AR_Cnsld_CompGet_Comp_Event}, {"GL_COMP_INFO", "GL"}}, "AR_Run_Comp",
          {
       {"AR_INV_TBL", "87"},
       {"AR_AC_TBL", "84"},
       {"AR_JV_AC_TBL", "8D"},
       {"AR_PAID_INV_TBL", "89"},
       {"AR_DEF_TBL", "88"},
       {"AR_INSTALLMENTS_TBL", "8E", nullptr, kNot_Visible},
       {"BANK_TBL", "8F", nullptr, kNot_Visible},
       {"BANK_AC_TBL", "8G", nullptr, kNot_Visible},
       {"AR_CHIQUE_TRANS_TBL", "8H0", nullptr, kNot_Visible},
       {"CREDIT_CARD_TBL", "85", nullptr, kNot_Visible},
       {"AR_CREDIT_CARD_TRANS_TBL", "8I", nullptr, kNot_Visible},
       {"AR_AGING_TBL", "8A", nullptr, kNot_Visible},
       {"SALESMEN_TBL", "8J"},
       {"AR_GROUP_TBL", "8L"},
       {"SALES_AREA_TBL", "8K"},
       {"AR_CHIQUE_REJECTION_TBL", "8N", nullptr, kNot_Visible},
       {"AR_CASH_PAYMENT_ORDER_TBL", "8Q", nullptr, kNot_Visible},
       {"AR_SYS_PARAMETERS", "8R", nullptr, kNot_Visible},
       {"AR_DOC_TYPE_TBL", "83", nullptr, kNot_Visible},
       {"AR_INSTALLMENT_REFUSAL_TBL", "8Q", nullptr, kNot_Visible},
       {"AR_VOUCHER_SUB_TYPE_TBL", "86"},
       {"AR_CASH_TYPE_TRANS_TBL", "8S", nullptr, kNot_Visible},
       {"AR_EXP_TBL", "8X", nullptr, kNot_Visible},
       {"AR_EXP_TRANS_TBL", "8X1", nullptr, kNot_Visible},
       {"AR_INV_DETAIL_TBL", "870", nullptr, kNot_Visible},
       {"AR_RECU_TBL", "8B"},
       {"AR_DISC_TYPE_TBL", "82", nullptr, kNot_Visible},
       {"AR_DOC_TYPE_DISC_TYPE_TBL", "831", nullptr, kNot_Visible},
       {"AR_SALESMAN_TBL", "8J"},
       {"AR_SALES_AREA_TBL", "8K"},
       {"AR_PAY_TYPE_TBL", "8P", nullptr, kNot_Visible},
       {"AR_PAY_TYPE_TRANS_TBL", "87PT", nullptr, kNot_Visible},
          }) {}

// All rows rely on the single company entry. Codes grow by adding characters, as in "9FA1" for the
// calendar and "9FA11" for its holidays, so they have to be compared whole and not by prefix.
TFA_Tables::TFA_Tables()
    : O_Tables_Data_Module(
          "FA_Tables", {{"Run_Comp", "FA"}}, "Run_Comp",
          {
       {"FA_GL_JVR_TYPES_TBL", "95"},
       {"FA_ASSET_TBL", "91"},
       {"FA_GROUP_TBL", "92"},
       {"FA_LOCATION_TBL", "93"},
       {"FA_COMPANY_TBL", "94"},
       {"FA_ASSESTS_TRANSACTION_TBL", "9A"},
       {"FA_ACCOUNTS_TRANSACTION_TBL", "9B"},
       {"FA_GROUP_TRANSFER_TBL", "9N"},
       {"FA_LOCATION_TRANSFER_TBL", "9L"},
       {"FA_SPLIT_DETAILS_TBL", "9J"},
       {"FA_MERGE_HEADER_TBL", "9H"},
       {"FA_DEPRECIATION_TBL", "9F"},
       {"FA_POSTING_TBL", "9D"},
       {"FA_SYSTEM_PARAMETERS", "95"},
       {"FA_ASSETS_TRANSACTION_DETAIL_TBL", "96"},
       {"FA_PRJ_ASSET_RATIO_TBL", "9FAA"},
       {"FA_ASSET_WORK_SHEET_TBL", "9FAB"},
       {"FA_CALENDAR_TBL", "9FA1"},
       {"FA_CALENDAR_HOLIDAYS_TBL", "9FA11"},
       {"FA_ASSET_PERIOD_DEP_RATIO_TBL", "9FAC", nullptr, kNot_Visible},
       {"FA_INV_PAGE_HEADER_TBL", "9FAI1"},
       {"FA_INV_PAGE_RECORD_TBL", "9FAI2"},
       {"FA_INV_TBL", "9FAI"},
          }) {}

// A detail table often extends the code of its main table: "E06" and "E060", "E0E" and "E0E0",
// "E0S1" and "E0S11". The two names ending in _NOT_USED are still part of the catalogue, and only
// CB_DC_TRANS_TBL_NOT_USED of them is marked kNot_Visible.
TCB_Tables::TCB_Tables()
    : O_Tables_Data_Module(
          "CB_Tables", {{"RUN_COMPANY", "CB"}}, "RUN_COMPANY",
          {
       {"CB_TRANS_TBL", "E06"},
       {"CB_VOUCHER_DETAILS_TBL", "E0C", nullptr, kNot_Visible},
       {"CB_CASHBOX_TBL", "E02"},
       {"CB_DOCTYPE_TBL", "E04"},
       {"CB_BANK_TBL", "E03"},
       {"CB_GL_AC_TBL", "E08", nullptr, kNot_Visible},
       {"CB_ISSUE_ORDER_TBL", "E0B", nullptr, kNot_Visible},
       {"CB_RECEIVE_ORDER_TBL", "E0A", nullptr, kNot_Visible},
       {"CB_SRC_BANK_TBL", "E09"},
       {"CB_CASH_TYPES_TBL", "E05"},
       {"CB_BANK_TRANS_TBL", "E0E"},
       {"CB_MULTI_TRANS_TBL", "E060", nullptr, kNot_Visible},
       {"CB_DC_TRANS_TBL_NOT_USED", "E061", nullptr, kNot_Visible},
       {"CB_SHIFT_TRANS_TBL", "E0SA"},
       {"CB_SHIFT_CASHBOX_TBL", "E0S11"},
       {"CB_SHIFT_TRANS_DETAILS_TBL_NOT_USED", "ED"},
       {"CB_SHIFT_TBL", "E0S1"},
       {"CB_CREDIT_CARD_TBL", "E01"},
       {"CB_BANK_MULTI_TRANS_TBL", "E0E0", nullptr, kNot_Visible},
          }) {}

// Most rows come in pairs whose names and codes differ in one letter, R or P: "PNR1" and "PNP1",
// "PNRB1" and "PNPB1". Both rows of a pair carry the same visibility, so a flag changed on one
// side breaks the symmetry.
TPN_Tables::TPN_Tables()
    : O_Tables_Data_Module(
          "PN_Tables", {{"RUN_COMPANY", "PN"}}, "RUN_COMPANY",
          {
       {"PN_R_TBL", "PNR1"},
       {"PN_SV_PLACE_TBL", "PN2"},
       {"PN_R_TRANS_TBL", "PNRA"},
       {"PN_P_TRANS_TBL", "PNPA"},
       {"PN_R_TYPE_TBL", "PNR3"},
       {"PN_R_DOC_TYPE_TBL", "PNR5"},
       {"PN_P_TYPE_TBL", "PNP3"},
       {"PN_P_DOC_TYPE_TBL", "PNP5"},
       {"PN_R_INST_TBL", "PNRB", nullptr, kNot_Visible},
       {"PN_P_INST_TBL", "PNPB", nullptr, kNot_Visible},
       {"PN_R_INST_SCHEDULE_TBL", "PNRB1", nullptr, kNot_Visible},
       {"PN_P_INST_SCHEDULE_TBL", "PNPB1", nullptr, kNot_Visible},
       {"PN_P_TBL", "PNP1"},
       {"PN_ISSUE_ORDER_TBL", "PNIO", nullptr, kNot_Visible},
       {"PN_ORDER_COLLECT_TBL", "PNROC"},
          }) {}

// The first letter of a code does not tell its module: "B3" to "B5" stand here while "B1" and "B2"
// are in TPU_Tables, and the codes beginning with A are divided between this catalogue and
// TSt_Tables. Sys_Manager_Comp is declared, but no row names it.
TSA_Tables::TSA_Tables()
    : O_Tables_Data_Module(
          "SA_Tables", {{"Run_Comp", "SA"}, {"Sys_Manager_Comp", "00"}}, "Run_Comp",
          {
       {"SA_SALES_LOCATIONS_TBL", "AG"},
       {"SA_SALES_LOCATIONS_LINKED_STORES_TBL", "AH", nullptr, kNot_Visible},
       {"SA_CUSTOMER_ITEMS_TBL", "AI"},
       {"SA_PRICING_RULES_TBL", "AJ"},
       {"SA_SYSTEM_PARAMS_TBL", "AS", nullptr, kNot_Visible},
       {"SA_PACKING_PRICING_RULES_TBL", "AK"},
       {"SA_QUOTATION_REQUEST_HEADER_TBL", "AL"},
       {"SA_QUOTATION_REQUEST_TRANS_TBL", "AM"},
       {"SA_QUOTATION_HEADER_TBL", "AN"},
       {"SA_QUOTATION_TRANS_TBL", "AO"},
       {"SA_SALES_ORDER_HEADER_TBL", "AP"},
       {"SA_INVOICES_ITEMS_TBL", "AR"},
       {"SA_ITEM_PRICING_RULES_TBL", "AT"},
       {"SA_SALES_ORDER_TRANS_TBL", "AQ"},
       {"SA_MULTI_CURRENCY_ITEM_TBL", "AW", nullptr, kNot_Visible},
       {"SA_PRICE_FACTOR_TBL", "B3", nullptr, kNot_Visible},
       {"SA_DELIVERY_TYPES", "B4", nullptr, kNot_Visible},
       {"SA_DELIVERY_TYPES_DETAIL", "B5", nullptr, kNot_Visible},
       {"SA_PRICE_FACTOR_ITEMS_TBL", "AY", nullptr, kNot_Visible},
       {"SA_ORDER_TAX_TBL", "AP1", nullptr, kNot_Visible},
       {"SA_ORDER_SELECTED_TAX_TBL", "AP2", nullptr, kNot_Visible},
       {"SA_SM_GROUP_TBL", "SA3", nullptr, kNot_Visible},
       {"SA_SM_INV_TBL", "SAE", nullptr, kNot_Visible},
       {"SA_ITEM_QTY_PRICING_RULES_TBL", "AT1", nullptr, kNot_Visible},
       {"SA_BUDGET_TBL", "SAA", nullptr, kNot_Visible},
          }) {}

// ST_TRANS_HEADERS_TBL and ST_TRANS_DETAILS_TBL hold the stock vouchers, and ST_STORES_TBL is
// looked up by that very name when a voucher's store changes, so these names are tied to code
// elsewhere. Flags combine with a bitwise or, as for ST_USERS_TBL, which is hidden, in the system
// database and under Sys_Manager_Comp. The code "AV" appears under three names, of which only
// ST_ITEM_SERIAL_NUMBER is hidden. ST_RECOST_TEMP_TBL is the one row marked kSeparate_DB.
TSt_Tables::TSt_Tables()
    : O_Tables_Data_Module(
          "St_Tables", {{"RUN_COMP", "ST"}, {"COMP_0", "ST"}, {"GL_COMP", "GL"}, {"AR_Comp", "AR"}, {"AP_Comp", "AP"}, {"Sys_Manager_Comp", "00"}}, "RUN_COMP",
          {
       {"ST_STORES_TBL", "A7"},
       {"ST_GROUP_TBL", "A6"},
       {"ST_ITEM_TBL", "A3", nullptr, 0, "ST_ITEM"},
       {"ST_PACKING_TBL", "A8", nullptr, kNot_Visible},
       {"ST_ITEM_SET_TBL", "AF"},
       {"ST_ITEM_VEN_TBL", "A4"},
       {"ST_ALT_ITEM_TBL", "A5", nullptr, kNot_Visible},
       {"ST_TRANS_HEADERS_TBL", "A9"},
       {"ST_TRANS_DETAILS_TBL", "AA"},
       {"ST_STORE_ITEM_BATCH_TBL", "AE", nullptr, kNot_Visible},
       {"ST_INV_PREPARE_TBL", "AB", nullptr, kNot_Visible},
       {"ST_INV_HEADER_TBL", "AC"},
       {"ST_INV_DETAIL_TBL", "AD"},
       {"ST_VENDORS_TBL", "84", "AP_Comp", kNot_Visible},
       {"ST_GL_JVR_TBL", "A1", nullptr, kNot_Visible},
       {"ST_CONFIG_TBL", "A2", nullptr, kNot_Visible},
       {"ST_USERS_TBL", "01", "Sys_Manager_Comp", kNot_Visible | kSystem_DB},
       {"ST_GL_DISTR_GRP_TBL", "AU", nullptr, kNot_Visible},
       {"ST_ITEM_SERIAL_NUMBER", "AV", nullptr, kNot_Visible},
       {"ST_PRODUCTS_SERIAL_NUMBERS_TBL", "AX", nullptr, kNot_Visible},
       {"ST_STORE_ITEM_BATCH_SUMMARY_TBL", "AE1", nullptr, kNot_Visible},
       {"ST_GL_DISTR_GRP_DETAIL_TBL", "AU0", nullptr, kNot_Visible},
       {"ST_GROUP_GL_TBL", "A60", nullptr, kNot_Visible},
       {"ST_SERIAL_PICK_TBL", "AV"},
       {"ST_ITEM_PACKAGE_TBL", "A31"},
       {"ST_ITEM_CUST_TBL", "A32"},
       {"ST_ISSUE_ORDER_HEADER_TBL", "STO"},
       {"ST_ISSUE_ORDER_TRANS_TBL", "STO1"},
       {"ST_STORE_GROUPS_TBL", "A71"},
       {"ST_BUDGET_TRANS_TBL", "STBDG"},
       {"ST_BUDGET_DETAILS_TBL", "STBDG1"},
       {"ST_DIM_TBL", "STDIM"},
       {"ST_ITEM_STORE_DATA_TBL", "STITST"},
       {"ST_HAND_HELD_TBL", "STHH"},
       {"ST_PACKAGE_TBL", "AST1"},
       {"ST_SERIAL_PICK_DETAIL_TBL", "AV"},
       {"ST_ITEM_SERIAL_TBL", "AV1"},
       {"ST_RECOST_TEMP_TBL", "STTCST", nullptr, kSeparate_DB},
          }) {}

// No row here carries a flag, a company entry or a dictionary id. "BQ" and "BR" each occur twice,
// for a letter-of-credit table and for a cost calculation table, so a search by code has to allow
// for more than one name.
TPU_Tables::TPU_Tables()
    : O_Tables_Data_Module(
          "PU_Tables", {{"Run_Comp", "PU"}}, "Run_Comp",
          {
       {"PU_LOC_TBL", "B1"},
       {"PU_INT_REQ_TBL", "BA"},
       {"PU_PR_REQ_TBL", "BC"},
       {"PU_QUO_TBL", "BG"},
       {"PU_VE_AGR_TBL", "BI"},
       {"PU_PO_TBL", "BK"},
       {"PU_LOC_STORES_TBL", "B2"},
       {"PU_INT_REQ_IT_TBL", "BB"},
       {"PU_PR_REQ_IT_TBL", "BE"},
       {"PU_PR_REQ_VE_TBL", "BF"},
       {"PU_QUO_IT_TBL", "BH"},
       {"PU_VE_AGR_IT_TBL", "BJ"},
       {"PU_PO_IT_TBL", "BL"},
       {"PU_INV_IT_TBL", "BN"},
       {"PU_CONFIG_TBL", "BZ"},
       {"PU_LC_TYPE_TBL", "BQ"},
       {"PU_LC_TBL", "BR"},
       {"PU_LC_INV", "BT"},
       {"PU_LC_EXP_TBL", "BV"},
       {"PU_EXP_TBL", "BU"},
       {"PU_EXP_TRANS_TBL", "BO"},
       {"PU_CALC_COST_TBL", "BQ"},
       {"PU_CALC_COST_DETAIL_TBL", "BR"},
       {"PU_VE_SHIPMENT_TBL", "BPU01"},
       {"PU_PO_EXP_TRANS_TBL", "BK1"},
       {"PU_ORDER_TAX_TBL", "BK2"},
          }) {}

// The company entry is of module "PU", not of a module of its own. Beside its F codes the
// catalogue gives local names to tables that others list too: "A3" and "A4" are in TSt_Tables,
// "BN" in TPU_Tables and "C4" in TAP_Tables. Those rows name no other company entry, unlike the
// borrowed expense tables in TAP_Tables.
TLC_TABLES::TLC_TABLES()
    : O_Tables_Data_Module(
          "LC_TABLES", {{"Run_Comp", "PU"}}, "Run_Comp",
          {
       {"PU_LC_TERMS", "F4"},
       {"PU_LC_ACTIONS_TBL", "F3"},
       {"PU_LC_COUNTRY_TBL", "FZ"},
       {"PU_LC_SHIPMENT_METHODS_TBL", "F7"},
       {"PU_LC_PAYMENT_TYPES_H_TBL", "F5"},
       {"PU_LC_DELIVERY_TYPES_EXPENSES_TBL", "F8"},
       {"PU_LC_PAYMENT_TYPES_D_TBL", "F6"},
       {"PU_LC_SHIPMENT_STATUS_TBL", "FF"},
       {"PU_LC_SHIPMENT_DOC_H_TBL", "FD", nullptr, 0, "PU_LC_SHIPMENT_DOC"},
       {"PU_LC_SHIPMENT_DOC_D_TBL", "FE"},
       {"PU_LC_SHIPMENT_TBL", "F9"},
       {"PU_LC_ITEMS_TBL", "A3"},
       {"PU_LC_VENDOR_ITEMS_TBL", "A4"},
       {"LC_TBL", "FB"},
       {"PU_LC_SHIPMENT_TRACK", "FP"},
       {"PU_LC_OPERATION_TYPE", "F2", nullptr, 0, "PU_LC_TYPES"},
       {"PU_LC_INVOICE_ITEMS_TBL", "BN"},
       {"PU_LC_INVOICE_EXPENSES_TBL", "FG"},
       {"PU_LC_VENDORS_TBL", "C4"},
       {"PU_LC_ITEM_EXPENSES_TBL", "FH"},
          }) {}

// The rows are not sorted by code ("G5" follows "GA"), and "G31" and "GB0" are tables of their own
// beside "G3" and "GB".
TTX_Tables::TTX_Tables()
    : O_Tables_Data_Module(
          "TX_Tables", {{"RUN_COMP", "TX"}}, "RUN_COMP",
          {
       {"TX_TAX_UNITS_TBL", "G1"},
       {"TX_TAX_OFFICES_TBL", "G2"},
       {"TX_TAXES_TBL", "G3"},
       {"TX_DOCUMENTS_TYPES_TBL", "G4"},
       {"TX_ITEMS_TAXES_TBL", "G6"},
       {"TX_CUSTOMERS_TAXES_TBL", "G7"},
       {"TX_VENDORS_TAXES_TBL", "G8"},
       {"TX_ITEMS_GROUPS_TAXES_TBL", "G9"},
       {"TX_SALES_INVOICES_TAXES_TBL", "GA"},
       {"TX_DOCUMENTS_TYPES_TAXES_TBL", "G5"},
       {"TX_CUS_RECEIPTS_TBL", "GB"},
       {"TX_PURCHASES_INVOICES_TAXES_TBL", "GC"},
       {"TX_VEN_RECEIPTS_TBL", "GD"},
       {"TX_CUS_MULTI_RECEIPTS_TBL", "GB0"},
       {"TX_TAX_GROUP_TBL", "G31"},
          }) {}

const std::vector<O_Tables_Data_Module*>& Suite_Table_Catalogues() {
  // The initialiser runs on the first call only, and the language makes other threads wait for it.
  // DataModuleCreate must not lead back into this function, because re-entering a static's
  // initialisation is undefined behaviour.
  static const std::vector<O_Tables_Data_Module*> modules = [] {

    // The catalogues are statics because the list holds plain pointers to them; as ordinary locals
    // they would be gone when the lambda returns. They are complete before `modules` is, so at
    // program end the list is destroyed first. Callers must not delete them.
    static TDM_Tables tdm_tables;
    static TGL_Tables tgl_tables;
    static TAP_Tables tap_tables;
    static TAR_Tables tar_tables;
    static TFA_Tables tfa_tables;
    static TCB_Tables tcb_tables;
    static TPN_Tables tpn_tables;
    static TSA_Tables tsa_tables;
    static TSt_Tables tst_tables;
    static TPU_Tables tpu_tables;
    static TLC_TABLES tlc_tables;
    static TTX_Tables ttx_tables;
    // A new catalogue needs both a static above and its address here; without the second it would
    // be constructed but neither created nor listed.
    std::vector<O_Tables_Data_Module*> made = {&tdm_tables, &tgl_tables, &tap_tables, &tar_tables, &tfa_tables, &tcb_tables, &tpn_tables, &tsa_tables, &tst_tables, &tpu_tables, &tlc_tables, &ttx_tables};
    // Creation starts when all the catalogues are constructed and follows the order of the list.
    for (O_Tables_Data_Module* module : made) module->DataModuleCreate();
    return made;
  }();
  return modules;
}

}  // namespace vdo

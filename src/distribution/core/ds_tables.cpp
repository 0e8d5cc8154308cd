// The distribution schema's table definitions and the report-table
// catalogue, as declared.
#include "distribution/core/ds_tables.h"

#include <vector>

#include "distribution/core/suite_tables.h"

namespace vdo {
namespace {

// The display name a definition carries.
enum Logical_Name { kNo_Name, kDocuments, kTax_Units };

// One row of the constant list below. It holds only literal pointers and an enum value, so the
// whole list can be constexpr; the display texts are filled in later, when ds_table_defs turns a
// row into a Module_Table_Def.
struct DS_Table_Def {
  // The logical name, the one code and SQL use. Unlike the id, it differs on every row, so it is
  // the field to search by.
  const char* name;
  // The table's own part of the physical name, so changing it points the program at another stored
  // table. It is no key: AZ7 stands on both DS_MERSH_GRP_TBL and DS_QUAL_UNIT_TBL, and a search by
  // id could hit either.
  const char* id;
  // Chooses the pair of display texts in ds_table_defs; it has no part in the physical name, and
  // kNo_Name leaves the texts unset there.
  Logical_Name logical;
};

// The definitions in declaration order. Which 48 definitions besides
// DS_DISTR_TYPE_TBL carry the tax-units display name is a display matter
// only: the first ones in declaration order do.
constexpr DS_Table_Def kDS_Tables[] = {
      {"DS_BP_BONUS_TBL", "AZ8", kTax_Units},
      {"DS_DISTR_TYPE_TBL", "AZ3", kDocuments},
      {"DS_MONTH_CALC_DISTR_TBL", "AZA1", kTax_Units},
      {"DS_DISTR_TYPE_DETAIL_TBL", "AZ31", kTax_Units},
      {"DS_BONUS_UNIT_TBL", "AZ2", kTax_Units},
      {"DS_PACKAGE_UNIT_TBL", "AZ5", kTax_Units},
      {"DS_PACKAGE_UNIT_ITEMS_TBL", "AZ51", kTax_Units},
      {"DS_MERSH_GRP_TBL", "AZ7", kTax_Units},
      {"DS_MERSH_GRP_DETAIL_TBL", "AZ71", kTax_Units},
      {"DS_DISTR_TYPE_BONUS_TBL", "AZ32", kTax_Units},
      {"DS_QUAL_UNIT_TBL", "AZ7", kTax_Units},
      {"DS_QUAL_GRP_TBL", "AZ71", kTax_Units},
      {"DS_QUAL_GRP_UNITS_TBL", "AZ72", kTax_Units},
      {"DS_RETAIL_BONUS_TBL", "AZ9", kTax_Units},
      {"DS_BONUS_GRP_TBL", "AZ21", kTax_Units},
      {"DS_BONUS_GRP_UNITS_TBL", "AZ22", kTax_Units},
      {"DS_MONTH_CALC_TBL", "AZA", kTax_Units},
      {"DS_MONTH_DISTR_BONUS_TBL", "AZA2", kTax_Units},
      {"DS_BONUS_TYPE_TBL", "AZ0", kTax_Units},
      {"DS_BONUS_TYPE_DETAIL_TBL", "AZ01", kTax_Units},
      {"DS_DISTR_TBL", "AZ1", kTax_Units},
      {"DS_GRP_TBL", "AZ10", kTax_Units},
      {"DS_SHIFT_TBL", "AZ4", kTax_Units},
      {"DS_SHIFT_USERS_TBL", "AZ41", kTax_Units},
      {"DS_DEF_INV_ITEMS_TBL", "AZ00", kTax_Units},
      {"DS_RETAIL_BONUS_ISSUE_TBL", "AZB", kTax_Units},
      {"DS_RETAIL_BONUS_ISSUE_DETAIL_TBL", "AZB1", kTax_Units},
      {"DS_MONTH_CALC_DOC_TBL", "AZB1", kTax_Units},
      {"DS_DAILY_SUMMARY_TBL", "AZA5", kTax_Units},
      {"DS_PERIOD_SUMMARY_TBL", "AZA6", kTax_Units},
      {"DS_DISTR_PERIOD_TBL", "DSA0", kTax_Units},
      {"DS_ORDER_BATCH_TBL", "DSA1", kTax_Units},
      {"DS_DISTR_ICODE_TBL_NOT_USED", "AZ11", kTax_Units},
      {"DS_ITEM_CATEGORY_TBL", "DS00", kTax_Units},
      {"DS_OFFER_UNIT_TBL_NOT_USED", "DS01", kTax_Units},
      {"DS_OFFER_UNIT_ITEM_TBL_NOT_USED", "DS011", kTax_Units},
      {"DS_OFFER_PACKAGE_TBL_NOT_USED", "DS02", kTax_Units},
      {"DS_OFFER_PACKAGE_DETAIL_TBL_NOT_USED", "DS021", kTax_Units},
      {"DS_SALES_OFFER_TBL_NOT_USED", "DS03", kTax_Units},
      {"DS_INVOICE_PRIZE_TBL_NOT_USED", "DS0A", kTax_Units},
      {"DS_INVOICE_PRIZE_ITEM_TBL_NOT_USED", "DS0A1", kTax_Units},
      {"DS_PRIZE_UNIT_TBL_NOT_USED", "DS05", kTax_Units},
      {"DS_PRIZE_UNIT_DETAIL_TBL_NOT_USED", "DS051", kTax_Units},
      {"DS_PRIZE_PACKAGE_TBL_NOT_USED", "DS06", kTax_Units},
      {"DS_PRIZE_PACKAGE_DETAIL_TBL_NOT_USED", "DS061", kTax_Units},
      {"DS_SHIPMENT_PLACE_TBL", "DSSP", kTax_Units},
      {"DS_SHIPMENT_COMP_TBL", "DSSC", kTax_Units},
      {"DS_SHIPMENT_TBL", "DSSH", kTax_Units},
      {"DS_SHIPMENT_PRICES_TBL", "DSPR", kTax_Units},
      {"DS_SHIPMENT_DETAILS_TBL", "DSSH1", kNo_Name},
      {"DS_INVOICE_OFFER_BP_TBL_NOT_USED", "DS0A2", kNo_Name},
      {"DS_CHANGE_INV_TBL", "DS87", kNo_Name},
      {"DS_CHANGE_INV_NEW_ITEMS_TBL", "DS8702", kNo_Name},
      {"DS_CHANGE_INV_ITEMS_TBL", "DS8701", kNo_Name},
      {"DS_ITEM_OFFER_TBL", "DSA31", kNo_Name},
      {"DS_OFFER_BP_TBL", "DS07", kNo_Name},
      {"DS_OFFER_BP_PRIZE_TBL", "DS071", kNo_Name},
      {"DS_CHANGE_INV_RET_ITEMS_TBL", "DS8702", kNo_Name},
      {"DS_CHANGE_INV_ST_NEW_ITEMS_TBL", "DS8703", kNo_Name},
      {"DS_CHANGE_INV_ST_RET_ITEMS_TBL", "DS8703", kNo_Name},
      {"DS_SHIPMENT_RET_INV_TBL", "DSSH2", kNo_Name},
      {"DS_SHIPMENT_DEDUCT_TBL", "DSSH3", kNo_Name},
      {"DS_SHIPMENT_RECEIVER_TBL", "DSSHR", kNo_Name},
      {"DS_SHIPMENT_PAYMENT_TBL", "DSSHPAY", kNo_Name},
      {"DS_DISTR_BONUS_DEDUCT_TBL", "DSD", kNo_Name},
      {"DS_BP_DISCOUNT_TBL", "DSDISC", kNo_Name},
      {"DS_SHIPMENT_TRANS_TBL", "DSSHTR", kNo_Name},
      {"DS_SHIPMENT_TRANS_DETAIL_TBL", "DSSHTR1", kNo_Name},
      {"DS_ISSUE_DEL_TBL", "DSDEL", kNo_Name},
      {"DS_MONTH_DISTR_NET_BONUS_TBL", "AZA11", kNo_Name},
      {"DS_PAY_FOR_DISTR_TBL", "DSDP", kNo_Name},
      {"DS_CATALOG_DISCOUNT_TBL", "DSCD", kNo_Name},
      {"DS_MONTH_CALC_ACTIVATION_DEDUCTION_TBL", "DSAD", kNo_Name},
      {"DS_CHANGE_SPONSOR_REQUEST_TBL", "DSCHREQ", kNo_Name},
      {"DS_STATE_TBL", "DSSTATE", kNo_Name},
      {"DS_SHIPMENT_ZONE_TBL", "DSZONE", kNo_Name},
      {"DS_SM_TBL", "DSSM", kNo_Name},
      {"DS_DISTR_EXTRA_TBL", "DSAZ10", kNo_Name},
      {"DS_SHIPMENT_TYPE_TBL", "DSSHTYPE", kNo_Name},
      {"DS_PAYMENT_ORDER_TBL", "DSPO", kNo_Name},
      {"DS_PAYMENT_ORDER_DETAIL_TBL", "DSPO1", kNo_Name},
      {"DS_INV_TAX_TBL_NOT_USED", "DSTAX87", kNo_Name},
      {"DS_INV_ITEM_TAX_TBL_NOT_USED", "DSTAXAR", kNo_Name},
      {"DS_PAYMENT_MONEY_TBL", "DSSHMNSET", kNo_Name},
      {"DS_COMPENSATE_TBL", "DSCM", kNo_Name},
      {"DS_COMPENSATE_DETAIL_TBL", "DSCM1", kNo_Name},
      {"DS_DISTR_TEMP_TBL", "AZ1T", kNo_Name},
      {"DS_MONEY_SET_TBL", "DSMS", kNo_Name},
      {"DS_MONEY_SET_TRANS_TBL", "DSMST", kNo_Name},
      {"DS_TRANS_HEADER_TBL", "DSTRH", kNo_Name},
      {"DS_TRANS_DETAIL_TBL", "DSTRD", kNo_Name},
      {"DS_STORE_ITEM_TBL", "DSSTIT", kNo_Name},
      {"DS_TAX_GROUP_TBL", "DSTG", kNo_Name},
      {"DS_TAX_GROUP_DETAIL_TBL", "DSTG1", kNo_Name},
      {"DS_TAX_GROUP_DISTR_TBL", "DSTGD", kNo_Name},
      {"DS_BONUS_TEMP_TBL", "DSDBTEMP", kNo_Name},
      {"DS_BRANCH_INV_TBL", "DSBR87", kNo_Name},
      {"DS_BRANCH_INV_ITEM_TBL", "DSBRAR", kNo_Name},
      {"DS_OFFER_FOR_ITEM_TBL", "DSOFIT", kNo_Name},
      {"DS_OFFER_FOR_ITEM_DETAIL_TBL", "DSOFIT1", kNo_Name},
      {"DS_BANK_TBL", "DSBK", kNo_Name},
      {"DS_ORDER_DISTR_TBL", "DSAP3", kNo_Name},
      {"DS_PROGRAM_OFFER_TBL", "DS08", kNo_Name},
      {"DS_PROGRAM_OFFER_ITEM_TBL", "DS081", kNo_Name},
      {"DS_PREV_DISTR_ITEM_TBL", "DSOS", kNo_Name},
      {"DS_O_TITLE_TBL", "DSOT", kNo_Name},
      {"DS_O_DISTR_BONUS_TBL", "DSOTB", kNo_Name},
      {"DS_O_DISTR_TITLE_TBL", "DSOTDT", kNo_Name},
      {"DS_SHIPMENT_POST_TBL", "DSSHPOST", kNo_Name},
      {"DS_ITEM_CLASSIFY_TBL", "DSITCLS", kNo_Name},
      {"DS_OFFER_BP_ITEM_CLASSIFY_TBL", "DS072", kNo_Name},
      {"DS_DISTR_OFFER_TBL", "DSDSOFF", kNo_Name},
      {"DS_DISTR_OFFER_ITEMS_TBL", "DSDSOFF1", kNo_Name},
      {"DS_BONUS_PROG_OFFER_TBL", "DS09", kNo_Name},
      {"DS_BONUS_PROG_OFFER_ITEM_TBL", "DS091", kNo_Name},
      {"DS_OFFER_SLICE_HEADER_TBL", "DS06", kNo_Name},
      {"DS_OFFER_SLICE_TBL", "DS061", kNo_Name},
      {"DS_CARTON_TBL", "DSCRTN", kNo_Name},
      {"DS_SHIPMENT_CARTON_TBL", "DSSHCRTN", kNo_Name},
      {"DS_CHIQUE_TITLE_TBL", "DSCHQT", kNo_Name},
      {"DS_DISTR_CHIQUE_TITLE_TBL", "DSCHQTD", kNo_Name},
      {"DS_DISTR_CHIQUE_TITLE_SUGGEST_TBL", "DSCHQTS", kNo_Name},
      {"DS_INV_HEADER_TAX_TBL", "DSTX87", kNo_Name},
      {"DS_INV_DETAIL_ITEM_TAX_TBL", "DSTXAR", kNo_Name},
      {"DS_MONTH_DISTR_NET_BONUS_TEMP_TBL", "AZA11T", kNo_Name},
      {"DS_MONTH_RUN_CLAIM_TBL", "DSMRC", kNo_Name},
};

// Expands the constant list into the form the base class takes, one entry per row and in the same
// order. The TDS_TABLES constructor calls it while building its base, so it may use nothing of
// that object; it reads only the constant list.
std::vector<Module_Table_Def> ds_table_defs() {
  std::vector<Module_Table_Def> defs;
  for (const DS_Table_Def& def : kDS_Tables) {
    // Only the name and the id are given here. A kNo_Name row goes on with whatever
    // Module_Table_Def sets for its other fields.
    Module_Table_Def table{def.name, def.id};
    // DS_DISTR_TYPE_TBL is the one row that takes this branch. The other texts are shared by many
    // rows: DS_BP_BONUS_TBL and DS_DISTR_TBL both get "Tax Units Table", so a display name cannot
    // tell two tables apart.
    if (def.logical == kDocuments) {
      // The Arabic literal is handed on as it stands in the source, without the conversion to code
      // page 1256 that Make_Fees_Invoice_Free applies to its remark.
      table.arabic = "ملف أنواع المستندات";
      table.latin = "Documents Types Table";
    } else if (def.logical == kTax_Units) {
      table.arabic = "ملف مصلحة الضرائب";
      table.latin = "Tax Units Table";
    }
    // No check for repeated ids is made here, because shared ids are intended:
    // DS_CHANGE_INV_NEW_ITEMS_TBL and DS_CHANGE_INV_RET_ITEMS_TBL both pass through with DS8702.
    defs.push_back(table);
  }
  return defs;
}

}  // namespace

// Overwrites whatever the caller had in Text. The answer is a constant that looks at no session,
// whereas the tables of RUN_COMP follow the session's company.
void COMP_0Get_Comp_Event(std::string& Text) { Text = "000"; }

// The base class does all the work. "RUN_COMP" is written both in the component list and as the
// component the tables belong to, and the RUN_COMP() accessor looks it up by the same text and
// dereferences the result, so the spellings must change together.
TDS_TABLES::TDS_TABLES() : O_Tables_Data_Module("DS_TABLES", {{"RUN_COMP", "SA"}}, "RUN_COMP", ds_table_defs()) {}

// Each entry repeats the id of its live table: DS_DISTR_REP_TBL has AZ1 just as DS_DISTR_TBL does.
// What keeps the copy apart from the original is kSeparate_DB, so a new report table needs that
// flag as well as the matching id.
TDS_Tables_Rep::TDS_Tables_Rep()
    : O_Tables_Data_Module("DS_Tables_Rep", {{"RUN_COMP", "SA"}}, "RUN_COMP",
                           {
                               {"DS_DISTR_REP_TBL", "AZ1", nullptr, kSeparate_DB},
                               {"DS_MONTH_CALC_DISTR_REP_TBL", "AZA1", nullptr, kSeparate_DB},
                               {"DS_MONTH_DISTR_NET_BONUS_REP_TBL", "AZA11", nullptr, kSeparate_DB},
                               {"DS_DISTR_EXTRA_REP_TBL", "DSAZ10", nullptr, kSeparate_DB},
                               {"DS_DISTR_BONUS_DEDUCT_REP_TBL", "DSD", nullptr, kSeparate_DB},
                               {"DS_PAY_FOR_DISTR_REP_TBL", "DSDP", nullptr, kSeparate_DB},
                           }) {}

// The instance is a function-local static, built at the first call rather than at program start,
// so code that runs during static initialisation can also ask for it.
TDS_TABLES& DS_Tables() {
  static TDS_TABLES module;
  // This runs on every access, not only the first, so DataModuleCreate must stay harmless when
  // repeated.
  module.DataModuleCreate();
  return module;
}

// Follows the pattern of DS_Tables with a static of its own. Asking for the report tables does not
// make the live schema, nor the other way round; a caller that needs both catalogues should go
// through Create_Distr_Table_Catalogues.
TDS_Tables_Rep& DS_Tables_Rep() {
  static TDS_Tables_Rep module;
  module.DataModuleCreate();
  return module;
}

// The returned references are dropped on purpose: the calls are made for their effect of building
// each module and entering its tables.
void Create_Distr_Table_Catalogues() {
  // The suite's catalogues come first. The schema in this folder holds neither AR_INV_TBL nor
  // SA_INVOICES_ITEMS_TBL, which the fee queries join, so DS_Tables alone does not cover the names
  // they use.
  Suite_Table_Catalogues();
  DS_Tables();
  DS_Tables_Rep();
}

}  // namespace vdo

// The columns and indexes of the distribution tables.
#include "distribution/core/ds_schema.h"

#include <string>
#include <vector>

#include "data/schema.h"
#include "distribution/core/ds_tables.h"
#include "distribution/core/fee_queries.h"
#include "distribution/core/gl_schema.h"
#include "distribution/core/inv_item_qtys.h"
#include "distribution/core/item_queries_schema.h"
#include "distribution/core/program_dates.h"
#include "distribution/core/sales_totals.h"
#include "distribution/core/ship_schema.h"
#include "distribution/core/stock_schema.h"

namespace vdo {
namespace {

constexpr int kId = kDistr_Id_Width;
constexpr int kPeriod = kPeriod_No_Width;
constexpr int kName = 100;    // names in either language
constexpr int kNote = 255;    // remarks, descriptions, notes
constexpr int kType = 10;     // short type codes and flags held as texts

Schema_Column Id_Col(const std::string& name) { return Text_Col(name, kId); }
Schema_Column Period_Col(const std::string& name) { return Text_Col(name, kPeriod); }
Schema_Column Name_Col(const std::string& name) { return Text_Col(name, kName); }

// Names and hold flag of a master record of the bonus plan.
std::vector<Schema_Column> plan_master(const std::string& id, std::vector<Schema_Column> more) {
  std::vector<Schema_Column> columns = {Id_Col(id), Name_Col("ANAME"), Name_Col("LNAME"), Logic_Col("HELD")};
  columns.insert(columns.end(), more.begin(), more.end());
  return columns;
}

void network_tables() {
  // The distributor: place in the sponsor tree, names, dates, hold flag
  // and the month history the bonus run keeps.
  Add_Table_Schema_Columns(
      "DS_DISTR_TBL",
      {Id_Col("DISTR_ID"), Id_Col("SPONSOR_ID"), Text_Col("SERVICE_CENTER", kId), Num_Col("DISTR_LEVEL"),
       Num_Col("DISTR_ORDER"), Text_Col("ICODE", kICode_Width), Name_Col("ANAME"), Name_Col("LNAME"),
       Date_Col("JOIN_DATE"), Date_Col("LAST_INV_DATE"), Logic_Col("HELD"), Text_Col("DISTR_STATUS", 1),
       Text_Col("YEAR_STATUS", 12), Text_Col("YEAR_DISTR_TYPE", kNote), Id_Col("CURRENT_DISTR_TYPE_ID"),
       Num_Col("MAX_TYPE_LEVEL"), Num_Col("SEPARATED_LEVEL"), Num_Col("MAX_BONUS_RATIO")},
      {});
  Add_Table_Schema_Index("DS_DISTR_TBL", {"DISTR_ID"}, true);
  Add_Table_Schema_Index("DS_DISTR_TBL", {"SPONSOR_ID"}, false);
  Add_Table_Schema_Index("DS_DISTR_TBL", {"ICODE"}, false);
  Add_Table_Schema_Index("DS_DISTR_TBL", {"DISTR_LEVEL"}, false);

  // The code correction's work table: the changed distributors' new tree
  // columns, applied to DS_DISTR_TBL in one update.
  Add_Table_Schema_Columns("DS_DISTR_TEMP_TBL",
                           {Id_Col("DISTR_ID"), Text_Col("ICODE", kICode_Width), Num_Col("DISTR_LEVEL"),
                            Num_Col("DISTR_ORDER")},
                           {"DISTR_ID"});

  // A distributor's tax and bank data, one row per distributor.
  Add_Table_Schema_Columns("DS_DISTR_EXTRA_TBL",
                           {Id_Col("DISTR_ID"), Date_Col("TAX_IDENT_ISSUE_DATE"), Date_Col("TAX_IDENT_END_DATE"),
                            Text_Col("TAX_IDENT", kName), Text_Col("UNIQUE_IDENT", kName), Text_Col("TAX_STATUS", 20),
                            Text_Col("DISTR_EXTRA_STATUS", 20), Id_Col("DS_BANK"), Text_Col("BANK_AC", kName),
                            Name_Col("BANK_AC_ANAME"), Name_Col("BANK_AC_LNAME")},
                           {"DISTR_ID"});

  // Points of a distributor in a period, rebuilt from the invoices.
  Add_Table_Schema_Columns("DS_DISTR_PERIOD_TBL",
                           {Id_Col("DISTR_ID"), Period_Col("PERIOD_NO"), Num_Col("BP"), Num_Col("BV")}, {});
  Add_Table_Schema_Index("DS_DISTR_PERIOD_TBL", {"DISTR_ID", "PERIOD_NO"}, true);

  Add_Table_Schema_Columns("DS_SHIFT_TBL",
                           {Id_Col("SHIFT_ID"), Name_Col("ANAME"), Name_Col("LNAME"), Text_Col("SHIFT_STATUS", 1),
                            Date_Col("LAST_OPEN_DATE"), Date_Col("INIT_DATE"), Logic_Col("HELD")},
                           {"SHIFT_ID"});
  // The users who work in a shift.
  Add_Table_Schema_Columns("DS_SHIFT_USERS_TBL",
                           {Id_Col("SHIFT_ID"), Text_Col("USER_NO", kId), Text_Col("COUNTER", kType)}, {});
  Add_Table_Schema_Index("DS_SHIFT_USERS_TBL", {"SHIFT_ID"}, false);
}

void plan_tables() {
  // The PD ladder and the retail-gift ladder, in LEVEL_ID order.
  Add_Table_Schema_Columns(
      "DS_BP_BONUS_TBL",
      {Num_Col("LEVEL_ID"), Num_Col("FROM_BP"), Num_Col("TO_BP"), Num_Col("BONUS_RATIO"), Id_Col("BONUS_GRP_ID"),
       Id_Col("QUAL_GRP_ID"), Num_Col("EXP_PERCENT"), Num_Col("FIXED_EXP"), Num_Col("MIN_PERSONAL_BP"),
       Num_Col("MIN_NEW_DISTR"), Num_Col("MIN_NEW_DISTR_BP"), Text_Col("AREMARKS", kNote),
       Text_Col("LREMARKS", kNote), Num_Col("TAX_PERCENT")},
      {"LEVEL_ID"});
  Add_Table_Schema_Columns(
      "DS_RETAIL_BONUS_TBL",
      {Num_Col("LEVEL_ID"), Num_Col("FROM_BP"), Num_Col("TO_BP"), Num_Col("BONUS_AMOUNT"), Id_Col("PACKAGE_UNIT_ID"),
       Id_Col("BONUS_GRP_ID"), Id_Col("QUAL_GRP_ID"), Text_Col("AREMARKS", kNote), Text_Col("LREMARKS", kNote)},
      {"LEVEL_ID"});

  // Distributor types and their month-history conditions.
  Add_Table_Schema_Columns(
      "DS_DISTR_TYPE_TBL",
      plan_master("DISTR_TYPE_ID",
                  {Text_Col("ANOTES", kNote), Text_Col("LNOTES", kNote), Logic_Col("IS_DIRECTOR"),
                   Num_Col("DISTR_LEVEL"), Id_Col("QUAL_GRP_ID"), Id_Col("BONUS_GRP_ID"), Num_Col("DIR_RATIO"),
                   Num_Col("GOLD_RATIO"), Num_Col("SAPHIRE_RATIO"), Num_Col("DIAMOND_RATIO"),
                   Num_Col("FIXED_BONUS_AMOUNT")}),
      {"DISTR_TYPE_ID"});
  Add_Table_Schema_Columns("DS_DISTR_TYPE_DETAIL_TBL",
                           {Id_Col("DISTR_TYPE_ID"), Text_Col("COUNTER", kType), Num_Col("FOR_MONTHES"),
                            Num_Col("FROM_MONTHES"), Num_Col("LEVEL_COUNT")},
                           {"DISTR_TYPE_ID"});

  // Qualification units and groups. The units share their table with the
  // merchandise groups, the groups theirs with the merchandise-group
  // details: keys there are plain.
  Add_Table_Schema_Columns("DS_QUAL_UNIT_TBL",
                           plan_master("QUAL_UNIT_ID", {Text_Col("QUAL_CAT", kType), Num_Col("AMOUNT"),
                                                        Num_Col("MIN_BP"), Num_Col("MAX_BP"), Num_Col("GRP_COUNT")}),
                           {"QUAL_UNIT_ID"});
  Add_Table_Schema_Columns("DS_MERSH_GRP_TBL", {Id_Col("MERSH_GRP_ID"), Name_Col("ANAME"), Name_Col("LNAME")},
                           {"MERSH_GRP_ID"});
  Add_Table_Schema_Columns("DS_QUAL_GRP_TBL", plan_master("QUAL_GRP_ID", {Text_Col("QUAL_CAT", kType)}),
                           {"QUAL_GRP_ID"});
  Add_Table_Schema_Columns("DS_QUAL_GRP_UNITS_TBL",
                           {Id_Col("QUAL_GRP_ID"), Text_Col("COUNTER", kType), Id_Col("QUAL_UNIT_ID")},
                           {"QUAL_GRP_ID"});

  // Bonus units and groups.
  Add_Table_Schema_Columns(
      "DS_BONUS_UNIT_TBL",
      plan_master("BONUS_UNIT_ID", {Text_Col("BONUS_CAT", kType), Num_Col("AMOUNT"), Num_Col("FOR_LEVEL"),
                                    Id_Col("MERSH_UNIT_ID"), Text_Col("BONUS_FROM", kType),
                                    Text_Col("BONUS_SCOPE", kType), Text_Col("DISTRIBUTE_TYPE", kType),
                                    Num_Col("BONUS_TIMES")}),
      {"BONUS_UNIT_ID"});
  Add_Table_Schema_Columns("DS_BONUS_GRP_TBL", plan_master("BONUS_GRP_ID", {Text_Col("BNS_CAT", kType)}),
                           {"BONUS_GRP_ID"});
  Add_Table_Schema_Columns("DS_BONUS_GRP_UNITS_TBL",
                           {Id_Col("BONUS_GRP_ID"), Text_Col("COUNTER", kType), Id_Col("BONUS_UNIT_ID")},
                           {"BONUS_GRP_ID"});

  // Cheque titles, and the titles awarded and suggested per distributor
  // (FROM_DATE, TO_DATE and the months as "YYYY-MM").
  Add_Table_Schema_Columns(
      "DS_CHIQUE_TITLE_TBL",
      plan_master("DS_CHIQUE_TITLE",
                  {Num_Col("GRP_COUNT"), Num_Col("GRP_BP"), Num_Col("GRP_BP_ALONE"), Num_Col("YEAR_TIMES"),
                   Num_Col("CHIQUE_AMOUNT"), Num_Col("GRP_TITLE_YEAR_TIMES"), Num_Col("GRP_TITLE_COUNT"),
                   Id_Col("GRP_DS_CHIQUE_TITLE"), Text_Col("ID_LEVEL", kType)}),
      {"DS_CHIQUE_TITLE"});
  for (const char* table : {"DS_DISTR_CHIQUE_TITLE_TBL", "DS_DISTR_CHIQUE_TITLE_SUGGEST_TBL"}) {
    Add_Table_Schema_Columns(
        table,
        {Id_Col("DISTR_ID"), Id_Col("SPONSOR_ID"), Id_Col("DS_CHIQUE_TITLE"), Num_Col("YEAR_TIMES"),
         Num_Col("CHIQUE_AMOUNT"), Num_Col("GRP_COUNT"), Text_Col("FROM_DATE", kType), Text_Col("TO_DATE", kType),
         Text_Col("MONTH_1", kType), Text_Col("MONTH_2", kType), Text_Col("MONTH_3", kType),
         Text_Col("MONTH_4", kType), Text_Col("MONTH_5", kType), Text_Col("MONTH_6", kType), Logic_Col("IS_OLD")},
        {});
    Add_Table_Schema_Index(table, {"DISTR_ID", "DS_CHIQUE_TITLE"}, false);
    // A run replaces the rows of its range.
    Add_Table_Schema_Index(table, {"FROM_DATE"}, false);
  }

  // Catalogue-discount steps.
  Add_Table_Schema_Columns("DS_CATALOG_DISCOUNT_TBL",
                           {Text_Col("COUNTER", kType), Num_Col("BONUS_RATIO"), Num_Col("FROM_AMOUNT"),
                            Num_Col("TO_AMOUNT"), Num_Col("CATALOG_PRICE"), Num_Col("CATALOG_COUNT"),
                            Num_Col("TOTAL_DISCOUNT")},
                           {});
}

void parameter_tables() {
  // Rows of the parameter grids, told apart by PARAM_ID: default invoice
  // items (ID item, QTY, SENT item type) and dated shower ratios (ID start
  // date, QTY ratio, LREMARKS minimum BP).
  Add_Table_Schema_Columns("DS_DEF_INV_ITEMS_TBL",
                           {Text_Col("PARAM_ID", 50), Text_Col("ID", kName), Text_Col("COUNTER", kType),
                            Num_Col("QTY"), Text_Col("LREMARKS", kNote)},
                           {"PARAM_ID"});
}

void bonus_run_tables() {
  // The month-calculation document.
  Add_Table_Schema_Columns("DS_MONTH_CALC_TBL",
                           {Id_Col("VOU_ID"), Date_Col("VOU_DATE"), Period_Col("PERIOD_NO"),
                            Text_Col("ADESCR", kNote), Text_Col("LDESCR", kNote)},
                           {"VOU_ID"});

  // One month row per distributor and period.
  std::vector<Schema_Column> month = {
      Id_Col("DISTR_ID"),         Period_Col("PERIOD_NO"),       Id_Col("CURRENT_DISTR_TYPE_ID"),
      Text_Col("DISTR_STATUS", 1), Id_Col("DISTR_TYPE_ID"),      Num_Col("SEPARATED_LEVEL"),
      Num_Col("PERSONAL_BP"),     Num_Col("PERSONAL_BV"),        Num_Col("GRP_BP"),
      Num_Col("GRP_BV"),          Num_Col("TOTAL_BP"),           Num_Col("TOTAL_BV"),
      Num_Col("GRP_COUNT"),       Logic_Col("BONUS_STATUS"),     Logic_Col("PD_IS_SEPARATED"),
      Num_Col("PD_LEVEL_NO"),     Num_Col("PD_BONUS_RATIO"),     Num_Col("PD_BONUS"),
      Num_Col("PD_BONUS_ACTUAL"), Num_Col("CATALOGS_DISCOUNT"),  Num_Col("ACTIVATION_DEDUCTION"),
      Num_Col("DEDUCTIONS"),      Num_Col("EXP_PERCENT_AMOUNT"), Num_Col("EXP_FIXED_AMOUNT"),
      Num_Col("TAX_AMOUNT"),      Num_Col("TAX_RET_AMOUNT"),     Num_Col("YEAR_BONUS"),
      Num_Col("TITLE_RATIO"),     Num_Col("DIR_BONUS"),          Num_Col("GOLD_BONUS"),
      Num_Col("SAPHIRE_BONUS"),   Num_Col("DIAMOND_BONUS"),      Num_Col("FIXED_DIR_BONUS"),
      Num_Col("DIR_REST_BONUS"),  Num_Col("SONS_PD_BONUS"),      Num_Col("DIR_SONS_BONUS"),
      Num_Col("GOLD_SONS_BONUS"), Num_Col("SAPHIRE_SONS_BONUS"), Num_Col("DIAMOND_SONS_BONUS"),
      Num_Col("BV_LEVEL_01"),     Num_Col("BV_LEVEL_02"),        Num_Col("BV_LEVEL_03"),
      Num_Col("BV_LEVEL_04"),     Num_Col("MAX_TYPE_LEVEL"),     Num_Col("MAX_BONUS_RATIO"),
      // The master's maxima the month started from (a re-run starts there).
      Num_Col("MASTER_TYPE_LEVEL"), Num_Col("MASTER_BONUS_RATIO")};
  Add_Table_Schema_Columns("DS_MONTH_CALC_DISTR_TBL", month, {});
  Add_Table_Schema_Index("DS_MONTH_CALC_DISTR_TBL", {"DISTR_ID", "PERIOD_NO"}, true);

  // The claim of a running bonus run on its company's period
  // (network/month_claim.h): one row per period at most, naming the holder
  // and how to tell whether it still runs.
  Register_Table_Schema({"DS_MONTH_RUN_CLAIM_TBL",
                         {Text_Col("COMP_ID", kType), Period_Col("PERIOD_NO"), Text_Col("HOLDER", kNote),
                          Name_Col("STATION"), Text_Col("PROCESS_ID", 20), Text_Col("PROCESS_START", kName),
                          Text_Col("CLAIM_NO", 20)},
                         {"COMP_ID", "PERIOD_NO"},
                         true});

  Add_Table_Schema_Columns("DS_MONTH_DISTR_BONUS_TBL", {Id_Col("DISTR_ID"), Period_Col("PERIOD_NO")},
                           {"PERIOD_NO", "DISTR_ID"});

  Add_Table_Schema_Columns("DS_MONTH_CALC_ACTIVATION_DEDUCTION_TBL",
                           {Id_Col("DISTR_ID"), Period_Col("PERIOD_NO"), Date_Col("PERIOD_DATE"), Num_Col("PD_RATIO"),
                            Id_Col("FATHER_DISTR_ID"), Num_Col("ACTIVATION_DEDUCTION")},
                           {});
  Add_Table_Schema_Index("DS_MONTH_CALC_ACTIVATION_DEDUCTION_TBL", {"PERIOD_NO"}, false);

  // The payable net bonus per distributor, month and bonus type; LNAME
  // holds the payment code, ANAME the hold reason.
  Add_Table_Schema_Columns("DS_MONTH_DISTR_NET_BONUS_TBL",
                           {Id_Col("DISTR_ID"), Date_Col("PERIOD_DATE"), Date_Col("EXP_DATE"),
                            Text_Col("BONUS_TYPE", kType), Logic_Col("TRANS_STATUS"), Name_Col("ANAME"),
                            Name_Col("LNAME"), Num_Col("TRANS_AMOUNT"), Num_Col("BONUS_AMOUNT"),
                            Num_Col("TAX_RET_AMOUNT")},
                           {});
  Add_Table_Schema_Index("DS_MONTH_DISTR_NET_BONUS_TBL", {"PERIOD_DATE", "DISTR_ID", "BONUS_TYPE"}, false);
  // A payment voucher's row checks read one distributor's month.
  Add_Table_Schema_Index("DS_MONTH_DISTR_NET_BONUS_TBL", {"DISTR_ID", "PERIOD_DATE", "BONUS_TYPE"}, false);
  // Staged net-bonus changes, with the net-bonus table's columns.
  Add_Table_Schema_Columns("DS_MONTH_DISTR_NET_BONUS_TEMP_TBL",
                           {Id_Col("DISTR_ID"), Date_Col("PERIOD_DATE"), Date_Col("EXP_DATE"),
                            Text_Col("BONUS_TYPE", kType), Logic_Col("TRANS_STATUS"), Name_Col("ANAME"),
                            Name_Col("LNAME"), Num_Col("TRANS_AMOUNT"), Num_Col("BONUS_AMOUNT"),
                            Num_Col("TAX_RET_AMOUNT")},
                           {});

  // Payments of net bonuses, one row per distributor and month of a voucher.
  Add_Table_Schema_Columns(
      "DS_PAY_FOR_DISTR_TBL",
      {Id_Col("DS_PAY_FOR_DISTR"), Id_Col("DISTR_ID"), Date_Col("PERIOD_DATE"), Text_Col("BONUS_TYPE", kType),
       Num_Col("PAID_AMOUNT"), Id_Col("SL_LOC_ID"), Date_Col("DOC_DATE"), Name_Col("ANAME"), Name_Col("LNAME"),
       Text_Col("ID_CARD", 50), Text_Col("COUNTER", kType), Num_Col("MONTH_BONUS"), Num_Col("PREV_PAID"),
       Num_Col("TAX_RET_AMOUNT"), Text_Col("PAY_TYPE", kType), Text_Col("DETAILED", 1), Id_Col("DS_SHIPMENT"),
       Text_Col("REC_OWNER", 1)},
      {});
  Add_Table_Schema_Index("DS_PAY_FOR_DISTR_TBL", {"DISTR_ID", "PERIOD_DATE", "BONUS_TYPE"}, false);
  // A voucher's rows, read back after its save and when it is loaded.
  Add_Table_Schema_Index("DS_PAY_FOR_DISTR_TBL", {"DS_PAY_FOR_DISTR"}, false);

  // Deductions from bonuses; BONUS_DATE is the bonus month ("2024-01").
  Add_Table_Schema_Columns(
      "DS_DISTR_BONUS_DEDUCT_TBL",
      {Id_Col("DS_DISTR_DEDUCTION"), Id_Col("DISTR_ID"), Num_Col("NET_VAL"), Date_Col("BONUS_DATE"),
       Date_Col("FROM_DATE"), Date_Col("TO_DATE"), Logic_Col("VOID"), Date_Col("DOC_DATE"), Id_Col("BRANCH_ID"),
       Id_Col("SHIFT_ID"), Id_Col("SL_LOC_ID"), Period_Col("PAID_PERIOD_NO"), Period_Col("PERIOD_NO"),
       Id_Col("DS_SHIPMENT"), Text_Col("COUNTER", kType), Name_Col("ANAME"), Name_Col("LNAME"),
       // "O" on the rows of a voucher another screen (a shipment) wrote.
       Text_Col("REC_OWNER", 1)},
      {});
  Add_Table_Schema_Index("DS_DISTR_BONUS_DEDUCT_TBL", {"DISTR_ID", "BONUS_DATE"}, false);
  // A voucher's rows, read when it is loaded, saved again or deleted.
  Add_Table_Schema_Index("DS_DISTR_BONUS_DEDUCT_TBL", {"DS_DISTR_DEDUCTION"}, false);

  // The distributors a sales order buys for: their payable bonuses are
  // deducted in the shipment of the order's invoice.
  Add_Table_Schema_Columns("DS_ORDER_DISTR_TBL", {Id_Col("DOC_ID"), Id_Col("DISTR_ID")}, {});
  Add_Table_Schema_Index("DS_ORDER_DISTR_TBL", {"DOC_ID"}, false);

  // Payment orders: one per distributor, month and bonus type (the
  // unique key refuses a second one), and the months each one orders.
  Add_Table_Schema_Columns(
      "DS_PAYMENT_ORDER_TBL",
      {Id_Col("DS_PAYMENT_ORDER"), Date_Col("DOC_DATE"), Id_Col("SL_LOC_ID"), Text_Col("BONUS_TYPE", kType),
       Id_Col("DISTR_ID"), Text_Col("ID_CARD", 50), Text_Col("ORDER_STATUS", kType), Date_Col("PERIOD_DATE")},
      {});
  Add_Table_Schema_Index("DS_PAYMENT_ORDER_TBL", {"DISTR_ID", "PERIOD_DATE", "BONUS_TYPE"}, true);
  Add_Table_Schema_Index("DS_PAYMENT_ORDER_TBL", {"DS_PAYMENT_ORDER"}, false);
  Add_Table_Schema_Columns(
      "DS_PAYMENT_ORDER_DETAIL_TBL",
      {Id_Col("DS_PAYMENT_ORDER"), Text_Col("COUNTER", kType), Num_Col("PAID_AMOUNT"), Name_Col("ANAME"),
       Name_Col("LNAME"), Num_Col("MONTH_BONUS"), Num_Col("PREV_PAID"), Date_Col("PERIOD_DATE"),
       Num_Col("TAX_RET_AMOUNT"), Id_Col("SL_LOC_ID"), Text_Col("ID_CARD", 50), Id_Col("DISTR_ID"),
       Date_Col("DOC_DATE"), Text_Col("BONUS_TYPE", kType)},
      {});
  Add_Table_Schema_Index("DS_PAYMENT_ORDER_DETAIL_TBL", {"DS_PAYMENT_ORDER"}, false);
}

// The sales statistics: one row per day and one per bonus period, each
// with five figures per document type (non-stock sales, total sales, BP, BV,
// invoice count) and six distributor counts; and the indexes their
// statements read the invoices, the joins and the month rows by.
void sales_summary_tables() {
  std::vector<Schema_Column> figures;
  for (const char* type : {"CA", "RC", "CR", "RD"}) {
    const std::string x = type;
    for (const std::string& name : {"NON_ST_" + x, x, x + "_BP", x + "_BV", x + "_COUNT"})
      figures.push_back(Num_Col(name));
  }
  for (const char* count : {"NEW_START_COUNT", "NEW_RECRUIT_COUNT", "NEW_ACTIVE_COUNT", "ACTIVE_COUNT",
                            "INACTIVE_COUNT", "TERMINATED_COUNT"})
    figures.push_back(Num_Col(count));
  std::vector<Schema_Column> day = {Date_Col("DAY_DATE")};
  day.insert(day.end(), figures.begin(), figures.end());
  Register_Table_Schema({"DS_DAILY_SUMMARY_TBL", day, {"DAY_DATE"}, true});
  std::vector<Schema_Column> period = {Period_Col("PERIOD_NO")};
  period.insert(period.end(), figures.begin(), figures.end());
  Register_Table_Schema({"DS_PERIOD_SUMMARY_TBL", period, {"PERIOD_NO"}, true});

  Add_Table_Schema_Columns("AR_INV_TBL", {Num_Col("INV_NET_AFTER_TAX"), Num_Col("NON_STOCK_TOTAL")}, {});
  Add_Table_Schema_Index("AR_INV_TBL", {"DOC_DATE"}, false);
  Add_Table_Schema_Index("DS_DISTR_TBL", {"JOIN_DATE"}, false);
  Add_Table_Schema_Index("DS_MONTH_CALC_DISTR_TBL", {"PERIOD_NO"}, false);
}

// Columns of other modules' tables that the distribution lookups read.
void neighbour_tables() {
  Add_Table_Schema_Columns("AR_INV_TBL",
                           {Id_Col("DISTR_ID"), Date_Col("DOC_DATE"), Period_Col("PERIOD_NO"),
                            Text_Col("FLAG_TYPE", kType), Num_Col("TOTAL_BP"), Num_Col("TOTAL_BV"),
                            Num_Col("VOU_SIGN"), Num_Col("DISC_RATIO"), Logic_Col("VOID"), Num_Col("CARD_AMNT"),
                            Num_Col("OTHER_PAYMENT")},
                           {});
  Add_Table_Schema_Index("AR_INV_TBL", {"DISTR_ID", "DOC_DATE"}, false);
  Add_Table_Schema_Index("AR_INV_TBL", {"PERIOD_NO", "DISTR_ID"}, false);

  Add_Table_Schema_Columns("SA_SALES_LOCATIONS_TBL",
                           {Id_Col("SL_LOC_ID"), Name_Col("ANAME"), Name_Col("LNAME"), Id_Col("BRANCH_ID"),
                            Id_Col("FROM_DISTR_ID")},
                           {"SL_LOC_ID"});
}

// The base data the base-data screens keep: banks, customer groups, sales
// areas and salesmen, branches, the service centres' pricing rules and
// default store with the stores linked to each centre.
void base_data_tables() {
  Add_Table_Schema_Columns("DS_BANK_TBL",
                           {Id_Col("DS_BANK"), Name_Col("ANAME"), Name_Col("LNAME"), Text_Col("AADDRESS", kNote),
                            Text_Col("LADDRESS", kNote), Text_Col("PHONE", 50), Text_Col("FAX", 50)},
                           {"DS_BANK"});
  Add_Table_Schema_Columns("DS_GRP_TBL",
                           {Id_Col("GROUP_ID"), Name_Col("ASHORT"), Name_Col("LSHORT"), Name_Col("ANAME"),
                            Name_Col("LNAME"), Id_Col("AREA_ID"), Id_Col("SM_ID"), Text_Col("DETAILED", 1),
                            Text_Col("ID_LEVEL", kType)},
                           {"GROUP_ID"});
  Add_Table_Schema_Columns("SALES_AREA_TBL",
                           {Id_Col("AREA_ID"), Name_Col("ASHORT"), Name_Col("LSHORT"), Name_Col("ANAME"),
                            Name_Col("LNAME"), Text_Col("DETAILED", 1)},
                           {"AREA_ID"});
  Add_Table_Schema_Columns("SALESMEN_TBL", {Id_Col("SM_ID"), Name_Col("ANAME"), Name_Col("LNAME")}, {"SM_ID"});
  Add_Table_Schema_Columns("BRANCH_TBL", {Id_Col("BRANCH_ID"), Name_Col("ANAME"), Name_Col("LNAME")}, {"BRANCH_ID"});
  Add_Table_Schema_Columns("SA_SALES_LOCATIONS_TBL",
                           {Id_Col("DF_CA_RL"), Id_Col("CUR_CA_RL"), Id_Col("DF_CR_RL"), Id_Col("CUR_CR_RL"),
                            Id_Col("DEF_ST_ID")},
                           {"SL_LOC_ID"});
  Add_Table_Schema_Columns("SA_SALES_LOCATIONS_LINKED_STORES_TBL",
                           {Id_Col("SL_LOC_ID"), Id_Col("STORE_ID"), Text_Col("IS_DEFAULT", 1),
                            Text_Col("COUNTER", kType)},
                           {"SL_LOC_ID"});
}

// Columns the distribution search screens show that no writer above
// declares yet: the distributor's identity number, telephone and balance,
// the stock voucher's reference number, the invoice's payment term and
// shipment receiver, the invoice lines' sold and issued quantities.
void search_screen_columns() {
  Add_Table_Schema_Columns("DS_DISTR_TBL",
                           {Text_Col("DISTR_IDENT", 50), Text_Col("TELEPHONE", 50), Num_Col("BALANCE")}, {});
  Add_Table_Schema_Columns("ST_TRANS_HEADERS_TBL", {Id_Col("REFERENCE_NO")}, {});
  Add_Table_Schema_Columns("AR_INV_TBL", {Id_Col("DOC_ID"), Id_Col("TERM_ID"), Num_Col("NET_VAL"),
                                          Num_Col("INV_NET_AFTER_TAX"), Id_Col("DS_SHIPMENT"), Id_Col("SM_ID")},
                           {});
  Add_Table_Schema_Columns("SA_INVOICES_ITEMS_TBL",
                           {Text_Col("DOC_TYPE", kType), Id_Col("DOC_ID"), Num_Col("QTY"), Num_Col("ST_QTY")}, {});
  Add_Table_Schema_Index("SA_INVOICES_ITEMS_TBL", {"DOC_TYPE", "DOC_ID"}, false);
}

// The old items still owed to distributors (table id "DSOS"): one row per
// distributor and item, QTY owed and DLV_QTY delivered; open while QTY is
// above DLV_QTY. Read per distributor and item.
void old_items_table() {
  Add_Table_Schema_Columns("DS_PREV_DISTR_ITEM_TBL",
                           {Id_Col("DISTR_ID"), Name_Col("ANAME"), Name_Col("LNAME"), Id_Col("ITEM_ID"),
                            Num_Col("QTY"), Num_Col("DLV_QTY")},
                           {});
  Add_Table_Schema_Index("DS_PREV_DISTR_ITEM_TBL", {"DISTR_ID", "ITEM_ID"}, false);
}

// The columns the distributor screen binds beside the tree's: contact and
// identity data, accounts, the membership fee and its invoice, the starter
// kit's voucher, the renewal and the shift of the registration.
void distributor_screen_columns() {
  Add_Table_Schema_Columns(
      "DS_DISTR_TBL",
      {Name_Col("FAMILY_ANAME"), Name_Col("FAMILY_LNAME"), Text_Col("FAX", 50), Text_Col("E_MAIL", kName),
       Text_Col("ADDRESS", kNote), Text_Col("NOTES", kNote), Date_Col("BIRTH_DATE"), Name_Col("IDENT_APLACE"),
       Name_Col("IDENT_LPLACE"), Text_Col("AP_AC_ID", 50), Id_Col("AREA_ID"), Text_Col("AR_AC_ID", 30),
       Id_Col("GROUP_ID"), Logic_Col("CAN_NOT_RETURN"), Num_Col("REG_FEES"), Num_Col("PAID_FEES"),
       Text_Col("FEES_TYPE", 1), Id_Col("KIT_ST_VOU_ID"), Id_Col("DS_SHIPMENT"), Date_Col("LAST_RENEWAL_DATE"),
       Id_Col("SHIFT_ID"), Id_Col("DIRECTOR_ID"), Num_Col("ID_LEVEL"), Logic_Col("DETAILED"), Text_Col("SM_ID", kName),
       Text_Col("CR_LMT_TYP", 1), Num_Col("CRE_LIMIT")},
      {});
  // The lowest free order under a sponsor is read over this index.
  Add_Table_Schema_Index("DS_DISTR_TBL", {"SPONSOR_ID", "SERVICE_CENTER", "DISTR_ORDER"}, false);
}

// A counter's request to move a distributor under another sponsor: STATUS
// "10" new, "20" carried out; the change-sponsor run reads the new ones
// that are not void.
void sponsor_request_table() {
  Add_Table_Schema_Columns("DS_CHANGE_SPONSOR_REQUEST_TBL",
                           {Id_Col("DS_CHANGE_SPONSOR_REQUEST"), Date_Col("DOC_DATE"), Id_Col("DISTR_ID"),
                            Id_Col("NEW_SPONSOR_ID"), Text_Col("SERVICE_CENTER", kId), Text_Col("ANAME", kNote),
                            Text_Col("LNAME", kNote), Logic_Col("VOID"), Text_Col("STATUS", 2)},
                           {"DS_CHANGE_SPONSOR_REQUEST"});
  Add_Table_Schema_Index("DS_CHANGE_SPONSOR_REQUEST_TBL", {"STATUS", "VOID"}, false);
}

// The tax groups' brackets and what the tax by group writes; the item
// categories with their stored item counts.
void tax_group_tables() {
  Add_Table_Schema_Columns("DS_TAX_GROUP_TBL", {Text_Col("DS_TAX_GROUP", kId), Name_Col("ANAME"), Name_Col("LNAME")},
                           {"DS_TAX_GROUP"});
  // A group's brackets as its screen keeps them: counter and remarks too.
  Add_Table_Schema_Columns("DS_TAX_GROUP_DETAIL_TBL",
                           {Text_Col("DS_TAX_GROUP", kId), Num_Col("TO_AMOUNT"), Num_Col("TAX_PERCENT"),
                            Text_Col("COUNTER", 4), Text_Col("ANAME", kNote), Text_Col("LNAME", kNote)},
                           {"DS_TAX_GROUP"});
  // One row per bracket used per distributor and period.
  Add_Table_Schema_Columns("DS_TAX_GROUP_DISTR_TBL",
                           {Id_Col("DISTR_ID"), Text_Col("DS_TAX_GROUP", kId), Period_Col("PERIOD_NO"),
                            Date_Col("PERIOD_DATE"), Num_Col("TAX_PERCENT"), Num_Col("TO_AMOUNT"),
                            Num_Col("TAX_AMOUNT"), Num_Col("PREV_TAX_AMOUNT"), Num_Col("MONTH_BONUS"),
                            Num_Col("TOTAL_BONUS"), Num_Col("PREV_BONUS")},
                           {});
  Add_Table_Schema_Index("DS_TAX_GROUP_DISTR_TBL", {"PERIOD_DATE"}, false);
  // The month's tax per distributor, copied into the month rows.
  Add_Table_Schema_Columns("DS_BONUS_TEMP_TBL",
                           {Id_Col("DISTR_ID"), Period_Col("PERIOD_NO"), Date_Col("PERIOD_DATE"),
                            Num_Col("TAX_AMOUNT"), Num_Col("PREV_TAX_AMOUNT"), Num_Col("PREV_BONUS")},
                           {});
  Add_Table_Schema_Index("DS_BONUS_TEMP_TBL", {"PERIOD_NO", "DISTR_ID"}, false);
  // PRIZE_TYPE: 0 none, 1 an item prize, 2 a category prize; an item of a
  // category with a prize keeps none of its own.
  Add_Table_Schema_Columns("DS_ITEM_CATEGORY_TBL",
                           {Id_Col("DS_ITEM_CATEGORY"), Name_Col("ANAME"), Name_Col("LNAME"), Num_Col("ITEMS_COUNT"),
                            Text_Col("PRIZE_TYPE", 1), Text_Col("ID_LEVEL", kType), Logic_Col("DETAILED")},
                           {"DS_ITEM_CATEGORY"});
}


// The cash desk: denominations, the cashiers' hand-over documents (header,
// one row per cashier, the counted denominations) and what the day's
// statement of the hand-over reads of the invoices and users.
void cash_desk_tables() {
  Add_Table_Schema_Columns("DS_MONEY_SET_TBL",
                           {Num_Col("DS_MONEY_SET"), Name_Col("ANAME"), Name_Col("LNAME"), Num_Col("SET_AMOUNT"),
                            Logic_Col("HELD")},
                           {});
  Add_Table_Schema_Columns("DS_TRANS_HEADER_TBL",
                           {Text_Col("TRANS_TYPE", kName), Id_Col("DS_TRANS_NO"), Date_Col("TRANS_DATE"),
                            Id_Col("SL_LOC_ID"), Name_Col("ANAME"), Name_Col("LNAME")},
                           {"TRANS_TYPE", "DS_TRANS_NO"});
  Add_Table_Schema_Columns("DS_TRANS_DETAIL_TBL",
                           {Text_Col("TRANS_TYPE", kName), Id_Col("DS_TRANS_NO"), Date_Col("TRANS_DATE"),
                            Id_Col("SL_LOC_ID"), Text_Col("COUNTER", kType), Id_Col("USER_NO"), Num_Col("AMOUNT"),
                            Num_Col("INV_AMOUNT"), Num_Col("PREV_INV_AMOUNT"), Num_Col("PREV_AMOUNT")},
                           {});
  Add_Table_Schema_Index("DS_TRANS_DETAIL_TBL", {"TRANS_TYPE", "DS_TRANS_NO"}, false);
  // The earlier hand-overs of a cashier's day.
  Add_Table_Schema_Index("DS_TRANS_DETAIL_TBL", {"USER_NO", "TRANS_DATE"}, false);
  Add_Table_Schema_Columns("DS_MONEY_SET_TRANS_TBL",
                           {Text_Col("TRANS_TYPE", kName), Id_Col("DS_TRANS_NO"), Date_Col("TRANS_DATE"),
                            Id_Col("SL_LOC_ID"), Text_Col("COUNTER", kType), Id_Col("USER_NO"),
                            Num_Col("DS_MONEY_SET"), Num_Col("SET_AMOUNT"), Num_Col("SET_COUNT")},
                           {});
  Add_Table_Schema_Index("DS_MONEY_SET_TRANS_TBL", {"TRANS_TYPE", "DS_TRANS_NO"}, false);
  Add_Table_Schema_Columns("AR_INV_TBL",
                           {Num_Col("NET_VAL"), Num_Col("INV_ADD_TAX"), Id_Col("USER_ID"), Id_Col("SL_LOC_ID")}, {});
  // The day's invoices of a service centre.
  Add_Table_Schema_Index("AR_INV_TBL", {"DOC_DATE", "SL_LOC_ID"}, false);
  Add_Table_Schema_Columns("S_USER_TBL", {Text_Col("OBJ_TYPE", 2), Name_Col("ANAME"), Name_Col("LNAME")}, {});
}

}  // namespace

void Register_Distr_Schema() {
  Create_Distr_Table_Catalogues();
  network_tables();
  plan_tables();
  parameter_tables();
  bonus_run_tables();
  neighbour_tables();
  tax_group_tables();
  Register_Stock_Schema();
  Register_GL_Schema();
  Register_Item_Queries_Schema();
  Register_Shipment_Schema();
  Register_Sales_Totals_Schema();
  Register_Inv_Item_Qtys_Schema();
  search_screen_columns();
  old_items_table();
  cash_desk_tables();
  distributor_screen_columns();
  sponsor_request_table();
  base_data_tables();
  Register_Program_Schema();
  Register_Fee_Queries_Schema();
  sales_summary_tables();
}

}  // namespace vdo

// The columns and indexes of the stock tables the distribution program uses.
#include "distribution/core/stock_schema.h"

#include <string>
#include <vector>

#include "data/schema.h"
#include "distribution/core/ds_widths.h"

namespace vdo {
namespace {

constexpr int kId = kDistr_Id_Width;
constexpr int kName = 100;  // names in either language
constexpr int kNote = 255;  // descriptions
constexpr int kType = 10;   // short type codes, choices and counters

Schema_Column Id_Col(const std::string& name) { return Text_Col(name, kId); }
Schema_Column Name_Col(const std::string& name) { return Text_Col(name, kName); }
Schema_Column Type_Col(const std::string& name) { return Text_Col(name, kType); }

void item_tables() {
  // Items: the item screen's and the compound-item screen's fields.
  Add_Table_Schema_Columns(
      "ST_ITEM_TBL",
      {Id_Col("ITEM_ID"),          Name_Col("ASHORT"),         Name_Col("LSHORT"),
       Name_Col("ANAME"),          Name_Col("LNAME"),          Id_Col("IT_GRP_ID"),
       Logic_Col("HELD"),          Text_Col("AUNIT", kType * 2), Text_Col("LUNIT", kType * 2),
       Text_Col("P_P_NO", 40),     Num_Col("IN_ORD_QTY"),      Type_Col("ITEM_TYPE"),
       Logic_Col("M_VENDOR"),      Id_Col("VENDOR_ID"),        Text_Col("V_PART_NO", 40),
       Type_Col("ITEM_ACTV"),      Num_Col("PU_REO_LMT"),      Type_Col("COSTING"),
       Num_Col("PRICE"),           Num_Col("COST"),            Logic_Col("HAS_EX_DAT"),
       Num_Col("UNITS"),           Num_Col("VOLUM"),           Num_Col("WEIGHT"),
       Text_Col("SHELF_NO", kType * 2), Text_Col("BIN_LOC", kType * 2), Id_Col("DS_ITEM_CATEGORY"),
       Num_Col("ITEM_WEIGHT"),     Logic_Col("NO_DISCOUNT"),   Num_Col("MIN_PROFIT"),
       Num_Col("D_S_PRICE"),       Num_Col("ROUND_TO"),        Text_Col("PR_PART_NO", 40),
       Logic_Col("IS_PRODUCT"),    Num_Col("PRFT_RATIO"),      Num_Col("WEIGHT_FACTOR"),
       Logic_Col("CAN_DLV"),       Type_Col("PRIZE_TYPE"),     Id_Col("PRIZE_ITEM_ID"),
       Id_Col("PRIZE_DS_ITEM_CATEGORY"), Num_Col("OFFER_ITEM_QTY"), Num_Col("PRIZE_ITEM_QTY"),
       Num_Col("OFFER_INV_BP"),    Date_Col("OFFER_FROM_DATE"), Date_Col("OFFER_TO_DATE"),
       Type_Col("PRIZE2_TYPE"),    Id_Col("PRIZE2_ITEM_ID"),   Id_Col("PRIZE2_DS_ITEM_CATEGORY"),
       Num_Col("OFFER2_ITEM_QTY"), Num_Col("PRIZE2_ITEM_QTY"), Logic_Col("FOR_EXIST_QTY"),
       Num_Col("MAX_DISC"),        Id_Col("DS_ITEM_CLASSIFY1"), Id_Col("DS_ITEM_CLASSIFY2"),
       Id_Col("DS_ITEM_CLASSIFY3"), Id_Col("DS_ITEM_CLASSIFY4"), Type_Col("ID_LEVEL"),
       Logic_Col("DETAILED"),      Text_Col("REC_OWNER", 1)},
      {"ITEM_ID"});
  // The components of a compound item.
  Add_Table_Schema_Columns("ST_ITEM_SET_TBL",
                           {Id_Col("ITEM_ID"), Id_Col("REL_IT_ID"), Id_Col("PACKING_ID"), Num_Col("PACK_UNITS"),
                            Num_Col("ITEM_QTY"), Type_Col("COUNTER")},
                           {"ITEM_ID"});
  Add_Table_Schema_Columns("ST_GROUP_TBL",
                           {Id_Col("IT_GRP_ID"), Name_Col("ANAME"), Name_Col("LNAME"), Type_Col("ID_LEVEL"),
                            Logic_Col("DETAILED")},
                           {"IT_GRP_ID"});
  // Packings of an item: a pack of PACK_UNITS units.
  Add_Table_Schema_Columns("ST_PACKING_TBL",
                           {Id_Col("PACKING_ID"), Id_Col("ITEM_ID"), Name_Col("ANAME"), Name_Col("LNAME"),
                            Num_Col("PACK_UNITS"), Text_Col("BAR_CODE", 40)},
                           {"PACKING_ID"});
  Add_Table_Schema_Columns("ST_ALT_ITEM_TBL", {Id_Col("ITEM_ID"), Id_Col("ALT_ID"), Text_Col("SENT", 1)},
                           {"ITEM_ID"});
  Add_Table_Schema_Columns("ST_STORES_TBL",
                           {Id_Col("STORE_ID"), Name_Col("ANAME"), Name_Col("LNAME"), Id_Col("BRANCH_ID")},
                           {"STORE_ID"});
  // The most of an item an invoice may take from a store (or from every
  // store, on a row whose STORE_ID is empty or zeros).
  Add_Table_Schema_Columns("DS_STORE_ITEM_TBL",
                           {Id_Col("STORE_ID"), Id_Col("ITEM_ID"), Id_Col("BATCH_ID"), Num_Col("MAX_QTY")},
                           {"ITEM_ID", "STORE_ID"});
  // Retail-gift packages and their items.
  Add_Table_Schema_Columns("DS_PACKAGE_UNIT_TBL",
                           {Id_Col("PACKAGE_UNIT_ID"), Name_Col("ANAME"), Name_Col("LNAME"), Text_Col("REC_OWNER", 1)},
                           {"PACKAGE_UNIT_ID"});
  Add_Table_Schema_Columns("DS_PACKAGE_UNIT_ITEMS_TBL",
                           {Id_Col("PACKAGE_UNIT_ID"), Id_Col("ITEM_ID"), Type_Col("COUNTER"), Num_Col("QTY")},
                           {"PACKAGE_UNIT_ID"});
}

void voucher_tables() {
  Add_Table_Schema_Columns(
      "ST_TRANS_HEADERS_TBL",
      {Id_Col("TRANS_TYPE"), Id_Col("VOU_ID"), Date_Col("VOU_DATE"), Text_Col("ADESCR", kNote),
       Text_Col("LDESCR", kNote), Logic_Col("NO_MODIFY"), Logic_Col("POSTED"), Num_Col("PERIOD_NO"),
       Id_Col("STORE_ID"), Id_Col("PRJ_ID"), Id_Col("BRANCH_ID"), Num_Col("TOTAL_COST"), Id_Col("V_DISTR_ID"),
       Id_Col("DOC_ID"), Logic_Col("USE_RSRV"), Id_Col("TO_ST_ID"), Id_Col("CUS_VEN_ID"), Id_Col("DS_SHIPMENT"),
       Id_Col("TO_PRJ_ID"), Num_Col("LABOR"), Num_Col("OTHER"), Id_Col("ORG_VOU"), Id_Col("TRNSF_TYPE"),
       Text_Col("REC_OWNER", 1)},
      {"TRANS_TYPE", "VOU_ID"});
  Add_Table_Schema_Index("ST_TRANS_HEADERS_TBL", {"TRANS_TYPE", "VOU_ID"}, true);
  Add_Table_Schema_Index("ST_TRANS_HEADERS_TBL", {"TRNSF_TYPE", "ORG_VOU"}, false);

  Add_Table_Schema_Columns(
      "ST_TRANS_DETAILS_TBL",
      {Id_Col("TRANS_TYPE"), Id_Col("VOU_ID"), Type_Col("COUNTER"), Id_Col("ITEM_ID"), Id_Col("BATCH_ID"),
       Num_Col("QTY"), Num_Col("ITEM_COST"), Id_Col("C_C_ID"), Num_Col("PACK_UNITS"), Id_Col("PACKING_ID"),
       Num_Col("TOTAL_COST"), Num_Col("NEW_COST"), Date_Col("EXP_DATE"), Num_Col("QTY2"), Id_Col("V_DISTR_ID"),
       Id_Col("ST_LOC_ID"), Id_Col("REL_ID"), Num_Col("RATIO"), Num_Col("PRICE"), Num_Col("VOU_SIGN"),
       Id_Col("STORE_ID"), Date_Col("VOU_DATE"), Num_Col("PERIOD_NO"), Id_Col("BRANCH_ID"), Id_Col("PRJ_ID")},
      {});
  // An item's lines in a store, with the sign and quantity its balance
  // sums: the balance is read from the index alone, its lines side by side,
  // never from the table's rows scattered over a year of vouchers.
  Add_Table_Schema_Index("ST_TRANS_DETAILS_TBL", {"ITEM_ID", "STORE_ID", "VOU_SIGN", "QTY"}, false);
  // A voucher's lines, and one item's line of a voucher without reading the
  // voucher's other lines (an invoice line's issued quantity).
  Add_Table_Schema_Index("ST_TRANS_DETAILS_TBL", {"VOU_ID", "TRANS_TYPE", "ITEM_ID"}, false);
}

}  // namespace

void Register_Stock_Schema() {
  item_tables();
  voucher_tables();
}

}  // namespace vdo

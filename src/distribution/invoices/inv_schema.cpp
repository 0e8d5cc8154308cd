// The columns and indexes of the sales invoice tables.
#include "distribution/invoices/inv_schema.h"

#include <string>
#include <vector>

#include "data/schema.h"
#include "distribution/core/ds_schema.h"
#include "distribution/invoices/offer_schema.h"

namespace vdo {
namespace {

constexpr int kId = kDistr_Id_Width;
constexpr int kNote = 255;
constexpr int kType = 10;

Schema_Column Id_Col(const std::string& name) { return Text_Col(name, kId); }

void invoice_tables() {
  Add_Table_Schema_Columns(
      "AR_INV_TBL",
      {Id_Col("SO_ID"),          Id_Col("AR_AC_ID"),        Id_Col("DOC_ID"),          Id_Col("SM_ID"),
       Id_Col("PRJ_ID"),         Id_Col("AREA_ID"),         Date_Col("DOC_DATE"),      Logic_Col("VOID"),
       Num_Col("TOTAL_VAL"),     Num_Col("DISC_RATIO"),     Num_Col("NET_VAL"),        Num_Col("DISC_VAL"),
       Text_Col("AREMARKS", kNote), Id_Col("SL_LOC_ID"),    Logic_Col("POSTED"),       Text_Col("FLAG_TYPE", kType),
       Text_Col("PERIOD_NO", kPeriod_No_Width), Id_Col("GROUP_ID"), Text_Col("CREATE_SO", kType),
       Date_Col("SO_DATE"),      Text_Col("LREMARKS", kNote), Text_Col("DOC_TYPE", kType), Num_Col("RET_VAL"),
       Logic_Col("HELD"),        Id_Col("DISTR_ID"),        Num_Col("TOTAL_BP"),       Num_Col("TOTAL_BV"),
       Num_Col("VOU_SIGN"),      Id_Col("ORG_INV_ID"),      Date_Col("VE_DATE"),       Num_Col("INV_NET_AFTER_TAX"),
       Id_Col("SHIFT_ID"),       Num_Col("NON_STOCK_TOTAL"), Id_Col("STORE_ID"),       Id_Col("DS_SHIPMENT_COMP"),
       Id_Col("DS_SHIPMENT_PLACE"), Id_Col("DS_SHIPMENT"),  Id_Col("BRANCH_ID"),       Logic_Col("HOLD_PAY"),
       Id_Col("DISTR_REQUESTER"), Num_Col("INV_WEIGHT"),    Id_Col("USER_ID"),         Num_Col("INV_ADD_TAX"),
       Logic_Col("VOID_PAY"),    Num_Col("INST_AMOUNT"),    Text_Col("REC_OWNER", 1),
       // What the invoice screen saves besides: the offer, the activation
       // and program figures, the weight price and the batch reference.
       Id_Col("INST_NO"),        Num_Col("CARD_AMNT"),      Num_Col("CHIQUE_VAL"),     Num_Col("OTHER_PAYMENT"),
       Num_Col("WEIGHT_PRICE"),  Text_Col("REF_NO", kId), Id_Col("DS_OFFER_BP"),
       // The cash invoice's bonus spent and its payment document; the
       // credit invoice's due date.
       Num_Col("ACC_CURR_RATE"), Id_Col("RELATED_DOC_ID"),  Date_Col("DUE_DATE")},
      {});
  Add_Table_Schema_Index("AR_INV_TBL", {"FLAG_TYPE", "DOC_ID"}, true);
  // The same key number first: the invoice searches read invoices in number
  // order, grouped per invoice, from it without sorting the whole table.
  // Declared after the other, so that SQLite, which takes the index made
  // last of two that group equally well, groups on this one.
  Add_Table_Schema_Index("AR_INV_TBL", {"DOC_ID", "FLAG_TYPE"}, true);

  Add_Table_Schema_Columns(
      "SA_INVOICES_ITEMS_TBL",
      {Text_Col("DOC_TYPE", kType), Id_Col("DOC_ID"),       Date_Col("DOC_DATE"),      Id_Col("STORE_ID"),
       Text_Col("PERIOD_NO", kPeriod_No_Width), Id_Col("ITEM_ID"), Num_Col("QTY"),     Num_Col("PRICE"),
       Num_Col("DISC_RAT"),      Num_Col("DISC_VAL"),       Num_Col("NET_VALUE"),      Num_Col("NET_TOTAL"),
       Id_Col("CC_ID"),          Num_Col("COST"),           Id_Col("PACKING_ID"),      Id_Col("BATCH_ID"),
       Text_Col("COUNTER", kType), Num_Col("PACK_UNITS"),   Id_Col("REL_ID"),          Id_Col("IT_GRP_ID"),
       Num_Col("RET_QTY"),       Num_Col("ST_QTY"),         Num_Col("ITEM_BP"),        Num_Col("ITEM_BV"),
       Text_Col("GIFT_TYPE", kType), Text_Col("DS_PRIZE_ROW_ID", kNote), Num_Col("RET_ST_QTY"),
       Id_Col("OFFER_ITEM_ID"),  Id_Col("OFFER2_ITEM_ID"),  Num_Col("DLV_QTY"),        Text_Col("REC_OWNER", 1)},
      {});
  Add_Table_Schema_Index("SA_INVOICES_ITEMS_TBL", {"DOC_TYPE", "DOC_ID"}, false);
}

void tax_tables() {
  Add_Table_Schema_Columns(
      "DS_INV_HEADER_TAX_TBL",
      {Text_Col("FLAG_TYPE", kType), Id_Col("DOC_ID"),      Id_Col("DISTR_ID"),        Id_Col("STORE_ID"),
       Id_Col("SL_LOC_ID"),      Date_Col("DOC_DATE"),      Num_Col("TOTAL_VAL"),      Num_Col("VOU_SIGN"),
       Logic_Col("VOID"),        Logic_Col("HELD"),         Num_Col("TAX_1_AMOUNT"),   Num_Col("TAX_2_AMOUNT"),
       Num_Col("INV_NET_BEFORE_TAX"), Num_Col("INV_NET_AFTER_TAX")},
      {});
  Add_Table_Schema_Index("DS_INV_HEADER_TAX_TBL", {"FLAG_TYPE", "DOC_ID"}, true);

  Add_Table_Schema_Columns(
      "DS_INV_DETAIL_ITEM_TAX_TBL",
      {Text_Col("DOC_TYPE", kType), Id_Col("DOC_ID"),       Text_Col("COUNTER", kType), Id_Col("ITEM_ID"),
       Id_Col("STORE_ID"),       Text_Col("GIFT_TYPE", kType), Date_Col("DOC_DATE"),  Id_Col("BRANCH_ID"),
       Num_Col("TAX_1_PERCENT"), Num_Col("TAX_2_PERCENT"),  Num_Col("TAX_1_AMOUNT"),   Num_Col("TAX_2_AMOUNT"),
       Num_Col("VOU_SIGN"),      Num_Col("QTY"),            Num_Col("UNIT_PRICE_BEFORE_TAX"),
       Num_Col("UNIT_PRICE_AFTER_TAX"), Num_Col("NET_TOTAL_BEFORE_TAX"), Num_Col("NET_TOTAL_AFTER_TAX")},
      {});
  Add_Table_Schema_Index("DS_INV_DETAIL_ITEM_TAX_TBL", {"DOC_TYPE", "DOC_ID"}, false);
}

// The BP discount ladder the invoice screen reads.
void discount_tables() {
  Add_Table_Schema_Columns("DS_BP_DISCOUNT_TBL", {Num_Col("FROM_BP"), Num_Col("TO_BP"), Num_Col("DISCOUNT_RATIO")}, {});
}

}  // namespace

// The sales orders an invoice is filled from and closes.
void sales_order_tables() {
  Add_Table_Schema_Columns(
      "SA_SALES_ORDER_HEADER_TBL",
      {Id_Col("DOC_ID"),         Date_Col("DOC_DATE"),      Id_Col("DISTR_ID"),        Id_Col("SM_ID"),
       Id_Col("SL_LOC_ID"),      Id_Col("STORE_ID"),        Num_Col("GROSS_TOTAL"),    Num_Col("DISC_RATIO"),
       Num_Col("DISC_VAL"),      Num_Col("NET_TOTAL"),      Logic_Col("HELD"),         Text_Col("CLOSEDFLAG", 1),
       Id_Col("QUOT_ID"),        Id_Col("LDELIVERY"),       Id_Col("DS_SHIPMENT"),     Id_Col("DS_SHIPMENT_PLACE"),
       Id_Col("DS_SHIPMENT_COMP"), Text_Col("SO_INV_TYPE", kType), Text_Col("AREMARKS", kNote),
       Text_Col("LREMARKS", kNote), Text_Col("DISC_NOTES", kNote), Text_Col("ADELIVERY", kId),
       Id_Col("ADD_USER"),       Text_Col("ADD_TIME", kType)},
      {"DOC_ID"});
  Add_Table_Schema_Columns(
      "SA_SALES_ORDER_TRANS_TBL",
      {Id_Col("DOC_ID"),         Text_Col("COUNTER", kType), Id_Col("ITEM_ID"),        Text_Col("GIFT_TYPE", kType),
       Num_Col("QTY_REQ"),       Num_Col("UNIT_PRICE"),     Num_Col("ITEM_BP"),        Num_Col("ITEM_BV"),
       Text_Col("UNIT", kId),    Text_Col("SO_INV_TYPE", kType), Id_Col("STORE_ID")},
      {"DOC_ID"});
}

// The distributor's credit hold that the new-distributor fees item lifts,
// and his credit days that set a credit invoice's due date.
void distr_columns() { Add_Table_Schema_Columns("DS_DISTR_TBL", {Text_Col("HOLD_CRE", 1), Num_Col("DUE_DAYS")}, {}); }

void Register_Invoice_Schema() {
  Register_Distr_Schema();
  invoice_tables();
  sales_order_tables();
  distr_columns();
  tax_tables();
  discount_tables();
  Register_Offer_BP_Schema();
  Register_Offer_Item_Slice_Schema();
}

}  // namespace vdo

// The columns and keys of the shipment tables (see ship_schema.h).
#include "distribution/core/ship_schema.h"

#include <string>
#include <vector>

#include "data/schema.h"
#include "distribution/core/ds_widths.h"

namespace vdo {
namespace {

// Ids and codes share one width, so a code that fits its master also fits the tables that refer to
// it. Changing it changes every id column declared below.
constexpr int kId = kDistr_Id_Width;
constexpr int kName = 100;  // names in either language
constexpr int kNote = 255;  // remarks and notes
// Texts of this kind compare character by character: a counter "10" sorts before "9" unless the
// counters are padded to one length.
constexpr int kType = 10;   // status codes, flags and counters held as texts

// These four helpers tie a column's role to its width, so a table below states the role and the
// width is changed in one place.
Schema_Column Id_Col(const std::string& name) { return Text_Col(name, kId); }
Schema_Column Name_Col(const std::string& name) { return Text_Col(name, kName); }
Schema_Column Note_Col(const std::string& name) { return Text_Col(name, kNote); }
Schema_Column Type_Col(const std::string& name) { return Text_Col(name, kType); }

// A master of codes: the code, both names, level and detailed flag, then
// the master's own columns; one row per code.
void master_table(const std::string& table, const std::string& code, std::vector<Schema_Column> more) {
  // The code's name is used three times, as first column, as key and as index, so a master cannot
  // be keyed by a column it lacks. The master's own columns follow the five common ones.
  std::vector<Schema_Column> columns = {Id_Col(code), Name_Col("ANAME"), Name_Col("LNAME"), Type_Col("ID_LEVEL"),
                                        Logic_Col("DETAILED")};
  columns.insert(columns.end(), more.begin(), more.end());
  Add_Table_Schema_Columns(table, columns, {code});
  // It is this unique index that holds one row per code. Key columns alone do not promise it:
  // DS_SHIPMENT_PRICES_TBL is keyed by company and place and still has several rows for one pair.
  Add_Table_Schema_Index(table, {code}, true);
}

// The shipment row names its masters by their code columns and keeps its weights and money totals
// as numbers of its own. Unlike in the masters, DETAILED is a short text here and not a logic
// column. ADDRESS_NOTES is the column that Get_Distr_Ship_Addresses collects, and REF_NO the one
// that Check_Ship_Ref_No searches.
void shipment_table() {
  Add_Table_Schema_Columns(
      "DS_SHIPMENT_TBL",
      {Id_Col("DS_SHIPMENT"),       Date_Col("DOC_DATE"),         Id_Col("DISTR_ID"),
       Id_Col("SL_LOC_ID"),         Id_Col("DS_SHIPMENT_PLACE"),  Id_Col("DS_SHIPMENT_COMP"),
       Id_Col("DS_SHIPMENT_ZONE"),  Id_Col("DS_STATE"),           Id_Col("STORE_ID"),
       Id_Col("DS_SHIPMENT_TYPE"),  Id_Col("DS_SM"),              Id_Col("RECEIVER"),
       Id_Col("BR_RECEIVER"),       Type_Col("SHIPMENT_STATUS"),  Type_Col("PREPARE_STATUS"),
       Logic_Col("VOID"),           Logic_Col("HELD"),            Type_Col("DETAILED"),
       Num_Col("SHIP_TOTAL_WEIGHT"), Num_Col("ACTUAL_WEIGHT"),    Num_Col("WEIGHT_PRICE"),
       Num_Col("INVOICES_TOTAL"),   Num_Col("RETURN_TOTAL"),      Num_Col("DEDUCT_TOTAL"),
       Num_Col("SHIPMENT_AMOUNT"),  Num_Col("PAID_AMOUNT"),       Id_Col("SHIP_AMOUNT_INV_ID"),
       Id_Col("SHIP_AMOUNT_RET_INV_ID"), Num_Col("NO_OF_PACKING"), Num_Col("GUID_WEIGHT"),
       Date_Col("DLV_DATE"),        Note_Col("DLV_AREMARKS"),     Note_Col("DLV_LREMARKS"),
       Note_Col("BR_DLV_AREMARKS"), Note_Col("AREA_NOTES"),       Note_Col("ADDRESS_NOTES"),
       Note_Col("PHONE_NOTES"),     Text_Col("REQUESTER_PHONE", 50), Id_Col("REF_NO"),
       Note_Col("ANAME"),           Note_Col("LNAME"),            Text_Col("REC_OWNER", 1),
       Id_Col("ORG_SHIPMENT"),      Date_Col("VOID_DATE")},
      {"DS_SHIPMENT"});
  // Only the shipment number is unique. The table itself accepts a repeated REF_NO, so a screen
  // has to ask Check_Ship_Ref_No before it saves.
  Add_Table_Schema_Index("DS_SHIPMENT_TBL", {"DS_SHIPMENT"}, true);

  // Base row (COUNTER "0000", weights 0) and weight ranges (FROM, TO].
  Add_Table_Schema_Columns("DS_SHIPMENT_PRICES_TBL",
                           {Id_Col("DS_SHIPMENT_COMP"), Id_Col("DS_SHIPMENT_PLACE"), Id_Col("SL_LOC_ID"),
                            Text_Col("COUNTER", 4), Num_Col("FROM_WEIGHT"), Num_Col("TO_WEIGHT"),
                            Num_Col("MIN_CHARGE"), Num_Col("SHIPMENT_VALUE")},
                           {"DS_SHIPMENT_COMP", "DS_SHIPMENT_PLACE"});
}

// Seven masters share the shape that master_table gives. The item classifications are declared in
// full because their key has two columns, and the cartons without a unique index.
void master_tables() {
  master_table("DS_SHIPMENT_TYPE_TBL", "DS_SHIPMENT_TYPE",
               {Num_Col("SHIPPING_AMOUNT"), Logic_Col("IS_SUPPLEMENT"), Logic_Col("NO_SHIPPING_CHARGE")});
  // State, store and zone stand in the place and, under the same names, in DS_SHIPMENT_TBL, so a
  // shipment holds its own values beside those of its place.
  master_table("DS_SHIPMENT_PLACE_TBL", "DS_SHIPMENT_PLACE",
               {Id_Col("DS_STATE"), Id_Col("STORE_ID"), Id_Col("DS_SHIPMENT_ZONE")});
  master_table("DS_SHIPMENT_COMP_TBL", "DS_SHIPMENT_COMP", {Id_Col("DS_SHIPMENT_ZONE")});
  // An empty list means that the master has the five common columns and nothing more; the next two
  // are alike.
  master_table("DS_SHIPMENT_ZONE_TBL", "DS_SHIPMENT_ZONE", {});
  master_table("DS_STATE_TBL", "DS_STATE", {});
  master_table("DS_SM_TBL", "DS_SM", {});
  // The code column is RECEIVER, not named after the table; DS_SHIPMENT_TBL and
  // DS_SHIPMENT_TRANS_TBL store the code under that same name.
  master_table("DS_SHIPMENT_RECEIVER_TBL", "RECEIVER", {Id_Col("GL_AC_ID"), Id_Col("GL_ID_ID")});
  // The four item classifications share one table; the type ("1" to "4")
  // leads the key, so one code may stand in each list.
  const std::vector<std::string> classify_key = {"ITEM_CLASSIFY_TYPE", "DS_ITEM_CLASSIFY"};
  Add_Table_Schema_Columns("DS_ITEM_CLASSIFY_TBL",
                           {Type_Col("ITEM_CLASSIFY_TYPE"), Id_Col("DS_ITEM_CLASSIFY"), Name_Col("ANAME"),
                            Name_Col("LNAME"), Type_Col("ID_LEVEL"), Logic_Col("DETAILED"), Logic_Col("HELD")},
                           classify_key);
  // A code "10" may stand once under type "1" and once under type "2", but not twice under type
  // "1".
  Add_Table_Schema_Index("DS_ITEM_CLASSIFY_TBL", classify_key, true);
  // Carton types (a weight each) and the cartons counted per shipment.
  Add_Table_Schema_Columns("DS_CARTON_TBL",
                           {Id_Col("DS_CARTON"), Name_Col("ANAME"), Name_Col("LNAME"), Type_Col("ID_LEVEL"),
                            Logic_Col("DETAILED"), Num_Col("CARTON_WEIGHT"), Logic_Col("HELD"),
                            Num_Col("CARTON_LENGTH"), Num_Col("CARTON_WIDTH"), Num_Col("CARTON_HEIGHT")},
                           {"DS_CARTON"});
  // The key is the shipment alone, so one shipment can have many rows, with COUNTER to tell them
  // apart. The row has its own CARTON_WEIGHT beside the one in DS_CARTON_TBL, so it can keep a
  // weight that differs from the carton type's present one.
  Add_Table_Schema_Columns("DS_SHIPMENT_CARTON_TBL",
                           {Id_Col("DS_SHIPMENT"), Type_Col("COUNTER"), Id_Col("DS_CARTON"), Num_Col("CARTON_COUNT"),
                            Num_Col("CARTON_WEIGHT"), Num_Col("CARTON_TOTAL_WEIGHT")},
                           {"DS_SHIPMENT"});
}

// Each link table is keyed by the document that owns its rows and has no unique index, so an owner
// may have any number of them. The owner is the shipment for deductions and returns, but the
// receipt for payments: looking for the payments of a shipment does not follow that table's key.
void link_tables() {
  Add_Table_Schema_Columns("DS_SHIPMENT_DEDUCT_TBL",
                           {Id_Col("DS_SHIPMENT"), Id_Col("DS_DISTR_DEDUCTION"), Id_Col("DS_PAY_FOR_DISTR"),
                            Type_Col("COUNTER")},
                           {"DS_SHIPMENT"});
  // Rows of a collection receipt (FLAG_TYPE + DOC_ID of AR_INV_TBL).
  Add_Table_Schema_Columns("DS_SHIPMENT_PAYMENT_TBL",
                           {Type_Col("FLAG_TYPE"), Id_Col("DOC_ID"), Type_Col("COUNTER"), Id_Col("DS_SHIPMENT"),
                            Num_Col("AMOUNT"), Num_Col("CURR_BAL")},
                           {"FLAG_TYPE", "DOC_ID"});
  Add_Table_Schema_Columns("DS_SHIPMENT_RET_INV_TBL",
                           {Id_Col("DS_SHIPMENT"), Id_Col("RET_INV_ID"), Type_Col("COUNTER")}, {"DS_SHIPMENT"});
}

// A document is a header row and its detail rows, joined by TRANS_TYPE and DS_SHIPMENT_TRANS.
// TRANS_TYPE has the id width because a type such as "PREPARE_STATUS_30" has 17 characters, more
// than the 10 of a status code.
void transaction_tables() {
  Add_Table_Schema_Columns("DS_SHIPMENT_TRANS_TBL",
                           {Id_Col("TRANS_TYPE"), Id_Col("DS_SHIPMENT_TRANS"), Date_Col("TRANS_DATE"),
                            Note_Col("ANAME"), Note_Col("LNAME"), Id_Col("RECEIVER"), Id_Col("DS_SM"),
                            Type_Col("IS_TEMPLATE"), Id_Col("DS_SHIPMENT_DLV")},
                           {"TRANS_TYPE", "DS_SHIPMENT_TRANS"});
  // With this index a document number may recur under another type but not within one, which is
  // what lets the preparer's row be found by type and number alone.
  Add_Table_Schema_Index("DS_SHIPMENT_TRANS_TBL", {"TRANS_TYPE", "DS_SHIPMENT_TRANS"}, true);
  // The same two columns as in the header, but without a unique index, since a document may list
  // several shipments. TRANS_DATE is repeated in the detail, so the last weighing of a shipment
  // can be found by date without reading headers.
  Add_Table_Schema_Columns("DS_SHIPMENT_TRANS_DETAIL_TBL",
                           {Id_Col("TRANS_TYPE"), Id_Col("DS_SHIPMENT_TRANS"), Type_Col("COUNTER"),
                            Id_Col("DS_SHIPMENT"), Date_Col("TRANS_DATE"), Note_Col("ANAME"), Note_Col("LNAME"),
                            Num_Col("NO_OF_PACKING"), Num_Col("GUID_WEIGHT"), Id_Col("DS_SHIPMENT_DLV")},
                           {"TRANS_TYPE", "DS_SHIPMENT_TRANS"});
  // The cash count of a collection receipt: the card amount and the count of
  // each denomination; one row per receipt.
  Add_Table_Schema_Columns("DS_PAYMENT_MONEY_TBL",
                           {Id_Col("TRANS_TYPE"), Id_Col("DS_SHIPMENT_TRANS"), Date_Col("TRANS_DATE"),
                            Num_Col("VISA_AMOUNT"), Num_Col("POUNDS_200"), Num_Col("POUNDS_100"), Num_Col("POUNDS_50"),
                            Num_Col("POUNDS_20"), Num_Col("POUNDS_10"), Num_Col("POUNDS_5"), Num_Col("POUNDS_1"),
                            Num_Col("POUNDS_HALF"), Num_Col("POUNDS_QUARTER"), Num_Col("CENTS")},
                           {"TRANS_TYPE", "DS_SHIPMENT_TRANS"});
  // One count per receipt. Its denomination columns hold how many pieces there are, not their
  // worth: 3 in POUNDS_200 stands for 600 pounds and 3 in POUNDS_HALF for 1.50, while VISA_AMOUNT
  // is an amount already.
  Add_Table_Schema_Index("DS_PAYMENT_MONEY_TBL", {"TRANS_TYPE", "DS_SHIPMENT_TRANS"}, true);
}

}  // namespace

// The four steps declare different tables and none uses another's result, so their order carries
// no rule.
void Register_Shipment_Schema() {
  shipment_table();
  master_tables();
  link_tables();
  transaction_tables();
}

}  // namespace vdo

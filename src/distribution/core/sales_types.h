// The vocabulary of sales analysis that the sales and distribution reports
// and the shipment screens share: the ten analysis entities (customer,
// customer group, branch, sales area, sales location, salesman, cost
// centre, project, item, item group) with their fields, aliases,
// dictionaries, tables and captions; the sales-totals record with its twelve
// monthly pairs and the quantity records of an invoice item; the sales
// document names and signs; the code texts that group report rows by
// dictionary level; and the order stamp of a shipment ("SO-5/2": stamp SO,
// 5 orders at most, this is order 2).
//
//   No  name              field      alias   qualified field  dictionary    table
//    1  CUSTOMERS         AR_AC_ID   INV     INV.AR_AC_ID     AR_ACC        AR_AC_Tbl
//    2  CUSTOMERS_GROUPS  GROUP_ID   INV     INV.GROUP_ID     AR_GROUP      AR_Group_Tbl
//    3  BRANCHES          BRANCH_ID  INV     INV.BRANCH_ID    BRANCH        BRANCH_TBL
//    4  SALES_AREAS       AREA_ID    INV     INV.AREA_ID      AR_SALESAREA  Sales_Area_Tbl
//    5  SALES_LOCATIONS   SL_LOC_ID  INV     INV.SL_LOC_ID    SA_SA_LOC     SA_Sales_Locations_Tbl
//    6  SALES_MEN         SM_ID      INV     INV.SM_ID        AR_SALESMAN   SalesMen_Tbl
//    7  COST_CENTERS      CC_ID      INV_IT  INV_IT.CC_ID     CC            CC_TABLE
//    8  PROJECTS          PRJ_ID     INV_IT  INV.PRJ_ID       PRJ           PRJ_TABLE
//    9  ITEMS             ITEM_ID    INV_IT  INV_IT.ITEM_ID   ST_ITEM       ST_Item_Tbl
//   10  ITEMS_GROUPS      IT_GRP_ID  INV_IT  INV_IT.IT_GRP_ID ST_GROUP      ST_Group_Tbl
//
// Entity 8 keeps the alias INV_IT beside the qualified field INV.PRJ_ID:
// the project is the invoice's, while the reports group it with the line
// entities. Every per-number answer for a number outside 1 to 10 is empty
// (null for the table and the caption).
//
// Amounts and quantities are decimals (core/decimal.h); texts are cp1256.
// Nothing here reads the database except `Get_Sales_Entity_Name` (the
// code's master row) and the dictionary texts (the session's dictionaries).
#pragma once

#include <memory>
#include <string>

#include "core/decimal.h"

namespace vdo {

class O_Table_Info;
class O_Text;

// Where a shipment screen's data comes from.
enum t_ds_from_what { fw_from_none, fw_from_shipment, fw_from_inv, fw_for_show };

// An order stamp "stamp-max/order" taken apart.
struct t_ds_order_stamp_rec {
  int max_order = 0;
  int order = 0;
  std::string order_stamp;
  std::string full_stamp;
  int error = -1;
};

struct T_Sa_Sales_Rec {
  Decimal Amount;
  Decimal Qty;
};

// One side of an invoice item: the invoiced and stock quantities and the
// invoice price.
struct T_Sa_Sales_Inv_Qty_Rec {
  Decimal Inv_Qty;
  Decimal St_Qty;
  Decimal Inv_Price;
};

// An invoice item's sold, returned and issued quantities and what is left
// to deliver.
struct T_Sa_Sales_Qty_Rec {
  T_Sa_Sales_Inv_Qty_Rec Org_Inv;
  T_Sa_Sales_Inv_Qty_Rec Ret_Inv;
  T_Sa_Sales_Inv_Qty_Rec St_Inv;
  Decimal Rest_St_Qty;
  Decimal Inv_Total_Price;
  Decimal Net_St_Qty;
  Decimal Net_Inv_Qty;
};

// The sales totals of a date range: gross (lines' quantity x price), total
// (lines' net) and net (lines' net after the invoice's discount and
// currency) per document kind, costs and quantities, the whole, and the
// net amount and quantity of each of twelve months.
struct SA_Sales_Info {
  Decimal Gross_Cash, Total_Cash, Net_Cash;
  Decimal Gross_Credit, Total_Credit, Net_Credit;
  Decimal Gross_Ret_Cash, Total_Ret_Cash, Net_Ret_Cash;
  Decimal Gross_Ret_Credit, Total_Ret_Credit, Net_Ret_Credit;
  Decimal Cash_Sales_Cost, Credit_Sales_Cost, Returned_Cash_Sales_Cost, Returned_Credit_Sales_Cost;
  Decimal Free_Quantity, Quantity;
  Decimal Cash_Quantity, Cash_Ret_Quantity, Credit_Quantity, Credit_Ret_Quantity;
  Decimal Cash_Free_Quantity, Cash_Ret_Free_Quantity, Credit_Free_Quantity, Credit_Ret_Free_Quantity;
  Decimal Average_Cost, Total_Cost;
  Decimal Gross_Sales, Total_Sales, Net_Sales;
  T_Sa_Sales_Rec Period_1_Sales, Period_2_Sales, Period_3_Sales, Period_4_Sales, Period_5_Sales, Period_6_Sales,
      Period_7_Sales, Period_8_Sales, Period_9_Sales, Period_10_Sales, Period_11_Sales, Period_12_Sales;
};

// The analysis entities; the value is the entity number.
enum Object_Sign {
  osEMPTY_SIGN,
  osCUSTOMERS_SIGN,
  osCUSTOMERS_GROUPS_SIGN,
  osBRANCHES_SIGN,
  osSALES_AREAS_SIGN,
  osSALES_LOCATIONS_SIGN,
  osSALES_MEN_SIGN,
  osCOST_CENTERS_SIGN,
  osPROJECTS_SIGN,
  osITEMS_SIGN,
  osITEMS_GROUPS_SIGN,
};

// ---- Entities (see the table above)

// The number of the entity of that name (compared exactly); 0 for any other.
int Sales_Entity_No(const std::string& name);
std::string Sales_Entity_Fld(int no);
std::string Sales_Entity_Alias(int no);
std::string Sales_Entity_Qualified_Fld(int no);
std::string Sales_Entity_Dict(int no);
// The catalogue entry of the entity's table; null outside 1 to 10 and when
// the catalogue has no such table.
O_Table_Info* Sales_Entity_Table_Info(int no);
// The entity's caption in both languages, a new text the caller owns; null
// outside 1 to 10.
std::unique_ptr<O_Text> Sales_Entity_Caption(int no);
// The names of the code in the entity's dictionary (both emptied first):
// 0; kErr_Code_Not_In_Master (-1106) when the session has no such
// dictionary (and for a number outside 1 to 10); else the status of the
// code's read (`Get_Dict_Code_Names`).
int Get_Sales_Entity_Name(const std::string& session_id, int no, const std::string& code, std::string& aname,
                          std::string& lname);

// ---- Sales documents

// The sales reports' names of the code (CA, RC, CR, RD, DN, CN, PR); empty
// for any other code, RP included. Some first-language names begin with a
// blank, as the reports print them.
std::string Sales_Doc_Type_AName(const std::string& code);
std::string Sales_Doc_Type_LName(const std::string& code);
// The value negated for the documents that take away from sales (RD, CN,
// RC, PR); unchanged for every other code.
Decimal Sales_Doc_Signed_Value(const std::string& code, Decimal value);

// ---- Records
// Adding answers 0, or kErr_Invalid_Data when a sum would leave the
// decimal's range (that field keeps its value).

void Init_Sales_Totals_Rec(SA_Sales_Info& rec);
// Adds the amount and quantity to the pair of the month (1 to 12); any
// other month changes nothing.
int Add_Month_Sales(int month, Decimal amount, Decimal qty, SA_Sales_Info& rec);
// Adds every field from Gross_Cash to Net_Sales but Average_Cost of the
// source to the target; the monthly pairs are not added.
int Add_Sales_Totals(const SA_Sales_Info& source, SA_Sales_Info& target);
void Init_Item_Qty_Rec(T_Sa_Sales_Qty_Rec& rec);

// ---- Order stamps

// Both counters 0, both texts empty, error -1.
void Init_Order_Stamp_Rec(t_ds_order_stamp_rec& rec);
// Takes "stamp-max/order" apart into the record: 0; -1 (the record as
// initialised) when the text has not exactly one "/" with exactly one "-"
// before it, or a counter is not a whole number. `error` ends equal to the
// result.
int Parse_Order_Stamp(const std::string& stamp, t_ds_order_stamp_rec& rec);

// ---- Codes and texts for grouping report rows
// An unknown dictionary gives an empty text and 0 levels.

// The dictionary's formatted empty code.
std::string Get_Dict_Format_Text(const std::string& session_id, const std::string& dict_id);
// The code cut to the level by the dictionary's format; for an empty code,
// the formatted empty code.
std::string Get_Dict_Level_Text(const std::string& session_id, const std::string& dict_id, const std::string& code,
                                int level);
// For a code: the whole code at the format's deepest level (or deeper),
// else its first characters up to the level's length (separators
// included) followed by the separator; for an empty code, the formatted
// empty code. `unused` is not read.
std::string Get_Dict_Level_Prefix(const std::string& session_id, const std::string& unused,
                                  const std::string& dict_id, const std::string& code, int level);
// The number of levels of the dictionary's format. `unused` is not read.
int Get_Dict_Max_Levels(const std::string& session_id, const std::string& unused, const std::string& dict_id);
// The report's alias of the dictionary's table: "TBL_AR" for ST_STORE,
// ST_ITEM, PRJ and CC; "TBL_A3" for ST_GROUP; "TBL_87" for any other.
std::string Entity_Table_Alias(const std::string& dict_id);
// The alias and dot before the dictionary's field in the sales statement:
// "AR_ACC." for AR_GROUP; "INV_IT." for ST_ITEM, ST_STORE and CC;
// "ST_ITEM." for ST_GROUP; "INV." for any other.
std::string Entity_Sql_Prefix(const std::string& dict_id);
// The text after its first "."; empty when it has none.
std::string Text_After_Dot(const std::string& text);
// 0 to 99 on three digits ("007", "042"); empty for any other number.
std::string Int_To_Str3(int value);

}  // namespace vdo

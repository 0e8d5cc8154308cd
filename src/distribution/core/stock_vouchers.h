// Stock vouchers as business objects: the header row in
// ST_TRANS_HEADERS_TBL and its item rows in ST_TRANS_DETAILS_TBL, told
// apart by the transaction type (distribution/core/stock_types.h). The
// invoice, stock-issue, exchange, compensation, sales-order, reservation
// and shipment documents build one of these and save it inside their own
// transaction.
//
// `TC_ST_ABS_Stock_Vou` (definition tc_st_abs_stock_vou.json, resource
// "TC_ST_ABS_STOCK_VOU"): header properties Transaction_Type, Voucher_Id
// (the key, numbered by the voucher dictionary that `set_voucher_dict`
// binds), Voucher_Date, the descriptions, No_Modify, Posted, Period_No,
// Store_Id, Project_Id, Branch_Id, Voucher_Total_Cost, DISTR_ID,
// DS_SHIPMENT, VOUCHER_WEIGHT and LABOR (one column, LABOR) and the rest;
// one detail, "Detailed_Attributes" (dictionary ST_TRANS_DETAIL, counter
// column Counter), with the item, batch, quantity, costs, packing and
// expiry of each row.
//
// Properties that share a column (VOUCHER_WEIGHT and LABOR; in the sales
// voucher also TO_ST_ID and CUST_ORDER) hold one value: setting either
// sets both, so the column is written once with whichever was set last,
// and a load gives both the stored value.
//
// The save (`Save2Disk`):
//   no item row and `Allow_Save_Empty_details` not "1" -> nothing written,
//     0 (an invoice of non-stock items has no voucher);
//   otherwise the master's save (modules/master_class.h) with the
//   before-save handler `C_Abstract_Stock_VoucherBefore_Save`:
//     Period_No   the period of Voucher_Date in the "SA" periods;
//     USER_ID     the session's user;
//     Counter     1..n;
//     each row    Packing_Units 0 -> 1; New_Cost = Item_Cost rounded to
//                 the decimals of Item_Cost's format; Total_Cost =
//                 Item_Cost x Quantity (packing units left out);
//     Voucher_Total_Cost = the sum of the rows' Total_Cost.
//   Costs are computed in exact millionths (six decimals, rounding half
//   away from zero), never summed in binary floating point.
//   Every item row is written with VOU_SIGN (the type's sign), STORE_ID,
//   VOU_DATE and PERIOD_NO of the header.
// A header or row the database refuses fails the save with its status and
// sets the session's error number, so the caller's transaction rolls back
// and nothing of the voucher stays.
//
// `TC_ST_ABS_Stock_Sales_Vou` (resource "TC_ST_ABS_STOCK_SALES_VOU", its
// definition the base's with tc_st_abs_stock_sales_vou.json on top):
// Voucher_Id numbered by ST_OUT_SAL_VOU_ID, Invoice_Id (ORG_VOU),
// Invoice_Type (TRNSF_TYPE), CUST_ORDER (TO_ST_ID), rows with Sales_Price
// (PRICE); its before-save handler also sets Transaction_Type to the voucher
// dictionary's initial value.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/persistent.h"
#include "core/types.h"
#include "modules/voucher_class.h"

namespace vdo {

class O_Abs_Detail_Class;

class TC_ST_ABS_Stock_Vou : public TVoucher_Class {
 public:
  const char* Class_Name() const override { return "TC_ST_ABS_Stock_Vou"; }
  T_Definition_Source Stored_Definition() const override;
  const O_Class_Handlers& Handlers() const override;

  // See the header comment. 0 when nothing is to be written.
  int Save2Disk() override;
  int Del_From_Disk() override { return TVoucher_Class::Del_From_Disk(); }

  // Binds Voucher_Id to the dictionary (the object's dictionary id
  // becomes it), reloads the property's settings from it and sets
  // Transaction_Type to the dictionary's initial value. A dictionary the
  // session lacks leaves Voucher_Id unbound and Transaction_Type empty.
  void set_voucher_dict(const std::string& dict_id);

  // The item rows.
  O_Abs_Detail_Class& Details() const;

  // ---- Handlers bound in the definition
  void C_Abstract_Stock_VoucherBefore_Save(T_Logic& OK);
  void C_Abstract_Stock_VoucherAfter_Save(T_Logic& /*OK*/) {}
  void C_Abstract_Stock_VoucherAfter_Delete(T_Logic& /*OK*/) {}
  void Detailed_AttributesSaved_Flds_Event(O_Flds& Flds);
  void Detailed_AttributesAfter_Save(T_Logic& /*OK*/) {}
  void Detailed_AttributesAfter_Delete(T_Logic& /*OK*/) {}
  // Branch_Id takes the BRANCH_ID of the store's ST_STORES_TBL row when
  // there is one; an empty or unknown store leaves it.
  void Store_IdChange(O_Persistent* Sender);

  // Whether a voucher without item rows is written; not stored.
  T_Logic Allow_Save_Empty_details = kLogicFalse;

 protected:
  void After_Create_Class() override;
};

class TC_ST_ABS_Stock_Sales_Vou : public TC_ST_ABS_Stock_Vou {
 public:
  const char* Class_Name() const override { return "TC_ST_ABS_Stock_Sales_Vou"; }
  T_Definition_Source Stored_Definition() const override;
  const O_Class_Handlers& Handlers() const override;

  // The base's handler, then Transaction_Type from the voucher dictionary.
  void Sales_VoucherBefore_Save(T_Logic& OK);
};

// The stock voucher's definition with a derived voucher's on top: a
// component of a name the base has takes the derived component's keys,
// other components are added, top-level keys override. Empty when either
// text is not JSON.
std::string Stock_Vou_Definition_With(std::string_view more_json);

// Registers the stock classes under their names ("TC_ST_ABS_Stock_Vou",
// "TC_ST_ABS_Stock_Sales_Vou", "TC_ST_ITEM_SET", "TC_DS_Package_Unit").
void Register_Stock_Classes();

}  // namespace vdo

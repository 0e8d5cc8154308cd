// The starter-kit service, its refusing default and the stock-voucher kit.
#include "distribution/network/starter_kit.h"

#include <memory>

#include "core/codec.h"
#include "core/decimal.h"
#include "core/status.h"
#include "core/text.h"
#include "distribution/core/item_queries.h"
#include "distribution/core/stock_masters.h"
#include "distribution/core/stock_qty.h"
#include "distribution/core/stock_vouchers.h"
#include "modules/detail_class.h"

namespace vdo {
namespace {

// Answers while no service is registered: the id is cleared and a nonzero status returned, so a
// caller that checks the status cannot take the refusal for "nothing to issue", which is 0 with an
// empty id.
class Refusing_Starter_Kit_Service : public O_Starter_Kit_Service {
 public:
  int Issue_Starter_Kit(const T_Starter_Kit_Request&, std::string& voucher_id) override {
    voucher_id.clear();
    return kErr_Rollback;
  }
};

// Null selects the refusing default; tested at each `Starter_Kit_Service` call, so a new
// registration counts from the next call.
O_Starter_Kit_Service* registered = nullptr;

constexpr const char* kKit_Type = "ST_IS_STO_O";
constexpr const char* kKit_Dict = "ST_OUT_STO_VOU_ID";

// A new voucher of the module under the session; null with the status.
std::unique_ptr<TC_ST_ABS_Stock_Vou> make_voucher(const T_Starter_Kit_Request& request, int& rc) {
  auto made = std::make_unique<TC_ST_ABS_Stock_Vou>();
  std::string error;
  rc = made->create_session_class(request.module_id.empty() ? "SA" : request.module_id, request.session_id, error);
  // The move is spelled out because a conditional expression, unlike a plain `return made`, does
  // not move a local by itself.
  return rc == 0 ? std::move(made) : nullptr;
}

}  // namespace

// A caller that swaps a service in for a while can hand the returned pointer back to restore the
// earlier one.
O_Starter_Kit_Service* Register_Starter_Kit_Service(O_Starter_Kit_Service* service) {
  O_Starter_Kit_Service* before = registered;
  registered = service;
  return before;
}

O_Starter_Kit_Service& Starter_Kit_Service() {
  static Refusing_Starter_Kit_Service refusing;
  return registered != nullptr ? *registered : refusing;
}

void Register_Starter_Kit_Service() {
  // Static, so the registered pointer stays valid after the return; a repeated call registers the
  // same object.
  static Stock_Starter_Kit_Service service;
  Register_Starter_Kit_Service(&service);
}

int Stock_Starter_Kit_Service::Issue_Starter_Kit(const T_Starter_Kit_Request& request, std::string& voucher_id) {
  voucher_id.clear();
  int rc = 0;
  // The voucher issued before goes first, rows and all.
  if (!Trim_Text(request.voucher_id).empty()) {
    auto old = make_voucher(request, rc);
    if (old == nullptr) return rc;
    old->set_prop_astext("Transaction_Type", kKit_Type);
    old->set_prop_astext("Voucher_Id", Trim_Text(request.voucher_id));
    // A previous voucher that is not found is passed over; only a failing delete stops the issue.
    if (old->Disk2Class_By_Key() == kLogicTrue)
      if ((rc = old->Del_From_Disk()) != 0) return rc;
  }
  TC_DS_Package_Unit package_class;
  std::string error;
  if ((rc = package_class.create_session_class(request.session_id, error)) != 0) return rc;
  TC_DS_Package_Unit* package = &package_class;
  package->set_prop_astext("Package_Unit_ID", Trim_Text(request.package_id));
  // By now the previous voucher is already deleted, so an empty or unknown package ends with 0, no
  // id and no old voucher.
  if (Trim_Text(request.package_id).empty() || package->Disk2Class_By_Key() != kLogicTrue) return 0;
  O_Abs_Detail_Class* items = package->Detail_By_Id("ITEMS_GRID");
  if (items == nullptr) return 0;

  auto voucher = make_voucher(request, rc);
  if (voucher == nullptr) return rc;
  voucher->set_voucher_dict(kKit_Dict);
  voucher->set_prop_astext("Transaction_Type", kKit_Type);
  voucher->set_prop_astext("Store_Id", request.store_id);
  voucher->set_prop_astext("Voucher_Date", request.date);
  voucher->set_prop_astext("V_DISTR_ID", request.doc_type);
  voucher->set_prop_astext("DISTR_ID", request.distr_id);
  voucher->set_prop_astext("ADescr", Utf8_To_Cp1256("سند صرف الباقة الأولية للعضو رقم ") + request.distr_id);
  voucher->set_prop_astext("LDescr", "Starter Kit For Distr No : " + request.distr_id);
  O_Abs_Detail_Class& rows = voucher->Details();
  for (int i = 0; i < items->Rows_Count(); ++i) {
    const std::string item = Trim_Text(items->Get_Col("ITEM_ID")->Get_AsText(i));
    Decimal qty;
    if (item.empty() || Text2Dec(items->Get_Col("QTY")->Get_AsText(i), qty) != 0) continue;
    // All or nothing per row: with 4 in store, a quantity of 5 is left out, not cut to 4, while a
    // quantity of 4 is issued.
    if (!request.issue_without_stock && Get_Item_Store_Qty(request.session_id, request.store_id, item) < qty) continue;
    // The result is one past the new row's index: 1 for the first row gives index 0.
    const int at = rows.Add_Empty_Row() - 1;
    rows.Get_Col("Item_Id")->Set_AsText(at, item);
    rows.Get_Col("Quantity")->Set_AsText(at, Dec2Text(qty));
    rows.Get_Col("Item_Cost")->Set_AsText(at, Dec2Text(Get_Item_Cost(request.session_id, item)));
  }
  if (rows.Rows_Count() == 0) return 0;
  if ((rc = voucher->Save2Disk()) != 0) return rc;
  // Read only after the save, as no id was set on the new voucher above; a failed save leaves
  // `voucher_id` empty.
  voucher_id = voucher->get_prop_astext("Voucher_Id");
  return 0;
}

}  // namespace vdo

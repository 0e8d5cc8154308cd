// The starter kit of a new distributor: the items of a package issued from
// a store on a stock-out voucher, asked for by the distributor screen
// while it saves the distributor. A small interface with a registry; the
// stock-voucher implementation below is registered by the program at
// start (`Register_Starter_Kit_Service`). The default refuses
// (kErr_Rollback), so a program that registered none never stores a
// distributor whose kit was asked for without it.
//
// The voucher (type "ST_IS_STO_O", numbered by ST_OUT_STO_VOU_ID): the
// store, the date, the document type as V_DISTR_ID, the distributor as
// DISTR_ID, the descriptions "Starter Kit For Distr No : " + id in both
// languages; one row per package item, its quantity the package's and its
// cost the item's (`Get_Item_Cost`). An item whose store quantity is below
// the package's is left out unless issuing without stock is allowed. A
// voucher without rows is not written (no id). A previous voucher of the
// distributor (`voucher_id`) is deleted first. Saved in the caller's
// transaction: its failure is the caller's to roll back.
#pragma once

#include <string>

namespace vdo {

struct T_Starter_Kit_Request {
  std::string session_id;
  std::string module_id;       // the asking screen's module
  std::string package_id;      // DS_STARTER_KIT_PACKAGE
  std::string store_id;        // DEF_ST
  std::string date;            // the join date
  std::string doc_type;        // DS_STARTER_KIT_DOC_TYPE
  bool issue_without_stock = false;  // ST_Z_QTY
  std::string distr_id;        // the owner: the new distributor
  std::string voucher_id;      // a voucher issued before, replaced
};

class O_Starter_Kit_Service {
 public:
  virtual ~O_Starter_Kit_Service() = default;
  // 0 with the voucher's id ("" when nothing was issued: no such package,
  // no row), else the failing step's status.
  virtual int Issue_Starter_Kit(const T_Starter_Kit_Request& request, std::string& voucher_id) = 0;
};

// Registers the service (not owned; null: the refusing default) and
// returns the one before.
O_Starter_Kit_Service* Register_Starter_Kit_Service(O_Starter_Kit_Service* service);
O_Starter_Kit_Service& Starter_Kit_Service();

// The stock-voucher kit of the header comment.
class Stock_Starter_Kit_Service : public O_Starter_Kit_Service {
 public:
  int Issue_Starter_Kit(const T_Starter_Kit_Request& request, std::string& voucher_id) override;
};

// Registers one process-wide `Stock_Starter_Kit_Service` (the program's
// start).
void Register_Starter_Kit_Service();

}  // namespace vdo

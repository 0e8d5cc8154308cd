// The membership-fee invoice: refused while no service is registered, and
// saved through the invoice voucher inside the caller's transaction once
// the invoices library's service is.
#include "distribution/invoices/fee_invoice_voucher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/status.h"
#include "invoice_db_fixture.h"

namespace vdo {
namespace {

using testing_invoices::Engine;
using testing_invoices::Invoice_Db_Test;
using Rows = std::vector<std::string>;

class Fee_Invoice_Test : public Invoice_Db_Test {
 protected:
  // Fees of 50 with a tax of 7, which the saved invoice must show as 57 after tax; credit alone
  // varies between the calls.
  T_Fee_Invoice_Request request(bool credit) {
    T_Fee_Invoice_Request r;
    r.session_id = kSession;
    r.module_id = "DS";
    r.distr_id = "N1";
    r.service_center = "L9";
    r.join_date = "2024-04-02";
    r.store_id = "S1";
    r.fee_item = "FEE";
    r.credit = credit;
    r.ds_shipment = "SH1";
    EXPECT_EQ(Text2Dec("50", r.reg_fees), 0);
    EXPECT_EQ(Text2Dec("7", r.reg_fees_tax), 0);
    return r;
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Fee_Invoice_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Fee_Invoice_Test, RefusedWithoutAServiceSavedThroughTheVoucherWithOne) {
  // Registering returns the service that was there, kept so it can be put back; nullptr leaves
  // none registered, which the refusal below needs.
  O_Fee_Invoice_Service* before = Register_Fee_Invoice_Service(nullptr);
  std::string type, id;
  EXPECT_EQ(Fee_Invoice_Service().Save_Fee_Invoice(request(false), type, id), kErr_Rollback);
  // The refusal must leave no row behind, so each count of the footprint is still 0.
  EXPECT_EQ(footprint(), "0/0/0/0");

  // The program's registration, then a service reading the test's
  // parameters in its place.
  Register_Invoice_Services();
  EXPECT_NE(&Fee_Invoice_Service(), nullptr);
  Voucher_Fee_Invoice_Service service;
  service.Params = params_.get();
  Register_Fee_Invoice_Service(&service);
  add_item("FEE", "1");
  ASSERT_EQ(Start_Session_Trans(kSession), 0);
  const int rc = Fee_Invoice_Service().Save_Fee_Invoice(request(true), type, id);
  // Ending the transaction has to give back the save's own result, and both must be 0 for the rows
  // to be read below.
  EXPECT_EQ(End_Session_Trans(kSession), rc);
  // Put back before the ASSERT on rc: a failing ASSERT returns at once, and the registry would go
  // on holding the address of a local service.
  Register_Fee_Invoice_Service(before);
  ASSERT_EQ(rc, 0) << messages_.boxes.size();
  EXPECT_EQ(type, "CR");
  // The join date becomes both DOC_DATE and VE_DATE, and the distributor N1 is also the requester.
  EXPECT_EQ(rows("SELECT DISTR_ID, DISTR_REQUESTER, SL_LOC_ID, DOC_DATE, VE_DATE, DS_SHIPMENT, STORE_ID, LREMARKS, "
                 "TOTAL_VAL, NET_VAL, INV_ADD_TAX, INV_NET_AFTER_TAX, VOU_SIGN FROM " +
                 physical("AR_INV_TBL") + " WHERE DOC_ID = :V",
                 id),
            Rows{"N1|N1|L9|2024-04-02|2024-04-02|SH1|S1|Distr. Fees Invoice|50|50|7|57|1"});
  EXPECT_EQ(rows("SELECT ITEM_ID, QTY, ST_QTY, PACK_UNITS, PRICE, NET_VALUE, NET_TOTAL, ITEM_BP FROM " +
                 physical("SA_INVOICES_ITEMS_TBL") + " WHERE DOC_ID = :V",
                 id),
            Rows{"FEE|1|1|1|50|50|50|0"});
  // Its tax record, from the given tax's invoice.
  EXPECT_EQ(count("DS_INV_HEADER_TAX_TBL"), 1);
}

}  // namespace
}  // namespace vdo

// What the item, offer, stock and invoice query tests share: a company of
// the test's own with only the tables a test names made, then the "SA"
// periods starting 2024-01-01, and rows written through the statement builders
// (every value bound, so hostile ids are stored as they are).
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "core/field_list.h"
#include "data/statements.h"
#include "session/periods.h"
#include "stock_db_fixture.h"

namespace vdo::testing_distr {

// Ids that break pasted SQL: a quote, a double quote, LIKE's wild cards and
// Arabic text in the system's code page.
inline const char* const kHostile_Ids[] = {"O'Neil", "a\"b", "50%_off", "\xC7\xE1\xD5\xE4\xDD"};

class Item_Queries_Test : public Distr_Db_Test {
 protected:
  void SetUp() override {
    Distr_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    Register_Stock_Classes();
    Register_Stock_Module();
    use_company(prefix_.substr(prefix_.size() - 6));
  }
  void TearDown() override {
    Free_Session_Periods(kSession);
    Distr_Db_Test::TearDown();
  }

  // Makes the named tables of the company.
  void make_tables(std::initializer_list<const char*> names) {
    const std::vector<Physical_Table_Schema> tables = distr_tables();
    for (const char* name : names) {
      bool made = false;
      for (const Physical_Table_Schema& t : tables)
        if (t.name == physical(name)) {
          ASSERT_EQ(Apply_Table_Schema(*setup_, t.name, t.columns, t.key, nullptr, t.unique_key, t.indexes), 0)
              << name << ": " << setup_->last_error().message;
          made = true;
        }
      ASSERT_TRUE(made) << name << " is not declared";
    }
    // After the tables: the periods' load reads the database's table list,
    // which the connection keeps.
    Get_Session_Periods(kSession, "SA")->SetYear_Start("2024-01-01");
  }
  void make_stock_tables() { make_tables({"ST_TRANS_HEADERS_TBL", "ST_TRANS_DETAILS_TBL"}); }
  void make_invoice_tables() { make_tables({"AR_INV_TBL", "SA_INVOICES_ITEMS_TBL"}); }

  void insert(const char* table, O_Flds& rec) { ASSERT_EQ(Insert_Table_Rec(kSession, "SA", table, rec), 0) << table; }

  // A stock voucher header: type, id, store, the distributor it is for,
  // the original voucher and the transfer type.
  void add_header(const std::string& type, const std::string& vou, const std::string& store,
                  const std::string& distr, const std::string& org_vou = "", const std::string& trnsf = "") {
    O_Flds rec;
    rec.Add_Text_Fld("TRANS_TYPE", type);
    rec.Add_Text_Fld("VOU_ID", vou);
    rec.Add_Text_Fld("STORE_ID", store);
    if (!distr.empty()) rec.Add_Text_Fld("V_DISTR_ID", distr);
    rec.Add_Text_Fld("ORG_VOU", org_vou);
    rec.Add_Text_Fld("TRNSF_TYPE", trnsf);
    insert("ST_TRANS_HEADERS_TBL", rec);
  }
  // A voucher line; no sign leaves VOU_SIGN null.
  void add_line(const std::string& type, const std::string& vou, const std::string& item, const std::string& store,
                long double qty, std::optional<int> sign) {
    O_Flds rec;
    rec.Add_Text_Fld("TRANS_TYPE", type);
    rec.Add_Text_Fld("VOU_ID", vou);
    rec.Add_Text_Fld("ITEM_ID", item);
    rec.Add_Text_Fld("STORE_ID", store);
    rec.Add_Num_Fld("QTY", qty);
    if (sign) rec.Add_Num_Fld("VOU_SIGN", *sign);
    insert("ST_TRANS_DETAILS_TBL", rec);
  }
};

}  // namespace vdo::testing_distr

// Item, offer and invoice queries and the next distributor id on each
// engine: costs and category items, the offer valid on a date, the package
// invoice of a period, returned BP, invoice totals in decimals, gift
// quantities by gift type, distributor ids that stay within their prefix
// and width, and hostile ids.
#include "distribution/core/item_queries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/status.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "distribution/core/ds_globals.h"
#include "item_queries_fixture.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Item_Queries_Test;
using testing_distr::kHostile_Ids;

// Every test here runs the same way: make only the tables its queries read, write rows through the
// add_ helpers, then call the query functions on kSession and compare. The tables must exist
// before the first row, because each row helper ends in the fixture's insert. A failed ASSERT
// inside a helper leaves only that helper, so the test goes on with the row missing. Most helpers
// fill one table each, while add_dict registers a dictionary in the session instead.
class Item_Query_Test : public Item_Queries_Test {
 protected:
  void add_item(const std::string& id, const std::string& category, long double cost) {
    O_Flds rec;
    rec.Add_Text_Fld("ITEM_ID", id);
    rec.Add_Text_Fld("DS_ITEM_CATEGORY", category);
    rec.Add_Num_Fld("COST", cost);
    insert("ST_ITEM_TBL", rec);
  }
  // OFFER_ITEM_QTY is left out of the row, so a value found under that name after a lookup can't
  // have come from this helper.
  void add_offer(const std::string& item, const std::string& from, const std::string& to, long double prize_qty) {
    O_Flds rec;
    rec.Add_Text_Fld("ITEM_ID", item);
    rec.Add_Date_Fld("FROM_DATE", from);
    rec.Add_Date_Fld("TO_DATE", to);
    rec.Add_Num_Fld("PRIZE_ITEM_QTY", prize_qty);
    insert("DS_ITEM_OFFER_TBL", rec);
  }
  // The defaults describe a positive invoice that isn't void and has no package, so a test names
  // only what matters to it. Designated initializers must follow the order of declaration, so
  // moving a member here breaks the calls that name it.
  struct Inv {
    std::string type, id, distr, date;
    int sign = 1;
    long double bp = 0, total = 0;
    std::string void_flag = "0", has_package = "0", add_time = "10:00:00", org_inv;
  };
  // BP and total go in as given, and the sign is kept apart in VOU_SIGN: a return of 10 BP is bp
  // 10 with sign -1, not bp -10. Each field is added even when it holds its default, so ORG_INV_ID
  // gets an empty text for an ordinary invoice.
  void add_invoice(const Inv& inv) {
    O_Flds rec;
    rec.Add_Text_Fld("FLAG_TYPE", inv.type);
    rec.Add_Text_Fld("DOC_ID", inv.id);
    rec.Add_Text_Fld("DISTR_ID", inv.distr);
    rec.Add_Date_Fld("DOC_DATE", inv.date);
    rec.Add_Num_Fld("VOU_SIGN", inv.sign);
    rec.Add_Num_Fld("TOTAL_BP", inv.bp);
    rec.Add_Num_Fld("TOTAL_VAL", inv.total);
    rec.Add_Text_Fld("VOID", inv.void_flag);
    rec.Add_Text_Fld("HAS_PACKAGE", inv.has_package);
    rec.Add_Text_Fld("ADD_TIME", inv.add_time);
    rec.Add_Text_Fld("ORG_INV_ID", inv.org_inv);
    insert("AR_INV_TBL", rec);
  }
  // A line belongs to a header by type and number together, but the type is DOC_TYPE here and
  // FLAG_TYPE in AR_INV_TBL. Nothing checks that the header exists, which lets a test store lines
  // without one.
  void add_inv_line(const std::string& type, const std::string& id, const std::string& item, long double qty,
                    const std::string& gift_type, long double net_total) {
    O_Flds rec;
    rec.Add_Text_Fld("DOC_TYPE", type);
    rec.Add_Text_Fld("DOC_ID", id);
    rec.Add_Text_Fld("ITEM_ID", item);
    rec.Add_Num_Fld("QTY", qty);
    rec.Add_Text_Fld("GIFT_TYPE", gift_type);
    rec.Add_Num_Fld("NET_TOTAL", net_total);
    insert("SA_INVOICES_ITEMS_TBL", rec);
  }
  void add_dict(const std::string& id, int length, int decimals) {
    auto dict = std::make_shared<O_Dict>();
    dict->SetId(id);
    dict->Format().SetLength(length);
    dict->Format().SetDec(decimals);
    ASSERT_NE(Add_Session_Dict(kSession, dict), nullptr);
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, Item_Query_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

TEST_P(Item_Query_Test, CostAndCategoryItems) {
  make_tables({"ST_ITEM_TBL"});
  // B goes in before A, so that getting "A" first below shows an order by id and not by insertion.
  add_item("B", "C1", 3);
  add_item("A", "C1", 12.5);
  add_item("C", "C2", 1);
  EXPECT_EQ(Dec2Text(Get_Item_Cost(kSession, "A")), "12.5");
  EXPECT_EQ(Dec2Text(Get_Item_Cost(kSession, "NONE")), "0");
  EXPECT_EQ(Get_Category_Item(kSession, "C1"), "A");
  EXPECT_EQ(Get_Category_Item(kSession, "C9"), "");
  EXPECT_EQ(*Get_Category_Items(kSession, "C1"), (TStringList{"A", "B"}));
  // A category without items gives an empty list, not a null pointer; the calls here dereference
  // the result directly.
  EXPECT_TRUE(Get_Category_Items(kSession, "C9")->empty());
}

// On 2024-03-15 both offers of X are valid, and the one from 2024-03-01 wins over the one from
// 2024-01-01. By 2024-04-01 the March offer has ended and the year's offer is found again.
TEST_P(Item_Query_Test, OfferThatStartedLastWinsAndFieldsAlreadyThereStay) {
  make_tables({"DS_ITEM_OFFER_TBL"});
  add_offer("X", "2024-01-01", "2024-12-31", 1);
  add_offer("X", "2024-03-01", "2024-03-31", 2);
  add_offer("Y", "2024-03-01", "2024-03-31", 3);
  O_Flds flds;
  flds.Add_Text_Fld("OFFER_ITEM_QTY", "kept");
  ASSERT_EQ(Get_Item_Offer(kSession, "X", "2024-03-15", flds), 0);
  EXPECT_EQ(flds.AsText("FROM_DATE"), "2024-03-01");
  EXPECT_EQ(flds.AsNum("PRIZE_ITEM_QTY"), 2);
  EXPECT_EQ(flds.AsText("OFFER_ITEM_QTY"), "kept");
  // A fresh record is needed: fields already present are kept, so reusing flds would still show
  // FROM_DATE 2024-03-01.
  O_Flds other;
  ASSERT_EQ(Get_Item_Offer(kSession, "X", "2024-04-01", other), 0);
  EXPECT_EQ(other.AsText("FROM_DATE"), "2024-01-01");
  O_Flds none;
  EXPECT_EQ(Get_Item_Offer(kSession, "X", "2025-01-01", none), kErr_Code_Not_In_Master);
  EXPECT_EQ(Get_Item_Offer(kSession, "Z", "2024-03-15", none), kErr_Code_Not_In_Master);
}

TEST_P(Item_Query_Test, PackageInvoiceOfThePeriodAndReturnedBP) {
  make_invoice_tables();
  // P1 and P2 share a date, so ADD_TIME decides and 11:00 beats 10:00. The next three each fail
  // one condition: P3 is later but has no package, P4 falls in February, and P5 belongs to D2.
  add_invoice({.type = "CA", .id = "P1", .distr = "D1", .date = "2024-03-05", .has_package = "1", .add_time = "10:00:00"});
  add_invoice({.type = "CA", .id = "P2", .distr = "D1", .date = "2024-03-05", .has_package = "1", .add_time = "11:00:00"});
  add_invoice({.type = "CA", .id = "P3", .distr = "D1", .date = "2024-03-20", .has_package = "0"});
  add_invoice({.type = "CA", .id = "P4", .distr = "D1", .date = "2024-02-28", .has_package = "1"});
  add_invoice({.type = "CA", .id = "P5", .distr = "D2", .date = "2024-03-25", .has_package = "1"});
  O_Flds found;
  // The date only picks the period, here March since the periods are monthly from 2024-01-01; P2
  // itself is dated ten days earlier.
  ASSERT_EQ(Get_Distr_Package_Invoice(kSession, "D1", "2024-03-15", found), 0);
  EXPECT_EQ(found.AsText("DOC_ID"), "P2");
  O_Flds none;
  EXPECT_EQ(Get_Distr_Package_Invoice(kSession, "D1", "2024-04-10", none), kErr_No_Data);

  add_invoice({.type = "RC", .id = "R1", .distr = "D1", .date = "2024-03-06", .sign = -1, .bp = 10, .org_inv = "P1"});
  // A void return counts too.
  add_invoice({.type = "RC", .id = "R2", .distr = "D1", .date = "2024-03-07", .sign = -1, .bp = 5, .void_flag = "1",
               .org_inv = "P1"});
  // This return is of P2, so its 7 BP stay out of P1's figure: 10 + 5 = 15, given as a positive
  // number although the returns carry sign -1.
  add_invoice({.type = "RC", .id = "R3", .distr = "D1", .date = "2024-03-07", .sign = -1, .bp = 7, .org_inv = "P2"});
  EXPECT_EQ(Get_Returned_BP(kSession, "RC", "P1"), 15);
  EXPECT_EQ(Get_Returned_BP(kSession, "RD", "P1"), 0);
  EXPECT_EQ(Get_Returned_BP(kSession, "RC", "P9"), 0);
}

TEST_P(Item_Query_Test, InvoiceTotalComparesRoundedDecimals) {
  make_invoice_tables();
  // Two decimals for amounts make 0.304 round to 0.30 and pass, while 0.31 stays different and is
  // refused.
  add_dict("S_LOCAL_AMOUNT", 12, 2);
  add_invoice({.type = "CA", .id = "T1", .distr = "D1", .date = "2024-03-05", .total = 0.3});
  // 0.1 and 0.2 have no exact binary form and their double sum isn't equal to 0.3, so this total
  // matches only when compared as rounded decimals.
  add_inv_line("CA", "T1", "X", 1, "0", 0.1);
  add_inv_line("CA", "T1", "Y", 1, "0", 0.2);
  add_inv_line("CR", "T1", "Y", 1, "0", 5);  // another type, same number
  // The expected amounts are texts, so that Text2Dec reads them without passing through floating
  // point. T9 is refused even with 0, so a missing invoice doesn't count as one that adds up to
  // nothing.
  struct Row {
    const char* type;
    const char* id;
    const char* expected;
    int result;
  } rows[] = {
      {"CA", "T1", "0.3", 0},
      {"CA", "T1", "0.304", 0},  // the same amount at two decimals
      {"CA", "T1", "0.31", kDS_Incorrect_Inv_Total},
      {"CA", "T9", "0", kDS_Incorrect_Inv_Total},  // no such invoice
      {"CR", "T1", "5", kDS_Incorrect_Inv_Total},  // lines without a header
  };
  for (const Row& r : rows) {
    Decimal expected;
    ASSERT_EQ(Text2Dec(r.expected, expected), 0);
    EXPECT_EQ(Check_Invoice_Total(kSession, r.type, r.id, expected), r.result) << r.type << r.id << " " << r.expected;
  }
}

TEST_P(Item_Query_Test, GiftQuantityByGiftTypeWithReturnsSubtracted) {
  make_invoice_tables();
  add_invoice({.type = "CA", .id = "G1", .distr = "D1", .date = "2024-03-05"});
  add_inv_line("CA", "G1", "P", 2, "3", 0);
  add_inv_line("CA", "G1", "P", 1, "0", 10);
  add_inv_line("CA", "G1", "Q", 4, "3", 0);
  add_invoice({.type = "RC", .id = "G2", .distr = "D1", .date = "2024-03-06", .sign = -1});
  add_inv_line("RC", "G2", "P", 1, "3", 0);
  // G3 is void, G4 lies outside March and G5 belongs to D2. Their large, distinct quantities make
  // it plain which one slipped in if a sum goes wrong.
  add_invoice({.type = "CA", .id = "G3", .distr = "D1", .date = "2024-03-07", .void_flag = "1"});
  add_inv_line("CA", "G3", "P", 50, "3", 0);
  add_invoice({.type = "CA", .id = "G4", .distr = "D1", .date = "2024-05-01"});
  add_inv_line("CA", "G4", "P", 60, "3", 0);
  add_invoice({.type = "CA", .id = "G5", .distr = "D2", .date = "2024-03-05"});
  add_inv_line("CA", "G5", "P", 70, "3", 0);
  // Gift type -1 takes all types and an empty item takes all items. For P, type 3 gives 2 - 1 = 1
  // and type 0 gives 1, so -1 gives 2; for all items, type 3 gives P's 1 plus Q's 4 = 5.
  struct Row {
    const char* item;
    int gift_type;
    const char* qty;
  } rows[] = {{"P", -1, "2"}, {"P", 3, "1"}, {"P", 0, "1"}, {"", 3, "5"}, {"Q", 1, "0"}};
  for (const Row& r : rows)
    EXPECT_EQ(Dec2Text(Get_Distr_Item_Gift_Qty(kSession, "D1", r.item, "2024-03-01", "2024-03-31", r.gift_type)),
              r.qty)
        << r.item << " " << r.gift_type;
}

TEST_P(Item_Query_Test, NextDistributorIdStaysWithinItsPrefixAndWidth) {
  make_tables({"DS_DISTR_TBL"});
  // Ids 8 characters long: the program's distributor dictionary when an
  // earlier test registered it (its length given back at the end), else
  // the session's own.
  O_Dict* dict = Get_Dict_By_Id(kSession, "DS_DISTR");
  if (dict == nullptr) {
    add_dict("DS_DISTR", 8, 0);
    dict = Get_Dict_By_Id(kSession, "DS_DISTR");
  }
  ASSERT_NE(dict, nullptr);
  const int length = dict->Format().Length();
  dict->Format().SetLength(8);
  // If "_" or "%" acted as a wild card, "0_" and "0%" would match these ids, and the last two
  // cases below would find a distributor to count on from.
  for (const char* id : {"01000010", "01000099", "02999999", "0A000001"}) {
    O_Flds rec;
    rec.Add_Text_Fld("DISTR_ID", id);
    insert("DS_DISTR_TBL", rec);
  }
  auto& cache = DS_Globals().Sales_Locations_Cache;
  // The cache is global to the program, so it is set aside here and moved back at the end;
  // otherwise later tests would see these two locations.
  std::unique_ptr<O_Data_Table> saved = std::move(cache);
  cache = std::make_unique<O_Data_Table>();
  cache->Add_Column("SL_LOC_ID", IS_TEXT, "SL_LOC_ID");
  cache->Add_Column("FROM_DISTR_ID", IS_TEXT, "FROM_DISTR_ID");
  cache->Add_Empty_Row();
  cache->Set_Cell_AsText("SL_LOC_ID", 0, "05");
  cache->Set_Cell_AsText("FROM_DISTR_ID", 0, "05000500");
  cache->Add_Empty_Row();
  cache->Set_Cell_AsText("SL_LOC_ID", 1, "07");  // a centre saved without a first id
  struct Row {
    const char* prefix;
    const char* next;
  } rows[] = {
      {"01", "01000100"},  // after the last of the prefix
      {"03", "03000001"},  // no distributor, no location
      {"05", "05000501"},  // the location's first id
      {"07", "07000001"},  // the location has no first id: as with no location
      {"02", ""},          // 02999999 + 1 would belong to another centre
      {"0_", ""},          // "_" is no wild card: nothing matches, "0_000000" is no number
      {"0%", ""},
  };
  // EXPECT and not ASSERT: a fatal failure would leave the test before the cache and the
  // dictionary's length are put back.
  for (const Row& r : rows) EXPECT_EQ(Next_Distr_Id(kSession, r.prefix), r.next) << r.prefix;
  cache = std::move(saved);
  dict->Format().SetLength(length);
}

TEST_P(Item_Query_Test, HostileIdsRoundTrip) {
  make_tables({"ST_ITEM_TBL", "DS_ITEM_OFFER_TBL", "AR_INV_TBL", "SA_INVOICES_ITEMS_TBL"});
  // The rows of all the ids are stored before the first lookup, so an id that also matched
  // another's rows would show up in the sums.
  for (const char* id : kHostile_Ids) {
    add_item(id, id, 4);
    add_offer(id, "2024-01-01", "2024-12-31", 1);
    add_invoice({.type = "CA", .id = id, .distr = id, .date = "2024-03-05", .total = 6, .has_package = "1"});
    add_inv_line("CA", id, id, 3, "3", 6);
    // The return has the same number as the invoice and differs by type. It has no lines, so the
    // gift quantity below stays 3.
    add_invoice({.type = "RC", .id = id, .distr = id, .date = "2024-03-06", .sign = -1, .bp = 2, .org_inv = id});
  }
  for (const char* id : kHostile_Ids) {
    EXPECT_EQ(Dec2Text(Get_Item_Cost(kSession, id)), "4") << id;
    EXPECT_EQ(Get_Category_Item(kSession, id), id);
    O_Flds offer;
    EXPECT_EQ(Get_Item_Offer(kSession, id, "2024-03-05", offer), 0) << id;
    O_Flds inv;
    ASSERT_EQ(Get_Distr_Package_Invoice(kSession, id, "2024-03-15", inv), 0) << id;
    EXPECT_EQ(inv.AsText("DOC_ID"), id);
    EXPECT_EQ(Get_Returned_BP(kSession, "RC", id), 2) << id;
    EXPECT_EQ(Check_Invoice_Total(kSession, "CA", id, Decimal::Of_Int(6)), 0) << id;
    EXPECT_EQ(Dec2Text(Get_Distr_Item_Gift_Qty(kSession, id, id, "2024-03-01", "2024-03-31", 3)), "3") << id;
  }
}

}  // namespace
}  // namespace vdo

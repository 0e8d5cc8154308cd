// The item offer record, its matching of invoice lines and the list of
// offers valid on a date (see offer_item.h).
#include "distribution/invoices/offer_item.h"

#include <string_view>

#include "core/field_list.h"
#include "core/number.h"
#include "core/sql_text.h"
#include "core/status.h"
#include "distribution/invoices/bound_query.h"
#include "distribution/invoices/offer_bp.h"
#include "modules/detail_class.h"

namespace vdo {

namespace embedded {
// A const at namespace scope is private to its source file by default; extern makes this name
// refer to the one definition that is linked in.
extern const std::string_view k_tc_ds_offer_for_item_json;
}

namespace {

// A number cell of an in-memory table as a decimal; 0 when not a number.
Decimal cell_dec(const O_Data_Table& table, const char* column, int row) {
  Decimal out;
  return Text2Dec(table.Get_Cell_AsText(column, row), out) == 0 ? out : Decimal();
}

// The first row whose ITEM_ID is the item; -1 when none.
int find_item_row(const O_Data_Table& table, const std::string& item) {
  // Takes the lowest row on purpose: items_matched_times deletes the row found, so another line of
  // the same item is still there for a later search.
  for (int row = 0; row < table.Rows_Count(); ++row)
    if (table.Get_Cell_AsText("ITEM_ID", row) == item) return row;
  return -1;
}

}  // namespace

T_Definition_Source TC_DS_OFFER_FOR_ITEM::Stored_Definition() const {
  return {"tc_ds_offer_for_item.json", embedded::k_tc_ds_offer_for_item_json};
}

const O_Class_Handlers& TC_DS_OFFER_FOR_ITEM::Handlers() const {
  // Built once, on the first call, and shared by all objects of the class.
  static const O_Class_Handlers table = [] {
    O_Class_Handlers t(&O_Abs_Class::Own_Handlers());
    // Each name is the id of a detail followed by KeyFldsEvent, so a detail renamed in the
    // definition needs its handler renamed too.
    t.Add("ITEM_DetailedKeyFldsEvent", &TC_DS_OFFER_FOR_ITEM::ITEM_DetailedKeyFldsEvent);
    t.Add("bonus_DetailedKeyFldsEvent", &TC_DS_OFFER_FOR_ITEM::bonus_DetailedKeyFldsEvent);
    return t;
  }();
  return table;
}

std::string TC_DS_OFFER_FOR_ITEM::Code() const { return get_prop_astext("DS_OFFER_FOR_ITEM"); }

// A value that cannot be held as a decimal reads as 0.
Decimal TC_DS_OFFER_FOR_ITEM::Qty_For_Offer() const {
  Decimal out;
  return Num2Dec(Get_Prop("QTY_FOR_OFFER")->AsNum(), out) == 0 ? out : Decimal();
}

bool TC_DS_OFFER_FOR_ITEM::Choosen() const { return get_prop_astext("CHOOSEN") == "1"; }

int TC_DS_OFFER_FOR_ITEM::Gift_Type() const { return Choosen() ? kGift_Item_Offer_Choice : kGift_Item_Offer; }

O_Abs_Detail_Class& TC_DS_OFFER_FOR_ITEM::ITEM_Detailed() const { return *Detail_By_Id("ITEM_Detailed"); }
O_Abs_Detail_Class& TC_DS_OFFER_FOR_ITEM::bonus_Detailed() const { return *Detail_By_Id("bonus_Detailed"); }

// The code is read when the event runs, so DS_OFFER_FOR_ITEM must be set before the details are
// loaded. ITEM_TYPE keeps the bonus rows of the same table out of this detail.
void TC_DS_OFFER_FOR_ITEM::ITEM_DetailedKeyFldsEvent(O_Flds& Flds) {
  Flds.Add_Text_Fld("DS_OFFER_FOR_ITEM", Code());
  Flds.Add_Text_Fld("ITEM_TYPE", kOffer_Item_Row);
}

void TC_DS_OFFER_FOR_ITEM::bonus_DetailedKeyFldsEvent(O_Flds& Flds) {
  Flds.Add_Text_Fld("DS_OFFER_FOR_ITEM", Code());
  Flds.Add_Text_Fld("ITEM_TYPE", kOffer_Bonus_Row);
}

// Follows the status convention, so 0 means a match. Quantities play no part: one returned piece
// of a counted item is enough.
int TC_DS_OFFER_FOR_ITEM::items_has_one_matched(const O_Data_Table& item_data) const {
  const O_Abs_Detail_Class& rows = ITEM_Detailed();
  for (int row = 0; row < rows.Rows_Count(); ++row)
    if (find_item_row(item_data, rows.Get_Col("ITEM_ID")->Get_AsText(row)) >= 0) return 0;
  return -1;
}

// With QTY_FOR_OFFER 10 and lines of 7 and 16 for two counted items, the sum 23 earns the offer 2
// times. Since matched lines are removed, the order in which offers are tried on one table affects
// what each can earn.
int TC_DS_OFFER_FOR_ITEM::items_matched_times(O_Data_Table& item_data) const {
  const O_Abs_Detail_Class& rows = ITEM_Detailed();
  Dec_Sum sum;
  for (int row = 0; row < rows.Rows_Count(); ++row) {
    const int line = find_item_row(item_data, rows.Get_Col("ITEM_ID")->Get_AsText(row));
    if (line < 0) continue;
    // The quantity must be read before the deletion, after which this index no longer stands for
    // the same line.
    sum.Add(cell_dec(item_data, "QTY", line));
    item_data.Delete_Record(line);
  }
  if (sum.Status() != 0 || sum.Total().Sign() <= 0) return 0;
  return Dec_Times(sum.Total(), Qty_For_Offer());
}

// The alias goes directly before the column name, so it must bring its own dot: "B." gives
// B.ITEM_ID.
std::string TC_DS_OFFER_FOR_ITEM::bonus_items_as_filter(const std::string& alias) const {
  const std::string field = (alias.empty() ? std::string() : alias) + "ITEM_ID";
  const O_Abs_Detail_Class& rows = bonus_Detailed();
  std::string out;
  for (int row = 0; row < rows.Rows_Count(); ++row) {
    if (!out.empty()) out += "OR";
    out += "(" + field + "=" + Sql_Literal(rows.Get_Col("BONUS_ITEM_ID")->Get_AsText(row)) + ")";
  }
  // The outer parentheses hold the OR terms together when the filter is joined to other conditions
  // with And. An empty result must not be joined at all.
  return out.empty() ? out : "(" + out + ")";
}

// The separator depends on the row number, not on the text so far, so a blank code keeps its
// place: A, blank, C gives "A;;C".
std::string TC_DS_OFFER_FOR_ITEM::bonus_items_astext() const {
  const O_Abs_Detail_Class& rows = bonus_Detailed();
  std::string out;
  for (int row = 0; row < rows.Rows_Count(); ++row)
    out += (row > 0 ? ";" : "") + rows.Get_Col("BONUS_ITEM_ID")->Get_AsText(row);
  return out;
}

std::unique_ptr<TC_DS_OFFER_FOR_ITEM> Create_DS_OFFER_FOR_ITEM(const std::string& session_id, std::string& error) {
  auto offer = std::make_unique<TC_DS_OFFER_FOR_ITEM>();
  if (offer->create_session_class(session_id, error) != 0) return nullptr;
  return offer;
}

void Register_DS_OFFER_FOR_ITEM_Class() {
  Register_Class("TC_DS_OFFER_FOR_ITEM", [] { return std::make_unique<TC_DS_OFFER_FOR_ITEM>(); });
}

// The list keeps ownership; the pointer is no longer valid after Clear.
TC_DS_OFFER_FOR_ITEM* C_DS_Offer_for_item_List::Get_Item(int Index) const {
  return Index >= 0 && Index < Count() ? f_offers[static_cast<std::size_t>(Index)].get() : nullptr;
}

int Load_Offer_For_Item_List(const std::string& session_id, const std::string& Date, C_DS_Offer_for_item_List& List) {
  List.Clear();
  O_Query query;
  if (const int rc = Open_Bound(query, session_id,
                                {"Select A.DS_OFFER_FOR_ITEM", "From &DS_Offer_FOR_ITEM_TBL A",
                                 "Where A.FROM_DATE <= :OFFER_DATE", "And A.TO_DATE >= :OFFER_DATE",
                                 "And A.HELD = :HELD", "Order By A.DS_Offer_FOR_ITEM"},
                                {{"OFFER_DATE", Date}, {"HELD", "0"}});
      rc != 0)
    return rc;
  for (; !query.Eof(); query.Next()) {
    std::string error;
    std::unique_ptr<TC_DS_OFFER_FOR_ITEM> offer = Create_DS_OFFER_FOR_ITEM(session_id, error);
    if (!offer) {
      // Offers loaded before the failure are dropped, so the caller never gets a partial list.
      List.Clear();
      return kErr_Invalid_Data;
    }
    // The key has to be in place before Disk2Class_By_Key, which loads by it.
    offer->set_prop_astext("DS_OFFER_FOR_ITEM", query.Stored_Text("DS_OFFER_FOR_ITEM"));
    offer->Disk2Class_By_Key();
    List.Add(std::move(offer));
  }
  return 0;
}

void Get_Matched_Offers_Bonus_Items(const C_DS_Offer_for_item_List& List, const O_Data_Table& items,
                                    O_Data_Table& result) {
  // The result is emptied before the items are read, so the two must not be the same table.
  result.Clear();
  result.Add_text_Column("ITEM_ID");
  result.Add_text_Column("DS_OFFER_FOR_ITEM");
  result.Add_text_Column("GIFT_TYPE");
  result.Add_num_Column("QTY");
  // Offers are handled independently: a bonus item given by two matching offers appears twice,
  // each row with its own offer code.
  for (int i = 0; i < List.Count(); ++i) {
    const TC_DS_OFFER_FOR_ITEM& offer = *List.Get_Item(i);
    if (offer.items_has_one_matched(items) != 0) continue;
    const O_Abs_Detail_Class& bonus = offer.bonus_Detailed();
    for (int row = 0; row < bonus.Rows_Count(); ++row) {
      // The returned value is used as the new row count, so one less is the index of the added
      // row.
      const int added = result.Add_Empty_Row() - 1;
      result.Set_Cell_AsText("ITEM_ID", added, bonus.Get_Col("BONUS_ITEM_ID")->Get_AsText(row));
      result.Set_Cell_AsText("DS_OFFER_FOR_ITEM", added, offer.Code());
      result.Set_Cell_AsText("GIFT_TYPE", added, std::to_string(offer.Gift_Type()));
    }
  }
}

}  // namespace vdo

// The writes of the item master screens (see item_master_writes.h).
#include "distribution/documents/item_master_writes.h"

#include <utility>

#include "core/data_table.h"
#include "core/field_list.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/record_save.h"
#include "distribution/shipments/bound_lists.h"

namespace vdo {

namespace {

// Writes item prices, delivery flags, tax fields, alternative groups and maximum quantities per
// store, and reads back the last two. A price sheet passes through three steps:
// Drop_Item_Sheet_Heading removes a heading row, Read_Item_Price_Rows turns the cells into typed
// rows, and Write_Item_Prices stores them. The writers stop at the first failing statement and
// return its status. No transaction is opened or rolled back here, so what was written before a
// failure is left to the caller to undo.
constexpr const char* kAlt_Item_Tbl = "ST_ALT_ITEM_TBL";
constexpr const char* kStore_Item_Tbl = "DS_STORE_ITEM_TBL";
constexpr const char* kItem_Master_Module = "SA";

// Runs the lines with the values bound; kErr_Code_Not_In_Master when the
// statement touched no row.
int Exec_On_Item(O_Query& query, const std::string& session_id, const Bound_Values& values) {
  // The caller has already set the SQL text, so one query can be run again and again with new
  // values.
  for (const auto& [name, value] : values) query.Params().Set_Text(name, value);
  if (const int rc = query.Exec_Query(session_id); rc != 0) return rc;
  return query.Rows_Affected() > 0 ? 0 : kErr_Code_Not_In_Master;
}

// Unlike Exec_On_Item, a statement that touches no row counts as success here.
int Exec_Item_Master_Lines(const std::string& session_id, TStringList lines, const Bound_Values& values) {
  O_Query query;
  query.SQL() = std::move(lines);
  for (const auto& [name, value] : values) query.Params().Set_Text(name, value);
  return query.Exec_Query(session_id);
}

int Open_Item_Master_Select(O_Query& query, const std::string& session_id, TStringList lines, const Bound_Values& values) {
  query.SQL() = std::move(lines);
  for (const auto& [name, value] : values) query.Params().Set_Text(name, value);
  return query.Open_Query(session_id);
}

// The cell's number; a blank cell reads 0.
int Loaded_Cell_Dec(const O_Data_Table& table, int row, int col, Decimal& out) {
  out = Decimal();
  // A column the sheet lacks has an index below 0 and reads as 0 like a blank cell, so the price
  // write stores 0 for it.
  if (col < 0) return 0;
  return Text2Dec(Trim_Text(std::string(table.raw_cell(row, col))), out);
}

}  // namespace

// The result is a message number; 0 means the type has none.
int Alt_Item_Type_Message(int main_item_type) {
  switch (main_item_type) {
    case 0:
      return kAlt_Item_Type_0;
    case 1:
      return kAlt_Item_Type_1;
    case 2:
      return kAlt_Item_Type_2;
    default:
      return 0;
  }
}

void Drop_Item_Sheet_Heading(O_Data_Table& table) {
  const int item_col = table.Get_Col_Index("ITEM_ID_COL");
  if (item_col < 0 || table.Rows_Count() == 0) return;
  // A heading is recognised by its item cell repeating the column's own name, in upper or lower
  // case, and only in the first row. Left in place, it would be read as an item called
  // ITEM_ID_COL.
  if (Upper_Text(Trim_Text(std::string(table.raw_cell(0, item_col)))) == "ITEM_ID_COL") table.Delete_Record(0);
}

int Read_Item_Price_Rows(const O_Data_Table& table, std::vector<Item_Price_Row>& rows, std::string& failed_item) {
  rows.clear();
  failed_item.clear();
  const int item_col = table.Get_Col_Index("ITEM_ID_COL");
  // A sheet without the item column gives no rows and still returns 0, so a caller who needs rows
  // must check for an empty list.
  if (item_col < 0) return 0;
  const int price_col = table.Get_Col_Index("PRICE");
  const int bv_col = table.Get_Col_Index("BV");
  const int bp_col = table.Get_Col_Index("BP");
  for (int r = 0; r < table.Rows_Count(); ++r) {
    Item_Price_Row row;
    row.item = Trim_Text(std::string(table.raw_cell(r, item_col)));
    // Rows without an item are skipped before their numbers are read, so a bad price in such a row
    // is no failure.
    if (row.item.empty()) continue;
    if (Loaded_Cell_Dec(table, r, price_col, row.price) != 0 || Loaded_Cell_Dec(table, r, bv_col, row.bv) != 0 ||
        Loaded_Cell_Dec(table, r, bp_col, row.bp) != 0) {
      // Rows read before the bad one stay in the list, so the status must be checked before the
      // list is used.
      failed_item = row.item;
      return kErr_Invalid_Data;
    }
    rows.push_back(std::move(row));
  }
  return 0;
}

int Write_Item_Prices(const std::string& session_id, const std::vector<Item_Price_Row>& rows,
                      std::string& failed_item) {
  failed_item.clear();
  // One text for every row: the engine prepares it once.
  O_Query query;
  // The column names differ from the values they take: BP is stored in VOLUM and BV in WEIGHT.
  query.SQL() = {"update &ST_ITEM_TBL", "set VOLUM = :BP, WEIGHT = :BV, PRICE = :PRICE", "where ITEM_ID = :ITEM_ID"};
  for (const Item_Price_Row& row : rows) {
    const int rc = Exec_On_Item(
        query, session_id,
        {{"BP", Dec2Text(row.bp)}, {"BV", Dec2Text(row.bv)}, {"PRICE", Dec2Text(row.price)}, {"ITEM_ID", row.item}});
    // An item missing from the master also ends the run here, with kErr_Code_Not_In_Master. If the
    // third of five items is unknown, the first two are already updated and the last two are not
    // tried.
    if (rc != 0) {
      failed_item = row.item;
      return rc;
    }
  }
  return 0;
}

int Set_Items_Can_Dlv(const std::string& session_id, const TStringList& items) {
  // The list is split so that no single IN list grows past kIn_List_Size. Items that do not exist
  // are passed over silently, as the affected rows are not checked.
  for (const TStringList& part : Split_For_Statements(items, kIn_List_Size)) {
    // A fresh set for each part keeps the values of the previous part out of the next statement.
    Bound_Values bind;
    const std::string condition = In_List_Condition("ITEM_ID", "ITEM", part, bind);
    bind.emplace_back("CAN_DLV", "1");
    if (const int rc = Exec_Item_Master_Lines(session_id, {"update &ST_ITEM_TBL", "set CAN_DLV = :CAN_DLV", "where " + condition},
                                            bind);
        rc != 0)
      return rc;
  }
  return 0;
}

int Clear_All_Items_Can_Dlv(const std::string& session_id) {
  // Only items that carry the flag are updated, and finding none is still 0. The old and the new
  // value of the column need two parameter names.
  return Exec_Item_Master_Lines(session_id, {"update &ST_ITEM_TBL", "set CAN_DLV = :NOT_DLV", "where CAN_DLV = :CAN_DLV"},
                              {{"NOT_DLV", "0"}, {"CAN_DLV", "1"}});
}

int Write_Item_Tax(const std::string& session_id, const std::string& item, Decimal tax_1, Decimal tax_2,
                   bool ignore) {
  O_Query query;
  // The tax values live in columns with other names: the first in PRFT_RATIO, the second in
  // ROUND_TO and the ignore flag in IS_FIXED.
  query.SQL() = {"update &ST_ITEM_TBL", "set PRFT_RATIO = :TAX_1, ROUND_TO = :TAX_2, IS_FIXED = :IGNORE",
                 "where ITEM_ID = :ITEM_ID"};
  return Exec_On_Item(query, session_id,
                      {{"TAX_1", Dec2Text(tax_1)},
                       {"TAX_2", Dec2Text(tax_2)},
                       {"IGNORE", ignore ? "1" : "0"},
                       {"ITEM_ID", Trim_Text(item)}});
}

int Read_Alt_Item_Role(const std::string& session_id, const std::string& item, std::string& alt_id,
                       std::string& role) {
  alt_id.clear();
  role.clear();
  O_Query query;
  if (const int rc = Open_Item_Master_Select(query, session_id,
                                       {"Select A.ALT_ID, A.SENT", "From &ST_ALT_ITEM_TBL A", "Where A.ITEM_ID = :ITEM_ID"},
                                       {{"ITEM_ID", Trim_Text(item)}});
      rc != 0)
    return rc;
  // An item in no group gives kErr_No_Data with both outputs empty, which sets it apart from a
  // failed read.
  if (query.Eof()) return kErr_No_Data;
  alt_id = Trim_Text(query.Stored_Text("ALT_ID"));
  role = Trim_Text(query.Stored_Text("SENT"));
  return 0;
}

// The role filter leaves the group's main item out of the list. A group without alternatives gives
// an empty list and 0.
int Read_Alt_Group_Items(const std::string& session_id, const std::string& alt_id, TStringList& items) {
  items.clear();
  O_Query query;
  if (const int rc = Open_Item_Master_Select(query, session_id,
                                       {"Select A.ITEM_ID", "From &ST_ALT_ITEM_TBL A",
                                        "Where A.ALT_ID = :ALT_ID And A.SENT = :SENT", "Order By A.ITEM_ID"},
                                       {{"ALT_ID", alt_id}, {"SENT", kAlt_Gift_Role}});
      rc != 0)
    return rc;
  for (; !query.Eof(); query.Next()) items.push_back(Trim_Text(query.Stored_Text("ITEM_ID")));
  return 0;
}

int Save_Alt_Item_Group(const std::string& session_id, const std::string& main_item, const std::string& alt_id,
                        const TStringList& alternatives) {
  // The old group is removed first, so an alternative no longer in the list does not stay behind.
  // If a later save fails the group is incomplete, and the caller has to roll back.
  if (const int rc = Exec_Item_Master_Lines(session_id, {"Delete From &ST_ALT_ITEM_TBL", "Where ALT_ID = :ALT_ID"},
                                          {{"ALT_ID", alt_id}});
      rc != 0)
    return rc;
  auto save_row = [&](const std::string& item, const char* role) {
    // The item alone is the key, while group and role are data, so a row is found by its item
    // whatever group it was in.
    O_Flds keys;
    keys.Add_Text_Fld("ITEM_ID", Trim_Text(item));
    O_Flds data;
    data.Add_Text_Fld("ALT_ID", alt_id);
    data.Add_Text_Fld("SENT", role);
    return Save_Table_Rec(session_id, kItem_Master_Module, kAlt_Item_Tbl, &keys, data);
  };
  for (const std::string& item : alternatives) {
    if (Trim_Text(item).empty()) continue;
    if (const int rc = save_row(item, kAlt_Gift_Role); rc != 0) return rc;
  }
  // The main item is written last, so its role wins if it is also listed as an alternative. Main
  // item A with alternatives A, B and a blank writes A and B as alternatives, skips the blank,
  // then writes A as main.
  return save_row(main_item, kAlt_Main_Role);
}

int Read_Store_Item_Max_Qty(const std::string& session_id, const std::string& store, const std::string& item,
                            Decimal& max_qty, std::string& serial) {
  max_qty = Decimal();
  serial.clear();
  O_Query query;
  if (const int rc = Open_Item_Master_Select(query, session_id,
                                       {"Select A.MAX_QTY, A.S_SERIAL", "From &DS_STORE_ITEM_TBL A",
                                        "Where A.STORE_ID = :STORE_ID And A.ITEM_ID = :ITEM_ID"},
                                       {{"STORE_ID", Trim_Text(store)}, {"ITEM_ID", Trim_Text(item)}});
      rc != 0)
    return rc;
  if (query.Eof()) return kErr_No_Data;
  // The serial is taken before the quantity is converted, so it is filled even when MAX_QTY is not
  // a valid number and the call fails.
  serial = Trim_Text(query.Stored_Text("S_SERIAL"));
  return Text2Dec(Trim_Text(query.Stored_Text("MAX_QTY")), max_qty);
}

int Save_Store_Item_Max_Qty(const std::string& session_id, const std::string& store, const std::string& item,
                            Decimal max_qty, std::string& serial) {
  O_Flds keys;
  keys.Add_Text_Fld("ITEM_ID", Trim_Text(item));
  keys.Add_Text_Fld("STORE_ID", Trim_Text(store));
  O_Flds data;
  data.Add_Num_Fld("MAX_QTY", Dec2Num(max_qty));
  if (const int rc = Save_Table_Rec(session_id, kItem_Master_Module, kStore_Item_Tbl, &keys, data); rc != 0) return rc;
  Decimal stored;
  // The row is read back only for its S_SERIAL, and the quantity is dropped. A failure returned
  // from here therefore comes after the save itself has succeeded.
  return Read_Store_Item_Max_Qty(session_id, store, item, stored, serial);
}

}  // namespace vdo

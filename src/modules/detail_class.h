// Detail objects: the rows of one detail table of a master business object
// (the items of an invoice, the lines of a voucher).
//
// A detail object is made by its master for one description of the
// master's definition (`O_Detailed_Attributes`, modules/attributes.h) and
// attached to it. Its columns are the master's column properties
// (`O_Detail_Property`) that name the description, one cell per row; each
// row also has a row state (`O_Row_Info`) carrying the row's database key
// (`Row_Key`, its S_SERIAL; empty for a row never written) and whether it is
// to be deleted at the next save. Rows are numbered from 0.
//
// Invariant: every column has as many cells as `Rows_Info` has entries;
// whatever adds or removes rows does so in every column and in `Rows_Info`
// together. Operations on one row need a row inside 0 .. Rows_Count - 1
// except where a comment says otherwise.
//
// The database side (loads, saves, deletes of rows) is in detail_save.cpp:
//   - a load reads every row of the master's key (or of the description's
//     retrieve condition), ordered by the counter column when there is one,
//     else by S_SERIAL, so rows come back in the order they were saved;
//   - a save renumbers the counter column ("0001", ...), then writes each
//     row in order: a row marked deleted is deleted by its key (a row that
//     was never written deletes nothing), a row with a key is updated by it,
//     a new row is inserted and takes the key it was given (many new rows
//     go many to an insert statement). The first failure stops the save
//     and is returned;
//   - a delete of the whole detail removes every row of the master's key.
// Statuses: 0; -1054 (kErr_Rollback) for a handler's veto; -1031
// (kErr_Cannot_Open) for a detail without table; -1176
// (kErr_Rec_Changed) when an update finds its row gone; the database
// layer's numbers otherwise.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/data_table.h"
#include "core/field_list.h"
#include "core/lines.h"
#include "core/row_state.h"
#include "core/types.h"
#include "data/query.h"
#include "modules/abs_class.h"
#include "modules/attributes.h"
#include "modules/class_events.h"
#include "modules/properties.h"

namespace vdo {

class O_Abs_Detail_Class : public O_Abs_Class {
 public:
  // A detail of the master (which owns it and outlives it), made without a
  // definition: `After_Create_Class` has run.
  explicit O_Abs_Detail_Class(O_Abs_Class* master);

  // A new detail of the master attached to the description.
  static std::unique_ptr<O_Abs_Detail_Class> Attach_New(O_Abs_Class& master, O_Detailed_Attributes& Attr);

  const char* Class_Name() const override { return "O_Abs_Detail_Class"; }

  // ---- Structure and attachment
  // The master's session.
  const std::string& session_id() const override;
  // The master's module; when that is empty, the detail's own.
  std::string Owner_Module_Id() const override;
  // Takes the description's table, dictionary, grid, handlers and flags,
  // collects the column properties that name it, and the names of its key
  // and extra properties; with `Use_Distr` "1" the table gets its
  // distribution columns and the detail its distribution column properties.
  void Attach_Attributes(O_Detailed_Attributes& Attr);
  // The detail's own components that are columns of the description.
  void Load_Props() override;
  // The master's components that are columns of the description.
  void Load_Master_Detail_Props();
  // Lists the column (bound to its dictionary) unless one of its name is.
  void Add_Prop(O_Detail_Property& Prop);
  void Set_Key_Prop(const std::string& Prop_Id) { Keys_Prop.push_back(Prop_Id); }
  void Set_Extra_Prop(const std::string& Prop_Id) { Extra_Prop.push_back(Prop_Id); }
  // The first column whose name / column name equals the text ignoring
  // case; null when none.
  O_Detail_Property* Get_Col(std::string_view Col_Id) const;
  O_Detail_Property* Col_By_Fld_Name(std::string_view Fld_name) const;
  // The row's current value of the column; null without such a column or
  // row.
  O_Value* Get_Cell(std::string_view Col_Id, int Row_No) const;
  // The column at 0 .. Prop_Count - 1.
  O_Detail_Property* Col(int Index) const { return static_cast<O_Detail_Property*>(Properties.Get_Prop(Index)); }

  // The detail's key fields, first rule that applies: `KeyFldsEvent` alone
  // fills a new list; without a master, null; the master properties named
  // by the description's key list, else by `Keys_Prop`; else the master's
  // own key fields.
  std::unique_ptr<O_Flds> Key_Flds() const override;
  // `Saved_Flds_Event`, then the master properties named in `Extra_Prop`
  // and in the description's saved-property list (a name already in the
  // list keeps its first value).
  void Add_Extra_Saved_Flds(O_Flds& Flds) override;

  // ---- Rows in memory
  int Rows_Count() const { return Rows_Info.count(); }
  // The row's state, its row number set.
  O_Row_Info* Get_Row_Info(int Row_No) const;
  // A row of column defaults in every column and a new row state (none
  // without columns); the new row count (0 without columns).
  int Add_Empty_Row();
  // A row at Row_No whose values are the fields of the columns' names in
  // Flds (the column default where Flds has none).
  void Insert_Detail_Values(int Row_No, const O_Flds& Flds);
  // The column of the field's column name takes its value at the row.
  void Update_Detail_Value(int Row_No, const O_Fld& Fld);
  void Update_Detail_Values(int Row_No, const O_Flds& Flds);
  // The row key from S_SERIAL when Flds has it; every column whose column
  // name is a field of Flds takes that value.
  void fill_row_from_flds(int row_no, const O_Flds& Flds);
  // A new row taking a copy of the row state's flags and key, filled from
  // Flds.
  void Append_Row(const O_Flds& Flds, const O_Row_Info& Row_Info);
  // Removes the row from every column and its state; a row outside the
  // detail changes nothing. The database is not touched.
  void Delete_Detail(int Row_No);
  // The row is deleted from the database at the next save.
  void Mark_Delete(int Row_No) { Get_Row_Info(Row_No)->SetDeleted(kLogicTrue); }
  // Exchanges the row states and the current values of two rows; swap
  // values stay where they were.
  void Swap_Rows(int Row1, int Row2);
  // The row as new fields (column name, copy of the current value) of every
  // column with a column name; `Get_Saved_Row` of the saved ones only.
  std::unique_ptr<O_Flds> Get_Row(int Index) const;
  std::unique_ptr<O_Flds> Get_Saved_Row(int Index) const;
  // The keys of the rows that have one, in row order.
  std::unique_ptr<TStringList> Get_Rows_Row_Key_List() const;
  // "1" when every column is empty at the row (and for no columns).
  T_Logic Empty_Row(int Row_No) const;
  T_Logic Row_Data_Changed_From_Swap_Data(int Row_No) const;
  // The first row from Start_Row on whose fields match every field of
  // Flds; -1 when none.
  int Search4Row(const O_Flds& Flds, int Start_Row) const;
  // The first row where each named column (by name) holds exactly the
  // field's text; -1 when none, for an unknown column and for no fields.
  int Value_Index(const O_Flds& Cols_Flds) const;
  // `Value_Index` of the ";"-separated names and values; 0 when they give
  // no field.
  int Get_Columns_Index(const std::string& Columns, const std::string& Col_Values) const;
  // Row i of the column := `Counter_Text(i, rows)`.
  void Fill_Counter_Col(O_Detail_Property& C);
  // Row i's counter among Rows_Count rows: i + 1 as four digits ("0001",
  // ...), or as many as the row count has when that is more.
  static std::string Counter_Text(int Row, int Rows_Count);
  // Appends D's non-empty rows, filling this detail's empty last row first;
  // columns are matched by name, distribution values copied.
  void Append_Detail(const O_Abs_Detail_Class& D);
  // Every cell and row state removed; no record key.
  void Init_Data() override;
  void Clear_Rows();
  // Every row state back to its initial flags.
  void Init_Rows_Info();
  // The rows into the emptied table: one column per column property (id
  // and column name its name), the table's id this detail's name
  // upper-cased, as table lists look ids up. 0.
  int detail2data_table(O_Data_Table& data_table) const;
  // `Init_Data`, then one row per table row; each table column fills the
  // column property whose column name is the table column's. 0.
  int data_table2detail(const O_Data_Table& data_table);

  // ---- Distribution columns
  // A column property (owned by the master) per dictionary distributed into
  // the detail's module that the detail lacks.
  void Add_Distr_Cols();
  // Each row's distribution values into the same row of Target.
  void Copy_Distr_Rows(O_Abs_Detail_Class& Target) const;
  void Copy_Distr_Values(int Row_No, const O_Flds& Flds, O_Abs_Detail_Class& Target) const;

  // ---- Database (detail_save.cpp)
  T_Logic Disk2Class_By_Key();
  // Every row of the key fields, ordered by the counter column or else by
  // S_SERIAL; "1" (also without a table), "0" when the select is refused.
  T_Logic Disk2Class_By_Flds(const O_Flds* Key_Flds);
  // Renumbers the counter column, then writes the rows in order (see the
  // head of this file). A failure gives the rows back the keys they had
  // before (`Save_State`): the transaction that rolls the rows back also
  // takes the keys the inserts gave them, so a row keeping one could never
  // be saved again.
  int Save2Disk();
  // What a save gives the rows: each row's key.
  struct Save_State {
    std::vector<std::string> row_keys;
  };
  std::unique_ptr<Save_State> Keep_Save_State() const;
  // Puts the keys back (rows added since keep their own).
  void Restore_Save_State(const Save_State& state);
  // The row's saved columns, then (names not yet there) the key fields, the
  // extra saved fields and `Saved_Flds`, written by `Save_Row`; a row marked
  // deleted is deleted instead.
  int Save_One_Detail(int Row_No);
  // The same with the fields after the row's columns made already
  // (`Common_Saved_Flds`): what a save of every row makes once.
  int Save_One_Detail(int Row_No, const O_Flds& common);
  // The key fields, the extra saved fields and `Saved_Flds` in one list,
  // each name once (the first kept).
  void Common_Saved_Flds(O_Flds& common);
  int Save_Row(O_Flds& Flds, int Row_No);
  // The row's database row by its key; nothing (0) for a row without one.
  int Delete_Row_From_Disk(int Row_No);
  // Every database row of the key fields.
  int Delete_Rows_From_Disk();
  int Del_From_Disk();
  T_Logic Do_Before_Save() const { return run_logic(Before_Save); }
  T_Logic Do_After_Save() const { return run_logic(After_Save); }
  T_Logic Do_Before_Delete() const { return run_logic(Before_Delete); }
  T_Logic Do_After_Delete() const { return run_logic(After_Delete); }
  void Do_Delete_Row_Event(int Row_No);

  // ---- Fields
  O_Detailed_Attributes* Detail_Attr = nullptr;  // not owned
  O_Abs_Class* Master_Owner = nullptr;           // not owned
  TStringList Keys_Prop;
  TStringList Extra_Prop;
  O_Rows_Info Rows_Info;
  std::string Grid_Id;
  T_Data_Row_Event On_Save_Row;
  T_Data_Row_Event On_Delete_Row;
  t_logic_event Before_Save;
  t_logic_event After_Save;
  t_logic_event Before_Delete;
  t_logic_event After_Delete;
  t_Flds_Event KeyFldsEvent;
  O_Query Detail_Query;

 private:
  static T_Logic run_logic(const t_logic_event& event) {
    T_Logic ok = kLogicTrue;
    if (event) event(ok);
    return ok;
  }
  // (column name, copy of value) of the named master properties.
  void add_master_props(const TStringList& names, O_Flds& Flds) const;
  // A save of many new rows writes them many to a statement (O_Insert_Rows):
  // the same rows, columns and keys, in row order with the deletes and
  // updates between them; a failed statement fails the save.
  static constexpr int kInsert_Batch_Rows = 50;
  bool insert_in_batches() const;
  int save_rows_batched(const O_Flds& common);
};

}  // namespace vdo

// What the user-interface layers know about a row beyond its values.
//
// `O_Rec_Location` says where a record lies in a query's result: its key
// fields, its row number and the database cursor's bookmark (opaque here;
// only the query layer reads and writes it). Paged search grids keep such
// locations for the first and last row shown and for every marked row.
//
// `O_Row_Info` is the state of one row of an editable grid or of a business
// object's detail rows: active, changed, stored in the database, deleted,
// printed, marked, its colour, control mode, key, an attached object and its
// location. A new row state is changed and not stored (a new row is
// unsaved); `init` returns it to unchanged and not stored for reuse.
// Whenever `Exist` becomes "0" through `SetExist` the row loses its key.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_table_buffer.h"
#include "core/enums.h"
#include "core/field_list.h"
#include "core/obj_list.h"
#include "core/types.h"

namespace vdo {

class O_Rec_Location {
 public:
  // An empty key field list, row number -1, an empty bookmark.
  O_Rec_Location() = default;
  O_Rec_Location(const O_Rec_Location&) = delete;
  O_Rec_Location& operator=(const O_Rec_Location&) = delete;

  // The record's key fields, owned by the location.
  O_Flds& Flds() { return f_flds; }
  const O_Flds& Flds() const { return f_flds; }
  int row_no() const { return f_row_no; }
  void Setrow_no(int v) { f_row_no = v; }
  // The cursor's bookmark of the record; empty when not set.
  std::vector<unsigned char> bookmark;

  // Row number back to -1 and the bookmark emptied; the key fields stay.
  void init();

 private:
  O_Flds f_flds;
  int f_row_no = -1;
};

// A list of locations; owns them.
class o_rec_location_list : public O_List<O_Rec_Location> {
 public:
  O_Rec_Location* get_item(int Index) const { return get_obj(Index); }
  // Frees the location at a valid index and removes the entry; an index
  // outside the list changes nothing.
  void Delete_free(int Index);
};

// The colour that stands for "no colour of its own".
constexpr std::int32_t kNoRowColor = 0x1FFFFFFF;

class O_Row_Info {
 public:
  // Active "1", Changed "1", Exist "0", Deleted "0", Printed "1", not
  // marked, row_no 0, no colour, mode CONTROL_IS_UNKNOWN, an empty key, no
  // buffer and a new location.
  O_Row_Info() = default;
  O_Row_Info(const O_Row_Info&) = delete;
  O_Row_Info& operator=(const O_Row_Info&) = delete;
  // Frees the location and the buffer.
  ~O_Row_Info() { FBuffer.free_object(); }

  T_Logic Active() const { return FActive; }
  void SetActive(T_Logic v) { FActive = v; }
  T_Logic Changed() const { return FChanged; }
  void SetChanged(T_Logic v) { FChanged = v; }
  T_Logic Exist() const { return FExist; }
  // Stores a different value; when it becomes "0" the key is emptied. The
  // same value changes nothing.
  void SetExist(T_Logic Value);
  T_Logic Deleted() const { return FDeleted; }
  void SetDeleted(T_Logic v) { FDeleted = v; }
  // The object attached by the row's owner; owned by the row state. Setting
  // a new one frees the former (unless it is the same object).
  void* Buffer() const { return FBuffer.get(); }
  template <attachable_buffer T>
  void SetBuffer(std::unique_ptr<T> v) {
    if (v.get() == FBuffer.get()) {
      static_cast<void>(v.release());
      return;
    }
    FBuffer.free_object();
    FBuffer = o_buffer_ref::of(v.release());
  }
  const std::string& Row_Key() const { return FRow_Key; }
  void SetRow_Key(std::string_view v) { FRow_Key = v; }
  int row_no() const { return FRow_No; }
  void Setrow_no(int v) { FRow_No = v; }
  T_Logic Printed() const { return FPrinted; }
  void SetPrinted(T_Logic v) { FPrinted = v; }
  T_Logic marked() const { return F_marked; }
  void Setmarked(T_Logic v) { F_marked = v; }
  std::int32_t Color() const { return FColor; }
  void SetColor(std::int32_t v) { FColor = v; }
  T_Control_Mode Row_Mode() const { return FRow_Mode; }
  void SetRow_Mode(T_Control_Mode v) { FRow_Mode = v; }
  O_Rec_Location& Location() { return fLocation; }
  const O_Rec_Location& Location() const { return fLocation; }

  // Active "1", Changed "0", Exist "0", Deleted "0", the location's init,
  // the buffer freed, the key emptied; printed, marked, colour, mode and
  // row number stay.
  void init();
  // Takes Active, Changed, Exist (through SetExist) and Deleted from the
  // other row state.
  void Assign(const O_Row_Info& Row_Info);

 private:
  T_Logic FActive = kLogicTrue;
  T_Logic FChanged = kLogicTrue;
  T_Logic FExist = kLogicFalse;
  T_Logic FDeleted = kLogicFalse;
  o_buffer_ref FBuffer;
  std::string FRow_Key;
  int FRow_No = 0;
  T_Logic FPrinted = kLogicTrue;
  T_Logic F_marked = kLogicFalse;
  std::int32_t FColor = kNoRowColor;
  T_Control_Mode FRow_Mode = CONTROL_IS_UNKNOWN;
  O_Rec_Location fLocation;
};

// The row states of one grid or detail class, one per row in row order;
// owns them.
class O_Rows_Info : public O_List<O_Row_Info> {
 public:
  // The row state at an index (raises "Argument out of range" outside).
  O_Row_Info* Get_Row_Info(int Index) const { return get_obj(Index); }
  // Puts Val at Index and hands back the row state that was there.
  std::unique_ptr<O_Row_Info> Set_Row_Info(int Index, std::unique_ptr<O_Row_Info> Val) {
    return set_obj(Index, std::move(Val));
  }
  // `Delete` (inherited) takes the entry out without freeing it: the row
  // state comes back to the caller.
  // Appends, for each row state of the other list in order, a new row state
  // given its flags by `Assign`; the entries present stay.
  void Assign(const O_Rows_Info& Rows_Info);
};

}  // namespace vdo

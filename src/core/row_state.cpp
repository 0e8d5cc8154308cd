// Record locations and row states.
#include "core/row_state.h"

namespace vdo {

void O_Rec_Location::init() {
  f_row_no = -1;
  bookmark.clear();
}

void o_rec_location_list::Delete_free(int Index) {
  if (Index >= 0 && Index < count()) delete_free(Index);
}

void O_Row_Info::SetExist(T_Logic Value) {
  if (Value == FExist) return;
  FExist = Value;
  // This runs only on a real change from another value, so a key set on a row already "0" survives
  // a repeated "0".
  if (Value == kLogicFalse) FRow_Key.clear();
}

void O_Row_Info::init() {
  FActive = kLogicTrue;
  FChanged = kLogicFalse;
  FExist = kLogicFalse;
  FDeleted = kLogicFalse;
  fLocation.init();
  FBuffer.free_object();
  // FExist is set directly above, not through SetExist, so the key must be cleared here too.
  FRow_Key.clear();
}

void O_Row_Info::Assign(const O_Row_Info& Row_Info) {
  FActive = Row_Info.Active();
  FChanged = Row_Info.Changed();
  SetExist(Row_Info.Exist());
  FDeleted = Row_Info.Deleted();
}

void O_Rows_Info::Assign(const O_Rows_Info& Rows_Info) {
  const int n = Rows_Info.count();  // fixed first: the other list may be this one
  for (int i = 0; i < n; ++i) {
    auto info = std::make_unique<O_Row_Info>();
    // When the source entry is null, a default state is still added, so appended positions keep
    // matching the source's.
    if (const O_Row_Info* from = Rows_Info.Get_Row_Info(i)) info->Assign(*from);
    add(std::move(info));
  }
}

}  // namespace vdo

// Dictionary fields: column sets of dictionaries and the selections of
// controls.
#include "data/dict_fields.h"

#include <utility>

#include "core/lines.h"
#include "core/number.h"
#include "core/text.h"

namespace vdo {

// Reads the items by position, trimmed, so "CUST; G1 ;C;1" gives dictionary "CUST", grid alias
// "G1", alias "C", the grouping read from "1" and an empty control name. Items after the fifth are
// ignored.
T_Dict_Fields_Rec Text2Dict_Fields_Rec(const std::string& text) {
  TStringList items = Split_By_Semicolon(text);
  for (std::string& item : items) item = Trim_Text(item);
  auto item = [&](std::size_t i) { return i < items.size() ? items[i] : std::string(); };
  T_Dict_Fields_Rec rec;
  rec.Dict_Id = item(0);
  rec.Grid_Alias = item(1);
  rec.Alias = item(2);
  // Tests the item count itself instead of using the helper, so a missing item gives kLogicFalse
  // without an empty text going through Text2Logic.
  rec.Grouping = items.size() > 3 ? Text2Logic(items[3]) : kLogicFalse;
  rec.Ctrl_Name = item(4);
  return rec;
}

// The first four items are written even when empty, because the reader goes by position:
// dictionary "D" with alias "A" and no grid alias becomes "D;;A;0".
std::string Dict_Fields_Rec2Text(const T_Dict_Fields_Rec& rec) {
  std::string text = rec.Dict_Id + ";" + rec.Grid_Alias + ";" + rec.Alias + ";" + std::string(1, rec.Grouping);
  if (!rec.Ctrl_Name.empty()) text += ";" + rec.Ctrl_Name;
  return text;
}

std::string Dict_Field_Key(const std::string& Dict_Id, const std::string& Grid_Alias) {
  return Dict_Id + "_" + (Grid_Alias.empty() ? std::string("NO") : Grid_Alias);
}

// ---------------------------------------------------------------------------
// O_Dict_Field

std::string O_Dict_Field::Key_Value() const { return Dict_Field_Key(Dict_Id, Grid_Alias); }

std::string O_Dict_Field::Col_Afld_Name() const { return Alias + "_" + AFld; }

std::string O_Dict_Field::Col_Lfld_Name() const { return Alias + "_" + LFld; }

void O_Dict_Field::Copy_Values_From(const O_Dict_Field& V) {
  AFld = V.AFld;
  LFld = V.LFld;
  ACaption = V.ACaption;
  LCaption = V.LCaption;
  Data_Type = V.Data_Type;
  Width = V.Width;
  Master_Dict_Id = V.Master_Dict_Id;
}

namespace {

// Both Add methods that store single fields run this first, because has_column compares the stored
// names exactly as they are.
void upper_columns(O_Dict_Field& field) {
  field.AFld = Upper_Text(field.AFld);
  field.LFld = Upper_Text(field.LFld);
}

bool has_column(const O_Dict_Field& field, const std::string& upper_name) {
  return field.AFld == upper_name || field.LFld == upper_name;
}

}  // namespace

// ---------------------------------------------------------------------------
// O_Dict_Fields

O_Dict_Field* O_Dict_Fields::Add(std::unique_ptr<O_Dict_Field> V) {
  if (!V) return nullptr;
  upper_columns(*V);
  // The pointer is taken before the move, which leaves V null. The list owns the field from then
  // on, so the pointer lasts as long as the field stays in the list.
  O_Dict_Field* field = V.get();
  add(std::move(V));
  return field;
}

O_Dict_Field* O_Dict_Fields::Get_By_Field(const std::string& Fld_name) const {
  const std::string name = Upper_Text(Fld_name);
  for (int i = 0; i < count(); ++i)
    if (O_Dict_Field* field = get_obj(i); field != nullptr && has_column(*field, name)) return field;
  return nullptr;
}

// ---------------------------------------------------------------------------
// O_Dict_Selected_Fields

O_Dict_Field* O_Dict_Selected_Fields::Add(std::unique_ptr<O_Dict_Field> V) {
  if (!V) return nullptr;
  upper_columns(*V);
  // The stamps overwrite whatever the caller had set. They are copies, so changing the list's own
  // values later does not reach fields already added.
  V->Form_Id = Form_Id;
  V->Dict_Id = Dict_Id;
  V->Grid_Alias = Grid_Alias;
  V->Alias = Alias;
  V->Grouping = Grouping;
  O_Dict_Field* field = V.get();
  add(std::move(V));
  // Counted after the append, so the first field gets 1. A preset order is kept: a field with
  // order 5 followed by one with 0 gives 5 and 2, and Sort_by_Order then puts the second one
  // first.
  if (field->Order == 0) field->Order = count();
  return field;
}

O_Dict_Field* O_Dict_Selected_Fields::Get_Node(const std::string& D_Id, const std::string& Gr_Alias,
                                               const std::string& Fld_name) const {
  // Only the values asked for are upper-cased. The stored dictionary and grid alias are compared
  // as Add stamped them, so a match needs them in upper case already.
  const std::string dict = Upper_Text(D_Id);
  const std::string alias = Upper_Text(Gr_Alias);
  const std::string name = Upper_Text(Fld_name);
  for (int i = 0; i < count(); ++i) {
    O_Dict_Field* field = get_obj(i);
    if (field != nullptr && field->Dict_Id == dict && field->Grid_Alias == alias && has_column(*field, name))
      return field;
  }
  return nullptr;
}

void O_Dict_Selected_Fields::Copy_From(const O_Dict_Fields& Dict_Fields) {
  for (int i = 0; i < count(); ++i) {
    O_Dict_Field* field = get_obj(i);
    if (field == nullptr) continue;
    // The name may match either column of the source, and the copy then replaces both columns
    // along with the captions and the type.
    if (const O_Dict_Field* source = Dict_Fields.Get_By_Field(field->AFld)) field->Copy_Values_From(*source);
  }
}

void O_Dict_Selected_Fields::Sort_by_Order() {
  for (int i = 0; i < count(); ++i)
    for (int j = i + 1; j < count(); ++j) {
      // Both places are read again on each pass because a swap changes what stands at i. Orders 3,
      // 1, 2 become 1, 3, 2 and then 1, 2, 3. Empty places are skipped and stay where they are.
      O_Dict_Field* at_i = get_obj(i);
      O_Dict_Field* at_j = get_obj(j);
      if (at_i == nullptr || at_j == nullptr || at_j->Order >= at_i->Order) continue;
      // The swap moves ownership through set_obj, which hands back the previous item, so place i
      // is empty for a moment. The field objects are not copied, and pointers to them stay valid.
      std::unique_ptr<O_Dict_Field> taken_i = set_obj(i, nullptr);
      std::unique_ptr<O_Dict_Field> taken_j = set_obj(j, std::move(taken_i));
      set_obj(i, std::move(taken_j));
    }
}

// ---------------------------------------------------------------------------
// O_Dict_Fields_List

O_Dict_Fields* O_Dict_Fields_List::Add(std::unique_ptr<O_Dict_Fields> V) {
  // The set's Grid_Alias is stored as given, while Get_By_Grid_Alias upper-cases the alias it
  // looks for, so a set needs an upper-case alias to be found.
  O_Dict_Fields* fields = V.get();
  add(std::move(V));
  return fields;
}

O_Dict_Fields* O_Dict_Fields_List::Get_By_Grid_Alias(const std::string& Grid_Alias) const {
  const std::string alias = Upper_Text(Grid_Alias);
  for (int i = 0; i < count(); ++i)
    if (O_Dict_Fields* fields = get_obj(i); fields != nullptr && fields->Grid_Alias == alias) return fields;
  return nullptr;
}

}  // namespace vdo

// The grid cell model: cell display state, cells and cell lists.
#include "core/grid_cell.h"

#include "core/number.h"

namespace vdo {

// ---------------------------------------------------------------------------
// O_Cell_Info

O_Cell_Info::O_Cell_Info() { init_data(); }

O_Cell_Info::~O_Cell_Info() = default;

void O_Cell_Info::init_data() {
  FActive = kLogicTrue;
  FChanged = kLogicFalse;
  FColor = kNoColor;
  FCell_Format.reset();
  f_text_buffer.clear();
}

O_Format& O_Cell_Info::Cell_Format() {
  if (!FCell_Format) FCell_Format = std::make_unique<O_Format>();
  return *FCell_Format;
}

void O_Cell_Info::SetCell_Format(const O_Format& v) { Cell_Format().Assign(v); }

long double O_Cell_Info::buffer_asnum() const { return Text2Float(f_text_buffer); }

void O_Cell_Info::Setbuffer_asnum(long double v) { f_text_buffer = Float2Text(v); }

void O_Cell_Info::Assign(const O_Cell_Info& other) {
  if (&other == this) return;
  FActive = other.FActive;
  FChanged = other.FChanged;
  FColor = other.FColor;
  if (other.FCell_Format)
    Cell_Format().Assign(*other.FCell_Format);
  else
    FCell_Format.reset();
}

// ---------------------------------------------------------------------------
// O_Cell_Data

O_Cell_Data::O_Cell_Data(T_Data_Type DType, T_Logic Single_Value)
    : F_Single_Value(Single_Value),
      FBuffer_Latin(std::make_unique<O_Value>(DType)),
      FOld_value_Latin(std::make_unique<O_Value>(DType)),
      FCell_Info(std::make_unique<O_Cell_Info>()) {
  if (Single_Value == kLogicFalse) {
    FBuffer_Arab = std::make_unique<O_Value>(DType);
    FOld_Value_Arab = std::make_unique<O_Value>(DType);
  }
}

O_Cell_Data::~O_Cell_Data() = default;

void O_Cell_Data::clear() {
  for (O_Value* v : {FBuffer_Latin.get(), FOld_value_Latin.get(), FBuffer_Arab.get(), FOld_Value_Arab.get()})
    if (v != nullptr) v->Clear();
}

void O_Cell_Data::SetData_Type(T_Data_Type t) {
  for (O_Value* v : {FBuffer_Latin.get(), FOld_value_Latin.get(), FBuffer_Arab.get(), FOld_Value_Arab.get()})
    if (v != nullptr) v->SetData_Type(t);
}

void O_Cell_Data::Assign(const O_Cell_Data& V) {
  if (&V == this) return;
  const auto copy = [](std::unique_ptr<O_Value>& to, const std::unique_ptr<O_Value>& from) {
    if (to && from) to->Assign(from.get());
  };
  copy(FBuffer_Arab, V.FBuffer_Arab);
  copy(FBuffer_Latin, V.FBuffer_Latin);
  copy(FOld_Value_Arab, V.FOld_Value_Arab);
  copy(FOld_value_Latin, V.FOld_value_Latin);
  FCell_Info->Assign(*V.FCell_Info);
  FHint_Arab = V.FHint_Arab;
  FHint_Latin = V.FHint_Latin;
}

// ---------------------------------------------------------------------------
// O_Cells_Data

void O_Cells_Data::SetData_Type(T_Data_Type t) {
  if (t == f_data_type) return;
  f_data_type = t;
  for (int i = 0; i < count(); ++i)
    if (O_Cell_Data* cell = get_obj(i)) cell->SetData_Type(t);
}

O_Cell_Data* O_Cells_Data::Get_Cell_Data(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return get_obj(index);
}

void O_Cells_Data::Add(std::unique_ptr<O_Cell_Data> cell) {
  if (cell) cell->SetData_Type(f_data_type);
  add(std::move(cell));
}

void O_Cells_Data::insert(int index, std::unique_ptr<O_Cell_Data> cell) {
  if (cell) cell->SetData_Type(f_data_type);
  O_List<O_Cell_Data>::insert(index, std::move(cell));
}

void O_Cells_Data::Assign(const O_Cells_Data& V) {
  if (&V == this) return;
  Clear();
  for (int i = 0; i < V.count(); ++i) {
    const O_Cell_Data* from = V.get_obj(i);
    if (from == nullptr) continue;
    auto cell = O_Cell_Data::Create(f_data_type, from->Single_Value());
    cell->Assign(*from);
    Add(std::move(cell));
  }
}

}  // namespace vdo

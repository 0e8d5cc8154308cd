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
  // The block is only reset when it exists, never made here, so a new cell stays small. What else
  // it holds, font colour included, is left as it was.
  if (f_extra) {
    f_extra->format.reset();
    f_extra->text_buffer.clear();
  }
}

namespace {
// Getters return references, so a cell without the extra block needs a lasting empty string to
// refer to; a local one would be gone on return.
const std::string& empty_text() {
  static const std::string empty;
  return empty;
}
}  // namespace

O_Cell_Info::Extra& O_Cell_Info::extra() {
  // This allocates, so readers test f_extra themselves, and only writers and Cell_Format come
  // here.
  if (!f_extra) f_extra = std::make_unique<Extra>();
  return *f_extra;
}

const std::string& O_Cell_Info::cell_Dict_Id() const { return f_extra ? f_extra->dict_id : empty_text(); }

void O_Cell_Info::Setcell_Dict_Id(const std::string& v) {
  // Writing an empty id to a cell without the block is skipped, since readers already see "". Once
  // the block exists the empty id must be stored, or the former one would remain. The setters
  // below follow the same rule with their own empty value.
  if (f_extra || !v.empty()) extra().dict_id = v;
}

void O_Cell_Info::Setdict(O_Dict* v) {
  if (f_extra || v != nullptr) extra().dict = v;
}

const std::string& O_Cell_Info::session_id() const { return f_extra ? f_extra->session_id : empty_text(); }

void O_Cell_Info::Setsession_id(const std::string& v) {
  if (f_extra || !v.empty()) extra().session_id = v;
}

const std::string& O_Cell_Info::buffer_astext() const { return f_extra ? f_extra->text_buffer : empty_text(); }

void O_Cell_Info::SetFont_Color(T_Color v) {
  if (f_extra || v != kNoColor) extra().font_color = v;
}

void O_Cell_Info::Setbuffer_astext(const std::string& v) {
  if (f_extra || !v.empty()) extra().text_buffer = v;
}

O_Format& O_Cell_Info::Cell_Format() {
  Extra& e = extra();
  // Asking for the format creates it and turns has_cell_format true, so code that only wants to
  // look must test has_cell_format first.
  if (!e.format) e.format = std::make_unique<O_Format>();
  return *e.format;
}

void O_Cell_Info::SetCell_Format(const O_Format& v) { Cell_Format().Assign(v); }

// The number has no field of its own: it is parsed from the text buffer on each read, so writing
// either form replaces the other.
long double O_Cell_Info::buffer_asnum() const { return Text2Float(buffer_astext()); }

void O_Cell_Info::Setbuffer_asnum(long double v) { Setbuffer_astext(Float2Text(v)); }

void O_Cell_Info::Assign(const O_Cell_Info& other) {
  if (&other == this) return;
  FActive = other.FActive;
  FChanged = other.FChanged;
  FColor = other.FColor;
  // Comparing first avoids touching the block when the colours already agree.
  if (other.Font_Color() != Font_Color()) SetFont_Color(other.Font_Color());
  if (other.has_cell_format())
    Cell_Format().Assign(*other.f_extra->format);
  else if (f_extra)
    f_extra->format.reset();
}

// ---------------------------------------------------------------------------
// O_Cell_Data

O_Cell_Data::O_Cell_Data(T_Data_Type DType, T_Logic Single_Value) : FBuffer_Latin(DType) {
  // The presence of the Arabic value is what makes a cell bilingual; Single_Value() is derived
  // from it.
  if (Single_Value == kLogicFalse) extra().arab = std::make_unique<O_Value>(DType);
}

O_Cell_Data::~O_Cell_Data() = default;

O_Cell_Data::Extra& O_Cell_Data::extra() const {
  if (!f_extra) f_extra = std::make_unique<Extra>();
  return *f_extra;
}

O_Value& O_Cell_Data::Old_Value() const {
  Extra& e = extra();
  // The old value starts with the cell's current type but not its content; the caller has to fill
  // it. Making it also turns Has_Old_Values true.
  if (!e.old_latin) e.old_latin = std::make_unique<O_Value>(FBuffer_Latin.Data_Type());
  return *e.old_latin;
}

O_Value& O_Cell_Data::Old_Value_Arab() const {
  // A single-valued cell shares one old value between both languages, so a write through either
  // getter shows in the other.
  if (Arab() == nullptr) return Old_Value();
  Extra& e = extra();
  if (!e.old_arab) e.old_arab = std::make_unique<O_Value>(FBuffer_Latin.Data_Type());
  return *e.old_arab;
}

const std::string& O_Cell_Data::Hint_Arab() const { return f_extra ? f_extra->hint_arab : empty_text(); }

void O_Cell_Data::SetHint_Arab(const std::string& v) {
  if (f_extra || !v.empty()) extra().hint_arab = v;
}

const std::string& O_Cell_Data::Hint_Latin() const { return f_extra ? f_extra->hint_latin : empty_text(); }

void O_Cell_Data::SetHint_Latin(const std::string& v) {
  if (f_extra || !v.empty()) extra().hint_latin = v;
}

void O_Cell_Data::clear() {
  FBuffer_Latin.Clear();
  if (O_Value* arab = Arab()) arab->Clear();
  if (f_extra) {
    // Old values not yet made are left unmade; hints and cell info are not cleared.
    if (f_extra->old_latin) f_extra->old_latin->Clear();
    if (f_extra->old_arab) f_extra->old_arab->Clear();
  }
}

void O_Cell_Data::SetData_Type(T_Data_Type t) {
  // Old values made later take their type from the Latin value, so they agree with the type set
  // here.
  FBuffer_Latin.SetData_Type(t);
  if (O_Value* arab = Arab()) arab->SetData_Type(t);
  if (f_extra) {
    if (f_extra->old_latin) f_extra->old_latin->SetData_Type(t);
    if (f_extra->old_arab) f_extra->old_arab->SetData_Type(t);
  }
}

void O_Cell_Data::Assign(const O_Cell_Data& V) {
  if (&V == this) return;
  // A bilingual and a single-valued cell exchange only the Latin value; the target keeps its own
  // kind. The row number is not copied either, as it belongs to the list.
  if (Arab() != nullptr && V.Arab() != nullptr) Arab()->Assign(V.Arab());
  FBuffer_Latin.Assign(&V.FBuffer_Latin);
  // Old values: copied where the other cell made them, cleared otherwise.
  if (V.f_extra && V.f_extra->old_arab && Arab() != nullptr)
    Old_Value_Arab().Assign(V.f_extra->old_arab.get());
  else if (f_extra && f_extra->old_arab)
    f_extra->old_arab->Clear();
  // Has_Old_Values is true only when the block exists, so f_extra can be followed without another
  // test.
  if (V.Has_Old_Values())
    Old_Value().Assign(V.f_extra->old_latin.get());
  else if (Has_Old_Values())
    f_extra->old_latin->Clear();
  FCell_Info.Assign(V.FCell_Info);
  SetHint_Arab(V.Hint_Arab());
  SetHint_Latin(V.Hint_Latin());
}

// ---------------------------------------------------------------------------
// O_Cells_Data

void O_Cells_Data::SetData_Type(T_Data_Type t) {
  // The early return relies on Add and insert having set each cell to the list's type.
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
  if (cell) {
    cell->SetData_Type(f_data_type);
    // The row is set before the cell is appended, hence count() + 1: in a list of two the new cell
    // gets row 3.
    cell->SetRow(count() + 1);
  }
  append_new(std::move(cell));
}

void O_Cells_Data::insert(int index, std::unique_ptr<O_Cell_Data> cell) {
  if (cell) cell->SetData_Type(f_data_type);
  insert_new(index, std::move(cell));
  // The loop starts at the new cell itself: inserting at index 1 of three cells gives it row 2 and
  // moves the next two to 3 and 4.
  for (int i = index; i < count(); ++i)
    if (O_Cell_Data* c = get_obj(i)) c->SetRow(i + 1);
}

std::unique_ptr<O_Cell_Data> O_Cells_Data::Delete(int index) {
  std::unique_ptr<O_Cell_Data> cell = O_List<O_Cell_Data>::Delete(index);
  if (cell) cell->SetRow(0);
  // The list has already closed the gap, so index now names the cell that followed the deleted
  // one.
  for (int i = index; i < count(); ++i)
    if (O_Cell_Data* c = get_obj(i)) c->SetRow(i + 1);
  return cell;
}

void O_Cells_Data::Assign(const O_Cells_Data& V) {
  // Without this test, Clear would empty the source before it is read.
  if (&V == this) return;
  Clear();
  for (int i = 0; i < V.count(); ++i) {
    const O_Cell_Data* from = V.get_obj(i);
    // Empty entries are skipped, so later cells can land at a lower index than in V.
    if (from == nullptr) continue;
    auto cell = O_Cell_Data::Create(f_data_type, from->Single_Value());
    // This brings over the source's data type as well; Add then sets the cell back to this list's
    // type and numbers its row.
    cell->Assign(*from);
    Add(std::move(cell));
  }
}

}  // namespace vdo

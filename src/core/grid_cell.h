// The grid cell model: the cells of an editable grid column, and the values
// of a detail-row property of a business object, one per row.
//
// A cell holds its current value and the value it had when the row was
// loaded (the old value, used to detect and undo changes), each in a Latin
// version and, for a bilingual cell, an Arabic version, together with its
// display state (`O_Cell_Info`: editable, changed, colour, dictionary, mode,
// code format) and a Latin and Arabic hint. The values are `O_Value`
// objects, so a cell converts between text, number, date and logic as a
// field does. A cell list keeps all its cells at its one data type.
//
// Room. A grid holds a cell per row and column, so a cell keeps inline only
// what every cell needs: its Latin value, its flags, mode and colour, and
// its row number. The old values, hints, dictionary, format, session and
// text buffer are made on first use (a reader of one that was never made
// sees the empty value or text), and a bilingual cell makes its Arabic
// value with the cell (with the room for the rest).
#pragma once

#include <memory>
#include <string>

#include "core/block_pool.h"
#include "core/code_format.h"
#include "core/enums.h"
#include "core/obj_list.h"
#include "core/types.h"
#include "core/value.h"

namespace vdo {

class O_Dict;

// The display state of a cell.
class O_Cell_Info {
 public:
  // init_data.
  O_Cell_Info();
  ~O_Cell_Info();
  O_Cell_Info(const O_Cell_Info&) = delete;
  O_Cell_Info& operator=(const O_Cell_Info&) = delete;

  // Active '1', Changed '0', no colour of its own, no format, empty text
  // buffer. Dictionary id, mode, dictionary and session id are left alone.
  void init_data();

  // '1' = the cell can be edited.
  T_Logic Active() const { return FActive; }
  void SetActive(T_Logic v) { FActive = v; }
  // '1' = the cell was changed.
  T_Logic Changed() const { return FChanged; }
  void SetChanged(T_Logic v) { FChanged = v; }
  // The cell's own colour; kNoColor for none.
  T_Color Color() const { return FColor; }
  void SetColor(T_Color v) { FColor = v; }
  // The dictionary the cell's value is looked up in.
  const std::string& cell_Dict_Id() const;
  void Setcell_Dict_Id(const std::string& v);
  // The colour of the cell's text; kNoColor for the column's own.
  T_Color Font_Color() const { return f_extra ? f_extra->font_color : kNoColor; }
  void SetFont_Color(T_Color v);
  T_Control_Mode Cell_Mode() const { return FCell_Mode; }
  void SetCell_Mode(T_Control_Mode v) { FCell_Mode = v; }
  // The dictionary entry; not owned.
  O_Dict* dict() const { return f_extra ? f_extra->dict : nullptr; }
  void Setdict(O_Dict* v);
  const std::string& session_id() const;
  void Setsession_id(const std::string& v);

  // The cell's own code format, created (one level of width 20) on first use.
  O_Format& Cell_Format();
  // Copies the format into the cell's own (O_Format::Assign).
  void SetCell_Format(const O_Format& v);
  // True when the cell has a format of its own.
  bool has_cell_format() const { return f_extra && f_extra->format; }

  const std::string& buffer_astext() const;
  void Setbuffer_astext(const std::string& v);
  // The text buffer read with Text2Float / written with Float2Text.
  long double buffer_asnum() const;
  void Setbuffer_asnum(long double v);

  // Copies Active, Changed, Color and Font_Color; the format becomes a copy of the
  // other's, or is freed when the other has none. Dictionary id, mode,
  // dictionary, session id and text buffer are not copied.
  void Assign(const O_Cell_Info& other);

 private:
  // What few cells carry, made on first use.
  struct Extra {
    std::string dict_id;
    std::unique_ptr<O_Format> format;
    O_Dict* dict = nullptr;
    std::string session_id;
    std::string text_buffer;
    T_Color font_color = kNoColor;
  };
  Extra& extra();

  T_Logic FActive = kLogicTrue;
  T_Logic FChanged = kLogicFalse;
  T_Control_Mode FCell_Mode = CONTROL_IS_UNKNOWN;
  T_Color FColor = kNoColor;
  std::unique_ptr<Extra> f_extra;
};

// One cell: current and old value, Latin and (for a bilingual cell) Arabic.
class O_Cell_Data {
 public:
  // Grids make and drop cells by the million.
  VDO_POOLED_ALLOCATION(O_Cell_Data)

  // A Latin value of type DType; when Single_Value is '0', also an Arabic
  // value; old values (of the cell's type) when first asked for.
  O_Cell_Data(T_Data_Type DType, T_Logic Single_Value);
  ~O_Cell_Data();
  O_Cell_Data(const O_Cell_Data&) = delete;
  O_Cell_Data& operator=(const O_Cell_Data&) = delete;

  static std::unique_ptr<O_Cell_Data> Create(T_Data_Type DType, T_Logic Single_Value) {
    return std::make_unique<O_Cell_Data>(DType, Single_Value);
  }

  // '1' = one value for both languages; '0' = bilingual.
  T_Logic Single_Value() const { return Arab() != nullptr ? kLogicFalse : kLogicTrue; }

  // The Latin value and old value.
  O_Value& Buffer() const { return FBuffer_Latin; }
  O_Value& Buffer_Latin() const { return FBuffer_Latin; }
  O_Value& Old_Value() const;
  O_Value& Old_value_Latin() const { return Old_Value(); }
  // The Arabic ones; the Latin ones for a single-valued cell.
  O_Value& Buffer_Arab() const { return Arab() != nullptr ? *Arab() : FBuffer_Latin; }
  O_Value& Old_Value_Arab() const;
  // True once an old value was asked for.
  bool Has_Old_Values() const { return f_extra && f_extra->old_latin; }

  O_Cell_Info& Cell_Info() const { return FCell_Info; }

  const std::string& Hint_Arab() const;
  void SetHint_Arab(const std::string& v);
  const std::string& Hint_Latin() const;
  void SetHint_Latin(const std::string& v);
  const std::string& Hint() const { return Hint_Latin(); }
  void SetHint(const std::string& v) { SetHint_Latin(v); }

  // The cell's row (1-based) in the cell list that holds it; 0 outside a
  // list. `O_Cells_Data` keeps it as cells are added, inserted and deleted,
  // so the owner of a changed value finds its row without a search.
  int Row() const { return F_Row; }
  void SetRow(int row) { F_Row = row; }

  // O_Value::Clear on every value and old value the cell has.
  void clear();
  void init_data() { clear(); }
  // Gives every value and old value the type (O_Value::SetData_Type).
  void SetData_Type(T_Data_Type t);

  // Copies the values pairwise where both cells have them (O_Value::Assign:
  // type and content), then the cell info and both hints.
  void Assign(const O_Cell_Data& V);

 private:
  struct Extra {
    std::unique_ptr<O_Value> arab;  // made with a bilingual cell
    std::unique_ptr<O_Value> old_latin;
    std::unique_ptr<O_Value> old_arab;
    std::string hint_arab;
    std::string hint_latin;
  };
  Extra& extra() const;
  O_Value* Arab() const { return f_extra ? f_extra->arab.get() : nullptr; }

  mutable O_Value FBuffer_Latin;
  mutable std::unique_ptr<Extra> f_extra;
  mutable O_Cell_Info FCell_Info;
  int F_Row = 0;
};

// The cells of a column, one per row; owns them and keeps them at one type.
class O_Cells_Data : public O_List<O_Cell_Data> {
 public:
  O_Cells_Data() = default;
  ~O_Cells_Data() override { clear_data(); }

  T_Data_Type Data_Type() const { return f_data_type; }
  // Nothing for the current type; otherwise stores it and sets every cell
  // to it.
  virtual void SetData_Type(T_Data_Type t);

  // The cell at the index; null at or past the end (and below 0).
  O_Cell_Data* Get_Cell_Data(int index) const;
  // Sets the cell to the list's type, then appends / inserts it; a fresh
  // cell is taken without the duplicate scan. The cells after it are
  // renumbered (`O_Cell_Data::Row`).
  void Add(std::unique_ptr<O_Cell_Data> cell);
  void add(std::unique_ptr<O_Cell_Data> cell) override { Add(std::move(cell)); }
  void insert(int index, std::unique_ptr<O_Cell_Data> cell) override;
  // Takes the entry out and hands the cell back unfreed (row 0); the cells
  // after it are renumbered.
  std::unique_ptr<O_Cell_Data> Delete(int index) override;

  // Frees its cells, then adds, for each cell of V, a new cell of this
  // list's type and of that cell's kind filled by O_Cell_Data::Assign.
  void Assign(const O_Cells_Data& V);
  // Frees every cell.
  void Clear() { clear_data(); }

 private:
  T_Data_Type f_data_type = IS_TEXT;
};

}  // namespace vdo

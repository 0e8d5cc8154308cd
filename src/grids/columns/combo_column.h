// Combo columns: a grid column whose cells hold the key of one item of a
// fixed bilingual list and show that item's text.
//
// `O_Combo_Column` keeps four parallel lists (Arabic key, Latin key, Arabic
// text, Latin text), each `Items_Count` long, and edits through an
// `O_ComboBox` made on demand at run time (hidden, Up and Down disabled
// while closed). `O_DB_Combo_Column` edits through an `O_DB_ComboBox` made
// with the column (its load settings are stored in it as the screen is
// read) and copies the loaded lists into the column.
//
// A cell shows the text of the first item whose key in the column's
// language equals the cell's text exactly, else the text itself. A chosen
// item writes its keys into the current row (a single-valued column, one
// whose two field names are equal and set, keeps one value), with the cell
// events detached. A cell holding the key of item 1 or later is never
// empty; item 0's key or no key is empty by the column's own test.
//
// Seam with the cell editing of the grid: the editor is created, filled and
// read here; showing it over a cell and focusing the column belong to the
// grid's edit control. `Choice_Reaches_Cell` (the column focused) decides
// whether a choice reaches the cell.
#pragma once

#include <functional>
#include <string>

#include <QPointer>

#include "controls/edits/combo_box.h"
#include "core/lines.h"
#include "grids/columns/column.h"
#include "grids/columns/keyed_items.h"

namespace vdo {

class O_DB_ComboBox;
class O_Table_Info;

using T_Combo_Column_Load_Data_Event = std::function<void(O_Column* sender)>;

class O_Combo_Column : public O_Column, public O_Keyed_Items {
 public:
  // Four empty lists, style csDropDownList, two values.
  explicit O_Combo_Column(QWidget* parent = nullptr);
  ~O_Combo_Column() override;

  void Init_Ctrl_Type() override { F_Control_Type = IS_COMBO_COLUMN; }
  // The lists (count first), "Selected_Item", "Style", "Load_Data_Event",
  // "On_Change_Value" after the column's.
  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  // ---- The editor
  // At run time, when there is none: an `O_ComboBox` on the column's
  // parent, hidden, Up and Down disabled while closed.
  void Create_Edit_Control() override;
  // The editor, created first when there is none.
  O_PreComboBox* Combo();
  O_PreComboBox* Editor() const { return f_editor; }
  // The editor takes the column's lists and refreshes.
  void Refresh_Lists();
  // The editor's shown items refilled.
  void Show_Edit_Control() override;
  int GetSelected_Item() const;
  void SetSelected_Item(int index);
  T_ComboBox_Style Style() const { return f_combo_style; }
  void SetStyle(T_ComboBox_Style style);
  bool DroppedDown() const;

  // ---- Item lists
  int Items_Count() const { return f_items_count; }
  // Stores n; the four lists cut or padded to n; `Refresh_Lists`.
  void SetItems_Count(int n);
  const TStringList& Items_Buffer_Arabic() const { return f_items_buffer_arabic; }
  const TStringList& Items_Buffer_Latin() const { return f_items_buffer_latin; }
  const TStringList& Items_Arabic() const { return f_items_arabic; }
  const TStringList& Items_Latin() const { return f_items_latin; }
  void SetItems_Buffer_Arabic(const TStringList& lines);
  void SetItems_Buffer_Latin(const TStringList& lines);
  void SetItems_Arabic(const TStringList& lines);
  void SetItems_Latin(const TStringList& lines);
  // Keys first: Arabic key, Latin key, Arabic text, Latin text. Appends
  // without refreshing the editor.
  void Add_raw_Item(const std::string& akey, const std::string& lkey, const std::string& atext,
                    const std::string& ltext);
  void Add_Item(const std::string& akey, const std::string& lkey, const std::string& atext, const std::string& ltext);
  void Add_raw_empty_Item();
  // An index beyond the count appends.
  void Insert_Item(int index, const std::string& akey, const std::string& lkey, const std::string& atext,
                   const std::string& ltext);
  void Delete_Item(int index);
  // The first Arabic key equal to the key ignoring case.
  void Delete_By_Refrence(const std::string& key);
  void SetLoad_Data_Event(T_Combo_Column_Load_Data_Event h) { F_Load_Data_Event = std::move(h); }
  // Fires Load_Data_Event.
  virtual void Load_Data();

  // ---- Keys and texts
  T_Logic GetSingle_Value();
  std::string Item_Key(T_Language L, int index) const;
  // Exact comparison; -1.
  int Get_Value_Index(T_Language L, const std::string& text) const override;
  // The item's Arabic (first language) or Latin text; "" for a bad index.
  std::string Item_Text(bool first_language, int index) const override;
  int Cell_Item_Index(T_Language L, int row);
  int Get_Selected_Cell_Selected_Item(int row) { return Cell_Item_Index(GetLanguage(), row); }
  std::string Cell_caption_atext(int row);
  std::string Cell_caption_ltext(int row);
  std::string Cell_caption_text(int row);
  T_Logic Empty_Cell(int row) override;

  // ---- Cells and the editor
  // The value becomes a text showing the item of its key; then On_Display.
  void Do_Display_Data(int row, O_Value& value) override;
  // The editor's item into the current row (see the header).
  void Copy_Value_From_Control2Cell() override;
  // The current row's key selected in the editor (-1 when none).
  void Copy_Value_From_Cell2Control(int row) override;
  // Choice to cell, then On_Change_Value.
  void Edit_Control_Changed(O_PreControl* sender);
  void SetOn_Change_Value(T_Control_Event h) { F_On_Change_Value = std::move(h); }

 protected:
  // Whether a choice in the editor reaches the current row: the column is
  // focused (the grid's edit control focuses it).
  virtual bool Choice_Reaches_Cell() const { return Col_Is_Focused() == kLogicTrue; }
  // Sets the editor's common settings and change handler.
  void Setup_Editor(O_PreComboBox* editor);
  void Fit_Lists();

  QPointer<O_PreComboBox> f_editor;

 private:
  int f_items_count = 0;
  TStringList f_items_buffer_arabic;
  TStringList f_items_buffer_latin;
  TStringList f_items_arabic;
  TStringList f_items_latin;
  T_Combo_Column_Load_Data_Event F_Load_Data_Event;
  T_Control_Event F_On_Change_Value;
  T_ComboBox_Style f_combo_style = csDropDownList;
};

class O_DB_Combo_Column : public O_Combo_Column {
 public:
  // Makes its database combo editor at once.
  explicit O_DB_Combo_Column(QWidget* parent = nullptr);

  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  void Create_Edit_Control() override;
  O_DB_ComboBox* DB_Combo() const;

  // ---- Load settings, kept in the editor ("" / "0" without one)
  void SetLoad_Table_Info_Name(const std::string& v);
  std::string Load_Table_Info_Name() const;
  void SetLoad_Fld_Name_Buffer(const std::string& v);
  std::string Load_Fld_Name_Buffer() const;
  void SetLoad_Fld_Name_Arabic(const std::string& v);
  std::string Load_Fld_Name_Arabic() const;
  void SetLoad_Fld_Name_Latin(const std::string& v);
  std::string Load_Fld_Name_Latin() const;
  void SetLoad_Fld_Names(const std::string& v);
  std::string Load_Fld_Names() const;
  void SetLoad_Filter(const std::string& v);
  std::string Load_Filter() const;
  void SetLoad_order(const std::string& v);
  std::string Load_order() const;
  void SetLoad_Empty_Item(T_Logic v);
  T_Logic Load_Empty_Item() const;
  void SetLoad_Flds(T_Logic v);
  T_Logic Load_Flds() const;
  void SetLoad_Disp_Key(T_Logic v);
  T_Logic Load_Disp_Key() const;

  // The editor loads, then the column takes its lists; the item count.
  int Load_Combo_Data();
  int Filter_Combo_Lists(const std::string& names, const std::string& values);

  // The field of the loaded record whose key field holds the row's text.
  std::string get_fld_astext(const std::string& fld_name, int row);
  long double get_fld_asnum(const std::string& fld_name, int row);
  T_Logic get_fld_aslogic(const std::string& fld_name, int row);
  std::string get_fld_asdate(const std::string& fld_name, int row);
  void set_fld_astext(const std::string& fld_name, int row, const std::string& text);
  // Of the current row's record.
  std::string get_current_fld_astext(const std::string& fld_name) { return get_fld_astext(fld_name, Current_Cell()); }
};

// Registers the combo column as the grid's IS_COMBO kind.
void Register_Combo_Column_Kind();

// Empties the column's items and appends one per row of the table that
// meets the condition (neutral SQL), read in the column's session: both
// keys the key field's value, the texts the ";"-separated name fields'
// values each followed by two blanks; then `Refresh_Lists`. The query's
// status (0 without a table: nothing).
int Fill_Combo_Column_From_Table_Info(O_Combo_Column& column, const O_Table_Info* table,
                                      const std::string& key_field, const std::string& arabic_fields,
                                      const std::string& latin_fields, const std::string& condition);

}  // namespace vdo

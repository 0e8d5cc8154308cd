// Report configurations: the named layout of one report screen that users
// save and load again (`TRep_Config`): page margins, orientation, table
// line switches, column-header and row heights, the four report fonts, and
// one row per report item with its size, place, order, visibility,
// captions, colour, font and alignments.
//
// Stored in S_Rep_Config_Header_Tbl (the header, keyed by REP_ID, numbered
// through the dictionary "S_Rep_Config") and S_REP_CONFIG_DETAIL_TBL (the
// rows "Rep_Details", keyed by REP_ID). Lengths are in configuration units
// of 1/24 inch (`kRep_Config_Units_Per_Inch`); the screens call them
// millimetres. Fonts are kept as font texts (controls/paint/fonts.h).
//
// A row per item: ITEM_NAME (the upper-cased component name), ITEM_WIDTH,
// ITEM_ORDER (a column's order), ITEM_MODE ("H" hidden, "" visible),
// ITEM_LEFT, ITEM_ALIGN, HEADER_ALIGN, FOOTER_ALIGN ("LEFT", "RIGHT",
// "CENTER" or ""), ITEM_TOP, ITEM_HEIGHT, ITEM_FONT (items that are no
// column), ITEM_COLOR (a colour number as text, 0 none), ITEM_ACAPTION and
// ITEM_LCAPTION (empty: the designed caption).
//
// Table columns are read and written through `T_Rep_Config_Column`, a
// plain record of what a configuration keeps of a column; the table band
// copies its column into one and back.
//
// Saving (`Save2Disk`) runs in one session transaction: the header and its
// rows, then, for a default configuration, the clearing of the other
// defaults of the same screen and company. A failure anywhere rolls all of
// it back, so the defaults stay as they were.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/enums.h"
#include "modules/voucher_class.h"

namespace vdo {

class O_Abs_Detail_Class;
class O_Detail_Property;
class O_Rep_Custom_Item;
class t_font;

// Lengths of a configuration per inch, on screen and paper.
inline constexpr int kRep_Config_Units_Per_Inch = 24;

enum TPrinterOrientation : std::uint8_t { poPortrait, poLandscape };

// What a configuration keeps of a table column. `Mode` hidden is written as
// "H"; `imAlwaysHidden` columns are never written. Captions are the
// column's header caption texts.
struct T_Rep_Config_Column {
  std::string Name;  // component name
  std::string Id;    // the column's id (the customisation dialog lists it)
  T_Rep_Item_Mode Mode = imVisible;
  int Left = 0, Top = 0, Width = 0, Height = 0;
  int order = 0;
  T_Alignment Alignment = taCenter;
  T_Alignment Header_Alignment = taCenter;
  T_Alignment Footer_Alignment = taCenter;
  std::string ACaption, LCaption;
  T_Color User_Color = 0;
};

// "CENTER", "LEFT", "RIGHT"; and back ("" and anything else: false).
std::string Rep_Config_Align_Text(T_Alignment alignment);
bool Rep_Config_Align_From_Text(const std::string& text, T_Alignment& alignment);

class TRep_Config : public TVoucher_Class {
 public:
  TRep_Config();
  ~TRep_Config() override;

  const char* Class_Name() const override { return "TRep_Config"; }
  T_Definition_Source Stored_Definition() const override;

  // The voucher of module M_Id in the session; 0 or the creation's status
  // with the reason in `error`.
  int Create_Config(const std::string& M_Id, const std::string& s_id, std::string& error);

  // The stored module; when empty, the module of the screen that owns the
  // configuration (`Form_Module_Id`).
  std::string Owner_Module_Id() const override;
  std::string Form_Module_Id;

  // ---- Header
  std::string Rep_Id() const;
  void SetRep_Id(const std::string& v);
  // Whether the configuration has a number (a saved or loaded one).
  bool Has_Rep_Id() const;
  std::string Text(const char* prop) const;
  void SetText(const char* prop, const std::string& v);
  int Number(const char* prop) const;
  void SetNumber(const char* prop, int v);
  // "L" landscape; anything else portrait. Writing stores "L" or "P".
  TPrinterOrientation Page_Orientation() const;
  void SetPage_Orientation(TPrinterOrientation v);

  // The four fonts, read again from their texts each time (an empty text
  // leaves the font as it was).
  t_font& Report_Font();
  t_font& Table_Header_Font();
  t_font& Table_Data_Font();
  t_font& Group_Header_Font();

  // Screen pixels per configuration unit, and the margins in pixels.
  static double Screen_Ratio();
  int pxLeft_Margin() const;
  int pxRight_Margin() const;
  int pxTop_Margin() const;
  int pxBottom_Margin() const;

  // ---- Rows
  O_Abs_Detail_Class& Rows() const;
  int Row_Count() const;
  // The row's text of a detail column ("ITEM_NAME", ...).
  std::string Row_Text(int row, const char* column) const;
  // The first row whose ITEM_NAME equals the name in upper case; -1.
  int Get_Item_Row(const std::string& Item_name) const;

  // Writes an item that is no table column (columns: `Put_Column`):
  // nothing for an item without component name or of mode
  // `imAlwaysHidden`; its row (a new one at the end when it has none)
  // takes its font, captions, name, bounds, alignment, the colour when not
  // 0 and "H" when hidden.
  void Put_Item(const O_Rep_Custom_Item& Item);
  void Put_Item_With_Color(const O_Rep_Custom_Item& Item, T_Color Clr);
  // The same for a table column: never a font (column fonts come from the
  // table fonts); order and the header and footer alignments besides.
  void Put_Column(const T_Rep_Config_Column& Column);

  // Applies the fonts, then the row of an item that is no table column
  // when it has one ("1"; "0" without a row): "H" hides it, bounds,
  // non-empty captions, a non-zero colour, the row's font for page header,
  // footer, item and unparented elements, a non-empty alignment.
  T_Logic Set_Item(O_Rep_Custom_Item& Item, T_Element_Parent Element_Parent);
  // The same for a column: no left, no font; order and non-empty header
  // and footer alignments. Modes `imAlwaysVisible` and `imAlwaysHidden`
  // stay.
  T_Logic Set_Column(T_Rep_Config_Column& Column);

  // A new font for an element of the item: the table data font for column
  // data, column footer and group footer; the table header font for column
  // headers; the group header font for group headers; otherwise the report
  // font, replaced by the row's non-empty ITEM_FONT.
  std::unique_ptr<t_font> Get_Item_Font(const std::string& Item_name, T_Element_Parent Element_Parent);
  // The same choice given to the item's font; a column header's font is
  // the column's own header font, which the table side sets from
  // `Table_Header_Font`.
  void Apply_Item_Fonts(O_Rep_Custom_Item& Item, T_Element_Parent Element_Parent);

  // ---- Disk
  // In one session transaction: a configuration without Rep_Id is a new
  // record numbered through the dictionary; the header and its rows are
  // saved; a default one ("1" in DEFAULT_REP) then clears the other
  // defaults. 0, or the first failure's status with nothing written.
  int Save2Disk() override;
  // DEFAULT_REP "0" on the other configurations of the same screen name
  // and company; nothing when the header table does not exist. 0 or the
  // update's status.
  int Clear_Other_Defaults();
  // "1" when the header table does not exist; else `Load_System_Config`,
  // then the default of the screen name and company: whether it was found.
  T_Logic Load_Default_Config();
  // The module's report fonts when its defaults define them; else "MS Sans
  // Serif", colour 0, size 8, no style. Nothing without defaults.
  void Load_System_Config();

 private:
  O_Detail_Property& column(const char* name) const;
  t_font& refreshed(int index, const char* prop);
  void write_common(int row, const std::string& name, int left, int top, int width, int height,
                    T_Alignment alignment, T_Color clr, bool hidden, const std::string& acaption,
                    const std::string& lcaption);

  std::unique_ptr<t_font> F_Fonts[4];
  // The status of a clearing of the other defaults that failed the save.
  int f_clear_error = 0;
};

// Registers the configuration's two tables with the schema.
void Register_Rep_Config_Schema();

}  // namespace vdo

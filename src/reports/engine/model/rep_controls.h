// The report's controls as the rendered elements and pages read them: a
// plain tree of bands, items, columns and groups with their bounds, modes
// and the few settings an element resolves its look from.
//
// These classes hold no widget. The report screen owns them; a control
// refers to its parent and lists its children without owning either, and a
// control that goes away leaves its parent's child list and orphans its
// children. The run, the bands, the items and the tables complete them
// with their own behaviour.
//
// Class tree (each line derives from the one above it by indentation):
//   O_Rep_Control                 any control: parent, children, bounds, name
//     O_Rep_Custom_Item           report item: id, mode, alignment, colour
//       O_Rep_Item                item bound to data: drill-down form, format
//         O_Rep_Column            table column (rep_columns.h)
//         O_Rep_Group             table group
//     O_BLOCK                     band: its page position and language
//       O_Page_Block              page header and footer bands
//       o_rep_table_abs           table band (rep_table.h)
//         o_rep_table             grouped table band
//         o_rep_table_data_list   table band of an in-memory list
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/enums.h"
#include "core/types.h"
#include "core/value.h"
#include "reports/engine/pages/element_types.h"

namespace vdo {

class O_Element;

class O_Rep_Control {
 public:
  explicit O_Rep_Control(O_Rep_Control* parent = nullptr);
  O_Rep_Control(const O_Rep_Control&) = delete;
  O_Rep_Control& operator=(const O_Rep_Control&) = delete;
  // Leaves the parent's child list; the children lose their parent.
  virtual ~O_Rep_Control();

  O_Rep_Control* Parent() const { return F_Parent; }
  // Moves the control to the end of `parent`'s children (null: no parent).
  virtual void SetParent(O_Rep_Control* parent);
  // In the order they were given their parent.
  const std::vector<O_Rep_Control*>& Children() const { return F_Children; }

  // The component name (how screens and column sets name the control).
  const std::string& Name() const { return F_Name; }
  void SetName(const std::string& name) { F_Name = name; }

  int Left() const { return F_Left; }
  int Top() const { return F_Top; }
  int Width() const { return F_Width; }
  int Height() const { return F_Height; }
  void SetBounds(int left, int top, int width, int height);
  void SetLeft(int left) { F_Left = left; }
  void SetTop(int top) { F_Top = top; }
  void SetWidth(int width) { F_Width = width; }
  void SetHeight(int height) { F_Height = height; }

 private:
  O_Rep_Control* F_Parent = nullptr;
  std::vector<O_Rep_Control*> F_Children;
  std::string F_Name;
  int F_Left = 0, F_Top = 0, F_Width = 0, F_Height = 0;
};

// ---- Events --------------------------------------------------------------

class O_Rep_Custom_Item;
class O_CustomReport;
class O_Query;
class O_Data_Table;
class O_Fld;
class O_Flds;
class O_Format;
class O_Dict;
class O_Items_List;
class t_font;

// Supplies or changes a value.
using T_Value_Event = std::function<void(O_Value& Value)>;
// The last word on an item's value.
using T_Item_Value_Event = std::function<void(O_Rep_Custom_Item& Item, O_Value& Value)>;
using T_Element_Event = std::function<void(O_Element* Element)>;
using T_Item_Element_Event = std::function<void(O_Rep_Custom_Item& Item, O_Element* Element)>;
using T_Text_Event = std::function<void(std::string& Text)>;
// A band's before- and after-print answers; "0" refuses.
using T_Logic_Event = std::function<void(T_Logic& Result)>;

// The report's panel: the parent of its bands, knowing its report.
class O_Report_Panel : public O_Rep_Control {
 public:
  explicit O_Report_Panel(O_CustomReport* report) : F_Report(report) {}
  O_CustomReport* Report() const { return F_Report; }

 private:
  O_CustomReport* F_Report;
};

// ---- Bands -------------------------------------------------------------

// A band: the items on it read their fields from its query (else its
// in-memory table). A band goes on a report's panel only ("Parent Is Not A
// Report"); made without a parent it may be placed later.
class O_BLOCK : public O_Rep_Control {
 public:
  explicit O_BLOCK(O_Rep_Control* parent = nullptr);
  // A parent that is not a report's panel throws "Parent Is Not A Report".
  void SetParent(O_Rep_Control* parent) override;

  std::string Id;
  // Caption shown on the band while it is designed.
  O_Text Cap_Text;
  // Where the items read their fields (neither owned); null for none.
  O_Query* Query = nullptr;
  O_Data_Table* Data_table = nullptr;

  // The band's place on the page in report pixels.
  int Actual_Left() const { return F_Actual_Left; }
  int Actual_Top() const { return F_Actual_Top; }
  void SetActual_Left(int value) { F_Actual_Left = value; }
  void SetActual_Top(int value) { F_Actual_Top = value; }

  // The language the band prints in: its own once set, else the first
  // language of the system parameters.
  virtual T_Language Language() const;
  void SetLanguage(T_Language language) { F_Language = language; }
  // Tells the items of a new language.
  virtual void LanguageChanged();

  // Modes: `Show_Item` makes a band visible whatever its mode was.
  T_Rep_Item_Mode Item_Mode = imVisible;
  T_Logic IS_Hidden() const;
  virtual T_Logic IS_Visible() const;
  void Hide_Item() { Item_Mode = imHidden; }
  void Show_Item() { Item_Mode = imVisible; }

  // The report the band is on; null when on none.
  O_CustomReport* Parent_Report() const;
  // The report's session, else the default session.
  std::string session_id() const;

  // The first item whose id, or whose component name, equals the name in
  // any letter case; null for none.
  O_Rep_Custom_Item* get_rep_item(const std::string& item_name) const;
  // The items that are not hidden, in generation order (the caller frees
  // the list, not the items).
  std::unique_ptr<O_Items_List> sort_items_by_order() const;

  // Adds a field per item element of row Row_No of that page (named after
  // the item's component name, its first-language value): 0 when one was
  // added, -1 when none was or the row does not exist.
  int fill_Row_data_asflds(int page_no, int Row_No, O_Flds& flds) const;
  // The same for every row of the page: the last call's result; -1 for a
  // page without rows.
  int fill_block_data_asflds(int page_no, O_Flds& flds) const;
  // The same for the elements being generated by the band's `Fire`; 0.
  int fill_flds_from_element_list(O_Flds& flds) const;
  // Computes a calculated item's expression into Val from the band's
  // fields, rows, the page's value items and the elements being
  // generated (see rep_bands.cpp); always -1.
  virtual int Get_Col_exp_Value(O_Rep_Custom_Item& rep_item, O_Value& Val);

  // The elements of the band's `Fire` while they are generated. Handed to
  // the report they are the report's, and the list forgets them.
  const std::vector<std::unique_ptr<O_Element>>& Generated() const { return F_Generated; }

 protected:
  std::vector<std::unique_ptr<O_Element>> F_Generated;

 private:
  int F_Actual_Left = 0, F_Actual_Top = 0;
  T_Language F_Language = LANG_NONE;
};

// Page header and page footer bands: a band prints all its items as one
// unit at its top, or nothing. Made 300 by 120.
class O_Page_Block : public O_BLOCK {
 public:
  explicit O_Page_Block(O_Rep_Control* parent = nullptr);

  // "0" keeps the band off the page.
  T_Logic_Event Before_Print;
  // Raised with the band before its items are generated.
  std::function<void(O_Page_Block& Sender)> On_Print;
  // "0" discards the generated band.
  T_Logic_Event After_Print;
  // "0": the tables keep the footer's room even on pages it skips.
  T_Logic Add_Height2Table = kLogicTrue;
  // "1": a header prints on the report's first page only, a footer on its
  // last page only.
  T_Logic One_Time_Only = kLogicFalse;
  // The item being generated during `Fire`; null otherwise.
  O_Rep_Custom_Item* Current_Item = nullptr;

  // The top of the band on a fresh page.
  virtual int Band_Top() const { return Actual_Top(); }
  // The before-print answer (the event runs again when `Fire` follows).
  virtual T_Logic Can_Print() { return Do_Before_Print(); }
  virtual T_Logic Do_Before_Print();
  virtual T_Logic Do_After_Print();
  virtual void Do_On_Print();
  // Generates the items below the report's `Current_Top` (at `Band_Top`
  // on a fresh page) and hands them to the report, moving `Current_Top`
  // below the band. "0", with the page and `Current_Top` as they were,
  // when refused before or after print or when an item holds a value the
  // user may not see.
  virtual T_Logic Fire(O_CustomReport& report);
  // Whether the band prints on that page (a one-time header: the first).
  virtual T_Logic Can_Print_in_Page(int page_no) const;
};

class O_Rep_Label_Item;

// The page header. Its stamp flags and item slots are kept for screens
// that name them: the page stamps follow the report's flags.
class O_PageHeader : public O_Page_Block {
 public:
  explicit O_PageHeader(O_Rep_Control* parent = nullptr);
  ~O_PageHeader() override;

  t_font& System_Font() { return *F_System_Font; }
  t_font& Customer_Font() { return *F_Customer_Font; }
  T_Logic Print_Date = kLogicTrue;
  T_Logic Print_Time = kLogicTrue;
  T_Logic Print_PageNo = kLogicTrue;
  T_Logic Print_System = kLogicTrue;
  T_Logic Print_Customer = kLogicTrue;
  O_Rep_Label_Item* System_Item = nullptr;
  O_Rep_Label_Item* Customer_Item = nullptr;
  O_Rep_Label_Item* PageNo_Item = nullptr;
  O_Rep_Label_Item* Date_Item = nullptr;
  O_Rep_Label_Item* Time_Item = nullptr;
  void Add_Customer_Logo() {}

 private:
  std::unique_ptr<t_font> F_System_Font;
  std::unique_ptr<t_font> F_Customer_Font;
};

// The page footer: 75 high, at the bottom of the page.
class O_PageFooter : public O_Page_Block {
 public:
  explicit O_PageFooter(O_Rep_Control* parent = nullptr);
  // The report's height less the footer's.
  int Band_Top() const override;
  // A one-time footer prints on the report's last page only.
  T_Logic Can_Print_in_Page(int page_no) const override;
};

// The table bands (o_rep_table_abs, o_rep_table, o_rep_table_data_list)
// are declared in reports/engine/model/rep_table.h.
class o_rep_table_abs;
class o_rep_table;
class o_rep_table_data_list;

// ---- Items -------------------------------------------------------------

// Placement of an item on its band.
enum T_Report_Items_Align : std::uint8_t { iaNone, iaLeft, iaRight, iaCenter };
// Its names, as definitions write them.
template <>
struct enum_info<T_Report_Items_Align> {
  static constexpr std::string_view joined_names = "iaNone, iaLeft, iaRight, iaCenter";
};

// Any report item: id, dictionary, font, mode, placement, caption, value
// events and the element it generates. Made 100 by 20.
class O_Rep_Custom_Item : public O_Rep_Control {
 public:
  using T_Element_Event = vdo::T_Element_Event;

  explicit O_Rep_Custom_Item(O_Rep_Control* parent = nullptr);
  ~O_Rep_Custom_Item() override;

  // ---- Identity and dictionary
  // Stored upper-cased.
  const std::string& Id() const { return F_Id; }
  void SetId(const std::string& id);
  const std::string& Dict_Id() const { return F_Dict_Id; }
  void SetDict_Id(const std::string& value);
  std::string Dict_Master_Id;
  // The company of the item's dictionary; "" for the session's.
  std::string Comp_Id;
  // The item's dictionary, looked up once for its company; null for none.
  O_Dict* Dict() const;
  // The dictionary of the item's company, else the session's dictionary
  // of that id.
  O_Dict* get_master_Dict() const;

  // ---- Mode
  // At run time `imAlwaysHidden` when the item's dictionary, or its
  // master dictionary, is hidden.
  T_Rep_Item_Mode Item_Mode() const;
  // A hidden dictionary makes any mode `imAlwaysHidden`; an item in mode
  // `imAlwaysVisible` or `imAlwaysHidden` keeps it.
  virtual void SetItem_Mode(T_Rep_Item_Mode mode);
  // Writes the mode as designed (definitions, creation in code).
  void Set_Designed_Mode(T_Rep_Item_Mode mode) { F_Item_Mode = mode; }
  T_Rep_Item_Mode Org_Mode = imVisible;
  T_Logic IS_Hidden() const;
  T_Logic IS_Visible() const;
  void Hide_Item() { SetItem_Mode(imHidden); }
  void Show_Item();
  // Restores the designed mode, alignment and bounds; the dictionary is
  // looked up again.
  void Init_Item();
  // Records the designed mode, alignment and bounds.
  void Init_Org_Data();
  // After the definition is read: white, the designed state recorded.
  virtual void Loaded();

  // ---- Placement
  T_Alignment Alignment() const { return F_Alignment; }
  void SetAlignment(T_Alignment value) { F_Alignment = value; }
  T_Report_Items_Align Align() const { return F_Align; }
  // Stores; any placement but `iaNone` places the item again.
  void SetAlign(T_Report_Items_Align value);
  // Places the item by its `Align` (left, right, centred with the centred
  // items beside it) and cuts `Cap_Width` to the width.
  void Place(int left, int top, int width, int height);
  // Moves the item right by xshift.
  void UpdatePosition(int xshift);
  // The item's left on the page: its left; a block item adds its band's.
  virtual int GetActual_Left() const { return Left(); }
  virtual void SetActual_Left(int value) { SetLeft(value); }
  // The rectangle an element of this item is drawn in: `rect` here.
  virtual T_Rect Get_Adjusted_Rect(const T_Rect& rect) const { return rect; }
  // The report the item is on, its width and session.
  O_CustomReport* Get_Item_Report() const;
  int Get_Report_Width() const;
  O_BLOCK* Band() const;
  std::string session_id() const;
  void Setsession_id(const std::string& value) { F_Session_Id = value; }
  std::string Module_Id() const;
  // The band's language, else the first language of the system parameters.
  virtual T_Language GetLanguage() const;
  virtual void LanguageChanged() {}

  // ---- Look
  T_Data_Type Data_Type() const { return F_Data_Type; }
  void SetData_Type(T_Data_Type value) { F_Data_Type = value; }
  const std::string& form_param() const { return F_form_param; }
  void Setform_param(const std::string& value) { F_form_param = value; }
  // A real colour (not black, white or none) paints its elements.
  T_Color User_Color() const { return F_User_Color; }
  void SetUser_Color(T_Color value) { F_User_Color = value; }
  T_Color Color = kNoColor;
  t_font& Font() const { return *F_Font; }
  virtual void SetFont(const t_font& font);
  bool Border = false;
  O_Text Caption;
  std::string Caption_ID;
  int Cap_Width = 0;
  T_Logic Caption_Printed = kLogicTrue;
  T_Logic Font_Changed = kLogicFalse;
  T_Logic Clear_On_Empty = kLogicFalse;
  std::string Current_Dict_value;
  T_basic_Printing_status Printing_Status = psPrinted;
  void* buffer = nullptr;
  std::string buffer_text;
  // Generation order within the band; 0 before every ordered item.
  int order = 0;
  int Org_Width = 0, Org_Top = 0, Org_Left = 0, Org_Height = 0;
  T_Alignment Org_ALign = taCenter;

  // ---- Events
  T_Item_Value_Event Get_Item_Data_Arab_Event, Get_Item_Data_Latin_Event;
  T_Value_Event Get_Data_Arab_Event, Get_Data_Latin_Event;
  T_Element_Event OnDouble_Click;
  T_Element_Event OnPaint;
  T_Item_Element_Event OnPaint_Element;

  // ---- Values and elements
  // The caption texts from the caption table when the system uses it.
  void Set_Caption_Text();
  // Fills Value for language L (Source, when given, is copied).
  virtual void Fill_Item_Value(const O_Value* Source, T_Language L, O_Value& Value);
  void Do_Get_Item_Value(T_Language L, O_Value& V);
  // The item's colour, font, border, alignment and parentage.
  virtual void Set_Element_Attributes(O_Element& Element);
  // The element the item prints as at (L, T, W, H); null for none. The
  // caller owns it.
  virtual std::unique_ptr<O_Element> Generate_Element(int L, int T, int W, int H);
  // The handler, else a drill-down to the element's code.
  virtual void Do_Double_Click(O_Element* element);
  virtual void Do_OnPaint(O_Element* Element);
  virtual void Do_OnPaint_Element(O_Element* Element);
  void Init_Printing_Status() { Printing_Status = psPrinted; }
  void Cancel_Printing() { Printing_Status = psCancel; }

 private:
  std::string F_Id, F_Dict_Id, F_form_param, F_Session_Id;
  T_Rep_Item_Mode F_Item_Mode = imVisible;
  T_Alignment F_Alignment = taCenter;
  T_Report_Items_Align F_Align = iaNone;
  T_Data_Type F_Data_Type = IS_TEXT;
  T_Color F_User_Color = 0;
  std::unique_ptr<t_font> F_Font;
  mutable O_Dict* F_Dict = nullptr;
  mutable std::string F_Dict_Key;  // session and id F_Dict was looked up for
};

// An item bound to data: a band's field in each language, or a value of
// its own computed by the band. Placed on a band only ("Parent Is Not A
// BLOCK").
class O_Rep_Item : public O_Rep_Custom_Item {
 public:
  explicit O_Rep_Item(O_Rep_Control* parent = nullptr);
  ~O_Rep_Item() override;
  void SetParent(O_Rep_Control* parent) override;

  T_Rep_Item_Type Item_Type = itItem;
  T_Rep_Item_Shape Item_Shape = isText;
  // The drill-down screen of the item's elements.
  const std::string& Form_ID() const { return F_Form_ID; }
  void SetForm_ID(const std::string& value) { F_Form_ID = value; }
  std::string Search_ID;
  int Help_ID = 0;
  std::string table_alias;
  O_Format& Format() const { return *F_Format; }
  T_Logic Calculated = kLogicFalse;
  T_Text_Event Get_Comp_Event;
  T_Logic Single_Value = kLogicTrue;
  std::string Calc_Exp;
  std::string Fld_Name_Arab, Fld_Name_Latin;
  // Both field names.
  void SetFld_Name(const std::string& name) { Fld_Name_Arab = Fld_Name_Latin = name; }
  // The sub-parameter names of a parameter field; blank: the field's name.
  std::string F_actual_Fld_Name_Arab, F_actual_Fld_Name_Latin;
  std::string actual_Fld_Name_Arab() const;
  std::string actual_Fld_Name_Latin() const;
  O_Value& Current_Arabic_Value() { return *F_Current_Arabic_Value; }
  O_Value& Current_Latin_Value() { return *F_Current_Latin_Value; }
  // The module of the item's dictionary; "" without a dictionary.
  const std::string& Dict_Module_Id() const { return F_Dict_Module_Id; }
  void SetDict_Module_Id(const std::string& value) { F_Dict_Module_Id = value; }

  // Whether numbers of the item are formatted by the item (a number item or
  // column) and how.
  bool Has_Printing_Format() const { return F_Has_Printing_Format; }
  T_Numeric_Format PrintingFormat() const { return F_PrintingFormat; }
  void SetPrintingFormat(T_Numeric_Format value) {
    F_PrintingFormat = value;
    F_Has_Printing_Format = true;
  }

  void Clear_Current_value();
  // The first-language value when single-valued or L is the first language.
  O_Value& Get_Current_Value(T_Language L);
  // The current value in the item's language.
  std::string AsText();
  long double AsNum();
  int AsInt();
  std::string AsDate();
  // The first- and second-language current values as text.
  std::string AText() const;
  std::string LText() const;

  // Dictionary type, format, mode, field names, forms; then captions.
  virtual void Load_From_Dict();
  void Loaded() override;
  void Fill_Item_Value(const O_Value* Source, T_Language L, O_Value& Value) override;
  // The dictionary's caption where the item has none, then the element's.
  virtual void Set_Element_Caption(O_Element& Element);
  std::unique_ptr<O_Element> Generate_Element(int L, int T, int W, int H) override;

 protected:
  // The dictionary's caption: all of it when the dictionary forces its
  // text, else the texts the item leaves blank.
  void Take_Dict_Caption();
  // The band's query field (else its table field) of that name; null.
  std::unique_ptr<O_Fld> Band_Field(const std::string& name) const;
  // Data event, current value, item value event, calculation and CR LF:
  // the end of every data item's filling.
  void Finish_Value(T_Language L, O_Value& Value);

 private:
  std::string F_Form_ID, F_Dict_Module_Id;
  std::unique_ptr<O_Format> F_Format;
  std::unique_ptr<O_Value> F_Current_Arabic_Value, F_Current_Latin_Value;
  T_Numeric_Format F_PrintingFormat = nfDefined;
  bool F_Has_Printing_Format = false;
};

// The table columns (O_Rep_Column and its kinds) are declared in
// reports/engine/model/rep_columns.h.
class O_Rep_Column;

// A group of a grouped table band (reports/engine/model/rep_group.h).
class O_Rep_Group;

}  // namespace vdo

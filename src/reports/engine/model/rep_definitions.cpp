// The published tables of bands and items, and their reading from a
// report's definition.
#include "reports/engine/model/rep_definitions.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <utility>

#include "controls/paint/fonts.h"
#include "core/text.h"
#include "reports/engine/model/rep_items.h"
#include "reports/engine/model/rep_table.h"
#include "reports/engine/model/report.h"

namespace vdo {
namespace {

using Table = O_Rep_Published<O_Rep_Control>;

// "nfWindows" or "nfDefined" of a number item or column.
void Read_Printing_Format(O_Rep_Control& c, Def_Object& o, std::string_view key) {
  // Exactly two names are accepted, compared case by case as spelled. Other text, an empty one
  // included, goes to `fail` under the same key, so the load stops there and the format is not
  // left at its default unnoticed.
  std::string name;
  o.text(key, name);
  if (name == "nfWindows")
    static_cast<O_Rep_Item&>(c).SetPrintingFormat(nfWindows);
  else if (name == "nfDefined")
    static_cast<O_Rep_Item&>(c).SetPrintingFormat(nfDefined);
  else
    o.fail(key, "unknown name \"" + name + "\"");
}

// A font text given to the control's font writer.
template <class C, void (C::*Set)(const t_font&)>
void Read_Font(O_Rep_Control& c, Def_Object& o, std::string_view key) {
  // The text is parsed into a fresh font and handed over in one call, so the class's own font
  // writer runs once with the whole font. The writer is a template argument, which lets one
  // function serve several fonts of a class.
  std::string text;
  o.text(key, text);
  t_font font;
  Text_To_Font(font, text);
  (static_cast<C&>(c).*Set)(font);
}

// ---- Bands

const Table& Block_Table() {
  // Built by the lambda on the first call and kept until the program ends. That lifetime matters,
  // because derived tables are constructed with the address of this one. Initialising a derived
  // table calls this function first, so the base always exists before the table built on it.
  static const Table table = [] {
    Table t;
    t.Text("Name", &O_Rep_Control::SetName);
    t.Integer("Left", &O_Rep_Control::SetLeft);
    t.Integer("Top", &O_Rep_Control::SetTop);
    t.Integer("Width", &O_Rep_Control::SetWidth);
    t.Integer("Height", &O_Rep_Control::SetHeight);
    t.Text("Id", &O_BLOCK::Id);
    // The caption is a pair of texts, so it is read by a function of its own. The cast is
    // unchecked: it holds because `Rep_Control_Published` gives out tables of this chain after a
    // `dynamic_cast` has matched the control's class.
    t.Property("Cap_Text", [](O_Rep_Control& c, Def_Object& o, std::string_view key) {
      o.text_pair(key, static_cast<O_BLOCK&>(c).Cap_Text);
    });
    t.Integer("Actual_Left", &O_BLOCK::SetActual_Left);
    t.Integer("Actual_Top", &O_BLOCK::SetActual_Top);
    t.Enumeration("Item_Mode", &O_BLOCK::Item_Mode);
    return t;
  }();
  return table;
}

// Chains onto `Block_Table`, so a page band answers to the block keys as well as these. A page
// band that is not an `O_PageHeader` gets this table as its final one.
const Table& Page_Block_Table() {
  static const Table table = [] {
    Table t(&Block_Table());
    t.Logic("One_Time_Only", &O_Page_Block::One_Time_Only);
    t.Logic("Add_Height2Table", &O_Page_Block::Add_Height2Table);
    t.Event("Before_Print", &O_Page_Block::Before_Print);
    t.Event("On_Print", &O_Page_Block::On_Print);
    t.Event("After_Print", &O_Page_Block::After_Print);
    return t;
  }();
  return table;
}

// Adds the header's print switches and its label slots. The slots are looked up among the header's
// children, so they can be read only after the "Items" array has been turned into controls;
// `Read_Control` keeps that order.
const Table& Page_Header_Table() {
  static const Table table = [] {
    Table t(&Page_Block_Table());
    t.Logic("Print_Date", &O_PageHeader::Print_Date);
    t.Logic("Print_Time", &O_PageHeader::Print_Time);
    t.Logic("Print_PageNo", &O_PageHeader::Print_PageNo);
    t.Logic("Print_System", &O_PageHeader::Print_System);
    t.Logic("Print_Customer", &O_PageHeader::Print_Customer);
    // Label items of the header by component name; the run does not use
    // them.
    for (auto slot : {std::pair{"System_Item", &O_PageHeader::System_Item},
                      std::pair{"Customer_Item", &O_PageHeader::Customer_Item},
                      std::pair{"PageNo_Item", &O_PageHeader::PageNo_Item}, std::pair{"Date_Item", &O_PageHeader::Date_Item},
                      std::pair{"Time_Item", &O_PageHeader::Time_Item}})
      t.Property(slot.first, [field = slot.second](O_Rep_Control& c, Def_Object& o, std::string_view key) {
        // One body serves all five slots. `field` is captured by value as a pointer to member,
        // because the loop variable it comes from is gone by the time a definition is read.
        auto& header = static_cast<O_PageHeader&>(c);
        std::string name;
        o.text(key, name);
        // Cleared first for two reasons: an empty name then leaves the slot null, and a slot that
        // is still null after the search means that nothing matched.
        header.*field = nullptr;
        if (name.empty()) return;
        // Both names are put in upper case, so "lbl_date" finds "LBL_DATE". Only label items
        // count; a value item of that name is passed over. The search runs to the end, so of two
        // labels with the same name the later child is taken.
        for (O_Rep_Control* child : header.Children())
          if (auto* label = dynamic_cast<O_Rep_Label_Item*>(child); label && Upper_Text(label->Name()) == Upper_Text(name))
            header.*field = label;
        // A name that matches no label fails the load under the slot's own key, which tells the
        // writer of the definition which slot is wrong.
        if (!(header.*field)) o.fail(key, "unknown item \"" + name + "\"");
      });
    return t;
  }();
  return table;
}

// ---- Tables

const Table& Table_Band_Table() {
  static const Table table = [] {
    using T = o_rep_table_abs;
    // The base entries bring the block's name, bounds and caption. Everything added here belongs
    // to `o_rep_table_abs`, so it applies to each kind of table band, while keys of the grouped
    // table alone go into `Grouped_Table_Table`.
    Table t(&Block_Table());
    t.Enumeration("Language_Mode", &T::Language_Mode);
    // The row font and the header font differ only in the writer passed as template argument, so
    // each key gets its own instance of `Read_Font`.
    t.Property("Font", Read_Font<T, &T::SetFont>);
    t.Property("Header_Font", Read_Font<T, &T::SetHeader_Font>);
    t.Logic("Ver_Lines", &T::SetVer_Lines);
    t.Logic("Hor_Lines", &T::SetHor_Lines);
    t.Integer("Col_Separator", &T::SetCol_Separator);
    t.Integer("Left_Margin", &T::SetLeft_Margin);
    t.Logic("Header_Draw", &T::Header_Draw);
    t.Logic("Header_Has_Top_Line", &T::Header_Has_Top_Line);
    t.Logic("Header_Has_Under_Line", &T::Header_Has_Under_Line);
    t.Logic("Footer_Draw", &T::Footer_Draw);
    t.Logic("Group_Footer_Draw", &T::Group_Footer_Draw);
    t.Logic("Rep_Footer_Draw", &T::Rep_Footer_Draw);
    t.Logic("disable_prefix", &T::disable_prefix);
    t.Integer("Header_Height", &T::SetHeader_Height);
    t.Integer("Row_Height", &T::SetRow_Height);
    t.Logic("Draw_Rows_Count", &T::SetDraw_Rows_Count);
    t.Integer("max_rows", &T::max_rows);
    t.Logic("ignore_extra_where", &T::ignore_extra_where);
    t.Event("After_Print_Header", &T::After_Print_Header);
    t.Event("Before_Print_Footer", &T::Before_Print_Footer);
    t.Event("Before_Print_Rep_Footer", &T::Before_Print_Rep_Footer);
    t.Event("After_Print_Rep_Footer", &T::After_Print_Rep_Footer);
    t.Event("After_Print_Table_Data", &T::After_Print_Table_Data);
    t.Event("AfterOpenQuery", &T::AfterOpenQuery);
    t.Event("OnSkip", &T::OnSkip);
    t.Event("OnPrintTable", &T::OnPrintTable);
    t.Event("OnScope", &T::OnScope);
    t.Event("OnFilter", &T::OnFilter);
    t.Event("OnPrintHeader", &T::OnPrintHeader);
    t.Event("OnPrintFooter", &T::OnPrintFooter);
    t.Event("Before_Print_Row", &T::Before_Print_Row);
    t.Event("after_prepare_Row", &T::after_prepare_Row);
    t.Event("After_Print_Row", &T::After_Print_Row);
    t.Event("User_Before_Print_Event", &T::User_Before_Print_Event);
    t.Event("User_After_Print_Event", &T::User_After_Print_Event);
    t.Event("On_open_Query_Flds", &T::On_open_Query_Flds);
    return t;
  }();
  return table;
}

// Extends the table band's entries with those that exist on `o_rep_table` alone. A table band of
// another class stops at `Table_Band_Table`, so a key meant for both must be added there and not
// here.
const Table& Grouped_Table_Table() {
  static const Table table = [] {
    using T = o_rep_table;
    Table t(&Table_Band_Table());
    t.Logic("Print_Empty_Groups", &T::Print_Empty_Groups);
    t.Logic("Line_After_Group", &T::Line_After_Group);
    t.Event("On_Change_Group_Event", &T::On_Change_Group_Event);
    t.Logic("In_New_Page", &T::In_New_Page);
    t.Logic("Footer_At_EndOfPage", &T::SetFooter_At_EndOfPage);
    t.Logic("fill_rep_width", &T::fill_rep_width);
    return t;
  }();
  return table;
}

// ---- Items

const Table& Custom_Item_Table() {
  static const Table table = [] {
    // The root of the item chain: it has no base table and therefore enters the name and bounds
    // itself, apart from the block's entries. A change to those five keys has to be made in both
    // places.
    Table t;
    t.Text("Name", &O_Rep_Control::SetName);
    t.Integer("Left", &O_Rep_Control::SetLeft);
    t.Integer("Top", &O_Rep_Control::SetTop);
    t.Integer("Width", &O_Rep_Control::SetWidth);
    t.Integer("Height", &O_Rep_Control::SetHeight);
    t.Text("Id", &O_Rep_Custom_Item::SetId);
    t.Text("Comp_Id", &O_Rep_Custom_Item::Comp_Id);
    t.Text("Dict_Id", &O_Rep_Custom_Item::SetDict_Id);
    t.Text("Dict_Master_Id", &O_Rep_Custom_Item::Dict_Master_Id);
    // Unlike the table's fonts, this one is parsed straight into the font object that `Font()`
    // returns, so no font writer is called.
    t.Property("Font", [](O_Rep_Control& c, Def_Object& o, std::string_view key) {
      std::string text;
      o.text(key, text);
      Text_To_Font(static_cast<O_Rep_Custom_Item&>(c).Font(), text);
    });
    // The same key as on a block, but here it goes through the `Set_Designed_Mode` writer, while a
    // block stores the value in its `Item_Mode` field.
    t.Enumeration("Item_Mode", &O_Rep_Custom_Item::Set_Designed_Mode);
    t.Enumeration("Alignment", &O_Rep_Custom_Item::SetAlignment);
    t.Boolean("Border", &O_Rep_Custom_Item::Border);
    t.Property("Caption", [](O_Rep_Control& c, Def_Object& o, std::string_view key) {
      o.text_pair(key, static_cast<O_Rep_Custom_Item&>(c).Caption);
    });
    t.Text("Caption_ID", &O_Rep_Custom_Item::Caption_ID);
    t.Integer("Cap_Width", &O_Rep_Custom_Item::Cap_Width);
    t.Logic("Caption_Printed", &O_Rep_Custom_Item::Caption_Printed);
    t.Logic("Clear_On_Empty", &O_Rep_Custom_Item::Clear_On_Empty);
    t.Integer("order", &O_Rep_Custom_Item::order);
    t.Text("form_param", &O_Rep_Custom_Item::Setform_param);
    t.Text("buffer_text", &O_Rep_Custom_Item::buffer_text);
    // After the bounds: placing reads them.
    t.Enumeration("Align", &O_Rep_Custom_Item::SetAlign);
    t.Event("Get_Data_Arab_Event", &O_Rep_Custom_Item::Get_Data_Arab_Event);
    t.Event("Get_Data_Latin_Event", &O_Rep_Custom_Item::Get_Data_Latin_Event);
    t.Event("Get_Item_Data_Arab_Event", &O_Rep_Custom_Item::Get_Item_Data_Arab_Event);
    t.Event("Get_Item_Data_Latin_Event", &O_Rep_Custom_Item::Get_Item_Data_Latin_Event);
    t.Event("OnDouble_Click", &O_Rep_Custom_Item::OnDouble_Click);
    t.Event("OnPaint", &O_Rep_Custom_Item::OnPaint);
    t.Event("OnPaint_Element", &O_Rep_Custom_Item::OnPaint_Element);
    return t;
  }();
  return table;
}

// Labels chain directly to the custom item entries. Keys of `Item_Table`, such as "Fld_Name" or
// "Calculated", are therefore not part of what a label publishes.
const Table& Label_Item_Table() {
  static const Table table = [] {
    Table t(&Custom_Item_Table());
    t.Boolean("Report_Title", &O_Rep_Label_Item::Report_Title);
    return t;
  }();
  return table;
}

// The common base of the value, line and picture items and also of groups and columns. An entry
// added here becomes a key of all of them, so its member must belong to `O_Rep_Item` or one of its
// bases.
const Table& Item_Table() {
  static const Table table = [] {
    Table t(&Custom_Item_Table());
    t.Text("Form_ID", &O_Rep_Item::SetForm_ID);
    t.Text("Search_ID", &O_Rep_Item::Search_ID);
    t.Integer("Help_ID", &O_Rep_Item::Help_ID);
    t.Text("table_alias", &O_Rep_Item::table_alias);
    t.Logic("Calculated", &O_Rep_Item::Calculated);
    t.Text("Calc_Exp", &O_Rep_Item::Calc_Exp);
    t.Logic("Single_Value", &O_Rep_Item::Single_Value);
    t.Text("Fld_Name", &O_Rep_Item::SetFld_Name);
    t.Text("Fld_Name_Arab", &O_Rep_Item::Fld_Name_Arab);
    t.Text("Fld_Name_Latin", &O_Rep_Item::Fld_Name_Latin);
    t.Text("actual_Fld_Name_Arab", &O_Rep_Item::F_actual_Fld_Name_Arab);
    t.Text("actual_Fld_Name_Latin", &O_Rep_Item::F_actual_Fld_Name_Latin);
    t.Event("Get_Comp_Event", &O_Rep_Item::Get_Comp_Event);
    return t;
  }();
  return table;
}

// Carries the one key that the value items share. A number item, for example, is read through four
// linked tables: number, value, item and custom item.
const Table& Value_Item_Table() {
  static const Table table = [] {
    Table t(&Item_Table());
    t.Text("Control_Id", &O_Rep_Value_Item::Control_Id);
    return t;
  }();
  return table;
}

const Table& Num_Item_Table() {
  static const Table table = [] {
    Table t(&Value_Item_Table());
    t.Enumeration("Negative_Format", &O_Num_Item::Negative_Format);
    // The same reader serves `Num_Column_Table`. That works because it casts to `O_Rep_Item`, the
    // base that number items and number columns have in common.
    t.Property("PrintingFormat", Read_Printing_Format);
    return t;
  }();
  return table;
}

const Table& Date_Item_Table() {
  static const Table table = [] {
    Table t(&Value_Item_Table());
    t.Enumeration("Date_Format", &O_Date_Item::Date_Format);
    t.Enumeration("Date_Type", &O_Date_Item::Date_Type);
    // After the date type: "1" takes the application's calendar over it.
    t.Logic("Date_Type_Original", &O_Date_Item::SetDate_Type_Original);
    return t;
  }();
  return table;
}

// Built on `Item_Table` and not on `Value_Item_Table`, so a line does not publish "Control_Id";
// the picture item does the same.
const Table& Line_Item_Table() {
  static const Table table = [] {
    Table t(&Item_Table());
    t.Enumeration("Line_Direction", &O_Line_Item::Line_Direction);
    return t;
  }();
  return table;
}

const Table& Picture_Item_Table() {
  static const Table table = [] {
    Table t(&Item_Table());
    t.Enumeration("PictureType", &O_Picture_Item::SetPictureType);
    t.Text("FileName", &O_Picture_Item::SetFileName);
    t.Text("ResID", &O_Picture_Item::SetResID);
    return t;
  }();
  return table;
}

// ---- Groups

const Table& Group_Table() {
  static const Table table = [] {
    using G = O_Rep_Group;
    // A group is placed on a table but is itself an item, so it starts from the item entries and
    // not from the block's.
    Table t(&Item_Table());
    // The group may already have been numbered by its place among its siblings when it was given
    // its parent. A level read from the definition replaces that number.
    t.Integer("Group_Level", &G::SetGroup_Level);
    t.Text("Fld_Name_Arab2", &G::Fld_Name_Arab2);
    t.Text("Fld_Name_Latin2", &G::Fld_Name_Latin2);
    t.Text("Fld_Name_Arab3", &G::Fld_Name_Arab3);
    t.Text("Fld_Name_Latin3", &G::Fld_Name_Latin3);
    // The writer splits the list into names at once, and those names later supply the group's
    // break values.
    t.Text("skip_fld_names", &G::Setskip_fld_names);
    t.Logic("Header_Draw", &G::Header_Draw);
    t.Logic("Footer_Draw", &G::Footer_Draw);
    t.Logic("Header_Has_Top_Line", &G::Header_Has_Top_Line);
    t.Logic("Header_Has_Under_Line", &G::Header_Has_Under_Line);
    t.Logic("Footer_Has_Top_Line", &G::Footer_Has_Top_Line);
    t.Integer("Left_Margin", &G::Left_Margin);
    t.Logic("Level_Margin", &G::Level_Margin);
    t.Logic("New_Page", &G::New_Page);
    t.Logic("Print_Empty_Data", &G::Print_Empty_Data);
    t.Logic("Draw_Grp_Row_Count", &G::SetDraw_Grp_Row_Count);
    t.Event("Group_Print_Event", &G::Group_Print_Event);
    t.Event("Before_Skip_Event", &G::Before_Skip_Event);
    t.Event("Group_change_Event", &G::Group_change_Event);
    t.Event("OnScope", &G::OnScope);
    t.Event("OnFilter", &G::OnFilter);
    t.Event("OnSkip", &G::OnSkip);
    t.Event("OnAssign_Query_Flds", &G::OnAssign_Query_Flds);
    t.Event("Before_Print_Header", &G::Before_Print_Header);
    t.Event("After_Print_Header", &G::After_Print_Header);
    t.Event("After_Print_group", &G::After_Print_group);
    t.Event("Before_Print_Footer", &G::Before_Print_Footer);
    return t;
  }();
  return table;
}

// ---- Columns

const Table& Column_Table() {
  static const Table table = [] {
    using C = O_Rep_Column;
    // The base of every column table below. An entry here reaches text, number, date, ID and other
    // single-value columns alike.
    Table t(&Item_Table());
    t.Integer("Line_No", &C::Line_No);
    t.Text("Parent_Title_Item", &C::Parent_Title_Item);
    t.Logic("Width_Affect_Rep_Width", &C::Width_Affect_Rep_Width);
    t.Text("Master_Column_Id", &C::Master_Column_Id);
    t.Logic("Summed", &C::Summed);
    t.Logic("Prn_Page_Sum", &C::Prn_Page_Sum);
    t.Logic("Prn_Rep_Sum", &C::Prn_Rep_Sum);
    // Header and footer captions are reached through accessors and hold a pair of texts, so both
    // need a small reader instead of a member pointer.
    t.Property("Header_Caption", [](O_Rep_Control& c, Def_Object& o, std::string_view key) {
      o.text_pair(key, static_cast<C&>(c).Header_Caption());
    });
    t.Text("Header_Caption_ID", &C::SetHeader_Caption_ID);
    t.Enumeration("Header_Alignment", &C::SetHeader_Alignment);
    t.Logic("Header_Draw", &C::Header_Draw);
    t.Property("Footer_Caption", [](O_Rep_Control& c, Def_Object& o, std::string_view key) {
      o.text_pair(key, static_cast<C&>(c).Footer_Caption());
    });
    t.Text("Footer_Caption_ID", &C::Footer_Caption_ID);
    t.Enumeration("Footer_Alignment", &C::SetFooter_Alignment);
    t.Logic("Footer_Draw", &C::Footer_Draw);
    t.Logic("Group_Footer_Draw", &C::Group_Footer_Draw);
    t.Event("HeadCaption_Event", &C::HeadCaption_Event);
    t.Event("FootCaption_Event", &C::FootCaption_Event);
    t.Event("OnPrint_Group_Footer", &C::OnPrint_Group_Footer);
    t.Event("OnPrint_col_Group_Footer", &C::OnPrint_col_Group_Footer);
    t.Event("Print_Group", &C::Print_Group);
    t.Event("OnPrint_Group_Footer_Line", &C::OnPrint_Group_Footer_Line);
    t.Event("After_Print_data", &C::After_Print_data);
    return t;
  }();
  return table;
}

// Text columns publish their value and footer events once for each language. Single-value columns
// do not share these keys, which is why they sit here and not in `Column_Table`.
const Table& Text_Column_Table() {
  static const Table table = [] {
    using C = O_Rep_Column;
    Table t(&Column_Table());
    t.Event("Rep_Footer_Arabic_Data_Event", &C::Rep_Footer_Arabic_Data_Event);
    t.Event("Rep_Footer_Latin_Data_Event", &C::Rep_Footer_Latin_Data_Event);
    t.Event("Col_Value_Arabic_Event", &C::Col_Value_Arabic_Event);
    t.Event("Col_Value_Latin_Event", &C::Col_Value_Latin_Event);
    return t;
  }();
  return table;
}

const Table& Single_Value_Column_Table() {
  static const Table table = [] {
    Table t(&Column_Table());
    // One event covers the column's value, and it goes through a writer of
    // `O_Rep_Single_Value_Column` instead of being stored directly.
    t.Event("Col_Value_Event", &O_Rep_Single_Value_Column::SetCol_Value_Event);
    // The single footer event of these columns is kept in the Arabic event's field; there is no
    // separate key for a Latin one.
    t.Event("Rep_Footer_Data_Event", &O_Rep_Column::Rep_Footer_Arabic_Data_Event);
    return t;
  }();
  return table;
}

// The `disable_prefix` field lives on `O_Rep_Column`, but only ID columns publish it. The table
// band has a key of the same name that fills its own field.
const Table& ID_Column_Table() {
  static const Table table = [] {
    Table t(&Single_Value_Column_Table());
    t.Logic("disable_prefix", &O_Rep_Column::disable_prefix);
    return t;
  }();
  return table;
}

const Table& Date_Column_Table() {
  static const Table table = [] {
    Table t(&Single_Value_Column_Table());
    t.Enumeration("Date_Format", &O_Rep_Date_Column::Date_Format);
    t.Enumeration("Date_Type", &O_Rep_Date_Column::Date_Type);
    // Kept behind "Date_Type" for the same reason as in `Date_Item_Table`: it may replace the type
    // that was just read.
    t.Logic("Date_Type_Original", &O_Rep_Date_Column::SetDate_Type_Original);
    return t;
  }();
  return table;
}

const Table& Num_Column_Table() {
  static const Table table = [] {
    Table t(&Single_Value_Column_Table());
    t.Enumeration("Negative_Format", &O_Rep_Num_Column::Negative_Format);
    t.Property("PrintingFormat", Read_Printing_Format);
    // The field belongs to the general column, but the key is offered for number columns only. The
    // spelling is part of the definition format, so existing definitions depend on it.
    t.Logic("Accumlated", &O_Rep_Column::Accumlated);
    return t;
  }();
  return table;
}

// ---- Classes by name

using Maker = std::function<std::unique_ptr<O_Rep_Control>(O_Rep_Control* parent)>;

// Wraps the constructor of `C` in a uniform call, so that a class name can be mapped to it. The
// parent is passed to the constructor, which may refuse it by throwing; no control is produced in
// that case.
template <class C>
Maker make() {
  return [](O_Rep_Control* parent) { return std::make_unique<C>(parent); };
}

// The lookup is exact, so "o_rep_table" is found and "O_Rep_Table" is not. A new class needs an
// entry here and, if it publishes keys of its own, also a table and a branch in
// `Rep_Control_Published`.
const std::map<std::string, Maker, std::less<>>& Makers() {
  static const std::map<std::string, Maker, std::less<>> makers = {
      {"O_PageHeader", make<O_PageHeader>()},
      {"O_PageFooter", make<O_PageFooter>()},
      {"o_rep_table", make<o_rep_table>()},
      {"o_rep_table_data_list", make<o_rep_table_data_list>()},
      {"O_Rep_Group", make<O_Rep_Group>()},
      {"O_Rep_Text_Column", make<O_Rep_Text_Column>()},
      {"O_Rep_Single_Value_Column", make<O_Rep_Single_Value_Column>()},
      {"O_Rep_ID_Column", make<O_Rep_ID_Column>()},
      {"O_Rep_Date_Column", make<O_Rep_Date_Column>()},
      {"O_Rep_Num_Column", make<O_Rep_Num_Column>()},
      {"O_Rep_Logic_Column", make<O_Rep_Logic_Column>()},
      {"O_Rep_Picture_Column", make<O_Rep_Picture_Column>()},
      {"O_Rep_Label_Item", make<O_Rep_Label_Item>()},
      {"O_Rep_Value_Item", make<O_Rep_Value_Item>()},
      {"O_Text_Item", make<O_Text_Item>()},
      {"O_Rep_Single_Value_Item", make<O_Rep_Single_Value_Item>()},
      {"O_ID_Item", make<O_ID_Item>()},
      {"O_Num_Item", make<O_Num_Item>()},
      {"O_Date_Item", make<O_Date_Item>()},
      {"O_Line_Item", make<O_Line_Item>()},
      {"O_Picture_Item", make<O_Picture_Item>()},
  };
  return makers;
}

// Turns one definition object into a control and then calls itself for the nested objects. The
// order is fixed: construct, hand over to `owned`, read the children, read the control's own keys,
// call `Loaded`. In `owned` a parent therefore stands ahead of its descendants.
void Read_Control(Def_Object& object, O_Rep_Control& parent, o_Abs_form* screen, O_Rep_Controls& owned) {
  std::string class_name;
  object.text("Class", class_name);
  const auto maker = Makers().find(class_name);
  // The lines below use `maker` without another test, so they rely on `fail` throwing and not
  // returning.
  if (maker == Makers().end()) object.fail("Class", "unknown class \"" + class_name + "\"");
  std::unique_ptr<O_Rep_Control> made;
  // Constructors check their parent and throw `invalid_argument`; a group under a page band, for
  // example, gives "Parent Is Not A Report Table". The catch turns this into a load error at
  // "Class", so that the message names the place in the definition.
  try {
    made = maker->second(&parent);
  } catch (const std::invalid_argument& wrong_parent) {
    object.fail("Class", wrong_parent.what());
  }
  // The reference is taken before the move, since `made` is null afterwards. It stays valid while
  // the recursion adds to `owned`: the vector may move its pointers, but the controls themselves
  // stay where they are.
  O_Rep_Control& control = *made;
  owned.push_back(std::move(made));
  // The children first: a header's slots name its items, a table collects
  // its columns and labels when it is loaded.
  for (const char* children : {"Items", "Columns", "Labels", "Groups"}) {
    // All four arrays are tried on every control, whatever its class. Nothing here checks that
    // they fit; a child in the wrong place is refused by its own constructor.
    std::vector<Def_Object> items = object.objects(children);
    for (Def_Object& item : items) Read_Control(item, control, screen, owned);
  }
  // The table is chosen by the control's real class, so the keys of its base classes are read
  // along with its own.
  Read_Rep_Published(control, Rep_Control_Published(control), object, screen);
  // Runs once the item's keys are in place. For a table, the recursion above has already finished
  // each column, label and group, their own `Loaded` included, so the table's `Loaded` meets
  // complete children.
  if (auto* item = dynamic_cast<O_Rep_Custom_Item*>(&control)) item->Loaded();
  if (auto* table = dynamic_cast<o_rep_table_abs*>(&control)) table->Loaded();
}

}  // namespace

// The first match wins, so a derived class has to be tested before its base. If `O_Page_Block`
// came first, a page header would match it and lose its print switches and label slots. The last
// line catches whatever matched nothing, and its entries cast to `O_Rep_Custom_Item`; a control
// that is not one needs a branch of its own.
const O_Rep_Published<O_Rep_Control>& Rep_Control_Published(const O_Rep_Control& control) {
  if (dynamic_cast<const O_PageHeader*>(&control)) return Page_Header_Table();
  if (dynamic_cast<const O_Page_Block*>(&control)) return Page_Block_Table();
  if (dynamic_cast<const o_rep_table*>(&control)) return Grouped_Table_Table();
  if (dynamic_cast<const o_rep_table_abs*>(&control)) return Table_Band_Table();
  // A group is also an `O_Rep_Item`, so this test must stay ahead of that one, or the group keys
  // would not be read.
  if (dynamic_cast<const O_Rep_Group*>(&control)) return Group_Table();
  if (dynamic_cast<const O_BLOCK*>(&control)) return Block_Table();
  if (dynamic_cast<const O_Rep_Num_Column*>(&control)) return Num_Column_Table();
  if (dynamic_cast<const O_Rep_Date_Column*>(&control)) return Date_Column_Table();
  if (dynamic_cast<const O_Rep_ID_Column*>(&control)) return ID_Column_Table();
  if (dynamic_cast<const O_Rep_Single_Value_Column*>(&control)) return Single_Value_Column_Table();
  if (dynamic_cast<const O_Rep_Text_Column*>(&control)) return Text_Column_Table();
  // Reached by columns that match none of the tests above. Classes without a test of their own,
  // such as the logic and picture columns, take the table of the nearest base listed here.
  if (dynamic_cast<const O_Rep_Column*>(&control)) return Column_Table();
  if (dynamic_cast<const O_Num_Item*>(&control)) return Num_Item_Table();
  if (dynamic_cast<const O_Date_Item*>(&control)) return Date_Item_Table();
  if (dynamic_cast<const O_Rep_Value_Item*>(&control)) return Value_Item_Table();
  if (dynamic_cast<const O_Line_Item*>(&control)) return Line_Item_Table();
  if (dynamic_cast<const O_Picture_Item*>(&control)) return Picture_Item_Table();
  if (dynamic_cast<const O_Rep_Item*>(&control)) return Item_Table();
  if (dynamic_cast<const O_Rep_Label_Item*>(&control)) return Label_Item_Table();
  return Custom_Item_Table();
}

// Each band is created with the report's panel as its parent. An error partway leaves the loop by
// exception, and the controls made until then stay in `owned`, so the caller still holds them
// after a failed load.
void Read_Report_Bands(O_CustomReport& report, Def_Object& object, o_Abs_form* screen, O_Rep_Controls& owned) {
  for (Def_Object& band : object.objects("Bands")) Read_Control(band, report.Panel(), screen, owned);
}

int Load_Report_With_Bands(O_CustomReport& report, std::string_view file, std::string_view json_text,
                           o_Abs_form* screen, O_Rep_Controls& owned, std::string& error) {
  // The lambda receives the one object of the definition. An error thrown while reading it comes
  // back as the status and the text in `error`, so callers of this function test a number.
  return Read_Definition(
      file, json_text,
      [&](Def_Object& object) {
        Read_Report_Bands(report, object, screen, owned);
        Read_Report(report, object, screen);
      },
      error);
}

}  // namespace vdo

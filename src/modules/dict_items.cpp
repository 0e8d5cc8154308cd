// Dictionary, field-transaction, message and caption definitions: copying
// them and reading them from a definition.
#include "modules/dict_items.h"

#include <vector>

#include "core/predicates.h"
#include "data/table_info.h"

namespace vdo {

namespace {

// Each value passes through a local that starts as the format's current one, since the format is
// reached through getters and setters only. `text` is shared by several keys, so it must be loaded
// again before each read, or one key would start from the value of the key before it.
void read_format(Def_Object& object, O_DLL_Dict_Format& format) {
  std::string text = format.Id();
  object.text("Id", text);
  format.SetId(text);
  T_Mask_Char mask = format.Mask_Char();
  object.enumeration("Mask_Char", mask);
  format.SetMask_Char(mask);
  text = format.Separator();
  object.text("Separator", text);
  format.SetSeparator(text);
  T_Logic pad = format.Pad_Zero();
  object.logic("Pad_Zero", pad);
  format.SetPad_Zero(pad);
  text = format.Prefix();
  object.text("Prefix", text);
  format.SetPrefix(text);
  text = format.Postfix();
  object.text("Postfix", text);
  format.SetPostfix(text);
  int dec = format.Dec();
  object.integer("Dec", dec);
  format.SetDec(dec);
  // The local starts at 0 rather than at the current length, so without this test a definition
  // lacking the key would set the length to 0.
  if (object.has("Length")) {
    int length = 0;
    object.integer("Length", length);
    format.SetLength(length);
  }
  // Read after "Length" because the level widths decide the length: widths 2, 3, 4 become levels 1
  // to 3 and a length of 9, replacing a "Length" of 20 read just before.
  if (object.has("Levels")) {
    std::vector<int> widths;
    object.integer_list("Levels", widths);
    if (widths.empty() || widths.size() > static_cast<std::size_t>(kMaxLevels))
      object.fail("Levels", "1 to 99 level widths are required");
    format.Levels().SetCount(static_cast<int>(widths.size()));
    int total = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
      // Levels are numbered from 1, the list from 0.
      format.Levels().Put(static_cast<int>(i) + 1, widths[i]);
      total += widths[i];
    }
    format.SetLength(total);
  }
  // The mask is cut to the length, so it is read last.
  if (object.has("Edit_Format")) {
    object.text("Edit_Format", text);
    format.SetEdit_Format(text);
  }
  object.finish();
}

// Copies by way of a temporary `O_Format`. The Id is set last, so the target ends with the Id of
// `from` whatever the temporary carried.
void copy_format(const O_DLL_Dict_Format& from, O_DLL_Dict_Format& to) {
  O_Format working;
  working.Assign_DLL_Dict_Format(from);
  to.Assign(working);
  to.SetId(from.Id());
}

}  // namespace

// ---------------------------------------------------------------------------
// O_Dict_Item

void O_Dict_Item::Copy2Dict(O_Dict& D) const {
  // Copies only the `O_Dict_Settings` part of the item. It has to come first: the `Auto_Type`
  // adjustment below would be overwritten by it.
  D.Settings() = *this;
  D.SetId(Id);
  D.Obj_Name().Assign(Obj_Name.AText(), Obj_Name.LText());
  D.Format().Assign_DLL_Dict_Format(Format);
  D.SetCaption(Caption);
  D.SetFld_Names_Arab(Fld_Names_Arab);
  D.SetFld_Names_Latin(Fld_Names_Latin);
  D.SetCtrl_Mode(Ctrl_Mode);
  // With no table named here, the entry keeps the master table name it already had.
  if (!Master_Table_Info.empty()) D.Setmaster_Table_Info_Name(Master_Table_Info);
  // The entry derives its own numbering flag from the type.
  if (Auto_Number == kLogicTrue && Auto_Type == atNoAuto) D.Auto_Type = atContinous;
  D.Init_Value().Assign(&Init_Value);
}

void O_Dict_Item::Assign(const O_Dict_Item& other) {
  if (&other == this) return;
  // The item's own copy assignment is deleted, so the base part is assigned by name; a setting
  // held there needs no line of its own below.
  O_Dict_Settings::operator=(other);
  Id = other.Id;
  Obj_Name.Assign(other.Obj_Name.AText(), other.Obj_Name.LText());
  copy_format(other.Format, Format);
  Caption.Assign(other.Caption.AText(), other.Caption.LText());
  Fld_Names_Arab = other.Fld_Names_Arab;
  Fld_Names_Latin = other.Fld_Names_Latin;
  Ctrl_Mode = other.Ctrl_Mode;
  Ctrl_Type = other.Ctrl_Type;
  Master_Table_Info = other.Master_Table_Info;
  Auto_Number = other.Auto_Number;
  Init_Value.Assign(&other.Init_Value);
  Validate = other.Validate;
  PreValidate = other.PreValidate;
}

// Values go straight into the item's fields. `read_format` finishes the nested "Format" object,
// while `object` itself is left unfinished for the caller.
void O_Dict_Item::Read(Def_Object& object) {
  object.text("Id", Id);
  object.text_pair("Obj_Name", Obj_Name);
  object.enumeration("Status", Status);
  if (object.has("Format")) {
    Def_Object format = object.object("Format");
    read_format(format, Format);
  }
  object.text_pair("Caption", Caption);
  object.text("Fld_Names_Arab", Fld_Names_Arab);
  object.text("Fld_Names_Latin", Fld_Names_Latin);
  object.text("Search_id", Search_id);
  object.text("Form_Id", Form_id);
  object.text("Class_id", Class_id);
  object.enumeration("Ctrl_Mode", Ctrl_Mode);
  object.logic("Must_Has_Father", Must_Has_Father);
  object.enumeration("Ctrl_Type", Ctrl_Type);
  object.text("Master_Table_Info", Master_Table_Info);
  object.text("Master_Dict_Id", Master_Dict_Id);
  object.integer("Max_Width", Max_Width);
  object.logic("Dict_Visible", Dict_Visible);
  object.logic("Auto_Number", Auto_Number);
  object.enumeration("Auto_Type", Auto_Type);
  object.text("Start_Number", Start_Number);
  // The value is taken as text and converted by `SetAsText`; without the test, a missing key would
  // assign an empty text.
  if (object.has("Init_Value")) {
    std::string text;
    object.text("Init_Value", text);
    Init_Value.SetAsText(text);
  }
  object.text("Name_AFld_Name", Name_AFld_Name);
  object.text("Name_LFld_Name", Name_LFld_Name);
}

// ---------------------------------------------------------------------------
// O_Fld_Item

O_Table_Info* O_Fld_Item::Table_Info() const {
  // Looked up afresh at each call, so a changed name takes effect at the next one.
  return Master_Table_Info.empty() ? nullptr : Find_Table_Info_By_Name(Master_Table_Info);
}

// Not const, because asking also stores. After an answer taken from `Master_Table_Info` "ITEMS",
// clearing that field still gives "ITEMS", and a name set earlier by the setter is lost.
std::string O_Fld_Item::master_table_Info_name() {
  if (!Master_Table_Info.empty()) F_master_table_Info_name = Master_Table_Info;
  return F_master_table_Info_name;
}

void O_Fld_Item::Assign(const O_Fld_Item& other) {
  if (&other == this) return;
  ID = other.ID;
  Dict_Id = other.Dict_Id;
  Master_Table_Info = other.Master_Table_Info;
  // Copied directly, not through `master_table_Info_name()`, which would change `other`'s stored
  // name.
  F_master_table_Info_name = other.F_master_table_Info_name;
  Fld_Name = other.Fld_Name;
  Fld_Ctrl = other.Fld_Ctrl;
}

// ---------------------------------------------------------------------------
// Messages and captions

void O_StringItem::SetID(int v) {
  if (v < -10) Debug_Message("Max. t_text No Should be less than -10");
  F_ID = v;
}

void O_StringItem::Assign(const O_StringItem& other) {
  if (&other == this) return;
  // Goes through the setter, so copying a number such as -20 traces the diagnostic again.
  SetID(other.F_ID);
  AText = other.AText;
  LText = other.LText;
}

// Needs no self test: a std::string assigned to itself keeps its value.
void O_Caption_Item::Assign(const O_Caption_Item& other) {
  ID = other.ID;
  AText = other.AText;
  LText = other.LText;
}

}  // namespace vdo

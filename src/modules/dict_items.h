// The definition components a module declares its dictionaries, field
// transactions, messages and captions with. Each is a component of the
// module's data module owning one collection; registration
// (modules/dll_module.h) turns the items into the run-time lists.
//
// Definition keys (see modules/definition.h for the value forms):
//   O_Dict_Collection  "Dict_List": [dictionary item]
//     dictionary item: Id, Obj_Name, Status, Format, Caption, Fld_Names_Arab,
//       Fld_Names_Latin, Search_id, Form_Id, Class_id, Ctrl_Mode,
//       Must_Has_Father, Ctrl_Type, Master_Table_Info, Master_Dict_Id,
//       Max_Width, Dict_Visible, Auto_Number, Auto_Type, Start_Number,
//       Init_Value, Name_AFld_Name, Name_LFld_Name
//     Format: Id, Mask_Char, Separator, Pad_Zero, Prefix, Postfix, Dec,
//       Edit_Format, Length, Levels (the level widths)
//   O_Dict             one dictionary placed directly on the data module:
//                      the keys of a dictionary item (its Ctrl_Type kept),
//                      and Data_Type, user_prefix, Use_System_Prefix,
//                      prefix_for_auto_num, Date_Fld_Name, Extra_Filter
//   O_Flds_Trans       "Trans": [ID, Dict_Id, Master_Table_Info,
//                      master_table_Info_name, Fld_Name, Fld_Ctrl]
//   O_Strings          "Offset", "Strings": [ID, AText, LText]
//   O_Captions         "module_id", "Captions": [ID, AText, LText]
#pragma once

#include <memory>
#include <string>

#include "core/code_format.h"
#include "core/enums.h"
#include "core/lines.h"
#include "core/types.h"
#include "core/value.h"
#include "data/dict.h"
#include "modules/collection.h"
#include "modules/definition.h"

namespace vdo {

class O_Table_Info;

// ---------------------------------------------------------------------------
// Dictionaries

class O_Dict_Collection;

// An item holds the settings an entry takes as they are (`O_Dict_Settings`:
// Status, Dict_Visible, Auto_Type, Start_Number, Search_id, Form_id (the key
// "Form_Id"), Class_id, Must_Has_Father, Master_Dict_Id, Max_Width,
// Name_AFld_Name, Name_LFld_Name) and these.
class O_Dict_Item : public O_Dict_Settings {
 public:
  O_Dict_Item() = default;
  O_Dict_Item(const O_Dict_Item&) = delete;
  O_Dict_Item& operator=(const O_Dict_Item&) = delete;

  std::string Id;
  O_Text Obj_Name;
  // A flat format of length 100 until the definition says otherwise.
  O_DLL_Dict_Format Format;
  O_Text Caption;
  std::string Fld_Names_Arab;
  std::string Fld_Names_Latin;
  T_Control_Mode Ctrl_Mode = CONTROL_IS_UNKNOWN;
  T_Control_Type Ctrl_Type = IS_NONE;
  // The master table by name; empty when none is set.
  std::string Master_Table_Info;
  T_Logic Auto_Number = kLogicFalse;
  O_Value Init_Value{IS_TEXT};
  T_Dict_Validate_Event Validate;
  T_Dict_Validate_Event PreValidate;
  TStringList Modules_Forms;
  TStringList Modules_Search_Forms;

  // Fills a run-time dictionary entry from the item: id, object names,
  // format, caption, key field names, screens and class, control mode,
  // father rule, the master table's name (only when one is set), master
  // dictionary, width, visibility, numbering type (atContinous when
  // Auto_Number is "1" and the type is atNoAuto), start number, status,
  // initial value and name fields. Control type, events and screen lists
  // stay behind.
  void Copy2Dict(O_Dict& D) const;
  // Copies every published value.
  void Assign(const O_Dict_Item& other);
  // Reads the item's keys from a definition object.
  void Read(Def_Object& object);
};

class O_Dict_Collection : public O_Component {
 public:
  O_Dict_Collection() : Dict_List(this) {}
  const char* Class_Name() const override { return "O_Dict_Collection"; }

  O_Collection<O_Dict_Item, O_Dict_Collection> Dict_List;
};

// One dictionary placed directly on a data module; registration takes the
// entry over (and the component leaves the data module).
class O_Dict_Component : public O_Component {
 public:
  O_Dict_Component() : Dict(std::make_shared<O_Dict>()) {}
  const char* Class_Name() const override { return "O_Dict"; }

  std::shared_ptr<O_Dict> Dict;
};

// ---------------------------------------------------------------------------
// Field transactions

class O_Flds_Trans;

class O_Fld_Item {
 public:
  O_Fld_Item() = default;
  O_Fld_Item(const O_Fld_Item&) = delete;
  O_Fld_Item& operator=(const O_Fld_Item&) = delete;

  std::string ID;
  // The dictionary whose codes the field holds.
  std::string Dict_Id;
  // The table that holds them, by name; empty when none is set.
  std::string Master_Table_Info;
  std::string Fld_Name;
  std::string Fld_Ctrl;

  // The catalogue entry of Master_Table_Info; null when none is set or the
  // catalogue has no table of that name.
  O_Table_Info* Table_Info() const;
  // Master_Table_Info when set, else the stored name; the answer becomes the
  // stored name.
  std::string master_table_Info_name();
  void Setmaster_table_Info_name(const std::string& v) { F_master_table_Info_name = v; }

  void Assign(const O_Fld_Item& other);

 private:
  std::string F_master_table_Info_name;
};

class O_Flds_Trans : public O_Component {
 public:
  O_Flds_Trans() : Trans(this) {}
  const char* Class_Name() const override { return "O_Flds_Trans"; }

  O_Collection<O_Fld_Item, O_Flds_Trans> Trans;
};

// ---------------------------------------------------------------------------
// Messages

class O_StringItem {
 public:
  O_StringItem() = default;
  O_StringItem(const O_StringItem&) = delete;
  O_StringItem& operator=(const O_StringItem&) = delete;

  int ID() const { return F_ID; }
  // Stores any number; one below -10 is first traced as a diagnostic.
  void SetID(int v);
  std::string AText;
  std::string LText;

  void Assign(const O_StringItem& other);

 private:
  int F_ID = -1;
};

class O_Strings : public O_Component {
 public:
  O_Strings() : Strings(this) {}
  const char* Class_Name() const override { return "O_Strings"; }

  // The registered number of an item: Offset + its ID.
  int Offset = 0;
  O_Collection<O_StringItem, O_Strings> Strings;
};

// ---------------------------------------------------------------------------
// Captions

class O_Caption_Item {
 public:
  O_Caption_Item() = default;
  O_Caption_Item(const O_Caption_Item&) = delete;
  O_Caption_Item& operator=(const O_Caption_Item&) = delete;

  std::string ID;
  std::string AText;
  std::string LText;

  void Assign(const O_Caption_Item& other);
};

class O_Captions : public O_Component {
 public:
  O_Captions() : Captions(this) {}
  const char* Class_Name() const override { return "O_Captions"; }

  std::string module_id;
  O_Collection<O_Caption_Item, O_Captions> Captions;
};

}  // namespace vdo

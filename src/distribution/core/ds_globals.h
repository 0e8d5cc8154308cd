// The distribution module's state and its small shared rules.
//
// State (`DS_Globals()`: the default session's, kept for it as
// session/kept_objects.h says, so it ends with the session and a new
// session starts from none of it; one process-wide instance serves while
// there is no session record):
//   DS_Main_Data         the touch-entry record; created at module start
//   Branch_Prefix        code prefix of the station's documents (set by each
//                        load of the parameter object)
//   Sales_Location_Id    the station's sales location (same)
//   Branch_Id            BRANCH_ID of that location (the branch loader)
//   Open_Shift_Id/_Date  the open cashier shift and its opening day (start-up)
//   Country_Code         (the parameter object)
//   Tax_Return_Switch    "1" once the parameter object loaded; a zero
//                        character before: readers test for "1" only
//   the four shipment caches and Sales_Locations_Cache
//                        rows of the shipment module's lookups, filled at
//                        start-up by the loader that module registers
//                        (`Register_Shipment_Lookups_Loader`); without one
//                        they stay as the module start left them
//   Linked_Forms_List    screens cleared when a linked document is saved
//   Distr_Buffer_List    the bonus run's buffers (`Create_Distr_Buffers`...)
// `DS_Module_Start` and `DS_Module_End` (distribution/core/ds_module.h) set
// and free them; the buffer list is left to its users.
//
// Vocabulary: shipment status, kind and distributor tax-status names in
// both languages (from a UTF-8 data file compiled in, handed out in
// cp1256), the status tests and the SQL conditions of the shipment lists.
// Texts compare byte for byte: the status "10" is below "3".
//
// Everything runs on the user-interface thread; nothing is locked.
#pragma once

#include <memory>
#include <string>

#include "core/data_table.h"
#include "core/lines.h"
#include "core/types.h"
#include "distribution/core/distr_records.h"

namespace vdo {

class O_Format;

struct C_DS_Main_Data {
  T_Logic Service_Center_flag = kLogicFalse;
  std::string distr_id;
  std::string distr_aname;
  std::string branch_name;
};

struct T_DS_Globals {
  std::unique_ptr<C_DS_Main_Data> DS_Main_Data;
  std::string Branch_Prefix;
  std::string Sales_Location_Id;
  std::string Branch_Id;
  std::string Open_Shift_Id;
  std::string Open_Shift_Date;
  std::string Country_Code;
  T_Logic Tax_Return_Switch = '\0';
  std::unique_ptr<O_Data_Table> Ship_Comp_Cache;
  std::unique_ptr<O_Data_Table> Ship_Place_Cache;
  std::unique_ptr<O_Data_Table> State_Cache;
  std::unique_ptr<O_Data_Table> Ship_Zone_Cache;
  std::unique_ptr<O_Data_Table> Sales_Locations_Cache;
  std::unique_ptr<TStringList> Linked_Forms_List;
  std::unique_ptr<c_distr_buffer_list> Distr_Buffer_List;
};

T_DS_Globals& DS_Globals();

// The loader of the shipment module's lookups, registered by that module.
class O_Shipment_Lookups_Loader {
 public:
  virtual ~O_Shipment_Lookups_Loader() = default;
  // Fills the caches of the globals; 0, or the load's status.
  virtual int Load_Shipment_Lookups(const std::string& session_id, T_DS_Globals& globals) = 0;
};
// Registers the loader (not owned; null: none) and returns the one before.
O_Shipment_Lookups_Loader* Register_Shipment_Lookups_Loader(O_Shipment_Lookups_Loader* loader);
// Runs the registered loader; 0 and nothing filled without one.
int Load_Shipment_Lookups(const std::string& session_id);
// The cache that lists the codes of a dictionary: "DS_SHIPMENT_COMP",
// "DS_SHIPMENT_PLACE", "DS_STATE" and "DS_SHIPMENT_ZONE" (exact ids); null
// for any other id and for a cache not loaded.
const O_Data_Table* Get_Shipment_Lookup_Table(const std::string& dict_id);

// ---- Distributor buffers (a missing list is tolerated)
// Makes an empty list when there is none.
void Create_Distr_Buffers();
// Frees every buffer of the list; the list stays.
void Clear_Distr_Buffers();
// Frees the buffers and the list.
void Free_Distr_Buffers();

// ---- Shipment status tests
bool Ship_Status_Open(const std::string& status);           // "6", "704", or below "3"
bool Ship_Status_Not_Delivered(const std::string& status);  // below "3"
bool Ship_Status_Not_Counted(const std::string& status);    // below "2"
bool Shipment_Status_Not_Counted(const std::string& status);
bool Ship_Not_Prepared(const std::string& prepare_status);  // below "30"

// ---- Shipment SQL conditions (neutral SQL; `prefix` such as "A.")
std::string Ship_Not_Counted_Filter(const std::string& prefix);
std::string Ship_Packing_Status_Filter(const std::string& prefix);
std::string Ship_Voidable_Filter(const std::string& prefix);
std::string Ship_Changeable_Filter(const std::string& prefix);
std::string Ship_Place_Change_Filter(const std::string& prefix);
// Shipments that may take a new number: status at most "1" or "6", VOID
// "0", not held.
std::string Ship_Renumber_Filter(const std::string& prefix);

// ---- Names (cp1256): "" for an unknown status; the normal name for an
// empty or unknown kind (compared upper-cased) and tax status (exact).
std::string Ship_Status_AName(const std::string& code);
std::string Ship_Status_LName(const std::string& code);
std::string Ship_Kind_AName(const std::string& kind);
std::string Ship_Kind_LName(const std::string& kind);
std::string Tax_Status_AName(const std::string& code);
std::string Tax_Status_LName(const std::string& code);

// The invoice gift type of an offer's FOR_PROGRAMS value: 0 -> 7, 1 -> 8,
// 2 -> 11, 3 -> 12, 4 -> 13, 5 -> 14, any other 0.
int Offer_Gift_Type(int for_programs);

// ---- Checks and small rules
// 20056 when `Branch_Prefix` is empty; else 0 when the code begins with it,
// 20057 when not.
int Check_ICode_Prefix(const std::string& code);
// Where a person sets that prefix, said beside 20056 and 20057: the screen
// and its field, after the prefix a new number must start with when there
// is one (the Arabic in cp1256).
std::string Prefix_Setting_AText();
std::string Prefix_Setting_LText();
// "" when `Branch_Prefix` holds no real value; else the neutral condition
// `F Like "P%"` matching the codes that begin with the prefix literally: its
// "!", "%" and "_" are escaped by "!" (with ' ESCAPE "!"' after) and a double
// quote doubled, so no prefix can widen or break the condition. The field
// name is the caller's and is written as given.
std::string ICode_Prefix_Filter(const std::string& field_name);
// The neutral condition `F Like "P%"` matching the texts that begin with
// the prefix literally, escaped as `ICode_Prefix_Filter` says (an empty
// prefix matches every text).
std::string Prefix_Like_Condition(const std::string& field_name, const std::string& prefix);
// 0 for an empty (trimmed) text or eleven digits; else 20084.
int Check_Mobile_No(const std::string& phone);
// The parameter file "INI/DS_PARAMS.INI" of the session's data path, found
// without regard to letter case (as spelled when it does not exist).
std::string DS_Params_File_Name(const std::string& session_id);
// "1" when the flag text holds a capital "R".
T_Logic Has_No_Return_Flag(const std::string& flags);
// The flags with an "R" appended (wanted "1", none there) or their leading
// "R"s removed (wanted "0", one there); else unchanged.
std::string Set_No_Return_Flag(const std::string& flags, T_Logic wanted);
// The code adjusted to the format (`O_Format::Adjust_Format_Text`).
std::string Format_Id_Text(const std::string& code, O_Format& format);

// Message numbers.
inline constexpr int kErr_Empty_System_Prefix = 20056;
inline constexpr int kErr_Doc_Prefix_Wrong = 20057;
inline constexpr int kErr_Invalid_Mobile_No = 20084;

}  // namespace vdo

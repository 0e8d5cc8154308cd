// The system-tables data module and its global instance.
#include "data/sys_tables.h"

#include "core/codec.h"
#include "core/obj_list.h"
#include "data/table_info_entry.h"

namespace vdo {
namespace {

// The declarations below use just these two types. The constructor derives each entry's visibility
// from them.
constexpr T_DB_TYPE SYS = SYS_DB_TYPE;
constexpr T_DB_TYPE CONFIG = CONFIG_DB_TYPE;

// Display names set on the data module (UTF-8 here, cp1256 in the entries).
struct Display_Name {
  // Must be a name declared in System_Table_Defs, because the constructor uses the looked-up entry
  // without testing for null.
  const char* table;
  const char* arabic;
  const char* latin;
};

constexpr Display_Name kDisplay_Names[] = {
    {"S_DICT_TRANS_TBL", "حركة العناصر", "Dict Trans."},
    {"S_BAREED_TBL", "بريد", "Bareed"},
    {"S_DATA_COLLECT_TBL", "ملف تجميع البيانات", "Data Collect Table"},
};

}  // namespace

const std::vector<System_Table_Def>& System_Table_Defs() {
  // Order matters where ids repeat, because lookups by id return the first match. Module "00" with
  // id "01" finds S_USER_TBL, as it stands before S_GRP_TBL and S_SECURITY_TBL; "312" finds
  // S_CLOSE_TRANS_TBL. Moving a line can therefore change which entry an id gives. A new table
  // needs an unused id unless it is meant to share a physical table.
  static const std::vector<System_Table_Def> defs = {
      {"S_USER_ACCESS_TBL", "5P", SYS},
      {"S_USER_TBL", "01", SYS},
      {"S_MENU_TBL", "2M", SYS},
      {"S_DICT_TBL", "2D", SYS},
      {"S_AUTO_NUM_TBL", "1A", SYS},
      {"S_MODULE_USER_TBL", "02", SYS},
      {"S_USER_PERM_TBL", "03", SYS},
      {"S_GRP_TBL", "01", SYS},
      {"S_USER_GRP_TBL", "05", SYS},
      {"S_GRP_PERM_TBL", "03", SYS},
      {"S_GRP_MODULE_TBL", "02", SYS},
      {"S_SECURITY_TBL", "01", SYS},
      {"S_SAVED_REPORTS", "1R", SYS},
      {"S_MASTER_COMP_TBL", "1C", SYS},
      {"S_MODULE_COMP_TBL", "2C", SYS},
      {"S_DICT_PERM_TBL", "0D", SYS},
      {"S_CONFIG_TBL", "00", CONFIG},
      {"S_EXTRA_DATA_CONFIG_TBL", "50", SYS},
      {"S_CONCURENCY_TBL", "0C", SYS},
      {"S_EXTRA_DATA_TBL", "57", SYS},
      {"S_EXTRA_TRANS_DATA_TBL", "55", SYS},
      {"S_LOC_TBL", "0S", CONFIG},
      {"S_REP_CONFIG_HEADER_TBL", "44", SYS},
      {"S_REP_CONFIG_DETAIL_TBL", "45", SYS},
      {"S_PARAM_TBL", "2P", SYS},
      {"S_MENU_GROUP_TBL", "2G", SYS},
      {"S_FORM_ATTR_TBL", "2F", SYS},
      {"S_CTRL_ATTR_TBL", "2FC", SYS},
      {"S_EXTRA_TRANS_DATA_CONFIG_TBL", "55", SYS},
      {"S_EXTRA_TRANS_DATA_DEFAULT_TBL", "552", SYS},
      {"S_TRANS_LOG_TBL", "2T", SYS},
      {"S_MODULE_COMP_USER_TBL", "2CU", SYS},
      {"S_DICT_MODULE_TBL", "2D1", SYS},
      {"S_DICT_TYPE_TBL", "2D2", SYS},
      {"S_DICT_VAL_TBL", "2D3", SYS},
      {"S_DICT_IMAGE_TBL", "2I", SYS},
      {"S_CLOSE_LEVEL_TBL", "31", SYS},
      {"S_CLOSE_USER_DICT_TBL", "311", SYS},
      {"S_CLOSE_TRANS_TBL", "312", SYS},
      {"S_CLOSE_TRANS_DETAIL_TBL", "3121", SYS},
      {"S_VALUES_TBL", "2V", SYS},
      {"S_FORM_VALUES_TBL", "2FV", SYS},
      {"S_GENERAL_TBL_NOT_USED", "3G", SYS},
      {"S_MODULE_VOUCHER_TBL", "MV", SYS},
      {"S_DICT_TABLE_FIELDS_TBL", "TF", SYS},
      {"S_SYS_DICT_TBL", "SDT", SYS},
      {"S_SYS_MESSAGE_TBL", "SMS", SYS},
      {"S_SYS_MENU_TBL", "SMN", SYS},
      {"S_SYS_TRANS_FLD_TBL", "STF", SYS},
      {"S_SYS_MAP_FLD_TBL", "SMF", SYS},
      {"S_SYS_TABLE_TBL", "STB", SYS},
      {"S_SYS_CONCURENCY_TBL", "SCN", SYS},
      {"S_BACKGROUND_PROCESS_TBL", "BGP", SYS},
      {"S_DIST_ACTION_TBL", "DA", SYS},
      {"S_DICT_ACTIVATION_TBL", "2DA", SYS},
      {"S_DICT_LOCATION_TBL", "DL", SYS},
      {"S_FORM_CTRL_SECURITY_TBL", "0FCS", SYS},
      {"S_USER_SITE_TBL", "US", SYS},
      {"S_CAPTION_TEXT_TBL", "TXT", SYS},
      {"S_FORM_TRANS_LOG_TBL", "2TT", SYS},
      {"S_SYS_RELATED_MODULES_TBL", "SRM", SYS},
      {"S_REP_USER_COL_TBL", "RUC", SYS},
      {"S_DICT_TRANS_TBL", "2DT", SYS},
      {"S_FORM_ALARM_TBL", "ALM", SYS},
      {"S_MODULE_COMP_ACTV_TBL", "2C1", SYS},
      {"S_SUITE_TBL", "2SU", SYS},
      {"S_DICT_SEND_LIST_TBL", "DSL", SYS},
      {"S_LOC_USER_TBL", "0SU", CONFIG},
      {"S_NOTIFY_TBL", "NTF", SYS},
      {"S_BAREED_TBL", "BRD", SYS},
      {"S_DICT_VAL_DETAIL_TBL", "2D3D", SYS},
      {"S_GEN_DATA_TBL", "GD", SYS},
      {"S_AUTO_NUM_TBL_NOT_USED", "1A", SYS},
      {"S_EXTRA_TRANS_DATA_DEFAULT_TBL_NOT_USED", "552", SYS},
      {"S_CLOSE_TRANS_TBL_NOT_USED", "312", SYS},
      {"S_CLOSE_TRANS_DETAIL_TBL_NOT_USED", "3121", SYS},
      {"S_DATA_COLLECT_TBL", "00DC", SYS},
      {"S_OBJ_DEF_TBL", "2DO", SYS},
      {"S_OBJ_DEF_DETAIL_TBL", "2DO1", SYS},
      {"S_CLOSE_GRP_DICT_TBL", "312", SYS},
      {"S_SERVER_FUNC_LOG_TBL", "WSFL", SYS},
      {"S_SERVER_ADDRESS_PORT_TBL", "WSAP", SYS},
      {"S_SERVER_DEVICE_REG_TBL", "WSDR", SYS},
      {"S_SYNC_ITEM_TBL", "SYI", SYS},
      {"S_SYNC_OBJ_TBL", "SYO", SYS},
      {"S_SYNC_PROCESS_TBL", "SYP", SYS},
  };
  return defs;
}

void System_CompGet_Comp_Event(std::string& Text) { Text = "000"; }

TSystem_Tables::TSystem_Tables() {
  System_Comp.SetModule_Id("00");
  System_Comp.Get_Comp_Event = System_CompGet_Comp_Event;

  for (const System_Table_Def& def : System_Table_Defs()) {
    // Entries go straight into the store. Create_Table_Info would call System_Tables() again while
    // its static instance is still being built, which C++ does not allow. For the same reason the
    // lines below use this class's own Table() and not the catalogue lookups.
    O_Table_Info* info = Add_Catalogue_Entry(def.name);
    // The entry keeps the address of this member, so the module must stay where it is; that is why
    // copying is deleted.
    info->SetComp_Info(&System_Comp);
    info->SetDB_Type(def.db_type);
    info->SetTable_Id(def.id);
    // Visible follows the declared type, so S_CONFIG_TBL, S_LOC_TBL and S_LOC_USER_TBL are shown
    // and the rest hidden. S_LOC_TBL stays visible although its type changes below.
    info->Visible = def.db_type == CONFIG_DB_TYPE ? kLogicTrue : kLogicFalse;
    // A plain pointer to an entry the catalogue owns. Freeing a system entry with Free_Table_Info
    // would leave it dangling here.
    f_tables.push_back(info);
  }
  for (const Display_Name& names : kDisplay_Names)
    Table(names.table)->Logical_Name().Assign(Utf8_To_Cp1256(names.arabic), names.latin);

  // The image table lives in the database of its own connection record
  // (filled from S_SYS_TABLE_TBL); the locations table is read through the
  // local connection, under the same physical name.
  Table("S_DICT_IMAGE_TBL")->Has_Separate_DB = kLogicTrue;
  // This has to follow the loop, which sets the declared type. System_Table_Defs() still says
  // CONFIG_DB_TYPE for this table, so the type in use must be asked of the entry.
  Table("S_LOC_TBL")->SetDB_Type(LOC_DB_TYPE);
}

O_Table_Info* TSystem_Tables::Table(const std::string& name) const {
  // Searches this module's own entries, so tables added to the catalogue later are not found here.
  for (O_Table_Info* info : f_tables)
    if (compare_no_case(info->Name(), name) == 0) return info;
  return nullptr;
}

TSystem_Tables& System_Tables() {
  // Made once, on first use; its entries join the catalogue's store then.
  static TSystem_Tables instance;
  // The constructor is the first to need the catalogue's store if nothing used it before, so the
  // store is complete before this instance is and, by C++ rules, is destroyed after it.
  return instance;
}

}  // namespace vdo

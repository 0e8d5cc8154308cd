// Journal voucher types with their numbering dictionaries and menu rows.
#include "distribution/documents/gl_jvr_type.h"

#include <string_view>

#include "core/field_list.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/dict_load.h"
#include "data/statements.h"
#include "distribution/core/gl_classes.h"
#include "modules/main_menu.h"
#include "modules/menu_store.h"

namespace vdo::embedded {
extern const std::string_view k_tc_gl_jvr_type_json;
}

namespace vdo {
namespace {

constexpr const char* kGL_Module = "GL";
constexpr const char* kJVR_Menu_Father = "JVR";

// An empty one of the two texts takes the other's value.
void fill_pair(TC_GL_JVR_Type& type, const char* short_name, const char* name) {
  // Trimming serves only the emptiness test; the text is copied as it stands. With a short name of
  // "" and a name of "Cash" both become "Cash". When both are blank the first branch runs and
  // there is still no name.
  if (Trim_Text(type.get_prop_astext(short_name)).empty())
    type.set_prop_astext(short_name, type.get_prop_astext(name));
  else if (Trim_Text(type.get_prop_astext(name)).empty())
    type.set_prop_astext(name, type.get_prop_astext(short_name));
}

// The dictionary writer's record of the type's numbering dictionary.
void jvr_type_dict_record(const TC_GL_JVR_Type& type, const std::string& type_id, O_Flds& record) {
  // Built by the same call as the menu row's id and the delete's key, so all three must change
  // together or a deleted type leaves rows behind.
  record.Add_Text_Fld("DICT_ID", Make_JVR_Id(type_id));
  record.Add_Text_Fld("MASTER_DICT_ID", "JVR");
  record.Add_Text_Fld("AFLD_NAME", "JVR_TYPE;TRANS_NO");
  record.Add_Text_Fld("LFLD_NAME", "JVR_TYPE;TRANS_NO");
  record.Add_Text_Fld("NAME_AFLD_NAME", "ANAME");
  record.Add_Text_Fld("NAME_LFLD_NAME", "LNAME");
  record.Add_Text_Fld("INIT_VALUE", type_id);
  record.Add_Text_Fld("FORM_ID", "JVR_FORM");
  record.Add_Text_Fld("SEARCH_ID", "SEARCH_JVR");
  record.Add_Text_Fld("TABLE_INFO_NAME", "JVR_HEADER_TBL");
  record.Add_Text_Fld("DATE_FLD_NAME", "TRANS_DATE");
  for (const char* name : {"AUTO_TYPE", "AUTO_PRE", "AUTO_POST", "START_NUM", "ANAME", "LNAME"})
    record.Add_Text_Fld(name, type.get_prop_astext(name));
  record.Add_Logic_Fld("PAD_ZERO", Text2Logic(type.get_prop_astext("PAD_ZERO")));
  record.Add_Logic_Fld("AUTO_NUM", Text2Logic(type.get_prop_astext("AUTO_NUM")));
  // The one field here whose name differs from its property: NUM_WIDTH on the type becomes WIDTH
  // in the dictionary record.
  record.Add_Num_Fld("WIDTH", Text2Int(type.get_prop_astext("NUM_WIDTH")));
  record.Add_Num_Fld("DICT_STATUS", 1);
}

}  // namespace

T_Definition_Source TC_GL_JVR_Type::Stored_Definition() const {
  return {"tc_gl_jvr_type.json", embedded::k_tc_gl_jvr_type_json};
}

const O_Class_Handlers& TC_GL_JVR_Type::Handlers() const {
  // Built once, on the first call, and shared by every instance. It starts from the base class's
  // own handlers, and the three names added must match the ones by which the events are looked up.
  static const O_Class_Handlers table = [] {
    using T = TC_GL_JVR_Type;
    O_Class_Handlers t(&O_Abs_Class::Own_Handlers());
    t.Add("Master_ClassBefore_Save", &T::Master_ClassBefore_Save);
    t.Add("Master_ClassAfter_Save", &T::Master_ClassAfter_Save);
    t.Add("Master_ClassAfter_Delete", &T::Master_ClassAfter_Delete);
    return t;
  }();
  return table;
}

// Completes the Arabic and Latin name pairs before the row is written. It never refuses the save,
// even when a pair is wholly empty.
void TC_GL_JVR_Type::Master_ClassBefore_Save(T_Logic& OK) {
  fill_pair(*this, "ASHORT", "ANAME");
  fill_pair(*this, "LSHORT", "LNAME");
  OK = kLogicTrue;
}

// Writes the numbering dictionary first and the menu row only if that succeeded, since the menu
// item refers to the dictionary by id. The first failing status goes to Last_Error and turns OK
// false.
void TC_GL_JVR_Type::Master_ClassAfter_Save(T_Logic& OK) {
  const std::string type_id = Trim_Text(get_prop_astext("JVR_TYPE_ID"));
  const std::string& sid = session_id();
  O_Flds record;
  jvr_type_dict_record(*this, type_id, record);
  int rc = Save_Dict_Def_Flds(sid, kGL_Module, record);
  if (rc == 0) {
    std::unique_ptr<O_Menu_Item> item = o_main_menu::Create_popup_Menu_Item();
    item->SetId(Make_JVR_Id(type_id));
    item->SetFather_Id(kJVR_Menu_Father);
    // Field name and value joined by a semicolon: type id "5" gives "JVR_TYPE;5".
    item->SetForm_Param("JVR_TYPE;" + type_id);
    item->SetDict_Id(Make_JVR_Id(type_id));
    item->SetAccess_Type(READ_WRITE_ACCESS);
    rc = Save_Menu_Item_Row(sid, kGL_Module, *item);
  }
  Last_Error = rc;
  OK = rc == 0 ? kLogicTrue : kLogicFalse;
}

// Undoes what the save handler added, dictionary row first, then menu row. The type id is trimmed
// as it is there, so both arrive at the same key. A failed first delete skips the second.
void TC_GL_JVR_Type::Master_ClassAfter_Delete(T_Logic& OK) {
  const std::string& sid = session_id();
  const std::string dict_id = Make_JVR_Id(Trim_Text(get_prop_astext("JVR_TYPE_ID")));
  O_Flds keys;
  keys.Add_Text_Fld("DICT_ID", dict_id);
  // Keeps the delete within the session's company; other companies may hold the same dictionary
  // id.
  keys.Add_Text_Fld("COMP_ID", Get_Session_Comp_Id(sid));
  int rc = Delete_Table_Recs(sid, "S_DICT_TBL", &keys, "");
  if (rc == 0) {
    O_Flds menu_keys;
    menu_keys.Add_Text_Fld("MENU_ID", dict_id);
    menu_keys.Add_Text_Fld("COMP_ID", Get_Session_Comp_Id(sid));
    rc = Delete_Table_Recs(sid, "S_MENU_TBL", &menu_keys, "");
  }
  Last_Error = rc;
  OK = rc == 0 ? kLogicTrue : kLogicFalse;
}

// The caller owns the result. On failure the half-built object is destroyed and null is returned,
// with the reason left in error.
std::unique_ptr<TC_GL_JVR_Type> Create_GL_JVR_Type(const std::string& session_id, std::string& error) {
  auto type = std::make_unique<TC_GL_JVR_Type>();
  if (type->create_session_class(session_id, error) != 0) return nullptr;
  return type;
}

}  // namespace vdo

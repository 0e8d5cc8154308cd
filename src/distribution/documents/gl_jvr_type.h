// Journal voucher types `TC_GL_JVR_Type` (definition tc_gl_jvr_type.json):
// a master record of JVR_TYPE_TBL by its id (dictionary JVR_TYPE) with its
// names, the numbering of its vouchers (AUTO_NUM, AUTO_TYPE whose first
// letter C, Y, P or L numbers continuously, yearly, per period or daily,
// AUTO_PRE, AUTO_POST, START_NUM, PAD_ZERO, NUM_WIDTH), whether its lines
// may be in a foreign currency (CURR_JVR), and the cost centre and project
// put on every line of its vouchers. ASHORT and ANAME are two properties on
// the column ANAME, LSHORT and LNAME on LNAME.
//
// Each type keeps, in the save's transaction:
//   - the numbering dictionary "JVR_" + id (`Make_JVR_Id`, module "GL",
//     master "JVR", keyed JVR_TYPE;TRANS_NO on JVR_HEADER_TBL, the type id
//     as initial value) written by the dictionary writer
//     (`Save_Dict_Def_Flds`) and so known to the session at once;
//   - its menu row "JVR_" + id under "JVR" in S_MENU_TBL (module and main
//     menu "GL", form parameter "JVR_TYPE;" + id, the dictionary, read and
//     write access), written by `Save_Menu_Item_Row`.
// A save writes both again (updated in place); a delete removes both. A
// failed write makes the handler answer "0", so the save or delete fails
// with -1054 and the caller's transaction rolls the type back.
#pragma once

#include <memory>
#include <string>

#include "core/types.h"
#include "modules/master_class.h"

namespace vdo {

class TC_GL_JVR_Type : public TMaster_Class {
 public:
  const char* Class_Name() const override { return "TC_GL_JVR_Type"; }
  T_Definition_Source Stored_Definition() const override;
  const O_Class_Handlers& Handlers() const override;

  // Short names from names and back: an empty ASHORT takes ANAME, else an
  // empty ANAME takes ASHORT; the same for LSHORT and LNAME. Always "1".
  void Master_ClassBefore_Save(T_Logic& OK);
  // The numbering dictionary, then the menu row; "1" only when both are
  // written.
  void Master_ClassAfter_Save(T_Logic& OK);
  // The company's S_DICT_TBL row of the dictionary, then (only when that
  // went) its S_MENU_TBL row; "1" only when both deletes went.
  void Master_ClassAfter_Delete(T_Logic& OK);

  // The status of the last failed dictionary or menu write; 0 before.
  int Last_Error = 0;
};

// A new type object of the session; null (with the reason) when its
// definition fails.
std::unique_ptr<TC_GL_JVR_Type> Create_GL_JVR_Type(const std::string& session_id, std::string& error);

}  // namespace vdo

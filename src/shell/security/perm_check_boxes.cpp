// The permission check boxes (see perm_check_boxes.h).
#include "shell/security/perm_check_boxes.h"

#include "controls/edits/check_box.h"
#include "core/text.h"
#include "forms/base/pre_form.h"
#include "session/perms.h"

namespace vdo {

// Ties the seven permission boxes to their kinds and decides from an item's access type how each
// is shown. This table is the single source: the name lookup, the display and the forms' handler
// names all loop over it. Perm_Box_State holds the rule for one box, and Show_Perm_Check_Boxes
// applies it to a form.
const O_Perm_Box (&Perm_Boxes())[7] {
  static const O_Perm_Box boxes[7] = {
      {"ADD_CHK", ptADD_PERM, "إضافة", "Add"},
      {"MOD_CHK", ptUPD_PERM, "تعديل", "Modify"},
      {"DEL_CHK", ptDEL_PERM, "إلغاء", "Delete"},
      {"DISP_CHK", ptDISP_PERM, "عرض", "Display"},
      {"PRN_CHK", ptPRN_PERM, "طباعة", "Print"},
      {"ACCESS_CHK", ptACCESS_PERM, "أستخدام", "Access"},
      {"CUSTOM_CHK", ptCustomize_Report_Perm, "تعديل تشكل", "Customize "},
  };
  return boxes;
}

T_Perm_Type Perm_Box_Kind(const std::string& name) {
  // Trimmed and upper-cased before an exact comparison, so " add_chk " finds ADD_CHK; names in the
  // table must stay in upper case.
  const std::string upper = Upper_Text(Trim_Text(name));
  for (const O_Perm_Box& box : Perm_Boxes())
    if (upper == box.name) return box.kind;
  return ptVOID_PERM;
}

T_Perm_Box_State Perm_Box_State(T_Access_Type access_type, T_Perm_Type kind) {
  const bool write = kind == ptADD_PERM || kind == ptUPD_PERM || kind == ptDEL_PERM;
  // Print and Access belong to neither group, so both READ_WRITE_ACCESS and REPORT_ACCESS show
  // them.
  const bool report = kind == ptDISP_PERM || kind == ptCustomize_Report_Perm;
  switch (access_type) {
    case NO_ACCESS: return pbOff;
    case READ_WRITE_ACCESS: return report ? pbOff : pbShown;
    case REPORT_ACCESS: return write ? pbOff : pbShown;
    case PROCESS_ACCESS: return kind == ptACCESS_PERM ? pbShown : pbOff;
    case SECURITY_ACCESS: return pbUnchanged;
    case ALL_ACCESS: return pbShown;
  }
  // Reached only by a value outside the access types listed above; its boxes are off.
  return pbOff;
}

void Show_Perm_Check_Boxes(o_preForm& form, T_Access_Type access_type, const O_Perms& perms) {
  for (const O_Perm_Box& box : Perm_Boxes()) {
    auto* check = dynamic_cast<O_CHECKBOX*>(form.Get_Control(box.name));
    if (check == nullptr) continue;
    switch (Perm_Box_State(access_type, box.kind)) {
      case pbShown:
        check->Enable_Ctrl();
        // Any logic value other than kLogicTrue shows as unticked.
        check->SetAsText(perms.Get_Logic(box.kind) == kLogicTrue ? "1" : "0");
        break;
      case pbOff:
        check->SetAsText("0");
        check->Disable_Ctrl();
        break;
      case pbUnchanged: break;
    }
  }
}

}  // namespace vdo

// Registration of the screen tools (see tool_screens.h).
#include "forms/tools/tool_screens.h"

#include <string_view>

#include "controls/edits/date_edit.h"
#include "controls/edits/number_edit.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"
#include "forms/tools/background_form.h"
#include "forms/tools/ctrl_view.h"
#include "forms/tools/menu_attribute.h"
#include "forms/tools/rec_data_form.h"

namespace vdo::embedded {
// Pairs each tool's embedded JSON definition with the C++ class that runs it, both registered
// under one screen name. The control classes are registered first, then the screens one pair at a
// time. A pair is tied together by nothing but the text of that name, so both calls must spell it
// alike.
extern const std::string_view forms_frm_ctrl_json;
extern const std::string_view forms_show_rep_table_query_json;
extern const std::string_view forms_background_image_form_json;
extern const std::string_view forms_menu_attribute_json;
extern const std::string_view forms_rec_data_form_json;
}  // namespace vdo::embedded

namespace vdo {

// The definition texts are objects of other source files, so call this from running code and not
// from a static initialiser, where they might not be set yet.
void Register_Screen_Tools() {
  Register_Forms_Control_Classes();
  // The maker hands the new control to its parent widget, which deletes it under Qt's ownership
  // rule; made without a parent, it belongs to the caller.
  Register_Control_Class("O_Date_EDIT", [](QWidget* parent) { return new O_Date_EDIT(parent); });
  Register_Control_Class("O_Num_EDIT", [](QWidget* parent) { return new O_Num_EDIT(parent); });
  Register_Screen_Definition("TFRM_CTRL", "frm_ctrl.json", embedded::forms_frm_ctrl_json);
  // The template argument is what picks the C++ class, as the text alone does not.
  Register_Screen_Class<Tfrm_Ctrl>("TFRM_CTRL");
  Register_Screen_Definition("TSHOW_REP_TABLE_QUERY", "show_rep_table_query.json",
                             embedded::forms_show_rep_table_query_json);
  Register_Screen_Class<TShow_Rep_Table_Query>("TSHOW_REP_TABLE_QUERY");
  Register_Screen_Definition("TO_BACKGROUND_IMAGE_FORM", "background_image_form.json",
                             embedded::forms_background_image_form_json);
  Register_Screen_Class<TO_background_Image_Form>("TO_BACKGROUND_IMAGE_FORM");
  Register_Screen_Definition("TO_MENU_ATTRIBUTE", "menu_attribute.json", embedded::forms_menu_attribute_json);
  Register_Screen_Class<TO_Menu_Attribute>("TO_MENU_ATTRIBUTE");
  Register_Screen_Definition("TO_REC_DATA_FORM", "rec_data_form.json", embedded::forms_rec_data_form_json);
  Register_Screen_Class<TO_Rec_Data_Form>("TO_REC_DATA_FORM");
}

}  // namespace vdo

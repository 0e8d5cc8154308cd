// Registration of the additional-data sub-form and the template dialog.
#include <memory>
#include <string_view>

#include "forms/additional/additional_data.h"
#include "forms/additional/template_form.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"

namespace vdo {

namespace embedded {
extern const std::string_view forms_additional_data_json;
extern const std::string_view forms_template_form_json;
}  // namespace embedded

void Register_Additional_Screens() {
  // The factories registered below only set a definition name; the forms' controls come from the
  // definitions.
  Register_Forms_Control_Classes();
  // Looking the name up first makes repeated calls harmless for the definitions: one already
  // registered under this name is kept.
  if (Find_Screen_Definition("TADDITIONAL_DATA") == nullptr)
    Register_Screen_Definition("TADDITIONAL_DATA", "additional_data.json", embedded::forms_additional_data_json);
  if (Find_Screen_Definition("TO_TEMPLATE_FORM") == nullptr)
    Register_Screen_Definition("TO_TEMPLATE_FORM", "template_form.json", embedded::forms_template_form_json);
  // The definition name must be set before the form's Create runs, since Load_Definition reads it
  // there and returns at once when it is empty, which would leave the dialog without its controls.
  Register_Form_Class("TAdditional_Data", fkOther, [] {
    auto form = std::make_unique<TAdditional_Data>();
    form->Set_Definition_Name("TADDITIONAL_DATA");
    return form;
  });
  Register_Form_Class("TO_Template_Form", fkOther, [] {
    auto form = std::make_unique<TO_Template_Form>();
    form->Set_Definition_Name("TO_TEMPLATE_FORM");
    return form;
  });
}

}  // namespace vdo

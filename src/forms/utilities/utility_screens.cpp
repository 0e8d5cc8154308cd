// Registration of the form utilities' screens and services.
#include "forms/utilities/utility_screens.h"

#include <string_view>

#include "controls/edits/combo_box.h"
#include "controls/edits/date_edit.h"
#include "controls/edits/number_edit.h"
#include "forms/definitions/screen_definition.h"
#include "forms/engine/saved_contents.h"
#include "forms/screens/screen_class.h"
#include "forms/utilities/drill_down.h"
#include "forms/utilities/extra_query.h"
#include "forms/utilities/image_viewer.h"
#include "forms/utilities/report_config_caption.h"
#include "forms/utilities/saved_keys.h"
#include "forms/utilities/sql_where_form.h"

namespace vdo::embedded {
// A namespace-scope constant has internal linkage by default, so `extern` is what ties these names
// to definitions in another source file.
extern const std::string_view forms_choose_save_id_json;
extern const std::string_view forms_extra_query_data_json;
extern const std::string_view forms_q_abssql_json;
extern const std::string_view forms_show_image_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

// The saved contents ask for a save id through the utilities' dialogs.
class O_Utility_Key_Questions : public O_Saved_Key_Questions {
 public:
  // The `::vdo::` prefix is needed: inside the member the bare name would find the member itself,
  // and the call would recurse without end. The same holds for `Choose_Saved_Form_Key` below.
  std::string Ask_Rep_Config_Caption(const std::string& session_id, T_Language language) override {
    return ::vdo::Ask_Rep_Config_Caption(session_id, language);
  }
  std::string Choose_Saved_Form_Key(const std::string& session_id, const std::string& form_name,
                                    T_Language language) override {
    return ::vdo::Choose_Saved_Form_Key(session_id, form_name, language);
  }
};

}  // namespace

void Register_Form_Utilities() {
  Register_Forms_Control_Classes();
  // A class already registered under the name is kept; the factory is added only when there is
  // none. The two checks below work the same way.
  if (!Control_Class_Exists("O_ComboBox"))
    Register_Control_Class("O_ComboBox", [](QWidget* parent) { return new O_ComboBox(parent); });
  if (!Control_Class_Exists("O_Num_EDIT"))
    Register_Control_Class("O_Num_EDIT", [](QWidget* parent) { return new O_Num_EDIT(parent); });
  if (!Control_Class_Exists("O_Date_EDIT"))
    Register_Control_Class("O_Date_EDIT", [](QWidget* parent) { return new O_Date_EDIT(parent); });
  // Each screen takes two registrations under one id, the JSON definition and the form class. The
  // id must be spelled the same in both calls, or the layout and its class are not matched.
  Register_Screen_Definition("TCHOOSE_REP_CONFIG", "choose_save_id.json", embedded::forms_choose_save_id_json);
  Register_Screen_Class<TChoose_Save_ID>("TCHOOSE_REP_CONFIG");
  Register_Screen_Definition("TQ_EXTRA_QUERY_DATA", "extra_query_data.json", embedded::forms_extra_query_data_json);
  Register_Screen_Class<TQ_Extra_Query_Data>("TQ_EXTRA_QUERY_DATA");
  Register_Screen_Definition("TQ_ABSSQL", "q_abssql.json", embedded::forms_q_abssql_json);
  Register_Screen_Class<TSQLWhere_Form>("TQ_ABSSQL");
  Register_Screen_Definition("TTO_SHOW_IMAGE", "show_image.json", embedded::forms_show_image_json);
  Register_Screen_Class<To_Show_image>("TTO_SHOW_IMAGE");
  Register_Forms_Process_Services();
  // The pointer outlives this call, so the object is a local static: built on the first call,
  // reused by later ones and alive until the program ends. An automatic object would leave the
  // pointer dangling.
  static O_Utility_Key_Questions questions;
  Set_Saved_Key_Questions(&questions);
}

}  // namespace vdo

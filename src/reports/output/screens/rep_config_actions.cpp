// The output screen's operations on its report configuration.
#include "reports/output/screens/rep_config_actions.h"

#include <memory>

#include "controls/edits/list_box.h"
#include "core/text.h"
#include "data/transactions.h"
#include "forms/definitions/form_classes.h"
#include "forms/utilities/report_config_caption.h"
#include "reports/engine/model/rep_controls.h"
#include "reports/output/screens/rep_config_dialogs.h"

namespace vdo {

// Works in two passes: first items and columns take their stored values, then the configuration's
// rows decide what is shown. Names are compared in upper case, and an item wins over a column of
// the same name.
void Copy_Rep_Config2Report(O_Rep_Config_Screen& screen) {
  TRep_Config& config = screen.Rep_Config_Class();
  const std::vector<O_Rep_Custom_Item*> items = screen.Report_Items();
  for (O_Rep_Custom_Item* item : items) config.Set_Item(*item, epItem);
  // Items are pointers and change in place, but columns are copies, so each changed column has to
  // be handed back with `Set_Config_Column`.
  std::vector<T_Rep_Config_Column> columns = screen.Config_Columns();
  for (T_Rep_Config_Column& column : columns)
    if (config.Set_Column(column) == kLogicTrue) screen.Set_Config_Column(column);
  for (int row = 0; row < config.Row_Count(); ++row) {
    const std::string name = Upper_Text(config.Row_Text(row, "ITEM_NAME"));
    const bool hidden = config.Row_Text(row, "ITEM_MODE") == "H";
    bool done = false;
    for (O_Rep_Custom_Item* item : items) {
      // An always-hidden item does not end the search; a later item or column of the same name can
      // still take the row.
      if (Upper_Text(item->Name()) != name || item->Item_Mode() == imAlwaysHidden) continue;
      item->SetItem_Mode(hidden ? imHidden : imVisible);
      done = true;
      break;
    }
    if (done) continue;
    for (T_Rep_Config_Column& column : columns) {
      if (Upper_Text(column.Name) != name || column.Mode == imAlwaysHidden) continue;
      // An always-visible column keeps its mode, yet it still counts as the match and ends the
      // search.
      if (column.Mode != imAlwaysVisible) column.Mode = hidden ? imHidden : imVisible;
      screen.Set_Config_Column(column);
      break;
    }
  }
}

void Apply_Rep_Config(O_Rep_Config_Screen& screen) {
  Copy_Rep_Config2Report(screen);
  screen.Sort_Columns();
}

void Init_Rep_Items(O_Rep_Config_Screen& screen) {
  for (O_Rep_Custom_Item* item : screen.Report_Items()) item->Init_Item();
  screen.Rebuild_And_Repaint();
}

// The one caption typed serves both languages. An empty answer leaves the configuration's captions
// untouched.
T_Logic Set_Rep_Config_Caption(O_Rep_Config_Screen& screen) {
  const std::string caption = Ask_Rep_Config_Caption(screen.session_id(), screen.Language());
  if (caption.empty()) return kLogicFalse;
  screen.Rep_Config_Class().SetText("REP_ACAPTION", caption);
  screen.Rep_Config_Class().SetText("REP_LCAPTION", caption);
  return kLogicTrue;
}

int Save_Rep_Config(O_Rep_Config_Screen& screen) {
  TRep_Config& config = screen.Rep_Config_Class();
  // The order of the test matters: the prompt opens only for a configuration without an id, so
  // saving an existing one again asks nothing.
  if (!config.Has_Rep_Id() && Set_Rep_Config_Caption(screen) != kLogicTrue) return 0;
  config.SetText("DEFAULT_REP", "0");
  config.SetText("REP_FORM_NAME", Upper_Text(screen.Screen_Name()));
  return config.Save2Disk();
}

int Save_Default_Rep_Config(O_Rep_Config_Screen& screen) {
  TRep_Config& config = screen.Rep_Config_Class();
  config.SetOwner_Module_Id(screen.Owner_Module_Id());
  config.SetText("DEFAULT_REP", "1");
  config.SetText("REP_FORM_NAME", Upper_Text(screen.Screen_Name()));
  return config.Save2Disk();
}

int Delete_Rep_Config(O_Rep_Config_Screen& screen) {
  TRep_Config& config = screen.Rep_Config_Class();
  if (!config.Has_Rep_Id()) return 0;
  const std::string sid = config.session_id();
  int rc = Start_Session_Trans(sid);
  if (rc == 0) rc = config.Del_From_Disk();
  // The transaction is ended whatever the delete returned. The first status that is not 0 wins: a
  // failed delete is reported even when the ending gives 0, and the ending's status counts only
  // after a good delete.
  const int ended = End_Session_Trans(sid);
  if (rc == 0) rc = ended;
  if (rc != 0) return rc;
  // `Load_Rep_Defaults` empties the configuration first and, when it finds a default, applies and
  // repaints by itself. Only the not-found case still has to apply the emptied configuration here.
  if (Load_Rep_Defaults(screen) != kLogicTrue) {
    Apply_Rep_Config(screen);
    screen.Rebuild_And_Repaint();
  }
  return 0;
}

T_Logic Load_Rep_Defaults(O_Rep_Config_Screen& screen) {
  TRep_Config& config = screen.Rep_Config_Class();
  config.Init_Data();
  // The name is set after the emptying, which could clear it, and before the default is loaded.
  config.SetText("REP_FORM_NAME", Upper_Text(screen.Screen_Name()));
  const T_Logic found = config.Load_Default_Config();
  if (found == kLogicTrue) {
    Apply_Rep_Config(screen);
    screen.Sort_Columns();
    screen.Rebuild_And_Repaint();
  }
  return found;
}

T_Logic Choose_Rep_Config(O_Rep_Config_Screen& screen, std::string& Rep_Config_Id) {
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TREP_CONFIG_CHOOSER", nullptr, screen.session_id());
  auto* chooser = dynamic_cast<TChoose_Rep_Config*>(made.get());
  if (chooser == nullptr) return kLogicFalse;
  // Module and screen name are set before the form starts, because its start handler fills the
  // list from them.
  chooser->Running_Module_Id = screen.Owner_Module_Id();
  chooser->Rep_Form_name = Upper_Text(screen.Screen_Name());
  chooser->Start_Form(chooser);
  chooser->Set_Lang(screen.Request_Language());
  O_ListBox* list = chooser->Items_List();
  // With nothing to choose from, the dialog is never shown.
  if (list == nullptr || list->Items_Count() == 0) return kLogicFalse;
  chooser->Show_Form(kLogicFalse, kLogicTrue);
  // The caller's id is written only after OK; otherwise it keeps its value.
  if (chooser->OK_Close == kLogicTrue) Rep_Config_Id = chooser->Rep_Config_Id();
  return chooser->OK_Close;
}

T_Logic Load_Rep_Config(O_Rep_Config_Screen& screen) {
  std::string id;
  if (Choose_Rep_Config(screen, id) != kLogicTrue || id.empty()) return kLogicFalse;
  TRep_Config& config = screen.Rep_Config_Class();
  config.Init_Data();
  config.SetRep_Id(id);
  // The earlier configuration has already been emptied at this point; when the read finds nothing,
  // the report's items are left as they were.
  if (config.Disk2Class_By_Key() != kLogicTrue) return kLogicFalse;
  Init_Rep_Items(screen);
  screen.Sort_Columns();
  return kLogicTrue;
}

void Restore_Rep_Defaults(O_Rep_Config_Screen& screen) {
  TRep_Config& config = screen.Rep_Config_Class();
  config.Init_Data();
  config.Load_System_Config();
  Init_Rep_Items(screen);
}

}  // namespace vdo

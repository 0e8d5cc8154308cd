// What an output screen does with its report configuration: applying it to
// the report before a run, putting the items back as designed, saving it
// (as a new or the default configuration), deleting it, and loading the
// default or a chosen one.
//
// The output screen takes part through `O_Rep_Config_Screen`: its session,
// languages, name and module, its configuration, its report items, its
// table columns (through `T_Rep_Config_Column`; a screen without tables has
// none), and the column sort and repaint of its report.
#pragma once

#include <string>
#include <vector>

#include "core/enums.h"
#include "reports/output/config/rep_config.h"

namespace vdo {

class O_Rep_Custom_Item;
class O_Text;

class O_Rep_Config_Screen {
 public:
  O_Rep_Config_Screen() = default;
  O_Rep_Config_Screen(const O_Rep_Config_Screen&) = delete;
  O_Rep_Config_Screen& operator=(const O_Rep_Config_Screen&) = delete;
  virtual ~O_Rep_Config_Screen() = default;

  virtual std::string session_id() = 0;
  virtual T_Language Language() = 0;
  // The language of the request screen that fired it; its own without one.
  virtual T_Language Request_Language() { return Language(); }
  // The screen's component name and its owner module.
  virtual std::string Screen_Name() = 0;
  virtual std::string Owner_Module_Id() = 0;
  virtual TRep_Config& Rep_Config_Class() = 0;
  // The report items of the screen that are no table column, in component
  // order.
  virtual std::vector<O_Rep_Custom_Item*> Report_Items() = 0;
  // The table columns as a configuration keeps them, in component order,
  // and one written back (found by name).
  virtual std::vector<T_Rep_Config_Column> Config_Columns() { return {}; }
  virtual void Set_Config_Column(const T_Rep_Config_Column& /*column*/) {}
  // The caption of the request screen's control of that id, when the
  // request has one (the customisation dialog shows it for value items).
  virtual bool Query_Control_Caption(const std::string& /*control_id*/, O_Text& /*caption*/) { return false; }
  // The report sorts its columns; the report is rebuilt and repainted.
  virtual void Sort_Columns() {}
  virtual void Rebuild_And_Repaint() {}
};

// Every item and column takes its row (`Set_Item` as an item, `Set_Column`);
// then, row by row, the first item or column of the row's name that is not
// always hidden is hidden for "H" and shown otherwise.
void Copy_Rep_Config2Report(O_Rep_Config_Screen& screen);
// `Copy_Rep_Config2Report`, then the columns sorted.
void Apply_Rep_Config(O_Rep_Config_Screen& screen);
// Every item back as designed; the report rebuilt and repainted.
void Init_Rep_Items(O_Rep_Config_Screen& screen);
// The caption asked in the screen's language: "1" with both captions set,
// "0" when none came back.
T_Logic Set_Rep_Config_Caption(O_Rep_Config_Screen& screen);
// A configuration without id asks its caption first (a cancelled dialog
// saves nothing: 0); then it is saved as no default under the screen's
// upper-cased name. The save's status.
int Save_Rep_Config(O_Rep_Config_Screen& screen);
// Saved as the default of the screen and company, owned by the screen's
// module; no caption is asked. The save's status.
int Save_Default_Rep_Config(O_Rep_Config_Screen& screen);
// A saved configuration deleted, then the default loaded; without one the
// emptied configuration applied. The delete's status (0 without id).
int Delete_Rep_Config(O_Rep_Config_Screen& screen);
// The configuration emptied and the screen's default loaded; when found
// (or without the table) applied, the columns sorted and the report
// repainted. Whether it was found.
T_Logic Load_Rep_Defaults(O_Rep_Config_Screen& screen);
// The chooser of the screen's saved configurations, in the request's
// language, when there is one to choose; "1" with the choice in
// `Rep_Config_Id`, "0" when nothing was chosen or there is nothing.
T_Logic Choose_Rep_Config(O_Rep_Config_Screen& screen, std::string& Rep_Config_Id);
// A chosen configuration loaded; when found the items go back as designed
// and the columns are sorted (the next run applies it). Whether one was
// loaded.
T_Logic Load_Rep_Config(O_Rep_Config_Screen& screen);
// The configuration emptied with the system fonts; the items as designed.
void Restore_Rep_Defaults(O_Rep_Config_Screen& screen);

}  // namespace vdo

// What a report asks its screen about the configuration, answered from a
// report configuration: margins in pixels, table heights and lines, and
// items' looks and fonts. An output screen's report host derives from it
// (or answers through it) and gives it the screen's configuration.
#pragma once

#include "reports/engine/model/report.h"
#include "reports/output/config/rep_config.h"

namespace vdo {

class O_Rep_Config_Host : public O_Report_Host {
 public:
  // The configuration (not owned); null: the answers of a screen without
  // one.
  void Set_Rep_Config(TRep_Config* config) { F_Config = config; }
  TRep_Config* Rep_Config() const { return F_Config; }

  // The configuration's margins, `pxLeft_Margin` and the others.
  bool Report_Margins(T_Report_Margins& margins) override;
  int ROW_HEIGHT() override;
  int COL_HEAD_HEIGHT() override;
  T_Logic Hor_Lines() override;
  T_Logic Ver_Lines() override;
  // `Set_Item` as an item.
  bool Set_Item(O_Rep_Custom_Item& item) override;
  // `Get_Item_Font` of an item.
  bool Get_Item_Font(const O_Rep_Custom_Item& item, t_font& font) override;

 private:
  TRep_Config* F_Config = nullptr;
};

}  // namespace vdo

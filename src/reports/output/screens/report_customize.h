// The report customisation dialog (`TReport_Customize_Form`): the items of
// the page header and footer and the table columns of an output screen in
// three framed grids, where the user shows or hides them, changes their
// widths and the columns' captions. "Apply" gives the changes to the items
// and columns and records each changed one in the screen's configuration;
// closing without it changes nothing.
//
// Grids: HEADER_GRID and FOOTER_GRID (id, name, visible, width, title),
// COLUMNS_GRID (id, name, visible, width, caption, the caption as it was).
// Items and columns that are always hidden are not listed; always-visible
// ones are listed in rows that cannot be edited. A grid that lists nothing
// is hidden with its frame, and the frames below it move up.
#pragma once

#include <string>

#include "forms/screens/p_form.h"

namespace vdo {

class O_Grid;
class O_Rep_Config_Screen;
class O_Rep_Custom_Item;

class TReport_Customize_Form : public O_PForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;

  // The output screen being customised (not owned).
  O_Rep_Config_Screen* F_Form = nullptr;

  // Fills the three grids from F_Form; hides the empty ones.
  void Fill_Form(QObject* Sender);
  // Applies the header, footer and columns grids and closes with OK.
  void Save_Report_Props(QObject* Sender);
  // The first report item of F_Form whose id is the text exactly; null.
  O_Rep_Custom_Item* Find_Rep_Item(const std::string& Id);
  void Save_Items_Grid(O_Grid& grid, const char* id_col, const char* visible_col, const char* width_col);
  void Save_Columns_Grid();

  O_Grid* Grid(const char* name);
  // The frame of that name ("Header_Frame", "Footer_Frame",
  // "Columns_Frame"); null when missing.
  QWidget* Frame(const char* name);

 protected:
  void After_Create_Form() override;

 private:
  // A row of the item on the header or footer grid (column ids beginning
  // with `prefix`).
  void add_item_row(O_Grid& grid, const std::string& prefix, O_Rep_Custom_Item& item);
  void close_up();
};

// The dialog for the output screen in the session and language, shown
// modally; true when it was applied.
bool Customize_Report(O_Rep_Config_Screen& screen, const std::string& session_id, T_Language language);

// Registers the screen.
void Register_Report_Customize();

}  // namespace vdo

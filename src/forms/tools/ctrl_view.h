// The developer view of a screen (Ctrl+Shift+F10 on any screen, class
// "TFRM_CTRL"): one grid row per data control of the inspected screen with
// its captions, component name, data type, mode, class name (without its
// first two letters), dictionary id, field name and shown value (none for a
// password control), then each grid ("[Grid] " row) with its columns
// ("[COL] " rows, the value of the grid's current row). A screen of the
// data-entry engine with a master table has the table's component name and
// id appended to the view's title.
//
// Shift+S writes the listing to a text file the user chooses: "form = " +
// the screen's second-language title, an empty line, a header line of the
// second-language column captions (name, field name, mode, data type,
// dictionary id, caption, data), an empty line, then one line per row
// (name, field name, mode, data type, dictionary id, caption, data, order),
// every value followed by ","; an empty line before each grid row.
//
// A row of class "REP_TABLE" (the report listing of an output screen) opens
// its statement text in the query viewer ("TSHOW_REP_TABLE_QUERY") from its
// button cell.
#pragma once

#include <string>

#include "forms/engine/data_form.h"

class QLabel;

namespace vdo {

class O_Grid;
class o_preForm;

class Tfrm_Ctrl : public O_Form {
 public:
  void Create(QWidget* owner) override;
  void KeysHandling(QObject* Sender, T_Virtual_Key& Key) override;
  // The count label follows the language's side.
  void Set_Lang(T_Language ALang) override;

  // The screen being inspected.
  o_preForm* Frm = nullptr;
  O_Grid* Ctrls_Grid() const { return f_grid; }
  QLabel* Count_Label() const { return f_count_label; }
  // Fills the grid with the control listing of Frm.
  void Load_Ctrls();
  // The listing's text file (see the header); 0, or -1 when the file
  // cannot be written.
  int Save_Listing(const std::string& file_name);
  // The query viewer for the row when its class is REP_TABLE.
  void Show_Row_Query(int row);

 private:
  int Add_Row(const std::string& name, const std::string& acaption, const std::string& lcaption);
  void Load_Ctrl_Listing();

  O_Grid* f_grid = nullptr;
  QLabel* f_count_label = nullptr;
};

// The statement text of a report table in a memo, shown modally.
class TShow_Rep_Table_Query : public O_Form {
 public:
  void Set_Query_Text(const std::string& text);
};

// Shows the developer view of the screen (modal, without start sequence)
// and frees it.
void Show_Ctrl_View(o_preForm& form);

}  // namespace vdo

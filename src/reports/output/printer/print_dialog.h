// The print dialog: the printer, the pages (all, the selection or a range),
// the copies and printing to a file, in the language of the screen that
// shows it. It runs through the modal runner, so tests answer it. When
// confirmed, the chosen printer, its copies and (printing to a file) its
// file become the program printer's (`GetPrinter`); the range stays on the
// dialog for its caller.
//
// Children by name: "Printer" (combo), "All_Pages", "Selection", "Pages"
// (radio buttons), "From_Page", "To_Page", "Copies" (spin boxes),
// "Print_To_File" (check box), "OK", "Cancel".
#pragma once

#include <QDialog>

#include "core/enums.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace vdo {

// Options of the dialog.
inline constexpr int poPrintToFile = 1;  // "Print to file" offered
inline constexpr int poPageNums = 2;     // the page range can be chosen
inline constexpr int poSelection = 4;    // the selection can be printed
inline constexpr int poWarning = 8;      // confirming without a printer warns and stays open

enum T_Print_Range { prAllPages, prSelection, prPageNums };

class TPRINT_DIALOG : public QDialog {
 public:
  // One copy; options poPrintToFile, poPageNums, poSelection and poWarning.
  TPRINT_DIALOG(QWidget* owner, T_Language language);

  // The page range for a document of `pages` pages: from 2 pages on, pages
  // 1 to `pages` with the range offered; below that poPageNums is off.
  void Set_Page_Count(int pages);
  // Fills the controls from the fields, runs the dialog and, when it is
  // confirmed, reads them back and hands the printer its choice. True when
  // confirmed.
  bool Execute();

  int Copies = 1;
  int Options = poPrintToFile | poPageNums | poSelection | poWarning;
  int MinPage = 0;
  int MaxPage = 0;
  int FromPage = 0;
  int ToPage = 0;
  T_Print_Range PrintRange = prAllPages;
  bool PrintToFile = false;

 private:
  // OK: a printer installed (poWarning), the file asked when printing to
  // a file; the dialog stays open when either fails.
  void confirm();

  T_Language f_language;
  QComboBox* f_printer;
  QRadioButton* f_all;
  QRadioButton* f_selection;
  QRadioButton* f_pages;
  QSpinBox* f_from;
  QSpinBox* f_to;
  QSpinBox* f_copies;
  QCheckBox* f_to_file;
};

}  // namespace vdo

/*
 * Builds the print dialog's controls once and moves settings between them and the public fields on
 * each run. The caller sets the fields, and the page count through `Set_Page_Count`, before
 * `Execute`, which loads the controls, runs the dialog and reads them back only when it was
 * accepted. OK does not accept directly: `confirm` first selects the printer and settles its port
 * on the shared `GetPrinter` object, and returns without accepting when a step fails. Copies reach
 * that object last, after the dialog has closed.
 */
#include "reports/output/printer/print_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QString>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "controls/services/modal_runner.h"
#include "core/codec.h"
#include "reports/output/printer/printer.h"
#include "session/message_boxes.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// Every language other than ARABIC gets the Latin text. Both literals must be UTF-8, as the Arabic
// ones would otherwise show as wrong characters.
QString text(T_Language language, const char* arabic, const char* latin) {
  return QString::fromUtf8(language == ARABIC ? arabic : latin);
}

}  // namespace

TPRINT_DIALOG::TPRINT_DIALOG(QWidget* owner, T_Language language) : QDialog(owner), f_language(language) {
  const T_Language l = language;
  setWindowTitle(text(l, "طباعة", "Print"));
  // Direction 0 mirrors the layout. Child widgets without a direction of their own inherit it, so
  // it is set once, here.
  if (Get_Language_Direction(l) == 0) setLayoutDirection(Qt::RightToLeft);

  auto* printer_box = new QGroupBox(text(l, "الطابعة", "Printer"), this);
  auto* printer_form = new QFormLayout(printer_box);
  f_printer = new QComboBox(printer_box);
  f_printer->setObjectName("Printer");
  f_printer->setMinimumWidth(240);
  printer_form->addRow(text(l, "الاسم:", "Name:"), f_printer);
  f_to_file = new QCheckBox(text(l, "طباعة إلى ملف", "Print to file"), printer_box);
  f_to_file->setObjectName("Print_To_File");
  printer_form->addRow(f_to_file);

  auto* range_box = new QGroupBox(text(l, "نطاق الطباعة", "Print range"), this);
  auto* range_grid = new QGridLayout(range_box);
  // The three radio buttons share the parent `range_box`, which is what makes Qt keep them
  // mutually exclusive. One given another parent would drop out of the group.
  f_all = new QRadioButton(text(l, "الكل", "All"), range_box);
  f_all->setObjectName("All_Pages");
  f_pages = new QRadioButton(text(l, "الصفحات", "Pages"), range_box);
  f_pages->setObjectName("Pages");
  f_selection = new QRadioButton(text(l, "التحديد", "Selection"), range_box);
  f_selection->setObjectName("Selection");
  f_from = new QSpinBox(range_box);
  f_from->setObjectName("From_Page");
  f_to = new QSpinBox(range_box);
  f_to->setObjectName("To_Page");
  range_grid->addWidget(f_all, 0, 0, 1, 5);
  range_grid->addWidget(f_pages, 1, 0);
  range_grid->addWidget(new QLabel(text(l, "من:", "from:"), range_box), 1, 1);
  range_grid->addWidget(f_from, 1, 2);
  range_grid->addWidget(new QLabel(text(l, "إلى:", "to:"), range_box), 1, 3);
  range_grid->addWidget(f_to, 1, 4);
  range_grid->addWidget(f_selection, 2, 0, 1, 5);

  auto* copies_box = new QGroupBox(text(l, "النسخ", "Copies"), this);
  auto* copies_form = new QFormLayout(copies_box);
  f_copies = new QSpinBox(copies_box);
  f_copies->setObjectName("Copies");
  f_copies->setRange(1, 999);
  copies_form->addRow(text(l, "عدد النسخ:", "Number of copies:"), f_copies);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(text(l, "موافق", "OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName("OK");
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(text(l, "إلغاء", "Cancel"), QDialogButtonBox::RejectRole);
  cancel->setObjectName("Cancel");
  // OK goes through `confirm`, which decides whether to accept; Cancel rejects at once.
  connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(printer_box);
  layout->addWidget(range_box);
  layout->addWidget(copies_box);
  layout->addWidget(buttons);

  // The range's page numbers follow its radio button.
  connect(f_pages, &QRadioButton::toggled, this, [this](bool on) {
    f_from->setEnabled(on);
    f_to->setEnabled(on);
  });
}

// Sets up the range fields for `Execute`. With 5 pages the limits and the preset range both become
// 1 to 5. With 0 or 1 only the option bit is cleared and the page fields keep their values;
// `Execute` then disables the range button and does not choose it.
void TPRINT_DIALOG::Set_Page_Count(int pages) {
  if (pages < 2) {
    Options &= ~poPageNums;
    return;
  }
  Options |= poPageNums;
  MinPage = FromPage = 1;
  MaxPage = ToPage = pages;
}

bool TPRINT_DIALOG::Execute() {
  O_Printer& printer = GetPrinter();
  // `Execute` may run more than once on the same dialog, so the old names go first or they would
  // be listed twice.
  f_printer->clear();
  for (const std::string& name : printer.Names()) f_printer->addItem(QString::fromStdString(name));
  // The combo box is not editable, so this picks the entry with that text and changes nothing when
  // there is none.
  f_printer->setCurrentText(QString::fromStdString(printer.Current()));

  const bool range = (Options & poPageNums) != 0;
  // The limits are made valid before use, since std::clamp needs its lower bound not above its
  // upper. The initial fields of 0 give the range 1 to 1, and a MinPage of 4 with a MaxPage of 2
  // gives 4 to 4.
  const int min_page = std::max(1, MinPage);
  const int max_page = std::max(min_page, MaxPage);
  f_pages->setEnabled(range);
  // The range is set before the value because a spin box forces its value into the range it has at
  // that moment.
  f_from->setRange(min_page, max_page);
  f_to->setRange(min_page, max_page);
  f_from->setValue(std::clamp(FromPage, min_page, max_page));
  f_to->setValue(std::clamp(ToPage, min_page, max_page));
  f_selection->setEnabled((Options & poSelection) != 0);
  f_to_file->setVisible((Options & poPrintToFile) != 0);
  f_to_file->setChecked(PrintToFile);
  f_copies->setValue(std::max(1, Copies));
  // A PrintRange whose option is off falls back to all pages, so a disabled button is not the one
  // checked.
  QRadioButton* chosen = PrintRange == prPageNums && range                     ? f_pages
                         : PrintRange == prSelection && f_selection->isEnabled() ? f_selection
                                                                                 : f_all;
  chosen->setChecked(true);
  // `toggled` fires only when the button's state changes. On a first run that chooses all pages it
  // stays silent, so the page boxes are set here as well.
  f_from->setEnabled(f_pages->isChecked());
  f_to->setEnabled(f_pages->isChecked());

  // On a cancel the fields keep the values they had before the dialog ran.
  if (Run_Modal(*this) != QDialog::Accepted) return false;
  Copies = f_copies->value();
  PrintRange = f_pages->isChecked() ? prPageNums : f_selection->isChecked() ? prSelection : prAllPages;
  FromPage = f_from->value();
  // A range entered backwards shrinks to its first page: 7 to 3 becomes 7 to 7.
  ToPage = std::max(FromPage, f_to->value());
  PrintToFile = f_to_file->isChecked();
  printer.Device().setCopyCount(Copies);
  return true;
}

void TPRINT_DIALOG::confirm() {
  const std::string name = f_printer->currentText().toStdString();
  // An empty combo box gives an empty name, which counts as nothing selected. Without poWarning
  // the dialog is then still accepted, and the port step below is skipped.
  const bool selected = !name.empty() && GetPrinter().Select(name);
  if (!selected && (Options & poWarning)) {
    Show_Message(f_language, Utf8_To_Cp1256("لا توجد طابعة مثبتة"), "No printer is installed");
    return;
  }
  // The empty device keeps the printer just selected. This must follow `Select`, which clears the
  // port's file and would drop the name asked for here. A cancelled file question gives false and
  // leaves the dialog open.
  if (selected && !GetPrinter().Set_Device("", "", f_to_file->isChecked() ? kPort_File : "", f_language)) return;
  accept();
}

}  // namespace vdo

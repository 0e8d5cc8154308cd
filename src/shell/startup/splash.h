// `TSPLASH_FORM`: the borderless window shown while the program starts, over
// the start-up picture, with the customer's name and the module's name
// centred in a raised frame. Shown not modally from the application
// object's creation, switched to the user's language after the log-in,
// hidden when the main window shows and freed after it.
#pragma once

#include <QWidget>

#include "core/enums.h"
#include "core/value.h"

class QFrame;
class QLabel;

namespace vdo {

class TSPLASH_FORM : public QWidget {
 public:
  // Frameless, centred on the screen, not shown yet.
  explicit TSPLASH_FORM(QWidget* parent = nullptr);

  // The names shown, one text per language.
  void Set_Names(const O_Text& cust_name, const O_Text& module_name);
  T_Language Language() const { return f_language; }
  // Shows the names of the language and mirrors the window for a
  // right-to-left language; repaints at once.
  void SetLanguage(T_Language language);
  // Hides the window (the owner frees it).
  void Finish();

  QLabel* CUST_NAME_LABEL = nullptr;
  QLabel* Module_Name_Label = nullptr;
  QFrame* O_Frame1 = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void show_texts();
  O_Text f_cust_name;
  O_Text f_module_name;
  T_Language f_language = ARABIC;
};

}  // namespace vdo

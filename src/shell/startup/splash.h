// `TSPLASH_FORM`: the borderless window shown while the program starts, over
// the start-up picture, with the customer's name and the module's name
// centred in a raised frame. Shown not modally from the application
// object's creation, switched to the user's language after the log-in,
// hidden when the main window shows and freed after it. While the program
// starts the process-wide progress panel lies over its bottom edge, so the
// start's long steps show their captions; the main window takes the panel
// when it starts.
#pragma once

#include <QPointer>
#include <QWidget>

#include "core/enums.h"
#include "controls/panels/progress.h"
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
  // The progress panel lying over the window (null when none, or once the
  // main window took it). The writer parents it to the window and places
  // it (`Place_Splash_Progress`).
  O_Gage_Process* Inner_Frame_Panel() const;
  void SetInner_Frame_Panel(O_Gage_Process* panel);
  // Docked over the bottom edge, in the window's language.
  void Place_Splash_Progress();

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
  QPointer<O_Gage_Process> f_inner_frame_panel;
};

}  // namespace vdo

// The small configuration screens of the shell, registered with the system
// screens:
//   `TView_Run_DB_Form` ("CTRLS_FORM", `Show_Run_DB_View`): the engine the
//     program runs on, its data path and executable, and the server,
//     database, driver and user of the system connection and of every
//     company's data connection (never a password); one action empties the
//     record-in-use registry;
//   `TABOUT_FORM` ("ABOUT_FORM", the tools menu's "_SYS_ABOUT"): the version
//     and the supplier's identity;
//   `TSearch_Printed_Reports` ("SEARCH_PRINTED_REPORTS"): the saved report
//     runs of the dictionary S_SAVED_REP by number, name, date and time;
// and the SMS gateway definition's editor (sms_config_form.h).
#pragma once

#include <string>

#include "core/types.h"
#include "forms/engine/data_form.h"
#include "forms/search/search_form.h"

class QFrame;
class QLabel;

namespace vdo {

class O_Grid;
class O_Label;
class O_UserBtn;

class TView_Run_DB_Form : public O_Form {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // The labels and the grid.
  void O_IFFrmProp1StartForm(QObject* Sender);
  // Empties S_CONCURENCY_TBL unless the registry is switched off; shows
  // nothing on success, the number of a failure.
  void Concurency_btnClick();

  O_Grid* Grid() const { return f_grid; }

 private:
  O_Grid* f_grid = nullptr;
};

// Creates the view for the session and module, shows it modally in the
// second language and frees it.
void Show_Run_DB_View(const std::string& session_id, const std::string& module_id);

class TABOUT_FORM : public O_Form {
 public:
  void Create(QWidget* owner) override;
  // The captions of the new language.
  void Set_Lang(T_Language language) override;

  QFrame* Outer_Panel() const { return f_outer; }
  QFrame* Inner_Panel() const { return f_inner; }
  O_Label* Ver_Label() const { return f_version; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void place_inner();
  QFrame* f_outer = nullptr;
  QFrame* f_inner = nullptr;
  O_Label* f_rights = nullptr;
  O_Label* f_version = nullptr;
  O_Label* f_supplier = nullptr;
  O_UserBtn* f_close = nullptr;
};

class TSearch_Printed_Reports : public O_Query_Search_Form {
 public:
  void Create(QWidget* owner) override;
  // Opened by no control: the saved reports' table of the definition.
  int Activate_Form() override;
};

// The program's rights notice and supplier identity (deployment texts, in
// one place): the program's title stands in until a deployment sets them.
struct T_Supplier_Texts {
  std::string rights_a, rights_l;
  std::string supplier_a, supplier_l;
};
const T_Supplier_Texts& Supplier_Texts();

void Register_Config_Screens();

}  // namespace vdo

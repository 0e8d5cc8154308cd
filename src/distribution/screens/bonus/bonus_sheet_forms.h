// The spreadsheet family of net-bonus changes: `TP_DS_DISTR_BONUS_STOP`
// (P_DS_DISTR_BONUS_STOP), `TP_DS_DISTR_BONUS_REMOVE`, `TP_DS_DISTR_BONUS_MODIFY`
// and `TP_DS_DISTR_BONUS_ADD`, one base `TP_DS_Bonus_Sheet_Form` told apart
// by the member's kind (distribution/network/net_bonus_upkeep.h says what
// each changes).
//
// "Load From Excel" asks for a workbook and reads its first sheet into the
// screen's loaded table (the member's columns), drops heading rows and
// writes the ids in the DISTR_ID column's code format. A workbook that
// cannot be read shows "Not Successfull Loading" and leaves the loaded
// table empty. Without SAVE_WITH_LOADING the rows are copied into the grid
// ("Successfull Loading"; rows whose amount is no number are dropped
// there); with it the change is applied at once in a session transaction
// of its own, -2002 or -2003 shown, and after a commit the loaded table and
// the grid are emptied, so that the process button cannot apply the same
// sheet a second time.
//
// The process button ("Save Data") applies the loaded table in the process
// transaction (nothing loaded: nothing changes); -2002 and the screen
// emptied after the commit, -2003 after a rollback.
#pragma once

#include <string>

#include "core/data_table.h"
#include "core/types.h"
#include "distribution/network/net_bonus_upkeep.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Grid;

// The two texts of a failed sheet read.
inline constexpr const char* kSheet_Not_Loaded_AText = "لم يتم التحميل بنجاح";
inline constexpr const char* kSheet_Not_Loaded_LText = "Not Successfull Loading";

class TP_DS_Bonus_Sheet_Form : public O_PForm {
 public:
  explicit TP_DS_Bonus_Sheet_Form(T_Bonus_Sheet kind) : f_kind(kind) {}

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_PFrmProp1StartForm(QObject* Sender);
  void O_PFrmProp1DoIt(QObject* Sender);
  void O_PFrmProp1After_Commit(QObject* Sender);
  void O_PFrmProp1After_Rollback(QObject* Sender);

  // "Load From Excel": the file chosen, then `Load_Sheet_File`.
  void Load_BtnClick();
  // Reads the workbook (see the header comment). 0, the read's status, or
  // with loading the change's status.
  int Load_Sheet_File(const std::string& path);

  T_Bonus_Sheet Kind() const { return f_kind; }
  const O_Data_Table& Loaded() const { return f_loaded; }
  O_Grid* Grid() const { return f_grid; }

 private:
  T_Bonus_Sheet_Header header();
  // Applies the loaded table; the status (the session's write failed on a
  // failure).
  int apply_loaded();
  void copy_into_grid();
  void clear_loaded();

  T_Bonus_Sheet f_kind;
  O_Data_Table f_loaded;
  O_Grid* f_grid = nullptr;
};

class TP_DS_DISTR_BONUS_STOP : public TP_DS_Bonus_Sheet_Form {
 public:
  TP_DS_DISTR_BONUS_STOP() : TP_DS_Bonus_Sheet_Form(T_Bonus_Sheet::stop) {}
};
class TP_DS_DISTR_BONUS_REMOVE : public TP_DS_Bonus_Sheet_Form {
 public:
  TP_DS_DISTR_BONUS_REMOVE() : TP_DS_Bonus_Sheet_Form(T_Bonus_Sheet::remove) {}
};
class TP_DS_DISTR_BONUS_MODIFY : public TP_DS_Bonus_Sheet_Form {
 public:
  TP_DS_DISTR_BONUS_MODIFY() : TP_DS_Bonus_Sheet_Form(T_Bonus_Sheet::modify) {}
};
class TP_DS_DISTR_BONUS_ADD : public TP_DS_Bonus_Sheet_Form {
 public:
  TP_DS_DISTR_BONUS_ADD() : TP_DS_Bonus_Sheet_Form(T_Bonus_Sheet::add) {}
};

// Registers the four screens' classes and definitions.
void Register_Bonus_Sheet_Screens();

}  // namespace vdo

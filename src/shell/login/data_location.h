// The data location at start-up: the data path and system connection of a
// session, from the command line, from the one stored location, chosen from
// the stored locations (S_LOC_TBL of the local database), or, when locations
// carry passwords, given by a location id and its password.
//
// Paths are compared as the file system names them (exactly, each with its
// trailing "/"): two spellings that differ in case are two folders here.
// A chosen path is valid when it holds "A0000000.DBF" or "OrvaneINI.CFG"
// (found without regard to case). Ids and every other value reach SQL bound.
// Location passwords are kept scrambled by the data-text routine.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/field_list.h"
#include "core/types.h"
#include "shell/login/shell_dialog.h"

namespace vdo {

class O_PreControl;

// 0 when the data path and system connection are settled; -1 otherwise.
int Init_Data_Location(const std::string& session_id);
// The chooser: 0 with the chosen location's fields added to `flds`, or -1
// (cancelled, or fewer than two entries, when nothing is shown).
int Run_Choose_Location(const std::string& session_id, O_Flds& flds);
// The location password dialog: 0 with the location row added to `flds`,
// or -1 (cancelled, or three wrong passwords).
int Run_Loc_Password(const std::string& session_id, O_Flds& flds);
// 0 when the session's system connection names a database, a server (not
// for SQLite) and a driver; else -1.
int Check_Session_Sys_DB(const std::string& session_id);

class TChoose_Location_Form : public O_Shell_Dialog {
 public:
  struct Entry {
    std::string path;
    std::shared_ptr<O_Flds> flds = std::make_shared<O_Flds>();
  };
  // The entries: "Current Site" first, then every stored location whose
  // path differs from the current one.
  void Load_Loc_List();
  // The chosen entry (the first when none is chosen) when its path is
  // valid: chosen and closed; else "Invalid Path" and the entry leaves the
  // list.
  void OK_BtnClick();
  void Cancel_Click();
  int Entry_Count() const { return static_cast<int>(f_entries.size()); }

  std::string Main_Loc_Path;
  T_Logic OK_Close = '0';
  O_Flds Selected_Flds;

 protected:
  void After_Create_Form() override;

 private:
  void show_entries();
  std::vector<Entry> f_entries;
};

class TLoc_Password_Form : public O_Shell_Dialog {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  // -1082 for an empty id, -1089 for an unknown one (shown); 0 when found.
  int Valid_Customer_Id();
  // "1" when the typed password is the location's; counts wrong ones and
  // closes after the third.
  T_Logic Check_Loc_Password();
  void OK_BTNClick();
  void Canel_BtnClick();

  int Tray_Times = 0;
  std::string F_Cust_Pass;
  O_Flds Loc_Flds;
  T_Logic is_Valid = '0';

 protected:
  void After_Create_Form() override;

 private:
  void On_Customer_Id(O_PreControl*, T_Logic& ok) { ok = Valid_Customer_Id() == 0 ? kLogicTrue : kLogicFalse; }
};

}  // namespace vdo

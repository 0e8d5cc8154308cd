// Settling the data location, and its two dialogs.
#include "shell/login/data_location.h"

#include <filesystem>
#include <memory>

#include "controls/edits/list_box.h"
#include "core/codec.h"
#include "core/db_data.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/db_info.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "data/sys_table_utils.h"
#include "forms/definitions/form_classes.h"
#include "session/basic_session.h"
#include "session/files.h"
#include "session/message_boxes.h"
#include "session/scramble.h"
#include "session/session.h"
#include "session/session_db.h"

namespace vdo {

namespace {

// Goes through the session object when the id has one; otherwise the path is stored under the bare
// session id, so a path can be settled before such an object exists.
void set_path(const std::string& session_id, const std::string& path) {
  if (o_session* session = Get_Session(session_id)) session->Setpath(path);
  else Set_Session_Path(session_id, path);
}

// The session's system connection takes the working record when it is
// whole; else the system connection must be whole already.
int settle_connection(const std::string& session_id, const T_DB_Data& work) {
  // An empty record means that the chosen location brought no connection of its own. That case,
  // and a session with no system connection object, falls through to the check below, which
  // returns -1 when there is no object.
  if (Is_Empty_DB_Data(work) == kLogicFalse) {
    if (O_DB_Info* sys = Get_Session_Sys_DB_Info(session_id)) {
      sys->Assign_Not_Empty_DB_Data(work);
      sys->Adjust_Db_Info();
      return 0;
    }
  }
  return Check_Session_Sys_DB(session_id);
}

// The one stored location, when it is the current path or "."; true when
// nothing needs choosing.
bool single_location_stands(const std::string& session_id) {
  O_Query query;
  query.SQL() = {"Select *", "From &S_LOC_TBL A"};
  // Two or more rows need a choice, so only a count of exactly one goes on. A failed query also
  // answers false, which sends the caller to the chooser.
  if (query.Open_Query(session_id) != 0 || query.RecordCount() != 1) return false;
  const std::string path = Trim_Text(query.AsText("PATH"));
  // Both sides get their trailing slash before they are compared, so "/data/site" and
  // "/data/site/" count as the same folder. A stored "." stands whatever the session's path is.
  return path == "." || Add_Path_Slash(path) == Add_Path_Slash(Get_Session_Path(session_id));
}

bool valid_location_path(const std::string& path) {
  // With an error code passed in, a folder that is missing or cannot be read counts as not holding
  // the file, instead of throwing out of a button click.
  std::error_code ec;
  for (const char* name : {"A0000000.DBF", "OrvaneINI.CFG"})
    if (std::filesystem::is_regular_file(Find_Path_No_Case(Add_Path_Slash(path) + name), ec)) return true;
  return false;
}

}  // namespace

int Check_Session_Sys_DB(const std::string& session_id) {
  O_DB_Info* sys = Get_Session_Sys_DB_Info(session_id);
  if (sys == nullptr) return -1;
  T_DB_Data data;
  // The connection is copied into a plain record because the emptiness test works on records, the
  // same test that Init_Data_Location applies to the local connection.
  sys->assign_to_db_data(data);
  return Is_Empty_DB_Data(data) == kLogicTrue ? -1 : 0;
}

// Tries the sources in a fixed order and stops at the first that applies: the command line, no
// usable local location table, locations with passwords, a single stored location, the chooser.
// The two dialogs hand back their fields in `chosen`; the path is taken from there, and the
// connection part goes through `work`.
int Init_Data_Location(const std::string& session_id) {
  T_DB_Data work;
  const std::string argument = Command_Param_At(1);
  // An argument decides the path alone. It returns before the local database is looked at, so no
  // dialog can appear and the stored locations play no part.
  if (!argument.empty()) {
    set_path(session_id, Add_Path_Slash(argument));
    return 0;
  }
  O_DB_Info* local = Get_Loc_DB_Info();
  T_DB_Data local_data;
  if (local != nullptr) local->assign_to_db_data(local_data);
  // The null test must come first: without a local connection `local_data` was never filled. With
  // no local database there are no stored locations to offer, so the session keeps its path and
  // only its system connection is checked.
  if (local == nullptr || Is_Empty_DB_Data(local_data) == kLogicTrue) return Check_Session_Sys_DB(session_id);
  if (Loc_Table_Exist() != 0) return Check_Session_Sys_DB(session_id);

  O_Flds chosen;
  // A result of 0 means that locations carry passwords. This is tested before the single location,
  // so even one stored location then has to be opened with its id and password.
  if (Has_Loc_Path_Pass(session_id) == 0) {
    if (Run_Loc_Password(session_id, chosen) != 0) return -1;
    set_path(session_id, Add_Path_Slash(chosen.get_text("PATH")));
    Data_Flds2DB_Data(chosen, work);
    // Set on this branch alone, after the password was accepted; the other ways of settling the
    // path leave the mark as it was.
    Set_Session_Path_Secured(session_id, kLogicTrue);
    return settle_connection(session_id, work);
  }
  if (single_location_stands(session_id)) return 0;
  // Cancelling and having nothing to choose from both give -1, and the session's path has not been
  // touched by then.
  if (Run_Choose_Location(session_id, chosen) != 0) return -1;
  set_path(session_id, Add_Path_Slash(chosen.get_text("PATH")));
  // The "Current Site" entry carries PATH alone, so its count is 1 and `work` stays empty: the
  // session's existing connection is then checked instead of replaced. A stored entry carries nine
  // fields, DATA_SRVR among them, and fills `work`.
  if (chosen.count() > 1 && chosen.Fld_Is_Exist("DATA_SRVR") != nullptr) Data_Flds2DB_Data(chosen, work);
  return settle_connection(session_id, work);
}

// ---------------------------------------------------------------------------
// The chooser

void TChoose_Location_Form::After_Create_Form() {
  O_Shell_Dialog::After_Create_Form();
  // Captions come in pairs, Arabic first. The Arabic literals are UTF-8 in the source and are
  // converted to code page 1256 before they are handed over.
  Add_Button("OK_Btn", Utf8_To_Cp1256("&موافق"), "&OK", 170, 214, [this] { OK_BtnClick(); });
  Add_Button("O_UserBtn1", Utf8_To_Cp1256("&إلغاء"), "&Cancel", 290, 214, [this] { Cancel_Click(); });
}

// Main_Loc_Path must be set before this runs: it becomes the first entry and is also what the
// stored rows are compared with. A failed query leaves that first entry alone, which
// Run_Choose_Location treats as nothing to choose.
void TChoose_Location_Form::Load_Loc_List() {
  f_entries.clear();
  Entry current;
  current.path = Main_Loc_Path;
  current.flds->Add_Text_Fld("PATH", Main_Loc_Path);
  f_entries.push_back(std::move(current));
  O_Query query;
  query.SQL() = {"Select *", "From &S_LOC_TBL A"};
  if (query.Open_Query(Getsession_id()) == 0) {
    for (; !query.Eof(); query.Next()) {
      // The entry's path gets its slash here for comparing and checking, while the PATH field
      // below keeps the text as stored. Init_Data_Location adds the slash again when it takes that
      // field.
      const std::string path = Add_Path_Slash(query.AsText("PATH"));
      if (path == Add_Path_Slash(Main_Loc_Path)) continue;
      Entry entry;
      entry.path = path;
      // The row's values are copied out as text because the query moves on to the next row. The
      // DATA_ fields are what later becomes the system connection.
      for (const char* name : {"PATH_ID", "PATH", "PATH_ANAME", "PATH_LNAME", "DATA_DB", "DATA_DRVR", "DATA_SRVR",
                               "DATA_USER", "DATA_PASS"})
        entry.flds->Add_Text_Fld(name, query.AsText(name));
      f_entries.push_back(std::move(entry));
    }
  }
  show_entries();
}

void TChoose_Location_Form::show_entries() {
  auto* list = dynamic_cast<O_ListBox*>(Field("Loc_List"));
  if (list == nullptr) return;
  // Emptied first, since this also runs again after an entry has been dropped. Each entry adds one
  // row in order, so a row's number is its index in `f_entries`, which OK_BtnClick relies on.
  list->SetItems_Count(0);
  for (const Entry& entry : f_entries) {
    if (&entry == &f_entries.front()) {
      list->Add_Item(Utf8_To_Cp1256("الموقع الجارى"), "Current Site", entry.path, entry.path);
      continue;
    }
    list->Add_Item(entry.flds->get_text("PATH_ANAME"), entry.flds->get_text("PATH_LNAME"), entry.path, entry.path);
  }
  if (list->Items_Count() > 0) list->SetSelected_Item(0);
}

void TChoose_Location_Form::OK_BtnClick() {
  if (f_entries.empty()) return;
  auto* list = dynamic_cast<O_ListBox*>(Field("Loc_List"));
  int chosen = list != nullptr ? list->GetSelected_Item() : 0;
  // A missing list or no selection ends up at entry 0. The test above has made sure that there is
  // one.
  if (chosen < 0 || chosen >= Entry_Count()) chosen = 0;
  const Entry& entry = f_entries[static_cast<std::size_t>(chosen)];
  if (!valid_location_path(entry.path)) {
    show_message(Utf8_To_Cp1256("مسار خاطئ"), "Invalid Path");
    // Erasing ends the life of the `entry` reference, so nothing after this may use it. The list
    // is filled again at once to keep row numbers and indexes in step.
    f_entries.erase(f_entries.begin() + chosen);
    show_entries();
    return;
  }
  Main_Loc_Path = entry.path;
  // The result must be complete before the dialog closes, because Run_Choose_Location reads
  // OK_Close and Selected_Flds as soon as Show_Form returns.
  OK_Close = kLogicTrue;
  Selected_Flds.Assign(*entry.flds);
  Close_Dialog();
}

void TChoose_Location_Form::Cancel_Click() {
  OK_Close = kLogicFalse;
  Close_Dialog();
}

int Run_Choose_Location(const std::string& session_id, O_Flds& flds) {
  // The form is made by its registered name and owned here. A null result or a form of another
  // class makes the cast null, and the caller gets -1.
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TCHOOSE_LOCATION_FORM", nullptr, session_id);
  auto* form = dynamic_cast<TChoose_Location_Form*>(made.get());
  if (form == nullptr) return -1;
  // The order matters: the path first, then the list built from it, then the count.
  form->Main_Loc_Path = Get_Session_Path(session_id);
  form->Load_Loc_List();
  if (form->Entry_Count() < 2) return -1;
  form->Set_Lang(Main_Data().Current_Language);
  form->Show_Form(kLogicFalse, kLogicTrue);
  // OK_Close starts as false and only a valid choice sets it, so a dialog closed in some other way
  // counts as cancelled.
  if (form->OK_Close != kLogicTrue) return -1;
  flds.Add_Flds(form->Selected_Flds);
  return 0;
}

// ---------------------------------------------------------------------------
// The location password

const O_Form_Handlers& TLoc_Password_Form::Form_Handlers() const {
  // Built once, on the first call, and shared by every instance. It holds member pointers, not
  // objects, so it does not depend on which form is open.
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("Valid_Customer_Id", &TLoc_Password_Form::On_Customer_Id);
    return t;
  }();
  return table;
}

void TLoc_Password_Form::After_Create_Form() {
  O_Shell_Dialog::After_Create_Form();
  Add_Button("OK_BTN", Utf8_To_Cp1256("&موافق (F2)"), "&Accept (F2)", 190, 116, [this] { OK_BTNClick(); });
  Add_Button("Canel_Btn", Utf8_To_Cp1256("&إلغاء"), "C&ancel", 310, 116, [this] { Canel_BtnClick(); });
}

int TLoc_Password_Form::Valid_Customer_Id() {
  const std::string id = Field_Text("SYS_CUST_ID");
  int rc = 0;
  if (id.empty()) {
    rc = kErr_User_Id_Not_Exist;
  } else {
    // The last row found is dropped before the lookup. After an unknown id `Loc_Flds` is therefore
    // empty, and Check_Loc_Password refuses an empty row whatever was typed.
    Loc_Flds.Assign(O_Flds());
    O_Flds keys;
    keys.Add_Text_Fld("PATH_ID", id);
    O_Flds row;
    if (Get_Table_Rec(Getsession_id(), "S_LOC_TBL", &keys, &row, "") == 0) {
      // Kept scrambled, as the row holds it; the typed password is scrambled for the comparison.
      F_Cust_Pass = row.get_text("PATH_PASS");
      Set_Field_Text("Cust_NAME", GetLanguage() == ARABIC ? row.get_text("PATH_ANAME") : row.get_text("PATH_LNAME"));
      Loc_Flds.Assign(row);
    } else {
      rc = kErr_Invalid_Location;
    }
  }
  Execute_Error(rc);
  return rc;
}

T_Logic TLoc_Password_Form::Check_Loc_Password() {
  is_Valid = kLogicTrue;
  // The comparison is made between scrambled texts, so the stored password is not turned back into
  // plain text here. The count test refuses a match when no location row was loaded.
  if (Code_Data_Text(Field_Text("PASSWORD")) != F_Cust_Pass || Loc_Flds.count() == 0) {
    ++Tray_Times;
    Execute_Error(kErr_Password_Not_Correct);
    is_Valid = kLogicFalse;
  } else {
    // Recorded only on success. The location password change dialog finds its row by this session
    // id.
    Set_Session_Path_Id(Getsession_id(), Field_Text("SYS_CUST_ID"));
  }
  // The first and second wrong passwords leave the dialog open with a count of 1 and 2; the third
  // makes it 3 and closes it with `is_Valid` false.
  if (Tray_Times > 2) Close_Dialog();
  return is_Valid;
}

void TLoc_Password_Form::OK_BTNClick() {
  // The id is looked up again even if it was checked when entered, so the password is compared
  // with the row of the id now in the box. An unknown id stops here and is not counted as a wrong
  // password.
  if (Valid_Customer_Id() != 0) return;
  if (Check_Loc_Password() != kLogicTrue) return;
  Close_Dialog();
}

void TLoc_Password_Form::Canel_BtnClick() {
  is_Valid = kLogicFalse;
  Close_Dialog();
}

int Run_Loc_Password(const std::string& session_id, O_Flds& flds) {
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TLOC_PASSWORD_FORM", nullptr, session_id);
  auto* form = dynamic_cast<TLoc_Password_Form*>(made.get());
  if (form == nullptr) return -1;
  form->Set_Lang(Main_Data().Current_Language);
  form->Start_Form(form);
  // Starts as refused, so closing the window without an accepted password returns -1.
  form->is_Valid = kLogicFalse;
  form->Tray_Times = 0;
  form->Show_Form(kLogicFalse, kLogicTrue);
  if (form->is_Valid != kLogicTrue) return -1;
  // The whole location row goes to the caller, which takes both the path and the connection from
  // it.
  flds.Add_Flds(form->Loc_Flds);
  return 0;
}

}  // namespace vdo

// The parameter data list: stored parameter values held in memory for a
// session, each for a company slot and a user slot, answered by a fixed
// precedence in which a machine's value wins over a user's, which wins over
// the value for all users.
//
// Slots: the company is a company id, "NO" (all companies), "000" or empty;
// the user is a user id, the name of a machine, "NO" (all users) or empty.
// Parameter ids are kept upper-cased; ids given to any routine here are
// upper-cased before they are compared. Company and user slots compare
// exactly.
//
// Every lookup and every write goes to the FIRST entry that matches
// (`Match_Param`), so the order in which entries are added decides which one
// receives later values: the loaders of the stored parameters
// (session/stored_params.h) add them in their order of precedence.
//
// The list's machine name is empty until its creator sets it; while it is
// empty no entry counts as a machine entry (an entry with an empty user is
// then an all-users entry, never a protected machine entry).
//
// Nothing here reports an error: a missing parameter reads as not found
// ("0") with an empty value. User-interface thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/lines.h"
#include "core/obj_list.h"
#include "core/types.h"

namespace vdo {

// Where a value is stored: `dkdata` in PARAM_VAL, `dkparam` in the memo
// column S_PARAM with the marker "S_PARAM" in PARAM_VAL.
enum t_data_kind : std::uint8_t { dkdata, dkparam };
// The source of an entry: a machine's, a user's or the all-users value.
enum t_param_type : std::uint8_t { ptnone, ptmachine, ptuser, ptno_user };

// The company and user slot meaning "all".
inline constexpr const char* kAll_Slot = "NO";

class O_Param_Data {
 public:
  O_Param_Data() = default;
  O_Param_Data(const O_Param_Data&) = delete;
  O_Param_Data& operator=(const O_Param_Data&) = delete;
  virtual ~O_Param_Data() = default;

  const std::string& Comp_No() const { return F_Comp_No; }
  void SetComp_No(std::string_view v) { F_Comp_No = v; }
  const std::string& User_No() const { return F_User_No; }
  void SetUser_No(std::string_view v) { F_User_No = v; }
  // Always upper-cased.
  const std::string& Param_Id() const { return F_Param_Id; }
  void SetParam_Id(std::string_view v);
  const std::string& Param_Val() const { return F_Param_Val; }
  void SetParam_Val(std::string_view v) { F_Param_Val = v; }
  // "1" once a value was set through the list.
  T_Logic Param_Found() const { return F_Param_Found; }
  void SetParam_Found(T_Logic v) { F_Param_Found = v; }
  t_data_kind param_data_kind() const { return f_param_data_kind; }
  void Setparam_data_kind(t_data_kind v) { f_param_data_kind = v; }
  t_param_type param_type() const { return f_param_type; }
  void Setparam_type(t_param_type v) { f_param_type = v; }

  // Copies company, user, id, value and kind into `param` (not the found
  // flag, not the source type).
  void assign_to_param(O_Param_Data& param) const;
  // A fresh entry filled by `assign_to_param`.
  std::unique_ptr<O_Param_Data> Copy_Obj() const;

 private:
  std::string F_Comp_No;
  std::string F_User_No;
  std::string F_Param_Id;
  std::string F_Param_Val;
  T_Logic F_Param_Found = kLogicFalse;
  t_data_kind f_param_data_kind = dkdata;
  t_param_type f_param_type = ptnone;
};

class O_Param_Data_List : public O_List<O_Param_Data> {
 public:
  explicit O_Param_Data_List(const std::string& s_id) : f_session_id(s_id) {}

  // ---- Properties
  const std::string& session_id() const { return f_session_id; }
  // The ids the list deals with, upper-cased, each once.
  const TStringList& Param_Names() const { return F_Param_Names; }
  const std::string& local_machine_name() const { return f_local_machine_name; }
  void Setlocal_machine_name(std::string_view v) { f_local_machine_name = v; }
  // The session's user id while none was set.
  std::string user_no() const;
  void Setuser_no(std::string_view v) { f_user_no = v; }
  // The session's company id.
  std::string comp_id() const;

  // ---- Entries
  O_Param_Data* Get_Item(int Index) const { return get_obj(Index); }
  // Puts `v` at the index; the entry that was there is freed.
  void Set_Item(int Index, std::unique_ptr<O_Param_Data> v) { set_obj(Index, std::move(v)); }
  // Frees every entry; the names stay.
  void Clear() { clear_data(); }
  // Empties the names.
  void Clear_Params_id() { F_Param_Names.clear(); }

  // Adds the id upper-cased to the names unless present; its index there.
  int Add_Param_Id(std::string_view Param_Id);
  // `Add_Param_Id`, and an entry holding only the id when the list has none
  // of that id; the name index.
  int Add_Param_obj(std::string_view Param_Id);
  // `Add_Param_Id`, then `Set_Param`; the name index.
  int Add_Param(std::string_view Comp_No, std::string_view User_No, std::string_view Param_Id,
                std::string_view Param_Val);
  // `Add_Param_Id`, `Set_Param`, then the entry's kind becomes `data_kind`
  // (also on a machine entry `Set_Param` left unchanged). The entry.
  O_Param_Data* Add_Param_kind(std::string_view Comp_No, std::string_view User_No, std::string_view Param_Id,
                               std::string_view Param_Val, t_data_kind data_kind);
  // Writes the value to the entry `Match_Param` finds, or to a new entry of
  // that company, user and id (source type `ptno_user` for user "NO",
  // `ptmachine` for this machine's name, else `ptuser`). An existing machine
  // entry is returned unchanged. Otherwise the value is written when the
  // entry's value is blank or the new one is not (a blank value never
  // erases one), and the entry is marked found. The entry.
  O_Param_Data* Set_Param(std::string_view Comp_No, std::string_view User_No, std::string_view Param_Id,
                          std::string_view Param_Val);
  // The first entry of the id whose company is the given one, empty or
  // "NO", and whose user is this machine's name, the given user, empty or
  // "NO"; null when none.
  O_Param_Data* Match_Param(std::string_view Comp_No, std::string_view User_No, std::string_view Param_Id) const;
  // Frees every entry of the id. 0.
  int delete_param(std::string_view Param_Id);
  // The first entry of the id; null when none.
  O_Param_Data* Get_Param_by_id(std::string_view Param_Id) const;
  // True and the value of the `Match_Param` entry; false (`val` unchanged)
  // when none.
  bool Get_Param_Value(std::string_view Comp_No, std::string_view User_No, std::string_view Param_Id,
                       std::string& val) const;

  // ---- Reading by precedence
  // The first of these lookups that finds an entry: `Match_Param` with
  // (company, user_no), (company, machine name) when one is set, ("NO", ""),
  // ("000", ""), (company, "NO"), ("NO", "NO"); company = the session's.
  O_Param_Data* Get_Param_Data(std::string_view Param_Id) const;
  // Among the entries of the id whose company is the session's, empty or
  // "NO": the last machine entry, else the last entry of user_no, else the
  // last entry whose user is empty or "NO". An entry of user_no counts as a
  // user entry even when user_no is also the machine name.
  O_Param_Data* Get_Param_by_user(std::string_view Param_Id) const;
  // The value of `Get_Param_Data`, `Found` "1"; "" and "0" when none.
  std::string Param_Value(std::string_view Param_Id, T_Logic& Found) const;
  long double Param_AsNum(std::string_view Param_Id, T_Logic& Found) const;
  // The number truncated.
  int Param_AsInt(std::string_view Param_Id, T_Logic& Found) const;
  // The date text unchanged.
  std::string Param_AsDate(std::string_view Param_Id, T_Logic& Found) const;
  T_Logic Param_AsLogic(std::string_view Param_Id, T_Logic& Found) const;
  // The reading of the same type: when found `Val` receives the value, else
  // it keeps its own. The found flag.
  T_Logic Assign_Param_AsText(std::string_view Param_Id, std::string& Val) const;
  T_Logic Assign_Param_AsNum(std::string_view Param_Id, long double& Val) const;
  T_Logic Assign_Param_AsInt(std::string_view Param_Id, int& Val) const;
  T_Logic Assign_Param_AsDate(std::string_view Param_Id, std::string& Val) const;
  T_Logic Assign_Param_AsLogic(std::string_view Param_Id, T_Logic& Val) const;

  // ---- Whole-list operations
  // Clears the list, then adds the id of every entry and every name,
  // upper-cased, each once, entries first.
  void get_params_as_stringlist(TStringList& str_list) const;
  // Per name: of the entries of that id whose company is the session's,
  // empty or "NO", one stays: from the machine entries if any, else the
  // user's, else the all-users' (as `Get_Param_by_user` divides them), the
  // first with a value that is not blank, else the group's first. The
  // other entries of the three groups are freed; entries of other companies
  // and other users stay.
  void remove_dupliaction();
  // Frees from the global list every entry whose id is one of this list's
  // names.
  void Drop_Global_Params();

 private:
  enum class Group { none, machine, user, all_users };
  // The group of an entry as `Get_Param_by_user` divides them.
  Group group_of(const O_Param_Data& entry, const std::string& user, const std::string& comp) const;
  bool is_machine(std::string_view user) const;

  std::string f_session_id;
  TStringList F_Param_Names;
  std::string f_local_machine_name;
  std::string f_user_no;
};

// The list of the default session: created on first use, freed at program
// end.
O_Param_Data_List& Global_Param_Data_List();

}  // namespace vdo

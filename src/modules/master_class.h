// Master business objects: a header row with any number of detail objects,
// each a set of rows in its own table (an invoice with its items, a voucher
// with its lines, a parameter record with its grids), loaded, saved and
// deleted as one.
//
// Creation: the detail list is made first; the class definition is read;
// every detail description of it (modules/attributes.h) gets a detail
// object attached (modules/detail_class.h), then the header properties are
// collected, then, with `Use_Distr` "1", the distribution properties; the
// object ends empty (`Init_Data`).
//
// The save (`Save2Disk`), in this order, stopping at the first failure:
//   forced connection set -> it serves every table of the session and a
//     transaction is begun on it;
//   before-save handler (a veto, or `op_error` set by it: -1054);
//   header row (modules/basic_class.h: numbering, insert or update,
//     operation log; no handlers for a master);
//   each detail's rows in list order;
//   after-save handler (a veto: -1054);
//   dictionary transactions (modules/dict_trans.h);
//   the outcome: a failure becomes `op_error` and the session's error
//     number, so the enclosing transaction rolls back; a success leaves the
//     session's number as it was (an earlier failure in the same
//     transaction still rolls it back);
//   forced connection -> its transaction ends (commit when the session's
//     error number is 0, else rollback; a failed commit fails the save) and
//     it leaves the session.
// A failed save gives header and rows back what they had before it (record
// and row keys, whether the header row exists, the numbered code): its
// transaction rolls their rows back, and the object, mended, is saved whole
// again. A save that succeeds keeps the keys it gave.
// Without a forced connection nothing here begins or ends a transaction:
// the caller's session transaction does. The delete runs the same frame
// around the header delete, then the details' deletes, then the
// after-delete handler.
//
// Statuses: 0; -1054 (kErr_Rollback) for a veto; -1031 for a detail
// without table; otherwise the first failing write's status, unchanged.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/data_table.h"
#include "core/data_table_list.h"
#include "core/field_list.h"
#include "core/types.h"
#include "modules/basic_class.h"
#include "modules/detail_class.h"

namespace vdo {

class O_DB_Info;

class O_PreMaster_Class : public O_Abs_Basic_Class {
 public:
  O_PreMaster_Class() = default;
  // Frees the details, the last first.
  ~O_PreMaster_Class() override;

  const char* Class_Name() const override { return "O_PreMaster_Class"; }

  // ---- Creation
  // No forced connection; the basic creation; then `Init_Data`.
  int Create(std::string& error) override;
  // The basic step (details and header properties collected);
  // MASTER_DETAIL_CLASS; with `Use_Distr` "1" the table's distribution
  // columns and the distribution properties.
  void After_Create_Class() override;
  // `Load_Details`, then the header properties.
  void Load_Props() override;
  // A detail object per description of the definition, in component order
  // (the listed one of that description when there is one), attached.
  void Load_Details();
  // Lists a detail with a description unless one of that description's
  // name is listed; a detail without one always.
  void Add_Detail(std::unique_ptr<O_Abs_Detail_Class> Detail);
  // For every dictionary distributed into the module, a saved header
  // property (class name + "_DA_" + id, column "DA_" + id) unless one of
  // that name exists.
  void Add_Distr_Props();

  // ---- Details
  int Detail_Count() const { return static_cast<int>(Detail_List.size()); }
  // Null outside 0 .. Detail_Count - 1.
  O_Abs_Detail_Class* Get_Detail_Class(int Index) const;
  // The first detail whose description's name equals the id ignoring case.
  O_Abs_Detail_Class* Detail_By_Id(std::string_view Detail_Id) const;

  // ---- Forced connection (not owned)
  void set_force_db_info(O_DB_Info* db_info) { force_db_info = db_info; }
  void clear_force_db_info() { force_db_info = nullptr; }

  // ---- Saving and deleting (see the head of this file)
  int Save2Disk() override;
  // Before-save handler, then the header row alone: no details, no
  // after-save handler, no transaction.
  int Save_Header2Disk();
  // Each detail's save in list order; the first failure's status.
  int Save_Details2Disk();
  int Save_Dicts_Trans();
  int Del_From_Disk() override;
  int Del_Header_From_Disk() { return O_Abs_Basic_Class::Del_From_Disk(); }
  // Each detail's delete in list order; the first failure's status.
  int Del_Detail_From_Disk();

  // ---- Loading: the header row by the basic loads; when found, every
  // ---- detail's rows by its key fields.
  T_Logic Disk2Class_By_filter(const O_Flds& Keys, const std::string& filter) override;
  T_Logic Disk2Header_Class_By_Key() { return Disk2Class_By_Key(); }
  T_Logic Copy_Disk2Header_Class() { return O_Abs_Basic_Class::Copy_Disk2Class(); }
  // Each detail's load by its key; "0" at the first detail that answers it.
  T_Logic Disk2Detail_Class_By_Key();

  // ---- Initialise and swap: the header, then every detail.
  void Init_Data() override;
  void Init_Detail_Data();
  void Init_Rec_Info() override;
  void Swap_Data() override;
  void Init_Swap_Data() override;

  // ---- In-memory form
  // The header's saved fields into `flds`; with a table list, each detail
  // into the table of the list whose id is the detail's id (a missing one
  // is made, kept by this object, and added to the list). 0.
  int class2data(O_Flds& flds, o_data_table_list* tables);
  // The header from `flds`; with a table list, every detail whose table is
  // listed from it. 0.
  int data2class(const O_Flds& flds, const o_data_table_list* tables);

  std::vector<std::unique_ptr<O_Abs_Detail_Class>> Detail_List;
  O_DB_Info* force_db_info = nullptr;  // not owned

 protected:
  // The basic settings, and "Use_Distr".
  void Read_Settings(Def_Object& top) override;

 private:
  // Runs `body` in the save and delete frame: forced connection and its
  // transaction, the outcome into `op_error` and the session.
  int in_frame(int (O_PreMaster_Class::*body)());
  int save_body();
  int delete_body();

  std::vector<std::unique_ptr<O_Data_Table>> f_made_tables;
};

// The class every application master derives from: its header save leaves
// the save and delete handlers to the master's own frame.
class TMaster_Class : public O_PreMaster_Class {
 public:
  const char* Class_Name() const override { return "TMaster_Class"; }
  bool Is_Master_Class() const override { return true; }
};

}  // namespace vdo

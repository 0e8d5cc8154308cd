// The journal voucher `TC_GL_JVR` (definition tc_gl_jvr.json): the one form
// in which the distribution program writes to the general ledger. A header
// in JVR_HEADER_TBL (type JVR_TYPE, number TRANS_NO, TRANS_DATE,
// descriptions AName / LNAME, VOID, POSTED, CONSLD, PERIOD, JVR_SOURCE and
// the references) and its lines, detail "JVR_TRANS", in TRANSACTION_TBL
// (account GL_AC_ID, analytical number ID_ACC, cost centre CC_ID, project
// PRJ_ID, DEBIT / CREDIT in local money, the currency CURR_ID with its
// amounts and rate, descriptions, document references, and one analysis
// column "DA_" + id per dictionary distributed into the GL module). Every
// line also stores the voucher key and the header's TRANS_DATE, PERIOD,
// VOID, POSTED and CONSLD. A preview voucher (`SetPreview("1")`) lives in
// JVR_HEADER_PREVIEW_TBL / TRANSACTION_PREVIEW_TBL with the program's
// instance id as JVR_SOURCE, and is never posted.
//
// Money: every amount of a line is read, summed and compared as a Decimal
// (core/decimal.h) and written back as its decimal text. The voucher
// balances in minor units: DEBIT and CREDIT are rounded to the GL decimals
// (GL_DECIMALS of `TC_GL_Params`, 2 when unset) before they are summed, so
// that what the tables hold sums to the same totals on both engines.
//
// The save (`Save2Disk`, the master's: before save, header, lines by
// counter, in the caller's transaction) runs `JVR_VoucherBefore_Save`:
//   1. balance: `Adjust_Curr_Diff` (a difference of at most 0.02 is taken
//      by the first line), then debit = credit exactly;
//   2. unbalanced: a preview is marked "*غير موزون* " / "*Not Balanced*"
//      in its descriptions and saved; any other voucher is refused: the
//      difference goes to the error log and the save answers -1054, before
//      anything is written or numbered, so the caller's transaction rolls
//      back with nothing of the voucher;
//   3. the income-analysis rule (`Apply_Income_Analysis`), the period
//      (`fill_period`), TRANS_NO bound to the type's numbering dictionary
//      ("JVR_" + type), the type's rules (`Apply_Type_Rules`, skipped with
//      `save_direct` "1");
//   4. debit lines first (`Order_Debit_First`).
// Statuses kept in `Last_Error`: kErr_Rollback for an unbalanced voucher or
// a currency the type refuses, kErr_Invalid_Data for an amount the decimal
// cannot hold, the read's status when the accounts cannot be read.
//
// Merging (`OPTIMIZE`, `OPTIMIZE_debit`, `OPTIMIZE_credit`) folds every
// line into the first line of the same account, currency, analytical
// number, project, cost centre and analysis values (one pass over a hash of
// those texts, not a scan of the earlier lines), nets each pair of amounts
// and drops lines whose debit equals their credit. Lines removed from a
// stored voucher stay where they are, marked deleted, so that the next save
// deletes their rows (and then drops them); every walk over the lines skips
// them.
//
// Posting: `Post` sets POSTED "1" and saves the header alone; only when
// that succeeds are the stored lines set POSTED "1"; either failure is
// returned, sets the session's error number and leaves POSTED "0" in the
// object. `UnPost` does the reverse for a voucher that is not consolidated.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/decimal.h"
#include "core/field_list.h"
#include "core/types.h"
#include "modules/voucher_class.h"

namespace vdo {

class O_Abs_Detail_Class;
class O_Detail_Property;

// One line handed to `Add_Trans_Line`. ID and Trans_Type are not stored;
// Doc_Type goes to DOC_TYPE when not empty.
struct T_GL_JVR_Detail {
  std::string ID, GL_Ac, GL_Id, CC_id, PRJ_id, Trans_Type, Doc_No, Org_Doc_Type, Org_Doc_No, Doc_Date, Curr_ID;
  std::string Doc_Type;
  Decimal Debit, Credit, Curr_Debit, Curr_Credit;
  long double Curr_Rate = 0;
  std::string ADescr, LDescr;
};

// Merging modes: lines with a debit, lines with a credit, every line.
enum class T_JVR_Merge { debit = 1, credit = 2, both = 3 };

class TC_GL_JVR : public TVoucher_Class {
 public:
  const char* Class_Name() const override { return "TC_GL_JVR"; }
  T_Definition_Source Stored_Definition() const override;
  const O_Class_Handlers& Handlers() const override;

  // The voucher for the owner module M_ID: serial module "GL", the analysis
  // columns added to the two lines tables when the session is outside a
  // transaction (schema statements commit on MariaDB; inside one they must
  // exist already, `Add_JVR_Analysis_Columns`), `save_direct` "0".
  int Create(const std::string& M_ID, std::string& error) override;
  using TVoucher_Class::Create;

  // "1" binds header and lines to the preview tables and sets JVR_SOURCE to
  // the program's instance id; anything else binds the ledger's tables.
  T_Logic Preview() const { return F_Preview; }
  void SetPreview(T_Logic value);

  // ---- Lines
  O_Abs_Detail_Class& Lines() const;
  // Appends a line filled from the record; its index (from 0).
  int Add_Trans_Line(const T_GL_JVR_Detail& JV_Detail);
  // Appends a line kept as the field list its save writes (the lines
  // table's saved columns, filled as `Add_Trans_Line` fills a row) instead
  // of a row of cells: what a voucher of thousands of lines (a posting) is
  // built with. The save runs the same rules and checks on these lines and
  // writes them after the header, many to a statement, in the save's
  // frame; once saved they leave the object, a failed save keeps them as
  // they were. Where that cannot be done (rows of cells already, a column
  // whose dictionary keeps dictionary transactions, a row handler, merging,
  // analysis values) the kept lines become rows of cells first. Its index
  // (from 0).
  int Add_Trans_Record(const T_GL_JVR_Detail& JV_Detail);
  // Lines kept as field lists, not yet saved.
  int Kept_Lines_Count() const { return static_cast<int>(f_records.size()); }
  // The first live line other than Current_Row_No with these four texts;
  // -1 when none.
  int Get_Data_Row_No(int Current_Row_No, const std::string& Gl_Ac, const std::string& Id, const std::string& CC,
                      const std::string& Prj) const;
  // Each analysis value of the fields ("DA_" + id, else the dictionary's
  // own field name) into that column of line Row_No.
  void Add_Dict_Distr_Flds(const O_Flds& Flds, int Row_No);
  // The income-analysis rule, then every line merged from the last to the
  // first in the mode, then the lines cleaned (currency rate from the
  // amounts, lines whose debit equals their credit removed). 0, or the
  // status of the accounts' read or kErr_Invalid_Data.
  int OPTIMIZE() { return Optimize_Mode(T_JVR_Merge::both); }
  int OPTIMIZE_debit() { return Optimize_Mode(T_JVR_Merge::debit); }
  int OPTIMIZE_credit() { return Optimize_Mode(T_JVR_Merge::credit); }
  int Optimize_Mode(T_JVR_Merge mode);
  // Merges the one line (mode both) into the first earlier line of its key;
  // no analysis rule, no cleaning. 0 or kErr_Invalid_Data.
  int Optimize_Line(int Line_No);

  // ---- Balance (see the header comment)
  // Rounds DEBIT and CREDIT to the GL decimals, then lets the first line
  // take a difference of at most 0.02. 0 or kErr_Invalid_Data.
  int Adjust_Curr_Diff();
  // `Adjust_Curr_Diff`, then "1" when the debits equal the credits.
  T_Logic JV_Is_Balanced();
  // The sums of DEBIT and CREDIT over the live lines. 0 or
  // kErr_Invalid_Data.
  int Line_Totals(Decimal& debit, Decimal& credit) const;
  // PERIOD := the GL period of TRANS_DATE, three digits.
  void fill_period();
  // With GL_ANALYSIS_FOR_INCOME not "0": AC_GRP of every line from the
  // accounts table (accounts of group 2 or 3, read with the lines' accounts
  // bound, none read for a voucher without lines), and the cost centre and
  // project cleared on every line outside those groups. 0 or the read's
  // status.
  int Apply_Income_Analysis();
  // The type's cost centre and project on every line and its currency
  // rule (see the header comment). 0, or kErr_Rollback for a currency line
  // on a type that refuses it outside a preview.
  int Apply_Type_Rules();
  // Every credit line after the debit lines: at each position holding a
  // credit, the first later debit line comes in its place (the lines move
  // whole, their stored keys with them).
  void Order_Debit_First();

  // ---- Handler bound in the definition
  void JVR_VoucherBefore_Save(T_Logic& OK);
  // The master's save; after a success the rows it deleted leave the
  // object.
  int Save2Disk() override;

  // ---- Posting
  int Post() override;
  void UnPost() override;
  // `OPTIMIZE`, the full save, `Post`; a failure stops them and is kept in
  // `Last_Error`.
  void Consalidate() override;
  void UnConsalidate() override {}
  // `UnPost`'s status: 0, or the first failing write's.
  int UnPost_Status();

  T_Logic Is_Posted_before() const;
  T_Logic Is_Void() const;
  T_Logic IS_CONSALIDATED_BEFORE() const;
  void SetIS_CONSALIDATED_BEFORE(T_Logic value);
  O_Abs_Property* Type_Prop() const { return Get_Prop("JVR_TYPE"); }
  O_Abs_Property* No_Prop() const { return Get_Prop("TRANS_NO"); }

  // "1" skips the voucher-type rules at save.
  T_Logic save_direct = kLogicFalse;
  // The reason of the last refused save or failed operation; 0 before.
  int Last_Error = 0;

 protected:
  void After_Create_Class() override;

 private:
  struct Line_Cols {
    O_Detail_Property *ac = nullptr, *id = nullptr, *cc = nullptr, *prj = nullptr, *curr = nullptr;
    O_Detail_Property *debit = nullptr, *credit = nullptr, *cur_debit = nullptr, *cur_credit = nullptr;
    O_Detail_Property *rate = nullptr, *grp = nullptr;
    O_Detail_Property *doc_no = nullptr, *doc_date = nullptr, *org_type = nullptr, *org_no = nullptr;
    O_Detail_Property* doc_type = nullptr;
    O_Detail_Property *adescr = nullptr, *ldescr = nullptr;
    std::vector<O_Detail_Property*> analysis;  // the "DA_" columns
  };
  bool live(int row) const;
  // The lines: the kept field lists while there are any, else the rows.
  int line_count() const;
  // The value of the column at the line: the kept line's field or the
  // row's cell.
  O_Value& line_value(const O_Detail_Property* col, int line) const;
  // The column has a value at every line (a kept line holds saved columns
  // only).
  bool has_line_value(const O_Detail_Property* col) const;
  void fill_line(int line, const T_GL_JVR_Detail& JV_Detail);
  // True when lines may be kept as field lists now (see
  // `Add_Trans_Record`); the lines' record shape is made on first use.
  bool records_allowed();
  // The kept lines become rows of cells, in order.
  void records_to_rows();
  // Writes the kept lines under the saved header: counters, the fields
  // every row of the detail gets, ADD_DATE. 0 or the status.
  int write_records();
  // The cell's amount (0 without the column); 0 or kErr_Invalid_Data.
  int Cell_Dec(const O_Detail_Property* col, int row, Decimal& out) const;
  std::string merge_key(int row) const;
  int merge_into(int target, int row);
  int clean_lines();
  // Drops the rows marked in `gone`: rows never written leave the detail,
  // stored rows are kept at the end marked deleted.
  void drop_rows(const std::vector<char>& gone);
  // Takes the marked rows out of the detail, the others keeping their order.
  void remove_rows(const std::vector<char>& gone);
  // Puts row order[i] at position i, for every column and the row states:
  // each line moves whole (current and reference values, row state), by
  // moving its cells, not copying their values.
  void reorder_rows(const std::vector<int>& order);
  // Rounds DEBIT and CREDIT of every live line to the decimals and sums
  // them; the first live line, -1 when none. 0 or kErr_Invalid_Data.
  int round_and_total(int decimals, Decimal& debit, Decimal& credit, int& first);
  // `Adjust_Curr_Diff` giving the sums after it.
  int adjust_and_total(Decimal& debit, Decimal& credit);
  void mark_descriptions(const std::string& arabic_utf8, const std::string& latin);
  int set_posted(T_Logic value);

  T_Logic F_Preview = kLogicFalse;
  Line_Cols f_cols;
  // Lines kept as field lists; the empty line's fields, and each column's
  // field in them; whether lines may be kept (0 not yet known, 1, -1).
  std::vector<std::unique_ptr<O_Flds>> f_records;
  std::unique_ptr<O_Flds> f_record_shape;
  std::unordered_map<const O_Detail_Property*, int> f_record_at;
  int f_record_state = 0;
};

// Adds the analysis columns the two lines tables lack; schema statements,
// so outside any transaction of the session. The first failing status.
int Add_JVR_Analysis_Columns(const std::string& session_id);

// A new voucher of the session for the owner module; null (with the reason)
// when its definition fails.
std::unique_ptr<TC_GL_JVR> Create_GL_JVR(const std::string& session_id, const std::string& module_id,
                                         std::string& error);

// Registers "TC_GL_JVR", "TC_GL_JVR_Type", "TC_GL_Params" and
// "TC_DS_Ship_Params" by name; a second call changes nothing.
void Register_GL_Document_Classes();

}  // namespace vdo

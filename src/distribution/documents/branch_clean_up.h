// Thinning out one service centre's invoice data up to a cut-off date,
// window by window, without a screen.
//
// The run walks the invoices (AR_INV_TBL, any centre) in windows of
// `divided_days` days (counted in the company's calendar) that start at
// the first invoice after the previous window, so date gaps are skipped.
// In each window:
//   1. when asked, the other centres' invoices of the window are deleted
//      (the lines of their live invoices, then every header), in a
//      transaction of their own;
//   2. the clean-up, in a second transaction: the live cash and credit
//      invoices of the centre dated in the window are loaded with their
//      lines; the quantities of their returns ("RC" of "CA", "RD" of "CR",
//      voided returns included) and of their issue vouchers ("SL_IS_SLO_O",
//      not NO_MODIFY) are added to the lines; a line whose
//      (QTY − RET_QTY) − (ST_QTY − RET_ST_QTY) − issued is not above 0 is
//      settled and deleted, an invoice left without lines is deleted, the
//      folded returns are deleted, and every line kept is rewritten with
//      QTY − RET_QTY, ST_QTY − RET_ST_QTY and NET_TOTAL = QTY × NET_VALUE
//      (a line whose three values stay as stored is left untouched).
// A window whose first step fails skips its clean-up; a failed step rolls
// its own transaction back and the run goes on with the next window, so a
// stopped run leaves the earlier windows done.
//
// Only the returns that were folded into this window's originals are
// deleted (by their keys): a return of another centre's original, or of an
// original outside the window, keeps its rows and its quantities.
// Deletes by S_SERIAL go out in statements of at most 500 bound values.
// Quantities and amounts are decimals; every value reaches SQL bound.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/decimal.h"
#include "core/lines.h"

namespace vdo {

// One loaded invoice line with what was returned and issued of it.
struct T_Clean_Up_Line {
  std::string flag_type, doc_id, item_id, gift_type;  // gift_type as a whole number text
  std::string item_serial, inv_serial;                // the line's and the invoice's S_SERIAL
  Decimal qty, st_qty, net_value, net_total;
  Decimal ret_qty, ret_st_qty, stock_qty;
};

// The new values of a line that stays.
struct T_Kept_Line {
  std::string serial;
  Decimal st_qty, qty, item_price;
  bool changed = true;  // whether QTY, ST_QTY or NET_TOTAL differ from the stored line
};

// Whether the line is settled (a − b − s ≤ 0, see the header comment);
// when it is not, `kept` (if given) receives its new values.
bool Classify_Item_Line(const T_Clean_Up_Line& line, T_Kept_Line* kept);

// The default cut-off: the last day of the month three months before
// `today` ("YYYY-MM-DD", in the company's calendar, as the windows'
// dates): 2026-12-15 gives 2026-09-30.
std::string Default_To_Date(const std::string& today);

// The gift mark as one text whatever its stored form ("", "0", "7.0" ...).
std::string Clean_Up_Gift_Key(const std::string& text);

// How the run ended: whether it ran at all (no invoice after the start ends
// it without a message), how many windows it went through, and the first
// window whose other-centre delete or clean-up failed.
struct T_Clean_Up_Result {
  bool ran = false;
  int windows = 0;
  int first_failure = 0;  // the failing status, 0 when every window went through
  std::string failed_from, failed_to;
};

class T_DS_Branch_Clean_Up {
 public:
  struct Options {
    std::string loc_id;   // the service centre kept
    std::string to_date;  // cut-off, "YYYY-MM-DD"
    int divided_days = 60;
    bool remove_other_branches = true;
  };
  // Texts for the person watching (cp1256, first and second language).
  using Text_Event = std::function<void(const std::string& first, const std::string& second)>;
  using Window_Event = std::function<void(int count, const std::string& from, const std::string& to)>;

  T_DS_Branch_Clean_Up(std::string session_id, Options options);

  Text_Event On_Process_Text;  // the current step (PROCESS_TEXT)
  Text_Event On_Caption;       // the progress caption
  Window_Event On_Window;      // a window starts: its number and dates

  // Ends whatever transaction the session holds, then every window in turn.
  T_Clean_Up_Result Run();

  // The window after `after`: -1 when `after` reaches the cut-off date,
  // kErr_No_Data when no invoice is dated after it; 0 with From() / To() set.
  int Next_Run_Window(const std::string& after);
  const std::string& From() const { return f_from_date; }
  const std::string& To() const { return f_to_date; }

  // The window's steps, each 0 or the first failing status. The two with
  // transactions start and end their own.
  int Remove_Other_Branches_Inv();
  int Clean_Up_Window();
  int Load_Invoice_Items();
  int Fill_Ret_Qty();
  int Fill_Stock_Qty();
  void Classify_Lines();
  int Apply_Clean_Up();
  void Prune_Removed_Docs();
  int Remove_Ret_Invoices();
  int Delete_By_Serials(const std::string& table, const TStringList& serials);
  int Delete_By_Conditions(const std::string& table, const TStringList& batch);
  int Update_Kept_Lines();

  const std::vector<T_Clean_Up_Line>& Items() const { return f_items_data_table; }
  const TStringList& Removed_Items() const { return f_removed_items_list; }
  const TStringList& Removed_Docs() const { return f_removed_doc_list; }
  const TStringList& Non_Removed_Items() const { return f_non_removed_items_list; }
  const TStringList& Non_Removed_Docs() const { return f_non_removed_doc_list; }
  const std::vector<T_Kept_Line>& Non_Removed_Items_Data() const { return f_non_removed_items_data; }
  // Delete statements sent by `Delete_By_Conditions` since construction.
  int Delete_Statements() const { return f_delete_statements; }

 private:
  void text(const char* first_utf8, const char* second);
  void caption(const char* first_utf8, const char* second);
  int in_transaction(const std::function<int()>& work);

  std::string f_session_id;
  Options f_options;
  std::string f_from_date, f_to_date;
  std::vector<T_Clean_Up_Line> f_items_data_table;
  TStringList f_removed_items_list, f_removed_doc_list;
  TStringList f_non_removed_items_list, f_non_removed_doc_list;
  std::vector<T_Kept_Line> f_non_removed_items_data;
  TStringList f_folded_ret_lines, f_folded_ret_docs;  // S_SERIAL of the returns folded in
  int f_delete_statements = 0;
};

}  // namespace vdo

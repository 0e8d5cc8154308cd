// The invoice save road outside the screen, for the save benchmark and its
// correctness test: a company with a few months of history written by a
// seeded generator, invoices of many lines saved as the invoice screen's
// save does (the voucher with its numbering, checks and tax rows, its
// stock voucher, the store balance checked again, the delivered quantities)
// in one session transaction, the offers run's decisions over their lines,
// and the rows one invoice writes computed apart, for the baseline's bare
// inserts and for checking that the save wrote exactly those.
//
// Everything is named by the session's physical tables, so the test's
// company and the benchmark's session both serve.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/decimal.h"
#include "data/db/connection.h"
#include "data/db/result.h"

namespace vdo {

class TC_SA_Params;
class C_DS_Offer_BP_List;
class C_DS_Offer_for_item_List;
class C_DS_Offer_Slice_List;
class C_DS_Program_Offer_List;

namespace save_road {

// The day the measured invoices are entered on; the history covers the
// three months before it and the month itself.
inline constexpr const char* kRoad_Date = "2024-03-20";
inline constexpr const char* kRoad_Store = "S1";
inline constexpr const char* kRoad_Loc = "L1";

struct Road_Size {
  std::uint64_t seed = 1;
  int distributors = 5000;
  int items = 500;
  long history = 50000;   // invoices of history
  int history_lines = 10;  // lines of each
};

// The tables the road reads and writes (catalogue names).
const std::vector<std::string>& Road_Tables();
// The tables one saved invoice writes rows into.
const std::vector<std::string>& Road_Written_Tables();

// The items with their stock, the distributors, the history and the
// offers, in one transaction of multi-row inserts through `db`. 0, or 1
// with the engine's message in `error`.
int Seed_Road(Db_Connection& db, const std::string& session, const Road_Size& size, std::string& error);

struct Road_Line {
  std::string item;
  int kind = 0;     // GIFT_TYPE
  std::string tag;  // DS_PRIZE_ROW_ID
  Decimal qty, price, bp, bv;
  // From the item master, as the screen's grid carries them.
  Decimal cost, weight;
};

struct Road_Invoice {
  std::string type = "CA";
  std::string distr;
  std::vector<Road_Line> lines;
};

// `count` invoices of `lines` sold lines, all issued at the counter, the
// k-th for a distributor of its own (`first` the first distributor's
// number); the k-th invoice's lines are the same whatever `first` is.
std::vector<Road_Invoice> Road_Invoices(const Road_Size& size, int first, int count, int lines);

// The offers valid on the road's date, loaded once as the invoice screen
// loads them for a day.
struct Road_Offers {
  Road_Offers();
  ~Road_Offers();
  std::unique_ptr<C_DS_Offer_BP_List> bp;
  std::unique_ptr<C_DS_Offer_for_item_List> for_item;
  std::unique_ptr<C_DS_Offer_Slice_List> slices;
  std::unique_ptr<C_DS_Offer_BP_List> program_offers;
  std::unique_ptr<C_DS_Program_Offer_List> programs;
};
int Load_Road_Offers(const std::string& session, const TC_SA_Params& params, Road_Offers& offers);

// The offers run's decisions over the invoice's sold lines: the month's BP,
// the BP offers' month history, the slice history, the item-combination
// offers and the distributor's programs; the gift lines it grants are
// appended (at price 0).
int Run_Road_Offers(const std::string& session, const TC_SA_Params& params, Road_Offers& offers,
                    Road_Invoice& invoice);

struct Road_Saved {
  std::string doc_id;
  std::string voucher_id;
};

// The invoice saved with its stock voucher and tax rows in one session
// transaction; 0 or the first failing status (then nothing stays).
int Save_Road_Invoice(const std::string& session, const TC_SA_Params& params, const Road_Invoice& invoice,
                      Road_Saved& saved);

// Rows of one table: columns and values as texts (null kept).
struct Road_Rows {
  std::string table;  // catalogue name
  std::vector<std::string> columns;
  std::vector<std::vector<Column_Value>> rows;
};

// The rows the saved invoice must have written, computed from its
// contents and the numbers the save gave it (its number, its stock
// voucher's) and the invoice tax percent: the baseline's rows.
std::vector<Road_Rows> Expected_Rows(const Road_Invoice& invoice, const Road_Saved& saved, Decimal tax_percent);

// The rows of the invoice in the written tables, read back.
std::vector<Road_Rows> Saved_Rows(Db_Connection& db, const std::string& session, const Road_Invoice& invoice,
                                  const Road_Saved& saved);
// The same rows deleted.
bool Delete_Saved_Rows(Db_Connection& db, const std::string& session, const Road_Invoice& invoice,
                       const Road_Saved& saved);

// The differences of the saved rows from the expected ones, every column
// but the audit columns and the serials, numbers compared as numbers; an
// empty list when they agree.
std::vector<std::string> Compare_Rows(const std::vector<Road_Rows>& expected, const std::vector<Road_Rows>& saved);

// Rows written.
long Row_Count(const std::vector<Road_Rows>& tables);

}  // namespace save_road
}  // namespace vdo

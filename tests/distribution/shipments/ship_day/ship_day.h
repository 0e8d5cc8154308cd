// A large branch's day of shipments, for the shipment moves benchmark and
// its correctness test: a seeded generator that writes the day's shipments
// (status "2" with packages, places and zones spread, each with two or three
// credit invoices, some returns, deductions on a tenth) for a number of
// receivers; the day run as the screens save it (one delivery document per
// receiver through `write_shipment_step`, then one collection receipt per
// receiver with its cash count, each in one session transaction); the same
// day by the obvious per-row SQL; and the day's outcome read back by plain
// SQL, so two runs can be compared.
//
// Everything is named by the session's physical tables, so the test's
// company and the benchmark's session both serve.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/db/connection.h"

namespace vdo {

struct Ship_Refusal;

namespace ship_day {

// The day the documents are dated.
inline constexpr const char* kDay_Date = "2024-03-20";
inline constexpr const char* kDay_Sales_Man = "SM01";

struct Day_Size {
  std::uint64_t seed = 1;
  long shipments = 2000;
  int receivers = 100;
};

// The shipments of one receiver, in the order the documents list them (by
// place, then number), with the amount each is collected for.
struct Day_Doc {
  std::string receiver;
  std::vector<std::string> shipments;
  std::vector<std::string> amounts;  // SHIPMENT_AMOUNT, "123.45"
};

// The day's documents, one per receiver (a receiver without shipments has
// none); the same for the same size.
std::vector<Day_Doc> Day_Documents(const Day_Size& size);

// The tables the generator fills and the tables the day's documents write
// (catalogue names; the operation log is shared and told apart by user).
const std::vector<std::string>& Day_Seeded_Tables();
const std::vector<std::string>& Day_Written_Tables();

// The day's rows, in one transaction of multi-row inserts through `db`
// (every seeded table emptied first). 0, or 1 with the reason in `error`.
int Seed_Day(Db_Connection& db, const std::string& session, const Day_Size& size, std::string& error);

// Back to the day as seeded: the shipments' written columns as the
// generator left them, the documents, cash counts and the user's log rows
// deleted. 0, or 1 with the reason in `error`.
int Reset_Day(Db_Connection& db, const std::string& session, std::string& error);

// Seconds each half of a run took.
struct Day_Times {
  double deliver = 0, collect = 0;
};

// The day as the screens save it: each receiver's delivery document, then
// each receiver's collection receipt (its document with the balance and
// amount per shipment, and its cash count row), one session transaction
// per document. 0, or the first failing document's status (its refusal in
// `refused`), the documents before it written.
int Run_Day(const std::string& session, const std::vector<Day_Doc>& docs, Day_Times& times,
            Ship_Refusal* refused = nullptr);

// The same day by the obvious SQL on `db`: per document one transaction,
// its header, then per shipment its status read, its row updated (the
// update's rows checked) and its detail row inserted; the collection also
// its cash count; each document its log row. Statements prepared once by
// their text. 0, or 1 with the reason in `error` (that document rolled
// back).
int Per_Row_Day(Db_Connection& db, const std::string& session, const std::vector<Day_Doc>& docs, Day_Times& times,
                std::string& error);

// What the day left, one line per row, sorted: every shipment (status,
// paid amount, receiver, delivery date), every document header by type and
// receiver (date, sales man), every detail row by its document's type and
// receiver (counter, shipment, balance, amount) and every cash count by
// receiver; numbers as numbers, dates as "YYYY-MM-DD". Document numbers,
// row ids and audit columns are left out: two runs agree when these do.
// Empty with the reason in `error` when a read fails.
std::vector<std::string> Day_Outcome(Db_Connection& db, const std::string& session, std::string& error);

}  // namespace ship_day
}  // namespace vdo

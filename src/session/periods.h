// Fiscal periods: per module and company, a numbered sequence of periods
// counted from a year-start date, and a window of open periods inside which
// documents may be dated.
//
// `o_periods_basic` holds the state and does the arithmetic; `TO_Periods`
// loads the state from the company tables and saves it after every move of
// the window. The routines at the end give every screen the periods of a
// module and company, the period number of a date and the open-date check.
//
// Dates are texts "YYYY-MM-DD" in the periods' calendar (Hijri or
// Gregorian); the calendar rules are those of the core's `O_Date`.
//
// The open window [First_Open, Last_Open] moves only by four operations:
//   Open_period              no guard                  Last_Open + 1
//   Open_Prev_period         Start_Open < First_Open   First_Open - 1
//   Cancel_Last_Open_Period  First_Open < Last_Open    Last_Open - 1
//   Close_period             First_Open < Last_Open    First_Open + 1
// A move whose guard fails changes nothing: the last open period cannot be
// closed and the window never falls below Start_Open.
//
// Stored form: YEAR_START (date), START_OPEN, FIRST_OPEN, LAST_OPEN, PER_LEN,
// SHIFTS and DATE_TYPE (numbers; DATE_TYPE non-zero is Gregorian), in the
// company's row of S_MASTER_COMP_TBL (key COMP_ID) and in the module's row of
// S_MODULE_COMP_TBL (key MODULE_ID, COMP_ID); the module row overrides.
//
// Everything runs on the user-interface thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/date.h"
#include "core/enums.h"
#include "core/field_list.h"
#include "core/status.h"
#include "core/types.h"

namespace vdo {

class o_periods_basic {
 public:
  // Module, company and calendar set; the year start empty, every number 0,
  // no session.
  o_periods_basic(const std::string& Module, const std::string& Company_Id, T_Date_Type DType);
  o_periods_basic(const o_periods_basic&) = delete;
  o_periods_basic& operator=(const o_periods_basic&) = delete;
  virtual ~o_periods_basic() = default;

  // ---- Owner
  const std::string& Comp_Id() const { return F_Comp_Id; }
  void SetComp_Id(const std::string& v) { F_Comp_Id = v; }
  const std::string& Module_Id() const { return F_Module_Id; }
  void SetModule_Id(const std::string& v) { F_Module_Id = v; }
  const std::string& session_id() const { return f_session_id; }
  void Setsession_id(const std::string& v) { f_session_id = v; }

  // ---- State
  // "1" when the year start is a date (not empty, not "0000-00-00") and
  // Start_Open, First_Open and Last_Open are all non-zero.
  T_Logic Initialized() const;
  // The first day of period 1; "0000-00-00" when none.
  const std::string& Year_Start() const { return f_YEAR_START; }
  // A blank text is stored as "0000-00-00".
  void SetYear_Start(const std::string& v);
  // The lowest period that may ever be reopened.
  int Start_Open() const { return f_START_OPEN; }
  void SetStart_Open(int v) { f_START_OPEN = v; }
  virtual int First_Open() const { return f_FIRST_OPEN; }
  virtual void SetFirst_Open(int v) { f_FIRST_OPEN = v; }
  virtual int Last_Open() const { return f_LAST_OPEN; }
  virtual void SetLast_Open(int v) { f_LAST_OPEN = v; }
  // Stored and copied with the rest; no period rule reads it.
  int Shifts() const { return f_SHIFTS; }
  void SetShifts(int v) { f_SHIFTS = v; }
  // PER_LEN: 12 when 0 is stored; writing 0 stores 12.
  int Periods_per_Year() const { return f_PERIODS_PER_YEAR == 0 ? 12 : f_PERIODS_PER_YEAR; }
  void SetPeriods_per_Year(int v) { f_PERIODS_PER_YEAR = v == 0 ? 12 : v; }
  // Periods_per_Year / 12, whole part (0 below 12 periods a year).
  int Periods_per_Month() const { return Periods_per_Year() / 12; }
  T_Date_Type Date_Type() const { return F_Date_type; }
  void SetDate_Type(T_Date_Type v) { F_Date_type = v; }

  // ---- Field lists
  // Adds YEAR_START (a date field), START_OPEN, FIRST_OPEN, LAST_OPEN,
  // PER_LEN (Periods_per_Year) and SHIFTS; a field the list has keeps its
  // value.
  void Copy_class2Flds(O_Flds& Rec_Flds) const;
  // Takes YEAR_START, START_OPEN, FIRST_OPEN, LAST_OPEN and SHIFTS (a missing
  // field reads as empty or 0); PER_LEN and DATE_TYPE only when the list has
  // them (DATE_TYPE non-zero is GREGORIAN).
  void Copy_Flds2Class(const O_Flds& Rec_Flds);
  // Copies every field, owner and session included.
  void assign_from(const o_periods_basic& p);

  // ---- Periods and dates
  // The period number of a date: 0 for a date (as text) before the year
  // start; else, with the years Y, months M and days D from the year start
  // to the date in the periods' calendar (`O_Date::Subtract`),
  // Periods_per_Year * Y + Periods_per_Month * M, plus 1 when D is 0, else
  // plus the whole part of min(D, 30) / 30 * Periods_per_Month rounded up.
  virtual int Period_Num(const std::string& Date) const;
  // New date objects: the first day of the period (the year start moved by
  // (period div Periods_per_Month) - 1 months), and its last day (the year
  // start moved by (period div Periods_per_Month) months, less one day when
  // its day of month is not below the year start's). "div" gives 0 when
  // either side is 0 or less. Periods move by whole months only.
  virtual std::unique_ptr<O_Date> Period_Start_Date(int period) const;
  virtual std::unique_ptr<O_Date> Period_End_Date(int period) const;
  // The same as texts.
  virtual std::string Start_Date_Of_Period(int period) const;
  virtual std::string End_Date_Of_Period(int period) const;
  // "1" when the date (as text) lies from the first day of First_Open to the
  // last day of Last_Open, both included; also when First_Open equals
  // Start_Open and the date is the day before that first day.
  virtual T_Logic Is_Period_Opened(const std::string& date) const;

  // ---- Moving the open window (see the header comment); each returns 0.
  virtual int Open_period();
  virtual int Open_Prev_period();
  virtual int Cancel_Last_Open_Period();
  virtual int Close_period();

  // ---- Years and quarters
  // The year (from 1) of the date's period; 0 when its period number is 0.
  int Year_Order(const std::string& Date) const;
  // Year_Order left-padded with "0" to two characters.
  std::string Year_Order_AsText(const std::string& Date) const;
  // (order - 1) * Periods_per_Year + 1; 0 for an order of 0 or less.
  int Year_Order_Start_Period(int order) const;
  // The start period + month - 1; the start period itself when it is 0.
  int Year_Order_Month_Period_No(int order, int Month_Num) const;
  // The start period + 3 * quarter - 3 / + 3 * quarter - 1; 0 for an order
  // of 0 or less or a quarter outside 1 to 4.
  int Year_Order_Quarter_Start_Period(int order, int Quarter_Num) const;
  int Year_Order_Quarter_End_Period(int order, int Quarter_Num) const;
  // "1" when the first days of both periods have the same Year_Order.
  T_Logic Periods_At_Same_Year(int P1, int P2) const;
  // With Y the Year_Order of the period's first day: Y * Periods_per_Year -
  // Periods_per_Year + 1, and Y * Periods_per_Year.
  int First_Period_Of_The_Year(int Period) const;
  int Last_Period_Of_The_Year(int Period) const;
  // Period - First_Period_Of_The_Year + 1.
  int Period_Order_in_Year(int Period) const;
  // The running quarter counting 12 periods a year: 0 for a period of 0 or
  // less, else (period - 1) div 3 + 1 (13 gives 5).
  static int Get_Quarter(int Period);
  // The first day of period 3q - 2 / the last day of period 3q.
  std::string Quarter_Start_Date(int Quarter_No) const;
  std::string Quarter_End_Date(int Quarter_No) const;

 private:
  // The year start in an O_Date of the periods' calendar.
  O_Date year_start_date() const;

  std::string f_YEAR_START = "0000-00-00";
  int f_START_OPEN = 0;
  int f_FIRST_OPEN = 0;
  int f_LAST_OPEN = 0;
  int f_SHIFTS = 0;
  int f_PERIODS_PER_YEAR = 0;
  T_Date_Type F_Date_type;
  std::string F_Comp_Id;
  std::string F_Module_Id;
  std::string f_session_id;
};

// Periods kept in the company tables.
class TO_Periods : public o_periods_basic {
 public:
  using o_periods_basic::o_periods_basic;

  // The base move, then `Save`. When the save fails the window is put back
  // as it was and the save's status returned; else 0. The save runs
  // whether or not the guard let the window move.
  int Open_period() override;
  int Open_Prev_period() override;
  int Cancel_Last_Open_Period() override;
  int Close_period() override;

  // The company's row of S_MASTER_COMP_TBL, then the module's row of
  // S_MODULE_COMP_TBL (the last in LAST_OPEN order when several match),
  // each through `Copy_Flds2Class` when found: the module's values override
  // the company's. A missing table or row leaves the values as they were.
  // Module and company are bound values. 0.
  int Load();
  // Updates the module's row of S_MODULE_COMP_TBL (key MODULE_ID, COMP_ID)
  // with `Copy_class2Flds` and DATE_TYPE, inserting the row when missing;
  // the save's status. 0 when the table is missing.
  int Save();

 private:
  // Runs the base move, then saves (see the moves above).
  int saved_move(const std::function<int()>& move);
};

// ---- Periods of a session
//
// Each session keeps the periods objects it asked for, at most one per
// module and company, until `Free_Session_Periods`. An empty company id
// means the session's company.

// The session's periods of the module and company, or null when it has none
// yet.
TO_Periods* Find_Periods(const std::string& session_id, const std::string& module_id,
                         const std::string& comp_id);
// `Find_Periods`; when null, a new `TO_Periods` (GREGORIAN until its rows say
// otherwise) of the session, loaded, kept by the session. Never null.
TO_Periods* Get_Periods(const std::string& session_id, const std::string& module_id,
                        const std::string& comp_id);
// `Get_Periods` for the session's company.
TO_Periods* Get_Session_Periods(const std::string& session_id, const std::string& module_id);
// `Period_Num` of the date in `Get_Periods`.
int Get_Period_No(const std::string& session_id, const std::string& module_id, const std::string& comp_id,
                  const std::string& date);
// kErr_Date_Out_Of_Periods when the session's periods of the module do not
// hold the date open; else 0.
int Check_Period_Open(const std::string& session_id, const std::string& module_id, const std::string& date);
// What the session records answer to the dictionary layer: the Year_Order /
// the period number of the date in `Get_Periods`.
int Get_Periods_Year_Order(const std::string& session_id, const std::string& module_id,
                           const std::string& comp_id, const std::string& date);
int Get_Periods_Period_Num(const std::string& session_id, const std::string& module_id,
                           const std::string& comp_id, const std::string& date);
// Frees the periods objects of the session (it ends); pointers to them are
// no longer valid.
void Free_Session_Periods(const std::string& session_id);

// Declares the period columns of S_MASTER_COMP_TBL and S_MODULE_COMP_TBL in
// the schema registry, adding them to a declaration already registered.
// Start-up calls it before the schema is made.
void Register_Periods_Schema();

}  // namespace vdo

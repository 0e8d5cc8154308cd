// What the database tests of the program offers share: the offer session of
// offer_db_fixture.h, programs written straight into the program tables
// (three months from January 2024 unless told otherwise), gift lines tagged
// as the invoice screen tags them, and the results of the engine written
// as short texts ("C1333:300x1" is a choice of BP 300, once).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data_table.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/session_info.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/statements.h"
#include "distribution/invoices/offer_db_fixture.h"
#include "distribution/invoices/program_offer.h"
#include "distribution/invoices/program_offer_list.h"

namespace vdo::testing_invoices {

// A program's header; the months are those of `year_month` ("2024-01")
// and the two after it.
struct Program_Def {
  std::string code = "0001";
  std::string kind = "C1";
  std::string m1 = "100", m2 = "100", program_bp = "300", max_times = "0";
  std::string held = "0";  // "" for a null HELD
  std::string new_from, new_to;
  std::string year_month = "2024-01";
};

// One gift line of an earlier invoice: its date, the item choice it was
// given under, the item and the quantity; a return ("RC") counts against.
struct Gift {
  std::string date, item_choice, item, qty;
  std::string type = "CA";
};

class Program_Db_Test : public Offer_Db_Test {
 protected:
  void SetUp() override {
    Offer_Db_Test::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    known_dicts(kSession, Get_Session_Comp_Id(kSession));
  }

  // The dictionaries the program's properties name, known to the company.
  void known_dicts(const std::string& session, const std::string& comp) {
    for (const char* id : {"DS_PROGRAM_OFFER", "ST_ITEM", "ST_QTY"}) {
      auto dict = std::make_shared<O_Dict>();
      dict->SetId(id);
      dict->session_id = session;
      dict->Comp_Id = comp;
      dict->Module_Id = "SA";
      Add_Comp_Dict(session, comp, dict);
    }
  }

  // The first day of the month `months` after year_month, and its last.
  static std::string month_first(const std::string& year_month, int months) {
    int y = std::stoi(year_month.substr(0, 4));
    int m = std::stoi(year_month.substr(5, 2)) + months;
    while (m > 12) {
      m -= 12;
      ++y;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-01", y, m);
    return text;
  }
  static std::string month_last(const std::string& year_month, int months) {
    const std::string first = month_first(year_month, months);
    const int y = std::stoi(first.substr(0, 4));
    const int m = std::stoi(first.substr(5, 2));
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return first.substr(0, 8) + std::to_string(m == 2 && leap ? 29 : days[m - 1]);
  }

  void program(const Program_Def& p, const std::string& session = kSession) {
    O_Flds rec;
    rec.Add_Text_Fld("DS_PROGRAM_OFFER", p.code);
    rec.Add_Text_Fld("ANAME", "a-" + p.code);
    rec.Add_Text_Fld("LNAME", "l-" + p.code);
    if (!p.held.empty()) rec.Add_Text_Fld("HELD", p.held);
    rec.Add_Text_Fld("PROGRAM_KIND", p.kind);
    rec.Add_Date_Fld("PROGRAM_FROM_DATE", month_first(p.year_month, 0));
    rec.Add_Date_Fld("PROGRAM_TO_DATE", month_last(p.year_month, 2));
    rec.Add_Num_Fld("NO_OF_MONTHS", 3);
    const char* months[] = {"C1_MONTH1", "C1_MONTH2", "PROGRAM_MONTH"};
    for (int m = 0; m < 3; ++m) {
      const std::string name = months[m];
      rec.Add_Date_Fld(name, month_first(p.year_month, m));
      rec.Add_Date_Fld(name + "_FROM_DATE", month_first(p.year_month, m));
      rec.Add_Date_Fld(name + "_TO_DATE", month_last(p.year_month, m));
    }
    rec.Add_Num_Fld("C1_MONTH1_BP", Text2Num(p.m1));
    rec.Add_Num_Fld("C1_MONTH2_BP", Text2Num(p.m2));
    if (!p.program_bp.empty()) rec.Add_Num_Fld("PROGRAM_BP", Text2Num(p.program_bp));
    if (!p.new_from.empty()) rec.Add_Date_Fld("NEW_DISTR_FROM_DATE", p.new_from);
    if (!p.new_to.empty()) rec.Add_Date_Fld("NEW_DISTR_TO_DATE", p.new_to);
    rec.Add_Num_Fld("MONTH3_MAX_TIMES", Text2Num(p.max_times));
    ASSERT_EQ(Insert_Table_Rec(session, "SA", "DS_PROGRAM_OFFER_TBL", rec), 0) << p.code;
  }

  // A gift item row of the program under PROGRAM_CHOICE choice ("C11",
  // "C12", "C13"); item_bp "" leaves PROGRAM_ITEM_BP null.
  void program_item(const std::string& code, const std::string& choice, const std::string& counter,
                    const std::string& item, const std::string& qty, const std::string& item_bp = "",
                    const std::string& session = kSession) {
    O_Flds rec;
    rec.Add_Text_Fld("DS_PROGRAM_OFFER", code);
    rec.Add_Text_Fld("PROGRAM_CHOICE", choice);
    rec.Add_Text_Fld("COUNTER", counter);
    rec.Add_Text_Fld("ITEM_ID", item);
    rec.Add_Num_Fld("QTY", Text2Num(qty));
    if (!item_bp.empty()) rec.Add_Num_Fld("PROGRAM_ITEM_BP", Text2Num(item_bp));
    ASSERT_EQ(Insert_Table_Rec(session, "SA", "DS_PROGRAM_OFFER_ITEM_TBL", rec), 0) << code;
  }

  // A gift invoice of its own (no BP) per gift, tagged with the program.
  void gifts(const std::string& distr, const std::string& code, const std::vector<Gift>& list) {
    for (const Gift& g : list) {
      const std::string id = "G" + std::to_string(++gift_invoices_);
      inv(g.type, id, distr, g.date, "0");
      inv_line(g.type, id, g.item, g.qty, "8", code + "-" + g.item_choice);
    }
  }

  // A sales invoice of the BP on the date.
  void sale(const std::string& distr, const std::string& date, const std::string& bp) {
    inv("CA", "S" + std::to_string(++gift_invoices_), distr, date, bp);
  }

  std::unique_ptr<TC_DS_PROGRAM_OFFER> load_program(const std::string& code, const std::string& session = kSession) {
    std::string error;
    std::unique_ptr<TC_DS_PROGRAM_OFFER> made = Create_DS_PROGRAM_OFFER(session, error);
    EXPECT_NE(made, nullptr) << error;
    if (!made) return nullptr;
    made->set_prop_astext("DS_PROGRAM_OFFER", code);
    EXPECT_EQ(made->Disk2Class_By_Key(), kLogicTrue) << code;
    return made;
  }

  // Rows of a choice or candidate table as "CHOICE:BPxTIMES" joined by " ";
  // `choice_column` names the code's column.
  static std::string choices(const O_Data_Table& table, const char* choice_column = "CHOICE") {
    std::string out;
    for (int row = 0; row < table.Rows_Count(); ++row) {
      if (!out.empty()) out += " ";
      out += table.Get_Cell_AsText(choice_column, row) + ":" + Num2Text(table.Get_Cell_AsNum("BP", row)) + "x" +
             std::to_string(table.Get_Cell_AsInt("TIMES", row));
    }
    return out;
  }

  // Gift rows as "CHOICE:ITEM_CHOICE:ITEMxTIMES" joined by " ".
  static std::string gift_rows(const O_Data_Table& table) {
    std::string out;
    for (int row = 0; row < table.Rows_Count(); ++row) {
      if (!out.empty()) out += " ";
      out += table.Get_Cell_AsText("CHOICE", row) + ":" + table.Get_Cell_AsText("ITEM_CHOICE", row) + ":" +
             table.Get_Cell_AsText("ITEM_ID", row) + "x" + std::to_string(table.Get_Cell_AsInt("TIMES", row));
    }
    return out;
  }

  int gift_invoices_ = 0;
};

}  // namespace vdo::testing_invoices

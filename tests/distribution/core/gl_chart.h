// A small chart of accounts with analytical numbers, for the account tests
// of the core and of the screens:
//   1     Assets            summary
//   11    Current Assets    summary (sons 1101 and 1102)
//   1101  Cash              detailed, result type 1, group 1
//   1102  Banks             detailed, result type 2, group 1
//   2101  Customers         detailed, linked to analytical numbers (W1, W2),
//                           cost centre C1, currency EGP, with a budget,
//                           result type 1, group 2
//   2102  Vendors           detailed, not linked, HAS_SUB "1", project P1,
//                           result type 2, group 3
//   2103  Held Account      detailed, held
//   2104  Staff             detailed, not linked, no sub-numbers
// Analytical numbers: W1 and W2 of 2101, W3 of 2102, W9 of no account.
// Also: the general-ledger, receivables and payables definitions made and
// registered as the program makes them, once per test program.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/codec.h"
#include "distribution/core/gl_classes.h"
#include "distribution/core/suite_module_defs.h"
#include "modules/dll_module.h"

namespace vdo::testing_distr {

inline void Register_Ledger_Modules() {
  static const bool done = [] {
    struct Module {
      const char* class_name;
      const char* id;
      const char* messages;
      int offset;
    };
    for (const Module& m : {Module{"TGL_System", "GL", "GL_Messages", 0}, Module{"TAR_SYSTEM", "AR", "AR_Messages", 300},
                            Module{"TAP_System", "AP", "AP_Messages", 500}}) {
      std::string error;
      EXPECT_NE(Create_Suite_Module(m.class_name, m.id, m.messages, m.offset, error), nullptr) << error;
      EXPECT_EQ(Register_Module_By_Id(m.id, false), 0) << m.id;
    }
    Register_GL_Classes();
    return true;
  }();
  (void)done;
}

using Sql_Runner =
    std::function<void(const std::string& sql, const std::vector<std::pair<const char*, std::string>>& texts)>;

inline void Fill_GL_Chart(const Sql_Runner& run, const std::string& accounts, const std::string& numbers) {
  struct Account {
    const char* code;
    const char* aname;  // UTF-8
    const char* lname;
    const char* detailed;
    const char* result;
    const char* group;
    const char* linked;
    const char* has_sub;
    const char* cc;
    const char* prj;
    const char* curr;
    const char* budget;
    const char* held;
  };
  const Account chart[] = {
      {"1", "الأصول", "Assets", "0", "", "0", "0", "0", "", "", "", "0", "0"},
      {"11", "الأصول المتداولة", "Current Assets", "0", "", "0", "0", "0", "", "", "", "0", "0"},
      {"1101", "النقدية", "Cash", "1", "1", "1", "0", "0", "", "", "", "0", "0"},
      {"1102", "البنوك", "Banks", "1", "2", "1", "0", "0", "", "", "", "0", "0"},
      {"2101", "العملاء", "Customers", "1", "1", "2", "1", "0", "C1", "", "EGP", "1", "0"},
      {"2102", "الموردون", "Vendors", "1", "2", "3", "0", "1", "", "P1", "", "0", "0"},
      {"2103", "حساب موقوف", "Held Account", "1", "1", "2", "0", "0", "", "", "", "0", "1"},
      {"2104", "العاملون", "Staff", "1", "1", "2", "0", "0", "", "", "", "0", "0"},
  };
  for (const Account& a : chart)
    run("INSERT INTO " + accounts +
            " (S_SERIAL, GL_AC_ID, ANAME, LNAME, DETAILED, AC_RSLT, AC_GRP, LNK2WHL_NO, HAS_SUB, CC_ID, PRJ_ID,"
            " CURR_ID, HAS_BUDGET, HELD, SECURED, B_S_AC_TYPE)"
            " VALUES (:S, :C, :A, :L, :D, :R, :G, :K, :H, :CC, :P, :CU, :B, :HE, '0', 'B')",
        {{"S", std::string("AC-") + a.code}, {"C", a.code}, {"A", Utf8_To_Cp1256(a.aname)}, {"L", a.lname},
         {"D", a.detailed}, {"R", a.result}, {"G", a.group}, {"K", a.linked}, {"H", a.has_sub}, {"CC", a.cc},
         {"P", a.prj}, {"CU", a.curr}, {"B", a.budget}, {"HE", a.held}});
  struct Number {
    const char* code;
    const char* aname;  // UTF-8
    const char* lname;
    const char* account;
  };
  const Number ids[] = {
      {"W1", "فرع القاهرة", "Cairo Branch", "2101"},
      {"W2", "فرع الإسكندرية", "Alexandria Branch", "2101"},
      {"W3", "مورد الورق", "Paper Supplier", "2102"},
      {"W9", "رقم حر", "Free Number", ""},
  };
  for (const Number& n : ids)
    run("INSERT INTO " + numbers +
            " (S_SERIAL, ID_ID, ASHORT, LSHORT, ANAME, LNAME, DETAILED, GL_AC_ID, HELD)"
            " VALUES (:S, :I, :AS, :LS, :A, :L, '1', :G, '0')",
        {{"S", std::string("ID-") + n.code}, {"I", n.code}, {"AS", Utf8_To_Cp1256(n.aname)}, {"LS", n.lname},
         {"A", Utf8_To_Cp1256(n.aname)}, {"L", n.lname}, {"G", n.account}});
}

}  // namespace vdo::testing_distr

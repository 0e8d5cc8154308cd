// The sales statistics record of one day or one bonus period: what the day
// and period statistics runs compute and the sales summary reports read
// back. Four sales blocks by document type, then six distributor counts.
// Money and points are Decimal; counts are integers.
#pragma once

#include "core/decimal.h"

namespace vdo {

// One document type's sales.
struct T_Day_Sales_Block {
  Decimal Non_Stock_Sales;
  Decimal Total_Sales;
  Decimal Stock_Sales;  // total less non-stock, worked out when a row is read back
  Decimal BP;
  Decimal BV;
  int Inv_Count = 0;
};

struct T_Day_Sales_Rec {
  T_Day_Sales_Block CA;  // cash invoices
  T_Day_Sales_Block RC;  // returns of cash invoices
  T_Day_Sales_Block CR;  // credit invoices
  T_Day_Sales_Block RD;  // returns of credit invoices
  int New_Start_Count = 0;
  int New_Recruit_Count = 0;
  int New_Active_Count = 0;
  int Active_Count = 0;
  int Inactive_Count = 0;
  int Terminated_Count = 0;
};

// Sets every number and count of the record to zero; the statistics runs
// call it on a fresh record before filling it.
void Init_Day_Sales_Rec(T_Day_Sales_Rec& rec);

}  // namespace vdo

// Deleting a distributor registered by mistake: allowed only while he is
// new — joined in the month of `today`, no BP of his own this month, and no
// one under him. The counter's deletion screen shows the figures when the
// distributor is chosen and deletes through `Delete_New_Distr`, which reads
// them again inside the caller's transaction: a son or an invoice saved at
// another station since the screen looked stops it.
#pragma once

#include <string>

namespace vdo {

// Only a distributor registered this month can be deleted.
inline constexpr int kDS_Distr_Not_New_This_Month = 20090;
// The distributor has purchases this month.
inline constexpr int kDS_Distr_Has_Month_BP = 20091;

struct T_New_Distr_Figures {
  std::string join_date;
  int month_bp = 0;  // his own net BP from the first to the last day of today's month
  int downline = 0;  // distributors under his code, himself left out
  int sons = 0;      // distributors naming him as sponsor
};

// The distributor's figures. 0; kErr_Code_Not_In_Master (-1106) without his
// row; else the first failing read's status.
int Read_New_Distr_Figures(const std::string& session_id, const std::string& distr_id, const std::string& today,
                           T_New_Distr_Figures& out);

// 0 when the figures allow the deletion, else why not: 20090 (joined in
// another month), 20091 (BP this month), 20087 (someone under him).
int New_Distr_Refusal(const T_New_Distr_Figures& figures, const std::string& today);

// Reads the figures again and deletes the distributor's DS_DISTR_TBL row
// (only it) by its bound id. 0; the refusal or the read's status with
// nothing deleted; kErr_No_Data when no row went.
int Delete_New_Distr(const std::string& session_id, const std::string& distr_id, const std::string& today);

}  // namespace vdo

// Where the data-entry engine asks for the close levels of a dictionary
// and the approval rights of a user. The program's answers are 0 for every
// dictionary and user (no approval rule in force); a test or a later
// module may put other answers in place.
#pragma once

#include <string>

#include "core/enums.h"

namespace vdo {

class O_Close_Level_Answers {
 public:
  virtual ~O_Close_Level_Answers() = default;
  virtual int Get_Dict_Max_Close_Level(const std::string& session_id, const std::string& dict_id) {
    return (void)session_id, (void)dict_id, 0;
  }
  // The level up to which the user may close the dictionary's records.
  virtual int Get_User_Close_Level(const std::string& session_id, const std::string& dict_id) {
    return (void)session_id, (void)dict_id, 0;
  }
  virtual t_user_approve_type Get_User_Approve_Type(const std::string& session_id, const std::string& dict_id) {
    return (void)session_id, (void)dict_id, uatNone;
  }
};

// The answers in force (the program's own when none was set).
O_Close_Level_Answers& Close_Level_Answers();
// Puts answers in place (null: the program's own); returns the previous.
O_Close_Level_Answers* Set_Close_Level_Answers(O_Close_Level_Answers* answers);

}  // namespace vdo

// The message table: every failure and most confirmations of the system are
// a message number standing for a first-language and a second-language
// text. One process-wide table answers the texts of a number.
//
// Kinds of numbers:
//   - framework messages, -1003 to -2005: built in; the table is filled with
//     them on first use, from the message list compiled into the program
//     (messages.json, UTF-8, converted to code page 1256 when read);
//   - module messages: module registration registers each item of a
//     module's message list under the list's offset plus the item's number
//     (the distribution module's are 200xx);
//   - stored messages: rows of S_SYS_MESSAGE_TBL, registered the first time
//     their number is asked for (`Find_Message_No_Texts`);
//   - silent numbers -1 to -10: no built-in entry.
//
// A number has at most one entry: registering a present number replaces
// both its texts and the entry keeps its place. Entries are never removed,
// so the table only grows, and an edited stored row counts from the next
// start of the program.
//
// Lookups go through a hash index of the numbers (first entry of a number),
// kept as entries are added. `Get_Message_AText`, `Get_Message_LText` and
// `Get_Message_Lang_Text` read the table only; the `Get_Message_No_*`
// routines, which the rest of the system uses to word a failure, also
// fetch a stored row. A number that neither the table nor S_SYS_MESSAGE_TBL
// holds is remembered for the rest of the run and not asked for again (a
// later registration of it is still found); a failed query is not an
// answer and is not remembered.
//
// Only the user-interface thread reads or registers messages.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/enums.h"
#include "core/obj_list.h"
#include "core/status.h"
#include "core/types.h"
#include "core/value.h"

namespace vdo {

// Statuses.
inline constexpr int kMessage_Absent = -1;          // the number has no entry

// One numbered text pair.
class O_Message_Text : public o_id_text {
 public:
  using o_id_text::o_id_text;
};

// The entries in the order registered; the list owns them. An entry's
// number is not changed while it is listed.
class O_Message_Text_List : public O_List<O_Message_Text> {
 public:
  O_Message_Text_List() = default;
  ~O_Message_Text_List() override { clear_data(); }

  // Replaces both texts of the entry of the number, or appends a new entry.
  void Add_Message(int number, const std::string& first_text, const std::string& second_text);
  // The first entry of the number; null when none.
  O_Message_Text* Get_Message_text(int number) const;
  // The first- / second-language text of the entry; "" when none.
  std::string Get_AMessage(int number) const;
  std::string Get_LMessage(int number) const;

  O_Message_Text* Get_Item(int index) const { return get_obj(index); }
  void Add(std::unique_ptr<O_Message_Text> entry) { add(std::move(entry)); }

  // The list's changes keep the number index: appending updates it, every
  // other change has it rebuilt at the next lookup.
  void add(item_ptr obj) override;
  void insert(int index, item_ptr obj) override;
  item_ptr Delete(int index) override;
  item_ptr Remove(const O_Message_Text* obj) override;
  std::vector<item_ptr> clear() override;
  void move(int from, int to) override;
  item_ptr set_obj(int index, item_ptr obj);
  std::vector<item_ptr> set_count(int n);
  void pack();

 private:
  void rebuild_index() const;

  // Number -> its first entry.
  mutable std::unordered_map<int, O_Message_Text*> f_index;
  mutable bool f_index_stale = false;
};

// The table, filled with the built-in messages on first use.
O_Message_Text_List& Message_Table();

// `Add_Message` on the table.
void Register_Message(int number, const std::string& first_text, const std::string& second_text);
// 0 with both texts of the number; -1 when the table has none, the outputs
// left as they were. The table only.
int Get_Message_Texts(int number, std::string& first_text, std::string& second_text);
// The text from the table only; "" when absent.
std::string Get_Message_AText(int number);
std::string Get_Message_LText(int number);
// The second-language text for every language other than ARABIC, else the
// first-language text; the table only.
std::string Get_Message_Lang_Text(T_Language language, int number);

// Reads the stored row of the number from S_SYS_MESSAGE_TBL for the session
// and registers it under its OFFSET + MODULE_MESSAGE_ID (stored rows keep
// MESSAGE_ID equal to that sum; a row where it is not is registered under
// the sum all the same). 0 when a row was found and registered; -1106 when
// the session has no such table, the query fails, or no row holds the
// number.
int Load_Sys_Message(const std::string& session_id, int number);
// `Load_Sys_Message` for the default session.
int Load_Default_Sys_Message(int number);

// 0 with both texts of the number from the table, else from its stored row
// (see the header comment); -1 when absent, the outputs left as they were.
int Find_Message_No_Texts(int number, std::string& first_text, std::string& second_text);
// Empties both outputs, then `Find_Message_No_Texts`: "1" when found, "0"
// otherwise.
T_Logic Get_Message_No_Texts(int number, std::string& first_text, std::string& second_text);
// The first- / second-language text as `Find_Message_No_Texts` finds it;
// "" when absent.
std::string Get_Message_No_AText(int number);
std::string Get_Message_No_LText(int number);

// Declares the columns of S_SYS_MESSAGE_TBL in the schema registry; the
// session start-up calls it before the schema is made.
void Register_Messages_Schema();

}  // namespace vdo

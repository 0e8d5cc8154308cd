// The default search screen of a dictionary entry that names no search
// screen of its own ("O_DEFAULT_SEARCH", class `TO_Default_Search`): the
// paged search screen with one grid "QUERY_SEARCH_GRID" (row key column
// "ID_CODE") whose five columns are bound when the screen is made for the
// entry:
//   ID_CODE   the key field, headed by the entry's caption;
//   ID_NAME   the two name fields;
//   DATE_FLD  the date field; hidden without one;
//   DETAILD   the detailed flag (Summary "0" / Detailed "1"); hidden for a
//             code of at most one level or without the field;
//   ID_LEVEL  the level field; hidden likewise.
// A basic-data entry shows the name before the key.
//
// An entry with language fields shows, when its rows of
// S_DICT_TABLE_FIELDS_TBL (GRID_ALIAS "NO") exist, those fields instead of
// the five: for each first-language field in order (position i from 0) its
// stored row (width 80, no dictionary) or else a column "SEARCH_COL_" +
// (i + 1) of that field and the second-language field at the same position
// (width 90). Without such rows the five columns stay.
#pragma once

#include <memory>

#include "forms/search/search_form.h"

namespace vdo {

class O_Dict;

class TO_Default_Search : public O_Query_Search_Form {
 public:
  // The search screen's creation, then the grid with its five columns.
  void Create(QWidget* owner) override;
  // Binds the columns to the entry (see the header); the session is the
  // screen's.
  void Bind_To_Dict(O_Dict& dict);
};

// A new default search screen of the entry on the entry's session (the
// default session for an entry without one); null for a null entry. The
// caller owns, shows and frees it.
std::unique_ptr<TO_Default_Search> Create_Default_Search_Form(O_Dict* dict);

// Registers the screen class and makes the controls' default search screen
// this one (an entry without master table still gets none there); the
// search screens by id stay those of the services registered before
// (`Register_Search_Forms`), none without. Again: nothing changes.
void Register_Default_Search_Form();

}  // namespace vdo

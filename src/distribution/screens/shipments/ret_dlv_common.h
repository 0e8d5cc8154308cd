// What the screens around returned and reviewed shipments share: grids
// whose rows are shipments (DS_SHIPMENT, its shown columns filled from the
// shipment record when the code is validated), rows added from a list of
// codes, and the screens' own buttons.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/lines.h"

class QObject;
class QWidget;

namespace vdo {

class O_Form;
class O_Grid;
class O_PreControl;
class O_UserBtn;
class U_Abs_form;
struct Ship_Refusal;

// DS_SHIPMENT takes the shipment dictionary and becomes the row key; the
// `shown` columns follow it; the `summed` ones show their total.
void Setup_Shipment_Columns(O_Grid& grid, const std::vector<const char*>& shown,
                            const std::vector<const char*>& summed);

// The row's shipment, trimmed; "" for an empty cell.
std::string Grid_Shipment(O_Grid& grid, int row);

// Each code not yet in the grid gets a row (an empty last row first), its
// DS_SHIPMENT cell validated against the dictionary without messages;
// a refused code leaves no row. Rows already there stay as they are.
void Add_Shipment_Rows(O_Form& form, O_Grid& grid, const TStringList& codes);

// The non-empty shipments of the grid, top to bottom.
TStringList Grid_Shipments(O_Grid& grid);

// The program counts of the delivery and return screens: the columns
// PROGRAMS_COUNT .. PROGRAMS_COUNT4 count the items of the programs whose
// items the displays PROGRAM_ITEM .. PROGRAM_ITEM4 show (the parameters
// DS_PROGRAM_ITEM .. DS_PROGRAM_ITEM4).
//
// The display `n` (0 to 3) takes its parameter's item, validated so that
// its name shows.
void Init_Program_Item(O_Form& form, O_PreControl* display, int n);
// Each count column takes the names of its item as its caption (an empty
// display is initialised first; an unknown item leaves the caption).
void Name_Program_Columns(O_Form& form, O_Grid& grid);
// Each shipment row's counts (emptied first); 0 or the query's error.
int Fill_Program_Counts(const std::string& session_id, O_Grid& grid);

// A push button of the screen, in its language.
O_UserBtn* Make_Form_Button(U_Abs_form& form, QWidget* parent, const char* name, const char* atext,
                            const char* ltext, int left, int top, int width, std::function<void(QObject*)> click);

// The end of a shipment move of the screen: nothing for 0; a refused
// shipment shows the refusal's text (in the session's language already: the
// same text for both), any other error its message. `rc` back.
int Show_Ship_Move_Result(O_Form& form, int rc, const Ship_Refusal& refused);

}  // namespace vdo

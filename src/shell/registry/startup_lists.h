// The start-up lists of screen customisations. Most screens have no
// control attributes, form attributes, control security, extra data or
// close levels, so after log-in the program reads once which form names
// and dictionary ids have rows in those tables; a screen then reads a
// table only for a listed name (data/field_map.h holds the lists).
#pragma once

#include <string>

namespace vdo {

// Fills the five lists from the session company's rows, in this order:
// control-attribute forms, form-attribute forms (when that table exists),
// extra-data objects (dictionaries whose extra data adds fields or code
// segments, and forms with saved values), control-security forms and close
// levels (each when the catalogue knows its table and it exists). Names are
// listed upper-cased; a dictionary keeps the highest level of any user of
// the company, and the groups' level only when no user row named it. A
// failing step leaves its list as far as it got and the next step runs.
// Returns the first failing step's status, or 0; callers need not look.
int Load_Startup_Lists(const std::string& session_id);

// Adds the company column the control-security list reads (COMP_NO, not
// the COMP_ID every table has) to its table's declaration; before the
// schema is made.
void Register_Startup_Lists_Schema();

}  // namespace vdo

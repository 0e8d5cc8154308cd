// The lists every screen is on, kept as plain pointers: the live screens,
// the open-forms list of the main window's work area with its current
// area form, and the master window's page control for screens on tabs.
// What is done to the screens on them (showing, focusing, closing, menu
// items) is in open_forms.h.
//
// Live screens. Every screen (`U_Abs_form`) is on the list from its
// construction to its destruction, in the order made; screens on tabs of
// the main window are not windows of their own, so this list, not the
// platform's top-level windows, is what the finders walk.
//
// The open-forms list holds the screens shown in the work area in the
// order first shown there; while it holds screens the current area form
// is one of them. A screen that is destroyed leaves every list.
#pragma once

#include <vector>

namespace vdo {

class O_PageControl;
class U_Abs_form;
class o_preForm;

// ---- Live screens
const std::vector<U_Abs_form*>& Live_Screens();
void Add_Live_Screen(U_Abs_form* form);
// Leaves the live list.
void Forget_Screen(U_Abs_form* form);

// ---- The open-forms list
const std::vector<o_preForm*>& Open_Forms();
// Appends the screen once; null adds nothing.
void Add_Open_Form(o_preForm* form);
// The screen's place from 0; -1 when it is not on the list.
int Open_Form_Index(const o_preForm* form);
// Takes the screen off the list and answers its former place (-1 when it
// was not on it); the current area form is left as it is.
int Take_Off_Open_Forms(o_preForm* form);
// Leaves the list and the current area form, the area form moving as a
// close would move it (the screen at its place, else the last); nothing
// is shown or focused, as the screen is going.
void Forget_Open_Form(o_preForm* form);

// ---- The current area form; null
o_preForm* Get_Area_Form();
o_preForm* Current_Area_Form();
// Becomes the area form and joins the open-forms list.
void Set_Current_Area_Form(o_preForm* form);

// ---- The master window's page control for screens on tabs (the main
// window publishes it); null.
O_PageControl* Master_Page_Control();
void Set_Master_Page_Control(O_PageControl* pages);

}  // namespace vdo

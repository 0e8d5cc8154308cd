// The live-screen list, the open-forms list with its current area form, and
// the master window's page control (see screen_lists.h).
#include "forms/base/screen_lists.h"

#include <QPointer>
#include <algorithm>

#include "controls/panels/page_control.h"

namespace vdo {

namespace {

// Keeps plain pointers to screens in file-level variables and changes them through free functions.
// The lists own nothing, so a screen has to be taken off before its object goes.
// Set_Current_Area_Form also puts its screen on the open list, and Forget_Open_Form takes a screen
// off through Take_Off_Open_Forms and then picks the area form that follows it.
std::vector<U_Abs_form*> g_live;
std::vector<o_preForm*> g_open_forms;
o_preForm* g_area_form = nullptr;
// A QPointer turns null by itself when the page control is destroyed, so this needs no forget
// function.
QPointer<O_PageControl> g_master_pages;

}  // namespace

// ---------------------------------------------------------------------------
// Live screens

const std::vector<U_Abs_form*>& Live_Screens() { return g_live; }

void Add_Live_Screen(U_Abs_form* form) {
  if (form != nullptr && std::find(g_live.begin(), g_live.end(), form) == g_live.end()) g_live.push_back(form);
}

void Forget_Screen(U_Abs_form* form) { std::erase(g_live, form); }

// ---------------------------------------------------------------------------
// The open-forms list

const std::vector<o_preForm*>& Open_Forms() { return g_open_forms; }

void Add_Open_Form(o_preForm* form) {
  if (form != nullptr && Open_Form_Index(form) < 0) g_open_forms.push_back(form);
}

int Open_Form_Index(const o_preForm* form) {
  const auto at = std::find(g_open_forms.begin(), g_open_forms.end(), form);
  return at == g_open_forms.end() ? -1 : static_cast<int>(at - g_open_forms.begin());
}

int Take_Off_Open_Forms(o_preForm* form) {
  const int position = Open_Form_Index(form);
  if (position >= 0) g_open_forms.erase(g_open_forms.begin() + position);
  return position;
}

void Forget_Open_Form(o_preForm* form) {
  const int position = Take_Off_Open_Forms(form);
  // The former place now holds the next screen. With A, B, C open, forgetting B (place 1) gives C,
  // and forgetting C (place 2, clamped to 1) gives B.
  if (position >= 0 && (g_area_form == form || g_open_forms.empty()))
    g_area_form = g_open_forms.empty() ? nullptr
                                       : g_open_forms[std::min<std::size_t>(position, g_open_forms.size() - 1)];
  // Still matches when the screen was no longer listed, as after Take_Off_Open_Forms, which does
  // not touch g_area_form.
  if (g_area_form == form) g_area_form = nullptr;
}

// ---------------------------------------------------------------------------
// The current area form

o_preForm* Get_Area_Form() { return g_area_form; }
o_preForm* Current_Area_Form() { return g_area_form; }

void Set_Current_Area_Form(o_preForm* form) {
  g_area_form = form;
  Add_Open_Form(form);
}

// ---------------------------------------------------------------------------
// The master page control

O_PageControl* Master_Page_Control() { return g_master_pages.data(); }
void Set_Master_Page_Control(O_PageControl* pages) { g_master_pages = pages; }

}  // namespace vdo

// The distribution module's screen library: every screen of the module,
// grouped by business area in sub-folders (stock/, accounts/, and the areas
// that follow: distributors, network, bonus, payment, invoices,
// shipments...).
// Each area registers its screen classes and definitions through one
// function of its own; `Register_Distr_Screens` calls them, once per run.
#pragma once

namespace vdo {

// Registers the screens of every area (the form-class registry, the
// definitions and the control classes they use). A second call changes
// nothing.
void Register_Distr_Screens();

}  // namespace vdo

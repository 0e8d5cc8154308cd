// A stored colour written as text for the HTML export of reports: the
// routine lives with the controls' colours; screens keep including it here.
#pragma once

#include "controls/paint/colors.h"

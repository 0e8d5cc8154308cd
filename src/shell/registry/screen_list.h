// The screens the program opens by id, as data: the framework's system
// screens and the distribution module's classes, each by its class name
// ("T" + screen id), in registration order.
//
// Screens are opened by id only, so a class reaches the user only when it
// is registered (forms/definitions/form_classes.h). Many listed classes are
// not built yet: those are simply not registered, and opening their id
// makes and shows nothing, as for an id on no list. The registry's own
// screen kind comes from each class's base, not from this list: the kind
// here is what the id's prefix says, for planning and reports.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vdo {

// What a screen id's prefix says: its first letter followed by "_"
// ("B_DS_GROUP", "p_ds_otp"); any other id is skOther.
enum T_Screen_Id_Kind : char {
  skBase_Data = 'B',
  skTransaction = 'T',
  skDocument = 'D',
  skProcess = 'P',
  skReport_Query = 'Q',
  skReport_Output = 'R',
  skSearch = 'S',
  skOther = 'O',
};

T_Screen_Id_Kind Screen_Id_Kind(std::string_view screen_id);

// The framework's system screens (43).
const std::vector<std::string_view>& System_Screen_Classes();
// The distribution module's classes (318).
const std::vector<std::string_view>& DS_Screen_Classes();
// "1" when either list names the class, ignoring case.
bool Is_Listed_Screen_Class(std::string_view class_name);
// The listed classes the registry does not hold, in list order (each once).
std::vector<std::string> Unbuilt_Screen_Classes();

}  // namespace vdo

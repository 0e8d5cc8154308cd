// Display defaults: font texts, the stored form and its loading rules, the
// copying rule, the sessions' sets; and language modes.
#include "session/defaults.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/globals.h"
#include "kit/core_test_services.h"

namespace vdo {
namespace {

TEST(Defaults_Test, FontTexts) {
  // Empty parts get defaults: no name gives MS Sans Serif, kNoColor is written as 0 and size 0
  // becomes 8.
  EXPECT_EQ(Build_Font_Text("", kNoColor, 0, {}), "MS Sans Serif,0,8,0000");
  T_Font_Styles styles;
  styles.bold = true;
  styles.underline = true;
  // The four digits stand for bold, italic, underline and strike-out in that order, so bold with
  // underline gives 1010 and italic with strike-out gives 0101.
  EXPECT_EQ(Build_Font_Text("Tahoma", 255, 10, styles), "Tahoma,255,10,1010");
  styles = {};
  styles.italic = true;
  styles.strike_out = true;
  // System colours are written as signed 32-bit numbers: 4278190095 less 4294967296 gives
  // -16777201.
  EXPECT_EQ(Build_Font_Text("Arial", kClBtnFace, 12, styles), "Arial,-16777201,12,0101");

  O_Defaults defaults;
  EXPECT_EQ(defaults.Edit_Font_astext(), "MS Sans Serif,0,8,0000");
  EXPECT_EQ(defaults.Caption_Font_astext(), "MS Sans Serif,0,8,1000");
  EXPECT_EQ(defaults.Title_Font_astext(), "MS Sans Serif,128,10,1000");
  EXPECT_EQ(defaults.Report_Group_Header_Font_astext(), "MS Sans Serif,0,8,1100");
  EXPECT_EQ(defaults.Disable_Edit_Color(), static_cast<T_Color>(4278190095u));
  EXPECT_EQ(O_Text_Attributes().Convert2Text(), "16777215,255,000,MS Sans Serif,0,10,0000");
}

TEST(Defaults_Test, AttributesTextReadsPartByPart) {
  struct Row {
    const char* text;
    const char* expected;  // Convert2Text after loading into new attributes
  };
  // A text is two colours, a group of three digits and then the font, which takes everything after
  // the third comma, its own commas included. In ",,2," the single digit replaces the first of 000
  // and gives 200.
  const Row rows[] = {
      {"65535,128,321,Arial,255,9,1000", "65535,128,321,Arial,255,9,1000"},
      {",,2,Tahoma,0,8,0000", "16777215,255,200,Tahoma,0,8,0000"},   // empty parts keep their values
      {"1,2,9x,F", "1,2,000,F"},                                    // digits outside the ranges are kept
      {"4278190095,-1,000,F", "-16777201,-1,000,F"},                 // colours keep their 32 bits
      {"no commas", "16777215,255,000,no commas"},                  // all of it is font text
  };
  for (const Row& r : rows) {
    // New attributes for each row, so that the parts a text leaves out show the defaults and not
    // values from the row before.
    O_Text_Attributes attributes;
    attributes.Load_From_Text(r.text);
    EXPECT_EQ(attributes.Convert2Text(), r.expected) << r.text;
  }
}

TEST(Defaults_Test, ShadingUnder3DEdits) {
  O_Defaults defaults;
  defaults.SetEdit_Ctrl_Shaded(kLogicTrue);
  EXPECT_EQ(defaults.Shadow_Depth(), 3);
  defaults.SetEdit_Ctrl3D(kLogicTrue);
  // With 3D on, the request to shade is refused, and the depth then reads 0 whatever is set, as
  // the 7 below shows.
  defaults.SetEdit_Ctrl_Shaded(kLogicTrue);
  EXPECT_EQ(defaults.Edit_Ctrl_Shaded(), kLogicFalse);
  defaults.SetShadow_Depth(7);
  EXPECT_EQ(defaults.Shadow_Depth(), 0);

  // Loaded in the stored order, EDIT_3D decides before EDIT_SHADE.
  O_Defaults loaded;
  O_Flds flds;
  // The fields are added in the order Convert2Flds writes them; the order matters because the 3D
  // setting has to be in place when the shading is read.
  flds.Add_Logic_Fld("EDIT_3D", kLogicTrue);
  flds.Add_Logic_Fld("EDIT_SHADE", kLogicTrue);
  loaded.Load_From_Flds(flds);
  EXPECT_EQ(loaded.Edit_Ctrl3D(), kLogicTrue);
  EXPECT_EQ(loaded.Edit_Ctrl_Shaded(), kLogicFalse);
}

TEST(Defaults_Test, ColoursTakenOnlyAboveZero) {
  O_Defaults defaults;
  defaults.SetEdit_Color(255);
  defaults.SetDisable_Edit_Color(32768);
  O_Flds flds;
  // Zero and the negative button face are both refused, so the colours set above stay. The set
  // still counts as loaded, though neither field was taken.
  flds.Add_Num_Fld("EDIT_COLOR", 0);
  flds.Add_Num_Fld("DS_COLOR", kClBtnFace);
  defaults.Load_From_Flds(flds);
  EXPECT_EQ(defaults.Edit_Color(), 255);
  EXPECT_EQ(defaults.Disable_Edit_Color(), 32768);
  EXPECT_EQ(defaults.is_loaded(), kLogicTrue);

  O_Flds unsigned_system;  // the button face written as an unsigned number
  // Cut to 32 bits this is the same negative number as kClBtnFace, so it is refused although the
  // field itself holds a positive one. EDIT_COLOR beside it is taken: each field is judged alone.
  unsigned_system.Add_Num_Fld("DS_COLOR", 4278190095.0L);
  unsigned_system.Add_Num_Fld("EDIT_COLOR", 12345);
  defaults.Load_From_Flds(unsigned_system);
  EXPECT_EQ(defaults.Disable_Edit_Color(), 32768);
  EXPECT_EQ(defaults.Edit_Color(), 12345);
}

TEST(Defaults_Test, GridAndReportSettingsOnlyWhenUserDefined) {
  O_Defaults user;
  O_Flds grid;
  // This flag lets the other G_ fields in. Even then a blank font, a zero colour and a negative
  // colour are passed over and the defaults stay.
  grid.Add_Logic_Fld("G_USER", kLogicTrue);
  grid.Add_Text_Fld("G_HDRFNT", "Arial,0,9,1000");
  grid.Add_Text_Fld("G_FOOTFNT", "   ");
  grid.Add_Num_Fld("G_CCLR", 100);
  grid.Add_Num_Fld("G_SCCLR", 0);
  grid.Add_Num_Fld("G_ICLR", -5);
  user.Load_From_Flds(grid);
  EXPECT_EQ(user.Grid_User_Defined(), kLogicTrue);
  EXPECT_EQ(user.Grid_Header_Font_astext(), "Arial,0,9,1000");
  EXPECT_EQ(user.Grid_Footer_Font_astext(), "MS Sans Serif,0,8,1000");
  EXPECT_EQ(user.Grid_Cell_Color(), 100);
  EXPECT_EQ(user.Grid_Second_Color(), kClGridSecond);
  EXPECT_EQ(user.Grid_Inactive_Color(), kClBtnFace);

  // Fields without G_USER (or with "0") and without R_User keep them.
  for (const char* flag : {"", "0"}) {
    O_Flds later;
    // The empty flag stands for a set without the field, not for a field holding an empty text.
    if (*flag != '\0') later.Add_Text_Fld("G_USER", flag);
    later.Add_Text_Fld("G_HDRFNT", "Courier,0,8,0000");
    later.Add_Num_Fld("G_CCLR", 200);
    later.Add_Text_Fld("R_CAPFNT", "Courier,0,8,0000");
    user.Load_From_Flds(later);
    // Loading can turn the user-defined mark on but not off: "0" leaves it as it was, together
    // with the settings that came with it.
    EXPECT_EQ(user.Grid_User_Defined(), kLogicTrue) << flag;
    EXPECT_EQ(user.Grid_Header_Font_astext(), "Arial,0,9,1000") << flag;
    EXPECT_EQ(user.Grid_Cell_Color(), 100) << flag;
    EXPECT_EQ(user.Report_Caption_Item_Font_astext(), "MS Sans Serif,128,8,1000") << flag;
  }
}

TEST(Defaults_Test, StoredFormRoundTrip) {
  O_Defaults source;
  // The values differ from the defaults, so that a part lost on the way through the fields would
  // show in the comparison with the copy.
  source.Caption_Attributes().ShadowColor = 65280;
  source.Caption_Attributes().ShadowDirection = edDownLeft;
  source.Caption_Attributes().ShadowStyle = eoGraduated;
  source.Caption_Attributes().GraduationFace = goHorizontal;
  source.Caption_Attributes().ShadowDistance = 9;
  source.Caption_Attributes().Font_astext = "Tahoma,0,11,0110";
  source.Title_Attributes().GraduationFrom = kClBtnFace;
  source.SetEdit_Color(8421504);
  source.SetReport_Fonts_User_Defined(kLogicTrue);
  source.SetReport_Footer_Item_Font_astext("Courier,128,7,0001");

  O_Flds flds;
  source.Convert2Flds(flds);
  const char* order[] = {"CAP_ATTR", "TITLE_ATTR", "EDIT_FONT", "EDIT_COLOR", "DS_COLOR", "EDIT_3D",
                         "EDIT_SHADE", "R_User", "R_CAPFNT", "R_T_HDRFNT", "R_G_HDRFNT", "R_COLFNT",
                         "R_FOOTFNT", "G_USER", "G_HDRFNT", "G_FOOTFNT", "G_CCLR", "G_SCCLR",
                         "G_ICLR", "G_HCLR", "G_MHCLR", "G_MCLR"};
  // An assertion and not an expectation, since the loop below would otherwise ask for fields
  // beyond the end of a shorter list.
  ASSERT_EQ(flds.count(), 22);
  for (int i = 0; i < 22; ++i) EXPECT_EQ(flds.Get(i)->Name(), order[i]);
  // The grid fields are written even when the user has not defined them, but empty or zero, so the
  // list keeps its 22 names in a fixed order.
  EXPECT_EQ(flds.get_text("G_HDRFNT"), "") << "grid settings not set by the user";
  EXPECT_EQ(flds.get_num("G_CCLR"), 0);

  O_Defaults copy;
  copy.Load_From_Flds(flds);
  EXPECT_EQ(copy.Caption_Attributes().Convert2Text(), source.Caption_Attributes().Convert2Text());
  // The source has 9; the copy shows the default 2 because the attributes travel as text, which
  // has no place for the distance.
  EXPECT_EQ(copy.Caption_Attributes().ShadowDistance, 2) << "not part of the text form";
  EXPECT_EQ(copy.Title_Attributes().Convert2Text(), source.Title_Attributes().Convert2Text());
  EXPECT_EQ(copy.Edit_Color(), 8421504);
  EXPECT_EQ(copy.Report_Footer_Item_Font_astext(), "Courier,128,7,0001");
  EXPECT_EQ(copy.Grid_User_Defined(), kLogicFalse);
}

TEST(Defaults_Test, AssignCopiesOnlyFromLoadedSets) {
  O_Defaults target;
  target.SetEdit_Color(1);
  target.SetGrid_Cell_Color(2);
  O_Defaults fresh;
  // A setter does not mark the set as loaded, so Assign takes nothing from it and the target keeps
  // its 1.
  fresh.SetEdit_Color(99);
  target.Assign(fresh);
  EXPECT_EQ(target.Edit_Color(), 1);
  EXPECT_EQ(target.is_loaded(), kLogicFalse);

  O_Defaults loaded;
  O_Flds flds;
  flds.Add_Num_Fld("EDIT_COLOR", 77);
  // Loading even one field marks the set as loaded, which is what opens it to copying.
  loaded.Load_From_Flds(flds);
  loaded.SetGrid_Cell_Color(55);  // grid not user-defined: not copied
  // The session id and the caption placement belong to the target and are left alone by the copy.
  loaded.Setsession_id("OTHER");
  loaded.SetIs_Caption_Near_Control(kLogicFalse);
  target.Copy_From_Defaults(loaded);
  EXPECT_EQ(target.Edit_Color(), 77);
  EXPECT_EQ(target.Grid_Cell_Color(), 2);
  EXPECT_EQ(target.is_loaded(), kLogicTrue);
  EXPECT_NE(target.session_id(), "OTHER");
  EXPECT_EQ(target.Is_Caption_Near_Control(), kLogicTrue);
}

TEST(Defaults_Test, SessionSets) {
  O_Main_Data& main = Main_Data();
  const bool single = main.single_session;
  main.single_session = false;
  // The list is global and may already hold sets of other sessions, so the check is on the growth
  // by one and not on a total.
  const int before = Defaults_List().count();
  O_Defaults* first = Get_Session_Defaults("Defaults_Test.SessionSets");
  O_Defaults* second = Get_Session_Defaults("Defaults_Test.SessionSets");
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->session_id(), "Defaults_Test.SessionSets");
  EXPECT_EQ(Defaults_List().count(), before + 1);
  // In single-session mode the global set is returned even though a set for this session is
  // already listed.
  main.single_session = true;
  EXPECT_EQ(Get_Session_Defaults("Defaults_Test.SessionSets"), &Get_Global_Defaults());
  // Puts the global flag back. The checks above are expectations, not assertions, so a failed one
  // still lets the test reach this line.
  main.single_session = single;
}

// The system languages of the application-wide parameters.
struct Language_Services : Core_Test_Services {
  std::map<std::string, std::string> params;
  // A parameter the test has not set falls through to the base services, which is how the first
  // row gets the usual languages.
  std::string Get_Main_Param_Text(const std::string& session_id, const std::string& param_id) override {
    auto it = params.find(param_id);
    return it != params.end() ? it->second : Core_Test_Services::Get_Main_Param_Text(session_id, param_id);
  }
};

TEST(Language_Test, ModesKeepOrFollowTheLanguage) {
  struct Row {
    const char* lang1;  // "" when not set
    const char* lang2;
    T_Language first;
    T_Language second;
  };
  // The second row swaps the languages, so a mode tied to Arabic or Latin itself, and not to the
  // first and second system language, would fail there.
  const Row rows[] = {{"", "", ARABIC, LATIN}, {"1", "0", LATIN, ARABIC}};
  for (const Row& r : rows) {
    Language_Services services;
    if (*r.lang1) services.params["S_LANG1"] = r.lang1;
    if (*r.lang2) services.params["S_LANG2"] = r.lang2;
    // Registered before the languages are made, since they ask the services for the system
    // languages.
    const Saved_Core_Services saved = Register_Core_Test_Services(&services);
    const std::string at = std::string("S_LANG1=") + r.lang1;

    // Started with the second language on purpose: the Arab mode overrides it with the first, and
    // neither Force nor Switch moves it away.
    O_Language arab(Arab, r.second);
    EXPECT_EQ(arab.Lang(), r.first) << at;
    arab.Force(r.second);
    arab.Switch();
    EXPECT_EQ(arab.Lang(), r.first) << at;

    // The English mode holds to the second system language in the same way, which in the second
    // row is ARABIC.
    O_Language english(English, r.first);
    english.Force(r.first);
    EXPECT_EQ(english.Lang(), r.second) << at;

    O_Language both(BILENGUAL, r.second);
    EXPECT_EQ(both.Lang(), r.second) << at;
    both.Force(LANG_02);
    EXPECT_EQ(both.Lang(), LANG_02) << at;
    both.Switch();
    EXPECT_EQ(both.Lang(), r.first) << at << ": from any other language to the first";
    both.Switch();
    EXPECT_EQ(both.Lang(), r.second) << at;

    // Going bilingual frees the language again, so the same Switch that did nothing before now
    // moves it to the second.
    arab.SetMode(BILENGUAL);
    arab.Switch();
    EXPECT_EQ(arab.Lang(), r.second) << at;
    arab.SetMode(Arab);
    EXPECT_EQ(arab.Lang(), r.first) << at << ": the language follows the mode";
    // The services object lives only for this pass of the loop, so the earlier services must be
    // back before it is destroyed.
    Restore_Core_Test_Services(saved);
  }
}

}  // namespace
}  // namespace vdo

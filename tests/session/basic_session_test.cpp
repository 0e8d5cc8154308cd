// The basic session record: every id reaching the default record in
// single-session mode, sharing by create count, the answers for a missing
// record, the prefix writer, screen ratios, file names below the data path,
// and the exchange of session data.
#include "session/basic_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/globals.h"
#include "core/session_info.h"
#include "session/session.h"
#include "session_fixture.h"

namespace vdo {
namespace {

using testing_session::Session_Test;

using Basic_Session_Test = Session_Test;

TEST_F(Basic_Session_Test, EveryIdReachesTheDefaultRecordInSingleSessionMode) {
  o_basic_session* record = Get_Basic_Session(Default_Session_Id());
  ASSERT_NE(record, nullptr);
  // Written through the empty id and read back through five others, so one shared record is the
  // only way each of them can answer "U42".
  Set_Session_User_Id("", "U42");
  for (const std::string& id : std::vector<std::string>{"", "  ", Default_Session_Id(), "XX", "S123"}) {
    SCOPED_TRACE("id \"" + id + "\"");
    EXPECT_EQ(Get_Basic_Session(id), record);
    EXPECT_EQ(Get_Session_User_Id(id), "U42");
    EXPECT_EQ(Get_Session_Path(id), folder_);
    EXPECT_EQ(Get_Session_Comp_Id(id), "001");
  }
  EXPECT_EQ(Get_Main_Path(), folder_);
}

TEST_F(Basic_Session_Test, AttachesShareARecordUntilTheLastRelease) {
  // In single-session mode each id would reach the default record, and the counting for S_SHARED
  // could not be seen.
  Main_Data().single_session = false;
  o_basic_session* record = Attach_Basic_Session("S_SHARED");
  ASSERT_NE(record, nullptr);
  // The count runs 1 after the first attach, 2 after the second and 1 after the first release,
  // with the record still found. The second release removes it, and a third finds nothing and
  // returns -1.
  EXPECT_EQ(record->create_count, 1);
  EXPECT_EQ(Attach_Basic_Session("S_SHARED"), record);
  EXPECT_EQ(record->create_count, 2);
  EXPECT_EQ(Release_Basic_Session("S_SHARED"), 0);
  ASSERT_EQ(Get_Basic_Session("S_SHARED"), record);
  EXPECT_EQ(record->create_count, 1);
  EXPECT_EQ(Release_Basic_Session("S_SHARED"), 0);
  // Checked by looking up the id, not through record, which must not be read after the last
  // release.
  EXPECT_EQ(Get_Basic_Session("S_SHARED"), nullptr);
  EXPECT_EQ(Release_Basic_Session("S_SHARED"), -1);
}

TEST_F(Basic_Session_Test, AMissingRecordAnswersEmptyAndChangesNothing) {
  Main_Data().single_session = false;
  const std::string unknown = "S_NOBODY";
  // An unknown session and a known one answer differently here: "MSSQL" without a record, an empty
  // text for the default record.
  EXPECT_EQ(Get_Session_Native_Driver(unknown), "MSSQL");
  EXPECT_EQ(Get_Session_Native_Driver(Default_Session_Id()), "") << "system connection never fetched";
  EXPECT_EQ(Get_Session_Comp_Id(unknown), "");
  EXPECT_EQ(Get_Session_Path(unknown), "");
  EXPECT_EQ(Get_Session_Error_No(unknown), 0);
  // This setter returns nothing, so the dropped value shows only in the next read, which still
  // gives 0. The two setters below report the missing record themselves, with -1 and false.
  Set_Session_Error_No(unknown, -1054);
  EXPECT_EQ(Get_Session_Error_No(unknown), 0);
  EXPECT_EQ(Set_Session_Comp_Names(unknown, "a", "b"), -1);
  EXPECT_FALSE(Set_Session_Path_Secured(unknown, kLogicTrue));
  EXPECT_EQ(Get_Session_Path_Secured(unknown), kLogicFalse);
  EXPECT_EQ(Get_Session_Data_Logic(unknown, "X"), kLogicFalse);
  // The addresses are compared because equal contents would not show that the global parameters
  // themselves are handed out.
  EXPECT_EQ(&Get_Session_Main_Params(unknown), &Main_Sys_Params());
  EXPECT_EQ(Basic_Session_List()->count(), 1) << "no record made by a lookup";

  // A record of its own in multi-session mode has parameters of its own.
  o_basic_session* own = Attach_Basic_Session("S_OWN");
  // The counterpart of the unknown id above: once a record exists, the parameters come from it and
  // no longer from the global ones.
  EXPECT_EQ(&Get_Session_Main_Params("S_OWN"), &own->main_params);
  // Balances the attach, so the session list does not keep S_OWN.
  Release_Basic_Session("S_OWN");
}

TEST_F(Basic_Session_Test, ABlankSiteIdPrefixIsIgnored) {
  o_basic_session* record = Get_Basic_Session("");
  Set_Session_Site_Id_Prefix("", "B7");
  EXPECT_EQ(Get_Session_Site_Id_Prefix(""), "B7");
  Set_Session_Site_Id_Prefix("", "  ");
  EXPECT_EQ(Get_Session_Site_Id_Prefix(""), "B7");
  // The prefix is also held as a session parameter, and both places must agree after the ignored
  // blank as well as after the reset.
  EXPECT_EQ(record->f_session_data.get_param_text("SITE_ID_PREFIX"), "B7");
  // A blank passed to the setter cannot clear the prefix; this call is what empties it.
  record->init_site_id_prefix();
  EXPECT_EQ(Get_Session_Site_Id_Prefix(""), "");
  EXPECT_EQ(record->f_session_data.get_param_text("SITE_ID_PREFIX"), "");
}

TEST_F(Basic_Session_Test, ScreenRatiosAgainstTheDesignSize) {
  // Session width and height; the ratios (1 unless both sizes are above 100).
  struct Case {
    int width;
    int height;
    long double width_ratio;
    long double height_ratio;
  };
  // The 100 by 100 case sits on the limit, which does not count as above it. At 1920 by 1080 the
  // ratios are 1920/1680, about 1.143, and 1080/1050, about 1.029. The long double literals give
  // the exact quotients that EXPECT_EQ needs.
  const std::vector<Case> cases = {
      {0, 0, 1, 1}, {100, 100, 1, 1}, {1920, 1080, 1920.0L / 1680, 1080.0L / 1050}, {1680, 1050, 1, 1}};
  o_basic_session* record = Get_Basic_Session("");
  for (const Case& c : cases) {
    // Both sizes are set before either ratio is read, because each ratio depends on the two
    // together.
    record->screen_width = c.width;
    record->screen_height = c.height;
    EXPECT_EQ(record->screen_width_ratio(), c.width_ratio) << c.width;
    EXPECT_EQ(record->screen_height_ratio(), c.height_ratio) << c.height;
  }
}

TEST_F(Basic_Session_Test, FileNamesBelowTheDataPath) {
  Set_Session_Path("", dir_.string() + "/data");  // given without its "/"
  const std::string path = dir_.string() + "/data/";
  EXPECT_EQ(Get_Session_Path(""), path);
  // The company id turns up in the menu image folder below, but not in the general image path.
  Set_Session_Comp_Id("", "007");

  const std::string pdf1 = Get_Session_PDF_File_Name("", "INV_");
  const std::string pdf2 = Get_Session_PDF_File_Name("", "INV_");
  // The same prefix asked twice must give two names, so one document does not overwrite another.
  EXPECT_NE(pdf1, pdf2);
  for (const std::string& name : {pdf1, pdf2}) {
    // rfind with position 0 can match only at the start, so this tests the beginning of the name.
    EXPECT_EQ(name.rfind(path + "PDF/INV_", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".PDF") << name;
    // Strictly longer than prefix plus extension: something must stand between them to tell the
    // names apart.
    EXPECT_GT(name.size(), (path + "PDF/INV_.PDF").size()) << name;
  }
  const std::string temp = Get_Session_Temp_File_Name("", ".xlsx");
  EXPECT_EQ(temp.rfind(path + "Temp/", 0), 0u) << temp;
  EXPECT_EQ(temp.substr(temp.size() - 5), ".xlsx");
  EXPECT_EQ(Get_Session_Images_Path(""), path + "IMAGES/");
  EXPECT_EQ(Get_Session_Menu_Images_Path(""), path + "IMAGES/MENU/007/");
  EXPECT_EQ(Get_Menu_Image_File_Name("", "M01"), path + "IMAGES/MENU/007/M01.png");
}

TEST_F(Basic_Session_Test, SessionDataExchangeAndCopy) {
  o_basic_session* record = Get_Basic_Session("");
  o_param_list data;
  data.set_param("PATH", dir_.string() + "/p2");
  // Blank but not empty, to show that spaces count as no company and 001 stays.
  data.set_param("COMP_ID", "  ");
  data.set_param("USER_ID", "U9");
  data.set_param("USER_TYPE", "A");
  data.set_param("SITE_ID_PREFIX", "");
  data.set_param("CONSOLID_COMP_ID", "099");
  record->set_session_data(data);
  EXPECT_EQ(record->Path(), dir_.string() + "/p2/");
  EXPECT_EQ(record->Comp_Id, "001") << "a blank company is ignored";
  EXPECT_EQ(record->User_Id, "U9");
  EXPECT_EQ(record->user_type, "A");
  EXPECT_EQ(record->consolid_comp_id, "099");

  o_param_list out;
  record->get_session_data(out);
  // The order of the entries is part of the check. ACCOUNT_ID is written although it was not
  // given, and USER_TYPE was taken in but is not written out.
  const TStringList expected = {"PATH=" + dir_.string() + "/p2/", "ACCOUNT_ID=", "USER_ID=U9", "COMP_ID=001",
                                "SITE_ID_PREFIX=", "CONSOLID_COMP_ID=099"};
  EXPECT_EQ(out.param2ini(), expected);

  // A copy takes everything but the id, module, create count, error number
  // and picture.
  o_basic_session other("S_OTHER", folder_);
  // Set before the copy and different from the record's values, so an overwrite would show.
  other.module_id = "GL";
  other.error_no = -1054;
  record->main_params.Setsmtp_mail_server("mx");
  record->processing_list = {"P1"};
  other.copy_from_session(*record);
  EXPECT_EQ(other.basic_session_id(), "S_OTHER");
  EXPECT_EQ(other.module_id, "GL");
  EXPECT_EQ(other.error_no, -1054);
  EXPECT_EQ(other.create_count, 1);
  EXPECT_EQ(other.User_Id, "U9");
  // other was made with folder_ while the record has moved to p2, so equal paths prove the copy.
  EXPECT_EQ(other.Path(), record->Path());
  EXPECT_EQ(other.main_params.smtp_mail_server(), "mx");
  EXPECT_EQ(other.processing_list, TStringList{"P1"});
}

}  // namespace
}  // namespace vdo

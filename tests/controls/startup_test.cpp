// One call starts the controls subsystem and one stops it, putting back
// what was registered before.
#include "controls/base/startup.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QStringList>
#include <string>

#include "core/globals.h"
#include "kit/message_recorder.h"
#include "session/message_service.h"

namespace vdo {
namespace {

TEST(Controls_Startup, RegistersTheMessageFormAndDisplayAndStopPutsBackWhatWasBefore) {
  Message_Recorder before;
  const T_Text_procedure saved = Main_Data().show_massage_event;
  std::string shown_before;
  Main_Data().show_massage_event = [&](const std::string& text) { shown_before = text; };

  ASSERT_EQ(Start_Controls_Subsystem(), 0);
  EXPECT_TRUE(Controls_Subsystem_Started());
  EXPECT_EQ(Start_Controls_Subsystem(), -1) << "already started";
  EXPECT_NE(&Message_Service(), &before) << "the message form serves the session's boxes";
  EXPECT_FALSE(QFont::substitutes(QStringLiteral("Tahoma")).isEmpty());
  {
    // The display now goes through the message service (a recorder here, so
    // that no modal form opens).
    Message_Recorder during;
    Main_Data().show_massage_event("Saved");
    ASSERT_EQ(during.boxes.size(), 1u);
    EXPECT_EQ(during.boxes[0].text, "Saved");
  }
  EXPECT_TRUE(shown_before.empty());

  Stop_Controls_Subsystem();
  EXPECT_FALSE(Controls_Subsystem_Started());
  EXPECT_EQ(&Message_Service(), &before);
  Main_Data().show_massage_event("Back");
  EXPECT_EQ(shown_before, "Back");
  EXPECT_TRUE(before.boxes.empty());
  Stop_Controls_Subsystem();  // stopping twice changes nothing
  Main_Data().show_massage_event = saved;
}

}  // namespace
}  // namespace vdo

// The event lists' procedure and the screens' handler share a name; a unit
// that holds master classes and screens (every document screen) includes
// both, and each keeps its own sender type.
#include <gtest/gtest.h>

#include <QObject>

#include "core/events.h"
#include "forms/base/form_events.h"
#include "modules/abs_class.h"

namespace vdo {
namespace {

TEST(Event_Kinds, ListProcedureAndScreenHandlerLiveInOneUnit) {
  QObject screen;
  QObject* seen_by_handler = nullptr;
  TNotifyEvent handler = [&](QObject* sender) { seen_by_handler = sender; };
  handler(&screen);
  EXPECT_EQ(seen_by_handler, &screen);

  o_event_list list;
  void* seen_by_list = nullptr;
  list.add_event("open", [&](void* sender) { seen_by_list = sender; });
  int error_code = -1;
  EXPECT_TRUE(list.process_event("OPEN", &screen, error_code));
  EXPECT_EQ(seen_by_list, &screen);
  EXPECT_EQ(error_code, 0);
}

}  // namespace
}  // namespace vdo

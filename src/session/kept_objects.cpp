// The objects kept per session (see kept_objects.h).
#include "session/kept_objects.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "session/basic_session.h"

namespace vdo {
namespace {

struct Kept {
  const o_basic_session* record;
  std::string name;
  std::unique_ptr<O_Session_Object> object;
};

std::vector<Kept>& kept() {
  static std::vector<Kept> list;
  return list;
}

// Frees the entries that `leaves` picks, the last kept first; each is taken
// out of the list before it is freed, so its destructor may use the list.
template <class Pick>
void free_kept(Pick leaves) {
  std::vector<Kept>& list = kept();
  for (std::size_t i = list.size(); i-- > 0;) {
    if (i >= list.size() || !leaves(list[i])) continue;
    std::unique_ptr<O_Session_Object> going = std::move(list[i].object);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    going.reset();
  }
}

}  // namespace

O_Session_Object* Get_Session_Object(const std::string& session_id, const std::string& name) {
  const o_basic_session* record = Get_Basic_Session(session_id);
  if (record == nullptr) return nullptr;
  for (const Kept& entry : kept())
    if (entry.record == record && entry.name == name) return entry.object.get();
  return nullptr;
}

O_Session_Object* Keep_Session_Object(const std::string& session_id, const std::string& name,
                                      std::unique_ptr<O_Session_Object> object) {
  const o_basic_session* record = Get_Basic_Session(session_id);
  if (record == nullptr) return nullptr;
  free_kept([&](const Kept& entry) { return entry.record == record && entry.name == name; });
  if (!object) return nullptr;
  kept().push_back({record, name, std::move(object)});
  return kept().back().object.get();
}

void Free_Record_Objects(const o_basic_session* record) {
  free_kept([&](const Kept& entry) { return entry.record == record; });
}

void Free_All_Session_Objects() {
  free_kept([](const Kept&) { return true; });
}

}  // namespace vdo

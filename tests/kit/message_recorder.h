// A message service for tests: keeps every box and beep, answers boxes from
// a script, and never opens a window. Registered for its lifetime, the
// previous service put back when it goes.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "session/message_service.h"

namespace vdo {

class Message_Recorder : public O_Message_Service {
 public:
  struct Box {
    T_Language language;
    std::string text;   // cp1256
    std::string title;  // cp1256
    int buttons;
  };

  Message_Recorder() : previous_(Register_Message_Service(this)) {}
  ~Message_Recorder() override { Register_Message_Service(previous_); }

  // Answers for the next boxes, in order; once used up every box answers
  // "0", as one closed from its title bar.
  void answer(T_Logic next) { answers_.push_back(next); }
  // Forgets the boxes, beeps and answers so far.
  void clear() {
    boxes.clear();
    beeps = 0;
    answers_.clear();
  }

  T_Logic Show_Message_Form(T_Language language, const std::string& text, const std::string& title,
                            int buttons) override {
    boxes.push_back({language, text, title, buttons});
    if (answers_.empty()) return kLogicFalse;
    const T_Logic next = answers_.front();
    answers_.pop_front();
    return next;
  }
  void Message_Beep() override { ++beeps; }

  std::vector<Box> boxes;
  int beeps = 0;

 private:
  O_Message_Service* previous_;
  std::deque<T_Logic> answers_;
};

}  // namespace vdo

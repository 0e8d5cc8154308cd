// The distribution program run in a child process of a walk test: the
// program starts on its data folder with the first administrator's and the
// log-in password from the environment, records its message boxes, and
// once its main window shows runs the walk on it; then every screen must be
// closed and the program ends. Shared by the road tests that drive the
// program through its menus.
#pragma once

#include <QByteArray>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "controls/base/event_guard.h"
#include "core/codec.h"
#include "core/types.h"
#include "distribution/core/ds_system.h"
#include "forms/base/open_forms.h"
#include "forms/base/pre_form.h"
#include "forms/base/screen_lists.h"
#include "kit/message_recorder.h"
#include "program_hooks.h"
#include "shell/startup/o_main.h"
#include "shell/startup/program.h"

namespace vdo::testing_distr {

struct Program_Child {
  std::string platform;  // QT_QPA_PLATFORM of the child; empty keeps the environment's
  const char* password;  // the administrator's password, set at the first start and typed at the log-in
  const char* tag;       // the head of the child's lines on stderr
  int argc;
  char** argv;
  // Points at the run's recorder while the program runs, else null; may be
  // null itself.
  Message_Recorder** messages = nullptr;
  // A screen still open after the walk ends the child at once (nobody is
  // there to answer its question) when true; when false the walk counts as
  // failed and the program ends as usual.
  bool exit_on_open_screen = true;
};

// How the program's run in the child went.
struct Program_Run {
  int status = 0;                  // Run_Program's
  bool walked = false;             // the walk's answer, false when a screen stayed open
  std::vector<std::string> boxes;  // the message boxes' texts (code page), in order
};

// The QT_QPA_PLATFORM of a counter's display (1366 x 768), its description
// written beside `folder`: the screens show at their own size, not scaled
// down to the offscreen platform's default 800 x 600.
inline std::string Counter_Display_Platform(const std::string& folder) {
  const std::string screen = folder + ".screen.json";
  std::ofstream(screen) << R"({"screens": [{"name": "counter", "x": 0, "y": 0, "width": 1366, "height": 768, )"
                        << R"("logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
  return "offscreen:configfile=" + screen;
}

// The program's run in this (child) process with the walk on its main
// window once shown; the boxes and the program's status are written to
// stderr.
inline Program_Run Run_Program_Walk(const Program_Child& child, const std::string& folder,
                                    const std::function<bool(QWidget*, const std::string&)>& walk) {
  if (!child.platform.empty()) qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(child.platform));
  setenv("VDO_FIRST_ADMIN_PASSWORD", child.password, 1);
  setenv("VDO_LOGIN_PASSWORD", child.password, 1);
  int argc = child.argc;
  O_Application application(argc, child.argv);
  std::optional<Message_Recorder> messages;
  Program_Run run;
  T_Program_Hooks hooks = Direct_Sales_Hooks();
  const auto module_prepare = hooks.prepare;
  T_Main_Window_Factory made;
  hooks.prepare = [&](O_Main& app) {
    module_prepare(app);
    // Boxes are kept, never shown.
    messages.emplace();
    if (child.messages != nullptr) *child.messages = &*messages;
    made = Set_Main_Window_Factory({});
    Set_Main_Window_Factory([&](O_Main& started) {
      std::unique_ptr<QWidget> window = made(started);
      if (window != nullptr)
        QTimer::singleShot(0, window.get(), [&, shown = window.get(), session = started.session_id()] {
          run.walked = walk(shown, session);
          for (const Message_Recorder::Box& box : messages->boxes) run.boxes.push_back(box.text);
          if (Close_All_Open_Forms() != 0) {
            for (o_preForm* open : Open_Forms())
              std::cerr << child.tag << ": open " << open->Form_Name()
                        << (open->DataChanged() == kLogicTrue ? " changed" : "") << std::endl;
            std::cerr << child.tag << ": a screen stayed open" << std::endl;
            if (child.exit_on_open_screen) {
              std::fflush(nullptr);
              _exit(1);
            }
            run.walked = false;
          }
          shown->close();
        });
      return window;
    });
  };
  const auto module_end = hooks.module_end;
  hooks.module_end = [&] {
    module_end();
    if (child.messages != nullptr) *child.messages = nullptr;
    messages.reset();
  };
  run.status = Run_Program(kDS_Module_Id, {folder, "01", "001"}, hooks);
  Set_Main_Window_Factory(made);
  for (const std::string& box : run.boxes)
    std::cerr << child.tag << ": a box said " << Cp1256_To_Utf8(box) << std::endl;
  if (run.status != 0) std::cerr << child.tag << ": the program ended with " << run.status << std::endl;
  return run;
}

// The exit status of the child: 0 when the program ended well and the walk
// answered true.
inline int Run_Program_Child(const Program_Child& child, const std::string& folder,
                             const std::function<bool(QWidget*, const std::string&)>& walk) {
  const Program_Run run = Run_Program_Walk(child, folder, walk);
  return run.status == 0 && run.walked ? 0 : 1;
}

}  // namespace vdo::testing_distr

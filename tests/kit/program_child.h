// The distribution program run in a child process of a walk test: the
// program starts on its data folder with the first administrator's and the
// log-in password from the environment, records its message boxes, and
// once its main window shows runs the walk on it; then every screen must be
// closed (a screen left open ends the child at once: nobody is there to
// answer its question) and the program ends. Shared by the road tests that
// drive the program through its menus.
#pragma once

#include <QByteArray>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "controls/base/event_guard.h"
#include "core/codec.h"
#include "distribution/core/ds_system.h"
#include "forms/base/open_forms.h"
#include "kit/message_recorder.h"
#include "program_hooks.h"
#include "shell/startup/o_main.h"
#include "shell/startup/program.h"

namespace vdo::testing_distr {

struct Program_Child {
  std::string platform;  // QT_QPA_PLATFORM of the child
  const char* password;  // the administrator's password, set at the first start and typed at the log-in
  const char* tag;       // the head of the child's lines on stderr
  int argc;
  char** argv;
  // Points at the run's recorder while the program runs, else null.
  Message_Recorder** messages;
};

// The program's run in this (child) process: the walk on its main window
// once shown. The exit status of the child: 0 when the program ended well
// and the walk answered true.
inline int Run_Program_Child(const Program_Child& child, const std::string& folder,
                             const std::function<bool(QWidget*, const std::string&)>& walk) {
  qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(child.platform));
  setenv("VDO_FIRST_ADMIN_PASSWORD", child.password, 1);
  setenv("VDO_LOGIN_PASSWORD", child.password, 1);
  int argc = child.argc;
  O_Application application(argc, child.argv);
  std::optional<Message_Recorder> messages;
  std::vector<std::string> boxes;
  bool walked = false;
  T_Program_Hooks hooks = Direct_Sales_Hooks();
  const auto module_prepare = hooks.prepare;
  T_Main_Window_Factory made;
  hooks.prepare = [&](O_Main& app) {
    module_prepare(app);
    messages.emplace();
    *child.messages = &*messages;
    made = Set_Main_Window_Factory({});
    Set_Main_Window_Factory([&](O_Main& started) {
      std::unique_ptr<QWidget> window = made(started);
      if (window != nullptr)
        QTimer::singleShot(0, window.get(), [&, shown = window.get(), session = started.session_id()] {
          walked = walk(shown, session);
          for (const Message_Recorder::Box& box : messages->boxes) boxes.push_back(box.text);
          if (Close_All_Open_Forms() != 0) {
            std::cerr << child.tag << ": a screen stayed open" << std::endl;
            // Nobody is here to answer its question: the run ends now.
            std::fflush(nullptr);
            _exit(1);
          }
          shown->close();
        });
      return window;
    });
  };
  const auto module_end = hooks.module_end;
  hooks.module_end = [&] {
    module_end();
    *child.messages = nullptr;
    messages.reset();
  };
  const int status = Run_Program(kDS_Module_Id, {folder, "01", "001"}, hooks);
  Set_Main_Window_Factory(made);
  for (const std::string& box : boxes) std::cerr << child.tag << ": a box said " << Cp1256_To_Utf8(box) << std::endl;
  if (status != 0) std::cerr << child.tag << ": the program ended with " << status << std::endl;
  return status == 0 && walked ? 0 : 1;
}

}  // namespace vdo::testing_distr

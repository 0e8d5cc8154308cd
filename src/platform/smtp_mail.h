// Sending mail over SMTP: not available in this program. The entry stands
// so that the screens that test or use a mail server call one routine; it
// answers at once and opens no connection.
#pragma once

#include <string>

namespace vdo {

// One mail as the callers hand it over; lists are ";"-separated texts.
struct Smtp_Mail {
  std::string server;
  int port = -1;
  std::string user;
  std::string password;
  int mode = -1;  // 0 none, 1 automatic, 2 SSL/TLS
  std::string sender;
  std::string to;
  std::string cc;
  std::string bcc;
  std::string subject;
  std::string body;
  std::string attachments;
};

// kErr_Invalid_Data (-1108, core/status.h), the answer of a sending
// channel that is not available, at once: nothing is sent, no connection
// is opened; `error_text` says so.
int Send_SMTP_Mail(const Smtp_Mail& mail, std::string& error_text);

}  // namespace vdo

// SMTP sending, not available (see smtp_mail.h).
#include "platform/smtp_mail.h"

#include "core/status.h"

namespace vdo {

int Send_SMTP_Mail(const Smtp_Mail& mail, std::string& error_text) {
  (void)mail;
  error_text = "SMTP sending is not available";
  return kErr_Invalid_Data;
}

}  // namespace vdo

/*
 * Opens the caller's session with options made from the command's settings, reporting a failure
 * before returning false.
 */
#include "cli/command_session.h"

#include "app/settings.h"

namespace pw {

bool OpenCommandSession(const CommandContext& context, TransferSession& session) {
  const Status s = session.open(DefaultHttpSessionFactory(SessionOptions(context.line.settings)));
  if (!s.ok()) context.report(s.message());
  return s.ok();
}

}  // namespace pw

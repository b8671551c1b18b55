// Desktop notifications sent to a session bus of the test's own, where a
// notification service of the test's own receives them.
#include "platform/dbus_notifier.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <map>

#include "platform/cp1252_text.h"
#include "support/session_bus.h"

namespace pw {
namespace {

using test::NotificationListener;
using test::ReceivedNotification;
using test::TestSessionBus;

// An environment of the given variables only.
EnvironmentLookup Env(std::map<std::string, std::string> vars) {
  auto shared = std::make_shared<std::map<std::string, std::string>>(std::move(vars));
  return [shared](const char* name) -> const char* {
    const auto found = shared->find(name);
    return found == shared->end() ? nullptr : found->second.c_str();
  };
}

TEST(DbusNotifierTest, TheServiceReceivesSummaryBodyAndWhoSentIt) {
  TestSessionBus bus;
  NotificationListener listener(bus.address());
  DbusNotifier notifier(Env({{"DBUS_SESSION_BUS_ADDRESS", bus.address()}}));
  // Windows-1252 bytes (é, the euro sign) arrive as UTF-8; a NUL byte,
  // which the bus cannot carry, is left out.
  std::string body = "CAF\xC9 quote 12 1/2 > 12\n\x80X volume 1";
  body += '\0';
  const Status sent = notifier.notify({"2 price alerts fired", body});
  ASSERT_TRUE(sent.ok()) << sent.message();
  const std::vector<ReceivedNotification> got = listener.waitFor(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].appName, "Pellwick");
  EXPECT_EQ(got[0].appIcon, "pellwick");
  EXPECT_EQ(got[0].desktopEntry, "pellwick");
  EXPECT_EQ(got[0].replacesId, 0u);
  EXPECT_EQ(got[0].expireTimeout, -1);
  EXPECT_TRUE(got[0].actions.empty());
  EXPECT_EQ(got[0].summary, "2 price alerts fired");
  EXPECT_EQ(got[0].body, "CAF\xC3\x89 quote 12 1/2 > 12\n\xE2\x82\xACX volume 1");
}

// A command's output ends by SIGPIPE when its reader goes, as cat's does;
// the bus library must not turn that off for the process.
TEST(DbusNotifierTest, SigpipeKeepsWhatTheProcessSetForIt) {
  TestSessionBus bus;
  NotificationListener listener(bus.address());
  struct sigaction before {};
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  ASSERT_EQ(::sigaction(SIGPIPE, &plain, &before), 0);
  DbusNotifier notifier(Env({{"DBUS_SESSION_BUS_ADDRESS", bus.address()}}));
  EXPECT_TRUE(notifier.notify({"x", "y"}).ok());
  struct sigaction after {};
  ::sigaction(SIGPIPE, &before, &after);
  EXPECT_EQ(after.sa_handler, SIG_DFL);
}

TEST(DbusNotifierTest, AServiceThatReadsMarkupGetsTheOperatorsEscaped) {
  TestSessionBus bus;
  NotificationListener listener(bus.address(), {"body", "body-markup"});
  DbusNotifier notifier(Env({{"DBUS_SESSION_BUS_ADDRESS", bus.address()}}));
  ASSERT_TRUE(notifier.notify({"a < b", "A&B quote 1 < 2\nB quote 3 > 2"}).ok());
  const std::vector<ReceivedNotification> got = listener.waitFor(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].summary, "a < b");  // never markup
  EXPECT_EQ(got[0].body, "A&amp;B quote 1 &lt; 2\nB quote 3 &gt; 2");
}

TEST(DbusNotifierTest, TheBusIsFoundInTheRuntimeFolderWhenNoAddressIsSet) {
  TestSessionBus bus;
  NotificationListener listener(bus.address());
  EXPECT_EQ(SessionBusAddress(Env({{"XDG_RUNTIME_DIR", bus.runtimeDir()}})),
            "unix:path=" + bus.runtimeDir() + "/bus");
  DbusNotifier notifier(Env({{"XDG_RUNTIME_DIR", bus.runtimeDir()}}));
  ASSERT_TRUE(notifier.notify({"1 new headline", "x"}).ok());
  EXPECT_EQ(listener.waitFor(1).size(), 1u);
  // The address wins over the folder.
  EXPECT_EQ(SessionBusAddress(Env({{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/x"},
                                   {"XDG_RUNTIME_DIR", bus.runtimeDir()}})),
            "unix:path=/x");
}

TEST(DbusNotifierTest, EachWayOfNotGettingThroughIsNamed) {
  test::ScopedTempDir empty;
  struct Case {
    std::map<std::string, std::string> env;
    std::string says;
  } cases[] = {
      {{}, "there is no session bus"},
      {{{"XDG_RUNTIME_DIR", empty.path()}}, "there is no session bus"},
      {{{"XDG_RUNTIME_DIR", "relative"}}, "there is no session bus"},
      {{{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + empty.file("bus")}},
       "the session bus at unix:path=" + empty.file("bus") + " cannot be reached: "},
  };
  for (const Case& c : cases) {
    DbusNotifier notifier(Env(c.env));
    const Status s = notifier.notify({"x", "y"});
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.message().rfind(c.says, 0), 0u) << s.message();
  }
  // A bus without a notification service.
  TestSessionBus bus;
  DbusNotifier notifier(Env({{"DBUS_SESSION_BUS_ADDRESS", bus.address()}}));
  const Status s = notifier.notify({"x", "y"});
  EXPECT_EQ(s.message(), "no notification service runs on the session bus");
}

TEST(Cp1252Utf8Test, EveryByteIsOneCharacter) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = Cp1252ToUtf8(all);
  // ASCII as it is; the Latin-1 range as its two bytes; 0x80-0x9F the code page's characters.
  EXPECT_EQ(utf8.substr(0, 127), all.substr(0, 127));
  EXPECT_EQ(Cp1252ToUtf8("\xE9\x80\x81\x9F\xFF"), "\xC3\xA9\xE2\x82\xAC\xC2\x81\xC5\xB8\xC3\xBF");
  std::size_t characters = 0;
  for (char c : utf8) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  EXPECT_EQ(characters, all.size());
}

}  // namespace
}  // namespace pw

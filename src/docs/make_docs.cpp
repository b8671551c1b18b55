// pw_make_docs: writes the manual page or a shell's completion script, made
// of the program's own tables, to standard output. The build runs it; it is
// not installed.
//   pw_make_docs manual SOURCE VERSION DATE
//   pw_make_docs bash|zsh|fish
#include <cstdio>
#include <string>
#include <vector>

#include "docs/completion_scripts.h"
#include "docs/manual_page.h"
#include "platform/console.h"
#include "platform/file_reader.h"
#include "platform/posix_file_system.h"

namespace {

constexpr std::size_t kSourceLimit = 1 << 20;

int Write(const std::string& text) {
  pw::OutputStream out(pw::kStandardOutput);
  out.write(text);
  if (pw::Status s = out.flush(); !s.ok()) {
    std::fprintf(stderr, "pw_make_docs: %s\n", s.message().c_str());
    return 1;
  }
  return 0;
}

int Manual(const std::string& sourcePath, const std::string& version, const std::string& date) {
  pw::PosixFileSystem files;
  std::string source;
  if (pw::Status s = pw::ReadWholeFile(files, sourcePath, kSourceLimit, source); !s.ok()) {
    std::fprintf(stderr, "pw_make_docs: %s\n", s.message().c_str());
    return 1;
  }
  return Write(pw::ManualPage({source, version, date, pw::CommandTable(), pw::SettingsOptions()}));
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 4 && args[0] == "manual") return Manual(args[1], args[2], args[3]);
  if (args.size() == 1) {
    const pw::CompletionModel model =
        pw::MakeCompletionModel(pw::CommandTable(), pw::SettingsOptions());
    if (args[0] == "bash") return Write(pw::BashCompletion(model));
    if (args[0] == "zsh") return Write(pw::ZshCompletion(model));
    if (args[0] == "fish") return Write(pw::FishCompletion(model));
  }
  std::fputs("usage: pw_make_docs manual SOURCE VERSION DATE | bash | zsh | fish\n", stderr);
  return 2;
}

/*
 * Stands in for message boxes, file dialogs, the shell and the Ctrl key. Each fake records what it
 * was asked and takes its reply from the front of a queue the test fills beforehand, with a fixed
 * reply once the queue is empty.
 */
#include "support/fake_services.h"

#include <utility>

namespace pw::test {

namespace {

void Record(FakeMessageBoxes& boxes, ShownMessage::Kind kind, std::string_view text) {
  boxes.shown.push_back({kind, std::string(text)});
  // The hook runs after the message is recorded and, for a question, before the answer is taken,
  // so it can still queue one.
  if (boxes.onShow) boxes.onShow(boxes.shown.back());
}

}  // namespace

void FakeMessageBoxes::stop(std::string_view text) {
  Record(*this, ShownMessage::kStop, text);
}

void FakeMessageBoxes::information(std::string_view text) {
  Record(*this, ShownMessage::kInformation, text);
}

bool FakeMessageBoxes::question(std::string_view text) {
  Record(*this, ShownMessage::kQuestion, text);
  if (answers.empty()) return true;
  bool a = answers.front();
  answers.pop_front();
  return a;
}

std::optional<std::string> FakeFileDialogs::saveAs(const std::string& proposedName) {
  proposed.push_back(proposedName);
  if (picks.empty()) return std::nullopt;
  auto p = picks.front();
  picks.pop_front();
  return p;
}

std::optional<std::string> FakeFileDialogs::open(const std::string& proposedName) {
  return saveAs(proposedName);
}

void FakeShell::open(const std::string& target, ShellDone done) {
  calls.push_back({"open", target});
  answer(std::move(done));
}

void FakeShell::print(std::string pdf, const std::string& title, ShellDone done) {
  calls.push_back({"print", title});
  printed.push_back(std::move(pdf));
  answer(std::move(done));
}

void FakeShell::answer(ShellDone done) {
  ShellResult result;
  if (!results.empty()) {
    result = results.front();
    results.pop_front();
  }
  if (deferred)
    pending_.emplace_back(std::move(done), std::move(result));
  else
    done(result);
}

void FakeShell::finish() {
  // The list is emptied first, so a callback that starts another deferred call adds to a new list
  // and not to the one being walked.
  auto pending = std::exchange(pending_, {});
  for (auto& [done, result] : pending) done(result);
}

bool FakeCtrlKey::pressedSinceLastQuery() {
  // The hook gets the number of earlier queries, 0 at the first, and runs before the key state is
  // read and cleared.
  if (onQuery) onQuery(queries);
  ++queries;
  bool p = pressed_;
  pressed_ = false;
  return p;
}

}  // namespace pw::test

#include "docs/shell_values.h"

#include "docs/shell_text.h"

namespace pw {

std::string ValueKindText(const CompletionOption& option) {
  switch (option.kind) {
    case ValueKind::kNone: return {};
    case ValueKind::kText: return "text";
    case ValueKind::kFile: return "file";
    case ValueKind::kFolder: return "folder";
    case ValueKind::kWord: {
      std::string text = "word";
      for (const std::string& w : option.words) text += " " + w;
      return text;
    }
  }
  return {};
}

std::string ValueArms(const std::vector<CompletionOption>& options, const std::string& indent) {
  std::string arms;
  for (const CompletionOption& o : options)
    if (o.kind != ValueKind::kNone)
      arms += indent + ShellQuoted(o.name) + ") printf '%s\\n' " + ShellQuoted(ValueKindText(o)) +
              "; return 0 ;;\n";
  return arms;
}

std::string CommandValueArms(const CompletionModel& model) {
  std::string arms;
  for (const CompletionCommand& c : model.commands) {
    const std::string values = ValueArms(c.options, "        ");
    if (!values.empty())
      arms += "    " + ShellQuoted(c.name) + ")\n      case $2 in\n" + values +
              "      esac\n      ;;\n";
  }
  return arms;
}

std::string CommandOptionArms(const CompletionModel& model) {
  std::string arms;
  for (const CompletionCommand& c : model.commands)
    if (!c.options.empty())
      arms += "    " + ShellQuoted(c.name) + ") printf '%s\\n' " +
              QuotedWords(NamesOf(c.options), ShellQuoted) + " ;;\n";
  return arms;
}

std::string CommandWordArms(const CompletionModel& model) {
  std::string arms;
  for (const std::string& prefix : CommandPrefixes(model))
    arms += "    " + ShellQuoted(prefix) + ") printf '%s\\n' " +
            QuotedWords(NextCommandWords(model, prefix), ShellQuoted) + " ;;\n";
  return arms;
}

std::string CommandArms(const CompletionModel& model, bool onlyTickers) {
  std::string arms;
  for (const CompletionCommand& c : model.commands)
    if (!onlyTickers || c.takesTickers) arms += "    " + ShellQuoted(c.name) + ") return 0 ;;\n";
  return arms;
}

std::vector<std::string> NamesOf(const std::vector<CompletionOption>& options) {
  std::vector<std::string> names;
  names.reserve(options.size());
  for (const CompletionOption& o : options) names.push_back(o.name);
  return names;
}

}  // namespace pw

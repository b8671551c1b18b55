/*
 * Builds the roff text of the manual page from a source with marks, the command table and the
 * option table. ManualPage fills the marks within lines first, then puts each generated section in
 * place of the line that holds its mark. Synopsis and Commands both use UsageLine, so they show a
 * command alike. Commands and Options read the same reader bits from opposite sides: which options
 * a command takes, and who takes an option.
 */
#include "docs/manual_page.h"

#include "docs/completion_model.h"
#include "docs/roff_text.h"
#include "docs/shell_text.h"

namespace pw {

namespace {

// A sentence of the tables' texts: its first letter capital, a full stop
// at its end.
std::string Sentence(std::string_view text) {
  std::string sentence = RoffText(text);
  // A text that begins with an option, such as "--all", is "\-\-all" by now: its first character
  // is a backslash, so the option keeps its spelling.
  if (!sentence.empty() && sentence[0] >= 'a' && sentence[0] <= 'z')
    sentence[0] = static_cast<char>(sentence[0] - 'a' + 'A');
  if (!sentence.empty() && sentence.back() != '.') sentence += '.';
  return sentence;
}

std::string OptionValue(const CommandOption& o) {
  if (*o.value == '\0') return {};
  if (o.kind != ValueKind::kWord) return std::string(" ").append(RoffItalic(o.value));
  std::string words;
  // With "a bc", end is 1 and rest becomes "bc"; there find fails and end is the size, 2. The
  // second std::min keeps remove_prefix from going past that last word.
  for (std::string_view rest = o.words; !rest.empty();) {
    const std::size_t end = std::min(rest.find(' '), rest.size());
    if (!words.empty()) words += '|';
    words += RoffBold(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return " " + words;
}

// The operands as CommandUsage shows them, TICKER in italics.
std::string Operands(OperandKind operands) {
  switch (operands) {
    case OperandKind::kTickers: return std::string(" [").append(RoffItalic("TICKER")) + "...]";
    case OperandKind::kTicker: return std::string(" ").append(RoffItalic("TICKER"));
    case OperandKind::kOptionalTicker: return std::string(" [").append(RoffItalic("TICKER")) + "]";
    case OperandKind::kWords: return std::string(" ").append(RoffItalic("WORDS")) + "...";
    case OperandKind::kNone: break;
  }
  return "";
}

// Required options stand bare, the others in brackets. The line begins with a font escape, so roff
// cannot take it for a request, and its line end lets it serve as the tag after .TP.
std::string UsageLine(const CommandInfo& c) {
  std::string line = RoffBold(c.name);
  const bool first = OperandsFirst(c.operands);
  if (first) line += Operands(c.operands);
  for (const CommandOption& o : c.options) {
    const std::string item = RoffBold(o.name) + OptionValue(o);
    line += o.required ? " " + item : " [" + item + "]";
  }
  if (!first) line += Operands(c.operands);
  return line + "\n";
}

std::string Synopsis(std::span<const CommandInfo> commands) {
  std::string text = ".B pellwick\n.RI [ options ]\n";
  for (const CommandInfo& c : commands)
    text += ".br\n.B pellwick\n.RI [ options ]\n" + UsageLine(c);
  return text;
}

// "the window, get and quotes": who takes options of readers.
std::string Takers(std::span<const CommandInfo> commands, unsigned readers) {
  std::vector<std::string> names;
  if ((readers & kReadByWindow) != 0) names.push_back("the window");
  for (const CommandInfo& c : commands)
    if ((c.reads & readers) != 0) names.push_back(RoffBold(c.name));
  std::string text;
  for (std::size_t k = 0; k < names.size(); ++k)
    text += (k == 0 ? "" : k + 1 == names.size() ? " and " : ", ") + names[k];
  return text;
}

std::string Commands(const ManualInput& in) {
  std::string text;
  for (const CommandInfo& c : in.commands) {
    text += ".TP\n" + UsageLine(c) + RoffText(OneLine(c.details)) + "\n";
    if (!c.options.empty()) {
      text += ".RS\n";
      for (const CommandOption& o : c.options)
        text += ".TP\n" + RoffBold(o.name) + OptionValue(o) + "\n" + Sentence(o.help) + "\n";
      text += ".RE\n";
    }
    std::vector<std::string> settings;
    // Options without an environment variable are passed over, just as Options gives them no
    // "Taken by" line, so the two sections agree.
    for (const SettingsOptionInfo& o : in.options)
      if (!o.environment.empty() && (o.readers & c.reads) != 0)
        settings.push_back(RoffBold(o.option));
    if (settings.empty()) continue;
    text += ".IP\nOf the options below it takes ";
    for (std::size_t k = 0; k < settings.size(); ++k)
      text += (k == 0 ? "" : k + 1 == settings.size() ? " and " : ", ") + settings[k];
    text += ".\n";
  }
  return text;
}

std::string Options(const ManualInput& in) {
  std::string text;
  for (const SettingsOptionInfo& o : in.options) {
    text += ".TP\n" + RoffBold(o.option);
    if (!o.value.empty()) text.append(" ").append(RoffItalic(o.value));
    text.append("\n").append(Sentence(OneLine(o.manual))).append("\n");
    if (!o.shownDefault.empty()) text += "Default: " + RoffText(o.shownDefault) + ".\n";
    if (o.environment.empty()) continue;
    text += "Environment: " + RoffBold(o.environment) + (o.value.empty() ? "=1" : "") + ".\n";
    text += "Taken by " + Takers(in.commands, o.readers) + ".\n";
  }
  // .PP ends the indented list; without it the note would run into the last option's text.
  return text + ".PP\n" + RoffText(OneLine(kHostNote)) + "\n";
}

std::string Environment(const ManualInput& in) {
  std::string text;
  for (const SettingsOptionInfo& o : in.options) {
    if (o.environment.empty()) continue;
    text += ".TP\n.B " + std::string(o.environment) + "\n";
    if (o.value.empty())
      text += "1: as " + RoffBold(o.option) + "; 0: off (the option still turns it on).\n";
    else
      text += "The value of " + RoffBold(o.option) + " where the option is not given.\n";
  }
  return text;
}

// The line that is only mark (with its line end) replaced by lines.
void FillLine(std::string& text, std::string_view mark, const std::string& lines) {
  // The line ends on both sides keep a mark mentioned within a sentence from matching; a mark on
  // the text's very first line is not found either.
  const std::size_t at = text.find(std::string("\n").append(mark).append("\n"));
  // The line end before the mark stays and the one behind it goes, so lines must bring its own: in
  // "a\n@X@\nb" at is 1, and the four characters from 2 are replaced.
  if (at != std::string::npos) text.replace(at + 1, mark.size() + 1, lines);
}

}  // namespace

std::string ManualPage(const ManualInput& in) {
  // Filled before the sections go in, so a text of the tables that happens to hold one of these
  // marks is left alone.
  std::string page = FillMarks(
      in.source, {{"@VERSION@", std::string(in.version)}, {"@DATE@", std::string(in.date)}});
  FillLine(page, "@SYNOPSIS@", Synopsis(in.commands));
  FillLine(page, "@COMMANDS@", Commands(in));
  FillLine(page, "@OPTIONS@", Options(in));
  FillLine(page, "@ENVIRONMENT@", Environment(in));
  return page;
}

}  // namespace pw

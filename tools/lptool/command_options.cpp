#include "tools/lptool/command_options.h"

#include <QStringList>
#include <iostream>

#include "platform/widgets/command_line_help.h"

namespace lptool {
namespace {

QStringList toQt(const std::vector<std::string>& arguments) {
  QStringList out;
  for (std::size_t i = 0; i < arguments.size(); ++i)
    if (i != 1) out << QString::fromStdString(i == 0 ? arguments[0] + " " + arguments[1] : arguments[i]);
  return out;
}

}  // namespace

int usage(const std::string& text) {
  std::cerr << "lptool: " << text << " (veja --help)\n";
  return kCommandUsage;
}

std::optional<int> parse(QCommandLineParser& parser, const std::vector<std::string>& arguments) {
  const QCommandLineOption help = parser.addHelpOption();
  if (!parser.parse(toQt(arguments))) return usage(parser.errorText().toStdString());
  if (parser.isSet(help)) {
    // The usage line names the command too.
    std::string text = platform::commandLineHelp(parser).toStdString();
    if (const auto at = text.find("lptool "); at != std::string::npos) text.insert(at + 7, arguments[1] + " ");
    std::cout << text;
    return 0;
  }
  return std::nullopt;
}

}  // namespace lptool

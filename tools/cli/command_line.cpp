#include "tools/cli/command_line.h"

#include <cstdio>
#include <vector>

#include "game/version.h"

namespace cli {
namespace {

// CLI11's messages can span lines (a validator's reason); a usage error stays one line.
std::string OneLine(std::string message) {
  for (char& c : message)
    if (c == '\n') c = ' ';
  while (!message.empty() && message.back() == ' ') message.pop_back();
  return message;
}

}  // namespace

std::string VersionLine(const std::string& program) {
  return program + " " + skidlane::Version() + " (revision " + skidlane::Revision() + ")";
}

void AddVersion(CLI::App& app) {
  app.set_version_flag("--version", VersionLine(app.get_name()));
}

std::optional<int> Parse(CLI::App& app, int argc, const char* const* argv) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    std::fputs(app.help("", CLI::AppFormatMode::All).c_str(), stdout);
    return 0;
  } catch (const CLI::CallForVersion&) {
    std::printf("%s\n", VersionLine(app.get_name()).c_str());
    return 0;
  } catch (const CLI::RequiredError& error) {
    // CLI11 checks what is required before what is left over; an unknown option is the fault
    // to name first (it is why the rest went missing).
    const std::vector<std::string> extra = app.remaining();
    if (!extra.empty() && extra.front().rfind("-", 0) == 0)
      return UsageError(app, "The following argument was not expected: " + extra.front());
    return UsageError(app, OneLine(error.what()));
  } catch (const CLI::ParseError& error) {
    return UsageError(app, OneLine(error.what()));
  }
  return std::nullopt;
}

int UsageError(const CLI::App& app, const std::string& message) {
  std::fprintf(stderr, "%s: %s (%s --help lists the options)\n", app.get_name().c_str(),
               message.c_str(), app.get_name().c_str());
  return kUsageError;
}

}  // namespace cli

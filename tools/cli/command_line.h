#pragma once
// The command line every program and tool shares. `-h`/`--help` prints the options and
// `--version` the version line, both exiting 0; a usage error (an unknown option, a missing or
// bad value) is one line on stderr and exit status 2.
//
//   CLI::App app{"What the tool does", "skidlane_sometool"};
//   cli::AddVersion(app);
//   ... app.add_option(...) ...
//   if (std::optional<int> done = cli::Parse(app, argc, argv)) return *done;
//   if (bad combination) return cli::UsageError(app, "--a needs --b");
#include <CLI/CLI.hpp>
#include <optional>
#include <string>

namespace cli {

// Exit status of a usage error, for every program.
inline constexpr int kUsageError = 2;

// "NAME 0.1.0 (revision v0.1-12-gabc1234)".
std::string VersionLine(const std::string& program);

// --version prints VersionLine(app's name).
void AddVersion(CLI::App& app);

// Parses the command line; an exit status when the program ends here (0 after --help or
// --version, kUsageError after a usage error, said in one line), nothing when it goes on.
std::optional<int> Parse(CLI::App& app, int argc, const char* const* argv);

// Says "NAME: MESSAGE (NAME --help lists the options)" on stderr; returns kUsageError.
int UsageError(const CLI::App& app, const std::string& message);

}  // namespace cli

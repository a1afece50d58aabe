// Where a program finds its content: the folder asked for, then beside the program (a prefix's
// bin/ or games/), and the source tree only for a program inside its build tree. Without
// content the error names every place looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "platform/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// SKIDLANE_CONTENT set (or unset) for one test, as it was afterwards.
class ScopedContentVariable {
 public:
  explicit ScopedContentVariable(const std::optional<std::string>& value) {
    if (const char* old = std::getenv("SKIDLANE_CONTENT")) old_ = old;
    if (value)
      setenv("SKIDLANE_CONTENT", value->c_str(), 1);
    else
      unsetenv("SKIDLANE_CONTENT");
  }
  ~ScopedContentVariable() {
    if (old_)
      setenv("SKIDLANE_CONTENT", old_->c_str(), 1);
    else
      unsetenv("SKIDLANE_CONTENT");
  }

 private:
  std::optional<std::string> old_;
};

TEST(ContentRoot, FoundBesideTheProgramOrNamedWhereItWasLookedFor) {
  TempDir temp;
  const fs::path prefix = temp.path() / "prefix";
  fs::create_directories(prefix / "share" / "skidlane" / "content");
  fs::create_directories(temp.path() / "bare" / "bin");
  const fs::path installed = fs::canonical(prefix / "share" / "skidlane" / "content");
  struct Case {
    const char* what;
    std::optional<std::string> variable;
    fs::path override_dir;
    fs::path program;
    std::optional<fs::path> found;  // empty: an error
    std::string error;              // part of the error
  };
  const Case cases[] = {
      {"a prefix's bin/", {}, {}, prefix / "bin" / "skidlane", installed, ""},
      {"a prefix's games/", {}, {}, prefix / "games" / "skidlane", installed, ""},
      {"asked for", {}, installed, temp.path() / "bare" / "bin" / "skidlane", installed, ""},
      {"from the environment",
       installed.string(),
       {},
       temp.path() / "bare" / "bin" / "x",
       installed,
       ""},
      // Installed without its content: never the build machine's source tree.
      {"missing beside the program",
       {},
       {},
       temp.path() / "bare" / "bin" / "skidlane",
       {},
       (temp.path() / "bare" / "share" / "skidlane" / "content").string()},
      {"asked for, not there",
       {},
       temp.path() / "none",
       prefix / "bin" / "skidlane",
       {},
       (temp.path() / "none").string() + " is not a folder"},
      {"the environment names no folder",
       (temp.path() / "gone").string(),
       {},
       prefix / "bin" / "skidlane",
       {},
       "SKIDLANE_CONTENT names " + (temp.path() / "gone").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedContentVariable variable(c.variable);
    Result<fs::path> located = LocateContentRoot(c.override_dir, c.program);
    if (c.found) {
      ASSERT_TRUE(located) << located.error();
      EXPECT_EQ(fs::canonical(*located), *c.found);
      EXPECT_EQ(FindContentRoot(c.override_dir, c.program), *located);
    } else {
      ASSERT_FALSE(located) << *located;
      EXPECT_NE(located.error().find(c.error), std::string::npos) << located.error();
      EXPECT_TRUE(FindContentRoot(c.override_dir, c.program).empty());
    }
  }
  {
    SCOPED_TRACE("missing beside the program: what to do");
    ScopedContentVariable variable(std::nullopt);
    Result<fs::path> located = LocateContentRoot({}, temp.path() / "bare" / "bin" / "skidlane");
    ASSERT_FALSE(located);
    EXPECT_NE(located.error().find("--content"), std::string::npos) << located.error();
    EXPECT_NE(located.error().find("SKIDLANE_CONTENT"), std::string::npos) << located.error();
  }
}

// This test program runs inside its build tree, so it plays the source tree's content.
TEST(ContentRoot, AProgramInItsBuildTreeFallsBackToTheSourceContent) {
  ScopedContentVariable variable(std::nullopt);
  Result<fs::path> located = LocateContentRoot();
  ASSERT_TRUE(located) << located.error();
  EXPECT_EQ(fs::canonical(*located), fs::canonical(SKIDLANE_SOURCE_CONTENT));
}

}  // namespace
}  // namespace platform

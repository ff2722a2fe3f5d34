// Lexical paths of both flavours and Windows argument quoting, as tables.
#include "paths.h"

#include <gtest/gtest.h>

using namespace velorin;

// Checks path cleaning, joining and Windows argument quoting on literal strings. Nothing touches
// the disk, so both path styles can be tested on either system.
TEST(Paths, CleansPosixPaths) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "."},          {"/", "/"},           {"a//b", "a/b"},      {"/a/./b/", "/a/b"},
      {"/a/../..", "/"},  {"../a", "../a"},     {"a/../../b", "../b"}, {"/x/y/../../z", "/z"},
  };
  for (auto [in, want] : cases) EXPECT_EQ(cleanPosixPath(in), want) << in;
}

TEST(Paths, CleansWindowsPaths) {
  // The drive root or \\host\share is the floor that dots cannot climb above, so C:\..\.. stays
  // C:\.
  const std::pair<const char*, const char*> cases[] = {
      {"C:/Users/Ann/", "C:\\Users\\Ann"},
      {"C:\\Users\\\\Ann\\.\\AppData\\..\\x", "C:\\Users\\Ann\\x"},
      {"C:\\..\\..", "C:\\"},
      {"\\\\host\\share\\a\\..\\b", "\\\\host\\share\\b"},
      {"AppData/Local", "AppData\\Local"},
      {"", "."},
  };
  for (auto [in, want] : cases) EXPECT_EQ(cleanWindowsPath(in), want) << in;
}

TEST(Paths, JoinsAndSkipsEmptyParts) {
  // The part already ending in a separator gets no second one.
  EXPECT_EQ(joinWindowsPath({"C:\\Users\\A B\\", "", "Velorin"}), "C:\\Users\\A B\\Velorin");
  EXPECT_EQ(joinWindowsPath({"", "AppData", "Local"}), "AppData\\Local");
  EXPECT_EQ(joinPosixPath({"/home/u/", "velorin", "profile"}), "/home/u/velorin/profile");
  EXPECT_EQ(joinPosixPath({"", ""}), "");
}

TEST(Paths, QuotesWindowsArguments) {
  // Backslashes matter only before a quote. In the quoted folder path the last one is doubled, or
  // it would escape the closing quote; without spaces there are no quotes and it stays single. In
  // a\"b the backslash is doubled and the quote gets its own, making three.
  const std::pair<const char*, const char*> cases[] = {
      {"--no-first-run", "--no-first-run"},
      {"", "\"\""},
      {"--user-data-dir=C:\\Users\\Ann Lee\\AppData\\Local\\Velorin\\profile",
       "\"--user-data-dir=C:\\Users\\Ann Lee\\AppData\\Local\\Velorin\\profile\""},
      {"C:\\dir with space\\", "\"C:\\dir with space\\\\\""},
      {"C:\\nospace\\", "C:\\nospace\\"},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\\"b", "a\\\\\\\"b"},
      {"\"C:\\Program Files\\V\\Velorin.exe\" --uninstall", "\"\\\"C:\\Program Files\\V\\Velorin.exe\\\" --uninstall\""},
      {"tab\there", "\"tab\there\""},
  };
  for (auto [in, want] : cases) EXPECT_EQ(quoteWindowsArg(in), want) << in;
  EXPECT_EQ(windowsCommandLine({"a b", "c"}), "\"a b\" c");
}

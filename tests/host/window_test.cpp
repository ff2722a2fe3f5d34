// The Windows browser candidates and the arguments the app window gets.
#include "window.h"

#include <gtest/gtest.h>

using namespace velorin;

// The order of the result is the order of preference: for each root first Edge, then Chrome, so
// three roots give six paths. The roots are made up, which shows that candidates are listed
// whether or not they exist.
TEST(Window, TriesRootsBeforeBrowsersAndSkipsEmptyRoots) {
  EXPECT_EQ(windowsBrowserCandidates("C:\\PF86", "C:\\PF", "C:\\Users\\A B\\AppData\\Local"),
            (std::vector<std::string>{
                "C:\\PF86\\Microsoft\\Edge\\Application\\msedge.exe",
                "C:\\PF86\\Google\\Chrome\\Application\\chrome.exe",
                "C:\\PF\\Microsoft\\Edge\\Application\\msedge.exe",
                "C:\\PF\\Google\\Chrome\\Application\\chrome.exe",
                "C:\\Users\\A B\\AppData\\Local\\Microsoft\\Edge\\Application\\msedge.exe",
                "C:\\Users\\A B\\AppData\\Local\\Google\\Chrome\\Application\\chrome.exe",
            }));
  // An empty root must add nothing. Joined as it is, it would give "\Microsoft\Edge\...", a path
  // from the root of the current drive.
  EXPECT_EQ(windowsBrowserCandidates("", "C:\\PF", ""),
            (std::vector<std::string>{"C:\\PF\\Microsoft\\Edge\\Application\\msedge.exe",
                                      "C:\\PF\\Google\\Chrome\\Application\\chrome.exe"}));
}

// The profile path contains a space and still stays one element without quotes. The comparison
// also fixes the order of the arguments.
TEST(Window, PassesTheSixArguments) {
  EXPECT_EQ(windowArguments(kPageAddress, "C:\\Users\\A B\\AppData\\Local\\Velorin\\profile"),
            (std::vector<std::string>{"--app=http://127.0.0.1:47651/",
                                      "--user-data-dir=C:\\Users\\A B\\AppData\\Local\\Velorin\\profile",
                                      "--no-first-run", "--no-default-browser-check",
                                      "--disable-features=msEdgeSidebarV2,msHubApps", "--window-size=1280,860"}));
}

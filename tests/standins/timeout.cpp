// A stand-in for the system's `timeout` in tests: `timeout /t N [/nobreak]` waits N seconds.
#include <windows.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  int seconds = 0;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "/t") == 0 || std::strcmp(argv[i], "/T") == 0) seconds = std::atoi(argv[i + 1]);
  if (seconds > 0) Sleep(static_cast<DWORD>(seconds) * 1000);
  return 0;
}

// Reads a shell link (.lnk) back through the shell link object and prints, one per line in
// UTF-8: target, working folder, icon path, icon index, description, arguments.
// Usage: read_shortcut FILE.lnk   (exit code 1 when the file cannot be loaded)
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shobjidl.h>

#include <cstdio>
#include <string>

static std::string utf8(const wchar_t* s) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, s, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, s, -1, out.data(), n, nullptr, nullptr);
  return out;
}

int main() {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argc < 2) return 2;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IShellLinkW* link = nullptr;
  IPersistFile* file = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link))) ||
      FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) ||
      FAILED(file->Load(argv[1], STGM_READ)))
    return 1;
  wchar_t buf[4 * MAX_PATH];
  int index = -1;
  link->GetPath(buf, 4 * MAX_PATH, nullptr, SLGP_RAWPATH);
  std::printf("%s\n", utf8(buf).c_str());
  buf[0] = 0;
  link->GetWorkingDirectory(buf, 4 * MAX_PATH);
  std::printf("%s\n", utf8(buf).c_str());
  buf[0] = 0;
  link->GetIconLocation(buf, 4 * MAX_PATH, &index);
  std::printf("%s\n%d\n", utf8(buf).c_str(), index);
  buf[0] = 0;
  link->GetDescription(buf, 4 * MAX_PATH);
  std::printf("%s\n", utf8(buf).c_str());
  buf[0] = 0;
  link->GetArguments(buf, 4 * MAX_PATH);
  std::printf("%s\n", utf8(buf).c_str());
  file->Release();
  link->Release();
  return 0;
}

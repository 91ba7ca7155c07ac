/*
 * Windows versions of the process helpers. Arguments and environment values are read as UTF-16
 * from the system and turned into UTF-8 text, ignoring the argc and argv the caller passes.
 * OwnProgramPath grows its buffer until the module path fits. RunInstead rebuilds a command line
 * from the process's own arguments, with the new program in place of the first, and starts it as a
 * child that inherits the standard handles. It then waits for the child and returns its exit code,
 * since a Windows process cannot be replaced.
 */
#include "fileio/processcalls.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// after windows.h
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

#include "fileio/filecalls.h"
#include "fileio/utf8path.h"

namespace {
// The command line as CommandLineToArgvW splits it: each argument quoted,
// with backslashes before a quote doubled.
std::wstring Quoted(const std::wstring& argument) {
  // A non-empty argument with no whitespace or quote goes through unchanged; an empty one still
  // needs "" so that it is not lost. For example, a b"c becomes "a b\"c".
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote become 2n+1, so that the quote stays literal: x\" gives x\\\".
    // Backslashes before any other character stay as they are, since they are literal there.
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

std::vector<std::wstring> WideArguments() {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::wstring> arguments;
  if (wide == nullptr) return arguments;
  // The strings are copied out before LocalFree releases the single block that CommandLineToArgvW
  // allocated. A failed split yields no arguments at all.
  arguments.assign(wide, wide + count);
  ::LocalFree(wide);
  return arguments;
}
}  // namespace

std::vector<std::string> ProgramArguments(int, char**) {
  std::vector<std::string> arguments;
  const std::vector<std::wstring> wide = WideArguments();
  // Index 0 is the program's own name and is skipped, which matches the POSIX version dropping
  // argv[0].
  for (std::size_t i = 1; i < wide.size(); ++i) arguments.push_back(Utf8Text(std::filesystem::path(wide[i])));
  return arguments;
}

std::string EnvironmentVariable(const char* name) {
  const std::wstring wideName = Utf8Path(name).wstring();
  // An unset variable and an empty one both come back as "".
  const wchar_t* value = ::_wgetenv(wideName.c_str());
  return value != nullptr ? Utf8Text(std::filesystem::path(value)) : std::string();
}

// Text written by the program (decode, search, html) is the same bytes as
// on Linux: LF stays LF.
void UseBinaryStandardStreams() {
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
}

std::string OwnProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A result of 0 is failure. A result equal to the buffer size means the path was cut off, so
    // the buffer is doubled (260, then 520, and so on) and the call repeats.
    if (length == 0) return std::string();
    if (length < path.size()) {
      path.resize(length);
      return Utf8Text(std::filesystem::path(path));
    }
    path.resize(path.size() * 2);  // cut off: try a longer buffer
  }
}

std::string ProgramFileName(const std::string& name) { return name + ".exe"; }

bool IsRunnableProgram(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(Utf8Path(path).c_str());
  // Any existing entry that is not a directory counts as runnable. The extension is not checked.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Windows cannot replace a process: the other program runs as a child with
// this one's standard handles, and its exit code is passed on.
THandOver RunInstead(const std::string& program, int, char**) {
  const std::wstring path = Utf8Path(program).wstring();
  std::vector<std::wstring> arguments = WideArguments();
  std::wstring commandLine = Quoted(path);
  // The first argument becomes the new program's path. The remaining arguments come from this
  // process's own command line, each quoted again.
  for (std::size_t i = 1; i < arguments.size(); ++i) commandLine += L" " + Quoted(arguments[i]);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // STARTF_USESTDHANDLES, together with handle inheritance set to TRUE below, makes the child
  // write to the same console, pipe or file.
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  // C stream buffers are flushed first, so this process's pending output appears before the
  // child's.
  std::fflush(nullptr);
  THandOver outcome;
  if (!::CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
    outcome.Error = SystemErrorText(std::error_code(static_cast<int>(::GetLastError()), std::system_category()));
    return outcome;
  }
  ::CloseHandle(process.hThread);
  ::WaitForSingleObject(process.hProcess, INFINITE);
  // If GetExitCodeProcess fails, the code stays 1 and is reported as a failure.
  DWORD code = 1;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hProcess);
  outcome.Started = true;
  outcome.ExitCode = static_cast<int>(code);
  return outcome;
}

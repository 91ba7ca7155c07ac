#include "fileio/processcalls.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::string EnvironmentVariable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// POSIX streams never translate line ends.
void UseBinaryStandardStreams() {}

std::string OwnProgramPath() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.string();
}

std::string ProgramFileName(const std::string& name) { return name; }

bool IsRunnableProgram(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

// The program replaces this one (execv): the same process, so the caller's
// wait sees the other program's exit code. Returns only when it failed.
THandOver RunInstead(const std::string& program, int argc, char** argv) {
  std::vector<char*> arguments(argv, argv + argc);
  if (arguments.empty()) arguments.push_back(nullptr);
  arguments[0] = const_cast<char*>(program.c_str());
  arguments.push_back(nullptr);
  ::execv(program.c_str(), arguments.data());
  THandOver failed;
  failed.Error = std::strerror(errno);
  return failed;
}

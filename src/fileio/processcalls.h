#pragma once
// The program's own process, on one side of the platform line
// (processcalls_posix.cpp, processcalls_windows.cpp): its arguments as
// UTF-8, standard output that writes bytes as they are, where the program
// lies, and handing a command over to another program.

#include <string>
#include <vector>

// The arguments after the program's name, as UTF-8 text (on Windows taken
// from the wide command line, so that no name is lost to the code page).
std::vector<std::string> ProgramArguments(int argc, char** argv);

// The value of an environment variable as UTF-8; empty when it is unset.
std::string EnvironmentVariable(const char* name);

// Standard output and error write bytes unchanged (no LF to CR LF).
void UseBinaryStandardStreams();

// The full path of the running program; empty when it cannot be told.
std::string OwnProgramPath();

// The file name of a program of ours on this platform ("zebtool-full",
// "zebtool-full.exe").
std::string ProgramFileName(const std::string& name);

// Whether path names a program that can be started.
bool IsRunnableProgram(const std::string& path);

// What became of a program run in place of this one.
struct THandOver {
  bool Started = false;
  // The program's exit code as the system gives it: on Windows a program
  // ended by an exception exits with its code (0xC0000005 and the like).
  int ExitCode = 0;
  std::string Error;  // why it could not be started
};

// Runs program with this program's arguments, its standard handles and its
// environment, in place of this one. Where the system replaces the process
// (POSIX), it returns only when the program could not be started.
THandOver RunInstead(const std::string& program, int argc, char** argv);

#pragma once
// What a test can do where it runs. The suites run on Linux and, cross-built,
// under wine: a test of something Windows does not have (FIFOs, mode bits,
// /dev/full, mounting a small disk) skips there and says why.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <string>

#ifdef _WIN32
inline constexpr bool OnWindows = true;
#else
inline constexpr bool OnWindows = false;
#endif

#define ZEB_POSIX_ONLY(reason)                                    \
  do {                                                            \
    if (OnWindows) GTEST_SKIP() << "not on Windows: " << (reason); \
  } while (false)

// Sets an environment variable for this process and the programs it starts.
inline void SetEnvironment(const std::string& name, const std::string& value, bool overwrite = true) {
  if (!overwrite && std::getenv(name.c_str()) != nullptr) return;
#ifdef _WIN32
  _putenv_s(name.c_str(), value.c_str());
#else
  setenv(name.c_str(), value.c_str(), 1);
#endif
}

// Makes a symbolic link, or skips the test where links cannot be made (wine
// has none; Windows only for administrators or in developer mode).
#define ZEB_LINK_OR_SKIP(target, link)                                                    \
  do {                                                                                    \
    std::error_code linkError;                                                            \
    std::filesystem::create_symlink((target), (link), linkError);                         \
    if (linkError && OnWindows) GTEST_SKIP() << "no symbolic links here: " << linkError.message(); \
    ASSERT_FALSE(linkError) << linkError.message();                                       \
  } while (false)

// An error where the system's own code differs by platform (Windows' codes
// are not POSIX's): on Windows only that there is one.
#define ZEB_EXPECT_ERROR(error, posixCondition)      \
  do {                                               \
    if (OnWindows) {                                 \
      EXPECT_TRUE(error);                            \
    } else {                                         \
      EXPECT_EQ((error), (posixCondition));          \
    }                                                \
  } while (false)

inline void UnsetEnvironment(const std::string& name) {
#ifdef _WIN32
  _putenv_s(name.c_str(), "");
#else
  unsetenv(name.c_str());
#endif
}

// Whether the test runs under wine (which has its own fonts, not the Linux
// build's Liberation fonts: tests of exact font metrics skip there).
bool UnderWine();  // support/environment.cpp

#define ZEB_NOT_UNDER_WINE(reason)                                  \
  do {                                                              \
    if (UnderWine()) GTEST_SKIP() << "not under wine: " << (reason); \
  } while (false)

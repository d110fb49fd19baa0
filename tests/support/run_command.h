#pragma once
// Runs a shell command for a test, collecting what it prints; returns its exit status, or -1
// when the command could not be started.
#include <stdio.h>
#include <sys/wait.h>

#include <string>

namespace testing_support {

inline int runCommand(const std::string& command, std::string& out) {
  FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  return WEXITSTATUS(pclose(p));
}

}  // namespace testing_support

// redoubt: the game. See --help for the options.
#include <cstdio>

#include "engine/app/app_options.h"
#include "engine/app/application.h"

// Written by the build (cmake/BuildInfo.cmake).
extern const char* const kRedoubtVersion;
extern const char* const kRedoubtCommit;

int main(int argc, char** argv) {
  engine::AppOptions options;
  std::string error;
  // A rejected command line ends with status 2 and the parser's message on stderr.
  if (!engine::parseAppOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "redoubt: %s\n", error.c_str());
    return 2;
  }
  // Help and version return before the Application is constructed; with both given, help wins.
  if (options.help) {
    std::fputs(engine::appHelpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("redoubt %s (commit %s)\n", kRedoubtVersion, kRedoubtCommit);
    return 0;
  }
  engine::Application app(options);
  // The content check replaces the run, and its result becomes the exit status.
  if (options.checkContent) return app.checkContent();
  return app.run();
}

/*
 * Passes the program's arguments and standard streams to RunCli and returns its exit code.
 */
#include <cstdio>

#include "cli/cli.h"
#include "platform/program_arguments.h"

int main(int argc, char** argv) {
  kav::ProgramArguments arguments(argc, argv);
  return kav::RunCli(arguments.Count(), arguments.Values(), stdout, stderr);
}

/*
 * Passes the arguments and standard streams to RunCli, whose result becomes the exit status.
 */
#include <cstdio>

#include "cli/cli.h"

int main(int argc, char** argv) { return kav::RunCli(argc, argv, stdout, stderr); }

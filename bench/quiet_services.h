#pragma once
// The benchmarks' services: the core's quiet ones.
#include "platform/quiet_services.h"

namespace kav::bench {

using kav::QuietReporter;
using kav::QuietUi;

}  // namespace kav::bench

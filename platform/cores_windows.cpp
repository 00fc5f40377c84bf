/*
 * Counts the set bits of the affinity mask, so 0b1011 gives 3.
 */
#include <windows.h>

#include <bit>
#include <thread>

#include "platform/cores.h"

namespace kav {

unsigned UsableCores() {
  DWORD_PTR process = 0, system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
    return static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(process)));
  // A zero mask, as when threads span several processor groups, leads here, and this count may be
  // 0 too.
  const unsigned reported = std::thread::hardware_concurrency();
  return reported ? reported : 1;
}

}  // namespace kav

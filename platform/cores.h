#pragma once
// How many cores this process may run on: the ones its affinity mask allows (a container or
// taskset may give it fewer than the machine has), at least 1.
namespace kav {

unsigned UsableCores();

}  // namespace kav

/*
 * Counts the CPUs in the affinity mask, else the hardware threads.
 */
#include "audio/usable_processors.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace audio {

int usableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    // Reached, for instance, when the kernel's mask outgrows cpu_set_t; hardware_concurrency() may
    // return 0.
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace audio

#pragma once

namespace audio {

// Processors this process may run on (taskset and cgroups narrow it below the
// machine's count); at least 1.
int usableProcessors();

}  // namespace audio

#pragma once

#include "chart/chord_code_store.h"
#include "styles/code_pass.h"

namespace cli {

// The drawing commands' names for the shared chord-code pass.
using styles::chartChordCodes;
using styles::CodePass;
using styles::kCodePassStyle;

}  // namespace cli

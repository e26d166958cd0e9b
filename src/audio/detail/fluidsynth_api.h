#pragma once

#include <fluidsynth.h>

#include "audio/detail/lazy_api.h"
#include "foundation/result.h"

#define ZORVI_FLUIDSYNTH_FUNCTIONS(X) \
    X(delete_fluid_settings)          \
    X(delete_fluid_synth)             \
    X(fluid_set_log_function)         \
    X(fluid_settings_setint)          \
    X(fluid_settings_setnum)          \
    X(fluid_synth_add_sfont)          \
    X(fluid_synth_cc)                 \
    X(fluid_synth_channel_pressure)   \
    X(fluid_synth_key_pressure)       \
    X(fluid_synth_noteoff)            \
    X(fluid_synth_noteon)             \
    X(fluid_synth_pin_preset)         \
    X(fluid_synth_pitch_bend)         \
    X(fluid_synth_process)            \
    X(fluid_synth_program_change)     \
    X(fluid_synth_program_select)     \
    X(fluid_synth_remove_sfont)       \
    X(fluid_synth_set_channel_type)   \
    X(fluid_synth_get_sfont_by_id)    \
    X(fluid_synth_sfload)             \
    X(fluid_synth_system_reset)       \
    X(new_fluid_settings)             \
    X(new_fluid_synth)

namespace audio::detail {

// The functions of the synthesizer we call, resolved when first needed.
struct FluidSynthApi {
    ZORVI_FLUIDSYNTH_FUNCTIONS(ZORVI_LAZY_MEMBER)
};

// Opens the library once; later calls answer the first outcome. Call it before
// any of the functions of fluidsynth_calls.h.
foundation::Status loadFluidSynth();
const FluidSynthApi& fluidsynthApi();

}  // namespace audio::detail

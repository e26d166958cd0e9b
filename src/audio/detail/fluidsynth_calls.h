/*
 * Turns the plain names of FluidSynth functions into members of the table that fluidsynthApi()
 * returns, so fluid_synth_noteon(...) at a call site goes through a function pointer instead of a
 * linked symbol. The first use of that table opens the library, but a failure shows only in the
 * status of loadFluidSynth(), which has to be checked before any of these names is used.
 */
#pragma once

// Routes the calls of this file to the library opened by loadFluidSynth() (see
// fluidsynth_api.h), so call sites read as plain calls of the library.
#include "audio/detail/fluidsynth_api.h"

// A macro is not expanded again inside its own expansion, so the member after the dot keeps its
// name. Declarations of the same functions have to come before these defines, because the replaced
// name would no longer parse there. A function without a define here would be called as a linked
// symbol.
#define delete_fluid_settings (::audio::detail::fluidsynthApi().delete_fluid_settings)
#define delete_fluid_synth (::audio::detail::fluidsynthApi().delete_fluid_synth)
#define fluid_set_log_function (::audio::detail::fluidsynthApi().fluid_set_log_function)
#define fluid_settings_setint (::audio::detail::fluidsynthApi().fluid_settings_setint)
#define fluid_settings_setnum (::audio::detail::fluidsynthApi().fluid_settings_setnum)
#define fluid_synth_add_sfont (::audio::detail::fluidsynthApi().fluid_synth_add_sfont)
#define fluid_synth_cc (::audio::detail::fluidsynthApi().fluid_synth_cc)
#define fluid_synth_channel_pressure (::audio::detail::fluidsynthApi().fluid_synth_channel_pressure)
#define fluid_synth_key_pressure (::audio::detail::fluidsynthApi().fluid_synth_key_pressure)
#define fluid_synth_noteoff (::audio::detail::fluidsynthApi().fluid_synth_noteoff)
#define fluid_synth_noteon (::audio::detail::fluidsynthApi().fluid_synth_noteon)
#define fluid_synth_pin_preset (::audio::detail::fluidsynthApi().fluid_synth_pin_preset)
#define fluid_synth_pitch_bend (::audio::detail::fluidsynthApi().fluid_synth_pitch_bend)
#define fluid_synth_process (::audio::detail::fluidsynthApi().fluid_synth_process)
#define fluid_synth_program_change (::audio::detail::fluidsynthApi().fluid_synth_program_change)
#define fluid_synth_program_select (::audio::detail::fluidsynthApi().fluid_synth_program_select)
#define fluid_synth_remove_sfont (::audio::detail::fluidsynthApi().fluid_synth_remove_sfont)
#define fluid_synth_get_sfont_by_id (::audio::detail::fluidsynthApi().fluid_synth_get_sfont_by_id)
#define fluid_synth_set_channel_type (::audio::detail::fluidsynthApi().fluid_synth_set_channel_type)
#define fluid_synth_sfload (::audio::detail::fluidsynthApi().fluid_synth_sfload)
#define fluid_synth_system_reset (::audio::detail::fluidsynthApi().fluid_synth_system_reset)
#define new_fluid_settings (::audio::detail::fluidsynthApi().new_fluid_settings)
#define new_fluid_synth (::audio::detail::fluidsynthApi().new_fluid_synth)

/*
 * Defines one macro per function name, each replacing the name with the member of the same name in
 * the table from ffmpegApi(). The replacement is textual and holds for the rest of the translation
 * unit, so FFmpeg's own headers have to be read before these definitions; otherwise their
 * declarations would be rewritten too. The include below sees to that for the headers it names.
 */
#pragma once

// Routes the calls of this file to the library opened by loadFFmpeg() (see
// ffmpeg_api.h), so call sites read as plain calls of the library.
#include "audio/detail/ffmpeg_api.h"

// The name recurs in its own replacement, but the preprocessor does not expand a macro again
// inside itself, so the inner one stays a plain member name.
#define av_channel_layout_copy (::audio::detail::ffmpegApi().av_channel_layout_copy)
#define av_channel_layout_default (::audio::detail::ffmpegApi().av_channel_layout_default)
#define av_channel_layout_uninit (::audio::detail::ffmpegApi().av_channel_layout_uninit)
#define av_frame_alloc (::audio::detail::ffmpegApi().av_frame_alloc)
#define av_frame_free (::audio::detail::ffmpegApi().av_frame_free)
#define av_frame_get_buffer (::audio::detail::ffmpegApi().av_frame_get_buffer)
#define av_frame_make_writable (::audio::detail::ffmpegApi().av_frame_make_writable)
#define av_log_set_level (::audio::detail::ffmpegApi().av_log_set_level)
#define av_strerror (::audio::detail::ffmpegApi().av_strerror)
#define av_packet_alloc (::audio::detail::ffmpegApi().av_packet_alloc)
#define av_packet_free (::audio::detail::ffmpegApi().av_packet_free)
#define av_packet_rescale_ts (::audio::detail::ffmpegApi().av_packet_rescale_ts)
#define avcodec_alloc_context3 (::audio::detail::ffmpegApi().avcodec_alloc_context3)
#define avcodec_find_encoder (::audio::detail::ffmpegApi().avcodec_find_encoder)
// Without a parameter list the macro also applies where the name stands without a call, and to a
// local or member of the same name.
#define avcodec_free_context (::audio::detail::ffmpegApi().avcodec_free_context)
#define avcodec_open2 (::audio::detail::ffmpegApi().avcodec_open2)
#define avcodec_parameters_from_context \
    (::audio::detail::ffmpegApi().avcodec_parameters_from_context)
#define avcodec_receive_packet (::audio::detail::ffmpegApi().avcodec_receive_packet)
#define avcodec_send_frame (::audio::detail::ffmpegApi().avcodec_send_frame)
#define av_interleaved_write_frame (::audio::detail::ffmpegApi().av_interleaved_write_frame)
#define av_write_trailer (::audio::detail::ffmpegApi().av_write_trailer)
#define avformat_alloc_output_context2 (::audio::detail::ffmpegApi().avformat_alloc_output_context2)
#define avformat_free_context (::audio::detail::ffmpegApi().avformat_free_context)
#define avformat_new_stream (::audio::detail::ffmpegApi().avformat_new_stream)
#define avformat_write_header (::audio::detail::ffmpegApi().avformat_write_header)
#define avio_closep (::audio::detail::ffmpegApi().avio_closep)
#define avio_open (::audio::detail::ffmpegApi().avio_open)
// The member has to exist in the table, so a name defined here must also stand in a list of
// ffmpeg_api.h.
#define swr_alloc_set_opts2 (::audio::detail::ffmpegApi().swr_alloc_set_opts2)
#define swr_convert (::audio::detail::ffmpegApi().swr_convert)
#define swr_free (::audio::detail::ffmpegApi().swr_free)
#define swr_get_out_samples (::audio::detail::ffmpegApi().swr_get_out_samples)
#define swr_init (::audio::detail::ffmpegApi().swr_init)

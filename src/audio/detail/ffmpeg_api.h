/*
 * Declares a table of the FFmpeg functions in use, built from one name list per library. Each list
 * applies a macro given by its user to every name, so the names are written once and can be
 * expanded for different purposes; here they become the members of the table. Loading comes first,
 * then the table is read through its accessor.
 */
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include "audio/detail/lazy_api.h"
#include "foundation/result.h"

// A name added to a list becomes a member of the table; to be written as a plain call it also
// needs its macro in ffmpeg_calls.h.
#define ZORVI_AVUTIL_FUNCTIONS(X) \
    X(av_channel_layout_copy)     \
    X(av_channel_layout_default)  \
    X(av_channel_layout_uninit)   \
    X(av_dict_free)               \
    X(av_dict_set)                \
    X(av_frame_alloc)             \
    X(av_frame_free)              \
    X(av_frame_get_buffer)        \
    X(av_frame_make_writable)     \
    X(av_frame_unref)             \
    X(av_log_set_level)           \
    X(av_strerror)

// Names are grouped by the library that exports them, not by prefix: the av_packet functions
// belong to libavcodec.
#define ZORVI_AVCODEC_FUNCTIONS(X)     \
    X(av_packet_alloc)                 \
    X(av_packet_clone)                 \
    X(av_packet_free)                  \
    X(av_packet_rescale_ts)            \
    X(av_packet_unref)                 \
    X(avcodec_alloc_context3)          \
    X(avcodec_find_encoder)            \
    X(avcodec_free_context)            \
    X(avcodec_open2)                   \
    X(avcodec_parameters_from_context) \
    X(avcodec_parameters_to_context)   \
    X(avcodec_receive_frame)           \
    X(avcodec_receive_packet)          \
    X(avcodec_send_frame)              \
    X(avcodec_send_packet)

// The avio functions, and av_ names such as av_read_frame, are exported by libavformat.
#define ZORVI_AVFORMAT_FUNCTIONS(X)   \
    X(av_find_best_stream)            \
    X(av_interleaved_write_frame)     \
    X(av_read_frame)                  \
    X(av_write_trailer)               \
    X(avformat_alloc_output_context2) \
    X(avformat_close_input)           \
    X(avformat_find_stream_info)      \
    X(avformat_free_context)          \
    X(avformat_new_stream)            \
    X(avformat_open_input)            \
    X(avformat_write_header)          \
    X(avio_closep)                    \
    X(avio_open)

#define ZORVI_SWRESAMPLE_FUNCTIONS(X) \
    X(swr_alloc_set_opts2)            \
    X(swr_convert)                    \
    X(swr_free)                       \
    X(swr_get_out_samples)            \
    X(swr_init)

namespace audio::detail {

// The functions of the AAC encoder and of the previews' decoder we call, resolved when
// first needed.
struct FFmpegApi {
    // Members bear the exact library names, which the macros of ffmpeg_calls.h rely on.
    ZORVI_AVUTIL_FUNCTIONS(ZORVI_LAZY_MEMBER)
    ZORVI_AVCODEC_FUNCTIONS(ZORVI_LAZY_MEMBER)
    ZORVI_AVFORMAT_FUNCTIONS(ZORVI_LAZY_MEMBER)
    ZORVI_SWRESAMPLE_FUNCTIONS(ZORVI_LAZY_MEMBER)
};

// Opens the library once; later calls answer the first outcome. Call it before
// any of the functions of ffmpeg_calls.h.
foundation::Status loadFFmpeg();
// Hands out the table as const, for callers that have seen loadFFmpeg() succeed.
const FFmpegApi& ffmpegApi();

}  // namespace audio::detail

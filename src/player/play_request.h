#pragma once

namespace player {

// What a start asks of the player: the transport (play, pause or resume), a start
// from one bar of the chart, or a loop over bars.
struct PlayRequest {
    enum class Kind { Transport, FromBar, Loop };
    Kind kind = Kind::Transport;
    int firstBar = 0;  // from 1: the bar a start begins at, a loop's first bar
    int lastBar = 0;   // a loop's last bar

    static PlayRequest transport() { return {}; }
    static PlayRequest fromBar(int bar) { return {Kind::FromBar, bar, bar}; }
    static PlayRequest loop(int first, int last) { return {Kind::Loop, first, last}; }
    bool operator==(const PlayRequest&) const = default;
};

}  // namespace player

#pragma once

#include <QByteArray>

namespace audio {
class AudioKit;
}

namespace ui::player {

// The click-sound preview of the count-in page: the click's drum note played once on
// the output device. There are no click recordings: the note goes through the
// synthesizer and bank the count-in itself uses. While a song plays or is paused the
// preview stays silent, so it never takes the song's place in the mix.
class ClickPreview {
public:
    // No kit: every preview is silent.
    explicit ClickPreview(audio::AudioKit* kit) : m_kit(kit) {}

    // True when the note went to the output.
    bool play(int clickId);
    // A one-note Standard MIDI File of a click id (900..907) on the click channel; empty
    // for another id.
    static QByteArray clickFile(int clickId);

private:
    audio::AudioKit* m_kit;
    bool m_previewLoaded = false;
};

}  // namespace ui::player

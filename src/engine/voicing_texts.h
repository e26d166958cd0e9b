#pragma once

#include <QStringView>

#include <string_view>

// The voicing tables' files as constant UTF-16 text, written at build time from
// data/voicings/*.tsv by tools/voicings/voicing_texts.py, so reading a table needs no
// resource, inflation or conversion.
namespace engine::voicing_texts {

// The whole file of the table NAME ("piano", "embellishedPiano", "guitar",
// "embellishedGuitar"); empty when there is none.
std::u16string_view tableText(QStringView name);

}  // namespace engine::voicing_texts

#pragma once

#include <QString>

namespace model {

// Keeps chart token strings from being read or edited as plain text wherever they
// leave memory (library file, song links, song files). Keyless and reversible.
namespace ZorviCoder {

// The 10-unit tag that starts every scrambled text.
QString tag();

// Scrambles a plain chart token string: "" stays "", 1 to 4 units come back
// unchanged, longer texts become the tag followed by a scrambled text of the same
// length. Surrogate pairs are never split.
QString nascondi(const QString& plain);

// Unscrambles a stored text that starts with the tag and is longer than it; any
// other text (plain, short) comes back unchanged.
QString sbroglia(const QString& stored);

}  // namespace ZorviCoder

}  // namespace model

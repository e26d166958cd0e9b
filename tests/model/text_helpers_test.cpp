/*
 * Checks the text helpers for titles, file names, URLs and chord qualities, mostly as tables of
 * input and expected output. checkAll runs one helper over such a table; helpers with more
 * arguments or other result types have loops of their own. Input is decoded from UTF-8 and results
 * are compared as UTF-8, so accents and emoji can stand in the tables. Null input is tested apart,
 * because a table of C strings cannot express it.
 */
#include <gtest/gtest.h>

#include "model/text_helpers.h"

#include <functional>

namespace model {
namespace {

struct Case {
    const char* in;
    const char* out;
};

// The operation comes as a std::function, so one loop serves each helper that maps a string to a
// string. The trace names the helper and the input, as the line number of a failure is the same
// for each table.
void checkAll(const char* name, const std::function<QString(const QString&)>& operation,
              std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(name) + ": " + c.in);
        EXPECT_EQ(operation(QString::fromUtf8(c.in)).toStdString(), c.out);
    }
}

TEST(TextHelpers, SimpleOperations) {
    // Only the space character is trimmed; tabs stay, here and in the two trims below.
    checkAll("trailing", removeTrailingSpaces, {{"a b  ", "a b"}, {"  ", ""}, {"\t", "\t"}});
    checkAll("trim", stringByTrimmingSpaces, {{"  a b  ", "a b"}, {"   ", ""}, {"\ta\t", "\ta\t"}});
    checkAll("trim front", stringByTrimmingPreceedingSpaces, {{"  a ", "a "}, {"  ", ""}});
    checkAll("safe file name", safeFilename, {{"a?b:c/d=e*f&g+h i", "a_b_c_d_e_f_g_h i"}});
    checkAll("class name", styleAsClassName,
             {{"Jazz-Medium Swing", "JazzMediumSwing"},
              {"Latin-Cuba: Son Montuno 2\u20133", "LatinCubaSonMontuno23"},
              {"Jazz-Swing Two/Four", "JazzSwingTwoFour"}});
    // One "M" goes after "[", "|" or "{", but not after "]", and of "|MMC" one "M" remains. Text
    // in "<...>" and free qualities between stars are skipped: "<|Mute>" and "*|M*" stay whole, as
    // does a text that is never closed.
    checkAll("markers", stringByRemovingPositionMarkers,
             {{"[MC |MD {ME ]MF", "[C |D {E ]MF"},
              {"|MMC", "|MC"},
              {"[C<|Mute> |MD*|M*  Z", "[C<|Mute> |D*|M*  Z"},
              {"|M<[Mel.", "|<[Mel."}});
    checkAll("cleaned", cleanedStringForURL, {{"a=b==c", "abc"}, {"", ""}});
    checkAll("escaped", escapedStringForURL,
             {{"", ""},
              {"C7 |D", "C7%20%7CD"},
              {"?=&+(),", "%3F%3D%26%2B%28%29%2C"},
              {"a-_.!~*';/:@$", "a-_.!~*';/:@$"},
              {"50% #1 <x>", "50%25%20%231%20%3Cx%3E"},
              {"caf\u00e9", "caf%C3%A9"}});
    EXPECT_TRUE(contains(QStringLiteral("abc"), QStringLiteral("b")));
    // An empty search text is never found, whereas QString::contains would report a match.
    EXPECT_FALSE(contains(QStringLiteral("abc"), QString()));
    // The null entry does not match; the "c" after it does.
    EXPECT_TRUE(
        containsAnyOfTheStringsInArray(QStringLiteral("abc"), {QString(), QStringLiteral("c")}));
    EXPECT_EQ(stringOfMaxLength(QStringLiteral("Autumn Leaves"), 5), u"Autum");
    EXPECT_EQ(stringOfMaxLength(QStringLiteral("Blue"), 5), u"Blue");
}

TEST(TextHelpers, Capitalisation) {
    // Only the first letter of a word changes, so "mcCoy" keeps its inner capital, which
    // capitalizedString would lower. Tabs and line breaks turn into spaces, but runs of spaces
    // keep their length.
    checkAll("capitalised", zorviCapitalizedString,
             {{"medium  up swing", "Medium  Up Swing"},
              {"bye bye", "Bye Bye"},
              {"mcCoy tyner", "McCoy Tyner"},
              {"", ""},
              {"a\tb\nc", "A B C"},
              {"end ", "End "},
              {"\u00e9t\u00e9", "\u00c9t\u00e9"}});
    // Titles that begin with a digit share the heading "#"; other first characters are used as
    // they are, upper-cased when they are letters.
    checkAll("first letter", firstLetterOfSongTitle,
             {{"9 To 5", "#"}, {"autumn", "A"}, {"(Love)", "("}, {"\u00e9t\u00e9", "\u00c9"}});
    EXPECT_TRUE(firstLetterOfSongTitle(QString()).isNull());
}

TEST(TextHelpers, TranspositionAndVolume) {
    // Each value is the number of semitones from the named note up to C: 2 from Bb, 9 from Eb.
    // Case matters, so "bb" is unknown and gives 0.
    const std::pair<const char*, int> settings[] = {{"Bb", 2}, {"Eb", 9}, {"F", 7}, {"G", 5},
                                                    {"C", 0},  {"", 0},   {"bb", 0}};
    for (const auto& [setting, value] : settings) {
        EXPECT_EQ(valueOfGlobalTranspositionString(QString::fromUtf8(setting)), value) << setting;
    }
    // The text is read as hexadecimal and the step is decimal: 7F is 127, less 10 is 117, or 75.
    // Results stop at 00 and 7f and come back as two lower case digits, so "0" plus 3 gives "03".
    const std::tuple<const char*, int, const char*> volumes[] = {
        {"7F", -10, "75"}, {"60", -10, "56"}, {"69", -10, "5f"},
        {"05", -10, "00"}, {"7F", 10, "7f"},  {"0", 3, "03"}};
    for (const auto& [hex, n, out] : volumes) {
        EXPECT_EQ(changeHexVolumeBy(QString::fromUtf8(hex), n).toStdString(), out) << hex;
    }
}

TEST(TextHelpers, Emoji) {
    // An accent attached to a removed symbol goes with it, as in the last row, while accents on
    // letters stay. A digit with keycap marks is kept too.
    checkAll("emoji", stringByRemovingEmoji,
             {{"Blue \u2600Sky", "Blue Sky"},
              {"Sax \U0001F3B7!", "Sax !"},
              {"G clef \U0001D11E", "G clef "},
              {"late \U0001F780 kept", "late \U0001F780 kept"},
              {"1\uFE0F\u20E3 keycap", "1\uFE0F\u20E3 keycap"},
              {"e\u0301t\u00e9", "e\u0301t\u00e9"},
              {"\u2122\u0301x", "x"}});
}

TEST(TextHelpers, WebSearchTitle) {
    // A single digit at the end is dropped as a version number, even from "Take 5". The short
    // title "Go 2" and the two digits of "Solar 10" are left alone.
    checkAll("web", cleanTitleForSearchOnTheWeb,
             {{"Blue Ballad 2", "Blue Ballad"},
              {"Blue Ballad (take 2)", "Blue Ballad"},
              {"Girl From Ipanema, The", "The Girl From Ipanema"},
              {"Take 5", "Take"},
              {"Go 2", "Go 2"},
              {"Solar 10", "Solar 10"}});
}

TEST(TextHelpers, ChordNormalisers) {
    // Sharps become flats, except that Gb turns into F#; Cb becomes plain B.
    checkAll("root", chordDiagramNormalizedRoot,
             {{"C#", "Db"},
              {"D#", "Eb"},
              {"Gb", "F#"},
              {"G#", "Ab"},
              {"A#", "Bb"},
              {"Cb", "B"},
              {"E", "E"},
              {"Db", "Db"}});
    EXPECT_EQ(chordDiagramNormalizedRoot(QString()), u"");
    // Qualities written between stars are translated, so "*m7*" gives "-7", but a bare "m7" passes
    // unchanged. Altered tones get one spelling: "b5" turns into "#11" and "b13" into "#5".
    checkAll("diagram", chordDiagramNormalizedQuality,
             {{"^", "^7"},
              {"h", "h7"},
              {"-7b5", "h7"},
              {"11", "7sus"},
              {"7b13", "7#5"},
              {"7b5", "7#11"},
              {"9b5", "9#11"},
              {"7#9b5", "7#9#11"},
              {"7b9b5", "7b9#11"},
              {"7b9b13", "7b9#5"},
              {"*m7*", "-7"},
              {"*maj7*", "^7"},
              {"-7", "-7"},
              {"m7", "m7"},
              {"", ""}});
    EXPECT_TRUE(chordDiagramNormalizedQuality(QString()).isNull());
    // Unlike the diagram form, the scale form keeps "7b13".
    checkAll("scales", chordScalesNormalizedQuality,
             {{"^", "^7"}, {"11", "7sus"}, {"7b13", "7b13"}, {"*sus4*", "sus"}});
    EXPECT_TRUE(chordScalesNormalizedQuality(QString()).isNull());
    // Here the "m" and "maj" spellings are translated without stars, and an empty quality becomes
    // "maj". "11" gives "9sus", not "7sus" as in the two helpers above, and "#5" after "7b9" turns
    // into "b13".
    checkAll(
        "generic", genericQualityFromQuality,
        {{"m7b5", "h7"},      {"", "maj"},      {"min", "-"},    {"m6", "-6"},     {"min7", "-7"},
         {"m9", "-9"},        {"m11", "-11"},   {"m#5", "-#5"},  {"m^", "-^7"},    {"aug", "+"},
         {"add2", "add9"},    {"add6", "6"},    {"dim", "o"},    {"dim7", "o7"},   {"maj7", "^7"},
         {"maj9", "^9"},      {"maj13", "^13"}, {"7b5", "7#11"}, {"+7", "7#5"},    {"9b5", "9#11"},
         {"7b9#5", "7b9b13"}, {"11", "9sus"},   {"sus4", "sus"}, {"sus7", "7sus"}, {"13", "13"}});
    EXPECT_EQ(genericQualityFromQuality(QString()), u"maj");
    // The pitch stays and only the spelling follows the root. F over C# is a third, so it needs
    // the letter E and becomes E#; A over the same root is a fifth and becomes G##. Fb as root
    // leaves E alone.
    const std::tuple<const char*, const char*, const char*> notes[] = {
        {"F", "C#", "E#"}, {"A", "C#", "G##"}, {"G", "Db", "Abb"}, {"Bb", "B", "A#"},
        {"F#", "C", "Gb"}, {"D", "C", "D"},    {"E", "Fb", "E"},   {"E", "Bb", "Fb"}};
    for (const auto& [note, root, out] : notes) {
        EXPECT_EQ(
            chordDiagrmInversionNormalizedToRoot(QString::fromUtf8(note), QString::fromUtf8(root))
                .toStdString(),
            out)
            << note << " on " << root;
    }
}

}  // namespace
}  // namespace model

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/editor_presenter.h"
#include "app/key_click_sound.h"
#include "app_test_support.h"
#include "foundation/settings_keys.h"
#include "library/save_scheduler.h"
#include "started_window.h"
#include "ui/editor/chart_editor_keyboard.h"
#include "ui/editor/song_editor_view_controller.h"
#include "ui/library/new_song_templates.h"

namespace app {
namespace {

namespace keys = foundation::settings;

// The window with the editor's key click on a test output: each time the output is
// pulled, it renders what the sound device would be given.
class KeyClickWindow : public test::StartedWindow {
protected:
    struct Output final : KeyClickSound::Output {
        Output(int& open, const bool& lostFlag) : open(open), lostFlag(lostFlag) { ++open; }
        ~Output() override { --open; }
        bool lost() const override { return lostFlag; }
        int& open;
        const bool& lostFlag;
    };

    void SetUp() override {
        startWindow(QSize(1100, 900));
        window.editorPresenter()->setClickOutputs([this](audio::SamplePlayer&) {
            ++madeOutputs;
            outputLost = false;  // a fresh stream
            return std::make_unique<Output>(openOutputs, outputLost);
        });
    }

    ui::editor::SongEditorViewController& openEditor() {
        ui::editor::SongEditorViewController* editor =
            window.editorPresenter()->newSong(ui::library::newSongTemplates().first().chart);
        EXPECT_NE(editor, nullptr);
        EXPECT_TRUE(test::spinUntil([&] { return editor->isVisible(); }));
        return *editor;
    }
    void closeEditor(ui::editor::SongEditorViewController& editor) {
        editor.saveButtonPressed();
        editor.doneButtonPressed();
        ASSERT_TRUE(test::spinUntil([&] { return window.editorPresenter()->editor() == nullptr; }));
    }

    // The loudest sample of the next 40 ms the device would play.
    float nextPeak() {
        std::vector<float> block(2 * 1920);
        window.editorPresenter()->clickSound().player().render(block.data(), 1920);
        float peak = 0;
        for (float v : block) {
            peak = std::max(peak, std::abs(v));
        }
        return peak;
    }
    // One click was heard since the last call, and it is over.
    bool heardOneClick() {
        const float peak = nextPeak();
        return peak > 0.01f && nextPeak() == 0.0f;
    }

    static void tapCharacterKey(ui::editor::ChartEditorKeyboard& keyboard, int index) {
        const QPoint at = keyboard.characterKey(index)->geometry().center();
        QTest::mousePress(&keyboard, Qt::LeftButton, {}, at);
        QTest::mouseRelease(&keyboard, Qt::LeftButton, {}, at);
    }

    int openOutputs = 0;
    int madeOutputs = 0;
    bool outputLost = false;  // the device ended the latest output (its server gone)
};

// The chart keyboard's keys click as the system keyboard would: once per press of a key
// that clicks, through the program's own sample player, never for the keys that stay
// silent or for the computer's keyboard; the output lives while the editor is open.
TEST_F(KeyClickWindow, EachClickingKeyOfTheChartKeyboardIsHeardOnce) {
    ui::editor::SongEditorViewController& editor = openEditor();
    EXPECT_EQ(openOutputs, 1);  // opened with the editor, before any key
    ui::editor::ChartEditorKeyboard& keyboard = editor.keyboard();
    ASSERT_TRUE(test::spinUntil([&] { return keyboard.isVisible(); }));
    EXPECT_EQ(nextPeak(), 0.0f);

    const struct {
        const char* key;
        std::function<void()> press;
        bool clicks;
    } presses[] = {
        {"C", [&] { tapCharacterKey(keyboard, 0); }, true},
        {"minor", [&] { tapCharacterKey(keyboard, 10); }, true},
        {"7", [&] { tapCharacterKey(keyboard, 17); }, true},
        {"hidden key", [&] { tapCharacterKey(keyboard, 22); }, false},
        {"delete", [&] { QTest::mouseClick(keyboard.deleteButton(), Qt::LeftButton); }, true},
        {"next", [&] { QTest::mouseClick(keyboard.returnButton(), Qt::LeftButton); }, true},
        {"cursor left", [&] { QTest::mouseClick(keyboard.backButton(), Qt::LeftButton); }, false},
        {"shift", [&] { QTest::mouseClick(keyboard.shiftButton(), Qt::LeftButton); }, true},
        {"page", [&] { QTest::mouseClick(keyboard.spaceButton(), Qt::LeftButton); }, true},
        {"coda", [&] { tapCharacterKey(keyboard, 30); }, true},
        {"page back", [&] { QTest::mouseClick(keyboard.spaceButton(), Qt::LeftButton); }, true},
        {"computer keyboard",
         [&] { QTest::keyClicks(&editor.mainTextField(), QStringLiteral("F7")); }, false},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.key);
        press.press();
        if (press.clicks) {
            EXPECT_TRUE(heardOneClick());
        } else {
            EXPECT_EQ(nextPeak(), 0.0f);
        }
    }

    // Three quick presses before the device's next block sound together, none lost.
    tapCharacterKey(keyboard, 0);
    const float one = nextPeak();
    for (int i = 0; i < 3; ++i) {
        tapCharacterKey(keyboard, 1);
    }
    EXPECT_NEAR(nextPeak(), 3 * one, 0.01f);

    closeEditor(editor);
    EXPECT_EQ(openOutputs, 0);
}

// The click follows its settings, read at each press: off, no key clicks and no
// output is opened for the next editor; the volume scales the click.
TEST_F(KeyClickWindow, TheClickFollowsItsSwitchAndVolume) {
    ui::editor::SongEditorViewController& first = openEditor();
    tapCharacterKey(first.keyboard(), 0);
    const float halfVolume = nextPeak();  // the first launch's 0.5
    EXPECT_GT(halfVolume, 0.1f);
    nextPeak();
    defaults.setDouble(keys::kKeyboardClickVolume.name(), 0.25);
    tapCharacterKey(first.keyboard(), 1);
    EXPECT_NEAR(nextPeak(), halfVolume / 2, 0.001f);
    nextPeak();
    defaults.setBool(keys::kKeyboardClicks.name(), false);
    tapCharacterKey(first.keyboard(), 2);
    QTest::mouseClick(first.keyboard().returnButton(), Qt::LeftButton);
    EXPECT_EQ(nextPeak(), 0.0f);
    closeEditor(first);

    ui::editor::SongEditorViewController& second = openEditor();
    EXPECT_EQ(openOutputs, 0);
    tapCharacterKey(second.keyboard(), 0);
    EXPECT_EQ(nextPeak(), 0.0f);
    defaults.setBool(keys::kKeyboardClicks.name(), true);
    tapCharacterKey(second.keyboard(), 0);  // switched on while the editor is open
    EXPECT_EQ(openOutputs, 1);
    EXPECT_TRUE(heardOneClick());
    closeEditor(second);
}

// An output the device ended while the editor is open (its sound server gone) clicks no
// more: the next press opens a fresh one, and that press is heard.
TEST_F(KeyClickWindow, AClickAfterItsOutputWasLostOpensAFreshOne) {
    ui::editor::SongEditorViewController& editor = openEditor();
    tapCharacterKey(editor.keyboard(), 0);
    EXPECT_TRUE(heardOneClick());
    ASSERT_EQ(madeOutputs, 1);
    outputLost = true;
    tapCharacterKey(editor.keyboard(), 1);
    EXPECT_EQ(madeOutputs, 2);
    EXPECT_EQ(openOutputs, 1);
    EXPECT_TRUE(heardOneClick());
    tapCharacterKey(editor.keyboard(), 2);
    EXPECT_EQ(madeOutputs, 2) << "an output that plays was opened again";
    EXPECT_TRUE(heardOneClick());
    closeEditor(editor);
}

}  // namespace
}  // namespace app

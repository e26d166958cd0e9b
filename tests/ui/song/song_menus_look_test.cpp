/*
 * Checks the song screen's edit and share menus as assistive technology reads them, and saves
 * pictures of them for inspection by eye. Each menu is opened through the fixture's menus object,
 * then read and grabbed from whatever sheet is current at that moment. The text lists are compared
 * exactly, while a picture only has to be wide enough.
 */
#include <QAccessible>
#include <QMenu>

#include "song_menus_fixture.h"
#include "ui/platform/action_sheet.h"

namespace ui::song {
namespace {

using testing::SongMenusFixture;

class SongMenusLook : public SongMenusFixture {
protected:
    // The menu's items as a screen reader finds them: "role name", the disabled
    // heading included.
    static QStringList readOut(QMenu* menu) {
        QStringList out;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(menu);
        // No accessible interface gives an empty list, so the caller's comparison fails instead of
        // crashing here.
        if (iface == nullptr) {
            return out;
        }
        // The menu itself comes first, so its title appears twice in the expected lists: once as
        // the popup, once as the heading item.
        out << QStringLiteral("%1 %2").arg(int(iface->role())).arg(iface->text(QAccessible::Name));
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface* child = iface->child(i);
            // Children without a name are left out, so they never need an entry in the expected
            // lists.
            if (child != nullptr && !child->text(QAccessible::Name).isEmpty()) {
                out << QStringLiteral("%1 %2")
                           .arg(int(child->role()))
                           .arg(child->text(QAccessible::Name));
            }
        }
        return out;
    }
    // Saves a grab of the open menu over the screen, for looking at.
    void screenshot(const QString& name) {
        QMenu* menu = sheet()->menu();
        ASSERT_NE(menu, nullptr);
        const QImage image = menu->grab().toImage();
        const QString folder = QStringLiteral(ZORVI_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        image.save(QStringLiteral("%1/%2@%3x.png")
                       .arg(folder, name)
                       .arg(qRound(image.devicePixelRatio())));
        EXPECT_GT(image.width(), 100);
    }
};

TEST_F(SongMenusLook, TheMenusOpenAtTheirButtonsAndReadOutTheirItems) {
    showFromPlaylist("Autumn Leaves", "Gigs");
    menus->editButtonPressed();
    ASSERT_NE(sheet()->menu(), nullptr) << "the edit menu opens at its button";
    const QString menuRole = QString::number(int(QAccessible::PopupMenu));
    const QString item = QString::number(int(QAccessible::MenuItem));
    EXPECT_EQ(readOut(sheet()->menu()),
              (QStringList{menuRole + " Autumn Leaves", item + " Autumn Leaves", item + " Edit",
                           item + " Duplicate", item + " New Song", item + " Remove from Playlist",
                           item + " Move to Trash"}));
    screenshot("song-edit-menu");

    menus->shareButtonPressed();
    ASSERT_NE(sheet()->menu(), nullptr);
    EXPECT_EQ(readOut(sheet()->menu()),
              (QStringList{menuRole + " Autumn Leaves", item + " Autumn Leaves",
                           item + " Share Chord Chart", item + " Share Audio",
                           item + " Add to Playlist", item + " " + foundation::tr("__FIND__")}));
    screenshot("song-share-menu");
    // This also runs a turn of the event loop, and the grab after it needs a sheet with a menu to
    // be open again.
    choose("Share Audio");
    screenshot("song-share-audio-menu");
}

}  // namespace
}  // namespace ui::song

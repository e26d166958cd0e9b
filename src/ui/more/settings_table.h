#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QImage>
#include <QList>
#include <QScrollArea>
#include <QString>

#include <optional>

namespace ui::more {

// What a settings row shows at its right end.
enum class RowAccessory { None, Disclosure, CheckMark, Switch };

// One row of a settings list; texts are shown as they are (already translated).
struct SettingsRow {
    QString text;
    QString detail;
    RowAccessory accessory = RowAccessory::None;
    bool switchOn = false;              // the switch's state (RowAccessory::Switch)
    bool centred = false;               // the text centred, as on the action rows
    bool selectable = true;             // a press shows the grey selection
    bool subtitle = false;              // the detail under the text rather than at the right
    double kerning = 0;                 // letter spacing of the text, in pixels
    std::optional<QColor> textColor;    // none: the look's foreground colour
    std::optional<QColor> background;   // none: the look's cell background
    std::optional<QColor> checkColor;   // none: the main tint
    std::optional<QColor> detailColor;  // none: the look's detail colour
    QImage icon;                        // null: none
};

// One section: an upper-case header (empty: an untitled gap), rows, and a footer text
// below them (empty: none) `footerHeight` pixels high (0: as high as its text).
struct SettingsSection {
    QString header;
    QList<SettingsRow> rows;
    QString footer;
    int footerHeight = 0;
};

// A switch drawn as the settings look's toggle; a check box to assistive tools.
class SettingsSwitch : public QCheckBox {
    Q_OBJECT
public:
    explicit SettingsSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};

// One row as a widget: a button (activated by a click, Space or Return) named after
// its text, its detail as the accessible description.
class SettingsRowView : public QAbstractButton {
    Q_OBJECT
public:
    SettingsRowView(const SettingsRow& row, QWidget* parent = nullptr);
    const SettingsRow& row() const { return m_row; }
    SettingsSwitch* rowSwitch() const { return m_switch; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    SettingsRow m_row;
    SettingsSwitch* m_switch = nullptr;  // child; null without a switch
};

// The grouped list every settings screen draws: sections of 44-pixel rows on the dark
// background, headers and footers in the settings look, no vertical scroll bar.
class SettingsTable : public QScrollArea {
    Q_OBJECT
public:
    explicit SettingsTable(QWidget* parent = nullptr);

    // Replaces every row (the old rows go on a later turn, so a row's own signal may
    // cause this).
    void setSections(const QList<SettingsSection>& sections);
    const QList<SettingsSection>& sections() const { return m_sections; }
    int sectionCount() const { return int(m_sections.size()); }
    int rowCount(int section) const;
    // Null outside the table.
    SettingsRowView* rowView(int section, int row) const;
    SettingsSwitch* rowSwitch(int section, int row) const;

    static constexpr int kRowHeight = 44;
    static constexpr int kHeaderHeight = 30;

Q_SIGNALS:
    void rowTapped(int section, int row);
    void switchToggled(int section, int row, bool on);

private:
    QList<SettingsSection> m_sections;
    QList<QList<SettingsRowView*>> m_rows;  // children of the content widget
};

}  // namespace ui::more

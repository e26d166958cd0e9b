/*
 * Draws a grouped settings list from plain data and reports what the user does with it by section
 * and row number. setSections() keeps a copy of the data and builds one content widget with
 * headers, row buttons and footers; each row paints itself from its own copy of its data. Clicks
 * and switch changes are forwarded as the table's signals with the indexes the row was built with.
 * Nothing is updated in place: to show other data the whole list is built again, after which
 * earlier row pointers must not be used.
 */
#include "ui/more/settings_table.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include "gfx/painter_canvas.h"
#include "ui/kit/grouped_table_views.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/table_accessories.h"
#include "ui/kit/widget_colors.h"

namespace ui::more {

namespace {

using kit::StyleKit;

constexpr int kMarginPx = 15;
constexpr int kIconGapPx = 10;
constexpr int kAccessoryGapPx = 10;
constexpr int kSwitchWidthPx = 51;
constexpr int kSwitchHeightPx = 31;
constexpr int kUntitledGapPx = 18;
constexpr int kSectionGapPx = 10;

QColor qt(const gfx::Color& color) {
    return kit::toQColor(color);
}

// Shrinks `font` until `text` fits `width` (down to 60 %), as the look's labels do.
QFont fitted(QFont font, const QString& text, int width) {
    // A font sized in pixels reports a point size of -1, so the size is read, and later written
    // back, in the unit the font uses. Each round measures first and then takes off half a unit: a
    // 10-point font goes through 9.5, 9 and so on and stops at 6 at the latest, even if the text
    // is still too wide there.
    const qreal start = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
    for (qreal size = start; size > start * 0.6; size -= 0.5) {
        if (QFontMetrics(font).horizontalAdvance(text) <= width) {
            break;
        }
        if (font.pointSizeF() > 0) {
            font.setPointSizeF(size - 0.5);
        } else {
            font.setPixelSize(int(size - 0.5));
        }
    }
    return font;
}

void drawAccessory(QPainter& painter, RowAccessory accessory, const QPointF& at,
                   const QColor& color) {
    // The kit's drawing takes no position, so the painter's origin is moved to `at`; restore()
    // puts it back for the text drawn afterwards. None and Switch draw nothing here, the switch
    // being a widget of its own.
    painter.save();
    painter.translate(at);
    gfx::PainterCanvas canvas(painter);
    const gfx::Color c =
        gfx::Color::rgba(color.redF(), color.greenF(), color.blueF(), color.alphaF());
    if (accessory == RowAccessory::Disclosure) {
        kit::drawDisclosureIndicator(canvas, c);
    } else if (accessory == RowAccessory::CheckMark) {
        kit::drawCheckMark(canvas, c);
    }
    painter.restore();
}

// The section's foot: centred, wrapped text in the grouped list's detail font, as high
// as its lines need at the list's width (at least `height` when one is given).
std::unique_ptr<QWidget> footerView(const QString& text, int height) {
    auto footer = std::make_unique<QLabel>(text);
    footer->setWordWrap(true);
    footer->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    footer->setFont(StyleKit::groupedTablelViewDetailTextFont());
    footer->setContentsMargins(kMarginPx, 8, kMarginPx, kSectionGapPx);
    QPalette palette = footer->palette();
    palette.setColor(QPalette::WindowText, qt(StyleKit::foregroundColor()));
    footer->setPalette(palette);
    footer->setTextInteractionFlags(Qt::NoTextInteraction);
    // Only a minimum, so wrapped text that needs more lines can still make the footer higher.
    if (height > 0) {
        footer->setMinimumHeight(height);
    }
    return footer;
}

}  // namespace

SettingsSwitch::SettingsSwitch(QWidget* parent) : QCheckBox(parent) {
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

QSize SettingsSwitch::sizeHint() const {
    return {kSwitchWidthPx, kSwitchHeightPx};
}

bool SettingsSwitch::hitButton(const QPoint& pos) const {
    // The whole 51 by 31 area toggles, since the painted track does not match the box and label
    // area a plain check box reacts to.
    return rect().contains(pos);
}

void SettingsSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the outline. In the 51 by 31 switch the track is 49 by 29 and the
    // knob 26 across, with its left edge at 2.5 when off and 22.5 when on.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    painter.setPen(QPen(qt(StyleKit::tableViewCellSeparatorColor()), 1.5));
    painter.setBrush(isChecked() ? qt(StyleKit::mainTintColor())
                                 : qt(StyleKit::tableViewCellDarkBackgroundColor()));
    painter.drawRoundedRect(track, radius, radius);
    const qreal knob = track.height() - 3;
    const qreal x = isChecked() ? track.right() - knob - 1.5 : track.left() + 1.5;
    painter.setPen(Qt::NoPen);
    painter.setBrush(hasFocus() ? QColor(250, 250, 250) : QColor(235, 235, 235));
    painter.drawEllipse(QRectF(x, track.top() + 1.5, knob, knob));
}

SettingsRowView::SettingsRowView(const SettingsRow& row, QWidget* parent)
    : QAbstractButton(parent), m_row(row) {
    setText(row.text);
    setAccessibleName(row.text);
    setAccessibleDescription(row.detail);
    // A switch row leaves the keyboard focus to its switch, so Tab stops once per row and Space
    // toggles the setting.
    setFocusPolicy(row.accessory == RowAccessory::Switch ? Qt::NoFocus : Qt::StrongFocus);
    setFixedHeight(SettingsTable::kRowHeight);
    if (row.accessory == RowAccessory::Switch) {
        m_switch = new SettingsSwitch(this);
        // Set before the table connects to toggled(), so building a row whose switch is on does
        // not report a change.
        m_switch->setChecked(row.switchOn);
        m_switch->setAccessibleName(row.text);
        m_switch->setFocusPolicy(Qt::StrongFocus);
    }
}

QSize SettingsRowView::sizeHint() const {
    return {320, SettingsTable::kRowHeight};
}

void SettingsRowView::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    if (m_switch) {
        // Follows the right margin whenever the width changes: in a row 320 wide the switch sits
        // at x 254, y 6. paintEvent() keeps the same width free for it.
        m_switch->move(width() - kMarginPx - kSwitchWidthPx, (height() - kSwitchHeightPx) / 2);
    }
}

void SettingsRowView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // `selectable` governs the look alone; a row without it still emits clicked() and so reaches
    // rowTapped().
    const bool pressed = isDown() && m_row.selectable;
    QColor background = m_row.background.value_or(qt(StyleKit::tableViewCellBackgroundColor()));
    if (pressed) {
        background = qt(StyleKit::tableViewCellSelectedBackgroundColor());
    }
    painter.fillRect(rect(), background);
    if (hasFocus()) {
        painter.setPen(QPen(qt(StyleKit::mainTintColor()), 1));
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

    // `left` and `right` close in on the space for the texts: icon and accessory each take their
    // width plus a gap. A row 320 wide with a switch and no icon runs from 15 to 244, which leaves
    // 229 pixels.
    int left = kMarginPx;
    if (!m_row.icon.isNull()) {
        const QSizeF size = m_row.icon.deviceIndependentSize();
        const QRectF target(left, (height() - size.height()) / 2, size.width(), size.height());
        painter.drawImage(target, m_row.icon);
        left += int(size.width()) + kIconGapPx;
    }
    int right = width() - kMarginPx;
    // A set checkColor colours a disclosure arrow as well as a check mark; only the fallback
    // differs between the two.
    const QColor accessoryColor = m_row.checkColor.value_or(
        m_row.accessory == RowAccessory::CheckMark ? qt(StyleKit::mainTintColor())
                                                   : qt(StyleKit::foregroundColor()));
    if (m_row.accessory == RowAccessory::Disclosure) {
        right -= int(kit::kDisclosureIndicatorSize.width);
        drawAccessory(painter, m_row.accessory,
                      {qreal(right), (height() - kit::kDisclosureIndicatorSize.height) / 2},
                      accessoryColor);
        right -= kAccessoryGapPx;
    } else if (m_row.accessory == RowAccessory::CheckMark) {
        right -= int(kit::kCheckMarkSize.width);
        drawAccessory(painter, m_row.accessory,
                      {qreal(right), (height() - kit::kCheckMarkSize.height) / 2}, accessoryColor);
        right -= kAccessoryGapPx;
    } else if (m_row.accessory == RowAccessory::Switch) {
        right -= kSwitchWidthPx + kAccessoryGapPx;
    }

    QFont textFont = StyleKit::tablelViewTextFont();
    // The spacing is set before any fitting, so the measured width includes it.
    if (m_row.kerning != 0) {
        textFont.setLetterSpacing(QFont::AbsoluteSpacing, m_row.kerning);
    }
    const QFont detailFont = StyleKit::tablelViewDetailTextFont();
    const QColor textColor = m_row.textColor.value_or(qt(StyleKit::foregroundColor()));
    const QColor detailColor =
        m_row.detailColor.value_or(qt(StyleKit::tableViewCellDetailTextColor()));
    const int room = std::max(0, right - left);
    if (m_row.subtitle) {
        painter.setFont(fitted(textFont, m_row.text, room));
        painter.setPen(textColor);
        // In a 44-pixel row the text stands on the bottom of the band from 4 to 26 and the detail
        // hangs from 22, which keeps the two lines close together around the middle.
        painter.drawText(QRect(left, 4, room, height() / 2), Qt::AlignLeft | Qt::AlignBottom,
                         m_row.text);
        painter.setFont(fitted(detailFont, m_row.detail, room));
        painter.setPen(detailColor);
        painter.drawText(QRect(left, height() / 2, room, height() / 2 - 4),
                         Qt::AlignLeft | Qt::AlignTop, m_row.detail);
    } else {
        int detailWidth = 0;
        if (!m_row.detail.isEmpty()) {
            // The detail gets half the room at most, so a long value cannot push the text out.
            // With 229 pixels of room it is fitted to 114; a detail 60 wide leaves 229 - 60 - 10 =
            // 159 for the text, and an empty one costs no gap.
            const QFont font = fitted(detailFont, m_row.detail, room / 2);
            detailWidth = std::min(room / 2, QFontMetrics(font).horizontalAdvance(m_row.detail));
            painter.setFont(font);
            painter.setPen(detailColor);
            painter.drawText(QRect(right - detailWidth, 0, detailWidth, height()),
                             Qt::AlignRight | Qt::AlignVCenter, m_row.detail);
        }
        const int textRoom = std::max(0, room - detailWidth - (detailWidth ? kAccessoryGapPx : 0));
        painter.setFont(fitted(textFont, m_row.text, textRoom));
        painter.setPen(textColor);
        // Centred text is placed between the row's margins, regardless of icon and accessory, so
        // it stays in the middle of the row.
        const QRect textRect = m_row.centred
                                   ? QRect(kMarginPx, 0, width() - 2 * kMarginPx, height())
                                   : QRect(left, 0, textRoom, height());
        painter.drawText(textRect,
                         (m_row.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter,
                         m_row.text);
    }
    // The line starts where the text does, after the icon, and runs to the right edge; the half
    // pixel puts it on the row's last pixel line.
    painter.setPen(QPen(qt(StyleKit::tableViewCellSeparatorColor()), 1));
    painter.drawLine(QPointF(left, height() - 0.5), QPointF(width(), height() - 0.5));
}

SettingsTable::SettingsTable(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content takes the width of the viewport, so the rows stretch with the table and only
    // vertical scrolling remains. With the bars hidden, the vertical one still holds the position
    // that setSections() reads.
    setWidgetResizable(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, qt(StyleKit::backgroundDarkColor()));
    setPalette(palette);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
}

int SettingsTable::rowCount(int section) const {
    return section >= 0 && section < m_sections.size() ? int(m_sections[section].rows.size()) : 0;
}

// Every index is checked, so a position remembered from a longer list gives null instead of a
// wrong access.
SettingsRowView* SettingsTable::rowView(int section, int row) const {
    if (section < 0 || section >= m_rows.size() || row < 0 || row >= m_rows[section].size()) {
        return nullptr;
    }
    return m_rows[section][row];
}

SettingsSwitch* SettingsTable::rowSwitch(int section, int row) const {
    const SettingsRowView* view = rowView(section, row);
    return view ? view->rowSwitch() : nullptr;
}

void SettingsTable::setSections(const QList<SettingsSection>& sections) {
    // Read before the content is taken out, as the bar loses its range without it; it is put back
    // at the end so a reload does not jump to the top.
    const int scrolled = verticalScrollBar() ? verticalScrollBar()->value() : 0;
    // setWidget() would delete the old content at once, perhaps while one of its rows is still
    // emitting the signal that led here. Taking it out first and using deleteLater() lets that
    // signal finish.
    if (QWidget* old = takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    m_sections = sections;
    m_rows.clear();

    auto* content = new QWidget;
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, qt(StyleKit::backgroundDarkColor()));
    content->setPalette(palette);
    content->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int s = 0; s < m_sections.size(); ++s) {
        const SettingsSection& section = m_sections[s];
        if (section.header.isEmpty()) {
            layout->addSpacing(kUntitledGapPx);
        } else {
            auto header = kit::headerViewWithTitle(section.header);
            header->setFixedHeight(kHeaderHeight);
            header->setAccessibleName(section.header);
            // The layout belongs to `content`, which becomes the parent and owner of the header;
            // the same holds for rows and footers.
            layout->addWidget(header.release());
        }
        QList<SettingsRowView*> views;
        for (int r = 0; r < section.rows.size(); ++r) {
            auto* view = new SettingsRowView(section.rows[r], content);
            // The captured indexes stay right because rows are never inserted or moved, only
            // replaced together.
            connect(view, &QAbstractButton::clicked, this,
                    [this, s, r] { Q_EMIT rowTapped(s, r); });
            if (SettingsSwitch* toggle = view->rowSwitch()) {
                // toggled() also fires when code calls setChecked() on the switch, so such a call
                // is reported like a user's change.
                connect(toggle, &QAbstractButton::toggled, this,
                        [this, s, r](bool on) { Q_EMIT switchToggled(s, r, on); });
            }
            views << view;
            layout->addWidget(view);
        }
        m_rows << views;
        if (!section.footer.isEmpty()) {
            layout->addWidget(footerView(section.footer, section.footerHeight).release());
        } else {
            layout->addSpacing(kSectionGapPx);
        }
    }
    // Takes up the spare height of a short list, which would otherwise be spread between the rows.
    layout->addStretch();
    setWidget(content);
    if (verticalScrollBar()) {
        // The bar limits the value to its range, so a list that has become shorter ends up at its
        // end.
        verticalScrollBar()->setValue(scrolled);
    }
}

}  // namespace ui::more

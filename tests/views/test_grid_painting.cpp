// What a user sees of the grid: the grid rendered offscreen and looked at pixel by pixel.
#include "ui/program_font.h"
#include "views/grid_cell_store.h"
#include "views/grid_fill.h"
#include "views/grid_header_view.h"
#include "views/measurement_grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using tolvi::MeasurementGrid;

namespace {

// The palette colours are far enough apart for farFrom() to tell ink from ground: kBase and
// kButton differ by 63 in each channel, 189 in sum. kLight is the exception, just 15 away from
// kBase, so the edge test compares it exactly.
const QColor kBase(255, 255, 255);
const QColor kButton(192, 192, 192);
const QColor kHighlight(0, 0, 160);
const QColor kHighlightedText(255, 255, 0);
const QColor kLight(250, 250, 250);
const QColor kDark(96, 96, 96);

QPalette gridPalette() {
    QPalette palette;
    palette.setColor(QPalette::Base, kBase);
    palette.setColor(QPalette::Button, kButton);
    palette.setColor(QPalette::Highlight, kHighlight);
    palette.setColor(QPalette::HighlightedText, kHighlightedText);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Light, kLight);
    palette.setColor(QPalette::Dark, kDark);
    return palette;
}

// Sums the channel differences so that faint smoothing around a glyph does not count as ink. The
// limit itself is still near: grey 225 on white gives 30 + 30 + 30 = 90 and returns false.
bool farFrom(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) >
           90;
}

// Bounding box of the pixels inside `area` that differ clearly from `background`.
QRect inkBox(const QImage& image, const QRect& area, QColor background) {
    // Starts as a null rectangle, which a union ignores, so the box grows from the first ink pixel
    // found. With no ink it stays null: isValid() is false and the width is 0.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (farFrom(image.pixelColor(x, y), background))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

// The tests share one window, built once in initTestCase() and never rebuilt. Each test therefore
// has to leave row 2 current and the focus in the grid, because the tests after it rely on both.
class TestGridPainting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void averageCaptionsShowOnTwoSmallerLines();
    void dataCellsUseTheFullSizeFont();
    void textIsAlignedAsItsColumnAsks_data();
    void textIsAlignedAsItsColumnAsks();
    void selectedRowIsHighlightedFromColumnOneToNine();
    void focusRectangleGoesWithTheFocus();
    void longTextIsCutTwoPixelsInsideTheCell();
    void fixedCellsHaveARaisedEdge();

private:
    // Grabs the grid together with its headers, so pixel (0, 0) is the grid's own top left corner.
    // The rectangles from cellRect() index the image directly, which requires one image pixel per
    // widget pixel.
    QImage render();
    // The rectangle a cell is painted in, in the grid's coordinates.
    QRect cellRect(int column, int row) const;
    // The area text may use, two pixels inside the cell on each side; the raised edge of a fixed
    // cell and the focus line lie outside it.
    QRect textRect(int column, int row) const {
        return cellRect(column, row).adjusted(2, 2, -2, -2);
    }
    // Samples one pixel in from the cell's top left corner: past the edge line, yet still outside
    // textRect(), so neither an edge nor a glyph is mistaken for the ground.
    QColor background(const QImage& image, int column, int row) const;

    // The host is the parent of the other two widgets and owns them; the pointers below it must
    // not be deleted separately.
    QWidget* host_ = nullptr;
    MeasurementGrid* grid_ = nullptr;
    QLineEdit* other_ = nullptr;
};

void TestGridPainting::initTestCase() {
    // Comes before any widget is created, since the pixel sizes expected in the tests depend on
    // the fonts.
    tolvi::substituteProgramFonts();
    host_ = new QWidget;
    host_->setPalette(gridPalette());
    auto* layout = new QVBoxLayout(host_);
    grid_ = new MeasurementGrid(host_);
    other_ = new QLineEdit(host_);
    layout->addWidget(grid_);
    layout->addWidget(other_);
    tolvi::setUpGridColumns(*grid_);

    std::vector<tolvi::Measurement> readings;
    // Readings run from the newest day to the oldest, 20 May back to 15 May, while the values rise
    // by one: systolic 120 to 125, diastolic 80 to 85, pulse 70 to 75. Reading i is expected in
    // grid row i + 1.
    for (int i = 0; i < 6; ++i)
        readings.push_back({QStringLiteral("山田"), QDate(2024, 5, 20 - i),
                            i % 2 ? tolvi::TimeOfDay::Morning : tolvi::TimeOfDay::Evening, 120 + i,
                            80 + i, 70 + i, QString()});
    // Too long for the column and followed by a second line, so row 1 shows how text is cut at the
    // right and at the bottom.
    readings[0].comment = QString(40, QChar(u'あ')) + QStringLiteral("\n二行目");
    // Short on purpose: the left alignment check on row 2 needs free space to the right of the
    // text.
    readings[1].comment = QStringLiteral("abc");
    grid_->updateCells([&](tolvi::GridCellStore& cells) {
        // The row count returned here bounds the averaging that follows, so the cells must be
        // filled first.
        const int n = tolvi::fillGridRows(cells, readings, tolvi::TimeOfDayFilter::Both);
        tolvi::computeMovingAverages(cells, n, 5);
    });
    // Counted as the grid counts, with the captions as row 0. The highlight and focus tests look
    // for the selection in this row.
    grid_->setCurrentRow(2);

    host_->resize(1000, 400);
    host_->show();
    QVERIFY(QTest::qWaitForWindowExposed(host_));
    host_->activateWindow();
    grid_->setFocus();
    // Activation and focus arrive through the event loop, so the condition is polled. Without the
    // focus no focus rectangle would be painted.
    QTRY_VERIFY(grid_->hasFocus());
}

void TestGridPainting::cleanupTestCase() {
    // Deletes the grid and the line edit as well, as children of the host.
    delete host_;
}

QImage TestGridPainting::render() {
    return grid_->grab().toImage();
}

QRect TestGridPainting::cellRect(int column, int row) const {
    // Row 0 is tested first, so captions come from the horizontal header and row numbers from the
    // vertical one. The corner at (0, 0) belongs to neither header; the alignment test takes its
    // rectangle from the corner button instead.
    if (row == 0) {
        QHeaderView* header = grid_->horizontalHeader();
        const QRect section(header->sectionViewportPosition(column), 0, header->sectionSize(column),
                            header->height());
        // Leaves out the last pixel column and row of the section, so that right() and bottom()
        // fall on the dark edge that fixedCellsHaveARaisedEdge() checks. The translation moves
        // header coordinates to those of the grid.
        return section.adjusted(0, 0, -1, -1).translated(header->mapTo(grid_, QPoint()));
    }
    if (column == 0) {
        QHeaderView* header = grid_->verticalHeader();
        const QRect section(0, header->sectionViewportPosition(row - 1), header->width(),
                            header->sectionSize(row - 1));
        return section.adjusted(0, 0, -1, -1).translated(header->mapTo(grid_, QPoint()));
    }
    // The model does not count the caption row: grid row 1 is model row 0, while the column
    // numbers are the same. visualRect() is relative to the viewport, which starts beside and
    // below the headers.
    return grid_->visualRect(grid_->model()->index(row - 1, column))
        .translated(grid_->viewport()->mapTo(grid_, QPoint()));
}

QColor TestGridPainting::background(const QImage& image, int column, int row) const {
    return image.pixelColor(cellRect(column, row).topLeft() + QPoint(1, 1));
}

void TestGridPainting::averageCaptionsShowOnTwoSmallerLines() {
    const QImage image = render();
    const QRect text = textRect(6, 0);
    const QRect fullCaption = inkBox(image, textRect(3, 0), kButton);
    // Splits the text area 12 pixels from its top, where the first small line is expected to end
    // and the second to begin.
    const QRect firstLine =
        inkBox(image, QRect(text.left(), text.top(), text.width(), 12), kButton);
    const QRect secondLine = inkBox(
        image, QRect(text.left(), text.top() + 12, text.width(), text.height() - 12), kButton);

    // "移動平均" above "最高", both narrower and lower than "最高" in the grid font.
    QVERIFY2(firstLine.width() >= 40, qPrintable(QString::number(firstLine.width())));
    // The upper limit of 28 keeps the small line clearly apart from the same two characters in the
    // grid font, which must be at least 36 wide below.
    QVERIFY2(secondLine.width() >= 16 && secondLine.width() <= 28,
             qPrintable(QString::number(secondLine.width())));
    QVERIFY2(secondLine.height() <= 12, qPrintable(QString::number(secondLine.height())));
    QVERIFY2(
        fullCaption.width() >= 36 && fullCaption.height() >= 16,
        qPrintable(QStringLiteral("%1x%2").arg(fullCaption.width()).arg(fullCaption.height())));
    // Two pixels of slack allow for rounding and for the blank margin inside the glyphs.
    QVERIFY(std::abs(firstLine.center().x() - text.center().x()) <= 2);
    QVERIFY(std::abs(secondLine.center().x() - text.center().x()) <= 2);
}

void TestGridPainting::dataCellsUseTheFullSizeFont() {
    // The average in the data cell under a small caption: digits of the 21-pixel font.
    const QImage image = render();
    // Fixes the value before its size is measured: the mean of the five diastolic readings from
    // row 1 down, (80 + 81 + 82 + 83 + 84) / 5 = 82.
    QCOMPARE(grid_->cell(7, 1), QStringLiteral("82"));
    const QRect digits = inkBox(image, textRect(7, 1), background(image, 7, 1));
    // At least 13 pixels high, where the small caption line may be at most 12, so digits painted
    // in the caption font would fail.
    QVERIFY2(digits.height() >= 13 && digits.width() >= 18,
             qPrintable(QStringLiteral("%1x%2").arg(digits.width()).arg(digits.height())));
}

void TestGridPainting::textIsAlignedAsItsColumnAsks_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("alignment");

    QTest::newRow("caption centred") << 1 << 0 << int(Qt::AlignHCenter);
    QTest::newRow("two-line caption centred") << 8 << 0 << int(Qt::AlignHCenter);
    QTest::newRow("corner caption centred") << 0 << 0 << int(Qt::AlignHCenter);
    QTest::newRow("number right") << 0 << 3 << int(Qt::AlignRight);
    QTest::newRow("date centred") << 1 << 3 << int(Qt::AlignHCenter);
    QTest::newRow("time of day centred") << 2 << 3 << int(Qt::AlignHCenter);
    QTest::newRow("systolic right") << 3 << 3 << int(Qt::AlignRight);
    QTest::newRow("pulse right") << 5 << 1 << int(Qt::AlignRight);
    QTest::newRow("average right") << 6 << 1 << int(Qt::AlignRight);
    // Row 2 is the one with a short comment: row 1's fills the column, and the rows below have
    // none and would leave no ink.
    QTest::newRow("comment left, selected row") << 9 << 2 << int(Qt::AlignLeft);
}

void TestGridPainting::textIsAlignedAsItsColumnAsks() {
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(int, alignment);

    const QImage image = render();
    QRect text = textRect(column, row);
    if (column == 0 && row == 0) {
        QAbstractButton* corner = grid_->findChild<QAbstractButton*>();
        // The button's geometry still includes the last pixel column and row that cellRect()
        // drops, hence 3 at the right and bottom, 1 for the edge and 2 for the margin.
        text = corner->geometry().adjusted(2, 2, -3, -3);
    }
    // One pixel outside the text area is the same spot background() samples. Reading the colour
    // from the image lets one check serve base, button and highlight grounds.
    const QRect ink = inkBox(image, text, image.pixelColor(text.topLeft() - QPoint(1, 1)));
    QVERIFY2(ink.isValid(), "no text painted");
    const QString where = QStringLiteral("ink %1..%2 in %3..%4")
                              .arg(ink.left())
                              .arg(ink.right())
                              .arg(text.left())
                              .arg(text.right());
    // Both sides are checked: a small gap on the aligned side and more than 3 pixels on the other.
    // Text that filled the cell would otherwise pass as left and right aligned alike.
    if (alignment == Qt::AlignRight)
        QVERIFY2(text.right() - ink.right() <= 3 && ink.left() - text.left() > 3,
                 qPrintable(where));
    else if (alignment == Qt::AlignLeft)
        QVERIFY2(ink.left() - text.left() <= 2 && text.right() - ink.right() > 3,
                 qPrintable(where));
    else
        QVERIFY2(std::abs(ink.center().x() - text.center().x()) <= 2, qPrintable(where));
    // Text hangs from the top of the cell.
    QVERIFY2(ink.top() - text.top() <= 6, qPrintable(QString::number(ink.top() - text.top())));
}

void TestGridPainting::selectedRowIsHighlightedFromColumnOneToNine() {
    const QImage image = render();
    for (int column = 1; column <= 9; ++column) {
        QCOMPARE(background(image, column, 2), kHighlight);
        // The row below is the control: a highlight painted over the whole grid would fail here.
        QCOMPARE(background(image, column, 3), kBase);
    }
    // Column 0 is a fixed cell and keeps the button colour even in the selected row.
    QCOMPARE(background(image, 0, 2), kButton);
    const QRect number = inkBox(image, textRect(0, 2), kButton);
    QCOMPARE(image.pixelColor(number.center()).rgb() == kHighlightedText.rgb(), false);
    // Ink found against the highlight colour shows that the comment stays visible on the selected
    // row.
    const QRect comment = inkBox(image, textRect(9, 2), kHighlight);
    QVERIFY(comment.isValid());
}

void TestGridPainting::focusRectangleGoesWithTheFocus() {
    // Counts pixels in the highlighted text colour along the cell's topmost line. Text has that
    // colour too, but starts at least two pixels lower and does not add to the count.
    const auto focusDots = [this](const QImage& image) {
        const QRect cell = cellRect(1, 2);
        int dots = 0;
        for (int x = cell.left(); x <= cell.right(); ++x)
            dots += image.pixelColor(x, cell.top()) == kHighlightedText;
        return dots;
    };
    QVERIFY(focusDots(render()) > 10);

    other_->setFocus();
    QTRY_VERIFY(other_->hasFocus());
    const QImage unfocused = render();
    QCOMPARE(focusDots(unfocused), 0);
    // Losing the focus removes the rectangle but not the selection, checked at the first and last
    // highlighted columns.
    QCOMPARE(background(unfocused, 1, 2), kHighlight);
    QCOMPARE(background(unfocused, 9, 2), kHighlight);

    // Gives the focus back, because the window is shared with the tests that follow.
    grid_->setFocus();
    QTRY_VERIFY(grid_->hasFocus());
}

void TestGridPainting::longTextIsCutTwoPixelsInsideTheCell() {
    // Row 1's comment is longer than its column and has a second line.
    const QImage image = render();
    const QRect cell = cellRect(9, 1);
    // Looks one pixel beyond the text area on each side, so ink that strays into the two-pixel
    // margin is seen and not cropped away.
    const QRect ink = inkBox(image, cell.adjusted(1, 1, -1, -1), kBase);
    // The lower bound matters as much as the upper: with the cell ending at 800 the ink must end
    // between 794 and 798. Text that was shortened or wrapped early would stop before that.
    QVERIFY2(ink.right() <= cell.right() - 2 && ink.right() >= cell.right() - 6,
             qPrintable(QStringLiteral("ink ends %1, cell %2").arg(ink.right()).arg(cell.right())));
    QVERIFY2(
        ink.bottom() <= cell.bottom() - 2,
        qPrintable(QStringLiteral("ink ends %1, cell %2").arg(ink.bottom()).arg(cell.bottom())));
}

void TestGridPainting::fixedCellsHaveARaisedEdge() {
    const QImage image = render();
    // Each point holds a column in x and a row in y: the caption of column 3 and the number of row
    // 2, one cell from each header.
    for (const QPoint cell : {QPoint(3, 0), QPoint(0, 2)}) {
        const QRect r = cellRect(cell.x(), cell.y());
        // Samples three pixels away from the corner, where the light and dark lines meet and
        // either colour could win.
        QCOMPARE(image.pixelColor(r.left() + 3, r.top()), kLight);
        QCOMPARE(image.pixelColor(r.left(), r.top() + 3), kLight);
        QCOMPARE(image.pixelColor(r.left() + 3, r.bottom()), kDark);
        QCOMPARE(image.pixelColor(r.right(), r.top() + 3), kDark);
    }
}

QTEST_MAIN(TestGridPainting)
#include "test_grid_painting.moc"

#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <deque>
#include <utility>
#include <vector>

namespace tolvi::foreign {

// A row's cells as views, valid until the same Cells are filled again: into the file's text
// where a cell is written as it reads, else into texts of their own.
struct Cells {
    std::vector<QStringView> views;
    std::deque<QString> owned;

    QStringView at(qsizetype column) const {
        return column < qsizetype(views.size()) ? views[std::size_t(column)] : QStringView();
    }
};

// The rows of a table of readings from another program, as cell texts: the header rows
// (when it has any) first, then the data rows. Rows are handed out one at a time, so that
// a file of a million rows is held as its text only.
class CellRows {
public:
    virtual ~CellRows() = default;
    virtual qsizetype rowCount() const = 0;
    virtual QStringList row(qsizetype index) const = 0;
    // The same cells without copying them, for reading every row of a large file.
    virtual void cellsOf(qsizetype index, Cells& cells) const;
    // The line of the file the row starts on, counted from 1, to name it to the user.
    virtual qint64 lineOf(qsizetype index) const = 0;
};

// A delimited text (CSV, TSV and the like): fields split at `delimiter`, a field that
// starts with a double quote runs to its closing quote ("" inside it is one quote, and
// delimiters and line ends inside it are its own), lines end with LF, CR LF or CR. Empty
// lines hold no row.
class DelimitedRows final : public CellRows {
public:
    DelimitedRows(QString text, QChar delimiter);

    qsizetype rowCount() const override { return static_cast<qsizetype>(starts_.size()); }
    QStringList row(qsizetype index) const override;
    void cellsOf(qsizetype index, Cells& cells) const override;
    qint64 lineOf(qsizetype index) const override;

    QChar delimiter() const { return delimiter_; }
    void setDelimiter(QChar delimiter) { delimiter_ = delimiter; }
    const QString& text() const { return text_; }

private:
    QString text_;
    QChar delimiter_;
    std::vector<qsizetype> starts_;
    // The rows whose line is not the one after the row before (the first row, a row after
    // empty lines or after a field with line ends), with their lines; the rows between
    // them follow line by line. A million rows need no line numbers of their own.
    std::vector<std::pair<qsizetype, qint64>> lineJumps_;
};

// Rows made by the program itself (from a health export or a FHIR file).
class ListRows final : public CellRows {
public:
    explicit ListRows(QList<QStringList> rows)
        : rows_(std::move(rows)) {}
    qsizetype rowCount() const override { return rows_.size(); }
    QStringList row(qsizetype index) const override { return rows_[index]; }
    qint64 lineOf(qsizetype index) const override { return index + 1; }

private:
    QList<QStringList> rows_;
};

// The delimiter the text's first lines are most consistently split by: a tab, a comma, a
// semicolon or a vertical bar, counted outside quotes; a comma when none of them is there.
QChar guessDelimiter(const QString& text);

} // namespace tolvi::foreign

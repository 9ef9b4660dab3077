/*
 * Splits delimited text into rows and cells, and guesses its delimiter. The constructor of
 * DelimitedRows scans the text once and keeps only where each row starts; cells are cut out anew
 * on each request. Finding the rows does not depend on the delimiter, so setDelimiter can change
 * it later without another scan. The offsets in starts_ and the views handed out point into text_,
 * which must therefore stay unchanged.
 */
#include "cell_rows.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <iterator>

namespace tolvi::foreign {
namespace {

constexpr char16_t kQuote = u'"';

bool isLineEnd(QChar c) {
    return c == u'\n' || c == u'\r';
}

// Where the line that starts at `from` ends (at its line end or the text's end), with quoted
// line ends taken as part of their field. Counts the line ends passed inside quotes.
qsizetype rowEnd(const QString& text, qsizetype from, qint64& quotedLineEnds) {
    // A doubled quote flips the state twice and so leaves it as it was. A quote that is never
    // closed makes the row run to the end of the text.
    bool quoted = false;
    const qsizetype size = text.size();
    for (qsizetype i = from; i < size; ++i) {
        const QChar c = text[i];
        if (c == kQuote)
            quoted = !quoted;
        else if (isLineEnd(c)) {
            if (!quoted)
                return i;
            // CR LF counts once, at its LF; a CR counts by itself only when another character than
            // LF follows.
            if (c == u'\n' || (i + 1 < size && text[i + 1] != u'\n'))
                ++quotedLineEnds;
        }
    }
    return size;
}

// Steps over one line end only, so that an empty line after it is still seen and counted.
qsizetype nextLine(const QString& text, qsizetype end) {
    if (end < text.size() && text[end] == u'\r')
        ++end;
    if (end < text.size() && text[end] == u'\n')
        ++end;
    return end;
}

bool isBlank(QStringView line) {
    return line.trimmed().isEmpty();
}

} // namespace

DelimitedRows::DelimitedRows(QString text, QChar delimiter)
    : text_(std::move(text))
    , delimiter_(delimiter) {
    qsizetype at = 0;
    qint64 line = 1;
    while (at < text_.size()) {
        qint64 quotedLineEnds = 0;
        const qsizetype end = rowEnd(text_, at, quotedLineEnds);
        if (!isBlank(QStringView(text_).sliced(at, end - at))) {
            if (lineJumps_.empty() || line != lineOf(rowCount() - 1) + 1)
                lineJumps_.emplace_back(rowCount(), line);
            starts_.push_back(at);
        }
        // Blank lines and line ends inside quotes move the line number on too, so it stays the one
        // a text editor shows.
        line += quotedLineEnds + 1;
        at = nextLine(text_, end);
    }
}

qint64 DelimitedRows::lineOf(qsizetype index) const {
    const auto after =
        std::upper_bound(lineJumps_.begin(), lineJumps_.end(), index,
                         [](qsizetype row, const auto& jump) { return row < jump.first; });
    const auto& [row, line] = *std::prev(after);
    return line + (index - row);
}

// The fallback for rows that exist only as lists. The texts are put into `owned` first, because
// the list from row() is gone once the loop ends and the views need something that lasts.
void CellRows::cellsOf(qsizetype index, Cells& cells) const {
    cells.views.clear();
    cells.owned.clear();
    for (const QString& cell : row(index)) {
        cells.owned.push_back(cell);
        cells.views.push_back(cells.owned.back());
    }
}

QStringList DelimitedRows::row(qsizetype index) const {
    Cells cells;
    cellsOf(index, cells);
    QStringList texts;
    texts.reserve(qsizetype(cells.views.size()));
    for (QStringView view : cells.views)
        texts.append(view.toString());
    return texts;
}

void DelimitedRows::cellsOf(qsizetype index, Cells& cells) const {
    cells.views.clear();
    cells.owned.clear();
    const QStringView text(text_);
    const qsizetype size = text.size();
    qsizetype i = starts_[std::size_t(index)];
    while (true) {
        // Spaces before an opening quote are not part of the field.
        qsizetype j = i;
        // When the space is itself the delimiter, skipping it would swallow empty fields.
        while (j < size && text[j] == u' ' && delimiter_ != u' ')
            ++j;
        if (j < size && text[j] == kQuote) {
            QString cell;
            i = j + 1;
            while (i < size) {
                if (text[i] == kQuote) {
                    // Of a doubled quote one is kept and reading goes on; a single one closes the
                    // field. So "a""b" in the file gives a"b.
                    if (i + 1 < size && text[i + 1] == kQuote) {
                        cell += kQuote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                cell += text[i++];
            }
            // Anything between the closing quote and the delimiter stays with the field.
            while (i < size && text[i] != delimiter_ && !isLineEnd(text[i]))
                cell += text[i++];
            // A quoted cell can differ from the file's text, so it needs a string of its own; an
            // unquoted one below stays a view.
            cells.owned.push_back(cell.trimmed());
            cells.views.push_back(cells.owned.back());
        } else {
            const qsizetype from = i;
            while (i < size && text[i] != delimiter_ && !isLineEnd(text[i]))
                ++i;
            cells.views.push_back(text.sliced(from, i - from).trimmed());
        }
        if (i < size && text[i] == delimiter_) {
            ++i;
            continue;
        }
        break;
    }
    // A trailing run of empty cells (a spreadsheet's unused columns) is no part of the row.
    while (cells.views.size() > 1 && cells.views.back().isEmpty())
        cells.views.pop_back();
}

QChar guessDelimiter(const QString& text) {
    constexpr std::array<char16_t, 4> candidates{u'\t', u',', u';', u'|'};
    constexpr int kLinesLooked = 50;
    std::array<QList<int>, candidates.size()> counts;
    qsizetype at = 0;
    for (int line = 0; line < kLinesLooked && at < text.size(); ++line) {
        qint64 ignored = 0;
        const qsizetype end = rowEnd(text, at, ignored);
        std::array<int, candidates.size()> inLine{};
        bool quoted = false;
        for (qsizetype i = at; i < end; ++i) {
            if (text[i] == kQuote)
                quoted = !quoted;
            else if (!quoted) {
                for (std::size_t c = 0; c < candidates.size(); ++c)
                    inLine[c] += text[i] == candidates[c];
            }
        }
        // Blank lines use up part of the 50 looked at but add no counts.
        if (!isBlank(QStringView(text).sliced(at, end - at))) {
            for (std::size_t c = 0; c < candidates.size(); ++c)
                counts[c].append(inLine[c]);
        }
        at = nextLine(text, end);
    }
    // The delimiter that splits the most lines into the same number of fields wins.
    QChar best = u',';
    qsizetype bestScore = 0;
    for (std::size_t c = 0; c < candidates.size(); ++c) {
        QHash<int, qsizetype> lines;
        for (int n : counts[c]) {
            if (n > 0)
                ++lines[n];
        }
        qsizetype score = 0;
        // Agreeing lines count double, and more than one delimiter per line adds a single point to
        // break ties. Ten lines like "120,5;80;60" give the comma 10 * 2 = 20 and the semicolon 10
        // * 2 + 1 = 21, so the semicolon wins. On equal scores the earlier candidate stays.
        for (auto it = lines.cbegin(); it != lines.cend(); ++it)
            score = std::max(score, it.value() * 2 + (it.key() > 1 ? 1 : 0));
        if (score > bestScore) {
            bestScore = score;
            best = candidates[c];
        }
    }
    return best;
}

} // namespace tolvi::foreign

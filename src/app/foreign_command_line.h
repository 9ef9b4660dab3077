#pragma once

#include <QCommandLineOption>
#include <QString>
#include <optional>

class QCommandLineParser;

namespace tolvi {

// A run without a window that moves readings in or out: --import FILE or --export-fhir FILE,
// each with an optional --person NAME.
struct ForeignRequest {
    enum class Kind { Import, ExportFhir };
    Kind kind = Kind::Import;
    QString file;
    QString person;
};

// The options of those runs on the program's command line.
class ForeignOptions final {
public:
    ForeignOptions();
    void addTo(QCommandLineParser& parser) const;
    // Whether the command line names one of these options, refused or not.
    bool named(const QCommandLineParser& parser) const;
    // The run asked for, if any; `refusal` says why the options do not go together.
    std::optional<ForeignRequest> requested(const QCommandLineParser& parser,
                                            QString& refusal) const;

private:
    QCommandLineOption importOption_;
    QCommandLineOption exportOption_;
    QCommandLineOption personOption_;
};

// Carries the request out on the table the settings file names, printing what it did (or
// why it did nothing) on standard output and standard error. Returns the program's exit
// status: 0 when done, 1 when refused (nothing is stored or written then).
int runForeignRequest(const ForeignRequest& request, const QString& settingsPath);

} // namespace tolvi

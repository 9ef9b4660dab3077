/*
 * Prepares the process-wide Qt settings and turns exceptions that escape event delivery into a
 * message box. The constructor runs setUpApplication(), and from then on each event passes through
 * notify(), where a throwing handler costs its own event but not the event loop.
 */
#include "application.h"

#include "ui/program_font.h"

#include <QLibraryInfo>
#include <QProxyStyle>
#include <QTranslator>
#include <exception>

namespace tolvi {

TolviApplication::TolviApplication(int& argc, char** argv)
    : QApplication(argc, argv) {
    setUpApplication();
}

bool TolviApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        showExceptionBox(QString::fromUtf8(e.what()));
    } catch (...) {
        showExceptionBox(QString());
    }
    // The event whose handler threw is reported to Qt as not handled.
    return false;
}

namespace {

// The platform style, with plain buttons in dialogs: no pictures beside "OK" and "キャンセル".
class PlainButtonStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void setUpApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("Tolvi"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TOLVI_VERSION));
    substituteProgramFonts();
    // Null under a plain QCoreApplication or with no application object; name, version and font
    // names are set even then, but the style and the translation need widgets.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        app->setStyle(new PlainButtonStyle);
        // The program speaks Japanese whatever the locale, Qt's own dialogs included.
        auto* translator = new QTranslator(app);
        if (translator->load(QStringLiteral("qtbase_ja"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

} // namespace tolvi

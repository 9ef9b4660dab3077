#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTest>
#include <stdexcept>

namespace tolvi::test {

// The window's control with this objectName. A missing one fails the running test and
// throws, so the test goes no further.
template <typename Control> Control* child(const QObject& window, const char* name) {
    Control* found = window.findChild<Control*>(QString::fromLatin1(name));
    if (!found) {
        const QByteArray message = QByteArray("no ") + Control::staticMetaObject.className() +
                                   " named \"" + name + "\" in " + window.metaObject()->className();
        QTest::qFail(message.constData(), __FILE__, __LINE__);
        throw std::logic_error(message.toStdString());
    }
    return found;
}

} // namespace tolvi::test

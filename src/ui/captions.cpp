/*
 * Looks the captions up at each call, so they follow whichever translation is installed at that
 * moment.
 */
#include "captions.h"

#include <QCoreApplication>

namespace tolvi {
namespace {

class Captions {
    Q_DECLARE_TR_FUNCTIONS(Captions)
};

} // namespace

QString productName() {
    return Captions::tr("カルナリオ");
}

QString errorCaption() {
    return Captions::tr("エラー");
}

QString deleteCaption() {
    return Captions::tr("削除");
}

} // namespace tolvi

#include "file_dialog_answers.h"

#include <QFileDialog>
#include <QLineEdit>

namespace tolvi::test {

ModalWatcher::Answer chooseFile(const QString& name, QString* seenSelection) {
    return [name, seenSelection](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog) {
            w->close();
            return;
        }
        if (seenSelection)
            *seenSelection = dialog->selectedFiles().value(0);
        // Typed as a user would; selectFile() leaves a focused name box alone.
        auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!nameBox) {
            dialog->reject();
            return;
        }
        nameBox->setText(name);
        static_cast<QDialog*>(dialog)->accept(); // public as a QDialog's slot
    };
}

ModalWatcher::Answer cancelDialog() {
    return [](QWidget* w) {
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
    };
}

} // namespace tolvi::test

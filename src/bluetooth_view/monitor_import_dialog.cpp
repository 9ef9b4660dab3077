#include "monitor_import_dialog.h"

#include "editing/cp932_text.h"
#include "editing/typed_text.h"
#include "editing/typing_validator.h"
#include "ui/captions.h"
#include "ui/message_box.h"
#include "ui/named.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace tolvi::bluetooth {
namespace {

constexpr int kAddressRole = Qt::UserRole;

QString monitorText(const FoundMonitor& monitor) {
    const QString name =
        monitor.name.isEmpty() ? MonitorImportDialog::tr("(名前なし)") : monitor.name;
    return name + QStringLiteral("  (") + monitor.address + u')';
}

} // namespace

MonitorImportDialog::MonitorImportDialog(Setup setup, QWidget* parent)
    : QDialog(parent)
    , setup_(std::move(setup))
    , link_(new MonitorLink(this))
    , preview_(new ImportPreview(setup_.storedReading, this)) {
    setWindowTitle(tr("血圧計から取り込む"));
    link_->setScanDuration(setup_.scanDuration);

    auto* scanPage = new QWidget;
    auto* scanLayout = new QVBoxLayout(scanPage);
    scanLayout->setContentsMargins(0, 0, 0, 0);
    scanLayout->addWidget(
        new QLabel(tr("血圧計を送信の状態にしてください。見つかった血圧計を選んで「接続」を押すと、"
                      "血圧計に記録されている測定値を受け取ります。")));
    scanLayout->itemAt(0)->widget()->setProperty("wordWrap", true);
    monitorList_ = named(new QListWidget, "monitorList");
    monitorList_->setAccessibleName(tr("見つかった血圧計"));
    scanLayout->addWidget(monitorList_);
    progressLabel_ = named(new QLabel, "progressLabel");
    progressLabel_->setWordWrap(true);
    progressLabel_->setTextFormat(Qt::PlainText);
    scanLayout->addWidget(progressLabel_);

    auto* previewPage = new QWidget;
    auto* previewLayout = new QVBoxLayout(previewPage);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewNotice_ = named(new QLabel, "previewNotice");
    previewNotice_->setWordWrap(true);
    previewNotice_->setTextFormat(Qt::PlainText);
    previewLayout->addWidget(previewNotice_);
    personForm_ = new QFormLayout;
    previewLayout->addLayout(personForm_);
    previewTable_ = named(new QTableView, "previewTable");
    previewTable_->setAccessibleName(tr("受け取った測定値"));
    previewTable_->setModel(preview_);
    previewTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    previewTable_->verticalHeader()->hide();
    previewTable_->horizontalHeader()->setStretchLastSection(true);
    previewLayout->addWidget(previewTable_);

    pages_ = named(new QStackedWidget, "pages");
    pages_->addWidget(scanPage);
    pages_->addWidget(previewPage);

    scanButton_ = named(new QPushButton(tr("もう一度探す")), "scanButton");
    connectButton_ = named(new QPushButton(tr("接続")), "connectButton");
    finishButton_ = named(new QPushButton(tr("完了")), "finishButton");
    importButton_ = named(new QPushButton(tr("取り込む")), "importButton");
    cancelButton_ = named(new QPushButton(tr("キャンセル")), "cancelButton");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(scanButton_);
    buttons->addStretch();
    for (QPushButton* button : {connectButton_, finishButton_, importButton_, cancelButton_})
        buttons->addWidget(button);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);
    resize(900, 480);

    connect(scanButton_, &QPushButton::clicked, this, &MonitorImportDialog::startScan);
    connect(connectButton_, &QPushButton::clicked, this, &MonitorImportDialog::connectToChosen);
    connect(monitorList_, &QListWidget::itemActivated, this, &MonitorImportDialog::connectToChosen);
    connect(monitorList_, &QListWidget::currentRowChanged, this,
            &MonitorImportDialog::updateButtons);
    connect(finishButton_, &QPushButton::clicked, link_, &MonitorLink::finish);
    connect(importButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(preview_, &QAbstractItemModel::dataChanged, this, &MonitorImportDialog::updateButtons);

    connect(link_, &MonitorLink::monitorFound, this, &MonitorImportDialog::addMonitor);
    connect(link_, &MonitorLink::scanFinished, this, [this] {
        if (!transferring_)
            progressLabel_->setText(monitorList_->count() == 0
                                        ? tr("血圧計が見つかりませんでした。")
                                        : tr("血圧計を選んで「接続」を押してください。"));
        updateButtons();
    });
    connect(link_, &MonitorLink::progress, progressLabel_, &QLabel::setText);
    connect(link_, &MonitorLink::valueReceived, this, &MonitorImportDialog::received);
    connect(link_, &MonitorLink::transferEnded, this, [this] { showPreview(QString()); });
    connect(link_, &MonitorLink::failed, this, &MonitorImportDialog::linkFailed);

    updateButtons();
    QTimer::singleShot(0, this, &MonitorImportDialog::startScan);
}

// The link stops its scan and its connection as it goes, after this dialog's own part is
// gone: what it tells then must not reach the dialog.
MonitorImportDialog::~MonitorImportDialog() {
    link_->disconnect(this);
    delete link_;
}

void MonitorImportDialog::startScan() {
    monitorList_->clear();
    transferring_ = false;
    progressLabel_->setText(tr("血圧計を探しています..."));
    link_->startScan();
    updateButtons();
}

void MonitorImportDialog::addMonitor(const FoundMonitor& monitor) {
    auto* item = new QListWidgetItem(monitorText(monitor), monitorList_);
    item->setData(kAddressRole, monitor.address);
    if (monitorList_->currentRow() < 0)
        monitorList_->setCurrentRow(0);
    updateButtons();
}

void MonitorImportDialog::connectToChosen() {
    const QListWidgetItem* item = monitorList_->currentItem();
    if (!item || transferring_)
        return;
    chosenAddress_ = item->data(kAddressRole).toString();
    transfer_.clear();
    transferring_ = true;
    link_->connectToMonitor(chosenAddress_);
    updateButtons();
}

void MonitorImportDialog::received(const QByteArray& value, const QDateTime& arrivedAt) {
    transfer_.add(value, arrivedAt);
    progressLabel_->setText(tr("測定値を%1件受け取りました。血圧計が送り終えると自動で進みます"
                               "(終わらないときは「完了」を押してください)。")
                                .arg(link_->receivedCount()));
}

void MonitorImportDialog::linkFailed(LinkFailure, const QString& message) {
    transferring_ = false;
    if (link_->receivedCount() > 0) {
        showPreview(message + u'\n' +
                    tr("それまでに受け取った%1件を表示しています。").arg(link_->receivedCount()));
        return;
    }
    progressLabel_->setText(message);
    updateButtons();
}

void MonitorImportDialog::showPreview(const QString& notice) {
    transferring_ = false;
    const QDateTime now = QDateTime::currentDateTime();
    std::vector<PlacedReading> placed;
    for (const ReceivedReading& reading : transfer_.readings())
        placed.push_back(placeReading(reading, setup_.boundaries, now));
    preview_->setReadings(placed, transfer_.refused());
    for (const int user : preview_->userNumbers())
        addPersonChooser(user);
    QString summary = tr("測定値%1件を受け取りました。").arg(transfer_.readings().size());
    if (!transfer_.refused().empty())
        summary += tr("読めない値が%1件ありました。").arg(transfer_.refused().size());
    summary += tr("記録する人を選び、取り込む測定値に印を付けてください。"
                  "すでに記録のある欄は、印を付けると入れ替えます。");
    previewNotice_->setText(notice.isEmpty() ? summary : notice + u'\n' + summary);
    previewTable_->resizeColumnsToContents();
    // A long reason stays in its tooltip rather than pushing the slots out of sight.
    const int flagsWidth = fontMetrics().horizontalAdvance(QLatin1Char('M')) * 18;
    if (previewTable_->columnWidth(ImportPreview::FlagsColumn) > flagsWidth)
        previewTable_->setColumnWidth(ImportPreview::FlagsColumn, flagsWidth);
    pages_->setCurrentIndex(1);
    updateButtons();
}

void MonitorImportDialog::addPersonChooser(int user) {
    auto* chooser = new QComboBox;
    chooser->setObjectName(QStringLiteral("personChooser%1").arg(user));
    chooser->setEditable(true);
    chooser->setInsertPolicy(QComboBox::NoInsert);
    chooser->addItems(setup_.persons);
    // A typed name follows the entry dialog's rules: what the exchange file can carry.
    connect(limitTyping(chooser->lineEdit(), nameRules()), &TypingValidator::refused, this,
            [this](const QString& reason) { showMessageBox(this, errorCaption(), reason); });
    const QString remembered =
        setup_.rememberedPerson ? setup_.rememberedPerson(chosenAddress_, user) : QString();
    chooser->setCurrentText(remembered);
    personChoosers_.insert(user, chooser);
    const QString label =
        user == kUnknownUser ? tr("記録する人:") : tr("利用者%1を記録する人:").arg(user);
    personForm_->addRow(label, chooser);
    const auto choose = [this, user](const QString& text) {
        // A name the table could not keep in its exchange file is not offered for storing.
        preview_->setPerson(user, fitsCp932(text) ? text : QString());
        updateButtons();
    };
    connect(chooser, &QComboBox::currentTextChanged, this, choose);
    choose(remembered);
}

std::vector<Measurement> MonitorImportDialog::occasions() const {
    return preview_->occasions();
}

std::vector<MonitorImportDialog::PersonChoice> MonitorImportDialog::personChoices() const {
    std::vector<PersonChoice> choices;
    for (auto it = personChoosers_.cbegin(); it != personChoosers_.cend(); ++it) {
        const QString person = preview_->person(it.key());
        if (!person.isEmpty())
            choices.push_back({chosenAddress_, it.key(), person});
    }
    return choices;
}

void MonitorImportDialog::updateButtons() {
    const bool previewing = pages_->currentIndex() == 1;
    scanButton_->setVisible(!previewing);
    connectButton_->setVisible(!previewing);
    finishButton_->setVisible(!previewing);
    importButton_->setVisible(previewing);
    scanButton_->setEnabled(!transferring_ && !link_->isScanning());
    connectButton_->setEnabled(!transferring_ && monitorList_->currentItem() != nullptr);
    finishButton_->setEnabled(transferring_);
    importButton_->setEnabled(previewing && !preview_->occasions().empty());
    if (previewing)
        importButton_->setDefault(true);
}

} // namespace tolvi::bluetooth

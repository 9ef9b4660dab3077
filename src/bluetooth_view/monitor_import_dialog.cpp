/*
 * Runs the import from a monitor on two pages: the search and connection first, then the choice of
 * persons and ticks in the preview. The MonitorSession does the Bluetooth work and reports by
 * signals; values received or refused gather in transfer_, and the end of the transfer, or a
 * failure after readings came, leads to showPreview. There the readings are placed in slots and
 * handed to the ImportPreview, whose answers drive the notice and the buttons. The lookups of
 * remembered readings, persons and record numbers go by chosenAddress_, so it is set before
 * connecting. The result is read through occasions() and personChoices().
 */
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
#include <QItemSelectionModel>
#include <QKeyEvent>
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

// The preview's table as the keyboard works it: Tab moves on to the next control rather than
// through the cells, and Space ticks the current reading whichever cell of its row is current.
class PreviewTable final : public QTableView {
public:
    explicit PreviewTable(ImportPreview* preview)
        : preview_(preview) {
        setModel(preview);
        setTabKeyNavigation(false);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // With a modifier the key goes on to the table, which keeps its own use of it. The event
        // is accepted even when toggle does nothing, as for a refused row.
        if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier &&
            currentIndex().isValid()) {
            preview_->toggle(currentIndex().row());
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }

private:
    ImportPreview* preview_;
};

// Users 1 to 9 get their digit as shortcut: user 2 gives &2. For user 12 the mark would make only
// the 1 the shortcut, the one user 1 has, so larger numbers go without.
QString chooserLabel(int user) {
    if (user == kUnknownUser)
        return MonitorImportDialog::tr("記録する人(&P):");
    if (user >= 1 && user <= 9)
        return MonitorImportDialog::tr("利用者%1を記録する人(&%1):").arg(user);
    return MonitorImportDialog::tr("利用者%1を記録する人:").arg(user);
}

QString chooserName(int user) {
    return user == kUnknownUser ? MonitorImportDialog::tr("記録する人")
                                : MonitorImportDialog::tr("利用者%1を記録する人").arg(user);
}

} // namespace

MonitorImportDialog::MonitorImportDialog(Setup setup, QWidget* parent)
    : QDialog(parent)
    , setup_(std::move(setup))
    , link_(new MonitorSession(this)) {
    ImportPreview::Sources sources;
    sources.storedReading = setup_.storedReading;
    sources.boundaries = setup_.boundaries;
    // The address is read when the lookup runs, not here: no monitor is chosen yet, and a later
    // choice is followed without a new preview.
    sources.remembered = [this](int user) {
        return setup_.remembered ? setup_.remembered(chosenAddress_, user)
                                 : std::vector<RememberedReading>();
    };
    preview_ = new ImportPreview(std::move(sources), this);
    setWindowTitle(tr("血圧計から取り込む"));
    link_->setScanDuration(setup_.scanDuration);

    auto* scanPage = new QWidget;
    auto* scanLayout = new QVBoxLayout(scanPage);
    scanLayout->setContentsMargins(0, 0, 0, 0);
    auto* scanHint =
        new QLabel(tr("血圧計を送信の状態にしてください。見つかった血圧計を選んで"
                      "「接続」を押すと、血圧計に記録されている測定値を受け取ります。"));
    scanHint->setWordWrap(true);
    scanLayout->addWidget(scanHint);
    monitorList_ = named(new QListWidget, "monitorList");
    monitorList_->setAccessibleName(tr("見つかった血圧計"));
    scanLayout->addWidget(monitorList_);
    progressLabel_ = named(new QLabel, "progressLabel");
    progressLabel_->setWordWrap(true);
    // Texts that come from outside the dialog, such as the link's messages, are shown as they are
    // and not taken as markup.
    progressLabel_->setTextFormat(Qt::PlainText);
    progressLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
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
    clockLabel_ = named(new QLabel, "clockLabel");
    clockLabel_->setWordWrap(true);
    clockLabel_->setTextFormat(Qt::PlainText);
    clockLabel_->hide();
    previewLayout->addWidget(clockLabel_);
    previewTable_ = named(new PreviewTable(preview_), "previewTable");
    previewTable_->setAccessibleName(tr("受け取った測定値"));
    previewTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    previewTable_->verticalHeader()->hide();
    previewTable_->horizontalHeader()->setStretchLastSection(true);
    previewLayout->addWidget(previewTable_);

    pages_ = named(new QStackedWidget, "pages");
    // The order fixes the page numbers: 0 for the search and 1 for the preview, as showPreview,
    // retry and updateButtons use them.
    pages_->addWidget(scanPage);
    pages_->addWidget(previewPage);

    scanButton_ = named(new QPushButton(tr("もう一度探す(&S)")), "scanButton");
    connectButton_ = named(new QPushButton(tr("接続(&C)")), "connectButton");
    connectButton_->setToolTip(
        tr("記録を取り出せる血圧計からは、まだ取り込んでいない記録を受け取ります。"));
    allRecordsButton_ = named(new QPushButton(tr("全部取り込む(&A)")), "allRecordsButton");
    allRecordsButton_->setToolTip(
        tr("記録を取り出せる血圧計から、取り込み済みのものも含めて全部の記録を受け取ります。"));
    finishButton_ = named(new QPushButton(tr("完了(&F)")), "finishButton");
    arrivalTimeButton_ =
        named(new QPushButton(tr("時刻を受信時刻にする(&T)")), "arrivalTimeButton");
    retryButton_ = named(new QPushButton(tr("もう一度(&R)")), "retryButton");
    clockButton_ = named(new QPushButton(tr("血圧計の時計を合わせる(&K)")), "clockButton");
    clockButton_->setToolTip(tr("血圧計の時計をこのパソコンの時計に合わせます。"));
    importButton_ = named(new QPushButton(tr("取り込む(&I)")), "importButton");
    cancelButton_ = named(new QPushButton(tr("キャンセル")), "cancelButton");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(scanButton_);
    buttons->addWidget(arrivalTimeButton_);
    buttons->addWidget(retryButton_);
    buttons->addWidget(clockButton_);
    buttons->addStretch();
    for (QPushButton* button :
         {allRecordsButton_, connectButton_, finishButton_, importButton_, cancelButton_})
        buttons->addWidget(button);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);
    resize(900, 480);

    connect(scanButton_, &QPushButton::clicked, this, &MonitorImportDialog::startScan);
    // The lambda drops the bool that clicked carries; connected directly, it would arrive as
    // allRecords.
    connect(connectButton_, &QPushButton::clicked, this, [this] { connectToChosen(); });
    connect(allRecordsButton_, &QPushButton::clicked, this, [this] { connectToChosen(true); });
    connect(monitorList_, &QListWidget::itemActivated, this, [this] { connectToChosen(); });
    connect(monitorList_, &QListWidget::currentRowChanged, this,
            &MonitorImportDialog::updateButtons);
    connect(finishButton_, &QPushButton::clicked, link_, &MonitorSession::finish);
    connect(arrivalTimeButton_, &QPushButton::clicked, this,
            &MonitorImportDialog::placeChosenAtArrival);
    connect(retryButton_, &QPushButton::clicked, this, &MonitorImportDialog::retry);
    connect(clockButton_, &QPushButton::clicked, this, &MonitorImportDialog::setMonitorClock);
    connect(importButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    // Ticks are changed in the model, by key, mouse or choice of person, so this signal is what
    // keeps the import button in step.
    connect(preview_, &QAbstractItemModel::dataChanged, this, &MonitorImportDialog::updateButtons);
    connect(previewTable_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MonitorImportDialog::updateButtons);

    connect(link_, &MonitorSession::monitorFound, this, &MonitorImportDialog::addMonitor);
    connect(link_, &MonitorSession::scanFinished, this, [this] {
        // A search that ends without the monitor gives up the automatic reconnection, so a later
        // search by hand does not connect by itself. During a transfer the label is left to the
        // transfer's progress.
        reconnecting_ = false;
        if (!transferring_)
            progressLabel_->setText(monitorList_->count() == 0
                                        ? tr("血圧計が見つかりませんでした。")
                                        : tr("血圧計を選んで「接続」を押してください。"));
        updateButtons();
    });
    connect(link_, &MonitorSession::progress, progressLabel_, &QLabel::setText);
    connect(link_, &MonitorSession::valueReceived, this, &MonitorImportDialog::received);
    connect(link_, &MonitorSession::valueRefused, this,
            [this](const QByteArray& value, const QString& reason, const QDateTime& arrivedAt) {
                transfer_.refuse(value, arrivedAt, reason);
            });
    connect(link_, &MonitorSession::transferEnded, this, [this] {
        showPreview(
            link_->isComplete()
                ? tr("血圧計に記録されていた測定値のうち、求めたものをすべて受け取りました。")
                : QString(),
            false);
    });
    connect(link_, &MonitorSession::failed, this, &MonitorImportDialog::linkFailed);
    // The message is shown for success and failure alike, and the button is freed in both cases.
    connect(link_, &MonitorSession::clockSet, this, [this](bool, const QString& message) {
        settingClock_ = false;
        clockLabel_->setText(message);
        updateButtons();
    });

    updateButtons();
    monitorList_->setFocus();
    // Runs from the event loop, after the constructor has returned.
    QTimer::singleShot(0, this, &MonitorImportDialog::startScan);
}

// The link stops its scan and its connection on its own thread, without being waited for:
// what it tells then must not reach the dialog.
MonitorImportDialog::~MonitorImportDialog() {
    link_->disconnect(this);
    // Deleted here, not later as a child, so that it ends while the dialog's members still exist.
    // Its destructor takes it out of the parent's children, so it is not deleted twice.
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
    // The first monitor found becomes the choice, so connecting takes no selection; later ones
    // leave the choice alone.
    if (monitorList_->currentRow() < 0)
        monitorList_->setCurrentRow(0);
    // The monitor that retry waits for is connected to as soon as it appears, with the same wish
    // for all or only new records. The flag is cleared first so that a second sighting does not
    // connect again, and the item is made current because connectToChosen reads the list.
    if (reconnecting_ && monitor.address == chosenAddress_) {
        reconnecting_ = false;
        monitorList_->setCurrentItem(item);
        connectToChosen(allRecords_);
    }
    updateButtons();
}

void MonitorImportDialog::connectToChosen(bool allRecords) {
    const QListWidgetItem* item = monitorList_->currentItem();
    // Activating a list entry comes here even while the connect button is disabled, so a running
    // transfer is guarded here too.
    if (!item || transferring_)
        return;
    const QString address = item->data(kAddressRole).toString();
    // What came from another monitor stays with it.
    if (address != chosenAddress_)
        transfer_.clear();
    // These are set before recordRequest runs, which reads both the address and allRecords_. The
    // readings of an earlier connection to the same monitor stay in transfer_, so both parts
    // appear together in the preview.
    chosenAddress_ = address;
    transferring_ = true;
    allRecords_ = allRecords;
    link_->connectToMonitor(chosenAddress_, recordRequest());
    updateButtons();
}

// A monitor that went out of reach is found again before it is connected to: BlueZ forgets a
// device it lost until it advertises again.
void MonitorImportDialog::retry() {
    pages_->setCurrentIndex(0);
    cut_ = false;
    // Must be set before the scan, because addMonitor acts on it. transfer_ is left as it is, so
    // what came before the break is kept.
    reconnecting_ = true;
    monitorList_->clear();
    progressLabel_->setText(tr("血圧計を探しています。血圧計を送信の状態にしてください..."));
    link_->startScan();
    updateButtons();
}

RecordRequest MonitorImportDialog::recordRequest() const {
    RecordRequest request;
    request.all = allRecords_;
    // Without a lookup, or when all records are wanted, request.first keeps its default.
    if (!allRecords_ && setup_.recordNumbers)
        request.first = firstRecordToAsk(setup_.recordNumbers(chosenAddress_));
    return request;
}

void MonitorImportDialog::received(const QByteArray& value, const QDateTime& arrivedAt,
                                   int sequenceNumber) {
    // A negative number means that the value came without a record number.
    transfer_.add(value, arrivedAt,
                  sequenceNumber >= 0 ? std::optional(sequenceNumber) : std::nullopt);
    progressLabel_->setText(tr("測定値を%1件受け取りました。血圧計が送り終えると自動で進みます"
                               "(終わらないときは「完了」を押してください)。")
                                .arg(link_->receivedCount()));
}

void MonitorImportDialog::linkFailed(LinkFailure failure, const QString& message) {
    transferring_ = false;
    // The second test matters after a retry: if the monitor fails before sending anything more,
    // the readings kept from the first connection are shown again instead of leaving the user on
    // the search page.
    if (link_->receivedCount() > 0 || !transfer_.readings().empty()) {
        // Only a lost device offers another try; after other failures the preview shows what came,
        // without the retry button.
        const bool cut = failure == LinkFailure::DeviceLost;
        QString notice = message;
        if (cut)
            notice += tr("血圧計にはまだ測定値が残っているかもしれません。"
                         "「もう一度」を押すと、続きを受け取ります。");
        showPreview(
            notice + u'\n' +
                tr("それまでに受け取った%1件を表示しています。").arg(link_->receivedCount()),
            cut);
        return;
    }
    progressLabel_->setText(message);
    updateButtons();
}

void MonitorImportDialog::showPreview(const QString& notice, bool cut) {
    transferring_ = false;
    cut_ = cut;
    transferNotice_ = notice;
    // One moment serves for all readings, so they are judged against the same clock.
    const QDateTime now = QDateTime::currentDateTime();
    std::vector<PlacedReading> placed;
    for (const ReceivedReading& reading : transfer_.readings())
        placed.push_back(placeReading(reading, setup_.boundaries, now));
    preview_->setReadings(placed, transfer_.refused(), transfer_.repeated());
    // setReadings comes first, as userNumbers and setPerson work on its rows. A new user gets a
    // chooser, which also sets the person; one who has a chooser keeps it.
    for (const int user : preview_->userNumbers()) {
        if (!personChoosers_.contains(user))
            addPersonChooser(user);
        else
            preview_->setPerson(user, preview_->person(user));
    }
    // Measured after the persons are set, because their names and the flag words change the
    // widths.
    previewTable_->resizeColumnsToContents();
    // A long reason stays in its tooltip rather than pushing the slots out of sight.
    const int flagsWidth = fontMetrics().horizontalAdvance(QLatin1Char('M')) * 18;
    if (previewTable_->columnWidth(ImportPreview::FlagsColumn) > flagsWidth)
        previewTable_->setColumnWidth(ImportPreview::FlagsColumn, flagsWidth);
    pages_->setCurrentIndex(1);
    updateNotice();
    updateButtons();
    // The keyboard starts where the user has to act: a user still without a person, else
    // the readings.
    QWidget* first = previewTable_;
    for (auto it = personChoosers_.cbegin(); it != personChoosers_.cend(); ++it) {
        if (preview_->person(it.key()).isEmpty()) {
            first = it.value();
            break;
        }
    }
    first->setFocus();
    // A current row lets the space key work at once; with no readings there is none to set.
    if (first == previewTable_ && preview_->readingCount() > 0)
        previewTable_->setCurrentIndex(preview_->index(0, ImportPreview::TimeColumn));
}

// Builds the whole text anew from the preview's present state, so it has to be called after a
// change of person or placement; plain ticks do not alter it.
void MonitorImportDialog::updateNotice() {
    QStringList lines;
    if (!transferNotice_.isEmpty())
        lines << transferNotice_;
    QString summary = tr("測定値%1件を受け取りました。").arg(preview_->readingCount());
    if (const int repeated = preview_->repeatedCount(); repeated > 0)
        summary += tr("同じ測定値が%1件あり、一度だけ数えます(記録済みのものは取り込みません)。")
                       .arg(repeated);
    if (!transfer_.refused().empty())
        summary += tr("読めない値が%1件ありました。").arg(transfer_.refused().size());
    lines << summary;
    for (const int user : preview_->userNumbers()) {
        if (preview_->person(user).isEmpty())
            lines << tr("%1の測定値%2件は、記録する人が選ばれていないため取り込みません。"
                        "「%3」で選んでください(送った測定値を二度と送らない血圧計もあります)。")
                         .arg(user == kUnknownUser ? tr("血圧計") : tr("利用者%1").arg(user))
                         .arg(preview_->readingsOf(user))
                         .arg(chooserName(user));
    }
    int suspect = 0;
    for (int row = 0; row < preview_->readingCount(); ++row) {
        if (preview_->clockSuspect(row))
            ++suspect;
    }
    if (suspect > 0)
        lines << tr("%1件は血圧計の時計が合っていないようです(2000年のままか、パソコンより先に"
                    "進んでいます)。その測定値を選んで「時刻を受信時刻にする」を押すと、"
                    "受け取った時刻で記録できます。")
                     .arg(suspect);
    // The hint goes by the same offersClock answer as the clock button in updateButtons, so it
    // does not name a button that is hidden.
    if (suspect > 0 && link_->offersClock())
        lines << tr(
            "この血圧計の時計は「血圧計の時計を合わせる」でパソコンの時計に合わせられます。");
    lines << tr("取り込む測定値に印を付けてください(スペースキーで印を付け外しします)。"
                "すでに記録のある欄は、印を付けると入れ替えます。");
    previewNotice_->setText(lines.join(u'\n'));
}

void MonitorImportDialog::addPersonChooser(int user) {
    auto* chooser = new QComboBox;
    chooser->setObjectName(QStringLiteral("personChooser%1").arg(user));
    chooser->setEditable(true);
    // Typed names are used but do not become entries of the list.
    chooser->setInsertPolicy(QComboBox::NoInsert);
    chooser->addItems(setup_.persons);
    // A typed name follows the entry dialog's rules: what the exchange file can carry.
    connect(limitTyping(chooser->lineEdit(), nameRules()), &TypingValidator::refused, this,
            [this](const QString& reason) { showMessageBox(this, errorCaption(), reason); });
    const QString remembered =
        setup_.rememberedPerson ? setup_.rememberedPerson(chosenAddress_, user) : QString();
    // Set before the signal is connected and then passed to choose by hand, since an empty
    // remembered name changes no text and would send no signal.
    chooser->setCurrentText(remembered);
    personChoosers_.insert(user, chooser);
    personForm_->addRow(chooserLabel(user), chooser);
    // Runs for each change of the text, so while a name is typed every stage of it counts as the
    // person, and the user's ticks go back to the defaults each time. A text that does not fit
    // counts as no person, which leaves the readings unstorable.
    const auto choose = [this, user](const QString& text) {
        // A name the table could not keep in its exchange file is not offered for storing.
        preview_->setPerson(user, fitsCp932(text) ? text : QString());
        updateNotice();
        updateButtons();
    };
    connect(chooser, &QComboBox::currentTextChanged, this, choose);
    choose(remembered);
}

QList<int> MonitorImportDialog::chosenRows() const {
    QList<int> rows;
    for (const QModelIndex& index : previewTable_->selectionModel()->selectedRows())
        rows << index.row();
    // With nothing selected the current row stands in. Refused rows can be among the result; the
    // preview passes over them by its range checks.
    if (rows.isEmpty() && previewTable_->currentIndex().isValid())
        rows << previewTable_->currentIndex().row();
    return rows;
}

void MonitorImportDialog::placeChosenAtArrival() {
    preview_->placeAtArrival(chosenRows());
    // The preview's signal updates the buttons but not the notice, so this is called here.
    updateNotice();
    updateButtons();
}

// Only on the user's word: the monitor's clock is the computer's from then on.
void MonitorImportDialog::setMonitorClock() {
    if (settingClock_)
        return;
    // Raised before the request goes out and lowered by clockSet, so a second press in between
    // does nothing.
    settingClock_ = true;
    clockLabel_->setText(tr("血圧計の時計を合わせています..."));
    clockLabel_->show();
    link_->setMonitorClock(chosenAddress_, QDateTime::currentDateTime());
    updateButtons();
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

// Works out the buttons from the present state alone, so it can be called after any change and as
// often as needed.
void MonitorImportDialog::updateButtons() {
    const bool previewing = pages_->currentIndex() == 1;
    scanButton_->setVisible(!previewing);
    connectButton_->setVisible(!previewing);
    finishButton_->setVisible(!previewing);
    importButton_->setVisible(previewing);
    bool anySuspect = false;
    for (int row = 0; row < preview_->readingCount(); ++row)
        anySuspect = anySuspect || preview_->clockSuspect(row);
    arrivalTimeButton_->setVisible(previewing && anySuspect);
    retryButton_->setVisible(previewing && cut_);
    clockButton_->setVisible(previewing && link_->offersClock());
    clockButton_->setEnabled(!settingClock_);
    scanButton_->setEnabled(!transferring_ && !link_->isScanning());
    connectButton_->setEnabled(!transferring_ && monitorList_->currentItem() != nullptr);
    allRecordsButton_->setVisible(!previewing);
    allRecordsButton_->setEnabled(connectButton_->isEnabled());
    finishButton_->setEnabled(transferring_);
    // With nothing ticked there is no occasion, and the button stays disabled.
    importButton_->setEnabled(previewing && !preview_->occasions().empty());
    bool suspectChosen = false;
    if (previewing) {
        // One suspect row in the selection is enough, as placeAtArrival skips the others.
        for (const int row : chosenRows())
            suspectChosen = suspectChosen || preview_->clockSuspect(row);
    }
    arrivalTimeButton_->setEnabled(suspectChosen);
    // Enter presses the button that moves the current page on.
    if (previewing)
        importButton_->setDefault(true);
    else
        connectButton_->setDefault(true);
}

} // namespace tolvi::bluetooth

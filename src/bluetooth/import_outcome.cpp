/*
 * Words the result of an import for the user: one line on what was stored, then a line for each
 * reason readings were left out, worded by leftOutText.
 */
#include "import_outcome.h"

#include "monitor_texts.h"

#include <QStringList>

namespace tolvi::bluetooth {

// Without a default case the compiler can warn when a new reason has no text. The empty string is
// reached only by a value outside the enum.
QString leftOutText(LeftOutReason reason) {
    switch (reason) {
    case LeftOutReason::NoPerson:
        return MonitorTexts::tr("記録する人が選ばれていません");
    case LeftOutReason::OutOfRange:
        return MonitorTexts::tr("値が範囲外");
    case LeftOutReason::NoValue:
        return MonitorTexts::tr("値がありません");
    case LeftOutReason::NoTime:
        return MonitorTexts::tr("測定日時がわかりません");
    case LeftOutReason::Repeated:
        return MonitorTexts::tr("同じ測定値");
    case LeftOutReason::ClockSuspect:
        return MonitorTexts::tr("血圧計の時計が合っていません");
    case LeftOutReason::SlotTaken:
        return MonitorTexts::tr("すでに記録があります");
    case LeftOutReason::Unticked:
        return MonitorTexts::tr("印を付けていません");
    case LeftOutReason::Unreadable:
        return MonitorTexts::tr("読めない値");
    }
    return {};
}

QString importOutcomeText(const ImportOutcome& outcome) {
    QStringList lines;
    if (outcome.stored == 0) {
        lines << MonitorTexts::tr("血圧計の測定値は記録しませんでした。");
    } else {
        // Joined and replaced occasions are part of the stored count, not added to it, so they
        // follow in brackets on the same line.
        QString stored =
            MonitorTexts::tr("血圧計の測定値を%1回分記録しました。").arg(outcome.stored);
        if (outcome.joined > 0)
            stored += MonitorTexts::tr("(うち%1回分は、すでに記録した測定値と合わせました。)")
                          .arg(outcome.joined);
        if (outcome.replaced > 0)
            stored += MonitorTexts::tr("(うち%1回分はすでにあった記録と入れ替えました。)")
                          .arg(outcome.replaced);
        lines << stored;
    }
    QStringList leftOut;
    // The map iterates in the enum's order, which fixes the order of the lines. Reasons counted 0
    // are skipped, and the heading appears only if a line remains.
    for (const auto& [reason, count] : outcome.leftOut) {
        if (count > 0)
            leftOut << MonitorTexts::tr("%1件: %2").arg(count).arg(leftOutText(reason));
    }
    if (!leftOut.isEmpty())
        lines << MonitorTexts::tr("取り込まなかった測定値:") << leftOut;
    return lines.join(u'\n');
}

} // namespace tolvi::bluetooth

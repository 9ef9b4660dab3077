<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Backup</name>
    <message>
        <source>バックアップを保存できません。</source>
        <translation>Cannot save the backup.</translation>
    </message>
    <message>
        <source>フォルダを作れません。</source>
        <translation>Cannot create the folder.</translation>
    </message>
    <message>
        <source>バックアップは保存しましたが、古いバックアップ（%1）を削除できません。</source>
        <translation>The backup was saved, but old backups (%1) cannot be deleted.</translation>
    </message>
    <message>
        <source>写しを確かめられません。</source>
        <translation>Cannot check the copy.</translation>
    </message>
    <message>
        <source>写しを読めません。</source>
        <translation>Cannot read the copy.</translation>
    </message>
    <message>
        <source>写しが壊れていたため、削除しました。</source>
        <translation>The copy was damaged and has been deleted.</translation>
    </message>
    <message>
        <source>写しの記録の数（%1件）がテーブルの記録の数（%2件）と合わないため、写しを削除しました。</source>
        <translation>The copy holds %1 readings but the table %2, so the copy has been deleted.</translation>
    </message>
    <message>
        <source>写しが壊れています。</source>
        <translation>The copy is damaged.</translation>
    </message>
    <message>
        <source>復元できません。</source>
        <translation>Cannot restore.</translation>
    </message>
    <message>
        <source>ほかのプログラム（もう一つのカルナリオなど）がテーブルを開いています。そちらを終了してからやり直してください。</source>
        <translation>Another program (such as a second copy of Tolvi) has the table open. Close it and try again.</translation>
    </message>
    <message>
        <source>写しのページの大きさがテーブルと違います。</source>
        <translation>The copy&apos;s page size differs from the table&apos;s.</translation>
    </message>
    <message>
        <source>復元した記録の数（%1件）が写しの記録の数（%2件）と合いません。</source>
        <translation>The table now holds %1 readings, but the copy holds %2.</translation>
    </message>
    <message>
        <source>今のテーブルの写しを保存できません。</source>
        <translation>Cannot save a copy of the current table.</translation>
    </message>
    <message>
        <source>写しをテーブルの場所に移せません。</source>
        <translation>Cannot move the copy into the table&apos;s place.</translation>
    </message>
    <message>
        <source>復元したテーブルを確かめられません。</source>
        <translation>Cannot check the restored table.</translation>
    </message>
    <message>
        <source>テーブルそのものからは復元できません。</source>
        <translation>Cannot restore from the table itself.</translation>
    </message>
    <message>
        <source>フォルダではなくファイルです。</source>
        <translation>It is a file, not a folder.</translation>
    </message>
    <message>
        <source>フォルダに書き込めません（読み取り専用です）。</source>
        <translation>The folder cannot be written to (it is read-only).</translation>
    </message>
    <message>
        <source>復元前の写し（%1件）が今のテーブル（%2件）と合いません。</source>
        <translation>The copy of the table before the restore (%1 readings) does not match the table as it is now (%2 readings).</translation>
    </message>
</context>
<context>
    <name>BloodPressureMonitor</name>
    <message>
        <source>%1 の %2 %3 に取り込む記録が二つあります。一つの時間帯には一つの記録しか保存できません。</source>
        <translation>Two readings to import fall on %1&apos;s %3 of %2. A time of day holds only one reading.</translation>
    </message>
    <message>
        <source>%1回目 %2</source>
        <translation>reading %1: %2</translation>
    </message>
    <message>
        <source>2回平均 %1・%2</source>
        <translation>mean of 2: %1, %2</translation>
    </message>
    <message>
        <source>、</source>
        <translation>; </translation>
    </message>
    <message>
        <source>カフのゆるみ</source>
        <translation>cuff too loose</translation>
    </message>
    <message>
        <source>ユーザーID</source>
        <translation>user ID</translation>
    </message>
    <message>
        <source>不規則脈波</source>
        <translation>irregular pulse</translation>
    </message>
    <message>
        <source>体動</source>
        <translation>body movement</translation>
    </message>
    <message>
        <source>受信時刻</source>
        <translation>time received</translation>
    </message>
    <message>
        <source>測定姿勢の不良</source>
        <translation>improper posture</translation>
    </message>
    <message>
        <source>測定日時</source>
        <translation>time stamp</translation>
    </message>
    <message>
        <source>測定日時がわかりません。</source>
        <translation>The time of the measurement is unknown.</translation>
    </message>
    <message>
        <source>測定状態</source>
        <translation>measurement status</translation>
    </message>
    <message>
        <source>脈拍数</source>
        <translation>pulse rate</translation>
    </message>
    <message>
        <source>血圧計から届いた値 %1 は、記録できる %2 から %3 の範囲を外れています。</source>
        <translation>The value %1 from the monitor is outside the range %2 to %3 that can be recorded.</translation>
    </message>
    <message>
        <source>血圧計から届いた値は %1 バイトしかなく、血圧の値を含んでいません。</source>
        <translation>The value from the monitor is only %1 bytes long and holds no blood pressure.</translation>
    </message>
    <message>
        <source>血圧計から届いた値は %1 バイトで、フラグが示す%2を含んでいません。</source>
        <translation>The value from the monitor is %1 bytes long and lacks the %2 its flags announce.</translation>
    </message>
    <message>
        <source>血圧計から血圧の値が届いていません。</source>
        <translation>The monitor sent no blood pressure value.</translation>
    </message>
    <message>
        <source>記録する人が選ばれていません</source>
        <translation>No person chosen</translation>
    </message>
    <message>
        <source>値が範囲外</source>
        <translation>Value out of range</translation>
    </message>
    <message>
        <source>値がありません</source>
        <translation>No value</translation>
    </message>
    <message>
        <source>測定日時がわかりません</source>
        <translation>Time of measurement unknown</translation>
    </message>
    <message>
        <source>同じ測定値</source>
        <translation>Same reading</translation>
    </message>
    <message>
        <source>血圧計の時計が合っていません</source>
        <translation>Monitor&apos;s clock is wrong</translation>
    </message>
    <message>
        <source>すでに記録があります</source>
        <translation>Already recorded</translation>
    </message>
    <message>
        <source>印を付けていません</source>
        <translation>Not ticked</translation>
    </message>
    <message>
        <source>読めない値</source>
        <translation>unreadable value</translation>
    </message>
    <message>
        <source>血圧計の測定値は記録しませんでした。</source>
        <translation>Recorded nothing from the blood pressure monitor.</translation>
    </message>
    <message>
        <source>血圧計の測定値を%1回分記録しました。</source>
        <translation>Recorded %1 occasions from the blood pressure monitor.</translation>
    </message>
    <message>
        <source>(うち%1回分は、すでに記録した測定値と合わせました。)</source>
        <translation>(%1 of them joined readings recorded before.)</translation>
    </message>
    <message>
        <source>(うち%1回分はすでにあった記録と入れ替えました。)</source>
        <translation>(%1 of them replaced readings that were already recorded.)</translation>
    </message>
    <message>
        <source>%1件: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>取り込まなかった測定値:</source>
        <translation>Readings not imported:</translation>
    </message>
    <message>
        <source>%1 %2 は、体のとりうる %3 から %4 の範囲を外れています。</source>
        <translation>%1 %2 is outside the %3 to %4 a body can have.</translation>
    </message>
    <message>
        <source>最高血圧</source>
        <translation>Systolic</translation>
    </message>
    <message>
        <source>最低血圧</source>
        <translation>Diastolic</translation>
    </message>
    <message>
        <source>最高血圧 %1 が最低血圧 %2 より高くありません。</source>
        <translation>The systolic %1 is not above the diastolic %2.</translation>
    </message>
    <message>
        <source>脈拍</source>
        <translation>Pulse</translation>
    </message>
    <message>
        <source>血圧計から届いた記録は空でした。</source>
        <translation>The record from the monitor was empty.</translation>
    </message>
    <message>
        <source>血圧計から届いた記録の一部が欠けています。</source>
        <translation>Part of a record from the monitor is missing.</translation>
    </message>
    <message>
        <source>血圧計から届いた記録は %1 バイトしかなく、通し番号を含んでいません。</source>
        <translation>The record from the monitor has only %1 bytes and holds no sequence number.</translation>
    </message>
</context>
<context>
    <name>Captions</name>
    <message>
        <source>カルナリオ</source>
        <translation>Tolvi</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>Chart</name>
    <message>
        <source>グラフを印刷できません: 印刷を開始できませんでした</source>
        <translation>Cannot print the chart: printing could not be started</translation>
    </message>
    <message>
        <source>グラフを印刷できません: 印刷を終えられませんでした</source>
        <translation>Cannot print the chart: printing could not be finished</translation>
    </message>
    <message>
        <source>グラフを印刷できません: プリンタが印刷を受け付けませんでした</source>
        <translation>Cannot print the chart: the printer did not accept the job</translation>
    </message>
    <message>
        <source>グラフを印刷できません: 通常使うプリンタが設定されていません</source>
        <translation>Cannot print the chart: no default printer is set</translation>
    </message>
    <message>
        <source>最高血圧</source>
        <translation>Systolic</translation>
    </message>
    <message>
        <source>最低血圧</source>
        <translation>Diastolic</translation>
    </message>
    <message>
        <source>脈拍数</source>
        <translation>Pulse</translation>
    </message>
    <message>
        <source>最高血圧(移動平均)</source>
        <translation>Systolic (average)</translation>
    </message>
    <message>
        <source>最低血圧(移動平均)</source>
        <translation>Diastolic (average)</translation>
    </message>
    <message>
        <source>脈拍数(移動平均)</source>
        <translation>Pulse (average)</translation>
    </message>
    <message>
        <source>血圧グラフ</source>
        <translation>Blood pressure chart</translation>
    </message>
</context>
<context>
    <name>ChartTexts</name>
    <message>
        <source>血圧グラフ。</source>
        <translation>Blood pressure chart.</translation>
    </message>
    <message>
        <source>%1さんの血圧。</source>
        <translation>Blood pressure of %1.</translation>
    </message>
    <message>
        <source>測定はありません。</source>
        <translation>No readings.</translation>
    </message>
    <message numerus="yes">
        <source>%1 から %2 まで %3 回の測定。</source>
        <translation>
            <numerusform> %3 reading from %1 to %2.</numerusform>
            <numerusform> %3 readings from %1 to %2.</numerusform>
        </translation>
    </message>
    <message>
        <source>最高血圧 %1</source>
        <translation>systolic %1</translation>
    </message>
    <message>
        <source>最低血圧 %1</source>
        <translation>diastolic %1</translation>
    </message>
    <message>
        <source>脈拍数 %1</source>
        <translation>pulse %1</translation>
    </message>
    <message>
        <source>最新は %1、%2。</source>
        <translation> Newest %1: %2.</translation>
    </message>
    <message>
        <source>、</source>
        <translation>; </translation>
    </message>
    <message>
        <source>血圧グラフ</source>
        <translation>Blood pressure chart</translation>
    </message>
    <message>
        <source>最新は %1、測定値はありません。</source>
        <translation> Newest %1: not measured.</translation>
    </message>
</context>
<context>
    <name>DesktopNotifications</name>
    <message>
        <source>お知らせを出せません。デスクトップのセッションバスにつながっていません。</source>
        <translation>Cannot show the reminder: the program is not connected to the desktop&apos;s session bus.</translation>
    </message>
    <message>
        <source>お知らせを出せません。%1</source>
        <translation>Cannot show the reminder. %1</translation>
    </message>
    <message>
        <source>お知らせを閉じられません。%1</source>
        <translation>Cannot close the reminder. %1</translation>
    </message>
</context>
<context>
    <name>DoctorReport</name>
    <message>
        <source>医師用レポート</source>
        <translation>Report for the doctor</translation>
    </message>
    <message>
        <source>医師用レポートを保存できません: %1
%2</source>
        <translation>Cannot save the report for the doctor: %1
%2</translation>
    </message>
    <message>
        <source>医師用レポートを印刷できません: プリンタが印刷を受け付けませんでした</source>
        <translation>Cannot print the report for the doctor: the printer did not accept the job</translation>
    </message>
    <message>
        <source>医師用レポートを印刷できません: 通常使うプリンタが設定されていません</source>
        <translation>Cannot print the report for the doctor: no default printer is set</translation>
    </message>
    <message>
        <source>朝</source>
        <translation>Morning</translation>
    </message>
    <message>
        <source>夜</source>
        <translation>Evening</translation>
    </message>
    <message>
        <source>日付</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>コメント</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>医師用レポートを描けません: 出力先を開始できませんでした</source>
        <translation>Cannot draw the report for the doctor: the output could not be started</translation>
    </message>
    <message>
        <source>作成日: %1</source>
        <translation>Made on: %1</translation>
    </message>
    <message>
        <source>家庭血圧の記録(医師用)</source>
        <translation>Home blood pressure record (for the doctor)</translation>
    </message>
    <message>
        <source>氏名: %1</source>
        <translation>Name: %1</translation>
    </message>
    <message>
        <source>医師用レポートを描けません: 出力を終えられませんでした</source>
        <translation>Cannot draw the report for the doctor: the output could not be finished</translation>
    </message>
    <message>
        <source>最高血圧</source>
        <translation>Systolic</translation>
    </message>
    <message>
        <source>最低血圧</source>
        <translation>Diastolic</translation>
    </message>
    <message>
        <source>評価期間の平均</source>
        <translation>Mean over the evaluated days</translation>
    </message>
    <message>
        <source>家庭高血圧の基準 %1/%2</source>
        <translation>Home hypertension threshold %1/%2</translation>
    </message>
    <message>
        <source>降圧目標 %1/%2</source>
        <translation>Treatment target %1/%2</translation>
    </message>
    <message>
        <source>評価期間</source>
        <translation>Evaluated days</translation>
    </message>
    <message>
        <source>朝 %1</source>
        <translation>Morning %1</translation>
    </message>
    <message>
        <source>夜 %1</source>
        <translation>Evening %1</translation>
    </message>
    <message>
        <source>最高 %1</source>
        <translation>Sys %1</translation>
    </message>
    <message>
        <source>最低 %1</source>
        <translation>Dia %1</translation>
    </message>
    <message>
        <source>脈拍 %1</source>
        <translation>Pulse %1</translation>
    </message>
    <message>
        <source>評価期間: %1(%2日間)</source>
        <translation>Evaluation period: %1 (%2 days)</translation>
    </message>
    <message>
        <source>要約</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>朝と夜の平均(詳細)</source>
        <translation>Morning and evening means in detail</translation>
    </message>
    <message>
        <source>網掛けは評価期間です。脈拍はグラフに描かず、表に示します。</source>
        <translation>Shaded: the evaluated days. The pulse is not charted; the tables give it.</translation>
    </message>
    <message>
        <source>直近%1日の測定値(網掛けは評価期間)</source>
        <translation>Readings of the last %1 days (shaded: evaluated)</translation>
    </message>
    <message>
        <source>朝(月平均)</source>
        <translation>Morning (monthly mean)</translation>
    </message>
    <message>
        <source>夜(月平均)</source>
        <translation>Evening (monthly mean)</translation>
    </message>
    <message>
        <source>服薬の期間</source>
        <translation>Medicine taken</translation>
    </message>
    <message>
        <source>出来事(番号は下の一覧)</source>
        <translation>Event (numbers listed below)</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1: %2 %3</source>
        <translation>%1: %2 %3</translation>
    </message>
    <message>
        <source>出来事 %1</source>
        <translation>Events %1</translation>
    </message>
    <message>
        <source>朝: %1</source>
        <translation>Morning: %1</translation>
    </message>
    <message>
        <source>夜: %1</source>
        <translation>Evening: %1</translation>
    </message>
    <message>
        <source>※%1</source>
        <translation>*%1</translation>
    </message>
    <message>
        <source>朝と夜はそれぞれ、この期間のうち測定のある直近%1日(朝 %2、夜 %3)で評価しています。</source>
        <translation>Mornings and evenings are each evaluated over their own %1 most recent days with a reading in this period (mornings %2, evenings %3).</translation>
    </message>
    <message>
        <source>服薬の変更の前後: %1</source>
        <translation>Before and after a change of treatment: %1</translation>
    </message>
    <message>
        <source>%1日間のグラフ(%2)</source>
        <translation>Chart of %1 days (%2)</translation>
    </message>
    <message>
        <source>長期の推移: 月ごとの平均(%1〜%2)</source>
        <translation>The long view: monthly means (%1 to %2)</translation>
    </message>
    <message>
        <source>%1 %2 %3 %4/%5/%6: %7 のため、評価から除きました(取り消し線)。</source>
        <translation>%1 %2 %3 %4/%5/%6: left out of the evaluation (struck through): %7.</translation>
    </message>
    <message>
        <source>医師用レポートを描けません: 次のページを始められませんでした</source>
        <translation>Cannot draw the report for the doctor: the next page could not be started</translation>
    </message>
    <message>
        <source>氏名: %1  評価期間: %2  作成日: %3(%4/%5)</source>
        <translation>Name: %1  Period: %2  Printed: %3 (%4/%5)</translation>
    </message>
</context>
<context>
    <name>EntryTexts</name>
    <message>
        <source>「%1」は整数値ではありません。</source>
        <translation>&quot;%1&quot; is not a whole number.</translation>
    </message>
    <message>
        <source>「%1」は日付ではありません。</source>
        <translation>&quot;%1&quot; is not a date.</translation>
    </message>
    <message>
        <source>氏名を入力して下さい。</source>
        <translation>Please enter a name.</translation>
    </message>
    <message>
        <source>最高血圧の値が不正です。</source>
        <translation>The systolic value is not valid.</translation>
    </message>
    <message>
        <source>最低血圧の値が不正です。</source>
        <translation>The diastolic value is not valid.</translation>
    </message>
    <message>
        <source>脈拍数の値が不正です。</source>
        <translation>The pulse value is not valid.</translation>
    </message>
    <message>
        <source>%1 %2 の修正</source>
        <extracomment>The entry dialog&apos;s caption while a reading is corrected: its day, then 朝 or 夜.</extracomment>
        <translation>Edit %1 %2</translation>
    </message>
    <message>
        <source>%1 %2 のデータは既に削除されていて、修正できませんでした。</source>
        <translation>The reading of %1 %2 has already been deleted and could not be edited.</translation>
    </message>
    <message>
        <source>%1 さんの
%2 %3 のデータを削除します。</source>
        <translation>The reading of %1
of %2 %3 will be deleted.</translation>
    </message>
    <message>
        <source>%1 朝 のデータは既に登録されています。</source>
        <translation>A morning reading of %1 is already registered.</translation>
    </message>
    <message>
        <source>%1 夜 のデータは既に登録されています。</source>
        <translation>An evening reading of %1 is already registered.</translation>
    </message>
    <message>
        <source>%1 のデータは既に登録されています。</source>
        <translation>A reading of %1 is already registered.</translation>
    </message>
    <message>
        <source>最高血圧 %1 は範囲外です。このまま登録しますか</source>
        <translation>Systolic %1 is out of range. Save it anyway?</translation>
    </message>
    <message>
        <source>最低血圧 %1 は範囲外です。このまま登録しますか</source>
        <translation>Diastolic %1 is out of range. Save it anyway?</translation>
    </message>
    <message>
        <source>脈拍数 %1 は範囲外です。このまま登録しますか</source>
        <translation>Pulse %1 is out of range. Save it anyway?</translation>
    </message>
    <message>
        <source>最高血圧 %1 が最低血圧 %2 より高くありません。このまま登録しますか</source>
        <translation>Systolic %1 is not above diastolic %2. Save it anyway?</translation>
    </message>
</context>
<context>
    <name>EvaluationTexts</name>
    <message>
        <source>%1〜%2</source>
        <translation>%1–%2</translation>
    </message>
    <message>
        <source>参考値(5日未満)</source>
        <translation>reference only, fewer than 5 days</translation>
    </message>
    <message>
        <source>%1: 測定値がありません</source>
        <translation>%1: no readings</translation>
    </message>
    <message>
        <source>%1: %2のため分類しません</source>
        <translation>%1: not classified (%2)</translation>
    </message>
    <message>
        <source>%1: %2、(孤立性)収縮期高血圧</source>
        <translation>%1: %2; isolated systolic hypertension</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>正常血圧</source>
        <translation>Normal blood pressure</translation>
    </message>
    <message>
        <source>正常高値血圧</source>
        <translation>High-normal blood pressure</translation>
    </message>
    <message>
        <source>高値血圧</source>
        <translation>Elevated blood pressure</translation>
    </message>
    <message>
        <source>Ⅰ度高血圧</source>
        <translation>Grade I hypertension</translation>
    </message>
    <message>
        <source>Ⅱ度高血圧</source>
        <translation>Grade II hypertension</translation>
    </message>
    <message>
        <source>Ⅲ度高血圧</source>
        <translation>Grade III hypertension</translation>
    </message>
    <message>
        <source>この評価は診断ではありません。数値は医師に見せて相談してください。</source>
        <translation>This evaluation is not a diagnosis. Show the figures to your doctor and talk them over.</translation>
    </message>
    <message>
        <source>区分</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>日数</source>
        <translation>Days</translation>
    </message>
    <message>
        <source>最高血圧</source>
        <translation>Systolic</translation>
    </message>
    <message>
        <source>最低血圧</source>
        <translation>Diastolic</translation>
    </message>
    <message>
        <source>脈拍</source>
        <translation>Pulse</translation>
    </message>
    <message>
        <source>平均</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>範囲</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>標準偏差</source>
        <translation>SD</translation>
    </message>
    <message>
        <source>備考</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>朝</source>
        <translation>Morning</translation>
    </message>
    <message>
        <source>夜</source>
        <translation>Evening</translation>
    </message>
    <message>
        <source>朝夜(初日を除く)</source>
        <translation>Both (without the first day)</translation>
    </message>
    <message>
        <source>この期間には測定値がありません。</source>
        <translation>There are no readings in this period.</translation>
    </message>
    <message>
        <source>朝夜の平均(%1): %2/%3mmHg</source>
        <translation>Mean of morning and evening (%1): %2/%3 mmHg</translation>
    </message>
    <message>
        <source>家庭高血圧</source>
        <translation>Home hypertension</translation>
    </message>
    <message>
        <source>あり(%1/%2mmHg以上)</source>
        <translation>yes (%1/%2 mmHg or higher)</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>no</translation>
    </message>
    <message>
        <source>朝の平均</source>
        <translation>Morning mean</translation>
    </message>
    <message>
        <source>夜の平均</source>
        <translation>Evening mean</translation>
    </message>
    <message>
        <source>%1の測定値がありません</source>
        <translation>no %1 readings</translation>
    </message>
    <message>
        <source>判定できません(%1)</source>
        <translation>cannot be judged (%1)</translation>
    </message>
    <message>
        <source>、</source>
        <translation>; </translation>
    </message>
    <message>
        <source>%1: 測定値なし(%2)</source>
        <translation>%1: no readings (%2)</translation>
    </message>
    <message>
        <source>%1/%2 %3</source>
        <translation>%1/%2 %3</translation>
    </message>
    <message>
        <source>%1: %2(%3)</source>
        <translation>%1: %2 (%3)</translation>
    </message>
    <message>
        <source>%1: %2、脈拍 %3 %4(%5)</source>
        <translation>%1: %2, pulse %3 %4 (%5)</translation>
    </message>
    <message>
        <source>平均は小数第1位に四捨五入してから分類します(134.95は135.0)。</source>
        <translation>Means are rounded to one decimal before they are classified (134.95 becomes 135.0).</translation>
    </message>
    <message>
        <source>この表は、本人が家庭で測定して記録した値をそのまま集計したものです。測定の条件(機器、姿勢、服薬や食事との時間関係)は確かめていません。分類はガイドラインの家庭血圧の基準を機械的に当てはめたもので、診断ではありません。</source>
        <translation>These figures summarise, unaltered, the readings the patient took and recorded at home. The measuring conditions (device, posture, timing against medication and meals) have not been checked. The categories apply the guideline&apos;s home thresholds mechanically; they are not a diagnosis.</translation>
    </message>
    <message>
        <source>拍/分</source>
        <translation>bpm</translation>
    </message>
    <message>
        <source>%1(%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1/%2mmHg</source>
        <translation>%1/%2 mmHg</translation>
    </message>
    <message>
        <source>あり(朝または夜の平均が%1以上)</source>
        <translation>yes (the morning or the evening mean is %1 or higher)</translation>
    </message>
    <message>
        <source>早朝高血圧(朝のみ高い型): あり(朝の平均が%1以上、夜の平均は未満)</source>
        <translation>Morning hypertension (morning-only type): yes (the morning mean is %1 or higher, the evening mean below)</translation>
    </message>
    <message>
        <source>早朝高血圧: あり(朝の平均が%1以上)</source>
        <translation>Morning hypertension: yes (the morning mean is %1 or higher)</translation>
    </message>
    <message>
        <source>朝夜差(ME差、最高血圧の朝−夜): %1mmHg</source>
        <translation>Morning–evening difference (ME difference, systolic): %1 mmHg</translation>
    </message>
    <message>
        <source>最後の測定は%1です。</source>
        <translation>The last reading is of %1.</translation>
    </message>
    <message>
        <source>測定値はまだありません。</source>
        <translation>There are no readings yet.</translation>
    </message>
    <message>
        <source>未来の日付の測定値が%1件あり、評価に含めていません。</source>
        <translation>%1 reading(s) dated after today are not evaluated.</translation>
    </message>
    <message>
        <source>%1には測定値がないため、測定値のある最後の%2日(%3)で評価しています。</source>
        <translation>%1 holds no readings; the last %2 days with readings (%3) are evaluated instead.</translation>
    </message>
    <message>
        <source>範囲外の %1 件を除きました(最高血圧 %2〜%3、最低血圧 %4〜%5、脈拍数 %6〜%7 で、最高血圧が最低血圧より高いものを評価します)。</source>
        <translation>%1 impossible reading(s) left out (evaluated are systolic %2–%3, diastolic %4–%5 and pulse %6–%7, with the systolic above the diastolic pressure).</translation>
    </message>
    <message numerus="yes">
        <source>%1日間のうち%2日測定</source>
        <translation>
            <numerusform>measured on %2 of %1 day</numerusform>
            <numerusform>measured on %2 of %1 days</numerusform>
        </translation>
    </message>
    <message>
        <source>日本高血圧学会「高血圧管理・治療ガイドライン2025」(JSH2025)</source>
        <translation>the Japanese Society of Hypertension&apos;s &quot;高血圧管理・治療ガイドライン2025&quot; (Guidelines for the Management of Hypertension 2025, JSH2025)</translation>
    </message>
    <message>
        <source>方法: 欧州高血圧学会「2023 ESH Guidelines for the management of arterial hypertension」と「2021 European Society of Hypertension practice guidelines for office and out-of-office blood pressure measurement」。直近%1日の初日を除く全測定の平均で判定し、%3/%4mmHg以上を家庭高血圧とします。読み取り値(1回ごとの測定値)が%2回以上必要です。血圧計から取り込んだ2回の平均は2回と数え、手で記録した値は1回と数えます。%5</source>
        <translation>Method: the European Society of Hypertension&apos;s &quot;2023 ESH Guidelines for the management of arterial hypertension&quot; and &quot;2021 European Society of Hypertension practice guidelines for office and out-of-office blood pressure measurement&quot;. The mean of all readings of the last %1 days, the first day left out, decides; a mean of %3/%4 mmHg or higher is home hypertension. At least %2 single readings are needed: a mean of two readings taken from a monitor counts as two, a value typed by hand as one. %5</translation>
    </message>
    <message>
        <source>方法: %7と日本高血圧学会「高血圧治療ガイドライン2019」(JSH2019)の家庭血圧の基準。朝と夜を別々に%1日以上の平均で分類し、%2/%3mmHg以上を家庭高血圧、朝の平均が%2/%3mmHg以上を早朝高血圧とします。治療中の方の降圧目標は朝・夜それぞれ%4/%5mmHg未満です(JSH2025)。%6</source>
        <translation>Method: the home blood pressure criteria of %7 and of the Japanese Society of Hypertension&apos;s &quot;高血圧治療ガイドライン2019&quot; (Guidelines for the Management of Hypertension 2019, JSH2019). Morning and evening are classified separately by their means over at least %1 days; a mean of %2/%3 mmHg or higher is home hypertension, a morning mean of %2/%3 mmHg or higher morning hypertension. Under treatment the target is below %4/%5 mmHg for the mornings and for the evenings (JSH2025). %6</translation>
    </message>
    <message>
        <source>記録回数</source>
        <translation>Occasions</translation>
    </message>
    <message>
        <source>読み取り値 %1回</source>
        <translation>%1 single readings</translation>
    </message>
    <message>
        <source>、参考値(読み取り値%1回未満)</source>
        <translation>, reference only (fewer than %1 single readings)</translation>
    </message>
    <message>
        <source>%1 達成</source>
        <translation>%1 met</translation>
    </message>
    <message>
        <source>%1 未達成</source>
        <translation>%1 not met</translation>
    </message>
    <message>
        <source>%1 判定できません(%2)</source>
        <translation>%1 cannot be judged (%2)</translation>
    </message>
    <message>
        <source>治療中の降圧目標 %1/%2mmHg未満(JSH2025): %3、%4</source>
        <translation>Target under treatment, below %1/%2 mmHg (JSH2025): %3, %4</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1(%2〜%3)</source>
        <translation>%1 (%2 to %3)</translation>
    </message>
    <message>
        <source>%1(%2から)</source>
        <translation>%1 (since %2)</translation>
    </message>
    <message>
        <source>治療中: %1</source>
        <translation>Under treatment: %1</translation>
    </message>
    <message>
        <source>参考 </source>
        <translation>For information: </translation>
    </message>
    <message>
        <source>判定できません(読み取り値は%1回です。%2回以上必要です。記録は%3回分)</source>
        <translation>cannot be judged (%1 single readings, at least %2 needed; %3 occasions recorded)</translation>
    </message>
    <message>
        <source>%1(%2mmHg以上で大きい)</source>
        <translation>%1 (large: %2 mmHg or more)</translation>
    </message>
    <message>
        <source>—(0日)</source>
        <translation>— (0 days)</translation>
    </message>
    <message>
        <source>%1(%2日)</source>
        <translation>%1 (%2 days)</translation>
    </message>
    <message>
        <source>変更前の%1は%2日</source>
        <translation>%2 days of %1 before</translation>
    </message>
    <message>
        <source>変更後の期間はまだ始まっていません</source>
        <translation>the days after have not begun yet</translation>
    </message>
    <message>
        <source>変更後の%1は%2日</source>
        <translation>%2 days of %1 after</translation>
    </message>
    <message>
        <source>判定できません(%1。%2日以上必要です)</source>
        <translation>cannot be judged (%1; at least %2 days needed)</translation>
    </message>
    <message>
        <source>—</source>
        <translation>—</translation>
    </message>
    <message>
        <source>%1 %2 開始</source>
        <translation>%1 %2 started</translation>
    </message>
    <message>
        <source>%1 %2 中止</source>
        <translation>%1 %2 stopped</translation>
    </message>
    <message>
        <source>%1 %2 用量変更(%3 → %4)</source>
        <translation>%1 %2 dose changed (%3 → %4)</translation>
    </message>
    <message>
        <source>%1 出来事: %2</source>
        <translation>%1 event: %2</translation>
    </message>
    <message>
        <source>まだありません</source>
        <translation>none yet</translation>
    </message>
    <message>
        <source>変更前 %1、変更後 %2。変更した日からの%3日間は、薬の効果が現れる(または消える)までの間として除いています。差は変更後−変更前、括弧内は95%信頼区間(Welchの方法)です。</source>
        <translation>Before %1, after %2. The %3 days from the day of the change are left out while a medicine takes effect (or wears off). The difference is after minus before; in brackets its 95% confidence interval (Welch&apos;s method).</translation>
    </message>
    <message>
        <source>変更前(日数)</source>
        <translation>Before (days)</translation>
    </message>
    <message>
        <source>変更後(日数)</source>
        <translation>After (days)</translation>
    </message>
    <message>
        <source>差 mmHg(95%信頼区間)</source>
        <translation>Difference mmHg (95% confidence interval)</translation>
    </message>
    <message>
        <source>%1 最高血圧</source>
        <translation>%1 systolic</translation>
    </message>
    <message>
        <source>%1 最低血圧</source>
        <translation>%1 diastolic</translation>
    </message>
    <message>
        <source>月</source>
        <translation>Month</translation>
    </message>
    <message>
        <source>朝(mmHg)</source>
        <translation>Morning (mmHg)</translation>
    </message>
    <message>
        <source>夜(mmHg)</source>
        <translation>Evening (mmHg)</translation>
    </message>
    <message>
        <source>最高</source>
        <translation>Sys</translation>
    </message>
    <message>
        <source>最低</source>
        <translation>Dia</translation>
    </message>
    <message>
        <source>%1 %2 が %3〜%4 の範囲外</source>
        <translation>%1 %2 outside %3 to %4</translation>
    </message>
    <message>
        <source>脈拍数</source>
        <translation>pulse</translation>
    </message>
    <message>
        <source>最高血圧 %1 が最低血圧 %2 以下</source>
        <translation>systolic %1 not above diastolic %2</translation>
    </message>
    <message>
        <source>この期間の平均は服薬の変更(%1)の前と後をまたいでいます。変更の前後は別に比べています。</source>
        <translation>The means of this period run across a change of medicine (%1); before and after are compared separately.</translation>
    </message>
    <message numerus="yes">
        <source>%1の測定は%2日(%3日以上必要)</source>
        <translation>
            <numerusform>%1 readings on %2 day only, at least %3 needed</numerusform>
            <numerusform>%1 readings on %2 days only, at least %3 needed</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Exchange</name>
    <message>
        <source>このQtではCP932(windows-31j)の文字変換が使えません。</source>
        <translation>This Qt cannot convert CP932 (windows-31j) text.</translation>
    </message>
    <message>
        <source>名前「%1」年月日「%2」朝/夜「%3」のデータは書き出せません。</source>
        <translation>The reading with name &quot;%1&quot;, date &quot;%2&quot;, time of day &quot;%3&quot; cannot be written.</translation>
    </message>
    <message numerus="yes">
        <source>%1件のデータを書き込みました。</source>
        <translation>
            <numerusform>%1 reading written.</numerusform>
            <numerusform>%1 readings written.</numerusform>
        </translation>
    </message>
    <message>
        <source>行が長すぎます</source>
        <translation>The line is too long</translation>
    </message>
    <message>
        <source>項目が足りません</source>
        <translation>Fields are missing</translation>
    </message>
    <message>
        <source>名前がありません</source>
        <translation>The name is missing</translation>
    </message>
    <message>
        <source>日付が正しくありません</source>
        <translation>The date is not valid</translation>
    </message>
    <message>
        <source>朝/夜は 1 か 9 です</source>
        <translation>The time of day must be 1 (morning) or 9 (evening)</translation>
    </message>
    <message>
        <source>既に登録されています</source>
        <translation>Already stored</translation>
    </message>
    <message>
        <source>データベースが受け付けない値があります</source>
        <translation>The database does not accept a value</translation>
    </message>
    <message>
        <source>Shift_JIS で書けない文字があります。</source>
        <translation>There are characters that cannot be written in Shift_JIS.</translation>
    </message>
    <message>
        <source>名前かコメントに改行があります。</source>
        <translation>The name or the comment holds a line break.</translation>
    </message>
    <message>
        <source>名前に「,」があります。</source>
        <translation>The name holds a comma (,).</translation>
    </message>
    <message>
        <source>名前が「#」で始まっています。</source>
        <translation>The name begins with &quot;#&quot;.</translation>
    </message>
    <message numerus="yes">
        <source>中断するまでに%1件のデータを読み込みました。</source>
        <translation>
            <numerusform>%1 reading was imported before the import stopped.</numerusform>
            <numerusform>%1 readings were imported before the import stopped.</numerusform>
        </translation>
    </message>
    <message>
        <source>データベースに書き込めないため、インポートを中断しました。</source>
        <translation>The import stopped because the database cannot be written.</translation>
    </message>
    <message numerus="yes">
        <source>%1件のデータを読み込みました。</source>
        <translation>
            <numerusform>%1 reading imported.</numerusform>
            <numerusform>%1 readings imported.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1行のデータを追加できませんでした。</source>
        <translation>
            <numerusform>%1 line could not be added.</numerusform>
            <numerusform>%1 lines could not be added.</numerusform>
        </translation>
    </message>
    <message>
        <source>ファイル「%1」を開けません。</source>
        <translation>Cannot open the file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>ファイル「%1」を読み込めません。</source>
        <translation>Cannot read the file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>ファイル「%1」に書き込めません。</source>
        <translation>Cannot write to the file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>ファイル「%1」は、記録を保存しているテーブルのファイルです。交換用のファイルには使えません。</source>
        <translation>The file &quot;%1&quot; is the table that keeps the readings. It cannot be used as an exchange file.</translation>
    </message>
    <message>
        <source>インポートを中止しました。</source>
        <translation>The import was cancelled.</translation>
    </message>
    <message>
        <source>「表計算ソフト用にエクスポート」なら書き出せます。</source>
        <translation>&quot;Export for spreadsheets&quot; can write it.</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>年月日</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>朝/夜</source>
        <translation>Time of day</translation>
    </message>
    <message>
        <source>最高血圧</source>
        <translation>Systolic</translation>
    </message>
    <message>
        <source>最低血圧</source>
        <translation>Diastolic</translation>
    </message>
    <message>
        <source>脈拍</source>
        <translation>Pulse</translation>
    </message>
    <message>
        <source>コメント</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>%1に、このプログラムでは扱えない文字「%2」があります</source>
        <translation>%1 holds the character &quot;%2&quot;, which this program cannot keep</translation>
    </message>
    <message>
        <source>%1が空です</source>
        <translation>%1 is empty</translation>
    </message>
    <message>
        <source>年がありません。表計算ソフトが日付を書き換えたのかもしれません。年月日の列を文字列として開くか、日付を yyyy/mm/dd の形で保存してください</source>
        <translation>The year is missing. A spreadsheet may have changed the dates. Open the date column as text, or save the dates as yyyy/mm/dd</translation>
    </message>
    <message>
        <source>%1「%2」は整数ではありません</source>
        <translation>%1 &quot;%2&quot; is not a whole number</translation>
    </message>
    <message>
        <source>%1「%2」は大きすぎます</source>
        <translation>%1 &quot;%2&quot; is too large</translation>
    </message>
    <message>
        <source>同じ値で既に登録されています</source>
        <translation>Already stored with the same values</translation>
    </message>
    <message>
        <source>名前かコメントが、文字として読めないバイトで保存されています。</source>
        <translation>The name or the comment is stored as bytes that are not text.</translation>
    </message>
    <message>
        <source>ファイル「%1」は血圧データの CSV ファイルではないため、何も読み込みませんでした。</source>
        <translation>The file &quot;%1&quot; is not a CSV file of readings; nothing was read.</translation>
    </message>
    <message>
        <source>(空)</source>
        <translation>(empty)</translation>
    </message>
    <message>
        <source>%1:最高血圧 %2、最低血圧 %3、脈拍 %4、コメント「%5」</source>
        <translation>%1: systolic %2, diastolic %3, pulse %4, comment &quot;%5&quot;</translation>
    </message>
    <message>
        <source>登録済み</source>
        <translation>Stored</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>File</translation>
    </message>
    <message numerus="yes">
        <source>そのうち%1行は、同じ値で既に登録されていました。</source>
        <translation>
            <numerusform>Of these, %1 line was already stored with the same values.</numerusform>
            <numerusform>Of these, %1 lines were already stored with the same values.</numerusform>
        </translation>
    </message>
    <message>
        <source>ファイルを UTF-8 として読みました。</source>
        <translation>The file was read as UTF-8.</translation>
    </message>
    <message>
        <source>UTF-8 で読めない文字があります</source>
        <translation>There are characters that cannot be read as UTF-8</translation>
    </message>
    <message>
        <source>Shift_JIS で読めない文字があります</source>
        <translation>There are characters that cannot be read as Shift_JIS</translation>
    </message>
    <message>
        <source>以下のデータを追加できません。
名前:%1
年月日:%2
朝/夜:%3
行番号:%4
理由:%5</source>
        <translation>The following reading cannot be added.
Name: %1
Date: %2
Morning/evening: %3
Line: %4
Reason: %5</translation>
    </message>
    <message>
        <source>以下のデータを追加できません。
名前:%1
年月日:%2
朝/夜:%3
理由:%4</source>
        <translation>The following reading cannot be added.
Name: %1
Date: %2
Morning/evening: %3
Reason: %4</translation>
    </message>
    <message>
        <source>テーブルが壊れているため、書き出せない記録 %1件は書き出しませんでした。</source>
        <translation>Because the table is damaged, %1 readings that cannot be written were left out:</translation>
    </message>
    <message>
        <source>ほか%1件</source>
        <translation>and %1 more</translation>
    </message>
</context>
<context>
    <name>ForeignImport</name>
    <message>
        <source>テーブルのファイルそのものは取り込めません。</source>
        <translation>The table file itself cannot be imported.</translation>
    </message>
    <message>
        <source>ファイルの列の中身が決められないため、何も記録しませんでした(%1)。</source>
        <translation>Nothing was stored: what the file&apos;s columns hold cannot be decided (%1).</translation>
    </message>
    <message>
        <source>取り込めない行があるため、何も記録しませんでした。</source>
        <translation>Nothing was stored: some rows cannot be imported.</translation>
    </message>
    <message>
        <source>%1件のデータを取り込みました。</source>
        <translation>Imported %1 readings.</translation>
    </message>
    <message>
        <source>%1件は同じ値で登録済みでした。</source>
        <translation>%1 readings were already stored with the same values.</translation>
    </message>
    <message>
        <source>%1 さんのデータはありません。</source>
        <translation>There are no readings of %1.</translation>
    </message>
    <message>
        <source>%1件のデータを書き出しました。</source>
        <translation>Wrote %1 readings.</translation>
    </message>
    <message>
        <source>ヘルスケアの書き出し「%1」を読めません。
%2</source>
        <translation>The health export “%1” cannot be read.
%2</translation>
    </message>
    <message>
        <source>ヘルスケアの書き出しではありません。</source>
        <translation>It is not a health export.</translation>
    </message>
    <message>
        <source>日時</source>
        <translation>Date and time</translation>
    </message>
    <message>
        <source>最高血圧</source>
        <translation>Systolic</translation>
    </message>
    <message>
        <source>最低血圧</source>
        <translation>Diastolic</translation>
    </message>
    <message>
        <source>脈拍</source>
        <translation>Pulse</translation>
    </message>
    <message>
        <source>コメント</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>ファイル「%1」に書き込めませんでした。
%2</source>
        <translation>The file “%1” could not be written.
%2</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>ファイルは FHIR の JSON として読めません。
%1</source>
        <translation>The file cannot be read as FHIR JSON.
%1</translation>
    </message>
    <message>
        <source>JSON のオブジェクトではありません。</source>
        <translation>It is not a JSON object.</translation>
    </message>
    <message>
        <source>%1行目: %2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>%1 さんの %2 %3 には、プレビューの後に別のデータが記録されたため、何も取り込みませんでした。</source>
        <translation>Nothing was imported: a reading was stored for %1 on %2 %3 after the preview.</translation>
    </message>
    <message>
        <source>%1 さんの %2 %3 のデータは、取り込みの後に別のところで変更されています。元に戻すと、その変更が失われるため、何も変更しませんでした。</source>
        <translation>The reading of %1 on %2 %3 was changed elsewhere after the import. Undoing it would lose that change, so nothing was changed.</translation>
    </message>
    <message>
        <source>ほかのソフトからの %1件の取り込み</source>
        <translation>import of %1 readings from another program</translation>
    </message>
    <message>
        <source>ファイル「%1」を読めません。
%2</source>
        <translation>The file “%1” cannot be read.
%2</translation>
    </message>
    <message>
        <source>カンマ</source>
        <translation>comma</translation>
    </message>
    <message>
        <source>タブ</source>
        <translation>tab</translation>
    </message>
    <message>
        <source>セミコロン</source>
        <translation>semicolon</translation>
    </message>
    <message>
        <source>空白</source>
        <translation>space</translation>
    </message>
    <message>
        <source>Apple ヘルスケアの書き出し</source>
        <translation>Apple Health export</translation>
    </message>
    <message>
        <source>FHIR</source>
        <translation>FHIR</translation>
    </message>
    <message>
        <source>表 (%1、%2区切り)</source>
        <translation>table (%1, %2-separated)</translation>
    </message>
    <message>
        <source>ファイルは UTF-16 の文字として読めません。</source>
        <translation>The file cannot be read as UTF-16 text.</translation>
    </message>
    <message>
        <source>ファイルは UTF-8 の文字として読めません。</source>
        <translation>The file cannot be read as UTF-8 text.</translation>
    </message>
    <message>
        <source>ファイルは UTF-8、UTF-16、Shift_JIS (CP932) のどの文字としても読めません。</source>
        <translation>The file cannot be read as UTF-8, UTF-16 or Shift_JIS (CP932) text.</translation>
    </message>
    <message>
        <source>(使わない)</source>
        <translation>(not used)</translation>
    </message>
    <message>
        <source>日付</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>時刻</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>日付と時刻</source>
        <translation>Date and time</translation>
    </message>
    <message>
        <source>朝/夜</source>
        <translation>Morning/evening</translation>
    </message>
    <message>
        <source>朝 最高血圧</source>
        <translation>Morning systolic</translation>
    </message>
    <message>
        <source>朝 最低血圧</source>
        <translation>Morning diastolic</translation>
    </message>
    <message>
        <source>朝 脈拍</source>
        <translation>Morning pulse</translation>
    </message>
    <message>
        <source>夜 最高血圧</source>
        <translation>Evening systolic</translation>
    </message>
    <message>
        <source>夜 最低血圧</source>
        <translation>Evening diastolic</translation>
    </message>
    <message>
        <source>夜 脈拍</source>
        <translation>Evening pulse</translation>
    </message>
    <message>
        <source>日付の列を選んでください。</source>
        <translation>Choose the column of the dates.</translation>
    </message>
    <message>
        <source>朝か夜の最高血圧と最低血圧の列を選んでください。</source>
        <translation>Choose the columns of the morning&apos;s or the evening&apos;s systolic and diastolic pressure.</translation>
    </message>
    <message>
        <source>最高血圧と最低血圧の列を選んでください。</source>
        <translation>Choose the columns of the systolic and the diastolic pressure.</translation>
    </message>
    <message>
        <source>朝か夜かがわかる列(時刻、または朝/夜)を選んでください。</source>
        <translation>Choose a column that tells morning from evening (a time, or morning/evening).</translation>
    </message>
    <message>
        <source>誰のデータかを選んでください。</source>
        <translation>Choose whose readings these are.</translation>
    </message>
    <message>
        <source>日付の並び(月/日/年か日/月/年か)を確かめてください。</source>
        <translation>Check the order of the dates (month/day/year or day/month/year).</translation>
    </message>
    <message>
        <source>%1がありません。</source>
        <translation>There is no %1.</translation>
    </message>
    <message>
        <source>%1「%2」は数値ではありません。</source>
        <translation>%1 “%2” is not a number.</translation>
    </message>
    <message>
        <source>%1 %2 は %3〜%4 の範囲の外です。</source>
        <translation>%1 %2 is outside %3 to %4.</translation>
    </message>
    <message>
        <source>最高血圧 %1 が最低血圧 %2 より高くありません。</source>
        <translation>Systolic %1 is not above diastolic %2.</translation>
    </message>
    <message>
        <source>名前がありません。</source>
        <translation>There is no name.</translation>
    </message>
    <message>
        <source>日付がありません。</source>
        <translation>There is no date.</translation>
    </message>
    <message>
        <source>日付「%1」が読めません。</source>
        <translation>The date “%1” cannot be read.</translation>
    </message>
    <message>
        <source>時刻「%1」が読めません。</source>
        <translation>The time “%1” cannot be read.</translation>
    </message>
    <message>
        <source>朝/夜「%1」がわかりません。</source>
        <translation>“%1” is neither morning nor evening.</translation>
    </message>
    <message>
        <source>朝か夜かがわかりません。</source>
        <translation>Morning or evening is not known.</translation>
    </message>
    <message>
        <source>、</source>
        <extracomment>Between the morning and the evening a diary&apos;s row fills.</extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>(%1回の平均)</source>
        <translation> (mean of %1)</translation>
    </message>
    <message>
        <source>同じ日の同じ時間帯のデータが %1 行目にもあります。</source>
        <translation>Line %1 holds a reading of the same day and time of day.</translation>
    </message>
    <message>
        <source>この時間帯にはすでに別のデータがあります。</source>
        <translation>Another reading is stored for this time of day.</translation>
    </message>
    <message>
        <source>%1行目</source>
        <translation>Line %1</translation>
    </message>
    <message>
        <source>取り込むデータ: %1件</source>
        <translation>To import: %1 readings</translation>
    </message>
    <message>
        <source>&#x3000;取り込めない行: %1行</source>
        <translation>   Rows refused: %1</translation>
    </message>
    <message>
        <source>&#x3000;同じ値で登録済み: %1件</source>
        <translation>   Already stored alike: %1</translation>
    </message>
    <message>
        <source>&#x3000;平均した行: %1行</source>
        <translation>   Rows averaged: %1</translation>
    </message>
    <message>
        <source>zip ファイル「%1」を読めません。
%2</source>
        <translation>The zip file “%1” cannot be read.
%2</translation>
    </message>
    <message>
        <source>zip ファイルではないか、壊れています。</source>
        <translation>It is not a zip file, or it is damaged.</translation>
    </message>
    <message>
        <source>%1 が入っていません。</source>
        <translation>It holds no %1.</translation>
    </message>
    <message>
        <source>FHIR形式で書き出す</source>
        <translation>Export as FHIR</translation>
    </message>
    <message>
        <source>全員</source>
        <translation>Everyone</translation>
    </message>
    <message>
        <source>全期間(&amp;W)</source>
        <translation>&amp;Whole period</translation>
    </message>
    <message>
        <source>名前(&amp;N):</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>開始日(&amp;S):</source>
        <translation>&amp;Start:</translation>
    </message>
    <message>
        <source>終了日(&amp;E):</source>
        <translation>&amp;End:</translation>
    </message>
    <message>
        <source>ほかのソフトから取り込む</source>
        <translation>Import from Another Program</translation>
    </message>
    <message>
        <source>年/月/日 (2026/12/16)</source>
        <translation>year/month/day (2026/12/16)</translation>
    </message>
    <message>
        <source>月/日/年 (12/16/2026)</source>
        <translation>month/day/year (12/16/2026)</translation>
    </message>
    <message>
        <source>日/月/年 (16.12.2026)</source>
        <translation>day/month/year (16.12.2026)</translation>
    </message>
    <message>
        <source>文字コード(&amp;C):</source>
        <translation>&amp;Encoding:</translation>
    </message>
    <message>
        <source>区切り(&amp;S):</source>
        <translation>&amp;Separator:</translation>
    </message>
    <message>
        <source>見出しの行数(&amp;H):</source>
        <translation>&amp;Header lines:</translation>
    </message>
    <message>
        <source>日付の並び(&amp;D):</source>
        <translation>&amp;Date order:</translation>
    </message>
    <message>
        <source>名前の列がないときの名前(&amp;N):</source>
        <translation>&amp;Name when no column names one:</translation>
    </message>
    <message>
        <source>行と時間帯</source>
        <translation>Row and time of day</translation>
    </message>
    <message>
        <source>取り込めない理由</source>
        <translation>Why it is refused</translation>
    </message>
    <message>
        <source>登録済みのデータ</source>
        <translation>Stored reading</translation>
    </message>
    <message>
        <source>ファイルのデータ</source>
        <translation>Reading in the file</translation>
    </message>
    <message>
        <source>取り込む(&amp;I)</source>
        <translation>&amp;Import</translation>
    </message>
    <message>
        <source>時間帯</source>
        <translation>Time of day</translation>
    </message>
    <message>
        <source>列%1</source>
        <translation>Column %1</translation>
    </message>
    <message>
        <source>列の中身</source>
        <translation>Holds</translation>
    </message>
    <message>
        <source>%1行のうち%2行を確かめました。</source>
        <translation>Checked %2 of %1 rows.</translation>
    </message>
    <message>
        <source>ファイルの確認を中止しました。</source>
        <translation>The check of the file was cancelled.</translation>
    </message>
    <message>
        <source>(見出し)</source>
        <translation>(header)</translation>
    </message>
    <message>
        <source>同じ値で登録済み</source>
        <translation>Already stored alike</translation>
    </message>
    <message>
        <source>文字コード</source>
        <translation>Encoding</translation>
    </message>
    <message>
        <source>区切り</source>
        <translation>Separator</translation>
    </message>
    <message>
        <source>見出しの行数</source>
        <translation>Header lines</translation>
    </message>
    <message>
        <source>日付の並び</source>
        <translation>Date order</translation>
    </message>
    <message>
        <source>名前の列がないときの名前</source>
        <translation>Name when no column names one</translation>
    </message>
    <message>
        <source>ファイルの最初の行</source>
        <translation>First rows of the file</translation>
    </message>
    <message>
        <source>ファイルの最初の行と列の中身(&amp;F):</source>
        <translation>&amp;First rows of the file and what each column holds:</translation>
    </message>
    <message>
        <source>取り込めない行</source>
        <translation>Rows refused</translation>
    </message>
    <message>
        <source>取り込めない行の一覧(&amp;R):</source>
        <translation>&amp;List of refused rows:</translation>
    </message>
    <message>
        <source>%1列目の項目</source>
        <translation>Column %1 role</translation>
    </message>
</context>
<context>
    <name>Grid</name>
    <message>
        <source>通番</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>年月日</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>朝/夜</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>最高</source>
        <translation>Sys</translation>
    </message>
    <message>
        <source>最低</source>
        <translation>Dia</translation>
    </message>
    <message>
        <source>脈拍</source>
        <translation>Pulse</translation>
    </message>
    <message>
        <source>移動平均
最高</source>
        <translation>Average
Sys</translation>
    </message>
    <message>
        <source>移動平均
最低</source>
        <translation>Average
Dia</translation>
    </message>
    <message>
        <source>移動平均
脈拍</source>
        <translation>Average
Pulse</translation>
    </message>
    <message>
        <source>コメント</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>「%1」は整数値ではありません。</source>
        <translation>&quot;%1&quot; is not a whole number.</translation>
    </message>
    <message>
        <source>「%1」は日付ではありません。</source>
        <translation>&quot;%1&quot; is not a date.</translation>
    </message>
</context>
<context>
    <name>PersonTexts</name>
    <message>
        <source>脈拍%1</source>
        <translation>pulse %1</translation>
    </message>
    <message>
        <source>「%1」のデータを「%2」にまとめます。</source>
        <translation>The readings of &quot;%1&quot; will be merged into &quot;%2&quot;.</translation>
    </message>
    <message numerus="yes">
        <source>次の%1件は、両方にデータがあります。</source>
        <translation>
            <numerusform>These %1 time of day is held by both:</numerusform>
            <numerusform>These %1 times of day are held by both:</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 %2&#x3000;「%3」%4&#x3000;「%5」%6</source>
        <translation>%1 %2   &quot;%3&quot; %4   &quot;%5&quot; %6</translation>
    </message>
    <message>
        <source>ほか%1件</source>
        <translation>and %1 more</translation>
    </message>
    <message>
        <source>どちらのデータを残しますか。</source>
        <translation>Whose readings should be kept?</translation>
    </message>
    <message>
        <source>「%1」のデータを残す</source>
        <translation>Keep the readings of &quot;%1&quot;</translation>
    </message>
    <message numerus="yes">
        <source>%1 さんのデータ%2件をすべて削除します。</source>
        <translation>
            <numerusform>The %2 reading of %1 will be deleted.</numerusform>
            <numerusform>All %2 readings of %1 will be deleted.</numerusform>
        </translation>
    </message>
    <message>
        <source>氏名を入力して下さい。</source>
        <translation>Please enter a name.</translation>
    </message>
    <message>
        <source>新しい名前が今の名前と同じです。</source>
        <translation>The new name is the same as the current one.</translation>
    </message>
    <message>
        <source>服薬%1件と出来事%2件も削除します。</source>
        <translation>Their %1 medicines and %2 events are deleted too.</translation>
    </message>
    <message>
        <source>測定週間も削除します。</source>
        <translation>Their measurement week is deleted too.</translation>
    </message>
</context>
<context>
    <name>PlanCommand</name>
    <message>
        <source>%1 さんの測定週間は、別のところで変更されています。その変更が失われるため、何も変更しませんでした。</source>
        <translation>%1&apos;s measurement week has been changed elsewhere. Going on would lose that change, so nothing was changed.</translation>
    </message>
    <message>
        <source>%1 さんの測定週間は、この操作の後に別のところで変更されています。元に戻すと、その変更が失われるため、何も変更しませんでした。</source>
        <translation>%1&apos;s measurement week has been changed elsewhere since this step. Undoing it would lose that change, so nothing was changed.</translation>
    </message>
    <message>
        <source>%1 さんの測定週間の取り消し</source>
        <translation>Removal of %1&apos;s measurement week</translation>
    </message>
    <message>
        <source>%1 さんの測定週間の変更</source>
        <translation>Change of %1&apos;s measurement week</translation>
    </message>
    <message>
        <source>%1 さんの測定週間の設定</source>
        <translation>Setting of %1&apos;s measurement week</translation>
    </message>
</context>
<context>
    <name>PlanTexts</name>
    <message>
        <source>%1: 自動起動の設定を保存できません。%2</source>
        <translation>%1: cannot save the start with the session. %2</translation>
    </message>
    <message>
        <source>フォルダーを作れません。</source>
        <translation>The folder cannot be made.</translation>
    </message>
    <message>
        <source>朝: 起きてから1時間以内、トイレを済ませた後、朝食と薬の前に、座って1〜2分休んでから測ります。</source>
        <translation>Morning: within an hour of waking, after the toilet, before breakfast and before medicine, seated after resting for 1–2 minutes.</translation>
    </message>
    <message>
        <source>夜: 寝る前に、座って1〜2分休んでから測ります。</source>
        <translation>Evening: before going to bed, seated after resting for 1–2 minutes.</translation>
    </message>
    <message>
        <source>朝も夜も同じ腕で測ります。</source>
        <translation>Use the same arm morning and evening.</translation>
    </message>
    <message>
        <source>出典: 日本高血圧学会「高血圧管理・治療ガイドライン2025」(JSH2025)の家庭血圧測定の方法</source>
        <translation>Source: home blood pressure measurement in the Japanese Society of Hypertension&apos;s Guidelines for the Management of Hypertension 2025 (JSH2025, 「高血圧管理・治療ガイドライン2025」).</translation>
    </message>
    <message>
        <source>朝</source>
        <translation>morning</translation>
    </message>
    <message>
        <source>夜</source>
        <translation>evening</translation>
    </message>
    <message>
        <source>・</source>
        <extracomment>Joins the slots or days of one sentence: 「朝・夜」, 「12/15・12/16」.</extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>%1&#x3000;%2</source>
        <extracomment>Two parts of the measurement week&apos;s progress line in a row.</extracomment>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>測定週間 %1〜%2: 朝 %3/%4・夜 %5/%6</source>
        <translation>Measurement week %1–%2: mornings %3/%4, evenings %5/%6</translation>
    </message>
    <message>
        <source>(受診 %1)</source>
        <translation> (visit %1)</translation>
    </message>
    <message>
        <source>%1 から</source>
        <translation>starts %1</translation>
    </message>
    <message>
        <source>今日の%1がまだです</source>
        <translation>today&apos;s %1 still to measure</translation>
    </message>
    <message numerus="yes">
        <source>%1 はそろいません</source>
        <translation>
            <numerusform>%1 can no longer be completed</numerusform>
            <numerusform>%1 can no longer be completed</numerusform>
        </translation>
    </message>
    <message>
        <source>朝・夜とも%1日以上という日本の基準には届きません</source>
        <translation>too few days left for the Japanese guideline&apos;s %1 days of mornings and evenings</translation>
    </message>
    <message>
        <source>測定週間: 朝 %1/%2・夜 %3/%4</source>
        <translation>Measurement week: mornings %1/%2, evenings %3/%4</translation>
    </message>
    <message>
        <source>日本高血圧学会の基準は朝・夜それぞれ%1日以上の平均で評価します。欧州高血圧学会の方法は%2日間測り、初日を除いた平均で評価します。</source>
        <translation>The Japanese guideline (JSH) evaluates the means of at least %1 days of mornings and of evenings; the European method (ESH) measures %2 days and leaves the first day out of the means.</translation>
    </message>
    <message>
        <source>%1: 送ったお知らせを記録できません。%2</source>
        <translation>%1: cannot record the reminders sent. %2</translation>
    </message>
    <message>
        <source>%1 さん、朝の血圧を測りましょう</source>
        <translation>%1, time for your morning blood pressure</translation>
    </message>
    <message>
        <source>%1 さん、夜の血圧を測りましょう</source>
        <translation>%1, time for your evening blood pressure</translation>
    </message>
    <message>
        <source>測定週間の %1 朝の記録がまだありません。</source>
        <translation>The measurement week has no morning reading for %1 yet.</translation>
    </message>
    <message>
        <source>測定週間の %1 夜の記録がまだありません。</source>
        <translation>The measurement week has no evening reading for %1 yet.</translation>
    </message>
</context>
<context>
    <name>ReportRunner</name>
    <message>
        <source>テーブルのファイル「%1」がありません。</source>
        <translation>There is no table file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>ファイル「%1」は、記録を保存しているテーブルのファイルです。レポートの保存先には使えません。</source>
        <translation>The file &quot;%1&quot; is the table that keeps the readings. The report cannot be saved in its place.</translation>
    </message>
    <message>
        <source>期間の初日 %1 は今日より後です。</source>
        <translation>The first day of the period, %1, lies after today.</translation>
    </message>
    <message>
        <source>「%1」の記録はテーブルにありません。</source>
        <translation>The table holds no readings of &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>%1ファイルの読み込みに失敗しました。</source>
        <extracomment>The settings file&apos;s path comes first, with no blank after it.</extracomment>
        <translation>Failed to read the file %1.</translation>
    </message>
    <message>
        <source>フォルダを作れません。</source>
        <translation>Cannot create the folder.</translation>
    </message>
    <message>
        <source>名前からすると、テーブル（またはそのファイル）です。</source>
        <translation>Its name says it is a table (or one of its files).</translation>
    </message>
    <message>
        <source>SQLite のデータベース（カルナリオのテーブルなど）です。</source>
        <translation>It is an SQLite database (such as a table of カルナリオ).</translation>
    </message>
    <message>
        <source>フォルダです。</source>
        <translation>It is a folder.</translation>
    </message>
    <message>
        <source>普通のファイルではありません（パイプ、装置など）。</source>
        <translation>It is not a regular file (but a pipe, a device or the like).</translation>
    </message>
    <message>
        <source>1 MB より大きいファイルです。</source>
        <translation>The file is larger than 1 MB.</translation>
    </message>
    <message>
        <source>文字のファイルではありません（バイナリのファイルです）。</source>
        <translation>It is not a text file (it is a binary file).</translation>
    </message>
    <message>
        <source>設定ファイルではありません。</source>
        <translation>It is not a settings file.</translation>
    </message>
    <message>
        <source>読み込んだ後にほかのプログラムが書き換えたため、書き込みませんでした。</source>
        <translation>Another program changed the file after it was read, so it was not written.</translation>
    </message>
    <message>
        <source>設定ファイルではありません: %1</source>
        <translation>Not a settings file: %1</translation>
    </message>
    <message>
        <source>このファイルには何も書き込みません。最初の引数には設定ファイル（tolvi.ini など）を指定してください。別のテーブルを使うには、設定ファイルの DatabaseName と TableName にその場所を書きます。</source>
        <translation>Nothing will be written to this file. Give a settings file (such as tolvi.ini) as the first argument. To use another table, write its place as DatabaseName and TableName in a settings file.</translation>
    </message>
    <message>
        <source>いつもの設定で起動しますか？</source>
        <translation>Start with the usual settings?</translation>
    </message>
    <message>
        <source>いつもの設定で起動</source>
        <translation>Start with the usual settings</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Quit</translation>
    </message>
</context>
<context>
    <name>StepTexts</name>
    <message numerus="yes">
        <source>インポート (%1件)</source>
        <translation>
            <numerusform>import (%1 reading)</numerusform>
            <numerusform>import (%1 readings)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>血圧計からの取り込み (%1件)</source>
        <translation>
            <numerusform>reading from the monitor (%1 reading)</numerusform>
            <numerusform>reading from the monitor (%1 readings)</numerusform>
        </translation>
    </message>
    <message>
        <source>「%1」から「%2」への名前の変更</source>
        <translation>renaming &quot;%1&quot; to &quot;%2&quot;</translation>
    </message>
    <message numerus="yes">
        <source>%1 さんのデータの削除 (%2件)</source>
        <translation>
            <numerusform>deleting %1 (%2 reading)</numerusform>
            <numerusform>deleting %1 (%2 readings)</numerusform>
        </translation>
    </message>
    <message>
        <source>元に戻す(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>元に戻す(&amp;U): %1</source>
        <translation>&amp;Undo %1</translation>
    </message>
    <message>
        <source>やり直し(&amp;R)</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>やり直し(&amp;R): %1</source>
        <translation>&amp;Redo %1</translation>
    </message>
    <message>
        <source>%1 の追加</source>
        <comment>a medicine</comment>
        <translation>adding %1</translation>
    </message>
    <message>
        <source>%1 の修正</source>
        <comment>a medicine</comment>
        <translation>editing %1</translation>
    </message>
    <message>
        <source>%1 の終了</source>
        <comment>a medicine</comment>
        <translation>ending %1</translation>
    </message>
    <message>
        <source>%1 の削除</source>
        <comment>a medicine</comment>
        <translation>deleting %1</translation>
    </message>
    <message>
        <source>%1 の用量の変更</source>
        <comment>a medicine</comment>
        <translation>changing the dose of %1</translation>
    </message>
    <message>
        <source>%1 %2「%3」</source>
        <translation>%1&apos;s event of %2 &quot;%3&quot;</translation>
    </message>
    <message>
        <source>%1の追加</source>
        <translation>adding %1</translation>
    </message>
    <message>
        <source>%1の削除</source>
        <translation>deleting %1</translation>
    </message>
    <message>
        <source>%1の修正</source>
        <translation>editing %1</translation>
    </message>
    <message>
        <source>%1 %2 の追加</source>
        <translation>adding %1&apos;s reading of %2</translation>
    </message>
    <message>
        <source>%1 %2 の修正</source>
        <translation>editing %1&apos;s reading of %2</translation>
    </message>
    <message>
        <source>%1 %2 の削除</source>
        <translation>deleting %1&apos;s reading of %2</translation>
    </message>
</context>
<context>
    <name>Store</name>
    <message>
        <source>書き込めません。</source>
        <translation>Cannot write.</translation>
    </message>
    <message>
        <source>テーブルのものではない変更記録ですが、移すことができません。</source>
        <translation>This change log does not belong to the table, but it cannot be moved away.</translation>
    </message>
    <message>
        <source>テーブルを読めません。</source>
        <translation>Cannot read the table.</translation>
    </message>
    <message>
        <source>記録を保存できません。</source>
        <translation>Cannot save the record.</translation>
    </message>
    <message>
        <source>記録を削除できません。</source>
        <translation>Cannot delete the record.</translation>
    </message>
    <message>
        <source>変更のまとまりを始められません。</source>
        <translation>Cannot begin a group of changes.</translation>
    </message>
    <message>
        <source>変更を確定できません。</source>
        <translation>Cannot commit the changes.</translation>
    </message>
    <message>
        <source>変更を取り消せません。</source>
        <translation>Cannot undo the changes.</translation>
    </message>
    <message>
        <source>テーブルが開いていません。</source>
        <translation>The table is not open.</translation>
    </message>
    <message>
        <source>変更を保存できません。</source>
        <translation>Cannot save the change.</translation>
    </message>
    <message>
        <source>記録の追加または修正が終わっていません。</source>
        <translation>A record is still being added or edited.</translation>
    </message>
    <message>
        <source>項目「%1」はありません。</source>
        <translation>There is no field &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>項目「%1」に書き込めません。記録が追加中でも修正中でもありません。</source>
        <translation>Cannot write to the field &quot;%1&quot;: no record is being added or edited.</translation>
    </message>
    <message>
        <source>テーブルを開けません。</source>
        <translation>Cannot open the table.</translation>
    </message>
    <message>
        <source>血圧表の表がありません。</source>
        <translation>The file holds no 血圧表 table.</translation>
    </message>
    <message>
        <source>新しい版のプログラムで作られたファイルです。</source>
        <translation>The file was made by a newer version of the program.</translation>
    </message>
    <message>
        <source>血圧表の項目またはキーが違います。</source>
        <translation>The fields or the key of the 血圧表 table are not the expected ones.</translation>
    </message>
    <message>
        <source>このテーブルのものではない古い変更記録（%1）が残っていました。テーブルには適用せず、「%2」に移しました。テーブルの記録はそのままです。</source>
        <translation>An old change log (%1) that does not belong to this table was left behind. It was not applied to the table but moved to &quot;%2&quot;. The records of the table are unchanged.</translation>
    </message>
    <message>
        <source>テーブル名が指定されていません。</source>
        <translation>No table name is given.</translation>
    </message>
    <message>
        <source>ファイルがありません。</source>
        <translation>The file does not exist.</translation>
    </message>
    <message>
        <source>フォルダがありません。</source>
        <translation>The folder does not exist.</translation>
    </message>
    <message>
        <source>ファイルではなくフォルダです。</source>
        <translation>It is a folder, not a file.</translation>
    </message>
    <message>
        <source>このテーブルのものではない古い変更記録（%1）があります。フォルダに書き込めないため、そのままにして無視しました。</source>
        <translation>There is an old change log (%1) that does not belong to this table. As the folder cannot be written, it was left as it is and ignored.</translation>
    </message>
    <message>
        <source>ファイルまたはフォルダが読み取り専用です。</source>
        <translation>The file or the folder is read-only.</translation>
    </message>
    <message>
        <source>書き込めないファイルです。記録は表示しますが、変更は保存できません。</source>
        <translation>The file cannot be written. The records are shown, but changes cannot be saved.</translation>
    </message>
    <message>
        <source>ファイルが壊れています。</source>
        <translation>The file is damaged.</translation>
    </message>
    <message>
        <source>読み取り用の写しを作れません。</source>
        <translation>Cannot make a copy for reading.</translation>
    </message>
    <message>
        <source>項目「%1」の値「%2」は整数ではありません。</source>
        <translation>The value &quot;%2&quot; of the field &quot;%1&quot; is not a whole number.</translation>
    </message>
    <message>
        <source>「%1」は日付ではありません。</source>
        <translation>&quot;%1&quot; is not a date.</translation>
    </message>
    <message>
        <source>項目「%1」に「%2」は入りません。整数ではないか、大きすぎます。</source>
        <translation>The field &quot;%1&quot; cannot hold &quot;%2&quot;: it is not a whole number, or it is too large.</translation>
    </message>
    <message>
        <source>日付「%1」は扱える範囲の外です。</source>
        <translation>The date &quot;%1&quot; is outside the range the program handles.</translation>
    </message>
    <message>
        <source>項目「%1」に日付は入りません。</source>
        <translation>The field &quot;%1&quot; cannot hold a date.</translation>
    </message>
    <message>
        <source>項目「%1」に整数は入りません。</source>
        <translation>The field &quot;%1&quot; cannot hold a whole number.</translation>
    </message>
    <message>
        <source>修正する記録がありません。</source>
        <translation>There is no record to edit.</translation>
    </message>
    <message>
        <source>保存する記録がありません。</source>
        <translation>There is no record to save.</translation>
    </message>
    <message>
        <source>修正する記録が見つかりません。</source>
        <translation>The record to edit cannot be found.</translation>
    </message>
    <message>
        <source>削除する記録がありません。</source>
        <translation>There is no record to delete.</translation>
    </message>
    <message>
        <source>削除する記録が見つかりません。</source>
        <translation>The record to delete cannot be found.</translation>
    </message>
    <message>
        <source>ファイルの大きさの上限に達したか、ディスクがいっぱいのため、書き込めません。</source>
        <translation>Cannot write: the file has reached its size limit, or the disk is full.</translation>
    </message>
    <message>
        <source>ディスクがいっぱいです。</source>
        <translation>The disk is full.</translation>
    </message>
    <message>
        <source>同じ氏名、年月日、回数の記録が既にあります。</source>
        <translation>A record with the same name, date and time of day already exists.</translation>
    </message>
    <message>
        <source>氏名、年月日、回数のどれかが空です。</source>
        <translation>The name, the date or the time of day is empty.</translation>
    </message>
    <message>
        <source>ファイルを開けません。</source>
        <translation>Cannot open the file.</translation>
    </message>
    <message>
        <source>データベースではありません。</source>
        <translation>It is not a database.</translation>
    </message>
    <message>
        <source>ファイルが読み取り専用です。</source>
        <translation>The file is read-only.</translation>
    </message>
    <message>
        <source>ほかのプログラム（もう一つのカルナリオなど）が使用中です。しばらくしてからやり直してください。</source>
        <translation>Another program (another Tolvi, for instance) is using it. Please try again in a moment.</translation>
    </message>
    <message>
        <source>ファイルを使う権限がありません。</source>
        <translation>You have no permission to use the file.</translation>
    </message>
    <message>
        <source>ファイルの読み書きに失敗しました。</source>
        <translation>Reading or writing the file failed.</translation>
    </message>
    <message>
        <source>%1%2</source>
        <extracomment>Two sentences of a message in a row: a blank between them where the language wants one.</extracomment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>テーブルを作れません。</source>
        <translation>Cannot create the table.</translation>
    </message>
    <message>
        <source>テーブルを作れません。ファイルが既にあります。</source>
        <translation>Cannot create the table: the file already exists.</translation>
    </message>
    <message>
        <source>テーブルを作れません。ファイルが既にあるか、書き込めません。</source>
        <translation>Cannot create the table: the file already exists or cannot be written.</translation>
    </message>
    <message>
        <source>フォルダを作れません。</source>
        <translation>Cannot create the folder.</translation>
    </message>
    <message>
        <source>テンプレートを書けません。</source>
        <translation>Cannot write the template.</translation>
    </message>
    <message>
        <source>テーブルの設定を変えられません。</source>
        <translation>Cannot change the table&apos;s settings.</translation>
    </message>
    <message>
        <source>変更をディスクに書き込めません。</source>
        <translation>Cannot write the changes to the disk.</translation>
    </message>
    <message>
        <source>日付がありません。</source>
        <translation>The date is missing.</translation>
    </message>
    <message>
        <source>テーブルを確かめている途中です。</source>
        <translation>The table is still being checked.</translation>
    </message>
    <message>
        <source>テーブルを確かめられません。</source>
        <translation>The table cannot be checked.</translation>
    </message>
    <message>
        <source>読める%1件の記録だけを表示します。</source>
        <translation>Only the %1 records that can be read are shown.</translation>
    </message>
    <message>
        <source>読める%1件を表示します。壊れた行 %2件は除きました。</source>
        <translation>The %1 readings that can be read are shown. %2 damaged rows were left out.</translation>
    </message>
    <message>
        <source>ファイルが壊れています。このファイルには何も書き込んでいません。</source>
        <translation>The file is damaged. Nothing has been written to it.</translation>
    </message>
    <message>
        <source>変更は保存できません。</source>
        <translation>Changes cannot be saved.</translation>
    </message>
    <message>
        <source>テーブルを新しい形式にできません。</source>
        <translation>The table cannot be brought up to the new format.</translation>
    </message>
    <message>
        <source>普通のファイルではありません（フォルダ、パイプ、装置など）。</source>
        <translation>It is not a regular file (but a folder, a pipe, a device or the like).</translation>
    </message>
    <message>
        <source>データのフォルダが、フォルダではなくファイルです。</source>
        <translation>The data folder is a file, not a folder.</translation>
    </message>
    <message>
        <source>服薬と出来事を読めません。</source>
        <translation>Cannot read the medicines and events.</translation>
    </message>
    <message>
        <source>服薬と出来事を保存できません。</source>
        <translation>Cannot save the medicines and events.</translation>
    </message>
    <message>
        <source>氏名がありません。</source>
        <translation>The name is missing.</translation>
    </message>
    <message>
        <source>薬の名前がありません。</source>
        <translation>The drug&apos;s name is missing.</translation>
    </message>
    <message>
        <source>終了日が開始日より前です。</source>
        <translation>The last day is before the first day.</translation>
    </message>
    <message>
        <source>出来事の内容がありません。</source>
        <translation>The event has no text.</translation>
    </message>
    <message>
        <source>同じ薬を同じ日に始めた記録が既にあります。</source>
        <translation>The same drug started on the same day is already recorded.</translation>
    </message>
    <message>
        <source>同じ日に同じ出来事が既にあります。</source>
        <translation>The same event on the same day is already recorded.</translation>
    </message>
    <message>
        <source>読める記録を写せません。</source>
        <translation>The readings that can be read cannot be copied.</translation>
    </message>
    <message>
        <source>測定計画を読めません。</source>
        <translation>The measurement weeks cannot be read.</translation>
    </message>
    <message>
        <source>測定計画を保存できません。</source>
        <translation>The measurement week cannot be saved.</translation>
    </message>
</context>
<context>
    <name>TimeOfDay</name>
    <message>
        <source>朝</source>
        <extracomment>Glossary: the time of day is &quot;Morning&quot; and &quot;Evening&quot; wherever there is room (buttons, captions, messages, the report); &quot;AM&quot; and &quot;PM&quot; only in the grid&apos;s narrow column.</extracomment>
        <translation>Morning</translation>
    </message>
    <message>
        <source>夜</source>
        <extracomment>Glossary: &quot;Morning&quot; and &quot;Evening&quot; wherever there is room; &quot;AM&quot; and &quot;PM&quot; only in the grid&apos;s narrow column.</extracomment>
        <translation>Evening</translation>
    </message>
    <message>
        <source>朝</source>
        <comment>the grid&apos;s narrow column</comment>
        <extracomment>Glossary: the one place for the short word (&quot;AM&quot;); everywhere else it is &quot;Morning&quot;.</extracomment>
        <translation>AM</translation>
    </message>
    <message>
        <source>夜</source>
        <comment>the grid&apos;s narrow column</comment>
        <extracomment>Glossary: the one place for the short word (&quot;PM&quot;); everywhere else it is &quot;Evening&quot;.</extracomment>
        <translation>PM</translation>
    </message>
</context>
<context>
    <name>TreatmentTexts</name>
    <message>
        <source>%1は、この操作の後に別のところで変更されています。元に戻すと、その変更が失われるため、何も変更しませんでした。</source>
        <translation>%1 was changed elsewhere after this step. Undoing it would lose that change, so nothing was changed.</translation>
    </message>
    <message>
        <source>%1は、元に戻した後に別のところで変更されています。やり直すと、その変更が失われるため、何も変更しませんでした。</source>
        <translation>%1 was changed elsewhere after this step was undone. Redoing it would lose that change, so nothing was changed.</translation>
    </message>
    <message>
        <source>%1 さんの %2 (%3から)</source>
        <translation>%2 of %1 (from %3)</translation>
    </message>
    <message>
        <source>%1 さんの %2 の出来事「%3」</source>
        <translation>the event &quot;%3&quot; of %1 on %2</translation>
    </message>
    <message>
        <source>用量を変えられません。</source>
        <translation>Cannot change the dose.</translation>
    </message>
    <message>
        <source>新しい用量を始める日は、開始日より後の日にしてください。</source>
        <translation>The new dose must start after the medicine&apos;s first day.</translation>
    </message>
    <message>
        <source>その日には、この薬はもう終わっています。</source>
        <translation>The medicine had already ended by that day.</translation>
    </message>
</context>
<context>
    <name>TreatmentView</name>
    <message>
        <source>服薬と出来事</source>
        <translation>Medicines and events</translation>
    </message>
    <message>
        <source>服薬</source>
        <translation>Medicines</translation>
    </message>
    <message>
        <source>薬</source>
        <translation>Drug</translation>
    </message>
    <message>
        <source>用量</source>
        <translation>Dose</translation>
    </message>
    <message>
        <source>開始日</source>
        <translation>First day</translation>
    </message>
    <message>
        <source>終了日</source>
        <translation>Last day</translation>
    </message>
    <message>
        <source>薬の追加(&amp;A)...</source>
        <translation>&amp;Add medicine...</translation>
    </message>
    <message>
        <source>修正(&amp;C)...</source>
        <translation>&amp;Change...</translation>
    </message>
    <message>
        <source>用量の変更(&amp;D)...</source>
        <translation>New &amp;dose...</translation>
    </message>
    <message>
        <source>服用の終了(&amp;S)...</source>
        <translation>&amp;Stop...</translation>
    </message>
    <message>
        <source>削除(&amp;R)...</source>
        <translation>&amp;Remove...</translation>
    </message>
    <message>
        <source>出来事</source>
        <translation>Events</translation>
    </message>
    <message>
        <source>年月日</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>What happened</translation>
    </message>
    <message>
        <source>出来事の追加(&amp;E)...</source>
        <translation>Add &amp;event...</translation>
    </message>
    <message>
        <source>修正(&amp;M)...</source>
        <translation>Chan&amp;ge...</translation>
    </message>
    <message>
        <source>削除(&amp;X)...</source>
        <translation>Remo&amp;ve...</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>名前が選ばれていません。</source>
        <translation>No name is chosen.</translation>
    </message>
    <message>
        <source>%1 さんの服薬と出来事</source>
        <translation>Medicines and events of %1</translation>
    </message>
    <message>
        <source>服薬と出来事 - %1</source>
        <translation>Medicines and events - %1</translation>
    </message>
    <message>
        <source>薬の追加</source>
        <translation>Add medicine</translation>
    </message>
    <message>
        <source>服薬の修正</source>
        <translation>Change medicine</translation>
    </message>
    <message>
        <source>%1 を削除しますか?</source>
        <translation>Remove %1?</translation>
    </message>
    <message>
        <source>出来事の追加</source>
        <translation>Add event</translation>
    </message>
    <message>
        <source>出来事の修正</source>
        <translation>Change event</translation>
    </message>
    <message>
        <source>%1 の出来事「%2」を削除しますか?</source>
        <translation>Remove the event &quot;%2&quot; of %1?</translation>
    </message>
    <message>
        <source>薬(&amp;N):</source>
        <translation>Dru&amp;g:</translation>
    </message>
    <message>
        <source>用量(&amp;O):</source>
        <translation>D&amp;ose:</translation>
    </message>
    <message>
        <source>例: 5mg 朝1回</source>
        <translation>e.g. 5mg once in the morning</translation>
    </message>
    <message>
        <source>開始日(&amp;S):</source>
        <translation>&amp;First day:</translation>
    </message>
    <message>
        <source>終了した(&amp;F)</source>
        <translation>&amp;Stopped</translation>
    </message>
    <message>
        <source>終了日(&amp;L):</source>
        <translation>&amp;Last day:</translation>
    </message>
    <message>
        <source>服薬の終了</source>
        <translation>Stop medicine</translation>
    </message>
    <message>
        <source>最後に飲んだ日(&amp;L):</source>
        <translation>&amp;Last day taken:</translation>
    </message>
    <message>
        <source>用量の変更</source>
        <translation>New dose</translation>
    </message>
    <message>
        <source>新しい用量(&amp;O):</source>
        <translation>New d&amp;ose:</translation>
    </message>
    <message>
        <source>新しい用量の開始日(&amp;S):</source>
        <translation>New dose &amp;starts on:</translation>
    </message>
    <message>
        <source>今の用量はその前の日で終わります。</source>
        <translation>The present dose ends the day before.</translation>
    </message>
    <message>
        <source>年月日(&amp;D):</source>
        <translation>&amp;Date:</translation>
    </message>
    <message>
        <source>内容(&amp;C):</source>
        <translation>&amp;What happened:</translation>
    </message>
    <message>
        <source>例: 受診、減塩を始めた</source>
        <translation>e.g. saw the doctor, started eating less salt</translation>
    </message>
    <message>
        <source>服用中</source>
        <translation>still taken</translation>
    </message>
    <message>
        <source>%1 (%2から)</source>
        <translation>%1 (from %2)</translation>
    </message>
    <message>
        <source>薬の名前を入力してください。</source>
        <translation>Please type the drug&apos;s name.</translation>
    </message>
    <message>
        <source>終了日を開始日より前にはできません。</source>
        <translation>The last day cannot be before the first day.</translation>
    </message>
    <message>
        <source>出来事の内容を入力してください。</source>
        <translation>Please type what happened.</translation>
    </message>
    <message>
        <source>今の用量と違う用量を入力してください。</source>
        <translation>Please type a dose other than the present one.</translation>
    </message>
    <message>
        <source>新しい用量を始める日は、開始日より後の日にしてください。</source>
        <translation>The new dose must start after the medicine&apos;s first day.</translation>
    </message>
    <message>
        <source>その日には、この薬はもう終わっています。</source>
        <translation>The medicine had already ended by that day.</translation>
    </message>
</context>
<context>
    <name>TypedText</name>
    <message>
        <source>改行やタブなどの制御文字は入力できません。</source>
        <translation>Control characters such as line breaks and tabs cannot be entered.</translation>
    </message>
    <message>
        <source>氏名にカンマ（,）は使えません。</source>
        <translation>A name cannot hold a comma (,).</translation>
    </message>
    <message>
        <source>氏名の先頭に「#」は使えません。</source>
        <translation>A name cannot begin with &quot;#&quot;.</translation>
    </message>
</context>
<context>
    <name>UndoTexts</name>
    <message>
        <source>%1 さんの %2 のデータは、この操作の後に別のところで変更されています。元に戻すと、その変更が失われるため、何も変更しませんでした。</source>
        <translation>The reading of %1 of %2 was changed elsewhere after this step. Undoing the step would lose that change, so nothing was changed.</translation>
    </message>
    <message>
        <source>%1 さんの %2 のデータは、元に戻した後に別のところで変更されています。やり直すと、その変更が失われるため、何も変更しませんでした。</source>
        <translation>The reading of %1 of %2 was changed elsewhere after this step was undone. Redoing it would lose that change, so nothing was changed.</translation>
    </message>
</context>
<context>
    <name>tolvi::AboutBox</name>
    <message>
        <source>バージョン情報</source>
        <translation>About Tolvi</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>家庭の血圧を記録するプログラムです。</source>
        <translation>Keeps home blood-pressure readings.</translation>
    </message>
    <message>
        <source>作者ホームページ</source>
        <translation>Author&apos;s home page</translation>
    </message>
    <message>
        <source>実行する事が出来ませんでした。
ページ: %1</source>
        <translation>The page could not be opened:
%1</translation>
    </message>
</context>
<context>
    <name>tolvi::EntryDialog</name>
    <message>
        <source>ダイアログ</source>
        <translation>Reading</translation>
    </message>
    <message>
        <source>登録</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>最高血圧</source>
        <translation>Systolic</translation>
    </message>
    <message>
        <source>最低血圧</source>
        <translation>Diastolic</translation>
    </message>
    <message>
        <source>脈拍数</source>
        <translation>Pulse</translation>
    </message>
    <message>
        <source>朝 (Ctrl+1)</source>
        <translation>Morning (Ctrl+1)</translation>
    </message>
    <message>
        <source>夜 (Ctrl+9)</source>
        <translation>Evening (Ctrl+9)</translation>
    </message>
    <message>
        <source>年月日(&amp;D)</source>
        <translation>&amp;Date</translation>
    </message>
    <message>
        <source>最高血圧(&amp;S)</source>
        <translation>&amp;Systolic</translation>
    </message>
    <message>
        <source>最低血圧(&amp;I)</source>
        <translation>D&amp;iastolic</translation>
    </message>
    <message>
        <source>脈拍数(&amp;P)</source>
        <translation>&amp;Pulse</translation>
    </message>
    <message>
        <source>コメント(&amp;C)</source>
        <translation>&amp;Comment</translation>
    </message>
    <message>
        <source>氏名(&amp;N)</source>
        <translation>&amp;Name</translation>
    </message>
    <message>
        <source>朝の測定</source>
        <translation>Morning reading</translation>
    </message>
    <message>
        <source>夜の測定</source>
        <translation>Evening reading</translation>
    </message>
    <message>
        <source>%1を1増やす</source>
        <translation>Raise %1 by one</translation>
    </message>
    <message>
        <source>%1を1減らす</source>
        <translation>Lower %1 by one</translation>
    </message>
    <message>
        <source>はい</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>いいえ</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>tolvi::EvaluationWindow</name>
    <message>
        <source>家庭血圧の評価</source>
        <translation>Home blood pressure evaluation</translation>
    </message>
    <message>
        <source>直近%1日に戻す</source>
        <translation>Back to the last %1 days</translation>
    </message>
    <message>
        <source>日本高血圧学会(JSH)</source>
        <translation>Japanese Society of Hypertension (JSH)</translation>
    </message>
    <message>
        <source>欧州高血圧学会(ESH)</source>
        <translation>European Society of Hypertension (ESH)</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>〜</source>
        <translation>to</translation>
    </message>
    <message>
        <source>方法</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>人が選ばれていません</source>
        <translation>No person is selected</translation>
    </message>
    <message>
        <source>氏名: %1</source>
        <translation>Name: %1</translation>
    </message>
    <message>
        <source>%1
%2</source>
        <translation>%1
%2</translation>
    </message>
    <message>
        <source>測定値のある最後の%1日(%2)を表示</source>
        <translation>Show the last %1 days with readings (%2)</translation>
    </message>
    <message>
        <source>服薬の変更の前後</source>
        <translation>Before and after a change of treatment</translation>
    </message>
    <message>
        <source>長期の推移: 月ごとの平均(直近%1か月)</source>
        <translation>The long view: monthly means (last %1 months)</translation>
    </message>
    <message>
        <source>服薬と出来事が記録されていないため、比べる変更がありません。</source>
        <translation>No medicines or events are recorded, so there is no change to compare around.</translation>
    </message>
    <message>
        <source>期間(&amp;T)</source>
        <translation>Pe&amp;riod</translation>
    </message>
    <message>
        <source>方法(&amp;M)</source>
        <translation>&amp;Method</translation>
    </message>
    <message>
        <source>期間の最初の日</source>
        <translation>First day of the period</translation>
    </message>
    <message>
        <source>期間の最後の日</source>
        <translation>Last day of the period</translation>
    </message>
    <message>
        <source>測定値のある最後の日を表示</source>
        <translation>Show the last days with readings</translation>
    </message>
    <message>
        <source>数値</source>
        <translation>Figures</translation>
    </message>
    <message>
        <source>比べる変更</source>
        <translation>Change to compare</translation>
    </message>
    <message>
        <source>測定週間...</source>
        <translation>Measurement Week...</translation>
    </message>
</context>
<context>
    <name>tolvi::MainWindow</name>
    <message>
        <source>ファイル「%1」は、記録を保存しているテーブルのファイルです。レポートの保存先には使えません。</source>
        <translation>The file &quot;%1&quot; is the table that keeps the readings. The report cannot be saved in its place.</translation>
    </message>
    <message>
        <source>カルナリオ(Tolvi)</source>
        <translation>Tolvi</translation>
    </message>
    <message>
        <source>朝のみ表示</source>
        <translation>Morning only</translation>
    </message>
    <message>
        <source>夜のみ表示</source>
        <translation>Evening only</translation>
    </message>
    <message>
        <source>朝、夜表示</source>
        <translation>Both</translation>
    </message>
    <message>
        <source>名前追加</source>
        <translation>Add name</translation>
    </message>
    <message>
        <source>データ追加</source>
        <translation>Add reading</translation>
    </message>
    <message>
        <source>データ修正</source>
        <translation>Edit reading</translation>
    </message>
    <message>
        <source>データ削除</source>
        <translation>Delete reading</translation>
    </message>
    <message>
        <source>最高血圧</source>
        <translation>Systolic</translation>
    </message>
    <message>
        <source>最低血圧</source>
        <translation>Diastolic</translation>
    </message>
    <message>
        <source>脈拍数</source>
        <translation>Pulse</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>インポート(&amp;I)...</source>
        <translation>&amp;Import...</translation>
    </message>
    <message>
        <source>エクスポート(&amp;E)...</source>
        <translation>&amp;Export...</translation>
    </message>
    <message>
        <source>グラフを印刷(&amp;G)</source>
        <translation>&amp;Print chart</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>新しい名前を追加(&amp;N)...</source>
        <translation>Add a &amp;new name...</translation>
    </message>
    <message>
        <source>データ追加(&amp;I)...</source>
        <translation>Add &amp;reading...</translation>
    </message>
    <message>
        <source>データ修正(&amp;E)...</source>
        <translation>&amp;Edit reading...</translation>
    </message>
    <message>
        <source>データ削除(&amp;D)...</source>
        <translation>&amp;Delete reading...</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>バージョン情報(&amp;A)...</source>
        <translation>&amp;About Tolvi...</translation>
    </message>
    <message>
        <source>%1ファイルの書き込みに失敗しました。</source>
        <extracomment>The settings file&apos;s path comes first, with no blank after it.</extracomment>
        <translation>Failed to write the file %1.</translation>
    </message>
    <message>
        <source>新しい名前を追加</source>
        <translation>Add a new name</translation>
    </message>
    <message>
        <source>csvファイル (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>全てのファイル (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>以降のエラーを表示しない</source>
        <translation>Don&apos;t show further errors</translation>
    </message>
    <message>
        <source>エクスポート</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>インポート</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>医師用レポートを保存(&amp;R)...</source>
        <translation>Save &amp;report for the doctor...</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>家庭血圧の評価(&amp;V)...</source>
        <translation>Home blood pressure e&amp;valuation...</translation>
    </message>
    <message>
        <source>グラフに基準線を表示(&amp;L)</source>
        <translation>Reference &amp;lines in the chart</translation>
    </message>
    <message>
        <source>医師用レポートを保存</source>
        <translation>Save the report for the doctor</translation>
    </message>
    <message>
        <source>PDFファイル (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>医師用レポート_%1_%2.pdf</source>
        <translation>doctor-report_%1_%2.pdf</translation>
    </message>
    <message>
        <source>テーブルを確かめています…</source>
        <translation>Checking the table…</translation>
    </message>
    <message>
        <source>%1件のうち%2件を書き込みました。</source>
        <translation>Written %2 of %1 readings.</translation>
    </message>
    <message>
        <source>エクスポートを中止しました。ファイルは書き込んでいません。</source>
        <translation>The export was cancelled. No file was written.</translation>
    </message>
    <message>
        <source>約%1行のうち%2行を読み込みました。</source>
        <translation>Read %2 of about %1 lines.</translation>
    </message>
    <message>
        <source>表計算ソフト用にエクスポート(&amp;S)...</source>
        <translation>Export for &amp;spreadsheets...</translation>
    </message>
    <message>
        <source>バックアップを保存(&amp;U)...</source>
        <translation>Save a back&amp;up...</translation>
    </message>
    <message>
        <source>バックアップ</source>
        <translation>Backup</translation>
    </message>
    <message>
        <source>復元</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>自動のバックアップを保存できませんでした。</source>
        <translation>The automatic backup could not be saved.</translation>
    </message>
    <message>
        <source>テーブルのファイル (*.DB)</source>
        <translation>Table files (*.DB)</translation>
    </message>
    <message>
        <source>テーブルそのものには保存できません。</source>
        <translation>Cannot save over the table itself.</translation>
    </message>
    <message>
        <source>今はバックアップを保存できません。</source>
        <translation>A backup cannot be saved now.</translation>
    </message>
    <message>
        <source>テーブルが壊れています。最新の正常なバックアップ（%1、%2）から復元できます。復元しますか？
復元しない場合は、読み取り専用で開きます。</source>
        <translation>The table is damaged. It can be restored from the newest sound backup (%1, %2). Restore it?
Otherwise the table opens for reading only.</translation>
    </message>
    <message>
        <source>復元する</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>読み取り専用で開く</source>
        <translation>Open read-only</translation>
    </message>
    <message>
        <source>バックアップから復元(&amp;T)...</source>
        <translation>Res&amp;tore from a backup...</translation>
    </message>
    <message>
        <source>医師用レポートを印刷(&amp;P)</source>
        <translation>&amp;Print report for the doctor</translation>
    </message>
    <message>
        <source>名前の変更(&amp;M)...</source>
        <translation>Rena&amp;me...</translation>
    </message>
    <message>
        <source>名前の削除(&amp;L)...</source>
        <translation>De&amp;lete name...</translation>
    </message>
    <message>
        <source>朝のみ表示(&amp;M)</source>
        <translation>&amp;Morning only</translation>
    </message>
    <message>
        <source>夜のみ表示(&amp;N)</source>
        <translation>Eve&amp;ning only</translation>
    </message>
    <message>
        <source>朝、夜表示(&amp;B)</source>
        <translation>&amp;Both</translation>
    </message>
    <message>
        <source>最高血圧のグラフ(&amp;S)</source>
        <translation>&amp;Systolic in the chart</translation>
    </message>
    <message>
        <source>最低血圧のグラフ(&amp;D)</source>
        <translation>&amp;Diastolic in the chart</translation>
    </message>
    <message>
        <source>脈拍数のグラフ(&amp;P)</source>
        <translation>&amp;Pulse in the chart</translation>
    </message>
    <message>
        <source>取り込んだ分を元に戻す</source>
        <translation>Undo what was imported</translation>
    </message>
    <message>
        <source>残す</source>
        <translation>Keep</translation>
    </message>
    <message>
        <source>%1件のうち%2件を処理しました。</source>
        <translation>%2 of %1 done.</translation>
    </message>
    <message>
        <source>名前の変更</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>まとめる</source>
        <translation>Merge</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>血圧計から取り込む(&amp;B)...</source>
        <translation>Import from &amp;Blood Pressure Monitor...</translation>
    </message>
    <message>
        <source>血圧計から取り込む</source>
        <translation>Import from Blood Pressure Monitor</translation>
    </message>
    <message>
        <source>服薬と出来事(&amp;T)...</source>
        <translation>Medicines and even&amp;ts...</translation>
    </message>
    <message>
        <source>グラフに服薬を表示(&amp;K)</source>
        <translation>Medi&amp;cines in the chart</translation>
    </message>
    <message>
        <source>%1 も書き込みました。</source>
        <translation>%1 was written too.</translation>
    </message>
    <message>
        <source>復元しました。テーブルの記録は%1件です。復元前のテーブル（%3件）は「%2」に保存しました。</source>
        <translation>Restored. The table now holds %1 readings. The table as it was before (%3 readings) has been saved as &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>ほかのソフトから取り込む(&amp;O)...</source>
        <translation>Import from An&amp;other Program...</translation>
    </message>
    <message>
        <source>FHIR形式で書き出す(&amp;H)...</source>
        <translation>Export as FHIR (&amp;HL7)...</translation>
    </message>
    <message>
        <source>FHIR JSON (*.json)</source>
        <translation>FHIR JSON (*.json)</translation>
    </message>
    <message>
        <source>血圧の記録 (*.csv *.tsv *.txt *.zip *.xml *.json *.ndjson)</source>
        <translation>Blood pressure records (*.csv *.tsv *.txt *.zip *.xml *.json *.ndjson)</translation>
    </message>
    <message>
        <source>ほかのソフトから取り込む</source>
        <translation>Import from Another Program</translation>
    </message>
    <message>
        <source>%1 MB のうち %2 MB を読みました。</source>
        <translation>Read %2 MB of %1 MB.</translation>
    </message>
    <message>
        <source>%1件のうち%2件を記録しました。</source>
        <translation>Stored %2 of %1 readings.</translation>
    </message>
    <message>
        <source>取り込みを中止しました。何も記録していません。</source>
        <translation>The import was cancelled. Nothing was stored.</translation>
    </message>
    <message>
        <source>%1件のデータを取り込みました。</source>
        <translation>Imported %1 readings.</translation>
    </message>
    <message>
        <source>%1行は取り込めませんでした。</source>
        <translation>%1 rows could not be imported.</translation>
    </message>
    <message>
        <source>%1件は同じ値で登録済みでした。</source>
        <translation>%1 readings were already stored with the same values.</translation>
    </message>
    <message>
        <source>FHIR形式で書き出す</source>
        <translation>Export as FHIR</translation>
    </message>
    <message>
        <source>書き出しを中止しました。ファイルは書き込んでいません。</source>
        <translation>The export was cancelled. No file was written.</translation>
    </message>
    <message>
        <source>%1件のデータを書き出しました。</source>
        <translation>Wrote %1 readings.</translation>
    </message>
    <message>
        <source>(前回の終了時)</source>
        <translation>(when the program last closed)</translation>
    </message>
    <message>
        <source>バックアップを「%1」に保存し、確かめました（%2）。</source>
        <translation>The backup was saved to &quot;%1&quot; and checked (%2).</translation>
    </message>
    <message>
        <source>医師用レポート</source>
        <translation>Report for the doctor</translation>
    </message>
    <message>
        <source>医師用レポートを「%1」に保存しました。</source>
        <translation>The report for the doctor was saved to &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>測定週間(&amp;W)...</source>
        <translation>Measurement &amp;Week...</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>記録する</source>
        <translation>Enter reading</translation>
    </message>
    <message>
        <source>ウィンドウを開く(&amp;O)</source>
        <translation>&amp;Open Window</translation>
    </message>
</context>
<context>
    <name>tolvi::MeasurementGrid</name>
    <message>
        <source>測定値の一覧</source>
        <translation>Readings</translation>
    </message>
</context>
<context>
    <name>tolvi::MeasurementWeekDialog</name>
    <message>
        <source>測定週間</source>
        <translation>Measurement Week</translation>
    </message>
    <message>
        <source>測る日</source>
        <translation>Days</translation>
    </message>
    <message>
        <source>受診日の前の7日間(&amp;V):</source>
        <translation>The 7 days before the &amp;visit:</translation>
    </message>
    <message>
        <source>今日から7日間(&amp;N)</source>
        <translation>The &amp;next 7 days</translation>
    </message>
    <message>
        <source>お知らせの時刻</source>
        <translation>Reminder times</translation>
    </message>
    <message>
        <source>朝(&amp;M):</source>
        <translation>&amp;Morning:</translation>
    </message>
    <message>
        <source>夜(&amp;E):</source>
        <translation>&amp;Evening:</translation>
    </message>
    <message>
        <source>測り方</source>
        <translation>How to measure</translation>
    </message>
    <message>
        <source>ウィンドウを閉じてもトレイでお知らせを続ける(&amp;T)</source>
        <translation>Keep reminding from the &amp;tray when the window is closed</translation>
    </message>
    <message>
        <source>ログインしたらトレイで起動する(&amp;L)</source>
        <translation>Start in the tray at &amp;login</translation>
    </message>
    <message>
        <source>測定週間を取り消す(&amp;R)</source>
        <translation>&amp;Remove Measurement Week</translation>
    </message>
    <message>
        <source>%1 さんの測定週間</source>
        <translation>%1&apos;s measurement week</translation>
    </message>
    <message>
        <source>%1〜%2 の朝と夜</source>
        <translation>Mornings and evenings %1 to %2</translation>
    </message>
    <message>
        <source>受診日</source>
        <translation>Visit date</translation>
    </message>
</context>
<context>
    <name>tolvi::PersonList</name>
    <message>
        <source>名前の一覧</source>
        <translation>Names</translation>
    </message>
</context>
<context>
    <name>tolvi::PersonNameDialog</name>
    <message>
        <source>名前の変更</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>「%1」の新しい名前(&amp;N):</source>
        <translation>&amp;New name for &quot;%1&quot;:</translation>
    </message>
    <message>
        <source>変更</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>tolvi::RestoreDialog</name>
    <message>
        <source>なし</source>
        <translation>none</translation>
    </message>
    <message>
        <source>記録%1件、%2人、最新の記録 %3</source>
        <translation>%1 readings, %2 persons, newest reading %3</translation>
    </message>
    <message>
        <source>バックアップから復元</source>
        <translation>Restore from a backup</translation>
    </message>
    <message>
        <source>選んだバックアップの記録で、今のテーブルの記録を置き換えます。今のテーブルは先に「復元前」のバックアップとして保存します。</source>
        <translation>The readings of the chosen backup replace the table&apos;s readings. The current table is first saved as a backup marked &quot;復元前&quot; (before restore).</translation>
    </message>
    <message>
        <source>日時</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>記録数</source>
        <translation>Readings</translation>
    </message>
    <message>
        <source>人数</source>
        <translation>Persons</translation>
    </message>
    <message>
        <source>最新の記録</source>
        <translation>Newest reading</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>File</translation>
    </message>
    <message>
        <source>（復元前）</source>
        <translation> (before restore)</translation>
    </message>
    <message>
        <source>ファイルを選ぶ...</source>
        <translation>Choose a file...</translation>
    </message>
    <message>
        <source>復元</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>テーブルのファイル (*.db *.DB)</source>
        <translation>Table files (*.db *.DB)</translation>
    </message>
    <message>
        <source>全てのファイル (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>読めません</source>
        <translation>unreadable</translation>
    </message>
    <message>
        <source>選んだファイル</source>
        <translation>Chosen file</translation>
    </message>
    <message numerus="yes">
        <source>%1件(%2人)</source>
        <translation>
            <numerusform>%1 reading (persons: %2)</numerusform>
            <numerusform>%1 readings (persons: %2)</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 の %2</source>
        <translation>the %2 of %1</translation>
    </message>
    <message>
        <source>%1 の写し</source>
        <translation>the copy of %1</translation>
    </message>
    <message>
        <source>今の %1を、%2で置き換えます。</source>
        <translation>This replaces the %1 now in the table with %2.</translation>
    </message>
    <message>
        <source>今のテーブルは先に「復元前」のバックアップとして保存します。</source>
        <translation>The table as it is now is first saved as a &quot;before restore&quot; backup.</translation>
    </message>
    <message>
        <source>バックアップの一覧</source>
        <translation>Backups</translation>
    </message>
    <message>
        <source>置き換える</source>
        <translation>Replace</translation>
    </message>
</context>
<context>
    <name>tolvi::WorkProgress</name>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>tolvi::bluetooth::ImportPreview</name>
    <message>
        <source>朝</source>
        <translation>morning</translation>
    </message>
    <message>
        <source>夜</source>
        <translation>evening</translation>
    </message>
    <message>
        <source>不規則脈波</source>
        <translation>irregular pulse</translation>
    </message>
    <message>
        <source>体動</source>
        <translation>body movement</translation>
    </message>
    <message>
        <source>カフのゆるみ</source>
        <translation>cuff too loose</translation>
    </message>
    <message>
        <source>脈拍が範囲より高い</source>
        <translation>pulse above range</translation>
    </message>
    <message>
        <source>脈拍が範囲より低い</source>
        <translation>pulse below range</translation>
    </message>
    <message>
        <source>測定姿勢</source>
        <translation>improper position</translation>
    </message>
    <message>
        <source>kPaから換算</source>
        <translation>converted from kPa</translation>
    </message>
    <message>
        <source>時刻は受信時刻</source>
        <translation>time of arrival</translation>
    </message>
    <message>
        <source>血圧計の時計を確認</source>
        <translation>check the monitor&apos;s clock</translation>
    </message>
    <message>
        <source>読めない値</source>
        <translation>unreadable value</translation>
    </message>
    <message>
        <source>時刻</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>最高/最低</source>
        <translation>Sys/Dia</translation>
    </message>
    <message>
        <source>脈拍</source>
        <translation>Pulse</translation>
    </message>
    <message>
        <source>印</source>
        <translation>Flags</translation>
    </message>
    <message>
        <source>利用者</source>
        <translation>User</translation>
    </message>
    <message>
        <source>入る欄</source>
        <translation>Goes to</translation>
    </message>
    <message>
        <source>入っている値</source>
        <translation>Already recorded</translation>
    </message>
    <message>
        <source>%1 脈拍%2</source>
        <translation>%1 pulse %2</translation>
    </message>
    <message>
        <source>時刻なし(受信時刻)</source>
        <translation>No time (time received)</translation>
    </message>
    <message>
        <source>同じ測定値(記録済み)</source>
        <translation>Same reading (recorded)</translation>
    </message>
    <message>
        <source>記録する人が選ばれていません</source>
        <translation>No person chosen</translation>
    </message>
    <message>
        <source>%1 → %2 脈拍%3</source>
        <translation>%1 → %2 pulse %3</translation>
    </message>
    <message>
        <source>記録済みの測定値と平均</source>
        <translation>Averaged with the recorded reading</translation>
    </message>
</context>
<context>
    <name>tolvi::bluetooth::MonitorClock</name>
    <message>
        <source>血圧計に接続できず、時計を合わせられませんでした。</source>
        <translation>Could not connect to the monitor to set its clock.</translation>
    </message>
    <message>
        <source>時計を合わせる前に血圧計との接続が切れました。</source>
        <translation>The link to the monitor was lost before its clock was set.</translation>
    </message>
    <message>
        <source>血圧計の時計をパソコンの時計(%1)に合わせました。</source>
        <translation>Set the monitor&apos;s clock to the computer&apos;s (%1).</translation>
    </message>
    <message>
        <source>血圧計が時計の設定を受け付けませんでした。ペアリングが必要な血圧計もあります。</source>
        <translation>The monitor did not accept the time. Some monitors must be paired first.</translation>
    </message>
    <message>
        <source>この血圧計の時計は、パソコンから合わせられません。</source>
        <translation>This monitor&apos;s clock cannot be set from the computer.</translation>
    </message>
    <message>
        <source>この血圧計は時計を合わせる機能を持っていません。</source>
        <translation>This monitor has no way to set its clock.</translation>
    </message>
</context>
<context>
    <name>tolvi::bluetooth::MonitorImportDialog</name>
    <message>
        <source>(名前なし)</source>
        <translation>(no name)</translation>
    </message>
    <message>
        <source>血圧計から取り込む</source>
        <translation>Import from Blood Pressure Monitor</translation>
    </message>
    <message>
        <source>血圧計を送信の状態にしてください。見つかった血圧計を選んで「接続」を押すと、血圧計に記録されている測定値を受け取ります。</source>
        <translation>Put the blood pressure monitor in its sending mode. Choose the monitor found and press Connect to receive the readings stored in it.</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>血圧計が見つかりませんでした。</source>
        <translation>No blood pressure monitor was found.</translation>
    </message>
    <message>
        <source>血圧計を選んで「接続」を押してください。</source>
        <translation>Choose a blood pressure monitor and press Connect.</translation>
    </message>
    <message>
        <source>血圧計を探しています...</source>
        <translation>Searching for blood pressure monitors...</translation>
    </message>
    <message>
        <source>測定値を%1件受け取りました。血圧計が送り終えると自動で進みます(終わらないときは「完了」を押してください)。</source>
        <translation>Received %1 readings. The import goes on by itself when the monitor has sent everything (if it does not, press Done).</translation>
    </message>
    <message>
        <source>それまでに受け取った%1件を表示しています。</source>
        <translation>The %1 readings received until then are shown.</translation>
    </message>
    <message>
        <source>測定値%1件を受け取りました。</source>
        <translation>Received %1 readings.</translation>
    </message>
    <message>
        <source>読めない値が%1件ありました。</source>
        <translation> %1 values could not be read.</translation>
    </message>
    <message>
        <source>利用者%1を記録する人:</source>
        <translation>Whose readings are user %1&apos;s:</translation>
    </message>
    <message>
        <source>記録する人(&amp;P):</source>
        <translation>&amp;Person:</translation>
    </message>
    <message>
        <source>利用者%1を記録する人(&amp;%1):</source>
        <translation>User %1&apos;s readings go to (&amp;%1):</translation>
    </message>
    <message>
        <source>記録する人</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>利用者%1を記録する人</source>
        <translation>User %1&apos;s readings go to</translation>
    </message>
    <message>
        <source>もう一度探す(&amp;S)</source>
        <translation>&amp;Search Again</translation>
    </message>
    <message>
        <source>接続(&amp;C)</source>
        <translation>&amp;Connect</translation>
    </message>
    <message>
        <source>記録を取り出せる血圧計からは、まだ取り込んでいない記録を受け取ります。</source>
        <translation>From a monitor that keeps records, receives the records not imported yet.</translation>
    </message>
    <message>
        <source>全部取り込む(&amp;A)</source>
        <translation>Import &amp;All</translation>
    </message>
    <message>
        <source>記録を取り出せる血圧計から、取り込み済みのものも含めて全部の記録を受け取ります。</source>
        <translation>From a monitor that keeps records, receives every record, also those imported before.</translation>
    </message>
    <message>
        <source>完了(&amp;F)</source>
        <translation>&amp;Finish</translation>
    </message>
    <message>
        <source>時刻を受信時刻にする(&amp;T)</source>
        <translation>Use &amp;Time Received</translation>
    </message>
    <message>
        <source>もう一度(&amp;R)</source>
        <translation>&amp;Retry</translation>
    </message>
    <message>
        <source>血圧計の時計を合わせる(&amp;K)</source>
        <translation>Set Monitor&apos;s Cloc&amp;k</translation>
    </message>
    <message>
        <source>血圧計の時計をこのパソコンの時計に合わせます。</source>
        <translation>Sets the monitor&apos;s clock to this computer&apos;s.</translation>
    </message>
    <message>
        <source>取り込む(&amp;I)</source>
        <translation>&amp;Import</translation>
    </message>
    <message>
        <source>血圧計に記録されていた測定値のうち、求めたものをすべて受け取りました。</source>
        <translation>Received every record asked for from the monitor.</translation>
    </message>
    <message>
        <source>血圧計を探しています。血圧計を送信の状態にしてください...</source>
        <translation>Looking for the monitor. Put it into sending mode...</translation>
    </message>
    <message>
        <source>血圧計にはまだ測定値が残っているかもしれません。「もう一度」を押すと、続きを受け取ります。</source>
        <translation>The monitor may hold more readings. Press &quot;Retry&quot; to receive the rest.</translation>
    </message>
    <message>
        <source>同じ測定値が%1件あり、一度だけ数えます(記録済みのものは取り込みません)。</source>
        <translation>%1 readings came again and count once (those recorded before are not imported).</translation>
    </message>
    <message>
        <source>%1の測定値%2件は、記録する人が選ばれていないため取り込みません。「%3」で選んでください(送った測定値を二度と送らない血圧計もあります)。</source>
        <translation>%2 readings of %1 are not imported: no person is chosen. Choose one in &quot;%3&quot; (some monitors never send a reading again).</translation>
    </message>
    <message>
        <source>血圧計</source>
        <translation>the monitor</translation>
    </message>
    <message>
        <source>利用者%1</source>
        <translation>user %1</translation>
    </message>
    <message>
        <source>%1件は血圧計の時計が合っていないようです(2000年のままか、パソコンより先に進んでいます)。その測定値を選んで「時刻を受信時刻にする」を押すと、受け取った時刻で記録できます。</source>
        <translation>The monitor&apos;s clock looks wrong for %1 readings (still in 2000, or ahead of the computer). Choose them and press &quot;Use Time Received&quot; to record them at the time received.</translation>
    </message>
    <message>
        <source>この血圧計の時計は「血圧計の時計を合わせる」でパソコンの時計に合わせられます。</source>
        <translation>&quot;Set Monitor&apos;s Clock&quot; sets this monitor&apos;s clock to the computer&apos;s.</translation>
    </message>
    <message>
        <source>取り込む測定値に印を付けてください(スペースキーで印を付け外しします)。すでに記録のある欄は、印を付けると入れ替えます。</source>
        <translation>Tick the readings to import (Space ticks and unticks). A ticked reading replaces what its time of day already holds.</translation>
    </message>
    <message>
        <source>血圧計の時計を合わせています...</source>
        <translation>Setting the monitor&apos;s clock...</translation>
    </message>
    <message>
        <source>見つかった血圧計</source>
        <translation>Monitors found</translation>
    </message>
    <message>
        <source>受け取った測定値</source>
        <translation>Readings received</translation>
    </message>
</context>
<context>
    <name>tolvi::bluetooth::MonitorLink</name>
    <message>
        <source>接続しました。測定値の記録を探しています...</source>
        <translation>Connected. Looking for the stored readings...</translation>
    </message>
    <message>
        <source>%1に接続しています...</source>
        <translation>Connecting to %1...</translation>
    </message>
    <message>
        <source>測定値を受け取っています...</source>
        <translation>Receiving readings...</translation>
    </message>
    <message>
        <source>Bluetoothアダプターが見つかりません。アダプターをつないでからもう一度試してください。</source>
        <translation>No Bluetooth adapter was found. Connect one and try again.</translation>
    </message>
    <message>
        <source>Bluetoothがオフになっています。オンにしてからもう一度試してください。</source>
        <translation>Bluetooth is off. Turn it on and try again.</translation>
    </message>
    <message>
        <source>Bluetoothを使う権限がありません。</source>
        <translation>You have no permission to use Bluetooth.</translation>
    </message>
    <message>
        <source>血圧計を探せませんでした。</source>
        <translation>Could not search for blood pressure monitors.</translation>
    </message>
    <message>
        <source>血圧計に接続できませんでした。血圧計を送信の状態にしてもう一度試してください。</source>
        <translation>Could not connect to the blood pressure monitor. Put it in its sending mode and try again.</translation>
    </message>
    <message>
        <source>この機器は血圧計の標準の測定値(Blood Pressure Service)を送りません。</source>
        <translation>This device does not send standard blood pressure readings (Blood Pressure Service).</translation>
    </message>
    <message>
        <source>血圧計との接続が途中で切れました。</source>
        <translation>The connection to the blood pressure monitor was lost.</translation>
    </message>
    <message>
        <source>血圧計から測定値が届きませんでした。</source>
        <translation>No readings came from the blood pressure monitor.</translation>
    </message>
    <message>
        <source>Bluetoothの準備をしています...</source>
        <translation>Getting Bluetooth ready...</translation>
    </message>
    <message>
        <source>血圧計の記録を受け取っています...</source>
        <translation>Receiving the monitor&apos;s records...</translation>
    </message>
    <message>
        <source>この血圧計はパソコンとのペアリングが必要です。
1. 血圧計をペアリングの状態にします(血圧計の説明書を見てください)。
2. パソコンのBluetooth設定で血圧計を選んでペアリングします。端末では「bluetoothctl pair %1」と入力し、血圧計に表示される番号を求められたら入力します。
3. もう一度「接続」を押してください。</source>
        <translation>This monitor must be paired with the computer.
1. Put the monitor into pairing mode (see its manual).
2. Pair it in the computer&apos;s Bluetooth settings, or type &quot;bluetoothctl pair %1&quot; in a terminal and enter the number the monitor shows when asked.
3. Press &quot;Connect&quot; again.</translation>
    </message>
    <message>
        <source>(血圧計のアドレス)</source>
        <translation>(the monitor&apos;s address)</translation>
    </message>
    <message>
        <source>血圧計に新しい測定値はありません(すべて取り込み済みです)。取り込み済みのものも受け取るには「全部取り込む」を押してください。</source>
        <translation>The monitor holds no new readings (all were imported). Press &quot;Import All&quot; to receive those imported before too.</translation>
    </message>
    <message>
        <source>血圧計が記録の送信を断りました(応答コード %1)。</source>
        <translation>The monitor refused to send its records (response code %1).</translation>
    </message>
    <message>
        <source>Bluetoothのサービス(bluetoothd)が応答しません。パソコンを再起動するか、「sudo systemctl restart bluetooth」を実行してからもう一度試してください。</source>
        <translation>The Bluetooth service (bluetoothd) does not answer. Restart the computer, or run &quot;sudo systemctl restart bluetooth&quot;, and try again.</translation>
    </message>
</context>
</TS>

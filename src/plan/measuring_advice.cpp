/*
 * Returns the home measuring advice as separate translated texts, for the morning, the evening,
 * both together and the source, so that a caller can join them.
 */
#include "measuring_advice.h"

#include "plan_texts.h"

namespace tolvi {

QString morningAdvice() {
    return PlanTexts::tr("朝: 起きてから1時間以内、トイレを済ませた後、朝食と薬の前に、"
                         "座って1〜2分休んでから測ります。");
}

QString eveningAdvice() {
    return PlanTexts::tr("夜: 寝る前に、座って1〜2分休んでから測ります。");
}

QString adviceForBoth() {
    return PlanTexts::tr("朝も夜も同じ腕で測ります。");
}

QString adviceSource() {
    return PlanTexts::tr("出典: 日本高血圧学会「高血圧管理・治療ガイドライン2025」(JSH2025)"
                         "の家庭血圧測定の方法");
}

} // namespace tolvi

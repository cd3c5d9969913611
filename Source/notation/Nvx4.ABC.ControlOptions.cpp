#include "Nvx4.ABC.ControlOptions.h"

#include "MyUtils.Format.h"
#include "Nvx4.ABC.Common.h"

const QStringList& ABC_SymbolHideLevelKeywords()
{
    static const QStringList list{"All",           "None",          "UnderlineOnly", "DigitExclude",
                                  "UnderlineOnly2", "DigitExclude2", "Other",         "Note"};
    return list;
}

const QStringList& ABC_UnderlineConnectTypeKeywords()
{
    static const QStringList list{"Auto", "Connect", "Unconnect"};
    return list;
}

QString SymbolHideLevel_ToABCText(TNvx4SymbolHideLevel AHideLevel)
{
    return ABC_SymbolHideLevelKeywords().value(AHideLevel);
}

QString UnderlineConnectType_ToABCText(TNvx4UnderlineConnectType AType)
{
    return ABC_UnderlineConnectTypeKeywords().value(AType);
}

// The index of the longest keyword of the list at the range start, -1 when none.
static int32_t MatchKeywordIndex(const QString& Text, const TQkRange& Range, const QStringList& Keywords,
                                 int32_t& EndIndex)
{
    int32_t index = -1;
    return ABC_MatchLongestKeyword(Text, Range, Keywords, true, false, index, EndIndex) ? index : -1;
}

bool ABC_ParseSymbolHideLevel(const QString& Text, const TQkRange& Range, TNvx4SymbolHideLevel& AHideLevel,
                              int32_t& EndIndex)
{
    const int32_t index = MatchKeywordIndex(Text, Range, ABC_SymbolHideLevelKeywords(), EndIndex);
    AHideLevel = index < 0 ? shlNone : static_cast<TNvx4SymbolHideLevel>(index);
    return index >= 0;
}

bool ABC_ParseUnderlineConnectType(const QString& Text, const TQkRange& Range, TNvx4UnderlineConnectType& AType,
                                   int32_t& EndIndex)
{
    const int32_t index = MatchKeywordIndex(Text, Range, ABC_UnderlineConnectTypeKeywords(), EndIndex);
    AType = index < 0 ? ulctAuto : static_cast<TNvx4UnderlineConnectType>(index);
    return index >= 0;
}

void TrecNvx4SymbolControlOptions_AWCoef::Unlock()
{
    UnlockAWCoef();
    UnlockRightLineSpacing();
}

void TrecNvx4SymbolControlOptions_AWCoef::ChangeAWCoef(float Value)
{
    if (Value == 0) {
        Unlock();
        return;
    }
    if (AWCoefIsLocked()) {
        if (RightLineSpacingCoefIsLocked())
            for (float& coef : RightLineSpacingCoefArray)
                coef *= Value / AWCoef;
    } else {
        UnlockRightLineSpacing();
    }
    AWCoef = Value;
}

static QString SpacingCoefToABCText(float ACoef) { return ACoef == 0 ? QStringLiteral("0") : Format("%.3f", ACoef); }

QString TrecNvx4SymbolControlOptions_AWCoef::ToABCText() const
{
    if (IsDefault())
        return QStringLiteral("0");
    QString text = Format("%.3f", AWCoef);
    if (RightLineSpacingCoefIsLocked()) {
        QStringList entries;
        for (float coef : RightLineSpacingCoefArray)
            entries << SpacingCoefToABCText(coef);
        text += u'(' + entries.join(u',') + u')';
    }
    return text;
}

// Joined piece by piece rather than formatted: the hide-level tools write
// it for every selected symbol.
QString TrecNvx4SymbolControlOptions::ToABCText() const
{
    if (IsDefault_All())
        return {};
    QString text = QStringLiteral("{C:");
    text.reserve(40);
    text += AWCoef.ToABCText();
    if (!IsDefault_DisplayElement_UnderlineConnect()) {
        text += u',';
        text += SymbolHideLevel_ToABCText(HideLevel);
        if (!IsDefault_UnderlineConnect()) {
            text += u',';
            text += UnderlineConnectType_ToABCText(UnderlineConnectType);
        }
    }
    text += u'}';
    return text;
}

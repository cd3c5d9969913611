/*
 * Turns a symbol's control options into their "{C:...}" text and reads the two keyword fields
 * back. Both directions go through the same keyword lists: writing takes the enum value as the
 * list index, and parsing casts the matched index back to the enum. The width coefficient and its
 * right line spacings change together, so the spacings keep their proportion to the coefficient.
 */
#include "Nvx4.ABC.ControlOptions.h"

#include "MyUtils.Format.h"
#include "Nvx4.ABC.Common.h"

const QStringList& ABC_SymbolHideLevelKeywords()
{
    // The order is part of the format: each position must equal the numeric value of its
    // TNvx4SymbolHideLevel, so inserting or reordering entries changes what existing texts mean.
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
    // A value outside the list gives an empty string, not a failure.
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
    // Longest match matters because "UnderlineOnly" is also the start of "UnderlineOnly2".
    int32_t index = -1;
    return ABC_MatchLongestKeyword(Text, Range, Keywords, true, false, index, EndIndex) ? index : -1;
}

bool ABC_ParseSymbolHideLevel(const QString& Text, const TQkRange& Range, TNvx4SymbolHideLevel& AHideLevel,
                              int32_t& EndIndex)
{
    const int32_t index = MatchKeywordIndex(Text, Range, ABC_SymbolHideLevelKeywords(), EndIndex);
    // On no match the output is still written, with shlNone, so callers must use the result to
    // tell a missing keyword from a real one.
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
    // Locked spacings scale by new/old: going from 2 to 3 turns a spacing of 1 into 1.5. This
    // needs the old AWCoef, so the assignment has to come last.
    if (AWCoefIsLocked()) {
        if (RightLineSpacingCoefIsLocked())
            for (float& coef : RightLineSpacingCoefArray)
                coef *= Value / AWCoef;
    } else {
        UnlockRightLineSpacing();
    }
    AWCoef = Value;
}

// A coefficient with three decimals, 0 as "0".
static void AppendSpacingCoef(QString& AText, float ACoef)
{
    if (ACoef == 0)
        AText += u'0';
    else
        AppendFloatToStrF(AText, ACoef, 3);
}

QString TrecNvx4SymbolControlOptions_AWCoef::ToABCText() const
{
    QString text;
    AppendABCText(text);
    return text;
}

void TrecNvx4SymbolControlOptions_AWCoef::AppendABCText(QString& AText) const
{
    // The "0" holds the first field's place, so that keywords can follow it.
    if (IsDefault()) {
        AText += u'0';
        return;
    }
    AppendFloatToStrF(AText, AWCoef, 3);
    if (!RightLineSpacingCoefIsLocked())
        return;
    for (size_t k = 0; k < RightLineSpacingCoefArray.size(); ++k) {
        AText += k == 0 ? u'(' : u',';
        AppendSpacingCoef(AText, RightLineSpacingCoefArray[k]);
    }
    AText += u')';
}

// Joined piece by piece into one string rather than formatted: the
// hide-level tools and the spacing grid write it for every selected symbol.
// The room reserved holds a coefficient alone ("{C:12.345}"), so that the
// many strings of a large selection stay small.
QString TrecNvx4SymbolControlOptions::ToABCText() const
{
    if (IsDefault_All())
        return {};
    QString text;
    text.reserve(16);
    text += QLatin1String("{C:");
    AWCoef.AppendABCText(text);
    if (!IsDefault_DisplayElement_UnderlineConnect()) {
        text += u',';
        text += SymbolHideLevel_ToABCText(HideLevel);
        // Fields are positional, so a connect type is always preceded by the hide level, even a
        // default one, as in "{C:0,None,Connect}".
        if (!IsDefault_UnderlineConnect()) {
            text += u',';
            text += UnderlineConnectType_ToABCText(UnderlineConnectType);
        }
    }
    text += u'}';
    return text;
}
